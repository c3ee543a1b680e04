#include "survey/dtm/VELDisegnaModelloDigitale.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELColoriLayer.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELControlloTriangoli.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int VerdeModello = 65280, RossoModello = 255, BiancoModello = 16777215;
constexpr int ContinuaModello = 2;
// Extremes a pass starts from; a value still there at the end means nothing was drawn.
constexpr double MassimoIniziale = -999999.999, MinimoIniziale = 999999.999;
// A node is looked up only in the triangles whose plan box, widened by this much, holds it:
// far beyond the tolerance of the point-in-triangle test, so no triangle that holds the node
// is ever left out.
constexpr double MargineIndice = 1e-4;
// The most node columns or rows a grid may have.
constexpr double MassimoNodiLato = 1e6;

// The section of the variant is the part.
using Modello = ImpostazioniModelloDigitale;
constexpr CampoImpostazioni<Modello> CampiModello[] = {
    {"%1", "QBase", &Modello::QBase, "0"},
    {"%1", "Passo", &Modello::Passo, "0"},
    {"%1", "TipoFacce", &Modello::TipoFacce, 0},
    {"%1", "TipoLayer", &Modello::TipoLayer, 0},
    {"%1", "NuovoDisegno", &Modello::NuovoDisegno, 0},
    {"%1", "ElencoQuote", &Modello::ElencoQuote, ""},
};
constexpr GruppoImpostazioni<Modello> ImpostazioniModello{FileImpostazioniRilievo, CampiModello};

QString SezioneModello(bool tavola) {
    return tavola ? QStringLiteral("TAVOLAMODELLO_DIGITALE") : QStringLiteral("MODELLO_DIGITALE");
}

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

std::optional<double> Numero(const QString& testo) {
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(valore) : std::nullopt;
}

QString FileCopiaTriangoli() {
    return FileAppoggio(AppoggioModelloDigitale);
}

// The work copy of the triangle table, open while the object lives and removed with it.
class CopiaTriangoli {
  public:
    ~CopiaTriangoli() {
        Tavola.Abbandona();
        QFile::remove(FileCopiaTriangoli());
    }
    // The job's table copied and opened, its areas brought up to date when none of its first
    // records has one, and its triangles without area removed: ModelloDigitaleDisegnato;
    // ModelloDigitaleSenzaTriangoli when either table did not open or the copy failed,
    // ModelloDigitaleInterrotto when the user stopped the check of the areas (the triangles
    // not reached yet would pass for triangles without area).
    int Prepara() {
        const QString file = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vet";
        {
            Tabella lavoro;
            if (ApriTabella(lavoro, file) != 0)
                return ModelloDigitaleSenzaTriangoli;
        }
        QFile::remove(FileCopiaTriangoli());
        if (!QFile::copy(RisolviPercorso(file), FileCopiaTriangoli()) ||
            ApriTabella(Tavola, FileCopiaTriangoli()) != 0)
            return ModelloDigitaleSenzaTriangoli;
        // Only the copy is checked: a drawing never rewrites the job's table.
        if (!AreeCalcolate()) {
            QStringList errori;
            if (ControllaTriangoli(GlobaliLavoro.NomeLavoro, Tavola, false, errori) == 255)
                return ModelloDigitaleInterrotto;
        }
        EliminaTriangoliAreaNulla(Tavola);
        return ModelloDigitaleDisegnato;
    }
    const Tabella& Righe() const { return Tavola; }

  private:
    bool AreeCalcolate() const {
        const int area = Tavola.PosizioneCampo("AREA");
        if (area < 0)
            return false;
        for (int r = 0; r < std::min(20, Tavola.ContaRecord()); ++r)
            if (std::abs(Tavola.LeggiReale(r, area)) > 0)
                return true;
        return false;
    }
    Tabella Tavola;
};

