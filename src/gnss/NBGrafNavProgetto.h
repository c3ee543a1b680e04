#pragma once
// The other maker's post-processor (GrafNav): where it is installed (ZOV.ini [IMPNBGPSLOG]
// DirGN), its version and processing profiles, the conversion of raw recordings into its GPB
// files, and the project file of one base-rover pair. The program and its converter exist
// only for another operating system: a pair is prepared as far as its project file, which
// stays in the temporary folder for a user who runs the program elsewhere.
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

#include <QString>
#include <QStringList>

// ZOV.ini [IMPNBGPSLOG] DirGN: the folder the user chose for the program.
inline constexpr Impostazione<QString> CartellaGrafNavIni{FileImpostazioniRilievo, "IMPNBGPSLOG",
                                                          "DirGN", ""};

// The folder (with a trailing "/") and the executable's name as found there: "WGRAFNAV.EXE"
// (the full program) or else "WGRAFLIT.EXE" (the Lite one), whatever the case of the names.
// Both empty when DirGN is empty or holds neither.
struct ProgrammaGrafNav {
    QString Cartella, Eseguibile;
    bool Lite() const { return Eseguibile.toUpper().contains(QLatin1String("LIT")); }
};
ProgrammaGrafNav CercaProgrammaGrafNav();

// What VERINFO.DAT of the program's folder says: for each of "VERSION:", "DATE:" and
// "NAME:" the text of its last line after the first ":" up to the next, trimmed. False (all
// empty) when the file is missing.
struct VersioneGrafNav {
    QString Versione, Data, Nome;
    double Numero() const { return Versione.toDouble(); }
};
bool LeggiVersioneGrafNav(VersioneGrafNav& versione);

// The processing profiles: an empty item, then the name without extension of every
// "*.DefOpt" file of the program's folder, by name.
QStringList CaricaProfiliGrafNav();

// The path of the file named `nome` (whatever its case) in `cartella`; empty when none.
QString FileInCartellaSenzaMaiuscole(const QString& cartella, const QString& nome);

// Converts a raw recording into the GPB beside it: 0 done (a GPB is used as it is), 1 the
// recording missing, 2 the converter not started; 1 and 2 are told. The converter runs only
// on another operating system, so every raw recording gets 2.
int ConvertiRegistrazioneGpb(const QString& cartella, const QString& registrazione, bool statico);

// Deletes the files of the project `progetto` (any extension) that a run writes.
void EliminaFileProgettoGrafNav(const QString& progetto);

// What the project file of one pair holds.
struct DatiProgettoGrafNav {
    QString Master, Rover; // GPB paths
    QString NomeMaster;
    double Latitudine = 0, Longitudine = 0; // the master's, degrees
    double Quota = 0;                       // ellipsoidal, metres
    double AntennaMaster = 0, AntennaRover = 0;
    double MascheraElevazione = 0; // degrees
    bool ProgrammaCompleto = true; // false for the Lite program
    double Versione = 0;
};
// The project's lines as written (blanks in the paths become "*"; the CORR_L2C lines, the
// PPP and the GLONASS blocks only for a version above 7.61); `progetto` is its path.
QStringList RigheProgettoGrafNav(const DatiProgettoGrafNav& dati, const QString& progetto);
// Writes the project as the temporary folder + the job's name + ".CFG", CR LF line ends,
// after deleting the files of an earlier run; its path, or empty (told) when it cannot be
// written.
QString ScriviProgettoGrafNav(const DatiProgettoGrafNav& dati);

// A base position typed or stored: "lat,lon,height" (angles as the angle reader takes them)
// or geocentric "X;Y;Z"; into degrees and metres. False when the text is neither or a part
// does not read; `motivo`, when given, then names an angle that is no angle.
bool LeggiPosizioneBase(const QString& testo, double& latitudine, double& longitudine,
                        double& quota, QString* motivo = nullptr);

// One base-rover pair as the form gives it.
struct CoppiaGrafNav {
    QString Base, StazioneBase, PosizioneBase; // "AUTO" (or blank): the base's mean
    QString AntennaBase, Rover, AntennaRover;
    QString Titolo;
    int Modo = 1;               // 1, 4 local; 2, 5 UTM; 3 the cadastral export
    QString Profilo;            // the processing profile, may be empty
    QString MascheraElevazione; // degrees as typed
};
// Prepares the pair: checks the export profile (missing: told, nothing written) and the
// processing profile (missing: told, goes on), takes the master position, writes the project
// file and tells that the program cannot be run here, naming the project. The current job
// is left as it is. True when the project was written.
bool ElaboraConGrafNav(const CoppiaGrafNav& coppia);
