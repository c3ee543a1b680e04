#include "survey/dtm/TFinDisegnaFacce.h"

#include "cad/edit/BottoneColoreQt.h"
#include "cad/edit/CADScegliColore.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Traduzione.h"
#include "survey/dtm/SceltaModelliQt.h"
#include "survey/dtm/ScelteRadioQt.h"
#include "survey/dtm/VELClassi.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/jobs/TFinFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The captions of the colour buttons and the colouring that shows each.
struct VoceColore {
    const char* Nome;
    const char* Etichetta;
    int Colorazione;
};
constexpr VoceColore VociColori[NumeroColoriFacce] = {
    {"ColoreUnicoButton", "Colore:", FacceColoreSingolo},
    {"OrografiaMinButton", "Quota minima:", FacceOrografia},
    {"OrografiaMaxButton", "Quota massima:", FacceOrografia},
    {"PendenzaMinButton", "Pendenza minima:", FaccePendenze},
    {"PendenzaMaxButton", "Pendenza massima:", FaccePendenze},
    {"EsposizioneSudButton", "Sud:", FacceEsposizioni},
    {"EsposizioneEstButton", "Est:", FacceEsposizioni},
    {"EsposizioneNordButton", "Nord:", FacceEsposizioni},
    {"EsposizioneOvestButton", "Ovest:", FacceEsposizioni},
};

QLineEdit* CampoFacce(QWidget* genitore, const char* nome) {
    auto* campo = new QLineEdit(genitore);
    campo->setObjectName(QLatin1String(nome));
    return campo;
}

QPushButton* PulsanteFacce(QWidget* genitore, const char* nome, const char* testo) {
    auto* pulsante = new QPushButton(Traduci(QString::fromUtf8(testo)), genitore);
    pulsante->setObjectName(QLatin1String(nome));
    return pulsante;
}

} // namespace

