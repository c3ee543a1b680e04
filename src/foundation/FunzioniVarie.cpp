/*
 * Gathers helpers for messages, guarded arithmetic, variant lists, folder listings, input boxes
 * and text masking, and builds a report on the machine and the installation. The list functions
 * share one layout, in which element 0 is an unused placeholder and the items run from 1;
 * CreaVettore or CreaVettoreDaValori must set it up before items are added. The report comes from
 * section functions that return lines of text, which RapportoSistema joins under headings and
 * MostraInformazioniSistema saves to a file or shows in a window.
 */
#include "foundation/FunzioniVarie.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QInputDevice>
#include <QPointingDevice>
#include <QSaveFile>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QVersionNumber>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <malloc.h>
#include <optional>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Magnitudes below the geometric tolerance / 1000 count as zero in the guarded operations.
constexpr double SogliaZero = TolleranzaGeometrica / 1000;

constexpr qint64 Mega = 1048576;

// Fills the "%s" of a message text in order; "%%" is a percent sign.
QString Formatta(const QString& modello, const QStringList& valori = {}) {
    // One pass from left to right: "%s%%" with the value 45 gives "45%", and a "%s" inside a value
    // isn't expanded again.
    QString risultato;
    qsizetype prossimo = 0;
    for (qsizetype i = 0; i < modello.size(); ++i) {
        const QChar dopo = i + 1 < modello.size() ? modello[i + 1] : QChar();
        if (modello[i] == u'%' && (dopo == u's' || dopo == u'%')) {
            // Past the end of the list value() gives an empty string, so a text with more "%s"
            // than values has blanks there.
            risultato += dopo == u's' ? valori.value(prossimo++) : QStringLiteral("%");
            ++i;
        } else {
            // A "%" at the end or before another character is copied as it stands.
            risultato += modello[i];
        }
    }
    return risultato;
}

// A translated message text filled with its values.
QString Riga(const char* modello, const QStringList& valori = {}) {
    // Translation comes before filling, so the lookup sees the fixed template and not a text that
    // changes with its values.
    return Formatta(Traduci(QString::fromUtf8(modello)), valori);
}

QString TitoloProgramma(const char* modello) {
    return Riga(modello, {StatoCAD.IntestazioneProgramma});
}

// Text such as "abc", or an empty variant, gives nothing instead of a silent 0.
std::optional<double> Numero(const QVariant& valore) {
    bool ok = false;
    const double numero = valore.toDouble(&ok);
    return ok ? std::optional<double>(numero) : std::nullopt;
}

// The items of a variant list, null when the variant is not one (a list without its
// unused element 0 is not one either).
QVariantList* Elementi(QVariant& lista) {
    if (lista.typeId() != QMetaType::QVariantList)
        return nullptr;
    // data() detaches a shared list first, so changes through the pointer stay in this variant.
    // The pointer is good only until `lista` is assigned again.
    auto* elementi = static_cast<QVariantList*>(lista.data());
    return elementi->isEmpty() ? nullptr : elementi;
}

// Starts from the first value and replaces it when a later one compares exactly as `sostituisce`:
// with Less, 3, 1, 2 goes from 3 to 1 and stays there. The first of equal values is kept, and one
// that can't be ordered against the current result is passed over. No values give an empty
// variant.
QVariant Estremo(std::initializer_list<QVariant> valori, QPartialOrdering sostituisce) {
    if (valori.size() == 0)
        return QVariant();
    QVariant risultato = *valori.begin();
    for (const QVariant& valore : valori)
        if (QVariant::compare(valore, risultato) == sostituisce)
            risultato = valore;
    return risultato;
}

// When ChiediTesto returns false the default comes back with its own type; an answer comes back as
// text, even for a numeric default.
QVariant Chiedi(const QString& titolo, const QString& richiesta, const QVariant& predefinito,
                bool esteso) {
    QString valore = predefinito.toString();
    if (!UI().ChiediTesto(titolo, richiesta, valore, esteso))
        return predefinito;
    return QVariant(valore);
}

// ElencaFile: the attribute letters of an entry, in the order D R H A.
QString Attributi(const QFileInfo& voce) {
    // A folder ".cfg" that its owner can't write gives "DRH", an ordinary writable file gives "A".
    const QString nome = voce.fileName();
    QString lettere;
    if (voce.isDir())
        lettere += u'D';
    if (!voce.permission(QFile::WriteOwner))
        lettere += u'R';
    if (nome.startsWith(u'.') && nome != QStringLiteral(".") && nome != QStringLiteral(".."))
        lettere += u'H';
    if (voce.isFile())
        lettere += u'A';
    return lettere;
}

