/*
 * Asks for one or two texts in small modal dialogs of fixed size. MostraFinestraGen and
 * MostraFinestraGen2 each create a window, fill it from a DatiFinestraValori, run it, copy the
 * texts back if it was accepted and then release it. Acceptance travels in a hidden check box and
 * not in the result of exec, and the two dialogs use it in opposite ways: the first starts
 * unchecked and OK checks it, the second starts checked and Annulla clears it.
 */
#include "survey/jobs/TFinGen.h"

#include "forms/ControlliQt.h"
#include "foundation/CreazioneFinestre.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Neither Mostra function reads these codes. The 2 differs from QDialog::Rejected, which is 0 and
// is what Escape gives.
constexpr int RisultatoOk = 1;
constexpr int RisultatoAnnulla = 2;

// Needs the final size, so the constructors call it after setFixedSize. For the 308 by 88 window
// rect().center() is (153, 43); with a free area whose centre is (959, 519) the top left corner
// goes to (806, 476). Without a screen the window stays where it is.
void Centra(QWidget* finestra) {
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        finestra->move(schermo->availableGeometry().center() - finestra->rect().center());
}

} // namespace

TFinGen::TFinGen(QWidget* genitore)
    : QDialog(genitore), Scrgen(Nominato(new QLabel(this), "Scrgen")),
      edfg(Nominato(new QLineEdit(this), "edfg")), Scrnota(Nominato(new QLabel(this), "Scrnota")),
      Chiudi(Pulsante(this, "Chiudi", "&OK")), Annulla(Pulsante(this, "Annulla", "&Annulla")),
      CBox(Nominato(new QCheckBox(this), "CBox")) {
    setFixedSize(308, 88);
    QFont grassetto = Scrgen->font();
    grassetto.setBold(true);
    Scrgen->setFont(grassetto);
    Scrgen->setGeometry(4, 3, 301, 16);
    edfg->setGeometry(4, 21, 301, 22);
    Scrnota->setGeometry(4, 46, 140, 36);
    Scrnota->setWordWrap(true);
    Chiudi->setGeometry(150, 56, 75, 27);
    Annulla->setGeometry(230, 56, 75, 27);
    // Enter is handled by the edit itself: no default button may close the dialog too (the
    // buttons never become the default).
    CBox->hide();
    connect(Chiudi, &QPushButton::clicked, this, &TFinGen::ChiudiClick);
    connect(edfg, &QLineEdit::returnPressed, this, &TFinGen::ChiudiClick);
    connect(Annulla, &QPushButton::clicked, this, &TFinGen::AnnullaClick);
    Centra(this);
}

void TFinGen::ChiudiClick() {
    edfg->setFocus();
    // This mark is what makes MostraFinestraGen take the text; Enter in the edit arrives here too
    // and has the same effect as the button.
    CBox->setChecked(true);
    done(RisultatoOk);
}

void TFinGen::AnnullaClick() {
    edfg->setFocus();
    done(RisultatoAnnulla);
}

TFinGen2::TFinGen2(QWidget* genitore)
    : QDialog(genitore), EtichettaPrimo(Nominato(new QLabel(this), "EtichettaPrimo")),
      PrimoValore(Nominato(new QLineEdit(this), "PrimoValore")),
      EtichettaSecondo(Nominato(new QLabel(this), "EtichettaSecondo")),
      SecondoValore(Nominato(new QLineEdit(this), "SecondoValore")),
      Nota(Nominato(new QLabel(this), "Nota")),
      OkButton(Pulsante(this, "OkButton", "&OK", nullptr, InvioPulsante::AncheAttivo)),
      AnnullaButton(
          Pulsante(this, "AnnullaButton", "&Annulla", nullptr, InvioPulsante::AncheAttivo)),
      cbValido(Nominato(new QCheckBox(this), "cbValido")) {
    setFixedSize(302, 165);
    EtichettaPrimo->setGeometry(8, 4, 286, 16);
    PrimoValore->setGeometry(8, 22, 286, 22);
    EtichettaSecondo->setGeometry(8, 50, 286, 16);
    SecondoValore->setGeometry(8, 68, 286, 22);
    Nota->setGeometry(8, 96, 286, 30);
    Nota->setWordWrap(true);
    OkButton->setGeometry(140, 132, 75, 27);
    AnnullaButton->setGeometry(219, 132, 75, 27);
    // Here, unlike in TFinGen, Enter in either field works through the default button, so
    // returnPressed is not connected as well.
    OkButton->setDefault(true);
    cbValido->hide();
    // OK leaves cbValido alone and relies on MostraFinestraGen2 having checked it before exec.
    connect(OkButton, &QPushButton::clicked, this, [this] { done(RisultatoOk); });
    connect(AnnullaButton, &QPushButton::clicked, this, &TFinGen2::AnnullaButtonClick);
    Centra(this);
}

void TFinGen2::AnnullaButtonClick() {
    cbValido->setChecked(false);
    done(RisultatoAnnulla);
}

bool MostraFinestraGen(DatiFinestraValori& dati) {
    TFinGen* finestra = nullptr;
    // Without a window the answer is the same as for Annulla, and dati is left untouched.
    if (!CreaFinestra(finestra))
        return false;
    finestra->setWindowTitle(dati.Titolo);
    // value() gives an empty text when the caller supplied fewer labels or values, so short lists
    // are allowed.
    finestra->Scrgen->setText(dati.Etichette.value(0));
    finestra->Scrnota->setText(dati.Etichette.value(1));
    finestra->edfg->setText(dati.Valori.value(0));
    finestra->CBox->setChecked(false);
    finestra->edfg->setFocus();
    finestra->exec();
    const bool accettato = finestra->CBox->isChecked();
    // The whole list is replaced by the single text, so further values passed in are dropped;
    // after Annulla the caller keeps its own. The text must be read before EliminaFinestra.
    if (accettato)
        dati.Valori = QStringList{finestra->edfg->text()};
    EliminaFinestra(finestra);
    return accettato;
}

bool MostraFinestraGen2(DatiFinestraValori& dati) {
    TFinGen2* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return false;
    finestra->setWindowTitle(dati.Titolo);
    finestra->EtichettaPrimo->setText(dati.Etichette.value(0));
    finestra->EtichettaSecondo->setText(dati.Etichette.value(1));
    finestra->Nota->setText(dati.Etichette.value(2));
    finestra->PrimoValore->setText(dati.Valori.value(0));
    finestra->SecondoValore->setText(dati.Valori.value(1));
    // A new check box is unchecked, so without this line even OK would return false.
    finestra->cbValido->setChecked(true);
    finestra->PrimoValore->setFocus();
    finestra->exec();
    const bool accettato = finestra->cbValido->isChecked();
    if (accettato)
        dati.Valori = QStringList{finestra->PrimoValore->text(), finestra->SecondoValore->text()};
    EliminaFinestra(finestra);
    return accettato;
}
