#pragma once
// General helpers used by almost every unit: message boxes, forms created on demand,
// guarded arithmetic on variant values, variant lists, field extraction, file listing,
// one-value input, operating-system queries and the system-information report.
#include "platform/Interfaccia.h"

#include <QFontMetrics>
#include <QString>
#include <QVariant>
#include <initializer_list>

// Message boxes. MostraErrore and MostraMessaggio take the text as given (callers
// translate it) but show at most its first LunghezzaMassimaMessaggio characters.
constexpr qsizetype LunghezzaMassimaMessaggio = 1023;
int MostraErrore(const QString& testo, unsigned flag);
int MostraMessaggio(const QString& testo, unsigned flag);
int MostraAvviso(const QString& titolo, const QString& testo);
int MostraInformazione(const QString& titolo, const QString& testo);

// The hourglass for as long as the object lives, whatever way the work ends.
class Clessidra {
  public:
    Clessidra() { UI().CursoreAttesa(true); }
    ~Clessidra() { UI().CursoreAttesa(false); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

// Creates the form when the variable is empty (an existing one is left as it is).
// False when the construction throws.
template <class T> bool CreaFinestra(T*& finestra) {
    UI().CursoreAttesa(true);
    bool riuscita = true;
    try {
        if (!finestra)
            finestra = new T();
    } catch (...) {
        riuscita = false;
    }
    UI().CursoreAttesa(false);
    return riuscita;
}

// Frees the form at once and empties the variable; nothing to do for an empty one.
template <class T> bool EliminaFinestra(T*& finestra) {
    UI().CursoreAttesa(true);
    bool riuscita = true;
    try {
        delete finestra;
        finestra = nullptr;
    } catch (...) {
        riuscita = false;
    }
    UI().CursoreAttesa(false);
    return riuscita;
}

// Variant values. Numbers may come as integers, reals or numeric texts ("." decimals).
QVariant ScegliValore(bool condizione, const QVariant& seVero, const QVariant& seFalso);
// The first smallest (largest) value by QVariant::compare; empty for no values.
QVariant CalcolaMinimoValori(std::initializer_list<QVariant> valori);
QVariant CalcolaMassimoValori(std::initializer_list<QVariant> valori);
// a / b as a real. The default when |b| < 1e-10 (unless StatoCAD.DivisioneZero), when a
// value is not a number, and when the division has no finite result.
QVariant DividiValori(const QVariant& a, const QVariant& b, const QVariant& predefinito);
// The same on reals, for geometry on hot paths.
double DividiValori(double a, double b, double predefinito);
// a * b as a real. The default when both |a| and |b| are below 1e-10 (unless
// StatoCAD.DivisioneZero), when a value is not a number or the product is not finite.
QVariant MoltiplicaValori(const QVariant& a, const QVariant& b, const QVariant& predefinito);
// Rounded to `decimali` (0..255) with ties to even; a value that is not a number, or
// that overflows when scaled, comes back unchanged.
QVariant ArrotondaValore(const QVariant& valore, int decimali);
double LeggiRealeDaTesto(const QString& testo, double predefinito);
void ScambiaValori(double& a, double& b);

// Variant lists: a QVariantList inside the variant whose element 0 is never used, so the
// items sit at 1..count. The editing routines return 1, or -1 when the variant is not a
// list or the index or size is out of range (the list is then left as it was).
int CreaVettore(QVariant& lista);
int CreaVettoreDaValori(QVariant& lista, std::initializer_list<QVariant> valori);
int AggiungiElementoVettore(QVariant& lista, const QVariant& valore);
int EliminaElementoVettore(QVariant& lista, int indice);
// The item count, -1 when the value is not a list.
int ContaElementiVettore(const QVariant& lista);
int DimensionaVettore(QVariant& lista, int nuovoMassimo);

// The n-th field (1-based) of a text split by a separator of any length.
QString EstraiCampoSeparatore(const QString& testo, const QString& separatore, int n);
QString AggiungiBarraFinalePercorso(const QString& percorso);
// Drops characters from the end until the text fits `larghezza` pixels; a shortened text
// loses three more and ends with "...".
QString AccorciaTestoLarghezza(const QString& testo, int larghezza, const QFontMetrics& metriche);

// Appends to `lista` one item per directory entry matching `maschera` (a folder and a
// name with wildcards; "*.*" means every name) that the filter letters take: T all,
// D folders, R read-only (not writable by the owner), A regular files, H hidden (a name
// starting with ".", except "." and ".." which are taken like any folder). Each item
// is a list of 1 full path, 2 attribute letters out of "DRHA", 3 size (0 for folders),
// 4 last-write QDateTime. Returns the number appended, -1 when `lista` is not a list.
int ElencaFile(QVariant& lista, const QString& maschera, const QString& filtro);

// One-value input: the text typed as a text variant, or the default unchanged when the
// user cancels. The extended form gives the value the whole width of the dialog.
QVariant ChiediValore(const QString& titolo, const QString& richiesta, const QVariant& predefinito);
QVariant ChiediValoreEsteso(const QString& titolo, const QString& richiesta,
                            const QVariant& predefinito);

// Operating system. CAD.INI [CONFIG] OSType, when not -1, says which platform family
// to assume (2 = the modern one, ours).
bool ControllaPiattaformaNT();
// The system's name, with " 64 Bit" on a 64-bit kernel.
QString DescriviSistemaOperativo();
// True while a debugger is attached to the process.
bool ControllaAmbienteSviluppoAttivo();
// Direction 1 (any non-zero) masks a text for storage in the settings, 0 unmasks it; a
// text that is not a masked value unmasks to an empty text.
QString MascheraTesto(const QString& testo, int direzione);
// The system-information report, written to `nomeFile` when it is not blank, else shown.
// False when the file cannot be written. The program's version comes from
// QCoreApplication::applicationVersion() read as "<version>.<decimal>.<build>".
bool MostraInformazioniSistema(const QString& nomeFile);

// Writes the lines, one per line, Windows-1252, to a temporary file put in place of
// `nomeFile` when complete (no lines: an empty file); false when it cannot be written (the
// old file stays).
bool SalvaRighe(const QString& nomeFile, const QStringList& righe);
