#include "platform/Tabella.h"
#include "platform/RiservaMemoria.h"

#include "platform/Codifica.h"
#include "platform/EspressioneXBase.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <span>
#include <string>

#include <shapefil.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/uio.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// shapelib creates the tables, reads their header and records, appends records and keeps
// the header up to date. Field values are encoded here rather than with its attribute
// functions, which format numbers in the C locale of the moment and cut a value that does
// not fit without saying so.
struct ManigliaDbf {
    explicit ManigliaDbf(DBFHandle h) : H(h) {}
    ~ManigliaDbf() { DBFClose(H); }
    ManigliaDbf(const ManigliaDbf&) = delete;
    ManigliaDbf& operator=(const ManigliaDbf&) = delete;

    DBFHandle H;
};

// A table file mapped read-only from its first byte.
struct MappaDbf {
    MappaDbf(void* inizio, size_t byte) : Inizio(inizio), Byte(byte) {}
    ~MappaDbf() { ::munmap(Inizio, Byte); }
    MappaDbf(const MappaDbf&) = delete;
    MappaDbf& operator=(const MappaDbf&) = delete;

    void* Inizio;
    size_t Byte;
};

namespace {

// shapelib always opens "<base>.dbf" (and looks for a "<base>.cpg" beside it), whatever
// the extension of the table. It is handed the real path followed by this suffix, which it
// takes for the extension and replaces; the file hooks map "<path>.dbf" back to the path
// and answer "no such file" to everything else.
constexpr char SuffissoShapelib[] = ".zov";
constexpr char EstensioneShapelib[] = ".dbf";

// The file under a table. shapelib seeks before every record it reads or writes; a stream
// seek empties the buffer, so the seek is made only when the stream does not already stand
// there or when it turns from reading to writing, which the C library requires.
struct FileDbf {
    enum class Operazione { Nessuna, Lettura, Scrittura };

    FILE* Flusso = nullptr;
    SAOffset Posizione = 0;       // where shapelib means to read or write next
    SAOffset PosizioneFlusso = 0; // where the stream stands
    Operazione Ultima = Operazione::Nessuna;
    bool Guasto = false; // a write or a flush failed since the flag was last cleared
    int Errno = 0;       // the reason of the first failure
};

void SegnalaGuasto(FileDbf& file) {
    if (!file.Guasto)
        file.Errno = errno;
    file.Guasto = true;
}

// Why the last open through the hooks failed: shapelib only sees a missing file.
struct EsitoApertura {
    bool Bloccato = false;
    int Errno = 0;
};
thread_local EsitoApertura UltimaApertura;

FileDbf& Di(SAFile file) {
    return *reinterpret_cast<FileDbf*>(file);
}

SAFile ApriFile(const char* nome, const char* accesso) {
    const size_t lunghezza = std::strlen(nome);
    const size_t estensione = std::strlen(EstensioneShapelib);
    if (lunghezza < estensione ||
        std::strcmp(nome + lunghezza - estensione, EstensioneShapelib) != 0)
        return nullptr;
    const std::string reale(nome, lunghezza - estensione);
    // "e": the descriptor, and with it the lock, must not pass to programs we start.
    FILE* flusso = std::fopen(reale.c_str(), (std::string(accesso) + 'e').c_str());
    if (flusso == nullptr) {
        UltimaApertura.Errno = errno;
        return nullptr;
    }
    // Tables are opened for exclusive use: whoever comes second finds the lock.
    if (::flock(fileno(flusso), LOCK_EX | LOCK_NB) != 0) {
        UltimaApertura.Bloccato = errno == EWOULDBLOCK;
        UltimaApertura.Errno = errno;
        std::fclose(flusso);
        return nullptr;
    }
    std::setvbuf(flusso, nullptr, _IOFBF, 1 << 16);
    auto* file = new FileDbf;
    file->Flusso = flusso;
    return reinterpret_cast<SAFile>(file);
}

// A seek writes out what the stream still holds: when that fails (a full disk, a file-size
// limit) the data written before is lost even though a later read or write succeeds, so the
// failure marks the file as a failed write, whichever access asked for the seek.
bool Prepara(FileDbf& file, FileDbf::Operazione operazione) {
    const bool cambio = file.Ultima != operazione && file.Ultima != FileDbf::Operazione::Nessuna;
    if (file.Posizione != file.PosizioneFlusso || cambio) {
        if (fseeko(file.Flusso, static_cast<off_t>(file.Posizione), SEEK_SET) != 0) {
            SegnalaGuasto(file);
            return false;
        }
        file.PosizioneFlusso = file.Posizione;
    }
    file.Ultima = operazione;
    return true;
}

// After a short read or write the stream position is unknown: the next access seeks.
void Avanza(FileDbf& file, SAOffset byte, bool completo) {
    file.Posizione += byte;
    file.PosizioneFlusso = completo ? file.Posizione : static_cast<SAOffset>(-1);
}

SAOffset LeggiFile(void* dove, SAOffset dimensione, SAOffset quanti, SAFile f) {
    FileDbf& file = Di(f);
    if (!Prepara(file, FileDbf::Operazione::Lettura))
        return 0;
    const size_t letti = std::fread(dove, dimensione, quanti, file.Flusso);
    Avanza(file, letti * dimensione, letti == quanti);
    return letti;
}

SAOffset ScriviFile(void* cosa, SAOffset dimensione, SAOffset quanti, SAFile f) {
    FileDbf& file = Di(f);
    if (!Prepara(file, FileDbf::Operazione::Scrittura))
        return 0;
    const size_t scritti = std::fwrite(cosa, dimensione, quanti, file.Flusso);
    if (scritti != quanti)
        SegnalaGuasto(file);
    Avanza(file, scritti * dimensione, scritti == quanti);
    return scritti;
}

SAOffset SpostaFile(SAFile f, SAOffset scostamento, int origine) {
    FileDbf& file = Di(f);
    if (origine == SEEK_SET) {
        file.Posizione = scostamento;
        return 0;
    }
    if (origine == SEEK_CUR) {
        file.Posizione += scostamento;
        return 0;
    }
    if (fseeko(file.Flusso, static_cast<off_t>(scostamento), origine) != 0) {
        SegnalaGuasto(file);
        return static_cast<SAOffset>(-1);
    }
    file.Posizione = file.PosizioneFlusso = static_cast<SAOffset>(ftello(file.Flusso));
    file.Ultima = FileDbf::Operazione::Nessuna;
    return 0;
}

SAOffset PosizioneFile(SAFile f) {
    return Di(f).Posizione;
}

// Writes runs of bytes where shapelib means to write next, straight from where they are and
// with as few system calls as the runs allow: through the stream, each run shorter than its
// buffer would be copied into it, and the file written in pieces of the buffer's size. pwritev
// leaves the descriptor's offset, and with it the stream, where it stood.
bool ScriviTrattiFile(FileDbf& file, std::span<const std::string_view> tratti) {
    if (std::fflush(file.Flusso) != 0) {
        SegnalaGuasto(file);
        return false;
    }
    std::vector<iovec> pezzi;
    pezzi.reserve(tratti.size());
    for (const std::string_view tratto : tratti)
        if (!tratto.empty())
            pezzi.push_back({const_cast<char*>(tratto.data()), tratto.size()});
    for (size_t i = 0; i < pezzi.size();) {
        const int quanti = static_cast<int>(std::min<size_t>(pezzi.size() - i, IOV_MAX));
        const ssize_t scritti =
            ::pwritev(fileno(file.Flusso), &pezzi[i], quanti, static_cast<off_t>(file.Posizione));
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0) {
            SegnalaGuasto(file);
            return false;
        }
        file.Posizione += static_cast<SAOffset>(scritti);
        for (size_t resto = size_t(scritti); resto > 0;) {
            const size_t parte = std::min(resto, pezzi[i].iov_len);
            pezzi[i].iov_base = static_cast<char*>(pezzi[i].iov_base) + parte;
            pezzi[i].iov_len -= parte;
            resto -= parte;
            if (pezzi[i].iov_len == 0)
                ++i;
        }
    }
    return true;
}

int SvuotaFile(SAFile f) {
    FileDbf& file = Di(f);
    if (std::fflush(file.Flusso) == 0)
        return 0;
    SegnalaGuasto(file);
    return -1;
}

int ChiudiFile(SAFile f) {
    FileDbf* file = &Di(f);
    const int esito = std::fclose(file->Flusso);
    delete file;
    return esito;
}

// shapelib removes a stale ".cpg" when it creates a table: there is none of ours to remove.
int NonRimuovere(const char*) {
    return 0;
}

void IgnoraMessaggio(const char*) {}

double NumeroC(const char* testo) {
    double valore = 0;
    std::from_chars(testo, testo + std::strlen(testo), valore);
    return valore;
}

SAHooks FunzioniFile() {
    SAHooks hooks{};
    hooks.FOpen = ApriFile;
    hooks.FRead = LeggiFile;
    hooks.FWrite = ScriviFile;
    hooks.FSeek = SpostaFile;
    hooks.FTell = PosizioneFile;
    hooks.FFlush = SvuotaFile;
    hooks.FClose = ChiudiFile;
    hooks.Remove = NonRimuovere;
    hooks.Error = IgnoraMessaggio;
    hooks.Atof = NumeroC;
    return hooks;
}

QByteArray NomePerShapelib(const QString& percorso) {
    return QFile::encodeName(percorso) + SuffissoShapelib;
}

// A field name as the table compares it: trimmed, a-z in upper case. Other characters stay as
// they are, so that a name read from a foreign file is written back byte for byte ("\xff"
// upper-cased would be U+0178, which no dBase header can hold).
QString NomeCampoConfrontato(const QString& nome) {
    QString risultato = nome.trimmed();
    for (QChar& c : risultato)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return risultato;
}

QString MotivoApertura(const QString& percorso) {
    if (UltimaApertura.Bloccato)
        return QStringLiteral("Il file %1 è già aperto, da questo o da un altro programma")
            .arg(percorso);
    if (UltimaApertura.Errno != 0)
        return QStringLiteral("Impossibile aprire il file %1 (%2)")
            .arg(percorso, TestoErrno(UltimaApertura.Errno));
    return QStringLiteral("Il file %1 non è una tabella dBase").arg(percorso);
}

FileDbf& FileDi(const ManigliaDbf& maniglia) {
    return Di(maniglia.H->fp);
}

