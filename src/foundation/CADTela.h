#pragma once
// A drawing target: the drawing image of the main window, or a print page. The engine's
// drawers keep a current pen (colour, style, raster mode) and font colour on the target,
// as a raster canvas does, and draw in pixels of the current view transform.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <climits>
#include <optional>
#include <vector>

// Raster modes of the pen, with the values the drawers pass.
constexpr int PennaInverti = 3; // inverts the destination: drawing twice restores it
constexpr int PennaCopia = 4;   // plain drawing
constexpr int PennaXor = 14;    // exclusive-or with the pen colour: drawing twice restores it

class Tela {
  public:
    // The drawing image of the main window (StatoCAD.ImmagineDisegno).
    Tela();
    // A print or preview page painted through `pittore`.
    explicit Tela(QPainter& pittore, QSize dimensione);
    // A target of the drawing image's size that paints nothing, for a thread that records part
    // of the display list beside others: what would paint is dropped and noted in Dipinto, so
    // that its caller records that part again where painting is allowed.
    struct SoloRegistrazione {};
    Tela(SoloRegistrazione, QSize dimensione);
    // The rows primaRiga..ultimaRiga of the drawing image, for a replay that paints the image
    // in bands side by side: the target measures and converts as the whole image does, and
    // only the band's pixels change. Made before the band's painting starts, on the thread
    // that owns the image.
    Tela(int primaRiga, int ultimaRiga);
    ~Tela();
    Tela(const Tela&) = delete;
    Tela& operator=(const Tela&) = delete;

    bool Stampa() const { return PittoreEsterno != nullptr; }
    // A page of the drawing print: the pen follows the drawers' colours as on the drawing
    // image, `larghezza` wide in the page's units (0: one device pixel), white printed black
    // so that it shows on paper. Any other print target keeps the pen its caller set up.
    void ImpostaPennaPagina(int larghezza);
    bool PaginaDisegno() const { return LarghezzaPagina.has_value(); }
    // Size in pixels of the target (of the whole drawing image for a band).
    int Larghezza() const;
    int Altezza() const;
    // Whether nothing between the world heights minY and maxY, widened by `margine` pixels,
    // can reach the band's rows; false on any target that is not a band.
    bool FuoriFascia(double minY, double maxY, double margine) const {
        return VistaFascia && FuoriRigheFascia(minY, maxY, margine);
    }

    // Current pen and font: colours are engine RGB values (red in the low byte).
    int ColorePenna = 0xFFFFFF;
    int ColoreFonte = 0xFFFFFF;
    Qt::PenStyle StilePenna = Qt::SolidLine;
    int ModoPenna = PennaCopia;
    bool PennelloVuoto = true; // brush clear: outlines only
    // Set when a target that paints nothing (SoloRegistrazione) was asked to paint.
    bool Dipinto = false;

    // The painter of the target, set up with the current pen; opened on first use.
    QPainter& Pittore();
    // Ends painting on the drawing image. Every operation that draws on the screen ends
    // with it, so that no painter outlives the operation (the image may be replaced or
    // resized between operations).
    void Rilascia();

    // Pixel primitives with the current pen: the pen position moves as in a raster
    // move-to / line-to. A line leaves out the end of its higher main-axis coordinate, so
    // that drawing it twice with an inverting pen restores every pixel; `conFine` paints
    // the end point as well.
    void MuoviA(int x, int y);
    void LineaA(int x, int y, bool conFine = false);
    void ImpostaPixel(int x, int y, int colore);
    QPoint Posizione() const { return PosizionePenna; }
    // Fills the whole target with a colour.
    void Riempi(int colore);
    // Fills closed rings of pixels by the odd-even rule (a ring inside another is a hole) in
    // the pen colour, and outlines them with the pen. On the drawing image the pixels go
    // straight into it: a painter costs more than a small fill.
    void RiempiAnelli(const std::vector<QPolygon>& anelli);

  private:
    QImage& Immagine();
    bool FuoriRigheFascia(double minY, double maxY, double margine) const;
    void ApplicaPenna();
    bool LineaDiretta(QPoint da, QPoint a, bool conFine);

    // The pen last given to the image painter: setting it again costs more than a segment.
    struct PennaApplicata {
        int Colore = -1;
        Qt::PenStyle Stile = Qt::NoPen;
        int Modo = -1;
        bool PennelloVuoto = true;
        bool operator==(const PennaApplicata&) const = default;
    };
    std::optional<PennaApplicata> UltimaPenna;

    std::optional<int> LarghezzaPagina;
    QPainter* PittoreEsterno = nullptr;
    QSize DimensioneEsterna;
    std::optional<QPainter> PittoreImmagine;
    QPoint PosizionePenna;
    // A target that paints nothing: its painter works on a scrap image of one pixel.
    bool Muta = false;
    QImage Scarto;
    // A band: the drawing image's pixels seen through an image of their own (a painter on the
    // drawing image itself would make it a copy of its own), and the rows it may write.
    std::optional<QImage> VistaFascia;
    int PrimaRiga = 0;
    int UltimaRiga = INT_MAX;
};

// The target of the drawing image, shared by every screen drawer.
Tela& TelaSchermo();
// The target whose pen and font colours ImpostaColoreDisegno sets: the drawing image, or the
// page (or band) while a DisegnoSuPagina lives on the same thread.
Tela& TelaColori();
// While it lives, the drawers' colours on this thread go to the page instead of the drawing
// image.
class DisegnoSuPagina {
  public:
    explicit DisegnoSuPagina(Tela& pagina);
    ~DisegnoSuPagina();
    DisegnoSuPagina(const DisegnoSuPagina&) = delete;
    DisegnoSuPagina& operator=(const DisegnoSuPagina&) = delete;

  private:
    Tela* Precedente;
};
