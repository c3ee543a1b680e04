/*
 * Runs the dialog that collects GNSS recordings, a base and a rover per row, processes them and
 * writes the points into the current job. The cells of the table Registrazioni are the working
 * store: each holds a recording as one text, which the panel below unpacks for editing and packs
 * again when a field is left. Another page keeps traverses of stations in a second table, saved by
 * name. Loading turns the rows into processing requests, gathers a report and ends by opening the
 * points editor. Settings, models and surveys are filled in before the dialog runs, and the
 * settings are written after it.
 */
#include "survey/points/TFinImpElabGrafNav.h"

#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADFunzioni.h"
#include "foundation/Messaggi.h"
#include "gnss/NBBasiServer.h"
#include "gnss/NBGrafNavProgetto.h"
#include "gnss/NBPosizioniBase.h"
#include "gnss/NBVerificaBaseRover.h"
#include "gnss/TFElabGNData.h"
#include "gnss/TFinScelte.h"
#include "gnss/TSUtilityQt.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/PuntiGNSSLavoro.h"
#include "survey/points/TFinEditaInputPunti.h"
#include "survey/points/VELEditaInputPunti.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList NomiStazioneImporta = {"AUTO", "100", "1000", "BASE", "BASE1"};
const QStringList AltezzeAntennaImporta = {"0.0", "1.0", "1.5", "1.6", "1.7",
                                           "1.8", "1.9", "2.0", "2.5"};
constexpr const char* FiltroRegistrazioniImporta =
    "File GPB,LOG,OEM,OBS (*.GPB *.LOG *.OEM *.OBS);;File NBgps (*.OEM);;File NBgps "
    "(*.LOG);;File GPB (*.GPB);;File Rinex OBS (*.OBS);;Tutti i file (*)";

// The first entry added to an empty list becomes current, so an editable list starts with that
// text, for example AUTO. The order of voci matters to the rest of the form, which saves and
// compares indexes.
QComboBox* ElencoImporta(QWidget* genitore, const char* nome, const QStringList& voci,
                         bool modificabile = false) {
    QComboBox* elenco = ElencoNominato(genitore, nome);
    for (const QString& voce : voci)
        elenco->addItem(Traduci(voce));
    elenco->setEditable(modificabile);
    return elenco;
}

QToolButton* PulsanteImporta(QWidget* genitore, const char* nome, const char* testo) {
    auto* pulsante = Nominato(new QToolButton(genitore), nome);
    pulsante->setText(Traduci(testo));
    pulsante->setToolTip(Traduci(testo));
    return pulsante;
}

// The grid's cells as the form draws them: the header grey and bold, a cell holding a
// recording in the colour of its column, darker when selected.
class DelegatoRegistrazioni : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The header row takes its text from the display role. The other rows read Qt::UserRole, where
    // ImpostaCella keeps the whole recording, and parse it at each painting to draw its Codice. A
    // cell without text, or with a recording that is not Compilata, stays white.
    void paint(QPainter* pittore, const QStyleOptionViewItem& opzioni,
               const QModelIndex& indice) const override {
        const QRect rettangolo = opzioni.rect.adjusted(1, 1, -1, -1);
        const QString testo =
            indice.data(indice.row() == 0 ? Qt::DisplayRole : Qt::UserRole).toString();
        const bool scelta = opzioni.state.testFlag(QStyle::State_Selected);
        // The painter is shared with the other cells, so the font and the pen changed below are
        // put back by restore() at the end.
        pittore->save();
        if (indice.row() == 0) {
            QFont grassetto = opzioni.font;
            grassetto.setBold(true);
            pittore->setFont(grassetto);
            pittore->fillRect(rettangolo, QColor(192, 192, 192));
            pittore->drawText(rettangolo, Qt::AlignCenter, testo);
        } else if (const InfoRegistrazione cella = InfoRegistrazione::Leggi(testo);
                   !testo.isEmpty() && cella.Compilata()) {
            const bool base = indice.column() == 0;
            const QColor sfondo = base ? (scelta ? QColor(255, 170, 170) : QColor(255, 204, 204))
                                       : (scelta ? QColor(170, 170, 255) : QColor(204, 204, 255));
            pittore->fillRect(rettangolo, sfondo);
            pittore->drawText(rettangolo.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              cella.Codice);
        } else {
            pittore->fillRect(rettangolo, Qt::white);
        }
        // The frame comes after the fill, which would cover it, and is drawn on empty cells too,
        // so the selection can be seen in a row just added.
        if (indice.row() > 0 && scelta) {
            pittore->setPen(QPen(Qt::black, 1, Qt::DotLine));
            pittore->drawRect(rettangolo.adjusted(0, 0, -1, -1));
        }
        pittore->restore();
    }
};

} // namespace

// The pages are added in the order of their indexes, which puts PaginaMultipla at 1. The tab bar
// is hidden, so the page in view is chosen by code: CaricaImpostazioniImportaGps brings
// PaginaMultipla forward.
TFinImpElabGrafNav::TFinImpElabGrafNav(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante) {
    setObjectName("FinImpElabGrafNav");
    setWindowTitle(Traduci("Importa da NBgps e M630"));
    resize(642, 448);

    Pagine = Nominato(new QTabWidget(this), "Pagine");
    Pagine->tabBar()->hide();
    Pagine->addTab(CreaPaginaStandard(), Traduci("NORMALE"));
    Pagine->addTab(CreaPaginaMultipla(), QString());
    Pagine->addTab(CreaPaginaPoligonali(), Traduci("Poligonali"));
    Pagine->addTab(CreaPaginaImpostazioni(), Traduci("Impostazioni"));
    PaginaUtilita = Nominato(new TSUtility, "TSUtility");
    Pagine->addTab(PaginaUtilita, Traduci("Utility"));
    // Leaving the traverses' page stores the traverse on it.
    connect(Pagine, &QTabWidget::currentChanged, this, [this](int pagina) {
        // The signal carries the new page, so the page being left has to be remembered in
        // PaginaPrecedente. The connection is made after the tabs are added because the first
        // addTab already emits currentChanged.
        if (PaginaPrecedente == Pagine->indexOf(PaginaPoligonali))
            SalvaPoligonaleCorrente();
        PaginaPrecedente = pagina;
    });
    CreaPiede();
}

// A tool button wired to a handler of the form. The pointer type takes non-const members without
// arguments; a const one such as SalvaPoligonaleCorrente needs PulsanteImporta and a connect of
// its own.
QToolButton* TFinImpElabGrafNav::PulsanteAzione(QWidget* genitore, const char* nome,
                                                const char* testo,
                                                void (TFinImpElabGrafNav::*gestore)()) {
    QToolButton* pulsante = PulsanteImporta(genitore, nome, testo);
    connect(pulsante, &QToolButton::clicked, this, gestore);
    return pulsante;
}

// This page holds a single base and rover, apart from the table of recordings. Its fields are
// loaded and saved with the settings, and VerificaCoppiaClick reads the two file names straight
// from them.
QWidget* TFinImpElabGrafNav::CreaPaginaStandard() {
    PaginaCoppia = Nominato(new QWidget, "PaginaCoppia");
    FileBase = CampoNominato(PaginaCoppia, "FileBase");
    SfogliaBase = PulsanteImporta(PaginaCoppia, "SfogliaBase", "Sfoglia");
    PalmareBase = PulsanteImporta(PaginaCoppia, "PalmareBase", "Importa da palmare");
    PosizioneBase = ElencoImporta(PaginaCoppia, "PosizioneBase", {"AUTO"}, true);
    MemorizzaBase = PulsanteAzione(PaginaCoppia, "MemorizzaBase", "Memorizza posizione",
                                   &TFinImpElabGrafNav::MemorizzaBaseClick);
    PosizioneMediaBase =
        PulsanteAzione(PaginaCoppia, "PosizioneMediaBase", "Calcola posizione media del punto",
                       &TFinImpElabGrafNav::PosizioneMediaBaseClick);
    NomeBase = ElencoImporta(PaginaCoppia, "NomeBase", NomiStazioneImporta, true);
    AltezzaAntennaBase =
        ElencoImporta(PaginaCoppia, "AltezzaAntennaBase", AltezzeAntennaImporta, true);
    FileRover = CampoNominato(PaginaCoppia, "FileRover");
    SfogliaRover = PulsanteImporta(PaginaCoppia, "SfogliaRover", "Sfoglia");
    PalmareRover = PulsanteImporta(PaginaCoppia, "PalmareRover", "Importa da palmare");
    AltezzaAntennaRover =
        ElencoImporta(PaginaCoppia, "AltezzaAntennaRover", AltezzeAntennaImporta, true);
    // Hidden but still in use: the height is loaded from the settings and written back to them
    // with the other fields.
    AltezzaAntennaRover->hide();
    VerificaCoppia = Pulsante(PaginaCoppia, "VerificaCoppia", "Verifica",
                              "Controllo preliminare dei dati di base e rover");
    CaricaCoppia = Pulsante(PaginaCoppia, "CaricaCoppia", "Carica");
    {
        auto* griglia = new QGridLayout(PaginaCoppia);
        RigaEtichettata(griglia, 0, "Nome del file:", FileBase);
        griglia->addWidget(SfogliaBase, 0, 2);
        griglia->addWidget(PalmareBase, 0, 3);
        RigaEtichettata(griglia, 1, "Posizione della base:", PosizioneBase);
        griglia->addWidget(MemorizzaBase, 1, 2);
        griglia->addWidget(PosizioneMediaBase, 1, 3);
        RigaEtichettata(griglia, 2, "Nome della base:", NomeBase);
        RigaEtichettata(griglia, 3, "Altezza antenna:", AltezzaAntennaBase);
        RigaEtichettata(griglia, 4, "Nome del file:", FileRover);
        griglia->addWidget(SfogliaRover, 4, 2);
        griglia->addWidget(PalmareRover, 4, 3);
        griglia->addWidget(AltezzaAntennaRover, 5, 1);
        griglia->addWidget(VerificaCoppia, 6, 1);
        griglia->addWidget(CaricaCoppia, 6, 2);
    }
    connect(VerificaCoppia, &QPushButton::clicked, this, &TFinImpElabGrafNav::VerificaCoppiaClick);
    return PaginaCoppia;
}

