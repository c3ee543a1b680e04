/*
 * Maps the records of an open table, all or filtered, onto grid rows, and translates model and
 * line type between their stored form and the text the user sees. Righe holds the record number
 * behind each grid row and is rebuilt by Ricarica; data, setData and headerData go through Record
 * to reach the table, and cell values are not cached. The table is held by reference, so it must
 * outlive the model. The delegate offers an editable list in the columns given to ImpostaScelte
 * and leaves the others to Qt's standard editor.
 */
#include "survey/dtm/GrigliaDTMQt.h"

#include "platform/Tabella.h"
#include "survey/dtm/VELEditaInputContDisc.h"
#include "survey/jobs/ModelloTabella.h"

#include <QComboBox>

// The field names serve as headings until ImpostaTitoli replaces them.
ModelloGrigliaDTM::ModelloGrigliaDTM(Tabella& tabella, const QStringList& campi,
                                     const QStringList& solaLettura, std::vector<QColor> colori,
                                     QObject* genitore)
    : QAbstractTableModel(genitore), Dati(tabella), Campi(campi), SolaLettura(solaLettura),
      Titoli(campi), Colori(std::move(colori)) {
    Ricarica();
}

int ModelloGrigliaDTM::rowCount(const QModelIndex& genitore) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return genitore.isValid() ? 0 : int(Righe.size());
}

int ModelloGrigliaDTM::columnCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : int(Campi.size());
}

int ModelloGrigliaDTM::Record(int riga) const {
    // -1 stands for a row outside the grid; data and setData take it as "no such cell".
    return riga >= 0 && riga < int(Righe.size()) ? Righe[size_t(riga)] : -1;
}

int ModelloGrigliaDTM::Riga(int record) const {
    // The binary search relies on Ricarica adding records in ascending order. With Righe 2, 5, 9
    // record 5 gives row 1, while record 6 lands on 9 and gives -1.
    const auto trovato = std::lower_bound(Righe.begin(), Righe.end(), record);
    return trovato != Righe.end() && *trovato == record ? int(trovato - Righe.begin()) : -1;
}

QVariant ModelloGrigliaDTM::data(const QModelIndex& indice, int ruolo) const {
    const int record = Record(indice.row());
    const QString campo = Campo(indice.column());
    // A field asked for by the grid but absent from the table shows as empty cells.
    if (record < 0 || campo.isEmpty() || Dati.PosizioneCampo(campo) < 0)
        return {};
    switch (ruolo) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QString testo = Dati.LeggiTesto(record, campo);
        if (campo == "QUOTA")
            return Modelli.NomeDi(testo);
        if (campo == "TPL")
            return TestoTipoLinea(testo);
        return testo.trimmed();
    }
    case Qt::TextAlignmentRole: {
        const char tipo = Dati.Struttura()[Dati.PosizioneCampo(campo)].Tipo;
        return int((tipo == 'N' || tipo == 'F' ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        // Code "2" takes Colori[1]. No TMP field, a blank or a code beyond the colours falls
        // through to the colour of the last row.
        const int codice =
            Dati.PosizioneCampo("TMP") >= 0 ? Dati.LeggiTesto(record, "TMP").trimmed().toInt() : 0;
        if (codice >= 1 && codice <= int(Colori.size()))
            return Colori[size_t(codice - 1)];
        // Compared with the last record of the table, not the last row of the grid: when the
        // filter hides that record, no row gets this colour.
        if (ColoreUltima.isValid() && record == Dati.ContaRecord() - 1)
            return ColoreUltima;
        return {};
    }
    default:
        return {};
    }
}

