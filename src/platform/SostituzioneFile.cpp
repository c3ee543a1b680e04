/*
 * Puts new contents in place of a file without a reader ever seeing them half written. The data
 * goes to a temporary file in the destination's own folder, is synced, and is then renamed over
 * the destination, after which the folder is synced too. Functions report failure with false or an
 * empty name and a text in `errore`. PassoFile stands before the main disk steps and can make a
 * chosen one fail. Locks taken with flock tell whether another running program works in the folder
 * or holds a record file.
 */
#include "platform/SostituzioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// PassoFile raises the count before comparing, so the first step is 1 and a chosen step of 0 stops
// nothing.
std::atomic<int> PassiEseguiti{0};
std::atomic<int> PassoGuasto{0};
std::atomic<ModoGuasto> Modo{ModoGuasto::Errore};
// When false, every sync here is skipped and counts as done.
std::atomic<bool> Sincronizzazione{true};
QString CartellaGuasto; // set by tests before the operation they stop
std::function<void()> Sosta;

// The result owns the bytes: used as Nome(x).constData(), the pointer is good only until the end
// of that statement.
QByteArray Nome(const QString& percorso) {
    return QFile::encodeName(percorso);
}

QString Cartella(const QString& percorso) {
    return QFileInfo(percorso).absolutePath();
}

// Reads errno, so call it straight after the failed call, before a close or a remove can change
// it.
QString ErroreScrittura(const QString& percorso) {
    return QStringLiteral("impossibile scrivere il file %1 (%2)").arg(percorso, TestoErrno(errno));
}

bool Insuccesso(QString& errore, const QString& testo) {
    errore = testo;
    return false;
}

// Writes the whole buffer, going on after the short writes a signal can cause.
bool ScriviTutto(int descrittore, const char* dati, qint64 quanti) {
    while (quanti > 0) {
        const ssize_t scritti = ::write(descrittore, dati, size_t(quanti));
        if (scritti < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, otherwise the loop could go round
        // forever.
        if (scritti <= 0)
            return false;
        dati += scritti;
        quanti -= scritti;
    }
    return true;
}

// Copies one open file into another from their current positions.
bool CopiaDescrittore(int da, int a) {
    char blocco[1 << 16];
    for (;;) {
        const ssize_t letti = ::read(da, blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti < 0)
            return false;
        if (letti == 0)
            return true;
        if (!ScriviTutto(a, blocco, letti))
            return false;
    }
}

} // namespace

// Counting restarts from here. The folder is cleaned because PassoFile compares it as text: "/d/"
// and "/d" must be the same. An empty folder counts the steps of every folder.
void ProgrammaGuasto(int passo, ModoGuasto modo, const QString& cartella) {
    Modo = modo;
    PassoGuasto = passo;
    PassiEseguiti = 0;
    CartellaGuasto = cartella.isEmpty() ? QString() : QDir::cleanPath(cartella);
}

void ImpostaSosta(std::function<void()> sosta) {
    Sosta = std::move(sosta);
}

int PassiFileEseguiti() {
    return PassiEseguiti;
}

// True lets the caller go on. With ProgrammaGuasto(3, ModoGuasto::Errore, "/d"), steps on files
// outside /d are not counted, the first two inside it pass, the third returns false, and the
// fourth passes again because only an equal count matches.
bool PassoFile(const QString& percorso) {
    if (!CartellaGuasto.isEmpty() && QDir::cleanPath(Cartella(percorso)) != CartellaGuasto)
        return true;
    const int passo = ++PassiEseguiti;
    if (passo != PassoGuasto)
        return true;
    // _exit runs no destructors, so temporary files and marks stay on disk as they would after a
    // killed program.
    if (Modo == ModoGuasto::Uscita)
        ::_exit(CodiceUscitaGuasto);
    if (Modo == ModoGuasto::Sosta) {
        if (Sosta)
            Sosta();
        return true;
    }
    // Callers build their message from errno, so a simulated failure has to set one as a real call
    // would.
    errno = EIO;
    return false;
}

