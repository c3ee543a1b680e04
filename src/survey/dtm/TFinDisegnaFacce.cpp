/*
 * Collects how the triangle faces are to be drawn: the choices shared with the base dialog, the
 * edge option, and a colouring with its colours or class tables. FormShow loads the stored
 * settings into the controls, which then hold the state until Valori gathers them.
 * GruppoColoreClick shows just the controls that belong to the chosen colouring. OkButtonClick
 * checks the choices, prepares the classes for a sheet, and stores the settings before closing.
 */
#include "survey/dtm/TFinDisegnaFacce.h"

#include "cad/edit/BottoneColoreQt.h"
#include "cad/edit/CADScegliColore.h"
#include "forms/ControlliQt.h"
#include "foundation/Clessidra.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/dtm/SceltaModelliQt.h"
#include "survey/dtm/VELClassi.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/jobs/TFinFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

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
    // Compared with the checked id of GruppoColore, so these constants must agree with the ids of
    // the colouring buttons.
    int Colorazione;
};
// The position in this table is also the index into ColoreButton, EtichettaColore and the stored
// Colori array. Reordering rows would attach saved colours to the wrong captions. Colourings by
// classes and the random one have no row, as they use no single colours.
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

QPushButton* PulsanteFacce(QWidget* genitore, const char* nome, const char* testo) {
    return Pulsante(genitore, nome, testo, nullptr, InvioPulsante::AncheAttivo);
}

} // namespace

TFinDisegnaFacce::TFinDisegnaFacce(bool tavola, QWidget* genitore)
    : FinestraDisegnoModelli(tavola, genitore) {
    setObjectName("FinDisegnaFacce");
    setWindowTitle(QString());
    DisBordo = CasellaNominata(RiquadroNumeri, "DisBordo", "Bordo triangoli");
    // The cast is unchecked: the base dialog has to give this group a form layout, or the call is
    // undefined behaviour. The same holds for the vertical layout of the colour group below.
    static_cast<QFormLayout*>(RiquadroNumeri->layout())->addRow(DisBordo);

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
        // c is captured by value, so each button keeps its own index after the loop has moved on.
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

    auto* sinistra = new QVBoxLayout;
    // Tavola picks one panel of each pair for the column. The other two stay out of the layout and
    // are hidden below.
    sinistra->addWidget(Tavola ? RiquadroQuote : RiquadroDisegna);
    sinistra->addWidget(Tavola ? RiquadroGestione : RiquadroLayer);
    sinistra->addWidget(RiquadroNumeri);
    sinistra->addWidget(RiquadroNuovo);
    sinistra->addWidget(GruppoAffianca);
    sinistra->addStretch();
    auto* destra = new QVBoxLayout;
    destra->addWidget(RiquadroScala);
    auto* terza = new QVBoxLayout;
    terza->addWidget(colore);
    terza->addStretch();
    DisponiColonne({sinistra, destra, terza});
    // The sheet keeps the stored layer choice and chooses its models in its own list.
    (Tavola ? RiquadroDisegna : RiquadroQuote)->hide();
    (Tavola ? RiquadroLayer : RiquadroGestione)->hide();
    GruppoAffianca->setVisible(Tavola);

    // idClicked fires on user clicks only, not when the code checks a button. FormShow therefore
    // has to call the handler itself.
    connect(GruppoColore, &QButtonGroup::idClicked, this, [this] { GruppoColoreClick(); });
    connect(ImpostaCQBase, &QPushButton::clicked, this, &TFinDisegnaFacce::ImpostaCQBaseClick);
    connect(ImpostaCQRiferiti, &QPushButton::clicked, this,
            &TFinDisegnaFacce::ImpostaCQRiferitiClick);
    connect(ImpostaCPendenza, &QPushButton::clicked, this,
            &TFinDisegnaFacce::ImpostaCPendenzaClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaFacce::OkButtonClick);
}