// PaginaMultipla is set first because CreaInfoRegistrazione and CreaRichiamoRilievi take it as the
// parent of their boxes. The layout at the end then collects what all of them have created.
QWidget* TFinImpElabGrafNav::CreaPaginaMultipla() {
    PaginaMultipla = Nominato(new QWidget, "PaginaMultipla");
    Registrazioni = Nominato(new QTableWidget(2, 2, PaginaMultipla), "Registrazioni");
    Registrazioni->setToolTip(Traduci(
        "Per sessioni con 1 base e tante rover inserire inserire una riga completa seguite da "
        "righe con solo rover. Per sessioni con tante basi e 1 rover fare il contrario."));
    Registrazioni->horizontalHeader()->hide();
    Registrazioni->verticalHeader()->hide();
    Registrazioni->verticalHeader()->setDefaultSectionSize(20);
    Registrazioni->horizontalHeader()->setDefaultSectionSize(298);
    // Cells are not edited in place, because their real content is a packed recording. The panel
    // edits it field by field.
    Registrazioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Registrazioni->setSelectionMode(QAbstractItemView::SingleSelection);
    // setItemDelegate does not take ownership, so the table is also the parent of the delegate and
    // deletes it.
    Registrazioni->setItemDelegate(new DelegatoRegistrazioni(Registrazioni));
    InserisciRiga = PulsanteAzione(PaginaMultipla, "InserisciRiga", "Inserimento riga",
                                   &TFinImpElabGrafNav::InserisciRigaClick);
    AppendiRiga = PulsanteAzione(PaginaMultipla, "AppendiRiga", "Appendi riga",
                                 &TFinImpElabGrafNav::AppendiRigaClick);
    CancellaRiga = PulsanteAzione(PaginaMultipla, "CancellaRiga", "Cancella riga corrente",
                                  &TFinImpElabGrafNav::CancellaRigaClick);
    PoligonaleDellaRover = PulsanteAzione(PaginaMultipla, "PoligonaleDellaRover",
                                          "Aggiungi poligonale riferita alla rover selezionata",
                                          &TFinImpElabGrafNav::PoligonaleDellaRoverClick);
    CreaInfoRegistrazione();
    CreaRichiamoRilievi();
    // The order of the texts counts here and for TipoCoordinate: ElaboraRighe takes id 1 as the
    // choice to delete, and OpzioniElaborazione takes id 0 as local coordinates.
    RiquadroDatiEsistenti = RiquadroScelte(
        PaginaMultipla, "RiquadroDatiEsistenti", Traduci("Il lavoro contiene già dei dati:"),
        {Traduci("Aggiungi i nuovi dati"), Traduci("Cancella i dati esistenti")}, MantieniDati);
    RiquadroModello =
        RiquadroNominato(PaginaMultipla, "RiquadroModello", "Importa come strato/modello:");
    NomeModello = ElencoNominato(RiquadroModello, "NomeModello");
    Impila(RiquadroModello, {NomeModello});
    RiquadroTipoCoordinate =
        RiquadroScelte(PaginaMultipla, "RiquadroTipoCoordinate", Traduci("Tipo coordinate"),
                       {Traduci("Locali"), Traduci("UTM")}, TipoCoordinate);
    Verifica = Pulsante(PaginaMultipla, "Verifica", "Verifica",
                        "Controllo preliminare dei dati di base e rover");
    Carica = Pulsante(PaginaMultipla, "Carica", "Carica");
    {
        auto* colonna = new QVBoxLayout(PaginaMultipla);
        auto* righe = new QHBoxLayout;
        righe->addWidget(Registrazioni, 1);
        auto* pulsanti = new QVBoxLayout;
        for (QWidget* w : {InserisciRiga, AppendiRiga, CancellaRiga, PoligonaleDellaRover})
            pulsanti->addWidget(w);
        pulsanti->addStretch();
        righe->addLayout(pulsanti);
        colonna->addLayout(righe, 1);
        colonna->addWidget(RiquadroRegistrazione);
        colonna->addWidget(RiquadroRilievi);
        auto* fondo = new QHBoxLayout;
        fondo->addWidget(RiquadroDatiEsistenti);
        fondo->addWidget(RiquadroModello);
        fondo->addWidget(RiquadroTipoCoordinate);
        auto* azioni = new QVBoxLayout;
        azioni->addWidget(Verifica);
        azioni->addWidget(Carica);
        fondo->addLayout(azioni);
        colonna->addLayout(fondo);
    }
    // Comes last because it connects widgets created by the calls and lines above.
    CollegaPaginaMultipla();
    return PaginaMultipla;
}

void TFinImpElabGrafNav::CollegaPaginaMultipla() {
    // Two signals lead to the same slot. currentCellChanged follows the keyboard and the code,
    // while cellClicked covers a click on the cell that is already current, for which no change is
    // emitted.
    connect(Registrazioni, &QTableWidget::currentCellChanged, this,
            [this](int riga, int colonna, int, int) { RegistrazioniCellaScelta(riga, colonna); });
    connect(Registrazioni, &QTableWidget::cellClicked, this,
            &TFinImpElabGrafNav::RegistrazioniCellaScelta);
    connect(Carica, &QPushButton::clicked, this, &TFinImpElabGrafNav::CaricaClick);
    connect(Verifica, &QPushButton::clicked, this, &TFinImpElabGrafNav::VerificaClick);
    connect(FileRegistrazione, &QComboBox::editTextChanged, this,
            [this](const QString& testo) { FileRegistrazione->setToolTip(testo); });
    // Enter confirms a typed path without leaving the box. Leaving the box reaches the same slot
    // through eventFilter.
    connect(FileRegistrazione->lineEdit(), &QLineEdit::returnPressed, this,
            &TFinImpElabGrafNav::FileRegistrazioneUscita);
    // The height and the import list store the recording at each change, since they are not among
    // the boxes watched for loss of focus below. For this reason MostraDatiRegistrazione blocks
    // their signals while it fills the panel.
    connect(AltezzaAntenna, &QComboBox::currentTextChanged, this,
            &TFinImpElabGrafNav::MemorizzaDatiRegistrazione);
    connect(PuntiDaImportare, &QComboBox::currentIndexChanged, this,
            &TFinImpElabGrafNav::MemorizzaDatiRegistrazione);
    // The filter goes on the box and on its line edit, so a change of focus is noticed whichever
    // of the two receives it. The boxes listed here must be editable: lineEdit() is null on the
    // others.
    for (QComboBox* elenco :
         {CodiceRegistrazione, FileRegistrazione, PosizioneRegistrazione, NomeStazione}) {
        elenco->installEventFilter(this);
        elenco->lineEdit()->installEventFilter(this);
    }
}

// Builds the panel that edits the recording in the current cell. The same widgets serve bases and
// rovers, and MostraDatiRegistrazione shows or hides those that concern a base.
void TFinImpElabGrafNav::CreaInfoRegistrazione() {
    RiquadroRegistrazione = RiquadroNominato(PaginaMultipla, "RiquadroRegistrazione", "Info file:");
    CodiceRegistrazione = ElencoImporta(RiquadroRegistrazione, "CodiceRegistrazione",
                                        {"BASE", "BASE1", "BASE2", "BASE3", "ROVER", "ROVER1",
                                         "ROVER2", "ROVER3", "ROVER4", "ROVER5"},
                                        true);
    // The name is not typed: RegistrazioneScelta derives it from the file name.
    CodiceRegistrazione->setEnabled(false);
    FileRegistrazione = ElencoImporta(RiquadroRegistrazione, "FileRegistrazione", {}, true);
    SfogliaRegistrazione = PulsanteAzione(RiquadroRegistrazione, "SfogliaRegistrazione", "Sfoglia",
                                          &TFinImpElabGrafNav::SfogliaRegistrazioneClick);
    PalmareRegistrazione =
        PulsanteAzione(RiquadroRegistrazione, "PalmareRegistrazione", "Importa da palmare",
                       &TFinImpElabGrafNav::PalmareRegistrazioneClick);
    EtichettaPosizione = EtichettaNominata(RiquadroRegistrazione, "EtichettaPosizione");
    PosizioneRegistrazione =
        ElencoImporta(RiquadroRegistrazione, "PosizioneRegistrazione", {"AUTO"}, true);
    PosizioneRegistrazione->setToolTip(
        Traduci("AUTO=posizione mediata, LAT,LON,QUOTA=inserimento in geografiche WGS84, "
                "X;Y;Z=inserimento in geocentriche; #dx#dy#dz sposta master"));
    SalvaPosizione = PulsanteAzione(RiquadroRegistrazione, "SalvaPosizione", "Memorizza posizione",
                                    &TFinImpElabGrafNav::SalvaPosizioneClick);
    CalcolaPosizioneMedia = PulsanteAzione(RiquadroRegistrazione, "CalcolaPosizioneMedia",
                                           "Calcola posizione media del punto",
                                           &TFinImpElabGrafNav::CalcolaPosizioneMediaClick);
    EtichettaPuntiDaImportare =
        EtichettaNominata(RiquadroRegistrazione, "EtichettaPuntiDaImportare", "Importa :");
    PuntiDaImportare =
        ElencoImporta(RiquadroRegistrazione, "PuntiDaImportare",
                      {"Solo punti utente - FEATURES (consigliato)", "Solo sessioni STATICHE",
                       "Tutte le EPOCHE registrate (sconsigliato)"});
    EtichettaNomeStazione =
        EtichettaNominata(RiquadroRegistrazione, "EtichettaNomeStazione", "Stazione:");
    NomeStazione = ElencoImporta(RiquadroRegistrazione, "NomeStazione", NomiStazioneImporta, true);
    EtichettaAltezzaAntenna =
        EtichettaNominata(RiquadroRegistrazione, "EtichettaAltezzaAntenna", "Altezza antenna:");
    AltezzaAntenna =
        ElencoImporta(RiquadroRegistrazione, "AltezzaAntenna", AltezzeAntennaImporta, true);
    // This button shares its handler with SalvaPosizione, so it also passes the position through
    // MemorizzaPosizione before it writes the cell.
    MemorizzaDati = PulsanteAzione(RiquadroRegistrazione, "MemorizzaDati", "Memorizza i dati",
                                   &TFinImpElabGrafNav::SalvaPosizioneClick);
    BaseDaDatalogger =
        PulsanteAzione(RiquadroRegistrazione, "BaseDaDatalogger",
                       "Carica automaticamente da NBDatalogger la base riferita alla rover",
                       &TFinImpElabGrafNav::BaseDaDataloggerClick);
    BaseDaServer = PulsanteAzione(RiquadroRegistrazione, "BaseDaServer",
                                  "Scarica automaticamente dal server la base riferita alla rover",
                                  &TFinImpElabGrafNav::BaseDaServerClick);
    {
        auto* griglia = new QGridLayout(RiquadroRegistrazione);
        RigaEtichettata(griglia, 0, "Nome registrazione:", CodiceRegistrazione);
        RigaEtichettata(griglia, 1, "File registrazione GPS:", FileRegistrazione);
        griglia->addWidget(SfogliaRegistrazione, 1, 2);
        griglia->addWidget(PalmareRegistrazione, 1, 3);
        griglia->addWidget(EtichettaPosizione, 2, 0);
        griglia->addWidget(PosizioneRegistrazione, 2, 1);
        griglia->addWidget(SalvaPosizione, 2, 2);
        griglia->addWidget(CalcolaPosizioneMedia, 2, 3);
        griglia->addWidget(EtichettaNomeStazione, 3, 0);
        griglia->addWidget(NomeStazione, 3, 1);
        griglia->addWidget(BaseDaDatalogger, 3, 2);
        griglia->addWidget(BaseDaServer, 3, 3);
        griglia->addWidget(EtichettaAltezzaAntenna, 4, 0);
        griglia->addWidget(AltezzaAntenna, 4, 1);
        griglia->addWidget(MemorizzaDati, 4, 2);
        griglia->addWidget(EtichettaPuntiDaImportare, 5, 0);
        griglia->addWidget(PuntiDaImportare, 5, 1);
        griglia->setColumnStretch(1, 1);
        // Paths and positions are long: the boxes show a useful part of them.
        for (QComboBox* elenco : {FileRegistrazione, PosizioneRegistrazione}) {
            elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            elenco->setMinimumContentsLength(40);
        }
    }
    // The list is hidden but still read: MemorizzaDatiRegistrazione packs its index as the last
    // field of the recording.
    EtichettaPuntiDaImportare->hide();
    PuntiDaImportare->hide();
    // A hidden panel means that no recording is being edited. eventFilter,
    // MemorizzaDatiRegistrazione and CaricaClick test this before they write the panel into a
    // cell.
    RiquadroRegistrazione->hide();
    // Shown while a rover cell is edited.
    PoligonaleDellaRover->hide();
}

