/*
 * Computes the cut and fill area of one section between two models, either by trapezoids on the
 * elevation differences or by the area of each profile above a reference elevation, and delivers
 * the result. Both methods check the two models, open the section, find the stretch the models
 * share, write the work table AREA_SEZ.TMP row by row and then abandon their open section. The
 * command functions wrap the table functions: they ask for missing input through the dialog, tell
 * the message, show the table and run the chosen outputs. The report builders read the finished
 * table back and take their column widths from its structure, so it has to be completed on disk
 * before they run. The output routine gets its row builders as callbacks and so does not depend on
 * the table's layout.
 */
#include "survey/sections/computations/VELSezioniArea.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/FormatoRapportoTesto.h"
#include "print/StampaTesto.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/BrowseDB.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/computations/VELSezioniCalcola.h"
#include "survey/sections/store/VELSezioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {

// Fixed-point with 3 decimals and "."; a value that rounds to zero has no sign.
QString Numero3(double valore) {
    // For example -0.0004 is formatted as "-0.000" and becomes "0.000", while -0.0006 stays
    // "-0.001".
    const QString testo = QString::number(valore, 'f', 3);
    return testo == QStringLiteral("-0.000") ? testo.mid(1) : testo;
}

// The work table being written, row after row, straight to the file: a section of many
// thousands of points gives a table of several times as many rows.
class TabellaArea {
  public:
    // AREA_SEZ.TMP made afresh from the STRUCT.INF section; false when it could not be made
    // (the definition's own faults are told by its reader).
    bool Crea(const QString& definizione) {
        QList<DefinizioneCampo> campi;
        // The temporary folder may not exist yet, and the table cannot be created inside a missing
        // folder.
        QDir().mkpath(CartellaTemporaneaTabelle());
        // The field list is filled by the first call and used by the second, so the table is made
        // only when the definition was read with result 0.
        return LeggiDefinizioneStruct(definizione, FileAreaSezione(), campi) == 0 &&
               T.Crea(FileAreaSezione(), campi);
    }
    // Widths are read from the table just created, so padding and dashes follow the definition
    // when its fields are resized.
    int Larghezza(const char* campo) const { return T.LarghezzaCampo(T.PosizioneCampo(campo)); }
    // A row of these cells, the other fields blank.
    void Riga(std::initializer_list<std::pair<const char*, QString>> celle) {
        // The cells go into the row appended here. An empty list leaves the whole row blank, which
        // CalcolaQuotaRiferimento uses to separate its pieces.
        T.Aggiungi();
        for (const auto& [campo, valore] : celle)
            T.ScriviTesto(T.PosizioneCampo(campo), valore);
    }
    // A number right-aligned in `larghezza` characters.
    QString Numero(double valore, int larghezza) const {
        return RiempiASinistra(Numero3(valore), larghezza, u' ');
    }
    QString Trattini(int larghezza) const { return QString(larghezza, u'-'); }
    // The caption is padded after its translation, so it ends at the right edge of EXP whatever
    // the length of the translated word.
    QString Didascalia(const char* testo) const {
        return RiempiASinistra(Traduci(testo) + QStringLiteral(":   "), Larghezza("EXP"), u' ');
    }
    // The table completed; false when a write failed (the unfinished file is removed).
    bool Chiudi() {
        if (T.Concludi())
            return true;
        // A table cut short would otherwise stay under the name that the viewer and the report
        // builders open.
        QFile::remove(FileAreaSezione());
        return false;
    }

    ScritturaTabella T;
};

// Both models known at the row.
bool EntrambeNote(const Tabella& t, int riga, int colonna1, int colonna2) {
    return QuotaConosciuta(t.LeggiReale(riga, colonna1)) &&
           QuotaConosciuta(t.LeggiReale(riga, colonna2));
}

// The plan distance between two rows, EST and NORD at their positions `est` and `nord`.
double DistanzaPiana(const Tabella& t, int est, int nord, int a, int b) {
    // Elevations play no part in the width of a strip: offsets of 3 in EST and 4 in NORD give 5.
    return std::hypot(t.LeggiReale(b, est) - t.LeggiReale(a, est),
                      t.LeggiReale(b, nord) - t.LeggiReale(a, nord));
}

// Text for the EXP column only; the caller computes the area itself. Heights 1.2 and 0.8 over a
// width of 5 give "[(1.200 + 0.800) / 2] * 5.000", beside which the caller writes 5.000.
QString FormulaTrapezio(double h1, double h2, double d) {
    return QStringLiteral("[(%1 + %2) / 2] * %3").arg(Numero3(h1), Numero3(h2), Numero3(d));
}

// The section open for an area computation and its common stretch.
struct SezioneArea {
    // The column positions and row numbers below refer to this open table and mean nothing once it
    // is closed. ApriSezioneArea sets them all.
    Tabella Sezione;
    int Colonna1 = -1, Colonna2 = -1;
    int Est = -1, Nord = -1;
    // First and last row of the common stretch, both included. The initial values describe an
    // empty range.
    int Inizio = 0, Fine = -1;

    double Distanza(int a, int b) const { return DistanzaPiana(Sezione, Est, Nord, a, b); }
};

RisultatoArea Rifiuta(const QString& messaggio, int esito) {
    return {esito, {messaggio}};
}