TFinDisegnaFacce::TFinDisegnaFacce(bool tavola, QWidget* genitore)
    : QDialog(genitore), Tavola(tavola) {
    setObjectName("FinDisegnaFacce");
    setWindowTitle(QString());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QGroupBox* disegna =
        RiquadroScelte(this, "GruppoDisegna",
                       "Disegna:", {"Tutti gli strati/modelli", "Strato/Modello:"}, GruppoDisegna);
    ElencoQuote = new QComboBox(disegna);
    ElencoQuote->setObjectName("ElencoQuote");
    disegna->layout()->addWidget(ElencoQuote);

    auto* quote = new QGroupBox(Traduci("Strati/Modelli da disegnare:"), this);
    quote->setObjectName("GruppoQuote");
    ElencoQuoteTav = new QListWidget(quote);
    ElencoQuoteTav->setObjectName("ElencoQuoteTav");
    (new QVBoxLayout(quote))->addWidget(ElencoQuoteTav);

    QGroupBox* layer = RiquadroScelte(
        this, "GruppoLayer", "Layer:", {"Layer unico", "Layer per strato/modello"}, GruppoLayer);
    QGroupBox* scale = RiquadroScelte(this, "GruppoScalaTesti", "Scala testi:", VociScaleTesti(),
                                      GruppoScalaTesti);

    auto* numeri = new QGroupBox(Traduci("Numeri:"), this);
    numeri->setObjectName("GruppoNumeri");
    HTesto = CampoFacce(numeri, "HTesto");
    Rotazione = CampoFacce(numeri, "Rotazione");
    DisBordo = new QCheckBox(Traduci("Bordo triangoli"), numeri);
    DisBordo->setObjectName("DisBordo");
    auto* moduloNumeri = new QFormLayout(numeri);
    moduloNumeri->addRow(Traduci("Altezza testo:"), HTesto);
    moduloNumeri->addRow(Traduci("Rotazione:"), Rotazione);
    moduloNumeri->addRow(DisBordo);

    QGroupBox* colore = RiquadroScelte(this, "GruppoColore", "Colorazione:",
                                       {"Colore singolo", "Analisi orografica", "Classi di quota",
                                        "Mappa delle pendenze", "Classi di pendenza",
                                        "Mappa delle esposizioni", "Colore casuale"},
                                       GruppoColore);
    auto* moduloColori = new QFormLayout;
    for (int c = 0; c < NumeroColoriFacce; ++c) {
        EtichettaColore[c] = new QLabel(Traduci(VociColori[c].Etichetta), colore);
        ColoreButton[c] = new QPushButton(colore);
        ColoreButton[c]->setObjectName(QLatin1String(VociColori[c].Nome));
        ColoreButton[c]->setFixedSize(48, 24);
        moduloColori->addRow(EtichettaColore[c], ColoreButton[c]);
        connect(ColoreButton[c], &QPushButton::clicked, this, [this, c] { ColoreButtonClick(c); });
    }
    ImpostaCQBase = PulsanteFacce(colore, "ImpostaCQBase", "Strato base");
    ImpostaCQBase->setToolTip(
        Traduci("Impostazioni classi di quota dello strato base-attuale-di riferimento"));
    ImpostaCQRiferiti = PulsanteFacce(colore, "ImpostaCQRiferiti", "Strati riferiti");
    ImpostaCPendenza = PulsanteFacce(colore, "ImpostaCPendenza", "Imposta classi di pendenza");
    moduloColori->addRow(ImpostaCQBase);
    moduloColori->addRow(ImpostaCQRiferiti);
    moduloColori->addRow(ImpostaCPendenza);
    static_cast<QVBoxLayout*>(colore->layout())->addLayout(moduloColori);

    QGroupBox* nuovo =
        RiquadroScelte(this, "GruppoNuovoDisegno", "Nuovo disegno:",
                       {"Elimina disegno esistente", "Sovrapponi al disegno esistente",
                        "Elimina entità topografiche e sovrapponi"},
                       GruppoNuovoDisegno);
    QGroupBox* gestione = RiquadroScelte(this, "GruppoGestione",
                                         "Gestione:", {"Affianca", "Sovrapponi"}, GruppoGestione);
    GruppoAffianca = RiquadroRigheTavola(this, DistRighe, NumRighe, HTitolo);

    FoglioButton = PulsanteFacce(this, "FoglioButton", "Foglio");
    OkButton = PulsanteFacce(this, "OkButton", "Ok");
    OkButton->setDefault(true);
    AnnullaButton = PulsanteFacce(this, "AnnullaButton", "Annulla");
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(FoglioButton);
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Tavola ? quote : disegna);
    sinistra->addWidget(Tavola ? gestione : layer);
    sinistra->addWidget(numeri);
    sinistra->addWidget(nuovo);
    sinistra->addWidget(GruppoAffianca);
    sinistra->addStretch();
    auto* destra = new QVBoxLayout;
    destra->addWidget(scale);
    auto* terza = new QVBoxLayout;
    terza->addWidget(colore);
    terza->addStretch();
    auto* colonne = new QHBoxLayout;
    colonne->addLayout(sinistra);
    colonne->addLayout(destra);
    colonne->addLayout(terza);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(colonne);
    tutto->addLayout(pulsanti);
    // The sheet keeps the stored layer choice and chooses its models in its own list.
    (Tavola ? disegna : quote)->hide();
    (Tavola ? layer : gestione)->hide();
    GruppoAffianca->setVisible(Tavola);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(GruppoColore, &QButtonGroup::idClicked, this, [this] { GruppoColoreClick(); });
    connect(GruppoDisegna, &QButtonGroup::idClicked, this, [this] { GruppoDisegnaClick(); });
    connect(GruppoGestione, &QButtonGroup::idClicked, this, [this] { GruppoGestioneClick(); });
    connect(HTesto, &QLineEdit::editingFinished, this, [this] { HTestoExit(); });
    connect(Rotazione, &QLineEdit::editingFinished, this, [this] { RotazioneExit(); });
    connect(DistRighe, &QLineEdit::editingFinished, this, [this] { DistRigheExit(); });
    connect(HTitolo, &QLineEdit::editingFinished, this, [this] { HTitoloExit(); });
    connect(ImpostaCQBase, &QPushButton::clicked, this, &TFinDisegnaFacce::ImpostaCQBaseClick);
    connect(ImpostaCQRiferiti, &QPushButton::clicked, this,
            &TFinDisegnaFacce::ImpostaCQRiferitiClick);
    connect(ImpostaCPendenza, &QPushButton::clicked, this,
            &TFinDisegnaFacce::ImpostaCPendenzaClick);
    connect(FoglioButton, &QPushButton::clicked, this, &TFinDisegnaFacce::FoglioButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaFacce::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinDisegnaFacce::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFinDisegnaFacce::FormShow() {
    Clessidra clessidra;
    const ImpostazioniDisegnoFacce i = LeggiImpostazioniDisegnoFacce(Tavola, true);
    RiempiModelliDialogo(ElencoQuote, ElencoQuoteTav, i.UltimoStrato, i.ElencoQuote);
    SelezionaScelta(GruppoDisegna, i.TuttiStrati == 1 ? 1 : 0);
    SelezionaScelta(GruppoLayer, i.Layer);
    SelezionaScalaTesti(GruppoScalaTesti, i.ScalaTesti);
    SelezionaScelta(GruppoColore, i.Colorazione);
    for (int c = 0; c < NumeroColoriFacce; ++c)
        ImpostaColoreBottone(ColoreButton[c], i.Colori[c]);
    SelezionaScelta(GruppoNuovoDisegno, i.NuovoDisegno);
    DisBordo->setChecked(i.Bordo);
    HTesto->setText(i.NumHTesto);
    Rotazione->setText(i.NumRotazione);
    SelezionaScelta(GruppoGestione, i.Gestione);
    DistRighe->setText(QString::number(i.DistRighe));
    NumRighe->setValue(i.NumRighe);
    HTitolo->setText(QString::number(i.HTitolo));
    GruppoDisegnaClick();
    GruppoGestioneClick();
    GruppoColoreClick();
}

void TFinDisegnaFacce::GruppoColoreClick() {
    const int scelta = GruppoColore->checkedId();
    for (int c = 0; c < NumeroColoriFacce; ++c) {
        ColoreButton[c]->setVisible(VociColori[c].Colorazione == scelta);
        EtichettaColore[c]->setVisible(VociColori[c].Colorazione == scelta);
    }
    ImpostaCQBase->setVisible(scelta == FacceClassiQuota);
    ImpostaCQRiferiti->setVisible(scelta == FacceClassiQuota);
    ImpostaCPendenza->setVisible(scelta == FacceClassiPendenza);
}

void TFinDisegnaFacce::GruppoDisegnaClick() {
    ElencoQuote->setEnabled(GruppoDisegna->checkedId() == 1);
}

void TFinDisegnaFacce::GruppoGestioneClick() {
    const bool affianca = GruppoGestione->checkedId() == 0;
    for (QWidget* w : GruppoAffianca->findChildren<QWidget*>())
        w->setEnabled(affianca);
    FoglioButton->setEnabled(!Tavola || !affianca);
}

void TFinDisegnaFacce::ColoreButtonClick(int colore) {
    int scelto = 0;
    if (ScegliColore(ColoreBottone(ColoreButton[colore]), scelto, false, false))
        ImpostaColoreBottone(ColoreButton[colore], scelto);
}

QStringList TFinDisegnaFacce::ColonneScelte() const {
    QStringList colonne;
    const auto colonna = [&colonne](const QString& nome) {
        const QString c = CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, nome);
        if (!c.isEmpty())
            colonne << c;
    };
    if (Tavola) {
        for (int r = 0; r < ElencoQuoteTav->count(); ++r)
            if (ElencoQuoteTav->item(r)->checkState() == Qt::Checked)
                colonna(ElencoQuoteTav->item(r)->text());
    } else if (GruppoDisegna->checkedId() == 1) {
        colonna(ElencoQuote->currentText());
    } else {
        colonne = LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    }
    return colonne;
}

