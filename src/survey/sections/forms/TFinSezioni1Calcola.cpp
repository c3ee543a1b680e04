/*
 * Asks for a section and two models, in one dialog that serves a single section and the whole
 * group. The flag given at construction decides in FormShow what the name label holds and where
 * the model names come from; checking, storing and returning are the same in both cases. The label
 * is the place where the name is kept, so Ok and Scelta read it from there.
 */
#include "survey/sections/forms/TFinSezioni1Calcola.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/forms/ModelliSezioneQt.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFinSezioni1Calcola::TFinSezioni1Calcola(bool gruppo, QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), Gruppo(gruppo) {
    setObjectName("FinSezioni1Calcola");
    setWindowTitle(Traduci("Calcolo nuovi punti"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GruppoSezione = GruppoSceltaSezione(this, NomeSezione, SelezionaButton);
    GruppoQuota = GruppoModelliSezione(this, NomeQuota1, NomeQuota2);
    CreaOkAnnulla({.OkPredefinito = false});
    auto* forma = Impila(this, {GruppoSezione, GruppoQuota});
    forma->addLayout(RigaPulsanti());
    setFixedWidth(360);
    connect(SelezionaButton, &QPushButton::clicked, this,
            &TFinSezioni1Calcola::SelezionaButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioni1Calcola::OkButtonClick);
}

void TFinSezioni1Calcola::FormShow() {
    // Read under the same key section that OkButtonClick writes, so the last accepted models are
    // offered again.
    const QString q1 = PrimoModelloUscite.Valore(SezioneCalcoloSezioni);
    const QString q2 = SecondoModelloUscite.Valore(SezioneCalcoloSezioni);
    // The group is that of the current job, so there is nothing to select.
    SelezionaButton->setVisible(!Gruppo);
    if (Gruppo) {
        GruppoSezione->setTitle(Traduci("Gruppo di sezioni:"));
        NomeSezione->setText(GlobaliLavoro.NomeLavoro);
        QStringList nomi;
        // A failure is told, and the dialog opens all the same.
        if (!LeggiNomiModelliGruppoSezioni(GlobaliLavoro.NomeLavoro, nomi))
            MostraMessaggio(Traduci("Attenzione: impossibile accedere al gruppo di sezioni!"),
                            MB_OK | MB_ICONWARNING);
        RiempiModelliSezione(NomeQuota1, NomeQuota2, nomi, q1, q2);
        return;
    }
    GruppoSezione->setTitle(Traduci("Selezionare la sezione:"));
    QString sezione = SezioneCalcolata.Valore();
    // A remembered section whose file is gone is dropped before its models are looked up. The
    // emptiness test comes first, so no path is built from an empty name.
    if (!sezione.isEmpty() && !EsisteFile(FileSezione(sezione)))
        sezione.clear();
    NomeSezione->setText(sezione);
    RiempiModelliSezione(NomeQuota1, NomeQuota2, NomiModelliDaMostrare(sezione), q1, q2);
}

void TFinSezioni1Calcola::SelezionaButtonClick() {
    // The lists are passed along with the label because the models on offer depend on the section.
    SezioneDalSelettore(NomeSezione, NomeQuota1, NomeQuota2);
}

void TFinSezioni1Calcola::OkButtonClick() {
    // An empty string means accepted; otherwise it is the text to show, and nothing is stored.
    if (const QString rifiuto = ControllaSezioneEModelli(
            NomeSezione->text(), NomeQuota1->currentText(), NomeQuota2->currentText());
        !rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto, MB_OK | MB_ICONWARNING);
        return;
    }
    // Written in both modes, so after a group run the stored name is the job's. FormShow then
    // keeps it for a single section only if a section file of that name exists.
    SezioneCalcolata.Scrivi(NomeSezione->text());
    PrimoModelloUscite.Scrivi(NomeQuota1->currentText(), SezioneCalcoloSezioni);
    SecondoModelloUscite.Scrivi(NomeQuota2->currentText(), SezioneCalcoloSezioni);
    accept();
}

SceltaNuoviPuntiSezione TFinSezioni1Calcola::Scelta() const {
    // The values are matched by position: section, first model, second model.
    return {NomeSezione->text(), NomeQuota1->currentText(), NomeQuota2->currentText()};
}

// On cancel `scelta` is left as it was.
bool MostraSezioni1Calcola(bool gruppo, SceltaNuoviPuntiSezione& scelta) {
    TFinSezioni1Calcola dialogo(gruppo, QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    scelta = dialogo.Scelta();
    return true;
}
