/*
 * Edits the text settings of a plan through one set of fields shared by every slot in the list.
 * FormShow builds the list from the stored settings and loads slot 0; from then on Corrente names
 * the slot the fields belong to. Choosing another row stores the fields under Corrente before
 * loading the new slot, and closing the window stores the last one, so at most one slot's edits
 * are unsaved at a time. Caricamento silences the list's signals while the rows are being rebuilt.
 */
#include "survey/points/TFinParametriTestiPlanPunti.h"

#include "forms/ControlliQt.h"
#include "foundation/CADFunzioni.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/FiguraModoTesti.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The position in this table is the slot number used in the stored section, so reordering entries
// would put saved values under other captions. Mode 1 uses the first five, mode 2 all nine.
const char* const VociTesti[] = {"Punto",        "Descrizione",       "Quota",
                                 "Nota quota",   "Coordinate",        "Quota 2",
                                 "Nota Quota 2", "Dislivelli Sterro", "Dislivelli Riporto"};
// Mode 3 takes its row count from SlotModo1, so this table must keep at least five entries.
const char* const VociTestiSezioni[] = {"Numeri", "Nome punto", "Nota", "Quota", "Coordinate"};
constexpr int SlotModo1 = 5;
constexpr int SlotModo2 = 9;
// Positions in VociTesti ("Quota" and "Nota quota"): the two slots for which the distance field
// opens.
constexpr int SlotQuota = 2, SlotNota = 3;

} // namespace

