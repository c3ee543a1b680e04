// A table read or written one record at a time, for files larger than memory should hold.
#include "platform/Tabella.h"

#include "platform/EspressioneXBase.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/TabellaDbf.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

using namespace TabellaDbf;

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

// Makes the file straight at the resolved destination, not beside it, and starts the writer
// afresh: a file still open from an earlier call is dropped along with the records waiting in
// memory.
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
        // A table left half made by the failure must not stay under the destination's name.
        QFile::remove(destinazione);
        return Fallisce(
            QStringLiteral("Impossibile creare la tabella %1: %2").arg(percorso, errore));
    }
    PercorsoFile = destinazione;
    Campi = campi;
    Inizi = InizioDeiCampi(Campi);
    LunghezzaRecord = LunghezzaRecordDi(Campi);
    // Blocks hold whole records only: with records of 100 bytes, 1048576 / 100 gives 10485
    // records, so 1048500 bytes a block. The minimum of one keeps the writer going even if a
    // record were longer than the block.
    RecordPerBlocco = std::max<size_t>(1, ByteBloccoScrittura / size_t(LunghezzaRecord));
    Scritti = Avviati = 0;
    // Room for a full block at once, so that adding records up to that limit does not move the
    // bytes already there.
    Blocco.reserve(RecordPerBlocco * size_t(LunghezzaRecord));
    // Faults are counted from here: Svuota and Concludi take a raised flag as a failure of their
    // own writing.
    FileDi(*File).Guasto = false;
    FileDi(*File).Errno = 0;
    return true;
}

// Copies the raw bytes of the records that satisfy the condition, or of every record when it is
// blank. Bytes can be copied as they are only because the two structures were found equal first.
// After a failure halfway, the records already added stay in the writer.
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
        // The address is worked out after Aggiungi, which may have sent and emptied the block: the
        // new record is the last one in it, wherever that now falls.
        std::memcpy(Blocco.data() + Blocco.size() - size_t(LunghezzaRecord), sorgente.Record(r),
                    size_t(LunghezzaRecord));
    }
    return true;
}

int ScritturaTabella::PosizioneCampo(const QString& nome) const {
    return PosizioneTraICampi(Campi, nome);
}

// Sends the waiting records after those already in the file. The block is emptied only once they
// are written, so a failure leaves them in memory. The fault flag is looked at even when nothing
// is waiting, so that an earlier failure is not passed over.
bool ScritturaTabella::Svuota() {
    const int quanti = int(Blocco.size() / size_t(LunghezzaRecord));
    if ((quanti > 0 && !ScriviDopoUltimo(File->H, Blocco.data(), quanti, LunghezzaRecord)) ||
        FileDi(*File).Guasto)
        return Fallisce(QStringLiteral("Impossibile scrivere la tabella %1: %2")
                            .arg(PercorsoFile, MotivoScrittura(FileDi(*File))));
    Blocco.clear();
    Scritti += qint64(quanti) * LunghezzaRecord;
    // Both counts leave out the header. With blocks of 1048500 bytes, sixteen make 16776000, still
    // under 16777216; the seventeenth brings 17824500 and starts the writing to disk, from the
    // first byte not yet started.
    if (Scritti - Avviati >= ByteAvvioSuDisco) {
        AvviaScritturaSuDisco(fileno(FileDi(*File).Flusso), File->H->nHeaderLength + Avviati);
        Avviati = Scritti;
    }
    return true;
}

// Reads the source from its first record whatever its position was, and leaves it at the end when
// all goes well. `tenuta` is called with the reader standing on the record to judge.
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
        // The pointer is used at once, before another record is begun, because the next call may
        // empty the block.
        char* record = AggiungiRecord();
        if (!record)
            return false;
        std::memcpy(record, sorgente.Record().data(), size_t(LunghezzaRecord));
    }
    // Avanza returns false both at the end and on a failed read; only the reader's error tells
    // them apart. Riavvolgi cleared it, so an error found here belongs to this pass.
    return sorgente.Errore().isEmpty() || Fallisce(sorgente.Errore());
}

// Begins a record of spaces, which in a DBF means blank fields and a record not deleted. A full
// block is sent only when the next record is begun, not when the last one is added: the current
// record thus stays in memory, where the field writers and AggiungiCopia need it.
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
        // Positions are kept as offsets and data() is asked for again after the resize, so nothing
        // depends on the bytes staying at the same address.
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

