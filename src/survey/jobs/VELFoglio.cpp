/*
 * Draws the sheet around a survey drawing (frame, title blocks, labels, crosses, grid) and helps
 * prepare, show, save and lay out survey drawings. DisegnaFoglio reads the settings, widens the
 * extents into a frame and hands it to one function per part. The parts that follow a spacing
 * first work out their multiples as index ranges, so the number of entities is known and checked
 * before the first is drawn. The dialog's texts and the numbers used for drawing come from the
 * same stored group of settings.
 */
#include "survey/jobs/VELFoglio.h"

#include "cad/files/CADSalva.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace {

constexpr char SezioneFoglio[] = "FOGLIO";

// ---- Entities ----------------------------------------------------------------------------

int Layer(const char* nome) {
    return CercaOCreaLayer(Traduci(QString::fromLatin1(nome)));
}

void Linea(int layer, double x1, double y1, double x2, double y2) {
    // Stato carries the code of survey drawings, by which PreparaDisegnoRilievo removes the
    // entities of an earlier drawing; an entity without it would be left behind.
    CreaEntitaLinea(x1, y1, 0, x2, y2, 0, {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

void Polilinea(int layer, std::initializer_list<std::pair<double, double>> vertici) {
    CreaTestaPolilinea({.Stato = CodiceDisegniRilievo});
    for (const auto& [x, y] : vertici)
        AggiungiVerticePolilinea(x, y, 0, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

// The outline from the lower-left corner, up, right, down and back; not flagged closed.
void Rettangolo(int layer, double x0, double y0, double x1, double y1) {
    Polilinea(layer, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
}

// The height point lies `altezza` North of the insertion point, whatever the rotation.
void Testo(int layer, const QString& testo, double x, double y, double altezza,
           double rotazione = 0) {
    AggiungiTesto(testo, 0, {x, y, 0}, {x, y + altezza, 0}, rotazione, 1,
                  {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

// ---- The job's record ---------------------------------------------------------------------

// The fields of the blocks, empty when the job has no record.
struct DatiLavoro {
    QString Codice, Data, ComuneCantiere, Qualifica, Tecnico, ProvinciaAlbo;
    QString Cliente, Telefono, Indirizzo, Cap, ComuneCliente, ProvinciaCliente, Descrizione;
};

QString Campo(const Tabella& archivio, int riga, const char* nome, bool riempito = false) {
    const int posizione = archivio.PosizioneCampo(QString::fromLatin1(nome));
    if (riga < 0 || posizione < 0)
        return QString();
    const QString testo = archivio.LeggiTesto(riga, posizione);
    // Code and site are shown as stored, blanks up to the field's width included.
    return riempito ? testo.leftJustified(archivio.Struttura()[posizione].Larghezza, u' ')
                    : testo.trimmed();
}

DatiLavoro LeggiDatiLavoro(const Tabella& archivio, const QString& lavoro) {
    int riga = -1;
    // The test on riga ends the loop at the first undeleted record whose name matches, case and
    // outer blanks aside. Without a match riga stays -1, for which Campo returns empty texts.
    for (int r = 0; r < archivio.ContaRecord() && riga < 0; ++r)
        if (!archivio.Cancellato(r) &&
            archivio.LeggiTesto(r, "NOME").trimmed().toUpper() == lavoro.trimmed().toUpper())
            riga = r;
    DatiLavoro d;
    d.Codice = Campo(archivio, riga, "CODICE", true);
    d.Data = Campo(archivio, riga, "DATA_FINE");
    d.ComuneCantiere = Campo(archivio, riga, "COMUNE_CAN", true);
    d.Qualifica = Campo(archivio, riga, "QUALIF_TEC").toLower();
    d.Tecnico = ConvertiInizialiMaiuscole(Campo(archivio, riga, "NOMIN_TEC"));
    d.ProvinciaAlbo = Campo(archivio, riga, "PR_ALB_TEC").toUpper();
    d.Cliente = ConvertiInizialiMaiuscole(Campo(archivio, riga, "NOMIN_CLI"));
    d.Telefono = Campo(archivio, riga, "TEL_CLI");
    d.Indirizzo = ConvertiInizialiMaiuscole(Campo(archivio, riga, "INDIR_CLI"));
    d.Cap = Campo(archivio, riga, "CAP_CLI");
    d.ComuneCliente = ConvertiInizialiMaiuscole(Campo(archivio, riga, "COMUNE_CLI"));
    d.ProvinciaCliente = Campo(archivio, riga, "PROV_CLI").toUpper();
    d.Descrizione = Campo(archivio, riga, "DESCRIZION");
    return d;
}

// ---- Geometry -----------------------------------------------------------------------------

struct Cornice {
    // Filled by position in DisegnaFoglio: least and greatest East, then least and greatest North,
    // each moved outward by the margin.
    double L, R, B, T;
};

// The title blocks: width W = 0.4 of the frame's, text height h = W / 100, right edge h
// inside the frame's.
struct Blocchi {
    // The order of declaration matters, since x0 and x1 are computed from W and h. For a frame
    // from 0 to 250, W = 100, h = 1, x0 = 149 and x1 = 249.
    double W, h, x0, x1;
    explicit Blocchi(const Cornice& c)
        : W(0.4 * (c.R - c.L)), h(W / 100), x0(c.R - h - W), x1(c.R - h) {}
};

void BloccoTecnico(const Blocchi& b, double& cima, const DatiLavoro& d) {
    const int layer = Layer("DATI_TEC");
    const double x0 = b.x0, x1 = b.x1, W = b.W, h = b.h;
    // cima is the height already taken and is handed back raised, so that the client's block
    // stacks on top. With cima = 0 and h = 1 the block runs from 1 to 7, split at 4.
    const double y0 = cima + h, y1 = y0 + 6 * h, ym = y0 + 3 * h;
    cima = y1;
    Rettangolo(layer, x0, y0, x1, y1);
    Linea(layer, x0, ym, x1, ym);
    Linea(layer, x0 + 0.2 * W, y1, x0 + 0.2 * W, ym);
    Testo(layer, TraduciFormato("Protocollo: %s", {d.Codice}), x0 + h, ym + h, h);
    Linea(layer, x0 + 0.4 * W, y1, x0 + 0.4 * W, ym);
    Testo(layer, TraduciFormato("Data: %s", {d.Data}), x0 + 0.2 * W + h, ym + h, h);
    Testo(layer, TraduciFormato("Comune: %s", {d.ComuneCantiere}), x0 + 0.4 * W + h, ym + h, h);
    Linea(layer, x0 + 0.8 * W, y0, x0 + 0.8 * W, ym);
    Testo(layer,
          TraduciFormato("Tecnico: %s %s iscritto all'albo della provincia di %s",
                         {d.Qualifica, d.Tecnico, d.ProvinciaAlbo}),
          x0 + h, y0 + h, h);
    Testo(layer, Traduci("Firma:"), x0 + 0.8 * W + h, y0 + h, h);
}

void BloccoCliente(const Blocchi& b, double cima, const DatiLavoro& d) {
    const int layer = Layer("DATI_STAT");
    const double x0 = b.x0, x1 = b.x1, W = b.W, h = b.h;
    // Three rows of 3 h each. When the technician's block is off, cima is still the frame's bottom
    // and this block takes its place; above a block ending at 7, with h = 1, it runs from 8 to 17.
    const double s0 = cima + h, s1 = s0 + 9 * h;
    Rettangolo(layer, x0, s0, x1, s1);
    Linea(layer, x0, s0 + 6 * h, x1, s0 + 6 * h);
    Linea(layer, x0, s0 + 3 * h, x1, s0 + 3 * h);
    Linea(layer, x0 + 0.7 * W, s1, x0 + 0.7 * W, s0 + 6 * h);
    Testo(layer, TraduciFormato("Cliente: %s", {d.Cliente}), x0 + h, s0 + 7 * h, h);
    Testo(layer, TraduciFormato("Telefono: %s", {d.Telefono}), x0 + 0.7 * W + h, s0 + 7 * h, h);
    // An empty part of the address leaves out its label and its blank too.
    QString indirizzo = TraduciFormato("Indirizzo: %s", {d.Indirizzo});
    const std::pair<const char*, QString> parti[] = {
        {"C.A.P.: %s", d.Cap}, {"Comune: %s", d.ComuneCliente}, {"(%s)", d.ProvinciaCliente}};
    for (const auto& [modello, valore] : parti)
        if (!valore.isEmpty())
            indirizzo += u' ' + TraduciFormato(QString::fromLatin1(modello), {valore});
    Testo(layer, indirizzo, x0 + h, s0 + 4 * h, h);
    Testo(layer, TraduciFormato("Descrizione: %s", {d.Descrizione}), x0 + h, s0 + h, h);
}

// The multiples k * passo strictly between `da` and `a`, k from Primo to Ultimo. A spacing
// lost among the digits of the coordinates, or that many of them, counts as too many.
struct Multipli {
    double Passo = 1;
    // The defaults describe an empty range: Conta gives 0 and a loop from Primo to Ultimo does not
    // run.
    qint64 Primo = 0, Ultimo = -1;
    bool Troppi = false;

    double Conta() const {
        // The count is a double so that too many can be infinity, which exceeds any finite limit,
        // and so that sums and products of counts cannot overflow an integer.
        return Troppi ? HUGE_VAL : static_cast<double>(std::max<qint64>(0, Ultimo - Primo + 1));
    }
    double Valore(qint64 k) const { return static_cast<double>(k) * Passo; }
    // Whether k * Passo is one of them.
    bool Ha(qint64 k) const { return !Troppi && Primo <= k && k <= Ultimo; }
};

// Expects passo above 0. From 0 to 100 with a spacing of 25, the floor 0 moves up to 1 and the
// ceiling 4 down to 3, because 0 and 100 are the sides themselves: the result is 25, 50, 75.
Multipli MultipliInterni(double da, double a, double passo) {
    Multipli m;
    m.Passo = passo;
    // Written as a negation so that a NaN side ends here too.
    if (!(a > da))
        return m;
    // This has to come before the loops. Past 2^53 a double no longer tells each whole number from
    // the next, so ++primo could stop advancing and its loop would not end. The bounds also keep
    // the casts to qint64 in range.
    if ((a - da) / passo > 1e12 || std::max(std::abs(da), std::abs(a)) / passo > 1e15) {
        m.Troppi = true;
        return m;
    }
    // Whole multiples from the quotients, then made exact against the sides themselves.
    double primo = std::floor(da / passo), ultimo = std::ceil(a / passo);
    // A rounded quotient may miss in either direction, so each end is moved both ways until the
    // product itself satisfies the strict comparison.
    while (primo * passo <= da)
        ++primo;
    while ((primo - 1) * passo > da)
        --primo;
    while (ultimo * passo >= a)
        --ultimo;
    while ((ultimo + 1) * passo < a)
        ++ultimo;
    m.Primo = static_cast<qint64>(primo);
    m.Ultimo = static_cast<qint64>(ultimo);
    return m;
}

double Prodotto(double a, double b) {
    // Zero times infinity is NaN, which is neither equal to 0 nor within the limit, and would
    // raise the warning for a part with nothing to draw.
    return a == 0 || b == 0 ? 0 : a * b;
}

QString Numero(double valore) {
    return QString::number(valore, 'g', 15);
}

// False, after telling the user, when a part would add more entities than allowed.
bool EntroIlLimite(double entita, const char* parte, double passo) {
    // The limit itself is still allowed. Callers ask before drawing, so a part is drawn whole or
    // not at all.
    if (entita <= MassimoEntitaFoglio)
        return true;
    const QString nome = Traduci(QString::fromLatin1(parte));
    MostraMessaggio(
        TraduciFormato("Attenzione: la distanza di %s m. dei %s è troppo piccola per questo "
                       "foglio: darebbe più di %s entità.\nI %s non sono stati disegnati: "
                       "scegliere una distanza maggiore.",
                       {Numero(passo), nome, QString::number(MassimoEntitaFoglio), nome}),
        MB_OK | MB_ICONWARNING);
    return false;
}

// Labels below the bottom side and left of the left side, with ticks pointing inward from
// both sides of each pair.
void Etichette(const Cornice& c, double passo, double altezza) {
    const Multipli est = MultipliInterni(c.L, c.R, passo), nord = MultipliInterni(c.B, c.T, passo);
    // Each multiple costs a text and two ticks. A frame of 100 by 50 from the origin with a
    // spacing of 25 has 3 + 1 multiples inside, hence 12 entities.
    const double entita = 3 * (est.Conta() + nord.Conta());
    if (entita == 0 || !EntroIlLimite(entita, "parametri esterni", passo))
        return;
    const int layer = Layer("EST_PAR");
    for (qint64 k = est.Primo; k <= est.Ultimo; ++k) {
        const double e = est.Valore(k);
        const QString testo = TraduciFormato("E=%s", {Numero(e)});
        // Centres the text by taking each character as wide as it is high: "E=25" at height 2
        // counts as 8 wide and starts at 21.
        Testo(layer, testo, e - testo.size() * altezza / 2, c.B - 1.5 * altezza, altezza);
        Linea(layer, e, c.B, e, c.B + altezza);
        Linea(layer, e, c.T, e, c.T - altezza);
    }
    for (qint64 k = nord.Primo; k <= nord.Ultimo; ++k) {
        const double n = nord.Valore(k);
        const QString testo = TraduciFormato("N=%s", {Numero(n)});
        // Turned a quarter, the text runs North, so the shift is along N, and it leaves two
        // characters out: "N=25" at height 2 starts 2 below n.
        Testo(layer, testo, c.L - 0.5 * altezza, n - (testo.size() - 2) * altezza / 2, altezza,
              std::numbers::pi / 2);
        Linea(layer, c.L, n, c.L + altezza, n);
        Linea(layer, c.R, n, c.R - altezza, n);
    }
}

// A cross at every multiple, its arms a tenth of the spacing each way and cut at the frame;
// a centre just outside the frame leaves the piece of arm that reaches inside.
void Croci(const Cornice& c, double passo) {
    const double a = passo / 10;
    // The ranges widened by an arm find the centres just outside the frame. With L = 0.5 and passo
    // = 10, a is 1 and the range starts above -0.5, so centre 0 is taken and its arm is cut to the
    // piece from 0.5 to 1.
    const Multipli estArmi = MultipliInterni(c.L - a, c.R + a, passo),
                   nordArmi = MultipliInterni(c.B - a, c.T + a, passo),
                   est = MultipliInterni(c.L, c.R, passo), nord = MultipliInterni(c.B, c.T, passo);
    const double entita =
        Prodotto(estArmi.Conta(), nord.Conta()) + Prodotto(est.Conta(), nordArmi.Conta());
    if (entita == 0 || !EntroIlLimite(entita, "parametri a croce", passo))
        return;
    const int layer = Layer("CROCE_PAR");
    for (qint64 i = estArmi.Primo; i <= estArmi.Ultimo; ++i) {
        const double e = estArmi.Valore(i);
        for (qint64 j = nordArmi.Primo; j <= nordArmi.Ultimo; ++j) {
            const double n = nordArmi.Valore(j);
            // Index j means the same multiple in nord and in nordArmi because both use one
            // spacing. A horizontal arm needs its N inside the frame, a vertical one its E, so a
            // centre outside gives at most one of the two.
            if (nord.Ha(j))
                Linea(layer, std::max(e - a, c.L), n, std::min(e + a, c.R), n);
            if (est.Ha(i))
                Linea(layer, e, std::max(n - a, c.B), e, std::min(n + a, c.T));
        }
    }
}

void Griglia(const Cornice& c, double passo) {
    const Multipli est = MultipliInterni(c.L, c.R, passo), nord = MultipliInterni(c.B, c.T, passo);
    const double entita = est.Conta() + nord.Conta();
    if (entita == 0 || !EntroIlLimite(entita, "parametri a linea", passo))
        return;
    const int layer = Layer("LINEA_PAR");
    for (qint64 k = est.Primo; k <= est.Ultimo; ++k)
        Linea(layer, est.Valore(k), c.B, est.Valore(k), c.T);
    for (qint64 k = nord.Primo; k <= nord.Ultimo; ++k)
        Linea(layer, c.L, nord.Valore(k), c.R, nord.Valore(k));
}

// The layer list, the frozen layers' entities, zoom to all and a regeneration, whatever the
// sheet came to.
class AggiornaVista {
  public:
    AggiornaVista() = default;
    AggiornaVista(const AggiornaVista&) = delete;
    AggiornaVista& operator=(const AggiornaVista&) = delete;
    // Runs on each way out of DisegnaFoglio once the object exists, early returns included. The
    // drawing is marked modified only if the number of entities changed.
    ~AggiornaVista() {
        if (StatoCAD.ListaEntita.size() != Righe)
            StatoCAD.DisegnoModificato = true;
        AggiornaElencoLayer();
        AggiornaStatoEntitaDaLayer();
        EseguiZoomTutto();
        RigeneraDisegno(true);
    }

  private:
    // Counted when the object is created, which therefore has to happen before the first entity is
    // drawn.
    size_t Righe = StatoCAD.ListaEntita.size();
};

bool ApriLavoro(Tabella& tabella, const QString& percorso, const QString& lavoro) {
    if (ApriTabella(tabella, percorso) == 0)
        return true;
    MostraErrore(TraduciFormato("Attenzione: impossibile aprire il lavoro %s", {lavoro}),
                 MB_OK | MB_ICONERROR);
    return false;
}

// ---- Settings -----------------------------------------------------------------------------

const char* const NomiCampi[] = {"Distanza dal bordo", "Altezza testi", "Parametri esterni",
                                 "Parametri a croce", "Parametri a linea"};

// The sheet's settings as stored, the numbers as texts: the dialog shows them as they stand,
// the drawing reads their numbers.
constexpr CampoImpostazioni<TestiFoglio> CampiFoglio[] = {
    {SezioneFoglio, "DatTec", &TestiFoglio::DatTec, false},
    {SezioneFoglio, "DatStat", &TestiFoglio::DatStat, false},
    {SezioneFoglio, "Squad", &TestiFoglio::Squad, false},
    {SezioneFoglio, "DistBordo", &TestiFoglio::DistBordo, "0"},
    {SezioneFoglio, "HTxPar", &TestiFoglio::HTxPar, "0"},
    {SezioneFoglio, "EstPar", &TestiFoglio::EstPar, "0"},
    {SezioneFoglio, "CrocePar", &TestiFoglio::CrocePar, "0"},
    {SezioneFoglio, "LineaPar", &TestiFoglio::LineaPar, "0"},
};
constexpr GruppoImpostazioni<TestiFoglio> GruppoFoglio{FileImpostazioniRilievo, CampiFoglio};

// campo is a CampoFoglio value. This order, that of NomiCampi and that of the enumeration must
// agree, or a wrong number would be reported under another field's name.
QString* TestoCampo(TestiFoglio& testi, int campo) {
    QString* campi[] = {&testi.DistBordo, &testi.HTxPar, &testi.EstPar, &testi.CrocePar,
                        &testi.LineaPar};
    return campi[campo];
}

} // namespace

ImpostazioniFoglio LeggiImpostazioniFoglio() {
    const TestiFoglio testi = GruppoFoglio.Leggi();
    ImpostazioniFoglio f;
    f.DatTec = testi.DatTec;
    f.DatStat = testi.DatStat;
    f.Squad = testi.Squad;
    f.DistBordo = ConvertiRealeIni(testi.DistBordo, 0);
    f.HTxPar = ConvertiRealeIni(testi.HTxPar, 0);
    f.EstPar = ConvertiRealeIni(testi.EstPar, 0);
    f.CrocePar = ConvertiRealeIni(testi.CrocePar, 0);
    f.LineaPar = ConvertiRealeIni(testi.LineaPar, 0);
    return f;
}

void DisegnaFoglio(double maxE, double minE, double maxN, double minN) {
    const ImpostazioniFoglio f = LeggiImpostazioniFoglio();
    const AggiornaVista aggiorna;
    const QString lavoro = GlobaliLavoro.NomeLavoro.trimmed();
    {
        // The points table is opened just to make sure that the job can be opened, and closed at
        // once; nothing is read from it.
        Tabella punti;
        if (!ApriLavoro(punti, GlobaliLavoro.CartellaLavori + lavoro + ".vew", lavoro))
            return;
        ChiudiTabella(punti);
    }
    const Cornice c{minE - f.DistBordo, maxE + f.DistBordo, minN - f.DistBordo, maxN + f.DistBordo};
    // The outline is drawn before the archive is opened, so it remains even if that fails and the
    // other parts are left out.
    if (f.Squad)
        Rettangolo(Layer("SQUADRATURA"), c.L, c.B, c.R, c.T);

    Tabella archivio;
    if (!ApriLavoro(archivio, ArchivioLavori(), lavoro))
        return;
    const DatiLavoro dati = LeggiDatiLavoro(archivio, lavoro);
    ChiudiTabella(archivio);
    const Blocchi blocchi(c);
    double cima = c.B;
    if (f.DatTec)
        BloccoTecnico(blocchi, cima, dati);
    if (f.DatStat)
        BloccoCliente(blocchi, cima, dati);

    // Labels of the automatic height take the blocks' text height; height 0 draws none.
    const double altezza = f.HTxPar < 0 ? blocchi.h : f.HTxPar;
    // A spacing of 0 or less switches its part off, and this test also keeps MultipliInterni from
    // dividing by zero.
    if (f.EstPar > 0 && altezza > 0)
        Etichette(c, f.EstPar, altezza);
    if (f.CrocePar > 0)
        Croci(c, f.CrocePar);
    if (f.LineaPar > 0)
        Griglia(c, f.LineaPar);
}

TestiFoglio LeggiTestiFoglio() {
    return GruppoFoglio.Leggi();
}

QString TestoAltezzaTesti(const QString& testo) {
    return testo.trimmed().section(u' ', 0, 0);
}

QString TestoParametro(const QString& testo) {
    QString risultato = testo;
    // Takes off what may stand around the number, in upper or lower case: "0 (NO)" gives "0" and
    // "50 m." gives "50".
    for (const char* parte : {" (NO)", " M."})
        risultato.remove(QString::fromLatin1(parte), Qt::CaseInsensitive);
    return risultato.trimmed();
}

bool SalvaTestiFoglio(TestiFoglio& testi, std::optional<CampoFoglio>& errato) {
    errato.reset();
    testi.DistBordo = testi.DistBordo.trimmed();
    testi.HTxPar = TestoAltezzaTesti(testi.HTxPar);
    for (QString* parametro : {&testi.EstPar, &testi.CrocePar, &testi.LineaPar})
        *parametro = TestoParametro(*parametro);
    // Stops at the first bad field. Nothing has been written by then, so the stored settings stay
    // as they were, though the caller's texts are already cleaned.
    for (int campo = CampoDistBordo; campo <= CampoLineaPar; ++campo) {
        const QString& valore = *TestoCampo(testi, campo);
        if (ControllaReale(valore))
            continue;
        errato = static_cast<CampoFoglio>(campo);
        MostraMessaggio(TraduciFormato("Attenzione: il valore \"%s\" di \"%s\" non è un "
                                       "numero.\nLe impostazioni del foglio non sono state "
                                       "salvate.",
                                       {valore, Traduci(QString::fromLatin1(NomiCampi[campo]))}),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    // The margin and the label height are stored as numbers, the spacings as typed.
    TestiFoglio memorizzati = testi;
    for (QString* numero : {&memorizzati.DistBordo, &memorizzati.HTxPar})
        *numero = QString::number(ConvertiTestoReale(*numero), 'g', 15);
    // A failed write returns false with errato empty, which tells it apart from a wrong number.
    const bool scritto = GruppoFoglio.Scrivi(memorizzati);
    if (!scritto)
        MostraErrore(TraduciFormato("Attenzione: impossibile scrivere il file %s.",
                                    {FileImpostazioniRilievo()}),
                     MB_OK | MB_ICONERROR);
    return scritto;
}

bool PreparaDisegnoRilievo(int nuovoDisegno, int prototipo) {
    // With 0 a new drawing is made, and a true result of CreaNuovoDisegno turns into false here.
    // With 2 the entities carrying the survey code are removed first; other values leave the
    // drawing as it stands.
    if (nuovoDisegno == 0)
        return !CreaNuovoDisegno(prototipo);
    if (nuovoDisegno == 2) {
        EliminaEntitaCodice(CodiceDisegniRilievo);
        SegnalaEntitaModificate();
    }
    return true;
}

void MostraDisegnoRilievo() {
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
    int selezionati = 0;
    AggiornaContatoreOggetti(selezionati);
    StatoCAD.DisegnoModificato = true;
    RigeneraListaVisualizzazione();
    EseguiZoomTutto();
}

bool SalvaDisegnoRilievo(const QString& prefisso, const QString& nome,
                         DomandaSovrascrittura domanda) {
    const QString file = StatoCAD.CartellaDisegni + prefisso +
                         (nome.isEmpty() ? GlobaliLavoro.NomeLavoro : nome) + ".dxf";
    // The stored setting counts only for SeImpostata. A choice other than these two overwrites
    // without asking.
    const bool chiedi =
        domanda == DomandaSovrascrittura::Sempre ||
        (domanda == DomandaSovrascrittura::SeImpostata && ZovIni::SalvataggiAutomatici.Valore());
    if (chiedi && EsisteFile(file)) {
        switch (MostraMessaggio(
            TraduciFormato("Attenzione: Il dxf %s esiste già! Sovrascriverlo?", {file}),
            MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            break;
        case IDNO:
            // No does not end the save: SalvaDisegno is called with the file name cleared rather
            // than set to the existing file, and the result is true. Cancel saves nothing, leaves
            // FileDisegno alone and returns false.
            StatoCAD.FileDisegno.clear();
            SalvaDisegno();
            return true;
        default:
            return false;
        }
    }
    StatoCAD.FileDisegno = file;
    SalvaDisegno();
    return true;
}

// At least 1 per row, because Disegnato takes a remainder by PerRiga.
AffiancaModelli::AffiancaModelli(double distanza, int perRiga)
    : Distanza(distanza), PerRiga(std::max(1, perRiga)) {}

// The order of calls is Prossimo, then Titolo, which uses the X0 and Y0 set here, then Disegnato
// with the extent reached. Each model starts one Distanza to the right of where the last one
// ended.
void AffiancaModelli::Prossimo(double& x, double& y) {
    X += Distanza;
    X0 = X;
    Y0 = Y;
    x = X0;
    y = Y0;
}

void AffiancaModelli::Titolo(const QString& testo, double altezza) const {
    const int layer = AggiungiLayer(Traduci("TITOLI"), 16777215, 2, StatoCAD.ListaLayer, 0);
    const double y = Y0 + Distanza / 2;
    AggiungiTesto(testo, StatoCAD.StileTestoCorrente, {X0, y, 0}, {X0, y + altezza, 0}, 0, 1,
                  {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

void AffiancaModelli::Disegnato(double x, double y) {
    X = x;
    // Y0 is included because Minimo restarts at 0 after each full row, which lies above the rows
    // further down.
    Minimo = std::min({Minimo, y, Y0});
    // With Distanza = 10, PerRiga = 2 and Y0 = 0, models reaching down to -5 and -20 bring Minimo
    // from 0 to -20. The second closes the row: X returns to 0, Y becomes -30, and the next model
    // starts at 10, -30.
    if (++NellaRiga % PerRiga == 0) {
        X = 0;
        Y = Minimo - Distanza;
        Minimo = 0;
        NellaRiga = 0;
    } else {
        Y = Y0;
    }
}
