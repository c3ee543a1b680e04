/*
 * Gives the table editors' grids their record commands, as a row of buttons and as keys. Buttons
 * and keys both end in the callbacks of AzioniNavigatore, where each editor would normally call
 * InserisciRigaGriglia or EliminaRigaGriglia with its own way of changing the table. Those two
 * settle the open cell editor first through ChiudiModificaGriglia, because the rows are about to
 * move under it, and place the cursor afterwards. Nothing is stored here: the current index and
 * the row count are read from the grid at each call.
 */
#include "survey/jobs/NavigatoreTabellaQt.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QAbstractItemDelegate>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace {

// Callers may pass a row outside the grid, since clamping absorbs it: with 5 rows, "next" on row 4
// asks for 5 and stays on 4. An empty model must return first, because std::clamp needs an upper
// bound not below the lower one.
void Vai(QTableView* griglia, int riga) {
    const QAbstractItemModel* modello = griglia->model();
    if (!modello || modello->rowCount() == 0)
        return;
    // Without a current cell column() is -1, so the cursor starts in column 0.
    const int colonna = std::max(griglia->currentIndex().column(), 0);
    griglia->setCurrentIndex(modello->index(std::clamp(riga, 0, modello->rowCount() - 1), colonna));
}

} // namespace

QToolButton* PulsanteStrumento(QWidget* genitore, const char* nome, const char* testo,
                               const char* suggerimento) {
    auto* pulsante = new QToolButton(genitore);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setText(Traduci(QString::fromUtf8(testo)));
    pulsante->setToolTip(Traduci(QString::fromUtf8(suggerimento)));
    return pulsante;
}

// Does nothing when no cell is being edited, so callers need not check first.
void ChiudiModificaGriglia(QTableView* griglia, bool salva) {
    QWidget* editore = griglia->indexWidget(griglia->currentIndex());
    // When the current cell has no widget of its own, the editor is sought as the focused child.
    // The parent test below then rejects children that do not sit on the viewport, where the view
    // places its cell editors.
    if (!editore)
        editore = griglia->focusWidget() != griglia ? griglia->focusWidget() : nullptr;
    if (!editore || editore->parent() != griglia->viewport())
        return;
    // The view listens to its delegate's signals, so emitting them runs the usual path: commitData
    // writes the editor's value into the model, closeEditor releases the editor. The commit must
    // come first, while the editor still holds its text. NoHint keeps the view from opening
    // another cell.
    QAbstractItemDelegate* delegato = griglia->itemDelegate();
    if (salva)
        Q_EMIT delegato->commitData(editore);
    Q_EMIT delegato->closeEditor(editore, QAbstractItemDelegate::NoHint);
}

void AggiungiNavigatore(QWidget* pannello, QBoxLayout* riga, QTableView* griglia,
                        const AzioniNavigatore& azioni) {
    struct Voce {
        const char *Nome, *Testo, *Suggerimento;
        std::function<void()> Azione;
    };
    // Evaluated at each click, not when the buttons are made. It gives -1 without a current cell,
    // so "next" then lands on row 0, and so does "previous" after clamping.
    const auto corrente = [griglia] { return griglia->currentIndex().row(); };
    const Voce voci[] = {
        {"NavPrimo", "|<", "Sposta all'inizio", [=] { Vai(griglia, 0); }},
        {"NavPrecedente", "<", "Sposta al precedente", [=] { Vai(griglia, corrente() - 1); }},
        {"NavSuccessivo", ">", "Sposta al successivo", [=] { Vai(griglia, corrente() + 1); }},
        {"NavUltimo", ">|", "Sposta alla fine",
         [=] { Vai(griglia, griglia->model() ? griglia->model()->rowCount() - 1 : 0); }},
        {"NavInserisci", "+", "Inserisce riga", azioni.Inserisci},
        // The navigator deletes without a question of its own; the editor's rule asks.
        {"NavElimina", "-", "Cancella riga", azioni.Elimina},
        {"NavModifica", "^", "Edit riga", [=] { griglia->edit(griglia->currentIndex()); }},
        {"NavMemorizza", "v", "Memorizza modifiche sulla riga",
         [=] { ChiudiModificaGriglia(griglia, true); }},
        {"NavAnnulla", "x", "Annulla modifiche sulla riga",
         [=] { ChiudiModificaGriglia(griglia, false); }},
        {"NavRigenera", "o", "Rigenera visualizzazione", [=] { griglia->viewport()->update(); }},
    };
    for (const Voce& voce : voci) {
        QToolButton* pulsante =
            PulsanteStrumento(pannello, voce.Nome, voce.Testo, voce.Suggerimento);
        // The action is copied into the connection, so `azioni` may go away after this call. The
        // grid is captured as a plain pointer and must live as long as the buttons can be clicked.
        QObject::connect(pulsante, &QToolButton::clicked, pannello, voce.Azione);
        riga->addWidget(pulsante);
    }
}

