#pragma once
// The break-line tools of the graphic line editor: chains of lines joining consecutive point
// numbers of a range, removal of a model's lines within a range of numbers, and closed rings
// of lines through the points that share a note. They write the line table the editor holds
// open; the coordinates of the rows made from a range are filled by the line check that
// follows (ControllaContDisc).
#include <QString>
#include <QStringList>

#include <functional>

class Tabella;

// The two ends of a range as typed: both integers, or the reason in `messaggio`
// ("Campo ... vuoto" for an empty one, "il numero ... non è corretto" for another text).
bool LeggiIntervalloPunti(const QString& da, const QString& a, int& minimo, int& massimo,
                          QString& messaggio);

// Appends the lines n -> n+1 ... of the range of type `tipo` ("C" or "D") in model `colonna`.
// Nothing is appended when the range is refused (messaggio) or the ends are equal. The count
// appended, -1 when refused or not written (the table's reason in `messaggio`).
int InserisciContDiscSequenza(Tabella& linee, const QString& da, const QString& a,
                              const QString& colonna, const QString& tipo, QString& messaggio);

// Removes the lines of model `colonna` whose two ends are integer names within the range
// (names that are not integers are passed over), walking from the last row to the first.
// `conferma` (may be empty) is asked for each row before it goes: false keeps the row, which
// is not offered again. Packs once. The count removed, -1 when the range is refused or the
// table not written (messaggio).
int EliminaContDiscIntervallo(Tabella& linee, const QString& da, const QString& a,
                              const QString& colonna, const std::function<bool(int riga)>& conferma,
                              QString& messaggio);

// The distinct non-empty notes of the note column in table order (letter case ignored,
// the first form kept).
QStringList NoteModello(const Tabella& punti, const QString& colonnaNota);

// For each note (exact comparison), the points carrying it joined in table order into a
// closed ring of lines of type `tipo` in model `colonna`, ends with the points' EST, NORD
// and elevation. A note on two points gives one line, on one point none. The count
// appended, -1 when the table could not be written (messaggio).
int InserisciContDiscDaNote(Tabella& linee, const Tabella& punti, const QString& colonna,
                            const QString& colonnaNota, const QStringList& note,
                            const QString& tipo, QString& messaggio);
