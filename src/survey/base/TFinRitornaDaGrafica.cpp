/*
 * Manages one floating window whose button enters a stored command again. MostraRitornoDaGrafica
 * gets the window, sets its face and code and shows it; the show event then runs FormShow, which
 * sizes the button and places the window by the drawing. A click hides the window and passes the
 * code to EseguiComandoRitorno.
 */
#include "survey/base/TFinRitornaDaGrafica.h"

#include "foundation/CreazioneFinestre.h"
#include "platform/Traduzione.h"
#include "survey/base/VELRitornaDaGrafica.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPushButton>
#include <QShowEvent>

namespace {

TFinRitornaDaGrafica* Finestra = nullptr;

// The drawing of the main window, whose lower right corner the button sits under.
QWidget* AreaDelDisegno() {
    // The first main window with a descendant of this name wins; on null FormShow leaves the
    // window where it is.
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (auto* principale = qobject_cast<QMainWindow*>(finestra))
            if (QWidget* disegno = principale->findChild<QWidget*>("Disegno"))
                return disegno;
    return nullptr;
}

} // namespace

TFinRitornaDaGrafica::TFinRitornaDaGrafica(QWidget* genitore)
    : QWidget(genitore, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("FinRitornaDaGrafica");
    QFont carattere = font();
    carattere.setBold(true);
    setFont(carattere);
    QPalette colori = palette();
    colori.setColor(QPalette::ButtonText, Qt::red);
    setPalette(colori);
    RitornaButton = new QPushButton(this);
    RitornaButton->setObjectName("RitornaButton");
    RitornaButton->setGeometry(0, 0, 85, 25);
    connect(RitornaButton, &QPushButton::clicked, this, &TFinRitornaDaGrafica::RitornaButtonClick);
}

void TFinRitornaDaGrafica::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Spontaneous events come from the window system, as on a restore; the layout is redone only
    // when the program shows the window.
    if (!evento->spontaneous())
        FormShow();
}

void TFinRitornaDaGrafica::FormShow() {
    // Measured before the text can be cleared below; a caption 60 pixels wide gives a button of
    // 80.
    const int larghezza = QFontMetrics(font()).horizontalAdvance(RitornaButton->text()) + 20;
    if (Codice > UltimoRitornoConDidascalia) {
        // The window is reused, so each branch clears the face an earlier request may have left.
        RitornaButton->setText(QString());
        RitornaButton->setFixedSize(44, 44);
        RitornaButton->setIconSize(QSize(32, 32));
    } else {
        RitornaButton->setIcon(QIcon());
        RitornaButton->setFixedSize(larghezza, 25);
    }
    RitornaButton->move(0, 0);
    setFixedSize(RitornaButton->size());
    if (QWidget* disegno = AreaDelDisegno()) {
        // With the corner at (1000, 700) and a window 44 wide, the window goes to (956, 705).
        const QPoint angolo = disegno->mapToGlobal(QPoint(disegno->width(), disegno->height()));
        move(angolo.x() - width(), angolo.y() + 5);
    }
}

void TFinRitornaDaGrafica::RitornaButtonClick() {
    // Hidden before the command runs, so that a request to show the button made during the command
    // is not undone.
    hide();
    EseguiComandoRitorno(Codice);
}

void MostraRitornoDaGrafica(int codice, const QString& didascalia, const QIcon& glifo) {
    if (!CreaFinestra(Finestra))
        return;
    if (codice > UltimoRitornoConDidascalia) {
        Finestra->RitornaButton->setIcon(glifo);
    } else {
        Finestra->RitornaButton->setText(Traduci(didascalia));
    }
    // Must be set before show(), because FormShow chooses the layout from it.
    Finestra->Codice = codice;
    // Its layout follows the face only when it becomes visible.
    Finestra->hide();
    Finestra->show();
    Finestra->raise();
}

TFinRitornaDaGrafica* FinestraRitornoDaGrafica() {
    return Finestra;
}
