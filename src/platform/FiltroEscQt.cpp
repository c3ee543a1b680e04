#include "platform/FiltroEscQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

bool InputUtente(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The top-level widget shown in a native window; null for a window of no widget.
QWidget* FinestraDi(const QWindow* nativa) {
    const QWidgetList finestre = QApplication::topLevelWidgets();
    const auto trovata = std::find_if(finestre.begin(), finestre.end(),
                                      [nativa](QWidget* w) { return w->windowHandle() == nativa; });
    return trovata == finestre.end() ? nullptr : *trovata;
}

bool TastoEsc(QEvent* evento) {
    return evento->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape;
}

} // namespace

FiltroEsc& FiltroEsc::Istanza() {
    static FiltroEsc filtro;
    return filtro;
}

void FiltroEsc::Attiva() {
    if (Attivo)
        return;
    Attivo = true;
    EscPremuto = false;
    ModaleGiaAperta = QApplication::activeModalWidget();
    qApp->installEventFilter(this);
}

void FiltroEsc::Disattiva() {
    if (!Attivo)
        return;
    // Input typed while the work ran and not yet delivered is held back like the rest: an
    // Esc pressed at the end of the work must not reach the window that follows it.
    QCoreApplication::processEvents();
    EscPremuto = false;
    Attivo = false;
    qApp->removeEventFilter(this);
}

bool FiltroEsc::LeggiEAzzera() {
    // Without a work's window nothing holds the input back: delivered now, an Esc or a click
    // would reach the dialog that started the work (its Annulla closing the tables the work
    // is writing) in the middle of it. It waits for the event loop, as typed input does.
    if (!Attivo)
        return false;
    QCoreApplication::processEvents();
    const bool premuto = EscPremuto;
    EscPremuto = false;
    return premuto;
}

bool FiltroEsc::eventFilter(QObject* destinatario, QEvent* evento) {
    const bool scorciatoia = evento->type() == QEvent::ShortcutOverride;
    if ((!scorciatoia && !InputUtente(evento->type())) || Consentito(destinatario))
        return false;
    // Accepting the override keeps shortcuts from firing: the key then arrives as a
    // key press and is held back like any other.
    if (scorciatoia) {
        evento->accept();
        return true;
    }
    if (TastoEsc(evento))
        EscPremuto = true;
    return true;
}

// Input for a modal window opened while the work runs (its question, a viewer) goes through,
// and so does input for the popups it opens (a menu of its menu bar, the list of a combo box):
// a popup takes the mouse and the keyboard, and held back it would leave the window frozen.
bool FiltroEsc::Consentito(QObject* destinatario) const {
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale || modale == ModaleGiaAperta)
        return false;
    QWidget* finestra = nullptr;
    if (auto* widget = qobject_cast<QWidget*>(destinatario))
        finestra = widget->window();
    else if (auto* nativa = qobject_cast<QWindow*>(destinatario))
        finestra = FinestraDi(nativa);
    // A popup belongs to the window of the widget that opened it.
    while (finestra && finestra->windowType() == Qt::Popup && finestra->parentWidget())
        finestra = finestra->parentWidget()->window();
    return finestra == modale;
}
