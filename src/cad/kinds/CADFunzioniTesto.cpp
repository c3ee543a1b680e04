#include "cad/kinds/CADFunzioniTesto.h"

#include "cad/kinds/CADCodiciTesto.h"
#include "cad/kinds/CADControlloTipi.h"
#include "cad/kinds/CADEvidenzia.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADInfoTipi.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"
#include "platform/Codifica.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace {

constexpr int MargineFinestraPixel = 100;
constexpr int MarginePixelGlifi = 8;
constexpr double PixelMinimi = 2;
constexpr double PixelMassimi = 1 << 16;
constexpr int SimboloPiu = 2;
constexpr double DimensioneSegno = 3;
// A font's em is at most twice its capital height: the boxes that cull a text before its
// font is looked up take the em as large as that.
constexpr double EmPerMaiuscola = 2;
// The line spacing factors the format allows, and the display list's unit of them.
constexpr double InterlineaMinima = 0.25, InterlineaMassima = 4;
constexpr double InterlineaInMillesimi = 1000;
// Other programs set the lines of a multiline text 5/3 of its height apart at factor 1.
constexpr double PassoRigheSuAltezza = 5.0 / 3.0;

// The pitch of the lines of an installed font (PassoRigheTesto).
double PassoRighe(double altezza, double interlinea) {
    return interlinea > 0 ? PassoRigheSuAltezza * altezza * interlinea : altezza;
}
// The pixel size at which a family's capital height is measured.
constexpr int PixelMisuraMaiuscole = 1000;

} // namespace

// ---------------------------------------------------------------- styles and fonts

const InfoStile* StileDiTesto(int stile) {
    const auto& stili = StatoCAD.ListaStili;
    if (stili.empty())
        return nullptr;
    if (stile < 0 || stile >= static_cast<int>(stili.size()))
        stile = 0;
    return stili[static_cast<size_t>(stile)].get();
}

namespace {

// The shape font a style draws with; none when it draws with an installed font, and none
// when its shape font is not loaded: the text then shows in the default installed font
// rather than not at all.
const InfoFonte* FonteForma(const InfoStile& stile) {
    const auto& fonti = StatoCAD.ListaFonti;
    if (stile.Fonte <= 0 || stile.Fonte > static_cast<int>(fonti.size()))
        return nullptr;
    return fonti[static_cast<size_t>(stile.Fonte - 1)].get();
}

// An empty family, for a style whose installed font is not in the list, is the painter's
// default font.
QString FamigliaFonte(const InfoStile& stile) {
    return StatoCAD.FontiSistema.value(-stile.Fonte - 1);
}

double Moltiplicatore(double valore) {
    return std::isfinite(valore) && std::abs(valore) >= TolleranzaGeometrica ? valore : 1;
}

// Fonts by family and pixel height, kept: creating one costs more than drawing a line.
QFont FonteDi(const QString& famiglia, int pixel) {
    QFont fonte(famiglia);
    fonte.setPixelSize(pixel);
    return fonte;
}

struct FonteInstallata {
    FonteInstallata(const QString& famiglia, int pixel)
        : Fonte(FonteDi(famiglia, pixel)), Misure(Fonte) {}
    QFont Fonte;
    QFontMetricsF Misure;
};

// A text's height is the height of its capitals, as the shape fonts and other programs draw
// it: the font's em is that over the capital height's share of it, which the font states or
// its "H" shows. The em itself for a font that has no capitals. Measured once for the process:
// the threads that paint bands end with each repaint, and a measure makes a font of its own.
double MisuraMaiuscole(const QString& famiglia) {
    static QMutex guardia;
    static QHash<QString, double> misurate;
    const QMutexLocker blocco(&guardia);
    if (auto trovata = misurate.constFind(famiglia); trovata != misurate.constEnd())
        return *trovata;
    const double maiuscole =
        QFontMetricsF(FonteDi(famiglia, PixelMisuraMaiuscole)).capHeight() / PixelMisuraMaiuscole;
    return misurate[famiglia] = maiuscole >= 1 / EmPerMaiuscola && maiuscole <= 1 ? maiuscole : 1;
}

// One family's capital height over its em and its fonts by pixel size.
struct FamigliaInstallata {
    explicit FamigliaInstallata(const QString& famiglia)
        : Famiglia(famiglia), Maiuscole(MisuraMaiuscole(famiglia)) {}
    QString Famiglia;
    double Maiuscole;
    QHash<int, std::shared_ptr<FonteInstallata>> Fonti;
};

// One set per thread: a font carries the glyphs its thread has made, and the threads that
// paint bands of the drawing image draw texts side by side.
FamigliaInstallata& Famiglia(const QString& famiglia) {
    thread_local QHash<QString, std::shared_ptr<FamigliaInstallata>> famiglie;
    auto trovata = famiglie.constFind(famiglia);
    if (trovata != famiglie.constEnd())
        return **trovata;
    if (famiglie.size() > 64)
        famiglie.clear();
    return *famiglie.insert(famiglia, std::make_shared<FamigliaInstallata>(famiglia)).value();
}

const FonteInstallata& Fonte(FamigliaInstallata& famiglia, int pixel) {
    auto trovata = famiglia.Fonti.constFind(pixel);
    if (trovata != famiglia.Fonti.constEnd())
        return **trovata;
    if (famiglia.Fonti.size() > 256)
        famiglia.Fonti.clear();
    return *famiglia.Fonti
                .insert(pixel, std::make_shared<FonteInstallata>(famiglia.Famiglia, pixel))
                .value();
}

// ---------------------------------------------------------------- geometry of a text

struct Finestra {
    double MinX, MinY, MaxX, MaxY;

