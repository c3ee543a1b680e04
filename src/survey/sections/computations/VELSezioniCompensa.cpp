/*
 * Recomputes the progressive and partial distances (DPROG, DPARZ) of a section's rows from their
 * plan coordinates. The public functions for one section all pass through Compensa, which loads
 * the table into a vector, lets one method change the distances in memory, and writes them back.
 * EseguiCompensazione first saves the distances measured along the points and then, for methods 0
 * and 1, opens the section again, so the second pass starts from that result. Methods that use
 * control rows work stretch by stretch between the fixed rows found by Capisaldi.
 */
#include "survey/sections/computations/VELSezioniCompensa.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/store/VELSezioni.h"

#include <cmath>

namespace {

double DistanzaPiana(const PuntoCompensa& a, const PuntoCompensa& b) {
    return std::hypot(b.Est - a.Est, b.Nord - a.Nord);
}

// First row, control rows and last row, in order, each once.
std::vector<size_t> Capisaldi(const std::vector<PuntoCompensa>& righe) {
    // Row 0 is a fixed row whether or not it is flagged. The loop starts at 1 so that a flagged
    // first row is not listed twice, and its single condition does the same for a flagged last
    // row.
    std::vector<size_t> capisaldi{0};
    for (size_t i = 1; i < righe.size(); ++i)
        if (righe[i].Controllo || i + 1 == righe.size())
            capisaldi.push_back(i);
    return capisaldi;
}

int ContaControlli(const std::vector<PuntoCompensa>& righe) {
    int n = 0;
    for (const PuntoCompensa& r : righe)
        n += r.Controllo ? 1 : 0;
    return n;
}

// Signed length of the projection of C1P on the line C1C2; |C1P| when C1 and C2 coincide.
double Proiezione(const PuntoCompensa& c1, const PuntoCompensa& c2, const PuntoCompensa& p) {
    const double dx = c2.Est - c1.Est, dy = c2.Nord - c1.Nord;
    const double corda = std::hypot(dx, dy);
    // Without this test, coinciding ends would divide by a zero chord.
    if (corda <= TolleranzaGeometrica)
        return DistanzaPiana(c1, p);
    return ((p.Est - c1.Est) * dx + (p.Nord - c1.Nord) * dy) / corda;
}

EsitoCompensa Errore(const char* testo) {
    return {true, Traduci(testo)};
}

// Two or more rows all at one plan position: nothing to measure from.
bool SenzaCoordinate(const std::vector<PuntoCompensa>& righe) {
    // An empty or one-row section passes: it has no distance that could be measured wrongly.
    if (righe.size() < 2)
        return false;
    for (const PuntoCompensa& r : righe)
        if (DistanzaPiana(r, righe.front()) > TolleranzaGeometrica)
            return false;
    return true;
}

// The section open with its rows; an error when it cannot be.
EsitoCompensa ApriSezione(const QString& nome, Tabella& t, std::vector<PuntoCompensa>& righe) {
    Clessidra clessidra;
    if (!t.Apri(FileSezione(nome)))
        return Errore("Attenzione: impossibile aprire la sezione");
    righe.clear();
    // Rows are read in table order and ScriviSezione writes element i back to record i, so a
    // method must neither reorder nor resize the vector.
    for (int r = 0; r < t.ContaRecord(); ++r)
        righe.push_back({t.LeggiReale(r, "EST"), t.LeggiReale(r, "NORD"),
                         t.LeggiTesto(r, "VL").trimmed().toUpper() == QStringLiteral("S"),
                         t.LeggiReale(r, "DPROG"), t.LeggiReale(r, "DPARZ")});
    if (SenzaCoordinate(righe))
        return Errore("Attenzione: la sezione non ha coordinate planimetriche");
    return {};
}

// The distances written whole, or not at all.
EsitoCompensa ScriviSezione(Tabella& t, const std::vector<PuntoCompensa>& righe) {
    bool scritta = true;
    for (size_t i = 0; i < righe.size(); ++i)
        scritta = t.ScriviReale(int(i), "DPROG", righe[i].Dprog) &&
                  t.ScriviReale(int(i), "DPARZ", righe[i].Dparz) && scritta;
    // The short circuit saves only if every cell was set; after one failed cell the changes in
    // memory are just dropped by Abbandona.
    scritta = scritta && t.SalvaIntera();
    t.Abbandona();
    return scritta ? EsitoCompensa{} : Errore("Attenzione: impossibile aprire la sezione");
}

EsitoCompensa Compensa(const QString& nome, bool (*metodo)(std::vector<PuntoCompensa>&)) {
    Tabella t;
    std::vector<PuntoCompensa> righe;
    if (EsitoCompensa aperta = ApriSezione(nome, t, righe); aperta.Errore)
        return aperta;
    // A method that refuses gives a message with Errore false, and the table is not written.
    if (!metodo(righe))
        return {false, Traduci("Non è possibile eseguire la compensazione")};
    return ScriviSezione(t, righe);
}

void Avvisa(const QString& testo) {
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
}

bool NonCompensata(std::vector<PuntoCompensa>& righe) {
    RimisuraCompensa(righe);
    return true;
}

} // namespace

