/*
 * Lets the user set up a cut and fill plan in a modal dialog and hands the choices back to the
 * caller. The constructor creates the same controls in every mode and hides those the mode does
 * not use, so the other methods can read or fill them in any mode. FormShow loads the models and
 * the stored choices; from then on the controls themselves hold the state, colours included, until
 * Scelta gathers it. OK passes it to AccettaSterriRiporti and closes only when no refusal comes
 * back.
 */
#include "survey/earthworks/TFinPlanimSterriRiporti.h"

#include "cad/edit/BottoneColoreQt.h"
#include "cad/edit/CADScegliColore.h"
#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"
#include "survey/dtm/VELClassi.h"
#include "survey/jobs/TFinFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/TFinParametriTestiPlanPunti.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexed by Modo, which FormShow clamps to 0..4: the size here and that bound must change
// together.
const char* const SuffissiModo[5] = {"", "Media dei triangoli", "Classi", "Punti", "Spessori"};

// Fills the grid row by row and gives each button its position in `voci` as id. FormShow looks
// that id up and Scelta returns it, so reordering the entries changes what a stored number means.
// With two columns, entry 2 (centimetri) goes to row 2 / 2 = 1, column 2 % 2 = 0.
QButtonGroup* RadioPiano(QGroupBox* riquadro, QGridLayout* griglia, const char* nome,
                         std::initializer_list<const char*> voci, int colonne) {
    auto* gruppo = new QButtonGroup(riquadro);
    int i = 0;
    for (const char* v : voci) {
        auto* voce = new QRadioButton(Traduci(QString::fromUtf8(v)), riquadro);
        voce->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(nome)).arg(i));
        gruppo->addButton(voce, i);
        griglia->addWidget(voce, i / colonne, i % colonne);
        ++i;
    }
    return gruppo;
}

} // namespace

TFinPlanimSterriRiporti::TFinPlanimSterriRiporti(int modo, QWidget* genitore)
    : FinestraModulo(genitore), Modo(modo) {
    setObjectName("FinPlanimSterriRiporti");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QGroupBox* strati = RiquadroDueModelli(this, Strato1, Strato2);

    auto* colori = RiquadroNominato(this, "GruppoColori", "Colorazione:");
    auto* formColori = new QFormLayout(colori);
    // The three buttons share one handler, which gets the button clicked; the colour is kept on
    // the button and read back with ColoreBottone.
    const auto bottone = [&](const char* nome) {
        auto* b = new QPushButton(colori);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [this, b] { ColoreClick(b); });
        return b;
    };
    Sterro = bottone("Sterro");
    Passaggio = bottone("Passaggio");
    Riporto = bottone("Riporto");
    formColori->addRow(Traduci("Sterro:"), Sterro);
    formColori->addRow(Traduci("Linea di passaggio:"), Passaggio);
    formColori->addRow(Traduci("Riporto:"), Riporto);
    ImpClassi = Pulsante(colori, "ImpClassi", "Imposta classi di sterro e riporto", nullptr,
                         InvioPulsante::AncheAttivo);
    formColori->addRow(ImpClassi);
    // The zero-line colour plays no part in the class plan.
    formColori->setRowVisible(Passaggio, modo != 2);
    ImpClassi->setVisible(modo == 2 || modo == 4);
    // Even when hidden, the buttons get their colours in FormShow and Scelta returns them.
    colori->setVisible(modo != 3);

    auto* numeri = new QGroupBox(Traduci(modo == 3 ? "Testi" : "Testi dislivelli:"), this);
    numeri->setObjectName("GruppoNumeri");
    auto* formNumeri = new QFormLayout(numeri);
    HTesto = CampoNominato(numeri, "HTesto");
    Rotazione = CampoNominato(numeri, "Rotazione");
    ScalaTesti = ElencoNominato(numeri, "ScalaTesti");
    // Same order as ScaleTestiSterriRiporti, because Scelta uses the list position as an index
    // into that array.
    for (int scala : ScaleTestiSterriRiporti)
        ScalaTesti->addItem(QStringLiteral("1 : %1").arg(scala));
    TestiPlan = Pulsante(numeri, "TestiPlan", "Imposta testi planimetria", nullptr,
                         InvioPulsante::AncheAttivo);
    formNumeri->addRow(Traduci("Altezza testo:"), HTesto);
    formNumeri->addRow(Traduci("Rotazione:"), Rotazione);
    formNumeri->addRow(Traduci("Scala testi:"), ScalaTesti);
    formNumeri->addRow(TestiPlan);
    formNumeri->setRowVisible(HTesto, modo != 3);
    formNumeri->setRowVisible(Rotazione, modo != 3);
    TestiPlan->setVisible(modo == 3);

    auto* unita = RiquadroNominato(this, "GruppoUnita", "Unità di misura:");
    GruppoUnita = RadioPiano(unita, new QGridLayout(unita), "GruppoUnita",
                             {"metri", "decimetri", "centimetri", "millimetri"}, 2);

    auto* precisione = RiquadroNominato(this, "GruppoPrecisione", "Precisione decimali:");
    auto* formPrecisione = new QFormLayout(precisione);
    Decimali = ElencoNominato(precisione, "Decimali");
    // Values outside the list can be typed, so the text counts and not the position: FormShow sets
    // it, DecimaliExit checks it, Scelta returns it.
    Decimali->setEditable(true);
    Decimali->addItems({"1", "2", "3", "4", "5"});
    formPrecisione->addRow(Traduci("Decimali:"), Decimali);

    auto* nuovo = RiquadroNominato(this, "GruppoNuovoDisegno", "Nuovo disegno:");
    GruppoNuovoDisegno = RadioPiano(nuovo, new QGridLayout(nuovo), "GruppoNuovoDisegno",
                                    {"Elimina disegno esistente", "Sovrapponi al disegno esistente",
                                     "Elimina entità topografiche e sovrapponi"},
                                    1);

    CreaOkAnnulla({.OkPredefinito = false, .Invio = InvioPulsante::AncheAttivo});
    FoglioButton = Pulsante(this, "FoglioButton", "Foglio", nullptr, InvioPulsante::AncheAttivo);

    auto* colonna = new QVBoxLayout(this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{strati, colori, numeri, unita, precisione, nuovo})
        colonna->addWidget(w);
    colonna->addLayout(RigaPulsantiPiede({}, {OkButton, AnnullaButton, FoglioButton}));
    // The dialog keeps the size its layout asks for: it shrinks to the rows the mode shows and
    // cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    HTesto->installEventFilter(this);
    Rotazione->installEventFilter(this);
    Decimali->installEventFilter(this);
    connect(FoglioButton, &QPushButton::clicked, this, &TFinPlanimSterriRiporti::FoglioButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinPlanimSterriRiporti::OkButtonClick);
    connect(ImpClassi, &QPushButton::clicked, this, &TFinPlanimSterriRiporti::ImpClassiClick);
    connect(TestiPlan, &QPushButton::clicked, this, &TFinPlanimSterriRiporti::TestiPlanClick);
}