// Finds a field of the last record begun, if its type is one of `tipi`; otherwise returns null
// with the error already set, so callers just return false. The pointer holds only until another
// record is added or the block is sent.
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

// A number that does not fit the field's width is an error, reported with the field and the table.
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

// Encodes a value into the caller's own buffer, which must have room for LarghezzaCampo bytes. It
// touches neither the current record nor the error text, so a false return leaves no reason
// behind. With InizioCampo, such bytes can be put into a record obtained from AggiungiRecord.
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

// The record returned is blank and may be filled directly. The pointer must not be kept past the
// next record: that call may send the block and reuse its memory.
char* ScritturaTabella::AggiungiRecord() {
    return Aggiungi() ? Blocco.data() + Blocco.size() - size_t(LunghezzaRecord) : nullptr;
}

// Sends the last records, then the header, then waits for the disk, each step only if the one
// before succeeded. The file is let go in either case, and Crea must be called again before more
// records are added.
bool ScritturaTabella::Concludi() {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    bool riuscita = Svuota();
    if (riuscita) {
        DataDiOggiNellIntestazione(File->H);
        DBFUpdateHeader(File->H);
        // Read after the header is written, so that a failure in that last write is caught too.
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
    // An empty block makes AggiungiCopia and the field writers refuse, since they look at the
    // block and not at the file.
    Blocco.clear();
    return riuscita;
}

LetturaTabella::LetturaTabella() = default;

LetturaTabella::~LetturaTabella() = default;

bool LetturaTabella::Fallisce(const QString& testo) {
    UltimoErrore = testo;
    return false;
}

// The new file is taken over only after its header has been accepted, so a failure leaves the
// reader closed. After success it stands before the first record: Avanza must be called before any
// field is read.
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
    // Only the ownership moves: `h` still points to the same open table.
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

// The error text is left alone, so it can still be read once the table is closed.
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

// Forgets the block as well as the position, so the next Avanza reads from the file again.
void LetturaTabella::Riavvolgi() {
    Riga = -1;
    PrimaNelBlocco = NelBlocco = 0;
    UltimoErrore.clear();
}

// Moves to the next record, reading a block only when the record lies outside the one in memory.
// With 25000 records of 100 bytes it reads at records 0, 10485 and 20970, the last time only 4030
// of them. Past the end the position stays at Righe, so further calls keep returning false.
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
    // Widened before multiplying: in a large file the product would not fit an int.
    const SAOffset inizio = SAOffset(h->nHeaderLength) + SAOffset(Riga) * SAOffset(LunghezzaRecord);
    // The read counts whole records, not bytes, so one cut short counts as missing; a failed seek
    // counts as none read.
    const SAOffset letti =
        h->sHooks.FSeek(h->fp, inizio, SEEK_SET) != 0
            ? 0
            : h->sHooks.FRead(Blocco.data(), SAOffset(LunghezzaRecord), SAOffset(quanti), h->fp);
    if (letti != SAOffset(quanti)) {
        // The first record not read whole is the one reported: if a block starting at 10485 yields
        // 15 records, the number passed is 10500.
        Fallisce(RecordIlleggibile(PercorsoFile, Riga + int(letti)));
        Riga = Righe;
        return false;
    }
    PrimaNelBlocco = Riga;
    NelBlocco = quanti;
    return true;
}

// Needs a valid field number and a record reached by an Avanza that returned true; neither is
// checked here.
QString LetturaTabella::LeggiTesto(int campo) const {
    return TestoDelCampo(Valore(campo), Campi[campo].Tipo);
}

// A field that is not numeric gives 0, the same as a true zero.
double LetturaTabella::LeggiReale(int campo) const {
    return Tra(Campi[campo].Tipo, "NF") ? RealeDelCampo(Valore(campo)) : 0;
}

namespace {

// All `quanti` bytes at `da` through `trasferisci` (pread or pwrite), resumed after an
// interruption or a partial transfer; false on a failure or an early end, errno saying why.
template <class Byte, class Trasferimento>
bool TrasferisciTutto(int descrittore, Byte* byte, size_t quanti, off_t da,
                      Trasferimento trasferisci) {
    for (size_t fatti = 0; fatti < quanti;) {
        const ssize_t n = trasferisci(descrittore, byte + fatti, quanti - fatti, da + off_t(fatti));
        // Interrupted before moving any byte: the same request is made again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A transfer of zero bytes sets no errno, so one is supplied. If 1000 bytes are asked
            // for and the file ends after 600, the second call returns 0 and the caller sees EIO.
            errno = n == 0 ? EIO : errno;
            return false;
        }
        fatti += size_t(n);
    }
    return true;
}

