/*
 * Draws the triangles of terrain models as coloured faces, with optional outlines and numbers,
 * either in plan or model by model on a sheet. DisegnaModelloFacce takes the dialog's choice to
 * DisegnaPianta or DisegnaTavola; both go through DisegnaFacceModelli, which reads the triangle
 * table, groups rows by model and hands each known triangle to DisegnaTriangolo. A PassaggioFacce
 * carries colours, ramp limits, classes and layers through one pass. The x and y arguments enter
 * as the origin and leave as the extremes drawn, which is how neighbouring models are spaced.
 * Class colourings need their class tables to exist beforehand.
 */
#include "survey/dtm/VELDisegnaFacce.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELClassi.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

// The position of a key is also the index of its colour in Colori, so reordering the keys would
// attach the saved colours to other roles.
const char* const ChiaviColoriFacce[NumeroColoriFacce] = {
    "0-Colore",    "1-ColoreMin", "1-ColoreMax",  "2-ColoreMin",  "2-ColoreMax",
    "3-ColoreSud", "3-ColoreEst", "3-ColoreNord", "3-ColoreOvest"};

namespace {

constexpr int BiancoFacce = 16777215, LineaContinuaFacce = 2, ColoreBordo = 4342338;
// Random colouring takes these in turn by model position modulo 7, so the colours are repeatable
// and the eighth model gets the first one again.
constexpr int Tavolozza[7] = {255, 65535, 65280, 16776960, 16711680, 16711935, 16777215};
// Extremes a pass starts from; a value still there at the end means nothing was drawn.
constexpr double NessunMassimoX = -999999.999, NessunMinimoY = 999999.999;

// Outlives the calls: CalcolaIntervalliFacce stores its result here and returns it again when the
// triangle table cannot be opened.
IntervalliFacce UltimiIntervalli;

// The parts are the TIN drawing's section of the variant, whose keys the faces share, and the
// faces' own.
using Facce = ImpostazioniDisegnoFacce;
// The "%2" of the last entry selects the second section passed to Leggi and Scrivi, so callers
// must give the TIN section first and the faces' section second.
constexpr CampoImpostazioni<Facce> CampiFacce[] = {
    {TriangoliIni::ScalaTesti, &Facce::ScalaTesti},
    {TriangoliIni::Layer, &Facce::Layer},
    {TriangoliIni::NuovoDisegno, &Facce::NuovoDisegno},
    {TriangoliIni::Bordo, &Facce::Bordo},
    {TriangoliIni::NumHTesto, &Facce::NumHTesto},
    {TriangoliIni::NumRotazione, &Facce::NumRotazione},
    {"%2", "Colorazione", &Facce::Colorazione, FacceColoreSingolo},
};
// Kept in a separate group because the sheet reads these fields but does not write them back.
constexpr CampoImpostazioni<Facce> CampiStratoFacce[] = {
    {TriangoliIni::TuttiStrati, &Facce::TuttiStrati},
    {TriangoliIni::UltimoStrato, &Facce::UltimoStrato},
};
constexpr GruppoImpostazioni<Facce> ImpostazioniFacce{FileImpostazioniRilievo, CampiFacce};
constexpr GruppoImpostazioni<Facce> ImpostazioniStratoFacce{FileImpostazioniRilievo,
                                                            CampiStratoFacce};
// One of the colours by its key (ChiaviColoriFacce) in the faces' section: the parts.
constexpr Impostazione<int> ColoreDelleFacce{FileImpostazioniRilievo, "%1", "%2", 0};

QString SezioneFacce(bool tavola) {
    return tavola ? QStringLiteral("TAVOLAFACCE") : QStringLiteral("DISEGNAFACCE");
}
QString SezioneTriangoli(bool tavola) {
    return tavola ? QStringLiteral("TAVOLATRIANGOLI") : QStringLiteral("DISEGNATRIANGOLI");
}

bool ZIgnota(double z) {
    return std::abs(QuotaSconosciuta - z) <= TolleranzaGeometrica;
}

// One unknown elevation is enough to make the whole triangle unknown, and such a triangle is
// neither measured nor drawn. Pendenza gives the raw slope; the classes need it converted to the
// legend's unit first.
struct TriangoloLetto {
    double X[3], Y[3], Z[3];
    bool Noto() const { return !ZIgnota(Z[0]) && !ZIgnota(Z[1]) && !ZIgnota(Z[2]); }
    double Pendenza() const {
        return CalcolaPendenzaTriangolo(X[0], Y[0], Z[0], X[1], Y[1], Z[1], X[2], Y[2], Z[2]);
    }
};

// Columns 1, 2 and 3 of each vertex's entry hold the positions of X, Y and Z.
TriangoloLetto LeggiTriangolo(const Tabella& t, const CampiTriangolo& c, int r) {
    TriangoloLetto v;
    for (int k = 0; k < 3; ++k) {
        v.X[k] = t.LeggiReale(r, c.Vertici[k][1]);
        v.Y[k] = t.LeggiReale(r, c.Vertici[k][2]);
        v.Z[k] = t.LeggiReale(r, c.Vertici[k][3]);
    }
    return v;
}

// For each row, the position in `colonne` of the model it belongs to, -1 for none.
std::vector<int> ModelliDelleRighe(const Tabella& t, int campoQuota, const QStringList& colonne) {
    // Filled from the last to the first, so a column listed twice keeps its first position. The
    // columns must already be trimmed and in capitals to match the text read below.
    QHash<QString, int> posizioni;
    for (qsizetype k = colonne.size() - 1; k >= 0; --k)
        posizioni.insert(colonne[k], int(k));
    // Deleted rows and rows of models not listed both stay at -1, so one test on the sign lets
    // callers skip them.
    std::vector<int> modelli(size_t(t.ContaRecord()), -1);
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r))
            modelli[size_t(r)] =
                posizioni.value(t.LeggiTesto(r, campoQuota).trimmed().toUpper(), -1);
    return modelli;
}

