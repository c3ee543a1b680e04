#include "survey/jobs/VELTransazioneLavoro.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

// The first line of each version of the record, the one written last. The second version added
// the tables' fingerprints, the third fingerprints them with XXH64 instead of byte-serial
// FNV-1a: a twentieth of the time over a table of a million points (130 MB).
const QByteArray Intestazioni[] = {QByteArrayLiteral("ZOV LAVORO 1\n"),
                                   QByteArrayLiteral("ZOV LAVORO 2\n"),
                                   QByteArrayLiteral("ZOV LAVORO 3\n")};
constexpr int VersioneAttuale = std::size(Intestazioni);
// A record names a few files: anything much larger is no record of ours.
constexpr qint64 DimensioneMassimaRegistro = 1 << 20;

QString ConBarra(const QString& cartella) {
    return cartella.endsWith('/') ? cartella : cartella + '/';
}

QString CartellaLavoro(const QString& cartella) {
    return ConBarra(cartella.isEmpty() ? GlobaliLavoro.CartellaLavori : cartella);
}

QString PercorsoRegistro(const QString& cartella, const QString& lavoro) {
    return RisolviPercorso(cartella + lavoro + ".jnl");
}

QString PercorsoAnnuncioOperazione(const QString& cartella, const QString& lavoro) {
    return RisolviPercorso(cartella + lavoro + ".opr");
}

const QByteArray IntestazioneAnnuncio = QByteArrayLiteral("ZOV OPERAZIONE 1\n");

// The job's commit record or its change's announcement (a temporary of theirs left by a stop
// while they were written, or the announcement a change puts in place): no table of the job.
bool RegistroDi(const QString& tabella, const QString& lavoro) {
    return tabella.compare(lavoro + ".jnl", Qt::CaseInsensitive) == 0 ||
           tabella.compare(lavoro + ".opr", Qt::CaseInsensitive) == 0;
}

QByteArray TestoAnnuncio(const QString& lavoro, const QString& operazione,
                         const QString& seInterrotta) {
    QByteArray testo = IntestazioneAnnuncio + "LAVORO " + lavoro.toUtf8() + '\n' + "OPERAZIONE " +
                       operazione.simplified().toUtf8() + '\n';
    if (!seInterrotta.simplified().isEmpty())
        testo += "STATO " + seInterrotta.simplified().toUtf8() + '\n';
    return testo;
}

constexpr quint64 InizioImpronta = 14695981039346656037ULL;

quint64 Impronta(QByteArrayView byte, quint64 h = InizioImpronta) {
    for (const char c : byte) {
        h ^= quint64(uchar(c));
        h *= 1099511628211ULL;
    }
    return h;
}

QByteArray TestoImpronta(quint64 h) {
    return QByteArray::number(h, 16).rightJustified(16, '0');
}

QByteArray TestoImpronta(QByteArrayView byte) {
    return TestoImpronta(Impronta(byte));
}

// Hands the whole file to `blocco` a megabyte at a time; false when it cannot be read.
template <class Blocco> bool LeggiABlocchi(const QString& percorso, Blocco blocco) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray dati(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 letti = file.read(dati.data(), dati.size());
        if (letti <= 0)
            return letti == 0;
        blocco(QByteArrayView(dati.constData(), letti));
    }
}

// The fingerprint of a whole file as the record of that version holds it; empty when the file
// cannot be read.
QByteArray ImprontaFile(const QString& percorso, int versione = VersioneAttuale) {
    if (versione <= 2) {
        quint64 h = InizioImpronta;
        const bool letto = LeggiABlocchi(percorso, [&](QByteArrayView b) { h = Impronta(b, h); });
        return letto ? TestoImpronta(h) : QByteArray();
    }
    const std::unique_ptr<XXH64_state_t, XXH_errorcode (*)(XXH64_state_t*)> stato(
        XXH64_createState(), XXH64_freeState);
    if (!stato || XXH64_reset(stato.get(), 0) != XXH_OK)
        return {};
    const bool letto = LeggiABlocchi(
        percorso, [&](QByteArrayView b) { XXH64_update(stato.get(), b.data(), size_t(b.size())); });
    return letto ? TestoImpronta(XXH64_digest(stato.get())) : QByteArray();
}

bool ImprontaValida(const QString& testo) {
    static const QRegularExpression esadecimale(QStringLiteral("^[0-9a-f]{16}$"));
    return esadecimale.match(testo).hasMatch();
}

// A name the record can hold on a line of its own, and that stays in the folder.
bool NomeSemplice(const QString& nome) {
    static const QRegularExpression vietati(QStringLiteral("[/\\t\\r\\n]"));
    return !nome.isEmpty() && nome != "." && nome != ".." && !nome.contains(vietati);
}

enum class StatoRegistro { Intero, Incompleto, Estraneo };

struct VoceRegistro {
    QString Temporaneo, Tabella; // names within the folder
    QByteArray Impronta;         // of the temporary; empty in the first version
};

struct RegistroLetto {
    StatoRegistro Stato = StatoRegistro::Estraneo;
    int Versione = 0; // 0 when cut within its first line
    QString Lavoro, Operazione;
    QList<VoceRegistro> File;
    QStringList Eliminati;
};

