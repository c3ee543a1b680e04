#pragma once
// The section editor's grid over the open single-section table: the fields a page shows, in
// the page's order and with its titles, one row per record in table order. A model cell
// holding 999999.999 shows no text on grey (RuoloSconosciuta tells the points' cell painter,
// DelegatoPunti, to keep it grey when selected); a row the check marked (TMP "1") is red; in
// the advanced operations the columns they changed are teal. Every edit is written into the
// table at once and saved, after the editors' check of the typed value (a refused value
// leaves the row unchanged). Only the rows on screen are read. The table is not owned; after
// the caller changes its rows or fields it calls Ricarica or ImpostaColonne again.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class Tabella;

class ModelloSezione : public QAbstractTableModel {
  public:
    // The value of the points' grid, which the shared cell painter reads.
    static constexpr int RuoloSconosciuta = Qt::UserRole + 2;

    explicit ModelloSezione(Tabella& sezione, QObject* genitore = nullptr);

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override;
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    // The fields shown, in order, and their titles; a field the table lacks is left out.
    void ImpostaColonne(const QStringList& campi, const QStringList& titoli);
    // The field of a grid column (upper case), empty out of range.
    QString Campo(int colonna) const;
    // The grid column of a field, -1 when not shown.
    int Colonna(const QString& campo) const;
    void ImpostaModificabile(bool modificabile) { Modificabile = modificabile; }
    // Field-name prefixes of the columns an operation changed: painted teal.
    void ImpostaCambiate(const QStringList& prefissi);
    // The table's rows changed: the grid reads them again.
    void Ricarica();

    // A blank row at `riga` (0 .. rows): the rows from there on move one down whole, every
    // model of the new row unknown. False when the table refused.
    bool InserisciRiga(int riga);
    // Deletes the row for good (the table is packed).
    bool EliminaRiga(int riga);
    // The unknown elevation into a model cell, written and saved.
    bool ImpostaSconosciuta(const QModelIndex& indice);

  private:
    bool CellaSconosciuta(int riga, int campo) const;
    QVariant Sfondo(int riga, int campo) const;
    void RigaCambiata(int riga);

    Tabella& Sezione;
    std::vector<int> Campi; // field position of each grid column
    QStringList Titoli;
    QStringList Cambiate;
    bool Modificabile = false;
    int CampoTmp = -1;
};
