#include "survey/jobs/VELVerificaLavori.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// The name of the templates: fixed, in the temporary folder, where no job lives.
const QString NomeModello = QString::fromLatin1(AppoggioModelloVerifica);
const QString NomeModelloSezione =
    QString::fromLatin1(AppoggioModelloVerificaSezione).section('.', 0, 0);

struct TabellaLavoro {
    const char* Sezione;
    const char* Estensione;
    int Avanzamento; // the gauge once the table is done, in percent
};
constexpr TabellaLavoro TabelleLavoro[] = {
    {"PUNTI", ".vew", 12}, {"CONTORNI", ".vec", 24},   {"TRIANGOLI", ".vet", 36},
    {"PIANI", ".vep", 48}, {"GRUPPO_SEZ", ".veg", 60}, {"INFO", ".vef", 72},
};

QString Modello(const char* estensione) {
    return CartellaTemporaneaTabelle() + NomeModello + QString::fromLatin1(estensione);
}

QString ModelloSezione() {
    return FileAppoggio(AppoggioModelloVerificaSezione);
}

// The model columns of a table, or nothing when it does not open.
std::optional<QStringList> ModelliDellaTabella(const QString& percorso) {
    Tabella tabella;
    if (!tabella.Apri(percorso))
        return std::nullopt;
    QStringList modelli;
    for (const DefinizioneCampo& campo : tabella.Struttura())
        if (campo.Nome.left(5).toUpper() == QLatin1String("QUOTA"))
            modelli.append(campo.Nome.trimmed().toUpper());
    return modelli;
}

// Gives the empty template every model column of the job it lacks, under its own number;
// the points template first loses its own first model (the job may not have it). False at
// the first step that fails, or for a column that is not QUOTA and a number.
bool AggiungiModelli(const QString& modello, const QStringList& modelli, bool punti) {
    Tabella tabella;
    if (!tabella.Apri(modello))
        return false;
    if (punti && tabella.PosizioneCampo("QUOTA1") >= 0 &&
        EliminaModelloPunti(tabella, NomeModello, "QUOTA1") != -1)
        return false;
    for (const QString& campo : modelli) {
        if (tabella.PosizioneCampo(campo) >= 0)
            continue;
        const int numero = NumeroModello(campo);
        if (numero < 1)
            return false;
        const int esito =
            punti ? AggiungiModelloPunti(tabella, NomeModello, true, numero, QuotaSconosciuta)
                  : AggiungiModelloSezione(tabella, NomeModello, numero, NomeModelloSezione,
                                           QuotaSconosciuta);
        if (esito != -numero)
            return false;
    }
    return tabella.Chiudi();
}

class Rapporto {
  public:
    explicit Rapporto(QString& testo) : Testo(testo) { Testo.clear(); }
    void Aggiungi(const QString& riga) { Testo += " - " + Traduci(riga) + '\n'; }

  private:
    QString& Testo;
};

// The job's tables written anew, to take the place of the old ones all together at the end.
struct NuoveTabelle {
    NuoveTabelle(const QString& lavoro) : Transazione(lavoro, Traduci("Verifica del lavoro")) {}

    TransazioneLavoro Transazione;
    QStringList Tabelle; // the job's files they replace
};

// Appends the job's records to the template and writes the result to replace the table;
// false (the table as it was) when any step fails. The template is not written.
bool SostituisciConModello(const QString& modello, const QString& tabella, NuoveTabelle& nuove) {
    Tabella nuova;
    const QString percorso = RisolviPercorso(tabella);
    const bool pronta = nuova.Apri(modello) &&
                        (!EsisteFile(tabella) || nuova.AggiungiDa(percorso)) &&
                        nuove.Transazione.AggiungiCopia(nuova, percorso);
    nuova.Abbandona();
    if (pronta)
        nuove.Tabelle.append(tabella);
    return pronta;
}

// The templates of the rebuild, in the temporary folder.
void EliminaCopieModelli() {
    for (const TabellaLavoro& tabella : TabelleLavoro)
        QFile::remove(Modello(tabella.Estensione));
    QFile::remove(ModelloSezione());
}

