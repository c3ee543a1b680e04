/*
 * Draws the current drawing on a sheet, for a painter, a PDF or a page recorded in a file and
 * played back later. Sheet measures are in tenths of a millimetre, and a scale is the drawing
 * units that one tenth covers. The routes that draw meet in StampaPaginaDisegno, which works out
 * scale and origin from the chosen range, puts them in the global view in place of the screen's,
 * and has DisegnaPaginaStampa walk the entity list. The coordinate conversions read that global
 * view, so it must be set before the walk and is given back after it.
 */
#include "print/CADFunzioniStampa.h"

#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/CADPDFFunzioni.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

#include <algorithm>
#include <cmath>

namespace {

// Steps of the entity walk between two updates of the status bar.
constexpr int PassoAvanzamentoStampa = 500;

// Optional hook that draws the raster images; while it is empty the page is printed without them.
StampaImmaginiRaster ImmaginiRaster;

// The range's window (left, bottom, right, top): the extents, the screen view or the window.
void FinestraIntervallo(const ImpostazioniStampaDisegno& i, const double vista[4],
                        double finestra[4]) {
    switch (i.Range) {
    case ImpostazioniStampaDisegno::Estensione:
        finestra[0] = StatoCAD.EstensioneMinX;
        finestra[1] = StatoCAD.EstensioneMinY;
        finestra[2] = StatoCAD.EstensioneMaxX;
        finestra[3] = StatoCAD.EstensioneMaxY;
        break;
    // The two corners may have been given in any order, so they are sorted into left, bottom,
    // right and top.
    case ImpostazioniStampaDisegno::Finestra:
        finestra[0] = std::min(i.X1, i.X2);
        finestra[1] = std::min(i.Y1, i.Y2);
        finestra[2] = std::max(i.X1, i.X2);
        finestra[3] = std::max(i.Y1, i.Y2);
        break;
    default:
        std::copy(vista, vista + 4, finestra);
        break;
    }
}

// The world window of the page, widened by a centimetre of paper on every side for what a
// drawer adds around an entity's extents (point symbols, the pen's width).
struct FinestraPagina {
    double Sinistra, Basso, Destra, Alto;
};

FinestraPagina FinestraDellaPagina(const Tela& pagina) {
    // In tenths of a millimetre, so 100 is the centimetre.
    constexpr int Margine = 100;
    const double x0 = ConvertiXMondo(-Margine), x1 = ConvertiXMondo(pagina.Larghezza() + Margine);
    const double y0 = ConvertiYMondo(pagina.Altezza() + Margine), y1 = ConvertiYMondo(-Margine);
    // Sorted, so the result does not depend on which way the conversion turns an axis.
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Whether the head at `riga` lies wholly off the page, by its kind's extents routine; the
// drawing's extents are left as they were. A kind without one is never skipped.
bool FuoriPagina(int riga, const FinestraPagina& f) {
    const double salvate[6] = {StatoCAD.EstensioneMinX, StatoCAD.EstensioneMinY,
                               StatoCAD.EstensioneMinZ, StatoCAD.EstensioneMaxX,
                               StatoCAD.EstensioneMaxY, StatoCAD.EstensioneMaxZ};
    // The extents routine leaves its result in the global extents, which is why they are saved
    // above and put back below.
    const bool conosciuta = EstensioneTipoRegistrato(riga, 1) >= 0;
    // Strict comparisons: an entity that just touches the edge of the window is still drawn.
    const bool fuori =
        conosciuta && (StatoCAD.EstensioneMaxX < f.Sinistra || StatoCAD.EstensioneMinX > f.Destra ||
                       StatoCAD.EstensioneMaxY < f.Basso || StatoCAD.EstensioneMinY > f.Alto);
    StatoCAD.EstensioneMinX = salvate[0], StatoCAD.EstensioneMinY = salvate[1];
    StatoCAD.EstensioneMinZ = salvate[2], StatoCAD.EstensioneMaxX = salvate[3];
    StatoCAD.EstensioneMaxY = salvate[4], StatoCAD.EstensioneMaxZ = salvate[5];
    return fuori;
}

// Saves the screen view and gives it back, whatever happens between.
class VistaSalvata {
  public:
    VistaSalvata()
        : Scala(StatoCAD.ScalaVista), Altezza(StatoCAD.AltezzaVista), X(StatoCAD.OrigineVistaX),
          Y(StatoCAD.OrigineVistaY) {}
    ~VistaSalvata() {
        StatoCAD.ScalaVista = Scala;
        StatoCAD.AltezzaVista = Altezza;
        StatoCAD.OrigineVistaX = X;
        StatoCAD.OrigineVistaY = Y;
    }
    // Not copyable: a copy would restore the view a second time, when it may have been changed
    // again.
    VistaSalvata(const VistaSalvata&) = delete;
    VistaSalvata& operator=(const VistaSalvata&) = delete;

  private:
    double Scala;
    int Altezza;
    double X, Y;
};

} // namespace

void ImpostaStampaImmaginiRaster(StampaImmaginiRaster stampa) {
    ImmaginiRaster = std::move(stampa);
}

double CalcolaScalaStampa(const ImpostazioniStampaDisegno& i, const PaginaStampaDisegno& p,
                          const double vista[4]) {
    // A fixed scale of 1:100 gives 0.0001 * 100 = 0.01 units for a tenth of a millimetre, that is,
    // a drawing in metres. A scale that is zero or negative counts as 1:1.
    if (!i.Adatta)
        return 0.0001 * (i.Scala > 0 ? i.Scala : 1);
    double f[4];
    FinestraIntervallo(i, vista, f);
    const double dx = std::abs(f[2] - f[0]), dy = std::abs(f[3] - f[1]);
    const double larghezza = p.Larghezza - p.Sinistro - p.Destro;
    const double altezza = p.Altezza - p.Alto - p.Basso;
    const bool senzaX = dx < TolleranzaGeometrica, senzaY = dy < TolleranzaGeometrica;
    // A range without size, such as a single point, would give a scale of 0 and collapse the
    // drawing, so 1 stands in.
    if (senzaX && senzaY)
        return 1;
    if (senzaX)
        return dy / altezza;
    if (senzaY)
        return dx / larghezza;
    // The larger ratio makes both sides fit. A range of 40 by 10 on a printable area of 2000 by
    // 1000 gives 0.02 and 0.01: at 0.02 it takes the whole width and 500 of the height.
    return std::max(dx / larghezza, dy / altezza);
}

QPointF CalcolaOrigineStampa(const ImpostazioniStampaDisegno& i, const PaginaStampaDisegno& p,
                             const double vista[4], double scala) {
    double f[4];
    FinestraIntervallo(i, vista, f);
    // The drawing point at the sheet's corner, set back so that the range begins at the margin
    // plus the user's offset. With the range starting at x = 10, a left margin of 50, no offset
    // and a scale of 0.02, the sheet starts at 10 - 50 * 0.02 = 9.
    return {f[0] - (p.Sinistro + i.OrigineX) * scala, f[1] - (p.Basso + i.OrigineY) * scala};
}

void StampaPaginaDisegno(QPainter& pittore, const PaginaStampaDisegno& pagina,
                         const ImpostazioniStampaDisegno& impostazioni) {
    // The screen view's window, as the drawing image shows it now.
    const double vista[4] = {StatoCAD.OrigineVistaX, StatoCAD.OrigineVistaY,
                             ConvertiXMondo(StatoCAD.ImmagineDisegno.width() - 1),
                             ConvertiYMondo(0)};
    const double scala = CalcolaScalaStampa(impostazioni, pagina, vista);
    const QPointF origine = CalcolaOrigineStampa(impostazioni, pagina, vista, scala);
    // Must come after the screen window has been read and before the view is changed: the
    // conversions used for that window depend on the values replaced below.
    VistaSalvata salvata;
    StatoCAD.ScalaVista = scala;
    StatoCAD.AltezzaVista = static_cast<int>(std::lround(pagina.Altezza));
    StatoCAD.OrigineVistaX = origine.x();
    StatoCAD.OrigineVistaY = origine.y();

    const QPaintDevice* dispositivo = pittore.device();
    pittore.save();
    pittore.setRenderHint(QPainter::Antialiasing, false);
    // An inch is 254 tenths of a millimetre, so from here a painter unit is a tenth on paper: at
    // 600 dpi about 2.36 dots. The corrections are percentages, 100 leaving the size as it is.
    pittore.scale(dispositivo->logicalDpiX() / 254.0 * impostazioni.CorrezioneX / 100,
                  dispositivo->logicalDpiY() / 254.0 * impostazioni.CorrezioneY / 100);
    {
        // The corrections shrink or stretch the sheet's units: what the sheet holds.
        Tela tela(pittore,
                  QSize(static_cast<int>(std::lround(pagina.Larghezza * 100 /
                                                     std::max(1e-6, impostazioni.CorrezioneX))),
                        static_cast<int>(std::lround(pagina.Altezza * 100 /
                                                     std::max(1e-6, impostazioni.CorrezioneY)))));
        DisegnaPaginaStampa(impostazioni.DimLinee, tela);
    }
    pittore.restore();
}

PaginaStampaDisegno PaginaDaLayout(const QPageLayout& layout) {
    const QSizeF foglio = layout.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF margini = layout.margins(QPageLayout::Millimeter);
    // Millimetres to tenths, with the margin never below the minimum: 20 mm gives 200 if the
    // minimum is smaller.
    const auto margine = [](double mm) { return std::max(MargineMinimoStampa, mm * 10); };
    return {foglio.width() * 10,      foglio.height() * 10,   margine(margini.left()),
            margine(margini.right()), margine(margini.top()), margine(margini.bottom())};
}

bool CreaPdfDisegno(const QString& file, const QPageLayout& layout,
                    const ImpostazioniStampaDisegno& impostazioni, QString& errore) {
    // The painter starts at the sheet's corner: the margins only keep the drawing off the
    // unprintable border, through the print origin.
    QPageLayout foglio = layout;
    foglio.setMode(QPageLayout::FullPageMode);
    return CreaPdf(
        file, 254, foglio, {},
        [&](QPdfWriter& scrittore, QString&) {
            QPainter pittore(&scrittore);
            // The margins come from the layout as received, while the painter works on the
            // full-page copy.
            StampaPaginaDisegno(pittore, PaginaDaLayout(layout), impostazioni);
            return true;
        },
        errore);
}

bool SalvaPaginaSuFile(const QString& file, const PaginaStampaDisegno& pagina,
                       const ImpostazioniStampaDisegno& impostazioni, QString& errore) {
    QPicture registrazione;
    {
        // The block ends the painter before the recording is saved, since a picture is complete
        // only once its painter has finished.
        QPainter pittore(&registrazione);
        StampaPaginaDisegno(pittore, pagina, impostazioni);
    }
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    if (!registrazione.save(&buffer)) {
        errore = Traduci("Impossibile registrare la pagina");
        return false;
    }
    return ScriviFileCompleto(file, dati, errore);
}

bool StampaPaginaDaFile(QPainter& pittore, const QString& file, QString& errore) {
    QPicture registrazione;
    if (!registrazione.load(file)) {
        errore =
            TraduciFormato(QStringLiteral("Il file %s non e' un file di stampa valido"), {file});
        return false;
    }
    // The recording brings itself from its own resolution to the device's.
    pittore.drawPicture(0, 0, registrazione);
    return true;
}

void DisegnaPaginaStampa(int larghezza, Tela& pagina) {
    pagina.ImpostaPennaPagina(larghezza);
    DisegnoSuPagina suPagina(pagina);
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    UI().CursoreAttesa(true);
    UI().MostraBarraStato(static_cast<int>(lista.size()));
    // Drawn before the entities, so that these lie over the images.
    if (ImmaginiRaster)
        ImmaginiRaster(pagina);
    // What lies wholly off the sheet costs only its walk: it would add nothing to the page.
    const FinestraPagina finestra = FinestraDellaPagina(pagina);
    int passi = 0;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        const InfoEntita& entita = *lista[riga];
        if (entita.Ruolo == 'E' && entita.Nascosto == 0 && FuoriPagina(riga, finestra)) {
            // Goes to the head's last continuation row, and the loop's own step then reaches the
            // next head.
            riga = UltimaContinuazione(riga);
        } else if (entita.Ruolo == 'E' && entita.Nascosto == 0) {
            // Set again for each entity, so that a pen mode or style left by the one before does
            // not carry over.
            pagina.ModoPenna = PennaCopia;
            pagina.StilePenna = Qt::SolidLine;
            pagina.PennelloVuoto = true;
            ImpostaColoreDisegno(static_cast<int>(entita.Colore), static_cast<int>(entita.Layer));
            // Drawing may take up the rows that follow the head. The maximum keeps the walk from
            // going back, which could make it endless.
            riga = std::max(riga, DisegnaTipoRegistrato(pagina, riga));
        }
        // Counts steps and not rows: the row number jumps over continuations and could miss the
        // multiples of 500.
        if (++passi % PassoAvanzamentoStampa == 0)
            UI().PosizioneBarraStato(riga);
    }
    UI().NascondiBarraStato();
    UI().CursoreAttesa(false);
}
