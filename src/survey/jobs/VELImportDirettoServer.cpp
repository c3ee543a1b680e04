/*
 * Moves jobs between the local jobs folder and a group's folder on the exchange server, and reads
 * and rewrites the list saying which computer belongs to which group. The free functions work on a
 * local copy of that list: the machine code leads through CercaGruppo to the group name, from
 * which ScambioLavoriServer builds its server paths. A download gathers a whole job in a temporary
 * folder before ImportaLavoroScaricato replaces the local files through one transaction; an upload
 * sends the files chosen by FileLavoroDaInviare. Failures pass through Fallisce into UltimoErrore,
 * which a success does not clear, so Errore means something only after an operation returned
 * false.
 */
#include "survey/jobs/VELImportDirettoServer.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELConnServer.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELSalvaLavoro.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// A variable that starts from the constant, so the path can be pointed elsewhere before
// CodiceMacchina reads it.
QString FileIdentitaMacchina = QString::fromLatin1(FileIdentitaPredefinito);

namespace {

constexpr const char* NomeListaGruppi = "VelmarCMList.INI";

// 'M' for an office entry, 'T' for a machine entry, 0 for any other key.
char TipoVoceGruppo(const QString& chiave) {
    // Only the part before the first underscore counts, without regard to case: "M_1" gives 'M',
    // "t_12" gives 'T', "Nome" gives 0.
    const QString tipo = chiave.section('_', 0, 0).trimmed().toUpper();
    return tipo == QLatin1String("M") ? 'M' : tipo == QLatin1String("T") ? 'T' : 0;
}

QString CodiceVoce(const QString& voce) {
    // Everything after the first ";" is the code: "Studio;305441741" gives "305441741", and an
    // entry without ";" gives an empty code.
    return voce.section(';', 1).trimmed();
}

// Every M and T entry of the list, section by section in file order.
struct VoceLista {
    QString Gruppo;
    char Tipo;
    QString Valore;
};
QList<VoceLista> VociListaGruppi(const QString& file) {
    QList<VoceLista> voci;
    // A missing list reads as one without entries, so the callers need no check of their own.
    if (!QFileInfo(file).isFile())
        return voci;
    const FileIni ini(file);
    for (const QString& sezione : ini.LeggiSezioni())
        for (const QString& chiave : ini.LeggiChiavi(sezione))
            if (const char tipo = TipoVoceGruppo(chiave))
                voci.append({sezione, tipo, ini.LeggiTesto(sezione, chiave)});
    return voci;
}

// The name a file of the jobs folder already has, whatever its case; `nome` when none.
QString NomeNellaCartella(const QDir& cartella, const QString& nome) {
    // On a case-sensitive disk a downloaded x.vew would otherwise land beside an existing X.VEW
    // instead of replacing it.
    for (const QString& esistente : cartella.entryList(QDir::Files | QDir::Hidden))
        if (esistente.compare(nome, Qt::CaseInsensitive) == 0)
            return esistente;
    return nome;
}

bool InArchivioLavori(const QString& lavoro) {
    Tabella archivio;
    // An archive that cannot be opened counts as not holding the job.
    return archivio.Apri(ArchivioLavori()) && RigaLavoroInArchivio(archivio, lavoro) >= 0;
}

} // namespace

QString CodiceMacchina() {
    QFile file(FileIdentitaMacchina);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Eight hexadecimal digits fill exactly 32 bits, so the value fits an unsigned int: "0000000a"
    // gives "10". A shorter file or another character leaves `letto` false and the code empty.
    const QByteArray cifre = file.read(8);
    bool letto = false;
    const uint codice = cifre.size() == 8 ? cifre.toUInt(&letto, 16) : 0;
    return letto ? QString::number(codice) : QString();
}

QString FileListaGruppiLocale() {
    return StatoCAD.CartellaProgramma + QString::fromLatin1(NomeListaGruppi);
}

