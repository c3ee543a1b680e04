#include "survey/points/TFinImpElabGrafNav.h"

#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADFunzioni.h"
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
#include "survey/jobs/VARFinG.h"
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
    void paint(QPainter* pittore, const QStyleOptionViewItem& opzioni,
               const QModelIndex& indice) const override {
        const QRect rettangolo = opzioni.rect.adjusted(1, 1, -1, -1);
        const QString testo =
            indice.data(indice.row() == 0 ? Qt::DisplayRole : Qt::UserRole).toString();
        const bool scelta = opzioni.state.testFlag(QStyle::State_Selected);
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
        if (indice.row() > 0 && scelta) {
            pittore->setPen(QPen(Qt::black, 1, Qt::DotLine));
            pittore->drawRect(rettangolo.adjusted(0, 0, -1, -1));
        }
        pittore->restore();
    }
};

} // namespace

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
    PgUtility = Nominato(new TSUtility, "TSUtility");
    Pagine->addTab(PgUtility, Traduci("Utility"));
    // Leaving the traverses' page stores the traverse on it.
    connect(Pagine, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (PaginaPrecedente == Pagine->indexOf(PgPoligon))
            SalvaPoligonaleCorrente();
        PaginaPrecedente = pagina;
    });
    CreaPiede();
}

QWidget* TFinImpElabGrafNav::CreaPaginaStandard() {
    PgStandard = Nominato(new QWidget, "PgStandard");
    EdFileBase = CampoNominato(PgStandard, "EdFileBase");
    SbSfogliaBase = PulsanteImporta(PgStandard, "SbSfogliaBase", "Sfoglia");
    SBPPCBase = PulsanteImporta(PgStandard, "SBPPCBase", "Importa da palmare");
    CBPosBase = ElencoImporta(PgStandard, "CBPosBase", {"AUTO"}, true);
    SBMemPosMaster = PulsanteImporta(PgStandard, "SBMemPosMaster", "Memorizza posizione");
    SBPosMediaMaster =
        PulsanteImporta(PgStandard, "SBPosMediaMaster", "Calcola posizione media del punto");
    CBNomeBase = ElencoImporta(PgStandard, "CBNomeBase", NomiStazioneImporta, true);
    CbHAntBase = ElencoImporta(PgStandard, "CbHAntBase", AltezzeAntennaImporta, true);
    EdFileRover = CampoNominato(PgStandard, "EdFileRover");
    SBSfogliaRover = PulsanteImporta(PgStandard, "SBSfogliaRover", "Sfoglia");
    SbPPCRover = PulsanteImporta(PgStandard, "SbPPCRover", "Importa da palmare");
    CbHAntRover = ElencoImporta(PgStandard, "CbHAntRover", AltezzeAntennaImporta, true);
    CbHAntRover->hide();
    BtVerificaNorm = Pulsante(PgStandard, "BtVerificaNorm", "Verifica",
                              "Controllo preliminare dei dati di base e rover");
    BtImporta = Pulsante(PgStandard, "BtImporta", "Carica");
    {
        auto* griglia = new QGridLayout(PgStandard);
        RigaEtichettata(griglia, 0, "Nome del file:", EdFileBase);
        griglia->addWidget(SbSfogliaBase, 0, 2);
        griglia->addWidget(SBPPCBase, 0, 3);
        RigaEtichettata(griglia, 1, "Posizione della base:", CBPosBase);
        griglia->addWidget(SBMemPosMaster, 1, 2);
        griglia->addWidget(SBPosMediaMaster, 1, 3);
        RigaEtichettata(griglia, 2, "Nome della base:", CBNomeBase);
        RigaEtichettata(griglia, 3, "Altezza antenna:", CbHAntBase);
        RigaEtichettata(griglia, 4, "Nome del file:", EdFileRover);
        griglia->addWidget(SBSfogliaRover, 4, 2);
        griglia->addWidget(SbPPCRover, 4, 3);
        griglia->addWidget(CbHAntRover, 5, 1);
        griglia->addWidget(BtVerificaNorm, 6, 1);
        griglia->addWidget(BtImporta, 6, 2);
    }
    connect(BtVerificaNorm, &QPushButton::clicked, this, &TFinImpElabGrafNav::BtVerificaNormClick);
    connect(SBMemPosMaster, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBMemPosMasterClick);
    connect(SBPosMediaMaster, &QToolButton::clicked, this,
            &TFinImpElabGrafNav::SBPosMediaMasterClick);
    return PgStandard;
}

QWidget* TFinImpElabGrafNav::CreaPaginaMultipla() {
    PgBatch = Nominato(new QWidget, "PgBatch");
    SGFile = Nominato(new QTableWidget(2, 2, PgBatch), "SGFile");
    SGFile->setToolTip(Traduci(
        "Per sessioni con 1 base e tante rover inserire inserire una riga completa seguite da "
        "righe con solo rover. Per sessioni con tante basi e 1 rover fare il contrario."));
    SGFile->horizontalHeader()->hide();
    SGFile->verticalHeader()->hide();
    SGFile->verticalHeader()->setDefaultSectionSize(20);
    SGFile->horizontalHeader()->setDefaultSectionSize(298);
    SGFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGFile->setSelectionMode(QAbstractItemView::SingleSelection);
    SGFile->setItemDelegate(new DelegatoRegistrazioni(SGFile));
    SBAggiungi = PulsanteImporta(PgBatch, "SBAggiungi", "Inserimento riga");
    SBAppendi = PulsanteImporta(PgBatch, "SBAppendi", "Appendi riga");
    SBCancella = PulsanteImporta(PgBatch, "SBCancella", "Cancella riga corrente");
    SBMultiAddPol = PulsanteImporta(PgBatch, "SBMultiAddPol",
                                    "Aggiungi poligonale riferita alla rover selezionata");
    CreaInfoRegistrazione();
    CreaRichiamoRilievi();
    RGMantieniDati = RiquadroScelte(
        PgBatch, "RGMantieniDati", Traduci("Il lavoro contiene già dei dati:"),
        {Traduci("Aggiungi i nuovi dati"), Traduci("Cancella i dati esistenti")}, MantieniDati);
    GBImporta = RiquadroNominato(PgBatch, "GBImporta", "Importa come strato/modello:");
    CBNomeStrato = ElencoNominato(GBImporta, "CBNomeStrato");
    Impila(GBImporta, {CBNomeStrato});
    RGTipoCoord = RiquadroScelte(PgBatch, "RGTipoCoord", Traduci("Tipo coordinate"),
                                 {Traduci("Locali"), Traduci("UTM")}, TipoCoord);
    BtCheckMultiplo = Pulsante(PgBatch, "BtCheckMultiplo", "Verifica",
                               "Controllo preliminare dei dati di base e rover");
    BTCaricaMultiplo = Pulsante(PgBatch, "BTCaricaMultiplo", "Carica");
    {
        auto* colonna = new QVBoxLayout(PgBatch);
        auto* righe = new QHBoxLayout;
        righe->addWidget(SGFile, 1);
        auto* pulsanti = new QVBoxLayout;
        for (QWidget* w : {SBAggiungi, SBAppendi, SBCancella, SBMultiAddPol})
            pulsanti->addWidget(w);
        pulsanti->addStretch();
        righe->addLayout(pulsanti);
        colonna->addLayout(righe, 1);
        colonna->addWidget(GBInfo);
        colonna->addWidget(GBPuntinoti);
        auto* fondo = new QHBoxLayout;
        fondo->addWidget(RGMantieniDati);
        fondo->addWidget(GBImporta);
        fondo->addWidget(RGTipoCoord);
        auto* azioni = new QVBoxLayout;
        azioni->addWidget(BtCheckMultiplo);
        azioni->addWidget(BTCaricaMultiplo);
        fondo->addLayout(azioni);
        colonna->addLayout(fondo);
    }
    CollegaPaginaMultipla();
    return PgBatch;
}

