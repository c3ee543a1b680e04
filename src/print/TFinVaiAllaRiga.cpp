#include "print/TFinVaiAllaRiga.h"

#include "platform/Traduzione.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFinVaiAllaRiga::TFinVaiAllaRiga(int righe, QWidget* padre) : QDialog(padre) {
    setObjectName("FinVaiAllaRiga");
    setWindowTitle(Traduci("Vai alla riga"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Traduci("Inserire il numero della riga:"), this));
    layout->addWidget(
        new QLabel(TraduciFormato(QStringLiteral("(da 1 a %s)"), {QString::number(righe)}), this));
    Numero = new QSpinBox(this);
    Numero->setObjectName("Numero");
    Numero->setRange(1, 999999999);
    Numero->setValue(1);
    layout->addWidget(Numero);
    auto* pulsanti = new QHBoxLayout;
    OkButton = new QPushButton(Traduci("Ok"), this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    AnnullaButton = new QPushButton(Traduci("Annulla"), this);
    AnnullaButton->setObjectName("AnnullaButton");
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);
    layout->addLayout(pulsanti);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}
