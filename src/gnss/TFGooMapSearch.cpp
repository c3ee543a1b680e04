/*
 * Fills a list of points from the current job and keeps that list, the grid and the markers on the
 * map in step. Elenco is the one list behind them: the grid's model reads it by reference and the
 * map is given it whole, so a change to its length must be followed by MostraPunti.
 * CaricaImpostazioni has to run before the dialog is shown, since it sets up the map, and
 * ScriviImpostazioni after it closes. Questions to web services go through Chiedi, whose answers
 * arrive later through the event loop and update the dialog's fields.
 */
#include "gnss/TFGooMapSearch.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "gnss/MappaLuoghiQt.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Larghezza is half the width in pixels: the dialog's constructor doubles it, so 60 gives a column
// of 120.
struct Colonna {
    const char* Titolo;
    int Larghezza;
};
// The position in this table is the column number used in Cella and data. A column added or moved
// needs the same change in the cases of Cella and in the last column, 6, named in AggiornaRiga.
constexpr Colonna Colonne[] = {{"Tipo", 15},       {"Nome", 40},        {"Nota", 50},
                               {"Latitudine", 60}, {"Longitudine", 60}, {"Quota", 40},
                               {"H Palina", 30}};

} // namespace

// The list's points as the grid shows them, one row each (one empty row for an empty list):
// the cells are written when painted, so a list of any length opens at once.
class ModelloPuntiMappa : public QAbstractTableModel {
  public:
    explicit ModelloPuntiMappa(const std::vector<RGooPoint>& punti, QObject* genitore)
        : QAbstractTableModel(genitore), Punti(punti) {}

    // The table is flat, so a valid parent has 0 rows. An empty list gives max(1, 0) = 1 row, so a
    // row number taken from the grid does not prove that a point stands behind it.
    int rowCount(const QModelIndex& genitore = {}) const override {
        return genitore.isValid() ? 0 : std::max<int>(1, static_cast<int>(Punti.size()));
    }
    int columnCount(const QModelIndex& genitore = {}) const override {
        return genitore.isValid() ? 0 : static_cast<int>(std::size(Colonne));
    }
    // Only the horizontal titles are ours; the vertical header falls to Qt, which numbers the rows
    // from 1.
    QVariant headerData(int sezione, Qt::Orientation verso, int ruolo) const override {
        if (verso == Qt::Horizontal && ruolo == Qt::DisplayRole)
            return Traduci(Colonne[sezione].Titolo);
        return QAbstractTableModel::headerData(sezione, verso, ruolo);
    }
    QVariant data(const QModelIndex& indice, int ruolo) const override {
        // Catches the placeholder row before the list is indexed: with no points, row 0 is not
        // below size 0 and the cell stays blank.
        if (indice.row() >= static_cast<int>(Punti.size()))
            return {};
        const RGooPoint& p = Punti[indice.row()];
        const int c = indice.column();
        switch (ruolo) {
        case Qt::DisplayRole:
            return Cella(p, c);
        case Qt::BackgroundRole:
            return c == 0 ? QColor(64, 255, 255) : QColor(Qt::white);
        case Qt::ForegroundRole:
            // Red is tested before grey, so a point both animated and hidden is shown red. Column
            // 0 passes both tests by and stays black on its cyan ground.
            if (c > 0 && p.Animato)
                return QColor(255, 0, 0);
            if (c > 0 && p.Nascosto)
                return QColor(128, 128, 128);
            return QColor(Qt::black);
        default:
            return {};
        }
    }
    // Nothing stands between begin and end because the dialog has already changed the list when it
    // calls this. The reset also clears the view's current row, so after a deletion no point is
    // chosen until the user picks one.
    void Aggiorna() {
        beginResetModel();
        endResetModel();
    }
    // Repaints one row without a reset, so the row stays chosen and a second press of the same
    // button undoes the first.
    void AggiornaRiga(int riga) { Q_EMIT dataChanged(index(riga, 0), index(riga, 6)); }

