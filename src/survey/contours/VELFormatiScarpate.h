#pragma once
// The named slope-hatching formats and the last values of the hatching dialog, kept in
// Scarpate.ini of the program folder:
//   [FORMATI] Tot, Ultimo, Tipo, Lungh, Dist, Layer
//   [FORMATOn] Nome, TotTratti, Trattor = length "§" spacing "§" angle in radians
//   [OTTIMIZZAZIONE] Ottimizza
// A row's length and spacing are stored as typed; the angle is typed in the user's angle
// unit and stored in radians with 10 decimals.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One grid row as typed: length, spacing, angle (user unit).
using RigaFormatoScarpata = std::array<QString, 3>;

QString FileScarpate();

// The stored format names, in file order, empty names left out.
QStringList NomiFormatiScarpata();

// The number of the first stored format whose name matches (trimmed, case ignored); 0 when
// none does. Its rows in `righe`, angles in the user unit with the angle precision; an
// empty stored row is left out. No format: no rows.
int CaricaFormatoScarpata(const QString& nome, std::vector<RigaFormatoScarpata>& righe);

// The first fault of the name and of the rows ("Attenzione: ..."), empty when they are fine.
QString ControllaDatiFormato(const QString& nome, const std::vector<RigaFormatoScarpata>& righe);

// Stores the rows under the name (over a stored format of the same name in any case, which
// takes the name as typed now); returns the format's number. The rows must have passed
// ControllaDatiFormato.
int RegistraFormatoScarpata(const QString& nome, const std::vector<RigaFormatoScarpata>& righe);

// A row's text as stored, and its angle in radians read from the grid's text.
QString TestoRigaFormato(const RigaFormatoScarpata& riga);
double AngoloRigaFormato(const RigaFormatoScarpata& riga);

// The dialog's last values.
struct UltimiValoriScarpate {
    QString Ultimo;
    int Tipo = 0;
    QString Lungh = QStringLiteral("1.000");
    QString Dist = QStringLiteral("1.000");
    QString Layer = QStringLiteral("SCARPATE");
    bool Ottimizza = true;
};
UltimiValoriScarpate LeggiUltimiValoriScarpate();
void ScriviUltimiValoriScarpate(const UltimiValoriScarpate& valori);

// The message of a length or distance factor that is not a number, or too small for the walk
// along the polyline to advance; empty when it is fine.
QString ErroreFattoreLunghezza(const QString& testo);
QString ErroreFattoreDistanza(const QString& testo);