// The list is editable so that a new survey can be given a name: MemorizzaRilievoClick saves under
// the text in the box, and AppendiRilievoClick looks up the survey by that text.
void TFinImpElabGrafNav::CreaRichiamoRilievi() {
    RiquadroRilievi = RiquadroNominato(PaginaMultipla, "RiquadroRilievi", "Richiama rilievi e PF");
    NomeRilievo = ElencoImporta(RiquadroRilievi, "NomeRilievo", {}, true);
    MemorizzaRilievo = PulsanteAzione(RiquadroRilievi, "MemorizzaRilievo",
                                      "Salva il rilievo/PF nella dir dei rilievi",
                                      &TFinImpElabGrafNav::MemorizzaRilievoClick);
    AppendiRilievo =
        PulsanteAzione(RiquadroRilievi, "AppendiRilievo", "Appendi il rilievo selezionato",
                       &TFinImpElabGrafNav::AppendiRilievoClick);
    {
        auto* riga = new QHBoxLayout(RiquadroRilievi);
        riga->addWidget(EtichettaNominata(RiquadroRilievi, "EtichettaRilievo", "Rilievo:"));
        riga->addWidget(NomeRilievo, 1);
        riga->addWidget(MemorizzaRilievo);
        riga->addWidget(AppendiRilievo);
    }
    RiquadroRilievi->hide();
}

QWidget* TFinImpElabGrafNav::CreaPaginaPoligonali() {
    PaginaPoligonali = Nominato(new QWidget, "PaginaPoligonali");
    Poligonale = ElencoImporta(PaginaPoligonali, "Poligonale", {}, true);
    AggiungiPoligonale =
        PulsanteAzione(PaginaPoligonali, "AggiungiPoligonale", "Aggiungi poligonale",
                       &TFinImpElabGrafNav::AggiungiPoligonaleClick);
    EliminaPoligonale = PulsanteAzione(PaginaPoligonali, "EliminaPoligonale", "Cancella poligonale",
                                       &TFinImpElabGrafNav::EliminaPoligonaleClick);
    MemorizzaPoligonale =
        PulsanteImporta(PaginaPoligonali, "MemorizzaPoligonale", "Salva dati poligonale");
    StazioniPoligonale =
        Nominato(new QTableWidget(2, ColonnePoligonale, PaginaPoligonali), "StazioniPoligonale");
    StazioniPoligonale->setToolTip(Traduci("Basi della poligonale"));
    StazioniPoligonale->horizontalHeader()->hide();
    StazioniPoligonale->verticalHeader()->hide();
    StazioniPoligonale->verticalHeader()->setDefaultSectionSize(20);
    {
        // The widths follow the order of the titles in ImpostaRighePoligonale, with 400 pixels for
        // the path under FILE MASTER. A new column needs an entry in both arrays.
        const int larghezze[ColonnePoligonale] = {100, 70, 70, 70, 90, 400, 80,
                                                  80,  80, 60, 60, 60, 60};
        for (int c = 0; c < ColonnePoligonale; ++c)
            StazioniPoligonale->setColumnWidth(c, larghezze[c]);
    }
    InserisciStazione = PulsanteAzione(PaginaPoligonali, "InserisciStazione", "Inserimento riga",
                                       &TFinImpElabGrafNav::InserisciStazioneClick);
    AppendiStazione = PulsanteAzione(PaginaPoligonali, "AppendiStazione", "Appendi riga",
                                     &TFinImpElabGrafNav::AppendiStazioneClick);
    EliminaStazione = PulsanteAzione(PaginaPoligonali, "EliminaStazione", "Cancella riga corrente",
                                     &TFinImpElabGrafNav::EliminaStazioneClick);
    StazioneDaFile = PulsanteAzione(PaginaPoligonali, "StazioneDaFile", "Cerca file nel computer",
                                    &TFinImpElabGrafNav::StazioneDaFileClick);
    StazioneDaPalmare =
        PulsanteAzione(PaginaPoligonali, "StazioneDaPalmare", "Carica file da palmare",
                       &TFinImpElabGrafNav::StazioneDaPalmareClick);
    StazioneDaServer = PulsanteAzione(PaginaPoligonali, "StazioneDaServer",
                                      "Carica file dal server registrazione di una base",
                                      &TFinImpElabGrafNav::StazioneDaServerClick);
    CalcolaPoligonale = PulsanteAzione(PaginaPoligonali, "CalcolaPoligonale",
                                       "Calcolo di tutti i delta dalla base principale",
                                       &TFinImpElabGrafNav::CalcolaPoligonaleClick);
    StampaDatiPoligonale =
        PulsanteAzione(PaginaPoligonali, "StampaDatiPoligonale", "Stampa dati poligonale",
                       &TFinImpElabGrafNav::StampaDatiPoligonaleClick);
    {
        auto* colonna = new QVBoxLayout(PaginaPoligonali);
        auto* testa = new QHBoxLayout;
        testa->addWidget(EtichettaNominata(PaginaPoligonali, "EtichettaPoligonale", "Poligonale:"));
        testa->addWidget(Poligonale, 1);
        for (QWidget* w : {AggiungiPoligonale, EliminaPoligonale, MemorizzaPoligonale})
            testa->addWidget(w);
        colonna->addLayout(testa);
        auto* corpo = new QHBoxLayout;
        corpo->addWidget(StazioniPoligonale, 1);
        auto* pulsanti = new QVBoxLayout;
        for (QWidget* w :
             {InserisciStazione, AppendiStazione, EliminaStazione, StazioneDaFile,
              StazioneDaPalmare, StazioneDaServer, CalcolaPoligonale, StampaDatiPoligonale})
            pulsanti->addWidget(w);
        pulsanti->addStretch();
        corpo->addLayout(pulsanti);
        colonna->addLayout(corpo, 1);
    }
    // A traverse starts with one empty row, that of the principal station, so there is a line to
    // fill in before anything is loaded.
    ImpostaRighePoligonale({RigaPoligonaleVuota()});
    // activated comes when the user picks an entry, not when code refills the list or sets its
    // text. ElencaPoligonaliCombo can therefore rebuild the list without reloading the rows.
    connect(Poligonale, &QComboBox::activated, this, &TFinImpElabGrafNav::PoligonaleClick);
    connect(MemorizzaPoligonale, &QToolButton::clicked, this,
            &TFinImpElabGrafNav::SalvaPoligonaleCorrente);
    Poligonale->installEventFilter(this);
    Poligonale->lineEdit()->installEventFilter(this);
    return PaginaPoligonali;
}