// Only builds and connects the widgets; the stored values arrive with FormShow. The mode is fixed
// for the window's life.
TFinParametriTestiPlanPunti::TFinParametriTestiPlanPunti(const QString& sezione, int modo,
                                                         QWidget* genitore)
    : FinestraModulo(genitore), Sezione(sezione), Modo(modo) {
    setObjectName("FinParametriTestiPlanPunti");
    setWindowTitle(Traduci("Parametri testi"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    ElencoTesti = new QListWidget(this);
    ElencoTesti->setObjectName("ElencoTesti");

    auto* riquadroModo = new QGroupBox(Traduci("Modo"), this);
    TestiEspansi = new QRadioButton(Traduci("Testi espansi"), riquadroModo);
    TestiCompatti = new QRadioButton(Traduci("Testi compatti"), riquadroModo);
    GruppoModo = new QButtonGroup(this);
    GruppoModo->setObjectName("GruppoModo");
    // The ids are the very numbers stored as the text mode and passed to FiguraModoTesti, so they
    // must not be renumbered.
    GruppoModo->addButton(TestiEspansi, 0);
    GruppoModo->addButton(TestiCompatti, 1);
    FiguraModo = EtichettaNominata(riquadroModo, "FiguraModo");
    Impila(riquadroModo, {TestiEspansi, TestiCompatti, FiguraModo});

    GruppoInfo = new QGroupBox(this);
    GruppoInfo->setObjectName("GruppoInfo");
    HTesto = CampoNominato(GruppoInfo, "HTesto");
    SpostEst = CampoNominato(GruppoInfo, "SpostEst");
    SpostNord = CampoNominato(GruppoInfo, "SpostNord");
    Rotazione = CampoNominato(GruppoInfo, "Rotazione");
    Distanza = CampoNominato(GruppoInfo, "Distanza");
    Prefisso = CampoNominato(GruppoInfo, "Prefisso");
    Suffisso = CampoNominato(GruppoInfo, "Suffisso");
    EtichettaHTesto = new QLabel(Traduci("Altezza testo (mm):"), GruppoInfo);
    EtichettaSpostEst = new QLabel(Traduci("Spostamento in est (mm):"), GruppoInfo);
    EtichettaSpostNord = new QLabel(Traduci("Spostamento in nord (mm):"), GruppoInfo);
    EtichettaRotazione = new QLabel(Traduci("Rotazione:"), GruppoInfo);
    EtichettaDistanza = new QLabel(Traduci("Distanza tra le righe (mm):"), GruppoInfo);
    EtichettaPrefisso = new QLabel(Traduci("Stringa prefisso"), GruppoInfo);
    EtichettaSuffisso = new QLabel(Traduci("Stringa suffisso"), GruppoInfo);
    auto* modulo = new QFormLayout(GruppoInfo);
    modulo->addRow(EtichettaHTesto, HTesto);
    modulo->addRow(EtichettaSpostEst, SpostEst);
    modulo->addRow(EtichettaSpostNord, SpostNord);
    modulo->addRow(EtichettaRotazione, Rotazione);
    modulo->addRow(EtichettaDistanza, Distanza);
    modulo->addRow(EtichettaPrefisso, Prefisso);
    modulo->addRow(EtichettaSuffisso, Suffisso);

    InsTesti3D = CasellaNominata(this, "InsTesti3D", "Inserire i testi in 3D (in quota)");
    InsTesti3D->setVisible(modo == ModoTestiSezioni);
    riquadroModo->setVisible(modo != ModoTestiSezioni);

    OkButton = Pulsante(this, "OkButton", "&Ok", nullptr, InvioPulsante::AncheAttivo);
    OkButton->setDefault(true);

    auto* destra = new QVBoxLayout;
    destra->addWidget(riquadroModo);
    destra->addWidget(GruppoInfo);
    destra->addWidget(InsTesti3D);
    destra->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(ElencoTesti);
    centro->addLayout(destra);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(centro);
    colonna->addLayout(RigaPulsantiPiede({}, {OkButton}));

    // Also emitted when FormShow clears the list or sets its row, which is why the handler checks
    // Caricamento.
    connect(ElencoTesti, &QListWidget::currentRowChanged, this,
            &TFinParametriTestiPlanPunti::ElencoTestiClick);
    connect(ElencoTesti, &QListWidget::itemChanged, this, [this](QListWidgetItem* voce) {
        // A check box of the slot shown only changes which fields are open.
        if (!Caricamento && ElencoTesti->row(voce) == Corrente)
            AbilitaParametriTesto(voce);
    });
    // idClicked follows clicks, not setChecked, so selecting the stored mode in FormShow does not
    // write it back.
    connect(GruppoModo, &QButtonGroup::idClicked, this,
            &TFinParametriTestiPlanPunti::GruppoModoClick);
    // Prefix and suffix are free text and get no numeric check.
    for (QLineEdit* campo : {HTesto, SpostEst, SpostNord, Rotazione, Distanza})
        connect(campo, &QLineEdit::editingFinished, this, [this, campo] { CampoExit(campo); });
    connect(OkButton, &QPushButton::clicked, this, &TFinParametriTestiPlanPunti::OkButtonClick);
}

// Rebuilds the rows from scratch, so it can run again on the same window without doubling them.
void TFinParametriTestiPlanPunti::FormShow() {
    Caricamento = true;
    ElencoTesti->clear();
    const int slot = Modo == 2 ? SlotModo2 : SlotModo1;
    for (int n = 0; n < slot; ++n) {
        const char* nome = Modo == ModoTestiSezioni ? VociTestiSezioni[n] : VociTesti[n];
        // Passing the list as parent appends the item at once, so the flag and check state changes
        // below already emit itemChanged; Caricamento keeps them from touching the fields.
        auto* voce = new QListWidgetItem(Traduci(QString::fromLatin1(nome)), ElencoTesti);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(TestiSlot(n).Abilita ? Qt::Checked : Qt::Unchecked);
    }
    const int modo = ModoTestiPlanimetria.Valore(Sezione);
    // A stored value with no button, such as 2, gives null here and leaves the radio buttons as
    // they are.
    if (QAbstractButton* scelto = GruppoModo->button(modo))
        scelto->setChecked(true);
    FiguraModo->setPixmap(QPixmap::fromImage(FiguraModoTesti(modo)));
    Corrente = 0;
    ElencoTesti->setCurrentRow(0);
    Caricamento = false;
    // Loaded by hand because ElencoTestiClick returned early for the setCurrentRow above.
    LeggiParametriTesto(0);
    AbilitaParametriTesto(ElencoTesti->item(0));
    InsTesti3D->setChecked(Testi3DPlanimetria.Valore(Sezione));
    Distanza->setVisible(Modo != ModoTestiSezioni);
    EtichettaDistanza->setVisible(Modo != ModoTestiSezioni);
    const bool stringhe = Modo == 2;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Prefisso, Suffisso, EtichettaPrefisso, EtichettaSuffisso})
        w->setVisible(stringhe);
    // Comes last so that the size accounts for the rows just hidden.
    adjustSize();
}

TestiSlotPlanimetria TFinParametriTestiPlanPunti::TestiSlot(int slot) const {
    // The plans of points and of sections draw a slot whose keys are missing, upright, and
    // every slot: modes 1 and 3 show so.
    const bool pianoPunti = Modo == 1 || Modo == ModoTestiSezioni;
    TestiSlotPlanimetria testi;
    // Defaults go in before Leggi, which then lays the stored values over them. In mode 2, slot 3
    // starts off and slots 7 and 8, the two "Dislivelli", start on.
    testi.Abilita = pianoPunti || slot >= 7;
    testi.Rotazione = pianoPunti ? QStringLiteral("0") : TestoRotazioneOrizzontale();
    ImpostazioniSlotTestoConPrefisso.Leggi(testi, {Sezione, QString::number(slot)});
    return testi;
}

void TFinParametriTestiPlanPunti::LeggiParametriTesto(int slot) {
    const TestiSlotPlanimetria testi = TestiSlot(slot);
    HTesto->setText(testi.HTesto);
    SpostEst->setText(testi.SpostEst);
    SpostNord->setText(testi.SpostNord);
    Rotazione->setText(testi.Rotazione);
    Distanza->setText(testi.Distanza);
    // The other modes hide these two fields, so they are not filled.
    if (Modo == 2) {
        Prefisso->setText(testi.Prefisso);
        Suffisso->setText(testi.Suffisso);
    }
}