// The refusal of a model that does not exist (its column empty); nothing when both do.
RisultatoArea ModelliEsistenti(const QString& campo1, const QString& campo2) {
    // The empty columns are tested before the comparison below, because two missing models would
    // otherwise compare equal and be refused as the same model.
    if (campo1.isEmpty())
        return Rifiuta(Traduci("Attenzione: il primo strato/modello non esiste"),
                       AreaModello1Inesistente);
    if (campo2.isEmpty())
        return Rifiuta(Traduci("Attenzione: il secondo strato/modello non esiste"),
                       AreaModello2Inesistente);
    // Column names are compared without regard to case, so the same column written in two ways
    // still counts as one model.
    if (campo1.compare(campo2, Qt::CaseInsensitive) == 0)
        return Rifiuta(MessaggioModelliUguali(LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo1)),
                       AreaModelliUguali);
    return {};
}

// Steps 2 to 6 of both methods: the columns, the section and the common stretch. The code
// of the refusal with its message; nothing of the section has then changed.
RisultatoArea ApriSezioneArea(const QString& sezione, const QString& campo1, const QString& campo2,
                              SezioneArea& s) {
    // TabellaAreaTrapezi relies on this check. TabellaAreaQuotaRif has already made it once,
    // before its completion step.
    if (RisultatoArea esito = ModelliEsistenti(campo1, campo2); esito.Esito != AreaEseguita)
        return esito;
    // The table belongs to the caller's structure and stays open after a successful return, since
    // the computation reads its rows through it.
    if (!s.Sezione.Apri(FileSezione(sezione)))
        return Rifiuta(Traduci("Attenzione: impossibile aprire la sezione"), AreaSezioneNonAperta);
    s.Est = s.Sezione.PosizioneCampo("EST");
    s.Nord = s.Sezione.PosizioneCampo("NORD");
    s.Colonna1 = s.Sezione.PosizioneCampo(campo1);
    s.Colonna2 = s.Sezione.PosizioneCampo(campo2);
    const TrattoComune tratto =
        CercaTrattoComune(s.Sezione, {s.Colonna1, campo1}, {s.Colonna2, campo2});
    s.Inizio = tratto.Inizio;
    s.Fine = tratto.Fine;
    // Indexed by the numeric value of MancanzaTratto, so the order here has to follow that
    // enumeration, and a value added there needs its own entry here.
    constexpr int codici[] = {AreaEseguita, AreaModello1SenzaQuote, AreaModello2SenzaQuote,
                              AreaSenzaPuntiComuni};
    if (tratto.Mancanza == MancanzaTratto::Nessuna)
        return {};
    // The wording comes from the search for the common stretch; only the code is chosen here.
    return Rifiuta(tratto.Messaggio, codici[int(tratto.Mancanza)]);
}

// The trapezoids of the common stretch, then the dashes and the totals.
void CalcolaTrapezi(const SezioneArea& s, TabellaArea& area) {
    const Tabella& t = s.Sezione;
    const int scavo = area.Larghezza("SCAVO"), riporto = area.Larghezza("RIPORTO"),
              larghezzaArea = area.Larghezza("AREA");
    FaseAttesa attesa(Traduci("Calcolo area per trapezi..."), s.Fine - s.Inizio);
    double totale = 0, totaleScavo = 0, totaleRiporto = 0;
    int n = 0;
    // Returns the first row from r onwards where both models are known, or a row beyond Fine when
    // there is none, which ends the loop below.
    const auto prossima = [&](int r) {
        while (r <= s.Fine && !EntrambeNote(t, r, s.Colonna1, s.Colonna2))
            ++r;
        return r;
    };
    // Walks consecutive pairs of known rows, the end of one strip being the start of the next.
    // With rows 0 to 4 and row 2 known in one model only, the pairs are 0-1, 1-3 and 3-4. With
    // fewer than two usable rows no strip is written and the totals stay 0.
    for (int a = prossima(s.Inizio), b = prossima(a + 1); b <= s.Fine; a = b, b = prossima(b + 1)) {
        const double d = s.Distanza(a, b);
        // Model 2 minus model 1: a positive difference means that model 2 lies higher, which is
        // fill.
        const double dz1 = t.LeggiReale(a, s.Colonna2) - t.LeggiReale(a, s.Colonna1);
        const double dz2 = t.LeggiReale(b, s.Colonna2) - t.LeggiReale(b, s.Colonna1);
        attesa.Avanza(b - s.Inizio);
        // A strip is dropped when both of its differences are negligible or when it has no width;
        // one real difference is enough to keep it, as in a triangle at the end of a cut. Dropped
        // strips take no number, because n grows only when a row is written.
        if ((std::abs(dz1) <= TolleranzaGeometrica && std::abs(dz2) <= TolleranzaGeometrica) ||
            d <= TolleranzaGeometrica)
            continue;
        // The strip goes whole to the side given by its signed area. Differences of 1 and 0.5 over
        // a width of 4 give 3, written under RIPORTO; -1 and -0.5 give -3, written as 3.000 under
        // SCAVO and as -3.000 under AREA.
        const double superficie = (dz1 + dz2) / 2 * d;
        const bool riempie = superficie >= 0;
        // The total keeps the signs while the two partial sums take absolute values, so the total
        // equals fill minus cut, apart from floating-point rounding.
        totale += superficie;
        (riempie ? totaleRiporto : totaleScavo) += std::abs(superficie);
        area.Riga({{"EXP", QStringLiteral("S%1 ").arg(++n) + FormulaTrapezio(dz1, dz2, d)},
                   {riempie ? "RIPORTO" : "SCAVO",
                    area.Numero(std::abs(superficie), riempie ? riporto : scavo)},
                   {"AREA", area.Numero(superficie, larghezzaArea)}});
    }
    // A row of dashes as wide as each field rules off the strips from the totals.
    area.Riga({{"EXP", area.Trattini(area.Larghezza("EXP"))},
               {"SCAVO", area.Trattini(scavo)},
               {"RIPORTO", area.Trattini(riporto)},
               {"AREA", area.Trattini(larghezzaArea)}});
    area.Riga({{"EXP", area.Didascalia("Totale")},
               {"SCAVO", area.Numero(totaleScavo, scavo)},
               {"RIPORTO", area.Numero(totaleRiporto, riporto)},
               {"AREA", area.Numero(totale, larghezzaArea)}});
}