// Ranges over the known triangles of the given models; when there are none, the result is a
// default IntervalliFacce.
IntervalliFacce IntervalliTabella(const Tabella& t, const CampiTriangolo& campi,
                                  const QStringList& colonne) {
    IntervalliFacce i;
    bool primo = true;
    const std::vector<int> modelli = ModelliDelleRighe(t, campi.Quota, colonne);
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (modelli[size_t(r)] < 0)
            continue;
        const TriangoloLetto v = LeggiTriangolo(t, campi, r);
        if (!v.Noto())
            continue;
        const double pendenza = v.Pendenza();
        // The first known triangle seeds the limits, so no artificial starting value can survive
        // as a minimum or maximum.
        if (primo) {
            i = {v.Z[0], v.Z[0], pendenza, pendenza, v.X[0], v.Y[0]};
            primo = false;
        }
        for (int k = 0; k < 3; ++k) {
            i.QuotaMin = std::min(i.QuotaMin, v.Z[k]);
            i.QuotaMax = std::max(i.QuotaMax, v.Z[k]);
            i.MinX = std::min(i.MinX, v.X[k]);
            i.MinY = std::min(i.MinY, v.Y[k]);
        }
        i.PendenzaMin = std::min(i.PendenzaMin, pendenza);
        i.PendenzaMax = std::max(i.PendenzaMax, pendenza);
    }
    return i;
}

QString FileTriangoli() {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vet";
}

QString ColonnaNormale(const QString& colonna) {
    return colonna.trimmed().toUpper();
}

// The entities of a pass, the layers it made (by name, so a layer is looked up once) and
// the extremes of what was drawn.
class PennelloFacce {
  public:
    double MassimoX = NessunMassimoX, MinimoY = NessunMinimoY;

    // The cache is keyed by the untranslated name, and the first colour asked for wins: when
    // models share "Falde", later ones get the layer as first made, whatever colour they pass.
    int Layer(const QString& nome, int colore) {
        auto trovato = Layers.constFind(nome);
        if (trovato != Layers.cend())
            return trovato.value();
        const int layer =
            AggiungiLayer(Traduci(nome), colore, LineaContinuaFacce, StatoCAD.ListaLayer, 0);
        Layers.insert(nome, layer);
        return layer;
    }
    void Faccia(int layer, int colore, const PuntoFaccia* punti, int n) {
        AggiungiFacciaRilievo(layer, colore, punti, n);
        for (int k = 0; k < n; ++k)
            Allarga(punti[k].X, punti[k].Y);
    }
    void Bordo(int layer, const PuntoFaccia v[3]) {
        // The list size before the head is added is the head's index, which the closing call below
        // needs once the vertices have followed it.
        const int testa = int(StatoCAD.ListaEntita.size());
        CreaTestaPolilinea({.Stato = CodiceDisegniRilievo});
        // Four vertices go in, 0, 1, 2 and 0 again, so that the outline returns to its start. The
        // list size is read anew on each turn because it grows with each vertex.
        for (int k = 0; k <= 3; ++k)
            AggiungiVerticePolilinea(
                v[k % 3].X, v[k % 3].Y, v[k % 3].Z, 0, int(StatoCAD.ListaEntita.size()),
                {.Layer = layer, .Colore = ColoreBordo, .Stato = CodiceDisegniRilievo});
        ImpostaChiusuraPolilinea(testa, v[0].X, v[0].Y, v[0].Z, v[0].X, v[0].Y, v[0].Z);
        for (int k = 0; k < 3; ++k)
            Allarga(v[k].X, v[k].Y);
    }
    void Numero(int layer, int numero, const PuntoFaccia v[3], double h, double rotazione) {
        const QString testo = QString::number(numero);
        double x = 0, y = 0, z = 0;
        // The elevations are passed as 0 because the number is placed in plan.
        CalcolaBaricentroTriangolo(x, y, z, v[0].X, v[0].Y, 0, v[1].X, v[1].Y, 0, v[2].X, v[2].Y,
                                   0);
        // Unrotated numbers sit centred on the centroid.
        if (std::abs(rotazione) < TolleranzaGeometrica) {
            // Each character is taken to be as wide as the text is high: "125" at height 2 moves 3
            // to the left and 1 down. A rotated number keeps the centroid as its insertion point.
            x -= testo.size() * h / 2;
            y -= h / 2;
        }
        AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {x, y, 0}, {x, y + h, 0}, rotazione, 1,
                      {.Layer = layer, .Stato = CodiceDisegniRilievo});
    }
    // Just the right and lower edges are tracked, as the next model on a sheet and the legend are
    // placed from them.
    void Allarga(double x, double y) {
        MassimoX = std::max(MassimoX, x);
        MinimoY = std::min(MinimoY, y);
    }

  private:
    QHash<QString, int> Layers;
};