// One "FILE" line: false when it is not a rename of one of our temporaries.
bool LeggiRigaFile(const QString& riga, int versione, QList<VoceRegistro>& file) {
    const QStringList parti = riga.split('\t');
    if (parti.size() != (versione == 1 ? 2 : 3) || !NomeSemplice(parti[0]) ||
        !NomeSemplice(parti[1]) || DestinazioneTemporaneo(parti[0]) != parti[1] ||
        (versione > 1 && !ImprontaValida(parti[2])))
        return false;
    file.append({parti[0], parti[1], versione > 1 ? parti[2].toLatin1() : QByteArray()});
    return true;
}

RegistroLetto LeggiRegistro(const QByteArray& byte) {
    RegistroLetto r;
    const QByteArray prima = byte.left(byte.indexOf('\n') + 1);
    r.Versione = int(std::find(std::begin(Intestazioni), std::end(Intestazioni), prima) -
                     std::begin(Intestazioni)) +
                 1;
    if (r.Versione > VersioneAttuale) {
        r.Versione = 0;
        // Cut while its first line was written: ours, never finished.
        if (prima.isEmpty() && std::any_of(std::begin(Intestazioni), std::end(Intestazioni),
                                           [&](const QByteArray& i) { return i.startsWith(byte); }))
            r.Stato = StatoRegistro::Incompleto;
        return r;
    }
    r.Stato = StatoRegistro::Incompleto;
    qsizetype inizio = prima.size();
    bool conforme = true;
    int righe = 0;
    // Only whole lines count: the last may have been cut short.
    for (qsizetype fine = byte.indexOf('\n', inizio); fine >= 0;
         inizio = fine + 1, fine = byte.indexOf('\n', inizio)) {
        const QString riga = QString::fromUtf8(byte.mid(inizio, fine - inizio));
        if (riga.startsWith(QLatin1String("LAVORO "))) {
            r.Lavoro = riga.mid(7);
        } else if (riga.startsWith(QLatin1String("OPERAZIONE "))) {
            r.Operazione = riga.mid(11);
        } else if (riga.startsWith(QLatin1String("FILE "))) {
            ++righe;
            conforme = LeggiRigaFile(riga.mid(5), r.Versione, r.File) && conforme;
        } else if (riga.startsWith(QLatin1String("ELIMINA ")) && r.Versione > 1) {
            ++righe;
            const QString nome = riga.mid(8);
            conforme = NomeSemplice(nome) && conforme;
            r.Eliminati.append(nome);
        } else if (riga.startsWith(QLatin1String("FINE "))) {
            const QStringList parti = riga.mid(5).split(' ');
            const bool intero = fine + 1 == byte.size() && parti.size() == 2 &&
                                parti[0] == QString::number(righe) &&
                                parti[1].toLatin1() == TestoImpronta(byte.left(inizio));
            if (intero)
                r.Stato = conforme && !r.Lavoro.isEmpty() ? StatoRegistro::Intero
                                                          : StatoRegistro::Estraneo;
            return r;
        } else {
            conforme = false;
        }
    }
    return r;
}

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

bool NonUsabile(const QString& lavoro, const QString& motivo) {
    MostraErrore(TraduciFormato("Il lavoro %s ha un'operazione interrotta non riconosciuta: %s",
                                {lavoro, motivo}),
                 MB_OK | MB_ICONERROR);
    return false;
}

QString NomeOperazione(const RegistroLetto& registro) {
    return registro.Operazione.isEmpty() ? Traduci("sconosciuta") : registro.Operazione;
}

// What a stopped change said of itself in "<job>.opr".
struct OperazioneAnnunciata {
    bool Trovata = false;  // a file of ours, of this job, that no one holds
    bool Estranea = false; // a file of that name that no one holds, not ours or another job's
    QString Operazione, SeInterrotta;
    // A whole rewrite of a single table names no change: it is a write.
    QString Nome() const {
        return Operazione.isEmpty() ? Traduci("scrittura di tabelle") : Operazione;
    }
    QString Stato() const { return SeInterrotta.isEmpty() ? QString() : "; " + SeInterrotta; }
};

// The announcement of a change of the job that a stop left; nothing while someone holds it (the
// change still runs) or when it is no file of ours.
OperazioneAnnunciata LeggiAnnuncioOperazione(const QString& percorso, const QString& lavoro) {
    OperazioneAnnunciata annuncio;
    QFile file(percorso);
    if (!QFileInfo(percorso).isFile() || FileBloccato(percorso))
        return annuncio;
    annuncio.Estranea = true;
    if (file.size() > DimensioneMassimaRegistro || !file.open(QIODevice::ReadOnly))
        return annuncio;
    const QByteArray byte = file.readAll();
    if (!byte.startsWith(IntestazioneAnnuncio))
        return annuncio;
    QString diLavoro;
    for (const QString& riga : QString::fromUtf8(byte).split('\n')) {
        if (riga.startsWith(QLatin1String("LAVORO ")))
            diLavoro = riga.mid(7);
        else if (riga.startsWith(QLatin1String("OPERAZIONE ")))
            annuncio.Operazione = riga.mid(11);
        else if (riga.startsWith(QLatin1String("STATO ")) &&
                 std::ranges::any_of(StatiInterruzione, [&](const char* stato) {
                     return riga.mid(6) == Traduci(stato);
                 }))
            annuncio.SeInterrotta = riga.mid(6);
    }
    annuncio.Trovata = diLavoro.compare(lavoro, Qt::CaseInsensitive) == 0;
    annuncio.Estranea = !annuncio.Trovata;
    return annuncio;
}

// What recovery found of one table of the record, and did with it.
struct EsameTabella {
    QString Tabella, Stato;
};

