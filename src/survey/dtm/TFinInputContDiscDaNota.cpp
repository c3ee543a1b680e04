/*
 * Offers the notes of a points model for ticking and passes the ticked ones, with the kind of
 * line, to InserisciContDiscDaNote, which works on the editor's table. FormShow has to succeed
 * before exec, because it opens ApolloPunti, which the note list, the preview and the insertion
 * read. Choosing a model sets Colonna and ColonnaNota, and the list, the enabled buttons and the
 * preview columns follow from these two. Ticking a note only recolours the preview; lines are
 * added when Esegui is pressed.
 */
#include "survey/dtm/TFinInputContDiscDaNota.h"

#include "forms/ControlliQt.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/dtm/TFinEditaInputContDisc.h"
#include "survey/dtm/VELOpzAvanzateContDisc.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The model and the kind of line last chosen, by their rows in the lists.
constexpr Impostazione<int> IndiceQuote{FileImpostazioniRilievo, "INPUT_CONTDISC_DA_NOTA",
                                        "Indice_quote", 0};
// The stored number is the row in SceltaContDisc, so the order of its two items is part of the
// saved format: 0 is CONTORNO, 1 is DISCONTINUITA'.
constexpr Impostazione<int> IndiceContDisc{FileImpostazioniRilievo, "INPUT_CONTDISC_DA_NOTA",
                                           "Indice_ContDisc", 0};
// Grey marks a point whose elevation is unknown in the chosen model.
const QColor Grigio(128, 128, 128);
// Marks the points whose note is ticked, that is, those the insertion will use.
const QColor Evidenziata(254, 163, 150);

} // namespace

