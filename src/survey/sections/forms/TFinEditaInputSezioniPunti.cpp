// The section editor at Tag -1: the input of a new section by picking job points in the
// drawing, in a small window that stays on top while the user works in the main window.
#include "cad/input/CADInputPunti.h"
#include "forms/ControlliQt.h"
#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/sections/forms/TFinEditaInputSezioni.h"
#include "survey/sections/store/ModelloSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace {

constexpr int PennaBianca = 0xFFFFFF;

// Cleared by Qt when the window goes, also with the main window at the program's end.
QPointer<TFinEditaInputSezioni> EditorDaPunti;

// Takes the first QMainWindow among the top-level widgets. With none the result is null: the
// editor then has no parent, and ImpostaDaPunti falls back to a fixed rectangle.
QMainWindow* FinestraPrincipale() {
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (auto* principale = qobject_cast<QMainWindow*>(finestra))
            return principale;
    return nullptr;
}

// Operation 820 ends: the engine idle, the normal cursor.
void TerminaPresaPunti() {
    // Only this operation is ended. The function also runs when the editor closes, and another
    // command started in the meantime must not be reset.
    if (StatoComando.Comando != ComandoInputSezioneDaPunti)
        return;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(1);
}

} // namespace

void TFinEditaInputSezioni::CostruisciPannelloCreaDaPunti() {
    QWidget* p = PannelloCreaDaPunti;
    auto* riga = new QHBoxLayout(p);
    riga->setContentsMargins(0, 0, 5, 0);
    AggiornaButton = Pulsante(p, "AggiornaButton", "Aggiorna");
    AggiungiButton = Pulsante(p, "AggiungiButton", "Aggiungi");
    riga->addStretch();
    riga->addWidget(AggiungiButton);
    riga->addWidget(AggiornaButton);
    connect(AggiornaButton, &QPushButton::clicked, this,
            &TFinEditaInputSezioni::AggiornaButtonClick);
    connect(AggiungiButton, &QPushButton::clicked, this,
            &TFinEditaInputSezioni::AggiungiButtonClick);
}

// Changing the window flags hides a window that is already visible, so this set-up belongs before
// the show() of CreaSezioneDaPunti.
void TFinEditaInputSezioni::ImpostaDaPunti() {
    // On top of the drawing and not maximised: the user clicks the points in the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);
    const QWidget* principale = parentWidget() ? parentWidget()->window() : nullptr;
    setGeometry(LeggiPosizioneEditorDaPunti(principale ? principale->frameGeometry()
                                                       : QRect(0, 0, 1010, 510)));
    PagineDati->hide();
    MostraSoloPannello(PannelloCreaDaPunti);
    // A double click is not among the triggers: a cell opens by typing, by the edit key or by
    // clicking it when already selected.
    GrigliaSezione->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::SelectedClicked);
}

// Closes the section's input by registering it. On success the table is abandoned and the window
// position remembered; on failure the grid's model is rebuilt, so the editor remains usable and
// the caller gets false.
bool TFinEditaInputSezioni::RegistraSezioneDaPunti() {
    const SezioneRegistrata registrata =
        Aperta ? RegistraSezione(ApolloSezione, Lavoro, NomeSezione, QStringLiteral("PB"))
               : SezioneRegistrata{};
    MostraAvvisoCalcolo(registrata.Avviso);
    if (registrata.Fatta) {
        // Nothing is left to save: the table stands on the file the change wrote.
        ApolloSezione.Abbandona();
        ScriviPosizioneEditorDaPunti(geometry());
        return true;
    }
    MostraMessaggio(Traduci("Attenzione: impossibile salvare la sezione nel gruppo"),
                    MB_OK | MB_ICONWARNING);
    RicreaModello();
    return false;
}

void TFinEditaInputSezioni::AggiornaButtonClick() {
    if (Operazione != TagInputDaPunti || !Aperta)
        return;
    // Closes the cell being edited first, because the update below works on the table and the grid
    // is then reloaded from it.
    ChiudiModifica(true);
    {
        Clessidra clessidra;
        AggiornaTracciaSezione(ApolloSezione, Lavoro);
    }
    Griglia->Ricarica();
    AggiornaColonne();
    GrigliaSezione->setFocus();
}

