/*
 * Lets the user pick a section, the models to thin, the kind of removal and a slope tolerance, and
 * remembers them for the next use. FormShow fills the widgets from the stored settings; Scelta
 * turns the widgets back into a SceltaUgualePendenza, which serves both the checks in
 * OkButtonClick and the result given to the caller. The ticks are stored as a string of 1 and 0 by
 * row position, so RiempiModelli and OkButtonClick must go through the list in the same order.
 * FormShow has to run before exec(), as MostraSezioniOpzAvUgualePendenza does.
 */
#include "survey/sections/forms/TFinSezioniOpzAvUgualePendenza.h"

#include "forms/ControlliQt.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/sections/forms/ModelliSezioneQt.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFinSezioniOpzAvUgualePendenza::TFinSezioniOpzAvUgualePendenza(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante) {
    setObjectName("FinSezioniOpzAvUgualePendenza");
    setWindowTitle(Traduci("Cancella punti consecutivi con uguale pendenza"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GruppoSezione = GruppoSceltaSezione(this, Sezione, ScegliButton);
    GruppoSezione->setTitle(Traduci("Sezione da cancellare:"));
    Sezione->setObjectName("Sezione");
    ScegliButton->setObjectName("ScegliButton");
    ScegliButton->setText(Traduci("Scegli..."));
    ElencoQuoteOp = new QListWidget(this);
    ElencoQuoteOp->setObjectName("ElencoQuoteOp");
    GruppoTipo = new QGroupBox(this);
    TipoOp = new QButtonGroup(this);
    auto* tipi = new QHBoxLayout(GruppoTipo);
    int id = 0;
    // The order of the texts fixes the ids 0 and 1, which are stored as Tipo and returned to the
    // caller, so swapping them would change the meaning of stored settings.
    for (const char* voce : {"Elimina punto", "Annulla quota"}) {
        auto* pulsante = new QRadioButton(Traduci(voce), GruppoTipo);
        TipoOp->addButton(pulsante, id++);
        tipi->addWidget(pulsante);
    }
    GruppoScarto = new QGroupBox(this);
    ScartoOp = CampoNominato(GruppoScarto, "ScartoOp");
    auto* scarto = new QHBoxLayout(GruppoScarto);
    scarto->addWidget(new QLabel(Traduci("Scarto fra le pendenze"), GruppoScarto));
    scarto->addWidget(ScartoOp);
    CreaOkAnnulla({.OkPredefinito = false});
    auto* forma = Impila(this, {GruppoSezione, ElencoQuoteOp, GruppoTipo, GruppoScarto});
    forma->addLayout(RigaPulsanti());
    GruppoSezione->setMinimumWidth(320);

    connect(ScegliButton, &QPushButton::clicked, this,
            &TFinSezioniOpzAvUgualePendenza::ScegliButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniOpzAvUgualePendenza::OkButtonClick);
}

// The ticks are reread from the settings on each call, so choosing another section discards those
// not yet confirmed with Ok.
void TFinSezioniOpzAvUgualePendenza::RiempiModelli() {
    const QString elenco = LeggiImpostazioniUgualePendenza().ElencoQuote;
    const QString sezione = Sezione->text().trimmed();
    ElencoQuoteOp->clear();
    const QStringList nomi = NomiModelliDaMostrare(
        !sezione.isEmpty() && EsisteFile(FileSezione(sezione)) ? sezione : QString());
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        auto* voce = new QListWidgetItem(nomi[i], ElencoQuoteOp);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        // With "101" stored and four models, rows 0 and 2 are ticked; row 3 lies past the string
        // and starts unticked. The length test must stay first, since it guards the indexing.
        voce->setCheckState(i < elenco.size() && elenco[i] == u'1' ? Qt::Checked : Qt::Unchecked);
    }
}

void TFinSezioniOpzAvUgualePendenza::FormShow() {
    Clessidra clessidra;
    const ImpostazioniUgualePendenza i = LeggiImpostazioniUgualePendenza();
    // RiempiModelli reads the section from this label, so the text is set before the call.
    Sezione->setText(i.NomeSez);
    RiempiModelli();
    // button() is null for a stored kind other than 0 or 1; no radio button is then chosen and Ok
    // asks for one.
    if (QAbstractButton* tipo = TipoOp->button(i.Tipo))
        tipo->setChecked(true);
    ScartoOp->setText(QString::number(i.Scarto));
}

void TFinSezioniOpzAvUgualePendenza::ScegliButtonClick() {
    const QString scelta = ScegliSezione().trimmed();
    // Leaving the chooser without a section keeps the present one, along with the ticks made so
    // far.
    if (scelta.isEmpty())
        return;
    Sezione->setText(scelta);
    RiempiModelli();
}

SceltaUgualePendenza TFinSezioniOpzAvUgualePendenza::Scelta() const {
    SceltaUgualePendenza s;
    s.Sezione = Sezione->text().trimmed();
    for (int i = 0; i < ElencoQuoteOp->count(); ++i)
        if (ElencoQuoteOp->item(i)->checkState() == Qt::Checked)
            s.Modelli.append(ElencoQuoteOp->item(i)->text().trimmed().toUpper());
    s.Tipo = TipoOp->checkedId();
    // Text that is not a number silently gives 0 here. OkButtonClick refuses such text before
    // accept(), so an accepted dialog returns the number typed.
    s.Scarto = ScartoOp->text().trimmed().toDouble();
    return s;
}

void TFinSezioniOpzAvUgualePendenza::OkButtonClick() {
    const auto rifiuta = [](const char* testo) {
        MostraMessaggio(Traduci(testo), MB_OK | MB_ICONWARNING);
    };
    const SceltaUgualePendenza s = Scelta();
    if (s.Sezione.isEmpty())
        return rifiuta("Attenzione: è necessario specificare il nome della sezione");
    if (s.Tipo < 0)
        return rifiuta("Attenzione: è necessario specificare il tipo di cancellazione");
    if (s.Modelli.isEmpty())
        return rifiuta("Attenzione: è necessario specificare gli Strati/Modelli da modificare");
    bool numero = false;
    const double scarto = ScartoOp->text().trimmed().toDouble(&numero);
    if (!numero || scarto < 0) {
        rifiuta("Attenzione: lo scarto fra le pendenze non è corretto");
        ScartoOp->setFocus();
        return;
    }
    ImpostazioniUgualePendenza i;
    i.NomeSez = s.Sezione;
    // One character is written per row, ticked or not; leaving out the unticked rows would shift
    // the positions that RiempiModelli reads.
    for (int r = 0; r < ElencoQuoteOp->count(); ++r)
        i.ElencoQuote += ElencoQuoteOp->item(r)->checkState() == Qt::Checked ? u'1' : u'0';
    i.Tipo = s.Tipo;
    i.Scarto = scarto;
    ScriviImpostazioniUgualePendenza(i);
    accept();
}

bool MostraSezioniOpzAvUgualePendenza(SceltaUgualePendenza& scelta) {
    TFinSezioniOpzAvUgualePendenza dialogo(QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // The dialog object outlives exec(), so its widgets can still be read. When the user cancels,
    // the caller's scelta is left untouched.
    scelta = dialogo.Scelta();
    return true;
}
