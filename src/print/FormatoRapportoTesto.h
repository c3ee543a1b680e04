#pragma once
// The "§" markup of text reports: every listing of the survey workbench is a list of
// lines in this form, which the print dialog prints, previews or exports.
//
// Line 0 beginning with "§" announces in its field 3 the number N of column lines that
// follow; N > 0 makes the report a table, otherwise every line prints as it stands.
// After the column lines a line beginning with "§" is a data row, a line whose second
// character is "§" (and the first is not) is a rule, anything else a text line with
// optional format fields. Fields are counted from 1 and split at every "§".
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

// The section sign that separates fields (byte 0xA7 in the files).
inline constexpr QChar SeparatoreRapporto = u'\u00A7';

// The n-th field (from 1) of a report line; empty past the last one.
QString CampoRapporto(const QString& riga, int n);
// All fields of a line at once, field 1 first (for rows read cell after cell).
QStringList CampiRapporto(const QString& riga);

// The number N of column lines announced by line 0: 0 for a plain report (line 0 not
// beginning with "§", or its field 3 not an integer).
int NumeroColonneRapporto(const QStringList& righe);

// A rule line: two or more characters, the second "§", the first not.
bool RigaFiletto(const QString& riga);
// A data row (after the column lines): the line begins with "§".
bool RigaDati(const QString& riga);

// Horizontal placement of a cell, a caption or a text line.
enum class AllineamentoRapporto { Sinistra, Centro, Destra, Numerico };

// One column line as the printer uses it; the edges are filled by the page layout.
struct Colonna {
    int NumeroColonna = 0;     // the cell shown: field NumeroColonna + 1 of a data row
    QString Intestazione;      // field 4, ";" separating the caption lines
    double Larghezza = 0;      // relative width (field 5)
    bool Nascosta = false;     // state "X"
    bool Stampata = false;     // state "C": its width counts in the total
    QChar Allineamento = u'S'; // "S", "C", "D", "I", "R", another letter, "r" numeric
    int Decimali = 0;          // for numeric columns
    bool Grassetto = false, Corsivo = false, Sottolineato = false, Barrato = false;
    // Filled by the layout, in mm from the page's left edge.
    double Sinistra = 0, Destra = 0;

    AllineamentoRapporto Posizione() const;
    // The caption lines: the pieces before the first empty one.
    QStringList RigheIntestazione() const;
};

// Reads column line `indice` (1..N). On a bad number: nullopt and the reason in `errore`.
std::optional<Colonna> LeggiColonna(const QString& riga, int indice, QString& errore);

// The format of a text line (fields 2 to 7).
struct FormatoRigaTesto {
    QString Testo;
    AllineamentoRapporto Allineamento = AllineamentoRapporto::Sinistra;
    bool Grassetto = false, Corsivo = false, Sottolineato = false, Barrato = false;
    double Fattore = 1;
};
// On a size factor that is not a number: nullopt and the reason in `errore`.
std::optional<FormatoRigaTesto> LeggiRigaTesto(const QString& riga, QString& errore);

// A cell of a numeric column written with the column's decimals ("." separator);
// nullopt when the cell is not a number.
std::optional<QString> CellaNumerica(const QString& cella, int decimali);

// The report as the layout walks it: the columns and, for a table, where the body starts.
struct RapportoAnalizzato {
    int NumeroColonne = 0;  // N; 0 for a plain report
    QList<Colonna> Colonne; // every column line, hidden ones included
    int PrimaRigaCorpo = 0; // first line after the column lines
};

// Checks the whole report before anything is printed, so that a fault stops the run with
// nothing half done: column numbers, widths, decimals, size factors, numeric cells (a blank
// one holds no value and prints blank) and the column lines announced. On a fault nullopt, and in
// `errore` the reason naming the line (counted from 0).
std::optional<RapportoAnalizzato> AnalizzaRapporto(const QStringList& righe, QString& errore);

// The copy of the lines that the print dialog works on: four blanks after line 0 (one
// line of four blanks for an empty report), so that line 0 is never empty.
QStringList PreparaRigheRapporto(const QStringList& righe);

// Column editor of the print dialog. Moves column line `da` (0 = the first column line)
// to stand just before the column line `su`, or to the last place when `su` is -1;
// dropping a column on itself changes nothing.
void SpostaColonnaRapporto(QStringList& righe, int da, int su);
// Ticks (state "C") or unticks (state "X") column line `indice` (0 = the first).
void ImpostaStampaColonna(QStringList& righe, int indice, bool stampata);