QString MotivoScrittura(const FileDbf& file) {
    return file.Errno != 0 ? QStringLiteral("errore di scrittura (%1)").arg(TestoErrno(file.Errno))
                           : QStringLiteral("errore di scrittura");
}

void DataDiOggiNellIntestazione(DBFHandle h) {
    const QDate oggi = QDate::currentDate();
    DBFSetLastModifiedDate(h, oggi.year() - 1900, oggi.month(), oggi.day());
}

// Records already in the file are written in place, consecutive ones with one write:
// shapelib would read each of them back before overwriting it, and they are all in memory.
bool RiscriviInPosto(DBFHandle h, const QByteArray& dati, int lunghezza,
                     const std::vector<bool>& modificate) {
    const int nelFile = DBFGetRecordCount(h);
    for (int r = 0; r < nelFile;) {
        if (!modificate[r]) {
            ++r;
            continue;
        }
        int fine = r + 1;
        while (fine < nelFile && modificate[fine])
            ++fine;
        const SAOffset inizio = h->nHeaderLength + static_cast<SAOffset>(r) * lunghezza;
        char* record = const_cast<char*>(dati.constData()) + static_cast<qsizetype>(r) * lunghezza;
        const auto quanti = static_cast<SAOffset>(fine - r);
        if (h->sHooks.FSeek(h->fp, inizio, SEEK_SET) != 0 ||
            h->sHooks.FWrite(record, lunghezza, quanti, h->fp) != quanti)
            return false;
        r = fine;
    }
    return true;
}

// Appends, after the records the file holds, runs of whole records written from where they
// are, then the end-of-file mark (which the next records appended overwrite).
bool ScriviDopoUltimo(DBFHandle h, std::span<const std::string_view> tratti, int lunghezza) {
    const int nelFile = DBFGetRecordCount(h);
    const SAOffset inizio = h->nHeaderLength + static_cast<SAOffset>(nelFile) * lunghezza;
    if (h->sHooks.FSeek(h->fp, inizio, SEEK_SET) != 0 || !ScriviTrattiFile(Di(h->fp), tratti))
        return false;
    int quanti = 0;
    for (const std::string_view tratto : tratti)
        quanti += static_cast<int>(tratto.size() / size_t(lunghezza));
    char fineFile = 0x1A;
    if (h->bWriteEndOfFileChar && h->sHooks.FWrite(&fineFile, 1, 1, h->fp) != 1)
        return false;
    h->nRecords = nelFile + quanti;
    h->nCurrentRecord = -1;
    h->bCurrentRecordModified = 0;
    h->bUpdated = 1;
    return true;
}

bool ScriviDopoUltimo(DBFHandle h, const char* record, int quanti, int lunghezza) {
    const std::string_view tratto(record, size_t(quanti) * size_t(lunghezza));
    return ScriviDopoUltimo(h, std::span(&tratto, 1), lunghezza);
}

// A table's records in memory as one run.
std::array<std::string_view, 1> InUnTratto(const QByteArray& dati) {
    return {std::string_view(dati.constData(), size_t(dati.size()))};
}

// Appends the records that follow those in the file in one write, then the end-of-file
// mark: through shapelib each record would be a write of its own.
bool AggiungiInCoda(DBFHandle h, const QByteArray& dati, int lunghezza) {
    const int nelFile = DBFGetRecordCount(h);
    const int righe = static_cast<int>(dati.size() / lunghezza);
    if (righe <= nelFile)
        return true;
    // Records are never written through shapelib's record buffer, and a table's file has its
    // header from its creation: the one header write is the one after the records.
    return ScriviDopoUltimo(h, dati.constData() + static_cast<qsizetype>(nelFile) * lunghezza,
                            righe - nelFile, lunghezza);
}

// Writes records through `scrivi`, then the header that dates and counts them.
template <class Scrivi> bool ScriviConIntestazione(const ManigliaDbf& maniglia, Scrivi scrivi) {
    DBFHandle h = maniglia.H;
    FileDi(maniglia).Guasto = false;
    FileDi(maniglia).Errno = 0;
    DataDiOggiNellIntestazione(h);
    const bool scritti = scrivi(h);
    DBFUpdateHeader(h);
    return scritti && !FileDi(maniglia).Guasto;
}

// Writes the changed and the new records, then the header.
bool ScriviRecord(const ManigliaDbf& maniglia, const QByteArray& dati, int lunghezza,
                  const std::vector<bool>& modificate) {
    return ScriviConIntestazione(maniglia, [&](DBFHandle h) {
        return RiscriviInPosto(h, dati, lunghezza, modificate) &&
               AggiungiInCoda(h, dati, lunghezza);
    });
}

// The records of a new file, given as runs, then the header; a new file gets its header first.
bool ScriviTratti(const ManigliaDbf& maniglia, std::span<const std::string_view> tratti,
                  int lunghezza) {
    return ScriviConIntestazione(maniglia, [&](DBFHandle h) {
        DBFUpdateHeader(h);
        return ScriviDopoUltimo(h, tratti, lunghezza);
    });
}

int LunghezzaRecordDi(const QList<DefinizioneCampo>& campi) {
    return std::accumulate(campi.begin(), campi.end(), 1, [](int somma, const DefinizioneCampo& c) {
        return somma + c.Larghezza;
    });
}

std::unique_ptr<ManigliaDbf> RiempiTemporaneo(const QString& temporaneo,
                                              const QList<DefinizioneCampo>& campi,
                                              std::span<const std::string_view> tratti,
                                              QString& errore, bool sincronizza = true) {
    if (!PassoFile(temporaneo)) {
        errore = QStringLiteral("errore di scrittura (%1)").arg(TestoErrno(errno));
        return nullptr;
    }
    UltimaApertura = {};
    SAHooks hooks = FunzioniFile();
    DBFHandle h = DBFCreateLL(NomePerShapelib(temporaneo).constData(), "LDID/3", &hooks);
    if (h == nullptr) {
        errore = MotivoApertura(temporaneo);
        return nullptr;
    }
    auto maniglia = std::make_unique<ManigliaDbf>(h);
    for (const DefinizioneCampo& c : campi) {
        if (DBFAddNativeFieldType(h, c.Nome.toLatin1().constData(), c.Tipo, c.Larghezza,
                                  c.Decimali) < 0) {
            errore = QStringLiteral("campo %1 non accettato").arg(c.Nome);
            return nullptr;
        }
    }
    if (!ScriviTratti(*maniglia, tratti, LunghezzaRecordDi(campi))) {
        errore = MotivoScrittura(FileDi(*maniglia));
        return nullptr;
    }
    if (sincronizza && !SincronizzaDescrittore(fileno(FileDi(*maniglia).Flusso), errore))
        return nullptr;
    return maniglia;
}

// Writes a whole table, its records given as runs, under a new temporary name beside
// `destinazione`, which is not touched; the new table is returned open and locked, its path in
// `temporaneo`. On failure nothing is left behind.
std::unique_ptr<ManigliaDbf> PreparaTabella(const QString& destinazione,
                                            const QList<DefinizioneCampo>& campi,
                                            std::span<const std::string_view> tratti,
                                            QString& temporaneo, QString& errore,
                                            bool sincronizza = true) {
    temporaneo = CreaFileTemporaneo(destinazione, errore);
    if (temporaneo.isEmpty())
        return nullptr;
    auto maniglia = RiempiTemporaneo(temporaneo, campi, tratti, errore, sincronizza);
    if (!maniglia) {
        QFile::remove(temporaneo);
        temporaneo.clear();
    }
    return maniglia;
}

// Writes a whole table under a temporary name beside `destinazione` and renames it over
// `destinazione`; the new table is returned open and locked. On failure nothing is left
// behind and `destinazione` is untouched.
std::unique_ptr<ManigliaDbf> ScriviTabella(const QString& destinazione,
                                           const QList<DefinizioneCampo>& campi,
                                           std::span<const std::string_view> tratti,
                                           QString& errore, bool sincronizza = true) {
    QString temporaneo;
    auto maniglia = PreparaTabella(destinazione, campi, tratti, temporaneo, errore, sincronizza);
    if (maniglia && !SostituisciFile(temporaneo, destinazione, errore, sincronizza)) {
        maniglia.reset();
        QFile::remove(temporaneo);
    }
    return maniglia;
}

std::optional<DefinizioneCampo> Normalizza(const DefinizioneCampo& campo, QString& errore) {
    static const QRegularExpression nomeValido(QStringLiteral("^[A-Z][A-Z0-9_]{0,9}$"));
    DefinizioneCampo c = campo;
    c.Nome = campo.Nome.trimmed().toUpper();
    c.Tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(campo.Tipo)));
    if (!nomeValido.match(c.Nome).hasMatch()) {
        errore = QStringLiteral("nome di campo non valido: \"%1\"").arg(campo.Nome);
        return std::nullopt;
    }
    bool valido = true;
    switch (c.Tipo) {
    case 'C':
        valido = c.Larghezza >= 1 && c.Larghezza <= 254 && c.Decimali == 0;
        break;
    case 'N':
    case 'F':
        valido = c.Larghezza >= 1 && c.Larghezza <= 20 && c.Decimali >= 0 &&
                 (c.Decimali == 0 || c.Decimali <= c.Larghezza - 2);
        break;
    case 'D':
        c.Larghezza = 8;
        c.Decimali = 0;
        break;
    case 'L':
        c.Larghezza = 1;
        c.Decimali = 0;
        break;
    default:
        errore = QStringLiteral("tipo %1 del campo %2 non gestito")
                     .arg(QChar::fromLatin1(campo.Tipo), c.Nome);
        return std::nullopt;
    }
    if (!valido) {
        errore = QStringLiteral("dimensioni %1,%2 non valide per il campo %3 di tipo %4")
                     .arg(campo.Larghezza)
                     .arg(campo.Decimali)
                     .arg(c.Nome, QChar::fromLatin1(c.Tipo));
        return std::nullopt;
    }
    return c;
}

bool NormalizzaCampi(const QList<DefinizioneCampo>& campi, QList<DefinizioneCampo>& risultato,
                     QString& errore) {
    if (campi.isEmpty()) {
        errore = QStringLiteral("nessun campo definito");
        return false;
    }
    for (const DefinizioneCampo& campo : campi) {
        const std::optional<DefinizioneCampo> c = Normalizza(campo, errore);
        if (!c)
            return false;
        for (const DefinizioneCampo& prima : risultato)
            if (prima.Nome == c->Nome) {
                errore = QStringLiteral("campo %1 ripetuto").arg(c->Nome);
                return false;
            }
        risultato.append(*c);
    }
    return true;
}

