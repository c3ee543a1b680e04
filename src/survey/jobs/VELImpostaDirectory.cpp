/*
 * Reads, checks and applies the six folders the program works in, and creates, chooses and fills
 * jobs folders. The table VociCartelle and the function Voce share one index from 0 to 5, which
 * ties each settings key to its field and is also what ControllaCartelleLavoro returns for a
 * rejected folder. ApplicaCartelleLavoro does not repeat those checks: it copies the folders into
 * the globals and the settings and, when the jobs folder changed, picks the job to make current
 * there. PreparaCartellaLavori gives a chosen folder an archive and the files of the sample job
 * ESEMPIO.
 */
#include "survey/jobs/VELImpostaDirectory.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The [Dir] keys with their program-folder defaults, in the dialog's order.
struct VoceCartella {
    const char* Chiave;
    const char* Predefinita;
    const char* Messaggio;
};
constexpr VoceCartella VociCartelle[] = {
    {"DirLavori", "Dati/", "La directory dei lavori (%s) non esiste!"},
    {"DirDisegni", "Disegni/", "La directory dei disegni (%s) non esiste!"},
    {"DirSupport", "Support/", "La directory dei file di supporto (%s) non esiste!"},
    {"DirDriver", "Drv/", "La directory dei driver (%s) non esiste!"},
    {"DirOutTxt", "OutTxt/", "La directory di scarico dei file di testo (%s) non esiste!"},
    // Never the jobs folder: fixed work-table names would overwrite jobs there.
    {"DirTmp", "Tmp/", "La directory dei file temporanei (%s) non esiste!"},
};

// The jobs folders the user made, numbered from 1.
constexpr Impostazione<int> CartelleCreate{FileImpostazioniRilievo, "USERWORKDIR", "Num", 0};
constexpr Impostazione<QString> CartellaCreata{FileImpostazioniRilievo, "USERWORKDIR", "Dir%1", ""};

// An empty name becomes "/", so callers deal with empty input before or apart from this.
QString ConBarra(const QString& cartella) {
    return cartella.endsWith('/') ? cartella : cartella + '/';
}

// The index is not checked; it must lie between 0 and 5.
QString* Voce(CartelleLavoro& c, int i) {
    QString* voci[] = {&c.Lavori, &c.Disegni, &c.Support, &c.Driver, &c.Testo, &c.Temp};
    return voci[i];
}

const QString* Voce(const CartelleLavoro& c, int i) {
    // The cast only reuses the other overload: the pointer goes back as const and nothing is
    // written through it.
    return Voce(const_cast<CartelleLavoro&>(c), i);
}

bool StessaCartella(const QString& a, const QString& b) {
    // The canonical path resolves links and relative parts, but is empty for a folder that does
    // not exist. In that case the cleaned texts are compared, so "/a/b/" and "/a/./b" still count
    // as one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return ca.isEmpty() ? QDir::cleanPath(a) == QDir::cleanPath(b)
                        : ca == QFileInfo(b).canonicalFilePath();
}

bool ElencatoIn(const QString& cartella, const QString& lavoro) {
    // INFODIR.INI may give no last job, and an empty name must not be looked up. `cartella` must
    // already end with a slash, since the file name is simply appended.
    if (lavoro.trimmed().isEmpty())
        return false;
    Tabella archivio;
    if (!archivio.Apri(cartella + "DTMWORK.DBW"))
        return false;
    return RigaLavoroInArchivio(archivio, lavoro) >= 0;
}

// The job to make current in a jobs folder just chosen.
QString LavoroDellaCartella(const QString& cartella) {
    // The sample job is preferred to the folder's last job whenever the archive lists it; "?"
    // stands for no job.
    if (ElencatoIn(cartella, "ESEMPIO"))
        return QStringLiteral("ESEMPIO");
    const QString ultimo =
        UltimoLavoroCartella.ValoreIn(cartella + "INFODIR.INI").trimmed().toUpper();
    return ElencatoIn(cartella, ultimo) ? ultimo : QStringLiteral("?");
}

// The fields copied from the sample job's record in the current archive to that of the new one.
const char* const CampiDatiEsempio[] = {
    "NOME",      "DESCRIZION", "CODICE",    "DATA_COMM",  "DATA_INIZ",  "DATA_FINE",  "INDIR_CAN",
    "CAP_CAN",   "COMUNE_CAN", "PROV_CAN",  "STATO_CAN",  "TEL_CAN",    "FAX_CAN",    "EMAIL_CAN",
    "NOMIN_CLI", "INDIR_CLI",  "CAP_CLI",   "COMUNE_CLI", "PROV_CLI",   "STATO_CLI",  "TEL_CLI",
    "FAX_CLI",   "EMAIL_CLI",  "NOMIN_TEC", "INDIR_TEC",  "CAP_TEC",    "COMUNE_TEC", "PROV_TEC",
    "STATO_TEC", "TEL_TEC",    "FAX_TEC",   "EMAIL_TEC",  "QUALIF_TEC", "PR_ALB_TEC"};

