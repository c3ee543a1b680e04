#include "FinestraBench.h"

#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "shell/TFinPrincipale.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> Casa;
std::unique_ptr<TFinPrincipale> FinestraAperta;
// The interface the window installs as it is made: between rows the program goes back to the
// silent one, so each row that works through the window installs it again.
Interfaccia* InterfacciaFinestra = nullptr;

} // namespace

TFinPrincipale& FinestraPrincipaleBench(QSize dimensione) {
    if (!FinestraAperta) {
        Casa = std::make_unique<QTemporaryDir>();
        const QString cartella = Casa->path() + "/zov/";
        PreparaCartellaProgramma(cartella);
        FinestraAperta = std::make_unique<TFinPrincipale>(cartella, QStringList());
        FinestraAperta->resize(dimensione);
        InterfacciaFinestra = &UI();
        FinestraAperta->show();
        QApplication::processEvents();
        qAddPostRoutine([] {
            FinestraAperta.reset();
            Casa.reset();
        });
    }
    ImpostaInterfaccia(InterfacciaFinestra);
    return *FinestraAperta;
}
