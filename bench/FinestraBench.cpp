#include "FinestraBench.h"

#include "platform/Percorsi.h"
#include "shell/TFinPrincipale.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> Casa;
std::unique_ptr<TFinPrincipale> FinestraAperta;

} // namespace

TFinPrincipale& FinestraPrincipaleBench(QSize dimensione) {
    if (!FinestraAperta) {
        Casa = std::make_unique<QTemporaryDir>();
        const QString cartella = Casa->path() + "/zov/";
        PreparaCartellaProgramma(cartella);
        FinestraAperta = std::make_unique<TFinPrincipale>(cartella, QStringList());
        FinestraAperta->resize(dimensione);
        FinestraAperta->show();
        QApplication::processEvents();
        qAddPostRoutine([] {
            FinestraAperta.reset();
            Casa.reset();
        });
    }
    return *FinestraAperta;
}
