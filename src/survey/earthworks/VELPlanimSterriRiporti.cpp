/*
 * Draws the cut/fill plans between two elevation models. A choice is checked and stored first,
 * then the plan resolves both models to table columns, overlays them and works on the resulting
 * triangles, whose corners carry an elevation from each model. The sign of second minus first
 * decides cut or fill throughout. Anything that can refuse the plan, from text numbers to class
 * table and overlay, runs before the drawing is touched, and only then are faces, zero line, texts
 * and legend added. The job settings carry the choices from one run to the next, and the global
 * CAD state receives the entities.
 */
#include "survey/earthworks/VELPlanimSterriRiporti.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/Clessidra.h"
#include "foundation/DivisioneProtetta.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELClassi.h"
#include "survey/dtm/VELDisegnaFacce.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELColoriLayer.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"
#include "survey/volumes/PezziVolume.h"

#include <algorithm>
#include <cmath>

namespace {

// The plan's choices; the models are the pair last chosen.
namespace PianoIni {
// Stored one lower than the number of decimals shown: the default 2 appears as "3" in the dialog,
// and accepting "3" writes 2 back. Reading and writing must keep the same offset.
constexpr Impostazione<int> Precisione{FileImpostazioniRilievo, "VOLUMI", "Precisione", 2};
constexpr Impostazione<int> Unita{FileImpostazioniRilievo, "VOLUMI", "Unita", 0};
constexpr Impostazione<int> ScalaTesti{FileImpostazioniRilievo, "VOLUMI", "ScalaTesti", 2000};
constexpr Impostazione<QString> HTesto{FileImpostazioniRilievo, "VOLUMI", "HTesto", "1.8"};
// Missing, the texts read across the sheet: their rotation in the user's angle unit.
constexpr Impostazione<QString> Rotazione{FileImpostazioniRilievo, "VOLUMI", "Rotazione", "",
                                          PredefinitoDalRecord};
constexpr Impostazione<int> NuovoDisegno{FileImpostazioniRilievo, "VOLUMI", "NuovoDisegno", 0};
} // namespace PianoIni
const QString SezioneTestiDislivelli = QStringLiteral("TESTI-PLAN-DISLIVELLI");
constexpr int BiancoPiano = 0xFFFFFF, ContinuaPiano = 2;
// Indexed directly by mode, so slot 0 is only a filler for modes that start at 1.
const char* const PrefissiPiano[5] = {"", "SRM_", "SRC_", "SRP_", "SRS_"};

// Hands back the given result after the message, so that a caller can warn and return its own code
// in one statement.
int AvvisaPiano(const char* testo, int esito) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return esito;
}

int LayerSterriRiporti(const QString& nome, int colore) {
    return AggiungiLayer(nome, colore, ContinuaPiano, StatoCAD.ListaLayer, 0);
}

bool Conosciuta(double z) {
    return QuotaConosciuta(z);
}

// The overlay of the two model columns; false after "Attenzione: errore durante
// l'elaborazione".
bool Sovrapponi(const QString& col1, const QString& col2, PezziVolume& pezzi) {
    if (CalcolaVolumiTraModelli(col1, col2, GlobaliLavoro.NomeLavoro, nullptr, {}, {}, pezzi) == 0)
        return true;
    // Pieces gathered before the failure are dropped, so a caller that gets false holds no
    // half-built overlay.
    pezzi.Svuota();
    AvvisaPiano("Attenzione: errore durante l'elaborazione", 0);
    return false;
}

// ZA, ZB, ZC are the first model's elevations at the corners and ZR1, ZR2, ZR3 the second's at the
// same corners. A single unknown one makes a corner difference meaningless, so callers test this
// before subtracting.
bool TuttoConosciuto(const ITri& t) {
    return Conosciuta(t.ZA) && Conosciuta(t.ZB) && Conosciuta(t.ZC) && Conosciuta(t.ZR1) &&
           Conosciuta(t.ZR2) && Conosciuta(t.ZR3);
}

