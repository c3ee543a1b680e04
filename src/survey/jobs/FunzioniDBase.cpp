/*
 * Creates and rebuilds tables from the definitions in STRUCT.INF, opens, closes and sorts them
 * with numeric results, and manages the scratch files and backup copies of the temporary folder.
 * Creation reads a definition into a field list and writes an empty table; a rebuild creates such
 * a table under a scratch name, fills it from the old one and then puts it in its place. Two
 * program-wide sets record the backups and scratch files in use, and the cleanup at the end passes
 * over what they hold, so a path must be marked before a cleanup can run and released afterwards.
 */
#include "survey/jobs/FunzioniDBase.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/EspressioneXBase.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

QString FileStruttura() {
    return RisolviPercorso(StatoCAD.CartellaProgramma + "STRUCT.INF");
}

// The key is spelled Lenght in the definitions file and must stay so. A missing section or key
// gives 0, which the callers take as no definition.
int LunghezzaSezione(const FileIni& struttura, const QString& sezione) {
    return struttura.LeggiIntero(sezione, "Lenght", 0);
}

bool StessaCartella(const QString& a, const QString& b) {
    // Canonical paths resolve links and relative parts, so two spellings of one folder match. The
    // path of a missing folder is empty, and without the test below two missing folders would
    // count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void Errore(const QString& testo) {
    MostraErrore(testo, MB_OK | MB_ICONERROR);
}

// One "NAME,TYPE,LEN,DEC" key read into a field; false with the reason when the parts do
// not make a field the table layer accepts.
bool LeggiCampo(const QStringList& parti, DefinizioneCampo& campo, QString& errore) {
    bool larghezzaValida = false, decimaliValidi = false;
    // A missing part reads as empty text, which is no valid number: CODE,C,10 is refused because
    // the decimals are not given, while CODE,C,10,0 passes this step.
    campo.Nome = parti.value(0);
    campo.Larghezza = parti.value(2).toInt(&larghezzaValida);
    campo.Decimali = parti.value(3).toInt(&decimaliValidi);
    if (!larghezzaValida || !decimaliValidi) {
        const QString testo = larghezzaValida ? parti.value(3) : parti.value(2);
        errore = QStringLiteral("'%1' non è un numero intero valido").arg(testo);
        return false;
    }
    const QString tipo = parti.value(1);
    // The type is stored in one char, so it must be exactly one ASCII character before the cast.
    if (tipo.size() != 1 || tipo[0].unicode() > 127) {
        errore = QStringLiteral("tipo di campo '%1' non valido").arg(tipo);
        return false;
    }
    campo.Tipo = static_cast<char>(tipo[0].unicode());
    return ControllaDefinizioneCampo(campo, errore);
}

} // namespace

// Returns 0 when the fields are read, 1 when the section has no usable length and 2 when an entry
// is wrong. The user has been told by then, so callers need no message of their own. percorso
// serves the messages alone; after a 2, campi still holds the fields before the bad one.
int LeggiDefinizioneStruct(const QString& sezione, const QString& percorso,
                           QList<DefinizioneCampo>& campi) {
    campi.clear();
    const FileIni struttura(FileStruttura());
    const int lunghezza = LunghezzaSezione(struttura, sezione);
    if (lunghezza <= 0) {
        Errore(TraduciFormato("Mancano le informazioni sulla creazione del file %s", {percorso}));
        return 1;
    }
    for (int k = 1; k <= lunghezza; ++k) {
        const QString voce = struttura.LeggiTesto(sezione, "C" + QString::number(k)).trimmed();
        // Gaps in the numbering are allowed: with C1, C3 and a length of 3 the table gets two
        // fields.
        if (voce.isEmpty())
            continue;
        QStringList parti = voce.split(',');
        for (QString& parte : parti)
            parte = parte.trimmed();
        if (parti.size() > 1)
            parti[1] = parti[1].toUpper();
        DefinizioneCampo campo;
        QString motivo;
        if (!LeggiCampo(parti, campo, motivo)) {
            Errore(TraduciFormato("Errore nella creazione del file %s alla posizione %s (%s, %s, "
                                  "%s, %s)",
                                  {percorso, QString::number(k), parti.value(0), parti.value(1),
                                   parti.value(2), parti.value(3)}) +
                   "\n(" + motivo + ")");
            return 2;
        }
        campi.append(campo);
    }
    return 0;
}

