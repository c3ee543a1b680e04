/*
 * Turns FTP commands into true-or-false answers, with the reason for a failure kept in
 * UltimoErrore. Operations call Connetti first and ignore its answer, because the command that
 * follows gives the result. Esiste works from a folder listing, and Scarica and Invia consult it
 * before they transfer anything.
 */
#include "survey/jobs/VELConnServer.h"

#include "platform/ClienteFtp.h"
#include "platform/SostituzioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int LimiteElencoServerMs = LimiteElencoServerPredefinito;

// "lavori" becomes "/lavori/", while an empty setting becomes "/" alone, because the slash put in
// front already closes it.
QString RadiceServer() {
    QString radice = ZovIni::RadiceFtp.Valore().trimmed();
    if (!radice.startsWith('/'))
        radice.prepend('/');
    if (!radice.endsWith('/'))
        radice += '/';
    return radice;
}

// The settings are read once, here: a later change in ZOV.ini needs a new object. Only the host is
// trimmed, so blanks in the account or password count.
TConnServer::TConnServer() {
    ParametriFtp parametri;
    parametri.Host = ZovIni::HostFtp.Valore().trimmed();
    parametri.Porta = ZovIni::PortaFtp.Valore();
    parametri.Utente = ZovIni::UtenteFtp.Valore();
    parametri.Password = ZovIni::PasswordFtp.Valore();
    FTP = std::make_unique<ClienteFtp>(parametri);
}

// Defined here because unique_ptr needs the complete ClienteFtp to delete it, and the header only
// declares it.
TConnServer::~TConnServer() = default;

// Success clears the earlier reason. Failures found on the local side set UltimoErrore themselves,
// since FTP->Errore() knows nothing of them.
bool TConnServer::Esito(bool riuscito) {
    UltimoErrore = riuscito ? QString() : FTP->Errore();
    return riuscito;
}

bool TConnServer::Connetti() {
    return Esito(FTP->Connetti());
}

bool TConnServer::Chiudi() {
    FTP->Chiudi();
    return true;
}

bool TConnServer::ElencaCartella(const QString& cartella, QStringList& nomi) {
    Connetti();
    return Esito(FTP->Elenca(cartella, nomi, LimiteElencoServerMs));
}

bool TConnServer::Esiste(const QString& percorso) {
    Connetti();
    // "/lavori/A12.zip" gives the folder "/lavori/" and the name "A12.zip"; without a slash, barra
    // is -1, the folder is the root and mid(0) keeps the whole text.
    const qsizetype barra = percorso.lastIndexOf('/');
    const QString cartella = barra < 0 ? QStringLiteral("/") : percorso.left(barra + 1);
    const QString nome = percorso.mid(barra + 1);
    QStringList nomi;
    if (!ElencaCartella(cartella, nomi))
        return false;
    for (const QString& n : nomi)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    // A listing that failed has already returned with the FTP reason; this one means the folder
    // was read and lacks the name.
    UltimoErrore = QStringLiteral("File %1 non trovato sul server").arg(percorso);
    return false;
}

bool TConnServer::CreaCartella(const QString& cartella) {
    Connetti();
    return Esito(FTP->CreaCartella(cartella));
}

bool TConnServer::EliminaCartella(const QString& cartella) {
    Connetti();
    return Esito(FTP->EliminaCartella(cartella));
}

bool TConnServer::EliminaFile(const QString& file) {
    Connetti();
    return Esito(FTP->EliminaFile(file));
}

bool TConnServer::Scarica(const QString& remoto, const QString& locale, bool sovrascrivi) {
    Connetti();
    if (!Esiste(remoto))
        return false;
    if (QFileInfo::exists(locale) && !sovrascrivi) {
        UltimoErrore = QStringLiteral("Il file %1 esiste già").arg(locale);
        return false;
    }
    const QString cartella = QFileInfo(locale).absolutePath();
    if (!QDir().mkpath(cartella)) {
        UltimoErrore = QStringLiteral("Impossibile creare la cartella %1").arg(cartella);
        return false;
    }
    QString errore;
    const QString temporaneo = CreaFileTemporaneo(locale, errore);
    if (temporaneo.isEmpty()) {
        UltimoErrore = errore;
        return false;
    }
    if (!FTP->Scarica(remoto, temporaneo)) {
        QFile::remove(temporaneo);
        return Esito(false);
    }
    if (!SostituisciFile(temporaneo, locale, errore)) {
        QFile::remove(temporaneo);
        UltimoErrore = errore;
        return false;
    }
    return Esito(true);
}

bool TConnServer::Invia(const QString& locale, const QString& remoto, bool sovrascrivi) {
    Connetti();
    if (Esiste(remoto) && !sovrascrivi) {
        UltimoErrore = QStringLiteral("Il file %1 esiste già sul server").arg(remoto);
        return false;
    }
    // Also replaces the "non trovato" reason that Esiste leaves when the file is new on the
    // server.
    return Esito(FTP->Invia(locale, remoto));
}