    bool Contiene(const QPointF& p) const {
        return p.x() >= MinX && p.x() <= MaxX && p.y() >= MinY && p.y() <= MaxY;
    }

    // A box given by its corners lies wholly outside.
    bool Esclude(std::initializer_list<QPointF> angoli) const {
        double minX = 1e308, minY = 1e308, maxX = -1e308, maxY = -1e308;
        for (const QPointF& p : angoli) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        return maxX < MinX || minX > MaxX || maxY < MinY || minY > MaxY;
    }
};

// The visible area widened by 100 pixels on each side, in world units.
Finestra FinestraVisibile(const Tela& tela) {
    const double margine = MargineFinestraPixel * StatoCAD.ScalaVista;
    return {StatoCAD.OrigineVistaX - margine, StatoCAD.OrigineVistaY - margine,
            ConvertiXMondo(tela.Larghezza()) + margine, ConvertiYMondo(0) + margine};
}

// Directions of a text: along its base line and towards its top.
struct Assi {
    QPointF Lungo, Su;
    explicit Assi(double rotazione)
        : Lungo(std::cos(rotazione), std::sin(rotazione)),
          Su(std::cos(rotazione + Pi / 2), std::sin(rotazione + Pi / 2)) {}
};

// The walk of a shape-font text: every point its strokes reach, with the pen; at an underline
// or overline switch of a shown text, `cambio` with the switch and where the pen stands.
template <class Visita, class Cambio>
void PercorriForme(const QString& testo, const InfoFonte& fonte, double x, double y,
                   double rotazione, double kx, double ky, Visita visita, Cambio cambio) {
    const Assi assi(rotazione);
    QPointF penna(x, y), corrente(x, y), inizioRiga(x, y);
    for (const QChar c : testo) {
        if (c == QChar(CambioSottolineato) || c == QChar(CambioSopralineato)) {
            cambio(c.unicode(), corrente);
            continue;
        }
        const auto codice = static_cast<unsigned char>(CarattereWindows1252(c.unicode()));
        const bool aCapo = codice == '\n';
        if (aCapo) {
            // A carriage return: back along the base line to where the line began.
            const double indietro =
                std::hypot(corrente.x() - inizioRiga.x(), corrente.y() - inizioRiga.y());
            corrente -= assi.Lungo * indietro;
            penna = corrente;
        }
        for (const TrattoFonte& tratto : fonte.Forme[codice]) {
            const double dx = tratto.PassoX * kx;
            const double dy = tratto.PassoY * ky;
            corrente += assi.Lungo * dx + assi.Su * dy;
            visita(penna, corrente, tratto.PennaGiu != 0);
            penna = corrente;
        }
        if (aCapo)
            inizioRiga = corrente;
    }
}

template <class Visita>
void PercorriForme(const QString& testo, const InfoFonte& fonte, double x, double y,
                   double rotazione, double kx, double ky, Visita visita) {
    PercorriForme(testo, fonte, x, y, rotazione, kx, ky, visita, [](char16_t, const QPointF&) {});
}

// ---------------------------------------------------------------- drawing

// The scales of a shape-font text's strokes along and across its base line; false for a font
// whose height value is 0, which has no scale and draws nothing.
bool ScaleForma(const InfoFonte& fonte, const InfoStile& stile, double altezza, double larghezza,
                double alta, double& kx, double& ky) {
    if (fonte.Sopra == 0)
        return false;
    ky = altezza * alta / fonte.Sopra;
    kx = ky * stile.FattoreLarghezza * larghezza / alta;
    return true;
}

void DisegnaTestoForma(const QString& testo, const InfoFonte& fonte, const InfoStile& stile,
                       bool punteggiato, double x1, double y1, double altezza, double rotazione,
                       Tela* tela, int codiceAnnulla, int idOperazione, double larghezza,
                       double alta) {
    double kx = 0, ky = 0;
    if (!ScaleForma(fonte, stile, altezza, larghezza, alta, kx, ky))
        return;
    if (tela) {
        tela->StilePenna = punteggiato ? Qt::DotLine : Qt::SolidLine;
        tela->PennelloVuoto = true;
    }
    const auto segmento = [&](const QPointF& da, const QPointF& a) {
        if (tela)
            DisegnaSegmentoSchermo(1, *tela, 0, da.x(), da.y(), a.x(), a.y());
        else
            CreaEntitaLinea(da.x(), da.y(), 0, a.x(), a.y(), 0,
                            {.Layer = StatoCAD.LayerCorrente,
                             .CodiceComando = codiceAnnulla,
                             .IdOperazione = idOperazione});
    };
    // Underline a fifth of the height below the base line, overline as far above the capitals.
    const QPointF su = Assi(rotazione).Su * (altezza * alta);
    const QPointF scostamenti[2] = {su * -0.2, su * 1.2};
    QPointF inizi[2];
    bool attivi[2] = {false, false};
    PercorriForme(
        testo, fonte, x1, y1, rotazione, kx, ky,
        [&](const QPointF& da, const QPointF& a, bool giu) {
            if (giu)
                segmento(da, a);
        },
        [&](char16_t cambio, const QPointF& dove) {
            const int k = cambio == CambioSottolineato ? 0 : 1;
            if (attivi[k])
                segmento(inizi[k] + scostamenti[k], dove + scostamenti[k]);
            attivi[k] = !attivi[k];
            inizi[k] = dove;
        });
}

// One line on the painter's base line: the stretches between its underline and overline
// switches each in its font, one after the other.
void DisegnaRiga(QPainter& pittore, const FonteInstallata& fonte, const QString& riga) {
    if (!riga.contains(QChar(CambioSottolineato)) && !riga.contains(QChar(CambioSopralineato))) {
        pittore.drawText(QPointF(0, 0), riga);
        return;
    }
    QFont corrente = fonte.Fonte;
    double x = 0;
    QString pezzo;
    const auto scrivi = [&] {
        if (pezzo.isEmpty())
            return;
        pittore.setFont(corrente);
        pittore.drawText(QPointF(x, 0), pezzo);
        x += fonte.Misure.horizontalAdvance(pezzo);
        pezzo.clear();
    };
    for (const QChar c : riga) {
        if (c == QChar(CambioSottolineato) || c == QChar(CambioSopralineato)) {
            scrivi();
            if (c == QChar(CambioSottolineato))
                corrente.setUnderline(!corrente.underline());
            else
                corrente.setOverline(!corrente.overline());
            continue;
        }
        pezzo += c;
    }
    scrivi();
}

// A text in an installed font. Its lines stand one under the other, PassoRighe apart (the
// height taken as 2 pixels when the text shows smaller than that), every line drawn, an empty
// one too taking its place.
void DisegnaTestoInstallato(const QString& testo, int indiceStile, const InfoStile& stile,
                            double x1, double y1, double altezza, double rotazione, Tela* tela,
                            double larghezza, double alta, double interlinea) {
    const double s = StatoCAD.ScalaVista;
    double p = altezza / s;
    if (p * alta < PixelMinimi)
        p = PixelMinimi;
    // The lines' pitch in pixels.
    const double passo = PassoRighe(p, interlinea);
    const Assi assi(rotazione);
    const QPointF inserimento(x1, y1);
    if (!tela) {
        const QStringList righe = testo.split(u'\n');
        for (qsizetype n = 0; n < righe.size(); ++n) {
            const QPointF o = inserimento - assi.Su * (static_cast<double>(n) * passo * s);
            if (!righe[n].isEmpty())
                AggiungiTesto(CodiciDiTesto(righe[n]), indiceStile, {o.x(), o.y(), 0},
                              {o.x(), o.y() + altezza * alta, 0}, rotazione, larghezza / alta,
                              {.Layer = StatoCAD.LayerCorrente});
        }
        return;
    }
    const double scalaOrizzontale = stile.FattoreLarghezza * larghezza / alta;
    // The largest em the text may have: its family is looked up only for a text in view.
    const double cella = std::min(p * alta * EmPerMaiuscola, PixelMassimi) * s;
    // The whole text's generous box first: a text far from the view costs no font work.
    const Finestra finestra = FinestraVisibile(*tela);
    if (!tela->Stampa()) {
        // The lines counted and the longest measured in place: a text far from the view, or
        // from the band, costs no copy of its lines.
        qsizetype caratteri = 0, numeroRighe = 1;
        for (qsizetype i = 0, inizio = 0; i <= testo.size(); ++i)
            if (i == testo.size() || testo[i] == u'\n') {
                caratteri = std::max(caratteri, i - inizio);
                numeroRighe += i < testo.size() ? 1 : 0;
                inizio = i + 1;
            }
        const double lungo = 2.0 * static_cast<double>(caratteri) * cella *
                             std::max(1.0, std::abs(scalaOrizzontale));
        const double sotto = static_cast<double>(numeroRighe - 1) * passo * s + cella;
        const double sopra = 2.0 * std::max(cella, altezza * alta);
        const QPointF a = inserimento - assi.Su * sotto, b = inserimento + assi.Su * sopra;
        if (finestra.Esclude({a, b, a + assi.Lungo * lungo, b + assi.Lungo * lungo}))
            return;
        // A band of the image that the same box misses draws nothing of the text: the pen is
        // already as drawing it would leave it. The box holds every glyph (two cells a
        // character, two above the base line, one below); the margin, the pixels a glyph's
        // rounding may add.
        const double ay = (a + assi.Lungo * lungo).y(), by = (b + assi.Lungo * lungo).y();
        if (tela->FuoriFascia(std::min({a.y(), b.y(), ay, by}), std::max({a.y(), b.y(), ay, by}),
                              MarginePixelGlifi))
            return;
    }
    const QStringList righe = testo.split(u'\n');
    FamigliaInstallata& famiglia = Famiglia(FamigliaFonte(stile));
    // A height beyond any screen (a file may say 1e85) draws at the largest size, never
    // overflowing the font's pixel count.
    const double misura = std::nearbyint(p * alta / famiglia.Maiuscole);
    const int pixel = misura >= 1 ? static_cast<int>(std::min(misura, PixelMassimi)) : 1;
    const FonteInstallata& fonte = Fonte(famiglia, pixel);
    const double gradi = std::nearbyint(rotazione * 180 / Pi * 10) / 10;
    QPainter& pittore = tela->Pittore();
    for (qsizetype n = 0; n < righe.size(); ++n) {
        const QString& riga = righe[n];
        const QPointF base = inserimento - assi.Su * (static_cast<double>(n) * passo * s);
        if (riga.isEmpty())
            continue;
        // A line starting inside is never wholly outside, whatever its length: measuring
        // it, the font's shaping, is left for those starting outside.
        if (!tela->Stampa() && !finestra.Contiene(base)) {
            const double lunga =
                fonte.Misure.horizontalAdvance(TestoSenzaCambi(riga)) * scalaOrizzontale * s;
            const QPointF fine = base + assi.Lungo * lunga, su = assi.Su * altezza;
            if (finestra.Esclude({base, base + su, fine, fine + su}))
                continue;
        }
        pittore.save();
        pittore.setCompositionMode(QPainter::CompositionMode_SourceOver);
        pittore.setPen(ColoreQt(tela->ColoreFonte));
        pittore.setFont(fonte.Fonte);
        pittore.translate(ConvertiXSchermo(base.x()), ConvertiYSchermo(base.y()));
        pittore.rotate(-gradi);
        pittore.scale(scalaOrizzontale, 1);
        DisegnaRiga(pittore, fonte, riga);
        pittore.restore();
    }
}

// ---------------------------------------------------------------- extents

void Estendi(const QPointF& p, double z, bool apri) {
    if (apri)
        ImpostaEstensione(p.x(), p.y(), z);
    else
        EstendiEstensione(p.x(), p.y(), z);
}

// ---------------------------------------------------------------- the regeneration's kind

int DisegnaTestoEntita(Tela& tela, int riga) {
    const InfoEntita& t = *StatoCAD.ListaEntita[static_cast<size_t>(riga)];
    if (t.MarcaSelezione > 0)
        tela.ColoreFonte = StatoCAD.ColoreEvidenziazione;
    DisegnaTestoMostrato(TestoMostrato(t), static_cast<int>(t.TipoLinea), false, t.X1, t.Y1, t.X2,
                         t.Y2, t.Angolo1, &tela, 0, 0, t.Fattore, 1, InterlineaTesto(t));
    return riga;
}

// A text in a shape font records its pen-down strokes, and the plus of its point when texts
// show theirs, the arms as long as the mark's size in pixels at the view recorded: the box of
// the strokes, walked as its drawer walks them, widened to twice the arms' reach over the
// point, when there are more than four strokes.
bool RiquadroTestoForma(int riga, double& minX, double& minY, double& maxX, double& maxY) {
    const InfoEntita& t = *StatoCAD.ListaEntita[static_cast<size_t>(riga)];
    const InfoStile* stile = StileDiTesto(static_cast<int>(t.TipoLinea));
    const InfoFonte* forma = stile ? FonteForma(*stile) : nullptr;
    double kx = 0, ky = 0;
    if (!forma || !ScaleForma(*forma, *stile, CalcolaDistanza2D(t.X1, t.Y1, t.X2, t.Y2),
                              Moltiplicatore(t.Fattore), 1, kx, ky))
        return false;
    int tratti = 0;
    bool finiti = true;
    minX = minY = HUGE_VAL;
    maxX = maxY = -HUGE_VAL;
    auto estendi = [&](const QPointF& p) {
        finiti = finiti && std::isfinite(p.x()) && std::isfinite(p.y());
        minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
    };
    PercorriForme(TestoSenzaCambi(TestoMostrato(t)), *forma, t.X1, t.Y1, t.Angolo1, kx, ky,
                  [&](const QPointF& da, const QPointF& a, bool giu) {
                      if (!giu)
                          return;
                      ++tratti;
                      estendi(da);
                      estendi(a);
                  });
    if (StatoCAD.DisegnaTestiPunti) {
        const double braccio = 2 * DimensioneSegno * std::abs(StatoCAD.ScalaVista);
        estendi({t.X1 - braccio, t.Y1 - braccio});
        estendi({t.X1 + braccio, t.Y1 + braccio});
    }
    return finiti && tratti > 4;
}

int EstensioneTestoEntita(int riga, int contatore) {
    AggiornaIngombroTesto(riga, contatore, StatoCAD.ListaEntita);
    return riga;
}

// A text of the display list: height in X2, rotation in Y2, the width factor in the bits of
// a float where segments keep their handle, the line spacing factor in thousandths where they
// keep their pen style (the record has no room of its own). Culled by
// the box of all its lines, the largest em a character wide and above the base line; one
// pixel when it shows smaller than 2 pixels, one height a character wide.
void RiproduciTesto(Tela& tela, const RFRigen& e) {
    const double h = e.X2, a = e.Y2;
    const double fattore = Moltiplicatore(std::bit_cast<float>(e.Handle));
    const double interlinea = e.StilePenna / InterlineaInMillesimi;
    const Assi assi(a);
    // Read in place: the bands painted side by side read the same record at once.
    const QString& testo = e.Testo;
    const double righe = static_cast<double>(testo.count(u'\n'));
    const double lungo = h * static_cast<double>(testo.size()) * std::max(1.0, std::abs(fattore));
    const QPointF p0(e.X1, e.Y1), p1 = p0 + assi.Lungo * (lungo * EmPerMaiuscola);
    const QPointF sotto = assi.Su * (-righe * PassoRighe(h, interlinea));
    const QPointF sopra = assi.Su * (h * EmPerMaiuscola);
    const Finestra finestra{ConvertiXMondo(0), ConvertiYMondo(tela.Altezza()),
                            ConvertiXMondo(tela.Larghezza()), ConvertiYMondo(0)};
    if (finestra.Esclude({p0 + sotto, p0 + sopra, p1 + sotto, p1 + sopra}))
        return;
    const QPointF p2 = p0 + assi.Lungo * lungo + assi.Su * h;
    if (std::hypot(p2.x() - p0.x(), p2.y() - p0.y()) / StatoCAD.ScalaVista < PixelMinimi) {
        tela.ImpostaPixel(ConvertiXSchermo(e.X1), ConvertiYSchermo(e.Y1), e.Colore);
        return;
    }
    tela.PennelloVuoto = true;
    // The plus of the text's point in the text's colour, as the entity's drawer paints it: not
    // in whatever pen the primitive before left.
    tela.ColorePenna = tela.ColoreFonte = e.Colore;
    DisegnaTestoMostrato(testo, e.Valore, false, e.X1, e.Y1, e.X1 + h, e.Y1, a, &tela, 0, 0,
                         fattore, 1, interlinea);
}

// The record appended by both adders: counted unless it is an attribute of an insert, added
// to the extents unless its mark is negative, logged for undo with an operation id.
void AccodaTesto(std::unique_ptr<InfoEntita> record, int codiceComando, int idOperazione) {
    const bool conIngombro = record->MarcaSelezione >= 0;
    const bool contato = conIngombro && record->Sottotipo != -5;
    const double x1 = record->X1, y1 = record->Y1, x2 = record->X2, y2 = record->Y2;
    StatoCAD.ListaEntita.push_back(std::move(record));
    const int riga = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    StatoCAD.UltimaRotazioneTesto = RotazioneTestoMostrata;
    StatoCAD.UltimaAltezzaTesto = DistanzaPianaUcs(x1, y1, x2, y2);
    StatoCAD.UltimoTestoX = x1;
    StatoCAD.UltimoTestoY = y1;
    if (contato)
        ++StatoCAD.ContatoreEntita;
    if (conIngombro)
        AggiornaIngombroTesto(riga, StatoCAD.ContatoreEntita, StatoCAD.ListaEntita);
    if (idOperazione != 0)
        RegistraOperazioneAnnulla(idOperazione, codiceComando, 0, false, false);
}

} // namespace

