#include "survey/jobs/VELSalvaLavoro.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString Maiuscolo(const QString& testo) {
    return testo.trimmed().toUpper();
}

bool StessaCartella(const QString& a, const QString& b) {
    const QString ca = QFileInfo(RisolviPercorso(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(RisolviPercorso(b)).canonicalFilePath();
}

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

void NonCopiati(const QString& lavoro) {
    Avvisa(TraduciFormato("Alcuni file del lavoro %s non sono stati copiati", {lavoro}));
}

// Whether the job is in the jobs archive; nothing when the archive does not open.
std::optional<bool> InArchivio(const QString& nome) {
    Tabella archivio;
    if (ApriTabella(archivio, ArchivioLavori()) != 0)
        return std::nullopt;
    return RigaLavoroInArchivio(archivio, nome) >= 0;
}

// Copies the job's files from `cartella` into the jobs folder under their own names,
// writable; true when all were copied.
bool CopiaInCartellaLavori(const QString& nome, const QString& cartella) {
    return CopiaFileLavoroConNome(FileTabelleLavoro(nome, cartella), nome, nome,
                                  GlobaliLavoro.CartellaLavori);
}

// The first live record of a saved job's archive copy, checked: a DBF with a NOME field and
// a record. The copy is made writable in the temporary folder, since saved jobs may come
// from read-only media. -1 (the user told, naming the file) when it is not one.
int PreparaRecordSalvato(const QString& salvato, const QString& copia, Tabella& tabella) {
    QFile::remove(copia);
    int record = -1;
    if (QFile::copy(RisolviPercorso(salvato), copia) &&
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner) && tabella.Apri(copia) &&
        tabella.PosizioneCampo("NOME") >= 0) {
        for (int r = 0; r < tabella.ContaRecord() && record < 0; ++r)
            if (!tabella.Cancellato(r))
                record = r;
    }
    if (record < 0) {
        tabella.Chiudi();
        QFile::remove(copia);
        Avvisa(TraduciFormato("Il file %s non contiene i dati di un lavoro salvato: nessun lavoro "
                              "caricato",
                              {salvato}));
    }
    return record;
}

// The archive record of the loaded job: the saved one (named `nome` whatever it held) or,
// without a saved record, one holding the name alone. False when the archive refused it.
bool RegistraLavoro(const QString& nome, Tabella* salvato, int record) {
    Tabella archivio;
    if (ApriTabella(archivio, ArchivioLavori()) != 0)
        return false;
    bool registrato = false;
    if (salvato) {
        registrato =
            salvato->ScriviTesto(record, "NOME", nome) && salvato->Salva() &&
            archivio.AggiungiDa(*salvato, "RECNO() == " + QString::number(Tabella::Recno(record)));
    } else {
        const int riga = archivio.Aggiungi();
        registrato = riga >= 0 && archivio.ScriviTesto(riga, "NOME", nome);
    }
    return ChiudiTabella(archivio) == 0 && registrato;
}

} // namespace