// The wait window of the worker, closed whatever way it ends.
class AttesaModello {
  public:
    explicit AttesaModello(int massimo) {
        AggiornaFinestraAttesa(AttesaApri, 0,
                               Traduci("Elaborazione in corso...") + "\n" +
                                   Traduci("(Premere ESC per terminare)"));
        AggiornaFinestraAttesa(AttesaMassimo, massimo, QString());
    }
    ~AttesaModello() { AggiornaFinestraAttesa(AttesaChiudi, 0, QString()); }
    AttesaModello(const AttesaModello&) = delete;
    AttesaModello& operator=(const AttesaModello&) = delete;
};

bool QuotaIgnota(double z) {
    return std::abs(QuotaSconosciuta - z) <= TolleranzaGeometrica;
}

// The vertices of a row ordered by X: the westmost first (A, then B, then C on a tie); of the
// other two, the earlier in A, B, C goes second only when strictly west of the later.
ITri TriangoloOrdinato(const double x[3], const double y[3], const double z[3]) {
    int primo = 2;
    if (x[0] <= x[1] && x[0] <= x[2])
        primo = 0;
    else if (x[1] <= x[0] && x[1] <= x[2])
        primo = 1;
    int p = primo == 0 ? 1 : 0, q = primo == 2 ? 1 : 2;
    if (!(x[p] < x[q]))
        std::swap(p, q);
    ITri t;
    t.XA = x[primo], t.YA = y[primo], t.ZA = z[primo];
    t.XB = x[p], t.YB = y[p], t.ZB = z[p];
    t.XC = x[q], t.YC = y[q], t.ZC = z[q];
    return t;
}

double MassimoX(const ITri& t) {
    return std::max({t.XA, t.XB, t.XC});
}

bool NodoNelTriangolo(const ITri& t, double x, double y) {
    return ControllaPuntoInTriangolo(x, y, 0, t.XA, t.YA, t.ZA, t.XB, t.YB, t.ZB, t.XC, t.YC, t.ZC);
}

double QuotaNelTriangolo(const ITri& t, double x, double y) {
    return CalcolaQuotaPianoTrePunti(x, y, t.XA, t.YA, t.ZA, t.XB, t.YB, t.ZB, t.XC, t.YC, t.ZC);
}

// The node search of one node column at a time, giving what CalcolaQuotaNodoGriglia gives
// for every node of the column: the triangles that scan would try (from the first not wholly
// west of the column to the last starting at or west of it) are filed under the node rows
// their plan box covers, in list order, so a node tries only the triangles near it, and the
// first that holds it is the one the scan finds.
class IndiceColonna {
  public:
    IndiceColonna(const std::vector<ITri>& lista, double n0, double passo, int righe)
        : Lista(lista), N0(n0), Passo(passo), Righe(righe), PerRiga(size_t(std::max(0, righe))) {}

    // The elevations of the column at X = x (NaN where missing); `inizio` the sweep index.
    void Colonna(int inizio, double x, std::vector<double>& quote) {
        for (std::vector<int>& r : PerRiga)
            r.clear();
        const int n = int(Lista.size());
        int i = inizio;
        while (i < n && MassimoX(Lista[size_t(i)]) < x)
            ++i;
        for (; i < n && Lista[size_t(i)].XA <= x; ++i) {
            const ITri& t = Lista[size_t(i)];
            if (MassimoX(t) < x - MargineIndice)
                continue;
            const double minY = std::min({t.YA, t.YB, t.YC}) - MargineIndice;
            const double maxY = std::max({t.YA, t.YB, t.YC}) + MargineIndice;
            // Node row k lies at N0 + (k + 1) Passo.
            const int da = int(std::clamp(std::ceil((minY - N0) / Passo) - 1, 0.0, double(Righe)));
            const int a =
                int(std::clamp(std::floor((maxY - N0) / Passo) - 1, -1.0, double(Righe - 1)));
            for (int k = da; k <= a; ++k)
                PerRiga[size_t(k)].push_back(i);
        }
        quote.assign(size_t(std::max(0, Righe)), std::numeric_limits<double>::quiet_NaN());
        for (int k = 0; k < Righe; ++k) {
            const double y = N0 + (k + 1) * Passo;
            for (int j : PerRiga[size_t(k)]) {
                const ITri& t = Lista[size_t(j)];
                if (NodoNelTriangolo(t, x, y)) {
                    quote[size_t(k)] = QuotaNelTriangolo(t, x, y);
                    break;
                }
            }
        }
    }