double RotazioneTestoMostrata = 0;

double InterlineaTesto(const InfoEntita& testo) {
    if (testo.Sottotipo != 1)
        return 0;
    const double fattore = testo.Angolo2;
    return std::isfinite(fattore) && fattore >= InterlineaMinima && fattore <= InterlineaMassima
               ? fattore
               : 1;
}

double PassoRigheTesto(int stile, double altezza, double interlinea) {
    const InfoStile* datiStile = StileDiTesto(stile);
    return datiStile && FonteForma(*datiStile) ? altezza : PassoRighe(altezza, interlinea);
}

MisuraRiga MisuraRigaTesto(const QString& rigaMostrata, int stile, double altezza, double fattore) {
    MisuraRiga misura;
    const QString riga = TestoSenzaCambi(rigaMostrata);
    const InfoStile* s = StileDiTesto(stile);
    if (!s) {
        misura.Larghezza = static_cast<double>(riga.size()) * altezza;
        return misura;
    }
    const double larghezza = Moltiplicatore(fattore);
    if (const InfoFonte* forma = FonteForma(*s)) {
        double kx = 0, ky = 0;
        if (!ScaleForma(*forma, *s, altezza, larghezza, 1, kx, ky))
            return misura;
        PercorriForme(riga, *forma, 0, 0, 0, kx, ky, [&](const QPointF&, const QPointF& a, bool) {
            misura.Larghezza = a.x();
            misura.Discesa = std::max(misura.Discesa, -a.y());
        });
        return misura;
    }
    // Measured large, where the font's own proportions hold without rounding to pixels; the
    // height is the capitals', as the text is drawn.
    constexpr int PixelMisura = 1000;
    FamigliaInstallata& famiglia = Famiglia(FamigliaFonte(*s));
    const FonteInstallata& fonte = Fonte(famiglia, PixelMisura);
    const double em = altezza / famiglia.Maiuscole;
    misura.Larghezza =
        fonte.Misure.horizontalAdvance(riga) / PixelMisura * em * s->FattoreLarghezza * larghezza;
    misura.Discesa = fonte.Misure.descent() / PixelMisura * em;
    return misura;
}