bool TFinPlanimSterriRiporti::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        if (oggetto == HTesto)
            HTestoExit();
        else if (oggetto == Rotazione)
            RotazioneExit();
        else if (oggetto == Decimali)
            DecimaliExit();
    }
    // The event is only watched: it goes on, so the control still does its own work on losing the
    // focus.
    return QDialog::eventFilter(oggetto, evento);
}

void TFinPlanimSterriRiporti::FormShow() {
    setWindowTitle(Traduci("Planimetria sterri e riporti") + " - " +
                   Traduci(SuffissiModo[std::clamp(Modo, 0, 4)]));
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    for (QComboBox* lista : {Strato1, Strato2}) {
        lista->clear();
        lista->addItems(nomi);
    }
    const ScelteSterriRiporti s = LeggiScelteSterriRiporti();
    // The match ignores case. A stored model missing from the list falls back to the first entry,
    // so with both missing the two lists show the same model; an empty list stays unselected (-1).
    const auto seleziona = [](QComboBox* lista, const QString& nome) {
        const int i = lista->findText(nome, Qt::MatchFixedString);
        lista->setCurrentIndex(i >= 0 ? i : (lista->count() > 0 ? 0 : -1));
    };
    seleziona(Strato1, s.Strato1);
    seleziona(Strato2, s.Strato2);
    // A stored scale that is not in the list gives -1 and clears the selection; Scelta then
    // answers 1000.
    ScalaTesti->setCurrentIndex(ScalaTesti->findText(QStringLiteral("1 : %1").arg(s.Scala)));
    HTesto->setText(s.HTesto);
    Rotazione->setText(s.Rotazione);
    // An id with no button gives null and the group is left alone; with nothing checked, Scelta
    // returns -1 for it.
    if (QAbstractButton* b = GruppoNuovoDisegno->button(s.NuovoDisegno))
        b->setChecked(true);
    if (QAbstractButton* b = GruppoUnita->button(s.Unita))
        b->setChecked(true);
    Decimali->setEditText(s.Decimali);
    AggiornaColoriPulsanti(s);
}

void TFinPlanimSterriRiporti::AggiornaColoriPulsanti(const ScelteSterriRiporti& s) {
    ImpostaColoreBottone(Sterro, s.ColSterro);
    ImpostaColoreBottone(Passaggio, s.ColPassaggio);
    ImpostaColoreBottone(Riporto, s.ColRiporto);
}