// One pass over the list, with a flag and a group name for each kind of entry. The flags are kept
// apart from the names so that a second hit of the same kind is noticed even within the same
// group.
QString CercaGruppo(const QString& file, const QString& codice) {
    QString ufficio, macchina;
    bool trovatoUfficio = false, trovatoMacchina = false;
    for (const VoceLista& voce : VociListaGruppi(file)) {
        if (CodiceVoce(voce.Valore) != codice)
            continue;
        bool& trovato = voce.Tipo == 'M' ? trovatoUfficio : trovatoMacchina;
        if (trovato)
            return QString(); // twice among the same kind of entries: ambiguous
        trovato = true;
        (voce.Tipo == 'M' ? ufficio : macchina) = voce.Gruppo;
    }
    // An office entry in group A and a machine entry in group A give A; a machine entry in group B
    // instead gives no group.
    if (trovatoUfficio && trovatoMacchina)
        return ufficio == macchina ? ufficio : QString();
    // With neither found `macchina` is still empty, which is the answer for an unknown code.
    return trovatoUfficio ? ufficio : macchina;
}

void LeggiGruppo(const QString& file, const QString& gruppo, QStringList& ufficio,
                 QStringList& macchine) {
    // Cleared before the check on the group, so an empty group gives two empty lists and not the
    // caller's old content.
    ufficio.clear();
    macchine.clear();
    if (gruppo.isEmpty())
        return;
    for (const VoceLista& voce : VociListaGruppi(file))
        if (voce.Gruppo.compare(gruppo, Qt::CaseInsensitive) == 0)
            (voce.Tipo == 'M' ? ufficio : macchine).append(voce.Valore);
}

// These are the entries ControllaVoceGruppo takes as `altriGruppi`. With an empty group they are
// the entries of all the groups.
QStringList LeggiAltriGruppi(const QString& file, const QString& gruppo) {
    QStringList altri;
    for (const VoceLista& voce : VociListaGruppi(file))
        if (voce.Gruppo.compare(gruppo, Qt::CaseInsensitive) != 0)
            altri.append(voce.Valore);
    return altri;
}

bool ScriviGruppo(const QString& file, const QString& gruppo, const QStringList& ufficio,
                  const QStringList& macchine) {
    // A missing list is refused, not created: a new file would hold this group alone and, once
    // sent, would stand for all the others.
    if (gruppo.isEmpty() || !QFileInfo(file).isFile())
        return false;
    FileIni ini(file);
    ini.Raggruppa();
    // The section is removed first because the new keys only overwrite those with the same number:
    // going from three offices to two would leave the old M_3 in place.
    ini.EliminaSezione(gruppo);
    for (qsizetype i = 0; i < ufficio.size(); ++i)
        ini.ScriviTesto(gruppo, "M_" + QString::number(i + 1), ufficio[i]);
    for (qsizetype i = 0; i < macchine.size(); ++i)
        ini.ScriviTesto(gruppo, "T_" + QString::number(i + 1), macchine[i]);
    return ini.Conferma();
}

QString ControllaVoceGruppo(const QString& nome, const QString& codice,
                            const QStringList& altriGruppi, const QStringList& codiciGruppo) {
    // The other groups come as whole entries and need their code taken out, while `codiciGruppo`
    // already holds bare codes.
    for (const QString& voce : altriGruppi)
        if (CodiceVoce(voce) == codice)
            return codice + " appartiene già ad un altro gruppo!";
    if (codiciGruppo.contains(codice))
        return codice + " esiste già!";
    // The ";" separates name and code: name "a;b" with code "5" would be read back as code "b;5".
    if (nome.contains(';') || codice.contains(';'))
        return QStringLiteral("Carattere \";\" non consentito");
    return QString();
}

bool NomeFileSicuro(const QString& nome) {
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains('/') && !nome.contains('\\');
}

