#include "platform/Percorsi.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
    const QStringList voci = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& voce : voci)
        if (voce.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(voce);
    return dir.filePath(nome);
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
    const bool primoAvvio = !QFileInfo::exists(cartella);
    if (!QDir().mkpath(cartella))
        return false;
    // The work folders that the survey settings default to.
    for (const char* sotto : {"Tmp", "Support", "Tipi", "Disegni", "OutTxt", "Dati"})
        QDir(cartella).mkpath(QString::fromLatin1(sotto));
    const QString sorgente = CartellaDefaultProgramma();
    QDirIterator it(sorgente, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relativo = QDir(sorgente).relativeFilePath(file);
        // The survey settings and the sample job belong to the user after the first start: a
        // job the user deleted does not come back.
        if (!primoAvvio && (relativo.compare("ZOV.ini", Qt::CaseInsensitive) == 0 ||
                            relativo.startsWith("Dati/", Qt::CaseInsensitive)))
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
