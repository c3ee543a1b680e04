#pragma once
// The area between two profiles of one section, by two methods, into the work table
// AREA_SEZ.TMP of the temporary folder (rewritten by every computation, read by the area
// report in the drawing and the 2D section drawing), shown in the table viewer and
// delivered, as the dialog "Calcolo area" chose, to a text file and to the printer; the
// report in the drawing (VELSezioniAreaDisegno.h) is the caller's to start.
//
// Areas are in square metres (plan distances from EST and NORD times elevation
// differences), written fixed-point with 3 decimals and "." into character fields whose
// widths come from STRUCT.INF, right-aligned. Fill (RIPORTO) is where the second model lies
// above the first, cut (SCAVO) where it lies below.
//
// Trapezoids (table SEZIONI_RELAZIONE1: EXP, SCAVO, RIPORTO, AREA): a row of the common
// stretch where one model is unknown first takes that model's elevation interpolated along
// its own profile (as CalcolaNuoviPuntiSezione does, in memory only); each pair of
// consecutive rows is then one trapezoid of
// height the plan distance between them and sides the two differences second - first; a
// trapezoid whose differences are both within 1e-7 of 0, or whose rows share the plan
// position, gives no row. A trapezoid across a crossing of the profiles nets cut and fill
// and is filed by its sign: the crossings must be added first (VELSezioniCalcola.h). One row
// "S<n> [(dz1 + dz2) / 2] * d" per trapezoid, a row of dashes, then "Totale:   " with the
// cut, the fill and the signed sum.
//
// Reference elevation (table SEZIONI_RELAZIONE2, which alone has SN: SN, EXP, AREA1, AREA2,
// SCAVO, RIPORTO): the section is first completed at the ends of the common stretch and at
// the crossings of the two profiles (CalcolaNuoviPuntiEstremiSezione, which writes the
// section); the stretch is cut at every row where the two profiles meet; in each piece the
// area of each profile above the reference elevation is summed by trapezoids over its own
// known rows, and the difference of the two sums is cut when the first profile's mean
// height over the piece is at least the second's, else fill. Totals of cut and fill, and
// their difference, close the table.
#include "foundation/AvvisoCalcolo.h"
#include "platform/ImpostazioniIni.h"

#include <QString>
#include <QStringList>

class Tabella;

// What the dialogs of the computations that fill a work table keep of their outputs in a
// section of ZOV.ini: the two models' display names, the text file, the printer and the
// report in the drawing with its sizes.
struct UsciteRelazione {
    QString Q1, Q2;
    bool StampaFile = false, StampaCarta = false, GeneraDxf = false;
    QString HTesto = QStringLiteral("1.8"); // text height, millimetres of paper
    QString Dist = QStringLiteral("2.5");   // line spacing, millimetres of paper
    int Scala = 0;                          // the texts' scale, as each dialog codes it
};
// The keys Q1, Q2, StampaFile, StampaCarta, GeneraDxf, HTesto, Dist and Scala of the section;
// a missing key keeps the value `uscite` holds.
void LeggiUsciteRelazione(const QString& sezione, UsciteRelazione& uscite);
void ScriviUsciteRelazione(const QString& sezione, const UsciteRelazione& uscite);
// The two models of the outputs in the section given as part, a missing one as it was.
extern const Impostazione<QString> PrimoModelloUscite;
extern const Impostazione<QString> SecondoModelloUscite;
// The section last computed, [SEZIONI_CALCOLA] NomeSez.
extern const Impostazione<QString> SezioneCalcolata;
// The area report a section drawing places beside an accounting section: the section, its two
// models and the texts (`altezza` in millimetres, the spacing 0.7 more), as the area's settings.
void ScriviRelazioneAreaDisegno(const QString& sezione, const QString& q1, const QString& q2,
                                double altezza, int scala);

// The outputs chosen after a computation, after the question "Procedere con le stampe e/o
// generazione del file dxf?": the work table `tabella` opened again ("Attenzione: errore
// durante la stampa dei dati" when it does not open, and no output), the lines `file` gives
// written to `fileTesto` (opened in the text viewer with `apriTesto`; a file that cannot be
// written is told), the lines `carta` gives printed. True when the report in the drawing was
// chosen too and is to follow: the caller then starts it.
using RigheRelazione = QStringList (*)(const Tabella& tabella, const void* contesto);
bool EseguiUsciteRelazione(const UsciteRelazione& scelta, const QString& tabella,
                           const QString& fileTesto, bool apriTesto, RigheRelazione file,
                           RigheRelazione carta, const void* contesto);

// ZOV.ini [SEZIONI_CALCOLA] as the dialog "Calcolo area" keeps it, with the defaults.
struct ImpostazioniCalcoloArea : UsciteRelazione {
    ImpostazioniCalcoloArea() { Scala = 1000; } // the texts' scale 1:Scala
    QString NomeSez;                            // the section last used
    QString QRif = QStringLiteral("0");
};
ImpostazioniCalcoloArea LeggiImpostazioniCalcoloArea();
void ScriviImpostazioniCalcoloArea(const ImpostazioniCalcoloArea& impostazioni);
// The refusal of text sizes the report in the drawing cannot use: a height or a spacing
// that is not a number greater than 0 ("L'altezza testo non è corretta", "La distanza tra
// le righe non è corretta"), a scale below 1 ("Attenzione: la scala dei testi non è
// corretta"); empty when all three are good.
QString ControllaTestiArea(const QString& altezza, const QString& distanza, int scala);

