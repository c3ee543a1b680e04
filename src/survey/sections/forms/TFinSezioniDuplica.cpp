/*
 * Lets the user name two sections and hands them to the copy routine, and reverses one section in
 * its own file. Each entry point trims the names it gets, opens a window when a name is missing,
 * then does the work while a Clessidra is in scope. The dialog touches no section data: its two
 * labels hold the choice, and DuplicaSezione reads them back once exec returns Accepted.
 */
#include "survey/sections/forms/TFinSezioniDuplica.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFinSezioniDuplica::TFinSezioniDuplica(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), SezOrig(new QLabel(this)),
      SezDest(new QLabel(this)), ScegliOrigButton(Pulsante(this, "ScegliOrigButton", "Scegli...")),
      ScegliButton(Pulsante(this, "ScegliButton", "Scegli...")) {
    CreaOkAnnulla();
    setObjectName("FinSezioniDuplica");
    setWindowTitle(Traduci("Duplica sezione"));
    SezOrig->setObjectName("SezOrig");
    SezDest->setObjectName("SezDest");
    auto* forma = new QGridLayout(this);
    RigaEtichettata(forma, 0, "Sezione di partenza:", SezOrig);
    forma->addWidget(ScegliOrigButton, 0, 2);
    RigaEtichettata(forma, 1, "Sezione di destinazione:", SezDest);
    forma->addWidget(ScegliButton, 1, 2);
    forma->addWidget(OkButton, 2, 1);
    forma->addWidget(AnnullaButton, 2, 2);
    connect(ScegliOrigButton, &QPushButton::clicked, this,
            &TFinSezioniDuplica::ScegliOrigButtonClick);
    connect(ScegliButton, &QPushButton::clicked, this, &TFinSezioniDuplica::ScegliButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniDuplica::OkButtonClick);
}

// An empty answer from the chooser leaves the label as it was, so backing out of a second choice
// keeps the first.
void TFinSezioniDuplica::ScegliOrigButtonClick() {
    if (const QString nome = ScegliSezione(); !nome.isEmpty())
        SezOrig->setText(nome.trimmed());
}

void TFinSezioniDuplica::ScegliButtonClick() {
    if (const QString nome = ScegliSezione(); !nome.isEmpty())
        SezDest->setText(nome.trimmed());
}

void TFinSezioniDuplica::OkButtonClick() {
    if (SezOrig->text().trimmed().isEmpty() || SezDest->text().trimmed().isEmpty()) {
        MostraMessaggio(Traduci("Attenzione: è necessario specificare il nome della sezione"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

int DuplicaSezione(const QString& nomeOrig, const QString& nomeDest) {
    QString origine = nomeOrig.trimmed(), destinazione = nomeDest.trimmed();
    if (origine.isEmpty() || destinazione.isEmpty()) {
        // The current job is tested only on the path that needs the dialog; with both names given
        // the code goes straight to the overwrite question.
        if (!LavoroCorrentePresente())
            return 1;
        TFinSezioniDuplica dialogo(QApplication::activeWindow());
        // A name already given is shown in its label, so with "A" and an empty destination only
        // the destination is left to choose.
        dialogo.SezOrig->setText(origine);
        dialogo.SezDest->setText(destinazione);
        if (dialogo.exec() != QDialog::Accepted)
            return 1;
        origine = dialogo.SezOrig->text().trimmed();
        destinazione = dialogo.SezDest->text().trimmed();
    }
    // This test follows the dialog so that it covers names from either source. Any answer but yes
    // ends here with nothing copied.
    if (SezioneConDati(destinazione) &&
        MostraMessaggio(Traduci("Attenzione: la sezione di destinazione contiene dei "
                                "dati! Sovrascriverla?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    // Created after the last question, so it does not span the time spent waiting for the user.
    Clessidra clessidra;
    return CopiaSezioneSu(origine, destinazione);
}

int RovesciaSezione(const QString& nomeSez) {
    QString nome = nomeSez.trimmed();
    if (nome.isEmpty()) {
        if (!LavoroCorrentePresente())
            return 1;
        nome = ScegliSezione();
    }
    if (nome.isEmpty())
        return 1;
    Clessidra clessidra;
    Tabella sezione;
    if (!sezione.Apri(FileSezione(nome))) {
        // The wait cursor is switched off by hand because clessidra is still in scope while the
        // message is open.
        UI().CursoreAttesa(false);
        MostraMessaggio(Traduci("Attenzione: impossibile aprire la sezione"),
                        MB_OK | MB_ICONWARNING);
        return 2;
    }
    if (!RovesciaSezioneAperta(sezione, GlobaliLavoro.NomeLavoro))
        MostraMessaggio(TraduciFormato("Attenzione: impossibile rovesciare la sezione %s: %s",
                                       {nome, sezione.Errore()}),
                        MB_OK | MB_ICONWARNING);
    // Closed last because the failure message reads sezione.Errore().
    sezione.Chiudi();
    return 0;
}
