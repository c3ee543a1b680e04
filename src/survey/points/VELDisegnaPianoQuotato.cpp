/*
 * Draws the points of the current job as a plan (tavola 0) or as a sheet of several models, from
 * settings the dialog or an earlier run has stored. DisegnaPianoQuotato opens the dialog if
 * needed, turns the stored texts into numbers and passes them to PianoSingolo or Tavola. Both
 * confirm, prepare the drawing, draw through DisegnaPuntiStrati, set the colours and save, in that
 * order. A refusal at one of the early steps ends the run before the drawing is prepared.
 */
#include "survey/points/VELDisegnaPianoQuotato.h"

#include "cad/files/CADSalva.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/Costanti.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELColoriLayer.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include <cmath>

namespace {

// A number stored as text; false when it is none.
bool LeggiNumero(const QString& testo, double& valore) {
    bool numero = false;
    valore = testo.toDouble(&numero);
    return numero && std::isfinite(valore);
}

// The section is the part: the plan's or the sheet's.
using Scelte = ScelteDisegnoPianoQuotato;
// In the "%1" entries the section is filled in at reading and writing time, which lets the plan
// and the sheet keep separate values under the same key names.
constexpr CampoImpostazioni<Scelte> CampiPianta[] = {
    {"%1", "DisQuotaScon", &Scelte::DisQuotaScon, false},
    {"%1", "DisPuntiQuotaZero", &Scelte::DisPuntiQuotaZero, false},
    {"%1", "ScalaTesti", &Scelte::ScalaTesti, "2000"},
    {"%1", "Layer", &Scelte::Layer, 1},
    {"%1", "NuovoDisegno", &Scelte::NuovoDisegno, 0},
    {"%1", "TuttiStrati", &Scelte::TuttiStrati, 0},
    {ZovIni::UltimoStratoPlanimetria, &Scelte::UltimoStrato},
};
// The first five entries are taken from CampiPianta by position, up to NuovoDisegno. Inserting or
// reordering entries there changes what the sheet stores; TuttiStrati and UltimoStrato belong to
// the plan alone.
constexpr CampoImpostazioni<Scelte> CampiTavola[] = {
    CampiPianta[0],
    CampiPianta[1],
    CampiPianta[2],
    CampiPianta[3],
    CampiPianta[4],
    {"%1", "Gestione", &Scelte::Gestione, GestioneAffianca},
    {"%1", "DistRighe", &Scelte::DistRighe, "25"},
    {"%1", "NumRighe", &Scelte::NumRighe, 99},
    {"%1", "HTitolo", &Scelte::HTitolo, "1.8"},
    {"%1", "ElencoQuote", &Scelte::ElencoQuote, ""},
};
constexpr GruppoImpostazioni<Scelte> ImpostazioniPianta{FileImpostazioniRilievo, CampiPianta};
constexpr GruppoImpostazioni<Scelte> ImpostazioniTavola{FileImpostazioniRilievo, CampiTavola};

// Has to be paired with SezionePianoQuotato for the same tavola, as the reading and writing
// functions below do. In both, 0 is the plan and other values are the sheet.
const GruppoImpostazioni<Scelte>& GruppoPianoQuotato(int tavola) {
    return tavola == 0 ? ImpostazioniPianta : ImpostazioniTavola;
}
const QString& SezionePianoQuotato(int tavola) {
    return tavola == 0 ? SezionePlanimetria : SezioneTavolaPlanimetrie;
}

QString NomeModelloN(int modello) {
    return "QUOTA" + QString::number(modello);
}

void ModelloNonTrovato(const QString& nome) {
    MostraMessaggio(TraduciFormato("ATTENZIONE: Impossibile trovare lo strato/modello %s!", {nome}),
                    MB_OK | MB_ICONWARNING);
}

// The points drawn at Z 0 lose their elevations if the drawing is read back into the job:
// the user confirms knowing it.
bool ConfermaQuotaZero(const ImpostazioniPianoQuotato& imp, int tavola) {
    // With points at their own elevations there is nothing to lose, so the answer is yes without a
    // question.
    if (!imp.DisPuntiQuotaZero)
        return true;
    const QString domanda =
        tavola == 0 ? QStringLiteral("Attenzione: si è scelto di disegnare i punti a quota zero.\n"
                                     "Questo può creare problemi nei vari editor grafici.\n"
                                     "Non utilizzare la funzione AGGIORNA DA GRAFICA\n"
                                     "su questo disegno in quanto tutte le quote saranno perse!\n"
                                     "Continuare l'operazione?")
                    : QStringLiteral("Attenzione: si è scelto di disegnare i punti a quota zero.\n"
                                     "Questo può creare problemi nei vari editor grafici.\n"
                                     "Non utilizzare la funzione AGGIORNA DA GRAFICA su questo "
                                     "disegno\n"
                                     "in quanto tutte le quote saranno perse!\n"
                                     "Continuare l'operazione?");
    return MostraMessaggio(Traduci(domanda), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A plan whose job tables did not open is not framed nor saved.
bool PianoRiuscito(int esito) {
    // Only the two codes for tables that did not open bring up this message. Other results that
    // are not PianoDisegnato also stop the caller, but without a message from here.
    if (esito == PianoPuntiNonAperti || esito == PianoLineeNonAperte)
        MostraErrore(TraduciFormato("Attenzione: impossibile aprire il lavoro %s",
                                    {GlobaliLavoro.NomeLavoro}),
                     MB_OK | MB_ICONERROR);
    return esito == PianoDisegnato;
}

void Incornicia() {
    // The extents are worked out first because the frame is drawn around them. DisegnaFoglio takes
    // the maximum before the minimum on each axis.
    CalcolaEstensioneVisibile();
    DisegnaFoglio(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMinX, StatoCAD.EstensioneMaxY,
                  StatoCAD.EstensioneMinY);
}

void MostraPiano() {
    MostraDisegnoRilievo();
    ImpostaColoriLayer(ColoriPianoQuotato);
    ImpostaColoriLayer(ColoriModelloTerreno);
}

// The drawing saved as <drawings folder><prefix><job>.dxf; an existing file is overwritten
// only when the user agrees, unless automatic saves are set.
int SalvaPianoQuotato(const QString& prefisso) {
    // The result is PianoQuotatoFatto even when the user declines to overwrite an existing file:
    // the plan has been drawn by then.
    SalvaDisegnoRilievo(prefisso);
    return PianoQuotatoFatto;
}

// Draws one plan holding either a single model or all of them. TuttiStrati equal to 1 means one
// model, and only then does modello count: 3 looks for QUOTA3, while 0 takes the model last used.
// The model is looked up before the confirmation and the preparation, so an unknown one leaves the
// drawing untouched.
int PianoSingolo(int modello, int tipo, const ImpostazioniPianoQuotato& imp) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    const bool unModello = imp.TuttiStrati == 1;
    QString colonna;
    if (unModello) {
        const QString richiesto = modello > 0 ? NomeModelloN(modello) : imp.UltimoStrato;
        colonna = CercaCampoModello(nullptr, lavoro, richiesto);
        if (colonna.isEmpty()) {
            ModelloNonTrovato(richiesto);
            return PianoQuotatoRifiutato;
        }
    }
    // The order matters: a "no" to the question skips PreparaDisegnoRilievo.
    if (!ConfermaQuotaZero(imp, 0) || !PreparaDisegnoRilievo(imp.NuovoDisegno, 3))
        return PianoQuotatoRifiutato;
    {
        // Lives until the end of this block, so it is finished before the drawing is saved.
        RigenerazioneUnica unaSola;
        // colonne and nomi are parallel lists, the fields and their display names, and have to
        // come from the same choice.
        const QStringList colonne =
            unModello ? QStringList{colonna} : LeggiModelliPunti(nullptr, lavoro);
        const QStringList nomi = unModello ? QStringList{LeggiNomeModello(lavoro, colonna)}
                                           : LeggiNomiModelliPunti(nullptr, lavoro);
        double x = 0, y = 0;
        if (!PianoRiuscito(DisegnaPuntiStrati(tipo, imp.DisQuotaScon, imp.DisPuntiQuotaZero, 0,
                                              imp.ScalaTesti, imp.Layer, colonne, nomi, x, y)))
            return PianoQuotatoRifiutato;
        Incornicia();
        MostraPiano();
    }
    return SalvaPianoQuotato(tipo == 0 ? "ND_" : "CT_");
}

// The display names the sheet draws: the checked ones of the model list, or the silent
// call's model.
QStringList VociTavola(int modello, const ImpostazioniPianoQuotato& imp) {
    // A silent call yields a field name such as QUOTA3 rather than a display name; Tavola passes
    // either kind through CercaCampoModello.
    if (modello > 0)
        return {NomeModelloN(modello)};
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    QStringList voci;
    // ElencoQuote has one character per model, in the order of the model list: with models A, B
    // and C, "101" draws A and C. Models beyond the end of the text count as unchecked, because
    // mid then returns an empty string.
    for (qsizetype i = 0; i < nomi.size(); ++i)
        if (imp.ElencoQuote.mid(i, 1) == QLatin1String("1"))
            voci.append(nomi[i]);
    return voci;
}

void Titolo(const QString& nome, double x, double y, double altezza) {
    QString etichetta;
    LeggiEtichettaModello(nullptr, nome, etichetta);
    const int layer = AggiungiLayer(Traduci("TITOLI"), Bianco, 0, StatoCAD.ListaLayer, 0);
    // The second point lies straight above the first by the text height, which is how the height
    // reaches the text.
    AggiungiTesto(etichetta, StatoCAD.StileTestoCorrente, {x, y, 0}, {x, y + altezza, 0}, 0, 1.0,
                  {.Layer = layer, .Stato = CodiceDisegniRilievo});
}

// Draws the chosen models either on top of each other or side by side, according to Gestione. Side
// by side, AffiancaModelli supplies the place of each plan and is told afterwards where the plan
// ended; laid over each other, the plans need no placing and get one common frame at the end.
int Tavola(int modello, int tipo, const ImpostazioniPianoQuotato& imp) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    const QStringList voci = VociTavola(modello, imp);
    if (!ConfermaQuotaZero(imp, 1) || !PreparaDisegnoRilievo(imp.NuovoDisegno, 3))
        return PianoQuotatoRifiutato;
    {
        RigenerazioneUnica unaSola;
        AggiornaInfoModelli(nullptr, nullptr);
        // The title height is given in millimetres on paper and scaled to drawing units: 1.8 at
        // scale 2000 gives 2000 * 1.8 / 1000 = 3.6.
        const double altezzaTitolo = imp.ScalaTesti * imp.HTitolo / 1000;
        const double d = imp.DistRighe;
        AffiancaModelli tavola(d, imp.NumRighe);
        for (const QString& voce : voci) {
            const QString colonna = CercaCampoModello(nullptr, lavoro, voce);
            if (colonna.isEmpty()) {
                ModelloNonTrovato(voce);
                return PianoQuotatoRifiutato;
            }
            const QString nome = LeggiNomeModello(lavoro, colonna);
            double x = 0, y = 0;
            if (imp.Gestione == GestioneSovrapponi) {
                if (!PianoRiuscito(DisegnaPuntiStrati(tipo, imp.DisQuotaScon, imp.DisPuntiQuotaZero,
                                                      0, imp.ScalaTesti, imp.Layer, {colonna},
                                                      {nome}, x, y)))
                    return PianoQuotatoRifiutato;
                continue;
            }
            tavola.Prossimo(x, y);
            // The starting corner is kept aside because DisegnaPuntiStrati takes x and y over for
            // its own result, which Disegnato then needs, while the title still has to go by the
            // start.
            const double sinistra = x, alto = y;
            if (!PianoRiuscito(DisegnaPuntiStrati(tipo, imp.DisQuotaScon, imp.DisPuntiQuotaZero, 1,
                                                  imp.ScalaTesti, imp.Layer, {colonna}, {nome}, x,
                                                  y)))
                return PianoQuotatoRifiutato;
            tavola.Disegnato(x, y);
            // The title sits half the row distance above the plan's start: with 25 between rows,
            // 12.5 higher.
            Titolo(nome, sinistra, alto + d / 2, altezzaTitolo);
        }
        if (imp.Gestione == GestioneSovrapponi)
            Incornicia();
        MostraPiano();
    }
    // The TAV_ prefix keeps the sheet's file apart from the plan's for the same job and type.
    return SalvaPianoQuotato(tipo == 0 ? "TAV_ND_" : "TAV_CT_");
}

} // namespace

