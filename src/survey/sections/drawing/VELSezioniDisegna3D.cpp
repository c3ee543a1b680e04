/*
 * Draws a cross section in space: each chosen model's profile becomes a 3D polyline over the
 * section's plan trace, with exaggerated elevations, and the data bands and title column follow
 * the same trace. A command shows its dialog, reads the stored settings back, checks them, builds
 * the items and rows, then hands each open section to Profilo3D. That class loads the rows once,
 * measures, then draws profiles, values, slopes and table in that order, since the later steps use
 * the heights and widths measured first. A single section is drawn and saved here; the register
 * goes one section per sheet through the shared 2D routine.
 */
#include "survey/sections/drawing/VELSezioniDisegna3D.h"

#include "platform/ImpostazioniIni.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/drawing/VELSezioniDisegnoComune.h"
#include "survey/sections/store/VELSezioni.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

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
using DisegnoSezione::PerFincatura;
using DisegnoSezione::RecordSezione;
using DisegnoSezione::RientroTitoli;
using DisegnoSezione::Rosso;
using DisegnoSezione::Testo;
using DisegnoSezione::Tolleranza;
using DisegnoSezione::ValoreFinca;
using DisegnoSezione::Verde;

// Slot colours by the model's place among those drawn, modulo 6. Slots 0 and 4 are both yellow, so
// the first and fifth models look alike, and the seventh starts again from the first.
constexpr int ColoriModelli[6] = {Giallo, Rosso, Verde, Ciano, Giallo, Magenta};

// The caption takes the place of "%s". Misure measures and Tavola draws through this same
// function, so the column width matches the text written.
QString TitoloRiga(const ITesti& r) {
    QString t = r.Titolo;
    return t.replace("%s", r.Descrizione);
}

// The first row with the key decides: if it is off the search stops there. Null therefore means
// either missing or switched off. The pointer is into `righe` and lasts only as long as that
// vector is unchanged.
const ITesti* RigaAttiva(const std::vector<ITesti>& righe, const QString& chiave) {
    for (const ITesti& r : righe)
        if (r.Chiave == chiave)
            return r.Attivo ? &r : nullptr;
    return nullptr;
}

// One drawing of one section. Most arguments are kept as references, so an object must not outlive
// them; DisegnaProfiloSezione3D uses it as a temporary within one statement. The table is read in
// the constructor only.
class Profilo3D {
  public:
    // Mm turns millimetres of paper into drawing units: at scale 2000 it is 2, so a 1.8 mm text is
    // 3.6 units high.
    Profilo3D(const QString& lavoro, const QString& sezione, const OpzioniProfilo3D& o,
              const std::vector<ITesti>& righe, const std::vector<ModelloSezione3D>& modelli,
              const Tabella& tabella)
        : Sezione(sezione), O(o), Righe(righe), Modelli(modelli), Mm(o.Scala / 1000.0) {
        // Columns and names are gathered in the order of `modelli`, so one index v means the same
        // model in Modelli, NomiModelli and the Z values of a record.
        QStringList colonne;
        for (const auto& [colonna, numero] : modelli) {
            colonne.append(colonna);
            NomiModelli.append(LeggiNomeModello(lavoro, colonna));
        }
        Record = LeggiRecord(tabella, colonne);
        // Without Orienta the whole trace is moved so that its first row falls on plan point (0,
        // 0); with it the recorded coordinates stay. An empty section has no first row to read.
        if (!O.Orienta && !Record.empty()) {
            SpostaE = -Record[0].Est;
            SpostaN = -Record[0].Nord;
        }
    }

    void Disegna();

