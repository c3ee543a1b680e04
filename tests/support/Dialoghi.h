#pragma once
// Answers the next modal dialog of a test that fits: the action runs on the dialog as soon
// as it is up, inside its own event loop.
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class QWidget;

void QuandoAppareDialogo(std::function<bool(QWidget*)> adatto,
                         std::function<void(QWidget*)> azione);
// The action on the next modal dialog of class T.
template <class T> void QuandoAperto(std::function<void(T&)> azione) {
    QuandoAppareDialogo([](QWidget* dialogo) { return qobject_cast<T*>(dialogo) != nullptr; },
                        [azione](QWidget* dialogo) { azione(*qobject_cast<T*>(dialogo)); });
}
// Clicks the button of the next modal dialog whose object name is given.
void PremiNelProssimoDialogo(const QString& nomePulsante);
// Answers the next file dialog with that file.
void ScegliFileNelProssimoDialogo(const QString& file);
// The text of the next message box, answered with the button of the Win32 answer code.
void RispondiAlMessaggio(int risposta, QString* testo = nullptr, QString* titolo = nullptr);
// The caption and text of the message box that `azione` leads to, answered with OK; the box
// may come later, from a program that ends after the action (empty texts after a minute
// without it).
std::pair<QString, QString> TitoloETestoDelMessaggio(const std::function<void()>& azione);