// A single letter in common is enough, and an empty filter takes nothing. The comparison is
// case-sensitive, so ElencaFile passes the filter in upper case.
bool VocePresa(const QString& filtro, const QString& attributi) {
    return filtro.contains(u'T') ||
           std::any_of(attributi.begin(), attributi.end(),
                       [&filtro](QChar lettera) { return filtro.contains(lettera); });
}

bool Architettura64(const QString& architettura) {
    return architettura.contains(QStringLiteral("64"));
}

// --- System-information report ---------------------------------------------------------

// "chiave : valore" files of /proc; the first occurrence of each key.
QHash<QString, QString> LeggiFileProc(const QString& percorso) {
    QHash<QString, QString> valori;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return valori;
    // /proc files report a size of 0: read to the end rather than up to the size.
    const QStringList righe = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& riga : righe) {
        // Only the first colon splits the line, so a value may contain others. /proc/cpuinfo
        // repeats its keys for each processor, and keeping the first occurrence describes the
        // first processor. Lines without a key are skipped.
        const qsizetype separatore = riga.indexOf(u':');
        if (separatore > 0 && !valori.contains(riga.left(separatore).trimmed()))
            valori.insert(riga.left(separatore).trimmed(), riga.mid(separatore + 1).trimmed());
    }
    return valori;
}

QString Sconosciuto() {
    return Traduci(QStringLiteral("sconosciuto"));
}

QString Testo(qint64 valore) {
    return QString::number(valore);
}

void AggiungiSezione(QStringList& righe, const char* titolo, const QStringList& contenuto) {
    // The title is translated first because the underline takes its length.
    const QString t = Traduci(QString::fromUtf8(titolo));
    righe << QString() << t << QString(t.size(), u'-');
    righe += contenuto;
}

QString NomeArchitettura(const QString& architettura) {
    static const QHash<QString, QString> nomi = {
        {QStringLiteral("i386"), QStringLiteral("INTEL")},
        {QStringLiteral("mips"), QStringLiteral("MIPS")},
        {QStringLiteral("alpha"), QStringLiteral("ALPHA")},
        {QStringLiteral("power"), QStringLiteral("PPC")},
        {QStringLiteral("ia64"), QStringLiteral("INTEL Itanium")},
        {QStringLiteral("x86_64"), QStringLiteral("INTEL\\AMD x64")}};
    // A name outside the table is shown as it is: "arm64" gives "tipo arm64".
    return nomi.value(architettura, Riga("tipo %s", {architettura}));
}

QStringList SezioneProcessore() {
    const QHash<QString, QString> cpu = LeggiFileProc(QStringLiteral("/proc/cpuinfo"));
    const QString pagina = Testo(sysconf(_SC_PAGESIZE));
    return {Riga("Architettura del processore: %s",
                 {NomeArchitettura(QSysInfo::currentCpuArchitecture())}),
            Riga("Tipo di processore: %s (modello : %s, versione : %s)",
                 {cpu.value(QStringLiteral("model name"), Sconosciuto()),
                  cpu.value(QStringLiteral("model"), Sconosciuto()),
                  cpu.value(QStringLiteral("stepping"), Sconosciuto())}),
            Riga("Numero di processori: %s", {Testo(sysconf(_SC_NPROCESSORS_ONLN))}),
            Riga("Dimensione pagine (granularity of page protection): %s byte", {pagina}),
            // Linux maps memory page by page: the allocation granularity is the page.
            Riga("Dimensione blocchi da allocare (allocation granularity): %s byte", {pagina})};
}

// The folder of the C library stands for the system folder of the Windows edition.
QString CartellaLibrerieSistema() {
    // dladdr finds which loaded file holds the address of malloc, and the folder is taken from
    // that file's path.
    Dl_info informazioni{};
    if (dladdr(reinterpret_cast<void*>(&malloc), &informazioni) == 0 || !informazioni.dli_fname)
        return Sconosciuto();
    return QFileInfo(QString::fromLocal8Bit(informazioni.dli_fname)).absolutePath();
}