// A loop, not find(): the sets hold a few letters, and this runs for every value read or
// written, where a library call costs more than the comparisons.
bool Tra(char c, std::string_view insieme) {
    for (const char t : insieme)
        if (t == c)
            return true;
    return false;
}

std::string_view SenzaBianchiADestra(std::string_view testo) {
    const size_t fine = testo.find_last_not_of(' ');
    return fine == std::string_view::npos ? std::string_view() : testo.substr(0, fine + 1);
}

std::string_view SenzaBianchi(std::string_view testo) {
    testo = SenzaBianchiADestra(testo);
    const size_t inizio = testo.find_first_not_of(' ');
    return inizio == std::string_view::npos ? std::string_view() : testo.substr(inizio);
}

// "[-]digits[.digits]" of at most 15 digits, as the tables hold their numbers, read from the
// digits: they make an integer below 2^53 and the power of ten is exact, so the one division
// rounds the decimal once, to the double from_chars gives, at a fraction of its cost.
std::optional<double> DecimaleBreve(std::string_view testo) {
    static constexpr double Potenze[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negativo = !testo.empty() && testo.front() == '-';
    size_t i = negativo ? 1 : 0;
    quint64 cifre = 0;
    int intere = 0, decimali = 0;
    const auto cifra = [&] { return i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; };
    for (; cifra() && intere <= 15; ++i, ++intere)
        cifre = cifre * 10 + quint64(testo[i] - '0');
    if (i < testo.size() && testo[i] == '.') {
        ++i;
        for (; cifra() && intere + decimali <= 15; ++i, ++decimali)
            cifre = cifre * 10 + quint64(testo[i] - '0');
        if (decimali == 0)
            return std::nullopt;
    }
    if (i != testo.size() || intere == 0 || intere + decimali > 15)
        return std::nullopt;
    const double valore = double(cifre) / Potenze[decimali];
    return negativo ? -valore : valore;
}

} // namespace

std::optional<double> LeggiNumeroXBase(std::string_view testo) {
    if (const std::optional<double> breve = DecimaleBreve(testo))
        return breve;
    double valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (testo.empty() || errore != std::errc() || fine != testo.data() + testo.size())
        return std::nullopt;
    return valore;
}

namespace {

QDate DataDa(std::string_view testo) {
    int parti[3] = {};
    const int inizi[3] = {0, 4, 6};
    const int lunghezze[3] = {4, 2, 2};
    if (testo.size() < 8)
        return QDate();
    for (int i = 0; i < 3; ++i) {
        const char* da = testo.data() + inizi[i];
        const auto [fine, errore] = std::from_chars(da, da + lunghezze[i], parti[i]);
        if (errore != std::errc() || fine != da + lunghezze[i])
            return QDate();
    }
    return QDate(parti[0], parti[1], parti[2]);
}

QByteArray TestoData(const QDate& data) {
    if (!data.isValid())
        return QByteArray(8, ' ');
    char testo[16];
    std::snprintf(testo, sizeof testo, "%04d%02d%02d", data.year(), data.month(), data.day());
    return QByteArray(testo, 8);
}

std::optional<QByteArray> AllineaADestra(const QByteArray& testo, int larghezza) {
    if (testo.size() > larghezza)
        return std::nullopt;
    return testo.rightJustified(larghezza, ' ');
}

} // namespace

bool ControllaDefinizioneCampo(const DefinizioneCampo& campo, QString& errore) {
    return Normalizza(campo, errore).has_value();
}

