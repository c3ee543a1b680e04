/*
 * Shows the current job's sections and returns the name of the one chosen. The list widget holds
 * all the state: FormShow fills it, the two extra buttons pass a file through a file dialog and a
 * check before AggiungiVoce puts it in, and SezioneScelta reads the name back from the first
 * column. A refusal or an error returns to the open dialog, so the user can try again.
 */
#include "survey/sections/forms/TFinSceltaSezione.h"

#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELRicerche.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shared by the save and the open dialog; ";;" separates the two filters.
QString FiltroSezioni() {
    return Traduci("Sezioni velMAR (*.vez);;Tutti i files (*.*)");
}

} // namespace

TFinSceltaSezione::TFinSceltaSezione(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), ElencoSezioni(new QTreeWidget(this)) {
    CreaOkAnnulla({.OkPredefinito = false});
    NuovaButton = Pulsante(this, "NuovaButton", "Nuova...");
    AltreButton = Pulsante(this, "AltreButton", "Altre...");
    setObjectName("FinSceltaSezione");
    setWindowTitle(Traduci("Scelta sezione"));
    ElencoSezioni->setObjectName("ElencoSezioni");
    ElencoSezioni->setRootIsDecorated(false);
    // Lets the tree measure one row instead of each, which holds as long as the rows are equally
    // high.
    ElencoSezioni->setUniformRowHeights(true);
    ElencoSezioni->setSelectionMode(QAbstractItemView::SingleSelection);
    ElencoSezioni->header()->setObjectName("Intestazione");
    ElencoSezioni->header()->setStretchLastSection(true);
    ElencoSezioni->setHeaderLabels({Traduci("Nome"), Traduci("Modello"), Traduci("Origine")});
    auto* forma = new QVBoxLayout(this);
    forma->addWidget(ElencoSezioni, 1);
    forma->addLayout(RigaPulsanti({NuovaButton, AltreButton}));
    resize(420, 360);
    connect(OkButton, &QPushButton::clicked, this, &TFinSceltaSezione::OkButtonClick);
    connect(NuovaButton, &QPushButton::clicked, this, &TFinSceltaSezione::NuovaButtonClick);
    connect(AltreButton, &QPushButton::clicked, this, &TFinSceltaSezione::AltreButtonClick);
    // A double click goes through the same check as the Ok button.
    connect(ElencoSezioni, &QTreeWidget::itemDoubleClicked, this,
            &TFinSceltaSezione::OkButtonClick);
}

void TFinSceltaSezione::FormShow() {
    // Makes a second call refill the list instead of doubling its rows.
    ElencoSezioni->clear();
    ElencoSezioni->setColumnWidth(0, 175);
    ElencoSezioni->setColumnWidth(1, 125);
    QList<VoceSezione> voci;
    bool aperto = false;
    {
        // The inner block ends Clessidra before a message box can appear.
        Clessidra clessidra;
        aperto = ElencaSezioniLavoro(GlobaliLavoro.NomeLavoro, voci);
    }
    if (!aperto) {
        MostraMessaggio(Traduci("Impossibile aprire il lavoro"), MB_OK | MB_ICONWARNING);
        return;
    }
    // The column order follows the headers. Column 0 must stay the name, because SezioneScelta and
    // AggiungiVoce read it there. The tree owns the items.
    for (const VoceSezione& voce : voci)
        ElencoSezioni->addTopLevelItem(new QTreeWidgetItem({voce.Nome, voce.Lavoro, voce.Origine}));
}

QString TFinSceltaSezione::SezioneScelta() const {
    // The row the list highlights on focus is current without being selected: it is the one the
    // user sees chosen.
    const QList<QTreeWidgetItem*> scelte = ElencoSezioni->selectedItems();
    const QTreeWidgetItem* scelta =
        scelte.isEmpty() ? ElencoSezioni->currentItem() : scelte.first();
    // With no current item, as in an empty list, the result is an empty string, which
    // OkButtonClick refuses.
    return scelta ? scelta->text(0) : QString();
}

void TFinSceltaSezione::OkButtonClick() {
    if (SezioneScelta().isEmpty()) {
        MostraMessaggio(Traduci("E' necessario selezionare una sezione"), MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

void TFinSceltaSezione::AggiungiVoce(const VoceSezione& voce, bool seleziona) {
    for (int i = 0; i < ElencoSezioni->topLevelItemCount(); ++i) {
        QTreeWidgetItem* esistente = ElencoSezioni->topLevelItem(i);
        // Names that differ only in case count as one section: adding "ASSE1" when "Asse1" is
        // listed makes the old row current, leaves its texts alone and adds nothing, whatever
        // `seleziona` says.
        if (esistente->text(0).compare(voce.Nome, Qt::CaseInsensitive) == 0) {
            ElencoSezioni->setCurrentItem(esistente);
            return;
        }
    }
    auto* nuova = new QTreeWidgetItem({voce.Nome, voce.Lavoro, voce.Origine});
    ElencoSezioni->addTopLevelItem(nuova);
    if (seleziona)
        ElencoSezioni->setCurrentItem(nuova);
}

void TFinSceltaSezione::NuovaButtonClick() {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    QString proposta;
    CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, lavoro, proposta);
    // The folder and the proposed name are joined without a separator, so CartellaLavori must end
    // with one.
    QString file = UI().ScegliFileDaSalvare(
        Traduci("Nuova sezione"), GlobaliLavoro.CartellaLavori + proposta, FiltroSezioni());
    if (file.trimmed().isEmpty())
        return;
    // The check returns the reason for a refusal, or an empty string to go on. It comes before the
    // overwrite question, so the user is not asked about a name that would be refused.
    if (const QString rifiuto = ControllaFileNuovaSezione(file, lavoro); !rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto, MB_OK | MB_ICONWARNING);
        return;
    }
    // Must be read before CreaNuovaSezione: once the section is made, a new file could not be told
    // from an overwritten one.
    const bool esisteva = EsisteFile(file);
    // Any answer but Yes leaves the existing file untouched.
    if (esisteva &&
        MostraMessaggio(
            TraduciFormato("Attenzione: la sezione %s esiste già! Sovrascriverla?", {file}),
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    bool creata = false;
    {
        // Limited to the creation, so that it has ended when the error message is shown.
        Clessidra clessidra;
        creata = CreaNuovaSezione(file, lavoro);
    }
    if (!creata) {
        MostraMessaggio(Traduci("Errore durante la creazione della sezione"), MB_OK | MB_ICONERROR);
        return;
    }
    // An overwritten section keeps its item and the selection the user had.
    AggiungiVoce(VoceSezioneLibera(file), !esisteva);
}

// Adds an existing file to the list without creating anything. The new row becomes current, so
// that Ok returns it at once.
void TFinSceltaSezione::AltreButtonClick() {
    QString file = UI().ScegliFileDaAprire(Traduci("Altre sezioni"), GlobaliLavoro.CartellaLavori,
                                           FiltroSezioni());
    if (file.trimmed().isEmpty())
        return;
    if (const QString rifiuto = ControllaFileAltraSezione(file); !rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto, MB_OK | MB_ICONWARNING);
        return;
    }
    AggiungiVoce(VoceSezioneLibera(file), true);
}

// OkButtonClick does not accept an empty name, so callers can take an empty result as a cancel.
QString ScegliSezione() {
    TFinSceltaSezione scelta(QApplication::activeWindow());
    scelta.FormShow();
    if (scelta.exec() != QDialog::Accepted)
        return {};
    return scelta.SezioneScelta();
}