// Result codes of both methods.
enum EsitoArea {
    AreaEseguita = 0,
    AreaAnnullata = 1,
    AreaModello1Inesistente = 2, // "Attenzione: il primo strato/modello non esiste"
    AreaModello2Inesistente = 3, // "Attenzione: il secondo strato/modello non esiste"
    AreaSezioneNonAperta = 4,    // "Attenzione: impossibile aprire la sezione"
    AreaModello1SenzaQuote = 5,  // "... lo strato/modello %s non contiene quote conosciute"
    AreaModello2SenzaQuote = 6,
    // (7 and 8, a model whose last known row comes before its first, cannot arise.)
    AreaSenzaPuntiComuni = 9,  // "... gli strati/modelli %s e %s non hanno punti in comune"
    AreaTabellaNonCreata = 10, // "Attenzione: impossibile continuare"
    AreaModelliUguali = 11,    // MessaggioModelliUguali: the area between a model and itself
};

// Why two models that are one are refused: between a model and itself every area is 0, which
// would read as a computation that found nothing to move.
QString MessaggioModelliUguali(const QString& modello);

// What a method gives its command: the code above and, when it failed, the warning the
// command shows.
struct RisultatoArea {
    int Esito = AreaEseguita;
    AvvisoCalcolo Avviso;
};

// The trapezoid method on section `sezione` (its name: <jobs folder><sezione>.vez) between
// model columns `modello1` and `modello2`. An empty section shows the dialog (tag 1), whose
// section and models (display names) are used instead, with its outputs. With `dialogo`
// not 0 the table is then shown in the viewer and the outputs chosen run after the question
// "Procedere con le stampe e/o generazione del file dxf?"; with 0 the table is only written
// (for the callers that read it: the group computations and the 2D drawing). Each failure
// shows its message and writes no row; the section and the register are never changed.
// `relazioneDisegno`, when given, is set true when the report in the drawing was chosen and
// confirmed: the caller then places it (AvviaRelazioneAreaSezione).
int CalcolaAreaSezioneTrapezi(const QString& sezione, const QString& modello1,
                              const QString& modello2, int dialogo,
                              bool* relazioneDisegno = nullptr);
// The computation of that method alone: the work table written from the section named
// between the model columns `campo1` and `campo2` (empty: that model does not exist), with
// no dialog, no viewer, no output and no word to the user; a failure returns its message.
RisultatoArea TabellaAreaTrapezi(const QString& sezione, const QString& campo1,
                                 const QString& campo2);

// The reference-elevation method, the same way (dialog tag 2, whose "Quota di riferimento"
// replaces `quotaRiferimento`, in metres). The completion of the section comes first and
// changes it; when it fails, its one message stands for this computation too and its
// code is given in this method's terms (4 the section, 5 and 6 the models, 9 no common
// points).
int CalcolaAreaSezioneQuotaRif(const QString& sezione, const QString& modello1,
                               const QString& modello2, int dialogo, double quotaRiferimento,
                               bool* relazioneDisegno = nullptr);
// Its computation alone, the same way; the completion's message is returned as this
// method's.
RisultatoArea TabellaAreaQuotaRif(const QString& sezione, const QString& campo1,
                                  const QString& campo2, double quotaRiferimento);

// <temporary folder>AREA_SEZ.TMP.
QString FileAreaSezione();
// <text output folder><sezione>_CalcoloArea.txt.
QString FileRelazioneAreaSezione(const QString& sezione);

// The columns of an open work table: its layout (SN present: reference elevation) and the
// widths of its fields (SN 0 in the trapezoid layout; Area the width of AREA or AREA1).
struct TracciatoArea {
    bool QuotaRiferimento = false;
    int SN = 0, Exp = 0, Area = 0, Scavo = 0, Riporto = 0;
};
TracciatoArea LeggiTracciatoArea(const Tabella& area);
// One row of the work table as the text file and the drawing write it: the trapezoid
// layout EXP, SCAVO, RIPORTO, AREA; the other SN, a blank, EXP, AREA1, AREA2, SCAVO, RIPORTO;
// texts left-aligned and numbers right-aligned, each in its field's width.
QString RigaTestoArea(const Tabella& area, int riga, const TracciatoArea& tracciato);

// The lines of the text file and of the printed report of an open work table, titled with
// the section, the job and the two models' display names.
QStringList RigheFileArea(const Tabella& area, const QString& sezione, const QString& lavoro,
                          const QString& nome1, const QString& nome2);
QStringList RigheStampaArea(const Tabella& area, const QString& sezione, const QString& lavoro,
                            const QString& nome1, const QString& nome2);