namespace {

constexpr double PotenzeDieci[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// round(valore * 10^decimali), when it is below 10^15 and `decimali` below 16: then the double
// nearest it over 10^decimali prints, to `decimali` places, as its own digits with a point
// before the last `decimali` of them, written straight from the integer, much faster than
// to_chars. Nothing for the other numbers.
std::optional<long long> InteroXBase(double valore, int decimali) {
    if (decimali < 0 || decimali >= 16)
        return std::nullopt;
    const double intero = std::round(valore * PotenzeDieci[decimali]);
    if (!(std::fabs(intero) < 1e15))
        return std::nullopt;
    return static_cast<long long>(intero);
}

unsigned long long Modulo(long long intero) {
    return intero < 0 ? 0ULL - static_cast<unsigned long long>(intero)
                      : static_cast<unsigned long long>(intero);
}

// The length of the text of InteroXBase's integer: its digits counted by comparisons, which
// cost far less than the divisions that write them.
int LunghezzaInteroXBase(long long intero, int decimali) {
    static constexpr unsigned long long Soglie[] = {
        10ULL,           100ULL,           1000ULL,           10000ULL,          100000ULL,
        1000000ULL,      10000000ULL,      100000000ULL,      1000000000ULL,     10000000000ULL,
        100000000000ULL, 1000000000000ULL, 10000000000000ULL, 100000000000000ULL};
    const unsigned long long modulo = Modulo(intero);
    int cifre = 1;
    while (cifre <= int(std::size(Soglie)) && modulo >= Soglie[cifre - 1])
        ++cifre;
    return std::max(cifre, decimali + 1) + (decimali > 0 ? 1 : 0) + (intero < 0 ? 1 : 0);
}

// That text, from the last digit back in one pass so that it ends just before `fine`: as many
// numbers are written for every table row.
void ScriviInteroXBase(long long intero, int decimali, char* fine) {
    unsigned long long resto = Modulo(intero);
    for (int k = 0; k < decimali; ++k) {
        *--fine = char('0' + resto % 10);
        resto /= 10;
    }
    if (decimali > 0)
        *--fine = '.';
    do {
        *--fine = char('0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    if (intero < 0)
        *--fine = '-';
}

// The digits of the number as an xBase engine stores it, without the blanks that align it,
// into `testo` (64 characters); their count, or -1 when the number is not finite or does
// not fit `larghezza`.
int TestoNumeroXBase(double valore, int larghezza, int decimali, char* testo) {
    if (const std::optional<long long> intero = InteroXBase(valore, decimali)) {
        const int lunghezza = LunghezzaInteroXBase(*intero, decimali);
        if (lunghezza > larghezza)
            return -1;
        ScriviInteroXBase(*intero, decimali, testo + lunghezza);
        return lunghezza;
    }
    const bool conTabella = decimali >= 0 && decimali < 16;
    const double scala = conTabella ? PotenzeDieci[decimali] : std::pow(10.0, decimali);
    const double intero = std::round(valore * scala);
    const double arrotondato = intero / scala;
    if (!std::isfinite(arrotondato))
        return -1;
    const auto [fine, errore] =
        std::to_chars(testo, testo + 64, arrotondato, std::chars_format::fixed, decimali);
    if (errore != std::errc())
        return -1;
    char* inizio = testo;
    // -0.001 rounded to two decimals is 0.00, not -0.00.
    if (*inizio == '-' &&
        std::all_of(inizio + 1, fine, [](char c) { return c == '0' || c == '.'; }))
        ++inizio;
    const int lunghezza = int(fine - inizio);
    if (lunghezza > larghezza)
        return -1;
    std::memmove(testo, inizio, size_t(lunghezza));
    return lunghezza;
}

} // namespace

std::optional<QByteArray> FormattaNumeroXBase(double valore, int larghezza, int decimali) {
    char testo[64];
    const int lunghezza = TestoNumeroXBase(valore, larghezza, decimali, testo);
    if (lunghezza < 0)
        return std::nullopt;
    return QByteArray(larghezza - lunghezza, ' ') + QByteArray(testo, lunghezza);
}

std::optional<double> ArrotondaNumeroXBase(double valore, int larghezza, int decimali) {
    // Reading the text back divides its integer by the power of ten: one exact division gives
    // the same double without the text, whose length alone decides whether the number fits.
    if (const std::optional<long long> intero = InteroXBase(valore, decimali)) {
        if (LunghezzaInteroXBase(*intero, decimali) > larghezza)
            return std::nullopt;
        return *intero == 0 ? 0.0 : double(*intero) / PotenzeDieci[decimali];
    }
    char testo[64];
    const int lunghezza = TestoNumeroXBase(valore, larghezza, decimali, testo);
    if (lunghezza < 0)
        return std::nullopt;
    return LeggiNumeroXBase(std::string_view(testo, size_t(lunghezza)));
}

namespace {

// A character field's bytes: the text in Windows-1252, cut at the width or padded with blanks.
// ASCII, what names and codes mostly are, is its own byte: no look-up for it.
void CodificaTesto(char* destinazione, qsizetype larghezza, const QString& valore) {
    const qsizetype n = std::min(larghezza, valore.size());
    const QChar* testo = valore.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = testo[i].unicode();
        destinazione[i] = c < 0x80 ? char(c) : CarattereWindows1252(c);
    }
    std::memset(destinazione + n, ' ', size_t(larghezza - n));
}

#if defined(__SSE2__)
// CifreNumeroXBase on the last 16 bytes of a field whose earlier bytes are blanks (what a
// coordinate's field holds), all 16 classified and turned into digits at once.
bool CifreInSedici(const char* byte, int decimali, qint64& cifre) {
    const __m128i testo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(byte));
    const __m128i valori = _mm_sub_epi8(testo, _mm_set1_epi8('0'));
    const auto maschera = [](__m128i vero) { return unsigned(_mm_movemask_epi8(vero)); };
    const unsigned nonBianchi = ~maschera(_mm_cmpeq_epi8(testo, _mm_set1_epi8(' '))) & 0xFFFF;
    const unsigned cifra = maschera(_mm_cmpeq_epi8(_mm_min_epu8(valori, _mm_set1_epi8(9)), valori));
    if (nonBianchi == 0)
        return false;
    const int primo = std::countr_zero(nonBianchi);
    const bool negativo = byte[primo] == '-';
    const int prima = primo + (negativo ? 1 : 0); // the first digit
    const int punto = decimali > 0 ? 15 - decimali : 16;
    if (punto <= prima || (decimali > 0 && byte[punto] != '.'))
        return false;
    const unsigned richieste = (0xFFFFU >> prima << prima) & ~(1U << punto);
    const int intere = punto - prima;
    if ((cifra & richieste) != richieste || (intere > 1 && byte[prima] == '0') ||
        intere + decimali > 15)
        return false;
    // The integer part moved one byte on over the point, the bytes before it made zeros.
    const __m128i indici = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i cifre16 = valori;
    int daCifra = prima;
    if (decimali > 0) {
        const __m128i dopoPunto = _mm_cmpgt_epi8(indici, _mm_set1_epi8(char(punto)));
        cifre16 = _mm_or_si128(_mm_and_si128(dopoPunto, valori),
                               _mm_andnot_si128(dopoPunto, _mm_slli_si128(valori, 1)));
        daCifra = prima + 1;
    }
    cifre16 = _mm_and_si128(cifre16, _mm_cmpgt_epi8(indici, _mm_set1_epi8(char(daCifra - 1))));
    // Sixteen digits into pairs, fours and eights, then the two eights into the number.
    const __m128i zero = _mm_setzero_si128();
    const __m128i dieci = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
    const __m128i coppie = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(cifre16, zero), dieci),
                                           _mm_madd_epi16(_mm_unpackhi_epi8(cifre16, zero), dieci));
    __m128i quattro = _mm_madd_epi16(coppie, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    quattro = _mm_packs_epi32(quattro, quattro);
    const __m128i otto =
        _mm_madd_epi16(quattro, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const qint64 valore = qint64(unsigned(_mm_cvtsi128_si32(otto))) * 100000000 +
                          qint64(unsigned(_mm_cvtsi128_si32(_mm_srli_si128(otto, 4))));
    if (negativo && valore == 0)
        return false;
    cifre = negativo ? -valore : valore;
    return true;
}
#endif

} // namespace

bool CifreNumeroXBase(std::string_view grezzo, int decimali, qint64& cifre) {
#if defined(__SSE2__)
    if (grezzo.size() >= 16 && decimali <= 14 &&
        std::all_of(grezzo.begin(), grezzo.end() - 16, [](char c) { return c == ' '; }))
        return CifreInSedici(grezzo.data() + grezzo.size() - 16, decimali, cifre);
#endif
    size_t i = 0;
    const size_t n = grezzo.size();
    while (i < n && grezzo[i] == ' ')
        ++i;
    const bool negativo = i < n && grezzo[i] == '-';
    if (negativo)
        ++i;
    const size_t inizio = i;
    qint64 letto = 0;
    // Past 15 digits the loop stops: the form allows no more, and the integer cannot overflow.
    const auto leggi = [&] {
        const size_t da = i;
        for (; i < n && i - inizio <= 16 && grezzo[i] >= '0' && grezzo[i] <= '9'; ++i)
            letto = letto * 10 + (grezzo[i] - '0');
        return i - da;
    };
    const size_t intere = leggi();
    if (intere == 0 || (intere > 1 && grezzo[inizio] == '0'))
        return false;
    if (decimali > 0) {
        if (i >= n || grezzo[i] != '.')
            return false;
        ++i;
        if (leggi() != size_t(decimali))
            return false;
    }
    if (i != n || intere + size_t(std::max(decimali, 0)) > 15 || (negativo && letto == 0))
        return false;
    cifre = negativo ? -letto : letto;
    return true;
}

namespace {

// A numeric field's bytes, aligned right; false, with the field untouched, when the number
// does not fit.
bool CodificaReale(char* destinazione, const DefinizioneCampo& c, double valore) {
    if (const std::optional<long long> intero = InteroXBase(valore, c.Decimali)) {
        const int lunghezza = LunghezzaInteroXBase(*intero, c.Decimali);
        if (lunghezza > c.Larghezza)
            return false;
        std::memset(destinazione, ' ', size_t(c.Larghezza - lunghezza));
        ScriviInteroXBase(*intero, c.Decimali, destinazione + c.Larghezza);
        return true;
    }
    char testo[64];
    const int lunghezza = TestoNumeroXBase(valore, c.Larghezza, c.Decimali, testo);
    if (lunghezza < 0)
        return false;
    std::memset(destinazione, ' ', size_t(c.Larghezza - lunghezza));
    std::memcpy(destinazione + c.Larghezza - lunghezza, testo, size_t(lunghezza));
    return true;
}

QString TestoNonEntra(const DefinizioneCampo& c, const QString& percorso) {
    return QStringLiteral("Il valore non entra nel campo %1 (%2 caratteri, %3 decimali) della "
                          "tabella %4")
        .arg(c.Nome)
        .arg(c.Larghezza)
        .arg(c.Decimali)
        .arg(percorso);
}

// Opens the table file, found without regard to the case of its name, with its lock: null,
// with the reason, when it cannot be. `reale` gets the file's path.
std::unique_ptr<ManigliaDbf> ApriFileTabella(const QString& percorso, const char* modo,
                                             QString& reale, QString& errore) {
    reale = RisolviPercorso(percorso);
    if (!QFileInfo(reale).isFile()) {
        errore = QStringLiteral("File %1 non trovato").arg(percorso);
        return nullptr;
    }
    UltimaApertura = {};
    SAHooks hooks = FunzioniFile();
    DBFHandle h = DBFOpenLL(NomePerShapelib(reale).constData(), modo, &hooks);
    if (h == nullptr) {
        errore = MotivoApertura(reale);
        return nullptr;
    }
    return std::make_unique<ManigliaDbf>(h);
}

// The position of the field among the definitions, -1 when none has its name.
int PosizioneTraICampi(const QList<DefinizioneCampo>& campi, const QString& nome) {
    const QString cercato = NomeCampoConfrontato(nome);
    for (int i = 0; i < campi.size(); ++i)
        if (campi[i].Nome == cercato)
            return i;
    return -1;
}

// Where each field starts in a record, after the delete flag.
std::vector<int> InizioDeiCampi(const QList<DefinizioneCampo>& campi) {
    std::vector<int> inizi;
    int inizio = 1;
    for (const DefinizioneCampo& c : campi) {
        inizi.push_back(inizio);
        inizio += c.Larghezza;
    }
    return inizi;
}

QString RecordIlleggibile(const QString& percorso, int riga) {
    return QStringLiteral("La tabella %1 è danneggiata: il record %2 non si legge")
        .arg(percorso)
        .arg(Tabella::Recno(riga));
}

// The header of an open file against its fields and its length. The count is checked against
// the file before anything is allocated: a damaged count would otherwise ask for gigabytes
// that the file cannot fill.
bool IntestazioneLeggibile(DBFHandle h, const QList<DefinizioneCampo>& campi,
                           const QString& percorso, QString& errore) {
    const int lunghezza = h->nRecordLength;
    if (LunghezzaRecordDi(campi) != lunghezza) {
        errore = QStringLiteral("La struttura della tabella %1 non è gestita").arg(percorso);
        return false;
    }
    const int righe = DBFGetRecordCount(h);
    const qint64 nelFile =
        lunghezza > 0 ? (QFileInfo(percorso).size() - qint64(h->nHeaderLength)) / lunghezza : 0;
    if (righe < 0 || righe > nelFile) {
        errore = RecordIlleggibile(percorso,
                                   righe < 0 ? 0 : static_cast<int>(std::max<qint64>(nelFile, 0)));
        return false;
    }
    return true;
}

// A field's text and number as a row gives them: a character field loses the blanks on its
// right, other fields the blanks around; a number that does not read is 0.
QString TestoDelCampo(std::string_view valore, char tipo) {
    return DaWindows1252(tipo == 'C' ? SenzaBianchiADestra(valore) : SenzaBianchi(valore));
}

double RealeDelCampo(std::string_view valore) {
    return LeggiNumeroXBase(SenzaBianchi(valore)).value_or(0);
}

// The field descriptors of an open file, names trimmed and upper case.
QList<DefinizioneCampo> CampiDelFile(DBFHandle h) {
    QList<DefinizioneCampo> campi;
    for (int i = 0; i < DBFGetFieldCount(h); ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        DefinizioneCampo c;
        DBFGetFieldInfo(h, i, nome, &c.Larghezza, &c.Decimali);
        // A name filling all eleven bytes of its slot has lost its terminator: what a dBase
        // writer can store, and this table writes back, is ten characters.
        c.Nome = NomeCampoConfrontato(
            QString::fromLatin1(nome, qsizetype(qstrnlen(nome, XBASE_FLDNAME_LEN_WRITE))));
        c.Tipo = DBFGetNativeFieldType(h, i);
        campi.append(c);
    }
    return campi;
}

} // namespace

bool LeggiStrutturaTabella(const QString& percorso, QList<DefinizioneCampo>& campi,
                           QString& errore) {
    campi.clear();
    const QString reale = RisolviPercorso(percorso);
    if (!QFileInfo(reale).isFile()) {
        errore = QStringLiteral("File %1 non trovato").arg(percorso);
        return false;
    }
    UltimaApertura = {};
    SAHooks hooks = FunzioniFile();
    DBFHandle h = DBFOpenLL(NomePerShapelib(reale).constData(), "rb", &hooks);
    if (h == nullptr) {
        errore = MotivoApertura(reale);
        return false;
    }
    const ManigliaDbf maniglia(h);
    campi = CampiDelFile(h);
    return true;
}

Tabella::Tabella() = default;

void Tabella::Modificata() {
    static std::atomic<quint64> ultima{0};
    NumeroVersione = ++ultima;
}

namespace {

std::atomic<AvvisoSalvataggioDimenticato> AvvisoDimenticato{nullptr};

} // namespace

void ImpostaAvvisoSalvataggioDimenticato(AvvisoSalvataggioDimenticato avviso) {
    AvvisoDimenticato = avviso;
}

void Tabella::Lascia() {
    if (!File)
        return;
    if (std::find(Modificate.begin(), Modificate.end(), true) != Modificate.end()) {
        if (const auto avviso = AvvisoDimenticato.load())
            avviso(PercorsoFile);
#ifndef NDEBUG
        else
            std::fprintf(stderr, "Tabella %s lasciata con modifiche non salvate\n",
                         qUtf8Printable(PercorsoFile));
#endif
    }
    Dimentica();
}

// A table goes out of scope with unsaved changes when the work that made them did not reach
// its end: an exception, an early return, a user's Esc. Writing them then would put a half
// done change into the job, a few points moved and their lines not, so they are discarded
// and the file keeps what the last explicit Salva or Chiudi gave it. A work that completes
// says so with Chiudi (or Salva) and checks the answer, which a destructor cannot give.
Tabella::~Tabella() {
    Lascia();
}

bool Tabella::Fallisce(const QString& testo) const {
    UltimoErrore = testo;
    return false;
}

bool Tabella::Apri(const QString& percorso) {
    return Apertura(percorso, false);
}

bool Tabella::ApriInLettura(const QString& percorso) {
    return Apertura(percorso, true);
}

bool Tabella::Apertura(const QString& percorso, bool mappata) {
    Lascia();
    QString reale, errore;
    std::unique_ptr<ManigliaDbf> file = ApriFileTabella(percorso, "rb+", reale, errore);
    if (!file)
        return Fallisce(errore);
    return Carica(std::move(file), reale, mappata);
}

bool Tabella::Carica(std::unique_ptr<ManigliaDbf> file, const QString& percorso, bool mappata) {
    DBFHandle h = file->H;
    const QList<DefinizioneCampo> campi = CampiDelFile(h);
    const int lunghezza = h->nRecordLength;
    const int righe = DBFGetRecordCount(h);
    const auto danneggiata = [&](int riga) { return Fallisce(RecordIlleggibile(percorso, riga)); };
    QString errore;
    if (!IntestazioneLeggibile(h, campi, percorso, errore))
        return Fallisce(errore);
    // The records where they lie: MAP_POPULATE maps every page at once, one call instead of
    // a fault every few pages of the walk. Where the file cannot be mapped it is read.
    if (mappata && righe > 0) {
        const size_t byte = size_t(h->nHeaderLength) + size_t(righe) * size_t(lunghezza);
        void* inizio = ::mmap(nullptr, byte, PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                              fileno(FileDi(*file).Flusso), 0);
        if (inizio != MAP_FAILED) {
            auto mappa = std::make_unique<MappaDbf>(inizio, byte);
            Adotta(std::move(file), percorso, campi,
                   QByteArray::fromRawData(static_cast<const char*>(inizio) + h->nHeaderLength,
                                           qsizetype(righe) * lunghezza));
            Mappa = std::move(mappa);
            return true;
        }
    }
    // Room for rows inserted later (an editor's insert moves the rows after it in place),
    // so that an insert never copies the whole table to a larger block.
    QByteArray dati;
    dati.reserve(static_cast<qsizetype>(righe + std::max<qint64>(righe / 16, 64)) * lunghezza);
    PagineGrandi(dati.data(), size_t(dati.capacity()));
    dati.resize(static_cast<qsizetype>(righe) * lunghezza);
    // Every record with one read, straight into the table's memory.
    if (righe > 0) {
        const auto quanti = static_cast<SAOffset>(righe);
        if (h->sHooks.FSeek(h->fp, h->nHeaderLength, SEEK_SET) != 0)
            return danneggiata(0);
        const SAOffset letti = h->sHooks.FRead(dati.data(), lunghezza, quanti, h->fp);
        if (letti != quanti)
            return danneggiata(static_cast<int>(letti));
    }
    Adotta(std::move(file), percorso, campi, std::move(dati));
    return true;
}

void Tabella::Adotta(std::unique_ptr<ManigliaDbf> file, const QString& percorso,
                     const QList<DefinizioneCampo>& campi, QByteArray dati) {
    File = std::move(file);
    PercorsoFile = percorso;
    Campi = campi;
    Inizi = InizioDeiCampi(Campi);
    Posizioni.clear();
    for (int i = 0; i < Campi.size(); ++i)
        if (!Posizioni.contains(Campi[i].Nome))
            Posizioni.insert(Campi[i].Nome, i);
    LunghezzaRecord = LunghezzaRecordDi(Campi);
    Dati = std::move(dati);
    Modificate.assign(ContaRecord(), false);
    Modificata();
}

bool Tabella::Crea(const QString& percorso, const QList<DefinizioneCampo>& campi,
                   bool sincronizza) {
    Lascia();
    QList<DefinizioneCampo> definizioni;
    QString errore;
    if (!NormalizzaCampi(campi, definizioni, errore))
        return Fallisce(
            QStringLiteral("Impossibile creare la tabella %1: %2").arg(percorso, errore));
    const QString destinazione = RisolviPercorso(percorso);
    if (FileBloccato(destinazione))
        return Fallisce(
            QStringLiteral("Impossibile creare la tabella %1: il file è aperto").arg(percorso));
    auto file = ScriviTabella(destinazione, definizioni, {}, errore, sincronizza);
    if (!file)
        return Fallisce(
            QStringLiteral("Impossibile creare la tabella %1: %2").arg(percorso, errore));
    Adotta(std::move(file), destinazione, definizioni, QByteArray());
    return true;
}

bool Tabella::Salva() {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    if (std::find(Modificate.begin(), Modificate.end(), true) == Modificate.end())
        return true;
    if (!PassoFile(PercorsoFile))
        return Fallisce(QStringLiteral("Impossibile salvare la tabella %1: %2")
                            .arg(PercorsoFile, TestoErrno(errno)));
    if (!ScriviRecord(*File, Dati, LunghezzaRecord, Modificate))
        return Fallisce(QStringLiteral("Impossibile salvare la tabella %1: %2")
                            .arg(PercorsoFile, MotivoScrittura(FileDi(*File))));
    std::fill(Modificate.begin(), Modificate.end(), false);
    return true;
}

bool Tabella::SalvaIntera() {
    return Riscrivi(Dati);
}

QString Tabella::Prepara() {
    if (!File) {
        Fallisce(QStringLiteral("Nessuna tabella aperta"));
        return QString();
    }
    ScartaPreparata();
    QString errore;
    Preparata = PreparaTabella(PercorsoFile, Campi, InUnTratto(Dati), TemporaneoPreparato, errore);
    if (!Preparata)
        Fallisce(
            QStringLiteral("Impossibile riscrivere la tabella %1: %2").arg(PercorsoFile, errore));
    return TemporaneoPreparato;
}

void Tabella::AdottaPreparata() {
    if (!Preparata)
        return;
    File = std::move(Preparata);
    TemporaneoPreparato.clear();
    std::fill(Modificate.begin(), Modificate.end(), false);
    Modificata();
}

void Tabella::ScartaPreparata() {
    if (!Preparata)
        return;
    Preparata.reset();
    QFile::remove(TemporaneoPreparato);
    TemporaneoPreparato.clear();
}

bool Tabella::Chiudi() {
    if (!File)
        return true;
    const bool salvata = Salva();
    Dimentica();
    return salvata;
}

void Tabella::Abbandona() {
    if (File)
        Dimentica();
}

void Tabella::Dimentica() {
    File.reset();
    Preparata.reset();
    TemporaneoPreparato.clear();
    PercorsoFile.clear();
    Campi.clear();
    Inizi.clear();
    Posizioni.clear();
    LunghezzaRecord = 0;
    Dati.clear();
    Mappa.reset();
    Modificate.clear();
    Modificata();
}

int Tabella::PosizioneCampo(const QString& nome) const {
    return Posizioni.value(NomeCampoConfrontato(nome), -1);
}

// The checks below run for every value read or written; their failures are reported apart,
// so that the texts of the reasons are not set up each time.
bool Tabella::RigaInesistente(int riga) const {
    return Fallisce(QStringLiteral("Il record %1 non esiste nella tabella %2")
                        .arg(Recno(riga))
                        .arg(PercorsoFile));
}

int Tabella::Posizione(int riga, const Campo& campo) const {
    if (!RigaValida(riga))
        return -1;
    const int posizione = campo.Nome.isEmpty() ? campo.Posizione : PosizioneCampo(campo.Nome);
    return posizione >= 0 && posizione < Campi.size() ? posizione : CampoInesistente(campo);
}

int Tabella::CampoInesistente(const Campo& campo) const {
    Fallisce(QStringLiteral("Il campo %1 non esiste nella tabella %2")
                 .arg(campo.Nome.isEmpty() ? QString::number(campo.Posizione) : campo.Nome,
                      PercorsoFile));
    return -1;
}

int Tabella::PosizioneDiTipo(int riga, const Campo& campo, std::string_view tipi) const {
    const int posizione = Posizione(riga, campo);
    return posizione < 0 || Tra(Campi.at(posizione).Tipo, tipi) ? posizione
                                                                : TipoDiverso(posizione);
}

int Tabella::TipoDiverso(int posizione) const {
    Fallisce(
        QStringLiteral("Il campo %1 della tabella %2 è di tipo %3")
            .arg(Campi[posizione].Nome, PercorsoFile, QChar::fromLatin1(Campi[posizione].Tipo)));
    return -1;
}

QString Tabella::LeggiTesto(int riga, const Campo& campo) const {
    const int posizione = Posizione(riga, campo);
    if (posizione < 0)
        return QString();
    return TestoDelCampo(Valore(riga, posizione), Campi[posizione].Tipo);
}

QByteArray Tabella::LeggiGrezzo(int riga, const Campo& campo) const {
    const int posizione = Posizione(riga, campo);
    if (posizione < 0)
        return QByteArray();
    const std::string_view valore = Valore(riga, posizione);
    return QByteArray(valore.data(), static_cast<qsizetype>(valore.size()));
}

double Tabella::LeggiReale(int riga, const Campo& campo) const {
    const int posizione = PosizioneDiTipo(riga, campo, "NF");
    return posizione < 0 ? 0 : RealeDelCampo(Valore(riga, posizione));
}

qint64 Tabella::LeggiIntero(int riga, const Campo& campo) const {
    return std::llround(LeggiReale(riga, campo));
}

QDate Tabella::LeggiData(int riga, const Campo& campo) const {
    const int posizione = PosizioneDiTipo(riga, campo, "D");
    return posizione < 0 ? QDate() : DataDa(Valore(riga, posizione));
}

bool Tabella::LeggiLogico(int riga, const Campo& campo) const {
    const int posizione = PosizioneDiTipo(riga, campo, "L");
    return posizione >= 0 && Tra(Valore(riga, posizione).front(), "TtYy");
}

char* Tabella::InizioCampo(int riga, int campo) {
    return Dati.data() + static_cast<qsizetype>(riga) * LunghezzaRecord + Inizi[campo];
}

void Tabella::ScriviValore(int riga, int campo, const QByteArray& valore) {
    std::memcpy(InizioCampo(riga, campo), valore.constData(), Campi[campo].Larghezza);
    Modificate[riga] = true;
    Modificata();
}

bool Tabella::ScriviTesto(int riga, const Campo& campo, const QString& valore) {
    const int posizione = PosizioneDiTipo(riga, campo, "C");
    if (posizione < 0)
        return false;
    CodificaTesto(InizioCampo(riga, posizione), Campi[posizione].Larghezza, valore);
    Modificate[riga] = true;
    Modificata();
    return true;
}

namespace {

// Text bytes as they are, cut or padded with blanks to the field's width.
void CopiaGrezzo(char* destinazione, size_t larghezza, std::string_view valore) {
    const size_t copiati = std::min(larghezza, valore.size());
    std::memcpy(destinazione, valore.data(), copiati);
    std::memset(destinazione + copiati, ' ', larghezza - copiati);
}

} // namespace

bool Tabella::ScriviGrezzo(int riga, const Campo& campo, std::string_view valore) {
    const int posizione = PosizioneDiTipo(riga, campo, "C");
    if (posizione < 0)
        return false;
    CopiaGrezzo(InizioCampo(riga, posizione), size_t(Campi[posizione].Larghezza), valore);
    Modificate[riga] = true;
    Modificata();
    return true;
}

bool Tabella::ScriviNumero(int riga, int campo, const std::optional<QByteArray>& testo) {
    if (!testo)
        return Fallisce(TestoNonEntra(Campi[campo], PercorsoFile));
    ScriviValore(riga, campo, *testo);
    return true;
}

bool Tabella::ScriviReale(int riga, const Campo& campo, double valore) {
    const int posizione = PosizioneDiTipo(riga, campo, "NF");
    if (posizione < 0)
        return false;
    if (!CodificaReale(InizioCampo(riga, posizione), Campi[posizione], valore))
        return ScriviNumero(riga, posizione, std::nullopt);
    Modificate[riga] = true;
    Modificata();
    return true;
}

bool Tabella::CopiaCifre(char* destinazione, int campo, const Tabella& sorgente, int rigaSorgente,
                         int campoSorgente) const {
    if (!Tra(sorgente.Campi[campoSorgente].Tipo, "NF") ||
        Campi[campo].Larghezza != sorgente.Campi[campoSorgente].Larghezza)
        return false;
    const std::string_view grezzo = sorgente.Valore(rigaSorgente, campoSorgente);
    if (qint64 cifre; !CifreNumeroXBase(grezzo, Campi[campo].Decimali, cifre))
        return false;
    std::memcpy(destinazione, grezzo.data(), grezzo.size());
    return true;
}

bool Tabella::CopiaReale(int riga, int campo, const Tabella& sorgente, int rigaSorgente,
                         int campoSorgente) {
    const bool campiValidi = campo >= 0 && campo < Campi.size() && campoSorgente >= 0 &&
                             campoSorgente < sorgente.Campi.size();
    if (campiValidi && RigaValida(riga) && sorgente.RigaValida(rigaSorgente) &&
        Tra(Campi[campo].Tipo, "NF") &&
        CopiaCifre(InizioCampo(riga, campo), campo, sorgente, rigaSorgente, campoSorgente)) {
        Modificate[riga] = true;
        Modificata();
        return true;
    }
    return ScriviReale(riga, campo, sorgente.LeggiReale(rigaSorgente, campoSorgente));
}

bool Tabella::ScriviIntero(int riga, const Campo& campo, qint64 valore) {
    const int posizione = PosizioneDiTipo(riga, campo, "NF");
    if (posizione < 0)
        return false;
    const DefinizioneCampo& c = Campi[posizione];
    QByteArray testo = QByteArray::number(valore);
    if (c.Decimali > 0)
        testo += '.' + QByteArray(c.Decimali, '0');
    return ScriviNumero(riga, posizione, AllineaADestra(testo, c.Larghezza));
}

bool Tabella::ScriviData(int riga, const Campo& campo, const QDate& valore) {
    const int posizione = PosizioneDiTipo(riga, campo, "D");
    if (posizione < 0)
        return false;
    ScriviValore(riga, posizione, TestoData(valore));
    return true;
}

bool Tabella::ScriviLogico(int riga, const Campo& campo, bool valore) {
    const int posizione = PosizioneDiTipo(riga, campo, "L");
    if (posizione < 0)
        return false;
    ScriviValore(riga, posizione, valore ? "T" : "F");
    return true;
}

int Tabella::Aggiungi() {
    if (!File) {
        Fallisce(QStringLiteral("Nessuna tabella aperta"));
        return -1;
    }
    // Resized in place: an insert into the byte array would copy the whole table each time.
    const qsizetype inizio = Dati.size();
    Dati.resize(inizio + LunghezzaRecord);
    std::fill(Dati.begin() + inizio, Dati.end(), ' ');
    Modificate.push_back(true);
    Modificata();
    return ContaRecord() - 1;
}

QByteArray Tabella::RecordVuoto() const {
    return QByteArray(LunghezzaRecord, ' ');
}

char* Tabella::CampoNelRecord(QByteArray& record, int campo, std::string_view tipi) const {
    if (record.size() != LunghezzaRecord || LunghezzaRecord == 0) {
        Fallisce(QStringLiteral("Il record non è della tabella %1").arg(PercorsoFile));
        return nullptr;
    }
    if (campo < 0 || campo >= Campi.size()) {
        CampoInesistente(campo);
        return nullptr;
    }
    if (!Tra(Campi[campo].Tipo, tipi)) {
        TipoDiverso(campo);
        return nullptr;
    }
    return record.data() + Inizi[size_t(campo)];
}

bool Tabella::ScriviGrezzoNelRecord(QByteArray& record, int campo, std::string_view valore) const {
    char* destinazione = CampoNelRecord(record, campo, "C");
    if (destinazione)
        CopiaGrezzo(destinazione, size_t(Campi[campo].Larghezza), valore);
    return destinazione != nullptr;
}

bool Tabella::ScriviRealeNelRecord(QByteArray& record, int campo, double valore) const {
    char* destinazione = CampoNelRecord(record, campo, "NF");
    if (!destinazione)
        return false;
    if (!CodificaReale(destinazione, Campi[campo], valore))
        return Fallisce(TestoNonEntra(Campi[campo], PercorsoFile));
    return true;
}

bool Tabella::CopiaRealeNelRecord(QByteArray& record, int campo, const Tabella& sorgente,
                                  int rigaSorgente, int campoSorgente) const {
    if (campoSorgente >= 0 && campoSorgente < sorgente.Campi.size() &&
        sorgente.RigaValida(rigaSorgente)) {
        char* destinazione = CampoNelRecord(record, campo, "NF");
        if (destinazione && CopiaCifre(destinazione, campo, sorgente, rigaSorgente, campoSorgente))
            return true;
    }
    return ScriviRealeNelRecord(record, campo, sorgente.LeggiReale(rigaSorgente, campoSorgente));
}

bool Tabella::CopiaCampoNelRecord(QByteArray& record, int campo, const Tabella& sorgente,
                                  int rigaSorgente, int campoSorgente) const {
    if (campoSorgente < 0 || campoSorgente >= sorgente.Campi.size() ||
        !sorgente.RigaValida(rigaSorgente))
        return false;
    const DefinizioneCampo& definizione = sorgente.Campi[campoSorgente];
    char* destinazione = CampoNelRecord(record, campo, std::string_view(&definizione.Tipo, 1));
    if (!destinazione)
        return false;
    const DefinizioneCampo& destinato = Campi[campo];
    if (destinato.Larghezza != definizione.Larghezza || destinato.Decimali != definizione.Decimali)
        return Fallisce(
            QStringLiteral("Il campo %1 della tabella %2 non è definito come il "
                           "campo %3 della tabella %4")
                .arg(destinato.Nome, PercorsoFile, definizione.Nome, sorgente.PercorsoFile));
    const std::string_view grezzo = sorgente.Valore(rigaSorgente, campoSorgente);
    std::memcpy(destinazione, grezzo.data(), grezzo.size());
    return true;
}

int Tabella::AggiungiRecord(const QByteArray& record) {
    if (record.size() != LunghezzaRecord || LunghezzaRecord == 0) {
        Fallisce(QStringLiteral("Il record non è della tabella %1").arg(PercorsoFile));
        return -1;
    }
    if (!File) {
        Fallisce(QStringLiteral("Nessuna tabella aperta"));
        return -1;
    }
    Dati.append(record.constData(), record.size());
    Modificate.push_back(true);
    Modificata();
    return ContaRecord() - 1;
}

int Tabella::Duplica(int riga) {
    if (!RigaValida(riga))
        return -1;
    const int nuova = Aggiungi();
    if (nuova < 0)
        return -1;
    // After the append: it may have moved the records. The deletion mark stays blank.
    std::copy_n(Record(riga) + 1, LunghezzaRecord - 1,
                Dati.data() + static_cast<qsizetype>(nuova) * LunghezzaRecord + 1);
    return nuova;
}

void Tabella::Riserva(int righe) {
    if (righe <= ContaRecord() || LunghezzaRecord <= 0)
        return;
    Dati.reserve(qsizetype(righe) * LunghezzaRecord);
    PagineGrandi(Dati.data() + Dati.size(), size_t(Dati.capacity() - Dati.size()));
    Modificate.reserve(size_t(righe));
}

bool Tabella::Inserisci(int riga) {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    if (riga < 0 || riga > ContaRecord())
        return Fallisce(QStringLiteral("Il record %1 non esiste nella tabella %2")
                            .arg(Recno(riga))
                            .arg(PercorsoFile));
    Dati.insert(static_cast<qsizetype>(riga) * LunghezzaRecord, QByteArray(LunghezzaRecord, ' '));
    Modificate.push_back(true);
    std::fill(Modificate.begin() + riga, Modificate.end(), true);
    Modificata();
    return true;
}

bool Tabella::Segna(int riga, char segno) {
    if (!RigaValida(riga))
        return false;
    Dati[static_cast<qsizetype>(riga) * LunghezzaRecord] = segno;
    Modificate[riga] = true;
    Modificata();
    return true;
}

bool Tabella::Cancella(int riga) {
    return Segna(riga, '*');
}

bool Tabella::Ripristina(int riga) {
    return Segna(riga, ' ');
}

bool Tabella::Riscrivi(QByteArray dati) {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    QString errore;
    auto file = ScriviTabella(PercorsoFile, Campi, InUnTratto(dati), errore);
    if (!file)
        return Fallisce(
            QStringLiteral("Impossibile riscrivere la tabella %1: %2").arg(PercorsoFile, errore));
    const QString percorso = PercorsoFile;
    const QList<DefinizioneCampo> campi = Campi;
    Adotta(std::move(file), percorso, campi, std::move(dati));
    return true;
}

bool Tabella::Compatta() {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    // The new file is written from the runs of live records where they stand, and the memory
    // packed in place once that file has replaced the old one: a packed copy of a large table
    // would cost fresh memory as large as the table, and on failure nothing has moved.
    std::vector<std::string_view> vivi;
    size_t restano = 0;
    for (int r = 0; r < ContaRecord();) {
        const int inizio = r;
        while (r < ContaRecord() && Record(r)[0] != '*')
            ++r;
        if (r > inizio)
            restano +=
                vivi.emplace_back(Record(inizio), size_t(r - inizio) * LunghezzaRecord).size();
        while (r < ContaRecord() && Record(r)[0] == '*')
            ++r;
    }
    if (restano == size_t(Dati.size()))
        return SalvaIntera();
    QString errore;
    auto file = ScriviTabella(PercorsoFile, Campi, vivi, errore);
    if (!file)
        return Fallisce(
            QStringLiteral("Impossibile riscrivere la tabella %1: %2").arg(PercorsoFile, errore));
    const char* prima = Dati.constData();
    char* const inizio = Dati.data(); // bytes of its own, should they have been shared
    char* dove = inizio;
    for (const std::string_view tratto : vivi) {
        const char* da = inizio + (tratto.data() - prima);
        if (da != dove)
            std::memmove(dove, da, tratto.size());
        dove += tratto.size();
    }
    Dati.resize(qsizetype(restano));
    File = std::move(file);
    Modificate.assign(ContaRecord(), false);
    Modificata();
    return true;
}

bool Tabella::Azzera() {
    return Riscrivi(QByteArray());
}

bool Tabella::Ordina(const QString& chiave, bool discendente) {
    EspressioneXBase espressione;
    if (!espressione.Analizza(chiave, *this))
        return Fallisce(espressione.Errore());
    std::vector<ValoreXBase> chiavi;
    chiavi.reserve(ContaRecord());
    for (int r = 0; r < ContaRecord(); ++r)
        chiavi.push_back(espressione.Valuta(*this, r));
    std::vector<int> ordine(chiavi.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        const int confronto = ConfrontaValoriXBase(chiavi[a], chiavi[b]);
        return discendente ? confronto > 0 : confronto < 0;
    });
    QByteArray dati;
    dati.reserve(Dati.size());
    for (int r : ordine)
        dati.append(Record(r), LunghezzaRecord);
    return Riscrivi(std::move(dati));
}

