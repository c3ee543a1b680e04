// Haul moments on one hectare (100 m x 100 m, fill on the west half, cut on the east half):
// the subdivision at 2 m and 1 m beside one plain read and write of the table it leaves (as
// bytes, and through the values of its fields), checked against the walk of the table, and
// the pairing at 2 m and 1 m without constraint and with 2,000 short lines of model 1 that
// block paths ("Contorni e Discontinuità"). Then the cut/fill plan by classes on 100,000
// triangles beside the overlay of the two models it starts from.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "TabellaTriangoliBench.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELClassi.h"
#include "survey/earthworks/VELMomentoTrasporto.h"
#include "survey/earthworks/VELPlanimSterriRiporti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Grid lines run from index 0 to 10, so coordinates go from 0 to 100 m. The raw table takes two
// rows per cell, 2 * 10 * 10 = 200, the count MomentoIntero expects; change either number and
// Differenza, which assumes a width of 100 m, must follow.
constexpr int LatoGriglia = 10, Celle = 10; // 10 m cells over 100 m

// Built once by Prepara and shared by the moment rows. The tables named here are sources: a row
// that changes one works on a copy, so the order in which rows run does not alter their input.
struct LavoroMomento {
    // The moment rows call Attiva on this before they ask for a scratch path, because the plan's
    // rows activate folders of their own and Tmp reads the global folder at the moment of the
    // call.
    CartellaLavoriBench Cartelle;
    QString Grezza, Linee, LineeVuote;
    std::map<int, QString> Scomposte; // by side limit: split, with volumes, sorted
    std::map<int, int> RigheScomposte;
};

QString Tmp(const QString& nome) {
    return StatoCAD.CartellaTemporanea + nome;
}

double Differenza(double x) {
    // Half a cosine wave from west to east: +0.5 m at x = 0, 0 at x = 50, -0.5 m at x = 100. It
    // depends on x alone, so the change from fill to cut falls on the north-south line at 50 m.
    return 0.5 * std::cos(M_PI * x / 100);
}

void Copia(const QString& da, const QString& a) {
    // QFile::copy refuses to overwrite, so without this removal a second copy to the same path
    // would leave the old, already processed table in place.
    QFile::remove(a);
    QFile::copy(da, a);
}