// Applies five name rules one after the other to the folder's listing. Each rule adds its matches
// in name order and skips names already chosen, so the result is ordered by rule first and by name
// within a rule.
QStringList FileLavoroDaInviare(const QString& cartella, const QString& lavoro) {
    // Escaped because a job name may hold characters with a meaning in a pattern: the dot of "A.B"
    // would otherwise match any character.
    const QString j = QRegularExpression::escape(lavoro);
    // Anchored at both ends and blind to case: job X with the rest "_[12]\.REF" takes x_1.ref but
    // neither X_1.REF.BAK nor XX_1.REF.
    const auto schema = [&](const QString& resto) {
        return QRegularExpression('^' + j + resto + '$', QRegularExpression::CaseInsensitiveOption);
    };
    QStringList nomi = QDir(cartella).entryList(QDir::Files, QDir::Name);
    // Upper-cased copies of the names, so that the search for a .VEW further down ignores case.
    QStringList maiuscoli;
    for (const QString& n : nomi)
        maiuscoli.append(n.toUpper());
    QStringList scelti;
    const auto prendi = [&](const QRegularExpression& regola, auto&& ammesso) {
        for (const QString& n : nomi)
            if (regola.match(n).hasMatch() && ammesso(n) && !scelti.contains(n))
                scelti.append(n);
    };
    const auto sempre = [](const QString&) { return true; };
    prendi(schema("\\..*"), sempre);
    // The settings file of a job X_2 that has its X_2.VEW is that job's, not the job X's.
    prendi(schema(QStringLiteral("_.*\\.") + QLatin1String(EstensioneImpostazioniLavoro)),
           [&](const QString& n) {
               // Cutting four characters assumes a dot and a three-letter extension. For job X, a
               // settings file named X_2 is left out when X_2.VEW is in the folder and sent when
               // it is not.
               return !maiuscoli.contains(n.left(n.size() - 4).toUpper() + ".VEW");
           });
    prendi(schema("_[0-9]{3}\\.VEZ"), sempre);
    prendi(schema("_[QPSR][12]?\\.CLS"), sempre);
    prendi(schema("_[12]\\.REF"), sempre);
    return scelti;
}

QStringList ElencaLavoriLocali() {
    // The names come from the archive in upper case and each file name is raised to match, but the
    // list returned keeps the case the file has on disk. Records marked as deleted do not count,
    // and an archive that cannot be opened gives an empty list.
    QStringList nomiArchivio;
    {
        Tabella archivio;
        if (archivio.Apri(ArchivioLavori()))
            for (int r = 0; r < archivio.ContaRecord(); ++r)
                if (!archivio.Cancellato(r))
                    nomiArchivio.append(archivio.LeggiTesto(r, "NOME").trimmed().toUpper());
    }
    QStringList lavori;
    const QDir cartella(GlobaliLavoro.CartellaLavori);
    for (const QString& file : cartella.entryList(QDir::Files, QDir::Name)) {
        if (!file.endsWith(QLatin1String(".vew"), Qt::CaseInsensitive))
            continue;
        const QString lavoro = file.left(file.size() - 4);
        if (nomiArchivio.contains(lavoro.toUpper()))
            lavori.append(lavoro);
    }
    return lavori;
}

// Returns false so that a caller can record the reason and leave in one statement.
bool ScambioLavoriServer::Fallisce(const QString& motivo) {
    UltimoErrore = motivo;
    return false;
}

bool ScambioLavoriServer::ScaricaListaGruppi() {
    TConnServer conn;
    if (conn.Scarica(RadiceServer() + NomeListaGruppi, FileListaGruppiLocale(), true))
        return true;
    // With the local copy gone, CercaGruppo finds no group, instead of answering from a list that
    // is old or incomplete.
    EliminaListaGruppi();
    return Fallisce(conn.Errore());
}

bool ScambioLavoriServer::InviaListaGruppi() {
    TConnServer conn;
    // Sends the copy that ScriviGruppo has changed. After a success the local file stays until
    // EliminaListaGruppi is called.
    if (conn.Invia(FileListaGruppiLocale(), RadiceServer() + NomeListaGruppi, true))
        return true;
    EliminaListaGruppi();
    return Fallisce(conn.Errore());
}

