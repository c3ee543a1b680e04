/*
 * Shows a modal dialog that gathers the choices for the haul-moment computation and returns them
 * as one SceltaMomento. The constructor builds and connects the controls, FormShow fills them from
 * the stored settings, and Scelta reads them back. OKButtonClick closes the dialog once
 * AccettaSceltaMomento raises no objection. Numeric entries stay text in both directions; leaving
 * the side or volume field checks it, but merely warns. The radio groups store a button's position
 * as the choice, so the order of their captions is part of the data.
 */
#include "survey/earthworks/TFinMomentiTrasporto.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"
#include "survey/jobs/TFinFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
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

// The items are suggestions: the box is editable, so its text can be anything and must be read
// with currentText, not through the index.
QComboBox* CasellaModificabile(QWidget* genitore, const char* nome,
                               std::initializer_list<const char*> voci) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(true);
    for (const char* v : voci)
        c->addItem(QString::fromLatin1(v));
    return c;
}

// Each button's id is its position from 0, and the same number ends its object name: in the group
// "Calcolo", "Primo Nord" gets id 4 and the name "Calcolo4". Captions go through fromUtf8 because
// some hold accented letters.
QButtonGroup* GruppoRadio(QWidget* dialogo, QVBoxLayout* colonna, const char* nome,
                          const char* titolo, std::initializer_list<const char*> voci) {
    auto* riquadro = new QGroupBox(Traduci(QString::fromUtf8(titolo)), dialogo);
    riquadro->setObjectName(QString::fromLatin1(nome));
    auto* gruppo = new QButtonGroup(dialogo);
    auto* righe = new QVBoxLayout(riquadro);
    int i = 0;
    for (const char* v : voci) {
        auto* voce = new QRadioButton(Traduci(QString::fromUtf8(v)), riquadro);
        voce->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(nome)).arg(i));
        gruppo->addButton(voce, i++);
        righe->addWidget(voce);
    }
    colonna->addWidget(riquadro);
    return gruppo;
}

// MatchFixedString compares the whole name without regard to case. A name not in the list gives
// -1, which clears the selection instead of leaving another model chosen.
void SelezionaModello(QComboBox* lista, const QString& nome) {
    const int i = lista->findText(nome, Qt::MatchFixedString);
    lista->setCurrentIndex(i);
}

} // namespace