void TFinImpElabGrafNav::CollegaPaginaMultipla() {
    connect(SGFile, &QTableWidget::currentCellChanged, this,
            [this](int riga, int colonna, int, int) { SGFileCellaScelta(riga, colonna); });
    connect(SGFile, &QTableWidget::cellClicked, this, &TFinImpElabGrafNav::SGFileCellaScelta);
    connect(SBAggiungi, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBAggiungiClick);
    connect(SBAppendi, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBAppendiClick);
    connect(SBCancella, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBCancellaClick);
    connect(SBFileBat, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBFileBatClick);
    connect(SBPalmBat, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPalmBatClick);
    connect(SBSalvaRil, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBSalvaRilClick);
    connect(SBAppendiRil, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBAppendiRilClick);
    connect(BTCaricaMultiplo, &QPushButton::clicked, this,
            &TFinImpElabGrafNav::BTCaricaMultiploClick);
    connect(BtCheckMultiplo, &QPushButton::clicked, this,
            &TFinImpElabGrafNav::BtCheckMultiploClick);
    connect(SBSalvaPosBat, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBSalvaPosBatClick);
    connect(SBSalvaAgg, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBSalvaPosBatClick);
    connect(SBPosMediabat, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPosMediabatClick);
    connect(SBMultiAddPol, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBMultiAddPolClick);
    connect(SBMultiDownLDL, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBMultiDownLDLClick);
    connect(SBMultiDownLServer, &QToolButton::clicked, this,
            &TFinImpElabGrafNav::SBMultiDownLServerClick);
    connect(CBFileBat, &QComboBox::editTextChanged, this,
            [this](const QString& testo) { CBFileBat->setToolTip(testo); });
    connect(CBFileBat->lineEdit(), &QLineEdit::returnPressed, this,
            &TFinImpElabGrafNav::FileRegistrazioneUscita);
    connect(CBHAntBat, &QComboBox::currentTextChanged, this,
            &TFinImpElabGrafNav::MemorizzaDatiRegistrazione);
    connect(CBFeature, &QComboBox::currentIndexChanged, this,
            &TFinImpElabGrafNav::MemorizzaDatiRegistrazione);
    for (QComboBox* elenco : {CBCodFile, CBFileBat, CBPosBat, CBNomeBat}) {
        elenco->installEventFilter(this);
        elenco->lineEdit()->installEventFilter(this);
    }
}

void TFinImpElabGrafNav::CreaInfoRegistrazione() {
    GBInfo = RiquadroNominato(PgBatch, "GBInfo", "Info file:");
    CBCodFile = ElencoImporta(GBInfo, "CBCodFile",
                              {"BASE", "BASE1", "BASE2", "BASE3", "ROVER", "ROVER1", "ROVER2",
                               "ROVER3", "ROVER4", "ROVER5"},
                              true);
    CBCodFile->setEnabled(false);
    CBFileBat = ElencoImporta(GBInfo, "CBFileBat", {}, true);
    SBFileBat = PulsanteImporta(GBInfo, "SBFileBat", "Sfoglia");
    SBPalmBat = PulsanteImporta(GBInfo, "SBPalmBat", "Importa da palmare");
    LbPosBat = EtichettaNominata(GBInfo, "LbPosBat");
    CBPosBat = ElencoImporta(GBInfo, "CBPosBat", {"AUTO"}, true);
    CBPosBat->setToolTip(
        Traduci("AUTO=posizione mediata, LAT,LON,QUOTA=inserimento in geografiche WGS84, "
                "X;Y;Z=inserimento in geocentriche; #dx#dy#dz sposta master"));
    SBSalvaPosBat = PulsanteImporta(GBInfo, "SBSalvaPosBat", "Memorizza posizione");
    SBPosMediabat = PulsanteImporta(GBInfo, "SBPosMediabat", "Calcola posizione media del punto");
    LbFeature = EtichettaNominata(GBInfo, "LbFeature", "Importa :");
    CBFeature =
        ElencoImporta(GBInfo, "CBFeature",
                      {"Solo punti utente - FEATURES (consigliato)", "Solo sessioni STATICHE",
                       "Tutte le EPOCHE registrate (sconsigliato)"});
    LBNomeBat = EtichettaNominata(GBInfo, "LBNomeBat", "Stazione:");
    CBNomeBat = ElencoImporta(GBInfo, "CBNomeBat", NomiStazioneImporta, true);
    LbHAntBat = EtichettaNominata(GBInfo, "LbHAntBat", "Altezza antenna:");
    CBHAntBat = ElencoImporta(GBInfo, "CBHAntBat", AltezzeAntennaImporta, true);
    SBSalvaAgg = PulsanteImporta(GBInfo, "SBSalvaAgg", "Memorizza i dati");
    SBMultiDownLDL =
        PulsanteImporta(GBInfo, "SBMultiDownLDL",
                        "Carica automaticamente da NBDatalogger la base riferita alla rover");
    SBMultiDownLServer =
        PulsanteImporta(GBInfo, "SBMultiDownLServer",
                        "Scarica automaticamente dal server la base riferita alla rover");
    {
        auto* griglia = new QGridLayout(GBInfo);
        RigaEtichettata(griglia, 0, "Nome registrazione:", CBCodFile);
        RigaEtichettata(griglia, 1, "File registrazione GPS:", CBFileBat);
        griglia->addWidget(SBFileBat, 1, 2);
        griglia->addWidget(SBPalmBat, 1, 3);
        griglia->addWidget(LbPosBat, 2, 0);
        griglia->addWidget(CBPosBat, 2, 1);
        griglia->addWidget(SBSalvaPosBat, 2, 2);
        griglia->addWidget(SBPosMediabat, 2, 3);
        griglia->addWidget(LBNomeBat, 3, 0);
        griglia->addWidget(CBNomeBat, 3, 1);
        griglia->addWidget(SBMultiDownLDL, 3, 2);
        griglia->addWidget(SBMultiDownLServer, 3, 3);
        griglia->addWidget(LbHAntBat, 4, 0);
        griglia->addWidget(CBHAntBat, 4, 1);
        griglia->addWidget(SBSalvaAgg, 4, 2);
        griglia->addWidget(LbFeature, 5, 0);
        griglia->addWidget(CBFeature, 5, 1);
        griglia->setColumnStretch(1, 1);
        // Paths and positions are long: the boxes show a useful part of them.
        for (QComboBox* elenco : {CBFileBat, CBPosBat}) {
            elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            elenco->setMinimumContentsLength(40);
        }
    }
    LbFeature->hide();
    CBFeature->hide();
    GBInfo->hide();
    // Shown while a rover cell is edited.
    SBMultiAddPol->hide();
}

