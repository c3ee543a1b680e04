#include "survey/jobs/VELLavori.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELImpostazioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The tables created with every job: STRUCT.INF section and extension of each.
struct TabellaLavoro {
    const char* Sezione;
    const char* Estensione;
};
constexpr TabellaLavoro TabelleLavoro[] = {
    {"PUNTI", ".VEW"}, {"CONTORNI", ".vec"},   {"TRIANGOLI", ".vet"},
    {"PIANI", ".vep"}, {"GRUPPO_SEZ", ".veg"}, {"INFO", ".vef"},
};

constexpr int LunghezzaMassimaNome = 30;
const QString CaratteriVietati = QStringLiteral(".-/\\:*?\"<>| ");

bool Rifiuta(const QString& testo) {
    MostraMessaggio(testo, MB_OK);
    return false;
}

QString NomeFile(const QString& percorso) {
    return percorso.mid(percorso.lastIndexOf('/') + 1);
}

QString Cartella(const QString& percorso) {
    return percorso.left(percorso.lastIndexOf('/') + 1);
}

// The job's name: the file name up to the extension's full stop.
QString NomeSenzaEstensione(const QString& nomeFile) {
    const int punto = nomeFile.lastIndexOf('.');
    return punto < 0 ? nomeFile : nomeFile.left(punto);
}

// Trimmed and upper case, with the points-table extension when the file name has none.
QString NormalizzaPercorso(const QString& percorso) {
    QString normale = percorso.trimmed().toUpper();
    if (!NomeFile(normale).contains('.'))
        normale += ".VEW";
    return normale;
}

bool NellaCartellaLavori(const QString& percorso) {
    QString lavori = GlobaliLavoro.CartellaLavori.toUpper();
    if (!lavori.endsWith('/'))
        lavori += '/';
    return Cartella(percorso) == lavori;
}

QString PercorsoTabella(const QString& punti, const TabellaLavoro& tabella) {
    return punti.left(punti.size() - 4) + tabella.Estensione;
}

bool CreaTabelle(const QString& punti) {
    bool riuscita = true;
    for (const TabellaLavoro& tabella : TabelleLavoro)
        riuscita =
            CreaTabellaDaStruct(tabella.Sezione, PercorsoTabella(punti, tabella)) == 0 && riuscita;
    return riuscita;
}

void EliminaTabelle(const QString& punti) {
    for (const TabellaLavoro& tabella : TabelleLavoro)
        QFile::remove(RisolviPercorso(PercorsoTabella(punti, tabella)));
}

// The job's six tables beside the points table `punti`; when one cannot be made the user is
// told and none is left.
bool CreaTabelleSpiegando(const QString& punti, const QString& nome) {
    UI().CursoreAttesa(true);
    const bool creato = CreaTabelle(punti);
    UI().CursoreAttesa(false);
    if (creato)
        return true;
    MostraMessaggio(TraduciFormato("Errore nella creazione del lavoro %s", {nome}), MB_OK);
    EliminaTabelle(punti);
    return false;
}

// The job's new record, in memory: its row.
int AggiungiRecordLavoro(Tabella& archivio, const QString& nome) {
    const int riga = archivio.Aggiungi();
    archivio.ScriviTesto(riga, "NOME", nome);
    const QString oggi = TestoData(QDate::currentDate());
    for (const char* campo : {"DATA_COMM", "DATA_INIZ", "DATA_FINE"})
        archivio.ScriviTesto(riga, campo, oggi);
    return riga;
}

void ScriviRecordLavoro(Tabella& archivio, const QString& nome) {
    AggiungiRecordLavoro(archivio, nome);
    archivio.Salva();
}

// The jobs archive open, created first when missing; false when it cannot be.
bool ApriArchivio(Tabella& tabella) {
    const QString archivio = ArchivioLavori();
    if (!EsisteFile(archivio) && CreaTabellaDaStruct("GENERALE", archivio) != 0)
        return false;
    return ApriTabella(tabella, archivio) == 0;
}

void AggiungiAdArchivio(const QString& nome) {
    Tabella tabella;
    if (!ApriArchivio(tabella))
        return;
    ScriviRecordLavoro(tabella, nome);
    ChiudiTabella(tabella);
}