// Inserisci and Elimina are called untested and must be set; only QuotaSconosciuta may be empty.
bool TastoGrigliaNavigatore(const QKeyEvent* tasto, const QTableView* griglia,
                            const AzioniNavigatore& azioni) {
    // Keys from the number pad carry KeypadModifier, which counts here as no modifier.
    const bool senzaModificatori =
        tasto->modifiers() == Qt::NoModifier || tasto->modifiers() == Qt::KeypadModifier;
    switch (tasto->key()) {
    case Qt::Key_Down:
        // With 5 rows this holds on row 4. It also holds in an empty grid, where the current row
        // is -1 and the count less one is -1 too.
        return senzaModificatori && griglia->model() &&
               griglia->currentIndex().row() >= griglia->model()->rowCount() - 1;
    case Qt::Key_Insert:
        azioni.Inserisci();
        return true;
    case Qt::Key_F9:
        if (!azioni.QuotaSconosciuta)
            return false;
        if (senzaModificatori)
            azioni.QuotaSconosciuta();
        return true;
    case Qt::Key_Delete:
        // Tested as a bit, so Ctrl together with other modifiers deletes as well; plain Delete is
        // left to the grid.
        if (tasto->modifiers() & Qt::ControlModifier) {
            azioni.Elimina();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void InserisciRigaGriglia(QTableView* griglia, bool inFondo,
                          const std::function<bool(int riga)>& inserisci) {
    ChiudiModificaGriglia(griglia, true);
    const QModelIndex corrente = griglia->currentIndex();
    const int righe = griglia->model() ? griglia->model()->rowCount() : 0;
    // Worked out before `inserisci` changes the model. With 5 rows and the cursor on row 2 the new
    // row is 2, or 5 with `inFondo`, an index that exists once the row has been added.
    const int riga = !inFondo && corrente.isValid() ? corrente.row() : righe;
    if (griglia->model() && inserisci(riga))
        griglia->setCurrentIndex(griglia->model()->index(riga, std::max(corrente.column(), 0)));
    griglia->setFocus();
}

bool EliminaRigaGriglia(QTableView* griglia, bool chiedi,
                        const std::function<bool(int riga)>& elimina) {
    if (!griglia->currentIndex().isValid())
        return false;
    // The edit is dropped before the question, so answering No keeps the row but not the text
    // being typed.
    ChiudiModificaGriglia(griglia, false);
    if (chiedi &&
        UI().MessageBox(StatoCAD.IntestazioneProgramma, Traduci("Eliminare la riga corrente?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const QModelIndex corrente = griglia->currentIndex();
    if (!elimina(corrente.row()))
        return false;
    // The row that took the deleted one's place becomes current (the last row when the last
    // was deleted), also where the model was reloaded whole and lost the cursor: the next
    // deletion must not fall on the first row.
    const int righe = griglia->model() ? griglia->model()->rowCount() : 0;
    // Deleting row 4 of 5 leaves 4 rows, and min(4, 3) puts the cursor on row 3. An emptied grid
    // gets no cursor, yet the result is still true.
    if (righe > 0)
        griglia->setCurrentIndex(griglia->model()->index(std::min(corrente.row(), righe - 1),
                                                         std::max(corrente.column(), 0)));
    return true;
}