TFinMomentiTrasporto::TFinMomentiTrasporto(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinMomentiTrasporto");
    setWindowTitle(Traduci("Momenti di Trasporto"));
    // CustomizeWindowHint drops the default title bar buttons, so the window has a title but no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QGroupBox* strati = RiquadroDueModelli(this, Strato1, Strato2);

    auto* griglia = RiquadroNominato(this, "Griglia", "Opzioni:");
    auto* opzioni = new QGridLayout(griglia);
    LatoTriBox = CasellaModificabile(griglia, "LatoTriBox",
                                     {"1", "2", "5", "10", "15", "30", "50", "100", "200", "500",
                                      "1000", "2000", "5000", "10000"});
    VolSpost =
        CasellaModificabile(griglia, "VolSpost",
                            {"0.0000001", "0.000001", "0.00001", "0.0001", "0.001", "0.01", "0.1",
                             "1", "10", "100", "1000", "10000", "100000", "1000000", "10000000"});
    CheckGrafica = CasellaNominata(griglia, "CheckGrafica", "Abilita grafica");
    TitRitSec = new QLabel(Traduci("Ritardo ms.:"), griglia);
    RitSec = CasellaModificabile(
        griglia, "RitSec", {"0", "100", "200", "500", "1000", "2000", "3000", "5000", "10000"});
    opzioni->addWidget(new QLabel(Traduci("Scomponi triangoli con lato superiore a m. "), griglia),
                       0, 0);
    opzioni->addWidget(LatoTriBox, 0, 1);
    // The two halves are translated as separate texts and joined afterwards, so neither lookup key
    // contains the line break.
    opzioni->addWidget(new QLabel(Traduci("Non considerare spostamenti") + '\n' +
                                      Traduci("con volume minore di mc."),
                                  griglia),
                       1, 0);
    opzioni->addWidget(VolSpost, 1, 1);
    opzioni->addWidget(CheckGrafica, 2, 0);
    auto* ritardo = new QHBoxLayout;
    ritardo->addWidget(TitRitSec);
    ritardo->addWidget(RitSec);
    opzioni->addLayout(ritardo, 2, 1);

    auto* statistiche = RiquadroNominato(this, "Statistiche", "Intervallo statistiche");
    auto* stat = new QGridLayout(statistiche);
    CheckSta = CasellaNominata(statistiche, "CheckSta", "Abilita statistiche");
    TitDistanza = new QLabel(Traduci("Distanza mt.:"), statistiche);
    Distanza = CampoNominato(statistiche, "Distanza");
    TitVolume = new QLabel(Traduci("Volume mc.:"), statistiche);
    Volume = CampoNominato(statistiche, "Volume");
    stat->addWidget(CheckSta, 0, 0, 1, 4);
    stat->addWidget(TitDistanza, 1, 0);
    stat->addWidget(Distanza, 1, 1);
    stat->addWidget(TitVolume, 1, 2);
    stat->addWidget(Volume, 1, 3);

    auto* metodi = new QVBoxLayout;
    // These positions are the values of SceltaMomento::Metodo, 0 to 4; inserting or moving a
    // caption changes what a stored number selects.
    Calcolo =
        GruppoRadio(this, metodi, "Calcolo", "Metodi di calcolo",
                    {"Minor distanza", "Maggior Est", "Maggior Nord", "Primo Est", "Primo Nord"});
    // Likewise for SceltaMomento::Vincoli, 0 to 3, with 0 for ignoring both kinds of line.
    Vincoli = GruppoRadio(this, metodi, "Vincoli", "Vincoli",
                          {"Ignora Contorni e Discontinuità", "Solo Contorni", "Solo Discontinuità",
                           "Contorni e Discontinuità"});

    OKButton = Pulsante(this, "OKButton", "&OK", nullptr, InvioPulsante::AncheAttivo);
    AnnullaButton =
        Pulsante(this, "AnnullaButton", "&Annulla", nullptr, InvioPulsante::AncheAttivo);
    FoglioButton = Pulsante(this, "FoglioButton", "&Foglio", nullptr, InvioPulsante::AncheAttivo);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(strati);
    sinistra->addWidget(griglia);
    sinistra->addWidget(statistiche);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(sinistra);
    corpo->addLayout(metodi);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(corpo);
    colonna->addLayout(RigaPulsantiPiede({}, {OKButton, AnnullaButton, FoglioButton}));
    // Keeps the dialog at the size its contents ask for, so it follows the length of the
    // translated captions and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // An editable combo box is the focus proxy of its inner line edit, so the FocusOut event
    // reaches the box itself and the filter goes there.
    LatoTriBox->installEventFilter(this);
    VolSpost->installEventFilter(this);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FoglioButton, &QPushButton::clicked, this, &TFinMomentiTrasporto::FoglioButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TFinMomentiTrasporto::OKButtonClick);
    connect(CheckGrafica, &QCheckBox::clicked, this, &TFinMomentiTrasporto::CheckGraficaClick);
    connect(CheckSta, &QCheckBox::clicked, this, &TFinMomentiTrasporto::CheckStaClick);
}

bool TFinMomentiTrasporto::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        if (oggetto == LatoTriBox)
            LatoTriBoxExit();
        else if (oggetto == VolSpost)
            VolSpostExit();
    }
    // The event is passed on after the check, so the box still does its own focus handling.
    return QDialog::eventFilter(oggetto, evento);
}