// What was found and done, table by table. A change may name a hundred sections, and a
// message box cut short says nothing of the rest: past a few tables the box has one line per
// outcome with its first tables and how many more, and the whole list goes to the message
// list.
QString Elenco(const std::vector<EsameTabella>& esami) {
    constexpr size_t TabelleInElenco = 8;
    constexpr qsizetype EsitiInElenco = 4, NomiPerEsito = 3;
    QStringList righe;
    for (const EsameTabella& e : esami)
        righe.append(e.Tabella + ": " + e.Stato);
    if (esami.size() <= TabelleInElenco)
        return righe.join("; ");
    for (const QString& riga : righe)
        UI().AggiungiRigaMessaggio(riga);
    QStringList esiti;
    QHash<QString, QStringList> tabelle;
    for (const EsameTabella& e : esami) {
        if (!tabelle.contains(e.Stato))
            esiti.append(e.Stato);
        tabelle[e.Stato].append(e.Tabella);
    }
    const auto altre = [](qsizetype n) {
        return n > 0 ? TraduciFormato(" … e altre %s", {QString::number(n)}) : QString();
    };
    QString testo = TraduciFormato("%s tabelle, elenco completo tra i messaggi",
                                   {QString::number(esami.size())});
    qsizetype taciute = 0;
    for (qsizetype i = 0; i < esiti.size(); ++i) {
        const QStringList& nomi = tabelle.value(esiti[i]);
        if (i >= EsitiInElenco) {
            taciute += nomi.size();
            continue;
        }
        testo += "\n- " + esiti[i] + ": " + nomi.mid(0, NomiPerEsito).join(", ") +
                 altre(nomi.size() - NomiPerEsito);
    }
    if (taciute > 0)
        testo += "\n-" + altre(taciute);
    return testo;
}

// The change can be neither finished nor undone with certainty: nothing is touched, the job
// is not used, and the user is told what was found and the way out.
bool NeCompletaNeAnnulla(const QString& lavoro, const QString& registro, const RegistroLetto& letto,
                         const QString& statoRegistro, const std::vector<EsameTabella>& esami) {
    MostraErrore(
        TraduciFormato("Il lavoro %s non può essere aperto: l'operazione interrotta (%s) non si "
                       "può né completare né annullare con certezza.\nRegistro %s: %s.\n"
                       "Tabelle: %s.\nNessun file è stato modificato. Conservare una copia dei "
                       "file del lavoro e rivolgersi all'assistenza, oppure spostare il registro "
                       "fuori dalla cartella e controllare il lavoro con \"Verifica\".",
                       {lavoro, NomeOperazione(letto), registro, statoRegistro,
                        esami.empty() ? Traduci("nessuna nominata") : Elenco(esami)}),
        MB_OK | MB_ICONERROR);
    return false;
}