bool LeggiTutto(int descrittore, char* dove, size_t byte, off_t da) {
    return TrasferisciTutto(descrittore, dove, byte, da, ::pread);
}

bool ScriviInPosto(int descrittore, const char* byte, size_t quanti, off_t da) {
    return TrasferisciTutto(descrittore, byte, quanti, da, ::pwrite);
}

} // namespace

// The thread that writes the blocks sent, each at its place in the file, in the order sent.
// A few blocks at most wait for it, so that the memory they take stays small and warm.
struct CopiaProgressivaTabella::Filo {
    // A block carries its own place in the file, counted from the file's start with the header
    // included, so writing it does not depend on the descriptor's position.
    struct Blocco {
        std::vector<char> Byte;
        off_t Posizione = 0;
    };
    static constexpr size_t Blocchi = 4;

    explicit Filo(int descrittore) : Descrittore(descrittore), Pool(Blocchi) {
        for (size_t i = 0; i < Blocchi; ++i)
            Liberi.push_back(i);
        // Started last, when the pool and the free list it uses are already filled.
        Operaio = std::thread([this] { Lavora(); });
    }
    // Gives up the copy: blocks still queued are not written, though a write under way is waited
    // for. After Termina the thread is already joined and there is nothing left to stop.
    ~Filo() {
        {
            const std::lock_guard blocco(Mutex);
            Abbandonato = true;
            Fine = true;
        }
        Cambio.notify_all();
        if (Operaio.joinable())
            Operaio.join();
    }

    // A free block to fill, once the thread has written one when none is free.
    Blocco& Prendi(size_t& indice) {
        std::unique_lock blocco(Mutex);
        Cambio.wait(blocco, [&] { return !Liberi.empty(); });
        indice = Liberi.front();
        Liberi.pop_front();
        // The pool never changes size, so the reference stays good. The block is the caller's
        // alone until Consegna, which is why it can be filled without the lock.
        return Pool[indice];
    }
    void Consegna(size_t indice) {
        {
            const std::lock_guard blocco(Mutex);
            DaScrivere.push_back(indice);
        }
        // One condition serves both sides, the caller waiting for a free block and the thread
        // waiting for work, so all are woken and each checks its own predicate.
        Cambio.notify_all();
    }
    // Every block sent written; the reason of the first failed write (errno), or 0.
    int Termina() {
        {
            const std::lock_guard blocco(Mutex);
            // The end is asked for without abandoning: Lavora returns only once the queue is
            // empty. To be called once, as a thread cannot be joined twice.
            Fine = true;
        }
        Cambio.notify_all();
        Operaio.join();
        return Errno;
    }

    void Lavora() {
        // The disk begins writing what the cache holds every 16 MB, as the writer of a whole
        // table does: the sync at the end waits only for the last of it.
        constexpr off_t ByteAvvio = off_t(1) << 24;
        off_t avviati = -1;
        for (;;) {
            size_t indice = 0;
            {
                std::unique_lock blocco(Mutex);
                Cambio.wait(blocco, [&] { return !DaScrivere.empty() || Fine; });
                // With only `Fine` set, queued blocks are still written; `Abbandonato` leaves them
                // where they are.
                if (DaScrivere.empty() || Abbandonato)
                    return;
                indice = DaScrivere.front();
                DaScrivere.pop_front();
            }
            const Blocco& b = Pool[indice];
            // After a failure the later blocks are skipped, so the errno kept is that of the first
            // one.
            if (Errno == 0 &&
                !ScriviInPosto(Descrittore, b.Byte.data(), b.Byte.size(), b.Posizione))
                Errno = errno;
            const off_t fine = b.Posizione + off_t(b.Byte.size());
            // The first block's place stands as the start; since blocks arrive in file order and
            // touch one another, a single offset is enough to tell what has not been started.
            if (avviati < 0)
                avviati = b.Posizione;
            if (Errno == 0 && fine - avviati >= ByteAvvio) {
                AvviaScritturaSuDisco(Descrittore, avviati);
                avviati = fine;
            }
            {
                const std::lock_guard blocco(Mutex);
                // Returned even when its write failed or was skipped: otherwise Prendi could wait
                // forever for a free block.
                Liberi.push_back(indice);
            }
            Cambio.notify_all();
        }
    }

