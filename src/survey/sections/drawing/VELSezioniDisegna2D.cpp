/*
 * Turns the stored points of survey sections into dimensioned profiles in the shared CAD entity
 * list, with bands of values above or below a reference line. A command runs the dialog, reloads
 * the settings it stored, checks them into drawing options and a list of rows, and passes these
 * with an open section table to the profile class. That class measures first, then draws profiles,
 * values, labels and frame in that order, because labels look for room among the values already
 * placed. Groups go one section per sheet, or in columns placed from the corners the previous
 * section gave back.
 */
#include "survey/sections/drawing/VELSezioniDisegna2D.h"

#include "platform/ImpostazioniIni.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/drawing/VELSezioniAreaDisegno.h"
#include "survey/sections/drawing/VELSezioniDisegnoComune.h"
#include "survey/sections/store/VELSezioni.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/Pausa.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELColoriLayer.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using DisegnoSezione::ChiaveFinca;
using DisegnoSezione::Ciano;
using DisegnoSezione::FattoreTitoli;
using DisegnoSezione::Fisso;
using DisegnoSezione::Giallo;
using DisegnoSezione::LayerDisegno;
using DisegnoSezione::LeggiChiaveFinca;
using DisegnoSezione::LeggiRecord;
using DisegnoSezione::Linea;
using DisegnoSezione::Lunghezza;
using DisegnoSezione::Magenta;
using DisegnoSezione::NomeLayerValore;
using DisegnoSezione::Nota;
using DisegnoSezione::NumeroChiave;
using DisegnoSezione::PerFincatura;
using DisegnoSezione::RecordSezione;
using DisegnoSezione::RientroTitoli;
using DisegnoSezione::Rosso;
using DisegnoSezione::Testo;
using DisegnoSezione::Tolleranza;
using DisegnoSezione::ValoreFinca;
using DisegnoSezione::Verde;

// Indexed with the model's number modulo 4, so a fifth model takes the first colour again.
constexpr int ColoriModelli[4] = {Giallo, Rosso, Verde, Ciano};
// The pause after each section is shown, so that the user sees the drawing grow.
constexpr int PausaSezione = 500;

// Written by DisegnaSezione2D alone; the group commands leave it as it was. Inside Profilo2D the
// member of the same name, an end index, hides it.
UltimoDisegno2D Ultimo;

// A row's settings under its key (the first part) in the texts' section (the second); the
// title is the row's caption until one is stored.
constexpr CampoImpostazioni<ITesti> CampiRiga[] = {
    {"%2", "%1Attivo", &ITesti::Attivo, true},
    {"%2", "%1Titolo", &ITesti::Titolo, "", PredefinitoDalRecord},
    {"%2", "%1HFinc", &ITesti::HFinc, 2.0, PredefinitoDalRecord},
    {"%2", "%1HTitolo", &ITesti::HTitolo, 1.8},
    {"%2", "%1HScritta", &ITesti::HScritta, 1.8},
    {"%2", "%1Pos", &ITesti::Pos, 0, PredefinitoDalRecord},
};
constexpr GruppoImpostazioni<ITesti> ImpostazioniRiga{FileImpostazioniRilievo, CampiRiga};

// The settings of the drawings in the section given as part (the 2D drawing's own too): the
// section's name on its own, since the group's dialog keeps the last section's.
constexpr Impostazione<QString> NomeSezioneDisegno{FileImpostazioniRilievo, "%1", "NomeSez", ""};
using Comuni = ImpostazioniDisegnoSezione;
// Elevations, ratios and decimal counts are kept as the text the user typed. OpzioniDaImpostazioni
// turns them into numbers, which lets it refuse a bad one with a message instead of reading it as
// zero.
constexpr CampoImpostazioni<Comuni> CampiComuni[] = {
    {"%1", "ElencoQuote", &Comuni::ElencoQuote, ""},
    {"%1", "ScalaTesti", &Comuni::ScalaTesti, 2000},
    {"%1", "FattAlt", &Comuni::FattAlt, "1"},
    {"%1", "QRif", &Comuni::QRif, "0"},
    {"%1", "DecQuote", &Comuni::DecQuote, "2"},
    {"%1", "DecDist", &Comuni::DecDist, "2"},
    {"%1", "DisRifQ", &Comuni::DisRifQ, true},
    {"%1", "UMPend", &Comuni::UMPend, 0},
    {"%1", "TipoLayer", &Comuni::TipoLayer, 0},
    {"%1", "NuovoDisegno", &Comuni::NuovoDisegno, 0},
};
constexpr GruppoImpostazioni<Comuni> ImpostazioniComuni{FileImpostazioniRilievo, CampiComuni};
using Disegno2D = ImpostazioniDisegno2D;
constexpr CampoImpostazioni<Disegno2D> CampiDisegno2D[] = {
    {"%1", "Q1", &Disegno2D::Q1, ""},
    {"%1", "Q2", &Disegno2D::Q2, ""},
    {"%1", "QRifArr", &Disegno2D::QRifArr, "0"},
    {"%1", "QRifInf", &Disegno2D::QRifInf, "0"},
    {"%1", "TipoQRif", &Disegno2D::TipoQRif, 0},
    {"%1", "ScritteSov", &Disegno2D::ScritteSov, 2},
    {"%1", "GenRelaz", &Disegno2D::GenRelaz, true},
    {"%1", "RelazHTesto", &Disegno2D::RelazHTesto, "1.8"},
    {"%1", "Disposizione", &Disegno2D::Disposizione, 0},
    {"%1", "NumRighe", &Disegno2D::NumRighe, 1},
    {"%1", "DistRig", &Disegno2D::DistRig, "5"},
};
constexpr GruppoImpostazioni<Disegno2D> ImpostazioniDisegno2DProprie{FileImpostazioniRilievo,
                                                                     CampiDisegno2D};

// The band a row has while the settings hold none of its own: none (position 0) and 2 mm,
// or, on the 2D sheet, the next place under the reference line and a height its values fit.
struct SemeFinca {
    int Pos = 0;
    double HFinc = 2;
};

// The text height the rows have until the user sets one, in millimetres.
constexpr double ScrittaPredefinita = 1.8;

// The places of the bands of a first 2D sheet, one after another under the reference line,
// each as high as its values need (`campione`, the longest value of the row's kind), rounded
// up to the half millimetre.
class SemiFince {
  public:
    // Written along the band (numbers, elevations, progressive distances): the value starts a
    // tick above the bottom and must end a tick below the top, each tick (h - hs) / 8 long,
    // so h - (h - hs) / 4 >= its length; a millimetre to spare.
    SemeFinca Verticale(const QString& campione) {
        // The rule above solved for h gives h >= (4j - hs) / 3. A sample 10 mm long needs 12.73
        // mm, 13.73 with the spare millimetre, and is rounded to 14; the value then starts 1.525
        // mm up and ends below 12.475.
        const double j = Lunghezza(campione, ScrittaPredefinita);
        return {++Ultima, MezzoMillimetro((4 * j - ScrittaPredefinita) / 3 + 1)};
    }
    // Written across the band between two points (partial distances), at twice the text's
    // height; a value wider than its interval stands along the band at half the height,
    // from a quarter of its length below the middle: h >= 1.5 times that length.
    SemeFinca Orizzontale(const QString& campione) {
        // Measured at half height because that is the size the standing value gets. A 3 mm sample
        // gives max(3.6, 4.5), so a band of 4.5 mm.
        const double j = Lunghezza(campione, ScrittaPredefinita / 2);
        return {++Ultima, MezzoMillimetro(std::max(2 * ScrittaPredefinita, 1.5 * j))};
    }

  private:
    // Doubles, rounds up and halves: 13.73 becomes 27.46, then 28, then 14. An exact half
    // millimetre stays as it is.
    static double MezzoMillimetro(double mm) { return std::ceil(mm * 2) / 2; }

    // Incremented before use, so the first band gets place 1 and 0 keeps meaning no band. The
    // order in which the seeds are requested is therefore the order of the bands on the sheet.
    int Ultima = 0;
};

// Builds a row from its fixed data, lays the stored settings over it and appends it. The key ties
// the row to its settings and later tells ValoreRiga which value to write, so changing a key loses
// what the user had stored.
void AggiungiRiga(std::vector<ITesti>& righe, const QString& chiave, const QString& descrizione,
                  int tipo, const QString& modello = QString(), int esclusi = 0,
                  SemeFinca seme = {}) {
    ITesti r;
    r.Chiave = chiave;
    r.Descrizione = descrizione;
    r.TipoRiga = tipo;
    r.NomeModello = modello;
    r.ModelliEsclusi = esclusi;
    r.Titolo = descrizione;
    r.Pos = seme.Pos;
    r.HFinc = seme.HFinc;
    // Read last, because title, band height and position default to what the record holds at this
    // moment. Assigning them after this call would overwrite the user's own values.
    ImpostazioniRiga.Leggi(r, {chiave, SezioneTestiSezioni});
    righe.push_back(r);
}