// What the pass keeps for the whole run.
struct PassaggioFacce {
    // What C holds depends on the colouring: one colour, the two ends of a ramp, or four compass
    // colours, as ColoriPassaggio arranges them.
    int Scala = 0, PerModello = 0, Colorazione = 0, C[4] = {0, 0, 0, 0}, UnitaPendenze = 2;
    bool Bordo = false, Scomponi = true;
    double AltezzaNumeri = 0, Rotazione = 0;
    // Ramp limits of colourings 1 and 3, over every known triangle of the job.
    double RampaMin = 0, RampaMax = 0;
    std::vector<ClasseTematica> Classi; // the model's class table, in physical order
    int EsposizioniIgnote = 0;
    // This and Banda are working buffers, emptied and refilled for each class band, so their
    // memory is reused from triangle to triangle.
    std::vector<PuntoFascia> Fascia;
    std::vector<PuntoFaccia> Banda;
    PennelloFacce Pennello;
};

// p per cent of the way from the lowest to the highest value, the divisor being 100 when
// the range is empty.
double Percento(double valore, double minimo, double massimo) {
    // From 100 to 300, the value 150 gives 25. In an empty range the value equals the minimum, so
    // the result is about 0 instead of a division by zero.
    const double ampiezza = massimo - minimo;
    return (valore - minimo) * 100 / (std::abs(ampiezza) < TolleranzaGeometrica ? 100 : ampiezza);
}

int ColoreEsposizione(PassaggioFacce& p, const TriangoloLetto& v) {
    const double e = CalcolaEsposizioneTriangolo(v.X[0], v.Y[0], v.Z[0], v.X[1], v.Y[1], v.Z[1],
                                                 v.X[2], v.Y[2], v.Z[2]);
    const double quarto = std::numbers::pi / 2;
    // Written as a negated range so that a NaN fails it as well; such faces are counted for the
    // warning shown after the pass.
    if (!(e >= 0 && e < 4 * quarto)) {
        ++p.EsposizioniIgnote;
        return BiancoFacce;
    }
    // South, East, North, West and South again, a quarter of a turn apart.
    const int giro[5] = {p.C[0], p.C[1], p.C[2], p.C[3], p.C[0]};
    // The limit of 3 keeps giro[q + 1] inside the array if the division rounds up to 4. For 2.0
    // radians q is 1 and the remainder 0.429 is about 27 per cent of the way from East to North.
    const int q = std::min(3, int(e / quarto));
    return InterpolaColore(giro[q], giro[q + 1], (e - q * quarto) * 100 / quarto);
}

// The first class in physical order holding the value, as the table's expression search
// "(MASSIMO>=t) .AND. (MINIMO<=t)" finds it with t written with 8 decimals.
const ClasseTematica* ClasseDelValore(const std::vector<ClasseTematica>& classi, double valore) {
    // Fixed notation of the largest double takes 309 digits, and the sign, point and 8 decimals
    // still fit in this buffer.
    char testo[400];
    const auto fine =
        std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::fixed, 8);
    // Reading the text back rounds the value: 4.999999999 becomes 5 and can fall in a class that
    // starts there.
    double t = valore;
    std::from_chars(testo, fine.ptr, t);
    // Both limits are inclusive, so with classes 0-5 and 5-10 the value 5 goes to whichever stands
    // first.
    for (const ClasseTematica& c : classi)
        if (c.Massimo >= t && c.Minimo <= t)
            return &c;
    return nullptr;
}

QString NomeLayerModello(int perModello, const char* unico, const char* prefisso,
                         const QString& nome) {
    // Zero puts all models on one layer with the plain name; otherwise each model has its own,
    // such as "F_" followed by its name.
    return perModello == 0 ? QString::fromLatin1(unico) : QString::fromLatin1(prefisso) + nome;
}