// Joins the check mark of row slot with whatever the fields hold now, so it is right only while
// the fields still show that slot: call it before LeggiParametriTesto replaces them. A row outside
// the list writes nothing.
void TFinParametriTestiPlanPunti::SalvaParametriTesto(int slot) {
    const QListWidgetItem* voce = ElencoTesti->item(slot);
    if (!voce)
        return;
    TestiSlotPlanimetria testi;
    testi.Abilita = voce->checkState() == Qt::Checked;
    testi.HTesto = HTesto->text();
    testi.SpostEst = SpostEst->text();
    testi.SpostNord = SpostNord->text();
    testi.Rotazione = Rotazione->text();
    testi.Distanza = Distanza->text();
    testi.Prefisso = Prefisso->text();
    testi.Suffisso = Suffisso->text();
    const ParteIni parte{Sezione, QString::number(slot)};
    if (Modo == ModoTestiSezioni) {
        ImpostazioniSlotTestoSenzaDistanza.Scrivi(testi, parte);
        // One flag for the whole section, not per slot; it is simply rewritten with each slot
        // saved.
        Testi3DPlanimetria.Scrivi(InsTesti3D->isChecked(), Sezione);
    } else {
        (Modo == 2 ? ImpostazioniSlotTestoConPrefisso : ImpostazioniSlotTesto).Scrivi(testi, parte);
    }
}

// Takes the title and the enabled state from the row itself, not from Corrente, so
// ElencoTestiClick can call it before moving Corrente.
void TFinParametriTestiPlanPunti::AbilitaParametriTesto(QListWidgetItem* voce) {
    if (!voce)
        return;
    GruppoInfo->setTitle(voce->text());
    const bool attiva = voce->checkState() == Qt::Checked;
    const int slot = ElencoTesti->row(voce);
    for (QWidget* w :
         std::initializer_list<QWidget*>{HTesto, SpostEst, SpostNord, Rotazione, EtichettaHTesto,
                                         EtichettaSpostEst, EtichettaSpostNord, EtichettaRotazione})
        w->setEnabled(attiva);
    // Ticked slot 2 opens the distance; slot 4, or slot 2 unticked, leaves it closed. Mode 3 gets
    // the same result on a hidden field.
    const bool distanza = attiva && (slot == SlotQuota || slot == SlotNota);
    Distanza->setEnabled(distanza);
    EtichettaDistanza->setEnabled(distanza);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Prefisso, Suffisso, EtichettaPrefisso, EtichettaSuffisso})
        w->setEnabled(attiva && Modo == 2);
}

// Going from row 0 to row 3 writes the fields to slot 0, loads slot 3, then sets Corrente to 3.
// Loading first would store slot 3's values under slot 0. A negative row means the list has no
// current item.
void TFinParametriTestiPlanPunti::ElencoTestiClick(int riga) {
    if (Caricamento || riga < 0 || riga == Corrente)
        return;
    AbilitaParametriTesto(ElencoTesti->item(riga));
    SalvaParametriTesto(Corrente);
    LeggiParametriTesto(riga);
    Corrente = riga;
}

// Written at once, apart from the slot saving, so closing the window has nothing left to do for
// the mode.
void TFinParametriTestiPlanPunti::GruppoModoClick(int modo) {
    ModoTestiPlanimetria.Scrivi(modo, Sezione);
    FiguraModo->setPixmap(QPixmap::fromImage(FiguraModoTesti(modo)));
}

bool TFinParametriTestiPlanPunti::CampoExit(QLineEdit* campo) {
    // Indexed by the constants from CampoHTesto to CampoDistanza, which also pick the message, so
    // the order here must follow theirs. A field not listed counts as valid.
    const QLineEdit* campi[] = {HTesto, SpostEst, SpostNord, Rotazione, Distanza};
    for (int c = CampoHTesto; c <= CampoDistanza; ++c)
        if (campi[c] == campo)
            return ControllaCampoNumerico(campo, MessaggioCampoTesto(c));
    return true;
}

// Needs no saving of its own: accept() ends in done().
void TFinParametriTestiPlanPunti::OkButtonClick() {
    accept();
}

// QDialog sends accept, reject and the title bar's close through here, so this one call covers
// them all.
void TFinParametriTestiPlanPunti::done(int risultato) {
    SalvaParametriTesto(Corrente);
    QDialog::done(risultato);
}

// exec() blocks until the window closes, so by the return the settings are already written and the
// caller can read them again.
int ApriParametriTestiPlanPunti(const QString& sezione, int modo) {
    TFinParametriTestiPlanPunti finestra(sezione, modo, QApplication::activeWindow());
    finestra.exec();
    return 0;
}
