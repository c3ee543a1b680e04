/*
 * Builds a small dialog that asks for a line number and closes as accepted on OK; the number stays
 * in the spin box for the caller to read.
 */
#include "print/TFinVaiAllaRiga.h"

#include "platform/Traduzione.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFinVaiAllaRiga::TFinVaiAllaRiga(int righe, QWidget* padre) : FinestraModulo(padre) {
    setObjectName("FinVaiAllaRiga");
    setWindowTitle(Traduci("Vai alla riga"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Traduci("Inserire il numero della riga:"), this));
    layout->addWidget(
        new QLabel(TraduciFormato(QStringLiteral("(da 1 a %s)"), {QString::number(righe)}), this));
    Numero = new QSpinBox(this);
    Numero->setObjectName("Numero");
    // The upper bound is fixed and does not follow `righe`: with 50 lines, 999 can still be
    // entered.
    Numero->setRange(1, 999999999);
    Numero->setValue(1);
    layout->addWidget(Numero);
    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    layout->addLayout(RigaPulsanti());
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}
