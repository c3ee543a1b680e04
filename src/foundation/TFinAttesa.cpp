#include "foundation/TFinAttesa.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int LarghezzaClient = 382;
constexpr int AltezzaBarra = 25;
constexpr int DistanzaDalFondo = 40;

// A gauge with no range would show Qt's busy animation: keep it empty instead.
void ImpostaBarra(QProgressBar* barra, int massimo, int progresso) {
    if (massimo <= 0) {
        barra->setRange(0, 1);
        barra->setValue(0);
        return;
    }
    barra->setRange(0, massimo);
    barra->setValue(std::clamp(progresso, 0, massimo));
}

} // namespace

TFinAttesa::TFinAttesa(QWidget* genitore)
    : QDialog(genitore, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Messaggio(new QLabel(this)), Barra(new QProgressBar(this)) {
    setCursor(Qt::WaitCursor);
    Messaggio->setObjectName("Messaggio");
    Messaggio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Messaggio->setWordWrap(true);
    Barra->setObjectName("Barra");
    Barra->setTextVisible(false);
    QPalette colori = Barra->palette();
    colori.setColor(QPalette::Highlight, Qt::blue);
    Barra->setPalette(colori);
}

void TFinAttesa::Mostra(const DatiFinestraAttesa& dati) {
    setWindowTitle(dati.Titolo);
    Messaggio->setText(dati.Messaggio);
    ImpostaBarra(Barra, dati.Massimo, dati.Progresso);
    Disponi();
    show();
    Posiziona(dati.InBasso);
    repaint();
    // All events, the user's input too: while the window is up the program's filter holds
    // that input back and notes Esc. Input set aside instead would wait, on X11, for some
    // other event to come before Qt looked at it again: an Esc pressed during a long
    // computation would reach the window behind only when the computation had ended.
    QCoreApplication::processEvents();
}

// The label takes the height of its text (an empty one still takes a line); the gauge
// sits 2 pixels below it.
void TFinAttesa::Disponi() {
    const QString testo = Messaggio->text().isEmpty() ? QStringLiteral(" ") : Messaggio->text();
    const int altezzaTesto = Messaggio->fontMetrics()
                                 .boundingRect(QRect(0, 0, LarghezzaClient, QWIDGETSIZE_MAX),
                                               Qt::AlignHCenter | Qt::TextWordWrap, testo)
                                 .height();
    Messaggio->setGeometry(0, 0, LarghezzaClient, altezzaTesto);
    Barra->setGeometry(0, altezzaTesto + 2, LarghezzaClient, AltezzaBarra);
    setFixedSize(LarghezzaClient, altezzaTesto + 2 + AltezzaBarra);
}

void TFinAttesa::Posiziona(bool inBasso) {
    const QRect schermo = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    const QSize finestra = frameGeometry().size();
    const int sinistra = schermo.left() + (schermo.width() - finestra.width()) / 2;
    const int alto = inBasso
                         ? schermo.top() + schermo.height() - finestra.height() - DistanzaDalFondo
                         : schermo.top() + (schermo.height() - finestra.height()) / 2;
    move(sinistra, alto);
}