// Every overlay triangle in order, in blocks.
template <class Fai> void PerOgniPezzo(const PezziVolume& pezzi, Fai&& fai) {
    // One buffer serves all blocks and is refilled by each read, so the callback must not keep a
    // reference to its triangle after it returns.
    std::vector<ITri> blocco;
    for (qsizetype da = 0; da < pezzi.ContaPezzi(); da += BloccoPezzi) {
        // The range read is half open and the last block may be shorter; with no pieces the loop
        // does not run. The callback receives a number counted from 1 over the whole overlay, not
        // within the block.
        const qsizetype a = std::min(pezzi.ContaPezzi(), da + BloccoPezzi);
        pezzi.Leggi(da, a, blocco);
        for (qsizetype k = da; k < a; ++k)
            fai(blocco[size_t(k - da)], k + 1);
    }
}

// A number field of the dialog: its trimmed text as a number.
std::optional<double> NumeroPiano(const QString& testo) {
    return LeggiNumeroReale(QStringView(testo));
}

// ---- Spot heights (mode 3) ----

struct TestoPunti {
    double HTesto = 1.8, SpostEst = 0, SpostNord = 0, Distanza = 2, Rotazione = 0;
    QString Prefisso, Suffisso;
};

// Up to ten "_" become blanks, so that a prefix or suffix can begin or end with one.
// (SostituisciTesto masks what it replaced with "_" and would find the first one again.)
QString BlanchiDaSottolineature(QString testo) {
    // The count stops at ten replacements, not ten characters: a text with twelve underscores
    // keeps its last two.
    for (qsizetype i = 0, fatte = 0; i < testo.size() && fatte < 10; ++i)
        if (testo[i] == u'_')
            testo[i] = u' ', ++fatte;
    return testo;
}

// The nine text kinds of [TESTI-PLAN-DISLIVELLI] and the joining mode; false after the
// dialog's field message when a value is no number.
bool LeggiTestiPunti(std::array<TestoPunti, 9>& tipi, int& modo) {
    modo = ModoTestiPlanimetria.Valore(SezioneTestiDislivelli);
    for (int n = 0; n < 9; ++n) {
        const TestiSlotPlanimetria testi =
            ImpostazioniSlotTestoConPrefisso.Leggi({SezioneTestiDislivelli, QString::number(n)});
        // The order of the five numbers is height, east offset, north offset, rotation and
        // distance. All are checked even for a kind that is switched off, so a bad number there
        // still refuses the plan.
        double valori[5];
        for (int c = 0; c < 5; ++c) {
            const std::optional<double> v = NumeroPiano(testi.Numero(c));
            if (!v) {
                MostraMessaggio(MessaggioCampoTesto(c), MB_OK | MB_ICONWARNING);
                return false;
            }
            valori[c] = *v;
        }
        TestoPunti& t = tipi[size_t(n)];
        // Height zero doubles as the off switch: the drawing loop passes over a kind whose height
        // is zero, so no separate flag is kept.
        t.HTesto = testi.Abilita ? valori[0] : 0;
        t.SpostEst = valori[1], t.SpostNord = valori[2];
        t.Rotazione = ConvertiAngolo(AngoloUtenteAInterno, valori[3]);
        t.Distanza = valori[4];
        t.Prefisso = BlanchiDaSottolineature(testi.Prefisso);
        t.Suffisso = BlanchiDaSottolineature(testi.Suffisso);
    }
    return true;
}

struct PianoPunti {
    QString Col1, Col2, Nome1, Nome2;
    int Scala = 1000;
    double FattoreUnita = 1;
    int Decimali = 3;
};