// As ControllaNomeLavoro; with `esistente` a job of that name may be there.
bool NomeLavoroAccettato(const QString& percorso, bool esistente) {
    QString normale = percorso.trimmed().toUpper();
    if (!ControllaCaratteriNomeLavoro(NomeSenzaEstensione(NomeFile(normale))))
        return false;
    normale = NormalizzaPercorso(normale);
    const QString nomeFile = NomeFile(normale);
    if (EstensioneFile(nomeFile) != "VEW")
        return Rifiuta(Traduci("Estensione del nome lavoro non valida"));
    if (nomeFile == ".VEW")
        return Rifiuta(Traduci("Nome di file non valido"));
    if (!NellaCartellaLavori(normale))
        return Rifiuta(Traduci("Il lavoro deve essere creato nella directory dei lavori"));
    if (!esistente && EsisteFile(GlobaliLavoro.CartellaLavori + nomeFile))
        return Rifiuta(TraduciFormato("Esiste già un lavoro col nome %s", {nomeFile}) + "\n" +
                       Traduci("Eliminarlo con l'apposita funzione prima di ricrearlo"));
    return true;
}

// The checks and the name of a new job: `percorso` normalised and put in the jobs folder;
// empty when the name is refused (the user told).
QString NomeNuovoLavoro(QString& percorso, bool esistente = false) {
    percorso = NormalizzaPercorso(percorso);
    if (!NomeLavoroAccettato(percorso, esistente))
        return QString();
    // The name is upper case; the folder keeps the case it has on disk.
    percorso = GlobaliLavoro.CartellaLavori + NomeFile(percorso);
    return NomeSenzaEstensione(NomeFile(percorso));
}

} // namespace

QString ArchivioLavori() {
    return RisolviPercorso(GlobaliLavoro.CartellaLavori + "DTMWORK.DBW");
}

bool ControllaCaratteriNomeLavoro(const QString& nome) {
    for (const QChar c : nome)
        if (CaratteriVietati.contains(c))
            return Rifiuta(TraduciFormato("Carattere del nome lavoro non previsto: ' %s '  in %s",
                                          {QString(c), nome}));
    if (nome.size() > LunghezzaMassimaNome)
        return Rifiuta(Traduci("Il nome del lavoro deve essere lungo massimo 30 caratteri"));
    return true;
}

bool ControllaNomeLavoro(const QString& percorso) {
    return NomeLavoroAccettato(percorso, false);
}

QString PercorsoNuovoLavoro(const QString& percorso) {
    QString normale = percorso;
    return NomeNuovoLavoro(normale).isEmpty() ? QString() : normale;
}

int CreaLavoro(Tabella* archivio, QString& percorso) {
    const QString nome = NomeNuovoLavoro(percorso);
    if (nome.isEmpty())
        return 1;
    if (!CreaTabelleSpiegando(percorso, nome))
        return 2;
    if (archivio && archivio->Aperta())
        ScriviRecordLavoro(*archivio, nome);
    else
        AggiungiAdArchivio(nome);
    return 0;
}

LavoriNuovi::LavoriNuovi(const QString& operazione)
    : Appoggio(CartellaTemporaneaTabelle() + QString::fromLatin1(AppoggioLavoriNuovi)),
      Operazione(operazione) {
    if (Appoggio.isValid())
        SegnaAppoggioInUso(Appoggio.path(), true);
}

LavoriNuovi::~LavoriNuovi() {
    if (Appoggio.isValid())
        SegnaAppoggioInUso(Appoggio.path(), false);
}

int LavoriNuovi::Prepara(QString& percorso, bool sostituisce) {
    const QString nome = NomeNuovoLavoro(percorso, sostituisce);
    if (nome.isEmpty())
        return 1;
    for (const Preparazione& p : Lavori)
        if (p.Nome == nome) {
            Rifiuta(TraduciFormato("Esiste già un lavoro col nome %s", {nome}));
            return 1;
        }
    if (!Appoggio.isValid()) {
        MostraMessaggio(TraduciFormato("Errore nella creazione del lavoro %s", {nome}) + "\n(" +
                            Appoggio.errorString() + ")",
                        MB_OK);
        return 2;
    }
    // A job replaced first has what an interrupted change of it left put right; without one,
    // what a stop of an earlier attempt left of this name's tables is no one's.
    const bool conFile = sostituisce && !FileDelLavoro(nome).isEmpty();
    if (conFile && !RecuperaLavoro(nome))
        return 2;
    if (!conFile)
        EliminaResiduiLavoro(nome);
    if (!CreaTabelleSpiegando(Preparato(percorso), nome))
        return 2;
    // Replaced, also when only its record is left in the archive.
    Lavori.push_back({percorso, nome, {}, sostituisce});
    return 0;
}