void TFinImpElabGrafNav::CreaRichiamoRilievi() {
    GBPuntinoti = RiquadroNominato(PgBatch, "GBPuntinoti", "Richiama rilievi e PF");
    CBRil = ElencoImporta(GBPuntinoti, "CBRil", {}, true);
    SBSalvaRil =
        PulsanteImporta(GBPuntinoti, "SBSalvaRil", "Salva il rilievo/PF nella dir dei rilievi");
    SBAppendiRil = PulsanteImporta(GBPuntinoti, "SBAppendiRil", "Appendi il rilievo selezionato");
    {
        auto* riga = new QHBoxLayout(GBPuntinoti);
        riga->addWidget(EtichettaNominata(GBPuntinoti, "LbRil", "Rilievo:"));
        riga->addWidget(CBRil, 1);
        riga->addWidget(SBSalvaRil);
        riga->addWidget(SBAppendiRil);
    }
    GBPuntinoti->hide();
}

QWidget* TFinImpElabGrafNav::CreaPaginaPoligonali() {
    PgPoligon = Nominato(new QWidget, "PgPoligon");
    CBPolig = ElencoImporta(PgPoligon, "CBPolig", {}, true);
    SBAddPol = PulsanteImporta(PgPoligon, "SBAddPol", "Aggiungi poligonale");
    SBDelPol = PulsanteImporta(PgPoligon, "SBDelPol", "Cancella poligonale");
    SbPoligSalva = PulsanteImporta(PgPoligon, "SbPoligSalva", "Salva dati poligonale");
    SGBasi = Nominato(new QTableWidget(2, ColonnePoligonale, PgPoligon), "SGBasi");
    SGBasi->setToolTip(Traduci("Basi della poligonale"));
    SGBasi->horizontalHeader()->hide();
    SGBasi->verticalHeader()->hide();
    SGBasi->verticalHeader()->setDefaultSectionSize(20);
    {
        const int larghezze[ColonnePoligonale] = {100, 70, 70, 70, 90, 400, 80,
                                                  80,  80, 60, 60, 60, 60};
        for (int c = 0; c < ColonnePoligonale; ++c)
            SGBasi->setColumnWidth(c, larghezze[c]);
    }
    SBPolAddBase = PulsanteImporta(PgPoligon, "SBPolAddBase", "Inserimento riga");
    SBPolApendBase = PulsanteImporta(PgPoligon, "SBPolApendBase", "Appendi riga");
    SBPolDelBase = PulsanteImporta(PgPoligon, "SBPolDelBase", "Cancella riga corrente");
    SBPoligImpFile = PulsanteImporta(PgPoligon, "SBPoligImpFile", "Cerca file nel computer");
    SBPoligImpPPC = PulsanteImporta(PgPoligon, "SBPoligImpPPC", "Carica file da palmare");
    SBPoligImpServer = PulsanteImporta(PgPoligon, "SBPoligImpServer",
                                       "Carica file dal server registrazione di una base");
    SBPoligCalcola = PulsanteImporta(PgPoligon, "SBPoligCalcola",
                                     "Calcolo di tutti i delta dalla base principale");
    SBPoligStampa = PulsanteImporta(PgPoligon, "SBPoligStampa", "Stampa dati poligonale");
    {
        auto* colonna = new QVBoxLayout(PgPoligon);
        auto* testa = new QHBoxLayout;
        testa->addWidget(EtichettaNominata(PgPoligon, "LbPolig", "Poligonale:"));
        testa->addWidget(CBPolig, 1);
        for (QWidget* w : {SBAddPol, SBDelPol, SbPoligSalva})
            testa->addWidget(w);
        colonna->addLayout(testa);
        auto* corpo = new QHBoxLayout;
        corpo->addWidget(SGBasi, 1);
        auto* pulsanti = new QVBoxLayout;
        for (QWidget* w : {SBPolAddBase, SBPolApendBase, SBPolDelBase, SBPoligImpFile,
                           SBPoligImpPPC, SBPoligImpServer, SBPoligCalcola, SBPoligStampa})
            pulsanti->addWidget(w);
        pulsanti->addStretch();
        corpo->addLayout(pulsanti);
        colonna->addLayout(corpo, 1);
    }
    ImpostaRighePoligonale({RigaPoligonaleVuota()});
    connect(CBPolig, &QComboBox::activated, this, &TFinImpElabGrafNav::CBPoligClick);
    connect(SBAddPol, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBAddPolClick);
    connect(SBDelPol, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBDelPolClick);
    connect(SbPoligSalva, &QToolButton::clicked, this,
            &TFinImpElabGrafNav::SalvaPoligonaleCorrente);
    connect(SBPolAddBase, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPolAddBaseClick);
    connect(SBPolApendBase, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPolApendBaseClick);
    connect(SBPolDelBase, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPolDelBaseClick);
    connect(SBPoligImpFile, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPoligImpFileClick);
    connect(SBPoligImpPPC, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPoligImpPPCClick);
    connect(SBPoligImpServer, &QToolButton::clicked, this,
            &TFinImpElabGrafNav::SBPoligImpServerClick);
    connect(SBPoligCalcola, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPoligCalcolaClick);
    connect(SBPoligStampa, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBPoligStampaClick);
    CBPolig->installEventFilter(this);
    CBPolig->lineEdit()->installEventFilter(this);
    return PgPoligon;
}