  private:
    // Numbers are written with a dot whatever the locale: a latitude of 45.5 shows as
    // 45.5000000000, a height of 12.3 as 12.300. The default case is column 6, the last one.
    static QString Cella(const RGooPoint& p, int colonna) {
        switch (colonna) {
        case 0:
            return QStringLiteral("Pt");
        case 1:
            return p.Nome;
        case 2:
            return p.Nota;
        case 3:
            return QString::number(p.Latitudine, 'f', 10);
        case 4:
            return QString::number(p.Longitudine, 'f', 10);
        case 5:
            return QString::number(p.Quota, 'f', 3);
        default:
            return QString::number(p.HPalina, 'f', 2);
        }
    }

    // A reference to the dialog's Elenco, not a copy. Assigning, erasing or clearing that vector
    // keeps the reference valid, but the view learns of it only through Aggiorna.
    const std::vector<RGooPoint>& Punti;
};

// Builds and connects the controls; the job's points, the settings and the map's options are read
// later by CaricaImpostazioni. The map object is made at the start because its view goes into the
// layout and its callbacks are set further down.
TFGooMapSearch::TFGooMapSearch(QWidget* padre) : FinestraModulo(padre, Apertura::DalChiamante) {
    setObjectName("TFGooMapSearch");
    setWindowTitle(Traduci("Ricerca e analisi dei luoghi"));
    MappaWeb = CreatoreMappaLuoghi()(this);
    Rete = new QNetworkAccessManager(this);

    auto* navigazione = RiquadroNominato(this, "GBNavigazione", "Navigazione mappa");
    CBTipoMappa = CasellaNominata(navigazione, "CBTipoMappa", "Tipo mappa");
    CBZoom = CasellaNominata(navigazione, "CBZoom", "Zoom");
    CBPan = CasellaNominata(navigazione, "CBPan", "Pan");
    CBScala = CasellaNominata(navigazione, "CBScala", "Scala");
    CBStreetView = CasellaNominata(navigazione, "CBStreetView", "Street View");
    CBMirino = CasellaNominata(navigazione, "CBMirino", "Mirino in centro");
    auto* caselle = new QGridLayout(navigazione);
    QCheckBox* const elenco[] = {CBTipoMappa, CBZoom, CBPan, CBScala, CBStreetView, CBMirino};
    // Three boxes to a row: i = 4, CBStreetView, goes to row 4 / 3 = 1, column 4 % 3 = 1.
    for (int i = 0; i < 6; ++i)
        caselle->addWidget(elenco[i], i / 3, i % 3);

    auto* centro = RiquadroNominato(this, "GBCentroMappa", "Centro mappa");
    CBMapCenter = ElencoNominato(centro, "CBMapCenter");
    CBMapCenter->setEditable(true);
    // Return in this box centres the map and must not add the typed text to the list; an entry is
    // added by BtSalvaCentroMappaClick, once it has been written.
    CBMapCenter->setInsertPolicy(QComboBox::NoInsert);
    CBMapCenter->setMinimumWidth(300);
    CBMapCenter->setToolTip(
        Traduci("Scrivere o selezionare una coordinata dalla lista. Per eseguire premere il "
                "tasto 'Invio' o l'icona adiacente"));
    BtImpostaCentro = Pulsante(centro, "BtImpostaCentro", "Centra la mappa a queste coordinate");
    BTImportaCentroDaMappa =
        Pulsante(centro, "BTImportaCentroDaMappa", "Importa il centro mappa corrente");
    BtSalvaCentroMappa =
        Pulsante(centro, "BtSalvaCentroMappa", "Salva coordinata di centro immagine");
    CBSistema = ElencoNominato(centro, "CBSistema");
    // Each entry shows the name and carries the code as its data; CaricaPunti finds the entry by
    // that code and CBSistemaChange stores it. The list is filled before its signal is connected,
    // because the first entry added already changes the current index and would be taken for a
    // choice by the user.
    for (const SistemaCoordinate& sistema : SistemiCoordinate())
        CBSistema->addItem(NomeSistema(sistema), CodiceSistema(sistema));
    auto* griglia = new QGridLayout(centro);
    griglia->addWidget(CBMapCenter, 0, 0, 1, 2);
    griglia->addWidget(BtImpostaCentro, 1, 0, 1, 2);
    griglia->addWidget(BTImportaCentroDaMappa, 2, 0, 1, 2);
    griglia->addWidget(BtSalvaCentroMappa, 3, 0, 1, 2);
    RigaEtichettata(griglia, 4, "Coordinate del lavoro", CBSistema);

    auto* ricerca = RiquadroNominato(this, "GBIndirizzo", "Ricerca da indirizzo");
    CBAddress = ElencoNominato(ricerca, "CBAddress");
    CBAddress->setEditable(true);
    CBAddress->setInsertPolicy(QComboBox::InsertAtTop);
    BtCercaIndirizzo = Pulsante(ricerca, "BtCercaIndirizzo", "Cerca");
    auto* rigaRicerca = new QHBoxLayout(ricerca);
    rigaRicerca->addWidget(CBAddress, 1);
    rigaRicerca->addWidget(BtCercaIndirizzo);

    LbPosizione = EtichettaNominata(this, "LbPosizione");
    LbPosizione->setWordWrap(true);
    LbPosizione->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LbStatoMappa = EtichettaNominata(this, "LbStatoMappa");
    LbStatoMappa->setWordWrap(true);
    LbSistema = EtichettaNominata(this, "LbSistema");
    LbSistema->setWordWrap(true);

    auto* titolo = EtichettaNominata(this, "LbPunti", "Lista punti registrati");
    SBAnima = Pulsante(this, "SBAnima", "Anima", "Anima il contrassegno");
    SBNascondi = Pulsante(this, "SBNascondi", "Nascondi", "Nascondi il contrassegno");
    SBCanc1Pt = Pulsante(this, "SBCanc1Pt", "Elimina il punto");
    SBDelAllPt = Pulsante(this, "SBDelAllPt", "Elimina tutti");
    Modello = new ModelloPuntiMappa(Elenco, this);
    SGPunti = Nominato(new QTableView(this), "SGPunti");
    SGPunti->setModel(Modello);
    for (int c = 0; c < Modello->columnCount(); ++c)
        SGPunti->setColumnWidth(c, Colonne[c].Larghezza * 2);
    AllargaColonneAlModello(SGPunti);
    SGPunti->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGPunti->setSelectionMode(QAbstractItemView::SingleSelection);
    SGPunti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGPunti->horizontalHeader()->setSectionsMovable(true);
    SGPunti->verticalHeader()->setDefaultSectionSize(20);
    QPalette tavolozza = SGPunti->palette();
    tavolozza.setColor(QPalette::Highlight, QColor(0, 0, 128));
    tavolozza.setColor(QPalette::HighlightedText, Qt::white);
    SGPunti->setPalette(tavolozza);
    SGPunti->setMinimumWidth(420);
    BtChiudi = Pulsante(this, "BtChiudi", "Chiudi");

    auto* destra = new QWidget(this);
    auto* colonna = new QVBoxLayout(destra);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(navigazione);
    colonna->addWidget(centro);
    colonna->addWidget(ricerca);
    colonna->addWidget(LbPosizione);
    auto* rigaPunti = new QHBoxLayout;
    rigaPunti->addWidget(titolo);
    rigaPunti->addStretch();
    for (QPushButton* pulsante : {SBAnima, SBNascondi, SBCanc1Pt, SBDelAllPt})
        rigaPunti->addWidget(pulsante);
    colonna->addLayout(rigaPunti);
    colonna->addWidget(SGPunti, 1);
    colonna->addLayout(RigaPulsantiPiede({}, {BtChiudi}));

    auto* sinistra = new QWidget(this);
    auto* colonnaMappa = new QVBoxLayout(sinistra);
    colonnaMappa->setContentsMargins(0, 0, 0, 0);
    colonnaMappa->addWidget(LbSistema);
    colonnaMappa->addWidget(LbStatoMappa);
    colonnaMappa->addWidget(MappaWeb->Vista(), 1);
    auto* divisore = new QSplitter(this);
    divisore->addWidget(sinistra);
    divisore->addWidget(destra);
    // Extra width goes to the map's side when the window grows; the side with the controls has a
    // stretch of 0.
    divisore->setStretchFactor(0, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(divisore);
    resize(1280, 720);

    // The map reports through plain callbacks, not Qt signals, so nothing disconnects them by
    // itself: they hold `this` and rely on the map being owned by this dialog.
    MappaWeb->AlClic = [this](double latitudine, double longitudine) {
        MappaClick(latitudine, longitudine);
    };
    MappaWeb->AlGuasto = [this](const QString& motivo) {
        LbStatoMappa->setText(TraduciFormato("Mappa non disponibile: %s", {motivo}));
    };
    connect(CBMapCenter->lineEdit(), &QLineEdit::returnPressed, this,
            &TFGooMapSearch::BtImpostaCentroClick);
    connect(BtImpostaCentro, &QPushButton::clicked, this, &TFGooMapSearch::BtImpostaCentroClick);
    connect(BTImportaCentroDaMappa, &QPushButton::clicked, this,
            &TFGooMapSearch::BTImportaCentroDaMappaClick);
    connect(BtSalvaCentroMappa, &QPushButton::clicked, this,
            &TFGooMapSearch::BtSalvaCentroMappaClick);
    connect(CBAddress->lineEdit(), &QLineEdit::returnPressed, this,
            &TFGooMapSearch::BtCercaIndirizzoClick);
    connect(BtCercaIndirizzo, &QPushButton::clicked, this, &TFGooMapSearch::BtCercaIndirizzoClick);
    connect(SBAnima, &QPushButton::clicked, this, &TFGooMapSearch::SBAnimaClick);
    connect(SBNascondi, &QPushButton::clicked, this, &TFGooMapSearch::SBNascondiClick);
    connect(SBCanc1Pt, &QPushButton::clicked, this, &TFGooMapSearch::SBCanc1PtClick);
    connect(SBDelAllPt, &QPushButton::clicked, this, &TFGooMapSearch::SBDelAllPtClick);
    connect(BtChiudi, &QPushButton::clicked, this, &TFGooMapSearch::BtChiudiClick);
    const std::pair<QCheckBox*, ControlloMappa> controlli[] = {
        {CBTipoMappa, ControlloMappa::TipoMappa},
        {CBZoom, ControlloMappa::Zoom},
        {CBScala, ControlloMappa::Scala}};
    // The init-capture makes a copy of `controllo` for each box: a structured binding cannot be
    // captured by name before C++20. Once the dialog is open, each toggle goes straight to the
    // map.
    for (const auto& [casella, controllo] : controlli)
        connect(casella, &QCheckBox::toggled, this, [this, controllo = controllo](bool attivo) {
            MappaWeb->ImpostaControllo(controllo, attivo);
        });
    connect(CBMirino, &QCheckBox::toggled, this,
            [this](bool attivo) { MappaWeb->MostraMirino(attivo); });
    connect(CBSistema, &QComboBox::currentIndexChanged, this, &TFGooMapSearch::CBSistemaChange);
}

TFGooMapSearch::~TFGooMapSearch() {
    // An answer still awaited finds no dialog to tell: it is dropped, never shown.
    for (QNetworkReply* attesa : Rete->findChildren<QNetworkReply*>())
        attesa->disconnect(this);
    // The manager is a child of the dialog, but Qt would delete it only in the base destructor,
    // after this class's members are gone. Deleting it here takes the pending replies, its own
    // children, with it while those members still exist.
    delete Rete;
}

// One table for both loading and saving, so a box listed here is read by CaricaImpostazioni and
// written by ScriviImpostazioni under the same setting. The pointers are to settings that outlive
// the dialog.
std::array<std::pair<QCheckBox*, const Impostazione<bool>*>, 6>
TFGooMapSearch::CaselleControlli() const {
    return {{{CBTipoMappa, &Gmap::ControlloTipo},
             {CBZoom, &Gmap::ControlloZoom},
             {CBPan, &Gmap::ControlloPan},
             {CBScala, &Gmap::ControlloScala},
             {CBStreetView, &Gmap::ControlloStreetView},
             {CBMirino, &Gmap::Mirino}}};
}

// Replaces Elenco with the job's points, or empties it when there is no job, and sets the list and
// label of the coordinate system to match. It leaves the grid and the map alone: the caller must
// go on to MostraPunti.
void TFGooMapSearch::CaricaPunti() {
    const bool lavoro = LavoroImpostato();
    // Empty when there is no job or no system was chosen for it. In the latter case the points are
    // read with a proposed system, returned in `usato`, and the label tells the user that it is
    // only a proposal.
    const std::optional<SistemaCoordinate> scelto = lavoro ? SistemaLavoroScelto() : std::nullopt;
    SistemaCoordinate usato;
    Elenco = lavoro ? LeggiPuntiMappa(GlobaliLavoro.CartellaLavori, GlobaliLavoro.NomeLavoro,
                                      scelto, usato)
                    : std::vector<RGooPoint>{};
    {
        // Without the blocker, setting the index would run CBSistemaChange, which would store a
        // merely proposed system as if the user had chosen it and then call this method again. A
        // code not in the list gives index -1, no entry shown.
        const QSignalBlocker fermo(CBSistema);
        CBSistema->setCurrentIndex(CBSistema->findData(CodiceSistema(usato)));
    }
    CBSistema->setEnabled(lavoro);
    if (!lavoro)
        LbSistema->setText(Traduci("Nessun lavoro corrente"));
    else if (scelto)
        LbSistema->setText(TraduciFormato("Coordinate del lavoro %s: %s",
                                          {GlobaliLavoro.NomeLavoro, NomeSistema(usato)}));
    else
        LbSistema->setText(TraduciFormato("Coordinate del lavoro %s: %s (proposto dalla falsa "
                                          "origine Est dei punti; sceglierlo in \"Coordinate del "
                                          "lavoro\")",
                                          {GlobaliLavoro.NomeLavoro, NomeSistema(usato)}));
}

// Stores the chosen code, then reads the points again, since their latitude and longitude depend
// on the system. The reading takes place even when the write failed. Elenco is replaced whole, so
// rows deleted or marked before this are replaced by what LeggiPuntiMappa returns.
void TFGooMapSearch::CBSistemaChange() {
    const QString codice = CBSistema->currentData().toString();
    if (!Gmap::SistemaLavoro.Scrivi(codice))
        MostraErrore(TraduciFormato("Impossibile scrivere %s", {FileImpostazioniLavoro()}),
                     MB_OK | MB_ICONERROR);
    CaricaPunti();
    MostraPunti();
}

// The order matters: the points come first because the first centre offered is made from one of
// them, the centre's text and the boxes next because the map's options are taken from them, and
// the markers last because they need the map that Crea sets up.
void TFGooMapSearch::CaricaImpostazioni() {
    CBMapCenter->clear();
    CaricaPunti();
    if (!Elenco.empty())
        CBMapCenter->addItem(CentroPrimoPunto(Elenco.front(), GlobaliLavoro.NomeLavoro));
    CBMapCenter->addItems(CentriSalvati());
    // Set after the entries are added: the first one added to an empty list becomes current and
    // puts its own text in the box. The map's opening position is then parsed from this text.
    CBMapCenter->setEditText(Gmap::LastCenter.Valore());
    const auto caselle = CaselleControlli();
    for (const auto& [casella, impostazione] : caselle) {
        // Blocked because `toggled` would send the state to a map that Crea has not set up yet;
        // the same states reach it through the options below.
        const QSignalBlocker fermo(casella);
        casella->setChecked(impostazione->Valore());
    }
    // Kept for the closing, where it is written back if the map reports a type below 0.
    TipoIniziale = Gmap::LastType.Valore();
    OpzioniMappa opzioni;
    std::tie(opzioni.Latitudine, opzioni.Longitudine) =
        CoordinateCentro(CBMapCenter->currentText());
    opzioni.Zoom = Gmap::LastZoom.Valore();
    opzioni.Tipo = TipoIniziale;
    opzioni.TipoMappa = CBTipoMappa->isChecked();
    opzioni.ZoomVisibile = CBZoom->isChecked();
    opzioni.Scala = CBScala->isChecked();
    opzioni.Mirino = CBMirino->isChecked();
    for (const auto& tessere : Gmap::Tessere)
        opzioni.Tessere << tessere.Valore();
    MappaWeb->Crea(opzioni);
    MostraPunti();
}

// Sends the whole list to both views. Markers are addressed by their index in Elenco, so after the
// deletion of row 2 the old row 3 must become marker 2 as well; renewing them all keeps the
// numbers equal.
void TFGooMapSearch::MostraPunti() {
    Modello->Aggiorna();
    MappaWeb->MostraContrassegni(Elenco);
}

// Gives an index valid in Elenco, or -1. With no current cell the row is already -1; with an empty
// list the placeholder row 0 fails 0 < 0 and also gives -1. The button handlers rely on this
// before they index the list.
int TFGooMapSearch::RigaScelta() const {
    const int riga = SGPunti->currentIndex().row();
    return riga >= 0 && riga < static_cast<int>(Elenco.size()) ? riga : -1;
}

void TFGooMapSearch::BtImpostaCentroClick() {
    const auto [latitudine, longitudine] = CoordinateCentro(CBMapCenter->currentText());
    MappaWeb->Centra(latitudine, longitudine);
}

// The opposite way to BtImpostaCentroClick: the map's position becomes the text. That text is what
// ScriviImpostazioni stores as the last centre.
void TFGooMapSearch::BTImportaCentroDaMappaClick() {
    const auto [latitudine, longitudine] = MappaWeb->Centro();
    CBMapCenter->setEditText(CentroDaCoordinate(latitudine, longitudine));
}

void TFGooMapSearch::BtSalvaCentroMappaClick() {
    const QString centro = CBMapCenter->currentText();
    // Written first, so that the list never offers as saved a centre that could not be stored.
    if (!SalvaCentroMappa(centro)) {
        MostraErrore(TraduciFormato("Impossibile scrivere %s", {FileImpostazioniMappa()}),
                     MB_OK | MB_ICONERROR);
        return;
    }
    CBMapCenter->addItem(centro);
}

// Sends a GET and returns at once; `risposta` runs later, on success and on failure alike, so it
// must check error() before it reads. The reply it is given must not be kept after it returns.
void TFGooMapSearch::Chiedi(const QUrl& indirizzo, std::function<void(QNetworkReply&)> risposta) {
    QNetworkRequest domanda(indirizzo);
    // The public geocoders refuse requests that do not say who asks.
    domanda.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("zov"));
    QNetworkReply* attesa = Rete->get(domanda);
    // `this` as context ties the connection to the dialog. deleteLater only schedules the
    // deletion, so the reply can still be read on the next line.
    connect(attesa, &QNetworkReply::finished, this, [attesa, risposta] {
        attesa->deleteLater();
        risposta(*attesa);
    });
}