void TFinDisegnaFacce::ImpostaCQBaseClick() {
    const IntervalliFacce i = CalcolaIntervalliFacce(ColonneScelte(), 1);
    QString nome;
    ApriClassi(ClassiQuota, 1, nome, i.QuotaMin, i.QuotaMax);
}

void TFinDisegnaFacce::ImpostaCQRiferitiClick() {
    const IntervalliFacce i = CalcolaIntervalliFacce(ColonneScelte(), 2);
    QString nome;
    ApriClassi(ClassiQuota, 2, nome, i.QuotaMin, i.QuotaMax);
}

void TFinDisegnaFacce::ImpostaCPendenzaClick() {
    const IntervalliFacce i = CalcolaIntervalliFacce(ColonneScelte(), 0);
    QString nome;
    ApriClassi(ClassiPendenza, 0, nome, i.PendenzaMin, i.PendenzaMax);
}

void TFinDisegnaFacce::FoglioButtonClick() {
    MostraImpostazioniFoglio();
}

bool TFinDisegnaFacce::HTestoExit() {
    return Numeri.Reale(HTesto, "Attenzione: L'altezza del testo non è corretta");
}
bool TFinDisegnaFacce::RotazioneExit() {
    return Numeri.Reale(Rotazione, "Attenzione: La rotazione del testo non è corretta");
}
bool TFinDisegnaFacce::DistRigheExit() {
    return !Tavola ||
           Numeri.Reale(DistRighe, "Attenzione: la distanza tra le righe non è corretta");
}
bool TFinDisegnaFacce::HTitoloExit() {
    return !Tavola || Numeri.Reale(HTitolo, "Attenzione: l'altezza del titolo non è corretta");
}