void CompilaTesto(InfoEntita& record, const DatiTesto& dati) {
    record.Ruolo = dati.Sottotipo == -5 ? 'C' : 'E';
    record.Tipo = 'T';
    record.Sottotipo = dati.Sottotipo;
    record.Flag = dati.Flag;
    record.Testo = dati.Testo;
    record.Etichetta = dati.Etichetta;
    record.Richiesta = dati.Richiesta;
    record.X1 = dati.X1, record.Y1 = dati.Y1, record.Z1 = dati.Z1;
    record.X2 = dati.X2, record.Y2 = dati.Y2, record.Z2 = dati.Z2;
    record.Angolo1 = dati.Rotazione;
    record.Fattore = dati.Fattore;
    record.TipoLinea = dati.Stile;
    record.Misura = CalcolaDistanza2D(dati.X1, dati.Y1, dati.X2, dati.Y2);
}

DatiTesto DatiDiTesto(const InfoEntita& r) {
    DatiTesto dati{.Sottotipo = r.Sottotipo,
                   .Flag = r.Flag,
                   .Testo = r.Testo,
                   .Etichetta = r.Etichetta,
                   .Richiesta = r.Richiesta};
    dati.X1 = r.X1, dati.Y1 = r.Y1, dati.Z1 = r.Z1;
    dati.X2 = r.X2, dati.Y2 = r.Y2, dati.Z2 = r.Z2;
    dati.Rotazione = r.Angolo1, dati.Fattore = r.Fattore, dati.Stile = ValoreIntero(r.TipoLinea);
    return dati;
}