// The services' messages are theirs, left untranslated.
void TFGooMapSearch::MappaClick(double latitudine, double longitudine) {
    // The position is shown at once with height 0 and no address, so values of an earlier click
    // are not seen beside the new coordinates. The two services are asked one after the other: the
    // address is requested from within the elevation's answer, and the label is renewed after
    // each.
    LatitudineClic = latitudine;
    LongitudineClic = longitudine;
    QuotaClic = 0;
    IndirizzoClic.clear();
    MostraPosizione();
    Chiedi(
        IndirizzoServizio(Gmap::ServizioQuota.Valore(), latitudine, longitudine),
        [this](QNetworkReply& quota) {
            QuotaClic = 0;
            if (quota.error() != QNetworkReply::NoError) {
                MostraMessaggio("Elevation service failed due to: " + quota.errorString(), MB_OK);
            } else {
                const RispostaServizio risposta = LeggiRispostaQuota(quota.readAll());
                // Two separate refusals: a status other than OK is shown as the service gave it,
                // while OK without a result has its own message. In both cases the height stays 0.
                if (risposta.Stato != "OK")
                    MostraMessaggio("Elevation service failed due to: " + risposta.Stato, MB_OK);
                else if (!risposta.Trovato)
                    MostraMessaggio("No results found", MB_OK);
                else
                    QuotaClic = risposta.Quota;
            }
            MostraPosizione();
            // Reached after a failed elevation too, so the address does not depend on the height.
            // The coordinates are read from the fields, which hold the latest click at this
            // moment.
            Chiedi(IndirizzoServizio(Gmap::ServizioIndirizzo.Valore(), LatitudineClic,
                                     LongitudineClic),
                   [this](QNetworkReply& luogo) {
                       IndirizzoClic.clear();
                       if (luogo.error() != QNetworkReply::NoError) {
                           MostraMessaggio("Geocoder failed due to: " + luogo.errorString(), MB_OK);
                       } else {
                           const RispostaServizio risposta =
                               LeggiRispostaGeocodifica(luogo.readAll());
                           if (risposta.Stato != "OK")
                               MostraMessaggio("Geocoder failed due to: " + risposta.Stato, MB_OK);
                           else if (!risposta.Trovato)
                               MostraMessaggio("No results found", MB_OK);
                           else
                               IndirizzoClic = risposta.Indirizzo;
                       }
                       MostraPosizione();
                   });
        });
}