// The triangle drawn shifted by (dx, dy); k is its model's position in the pass.
void DisegnaTriangolo(PassaggioFacce& p, const TriangoloLetto& v, double dx, double dy, int k,
                      const QString& nome, int record) {
    // The shift applies in plan alone and elevations stay true. Bands are cut on the unshifted
    // triangle and moved afterwards, so the result does not depend on where the model is placed.
    PennelloFacce& pennello = p.Pennello;
    const PuntoFaccia punti[3] = {{v.X[0] + dx, v.Y[0] + dy, v.Z[0]},
                                  {v.X[1] + dx, v.Y[1] + dy, v.Z[1]},
                                  {v.X[2] + dx, v.Y[2] + dy, v.Z[2]}};
    // Besides the faces' layer colour, this ends up as the colour of the outline's layer, so the
    // branches below change it even when the face takes its colour elsewhere.
    int l = p.C[0];
    const QString falde = NomeLayerModello(p.PerModello, "Falde", "F_", nome);
    switch (p.Colorazione) {
    case FacceClassiQuota: {
        l = BiancoFacce;
        const double z1 = std::min({v.Z[0], v.Z[1], v.Z[2]});
        const double z2 = std::max({v.Z[0], v.Z[1], v.Z[2]});
        for (const ClasseTematica& c : p.Classi) {
            // Classes wholly below or above the triangle are passed over; one that merely touches
            // it goes on and is dropped later for having fewer than 3 points.
            if (c.Massimo < z1 || c.Minimo > z2)
                continue;
            // The last class reached decides the outline colour, even if its band turns out to
            // have no area.
            l = c.Colore;
            TagliaTriangoloFascia(p.Fascia, v.X[0], v.Y[0], v.Z[0], v.X[1], v.Y[1], v.Z[1], v.X[2],
                                  v.Y[2], v.Z[2], c.Minimo, c.Massimo);
            const int n = int(p.Fascia.size());
            // A band that only touches the triangle has no area: no face.
            if (n < 3)
                continue;
            // The layer is named after the colour number, so classes of the same colour share a
            // layer, also between models.
            const int layer = pennello.Layer(QString::number(c.Colore), c.Colore);
            std::vector<PuntoFaccia>& banda = p.Banda;
            banda.clear();
            for (const PuntoFascia& f : p.Fascia)
                banda.push_back({f.X + dx, f.Y + dy, f.Z});
            if (p.Scomponi) {
                // A fan from the first point: a band of 5 points becomes 3 triangles. It relies on
                // the points being in order round a convex outline, as TagliaTriangoloFascia
                // leaves them.
                for (int i = 2; i < n; ++i) {
                    const PuntoFaccia t[3] = {banda[0], banda[size_t(i - 1)], banda[size_t(i)]};
                    pennello.Faccia(layer, ColoreDaLayer, t, 3);
                }
            } else {
                pennello.Faccia(layer, ColoreDaLayer, banda.data(), n);
            }
        }
        break;
    }
    case FacceClassiPendenza: {
        // A slope within the tolerance of zero is made exactly zero, so that a tiny rounding error
        // cannot push a flat triangle out of a class starting at 0.
        double s = ConvertiPendenza(p.UnitaPendenze, v.Pendenza());
        if (std::abs(s) < TolleranzaGeometrica)
            s = 0;
        const ClasseTematica* classe = ClasseDelValore(p.Classi, s);
        l = classe ? classe->Colore : ColoreDaLayer;
        // A slope in no class goes to layer "-1", white.
        const int layer = pennello.Layer(QString::number(l), classe ? l : BiancoFacce);
        pennello.Faccia(layer, ColoreDaLayer, punti, 3);
        break;
    }
    default: {
        // In single colour the face follows its layer; the other colourings handled here give the
        // face a colour of its own, since one layer may hold many colours.
        int f = ColoreDaLayer;
        if (p.Colorazione == FacceOrografia)
            f = InterpolaColore(p.C[0], p.C[1],
                                Percento((v.Z[0] + v.Z[1] + v.Z[2]) / 3, p.RampaMin, p.RampaMax));
        else if (p.Colorazione == FaccePendenze)
            f = InterpolaColore(p.C[0], p.C[1], Percento(v.Pendenza(), p.RampaMin, p.RampaMax));
        else if (p.Colorazione == FacceEsposizioni)
            f = ColoreEsposizione(p, v);
        else if (p.Colorazione == FacceColoreCasuale)
            f = l = Tavolozza[k % 7];
        pennello.Faccia(pennello.Layer(falde, l), f, punti, 3);
        break;
    }
    }
    if (p.Bordo)
        pennello.Bordo(pennello.Layer(NomeLayerModello(p.PerModello, "Bordo", "B_", nome), l),
                       punti);
    // The height is scaled from the printed sheet to drawing units: 2 at scale 500 gives 1. A
    // height of zero or less switches the numbers off.
    const double h = p.Scala * p.AltezzaNumeri / 1000;
    if (h > TolleranzaGeometrica)
        pennello.Numero(
            pennello.Layer(NomeLayerModello(p.PerModello, "NUM_FALDE", "NF_", nome), BiancoFacce),
            record, punti, h, p.Rotazione);
}

// The model's class table for a class colouring; false, after the message, when it is
// missing or empty.
bool CaricaClassiModello(PassaggioFacce& p, int indice) {
    // Other colourings need no classes, so they pass without touching the ones held.
    if (p.Colorazione != FacceClassiQuota && p.Colorazione != FacceClassiPendenza)
        return true;
    const QString file = CreaNomeFileClassi(
        p.Colorazione == FacceClassiPendenza ? ClassiPendenza : ClassiQuota, indice);
    std::optional<std::vector<ClasseTematica>> classi = LeggiClassi(file);
    if (!classi || classi->empty()) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario impostare le classi!"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    // Replaces the previous model's classes, which is needed because the reference model and the
    // others use different elevation tables.
    p.Classi = std::move(*classi);
    return true;
}

// The listed models are not considered, so models drawn in separate passes share one ramp and
// equal values get equal colours.
void LimitiRampa(PassaggioFacce& p, const Tabella& t, const CampiTriangolo& campi) {
    bool primo = true;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (t.Cancellato(r))
            continue;
        const TriangoloLetto v = LeggiTriangolo(t, campi, r);
        if (!v.Noto())
            continue;
        // This must be the same measure that DisegnaTriangolo colours by. Using vertex elevations
        // instead would widen the range, and the end colours would not be reached by the triangle
        // means.
        const double valore =
            p.Colorazione == FacceOrografia ? (v.Z[0] + v.Z[1] + v.Z[2]) / 3 : v.Pendenza();
        if (primo)
            p.RampaMin = p.RampaMax = valore, primo = false;
        p.RampaMin = std::min(p.RampaMin, valore);
        p.RampaMax = std::max(p.RampaMax, valore);
    }
}