bool Tabella::SelezionaRighe(const QString& condizione, QByteArray& dati) {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    if (condizione.trimmed().isEmpty()) {
        dati = Dati;
        return true;
    }
    EspressioneXBase filtro;
    if (!filtro.AnalizzaCondizione(condizione, *this))
        return Fallisce(filtro.Errore());
    for (int r = 0; r < ContaRecord(); ++r)
        if (filtro.Vera(*this, r))
            dati.append(Record(r), LunghezzaRecord);
    return true;
}

bool Tabella::CopiaIn(const QString& percorso, const QString& condizione) {
    QByteArray dati;
    if (!SelezionaRighe(condizione, dati))
        return false;
    const QString destinazione = RisolviPercorso(percorso);
    if (FileBloccato(destinazione))
        return Fallisce(
            QStringLiteral("Impossibile copiare la tabella in %1: il file è aperto").arg(percorso));
    QString errore;
    if (!ScriviTabella(destinazione, Campi, InUnTratto(dati), errore))
        return Fallisce(
            QStringLiteral("Impossibile copiare la tabella in %1: %2").arg(percorso, errore));
    return true;
}

QString Tabella::CopiaInTemporaneo(const QString& percorso, const QString& condizione) {
    QByteArray dati;
    if (!SelezionaRighe(condizione, dati))
        return QString();
    const QString destinazione = RisolviPercorso(percorso);
    if (destinazione != PercorsoFile && FileBloccato(destinazione)) {
        Fallisce(
            QStringLiteral("Impossibile copiare la tabella in %1: il file è aperto").arg(percorso));
        return QString();
    }
    QString temporaneo, errore;
    if (!PreparaTabella(destinazione, Campi, InUnTratto(dati), temporaneo, errore))
        Fallisce(QStringLiteral("Impossibile copiare la tabella in %1: %2").arg(percorso, errore));
    return temporaneo;
}

