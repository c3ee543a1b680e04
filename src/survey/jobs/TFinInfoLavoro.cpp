/*
 * Opens the job's information table in an editable grid and lets the user keep or undo the
 * changes. FormShow must succeed before the dialog is run: it opens the table, makes the safety
 * copy, refreshes the rows and only then attaches the model to the grid. Edits are saved to the
 * file while the user works, so undoing means closing the table and putting the copy back, which
 * reject does. Aperta is true while the table is open with a copy behind it, and guards printing,
 * Ok and undo.
 */
#include "survey/jobs/TFinInfoLavoro.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/jobs/VELInfoLavoro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Campo is the field's name in the table, Titolo the heading before translation and Larghezza the
// starting width in pixels.
struct ColonnaInfo {
    const char* Campo;
    const char* Titolo;
    int Larghezza;
};
// In grid order; ORIGINE is never shown.
constexpr ColonnaInfo ColonneInfo[] = {
    {"CAMPO", "Strato", 0},
    {"NOME", "Nome", 90},
    {"DESCR", "Decrizione", 500},
    {"A_PIANA", "Area Piana", 70},
    {"A_INCL", "Area Incl.", 70},
    {"BAR_Z", "Quota Bar.", 70},
    {"Q_COMP", "Quota Comp.", 90},
    {"INCL_X", "Pend. Est", 70},
    {"INCL_Y", "Pend. Nord", 70},
    {"M_INCL_X", "Incl. Media Est", 100},
    {"M_INCL_Y", "Incl. Media Nord", 100},
    {"BAR_X", "Est Bar.", 70},
    {"BAR_Y", "Nord Bar.", 70},
    {"DATA", "Data", 70},
};

} // namespace

// Only builds the controls; the table is opened by FormShow. GruppoTipoStampa is declared before
// TipoStampa in the class and so is created first, as DestinazioniStampa needs it.
TFinInfoLavoro::TFinInfoLavoro(const Tabella* punti, const Tabella* triangoli, QWidget* genitore)
    : QDialog(genitore), GrigliaInfo(new QTableView(this)),
      GruppoTipoStampa(new QButtonGroup(this)),
      TipoStampa(DestinazioniStampa(this, GruppoTipoStampa)),
      StampaButton(Pulsante(this, "StampaButton", "Stampa")),
      ImpostaButton(Pulsante(this, "ImpostaButton", "Imposta")),
      OkButton(Pulsante(this, "OkButton", "Ok")),
      AnnullaButton(Pulsante(this, "AnnullaButton", "Annulla")), Punti(punti),
      Triangoli(triangoli) {
    setObjectName("FinInfoLavoro");
    setWindowTitle(Traduci("Informazioni sul lavoro"));
    // With these flags the title bar has no close button, so the dialog is left through Ok,
    // Annulla or the Esc key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    GrigliaInfo->setObjectName("GrigliaInfo");
    GrigliaInfo->verticalHeader()->hide();
    // Editing may start in any way the grid offers; the model decides which fields accept it, see
    // ImpostaColonneInfo.
    GrigliaInfo->setEditTriggers(QAbstractItemView::AllEditTriggers);
    GrigliaInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont titoli = GrigliaInfo->horizontalHeader()->font();
    titoli.setBold(true);
    GrigliaInfo->horizontalHeader()->setFont(titoli);

    auto* pannelloStampe = new QHBoxLayout;
    pannelloStampe->addWidget(TipoStampa, 1);
    pannelloStampe->addWidget(StampaButton);
    auto* forma = new QVBoxLayout(this);
    forma->addWidget(GrigliaInfo, 1);
    forma->addLayout(pannelloStampe);
    forma->addLayout(RigaPulsantiPiede({ImpostaButton}, {OkButton, AnnullaButton}));
    resize(820, 360);

    connect(OkButton, &QPushButton::clicked, this, &TFinInfoLavoro::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &TFinInfoLavoro::AnnullaButtonClick);
    connect(ImpostaButton, &QPushButton::clicked, this, &TFinInfoLavoro::ImpostaButtonClick);
    connect(StampaButton, &QPushButton::clicked, this, &TFinInfoLavoro::StampaButtonClick);
}

// The grid is a child widget and is destroyed after the members, so it must let go of the model
// here. After Annulla this closes the table a second time, so Chiudi has to accept one that is
// already closed.
TFinInfoLavoro::~TFinInfoLavoro() {
    FormClose();
}

bool TFinInfoLavoro::FormShow() {
    if (!ApriTabellaSpiegando(ApolloInfo, FileInfoLavoro(),
                              Traduci("Errore durante l'apertura del lavoro")))
        return false;
    // The copy Annulla puts back, taken before the upkeep below changes anything.
    if (!CopiaSicurezzaInfo()) {
        // Without a copy Annulla could not undo anything, so the table is closed again and the
        // dialog is not offered.
        ApolloInfo.Chiudi();
        return false;
    }
    // Set only once the copy exists, because reject restores the copy whenever this is true.
    Aperta = true;
    // The rows are refreshed before the model is built, so the grid starts from the updated table.
    AggiornaInfoModelli(&ApolloInfo, Punti);
    AggiornaAreeInfoModelli(&ApolloInfo, Triangoli);
    Modello = std::make_unique<ModelloTabella>(ApolloInfo);
    GrigliaInfo->setModel(Modello.get());
    // Each row's edits reach the file as the user leaves the row.
    connect(GrigliaInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ApolloInfo.Salva(); });
    ImpostaColonneInfo();
    AllargaColonneAlModello(GrigliaInfo);
    // A stored number without a button leaves the choice empty; printing and Ok then use 0.
    if (QAbstractButton* voce = GruppoTipoStampa->button(LeggiTipoStampaInfo()))
        voce->setChecked(true);
    return true;
}