void ScambioLavoriServer::EliminaListaGruppi() {
    QFile::remove(FileListaGruppiLocale());
}

QString ScambioLavoriServer::CartellaGruppo() const {
    return RadiceServer() + Gruppo + '/';
}

void ScambioLavoriServer::CreaCartellaGruppo() const {
    // An empty group would turn the path into the exchange root followed by a second slash.
    if (Gruppo.isEmpty())
        return;
    TConnServer conn;
    conn.CreaCartella(CartellaGruppo());
}

bool ScambioLavoriServer::ElencaLavoriServer(QStringList& lavori) {
    lavori.clear();
    // The group becomes part of the path, so a name such as ".." would lead out of the group's
    // folder.
    if (!NomeFileSicuro(Gruppo))
        return Fallisce(QStringLiteral("Gruppo non valido"));
    TConnServer conn;
    QStringList nomi;
    if (!conn.ElencaCartella(CartellaGruppo(), nomi))
        return Fallisce(conn.Errore());
    // A dot marks an entry as a file: "JOB1" is listed as a job, "JOB1.VEW" is not.
    for (const QString& nome : nomi)
        if (!nome.contains('.') && NomeFileSicuro(nome))
            lavori.append(nome);
    return true;
}

// With `nomi` null the folder is not listed, which an upload needs because the folder may not
// exist yet.
bool ScambioLavoriServer::CartellaLavoro(TConnServer& conn, const QString& lavoro,
                                         QString& cartella, QStringList* nomi) {
    if (!NomeFileSicuro(lavoro))
        return Fallisce(QStringLiteral("Nome di lavoro non valido: %1").arg(lavoro));
    cartella = CartellaGruppo() + lavoro + '/';
    if (nomi && !conn.ElencaCartella(cartella, *nomi))
        return Fallisce(conn.Errore());
    return true;
}

bool ScambioLavoriServer::EliminaLavori(const QStringList& lavori) {
    TConnServer conn;
    for (const QString& lavoro : lavori) {
        QString cartella;
        QStringList nomi;
        // A folder that cannot be listed cannot be emptied: the job stays, and that is a
        // failure, not a job skipped in silence.
        if (!CartellaLavoro(conn, lavoro, cartella, &nomi))
            return false;
        // The outcome of each file's deletion is not looked at; the job counts as removed only
        // when EliminaCartella succeeds. Jobs removed before a failure stay removed.
        for (const QString& nome : nomi)
            if (NomeFileSicuro(nome))
                conn.EliminaFile(cartella + nome);
        if (!conn.EliminaCartella(cartella))
            return Fallisce(conn.Errore());
    }
    return true;
}

bool ScambioLavoriServer::ScaricaLavori(const QStringList& lavori, const QStringList& locali) {
    // The downloads gather in a folder of their own inside the temporary folder, removed at
    // the end: never the jobs folder, whatever the temporary folder is set to.
    const QString intermedia = FileAppoggio(AppoggioScambioServer) + '/';
    // The opening of the job downloaded must not take it for a stopped exchange's.
    const AppoggioTenuto tenuta(intermedia);
    const auto pulisci = [&] { QDir(intermedia).removeRecursively(); };
    TConnServer conn;
    for (const QString& lavoro : lavori) {
        QString cartella;
        QStringList nomi;
        if (!CartellaLavoro(conn, lavoro, cartella, &nomi))
            return false;
        // Emptied before each job too, so that the import finds only this job's files and nothing
        // left by an interrupted run.
        pulisci();
        // All the files must arrive before the import starts, so a transfer that breaks off has
        // not touched the jobs folder.
        for (const QString& nome : nomi) {
            if (!NomeFileSicuro(nome)) {
                pulisci();
                return Fallisce(QStringLiteral("Nome di file non valido sul server: %1").arg(nome));
            }
            if (!conn.Scarica(cartella + nome, intermedia + nome, true)) {
                pulisci();
                return Fallisce(conn.Errore());
            }
        }
        // Decides the path of the import: a job already local only has its files replaced, while a
        // new one must first enter the jobs archive.
        const bool nuovo = !locali.contains(lavoro, Qt::CaseInsensitive);
        const bool importato = ImportaLavoroScaricato(intermedia, lavoro, nomi, nuovo);
        pulisci();
        if (!importato)
            return false;
    }
    return true;
}