void TFinDisegnaFacce::FormShow() {
    Clessidra clessidra;
    const ImpostazioniDisegnoFacce i = LeggiImpostazioniDisegnoFacce(Tavola, true);
    MostraComuni(i);
    SelezionaScelta(GruppoColore, i.Colorazione);
    for (int c = 0; c < NumeroColoriFacce; ++c)
        ImpostaColoreBottone(ColoreButton[c], i.Colori[c]);
    DisBordo->setChecked(i.Bordo);
    // The three handlers read the selected buttons, so they run after the stored choices are in
    // place; otherwise the visible controls would match the previous selection.
    GruppoDisegnaClick();
    GruppoGestioneClick();
    GruppoColoreClick();
}

void TFinDisegnaFacce::GruppoColoreClick() {
    const int scelta = GruppoColore->checkedId();
    for (int c = 0; c < NumeroColoriFacce; ++c) {
        // With FacceOrografia, for example, rows 1 and 2 match, so the minimum and maximum height
        // buttons appear and the other seven are hidden.
        ColoreButton[c]->setVisible(VociColori[c].Colorazione == scelta);
        EtichettaColore[c]->setVisible(VociColori[c].Colorazione == scelta);
    }
    ImpostaCQBase->setVisible(scelta == FacceClassiQuota);
    ImpostaCQRiferiti->setVisible(scelta == FacceClassiQuota);
    ImpostaCPendenza->setVisible(scelta == FacceClassiPendenza);
}

void TFinDisegnaFacce::ColoreButtonClick(int colore) {
    // The initial 0 is never applied: scelto reaches the button only when the chooser returns
    // true. The button itself holds the colour, and nothing is stored until OK.
    int scelto = 0;
    if (ScegliColore(ColoreBottone(ColoreButton[colore]), scelto, false, false))
        ImpostaColoreBottone(ColoreButton[colore], scelto);
}

// Gives the model columns the current choice covers: the ticked rows for a sheet, otherwise the
// one selected model or all of them.
QStringList TFinDisegnaFacce::ColonneScelte() const {
    QStringList colonne;
    const auto colonna = [&colonne](const QString& nome) {
        // A name that resolves to no column is skipped, so three ticked rows with one unresolved
        // give two columns, and the list may come out empty.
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
    // The range is measured afresh from the models chosen at this moment. The number 1 goes to
    // both the range and the class editor, as 2 and 0 do in the next two handlers, so keep each
    // pair equal. The editor writes its changes at once, so cancelling this dialog does not undo
    // them.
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
    // The editor takes slopes in radians and converts them to the displayed unit itself, so the
    // range is passed on unconverted.
    ApriClassi(ClassiPendenza, 0, nome, i.PendenzaMin, i.PendenzaMax);
}

ImpostazioniDisegnoFacce TFinDisegnaFacce::Valori() const {
    ImpostazioniDisegnoFacce i;
    LeggiComuni(i);
    i.Bordo = DisBordo->isChecked();
    // This is -1 when no colouring is selected; OkButtonClick rules that out before calling here.
    i.Colorazione = GruppoColore->checkedId();
    for (int c = 0; c < NumeroColoriFacce; ++c)
        i.Colori[c] = ColoreBottone(ColoreButton[c]);
    return i;
}

void TFinDisegnaFacce::OkButtonClick() {
    if (!SceltePronte(GruppoColore->checkedId(),
                      "ATTENZIONE: E' necessario specificare il tipo di colorazione!"))
        return;
    const ImpostazioniDisegnoFacce i = Valori();
    if (Tavola) {
        Clessidra clessidra;
        // Just the sheet prepares its classes here, from the ticked models, and it does so before
        // the settings are written and the dialog closes.
        PreparaClassiFacce(i.Colorazione, ColonneScelte());
    }
    ScriviImpostazioniDisegnoFacce(Tavola, i);
    accept();
}

std::optional<ImpostazioniDisegnoFacce> MostraDisegnaFacce(bool tavola) {
    return ValoriDialogo<TFinDisegnaFacce>(tavola);
}