void AggiungiTesto(const QString& testo, int stile, const PuntoXYZ& inserimento,
                   const PuntoXYZ& puntoAltezza, double rotazione, double fattore,
                   const AttributiEntita& attributi) {
    DatiTesto dati{.Testo = testo, .Rotazione = rotazione, .Fattore = fattore, .Stile = stile};
    dati.X1 = inserimento.X, dati.Y1 = inserimento.Y, dati.Z1 = inserimento.Z;
    dati.X2 = puntoAltezza.X, dati.Y2 = puntoAltezza.Y, dati.Z2 = puntoAltezza.Z;
    AggiungiTestoAttributo(dati, attributi);
}

void AggiungiTestoAttributo(const DatiTesto& dati, const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto record = NuovoRecordConAttributi('E', 'T', a);
    CompilaTesto(*record, dati);
    AccodaTesto(std::move(record), a.CodiceComando, a.IdOperazione);
}

bool DisegnaTesto(const QString& testo, int stile, bool punteggiato, double x1, double y1,
                  double x2, double y2, double rotazione, Tela* tela, int codiceAnnulla,
                  int idOperazione, double moltiplicatoreLarghezza, double moltiplicatoreAltezza) {
    return DisegnaTestoMostrato(TestoMostrato(testo, false), stile, punteggiato, x1, y1, x2, y2,
                                rotazione, tela, codiceAnnulla, idOperazione,
                                moltiplicatoreLarghezza, moltiplicatoreAltezza, 0);
}

