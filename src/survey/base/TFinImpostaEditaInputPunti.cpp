/*
 * Runs a small settings dialog whose label NomeFont is itself the store of the chosen font.
 * ImpostaFont writes family and size into the label's text and bold and italic into its style, and
 * FontScelto rebuilds a font from both. The button handler passes that font through the font
 * dialog and writes the answer back.
 */
#include "survey/base/TFinImpostaEditaInputPunti.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFinImpostaEditaInputPunti::TFinImpostaEditaInputPunti(bool colonne, QWidget* genitore)
    : FinestraModulo(genitore), NomeFont(EtichettaNominata(this, "NomeFont")),
      ImpostaFontButton(Pulsante(this, "ImpostaFontButton", "Imposta nuovo font")),
      ConfermaCancel(
          CasellaNominata(this, "ConfermaCancel", "Controllo sulla cancellazione delle linee")),
      NascondiDescr(CasellaNominata(this, "NascondiDescr", "Nascondi colonna Descrizione")),
      NascondiNote(CasellaNominata(this, "NascondiNote", "Nascondi colonne Nota")) {
    CreaOkAnnulla();
    setObjectName("FinImpostaEditaInputPunti");
    setWindowTitle(Traduci("Imposta"));
    auto* gruppo = new QGroupBox(Traduci("Font:"), this);
    auto* righeFont = new QVBoxLayout(gruppo);
    righeFont->addWidget(new QLabel(Traduci("Font attualmente impostato:"), gruppo));
    righeFont->addWidget(NomeFont);
    righeFont->addWidget(ImpostaFontButton);
    auto* forma = Impila(this, {gruppo, ConfermaCancel, NascondiDescr, NascondiNote});
    forma->addLayout(RigaPulsanti());
    // Hiding a check box leaves its state alone, so what the caller set can still be read back.
    NascondiDescr->setVisible(colonne);
    NascondiNote->setVisible(colonne);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ImpostaFontButton, &QPushButton::clicked, this,
            &TFinImpostaEditaInputPunti::ImpostaFontButtonClick);
}

void TFinImpostaEditaInputPunti::ImpostaFont(const QFont& font) {
    // A font sized in pixels has point size -1: the text then ends in ", -1" and FontScelto
    // answers with size 10.
    NomeFont->setText(font.family() + ", " + QString::number(font.pointSize()));
    QFont stile = NomeFont->font();
    stile.setBold(font.bold());
    stile.setItalic(font.italic());
    NomeFont->setFont(stile);
}

QFont TFinImpostaEditaInputPunti::FontScelto() const {
    const QString testo = NomeFont->text();
    bool intero = false;
    // From "Arial, 12" the second section is " 12", trimmed to 12; without a comma it is empty and
    // the conversion fails.
    const int dimensione = testo.section(',', 1, 1).trimmed().toInt(&intero);
    QFont font(testo.section(',', 0, 0), intero && dimensione > 0 ? dimensione : 10);
    font.setBold(NomeFont->font().bold());
    font.setItalic(NomeFont->font().italic());
    return font;
}

void TFinImpostaEditaInputPunti::ImpostaFontButtonClick() {
    bool scelto = false;
    const QFont font = QFontDialog::getFont(&scelto, FontScelto(), this);
    // On cancel the label stays as it was.
    if (scelto)
        ImpostaFont(font);
}