// The job's six tables; the number of those that failed.
int AggiornaTabelle(const QString& base, Rapporto& rapporto, NuoveTabelle& nuove) {
    int errori = 0;
    const QString punti = base + ".vew";
    bool modelliPronti = true;
    if (!EsisteFile(punti)) {
        rapporto.Aggiungi("Attenzione! Quote non trovate");
    } else {
        const std::optional<QStringList> modelli = ModelliDellaTabella(RisolviPercorso(punti));
        modelliPronti = modelli && AggiungiModelli(Modello(".vew"), *modelli, true);
    }
    for (const TabellaLavoro& tabella : TabelleLavoro) {
        const QString percorso = base + tabella.Estensione;
        if (!EsisteFile(percorso))
            rapporto.Aggiungi("Attenzione! File " + percorso + " non trovato");
        const bool puntiPronti =
            QLatin1String(tabella.Estensione) != QLatin1String(".vew") || modelliPronti;
        if (!puntiPronti || !SostituisciConModello(Modello(tabella.Estensione), percorso, nuove)) {
            rapporto.Aggiungi("File " + percorso + " non aggiornato");
            ++errori;
        }
        QFile::remove(Modello(tabella.Estensione));
        AggiornaFinestraAttesa(AttesaProgresso, tabella.Avanzamento, QString());
    }
    return errori;
}

// Each single section of the job on a template of its own; the number that failed.
int AggiornaSezioni(const QString& nomeLavoro, Rapporto& rapporto, NuoveTabelle& nuove) {
    int errori = 0;
    for (const QString& sezione : FileTabelleLavoro(nomeLavoro)) {
        if (EstensioneFile(sezione) != QLatin1String("VEZ"))
            continue;
        const std::optional<QStringList> modelli = ModelliDellaTabella(sezione);
        const bool aggiornata = modelli &&
                                CreaTabellaDaStruct("SINGOLA_SEZ", ModelloSezione()) == 0 &&
                                AggiungiModelli(ModelloSezione(), *modelli, false) &&
                                SostituisciConModello(ModelloSezione(), sezione, nuove);
        if (!aggiornata) {
            rapporto.Aggiungi("File " + sezione + " non aggiornato");
            ++errori;
        }
        QFile::remove(ModelloSezione());
    }
    return errori;
}

// The tables written anew replace the job's all together, unless `errori` others could not be
// written: then none does. The number not replaced.
int SostituisciTabelle(NuoveTabelle& nuove, int errori, Rapporto& rapporto) {
    if (errori == 0 && nuove.Transazione.Conferma())
        return 0;
    for (const QString& tabella : nuove.Tabelle)
        rapporto.Aggiungi("File " + tabella + " non aggiornato");
    if (errori == 0)
        rapporto.Aggiungi(nuove.Transazione.Errore());
    return int(nuove.Tabelle.size());
}

const QString IntestazioneRapporto = QStringLiteral("  RISULTATI DELLA VERIFICA");

// The report lines of the text window: the heading, then each entry on a line of its own.
void AggiungiRighe(QStringList& righe, const QString& rapporto) {
    for (const QString& riga : rapporto.split('\n', Qt::SkipEmptyParts))
        righe.append(riga);
}

void MostraRapporto(const QStringList& righe, const QString& chiave) {
    UI().MostraFinestraTesto(Traduci("Rapporto sull' operazione di esamina tutti i lavori"), righe,
                             true, chiave, false);
}

} // namespace

int ControllaRiferimentiPunti(const QString& base, QStringList& righe) {
    Tabella punti;
    if (!punti.Apri(base + ".vew"))
        return 0;
    PuntiLetti letti(punti);
    // A deleted point is no point: every reader skips its record.
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (punti.Cancellato(r))
            letti.Nomi[size_t(r)].clear();
    const ElencoPunti elenco(letti.Nomi);
    struct TabellaRiferimenti {
        const char* Estensione;
        QStringList Campi;
        const char* Testo;
    };
    const TabellaRiferimenti tabelle[] = {
        {".vet",
         {"VERTICE_A", "VERTICE_B", "VERTICE_C"},
         "Punto %s del triangolo alla riga %s non trovato"},
        {".vec", {"PA", "PB"}, "Punto %s della linea alla riga %s non trovato"}};
    int trovati = 0;
    for (const TabellaRiferimenti& t : tabelle) {
        Tabella tabella;
        if (!tabella.Apri(base + t.Estensione))
            continue;
        for (int r = 0; r < tabella.ContaRecord(); ++r)
            for (const QString& campo : t.Campi) {
                if (tabella.Cancellato(r))
                    break;
                const QString nome = NomeNormalizzato(tabella.LeggiTesto(r, campo));
                if (!nome.isEmpty() && elenco.Cerca(nome) >= 0)
                    continue;
                if (++trovati <= LimiteErroriControllo)
                    righe.append(
                        TraduciFormato(t.Testo, {nome, QString::number(Tabella::Recno(r))}));
            }
    }
    if (trovati > LimiteErroriControllo)
        righe.append(TraduciFormato("Altri %s punti non trovati",
                                    {QString::number(trovati - LimiteErroriControllo)}));
    return trovati;
}