  private:
    const std::vector<ITri>& Lista;
    double N0, Passo;
    int Righe;
    std::vector<std::vector<int>> PerRiga;
};

// The faces of one model: its six layers, the shift to drawing coordinates and the running
// extremes of what was drawn.
class FacceModello {
  public:
    double MassimoX = MassimoIniziale, MinimoY = MinimoIniziale;

    void Modello(int tipoLayer, const QString& nome, double dx, double dy) {
        const auto layer = [&](const char* base, int colore) {
            const QString n = tipoLayer == 1 ? Traduci(QString::fromLatin1(base)) + "_" + nome
                                             : Traduci(QString::fromLatin1(base));
            return AggiungiLayer(n, colore, ContinuaModello, StatoCAD.ListaLayer, 0);
        };
        Alta = layer("FA", VerdeModello);
        Bassa = layer("FB", RossoModello);
        Nord = layer("FN", BiancoModello);
        Sud = layer("FS", BiancoModello);
        Ovest = layer("FO", BiancoModello);
        Est = layer("FE", BiancoModello);
        Dx = dx, Dy = dy;
    }
    // P1 ... P4 as (x, y, z) in the model's coordinates.
    void Faccia(int modo, int layer, const std::array<std::array<double, 3>, 4>& p) {
        std::array<std::array<double, 3>, 4> d = p;
        for (auto& v : d) {
            v[0] += Dx, v[1] += Dy;
            MassimoX = std::max(MassimoX, v[0]);
            MinimoY = std::min(MinimoY, v[1]);
        }
        AggiungiFacce3DQuadrilatero(modo, layer,
                                    {{{d[0][0], d[0][1], d[0][2]},
                                      {d[1][0], d[1][1], d[1][2]},
                                      {d[2][0], d[2][1], d[2][2]},
                                      {d[3][0], d[3][1], d[3][2]}}});
    }
    int Alta = 0, Bassa = 0, Nord = 0, Sud = 0, Ovest = 0, Est = 0;

  private:
    double Dx = 0, Dy = 0;
};

// The grid of the worker: E0, N0, the step and the counts of node columns and rows.
struct GrigliaModello {
    double E0 = 0, N0 = 0, Passo = 1;
    int Colonne = 0, Righe = 0;
    double Y(int k) const { return N0 + (k + 1) * Passo; }
};

// The triangles of the model's rows, exaggerated and ordered, and the model's west and north
// edges over all its rows' vertices.
std::vector<ITri> TriangoliModello(const Tabella& t, const QString& colonna, double qBase,
                                   double deforma, double& ovest, double& nord) {
    const CampiTriangolo campi(t);
    std::vector<ITri> lista;
    bool primo = true;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (t.Cancellato(r) || t.LeggiTesto(r, campi.Quota).trimmed().toUpper() != colonna)
            continue;
        double x[3], y[3], z[3];
        bool ignota = false;
        for (int v = 0; v < 3; ++v) {
            x[v] = t.LeggiReale(r, campi.Vertici[v][1]);
            y[v] = t.LeggiReale(r, campi.Vertici[v][2]);
            const double quota = t.LeggiReale(r, campi.Vertici[v][3]);
            // The marker of an unknown elevation is tested as stored: exaggerated it would
            // pass for a real height far above the model.
            ignota = ignota || QuotaIgnota(quota);
            z[v] = qBase + (quota - qBase) * deforma;
            if (primo)
                ovest = x[v], nord = y[v], primo = false;
            ovest = std::min(ovest, x[v]);
            nord = std::max(nord, y[v]);
        }
        if (!ignota)
            lista.push_back(TriangoloOrdinato(x, y, z));
    }
    return lista;
}

