/*
 * Presents an open table to Qt views as a flat grid, and offers a separate cell write that tells
 * the user why a value is refused. Every row goes through a row-to-record translation before the
 * table is touched, so sorting changes only the view and leaves the records where they are. Edits
 * pass through the per-column permission, are parsed by field type and written straight to the
 * table, and views are notified only when the write succeeds.
 */
#include "survey/jobs/ModelloTabella.h"

#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"

#include <QDate>

namespace {

// Returns false in every case, so a caller can show the reason and fail in one return statement.
bool Rifiuta(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace

// Numbers and text are checked against the column before writing, with a message on refusal. Other
// field types return false silently. Record and column must already be valid, since neither is
// checked here.
bool ScriviCellaControllata(Tabella& tabella, int record, int campo, const QString& testo,
                            const QString& titolo) {
    const DefinizioneCampo& definizione = tabella.Struttura()[campo];
    if (definizione.Tipo == 'N' || definizione.Tipo == 'F') {
        bool numero = testo.trimmed().isEmpty();
        const double reale =
            numero ? 0 : QString(testo.trimmed()).replace(',', '.').toDouble(&numero);
        if (!numero)
            return Rifiuta(Traduci("Attenzione: il valore inserito non è corretto"));
        if (!FormattaNumeroXBase(reale, definizione.Larghezza, definizione.Decimali))
            return Rifiuta(TraduciFormato("Attenzione: il valore %s non entra nella colonna %s",
                                          {testo.trimmed(), titolo}));
        return tabella.ScriviReale(record, campo, reale);
    }
    if (definizione.Tipo == 'C') {
        if (testo.size() > definizione.Larghezza)
            return Rifiuta(TraduciFormato("Attenzione: il testo è più lungo dei %s caratteri "
                                          "della colonna %s",
                                          {QString::number(definizione.Larghezza), titolo}));
        return tabella.ScriviTesto(record, campo, testo);
    }
    return false;
}

ModelloTabella::ModelloTabella(Tabella& tabella, QObject* genitore)
    : QAbstractTableModel(genitore), Dati(tabella) {
    for (const DefinizioneCampo& campo : Dati.Struttura())
        Titoli.append(campo.Nome);
}

int ModelloTabella::rowCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : Dati.ContaRecord();
}

int ModelloTabella::columnCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : int(Dati.Struttura().size());
}

// Translates a view row to its record, or -1 outside the table. An empty Ordine means natural
// order, where both numbers coincide.
int ModelloTabella::Record(int riga) const {
    if (riga < 0 || riga >= Dati.ContaRecord())
        return -1;
    return Ordine.empty() ? riga : Ordine[riga];
}

int ModelloTabella::Riga(int record) const {
    if (record < 0 || record >= Dati.ContaRecord())
        return -1;
    return Ordine.empty() ? record : Posizioni[record];
}