// DTMWORK.DBW of a new jobs folder with the record of the sample job.
void CreaArchivioEsempio(const QString& cartella) {
    const QString archivio = cartella + "DTMWORK.DBW";
    if (CreaTabellaDaStruct("GENERALE", archivio) != 0)
        return;
    Tabella nuovo;
    if (!nuovo.Apri(archivio))
        return;
    const int riga = nuovo.Aggiungi();
    Tabella attuale;
    // Stays -1 when the current archive cannot be opened or lacks the job; the new record then
    // gets its name and nothing else.
    int esempio = -1;
    if (attuale.Apri(ArchivioLavori()))
        esempio = RigaLavoroInArchivio(attuale, "ESEMPIO");
    if (esempio >= 0) {
        // A field is copied only when both tables have it, so archives of different structure can
        // be used together.
        for (const char* campo : CampiDatiEsempio)
            if (nuovo.PosizioneCampo(campo) >= 0 && attuale.PosizioneCampo(campo) >= 0)
                nuovo.ScriviTesto(riga, campo, attuale.LeggiTesto(esempio, campo));
    }
    // The record names the sample job whatever the current archive holds.
    nuovo.ScriviTesto(riga, "NOME", QStringLiteral("ESEMPIO"));
    attuale.Chiudi();
    nuovo.Chiudi();
}

} // namespace

// A key that is not in the table leaves the default empty, and a setting without a value then
// gives the program folder itself.
QString CartellaImpostata(const QString& chiave) {
    QString predefinita;
    for (const VoceCartella& voce : VociCartelle)
        if (chiave.compare(QLatin1String(voce.Chiave), Qt::CaseInsensitive) == 0)
            predefinita = QString::fromLatin1(voce.Predefinita);
    return CartellaImpostata(chiave, predefinita);
}

// A key left empty means the default folder, never the root of the disk.
QString CartellaImpostata(const QString& chiave, const QString& predefinita) {
    QString valore = ZovIni::Cartella.Valore(chiave);
    if (valore.isEmpty())
        valore = StatoCAD.CartellaProgramma + predefinita;
    return ConBarra(valore);
}

CartelleLavoro LeggiCartelleLavoro() {
    // Filled by index through Voce, so each field receives the value of the key at the same place
    // in the table.
    CartelleLavoro c;
    for (int i = 0; i < 6; ++i)
        *Voce(c, i) = CartellaImpostata(QString::fromLatin1(VociCartelle[i].Chiave));
    return c;
}

// Tells the user about the first folder that cannot be used and returns its index, from 0 to 5, or
// -1 when all six pass.
int ControllaCartelleLavoro(const CartelleLavoro& cartelle) {
    const auto rifiuta = [](const QString& testo, int posizione) {
        MostraMessaggio(testo + "\r\n" + Traduci("Si consiglia di ricontrollare la directory!"),
                        MB_OK | MB_ICONWARNING);
        return posizione;
    };
    for (int i = 0; i < 6; ++i) {
        // An empty field is no folder (it would read as the root of the disk).
        const QString campo = Voce(cartelle, i)->trimmed();
        const QString cartella = ConBarra(campo);
        if (campo.isEmpty() || !QFileInfo(RisolviPercorso(cartella)).isDir())
            return rifiuta(
                TraduciFormato(QString::fromLatin1(VociCartelle[i].Messaggio), {cartella}), i);
    }
    // Reached only when all six folders exist, so the comparison can rely on canonical paths and
    // recognises one folder behind two names. The 5 returned is the index of the temporary folder.
    if (StessaCartella(cartelle.Temp.trimmed(), cartelle.Lavori.trimmed()))
        return rifiuta(Traduci("La directory dei file temporanei non può coincidere con la "
                               "directory dei lavori!"),
                       5);
    return -1;
}

// Returns true only when the jobs folder changed. `lavoriPrima` has to come from the caller
// because the global is overwritten before the comparison.
bool ApplicaCartelleLavoro(const CartelleLavoro& cartelle, const QString& lavoriPrima) {
    Clessidra clessidra;
    CartelleLavoro c;
    for (int i = 0; i < 6; ++i)
        *Voce(c, i) = ConBarra(Voce(cartelle, i)->trimmed());
    // The driver folder has no global here and goes only into the settings. The temporary folder
    // is set before the program marks the one it uses for tables.
    GlobaliLavoro.CartellaLavori = c.Lavori;
    StatoCAD.CartellaDisegni = c.Disegni;
    StatoCAD.CartellaSupporto = c.Support;
    StatoCAD.CartellaTemporanea = c.Temp;
    StatoCAD.CartellaTesti = c.Testo;
    SegnaProgrammaNellaCartella(CartellaTemporaneaTabelle());
    // All six are written, with their final slash, even when only one of them changed.
    for (int i = 0; i < 6; ++i)
        ZovIni::Cartella.Scrivi(*Voce(c, i), QString::fromLatin1(VociCartelle[i].Chiave));
    if (c.Lavori.trimmed().toUpper() == lavoriPrima.trimmed().toUpper())
        return false;
    // A job the new folder cannot give leaves no job current.
    if (!ImpostaLavoroCorrente(LavoroDellaCartella(c.Lavori)))
        ImpostaLavoroCorrente(QStringLiteral("?"));
    CaricaElencoLavori(false);
    return true;
}