// The rows of model item `n` named `nome`; with `semi` the elevations and distances get the
// bands of a first 2D sheet.
void RigheModello(std::vector<ITesti>& righe, int n, const QString& nome, int esclusi,
                  bool pendenze, SemiFince* semi = nullptr) {
    // The number goes into each key of the model. It is the item's place in the full list, not
    // among the checked ones, so an item keeps its stored settings when others are checked or
    // unchecked.
    const QString num = QString::number(n);
    QString parz = Traduci("Distanza parziale %s"), prog = Traduci("Distanza progressiva %s");
    // Takes a member function pointer so that both kinds of band share the test for a missing
    // SemiFince. Without one the row gets the plain default, position 0 and 2 mm, and no place is
    // used up.
    const auto seme = [&](SemeFinca (SemiFince::*prossima)(const QString&), const char* campione) {
        return semi ? (semi->*prossima)(QString::fromLatin1(campione)) : SemeFinca{};
    };
    const auto verticale = [&](const char* campione) {
        return seme(&SemiFince::Verticale, campione);
    };
    // The three calls are separate statements, so the places are handed out in a fixed order:
    // elevation, partial distance, progressive distance.
    AggiungiRiga(righe, "Q" + num, nome, 2, nome, esclusi, verticale("-9999.99"));
    AggiungiRiga(righe, "PARZQ" + num, parz.replace("%s", nome), 3, nome, esclusi,
                 seme(&SemiFince::Orizzontale, "999.99"));
    AggiungiRiga(righe, "PROGQ" + num, prog.replace("%s", nome), 2, nome, esclusi,
                 verticale("9999.99"));
    // Sections compared by area have no slope rows. Those that get them receive no seed, so they
    // start without a band until the user gives them one.
    if (!pendenze)
        return;
    QString grafica = Traduci("Pendenza grafica %s"), pend = Traduci("Pendenza %s");
    AggiungiRiga(righe, "PENDQ" + num, grafica.replace("%s", nome), 5, nome, esclusi);
    AggiungiRiga(righe, "PENDFINQ" + num, pend.replace("%s", nome), 3, nome, esclusi);
}

// The pointer leads into the vector itself and holds only while the vector is not changed. It is
// null when the list was built without that row.
const ITesti* CercaRiga(const std::vector<ITesti>& righe, const QString& chiave) {
    for (const ITesti& r : righe)
        if (r.Chiave == chiave)
            return &r;
    return nullptr;
}

// A missing row and a disabled one both come back as null, so callers need one test before drawing
// the optional parts.
const ITesti* RigaAttiva(const std::vector<ITesti>& righe, const QString& chiave) {
    const ITesti* r = CercaRiga(righe, chiave);
    return r && r->Attivo ? r : nullptr;
}

// Works on a copy, so the row keeps its %s and the placeholder can be filled again the next time
// the title is needed.
QString TitoloRiga(const ITesti& r) {
    QString t = r.Titolo;
    return t.replace("%s", r.NomeModello);
}

// The box a text covers: from its insertion point along its baseline for its length, and
// across it for its height.
struct RiquadroTesto {
    std::array<std::pair<double, double>, 4> P;
    double XMin, XMax, YMin, YMax;

    // The corners run along the baseline and then round the box, so consecutive ones form a side,
    // which Separa depends on. The height goes to the left of the baseline: a text at (10, 0)
    // turned by a quarter turn, 5 long and 2 high, covers x from 8 to 10 and y from 0 to 5.
    RiquadroTesto(double x, double y, double lunghezza, double h, double rotazione) {
        const double ux = std::cos(rotazione), uy = std::sin(rotazione);
        P = {{{x, y},
              {x + lunghezza * ux, y + lunghezza * uy},
              {x + lunghezza * ux - h * uy, y + lunghezza * uy + h * ux},
              {x - h * uy, y + h * ux}}};
        // The limits start reversed, so the first corner replaces both of them.
        XMin = YMin = std::numeric_limits<double>::max();
        XMax = YMax = std::numeric_limits<double>::lowest();
        for (const auto& [px, py] : P) {
            XMin = std::min(XMin, px), XMax = std::max(XMax, px);
            YMin = std::min(YMin, py), YMax = std::max(YMax, py);
        }
    }

    // Whether the two boxes share more than a border: no side of either separates them.
    bool Sovrapposto(const RiquadroTesto& altro) const {
        // The margin lets boxes that merely touch, or differ by rounding, count as apart. The
        // comparison of the upright bounds comes first because it settles distant pairs cheaply;
        // the sides need testing only for boxes whose bounds meet.
        constexpr double margine = 1e-9;
        if (XMax <= altro.XMin + margine || altro.XMax <= XMin + margine ||
            YMax <= altro.YMin + margine || altro.YMax <= YMin + margine)
            return false;
        // Both calls are needed: two turned boxes can be parted by a side of one while no side of
        // the other parts them.
        return !Separa(*this, altro) && !Separa(altro, *this);
    }

  private:
    // A side of `a` whose outward normal has all of `b` beyond it.
    static bool Separa(const RiquadroTesto& a, const RiquadroTesto& b) {
        // Projects both boxes on the normal of each side of a and looks for a gap between the two
        // ranges. A side of no length has a null normal, all projections are 0 and the test
        // reports a gap, so an empty text overlaps nothing.
        for (size_t i = 0; i < 4; ++i) {
            // Plain names, not a structured binding: the lambda below captures them.
            const double x1 = a.P[i].first, y1 = a.P[i].second;
            const double x2 = a.P[(i + 1) % 4].first, y2 = a.P[(i + 1) % 4].second;
            const double nx = y2 - y1, ny = x1 - x2; // normal of the side
            const auto proietta = [&](const std::pair<double, double>& q) {
                return nx * (q.first - x1) + ny * (q.second - y1);
            };
            // Zero is a valid start for a, since the corners of the side itself project to 0. Box
            // b has no such point and starts from reversed limits.
            double minA = 0, maxA = 0;
            for (const auto& q : a.P)
                minA = std::min(minA, proietta(q)), maxA = std::max(maxA, proietta(q));
            double minB = std::numeric_limits<double>::max();
            double maxB = std::numeric_limits<double>::lowest();
            for (const auto& q : b.P)
                minB = std::min(minB, proietta(q)), maxB = std::max(maxB, proietta(q));
            // The normal is not reduced to unit length, so the projections grow with the side and
            // the tolerance has to grow with them.
            const double tolleranza = 1e-9 * std::hypot(nx, ny);
            if (minB >= maxA - tolleranza || maxB <= minA + tolleranza)
                return true;
        }
        return false;
    }
};

// The drawing of one section: the measures shared by its passes.
class Profilo2D {
  public:
    // Most arguments are kept as references, so the object must not outlive them;
    // DisegnaProfiloSezione2D uses it as a temporary. At scale 2000 Mm is 2, so a text of 1.8 mm
    // on paper is 3.6 drawing units high.
    Profilo2D(const QString& lavoro, const QString& sezione, const OpzioniProfilo2D& o,
              const std::vector<ITesti>& righe, const QStringList& modelli, const Tabella& tabella)
        : Lavoro(lavoro), Sezione(sezione), O(o), Righe(righe), Modelli(modelli),
          Record(LeggiRecord(tabella, modelli)), Mm(o.Scala / 1000.0) {
        // The display names follow the order of the columns, so one index v serves for the column,
        // its name and its elevation in a record.
        for (const QString& m : Modelli)
            NomiModelli.append(LeggiNomeModello(Lavoro, m));
    }

    // On entry x0 and y0 are the insertion point, on return the left and top limits of what was
    // drawn. The right and lower limits come back in the other two, and the result is the
    // reference elevation.
    double Disegna(double& x0, double& y0, double& xDestra, double& yBasso);

  private:
    bool NotaIn(size_t r, int v) const { return Nota(Record[r].Z[size_t(v)]); }
    // Heights are stretched about the reference elevation, which stays where it is. With Q 100 and
    // a factor of 5, elevation 102 is drawn at Y0 + 110.
    double Y(double z) const { return Y0 + Q + (z - Q) * O.FattAlt; }
    // With one layer per model the name is the prefix followed by the model's name; otherwise all
    // models share the single layer.
    QString NomeLayer(const char* unico, const char* prefisso, int v) const {
        return O.TipoLayer == 1 ? QString::fromLatin1(prefisso) + NomiModelli[v]
                                : QString::fromLatin1(unico);
    }