// Most of these lists are saved as indexes, and some indexes have a meaning in the code:
// UsaGlonass at 2 restricts the processing to GPS, and ElaborazionePer is passed on as index + 1.
// An entry inserted before the end shifts the values after it.
QWidget* TFinImpElabGrafNav::CreaPaginaImpostazioni() {
    PaginaImpostazioni = Nominato(new QWidget, "PaginaImpostazioni");
    // The processor is recognised by the word GRAFNAV or NORBA in this text after translation, so
    // a translation has to keep both words.
    PostProcessore =
        ElencoImporta(PaginaImpostazioni, "PostProcessore",
                      {"NORBA Post Processing", "GRAFNAV (richiede installazione del programma)"});
    VersionePostProcessore =
        PulsanteImporta(PaginaImpostazioni, "VersionePostProcessore",
                        "Visualizza versione del programma di post-processing");
    EtichettaCartellaPostProcessore =
        EtichettaNominata(PaginaImpostazioni, "EtichettaCartellaPostProcessore",
                          "Directory del programma di post-processing:");
    CartellaPostProcessore =
        PulsanteImporta(PaginaImpostazioni, "CartellaPostProcessore",
                        "Imposta cartella di lavoro del programma di post-processing");
    InfoPostProcessore = EtichettaNominata(PaginaImpostazioni, "InfoPostProcessore", "Info prog");
    InfoPostProcessore->setStyleSheet("color: navy");
    ProfiloCalcolo = ElencoImporta(PaginaImpostazioni, "ProfiloCalcolo", {""}, true);
    ElevazioneMinima = ElencoImporta(PaginaImpostazioni, "ElevazioneMinima",
                                     {"7.0", "9.0", "10.0", "11.0", "12.0", "13.0", "15.0"}, true);
    const QStringList stringhe = {"Stringa in nome punto (Station)",
                                  "Stringa in osservazione (Remarks)",
                                  "Stringa in descrizione (Description)"};
    // One entry of its own plus the three shared ones gives indexes 0 to 3, here and in NotaPunto.
    // CaricaImpostazioniImportaGps clamps the stored choices to that range.
    NomePunto = ElencoImporta(PaginaImpostazioni, "NomePunto",
                              QStringList{"Numerazione automatica"} + stringhe);
    NotaPunto =
        ElencoImporta(PaginaImpostazioni, "NotaPunto", QStringList{"Nessuna nota"} + stringhe);
    ElaborazionePer =
        ElencoImporta(PaginaImpostazioni, "ElaborazionePer",
                      {"Locali", "UTM", "Pregeo", "Locali (dislivello)", "UTM (dislivello)"});
    MatriceGps = ElencoImporta(PaginaImpostazioni, "MatriceGps", {"No", "Si"});
    FusioneStazioni = ElencoImporta(PaginaImpostazioni, "FusioneStazioni", {"No", "Si "});
    Numerazione = ElencoImporta(PaginaImpostazioni, "Numerazione",
                                {"No (mantieni nomi originali)", "Aggiungi una lettera",
                                 "Prosegui dalla prima rover", "Progressiva (rinomina tutti)"});
    SpostaBase = ElencoImporta(PaginaImpostazioni, "SpostaBase", {"No", "Si "});
    UsaGlonass = ElencoImporta(PaginaImpostazioni, "UsaGlonass",
                               {"Default", "Automatico", "Forza solo GPS", "Forza GPS+GLONASS"});
    ModalitaKAR = ElencoImporta(PaginaImpostazioni, "ModalitaKAR",
                                {"Default", "Automatico", "Si", "No", "Manuale"});
    PrecisioneTempo = ElencoImporta(PaginaImpostazioni, "PrecisioneTempo",
                                    {"Rapida (sconsigliata)", "Standard", "Precisa (consigliata)"});
    CancellaTemporanei =
        CasellaNominata(PaginaImpostazioni, "CancellaTemporanei", "Elimina file temporanei");
    Statica =
        CasellaNominata(PaginaImpostazioni, "Statica", "Importa punti di posizionamento statico");
    // Both boxes are hidden, but their values still come from the settings and are read by
    // OpzioniElaborazione.
    CancellaTemporanei->hide();
    Statica->hide();
    AlTermine = ElencoImporta(PaginaImpostazioni, "AlTermine",
                              {"Interrompi", "Edita", "Elabora e disegna"});
    DisponiImpostazioni();
    // Two lists share this slot: the processor decides which controls are visible, and the purpose
    // of the processing decides whether the matrix and the numbering are enabled.
    connect(PostProcessore, &QComboBox::currentIndexChanged, this,
            &TFinImpElabGrafNav::PostProcessoreCambiato);
    connect(ElaborazionePer, &QComboBox::currentIndexChanged, this,
            &TFinImpElabGrafNav::PostProcessoreCambiato);
    return PaginaImpostazioni;
}

void TFinImpElabGrafNav::DisponiImpostazioni() {
    auto* griglia = new QGridLayout(PaginaImpostazioni);
    // r advances with the last widget of a row, so those added before the ++ share that row.
    // Processor, folder and program information take rows 0 to 2, the thirteen lists rows 3 to 15
    // and the two boxes rows 16 and 17.
    int r = 0;
    RigaEtichettata(griglia, r, "Elabora dati con:", PostProcessore);
    griglia->addWidget(VersionePostProcessore, r++, 2);
    griglia->addWidget(EtichettaCartellaPostProcessore, r, 0);
    griglia->addWidget(CartellaPostProcessore, r++, 2);
    griglia->addWidget(InfoPostProcessore, r++, 0, 1, 3);
    for (const auto& [etichetta, elenco] :
         std::initializer_list<std::pair<const char*, QComboBox*>>{
             {"Profilo di calcolo:", ProfiloCalcolo},
             {"Elevazione minima satelliti:", ElevazioneMinima},
             {"Nome del punto:", NomePunto},
             {"Nota del punto:", NotaPunto},
             {"Elaborazione per:", ElaborazionePer},
             {"Importa matrice GPS:", MatriceGps},
             {"Fusione di stazioni:", FusioneStazioni},
             {"Numerazione:", Numerazione},
             {"Sposta base su primo punto:", SpostaBase},
             {"Usa satelliti Glonass:", UsaGlonass},
             {"Elabora in modalità KAR:", ModalitaKAR},
             {"Precisione\\tempo:", PrecisioneTempo},
             {"Al termine:", AlTermine}})
        RigaEtichettata(griglia, r++, etichetta, elenco);
    griglia->addWidget(CancellaTemporanei, r++, 0, 1, 2);
    griglia->addWidget(Statica, r, 0, 1, 2);
}

