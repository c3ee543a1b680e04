/*
 * Backs the grid of a job's points with the points table. The constructor sorts the columns by
 * field name once, and painting and editing rely on those per-column lists. Display and background
 * both ask CellaSconosciuta first, so an unknown elevation shows empty and grey whatever other
 * colour would apply. An edit goes to the table record behind the grid row, marks the point as
 * written, saves it as an announced write of the job and then has the row repainted.
 * ModelloPuntiTinto lays its own colouring over the same rules.
 */
#include "survey/points/ModelloPunti.h"

#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

namespace {

const QColor Grigio(128, 128, 128);
const QColor GialloChiaro(255, 255, 128);
const QColor Rosa(255, 128, 192);
const QColor Verdeacqua(0, 128, 128);

// Any text other than 1 to 4, "R" included, gives an invalid colour, which lets Sfondo go on to
// its later rules.
QColor ColoreControllo(const QString& codice) {
    if (codice == "1")
        return QColor(255, 0, 0);
    if (codice == "2")
        return QColor(255, 255, 0);
    if (codice == "3")
        return QColor(0, 255, 0);
    if (codice == "4")
        return QColor(0, 255, 255);
    return {};
}

} // namespace

ModelloPunti::ModelloPunti(Tabella& punti, const QString& lavoro, QObject* genitore)
    : ModelloTabella(punti, genitore), Punti(punti), Lavoro(lavoro) {
    ColonnaTmp = punti.PosizioneCampo("TMP");
    ColonnaDescrizione = punti.PosizioneCampo("DESCRIZION");
    ColonnaEst = punti.PosizioneCampo("EST");
    ColonnaNord = punti.PosizioneCampo("NORD");
    const auto& campi = punti.Struttura();
    // One entry per field is pushed in field order, so the three lists are indexed by grid column.
    // QUOTA1 counts in both Modelli and ContieneQuota, a name such as XQUOTA in the second alone.
    for (const DefinizioneCampo& campo : campi) {
        const QString nome = campo.Nome.trimmed().toUpper();
        Modelli.push_back(nome.startsWith("QUOTA"));
        ContieneQuota.push_back(nome.contains("QUOTA"));
        ModelloDellaNota.push_back(
            nome.startsWith("NOTA") ? punti.PosizioneCampo(ColonnaModelloDi(punti, nome)) : -1);
    }
    ImpostaModificabile(true);
}

// A column out of range has an empty name, which matches no field and no prefix, so callers need
// not check the index first.
QString ModelloPunti::NomeCampo(int colonna) const {
    return colonna >= 0 && colonna < columnCount() ? Punti.Struttura()[colonna].Nome : QString();
}

QStringList ModelloPunti::ImpostaTitoliModelli(const QStringList& fissi) {
    static const QStringList CampiFissi = {"NUM", "DESCRIZION", "EST", "NORD"};
    QStringList pagine;
    for (int c = 0; c < columnCount(); ++c) {
        const QString campo = NomeCampo(c).toUpper();
        if (campo.startsWith("QUOTA")) {
            // The same trimmed name becomes both tab and title; ColonnaDellaPagina relies on the
            // two being equal.
            const QString nome = LeggiNomeModello(Lavoro, campo).trimmed();
            pagine.append(nome);
            ImpostaTitolo(c, nome);
        } else if (campo.startsWith("NOTA")) {
            // NOTA3 loses its first four letters and takes the display name of QUOTA3.
            ImpostaTitolo(
                c, TraduciFormato("Nota %s",
                                  {LeggiNomeModello(Lavoro, "QUOTA" + campo.mid(4)).trimmed()}));
        } else if (const qsizetype fisso = CampiFissi.indexOf(campo); fisso >= 0) {
            // The titles must come in the order of CampiFissi; a list that is too short gives an
            // empty title.
            ImpostaTitolo(c, fissi.value(fisso));
        }
    }
    return pagine;
}

// Works on the titles, so ImpostaTitoliModelli must have run before, and again after a model
// changes its name. The note is matched by building its title with the same translated format that
// set it.
bool ModelloPunti::ColonnaDellaPagina(int colonna, const QString& pagina) const {
    const QString campo = NomeCampo(colonna).toUpper();
    const QString titolo = Titolo(colonna).trimmed();
    return campo == "NUM" || campo == "EST" || campo == "NORD" || titolo == pagina ||
           titolo == TraduciFormato("Nota %s", {pagina});
}

bool ModelloPunti::ColonnaModello(int colonna) const {
    return colonna >= 0 && colonna < int(Modelli.size()) && Modelli[colonna];
}

// The column must already be checked, as the lists are indexed without a bounds test. For a note,
// the elevation read is that of its model in the same record.
bool ModelloPunti::CellaSconosciuta(int record, int colonna) const {
    const int modello = Modelli[colonna] ? colonna : ModelloDellaNota[colonna];
    return modello >= 0 && !QuotaNota(Punti.LeggiReale(record, modello));
}

// Both ends belong to the range: from 100 to 200 a value of 200 is coloured. With the ends swapped
// no value matches.
bool ModelloPunti::NelIntervallo(int record, int colonna, bool attivo, double da, double a) const {
    if (!attivo)
        return false;
    const double valore = Punti.LeggiReale(record, colonna);
    return da <= valore && valore <= a;
}