  private:
    double E(size_t r) const { return Record[r].Est + SpostaE; }
    double N(size_t r) const { return Record[r].Nord + SpostaN; }
    // Distance from the section's first row, whatever progressive that row starts with. Needs at
    // least one record.
    double D(size_t r) const { return Record[r].Dprog - Record[0].Dprog; }
    // Drawn elevation of a true one: with QRif 100 and FattAlt 5, 102 is drawn at 110, while 100
    // stays where it is.
    double Zd(double z) const { return O.QRif + (z - O.QRif) * O.FattAlt; }
    bool NotaIn(size_t r, size_t v) const { return Nota(Record[r].Z[v]); }
    // The plan direction of the segment arriving at the row (the first segment's at the first).
    double Direzione(size_t r) const {
        if (Record.size() < 2)
            return 0;
        // Row 3 takes the segment from row 2 to row 3; row 0 has nothing before it and borrows the
        // segment from 0 to 1.
        const size_t a = r == 0 ? 0 : r - 1, b = r == 0 ? 1 : r;
        return CalcolaAngoloDirezione(E(a), N(a), E(b), N(b));
    }
    // `colore` for the single layer; a per-model layer takes the model's slot colour unless
    // `sempre` says the colour goes with the layer's content.
    int LayerModello(const char* unico, const char* prefisso, size_t v, int colore,
                     bool sempre = false) {
        return O.TipoLayer == 1 ? Layer(QString::fromLatin1(prefisso) + NomiModelli[int(v)],
                                        sempre ? colore : ColoriModelli[v % 6])
                                : Layer(QString::fromLatin1(unico), colore);
    }
    void Polilinea(int layer, const std::vector<std::array<double, 3>>& vertici);
    void Misure();
    void Profili();
    void Valori(size_t v);
    void ValoreRiga(const ITesti& riga, size_t v, size_t r, double b, double t);
    void Pendenze(size_t v);
    void Tavola();

    const QString& Sezione;
    const OpzioniProfilo3D& O;
    const std::vector<ITesti>& Righe;
    const std::vector<ModelloSezione3D>& Modelli;
    QStringList NomiModelli;
    std::vector<RecordSezione> Record;
    const double Mm;
    double SpostaE = 0, SpostaN = 0;
    LayerDisegno Layer;
    // Set by Misure and read by the later passes. T is the widest title, Hup the total height of
    // the bands above the profiles, both in drawing units; H is the drawn height of the highest
    // point over QRif, and N0 the level the upper bands are placed from.
    double T = 0, Hmax = 0, Hup = 0, Zmin = QuotaSconosciuta, Zmax = -QuotaSconosciuta, H = 0,
           N0 = 0;
    // The values pass of one model: the base of partial distances and of end slopes.
    double Dp = 0, Zprec = QuotaSconosciuta, Dprec = 0;
    // Points to a local of Disegna, so it is set only while that runs; Valori tests it before use.
    FaseAttesa* Attesa = nullptr;
    int Visitati = 0;
};

