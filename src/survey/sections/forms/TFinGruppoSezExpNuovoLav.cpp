/*
 * Asks for the destination and the note content of an export of the current job's group, then
 * hands both to CreaLavoroDaGruppoSez. The destination is shown in a label, so it can be set
 * through the save dialog but not typed. Nothing is created until the dialog has been accepted.
 */
#include "survey/sections/forms/TFinGruppoSezExpNuovoLav.h"

#include "forms/ControlliQt.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/sections/group/VELGruppoSezExpNuovoLav.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFinGruppoSezExpNuovoLav::TFinGruppoSezExpNuovoLav(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), NomeGruppo(new QLabel(this)),
      NomeLavoro(new QLabel(this)), SfogliaButton(Pulsante(this, "SfogliaButton", "Sfoglia...")),
      GruppoNota(new QGroupBox(Traduci("Nel campo nota del nuovo lavoro memorizzare:"), this)),
      GruppoNotaScelte(new QButtonGroup(this)) {
    CreaOkAnnulla({.OkPredefinito = false});
    setObjectName("FinGruppoSezExpNuovoLav");
    setWindowTitle(Traduci("Esporta sezioni su un nuovo lavoro"));
    NomeGruppo->setObjectName("NomeGruppo");
    NomeLavoro->setObjectName("NomeLavoro");
    GruppoNota->setObjectName("GruppoNota");
    auto* gruppo = new QGroupBox(Traduci("Gruppo di sezioni:"), this);
    (new QHBoxLayout(gruppo))->addWidget(NomeGruppo);
    auto* lavoro = new QGroupBox(Traduci("Lavoro di destinazione:"), this);
    auto* rigaLavoro = new QHBoxLayout(lavoro);
    rigaLavoro->addWidget(NomeLavoro, 1);
    rigaLavoro->addWidget(SfogliaButton);
    auto* voci = new QGridLayout(GruppoNota);
    // The position of each text becomes its button's id, which is later cast to NotaEsportazione,
    // so the order must follow that enumeration. "Codln", for instance, has id 2 and stands in row
    // 1, column 0.
    const char* const testi[] = {"Nota sezione", "Nome sezione", "Codln", "Nome punto",
                                 "Nessun dato"};
    // The bound must equal the number of texts above.
    for (int i = 0; i < 5; ++i) {
        auto* voce = new QRadioButton(Traduci(QString::fromLatin1(testi[i])), GruppoNota);
        voce->setObjectName("GruppoNota" + QString::number(i));
        GruppoNotaScelte->addButton(voce, i);
        voci->addWidget(voce, i / 2, i % 2);
    }
    auto* forma = Impila(this, {gruppo, lavoro, GruppoNota});
    forma->addLayout(RigaPulsanti());
    connect(SfogliaButton, &QPushButton::clicked, this,
            &TFinGruppoSezExpNuovoLav::SfogliaButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinGruppoSezExpNuovoLav::OkButtonClick);
}

void TFinGruppoSezExpNuovoLav::FormShow() {
    NomeGruppo->setText(GlobaliLavoro.NomeLavoro);
    NomeLavoro->clear();
    // NotaNessuna is used as a button id and the result is not tested for null, so its value must
    // stay within the ids 0 to 4.
    GruppoNotaScelte->button(NotaNessuna)->setChecked(true);
}

void TFinGruppoSezExpNuovoLav::SfogliaButtonClick() {
    QString file = UI().ScegliFileDaSalvare(Traduci("Nuovo lavoro"), GlobaliLavoro.CartellaLavori,
                                            Traduci("Lavori velMAR (*.vew)"));
    // An empty name means the save dialog was cancelled; the label keeps what it had.
    if (file.trimmed().isEmpty())
        return;
    // The extension is added before the name is checked, so that the check sees the final name:
    // "rilievo" becomes "rilievo.vew", while a name with a suffix is left alone.
    if (QFileInfo(file).suffix().isEmpty())
        file += ".vew";
    // An empty result is a refusal, and a destination chosen earlier stays in the label.
    const QString percorso = PercorsoNuovoLavoro(file);
    if (!percorso.isEmpty())
        NomeLavoro->setText(percorso);
}

void TFinGruppoSezExpNuovoLav::OkButtonClick() {
    // FormShow empties the label, so Ok is refused until a destination has been taken.
    if (NomeLavoro->text().trimmed().isEmpty()) {
        MostraMessaggio(Traduci("Attenzione: il lavoro specificato non esiste!"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

// A missing current job gives 1 before any dialog opens, the same result as a cancel.
int EsportaGruppoSezNuovoLavoro() {
    if (!LavoroCorrentePresente())
        return 1;
    TFinGruppoSezExpNuovoLav dialogo(QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return 1;
    // Declared after the dialog has closed, so its scope covers the export and not the user's
    // choices.
    Clessidra clessidra;
    // One button is checked from FormShow on and the group is exclusive, so checkedId gives a
    // valid id here rather than -1.
    return CreaLavoroDaGruppoSez(dialogo.NomeLavoro->text(),
                                 NotaEsportazione(dialogo.GruppoNotaScelte->checkedId()));
}