bool ModelloGrigliaDTM::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    const int record = Record(indice.row());
    // Editability is tested again because setData can be called from code, without the view having
    // asked for the flags.
    if (ruolo != Qt::EditRole || record < 0 || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    const QString campo = Campo(indice.column());
    const QString testo = valore.toString();
    bool scritto = false;
    if (campo == "QUOTA") {
        // A name that is no model leaves the field as it was.
        const QString colonna = Modelli.ColonnaDi(testo);
        scritto = !colonna.isEmpty() && Dati.ScriviTesto(record, campo, colonna);
    } else if (campo == "TPL") {
        const QString attuale = Dati.LeggiTesto(record, campo);
        const QString tipo = TipoLineaDaTesto(testo, attuale);
        // An unchanged type is not written and returns false, so no change is signalled.
        scritto = tipo != attuale && Dati.ScriviTesto(record, campo, tipo);
    } else {
        scritto = ScriviCellaControllata(Dati, record, Dati.PosizioneCampo(campo), testo.trimmed(),
                                         Titoli.value(indice.column()));
    }
    // The signal spans the whole row, because the background of each of its cells depends on the
    // one TMP value.
    if (scritto)
        Q_EMIT dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
    return scritto;
}

QVariant ModelloGrigliaDTM::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    if (ruolo != Qt::DisplayRole)
        return {};
    // The row heading is the record's own number, so under a filter the numbers may skip.
    if (orientamento == Qt::Vertical)
        return QString::number(Tabella::Recno(Record(sezione)));
    return Titoli.value(sezione);
}

Qt::ItemFlags ModelloGrigliaDTM::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (Modificabile && !SolaLettura.contains(Campo(indice.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

void ModelloGrigliaDTM::ImpostaTitoli(const QStringList& titoli) {
    Titoli = titoli;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ModelloGrigliaDTM::ImpostaModificabile(bool modificabile) {
    Modificabile = modificabile;
}

void ModelloGrigliaDTM::Filtra(const QString& colonna) {
    // Trimmed and in capitals like the stored value in Ricarica, so case and outer spaces do not
    // matter.
    ColonnaFiltro = colonna.trimmed().toUpper();
    Ricarica();
}

void ModelloGrigliaDTM::Ricarica() {
    // A reset makes views drop their current cell and selection; a caller that wants them back
    // must set them again.
    beginResetModel();
    Righe.clear();
    // On a table without QUOTA the filter is ignored and every record is shown.
    const bool filtrato = !ColonnaFiltro.isEmpty() && Dati.PosizioneCampo("QUOTA") >= 0;
    for (int r = 0; r < Dati.ContaRecord(); ++r)
        if (!filtrato || Dati.LeggiTesto(r, "QUOTA").trimmed().toUpper() == ColonnaFiltro)
            Righe.push_back(r);
    endResetModel();
}

void ModelloGrigliaDTM::ImpostaColoreUltima(const QColor& colore) {
    ColoreUltima = colore;
    // Righe is ascending, so the table's last record, if shown at all, is in the last grid row; no
    // other row needs repainting.
    if (!Righe.empty())
        Q_EMIT dataChanged(index(rowCount() - 1, 0), index(rowCount() - 1, columnCount() - 1));
}

void DelegatoGrigliaDTM::ImpostaScelte(int colonna, const QStringList& scelte) {
    Scelte[colonna] = scelte;
}

QWidget* DelegatoGrigliaDTM::createEditor(QWidget* genitore, const QStyleOptionViewItem& opzioni,
                                          const QModelIndex& indice) const {
    if (!Scelte.contains(indice.column()))
        return QStyledItemDelegate::createEditor(genitore, opzioni, indice);
    auto* elenco = new QComboBox(genitore);
    // Editable, so that setEditorData can show a value that is not among the choices.
    elenco->setEditable(true);
    elenco->addItems(Scelte.value(indice.column()));
    return elenco;
}

void DelegatoGrigliaDTM::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    if (auto* elenco = qobject_cast<QComboBox*>(editor))
        elenco->setCurrentText(indice.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, indice);
}

void DelegatoGrigliaDTM::setModelData(QWidget* editor, QAbstractItemModel* modello,
                                      const QModelIndex& indice) const {
    if (auto* elenco = qobject_cast<QComboBox*>(editor))
        modello->setData(indice, elenco->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, modello, indice);
}