QStringList SezioneSistemaOperativo() {
    QStringList righe;
    utsname nucleo{};
    if (uname(&nucleo) == 0) {
        // fromString stops at the first part that isn't a number: release "6.8.0-45-generic" gives
        // 6, 8 and 0.
        const QVersionNumber versione =
            QVersionNumber::fromString(QString::fromLocal8Bit(nucleo.release));
        righe << Riga("Sistema operativo") + QStringLiteral(" : ") + DescriviSistemaOperativo()
              << Riga("Versione: %s.%s (build number: %s)",
                      {Testo(versione.majorVersion()), Testo(versione.minorVersion()),
                       Testo(versione.microVersion() & 0xFFFF)})
              << Riga("Descrizione: %s", {QString::fromLocal8Bit(nucleo.version)});
    }
    righe << Riga("Directory del sistema operativo: %s", {QStringLiteral("/")})
          << Riga("Directory system del sistema operativo: %s", {CartellaLibrerieSistema()});
    return righe;
}

// A /proc/meminfo figure ("12345 kB") in Mb.
qint64 MegaMemoria(const QHash<QString, QString>& memoria, const char* chiave) {
    // The number before the blank is kept and the division drops the remainder: "2047 kB" gives 1.
    // A missing key gives an empty text and so 0.
    return memoria.value(QString::fromLatin1(chiave)).section(u' ', 0, 0).toLongLong() / 1024;
}

QStringList SezioneMemoria() {
    const QHash<QString, QString> memoria = LeggiFileProc(QStringLiteral("/proc/meminfo"));
    const qint64 totale = MegaMemoria(memoria, "MemTotal");
    const qint64 disponibile = MegaMemoria(memoria, "MemAvailable");
    // With 16000 Mb in all and 4000 available the load is 12000 * 100 / 16000 = 75. An unreadable
    // /proc/meminfo leaves the total at 0, and the test then avoids a division by zero.
    const qint64 carico = totale > 0 ? (totale - disponibile) * 100 / totale : 0;
    // The commit limit is what the kernel grants as virtual memory to all processes.
    const qint64 virtuale = MegaMemoria(memoria, "CommitLimit");
    // The kernel may commit more than the limit, so the difference is held at 0 or above where it
    // is printed.
    const qint64 impegnata = MegaMemoria(memoria, "Committed_AS");
    // The figures of the C library's allocator, the program's memory manager.
    const struct mallinfo2 heap = mallinfo2();
    const auto n = [](size_t valore) { return QString::number(valore); };
    // Blocks mapped on their own (hblkhd) aren't part of arena or uordblks, so they are added to
    // both the occupied and the used figure. The fast-bin bytes (fsmblks) are included in
    // fordblks, hence the subtraction for the large free blocks.
    return {Riga("Percentuale di memoria utilizzata: %s%% (libera: %s%%)",
                 {Testo(carico), Testo(100 - carico)}),
            Riga("Memoria fisica totale: %s Mb", {Testo(totale)}),
            Riga("Memoria fisica inutilizzata: %s Mb", {Testo(disponibile)}),
            Riga("Dimensione del file di paginazione: %s Mb",
                 {Testo(MegaMemoria(memoria, "SwapTotal"))}),
            Riga("Memoria disponibile nel file di paginazione: %s Mb",
                 {Testo(MegaMemoria(memoria, "SwapFree"))}),
            Riga("Memoria virtuale totale: %s Mb", {Testo(virtuale)}),
            Riga("Memoria virtuale disponibile: %s Mb",
                 {Testo(std::max<qint64>(virtuale - impegnata, 0))}),
            Riga("Memoria occupata attualmente da norBA: %s byte (usata: %s byte, libera: %s byte)",
                 {n(heap.arena + heap.hblkhd), n(heap.uordblks + heap.hblkhd), n(heap.fordblks)}),
            Riga("Memoria libera allocabile da norBA: %s byte (Free big: %s, Free small: %s, "
                 "Unused: %s)",
                 {n(heap.fordblks), n(heap.fordblks - heap.fsmblks), n(heap.fsmblks),
                  n(heap.keepcost)}),
            Riga("Quantita' di bytes usati per il mappaggio della memoria usata da norBA: %s",
                 {n(heap.hblkhd)}),
            // The allocator aborts the process on a corrupt heap: a running one has no error.
            Riga("Nessun errore nella memoria Heap")};
}