std::optional<QByteArray> Tabella::Converti(const Tabella& sorgente, int riga, int campoSorgente,
                                            int campo) const {
    const DefinizioneCampo& da = sorgente.Campi[campoSorgente];
    const DefinizioneCampo& a = Campi[campo];
    const std::string_view grezzo = sorgente.Valore(riga, campoSorgente);
    if (da.Tipo == a.Tipo && da.Larghezza == a.Larghezza && da.Decimali == a.Decimali)
        return QByteArray(grezzo.data(), a.Larghezza);
    const std::string_view testo = da.Tipo == 'C' ? grezzo : SenzaBianchi(grezzo);
    const QByteArray vuoto(a.Larghezza, ' ');
    switch (a.Tipo) {
    case 'C':
        return QByteArray(testo.data(), static_cast<qsizetype>(testo.size()))
            .leftJustified(a.Larghezza, ' ', true);
    case 'N':
    case 'F': {
        const std::optional<double> numero = LeggiNumeroXBase(SenzaBianchi(testo));
        if (!numero)
            return vuoto;
        const std::optional<QByteArray> risultato =
            FormattaNumeroXBase(*numero, a.Larghezza, a.Decimali);
        if (!risultato)
            Fallisce(
                QStringLiteral("Il valore %1 del campo %2 (record %3) non entra nel "
                               "campo di %4 caratteri e %5 decimali")
                    .arg(QString::fromLatin1(testo.data(), static_cast<qsizetype>(testo.size())),
                         a.Nome)
                    .arg(Recno(riga))
                    .arg(a.Larghezza)
                    .arg(a.Decimali));
        return risultato;
    }
    case 'D': {
        const QDate data = DataDa(SenzaBianchi(testo));
        return data.isValid() ? TestoData(data) : vuoto;
    }
    case 'L': {
        const std::string_view t = SenzaBianchi(testo);
        if (t.empty())
            return vuoto;
        if (Tra(t.front(), "TtYy"))
            return QByteArray("T");
        return Tra(t.front(), "FfNn") ? QByteArray("F") : vuoto;
    }
    default:
        return vuoto;
    }
}