    void Intervallo();
    void Misure();
    void Profili();
    void Valori(int v);
    void ValoreRiga(const ITesti& riga, int v, size_t r, double b, double t);
    void Pendenze(int v);
    void Aree();
    void Tavola();
    // A value in a band: drawn where its band puts it, and kept for the labels after it.
    void Valore(const QString& testo, int layer, double x, double y, double h, double rotazione);
    // A label over the profiles: with "Sposta le scritte sovrapposte" moved across its
    // baseline, a step at a time, until it overlaps no text drawn before it; with "Elimina
    // scritte sovrapposte" left out when it overlaps one; otherwise drawn as it comes.
    void Etichetta(const QString& testo, int layer, double x, double y, double h, double rotazione);

    const QString& Lavoro;
    const QString& Sezione;
    const OpzioniProfilo2D& O;
    const std::vector<ITesti>& Righe;
    const QStringList& Modelli;
    QStringList NomiModelli;
    std::vector<RecordSezione> Record;
    const double Mm; // drawing units per millimetre of paper
    LayerDisegno Layer;
    double X0 = 0, Y0 = 0;
    size_t Primo = 0, Ultimo = 0; // the range drawn, [Primo, Ultimo)
    double D = 0, C = 0, G = 0, Hup = 0;
    double Zmin = QuotaSconosciuta, Zmax = -QuotaSconosciuta, L = 0, Q = 0, H = 0, Ytop = 0;
    // Progressive distance of the first point drawn. It is subtracted from the others, so a
    // trimmed section still starts at X0.
    double M = 0;
    // Per model, the state of the values pass.
    double Xt = 0, Xp = 0, Dp = 0, Dps = 0, Zp = 0;
    double Ybasso = 0;
    // Points to a local object of Disegna, so it has to go back to null before that function
    // returns.
    FaseAttesa* Attesa = nullptr;
    // Counts over the profile and value passes together and is not reset between them, matching
    // the total Disegna announces.
    int Visitati = 0;
    std::vector<RiquadroTesto> Posati; // the values and labels drawn so far
};

void Profilo2D::Valore(const QString& testo, int layer, double x, double y, double h,
                       double rotazione) {
    Testo(testo, layer, x, y, 0, h, rotazione);
    Posati.emplace_back(x, y, Lunghezza(testo, h), h, rotazione);
}

void Profilo2D::Etichetta(const QString& testo, int layer, double x, double y, double h,
                          double rotazione) {
    const double lunghezza = Lunghezza(testo, h);
    // Compares with each box drawn so far, so the cost of a label grows with the number of texts
    // already on the section.
    const auto libero = [&](const RiquadroTesto& r) {
        return std::none_of(Posati.begin(), Posati.end(),
                            [&](const RiquadroTesto& p) { return r.Sovrapposto(p); });
    };
    RiquadroTesto riquadro(x, y, lunghezza, h, rotazione);
    if (O.ScritteSov == 1 && !libero(riquadro))
        return;
    if (O.ScritteSov == 2) {
        // Each step a fifth more than the height: the moved label clears the one it met
        // with a gap that shows.
        const double passo = 1.2 * h, nx = -std::sin(rotazione), ny = std::cos(rotazione);
        // Each position is computed from the original point, so rounding does not add up. The loop
        // ends because the label moves one way by a fixed step while the placed boxes are finite
        // in number; with a height of 3.6 the tries lie 4.32, 8.64 and so on away.
        for (int k = 1; !libero(riquadro); ++k)
            riquadro =
                RiquadroTesto(x + k * passo * nx, y + k * passo * ny, lunghezza, h, rotazione);
    }
    // The first corner is the insertion point, so the text is written exactly where its box was
    // tested. The box is then kept, and later labels avoid this one too.
    const auto [px, py] = riquadro.P[0];
    Testo(testo, layer, px, py, 0, h, rotazione);
    Posati.push_back(riquadro);
}

// For types 1 and 3 drops the points at either end where no model has an elevation; the other
// types keep the whole section. If only points 1 to 4 of six are known, the range is [1, 5). If
// none is known, both ends meet at the record count and the range is empty.
void Profilo2D::Intervallo() {
    Primo = 0;
    Ultimo = Record.size();
    if (O.Tipo != 1 && O.Tipo != 3)
        return;
    const auto qualche = [&](size_t r) {
        for (int v = 0; v < Modelli.size(); ++v)
            if (NotaIn(r, v))
                return true;
        return false;
    };
    while (Primo < Record.size() && !qualche(Primo))
        ++Primo;
    while (Ultimo > Primo && !qualche(Ultimo - 1))
        --Ultimo;
}

// Needs the range from Intervallo, since M comes from its first point. Elevations are scanned over
// all records without harm, because the points trimmed off have none known.
void Profilo2D::Misure() {
    for (const ITesti& r : Righe) {
        if (!r.Fincatura())
            continue;
        D = std::max(D, Lunghezza(TitoloRiga(r), r.HTitolo * Mm));
        C = std::max(C, r.HScritta);
        G = std::max(G, r.HFinc);
        // A negative position puts the band above the profiles. These heights are summed here
        // because Ytop must leave room for them before anything is drawn.
        if (r.Pos < 0)
            Hup += r.HFinc * Mm;
    }
    C *= Mm;
    for (const RecordSezione& rec : Record)
        for (double z : rec.Z)
            if (Nota(z)) {
                Zmin = std::min(Zmin, z);
                Zmax = std::max(Zmax, z);
            }
    L = Record.empty() ? 0 : Record.back().Dprog;
    // Has to follow the scan, as two of the three rules start from the lowest elevation, and has
    // to precede H, which is measured from Q.
    Q = CalcolaQuotaRiferimento(O.TipoQRif, Zmin, O.QRifInf, O.QRifArr, O.QRif);
    H = (Zmax - Q) * O.FattAlt;
    M = Primo < Ultimo ? Record[Primo].Dprog : 0;
}

// Draws one polyline for each model through its known points. A point without an elevation is
// skipped, so the line runs straight between its neighbours.
void Profilo2D::Profili() {
    for (int v = 0; v < Modelli.size(); ++v) {
        std::vector<std::pair<double, double>> vertici;
        for (size_t r = Primo; r < Ultimo; ++r) {
            // Advances for unknown points too, because the announced total counts each point of
            // the range.
            if (Attesa)
                Attesa->Avanza(++Visitati);
            if (NotaIn(r, v))
                vertici.emplace_back(X0 + Record[r].Dprog - M, Y(Record[r].Z[size_t(v)]));
        }
        // A single known point makes no line, and neither the layer nor the polyline head is
        // created for it.
        if (vertici.size() < 2)
            continue;
        const int colore = ColoriModelli[v % 4];
        const bool perModello = O.TipoLayer == 1;
        const int layer = Layer(perModello ? "SZ_" + NomiModelli[v] : "SEZIONIZ", colore);
        // On the one layer of all profiles each still shows in its model's colour, the colour
        // its own layer has when the layers go by model.
        CreaTestaPolilinea({.Stato = CodiceDisegniRilievo});
        for (const auto& [x, y] : vertici)
            AggiungiVerticePolilinea(x, y, 0, 0, int(StatoCAD.ListaEntita.size()),
                                     {.Layer = layer,
                                      .Colore = perModello ? ColoreDaLayer : colore,
                                      .Stato = CodiceDisegniRilievo});
    }
}