bool DisegnaTestoMostrato(const QString& testo, int stile, bool punteggiato, double x1, double y1,
                          double x2, double y2, double rotazione, Tela* tela, int codiceAnnulla,
                          int idOperazione, double moltiplicatoreLarghezza,
                          double moltiplicatoreAltezza, double interlinea) {
    const InfoStile* datiStile = StileDiTesto(stile);
    if (!datiStile)
        return false;
    if (stile < 0 || stile >= static_cast<int>(StatoCAD.ListaStili.size()))
        stile = 0;
    const double larghezza = Moltiplicatore(moltiplicatoreLarghezza);
    const double alta = Moltiplicatore(moltiplicatoreAltezza);
    const double altezza = CalcolaDistanza2D(x1, y1, x2, y2);
    const InfoFonte* forma = FonteForma(*datiStile);
    const bool schermo = tela && !tela->Stampa();
    // While the display list records, a text in an installed font is kept whole; the replay
    // draws it, marker included.
    if (schermo && !forma && StatoCAD.ModoVisualizzazione == 2) {
        AggiungiElementoRigenera(2,
                                 static_cast<int>(std::lround(interlinea * InterlineaInMillesimi)),
                                 std::bit_cast<qint32>(static_cast<float>(larghezza)),
                                 tela->ColoreFonte, stile, testo, x1, y1, 0, altezza, rotazione, 0);
        return false;
    }
    if (schermo) {
        tela->ModoPenna = PennaCopia;
        if (StatoCAD.DisegnaTestiPunti) {
            DisegnaSimboloPunto(PennaCopia, SimboloPiu, *tela, x1, y1, DimensioneSegno);
            tela->PennelloVuoto = true;
        }
    }
    if (forma) {
        DisegnaTestoForma(testo, *forma, *datiStile, punteggiato, x1, y1, altezza, rotazione, tela,
                          codiceAnnulla, idOperazione, larghezza, alta);
        return tela == nullptr;
    }
    DisegnaTestoInstallato(testo, stile, *datiStile, x1, y1, altezza, rotazione, tela, larghezza,
                           alta, interlinea);
    return false;
}