QString LavoriNuovi::Preparato(const QString& tabella) const {
    return RisolviPercorso(Appoggio.filePath(NomeFile(tabella)));
}

void LavoriNuovi::NomeModello(const QString& percorso, const QString& campo, const QString& nome) {
    for (Preparazione& p : Lavori)
        if (p.Percorso == percorso)
            p.Modelli.append({campo.trimmed(), nome.trimmed()});
}

bool LavoriNuovi::NominaModelliSenzaNome(const QString& percorso) {
    Tabella punti;
    if (!punti.Apri(Preparato(percorso))) {
        UltimoErrore = punti.Errore();
        return false;
    }
    const QStringList modelli = LeggiModelliPunti(&punti, QString());
    punti.Chiudi();
    for (Preparazione& p : Lavori)
        if (p.Percorso == percorso)
            for (const QString& campo : modelli)
                if (std::none_of(p.Modelli.cbegin(), p.Modelli.cend(),
                                 [&](const auto& m) { return m.first == campo; }))
                    p.Modelli.append({campo, Traduci("QUOTA") + campo.mid(5)});
    return true;
}

bool LavoriNuovi::Conferma() {
    if (Lavori.empty())
        return true;
    // The commit record goes with the current job's, whose opening at the next start finishes it.
    const QString corrente = GlobaliLavoro.NomeLavoro.trimmed();
    const QString lavoro =
        corrente.isEmpty() || corrente == QLatin1String("?") ? Lavori.front().Nome : corrente;
    std::vector<Preparazione> lavori;
    lavori.swap(Lavori);
    QStringList nomi;
    for (const Preparazione& p : lavori)
        nomi.append(p.Nome);
    // Named before their files' temporaries are written, so that the opening of the job after
    // a stop takes those away; it outlives the commit, which removes what it did not use first.
    const AnnuncioLavoriNuovi annuncio(lavoro, nomi);
    if (!annuncio.Scritto()) {
        UltimoErrore = annuncio.Errore();
        return false;
    }
    TransazioneLavoro transazione(lavoro, Operazione);
    // Every file the caller prepared goes: the six tables, and the settings file and the
    // sections of the jobs that have them. Scratch files, moved rather than copied.
    for (const Preparazione& p : lavori) {
        QStringList scritti;
        for (const QString& file : FileDelLavoro(p.Nome, Appoggio.path())) {
            const QString destinazione = Cartella(p.Percorso) + NomeFile(file);
            transazione.AggiungiFileSpostato(file, destinazione);
            scritti << NomeFile(RisolviPercorso(destinazione));
        }
        // A job replaced leaves nothing of its own: sections, settings, tables named in
        // another case.
        if (p.Sostituito)
            for (const QString& file : FileDelLavoro(p.Nome))
                if (!scritti.contains(NomeFile(file)))
                    transazione.Elimina(file);
    }
    Tabella archivio;
    if (!ApriArchivio(archivio)) {
        UltimoErrore = TraduciFormato("Impossibile accedere all'archivio %s", {ArchivioLavori()});
        return false;
    }
    for (const Preparazione& p : lavori) {
        // The record of a job replaced goes; the new one is added below.
        for (int riga = RigaLavoroInArchivio(archivio, p.Nome); p.Sostituito && riga >= 0;
             riga = RigaLavoroInArchivio(archivio, p.Nome))
            archivio.Cancella(riga);
        const int riga = AggiungiRecordLavoro(archivio, p.Nome);
        for (const auto& [campo, nome] : p.Modelli)
            if (archivio.PosizioneCampo(campo) >= 0)
                archivio.ScriviTesto(riga, campo, nome);
    }
    // The archive's new file is written now, without the records of the jobs replaced; the
    // table, still on the old one, goes.
    transazione.AggiungiCopia(archivio, archivio.Percorso(), QStringLiteral(".NOT. DELETED()"));
    archivio.Abbandona();
    const bool riuscita = transazione.Conferma();
    Registrata = transazione.Decisa();
    if (!riuscita)
        UltimoErrore = transazione.Errore();
    return riuscita;
}

