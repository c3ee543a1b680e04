/*
 * Puts up a modeless tool window whose two buttons each pass a fixed layer to
 * SpostaSelezioneSuLayer. MostraFinestraCambiaLayer creates the window when there is none,
 * remembers it, and on later calls shows and raises the same one. Closing the window deletes it,
 * so the next call builds a new one.
 */
#include "survey/contours/TFinCambiaLayer.h"

#include "forms/ControlliQt.h"
#include "foundation/CreazioneFinestre.h"
#include "platform/Traduzione.h"
#include "survey/contours/VELCambiaLayer.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Goes back to null by itself when the window is destroyed; a plain pointer would dangle after the
// first close.
QPointer<TFinCambiaLayer> Aperta;

} // namespace

TFinCambiaLayer::TFinCambiaLayer(QWidget* genitore)
    : QDialog(genitore, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("FinCambiaLayer");
    setWindowTitle(Traduci("Cambia layer"));
    setAttribute(Qt::WA_DeleteOnClose);
    GroupLayer = RiquadroNominato(this, "GroupLayer", "Seleziona layer");
    BitBtnCont = Pulsante(GroupLayer, "BitBtnCont", "CONT", nullptr, InvioPulsante::AncheAttivo);
    BitBtnCont->setToolTip(Traduci("Sposta le entità selezionate sul layer CONT"));
    BitBtnDisc = Pulsante(GroupLayer, "BitBtnDisc", "DISC", nullptr, InvioPulsante::AncheAttivo);
    BitBtnDisc->setToolTip(Traduci("Sposta le entità selezionate sul layer DISC"));
    Affianca(GroupLayer, {BitBtnCont, BitBtnDisc});
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(GroupLayer);
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtnCont, &QPushButton::clicked, this, &TFinCambiaLayer::BitBtnContClick);
    connect(BitBtnDisc, &QPushButton::clicked, this, &TFinCambiaLayer::BitBtnDiscClick);
}

void TFinCambiaLayer::BitBtnContClick() {
    SpostaSelezioneSuLayer(LayerContorni);
}

void TFinCambiaLayer::BitBtnDiscClick() {
    SpostaSelezioneSuLayer(LayerDiscontinuita);
}

void MostraFinestraCambiaLayer() {
    if (!Aperta) {
        TFinCambiaLayer* finestra = nullptr;
        if (!CreaFinestra(finestra))
            return;
        // The flags are passed again because setParent with a parent alone would turn the window
        // into an embedded child. The call also hides the widget, so it comes before show.
        if (QWidget* principale = QApplication::activeWindow())
            finestra->setParent(principale, finestra->windowFlags());
        Aperta = finestra;
    }
    Aperta->show();
    Aperta->raise();
    // The keyboard comes with it, so that Esc closes it until the user goes back to the
    // drawing.
    Aperta->activateWindow();
}

TFinCambiaLayer* FinestraCambiaLayerAperta() {
    return Aperta.data();
}
