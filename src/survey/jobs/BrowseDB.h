#pragma once
// The table browser's work without its window (TFinBrowse shows it): the status line, the
// sort on a column through a temporary index, the insertion of a record in the middle of
// a table, the deletion with its confirmation and the report of the visible columns for the
// printer or a PDF.
#include <QString>
#include <QStringList>
#include <vector>

class Tabella;

// What the browser window holds besides its table.
struct TStatoBrowse {
    int StatoOrdinamento = 0;          // 0 natural, 1 ascending, 2 descending
    QString CampoOrdinamento;          // the title of the column the order was built on
    bool ConfermaCancellazione = true; // deleting asks first
};

// The temporary index of the browser: <temporary folder>BR1NTX.TMP.
QString FileIndiceBrowse();

// " Linea n. <recno>/<count>" (or " Vuoto" for an empty table), then " - Cancellato" when
// the current record is marked deleted, then the active order on its column.
QString TestoBarraStato(const Tabella& tabella, int record, const TStatoBrowse& stato);

// The rows of the table in the order of the field's values (numbers by value, dates and
// text by their stored characters), equal values in table order; descending reverses the
// values but not the ties. The order is written to the temporary index file; when that file
// does not exist afterwards the user is told "Impossibile creare il file %s: indicizzazione
// fallita!" and nothing comes back.
bool CreaIndiceBrowse(const Tabella& tabella, int campo, bool discendente,
                      std::vector<int>& ordine);

// Inserts a blank record at `record` (the records from there on move one place down,
// whole) and saves. Refused with "L'archivio risulta indicizzato: inserimento non
// possibile." while an order is active. The row of the new record, -1 when refused or failed.
int InserisciRecordBrowse(Tabella& tabella, int record, const TStatoBrowse& stato);

// Deletes the record: with the confirmation on, "Cancellare la linea corrente?" (OK/Cancel)
// and Cancel keeps it; otherwise the record is removed from the file at once (pack). A pack
// that fails leaves the record marked deleted and tells the user. True when it was removed.
bool CancellaRecordBrowse(Tabella& tabella, int record, const TStatoBrowse& stato);

// One visible column of the grid, in grid order.
struct ColonnaBrowse {
    int Campo = 0;     // the table's field
    QString Titolo;    // as the grid shows it
    int Larghezza = 0; // pixels
};
// The report of the visible columns in the "§" markup: the columns with their share of the
// width and their alignment by field type, the caption as title, then one line per record
// in the order given (`ordine` empty: table order).
QStringList RigheStampaBrowse(const Tabella& tabella, const QList<ColonnaBrowse>& colonne,
                              const std::vector<int>& ordine, const QString& titolo);
// "Stampa": the print dialog on the report; "PDF": the PDF dialog proposing the table's file
// name with "." turned into "_".
void StampaBrowse(const QStringList& righe, bool pdf, const QString& fileTabella);

// The table shown read-only in the browser (ServiziRilievo.VisualizzatoreTabella), modally,
// and closed again: what the features that compute a work table show of it before their
// outputs.
void VisualizzaTabella(const QString& percorso, const QString& titolo);