// The faces of one model over the grid, column step by column step; false when Esc was
// confirmed. `avanzamento` is the gauge position of the first column step.
bool DisegnaGrigliaModello(const std::vector<ITri>& lista, const GrigliaModello& g, double q,
                           int tipoFacce, FacceModello& f, int avanzamento) {
    const double P = g.Passo;
    IndiceColonna indice(lista, g.N0, P, g.Righe);
    std::array<std::vector<double>, 4> colonne;
    int j = 0;
    for (int i = 0; i < 4; ++i)
        indice.Colonna(j, g.E0 + i * P, colonne[size_t(i)]);
    const auto z = [&](int c, int r) {
        return r < 0 || r >= g.Righe ? std::numeric_limits<double>::quiet_NaN()
                                     : colonne[size_t(c)][size_t(r)];
    };
    const auto esiste = [&](int c, int r) { return !std::isnan(z(c, r)); };
    for (int c = 0; c < g.Colonne; ++c) {
        const double x1 = g.E0 + (c + 1) * P, x2 = x1 + P;
        if (esiste(1, 1) || esiste(2, 1))
            f.Faccia(1, f.Bassa,
                     {{{x1, g.N0, q}, {x1, g.N0 + P, q}, {x2, g.N0 + P, q}, {x2, g.N0, q}}});
        for (int r = 0; r <= g.Righe - 3; ++r) {
            const double y = g.Y(r);
            if (!(esiste(1, r) && esiste(1, r + 1) && esiste(2, r) && esiste(2, r + 1))) {
                const bool lati =
                    esiste(0, r) || esiste(0, r + 1) || esiste(3, r) || esiste(3, r + 1);
                const bool vicini = r == 0 ? esiste(1, 2) || esiste(2, 2)
                                           : esiste(1, r - 1) || esiste(1, r + 2) ||
                                                 esiste(2, r - 1) || esiste(2, r + 2) ||
                                                 esiste(2, r) || esiste(2, r + 1) || esiste(1, r) ||
                                                 esiste(1, r + 1);
                if (lati && vicini)
                    f.Faccia(1, f.Bassa,
                             {{{x2, y, q}, {x2, y + P, q}, {x1, y + P, q}, {x1, y, q}}});
                continue;
            }
            const double a = z(1, r), b = z(1, r + 1), d = z(2, r), e = z(2, r + 1);
            f.Faccia(tipoFacce, f.Alta, {{{x2, y, d}, {x2, y + P, e}, {x1, y + P, b}, {x1, y, a}}});
            if (!(esiste(1, r + 2) && esiste(2, r + 2)))
                f.Faccia(1, f.Nord,
                         {{{x1, y + P, b}, {x1, y + P, q}, {x2, y + P, q}, {x2, y + P, e}}});
            if (!(esiste(1, r - 1) && esiste(2, r - 1)))
                f.Faccia(1, f.Sud, {{{x1, y, a}, {x1, y, q}, {x2, y, q}, {x2, y, d}}});
            if (!(esiste(0, r) && esiste(0, r + 1)))
                f.Faccia(1, f.Ovest, {{{x1, y + P, b}, {x1, y + P, q}, {x1, y, q}, {x1, y, a}}});
            if (!(esiste(3, r) && esiste(3, r + 1)))
                f.Faccia(1, f.Est, {{{x2, y + P, e}, {x2, y + P, q}, {x2, y, q}, {x2, y, d}}});
        }
        if (g.Righe >= 3 && (esiste(1, g.Righe - 3) || esiste(2, g.Righe - 3))) {
            const double ya = g.Y(g.Righe - 2);
            f.Faccia(1, f.Bassa, {{{x1, ya, q}, {x1, ya + P, q}, {x2, ya + P, q}, {x2, ya, q}}});
        }
        // The window moves one column east: only the new column is looked up, since the
        // sweep index only passes triangles wholly west of every column still to come.
        std::rotate(colonne.begin(), colonne.begin() + 1, colonne.end());
        const double x0 = g.E0 + (c + 1) * P;
        while (j < int(lista.size()) && MassimoX(lista[size_t(j)]) < x0)
            ++j;
        indice.Colonna(j, g.E0 + (c + 4) * P, colonne[3]);
        AggiornaFinestraAttesa(AttesaProgresso, avanzamento + c, QString());
        if (InterruzioneConfermata())
            return false;
    }
    return true;
}

