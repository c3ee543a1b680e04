/*
 * Reads one elevation model of the current job from its tables into lists of points, lines and
 * triangles, and writes a new model back, or removes models, in a single transaction. Point
 * elevations come from a plan index over a triangle list, while balancing compares area-weighted
 * mean elevations taken from the triangle table. Writing and removing both follow one order: fill
 * working copies, triangulate them, hand them to the transaction, and drop the temporary files
 * only after the commit. The current job named in GlobaliLavoro is shared state throughout, and a
 * point's row number ties the lists in memory to the points table.
 */
#include "survey/volumes/VELInsiemeProgetto.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELGrigliaPiana.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include <QFile>

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>

namespace Progetto {

namespace {

// Points closer than this are one: the tables keep millimetres.
constexpr double PuntoUnico = 1e-3;

// Elevations play no part, so two points one above the other are at distance 0. Both the splitting
// of boundary lines and the refusal of zero-length lines rely on this.
double DistanzaPiana(const TPunto& a, const TPunto& b) {
    return std::hypot(b.Est - a.Est, b.Nord - a.Nord);
}

// The three parts are joined without a separator, so CartellaLavori has to end with one already.
QString FileInsieme(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

// A name that is not a whole number gives Numero 0, and Riga stays -1 because the row `r` belongs
// to the lines or triangles table, not to the points table.
TPunto Vertice(const Tabella& t, int r, const char* nome, const char* x, const char* y,
               const char* z) {
    TPunto p;
    p.Nome = t.LeggiTesto(r, nome).trimmed();
    p.Numero = p.Nome.toInt();
    p.Est = t.LeggiReale(r, x);
    p.Nord = t.LeggiReale(r, y);
    p.Quota = t.LeggiReale(r, z);
    return p;
}

// The live rows of the table whose QUOTA is exactly the column, in table order.
std::vector<int> RigheModello(const Tabella& t, const QString& campo) {
    std::vector<int> righe;
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r) && t.LeggiTesto(r, "QUOTA").trimmed() == campo)
            righe.push_back(r);
    return righe;
}

// All elevations are passed as 0 so that the test is made purely in plan, whatever the slope of
// the triangle.
bool TriangoloContiene(const TTriangolo& t, double est, double nord) {
    return ControllaPuntoInTriangolo(est, nord, 0, t.A.Est, t.A.Nord, 0, t.B.Est, t.B.Nord, 0,
                                     t.C.Est, t.C.Nord, 0);
}

// These vertices carry no name, number or row: they serve only the interpolation of elevations in
// TriangoliPerModello's lists.
TPunto Vertice(double est, double nord, double quota) {
    TPunto p;
    p.Est = est, p.Nord = nord, p.Quota = quota;
    return p;
}

// The triangles of every model of the job, by model column, for the elevations of the new
// points in the models that exist.
std::map<QString, TArrayTriangolo> TriangoliPerModello() {
    // A triangle table that does not open gives an empty map, not an error. ScriviModelloProgetto
    // then writes the unknown elevation for its new points in the existing models.
    std::map<QString, TArrayTriangolo> modelli;
    Tabella t;
    if (ApriTabella(t, FileInsieme(".vet")) != 0)
        return modelli;
    FaseAttesa attesa(Traduci("Salvataggio punti"), t.ContaRecord(), 1000);
    // The leading :: selects the global reader of all the rows. Without it the name would resolve
    // to the function of this namespace, which fills a list for a single column.
    for (const ITri& x : ::LeggiTriangoliModello(t, QString())) {
        TTriangolo tr;
        tr.A = Vertice(x.XA, x.YA, x.ZA);
        tr.B = Vertice(x.XB, x.YB, x.ZB);
        tr.C = Vertice(x.XC, x.YC, x.ZC);
        modelli[x.QUOTA].push_back(tr);
    }
    ChiudiTabella(t);
    return modelli;
}

} // namespace

// Both outputs are reset before anything can fail, so a caller that gets false from a table that
// did not open or from an unknown elevation holds an empty list and 0, never the data of an
// earlier call.
bool LeggiPuntiModello(TArrayPunto& punti, int& numeroMassimo, const QString& campo) {
    punti.clear();
    numeroMassimo = 0;
    Tabella t;
    if (ApriTabella(t, FileInsieme(".vew")) != 0)
        return false;
    // This pass runs over the whole table before any point is taken, so one unknown elevation
    // rejects the model at once. The tolerance lets a stored value a hair under QuotaSconosciuta
    // still count as unknown.
    for (int r = 0; r < t.ContaRecord(); ++r)
        if (!t.Cancellato(r) && t.LeggiReale(r, campo) >= QuotaSconosciuta - TolleranzaGeometrica) {
            ChiudiTabella(t);
            MostraMessaggio(
                Traduci("Eliminare i punti con quota sconosciuta dal libretto prima di proseguire"),
                MB_OK | MB_ICONWARNING);
            return false;
        }
    Clessidra clessidra;
    FaseAttesa attesa(Traduci("Lettura punti"), t.ContaRecord(), 1000);
    for (int r = 0; r < t.ContaRecord(); ++r) {
        attesa.Avanza(r);
        if (t.Cancellato(r))
            continue;
        TPunto p;
        p.Nome = t.LeggiTesto(r, "NUM").trimmed();
        // A name such as "A12" converts to 0, so it never raises numeroMassimo and cannot disturb
        // the numbering of new points, which continues after that maximum.
        p.Numero = p.Nome.toInt();
        p.Est = t.LeggiReale(r, "EST");
        p.Nord = t.LeggiReale(r, "NORD");
        p.Quota = t.LeggiReale(r, campo);
        // ScriviModelloProgetto later uses this row to address the same point in its copy of the
        // table, so it must be the physical row, with deleted rows counted, and not the position
        // in the list.
        p.Riga = r;
        numeroMassimo = std::max(numeroMassimo, p.Numero);
        punti.push_back(std::move(p));
    }
    ChiudiTabella(t);
    return !punti.empty();
}

