/*
 * Copies the elevations of one model's triangles into that model's column for the points known in
 * another model, and can undo this later. EseguiProiezioneTraModelli reads the base points into a
 * vector that matches the table row by row, replaces their elevations in memory, and writes them
 * into a reopened, still unsaved points table. ScriviConTriangoli then triangulates again and
 * commits points, lines, triangles and settings together. CercaEliminaProiezioni takes the same
 * last step after setting the recorded values back to unknown, so both depend on the list of names
 * kept in the job's settings.
 */
#include "survey/contours/VELProiettaPuntiTraModelli.h"

#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/contours/VELProiettaPolDTM.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// The model column a point was projected into, by the point's name: what the removal of the
// projections puts back to an unknown elevation.
constexpr Impostazione<QString> ColonnaProiettata{FileImpostazioniLavoro, "PROIEZIONI", "%1", ""};
using Proiezione = ImpostazioniProiezione;
constexpr CampoImpostazioni<Proiezione> CampiProiezione[] = {
    {"VOLUMI", "Proiez_QuotaScon", &Proiezione::QuotaScon, false},
    {"VOLUMI", "Proiez_Quota_Iniziale", &Proiezione::QuotaIniziale, ""},
    {"VOLUMI", "Proiez_Quota_Progetto", &Proiezione::QuotaProgetto, ""},
};
constexpr GruppoImpostazioni<Proiezione> ImpostazioniProiezioneTraModelli{FileImpostazioniRilievo,
                                                                          CampiProiezione};

// The parts are joined with no separator, so CartellaLavori has to end with one.
QString FileTabella(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + QLatin1String(estensione);
}

void ErroreApertura() {
    MostraMessaggio(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONWARNING);
}

// Unknown is a very high number, not an empty field: 125.40 is known, while 999999.999 and
// anything above it is not. The tolerance keeps a slightly rounded marker from passing as a real
// elevation.
bool Nota(double quota) {
    return quota < QuotaSconosciuta - TolleranzaGeometrica;
}

// A description that older jobs marked: "Proiez QUOTAn".
QString ColonnaMarcata(const QString& descrizione) {
    if (!descrizione.contains("Proiez") || !descrizione.contains("QUOTA"))
        return QString();
    // Runs of spaces are collapsed first, so "Proiez   QUOTA2" still has QUOTA2 as its second
    // word.
    return descrizione.simplified().section(' ', 1, 1);
}

// The points table `punti`, open with its new values, lands in one change named `operazione`
// with every model triangulated again from it and with `impostazioni` done to the job's
// settings. A run that finds no model with a boundary has said why: the points land all the
// same, the triangles as they were. Any other stop leaves the job as it was. Whether the change
// landed.
bool ScriviConTriangoli(Tabella& punti, const QString& operazione,
                        const ModificaImpostazioni& impostazioni) {
    const QString cartella = CartellaTemporaneaTabelle();
    const QString fileTriangoli = FileAppoggio(AppoggioProiezioneTriangoli);
    Tabella linee, triangoli;
    // Every way out passes here. The tables are let go before the scratch file is removed, since
    // Windows refuses to delete a file that is open.
    const auto lascia = [&](bool scritto) {
        for (Tabella* t : {&punti, &linee, &triangoli})
            t->Abbandona();
        QFile::remove(fileTriangoli);
        return scritto;
    };
    if (!linee.Apri(FileTabella(".vec"))) {
        ErroreApertura();
        return lascia(false);
    }
    QDir().mkpath(cartella);
    QStringList modelli = LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
    for (QString& m : modelli)
        m = m.trimmed().toUpper();
    // A job without models takes the same path as one without boundaries: its points are still
    // committed, with no triangulation tried.
    const int codice =
        modelli.isEmpty() ? int(SenzaContorni)
                          : TriangolaNellaModifica(modelli, punti, linee, fileTriangoli, triangoli);
    // The new elevations exist only in the open table so far, so abandoning it is enough to leave
    // the job unchanged.
    if (codice != ElaborazioneFinita && codice != SenzaContorni) {
        UI().AggiungiRigaMessaggio(Traduci("Quote non modificate: il lavoro non è cambiato"));
        return lascia(false);
    }
    TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro, operazione);
    transazione.Aggiungi(punti);
    transazione.Aggiungi(linee);
    // Both branches carry `impostazioni`, so the list of projected points changes in the same
    // commit as the elevations it describes.
    if (codice == ElaborazioneFinita)
        AggiungiTriangolazione(transazione, triangoli, QString(), impostazioni);
    else
        AggiungiImpostazioniLavoro(transazione, impostazioni);
    const bool scritto = transazione.Conferma();
    if (!scritto)
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
    // Only after Conferma, which still needs the tables added to the transaction.
    lascia(scritto);
    // Redrawn only when new triangles have landed; without a boundary the stored ones have not
    // changed.
    if (scritto && codice == ElaborazioneFinita)
        DisegnaTriangoliStrati(255, 0, -1);
    return scritto;
}

} // namespace