// The point plan: markers of both models and the texts of each kind at every point known in
// both. False when the points table does not open.
bool DisegnaPuntiSterriRiporti(const PianoPunti& p, const std::array<TestoPunti, 9>& tipi,
                               int modo) {
    Tabella punti;
    if (ApriTabella(punti, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew") != 0)
        return false;
    // An empty column name means that the model has no note field; the later code tests for that
    // before it reads or writes a note.
    const QString nota1 = CercaCampoNota(punti, p.Col1), nota2 = CercaCampoNota(punti, p.Col2);
    const int decCoord = StatoCAD.PrecisioneCoordinate;
    const int giallo = 0x00FFFF, verde = 0x00FF00, ciano = 0xFFFF00, rosso = 0x0000FF;
    const int layerP1 = LayerSterriRiporti(Traduci("P_") + p.Nome1, ciano);
    const int layerP2 = LayerSterriRiporti(Traduci("P_") + p.Nome2, giallo);
    // The position in this array is the text kind, the same number used for the settings and for
    // the switch below, so the three must stay in the same order. Colours hold red in the low
    // byte, hence 0x00FFFF is yellow.
    const std::array<std::pair<QString, int>, 9> layer = {{
        {"Nomi", giallo},
        {"Descriz", verde},
        {"Q_" + p.Nome1, verde},
        {"Nota_" + p.Nome1, verde},
        {Traduci("Coordinate"), BiancoPiano},
        {"Q_" + p.Nome2, ciano},
        {"Nota_" + p.Nome2, ciano},
        {Traduci("Sterro"), rosso},
        {Traduci("Riporto"), BiancoPiano},
    }};
    // Surrounds a text with the prefix and suffix of kind n, which lets a joined text keep the
    // wrapping of each of its parts.
    const auto avvolgi = [&](int n, const QString& testo) {
        return tipi[size_t(n)].Prefisso + testo + tipi[size_t(n)].Suffisso;
    };
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r))
            continue;
        const double z1 = punti.LeggiReale(r, p.Col1), z2 = punti.LeggiReale(r, p.Col2);
        // A point needs both elevations; with only one it gets neither markers nor texts, not even
        // its name.
        if (!Conosciuta(z1) || !Conosciuta(z2))
            continue;
        const double e = punti.LeggiReale(r, "EST"), n = punti.LeggiReale(r, "NORD");
        AggiungiPunto(e, n, z1, {.Layer = layerP1, .Stato = CodiceDisegniRilievo});
        AggiungiPunto(e, n, z2, {.Layer = layerP2, .Stato = CodiceDisegniRilievo});
        const QString nome = punti.LeggiTesto(r, "NUM").trimmed();
        const QString descrizione = punti.LeggiTesto(r, "DESCRIZION").trimmed();
        const QString testoNota1 =
            nota1.isEmpty() ? QString() : punti.LeggiTesto(r, nota1).trimmed();
        const QString testoNota2 =
            nota2.isEmpty() ? QString() : punti.LeggiTesto(r, nota2).trimmed();
        // Negative is cut, positive is fill. With elevations 100.00 and 101.25 and centimetres
        // chosen (factor 100) the value written is 125.
        const double profondita = (z2 - z1) * p.FattoreUnita;
        const bool notaAttiva = std::abs(tipi[3].HTesto) > TolleranzaGeometrica;
        for (int k = 0; k < 9; ++k) {
            const TestoPunti& t = tipi[size_t(k)];
            // Heights and offsets are in sheet millimetres and become drawing units through the
            // scale: 1.8 at 1:2000 gives 2000 * 1.8 / 1000 = 3.6.
            const double h = p.Scala * t.HTesto / 1000;
            if (std::abs(h) <= TolleranzaGeometrica)
                continue;
            QString testo;
            bool scritto = true;
            switch (k) {
            case 0:
                testo = avvolgi(0, nome);
                // In joining mode the description follows the name in the same text, and kind 1
                // writes nothing on its own. Switching off the name therefore removes the
                // description too.
                if (modo == 1)
                    testo += ' ' + avvolgi(1, descrizione);
                break;
            case 1:
                scritto = modo == 0 && !descrizione.isEmpty();
                testo = avvolgi(1, descrizione);
                break;
            case 2:
            case 5: {
                const double z = k == 2 ? z1 : z2;
                const QString& nota = k == 2 ? nota1 : nota2;
                // Elevations use the decimals of the CAD coordinates, whereas the cut and fill
                // texts use the decimals chosen for the plan.
                testo = avvolgi(k, QString::number(z, 'f', decCoord));
                if (modo == 1 && notaAttiva && !nota.isEmpty())
                    testo += ' ' + avvolgi(3, k == 2 ? testoNota1 : testoNota2);
                break;
            }
            case 3:
            case 6: {
                const QString& nota = k == 3 ? nota1 : nota2;
                const QString& testoNota = k == 3 ? testoNota1 : testoNota2;
                // A separate note is written only when notes are not joined to the elevation, the
                // model has a note field and this record has filled it.
                scritto = modo == 0 && !nota.isEmpty() && !testoNota.isEmpty();
                testo = avvolgi(k, testoNota);
                break;
            }
            case 4:
                testo = avvolgi(4, TestoCoordinate(e, n));
                break;
            case 7:
                // Kinds 7 and 8 split on the sign, so a point gets at most one of them; an exact
                // zero counts as fill. The number keeps its minus sign in a cut.
                scritto = profondita < 0;
                testo = avvolgi(7, QString::number(profondita, 'f', p.Decimali));
                break;
            case 8:
                scritto = profondita >= 0;
                testo = avvolgi(8, QString::number(profondita, 'f', p.Decimali));
                break;
            }
            if (!scritto || testo.trimmed().isEmpty())
                continue;
            // The layer is requested only once there is a text to write, so a kind that yields no
            // text does not add an empty layer to the drawing.
            const int l = LayerSterriRiporti(layer[size_t(k)].first, layer[size_t(k)].second);
            const double x = e + p.Scala * t.SpostEst / 1000;
            const double y = n + p.Scala * t.SpostNord / 1000;
            AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {x, y, 0}, {x, y + h, 0}, t.Rotazione,
                          1, {.Layer = l, .Stato = CodiceDisegniRilievo});
        }
    }
    return true;
}