// The four colours the colouring uses, in the pass's order.
std::array<int, 4> ColoriPassaggio(const ImpostazioniDisegnoFacce& i) {
    // Unused places are zero. Class and random colourings get no colour from here, as they choose
    // theirs triangle by triangle or model by model.
    const int* c = i.Colori;
    switch (i.Colorazione) {
    case FacceColoreSingolo:
        return {c[ColoreUnico], 0, 0, 0};
    case FacceOrografia:
        return {c[ColoreQuotaMin], c[ColoreQuotaMax], 0, 0};
    case FaccePendenze:
        return {c[ColorePendenzaMin], c[ColorePendenzaMax], 0, 0};
    case FacceEsposizioni:
        return {c[ColoreSud], c[ColoreEst], c[ColoreNord], c[ColoreOvest]};
    default:
        return {0, 0, 0, 0};
    }
}

void Passaggio(const ImpostazioniDisegnoFacce& i, double rotazione, double altezza, int unita,
               bool scomponi, const QStringList& colonne, const QStringList& nomi, bool spostamento,
               double& x, double& y) {
    const std::array<int, 4> c = ColoriPassaggio(i);
    DisegnaFacceModelli(i.ScalaTesti, i.Layer, i.Colorazione, c[0], c[1], c[2], c[3], unita,
                        i.Bordo, scomponi, altezza, rotazione, colonne, nomi, spostamento, x, y);
}

void Completa() {
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
}

// The visible extent has to be computed first, because the sheet is drawn from the limits it
// leaves in StatoCAD.
void FoglioAttorno() {
    CalcolaEstensioneVisibile();
    DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                  StatoCAD.EstensioneMinY);
}

// Returns 0 when saved, 1 when saving fails, 2 when the chosen model is not found and 3 when a new
// drawing is not made.
int DisegnaPianta(const ImpostazioniDisegnoFacce& i, double rotazione, double altezza, int unita,
                  bool scomponi) {
    // The two lists run in parallel: the name at a position is the display name of the column at
    // the same position.
    QStringList colonne, nomi;
    // The value 1 means the single model in UltimoStrato; other values take all the models. The
    // name is resolved before the drawing is touched, so a missing model changes nothing.
    if (i.TuttiStrati == 1) {
        const QString colonna = ColonnaModello(i.UltimoStrato);
        if (colonna.isEmpty())
            return 2;
        colonne << colonna;
        nomi << LeggiNomeModello(GlobaliLavoro.NomeLavoro, colonna);
    } else {
        colonne = LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
        nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    }
    // 0 starts a new drawing, 2 first erases the survey entities of the current one, and other
    // values add to what is there.
    if (i.NuovoDisegno == 0 && CreaNuovoDisegno(3))
        return 3;
    if (i.NuovoDisegno == 2)
        EliminaEntitaCodice(CodiceDisegniRilievo);
    // With a zero origin and no shift to the corner, the triangles keep their true coordinates.
    double x = 0, y = 0;
    Passaggio(i, rotazione, altezza, unita, scomponi, colonne, nomi, false, x, y);
    Completa();
    FoglioAttorno();
    RigeneraListaVisualizzazione();
    EseguiZoomTutto();
    return SalvaDisegnoRilievo(QStringLiteral("FC_")) ? 0 : 1;
}

int DisegnaTavola(const ImpostazioniDisegnoFacce& i, double rotazione, double altezza, int unita,
                  bool scomponi) {
    if (i.NuovoDisegno == 0 && CreaNuovoDisegno(3))
        return 2;
    if (i.NuovoDisegno == 2)
        EliminaEntitaCodice(CodiceDisegniRilievo);
    // The model information is refreshed before the loop, as the labels written there are read
    // from it.
    AggiornaInfoModelli(nullptr, nullptr);
    const double hTitolo = i.ScalaTesti * i.HTitolo / 1000;
    AffiancaModelli affianca(i.DistRighe, i.NumRighe);
    for (const QString& nome : i.ModelliTavola) {
        const QString colonna = ColonnaModello(nome);
        if (colonna.isEmpty()) {
            // The models drawn so far stay; nothing is saved.
            Completa();
            RigeneraListaVisualizzazione();
            return 2;
        }
        const QStringList colonne{colonna};
        const QStringList nomi{LeggiNomeModello(GlobaliLavoro.NomeLavoro, colonna)};
        double x = 0, y = 0;
        // 0 sets the models side by side, each with its title; otherwise they are drawn over one
        // another at their true coordinates.
        if (i.Gestione == 0) {
            affianca.Prossimo(x, y);
            // The origin is saved because Passaggio overwrites x and y with the extremes drawn,
            // which Disegnato needs to place the next model, while the title still needs the
            // origin.
            const double x0 = x, y0 = y;
            Passaggio(i, rotazione, altezza, unita, scomponi, colonne, nomi, true, x, y);
            affianca.Disegnato(x, y);
            // The label is looked up by the model's column, the key of the model-info table.
            const int titoli = AggiungiLayer(Traduci("TITOLI"), BiancoFacce, LineaContinuaFacce,
                                             StatoCAD.ListaLayer, 0);
            // The origin is the model's top left corner, so the title stands half a row distance
            // above it.
            AggiungiTesto(EtichettaModello(colonna), StatoCAD.StileTestoCorrente,
                          {x0, y0 + i.DistRighe / 2, 0}, {x0, y0 + i.DistRighe / 2 + hTitolo, 0}, 0,
                          1, {.Layer = titoli, .Stato = CodiceDisegniRilievo});
        } else {
            Passaggio(i, rotazione, altezza, unita, scomponi, colonne, nomi, false, x, y);
        }
    }
    if (i.Gestione == 1)
        FoglioAttorno();
    Completa();
    RigeneraListaVisualizzazione();
    EseguiZoomTutto();
    return SalvaDisegnoRilievo(QStringLiteral("TAV_FC_")) ? 0 : 1;
}

} // namespace

