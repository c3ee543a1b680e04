#include "gnss/TFGooMapSearch.h"

#include "forms/ControlliQt.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

struct Colonna {
    const char* Titolo;
    int Larghezza;
};
constexpr Colonna Colonne[] = {{"Tipo", 15},       {"Nome", 40},        {"Nota", 50},
                               {"Latitudine", 60}, {"Longitudine", 60}, {"Quota", 40},
                               {"H Palina", 30}};

QSpinBox* CampoIntero(QWidget* genitore, const char* nome, int minimo, int massimo) {
    auto* campo = Nominato(new QSpinBox(genitore), nome);
    campo->setRange(minimo, massimo);
    return campo;
}

} // namespace

TFGooMapSearch::TFGooMapSearch(QWidget* padre) : FinestraModulo(padre, Apertura::DalChiamante) {
    setObjectName("TFGooMapSearch");
    setWindowTitle(Traduci("Ricerca e analisi dei luoghi"));

    auto* centro = RiquadroNominato(this, "GBCentroMappa", "Centro mappa");
    CBMapCenter = ElencoNominato(centro, "CBMapCenter");
    CBMapCenter->setEditable(true);
    CBMapCenter->setInsertPolicy(QComboBox::NoInsert);
    CBMapCenter->setMinimumWidth(380);
    CBMapCenter->setToolTip(
        Traduci("Scrivere o selezionare una coordinata dalla lista. Per eseguire premere il "
                "tasto 'Invio' o l'icona adiacente"));
    BtImpostaCentro = Pulsante(centro, "BtImpostaCentro", "Centra la mappa a queste coordinate");
    BtSalvaCentroMappa =
        Pulsante(centro, "BtSalvaCentroMappa", "Salva coordinata di centro immagine");
    CBTipoMappa = ElencoNominato(centro, "CBTipoMappa");
    CBTipoMappa->addItems(TipiMappa);
    SEZoom = CampoIntero(centro, "SEZoom", 0, 21);
    SEFuso = CampoIntero(centro, "SEFuso", 1, 60);
    auto* griglia = new QGridLayout(centro);
    griglia->addWidget(CBMapCenter, 0, 0, 1, 2);
    griglia->addWidget(BtImpostaCentro, 1, 0);
    griglia->addWidget(BtSalvaCentroMappa, 1, 1);
    RigaEtichettata(griglia, 2, "Tipo mappa", CBTipoMappa);
    RigaEtichettata(griglia, 3, "Zoom", SEZoom);
    RigaEtichettata(griglia, 4, "Fuso UTM dei punti", SEFuso);

    auto* titolo = EtichettaNominata(this, "LbPunti", "Lista punti registrati");
    SBCanc1Pt = Pulsante(this, "SBCanc1Pt", "Elimina il punto");
    SBDelAllPt = Pulsante(this, "SBDelAllPt", "Elimina tutti i punti");
    SGPunti = Nominato(new QTableWidget(this), "SGPunti");
    SGPunti->setColumnCount(static_cast<int>(std::size(Colonne)));
    for (int c = 0; c < SGPunti->columnCount(); ++c) {
        SGPunti->setHorizontalHeaderItem(c, new QTableWidgetItem(Traduci(Colonne[c].Titolo)));
        SGPunti->setColumnWidth(c, Colonne[c].Larghezza * 2);
    }
    SGPunti->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGPunti->setSelectionMode(QAbstractItemView::SingleSelection);
    SGPunti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGPunti->horizontalHeader()->setSectionsMovable(true);
    SGPunti->setMinimumSize(620, 260);
    BtChiudi = Pulsante(this, "BtChiudi", "Chiudi");

    auto* rigaPunti = new QHBoxLayout;
    rigaPunti->addWidget(titolo);
    rigaPunti->addStretch();
    rigaPunti->addWidget(SBCanc1Pt);
    rigaPunti->addWidget(SBDelAllPt);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(centro);
    colonna->addLayout(rigaPunti);
    colonna->addWidget(SGPunti, 1);
    colonna->addLayout(RigaPulsantiPiede({}, {BtChiudi}));

    connect(CBMapCenter->lineEdit(), &QLineEdit::returnPressed, this,
            &TFGooMapSearch::BtImpostaCentroClick);
    connect(BtImpostaCentro, &QPushButton::clicked, this, &TFGooMapSearch::BtImpostaCentroClick);
    connect(BtSalvaCentroMappa, &QPushButton::clicked, this,
            &TFGooMapSearch::BtSalvaCentroMappaClick);
    connect(SGPunti, &QTableWidget::cellClicked, this, &TFGooMapSearch::SGPuntiClick);
    connect(SBCanc1Pt, &QPushButton::clicked, this, &TFGooMapSearch::SBCanc1PtClick);
    connect(SBDelAllPt, &QPushButton::clicked, this, &TFGooMapSearch::SBDelAllPtClick);
    connect(BtChiudi, &QPushButton::clicked, this, &TFGooMapSearch::BtChiudiClick);
    connect(SEFuso, &QSpinBox::valueChanged, this, [this] {
        CaricaPunti();
        MostraPunti();
    });
}