// ---- Triangles ----

struct Estremi {
    double MinX = 999999.999, MinY = 999999.999;
};

// Corners are put at elevation 0: the face shows the plan shape only, and the elevations survive
// just in its colour or layer.
void FacciaPiana(int layer, int colore, const ITri& t) {
    const PuntoFaccia v[3] = {{t.XA, t.YA, 0}, {t.XB, t.YB, 0}, {t.XC, t.YC, 0}};
    AggiungiFacciaRilievo(layer, colore, v, 3);
}

void TestoPiano(const QString& testo, int layer, double x, double y, double h, double rotazione) {
    AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {x, y, 0}, {x, y + h, 0}, rotazione, 1,
                  {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

// Modes 2 and 4: the triangle's pieces in each class its range meets.
void ClassiTriangolo(const ITri& t, const std::vector<ClasseTematica>& classi, bool scomponi) {
    // The corner differences take the place of the Z coordinate in the cut below, so class limits
    // become lines of equal difference across the triangle. The Z of the resulting faces is
    // likewise a difference, not an elevation.
    const double d[3] = {t.ZR1 - t.ZA, t.ZR2 - t.ZB, t.ZR3 - t.ZC};
    const double lo = std::min({d[0], d[1], d[2]}), hi = std::max({d[0], d[1], d[2]});
    std::vector<PuntoFascia> fascia;
    for (const ClasseTematica& c : classi) {
        // Quick rejection by range. With differences -1, 0.5 and 2 the triangle meets the classes
        // 0 to 1 and 1 to 3 and is cut once for each, while a class 3 to 5 is skipped without
        // cutting.
        if (!(hi >= c.Minimo && lo <= c.Massimo))
            continue;
        TagliaTriangoloFascia(fascia, t.XA, t.YA, d[0], t.XB, t.YB, d[1], t.XC, t.YC, d[2],
                              c.Minimo, c.Massimo);
        // A triangle that only touches the class limit at a corner or along an edge leaves fewer
        // than three vertices and has no area to draw.
        if (fascia.size() < 3)
            continue;
        const int layer = LayerSterriRiporti(QString::number(c.Colore), c.Colore);
        std::vector<PuntoFaccia> punti;
        for (const PuntoFascia& p : fascia)
            punti.push_back({p.X, p.Y, p.Z});
        if (!scomponi) {
            AggiungiFacciaRilievo(layer, ColoreDaLayer, punti.data(), int(punti.size()));
            continue;
        }
        // Splits the piece into a fan from its first vertex, which covers it without overlap
        // because a triangle cut by two parallel lines stays convex. Five vertices give three
        // faces.
        for (size_t j = 2; j < punti.size(); ++j) {
            const PuntoFaccia tri[3] = {punti[0], punti[j - 1], punti[j]};
            AggiungiFacciaRilievo(layer, ColoreDaLayer, tri, 3);
        }
    }
}

// Mode 3: the zero line through the triangle.
void LineaPassaggio(const ITri& t, int& layer) {
    const double d[3] = {t.ZR1 - t.ZA, t.ZR2 - t.ZB, t.ZR3 - t.ZC};
    std::vector<PuntoFascia> fascia;
    // The band starts at difference 0, so the zero line appears as a side of the cut piece. The
    // upper limit 1 only closes the band; its side has Z near 1 and is rejected by the test below.
    TagliaTriangoloFascia(fascia, t.XA, t.YA, d[0], t.XB, t.YB, d[1], t.XC, t.YC, d[2], 0, 1);
    if (fascia.size() < 3)
        return;
    const double tol = TolleranzaGeometrica;
    for (size_t j = 0; j < fascia.size(); ++j) {
        const PuntoFascia& a = fascia[j];
        // The modulo pairs the last vertex with the first, so the closing side is examined as
        // well.
        const PuntoFascia& b = fascia[(j + 1) % fascia.size()];
        // Both ends must lie at zero difference, and a side shorter than the tolerance is dropped
        // because it would be a line without length.
        if (std::abs(a.Z) >= tol || std::abs(b.Z) >= tol || std::hypot(a.X - b.X, a.Y - b.Y) <= tol)
            continue;
        // The caller keeps the layer between triangles and starts it at -1, so it is created at
        // the first segment and not at all when the models never cross.
        if (layer < 0)
            layer = LayerSterriRiporti("LPassaggio", BiancoPiano);
        CreaEntitaLinea(a.X, a.Y, 0, b.X, b.Y, 0, {.Layer = layer, .Stato = CodiceDisegniRilievo});
    }
}

std::vector<ClasseTematica> LeggiClassiPiano(const QString& file) {
    std::vector<ClasseTematica> classi;
    Tabella t;
    // A table that does not open gives the same empty list as one without live records; the caller
    // refuses the plan in both cases.
    if (!t.Apri(file))
        return classi;
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r))
            classi.push_back({t.LeggiReale(r, "MINIMO"), t.LeggiReale(r, "MASSIMO"),
                              int(t.LeggiIntero(r, "COLORE"))});
    return classi;
}

} // namespace

