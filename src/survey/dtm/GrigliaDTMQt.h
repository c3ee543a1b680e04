#pragma once
// The grid of the triangle and line editors over their open table: only the editor's
// columns, the rows of every model or of one, the model column shown and typed by display
// name, the line type shown and typed as a word, and each row painted by the check's code
// in TMP. Edits are written into the table at once; Tabella::Salva is the caller's.
#include "survey/dtm/VELEditaInputTriangoli.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QMap>
#include <QStyledItemDelegate>

#include <vector>

class Tabella;

class ModelloGrigliaDTM : public QAbstractTableModel {
  public:
    // `campi`: the fields shown, in order; `sola lettura` those not editable; `colori`: the
    // background of TMP "1", "2" ... in order.
    ModelloGrigliaDTM(Tabella& tabella, const QStringList& campi, const QStringList& solaLettura,
                      std::vector<QColor> colori, QObject* genitore = nullptr);

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override;
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    void ImpostaModelli(const ModelliLavoro& modelli) { Modelli = modelli; }
    const ModelliLavoro& ModelliMostrati() const { return Modelli; }
    void ImpostaTitoli(const QStringList& titoli);
    void ImpostaModificabile(bool modificabile);
    // Rows of the model column only (empty: every row); the rows are read again.
    void Filtra(const QString& colonna);
    const QString& Filtro() const { return ColonnaFiltro; }
    // The table's rows changed: read them again under the same filter.
    void Ricarica();
    // The last row painted in this colour when the check gave it no code (invalid: none).
    void ImpostaColoreUltima(const QColor& colore);
    int Record(int riga) const;
    // The records shown, in grid order.
    const std::vector<int>& RecordMostrati() const { return Righe; }
    int Riga(int record) const;
    QString Campo(int colonna) const { return Campi.value(colonna); }
    int Colonna(const QString& campo) const { return int(Campi.indexOf(campo)); }

  private:
    Tabella& Dati;
    QStringList Campi;
    QStringList SolaLettura;
    QStringList Titoli;
    std::vector<QColor> Colori;
    ModelliLavoro Modelli;
    QString ColonnaFiltro;
    std::vector<int> Righe;
    bool Modificabile = true;
    QColor ColoreUltima;
};

// The pick list of the model and type columns: an editable list of the choices.
class DelegatoGrigliaDTM : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The choices offered in the column of this field.
    void ImpostaScelte(int colonna, const QStringList& scelte);

    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& opzioni,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello,
                      const QModelIndex& indice) const override;

  private:
    QMap<int, QStringList> Scelte;
};
