/*
 * Builds a yes/no message from translated lines and starts the area division if the user agrees.
 * The constructor ties the two buttons to accept and reject, MostraFinestraDividiArea runs the
 * dialog through ConfermaFinestraModale, and AvviaDividiArea follows a positive answer.
 */
#include "survey/contours/TFinDividiArea.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/contours/VELDividiArea.h"
#include "survey/jobs/TFinModale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFinDividiArea::TFinDividiArea(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinDividiArea");
    setWindowTitle(Traduci("Dividi area"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QStringList righe;
    // The lines are translated one by one and joined afterwards, so each literal is a separate key
    // for Traduci. Some hold accented letters, hence the explicit UTF-8 decoding.
    for (const char* riga :
         {"ATTENZIONE:", "verranno prese in considerazione", "SOLO",
          "le entità presenti nel disegno:", "- PUNTI", "- CONTORNI", "- DISCONTINUITA'",
          "- POLILINEA 3D DI CONFINE", "", "Proseguire con l'elaborazione?"})
        righe.append(Traduci(QString::fromUtf8(riga)));
    Messaggio = new QLabel(righe.join('\n'), this);
    Messaggio->setObjectName("Messaggio");
    Messaggio->setAlignment(Qt::AlignCenter);
    Messaggio->setWordWrap(true);
    OkButton = Pulsante(this, "OkButton", "&Sì", nullptr, InvioPulsante::AncheAttivo);
    OkButton->setDefault(true);
    AnnullaButton = Pulsante(this, "AnnullaButton", "&No", nullptr, InvioPulsante::AncheAttivo);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);
    pulsanti->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Messaggio);
    colonna->addLayout(pulsanti);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

void MostraFinestraDividiArea() {
    // The callback is empty because the dialog has no input to read.
    if (ConfermaFinestraModale<TFinDividiArea>([](TFinDividiArea&) {}))
        AvviaDividiArea();
}