// One profile over the rows `da` to `a` of a piece: its trapezoids above the reference
// elevation into field `campo`, their sum and the mean height of its points. Row `da` is
// taken as known: the start of the stretch or a point where the profiles meet.
struct ProfiloTratto {
    double Somma = 0, Media = 0;
};
ProfiloTratto SommaProfilo(const SezioneArea& s, int colonna, int da, int a, double riferimento,
                           TabellaArea& area, const char* campo) {
    const Tabella& t = s.Sezione;
    const int larghezza = area.Larghezza("AREA1");
    ProfiloTratto profilo;
    // Sum of the heights, from which the mean is taken at the end; it is separate from the sum of
    // the areas.
    double altezze = 0;
    int punti = 0;
    for (int pa = da;;) {
        // Heights are measured from the reference elevation, so a point below it has a negative
        // height and takes area away from the sum.
        const double h1 = t.LeggiReale(pa, colonna) - riferimento;
        // The height is added before the next point is looked for, so the last known point of the
        // piece enters the mean although no trapezoid starts from it.
        altezze += h1;
        ++punti;
        // Only this profile's own column decides which rows are skipped, so the two profiles of
        // one piece may be summed over different points.
        int pb = pa + 1;
        while (pb <= a && !QuotaConosciuta(t.LeggiReale(pb, colonna)))
            ++pb;
        if (pb > a)
            break;
        const double h2 = t.LeggiReale(pb, colonna) - riferimento;
        const double d = s.Distanza(pa, pb);
        // Trapezoids lying on the reference elevation or without width get no row. Their points
        // still count in the mean height.
        if ((std::abs(h1) > TolleranzaGeometrica || std::abs(h2) > TolleranzaGeometrica) &&
            d > TolleranzaGeometrica) {
            const double superficie = (h1 + h2) / 2 * d;
            profilo.Somma += superficie;
            area.Riga(
                {{"EXP", FormulaTrapezio(h1, h2, d)}, {campo, area.Numero(superficie, larghezza)}});
        }
        pa = pb;
    }
    // The divisor is at least 1, because row da is counted before the loop can end. The mean gives
    // every point the same weight whatever its distance from the next, and serves only to tell
    // which profile lies higher.
    profilo.Media = altezze / punti;
    return profilo;
}

