/*
 * Runs the modeless tool window for editing one section's profiles in the drawing, passing its
 * buttons on to the editor functions and showing the state they leave in EditorGrafico.
 * MostraEditorGraficoSezione builds the window, has FormShow open the editing session and records
 * the window in Aperto, so a second request raises it instead. Session data lives in
 * EditorGrafico, not in the widgets, so handlers that change it reread the labels or the layer
 * list afterwards. Ok, Annulla and Esc go through Chiudi, which ends the session before closing;
 * the frame's close button reaches closeEvent directly, and there the changes are dropped.
 */
#include "survey/sections/forms/TFinSezioniEditorGrafico.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "platform/ImpostazioniIni.h"
#include "survey/sections/drawing/VELSezioniEditorGrafico.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/forms/TFinSezioniEditGrafPropGriglia.h"

#include "cad/create/CADComandiLinea.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Where the tool window stood; at the screen's lower right corner until it was moved.
constexpr Impostazione<int> PosizioneX{FileImpostazioniRilievo, "SEZIONI_EDITORGRAFICO", "X_Fin", 0,
                                       PredefinitoDalRecord};
constexpr Impostazione<int> PosizioneY{FileImpostazioniRilievo, "SEZIONI_EDITORGRAFICO", "Y_Fin", 0,
                                       PredefinitoDalRecord};

// A QPointer turns null by itself when Qt destroys the window, for instance together with its
// parent, so the test in MostraEditorGraficoSezione can't meet a dangling pointer.
QPointer<TFinSezioniEditorGrafico> Aperto;

} // namespace

TFinSezioniEditorGrafico::TFinSezioniEditorGrafico(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("FinSezioniEditorGrafico");
    setWindowTitle(Traduci("Editor grafico singola sezione"));
    // Closing also frees the window, so a raw pointer to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    SezOrigine = EtichettaNominata(this, "SezOrigine");
    SezDestinazione = EtichettaNominata(this, "SezDestinazione");
    ImpostaSezioneButton = Pulsante(this, "ImpostaSezioneButton", "Imposta sezione");
    ScegliSezioneButton = Pulsante(this, "ScegliSezioneButton", "Scegli sezione");
    NomeStrato = ElencoNominato(this, "NomeStrato");
    AggiungiProfiloButton = Pulsante(this, "AggiungiProfiloButton", "Aggiungi profilo");
    AttivaGrigliaButton = Pulsante(this, "AttivaGrigliaButton", "Attiva griglia");
    DisattivaGrigliaButton = Pulsante(this, "DisattivaGrigliaButton", "Disattiva griglia");
    ProprietaGrigliaButton = Pulsante(this, "ProprietaGrigliaButton", "Proprietà griglia");
    SpostaGrigliaButton = Pulsante(this, "SpostaGrigliaButton", "Sposta griglia");
    AggiornaArchivioButton = Pulsante(this, "AggiornaArchivioButton", "Aggiorna archivio");
    OkButton = Pulsante(this, "OkButton", "Ok");
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla");

    auto* griglia = new QGridLayout(this);
    RigaEtichettata(griglia, 0, "Sezione:", SezOrigine);
    griglia->addWidget(ImpostaSezioneButton, 0, 2);
    RigaEtichettata(griglia, 1, "Salva su:", SezDestinazione);
    griglia->addWidget(ScegliSezioneButton, 1, 2);
    griglia->addWidget(new QLabel(Traduci("Imposta lo strato/modello:"), this), 2, 0, 1, 3);
    griglia->addWidget(NomeStrato, 3, 0, 1, 2);
    griglia->addWidget(AggiungiProfiloButton, 3, 2);
    griglia->addWidget(AttivaGrigliaButton, 4, 0);
    griglia->addWidget(DisattivaGrigliaButton, 4, 1);
    griglia->addWidget(ProprietaGrigliaButton, 4, 2);
    griglia->addWidget(SpostaGrigliaButton, 5, 0);
    griglia->addWidget(AggiornaArchivioButton, 5, 1, 1, 2);
    griglia->addWidget(OkButton, 6, 1);
    griglia->addWidget(AnnullaButton, 6, 2);

    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniEditorGrafico::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::AnnullaButtonClick);
    connect(ImpostaSezioneButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::ImpostaSezioneButtonClick);
    connect(ScegliSezioneButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::ScegliSezioneButtonClick);
    // activated is emitted for a choice made by the user and not for setCurrentIndex, so
    // RiempiStrati can refill the list without re-entering NomeStratoClick.
    connect(NomeStrato, &QComboBox::activated, this, &TFinSezioniEditorGrafico::NomeStratoClick);
    connect(AggiungiProfiloButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::AggiungiProfiloButtonClick);
    connect(AggiornaArchivioButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::AggiornaArchivioButtonClick);
    connect(AttivaGrigliaButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::AttivaGrigliaButtonClick);
    connect(DisattivaGrigliaButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::DisattivaGrigliaButtonClick);
    connect(ProprietaGrigliaButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::ProprietaGrigliaButtonClick);
    connect(SpostaGrigliaButton, &QPushButton::clicked, this,
            &TFinSezioniEditorGrafico::SpostaGrigliaButtonClick);
}

