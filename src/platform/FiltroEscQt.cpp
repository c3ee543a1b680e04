#include "platform/FiltroEscQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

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

// Input for a modal box opened while the work runs (its question) goes through.
bool FiltroEsc::Consentito(QObject* destinatario) const {
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale || modale == ModaleGiaAperta)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(destinatario))
        return widget->window() == modale;
    if (auto* finestra = qobject_cast<QWindow*>(destinatario))
        return finestra == modale->windowHandle();
    return false;
}
