/*
 * Copies points, and on request lines, from the tables of another job into those of the current
 * one. The two imports follow the same course: check the request, save its settings, open the
 * source, take a snapshot of the points, settle the model columns, place the records one by one
 * and then add the lines. If the lines cannot be opened, a message is shown and the points import
 * still goes through; if the lines table cannot be closed, the points are restored and the import
 * ends.
 */
#include "survey/points/VELEditaInputPuntiLavori.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELImportaPunti.h"

#include <QFileInfo>

#include <tuple>

namespace {

// A failure before anything changed: the wait window closed, the message.
void ErroreLavori(const QString& testo) {
    ChiudiAttesaImportazione();
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// Opens the lines table of the job and the source table of its lines; false after the
// message (`apertura` followed by which table failed, or that the source holds no line).
bool ApriLinee(Tabella& linee, Tabella& sorgente, const QString& fileSorgente, bool svuota,
               const QString& prefisso) {
    // The destination is named after the job in GlobaliLavoro, so the lines go to the current job
    // whatever the source is.
    if (!linee.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vec")) {
        MostraErrore(prefisso + Traduci("errore durante l'apertura dell'archivio dei contorni"),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    if (!sorgente.Apri(fileSorgente)) {
        MostraErrore(prefisso + Traduci("errore durante l'apertura del lavoro"),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    if (sorgente.ContaRecord() == 0) {
        MostraErrore(prefisso + Traduci("nessun contorno presente nell'archivio"),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    // Emptying comes last, once the source is open and known to hold records; a failed opening or
    // an empty source therefore leaves the job's old lines in place.
    if (svuota)
        linee.Azzera();
    return true;
}

bool ChiudiLinee(Tabella& linee) {
    // The result of Chiudi is what callers go by: on false both imports put the points back.
    linee.Compatta();
    return linee.Chiudi();
}

using Catasto = RichiestaInputCatasto;
// The key "%1" is a placeholder: ImportaLavoroCatasto hands "DirCatasto8" to Scrivi along with the
// request, so the caller chooses the folder's entry.
constexpr CampoImpostazioni<Catasto> CampiInputCatasto[] = {
    {"INPUTNORBA", "%1", &Catasto::Cartella, ""},
    {"INPUTNORBA", "ImportarePuntiStazione", &Catasto::PuntiStazione, true},
    {"INPUTNORBA", "ImportareLinee7", &Catasto::Linee7, false},
    {"INPUTNORBA", "ImportareNotaInQuota", &Catasto::NotaInQuota, true},
    {"INPUTNORBA", "EliminarePuntiDoppi", &Catasto::EliminaDoppi, true},
};

using VersionePrec = RichiestaInputVersionePrec;
// Just the folder and three switches are kept; the models, the deletion and the overwriting of
// contours have to be chosen anew for each import.
constexpr CampoImpostazioni<VersionePrec> CampiInputVersionePrec[] = {
    {"INPUTVELMAR", "DirVelmar81", &VersionePrec::Cartella, ""},
    {"INPUTVELMAR", "ImportareQAtt", &VersionePrec::QuotaAttuale, true},
    {"INPUTVELMAR", "ImportareQProg", &VersionePrec::QuotaProgetto, false},
    {"INPUTVELMAR", "ImportareContorni", &VersionePrec::Contorni, false},
};

} // namespace

// The request type itself serves as the settings type, so Scrivi takes a whole request and the
// table picks out the members to keep.
const GruppoImpostazioni<RichiestaInputCatasto> ImpostazioniInputCatasto{FileImpostazioniRilievo,
                                                                         CampiInputCatasto};
const GruppoImpostazioni<RichiestaInputVersionePrec> ImpostazioniInputVersionePrec{
    FileImpostazioniRilievo, CampiInputVersionePrec};

QString FileContorniVersionePrec(const QString& cartella, const QString& file) {
    // Takes the third to fifth characters of the trimmed name: "AB012.vml" gives "CT012.vml". No
    // separator is added, so the folder must end with its own.
    return cartella + "CT" + file.trimmed().mid(2, 3) + ".vml";
}

RisultatoInputLavoro ImportaLavoroCatasto(Tabella& punti, const RichiestaInputCatasto& richiesta) {
    RisultatoInputLavoro risultato;
    QString modello;
    const QString percorso =
        ControllaImportazione(punti, richiesta.Cartella, richiesta.File, richiesta.Strato,
                              richiesta.CancellaDati, modello);
    if (percorso.isEmpty())
        return risultato;
    ApriAttesaImportazione();
    // Saved before the source is opened, so the choices are kept even when the import then stops.
    ImpostazioniInputCatasto.Scrivi(richiesta, "DirCatasto8");
    Tabella libretto;
    if (!libretto.Apri(percorso)) {
        ErroreLavori(Traduci("Errore durante l'import del lavoro (1)"));
        return risultato;
    }
    // The result tells which coordinates can be used: 0 means the job is not worked out, 1 an
    // error, -2 no local ones, -1 no absolute ones, and any other value lets both choices pass.
    // This runs before the snapshot, so a refusal needs no restore.
    switch (ControllaCoordinateLocAss(&libretto, percorso)) {
    case 0:
        ErroreLavori(
            Traduci("ATTENZIONE: Impossibile importare il libretto: lavoro non elaborato"));
        return risultato;
    case 1:
        ErroreLavori(Traduci("Errore durante l'import del lavoro (2)"));
        return risultato;
    case -2:
        if (!richiesta.Assolute) {
            ErroreLavori(Traduci("ATTENZIONE: Impossibile importare le coordinate locali"));
            return risultato;
        }
        break;
    case -1:
        if (richiesta.Assolute) {
            ErroreLavori(Traduci("ATTENZIONE: Impossibile importare le coordinate assolute"));
            return risultato;
        }
        break;
    default:
        break;
    }
    // Chooses between EST_ASS, NORD_ASS and EST_LOC, NORD_LOC. The elevation is read from
    // QUOTA_ASS in both cases.
    const QString suffisso = richiesta.Assolute ? "_ASS" : "_LOC";
    IstantaneaImportazione istantanea;
    // Must precede the deletion and the choice of the model below, since both may alter the points
    // table.
    if (!istantanea.Prendi(punti)) {
        ChiudiAttesaImportazione();
        return risultato;
    }
    if (richiesta.CancellaDati)
        CancellaDatiPunti(punti, modello, false);
    // The result replaces the name passed in, and everything after uses it, from the note column
    // to the QUOTA field of the lines. An empty result ends the import with the points restored.
    modello = ModelloImportazione(punti, modello);
    if (modello.isEmpty()) {
        ChiudiAttesaImportazione();
        istantanea.Ripristina(punti);
        return risultato;
    }
    const QString nota = ColonnaNotaDi(punti, modello);
    AggiornaFinestraAttesa(AttesaMassimo, libretto.ContaRecord(), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input linee 1 - 2..."));
    ResocontoImportazione resoconto;
    // The unit of this account is the record: deleted and filtered ones count as read too, and r +
    // 1 numbers them from 1.
    resoconto.Lette = libretto.ContaRecord();
    PosaPuntiTabella posa(punti, richiesta.EliminaDoppi, resoconto, libretto.ContaRecord());
    for (int r = 0; r < libretto.ContaRecord(); ++r) {
        const qint64 tipo = libretto.LeggiIntero(r, "RIGA");
        const bool segnato = libretto.LeggiTesto(r, "SI").trimmed() == "*" ||
                             libretto.LeggiTesto(r, "SA").trimmed() == "*";
        // A "*" in SI or SA bars only records with RIGA 2. Such a record is skipped, while one
        // with RIGA 1 and the same mark is imported when PuntiStazione is on. Records with another
        // RIGA value, and deleted ones, are passed over.
        if (libretto.Cancellato(r) ||
            !((tipo == 1 && richiesta.PuntiStazione) || (tipo == 2 && !segnato)))
            continue;
        bool trovato = false;
        const int p = posa.Posa(libretto.LeggiReale(r, "EST" + suffisso),
                                libretto.LeggiReale(r, "NORD" + suffisso), r + 1, trovato);
        // A row reported as found keeps its name, but its elevation and note are still replaced by
        // this record's.
        if (!trovato)
            posa.Nomina(p, libretto.LeggiTesto(r, "NUM").trimmed(), r + 1);
        const double quota = libretto.LeggiReale(r, "QUOTA_ASS");
        punti.ScriviReale(p, modello, quota);
        // The name comes from the points table, because for a found row it may differ from the NUM
        // of the source.
        if (!QuotaNota(quota))
            resoconto.SenzaQuota(r + 1, punti.LeggiTesto(p, "NUM").trimmed());
        if (!nota.isEmpty()) {
            const QString testo = libretto.LeggiTesto(r, "NOTA");
            punti.ScriviTesto(p, nota, testo);
            SegnalaNotaTroncata(punti, p, punti.PosizioneCampo(nota), testo, r + 1, resoconto);
        }
        // Counts records written, not rows: two records that land on the same row add 2.
        ++risultato.Punti;
        AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
    }
    if (richiesta.Linee7) {
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input linee 7..."));
        Tabella linee, linee7;
        // completeBaseName drops only the last extension, so "/lavori/A.B.dbf" leads to
        // "/lavori/A.B.nb7".
        const QFileInfo info(percorso);
        // On false the message has already been shown; the lines are passed over and the points
        // import is still concluded.
        if (ApriLinee(linee, linee7, info.path() + "/" + info.completeBaseName() + ".nb7",
                      richiesta.SovrascriviLinee, Traduci("Impossibile importare le linee 7: "))) {
            // Consecutive records of one code form one line.
            for (int r = 0; r + 1 < linee7.ContaRecord(); ++r) {
                // Each record is compared with the next, so a run of n equal codes gives n - 1
                // segments: codes 5, 5, 5, 6, 6 give three. The loop bound keeps r + 1 inside the
                // table, and a single record gives no segment.
                if (linee7.LeggiIntero(r, "CODICE") != linee7.LeggiIntero(r + 1, "CODICE"))
                    continue;
                const int l = linee.Aggiungi();
                linee.ScriviTesto(l, "PA", linee7.LeggiTesto(r, "PUNTO").trimmed());
                linee.ScriviReale(l, "XA", linee7.LeggiReale(r, "X"));
                linee.ScriviReale(l, "YA", linee7.LeggiReale(r, "Y"));
                linee.ScriviReale(l, "ZA", linee7.LeggiReale(r, "Z"));
                linee.ScriviTesto(l, "PB", linee7.LeggiTesto(r + 1, "PUNTO").trimmed());
                linee.ScriviReale(l, "XB", linee7.LeggiReale(r + 1, "X"));
                linee.ScriviReale(l, "YB", linee7.LeggiReale(r + 1, "Y"));
                linee.ScriviReale(l, "ZB", linee7.LeggiReale(r + 1, "Z"));
                linee.ScriviTesto(l, "TPL", "D");
                // Ties the segment to the model column that received the points.
                linee.ScriviTesto(l, "QUOTA", modello);
                ++risultato.Linee;
            }
            // The segments count as imported only once the table has closed; otherwise the points
            // placed above are taken back as well.
            if (!ChiudiLinee(linee)) {
                ChiudiAttesaImportazione();
                MostraErrore(Traduci("Impossibile importare le linee 7: errore durante "
                                     "l'apertura dell'archivio dei contorni"),
                             MB_OK | MB_ICONERROR);
                istantanea.Ripristina(punti);
                return risultato;
            }
        }
    }
    ConcludiImportazione(punti, &resoconto, {}, richiesta.AggDBInfo, {modello},
                         TraduciFormato("Input dal lavoro %s di norBa Catasto", {percorso}), "C8");
    // On the early returns Modificato keeps its initial value, even when Punti and Linee have
    // already been counted.
    risultato.Modificato = istantanea.Conferma(punti);
    return risultato;
}

RisultatoInputLavoro ImportaLavoroVersionePrec(Tabella& punti,
                                               const RichiestaInputVersionePrec& richiesta) {
    RisultatoInputLavoro risultato;
    if (!punti.Aperta())
        return risultato;
    const QString percorso = ControllaFileImportazione(richiesta.Cartella, richiesta.File);
    if (percorso.isEmpty())
        return risultato;
    // Without an elevation there is no model to write the points into.
    if (!richiesta.QuotaAttuale && !richiesta.QuotaProgetto) {
        MostraMessaggio(Traduci("ATTENZIONE: E' necessario indicare almeno una quota da importare"),
                        MB_OK | MB_ICONWARNING);
        return risultato;
    }
    QString attuale, progetto;
    // A model is checked only when its elevation is asked for, and the first refusal ends the test
    // without checking the other. The name of an elevation not asked for stays empty, which the
    // description text relies on further down.
    if ((richiesta.QuotaAttuale &&
         !ControllaModelloImportazione(punti, richiesta.StratoAttuale, richiesta.CancellaDati,
                                       attuale)) ||
        (richiesta.QuotaProgetto &&
         !ControllaModelloImportazione(punti, richiesta.StratoProgetto, richiesta.CancellaDati,
                                       progetto)))
        return risultato;
    ApriAttesaImportazione();
    ImpostazioniInputVersionePrec.Scrivi(richiesta);
    Tabella lavoro;
    // No snapshot exists yet, so closing the wait window and showing the message is all there is
    // to undo.
    if (!lavoro.Apri(percorso)) {
        ErroreLavori(Traduci("Errore durante l'import del lavoro (3)"));
        return risultato;
    }
    IstantaneaImportazione istantanea;
    if (!istantanea.Prendi(punti)) {
        ChiudiAttesaImportazione();
        return risultato;
    }
    // Done once for both elevations and before either column is settled; a deletion between the
    // two steps could remove the column just prepared.
    if (richiesta.CancellaDati)
        CancellaDatiPunti(punti, QString(), false);
    if (richiesta.QuotaAttuale)
        attuale = ModelloImportazione(punti, attuale);
    if (richiesta.QuotaProgetto)
        progetto = ModelloImportazione(punti, progetto);
    // Every column asked for must exist before the first record is written, so one missing column
    // restores the points even if the other was obtained.
    if ((richiesta.QuotaAttuale && attuale.isEmpty()) ||
        (richiesta.QuotaProgetto && progetto.isEmpty())) {
        ChiudiAttesaImportazione();
        istantanea.Ripristina(punti);
        return risultato;
    }
    AggiornaFinestraAttesa(AttesaMassimo, lavoro.ContaRecord(), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input punti..."));
    ResocontoImportazione resoconto;
    resoconto.Lette = lavoro.ContaRecord();
    // The flag for double points is fixed to true here and is not taken from the request.
    PosaPuntiTabella posa(punti, true, resoconto, lavoro.ContaRecord());
    const bool descrizione = punti.PosizioneCampo("DESCRIZION") >= 0;
    for (int r = 0; r < lavoro.ContaRecord(); ++r) {
        if (lavoro.Cancellato(r))
            continue;
        bool trovato = false;
        const int p =
            posa.Posa(lavoro.LeggiReale(r, "EST"), lavoro.LeggiReale(r, "NORD"), r + 1, trovato);
        // Only a row that was not found takes the record's name; the elevations and the
        // description are written either way.
        if (!trovato)
            posa.Nomina(p, lavoro.LeggiTesto(r, "NUM").trimmed(), r + 1);
        // Gathers the models left without elevation, so a record lacking both makes one entry in
        // the account and not two.
        QStringList senzaQuota;
        // Each tuple holds whether the elevation is asked for, its destination column and its
        // source field. The tuples must keep the same types in the same order, or the type of the
        // braced list cannot be deduced.
        for (const auto& [chiesta, modello, campo] :
             {std::tuple{richiesta.QuotaAttuale, attuale, "QUOTA"},
              std::tuple{richiesta.QuotaProgetto, progetto, "QUOTA_PR"}}) {
            if (!chiesta)
                continue;
            const double quota = lavoro.LeggiReale(r, campo);
            punti.ScriviReale(p, modello, quota);
            if (!QuotaNota(quota))
                senzaQuota << modello;
        }
        // The models are named only when two were asked for: with QUOTA1 and QUOTA2 both unknown
        // the text is "QUOTA1, QUOTA2", while with a single one asked for it is empty.
        if (!senzaQuota.isEmpty())
            resoconto.SenzaQuota(r + 1, punti.LeggiTesto(p, "NUM").trimmed(),
                                 richiesta.QuotaAttuale && richiesta.QuotaProgetto
                                     ? senzaQuota.join(", ")
                                     : QString());
        // NOTA goes to DESCRIZION and not to a model's note column, so it is written once per
        // record however many elevations are imported.
        if (descrizione) {
            const QString testo = lavoro.LeggiTesto(r, "NOTA");
            punti.ScriviTesto(p, "DESCRIZION", testo);
            SegnalaNotaTroncata(punti, p, punti.PosizioneCampo("DESCRIZION"), testo, r + 1,
                                resoconto);
        }
        ++risultato.Punti;
        AggiornaFinestraAttesa(AttesaProgresso, r + 1, QString());
    }
    // At least one elevation was asked for and its column is settled by now, so this is never
    // empty. With both asked for, the contours go to the current elevation's model.
    const QString modelloLinee = richiesta.QuotaAttuale ? attuale : progetto;
    if (richiesta.Contorni) {
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input contorni..."));
        Tabella linee, sorgente;
        // The contours are looked for in the same folder as the source job, under the name derived
        // from its file. If they cannot be opened, the import goes on with the points alone.
        if (ApriLinee(linee, sorgente, FileContorniVersionePrec(richiesta.Cartella, richiesta.File),
                      richiesta.SovrascriviContorni,
                      Traduci("Impossibile importare i contorni: "))) {
            for (int r = 0; r < sorgente.ContaRecord(); ++r) {
                if (sorgente.Cancellato(r))
                    continue;
                const int l = linee.Aggiungi();
                // The end names and the type are taken from the source; the XA to ZB fields that
                // the other import fills are not written here.
                linee.ScriviTesto(l, "PA", sorgente.LeggiTesto(r, "PA").trimmed());
                linee.ScriviTesto(l, "PB", sorgente.LeggiTesto(r, "PB").trimmed());
                linee.ScriviTesto(l, "TPL", sorgente.LeggiTesto(r, "TPL").trimmed());
                linee.ScriviTesto(l, "QUOTA", modelloLinee);
                ++risultato.Linee;
            }
            // A failed closing undoes the whole import, so the points do not stay without the
            // contours that were asked for.
            if (!ChiudiLinee(linee)) {
                ChiudiAttesaImportazione();
                MostraErrore(Traduci("Impossibile importare i contorni: errore durante "
                                     "l'apertura dell'archivio dei contorni"),
                             MB_OK | MB_ICONERROR);
                istantanea.Ripristina(punti);
                return risultato;
            }
        }
    }
    // The table is packed first, and the wait window is closed before the check puts its results
    // on the screen.
    punti.Compatta();
    ChiudiAttesaImportazione();
    ControllaEMostraImportazione(punti, &resoconto, {});
    if (richiesta.AggDBInfo) {
        const QString testo =
            "Input dal lavoro %s di velMAR 8.1x, quota attuale --> %s, quota di progetto --> %s";
        // A model that was not asked for has an empty column name and appears as empty text,
        // without a lookup.
        const auto nome = [](const QString& c) {
            return c.isEmpty() ? QString() : LeggiNomeModello(GlobaliLavoro.NomeLavoro, c);
        };
        // The descriptions are written model by model, so an elevation that was not asked for gets
        // none.
        if (richiesta.QuotaAttuale)
            ScriviDescrizioniModelli(
                punti, {attuale}, TraduciFormato(testo, {percorso, nome(attuale), nome(progetto)}),
                "D8");
        if (richiesta.QuotaProgetto)
            ScriviDescrizioniModelli(punti, {progetto},
                                     TraduciFormato(testo, {percorso, attuale, progetto}), "D8");
    }
    // Reached whether the contours were copied, not asked for or could not be opened; only a
    // failed closing returns before this.
    risultato.Modificato = istantanea.Conferma(punti);
    return risultato;
}