TFinInputContDiscDaNota::TFinInputContDiscDaNota(QWidget* genitore)
    : QDialog(genitore), SceltaQuote(new QComboBox(this)), SceltaContDisc(new QComboBox(this)),
      TabellaNote(new QListWidget(this)),
      SelezionaTutto(Pulsante(this, "SelezionaTutto", "SelezionaTutto")),
      AvvisoSenzaNote(new QWidget(this)),
      Esegui(Pulsante(this, "Esegui", "---      Esegui Inserimento      ---")),
      DB(new QTableWidget(this)), ChiudiButton(Pulsante(this, "ChiudiButton", "Chiudi")) {
    setObjectName("TFinInputContDiscDaNota");
    setWindowTitle(Traduci("Inserimento da Nota"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SceltaQuote->setObjectName("SceltaQuote");
    SceltaContDisc->setObjectName("SceltaContDisc");
    // EseguiClick turns row 1 into "D" and anything else into "C", so these items cannot be
    // reordered without changing it too.
    SceltaContDisc->addItems({Traduci("CONTORNO"), Traduci("DISCONTINUITA'")});
    TabellaNote->setObjectName("TabellaNote");
    AvvisoSenzaNote->setObjectName("AvvisoSenzaNote");
    DB->setObjectName("DB");
    DB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* avviso = new QVBoxLayout(AvvisoSenzaNote);
    for (const char* riga : {"ATTENZIONE", "Non esiste il campo nota dello strato ", "selezionato"})
        avviso->addWidget(new QLabel(Traduci(riga), AvvisoSenzaNote));
    auto* parametri = new QGroupBox(Traduci(" Inserimento dei parametri "), this);
    auto* g = new QGridLayout(parametri);
    RigaEtichettata(g, 0, " Scelta dello strato ", SceltaQuote);
    g->addWidget(new QLabel(Traduci(QStringLiteral("Scelta contorno/discontinuià")), parametri), 1,
                 0);
    g->addWidget(SceltaContDisc, 1, 1);
    QStringList spiegazione;
    for (const char* riga : {"Selezione le", "note sulle quali", "si vuole creare", "un contorno o",
                             "una discontinuità"})
        spiegazione << Traduci(QString::fromUtf8(riga));
    g->addWidget(new QLabel(spiegazione.join('\n'), parametri), 2, 0);
    g->addWidget(TabellaNote, 2, 1);
    // The warning shares its cell with the note list; SceltaQuoteChange shows exactly one of the
    // two.
    g->addWidget(AvvisoSenzaNote, 2, 1);
    g->addWidget(SelezionaTutto, 3, 1);
    g->addWidget(Esegui, 4, 0, 1, 2);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(parametri);
    sinistra->addWidget(ChiudiButton);
    auto* forma = new QHBoxLayout(this);
    forma->addLayout(sinistra);
    forma->addWidget(DB, 1);
    resize(800, 500);
    connect(SceltaQuote, &QComboBox::currentIndexChanged, this,
            &TFinInputContDiscDaNota::SceltaQuoteChange);
    connect(SelezionaTutto, &QPushButton::clicked, this,
            &TFinInputContDiscDaNota::SelezionaTuttoClick);
    connect(Esegui, &QPushButton::clicked, this, &TFinInputContDiscDaNota::EseguiClick);
    connect(TabellaNote, &QListWidget::itemChanged, this, &TFinInputContDiscDaNota::RiempiGriglia);
    connect(ChiudiButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFinInputContDiscDaNota::FormShow() {
    if (!ApriTabellaSpiegando(ApolloPunti,
                              GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew",
                              Traduci("Attenzione: impossibile accedere all'archivio dei punti")))
        return false;
    // Filling the combo box would fire currentIndexChanged and load a model before the stored row
    // is selected. With the signal blocked, SceltaQuoteChange is called by hand, once, below.
    const QSignalBlocker blocco(SceltaQuote);
    SceltaQuote->addItems(LeggiNomiModelliPunti(&ApolloPunti, GlobaliLavoro.NomeLavoro));
    SceltaQuote->setCurrentIndex(std::clamp(IndiceQuote.Valore(), 0, SceltaQuote->count() - 1));
    SceltaQuoteChange();
    return true;
}

// Recomputes everything that depends on the chosen model. An empty ColonnaNota means that the
// model has no note field: the list gives way to the warning, and both buttons that need notes are
// disabled.
void TFinInputContDiscDaNota::SceltaQuoteChange() {
    // The kind of line goes back to the last one stored at each change of model, and EseguiClick
    // is what stores it. The clamp keeps a hand-edited setting within the two rows.
    SceltaContDisc->setCurrentIndex(std::clamp(IndiceContDisc.Valore(), 0, 1));
    Colonna = CercaCampoModello(&ApolloPunti, GlobaliLavoro.NomeLavoro, SceltaQuote->currentText())
                  .toUpper();
    ColonnaNota = Colonna.isEmpty() ? QString() : CercaCampoNota(ApolloPunti, Colonna);
    // Setting the flags and the check state of an item emits itemChanged, which is connected to
    // RiempiGriglia. Without the blocker the whole preview would be rebuilt for each note added;
    // it is rebuilt once at the end instead.
    const QSignalBlocker blocco(TabellaNote);
    TabellaNote->clear();
    const bool conNote = !ColonnaNota.isEmpty();
    TabellaNote->setVisible(conNote);
    AvvisoSenzaNote->setVisible(!conNote);
    SelezionaTutto->setEnabled(conNote);
    Esegui->setEnabled(conNote);
    for (const QString& nota : NoteModello(ApolloPunti, ColonnaNota)) {
        auto* voce = new QListWidgetItem(nota, TabellaNote);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(Qt::Unchecked);
    }
    RiempiGriglia();
}

namespace {

QStringList NoteSpuntate(const QListWidget* elenco) {
    QStringList note;
    for (int k = 0; k < elenco->count(); ++k)
        if (elenco->item(k)->checkState() == Qt::Checked)
            note << elenco->item(k)->text();
    return note;
}

} // namespace

// Rebuilds the preview from nothing: NUM first, then the elevation and the note column as far as
// the model has them. The ticked notes are gathered once before the loop, not once per row.
void TFinInputContDiscDaNota::RiempiGriglia() {
    QStringList campi{"NUM"};
    if (!Colonna.isEmpty())
        campi << Colonna;
    if (!ColonnaNota.isEmpty())
        campi << ColonnaNota;
    const QStringList spuntate = NoteSpuntate(TabellaNote);
    DB->clear();
    DB->setColumnCount(int(campi.size()));
    DB->setHorizontalHeaderLabels(campi);
    DB->setRowCount(ApolloPunti.ContaRecord());
    for (int r = 0; r < ApolloPunti.ContaRecord(); ++r) {
        // The comparison is on the stored text, trimmed, and not on a number, so just this exact
        // spelling counts as unknown.
        const bool sconosciuta =
            !Colonna.isEmpty() &&
            QString::fromLatin1(ApolloPunti.LeggiGrezzo(r, Colonna).trimmed()) == "999999.999";
        const bool evidenziata =
            !ColonnaNota.isEmpty() && spuntate.contains(ApolloPunti.LeggiTesto(r, ColonnaNota));
        for (int c = 0; c < campi.size(); ++c) {
            auto* cella = new QTableWidgetItem(ApolloPunti.LeggiTesto(r, campi[c]).trimmed());
            // A ticked note wins over an unknown elevation, so such a point is highlighted and not
            // grey. Grey also skips column 0, which leaves NUM readable as a normal cell.
            if (evidenziata)
                cella->setBackground(Evidenziata);
            else if (c > 0 && sconosciuta)
                cella->setBackground(Grigio);
            DB->setItem(r, c, cella);
        }
    }
}

void TFinInputContDiscDaNota::SelezionaTuttoClick() {
    {
        // Blocked for the same reason as when the list is filled. The inner scope ends the block
        // before the single refresh.
        const QSignalBlocker blocco(TabellaNote);
        for (int k = 0; k < TabellaNote->count(); ++k)
            TabellaNote->item(k)->setCheckState(Qt::Checked);
    }
    RiempiGriglia();
}

// The two choices are stored first, so they are remembered even if the editor is gone or the model
// has no notes and nothing is inserted.
void TFinInputContDiscDaNota::EseguiClick() {
    IndiceQuote.Scrivi(SceltaQuote->currentIndex());
    IndiceContDisc.Scrivi(SceltaContDisc->currentIndex());
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    if (!editor || ColonnaNota.isEmpty())
        return;
    QString messaggio;
    int aggiunte = 0;
    {
        // The scope ends the wait cursor before a message box can appear.
        Clessidra clessidra;
        aggiunte = InserisciContDiscDaNote(
            editor->ApolloTabella, ApolloPunti, Colonna, ColonnaNota, NoteSpuntate(TabellaNote),
            SceltaContDisc->currentIndex() == 1 ? "D" : "C", messaggio);
    }
    // A negative count is the sign of failure, with the detail in messaggio; 0 is a normal result
    // and shows no warning.
    if (aggiunte < 0)
        MostraMessaggio(Traduci("Attenzione: si è verificato un errore durante il salvataggio del "
                                "contorno/discontinuità") +
                            "\n(" + messaggio + ")",
                        MB_OK | MB_ICONWARNING);
    // The editor is refreshed after a failure as well, so what it shows follows its table in
    // either case.
    editor->RigheCambiate();
    editor->AggiornaButtonClick();
    ChiudiButton->setFocus();
}

void ApriInputContDiscDaNota() {
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    if (!editor)
        return;
    TFinInputContDiscDaNota strumento(editor);
    if (strumento.FormShow())
        strumento.exec();
    strumento.ApolloPunti.Chiudi();
    // The editor is looked up again because it may have been closed while the modal loop ran; the
    // earlier pointer is not reused.
    if ((editor = EditorGraficoContDisc()))
        editor->OkButton->setFocus();
}