// DPARZ of a row is the distance to the next one, so the last row gets 0. Points (0,0), (3,4),
// (3,10) give DPARZ 5, 6, 0 and DPROG 0, 5, 11.
void RimisuraCompensa(std::vector<PuntoCompensa>& righe) {
    for (size_t i = 0; i < righe.size(); ++i) {
        if (i == 0)
            righe[i].Dprog = 0;
        else {
            const double d = DistanzaPiana(righe[i - 1], righe[i]);
            righe[i - 1].Dparz = d;
            righe[i].Dprog = righe[i - 1].Dprog + d;
        }
    }
    if (!righe.empty())
        righe.back().Dparz = 0;
}

// Starts from the DPROG and DPARZ already in the rows, so they must hold path distances on entry.
// Only flagged rows count towards the two required; unflagged ends do not.
bool CompensaProporzionale(std::vector<PuntoCompensa>& righe) {
    if (ContaControlli(righe) < 2)
        return false;
    const std::vector<size_t> capisaldi = Capisaldi(righe);
    righe[0].Dprog = 0;
    double totale = 0;
    for (size_t s = 0; s + 1 < capisaldi.size(); ++s) {
        const size_t c1 = capisaldi[s], c2 = capisaldi[s + 1];
        const double percorso = righe[c2].Dprog - righe[c1].Dprog;
        const double corda = DistanzaPiana(righe[c1], righe[c2]);
        // A segment whose points all coincide has nothing to scale.
        const double fattore = std::abs(percorso) > TolleranzaGeometrica ? corda / percorso : 1;
        // The running total crosses stretches, which keeps DPROG continuous. In a first stretch
        // with path 10 and chord 8 the factor is 0.8: partials 4 and 6 become 3.2 and 4.8, and
        // DPROG reads 3.2, then 8.
        for (size_t i = c1; i < c2; ++i) {
            righe[i].Dparz *= fattore;
            totale += righe[i].Dparz;
            righe[i + 1].Dprog = totale;
        }
    }
    righe.back().Dparz = 0;
    return true;
}

// Needs only the coordinates and flags, since old distances are overwritten without being read.
bool CompensaOrtogonale(std::vector<PuntoCompensa>& righe) {
    if (ContaControlli(righe) < 2)
        return false;
    const std::vector<size_t> capisaldi = Capisaldi(righe);
    righe[0].Dprog = 0;
    for (size_t s = 0; s + 1 < capisaldi.size(); ++s) {
        const size_t c1 = capisaldi[s], c2 = capisaldi[s + 1];
        // Copied after the previous stretch has set the DPROG of c1, which is the base for this
        // one.
        const PuntoCompensa a = righe[c1], b = righe[c2];
        double precedente = 0;
        for (size_t p = c1 + 1; p <= c2; ++p) {
            const double proiezione = Proiezione(a, b, righe[p]);
            // The difference of two projections is negative where the path turns back along the
            // chord. With a at (0,0) and DPROG 20, b at (10,0) and a point at (4,3) between them,
            // the projections 4 and 10 give partials 4 and 6, DPROG 24 and 30.
            righe[p - 1].Dparz = proiezione - precedente;
            righe[p].Dprog = a.Dprog + proiezione;
            precedente = proiezione;
        }
    }
    righe.back().Dparz = 0;
    return true;
}

EsitoCompensa CompensaSezioneOrtogonale(const QString& nome) {
    return Compensa(nome, CompensaOrtogonale);
}

EsitoCompensa CompensaSezioneProporzionale(const QString& nome) {
    return Compensa(nome, CompensaProporzionale);
}

EsitoCompensa CompensaSezioneNonCompensata(const QString& nome) {
    return Compensa(nome, NonCompensata);
}

void EseguiCompensazione(const QString& sezione, int metodo) {
    const QString nome = sezione.trimmed().toUpper();
    // An empty name skips this check and goes on to the opening of the section.
    if (!nome.isEmpty() && !EsisteFile(FileSezione(nome))) {
        Avvisa(Traduci("La sezione non esiste!"));
        return;
    }
    // The path along the points first: the proportional method scales it.
    if (const EsitoCompensa rimisura = CompensaSezioneNonCompensata(nome); rimisura.Errore) {
        Avvisa(rimisura.Messaggio);
        return;
    }
    // Indexed by metodo, so the order must match the cases below; the default case returns before
    // an index outside the array can be used.
    static const char* const nomi[] = {"nella compensazione CON PROIEZIONI!",
                                       "nella compensazione PROPORZIONALE!",
                                       "nella NON COMPENSAZIONE!"};
    EsitoCompensa esito;
    switch (metodo) {
    case 0:
        esito = CompensaSezioneOrtogonale(nome);
        break;
    case 1:
        esito = CompensaSezioneProporzionale(nome);
        break;
    case 2:
        break;
    default:
        return;
    }
    // A refusal for too few control rows shows this message alone and leaves the remeasured
    // distances saved. A failure to open or write shows the second box as well.
    if (!esito.Messaggio.isEmpty())
        Avvisa(esito.Messaggio);
    if (esito.Errore)
        MostraMessaggio(Traduci("Potrebbero essersi verificati degli errori") + "\n" +
                            Traduci(nomi[metodo]),
                        MB_OK | MB_ICONWARNING);
}

int MostraCompensaSezioni() {
    ServiziRilievo.DialogoCompensaSezioni();
    return 0;
}