// The pieces between the points where the two profiles meet, each with its two profiles'
// sums and its cut or fill, then the totals and their difference.
void CalcolaQuotaRiferimento(const SezioneArea& s, double riferimento, const QString& nome1,
                             const QString& nome2, TabellaArea& area) {
    const Tabella& t = s.Sezione;
    const int sn = area.Larghezza("SN"), larghezzaArea = area.Larghezza("AREA1"),
              scavo = area.Larghezza("SCAVO"), riporto = area.Larghezza("RIPORTO");
    FaseAttesa attesa(Traduci("Calcolo area per quota di riferimento..."), s.Fine - s.Inizio);
    double totaleScavo = 0, totaleRiporto = 0;
    // Each pass handles one piece, numbered k. With a stretch of rows 0 to 9 and profiles that
    // meet at row 4, the pieces are 0-4 and 4-9, the meeting row belonging to both.
    for (int inizio = s.Inizio, k = 1;; ++k) {
        // The search starts one row further on, since the profiles may meet at the starting row
        // itself and the piece would then have no length.
        int fine = inizio + 1;
        while (fine < s.Fine && !(EntrambeNote(t, fine, s.Colonna1, s.Colonna2) &&
                                  std::abs(t.LeggiReale(fine, s.Colonna1) -
                                           t.LeggiReale(fine, s.Colonna2)) <= TolleranzaGeometrica))
            ++fine;
        // Needed when the stretch is a single row: the search then starts beyond Fine, and without
        // the limit the piece would run past the stretch.
        fine = std::min(fine, s.Fine);
        const QString numero = RiempiASinistra(QString::number(k), sn, u' ');
        // A heading row with the model's name goes before its trapezoids; the other model follows
        // in the same way with the same piece number.
        area.Riga({{"SN", numero}, {"EXP", nome1}});
        const ProfiloTratto p1 =
            SommaProfilo(s, s.Colonna1, inizio, fine, riferimento, area, "AREA1");
        area.Riga({{"SN", numero}, {"EXP", nome2}});
        const ProfiloTratto p2 =
            SommaProfilo(s, s.Colonna2, inizio, fine, riferimento, area, "AREA2");
        // When both profiles run over the same width, the reference elevation cancels out here.
        // Over a width of 4, level profiles at heights 5 and 3.5 give sums 20 and 14 and a
        // difference of 6; a reference lower by 2 gives 28 and 22, again 6.
        const double differenza = std::abs(p1.Somma - p2.Somma);
        // The side is chosen from the mean heights and not from the sums: model 1 higher than
        // model 2 is cut, and equal means count as cut too.
        const bool scava = p1.Media >= p2.Media;
        (scava ? totaleScavo : totaleRiporto) += differenza;
        area.Riga(
            {{"AREA1", area.Trattini(larghezzaArea)}, {"AREA2", area.Trattini(larghezzaArea)}});
        area.Riga(
            {{"AREA1", area.Numero(p1.Somma, larghezzaArea)},
             {"AREA2", area.Numero(p2.Somma, larghezzaArea)},
             {scava ? "SCAVO" : "RIPORTO", area.Numero(differenza, scava ? scavo : riporto)}});
        // This blank row closes the piece. RigheStampaArea recognises it by its empty cells and
        // prints it as a blank line.
        area.Riga({});
        attesa.Avanza(fine - s.Inizio);
        if (fine >= s.Fine)
            break;
        // The next piece starts on the meeting row, which is known in both models as SommaProfilo
        // requires of its first row.
        inizio = fine;
    }
    area.Riga({{"SCAVO", area.Trattini(scavo)}, {"RIPORTO", area.Trattini(riporto)}});
    area.Riga({{"EXP", area.Didascalia("Totale")},
               {"SCAVO", area.Numero(totaleScavo, scavo)},
               {"RIPORTO", area.Numero(totaleRiporto, riporto)}});
    // Only one of the two columns is filled, the sign being told by the column. Fill of 12 and cut
    // of 15 give a difference of -3, written as 3.000 under SCAVO.
    const double differenza = totaleRiporto - totaleScavo;
    area.Riga({{"EXP", area.Didascalia("Differenza")},
               {differenza >= 0 ? "RIPORTO" : "SCAVO",
                area.Numero(std::abs(differenza), differenza >= 0 ? riporto : scavo)}});
}

// What the area report's lines are titled with.
struct TitoliArea {
    QString Sezione, Lavoro, Nome1, Nome2;
};

// The outputs chosen in the dialog, the file and the printer; true when the report in the
// drawing is to follow.
bool EseguiUscite(const ImpostazioniCalcoloArea& scelta, const QString& sezione,
                  const QString& nome1, const QString& nome2) {
    // The callbacks capture nothing and receive their titles through the untyped pointer, so this
    // record has to live until the call returns, and its type has to match the casts below.
    const TitoliArea titoli{sezione, GlobaliLavoro.NomeLavoro, nome1, nome2};
    return EseguiUsciteRelazione(
        scelta, FileAreaSezione(), FileRelazioneAreaSezione(sezione), true,
        [](const Tabella& area, const void* contesto) {
            const auto& t = *static_cast<const TitoliArea*>(contesto);
            return RigheFileArea(area, t.Sezione, t.Lavoro, t.Nome1, t.Nome2);
        },
        [](const Tabella& area, const void* contesto) {
            const auto& t = *static_cast<const TitoliArea*>(contesto);
            return RigheStampaArea(area, t.Sezione, t.Lavoro, t.Nome1, t.Nome2);
        },
        &titoli);
}

// The section and the two model columns of one computation, with the dialog's choices (its
// outputs all off when no dialog was shown).
struct CalcoloArea {
    QString Sezione, Campo1, Campo2;
    ImpostazioniCalcoloArea Scelta;
};

// The dialog when the section is empty: false when cancelled. The section and the models
// chosen replace the arguments, the models turned into their columns.
bool ChiediCalcoloArea(int tag, CalcoloArea& c) {
    if (!c.Sezione.trimmed().isEmpty())
        return true;
    if (!ServiziRilievo.DialogoCalcoloArea(tag, c.Scelta))
        return false;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    c.Sezione = c.Scelta.NomeSez.trimmed().toUpper();
    // An empty column is not refused here; ModelliEsistenti does that when the computation begins.
    c.Campo1 = CercaCampoModello(nullptr, lavoro, c.Scelta.Q1.trimmed().toUpper());
    c.Campo2 = CercaCampoModello(nullptr, lavoro, c.Scelta.Q2.trimmed().toUpper());
    return true;
}

// The work table filled by `calcola` from the open section, which is then closed as it was:
// what the computation completed in it is not written.
template <class Calcolo>
RisultatoArea CompilaTabellaArea(const QString& campo1, const QString& campo2, SezioneArea& s,
                                 const char* definizione, Calcolo calcola) {
    TabellaArea area;
    if (!area.Crea(definizione)) {
        // The section was opened by the caller and is released here on failure as well, so that
        // each path out of this function leaves it closed.
        s.Sezione.Abbandona();
        return Rifiuta(Traduci("Attenzione: impossibile continuare"), AreaTabellaNonCreata);
    }
    // Both methods share this function, so the names are looked up even for the trapezoids, whose
    // callback ignores them.
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString nome1 = LeggiNomeModello(lavoro, campo1);
    const QString nome2 = LeggiNomeModello(lavoro, campo2);
    bool scritta = false;
    {
        // The inner block ends the hourglass before the function returns and the caller shows a
        // message or the table.
        Clessidra clessidra;
        // The computation reads the section through s while it writes the table, so the section
        // can be abandoned only after this call.
        calcola(area, nome1, nome2);
        scritta = area.Chiudi();
        s.Sezione.Abbandona();
    }
    if (!scritta)
        return Rifiuta(Traduci("Attenzione: impossibile continuare"), AreaTabellaNonCreata);
    return {};
}