namespace {

int CreaDaDefinizione(const QString& sezione, const QString& percorso) {
    QList<DefinizioneCampo> campi;
    if (const int esito = LeggiDefinizioneStruct(sezione, percorso, campi); esito != 0)
        return esito;
    // A missing folder is caught before the creation, so it gets its own message, though the same
    // code 2.
    if (!QFileInfo(RisolviPercorso(QFileInfo(percorso).path())).isDir()) {
        Errore(TraduciFormato("Errore nella definizione del file %s", {percorso}));
        return 2;
    }
    Tabella tabella;
    if (!tabella.Crea(percorso, campi)) {
        Errore(TraduciFormato("Errore nella creazione del file %s", {percorso}));
        return 2;
    }
    tabella.Chiudi();
    return 0;
}

// A field as a table file holds it: names upper case, dates 8 wide, logicals 1, decimals
// only on numbers.
DefinizioneCampo ComeNelFile(DefinizioneCampo campo) {
    campo.Nome = campo.Nome.trimmed().toUpper();
    if (campo.Tipo == 'D')
        campo.Larghezza = 8;
    if (campo.Tipo == 'L')
        campo.Larghezza = 1;
    if (campo.Tipo != 'N' && campo.Tipo != 'F')
        campo.Decimali = 0;
    return campo;
}

// Counts of fields, not a list of changes. Aggiunti and Eliminati come from the difference in
// length, so at least one of them is 0.
struct DifferenzeStruttura {
    int Aggiunti = 0, Eliminati = 0, Rinominati = 0, Tipo = 0, Dimensione = 0, Precisione = 0;
};

int PosizioneIn(const QList<DefinizioneCampo>& campi, const QString& nome) {
    for (qsizetype i = 0; i < campi.size(); ++i)
        if (campi[i].Nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Fields are matched by name and not by place. From A, B, C to A, B, D, E the result is one added,
// none removed and one renamed or removed: the length grew by one, and C has no match in the new
// list.
DifferenzeStruttura ConfrontaStrutture(const QList<DefinizioneCampo>& vecchi,
                                       const QList<DefinizioneCampo>& nuovi) {
    DifferenzeStruttura d;
    const int differenza = int(nuovi.size()) - int(vecchi.size());
    d.Aggiunti = std::max(differenza, 0);
    d.Eliminati = std::max(-differenza, 0);
    for (const DefinizioneCampo& vecchio : vecchi) {
        const int posizione = PosizioneIn(nuovi, vecchio.Nome);
        if (posizione < 0) {
            ++d.Rinominati;
            continue;
        }
        const DefinizioneCampo& attuale = nuovi[posizione];
        // Each comparison adds 0 or 1, so one field can count under type, size and precision at
        // once.
        d.Tipo += attuale.Tipo != vecchio.Tipo;
        d.Dimensione += attuale.Larghezza != vecchio.Larghezza;
        d.Precisione += attuale.Decimali != vecchio.Decimali;
    }
    return d;
}

QString RiassuntoModifiche(const DifferenzeStruttura& d) {
    const std::pair<int, const char*> righe[] = {
        {d.Aggiunti, "- Aggiunti %1 campi"},
        {d.Eliminati, "- Eliminati %1 campi"},
        {d.Rinominati, "- Rinominati/eliminati %1 campi"},
        {d.Tipo, "- Modificato il tipo dei dati a %1 campi"},
        {d.Dimensione, "- Modificato la dimensione a %1 campi"},
        {d.Precisione, "- Modificato la precisione a %1 campi"},
    };
    QString testo;
    for (const auto& [quanti, modello] : righe)
        if (quanti > 0)
            testo += '\n' + QString::fromLatin1(modello).arg(quanti);
    return testo.isEmpty() ? QStringLiteral("Nessuna modifica eseguita")
                           : QStringLiteral("Modifiche eseguite:") + testo;
}

} // namespace

QString FileCopiaRicostruzione(const QString& percorso) {
    const QFileInfo info(percorso);
    return info.path() + '/' + info.completeBaseName() + ".OLD";
}

// Gives 0 when the table is open and 1 otherwise. Only a missing file is announced here; after
// another failure the caller must speak, with the reason from tabella.Errore().
int ApriTabella(Tabella& tabella, const QString& percorso, bool inLettura) {
    if (!EsisteFile(percorso)) {
        MostraMessaggio(TraduciFormato("File %s non trovato !", {percorso}), MB_OK);
        return 1;
    }
    return (inLettura ? tabella.ApriInLettura(percorso) : tabella.Apri(percorso)) ? 0 : 1;
}

void SpiegaErroreTabella(const Tabella& tabella, const QString& messaggio) {
    MostraErrore(messaggio + QStringLiteral("\n(") + tabella.Errore() + u')', MB_OK | MB_ICONERROR);
}

bool ApriTabellaSpiegando(Tabella& tabella, const QString& percorso, const QString& messaggio) {
    if (tabella.Apri(percorso))
        return true;
    SpiegaErroreTabella(tabella, messaggio);
    return false;
}

int ChiudiTabella(Tabella& tabella) {
    return tabella.Chiudi() ? 0 : 1;
}

// Uses the table already open when there is one and otherwise opens the file for the length of the
// call. A file that cannot be opened counts as empty, so true does not prove that it exists.
// Records marked deleted still count as records.
bool ControllaTabellaVuota(const Tabella* aperta, const QString& percorso) {
    if (aperta && aperta->Aperta())
        return aperta->ContaRecord() == 0;
    Tabella propria;
    return !propria.Apri(percorso) || propria.ContaRecord() == 0;
}

// Results: 0 sorted, 1 key not valid for this table, 2 sort failed, 4 table not open. The key is
// parsed first so that a bad expression can be told from a failing sort.
int OrdinaTabella(Tabella& tabella, const QString& chiave, bool discendente) {
    if (!tabella.Aperta())
        return 4;
    EspressioneXBase espressione;
    if (!espressione.Analizza(chiave, tabella))
        return 1;
    return tabella.Ordina(chiave, discendente) ? 0 : 2;
}

// Turns an exception into the code 3 and otherwise passes on the codes 0, 1 and 2 of
// CreaDaDefinizione. A failure has been shown to the user before the return.
int CreaTabellaDaStruct(const QString& sezione, const QString& percorso) {
    try {
        return CreaDaDefinizione(sezione, percorso);
    } catch (const std::exception& e) {
        Errore(TraduciFormato("Errore non previsto durante la creazione del file %s", {percorso}) +
               "\n(" + QString::fromLocal8Bit(e.what()) + ")");
        return 3;
    }
}

void RistrutturaTabella(const QString& percorso, const QString& sezione, const QString& descrizione,
                        bool mostraMessaggi) {
    // mostraMessaggi governs only the messages raised in this function; the creation steps it
    // calls show their own.
    const auto avvisa = [&](const QString& testo, unsigned flag) {
        if (mostraMessaggi)
            (flag & MB_ICONERROR) ? MostraErrore(testo, flag) : MostraMessaggio(testo, flag);
    };
    // Both tests come before anything is written, so a section without definition or a missing
    // table changes nothing on disk.
    if (LunghezzaSezione(FileIni(FileStruttura()), sezione) <= 0)
        return avvisa(
            TraduciFormato("Nessuna informazione trovata sulla struttura: %s", {descrizione}),
            MB_OK);
    if (!EsisteFile(percorso))
        return avvisa(TraduciFormato("Attenzione! File %s non trovato", {descrizione}),
                      MB_OK | MB_ICONERROR);
    const QString temporaneo = FileAppoggio(AppoggioRistrutturazione);
    QList<DefinizioneCampo> campiVecchi, campiNuovi;
    QString errore;
    // The rebuild hands back both field lists, because afterwards percorso holds only the new
    // structure and the summary needs the old one too.
    switch (RicostruisciTabella(percorso, sezione, temporaneo, FileCopiaRicostruzione(percorso),
                                errore, &campiVecchi, &campiNuovi)) {
    case EsitoRicostruzione::Ricostruita:
        break;
    case EsitoRicostruzione::StrutturaNonCreata:
        return avvisa(
            TraduciFormato("Errore durante la creazione della struttura: %s", {descrizione}),
            MB_OK | MB_ICONERROR);
    case EsitoRicostruzione::DatiNonCopiati:
        return avvisa(TraduciFormato("Errore durante la copia dei dati: %s", {descrizione}),
                      MB_OK | MB_ICONERROR);
    }
    if (mostraMessaggi)
        MostraMessaggio(descrizione + " : Ristrutturazione terminata\n" +
                            RiassuntoModifiche(ConfrontaStrutture(campiVecchi, campiNuovi)),
                        MB_OK | MB_ICONQUESTION);
}

// Builds the table under the scratch name, appends the old records, makes the safety copy and only
// then replaces the file. The two failure results tell whether the structure or a later step went
// wrong, with the reason in errore. When there is no table at percorso, an empty one is created
// there and no copy is made. The two list pointers may be null.
EsitoRicostruzione RicostruisciTabella(const QString& percorso, const QString& sezione,
                                       const QString& temporaneo, const QString& copiaSicurezza,
                                       QString& errore, QList<DefinizioneCampo>* campiVecchi,
                                       QList<DefinizioneCampo>* campiNuovi) {
    QFile::remove(RisolviPercorso(temporaneo));
    if (CreaTabellaDaStruct(sezione, temporaneo) != 0) {
        errore = TraduciFormato("Errore durante la creazione della struttura: %s", {percorso});
        return EsitoRicostruzione::StrutturaNonCreata;
    }
    const QString destinazione = RisolviPercorso(percorso);
    const bool esiste = QFileInfo(destinazione).isFile();
    // Failures after the creation go through here, so that the scratch file is taken away as well.
    const auto fallita = [&](const QString& motivo) {
        errore = motivo;
        QFile::remove(RisolviPercorso(temporaneo));
        return EsitoRicostruzione::DatiNonCopiati;
    };
    if (campiVecchi) {
        QString motivo;
        if (esiste && !LeggiStrutturaTabella(destinazione, *campiVecchi, motivo))
            return fallita(motivo);
    }
    Tabella nuova;
    if (!nuova.Apri(temporaneo))
        return fallita(nuova.Errore());
    if (esiste && !nuova.AggiungiDa(destinazione))
        return fallita(nuova.Errore());
    // The copy is whole on disk before the table is replaced.
    if (!copiaSicurezza.isEmpty() && esiste && !CopiaFileSovrascrivi(destinazione, copiaSicurezza))
        return fallita(TraduciFormato("Impossibile copiare il file %s", {percorso}));
    // CopiaIn writes the whole table beside the destination and renames it over the old
    // file only when complete: a failure at any point leaves the table as it was.
    const QString destinazioneFinale = esiste ? destinazione : percorso;
    if (!nuova.CopiaIn(destinazioneFinale))
        return fallita(nuova.Errore());
    if (campiNuovi)
        *campiNuovi = nuova.Struttura();
    // The scratch table is closed before its file is deleted, since Windows does not normally
    // delete a file that is still open.
    nuova.Chiudi();
    QFile::remove(RisolviPercorso(temporaneo));
    return EsitoRicostruzione::Ricostruita;
}

// Fields are compared in order, so the same fields in another order do not match. Both sides go
// through ComeNelFile first: a D field defined 10 wide equals the 8 wide one in the file. A
// missing or wrong definition is shown to the user by LeggiDefinizioneStruct and gives false.
bool StrutturaComeDefinizione(const QString& percorso, const QString& sezione) {
    QList<DefinizioneCampo> definizione, nelFile;
    QString motivo;
    if (LeggiDefinizioneStruct(sezione, percorso, definizione) != 0 ||
        !LeggiStrutturaTabella(percorso, nelFile, motivo) || definizione.size() != nelFile.size())
        return false;
    for (qsizetype i = 0; i < definizione.size(); ++i)
        if (!(ComeNelFile(definizione[i]) == ComeNelFile(nelFile[i])))
            return false;
    return true;
}

QString FileAppoggio(const QString& nome) {
    return CartellaTemporaneaTabelle() + nome;
}

// Falls back on the program's Tmp folder when none is set or when the one set is the jobs folder.
// The second case matters: EliminaResiduiTemporanei deletes tables carrying a job's name from this
// folder, and in the jobs folder those would be the job's own data. File names are joined straight
// to the result, so a configured folder must end with a separator.
QString CartellaTemporaneaTabelle() {
    const QString impostata = StatoCAD.CartellaTemporanea;
    if (impostata.isEmpty() || StessaCartella(impostata, GlobaliLavoro.CartellaLavori))
        return StatoCAD.CartellaProgramma + "Tmp/";
    return impostata;
}

const QList<QPair<QString, QString>>& TabelleCopiaSicurezza() {
    static const QList<QPair<QString, QString>> tabelle = {
        {"vew", "olw"}, {"vet", "olt"}, {"vec", "olc"}, {"vef", "olv"}};
    return tabelle;
}

// JOB1.VEW becomes JOB1.olw; an extension without a counterpart is kept in small letters. Without
// cartella the copy goes to the temporary folder; a folder given must end with a separator.
QString FileCopiaSicurezza(const QString& tabella, const QString& cartella) {
    const QFileInfo info(tabella);
    QString estensione = info.suffix().toLower();
    for (const auto& [sorgente, copia] : TabelleCopiaSicurezza())
        if (estensione == sorgente)
            estensione = copia;
    if (estensione == "vez")
        estensione = "olz";
    else if (estensione == "veg")
        estensione = "olg";
    return (cartella.isEmpty() ? CartellaTemporaneaTabelle() : cartella) + info.completeBaseName() +
           "." + estensione;
}

namespace {

// The folders and jobs whose backups this program's editors hold, as "folder|JOB".
QSet<QString>& CopieSicurezzaInUso() {
    static QSet<QString> inUso;
    return inUso;
}

// Folder and job name are brought to one spelling, so Tmp/ with job1 and Tmp with JOB1 share a
// key. The letter case of the folder is kept.
QString ChiaveCopie(const QString& cartella, const QString& lavoro) {
    return QDir::cleanPath(QDir(cartella).absolutePath()) + '|' + lavoro.trimmed().toUpper();
}

} // namespace

// This is a set and not a counter: one release frees the pair, however many times it was marked.
// The same folder and job must be given both times, or the mark stays and the cleanup keeps
// passing over those copies.
void SegnaCopieSicurezzaInUso(const QString& cartella, const QString& nomeLavoro, bool inUso) {
    if (inUso)
        CopieSicurezzaInUso().insert(ChiaveCopie(cartella, nomeLavoro));
    else
        CopieSicurezzaInUso().remove(ChiaveCopie(cartella, nomeLavoro));
}

namespace {

// Never destroyed: the undo log, which holds scratch of its own, may go after it at exit.
QSet<QString>& AppoggiInUso() {
    static auto* inUso = new QSet<QString>;
    return *inUso;
}

QString ChiaveAppoggio(const QString& percorso) {
    return QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
}

// A file `nome`, or one of our temporaries of that name, whose name `scelto` takes.
template <class Scelta> bool NomeOSuoTemporaneo(const QString& nome, Scelta scelto) {
    // An empty destination means that the name is not one of our temporaries; otherwise the
    // leftover of an interrupted rewrite is judged by the name it was meant to take.
    const QString destinazione = DestinazioneTemporaneo(nome);
    return scelto(nome) || (!destinazione.isEmpty() && scelto(destinazione));
}

// The scratch files and folders of the temporary folder named in FunzioniDBase.h (those of the
// job `lavoro` among them) that this program does not hold, with the temporaries their whole
// rewrites left.
QStringList AppoggiAbbandonati(const QString& temporanea, const QString& lavoro) {
    QStringList nomi{AppoggioSezioneVuota,
                     AppoggioBozzaSezione,
                     AppoggioSezioneInCostruzione,
                     AppoggioCopiaSezioneInCostruzione,
                     AppoggioCopiaSezioneVuota,
                     AppoggioSezioneInDisparte,
                     AppoggioSezioniImportate,
                     AppoggioTrattoSezione,
                     AppoggioFiguraPunti,
                     AppoggioFiguraTriangoli,
                     AppoggioAggiuntaModello,
                     AppoggioEliminazioneModello,
                     AppoggioEliminazioneModelloSezione,
                     AppoggioDuplicaModello,
                     AppoggioPiano,
                     AppoggioProgettoPunti,
                     AppoggioProgettoTriangoli,
                     AppoggioSenzaProgettoPunti,
                     AppoggioSenzaProgettoLinee,
                     AppoggioSenzaProgettoTriangoli,
                     AppoggioDivisionePunti[0],
                     AppoggioDivisionePunti[1],
                     AppoggioDivisioneLinee,
                     AppoggioDivisioneTriangoli,
                     AppoggioProiezioneTriangoli,
                     AppoggioProiezioneImpostazioni,
                     AppoggioCopiaContorni,
                     AppoggioImportazioneAscii,
                     AppoggioInfoImportazione,
                     AppoggioFoglioCsv,
                     AppoggioFoglioTabella,
                     AppoggioIndicizzazione,
                     AppoggioModelloDigitale,
                     AppoggioRistrutturazione,
                     AppoggioRecordLavoro,
                     AppoggioIndiceBrowse,
                     AppoggioModelloVerificaSezione,
                     AppoggioRapportoBaseRover};
    for (const char* suffisso : AppoggiDelLavoro)
        nomi.append(lavoro + QString::fromLatin1(suffisso));
    // After this prefix just one extension is accepted: a further dot in the rest of the name
    // rules the file out.
    const QString verifica = QString::fromLatin1(AppoggioModelloVerifica) + '.';
    // The job name is escaped because it may hold characters with a meaning in a pattern, such as
    // a dot. Exactly three digits are required: JOB1_012 followed by the suffix matches, JOB1_12
    // does not.
    const QRegularExpression sezione("^" + QRegularExpression::escape(lavoro) + "_\\d{3}" +
                                         QRegularExpression::escape(SuffissoCopiaSezioneCalcolo) +
                                         '$',
                                     QRegularExpression::CaseInsensitiveOption);
    // Earlier versions changed the job's settings beside a change's scratch triangles, named
    // after them.
    const QString impostazioni = QStringLiteral(".") + QLatin1String(EstensioneImpostazioniLavoro);
    const auto appoggio = [&](const QString& nome) {
        // A settings file is judged by the name it follows: with that ending cut off, the rest
        // must be one of the listed names.
        const QString base = nome.endsWith(impostazioni, Qt::CaseInsensitive)
                                 ? nome.left(nome.size() - impostazioni.size())
                                 : nome;
        return nomi.contains(nome, Qt::CaseInsensitive) ||
               nomi.contains(base, Qt::CaseInsensitive) ||
               (nome.startsWith(verifica) && !nome.mid(verifica.size()).contains('.')) ||
               sezione.match(nome).hasMatch();
    };
    const QDir dir(temporanea);
    QStringList trovati;
    // What this program has marked in use is dropped here, so the caller can delete the whole
    // result without asking again.
    const auto tieni = [&](const QString& percorso) {
        if (!AppoggiInUso().contains(ChiaveAppoggio(percorso)))
            trovati.append(percorso);
    };
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden))
        if (NomeOSuoTemporaneo(nome, appoggio))
            tieni(dir.filePath(nome));
    // Each X of a folder template becomes the wildcard ?, which matches one character, so folders
    // made from the template are found whatever stands in those places.
    const auto modello = [](const char* nome) {
        return QString::fromLatin1(nome).replace('X', '?');
    };
    for (const QString& nome :
         dir.entryList({modello(AppoggioLavoriNuovi), modello(AppoggioAnnullaCancellazione),
                        modello(AppoggioImportazione), AppoggioScambioServer},
                       QDir::Dirs | QDir::NoDotAndDotDot))
        tieni(dir.filePath(nome));
    return trovati;
}

} // namespace

