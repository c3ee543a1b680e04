#pragma once
// The drawing on one printed page. The page is measured in report units, tenths of a
// millimetre; the print scale (world units per report unit) and origin (the world point on
// the sheet's lower-left corner) take the place of the screen view while the page is drawn,
// so that the same drawers that paint the drawing image paint the page: what prints is what
// the screen shows, and the screen view is exactly as before once the page is done.
#include <QPointF>
#include <QString>
#include <functional>

class QPageLayout;
class QPainter;
class Tela;

// What to print and how, as the print dialog chose it.
struct ImpostazioniStampaDisegno {
    enum Intervallo { Visualizza = 0, Estensione = 1, Finestra = 2 };
    int Range = Visualizza;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;       // the window of "Finestra:", world units
    bool Adatta = false;                         // fit the range to the sheet
    double Scala = 0;                            // 1:Scala, when not fitting; 0 no scale chosen
    double OrigineX = 0, OrigineY = 0;           // tenths of a millimetre from the printable corner
    int DimLinee = 2;                            // pen width, tenths of a millimetre
    double CorrezioneX = 100, CorrezioneY = 100; // percent
};

// The sheet in report units: its size and the printer's unprintable margins.
struct PaginaStampaDisegno {
    double Larghezza = 2100, Altezza = 2970;
    double Sinistro = 0, Destro = 0, Alto = 0, Basso = 0;
};

// The least margin kept on every side of the sheet, report units (5 mm): a PDF, or a printer
// that prints to the sheet's edge, still keeps the drawing off the edge, where it would be cut.
inline constexpr double MargineMinimoStampa = 50;

// World units per report unit: 0.0001 × the scale (one unit 0.1 mm, one world unit a metre),
// the default 0.0001 when no scale is chosen; fitting to the sheet, the larger of the
// range's width over the printable width and its height over the printable height, one
// direction alone when the other has no size, 1 when neither has. `vista` is the screen
// view's window (left, bottom, right, top), used by "Visualizza".
double CalcolaScalaStampa(const ImpostazioniStampaDisegno& impostazioni,
                          const PaginaStampaDisegno& pagina, const double vista[4]);
// The world point on the sheet's lower-left corner: the range's lower-left corner lands
// OrigineX right of the left printable edge and OrigineY above the bottom one.
QPointF CalcolaOrigineStampa(const ImpostazioniStampaDisegno& impostazioni,
                             const PaginaStampaDisegno& pagina, const double vista[4],
                             double scala);

// Paints the page on `pittore`, whose device's origin is the sheet's corner: the painter is
// scaled to report units and the corrections, the print transform installed, the raster
// images and the entity list drawn (DisegnaPaginaStampa), and the screen view restored.
void StampaPaginaDisegno(QPainter& pittore, const PaginaStampaDisegno& pagina,
                         const ImpostazioniStampaDisegno& impostazioni);

// The page as a PDF (SalvaPdf) of that page layout (its margins are the unprintable ones):
// written whole and only then put in place of `file`; false with the reason, the old file
// untouched.
bool CreaPdfDisegno(const QString& file, const QPageLayout& layout,
                    const ImpostazioniStampaDisegno& impostazioni, QString& errore);
// The page as a report file, to print later on any printer: the painting itself, recorded
// (a QPicture). False with the reason; the file is replaced only when complete.
bool SalvaPaginaSuFile(const QString& file, const PaginaStampaDisegno& pagina,
                       const ImpostazioniStampaDisegno& impostazioni, QString& errore);
// Plays a report file back on `pittore`, whose device's origin is the sheet's corner.
bool StampaPaginaDaFile(QPainter& pittore, const QString& file, QString& errore);
// The sheet of a page layout in report units, its margins as the unprintable ones, none
// narrower than MargineMinimoStampa.
PaginaStampaDisegno PaginaDaLayout(const QPageLayout& layout);

// Renders the drawing on the page with the print transform installed: the raster images
// first (the hook below), then every visible entity head through its kind's drawer, in list
// order, the pen `larghezza` report units wide, white printed black; hidden entities and
// continuation records are never drawn by themselves. The progress bar moves every 500
// steps.
void DisegnaPaginaStampa(int larghezza, Tela& pagina);

// The raster images' printer, filled by the raster images' unit; none: no images print.
using StampaImmaginiRaster = std::function<void(Tela& pagina)>;
void ImpostaStampaImmaginiRaster(StampaImmaginiRaster stampa);