// What the command does with a computation: its message shown, then, with `dialogo` not 0,
// the work table written shown and delivered; `relazioneDisegno`, when given, says whether
// the report in the drawing is to follow.
int ConsegnaTabellaArea(const CalcoloArea& c, const RisultatoArea& risultato, int dialogo,
                        bool* relazioneDisegno) {
    MostraAvvisoCalcolo(risultato.Avviso);
    // On this exit relazioneDisegno is left untouched, so a caller that reads it has to initialise
    // it first.
    if (risultato.Esito != AreaEseguita || dialogo == 0)
        return risultato.Esito;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString nome1 = LeggiNomeModello(lavoro, c.Campo1);
    const QString nome2 = LeggiNomeModello(lavoro, c.Campo2);
    // The user sees the table before being asked about the outputs, which are built from the same
    // file.
    VisualizzaTabella(FileAreaSezione(), TraduciFormato("Sezione %s - Calcolo area tra %s e %s",
                                                        {c.Sezione, nome1, nome2}));
    const bool disegno = EseguiUscite(c.Scelta, c.Sezione, nome1, nome2);
    if (relazioneDisegno)
        *relazioneDisegno = disegno;
    return AreaEseguita;
}

// The same code of a failed completion in the terms of the area methods.
int EsitoAreaDaCompletamento(int esito) {
    switch (esito) {
    case NuoviPuntiModello1Inesistente:
        return AreaModello1Inesistente;
    case NuoviPuntiModello1SenzaQuote:
        return AreaModello1SenzaQuote;
    case NuoviPuntiModello2SenzaQuote:
        return AreaModello2SenzaQuote;
    case NuoviPuntiSenzaTrattoComune:
        return AreaSenzaPuntiComuni;
    // All remaining failures share one code. The exact wording is not lost, because the caller
    // passes on the completion's own message beside it.
    default:
        return AreaSezioneNonAperta;
    }
}

QString Intestazione(const QString& testo, int larghezza) {
    return RiempiASinistra(testo, larghezza, u' ');
}

} // namespace

// The ini section is the placeholder "%1", filled with the name given to each read or write, so
// that several reports keep the same keys in sections of their own.
constexpr Impostazione<QString> PrimoModelloUscite{FileImpostazioniRilievo, "%1", "Q1", "",
                                                   PredefinitoDalRecord};
constexpr Impostazione<QString> SecondoModelloUscite{FileImpostazioniRilievo, "%1", "Q2", "",
                                                     PredefinitoDalRecord};
// This key has a fixed section, so its write takes the value alone.
constexpr Impostazione<QString> SezioneCalcolata{FileImpostazioniRilievo, "SEZIONI_CALCOLA",
                                                 "NomeSez", "", PredefinitoDalRecord};

namespace {

constexpr Impostazione<QString> AltezzaTestoUscite{FileImpostazioniRilievo, "%1", "HTesto", "",
                                                   PredefinitoDalRecord};
constexpr Impostazione<QString> DistanzaRigheUscite{FileImpostazioniRilievo, "%1", "Dist", "",
                                                    PredefinitoDalRecord};
constexpr Impostazione<int> ScalaUscite{FileImpostazioniRilievo, "%1", "Scala", 0,
                                        PredefinitoDalRecord};

// A missing key keeps the record's value.
using Uscite = UsciteRelazione;
// One table drives both reading and writing, so a new output setting needs a single entry here.
// The named entries are also written one by one in ScriviRelazioneAreaDisegno, which keeps the
// keys the same in both places.
constexpr CampoImpostazioni<Uscite> CampiUscite[] = {
    {PrimoModelloUscite, &Uscite::Q1},
    {SecondoModelloUscite, &Uscite::Q2},
    {"%1", "StampaFile", &Uscite::StampaFile, false, PredefinitoDalRecord},
    {"%1", "StampaCarta", &Uscite::StampaCarta, false, PredefinitoDalRecord},
    {"%1", "GeneraDxf", &Uscite::GeneraDxf, false, PredefinitoDalRecord},
    {AltezzaTestoUscite, &Uscite::HTesto},
    {DistanzaRigheUscite, &Uscite::Dist},
    {ScalaUscite, &Uscite::Scala},
};
constexpr GruppoImpostazioni<Uscite> ImpostazioniUscite{FileImpostazioniRilievo, CampiUscite};

using Area = ImpostazioniCalcoloArea;
// Only what the area record adds to the shared output settings; the fields of its base are handled
// through CampiUscite.
constexpr CampoImpostazioni<Area> CampiArea[] = {
    {SezioneCalcolata, &Area::NomeSez},
    {"SEZIONI_CALCOLA", "QRif", &Area::QRif, "", PredefinitoDalRecord},
};
constexpr GruppoImpostazioni<Area> ImpostazioniArea{FileImpostazioniRilievo, CampiArea};

} // namespace

