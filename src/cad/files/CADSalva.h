#pragma once
// Opening, importing and saving the drawing, and the export profiles of the save-as dialog.
#include <QString>
#include <QStringList>
#include <array>

// False, with a plain message naming the file in `errore`, when the file is not text (a
// binary DXF, a DWG, a picture): read as DXF its bytes would end up in the error shown. A
// file that cannot be opened passes: the reader says so.
bool FileDXFDiTesto(const QString& nomeFile, QString& errore);

// Opens (`apri`) a drawing file in place of the current drawing, or imports it into the
// current drawing; an empty name asks for the file. An open reads the file into a drawing of
// its own: a file that cannot be read leaves the current drawing, its name and its picture as
// they were. Every outcome is told to the user.
void CaricaFileDisegno(const QString& nomeFile, bool apri);
void ApriDisegno();
void ImportaDisegno();

// Saves the drawing under its name (asking for one when it has none); a failure is
// shown to the user and returns false, leaving the drawing marked as modified.
bool SalvaDisegno();

// The save-as dialog (ServiziCAD.DialogoSalvaConNome); true when the drawing was written.
bool SalvaDisegnoConNome();
// The save-as where the program's forms are not: the file name asked through the interface,
// the drawing written in the full dialect. The test programs of the layers below the forms
// register it as their save-as dialog.
bool SalvaConNomeSenzaDialogo();

// Writes the drawing to `nomeFile` with the given writer options and, when written, makes
// it the drawing's file: name, caption and modified flag. Failures are shown and leave
// name, caption and flag as they were.
bool ScriviDisegnoSuFile(const QString& nomeFile, int ambito, int decimali,
                         const std::array<int, 15>& opzioni);

// Before a modified drawing is closed or replaced: asks whether to save it. False when the
// user keeps it (Annulla) or the save did not succeed, so nothing is lost. With
// `annullaComando` an answer "Si" or "No" first cancels the command in progress.
bool ConfermaAbbandonoDisegno(bool annullaComando = false);

// A file name as the drawing choosers complete it: without an extension it takes ".dxf".
QString NomeFileDXF(const QString& nomeFile);

// Export profiles, CAD.INI [COMPATIBILITA]: a name and the item indexes of the fourteen
// format lists (Layer, Fonti, Tipolinea, Punti, Tratteggi, Area, Colori, PolilineaTipo,
// PolilineaChiusa, AcadVer, Faccia3D, Blocchi, Gestori, Attributi).
using ValoriProfilo = std::array<int, 14>;
// Those of the plain save: the full dialect, text styles included.
constexpr ValoriProfilo ValoriProfiloPredefiniti{0, 1, 0, 0, 0, 0, 0, 2, 1, 0, 0, 1, 1, 1};

struct ProfiloEsportazione {
    QString Nome;
    ValoriProfilo Valori = ValoriProfiloPredefiniti;
};

// Profile C<k>; a missing key reads as "COMP<k>" with the defaults, and a missing or
// damaged field takes its default.
ProfiloEsportazione LeggiProfiloEsportazione(int k);
// Names of the profiles C0 .. C<Num>, in order.
QStringList LeggiNomiProfiliEsportazione();
// UltimaConf and SaveDxfOptHide.
int ProfiloEsportazioneIniziale();
bool OpzioniEsportazioneNascoste();
// Stores the profile under its name (a new one when no profile bears it, letter case
// aside) and makes it the one selected next time; returns its number k.
int RegistraProfiloEsportazione(const QString& nome, const ValoriProfilo& valori);
// The writer options of a profile, and the profile's values of writer options.
std::array<int, 15> OpzioniDaProfilo(bool soloEntita, const ValoriProfilo& valori);
ValoriProfilo ProfiloDaOpzioni(const std::array<int, 15>& opzioni);
