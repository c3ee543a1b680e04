/*
 * Runs the survey problems with codes 301 to 313 as a small state machine. AvviaProblemaCogo
 * stores the code and step 0 in StatoComando; Passi turns the code into the list of inputs to ask
 * for, and Passo is the index into that list. A click or typed line goes to the handler for the
 * current kind of input, which stores it in a point slot or in DatiProblemaCogo. Avanza then shows
 * the next prompt or, after the last step, runs the solver and closes the command. A refused input
 * leaves Passo unchanged, so the same step waits again.
 */
#include "survey/cogo/VELComandiCogo.h"

#include "cad/input/CADInputPunti.h"
#include "cad/input/CADOsnap.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/cogo/VELAllineamentoSquadro.h"
#include "survey/cogo/VELProblemiCogo.h"

#include <vector>

TDatiProblemaCogo DatiProblemaCogo;

namespace {

// What a step asks for.
enum class Richiesta {
    Punto,
    Lunghezza,
    // Differs from Lunghezza only in its prompt: both store their number in the Lunghezza field.
    Spostamento,
    Raggio,
    Picchetti,
    Parti,
    Disposizione,
    DistanzaA,
    DistanzaB,
    Lato
};

// The steps of a problem in order: A and B, then its own.
std::vector<Richiesta> Passi(int codice) {
    using enum Richiesta;
    switch (codice) {
    case 302:
    case 303:
        return {Punto, Punto, Lunghezza};
    case 304:
        return {Punto, Punto, Punto, Punto};
    case 305:
    case 306:
        return {Punto, Punto, Punto};
    case 307:
        return {Punto, Punto, Spostamento};
    case 308:
        return {Punto, Punto, Raggio, Picchetti};
    case 309:
        return {Punto, Punto, Parti};
    case 310:
        return {Punto, Punto, Punto, Picchetti, Disposizione};
    case 311:
        return {Punto, Punto, Punto, Picchetti};
    case 312:
        return {Punto, Punto, DistanzaA, DistanzaB, Lato};
    // Serves 301 and 313, which need only A and B; 313 gets its further data from a dialog.
    default:
        return {Punto, Punto};
    }
}

const char* TitoloProblema(int codice) {
    // The entries follow the order of the codes, the first being 301: code 312 reads index 11, the
    // trilateration. The index is not checked, so the code must lie between 301 and 313.
    static const char* const titoli[] = {
        "PUNTO MEDIO: Inserire il punto A",
        "ALLUNGAMENTO: Inserire il punto A",
        "ALLUNGAMENTO: Inserire il punto A",
        "INTERSEZIONE DI 2 ALLINEAMENTI: Inserire il punto A",
        "QUARTO PUNTO DI UN PARALLELOGRAMMO: Inserire il punto A",
        "INTERSEZIONE PERPENDICOLARE AD AB DAL PUNTO P: Inserire il punto A",
        "SEGMENTO PARALLELO: Inserire il punto A",
        "PICCHETTAMENTO DI UNA CURVA: Inserire il punto A",
        "DIVISIONE DI UN SEGMENTO AB IN N PARTI: Inserire il punto A",
        "CERCHIO DA TRE PUNTI: Inserire il punto A",
        "ARCO DA TRE PUNTI: Inserire il punto A",
        "TRILATERAZIONE: Inserire il punto A",
        "ALLINEAMENTO E SQUADRO: Inserire il punto A"};
    return titoli[codice - PrimoProblemaCogo];
}

const char* const LetterePunti[] = {"A", "B", "P", "Q"};

// Returns a reference, so callers clear or set the name through it. Valid for steps 0 to 3 only.
QString& NomePasso(int passo) {
    QString* nomi[] = {&DatiProblemaCogo.NomeA, &DatiProblemaCogo.NomeB, &DatiProblemaCogo.NomeP,
                       &DatiProblemaCogo.NomeQ};
    return *nomi[passo];
}

// The prompt of a step, as printed when the step begins.
QString RichiestaPasso(Richiesta richiesta, int passo) {
    switch (richiesta) {
    case Richiesta::Punto:
        return Traduci(QStringLiteral("Inserire il punto ") + LetterePunti[passo]) + " " +
               SuffissoCoordinate();
    case Richiesta::Lunghezza:
        return Traduci("Inserire l'allungamento (in metri)");
    case Richiesta::Spostamento:
        return Traduci("Inserire lo spostamento (in metri)");
    case Richiesta::Raggio:
        return Traduci("Inserire il raggio della curva (in metri)");
    case Richiesta::Picchetti:
        return Traduci("Inserire il numero di picchetti");
    case Richiesta::Parti:
        return Traduci("Inserire il numero di parti");
    case Richiesta::Disposizione:
        return Traduci(
            "Inserire la disposizione dei picchetti (O = ortogonali, P = dal primo punto)");
    case Richiesta::DistanzaA:
        return Traduci("Inserire la distanza dal punto A");
    case Richiesta::DistanzaB:
        return Traduci("Inserire la distanza dal punto B");
    case Richiesta::Lato:
        break;
    }
    return Traduci("Disegnare la soluzione di destra o di sinistra (D/S)");
}

// Steps count from 0 and slots from 1, so step 2, point P, reads slot 3. When a job point's name
// was typed the slot was not written and may still hold an earlier point; the name is then what
// identifies the point.
PuntoDato Dato(int passo) {
    const PuntoComando3D p = LeggiSlot(passo + 1);
    return {NomePasso(passo), {p.X, p.Y, p.Z}};
}

void Termina() {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(CursorePiano);
    UI().SvuotaRigaComando();
}

// Points A and B come from the steps, the rows from the dialog. If the dialog is declined nothing
// is computed, and the drawing is only deselected and redrawn; both ways end the command.
void EseguiAllineamentoSquadro() {
    RigheAllineamento righe;
    if (ServiziRilievo.DialogoAllineamentoSquadro(righe)) {
        CalcolaAllineamentoSquadro(Dato(0), Dato(1), righe);
    } else {
        DeselezionaTutto(false);
        RigeneraDisegno(true);
    }
    Termina();
    DeselezionaTutto(false);
}

// The last input given: the problem's solver, then the command ends.
void EseguiSolutore() {
    const TDatiProblemaCogo& d = DatiProblemaCogo;
    const int codice = StatoComando.Comando;
    switch (codice) {
    case 301:
        CalcolaPuntoMedio(Dato(0), Dato(1));
        break;
    case 302:
    case 303:
        // One solver serves both codes with the same typed length: 302 becomes mode 1 and 303 mode
        // 2.
        CalcolaAllungamento(Dato(0), Dato(1), codice - 301, d.Lunghezza);
        break;
    case 304:
        CalcolaIntersezioneAllineamenti(Dato(0), Dato(1), Dato(2), Dato(3));
        break;
    case 305:
        CalcolaQuartoPuntoParallelogrammo(Dato(0), Dato(1), Dato(2));
        break;
    case 306:
        CalcolaIntersezionePerpendicolare(Dato(0), Dato(1), Dato(2));
        break;
    case 307:
        CalcolaSegmentoParallelo(Dato(0), Dato(1), d.Lunghezza);
        break;
    case 308:
        CalcolaPicchettamentoCurva(Dato(0), Dato(1), d.Numero, d.Raggio);
        break;
    case 309:
        CalcolaDivisioneSegmento(d.Numero, Dato(0), Dato(1));
        break;
    case 310:
        CalcolaCerchioTrePunti(Dato(0), Dato(1), Dato(2), d.Numero, d.Scelta);
        break;
    case 311:
        CalcolaArcoTrePunti(Dato(0), Dato(1), Dato(2), d.Numero);
        break;
    case 312:
        CalcolaTrilaterazione(Dato(0), Dato(1), d.Scelta, d.DistanzaA, d.DistanzaB);
        break;
    default:
        // Only 313 gets here. It returns without reaching the Termina below because
        // EseguiAllineamentoSquadro already calls it.
        EseguiAllineamentoSquadro();
        return;
    }
    Termina();
}

// The step's input accepted: the next step's prompt, or the solver after the last.
void Avanza() {
    const std::vector<Richiesta> passi = Passi(StatoComando.Comando);
    // Code 308 has four steps: from step 2 the next index is 3 and its prompt is shown, from step
    // 3 it is 4 and the solver runs. Passo still holds the last step while the solver works.
    const int prossimo = StatoComando.Passo + 1;
    if (prossimo >= int(passi.size())) {
        EseguiSolutore();
        return;
    }
    ScriviMessaggio(RichiestaPasso(passi[size_t(prossimo)], prossimo));
    UI().SvuotaRigaComando();
    StatoComando.Passo = prossimo;
}

bool UltimoPasso() {
    return StatoComando.Passo + 1 >= int(Passi(StatoComando.Comando).size());
}

Richiesta RichiestaCorrente() {
    // The index is valid because Avanza raises Passo only to a position that exists in the list of
    // the same code.
    return Passi(StatoComando.Comando)[size_t(StatoComando.Passo)];
}

void NonValido() {
    ScriviMessaggio(Traduci("Non valido - Reinserirlo"));
    UI().SvuotaRigaComando();
}

// A point step given a typed text: coordinates with a comma, a job point's name without.
void PuntoDigitato(const QString& testo) {
    const int passo = StatoComando.Passo;
    // Works on a local copy: if the text is refused, the slot keeps the point it had.
    PuntoComando3D punto = LeggiSlot(passo + 1);
    // An empty line would give whatever point the slot held from any earlier command.
    if (testo.isEmpty() ||
        (testo.contains(u',') && !LeggiPuntoDaTesto(testo, punto.X, punto.Y, punto.Z))) {
        NonValido();
        return;
    }
    // Cleared on both paths. A name left from an earlier run would otherwise travel to the solver
    // together with the new coordinates.
    NomePasso(passo).clear();
    if (testo.contains(u',')) {
        ScriviSlot(passo + 1, punto);
        ScriviCoordinate(punto.X, punto.Y, punto.Z);
    } else {
        // The name is stored without being looked up here, and the slot is left as it was.
        NomePasso(passo) = testo.toUpper();
        AccodaMessaggio("- " + NomePasso(passo));
    }
    Avanza();
}

// A value step given a typed text: stored with its echo, or refused.
void ValoreDigitato(const QString& testo) {
    TDatiProblemaCogo& d = DatiProblemaCogo;
    double reale = 0;
    // Gives back the echo instead of a flag: an empty text means the number was refused and the
    // field was not touched.
    const auto distanza = [&](double& campo) {
        if (!LeggiRealeDigitato(testo, reale))
            return QString();
        campo = reale;
        return QString::number(reale, 'f', StatoCAD.PrecisioneCoordinate);
    };
    QString eco;
    switch (RichiestaCorrente()) {
    case Richiesta::Lunghezza:
    case Richiesta::Spostamento:
        if (LeggiRealeDigitato(testo, reale)) {
            d.Lunghezza = reale;
            eco = testo;
        }
        break;
    case Richiesta::Raggio:
        eco = distanza(d.Raggio);
        break;
    case Richiesta::DistanzaA:
        eco = distanza(d.DistanzaA);
        break;
    case Richiesta::DistanzaB:
        eco = distanza(d.DistanzaB);
        break;
    case Richiesta::Picchetti:
    case Richiesta::Parti: {
        bool ok = false;
        // Only whole numbers convert: "2.5" leaves the echo empty, and the step is asked again.
        const int numero = testo.toInt(&ok);
        if (ok) {
            d.Numero = numero;
            eco = QString::number(numero);
        }
        break;
    }
    case Richiesta::Disposizione:
        // Whatever is not O counts as P, an empty line included, so this step is not refused. Lato
        // below works the same way, with S for whatever is not D.
        eco = d.Scelta = testo.toUpper() == "O" ? "O" : "P";
        break;
    case Richiesta::Lato:
        eco = d.Scelta = testo.toUpper() == "D" ? "D" : "S";
        break;
    case Richiesta::Punto:
        break;
    }
    // Each accepted value leaves a non-empty echo, so an empty one is the sign of a refusal.
    if (eco.isEmpty()) {
        NonValido();
        return;
    }
    AccodaMessaggio("- " + eco);
    Avanza();
}

// A click with snap off takes the point entity under it, marked for the step; false, after
// telling, when there is none.
bool PuntoScelto(double x, double y, PuntoComando3D& punto) {
    const int passo = StatoComando.Passo;
    // Each step has its own mark, 2 for A up to 5 for Q, so the search below cannot confuse this
    // click's entity with one marked in an earlier step.
    const int marca = passo + 2;
    const QString lettera = LetterePunti[passo];
    const int trovati = CercaEntitaInPunto(SelezionePunto, marca, marca, x, y, 0, 0, "P", "", 0);
    if (trovati == 0) {
        ScriviMessaggio(TraduciFormato("Entità non trovata - Inserire il punto %s:", {lettera}));
        UI().SvuotaRigaComando();
        return false;
    }
    StatoCAD.ContatoreSelezionati += trovati;
    for (const auto& e : StatoCAD.ListaEntita) {
        if (e->MarcaSelezione != marca)
            continue;
        if (e->Ruolo == 'E' && e->Tipo == 'P') {
            punto = {e->X1, e->Y1, e->Z1};
            return true;
        }
        // Only the first entity carrying the mark is judged. If it is not a point, the click is
        // refused without trying another.
        break;
    }
    // The refused entity is unmarked and the drawing redrawn before asking again, so it does not
    // stay selected.
    DeselezionaTutto(false);
    RigeneraDisegno(true);
    ScriviMessaggio(TraduciFormato("Entità non valida - Inserire il punto %s:", {lettera}));
    UI().SvuotaRigaComando();
    return false;
}

} // namespace

