#pragma once
// What the program's entry and the main window's start-up and close decide, kept apart
// from the widgets so that it can be tested without a window.
#include <QString>
#include <QStringList>

constexpr double VersioneProgramma = 15.0;
inline const QString BuildProgramma = QStringLiteral("96");
inline const QString TitoloApplicazione = QStringLiteral("Velmar Green");
// Name of the single-instance channel; the first instance listens on it.
inline const QString NomeIstanza = QStringLiteral("Hjzk_yhhJLYMck_Dzj");

// Fills, once and before the main window is made, what the layers below leave to the ones
// above: the CAD layer's kinds and services, every dialog and window of the CAD and survey
// layers (their forms), and the CAD command registry that every new set of drawing tables
// receives. The test programs of the shell and the benchmarks call it too.
void RegistraServiziProgramma();
// The names of the services of every layer that nobody registered: the program refuses to
// start while there is one.
QStringList ServiziProgrammaMancanti();

// "Velmar Green 15.00 (96)": caption of the main window and title of message boxes.
QString IntestazioneCompleta();

// True for a command-line switch such as "/SHOWVER" (not for an absolute path).
bool ArgomentoOpzione(const QString& argomento);
// The drawing named on the command line (arguments without the program name): the last
// argument that is not a switch; empty when there is none.
QString DisegnoDaRigaComando(const QStringList& argomenti);
// True when "/SHOWVER" (any case) is among the arguments.
bool RichiestaVersione(const QStringList& argomenti);
// Text of the version box.
QString TestoVersione();

// Restores ZOV.ini from DAZOrida.INI when only the latter exists. True when ZOV.ini
// exists afterwards.
bool PreparaImpostazioniRilievo();

// Folders, current job and [Varie] switches of ZOV.ini into the engine and job globals.
struct ImpostazioniVarie {
    bool AggiornaDisegno = true;
    QString MessaggioInstallazione; // upper-cased and trimmed
};
ImpostazioniVarie LeggiImpostazioniRilievo();

// The job label: "Lavoro Corrente: %s" up to 9 characters, "Lavoro: %s" from 10 to 19,
// the bare name from 20 on.
QString TestoEtichettaLavoro(const QString& nomeLavoro);

// Autosave. The progressive counter starts past the CAD~n.SAV files of earlier runs.
int PrimoContatoreAutosalvataggio();
// Writes the autosave file (progressive when the engine says so, advancing `contatore`),
// reporting in the message list; true when the file was written.
bool EseguiAutosalvataggio(int& contatore);