// The list is built at the first call and lives as long as the program, so the returned reference
// stays valid.
const QList<int>& ScaleTestiPlanimetria() {
    static const QList<int> scale{50,   100,  200,  250,  500,  1000, 1440,
                                  1500, 2000, 2880, 4000, 5000, 10000};
    return scale;
}

ScelteDisegnoPianoQuotato LeggiScelteDisegnoPianoQuotato(int tavola) {
    return GruppoPianoQuotato(tavola).Leggi(SezionePianoQuotato(tavola));
}

void ScriviScelteDisegnoPianoQuotato(int tavola, const ScelteDisegnoPianoQuotato& scelte) {
    GruppoPianoQuotato(tavola).Scrivi(scelte, SezionePianoQuotato(tavola));
}

// Turns the stored choices into working values and copies only the fields that belong to the plan
// or to the sheet. The result is built in a local and assigned at the end, so a refusal leaves the
// caller's settings unchanged.
bool LeggiImpostazioniPianoQuotato(int tavola, ImpostazioniPianoQuotato& impostazioni) {
    const ScelteDisegnoPianoQuotato scelte = LeggiScelteDisegnoPianoQuotato(tavola);
    ImpostazioniPianoQuotato imp;
    imp.DisQuotaScon = scelte.DisQuotaScon;
    imp.DisPuntiQuotaZero = scelte.DisPuntiQuotaZero;
    bool numero = false;
    const int scala = scelte.ScalaTesti.toInt(&numero);
    // A scale that is not a whole number, such as "1:2000", falls back to the default without a
    // message, unlike the distance and the title height.
    imp.ScalaTesti = numero ? scala : ScalaTestiPredefinita;
    imp.Layer = scelte.Layer;
    imp.NuovoDisegno = scelte.NuovoDisegno;
    if (tavola == 0) {
        imp.TuttiStrati = scelte.TuttiStrati;
        imp.UltimoStrato = scelte.UltimoStrato;
    } else {
        imp.Gestione = scelte.Gestione;
        imp.NumRighe = scelte.NumRighe;
        imp.ElencoQuote = scelte.ElencoQuote;
        // Only plans side by side use the distance and the title height.
        const bool affianca = imp.Gestione != GestioneSovrapponi;
        // The conversion stands first in the condition so that it runs in both arrangements; a bad
        // text is an error only when the plans go side by side.
        if (!LeggiNumero(scelte.DistRighe, imp.DistRighe) && affianca) {
            MostraMessaggio(Traduci("Attenzione: la distanza tra le righe non è corretta"),
                            MB_OK | MB_ICONWARNING);
            return false;
        }
        if (!LeggiNumero(scelte.HTitolo, imp.HTitolo) && affianca) {
            MostraMessaggio(Traduci("Attenzione: l'altezza del titolo non è corretta"),
                            MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    impostazioni = imp;
    return true;
}

// Model 0 means an interactive call: the dialog is shown, and leaving it without confirming gives
// PianoQuotatoAnnullato. A model number draws without the dialog, from the stored settings. The
// dialog returns only yes or no, so its choices too arrive through those settings.
int DisegnaPianoQuotato(int modello, int tavola, int tipo) {
    if (modello == 0 && !ServiziRilievo.DialogoPianoQuotato(tavola, tipo))
        return PianoQuotatoAnnullato;
    // Every setting is checked before the drawing is touched.
    ImpostazioniPianoQuotato impostazioni;
    // Read here only as a check: the values are not passed on, but unusable text parameters stop
    // the run before the drawing is prepared.
    ParametriTestiPlanimetria testi;
    if (!LeggiImpostazioniPianoQuotato(tavola, impostazioni) ||
        !LeggiParametriTestiPlanimetria(testi))
        return PianoQuotatoRifiutato;
    return tavola == 0 ? PianoSingolo(modello, tipo, impostazioni)
                       : Tavola(modello, tipo, impostazioni);
}
