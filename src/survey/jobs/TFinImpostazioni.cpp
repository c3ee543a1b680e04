/*
 * Shows the job manager's settings in five tabs and passes them on as one
 * ImpostazioniGestioneLavori value. The constructor builds the tabs with three small helpers and
 * ends with FormShow, which loads the stored settings into the controls. OkButtonClick collects
 * the controls into a new value and saves it, while AnnullaButtonClick closes without writing.
 * Radio button ids equal the stored numbers, so the order of the choices is part of the stored
 * format.
 */
#include "survey/jobs/TFinImpostazioni.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELImpostazioni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The layout is installed here because Scelte and Casella add their controls through the page's
// layout() and would find a null pointer without it.
QWidget* Pagina(QTabWidget* pagine, const char* titolo) {
    auto* pagina = new QWidget(pagine);
    new QVBoxLayout(pagina);
    pagine->addTab(pagina, Traduci(QString::fromUtf8(titolo)));
    return pagina;
}

// Ids follow the order of the texts from 0. For TipoOrd, "Crescente" gets id 0 and the name
// TipoOrd0, "Decrescente" id 1 and TipoOrd1. Inserting a text in the middle would change the
// meaning of numbers already stored; add new ones at the end.
QButtonGroup* Scelte(QWidget* pagina, const char* nome, const char* titolo,
                     std::initializer_list<const char*> voci) {
    auto* riquadro = new QGroupBox(Traduci(QString::fromUtf8(titolo)), pagina);
    riquadro->setObjectName(QLatin1String(nome));
    auto* colonna = new QVBoxLayout(riquadro);
    auto* gruppo = new QButtonGroup(riquadro);
    int i = 0;
    for (const char* voce : voci) {
        auto* pulsante = new QRadioButton(Traduci(QString::fromUtf8(voce)), riquadro);
        pulsante->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nome)).arg(i));
        gruppo->addButton(pulsante, i++);
        colonna->addWidget(pulsante);
    }
    pagina->layout()->addWidget(riquadro);
    return gruppo;
}

QCheckBox* Casella(QWidget* pagina, const char* nome, const char* testo) {
    auto* casella = new QCheckBox(Traduci(QString::fromUtf8(testo)), pagina);
    casella->setObjectName(QLatin1String(nome));
    pagina->layout()->addWidget(casella);
    return casella;
}

} // namespace

TFinImpostazioni::TFinImpostazioni(QWidget* genitore)
    : QDialog(genitore), Pagine(new QTabWidget(this)), CBDecAree(new QComboBox(this)),
      OkButton(Pulsante(this, "OkButton", "&Ok", nullptr, InvioPulsante::AncheAttivo)),
      AnnullaButton(
          Pulsante(this, "AnnullaButton", "&Annulla", nullptr, InvioPulsante::AncheAttivo)) {
    setObjectName("FinImpostazioni");
    setWindowTitle(Traduci("Impostazioni"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Every tab's title in view: the dialog widens to hold them.
    Pagine->setUsesScrollButtons(false);
    QWidget* ordinamento = Pagina(Pagine, "Ordinamento");
    ModoOrdineLav = Scelte(ordinamento, "ModoOrdineLav", "Ordinamento lavori",
                           {"nessuno", "nome lavoro", "codice", "data", "tecnico redattore",
                            "committente", "descrizione lavoro"});
    TipoOrd = Scelte(ordinamento, "TipoOrd", "Tipo di ordinamento", {"Crescente", "Decrescente"});
    QWidget* disegni = Pagina(Pagine, "Salvataggi Disegni");
    AggDis = Casella(disegni, "AggDis", "Carica il disegno del lavoro automaticamente");
    RichiestaSalvataggi =
        Casella(disegni, "RichiestaSalvataggi", "Richiesta di salvare ad ogni cambio disegno");
    QWidget* stampe = Pagina(Pagine, "Stampe");
    CaricaBmpStampe =
        Casella(stampe, "CaricaBmpStampe",
                "Imposta la bitmap relativa al lavoro nell'intestazione delle stampe");
    QWidget* dati = Pagina(Pagine, "Dati Generali");
    CopiaDatiGenSuNuovo =
        Casella(dati, "CopiaDatiGenSuNuovo", "Copia i dati generali sul nuovo lavoro");
    QWidget* varie = Pagina(Pagine, "Varie");
    CBDecAree->setObjectName("CBDecAree");
    // The items are the digits 0 to 9 as text, and the setting is loaded and saved as that text,
    // not as an index.
    for (int d = 0; d <= 9; ++d)
        CBDecAree->addItem(QString::number(d));
    auto* decimali = new QHBoxLayout;
    decimali->addWidget(
        new QLabel(Traduci("Numero di decimali in aree e superfici triangoli: "), varie));
    decimali->addWidget(CBDecAree);
    decimali->addStretch();
    // The cast holds because Pagina gives its pages a QVBoxLayout; the plain QLayout returned by
    // layout() has no addLayout.
    static_cast<QVBoxLayout*>(varie->layout())->addLayout(decimali);
    // The stretch goes in after the controls, so it takes the spare height below them and keeps
    // them at the top.
    for (QWidget* pagina : {ordinamento, disegni, stampe, dati, varie})
        static_cast<QVBoxLayout*>(pagina->layout())->addStretch();

    auto* forma = new QVBoxLayout(this);
    forma->addWidget(Pagine, 1);
    forma->addLayout(RigaPulsantiPiede({}, {OkButton, AnnullaButton}));
    connect(OkButton, &QPushButton::clicked, this, &TFinImpostazioni::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &TFinImpostazioni::AnnullaButtonClick);
    // Needs the controls and button groups built above, so it stays last.
    FormShow();
}

void TFinImpostazioni::FormShow() {
    const ImpostazioniGestioneLavori i = LeggiImpostazioniGestioneLavori();
    AggDis->setChecked(i.AggDis);
    // A stored number with no matching button gives null, and the group is left as it was, with
    // nothing checked on the first load.
    if (QAbstractButton* voce = ModoOrdineLav->button(i.ModoOrdinaLav))
        voce->setChecked(true);
    if (QAbstractButton* voce = TipoOrd->button(i.TipoOrd))
        voce->setChecked(true);
    CaricaBmpStampe->setChecked(i.CarBmpStampe);
    CopiaDatiGenSuNuovo->setChecked(i.CopiaDatiGen);
    RichiestaSalvataggi->setChecked(i.SalvataggiAutomatici);
    // findText looks for the exact text and gives -1 when it is not among the digits; the box then
    // shows no choice.
    CBDecAree->setCurrentIndex(CBDecAree->findText(i.DecimaliAree));
}

void TFinImpostazioni::OkButtonClick() {
    ImpostazioniGestioneLavori i;
    i.AggDis = AggDis->isChecked();
    // checkedId is -1 when no button is checked; the limit turns that into 0, the first choice.
    i.ModoOrdinaLav = std::max(ModoOrdineLav->checkedId(), 0);
    i.TipoOrd = std::max(TipoOrd->checkedId(), 0);
    i.CarBmpStampe = CaricaBmpStampe->isChecked();
    i.CopiaDatiGen = CopiaDatiGenSuNuovo->isChecked();
    i.SalvataggiAutomatici = RichiestaSalvataggi->isChecked();
    i.DecimaliAree = CBDecAree->currentText();
    // accept hides the dialog before the saving starts, but exec does not return until this
    // handler ends. The caller therefore finds the new settings stored.
    accept();
    SalvaImpostazioni(i);
}

void TFinImpostazioni::AnnullaButtonClick() {
    reject();
}