bool TFinSezioniEditorGrafico::FormShow() {
    // The session comes first because the labels and the list below read EditorGrafico. On failure
    // nothing has been placed or filled, and the caller deletes the window.
    if (!ApriEditorGrafico())
        return false;
    // The default place is worked out from width() and height(), so the window is fitted to its
    // contents first. With 1920 x 1040 available and a 400 x 250 window, the defaults are 1520 and
    // 790.
    adjustSize();
    const QRect schermo = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    move(PosizioneX.ValoreOppure(schermo.width() - width()),
         PosizioneY.ValoreOppure(schermo.height() - height()));
    DisattivaGrigliaButton->setEnabled(false);
    MostraSezioni();
    RiempiStrati(0);
    return true;
}

void TFinSezioniEditorGrafico::MostraSezioni() {
    SezOrigine->setText(EditorGrafico.Origine);
    SezDestinazione->setText(EditorGrafico.Destinazione);
}

// Rebuilds the list from EditorGrafico.Nomi with VoceNuovoStrato last, so the index of that entry
// equals the number of names. It is added even when there are no names, which gives the clamp a
// valid range: with three names, 9 becomes 3 and -1 becomes 0.
void TFinSezioniEditorGrafico::RiempiStrati(int scelto) {
    NomeStrato->clear();
    NomeStrato->addItems(EditorGrafico.Nomi);
    NomeStrato->addItem(VoceNuovoStrato);
    NomeStrato->setCurrentIndex(std::clamp(scelto, 0, NomeStrato->count() - 1));
}

// Common end for Ok and Annulla. The window's place is stored with Ok alone, so a cancelled
// session leaves the previous one in the settings.
void TFinSezioniEditorGrafico::Chiudi(bool conferma) {
    if (conferma) {
        PosizioneY.Scrivi(y());
        PosizioneX.Scrivi(x());
    }
    // This must come before close(): closeEvent calls ChiudiEditorGrafico(false), and if that call
    // came first, Ok would end the session as a cancellation.
    ChiudiEditorGrafico(conferma);
    close();
}

void TFinSezioniEditorGrafico::OkButtonClick() {
    Chiudi(true);
}

void TFinSezioniEditorGrafico::AnnullaButtonClick() {
    Chiudi(false);
}

// A plain QWidget gives Esc no meaning, unlike QDialog, so it is handled here; other keys go on to
// the base class.
void TFinSezioniEditorGrafico::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape)
        return AnnullaButtonClick();
    QWidget::keyPressEvent(evento);
}

