#include "survey/sections/group/VELGruppoSezExpNuovoLav.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/group/VELEditaInputGruppoSez.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

int AvvisoEsportazione(const QString& testo, int esito) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return esito;
}

// The points archive of the new job with what the export looks up in it: the first row at
// each plan position, as the search by exact coordinates finds it, and the names in use.
class ArchivioEsportazione {
  public:
    explicit ArchivioEsportazione(Tabella& punti) : Punti(punti) {
        for (int r = 0; r < Punti.ContaRecord(); ++r) {
            if (Punti.Cancellato(r))
                continue;
            Posizioni.insert(Chiave(Punti.LeggiReale(r, "EST"), Punti.LeggiReale(r, "NORD")), r);
            Nomi.insert(Punti.LeggiTesto(r, "NUM").trimmed().toUpper());
        }
    }
    // The row of the first point at exactly (est, nord), -1 when none.
    int Cerca(double est, double nord) const { return Posizioni.value(Chiave(est, nord), -1); }
    // The next name "X<n>" that no point has.
    QString NomeLibero() {
        QString nome;
        do
            nome = "X" + QString::number(++Ultimo);
        while (Nomi.contains(nome));
        return nome;
    }
    // A new point at (est, nord) under that name; its row, -1 when it could not be written.
    int Aggiungi(const QString& nome, double est, double nord) {
        const int r = Punti.Aggiungi();
        if (r < 0 || !Punti.ScriviTesto(r, "NUM", nome) || !Punti.ScriviReale(r, "EST", est) ||
            !Punti.ScriviReale(r, "NORD", nord))
            return -1;
        // As stored: the search compares the values the table holds.
        Posizioni.insert(Chiave(Punti.LeggiReale(r, "EST"), Punti.LeggiReale(r, "NORD")), r);
        Nomi.insert(nome.toUpper());
        return r;
    }

  private:
    static QPair<double, double> Chiave(double est, double nord) { return {est, nord}; }

    Tabella& Punti;
    QHash<QPair<double, double>, int> Posizioni;
    QSet<QString> Nomi;
    int Ultimo = 0;
};

QString TestoNota(const Tabella& sezione, int r, const QString& nomeSezione, NotaEsportazione m) {
    switch (m) {
    case NotaSezione:
        return sezione.LeggiTesto(r, "NOTA");
    case NotaNomeSezione:
        return nomeSezione;
    case NotaCodln:
        return sezione.LeggiTesto(r, "CODLN");
    case NotaNomePunto:
        return sezione.LeggiTesto(r, "PUNTOBC");
    default:
        return {};
    }
}

const char* const CampiRegistroCopiati[] = {"DISTANZA", "AR_SCAVO", "AR_RIPORTO", "AREA",
                                            "SCAVO",    "RIPORTO",  "VOLUME"};

// The points of one source section into the archive and the new section.
bool EsportaPunti(const Tabella& sorgente, const QString& nomeSorgente, const QStringList& modelli,
                  NotaEsportazione nota, ArchivioEsportazione& archivio, Tabella& punti,
                  Tabella& nuova) {
    const QStringList tutti = LeggiModelliPunti(&punti, QString());
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        if (sorgente.Cancellato(r))
            continue;
        const double est = sorgente.LeggiReale(r, "EST"), nord = sorgente.LeggiReale(r, "NORD");
        int riga = archivio.Cerca(est, nord);
        QString nome;
        if (riga >= 0) {
            nome = punti.LeggiTesto(riga, "NUM");
        } else {
            nome = archivio.NomeLibero();
            riga = archivio.Aggiungi(nome, est, nord);
            if (riga < 0)
                return false;
            // A model the section lacks is unknown at the new point, never a blank 0.
            for (const QString& modello : tutti)
                if (!punti.ScriviReale(riga, modello, QuotaSconosciuta))
                    return false;
            const QString testo = TestoNota(sorgente, r, nomeSorgente, nota);
            for (const QString& modello : modelli) {
                const double quota = sorgente.LeggiReale(r, modello);
                if (!punti.ScriviReale(riga, modello, quota))
                    return false;
                const QString colonnaNota = CercaCampoNota(punti, modello);
                if (QuotaConosciuta(quota) && !testo.isEmpty() && !colonnaNota.isEmpty() &&
                    !punti.ScriviTesto(riga, colonnaNota, testo))
                    return false;
            }
        }
        const int n = nuova.Aggiungi();
        if (n < 0 || !nuova.ScriviTesto(n, "PUNTOBC", nome) || !nuova.ScriviReale(n, "EST", est) ||
            !nuova.ScriviReale(n, "NORD", nord))
            return false;
        for (const QString& modello : modelli)
            if (!nuova.ScriviReale(n, modello, sorgente.LeggiReale(r, modello)))
                return false;
    }
    return true;
}