// Called for each combination of model, point and band, so most calls belong to another model and
// end with an empty text. Besides drawing, it moves the state the next point relies on: Dp for
// partial distances, Dps and Zp for slopes.
void Profilo2D::ValoreRiga(const ITesti& riga, int v, size_t r, double b, double t) {
    const RecordSezione& rec = Record[r];
    const bool nota = NotaIn(r, v);
    const double z = rec.Z[size_t(v)];
    const bool primo = r == Primo;
    const ChiaveFinca chiave = LeggiChiaveFinca(riga.Chiave);
    // The key holds the place in the full list; taking off the unchecked items before it gives the
    // model's index here. With the third item checked and one before it unchecked, 2 - 1 makes it
    // model 1.
    const bool mio = chiave.Numero >= 0 && chiave.Numero - riga.ModelliEsclusi == v;
    QString testo;
    switch (chiave.Valore) {
    case ValoreFinca::Numero:
        // Numbers and names belong to the point, not to a model. Writing them in the first model's
        // pass alone keeps them from being drawn once per model.
        if (v == 0)
            testo = QString::number(rec.Punto);
        break;
    case ValoreFinca::Nome:
        if (v == 0)
            testo = rec.Nome;
        break;
    case ValoreFinca::Parziale:
        if (mio && nota) {
            // Measured from the last known point, since Dp moves only here. With known points at
            // 10 and 25 and an unknown one at 15, the value at 25 is 15.
            testo = Fisso(rec.Dprog - Dp, O.DecDist);
            Dp = rec.Dprog;
        } else if (mio && primo) {
            // In a row of type 3 this text is not written, because the elevation is unknown. Being
            // non-empty, it still gets the dividing line at the start of the profile drawn below.
            testo = "0";
        }
        break;
    case ValoreFinca::Progressiva:
        if (mio && (nota || primo))
            testo = Fisso(rec.Dprog - M, O.DecDist);
        break;
    case ValoreFinca::Pendenza:
        if (mio && nota) {
            // A dash marks a point with no earlier known elevation or no distance from it, which
            // would mean dividing by zero. Otherwise a rise of 3 over 20 gives 0.15, without the
            // unit factor Pendenze applies.
            testo = std::abs(rec.Dprog - Dps) > Tolleranza && Nota(Zp)
                        ? Fisso((z - Zp) / (rec.Dprog - Dps), O.DecDist)
                        : QStringLiteral("-");
            Dps = rec.Dprog;
            Zp = z;
        }
        break;
    case ValoreFinca::Quota:
        if (mio && nota)
            testo = Fisso(z, O.DecQuote);
        break;
    case ValoreFinca::Nessuno:
        break;
    }
    const bool generale = chiave.Numero < 0;
    const int layer = Layer(NomeLayerValore(chiave.Valore, O.TipoLayer == 1, NomiModelli.value(v)),
                            generale || O.TipoLayer != 1 ? Giallo : ColoriModelli[v % 4]);
    testo = testo.trimmed();
    // Leaving here also skips ticks and dividing lines, so a band gets them just for its own
    // values and not once for each model.
    if (testo.isEmpty())
        return;
    double hs = riga.HScritta * Mm;
    if (riga.TipoRiga == 2) {
        // Splits the height left over by the text into a short tick at either edge. A 14 mm band
        // with 1.8 mm text gives 12.2 / 8, about 1.5 mm; a point without an elevation gets longer
        // ticks, a fifth of that height.
        const double tacca = (riga.HFinc - riga.HScritta) * Mm / (nota ? 8 : 5);
        const int barbette = Layer("BARBETTE", Bianco);
        Linea(barbette, X0 + Xt, b, 0, X0 + Xt, b + tacca, 0);
        Linea(barbette, X0 + Xt, t, 0, X0 + Xt, t - tacca, 0);
        // When overlapping texts are to be left out, a value closer to the last known point than
        // its own height is skipped, except at the very start. A text turned upright extends to
        // the left of its insertion point, so half a height to the right centres it on the tick.
        if (!(O.ScritteSov == 1 && Xt - Xp <= hs && std::abs(Xt) >= Tolleranza))
            Valore(testo, layer, X0 + Xt + hs / 2, b + tacca, hs, std::numbers::pi / 2);
    } else if (riga.TipoRiga == 3) {
        Linea(Layer("LINEETTE", Bianco), X0 + Xt, b, 0, X0 + Xt, t, 0);
        // The dividing line is already drawn; a distance is written only when a known point closes
        // an interval of some width.
        if (!nota || std::abs(Xp - Xt) <= Tolleranza)
            return;
        double j = Lunghezza(testo, hs);
        // Tries full height, then half. A text 16 long in an interval of 10 becomes 8 at half
        // height, fits, and starts 1 past the left end.
        if (Xt - Xp < j) {
            hs /= 2;
            j = Lunghezza(testo, hs);
        }
        if (Xt - Xp >= j)
            Valore(testo, layer, X0 + Xp + (Xt - Xp) / 2 - j / 2,
                   b + (riga.HFinc - riga.HScritta) * Mm / 2, hs, 0);
        else if (O.ScritteSov != 1)
            Valore(testo, layer, X0 + Xp + (Xt - Xp) / 2 + hs / 2, b + ((t - b) - j / 2) / 2, hs,
                   std::numbers::pi / 2);
    }
}

// Writes one model's values along the bands and ties each known point of the profile to its place
// there. The state is set afresh here, as the previous model leaves its own behind.
void Profilo2D::Valori(int v) {
    // Height above the reference line where the drop lines bend, a third of the way up to the
    // lowest point. With the lowest point 6 above the reference and a factor of 1 they bend at 2.
    const double p3 = O.FattAlt * (Zmin - Q) / 3;
    // Starts one text height back, so that the first point, at 0, is not taken for crowded and
    // keeps its own place.
    Xt = -C;
    Xp = 0;
    Dp = 0;
    Dps = 0;
    Zp = Primo < Ultimo ? Record[Primo].Z[size_t(v)] : QuotaSconosciuta;
    const int proiez = Layer("PROIEZ", Giallo);
    for (size_t r = Primo; r < Ultimo; ++r) {
        if (Attesa)
            Attesa->Avanza(++Visitati);
        const double n = Record[r].Dprog - M;
        // When overlaps are to be moved, a point too near the previous place goes one text height
        // after it. With C 3.6, points at 0, 2 and 10 land at 0, 3.6 and 10, the last returning to
        // its true position.
        if (Xt + C > n && O.ScritteSov == 2)
            Xt += C;
        else
            Xt = n;
        const bool nota = NotaIn(r, v);
        if (nota) {
            // Two strokes: straight down from the profile, then slanting to the place of the
            // value, which may have been moved aside.
            Linea(proiez, X0 + n, Y(Record[r].Z[size_t(v)]), 0, X0 + n, Y0 + Q + p3, 0);
            Linea(proiez, X0 + n, Y0 + Q + p3, 0, X0 + Xt, Y0 + Q, 0);
        }
        // The bands come before Xp is updated, because the values in them need the place of the
        // previous known point and not of this one.
        PerFincatura(Righe, Mm, Y0 + Q, Ytop,
                     [&](const ITesti& riga, double b, double t) { ValoreRiga(riga, v, r, b, t); });
        if (nota)
            Xp = Xt;
    }
}

// Writes the slope of each stretch along the profile of one model. It stops at once when the model
// has no such row or the row is disabled.
void Profilo2D::Pendenze(int v) {
    const ITesti* riga = nullptr;
    for (const ITesti& r : Righe)
        if (r.Chiave.startsWith("PENDQ") && NumeroChiave(r.Chiave, 5) - r.ModelliEsclusi == v) {
            riga = &r;
            break;
        }
    if (!riga || !riga->Attivo || Primo >= Ultimo)
        return;
    double np = 0, zp = Record[Primo].Z[size_t(v)];
    // The unit setting is a power of ten from 0 to 3: with 2, a rise of 3 over 20 is written as
    // 15, a percentage.
    const double scala = std::pow(10.0, O.UMPend);
    for (size_t r = Primo; r < Ultimo; ++r) {
        if (!NotaIn(r, v))
            continue;
        const double n = Record[r].Dprog - M, z = Record[r].Z[size_t(v)];
        if (std::abs(n - np) > Tolleranza && Nota(zp)) {
            const double s = (z - zp) / (n - np);
            const double a = CalcolaAngoloDirezione(n - np, z - zp, 0, 0);
            const QString testo = Fisso(scala * s, O.DecDist);
            const double hs = riga->HScritta * Mm, j = Lunghezza(testo, hs);
            // Half the interval plus half the text, measured back from the current point. An
            // interval of 20 and a text of 8 give 14, leaving 6 at either end.
            const double e = (n - np - j) / 2 + j;
            Etichetta(testo, Layer(NomeLayer("PENDENZE", "PEND_", v), Magenta),
                      X0 + n + std::cos(a) * e, Y(z) + std::sin(a) * e, hs, a - std::numbers::pi);
        }
        // Reached for known points only, so a slope spans any unknown points in between.
        np = n;
        zp = z;
    }
}