void SegnaAppoggioInUso(const QString& percorso, bool inUso) {
    if (inUso) {
        // Another program's opening leaves it too, for as long as this program runs.
        SegnaProgrammaNellaCartella(CartellaTemporaneaTabelle());
        AppoggiInUso().insert(ChiaveAppoggio(percorso));
    } else
        AppoggiInUso().remove(ChiaveAppoggio(percorso));
}

// Collects first and deletes afterwards. The result is false only when something chosen could not
// be removed, and errore then lists those paths; true also covers an empty job name, a missing
// folder, nothing found and a folder that this program does not have to itself.
bool EliminaResiduiTemporanei(const QString& nomeLavoro, QString& errore) {
    const QString lavoro = nomeLavoro.trimmed();
    const QString temporanea = CartellaTemporaneaTabelle();
    if (lavoro.isEmpty() || !QFileInfo(temporanea).isDir())
        return true;
    QStringList nomi;
    // Only the file names are needed, as the search runs over several folders. For JOB1 they are
    // JOB1.olw, JOB1.olt, JOB1.olc, JOB1.olv and JOB1.olg; the pattern below adds section copies
    // such as JOB1_003.olz.
    for (const char* estensione : {".vew", ".vet", ".vec", ".vef", ".veg"})
        nomi.append(QFileInfo(FileCopiaSicurezza(lavoro + estensione)).fileName());
    const QRegularExpression sezione("^" + QRegularExpression::escape(lavoro) + "_\\d{3}\\.olz$",
                                     QRegularExpression::CaseInsensitiveOption);
    const auto copia = [&](const QString& nome) {
        return nomi.contains(nome, Qt::CaseInsensitive) || sezione.match(nome).hasMatch();
    };
    // Only the editors' own folders are searched: a folder of another name is none of ours.
    QStringList cartelleEditor;
    for (const QString& sotto : QDir(temporanea).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (std::ranges::any_of(CartelleCopieEditor, [&](const char* editor) {
                return sotto.compare(QLatin1String(editor), Qt::CaseInsensitive) == 0;
            }))
            cartelleEditor.append(QDir(temporanea).filePath(sotto));
    QStringList copie;
    for (const QString& cartella : QStringList{temporanea} + cartelleEditor) {
        // The mark holds for one folder and job, so a job open in one editor protects the copies
        // in that folder and not those in the others.
        if (CopieSicurezzaInUso().contains(ChiaveCopie(cartella, lavoro)))
            continue;
        const QDir dir(cartella);
        for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden))
            if (NomeOSuoTemporaneo(nome, copia))
                copie.append(dir.filePath(nome));
    }
    copie += AppoggiAbbandonati(temporanea, lavoro);
    // The job's tables that a load under its name staged in the temporary folder.
    for (const QString& tabella : FileDelLavoro(lavoro, temporanea))
        if (!AppoggiInUso().contains(ChiaveAppoggio(tabella)))
            copie.append(tabella);
    // An editor's folder that nothing is left in goes too.
    const auto vuote = [&] {
        // Evaluated twice: once to see whether there is work, and again after the deletions, which
        // may have emptied further folders.
        QStringList trovate;
        for (const QString& cartella : cartelleEditor)
            if (QDir(cartella).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) &&
                !AppoggiInUso().contains(ChiaveAppoggio(cartella)))
                trovate.append(cartella);
        return trovate;
    };
    // The folder's lock is asked for only when there is something to decide.
    if ((copie.isEmpty() && vuote().isEmpty()) || !SoloQuestoProgrammaNellaCartella(temporanea))
        return true;
    QStringList rimaste;
    // A failed removal does not stop the others; its path is kept for the caller.
    for (const QString& copia : copie)
        if (QFileInfo(copia).isDir() ? !QDir(copia).removeRecursively() : !QFile::remove(copia))
            rimaste.append(copia);
    for (const QString& cartella : vuote())
        QDir().rmdir(cartella);
    errore = rimaste.join(", ");
    return rimaste.isEmpty();
}