// Mounted volumes take the place of drive letters.
QStringList SezioneMemorieDiMassa() {
    QList<QStorageInfo> volumi = QStorageInfo::mountedVolumes();
    // Volumes without a size, such as proc and sysfs, go before the count is taken, so the number
    // printed matches the disks listed under it.
    volumi.removeIf([](const QStorageInfo& volume) {
        return !volume.isValid() || !volume.isReady() || volume.bytesTotal() <= 0;
    });
    QStringList righe{Riga("Numero totale di unita': %s", {Testo(volumi.size())})};
    for (const QStorageInfo& volume : volumi)
        righe << Riga("Disco %s: spazio libero %s Mb, spazio totale %s Mb",
                      {volume.rootPath(), Testo(volume.bytesAvailable() / Mega),
                       Testo(volume.bytesTotal() / Mega)});
    return righe;
}

// Null when the program runs on a plain QCoreApplication or on none. The screen and device
// sections test it before they ask Qt for screens, fonts or input devices.
QGuiApplication* ApplicazioneGrafica() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// Items "  n)Nome" run together; a line goes out as soon as it exceeds 85 characters.
QStringList RigheFonti(const QStringList& fonti) {
    QStringList righe;
    QString riga;
    for (qsizetype i = 0; i < fonti.size(); ++i) {
        riga += QStringLiteral("  ") + Testo(i + 1) + u')' + fonti[i];
        // The length is tested after the item is added, so a font name is never split between two
        // lines.
        if (riga.size() > 85) {
            righe << riga;
            riga.clear();
        }
    }
    // What is left after the loop is a line that never passed the limit.
    if (!riga.isEmpty())
        righe << riga;
    return righe;
}

QStringList SezioneSchermo() {
    QStringList righe;
    if (!ApplicazioneGrafica())
        return righe;
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        // size() counts device-independent pixels: 1280x720 at a ratio of 1.5 is reported as
        // 1920x1080.
        const QSize pixel = schermo->size() * schermo->devicePixelRatio();
        righe << Riga("Risoluzione video: %sx%s", {Testo(pixel.width()), Testo(pixel.height())})
              << Riga("Numero di pixel per pollici: %s",
                      {Testo(qRound(schermo->logicalDotsPerInch()))});
    }
    const QStringList fonti = QFontDatabase::families();
    righe << Riga("Numero di fonts supportati: %s", {Testo(fonti.size())});
    return righe + RigheFonti(fonti);
}

// Empty without a graphic application, so the report then gives an unknown keyboard and no mouse.
QList<const QInputDevice*> Dispositivi(QInputDevice::DeviceType tipo) {
    QList<const QInputDevice*> trovati;
    if (ApplicazioneGrafica())
        for (const QInputDevice* dispositivo : QInputDevice::devices())
            if (dispositivo->type() == tipo)
                trovati << dispositivo;
    return trovati;
}

QStringList SezioneGenerali() {
    const auto tastiere = Dispositivi(QInputDevice::DeviceType::Keyboard);
    const auto mouse = Dispositivi(QInputDevice::DeviceType::Mouse);
    QStringList righe{Riga("Nome del computer: %s", {QSysInfo::machineHostName()}),
                      Riga("Tipo di di tastiera (%s): %s",
                           {Sconosciuto(), tastiere.isEmpty() ? Riga("Tastiera sconosciuta")
                                                              : tastiere.first()->name()}),
                      Riga("Numero di tasti funzione: %s", {Sconosciuto()})};
    if (mouse.isEmpty()) {
        righe << Riga("Nessun mouse trovato");
    } else {
        // The cast holds because Qt describes a mouse with a QPointingDevice, the class that knows
        // the number of buttons.
        const auto* puntatore = static_cast<const QPointingDevice*>(mouse.first());
        righe << Riga("Dispositivo di puntamento trovato: mouse")
              << Riga("Numero di pulsanti presenti sul mouse: %s",
                      {Testo(puntatore->buttonCount())});
    }
    righe << Riga("Data e ora del sistema: %s", {TestoDataOra(QDateTime::currentDateTime())});
    return righe;
}

// The data version: the first field, "." and the second field without trailing zeros
// (8.10 gives 8.1, 8.05 and 8.0 stay); a text without a dot stays as it is.
QString VersioneDati(const QString& versione) {
    if (!versione.contains(u'.'))
        return versione;
    QString secondo = EstraiCampoSeparatore(versione, QStringLiteral("."), 2);
    // The size test keeps the last digit, so "8.0" isn't cut to "8."; "8.100" gives "8.1".
    while (secondo.size() > 1 && secondo.endsWith(u'0'))
        secondo.chop(1);
    return EstraiCampoSeparatore(versione, QStringLiteral("."), 1) + u'.' + secondo;
}

