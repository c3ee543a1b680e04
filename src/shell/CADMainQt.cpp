/*
 * Starts the program and runs it to its exit code, with the language set-up and the service check
 * as steps that can be called alone. The language comes first, then the hand-over to a running
 * instance, the registration of services and its check, the program folder, and last the main
 * window and the message loop. A step that fails shows a box and ends with 1; a successful
 * hand-over ends with 0.
 */
#include "shell/CADMainQt.h"

#include "forms/DialoghiFileQt.h"
#include "platform/IstanzaSingolaQt.h"
#include "platform/Percorsi.h"
#include "shell/CADMain.h"
#include "shell/TFinPresent2.h"
#include "shell/TFinPrincipale.h"

#include "gnss/MappaLuoghiQt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

bool CaricaTraduzioniQt() {
    // Static because Qt keeps only a pointer to an installed translator; once it is loaded, later
    // calls return true without installing it again.
    static QTranslator traduzioni;
    if (!traduzioni.isEmpty())
        return true;
    if (!traduzioni.load(LinguaProgramma(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&traduzioni);
}

bool ImpostaLinguaProgramma() {
    // The dialogs' numbers, dates and names of file kinds; files and the command line keep
    // "." whatever the locale.
    QLocale::setDefault(LinguaProgramma());
    return CaricaTraduzioniQt();
}

bool ServiziProgrammaCompleti() {
    const QStringList mancanti = ServiziProgrammaMancanti();
    if (mancanti.isEmpty())
        return true;
    QMessageBox::critical(nullptr, TitoloApplicazione,
                          QStringLiteral("Servizi interni non registrati: %1")
                              .arg(mancanti.join(QStringLiteral(", "))));
    return false;
}

int EseguiProgramma(int argc, char* argv[]) {
    PreparaMotoreWeb();
    QApplication applicazione(argc, argv);
    ImpostaLinguaProgramma();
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
    if (!ServiziProgrammaCompleti())
        return 1;
    // The wait cursor is restored on both ways out, before the error box and once the window is
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!PreparaCartellaProgramma(cartella)) {
        QApplication::restoreOverrideCursor();
        QMessageBox::critical(
            nullptr, TitoloApplicazione,
            QStringLiteral("Impossibile creare la cartella del programma %1").arg(cartella));
        return 1;
    }
    ImpostaPresentazioneAvvio(MostraPresentazione);
    // Declared after the application and the instance channel, so the window is destroyed before
    // either of them.
    TFinPrincipale principale(cartella, argomenti);
    QObject::connect(&istanza, &IstanzaSingola::AttivazioneRichiesta, &principale,
                     &TFinPrincipale::AttivazioneRichiesta);
    principale.show();
    QApplication::restoreOverrideCursor();
    const int esito = QApplication::exec();
    // A termination asked for by the window overrides the loop's own result with 1.
    return principale.TerminazioneRichiesta() ? 1 : esito;
}