void TFinSezioniEditorGrafico::closeEvent(QCloseEvent* evento) {
    // Closed by its frame: nothing kept, as with Annulla.
    ChiudiEditorGrafico(false);
    // WA_DeleteOnClose destroys the window later, from the event loop. Clearing Aperto now lets a
    // new editor open in the meantime, instead of raising the one that is closing.
    if (Aperto == this)
        Aperto.clear();
    QWidget::closeEvent(evento);
}

void TFinSezioniEditorGrafico::ImpostaSezioneButtonClick() {
    ImpostaSezioneEditor();
    MostraSezioni();
    // The names may differ after the call, so an old index would mean nothing; the selection
    // restarts at the first entry.
    RiempiStrati(0);
}

void TFinSezioniEditorGrafico::ScegliSezioneButtonClick() {
    // An empty answer keeps the present destination.
    const QString scelta = ScegliSezione().trimmed();
    if (!scelta.isEmpty())
        EditorGrafico.Destinazione = scelta;
    MostraSezioni();
}

void TFinSezioniEditorGrafico::NomeStratoClick(int indice) {
    // The entry shown afterwards is the one whose index ScegliStratoEditor returns, not
    // necessarily the one clicked. Refilling also picks up a change in the names.
    RiempiStrati(ScegliStratoEditor(indice));
}

void TFinSezioniEditorGrafico::AggiungiProfiloButtonClick() {
    AvviaComandoPolilinea();
}

void TFinSezioniEditorGrafico::AggiornaArchivioButtonClick() {
    AggiornaArchivioEditor();
}

void TFinSezioniEditorGrafico::AttivaGrigliaButtonClick() {
    // The button follows the returned result, so the grid can be turned off just when its
    // activation reported success.
    DisattivaGrigliaButton->setEnabled(AttivaGrigliaEditor());
}

void TFinSezioniEditorGrafico::DisattivaGrigliaButtonClick() {
    DisattivaGrigliaEditor();
    DisattivaGrigliaButton->setEnabled(false);
}

void TFinSezioniEditorGrafico::ProprietaGrigliaButtonClick() {
    MostraProprietaGriglia(this);
    // This runs whatever the dialog answered, so the grid is turned on after a cancelled dialog
    // too, even if it was off before.
    AttivaGrigliaButtonClick();
}

void TFinSezioniEditorGrafico::SpostaGrigliaButtonClick() {
    AvviaSpostaGriglia();
}

int MostraEditorGraficoSezione() {
    if (Aperto) {
        Aperto->raise();
        return 0;
    }
    auto* finestra = new TFinSezioniEditorGrafico(QApplication::activeWindow());
    // A window whose session did not open is deleted by hand: it was never shown or closed, so
    // WA_DeleteOnClose would not free it. Aperto is set after this point and so refers to a window
    // with an open session.
    if (!finestra->FormShow()) {
        delete finestra;
        return 0;
    }
    Aperto = finestra;
    finestra->show();
    // The stored place counts the window without its frame: once the window manager has
    // framed it, the whole frame is brought on screen.
    QTimer::singleShot(200, finestra, [finestra] {
        // The window is also the timer's context object, so this code does not run if the window
        // is destroyed within the 200 ms.
        const QScreen* schermo = finestra->screen();
        if (!schermo)
            return;
        const QRect area = schermo->availableGeometry(), cornice = finestra->frameGeometry();
        // The minimum with 0 limits the correction to left and up. With the area's right edge at
        // 1919 and the frame's at 1927, dx is -8; a frame that already fits gives 0 and stays put.
        const int dx = std::min(0, area.right() - cornice.right()),
                  dy = std::min(0, area.bottom() - cornice.bottom());
        if (dx != 0 || dy != 0)
            finestra->move(finestra->pos() + QPoint(dx, dy));
    });
    return 0;
}

TFinSezioniEditorGrafico* EditorGraficoAperto() {
    return Aperto.data();
}