QStringList SezioneProdotto() {
    FileIni zov(StatoCAD.CartellaProgramma + StatoCAD.FileImpostazioniRilievo);
    const QString sconosciuta = Traduci(QStringLiteral("Sconosciuta"));
    const QString dati = VersioneDati(
        zov.LeggiTesto(QStringLiteral("General"), QStringLiteral("Versione"), sconosciuta));
    const QString costruzione =
        zov.LeggiTesto(QStringLiteral("General"), QStringLiteral("Built"), sconosciuta).trimmed();
    // applicationVersion is "<version>.<decimal>.<build>", e.g. 15.0.96.
    const QString eseguibile = QCoreApplication::applicationVersion();
    // From 15.0.96 the first two fields give 15.0 and the remainder gives build 96. A version that
    // isn't a number reads as 0 and prints as "0.0".
    const double versione = eseguibile.section(u'.', 0, 1).toDouble();
    const QString build = eseguibile.section(u'.', 2);
    QStringList righe{
        Riga("%s versione %s %s", {QCoreApplication::applicationName(), dati, u'(' + build + u')'}),
        Riga("  Versione archivi : %s (%s)", {dati, costruzione}),
        Riga("  Versione eseguibile : %s (%s)", {QString::number(versione, 'f', 1), build})};
    // A key whose folder is empty still gets its line, with NON TROVATA in place of the path.
    for (const QString& chiave : zov.LeggiChiavi(QStringLiteral("Dir"))) {
        const QString cartella = zov.LeggiTesto(QStringLiteral("Dir"), chiave);
        righe << Riga("Directory %s in %s",
                      {chiave.toUpper(), cartella.isEmpty() ? Riga("NON TROVATA") : cartella});
    }
    return righe;
}

// The shared libraries shipped in the program folder.
QStringList SezioneFileDiSupporto() {
    QStringList righe;
    const QDir cartella(StatoCAD.CartellaProgramma);
    // The second pattern is needed for versioned names: "libx.so.1" doesn't end in ".so".
    const QFileInfoList librerie =
        cartella.entryInfoList({QStringLiteral("*.so"), QStringLiteral("*.so.*")}, QDir::Files,
                               QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& libreria : librerie)
        righe << libreria.fileName()
              << QStringLiteral("  ") + Riga("trovato in %s", {StatoCAD.CartellaProgramma})
              << QStringLiteral("  ") + Riga("data: %s", {TestoDataOra(libreria.lastModified())});
    return righe;
}

// The order of the calls is the order of the report. A section without lines, such as the screen
// without a graphic application, still shows its heading.
QStringList RapportoSistema() {
    const QString titolo = Riga("INFORMAZIONI SULLO STATO DEL SISTEMA E norBA");
    QStringList righe{QString(titolo.size(), u'-'), titolo, QString(titolo.size(), u'-')};
    AggiungiSezione(righe, "PROCESSORE", SezioneProcessore());
    AggiungiSezione(righe, "SISTEMA OPERATIVO", SezioneSistemaOperativo());
    AggiungiSezione(righe, "MEMORIA", SezioneMemoria());
    AggiungiSezione(righe, "MEMORIE DI MASSA", SezioneMemorieDiMassa());
    AggiungiSezione(righe, "SCHERMO E VISUALIZZAZIONE", SezioneSchermo());
    AggiungiSezione(righe, "GENERALI", SezioneGenerali());
    AggiungiSezione(righe, "PRODOTTO", SezioneProdotto());
    AggiungiSezione(righe, "FILE DI SUPPORTO", SezioneFileDiSupporto());
    return righe;
}

// MascheraTesto: a byte-wise XOR with a fixed key, written as hexadecimal digits.
const QByteArray ChiaveMaschera = QByteArrayLiteral("ZovTopografiaMovimentoTerra");

// The key repeats along the bytes. Applying it twice restores them, since x ^ k ^ k = x, so
// MascheraTesto uses this for both directions. The parameter is a copy, so the caller's bytes
// don't change.
QByteArray ApplicaChiave(QByteArray byte) {
    for (qsizetype i = 0; i < byte.size(); ++i)
        byte[i] = static_cast<char>(byte[i] ^ ChiaveMaschera[i % ChiaveMaschera.size()]);
    return byte;
}