int ColoreMediaTriangolo(double media, double minimo, double massimo, int sterro, int passaggio,
                         int riporto) {
    // Within the tolerance of zero these starting values stand: base and zero colour are equal, so
    // the mix leaves the zero colour unchanged.
    int base = passaggio;
    double p = 100;
    if (media < -TolleranzaGeometrica) {
        base = sterro;
        // Cut and fill are scaled separately, each against its own extreme; the quotient is
        // positive in a cut as well, since both values are negative. A mean of -1 with a deepest
        // cut of -4 gives 25 percent.
        p = DividiValori(media * 100, minimo, 100);
    } else if (media > TolleranzaGeometrica) {
        base = riporto;
        p = DividiValori(media * 100, massimo, 100);
    }
    int colore = 0;
    for (int canale = 0; canale < 3; ++canale) {
        const int z = (passaggio >> (8 * canale)) & 0xFF, b = (base >> (8 * canale)) & 0xFF;
        // Each channel moves from the zero colour towards the base by p percent. From 255 to 0 at
        // 25 percent the change is -63.75, rounded to -64, giving 191; the clamp keeps the result
        // within its byte.
        const int v = std::clamp(z + int(std::lround((b - z) * p / 100)), 0, 255);
        colore |= v << (8 * canale);
    }
    return colore;
}

ScelteSterriRiporti LeggiScelteSterriRiporti() {
    ScelteSterriRiporti s;
    s.Decimali = QString::number(PianoIni::Precisione.Valore() + 1);
    s.Unita = PianoIni::Unita.Valore();
    s.Strato1 = ZovIni::PrimoModello.Valore();
    s.Strato2 = ZovIni::SecondoModello.Valore();
    s.Scala = PianoIni::ScalaTesti.Valore();
    // A stored scale that is not in the dialog's list, such as 750, cannot be selected there and
    // falls back to 2000.
    if (std::find(ScaleTestiSterriRiporti.begin(), ScaleTestiSterriRiporti.end(), s.Scala) ==
        ScaleTestiSterriRiporti.end())
        s.Scala = 2000;
    s.HTesto = PianoIni::HTesto.Valore();
    s.Rotazione = PianoIni::Rotazione.ValoreOppure(TestoRotazioneOrizzontale());
    s.NuovoDisegno = PianoIni::NuovoDisegno.Valore();
    const QString legenda = SezioneLegenda(0);
    s.ColSterro = ColoreSterroLegenda.Valore(legenda);
    s.ColPassaggio = ColorePassaggioLegenda.Valore(legenda);
    s.ColRiporto = ColoreRiportoLegenda.Valore(legenda);
    return s;
}