// Numbers the areas enclosed between the first two models. It works where both have elevations,
// splits that stretch at the points chosen by the section type, and puts a label in each part.
void Profilo2D::Aree() {
    const ITesti* arq = RigaAttiva(Righe, "ARQ");
    if (Modelli.size() < 2 || Primo >= Ultimo)
        return;
    const auto primoNoto = [&](int v) {
        size_t r = Primo;
        while (r < Ultimo && !NotaIn(r, v))
            ++r;
        return r;
    };
    const auto ultimoNoto = [&](int v) {
        size_t r = Ultimo;
        while (r > Primo && !NotaIn(r - 1, v))
            --r;
        return r; // one past
    };
    // The later start and the earlier end bound the common stretch. If one model is known at
    // points 0 to 8 and the other at 2 to 6, the range is [2, 7), the end being one past the last.
    const size_t inizio = std::max(primoNoto(0), primoNoto(1));
    const size_t fine = std::min(ultimoNoto(0), ultimoNoto(1));
    if (inizio >= fine)
        return;
    double np = Record[inizio].Dprog - M;
    int contatore = 0;
    for (size_t r = inizio + 1; r < fine; ++r) {
        // For type 1 each known point of the first model closes an area. Otherwise an area closes
        // where the two profiles meet, and at the last common point so that the final one is not
        // lost.
        const bool punto =
            O.Tipo == 1 ? NotaIn(r, 0)
                        : std::abs(Record[r].Z[0] - Record[r].Z[1]) < Tolleranza || r == fine - 1;
        if (!punto)
            continue;
        const double n = Record[r].Dprog - M;
        // The counter rises with the label, so a stretch of no width uses no number and the labels
        // run S1, S2, S3 without gaps.
        if (arq && std::abs(n - np) > Tolleranza) {
            const QString testo = "S" + QString::number(++contatore);
            double hs = arq->HScritta * Mm, j = Lunghezza(testo, hs);
            if (n - np < j) {
                hs /= 2;
                j = Lunghezza(testo, hs);
            }
            // Placed midway between the reference line and the lowest elevation, under the
            // profiles, and moved from there if another text is in the way.
            Etichetta(testo, Layer("AREE", Giallo), X0 + np + (n - np - j) / 2, Y0 + (Q + Zmin) / 2,
                      hs, 0);
        }
        np = n;
    }
}

// Frames the bands and writes their titles to the left of the section. The lower limit that
// PerFincatura returns is kept for the caller, who places the next section below it.
void Profilo2D::Tavola() {
    const int tavola = Layer("TAVOLA", Bianco);
    const double xl = X0 - FattoreTitoli * D, xr = X0 + L + O.Distanza / 2;
    Ybasso = PerFincatura(Righe, Mm, Y0 + Q, Ytop, [&](const ITesti& riga, double b, double t) {
        Linea(tavola, xl, b, 0, xr, b, 0);
        Linea(tavola, xl, b, 0, xl, t, 0);
        Testo(TitoloRiga(riga), tavola, X0 - FattoreTitoli * D * RientroTitoli,
              b + (riga.HFinc - riga.HTitolo) * Mm / 2, 0, riga.HTitolo * Mm, 0);
    });
    // The bands draw just their lower and left sides, so the reference line, and the top line when
    // there are bands above the profiles, are added here to close them.
    Linea(tavola, xl, Y0 + Q, 0, xr, Y0 + Q, 0);
    if (Hup > 0)
        Linea(tavola, xl, Ytop, 0, xr, Ytop, 0);
}

// The steps depend on each other: the range fixes the first distance, the measures fix the
// reference line, and the height must be final before Ytop, which the bands use. The four outputs
// are set at the end, once the insertion point is no longer needed.
double Profilo2D::Disegna(double& x0, double& y0, double& xDestra, double& yBasso) {
    X0 = x0;
    Y0 = y0;
    Intervallo();
    // Twice the models times the points, since both the profile pass and the value pass go through
    // all of them.
    FaseAttesa attesa(TraduciFormato("Disegno sezione %s...", {Sezione}),
                      int(Modelli.size() * std::max<size_t>(Ultimo - Primo, 0) * 2), 50);
    Attesa = &attesa;
    Misure();
    const ITesti* scal = RigaAttiva(Righe, "SCAL");
    QString tH, tV;
    if (scal) {
        tH = "1:" + QString::number(std::lround(double(O.Scala)));
        // Stretched heights make the vertical scale larger: 1:2000 with a factor of 5 is shown as
        // 1:400.
        tV = "1:" + QString::number(std::lround(O.Scala / O.FattAlt));
        const double ls =
            std::max(Lunghezza(tH, scal->HScritta * Mm), Lunghezza(tV, scal->HScritta * Mm));
        // Raises the area above the reference line to hold the scale symbol, whose top
        // DisegnaSimboloScala puts at five times hf plus 2.5 text lengths. Changing the symbol's
        // size there means changing this too.
        H = std::max(H, scal->HFinc * Mm * 5 + 2.5 * ls);
    }
    Ytop = Y0 + Q + H + Hup + G;
    if (const ITesti* qrif = RigaAttiva(Righe, "QRIF")) {
        QString titolo = qrif->Titolo + " %s";
        DisegnaEtichettaQuotaRiferimento(titolo.replace("%s", Fisso(Q, O.DecQuote)).trimmed(),
                                         qrif->HFinc * Mm, qrif->HTitolo * Mm, Y0 + Q, X0);
    }
    if (scal)
        DisegnaSimboloScala(tH, tV, scal->HFinc * Mm, scal->HScritta * Mm, Y0 + Q, X0);
    Profili();
    // The values of all models come before the first label: they stay where their bands put them,
    // and labels can avoid only texts already placed.
    for (int v = 0; v < Modelli.size(); ++v)
        Valori(v);
    if (O.Tipo != 1 && O.Tipo != 3)
        for (int v = 0; v < Modelli.size(); ++v)
            Pendenze(v);
    else
        Aree();
    Tavola();
    double k = H + Hup;
    const int tavola = Layer("TAVOLA", Bianco);
    // The section name goes above everything else and adds its height to k, from which the upper
    // limit returned to the caller is computed.
    if (const ITesti* nsez = RigaAttiva(Righe, "NSEZ")) {
        Testo(nsez->Titolo + " " + Sezione, tavola, X0, Y0 + Q + k + nsez->HFinc + G, 0,
              nsez->HTitolo * Mm, 0);
        k += nsez->HTitolo * Mm;
    }
    // Vertical axis, from the reference line up to the top of the profiles or of the scale symbol,
    // whichever is higher.
    Linea(tavola, X0, Y0 + Q, 0, X0, Y0 + Q + H, 0);
    // One tick per whole drawn level above the reference line.
    if (O.RiferimentiQuota)
        for (double livello = std::trunc(Q) + 1; livello < Q + H; livello += 1)
            Linea(tavola, X0, Y0 + livello, 0, X0 + 0.5, Y0 + livello, 0);
    xDestra = X0 + L + O.Distanza / 2;
    yBasso = Ybasso;
    x0 = X0 - FattoreTitoli * D;
    y0 = Y0 + Q + k + G;
    // The progress object ends with this function, so the pointer to it is cleared first.
    Attesa = nullptr;
    return Q;
}

} // namespace

// Builds the rows of a 2D sheet in their fixed order, each with its stored settings. Modes 1 and 3
// compare exactly two models, named by q1 and q2; the others take the checked items, where spunte
// holds one character per item and "1" means checked.
std::vector<ITesti> CostruisciElencoTesti2D(int modo, const QStringList& voci,
                                            const QString& spunte, const QString& q1,
                                            const QString& q2) {
    std::vector<ITesti> righe;
    SemiFince semi;
    // Takes band 1. Each model then takes three, so the first gets 2 to 4 and the second 5 to 7.
    AggiungiRiga(righe, "NUMP", Traduci("Numero punto"), 2, {}, 0, semi.Verticale("9999"));
    AggiungiRiga(righe, "NOMEP", Traduci("Nome punto"), 2);
    const auto modello = [&](int n, const QString& nome, int esclusi, bool pendenze) {
        RigheModello(righe, n, nome, esclusi, pendenze, &semi);
    };
    if (modo == 1 || modo == 3) {
        modello(0, q1, 0, false);
        modello(1, q2, 0, false);
        AggiungiRiga(righe, "ARQ", Traduci("Area sezione"), 4);
    } else {
        int esclusi = 0;
        for (int n = 0; n < voci.size(); ++n) {
            // Past the end of the string mid gives an empty text, so items it does not cover count
            // as unchecked.
            if (spunte.mid(n, 1) != "1") {
                ++esclusi;
                continue;
            }
            modello(n, voci[n], esclusi, true);
        }
    }
    AggiungiRiga(righe, "QRIF", Traduci("Quota di riferimento"), 0);
    AggiungiRiga(righe, "SCAL", Traduci("Scala"), 0);
    AggiungiRiga(righe, "NSEZ", Traduci("Nome sezione"), 0);
    return righe;
}

