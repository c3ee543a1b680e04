/*
 * Collects the data of a designed slope and stores them once they give usable offsets. FormShow
 * loads the settings and the point models, then lets CheckQuotaClick and FormPaint bring the
 * controls in line with them; later clicks call the same methods. The ids of the two button groups
 * drive everything: which fields are enabled, how the slope is checked and what is stored.
 * OkButtonClick repeats the field checks, tries the calculation and only then writes, so a refused
 * slope leaves the stored settings alone.
 */
#include "survey/contours/TFinProgettaScarpata.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/contours/QuoteCurveQt.h"
#include "survey/contours/VELProgettaScarpata.h"
#include "survey/jobs/TFinModale.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// These are button ids in RGPendenza, given by the position of the label in the list passed to
// Scelte: the ratio is the third entry, so 2, and the percentage the fourth, so 3. Reordering the
// labels means changing these too.
constexpr int UnitaRapporto = 2;
constexpr int UnitaPercentuale = 3;

// Ids count from 0 in the order of the labels. They are also the values stored as Tipo and
// TipoPend, so a new choice belongs at the end of the list; placed earlier, it would shift the
// meaning of settings already saved.
QButtonGroup* Scelte(QGroupBox* gruppo, std::initializer_list<const char*> voci) {
    auto* scelte = new QButtonGroup(gruppo);
    auto* colonna = new QVBoxLayout(gruppo);
    int id = 0;
    for (const char* voce : voci) {
        auto* pulsante = new QRadioButton(Traduci(voce), gruppo);
        scelte->addButton(pulsante, id++);
        colonna->addWidget(pulsante);
    }
    return scelte;
}

QString Numero(double valore) {
    // Fifteen significant digits keep typed decimals intact and still print 0.1 as "0.1". With the
    // default of six, 1234.5678 would come back as 1234.57 and be stored that way by the next Ok.
    return QString::number(valore, 'g', 15);
}

// Refuses decimals and numbers outside the range of int, so "2.5" fails while " 3 " gives 3. On
// failure the value written is 0, so callers must look at the result as well.
bool Intero(const QString& testo, int* valore = nullptr) {
    bool ok = false;
    const int v = testo.trimmed().toInt(&ok);
    if (valore)
        *valore = v;
    return ok;
}

} // namespace

