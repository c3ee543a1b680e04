#include "platform/Percorsi.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <dirent.h>

namespace {

// The entry of `cartella` whose name is `nome` without regard to case, the least in name
// order when several are; empty when none. The names are read straight from the folder, so
// that a lookup in a folder of many files (a job's sections) costs little more than reading
// their names.
QString VoceSenzaMaiuscole(const QString& cartella, const QString& nome) {
    DIR* voci = opendir(QFile::encodeName(cartella).constData());
    if (!voci)
        return {};
    QString trovata;
    while (const dirent* voce = readdir(voci)) {
        const QString letta = QFile::decodeName(voce->d_name);
        if (letta.compare(nome, Qt::CaseInsensitive) == 0 && letta != "." && letta != ".." &&
            (trovata.isEmpty() || letta < trovata))
            trovata = letta;
    }
    closedir(voci);
    return trovata;
}

} // namespace

QString RisolviPercorso(const QString& percorso) {
    if (percorso.isEmpty() || QFileInfo::exists(percorso))
        return percorso;
    const QFileInfo info(percorso);
    QString cartella = info.path();
    if (cartella != percorso && !QFileInfo::exists(cartella))
        cartella = RisolviPercorso(cartella);
    const QDir dir(cartella);
    if (!dir.exists())
        return percorso;
    const QString nome = info.fileName();
    const QString voce = VoceSenzaMaiuscole(cartella, nome);
    return dir.filePath(voce.isEmpty() ? nome : voce);
}

bool EsisteFile(const QString& percorso) {
    return !percorso.isEmpty() && QFileInfo::exists(RisolviPercorso(percorso));
}

QString CartellaProgrammaPredefinita() {
    QString cartella = qEnvironmentVariable("ZOV_HOME");
    if (cartella.trimmed().isEmpty())
        cartella = QDir::homePath() + QStringLiteral("/.local/share/zov");
    cartella = QDir::cleanPath(cartella);
    return cartella.endsWith('/') ? cartella : cartella + '/';
}

QString CartellaDefaultProgramma() {
    const QString vicina =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/zov");
    if (QFileInfo::exists(vicina))
        return vicina + '/';
    return QStringLiteral(ZOV_CARTELLA_SHARE "/");
}

bool PreparaCartellaProgramma(const QString& cartella) {
    if (!QDir().mkpath(cartella))
        return false;
    // The work folders that the survey settings default to.
    for (const char* sotto : {"Tmp", "Support", "Tipi", "Disegni", "OutTxt", "Dati", "Drv"})
        QDir(cartella).mkpath(QString::fromLatin1(sotto));
    // The sample job goes with the jobs archive that lists it: once the user has an archive,
    // a job deleted from it does not come back as loose tables.
    const bool archivioLavori = EsisteFile(QDir(cartella).filePath("Dati/DTMWORK.DBW"));
    // Survey settings kept under their old name are restored from it by the start-up.
    const bool impostazioniVecchie = EsisteFile(QDir(cartella).filePath("DAZOrida.INI"));
    const QString sorgente = CartellaDefaultProgramma();
    QDirIterator it(sorgente, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relativo = QDir(sorgente).relativeFilePath(file);
        if ((archivioLavori && relativo.startsWith("Dati/", Qt::CaseInsensitive)) ||
            (impostazioniVecchie && relativo.compare("ZOV.ini", Qt::CaseInsensitive) == 0))
            continue;
        const QString destinazione = QDir(cartella).filePath(relativo);
        if (EsisteFile(destinazione))
            continue;
        QDir().mkpath(QFileInfo(destinazione).path());
        QFile::copy(file, destinazione);
        QFile::setPermissions(destinazione,
                              QFile::permissions(destinazione) | QFileDevice::WriteOwner);
    }
    return true;
}

QString EstensioneFile(const QString& percorso) {
    const QString nome = QFileInfo(percorso).fileName();
    const qsizetype punto = nome.lastIndexOf('.');
    return punto < 0 ? QString() : nome.mid(punto + 1).toUpper();
}
