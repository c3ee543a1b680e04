/*
 * Turns a solved problem, held in DatiNuoviPunti, into elevations and stores its new points first
 * in the job's table and then in the drawing. MostraNuoviPunti fills that shared record before
 * opening the window, and the save reads it back, splitting the flat coordinate vector into given
 * and new points. The save finds the model columns, reads the given elevations, computes one
 * elevation per new point, writes and closes the table, and only then touches the drawing. The
 * problem number selects the branch at each stage, so the given-point count, the ways offered and
 * the elevation formula must agree for each problem.
 */
#include "survey/cogo/VELNuoviPunti.h"

#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/cogo/VELGeometriaCogo.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <cmath>
#include <optional>

NuoviPuntiProblema DatiNuoviPunti;

namespace {

// The ways a new point can get its elevation. PuntoA to PuntoQ must stay consecutive and in the
// order A, B, P, Q, because QuoteNuoviPunti subtracts PuntoA to get the index of the given point.
enum class ModoQuota {
    Calcolata,
    PuntoA,
    PuntoB,
    PuntoP,
    PuntoQ,
    SuAB,
    SuPQ,
    MediaABPQ,
    MediaAB,
    Sconosciuta
};

// Problem numbers run from 1 to 12 and are not the 301 to 313 of the geometry routines: 302 and
// 303 are both problem 2, so 304 is problem 3 and 313 is problem 12.
constexpr int ProblemaIntersezione = 3;
constexpr int ProblemaParallelo = 6;
constexpr int ProblemaCurva = 7;
constexpr int ProblemaAllineamento = 12;

// The position in the returned list is what the window hands back as the choice, so the order here
// fixes its meaning: position 3 is MediaAB for problem 2 but Sconosciuta for problem 1. A way may
// be offered only if the problem has the points it reads, as P and Q are looked up without a
// check. No list is empty, which the clamp in SalvaNuoviPunti relies on.
std::vector<ModoQuota> ModiProblema(int problema) {
    using enum ModoQuota;
    switch (problema) {
    case 2:
        return {Calcolata, PuntoA, PuntoB, MediaAB, Sconosciuta};
    case ProblemaIntersezione:
        return {Calcolata, PuntoA, PuntoB, PuntoP, PuntoQ, SuAB, SuPQ, MediaABPQ, Sconosciuta};
    case 4:
    case 5:
    case 9:
    case 10:
        return {Calcolata, PuntoA, PuntoB, PuntoP, Sconosciuta};
    // Problems 11 and 12 have no Calcolata: it would fall to the plane through A, B and P, and
    // they have no P.
    case 11:
        return {MediaAB, PuntoA, PuntoB, Sconosciuta};
    case ProblemaAllineamento:
        return {SuAB, PuntoA, PuntoB, MediaAB, Sconosciuta};
    default:
        return {Calcolata, PuntoA, PuntoB, Sconosciuta};
    }
}

const char* TestoModo(ModoQuota modo) {
    switch (modo) {
    case ModoQuota::Calcolata:
        return "Calcolata";
    case ModoQuota::PuntoA:
        return "Quota punto A";
    case ModoQuota::PuntoB:
        return "Quota punto B";
    case ModoQuota::PuntoP:
        return "Quota punto P";
    case ModoQuota::PuntoQ:
        return "Quota punto Q";
    case ModoQuota::SuAB:
        return "Quota calcolata su A-B";
    case ModoQuota::SuPQ:
        return "Quota calcolata su P-Q";
    case ModoQuota::MediaABPQ:
        return "Quota media calcolata su AB-PQ";
    case ModoQuota::MediaAB:
        return "Quota media A-B";
    case ModoQuota::Sconosciuta:
        break;
    }
    return "Quota sconosciuta";
}

// Whether the way needs the elevation of the given point `dato` (0 A, 1 B, 2 P, 3 Q).
bool ModoRichiede(ModoQuota modo, int dato) {
    switch (modo) {
    case ModoQuota::Calcolata:
    case ModoQuota::MediaABPQ:
        // Calcolata asks for every given point, whichever the formula then uses, so one unknown
        // elevation among them refuses the save.
        return true;
    case ModoQuota::PuntoA:
        return dato == 0;
    case ModoQuota::PuntoB:
        return dato == 1;
    case ModoQuota::PuntoP:
        return dato == 2;
    case ModoQuota::PuntoQ:
        return dato == 3;
    case ModoQuota::SuAB:
    case ModoQuota::MediaAB:
        return dato < 2;
    case ModoQuota::SuPQ:
        return dato >= 2;
    case ModoQuota::Sconosciuta:
        break;
    }
    return false;
}

QString Coordinata(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

// Counts travel as doubles among the parameters; rounding to the nearest integer prints 5.0 as 5.
QString Intero(double valore) {
    return QString::number(std::llround(valore));
}

// A parameter the problem did not supply reads as 0 instead of running past the vector.
double Parametro(const NuoviPuntiProblema& d, size_t i) {
    return i < d.Parametri.size() ? d.Parametri[i] : 0;
}

// East and North of the first new point (and of the second with `due`) as the message shows.
QString RigaCoordinate(const NuoviPuntiProblema& d, bool due) {
    // Two numbers per given point come first: with three given points the new East is item 6 and
    // its North item 7. Items past the end are shown as 0.
    const size_t i = size_t(2 * ContaPuntiDati(d.Problema));
    const auto valore = [&](size_t k) {
        return Coordinata(k < d.Coordinate.size() ? d.Coordinate[k] : 0);
    };
    if (due)
        return TraduciFormato("Coordinate: E=%s, N=%s  -  E=%s, N=%s",
                              {valore(i), valore(i + 1), valore(i + 2), valore(i + 3)});
    return TraduciFormato("Coordinate: E=%s, N=%s", {valore(i), valore(i + 1)});
}

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

// The elevation of every new point by the way chosen, the given points' elevations known
// where the way needs them; nothing, after saying why, when the two alignments of an
// intersection give the crossing two elevations.
std::optional<std::vector<double>> QuoteNuoviPunti(const NuoviPuntiProblema& d, ModoQuota modo,
                                                   const std::vector<PuntoCogo>& dati,
                                                   const std::vector<PuntoCogo>& nuovi) {
    // The result has one elevation per new point, in the order of `nuovi`. The lambdas for PQ and
    // the plane read dati[2] and dati[3] only when called, so they may be defined for problems
    // with two given points but must not be called there.
    const PuntoCogo& a = dati[0];
    const PuntoCogo& b = dati[1];
    const auto suAB = [&](const PuntoCogo& x) { return QuotaSuAllineamento(a, b, x.E, x.N); };
    const auto suPQ = [&](const PuntoCogo& x) {
        return QuotaSuAllineamento(dati[2], dati[3], x.E, x.N);
    };
    const auto piano = [&](const PuntoCogo& x) {
        return QuotaPianoTrePunti(a, b, dati[2], x.E, x.N);
    };
    std::vector<double> quote;
    for (size_t k = 0; k < nuovi.size(); ++k) {
        const PuntoCogo& x = nuovi[k];
        switch (modo) {
        case ModoQuota::PuntoA:
        case ModoQuota::PuntoB:
        case ModoQuota::PuntoP:
        case ModoQuota::PuntoQ:
            // The enum distance is the index into the given points: PuntoP minus PuntoA is 2, the
            // third point.
            quote.push_back(dati[size_t(modo) - size_t(ModoQuota::PuntoA)].Z);
            break;
        case ModoQuota::SuAB:
            quote.push_back(suAB(x));
            break;
        case ModoQuota::SuPQ:
            quote.push_back(suPQ(x));
            break;
        case ModoQuota::MediaABPQ:
            // An explicit choice of the mean accepts two differing grades: 12.50 on AB and 12.80
            // on PQ give 12.65, where Calcolata refuses a difference above the tolerance.
            quote.push_back((suAB(x) + suPQ(x)) / 2);
            break;
        case ModoQuota::MediaAB:
            quote.push_back((a.Z + b.Z) / 2);
            break;
        case ModoQuota::Sconosciuta:
            quote.push_back(QuotaSconosciuta);
            break;
        case ModoQuota::Calcolata:
            switch (d.Problema) {
            case 1:
                quote.push_back((a.Z + b.Z) / 2);
                break;
            case 2:
                // Parameter 0 is the signed distance from A, so the grade carries on past either
                // end: with A at 10, B at 12 and 100 m between them, 150 gives 13 and -50 gives 9.
                quote.push_back(QuotaLungoAllineamento(a, b, Parametro(d, 0)));
                break;
            case ProblemaIntersezione:
                // The crossing lies on both lines, so a computed elevation exists only if both
                // grades agree there within the tolerance. Past this test AB's value stands for
                // both.
                if (std::abs(suAB(x) - suPQ(x)) > TolleranzaGeometrica) {
                    Avvisa(Traduci("Attenzione: i 2 segmenti non appartengono allo stesso piano! "
                                   "Impossibile calcolare la quota"));
                    return std::nullopt;
                }
                quote.push_back(suAB(x));
                break;
            case ProblemaParallelo:
                // The parallel's first point comes from A and its second from B, so the order of
                // the new points matters here.
                quote.push_back(k == 0 ? a.Z : b.Z);
                break;
            case ProblemaCurva:
            case 8:
                // Curve stakes lie off AB and take the grade at their foot on it. Division points
                // lie on AB itself: from 10 to 14 in four parts they get 11, 12 and 13.
                quote.push_back(suAB(x));
                break;
            default:
                // Left for problems 4, 5, 9 and 10, which all have a P. For problem 5 the foot
                // lies on AB, a line of the plane, so the plane gives AB's grade there.
                quote.push_back(piano(x));
            }
        }
    }
    return quote;
}

// The problem's points as the vectors hold them, from item `primo` (0-based pairs) on.
std::vector<PuntoCogo> Punti(const NuoviPuntiProblema& d, int primo, int quanti) {
    std::vector<PuntoCogo> punti;
    // The vector must hold all the pairs asked for, since the indexing is unchecked. Z stays 0
    // until the caller fills it.
    for (int i = primo; i < primo + quanti; ++i)
        punti.push_back({d.Coordinate[size_t(2 * i)], d.Coordinate[size_t(2 * i + 1)], 0});
    return punti;
}

// The drawing after a save: the problem's own entities the first time, new ones after.
void AggiornaDisegno(const std::vector<PuntoCogo>& nuovi, const std::vector<double>& quote,
                     const std::vector<bool>& salvati, int salvataggi) {
    auto& lista = StatoCAD.ListaEntita;
    // The new points are the tail of the entity list: with 10 entities and 3 new points they are
    // entities 7, 8 and 9. This holds only while nothing has been added or removed after them
    // since the solver ran.
    const size_t primo = lista.size() >= nuovi.size() ? lista.size() - nuovi.size() : 0;
    for (size_t k = 0; k < nuovi.size(); ++k) {
        // Skipping keeps k in step with the entity, the elevation and the saved flag, so a
        // declined point does not shift the ones after it.
        if (!salvati[k])
            continue;
        if (salvataggi == 0 && primo + k < lista.size()) {
            InfoEntita& punto = *lista[primo + k];
            punto.Z1 = quote[k];
            punto.Stato = CodiceDisegniRilievo;
        } else if (salvataggi > 0) {
            // The problem's own entities already carry the first save, so a further save, perhaps
            // into another model, adds points and leaves those as they are.
            AggiungiPunto(nuovi[k].E, nuovi[k].N, quote[k],
                          {.Layer = StatoCAD.LayerCorrente,
                           .Colore = StatoCAD.ColoreCorrente,
                           .Stato = CodiceDisegniRilievo});
        }
    }
    SegnalaEntitaModificate();
    StatoCAD.DisegnoModificato = true;
    // The counting call needs somewhere to put the number of selected entities; only its return
    // value is kept.
    int selezionati = 0;
    StatoCAD.ContatoreEntita = AggiornaContatoreOggetti(selezionati);
}

} // namespace

// The split between given and new points rests on this count, so a new problem with P or Q needs a
// case here as well as in ModiProblema.
int ContaPuntiDati(int problema) {
    switch (problema) {
    case ProblemaIntersezione:
        return 4;
    case 4:
    case 5:
    case 9:
    case 10:
        return 3;
    default:
        return 2;
    }
}

int ContaNuoviPunti(const NuoviPuntiProblema& dati) {
    // Pairs beyond the given points are new ones: 10 numbers in problem 3 are 5 pairs, less 4
    // given, so 1 new point. A vector too short for the given points counts as none.
    return std::max(0, int(dati.Coordinate.size() / 2) - ContaPuntiDati(dati.Problema));
}

QString TitoloNuoviPunti(int problema) {
    static const char* const titoli[] = {"Punto medio",
                                         "Allungamento",
                                         "Intersezione di 2 allineamenti",
                                         "Quarto punto di un parallelogrammo",
                                         "Intersezione perpendicolare ad AB dal punto P",
                                         "Segmento parallelo",
                                         "Picchettamento di una curva",
                                         "Divisione di un segmento",
                                         "Cerchio da tre punti",
                                         "Arco da tre punti",
                                         "Trilaterazione",
                                         "Allineamento e squadro"};
    // The titles start at problem 1, hence the shift by one; a number outside 1 to 12 gives an
    // empty caption.
    return problema >= 1 && problema <= 12 ? Traduci(titoli[problema - 1]) : QString();
}

QString MessaggioNuoviPunti(const NuoviPuntiProblema& d) {
    // Names are asked for by position from 1, and a missing one comes out as an empty string.
    const auto nome = [&](int i) { return d.Nomi.value(i - 1); };
    switch (d.Problema) {
    case 1:
        return TraduciFormato("Punto medio tra il punto %s (A) ed il punto %s (B)",
                              {nome(1), nome(2)}) +
               "\n" + RigaCoordinate(d, false);
    case 2:
        return TraduciFormato("Allungamento del segmento dal punto %s (A) al punto %s (B)",
                              {nome(1), nome(2)}) +
               "\n" + RigaCoordinate(d, false);
    case ProblemaIntersezione:
        return TraduciFormato("Intersezione di 2 allineamenti A:%s - B:%s  P:%s - Q:%s",
                              {nome(1), nome(2), nome(3), nome(4)}) +
               "\n" + RigaCoordinate(d, false);
    case 4:
        return TraduciFormato("Quarto punto del parallelogrammo formato dai punti %s (A), %s "
                              "(B), %s (P)",
                              {nome(1), nome(2), nome(3)}) +
               "\n" + RigaCoordinate(d, false);
    case 5:
        return TraduciFormato("Intersezione perpendicolare ad A: %s, B:%s del punto P:%s",
                              {nome(1), nome(2), nome(3)}) +
               "\n" + RigaCoordinate(d, false);
    case ProblemaParallelo:
        // The only message with two new points, the ends of the parallel. Problems 7, 8, 9, 10 and
        // 12, whose number of new points varies, show no coordinates.
        return TraduciFormato("Segmento parallelo ad A: %s, B: %s", {nome(1), nome(2)}) + "\n" +
               RigaCoordinate(d, true);
    case ProblemaCurva:
        return TraduciFormato(
            "Picchettamento della curva dal punto %s (A) al punto %s (B) con "
            "raggio %s. Picchetti: %s",
            {nome(1), nome(2), Coordinata(Parametro(d, 1)), Intero(Parametro(d, 0))});
    case 8:
        return TraduciFormato("Divisione del segmento dal punto %s (A) al punto %s (B) in %s "
                              "parti.",
                              {nome(1), nome(2), Intero(Parametro(d, 0))});
    case 9:
        return TraduciFormato("Cerchio creato dai punti %s (A), %s (B), %s (P) con %s picchetti",
                              {nome(1), nome(2), nome(3), Intero(Parametro(d, 0))});
    case 10:
        return TraduciFormato("Arco creato dai punti %s (A), %s (B), %s (P) con %s picchetti",
                              {nome(1), nome(2), nome(3), Intero(Parametro(d, 0))});
    case 11:
        return TraduciFormato("Trilaterazione dai punti %s (A) e %s (B)", {nome(1), nome(2)}) +
               "\n" + RigaCoordinate(d, false);
    case ProblemaAllineamento:
        return TraduciFormato("Allineamento e squadro dai punti %s (A) e %s (B)",
                              {nome(1), nome(2)});
    default:
        return QString();
    }
}

// Built from the same list that SalvaNuoviPunti indexes, so a position in the window means the
// same way in both.
QStringList ModiNuovaQuota(int problema) {
    QStringList modi;
    for (ModoQuota modo : ModiProblema(problema))
        modi.append(Traduci(TestoModo(modo)));
    return modi;
}

bool SalvaNuoviPunti(const SceltaNuoviPunti& scelta, int& salvataggi) {
    const NuoviPuntiProblema& d = DatiNuoviPunti;
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    Tabella punti;
    if (ApriTabella(punti, GlobaliLavoro.CartellaLavori + lavoro + ".vew") != 0) {
        Avvisa(Traduci("Attenzione: impossibile accedere al lavoro corrente"));
        return false;
    }
    const int numeroDati = ContaPuntiDati(d.Problema);
    const int numeroNuovi = ContaNuoviPunti(d);
    static const char* const lettere[] = {"A", "B", "P", "Q"};
    QStringList colonne;
    for (int i = 0; i < numeroDati; ++i) {
        // Each given point may be read from a different model, so each has its own column; one
        // missing column stops the save before anything is written.
        colonne.append(CercaCampoModello(&punti, lavoro, scelta.ModelliDati.value(i)));
        if (colonne.last().isEmpty()) {
            Avvisa(TraduciFormato("Attenzione: lo strato/modello del punto %s non esiste",
                                  {lettere[i]}));
            return false;
        }
    }
    const QString colonnaNuovi = CercaCampoModello(&punti, lavoro, scelta.ModelloNuovi);
    if (colonnaNuovi.isEmpty()) {
        Avvisa(Traduci("Attenzione: lo strato/modello del nuovo punto non esiste"));
        return false;
    }
    const std::vector<ModoQuota> modi = ModiProblema(d.Problema);
    // A position outside the list takes the nearest end: -1, as from a list with no selection,
    // becomes the first way.
    const ModoQuota modo = modi[size_t(std::clamp(scelta.Modo, 0, int(modi.size()) - 1))];
    std::vector<PuntoCogo> dati = Punti(d, 0, numeroDati);
    std::vector<QuotaCercata> cercate;
    for (int i = 0; i < numeroDati; ++i)
        cercate.push_back({d.Nomi.value(i), dati[size_t(i)].E, dati[size_t(i)].N, colonne[i]});
    const std::vector<double> quoteDati = LeggiQuotePunti(punti, cercate);
    for (int i = 0; i < numeroDati; ++i) {
        PuntoCogo& p = dati[size_t(i)];
        p.Z = quoteDati[size_t(i)];
        // Only the elevations the chosen way uses must be known: with Quota punto B an unknown A
        // does not stop the save.
        if (ModoRichiede(modo, i) && !QuotaConosciuta(p.Z)) {
            Avvisa(TraduciFormato("Attenzione: la quota del punto %s è sconosciuta", {lettere[i]}));
            return false;
        }
    }
    const std::vector<PuntoCogo> nuovi = Punti(d, numeroDati, numeroNuovi);
    const std::optional<std::vector<double>> quote = QuoteNuoviPunti(d, modo, dati, nuovi);
    if (!quote)
        return false;
    // Only problem 12 brings names and notes for its new points, in pairs after A and B: the first
    // uses items 2 and 3, the second 4 and 5. The others pass empty strings.
    const bool proprio = d.Problema == ProblemaAllineamento;
    std::vector<QuotaDaScrivere> scritture;
    for (int k = 0; k < numeroNuovi; ++k)
        scritture.push_back({proprio ? d.Nomi.value(2 + 2 * k) : QString(), nuovi[size_t(k)].E,
                             nuovi[size_t(k)].N, (*quote)[size_t(k)],
                             proprio ? d.Nomi.value(3 + 2 * k) : QString()});
    const std::vector<bool> salvati =
        ScriviQuotePunti(punti, lavoro, scritture, colonnaNuovi, true, true);
    // The table is closed before the drawing changes. If closing fails, the drawing and
    // `salvataggi` stay as they were, so a retry still counts as the first save if this one did.
    if (ChiudiTabella(punti) != 0) {
        MostraErrore(Traduci("Attenzione: impossibile accedere al lavoro corrente") + "\n" +
                         punti.Errore(),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    AggiornaDisegno(nuovi, *quote, salvati, salvataggi);
    // Counted even when the user declined some points, so the next save takes the path that adds
    // entities.
    ++salvataggi;
    return true;
}

void MostraNuoviPunti(int problema, const QStringList& nomi, const std::vector<double>& coordinate,
                      const std::vector<double>& parametri) {
    // Filled before the window opens, because the texts and the save work from this record; it
    // holds its own copies, so the solver's vectors may go away afterwards.
    DatiNuoviPunti = {problema, nomi, coordinate, parametri};
    ServiziRilievo.FinestraNuoviPunti();
}