// The constructor calls this last, because the layout of the form takes in Pagine with its pages.
void TFinImpElabGrafNav::CreaPiede() {
    Chiudi = Pulsante(this, "Chiudi", "Chiudi", nullptr, InvioPulsante::AncheAttivo);
    UltimaElaborazione = PulsanteAzione(this, "UltimaElaborazione",
                                        "Visualizza dati ultima elaborazione di questo lavoro",
                                        &TFinImpElabGrafNav::UltimaElaborazioneClick);
    EditaPosizioni = PulsanteAzione(this, "EditaPosizioni", "Edita archivio delle posizioni",
                                    &TFinImpElabGrafNav::EditaPosizioniClick);
    SommaRegistrazioni =
        PulsanteImporta(this, "SommaRegistrazioni", "Somma file registrazioni gps in unico file");
    EditaPosizioni->hide();
    SommaRegistrazioni->hide();
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Pagine, 1);
    colonna->addLayout(
        RigaPulsantiPiede({UltimaElaborazione, EditaPosizioni, SommaRegistrazioni}, {Chiudi}));
    // "Chiudi" stores the traverse on the page before the form goes.
    connect(Chiudi, &QPushButton::clicked, this, &TFinImpElabGrafNav::SalvaPoligonaleCorrente);
    // Slots run in the order in which they were connected, so reject() closes the form after the
    // traverse has been saved.
    connect(Chiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// Defaulted here, where the included headers have defined ServerBasi, which the form owns through
// ServerBasiAperto.
TFinImpElabGrafNav::~TFinImpElabGrafNav() = default;

// Stores what is on screen when the focus moves. No event is held back: all of them go on to the
// base class, so the boxes behave as usual.
bool TFinImpElabGrafNav::eventFilter(QObject* oggetto, QEvent* evento) {
    // The traverse on the page is stored before another one is chosen.
    if (evento->type() == QEvent::FocusIn &&
        (oggetto == Poligonale || oggetto == Poligonale->lineEdit()))
        SalvaPoligonaleCorrente();
    // Leaving a field stores the recording. On a click Qt moves the focus before the table
    // receives the press, so the text goes to the cell it was typed for and not to the one
    // clicked. The position and the file have a step of their own before being stored.
    if (evento->type() == QEvent::FocusOut && RiquadroRegistrazione->isVisible()) {
        if (oggetto == PosizioneRegistrazione || oggetto == PosizioneRegistrazione->lineEdit())
            PosizioneRegistrazioneUscita();
        else if (oggetto == FileRegistrazione || oggetto == FileRegistrazione->lineEdit())
            FileRegistrazioneUscita();
        else
            MemorizzaDatiRegistrazione();
    }
    return FinestraModulo::eventFilter(oggetto, evento);
}

// This is a row of the table, not an index into Griglia(): 0 is the header, recordings start at 1
// and -1 means no current cell. Table row 3 is therefore element 2 of the grid.
int TFinImpElabGrafNav::RigaCorrente() const {
    return Registrazioni->currentRow();
}

// Returns the whole packed recording and not the short code on display. A cell that has no item
// yet gives an empty string.
QString TFinImpElabGrafNav::TestoCella(int riga, int colonna) const {
    const QTableWidgetItem* item = Registrazioni->item(riga, colonna);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// A cell has two texts: the Codice to display and the complete recording under Qt::UserRole, which
// TestoCella and the delegate read. setItem passes the new item to the table, which deletes the
// one it replaces.
void TFinImpElabGrafNav::ImpostaCella(int riga, int colonna, const QString& testo) {
    auto* item =
        new QTableWidgetItem(testo.isEmpty() ? QString() : InfoRegistrazione::Leggi(testo).Codice);
    item->setData(Qt::UserRole, testo);
    Registrazioni->setItem(riga, colonna, item);
}

// Copies the recordings out of the table without the header. The row operations change this copy
// and give it back to ImpostaGriglia.
GrigliaRegistrazioni TFinImpElabGrafNav::Griglia() const {
    GrigliaRegistrazioni griglia;
    for (int r = 1; r < Registrazioni->rowCount(); ++r)
        griglia.push_back({TestoCella(r, 0), TestoCella(r, 1)});
    return griglia;
}

// Rewrites the whole table, header included, so three recordings make four rows. Signals are
// blocked because a change in the number of rows can move the current cell, and the slot would
// show a row not yet written. Callers that need a given cell select it again afterwards.
void TFinImpElabGrafNav::ImpostaGriglia(const GrigliaRegistrazioni& griglia) {
    const QSignalBlocker blocco(Registrazioni);
    Registrazioni->setRowCount(int(griglia.size()) + 1);
    const char* testata[] = {"MASTER", "ROVER"};
    for (int c = 0; c < 2; ++c) {
        auto* item = new QTableWidgetItem(Traduci(testata[c]));
        // With this flag alone the header cells can be neither selected nor edited.
        item->setFlags(Qt::ItemIsEnabled);
        Registrazioni->setItem(0, c, item);
    }
    for (std::size_t n = 0; n < griglia.size(); ++n) {
        ImpostaCella(int(n) + 1, 0, griglia[n].Base);
        ImpostaCella(int(n) + 1, 1, griglia[n].Rover);
    }
    Registrazioni->viewport()->update();
}

// Unpacks a recording into the panel, the reverse of MemorizzaDatiRegistrazione. It does not touch
// the table, so the caller has to pass the content of the current cell, where the panel will be
// stored later.
void TFinImpElabGrafNav::MostraDatiRegistrazione(const QString& cella, bool base) {
    const InfoRegistrazione info = InfoRegistrazione::Leggi(cella);
    {
        // Both signals lead to MemorizzaDatiRegistrazione. Without the blockers, setting the
        // height would store the panel half filled: the new file together with the position and
        // the station of the cell shown before.
        const QSignalBlocker b1(AltezzaAntenna), b2(PuntiDaImportare);
        RiquadroRegistrazione->show();
        CodiceRegistrazione->setEditText(info.Codice);
        FileRegistrazione->setEditText(info.File);
        FileRegistrazione->setToolTip(info.File);
        // Remembered so that FileRegistrazioneUscita can tell a path the user has changed from the
        // one loaded here.
        RegistrazioneMostrata = info.File;
        AltezzaAntenna->setEditText(info.AltezzaAntenna);
        PuntiDaImportare->setCurrentIndex(0);
        PosizioneRegistrazione->setEditText(info.Posizione);
        NomeStazione->setEditText(info.Stazione);
    }
    EtichettaPosizione->setText(base ? Traduci("Posizione del master:")
                                     : Traduci("Posizione di inizializzazione della rover:"));
    // These controls are hidden for a rover but have been filled all the same, so storing the
    // panel writes back the values the cell already had.
    for (QWidget* w : std::initializer_list<QWidget*>{
             AltezzaAntenna, EtichettaAltezzaAntenna, PosizioneRegistrazione, EtichettaPosizione,
             SalvaPosizione, CalcolaPosizioneMedia, NomeStazione, EtichettaNomeStazione,
             BaseDaDatalogger, BaseDaServer})
        w->setVisible(base);
    PoligonaleDellaRover->setVisible(!base);
}

// Packs the whole panel into the current cell. It can be called at any time: with the panel
// hidden, on the header row or without a current cell it returns at once, so the header is not
// overwritten.
void TFinImpElabGrafNav::MemorizzaDatiRegistrazione() {
    const int riga = Registrazioni->currentRow(), colonna = Registrazioni->currentColumn();
    if (!RiquadroRegistrazione->isVisible() || riga < 1 || colonna < 0)
        return;
    // The fields are given by position, so this order must match the declaration of
    // InfoRegistrazione. The last one is an index written as text, "0" for the first entry of the
    // import list.
    const InfoRegistrazione info{
        CodiceRegistrazione->currentText(),    FileRegistrazione->currentText(),
        PosizioneRegistrazione->currentText(), NomeStazione->currentText(),
        AltezzaAntenna->currentText(),         QString::number(PuntiDaImportare->currentIndex())};
    ImpostaCella(riga, colonna, info.Testo());
    Registrazioni->viewport()->update();
}

void TFinImpElabGrafNav::MostraCellaCorrente() {
    const int riga = Registrazioni->currentRow(),
              colonna = std::max(0, Registrazioni->currentColumn());
    if (riga < 1)
        return;
    MostraDatiRegistrazione(TestoCella(riga, colonna), colonna == 0);
}

// The arguments serve to discard the header and a current cell that no longer exists (-1). The
// content is then read from the table, which has already moved to the new cell when the signal
// arrives.
void TFinImpElabGrafNav::RegistrazioniCellaScelta(int riga, int colonna) {
    if (riga < 1 || colonna < 0)
        return;
    MostraCellaCorrente();
}

// Without a selected recording it works on table row 1, that is index 0. Row and column are read
// before ImpostaGriglia, because rewriting the table can move the current cell.
void TFinImpElabGrafNav::InserisciRigaClick() {
    const int riga = std::max(1, RigaCorrente()),
              colonna = std::max(0, Registrazioni->currentColumn());
    GrigliaRegistrazioni griglia = Griglia();
    InserisciRigaRegistrazioni(griglia, riga - 1);
    ImpostaGriglia(griglia);
    Registrazioni->setCurrentCell(riga, colonna);
    // setCurrentCell emits nothing when the cell was already current, so without this call the
    // panel could keep the data of the recording that was there before the change.
    MostraCellaCorrente();
}

// Adds an empty pair at the end and leaves the selection where it was, or on row 1 if no recording
// was selected.
void TFinImpElabGrafNav::AppendiRigaClick() {
    GrigliaRegistrazioni griglia = Griglia();
    griglia.push_back({});
    const int colonna = std::max(0, Registrazioni->currentColumn());
    const int riga = std::max(1, RigaCorrente());
    ImpostaGriglia(griglia);
    Registrazioni->setCurrentCell(riga, colonna);
    MostraCellaCorrente();
}

void TFinImpElabGrafNav::CancellaRigaClick() {
    const int riga = RigaCorrente();
    if (riga < 1 || Registrazioni->rowCount() <= 1)
        return;
    const int colonna = std::max(0, Registrazioni->currentColumn());
    GrigliaRegistrazioni griglia = Griglia();
    // The call returns the index of the recording to select next; one more gives the table row, so
    // index 1 selects row 2.
    const int corrente = CancellaRigaRegistrazioni(griglia, riga - 1);
    ImpostaGriglia(griglia);
    Registrazioni->setCurrentCell(corrente + 1, colonna);
    MostraCellaCorrente();
}

// Takes over a newly chosen file: name and antenna height are derived again from it, and the cell
// is written at the end.
void TFinImpElabGrafNav::RegistrazioneScelta() {
    RegistrazioneMostrata = FileRegistrazione->currentText();
    // An empty answer leaves the present height alone. A different height fires
    // currentTextChanged, which stores the panel while it still has the old name; the call at the
    // end stores it again with the new one, so it must stay last.
    const QString altezza = AltezzaAntennaStazione(FileRegistrazione->currentText());
    if (!altezza.isEmpty())
        AltezzaAntenna->setEditText(altezza);
    // Drops the folder and the last extension: "dati/BASE.01.GPB" gives "BASE.01".
    CodiceRegistrazione->setEditText(
        QFileInfo(FileRegistrazione->currentText()).completeBaseName());
    MemorizzaDatiRegistrazione();
}

// Name and height are derived again when the path differs from the one loaded. Doing it at each
// exit would overwrite a height the user has typed for the same file.
void TFinImpElabGrafNav::FileRegistrazioneUscita() {
    if (FileRegistrazione->currentText() == RegistrazioneMostrata)
        MemorizzaDatiRegistrazione();
    else
        RegistrazioneScelta();
}

// The dialog gets the current file as its starting point if it exists on disk, otherwise no path.
// A cancelled choice comes back empty and leaves the recording as it is.
void TFinImpElabGrafNav::SfogliaRegistrazioneClick() {
    const QString attuale = FileRegistrazione->currentText();
    const QString scelto = UI().ScegliFileDaAprire(Traduci("Registrazione"),
                                                   QFileInfo::exists(attuale) ? attuale : QString(),
                                                   Traduci(FiltroRegistrazioniImporta));
    if (scelto.isEmpty())
        return;
    FileRegistrazione->setEditText(scelto);
    RegistrazioneScelta();
}

void TFinImpElabGrafNav::CaricaElencoRilievi() {
    // The :: selects the free function; without it the name would find this member, which returns
    // nothing.
    Rilievi = ::CaricaElencoRilievi();
    NomeRilievo->clear();
    NomeRilievo->addItems(Rilievi.Nomi);
    // Filling an empty list makes its first name current. The text is cleared so that a survey the
    // user has not picked is not saved over or appended.
    NomeRilievo->setEditText(QString());
}

// Saves the current row under the name in the box. Refusals and questions come before
// SalvaRilievo, so an early exit leaves the stored surveys and the list untouched.
void TFinImpElabGrafNav::MemorizzaRilievoClick() {
    const int riga = RigaCorrente();
    if (riga < 1) {
        MostraMessaggio(Traduci("Selezionare una voce dalla tabella per salvarla"),
                        MB_OK | MB_ICONQUESTION);
        return;
    }
    const RigaRegistrazioni registrazioni = Griglia()[static_cast<std::size_t>(riga - 1)];
    const RilievoDaSalvare rilievo = PreparaRilievo(registrazioni, NomeRilievo->currentText());
    if (rilievo.Rifiuto)
        return MostraAvvisoCalcolo(rilievo.Rifiuto);
    // The second question, on overwriting, is asked when the first was answered with yes and the
    // survey already exists. Any answer other than yes ends here.
    if (MostraMessaggio(DomandaSalvaRilievo(rilievo), MB_YESNO | MB_ICONQUESTION) != IDYES ||
        (rilievo.Esistente &&
         MostraMessaggio(DomandaSovrascriviRilievo(rilievo), MB_YESNO | MB_ICONQUESTION) != IDYES))
        return;
    // The count taken before saving tells which names are new: with 5 before and 6 after, mid(5)
    // adds the last one to the box. If the list has not grown, nothing is added twice.
    const qsizetype prima = Rilievi.Nomi.size();
    const AvvisoCalcolo rifiuto = SalvaRilievo(registrazioni, rilievo, Rilievi);
    MostraAvvisoCalcolo(rifiuto);
    if (!rifiuto)
        NomeRilievo->addItems(Rilievi.Nomi.mid(prima));
}

// The row is read into a local variable first, so a refusal leaves the table as it was. An
// accepted survey goes to the end, after the rows already there.
void TFinImpElabGrafNav::AppendiRilievoClick() {
    RigaRegistrazioni riga;
    if (const AvvisoCalcolo rifiuto =
            LeggiRigaRilievo(NomeRilievo->currentText().trimmed(), Rilievi, riga))
        return MostraAvvisoCalcolo(rifiuto);
    GrigliaRegistrazioni griglia = Griglia();
    griglia.push_back(riga);
    ImpostaGriglia(griglia);
}

void TFinImpElabGrafNav::PalmareRegistrazioneClick() {
    const QString copiata = ImportaFileDaPalmare(0);
    if (!copiata.isEmpty())
        FileRegistrazione->setEditText(copiata);
    RegistrazioneScelta();
}

// This is the report that MostraCaricamento writes: the path is built from the same folder and job
// name, so a new load replaces the previous one.
void TFinImpElabGrafNav::UltimaElaborazioneClick() {
    ApriFileEditor(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".DPP", "Courier",
                   false, true);
}

// The box is updated first because MemorizzaDatiRegistrazione reads the position from there.
void TFinImpElabGrafNav::PosizioneRegistrazioneUscita() {
    PosizioneRegistrazione->setEditText(PosizioneSenzaNome(PosizioneRegistrazione->currentText()));
    MemorizzaDatiRegistrazione();
}

void TFinImpElabGrafNav::PostProcessoreCambiato() {
    const QString scelto = PostProcessore->currentText().toUpper();
    const bool grafNav = scelto.contains("GRAFNAV");
    // Folder and program information depend on the processor alone. Comparing with
    // UltimoPostProcessore leaves them alone when the slot was called by a change in
    // ElaborazionePer.
    if (PostProcessore->currentIndex() != UltimoPostProcessore) {
        CartellaPostProcessore->setVisible(grafNav);
        EtichettaCartellaPostProcessore->setVisible(grafNav);
        InfoPostProcessore->setVisible(scelto.contains("NORBA"));
        UltimoPostProcessore = PostProcessore->currentIndex();
    }
    for (QComboBox* elenco : {ProfiloCalcolo, NomePunto, NotaPunto, ModalitaKAR})
        elenco->setVisible(grafNav);
    PrecisioneTempo->setVisible(!grafNav);
    // Enabling does more than change the look: OpzioniElaborazione takes the matrix as 0 while
    // MatriceGps is disabled, whatever entry it shows.
    const bool pregeo = ElaborazionePer->currentText().toUpper().contains("PREGEO");
    Numerazione->setEnabled(pregeo);
    MatriceGps->setEnabled(pregeo);
}

// Refills both position lists without losing what is typed in them: clear() empties the text too,
// so it is saved before and put back after. Without a result from CaricaElencoPosizioni the lists
// stay as they are.
void TFinImpElabGrafNav::RiempiElenchiPosizioni() {
    const std::optional<QStringList> voci = CaricaElencoPosizioni();
    if (!voci)
        return;
    for (QComboBox* elenco : {PosizioneRegistrazione, PosizioneBase}) {
        const QString testo = elenco->currentText();
        const QSignalBlocker blocco(elenco);
        elenco->clear();
        elenco->addItems(*voci);
        elenco->setEditText(testo);
    }
}

// The box shows the position as it stands after the call, stored or not. The lists are read again
// when something has been stored, so that the new entry appears in both.
void TFinImpElabGrafNav::MemorizzaPosizione(QComboBox* elenco) {
    QString posizione = elenco->currentText();
    const bool memorizzata = MemorizzaPosizioneBase(posizione);
    elenco->setEditText(posizione);
    if (memorizzata)
        RiempiElenchiPosizioni();
}

// Writes the mean position into the given box when the calculation succeeds and leaves the box
// alone otherwise. The result tells the caller whether there is something new to store.
bool TFinImpElabGrafNav::PosizioneMedia(const QString& registrazione, QComboBox* elenco) {
    const std::optional<QString> posizione =
        CalcolaPosizioneMediaPunto(registrazione, OpzioniElaborazione());
    if (posizione)
        elenco->setEditText(*posizione);
    return posizione.has_value();
}

void TFinImpElabGrafNav::VerificaClick() {
    // The check reads the table, so text still in the panel has to reach its cell first.
    MemorizzaDatiRegistrazione();
    QList<RigaVerificaBaseRover> righe;
    for (const RigaRegistrazioni& riga : Griglia())
        righe.push_back({riga.Base, riga.Rover});
    VerificaRigheBaseRover(righe, OpzioniElaborazione());
}
void TFinImpElabGrafNav::VerificaCoppiaClick() {
    VerificaCoppiaBaseRover(FileBase->text(), FileRover->text(), OpzioniElaborazione());
}
// The position goes first because storing it can change the text in the box; the cell then
// receives the final form.
void TFinImpElabGrafNav::SalvaPosizioneClick() {
    MemorizzaPosizione(PosizioneRegistrazione);
    MemorizzaDatiRegistrazione();
}
void TFinImpElabGrafNav::MemorizzaBaseClick() {
    MemorizzaPosizione(PosizioneBase);
}
void TFinImpElabGrafNav::EditaPosizioniClick() {
    EditaArchivioPosizioni();
    RiempiElenchiPosizioni();
}
void TFinImpElabGrafNav::CalcolaPosizioneMediaClick() {
    if (PosizioneMedia(FileRegistrazione->currentText(), PosizioneRegistrazione))
        MemorizzaDatiRegistrazione();
}
void TFinImpElabGrafNav::PosizioneMediaBaseClick() {
    PosizioneMedia(FileBase->text(), PosizioneBase);
}
// Passes the table to AggiungiPoligonaleARover as lists of strings and rebuilds it from what comes
// back. A refusal returns before the table is touched.
void TFinImpElabGrafNav::PoligonaleDellaRoverClick() {
    MemorizzaDatiRegistrazione();
    QList<QStringList> griglia;
    for (const RigaRegistrazioni& riga : Griglia())
        griglia.append({riga.Base, riga.Rover});
    // Here riga is an index into the data, one less than the table row, and the 1 is added back
    // when the cell is selected. The traverse is taken as it stands on its page.
    const int riga = RigaCorrente() - 1, colonna = Registrazioni->currentColumn();
    if (!AggiungiPoligonaleARover(griglia, riga, colonna, RighePoligonaleGriglia()))
        return;
    GrigliaRegistrazioni nuova;
    for (const QStringList& celle : griglia)
        nuova.push_back({celle.value(0), celle.value(1)});
    ImpostaGriglia(nuova);
    Registrazioni->setCurrentCell(riga + 1, colonna);
    MostraCellaCorrente();
}

// The server object is created at the first request and then kept, so later downloads in the same
// dialog reuse it.
ServerBasi& TFinImpElabGrafNav::Basi() {
    if (!ServerBasiAperto)
        ServerBasiAperto = std::make_unique<ServerBasi>();
    return *ServerBasiAperto;
}

// The cell is written before it is selected, because the change of cell makes the slot read it.
// When the base was already current no signal comes, and the direct call fills the panel.
void TFinImpElabGrafNav::BaseScaricata(int riga, const QString& cellaBase) {
    ImpostaCella(riga, 0, cellaBase);
    Registrazioni->setCurrentCell(riga, 0);
    MostraDatiRegistrazione(cellaBase, true);
    Registrazioni->viewport()->update();
}

void TFinImpElabGrafNav::BaseDaDataloggerClick() {
    // A tool button takes no focus on a click, so text still being typed has not been stored by
    // eventFilter. It is stored here before the two cells are read.
    MemorizzaDatiRegistrazione();
    const int riga = RigaCorrente();
    if (riga < 1)
        return;
    QString base = TestoCella(riga, 0);
    if (CaricaBaseDatalogger(base, TestoCella(riga, 1)))
        BaseScaricata(riga, base);
}

// Same steps as BaseDaDataloggerClick, with the base fetched through Basi(). The table changes if
// ScaricaBaseRover succeeds.
void TFinImpElabGrafNav::BaseDaServerClick() {
    MemorizzaDatiRegistrazione();
    const int riga = RigaCorrente();
    if (riga < 1)
        return;
    QString base = TestoCella(riga, 0);
    if (ScaricaBaseRover(Basi(), base, TestoCella(riga, 1)))
        BaseScaricata(riga, base);
}

// Each row comes out with exactly ColonnePoligonale texts, empty where the table has no item.
// Callers can therefore index a column, as StazioneDaPalmareClick does with PolFile.
RighePoligonale TFinImpElabGrafNav::RighePoligonaleGriglia() const {
    RighePoligonale righe;
    for (int r = 1; r < StazioniPoligonale->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < ColonnePoligonale; ++c) {
            const QTableWidgetItem* item = StazioniPoligonale->item(r, c);
            riga.append(item ? item->text() : QString());
        }
        righe.append(riga);
    }
    return righe;
}

// Rewrites the traverse table, with the header in row 0 and station n in row n + 1. Rows shorter
// than the table are accepted, since value() gives an empty text for a missing column.
void TFinImpElabGrafNav::ImpostaRighePoligonale(const RighePoligonale& righe, int corrente) {
    static const char* const testata[ColonnePoligonale] = {
        "BASE", "DELTA X", "DELTA Y", "DELTA Z", "DIST/DISL", "FILE MASTER", "X",
        "Y",    "Z",       "SQM E",   "SQM N",   "SQM Q",     "EPOCHE"};
    StazioniPoligonale->setRowCount(int(righe.size()) + 1);
    QFont grassetto = StazioniPoligonale->font();
    grassetto.setBold(true);
    for (int c = 0; c < ColonnePoligonale; ++c) {
        auto* item = new QTableWidgetItem(Traduci(testata[c]));
        item->setFlags(Qt::ItemIsEnabled);
        item->setFont(grassetto);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor(192, 192, 192));
        StazioniPoligonale->setItem(0, c, item);
    }
    // The principal station's unused cells in grey, its others pink, the stations cyan.
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < ColonnePoligonale; ++c) {
            auto* item = new QTableWidgetItem(righe[r].value(c));
            const bool inutile = r == 0 && ((c >= PolDeltaX && c <= PolDistDisl) || c >= PolSqmE);
            item->setBackground(r > 0     ? QColor(170, 255, 255)
                                : inutile ? QColor(128, 128, 128)
                                          : QColor(255, 204, 204));
            StazioniPoligonale->setItem(r + 1, c, item);
        }
    // The requested station is kept inside the rows: with 3 rows, 5 becomes 2, that is table row
    // 3. The inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in
    // order.
    StazioniPoligonale->setCurrentCell(std::clamp(corrente, 0, std::max(0, int(righe.size()) - 1)) +
                                           1,
                                       std::max(0, StazioniPoligonale->currentColumn()));
}

