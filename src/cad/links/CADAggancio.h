#pragma once
// The drawing handed to an external CAD program: written as a DXF with an export profile,
// with a command script AGGANCIO.SCR in the temporary folder that makes a program of the
// AutoCAD family open it and save it as a DWG beside it, and the program started on it. Other
// programs get a parameter template in which the file names are put. Nothing comes back: the
// program runs on its own.
//
// CAD.INI [AGGANCIO] holds two lists side by side: thirteen fixed applications with numbered
// keys (TipoApp, UltimoCAD, DirApp<n>, ExeApp<n>, ...) and any number of coded entries
// "_<code>" of fields ended by "§" (name, folder, program, profile, prototype flag,
// prototype or template, ribbon flag), with TipoApp2 and UltimoCAD2.
#include "foundation/CADImpostazioni.h"
#include "platform/ImpostazioniIni.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace Aggancio {
inline constexpr Impostazione<int> TipoApp{FileImpostazioniCAD, "AGGANCIO", "TipoApp", 0};
inline constexpr Impostazione<int> UltimoCAD{FileImpostazioniCAD, "AGGANCIO", "UltimoCAD", 2};
inline constexpr Impostazione<QString> DirApp{FileImpostazioniCAD, "AGGANCIO", "DirApp%1", ""};
inline constexpr Impostazione<QString> ExeApp{FileImpostazioniCAD, "AGGANCIO", "ExeApp%1", ""};
inline constexpr Impostazione<int> Formato{FileImpostazioniCAD, "AGGANCIO", "Formato%1", 0};
inline constexpr Impostazione<bool> UsaPrototipo{FileImpostazioniCAD, "AGGANCIO", "UsaPrototipo%1",
                                                 false};
inline constexpr Impostazione<QString> NomeProt{FileImpostazioniCAD, "AGGANCIO", "NomeProt%1", ""};
inline constexpr Impostazione<QString> Param{FileImpostazioniCAD, "AGGANCIO", "Param%1", ""};
inline constexpr Impostazione<QString> NomeApp{FileImpostazioniCAD, "AGGANCIO", "NomeApp%1", ""};
inline constexpr Impostazione<QString> TipoApp2{FileImpostazioniCAD, "AGGANCIO", "TipoApp2", ""};
inline constexpr Impostazione<QString> UltimoCAD2{FileImpostazioniCAD, "AGGANCIO", "UltimoCAD2",
                                                  ""};
// One coded entry, the key "_" followed by the code.
inline constexpr Impostazione<QString> Voce{FileImpostazioniCAD, "AGGANCIO", "_%1", ""};
} // namespace Aggancio

// The texts of the fixed list's thirteen applications (items 11 and 12 before their names).
extern const QStringList ApplicazioniAggancio;
// Items 0 to 8 are programs of the AutoCAD family.
constexpr int UltimaApplicazioneAutoCAD = 8;

// The script variant of a coded entry's code (exact, case-sensitive); 100 for any code the
// table does not know.
int CodiceApplicazioneCAD(const QString& codice);
// A code of the AutoCAD family holds "ACAD" or "ACLT".
bool CodiceFamigliaAutoCAD(const QString& codice);
// The codes of the coded list in key order.
QStringList CodiciAggancio();
// Deletes the coded entry.
bool EliminaVoceAggancio(const QString& codice);

// Adds the predefined entries of versions from `daVersione` on that the section lacks (with
// `azzera` each is replaced); `aggiunte` gets each added name followed by ";" and a line
// break. True when any was added.
bool AggiornaApplicazioniCAD(int daVersione, bool azzera, QString& aggiunte);

// The caption of the menu item that repeats the last link.
QString TestoMenuUltimoCAD();

struct RichiestaAggancio {
    int Variante = 100;
    QString Programma;        // the command text of the program, quoted where it has blanks
    int Profilo = 0;          // export profile C<k>
    QString PrototipoModello; // the prototype drawing, or the parameter template
    bool UsaPrototipo = false;
    bool Verifica = true; // ask before existing DXF or DWG files are replaced
    bool Ribbon = false;
};

// The link; true when the program was started. Every failure is told to the user.
bool EseguiCollegamentoCAD(const RichiestaAggancio& richiesta);
// Repeats the last link without the dialog.
void CollegaUltimoCAD();

// A template's "§N" become the DXF and its "§n" the name without extension, each in double
// quotes.
QString SostituisciModelloAggancio(const QString& modello, const QString& fileDxf,
                                   const QString& base);

// Starts a program on its own (not waited for) in `cartella`: the first word of `comando` is
// the program. Empty when started, else why not: "File non trovato", "Percorso non
// trovato", "Formato dell'eseguibile non corretto", "Errore imprevisto" (translated).
QString AvviaProgrammaCollegato(QStringList comando, const QString& cartella);

// The DXF handed over: the drawing's own file, or "ANONIMO.DXF" in the drawings folder for a
// drawing without a name.
QString FileCollegamentoCAD();

// The files of a hand-over that earlier ones left: a DXF of the drawing's own name (not
// ANONIMO.DXF) and the DWG beside it are replaced only when the user says "Si"; nothing when
// the user cancels.
struct RispostaSovrascrittura {
    bool ScriviDxf = true;
    bool EliminaDwg = true;
};
std::optional<RispostaSovrascrittura> ChiediSovrascritturaCollegamento(const QString& fileDxf,
                                                                       const QString& fileDwg);
// Cancels the command in progress and writes the whole drawing as the DXF handed over; a
// failure shows `messaggio` with the writer's reason.
bool ScriviDXFCollegamento(const QString& file, const std::array<int, 15>& opzioni,
                           const QString& messaggio);