// The head must come first, then its vertices in order. The layer is given to the vertices, and
// the list's size is read again for each one.
void Profilo3D::Polilinea(int layer, const std::vector<std::array<double, 3>>& vertici) {
    CreaTestaPolilinea({.Stato = CodiceDisegniRilievo});
    for (const auto& [x, y, z] : vertici)
        AggiungiVerticePolilinea(x, y, z, 0, int(StatoCAD.ListaEntita.size()),
                                 {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

// Must run before the other passes. Rows that are not bands count for nothing here, and unknown
// elevations are left out of the extremes.
void Profilo3D::Misure() {
    for (const ITesti& r : Righe) {
        if (!r.Fincatura())
            continue;
        T = std::max(T, Lunghezza(TitoloRiga(r), r.HTitolo * Mm));
        Hmax = std::max(Hmax, r.HFinc);
        if (r.Pos < 0)
            Hup += r.HFinc * Mm;
    }
    for (const RecordSezione& rec : Record)
        for (double z : rec.Z)
            if (Nota(z)) {
                Zmin = std::min(Zmin, z);
                Zmax = std::max(Zmax, z);
            }
    // With Zmax 110, QRif 100 and FattAlt 2 the profiles reach 20 units above the reference line.
    H = (Zmax - O.QRif) * O.FattAlt;
    N0 = O.QRif + H + Hup + Hmax;
}

// Rows where the model has no elevation are skipped, so the polyline joins the known points on
// either side with a straight segment. A model with fewer than two known points gets no profile.
void Profilo3D::Profili() {
    for (size_t v = 0; v < Modelli.size(); ++v) {
        std::vector<std::array<double, 3>> vertici;
        for (size_t r = 0; r < Record.size(); ++r)
            if (NotaIn(r, v))
                vertici.push_back({E(r), N(r), Zd(Record[r].Z[v])});
        if (vertici.size() >= 2)
            Polilinea(LayerModello("SEZIONIZ", "SZ_", v, ColoriModelli[v % 6]), vertici);
    }
}

// Writes one band's cell, between levels b and t, for model v at row r. It relies on Dp, Zprec and
// Dprec still describing the last known row before r, which Valori guarantees by updating them
// afterwards.
void Profilo3D::ValoreRiga(const ITesti& riga, size_t v, size_t r, double b, double t) {
    const RecordSezione& rec = Record[r];
    const bool nota = NotaIn(r, v), primo = r == 0;
    const double z = rec.Z[v], d = D(r);
    const ChiaveFinca chiave = LeggiChiaveFinca(riga.Chiave);
    // A key without a number belongs to no model, and is drawn in the first model's pass only, or
    // it would be written once per model. Numbered keys are compared with the dialog item's
    // number, not with v.
    const bool generale = chiave.Numero < 0;
    // The general rows go with the first model, the others with their own.
    if (chiave.Valore == ValoreFinca::Nessuno ||
        (generale ? v != 0 : chiave.Numero != Modelli[v].second))
        return;
    QString testo;
    switch (chiave.Valore) {
    case ValoreFinca::Numero:
        testo = QString::number(rec.Punto);
        break;
    case ValoreFinca::Nome:
        testo = rec.Nome;
        break;
    // Measured from the last row where this model is known, not from the row just before: with
    // rows at 0, 10 and 25 and no elevation at 10, the value at 25 is 25.
    case ValoreFinca::Parziale:
        testo = nota ? Fisso(d - Dp, O.DecDist) : primo ? QStringLiteral("0") : QString();
        break;
    case ValoreFinca::Progressiva:
        if (nota || primo)
            testo = Fisso(d, O.DecDist);
        break;
    // A plain ratio, not multiplied by 10^UMPend as the graphic slopes are: from 100 at distance 0
    // to 101.5 at 25 it gives 0.06. A dash stands where there is no earlier known point or the
    // distance is within the tolerance, which also avoids dividing by zero.
    case ValoreFinca::Pendenza:
        if (nota)
            testo = std::abs(d - Dprec) > Tolleranza && Nota(Zprec)
                        ? Fisso((z - Zprec) / (d - Dprec), O.DecDist)
                        : QStringLiteral("-");
        break;
    case ValoreFinca::Quota:
        if (nota)
            testo = Fisso(z, O.DecQuote);
        break;
    case ValoreFinca::Nessuno:
        break;
    }
    const int layer =
        Layer(NomeLayerValore(chiave.Valore, O.TipoLayer == 1, NomiModelli.value(int(v))),
              generale || O.TipoLayer != 1 ? Giallo : ColoriModelli[v % 6]);
    // Text is turned to the segment arriving at the row, so the bands bend with the trace.
    const double a = Direzione(r), e = E(r), n = N(r);
    double h = riga.HScritta * Mm;
    testo = testo.trimmed();
    // Point values are written across the trace, moved forward by half their height so that the
    // letters are centred on the row. With no text the ticks are left out too.
    if (riga.TipoRiga == 2 && !testo.isEmpty()) {
        // The ticks' length is the band's spare height taken as a length.
        const double tacca = (riga.HFinc - riga.HScritta) / 6;
        const int barbette = Layer("BARBETTE", Bianco);
        Linea(barbette, e, n, b, e, n, b + tacca);
        Linea(barbette, e, n, t, e, n, t - tacca);
        Testo(testo, layer, e + std::cos(a) * h / 2, n + std::sin(a) * h / 2, b + tacca + h / 2, h,
              a + std::numbers::pi / 2);
    } else if (riga.TipoRiga == 3) {
        // Drawn before the checks below, so the separator appears even where the interval has no
        // value.
        Linea(Layer("LINEETTE", Bianco), e, n, t, e, n, b);
        const double intervallo = d - Dp;
        if (!nota || testo.isEmpty() || !(intervallo > Tolleranza))
            return;
        // A text wider than its interval is halved once, and the new width is not tested again.
        double l = Lunghezza(testo, h);
        if (intervallo < l) {
            h /= 2;
            l = Lunghezza(testo, h);
        }
        // Distance back from the row to the start of the text, which centres it: interval 10 and
        // width 4 give 7, so the text covers from 7 to 3 units before the row.
        const double y = l + (intervallo - l) / 2;
        Testo(testo, layer, e - std::cos(a) * y, n - std::sin(a) * y,
              b + O.Scala * (riga.HFinc - riga.HScritta) / 2000 + h / 2, h, a);
    }
}

// One model's pass over the rows in order. The three running values are reset first, otherwise the
// first distances and slopes would continue from the previous model.
void Profilo3D::Valori(size_t v) {
    Dp = 0;
    Zprec = QuotaSconosciuta;
    Dprec = 0;
    // Level where the projection lines break, a third of the way from the reference line to the
    // lowest drawn point: Zmin 103, QRif 100 and FattAlt 2 give 102.
    const double piede = O.QRif + (Zmin - O.QRif) * O.FattAlt / 3;
    const int proiez = Layer("PROIEZ", Giallo);
    for (size_t r = 0; r < Record.size(); ++r) {
        if (Attesa)
            Attesa->Avanza(++Visitati);
        const bool nota = NotaIn(r, v);
        if (nota)
            Linea(proiez, E(r), N(r), Zd(Record[r].Z[v]), E(r), N(r), piede);
        // The lower stretch is drawn also where the model has no elevation, so the row still
        // reaches the reference line.
        Linea(proiez, E(r), N(r), piede, E(r), N(r), O.QRif);
        PerFincatura(Righe, Mm, O.QRif, N0,
                     [&](const ITesti& riga, double b, double t) { ValoreRiga(riga, v, r, b, t); });
        // Only after the bands are written, because they need the previous known point; updating
        // earlier would make each partial distance zero. Unknown rows leave the values alone.
        if (nota) {
            Dp = D(r);
            Dprec = D(r);
            Zprec = Record[r].Z[v];
        }
    }
}

// The PENDQ row acts here as a switch and gives the text height; off or missing, the model has no
// graphic slopes.
void Profilo3D::Pendenze(size_t v) {
    const ITesti* riga = RigaAttiva(Righe, "PENDQ" + QString::number(Modelli[v].second));
    if (!riga)
        return;
    // UMPend 2 gives percentages: a slope of 0.06 is written as 6.
    const double scala = std::pow(10.0, O.UMPend), h = riga->HScritta * Mm;
    std::optional<size_t> prec;
    for (size_t r = 0; r < Record.size(); ++r) {
        if (!NotaIn(r, v))
            continue;
        if (prec && D(r) - D(*prec) > Tolleranza) {
            const size_t p = *prec;
            const double s = (Record[r].Z[v] - Record[p].Z[v]) / (D(r) - D(p));
            // At the middle of the interval, in plan and in drawn elevation, along its trace.
            Testo(Fisso(scala * s, O.DecDist), LayerModello("PENDENZE", "PEND_", v, Magenta, true),
                  (E(p) + E(r)) / 2, (N(p) + N(r)) / 2,
                  (Zd(Record[p].Z[v]) + Zd(Record[r].Z[v])) / 2, h,
                  CalcolaAngoloDirezione(E(p), N(p), E(r), N(r)));
        }
        // Moves on at each known row, even when the pair was too close together for a text.
        prec = r;
    }
}

// Draws what belongs to the section rather than to a model. Needs at least one record, as the
// first row anchors the title column and the axis.
void Profilo3D::Tavola() {
    const int tavola = Layer("TAVOLA", Bianco);
    const double a = Direzione(0), e1 = E(0), n1 = N(0);
    // The column's outer edge lies behind the first row, continuing the first segment backwards,
    // so that the titles line up with the bands.
    const double cx = e1 - std::cos(a) * T * FattoreTitoli,
                 cy = n1 - std::sin(a) * T * FattoreTitoli;
    const double tx = e1 - std::cos(a) * T * FattoreTitoli * RientroTitoli,
                 ty = n1 - std::sin(a) * T * FattoreTitoli * RientroTitoli;
    // A level line from the column's edge through the rows in order, including those where no
    // model has an elevation.
    const auto lungoLaTraccia = [&](double z) {
        std::vector<std::array<double, 3>> vertici{{cx, cy, z}};
        for (size_t r = 0; r < Record.size(); ++r)
            vertici.push_back({E(r), N(r), z});
        Polilinea(tavola, vertici);
    };
    // Each band draws its title, its left edge and its bottom line only; the lines at QRif and N0
    // are added below.
    PerFincatura(Righe, Mm, O.QRif, N0, [&](const ITesti& riga, double b, double t) {
        Testo(TitoloRiga(riga), tavola, tx, ty, b + O.Scala * (riga.HFinc - riga.HTitolo) / 2000,
              riga.HTitolo * Mm, a);
        Linea(tavola, cx, cy, b, cx, cy, t);
        lungoLaTraccia(b);
    });
    lungoLaTraccia(O.QRif);
    // With no bands above the profiles there is nothing to bound, so this line is left out.
    if (Hup > 0)
        lungoLaTraccia(N0);
    if (const ITesti* nsez = RigaAttiva(Righe, "NSEZ"))
        Testo(nsez->Titolo + " " + Sezione, tavola, tx, ty, O.QRif + H + Hup + Hmax + nsez->HFinc,
              nsez->HTitolo * Mm, a);
    Linea(tavola, e1, n1, O.QRif, e1, n1, O.QRif + H);
    // One tick per whole drawn level.
    if (O.RiferimentiQuota)
        for (double livello = std::trunc(O.QRif) + 1; livello < O.QRif + H; livello += 1)
            Linea(tavola, e1, n1, livello, e1 + std::cos(a) * 0.5, n1 + std::sin(a) * 0.5, livello);
}

// Profiles and slopes come from known elevations alone, while the table needs a first row, hence
// the check on Record before Tavola. The progress total counts one step per model and row, as
// Valori advances it.
void Profilo3D::Disegna() {
    FaseAttesa attesa(TraduciFormato("Disegno sezione %s...", {Sezione}),
                      int(Modelli.size() * std::max<size_t>(Record.size(), 1)), 50);
    Attesa = &attesa;
    Misure();
    Profili();
    for (size_t v = 0; v < Modelli.size(); ++v)
        Valori(v);
    for (size_t v = 0; v < Modelli.size(); ++v)
        Pendenze(v);
    if (!Record.empty())
        Tavola();
    Attesa = nullptr;
}

// The checked model items whose column the open section has, with their item numbers.
std::vector<ModelloSezione3D> ModelliScelti(const Tabella& sezione, const QStringList& voci,
                                            const QString& spunte) {
    // The number kept is the item's place in the whole list: with items 0 and 2 checked the models
    // carry 0 and 2, which match row keys such as PENDQ2. A `spunte` shorter than the list leaves
    // the remaining items unchecked.
    std::vector<ModelloSezione3D> modelli;
    for (int n = 0; n < voci.size(); ++n) {
        if (spunte.mid(n, 1) != "1")
            continue;
        const QString c = CercaCampoModello(&sezione, GlobaliLavoro.NomeLavoro, voci[n]);
        if (!c.isEmpty() && sezione.PosizioneCampo(c) >= 0)
            modelli.emplace_back(c, n);
    }
    return modelli;
}

// What a command needs after its dialog, kept together because the drawing holds references to
// Opzioni and Righe.
struct Comando3D {
    ImpostazioniDisegno3D Imp;
    OpzioniProfilo3D Opzioni;
    std::vector<ITesti> Righe;
    QStringList Voci;
};

// On false the user has already been told the reason by the calls made with a message, and nothing
// has been drawn. The items come before the rows, which are built from them.
bool PreparaComando(int modo, Comando3D& c) {
    c.Imp = LeggiImpostazioniDisegno3D();
    QString errore;
    if (!OpzioniDaImpostazioni3D(c.Imp, c.Opzioni, errore)) {
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!VociModelliDisegno(modo, c.Imp.NomeSez, c.Voci, true))
        return false;
    c.Righe = CostruisciElencoTesti3D(c.Voci, c.Imp.ElencoQuote);
    return true;
}

} // namespace

void DisegnaProfiloSezione3D(const QString& lavoro, const QString& sezione,
                             const OpzioniProfilo3D& opzioni, const std::vector<ITesti>& righe,
                             const std::vector<ModelloSezione3D>& modelli, const Tabella& tabella) {
    Profilo3D(lavoro, sezione, opzioni, righe, modelli, tabella).Disegna();
}

namespace {

// Each section turned to face the viewer; kept only by the drawing of one section.
constexpr Impostazione<bool> OrientaSezione{FileImpostazioniRilievo, "DISEGNASEZIONI3D",
                                            "OrientaSez", true};

} // namespace

ImpostazioniDisegno3D LeggiImpostazioniDisegno3D() {
    ImpostazioniDisegno3D i;
    LeggiImpostazioniComuni(SezioneDisegno3D, i);
    i.OrientaSez = OrientaSezione.Valore();
    return i;
}

// The register's command forces its own orientation, so storing that choice only for one section
// keeps the user's last one.
void ScriviImpostazioniDisegno3D(const ImpostazioniDisegno3D& i, bool unaSezione) {
    ScriviImpostazioniComuni(SezioneDisegno3D, i, unaSezione);
    if (unaSezione)
        OrientaSezione.Scrivi(i.OrientaSez);
}

bool OpzioniDaImpostazioni3D(const ImpostazioniDisegno3D& imp, OpzioniProfilo3D& o,
                             QString& errore) {
    // The shared texts go through the 2D check, so both dialogs refuse the same input with the
    // same messages. The purely 2D fields keep their defaults, which means a fixed reference
    // elevation and no rounding step to check. On failure `o` is not touched.
    ImpostazioniDisegno2D come2D;
    static_cast<ImpostazioniDisegnoSezione&>(come2D) = imp;
    OpzioniProfilo2D o2;
    if (!OpzioniDaImpostazioni(come2D, 2, o2, errore))
        return false;
    o.Orienta = imp.OrientaSez;
    o.RiferimentiQuota = imp.DisRifQ;
    // Any stored value other than 1 counts as the single set of layers, and the slope exponent is
    // held between 0 and 3.
    o.TipoLayer = imp.TipoLayer == 1 ? 1 : 0;
    o.UMPend = std::clamp(imp.UMPend, 0, 3);
    o.DecDist = o2.DecDist;
    o.DecQuote = o2.DecQuote;
    o.Scala = ScalaTestiValida(imp.ScalaTesti);
    o.QRif = o2.QRif;
    o.FattAlt = o2.FattAlt;
    return true;
}

// The section is opened and its models chosen before the drawing is prepared, so a section that
// does not open leaves the current drawing as it was.
int DisegnaSezione3D(int tipo) {
    if (!ServiziRilievo.DialogoDisegno3D(tipo))
        return Disegno2DAnnullato;
    Comando3D c;
    if (!PreparaComando(tipo, c))
        return Disegno2DAnnullato;
    const QString sezione = c.Imp.NomeSez;
    Tabella tabella;
    if (sezione.isEmpty() || !tabella.Apri(FileSezione(sezione))) {
        MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro!"),
                        MB_OK | MB_ICONWARNING);
        return Disegno2DNonAperto;
    }
    const auto modelli = ModelliScelti(tabella, c.Voci, c.Imp.ElencoQuote);
    if (!PreparaDisegnoRilievo(c.Imp.NuovoDisegno, 4))
        return Disegno2DNuovoDisegnoAbbandonato;
    {
        // Lives only for the inner block, so it has ended before the drawing is saved.
        RigenerazioneUnica unaSola;
        DisegnaProfiloSezione3D(GlobaliLavoro.NomeLavoro, sezione, c.Opzioni, c.Righe, modelli,
                                tabella);
        MostraDisegnoSezioni();
    }
    SalvaDisegnoRilievo(QStringLiteral("PS_"), sezione, DomandaSovrascrittura::Sempre);
    return Disegno2DEseguito;
}

int DisegnaGruppoSezioni3D(int tipo) {
    (void)tipo; // both callers draw the register the same way
    if (!ServiziRilievo.DialogoDisegno3D(10))
        return Disegno2DAnnullato;
    Comando3D c;
    if (!PreparaComando(10, c))
        return Disegno2DAnnullato;
    // Overrides the stored choice, so each section keeps its recorded plan position instead of
    // starting at (0, 0).
    c.Opzioni.Orienta = true;
    Tabella registro;
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".veg")) {
        MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro!"),
                        MB_OK | MB_ICONWARNING);
        return Disegno2DNonAperto;
    }
    // Copied into a list of names, so the loop no longer depends on the open register.
    const QStringList sezioni = SezioniRegistrate(registro);
    // Let go before the drawing, whose pauses hand the program back to the user.
    registro.Abbandona();
    // The function draws whichever section is open at the time. Models are chosen again for each
    // one because a section may lack some columns, while options and rows are shared by the whole
    // group.
    return DisegnaSezioniUnaPerFoglio(
        sezioni, c.Imp.NuovoDisegno, [&](const Tabella& tabella, const QString& sezione) {
            DisegnaProfiloSezione3D(GlobaliLavoro.NomeLavoro, sezione, c.Opzioni, c.Righe,
                                    ModelliScelti(tabella, c.Voci, c.Imp.ElencoQuote), tabella);
        });
}