QString TestoErrno(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

// Makes an empty file and returns its name; the caller opens it by name and must rename or remove
// it. For /d/A.dat the name is like /d/.A.dat.00k3f9z.tmp. A 32-bit number takes at most seven
// digits in base 36 and is padded to seven, the form DestinazioneTemporaneo recognises. Being in
// the destination's folder, it can be renamed over it within one file system.
QString CreaFileTemporaneo(const QString& destinazione, QString& errore) {
    const QFileInfo info(destinazione);
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome =
            info.absolutePath() + "/." + info.fileName() + '.' +
            QString::number(QRandomGenerator::global()->generate(), 36).rightJustified(7, '0') +
            ".tmp";
        // O_EXCL checks and creates in one step, so two programs cannot both take the same name.
        const int fd =
            ::open(Nome(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return nome;
        }
        // Only a name already taken is worth another try; a missing folder or a refused permission
        // would fail a hundred times alike.
        if (errno != EEXIST)
            break;
    }
    errore = QStringLiteral("impossibile creare un file nella cartella %1 (%2)")
                 .arg(info.absolutePath(), TestoErrno(errno));
    return QString();
}

// The reverse of CreaFileTemporaneo, on a name without its folder: ".A.dat.00k3f9z.tmp" gives
// "A.dat". Anything not of that form gives an empty string.
QString DestinazioneTemporaneo(const QString& nomeFile) {
    if (!nomeFile.startsWith('.') || !nomeFile.endsWith(QLatin1String(".tmp")))
        return QString();
    // Drops the leading dot and the four characters of ".tmp". For ".tmp" alone the length is -1,
    // which means up to the end: "tmp" has no dot and is refused below.
    const QString interno = nomeFile.mid(1, nomeFile.size() - 5);
    // Seven characters now; earlier versions wrote the random number unpadded, as short as
    // four characters but for one in 50,000 (shorter ones are too easily someone's words).
    const qsizetype punto = interno.lastIndexOf('.');
    if (punto <= 0 || interno.size() - punto - 1 < 4 || interno.size() - punto - 1 > 7)
        return QString();
    for (const QChar c : interno.mid(punto + 1))
        if (!(c.isDigit() || (c >= u'a' && c <= u'z')))
            return QString();
    return interno.left(punto);
}

void ImpostaSincronizzazione(bool attiva) {
    Sincronizzazione = attiva;
}

// On success `errore` is left untouched, which lets callers tell a sync's message from their own.
bool SincronizzaDescrittore(int descrittore, QString& errore) {
    if (!Sincronizzazione || ::fsync(descrittore) == 0)
        return true;
    return Insuccesso(errore, QStringLiteral("errore di scrittura (%1)").arg(TestoErrno(errno)));
}

// Starts writing the pages from `da` to the end of the file (length 0) without waiting for them.
// It promises nothing about what is on the disk: SincronizzaDescrittore is still needed, and then
// has less left to write.
void AvviaScritturaSuDisco(int descrittore, qint64 da) {
    if (Sincronizzazione)
        ::sync_file_range(descrittore, off64_t(da), 0, SYNC_FILE_RANGE_WRITE);
}

// The file returned is synced and closed, ready for SostituisciFile; the caller must rename or
// remove it. On failure it is already removed.
QString ScriviInTemporaneo(QByteArrayView contenuto, const QString& destinazione, QString& errore) {
    const QString temporaneo = CreaFileTemporaneo(destinazione, errore);
    if (temporaneo.isEmpty())
        return QString();
    // A refused step gives -1 and so takes the same way out as a failed open.
    const int fd =
        PassoFile(temporaneo) ? ::open(Nome(temporaneo).constData(), O_WRONLY | O_CLOEXEC) : -1;
    bool scritto = fd >= 0 && ScriviTutto(fd, contenuto.data(), contenuto.size());
    if (!scritto)
        errore = ErroreScrittura(destinazione);
    scritto = scritto && SincronizzaDescrittore(fd, errore);
    // The close comes before the test of `scritto`, so the descriptor is closed after a failure
    // too. Some file systems report a failed write only here; an earlier error keeps its own
    // message.
    if (fd >= 0 && ::close(fd) != 0 && scritto) {
        errore = ErroreScrittura(destinazione);
        scritto = false;
    }
    if (scritto)
        return temporaneo;
    QFile::remove(temporaneo);
    return QString();
}

bool CopiaSostituendo(const QString& sorgente, const QString& destinazione, QString& errore) {
    const QString temporaneo = CopiaInTemporaneo(sorgente, destinazione, errore);
    if (temporaneo.isEmpty())
        return false;
    if (SostituisciFile(temporaneo, destinazione, errore))
        return true;
    // If only the folder's sync failed, the rename has already used up the temporary name and
    // nothing is left to remove.
    QFile::remove(temporaneo);
    return false;
}

// Syncing a file does not cover its name: a rename or a link is sure to survive a power cut only
// once the folder itself is synced.
bool SincronizzaCartella(const QString& cartella, QString& errore) {
    if (!Sincronizzazione)
        return true;
    const int fd = ::open(Nome(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Insuccesso(errore, QStringLiteral("impossibile aprire la cartella %1 (%2)")
                                      .arg(cartella, TestoErrno(errno)));
    const bool sincronizzata = SincronizzaDescrittore(fd, errore);
    ::close(fd);
    return sincronizzata;
}

QString CopiaInTemporaneo(const QString& sorgente, const QString& destinazione, QString& errore,
                          bool sincronizza) {
    const QString temporaneo = CreaFileTemporaneo(destinazione, errore);
    if (temporaneo.isEmpty())
        return QString();
    const int da = ::open(Nome(sorgente).constData(), O_RDONLY | O_CLOEXEC);
    const int a = ::open(Nome(temporaneo).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool copiato = da >= 0 && a >= 0 && PassoFile(temporaneo) && CopiaDescrittore(da, a);
    // Kept before the sync and the closes, which may change errno.
    const int motivo = errno;
    copiato = copiato && (!sincronizza || SincronizzaDescrittore(a, errore));
    if (da >= 0)
        ::close(da);
    if (a >= 0)
        ::close(a);
    if (copiato)
        return temporaneo;
    QFile::remove(temporaneo);
    // A failed sync has already written its own message, which is kept; a failed open or copy is
    // described here.
    if (errore.isEmpty() || da < 0 || a < 0)
        errore = QStringLiteral("impossibile copiare %1 (%2)").arg(sorgente, TestoErrno(motivo));
    return QString();
}

// A rename works only within one file system, so the source's device is compared with that of the
// destination's folder. When they differ, or either cannot be read, the file is copied instead.
// After a copy the source is still there, after a rename it is gone: callers must accept both.
QString SpostaInTemporaneo(const QString& sorgente, const QString& destinazione, QString& errore) {
    struct stat da {
    }, a{};
    if (::stat(Nome(sorgente).constData(), &da) != 0 ||
        ::stat(Nome(Cartella(destinazione)).constData(), &a) != 0 || da.st_dev != a.st_dev)
        return CopiaInTemporaneo(sorgente, destinazione, errore);
    const QString temporaneo = CreaFileTemporaneo(destinazione, errore);
    if (temporaneo.isEmpty())
        return QString();
    // The rename replaces the empty file that CreaFileTemporaneo made to reserve the name.
    bool spostato = PassoFile(temporaneo) &&
                    ::rename(Nome(sorgente).constData(), Nome(temporaneo).constData()) == 0;
    if (!spostato) {
        // Saved before the remove, which may change errno.
        const int motivo = errno;
        QFile::remove(temporaneo);
        Insuccesso(
            errore,
            QStringLiteral("impossibile spostare %1 (%2)").arg(sorgente, TestoErrno(motivo)));
        return QString();
    }
    const int fd = ::open(Nome(temporaneo).constData(), O_RDONLY | O_CLOEXEC);
    spostato = fd >= 0 && SincronizzaDescrittore(fd, errore);
    if (fd >= 0)
        ::close(fd);
    if (spostato)
        return temporaneo;
    // Put back where it was, so that a failure leaves the scratch file as it found it.
    ::rename(Nome(temporaneo).constData(), Nome(sorgente).constData());
    if (errore.isEmpty())
        errore = QStringLiteral("impossibile spostare %1 (%2)").arg(sorgente, TestoErrno(errno));
    return QString();
}

// `temporaneo` must be in the same file system and already synced, or a power cut after the rename
// could leave a destination without its data. When the rename fails the temporary file stays, for
// the caller to remove.
bool SostituisciFile(const QString& temporaneo, const QString& destinazione, QString& errore,
                     bool sincronizza) {
    const QByteArray da = Nome(temporaneo);
    const QByteArray a = Nome(destinazione);
    struct stat stato {};
    // The new file takes the permissions of the one it replaces, before the rename so that it
    // never appears with others. The mask drops the file type: 0100640 becomes 0640. A new
    // destination keeps the mode the temporary file was made with.
    if (::stat(a.constData(), &stato) == 0)
        ::chmod(da.constData(), stato.st_mode & 07777);
    if (!PassoFile(destinazione) || ::rename(da.constData(), a.constData()) != 0)
        return Insuccesso(
            errore,
            QStringLiteral("impossibile sostituire %1 (%2)").arg(destinazione, TestoErrno(errno)));
    // False here means the folder's sync failed: the destination already has the new contents.
    return !sincronizza || SincronizzaCartella(Cartella(destinazione), errore);
}

// Tries the lock and lets it go with the close, so the answer holds only for that moment. flock
// belongs to each opening of a file, so a lock this same program holds through another descriptor
// counts as well. A file that cannot be opened counts as free.
bool FileBloccato(const QString& percorso) {
    const int fd = ::open(Nome(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bloccato = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return bloccato;
}

namespace {

// mkostemps wants the six X just before the suffix, whose length (4) is passed in the constructor
// below; the search for other marks turns each X into "?".
const char* const ModelloPresenza = ".zov-XXXXXX.lck";

// The file at `percorso` is the one open as `descrittore` (not removed, nor replaced since).
bool StessoFile(int descrittore, const QString& percorso) {
    // Device and inode together identify a file: inode numbers repeat from one file system to
    // another.
    struct stat aperto {
    }, nome{};
    return ::fstat(descrittore, &aperto) == 0 && ::stat(Nome(percorso).constData(), &nome) == 0 &&
           aperto.st_dev == nome.st_dev && aperto.st_ino == nome.st_ino;
}

} // namespace

// The mark is the lock, not the file: the system frees it when the program ends, however it ends.
// If no mark can be made, Descrittore stays negative and Presente() is false; nothing is thrown.
PresenzaInCartella::PresenzaInCartella(const QString& cartella) {
    const QByteArray modello = Nome(QDir(cartella).absoluteFilePath(ModelloPresenza));
    // A clean-up of another program may find the file before it is locked and take it for an
    // ended program's: then it is made again.
    for (int tentativo = 0; tentativo < 3 && Descrittore < 0; ++tentativo) {
        // A fresh copy each time, as mkostemps writes the chosen name over the X.
        QByteArray nome = modello;
        const int fd = ::mkostemps(nome.data(), 4, O_CLOEXEC);
        if (fd < 0)
            return;
        File = QFile::decodeName(nome);
        // Locked first, checked after: a lock on a file removed in between would mark nothing.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StessoFile(fd, File))
            Descrittore = fd;
        else
            ::close(fd);
    }
}

// Removed only if the name still leads to this file, and while the lock is held, so another
// program's mark is not deleted.
PresenzaInCartella::~PresenzaInCartella() {
    if (Descrittore < 0)
        return;
    if (StessoFile(Descrittore, File))
        ::unlink(Nome(File).constData());
    ::close(Descrittore);
}

// Turns false also when the file has been removed or replaced by others;
// SegnaProgrammaNellaCartella then makes a new one.
bool PresenzaInCartella::Presente() const {
    return Descrittore >= 0 && StessoFile(Descrittore, File);
}

namespace {

struct PresenzaProgramma {
    QString Cartella;
    std::unique_ptr<PresenzaInCartella> Segno;
};

// One mark for the whole process, made at first use and removed by the static's destruction at a
// normal exit.
PresenzaProgramma& Presenza() {
    static PresenzaProgramma presenza;
    return presenza;
}

QString CartellaAssoluta(const QString& cartella) {
    return QDir::cleanPath(QDir(cartella).absolutePath());
}

} // namespace

// Repeated calls for the same folder cost only a check. A new folder drops the mark in the old
// one. Segno is set even if its file could not be made, so test Presente() as well.
void SegnaProgrammaNellaCartella(const QString& cartella) {
    PresenzaProgramma& presenza = Presenza();
    const QString assoluta = CartellaAssoluta(cartella);
    if (presenza.Segno && presenza.Cartella == assoluta && presenza.Segno->Presente())
        return;
    presenza.Segno.reset();
    presenza.Cartella = assoluta;
    presenza.Segno = std::make_unique<PresenzaInCartella>(assoluta);
}

// Marks the folder before looking, so that two programs starting together can see each other. It
// also clears away the marks of ended programs.
bool SoloQuestoProgrammaNellaCartella(const QString& cartella) {
    SegnaProgrammaNellaCartella(cartella);
    const PresenzaProgramma& presenza = Presenza();
    const QString propria =
        presenza.Segno && presenza.Segno->Presente() ? presenza.Segno->Percorso() : QString();
    bool solo = true;
    const QDir dir(presenza.Cartella);
    const QString modello = QString::fromLatin1(ModelloPresenza).replace('X', '?');
    // The names begin with a dot, so without QDir::Hidden none would be listed.
    for (const QString& nome : dir.entryList({modello}, QDir::Files | QDir::Hidden)) {
        const QString percorso = dir.filePath(nome);
        // The own mark must be skipped: a second opening of it would find the lock held and count
        // this program as another.
        if (percorso == propria)
            continue;
        const int fd = ::open(Nome(percorso).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Held: its program runs. Free: the mark of a program that ended, removed while held
        // here, unless a program has just made it and not yet locked it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            solo = false;
        else if (StessoFile(fd, percorso))
            ::unlink(Nome(percorso).constData());
        ::close(fd);
    }
    return solo;
}

FileRegistro::~FileRegistro() {
    Rilascia();
}

// Closing frees the lock but leaves the file on disk, where Adotta can take it later; only Rimuovi
// deletes a record.
void FileRegistro::Rilascia() {
    if (Descrittore >= 0)
        ::close(Descrittore);
    Descrittore = -1;
    Percorso.clear();
}

// Any record held before is let go first, even if this one then fails. On success the descriptor
// stays open and the record stays locked until Rilascia. If `percorso` already exists the link
// fails and the old record is untouched.
bool FileRegistro::Scrivi(const QString& percorso, const QByteArray& contenuto, QString& errore) {
    Rilascia();
    if (!PassoFile(percorso))
        return Insuccesso(
            errore,
            QStringLiteral("impossibile scrivere %1 (%2)").arg(percorso, TestoErrno(errno)));
    // Written and synced under a temporary name, then linked under its own (link, unlike
    // rename, never replaces a file): the record is never seen cut short, whatever stops the
    // program, so that one found cut short was damaged afterwards.
    const QString temporaneo = CreaFileTemporaneo(percorso, errore);
    if (temporaneo.isEmpty())
        return false;
    const QByteArray nomeTemporaneo = Nome(temporaneo);
    const int fd = ::open(nomeTemporaneo.constData(), O_WRONLY | O_CLOEXEC);
    // Locked before anything is in it: whoever finds the file while it is written sees it held.
    bool scritto = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                   ScriviTutto(fd, contenuto.constData(), contenuto.size());
    if (!scritto)
        errore = QStringLiteral("impossibile scrivere %1 (%2)").arg(percorso, TestoErrno(errno));
    // The lock belongs to the file and not to its name, so it still holds once the file is linked
    // under `percorso`.
    scritto = scritto && SincronizzaDescrittore(fd, errore);
    if (scritto && ::link(nomeTemporaneo.constData(), Nome(percorso).constData()) != 0) {
        errore = QStringLiteral("impossibile creare %1 (%2)").arg(percorso, TestoErrno(errno));
        scritto = false;
    }
    ::unlink(nomeTemporaneo.constData());
    // The record is withdrawn if its name could not be synced, so that a false result does not
    // leave one behind.
    if (scritto && !SincronizzaCartella(Cartella(percorso), errore)) {
        ::unlink(Nome(percorso).constData());
        scritto = false;
    }
    if (!scritto) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    Descrittore = fd;
    Percorso = percorso;
    return true;
}

// Takes over a record already on disk, without reading it; fails when the file is missing or
// someone else holds it.
bool FileRegistro::Adotta(const QString& percorso, QString& errore) {
    Rilascia();
    const int fd = ::open(Nome(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int numero = errno;
        if (fd >= 0)
            ::close(fd);
        return Insuccesso(
            errore,
            QStringLiteral("impossibile prendere %1 (%2)").arg(percorso, TestoErrno(numero)));
    }
    Descrittore = fd;
    Percorso = percorso;
    return true;
}

// Deleted while still locked, then released, so nobody can adopt it in between. On failure it
// stays held; with nothing held the call succeeds.
bool FileRegistro::Rimuovi(QString& errore) {
    if (Descrittore < 0)
        return true;
    if (!PassoFile(Percorso) || ::unlink(Nome(Percorso).constData()) != 0)
        return Insuccesso(
            errore,
            QStringLiteral("impossibile rimuovere %1 (%2)").arg(Percorso, TestoErrno(errno)));
    Rilascia();
    return true;
}

// ---- FileSostitutivo -------------------------------------------------------------------------

FileSostitutivo::FileSostitutivo(QString destinazione) : Destinazione(std::move(destinazione)) {}

// A temporary name still set means the replacement did not happen: the file is thrown away and the
// destination stays as it was.
FileSostitutivo::~FileSostitutivo() {
    if (Descrittore >= 0)
        ::close(Descrittore);
    if (!Temporaneo.isEmpty())
        QFile::remove(Temporaneo);
}

// The order is Apri, Scrivi as often as needed, then Conferma, or Concludi and Sostituisci apart.
// A failure after the file is made leaves its name set, for the destructor to remove it.
bool FileSostitutivo::Apri(QString& errore) {
    Temporaneo = CreaFileTemporaneo(Destinazione, errore);
    if (Temporaneo.isEmpty())
        return false;
    if (!PassoFile(Temporaneo)) {
        errore = ErroreScrittura(Destinazione);
        return false;
    }
    Descrittore = ::open(QFile::encodeName(Temporaneo).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (Descrittore < 0) {
        errore = ErroreScrittura(Destinazione);
        return false;
    }
    return true;
}

bool FileSostitutivo::Scrivi(QByteArrayView dati, QString& errore) {
    const char* p = dati.data();
    qint64 resto = dati.size();
    while (resto > 0) {
        const ssize_t scritti = ::write(Descrittore, p, static_cast<size_t>(resto));
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0) {
            // A write of nothing sets no errno, so one is given for the message to have a reason.
            if (scritti == 0)
                errno = ENOSPC;
            errore = ErroreScrittura(Destinazione);
            return false;
        }
        p += scritti;
        resto -= scritti;
    }
    return true;
}

bool FileSostitutivo::Concludi(QString& errore) {
    if (!SincronizzaDescrittore(Descrittore, errore))
        return false;
    // Forgotten before the close: on Linux a failed close frees the number all the same, and
    // closing it again in the destructor could hit another file.
    const int descrittore = std::exchange(Descrittore, -1);
    if (::close(descrittore) != 0) {
        errore = ErroreScrittura(Destinazione);
        return false;
    }
    return true;
}

bool FileSostitutivo::Sostituisci(QString& errore) {
    if (!SostituisciFile(Temporaneo, Destinazione, errore))
        return false;
    // The name no longer exists after the rename; clearing it leaves the destructor nothing to
    // remove.
    Temporaneo.clear();
    return true;
}

// Stops at the first failure, so a file that could not be synced never replaces the destination.
bool FileSostitutivo::Conferma(QString& errore) {
    return Concludi(errore) && Sostituisci(errore);
}