int ControllaRiferimentiSezioni(const QString& base, QStringList& righe) {
    Tabella registro;
    if (!registro.Apri(base + ".veg"))
        return 0;
    const QString cartella = QFileInfo(base).path() + '/';
    int trovati = 0;
    for (int r = 0; r < registro.ContaRecord(); ++r) {
        const QString sezione = registro.LeggiTesto(r, "SEZIONE").trimmed();
        if (registro.Cancellato(r) ||
            (!sezione.isEmpty() && QFileInfo(RisolviPercorso(cartella + sezione)).isFile()))
            continue;
        if (++trovati <= LimiteErroriControllo)
            righe.append(TraduciFormato("Sezione %s della riga %s del registro non trovata",
                                        {sezione, QString::number(Tabella::Recno(r))}));
    }
    if (trovati > LimiteErroriControllo)
        righe.append(TraduciFormato("Altre %s sezioni non trovate",
                                    {QString::number(trovati - LimiteErroriControllo)}));
    return trovati;
}

int AggiornaStrutturaLavoro(const QString& nomeLavoro, int numero, QString& testo) {
    UI().CursoreAttesa(true);
    Rapporto rapporto(testo);
    AggiornaFinestraAttesa(AttesaApri, 0,
                           Traduci("Verifica del lavoro n° ") + QString::number(numero) +
                               Traduci(" in corso..."));
    AggiornaFinestraAttesa(AttesaMassimo, 100, QString());
    const QString lavoro = nomeLavoro.trimmed().toUpper();
    const QString base = GlobaliLavoro.CartellaLavori + lavoro;
    // What an interrupted change left is put right first; a job that cannot be is not touched.
    const bool recuperato = RecuperaLavoro(lavoro);
    int errori = recuperato ? 0 : 1;
    if (recuperato)
        for (const TabellaLavoro& tabella : TabelleLavoro)
            errori += CreaTabellaDaStruct(tabella.Sezione, Modello(tabella.Estensione)) != 0;
    // Without every template the job's tables are not touched at all.
    if (errori == 0) {
        NuoveTabelle nuove(lavoro);
        errori += AggiornaTabelle(base, rapporto, nuove);
        errori += AggiornaSezioni(lavoro, rapporto, nuove);
        errori += SostituisciTabelle(nuove, errori, rapporto);
        AggiornaFinestraAttesa(AttesaProgresso, 96, QString());
    }
    EliminaCopieModelli();
    QStringList righeMancanti;
    const int mancanti = errori == 0 ? ControllaRiferimentiPunti(base, righeMancanti) : 0;
    const int sezioniMancanti = errori == 0 ? ControllaRiferimentiSezioni(base, righeMancanti) : 0;
    for (const QString& riga : righeMancanti)
        rapporto.Aggiungi(riga);
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    UI().CursoreAttesa(false);
    if (errori > 0)
        rapporto.Aggiungi("Il lavoro " + base + " NON è stato aggiornato correttamente!");
    if (errori == 0 && mancanti > 0)
        rapporto.Aggiungi(TraduciFormato("Il lavoro %s ha %s riferimenti a punti inesistenti in "
                                         "triangoli o linee!",
                                         {base, QString::number(mancanti)}));
    if (errori == 0 && sezioniMancanti > 0)
        rapporto.Aggiungi(TraduciFormato("Il lavoro %s ha %s righe del registro delle sezioni "
                                         "che nominano sezioni inesistenti!",
                                         {base, QString::number(sezioniMancanti)}));
    if (errori == 0 && mancanti == 0 && sezioniMancanti == 0)
        rapporto.Aggiungi("Il lavoro " + base + " è stato aggiornato!");
    return 1;
}

void VerificaLavoroSelezionato() {
    const QString lavoro = LavoroSelezionato();
    if (lavoro.isEmpty())
        return;
    QStringList righe{Traduci(IntestazioneRapporto), QString()};
    QString rapporto;
    AggiornaStrutturaLavoro(lavoro, StatoImpostaLavoro.Elenco.Riga, rapporto);
    AggiungiRighe(righe, rapporto);
    MostraRapporto(righe, QStringLiteral("CHECKJOB_SINGLE"));
}

void VerificaTuttiLavori() {
    if (StatoImpostaLavoro.TagVerificaTutto == 0 &&
        MostraMessaggio(Traduci("Eseguire il controllo su tutti i lavori?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QStringList righe{Traduci(IntestazioneRapporto), QString()};
    const TElencoLavori elenco = StatoImpostaLavoro.Elenco;
    for (int riga = 1; riga < elenco.Celle.size(); ++riga) {
        QString rapporto;
        AggiornaStrutturaLavoro(elenco.Celle[riga].value(1).trimmed().toUpper(), riga, rapporto);
        AggiungiRighe(righe, rapporto);
    }
    MostraRapporto(righe, QStringLiteral("CHECKJOB_ALL"));
}