bool ScambioLavoriServer::ImportaLavoroScaricato(const QString& intermedia, const QString& lavoro,
                                                 const QStringList& file, bool nuovo) {
    if (nuovo) {
        // The job load registers the job from its saved record (<job>.ves) or its points
        // table, and copies its tables into the jobs folder.
        QString tabella;
        // The .ves wins whatever the order of the listing: X.vew then X.ves ends with X.ves, and
        // X.ves then X.vew keeps X.ves because the .vew is taken only while nothing is chosen.
        for (const QString& nome : file)
            if (nome.compare(lavoro + ".ves", Qt::CaseInsensitive) == 0 ||
                (tabella.isEmpty() && nome.compare(lavoro + ".vew", Qt::CaseInsensitive) == 0))
                tabella = nome;
        if (tabella.isEmpty())
            return Fallisce(
                QStringLiteral("Il lavoro %1 sul server non ha la tabella dei punti").arg(lavoro));
        // The setting hands the file's path to CaricaLavoro, which takes no argument. It is
        // emptied right after the load, before the outcome is checked, so a failed load does not
        // leave it set.
        ZovIni::PercorsoServer.Scrivi(intermedia + tabella);
        CaricaLavoro();
        ZovIni::PercorsoServer.Scrivi(QString());
        // CaricaLavoro gives no result here, so success is judged by the job being in the archive.
        if (!InArchivioLavori(lavoro))
            return Fallisce(QStringLiteral("Il lavoro %1 non è stato caricato").arg(lavoro));
    }
    if (!RecuperaLavoro(lavoro))
        return Fallisce(QStringLiteral("Il lavoro %1 non può essere aggiornato").arg(lavoro));
    // Every file of the job is replaced together, or none is.
    const QDir lavori(GlobaliLavoro.CartellaLavori);
    TransazioneLavoro transazione(lavoro, QStringLiteral("Scarico del lavoro dal server"));
    // Files are only registered here, each under the name it already has in the jobs folder if
    // there is one; Conferma decides the outcome for all of them.
    for (const QString& nome : file)
        transazione.AggiungiCopiaFile(intermedia + nome,
                                      lavori.filePath(NomeNellaCartella(lavori, nome)));
    if (!transazione.Conferma())
        return Fallisce(transazione.Errore());
    for (const QString& nome : file)
        QFile::remove(intermedia + nome);
    return true;
}

bool ScambioLavoriServer::InviaLavori(const QStringList& lavori) {
    TConnServer conn;
    for (const QString& lavoro : lavori) {
        QString cartella;
        if (!CartellaLavoro(conn, lavoro, cartella, nullptr))
            return false;
        // The outcome is not checked, since the folder is already there when a job is sent again.
        conn.CreaCartella(cartella);
        // Only files present locally are sent; nothing here removes from the server a file the job
        // no longer has. A job without files is a failure and stops the jobs after it.
        const QStringList file = FileLavoroDaInviare(GlobaliLavoro.CartellaLavori, lavoro);
        if (file.isEmpty())
            return Fallisce(QStringLiteral("Nessun file del lavoro %1").arg(lavoro));
        for (const QString& nome : file)
            if (!conn.Invia(GlobaliLavoro.CartellaLavori + nome, cartella + nome, true))
                return Fallisce(conn.Errore());
    }
    return true;
}
