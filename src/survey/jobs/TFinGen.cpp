#include "survey/jobs/TFinGen.h"

#include "forms/ControlliQt.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int RisultatoOk = 1;
constexpr int RisultatoAnnulla = 2;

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
    CBox->setChecked(true);
    done(RisultatoOk);
}

void TFinGen::AnnullaClick() {
    edfg->setFocus();
    done(RisultatoAnnulla);
}

TFinGen2::TFinGen2(QWidget* genitore)
    : QDialog(genitore), Label1(Nominato(new QLabel(this), "Label1")),
      Edit1(Nominato(new QLineEdit(this), "Edit1")), Label2(Nominato(new QLabel(this), "Label2")),
      Edit2(Nominato(new QLineEdit(this), "Edit2")), Label3(Nominato(new QLabel(this), "Label3")),
      Button1(Pulsante(this, "Button1", "&OK", nullptr, InvioPulsante::AncheAttivo)),
      Button2(Pulsante(this, "Button2", "&Annulla", nullptr, InvioPulsante::AncheAttivo)),
      cbValido(Nominato(new QCheckBox(this), "cbValido")) {
    setFixedSize(302, 165);
    Label1->setGeometry(8, 4, 286, 16);
    Edit1->setGeometry(8, 22, 286, 22);
    Label2->setGeometry(8, 50, 286, 16);
    Edit2->setGeometry(8, 68, 286, 22);
    Label3->setGeometry(8, 96, 286, 30);
    Label3->setWordWrap(true);
    Button1->setGeometry(140, 132, 75, 27);
    Button2->setGeometry(219, 132, 75, 27);
    Button1->setDefault(true);
    cbValido->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { done(RisultatoOk); });
    connect(Button2, &QPushButton::clicked, this, &TFinGen2::Button2Click);
    Centra(this);
}

void TFinGen2::Button2Click() {
    cbValido->setChecked(false);
    done(RisultatoAnnulla);
}

bool MostraFinestraGen(DatiFinestraValori& dati) {
    TFinGen* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return false;
    finestra->setWindowTitle(dati.Titolo);
    finestra->Scrgen->setText(dati.Etichette.value(0));
    finestra->Scrnota->setText(dati.Etichette.value(1));
    finestra->edfg->setText(dati.Valori.value(0));
    finestra->CBox->setChecked(false);
    finestra->edfg->setFocus();
    finestra->exec();
    const bool accettato = finestra->CBox->isChecked();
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
    finestra->Label1->setText(dati.Etichette.value(0));
    finestra->Label2->setText(dati.Etichette.value(1));
    finestra->Label3->setText(dati.Etichette.value(2));
    finestra->Edit1->setText(dati.Valori.value(0));
    finestra->Edit2->setText(dati.Valori.value(1));
    finestra->cbValido->setChecked(true);
    finestra->Edit1->setFocus();
    finestra->exec();
    const bool accettato = finestra->cbValido->isChecked();
    if (accettato)
        dati.Valori = QStringList{finestra->Edit1->text(), finestra->Edit2->text()};
    EliminaFinestra(finestra);
    return accettato;
}
