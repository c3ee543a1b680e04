/*
 * Builds a new job out of some of the current job's models by copying two tables, the triangles
 * first and then the points, into files prepared by LavoriNuovi. RicomponiModelli drives the run:
 * it checks the jobs archive, prepares the new files, has CompletaRicomposizione fill them, and
 * commits only when every step before has succeeded. The list from ModelliScelti serves both
 * copies, as a filter on the triangle rows and as the point columns to read. A failure at any step
 * is passed up as false, so the commit is not reached.
 */
#include "survey/volumes/VELVolOpzAvaRicomponi.h"

#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <QFileInfo>
#include <vector>

namespace {

const QString ModelloRicomposto = QStringLiteral("QUOTA1");

// The extension comes with its dot, and the jobs folder is joined as it stands, with no separator
// added.
QString FileRicomposizione(const QString& lavoro, const char* estensione) {
    return GlobaliLavoro.CartellaLavori + lavoro + QString::fromLatin1(estensione);
}

// The columns of the chosen models, in the points table's order.
QStringList ModelliScelti(const QString& scelta) {
    const QStringList modelli = LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    QStringList scelti;
    // Position i of the choice goes with model i: with three models "101" takes the first and the
    // third. A choice shorter than the list leaves the remaining models out, and characters past
    // the last model are ignored.
    for (qsizetype i = 0; i < modelli.size() && i < scelta.size(); ++i)
        if (scelta[i] == '1')
            scelti << modelli[i].trimmed().toUpper();
    return scelti;
}

// Appends one row per live triangle whose model is among the chosen. It stops at the first row
// that fails, leaving the earlier rows in the destination, so the caller must not commit after
// false.
bool CopiaTriangoli(const Tabella& sorgente, Tabella& destinazione, const QStringList& scelti) {
    AggiornaFinestraAttesa(AttesaMassimo, sorgente.ContaRecord(), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Salvataggio triangoli su nuovo lavoro..."));
    static const char* const Testi[] = {"VERTICE_A", "VERTICE_B", "VERTICE_C"};
    static const char* const Reali[] = {
        "XA",      "YA",       "ZA",       "XB",        "YB",      "ZB",      "XC",
        "YC",      "ZC",       "AREA",     "AREA_INCL", "AREA1",   "AREA2",   "AREA3",
        "NZA",     "NZB",      "NZC",      "STERRO",    "STERRO1", "STERRO2", "STERRO3",
        "RIPORTO", "RIPORTO1", "RIPORTO2", "RIPORTO3",  "ZR1",     "ZR2",     "ZR3"};
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        // Moved before the filter, so rows passed over count too and the gauge ends at its
        // maximum.
        AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
        if (sorgente.Cancellato(r) ||
            !scelti.contains(sorgente.LeggiTesto(r, "QUOTA").trimmed().toUpper()))
            continue;
        const int n = destinazione.Aggiungi();
        // Each write hangs on the ones before it: when no row could be added, n is negative and
        // nothing is written to it.
        bool scritto = n >= 0 && destinazione.ScriviTesto(n, "QUOTA", ModelloRicomposto) &&
                       destinazione.ScriviTesto(n, "TMP", QString());
        for (const char* campo : Testi)
            scritto = scritto && destinazione.ScriviTesto(n, campo, sorgente.LeggiTesto(r, campo));
        // A numeric field the source table lacks is passed over without failing the row; one that
        // is present must be written.
        for (const char* campo : Reali)
            scritto =
                scritto && (sorgente.PosizioneCampo(campo) < 0 ||
                            destinazione.ScriviReale(n, campo, sorgente.LeggiReale(r, campo)));
        if (!scritto)
            return false;
    }
    return true;
}

bool CopiaPunti(const Tabella& sorgente, Tabella& destinazione, const QString& nuovoLavoro,
                const QStringList& scelti) {
    AggiornaFinestraAttesa(AttesaMassimo, sorgente.ContaRecord(), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Salvataggio punti su nuovo lavoro..."));
    std::vector<QuotaDaScrivere> quote;
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
        if (sorgente.Cancellato(r))
            continue;
        // A point yields one entry per chosen model where its elevation is known, in the order of
        // the choice. Known at 10 in the first and 12 in the second, it gives two entries, 10 then
        // 12; that order decides which value stays.
        for (const QString& modello : scelti) {
            const double z = sorgente.LeggiReale(r, modello);
            if (QuotaConosciuta(z))
                quote.push_back({sorgente.LeggiTesto(r, "NUM").trimmed(),
                                 sorgente.LeggiReale(r, "EST"), sorgente.LeggiReale(r, "NORD"), z,
                                 QString()});
        }
    }
    const std::vector<bool> scritti =
        ScriviQuotePunti(destinazione, nuovoLavoro, quote, ModelloRicomposto, true, false);
    // One elevation not written fails the whole copy; with no entries at all the result is true.
    return std::all_of(scritti.begin(), scritti.end(), [](bool s) { return s; });
}

// The prepared job `percorso` filled with the chosen models; false at the first failure (the
// user was told).
bool CompletaRicomposizione(const LavoriNuovi& nuovi, const QString& percorso,
                            const QStringList& scelti) {
    // Only the last extension is dropped, so a job "rilievo.2" keeps its full name from
    // "rilievo.2.vew".
    const QString nuovo = QFileInfo(percorso).completeBaseName();
    Tabella triangoli, nuoviTriangoli, nuoviPunti, punti;
    const bool aperte =
        ApriTabella(triangoli, FileRicomposizione(GlobaliLavoro.NomeLavoro, ".vet")) == 0 &&
        ApriTabella(nuoviTriangoli, nuovi.Preparato(FileRicomposizione(nuovo, ".vet"))) == 0 &&
        ApriTabella(nuoviPunti, nuovi.Preparato(percorso)) == 0 &&
        ApriTabella(punti, FileRicomposizione(GlobaliLavoro.NomeLavoro, ".vew")) == 0;
    AggiornaFinestraAttesa(AttesaApri, 0, Traduci("Caricamento dati..."));
    // The new tables are closed inside the chain because a failed close must count as a failed
    // copy, before the commit is tried.
    const bool fatto = aperte && CopiaTriangoli(triangoli, nuoviTriangoli, scelti) &&
                       nuoviTriangoli.Chiudi() && CopiaPunti(punti, nuoviPunti, nuovo, scelti) &&
                       nuoviPunti.Chiudi();
    // Reached on success and failure alike, as the window was opened even when a table did not
    // open; it closes before the error message appears.
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (!fatto)
        MostraMessaggio(Traduci("Errore: Impossibile continuare"), MB_OK | MB_ICONERROR);
    return fatto;
}

} // namespace

