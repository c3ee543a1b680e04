// The program of the shared temporary folder test: two of it run at once, each with its own
// program and jobs folders, both with the same temporary folder, as two program folders whose
// ZOV.ini name one "DirTmp". The first erases two triangles of its job (the undo keeps the
// tables as they were in a scratch folder of the temporary folder) and makes the section grid
// (with its scratch sections there), stopping in the middle of it until told to go on; the
// second opens its job meanwhile, and its opening's clean-up must leave the first's scratch
// alone. Then the first undoes the erase.
//
//   zovcondivisa crea <cartella> <temporanea>    the job GRANDE in <cartella>/Dati (points and
//                                                a TIN of 30 x 20 one-metre squares)
//   zovcondivisa apri <cartella> <temporanea>    opens the job and says what it found (below)
//   zovcondivisa primo <cartella> <temporanea>   opens the job, erases two triangles, makes the
//                                                section grid, stopping at its second file
//                                                step in the jobs folder: writes "SOSTA" and
//                                                waits for a line on standard input; then
//                                                undoes the erase and writes "FINE"
//
// What it says, one line each: "MESSAGGIO <text>" for each message box shown and "RIGA <text>"
// for each line of the message list, "AVANZI <n>" after an opening (the temporary files and
// commit records left in the jobs folder), and "APPOGGI <names>" the entries of the temporary
// folder (running programs' marks left out) when the first stops and when it ends. Exit status
// 1 when a step failed.
#include "LavoroInterrotto.h"
#include "cad/edit/CADCancella.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/SostituzioneFile.h"
#include "survey/jobs/VELCancellaRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

InfoEntita& Accoda(char ruolo, int layer) {
    auto e = std::make_unique<InfoEntita>();
    e->Ruolo = ruolo;
    e->Tipo = 'O';
    e->MarcaSelezione = 1;
    e->Layer = layer;
    e->Stato = '*';
    StatoCAD.ListaEntita.push_back(std::move(e));
    return *StatoCAD.ListaEntita.back();
}

// The triangle of the square at (e, n) as the terrain drawing leaves it, selected: a closed
// polyline on the layer of its model.
void DisegnaTriangolo(int e, int n) {
    const int layer = CercaOCreaLayer("F_QUOTA1");
    Accoda('E', layer).Misura = 1.0;
    for (const auto& [x, y] : {std::pair{e, n}, {e + 1, n}, {e + 1, n + 1}, {e, n}}) {
        InfoEntita& v = Accoda('C', layer);
        v.X1 = x, v.Y1 = y, v.Z1 = 100 + 0.5 * x + 0.2 * y + (x * y % 7) * 0.1;
    }
}

void ScriviMostrato(InterfacciaScriptata& interfaccia) {
    for (const auto& messaggio : interfaccia.Messaggi)
        Scrivi("MESSAGGIO " + QString(messaggio.Testo).replace('\n', ' '));
    for (const QString& riga : interfaccia.Righe)
        Scrivi("RIGA " + riga);
    interfaccia.Messaggi.clear();
    interfaccia.Righe.clear();
}

void ScriviAppoggi() {
    QStringList voci;
    for (const QString& voce :
         QDir(StatoCAD.CartellaTemporanea)
             .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!(voce.startsWith(".zov-") && voce.endsWith(".lck")))
            voci.append(voce);
    Scrivi("APPOGGI " + voci.join(' '));
}

bool Primo(InterfacciaScriptata& interfaccia) {
    StatoCAD.GancioCancella = CancellaElementiRilievo;
    FileIni(FileLavoro(".VEN")).ScriviTesto("DISEGNA_TRIANGOLI", "Linea/Polilinea", "1");
    DisegnaTriangolo(3, 4);
    DisegnaTriangolo(10, 7);
    interfaccia.Risposte.enqueue(IDYES);
    StatoCAD.CodiceCancellazione = 2012;
    CancellaEntitaSelezionate();
    ScriviMostrato(interfaccia);
    if (StatoCAD.ListaOperazioniAnnulla.size() != 1)
        return false;
    ImpostaSosta([] {
        ScriviAppoggi();
        Scrivi("SOSTA");
        char riga[16];
        if (!std::fgets(riga, sizeof riga, stdin))
            std::_Exit(3);
    });
    ProgrammaGuasto(2, ModoGuasto::Sosta, GlobaliLavoro.CartellaLavori);
    const bool sezioni = SezioniInGriglia(4);
    ProgrammaGuasto(0);
    ScriviMostrato(interfaccia);
    AnnullaUltimaOperazione();
    ScriviMostrato(interfaccia);
    ScriviAppoggi();
    Scrivi("FINE");
    return sezioni;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication applicazione(argc, argv);
    const QStringList argomenti = applicazione.arguments();
    InterfacciaScriptata interfaccia;
    if (argomenti.size() < 4 ||
        !AvviaProgrammaInterrotto(argomenti, "zovcondivisa crea|apri|primo <cartella> <temporanea>",
                                  interfaccia)) {
        std::fprintf(stderr, "Uso: zovcondivisa crea|apri|primo <cartella> <temporanea>\n");
        return 2;
    }
    StatoCAD.CartellaTemporanea = QDir(argomenti[3]).absolutePath() + '/';
    // As the program does at its start, before it makes anything there.
    SegnaProgrammaNellaCartella(StatoCAD.CartellaTemporanea);
    const QString comando = argomenti[1];
    if (comando == "crea")
        return CreaLavoroQuadrettato() ? 0 : 1;
    const bool aperto = ApriLavoroInterrotto(interfaccia);
    interfaccia.Messaggi.clear();
    ScriviAvanzi();
    if (!aperto)
        return 1;
    if (comando == "apri")
        return 0;
    ImpostaSincronizzazione(false);
    return Primo(interfaccia) ? 0 : 1;
}