bool LeggiLineeModello(TArrayLinea& linee, const QString& campo) {
    linee.clear();
    Tabella t;
    if (ApriTabella(t, FileInsieme(".vec")) != 0)
        return false;
    const std::vector<int> righe = RigheModello(t, campo);
    linee.reserve(righe.size());
    {
        Clessidra clessidra;
        FaseAttesa attesa(Traduci("Lettura contorni"), int(righe.size()), 1000);
        for (int r : righe) {
            // The total given to the wait phase is the number of matching rows, so progress is
            // counted in lines read; the table row `r` could run far past it.
            attesa.Avanza(int(linee.size()));
            TLinea l;
            l.A = Vertice(t, r, "PA", "XA", "YA", "ZA");
            l.B = Vertice(t, r, "PB", "XB", "YB", "ZB");
            l.Discontinuita = t.LeggiTesto(r, "TPL").trimmed() == "D";
            linee.push_back(std::move(l));
        }
    }
    ChiudiTabella(t);
    return !linee.empty();
}

bool LeggiTriangoliModello(TArrayTriangolo& triangoli, const QString& campo) {
    triangoli.clear();
    Tabella t;
    if (ApriTabella(t, FileInsieme(".vet")) != 0)
        return false;
    const std::vector<int> righe = RigheModello(t, campo);
    triangoli.reserve(righe.size());
    {
        Clessidra clessidra;
        FaseAttesa attesa(Traduci("Lettura triangoli"), int(righe.size()), 1000);
        for (int r : righe) {
            attesa.Avanza(int(triangoli.size()));
            TTriangolo x;
            x.A = Vertice(t, r, "VERTICE_A", "XA", "YA", "ZA");
            x.B = Vertice(t, r, "VERTICE_B", "XB", "YB", "ZB");
            x.C = Vertice(t, r, "VERTICE_C", "XC", "YC", "ZC");
            triangoli.push_back(std::move(x));
        }
    }
    ChiudiTabella(t);
    return !triangoli.empty();
}

// Compares a rearranged cross product, with Est as the horizontal axis. For A (0,0), B (0,10) and
// P (1,5) the left side is 1*0 - 1*10 = -10 and the right side 0, so P is to the right; with P
// (-1,5) it is 10 < 0, false. A line whose ends coincide gives 0 < 0, so it has no right side.
bool PuntoADestraLinea(const TPunto& p, const TLinea& linea) {
    const TPunto &a = linea.A, &b = linea.B;
    return (p.Est - b.Est) * a.Nord - (p.Est - a.Est) * b.Nord < (a.Est - b.Est) * p.Nord;
}

// An index outside the list is ignored. Numero and Nome are left out of the move: removing the
// first of points 1, 2, 3 leaves slots named 1 and 2 holding the coordinates, elevation, tag and
// row of the former 2 and 3.
void EliminaPuntoDaElenco(int indice, TArrayPunto& elenco) {
    if (indice < 0 || indice >= int(elenco.size()))
        return;
    for (size_t k = size_t(indice) + 1; k < elenco.size(); ++k) {
        TPunto& prima = elenco[k - 1];
        const TPunto& dopo = elenco[k];
        prima.Est = dopo.Est;
        prima.Nord = dopo.Nord;
        prima.Quota = dopo.Quota;
        prima.Tag = dopo.Tag;
        prima.Riga = dopo.Riga;
    }
    elenco.pop_back();
}

// The caller's counter is advanced before use: with ultimoNumero at 120 the point becomes number
// 121, named "121", and the counter stays at 121 for the next call. Riga keeps its default -1,
// which is what makes ScriviModelloProgetto append the point as a new row.
void AggiungiPuntoElenco(int gruppo, int& ultimoNumero, TArrayPunto& elenco, double est,
                         double nord, double quota) {
    TPunto p;
    p.Numero = ++ultimoNumero;
    p.Nome = QString::number(p.Numero);
    p.Est = est;
    p.Nord = nord;
    p.Quota = quota;
    p.Tag = QString::number(gruppo);
    elenco.push_back(std::move(p));
}

