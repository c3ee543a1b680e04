/*
 * Keeps a whole dBase table in memory as one block of fixed-length records and gives typed access
 * to its cells, while the file stays open. Opening or creating ends in Adotta, which sets the
 * handle, the field layout, the record bytes and one changed mark per row together; reads and
 * writes then find a cell by arithmetic on that block. A cell write changes memory, marks its row
 * and takes a new version number. Salva puts marked rows into the file, while sorting, packing and
 * emptying write a new file first and change memory once that has succeeded. Failures leave their
 * reason in UltimoErrore.
 */
#include "platform/Tabella.h"

#include "platform/Codifica.h"
#include "platform/EspressioneXBase.h"
#include "platform/Percorsi.h"
#include "platform/RiservaMemoria.h"
#include "platform/SostituzioneFile.h"
#include "platform/TabellaDbf.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

#include <sys/mman.h>

using namespace TabellaDbf;

namespace TabellaDbf {

// A numeric field's bytes, aligned right; false, with the field untouched, when the number
// does not fit.
bool CodificaReale(char* destinazione, const DefinizioneCampo& c, double valore) {
    // The length is checked before the first byte is written, which is what leaves the field as it
    // was on failure. A number that InteroXBase can give as an integer is written from that; the
    // others go through text below.
    if (const std::optional<long long> intero = InteroXBase(valore, c.Decimali)) {
        const int lunghezza = LunghezzaInteroXBase(*intero, c.Decimali);
        if (lunghezza > c.Larghezza)
            return false;
        std::memset(destinazione, ' ', size_t(c.Larghezza - lunghezza));
        // The pointer passed is one past the field's last byte, where the number ends: with width
        // 8 and length 5, the blanks fill bytes 0 to 2 and the number takes bytes 3 to 7.
        ScriviInteroXBase(*intero, c.Decimali, destinazione + c.Larghezza);
        return true;
    }
    char testo[64];
    const int lunghezza = TestoNumeroXBase(valore, c.Larghezza, c.Decimali, testo);
    // A negative length means that the number does not fit. Past this test the length may not
    // exceed the width, or the count of blanks would wrap round as a size_t.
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
    // The reasons for failure name the path as the caller gave it when nothing is found, and the
    // resolved one when the open itself fails.
    reale = RisolviPercorso(percorso);
    if (!QFileInfo(reale).isFile()) {
        errore = QStringLiteral("File %1 non trovato").arg(percorso);
        return nullptr;
    }
    // Cleared before the open, so that nothing of an earlier open is left when MotivoApertura puts
    // the reason together.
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
    // Only the name asked for is normalised here. Those in the list are compared as they stand, so
    // they must already have that form, as CampiDelFile gives them.
    const QString cercato = NomeCampoConfrontato(nome);
    for (int i = 0; i < campi.size(); ++i)
        if (campi[i].Nome == cercato)
            return i;
    return -1;
}

// Where each field starts in a record, after the delete flag.
std::vector<int> InizioDeiCampi(const QList<DefinizioneCampo>& campi) {
    std::vector<int> inizi;
    // Byte 0 of a record is its deletion mark. Fields of widths 10, 8 and 1 thus start at 1, 11
    // and 19, in a record of 20 bytes.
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
    // Cells are found by adding up field widths, so a header whose record length differs from that
    // sum would have every row after the first read from the wrong place.
    if (LunghezzaRecordDi(campi) != lunghezza) {
        errore = QStringLiteral("La struttura della tabella %1 non è gestita").arg(percorso);
        return false;
    }
    const int righe = DBFGetRecordCount(h);
    // The division counts whole records only. A file of 1000 bytes with a header of 200 and
    // records of 80 holds 10; a header that claims 12 is refused, and the reason names row index
    // 10, the first one the file cannot hold.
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

} // namespace TabellaDbf

bool LeggiStrutturaTabella(const QString& percorso, QList<DefinizioneCampo>& campi,
                           QString& errore) {
    // Emptied before anything can fail, so a false answer never leaves the fields of another table
    // in the list.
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
    // Owns the handle from here, so the file is closed on return. The record count is not checked
    // on this path: the structure can be read even where Carica would refuse the rows.
    const ManigliaDbf maniglia(h);
    campi = CampiDelFile(h);
    return true;
}

Tabella::Tabella() = default;

void Tabella::Modificata() {
    // Each thread takes its numbers from the common count a block at a time: a change of a
    // record, made millions of times by an import, costs no locked instruction, and no number
    // is given twice.
    static std::atomic<quint64> ultima{0};
    // The first block gives 1 to 65536, and the next thread to ask gets 65537 onwards. Since
    // prossima is raised before use, 0 is never given. Numbers from different threads do not
    // follow the order of time: they can be compared for equality, not for which change came
    // later.
    constexpr quint64 Blocco = quint64(1) << 16;
    thread_local quint64 prossima = 0, fine = 0;
    // Both start at 0, so a thread's first change fetches a block just as a used up one does.
    if (prossima == fine) {
        prossima = ultima.fetch_add(Blocco);
        fine = prossima + Blocco;
    }
    NumeroVersione = ++prossima;
}

namespace {

// Atomic, since a table may be left on one thread while another sets the function. Null means that
// no notice is wanted.
std::atomic<AvvisoSalvataggioDimenticato> AvvisoDimenticato{nullptr};

} // namespace

void ImpostaAvvisoSalvataggioDimenticato(AvvisoSalvataggioDimenticato avviso) {
    AvvisoDimenticato = avviso;
}

// Besides the destructor, Apertura and Crea come through here, so using an object for another
// table drops its unsaved changes too. Abbandona goes straight to Dimentica and gives no notice.
void Tabella::Lascia() {
    if (!File)
        return;
    if (std::find(Modificate.begin(), Modificate.end(), true) != Modificate.end()) {
        // The else below exists in debug builds only; with NDEBUG and no function set, the changes
        // are dropped in silence.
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

// Answers false so that a caller can report and return in one statement. It is const because reads
// fail too, and they must be able to leave a reason.
bool Tabella::Fallisce(const QString& testo) const {
    UltimoErrore = testo;
    return false;
}

bool Tabella::Apri(const QString& percorso) {
    return Apertura(percorso, false);
}

// Differs from Apri only in how the records reach memory: the file is opened for update in both
// cases, and the table can still be written. The first write makes Dati copy the mapped bytes into
// memory of its own.
bool Tabella::ApriInLettura(const QString& percorso) {
    return Apertura(percorso, true);
}

bool Tabella::Apertura(const QString& percorso, bool mappata) {
    // The table held before is let go even if the new one then fails to open, so after a failure
    // the object is empty.
    Lascia();
    QString reale, errore;
    std::unique_ptr<ManigliaDbf> file = ApriFileTabella(percorso, "rb+", reale, errore);
    if (!file)
        return Fallisce(errore);
    return Carica(std::move(file), reale, mappata);
}

bool Tabella::Carica(std::unique_ptr<ManigliaDbf> file, const QString& percorso, bool mappata) {
    // Moving the unique_ptr below passes on the ownership and leaves the handle where it is, so h
    // stays usable in the very calls that move file.
    DBFHandle h = file->H;
    const QList<DefinizioneCampo> campi = CampiDelFile(h);
    const int lunghezza = h->nRecordLength;
    const int righe = DBFGetRecordCount(h);
    const auto danneggiata = [&](int riga) { return Fallisce(RecordIlleggibile(percorso, riga)); };
    QString errore;
    // Must come before the mapping and the allocation: both take their size from the row count,
    // and touching a mapped page that lies beyond the end of the file kills the process.
    if (!IntestazioneLeggibile(h, campi, percorso, errore))
        return Fallisce(errore);
    // The records where they lie: MAP_POPULATE maps every page at once, one call instead of
    // a fault every few pages of the walk. Where the file cannot be mapped it is read.
    if (mappata && righe > 0) {
        // The mapping starts at byte 0, because mmap takes only offsets that are multiples of a
        // page, so the header is mapped too and the records begin nHeaderLength bytes in.
        const size_t byte = size_t(h->nHeaderLength) + size_t(righe) * size_t(lunghezza);
        void* inizio = ::mmap(nullptr, byte, PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                              fileno(FileDi(*file).Flusso), 0);
        if (inizio != MAP_FAILED) {
            auto mappa = std::make_unique<MappaDbf>(inizio, byte);
            // fromRawData copies nothing and owns nothing: Dati points into the mapping, which
            // must therefore live at least as long as Dati does. The member Mappa keeps it.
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
    // The spare room is a sixteenth of the rows but at least 64: 160 rows get room for 224, and
    // 16000 get room for 17000.
    dati.reserve(static_cast<qsizetype>(righe + std::max<qint64>(righe / 16, 64)) * lunghezza);
    PagineGrandi(dati.data(), size_t(dati.capacity()));
    dati.resize(static_cast<qsizetype>(righe) * lunghezza);
    // Every record with one read, straight into the table's memory.
    if (righe > 0) {
        const auto quanti = static_cast<SAOffset>(righe);
        if (h->sHooks.FSeek(h->fp, h->nHeaderLength, SEEK_SET) != 0)
            return danneggiata(0);
        const SAOffset letti = h->sHooks.FRead(dati.data(), lunghezza, quanti, h->fp);
        // The count of whole records read is also the zero-based index of the first one missing: 7
        // read out of 10 means that row 7 is reported.
        if (letti != quanti)
            return danneggiata(static_cast<int>(letti));
    }
    Adotta(std::move(file), percorso, campi, std::move(dati));
    return true;
}

void Tabella::Adotta(std::unique_ptr<ManigliaDbf> file, const QString& percorso,
                     const QList<DefinizioneCampo>& campi, QByteArray dati) {
    // The old handle, if there was one, closes here. A caller must have its new file complete
    // before this call, because nothing after this point can fail and bring the old state back.
    File = std::move(file);
    PercorsoFile = percorso;
    Campi = campi;
    Inizi = InizioDeiCampi(Campi);
    Posizioni.clear();
    // When two fields have the same name, the first keeps it; the second can be reached by
    // position only.
    for (int i = 0; i < Campi.size(); ++i)
        if (!Posizioni.contains(Campi[i].Nome))
            Posizioni.insert(Campi[i].Nome, i);
    LunghezzaRecord = LunghezzaRecordDi(Campi);
    Dati = std::move(dati);
    // Comes after LunghezzaRecord and Dati, from which the row count follows. Modificate must have
    // exactly one entry per row, since the writes index it by row without a check.
    Modificate.assign(ContaRecord(), false);
    Modificata();
}

bool Tabella::Crea(const QString& percorso, const QList<DefinizioneCampo>& campi,
                   bool sincronizza) {
    // Whatever the object held is gone before the new definitions are looked at, so a refused
    // creation leaves it without a table.
    Lascia();
    QList<DefinizioneCampo> definizioni;
    QString errore;
    if (!NormalizzaCampi(campi, definizioni, errore))
        return Fallisce(
            QStringLiteral("Impossibile creare la tabella %1: %2").arg(percorso, errore));
    const QString destinazione = RisolviPercorso(percorso);
    // Replacing a file that is open elsewhere would leave its holder working on a file that no
    // longer has a name, so creation is refused.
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
    // Nothing changed means no write and no file step: PassoFile comes after this test, so such a
    // call does not count for the failpoint.
    if (std::find(Modificate.begin(), Modificate.end(), true) == Modificate.end())
        return true;
    if (!PassoFile(PercorsoFile))
        return Fallisce(QStringLiteral("Impossibile salvare la tabella %1: %2")
                            .arg(PercorsoFile, TestoErrno(errno)));
    if (!ScriviRecord(*File, Dati, LunghezzaRecord, Modificate))
        return Fallisce(QStringLiteral("Impossibile salvare la tabella %1: %2")
                            .arg(PercorsoFile, MotivoScrittura(FileDi(*File))));
    // Cleared only after a successful write. After a failure the marks remain, and a second Salva
    // writes the same rows again.
    std::fill(Modificate.begin(), Modificate.end(), false);
    return true;
}

bool Tabella::SalvaIntera() {
    // Writes all rows, changed or not, to a new file that takes the old one's place, where Salva
    // writes marked rows through the open handle. The argument shares the bytes of Dati and copies
    // none.
    return Riscrivi(Dati);
}

QString Tabella::Prepara() {
    if (!File) {
        Fallisce(QStringLiteral("Nessuna tabella aperta"));
        return QString();
    }
    // At most one prepared file exists at a time; the one from an earlier call is closed and
    // deleted before its path is overwritten.
    ScartaPreparata();
    QString errore;
    // The table keeps its present file and its marks. Preparata is the handle on the temporary,
    // held until AdottaPreparata makes it the table's file or ScartaPreparata deletes it.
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
    // All marks go, so the rows must not change between Prepara and this call: a later change
    // would count as saved though the prepared file lacks it.
    std::fill(Modificate.begin(), Modificate.end(), false);
    Modificata();
}

void Tabella::ScartaPreparata() {
    if (!Preparata)
        return;
    // The handle is closed before the file is removed, and the path is forgotten last because the
    // removal needs it.
    Preparata.reset();
    QFile::remove(TemporaneoPreparato);
    TemporaneoPreparato.clear();
}

bool Tabella::Chiudi() {
    if (!File)
        return true;
    // The table is let go whether or not the save succeeded, so this answer is the only sign that
    // changes were lost. The reason can still be read afterwards, since Dimentica does not touch
    // UltimoErrore.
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
    // Must stay before the reset of Mappa: Dati may point straight into the mapping, and would
    // otherwise refer to memory already given back.
    Dati.clear();
    Mappa.reset();
    Modificate.clear();
    // Emptying counts as a change, so the version number of the table that was held does not stay
    // valid for an object that has none.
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
    // A name, when given, wins over the position. Either way the result is checked against the
    // fields, so callers can use any answer that is not -1 as an index without a further test.
    const int posizione = campo.Nome.isEmpty() ? campo.Posizione : PosizioneCampo(campo.Nome);
    return posizione >= 0 && posizione < Campi.size() ? posizione : CampoInesistente(campo);
}

int Tabella::CampoInesistente(const Campo& campo) const {
    Fallisce(QStringLiteral("Il campo %1 non esiste nella tabella %2")
                 .arg(campo.Nome.isEmpty() ? QString::number(campo.Posizione) : campo.Nome,
                      PercorsoFile));
    return -1;
}

// `tipi` is a set of type letters: "NF" accepts a field of type N or F. A failure already reported
// by Posizione passes through as -1, so its reason is not replaced by one about the type.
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
    // A copy, so that it outlasts later changes; the view returned by Valore points into Dati,
    // which an append may move.
    return QByteArray(valore.data(), static_cast<qsizetype>(valore.size()));
}

double Tabella::LeggiReale(int riga, const Campo& campo) const {
    const int posizione = PosizioneDiTipo(riga, campo, "NF");
    // Zero stands for a blank or unreadable number as well as for a missing row or field. Only the
    // failures of row, field or type set a reason.
    return posizione < 0 ? 0 : RealeDelCampo(Valore(riga, posizione));
}

qint64 Tabella::LeggiIntero(int riga, const Campo& campo) const {
    // Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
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
    // With records of 20 bytes and a field that starts at 11, row 2 has it at byte 51. Calling
    // data() on a shared or mapped Dati first makes a copy of its own, so a pointer taken earlier
    // may no longer point into the table.
    return Dati.data() + static_cast<qsizetype>(riga) * LunghezzaRecord + Inizi[campo];
}

// Reads exactly the field's width from `valore`, which must be at least that long, and checks
// neither row nor field: the callers have done so through PosizioneDiTipo.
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
    // For a width of 5, "AB" becomes "AB" and three blanks, and "ABCDEFG" becomes "ABCDE". The
    // bytes are not converted from one encoding to another, unlike the text that ScriviTesto
    // takes.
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

// An empty optional means that the number did not fit. The cell, the mark and the version then
// stay as they were, and only the reason is set.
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
    // The number is encoded straight into the record without a text in between. That is sound only
    // because CodificaReale writes nothing when it fails; the call below then serves just to
    // report it.
    if (!CodificaReale(InizioCampo(riga, posizione), Campi[posizione], valore))
        return ScriviNumero(riga, posizione, std::nullopt);
    Modificate[riga] = true;
    Modificata();
    return true;
}

bool Tabella::CopiaCifre(char* destinazione, int campo, const Tabella& sorgente, int rigaSorgente,
                         int campoSorgente) const {
    // The digits can be taken over as they stand only when the widths agree. The decimals are
    // tested on the text itself, against those of the destination field. A false answer sets no
    // reason: it sends the caller to the conversion through a double.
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
    // The row and field tests come before InizioCampo, which does none. When the digits cannot be
    // copied, the value is read as a number and written again in the form of this field.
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
    // Built from the integer's own digits rather than by way of a double, which cannot hold every
    // integer beyond 2^53. With 2 decimals, -12 becomes "-12.00", which needs a field of at least
    // 6.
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
    // The new row exists only in memory until Salva, and its mark is what makes Salva write it.
    // Its blanks make every field empty and, in the first byte, the row a live one.
    Modificate.push_back(true);
    Modificata();
    return ContaRecord() - 1;
}

QByteArray Tabella::RecordVuoto() const {
    // Filled by the functions ending in NelRecord and added by AggiungiRecord. Until then the
    // table is not involved: no mark, no version number, and a record given up half way leaves no
    // trace.
    return QByteArray(LunghezzaRecord, ' ');
}

char* Tabella::CampoNelRecord(QByteArray& record, int campo, std::string_view tipi) const {
    // Without a table the record length is 0 and an empty record would pass the first test, hence
    // the second. Only the length is compared: a record of another table with the same length is
    // accepted.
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
    // The pointer holds only until the record is next resized or shared, so callers write through
    // it at once.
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
        // If this finds the field wrong, the fallback below runs the same check again and gives
        // the failure; there is no return here.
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
    // The source field's own type, as a set of one letter, is the only type accepted, so N does
    // not go into F here although both hold numbers.
    char* destinazione = CampoNelRecord(record, campo, std::string_view(&definizione.Tipo, 1));
    if (!destinazione)
        return false;
    const DefinizioneCampo& destinato = Campi[campo];
    // The bytes are copied without conversion, so width and decimals must agree too. A different
    // width would spill into the next field or leave part of this one unwritten.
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
    // All fields arrive in one append, so the row takes a single version number, where Aggiungi
    // followed by a write for each field takes one for each.
    Dati.append(record.constData(), record.size());
    Modificate.push_back(true);
    Modificata();
    return ContaRecord() - 1;
}

// The copy is always the last row and always live, even when the row it comes from is marked as
// deleted.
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
    // `righe` is the total wanted, not the number to be added. Asking for no more than there are
    // does nothing, and neither does a call without a table.
    if (righe <= ContaRecord() || LunghezzaRecord <= 0)
        return;
    Dati.reserve(qsizetype(righe) * LunghezzaRecord);
    PagineGrandi(Dati.data() + Dati.size(), size_t(Dati.capacity() - Dati.size()));
    Modificate.reserve(size_t(righe));
}

bool Tabella::Inserisci(int riga) {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    // An index equal to the row count is allowed and adds the row at the end.
    if (riga < 0 || riga > ContaRecord())
        return Fallisce(QStringLiteral("Il record %1 non esiste nella tabella %2")
                            .arg(Recno(riga))
                            .arg(PercorsoFile));
    Dati.insert(static_cast<qsizetype>(riga) * LunghezzaRecord, QByteArray(LunghezzaRecord, ' '));
    Modificate.push_back(true);
    // Every row from here on has moved down by one record and must be written at its new place.
    // Inserting at 2 in a table of 5 marks rows 2 to 5, while rows 0 and 1 keep the marks they
    // had.
    std::fill(Modificate.begin() + riga, Modificate.end(), true);
    Modificata();
    return true;
}

bool Tabella::Segna(int riga, char segno) {
    if (!RigaValida(riga))
        return false;
    // The mark is the record's first byte, '*' for deleted and blank for live. The row keeps its
    // index and its contents until Compatta drops it, which is why Ripristina can bring it back.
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
    // Up to here only the file is at stake: if the writing fails, the table keeps its rows, marks
    // and handle.
    auto file = ScriviTabella(PercorsoFile, Campi, InUnTratto(dati), errore);
    if (!file)
        return Fallisce(
            QStringLiteral("Impossibile riscrivere la tabella %1: %2").arg(PercorsoFile, errore));
    // Copies, because Adotta takes both by reference and assigns them to the very members they
    // would otherwise refer to.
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
    // Gathers each unbroken run of live rows as a view into Dati. With rows live, live, deleted,
    // live, the runs are rows 0 to 1 and row 3, and `restano` comes to three records.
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
    // No row is deleted, so nothing has to be moved; the file is still written anew in full,
    // changed rows included.
    if (restano == size_t(Dati.size()))
        return SalvaIntera();
    QString errore;
    auto file = ScriviTabella(PercorsoFile, Campi, vivi, errore);
    if (!file)
        return Fallisce(
            QStringLiteral("Impossibile riscrivere la tabella %1: %2").arg(PercorsoFile, errore));
    // Taken before data(), which may move the bytes to a new block. The views still refer to the
    // old one, so each is turned into an offset from `prima` and applied to the new start.
    const char* prima = Dati.constData();
    char* const inizio = Dati.data(); // bytes of its own, should they have been shared
    char* dove = inizio;
    for (const std::string_view tratto : vivi) {
        const char* da = inizio + (tratto.data() - prima);
        // memmove, because a run may overlap the place it goes to. Runs are moved in order and
        // always towards the start, so none is overwritten before its turn; a first run already at
        // the start stays put.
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
    // Each key is worked out once per row here rather than at each comparison of the sort.
    for (int r = 0; r < ContaRecord(); ++r)
        chiavi.push_back(espressione.Valuta(*this, r));
    std::vector<int> ordine(chiavi.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        const int confronto = ConfrontaValoriXBase(chiavi[a], chiavi[b]);
        // Descending turns the test round instead of reversing the result, so rows with equal keys
        // keep their order both ways: keys B, A, B sorted in descending order give rows 0, 2, 1.
        return discendente ? confronto > 0 : confronto < 0;
    });
    QByteArray dati;
    dati.reserve(Dati.size());
    // Whole records are copied, so the deletion marks travel with their rows. Memory changes only
    // in Riscrivi, once the sorted file is in place.
    for (int r : ordine)
        dati.append(Record(r), LunghezzaRecord);
    return Riscrivi(std::move(dati));
}

bool Tabella::SelezionaRighe(const QString& condizione, QByteArray& dati) {
    if (!File)
        return Fallisce(QStringLiteral("Nessuna tabella aperta"));
    if (condizione.trimmed().isEmpty()) {
        // Shares the table's bytes instead of copying them, deleted rows included. For a mapped
        // table they still lie in the mapping, so `dati` must not be used after the table is
        // closed.
        dati = Dati;
        return true;
    }
    EspressioneXBase filtro;
    if (!filtro.AnalizzaCondizione(condizione, *this))
        return Fallisce(filtro.Errore());
    // Chosen rows are added to what `dati` holds, so it must come in empty, as both callers pass
    // it.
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
    // The table's own file is locked by this very object, so a copy onto itself is refused here
    // too.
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
    // The table's own path is let through, unlike in CopiaIn, because only a temporary beside it
    // is written and the open file is not replaced. The comparison works because PercorsoFile is a
    // resolved path as well.
    if (destinazione != PercorsoFile && FileBloccato(destinazione)) {
        Fallisce(
            QStringLiteral("Impossibile copiare la tabella in %1: il file è aperto").arg(percorso));
        return QString();
    }
    QString temporaneo, errore;
    // The handle that comes back is dropped at once, which closes the temporary; only its path
    // goes to the caller, with whom the renaming or removal then lies.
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
    // Blanks at the left of a character field may be part of the text and are kept, while those
    // around a number are only alignment: "   12.50" goes into a character field as "12.50".
    const std::string_view testo = da.Tipo == 'C' ? grezzo : SenzaBianchi(grezzo);
    const QByteArray vuoto(a.Larghezza, ' ');
    switch (a.Tipo) {
    case 'C':
        // Text longer than the field is cut without a failure, unlike a number that does not fit,
        // which stops the whole append.
        return QByteArray(testo.data(), static_cast<qsizetype>(testo.size()))
            .leftJustified(a.Larghezza, ' ', true);
    case 'N':
    case 'F': {
        const std::optional<double> numero = LeggiNumeroXBase(SenzaBianchi(testo));
        // Text that is no number leaves the field blank and does not count as a failure;
        // LeggiReale then gives 0 for it.
        if (!numero)
            return vuoto;
        const std::optional<QByteArray> risultato =
            FormattaNumeroXBase(*numero, a.Larghezza, a.Decimali);
        // The empty optional is the only failure of a conversion. The reason names the source row,
        // so that the offending value can be found there.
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
        // Fields are paired by name once, ahead of the rows. A field that the source lacks gets no
        // pair and stays blank in the new rows; source fields without a counterpart here are left
        // out.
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
        // The deletion mark comes along, so a row deleted in the source arrives deleted.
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
    // The table is touched only from here on. For that reason a table can also be appended to
    // itself: its row count stays fixed while the loop runs.
    Dati += nuovi;
    // Only the entries added by the resize become true; the rows that were there keep their marks,
    // so the next Salva need not write them again.
    Modificate.resize(ContaRecord(), true);
    Modificata();
    return true;
}

bool Tabella::AggiungiDa(const QString& percorso, const QString& condizione) {
    // Local, so the source is closed on return. Its own reason is passed on when it cannot be
    // opened, since the object that holds it is about to go.
    Tabella sorgente;
    if (!sorgente.Apri(percorso))
        return Fallisce(sorgente.Errore());
    return AggiungiDa(sorgente, condizione);
}

int Tabella::Trova(const EspressioneXBase& condizione, int daRiga) const {
    // A negative start counts as 0, and one past the end finds nothing. To go on to the next
    // match, call again with the row found plus one.
    for (int r = std::max(daRiga, 0); r < ContaRecord(); ++r)
        if (condizione.Vera(*this, r))
            return r;
    return -1;
}