bool ImpostaLavoroCorrente(const QString& nome) {
    if (!RecuperaLavoro(nome))
        return false;
    GlobaliLavoro.NomeLavoro = nome;
    ZovIni::Lavoro.Scrivi(nome);
    UI().ImpostaEtichettaLavoro(nome);
    if (StatoImpostaLavoro.Visibile)
        CaricaElencoLavori(true);
    AggiornaTabellaInfoLavoro();
    AggiornaTabellaTriangoliLavoro();
    return true;
}

namespace {

// The *.PRA files of the previous jobs folder, copied without overwriting.
void CopiaFilePra(const QString& da, const QString& a) {
    const QFileInfoList files =
        QDir(da).entryInfoList({QStringLiteral("*.PRA"), QStringLiteral("*.pra")}, QDir::Files);
    for (const QFileInfo& file : files) {
        const QString destinazione = a + file.fileName();
        if (QFile::exists(destinazione))
            continue;
        if (!QFile::copy(file.filePath(), destinazione))
            MostraErrore(TraduciFormato("File %s non copiato in %s .\nProcedere alla duplicazione "
                                        "manualmente!",
                                        {file.filePath(), destinazione}),
                         MB_OK | MB_ICONWARNING);
    }
}

// The job NUOVO in the new folder, with the jobs folder switched to it for the creation.
bool CreaLavoroNuovo(const QString& cartella) {
    const QString precedente = GlobaliLavoro.CartellaLavori;
    GlobaliLavoro.CartellaLavori = cartella;
    const QString nome = Traduci("NUOVO");
    QString percorso = cartella + nome + ".VEW";
    const bool creato = CreaLavoro(nullptr, percorso) == 0;
    if (creato)
        UltimoLavoroCartella.ScriviIn(cartella + "INFODIR.INI", nome);
    GlobaliLavoro.CartellaLavori = precedente;
    return creato;
}

} // namespace

int CreaDirectoryLavori(const QString& cartella) {
    // Folder names keep their case: Linux folders are case-sensitive.
    QString nuova = cartella.trimmed();
    if (nuova.isEmpty())
        return 0;
    if (!nuova.endsWith('/'))
        nuova += '/';
    if (QFileInfo::exists(nuova) && EsisteFile(nuova + "DTMWORK.DBW"))
        return 1;
    if (!QFileInfo::exists(nuova)) {
        const int risposta = MostraMessaggio(
            TraduciFormato("Directory dei lavori %s non trovata! \nSi desidera creare una nuova "
                           "directory dei lavori?",
                           {nuova}),
            MB_YESNO | MB_ICONQUESTION);
        if (risposta != IDYES)
            return 2;
        if (!QDir().mkpath(nuova)) {
            MostraMessaggio(
                TraduciFormato("ATTENZIONE: Impossibile creare la directory %s ", {nuova}),
                MB_OK | MB_ICONWARNING);
            return -1;
        }
    }
    if (CreaTabellaDaStruct("GENERALE", nuova + "DTMWORK.DBW") != 0) {
        MostraErrore(Traduci("ATTENZIONE: Impossibile trovare le informazioni per la creazione del "
                             "DTMWORK.DBW"),
                     MB_OK | MB_ICONERROR);
        return -2;
    }
    if (!EsisteFile(nuova + "DTMWORK.DBW")) {
        MostraMessaggio(Traduci("ATTENZIONE: File DTMWORK.DBW non creato"), MB_OK | MB_ICONWARNING);
        return -3;
    }
    if (!CreaLavoroNuovo(nuova))
        return -4;
    CopiaFilePra(GlobaliLavoro.CartellaLavori, nuova);
    return 0;
}

