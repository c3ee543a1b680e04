/*
 * Asks whether a profile goes into a new section or an existing one, and whether a maximum
 * distance applies. FormShow loads the stored settings; Ok works out the section name, checks the
 * input, stores the settings and leaves the result in Scelta for MostraImportaProfiloMultiplo to
 * copy. The result is kept in a member because the name of a new section is found during Ok and is
 * not held by a widget.
 */
#include "survey/sections/forms/TFinImportaProfiloMultiplo.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFinImportaProfiloMultiplo::TFinImportaProfiloMultiplo(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante) {
    setObjectName("FinImportaProfiloMultiplo");
    setWindowTitle(Traduci("Importa Profilo Multiplo"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GruppoSez = new QGroupBox(Traduci("Seleziona la sezione:"), this);
    TipoSez = new QButtonGroup(this);
    NuovaSezione = new QRadioButton(Traduci("Nuova Sezione"), GruppoSez);
    SezioneEsistente = new QRadioButton(Traduci("Sezione Esistente"), GruppoSez);
    // The ids 0 and 1 are the values kept in the settings and tested in OkButtonClick; swapping
    // them would change the meaning of settings already stored.
    TipoSez->addButton(NuovaSezione, 0);
    TipoSez->addButton(SezioneEsistente, 1);
    SelezionaButton = Pulsante(GruppoSez, "SelezionaButton", "&Seleziona...");
    auto* sezioni = new QVBoxLayout(GruppoSez);
    sezioni->addWidget(NuovaSezione);
    auto* esistente = new QHBoxLayout;
    esistente->addWidget(SezioneEsistente, 1);
    esistente->addWidget(SelezionaButton);
    sezioni->addLayout(esistente);
    GruppoParametri = new QGroupBox(Traduci("Parametri:"), this);
    MaxDist = CasellaNominata(GruppoParametri, "MaxDist", "Massima distanza");
    EditMaxDist = CampoNominato(GruppoParametri, "EditMaxDist");
    Affianca(GruppoParametri, {MaxDist, EditMaxDist});
    CreaOkAnnulla({.Ok = "&Ok", .Annulla = "&Annulla", .OkPredefinito = false});
    auto* forma = Impila(this, {GruppoSez, GruppoParametri});
    forma->addLayout(RigaPulsanti());
    GruppoSez->setMinimumWidth(320);

    connect(SelezionaButton, &QPushButton::clicked, this,
            &TFinImportaProfiloMultiplo::SelezionaButtonClick);
    connect(MaxDist, &QCheckBox::clicked, this, &TFinImportaProfiloMultiplo::MaxDistClick);
    connect(EditMaxDist, &QLineEdit::editingFinished, this,
            &TFinImportaProfiloMultiplo::EditMaxDistExit);
    connect(OkButton, &QPushButton::clicked, this, &TFinImportaProfiloMultiplo::OkButtonClick);
}

void TFinImportaProfiloMultiplo::FormShow() {
    const SceltaProfiloMultiplo s = LeggiImpostazioniProfiloMultiplo();
    EditMaxDist->setText(QString::number(s.MaxDist));
    MaxDist->setChecked(s.ControllaDist);
    // A stored type that matches no button gives null and leaves both unchecked. With 7, for
    // example, checkedId is -1 at Ok, which then asks for a mode.
    if (QAbstractButton* tipo = TipoSez->button(s.TipoSez))
        tipo->setChecked(true);
    // setChecked does not emit `clicked`, so the field is enabled or disabled here by hand.
    MaxDistClick();
}

void TFinImportaProfiloMultiplo::SelezionaButtonClick() {
    // Opening the chooser switches to the existing section, even if the chooser is then cancelled.
    SezioneEsistente->setChecked(true);
    const QString nome = ScegliSezione().trimmed();
    // The button's caption doubles as the store for the chosen name, which OkButtonClick reads
    // back. A cancelled chooser restores the standard caption and so drops an earlier choice.
    SezioneEsistente->setText(nome.isEmpty() ? Traduci("Sezione Esistente") : nome);
}

void TFinImportaProfiloMultiplo::MaxDistClick() {
    EditMaxDist->setEnabled(MaxDist->isChecked());
}

bool TFinImportaProfiloMultiplo::EditMaxDistExit() {
    return ControllaCampoNumerico(EditMaxDist,
                                  Traduci("Attenzione: la distanza massima non è corretta"));
}

void TFinImportaProfiloMultiplo::OkButtonClick() {
    SceltaProfiloMultiplo s;
    s.TipoSez = TipoSez->checkedId();
    if (s.TipoSez == 0) {
        // The name is looked for at Ok, not when the dialog opens. If none comes back, the dialog
        // stays open and nothing is stored.
        CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, GlobaliLavoro.NomeLavoro, s.Sezione);
        if (s.Sezione.isEmpty())
            return;
    } else if (s.TipoSez == 1) {
        s.Sezione = SezioneEsistente->text().trimmed();
        // The file is tested at Ok, so a caption that names no section file is refused.
        if (!EsisteFile(FileSezione(s.Sezione))) {
            MostraMessaggio(Traduci("Attenzione! Sezione inesistente"), MB_OK | MB_ICONWARNING);
            return;
        }
    } else {
        MostraMessaggio(Traduci("Attenzione! Selezionare una modalità"), MB_OK | MB_ICONWARNING);
        return;
    }
    s.ControllaDist = MaxDist->isChecked();
    // The number is checked only when the limit is on, so text in the disabled field cannot block
    // Ok.
    if (s.ControllaDist && !EditMaxDistExit())
        return;
    // The distance is stored even with the limit off, so the field shows it again next time.
    s.MaxDist = LeggiRealeDaTesto(EditMaxDist->text().trimmed(), 0);
    ScriviImpostazioniProfiloMultiplo(s);
    // Set after every check has passed and before the dialog closes, because the caller reads it
    // once exec returns.
    Scelta = s;
    accept();
}

// On cancel `scelta` keeps the caller's values.
bool MostraImportaProfiloMultiplo(SceltaProfiloMultiplo& scelta) {
    TFinImportaProfiloMultiplo dialogo(QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    scelta = dialogo.Scelta;
    return true;
}