double MaiuscoleSuEm(const QString& famiglia) {
    return MisuraMaiuscole(famiglia);
}

void AggiornaIngombroTesto(int indice, int contatore, const ListaInfoEntita& lista) {
    const InfoEntita& t = *lista[static_cast<size_t>(indice)];
    const InfoStile* stile = StileDiTesto(static_cast<int>(t.TipoLinea));
    const double h = t.Misura;
    const InfoFonte* forma = stile ? FonteForma(*stile) : nullptr;
    const QPointF inserimento(t.X1, t.Y1);
    const QString mostrato = TestoSenzaCambi(TestoMostrato(t));
    if (forma) {
        Estendi(inserimento, t.Z1, contatore == 1);
        if (forma->Sopra == 0)
            return;
        const double ky = h / forma->Sopra, kx = ky * stile->FattoreLarghezza;
        PercorriForme(mostrato, *forma, t.X1, t.Y1, t.Angolo1, kx, ky,
                      [&](const QPointF&, const QPointF& a, bool) { Estendi(a, t.Z1, false); });
        return;
    }
    const Assi assi(t.Angolo1);
    const double passo = PassoRighe(h, InterlineaTesto(t));
    const QStringList righe = mostrato.split(u'\n');
    for (qsizetype n = 0; n < righe.size(); ++n) {
        const QPointF base = inserimento - assi.Su * (static_cast<double>(n) * passo);
        const QPointF fine = base + assi.Lungo * (static_cast<double>(righe[n].size()) * h);
        Estendi(base, t.Z1, n == 0 && contatore == 1);
        for (const QPointF& p : {base + assi.Su * h, fine, fine + assi.Su * h})
            Estendi(p, t.Z1, false);
    }
}