void FoglioAttorno() {
    CalcolaEstensioneVisibile();
    DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                  StatoCAD.EstensioneMinY);
}

// The parameters as reals, or the message of the first that does not read.
struct ParametriModello {
    double QBase = 0, Passo = 0, Deforma = 1;
};
std::optional<ParametriModello> LeggiParametri(const ImpostazioniModelloDigitale& i) {
    for (const QString& errore : {ControllaQuotaBase(i.QBase), ControllaPassoGriglia(i.Passo),
                                  ControllaDeformazione(i.Deforma)})
        if (!errore.isEmpty()) {
            Avvisa(errore);
            return std::nullopt;
        }
    return ParametriModello{*Numero(i.QBase), *Numero(i.Passo), *Numero(i.Deforma)};
}

int DisegnaTavola(const ImpostazioniModelloDigitale& i, const ParametriModello& p, int scala) {
    if (!PreparaDisegnoRilievo(i.NuovoDisegno, 3))
        return 2;
    Clessidra clessidra;
    AggiornaInfoModelli(nullptr, nullptr);
    const double hTitolo = scala * i.HTitolo / 1000;
    AffiancaModelli affianca(i.DistRighe, i.NumRighe);
    for (const QString& nome : i.Modelli) {
        const QString colonna = ColonnaModello(nome);
        if (colonna.isEmpty()) {
            MostraDisegnoRilievo(); // the models drawn so far stay, unsaved
            return 2;
        }
        const QStringList colonne{colonna};
        const QStringList nomi{LeggiNomeModello(GlobaliLavoro.NomeLavoro, colonna)};
        double x = 0, y = 0;
        int esito = 0;
        if (i.Gestione == 0) {
            affianca.Prossimo(x, y);
            esito = DisegnaModelloDigitaleStrati(true, i.TipoLayer, i.TipoFacce, p.Deforma, p.QBase,
                                                 p.Passo, colonne, nomi, x, y);
            affianca.Disegnato(x, y);
            affianca.Titolo(EtichettaModello(colonna), hTitolo);
        } else {
            esito = DisegnaModelloDigitaleStrati(false, i.TipoLayer, i.TipoFacce, p.Deforma,
                                                 p.QBase, p.Passo, colonne, nomi, x, y);
        }
        if (esito != ModelloDigitaleDisegnato) {
            MostraDisegnoRilievo(); // what was drawn stays; a failed drawing is not saved
            return esito;
        }
    }
    if (i.Gestione == 1)
        FoglioAttorno();
    MostraDisegnoRilievo();
    ImpostaColoriLayer(ColoriModelloTerreno);
    SalvaDisegnoRilievo(QStringLiteral("TAV_GR_"));
    return 0;
}