// Elenco is a reference, not a copy: the triangle list must outlive the index and must not change
// while it is in use, since the grid answers with positions in that list.
IndicePiano::IndicePiano(const TArrayTriangolo& triangoli) : Elenco(triangoli) {
    std::vector<RettangoloPiano> scatole;
    scatole.reserve(triangoli.size());
    for (const TTriangolo& t : triangoli) {
        RettangoloPiano r = RettangoloPiano::DaPunti(t.A.Est, t.A.Nord, t.B.Est, t.B.Nord);
        r.Includi(t.C.Est, t.C.Nord);
        // The point-in-triangle test accepts points within its tolerance of a side.
        scatole.push_back(r.Allargato(1e-6));
    }
    double lati = 0;
    for (const RettangoloPiano& r : scatole)
        lati += std::max(r.MaxX - r.MinX, r.MaxY - r.MinY);
    // Passo averages the longer side of each box: boxes of 10 by 4 and 6 by 20 give (10 + 20) / 2
    // = 15. With no triangles it keeps its default of 1, so TriangoliLungo never divides by zero.
    if (!scatole.empty() && lati > 0)
        Passo = lati / double(scatole.size());
    // The boxes are moved into the grid, so the averaging above has to come first.
    Griglia = std::make_unique<GrigliaPiana>(std::move(scatole));
}

void IndicePiano::TriangoliLungo(double e1, double n1, double e2, double n2,
                                 std::vector<int>& trovati) const {
    trovati.clear();
    // The segment in pieces about a triangle long: each piece's box holds few triangles
    // where the whole segment's box may hold most of the model.
    const double lunghezza = std::hypot(e2 - e1, n2 - n1);
    // A segment 100 long with Passo 15 is cut into ceil(6.67) = 7 pieces. The lower limit gives a
    // segment of no length one piece, so it is still searched as a point; the upper limit bounds
    // the loop and keeps the conversion to int in range.
    const int pezzi = int(std::clamp(std::ceil(lunghezza / Passo), 1.0, 1e6));
    std::vector<int> pezzo;
    for (int k = 0; k < pezzi; ++k) {
        const double t0 = double(k) / pezzi, t1 = double(k + 1) / pezzi;
        Griglia->Cerca(RettangoloPiano::DaPunti(e1 + (e2 - e1) * t0, n1 + (n2 - n1) * t0,
                                                e1 + (e2 - e1) * t1, n1 + (n2 - n1) * t1, 1e-6),
                       pezzo);
        trovati.insert(trovati.end(), pezzo.begin(), pezzo.end());
    }
    // A triangle whose box touches several pieces is found once for each of them. Sorting brings
    // the repeats together for unique and gives the ascending order promised to the caller.
    std::sort(trovati.begin(), trovati.end());
    trovati.erase(std::unique(trovati.begin(), trovati.end()), trovati.end());
}

// Defined here because the header only forward-declares GrigliaPiana, and unique_ptr needs the
// complete type to destroy it.
IndicePiano::~IndicePiano() = default;

// The grid proposes candidates by box and the exact test decides. The first candidate that passes
// wins, so the answer for a point on a shared side depends on the order in which Cerca returns
// positions. The buffer is kept per thread, which spares an allocation on each of the many calls.
int IndicePiano::PrimoTriangolo(double est, double nord) const {
    thread_local std::vector<int> trovati;
    trovati.clear();
    Griglia->Cerca(RettangoloPiano::DaPunti(est, nord, est, nord), trovati);
    for (int i : trovati)
        if (TriangoloContiene(Elenco[size_t(i)], est, nord))
            return i;
    return -1;
}

bool PuntoInTriangoli(const TPunto& p, const IndicePiano& indice) {
    return indice.PrimoTriangolo(p.Est, p.Nord) >= 0;
}

double QuotaPuntoSuTIN(const TPunto& p, const IndicePiano& indice) {
    const int i = indice.PrimoTriangolo(p.Est, p.Nord);
    if (i < 0)
        return QuotaSconosciuta;
    const TTriangolo& t = indice.Triangoli()[size_t(i)];
    // The elevation is that of the plane through the three vertices. With vertices (0,0) at 100,
    // (10,0) at 110 and (0,10) at 100, a point at (5,2) gets 105.
    return CalcolaQuotaPianoTrePunti(p.Est, p.Nord, t.A.Est, t.A.Nord, t.A.Quota, t.B.Est, t.B.Nord,
                                     t.B.Quota, t.C.Est, t.C.Nord, t.C.Quota);
}

// The result points into `linee`, so it holds only as long as that list is not changed or
// destroyed.
const TLinea* ContornoVicino(const TPunto& p, const TArrayLinea& linee) {
    const TLinea* migliore = nullptr;
    double minima = 0;
    for (const TLinea& l : linee) {
        if (l.Discontinuita)
            continue;
        const double d =
            CalcolaDistanzaPuntoSegmento(p.Est, p.Nord, l.A.Est, l.A.Nord, l.B.Est, l.B.Nord);
        // The null test admits the first boundary line whatever its distance; after that the
        // strict comparison keeps the earlier of two equally near lines.
        if (!migliore || d < minima)
            migliore = &l, minima = d;
    }
    return migliore;
}

