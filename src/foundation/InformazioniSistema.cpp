/*
 * Builds a plain-text report on the computer, the operating system and the installed program, then
 * writes it to a file or shows it in a window. Each section function collects its own figures and
 * returns finished, translated lines; RapportoSistema puts them under headings in a fixed order,
 * and MostraInformazioniSistema, the one function outside the anonymous namespace, decides where
 * they go. Figures are read afresh for each report, from /proc, the C library, Qt and the
 * program's ini file. A source that gives nothing usually leads to a substitute text, a zero or a
 * shorter section, and the report carries on. StatoCAD must already hold the program folder and
 * the ini file name, because two sections read them.
 */
#include "foundation/InformazioniSistema.h"

#include "foundation/CADGlobali.h"
#include "foundation/FileTesto.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QInputDevice>
#include <QPointingDevice>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QVersionNumber>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr qint64 Mega = 1048576;

// A translated message text filled with its values.
QString Riga(const char* modello, const QStringList& valori = {}) {
    // The message text itself is handed over for translation, so the values must be listed in the
    // order of its %s marks.
    return TraduciFormato(QString::fromUtf8(modello), valori);
}

bool Architettura64(const QString& architettura) {
    return architettura.contains(QStringLiteral("64"));
}

// The system's name, with " 64 Bit" on a 64-bit kernel.
QString DescriviSistemaOperativo() {
    // The suffix follows the architecture the program is running on, not the one it was built for.
    QString nome = QSysInfo::prettyProductName();
    if (Architettura64(QSysInfo::currentCpuArchitecture()))
        nome += QStringLiteral(" 64 Bit");
    return nome;
}

// "chiave : valore" files of /proc; the first occurrence of each key.
QHash<QString, QString> LeggiFileProc(const QString& percorso) {
    QHash<QString, QString> valori;
    QFile file(percorso);
    // An unreadable file gives an empty table, so each caller needs a default for a missing key.
    if (!file.open(QIODevice::ReadOnly))
        return valori;
    // /proc files report a size of 0: read to the end rather than up to the size.
    const QStringList righe = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& riga : righe) {
        const qsizetype separatore = riga.indexOf(u':');
        // The test for a position above 0 skips blank lines and lines without a key. Splitting at
        // the first colon keeps later colons in the value. /proc/cpuinfo repeats its block for
        // each processor, so keeping the first occurrence describes the first one.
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
    // The underline is measured on the translated title, so it fits in whatever language is
    // active. The leading empty line separates the sections, and a section without content still
    // shows its heading.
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
    // An architecture not in the table is shown by its Qt name: "arm64" gives "tipo arm64", before
    // translation.
    return nomi.value(architettura, Riga("tipo %s", {architettura}));
}

QStringList SezioneProcessore() {
    // The three keys read below are those of x86 kernels; where the kernel prints other keys, the
    // line shows the unknown text instead.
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
    // dladdr finds the loaded library that contains the address of malloc, and the folder is taken
    // from that library's path. It returns 0 when no library matches.
    Dl_info informazioni{};
    if (dladdr(reinterpret_cast<void*>(&malloc), &informazioni) == 0 || !informazioni.dli_fname)
        return Sconosciuto();
    return QFileInfo(QString::fromLocal8Bit(informazioni.dli_fname)).absolutePath();
}

