// The program the kill test stops with kill -9 at random moments: it makes a large job, or
// opens it, putting right what an interrupted change left as the program does when a job is
// made current, and renumbers its points over and over, each time with a prefix of its own, so
// that a triangle or a line whose names were left behind by a stop keeps naming no point.
//
//   zovrinumera crea <cartella> <punti>   the job GRANDE in <cartella>/Dati: the points, a
//                                          triangle for every ten of them, a line for every 40
//   zovrinumera apri <cartella>           opens the job and says what it found (below)
//   zovrinumera rinumera <cartella> <n>   opens the job, says what it found, writes PRONTO,
//                                          then renumbers n times (0: until it is killed)
//
// What an opening says, one line each: "MESSAGGIO <text>" for each message the opening showed,
// "MANCANTI <n>" the triangle and line vertex names that are no point of the job, "AVANZI <n>"
// the temporary files and commit records left in the jobs folder. Exit status 1 when the job
// could not be opened.
#include "LavoroInterrotto.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELVerificaLavori.h"
#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

// Points on a square grid named P1, P2 ...; triangles and lines between neighbours.
bool Crea(int quanti) {
    if (!CreaTabelleLavoro({{"PUNTI", ".vew"}, {"TRIANGOLI", ".vet"}, {"CONTORNI", ".vec"}}))
        return false;
    const int lato = 200;
    Tabella punti, triangoli, linee;
    if (!punti.Apri(FileLavoro(".vew")) || !triangoli.Apri(FileLavoro(".vet")) ||
        !linee.Apri(FileLavoro(".vec")))
        return false;
    const auto nome = [](int i) { return "P" + QString::number(i + 1); };
    for (int i = 0; i < quanti; ++i) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", nome(i));
        punti.ScriviReale(r, "EST", 1000 + i % lato);
        punti.ScriviReale(r, "NORD", 5000 + i / lato);
        punti.ScriviReale(r, "QUOTA1", 100 + (i % 7) * 0.5);
    }
    for (int i = 0; i + lato + 1 < quanti; i += 10) {
        const int r = triangoli.Aggiungi();
        triangoli.ScriviTesto(r, "VERTICE_A", nome(i));
        triangoli.ScriviTesto(r, "VERTICE_B", nome(i + 1));
        triangoli.ScriviTesto(r, "VERTICE_C", nome(i + lato));
        triangoli.ScriviTesto(r, "QUOTA", "QUOTA1");
    }
    for (int i = 0; i + 1 < quanti; i += 40) {
        const int r = linee.Aggiungi();
        linee.ScriviTesto(r, "PA", nome(i));
        linee.ScriviTesto(r, "PB", nome(i + 1));
        linee.ScriviTesto(r, "TPL", "D");
        linee.ScriviTesto(r, "QUOTA", "QUOTA1");
    }
    return punti.Chiudi() && triangoli.Chiudi() && linee.Chiudi();
}

bool Apri(const InterfacciaScriptata& interfaccia) {
    const bool aperto = ApriLavoroInterrotto(interfaccia);
    QStringList righe;
    Scrivi("MANCANTI " + QString::number(ControllaRiferimentiPunti(
                             GlobaliLavoro.CartellaLavori + LavoroInterrotto, righe)));
    ScriviAvanzi();
    return aperto;
}

bool Rinumera(int volte) {
    for (int volta = 0; volte == 0 || volta < volte; ++volta) {
        const QString prefisso =
            QString::number(QRandomGenerator::global()->bounded(36 * 36 * 36), 36)
                .rightJustified(3, '0')
                .toUpper() +
            'N';
        Tabella punti;
        if (!punti.Apri(FileLavoro(".vew")) ||
            !RinumeraPunti(punti, LavoroInterrotto, prefisso, QString()))
            return false;
        punti.Chiudi();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication applicazione(argc, argv);
    const QStringList argomenti = applicazione.arguments();
    InterfacciaScriptata interfaccia;
    if (!AvviaProgrammaInterrotto(argomenti, "zovrinumera crea|apri|rinumera <cartella> [numero]",
                                  interfaccia))
        return 2;
    const QString comando = argomenti[1];
    const int numero = argomenti.value(3).toInt();
    if (comando == "crea")
        return Crea(numero) ? 0 : 1;
    if (!Apri(interfaccia))
        return 1;
    if (comando == "apri")
        return 0;
    Scrivi("PRONTO");
    return Rinumera(numero) ? 0 : 1;
}