QString ModelloTabella::Testo(int record, int colonna) const {
    const DefinizioneCampo& campo = Dati.Struttura()[colonna];
    // Dates are shown in the first format setData tries, so an unchanged cell can be read back.
    if (campo.Tipo == 'D') {
        const QDate data = Dati.LeggiData(record, colonna);
        return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    if (campo.Tipo == 'C')
        return Dati.LeggiTesto(record, colonna);
    return QString::fromLatin1(Dati.LeggiGrezzo(record, colonna).trimmed());
}

QVariant ModelloTabella::data(const QModelIndex& indice, int ruolo) const {
    const int record = Record(indice.row());
    if (record < 0 || indice.column() < 0 || indice.column() >= columnCount())
        return {};
    switch (ruolo) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Testo(record, indice.column());
    case Qt::TextAlignmentRole: {
        const char tipo = Dati.Struttura()[indice.column()].Tipo;
        return int((tipo == 'N' || tipo == 'F' ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        // The colour applies only if one was set, and only to columns that cannot be edited.
        if (ColoreSolaLettura.isValid() && !ColonnaModificabile(indice.column()))
            return ColoreSolaLettura;
        return {};
    default:
        return {};
    }
}

// Unlike ScriviCellaControllata, this shows no message: a refused value just returns false.
bool ModelloTabella::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    const int record = Record(indice.row());
    if (ruolo != Qt::EditRole || record < 0 || !ColonnaModificabile(indice.column()))
        return false;
    const int colonna = indice.column();
    const QString testo = valore.toString().trimmed();
    bool scritto = false;
    switch (Dati.Struttura()[colonna].Tipo) {
    case 'N':
    case 'F': {
        bool numero = testo.isEmpty();
        const double reale =
            testo.isEmpty() ? 0 : QString(testo).replace(',', '.').toDouble(&numero);
        scritto = numero && Dati.ScriviReale(record, colonna, reale);
        break;
    }
    case 'D': {
        QDate data = QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            data = QDate::fromString(testo, QStringLiteral("yyyyMMdd"));
        // Empty text is let through with an invalid QDate; text that matches neither format is
        // refused.
        scritto = (data.isValid() || testo.isEmpty()) && Dati.ScriviData(record, colonna, data);
        break;
    }
    case 'L':
        // The length test is needed because contains also matches an empty string and runs such as
        // "Tt". Anything but one of these single letters writes false.
        scritto = Dati.ScriviLogico(record, colonna,
                                    testo.size() == 1 && QStringLiteral("TtYySs").contains(testo));
        break;
    default:
        scritto = Dati.ScriviTesto(record, colonna, valore.toString());
        break;
    }
    if (scritto)
        Q_EMIT dataChanged(indice, indice);
    return scritto;
}

QVariant ModelloTabella::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    if (ruolo != Qt::DisplayRole)
        return {};
    // The label comes from the record, not the row, so it stays with its record after sorting.
    if (orientamento == Qt::Vertical)
        return QString::number(Tabella::Recno(Record(sezione)));
    return Titolo(sezione);
}

Qt::ItemFlags ModelloTabella::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (ColonnaModificabile(indice.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void ModelloTabella::ImpostaModificabile(bool modificabile) {
    TuttoModificabile = modificabile;
    CampiModificabili.clear();
}

// Replaces the blanket permission: only columns whose field name is in the set stay editable.
void ModelloTabella::ImpostaCampiModificabili(const QSet<QString>& campi) {
    TuttoModificabile = false;
    CampiModificabili = campi;
}

bool ModelloTabella::ColonnaModificabile(int colonna) const {
    if (colonna < 0 || colonna >= columnCount())
        return false;
    return TuttoModificabile || CampiModificabili.contains(Dati.Struttura()[colonna].Nome);
}

void ModelloTabella::ImpostaTitolo(int colonna, const QString& titolo) {
    if (colonna < 0 || colonna >= Titoli.size())
        return;
    Titoli[colonna] = titolo;
    Q_EMIT headerDataChanged(Qt::Horizontal, colonna, colonna);
}

QString ModelloTabella::Titolo(int colonna) const {
    return Titoli.value(colonna);
}

// A non-empty order must hold each record index exactly once, because its values index Posizioni,
// the inverse map. With {2, 0, 1}, row 0 shows record 2 and Posizioni becomes {1, 2, 0}, so
// Riga(2) gives 0.
void ModelloTabella::ImpostaOrdine(std::vector<int> ordine) {
    beginResetModel();
    Ordine = std::move(ordine);
    Posizioni.assign(Ordine.size(), -1);
    for (size_t riga = 0; riga < Ordine.size(); ++riga)
        Posizioni[Ordine[riga]] = int(riga);
    endResetModel();
}

// Drops any sorting and makes the views read everything again. Clearing both maps together keeps
// Record and Riga consistent.
void ModelloTabella::Ricarica() {
    beginResetModel();
    Ordine.clear();
    Posizioni.clear();
    endResetModel();
}