bool LavoroScomposto() {
    return LavoroIni::Scomposto.Valore();
}

int RicomponiModelli(const QString& nomeLavoro, const QString& scelta) {
    // Opened only to learn whether the archive can be reached; the table's scope ends with this
    // if, before the new job is prepared.
    if (Tabella archivio; !archivio.Apri(ArchivioLavori())) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei lavori (3)"),
                        MB_OK | MB_ICONWARNING);
        return RicomposizioneRifiutata;
    }
    // Nothing of the new job is in the jobs folder before the commit: a stop leaves it either
    // missing, its name free, or whole and listed.
    LavoriNuovi nuovi(Traduci("Ricomposizione modelli"));
    QString percorso = FileRicomposizione(nomeLavoro.trimmed(), ".vew");
    if (nuovi.Prepara(percorso) != 0)
        return RicomposizioneRifiutata;
    nuovi.NomeModello(percorso, ModelloRicomposto, QStringLiteral("Q_RICOMPO"));
    Clessidra clessidra;
    if (!CompletaRicomposizione(nuovi, percorso, ModelliScelti(scelta)))
        return RicomposizioneFallita;
    if (!nuovi.Conferma()) {
        MostraMessaggio(nuovi.Errore(), MB_OK | MB_ICONERROR);
        return RicomposizioneFallita;
    }
    MostraMessaggio(Traduci("Lavoro creato correttamente"), MB_OK | MB_ICONINFORMATION);
    return RicomposizioneFatta;
}