bool Tabella::AggiungiDa(const Tabella& sorgente, const QString& condizione) {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    if (!sorgente.Aperta())
        return Fallisce(QStringLiteral("La tabella da cui aggiungere non è aperta"));
    EspressioneXBase filtro;
    const bool filtra = !condizione.trimmed().isEmpty();
    if (filtra && !filtro.AnalizzaCondizione(condizione, sorgente))
        return Fallisce(filtro.Errore());
    // A field stored alike in both tables is copied as it stands; only the others go through
    // their text.
    struct Coppia {
        int Sorgente, Campo;
        bool Uguale;
    };
    std::vector<Coppia> coppie;
    for (int c = 0; c < Campi.size(); ++c) {
        const int s = sorgente.PosizioneCampo(Campi[c].Nome);
        if (s < 0)
            continue;
        const DefinizioneCampo& da = sorgente.Campi[s];
        const bool uguale = da.Tipo == Campi[c].Tipo && da.Larghezza == Campi[c].Larghezza &&
                            da.Decimali == Campi[c].Decimali;
        coppie.push_back({s, c, uguale});
    }
    // Built apart, so that a value that does not fit leaves the table as it was; reserved
    // whole, since growing a buffer of a large table row by row costs more than the copy.
    QByteArray nuovi;
    if (!filtra)
        nuovi.reserve(static_cast<qsizetype>(sorgente.ContaRecord()) * LunghezzaRecord);
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        if (filtra && !filtro.Vera(sorgente, r))
            continue;
        const qsizetype inizio = nuovi.size();
        nuovi.append(LunghezzaRecord, ' ');
        char* record = nuovi.data() + inizio;
        const char* origine = sorgente.Record(r);
        record[0] = origine[0];
        for (const Coppia& coppia : coppie) {
            const int larghezza = Campi[coppia.Campo].Larghezza;
            if (coppia.Uguale) {
                std::memcpy(record + Inizi[coppia.Campo], origine + sorgente.Inizi[coppia.Sorgente],
                            larghezza);
                continue;
            }
            const std::optional<QByteArray> valore =
                Converti(sorgente, r, coppia.Sorgente, coppia.Campo);
            if (!valore)
                return false;
            std::memcpy(record + Inizi[coppia.Campo], valore->constData(), larghezza);
        }
    }
    Dati += nuovi;
    Modificate.resize(ContaRecord(), true);
    Modificata();
    return true;
}

bool Tabella::AggiungiDa(const QString& percorso, const QString& condizione) {
    Tabella sorgente;
    if (!sorgente.Apri(percorso))
        return Fallisce(sorgente.Errore());
    return AggiungiDa(sorgente, condizione);
}

int Tabella::Trova(const EspressioneXBase& condizione, int daRiga) const {
    for (int r = std::max(daRiga, 0); r < ContaRecord(); ++r)
        if (condizione.Vera(*this, r))
            return r;
    return -1;
}

namespace {

// What a writer keeps in memory before a write: large enough that a write costs little
// beside the bytes it moves, small enough to stay in the processor's cache.
constexpr size_t ByteBloccoScrittura = size_t(1) << 20;
// How much is sent to the file before its writing to disk is started: the disk then writes
// while the records are made, and the sync at the end waits only for the last of them.
constexpr qint64 ByteAvvioSuDisco = qint64(1) << 24;

} // namespace

ScritturaTabella::ScritturaTabella() = default;

ScritturaTabella::~ScritturaTabella() = default;

bool ScritturaTabella::Fallisce(const QString& testo) {
    UltimoErrore = testo;
    return false;
}

bool ScritturaTabella::Crea(const QString& percorso, const QList<DefinizioneCampo>& campi) {
    File.reset();
    Blocco.clear();
    const QString destinazione = RisolviPercorso(percorso);
    if (FileBloccato(destinazione))
        return Fallisce(
            QStringLiteral("Impossibile creare la tabella %1: il file è aperto").arg(percorso));
    QString errore;
    File = RiempiTemporaneo(destinazione, campi, {}, errore);
    if (!File) {
        QFile::remove(destinazione);
        return Fallisce(
            QStringLiteral("Impossibile creare la tabella %1: %2").arg(percorso, errore));
    }
    PercorsoFile = destinazione;
    Campi = campi;
    Inizi = InizioDeiCampi(Campi);
    LunghezzaRecord = LunghezzaRecordDi(Campi);
    RecordPerBlocco = std::max<size_t>(1, ByteBloccoScrittura / size_t(LunghezzaRecord));
    Scritti = Avviati = 0;
    Blocco.reserve(RecordPerBlocco * size_t(LunghezzaRecord));
    FileDi(*File).Guasto = false;
    FileDi(*File).Errno = 0;
    return true;
}