namespace {

void DuplicaTesto(int testa, int, const Copia& c) {
    const InfoEntita& t = *StatoCAD.ListaEntita[testa];
    const Spostamento& d = c.D;
    // An attribute (definition or stand-alone) stays one: its tag, prompt and flags are
    // what makes it an attribute. Any other text becomes a plain text.
    if (t.Sottotipo == 5 || t.Sottotipo == 6) {
        DatiTesto dati = DatiDiTesto(t);
        dati.X1 += d.X, dati.Y1 += d.Y, dati.Z1 += d.Z;
        dati.X2 += d.X, dati.Y2 += d.Y, dati.Z2 += d.Z;
        AggiungiTestoAttributo(dati, {.Layer = ValoreIntero(t.Layer),
                                      .Colore = ValoreIntero(t.Colore),
                                      .Gruppo = t.Gruppo,
                                      .CodiceComando = c.Codice,
                                      .IdOperazione = c.Id});
        return;
    }
    AggiungiTesto(t.Testo, ValoreIntero(t.TipoLinea), {t.X1 + d.X, t.Y1 + d.Y, t.Z1 + d.Z},
                  {t.X2 + d.X, t.Y2 + d.Y, t.Z2 + d.Z}, t.Angolo1, t.Fattore,
                  {.Layer = ValoreIntero(t.Layer),
                   .Colore = ValoreIntero(t.Colore),
                   .Gruppo = t.Gruppo,
                   .CodiceComando = c.Codice,
                   .IdOperazione = c.Id});
}

} // namespace

void RegistraTipoTesto() {
    RegistraTipoEntita('T', DisegnaTestoEntita, EstensioneTestoEntita);
    RisposteTipo risposte;
    risposte.RiquadroRegistrato = RiquadroTestoForma;
    risposte.Sposta = [](int testa, int, const Spostamento& d) {
        d.Trasla12(*StatoCAD.ListaEntita[testa]);
    };
    risposte.Ruota = [](int testa, int, const Rotazione& r) {
        InfoEntita& t = *StatoCAD.ListaEntita[testa];
        r.Ruota12(t);
        t.Angolo1 = NormalizzatoUnGiro(t.Angolo1 + r.Angolo);
    };
    risposte.Rototrasla = [](int testa, int, const Rototraslazione& r) {
        r.TrasformaTesto(*StatoCAD.ListaEntita[testa]);
    };
    risposte.Duplica = DuplicaTesto;
    risposte.AssegnaLayer = AssegnaLayerTesta;
    risposte.ColoraLayer = ColoraLayerTesta;
    risposte.NascondiPerTipo = NascondiTutti<SelettoreTesti>;
    risposte.Stira = [](int testa, int, int, const Spostamento& d) {
        d.Trasla12(*StatoCAD.ListaEntita[testa]);
    };
    risposte.RiempiInfo = RiempiInfoTesto;
    risposte.LeggiInfo = LeggiInfoTesto;
    risposte.Evidenzia = [](Tela& tela, int riga) {
        EvidenziaEntitaTesto(tela, *StatoCAD.ListaEntita[riga], true);
    };
    risposte.Controlla = ControllaTesto;
    risposte.Elenco = CampiUnPunto;
    risposte.ElencoConTesto = true;
    risposte.Parallelo = DisegnoInParallelo::Insieme;
    RegistraRisposteTipo('T', risposte);
    RegistraRiproduttore(2, RiproduciTesto, true);
}
