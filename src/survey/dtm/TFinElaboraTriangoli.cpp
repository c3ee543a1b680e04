/*
 * Lets the user choose what a triangulation run works on and returns the choices as a
 * SceltaElaborazione. MostraElaboraTriangoli creates the window, runs it modally and reads the
 * result before destroying it. FormShow fills the controls from the stored settings and the job's
 * models, and OkButtonClick checks them and stores them again. Both the check and the returned
 * result go through Scelta, so they follow the same rules.
 */
#include "survey/dtm/TFinElaboraTriangoli.h"

#include "forms/ControlliQt.h"
#include "foundation/Clessidra.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The model's display name as the job gives it, apart from what the list shows.
constexpr int RuoloNome = Qt::UserRole;

// The list entries are only suggestions: the user can type another value, and NoInsert keeps typed
// text from being added to the list.
QComboBox* ComboLibero(QWidget* genitore, const char* nome, const QStringList& voci) {
    auto* combo = new QComboBox(genitore);
    combo->setObjectName(QLatin1String(nome));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const QString& voce : voci)
        combo->addItem(Traduci(voce));
    return combo;
}

} // namespace

TFinElaboraTriangoli::TFinElaboraTriangoli(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinElaboraTriangoli");
    setWindowTitle(Traduci("Elaborazione triangoli"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QGroupBox* elabora =
        RiquadroScelte(this, "GruppoElabora",
                       "Elabora:", {"Tutti gli strati/modelli", "Strati/Modello"}, GruppoElabora);
    ElencoQuote = new QListWidget(this);
    ElencoQuote->setObjectName("ElencoQuote");
    elabora->layout()->addWidget(ElencoQuote);
    AggiornaGrafica =
        CasellaNominata(this, "AggiornaGrafica", "Aggiorna grafica durante l'elaborazione");

    GBOttimizza = RiquadroNominato(this, "GBOttimizza", "Ottimizzazione triangoli");
    CBOttimizza = CasellaNominata(GBOttimizza, "CBOttimizza", "Attiva ottimizzazione triangoli");
    CBFattSchiaccOttim = ComboLibero(GBOttimizza, "CBFattSchiaccOttim",
                                     {"1 - Nessun controllo", "1.0001", "1.001", "1.01 ", "1.1",
                                      "1.5", "2 - Triangoli perfetti"});
    CBNIterOttim =
        ComboLibero(GBOttimizza, "CBNIterOttim", {"0 - Nessun limite", "1", "2", "5", "7", "10"});
    auto* modulo = new QFormLayout(GBOttimizza);
    modulo->addRow(CBOttimizza);
    modulo->addRow(Traduci("Fattore di schiacciamento massimo:"), CBFattSchiaccOttim);
    modulo->addRow(Traduci("Numero massimo di iterazioni:"), CBNIterOttim);

    // Called before the layout code below, which uses the button row and OkButton.
    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});

    auto* colonna = Impila(this, {elabora, AggiornaGrafica, GBOttimizza});
    colonna->addLayout(RigaPulsanti());
    // The dialog keeps to its size hint and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // idClicked is not emitted when a button is checked from code with setChecked, which is why
    // FormShow calls GruppoElaboraClick itself.
    connect(GruppoElabora, &QButtonGroup::idClicked, this, [this] { GruppoElaboraClick(); });
    connect(OkButton, &QPushButton::clicked, this, &TFinElaboraTriangoli::OkButtonClick);
}