QWidget* TFinImpElabGrafNav::CreaPaginaImpostazioni() {
    PgImposta = Nominato(new QWidget, "PgImposta");
    CBProgPostProc =
        ElencoImporta(PgImposta, "CBProgPostProc",
                      {"NORBA Post Processing", "GRAFNAV (richiede installazione del programma)"});
    SBVersGN = PulsanteImporta(PgImposta, "SBVersGN",
                               "Visualizza versione del programma di post-processing");
    LbDirPP =
        EtichettaNominata(PgImposta, "LbDirPP", "Directory del programma di post-processing:");
    SBDirPP = PulsanteImporta(PgImposta, "SBDirPP",
                              "Imposta cartella di lavoro del programma di post-processing");
    LbInfoProgPP = EtichettaNominata(PgImposta, "LbInfoProgPP", "Info prog");
    LbInfoProgPP->setStyleSheet("color: navy");
    CBProfil = ElencoImporta(PgImposta, "CBProfil", {""}, true);
    CbElevSat = ElencoImporta(PgImposta, "CbElevSat",
                              {"7.0", "9.0", "10.0", "11.0", "12.0", "13.0", "15.0"}, true);
    const QStringList stringhe = {"Stringa in nome punto (Station)",
                                  "Stringa in osservazione (Remarks)",
                                  "Stringa in descrizione (Description)"};
    CBNomePt =
        ElencoImporta(PgImposta, "CBNomePt", QStringList{"Numerazione automatica"} + stringhe);
    CBNotaPt = ElencoImporta(PgImposta, "CBNotaPt", QStringList{"Nessuna nota"} + stringhe);
    CBModExport =
        ElencoImporta(PgImposta, "CBModExport",
                      {"Locali", "UTM", "Pregeo", "Locali (dislivello)", "UTM (dislivello)"});
    CBMatrice = ElencoImporta(PgImposta, "CBMatrice", {"No", "Si"});
    CBFusioneSt = ElencoImporta(PgImposta, "CBFusioneSt", {"No", "Si "});
    CBNumerazione = ElencoImporta(PgImposta, "CBNumerazione",
                                  {"No (mantieni nomi originali)", "Aggiungi una lettera",
                                   "Prosegui dalla prima rover", "Progressiva (rinomina tutti)"});
    CBSpostaBase = ElencoImporta(PgImposta, "CBSpostaBase", {"No", "Si "});
    CBGlonass = ElencoImporta(PgImposta, "CBGlonass",
                              {"Default", "Automatico", "Forza solo GPS", "Forza GPS+GLONASS"});
    CBKAR = ElencoImporta(PgImposta, "CBKAR", {"Default", "Automatico", "Si", "No", "Manuale"});
    CBPrecisTempo = ElencoImporta(PgImposta, "CBPrecisTempo",
                                  {"Rapida (sconsigliata)", "Standard", "Precisa (consigliata)"});
    CBDelTmpFile = CasellaNominata(PgImposta, "CBDelTmpFile", "Elimina file temporanei");
    CBStatica = CasellaNominata(PgImposta, "CBStatica", "Importa punti di posizionamento statico");
    CBDelTmpFile->hide();
    CBStatica->hide();
    CBFinito = ElencoImporta(PgImposta, "CBFinito", {"Interrompi", "Edita", "Elabora e disegna"});
    DisponiImpostazioni();
    connect(CBProgPostProc, &QComboBox::currentIndexChanged, this,
            &TFinImpElabGrafNav::CBProgPostProcCambiato);
    connect(CBModExport, &QComboBox::currentIndexChanged, this,
            &TFinImpElabGrafNav::CBProgPostProcCambiato);
    return PgImposta;
}

void TFinImpElabGrafNav::DisponiImpostazioni() {
    auto* griglia = new QGridLayout(PgImposta);
    int r = 0;
    RigaEtichettata(griglia, r, "Elabora dati con:", CBProgPostProc);
    griglia->addWidget(SBVersGN, r++, 2);
    griglia->addWidget(LbDirPP, r, 0);
    griglia->addWidget(SBDirPP, r++, 2);
    griglia->addWidget(LbInfoProgPP, r++, 0, 1, 3);
    for (const auto& [etichetta, elenco] :
         std::initializer_list<std::pair<const char*, QComboBox*>>{
             {"Profilo di calcolo:", CBProfil},
             {"Elevazione minima satelliti:", CbElevSat},
             {"Nome del punto:", CBNomePt},
             {"Nota del punto:", CBNotaPt},
             {"Elaborazione per:", CBModExport},
             {"Importa matrice GPS:", CBMatrice},
             {"Fusione di stazioni:", CBFusioneSt},
             {"Numerazione:", CBNumerazione},
             {"Sposta base su primo punto:", CBSpostaBase},
             {"Usa satelliti Glonass:", CBGlonass},
             {"Elabora in modalità KAR:", CBKAR},
             {"Precisione\\tempo:", CBPrecisTempo},
             {"Al termine:", CBFinito}})
        RigaEtichettata(griglia, r++, etichetta, elenco);
    griglia->addWidget(CBDelTmpFile, r++, 0, 1, 2);
    griglia->addWidget(CBStatica, r, 0, 1, 2);
}

void TFinImpElabGrafNav::CreaPiede() {
    BtChiudi = Pulsante(this, "BtChiudi", "Chiudi", nullptr, InvioPulsante::AncheAttivo);
    SBUltimaElab = PulsanteImporta(this, "SBUltimaElab",
                                   "Visualizza dati ultima elaborazione di questo lavoro");
    SBEditaPos = PulsanteImporta(this, "SBEditaPos", "Edita archivio delle posizioni");
    BtSommaFileGps =
        PulsanteImporta(this, "BtSommaFileGps", "Somma file registrazioni gps in unico file");
    SBEditaPos->hide();
    BtSommaFileGps->hide();
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Pagine, 1);
    colonna->addLayout(RigaPulsantiPiede({SBUltimaElab, SBEditaPos, BtSommaFileGps}, {BtChiudi}));
    connect(SBUltimaElab, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBUltimaElabClick);
    // "Chiudi" stores the traverse on the page before the form goes.
    connect(BtChiudi, &QPushButton::clicked, this, &TFinImpElabGrafNav::SalvaPoligonaleCorrente);
    connect(BtChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(SBEditaPos, &QToolButton::clicked, this, &TFinImpElabGrafNav::SBEditaPosClick);
}

TFinImpElabGrafNav::~TFinImpElabGrafNav() = default;

bool TFinImpElabGrafNav::eventFilter(QObject* oggetto, QEvent* evento) {
    // The traverse on the page is stored before another one is chosen.
    if (evento->type() == QEvent::FocusIn && (oggetto == CBPolig || oggetto == CBPolig->lineEdit()))
        SalvaPoligonaleCorrente();
    if (evento->type() == QEvent::FocusOut && GBInfo->isVisible()) {
        if (oggetto == CBPosBat || oggetto == CBPosBat->lineEdit())
            CBPosBatUscita();
        else if (oggetto == CBFileBat || oggetto == CBFileBat->lineEdit())
            FileRegistrazioneUscita();
        else
            MemorizzaDatiRegistrazione();
    }
    return FinestraModulo::eventFilter(oggetto, evento);
}

int TFinImpElabGrafNav::RigaCorrente() const {
    return SGFile->currentRow();
}

