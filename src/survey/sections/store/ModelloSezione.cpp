/*
 * Presents an open section table to Qt's views without keeping a copy: each cell is read from the
 * table when a view asks for it. Campi maps a grid column to a field position, and nearly every
 * method goes through it, so ImpostaColonne has to run before anything shows and again when the
 * fields move. Edits go the other way, into the table first, then to disk through the announced
 * write, then back to the views as a change signal. Row insertion and deletion wrap the table
 * operation in Qt's begin and end calls, because rowCount follows the table directly.
 */
#include "survey/sections/store/ModelloSezione.h"

#include "platform/Tabella.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QColor>

static_assert(ModelloSezione::RuoloSconosciuta == ModelloPunti::RuoloSconosciuta,
              "the points' cell painter reads the unknown cells by this role");

namespace {

const QColor Grigio(128, 128, 128);
const QColor Rosso(255, 0, 0);
const QColor Verdeacqua(0, 128, 128);

// Trimmed and compared in upper case, so a padded or lower-case name such as " quota1" also counts
// as a model.
bool CampoModello(const QString& nome) {
    return nome.trimmed().left(5).toUpper() == "QUOTA";
}

} // namespace

ModelloSezione::ModelloSezione(Tabella& sezione, QObject* genitore)
    : QAbstractTableModel(genitore), Sezione(sezione) {}

int ModelloSezione::rowCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : Sezione.ContaRecord();
}

int ModelloSezione::columnCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : int(Campi.size());
}

void ModelloSezione::ImpostaColonne(const QStringList& campi, const QStringList& titoli) {
    beginResetModel();
    Campi.clear();
    Titoli.clear();
    for (int i = 0; i < campi.size(); ++i) {
        // A field the table lacks is dropped along with its title. Titles are taken by the index
        // in `campi`, not by grid column, so a dropped field does not shift the titles after it; a
        // missing title falls back to the field name.
        const int posizione = Sezione.PosizioneCampo(campi[i]);
        if (posizione < 0)
            continue;
        Campi.push_back(posizione);
        Titoli.append(titoli.value(i, campi[i]));
    }
    // Looked up again with the columns, as its position may have changed with the table's
    // structure; -1 turns the red marking off.
    CampoTmp = Sezione.PosizioneCampo("TMP");
    endResetModel();
}

QString ModelloSezione::Campo(int colonna) const {
    if (colonna < 0 || colonna >= columnCount())
        return {};
    return Sezione.Struttura()[Campi[size_t(colonna)]].Nome.trimmed().toUpper();
}

int ModelloSezione::Colonna(const QString& campo) const {
    // An unknown field gives -1 here, which matches no entry because Campi holds only positions
    // from 0 up, so the search ends in -1.
    const int posizione = Sezione.PosizioneCampo(campo);
    for (size_t c = 0; c < Campi.size(); ++c)
        if (Campi[c] == posizione)
            return int(c);
    return -1;
}

void ModelloSezione::ImpostaCambiate(const QStringList& prefissi) {
    Cambiate = prefissi;
    // An empty grid has no valid corner indexes to signal, hence the test.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ModelloSezione::Ricarica() {
    beginResetModel();
    endResetModel();
}

bool ModelloSezione::CellaSconosciuta(int riga, int campo) const {
    return CampoModello(Sezione.Struttura()[campo].Nome) &&
           !QuotaConosciuta(Sezione.LeggiReale(riga, campo));
}

// The order sets the priority: an unknown elevation is grey even in a marked row, and a marked row
// is red even in a changed column. Without any of the three the view keeps its own background.
QVariant ModelloSezione::Sfondo(int riga, int campo) const {
    if (CellaSconosciuta(riga, campo))
        return Grigio;
    if (CampoTmp >= 0 && Sezione.LeggiTesto(riga, CampoTmp).trimmed() == "1")
        return Rosso;
    const QString nome = Sezione.Struttura()[campo].Nome.trimmed();
    for (const QString& prefisso : Cambiate)
        if (nome.startsWith(prefisso, Qt::CaseInsensitive))
            return Verdeacqua;
    return {};
}