QVariant ModelloPunti::Sfondo(int record, int colonna) const {
    if (CellaSconosciuta(record, colonna))
        return Grigio;
    const QString codice = ColonnaTmp >= 0 ? Punti.LeggiTesto(record, ColonnaTmp).trimmed() : "";
    if (const QColor controllo = ColoreControllo(codice); controllo.isValid())
        return controllo;
    // While prefixes are highlighted, the value ranges and the R mark are off for the whole grid:
    // a column that matches no prefix returns without colour here.
    if (!ColonneEvidenziate.isEmpty()) {
        for (const QString& prefisso : ColonneEvidenziate)
            if (NomeCampo(colonna).startsWith(prefisso, Qt::CaseInsensitive))
                return GialloChiaro;
        return {};
    }
    const ColorazioneCelle& c = Colorazione;
    if (colonna == ColonnaNord && NelIntervallo(record, colonna, c.Nord, c.DaNord, c.ANord))
        return c.ColoreNord;
    if (colonna == ColonnaEst && NelIntervallo(record, colonna, c.Est, c.DaEst, c.AEst))
        return c.ColoreEst;
    if (ContieneQuota[colonna] && NelIntervallo(record, colonna, c.Quota, c.DaQuota, c.AQuota))
        return c.ColoreQuota;
    if (codice == "R")
        return Rosa;
    return {};
}

QVariant ModelloPunti::data(const QModelIndex& indice, int ruolo) const {
    const int record = Record(indice.row());
    const int colonna = indice.column();
    // Keeps an index outside the table away from the per-column lists, which CellaSconosciuta and
    // Sfondo read unchecked.
    if (record < 0 || colonna < 0 || colonna >= columnCount())
        return {};
    switch (ruolo) {
    case Qt::DisplayRole:
        return CellaSconosciuta(record, colonna) ? QString() : Testo(record, colonna);
    case Qt::BackgroundRole:
        return Sfondo(record, colonna);
    case RuoloSconosciuta:
        return CellaSconosciuta(record, colonna);
    case RuoloRiquadro:
        if (colonna == ColonnaDescrizione)
            return ColoreQualitaGnss(Punti.LeggiTesto(record, colonna));
        return {};
    default:
        return ModelloTabella::data(indice, ruolo);
    }
}

bool ModelloPunti::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    const int record = Record(indice.row());
    const int colonna = indice.column();
    if (ruolo != Qt::EditRole || record < 0 || !ColonnaModificabile(colonna))
        return false;
    const char tipo = Punti.Struttura()[colonna].Tipo;
    // Number and text fields go through the checked write, which gets the column's title as well;
    // other types take the base model's path. A refused value returns before the point is marked
    // or saved.
    if (tipo == 'N' || tipo == 'F' || tipo == 'C') {
        if (!ScriviCellaControllata(Punti, record, colonna, valore.toString(),
                                    headerData(colonna, Qt::Horizontal).toString()))
            return false;
    } else if (!ModelloTabella::setData(indice, valore, ruolo)) {
        return false;
    }
    // Marked before the save, so that the mark is written together with the new value.
    SegnaPuntoScritto(Punti, record);
    ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Modifica di un punto"),
                        [this] { return Punti.Salva(); });
    // TMP colours the whole row.
    Q_EMIT dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
    return true;
}

bool ModelloPunti::ImpostaSconosciuta(const QModelIndex& indice) {
    const int record = Record(indice.row());
    if (record < 0 || !ColonnaModello(indice.column()))
        return false;
    Punti.ScriviReale(record, indice.column(), QuotaSconosciuta);
    SegnaPuntoScritto(Punti, record);
    ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Modifica di un punto"),
                        [this] { return Punti.Salva(); });
    // The model's note turns grey along with the elevation, so the whole row is announced and not
    // just the edited cell.
    Q_EMIT dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
    return true;
}

void ModelloPunti::ImpostaEvidenziate(const QStringList& prefissi) {
    ColonneEvidenziate = prefissi;
    // An empty grid has no valid corner cells to announce.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ModelloPunti::ImpostaColorazione(const ColorazioneCelle& colorazione) {
    Colorazione = colorazione;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool ModelloPunti::InserisciRiga(int riga) {
    if (riga < 0 || riga > rowCount())
        return false;
    beginInsertRows({}, riga, riga);
    const bool inserita = InserisciPunto(Punti, riga);
    endInsertRows();
    return inserita;
}

bool ModelloPunti::EliminaRiga(int riga) {
    const int record = Record(riga);
    if (record < 0)
        return false;
    beginRemoveRows({}, riga, riga);
    // The table is packed only if the deletion was accepted, and only the packing runs as an
    // announced write of the job.
    const bool eliminata =
        Punti.Cancella(record) &&
        ScritturaAnnunciata(GlobaliLavoro.NomeLavoro, Traduci("Eliminazione di un punto"),
                            [this] { return Punti.Compatta(); });
    endRemoveRows();
    return eliminata;
}

ModelloPuntiTinto::ModelloPuntiTinto(Tabella& punti, const QString& lavoro,
                                     std::function<bool(const QString& campo)> tinta,
                                     bool esclusiva)
    : ModelloPunti(punti, lavoro), Tinta(std::move(tinta)), Esclusiva(esclusiva) {
    // Must follow the base constructor, which has just made the grid editable.
    ImpostaModificabile(false);
}

QVariant ModelloPuntiTinto::data(const QModelIndex& indice, int ruolo) const {
    // An unknown cell skips the tint and gets its grey from the base class. An index outside the
    // table answers an empty value, which reads as false, so Tinta may be asked about an empty
    // field name.
    if (ruolo == Qt::BackgroundRole && !ModelloPunti::data(indice, RuoloSconosciuta).toBool()) {
        if (Tinta(NomeCampo(indice.column())))
            return Verdeacqua;
        if (Esclusiva)
            return {};
    }
    return ModelloPunti::data(indice, ruolo);
}