bool ScritturaTabella::CopiaDa(const Tabella& sorgente, const QString& condizione) {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    if (sorgente.Struttura() != Campi)
        return Fallisce(QStringLiteral("La tabella %1 non ha i campi della tabella %2")
                            .arg(sorgente.Percorso(), PercorsoFile));
    EspressioneXBase filtro;
    const bool filtra = !condizione.trimmed().isEmpty();
    if (filtra && !filtro.AnalizzaCondizione(condizione, sorgente))
        return Fallisce(filtro.Errore());
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        if (filtra && !filtro.Vera(sorgente, r))
            continue;
        if (!Aggiungi())
            return false;
        std::memcpy(Blocco.data() + Blocco.size() - size_t(LunghezzaRecord), sorgente.Record(r),
                    size_t(LunghezzaRecord));
    }
    return true;
}

int ScritturaTabella::PosizioneCampo(const QString& nome) const {
    return PosizioneTraICampi(Campi, nome);
}

bool ScritturaTabella::Svuota() {
    const int quanti = int(Blocco.size() / size_t(LunghezzaRecord));
    if ((quanti > 0 && !ScriviDopoUltimo(File->H, Blocco.data(), quanti, LunghezzaRecord)) ||
        FileDi(*File).Guasto)
        return Fallisce(QStringLiteral("Impossibile scrivere la tabella %1: %2")
                            .arg(PercorsoFile, MotivoScrittura(FileDi(*File))));
    Blocco.clear();
    Scritti += qint64(quanti) * LunghezzaRecord;
    if (Scritti - Avviati >= ByteAvvioSuDisco) {
        AvviaScritturaSuDisco(fileno(FileDi(*File).Flusso), File->H->nHeaderLength + Avviati);
        Avviati = Scritti;
    }
    return true;
}

bool ScritturaTabella::CopiaDa(LetturaTabella& sorgente,
                               const std::function<bool(const LetturaTabella&)>& tenuta) {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    if (sorgente.Struttura() != Campi)
        return Fallisce(QStringLiteral("La tabella %1 non ha i campi della tabella %2")
                            .arg(sorgente.Percorso(), PercorsoFile));
    sorgente.Riavvolgi();
    while (sorgente.Avanza()) {
        if (!tenuta(sorgente))
            continue;
        char* record = AggiungiRecord();
        if (!record)
            return false;
        std::memcpy(record, sorgente.Record().data(), size_t(LunghezzaRecord));
    }
    return sorgente.Errore().isEmpty() || Fallisce(sorgente.Errore());
}

bool ScritturaTabella::Aggiungi() {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    if (Blocco.size() >= RecordPerBlocco * size_t(LunghezzaRecord) && !Svuota())
        return false;
    Blocco.resize(Blocco.size() + size_t(LunghezzaRecord), ' ');
    return true;
}

bool ScritturaTabella::AggiungiCopia() {
    if (Blocco.empty())
        return Fallisce(
            QStringLiteral("Nessun record da copiare nella tabella %1").arg(PercorsoFile));
    const size_t lunghezza = size_t(LunghezzaRecord);
    if (Blocco.size() < RecordPerBlocco * lunghezza) {
        // The block has room: the copy is made within it.
        const size_t fine = Blocco.size();
        Blocco.resize(fine + lunghezza);
        std::memcpy(Blocco.data() + fine, Blocco.data() + fine - lunghezza, lunghezza);
        return true;
    }
    // Kept aside first: beginning the record sends the block, the last record with it.
    Ultimo.assign(Blocco.end() - LunghezzaRecord, Blocco.end());
    if (!Aggiungi())
        return false;
    std::copy(Ultimo.begin(), Ultimo.end(), Blocco.end() - LunghezzaRecord);
    return true;
}

char* ScritturaTabella::CampoCorrente(int campo, std::string_view tipi) {
    if (Blocco.empty()) {
        Fallisce(QStringLiteral("Nessun record da scrivere nella tabella %1").arg(PercorsoFile));
        return nullptr;
    }
    if (campo < 0 || campo >= Campi.size()) {
        Fallisce(QStringLiteral("Il campo %1 non esiste nella tabella %2")
                     .arg(QString::number(campo), PercorsoFile));
        return nullptr;
    }
    if (!Tra(Campi.at(campo).Tipo, tipi)) {
        Fallisce(QStringLiteral("Il campo %1 della tabella %2 è di tipo %3")
                     .arg(Campi[campo].Nome, PercorsoFile, QChar::fromLatin1(Campi[campo].Tipo)));
        return nullptr;
    }
    return Blocco.data() + Blocco.size() - size_t(LunghezzaRecord) + Inizi[size_t(campo)];
}

bool ScritturaTabella::ScriviTesto(int campo, const QString& valore) {
    char* destinazione = CampoCorrente(campo, "C");
    if (destinazione == nullptr)
        return false;
    CodificaTesto(destinazione, Campi.at(campo).Larghezza, valore);
    return true;
}

bool ScritturaTabella::ScriviReale(int campo, double valore) {
    char* destinazione = CampoCorrente(campo, "NF");
    if (destinazione == nullptr)
        return false;
    return CodificaReale(destinazione, Campi.at(campo), valore) ||
           Fallisce(TestoNonEntra(Campi.at(campo), PercorsoFile));
}

int ScritturaTabella::InizioCampo(int campo) const {
    return campo >= 0 && campo < Campi.size() ? Inizi[size_t(campo)] : 0;
}

int ScritturaTabella::LarghezzaCampo(int campo) const {
    return campo >= 0 && campo < Campi.size() ? Campi.at(campo).Larghezza : 0;
}

bool ScritturaTabella::Codifica(int campo, const QString& valore, char* byte) const {
    if (campo < 0 || campo >= Campi.size() || !Tra(Campi.at(campo).Tipo, "C"))
        return false;
    CodificaTesto(byte, Campi.at(campo).Larghezza, valore);
    return true;
}

bool ScritturaTabella::Codifica(int campo, double valore, char* byte) const {
    return campo >= 0 && campo < Campi.size() && Tra(Campi.at(campo).Tipo, "NF") &&
           CodificaReale(byte, Campi.at(campo), valore);
}

char* ScritturaTabella::AggiungiRecord() {
    return Aggiungi() ? Blocco.data() + Blocco.size() - size_t(LunghezzaRecord) : nullptr;
}

bool ScritturaTabella::Concludi() {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    bool riuscita = Svuota();
    if (riuscita) {
        DataDiOggiNellIntestazione(File->H);
        DBFUpdateHeader(File->H);
        riuscita = !FileDi(*File).Guasto ||
                   Fallisce(QStringLiteral("Impossibile scrivere la tabella %1: %2")
                                .arg(PercorsoFile, MotivoScrittura(FileDi(*File))));
        // On disk before anyone renames it over a table.
        QString errore;
        riuscita = riuscita && (SincronizzaDescrittore(fileno(FileDi(*File).Flusso), errore) ||
                                Fallisce(QStringLiteral("Impossibile scrivere la tabella %1: %2")
                                             .arg(PercorsoFile, errore)));
    }
    File.reset();
    Blocco.clear();
    return riuscita;
}

LetturaTabella::LetturaTabella() = default;

LetturaTabella::~LetturaTabella() = default;

bool LetturaTabella::Fallisce(const QString& testo) {
    UltimoErrore = testo;
    return false;
}

bool LetturaTabella::Apri(const QString& percorso) {
    Chiudi();
    UltimoErrore.clear();
    QString reale, errore;
    std::unique_ptr<ManigliaDbf> file = ApriFileTabella(percorso, "rb", reale, errore);
    if (!file)
        return Fallisce(errore);
    DBFHandle h = file->H;
    const QList<DefinizioneCampo> campi = CampiDelFile(h);
    if (!IntestazioneLeggibile(h, campi, reale, errore))
        return Fallisce(errore);
    File = std::move(file);
    PercorsoFile = reale;
    Campi = campi;
    Inizi = InizioDeiCampi(Campi);
    LunghezzaRecord = LunghezzaRecordDi(Campi);
    Righe = DBFGetRecordCount(h);
    // As much as a writer sends at once.
    Blocco.resize(std::max<size_t>(1, ByteBloccoScrittura / size_t(LunghezzaRecord)) *
                  size_t(LunghezzaRecord));
    Riavvolgi();
    return true;
}

void LetturaTabella::Chiudi() {
    File.reset();
    Blocco = {};
    Righe = 0;
    Riga = -1;
    PrimaNelBlocco = NelBlocco = 0;
}

int LetturaTabella::PosizioneCampo(const QString& nome) const {
    return PosizioneTraICampi(Campi, nome);
}

void LetturaTabella::Riavvolgi() {
    Riga = -1;
    PrimaNelBlocco = NelBlocco = 0;
    UltimoErrore.clear();
}

bool LetturaTabella::Avanza() {
    if (!File || Riga + 1 >= Righe) {
        Riga = Righe;
        return false;
    }
    ++Riga;
    if (Riga < PrimaNelBlocco + NelBlocco)
        return true;
    DBFHandle h = File->H;
    const int quanti = std::min(int(Blocco.size()) / LunghezzaRecord, Righe - Riga);
    const SAOffset inizio = SAOffset(h->nHeaderLength) + SAOffset(Riga) * SAOffset(LunghezzaRecord);
    const SAOffset letti =
        h->sHooks.FSeek(h->fp, inizio, SEEK_SET) != 0
            ? 0
            : h->sHooks.FRead(Blocco.data(), SAOffset(LunghezzaRecord), SAOffset(quanti), h->fp);
    if (letti != SAOffset(quanti)) {
        Fallisce(RecordIlleggibile(PercorsoFile, Riga + int(letti)));
        Riga = Righe;
        return false;
    }
    PrimaNelBlocco = Riga;
    NelBlocco = quanti;
    return true;
}

QString LetturaTabella::LeggiTesto(int campo) const {
    return TestoDelCampo(Valore(campo), Campi[campo].Tipo);
}

double LetturaTabella::LeggiReale(int campo) const {
    return Tra(Campi[campo].Tipo, "NF") ? RealeDelCampo(Valore(campo)) : 0;
}