LavoroMomento& Prepara() {
    static std::unique_ptr<LavoroMomento> lavoro;
    // The benchmark functions run once per argument; later calls get the tables made by the first.
    if (lavoro)
        return *lavoro;
    lavoro = std::make_unique<LavoroMomento>();
    lavoro->Grezza = Tmp("grezza.vem");
    CreaTabellaDaStruct("TRIANGOLISCOMP", lavoro->Grezza);
    {
        Tabella t;
        t.Apri(lavoro->Grezza);
        for (int i = 0; i < Celle; ++i)
            for (int j = 0; j < Celle; ++j)
                for (int meta = 0; meta < 2; ++meta) {
                    const int r = t.Aggiungi();
                    const int v[3][2] = {{i, j}, {i + 1, j + meta}, {i + meta, j + 1}};
                    const char* l[3] = {"A", "B", "C"};
                    for (int k = 0; k < 3; ++k) {
                        const double x = v[k][0] * LatoGriglia, y = v[k][1] * LatoGriglia;
                        t.ScriviReale(r, QStringLiteral("X") + l[k], x);
                        t.ScriviReale(r, QStringLiteral("Y") + l[k], y);
                        t.ScriviReale(r, QStringLiteral("Z") + l[k], 100);
                        t.ScriviReale(r, QStringLiteral("NZ") + l[k], 100 + Differenza(x));
                    }
                    // Names run from 1 to 200. The walk below copies a row whole when it splits
                    // it, so both halves keep the name of the triangle they came from.
                    t.ScriviIntero(r, "NOME", r + 1);
                    t.ScriviTesto(r, "QUOTA", "QUOTA1");
                }
        t.Chiudi();
    }
    // 2,000 lines 2 m long, scattered by a fixed sequence.
    lavoro->Linee = Tmp("linee.vec");
    lavoro->LineeVuote = Tmp("vuote.vec");
    CreaTabellaDaStruct("CONTORNI", lavoro->LineeVuote);
    CreaTabellaDaStruct("CONTORNI", lavoro->Linee);
    {
        Tabella t;
        t.Apri(lavoro->Linee);
        quint32 seme = 12345;
        const auto caso = [&] {
            // Unsigned arithmetic wraps modulo 2^32, which gives the same sequence on every
            // platform. The low 8 bits, the least random of such a generator, are dropped; the
            // remaining 24 divided by 2^24 give a value from 0 up to but not including 1.
            seme = seme * 1664525u + 1013904223u;
            return double(seme >> 8) / double(1u << 24);
        };
        for (int n = 0; n < 2000; ++n) {
            const int r = t.Aggiungi();
            // Separate declarators are evaluated left to right, so x, y and the angle take their
            // draws in a fixed order. As arguments of one call the order would be up to the
            // compiler and the lines could differ.
            const double x = caso() * 100, y = caso() * 100, a = caso() * 2 * M_PI;
            t.ScriviReale(r, "XA", x);
            t.ScriviReale(r, "YA", y);
            t.ScriviReale(r, "XB", x + 2 * std::cos(a));
            t.ScriviReale(r, "YB", y + 2 * std::sin(a));
            // Even lines are "D" and odd ones "C", a thousand of each.
            t.ScriviTesto(r, "TPL", n % 2 ? "C" : "D");
            t.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        t.Chiudi();
    }
    for (int lato : {1, 2}) {
        const QString vem = Tmp(QStringLiteral("scomposta%1.vem").arg(lato));
        Copia(lavoro->Grezza, vem);
        ScomponiTriangoliLato(vem, lato);
        double maxE = 0, minE = 0, maxN = 0, minN = 0;
        CalcolaBaricentriVolumi(vem, maxE, minE, maxN, minN);
        StatoCAD.ListaEntita.clear();
        Tabella t;
        t.Apri(vem);
        // The volumes come first because the sort key needs the extents they return. The flag is
        // true when the east extent is strictly the larger; equal extents give false.
        OrdinaTabella(t, ChiaveOrdinamentoMomento(0, maxE - minE > maxN - minN), false);
        // Kept so that MomentoIntero can later tell a split table that has lost or gained rows
        // from the one made here.
        lavoro->RigheScomposte[lato] = t.ContaRecord();
        t.Chiudi();
        lavoro->Scomposte[lato] = vem;
    }
    return *lavoro;
}

// The hectare's tables, before a row times anything: its triangles, the lines and the split
// tables.
bool MomentoIntero(benchmark::State& stato, const LavoroMomento& lavoro) {
    std::vector<TabellaAttesa> tabelle{
        {lavoro.Grezza, 2 * Celle * Celle}, {lavoro.Linee, 2000}, {lavoro.LineeVuote, 0}};
    // The count is read with at(), since the job is const here; a side limit without a recorded
    // count throws instead of passing as zero rows.
    for (const auto& [lato, vem] : lavoro.Scomposte)
        tabelle.push_back({vem, lavoro.RigheScomposte.at(lato)});
    return IngressoBench(stato, tabelle);
}

struct InterfacciaMuta {
    InterfacciaScriptata Ui;
    // Member initialisers run before the constructor body, so this holds the interface in force
    // before Ui replaces it. The destructor body puts it back before Ui is destroyed, so the
    // global does not point to a dead object. The rows declare this object first, which makes it
    // the last local to go.
    Interfaccia* Prima = &UI();
    InterfacciaMuta() { ImpostaInterfaccia(&Ui); }
    ~InterfacciaMuta() { ImpostaInterfaccia(Prima); }
};

int Righe(const QString& file) {
    // Opens the table just to count it; the rows call this after their loop, outside the measured
    // time.
    Tabella t;
    t.Apri(file);
    return t.ContaRecord();
}

QByteArray ContenutoMomento(const QString& file) {
    QFile f(file);
    // A file that cannot be opened gives an empty array, the same as an empty file. Two failures
    // would therefore compare equal, which is why both checks below also test the reference's
    // size.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The subdivision as the table walk makes it, on the table itself: a split row deleted and
// its two halves appended as copies of it with the midpoint written over one vertex, the
// deleted rows packed away after each pass. The midpoints are exact: each row's vertices are
// kept unrounded beside it, the table getting them rounded.
void ScomponiSullaTabella(const QString& vem, double limite) {
    Tabella t;
    t.Apri(vem);
    // Indexed by vertex, then by x, y, z and second elevation. The second elevation is last so
    // that a loop can stop at three fields and leave it out.
    const char* const campi[3][4] = {
        {"XA", "YA", "ZA", "NZA"}, {"XB", "YB", "ZB", "NZB"}, {"XC", "YC", "ZC", "NZC"}};
    using Vertici = std::array<std::array<double, 4>, 3>;
    // Entry u belongs to table row u, deleted rows included. Each Duplica is matched by a
    // push_back and each Compatta by the rebuilding of this list; if one is changed without the
    // other, rows get the vertices of their neighbours.
    std::vector<Vertici> esatti;
    for (int u = 0; u < t.ContaRecord(); ++u) {
        Vertici& v = esatti.emplace_back();
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 4; ++j)
                v[size_t(k)][size_t(j)] = t.LeggiReale(u, campi[k][j]);
    }
    for (bool divisa = true; divisa;) {
        divisa = false;
        // After a split the next live row is passed over for this pass, which fixes the order of
        // the rows in the result. With rows 0, 1, 2 all too long, 0 is split into 3 and 4, 1 is
        // skipped, 2 is split into 5 and 6, then 3 is skipped and 4 examined. The count is read
        // again at every step, so new halves are met in the same pass.
        bool salta = false;
        for (int u = 0; u < t.ContaRecord(); ++u) {
            if (t.Cancellato(u))
                continue;
            // Tested after the deleted rows, so a deleted row does not use up the skip.
            if (salta) {
                salta = false;
                continue;
            }
            // A copy, not a reference: the push_back below may reallocate the list while these
            // vertices are still needed for the second half.
            const Vertici v = esatti[size_t(u)];
            const auto lato = [&](size_t p, size_t q) {
                return CalcolaDistanza2D(v[p][0], v[p][1], v[q][0], v[q][1]);
            };
            // Lengths are measured in plan; elevations do not count towards the limit.
            const double ab = lato(0, 1), ac = lato(0, 2), bc = lato(1, 2);
            int p = -1, q = -1, prima = -1, seconda = -1; // ends; where M goes in each half
            // The longest side is cut, ties going to AB, then AC, then BC; a side exactly at the
            // limit stays whole. For A(0,0), B(10,0), C(0,10) the longest is BC, 14.14 m, so M is
            // (5,5): the first half is A, B, M and the second A, M, C.
            if (ab >= ac && ab >= bc && ab > limite)
                p = 0, q = 1, prima = 1, seconda = 0;
            else if (ac >= ab && ac >= bc && ac > limite)
                p = 0, q = 2, prima = 2, seconda = 0;
            else if (bc >= ab && bc >= ac && bc > limite)
                p = 1, q = 2, prima = 2, seconda = 1;
            if (p < 0)
                continue;
            // A row with a blank NZA has no second elevation. Its halves must stay blank too, or
            // the bytes would differ, so the fourth field is then left unwritten.
            const bool conNZ = !t.LeggiTesto(u, "NZA").isEmpty();
            for (const int posto : {prima, seconda}) {
                const int r = t.Duplica(u);
                Vertici meta = v;
                for (size_t j = 0; j < 4; ++j)
                    meta[size_t(posto)][j] = (v[size_t(p)][j] + v[size_t(q)][j]) / 2;
                for (int j = 0; j < (conNZ ? 4 : 3); ++j)
                    t.ScriviReale(r, campi[posto][j], meta[size_t(posto)][size_t(j)]);
                esatti.push_back(meta);
            }
            t.Cancella(u);
            // Setting divisa forces another pass, in which the rows skipped in this one get their
            // turn. The loop ends with a pass that splits nothing.
            divisa = salta = true;
        }
        // Collected before Compatta, while the deletion marks still tell which entries to drop;
        // packing renumbers the rows.
        std::vector<Vertici> vive;
        for (int u = 0; u < t.ContaRecord(); ++u)
            if (!t.Cancellato(u))
                vive.push_back(esatti[size_t(u)]);
        esatti.swap(vive);
        t.Compatta();
    }
    t.Chiudi();
}

// The subdivision in memory leaves, byte for byte, the table of the walk, at 2 m.
bool StessaScomposizione(const QString& grezza) {
    // Worked out on the first call and remembered, so the slow walk is paid once per run of the
    // program, before any timing.
    static const bool uguali = [&] {
        const QString rif = Tmp("rifscomp.vem"), vem = Tmp("scomp.vem");
        Copia(grezza, rif);
        ScomponiSullaTabella(rif, 2);
        Copia(grezza, vem);
        ScomponiTriangoliLato(vem, 2);
        const QByteArray riferimento = ContenutoMomento(rif);
        // The size floor keeps two missing, empty or barely filled files from passing as a match.
        return riferimento.size() > 1'000'000 && ContenutoMomento(vem) == riferimento;
    }();
    return uguali;
}

void Scomposizione(benchmark::State& stato) {
    InterfacciaMuta muta;
    LavoroMomento& lavoro = Prepara();
    lavoro.Cartelle.Attiva();
    if (!MomentoIntero(stato, lavoro))
        return;
    if (!StessaScomposizione(lavoro.Grezza))
        stato.SkipWithError("la tabella percorsa e la memoria non danno la stessa scomposizione");
    const QString vem = Tmp("lavoro.vem");
    for (auto _ : stato) {
        stato.PauseTiming();
        // The split changes the table in place, so every iteration needs the raw one again; the
        // copy is kept out of the time.
        Copia(lavoro.Grezza, vem);
        stato.ResumeTiming();
        ScomponiTriangoliLato(vem, double(stato.range(0)));
    }
    stato.counters["righe"] = Righe(vem);
}
BENCHMARK(Scomposizione)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

// The yardstick: one read and one whole write of the table the subdivision leaves.
void LetturaScritturaScomposta(benchmark::State& stato) {
    InterfacciaMuta muta;
    LavoroMomento& lavoro = Prepara();
    lavoro.Cartelle.Attiva();
    if (!MomentoIntero(stato, lavoro))
        return;
    const QString vem = Tmp("copia.vem");
    // One copy is enough: the loop saves back the rows it has read, so every iteration finds the
    // same work.
    Copia(lavoro.Scomposte[int(stato.range(0))], vem);
    for (auto _ : stato) {
        Tabella t;
        t.Apri(vem);
        t.SalvaIntera();
        t.Chiudi();
    }
    stato.counters["righe"] = Righe(vem);
}
BENCHMARK(LetturaScritturaScomposta)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same through the values: every field read as a number or a text and written back as
// one, so that the numbers are parsed and formatted as any computation of the table must.
void RiscriviValori(const QString& vem) {
    Tabella t;
    t.Apri(vem);
    const QList<DefinizioneCampo> campi = t.Struttura();
    ScritturaTabella w;
    w.Crea(vem + ".tmp", campi);
    for (int r = 0; r < t.ContaRecord(); ++r) {
        w.Aggiungi();
        for (int c = 0; c < campi.size(); ++c) {
            const std::string_view grezzo = t.Grezzo(r, c);
            // Blank fields are not written, so an absent number is not turned into a value. The
            // difference matters: in the pairing walk a blank RESIDUO means an untouched volume,
            // while a written 0 means none left.
            if (grezzo.find_first_not_of(' ') == std::string_view::npos)
                continue;
            if (campi[c].Tipo == 'C')
                w.ScriviTesto(c, t.LeggiTesto(r, c));
            else
                w.ScriviReale(c, t.LeggiReale(r, c));
        }
    }
    // The writer is finished and the source table let go before the new file takes the old one's
    // name.
    w.Concludi();
    t.Abbandona();
    QString errore;
    SostituisciFile(vem + ".tmp", vem, errore, false);
}

void LetturaScritturaValori(benchmark::State& stato) {
    InterfacciaMuta muta;
    LavoroMomento& lavoro = Prepara();
    lavoro.Cartelle.Attiva();
    if (!MomentoIntero(stato, lavoro))
        return;
    const QString vem = Tmp("valori.vem");
    Copia(lavoro.Scomposte[int(stato.range(0))], vem);
    for (auto _ : stato)
        RiscriviValori(vem);
    stato.counters["righe"] = Righe(vem);
}
BENCHMARK(LetturaScritturaValori)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

// Args: side limit, constraint (0 none, 3 the 2,000 lines).
void Abbinamento(benchmark::State& stato) {
    InterfacciaMuta muta;
    LavoroMomento& lavoro = Prepara();
    lavoro.Cartelle.Attiva();
    if (!MomentoIntero(stato, lavoro))
        return;
    const QString vem = Tmp("abbina.vem"), vel = Tmp("abbina.vel");
    // Any constraint other than 0 selects the table of 2,000 lines; 0 goes with the empty one.
    const int vincolo = int(stato.range(1));
    for (auto _ : stato) {
        stato.PauseTiming();
        // Pairing uses up the volumes of the table, so each iteration starts from a fresh copy of
        // the split one.
        Copia(lavoro.Scomposte[int(stato.range(0))], vem);
        stato.ResumeTiming();
        AssegnaMovimenti(vel, vem, vincolo ? lavoro.Linee : lavoro.LineeVuote, "QUOTA1", vincolo, 0,
                         1e-6, false, 0);
    }
    stato.counters["righe"] = Righe(vem);
    stato.counters["movimenti"] = Righe(vel);
}
BENCHMARK(Abbinamento)
    ->Args({2, 0})
    ->Args({1, 0})
    ->Args({2, 3})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The yardstick of the pairing: the plain walk of the tables, method 0 without constraint,
// every value read from and written to the table rows as the pairing goes.
void AbbinaSullaTabella(const QString& vel, const QString& vem, double spostMin) {
    // Greedy pairing: fill rows are taken in table order, and each draws on the nearest cut that
    // still has volume until it is satisfied or no cut is left. The table must already hold
    // volumes and centroids, with fill positive and cut negative; its row order decides the moves.
    // Each move costs a scan of the whole table.
    CreaTabellaDaStruct("MOVIMENTI", vel);
    Tabella t, m;
    t.Apri(vem);
    m.Apri(vel);
    const int n = t.ContaRecord();
    const auto vuoto = [&](int r) { return t.LeggiTesto(r, "RESIDUO").trimmed().isEmpty(); };
    for (int o = 0; o < n; ++o) {
        if (!(t.LeggiReale(o, "RIPORTO") > 0))
            continue;
        for (;;) {
            const double xo = t.LeggiReale(o, "XBA"), yo = t.LeggiReale(o, "YBA");
            int migliore = -1;
            // The starting value is also a ceiling, as a cut at this distance or beyond is not
            // chosen. The strict comparison below gives ties to the earlier row.
            double vicina = 999999.999;
            for (int c = 0; c < n; ++c) {
                if (t.LeggiTesto(c, "TMP").trimmed() == "*" || !(t.LeggiReale(c, "STERRO") < 0))
                    continue;
                const double d =
                    CalcolaDistanza2D(xo, yo, t.LeggiReale(c, "XBA"), t.LeggiReale(c, "YBA"));
                if (d < vicina)
                    migliore = c, vicina = d;
            }
            // No cut has volume left; the fill keeps whatever residue it has and later fills end
            // here too.
            if (migliore < 0)
                break;
            const int c = migliore;
            const double rO = vuoto(o) ? t.LeggiReale(o, "RIPORTO") : t.LeggiReale(o, "RESIDUO");
            const double rC = vuoto(c) ? t.LeggiReale(c, "STERRO") : t.LeggiReale(c, "RESIDUO");
            const double xc = t.LeggiReale(c, "XBA"), yc = t.LeggiReale(c, "YBA");
            const double d = CalcolaDistanza2D(xo, yo, xc, yc);
            // The smaller of the two volumes is moved. With fill 5 and cut -3 the sum is 2, so 3
            // is moved, the cut is closed and the fill goes on with 2. Against a next cut of -4
            // the sum is -2: 2 is moved, the fill is closed and the cut keeps -2.
            const double volume = rO + rC >= 0 ? std::abs(rC) : std::abs(rO);
            const int r = m.Aggiungi();
            m.ScriviTesto(r, "NOMEORIG", QString::number(t.LeggiIntero(o, "NOME")));
            m.ScriviReale(r, "XBO", xo);
            m.ScriviReale(r, "YBO", yo);
            m.ScriviTesto(r, "NOMEDEST", QString::number(t.LeggiIntero(c, "NOME")));
            m.ScriviReale(r, "XBD", xc);
            m.ScriviReale(r, "YBD", yc);
            m.ScriviReale(r, "DISTANZA", d);
            m.ScriviReale(r, "VOLUME", volume);
            m.ScriviReale(r, "MOMENTO", volume * d);
            const double s = rO + rC;
            if (s > spostMin) {
                t.ScriviReale(c, "RESIDUO", 0), t.ScriviTesto(c, "TMP", "*");
                t.ScriviReale(o, "RESIDUO", s);
            } else if (s < -spostMin) {
                t.ScriviReale(o, "RESIDUO", 0), t.ScriviTesto(o, "TMP", "*");
                t.ScriviReale(c, "RESIDUO", s);
            } else {
                // The two volumes balance within the tolerance, so both are closed and the tiny
                // remainder is dropped instead of making a move of its own.
                t.ScriviReale(o, "RESIDUO", 0), t.ScriviTesto(o, "TMP", "*");
                t.ScriviReale(c, "RESIDUO", 0), t.ScriviTesto(c, "TMP", "*");
            }
            // Read back from the table, so the test sees the residue as the field stores it, the
            // same value the next turn would start from.
            if (t.LeggiReale(o, "RESIDUO") < spostMin)
                break;
        }
    }
    t.Chiudi();
    m.Chiudi();
}

// Both ways give the same moves table, byte for byte, at 2 m.
bool StessiMovimenti(LavoroMomento& lavoro) {
    static const bool uguali = [&] {
        const QString vem = Tmp("rif.vem"), vel = Tmp("rif.vel");
        Copia(lavoro.Scomposte[2], vem);
        AbbinaSullaTabella(vel, vem, 1e-6);
        // Read now, because the second pairing writes its moves to the same path. The triangles
        // are copied again for the same reason: the first pairing has spent their volumes.
        const QByteArray riferimento = ContenutoMomento(vel);
        Copia(lavoro.Scomposte[2], vem);
        AssegnaMovimenti(vel, vem, lavoro.LineeVuote, "QUOTA1", 0, 0, 1e-6, false, 0);
        return !riferimento.isEmpty() && ContenutoMomento(vel) == riferimento;
    }();
    return uguali;
}

void AbbinamentoSullaTabella(benchmark::State& stato) {
    InterfacciaMuta muta;
    LavoroMomento& lavoro = Prepara();
    lavoro.Cartelle.Attiva();
    if (!MomentoIntero(stato, lavoro))
        return;
    if (!StessiMovimenti(lavoro))
        stato.SkipWithError("la tabella percorsa e la memoria non danno gli stessi movimenti");
    const QString vem = Tmp("abbina.vem"), vel = Tmp("abbina.vel");
    for (auto _ : stato) {
        stato.PauseTiming();
        Copia(lavoro.Scomposte[2], vem);
        stato.ResumeTiming();
        AbbinaSullaTabella(vel, vem, 1e-6);
    }
    stato.counters["movimenti"] = Righe(vel);
}
BENCHMARK(AbbinamentoSullaTabella)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Cut/fill plan by classes ----

constexpr int ColonnePiano = 224;
// 2 * 224 * 224 = 100,352 triangles for each model.
constexpr int TriangoliModelloPiano = 2 * ColonnePiano * ColonnePiano;

// The tables of job PIANO.
void ScriviLavoroPiano() {
    QString vew = GlobaliLavoro.CartellaLavori + "PIANO.vew";
    CreaLavoro(nullptr, vew);
    {
        Tabella punti;
        punti.Apri(vew);
        AggiungiModelloPunti(punti, "PIANO", true, 0, QuotaSconosciuta);
        // The same call twice, once per model; the triangles below refer to them as QUOTA1 and
        // QUOTA2.
        AggiungiModelloPunti(punti, "PIANO", true, 0, QuotaSconosciuta);
        punti.Chiudi();
    }
    constexpr int colonne = ColonnePiano;
    const int perModello = TriangoliModelloPiano;
    // Takes grid indices, not metres. Model 1 is flat at 100 m; model 2 stays between 98 and 102
    // m, which the ten classes span.
    const auto z = [](int modello, int i, int j) {
        return modello == 1 ? 100.0 : 100 + 2 * std::sin(i * 0.07) * std::cos(j * 0.05);
    };
    ScriviTabellaTriangoli(GlobaliLavoro.CartellaLavori + "PIANO.vet", 2 * perModello, [&](int n) {
        // Model 1 fills the first half of the rows, model 2 the second. For n = 100,801: model 2,
        // m = 449, cell 224, so i = 0, j = 1 and meta = 1, giving vertices (0,1), (1,2), (0,2).
        // Its twin with meta = 0 is (0,1), (1,1), (1,2); they share the diagonal.
        const int modello = n < perModello ? 1 : 2;
        const int m = n % perModello, cella = m / 2, i = cella % colonne, j = cella / colonne;
        const int meta = m % 2;
        const int v[3][2] = {{i, j}, {i + 1, j + meta}, {i + 1 - meta, j + 1}};
        ITri t;
        t.QUOTA = QStringLiteral("QUOTA%1").arg(modello);
        double* x[3] = {&t.XA, &t.XB, &t.XC};
        double* y[3] = {&t.YA, &t.YB, &t.YC};
        double* zz[3] = {&t.ZA, &t.ZB, &t.ZC};
        QString* nome[3] = {&t.VERTICE_A, &t.VERTICE_B, &t.VERTICE_C};
        // Indices times 2 m give the coordinates. Vertex names come from the indices alone, so
        // triangles that meet at a grid point name it alike, in both models.
        for (int k = 0; k < 3; ++k) {
            *x[k] = v[k][0] * 2.0, *y[k] = v[k][1] * 2.0;
            *zz[k] = z(modello, v[k][0], v[k][1]);
            *nome[k] = QStringLiteral("%1_%2").arg(v[k][0]).arg(v[k][1]);
        }
        return t;
    });
    const QString classi = CreaNomeFileClassi(ClassiDeltaQuota, 0);
    CreaTabellaDaStruct("CLASSI", classi);
    Tabella t;
    t.Apri(classi);
    for (int k = 0; k < 10; ++k) {
        const int r = t.Aggiungi();
        // Class 0 goes from -2 to -1.6 and class 9 from 1.6 to 2. The upper bound uses the same
        // expression as the next lower one, so neighbouring classes meet without a rounding gap.
        t.ScriviReale(r, "MINIMO", -2 + k * 0.4);
        t.ScriviReale(r, "MASSIMO", -2 + (k + 1) * 0.4);
        t.ScriviIntero(r, "COLORE", 1000 + k);
    }
    t.Chiudi();
}

// The job PIANO: 100,352 triangles of each of two models on one grid of 2 m cells, model 2
// rolling about model 1 by up to 2 m, ten difference classes of 0.4 m. Made once, seen in
// its tables before a row times anything.
bool LavoroPiano(benchmark::State& stato, CartellaLavoriBench& cartelle) {
    static bool fatto = false;
    // Folders and job name are set on every call, since the moment rows activate other folders;
    // the tables themselves are written on the first call alone.
    cartelle.Attiva();
    GlobaliLavoro.NomeLavoro = "PIANO";
    // exchange returns the old value while storing true, so it lets the writing through once.
    if (!std::exchange(fatto, true))
        ScriviLavoroPiano();
    return IngressoBench(stato,
                         {{GlobaliLavoro.CartellaLavori + "PIANO.vet", 2 * TriangoliModelloPiano},
                          {CreaNomeFileClassi(ClassiDeltaQuota, 0), 10}});
}

CartellaLavoriBench& CartellePiano() {
    // Shared by both plan rows, which therefore work on the same tables; created at first use, not
    // at program start.
    static CartellaLavoriBench cartelle;
    return cartelle;
}

void PianoPerClassi(benchmark::State& stato) {
    InterfacciaMuta muta;
    if (!LavoroPiano(stato, CartellePiano()))
        return;
    StatoCAD.CartellaDisegni = CartellePiano().Programma;
    ScelteSterriRiporti s;
    s.Strato1 = "QUOTA1";
    s.Strato2 = "QUOTA2";
    s.NuovoDisegno = 1;
    s.HTesto = "0";
    for (auto _ : stato) {
        stato.PauseTiming();
        // Entities and drawing of the previous iteration are removed outside the time, so each run
        // starts without them and the final count is that of the last run alone.
        StatoCAD.ListaEntita.clear();
        QFile::remove(StatoCAD.CartellaDisegni + "SRC_PIANO.dxf");
        stato.ResumeTiming();
        EseguiPlanimSterriRiporti(2, s);
    }
    stato.counters["entita"] = double(StatoCAD.ListaEntita.size());
}
BENCHMARK(PianoPerClassi)->Unit(benchmark::kMillisecond)->Iterations(1);

// The yardstick: the overlay of the two models alone.
void SovrapposizionePiano(benchmark::State& stato) {
    InterfacciaMuta muta;
    if (!LavoroPiano(stato, CartellePiano()))
        return;
    for (auto _ : stato) {
        // Made anew in each iteration, so pieces do not pile up; its creation and release are part
        // of the time. The counter is set inside the loop because the pieces are gone after it.
        PezziVolume pezzi;
        CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "PIANO", nullptr, {}, {}, pezzi);
        stato.counters["pezzi"] = double(pezzi.ContaPezzi());
    }
}
BENCHMARK(SovrapposizionePiano)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
