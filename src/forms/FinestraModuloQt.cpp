#include "forms/FinestraModuloQt.h"

#include <QHBoxLayout>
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

void FinestraModulo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (evento->spontaneous() || ModoApertura == Apertura::DalChiamante ||
        (ModoApertura == Apertura::UnaVolta && FormAperta))
        return;
    FormAperta = true;
    FormShow();
}