// `cartella` is also a result: the caller gets it back trimmed and with its final slash, whatever
// the outcome.
int CreaNuovaDirectoryLavori(QString& cartella) {
    // Trimmed but not upper-cased: Linux folders are case-sensitive.
    cartella = ConBarra(cartella.trimmed());
    const int esito = CreaDirectoryLavori(cartella);
    QString testo;
    switch (esito) {
    case 0:
        testo = Traduci("Creazione della nuova directory completata con successo!");
        break;
    case 1:
        testo = Traduci("Impossibile creare la directory poichè esiste già!");
        break;
    // The one outcome without a message: the code goes straight back and nothing is recorded.
    case 2:
        return esito;
    case -1:
        testo = Traduci("Impossibile creare la directory. Verificare se il disco ha i permessi di "
                        "scrittura!");
        break;
    case -2:
        testo = Traduci("Impossibile creare il riferimento ai lavori: File STRUCT.INF errato o "
                        "danneggiato!");
        break;
    case -3:
        testo = Traduci("Impossibile creare il file DTMWORK.DBW. Verificare se il disco ha i "
                        "permessi di scrittura!");
        break;
    default:
        testo = Traduci("Impossibile creare il lavoro di default. Verificare se il disco ha i "
                        "permessi di scrittura!");
        break;
    }
    // Only a folder really created is recorded. With Num at 2 the count becomes 3 and the path
    // goes under Dir3.
    if (esito == 0) {
        const int numero = CartelleCreate.Valore() + 1;
        CartelleCreate.Scrivi(numero);
        CartellaCreata.Scrivi(cartella, QString::number(numero));
    }
    MostraMessaggio(TraduciFormato("Creazione directory dei lavori: %s", {cartella}) + "\n\n" +
                        testo,
                    MB_OK | MB_ICONQUESTION);
    return esito;
}

// Lets the user pick a folder. A cancelled choice or one that cannot be used returns `iniziale` as
// it came, so the caller can assign the result without a check.
QString SelezionaDirectory(const QString& iniziale, const QString& titolo, int modo) {
    // The dialog opens on the current folder if it exists, otherwise on the program folder.
    const QString partenza = QFileInfo(RisolviPercorso(iniziale.trimmed())).isDir()
                                 ? ConBarra(iniziale.trimmed())
                                 : StatoCAD.CartellaProgramma;
    const QString scelta = UI().ScegliCartella(titolo, partenza).trimmed();
    if (scelta.isEmpty())
        return iniziale;
    const QFileInfo info(RisolviPercorso(scelta));
    // On a folder the execute permission is the right to enter it, so being readable is not
    // enough.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        const QString motivo = info.exists() ? Traduci("accesso negato") : Traduci("non esiste");
        MostraErrore(Traduci("Impossibile accedere all'unità specificata") + "\n(" + scelta + ": " +
                         motivo + ')',
                     MB_OK | MB_ICONERROR);
        return iniziale;
    }
    const QString cartella = ConBarra(scelta);
    // The folder is returned even when its preparation fails; the user has then been told by
    // PreparaCartellaLavori.
    if (modo == -1)
        PreparaCartellaLavori(cartella);
    return cartella;
}

// Completes a folder without replacing what it holds. The result speaks of the sample job's files
// only, not of the archive.
bool PreparaCartellaLavori(const QString& cartella) {
    Clessidra clessidra;
    const QString f = ConBarra(cartella);
    // An archive already there is kept, because it lists the jobs of that folder.
    if (!EsisteFile(f + "DTMWORK.DBW"))
        CreaArchivioEsempio(f);
    bool copiati = true;
    const QString origine = GlobaliLavoro.CartellaLavori;
    // When the chosen folder is the current jobs folder, source and destination are the same and
    // there is nothing to copy.
    if (StessaCartella(origine, f))
        return true;
    for (const QString& file : FileTabelleLavoro("ESEMPIO", origine)) {
        const QString nome = QFileInfo(file).fileName();
        // A file of the same name may hold the user's own changes to the sample job, so it stays
        // and does not count as a failure.
        if (EsisteFile(f + nome))
            continue;
        // The copy stands on the left of && so that it still runs after an earlier failure: one
        // file that cannot be copied does not stop the others, and the result stays false.
        copiati = QFile::copy(file, f + nome) && copiati;
    }
    if (!copiati)
        MostraErrore(
            TraduciFormato("Alcuni file del lavoro %s non sono stati copiati", {"ESEMPIO"}),
            MB_OK | MB_ICONWARNING);
    return copiati;
}
