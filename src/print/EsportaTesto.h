#pragma once
// Export of a text report to a delimited text file: the lines of a plain report as they
// stand, the cells of a table joined by the separator (every cell followed by it), with
// the column titles and the general texts when asked. Lines end with CR LF and are
// written in Windows-1252.
#include <QString>
#include <QStringList>
#include <optional>

// The separator as typed: every "#" followed by three digits stands for the character of
// that code ("#009" the tab). Decoded in one pass, so "#035" gives "#" and stops there.
// nullopt, with the reason in `errore`, for a "#" not followed by three digits or a code
// above 255.
std::optional<QString> DecodificaSeparatore(const QString& testo, QString& errore);

struct OpzioniEsportazione {
    QString Separatore;            // already decoded
    QChar CarDec = u',';           // replaces "." in the cells of columns aligned "R…"
    bool TogliSpaziFinali = false; // other cells lose their trailing blanks
    bool TestiGenerali = true;
    bool Titoli = true;
};

// The widest an exported title is padded to. A column's width is relative (the printer spreads
// the columns over the page); as padding it counts characters, and no report column is wider
// than a table's widest field: a damaged width must not ask for gigabytes of blanks.
constexpr int LarghezzaMassimaTitolo = 255;

// The lines the export writes (without line ends).
QStringList RigheEsportazione(const QStringList& righe, const OpzioniEsportazione& opzioni);

// Writes the export under a temporary name and puts it in place of `file` only when it is
// complete; false with the reason in `errore` (the old file, if any, stays as it was).
bool EsportaRapportoTesto(const QStringList& righe, const QString& file,
                          const OpzioniEsportazione& opzioni, QString& errore);