    const int Descrittore;
    std::vector<Blocco> Pool;
    // A block's index is in one of these two queues, or held by the one side filling or writing
    // it. That is what lets the bytes be used outside the lock.
    std::deque<size_t> Liberi, DaScrivere;
    std::mutex Mutex;
    std::condition_variable Cambio;
    bool Fine = false, Abbandonato = false;
    int Errno = 0; // the thread's until it is joined
    std::thread Operaio;
};

CopiaProgressivaTabella::CopiaProgressivaTabella(const QString& destinazione, int righePerBlocco)
    : PercorsoDestinazione(RisolviPercorso(destinazione)),
      RighePerBlocco(std::max(1, righePerBlocco)) {}

CopiaProgressivaTabella::~CopiaProgressivaTabella() {
    Scarta();
}

// The thread goes first, because it writes through the descriptor that closing the file would take
// away. The temporary file is removed only while its name is still held here.
void CopiaProgressivaTabella::Scarta() {
    Scrittore.reset();
    File.reset();
    if (!Temporaneo.isEmpty())
        QFile::remove(Temporaneo);
    Temporaneo.clear();
    Inviate = 0;
}

// Any failure ends the copy and removes its temporary file, so it must be started again with
// Inizia. The reason is already a text when it gets here, so the clean-up cannot change the errno
// it came from.
bool CopiaProgressivaTabella::Fallisce(const QString& motivo) {
    Scarta();
    UltimoErrore = QStringLiteral("Impossibile copiare la tabella in %1: %2")
                       .arg(PercorsoDestinazione, motivo);
    return false;
}

bool CopiaProgressivaTabella::Inizia(const Tabella& tabella) {
    Scarta();
    UltimoErrore.clear();
    if (!tabella.Aperta())
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    // A table may be copied onto its own path; only another destination is refused for being open.
    if (PercorsoDestinazione != tabella.Percorso() && FileBloccato(PercorsoDestinazione))
        return Fallisce(QStringLiteral("il file è aperto"));
    QString errore;
    Temporaneo = CreaFileTemporaneo(PercorsoDestinazione, errore);
    if (Temporaneo.isEmpty())
        return Fallisce(errore);
    // Synced once whole, at Concludi.
    Campi = tabella.Struttura();
    File = RiempiTemporaneo(Temporaneo, Campi, {}, errore, false);
    // The header must leave the stream's buffer before the thread starts writing to the same file
    // through the descriptor, which bypasses that buffer.
    if (!File || std::fflush(FileDi(*File).Flusso) != 0)
        return Fallisce(File ? TestoErrno(errno) : errore);
    // The system may refuse a new thread, which the standard library reports by throwing.
    try {
        Scrittore = std::make_unique<Filo>(fileno(FileDi(*File).Flusso));
    } catch (const std::system_error& e) {
        return Fallisce(QString::fromLocal8Bit(e.what()));
    }
    Invia(tabella);
    return true;
}

// Sends only full blocks, and can be called again as the table grows. With 1000 rows a block and
// 2500 records it sends 0 to 1999 and leaves 500; at 3100 records the next call sends 2000 to
// 2999. What never fills a block is written by Concludi. It needs a copy begun by Inizia and not
// yet ended.
void CopiaProgressivaTabella::Invia(const Tabella& tabella) {
    const size_t lunghezza = size_t(tabella.LunghezzaRecord);
    const off_t intestazione = off_t(File->H->nHeaderLength);
    while (tabella.ContaRecord() - Inviate >= RighePerBlocco) {
        size_t indice = 0;
        // May wait for the disk when all the blocks are in use, which keeps the memory taken
        // bounded.
        Filo::Blocco& blocco = Scrittore->Prendi(indice);
        const char* inizio = tabella.Record(Inviate);
        // The rows are copied, so the table may change while the thread writes them; Concludi
        // finds such changes by comparing.
        blocco.Byte.assign(inizio, inizio + size_t(RighePerBlocco) * lunghezza);
        blocco.Posizione = intestazione + off_t(Inviate) * off_t(lunghezza);
        Scrittore->Consegna(indice);
        Inviate += RighePerBlocco;
    }
}