TFinProgettaScarpata::TFinProgettaScarpata(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinProgettaScarpata");
    setWindowTitle(Traduci("Progetta scarpata"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    GruppoOpzioni = new QGroupBox(Traduci("Opzioni "), this);
    RGOpzioni = Scelte(GruppoOpzioni, {"Spostamento sul piano ORIZZONTALE e VERTICALE",
                                       "PENDENZA e spostamento sul piano ORIZZONTALE",
                                       "PENDENZA e spostamento sul piano VERTICALE"});
    GruppoPendenza = new QGroupBox(Traduci("Pendenza espressa in "), this);
    RGPendenza = Scelte(GruppoPendenza, {"gradi centesimali", "gradi sessagesimali",
                                         "rapporto (x/y)", "percentuale", "unità pura"});

    EtichettaOrizz = new QLabel(Traduci("Spostamento orizzontale"), this);
    Orizz = CreaCampo(this, "Orizz");
    EtichettaVert = new QLabel(Traduci("Spostamento verticale"), this);
    Vert = CreaCampo(this, "Vert");
    EtichettaPend = new QLabel(Traduci("Pendenza"), this);
    Pend = CreaCampo(this, "Pend");
    BarraPendenza = new QLabel("/", this);
    Pend2 = CreaCampo(this, "Pend2");
    auto* valori = new QGridLayout;
    valori->addWidget(EtichettaOrizz, 0, 0);
    valori->addWidget(Orizz, 0, 1, 1, 3);
    valori->addWidget(EtichettaVert, 1, 0);
    valori->addWidget(Vert, 1, 1, 1, 3);
    valori->addWidget(EtichettaPend, 2, 0);
    valori->addWidget(Pend, 2, 1);
    valori->addWidget(BarraPendenza, 2, 2);
    valori->addWidget(Pend2, 2, 3);

    CheckQuota = CasellaNominata(this, "CheckQuota", "Nuovi punti su");
    ComboQuota = ElencoNominato(this, "ComboQuota");
    CheckLinee = CasellaNominata(this, "CheckLinee", "Salva linee");
    RadioCont = SceltaNominata(this, "RadioCont", "Come contorni/discontinuità");
    // These two radio buttons join no button group here. Radio buttons with the same parent
    // exclude one another, and the other choices have their group boxes as parents, so they do not
    // interfere.
    RadioCont->setChecked(true);
    RadioDisc = SceltaNominata(this, "RadioDisc", "Come discontinuità");
    LabelLinee = new QLabel(
        Traduci("ATTENZIONE: i concorni e le discontinuità devono essere controllare manualmente"),
        this);
    LabelLinee->setObjectName("LabelLinee");
    LabelLinee->setWordWrap(true);
    auto* quota = new QHBoxLayout;
    quota->addWidget(CheckQuota);
    quota->addWidget(ComboQuota, 1);
    auto* linee = new QHBoxLayout;
    linee->addWidget(CheckLinee);
    linee->addWidget(RadioCont);
    linee->addWidget(RadioDisc);

    CreaOkAnnulla({.Ok = "&Ok", .Annulla = "&Annulla", .Invio = InvioPulsante::AncheAttivo});

    auto* colonna = new QVBoxLayout(this);
    auto* gruppi = new QHBoxLayout;
    gruppi->addWidget(GruppoOpzioni);
    gruppi->addWidget(GruppoPendenza);
    colonna->addLayout(gruppi);
    colonna->addLayout(valori);
    colonna->addLayout(quota);
    colonna->addLayout(linee);
    colonna->addWidget(LabelLinee);
    colonna->addLayout(RigaPulsanti());
    // The dialog is held to its size hint, so it shrinks and grows by itself when CheckLineeClick
    // hides or shows the line controls.
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    connect(OkButton, &QPushButton::clicked, this, &TFinProgettaScarpata::OkButtonClick);
    // idClicked and clicked come from the user's clicks and not from setChecked, which is why
    // FormShow has to call the update methods itself.
    connect(RGOpzioni, &QButtonGroup::idClicked, this, [this] { FormPaint(); });
    connect(RGPendenza, &QButtonGroup::idClicked, this, [this] { FormPaint(); });
    connect(CheckQuota, &QCheckBox::clicked, this, &TFinProgettaScarpata::CheckQuotaClick);
    connect(CheckLinee, &QCheckBox::clicked, this, &TFinProgettaScarpata::CheckLineeClick);
    for (QLineEdit* campo : {Orizz, Vert, Pend, Pend2})
        campo->installEventFilter(this);
}

bool TFinProgettaScarpata::eventFilter(QObject* oggetto, QEvent* evento) {
    if (UscitaDalCampo(evento, AnnullaButton)) {
        if (oggetto == Orizz)
            OrizzExit();
        else if (oggetto == Vert)
            VertExit();
        else if (oggetto == Pend)
            PendExit();
        else if (oggetto == Pend2)
            Pend2Exit();
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFinProgettaScarpata::FormShow() {
    ComboQuota->clear();
    if (LavoroImpostato())
        ComboQuota->addItems(LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro));
    // Inserted after the models so that it is entry 0 in any case, even with no job set; the
    // fallback selection below relies on that.
    ComboQuota->insertItem(0, VoceNuovoModello());
    const ImpostazioniProgettaScarpata i = LeggiImpostazioniProgettaScarpata();
    Orizz->setText(Numero(i.Orizz));
    Vert->setText(Numero(i.Vert));
    Pend->setText(Numero(i.Pend));
    Pend2->setText(Numero(i.Pend2));
    // button() returns null for an id the group does not have, so a stored number out of range is
    // skipped instead of being dereferenced.
    if (QAbstractButton* scelta = RGOpzioni->button(i.Tipo))
        scelta->setChecked(true);
    if (QAbstractButton* scelta = RGPendenza->button(i.TipoPend))
        scelta->setChecked(true);
    // A stored model that is no longer in the list falls back to entry 0, the new model, while the
    // box stays ticked because it depends on the stored name alone.
    const int voce = ComboQuota->findText(i.ComboQuota, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ComboQuota->setCurrentIndex(voce >= 0 ? voce : 0);
    CheckQuota->setChecked(!i.ComboQuota.isEmpty());
    CheckLinee->setChecked(i.SalvaLinee > 0);
    (i.SalvaLinee == 2 ? RadioDisc : RadioCont)->setChecked(true);
    // CheckQuotaClick also runs CheckLineeClick, so both levels of check boxes are settled by this
    // one call.
    CheckQuotaClick();
    FormPaint();
}

// Option 0 enables both offsets, 1 the slope with the horizontal offset, 2 the slope with the
// vertical one. The second slope field is used for a ratio and a percentage only.
void TFinProgettaScarpata::FormPaint() {
    const int opzione = RGOpzioni->checkedId();
    const int unita = RGPendenza->checkedId();
    const bool pendenza = opzione == 1 || opzione == 2;
    Orizz->setEnabled(opzione == 0 || opzione == 1);
    EtichettaOrizz->setEnabled(Orizz->isEnabled());
    Vert->setEnabled(opzione == 0 || opzione == 2);
    EtichettaVert->setEnabled(Vert->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{Pend, EtichettaPend, GruppoPendenza})
        w->setEnabled(pendenza);
    const bool denominatore = pendenza && (unita == UnitaRapporto || unita == UnitaPercentuale);
    Pend2->setEnabled(denominatore);
    BarraPendenza->setEnabled(denominatore);
    // A percentage is shown as a fraction of a fixed 100, so 35 reads as 35 / 100. A denominator
    // typed for a ratio is overwritten when the unit changes to percentage and does not come back.
    Pend2->setReadOnly(unita == UnitaPercentuale);
    if (unita == UnitaPercentuale)
        Pend2->setText("100");
}

void TFinProgettaScarpata::CheckQuotaClick() {
    ComboQuota->setEnabled(CheckQuota->isChecked());
    CheckLinee->setEnabled(CheckQuota->isChecked());
    // Must come after the enabling above, because CheckLineeClick tests whether CheckLinee is
    // enabled.
    CheckLineeClick();
}

void TFinProgettaScarpata::CheckLineeClick() {
    // Disabling the box does not clear its tick, so both conditions are needed; when the box is
    // enabled again, the line controls reappear as they were.
    const bool visibili = CheckLinee->isEnabled() && CheckLinee->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelLinee, RadioCont, RadioDisc})
        w->setVisible(visibili);
}

bool TFinProgettaScarpata::OrizzExit() {
    return AccettaCampo(
        Orizz,
        NumeroValido(Orizz->text())
            ? QString()
            : Traduci("Attenzione: il valore dello spostamento orizzontale non è corretto!"));
}

bool TFinProgettaScarpata::VertExit() {
    return AccettaCampo(
        Vert, NumeroValido(Vert->text())
                  ? QString()
                  : Traduci("Attenzione: il valore dello spostamento verticale non è corretto!"));
}

// A ratio takes a whole numerator, the other units any valid number: "1.5" is refused as a ratio
// and accepted as a percentage.
bool TFinProgettaScarpata::PendExit() {
    const bool valido = RGPendenza->checkedId() == UnitaRapporto ? Intero(Pend->text())
                                                                 : NumeroValido(Pend->text());
    return AccettaCampo(
        Pend, valido ? QString() : Traduci("Attenzione: il valore della pendenza non è corretto!"));
}

bool TFinProgettaScarpata::Pend2Exit() {
    int valore = 0;
    // Zero parses as a whole number but cannot be a denominator, so it is refused separately.
    const bool valido = Intero(Pend2->text(), &valore) && valore != 0;
    return AccettaCampo(Pend2,
                        valido ? QString()
                               : Traduci("Attenzione: il valore della pendenza non è corretto!"));
}

void TFinProgettaScarpata::OkButtonClick() {
    const int unita = RGPendenza->checkedId();
    const bool pendenza = RGOpzioni->checkedId() != 0;
    // The slope is checked only when the option uses it, and the denominator only for a ratio, as
    // FormPaint fixes it at 100 for a percentage.
    if (!OrizzExit() || !VertExit() || (pendenza && !PendExit()) ||
        (pendenza && unita == UnitaRapporto && !Pend2Exit()))
        return;
    ImpostazioniProgettaScarpata i;
    i.Orizz = Orizz->text().trimmed().toDouble();
    i.Vert = Vert->text().trimmed().toDouble();
    i.Pend = Pend->text().trimmed().toDouble();
    i.Pend2 = Pend2->text().trimmed().toDouble();
    i.Tipo = RGOpzioni->checkedId();
    i.TipoPend = unita;
    i.ComboQuota = CheckQuota->isChecked() ? ComboQuota->currentText() : QString();
    // 0 saves no lines, 1 saves them with the RadioCont choice and 2 with RadioDisc; FormShow
    // decodes the same values.
    i.SalvaLinee = !CheckLinee->isChecked() ? 0 : RadioDisc->isChecked() ? 2 : 1;
    // A slope whose offset is infinite or undefined starts nothing.
    double h = 0, v = 0;
    // Only the success of the calculation matters here; h and v are discarded.
    if (!CalcolaSpostamentiScarpata(i, h, v)) {
        AccettaCampo(Pend, Traduci("Attenzione: il valore della pendenza non è corretto!"));
        return;
    }
    ScriviImpostazioniProgettaScarpata(i);
    accept();
}

bool MostraProgettaScarpata() {
    // Nothing is read back from the dialog: OkButtonClick has already stored the settings.
    return ConfermaFinestraModale<TFinProgettaScarpata>([](TFinProgettaScarpata&) {});
}