int CalcolaIntervalloDislivelli(const QString& strato1, const QString& strato2, double& minimo,
                                double& massimo) {
    minimo = massimo = 0;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString col1 = CercaCampoModello(nullptr, lavoro, strato1).trimmed().toUpper();
    if (col1.isEmpty())
        return AvvisaPiano("Attenzione: impossibile accedere al primo strato", 1);
    const QString col2 = CercaCampoModello(nullptr, lavoro, strato2).trimmed().toUpper();
    if (col2.isEmpty())
        return AvvisaPiano("Attenzione: impossibile accedere al secondo strato", 1);
    // The comparison is between resolved columns, not display names, so two names that lead to the
    // same column are also caught.
    if (col1 == col2)
        return AvvisaPiano("Attenzione: è necessario specificare due strati diversi", 2);
    PezziVolume pezzi;
    if (!Sovrapponi(col1, col2, pezzi))
        return 3;
    // The first value replaces the initial zeros instead of being compared with them. Differences
    // from 1 to 3 thus give the range 1 to 3; without the flag the minimum would stay 0.
    bool primo = true;
    PerOgniPezzo(pezzi, [&](const ITri& t, qsizetype) {
        if (!TuttoConosciuto(t))
            return;
        for (double d : {t.ZR1 - t.ZA, t.ZR2 - t.ZB, t.ZR3 - t.ZC}) {
            minimo = primo ? d : std::min(minimo, d);
            massimo = primo ? d : std::max(massimo, d);
            primo = false;
        }
    });
    return 0;
}

std::optional<QString> AccettaSterriRiporti(int modo, const ScelteSterriRiporti& s, int indice1,
                                            int indice2) {
    // Translates the text and returns it as the refusal; an empty optional at the end means
    // accepted.
    const auto rifiuta = [](const char* testo) {
        return std::optional<QString>(Traduci(QString::fromUtf8(testo)));
    };
    if (s.Unita < 0 || s.Unita > 3)
        return rifiuta("Attenzione: è necessario specificare l'unità\u00a0 di misura");
    if (indice1 < 0)
        return rifiuta("Attenzione: è necessario specificare il primo strato");
    if (indice2 < 0)
        return rifiuta("Attenzione: è necessario specificare il secondo strato");
    if (indice1 == indice2)
        return rifiuta("Attenzione: è necessario specificare due strati diversi");
    if (s.NuovoDisegno < 0 || s.NuovoDisegno > 2)
        return rifiuta("Attenzione: è necessario specificare la destinazione del nuovo disegno");
    // The fields the exit handlers check are checked here too: a value that is no number
    // never reaches the plan.
    if (modo != 3 && !NumeroPiano(s.HTesto))
        return rifiuta("Attenzione: L'altezza del testo non è corretta");
    if (modo != 3 && !NumeroPiano(s.Rotazione))
        return rifiuta("Attenzione: La rotazione del testo non è corretta");
    if (!ControllaIntero(s.Decimali.trimmed()))
        return rifiuta("La precisione dei decimali non è corretta");
    // Storing starts only after the last check, so a refused choice leaves the settings as they
    // were.
    PianoIni::Precisione.Scrivi(ConvertiTestoIntero(s.Decimali.trimmed()) - 1);
    PianoIni::Unita.Scrivi(s.Unita);
    ZovIni::PrimoModello.Scrivi(s.Strato1);
    ZovIni::SecondoModello.Scrivi(s.Strato2);
    const QString legenda = SezioneLegenda(0);
    ColoreSterroLegenda.Scrivi(s.ColSterro, legenda);
    ColorePassaggioLegenda.Scrivi(s.ColPassaggio, legenda);
    ColoreRiportoLegenda.Scrivi(s.ColRiporto, legenda);
    if (modo == 2 || modo == 4) {
        double minimo = 0, massimo = 0;
        // The class table is prepared only when the range could be calculated. A failure has
        // already shown its own message and does not refuse the dialog: the remaining choices are
        // still stored. The plan calculates its own overlay later, so the models are overlaid
        // twice in these modes.
        if (CalcolaIntervalloDislivelli(s.Strato1, s.Strato2, minimo, massimo) == 0) {
            QString nome;
            PreparaClassi(modo == 2 ? ClassiDeltaQuota : ClassiSpessore, 0, nome, minimo, massimo);
        }
    }
    PianoIni::ScalaTesti.Scrivi(s.Scala);
    PianoIni::HTesto.Scrivi(s.HTesto);
    PianoIni::Rotazione.Scrivi(s.Rotazione);
    PianoIni::NuovoDisegno.Scrivi(s.NuovoDisegno);
    return std::nullopt;
}