ImpostazioniDisegnoFacce LeggiImpostazioniDisegnoFacce(bool tavola, bool dialogo) {
    const QString generale = SezioneTriangoli(tavola), facce = SezioneFacce(tavola);
    ImpostazioniDisegnoFacce i;
    // The dialog starts from the current horizontal rotation, other readers from none; it is set
    // before the settings are read over it.
    i.NumRotazione = dialogo ? TestoRotazioneOrizzontale() : QStringLiteral("0");
    ImpostazioniFacce.Leggi(i, {generale, facce});
    ImpostazioniStratoFacce.Leggi(i, generale);
    // The colour already in the structure serves as the default for a missing key, so each role
    // keeps its own default instead of the shared 0.
    for (int c = 0; c < NumeroColoriFacce; ++c)
        i.Colori[c] = ColoreDelleFacce.ValoreOppure(i.Colori[c], {facce, ChiaviColoriFacce[c]});
    if (tavola)
        LeggiRigheTavola(facce, i);
    return i;
}

bool ScriviImpostazioniDisegnoFacce(bool tavola, const ImpostazioniDisegnoFacce& i) {
    const QString generale = SezioneTriangoli(tavola), facce = SezioneFacce(tavola);
    // After the first failure the remaining values are not written, while those before it stay
    // changed.
    bool ok = ImpostazioniFacce.Scrivi(i, {generale, facce});
    for (int c = 0; c < NumeroColoriFacce; ++c)
        ok = ok && ColoreDelleFacce.Scrivi(i.Colori[c], {facce, ChiaviColoriFacce[c]});
    // The sheet saves its row layout and list of models instead of the single model chosen for the
    // plan.
    if (tavola)
        return ok && ScriviRigheTavola(facce, i);
    return ok && ImpostazioniStratoFacce.Scrivi(i, generale);
}

// Mode 1 measures the job's reference model alone, mode 2 the given models without it, and other
// modes all the given ones.
IntervalliFacce CalcolaIntervalliFacce(const QStringList& colonne, int modo) {
    QStringList elenco;
    for (const QString& c : colonne)
        elenco << ColonnaNormale(c);
    QString riferimento, nomeRiferimento;
    const bool conRiferimento =
        (modo == 1 || modo == 2) && LeggiModelloRiferimento(riferimento, nomeRiferimento);
    riferimento = ColonnaNormale(riferimento);
    // Mode 1 ignores the given columns. Without a reference model its list is empty, which yields
    // default ranges, whereas mode 2 then keeps every column.
    if (modo == 1)
        elenco = conRiferimento ? QStringList{riferimento} : QStringList{};
    else if (modo == 2 && conRiferimento)
        elenco.removeAll(riferimento);
    Tabella t;
    if (ApriTabella(t, FileTriangoli()) != 0)
        return UltimiIntervalli;
    UltimiIntervalli = IntervalliTabella(t, CampiTriangolo(t), elenco);
    return UltimiIntervalli;
}

