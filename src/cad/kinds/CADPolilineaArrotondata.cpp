#include "cad/kinds/CADPolilineaArrotondata.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTipoLinea.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LineaPiena = -2;

PuntoXYZ PuntoVertice(const InfoEntita& vertice) {
    return {vertice.X1, vertice.Y1, vertice.Z1};
}

// The plan point at fraction t from p to q, with the elevation of p.
PuntoXYZ PuntoAFrazione(const PuntoXYZ& p, const PuntoXYZ& q, double t) {
    const double distanza = CalcolaDistanza2D(p.X, p.Y, q.X, q.Y) * t;
    const double direzione = CalcolaAngoloDirezione(p.X, p.Y, q.X, q.Y);
    return {p.X + distanza * std::cos(direzione), p.Y + distanza * std::sin(direzione), p.Z};
}

PuntoXYZ Medio(const PuntoXYZ& a, const PuntoXYZ& b) {
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
}

// De Casteljau halving: appends the 2^profondita - 1 inner points of the curve in order.
void SuddividiCurvaBezier(int profondita, const PuntoXYZ& a, const PuntoXYZ& b, const PuntoXYZ& c,
                          std::vector<PuntoXYZ>& punti) {
    if (profondita <= 0)
        return;
    const PuntoXYZ ab = Medio(a, b);
    const PuntoXYZ bc = Medio(b, c);
    const PuntoXYZ m = Medio(ab, bc);
    SuddividiCurvaBezier(profondita - 1, a, ab, m, punti);
    punti.push_back(m);
    SuddividiCurvaBezier(profondita - 1, m, bc, c, punti);
}

} // namespace

void CalcolaPolilineaArrotondata(int testa, const ListaInfoEntita& lista,
                                 std::vector<PuntoXYZ>& punti) {
    std::vector<PuntoXYZ> vertici;
    for (size_t riga = testa + 1; riga < lista.size(); ++riga) {
        const InfoEntita& record = *lista[riga];
        // The vertices end at the first record that is not one: a polyline left with fewer
        // than two has no curve, never one through the entities that follow it.
        if (record.Ruolo != 'C' || record.Tipo != 'O')
            break;
        vertici.push_back(PuntoVertice(record));
    }
    if (vertici.size() < 2)
        return;
    // Below one half the corner curves would overlap and the chain would step back along
    // each side between them: one half is the least that makes a smooth curve.
    const double f = std::max(StatoCAD.ArrotondamentoPolilinea, 0.5);
    const int d = StatoCAD.PrecisionePolilinea;
    const size_t m = vertici.size() - 1;
    const size_t inizio = punti.size();
    punti.push_back(vertici[0]);
    PuntoXYZ c = PuntoAFrazione(vertici[0], vertici[1], f);
    for (size_t i = 1; i < m; ++i) {
        const PuntoXYZ d2 = PuntoAFrazione(vertici[i], vertici[i + 1], 1 - f);
        punti.push_back(c);
        SuddividiCurvaBezier(d, c, vertici[i], d2, punti);
        c = PuntoAFrazione(vertici[i], vertici[i + 1], f);
    }
    punti.push_back(c);
    punti.push_back(vertici[m]);
    const bool chiusa = vertici.size() >= 3 &&
                        std::abs(vertici[m].X - vertici[0].X) < TolleranzaGeometrica &&
                        std::abs(vertici[m].Y - vertici[0].Y) < TolleranzaGeometrica;
    if (!chiusa)
        return;
    punti.erase(punti.begin() + inizio);
    punti.pop_back();
    const PuntoXYZ c0 = PuntoAFrazione(vertici[m - 1], vertici[0], f);
    const PuntoXYZ d0 = PuntoAFrazione(vertici[0], vertici[1], 1 - f);
    SuddividiCurvaBezier(d, c0, vertici[0], d0, punti);
    punti.push_back(d0);
    // Beyond one half the chain starts f along the first side and the last corner ends
    // 1 - f along it: the straight stretch between them closes the curve.
    const PuntoXYZ primo = punti[inizio];
    if (std::abs(primo.X - d0.X) >= TolleranzaGeometrica ||
        std::abs(primo.Y - d0.Y) >= TolleranzaGeometrica)
        punti.push_back(primo);
}

void DisegnaListaPuntiTipoLinea(const std::vector<PuntoXYZ>& punti, int modoPenna, int tipoLinea,
                                int layer, Tela& tela) {
    if (punti.size() < 2)
        return;
    double lunghezza = 0;
    for (size_t i = 1; i < punti.size(); ++i)
        lunghezza += CalcolaDistanza2D(punti[i - 1].X, punti[i - 1].Y, punti[i].X, punti[i].Y);
    // A plain line, or a pattern whose first dash alone outruns the chain, is drawn chord by
    // chord as plain segments.
    const bool piena = tipoLinea < -1 || StatoCAD.ModalitaBozza ||
                       LunghezzaTrattoUnico(tipoLinea, layer) > lunghezza;
    if (piena) {
        for (size_t i = 1; i < punti.size(); ++i)
            DisegnaLineaTipo(modoPenna, LineaPiena, layer, punti[i - 1].X, punti[i - 1].Y,
                             punti[i].X, punti[i].Y, 0, tela);
        return;
    }
    // The pattern runs on from chord to chord: restarted at every chain point, chords shorter
    // than the first dash would all be drawn solid.
    double rimanente = 0;
    int elemento = 1;
    int pezzi = 0;
    IniziaTrattoTipoLinea(rimanente, elemento, tipoLinea, layer);
    for (size_t i = 1; i < punti.size(); ++i)
        DisegnaTrattoTipoLinea(rimanente, elemento, modoPenna, tela, layer, tipoLinea,
                               punti[i - 1].X, punti[i - 1].Y, punti[i].X, punti[i].Y, &pezzi);
}