void UsaPuntiDelLavoro(const TArrayPunto& punti, TArrayPunto& nuovi, int ultimoNumero) {
    // Coordinates are turned into whole millimetres for the key, so 1234.5678 becomes 1234568, and
    // two points match when both rounded coordinates agree. When several job points share a key,
    // insert replaces the earlier entry and the last one is used.
    QHash<QString, int> perPosizione;
    const auto chiave = [](double e, double n) {
        return QString::number(std::round(e / PuntoUnico), 'f', 0) + "|" +
               QString::number(std::round(n / PuntoUnico), 'f', 0);
    };
    for (size_t i = 0; i < punti.size(); ++i)
        perPosizione.insert(chiave(punti[i].Est, punti[i].Nord), int(i));
    // Only points without a match use up a number. With ultimoNumero 120 and three new points of
    // which the second falls on a job point, the first and third become 121 and 122. Tag is
    // untouched in either case, so the link to a boundary line survives.
    int liberi = ultimoNumero;
    for (TPunto& p : nuovi) {
        const auto trovato = perPosizione.constFind(chiave(p.Est, p.Nord));
        if (trovato != perPosizione.constEnd()) {
            const TPunto& esistente = punti[size_t(*trovato)];
            p.Nome = esistente.Nome;
            p.Numero = esistente.Numero;
            p.Riga = esistente.Riga;
            p.Est = esistente.Est;
            p.Nord = esistente.Nord;
            // The elevation already in the job replaces the computed one, so that one place cannot
            // carry two elevations in the new model.
            p.Quota = esistente.Quota;
        } else {
            p.Numero = ++liberi;
            p.Nome = QString::number(p.Numero);
        }
    }
}

// Stops at the first known value that differs from the one before it. Unknown elevations and
// deleted rows are skipped, so a model with no known elevation, or just one, is not inclined;
// neither is a column missing from the table, for which the loop does not run.
bool ModelloInclinato(const QString& campo) {
    Tabella punti;
    if (!punti.Apri(FileInsieme(".vew")))
        return false;
    const int colonna = punti.PosizioneCampo(campo);
    QByteArray prima;
    for (int r = 0; r < punti.ContaRecord() && colonna >= 0; ++r) {
        if (punti.Cancellato(r) || !QuotaConosciuta(punti.LeggiReale(r, colonna)))
            continue;
        const QByteArray valore = punti.LeggiGrezzo(r, colonna);
        if (!prima.isEmpty() && valore != prima)
            return true;
        prima = valore;
    }
    return false;
}

void AggiungiDescrizioniModelli(QStringList& modelli) {
    // A job without its model-info table simply has no descriptions.
    Tabella info;
    if (modelli.isEmpty() || !QFile::exists(RisolviPercorso(FileInsieme(".vef"))) ||
        ApriTabella(info, FileInsieme(".vef")) != 0)
        return;
    for (int r = 0; r < info.ContaRecord(); ++r) {
        if (info.Cancellato(r))
            continue;
        const QString campo = info.LeggiTesto(r, "CAMPO").trimmed();
        const QString descrizione = info.LeggiTesto(r, "DESCR").trimmed();
        // The search wants the bare column name. Once "QUOTA3" has become "QUOTA3 (Tetto)" it no
        // longer matches, so a second info row for the same column adds nothing and the first
        // non-empty description stays.
        const auto trovato = std::find(modelli.begin(), modelli.end(), campo);
        if (trovato != modelli.end() && !descrizione.isEmpty())
            *trovato += " (" + descrizione + ")";
    }
    ChiudiTabella(info);
}

// Recovers the column from an entry extended by AggiungiDescrizioniModelli: "QUOTA3 (Tetto)" gives
// "QUOTA3". Text without a blank comes back whole, and text that begins with a blank gives an
// empty string.
QString PrimaParola(const QString& testo) {
    return testo.section(' ', 0, 0);
}

std::vector<PesoTriangolo> PesiTriangoli(const TArrayTriangolo& triangoli) {
    std::vector<PesoTriangolo> pesi;
    pesi.reserve(triangoli.size());
    // Elevations are passed as 0 so that the three-dimensional area function returns the area in
    // plan; the real elevations are kept beside it as the heights to average.
    for (const TTriangolo& t : triangoli)
        pesi.push_back({CalcolaAreaTriangolo3D(t.A.Est, t.A.Nord, 0, t.B.Est, t.B.Nord, 0, t.C.Est,
                                               t.C.Nord, 0),
                        {t.A.Quota, t.B.Quota, t.C.Quota}});
    return pesi;
}

// Each triangle contributes its plan area times the mean of its three heights. With areas 50 and
// 50 and elevations 100, 103, 106 and 100, 100, 100, the lowest is 100, the volume 50 * 9 / 3 =
// 150 and the mean 100 + 150 / 100 = 101.5.
std::optional<double> QuotaMediaTriangoli(const std::vector<PesoTriangolo>& triangoli) {
    // Heights above the lowest vertex keep the sums small on national-grid elevations.
    double minima = QuotaSconosciuta, area = 0, volume = 0;
    for (const PesoTriangolo& t : triangoli)
        minima = std::min({minima, t.Quote[0], t.Quote[1], t.Quote[2]});
    for (const PesoTriangolo& t : triangoli) {
        area += t.Area;
        volume +=
            t.Area * ((t.Quote[0] - minima) + (t.Quote[1] - minima) + (t.Quote[2] - minima)) / 3;
    }
    // Written as a negated comparison so that an area that is not a number is refused too. An
    // empty list also ends here, with area 0.
    if (!(area >= 1e-10))
        return std::nullopt;
    return minima + volume / area;
}

