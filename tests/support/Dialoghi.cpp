/*
 * Lets a test answer modal dialogs that block the code which opens them. The helpers must be
 * called before the action that leads to the dialog: QuandoAppareDialogo starts a timer, and the
 * timer fires inside the dialog's own event loop. The other functions only supply a test for the
 * fitting dialog and an action on it.
 */
#include "support/Dialoghi.h"

#include "platform/Interfaccia.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

void QuandoAppareDialogo(std::function<bool(QWidget*)> adatto,
                         std::function<void(QWidget*)> azione) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, adatto, azione] {
        QWidget* dialogo = QApplication::activeModalWidget();
        if (!dialogo || !adatto(dialogo))
            return;
        // Stopped before the action, which may run an event loop of its own in which the timer
        // would fire again on the same dialog.
        timer->stop();
        timer->deleteLater();
        azione(dialogo);
    });
    timer->start();
}

void PremiNelProssimoDialogo(const QString& nomePulsante) {
    QuandoAppareDialogo(
        [nomePulsante](QWidget* dialogo) {
            return dialogo->findChild<QAbstractButton*>(nomePulsante) != nullptr;
        },
        [nomePulsante](QWidget* dialogo) {
            dialogo->findChild<QAbstractButton*>(nomePulsante)->click();
        });
}

void ScegliFileNelProssimoDialogo(const QString& file) {
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<QFileDialog*>(d) != nullptr; },
        [file](QWidget* d) {
            auto* dialogo = static_cast<QFileDialog*>(d);
            // The folder is set on the dialog, so the name field needs only the bare file name.
            dialogo->setDirectory(QFileInfo(file).absolutePath());
            dialogo->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(file).fileName());
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialogo, "accept");
        });
}

void RispondiAlMessaggio(int risposta, QString* testo, QString* titolo) {
    QuandoAppareDialogo([](QWidget* dialogo) { return qobject_cast<QMessageBox*>(dialogo); },
                        [=](QWidget* dialogo) {
                            auto* box = qobject_cast<QMessageBox*>(dialogo);
                            if (testo)
                                *testo = box->text();
                            if (titolo)
                                *titolo = box->windowTitle();
                            // Buttons are found by object name: IDOK, which is 1, looks for
                            // "Risposta1".
                            const QString nome = QStringLiteral("Risposta%1").arg(risposta);
                            if (auto* pulsante = box->findChild<QAbstractButton*>(nome))
                                pulsante->click();
                        });
}

std::pair<QString, QString> TitoloETestoDelMessaggio(const std::function<void()>& azione) {
    QString testo, titolo;
    RispondiAlMessaggio(IDOK, &testo, &titolo);
    // A box shown during the action is answered before it returns; one that comes later is
    // answered during the wait below.
    azione();
    // An empty text tells the caller that no message came.
    (void)QTest::qWaitFor([&testo] { return !testo.isEmpty(); }, 60000);
    return {titolo, testo};
}
