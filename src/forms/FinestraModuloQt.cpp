/*
 * Builds the closing buttons of a dialog and prepares it at each show the program asks for. A
 * derived form calls CreaOkAnnulla before RigaPulsanti, which lays out the buttons made there. At
 * a show the fields are filled first, then the width is fitted to the title.
 */
#include "forms/FinestraModuloQt.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>

FinestraModulo::FinestraModulo(QWidget* genitore, Apertura apertura)
    : QDialog(genitore), ModoApertura(apertura) {}

void FinestraModulo::CreaOkAnnulla(const SceltaOkAnnulla& scelta) {
    OkButton = Pulsante(this, "OkButton", scelta.Ok, nullptr, scelta.Invio);
    OkButton->setDefault(scelta.OkPredefinito);
    AnnullaButton = Pulsante(this, "AnnullaButton", scelta.Annulla, nullptr, scelta.Invio);
    if (scelta.AnnullaRifiuta)
        connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

QHBoxLayout* FinestraModulo::RigaPulsanti(std::initializer_list<QWidget*> sinistra,
                                          std::initializer_list<QWidget*> prima) const {
    QHBoxLayout* riga = RigaPulsantiPiede(sinistra, prima);
    riga->addWidget(OkButton);
    riga->addWidget(AnnullaButton);
    return riga;
}

namespace {

// A form narrower than its title would show the title cut: it is widened to hold it.
void LarghezzaPerIlTitolo(QDialog* finestra) {
    const int necessaria = LarghezzaPerTitolo(*finestra, finestra->windowTitle());
    if (finestra->windowTitle().isEmpty() || finestra->width() >= necessaria)
        return;
    // A fixed-size layout holds the dialog at its size hint, so the constraint is relaxed and the
    // maximum it left is lifted; otherwise the resize below would be clamped.
    if (QLayout* forma = finestra->layout();
        forma && forma->sizeConstraint() == QLayout::SetFixedSize) {
        forma->setSizeConstraint(QLayout::SetMinimumSize);
        finestra->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    finestra->setMinimumWidth(necessaria);
    finestra->resize(necessaria, finestra->height());
}

} // namespace

void FinestraModulo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    if (ModoApertura == Apertura::OgniVolta ||
        (ModoApertura == Apertura::UnaVolta && !FormAperta)) {
        // Set before FormShow, so a form that puts it back to false inside FormShow is filled
        // again at its next show.
        FormAperta = true;
        FormShow();
    }
    // After FormShow, which may set the title.
    LarghezzaPerIlTitolo(this);
}