// No seeds are passed here, so the bands keep the plain defaults, and no excluded items are
// recorded although the keys still hold places in the full list.
std::vector<ITesti> CostruisciElencoTesti3D(const QStringList& voci, const QString& spunte) {
    std::vector<ITesti> righe;
    AggiungiRiga(righe, "NUMP", Traduci("Numero punto"), 2);
    AggiungiRiga(righe, "NOMEP", Traduci("Nome punto"), 2);
    for (int n = 0; n < voci.size(); ++n)
        if (spunte.mid(n, 1) == "1")
            RigheModello(righe, n, voci[n], 0, true);
    AggiungiRiga(righe, "NSEZ", Traduci("Nome sezione"), 0);
    return righe;
}

// Uses the same key and section as AggiungiRiga, so the next list built finds these values.
void ScriviElencoTesti(const std::vector<ITesti>& righe) {
    for (const ITesti& r : righe)
        ImpostazioniRiga.Scrivi(r, {r.Chiave, SezioneTestiSezioni});
}

// Type 1 rounds the lowest elevation down to a step, type 2 goes a fixed amount below it, and the
// rest take the given elevation. The step must be greater than zero, which OpzioniDaImpostazioni
// checks for type 1.
double CalcolaQuotaRiferimento(int tipo, double zmin, double inferiore, double arrotondamento,
                               double fissa) {
    if (tipo == 1) {
        // Truncation goes towards zero, hence the extra step for negative elevations. With a step
        // of 5, 103.7 gives 100, while -3.7 truncates to 0 and becomes -5.
        const double q = std::trunc(zmin / arrotondamento) * arrotondamento;
        return zmin >= 0 ? q : q - arrotondamento;
    }
    if (tipo == 2)
        return zmin - inferiore;
    return fissa;
}

double DisegnaProfiloSezione2D(const QString& lavoro, const QString& sezione,
                               const OpzioniProfilo2D& opzioni, double& x0, double& y0,
                               double& xDestra, double& yBasso, const std::vector<ITesti>& righe,
                               const QStringList& modelli, const Tabella& tabella) {
    return Profilo2D(lavoro, sezione, opzioni, righe, modelli, tabella)
        .Disegna(x0, y0, xDestra, yBasso);
}

// Draws the text ending at x0, a line under it at height h1, and a triangle whose tip touches the
// reference line h1 to the left of x0.
void DisegnaEtichettaQuotaRiferimento(const QString& testo, double h1, double ht, double yRef,
                                      double x0) {
    const int layer = AggiungiLayer("QRIF", Bianco, 0, StatoCAD.ListaLayer, 0);
    const QString t = testo.trimmed();
    const double lunghezza = Lunghezza(t, ht);
    Testo(t, layer, x0 - lunghezza, yRef + h1 + ht / 3, 0, ht, 0);
    Linea(layer, x0 - lunghezza, yRef + h1, 0, x0, yRef + h1, 0);
    Linea(layer, x0 - 2 * h1, yRef + h1, 0, x0 - h1, yRef, 0);
    Linea(layer, x0, yRef + h1, 0, x0 - h1, yRef, 0);
}

// Draws two arrows from a common corner, left of x0, each with its scale beside it. Both are sized
// by the longer text so that they match.
void DisegnaSimboloScala(const QString& testoOriz, const QString& testoVert, double hf, double hs,
                         double yRef, double x0) {
    const int layer = AggiungiLayer("Scala", Bianco, 0, StatoCAD.ListaLayer, 0);
    const double ls = std::max(Lunghezza(testoOriz, hs), Lunghezza(testoVert, hs));
    // With a text length of 10 the arrows are 25 long and their heads 2.5. The horizontal one ends
    // 2 * hf short of x0, whatever the length of the text.
    const double a = 2.5 * ls, t = a / 10;
    const double xa = x0 - (2 * hf + a), ya = yRef + 5 * hf;
    Linea(layer, xa - t, ya, 0, xa + a, ya, 0);
    Linea(layer, xa + a, ya, 0, xa + a - t, ya - t, 0);
    Linea(layer, xa + a, ya, 0, xa + a - t, ya + t, 0);
    Linea(layer, xa + a - t, ya + t, 0, xa + a - t, ya - t, 0);
    Linea(layer, xa, ya - t, 0, xa, ya + a, 0);
    Linea(layer, xa, ya + a, 0, xa - t, ya + a - t, 0);
    Linea(layer, xa, ya + a, 0, xa + t, ya + a - t, 0);
    Linea(layer, xa + t, ya + a - t, 0, xa - t, ya + a - t, 0);
    Testo(testoOriz, layer, xa - t + (a - ls) / 2, ya - hf, 0, hs, 0);
    Testo(testoVert, layer, xa - hf + 0.9 * hs, ya - t + (a - ls) / 2, 0, hs, std::numbers::pi / 2);
}

const std::vector<int>& ScaleTestiSezioni() {
    static const std::vector<int> scale{50,   100,  200,  250,  500,  1000, 1440,
                                        1500, 2000, 2880, 4000, 5000, 10000};
    return scale;
}

// Any value outside the list, zero and negatives included, becomes 2000, so the size of a
// millimetre derived from it is positive.
int ScalaTestiValida(int scala) {
    const auto& s = ScaleTestiSezioni();
    return std::find(s.begin(), s.end(), scala) != s.end() ? scala : 2000;
}

// The section name is read apart from the group of common settings, and a stored scale that the
// list does not offer is replaced before anyone uses it.
void LeggiImpostazioniComuni(const QString& s, ImpostazioniDisegnoSezione& i) {
    i.NomeSez = NomeSezioneDisegno.Valore(s);
    ImpostazioniComuni.Leggi(i, s);
    i.ScalaTesti = ScalaTestiValida(i.ScalaTesti);
}

void ScriviImpostazioniComuni(const QString& s, const ImpostazioniDisegnoSezione& i,
                              bool conNomeSezione) {
    // When false, the name already stored is left alone, so a group dialog does not replace the
    // section chosen for single drawings.
    if (conNomeSezione)
        NomeSezioneDisegno.Scrivi(i.NomeSez, s);
    ImpostazioniComuni.Scrivi(i, s);
}

ImpostazioniDisegno2D LeggiImpostazioniDisegno2D() {
    const QString& s = SezioneDisegno2D;
    ImpostazioniDisegno2D i;
    LeggiImpostazioniComuni(s, i);
    ImpostazioniDisegno2DProprie.Leggi(i, s);
    return i;
}

void ScriviImpostazioniDisegno2D(const ImpostazioniDisegno2D& i, bool conNomeSezione) {
    const QString& s = SezioneDisegno2D;
    ScriviImpostazioniComuni(s, i, conNomeSezione);
    ImpostazioniDisegno2DProprie.Scrivi(i, s);
}

// Converts the stored texts into drawing options and reports the first problem found. All the
// options are filled even then, with 0 for numbers that cannot be read, so the caller must not use
// them after a false result.
bool OpzioniDaImpostazioni(const ImpostazioniDisegno2D& imp, int tipo, OpzioniProfilo2D& o,
                           QString& errore) {
    const auto reale = [&](const QString& testo, double& valore, const char* messaggio) {
        const auto v = LeggiNumeroReale(testo);
        if (!v && errore.isEmpty())
            errore = Traduci(messaggio);
        valore = v.value_or(0);
    };
    const auto intero = [&](const QString& testo, int& valore, const char* messaggio) {
        if (!ControllaIntero(testo.trimmed()) && errore.isEmpty())
            errore = Traduci(messaggio);
        valore = ConvertiTestoIntero(testo.trimmed());
    };
    errore.clear();
    o.Tipo = tipo;
    o.RiferimentiQuota = imp.DisRifQ;
    // Choices are brought into range silently, since they come from lists; typed numbers are
    // refused with a message instead.
    o.TipoQRif = std::clamp(imp.TipoQRif, 0, 2);
    o.TipoLayer = imp.TipoLayer == 1 ? 1 : 0;
    o.UMPend = std::clamp(imp.UMPend, 0, 3);
    o.ScritteSov = std::clamp(imp.ScritteSov, 0, 2);
    o.Scala = ScalaTestiValida(imp.ScalaTesti);
    reale(imp.FattAlt, o.FattAlt,
          "Attenzione: il rapporto deformazione scala altezze non è corretto");
    reale(imp.QRif, o.QRif, "Attenzione: la quota di riferimento non è corretta");
    reale(imp.QRifArr, o.QRifArr, "Attenzione: la quota di riferimento non è corretta");
    reale(imp.QRifInf, o.QRifInf, "Attenzione: la quota di riferimento non è corretta");
    intero(imp.DecQuote, o.DecQuote, "Attenzione: il numero decimale quote non è corretto");
    intero(imp.DecDist, o.DecDist, "Attenzione: il numero decimale distanze non è corretto");
    reale(imp.DistRig, o.Distanza, "Attenzione: la distanza tra le righe non è corretta");
    // Returns before the range checks, which assign the message outright and would replace the one
    // for the first bad number, read as 0.
    if (!errore.isEmpty())
        return false;
    // F divides the vertical scale and the rounding step divides the lowest elevation.
    if (!(o.FattAlt > 0))
        errore = Traduci("Attenzione: il rapporto deformazione scala altezze non è corretto");
    else if (o.TipoQRif == 1 && !(o.QRifArr > 0))
        errore = Traduci("Attenzione: la quota di riferimento deve essere maggiore di zero");
    return errore.isEmpty();
}