// Leaves in `fascia` the part of the triangle between two elevations, as points in order round its
// outline. The triangle (0,0,0), (10,0,10), (0,10,10) cut from 2 to 5 gives (2,0), (5,0), (0,5)
// and (0,2).
void TagliaTriangoloFascia(std::vector<PuntoFascia>& fascia, double xa, double ya, double za,
                           double xb, double yb, double zb, double xc, double yc, double zc,
                           double minimo, double massimo) {
    fascia.clear();
    // A side crossing a level exactly at a vertex yields that vertex again; the plan comparison
    // drops the repeat, which would otherwise give faces with no area.
    const auto aggiungi = [&fascia](double x, double y, double z) {
        for (const PuntoFascia& f : fascia)
            if (std::abs(f.X - x) < TolleranzaGeometrica &&
                std::abs(f.Y - y) < TolleranzaGeometrica)
                return;
        fascia.push_back({x, y, z, 0});
    };
    const double v[3][3] = {{xa, ya, za}, {xb, yb, zb}, {xc, yc, zc}};
    for (const auto& p : v)
        if (p[2] >= minimo && p[2] <= massimo)
            aggiungi(p[0], p[1], p[2]);
    // The sides A-B, A-C, B-C against the lower level, then B-C, A-C, A-B against the upper.
    const int lati[6][2] = {{0, 1}, {0, 2}, {1, 2}, {1, 2}, {0, 2}, {0, 1}};
    for (int e = 0; e < 6; ++e) {
        const double* p1 = v[lati[e][0]];
        const double* p2 = v[lati[e][1]];
        const double livello = e < 3 ? minimo : massimo;
        // Along the plan coordinate of the larger extent, in the vertical plane of the side.
        const bool lungoY = std::abs(p1[1] - p2[1]) > std::abs(p1[0] - p2[0]);
        const double c1 = lungoY ? p1[1] : p1[0], c2 = lungoY ? p2[1] : p2[0];
        const double o1 = lungoY ? p1[0] : p1[1], o2 = lungoY ? p2[0] : p2[1];
        double c = 0, z = 0, cq = 0, zq = 0;
        // The side is crossed with a horizontal segment at the level, both seen in the plane of
        // the chosen plan coordinate and elevation; results other than 1 add no point.
        if (CalcolaIncrocioSegmentiDTM(c, z, cq, c1, p1[2], c2, p2[2], c1, livello, c2, livello,
                                       zq) != 1)
            continue;
        // Recovers the other plan coordinate in proportion: on the side (0,0,10)-(10,4,20) at
        // level 15, c is 5 and o is 0 + 5 * (-4) / (-10) = 2.
        const double o = o1 + (c - c1) * (o1 - o2) / (c1 - c2);
        aggiungi(lungoY ? o : c, lungoY ? c : o, livello);
    }
    // The band misses the triangle, and the mean below would divide by zero.
    if (fascia.empty())
        return;
    double cx = 0, cy = 0;
    for (const PuntoFascia& f : fascia)
        cx += f.X, cy += f.Y;
    cx /= double(fascia.size());
    cy /= double(fascia.size());
    // The mean point lies inside the convex outline, so sorting by the direction from it puts the
    // points in order round the edge.
    for (PuntoFascia& f : fascia)
        f.Angolo = CalcolaAngoloDirezione(cx, cy, f.X, f.Y);
    for (size_t i = 0; i < fascia.size(); ++i)
        for (size_t j = i + 1; j < fascia.size(); ++j)
            if (fascia[j].Angolo < fascia[i].Angolo)
                std::swap(fascia[i], fascia[j]);
}

// With `spostamento` x and y are where the model's top left corner goes, otherwise a plain offset.
// On return they hold the right and lower extremes, or stay as given when the pass draws nothing.
void DisegnaFacceModelli(int scala, int perModello, int colorazione, int c1, int c2, int c3, int c4,
                         int unitaPendenze, bool bordo, bool scomponi, double altezzaNumeri,
                         double rotazione, const QStringList& colonne, const QStringList& nomi,
                         bool spostamento, double& x, double& y) {
    const bool perClassi = colorazione == FacceClassiQuota || colorazione == FacceClassiPendenza;
    if (perClassi) {
        // The base elevation table is needed whichever models are drawn.
        const std::optional<std::vector<ClasseTematica>> classi =
            LeggiClassi(colorazione == FacceClassiQuota ? CreaNomeFileClassi(ClassiQuota, 1)
                                                        : CreaNomeFileClassi(ClassiPendenza, 0));
        if (!classi || classi->empty()) {
            MostraMessaggio(Traduci("ATTENZIONE: E' necessario impostare le classi!"),
                            MB_OK | MB_ICONWARNING);
            return;
        }
    }
    Tabella t;
    if (ApriTabella(t, FileTriangoli()) != 0)
        return;
    const CampiTriangolo campi(t);
    PassaggioFacce p;
    p.Scala = scala, p.PerModello = perModello, p.Colorazione = colorazione;
    p.C[0] = c1, p.C[1] = c2, p.C[2] = c3, p.C[3] = c4;
    p.UnitaPendenze = unitaPendenze, p.Bordo = bordo, p.Scomponi = scomponi;
    p.AltezzaNumeri = altezzaNumeri, p.Rotazione = rotazione;
    // The limits must be known before the first triangle is coloured, so the table is read through
    // once in advance.
    if (colorazione == FacceOrografia || colorazione == FaccePendenze)
        LimitiRampa(p, t, campi);
    QStringList elenco;
    for (const QString& c : colonne)
        elenco << ColonnaNormale(c);
    // Computed once for the whole table, so the search for each model's rows below compares
    // numbers instead of reading text again.
    const std::vector<int> modelli = ModelliDelleRighe(t, campi.Quota, elenco);
    // Elevation classes: index 1 for the job's reference model, 2 for the others.
    QString riferimento, nomeRiferimento;
    if (colorazione == FacceClassiQuota && LeggiModelloRiferimento(riferimento, nomeRiferimento))
        riferimento = ColonnaNormale(riferimento);
    const double x0 = x, y0 = y;
    bool legende[3] = {false, false, false};
    UI().MostraBarraStato(t.ContaRecord());
    for (qsizetype k = 0; k < elenco.size(); ++k) {
        const QString& colonna = elenco[k];
        // Slope classes use table 0. The same index also selects the entry of `legende`, which
        // keeps one legend per table.
        const int indice = colorazione != FacceClassiQuota ? 0 : colonna == riferimento ? 1 : 2;
        // Stops the whole loop, not just this model: the ones already drawn stay and the extremes
        // are still returned.
        if (!CaricaClassiModello(p, indice))
            break;
        std::vector<int> righe;
        for (int r = 0; r < t.ContaRecord(); ++r)
            if (modelli[size_t(r)] == int(k))
                righe.push_back(r);
        // A model without triangles gets no legend either.
        if (righe.empty())
            continue;
        double minX = 0, maxY = 0;
        if (spostamento) {
            // The corner is sought over all the model's rows, including those with unknown
            // elevations that are not drawn.
            minX = t.LeggiReale(righe.front(), campi.Vertici[0][1]);
            maxY = t.LeggiReale(righe.front(), campi.Vertici[0][2]);
            for (int r : righe)
                for (int v = 0; v < 3; ++v) {
                    minX = std::min(minX, t.LeggiReale(r, campi.Vertici[v][1]));
                    maxY = std::max(maxY, t.LeggiReale(r, campi.Vertici[v][2]));
                }
        }
        UI().PosizioneBarraStato(0);
        const QString nome = nomi.value(k);
        int passo = 0;
        for (int r : righe) {
            const TriangoloLetto v = LeggiTriangolo(t, campi, r);
            // The shift brings the model's left edge to x0 and its top to y0: with x0 at 100 and
            // the smallest X at 2500 it is -2400. The number drawn is the table's record number,
            // not the row index.
            if (v.Noto())
                DisegnaTriangolo(p, v, x0 - minX, y0 - maxY, int(k), nome, Tabella::Recno(r));
            // The bar moves once in 4096 triangles, so updating it costs little beside the
            // drawing.
            if (++passo % 4096 == 0)
                UI().PosizioneBarraStato(r + 1);
        }
        if (!perClassi)
            continue;
        const int tipo = colorazione == FacceClassiQuota ? ClassiQuota : ClassiPendenza;
        // Shifted models each get a legend below what has been drawn, while models at true
        // coordinates share one per class table.
        if (spostamento) {
            DisegnaLegendaClassi(tipo, scala, indice, x0 - 10, p.Pennello.MinimoY - 10, colonna);
        } else if (!legende[indice]) {
            legende[indice] = true;
            // The legend is placed from the corner of all the listed models together, so its place
            // does not depend on which of them comes first.
            const IntervalliFacce estesi = IntervalliTabella(t, campi, elenco);
            DisegnaLegendaClassi(tipo, scala, indice, estesi.MinX,
                                 estesi.MinY - (indice == 2 ? scala / 50.0 : 0), colonna);
        } else {
            continue;
        }
        // The extremes are widened for the legend as well, so that what is placed next starts from
        // beyond them.
        p.Pennello.MassimoX = std::max(p.Pennello.MassimoX, x0 - 10);
        p.Pennello.MinimoY -= 10;
    }
    UI().NascondiBarraStato();
    if (p.EsposizioniIgnote > 0)
        MostraMessaggio(Traduci("Attenzione: Esposizione sconosciuta") + "\n" +
                            TraduciFormato("Facce disegnate in bianco: %s",
                                           {QString::number(p.EsposizioniIgnote)}),
                        MB_OK | MB_ICONWARNING);
    // Near the starting value nothing was drawn, and the caller's coordinate is left alone instead
    // of receiving the placeholder.
    if (std::abs(p.Pennello.MassimoX - NessunMassimoX) > TolleranzaGeometrica)
        x = p.Pennello.MassimoX;
    if (std::abs(p.Pennello.MinimoY - NessunMinimoY) > TolleranzaGeometrica)
        y = p.Pennello.MinimoY;
}