// A new file holding `contenuto`. Its name is free, so nothing is replaced: there is no old
// file to keep whole, nor anything to write aside first. False, with nothing left, when the
// name is taken after all or the file cannot be written.
bool ScriviFileNuovo(const QString& percorso, const QByteArray& contenuto) {
    QFile file(percorso);
    if (!PassoFile(percorso) || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (file.write(contenuto) == contenuto.size() && file.flush())
        return true;
    file.remove();
    return false;
}

// The empty new section `nome` with the model columns `modelli` in the new job's folder
// `cartella`, open in `nuova`, the points table given those it lacks: made by the services the
// first time a model list comes up, then written from the bytes of that first one (`vuote`, by
// model list), since every section of one list is made alike. 0, or the export's result after its
// message.
int PreparaSezioneVuota(Tabella& nuova, const QString& cartella, const QString& nome,
                        const QStringList& modelli, const QString& nuovoLavoro, Tabella& punti,
                        QHash<QString, QByteArray>& vuote) {
    const QString chiave = modelli.join(',');
    const QString file = cartella + nome + ".vez";
    const auto nonAperta = [] {
        return AvvisoEsportazione(Traduci("Attenzione: impossibile aprire il lavoro di "
                                          "destinazione"),
                                  3);
    };
    if (const auto vuota = vuote.constFind(chiave); vuota != vuote.cend())
        return ScriviFileNuovo(file, *vuota) && nuova.Apri(file) ? 0 : nonAperta();
    if (CreaTabellaDaStruct("SINGOLA_SEZ", file) != 0 || !nuova.Apri(file))
        return nonAperta();
    for (const QString& modello : modelli) {
        const int numero = modello.mid(5).toInt();
        if ((punti.PosizioneCampo(modello) < 0 &&
             AggiungiModelloPunti(punti, nuovoLavoro, true, numero, QuotaSconosciuta) >= 0) ||
            AggiungiModelloSezione(nuova, nuovoLavoro, numero, nome, QuotaSconosciuta) >= 0) {
            nuova.Abbandona();
            QFile::remove(file);
            return AvvisoEsportazione(Traduci("Attenzione: impossibile esportare le sezioni"), 4);
        }
    }
    if (QFile letta(file); nuova.Salva() && letta.open(QIODevice::ReadOnly))
        vuote.insert(chiave, letta.readAll());
    return 0;
}

} // namespace

int EsportaGruppoSezNuovoLavoro(const QString& filePunti, NotaEsportazione nota) {
    const QString nuovoLavoro = QFileInfo(filePunti).completeBaseName();
    const QString cartella = QFileInfo(filePunti).path() + '/';
    Tabella registro;
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".veg"))
        return AvvisoEsportazione(Traduci("Attenzione: impossibile aprire il gruppo di sezioni"),
                                  2);
    Tabella nuovoRegistro, punti;
    if (!nuovoRegistro.Apri(cartella + nuovoLavoro + ".veg"))
        return AvvisoEsportazione(Traduci("Attenzione: impossibile aprire il lavoro di "
                                          "destinazione"),
                                  3);
    if (!punti.Apri(filePunti))
        return AvvisoEsportazione(
            TraduciFormato("Attenzione: impossibile aprire il lavoro %s", {nuovoLavoro}), 3);
    ArchivioEsportazione archivio(punti);
    QHash<QString, QByteArray> vuote;
    // The folder read once for the whole export, not once for every section made.
    NomiSezioniLibere nomi(cartella, nuovoLavoro, &nuovoRegistro);
    for (int riga = 0; riga < registro.ContaRecord(); ++riga) {
        if (registro.Cancellato(riga))
            continue;
        const QString sezione = registro.LeggiTesto(riga, "SEZIONE").trimmed();
        Tabella sorgente;
        if (sezione.isEmpty() || !sorgente.Apri(GlobaliLavoro.CartellaLavori + sezione)) {
            AvvisoEsportazione(
                TraduciFormato("Attenzione: impossibile aprire la sezione %s", {sezione}), 0);
            continue;
        }
        const QStringList modelli = LeggiModelliSezione(&sorgente, QString());
        const QString nome = nomi.Prossimo();
        if (nome.isEmpty())
            return 3;
        Tabella nuova;
        const int esito =
            PreparaSezioneVuota(nuova, cartella, nome, modelli, nuovoLavoro, punti, vuote);
        if (esito != 0)
            return esito;
        if (!EsportaPunti(sorgente, QFileInfo(sezione).completeBaseName(), modelli, nota, archivio,
                          punti, nuova) ||
            !punti.Salva() || !nuova.Chiudi()) {
            nuova.Abbandona();
            QFile::remove(cartella + nome + ".vez");
            return AvvisoEsportazione(Traduci("Attenzione: impossibile esportare le sezioni"), 4);
        }
        const int r = nuovoRegistro.Aggiungi();
        bool scritta =
            r >= 0 && nuovoRegistro.ScriviTesto(r, "SEZIONE", nome + ".vez") &&
            nuovoRegistro.ScriviTesto(r, "ORIGINE", registro.LeggiTesto(riga, "ORIGINE"));
        // A blank value (never computed) stays blank.
        for (const char* campo : CampiRegistroCopiati)
            if (!registro.LeggiTesto(riga, campo).isEmpty())
                scritta = scritta &&
                          nuovoRegistro.ScriviReale(r, campo, registro.LeggiReale(riga, campo));
        if (!scritta || !nuovoRegistro.Salva())
            return AvvisoEsportazione(nuovoRegistro.Errore(), 3);
    }
    return punti.Chiudi() && nuovoRegistro.Chiudi() ? 0 : 3;
}

int CreaLavoroDaGruppoSez(QString percorso, NotaEsportazione nota) {
    // Nothing of the new job is in the jobs folder before the commit: a stop leaves it either
    // missing, its name free, or whole and listed, its register naming only its sections.
    LavoriNuovi nuovi(Traduci("Esporta sezioni su un nuovo lavoro"));
    if (nuovi.Prepara(percorso) != 0)
        return 3;
    if (const int esito = EsportaGruppoSezNuovoLavoro(nuovi.Preparato(percorso), nota); esito != 0)
        return esito;
    if (nuovi.NominaModelliSenzaNome(percorso) && nuovi.Conferma())
        return 0;
    return AvvisoEsportazione(nuovi.Errore(), 3);
}
