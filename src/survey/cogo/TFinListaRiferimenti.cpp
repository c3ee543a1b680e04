/*
 * Keeps one non-modal window with an editable table of reference points, of the kind given by Tag,
 * and makes the list the current drawing command while it is open. MostraListaRiferimenti creates
 * the window or reuses it, then calls FormShow, which opens the list and attaches a model;
 * FormClose undoes both and must run before another list is opened. Rows changed from outside the
 * window reach it through the registered AggiornaFinestra.
 */
#include "survey/cogo/TFinListaRiferimenti.h"

#include "foundation/CADAnnulla.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"
#include "foundation/CreazioneFinestre.h"
#include "platform/Tabella.h"
#include "survey/cogo/VELListaRiferimenti.h"
#include "survey/jobs/ModelloTabella.h"
#include "survey/jobs/NavigatoreTabellaQt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int Larghezza = 624;
constexpr int Altezza = 442;
constexpr int AltezzaNavigatore = 40;
constexpr int AltezzaCaratteri = 21;

QPointer<TFinListaRiferimenti> Aperta;

// Stays registered after the window is gone, hence the test.
void AggiornaFinestra() {
    if (Aperta)
        Aperta->Aggiorna();
}

} // namespace

// A tool window of the main window: over it while the user clicks the points, under the
// dialogs opened after it.
TFinListaRiferimenti::TFinListaRiferimenti(QWidget* genitore)
    : QDialog(genitore, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("FinListaRiferimenti");
    DBGRef = Nominato(new QTableView(this), "DBGRef");
    QFont grassetto = DBGRef->font();
    grassetto.setBold(true);
    grassetto.setPixelSize(AltezzaCaratteri);
    DBGRef->setFont(grassetto);
    DBGRef->horizontalHeader()->setFont(grassetto);
    DBNRef = Nominato(new QWidget(this), "DBNRef");
    DBNRef->setFixedHeight(AltezzaNavigatore);
    auto* riga = new QHBoxLayout(DBNRef);
    riga->setContentsMargins(2, 2, 2, 2);
    AggiungiNavigatore(DBNRef, riga, DBGRef, {[this] { Inserisci(); }, [this] { Elimina(); }});
    riga->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    colonna->addWidget(DBGRef, 1);
    colonna->addWidget(DBNRef);
    setFixedSize(Larghezza, Altezza);
}

bool TFinListaRiferimenti::FormShow() {
    // The window has no translator: its captions stand as written.
    setWindowTitle(Tag == ListaCaposaldi ? QStringLiteral("Crea lista caposaldi")
                                         : QStringLiteral("Crea lista stazioni"));
    // The view lets go of the old model before it is deleted; if the list then fails to open, the
    // window is left with no model, a state that Aggiorna, Inserisci and Elimina check for.
    DBGRef->setModel(nullptr);
    delete Modello;
    Modello = nullptr;
    if (!ApriListaRiferimenti(Tag))
        return false;
    Modello = new ModelloTabella(TabellaListaRiferimenti(), this);
    Modello->ImpostaModificabile(true);
    DBGRef->setModel(Modello);
    // What is typed into a cell is written at once; the columns keep room for the values.
    connect(Modello, &QAbstractItemModel::dataChanged, this, [this] {
        TabellaListaRiferimenti().Salva();
        AllargaColonneAiTesti(DBGRef);
    });
    connect(Modello, &QAbstractItemModel::modelReset, this,
            [this] { AllargaColonneAiTesti(DBGRef); });
    AllargaColonneAiTesti(DBGRef);
    // The running command is cancelled first; in the reverse order the cancel would fall on the
    // list's own command.
    AnnullaComando();
    StatoComando.Comando = ComandoListaRiferimenti;
    StatoComando.Passo = 0;
    ImpostaCursoreDisegno();
    return true;
}

// The model goes before the list is closed, because it works on the list's table.
void TFinListaRiferimenti::FormClose() {
    DBGRef->setModel(nullptr);
    delete Modello;
    Modello = nullptr;
    ChiudiListaRiferimenti();
    // Only the clicks of the list end with it; a command the user started meanwhile goes on.
    if (StatoComando.Comando == ComandoListaRiferimenti) {
        StatoComando.Comando = 0;
        StatoComando.Passo = 0;
        ImpostaCursoreDisegno();
    }
}

void TFinListaRiferimenti::Aggiorna() {
    if (!Modello)
        return;
    // The position is taken before the reload and restored after it. If the last of 5 rows is
    // deleted, riga is 4 and 4 rows remain, so min(4, 3) makes the new last row current. With no
    // current cell riga is -1 and nothing is selected.
    const int riga = DBGRef->currentIndex().row();
    const int colonna = std::max(DBGRef->currentIndex().column(), 0);
    Modello->Ricarica();
    if (riga >= 0 && Modello->rowCount() > 0)
        DBGRef->setCurrentIndex(Modello->index(std::min(riga, Modello->rowCount() - 1), colonna));
}

void TFinListaRiferimenti::Inserisci() {
    if (!Modello)
        return;
    InserisciRigaGriglia(DBGRef, false, [this](int riga) {
        const bool inserita = InserisciRigaRiferimenti(riga);
        Modello->Ricarica();
        return inserita;
    });
}

void TFinListaRiferimenti::Elimina() {
    if (!Modello)
        return;
    // Refreshes through Aggiorna to keep the user's place, where Inserisci just reloads the model.
    EliminaRigaGriglia(DBGRef, false, [this](int riga) {
        const bool eliminata = EliminaRigaRiferimenti(riga);
        Aggiorna();
        return eliminata;
    });
}

// Esc and the title bar's close button both end here through QDialog::reject(), so the list is
// closed whichever way the user leaves.
void TFinListaRiferimenti::done(int risultato) {
    FormClose();
    QDialog::done(risultato);
}

void MostraListaRiferimenti(int tipo) {
    if (!Aperta) {
        TFinListaRiferimenti* finestra = nullptr;
        if (!CreaFinestra(finestra))
            return;
        // The flags are passed again because setParent() without them would turn the tool window
        // into an embedded child.
        if (QWidget* principale = QApplication::activeWindow())
            finestra->setParent(principale, finestra->windowFlags());
        Aperta = finestra;
        ImpostaAvvisoRigaRiferimenti(AggiornaFinestra);
    }
    TFinListaRiferimenti* finestra = Aperta.data();
    // A visible window still has its previous list open; it is closed before Tag changes and
    // FormShow opens the new one.
    if (finestra->isVisible())
        finestra->FormClose();
    finestra->Tag = tipo;
    // The window may have been visible with the previous list, so a failed opening must hide it.
    if (!finestra->FormShow()) {
        finestra->hide();
        return;
    }
    // Centred only when it was hidden; a visible window stays where the user put it.
    if (!finestra->isVisible()) {
        if (const QScreen* schermo = QApplication::primaryScreen()) {
            QRect area = finestra->frameGeometry();
            area.moveCenter(schermo->availableGeometry().center());
            finestra->move(area.topLeft());
        }
        finestra->show();
    }
    finestra->raise();
}

TFinListaRiferimenti* FinestraListaRiferimenti() {
    return Aperta.data();
}
