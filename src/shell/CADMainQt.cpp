#include "shell/CADMainQt.h"

#include "foundation/CADServizi.h"
#include "platform/IstanzaSingolaQt.h"
#include "platform/Percorsi.h"
#include "shell/CADMain.h"
#include "shell/TFinPrincipale.h"

#include <QApplication>
#include <QMessageBox>

int EseguiProgramma(int argc, char* argv[]) {
    QApplication applicazione(argc, argv);
    const QStringList argomenti = QApplication::arguments().mid(1);

    // A second start hands its arguments to the running program and ends, touching no
    // settings file.
    const QString cartella = CartellaProgrammaPredefinita();
    IstanzaSingola istanza(NomeIstanza, cartella);
    if (istanza.InoltraAdAltraIstanza(argomenti))
        return 0;
    istanza.Ascolta();

    QApplication::setApplicationName(TitoloApplicazione);
    RegistraServiziProgramma();
    if (const QStringList mancanti = ServiziDisegnoMancanti(); !mancanti.isEmpty()) {
        QMessageBox::critical(nullptr, TitoloApplicazione,
                              QStringLiteral("Servizi interni non registrati: %1")
                                  .arg(mancanti.join(QStringLiteral(", "))));
        return 1;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!PreparaCartellaProgramma(cartella)) {
        QApplication::restoreOverrideCursor();
        QMessageBox::critical(
            nullptr, TitoloApplicazione,
            QStringLiteral("Impossibile creare la cartella del programma %1").arg(cartella));
        return 1;
    }
    TFinPrincipale principale(cartella, argomenti);
    QObject::connect(&istanza, &IstanzaSingola::AttivazioneRichiesta, &principale,
                     &TFinPrincipale::AttivazioneRichiesta);
    principale.show();
    QApplication::restoreOverrideCursor();
    const int esito = QApplication::exec();
    return principale.TerminazioneRichiesta() ? 1 : esito;
}