int DisegnaPianta(const ImpostazioniModelloDigitale& i, const ParametriModello& p,
                  const QStringList& colonne, const QStringList& nomi) {
    if (!PreparaDisegnoRilievo(i.NuovoDisegno, 3))
        return 2;
    Clessidra clessidra;
    double x = 0, y = 0;
    const int esito = DisegnaModelloDigitaleStrati(false, i.TipoLayer, i.TipoFacce, p.Deforma,
                                                   p.QBase, p.Passo, colonne, nomi, x, y);
    if (esito != ModelloDigitaleDisegnato) {
        MostraDisegnoRilievo();
        return esito;
    }
    FoglioAttorno();
    MostraDisegnoRilievo();
    ImpostaColoriLayer(ColoriModelloTerreno);
    SalvaDisegnoRilievo(QStringLiteral("GR_"));
    return 0;
}

} // namespace

ImpostazioniModelloDigitale LeggiImpostazioniModelloDigitale(bool tavola) {
    const QString s = SezioneModello(tavola);
    ImpostazioniModelloDigitale i = ImpostazioniModello.Leggi(s);
    if (tavola)
        LeggiRigheTavola(s, i);
    return i;
}

bool ScriviImpostazioniModelloDigitale(bool tavola, const ImpostazioniModelloDigitale& i) {
    const QString s = SezioneModello(tavola);
    const bool ok = ImpostazioniModello.Scrivi(i, s);
    return tavola ? ok && ScriviRigheTavola(s, i) : ok;
}

QString ControllaQuotaBase(const QString& testo) {
    return Numero(testo) ? QString()
                         : Traduci("Attenzione: la quota base di riferimento non è corretta");
}

QString ControllaPassoGriglia(const QString& testo) {
    const std::optional<double> passo = Numero(testo);
    if (!passo)
        return Traduci("Attenzione: il passo della griglia non è corretto");
    if (!(*passo > TolleranzaGeometrica))
        return Traduci("Attenzione: il passo della griglia deve essere maggiore di zero");
    return QString();
}

QString ControllaDeformazione(const QString& testo) {
    return Numero(testo) ? QString() : Traduci("Attenzione: la deformazione non è corretta");
}

void OrdinaTriangoliX(int primo, int ultimo, std::vector<ITri>& lista) {
    Quicksort(lista, primo, ultimo, [](const ITri& a, const ITri& b) { return a.XA < b.XA; });
}

std::optional<double> CalcolaQuotaNodoGriglia(int inizio, const std::vector<ITri>& lista, double x,
                                              double y) {
    const int n = int(lista.size());
    int i = inizio;
    while (i < n && MassimoX(lista[size_t(i)]) < x)
        ++i;
    for (; i < n && lista[size_t(i)].XA <= x; ++i)
        if (NodoNelTriangolo(lista[size_t(i)], x, y))
            return QuotaNelTriangolo(lista[size_t(i)], x, y);
    return std::nullopt;
}

