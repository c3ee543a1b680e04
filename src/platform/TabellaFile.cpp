// The file under a table: shapelib's file hooks, the lock, the opening, records written in place
// or appended with the header kept up to date, whole tables written anew.
#include "platform/Tabella.h"

#include "platform/SostituzioneFile.h"
#include "platform/TabellaDbf.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <span>
#include <string>

#include <sys/file.h>
#include <sys/uio.h>

using namespace TabellaDbf;

namespace {

// shapelib always opens "<base>.dbf" (and looks for a "<base>.cpg" beside it), whatever
// the extension of the table. It is handed the real path followed by this suffix, which it
// takes for the extension and replaces; the file hooks map "<path>.dbf" back to the path
// and answer "no such file" to everything else.
constexpr char SuffissoShapelib[] = ".zov";
constexpr char EstensioneShapelib[] = ".dbf";

void SegnalaGuasto(FileDbf& file) {
    if (!file.Guasto)
        file.Errno = errno;
    file.Guasto = true;
}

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

} // namespace

namespace TabellaDbf {

thread_local EsitoApertura UltimaApertura;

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

} // namespace TabellaDbf

namespace {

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

} // namespace

namespace TabellaDbf {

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

} // namespace TabellaDbf

namespace {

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

} // namespace

namespace TabellaDbf {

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

} // namespace TabellaDbf

namespace {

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

} // namespace

namespace TabellaDbf {

// Writes the changed and the new records, then the header.
bool ScriviRecord(const ManigliaDbf& maniglia, const QByteArray& dati, int lunghezza,
                  const std::vector<bool>& modificate) {
    return ScriviConIntestazione(maniglia, [&](DBFHandle h) {
        return RiscriviInPosto(h, dati, lunghezza, modificate) &&
               AggiungiInCoda(h, dati, lunghezza);
    });
}

} // namespace TabellaDbf

namespace {

// The records of a new file, given as runs, then the header; a new file gets its header first.
bool ScriviTratti(const ManigliaDbf& maniglia, std::span<const std::string_view> tratti,
                  int lunghezza) {
    return ScriviConIntestazione(maniglia, [&](DBFHandle h) {
        DBFUpdateHeader(h);
        return ScriviDopoUltimo(h, tratti, lunghezza);
    });
}

} // namespace

namespace TabellaDbf {

int LunghezzaRecordDi(const QList<DefinizioneCampo>& campi) {
    return std::accumulate(campi.begin(), campi.end(), 1, [](int somma, const DefinizioneCampo& c) {
        return somma + c.Larghezza;
    });
}

std::unique_ptr<ManigliaDbf> RiempiTemporaneo(const QString& temporaneo,
                                              const QList<DefinizioneCampo>& campi,
                                              std::span<const std::string_view> tratti,
                                              QString& errore, bool sincronizza) {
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
                                            bool sincronizza) {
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
                                           QString& errore, bool sincronizza) {
    QString temporaneo;
    auto maniglia = PreparaTabella(destinazione, campi, tratti, temporaneo, errore, sincronizza);
    if (maniglia && !SostituisciFile(temporaneo, destinazione, errore, sincronizza)) {
        maniglia.reset();
        QFile::remove(temporaneo);
    }
    return maniglia;
}

namespace {

// The widths each field type takes, and whether it has decimals (then at most the width less
// a digit and the point). A type of one width is given it, whatever the definition says.
struct RegolaTipoCampo {
    char Tipo;
    int LarghezzaMinima, LarghezzaMassima;
    bool ConDecimali;
};
constexpr RegolaTipoCampo RegoleTipiCampo[] = {{'C', 1, 254, false},
                                               {'N', 1, 20, true},
                                               {'F', 1, 20, true},
                                               {'D', 8, 8, false},
                                               {'L', 1, 1, false}};

} // namespace

std::optional<DefinizioneCampo> Normalizza(const DefinizioneCampo& campo, QString& errore) {
    static const QRegularExpression nomeValido(QStringLiteral("^[A-Z][A-Z0-9_]{0,9}$"));
    DefinizioneCampo c = campo;
    c.Nome = campo.Nome.trimmed().toUpper();
    c.Tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(campo.Tipo)));
    if (!nomeValido.match(c.Nome).hasMatch()) {
        errore = QStringLiteral("nome di campo non valido: \"%1\"").arg(campo.Nome);
        return std::nullopt;
    }
    const auto regola = std::find_if(std::begin(RegoleTipiCampo), std::end(RegoleTipiCampo),
                                     [&c](const RegolaTipoCampo& r) { return r.Tipo == c.Tipo; });
    if (regola == std::end(RegoleTipiCampo)) {
        errore = QStringLiteral("tipo %1 del campo %2 non gestito")
                     .arg(QChar::fromLatin1(campo.Tipo), c.Nome);
        return std::nullopt;
    }
    if (regola->LarghezzaMinima == regola->LarghezzaMassima) {
        c.Larghezza = regola->LarghezzaMinima;
        c.Decimali = 0;
        return c;
    }
    const bool decimaliValidi =
        regola->ConDecimali ? c.Decimali >= 0 && (c.Decimali == 0 || c.Decimali <= c.Larghezza - 2)
                            : c.Decimali == 0;
    const bool valido = c.Larghezza >= regola->LarghezzaMinima &&
                        c.Larghezza <= regola->LarghezzaMassima && decimaliValidi;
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

} // namespace TabellaDbf