void TFGooMapSearch::CaricaPunti() {
    Elenco =
        LeggiPuntiMappa(GlobaliLavoro.CartellaLavori, GlobaliLavoro.NomeLavoro, SEFuso->value());
}

void TFGooMapSearch::CaricaImpostazioni() {
    CBMapCenter->clear();
    {
        const QSignalBlocker fermo(SEFuso);
        SEFuso->setValue(Gmap::Fuso.Valore());
    }
    CaricaPunti();
    if (!Elenco.empty())
        CBMapCenter->addItem(CentroPrimoPunto(Elenco.front(), GlobaliLavoro.NomeLavoro));
    CBMapCenter->addItems(CentriSalvati());
    CBMapCenter->setEditText(Gmap::LastCenter.Valore());
    CBTipoMappa->setCurrentIndex(std::clamp(Gmap::LastType.Valore(), 0, 3));
    SEZoom->setValue(Gmap::LastZoom.Valore());
    MostraPunti();
}

void TFGooMapSearch::MostraPunti() {
    SGPunti->clearContents();
    SGPunti->setRowCount(std::max<int>(1, static_cast<int>(Elenco.size())));
    for (int r = 0; r < static_cast<int>(Elenco.size()); ++r) {
        const RGooPoint& p = Elenco[r];
        const QString celle[] = {"Pt",
                                 p.Nome,
                                 p.Nota,
                                 QString::number(p.Latitudine, 'f', 10),
                                 QString::number(p.Longitudine, 'f', 10),
                                 QString::number(p.Quota, 'f', 3),
                                 QString::number(p.HPalina, 'f', 2)};
        for (int c = 0; c < SGPunti->columnCount(); ++c)
            SGPunti->setItem(r, c, new QTableWidgetItem(celle[c]));
        SGPunti->item(r, 0)->setBackground(QColor(64, 255, 255));
    }
    AllargaColonneAiTesti(SGPunti);
}

void TFGooMapSearch::BtImpostaCentroClick() {
    const auto [latitudine, longitudine] = CoordinateCentro(CBMapCenter->currentText());
    const QUrl indirizzo =
        IndirizzoMappa(latitudine, longitudine, CBTipoMappa->currentIndex(), SEZoom->value());
    if (!UI().ApriConProgrammaAssociato(indirizzo.toString()))
        MostraErrore(
            TraduciFormato("Impossibile aprire la mappa nel browser:\n%s", {indirizzo.toString()}),
            MB_OK | MB_ICONERROR);
}

void TFGooMapSearch::BtSalvaCentroMappaClick() {
    const QString centro = CBMapCenter->currentText();
    if (!SalvaCentroMappa(centro)) {
        MostraErrore(TraduciFormato("Impossibile scrivere %s", {FileImpostazioniMappa()}),
                     MB_OK | MB_ICONERROR);
        return;
    }
    CBMapCenter->addItem(centro);
}

void TFGooMapSearch::SGPuntiClick(int riga) {
    if (riga < 0 || riga >= static_cast<int>(Elenco.size()))
        return;
    const RGooPoint& p = Elenco[riga];
    CBMapCenter->setEditText(QStringLiteral("%1,%2,%3,%4")
                                 .arg(QString::number(p.Latitudine, 'f', 10),
                                      QString::number(p.Longitudine, 'f', 10),
                                      QString::number(p.Quota, 'f', 3), p.Nome));
}

void TFGooMapSearch::SBCanc1PtClick() {
    const int riga = SGPunti->currentRow();
    if (riga < 0 || riga >= static_cast<int>(Elenco.size()))
        return;
    Elenco.erase(Elenco.begin() + riga);
    MostraPunti();
}

void TFGooMapSearch::SBDelAllPtClick() {
    if (MostraMessaggio(Traduci("Eliminare tutti i punti della lista?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Elenco.clear();
    MostraPunti();
}

void TFGooMapSearch::BtChiudiClick() {
    // The centre the map was last put on, as the next opening starts there.
    const auto [latitudine, longitudine] = CoordinateCentro(CBMapCenter->currentText());
    CBMapCenter->setEditText(CentroDaCoordinate(latitudine, longitudine));
    accept();
}

void TFGooMapSearch::ScriviImpostazioni() {
    ScriviPuntiMemorizzati(Elenco);
    AccessoIni ini(FileImpostazioniMappa());
    const QString centro = CBMapCenter->currentText();
    const int tipo = CBTipoMappa->currentIndex();
    const int zoom = SEZoom->value();
    const int fuso = SEFuso->value();
    ini.Scrivi(Gmap::LastCenter.Voce, &centro);
    ini.Scrivi(Gmap::LastType.Voce, &tipo);
    ini.Scrivi(Gmap::LastZoom.Voce, &zoom);
    ini.Scrivi(Gmap::Fuso.Voce, &fuso);
    if (!ini.Conferma())
        MostraErrore(TraduciFormato("Impossibile scrivere %s", {FileImpostazioniMappa()}),
                     MB_OK | MB_ICONERROR);
}

void MostraRicercaLuoghi() {
    TFGooMapSearch dialogo;
    dialogo.CaricaImpostazioni();
    dialogo.exec();
    dialogo.ScriviImpostazioni();
}