void TFinEditaInputSezioni::AggiungiButtonClick() {
    if (Operazione != TagInputDaPunti || !Aperta)
        return;
    // The running command is cancelled before the new one is set; in the opposite order the
    // cancellation would strike the picking itself. The points then arrive through
    // InputSezioneDaPuntiMouseDown and PresaPunto.
    AnnullaComando();
    ImpostaColoreDisegno(PennaBianca, StatoCAD.LayerCorrente);
    StatoComando.Comando = ComandoInputSezioneDaPunti;
    StatoComando.Passo = 0;
    ImpostaCursoreDisegno();
}

void TFinEditaInputSezioni::PresaPunto(double est, double nord) {
    if (Operazione != TagInputDaPunti || !Aperta)
        return;
    ChiudiModifica(true);
    // UltimaPresa is a member, so it carries over from one pick to the next. A failed pick ends
    // the picking, but the grid is still reloaded below and the window stays open.
    const EsitoPresaSezione esito =
        AggiungiPuntoSezione(ApolloSezione, Lavoro, est, nord, UltimaPresa);
    if (esito == EsitoPresaSezione::Fallita)
        TerminaPresaPunti();
    Griglia->Ricarica();
    // Moves to the last row and keeps the current column: with 5 rows it selects row 4. Without a
    // current cell the column is -1, which std::max turns into 0.
    if (const int righe = Griglia->rowCount(); righe > 0)
        GrigliaSezione->setCurrentIndex(
            Griglia->index(righe - 1, std::max(0, GrigliaSezione->currentIndex().column())));
    AggiornaInfoSezione();
    GrigliaSezione->setFocus();
    ImpostaColoreDisegno(-1, StatoCAD.LayerCorrente);
}

// QDialog's accept and reject both end here, so the cleanup of the picking holds however the
// dialog is closed.
void TFinEditaInputSezioni::done(int esito) {
    if (Operazione == TagInputDaPunti) {
        // The picking ends with the window and its trace goes: it was only a preview.
        TerminaPresaPunti();
        EliminaEntitaCodice(CodiceProvvisorio);
        RigeneraDisegno(true);
        // The pointer is cleared at once because deleteLater destroys the window only when control
        // returns to the event loop. Until then a new request would otherwise raise the closing
        // window, and QDialog::done below can still use the object.
        if (EditorDaPunti == this)
            EditorDaPunti = nullptr;
        deleteLater();
    }
    QDialog::done(esito);
}

// Opens at most one editor: a second request brings the existing one to the front. Every path
// returns 0, so the result does not tell whether a section was created.
int CreaSezioneDaPunti() {
    if (EditorDaPunti) {
        EditorDaPunti->raise();
        EditorDaPunti->activateWindow();
        return 0;
    }
    if (!LavoroCorrentePresente())
        return 0;
    QString nome;
    CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, GlobaliLavoro.NomeLavoro, nome);
    if (nome.isEmpty())
        return 0;
    SezioneCorrente = nome;
    {
        Clessidra clessidra;
        if (!CreaSezioneVuota(FileSezione(nome), GlobaliLavoro.NomeLavoro))
            return 0;
    }
    auto* editor = new TFinEditaInputSezioni(TagInputDaPunti, nome, FinestraPrincipale());
    editor->setWindowTitle(TraduciFormato("Crea sezione dall'archivio dei punti: %s", {nome}));
    if (!editor->FormShow() || !editor->TabellaAperta()) {
        // The editor is destroyed before the file is removed, so that its table no longer holds
        // the file. The empty section created above does not stay behind.
        delete editor;
        QFile::remove(FileSezione(nome));
        return 0;
    }
    EditorDaPunti = editor;
    editor->show();
    return 0;
}

TFinEditaInputSezioni* EditorSezioneDaPunti() {
    return EditorDaPunti;
}

void InputSezioneDaPuntiMouseDown(int x, int y, int pulsante) {
    // Button 1 ends the picking, and so does button 0 when the editor is gone. Past the next test
    // only button 0 with an open editor remains, which is why EditorDaPunti is used below without
    // a further check.
    if (pulsante == 1 || (pulsante == 0 && !EditorDaPunti)) {
        TerminaPresaPunti();
        return;
    }
    if (pulsante != 0)
        return;
    // No perpendicular snap: the pick has no previous point of its own to drop it from.
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    EditorDaPunti->PresaPunto(punto.X, punto.Y);
}

void InputSezioneDaPuntiKeyDown(int tasto, const QString&) {
    InvioOTermina(tasto, TerminaPresaPunti);
}