QString TFinImpElabGrafNav::TestoCella(int riga, int colonna) const {
    const QTableWidgetItem* item = SGFile->item(riga, colonna);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TFinImpElabGrafNav::ImpostaCella(int riga, int colonna, const QString& testo) {
    auto* item =
        new QTableWidgetItem(testo.isEmpty() ? QString() : InfoRegistrazione::Leggi(testo).Codice);
    item->setData(Qt::UserRole, testo);
    SGFile->setItem(riga, colonna, item);
}

GrigliaRegistrazioni TFinImpElabGrafNav::Griglia() const {
    GrigliaRegistrazioni griglia;
    for (int r = 1; r < SGFile->rowCount(); ++r)
        griglia.push_back({TestoCella(r, 0), TestoCella(r, 1)});
    return griglia;
}

void TFinImpElabGrafNav::ImpostaGriglia(const GrigliaRegistrazioni& griglia) {
    const QSignalBlocker blocco(SGFile);
    SGFile->setRowCount(int(griglia.size()) + 1);
    const char* testata[] = {"MASTER", "ROVER"};
    for (int c = 0; c < 2; ++c) {
        auto* item = new QTableWidgetItem(Traduci(testata[c]));
        item->setFlags(Qt::ItemIsEnabled);
        SGFile->setItem(0, c, item);
    }
    for (std::size_t n = 0; n < griglia.size(); ++n) {
        ImpostaCella(int(n) + 1, 0, griglia[n].Base);
        ImpostaCella(int(n) + 1, 1, griglia[n].Rover);
    }
    SGFile->viewport()->update();
}

void TFinImpElabGrafNav::MostraDatiRegistrazione(const QString& cella, bool base) {
    const InfoRegistrazione info = InfoRegistrazione::Leggi(cella);
    {
        const QSignalBlocker b1(CBHAntBat), b2(CBFeature);
        GBInfo->show();
        CBCodFile->setEditText(info.Codice);
        CBFileBat->setEditText(info.File);
        CBFileBat->setToolTip(info.File);
        FileRegistrazione = info.File;
        CBHAntBat->setEditText(info.AltezzaAntenna);
        CBFeature->setCurrentIndex(0);
        CBPosBat->setEditText(info.Posizione);
        CBNomeBat->setEditText(info.Stazione);
    }
    LbPosBat->setText(base ? Traduci("Posizione del master:")
                           : Traduci("Posizione di inizializzazione della rover:"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             CBHAntBat, LbHAntBat, CBPosBat, LbPosBat, SBSalvaPosBat, SBPosMediabat, CBNomeBat,
             LBNomeBat, SBMultiDownLDL, SBMultiDownLServer})
        w->setVisible(base);
    SBMultiAddPol->setVisible(!base);
}

void TFinImpElabGrafNav::MemorizzaDatiRegistrazione() {
    const int riga = SGFile->currentRow(), colonna = SGFile->currentColumn();
    if (!GBInfo->isVisible() || riga < 1 || colonna < 0)
        return;
    const InfoRegistrazione info{
        CBCodFile->currentText(), CBFileBat->currentText(),
        CBPosBat->currentText(),  CBNomeBat->currentText(),
        CBHAntBat->currentText(), QString::number(CBFeature->currentIndex())};
    ImpostaCella(riga, colonna, info.Testo());
    SGFile->viewport()->update();
}

void TFinImpElabGrafNav::MostraCellaCorrente() {
    const int riga = SGFile->currentRow(), colonna = std::max(0, SGFile->currentColumn());
    if (riga < 1)
        return;
    MostraDatiRegistrazione(TestoCella(riga, colonna), colonna == 0);
}

void TFinImpElabGrafNav::SGFileCellaScelta(int riga, int colonna) {
    if (riga < 1 || colonna < 0)
        return;
    MostraCellaCorrente();
}

void TFinImpElabGrafNav::SBAggiungiClick() {
    const int riga = std::max(1, RigaCorrente()), colonna = std::max(0, SGFile->currentColumn());
    GrigliaRegistrazioni griglia = Griglia();
    InserisciRigaRegistrazioni(griglia, riga - 1);
    ImpostaGriglia(griglia);
    SGFile->setCurrentCell(riga, colonna);
    MostraCellaCorrente();
}

void TFinImpElabGrafNav::SBAppendiClick() {
    GrigliaRegistrazioni griglia = Griglia();
    griglia.push_back({});
    const int colonna = std::max(0, SGFile->currentColumn());
    const int riga = std::max(1, RigaCorrente());
    ImpostaGriglia(griglia);
    SGFile->setCurrentCell(riga, colonna);
    MostraCellaCorrente();
}

void TFinImpElabGrafNav::SBCancellaClick() {
    const int riga = RigaCorrente();
    if (riga < 1 || SGFile->rowCount() <= 1)
        return;
    const int colonna = std::max(0, SGFile->currentColumn());
    GrigliaRegistrazioni griglia = Griglia();
    const int corrente = CancellaRigaRegistrazioni(griglia, riga - 1);
    ImpostaGriglia(griglia);
    SGFile->setCurrentCell(corrente + 1, colonna);
    MostraCellaCorrente();
}

void TFinImpElabGrafNav::RegistrazioneScelta() {
    FileRegistrazione = CBFileBat->currentText();
    const QString altezza = AltezzaAntennaStazione(CBFileBat->currentText());
    if (!altezza.isEmpty())
        CBHAntBat->setEditText(altezza);
    CBCodFile->setEditText(QFileInfo(CBFileBat->currentText()).completeBaseName());
    MemorizzaDatiRegistrazione();
}

void TFinImpElabGrafNav::FileRegistrazioneUscita() {
    if (CBFileBat->currentText() == FileRegistrazione)
        MemorizzaDatiRegistrazione();
    else
        RegistrazioneScelta();
}

void TFinImpElabGrafNav::SBFileBatClick() {
    const QString attuale = CBFileBat->currentText();
    const QString scelto = UI().ScegliFileDaAprire(Traduci("Registrazione"),
                                                   QFileInfo::exists(attuale) ? attuale : QString(),
                                                   Traduci(FiltroRegistrazioniImporta));
    if (scelto.isEmpty())
        return;
    CBFileBat->setEditText(scelto);
    RegistrazioneScelta();
}

void TFinImpElabGrafNav::CaricaElencoRilievi() {
    Rilievi = ::CaricaElencoRilievi();
    CBRil->clear();
    CBRil->addItems(Rilievi.Nomi);
    CBRil->setEditText(QString());
}

void TFinImpElabGrafNav::SBSalvaRilClick() {
    const int riga = RigaCorrente();
    if (riga < 1) {
        MostraMessaggioDomanda(Traduci("Selezionare una voce dalla tabella per salvarla"), MB_OK);
        return;
    }
    const RigaRegistrazioni registrazioni = Griglia()[static_cast<std::size_t>(riga - 1)];
    const RilievoDaSalvare rilievo = PreparaRilievo(registrazioni, CBRil->currentText());
    if (rilievo.Rifiuto)
        return MostraAvvisoCalcolo(rilievo.Rifiuto);
    if (MostraMessaggioDomanda(DomandaSalvaRilievo(rilievo), MB_YESNO) != IDYES ||
        (rilievo.Esistente &&
         MostraMessaggioDomanda(DomandaSovrascriviRilievo(rilievo), MB_YESNO) != IDYES))
        return;
    const qsizetype prima = Rilievi.Nomi.size();
    const AvvisoCalcolo rifiuto = SalvaRilievo(registrazioni, rilievo, Rilievi);
    MostraAvvisoCalcolo(rifiuto);
    if (!rifiuto)
        CBRil->addItems(Rilievi.Nomi.mid(prima));
}

void TFinImpElabGrafNav::SBAppendiRilClick() {
    RigaRegistrazioni riga;
    if (const AvvisoCalcolo rifiuto =
            LeggiRigaRilievo(CBRil->currentText().trimmed(), Rilievi, riga))
        return MostraAvvisoCalcolo(rifiuto);
    GrigliaRegistrazioni griglia = Griglia();
    griglia.push_back(riga);
    ImpostaGriglia(griglia);
}

void TFinImpElabGrafNav::SBPalmBatClick() {
    const QString copiata = ImportaFileDaPalmare(0);
    if (!copiata.isEmpty())
        CBFileBat->setEditText(copiata);
    RegistrazioneScelta();
}

void TFinImpElabGrafNav::SBUltimaElabClick() {
    ApriFileEditor(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".DPP", "Courier",
                   false, true);
}

void TFinImpElabGrafNav::CBPosBatUscita() {
    CBPosBat->setEditText(PosizioneSenzaNome(CBPosBat->currentText()));
    MemorizzaDatiRegistrazione();
}

void TFinImpElabGrafNav::CBProgPostProcCambiato() {
    const QString scelto = CBProgPostProc->currentText().toUpper();
    const bool grafNav = scelto.contains("GRAFNAV");
    if (CBProgPostProc->currentIndex() != UltimoPostProcessore) {
        SBDirPP->setVisible(grafNav);
        LbDirPP->setVisible(grafNav);
        LbInfoProgPP->setVisible(scelto.contains("NORBA"));
        UltimoPostProcessore = CBProgPostProc->currentIndex();
    }
    for (QComboBox* elenco : {CBProfil, CBNomePt, CBNotaPt, CBKAR})
        elenco->setVisible(grafNav);
    CBPrecisTempo->setVisible(!grafNav);
    const bool pregeo = CBModExport->currentText().toUpper().contains("PREGEO");
    CBNumerazione->setEnabled(pregeo);
    CBMatrice->setEnabled(pregeo);
}

void TFinImpElabGrafNav::RiempiElenchiPosizioni() {
    const std::optional<QStringList> voci = CaricaElencoPosizioni();
    if (!voci)
        return;
    for (QComboBox* elenco : {CBPosBat, CBPosBase}) {
        const QString testo = elenco->currentText();
        const QSignalBlocker blocco(elenco);
        elenco->clear();
        elenco->addItems(*voci);
        elenco->setEditText(testo);
    }
}

void TFinImpElabGrafNav::MemorizzaPosizione(QComboBox* elenco) {
    QString posizione = elenco->currentText();
    const bool memorizzata = MemorizzaPosizioneBase(posizione);
    elenco->setEditText(posizione);
    if (memorizzata)
        RiempiElenchiPosizioni();
}

bool TFinImpElabGrafNav::PosizioneMedia(const QString& registrazione, QComboBox* elenco) {
    const std::optional<QString> posizione =
        CalcolaPosizioneMediaPunto(registrazione, OpzioniElaborazione());
    if (posizione)
        elenco->setEditText(*posizione);
    return posizione.has_value();
}

void TFinImpElabGrafNav::BtCheckMultiploClick() {
    MemorizzaDatiRegistrazione();
    QList<RigaVerificaBaseRover> righe;
    for (const RigaRegistrazioni& riga : Griglia())
        righe.push_back({riga.Base, riga.Rover});
    VerificaRigheBaseRover(righe, OpzioniElaborazione());
}
void TFinImpElabGrafNav::BtVerificaNormClick() {
    VerificaCoppiaBaseRover(EdFileBase->text(), EdFileRover->text(), OpzioniElaborazione());
}
void TFinImpElabGrafNav::SBSalvaPosBatClick() {
    MemorizzaPosizione(CBPosBat);
    MemorizzaDatiRegistrazione();
}
void TFinImpElabGrafNav::SBMemPosMasterClick() {
    MemorizzaPosizione(CBPosBase);
}
void TFinImpElabGrafNav::SBEditaPosClick() {
    EditaArchivioPosizioni();
    RiempiElenchiPosizioni();
}
void TFinImpElabGrafNav::SBPosMediabatClick() {
    if (PosizioneMedia(CBFileBat->currentText(), CBPosBat))
        MemorizzaDatiRegistrazione();
}
void TFinImpElabGrafNav::SBPosMediaMasterClick() {
    PosizioneMedia(EdFileBase->text(), CBPosBase);
}
void TFinImpElabGrafNav::SBMultiAddPolClick() {
    MemorizzaDatiRegistrazione();
    QList<QStringList> griglia;
    for (const RigaRegistrazioni& riga : Griglia())
        griglia.append({riga.Base, riga.Rover});
    const int riga = RigaCorrente() - 1, colonna = SGFile->currentColumn();
    if (!AggiungiPoligonaleARover(griglia, riga, colonna, RighePoligonaleGriglia()))
        return;
    GrigliaRegistrazioni nuova;
    for (const QStringList& celle : griglia)
        nuova.push_back({celle.value(0), celle.value(1)});
    ImpostaGriglia(nuova);
    SGFile->setCurrentCell(riga + 1, colonna);
    MostraCellaCorrente();
}

ServerBasi& TFinImpElabGrafNav::Basi() {
    if (!ServerBasiAperto)
        ServerBasiAperto = std::make_unique<ServerBasi>();
    return *ServerBasiAperto;
}

void TFinImpElabGrafNav::BaseScaricata(int riga, const QString& cellaBase) {
    ImpostaCella(riga, 0, cellaBase);
    SGFile->setCurrentCell(riga, 0);
    MostraDatiRegistrazione(cellaBase, true);
    SGFile->viewport()->update();
}

void TFinImpElabGrafNav::SBMultiDownLDLClick() {
    MemorizzaDatiRegistrazione();
    const int riga = RigaCorrente();
    if (riga < 1)
        return;
    QString base = TestoCella(riga, 0);
    if (CaricaBaseDatalogger(base, TestoCella(riga, 1)))
        BaseScaricata(riga, base);
}

void TFinImpElabGrafNav::SBMultiDownLServerClick() {
    MemorizzaDatiRegistrazione();
    const int riga = RigaCorrente();
    if (riga < 1)
        return;
    QString base = TestoCella(riga, 0);
    if (ScaricaBaseRover(Basi(), base, TestoCella(riga, 1)))
        BaseScaricata(riga, base);
}

RighePoligonale TFinImpElabGrafNav::RighePoligonaleGriglia() const {
    RighePoligonale righe;
    for (int r = 1; r < SGBasi->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < ColonnePoligonale; ++c) {
            const QTableWidgetItem* item = SGBasi->item(r, c);
            riga.append(item ? item->text() : QString());
        }
        righe.append(riga);
    }
    return righe;
}