// Lists the models the user can check. The order matters, since the check string refers to items
// by position. For groups it is the order in which names first turn up across the registered
// sections; for a single one, the models of its file, or those of the job's points when there is
// no such file.
bool VociModelliDisegno(int modo, const QString& nomeSez, QStringList& voci, bool avvisa) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    voci.clear();
    if (modo >= 10) {
        Tabella registro;
        if (!registro.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".veg")) {
            if (avvisa)
                MostraMessaggio(Traduci("Attenzione: impossibile accedere al gruppo di sezioni!"),
                                MB_OK | MB_ICONWARNING);
            return false;
        }
        for (int r = 0; r < registro.ContaRecord(); ++r) {
            if (registro.Cancellato(r))
                continue;
            // The register may hold a path with an extension; only the folder and the last
            // extension are removed, so a name such as A.1 with an extension keeps its dot.
            const QString nome =
                QFileInfo(registro.LeggiTesto(r, "SEZIONE").trimmed()).completeBaseName();
            // A registered section whose file is gone is passed over without a message and adds no
            // models.
            if (!EsisteFile(FileSezione(nome)))
                continue;
            for (const QString& m : LeggiNomiModelliSezione(nullptr, nome, lavoro))
                if (!voci.contains(m))
                    voci.append(m);
        }
        return true;
    }
    voci = !nomeSez.isEmpty() && EsisteFile(FileSezione(nomeSez))
               ? LeggiNomiModelliSezione(nullptr, nomeSez, lavoro)
               : LeggiNomiModelliPunti(nullptr, lavoro);
    return true;
}

// Reads the string by the same rule as CostruisciElencoTesti2D. With items A, B, C and "101" the
// result is A, C, and C has index 1, its number 2 less the one item excluded.
QStringList VociSpuntate(const QStringList& voci, const QString& spunte) {
    QStringList scelte;
    for (int n = 0; n < voci.size(); ++n)
        if (spunte.mid(n, 1) == "1")
            scelte.append(voci[n]);
    return scelte;
}

// Drops the entities added from this index on. When there are none, nothing is signalled.
void EliminaEntitaDaRiga(size_t primaRiga) {
    auto& lista = StatoCAD.ListaEntita;
    if (primaRiga >= lista.size())
        return;
    lista.erase(lista.begin() + std::ptrdiff_t(primaRiga), lista.end());
    SegnalaEntitaModificate();
}

namespace {

// What a command reads once the dialog has stored its settings.
struct Comando2D {
    ImpostazioniDisegno2D Imp;
    OpzioniProfilo2D Opzioni;
    std::vector<ITesti> Righe;
    QStringList Voci, Scelte; // the model items and the checked ones
};

// The settings of mode `modo`, refused with their message when the drawing cannot use them.
bool PreparaComando(int modo, Comando2D& c) {
    // Fills the command step by step: options from the settings, then the items, the checked ones
    // and the rows. A failure returns false after its message, with the rest of the command still
    // empty.
    c.Imp = LeggiImpostazioniDisegno2D();
    QString errore;
    if (!OpzioniDaImpostazioni(c.Imp, modo % 10, c.Opzioni, errore)) {
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!VociModelliDisegno(modo, c.Imp.NomeSez, c.Voci, true))
        return false;
    c.Scelte = VociSpuntate(c.Voci, c.Imp.ElencoQuote);
    // The last digit is the drawing type, as groups add 10 to it: mode 11 builds the rows of type
    // 1. Types other than 1 and 3 share the list with slopes.
    c.Righe = CostruisciElencoTesti2D(modo % 10 == 1 || modo % 10 == 3 ? modo % 10 : 2, c.Voci,
                                      c.Imp.ElencoQuote, c.Imp.Q1, c.Imp.Q2);
    return true;
}

// The columns of the display names that the open section has, in the names' order.
QStringList ColonneModelli(const Tabella& sezione, const QStringList& nomi) {
    QStringList colonne;
    for (const QString& nome : nomi) {
        // A name whose column the table lacks adds nothing, so the result can be shorter than the
        // list of names.
        const QString c = CercaCampoModello(&sezione, GlobaliLavoro.NomeLavoro, nome);
        if (!c.isEmpty() && sezione.PosizioneCampo(c) >= 0)
            colonne.append(c);
    }
    return colonne;
}

// The area report of an accounting section, one tenth of the drawing's width right of it.
void RelazioneArea(const Comando2D& c, const QString& sezione, const QStringList& colonne,
                   double x0, double y0, double xDestra) {
    // value() gives an empty name when a column is missing, where plain indexing would read past
    // the end of the list.
    ScriviRelazioneAreaDisegno(sezione, colonne.value(0), colonne.value(1),
                               LeggiNumeroReale(c.Imp.RelazHTesto).value_or(1.8), c.Opzioni.Scala);
    // Sets the current layer and colour before the report is drawn; MostraDisegnoSezioni puts the
    // layer back to 0 afterwards.
    StatoCAD.LayerCorrente = AggiungiLayer("RELAZIONE", Bianco, 0, StatoCAD.ListaLayer, 0);
    StatoCAD.ColoreCorrente = ColoreDaLayer;
    const int esito =
        c.Opzioni.Tipo == 1
            ? CalcolaAreaSezioneTrapezi(sezione, colonne.value(0), colonne.value(1), 0)
            : CalcolaAreaSezioneQuotaRif(sezione, colonne.value(0), colonne.value(1), 0,
                                         c.Opzioni.QRif);
    if (esito != AreaEseguita)
        return;
    double xFine = 0, yFine = 0;
    // x0 is by now the left limit of the drawing, not the insertion point. A section from -20 to
    // 180 is 200 wide, so the report starts at 200.
    DisegnaRelazioneAreaSezione(xDestra + (xDestra - x0) / 10, y0, xFine, yFine);
}

} // namespace

const UltimoDisegno2D& UltimaSezioneDisegnata2D() {
    return Ultimo;
}

// Settings are checked and the section opened before the drawing is prepared, so a wrong setting
// or a missing file stops the command with the current drawing as it was.
int DisegnaSezione2D(int tipo) {
    if (!ServiziRilievo.DialogoDisegno2D(tipo))
        return Disegno2DAnnullato;
    Comando2D c;
    if (!PreparaComando(tipo, c))
        return Disegno2DAnnullato;
    c.Opzioni.Distanza = 0; // one section: nothing follows it
    const QString sezione = c.Imp.NomeSez;
    Tabella tabella;
    if (sezione.isEmpty() || !tabella.Apri(FileSezione(sezione))) {
        MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro!"),
                        MB_OK | MB_ICONWARNING);
        return Disegno2DNonAperto;
    }
    const bool contabile = tipo == 1 || tipo == 3;
    const QStringList colonne =
        ColonneModelli(tabella, contabile ? QStringList{c.Imp.Q1, c.Imp.Q2} : c.Scelte);
    if (!PreparaDisegnoRilievo(c.Imp.NuovoDisegno, 4))
        return Disegno2DNuovoDisegnoAbbandonato;
    double x0 = 0, y0 = 0, xDestra = 0, yBasso = 0;
    {
        // The block ends the life of this object before the drawing is saved.
        RigenerazioneUnica unaSola;
        Ultimo = {sezione,
                  DisegnaProfiloSezione2D(GlobaliLavoro.NomeLavoro, sezione, c.Opzioni, x0, y0,
                                          xDestra, yBasso, c.Righe, colonne, tabella),
                  c.Opzioni.FattAlt};
        // The area report below opens the section again.
        tabella.Abbandona();
        // Follows the drawing because it needs the limits the section returned, and is made for
        // the two area types alone.
        if (contabile && c.Imp.GenRelaz)
            RelazioneArea(c, sezione, colonne, x0, y0, xDestra);
        MostraDisegnoSezioni();
    }
    SalvaDisegnoRilievo(QStringLiteral("PS_"), sezione);
    return Disegno2DEseguito;
}

