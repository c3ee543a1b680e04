/*
 * Builds the progress window once, with fixed positions, and then refreshes it on each call with
 * new data. The second gauge sits in a panel of its own at the bottom, so hiding that panel and
 * shortening the window is enough to show a single gauge. The widgets are children of the window
 * or of its panels, and Qt deletes them with it.
 */
#include "foundation/TFProgBar.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {

// Sizes in pixels. The stacked heights give a window of 40 + 85 = 125 with one gauge and 125 + 78
// = 203 with two.
constexpr int Larghezza = 400;
constexpr int AltezzaLbGen = 40;
constexpr int AltezzaPnlBar1 = 85;
constexpr int AltezzaPnlBar2 = 78;
constexpr int AltezzaEtichetta = 40;
constexpr int AltezzaBarra = 25;
constexpr int Margine = 8;

QFrame* CreaPannello(QWidget* genitore, const char* nome, int alto, int altezza) {
    auto* pannello = new QFrame(genitore);
    pannello->setObjectName(nome);
    pannello->setGeometry(0, alto, Larghezza, altezza);
    return pannello;
}

QLabel* CreaEtichetta(QWidget* genitore, const char* nome, Qt::Alignment verticale) {
    auto* etichetta = new QLabel(genitore);
    etichetta->setObjectName(nome);
    etichetta->setGeometry(Margine, 0, Larghezza - 2 * Margine, AltezzaEtichetta);
    etichetta->setAlignment(Qt::AlignHCenter | verticale);
    etichetta->setWordWrap(true);
    return etichetta;
}

QProgressBar* CreaBarra(QWidget* genitore, const char* nome, const QColor& colore) {
    auto* barra = new QProgressBar(genitore);
    barra->setObjectName(nome);
    // Relative to the panel: the gauge runs from 48 to 73 down, which must stay within the lower
    // of the two panels, 78 high.
    barra->setGeometry(Margine, AltezzaEtichetta + Margine, Larghezza - 2 * Margine, AltezzaBarra);
    barra->setRange(0, 100);
    barra->setValue(0);
    QPalette colori = barra->palette();
    colori.setColor(QPalette::Highlight, colore);
    barra->setPalette(colori);
    return barra;
}

} // namespace

// Members are initialised in the order the class declares them, so each panel must be declared
// before the label and gauge that take it as parent. The window flags leave a title bar without a
// close button.
TFProgBar::TFProgBar(QWidget* genitore)
    : QDialog(genitore, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      LbGen(CreaEtichetta(this, "LbGen", Qt::AlignVCenter)),
      PnlBar1(CreaPannello(this, "PnlBar1", AltezzaLbGen, AltezzaPnlBar1)),
      LbBar1(CreaEtichetta(PnlBar1, "LbBar1", Qt::AlignBottom)),
      Bar1(CreaBarra(PnlBar1, "Bar1", QColor(0, 0, 128))),
      PnlBar2(CreaPannello(this, "PnlBar2", AltezzaLbGen + AltezzaPnlBar1, AltezzaPnlBar2)),
      LbBar2(CreaEtichetta(PnlBar2, "LbBar2", Qt::AlignBottom)),
      Bar2(CreaBarra(PnlBar2, "Bar2", Qt::blue)) {
    setWindowTitle(QStringLiteral("ProgressBar"));
    LbGen->setGeometry(0, 0, Larghezza, AltezzaLbGen);
    // A label does not fill its own background by default; without this the white set below would
    // not show.
    LbGen->setAutoFillBackground(true);
    QPalette bianco = LbGen->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    LbGen->setPalette(bianco);
}

void TFProgBar::Mostra(const DatiBarraProgresso& dati) {
    setWindowTitle(dati.Titolo);
    LbGen->setText(dati.Messaggio);
    LbBar1->setText(dati.TestoBarra1);
    LbBar2->setText(dati.TestoBarra2);
    // QProgressBar ignores a value outside its range, here 0 to 100, and keeps the previous one.
    Bar1->setValue(dati.Percentuale1);
    Bar2->setValue(dati.Percentuale2);
    PnlBar2->setVisible(dati.DueBarre);
    const int altezza = AltezzaLbGen + AltezzaPnlBar1 + (dati.DueBarre ? AltezzaPnlBar2 : 0);
    setFixedSize(Larghezza, altezza);
    show();
    const QRect schermo = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    // Taken after show(), since the frame's size is not reliably known before the window is on
    // screen.
    QRect finestra = frameGeometry();
    finestra.moveCenter(schermo.center());
    move(finestra.topLeft());
    repaint();
    // All events, the user's input too: while the window is up the program's filter holds
    // that input back and notes Esc. Input set aside instead would wait, on X11, for some
    // other event to come before Qt looked at it again: an Esc pressed during a long
    // computation would reach the window behind only when the computation had ended.
    QCoreApplication::processEvents();
}