// The renames of a whole record that have not happened yet, the removals, then the record
// removed; first every table is checked to be either waiting under its temporary or already
// replaced by it (the first version of the record carries no fingerprint: there the renames
// done are those before the first temporary still present, in the record's order).
bool Completa(const QString& cartella, const QString& lavoro, const QString& registro,
              const RegistroLetto& letto) {
    std::vector<EsameTabella> esami;
    std::vector<bool> daRinominare;
    bool dubbio = false, primeFatte = true;
    for (const VoceRegistro& voce : letto.File) {
        const QString temporaneo = cartella + voce.Temporaneo;
        const bool presente = QFileInfo::exists(temporaneo);
        QString stato;
        if (presente && !voce.Impronta.isEmpty() &&
            ImprontaFile(temporaneo, letto.Versione) != voce.Impronta)
            stato =
                TraduciFormato("il file temporaneo %s non è quello registrato", {voce.Temporaneo});
        else if (!presente &&
                 !(voce.Impronta.isEmpty() ? primeFatte
                                           : ImprontaFile(RisolviPercorso(cartella + voce.Tabella),
                                                          letto.Versione) == voce.Impronta))
            stato = TraduciFormato("manca il file temporaneo %s e la tabella non è quella nuova",
                                   {voce.Temporaneo});
        dubbio = dubbio || !stato.isEmpty();
        if (stato.isEmpty())
            stato = presente ? Traduci("nuova versione presente, non applicata")
                             : Traduci("era già sostituita");
        primeFatte = primeFatte && !presente;
        daRinominare.push_back(presente);
        esami.push_back({voce.Tabella, stato});
    }
    if (dubbio)
        return NeCompletaNeAnnulla(lavoro, registro, letto, Traduci("letto per intero"), esami);
    for (size_t i = 0; i < esami.size(); ++i)
        if (daRinominare[i])
            esami[i].Stato = Traduci("sostituita ora");
    QString errore;
    bool riuscita = true;
    for (qsizetype i = 0; i < letto.File.size() && riuscita; ++i)
        if (daRinominare[size_t(i)])
            riuscita =
                SostituisciFile(cartella + letto.File[i].Temporaneo,
                                RisolviPercorso(cartella + letto.File[i].Tabella), errore, false);
    for (const QString& nome : letto.Eliminati) {
        const QString file = RisolviPercorso(cartella + nome);
        const bool presente = QFileInfo::exists(file);
        if (riuscita && presente && !QFile::remove(file)) {
            errore = TraduciFormato("impossibile rimuovere il file %s", {file});
            riuscita = false;
        }
        esami.push_back({nome, presente ? Traduci("rimossa ora") : Traduci("era già rimossa")});
    }
    riuscita = riuscita && SincronizzaCartella(cartella, errore);
    if (riuscita && !QFile::remove(registro))
        errore = TraduciFormato("impossibile rimuovere il file %s", {registro});
    if (!riuscita || QFileInfo::exists(registro)) {
        MostraErrore(TraduciFormato("Il lavoro %s ha un'operazione interrotta (%s) che non è "
                                    "stato possibile completare: %s",
                                    {lavoro, NomeOperazione(letto), errore}),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    // The announcement of the change to follow is no table of the job: it is told apart.
    std::erase_if(esami, [&](const EsameTabella& e) { return RegistroDi(e.Tabella, lavoro); });
    Avvisa(TraduciFormato("Il lavoro %s aveva un'operazione interrotta (%s): è stata completata "
                          "(%s).",
                          {lavoro, NomeOperazione(letto), Elenco(esami)}));
    return true;
}

// Our temporaries of the job's files that no one is writing: the tables "<job>.<ext>", the
// sections "<job>_nnn.vez" and the jobs archive, which a change of the job rewrites when it
// names a new model. Their names, by the table each stood for.
QList<QPair<QString, QString>> TemporaneiAbbandonati(const QString& cartella,
                                                     const QString& lavoro) {
    const QString archivio = QFileInfo(ArchivioLavori()).fileName();
    const QRegularExpression delLavoro("^(" + QRegularExpression::escape(lavoro) +
                                           "(\\.[^.]+|_\\d{3}\\.vez)|" +
                                           QRegularExpression::escape(archivio) + ")$",
                                       QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QString, QString>> trovati;
    const QDir dir(cartella);
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString tabella = DestinazioneTemporaneo(nome);
        if (!tabella.isEmpty() && delLavoro.match(tabella).hasMatch() &&
            !FileBloccato(dir.filePath(nome)))
            trovati.append({nome, tabella});
    }
    return trovati;
}

// The scratch table that earlier versions built beside the job while importing GPS points,
// left there by a stop; no one's when no one holds it.
void RimuoviScartiLavoro(const QString& cartella, const QString& lavoro) {
    const QString scarto = RisolviPercorso(cartella + lavoro + "_gps.tmp");
    if (QFileInfo(scarto).isFile() && !FileBloccato(scarto))
        QFile::remove(scarto);
}

// A record of ours for this job (one cut before it named its job counts).
bool RegistroDelLavoro(const RegistroLetto& letto, const QString& lavoro) {
    return letto.Stato != StatoRegistro::Estraneo &&
           (letto.Lavoro.isEmpty() || letto.Lavoro.compare(lavoro, Qt::CaseInsensitive) == 0);
}

// The job's commit record as found on disk: Estraneo also when it cannot be read or someone
// holds it.
RegistroLetto LeggiFileRegistro(const QString& registro) {
    QFile file(registro);
    if (FileBloccato(registro) || file.size() > DimensioneMassimaRegistro ||
        !file.open(QIODevice::ReadOnly))
        return {};
    return LeggiRegistro(file.readAll());
}

QString PercorsoAnnuncio(const QString& cartella, const QString& lavoro) {
    return RisolviPercorso(cartella + lavoro + ".nuovi");
}

// The temporaries of the new jobs that the job's change announced and a stop left, with the
// tables they stood for. A job named may be in the folder already (the change was replacing
// it): its temporaries are this change's too, unless it has a change of its own pending, whose
// record is that job's to read. The announcement goes once read; nothing while someone holds
// it (the change is still running).
QList<QPair<QString, QString>> TemporaneiLavoriAnnunciati(const QString& cartella,
                                                          const QString& lavoro) {
    const QString annuncio = PercorsoAnnuncio(cartella, lavoro);
    QFile file(annuncio);
    if (!QFileInfo(annuncio).isFile() || FileBloccato(annuncio) ||
        file.size() > DimensioneMassimaRegistro || !file.open(QIODevice::ReadOnly))
        return {};
    const QStringList nomi = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    file.close();
    QList<QPair<QString, QString>> trovati;
    const QString archivio = QFileInfo(ArchivioLavori()).fileName();
    for (const QString& nome : nomi) {
        // A name is a job's of this folder, never a path.
        if (nome.contains('/') || nome.compare(lavoro, Qt::CaseInsensitive) == 0 ||
            EsisteFile(cartella + nome + ".jnl"))
            continue;
        for (const auto& voce : TemporaneiAbbandonati(cartella, nome))
            if (voce.second.compare(archivio, Qt::CaseInsensitive) != 0)
                trovati.append(voce);
    }
    QFile::remove(annuncio);
    return trovati;
}

QString RegistroNonFile(const QString& registro) {
    return TraduciFormato("al posto del registro delle operazioni %s c'è una cartella o altro "
                          "che non è un file; spostarlo o rinominarlo, poi aprire di nuovo il "
                          "lavoro",
                          {registro});
}

// A record that is not whole. A stop can only cut one of the first version, and only before
// any table was replaced: such a record is undone once every temporary it names is found
// (so none was renamed yet) and some temporary of the change is there at all. One of the
// second version appears only whole, so when cut it was damaged later, maybe after renames.
bool AnnullaTroncato(const QString& cartella, const QString& lavoro, const QString& registro,
                     const RegistroLetto& letto) {
    std::vector<EsameTabella> esami;
    bool dubbio = letto.Versione > 1;
    QStringList nominati;
    for (const VoceRegistro& voce : letto.File) {
        const bool presente = QFileInfo::exists(cartella + voce.Temporaneo);
        dubbio = dubbio || !presente;
        nominati.append(voce.Temporaneo);
        esami.push_back({voce.Tabella, presente ? Traduci("nuova versione presente, non applicata")
                                                : TraduciFormato("manca il file temporaneo %s: "
                                                                 "potrebbe essere già sostituita",
                                                                 {voce.Temporaneo})});
    }
    for (const auto& [temporaneo, tabella] : TemporaneiAbbandonati(cartella, lavoro))
        if (!nominati.contains(temporaneo) && !RegistroDi(tabella, lavoro))
            esami.push_back({tabella, Traduci("nuova versione presente, non applicata")});
    if (dubbio || esami.empty())
        return NeCompletaNeAnnulla(lavoro, registro, letto,
                                   Traduci("non leggibile per intero (tagliato o alterato)"),
                                   esami);
    for (const VoceRegistro& voce : letto.File)
        QFile::remove(cartella + voce.Temporaneo);
    QFile::remove(registro);
    for (EsameTabella& esame : esami)
        esame.Stato = Traduci("nuova versione scartata");
    Avvisa(TraduciFormato("Il lavoro %s aveva un'operazione interrotta (%s): è stata annullata, "
                          "le tabelle sono rimaste com'erano (%s).",
                          {lavoro, NomeOperazione(letto), Elenco(esami)}));
    return true;
}

// What a stop before the commit record leaves is undone. A table on disk is as it was; one
// that is not was to be made by the change (a new job's, a new section's), and was not: the
// user must not go looking for a job that was never created. Each table is named once, with
// what became of it; a long list is shortened as Elenco does, the whole of it in the message
// list.
QString MessaggioTemporaneiTolti(const QString& cartella, const QString& lavoro,
                                 const QStringList& tabelle, const OperazioneAnnunciata& annuncio) {
    std::vector<EsameTabella> esami;
    for (const QString& tabella : tabelle)
        esami.push_back({tabella, EsisteFile(cartella + tabella)
                                      ? Traduci("rimasta com'era")
                                      : Traduci("non creata (non esisteva prima)")});
    return TraduciFormato("Il lavoro %s aveva un'operazione interrotta (%s): è stata annullata%s "
                          "(%s).",
                          {lavoro, annuncio.Nome(), annuncio.Stato(), Elenco(esami)});
}

// A change that named itself and stopped before it wrote any file of the job.
QString MessaggioNessunaTabella(const QString& lavoro, const OperazioneAnnunciata& annuncio) {
    return TraduciFormato("Il lavoro %s aveva un'operazione interrotta (%s): è stata annullata "
                          "prima che modificasse le tabelle%s.",
                          {lavoro, annuncio.Nome(), annuncio.Stato()});
}

// A record of ours that names another job than the one it stands beside (copied there, or
// the job renamed by hand): whose it is, for the user to put it where it belongs.
QString RegistroDiAltroLavoro(const QString& registro, const RegistroLetto& letto) {
    return TraduciFormato("il file %s è il registro delle operazioni del lavoro %s, non di "
                          "questo; spostarlo nella cartella del suo lavoro o rinominarlo, poi "
                          "aprire di nuovo il lavoro",
                          {registro, letto.Lavoro});
}

} // namespace

TransazioneLavoro::TransazioneLavoro(const QString& nomeLavoro, const QString& operazione,
                                     const QString& cartella)
    : Lavoro(nomeLavoro.trimmed()), Operazione(operazione.simplified()),
      Cartella(CartellaLavoro(cartella)) {}

TransazioneLavoro::~TransazioneLavoro() {
    if (!Registrata)
        Scarta();
    TogliAnnuncio();
}

bool TransazioneLavoro::Annuncia(const QString& seInterrotta) {
    if (Annunciata)
        return Annuncio != nullptr;
    Annunciata = true;
    const QString percorso = PercorsoAnnuncioOperazione(Cartella, Lavoro);
    auto file = std::make_unique<FileRegistro>();
    QString errore;
    if (QFileInfo::exists(percorso)) {
        // One held is another change's, this one part of it.
        if (FileBloccato(percorso))
            return false;
        const OperazioneAnnunciata trovato = LeggiAnnuncioOperazione(percorso, Lavoro);
        // A file of that name that is not ours: never taken away, nor written over.
        if (trovato.Estranea)
            return Fallisce(TraduciFormato("il file %s non è un annuncio di operazione di questo "
                                           "lavoro scritto da questo programma: toglierlo per "
                                           "modificare il lavoro",
                                           {percorso}));
        // This change, named by the one before it: held as it is, never missing meanwhile.
        if (trovato.Operazione == Operazione && file->Adotta(percorso, errore)) {
            Annuncio = std::move(file);
            return true;
        }
        // One left by a stop that no opening read.
        if (!QFile::remove(percorso))
            return Fallisce(TraduciFormato("impossibile rimuovere il file %s", {percorso}));
    }
    // A folder that does not take this small file would not take the tables either.
    if (!file->Scrivi(percorso, TestoAnnuncio(Lavoro, Operazione, seInterrotta), errore))
        return Fallisce(errore);
    Annuncio = std::move(file);
    return true;
}

bool TransazioneLavoro::AnnunciaSeguente(const QString& operazione, const QString& seInterrotta) {
    const QString percorso = PercorsoAnnuncioOperazione(Cartella, Lavoro);
    if (!DestinazioneAccettata(percorso))
        return false;
    if (!Annuncia() && Guasta)
        return false;
    QString errore;
    const QString temporaneo =
        ScriviInTemporaneo(TestoAnnuncio(Lavoro, operazione, seInterrotta), percorso, errore);
    if (temporaneo.isEmpty())
        return Fallisce(errore);
    // This change's own announcement, which stands there until the record is written, goes
    // then: the rename finds the place free.
    Voci.push_back({temporaneo, percorso, {}, nullptr});
    return true;
}

bool TransazioneLavoro::TogliAnnuncio(QString& errore) {
    if (!Annuncio)
        return true;
    const bool tolto = Annuncio->Rimuovi(errore);
    // Left behind, it would tell the next opening of a change stopped before its files.
    if (!tolto)
        QFile::remove(PercorsoAnnuncioOperazione(Cartella, Lavoro));
    Annuncio.reset();
    return tolto;
}

void TransazioneLavoro::TogliAnnuncio() {
    QString errore;
    TogliAnnuncio(errore);
}

bool TransazioneLavoro::Fallisce(const QString& testo) {
    Guasta = true;
    UltimoErrore = testo;
    return false;
}

bool TransazioneLavoro::DestinazioneAccettata(const QString& destinazione) {
    const QFileInfo info(destinazione);
    if (QDir::cleanPath(info.absolutePath()) !=
            QDir::cleanPath(QFileInfo(Cartella).absoluteFilePath()) ||
        !NomeSemplice(info.fileName()))
        return Fallisce(TraduciFormato("Il file %s non è nella cartella del lavoro %s",
                                       {destinazione, Lavoro}));
    if (Eliminati.contains(destinazione))
        return Fallisce(TraduciFormato("Il file %s è già nell'operazione", {destinazione}));
    for (const Voce& v : Voci)
        if (v.Destinazione == destinazione)
            return Fallisce(TraduciFormato("Il file %s è già nell'operazione", {destinazione}));
    return true;
}

bool TransazioneLavoro::Aggiungi(Tabella& tabella) {
    if (!tabella.Aperta())
        return Fallisce(Traduci("Nessuna tabella aperta"));
    if (!DestinazioneAccettata(tabella.Percorso()))
        return false;
    if (!Annuncia() && Guasta)
        return false;
    const QString temporaneo = tabella.Prepara();
    if (temporaneo.isEmpty())
        return Fallisce(tabella.Errore());
    Voci.push_back({temporaneo, tabella.Percorso(), {}, &tabella});
    return true;
}

bool TransazioneLavoro::AggiungiCopia(Tabella& tabella, const QString& destinazione,
                                      const QString& condizione) {
    const QString percorso = RisolviPercorso(destinazione);
    if (!DestinazioneAccettata(percorso))
        return false;
    if (!Annuncia() && Guasta)
        return false;
    const QString temporaneo = tabella.CopiaInTemporaneo(percorso, condizione);
    if (temporaneo.isEmpty())
        return Fallisce(tabella.Errore());
    Voci.push_back({temporaneo, percorso, {}, nullptr});
    return true;
}

bool TransazioneLavoro::AggiungiCopia(Tabella& tabella, CopiaProgressivaTabella& copia) {
    const QString percorso = copia.Destinazione();
    if (!DestinazioneAccettata(percorso))
        return false;
    if (!Annuncia() && Guasta)
        return false;
    const QString temporaneo = copia.Concludi(tabella);
    if (temporaneo.isEmpty())
        return Fallisce(copia.Errore());
    Voci.push_back({temporaneo, percorso, {}, nullptr});
    return true;
}

bool TransazioneLavoro::AggiungiCopiaFile(const QString& sorgente, const QString& destinazione) {
    return AggiungiFile(sorgente, destinazione, false);
}

bool TransazioneLavoro::AggiungiFileSpostato(const QString& sorgente, const QString& destinazione) {
    return AggiungiFile(sorgente, destinazione, true);
}

bool TransazioneLavoro::AggiungiFile(const QString& sorgente, const QString& destinazione,
                                     bool sposta) {
    const QString percorso = RisolviPercorso(destinazione);
    if (!DestinazioneAccettata(percorso))
        return false;
    if (FileBloccato(percorso))
        return Fallisce(TraduciFormato("Impossibile sostituire il file %s: è aperto", {percorso}));
    if (!Annuncia() && Guasta)
        return false;
    QString errore;
    const QString temporaneo = sposta ? SpostaInTemporaneo(sorgente, percorso, errore)
                                      : CopiaInTemporaneo(sorgente, percorso, errore);
    if (temporaneo.isEmpty())
        return Fallisce(errore);
    Voci.push_back({temporaneo, percorso, {}, nullptr});
    return true;
}

bool TransazioneLavoro::Elimina(const QString& file) {
    const QString percorso = RisolviPercorso(file);
    if (!DestinazioneAccettata(percorso))
        return false;
    if (Eliminati.contains(percorso))
        return Fallisce(TraduciFormato("Il file %s è già nell'operazione", {percorso}));
    Eliminati.append(percorso);
    return true;
}

QByteArray TransazioneLavoro::Registro() const {
    QByteArray testo = Intestazioni[VersioneAttuale - 1];
    testo += "LAVORO " + Lavoro.toUtf8() + '\n';
    testo += "OPERAZIONE " + Operazione.toUtf8() + '\n';
    for (const Voce& v : Voci)
        testo += "FILE " + QFileInfo(v.Temporaneo).fileName().toUtf8() + '\t' +
                 QFileInfo(v.Destinazione).fileName().toUtf8() + '\t' + v.Impronta + '\n';
    for (const QString& file : Eliminati)
        testo += "ELIMINA " + QFileInfo(file).fileName().toUtf8() + '\n';
    testo += "FINE " + QByteArray::number(qsizetype(Voci.size()) + Eliminati.size()) + ' ' +
             TestoImpronta(testo) + '\n';
    return testo;
}

void TransazioneLavoro::Scarta() {
    TogliAnnuncio();
    for (const Voce& v : Voci) {
        if (v.Adottante)
            v.Adottante->ScartaPreparata();
        else
            QFile::remove(v.Temporaneo);
    }
    Voci.clear();
    Eliminati.clear();
}

bool TransazioneLavoro::Interrompi(const QString& motivo) {
    for (const Voce& v : Voci)
        if (v.Adottante)
            v.Adottante->Abbandona();
    UltimoErrore = TraduciFormato("%s: l'operazione sarà completata alla prossima apertura del "
                                  "lavoro %s",
                                  {motivo, Lavoro});
    return false;
}

bool TransazioneLavoro::Conferma(const std::function<bool()>& fermata) {
    if (Guasta) {
        Scarta();
        return false;
    }
    if (Voci.empty() && Eliminati.empty()) {
        TogliAnnuncio();
        return true;
    }
    // The fingerprints let the recovery tell a table already replaced from one whose
    // temporary was lost.
    for (Voce& v : Voci) {
        v.Impronta = ImprontaFile(v.Temporaneo);
        if (v.Impronta.isEmpty()) {
            Scarta();
            UltimoErrore = TraduciFormato("impossibile leggere il file %s", {v.Temporaneo});
            return false;
        }
    }
    if (fermata && fermata()) {
        Fermato = true;
        Scarta();
        UltimoErrore = Traduci("operazione interrotta dall'utente");
        return false;
    }
    const QString registro = PercorsoRegistro(Cartella, Lavoro);
    FileRegistro file;
    QString errore;
    if (!file.Scrivi(registro, Registro(), errore)) {
        Scarta();
        const QFileInfo trovato(registro);
        UltimoErrore = !trovato.exists() ? errore
                       : trovato.isFile()
                           ? TraduciFormato("Il lavoro %s ha un'operazione interrotta da "
                                            "completare: riaprire il lavoro",
                                            {Lavoro})
                           : RegistroNonFile(registro);
        return false;
    }
    Registrata = true;
    // The record says what the change is from now on.
    if (!TogliAnnuncio(errore))
        return Interrompi(errore);
    for (const Voce& v : Voci)
        if (!SostituisciFile(v.Temporaneo, v.Destinazione, errore, false))
            return Interrompi(errore);
    for (const QString& eliminato : Eliminati)
        if (!PassoFile(eliminato) || (!QFile::remove(eliminato) && QFileInfo::exists(eliminato)))
            return Interrompi(TraduciFormato("impossibile rimuovere il file %s", {eliminato}));
    if (!SincronizzaCartella(Cartella, errore))
        return Interrompi(errore);
    // Every table is in place. A record left behind would stand against any later change of
    // these tables at the next opening (their fingerprints no longer the record's): the change
    // is then not done for its caller, nothing more is written, and the next opening finds it
    // complete and removes the record.
    if (!file.Rimuovi(errore))
        return Interrompi(errore);
    for (const Voce& v : Voci)
        if (v.Adottante)
            v.Adottante->AdottaPreparata();
    Voci.clear();
    Eliminati.clear();
    return true;
}

bool ScritturaAnnunciata(const QString& nomeLavoro, const QString& operazione,
                         const std::function<bool()>& scrittura) {
    // Never confirmed: it writes no file of its own, and the announcement goes with it.
    TransazioneLavoro cambio(nomeLavoro, operazione);
    // Not named as it is part of another change of the job; not written where even the small
    // announcement could not be.
    if (!cambio.Annuncia() && !cambio.Errore().isEmpty())
        return false;
    return scrittura();
}

bool ScritturaTabellaAnnunciata(const Tabella& tabella, const char* operazione,
                                const std::function<bool()>& scrittura) {
    return ScritturaAnnunciata(
        GlobaliLavoro.NomeLavoro,
        TraduciFormato(operazione, {QFileInfo(tabella.Percorso()).fileName()}), scrittura);
}

AnnuncioLavoriNuovi::AnnuncioLavoriNuovi(const QString& nomeLavoro, const QStringList& nuovi,
                                         const QString& cartella)
    : Percorso(PercorsoAnnuncio(CartellaLavoro(cartella), nomeLavoro.trimmed())) {
    const QByteArray testo = nuovi.join('\n').toUtf8() + '\n';
    const int fd = ::open(QFile::encodeName(Percorso).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool scritto = fd >= 0 && ::flock(fd, LOCK_EX) == 0 &&
                   ::write(fd, testo.constData(), size_t(testo.size())) == testo.size();
    if (!scritto)
        UltimoErrore =
            TraduciFormato("impossibile scrivere il file %s (%s)", {Percorso, TestoErrno(errno)});
    scritto = scritto && SincronizzaDescrittore(fd, UltimoErrore) &&
              SincronizzaCartella(CartellaLavoro(cartella), UltimoErrore);
    if (scritto) {
        Descrittore = fd;
        return;
    }
    if (fd >= 0) {
        ::close(fd);
        QFile::remove(Percorso);
    }
}

AnnuncioLavoriNuovi::~AnnuncioLavoriNuovi() {
    if (Descrittore < 0)
        return;
    // Removed while still held: no recovery takes it for a stopped change's meanwhile.
    QFile::remove(Percorso);
    ::close(Descrittore);
}

bool RecuperaLavoro(const QString& nomeLavoro, const QString& cartellaLavori) {
    const QString lavoro = nomeLavoro.trimmed();
    if (lavoro.isEmpty() || lavoro == QLatin1String("?"))
        return true;
    const QString cartella = CartellaLavoro(cartellaLavori);
    const QString registro = PercorsoRegistro(cartella, lavoro);
    const QString fileAnnuncio = PercorsoAnnuncioOperazione(cartella, lavoro);
    const OperazioneAnnunciata annuncio = LeggiAnnuncioOperazione(fileAnnuncio, lavoro);
    const QFileInfo infoRegistro(registro);
    if (infoRegistro.exists() && !infoRegistro.isFile()) {
        MostraErrore(TraduciFormato("Il lavoro %s non può essere aperto: %s",
                                    {lavoro, RegistroNonFile(registro)}),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    const bool registroTrovato = infoRegistro.isFile();
    // The change completed now named the one to follow it, which did not begin.
    bool seguente = false;
    if (registroTrovato) {
        if (FileBloccato(registro))
            return NonUsabile(
                lavoro, TraduciFormato("il file %s è in uso da un altro programma", {registro}));
        QFile file(registro);
        if (!file.open(QIODevice::ReadOnly))
            return NonUsabile(lavoro, TraduciFormato("impossibile leggere il file %s (%s)",
                                                     {registro, file.errorString()}));
        const RegistroLetto letto = file.size() > DimensioneMassimaRegistro
                                        ? RegistroLetto{}
                                        : LeggiRegistro(file.readAll());
        file.close();
        if (!RegistroDelLavoro(letto, lavoro))
            return NonUsabile(lavoro, letto.Stato == StatoRegistro::Estraneo
                                          ? TraduciFormato("il file %s non è un registro delle "
                                                           "operazioni di questo programma",
                                                           {registro})
                                          : RegistroDiAltroLavoro(registro, letto));
        if (!(letto.Stato == StatoRegistro::Intero
                  ? Completa(cartella, lavoro, registro, letto)
                  : AnnullaTroncato(cartella, lavoro, registro, letto)))
            return false;
        seguente = letto.Stato == StatoRegistro::Intero &&
                   std::ranges::any_of(letto.File, [&](const VoceRegistro& v) {
                       return v.Tabella.compare(QFileInfo(fileAnnuncio).fileName(),
                                                Qt::CaseInsensitive) == 0;
                   });
    }
    QStringList tabelle;
    for (const auto& [temporaneo, tabella] :
         TemporaneiAbbandonati(cartella, lavoro) + TemporaneiLavoriAnnunciati(cartella, lavoro)) {
        QFile::remove(cartella + temporaneo);
        if (!tabelle.contains(tabella) && !RegistroDi(tabella, lavoro))
            tabelle.append(tabella);
    }
    RimuoviScartiLavoro(cartella, lavoro);
    if (seguente) {
        if (const OperazioneAnnunciata dopo = LeggiAnnuncioOperazione(fileAnnuncio, lavoro);
            dopo.Trovata)
            Avvisa(MessaggioNessunaTabella(lavoro, dopo));
    } else if (!registroTrovato && !tabelle.isEmpty()) {
        Avvisa(MessaggioTemporaneiTolti(cartella, lavoro, tabelle, annuncio));
    } else if (!registroTrovato && annuncio.Trovata) {
        Avvisa(MessaggioNessunaTabella(lavoro, annuncio));
    }
    if (seguente || annuncio.Trovata)
        QFile::remove(fileAnnuncio);
    else if (annuncio.Estranea)
        // Not ours to remove, nor to read a change's name in: told at every opening while it
        // stands there.
        Avvisa(TraduciFormato("Accanto al lavoro %s c'è il file %s, che non è un annuncio di "
                              "operazione di questo lavoro scritto da questo programma: è stato "
                              "lasciato com'è.",
                              {lavoro, fileAnnuncio}));
    QString copie;
    if (!EliminaResiduiTemporanei(lavoro, copie))
        Avvisa(TraduciFormato("Impossibile rimuovere le copie di sicurezza abbandonate del "
                              "lavoro %s: %s",
                              {lavoro, copie}));
    return true;
}

QByteArray ImprontaFileLavoro(const QString& percorso) {
    return ImprontaFile(percorso);
}

void EliminaResiduiLavoro(const QString& nomeLavoro, const QString& cartellaLavori) {
    const QString lavoro = nomeLavoro.trimmed();
    if (lavoro.isEmpty())
        return;
    const QString cartella = CartellaLavoro(cartellaLavori);
    for (const auto& voce : TemporaneiAbbandonati(cartella, lavoro))
        QFile::remove(cartella + voce.first);
    RimuoviScartiLavoro(cartella, lavoro);
    const QString registro = PercorsoRegistro(cartella, lavoro);
    if (RegistroDelLavoro(LeggiFileRegistro(registro), lavoro))
        QFile::remove(registro);
    const QString annuncio = PercorsoAnnuncioOperazione(cartella, lavoro);
    if (LeggiAnnuncioOperazione(annuncio, lavoro).Trovata)
        QFile::remove(annuncio);
}
