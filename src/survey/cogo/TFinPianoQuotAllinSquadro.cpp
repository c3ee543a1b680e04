/*
 * Runs the modal grid where the rows of an alignment-and-offset problem are typed, saved, recalled
 * and confirmed. The grid's cells are the only store of the rows: Righe copies them out as
 * strings, ImpostaRighe writes them back, and the check on Ok, the saving and the recall all work
 * on those copies. Whatever changes the number of rows ends in Numera, which rewrites column 0.
 * Saving and recalling first run the problem list dialog through ScegliProblema, and
 * MostraAllineamentoSquadro hands the rows to its caller only when the dialog was accepted.
 */
#include "survey/cogo/TFinPianoQuotAllinSquadro.h"

#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/cogo/TFinPianoQuotSalvaAllinSquadro.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The problem list dialog with its caption and button; the name and note given, or nothing
// when cancelled.
bool ScegliProblema(QWidget* genitore, const char* titolo, const char* pulsante, QString& nome,
                    QString& nota) {
    TFinPianoQuotSalvaAllinSquadro* elenco = nullptr;
    if (!CreaFinestra(elenco))
        return false;
    // The flags are passed again because setParent with a parent alone resets them, and the dialog
    // would become a child widget inside its parent.
    elenco->setParent(genitore, elenco->windowFlags());
    elenco->setWindowTitle(Traduci(titolo));
    elenco->OkButton->setText(Traduci(pulsante));
    // Sized after the caption and button text are in place, since the centering below uses the
    // final size.
    elenco->adjustSize();
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        elenco->move(schermo->availableGeometry().center() - elenco->rect().center());
    const bool scelto = elenco->exec() == QDialog::Accepted;
    // The edits are read before the window is destroyed. The returned flag, not an empty name,
    // tells the caller about a cancel.
    nome = elenco->NomeProblema->text().trimmed();
    nota = elenco->NotaProblema->text().trimmed();
    EliminaFinestra(elenco);
    return scelto;
}

} // namespace

TFinPianoQuotAllinSquadro::TFinPianoQuotAllinSquadro(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinPianoQuotAllinSquadro");
    setWindowTitle(Traduci("Allineamento e squadro"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GrigliaValori = new QTableWidget(this);
    GrigliaValori->setObjectName("GrigliaValori");
    GrigliaValori->verticalHeader()->hide();
    GrigliaValori->horizontalHeader()->setMinimumSectionSize(20);
    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    SalvaButton = Pulsante(this, "SalvaButton", "Salva...", nullptr, InvioPulsante::AncheAttivo);
    RichiamaButton =
        Pulsante(this, "RichiamaButton", "Richiama...", nullptr, InvioPulsante::AncheAttivo);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(GrigliaValori);
    colonna->addLayout(RigaPulsanti({SalvaButton, RichiamaButton}));
    connect(OkButton, &QPushButton::clicked, this, &TFinPianoQuotAllinSquadro::OkButtonClick);
    connect(SalvaButton, &QPushButton::clicked, this, &TFinPianoQuotAllinSquadro::SalvaButtonClick);
    connect(RichiamaButton, &QPushButton::clicked, this,
            &TFinPianoQuotAllinSquadro::RichiamaButtonClick);
    GrigliaValori->installEventFilter(this);
}

// The grid's keys are observed here before the grid handles them, and are not swallowed: after
// Shift+Down has added a row, the grid still gets the key and can move onto the new row.
bool TFinPianoQuotAllinSquadro::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == GrigliaValori && evento->type() == QEvent::KeyPress)
        GrigliaValoriKeyDown(static_cast<QKeyEvent*>(evento));
    return QDialog::eventFilter(oggetto, evento);
}

void TFinPianoQuotAllinSquadro::FormShow() {
    static const char* const titoli[] = {"",        "Progressiva", "Parziale",
                                         "Squadro", "Nome punto",  "Nota"};
    static const int larghezze[] = {25, 100, 100, 100, 100, 150};
    GrigliaValori->setColumnCount(6);
    QStringList intestazioni;
    for (const char* titolo : titoli)
        intestazioni.append(Traduci(titolo));
    GrigliaValori->setHorizontalHeaderLabels(intestazioni);
    for (int c = 0; c < 6; ++c)
        GrigliaValori->setColumnWidth(c, larghezze[c]);
    resize(610, height());
    // Dropping to no rows discards old cells, so the dialog starts with a single empty row. The
    // cursor goes to column 1 because column 0 only carries the number.
    GrigliaValori->setRowCount(0);
    AggiungiRiga();
    GrigliaValori->setCurrentCell(0, 1);
    GrigliaValori->setFocus();
}