bool LeggiPuntiModello(std::vector<TPunto>& punti, const QString& base) {
    Tabella tabella;
    if (!tabella.Apri(FileTabella(".vew")) || tabella.PosizioneCampo(base) < 0) {
        ErroreApertura();
        return false;
    }
    const int colonna = tabella.PosizioneCampo(base);
    bool conQuote = false;
    // Stops at the first known elevation: one is enough to go on, and the warning comes before
    // `punti` is cleared.
    for (int r = 0; r < tabella.ContaRecord() && !conQuote; ++r)
        conQuote = !tabella.Cancellato(r) && Nota(tabella.LeggiReale(r, colonna));
    if (!conQuote) {
        MostraMessaggio(Traduci("Non sono presenti quote su cui proiettare"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    punti.clear();
    const FaseAttesa attesa(Traduci("Calcolo nuova quota"), tabella.ContaRecord());
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        TPunto p;
        p.Est = tabella.LeggiReale(r, "EST");
        p.Nord = tabella.LeggiReale(r, "NORD");
        p.Quota = tabella.LeggiReale(r, colonna);
        // Deleted records are added too, marked as not known, so that punti[r] stays record r.
        // ScriviQuoteProiezione relies on this match, and skipping them here would shift the
        // elevations onto other points.
        p.QuotaNota = !tabella.Cancellato(r) && Nota(p.Quota);
        punti.push_back(p);
        attesa.Avanza(r + 1);
    }
    return true;
}

// Expects Proiettato false on entry, as LeggiPuntiModello leaves it; a value left true would keep
// a point out of the count of those outside.
int CalcolaQuoteProiezione(std::vector<TPunto>& punti, const IndiceTriangoli& indice) {
    int fuori = 0;
    std::vector<int> candidati;
    for (TPunto& p : punti) {
        if (!p.QuotaNota)
            continue;
        indice.Candidati(p.Est, p.Nord, p.Est, p.Nord, candidati);
        // There is no stop at the first hit, so a later triangle overwrites an earlier one: if
        // triangles 3 and 7 share the side under the point, the elevation of 7 stays. Overwriting
        // Quota does not disturb the search, which uses plan position only.
        for (int i : candidati) {
            const TriangoloProiezione& t = indice.Triangoli()[size_t(i)];
            if (!ControllaPuntoInTriangolo(p.Est, p.Nord, 0, t.X[0], t.Y[0], t.Z[0], t.X[1], t.Y[1],
                                           t.Z[1], t.X[2], t.Y[2], t.Z[2]))
                continue;
            p.Quota = CalcolaQuotaPianoTrePunti(p.Est, p.Nord, t.X[0], t.Y[0], t.Z[0], t.X[1],
                                                t.Y[1], t.Z[1], t.X[2], t.Y[2], t.Z[2]);
            p.Proiettato = true;
        }
        fuori += p.Proiettato ? 0 : 1;
    }
    return fuori;
}

// Matches by row number, so the table must have the same physical order as when `punti` was read.
// With `soloSconosciute`, a point at 102.5 in the reference column keeps it and is not named,
// which also protects it from a later removal.
QStringList ScriviQuoteProiezione(Tabella& tabella, const std::vector<TPunto>& punti,
                                  const QString& riferimento, bool soloSconosciute) {
    const int colonna = tabella.PosizioneCampo(riferimento);
    QStringList nomi;
    const FaseAttesa attesa(Traduci("Calcolo nuova quota"), tabella.ContaRecord());
    for (int r = 0; r < tabella.ContaRecord() && r < int(punti.size()); ++r) {
        const TPunto& p = punti[size_t(r)];
        if (!p.Proiettato || (soloSconosciute && Nota(tabella.LeggiReale(r, colonna))))
            continue;
        tabella.ScriviReale(r, colonna, p.Quota);
        // Trimmed because the removal looks the points up by trimmed name.
        nomi.append(tabella.LeggiTesto(r, "NUM").trimmed());
        attesa.Avanza(r + 1);
    }
    return nomi;
}

// Works in two ways: without `elimina` it only looks and writes nothing; with it, the same scan
// also resets values. The result says whether projections were found.
bool CercaEliminaProiezioni(bool elimina) {
    AccessoIni impostazioni(ColonnaProiettata.File());
    const QStringList registrati = impostazioni.ChiaviSezione(ColonnaProiettata.Voce);
    Tabella tabella;
    if (!tabella.Apri(FileTabella(".vew"))) {
        ErroreApertura();
        return false;
    }
    QHash<QString, QString> colonne;
    for (const QString& nome : registrati) {
        // Selects the entry of this point, as ColonnaProiettata has the point name in place of a
        // fixed key.
        impostazioni.ImpostaParte(nome);
        colonne.insert(nome.trimmed(), impostazioni.Leggi(ColonnaProiettata));
    }
    bool trovate = !registrati.isEmpty();
    {
        const FaseAttesa attesa(Traduci("Elaborazione in corso"), tabella.ContaRecord());
        for (int r = 0; r < tabella.ContaRecord(); ++r) {
            if (tabella.Cancellato(r))
                continue;
            const QString marcata = ColonnaMarcata(tabella.LeggiTesto(r, "DESCRIZION"));
            trovate = trovate || !marcata.isEmpty();
            if (!elimina)
                continue;
            // The recorded column wins and the old mark is only the fallback. A point listed under
            // QUOTA3 whose description says "Proiez QUOTA2" has QUOTA3 reset and QUOTA2 left
            // alone.
            const QString colonna =
                colonne.value(tabella.LeggiTesto(r, "NUM").trimmed(), marcata).trimmed();
            if (!colonna.isEmpty() && tabella.PosizioneCampo(colonna) >= 0)
                tabella.ScriviReale(r, colonna, QuotaSconosciuta);
            if (!marcata.isEmpty())
                tabella.ScriviTesto(r, "DESCRIZION", QString());
            attesa.Avanza(r + 1);
        }
    }
    if (!elimina)
        return trovate;
    // The list is cleared in `copia`, the settings handed over by the change, and not through the
    // accessor opened above, so that it goes together with the reset elevations.
    ScriviConTriangoli(tabella, Traduci("Eliminazione delle proiezioni"), [](const QString& copia) {
        AccessoIni impostazioni(copia);
        impostazioni.EliminaSezione(ColonnaProiettata.Voce);
        impostazioni.Conferma();
        return true;
    });
    return trovate;
}

ImpostazioniProiezione LeggiImpostazioniProiezione() {
    return ImpostazioniProiezioneTraModelli.Leggi();
}

void ScriviImpostazioniProiezione(const ImpostazioniProiezione& i) {
    ImpostazioniProiezioneTraModelli.Scrivi(i);
}

int EseguiProiezioneTraModelli() {
    const ImpostazioniProiezione i = LeggiImpostazioniProiezione();
    const QString base = i.QuotaIniziale.trimmed(), riferimento = i.QuotaProgetto.trimmed();
    // Projecting a model onto itself is refused along with missing columns, before any table is
    // opened.
    if (base.isEmpty() || riferimento.isEmpty() || base == riferimento)
        return -1;
    Clessidra clessidra;
    std::vector<TPunto> punti;
    if (!LeggiPuntiModello(punti, base))
        return -1;
    Tabella triangoli;
    std::vector<TriangoloProiezione> riferimenti;
    // A triangles table that does not open leaves `riferimenti` empty, so it ends in the same
    // message as a model without triangles.
    if (triangoli.Apri(FileTabella(".vet"))) {
        const FaseAttesa attesa(Traduci("Lettura triangoli"), 1);
        riferimenti = TriangoliModello(triangoli, riferimento.toUpper());
    }
    // Closed before the later steps build and commit a new triangulation.
    triangoli.Chiudi();
    if (riferimenti.empty()) {
        MostraMessaggio(TraduciFormato("Triangoli in %s non presenti", {riferimento}),
                        MB_OK | MB_ICONWARNING);
        return -1;
    }
    // The triangles are moved into the index, so `riferimenti` must not be read after this line.
    const int fuori = CalcolaQuoteProiezione(punti, IndiceTriangoli(std::move(riferimenti)));
    // Opened again because LeggiPuntiModello used a table of its own. This one holds the new
    // values unsaved until ScriviConTriangoli commits or abandons them.
    Tabella tabella;
    if (!tabella.Apri(FileTabella(".vew")) || tabella.PosizioneCampo(riferimento) < 0) {
        ErroreApertura();
        return -1;
    }
    const QStringList nomi = ScriviQuoteProiezione(tabella, punti, riferimento, i.QuotaScon);
    if (fuori > 0)
        MostraMessaggio(TraduciFormato("Attenzione: %s punti sono fuori dai triangoli di %s: la "
                                       "loro quota in %s non è stata modificata",
                                       {QString::number(fuori), riferimento, riferimento}),
                        MB_OK | MB_ICONWARNING);
    const bool scritto =
        ScriviConTriangoli(tabella, Traduci("Proiezione tra modelli"), [&](const QString& copia) {
            AccessoIni impostazioni(copia);
            // With points 12 and 15 projected into QUOTA2 this records 12=QUOTA2 and 15=QUOTA2,
            // which is what CercaEliminaProiezioni reads back.
            for (const QString& nome : nomi) {
                impostazioni.ImpostaParte(nome);
                impostazioni.Scrivi(ColonnaProiettata, riferimento);
            }
            return impostazioni.Conferma();
        });
    // Zero is a valid result: the change landed but no point qualified. The count is given only
    // when the commit succeeded.
    return scritto ? int(nomi.size()) : -1;
}

void ProiettaPuntiTraModelli() {
    if (ServiziRilievo.DialogoProiezione())
        EseguiProiezioneTraModelli();
}