namespace {

// The general data a copy carries over: description, code, dates and the addresses of the
// site, the client and the technician.
const char* const CampiDatiGenerali[] = {
    "DESCRIZION", "CODICE",    "DATA_COMM",  "DATA_INIZ",  "DATA_FINE",  "INDIR_CAN", "CAP_CAN",
    "COMUNE_CAN", "PROV_CAN",  "STATO_CAN",  "TEL_CAN",    "FAX_CAN",    "EMAIL_CAN", "NOMIN_CLI",
    "INDIR_CLI",  "CAP_CLI",   "COMUNE_CLI", "PROV_CLI",   "STATO_CLI",  "TEL_CLI",   "FAX_CLI",
    "EMAIL_CLI",  "NOMIN_TEC", "INDIR_TEC",  "CAP_TEC",    "COMUNE_TEC", "PROV_TEC",  "STATO_TEC",
    "TEL_TEC",    "FAX_TEC",   "EMAIL_TEC",  "QUALIF_TEC", "PR_ALB_TEC"};

int RigaLavoro(const Tabella& archivio, const QString& nome) {
    for (int riga = 0; riga < archivio.ContaRecord(); ++riga)
        if (!archivio.Cancellato(riga) &&
            archivio.LeggiTesto(riga, "NOME").trimmed() == nome.trimmed())
            return riga;
    return -1;
}

} // namespace

void CopiaDatiLavoro(const QString& sorgente, const QString& destinazione) {
    Tabella archivio;
    if (!archivio.Apri(ArchivioLavori()))
        return;
    const int da = RigaLavoro(archivio, sorgente);
    const int a = RigaLavoro(archivio, destinazione);
    if (da < 0 || a < 0)
        return;
    for (const char* campo : CampiDatiGenerali)
        if (archivio.PosizioneCampo(campo) >= 0)
            archivio.ScriviTesto(a, campo, archivio.LeggiTesto(da, campo));
    archivio.Chiudi();
}

int CercaOCreaLayer(const QString& nome) {
    constexpr int Bianco = 0xFFFFFF, Continua = 2;
    return AggiungiLayer(nome, Bianco, Continua, StatoCAD.ListaLayer, 0);
}

bool CopiaFileSovrascrivi(const QString& sorgente, const QString& destinazione, bool sincronizza) {
    // Copied next to the destination first and renamed over it: a failed copy never
    // leaves the destination half written.
    QString errore;
    const QString provvisorio = CopiaInTemporaneo(sorgente, destinazione, errore, sincronizza);
    // A copy shorter than its source (a full disk the copy did not notice) is no copy.
    if (provvisorio.isEmpty() || QFileInfo(provvisorio).size() != QFileInfo(sorgente).size()) {
        QFile::remove(provvisorio);
        return false;
    }
    // rename() replaces the destination in one step, read-only or not.
    if (SostituisciFile(provvisorio, destinazione, errore, sincronizza))
        return true;
    QFile::remove(provvisorio);
    return false;
}

namespace {

// The files of the job in the folder with one of the extensions, then its sections, each
// in name order, whatever the case of their names.
QStringList FileLavoroIn(const QString& nome, const QString& cartella,
                         const QStringList& estensioni) {
    const QString lavoro = nome.trimmed().toUpper();
    const QRegularExpression sezione("^" + QRegularExpression::escape(lavoro) + "_\\d{3}\\.VEZ$",
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList tabelle, sezioni;
    const QDir dir(RisolviPercorso(cartella.isEmpty() ? GlobaliLavoro.CartellaLavori : cartella));
    for (const QString& voce : dir.entryList(QDir::Files, QDir::Name)) {
        const QString base = voce.left(voce.lastIndexOf('.'));
        if (base.compare(lavoro, Qt::CaseInsensitive) == 0 &&
            estensioni.contains(EstensioneFile(voce)))
            tabelle.append(dir.filePath(voce));
        else if (sezione.match(voce).hasMatch())
            sezioni.append(dir.filePath(voce));
    }
    return tabelle + sezioni;
}

const QStringList EstensioniTabelle = {"VEW", "VEC", "VET", "VEP", "VER", "VEG", "VEF"};

} // namespace

QStringList FileTabelleLavoro(const QString& nome, const QString& cartella) {
    return FileLavoroIn(nome, cartella, EstensioniTabelle);
}

QStringList FileDelLavoro(const QString& nome, const QString& cartella) {
    return FileLavoroIn(nome, cartella,
                        EstensioniTabelle + QStringList{EstensioneImpostazioniLavoro});
}