void TFinImpElabGrafNav::ImpostaRighePoligonale(const RighePoligonale& righe, int corrente) {
    static const char* const testata[ColonnePoligonale] = {
        "BASE", "DELTA X", "DELTA Y", "DELTA Z", "DIST/DISL", "FILE MASTER", "X",
        "Y",    "Z",       "SQM E",   "SQM N",   "SQM Q",     "EPOCHE"};
    SGBasi->setRowCount(int(righe.size()) + 1);
    QFont grassetto = SGBasi->font();
    grassetto.setBold(true);
    for (int c = 0; c < ColonnePoligonale; ++c) {
        auto* item = new QTableWidgetItem(Traduci(testata[c]));
        item->setFlags(Qt::ItemIsEnabled);
        item->setFont(grassetto);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor(192, 192, 192));
        SGBasi->setItem(0, c, item);
    }
    // The principal station's unused cells in grey, its others pink, the stations cyan.
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < ColonnePoligonale; ++c) {
            auto* item = new QTableWidgetItem(righe[r].value(c));
            const bool inutile = r == 0 && ((c >= PolDeltaX && c <= PolDistDisl) || c >= PolSqmE);
            item->setBackground(r > 0     ? QColor(170, 255, 255)
                                : inutile ? QColor(128, 128, 128)
                                          : QColor(255, 204, 204));
            SGBasi->setItem(r + 1, c, item);
        }
    SGBasi->setCurrentCell(std::clamp(corrente, 0, std::max(0, int(righe.size()) - 1)) + 1,
                           std::max(0, SGBasi->currentColumn()));
}

int TFinImpElabGrafNav::RigaPoligonaleCorrente() const {
    return SGBasi->currentRow() - 1;
}

