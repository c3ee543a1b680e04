/*
 * Finds selected polylines in the drawing list and spreads heights along them in proportion to the
 * plan distance travelled. CercaPolilineaDaInterpolare gathers the vertices and their 2D length,
 * CompletaQuoteInterpola derives the missing one of two heights and a slope from that length, and
 * InterpolaQuotePolilinea writes the heights under an undo operation. Rows are positions in the
 * list, so a result holds only while the list keeps its order.
 */
#include "cad/tools/CADUtInterpola.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"

#include <cmath>

namespace {

bool TestaPolilineaScelta(const InfoEntita& r) {
    return r.Ruolo == 'E' && r.Tipo == 'O' && r.MarcaSelezione != 0;
}

} // namespace

std::optional<PolilineaDaInterpolare> CercaPolilineaDaInterpolare(int inizio) {
    const auto& lista = StatoCAD.ListaEntita;
    // The search stops before the last row, where a head could have no vertex after it; an empty
    // list gives -1 and no search.
    const int ultima = static_cast<int>(lista.size()) - 1;
    for (int riga = std::max(inizio, 0); riga < ultima; ++riga) {
        if (!TestaPolilineaScelta(*lista[static_cast<size_t>(riga)]))
            continue;
        PolilineaDaInterpolare p;
        p.Testa = riga;
        int v = riga + 1;
        // The first vertex whatever its mark; an unselected one ends the run after it.
        for (; v <= ultima; ++v) {
            const InfoEntita& r = *lista[static_cast<size_t>(v)];
            if (r.Ruolo != 'C' || r.Tipo != 'O' || (r.MarcaSelezione == 0 && v > riga + 1))
                break;
            p.Vertici.push_back(v);
        }
        // The row where the run ended, from which a further search can start.
        p.Successiva = v;
        for (size_t i = 1; i < p.Vertici.size(); ++i) {
            const InfoEntita& a = *lista[static_cast<size_t>(p.Vertici[i - 1])];
            const InfoEntita& b = *lista[static_cast<size_t>(p.Vertici[i])];
            p.Lunghezza += CalcolaDistanza2D(a.X1, a.Y1, b.X1, b.Y1);
        }
        return p;
    }
    return std::nullopt;
}

int PolilineeSelezionate(int& totale) {
    totale = 0;
    int selezionate = 0;
    for (const auto& r : StatoCAD.ListaEntita) {
        if (r->Ruolo != 'E' || r->Tipo != 'O')
            continue;
        ++totale;
        if (r->MarcaSelezione != 0)
            ++selezionate;
    }
    return selezionate;
}

// Two of the three values are enough, and with both heights given any slope is overwritten. Over a
// length of 50, heights 100 and 110 give slope 0.2; height 100 with slope 0.2 gives 110 at the
// end. False, with nothing changed, for a length within tolerance or fewer than two values.
bool CompletaQuoteInterpola(QuoteInterpola& q, double lunghezza) {
    if (std::abs(lunghezza) <= TolleranzaGeometrica)
        return false;
    if (q.Quota1 && q.Quota2)
        q.Pendenza = (*q.Quota2 - *q.Quota1) / lunghezza;
    else if (q.Quota1 && q.Pendenza)
        q.Quota2 = *q.Pendenza * lunghezza + *q.Quota1;
    else if (q.Quota2 && q.Pendenza)
        q.Quota1 = *q.Quota2 - *q.Pendenza * lunghezza;
    else
        return false;
    return true;
}

// Needs at least one vertex in `p` and a Lunghezza other than zero, which is the divisor below.
void InterpolaQuotePolilinea(const PolilineaDaInterpolare& p, double quota1, double quota2,
                             int codice, int id) {
    auto& lista = StatoCAD.ListaEntita;
    // Undo puts back the whole polyline, head and every vertex, as one group.
    int fine = p.Testa + 1;
    // Runs over all the 'C' rows, so it can go past p.Vertici, which ends at an unselected vertex.
    while (fine < static_cast<int>(lista.size()) && lista[static_cast<size_t>(fine)]->Ruolo == 'C')
        ++fine;
    for (int riga = p.Testa; riga < fine; ++riga) {
        // Recorded before Operazione and Z1 change, so that undo has the old values.
        RegistraEntitaAnnulla(id, codice, riga);
        lista[static_cast<size_t>(riga)]->Operazione = id;
    }
    double lungo = 0;
    const InfoEntita* precedente = nullptr;
    for (int riga : p.Vertici) {
        InfoEntita& v = *lista[static_cast<size_t>(riga)];
        if (precedente)
            lungo += CalcolaDistanza2D(precedente->X1, precedente->Y1, v.X1, v.Y1);
        // From 100 to 110 over 50, a vertex 20 along gets 100 + 10 * 20 / 50 = 104.
        v.Z1 = quota1 + (quota2 - quota1) * lungo / p.Lunghezza;
        precedente = &v;
    }
    // The ends take the given values exactly, free of the sum's rounding.
    lista[static_cast<size_t>(p.Vertici.front())]->Z1 = quota1;
    lista[static_cast<size_t>(p.Vertici.back())]->Z1 = quota2;
    SegnalaEntitaModificate();
    StatoCAD.DisegnoModificato = true;
    RigeneraDisegno(true);
}