int DisegnaModelloDigitaleStrati(bool spostamento, int tipoLayer, int tipoFacce, double deforma,
                                 double qBase, double passo, const QStringList& colonne,
                                 const QStringList& nomi, double& x, double& y) {
    // A grid of step 0 would never end: refused before anything is read.
    if (!(passo > TolleranzaGeometrica)) {
        Avvisa(Traduci("Attenzione: il passo della griglia deve essere maggiore di zero"));
        return ModelloDigitalePassoErrato;
    }
    GrigliaModello g;
    g.Passo = passo;
    {
        Tabella punti;
        if (ApriTabella(punti, GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew") !=
            0) {
            UI().CursoreAttesa(false);
            Avvisa(Traduci("Impossibile accedere al lavoro"));
            return ModelloDigitaleSenzaPunti;
        }
        double maxE = 0, maxN = 0, minE = 0, minN = 0;
        CalcolaEstensionePunti(&punti, QString(), maxE, maxN, minE, minN);
        g.E0 = minE - passo - 0.2;
        g.N0 = minN - passo - 0.2;
        // Rounded to the nearest, halves to even.
        const double colonne = std::nearbyint((maxE + passo + 0.2 - g.E0) / passo);
        const double righe = std::nearbyint((maxN + passo + 0.2 - g.N0) / passo);
        // A step so small that a side would hold more nodes than any drawing could show is
        // a typing slip: refused rather than left to run for days.
        if (colonne > MassimoNodiLato || righe > MassimoNodiLato) {
            Avvisa(Traduci("Attenzione: il passo della griglia è troppo piccolo per l'estensione "
                           "del lavoro"));
            return ModelloDigitalePassoErrato;
        }
        g.Colonne = int(colonne);
        g.Righe = int(righe);
    }
    CopiaTriangoli copia;
    if (const int preparata = copia.Prepara(); preparata != ModelloDigitaleDisegnato) {
        if (preparata == ModelloDigitaleSenzaTriangoli)
            Avvisa(Traduci("Attenzione: impossibile accedere ai triangoli del lavoro"));
        return preparata;
    }
    AttesaModello attesa(int(colonne.size()) * g.Colonne);
    double massimoX = MassimoIniziale, minimoY = MinimoIniziale;
    for (qsizetype m = 0; m < colonne.size(); ++m) {
        const QString colonna = colonne[m].trimmed().toUpper();
        double ovest = 0, nord = 0;
        std::vector<ITri> lista =
            TriangoliModello(copia.Righe(), colonna, qBase, deforma, ovest, nord);
        if (lista.empty())
            continue;
        OrdinaTriangoliX(0, int(lista.size()) - 1, lista);
        FacceModello f;
        f.Modello(tipoLayer, nomi.value(m), x - (spostamento ? ovest : 0),
                  y - (spostamento ? nord : 0));
        const bool finito =
            DisegnaGrigliaModello(lista, g, qBase, tipoFacce, f, int(m) * g.Colonne);
        massimoX = std::max(massimoX, f.MassimoX);
        minimoY = std::min(minimoY, f.MinimoY);
        if (!finito)
            return ModelloDigitaleInterrotto;
    }
    if (std::abs(massimoX - MassimoIniziale) > TolleranzaGeometrica)
        x = massimoX;
    if (std::abs(minimoY - MinimoIniziale) > TolleranzaGeometrica)
        y = minimoY;
    return ModelloDigitaleDisegnato;
}

int DisegnaModelloDigitale(int modello, int tavola) {
    const bool foglio = tavola == 1;
    const int scala = TriangoliIni::ScalaTesti.Valore(QStringLiteral("TAVOLATRIANGOLI"));
    ImpostazioniModelloDigitale i;
    QStringList colonne, nomi;
    if (modello == 255) {
        const std::optional<ImpostazioniModelloDigitale> scelta =
            ServiziRilievo.DialogoModelloDigitale(foglio);
        if (!scelta)
            return 1;
        i = *scelta;
    } else {
        i = LeggiImpostazioniModelloDigitale(foglio);
        i.Deforma = QStringLiteral("1");
        if (foglio) {
            // The silent sheet takes its rows from the plan of points' sheet.
            LeggiRigheTavola(QStringLiteral("TAVOLAPLANIMETRIE"), i);
        }
        const QString colonna = QStringLiteral("QUOTA") + QString::number(modello);
        i.Modelli = {colonna};
        colonne << colonna;
        nomi << LeggiNomeModello(GlobaliLavoro.NomeLavoro, colonna);
    }
    const std::optional<ParametriModello> p = LeggiParametri(i);
    if (!p)
        return ModelloDigitalePassoErrato;
    if (foglio)
        return DisegnaTavola(i, *p, scala);
    if (modello == 255) {
        if (i.Modelli.isEmpty()) {
            Avvisa(Traduci("ATTENZIONE: Nessuno strato/modello selezionato!"));
            return 2;
        }
        for (const QString& nome : i.Modelli) {
            const QString colonna = ColonnaModello(nome);
            if (colonna.isEmpty())
                return 3;
            colonne << colonna;
            nomi << LeggiNomeModello(GlobaliLavoro.NomeLavoro, colonna);
        }
    }
    return DisegnaPianta(i, *p, colonne, nomi);
}