void TFinImpElabGrafNav::SalvaPoligonaleCorrente() const {
    SalvaPoligonale(CBPolig->currentText(), RighePoligonaleGriglia());
}

void TFinImpElabGrafNav::ElencaPoligonaliCombo() {
    const QString nome = CBPolig->currentText();
    CBPolig->clear();
    CBPolig->addItems(ElencaPoligonali());
    CBPolig->setEditText(nome);
}

void TFinImpElabGrafNav::CBPoligClick() {
    ImpostaRighePoligonale(CaricaPoligonale(CBPolig->currentText()));
}

void TFinImpElabGrafNav::SBAddPolClick() {
    SalvaPoligonaleCorrente();
    ElencaPoligonaliCombo();
}

void TFinImpElabGrafNav::SBDelPolClick() {
    QString nome = CBPolig->currentText();
    RighePoligonale righe = RighePoligonaleGriglia();
    if (!CancellaPoligonale(nome, righe))
        return;
    CBPolig->setEditText(nome);
    ElencaPoligonaliCombo();
    ImpostaRighePoligonale(righe);
}

void TFinImpElabGrafNav::SBPolAddBaseClick() {
    const int corrente = std::max(0, RigaPoligonaleCorrente());
    RighePoligonale righe = RighePoligonaleGriglia();
    InserisciRigaPoligonale(righe, corrente);
    ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::SBPolApendBaseClick() {
    const int corrente = std::max(0, RigaPoligonaleCorrente());
    RighePoligonale righe = RighePoligonaleGriglia();
    righe.append(RigaPoligonaleVuota());
    ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::SBPolDelBaseClick() {
    int corrente = RigaPoligonaleCorrente();
    if (corrente < 0)
        return;
    RighePoligonale righe = RighePoligonaleGriglia();
    CancellaRigaPoligonale(righe, corrente);
    ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::SBPoligImpFileClick() {
    const int corrente = RigaPoligonaleCorrente();
    RighePoligonale righe = RighePoligonaleGriglia();
    if (corrente >= 0 && ScegliFilePoligonale(CBPolig->currentText(), righe, corrente))
        ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::SBPoligImpPPCClick() {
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

void TFinImpElabGrafNav::SBPoligImpServerClick() {
    const int corrente = RigaPoligonaleCorrente();
    RighePoligonale righe = RighePoligonaleGriglia();
    if (corrente >= 0 && ScaricaBaseStazione(Basi(), CBPolig->currentText(), righe, corrente,
                                             ChiediDataRegistrazione))
        ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::SBPoligCalcolaClick() {
    const int corrente = std::max(0, RigaPoligonaleCorrente());
    RighePoligonale righe = RighePoligonaleGriglia();
    const OpzioniElaborazioneGPS opzioni = OpzioniElaborazione();
    if (opzioni.GrafNav) {
        CalcolaPoligonaleGrafNav(righe);
        return;
    }
    if (CalcolaPoligonaleInterna(CBPolig->currentText(), righe, opzioni.SoloGPS,
                                 opzioni.ElevazioneMinima))
        ImpostaRighePoligonale(righe, corrente);
}

void TFinImpElabGrafNav::SBPoligStampaClick() {
    StampaPoligonale(CBPolig->currentText(), RighePoligonaleGriglia());
}

void TFinImpElabGrafNav::CaricaImpostazioniImportaGps() {
    const ImpostazioniImportaGps zov = LeggiImpostazioniImportaGps();
    RiempiElenchiPosizioni();
    CBProfil->clear();
    CBProfil->addItems(CaricaProfiliGrafNav());
    EdFileBase->setText(zov.BaseFile);
    CBPosBase->setEditText(zov.BasePos);
    CBNomeBase->setEditText(zov.BaseName);
    CbHAntBase->setEditText(zov.BaseHAnt);
    EdFileRover->setText(zov.RoverFile);
    CbHAntRover->setEditText(zov.RoverHAnt);
    // The settings page holds the same values at every opening.
    CBProgPostProc->setCurrentIndex(0);
    CBModExport->setCurrentIndex(2);
    CbElevSat->setEditText("10.0");
    CBProfil->setEditText(QString());
    for (QComboBox* elenco : {CBFusioneSt, CBSpostaBase, CBFinito, CBNumerazione, CBGlonass, CBKAR})
        elenco->setCurrentIndex(0);
    CBPrecisTempo->setCurrentIndex(2);
    CBDelTmpFile->setChecked(zov.DelTmpFile);
    CBStatica->setChecked(zov.ImportStatic);
    Pagine->setCurrentWidget(PgBatch);
    SelezionaScelta(TipoCoord, std::clamp(zov.CoordType, 0, 1));
    ImpostaGriglia(LeggiGrigliaLavoro());
    CBPolig->addItems(ElencaPoligonali());
    CBPolig->setEditText(LeggiUltimaPoligonale());
    ImpostaRighePoligonale(CaricaPoligonale(CBPolig->currentText()));
    const ScelteImportaStrumento strumento = LeggiScelteImportaStrumento();
    CBNomePt->setCurrentIndex(std::clamp(strumento.ImportName, 0, CBNomePt->count() - 1));
    CBNotaPt->setCurrentIndex(std::clamp(strumento.ImportNote, 0, CBNotaPt->count() - 1));
    CBMatrice->setCurrentIndex(std::clamp(strumento.ImportMatrix, 0, CBMatrice->count() - 1));
    CBProgPostProcCambiato();
}

void TFinImpElabGrafNav::SalvaImpostazioniImportaGps() const {
    ImpostazioniImportaGps zov = LeggiImpostazioniImportaGps();
    zov.BaseFile = EdFileBase->text();
    zov.BasePos = CBPosBase->currentText();
    zov.BaseName = CBNomeBase->currentText();
    zov.BaseHAnt = CbHAntBase->currentText();
    zov.RoverFile = EdFileRover->text();
    zov.RoverHAnt = CbHAntRover->currentText();
    zov.DelTmpFile = CBDelTmpFile->isChecked();
    zov.ImportStatic = CBStatica->isChecked();
    zov.CoordType = std::max(0, TipoCoord->checkedId());
    zov.UsedPostProc = CBProgPostProc->currentIndex();
    zov.PCMode = zov.PageNum = Pagine->currentIndex();
    zov.ModExport = CBModExport->currentIndex();
    zov.MinElevSat = CbElevSat->currentText();
    zov.DefProfil = CBProfil->currentText();
    zov.StFusion = CBFusioneSt->currentIndex();
    zov.BaseMove = CBSpostaBase->currentIndex();
    zov.ActionToEnd = CBFinito->currentIndex();
    zov.Numbering = CBNumerazione->currentIndex();
    zov.Precis_Time = CBPrecisTempo->currentIndex();
    zov.UseGlonass = CBGlonass->currentIndex();
    zov.UseKAR = CBKAR->currentIndex();
    ScriviImpostazioniImportaGps(zov);
    ScriviGrigliaLavoro(Griglia());
    ScriviUltimaPoligonale(CBPolig->currentText());
    ScriviScelteImportaStrumento(
        {CBNomePt->currentIndex(), CBNotaPt->currentIndex(), CBMatrice->currentIndex()});
}

void TFinImpElabGrafNav::CaricaModelli() {
    CBNomeStrato->clear();
    CBNomeStrato->addItem(VoceNuovoModello());
    CBNomeStrato->addItems(LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro));
    const bool conDati = LavoroConPunti();
    RGMantieniDati->setEnabled(conDati);
    SelezionaScelta(MantieniDati, 0);
    CBNomeStrato->setCurrentIndex(!conDati && CBNomeStrato->count() > 1 ? 1 : 0);
}

OpzioniElaborazioneGPS TFinImpElabGrafNav::OpzioniElaborazione() const {
    OpzioniElaborazioneGPS opzioni;
    opzioni.GrafNav = CBProgPostProc->currentText().toUpper().contains("GRAFNAV");
    opzioni.SoloGPS = CBGlonass->currentIndex() == 2;
    bool numero = false;
    const double elevazione = CbElevSat->currentText().trimmed().toDouble(&numero);
    opzioni.ElevazioneMinima = numero ? elevazione : 10;
    opzioni.PrecisioneTempo = CBPrecisTempo->currentIndex();
    opzioni.Covarianza = CBMatrice->isEnabled() ? CBMatrice->currentIndex() : 0;
    opzioni.PuntiStatici = CBStatica->isChecked();
    opzioni.Locali = TipoCoord->checkedId() == 0;
    opzioni.EliminaTemporanei = CBDelTmpFile->isChecked();
    return opzioni;
}

namespace {

bool SalvaRapportoGps(const QString& file, const QStringList& righe) {
    QFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& riga : righe)
        uscita.write(riga.toLocal8Bit() + "\r\n");
    return uscita.flush();
}

} // namespace

void TFinImpElabGrafNav::BTCaricaMultiploClick() {
    if (GBInfo->isVisible())
        MemorizzaDatiRegistrazione();
    const OpzioniElaborazioneGPS opzioni = OpzioniElaborazione();
    // The modules are checked before anything changes in the job: a load that cannot run
    // leaves no model behind. The other maker's processor writes no point: no model either.
    if (!opzioni.GrafNav && !PreparaModuliElaborazione())
        return;
    const bool nuovoChiesto =
        CBNomeStrato->currentIndex() <= 0 || CBNomeStrato->currentText().trimmed().isEmpty();
    ModelloCaricamentoGPS modello;
    if (!opzioni.GrafNav) {
        modello = PreparaModelloCaricamentoGPS(CBNomeStrato->currentText(), nuovoChiesto);
        MostraAvvisoCalcolo(modello.Avviso);
        if (modello.Modello.isEmpty()) {
            PulisciFileElaborazione(opzioni.EliminaTemporanei);
            return;
        }
    }
    const std::vector<RigaDaElaborare> righe = RigheDaElaborare(Griglia());
    const QAbstractButton* coordinate = TipoCoord->checkedButton();
    QStringList rapporto = TestataRapportoGPS(GlobaliLavoro.NomeLavoro, int(righe.size()),
                                              coordinate ? coordinate->text() : QString(),
                                              CBNomeStrato->currentText());
    const bool importato = ElaboraRighe(righe, opzioni, modello, rapporto);
    if (!opzioni.GrafNav)
        PulisciFileElaborazione(opzioni.EliminaTemporanei);
    if (modello.Nuovo && !importato)
        MostraAvvisoCalcolo(EliminaModelloCaricamentoVuoto(modello.Modello));
    RinumeraPuntiLavoro(CBNumerazione->currentIndex());
    SegnaLavoroImportato();
    MostraCaricamento(rapporto);
}

bool TFinImpElabGrafNav::ElaboraRighe(const std::vector<RigaDaElaborare>& righe,
                                      const OpzioniElaborazioneGPS& opzioni,
                                      const ModelloCaricamentoGPS& modello, QStringList& rapporto) {
    // "Cancella i dati esistenti" goes with each row until one has been imported: a first
    // row that fails must not make the later ones add to data the user chose to delete.
    bool svuota = MantieniDati->checkedId() == 1;
    bool importato = false;
    for (const RigaDaElaborare& riga : righe) {
        rapporto << QString()
                 << "  " + Traduci("ELABORAZIONE") + " " + QString::number(riga.Numero);
        if (!riga.Errore.isEmpty()) {
            MostraMessaggioDomanda(riga.Errore, MB_OK);
            continue;
        }
        const QString titolo =
            TraduciFormato("Elaborazione riga %s: %s - %s",
                           {QString::number(riga.Numero), QFileInfo(riga.Base).fileName(),
                            QFileInfo(riga.Rover).fileName()});
        if (opzioni.GrafNav) {
            ElaboraConGrafNav({riga.Base, riga.NomeBase, riga.PosizioneBase, riga.AltezzaBase,
                               riga.Rover, riga.AltezzaRover, titolo,
                               CBModExport->currentIndex() + 1, CBProfil->currentText(),
                               CbElevSat->currentText()});
            continue;
        }
        rapporto << RigheRapportoRigaGPS(riga);
        if (ElaboraRiga(
                riga, opzioni,
                {modello.Modello, modello.Nota, titolo, CBModExport->currentIndex() + 1, svuota},
                rapporto)) {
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
    OpzioniElaborazioneGPS opzioniRiga = opzioni;
    opzioniRiga.Sorgente = riga.Scelta;
    // The master shift has no effect on the points in this system: the row is processed on
    // the mean position, which is what the report says.
    return ElaboraFileGPS(coppia, destinazione, opzioniRiga, rapporto);
}

void TFinImpElabGrafNav::MostraCaricamento(const QStringList& rapporto) {
    setProperty("Tag", CBFinito->currentIndex());
    hide();
    const QString dpp = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".DPP";
    if (!SalvaRapportoGps(dpp, rapporto))
        MostraMessaggioDomanda(TraduciFormato("Impossibile scrivere il file %s", {dpp}), MB_OK);
    OpzioniEditaInputPunti colonne = LeggiOpzioniEditaInputPunti();
    colonne.NascDesc = false;
    colonne.NascNote = false;
    ScriviOpzioniEditaInputPunti(colonne);
    ApriFileEditor(dpp, "Courier", false, true);
    ApriEditaInputPunti(0);
    accept();
}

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
    scelte.Lb1->setText(Traduci("Selezionare il lavoro da importare e premere ") + "\"" +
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
    if (scelte.Tag < 0 || scelte.Tag >= scelte.Lista->count())
        return {};
    const CopiaPalmare copia = PreparaCopiaPalmare(scelte.Lista->item(scelte.Tag)->text(), modo);
    MostraAvvisiCalcolo(copia.Mancanti);
    if (!copia.Mancanti.empty() ||
        (copia.Presenti &&
         MostraMessaggioDomanda(DomandaSostituisciPalmare(copia), MB_YESNO) != IDYES))
        return {};
    const RegistrazioneCopiata copiata = CopiaRegistrazionePalmare(copia);
    MostraAvvisoCalcolo(copiata.Avviso);
    return copiata.Percorso;
}

void ApriImportaPostElaborazione() {
    TFinImpElabGrafNav finestra;
    finestra.CaricaImpostazioniImportaGps();
    finestra.CaricaModelli();
    finestra.CaricaElencoRilievi();
    finestra.exec();
    finestra.SalvaImpostazioniImportaGps();
}