// Stores just the section, the models and the text settings for the report in the drawing; the
// three output switches keep the values they have in the ini file.
void ScriviRelazioneAreaDisegno(const QString& sezione, const QString& q1, const QString& q2,
                                double altezza, int scala) {
    const QString& s = SezioneCalcoloSezioni;
    SezioneCalcolata.Scrivi(sezione);
    PrimoModelloUscite.Scrivi(q1, s);
    SecondoModelloUscite.Scrivi(q2, s);
    // Fifteen significant digits keep the number as typed, without binary rounding noise: 2.5 is
    // written as "2.5".
    AltezzaTestoUscite.Scrivi(QString::number(altezza, 'g', 15), s);
    // The row spacing follows from the text height: a height of 2.5 gives 3.2.
    DistanzaRigheUscite.Scrivi(QString::number(altezza + 0.7, 'g', 15), s);
    ScalaUscite.Scrivi(scala, s);
}

// The record has to hold its defaults before the call, since a key that is not in the file leaves
// its field as it was.
void LeggiUsciteRelazione(const QString& s, UsciteRelazione& i) {
    ImpostazioniUscite.Leggi(i, s);
}

void ScriviUsciteRelazione(const QString& s, const UsciteRelazione& i) {
    ImpostazioniUscite.Scrivi(i, s);
}