QStringList SezioneSistemaOperativo() {
    QStringList righe;
    utsname nucleo{};
    // When uname fails only the name, version and description lines are left out; the two folder
    // lines below do not depend on it.
    if (uname(&nucleo) == 0) {
        // fromString reads the leading numbers and ignores the suffix: "5.15.153-generic" gives 5,
        // 15 and 153, printed as version 5.15 with build number 153.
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
    // The part before the first space is converted and divided as an integer: "12345 kB" gives 12.
    // A missing key gives an empty text, which converts to 0.
    return memoria.value(QString::fromLatin1(chiave)).section(u' ', 0, 0).toLongLong() / 1024;
}

QStringList SezioneMemoria() {
    const QHash<QString, QString> memoria = LeggiFileProc(QStringLiteral("/proc/meminfo"));
    const qint64 totale = MegaMemoria(memoria, "MemTotal");
    const qint64 disponibile = MegaMemoria(memoria, "MemAvailable");
    // Multiplying before dividing keeps the integer percentage meaningful: 16000 Mb in total with
    // 4000 available gives 12000 * 100 / 16000 = 75. A total of 0, as when /proc/meminfo cannot be
    // read, would divide by zero, so the load is then 0.
    const qint64 carico = totale > 0 ? (totale - disponibile) * 100 / totale : 0;
    // The commit limit is what the kernel grants as virtual memory to all processes.
    const qint64 virtuale = MegaMemoria(memoria, "CommitLimit");
    // The kernel may promise more memory than its commit limit, so the difference taken below can
    // be negative and is held at 0: a limit of 8000 with 9000 committed shows 0 Mb available.
    const qint64 impegnata = MegaMemoria(memoria, "Committed_AS");
    // The figures of the C library's allocator, the program's memory manager.
    const struct mallinfo2 heap = mallinfo2();
    // The allocator's figures are size_t, so they are formatted here rather than through Testo,
    // which takes a signed value.
    const auto n = [](size_t valore) { return QString::number(valore); };
    // Blocks mapped on their own (hblkhd) are not part of arena, so they are added to both the
    // occupied and the used total. With arena 1000, in use 700, free 300 and 200 mapped, the line
    // shows 1200 occupied, 900 used and 300 free. The free figure already includes the small free
    // blocks (fsmblks), which is why they are subtracted to obtain the big ones.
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
    // Pseudo file systems such as /proc are mounted too but report no size. They are removed
    // before the count is taken, so the number in the first line matches the lines that follow.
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

QGuiApplication* ApplicazioneGrafica() {
    // Null when no application object exists or when it is a console one; the screen and
    // input-device queries must not run in that case.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// Items "  n)Nome" run together; a line goes out as soon as it exceeds 85 characters.
QStringList RigheFonti(const QStringList& fonti) {
    QStringList righe;
    QString riga;
    for (qsizetype i = 0; i < fonti.size(); ++i) {
        riga += QStringLiteral("  ") + Testo(i + 1) + u')' + fonti[i];
        // The length is tested after the item is added, so a name is never split and a line can go
        // past 85. With fonts all named "Arial", the first nine items take 9 characters each, 81
        // in all; the tenth takes 10, reaches 91 and sends the line out.
        if (riga.size() > 85) {
            righe << riga;
            riga.clear();
        }
    }
    if (!riga.isEmpty())
        righe << riga;
    return righe;
}

QStringList SezioneSchermo() {
    QStringList righe;
    // Without a graphical application the section stays empty, since screens and font families are
    // available only with one.
    if (!ApplicazioneGrafica())
        return righe;
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        // Qt gives the size in device-independent pixels; the ratio turns it into physical ones,
        // so 1920x1080 at 1.5 is reported as 2880x1620.
        const QSize pixel = schermo->size() * schermo->devicePixelRatio();
        righe << Riga("Risoluzione video: %sx%s", {Testo(pixel.width()), Testo(pixel.height())})
              << Riga("Numero di pixel per pollici: %s",
                      {Testo(qRound(schermo->logicalDotsPerInch()))});
    }
    const QStringList fonti = QFontDatabase::families();
    righe << Riga("Numero di fonts supportati: %s", {Testo(fonti.size())});
    return righe + RigheFonti(fonti);
}

// The pointers belong to Qt and must not be deleted by the caller. Without a graphical application
// the list is empty, and the callers then print their "not found" texts.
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
        // The list holds only devices of type Mouse, which Qt describes with QPointingDevice; the
        // cast is needed to reach the button count and relies on that filter.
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
    // The size test always leaves one digit, so "8.00" becomes "8.0" and not "8.". Fields after
    // the second are dropped: "8.10.3" gives "8.1".
    while (secondo.size() > 1 && secondo.endsWith(u'0'))
        secondo.chop(1);
    return EstraiCampoSeparatore(versione, QStringLiteral("."), 1) + u'.' + secondo;
}

// ZOV.ini: the version and build of the program's data, and its folders by name ([Dir]).
constexpr Impostazione<QString> VersioneArchivi{FileDatoAllaChiamata, "General", "Versione",
                                                "Sconosciuta", TestoTradotto};
constexpr Impostazione<QString> CostruzioneArchivi{FileDatoAllaChiamata, "General", "Built",
                                                   "Sconosciuta", TestoTradotto};
// The key is a placeholder, filled in with one name at a time while the section is being listed.
constexpr Impostazione<QString> CartellaNominata{FileDatoAllaChiamata, "Dir", "%1", ""};

QStringList SezioneProdotto() {
    AccessoIni zov(StatoCAD.CartellaProgramma + StatoCAD.FileImpostazioniRilievo);
    const QString dati = VersioneDati(zov.Leggi(VersioneArchivi));
    const QString costruzione = zov.Leggi(CostruzioneArchivi).trimmed();
    // applicationVersion is "<version>.<decimal>.<build>", e.g. 15.0.96.
    const QString eseguibile = QCoreApplication::applicationVersion();
    // The first two fields form the version and everything from the third on is the build:
    // "15.0.96" gives 15.0 and "96". A text that is not a number gives 0, shown as "0.0".
    const double versione = eseguibile.section(u'.', 0, 1).toDouble();
    const QString build = eseguibile.section(u'.', 2);
    QStringList righe{
        Riga("%s versione %s %s", {QCoreApplication::applicationName(), dati, u'(' + build + u')'}),
        Riga("  Versione archivi : %s (%s)", {dati, costruzione}),
        Riga("  Versione eseguibile : %s (%s)", {QString::number(versione, 'f', 1), build})};
    for (const QString& chiave : zov.ChiaviSezione(CartellaNominata.Voce)) {
        // The key name must be set before the read, because the read that follows uses it in place
        // of "%1". A key with an empty value is still listed, as not found.
        zov.ImpostaParte(chiave);
        const QString cartella = zov.Leggi(CartellaNominata);
        righe << Riga("Directory %s in %s",
                      {chiave.toUpper(), cartella.isEmpty() ? Riga("NON TROVATA") : cartella});
    }
    return righe;
}

// The shared libraries shipped in the program folder.
QStringList SezioneFileDiSupporto() {
    QStringList righe;
    const QDir cartella(StatoCAD.CartellaProgramma);
    // The second pattern takes libraries with a version after the extension, such as "libx.so.6",
    // which the first would miss. Each library found gives three lines: name, folder and date.
    const QFileInfoList librerie =
        cartella.entryInfoList({QStringLiteral("*.so"), QStringLiteral("*.so.*")}, QDir::Files,
                               QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& libreria : librerie)
        righe << libreria.fileName()
              << QStringLiteral("  ") + Riga("trovato in %s", {StatoCAD.CartellaProgramma})
              << QStringLiteral("  ") + Riga("data: %s", {TestoDataOra(libreria.lastModified())});
    return righe;
}

QStringList RapportoSistema() {
    const QString titolo = Riga("INFORMAZIONI SULLO STATO DEL SISTEMA E norBA");
    // The frame is as long as the translated title. Sections are appended in the order of the
    // calls below, and each brings its own blank line and heading.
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

} // namespace

bool MostraInformazioniSistema(const QString& nomeFile) {
    UI().CursoreAttesa(true);
    const QStringList righe = RapportoSistema();
    // The hourglass is removed before the result is saved or shown, so it covers only the
    // collection of the data and not the time the window is open.
    UI().CursoreAttesa(false);
    // A name made only of spaces counts as no name and leads to the window. The file is written
    // under the trimmed name, and only this branch can return false.
    if (!TogliSpazi(nomeFile).isEmpty())
        return SalvaRighe(TogliSpazi(nomeFile), righe);
    UI().MostraFinestraTesto(Traduci(QStringLiteral("Informazioni sul sistema")), righe, false,
                             QStringLiteral("SYSTEM_INFO"), false);
    return true;
}