namespace {

// The shift of `nuovo` onto `base` from the triangle table `t`; nothing, after the message
// naming the model, when either has no triangle.
std::optional<double> QuotaCompensoInTabella(const Tabella& t, const QString& base,
                                             const QString& nuovo) {
    // Index 0 is the base model and index 1 the new one, here and in the arrays below, so a single
    // pass over the table fills both.
    std::vector<PesoTriangolo> modelli[2];
    {
        // Positions once: the walk reads ten fields of every row.
        const int quota = t.PosizioneCampo("QUOTA");
        int p[9];
        const char* const nomi[9] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
        for (int i = 0; i < 9; ++i)
            p[i] = t.PosizioneCampo(nomi[i]);
        // The names are converted once to bytes so that each row can be compared in its raw form,
        // and rows of other models are dropped before their coordinates are read.
        const QByteArray cercati[2] = {base.toLatin1(), nuovo.toLatin1()};
        Clessidra clessidra;
        FaseAttesa attesa(Traduci("Compensazione in corso"), t.ContaRecord(), 1000);
        for (int r = 0; r < t.ContaRecord(); ++r) {
            attesa.Avanza(r);
            if (t.Cancellato(r))
                continue;
            const QByteArray campo = t.LeggiGrezzo(r, quota).trimmed();
            if (campo != cercati[0] && campo != cercati[1])
                continue;
            double v[9];
            for (int i = 0; i < 9; ++i)
                v[i] = t.LeggiReale(r, p[i]);
            const PesoTriangolo peso{
                CalcolaAreaTriangolo3D(v[0], v[1], 0, v[3], v[4], 0, v[6], v[7], 0),
                {v[2], v[5], v[8]}};
            // A model balanced on itself counts on both sides.
            for (int m = 0; m < 2; ++m)
                if (campo == cercati[m])
                    modelli[m].push_back(peso);
        }
    }
    std::optional<double> medie[2];
    for (int m = 0; m < 2; ++m) {
        // The base is examined first and the first model without a mean ends the function, so the
        // user sees one message even when both lack triangles.
        medie[m] = QuotaMediaTriangoli(modelli[m]);
        if (!medie[m]) {
            MostraMessaggio(
                TraduciFormato("Attenzione: lo strato/modello %s non contiene triangoli: "
                               "superficie non compensata",
                               {LeggiNomeModello(GlobaliLavoro.NomeLavoro, m ? nuovo : base)}),
                MB_OK | MB_ICONWARNING);
            return std::nullopt;
        }
    }
    // Base minus new, because the shift is added to the new model: a base mean of 101.5 and a new
    // mean of 99.0 give +2.5, which raises it.
    return *medie[0] - *medie[1];
}

} // namespace

// Changes only the tables passed in and commits nothing. Applying the same shift to the points,
// lines and triangles keeps the elevations stored in all three in agreement, so they must reach
// the job together.
void SpostaQuoteInTabelle(Tabella& punti, Tabella& linee, Tabella& triangoli, const QString& campo,
                          double spostamento) {
    Clessidra clessidra;
    FaseAttesa attesa(Traduci("Compensazione punti"), punti.ContaRecord(), 1000);
    // An unknown elevation stays unknown: shifted it would read as a measured one.
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        attesa.Avanza(r);
        if (const double z = punti.LeggiReale(r, campo); QuotaConosciuta(z))
            punti.ScriviReale(r, campo, z + spostamento);
    }
    const auto sposta = [&](Tabella& t, const QString& fase, std::initializer_list<const char*> z) {
        attesa.Fase(fase, t.ContaRecord());
        // The rows are gathered before any is written. Progress uses the table row here, since
        // each phase is sized by the table's record count.
        for (int r : RigheModello(t, campo)) {
            attesa.Avanza(r);
            for (const char* c : z)
                t.ScriviReale(r, c, t.LeggiReale(r, c) + spostamento);
        }
    };
    sposta(linee, Traduci("Compensazione contorni"), {"ZA", "ZB"});
    sposta(triangoli, Traduci("Compensazione triangoli"), {"ZA", "ZB", "ZC"});
}

