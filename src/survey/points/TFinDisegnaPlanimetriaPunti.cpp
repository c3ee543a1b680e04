/*
 * Shows the settings for drawing a plan of the points and stores them once Ok finds them complete;
 * it does no drawing itself. The constructor builds the controls of both the single plan and the
 * sheet of plans, and Tavola decides in FormShow, ControllaScelte and SalvaImpostazioni which of
 * the two sets is shown, checked and stored. The ids of the button groups are the stored values,
 * so renumbering a button changes the meaning of settings already saved. The constructor reads no
 * settings, so FormShow must run before Ok.
 */
#include "survey/points/TFinDisegnaPlanimetriaPunti.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/base/GruppoScelteQt.h"
#include "survey/jobs/TFinFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/TFinParametriTestiPlanPunti.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {

// The kind of plan affects the title alone: the constructor does not keep `tipo`, and the settings
// are read and written by `tavola` only.
QString Titolo(int tavola, int tipo) {
    if (tavola == 0)
        return tipo == 0 ? QStringLiteral("Disegna planimetria")
                         : QStringLiteral("Disegna contorni-discontinuità-punti");
    return tipo == 0 ? QStringLiteral("Disegna tavola planimetrie")
                     : QStringLiteral("Disegna tavola contorni-discontinuità-punti");
}

} // namespace

