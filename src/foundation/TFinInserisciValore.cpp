/*
 * Runs one dialog in two forms: a typed value, or a choice from a closed list. Each function
 * creates the window, adapts the combo box, waits in exec() for Ok or Annulla, copies the result
 * out and only then disposes of the window. The caller's text is written on confirmation alone.
 */
#include "foundation/TFinInserisciValore.h"

#include "foundation/CreazioneFinestre.h"
#include "platform/Traduzione.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TFinInserisciValore::TFinInserisciValore(QWidget* genitore)
    : QDialog(genitore), Messaggio(new QLabel(this)), Valore(new QComboBox(this)),
      OkButton(new QPushButton(Traduci(QStringLiteral("Ok")), this)),
      AnnullaButton(new QPushButton(Traduci(QStringLiteral("Annulla")), this)) {
    Messaggio->setObjectName(QStringLiteral("Messaggio"));
    Valore->setObjectName(QStringLiteral("Valore"));
    OkButton->setObjectName(QStringLiteral("OkButton"));
    AnnullaButton->setObjectName(QStringLiteral("AnnullaButton"));

    setFixedSize(430, 100);
    Messaggio->setGeometry(10, 10, 320, 40);
    Messaggio->setWordWrap(true);
    Valore->setGeometry(10, 60, 200, 24);
    Valore->setEditable(true);
    // Pressing Enter in an editable combo box would otherwise add the typed text to its list.
    Valore->setInsertPolicy(QComboBox::NoInsert);
    OkButton->setGeometry(340, 10, 80, 27);
    OkButton->setDefault(true);
    AnnullaButton->setGeometry(340, 45, 80, 27);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);

    // The available area leaves out taskbars and the like; with no screen the position is left to
    // the system.
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
}

void TFinInserisciValore::DisponiEsteso() {
    // With the button at 340 the width is 325, so from 5 the field ends at 330. Moving the button
    // moves this edge too.
    Valore->setGeometry(5, Valore->y(), OkButton->x() - 15, Valore->height());
}

bool MostraFinestraInserisciValore(const QString& titolo, const QString& richiesta, QString& valore,
                                   bool esteso) {
    TFinInserisciValore* finestra = nullptr;
    // When no window can be created the answer is the same as for a cancel.
    if (!CreaFinestra(finestra))
        return false;
    finestra->setWindowTitle(titolo);
    finestra->Messaggio->setText(richiesta);
    finestra->Valore->setEditText(valore);
    if (esteso)
        finestra->DisponiEsteso();
    finestra->Valore->setFocus();
    const bool confermato = finestra->exec() == QDialog::Accepted;
    // The text has to be read before the window is disposed of below.
    if (confermato)
        valore = finestra->Valore->currentText();
    EliminaFinestra(finestra);
    return confermato;
}

bool MostraFinestraSceltaValore(const QString& titolo, const QString& richiesta,
                                const QStringList& voci, QString& valore) {
    TFinInserisciValore* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return false;
    finestra->setWindowTitle(titolo);
    finestra->Messaggio->setText(richiesta);
    finestra->Valore->setEditable(false);
    finestra->Valore->addItems(voci);
    // Filling an empty combo box selects its first item; clearing that makes the user choose
    // explicitly.
    finestra->Valore->setCurrentIndex(-1);
    finestra->Valore->setFocus();
    // Ok with nothing selected counts as a cancel, so an empty list can never return true.
    const bool confermato =
        finestra->exec() == QDialog::Accepted && finestra->Valore->currentIndex() >= 0;
    if (confermato)
        valore = finestra->Valore->currentText();
    EliminaFinestra(finestra);
    return confermato;
}