// Works on the triangles already in the job. ScriviModelloProgetto instead calls the inner
// function on triangles not yet committed.
std::optional<double> CalcolaQuotaCompensoModello(const QString& base, const QString& nuovo) {
    Tabella t;
    if (ApriTabella(t, FileInsieme(".vet")) != 0) {
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    const std::optional<double> spostamento = QuotaCompensoInTabella(t, base, nuovo);
    ChiudiTabella(t);
    return spostamento;
}

// The order matters: existing triangles are read, the points are filled in a copy, then lines and
// info are added, the model is triangulated and balanced, and only then does the transaction
// commit. `punti` must carry rows of the current points table, as LeggiPuntiModello leaves them.
int ScriviModelloProgetto(const TArrayPunto& punti, const TArrayPunto& nuovi,
                          const QString& descrizione, const QString& operazione,
                          const ScrittoreLinee& scriviLinee,
                          TriangoliNuovoModello* triangolazione) {
    const std::map<QString, TArrayTriangolo> triangoli = TriangoliPerModello();
    Tabella tabPunti, tabLinee, info, nuova, nuoviTriangoli;
    const auto chiudi = [&] {
        for (Tabella* t : {&tabPunti, &tabLinee, &info, &nuova, &nuoviTriangoli})
            t->Abbandona();
    };
    if (ApriTabella(tabPunti, FileInsieme(".vew")) != 0 ||
        ApriTabella(tabLinee, FileInsieme(".vec")) != 0 ||
        ApriTabella(info, FileInsieme(".vef")) != 0) {
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONWARNING);
        return 0;
    }
    const QStringList modelli = LeggiModelliPunti(&tabPunti, GlobaliLavoro.NomeLavoro);
    QDir().mkpath(CartellaTemporaneaTabelle());
    const QString temporaneo = FileAppoggio(AppoggioProgettoPunti);
    const QString fileTriangoli = FileAppoggio(AppoggioProgettoTriangoli);
    // Tables are let go before their files are removed, because an open file may refuse deletion.
    // The same step serves the failures and the normal end.
    const auto lascia = [&] {
        chiudi();
        for (const QString& f : {temporaneo, fileTriangoli})
            QFile::remove(f);
    };
    const int aggiunto =
        PreparaModelloPunti(tabPunti, true, 0, QuotaSconosciuta, temporaneo, nuova);
    // A successful preparation returns the new model's number negated: -4 means model 4 and column
    // "QUOTA4". Zero or more means no column was prepared, which leaves 0 free as this function's
    // own failure result.
    if (aggiunto >= 0) {
        lascia();
        return 0;
    }
    const int numero = -aggiunto;
    const QString campo = QStringLiteral("QUOTA") + QString::number(numero);
    QHash<QString, double> quote;
    {
        FaseAttesa attesa(Traduci("Salvataggio punti"), int(punti.size() + nuovi.size()), 1000);
        for (const TPunto& p : punti) {
            nuova.ScriviReale(p.Riga, campo, p.Quota);
            // Only job points enter this map, by name; the line writers use it to replace a
            // boundary end's old elevation with the new one.
            quote.insert(p.Nome, p.Quota);
        }
        // Each index refers to a list inside `triangoli`, which therefore has to outlive this map.
        // Building them once per model avoids walking every triangle for every new point.
        std::map<QString, std::unique_ptr<IndicePiano>> indici;
        for (const auto& [m, lista] : triangoli)
            indici[m] = std::make_unique<IndicePiano>(lista);
        // CercaEliminaModelliProgetto finds the column again by its word position in this text: in
        // "Falde tetto QUOTA4" it is word 2, counted from 0. Changing the layout would cut off the
        // points from their model.
        const QString descrizionePunti = descrizione + " " + campo;
        for (const TPunto& p : nuovi) {
            // Such a point already received its elevation from `punti` in the loop above, so the
            // Quota it carries in `nuovi` is not written.
            if (p.Riga >= 0)
                continue; // a job point the ridge passes through
            const int r = nuova.Aggiungi();
            nuova.ScriviTesto(r, "NUM", p.Nome);
            nuova.ScriviReale(r, "EST", p.Est);
            nuova.ScriviReale(r, "NORD", p.Nord);
            for (const QString& m : modelli) {
                const auto indice = indici.find(m);
                nuova.ScriviReale(r, m,
                                  indice == indici.end() ? QuotaSconosciuta
                                                         : QuotaPuntoSuTIN(p, *indice->second));
            }
            nuova.ScriviReale(r, campo, p.Quota);
            nuova.ScriviTesto(r, "DESCRIZION", descrizionePunti);
        }
    }
    // The lines must be in the table before the triangulation below, which is given this table for
    // the boundary and break lines of the new model.
    scriviLinee(tabLinee, campo, quote);
    // The display name too, so that the info row lands complete with the model.
    const int rigaInfo = RigaInfoNuovoModello(info, campo);
    info.ScriviTesto(rigaInfo, "DESCR", descrizione);
    info.ScriviTesto(rigaInfo, "NOME", LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo));
    // The path is taken while the job's table is still open; the table is then released so that
    // the transaction can put the filled copy in its place.
    const QString filePunti = tabPunti.Percorso();
    tabPunti.Abbandona();
    if (triangolazione) {
        // Only the new model is triangulated: the others keep their triangles row for row.
        if (TriangolaNellaModifica({campo}, nuova, tabLinee, fileTriangoli, nuoviTriangoli) !=
            ElaborazioneFinita) {
            UI().AggiungiRigaMessaggio(Traduci("Modello non creato: il lavoro non è cambiato"));
            lascia();
            return 0;
        }
        // Balanced before it lands: the job never holds the model at its raw elevations.
        triangolazione->Compensato = triangolazione->CompensaSu.isEmpty();
        // With no base model requested the flag is already true. If either model has no triangles
        // there is no shift: the flag stays false, the model is still written with its elevations
        // unshifted, and the caller learns of it from Compensato.
        if (!triangolazione->Compensato)
            if (const std::optional<double> spostamento =
                    QuotaCompensoInTabella(nuoviTriangoli, triangolazione->CompensaSu, campo)) {
                if (*spostamento != 0)
                    SpostaQuoteInTabelle(nuova, tabLinee, nuoviTriangoli, campo, *spostamento);
                triangolazione->Compensato = true;
            }
    }
    TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro, operazione);
    transazione.AggiungiCopia(nuova, filePunti);
    transazione.Aggiungi(tabLinee);
    transazione.Aggiungi(info);
    // A failure to join is told by the commit.
    NominaNuovoModello(transazione, GlobaliLavoro.NomeLavoro, numero);
    if (triangolazione)
        AggiungiTriangolazione(transazione, nuoviTriangoli);
    const bool scritto = transazione.Conferma();
    // The temporary files are the source of the copies, so they can go only after Conferma has
    // run, whatever its outcome.
    lascia();
    if (!scritto) {
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
        return 0;
    }
    AggiornaInfoModelli(nullptr, nullptr);
    if (triangolazione)
        DisegnaTriangoliStrati(255, 0, -1);
    return numero;
}