// QByteArray::fromHex skips characters that aren't hexadecimal digits, so the text is checked
// before it is decoded. Each byte takes two digits, hence the even length; an empty text passes.
bool Esadecimale(const QString& testo) {
    return testo.size() % 2 == 0 && std::all_of(testo.begin(), testo.end(), [](QChar c) {
               return QStringLiteral("0123456789abcdefABCDEF").contains(c);
           });
}

} // namespace

bool SalvaRighe(const QString& nomeFile, const QStringList& righe) {
    QSaveFile file(nomeFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The last line ends with a newline as well: "a" and "b" become "a\nb\n". With no lines the
    // newline is left out too, so the file is empty.
    const QByteArray testo =
        righe.isEmpty() ? QByteArray() : AWindows1252(righe.join(u'\n') + u'\n');
    // A write cut short (a full disk) is a failure: the save file would otherwise put the part
    // written in place of the old file and report success.
    if (file.write(testo) != testo.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // Until commit renames the temporary file, the old file stays in place and readable.
    return file.commit();
}

// The text is cut to LunghezzaMassimaMessaggio characters, as in MostraMessaggio; MostraAvviso and
// MostraInformazione pass theirs whole.
int MostraErrore(const QString& testo, unsigned flag) {
    return UI().MessageBox(TitoloProgramma("Errore %s"), testo.left(LunghezzaMassimaMessaggio),
                           flag);
}

int MostraMessaggio(const QString& testo, unsigned flag) {
    return UI().MessageBox(TitoloProgramma("Messaggio %s"), testo.left(LunghezzaMassimaMessaggio),
                           flag);
}

int MostraAvviso(const QString& titolo, const QString& testo) {
    return UI().MessageBox(titolo, testo, MB_OK | MB_ICONWARNING);
}

int MostraInformazione(const QString& titolo, const QString& testo) {
    return UI().MessageBox(titolo, testo, MB_OK | MB_ICONINFORMATION);
}

// Both values are worked out by the caller before the choice, so neither may need the condition to
// hold in order to be computed.
QVariant ScegliValore(bool condizione, const QVariant& seVero, const QVariant& seFalso) {
    return condizione ? seVero : seFalso;
}

QVariant CalcolaMinimoValori(std::initializer_list<QVariant> valori) {
    return Estremo(valori, QPartialOrdering::Less);
}

QVariant CalcolaMassimoValori(std::initializer_list<QVariant> valori) {
    return Estremo(valori, QPartialOrdering::Greater);
}

double DividiValori(double a, double b, double predefinito) {
    // DivisioneZero lifts only the threshold: a divisor of exactly 0 is refused either way.
    if ((!StatoCAD.DivisioneZero && std::abs(b) < SogliaZero) || b == 0)
        return predefinito;
    const double quoziente = a / b;
    // With DivisioneZero set, 1e200 / 1e-200 passes the first test and overflows to infinity,
    // which is caught here.
    return std::isfinite(quoziente) ? quoziente : predefinito;
}

QVariant DividiValori(const QVariant& a, const QVariant& b, const QVariant& predefinito) {
    const std::optional<double> divisore = Numero(b);
    const std::optional<double> dividendo = Numero(a);
    if (!divisore || !dividendo)
        return predefinito;
    // NaN marks a refused division, because the version on doubles never returns it as a computed
    // quotient. The caller's default can then come back as the variant it is, a text included.
    const double quoziente = DividiValori(*dividendo, *divisore, qQNaN());
    return std::isnan(quoziente) ? predefinito : QVariant(quoziente);
}

QVariant MoltiplicaValori(const QVariant& a, const QVariant& b, const QVariant& predefinito) {
    const std::optional<double> x = Numero(a);
    const std::optional<double> y = Numero(b);
    if (!x || !y)
        return predefinito;
    // Both factors must be near zero for the default: 0 * 5 is computed and gives 0. With
    // DivisioneZero set 0 * 0 is computed as well.
    if (!StatoCAD.DivisioneZero && std::abs(*x) < SogliaZero && std::abs(*y) < SogliaZero)
        return predefinito;
    const double prodotto = *x * *y;
    return std::isfinite(prodotto) ? QVariant(prodotto) : predefinito;
}

// With 1 decimal 1.26 is scaled to 12.6, rounded to 13 and divided back to 1.3; with 0 decimals
// 2.5 gives 2 and 3.5 gives 4. A value that isn't a number comes back unchanged, while a numeric
// text comes back as a number.
QVariant ArrotondaValore(const QVariant& valore, int decimali) {
    const std::optional<double> numero = Numero(valore);
    if (!numero)
        return valore;
    // The clamp makes a negative count act as 0, so there is no rounding to tens, and keeps the
    // power of ten within the range of a double.
    const double scala = std::pow(10.0, std::clamp(decimali, 0, 255));
    const double scalato = *numero * scala;
    // 1e60 with 255 decimals scales to 1e315, beyond a double, and is returned unrounded.
    if (!std::isfinite(scalato))
        return valore;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return QVariant(std::nearbyint(scalato) / scala);
}

double LeggiRealeDaTesto(const QString& testo, double predefinito) {
    // The conversion runs only on a text that ControllaReale accepts.
    return ControllaReale(testo) ? ConvertiTestoReale(testo) : predefinito;
}

void ScambiaValori(double& a, double& b) {
    std::swap(a, b);
}

// Whatever `lista` held is replaced. The one empty element stands at index 0, so
// ContaElementiVettore gives 0 for the new list.
int CreaVettore(QVariant& lista) {
    lista = QVariantList{QVariant()};
    return 1;
}

// Three values make four elements: the placeholder and the items 1 to 3.
int CreaVettoreDaValori(QVariant& lista, std::initializer_list<QVariant> valori) {
    QVariantList elementi{QVariant()};
    elementi.append(QVariantList(valori));
    lista = elementi;
    return 1;
}

int AggiungiElementoVettore(QVariant& lista, const QVariant& valore) {
    QVariantList* elementi = Elementi(lista);
    if (!elementi)
        return -1;
    // The value goes in as one item even when it is itself a list, which is how ElencaFile adds
    // its entries.
    elementi->append(valore);
    return 1;
}

int EliminaElementoVettore(QVariant& lista, int indice) {
    QVariantList* elementi = Elementi(lista);
    // Index 0 is refused because it is the placeholder. Later items move down by one after a
    // removal, so a loop that deletes should run from the last item to the first.
    if (!elementi || indice < 1 || indice >= elementi->size())
        return -1;
    elementi->removeAt(indice);
    return 1;
}

int ContaElementiVettore(const QVariant& lista) {
    if (lista.typeId() != QMetaType::QVariantList)
        return -1;
    // One less than the size, for element 0. A list without any element therefore gives -1, the
    // same as a value that isn't a list.
    return static_cast<int>(lista.toList().size()) - 1;
}

// The new maximum is the last usable index: 5 gives six elements. Growing adds empty variants,
// shrinking drops items from the end, and 0 leaves the placeholder alone.
int DimensionaVettore(QVariant& lista, int nuovoMassimo) {
    QVariantList* elementi = Elementi(lista);
    if (!elementi || nuovoMassimo < 0)
        return -1;
    elementi->resize(qsizetype(nuovoMassimo) + 1);
    return 1;
}

// Fields are counted from 1. With "a,b,c" and n = 2 the first turn takes "a" and moves past the
// comma, and the second takes "b". Two separators in a row enclose an empty field, and an n below
// 1 or past the last field gives an empty text.
QString EstraiCampoSeparatore(const QString& testo, const QString& separatore, int n) {
    QString campo;
    qsizetype inizio = 0;
    for (int giro = n; giro > 0; --giro) {
        if (inizio >= testo.size())
            return QString();
        // An empty separator would match everywhere, so it is never searched for and the whole
        // text is field 1.
        const qsizetype trovato = separatore.isEmpty() ? -1 : testo.indexOf(separatore, inizio);
        const qsizetype fine = trovato < 0 ? testo.size() : trovato;
        campo = testo.mid(inizio, fine - inizio);
        inizio = trovato < 0 ? testo.size() : trovato + separatore.size();
    }
    return campo;
}

QString AggiungiBarraFinalePercorso(const QString& percorso) {
    return AggiungiBarraFinale(percorso);
}

QString AccorciaTestoLarghezza(const QString& testo, int larghezza, const QFontMetrics& metriche) {
    QString corto = testo;
    // The width is measured again after each character removed, since the characters of a font
    // differ in width.
    while (!corto.isEmpty() && metriche.horizontalAdvance(corto) > larghezza)
        corto.chop(1);
    if (corto.size() == testo.size())
        return testo;
    // Three more characters give way to the dots. A text shorter than that is emptied, so a very
    // narrow width gives "..." alone.
    corto.chop(3);
    return corto + QStringLiteral("...");
}

int ElencaFile(QVariant& lista, const QString& maschera, const QString& filtro) {
    // The list must already have its placeholder, as CreaVettore leaves it; otherwise the folder
    // isn't read.
    if (!Elementi(lista))
        return -1;
    const QString cartella = maschera.left(maschera.lastIndexOf(u'/') + 1);
    QString nomi = maschera.mid(cartella.size());
    // QDir would match "*.*" only with names that contain a dot.
    if (nomi == QStringLiteral("*.*"))
        nomi = QStringLiteral("*");
    const QDir dir(cartella.isEmpty() ? QStringLiteral(".") : RisolviPercorso(cartella));
    const QFileInfoList voci = dir.entryInfoList(
        {nomi}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    const QString lettere = filtro.toUpper();
    int aggiunte = 0;
    for (const QFileInfo& voce : voci) {
        const QString attributi = Attributi(voce);
        if (!VocePresa(lettere, attributi))
            continue;
        // The path keeps the folder as the mask gives it, since the resolved one serves only for
        // reading. The empty first element puts the fields at 1 to 4, in the layout of the other
        // lists.
        AggiungiElementoVettore(lista,
                                QVariantList{QVariant(), cartella + voce.fileName(), attributi,
                                             voce.isDir() ? 0 : voce.size(), voce.lastModified()});
        ++aggiunte;
    }
    return aggiunte;
}

QVariant ChiediValore(const QString& titolo, const QString& richiesta,
                      const QVariant& predefinito) {
    return Chiedi(titolo, richiesta, predefinito, false);
}

QVariant ChiediValoreEsteso(const QString& titolo, const QString& richiesta,
                            const QVariant& predefinito) {
    return Chiedi(titolo, richiesta, predefinito, true);
}

bool ControllaPiattaformaNT() {
    constexpr int PiattaformaNT = 2;
    // [CONFIG] OSType: the platform family the program is told it runs on, -1 when not told.
    static constexpr Impostazione<int> TipoSistema{FileImpostazioniCAD, "CONFIG", "OSType", -1};
    // A setting of -1 counts as platform 2, so the answer is false only when another number is
    // set.
    const int tipo = TipoSistema.Valore();
    return (tipo == -1 ? PiattaformaNT : tipo) == PiattaformaNT;
}

QString DescriviSistemaOperativo() {
    QString nome = QSysInfo::prettyProductName();
    if (Architettura64(QSysInfo::currentCpuArchitecture()))
        nome += QStringLiteral(" 64 Bit");
    return nome;
}

// The kernel writes the process id of an attached tracer, such as a debugger, in TracerPid, and 0
// when there is none. If the file can't be read the missing value converts to 0 and the answer is
// false.
bool ControllaAmbienteSviluppoAttivo() {
    const QHash<QString, QString> stato = LeggiFileProc(QStringLiteral("/proc/self/status"));
    return stato.value(QStringLiteral("TracerPid")).toInt() != 0;
}

// Any `direzione` other than 0 masks the text, and 0 restores it. The mask works on UTF-8 bytes
// with two digits for each, so "è", two bytes long, becomes four digits. A text to restore that
// isn't hexadecimal gives an empty string.
QString MascheraTesto(const QString& testo, int direzione) {
    if (direzione != 0)
        return QString::fromLatin1(ApplicaChiave(testo.toUtf8()).toHex().toUpper());
    if (!Esadecimale(testo))
        return QString();
    return QString::fromUtf8(ApplicaChiave(QByteArray::fromHex(testo.toLatin1())));
}

// With a file name the result is that of SalvaRighe and no window opens. A name that TogliSpazi
// leaves empty shows the report on the screen and returns true.
bool MostraInformazioniSistema(const QString& nomeFile) {
    UI().CursoreAttesa(true);
    const QStringList righe = RapportoSistema();
    UI().CursoreAttesa(false);
    if (!TogliSpazi(nomeFile).isEmpty())
        return SalvaRighe(TogliSpazi(nomeFile), righe);
    UI().MostraFinestraTesto(Traduci(QStringLiteral("Informazioni sul sistema")), righe, false,
                             QStringLiteral("SYSTEM_INFO"), false);
    return true;
}