// Elevations get two class tables, each from its own range: index 1 for the reference model and 2
// for the others. Slopes get a single table over all the columns given.
void PreparaClassiFacce(int colorazione, const QStringList& colonne) {
    QString nome;
    if (colorazione == FacceClassiQuota) {
        IntervalliFacce base = CalcolaIntervalliFacce(colonne, 1);
        PreparaClassi(ClassiQuota, 1, nome, base.QuotaMin, base.QuotaMax);
        IntervalliFacce riferiti = CalcolaIntervalliFacce(colonne, 2);
        PreparaClassi(ClassiQuota, 2, nome, riferiti.QuotaMin, riferiti.QuotaMax);
    } else if (colorazione == FacceClassiPendenza) {
        IntervalliFacce tutti = CalcolaIntervalliFacce(colonne, 0);
        PreparaClassi(ClassiPendenza, 0, nome, tutti.PendenzaMin, tutti.PendenzaMax);
    }
}

int DisegnaModelloFacce(int, int tavola, int) {
    const bool foglio = tavola == 1;
    const std::optional<ImpostazioniDisegnoFacce> scelta =
        ServiziRilievo.DialogoDisegnaFacce(foglio);
    // A dismissed dialog returns 1, the same value as a drawing that could not be saved.
    if (!scelta)
        return 1;
    Clessidra clessidra;
    // The height and rotation are taken as text from the stored settings, not from the returned
    // choice, and the angle is converted from the user's convention to the internal one.
    const double altezza = LeggiRealeDaTesto(TriangoliIni::NumHTesto.Valore(), 0);
    const double rotazione = ConvertiAngolo(
        AngoloUtenteAInterno, LeggiRealeDaTesto(TriangoliIni::NumRotazione.Valore(), 0));
    // The slope legend's settings supply both the unit and the splitting of bands into triangles,
    // the latter being used by the elevation classes.
    const ImpostazioniLegenda legenda = LeggiImpostazioniLegenda(ClassiPendenza, 0, false);
    if (foglio)
        return DisegnaTavola(*scelta, rotazione, altezza, legenda.UnitaPendenze, legenda.Scomponi);
    return DisegnaPianta(*scelta, rotazione, altezza, legenda.UnitaPendenze, legenda.Scomponi);
}