QVariant ModelloSezione::data(const QModelIndex& indice, int ruolo) const {
    const int riga = indice.row();
    if (riga < 0 || riga >= rowCount() || indice.column() < 0 || indice.column() >= columnCount())
        return {};
    const int campo = Campi[size_t(indice.column())];
    const char tipo = Sezione.Struttura()[campo].Tipo;
    const bool numero = tipo == 'N' || tipo == 'F';
    switch (ruolo) {
    case Qt::DisplayRole:
        // Only the displayed text is blanked; the edit role skips this case and still returns the
        // stored number.
        if (CellaSconosciuta(riga, campo))
            return QString();
        [[fallthrough]];
    case Qt::EditRole:
        // Numbers are shown as the characters stored in the field, so their decimals appear as
        // written in the table instead of being formatted again.
        return numero ? QString::fromLatin1(Sezione.LeggiGrezzo(riga, campo).trimmed())
                      : Sezione.LeggiTesto(riga, campo);
    case Qt::TextAlignmentRole:
        return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return Sfondo(riga, campo);
    case RuoloSconosciuta:
        return CellaSconosciuta(riga, campo);
    default:
        return {};
    }
}

void ModelloSezione::RigaCambiata(int riga) {
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(riga, 0), index(riga, columnCount() - 1));
}

bool ModelloSezione::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    const int riga = indice.row();
    // The flags cover both an invalid index and a grid that is not editable; the row is tested
    // apart, since the table may have shrunk after the index was made.
    if (ruolo != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable) || riga >= rowCount())
        return false;
    if (!ScriviCellaControllata(Sezione, riga, Campi[size_t(indice.column())], valore.toString(),
                                Titoli.value(indice.column())))
        return false;
    ScritturaTabellaAnnunciata(Sezione, "Modifica della sezione %s",
                               [this] { return Sezione.Salva(); });
    // The whole row is signalled, not just the edited cell, because the red marking depends on
    // another field of the same record.
    RigaCambiata(riga);
    return true;
}

QVariant ModelloSezione::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    if (ruolo != Qt::DisplayRole)
        return {};
    if (orientamento == Qt::Vertical)
        return QString::number(Tabella::Recno(sezione));
    return Titoli.value(sezione);
}

Qt::ItemFlags ModelloSezione::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (Modificabile && indice.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloSezione::InserisciRiga(int riga) {
    // A row equal to rowCount is accepted and adds the new record at the end.
    if (riga < 0 || riga > rowCount())
        return false;
    // Qt requires the announcement before the rows change and the closing call after, so the table
    // may only be touched between the two.
    beginInsertRows({}, riga, riga);
    // The points' shifting insert: every QUOTA column of the new row unknown, then saved.
    const bool inserita = InserisciPunto(Sezione, riga);
    endInsertRows();
    return inserita;
}

bool ModelloSezione::EliminaRiga(int riga) {
    if (riga < 0 || riga >= rowCount())
        return false;
    beginRemoveRows({}, riga, riga);
    const bool eliminata =
        Sezione.Cancella(riga) &&
        ScritturaTabellaAnnunciata(Sezione, "Eliminazione di una riga della sezione %s",
                                   [this] { return Sezione.Compatta(); });
    endRemoveRows();
    return eliminata;
}

bool ModelloSezione::ImpostaSconosciuta(const QModelIndex& indice) {
    const int riga = indice.row();
    const QString campo = Campo(indice.column());
    // Campo gives an empty name for a column out of range, which is no model, so this one test
    // also covers the column bounds.
    if (riga < 0 || riga >= rowCount() || !CampoModello(campo))
        return false;
    const bool scritta = Sezione.ScriviReale(riga, campo, QuotaSconosciuta) &&
                         ScritturaTabellaAnnunciata(Sezione, "Modifica della sezione %s",
                                                    [this] { return Sezione.Salva(); });
    // Signalled whatever the result, so the views show what the table holds now.
    RigaCambiata(riga);
    return scritta;
}