void AvviaProblemaCogo(int codice) {
    AnnullaComando();
    DeselezionaTutto(false);
    UI().ImpostaCursoreDisegno(StatoCAD.ModiOsnap != 0 ? StatoCAD.AperturaOsnap + 1
                                                       : CursoreSelezione);
    // The title already asks for point A, so RichiestaPasso is needed only from step 1 onwards.
    ScriviMessaggio(Traduci(TitoloProblema(codice)) + " " + SuffissoCoordinate());
    UI().SvuotaRigaComando();
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    StatoComando.Comando = qint16(codice);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

void ProblemiCogoMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteDestro) {
        ChiudiComandoDisegno();
        return;
    }
    // During a number step a left click does nothing; the value has to be typed.
    if (pulsante != PulsanteSinistro || RichiestaCorrente() != Richiesta::Punto)
        return;
    const int passo = StatoComando.Passo;
    // A clicked point is given by its coordinates, so a name typed for this step in an earlier run
    // must not remain.
    NomePasso(passo).clear();
    PuntoComando3D punto{ConvertiXMondo(x), ConvertiYMondo(y), StatoCAD.QuotaDefault};
    // With snap on, the clicked position and the default elevation go through the snap search.
    // With snap off, PuntoScelto replaces all three values with those of the point entity, or the
    // handler returns with the step unchanged.
    if (StatoCAD.ModiOsnap != 0)
        CercaPuntoOsnap(passo, punto.X, punto.Y, punto.Z, punto.X, punto.Y);
    else if (!PuntoScelto(punto.X, punto.Y, punto))
        return;
    ScriviSlot(passo + 1, punto);
    // A click that ends the input is not echoed: the solver's work follows at once.
    if (passo < 2 || !UltimoPasso())
        ScriviCoordinate(punto.X, punto.Y, punto.Z);
    Avanza();
}

void ProblemiCogoKeyDown(int tasto, const QString& rigaComando) {
    // The cancelling function is passed along for the key that ends the command; the line's text
    // is used only when the call returns true.
    if (!InvioOTermina(tasto, ChiudiComandoDisegno))
        return;
    const QString testo = rigaComando.trimmed();
    if (RichiestaCorrente() == Richiesta::Punto)
        PuntoDigitato(testo);
    else
        ValoreDigitato(testo);
}