void TFinElaboraTriangoli::FormShow() {
    Clessidra clessidra;
    const ImpostazioniElaboraTriangoli i = LeggiImpostazioniElaboraTriangoli();
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // colonne and nomi are parallel lists: entry m of one is the column name, entry m of the other
    // the display name of the same model.
    const QStringList colonne = LeggiModelliPunti(nullptr, lavoro);
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, lavoro);
    const QSet<QString> conLinee = ModelliConLinee();
    ElencoQuote->clear();
    for (qsizetype m = 0; m < nomi.size(); ++m) {
        auto* voce = new QListWidgetItem(nomi[m], ElencoQuote);
        voce->setData(RuoloNome, nomi[m]);
        voce->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The ticks are stored as one character for each list row: "101" ticks rows 0 and 2. Past
        // the end of the string mid gives an empty text, so a further model starts unticked.
        const bool spuntata = i.ElencoQuote.mid(m, 1) == QStringLiteral("1");
        voce->setCheckState(spuntata ? Qt::Checked : Qt::Unchecked);
        // The column name is trimmed and put in upper case for the lookup. A model without lines
        // gets a longer text and is disabled, but RuoloNome still holds its plain name and the
        // stored tick remains on it.
        if (!conLinee.contains(colonne.value(m).trimmed().toUpper())) {
            voce->setText(nomi[m] + Traduci(" (Mancano Cont/Disc)"));
            voce->setFlags(voce->flags() & ~Qt::ItemIsEnabled);
        }
    }
    // Any stored value other than 1 selects the first choice, all models.
    SelezionaScelta(GruppoElabora, i.TuttiStrati == 1 ? 1 : 0);
    GruppoElaboraClick();
    AggiornaGrafica->setChecked(i.AggiornaGrafica);
    CBOttimizza->setChecked(i.Optimizer);
    // The stored text is put back as it was, even when it matches none of the list entries.
    CBFattSchiaccOttim->setEditText(i.OptimTriangleFactor);
    CBNIterOttim->setEditText(i.OptimIteration);
}

void TFinElaboraTriangoli::GruppoElaboraClick() {
    // Disabling the list leaves its ticks as they are, so they are back in use when the second
    // choice is selected again.
    ElencoQuote->setEnabled(GruppoElabora->checkedId() == 1);
}

SceltaElaborazione TFinElaboraTriangoli::Scelta() const {
    SceltaElaborazione scelta;
    // Button 1 means the ticked models only; 0, or -1 when nothing is checked, counts as all.
    // Modelli is filled in either case.
    scelta.TuttiStrati = GruppoElabora->checkedId() != 1;
    for (int r = 0; r < ElencoQuote->count(); ++r) {
        const QListWidgetItem* voce = ElencoQuote->item(r);
        // Both conditions are needed, because a disabled model can still carry a tick from the
        // stored settings.
        if (voce->checkState() == Qt::Checked && (voce->flags() & Qt::ItemIsEnabled))
            scelta.Modelli << voce->data(RuoloNome).toString();
    }
    scelta.AggiornaGrafica = AggiornaGrafica->isChecked();
    scelta.Ottimizza = CBOttimizza->isChecked();
    // The text may be an entry with words in it, such as "1 - Nessun controllo", or something
    // typed, so the conversion is left to these two functions.
    scelta.Fattore = FattoreOttimizzazione(CBFattSchiaccOttim->currentText());
    scelta.Iterazioni = IterazioniOttimizzazione(CBNIterOttim->currentText());
    return scelta;
}

void TFinElaboraTriangoli::OkButtonClick() {
    const int elabora = GruppoElabora->checkedId();
    // checkedId gives -1 when no button is checked.
    if (elabora < 0) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare quali triangoli elaborare!"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    const SceltaElaborazione scelta = Scelta();
    // Ticks are required only for the second choice; with all models an empty list is accepted.
    if (elabora == 1 && scelta.Modelli.isEmpty()) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario specificare uno strato/modello!"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    ImpostazioniElaboraTriangoli i;
    // Every row is written, disabled ones included, because FormShow finds each tick by its
    // position. Skipping a row would shift all the ticks after it.
    for (int r = 0; r < ElencoQuote->count(); ++r)
        i.ElencoQuote += ElencoQuote->item(r)->checkState() == Qt::Checked ? '1' : '0';
    // This is the button id, so 1 stands for the ticked models: the opposite sense of the flag
    // with the same name in SceltaElaborazione.
    i.TuttiStrati = elabora;
    i.AggiornaGrafica = scelta.AggiornaGrafica;
    i.Optimizer = scelta.Ottimizza;
    i.OptimTriangleFactor = CBFattSchiaccOttim->currentText();
    i.OptimIteration = CBNIterOttim->currentText();
    ScriviImpostazioniElaboraTriangoli(i);
    accept();
}

std::optional<SceltaElaborazione> MostraElaboraTriangoli() {
    TFinElaboraTriangoli* finestra = nullptr;
    // A window that cannot be created gives the same empty result as a cancelled dialog.
    if (!CreaFinestra(finestra))
        return std::nullopt;
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    std::optional<SceltaElaborazione> scelta;
    // The choices are copied out here, while the controls they are read from still exist.
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    EliminaFinestra(finestra);
    return scelta;
}