void ScriviLineaProgetto(Tabella& t, const TPunto& a, const TPunto& b, const char* tipo,
                         const QString& campo) {
    // Equal names alone are enough to drop the line, even if the coordinates differ, and a pair of
    // unnamed points counts as equal too.
    if (a.Nome == b.Nome || DistanzaPiana(a, b) <= PuntoUnico)
        return;
    const int r = t.Aggiungi();
    t.ScriviTesto(r, "PA", a.Nome);
    t.ScriviTesto(r, "PB", b.Nome);
    t.ScriviTesto(r, "TPL", tipo);
    t.ScriviTesto(r, "QUOTA", campo);
    t.ScriviReale(r, "XA", a.Est);
    t.ScriviReale(r, "YA", a.Nord);
    t.ScriviReale(r, "ZA", a.Quota);
    t.ScriviReale(r, "XB", b.Est);
    t.ScriviReale(r, "YB", b.Nord);
    t.ScriviReale(r, "ZB", b.Quota);
}

void ScriviContornoDiviso(Tabella& t, const TArrayLinea& linee, const TArrayPunto& nuovi,
                          const QHash<QString, double>& quote, const QString& campo) {
    FaseAttesa attesa(Traduci("Salvataggio contorni"), int(linee.size()), 1000);
    const auto inQuota = [&](TPunto p) {
        p.Quota = quote.value(p.Nome, p.Quota);
        return p;
    };
    // The new points by the line they lie on, in list order.
    QHash<QString, std::vector<const TPunto*>> perLinea;
    for (const TPunto& p : nuovi)
        if (p.Tag.section('_', 1, 1) == "C")
            perLinea[p.Tag.section('_', 2)].push_back(&p);
    for (size_t i = 0; i < linee.size(); ++i) {
        attesa.Avanza(int(i));
        const TLinea& l = linee[i];
        if (l.Discontinuita)
            continue;
        std::vector<const TPunto*> sopra = perLinea.value(l.A.Nome + "_" + l.B.Nome);
        std::stable_sort(sopra.begin(), sopra.end(), [&](const TPunto* a, const TPunto* b) {
            return DistanzaPiana(*a, l.A) < DistanzaPiana(*b, l.A);
        });
        // The ends of the source line still hold the elevations of the model they were read from,
        // so they go through the map; new points already carry their own.
        TPunto da = inQuota(l.A);
        for (const TPunto* p : sopra) {
            ScriviLineaProgetto(t, da, *p, "C", campo);
            da = *p;
        }
        ScriviLineaProgetto(t, da, inQuota(l.B), "C", campo);
    }
}

