#pragma once
// Areas and volumes of the whole section group of the current job (the register <job>.veg)
// between two models, by averaged sections ("sezioni ragguagliate").
//
// Mode 1, volumes: every section of the register is completed on a working copy in the
// temporary folder (CalcolaNuoviPuntiSezione with the coordinate decimals set to 3), its
// ends trimmed to the stretch where both models are known and re-measured from its
// coordinates; each pair of consecutive sections is then matched by relative position along
// their lengths (a point at progressive distance d of the earlier section has its counterpart
// at d * L_later / L_earlier of the later, and back), the counterparts placed on the profiles,
// the rows either section cannot place dropped from both, and the strips between
// consecutive rows summed: with D = z(model 2) - z(model 1), a strip's signed area is its
// plan width times the mean of its two D; positive is fill ("riporto"), negative cut
// ("scavo"). The volume between the pair is the register's DISTANZA of the earlier row times
// the mean of the two strips' areas, split in proportion to the two areas where their signs
// differ (CalcolaVolumeStriscia). The job's sections are never changed; the register gets
// AR_SCAVO, AR_RIPORTO, AREA of every section and SCAVO, RIPORTO, VOLUME of every pair on the
// row of its earlier section, written only once every pair has succeeded.
//
// Mode 2, areas: every section is completed in place and its area by trapezoids
// (CalcolaAreaSezioneTrapezi) copied under a header line; nothing is written into the
// register.
//
// Both modes fill the work table VOLUME_SEZ.TMP of the temporary folder (character fields,
// numbers as absolute values with 3 decimals, right-aligned). The command that asks for the
// models, shows the table in the viewer and delivers it to a text file, to the printer and
// into the drawing is CalcolaAreaVolumeGruppoSez (VELGruppoSezRelazioni.h).
#include "survey/sections/computations/VELSezioniArea.h"

#include <QString>
#include <QStringList>

#include <vector>

// ZOV.ini [GRUPPOSEZ_CALCOLA] as the dialog keeps it, with the defaults.
struct ImpostazioniGruppoSezCalcola : UsciteRelazione {
    ImpostazioniGruppoSezCalcola() { Scala = 5; } // index into ScaleTestiGruppoSez
};
ImpostazioniGruppoSezCalcola LeggiImpostazioniGruppoSezCalcola();
void ScriviImpostazioniGruppoSezCalcola(const ImpostazioniGruppoSezCalcola& impostazioni);

// The fourteen text scales the dialog offers, "1 : 50" ... "1 : 10000", and the denominator
// of an index (1000 for an index outside the list).
QStringList ScaleTestiGruppoSez();
int DenominatoreScalaGruppoSez(int indice);

enum EsitoGruppoSez {
    GruppoSezEseguito = 0,
    GruppoSezAnnullato = 1,
    GruppoSezModello1Inesistente = 2, // "Attenzione: il primo strato/modello non esiste"
    GruppoSezModello2Inesistente = 3, // "Attenzione: il secondo strato/modello non esiste"
    GruppoSezRegistroNonAperto = 4,   // "Attenzione: impossibile aprire il lavoro"
    // "Attenzione: impossibile aprire la sezione %s": the working copy of the earlier / later
    // section of a pair.
    GruppoSezCopiaPrimaNonAperta = 5,
    GruppoSezCopiaSecondaNonAperta = 6,
    // The completion of the earlier / later section failed (it told its own message).
    GruppoSezNuoviPuntiPrima = 7,
    GruppoSezNuoviPuntiSeconda = 8,
    GruppoSezTabellaNonCreata = 9, // "Attenzione: impossibile continuare"
    // "Attenzione: errore durante il calcolo dell'area di una sezione"
    GruppoSezAreaNonAperta = 10,
    // "Attenzione: errore non previsto (<>)": the matched copies differ in length.
    GruppoSezErroreNonPrevisto = 11,
    // "Attenzione: la sezione %s non ha una lunghezza utile": nothing to match along.
    GruppoSezLunghezzaNulla = 12,
    // "Attenzione: impossibile aggiornare il gruppo di sezioni": the register not written.
    GruppoSezRegistroNonScritto = 13,
    // Esc between two sections and Yes to "Terminare l'operazione?": nothing written.
    GruppoSezInterrotto = 14,
};

// What a computation of the group ended with: its code and, for a code about one section,
// that section's register name.
struct RisultatoGruppoSez {
    RisultatoGruppoSez(int esito = GruppoSezEseguito, const QString& sezione = QString())
        : Esito(esito), Sezione(sezione) {}
    int Esito;
    QString Sezione;
    // Mode 1 done: the rows ("riga 2 SCAVO_002.vez") whose DISTANZA is 0, so that their
    // volumes towards the next section are 0.
    QStringList DistanzeNulle;
};
// The message that tells the user what failed; empty for success, a cancel, an interruption
// and a completion that failed (the completion tells its own).
QString MessaggioGruppoSez(const RisultatoGruppoSez& risultato);
// The warning of a computation done, once for all its rows at distance 0; empty without.
QString AvvisoGruppoSez(const RisultatoGruppoSez& risultato);

// The computation of mode `modo` between the model columns of the current job: the work table
// written and, in mode 1, the register's rows rewritten. It tells nothing itself but the
// failures of the completion and of the single sections' areas in mode 2; on any failure the
// register keeps what it had, and no working copy stays behind.
RisultatoGruppoSez CompilaTabellaGruppoSez(int modo, const QString& campo1, const QString& campo2);

// One strip of the pair: `a` and `b` its signed areas in the earlier and later section,
// `distanza` the distance between the sections.
struct VolumeStriscia {
    double Riporto = 0, Scavo = 0, Netto = 0;
};
VolumeStriscia CalcolaVolumeStriscia(double a, double b, double distanza);

// One point of a section's profile as the pair matching sees it; QuotaSconosciuta unknown.
struct PuntoProfiloGruppo {
    double Est = 0, Nord = 0, Dprog = 0, Quota1 = 0, Quota2 = 0;
    bool Inserito = false; // a counterpart of the other section, not yet placed
};
using ProfiloGruppo = std::vector<PuntoProfiloGruppo>;

// Areas of the two sections of a pair and the volumes between them.
struct RisultatoCoppia {
    double ScavoA = 0, RiportoA = 0, AreaA = 0;
    double ScavoB = 0, RiportoB = 0, AreaB = 0;
    double VolScavo = 0, VolRiporto = 0, Volume = 0;
};
enum class EsitoCoppia { Eseguita, LunghezzaNullaA, LunghezzaNullaB, RigheDiverse };
// The pair of completed profiles (rows in DPROG order) trimmed, matched and summed.
EsitoCoppia CalcolaCoppiaSezioni(ProfiloGruppo a, ProfiloGruppo b, double distanza,
                                 RisultatoCoppia& risultato);

// <temporary folder>VOLUME_SEZ.TMP.
QString FileVolumeGruppoSez();
// <text output folder><job>_GrupSez_CalcoloVolume.txt (mode 1) or _CalcoloAree.txt.
QString FileRelazioneGruppoSez(int modo);