// Writes whatever the fields hold, so it can be called at any stage of the two requests. A height
// of 0.00 may be a real one, one still awaited or one that failed.
void TFGooMapSearch::MostraPosizione() {
    LbPosizione->setText(TraduciFormato("Punto scelto: %s, %s\nQuota: %s m\nIndirizzo: %s",
                                        {QString::number(LatitudineClic, 'f', 9),
                                         QString::number(LongitudineClic, 'f', 9),
                                         QString::number(QuotaClic, 'f', 2), IndirizzoClic}));
}

// Spaces alone count as empty and send nothing. The search goes by text, so the coordinates are
// passed as 0.
void TFGooMapSearch::BtCercaIndirizzoClick() {
    const QString indirizzo = CBAddress->currentText().trimmed();
    if (indirizzo.isEmpty())
        return;
    // The address is captured by value because the user may have typed another one by the time the
    // answer comes.
    Chiedi(IndirizzoServizio(Gmap::ServizioRicerca.Valore(), 0, 0, indirizzo),
           [this, indirizzo](QNetworkReply& luogo) {
               if (luogo.error() != QNetworkReply::NoError) {
                   MostraMessaggio("Geocoder failed due to: " + luogo.errorString(), MB_OK);
                   return;
               }
               const RispostaServizio risposta = LeggiRispostaGeocodifica(luogo.readAll());
               if (risposta.Stato != "OK") {
                   MostraMessaggio("Geocode was not successful for the following reason: " +
                                       risposta.Stato,
                                   MB_OK);
               } else if (!risposta.Trovato) {
                   MostraMessaggio("No results found", MB_OK);
               } else {
                   MappaWeb->Centra(risposta.Latitudine, risposta.Longitudine);
                   // Builds a centre in the form latitude,longitude,0,name: 45.5 and 9.25 for
                   // "Duomo" give "45.5000000000,9.2500000000,0,Duomo". The arg call with several
                   // arguments fills the marks in one pass, so a "%1" typed in the address stays
                   // as it is.
                   CBMapCenter->setEditText(QStringLiteral("%1,%2,0,%3")
                                                .arg(QString::number(risposta.Latitudine, 'f', 10),
                                                     QString::number(risposta.Longitudine, 'f', 10),
                                                     indirizzo));
               }
           });
}