// An index into the stations: 0 is the principal one, -1 the header and -2 no current cell.
// Callers either raise a negative value to 0 or give up.
int TFinImpElabGrafNav::RigaPoligonaleCorrente() const {
    return StazioniPoligonale->currentRow() - 1;
}

// Saves the rows on screen under the name now in the box, so it has to run before that name
// changes. This is why it is tied to entering the box, leaving the page and closing the form.
void TFinImpElabGrafNav::SalvaPoligonaleCorrente() const {
    SalvaPoligonale(Poligonale->currentText(), RighePoligonaleGriglia());
}

// Clearing the list also clears the text, so the current name is kept aside and put back.
void TFinImpElabGrafNav::ElencaPoligonaliCombo() {
    const QString nome = Poligonale->currentText();
    Poligonale->clear();
    Poligonale->addItems(ElencaPoligonali());
    Poligonale->setEditText(nome);
}

void TFinImpElabGrafNav::PoligonaleClick() {
    ImpostaRighePoligonale(CaricaPoligonale(Poligonale->currentText()));
}

// Adding means saving the rows on screen under the typed name; the list is then read again to
// include it.
void TFinImpElabGrafNav::AggiungiPoligonaleClick() {
    SalvaPoligonaleCorrente();
    ElencaPoligonaliCombo();
}