void TFinInfoLavoro::ImpostaColonneInfo() {
    Modello->ImpostaCampiModificabili({QStringLiteral("DESCR"), QStringLiteral("DATA")});
    Modello->ImpostaColoreSolaLettura(QColor(235, 235, 235));
    QHeaderView* testata = GrigliaInfo->horizontalHeader();
    // Hides the whole grid first, so that a table field not listed in ColonneInfo stays out of
    // view.
    for (int c = 0; c < Modello->columnCount(); ++c)
        GrigliaInfo->setColumnHidden(c, true);
    for (int posizione = 0; posizione < int(std::size(ColonneInfo)); ++posizione) {
        const ColonnaInfo& colonna = ColonneInfo[posizione];
        const int campo = ApolloInfo.PosizioneCampo(colonna.Campo);
        // A field that this table lacks is skipped; its place in the order stays with a hidden
        // column.
        if (campo < 0)
            continue;
        Modello->ImpostaTitolo(campo, Traduci(QString::fromLatin1(colonna.Titolo)));
        GrigliaInfo->setColumnHidden(campo, false);
        // Moving a section changes only where it is shown. Its logical index stays the field's
        // position in the table, so titles, visibility and widths go by campo and not by
        // posizione.
        testata->moveSection(testata->visualIndex(campo), posizione);
        GrigliaInfo->setColumnWidth(campo, colonna.Larghezza);
    }
}

void TFinInfoLavoro::CancellaRigaCorrente() {
    // The grid row is translated into a record number by the model; a negative number means that
    // there is nothing to delete, as when no model is attached.
    const int record = Modello ? Modello->Record(GrigliaInfo->currentIndex().row()) : -1;
    if (record < 0)
        return;
    // The record is deleted before the question is asked. A No takes it back with Ripristina and
    // saves; a Yes, or confirmation switched off, goes on to Compatta.
    ApolloInfo.Cancella(record);
    Clessidra clessidra;
    if (ConfermaCancellazione &&
        UI().MessageBox(StatoCAD.IntestazioneProgramma, Traduci("Eliminare la riga corrente?"),
                        MB_YESNO | MB_ICONQUESTION) == IDNO) {
        ApolloInfo.Ripristina(record);
        ApolloInfo.Salva();
        return;
    }
    ApolloInfo.Compatta();
    // The model is read again because its rows stand for record numbers, which have to match the
    // table after Compatta.
    Modello->Ricarica();
}

void TFinInfoLavoro::keyPressEvent(QKeyEvent* evento) {
    // Ctrl+Del is the grid's delete command, as in every data grid of the program.
    if (evento->key() == Qt::Key_Delete && (evento->modifiers() & Qt::ControlModifier)) {
        CancellaRigaCorrente();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFinInfoLavoro::ImpostaButtonClick() {
    // The points editor's settings form holds the grid's font and the delete confirmation;
    // its column options do not apply here.
    TFinImpostaEditaInputPunti dialogo(false, this);
    // ConfermaCancellazione is not a member of this class, so a change made here outlasts the
    // dialog. The font is only applied to this grid.
    dialogo.ConfermaCancel->setChecked(ConfermaCancellazione);
    dialogo.ImpostaFont(GrigliaInfo->font());
    if (dialogo.exec() == QDialog::Accepted) {
        ConfermaCancellazione = dialogo.ConfermaCancel->isChecked();
        const QFont font = dialogo.FontScelto();
        GrigliaInfo->setFont(font);
        // The headings follow the chosen font but stay bold, as the constructor set them.
        QFont titoli = font;
        titoli.setBold(true);
        GrigliaInfo->horizontalHeader()->setFont(titoli);
    }
    GrigliaInfo->setFocus();
}

void TFinInfoLavoro::StampaButtonClick() {
    if (!Aperta)
        return;
    // Leaving the current cell makes the grid write an open editor's text to the model. The save
    // then brings it to the table before printing.
    GrigliaInfo->setCurrentIndex({});
    ApolloInfo.Salva();
    StampaInfoLavoro(ApolloInfo, std::max(GruppoTipoStampa->checkedId(), 0));
}

void TFinInfoLavoro::OkButtonClick() {
    if (Aperta) {
        // A cell still being edited is written first.
        GrigliaInfo->setCurrentIndex({});
        ApolloInfo.Salva();
        // Only Ok stores the print destination; printing uses the current choice without
        // remembering it. The table itself is closed later, by the destructor.
        ScriviTipoStampaInfo(std::max(GruppoTipoStampa->checkedId(), 0));
    }
    accept();
}

void TFinInfoLavoro::AnnullaButtonClick() {
    reject();
}

// Annulla and Esc both end here. Aperta is cleared before the copy goes back, so a second call
// restores nothing.
void TFinInfoLavoro::reject() {
    if (Aperta) {
        // Closed first, so that the copy replaces the file.
        GrigliaInfo->setModel(nullptr);
        Modello.reset();
        ApolloInfo.Chiudi();
        Aperta = false;
        RipristinaInfo();
    }
    QDialog::reject();
}

// Releases in the same order as reject but leaves the file as it is, so edits already saved are
// kept.
void TFinInfoLavoro::FormClose() {
    GrigliaInfo->setModel(nullptr);
    Modello.reset();
    ApolloInfo.Chiudi();
    Aperta = false;
}

void MostraInfoLavoro(const Tabella* punti, const Tabella* triangoli) {
    TFinInfoLavoro finestra(punti, triangoli, QApplication::activeWindow());
    // When FormShow fails the dialog is never run, and the local object is simply destroyed on
    // return.
    if (finestra.FormShow())
        finestra.exec();
}