int DisegnaPlanimSterriRiporti(int modo) {
    const std::optional<ScelteSterriRiporti> s = ServiziRilievo.DialogoSterriRiporti(modo);
    return s ? EseguiPlanimSterriRiporti(modo, *s) : 1;
}

int EseguiPlanimSterriRiporti(int modo, const ScelteSterriRiporti& s) {
    // A scale of 0 would shrink texts to nothing, so it is read as 1:1000.
    const int scala = s.Scala == 0 ? 1000 : s.Scala;
    const std::optional<double> hTesto = NumeroPiano(s.HTesto);
    const std::optional<double> rotUtente = NumeroPiano(s.Rotazione);
    if (modo != 3 && !hTesto)
        return AvvisaPiano("Attenzione: L'altezza del testo non è corretta", 6);
    if (modo != 3 && !rotUtente)
        return AvvisaPiano("Attenzione: La rotazione del testo non è corretta", 6);
    if (!ControllaIntero(s.Decimali.trimmed()))
        return AvvisaPiano("La precisione dei decimali non è corretta", 6);
    const double rotazione = ConvertiAngolo(AngoloUtenteAInterno, rotUtente.value_or(0));
    // Units 0 to 3 are successive powers of ten, from 1 for metres to 1000 for millimetres; the
    // clamp covers callers that did not pass through the dialog checks.
    const double fattore = std::pow(10.0, std::clamp(s.Unita, 0, 3));
    // The earlier check proves only that the text is an integer, so a negative count is raised to
    // 0 here.
    const int decimali = std::max(0, ConvertiTestoIntero(s.Decimali.trimmed()));
    const bool scomponi = ScomponiLegenda.Valore();
    const double h = scala * hTesto.value_or(0) / 1000;

    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString col1 = CercaCampoModello(nullptr, lavoro, s.Strato1).trimmed().toUpper();
    if (col1.isEmpty())
        return AvvisaPiano("Attenzione: impossibile accedere al primo strato", 2);
    const QString col2 = CercaCampoModello(nullptr, lavoro, s.Strato2).trimmed().toUpper();
    if (col2.isEmpty())
        return AvvisaPiano("Attenzione: impossibile accedere al secondo strato", 3);
    std::vector<ClasseTematica> classi;
    const int tipoClassi = modo == 2 ? ClassiDeltaQuota : ClassiSpessore;
    if (modo == 2 || modo == 4) {
        classi = LeggiClassiPiano(CreaNomeFileClassi(tipoClassi, 0));
        if (classi.empty())
            return AvvisaPiano("ATTENZIONE: E' necessario impostare le classi!", modo == 2 ? 3 : 4);
    }
    std::array<TestoPunti, 9> testiPunti;
    int modoTesti = 0;
    if (modo == 3 && !LeggiTestiPunti(testiPunti, modoTesti))
        return 6;

    // The overlay may fail: it runs before the drawing is replaced or cleared, so that a
    // refused plan leaves the drawing alone.
    PezziVolume pezzi;
    if (!Sovrapponi(col1, col2, pezzi))
        return 4;
    if (!PreparaDisegnoRilievo(s.NuovoDisegno, 3))
        return 5;
    Clessidra clessidra;
    const int falde = LayerSterriRiporti("FALDE", s.ColPassaggio);
    // Mode 1 needs a first pass because a triangle's colour depends on the extremes of all the
    // means. Starting from 0 keeps the minimum at or below zero and the maximum at or above it, as
    // the colour mix expects.
    double mediaMin = 0, mediaMax = 0;
    if (modo == 1)
        PerOgniPezzo(pezzi, [&](const ITri& t, qsizetype) {
            if (!TuttoConosciuto(t))
                return;
            const double m = ((t.ZR1 - t.ZA) + (t.ZR2 - t.ZB) + (t.ZR3 - t.ZC)) / 3;
            mediaMin = std::min(mediaMin, m);
            mediaMax = std::max(mediaMax, m);
        });
    Estremi legenda;
    int layerNumeri = -1, layerPassaggio = -1;
    const bool testi = std::abs(h) > TolleranzaGeometrica;
    PerOgniPezzo(pezzi, [&](const ITri& t, qsizetype k) {
        // Whatever the mode, a triangle with an unknown elevation is still drawn, in the layer's
        // zero-line colour, so the plan shows the area covered. It returns before the legend
        // corner is updated and gets no number.
        if (!TuttoConosciuto(t)) {
            FacciaPiana(falde, ColoreDaLayer, t);
            return;
        }
        legenda.MinX = std::min({legenda.MinX, t.XA, t.XB, t.XC});
        legenda.MinY = std::min({legenda.MinY, t.YA, t.YB, t.YC});
        if (modo == 1) {
            const double m = ((t.ZR1 - t.ZA) + (t.ZR2 - t.ZB) + (t.ZR3 - t.ZC)) / 3;
            FacciaPiana(falde,
                        ColoreMediaTriangolo(m, mediaMin, mediaMax, s.ColSterro, s.ColPassaggio,
                                             s.ColRiporto),
                        t);
            if (testi) {
                if (layerNumeri < 0)
                    layerNumeri = LayerSterriRiporti("FALDE_N", BiancoPiano);
                double bx = 0, by = 0, bz = 0;
                CalcolaBaricentroTriangolo(bx, by, bz, t.XA, t.YA, 0, t.XB, t.YB, 0, t.XC, t.YC, 0);
                // The number is the position in the whole overlay, so incomplete triangles leave
                // gaps in the visible numbering.
                TestoPiano(QString::number(k), layerNumeri, bx, by, h, rotazione);
            }
        } else if (modo == 3) {
            LineaPassaggio(t, layerPassaggio);
        } else {
            ClassiTriangolo(t, classi, scomponi);
        }
    });
    if (modo != 3 && testi) {
        const int dislivelli = LayerSterriRiporti("DISLIVELLI", BiancoPiano);
        for (qsizetype i = 0; i < pezzi.ContaPunti(); ++i) {
            const Volumi::IPunti p = pezzi.Punto(i);
            if (!Conosciuta(p.Z1) || !Conosciuta(p.Z2))
                continue;
            // Overlay points are written once each, outside the triangle loop, so a corner shared
            // by several triangles does not get repeated texts.
            TestoPiano(QString::number((p.Z2 - p.Z1) * fattore, 'f', decimali), dislivelli, p.X,
                       p.Y, h, rotazione);
        }
    }
    // The corner still has its initial value when no triangle was complete; there is then no place
    // for a legend and none is drawn.
    if ((modo == 2 || modo == 4) && legenda.MinX < 999999.999)
        DisegnaLegendaClassi(tipoClassi, scala, 0, legenda.MinX, legenda.MinY, col1);
    pezzi.Svuota();
    if (modo == 3 &&
        !DisegnaPuntiSterriRiporti({col1, col2, s.Strato1, s.Strato2, scala, fattore, decimali},
                                   testiPunti, modoTesti)) {
        MostraDisegnoRilievo();
        return 0;
    }
    // The extents must be refreshed after the last entity and before the frame, which is built
    // from them.
    CalcolaEstensioneVisibile();
    DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                  StatoCAD.EstensioneMinY);
    MostraDisegnoRilievo();
    for (int tipo : {ColoriPianoQuotato, ColoriPlanimetriaSezioni, ColoriFoglio})
        ImpostaColoriLayer(tipo);
    // The clamp keeps the index on a real prefix, so that mode 3, for example, saves under "SRP_".
    // Saving comes last, after the frame and the layer colours are in place.
    SalvaDisegnoRilievo(QString::fromLatin1(PrefissiPiano[std::clamp(modo, 1, 4)]), QString(),
                        DomandaSovrascrittura::Sempre);
    return 0;
}