void TFinPlanimSterriRiporti::ColoreClick(QPushButton* bottone) {
    int scelto = 0;
    if (ScegliColore(ColoreBottone(bottone), scelto, false, false))
        ImpostaColoreBottone(bottone, scelto);
}

// The colours are written to the legend at once, not on OK, so they stay written if the dialog is
// then cancelled. They have to go first: the reload at the end overwrites all three buttons with
// the stored choices.
void TFinPlanimSterriRiporti::ImpClassiClick() {
    const QString legenda = SezioneLegenda(0);
    ColoreSterroLegenda.Scrivi(ColoreBottone(Sterro), legenda);
    ColorePassaggioLegenda.Scrivi(ColoreBottone(Passaggio), legenda);
    ColoreRiportoLegenda.Scrivi(ColoreBottone(Riporto), legenda);
    double minimo = 0, massimo = 0;
    // The classes open only on a result of 0, with the range just found; on any other result the
    // buttons are still reloaded.
    if (CalcolaIntervalloDislivelli(Strato1->currentText(), Strato2->currentText(), minimo,
                                    massimo) == 0) {
        QString nome;
        ApriClassi(Modo == 2 ? ClassiDeltaQuota : ClassiSpessore, 0, nome, minimo, massimo);
    }
    AggiornaColoriPulsanti(LeggiScelteSterriRiporti());
}

void TFinPlanimSterriRiporti::TestiPlanClick() {
    ApriParametriTestiPlanPunti(QStringLiteral("TESTI-PLAN-DISLIVELLI"), 2);
}

// Warns and puts the focus back but records nothing: OkButtonClick hands the text on as it stands.
// RotazioneExit and DecimaliExit work the same way.
void TFinPlanimSterriRiporti::HTestoExit() {
    if (!ControllaReale(HTesto->text().trimmed())) {
        MostraMessaggio(Traduci("Attenzione: L'altezza del testo non è corretta"),
                        MB_OK | MB_ICONWARNING);
        HTesto->setFocus();
    }
}

void TFinPlanimSterriRiporti::RotazioneExit() {
    if (!ControllaReale(Rotazione->text().trimmed())) {
        MostraMessaggio(Traduci("Attenzione: La rotazione del testo non è corretta"),
                        MB_OK | MB_ICONWARNING);
        Rotazione->setFocus();
    }
}

void TFinPlanimSterriRiporti::DecimaliExit() {
    if (!ControllaIntero(Decimali->currentText().trimmed())) {
        MostraMessaggio(Traduci("La precisione dei decimali non è corretta"),
                        MB_OK | MB_ICONWARNING);
        Decimali->setFocus();
    }
}

void TFinPlanimSterriRiporti::FoglioButtonClick() {
    MostraImpostazioniFoglio();
}

ScelteSterriRiporti TFinPlanimSterriRiporti::Scelta() const {
    ScelteSterriRiporti s;
    s.Strato1 = Strato1->currentText();
    s.Strato2 = Strato2->currentText();
    s.ColSterro = ColoreBottone(Sterro);
    s.ColPassaggio = ColoreBottone(Passaggio);
    s.ColRiporto = ColoreBottone(Riporto);
    const int i = ScalaTesti->currentIndex();
    // The test comes first because -1 turned into size_t would index far outside the array.
    s.Scala = i >= 0 ? ScaleTestiSterriRiporti[size_t(i)] : 1000;
    s.HTesto = HTesto->text();
    s.Rotazione = Rotazione->text();
    s.Unita = GruppoUnita->checkedId();
    s.Decimali = Decimali->currentText();
    s.NuovoDisegno = GruppoNuovoDisegno->checkedId();
    return s;
}

void TFinPlanimSterriRiporti::OkButtonClick() {
    // An empty result means accepted; otherwise it holds the reason, and the dialog stays open
    // with the input intact.
    const std::optional<QString> rifiuto =
        AccettaSterriRiporti(Modo, Scelta(), Strato1->currentIndex(), Strato2->currentIndex());
    if (rifiuto) {
        MostraMessaggio(*rifiuto, MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

std::optional<ScelteSterriRiporti> MostraPlanimSterriRiporti(int modo) {
    auto* finestra = new TFinPlanimSterriRiporti(modo, QApplication::activeWindow());
    std::optional<ScelteSterriRiporti> scelta;
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    // The choices are read before this point because they live in the controls. Without the
    // delete, the dialog would stay in memory as long as its parent, or for good when there was no
    // active window.
    delete finestra;
    return scelta;
}