// Flips the flag in Elenco, then passes the new state to the map and repaints the row. The flag is
// the reference for both, so it has to change first.
void TFGooMapSearch::SBAnimaClick() {
    const int riga = RigaScelta();
    if (riga < 0)
        return;
    RGooPoint& p = Elenco[riga];
    p.Animato = !p.Animato;
    MappaWeb->AnimaContrassegno(riga, p.Animato);
    Modello->AggiornaRiga(riga);
}

void TFGooMapSearch::SBNascondiClick() {
    const int riga = RigaScelta();
    if (riga < 0)
        return;
    RGooPoint& p = Elenco[riga];
    p.Nascosto = !p.Nascosto;
    // Negated because the flag says hidden while the map is told whether to show: Nascosto true
    // sends false.
    MappaWeb->MostraContrassegno(riga, !p.Nascosto);
    Modello->AggiornaRiga(riga);
}

void TFGooMapSearch::SBCanc1PtClick() {
    const int riga = RigaScelta();
    if (riga < 0)
        return;
    // Takes the point out of this dialog's list; the indexes of those after it drop by one, hence
    // the full renewal that follows.
    Elenco.erase(Elenco.begin() + riga);
    MostraPunti();
}

// Only an explicit yes clears the list; any other answer leaves it as it was.
void TFGooMapSearch::SBDelAllPtClick() {
    if (MostraMessaggio(Traduci("Eliminare tutti i punti della lista?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Elenco.clear();
    MostraPunti();
}

// Only this button takes the centre from the map. If the dialog is closed another way, the text in
// CBMapCenter is stored as it stands.
void TFGooMapSearch::BtChiudiClick() {
    // The centre the map was last put on, as the next opening starts there.
    BTImportaCentroDaMappaClick();
    accept();
}

// Gathers the points, view and boxes in one AccessoIni and commits them at the end. It reads the
// map and the controls, so the dialog must still exist, although already closed.
void TFGooMapSearch::ScriviImpostazioni() {
    // One write of the file: all of it or, when it cannot be written, none.
    AccessoIni ini(FileImpostazioniMappa());
    ScriviPuntiMemorizzati(ini, Elenco);
    const QString centro = CBMapCenter->currentText();
    // A type of the map's own that is none of ours leaves the last one.
    const int tipo = MappaWeb->Tipo() >= 0 ? MappaWeb->Tipo() : TipoIniziale;
    const int zoom = MappaWeb->Zoom();
    ini.Scrivi(Gmap::LastCenter.Voce, &centro);
    ini.Scrivi(Gmap::LastType.Voce, &tipo);
    ini.Scrivi(Gmap::LastZoom.Voce, &zoom);
    const auto caselle = CaselleControlli();
    // Scrivi is given addresses. The array is declared outside the loop so that each value still
    // exists when Conferma is called.
    bool valori[std::size(caselle)];
    for (size_t i = 0; i < std::size(caselle); ++i) {
        valori[i] = caselle[i].first->isChecked();
        ini.Scrivi(caselle[i].second->Voce, &valori[i]);
    }
    if (!ini.Conferma())
        MostraErrore(TraduciFormato("Impossibile scrivere %s", {FileImpostazioniMappa()}),
                     MB_OK | MB_ICONERROR);
}

// The settings are written however the dialog was closed, since the result of exec is not looked
// at.
void MostraRicercaLuoghi() {
    TFGooMapSearch dialogo;
    dialogo.CaricaImpostazioni();
    dialogo.exec();
    dialogo.ScriviImpostazioni();
}