namespace {

// "Una per foglio".
int GruppoUnaPerFoglio(const Comando2D& c, const Tabella& registro) {
    // Each section starts from the origin, as the one before it is removed from the drawing first.
    return DisegnaSezioniUnaPerFoglio(
        SezioniRegistrate(registro), c.Imp.NuovoDisegno,
        [&](const Tabella& tabella, const QString& sezione) {
            double x0 = 0, y0 = 0, xDestra = 0, yBasso = 0;
            DisegnaProfiloSezione2D(GlobaliLavoro.NomeLavoro, sezione, c.Opzioni, x0, y0, xDestra,
                                    yBasso, c.Righe, ColonneModelli(tabella, c.Scelte), tabella);
        });
}

} // namespace

void MostraSezioneSulFoglio(double x0, double y0, double xDestra, double yBasso) {
    {
        // Zooms to the section just drawn, then to the whole sheet, with a pause on each. The
        // repaint stands outside each block, after the object that groups the regenerations is
        // gone.
        RigenerazioneUnica unaSola;
        RigeneraListaVisualizzazione();
        EseguiZoomFinestra(x0, y0, xDestra, yBasso);
    }
    RigeneraDisegno(false);
    Pausa(PausaSezione);
    {
        RigenerazioneUnica unaSola;
        RigeneraListaVisualizzazione();
        EseguiZoomTutto();
    }
    RigeneraDisegno(false);
    Pausa(PausaSezione);
}

namespace {

// "Tutte sullo stesso foglio": columns of NumRighe sections, saved as RG_<job>.dxf.
int GruppoStessoFoglio(const Comando2D& c, const Tabella& registro) {
    // At least one, since the number is the divisor that decides when a column is full.
    const int perColonna = std::max(1, c.Imp.NumRighe);
    const double dist = c.Opzioni.Distanza;
    double cx = 0, cy = 0, xmax = 0;
    int contatore = 0;
    for (const QString& sezione : SezioniRegistrate(registro)) {
        Tabella tabella;
        // A section that cannot be opened is not counted, so it leaves no gap in the column.
        if (!ApriSezioneGruppo(tabella, sezione))
            continue;
        // Copies, because the call replaces them with the limits of the drawing while cx and cy
        // must still hold the insertion point for the next placement.
        double x0 = cx, y0 = cy, xDestra = 0, yBasso = 0;
        {
            RigenerazioneUnica unaSola;
            DisegnaProfiloSezione2D(GlobaliLavoro.NomeLavoro, sezione, c.Opzioni, x0, y0, xDestra,
                                    yBasso, c.Righe, ColonneModelli(tabella, c.Scelte), tabella);
            // Let go before the pause, which hands the program back to the user.
            tabella.Abbandona();
        }
        xmax = std::max(xmax, xDestra);
        // Each repaint takes the whole sheet drawn so far: only worth it while someone watches.
        if (PauseAttive())
            MostraSezioneSulFoglio(x0, y0, xDestra, yBasso);
        if (++contatore % perColonna == 0) {
            // Starts a new column right of the widest section so far. The last term makes room for
            // the titles left of the insertion point: with cx 0, x0 -20, xmax 180 and dist 5 the
            // next point is 205.
            cx = xmax + dist + (cx - x0);
            cy = 0;
        } else {
            // Moves down by the gap and by the height this section had above its insertion point.
            // From cy 0, with top 130, bottom 60 and dist 5, the next goes to -75, and its top to
            // 55 if it is as high.
            cy = yBasso - dist - (y0 - cy);
        }
    }
    {
        RigenerazioneUnica unaSola;
        MostraDisegnoSezioni();
    }
    SalvaDisegnoRilievo(QStringLiteral("RG_"), QString(), DomandaSovrascrittura::Sempre);
    return Disegno2DEseguito;
}

} // namespace

int DisegnaGruppoSezioni2D(int tipo) {
    // The added 10 tells the dialog and PreparaComando that this is a group, so the models come
    // from all registered sections.
    const int modo = tipo + 10;
    if (!ServiziRilievo.DialogoDisegno2D(modo))
        return Disegno2DAnnullato;
    Comando2D c;
    if (!PreparaComando(modo, c))
        return Disegno2DAnnullato;
    c.Opzioni.Tipo = tipo;
    c.Opzioni.RiferimentiQuota = false;
    const bool unaPerFoglio = c.Imp.Disposizione == 1;
    // The register first: a group that cannot be read leaves the drawing as it was.
    Tabella registro;
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".veg")) {
        MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro!"),
                        MB_OK | MB_ICONWARNING);
        return Disegno2DNonAperto;
    }
    // With one section per sheet this step is left to DisegnaSezioniUnaPerFoglio, which has to ask
    // about existing files first.
    if (!unaPerFoglio && !PreparaDisegnoRilievo(c.Imp.NuovoDisegno, 4))
        return Disegno2DNuovoDisegnoAbbandonato;
    const int esito =
        unaPerFoglio ? GruppoUnaPerFoglio(c, registro) : GruppoStessoFoglio(c, registro);
    return esito;
}

// Reports the failure itself and returns false, so a group can go on with the next section.
bool ApriSezioneGruppo(Tabella& tabella, const QString& sezione) {
    if (tabella.Apri(FileSezione(sezione)))
        return true;
    MostraMessaggio(TraduciFormato("Attenzione: impossibile aprire la sezione %s", {sezione}),
                    MB_OK | MB_ICONWARNING);
    return false;
}

// Keeps the order of the register and leaves out deleted records; whether each file exists is
// found out when it is opened.
QStringList SezioniRegistrate(const Tabella& registro) {
    QStringList sezioni;
    for (int r = 0; r < registro.ContaRecord(); ++r)
        if (!registro.Cancellato(r))
            sezioni.append(
                QFileInfo(registro.LeggiTesto(r, "SEZIONE").trimmed()).completeBaseName());
    return sezioni;
}

void MostraDisegnoSezioni() {
    // Leaves the area report's layer, so that what the user draws next does not end up on it.
    StatoCAD.LayerCorrente = 0;
    MostraDisegnoRilievo();
    ImpostaColoriLayer(ColoriSezioni);
    ImpostaColoriLayer(ColoriPianoQuotato);
    ImpostaColoriLayer(ColoriFoglio);
}

int DisegnaSezioniUnaPerFoglio(const QStringList& sezioni, int nuovoDisegno,
                               const DisegnoSezioneAperta& disegna) {
    // One question for the whole group, before anything is drawn.
    const bool chiedi = ZovIni::SalvataggiAutomatici.Valore();
    // The first existing file decides for the whole group: a yes ends the search, any other answer
    // ends the command before the drawing is touched.
    for (const QString& sezione : sezioni) {
        const QString file = StatoCAD.CartellaDisegni + "PS_" + sezione + ".dxf";
        if (!chiedi || !EsisteFile(file))
            continue;
        if (MostraMessaggio(
                TraduciFormato("Attenzione: Il dxf %s esiste già! Sovrascriverlo?", {file}),
                MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return Disegno2DEseguito;
        break;
    }
    if (!PreparaDisegnoRilievo(nuovoDisegno, 4))
        return Disegno2DNuovoDisegnoAbbandonato;
    // Whatever the drawing already holds stays below this index and is saved with each sheet; only
    // the sections drawn after it are replaced.
    const size_t inizio = StatoCAD.ListaEntita.size();
    for (const QString& sezione : sezioni) {
        Tabella tabella;
        if (!ApriSezioneGruppo(tabella, sezione))
            continue;
        // Removes the previous section just before drawing the next and not after saving, so the
        // last one stays on the screen.
        EliminaEntitaDaRiga(inizio);
        {
            RigenerazioneUnica unaSola;
            disegna(tabella, sezione);
            // Let go before the pause, which hands the program back to the user.
            tabella.Abbandona();
            MostraDisegnoSezioni();
        }
        RigeneraDisegno(false);
        Pausa(PausaSezione);
        // The question about overwriting was answered for the group above, so it is not put again
        // for each file.
        SalvaDisegnoRilievo(QStringLiteral("PS_"), sezione, DomandaSovrascrittura::Mai);
    }
    return Disegno2DEseguito;
}