void SalvaLavoro(const QString& nomeLavoro) {
    const QString lavoro = Maiuscolo(nomeLavoro);
    if (lavoro.isEmpty() || !InArchivio(lavoro).value_or(false))
        return;
    // A change of the job left unfinished is put right first: a copy of the tables as it
    // left them would mix old and new.
    if (!RecuperaLavoro(lavoro))
        return;
    QString cartella = UI().ScegliCartella(TraduciFormato("Salva lavoro %s in", {lavoro}),
                                           GlobaliLavoro.CartellaLavori)
                           .trimmed();
    if (cartella.isEmpty() || StessaCartella(cartella, GlobaliLavoro.CartellaLavori))
        return;
    cartella = AggiungiBarraFinale(cartella);
    if (EsisteFile(cartella + lavoro + ".vew") &&
        UI().MessageBox(StatoCAD.IntestazioneProgramma,
                        TraduciFormato("Attenzione il lavoro %s esiste già in %s! Continuare "
                                       "l'operazione?",
                                       {lavoro, cartella}),
                        MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    Clessidra clessidra;
    const QString salvato = RisolviPercorso(cartella + lavoro + ".ves");
    bool creato = CreaTabellaDaStruct("GENERALE", salvato) == 0;
    if (creato) {
        Tabella tabella;
        creato = tabella.Apri(salvato) &&
                 tabella.AggiungiDa(ArchivioLavori(), FiltroLavoro(lavoro)) &&
                 tabella.ContaRecord() == 1 && tabella.Chiudi();
    }
    if (!creato) {
        QFile::remove(salvato);
        Avvisa(TraduciFormato("Non è possibile creare il lavoro %s in %s", {lavoro, cartella}));
        return;
    }
    if (!CopiaFileLavoroConNome(FileTabelleLavoro(lavoro), lavoro, lavoro, cartella))
        NonCopiati(lavoro);
}

void CaricaLavoro() {
    QString percorso = ZovIni::PercorsoServer.Valore();
    if (percorso.isEmpty())
        percorso = UI().ScegliFileDaAprire(Traduci("Carica lavoro"), GlobaliLavoro.CartellaLavori,
                                           Traduci("Info su lavoro Velmar") + " (*.ves *.VES);;" +
                                               Traduci("Lavoro Velmar") + " (*.vew *.VEW);;" +
                                               Traduci("Tutti i files") + " (*)")
                       .trimmed();
    if (percorso.isEmpty())
        return;
    // Only the file's own name counts: folders such as ~/.local hold dots too.
    const QFileInfo scelto(percorso);
    QString nomeFile = Maiuscolo(scelto.fileName());
    if (!nomeFile.contains('.'))
        nomeFile += ".VES";
    const QString estensione = EstensioneFile(nomeFile);
    if (estensione != QLatin1String("VES") && estensione != QLatin1String("VEW"))
        return Avvisa(Traduci("Estensione del file non valida"));
    const QString lavoro = nomeFile.left(nomeFile.lastIndexOf('.'));
    if (lavoro.isEmpty())
        return Avvisa(Traduci("Nome di file non valido"));
    if (!ControllaCaratteriNomeLavoro(lavoro))
        return;
    const QString origine = AggiungiBarraFinale(scelto.absolutePath());
    const QString salvato = origine + lavoro + ".ves";
    if (!EsisteFile(salvato) && !EsisteFile(origine + lavoro + ".vew"))
        return Avvisa(TraduciFormato("File %s non trovato !", {percorso}));

    // A saved record that is no job's is refused before anything else happens.
    const QString copiaRecord = FileAppoggio(AppoggioRecordLavoro);
    Tabella record;
    const int riga = EsisteFile(salvato) ? PreparaRecordSalvato(salvato, copiaRecord, record) : -1;
    if (EsisteFile(salvato) && riga < 0)
        return;
    const auto abbandona = [&] {
        record.Chiudi();
        QFile::remove(copiaRecord);
    };
    const std::optional<bool> esiste = InArchivio(lavoro);
    if (!esiste)
        return abbandona();
    QString nome = lavoro;
    if (*esiste) {
        if (UI().MessageBox(Traduci("Attenzione"),
                            TraduciFormato("Il lavoro %s esiste già! \nCaricarlo con un nome "
                                           "diverso?",
                                           {lavoro}),
                            MB_YESNO | MB_ICONQUESTION) == IDNO)
            return abbandona();
        const QString nuovo =
            UI().ScegliFileDaSalvare(Traduci("Cambia nome lavoro"), GlobaliLavoro.CartellaLavori,
                                     Traduci("Lavori Velmar") + " (*.vew *.VEW);;" +
                                         Traduci("Tutti i files") + " (*)")
                .trimmed();
        if (nuovo.isEmpty() || !ControllaNomeLavoro(nuovo))
            return abbandona();
        nome = Maiuscolo(QFileInfo(nuovo).completeBaseName());
        if (InArchivio(nome).value_or(true)) {
            abbandona();
            return Avvisa(TraduciFormato("Attenzione il lavoro %s esiste già!", {nome}));
        }
    }
    // A load under another name renames the job on purpose: no imprecision to report.
    if (riga >= 0 && nome == lavoro) {
        const QString memorizzato = Maiuscolo(record.LeggiTesto(riga, "NOME"));
        if (memorizzato != lavoro)
            MostraMessaggio(QStringLiteral("RILEVATA E CORRETTA UN'IMPRECISIONE\n\nIl nome "
                                           "del lavoro %1 era diverso dal nome del file %2")
                                .arg(memorizzato, lavoro),
                            MB_OK | MB_ICONQUESTION);
    }

    Clessidra clessidra;
    // Under another name the copies are staged in the temporary folder first, renamed.
    const QString temporanea = CartellaTemporaneaTabelle();
    const bool rinominato = nome != lavoro;
    bool copiati = true;
    QString sorgente = origine;
    const auto eliminaCopie = [&] {
        for (const QString& file : FileTabelleLavoro(nome, temporanea))
            QFile::remove(file);
    };
    if (rinominato) {
        // Copies left there by an earlier load that stopped half-way are not this job's.
        eliminaCopie();
        copiati =
            CopiaFileLavoroConNome(FileTabelleLavoro(lavoro, origine), lavoro, nome, temporanea);
        const QString registro = temporanea + nome + ".veg";
        if (EsisteFile(registro))
            copiati = RinominaSezioniRegistro(RisolviPercorso(registro), lavoro, nome) && copiati;
        sorgente = temporanea;
    }
    const bool registrato = RegistraLavoro(nome, riga >= 0 ? &record : nullptr, riga);
    abbandona();
    if (registrato && !StessaCartella(sorgente, GlobaliLavoro.CartellaLavori))
        copiati = CopiaInCartellaLavori(nome, sorgente) && copiati;
    if (rinominato)
        eliminaCopie();
    if (!registrato)
        MostraErrore(
            TraduciFormato("Impossibile registrare il lavoro %s nella tabella dei lavori", {nome}),
            MB_OK | MB_ICONERROR);
    else if (!copiati)
        NonCopiati(nome);
    CaricaElencoLavori(false);
}