TFinDisegnaPlanimetriaPunti::TFinDisegnaPlanimetriaPunti(int tavola, int tipo, QWidget* genitore)
    : FinestraModulo(genitore), Tavola(tavola) {
    setObjectName("FinDisegnaPlanimetriaPunti");
    setWindowTitle(Traduci(Titolo(tavola, tipo)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    RiquadroDisegna = new QGroupBox(Traduci("Disegna"), this);
    GruppoDisegna = GruppoScelte(RiquadroDisegna, "GruppoDisegna",
                                 {{0, "Tutti gli strati/modelli"}, {1, "Strato/Modello:"}});
    ElencoQuote = ElencoNominato(RiquadroDisegna, "ElencoQuote");
    RiquadroDisegna->layout()->addWidget(ElencoQuote);

    RiquadroTavola = new QGroupBox(Traduci("Tavola"), this);
    ElencoQuoteTav = new QListWidget(RiquadroTavola);
    ElencoQuoteTav->setObjectName("ElencoQuoteTav");
    auto* riquadroGestione = new QGroupBox(Traduci("Gestione"), RiquadroTavola);
    GruppoGestione =
        GruppoScelte(riquadroGestione, "GruppoGestione", {{0, "Affianca"}, {1, "Sovrapponi"}});
    DistRighe = CampoNominato(RiquadroTavola, "DistRighe");
    NumRighe = new QSpinBox(RiquadroTavola);
    NumRighe->setObjectName("NumRighe");
    NumRighe->setRange(1, 99);
    HTitolo = CampoNominato(RiquadroTavola, "HTitolo");
    EtichettaDistRighe = new QLabel(Traduci("Distanza tra le planimetrie:"), RiquadroTavola);
    EtichettaNumRighe = new QLabel(Traduci("Planimetrie per riga:"), RiquadroTavola);
    EtichettaHTitolo = new QLabel(Traduci("Altezza titolo (mm):"), RiquadroTavola);
    auto* moduloTavola = new QFormLayout(RiquadroTavola);
    moduloTavola->addRow(ElencoQuoteTav);
    moduloTavola->addRow(riquadroGestione);
    moduloTavola->addRow(EtichettaDistRighe, DistRighe);
    moduloTavola->addRow(EtichettaNumRighe, NumRighe);
    moduloTavola->addRow(EtichettaHTitolo, HTitolo);

    DisegnarePuntiQuotaSconosciuta =
        new QCheckBox(Traduci("Disegnare i punti con quota sconosciuta"), this);
    DisegnarePuntiQuotaSconosciuta->setObjectName("DisegnarePuntiQuotaSconosciuta");
    DisegnaPuntiQuotaZero =
        CasellaNominata(this, "DisegnaPuntiQuotaZero", "Disegnare i punti a quota zero");

    auto* riquadroLayer = new QGroupBox(Traduci("Layer"), this);
    GruppoLayer = GruppoScelte(riquadroLayer, "GruppoLayer",
                               {{0, "Layer unico"}, {1, "Layer per strato/modello"}});

    auto* riquadroScala = new QGroupBox(Traduci("Scala testi"), this);
    // This call creates GruppoScalaTesti; the pointer must not be used before it.
    ScelteScalaTesti(riquadroScala, GruppoScalaTesti);

    auto* riquadroNuovo = new QGroupBox(Traduci("Nuovo disegno"), this);
    GruppoNuovoDisegno = GruppoScelte(riquadroNuovo, "GruppoNuovoDisegno",
                                      {{0, "Elimina disegno esistente"},
                                       {1, "Sovrapponi al disegno esistente"},
                                       {2, "Elimina entità topografiche e sovrapponi"}});

    TestiButton = Pulsante(this, "TestiButton", "Testi", nullptr, InvioPulsante::AncheAttivo);
    FoglioButton = Pulsante(this, "FoglioButton", "Foglio", nullptr, InvioPulsante::AncheAttivo);
    CreaOkAnnulla({.Ok = "&Ok", .Annulla = "&Annulla", .Invio = InvioPulsante::AncheAttivo});

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(RiquadroDisegna);
    sinistra->addWidget(RiquadroTavola);
    sinistra->addWidget(DisegnarePuntiQuotaSconosciuta);
    sinistra->addWidget(DisegnaPuntiQuotaZero);
    auto* destra = new QVBoxLayout;
    destra->addWidget(riquadroLayer);
    destra->addWidget(riquadroScala);
    destra->addWidget(riquadroNuovo);
    auto* centro = new QHBoxLayout;
    centro->addLayout(sinistra);
    centro->addLayout(destra);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(centro);
    colonna->addLayout(RigaPulsanti({TestiButton, FoglioButton}));

    // idToggled comes twice for one change, for the button released and for the one pressed. The
    // slots read checkedId instead of the signal's arguments, so running twice does no harm.
    connect(GruppoDisegna, &QButtonGroup::idToggled, this,
            [this] { ElencoQuote->setEnabled(GruppoDisegna->checkedId() == 1); });
    connect(GruppoGestione, &QButtonGroup::idToggled, this,
            &TFinDisegnaPlanimetriaPunti::GruppoGestioneClick);
    connect(DistRighe, &QLineEdit::editingFinished, this,
            &TFinDisegnaPlanimetriaPunti::DistRigheExit);
    connect(HTitolo, &QLineEdit::editingFinished, this, &TFinDisegnaPlanimetriaPunti::HTitoloExit);
    connect(TestiButton, &QPushButton::clicked, this,
            &TFinDisegnaPlanimetriaPunti::TestiButtonClick);
    connect(FoglioButton, &QPushButton::clicked, this,
            &TFinDisegnaPlanimetriaPunti::FoglioButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaPlanimetriaPunti::OkButtonClick);
}

// Loads the settings that belong to Tavola and fills the box shown for it. The controls of the
// hidden box are left alone, which is why the check and the saving must branch on Tavola in the
// same way.
void TFinDisegnaPlanimetriaPunti::FormShow() {
    const ScelteDisegnoPianoQuotato scelte = LeggiScelteDisegnoPianoQuotato(Tavola);
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    RiquadroDisegna->setVisible(Tavola == 0);
    RiquadroTavola->setVisible(Tavola != 0);
    if (Tavola == 0) {
        ElencoQuote->clear();
        ElencoQuote->addItems(nomi);
        // The last model used may have been removed or renamed since. The first one is then
        // selected, or none (-1) when the job has no models.
        const qsizetype scelto = nomi.indexOf(scelte.UltimoStrato);
        ElencoQuote->setCurrentIndex(scelto >= 0 ? int(scelto) : (nomi.isEmpty() ? -1 : 0));
        // TuttiStrati holds the id of the button, against what its name suggests: 1 is the single
        // model, and any other value falls back to 0, all models.
        ScegliNelGruppo(GruppoDisegna, scelte.TuttiStrati == 1 ? 1 : 0);
        ElencoQuote->setEnabled(GruppoDisegna->checkedId() == 1);
    } else {
        ElencoQuoteTav->clear();
        const QString& elenco = scelte.ElencoQuote;
        // ElencoQuote has one character per model, matched by position and not by name. With "101"
        // and four models the first and third are checked; the fourth is past the end, where mid
        // gives an empty text, and stays clear. A change in the order or number of models
        // therefore shifts the meaning of a stored list.
        for (qsizetype i = 0; i < nomi.size(); ++i) {
            auto* voce = new QListWidgetItem(nomi[i], ElencoQuoteTav);
            voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
            voce->setCheckState(elenco.mid(i, 1) == QLatin1String("1") ? Qt::Checked
                                                                       : Qt::Unchecked);
        }
        // Any stored value other than the overlaid one is shown as side by side, so a button is
        // chosen whatever the settings hold.
        ScegliNelGruppo(GruppoGestione, scelte.Gestione == GestioneSovrapponi ? GestioneSovrapponi
                                                                              : GestioneAffianca);
        DistRighe->setText(scelte.DistRighe);
        NumRighe->setValue(scelte.NumRighe);
        HTitolo->setText(scelte.HTitolo);
    }
    // Called directly because a group that does not change emits no signal, and for the single
    // plan GruppoGestione is not set at all, yet the state of FoglioButton still has to be worked
    // out.
    GruppoGestioneClick();
    DisegnarePuntiQuotaSconosciuta->setChecked(scelte.DisQuotaScon);
    DisegnaPuntiQuotaZero->setChecked(scelte.DisPuntiQuotaZero);
    ScegliNelGruppo(GruppoLayer, scelte.Layer);
    ScegliNelGruppo(GruppoNuovoDisegno, scelte.NuovoDisegno);
    // A scale the list does not offer shows as the default one.
    bool numero = false;
    const int scala = scelte.ScalaTesti.toInt(&numero);
    // The ids are the scale denominators themselves, so the stored number finds its button
    // directly. A text that is no number is ruled out by `numero`, a number not in the list by the
    // null button.
    ScegliNelGruppo(GruppoScalaTesti,
                    numero && GruppoScalaTesti->button(scala) ? scala : ScalaTestiPredefinita);
    // One of the two boxes has just been hidden; the window shrinks to what is left.
    adjustSize();
}

// Overlaid plans share one place, so the distance, the number per row and the title height have no
// use and are disabled with their labels.
void TFinDisegnaPlanimetriaPunti::GruppoGestioneClick() {
    const bool sovrapponi = GruppoGestione->checkedId() == GestioneSovrapponi;
    for (QWidget* w : std::initializer_list<QWidget*>{
             DistRighe, NumRighe, HTitolo, EtichettaDistRighe, EtichettaNumRighe, EtichettaHTitolo})
        w->setEnabled(!sovrapponi);
    // The single plan and the overlaid sheet are framed; plans side by side are not.
    FoglioButton->setEnabled(Tavola == 0 || sovrapponi);
}

// Serves both as the slot for leaving the field, where the result is ignored, and as a check in
// ControllaScelte, where false keeps the dialog open. HTitoloExit works the same way.
bool TFinDisegnaPlanimetriaPunti::DistRigheExit() {
    return ControllaCampoNumerico(DistRighe,
                                  Traduci("Attenzione: la distanza tra le righe non è corretta"));
}

bool TFinDisegnaPlanimetriaPunti::HTitoloExit() {
    return ControllaCampoNumerico(HTitolo,
                                  Traduci("Attenzione: l'altezza del titolo non è corretta"));
}

void TFinDisegnaPlanimetriaPunti::TestiButtonClick() {
    ApriParametriTestiPlanPunti(SezioneTestiPlanimetria, 1);
}

void TFinDisegnaPlanimetriaPunti::FoglioButtonClick() {
    MostraImpostazioniFoglio();
}

// Stops at the first missing choice, so the user sees one message at a time. A group without a
// checked button gives -1, which must not reach SalvaImpostazioni because the id is stored as it
// is.
bool TFinDisegnaPlanimetriaPunti::ControllaScelte() {
    // Returns false so that each check can tell the user and leave in one statement.
    const auto manca = [](const char* messaggio) {
        MostraMessaggio(Traduci(QString::fromUtf8(messaggio)), MB_OK | MB_ICONWARNING);
        return false;
    };
    if (Tavola == 0) {
        if (GruppoDisegna->checkedId() < 0)
            return manca("ATTENZIONE: E' necessario specificare quali entità disegnare!");
        // Also catches a job without models, where the list is empty and its index is -1: a single
        // model cannot then be confirmed.
        if (GruppoDisegna->checkedId() == 1 && ElencoQuote->currentIndex() < 0)
            return manca("ATTENZIONE: E' necessario specificare uno strato/modello!");
    }
    if (GruppoLayer->checkedId() < 0)
        return manca("ATTENZIONE: E' necessario specificare il tipo di layer!");
    if (GruppoScalaTesti->checkedId() < 0)
        return manca("ATTENZIONE: E' necessario specificare una scala per i testi!");
    if (GruppoNuovoDisegno->checkedId() < 0)
        return manca("ATTENZIONE: E' necessario specificare la destinazione del nuovo disegno!");
    // Plans side by side use the distance and the title height: they must be numbers.
    if (Tavola != 0 && GruppoGestione->checkedId() != GestioneSovrapponi)
        return DistRigheExit() && HTitoloExit();
    return true;
}

// Must follow a successful ControllaScelte. It fills a new record, so the fields that belong to
// the other kind of plan are handed over with their default values and not with those of the
// hidden controls.
void TFinDisegnaPlanimetriaPunti::SalvaImpostazioni() {
    ScelteDisegnoPianoQuotato scelte;
    scelte.DisQuotaScon = DisegnarePuntiQuotaSconosciuta->isChecked();
    scelte.DisPuntiQuotaZero = DisegnaPuntiQuotaZero->isChecked();
    // Stored as the denominator in text form, the form FormShow turns back into a button id.
    scelte.ScalaTesti = QString::number(GruppoScalaTesti->checkedId());
    scelte.Layer = GruppoLayer->checkedId();
    scelte.NuovoDisegno = GruppoNuovoDisegno->checkedId();
    if (Tavola == 0) {
        scelte.TuttiStrati = GruppoDisegna->checkedId();
        scelte.UltimoStrato = ElencoQuote->currentText();
    } else {
        scelte.Gestione = GruppoGestione->checkedId();
        scelte.DistRighe = DistRighe->text().trimmed();
        scelte.NumRighe = NumRighe->value();
        scelte.HTitolo = HTitolo->text().trimmed();
        // The default is cleared before one character per row is appended, in the row order that
        // FormShow reads back. Three rows with the second one checked give "010".
        scelte.ElencoQuote.clear();
        for (int i = 0; i < ElencoQuoteTav->count(); ++i)
            scelte.ElencoQuote += ElencoQuoteTav->item(i)->checkState() == Qt::Checked ? '1' : '0';
    }
    ScriviScelteDisegnoPianoQuotato(Tavola, scelte);
}

void TFinDisegnaPlanimetriaPunti::OkButtonClick() {
    if (!ControllaScelte())
        return;
    SalvaImpostazioni();
    accept();
}

// The dialog lives on the stack and is gone on return; the choices reach the caller through the
// settings, and the result only tells whether they were confirmed.
bool MostraDisegnaPlanimetriaPunti(int tavola, int tipo) {
    TFinDisegnaPlanimetriaPunti finestra(tavola, tipo, QApplication::activeWindow());
    return finestra.exec() == QDialog::Accepted;
}

// Creates the group and returns it through `gruppo`, replacing whatever pointer was there. Group,
// buttons and grid are children of `riquadro` and are deleted with it. The box must not have a
// layout yet.
QGridLayout* ScelteScalaTesti(QGroupBox* riquadro, QButtonGroup*& gruppo) {
    gruppo = new QButtonGroup(riquadro);
    gruppo->setObjectName("GruppoScalaTesti");
    auto* griglia = new QGridLayout(riquadro);
    const QList<int>& scale = ScaleTestiPlanimetria();
    for (qsizetype i = 0; i < scale.size(); ++i) {
        auto* bottone = new QRadioButton("1 : " + QString::number(scale[i]), riquadro);
        gruppo->addButton(bottone, scale[i]);
        // Fills the grid downwards, five rows to a column: index 7 goes to row 2, column 1.
        griglia->addWidget(bottone, int(i % 5), int(i / 5));
    }
    return griglia;
}