// Makes the file equal to the table as it is now and returns the temporary file's path, which from
// then on is the caller's to rename or remove. An empty string means failure, with the reason in
// the error text.
QString CopiaProgressivaTabella::Concludi(const Tabella& tabella) {
    if (!File) {
        // The reason of an earlier failure is kept rather than replaced by this more general one.
        if (UltimoErrore.isEmpty())
            Fallisce(QStringLiteral("copia non iniziata"));
        return QString();
    }
    if (!tabella.Aperta() || tabella.Struttura() != Campi) {
        Fallisce(QStringLiteral("la tabella non ha più i campi della copia"));
        return QString();
    }
    if (PercorsoDestinazione != tabella.Percorso() && FileBloccato(PercorsoDestinazione)) {
        Fallisce(QStringLiteral("il file è aperto"));
        return QString();
    }
    // The blocks must all be in the file before they are read back below.
    const int errno_ = Scrittore->Termina();
    Scrittore.reset();
    if (errno_ != 0 || !PassoFile(Temporaneo)) {
        Fallisce(TestoErrno(errno_ != 0 ? errno_ : errno));
        return QString();
    }
    DBFHandle h = File->H;
    const int descrittore = fileno(FileDi(*File).Flusso);
    const size_t lunghezza = size_t(tabella.LunghezzaRecord);
    const size_t intestazione = size_t(h->nHeaderLength);
    const int righe = tabella.ContaRecord();
    // The blocks sent hold the records as they were then: those changed since are written again.
    // They are read back a block at a time, never mapped whole: a mapping would count the
    // file's cache as the program's own memory.
    const int inviate = std::min(Inviate, righe);
    std::vector<char> letti(size_t(std::min(RighePerBlocco, std::max(inviate, 1))) * lunghezza);
    for (int r = 0; r < inviate; r += RighePerBlocco) {
        const size_t quanti = size_t(std::min(RighePerBlocco, inviate - r)) * lunghezza;
        const off_t da = off_t(intestazione + size_t(r) * lunghezza);
        // Only blocks that differ are written again, so an unchanged table costs reading alone.
        // Whichever call fails, errno holds its reason.
        if (!LeggiTutto(descrittore, letti.data(), quanti, da) ||
            (std::memcmp(letti.data(), tabella.Record(r), quanti) != 0 &&
             !ScriviInPosto(descrittore, tabella.Record(r), quanti, da))) {
            Fallisce(TestoErrno(errno));
            return QString();
        }
    }
    // The records after them, the end mark and the header, as the writer of a whole table
    // leaves them; a copy longer than the table (rows packed away since) is cut at its end.
    FileDi(*File).Guasto = false;
    FileDi(*File).Errno = 0;
    // The thread wrote behind the library's back, so the count is set by hand: the remaining
    // records must go after those sent. With 2000 sent out of 2500, records 2000 to 2499 follow.
    h->nRecords = inviate;
    const std::string_view resto(tabella.Record(inviate), size_t(righe - inviate) * lunghezza);
    DataDiOggiNellIntestazione(h);
    const bool scritti = ScriviDopoUltimo(h, std::span(&resto, 1), int(lunghezza));
    DBFUpdateHeader(h);
    // Flushed before the cut and the sync, which act on the descriptor and know nothing of bytes
    // still in the stream's buffer.
    if (!scritti || FileDi(*File).Guasto || std::fflush(FileDi(*File).Flusso) != 0) {
        Fallisce(MotivoScrittura(FileDi(*File)));
        return QString();
    }
    QString errore;
    // The one byte more is the end mark: a header of 129 bytes and 1500 records of 100 make 150130
    // bytes.
    if (::ftruncate(descrittore, off_t(intestazione + size_t(righe) * lunghezza + 1)) != 0) {
        Fallisce(TestoErrno(errno));
        return QString();
    }
    if (!SincronizzaDescrittore(descrittore, errore)) {
        Fallisce(errore);
        return QString();
    }
    File.reset();
    // The name is given up along with the file, so that Scarta, run by the destructor, does not
    // delete what the caller has received.
    return std::exchange(Temporaneo, QString());
}
