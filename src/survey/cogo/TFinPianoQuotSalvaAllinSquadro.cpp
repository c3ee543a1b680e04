/*
 * Shows the saved problems and collects the name and note of the one to save or recall. FormShow
 * reads the problems into Problemi and lists them in the same order, so a row of the list is also
 * the index into the vector. Choosing a row copies its name and note into the edits, which may
 * also be typed freely; the caller reads the edits, not the list, once Ok has accepted the name.
 */
#include "survey/cogo/TFinPianoQuotSalvaAllinSquadro.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFinPianoQuotSalvaAllinSquadro::TFinPianoQuotSalvaAllinSquadro(QWidget* genitore)
    : FinestraModulo(genitore) {
    setObjectName("FinPianoQuotSalvaAllinSquadro");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* titoloElenco = new QLabel(Traduci("Elenco problemi: "), this);
    ElencoProblemi = new QListWidget(this);
    ElencoProblemi->setObjectName("ElencoProblemi");
    NomeProblema = CampoNominato(this, "NomeProblema");
    NotaProblema = CampoNominato(this, "NotaProblema");
    // The caller names Ok after the use ("Salva" or "Richiama").
    CreaOkAnnulla({.Ok = "", .Invio = InvioPulsante::AncheAttivo});
    auto* modulo = new QFormLayout;
    modulo->addRow(Traduci("Nome problema: "), NomeProblema);
    modulo->addRow(Traduci("Nota problema: "), NotaProblema);
    auto* colonna = Impila(this, {titoloElenco, ElencoProblemi});
    colonna->addLayout(modulo);
    colonna->addLayout(RigaPulsanti());
    // Two signals are needed: the row change follows the keyboard, while the click also catches a
    // row that is already current, such as the first one just after opening, for which no change
    // is signalled.
    connect(ElencoProblemi, &QListWidget::currentRowChanged, this,
            &TFinPianoQuotSalvaAllinSquadro::ElencoProblemiClick);
    connect(ElencoProblemi, &QListWidget::itemClicked, this,
            &TFinPianoQuotSalvaAllinSquadro::ElencoProblemiClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinPianoQuotSalvaAllinSquadro::OkButtonClick);
}

void TFinPianoQuotSalvaAllinSquadro::FormShow() {
    Problemi = ElencaProblemiAllineamento();
    {
        // The first item is selected without filling the edits, which start empty.
        const QSignalBlocker blocco(ElencoProblemi);
        ElencoProblemi->clear();
        for (const ProblemaAllineamento& problema : Problemi)
            ElencoProblemi->addItem(problema.Nome);
        ElencoProblemi->setCurrentRow(0);
    }
    NomeProblema->clear();
    NotaProblema->clear();
    NomeProblema->setFocus();
}

void TFinPianoQuotSalvaAllinSquadro::ElencoProblemiClick() {
    // Read from the list because the two signals carry different arguments. It is -1 when nothing
    // is selected, as with an empty list.
    const int riga = ElencoProblemi->currentRow();
    if (riga < 0 || riga >= int(Problemi.size()))
        return;
    NomeProblema->setText(Problemi[size_t(riga)].Nome);
    NotaProblema->setText(Problemi[size_t(riga)].Nota);
}

void TFinPianoQuotSalvaAllinSquadro::OkButtonClick() {
    // Only the form of the name is judged; recalling a name that has no file is reported later by
    // CaricaProblemaAllineamento.
    if (!NomeProblemaValido(NomeProblema->text())) {
        MostraMessaggio(Traduci("Attenzione: il nome del problema non è valido"),
                        MB_OK | MB_ICONWARNING);
        NomeProblema->setFocus();
        return;
    }
    accept();
}