void TFinMomentiTrasporto::FormShow() {
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    Strato1->clear();
    // Filling an empty list normally makes its first item current, so the stored names are
    // selected after this, and a missing one must reset the index to -1.
    Strato1->addItems(nomi);
    Strato2->clear();
    Strato2->addItems(nomi);
    const SceltaMomento s = LeggiImpostazioniMomento();
    SelezionaModello(Strato1, s.Strato1);
    SelezionaModello(Strato2, s.Strato2);
    LatoTriBox->setEditText(s.LatoTri);
    VolSpost->setEditText(s.VolSpost);
    CheckGrafica->setChecked(s.Grafica);
    RitSec->setEditText(s.Ritardo);
    CheckSta->setChecked(s.Statistiche);
    Distanza->setText(s.Distanza);
    Volume->setText(s.Volume);
    // button() returns null for an id outside the group, such as a stored 5 here; no radio is then
    // checked by this call.
    if (QAbstractButton* b = Calcolo->button(s.Metodo))
        b->setChecked(true);
    if (QAbstractButton* b = Vincoli->button(s.Vincoli))
        b->setChecked(true);
    // The check boxes are connected through clicked, which setChecked does not emit, so the
    // dependent fields are brought into line by hand.
    CheckGraficaClick();
    CheckStaClick();
}

// The text is trimmed for the check alone; a bad value stays in the field and the focus is not
// brought back.
void TFinMomentiTrasporto::LatoTriBoxExit() {
    if (!ControllaReale(LatoTriBox->currentText().trimmed()))
        MostraMessaggio(Traduci("Attenzione: il lato del triangolo non è corretto"),
                        MB_OK | MB_ICONWARNING);
}

void TFinMomentiTrasporto::VolSpostExit() {
    if (!ControllaReale(VolSpost->currentText().trimmed()))
        MostraMessaggio(Traduci("Attenzione: il volume non è corretto"), MB_OK | MB_ICONWARNING);
}

// Disabling the delay leaves its text in place, and Scelta still reports it.
void TFinMomentiTrasporto::CheckGraficaClick() {
    const bool attiva = CheckGrafica->isChecked();
    TitRitSec->setEnabled(attiva);
    RitSec->setEnabled(attiva);
}

void TFinMomentiTrasporto::CheckStaClick() {
    const bool attiva = CheckSta->isChecked();
    // The casts give the list elements one common type, without which the braced list could not be
    // deduced.
    for (QWidget* w : {static_cast<QWidget*>(TitDistanza), static_cast<QWidget*>(Distanza),
                       static_cast<QWidget*>(TitVolume), static_cast<QWidget*>(Volume)})
        w->setEnabled(attiva);
}

void TFinMomentiTrasporto::FoglioButtonClick() {
    MostraImpostazioniFoglio();
}

// Texts are returned as typed, neither trimmed nor converted, including those of disabled fields.
// checkedId gives -1 when no radio of a group is checked.
SceltaMomento TFinMomentiTrasporto::Scelta() const {
    SceltaMomento s;
    s.Strato1 = Strato1->currentText();
    s.Strato2 = Strato2->currentText();
    s.LatoTri = LatoTriBox->currentText();
    s.VolSpost = VolSpost->currentText();
    s.Grafica = CheckGrafica->isChecked();
    s.Ritardo = RitSec->currentText();
    s.Statistiche = CheckSta->isChecked();
    s.Distanza = Distanza->text();
    s.Volume = Volume->text();
    s.Metodo = Calcolo->checkedId();
    s.Vincoli = Vincoli->checkedId();
    return s;
}

// The indices go along with the names so that a missing selection shows as -1. An empty result
// means accepted; otherwise it holds the message to show, and the dialog stays open with its
// entries intact.
void TFinMomentiTrasporto::OKButtonClick() {
    const std::optional<QString> rifiuto =
        AccettaSceltaMomento(Scelta(), Strato1->currentIndex(), Strato2->currentIndex());
    if (rifiuto) {
        MostraMessaggio(*rifiuto, MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

std::optional<SceltaMomento> MostraMomentiTrasporto() {
    auto* finestra = new TFinMomentiTrasporto(QApplication::activeWindow());
    std::optional<SceltaMomento> scelta;
    // The controls must be read before the dialog is deleted; a cancelled dialog leaves the result
    // empty.
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    delete finestra;
    return scelta;
}