void TFinImpElabGrafNav::EliminaPoligonaleClick() {
    QString nome = Poligonale->currentText();
    RighePoligonale righe = RighePoligonaleGriglia();
    if (!CancellaPoligonale(nome, righe))
        return;
    // Name and rows are shown as CancellaPoligonale leaves them. The name goes into the box first
    // because ElencaPoligonaliCombo keeps the text it finds there.
    Poligonale->setEditText(nome);
    ElencaPoligonaliCombo();
    ImpostaRighePoligonale(righe);
}

void TFinImpElabGrafNav::InserisciStazioneClick() {
    const int corrente = std::max(0, RigaPoligonaleCorrente());
    RighePoligonale righe = RighePoligonaleGriglia();
    InserisciRigaPoligonale(righe, corrente);
    ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::AppendiStazioneClick() {
    const int corrente = std::max(0, RigaPoligonaleCorrente());
    RighePoligonale righe = RighePoligonaleGriglia();
    righe.append(RigaPoligonaleVuota());
    ImpostaRighePoligonale(righe, corrente);
}

// If the last station is deleted the old index is past the end, and ImpostaRighePoligonale brings
// it back: with 3 rows left, 3 becomes 2.
void TFinImpElabGrafNav::EliminaStazioneClick() {
    int corrente = RigaPoligonaleCorrente();
    if (corrente < 0)
        return;
    RighePoligonale righe = RighePoligonaleGriglia();
    CancellaRigaPoligonale(righe, corrente);
    ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::StazioneDaFileClick() {
    const int corrente = RigaPoligonaleCorrente();
    RighePoligonale righe = RighePoligonaleGriglia();
    if (corrente >= 0 && ScegliFilePoligonale(Poligonale->currentText(), righe, corrente))
        ImpostaRighePoligonale(righe, corrente);
}

// Copies a recording from the handheld and puts its path in the current station. The traverse is
// saved at once, and an interrupted copy leaves rows and file unchanged.
void TFinImpElabGrafNav::StazioneDaPalmareClick() {
    const int corrente = RigaPoligonaleCorrente();
    if (corrente < 0)
        return;
    const QString copiata = ImportaFileDaPalmare(1);
    if (copiata.isEmpty())
        return;
    RighePoligonale righe = RighePoligonaleGriglia();
    righe[corrente][PolFile] = copiata;
    ImpostaRighePoligonale(righe, corrente);
    SalvaPoligonaleCorrente();
}

// The station must be selected before anything is downloaded. ChiediDataRegistrazione is handed
// over as a function, so the date is asked for from inside the download.
void TFinImpElabGrafNav::StazioneDaServerClick() {
    const int corrente = RigaPoligonaleCorrente();
    RighePoligonale righe = RighePoligonaleGriglia();
    if (corrente >= 0 && ScaricaBaseStazione(Basi(), Poligonale->currentText(), righe, corrente,
                                             ChiediDataRegistrazione))
        ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::CalcolaPoligonaleClick() {
    const int corrente = std::max(0, RigaPoligonaleCorrente());
    RighePoligonale righe = RighePoligonaleGriglia();
    const OpzioniElaborazioneGPS opzioni = OpzioniElaborazione();
    // The external program gets the rows and the table stays as it is. The internal calculation
    // changes the local copy, which is shown when it succeeds.
    if (opzioni.GrafNav) {
        CalcolaPoligonaleGrafNav(righe);
        return;
    }
    if (CalcolaPoligonaleInterna(Poligonale->currentText(), righe, opzioni.SoloGPS,
                                 opzioni.ElevazioneMinima))
        ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::StampaDatiPoligonaleClick() {
    StampaPoligonale(Poligonale->currentText(), RighePoligonaleGriglia());
}

// Fills the form before it is shown. The positions and profiles are listed first and the stored
// texts set afterwards, so the refilling cannot replace them.
void TFinImpElabGrafNav::CaricaImpostazioniImportaGps() {
    const ImpostazioniImportaGps zov = LeggiImpostazioniImportaGps();
    RiempiElenchiPosizioni();
    ProfiloCalcolo->clear();
    ProfiloCalcolo->addItems(CaricaProfiliGrafNav());
    FileBase->setText(zov.BaseFile);
    PosizioneBase->setEditText(zov.BasePos);
    NomeBase->setEditText(zov.BaseName);
    AltezzaAntennaBase->setEditText(zov.BaseHAnt);
    FileRover->setText(zov.RoverFile);
    AltezzaAntennaRover->setEditText(zov.RoverHAnt);
    // The settings page holds the same values at every opening.
    PostProcessore->setCurrentIndex(0);
    // Index 2 is Pregeo, so the numbering and the GPS matrix are enabled at opening.
    ElaborazionePer->setCurrentIndex(2);
    ElevazioneMinima->setEditText("10.0");
    ProfiloCalcolo->setEditText(QString());
    for (QComboBox* elenco :
         {FusioneStazioni, SpostaBase, AlTermine, Numerazione, UsaGlonass, ModalitaKAR})
        elenco->setCurrentIndex(0);
    PrecisioneTempo->setCurrentIndex(2);
    CancellaTemporanei->setChecked(zov.DelTmpFile);
    Statica->setChecked(zov.ImportStatic);
    Pagine->setCurrentWidget(PaginaMultipla);
    // The stored value is brought into 0 to 1, because an id with no button could not be selected;
    // a stored 7 becomes 1.
    SelezionaScelta(TipoCoordinate, std::clamp(zov.CoordType, 0, 1));
    ImpostaGriglia(LeggiGrigliaLavoro());
    Poligonale->addItems(ElencaPoligonali());
    Poligonale->setEditText(LeggiUltimaPoligonale());
    // Setting the text does not emit activated, so the rows of the last traverse are loaded
    // explicitly.
    ImpostaRighePoligonale(CaricaPoligonale(Poligonale->currentText()));
    const ScelteImportaStrumento strumento = LeggiScelteImportaStrumento();
    NomePunto->setCurrentIndex(std::clamp(strumento.ImportName, 0, NomePunto->count() - 1));
    NotaPunto->setCurrentIndex(std::clamp(strumento.ImportNote, 0, NotaPunto->count() - 1));
    MatriceGps->setCurrentIndex(std::clamp(strumento.ImportMatrix, 0, MatriceGps->count() - 1));
    // Called directly because setCurrentIndex emits nothing when the index is unchanged, and the
    // visible and enabled controls would not follow the lists.
    PostProcessoreCambiato();
}

void TFinImpElabGrafNav::SalvaImpostazioniImportaGps() const {
    // The stored settings are read again and changed in place, so fields that this form does not
    // set keep their values.
    ImpostazioniImportaGps zov = LeggiImpostazioniImportaGps();
    zov.BaseFile = FileBase->text();
    zov.BasePos = PosizioneBase->currentText();
    zov.BaseName = NomeBase->currentText();
    zov.BaseHAnt = AltezzaAntennaBase->currentText();
    zov.RoverFile = FileRover->text();
    zov.RoverHAnt = AltezzaAntennaRover->currentText();
    zov.DelTmpFile = CancellaTemporanei->isChecked();
    zov.ImportStatic = Statica->isChecked();
    // checkedId() is -1 with no button checked; that is saved as 0, local coordinates.
    zov.CoordType = std::max(0, TipoCoordinate->checkedId());
    zov.UsedPostProc = PostProcessore->currentIndex();
    zov.PCMode = zov.PageNum = Pagine->currentIndex();
    zov.ModExport = ElaborazionePer->currentIndex();
    zov.MinElevSat = ElevazioneMinima->currentText();
    zov.DefProfil = ProfiloCalcolo->currentText();
    zov.StFusion = FusioneStazioni->currentIndex();
    zov.BaseMove = SpostaBase->currentIndex();
    zov.ActionToEnd = AlTermine->currentIndex();
    zov.Numbering = Numerazione->currentIndex();
    zov.Precis_Time = PrecisioneTempo->currentIndex();
    zov.UseGlonass = UsaGlonass->currentIndex();
    zov.UseKAR = ModalitaKAR->currentIndex();
    ScriviImpostazioniImportaGps(zov);
    ScriviGrigliaLavoro(Griglia());
    ScriviUltimaPoligonale(Poligonale->currentText());
    ScriviScelteImportaStrumento(
        {NomePunto->currentIndex(), NotaPunto->currentIndex(), MatriceGps->currentIndex()});
}

// Lists the models of the job after the entry for a new one, which is always index 0: CaricaClick
// takes that index as the request for a new model.
void TFinImpElabGrafNav::CaricaModelli() {
    NomeModello->clear();
    NomeModello->addItem(VoceNuovoModello());
    NomeModello->addItems(LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro));
    const bool conDati = LavoroConPunti();
    RiquadroDatiEsistenti->setEnabled(conDati);
    SelezionaScelta(MantieniDati, 0);
    // A job without points but with a model gets that first model, index 1, so no further one is
    // created. A job with points, or without models, starts on the new one.
    NomeModello->setCurrentIndex(!conDati && NomeModello->count() > 1 ? 1 : 0);
}

// Turns the controls into the options used by checks, mean positions, traverses and loading, so
// they all run with what the form shows at that moment.
OpzioniElaborazioneGPS TFinImpElabGrafNav::OpzioniElaborazione() const {
    OpzioniElaborazioneGPS opzioni;
    opzioni.GrafNav = PostProcessore->currentText().toUpper().contains("GRAFNAV");
    opzioni.SoloGPS = UsaGlonass->currentIndex() == 2;
    bool numero = false;
    const double elevazione = ElevazioneMinima->currentText().trimmed().toDouble(&numero);
    opzioni.ElevazioneMinima = numero ? elevazione : 10;
    opzioni.PrecisioneTempo = PrecisioneTempo->currentIndex();
    opzioni.Covarianza = MatriceGps->isEnabled() ? MatriceGps->currentIndex() : 0;
    opzioni.PuntiStatici = Statica->isChecked();
    opzioni.Locali = TipoCoordinate->checkedId() == 0;
    opzioni.EliminaTemporanei = CancellaTemporanei->isChecked();
    return opzioni;
}

namespace {

// The file is opened without the text flag, so the line ends are written exactly as given here.
// The report is stored in the local 8-bit encoding, and the final flush tells whether the data
// could be handed to the system.
bool SalvaRapportoGps(const QString& file, const QStringList& righe) {
    QFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& riga : righe)
        uscita.write(riga.toLocal8Bit() + "\r\n");
    return uscita.flush();
}

} // namespace

// Runs the whole load: store the open panel, check the modules, prepare the model, process the
// rows, clean up and show the result. The early exits come before the first row is processed.
void TFinImpElabGrafNav::CaricaClick() {
    if (RiquadroRegistrazione->isVisible())
        MemorizzaDatiRegistrazione();
    const OpzioniElaborazioneGPS opzioni = OpzioniElaborazione();
    // The modules are checked before anything changes in the job: a load that cannot run
    // leaves no model behind. The other maker's processor writes no point: no model either.
    if (!opzioni.GrafNav && !PreparaModuliElaborazione())
        return;
    // A typed name leaves the index as it was, so the index and the text are both looked at: entry
    // 0, no entry or a blank name ask for a new model.
    const bool nuovoChiesto =
        NomeModello->currentIndex() <= 0 || NomeModello->currentText().trimmed().isEmpty();
    ModelloCaricamentoGPS modello;
    if (!opzioni.GrafNav) {
        modello = PreparaModelloCaricamentoGPS(NomeModello->currentText(), nuovoChiesto);
        MostraAvvisoCalcolo(modello.Avviso);
        // Without a model there is nowhere to put the points. The modules have already been
        // prepared, so their files are cleaned up before leaving.
        if (modello.Modello.isEmpty()) {
            PulisciFileElaborazione(opzioni.EliminaTemporanei);
            return;
        }
    }
    const std::vector<RigaDaElaborare> righe = RigheDaElaborare(Griglia());
    const QAbstractButton* coordinate = TipoCoordinate->checkedButton();
    QStringList rapporto =
        TestataRapportoGPS(GlobaliLavoro.NomeLavoro, int(righe.size()),
                           coordinate ? coordinate->text() : QString(), NomeModello->currentText());
    const bool importato = ElaboraRighe(righe, opzioni, modello, rapporto);
    if (!opzioni.GrafNav)
        PulisciFileElaborazione(opzioni.EliminaTemporanei);
    // A model created for this load is removed again if no row was imported, so that it does not
    // stay in the job empty. An existing model is left alone.
    if (modello.Nuovo && !importato)
        MostraAvvisoCalcolo(EliminaModelloCaricamentoVuoto(modello.Modello));
    RinumeraPuntiLavoro(Numerazione->currentIndex());
    SegnaLavoroImportato();
    MostraCaricamento(rapporto);
}

// Processes the rows in order and returns true if at least one was imported. A row that fails does
// not stop the others.
bool TFinImpElabGrafNav::ElaboraRighe(const std::vector<RigaDaElaborare>& righe,
                                      const OpzioniElaborazioneGPS& opzioni,
                                      const ModelloCaricamentoGPS& modello, QStringList& rapporto) {
    // "Cancella i dati esistenti" goes with each row until one has been imported: a first
    // row that fails must not make the later ones add to data the user chose to delete.
    bool svuota = MantieniDati->checkedId() == 1;
    bool importato = false;
    for (const RigaDaElaborare& riga : righe) {
        // The heading is written before the row is examined, so a row with an error also leaves a
        // trace in the report.
        rapporto << QString()
                 << "  " + Traduci("ELABORAZIONE") + " " + QString::number(riga.Numero);
        if (!riga.Errore.isEmpty()) {
            MostraMessaggio(riga.Errore, MB_OK | MB_ICONQUESTION);
            continue;
        }
        const QString titolo =
            TraduciFormato("Elaborazione riga %s: %s - %s",
                           {QString::number(riga.Numero), QFileInfo(riga.Base).fileName(),
                            QFileInfo(riga.Rover).fileName()});
        // This processor runs as a separate step and writes no points here: importato stays false
        // for its rows. The purpose is passed counting from 1, so Pregeo at index 2 becomes 3.
        if (opzioni.GrafNav) {
            ElaboraConGrafNav({riga.Base, riga.NomeBase, riga.PosizioneBase, riga.AltezzaBase,
                               riga.Rover, riga.AltezzaRover, titolo,
                               ElaborazionePer->currentIndex() + 1, ProfiloCalcolo->currentText(),
                               ElevazioneMinima->currentText()});
            continue;
        }
        rapporto << RigheRapportoRigaGPS(riga);
        if (ElaboraRiga(riga, opzioni,
                        {modello.Modello, modello.Nota, titolo, ElaborazionePer->currentIndex() + 1,
                         svuota},
                        rapporto)) {
            // With the deletion chosen and three rows of which the first fails, svuota is true for
            // rows 1 and 2 and false for row 3. The data are deleted once and the points of row 2
            // survive.
            importato = true;
            svuota = false;
        }
    }
    return importato;
}

bool TFinImpElabGrafNav::ElaboraRiga(const RigaDaElaborare& riga,
                                     const OpzioniElaborazioneGPS& opzioni,
                                     const DestinazionePuntiGPS& destinazione,
                                     QStringList& rapporto) const {
    CoppiaRegistrazioniGPS coppia;
    coppia.Base = riga.Base;
    coppia.Rover = riga.Rover;
    coppia.NomeBase = riga.NomeBase;
    coppia.PosizioneBase = riga.PosizioneBase;
    coppia.AltezzaBase = riga.AltezzaBase.trimmed().toDouble();
    // The options are shared by all the rows, so a copy takes the Sorgente of this one and the
    // next row starts from the common values.
    OpzioniElaborazioneGPS opzioniRiga = opzioni;
    opzioniRiga.Sorgente = riga.Scelta;
    // The master shift has no effect on the points in this system: the row is processed on
    // the mean position, which is what the report says.
    return ElaboraFileGPS(coppia, destinazione, opzioniRiga, rapporto);
}

// Closes the load: writes the report, opens it together with the points editor and ends the
// dialog. The form is hidden first so that it does not stand in front of the new windows.
void TFinImpElabGrafNav::MostraCaricamento(const QStringList& rapporto) {
    setProperty("Tag", AlTermine->currentIndex());
    hide();
    const QString dpp = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".DPP";
    // A report that cannot be written is announced, but the points are already in the job, so the
    // editor is opened all the same.
    if (!SalvaRapportoGps(dpp, rapporto))
        MostraMessaggio(TraduciFormato("Impossibile scrivere il file %s", {dpp}),
                        MB_OK | MB_ICONQUESTION);
    // The two flags are written before the editor is opened, so they are in place at that moment;
    // the other options go back as they were read.
    OpzioniEditaInputPunti colonne = LeggiOpzioniEditaInputPunti();
    colonne.NascDesc = false;
    colonne.NascNote = false;
    ScriviOpzioniEditaInputPunti(colonne);
    ApriFileEditor(dpp, "Courier", false, true);
    ApriEditaInputPunti(0);
    accept();
}

// Lets the user pick a recording on the handheld and returns the path of the copy. An interruption
// returns an empty string, which callers test. The mode is passed to PreparaCopiaPalmare: 0 comes
// from the recording panel, 1 from the traverse page.
QString ImportaFileDaPalmare(int modo) {
    if (CartellaPalmare().isEmpty()) {
        UI().MessageBox(Traduci("CONNESSIONE NON RILEVATA"),
                        Traduci("La connessione non è attiva.\nAttivare e collegare il palmare al "
                                "computer prima di procedere."),
                        MB_OK | MB_ICONERROR);
        return {};
    }
    TFinScelte scelte;
    scelte.setWindowTitle(Traduci("Importa file da palmare"));
    scelte.Richiesta->setText(Traduci("Selezionare il lavoro da importare e premere ") + "\"" +
                              Traduci("Importa") + "\"");
    scelte.Ok->setText(Traduci("&Importa"));
    QFont grassetto = scelte.Lista->font();
    grassetto.setBold(true);
    grassetto.setPointSize(12);
    scelte.Lista->setFont(grassetto);
    scelte.Lista->setStyleSheet("background-color: rgb(182, 182, 0)");
    scelte.Lista->clear();
    scelte.Lista->addItems(RegistrazioniPalmare(CartellaPalmare()));
    scelte.exec();
    // A negative Tag means that nothing was chosen. The upper bound matters as well, because
    // item() returns null outside the list and is dereferenced right below.
    if (scelte.Tag < 0 || scelte.Tag >= scelte.Lista->count())
        return {};
    const CopiaPalmare copia = PreparaCopiaPalmare(scelte.Lista->item(scelte.Tag)->text(), modo);
    MostraAvvisiCalcolo(copia.Mancanti);
    // Missing files end the copy after being listed. Files already present end it unless the user
    // agrees to replace them.
    if (!copia.Mancanti.empty() ||
        (copia.Presenti &&
         MostraMessaggio(DomandaSostituisciPalmare(copia), MB_YESNO | MB_ICONQUESTION) != IDYES))
        return {};
    const RegistrazioneCopiata copiata = CopiaRegistrazionePalmare(copia);
    MostraAvvisoCalcolo(copiata.Avviso);
    return copiata.Percorso;
}

// The form must be filled before exec() shows it. The models need the current job, and the surveys
// fill the list used by the recall box.
void ApriImportaPostElaborazione() {
    TFinImpElabGrafNav finestra;
    finestra.CaricaImpostazioniImportaGps();
    finestra.CaricaModelli();
    finestra.CaricaElencoRilievi();
    finestra.exec();
    // Runs however the dialog was closed, so the settings, the table and the traverse name are
    // kept after a cancellation too. The form is still alive here, and its controls can be read
    // although it is no longer shown.
    finestra.SalvaImpostazioniImportaGps();
}
