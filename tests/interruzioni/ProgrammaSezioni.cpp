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

#include <QCoreApplication>

namespace {

// The two spacings the runs take in turn.
constexpr double Passi[] = {4, 5};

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
        if (!SezioniInGriglia(PassoAttuale() == Passi[0] ? Passi[1] : Passi[0]))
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
        return CreaLavoroQuadrettato() ? 0 : 1;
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