ImpostazioniDisegnoFacce TFinDisegnaFacce::Valori() const {
    ImpostazioniDisegnoFacce i;
    i.ScalaTesti = ScalaTestiScelta(GruppoScalaTesti);
    i.TuttiStrati = GruppoDisegna->checkedId() == 1 ? 1 : 0;
    i.UltimoStrato = ElencoQuote->currentText();
    i.Layer = GruppoLayer->checkedId();
    i.NuovoDisegno = GruppoNuovoDisegno->checkedId();
    i.Bordo = DisBordo->isChecked();
    i.NumHTesto = HTesto->text();
    i.NumRotazione = Rotazione->text();
    i.Colorazione = GruppoColore->checkedId();
    for (int c = 0; c < NumeroColoriFacce; ++c)
        i.Colori[c] = ColoreBottone(ColoreButton[c]);
    i.Gestione = GruppoGestione->checkedId() == 1 ? 1 : 0;
    i.DistRighe = DistRighe->text().trimmed().toDouble();
    i.NumRighe = NumRighe->value();
    i.HTitolo = HTitolo->text().trimmed().toDouble();
    LeggiSpunteModelli(ElencoQuoteTav, i.ElencoQuote, i.ModelliTavola);
    return i;
}

void TFinDisegnaFacce::OkButtonClick() {
    // Every number is checked before anything is stored.
    if (!HTestoExit() || !RotazioneExit() || !DistRigheExit() || !HTitoloExit())
        return;
    const ImpostazioniDisegnoFacce i = Valori();
    const char* mancante = SceltaMancanteDisegno(
        Tavola, GruppoDisegna->checkedId(), ElencoQuote->currentIndex() >= 0, i.Layer,
        GruppoScalaTesti->checkedId(), i.Colorazione,
        "ATTENZIONE: E' necessario specificare il tipo di colorazione!", i.NuovoDisegno);
    if (mancante) {
        MostraMessaggio(Traduci(QString::fromUtf8(mancante)), MB_OK | MB_ICONWARNING);
        return;
    }
    if (Tavola) {
        Clessidra clessidra;
        PreparaClassiFacce(i.Colorazione, ColonneScelte());
    }
    ScriviImpostazioniDisegnoFacce(Tavola, i);
    accept();
}

std::optional<ImpostazioniDisegnoFacce> MostraDisegnaFacce(bool tavola) {
    auto* finestra = new TFinDisegnaFacce(tavola, QApplication::activeWindow());
    std::optional<ImpostazioniDisegnoFacce> valori;
    if (finestra->exec() == QDialog::Accepted)
        valori = finestra->Valori();
    delete finestra;
    return valori;
}