namespace {

// The models `modelli` leave the job in one change: the points table as `punti` holds it (the
// points marked deleted go) without the models' columns, the lines and triangles without their
// rows, the model rows aligned, and every remaining model triangulated again within the change.
// A run that finds no remaining model with a boundary has said why: the models go all the same,
// the other models' triangles as they were. Any other stop leaves the job as it was. Whether the
// change landed.
bool TogliModelliProgetto(Tabella& punti, const QStringList& modelli) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString cartella = CartellaTemporaneaTabelle();
    const QString filePunti = FileAppoggio(AppoggioSenzaProgettoPunti);
    const QString fileLinee = FileAppoggio(AppoggioSenzaProgettoLinee);
    const QString fileTriangoli = FileAppoggio(AppoggioSenzaProgettoTriangoli);
    Tabella nuova, linee, lineeRimaste, triangoli, nuoviTriangoli, info;
    // Also releases `punti`, which belongs to the caller, who must not use that table after this
    // function returns. Passing the result through lets each failure clean up and return in one
    // statement.
    const auto lascia = [&](bool scritto) {
        for (Tabella* t :
             {&punti, &nuova, &linee, &lineeRimaste, &triangoli, &nuoviTriangoli, &info})
            t->Abbandona();
        for (const QString& f : {filePunti, fileLinee, fileTriangoli})
            QFile::remove(f);
        return scritto;
    };
    const bool conInfo = QFile::exists(RisolviPercorso(FileInsieme(".vef")));
    if (ApriTabella(linee, FileInsieme(".vec")) != 0 ||
        (conInfo && ApriTabella(info, FileInsieme(".vef")) != 0)) {
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
        return lascia(false);
    }
    QStringList filtri;
    for (const QString& m : modelli)
        filtri << FiltroModello(m);
    // With two models the filter reads .NOT. DELETED() .AND. .NOT. (first .OR. second). An empty
    // list needs the shorter form, since empty parentheses are no valid condition; it occurs when
    // points were found whose model column is already gone.
    const QString altri = filtri.isEmpty() ? QStringLiteral(".NOT. DELETED()")
                                           : QStringLiteral(".NOT. DELETED() .AND. .NOT. (%1)")
                                                 .arg(filtri.join(QStringLiteral(" .OR. ")));
    // The triangulation reads the points and lines as the job is to have them: copies made
    // apart, the job's tables untouched.
    QDir().mkpath(cartella);
    if (PreparaSenzaModelliPunti(punti, modelli, filePunti, nuova) != 0)
        return lascia(false);
    // Compacting drops the points marked deleted before the triangulation reads the copy, and the
    // lines copy receives only the rows that pass the filter.
    if (!nuova.Compatta() || !lineeRimaste.Crea(fileLinee, linee.Struttura(), false) ||
        !lineeRimaste.AggiungiDa(linee, altri)) {
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
        return lascia(false);
    }
    // Read from the copy and not from the job's table, because only the copy already lacks the
    // removed columns. When no model remains the run is skipped and treated like one that found no
    // boundaries.
    const QStringList rimasti = LeggiModelliPunti(&nuova, lavoro);
    const int codice = rimasti.isEmpty() ? int(SenzaContorni)
                                         : TriangolaNellaModifica(rimasti, nuova, lineeRimaste,
                                                                  fileTriangoli, nuoviTriangoli);
    // The run holds the job's triangles while it works: they are read here only when it made
    // none.
    if ((codice != ElaborazioneFinita && codice != SenzaContorni) ||
        (codice == SenzaContorni && ApriTabella(triangoli, FileInsieme(".vet")) != 0)) {
        UI().AggiungiRigaMessaggio(Traduci("Modelli non eliminati: il lavoro non è cambiato"));
        return lascia(false);
    }
    const QString filePuntiLavoro = punti.Percorso();
    punti.Abbandona();
    TransazioneLavoro transazione(lavoro, Traduci("Eliminazione dei modelli di progetto"));
    transazione.AggiungiCopia(nuova, filePuntiLavoro);
    const QString fileLineeLavoro = linee.Percorso();
    linee.Abbandona();
    transazione.AggiungiCopia(lineeRimaste, fileLineeLavoro);
    // After a finished run the new triangles go in along with the filter; otherwise the old
    // triangle table is copied through the same filter, which drops the rows of the removed models
    // alone.
    if (codice == ElaborazioneFinita)
        AggiungiTriangolazione(transazione, nuoviTriangoli, altri);
    else
        transazione.AggiungiCopia(triangoli, triangoli.Percorso(), altri);
    if (conInfo) {
        AllineaInfoModelli(info, rimasti);
        transazione.AggiungiCopia(info, info.Percorso(), QStringLiteral(".NOT. DELETED()"));
    }
    const bool scritto = transazione.Conferma();
    if (!scritto)
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
    lascia(scritto);
    if (scritto)
        DisegnaTriangoliStrati(255, 0, -1);
    return scritto;
}

} // namespace

bool CercaEliminaModelliProgetto(const QString& marca, int parola, const QStringList& descrizioni,
                                 bool elimina, const QStringList& daSvuotare) {
    Tabella punti;
    if (ApriTabella(punti, FileInsieme(".vew")) != 0) {
        MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
        return false;
    }
    const QStringList modelli = LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
    QStringList marcati;
    bool trovati = false;
    {
        FaseAttesa attesa(Traduci("Elaborazione in corso"), punti.ContaRecord(), 1000);
        for (int r = 0; r < punti.ContaRecord(); ++r) {
            attesa.Avanza(r);
            const QString d = punti.LeggiTesto(r, "DESCRIZION");
            if (punti.Cancellato(r) || !d.contains(marca) || !d.contains("QUOTA"))
                continue;
            // Empty sections are skipped, so doubled blanks in a description do not shift the word
            // count.
            const QString campo =
                d.section(' ', parola, parola, QString::SectionSkipEmpty).trimmed();
            // Only a column that still exists is listed, yet the point counts as found either way,
            // so leftovers of a model already gone are cleaned up too.
            if (modelli.contains(campo) && !marcati.contains(campo))
                marcati << campo;
            trovati = true;
            const bool delLavoro = std::any_of(daSvuotare.begin(), daSvuotare.end(),
                                               [&](const QString& m) { return d.startsWith(m); });
            // These changes are made in the open points table, which TogliModelliProgetto takes
            // over below: deleted points vanish when its copy is compacted, while emptied ones
            // stay as plain job points.
            if (elimina && delLavoro)
                punti.ScriviTesto(r, "DESCRIZION", QString());
            else if (elimina)
                punti.Cancella(r);
        }
    }
    // A model that added no point of its own (a ridge through job points only) is known by
    // its description.
    Tabella info;
    if (QFile::exists(RisolviPercorso(FileInsieme(".vef"))) &&
        ApriTabella(info, FileInsieme(".vef")) == 0) {
        for (int r = 0; r < info.ContaRecord(); ++r) {
            const QString campo = info.LeggiTesto(r, "CAMPO").trimmed();
            const QString d = info.LeggiTesto(r, "DESCR").trimmed();
            if (!info.Cancellato(r) && descrizioni.contains(d) && modelli.contains(campo)) {
                trovati = true;
                if (!marcati.contains(campo))
                    marcati << campo;
            }
        }
        ChiudiTabella(info);
    }
    // From here TogliModelliProgetto owns the points table and releases it, so it is not closed
    // again. The result says that something was found, not that the removal was committed; a
    // failure has been reported to the user there.
    if (elimina && trovati) {
        TogliModelliProgetto(punti, marcati);
        return true;
    }
    ChiudiTabella(punti);
    AggiornaInfoModelli(nullptr, nullptr);
    return trovati;
}

} // namespace Progetto
