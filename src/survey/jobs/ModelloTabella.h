#pragma once
// A grid's view of an open table (Tabella): one column per field, one row per record, in
// the table's natural order or in an order given as a list of rows (a sort index). The
// model reads only the cells the grid asks for, so a grid over a large table costs no more
// than the rows on screen. Edits are written into the table at once (Tabella::Salva is the
// caller's): text fields take the text, numbers a value with "." or "," as separator,
// dates "gg/mm/aaaa" or "AAAAMMGG", logicals T/F/Y/N. The table is not owned and must
// outlive the model; after the caller changes the table's rows (insert, pack) it calls
// Ricarica(). It declares no signal of its own, so it needs no meta-object compiler.
#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QStringList>
#include <vector>

class Tabella;

// A value typed into a cell of an editor's grid, written the way the job editors check it: a
// number ("." or "," as separator, empty for 0) into a numeric field, the text into a
// character field. A number that is not one or does not fit the field, and a text longer
// than the field, are refused with a message naming the column by `titolo`, and the field
// keeps its value. False when refused, and for a field of another type (nothing written).
bool ScriviCellaControllata(Tabella& tabella, int record, int campo, const QString& testo,
                            const QString& titolo);

class ModelloTabella : public QAbstractTableModel {
  public:
    explicit ModelloTabella(Tabella& tabella, QObject* genitore = nullptr);

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override;
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    Tabella& TabellaMostrata() const { return Dati; }
    // Every column editable, or none.
    void ImpostaModificabile(bool modificabile);
    // Only the columns of these fields editable (names upper case).
    void ImpostaCampiModificabili(const QSet<QString>& campi);
    bool ColonnaModificabile(int colonna) const;
    // Read-only cells painted in this colour (invalid: the grid's own).
    void ImpostaColoreSolaLettura(const QColor& colore) { ColoreSolaLettura = colore; }
    // Column titles (the field names until set).
    void ImpostaTitolo(int colonna, const QString& titolo);
    QString Titolo(int colonna) const;

    // The order of the rows: the records in this order (rows from 0), or the natural order
    // when empty.
    void ImpostaOrdine(std::vector<int> ordine);
    // A hook for the tests, which read the model's state through it.
    bool Ordinato() const { return !Ordine.empty(); }
    // The record (row of the table) shown at a grid row, and back; -1 when out of range.
    int Record(int riga) const;
    int Riga(int record) const;
    // The table's rows changed: the grid reads them again (an order is dropped).
    void Ricarica();

    // A cell as text, as the grid shows it.
    QString Testo(int record, int colonna) const;

  private:
    Tabella& Dati;
    bool TuttoModificabile = false;
    QSet<QString> CampiModificabili;
    QStringList Titoli;
    QColor ColoreSolaLettura;
    std::vector<int> Ordine;
    std::vector<int> Posizioni; // grid row of each record when ordered
};
