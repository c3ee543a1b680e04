#include "survey/base/TFinImpostaEditaInputPunti.h"

#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFinImpostaEditaInputPunti::TFinImpostaEditaInputPunti(bool colonne, QWidget* genitore)
    : QDialog(genitore), NomeFont(new QLabel(this)),
      ImpostaFontButton(PulsanteLavori(this, "ImpostaFontButton", "Imposta nuovo font")),
      ConfermaCancel(new QCheckBox(Traduci("Controllo sulla cancellazione delle linee"), this)),
      NascondiDescr(new QCheckBox(Traduci("Nascondi colonna Descrizione"), this)),
      NascondiNote(new QCheckBox(Traduci("Nascondi colonne Nota"), this)),
      OkButton(PulsanteLavori(this, "OkButton", "Ok")),
      AnnullaButton(PulsanteLavori(this, "AnnullaButton", "Annulla")) {
    setObjectName("FinImpostaEditaInputPunti");
    setWindowTitle(Traduci("Imposta"));
    NomeFont->setObjectName("NomeFont");
    ConfermaCancel->setObjectName("ConfermaCancel");
    NascondiDescr->setObjectName("NascondiDescr");
    NascondiNote->setObjectName("NascondiNote");
    auto* gruppo = new QGroupBox(Traduci("Font:"), this);
    auto* righeFont = new QVBoxLayout(gruppo);
    righeFont->addWidget(new QLabel(Traduci("Font attualmente impostato:"), gruppo));
    righeFont->addWidget(NomeFont);
    righeFont->addWidget(ImpostaFontButton);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);
    auto* forma = new QVBoxLayout(this);
    forma->addWidget(gruppo);
    forma->addWidget(ConfermaCancel);
    forma->addWidget(NascondiDescr);
    forma->addWidget(NascondiNote);
    forma->addLayout(pulsanti);
    NascondiDescr->setVisible(colonne);
    NascondiNote->setVisible(colonne);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ImpostaFontButton, &QPushButton::clicked, this,
            &TFinImpostaEditaInputPunti::ImpostaFontButtonClick);
}

void TFinImpostaEditaInputPunti::ImpostaFont(const QFont& font) {
    NomeFont->setText(font.family() + ", " + QString::number(font.pointSize()));
    QFont stile = NomeFont->font();
    stile.setBold(font.bold());
    stile.setItalic(font.italic());
    NomeFont->setFont(stile);
}

QFont TFinImpostaEditaInputPunti::FontScelto() const {
    const QString testo = NomeFont->text();
    bool intero = false;
    const int dimensione = testo.section(',', 1, 1).trimmed().toInt(&intero);
    QFont font(testo.section(',', 0, 0), intero && dimensione > 0 ? dimensione : 10);
    font.setBold(NomeFont->font().bold());
    font.setItalic(NomeFont->font().italic());
    return font;
}

void TFinImpostaEditaInputPunti::ImpostaFontButtonClick() {
    bool scelto = false;
    const QFont font = QFontDialog::getFont(&scelto, FontScelto(), this);
    if (scelto)
        ImpostaFont(font);
}
