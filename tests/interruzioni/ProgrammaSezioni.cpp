// The program the section kill test stops: it makes a job with a terrain model, or opens it,
// putting right what an interrupted change left as the program does when a job is made
// current, and makes the section grid over it again and again with "Cancella le sezioni
// esistenti", the spacing changing every time between two, so that the sections of one run
// differ in number and in content from those of the run before.
//
//   zovsezioni crea <cartella>                the job GRANDE in <cartella>/Dati: points and a
//                                             TIN of 30 x 20 one-metre squares, no sections
//   zovsezioni apri <cartella>                opens the job and says what it found (below)
//   zovsezioni griglia <cartella> <n> [passo]  opens the job, says what it found, writes
//                                             PRONTO, then makes the grid n times (0: until it
//                                             is killed); with `passo` the process ends at that
//                                             file step of the jobs folder, as a kill would
//
// What an opening says, one line each: "MESSAGGIO <text>" for each message the opening showed
// and "AVANZI <n>", the temporary files and commit records left in the jobs folder. Exit status
// 1 when the job could not be opened. The sections themselves the test reads from outside.
#include "LavoroInterrotto.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/creators/VELSezioniCreaGriglia.h"

#include <QCoreApplication>

namespace {

// The two spacings the runs take in turn.
constexpr double Passi[] = {4, 5};

double Quota(int e, int n) {
    return 100 + 0.5 * e + 0.2 * n + (e * n % 7) * 0.1;
}

// A point at every node of the grid, two triangles in every square.
bool Crea() {
    if (!CreaTabelleLavoro({{"PUNTI", ".vew"}, {"TRIANGOLI", ".vet"}, {"GRUPPO_SEZ", ".veg"}}))
        return false;
    constexpr int Est = 30, Nord = 20;
    Tabella punti, triangoli;
    if (!punti.Apri(FileLavoro(".vew")) || !triangoli.Apri(FileLavoro(".vet")))
        return false;
    const auto nome = [](int e, int n) { return QString("P%1_%2").arg(e).arg(n); };
    for (int e = 0; e <= Est; ++e)
        for (int n = 0; n <= Nord; ++n) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", nome(e, n));
            punti.ScriviReale(r, "EST", e);
            punti.ScriviReale(r, "NORD", n);
            punti.ScriviReale(r, "QUOTA1", Quota(e, n));
        }
    for (int e = 0; e < Est; ++e)
        for (int n = 0; n < Nord; ++n)
            for (const auto& vertici :
                 {std::array<std::pair<int, int>, 3>{{{e, n}, {e + 1, n}, {e + 1, n + 1}}},
                  std::array<std::pair<int, int>, 3>{{{e, n}, {e + 1, n + 1}, {e, n + 1}}}}) {
                const int r = triangoli.Aggiungi();
                triangoli.ScriviTesto(r, "QUOTA", "QUOTA1");
                for (int v = 0; v < 3; ++v) {
                    const QString s(QChar('A' + v));
                    const auto [x, y] = vertici[size_t(v)];
                    triangoli.ScriviTesto(r, "VERTICE_" + s, nome(x, y));
                    triangoli.ScriviReale(r, "X" + s, x);
                    triangoli.ScriviReale(r, "Y" + s, y);
                    triangoli.ScriviReale(r, "Z" + s, Quota(x, y));
                }
            }
    return punti.Chiudi() && triangoli.Chiudi();
}

bool Apri(const InterfacciaScriptata& interfaccia) {
    const bool aperto = ApriLavoroInterrotto(interfaccia);
    ScriviAvanzi();
    return aperto;
}

// The spacing of the sections the job holds now (0 when it has none).
double PassoAttuale() {
    Tabella registro;
    if (!registro.Apri(FileLavoro(".veg")))
        return -1;
    for (int r = 0; r < registro.ContaRecord(); ++r)
        if (!registro.Cancellato(r))
            return registro.LeggiReale(r, "DISTANZA");
    return 0;
}

bool Griglia(int volte) {
    for (int volta = 0; volte == 0 || volta < volte; ++volta) {
        const double passo = PassoAttuale() == Passi[0] ? Passi[1] : Passi[0];
        ScelteSezioniGriglia scelte;
        scelte.EqDistOriz = scelte.EqDistVert = passo;
        scelte.CreaArchivio = true;
        scelte.Aggiungi = false;
        if (EseguiSezioniGriglia(scelte) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication applicazione(argc, argv);
    const QStringList argomenti = applicazione.arguments();
    InterfacciaScriptata interfaccia;
    if (!AvviaProgrammaInterrotto(
            argomenti, "zovsezioni crea|apri|griglia <cartella> [volte [passo]]", interfaccia))
        return 2;
    const QString comando = argomenti[1];
    if (comando == "crea")
        return Crea() ? 0 : 1;
    if (!Apri(interfaccia))
        return 1;
    if (comando == "apri")
        return 0;
    ImpostaSincronizzazione(false);
    const int volte = argomenti.value(3).toInt();
    if (const int passo = argomenti.value(4).toInt(); passo > 0)
        ProgrammaGuasto(passo, ModoGuasto::Uscita, GlobaliLavoro.CartellaLavori);
    Scrivi("PRONTO");
    return Griglia(volte) ? 0 : 1;
}
