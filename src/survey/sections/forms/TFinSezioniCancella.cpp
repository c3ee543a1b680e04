/*
 * Asks which section goes and how, then carries that out through the section store.
 * CancellaSezione is the way in: a given name leads straight to the confirmation, while an empty
 * one first runs the dialog and takes the name and Modo() from it after Ok. Inside the dialog each
 * newly picked section decides which kinds of deletion are enabled, and Ok closes it only with a
 * name and a kind, so an accepted dialog hands on a mode from 1 to 3.
 */
#include "survey/sections/forms/TFinSezioniCancella.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QRadioButton* TipoCancellazione(QWidget* genitore, const char* nome, const char* testo) {
    auto* voce = new QRadioButton(Traduci(QString::fromUtf8(testo)), genitore);
    voce->setObjectName(QString::fromLatin1(nome));
    return voce;
}

} // namespace

TFinSezioniCancella::TFinSezioniCancella(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), Sezione(new QLabel(this)),
      ScegliButton(Pulsante(this, "ScegliButton", "Scegli...")) {
    CreaOkAnnulla();
    setObjectName("FinSezioniCancella");
    setWindowTitle(Traduci("Cancella sezione"));
    Sezione->setObjectName("Sezione");
    auto* sezione = new QGroupBox(Traduci("Sezione da cancellare:"), this);
    auto* scelta = new QHBoxLayout(sezione);
    scelta->addWidget(Sezione, 1);
    scelta->addWidget(ScegliButton);
    auto* tipo = new QGroupBox(Traduci("Tipo di cancellazione:"), this);
    TipoSvuotaArchivio = TipoCancellazione(tipo, "TipoSvuotaArchivio", "Svuota l'archivio");
    TipoEliminaDaGruppo =
        TipoCancellazione(tipo, "TipoEliminaDaGruppo", "Elimina la sezione dal gruppo");
    TipoEliminaArchivio = TipoCancellazione(tipo, "TipoEliminaArchivio", "Elimina l'archivio");
    auto* voci = new QVBoxLayout(tipo);
    for (QRadioButton* voce : {TipoSvuotaArchivio, TipoEliminaDaGruppo, TipoEliminaArchivio})
        voci->addWidget(voce);
    auto* forma = Impila(this, {sezione, tipo});
    forma->addLayout(RigaPulsanti());
    connect(ScegliButton, &QPushButton::clicked, this, &TFinSezioniCancella::ScegliButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniCancella::OkButtonClick);
}

void TFinSezioniCancella::ScegliButtonClick() {
    // An empty answer from the chooser leaves the section shown before, and its enabled kinds, as
    // they were.
    const QString nome = ScegliSezione().trimmed();
    if (nome.isEmpty())
        return;
    Sezione->setText(nome);
    // For a section whose file holds no rows and that the register does not list, both tests fail
    // and only the third kind can still be picked.
    TipoSvuotaArchivio->setEnabled(SezioneConDati(nome));
    TipoEliminaDaGruppo->setEnabled(SezioneNelGruppo(GlobaliLavoro.NomeLavoro, nome));
    TipoEliminaArchivio->setEnabled(true);
    // A kind that no longer applies is not left chosen.
    for (QRadioButton* voce : {TipoSvuotaArchivio, TipoEliminaDaGruppo})
        if (!voce->isEnabled() && voce->isChecked()) {
            // Qt does not let the checked button of an exclusive set be unchecked by itself, so
            // exclusivity is lifted for the one call. Without this the disabled kind would stay
            // checked and Modo() would still return it.
            voce->setAutoExclusive(false);
            voce->setChecked(false);
            voce->setAutoExclusive(true);
        }
}

int TFinSezioniCancella::Modo() const {
    const QRadioButton* const voci[] = {TipoSvuotaArchivio, TipoEliminaDaGruppo,
                                        TipoEliminaArchivio};
    // The array order fixes the codes: index 2, TipoEliminaArchivio, gives 3, the value
    // CancellaSezione tests before it removes the file.
    for (int i = 0; i < 3; ++i)
        if (voci[i]->isChecked())
            return i + 1;
    return 0;
}

void TFinSezioniCancella::OkButtonClick() {
    if (Sezione->text().trimmed().isEmpty()) {
        MostraMessaggio(Traduci("Attenzione: è necessario specificare il nome della sezione"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    if (Modo() == 0) {
        MostraMessaggio(Traduci("Attenzione: è necessario specificare il tipo di cancellazione"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

// Besides a cancelled dialog, an empty name with no current job also returns true. An answer other
// than Yes returns false, just as a completed deletion does, so the result does not tell those two
// apart.
bool CancellaSezione(const QString& nomeSez, int modo) {
    QString nome = nomeSez.trimmed();
    if (nome.isEmpty()) {
        if (!LavoroCorrentePresente())
            return true;
        TFinSezioniCancella dialogo(QApplication::activeWindow());
        if (dialogo.exec() != QDialog::Accepted)
            return true;
        nome = dialogo.Sezione->text().trimmed();
        modo = dialogo.Modo();
    }
    // The range test stands first and cuts the condition short: a mode of 0 or 4 returns without
    // putting the question.
    if (modo < 1 || modo > 3 ||
        MostraMessaggio(Traduci("Procedere con il tipo di cancellazione prescelta?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    Clessidra clessidra;
    // Emptying ends here, so the register row and the file itself are not touched by the steps
    // below.
    if (modo == 1) {
        SvuotaSezione(nome);
        return false;
    }
    // The file goes only once no register row names it any more.
    if (TogliSezioneDalGruppo(GlobaliLavoro.NomeLavoro, nome) && modo == 3)
        QFile::remove(FileSezione(nome));
    return false;
}