bool EseguiUsciteRelazione(const UsciteRelazione& scelta, const QString& tabella,
                           const QString& fileTesto, bool apriTesto, RigheRelazione file,
                           RigheRelazione carta, const void* contesto) {
    // With no output chosen the user is not asked anything, and no report in the drawing follows.
    if (!scelta.StampaFile && !scelta.StampaCarta && !scelta.GeneraDxf)
        return false;
    // One question covers all three outputs, so No also stops the report in the drawing.
    if (MostraMessaggio(Traduci("Procedere con le stampe e/o generazione del file dxf?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    Tabella t;
    if (!t.Apri(tabella)) {
        MostraMessaggio(Traduci("Attenzione: errore durante la stampa dei dati"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    if (scelta.StampaFile) {
        QStringList righe;
        {
            // The inner block closes the progress display once the rows are built, before the file
            // is delivered. The paper output below does the same.
            FaseAttesa attesa(Traduci("Stampa su file in corso..."), t.ContaRecord());
            righe = file(t, contesto);
        }
        if (apriTesto) {
            ConsegnaFileStampa(fileTesto, righe, false, QString());
        } else {
            // A failed write is told to the user but does not stop the printing or the report in
            // the drawing.
            ScritturaFileStampa scrittura(fileTesto);
            for (const QString& riga : righe)
                scrittura.Riga(riga);
            if (!scrittura.Chiudi())
                MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {fileTesto}),
                             MB_OK | MB_ICONERROR);
        }
    }
    if (scelta.StampaCarta) {
        QStringList righe;
        {
            FaseAttesa attesa(Traduci("Stampa su carta in corso..."), t.ContaRecord());
            righe = carta(t, contesto);
        }
        // The PDF without a printer is named as the text file.
        StampaRapportoTesto(righe, QFileInfo(fileTesto).completeBaseName());
    }
    // The drawing is not touched here; the caller learns from this value that it has to produce
    // that report itself.
    return scelta.GeneraDxf;
}

ImpostazioniCalcoloArea LeggiImpostazioniCalcoloArea() {
    ImpostazioniCalcoloArea i;
    // The shared output settings and the area's own ones are read by two separate groups, and both
    // are needed to fill the whole record.
    LeggiUsciteRelazione(SezioneCalcoloSezioni, i);
    ImpostazioniArea.Leggi(i);
    return i;
}

void ScriviImpostazioniCalcoloArea(const ImpostazioniCalcoloArea& i) {
    ScriviUsciteRelazione(SezioneCalcoloSezioni, i);
    ImpostazioniArea.Scrivi(i);
}

// Returns the message of the first value that fails, in the order height, spacing, scale; an empty
// text means that all three are acceptable.
QString ControllaTestiArea(const QString& altezza, const QString& distanza, int scala) {
    const auto positivo = [](const QString& testo) {
        bool numero = false;
        // The conversion expects a point as decimal separator: "2.5" passes, while "2,5", "0" and
        // an empty field are refused.
        const double valore = testo.trimmed().toDouble(&numero);
        return numero && valore > 0;
    };
    if (!positivo(altezza))
        return Traduci("L'altezza testo non è corretta");
    if (!positivo(distanza))
        return Traduci("La distanza tra le righe non è corretta");
    if (scala < 1)
        return Traduci("Attenzione: la scala dei testi non è corretta");
    return {};
}

QString MessaggioModelliUguali(const QString& modello) {
    return TraduciFormato("Attenzione: il primo e il secondo strato/modello sono lo stesso (%s): "
                          "l'area tra un modello e se stesso è nulla; scegliere due "
                          "strati/modelli diversi",
                          {modello});
}

// The name is fixed, so each computation replaces the table of the one before, and a table has to
// be delivered before the next section is computed.
QString FileAreaSezione() {
    return CartellaTemporaneaTabelle() + QStringLiteral("AREA_SEZ.TMP");
}

QString FileRelazioneAreaSezione(const QString& sezione) {
    // The folder is joined without a separator and so has to end with one. Section "A1" gives the
    // file name "A1_CalcoloArea.txt".
    return StatoCAD.CartellaTesti + sezione + QStringLiteral("_CalcoloArea.txt");
}

int CalcolaAreaSezioneTrapezi(const QString& sezione, const QString& modello1,
                              const QString& modello2, int dialogo, bool* relazioneDisegno) {
    // With a section given, the two model arguments are taken as column names; if the dialog is
    // shown, its choices replace them.
    CalcoloArea c{sezione, modello1.trimmed().toUpper(), modello2.trimmed().toUpper(), {}};
    if (!ChiediCalcoloArea(1, c))
        return AreaAnnullata;
    // The table is computed while the arguments are evaluated, so it is complete before the
    // delivery shows anything.
    return ConsegnaTabellaArea(c, TabellaAreaTrapezi(c.Sezione, c.Campo1, c.Campo2), dialogo,
                               relazioneDisegno);
}

RisultatoArea TabellaAreaTrapezi(const QString& sezione, const QString& campo1,
                                 const QString& campo2) {
    // The callback below uses this open section by reference, so it has to stay in scope until
    // CompilaTabellaArea returns.
    SezioneArea s;
    if (RisultatoArea esito = ApriSezioneArea(sezione, campo1, campo2, s);
        esito.Esito != AreaEseguita)
        return esito;
    // A row known in one model only (a break point the cutter took from one surface) bends
    // that profile: skipped, its strip would run straight across the bend.
    CompletaTrattoComune(s.Sezione, s.Colonna1, s.Colonna2, s.Inizio, s.Fine, nullptr);
    return CompilaTabellaArea(
        campo1, campo2, s, "SEZIONI_RELAZIONE1",
        [&](TabellaArea& area, const QString&, const QString&) { CalcolaTrapezi(s, area); });
}

int CalcolaAreaSezioneQuotaRif(const QString& sezione, const QString& modello1,
                               const QString& modello2, int dialogo, double quotaRiferimento,
                               bool* relazioneDisegno) {
    CalcoloArea c{sezione, modello1.trimmed().toUpper(), modello2.trimmed().toUpper(), {}};
    // Noted before the dialog runs, because the dialog fills in the section and the test would
    // then give false.
    const bool daDialogo = c.Sezione.trimmed().isEmpty();
    if (!ChiediCalcoloArea(2, c))
        return AreaAnnullata;
    // With the dialog shown, the elevation typed there replaces the argument; otherwise the
    // caller's value stands.
    if (daDialogo)
        quotaRiferimento = LeggiRealeDaTesto(c.Scelta.QRif.trimmed(), 0);
    return ConsegnaTabellaArea(c,
                               TabellaAreaQuotaRif(c.Sezione, c.Campo1, c.Campo2, quotaRiferimento),
                               dialogo, relazioneDisegno);
}

RisultatoArea TabellaAreaQuotaRif(const QString& sezione, const QString& campo1,
                                  const QString& campo2, double quotaRiferimento) {
    // Before the completion, which would name the missing model in words of its own.
    if (RisultatoArea esito = ModelliEsistenti(campo1, campo2); esito.Esito != AreaEseguita)
        return esito;
    // This step takes the section by name and comes before ApriSezioneArea, so that the rows
    // opened for the computation are read after the completion. On failure its code is translated
    // and its message passed on unchanged.
    if (RisultatoNuoviPunti completamento =
            CompletaNuoviPuntiEstremiSezione(sezione, campo1, campo2, true, true);
        completamento.Esito != NuoviPuntiEseguito)
        return {EsitoAreaDaCompletamento(completamento.Esito), completamento.Avviso};
    SezioneArea s;
    if (RisultatoArea esito = ApriSezioneArea(sezione, campo1, campo2, s);
        esito.Esito != AreaEseguita)
        return esito;
    return CompilaTabellaArea(campo1, campo2, s, "SEZIONI_RELAZIONE2",
                              [&](TabellaArea& area, const QString& nome1, const QString& nome2) {
                                  CalcolaQuotaRiferimento(s, quotaRiferimento, nome1, nome2, area);
                              });
}

// Gathers what the text and print builders need in order to lay out either kind of table with the
// same code.
TracciatoArea LeggiTracciatoArea(const Tabella& area) {
    const auto larghezza = [&](const char* campo) {
        const int posizione = area.PosizioneCampo(campo);
        // A field that the table does not have gets width 0, as SN does in the table of the
        // trapezoids.
        return posizione < 0 ? 0 : area.Struttura()[posizione].Larghezza;
    };
    TracciatoArea t;
    // The SN column exists only in the reference elevation table, so its presence tells the two
    // layouts apart.
    t.QuotaRiferimento = area.PosizioneCampo("SN") >= 0;
    t.SN = larghezza("SN");
    t.Exp = larghezza("EXP");
    // One width serves both AREA1 and AREA2, so the two fields are expected to be equally wide in
    // the definition.
    t.Area = larghezza(t.QuotaRiferimento ? "AREA1" : "AREA");
    t.Scavo = larghezza("SCAVO");
    t.Riporto = larghezza("RIPORTO");
    return t;
}

// Formulas are padded on the right and numbers on the left, so the columns line up in a
// fixed-width font. The widths have to be those of the same table, as RigheFileArea gets them from
// LeggiTracciatoArea.
QString RigaTestoArea(const Tabella& area, int riga, const TracciatoArea& t) {
    const auto testo = [&](const char* campo, int larghezza) {
        return RiempiADestra(area.LeggiTesto(riga, campo), larghezza, u' ');
    };
    const auto numero = [&](const char* campo, int larghezza) {
        return RiempiASinistra(area.LeggiTesto(riga, campo), larghezza, u' ');
    };
    if (!t.QuotaRiferimento)
        return testo("EXP", t.Exp) + numero("SCAVO", t.Scavo) + numero("RIPORTO", t.Riporto) +
               numero("AREA", t.Area);
    return numero("SN", t.SN) + u' ' + testo("EXP", t.Exp) + numero("AREA1", t.Area) +
           numero("AREA2", t.Area) + numero("SCAVO", t.Scavo) + numero("RIPORTO", t.Riporto);
}

QStringList RigheFileArea(const Tabella& area, const QString& sezione, const QString& lavoro,
                          const QString& nome1, const QString& nome2) {
    const TracciatoArea t = LeggiTracciatoArea(area);
    const QString cinque(5, u' ');
    QStringList righe{
        CentraTitolo(TraduciFormato("Sezione %s del lavoro %s", {sezione, lavoro}), 80),
        CentraTitolo(TraduciFormato("Calcolo area tra %s e %s", {nome1, nome2}), 80), cinque,
        cinque};
    // The headings follow the order in which RigaTestoArea puts the cells; a column moved in one
    // place has to be moved in the other.
    if (t.QuotaRiferimento)
        righe.append(CentraTesto(Traduci("Calcolo"), t.Exp + t.SN, u' ') +
                     Intestazione(nome1, t.Area) + Intestazione(nome2, t.Area) +
                     Intestazione(Traduci("Scavo"), t.Scavo) +
                     Intestazione(Traduci("Riporto"), t.Riporto));
    else
        righe.append(CentraTesto(Traduci("Calcolo"), t.Exp, u' ') +
                     Intestazione(Traduci("Scavo"), t.Scavo) +
                     Intestazione(Traduci("Riporto"), t.Riporto) +
                     Intestazione(Traduci("Area") + QStringLiteral("  "), t.Area));
    righe.append(cinque);
    for (int r = 0; r < area.ContaRecord(); ++r)
        righe.append(RigaTestoArea(area, r, t));
    return righe;
}

QStringList RigheStampaArea(const Tabella& area, const QString& sezione, const QString& lavoro,
                            const QString& nome1, const QString& nome2) {
    const TracciatoArea t = LeggiTracciatoArea(area);
    const QString s = SeparatoreRapporto;
    // Builds the line that declares one printed column: its number, title, width and alignment,
    // between separators.
    const auto colonna = [&s](int n, const QString& titolo, int larghezza,
                              const char* allineamento) {
        return s + 'C' + s + QString::number(n) + s + titolo + s + QString::number(larghezza) + s +
               allineamento + s + QStringLiteral("0000") + s;
    };
    QStringList righe;
    // The number in the first line is the count of columns declared after it, 5 or 4, and has to
    // change together with them. The formula's column is widened by SN because both are printed in
    // one cell.
    if (t.QuotaRiferimento)
        righe << s + 'S' + s + '5' + s << colonna(1, Traduci("Calcolo"), t.Exp + t.SN, "S")
              << colonna(2, nome1, t.Area, "D") << colonna(3, nome2, t.Area, "D")
              << colonna(4, Traduci("Scavo"), t.Scavo, "D")
              << colonna(5, Traduci("Riporto"), t.Riporto, "D");
    else
        righe << s + 'S' + s + '4' + s << colonna(1, Traduci("Calcolo"), t.Exp, "S")
              << colonna(2, Traduci("Scavo"), t.Scavo, "D")
              << colonna(3, Traduci("Riporto"), t.Riporto, "D")
              << colonna(4, Traduci("Area"), t.Area, "D");
    const QString formato = s + QStringLiteral("C") + s + '1' + s + '0' + s + '0' + s + '0' + s;
    righe << TraduciFormato("Sezione %s del lavoro %s", {sezione, lavoro}) + formato + "1.5" + s
          << TraduciFormato("Calcolo area tra %s e %s", {nome1, nome2}) + formato + "1.3" + s;
    const QString cinque(5, u' ');
    righe << cinque;
    if (!t.QuotaRiferimento)
        righe << cinque;
    // The printer aligns every cell in its column: the padding of the fields would push the
    // right-aligned "Totale:" out of the printed width of the formula's column.
    for (int r = 0; r < area.ContaRecord(); ++r) {
        const auto cella = [&](const char* campo) { return area.LeggiTesto(r, campo).trimmed(); };
        if (!t.QuotaRiferimento) {
            righe << s + cella("EXP") + s + cella("SCAVO") + s + cella("RIPORTO") + s +
                         cella("AREA");
            continue;
        }
        // SN and EXP share the first cell, so six fields give five columns. The test for a blank
        // row below spells out this same layout with empty cells, so a change to the cells here
        // has to be repeated there.
        const QString riga = s + cella("SN") + u' ' + cella("EXP") + s + cella("AREA1") + s +
                             cella("AREA2") + s + cella("SCAVO") + s + cella("RIPORTO");
        // The empty row after each piece prints as a blank line, not as an empty table row.
        righe << (riga == s + u' ' + s + s + s + s ? QString(6, u' ') : riga);
    }
    return righe;
}