// Grid column c lands at index c - 1, so "Squadro" in column 3 becomes index 2. A cell never
// filled has no item and stays an empty string.
RigheAllineamento TFinPianoQuotAllinSquadro::Righe() const {
    RigheAllineamento righe(size_t(GrigliaValori->rowCount()));
    for (int r = 0; r < GrigliaValori->rowCount(); ++r)
        for (int c = 1; c <= 5; ++c)
            if (const QTableWidgetItem* cella = GrigliaValori->item(r, c))
                righe[size_t(r)][size_t(c - 1)] = cella->text();
    return righe;
}

void TFinPianoQuotAllinSquadro::ImpostaRighe(const RigheAllineamento& righe) {
    // Surplus rows are dropped here. The grid owns the items given to setItem and deletes the ones
    // they replace.
    GrigliaValori->setRowCount(int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r)
        for (int c = 1; c <= 5; ++c)
            GrigliaValori->setItem(r, c, new QTableWidgetItem(righe[size_t(r)][size_t(c - 1)]));
    Numera();
}

void TFinPianoQuotAllinSquadro::AggiungiRiga() {
    GrigliaValori->setRowCount(GrigliaValori->rowCount() + 1);
    Numera();
}

// Column 0 holds 1, 2, ... whatever rows came and went; it is not for typing.
void TFinPianoQuotAllinSquadro::Numera() {
    // Runs over all rows, since an insertion or removal shifts every number below it: with the
    // second of three rows gone, the old third becomes 2.
    for (int r = 0; r < GrigliaValori->rowCount(); ++r) {
        auto* numero = new QTableWidgetItem(QString::number(r + 1));
        numero->setFlags(numero->flags() & ~Qt::ItemIsEditable);
        GrigliaValori->setItem(r, 0, numero);
    }
}

void TFinPianoQuotAllinSquadro::GrigliaValoriKeyDown(QKeyEvent* evento) {
    // The keypad flag is masked out so that the arrows, Ins and Del of the numeric keypad count
    // like the separate keys.
    const Qt::KeyboardModifiers modi = evento->modifiers() & ~Qt::KeypadModifier;
    const int riga = GrigliaValori->currentRow();
    if (evento->key() == Qt::Key_Down && modi == Qt::ShiftModifier &&
        riga == GrigliaValori->rowCount() - 1) {
        AggiungiRiga();
    } else if (evento->key() == Qt::Key_Insert && modi == Qt::NoModifier) {
        // currentRow is -1 when no cell is current; the empty row then goes to the top.
        GrigliaValori->insertRow(std::max(riga, 0));
        Numera();
    } else if (evento->key() == Qt::Key_Delete && modi == Qt::ControlModifier &&
               GrigliaValori->rowCount() >= 2 && riga >= 0) {
        GrigliaValori->removeRow(riga);
        Numera();
    }
}

void TFinPianoQuotAllinSquadro::OkButtonClick() {
    // A refused grid stays open with its cells as typed, so the user can correct them.
    if (const QString errore = ControllaRigheAllineamento(Righe()); !errore.isEmpty()) {
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

void TFinPianoQuotAllinSquadro::SalvaButtonClick() {
    QString nome, nota;
    // The rows are saved as typed, without the check made on Ok, so an unfinished grid can be put
    // aside. SalvaProblemaAllineamento reports its own failures, hence its result is not needed
    // here.
    if (ScegliProblema(this, "Salva problema", "Salva", nome, nota))
        SalvaProblemaAllineamento(FileProblemaAllineamento(nome), nota, Righe());
}

void TFinPianoQuotAllinSquadro::RichiamaButtonClick() {
    QString nome, nota;
    if (!ScegliProblema(this, "Richiama problema", "Richiama", nome, nota))
        return;
    // Starts from the current rows because loading a file without rows succeeds and leaves `righe`
    // alone: the grid is then rewritten with what it already held instead of being emptied.
    RigheAllineamento righe = Righe();
    if (CaricaProblemaAllineamento(FileProblemaAllineamento(nome), righe))
        ImpostaRighe(righe);
}

bool MostraAllineamentoSquadro(RigheAllineamento& righe) {
    TFinPianoQuotAllinSquadro* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return false;
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    finestra->move(10, 10);
    const bool confermato = finestra->exec() == QDialog::Accepted;
    // Copied while the window still exists; on a cancel the caller's rows keep their values.
    if (confermato)
        righe = finestra->Righe();
    EliminaFinestra(finestra);
    return confermato;
}
