/*
 * Turns lines and polylines into chains of 3D points, from a DXF read into a local list or from
 * the drawing's own list. In both lists a polyline's vertex rows directly follow its head, so each
 * scan stops at heads only and leaves the vertices to Catena. The layer tests receive names
 * already trimmed and in upper case.
 */
#include "survey/base/VELLineeSezioni.h"

#include "cad/files/CADDXF.h"
#include "foundation/CADEntita.h"
#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"

#include <cmath>

namespace {

// The flag sits in a real field, so it is rounded first: 0.4 counts as 0, 0.5 as 1.
bool Arrotondata(const InfoEntita& testa) {
    return std::lround(testa.Fattore) != 0;
}

PuntoXYZ Vertice(const InfoEntita& v) {
    return {v.X1, v.Y1, v.Z1};
}

bool VerticeDi(const InfoEntita& r) {
    return r.Ruolo == 'C' && r.Tipo == 'O';
}

// The chain of the polyline whose head is row `testa` of `lista`; `prendi` says whether a
// vertex is copied, and the first one refused ends the chain.
template <class F>
std::vector<PuntoXYZ> Catena(const ListaInfoEntita& lista, size_t testa, bool arrotondata,
                             F&& prendi) {
    std::vector<PuntoXYZ> punti;
    // The curve is taken whole: `prendi` is not asked and the closing step below is skipped.
    if (arrotondata) {
        CalcolaPolilineaArrotondata(int(testa), lista, punti);
        return punti;
    }
    // The first row that is not a vertex ends the polyline. Three points kept from a closed one
    // come back as four, two stay two.
    for (size_t i = testa + 1; i < lista.size() && VerticeDi(*lista[i]); ++i) {
        if (!prendi(*lista[i]))
            break;
        punti.push_back(Vertice(*lista[i]));
    }
    // A closed polyline comes back to its first vertex.
    if (std::lround(lista[testa]->Misura) == 1 && punti.size() > 2)
        punti.push_back(punti.front());
    return punti;
}

} // namespace

std::function<bool(const QString&)> LayerDiNome(const QString& nome) {
    // Normalised once and captured by value, so the test stays valid after `nome` is gone.
    const QString cercato = nome.trimmed().toUpper();
    return [cercato](const QString& layer) { return layer.trimmed().toUpper() == cercato; };
}

bool LeggiPolilineeDxf(const QString& file, const QString& filtro,
                       const std::function<bool(const QString&)>& scelta,
                       std::vector<PolilineaLetta>& polilinee, QString& errore,
                       const LayerArrotondati& arrotondati) {
    ListaInfoEntita lista;
    if (!LeggiFileDXF(10, file, lista, filtro, errore, 0, 0))
        return false;
    // Cleared only after a successful read: on failure the caller keeps its previous chains.
    polilinee.clear();
    for (size_t i = 0; i < lista.size(); ++i) {
        const InfoEntita& r = *lista[i];
        if (r.Ruolo != 'E' || (r.Tipo != 'L' && r.Tipo != 'O'))
            continue;
        const QString layer = QString(r.NomeLayer).trimmed().toUpper();
        // Called without a check, so `scelta` must hold a function; PolilineeDisegno instead takes
        // an empty `layer` as accepting every name.
        if (!scelta(layer))
            continue;
        PolilineaLetta p{layer, {}};
        if (r.Tipo == 'L')
            p.Vertici = {{r.X1, r.Y1, r.Z1}, {r.X2, r.Y2, r.Z2}};
        else
            p.Vertici = Catena(lista, i, Arrotondata(r) && arrotondati && arrotondati(layer),
                               [](const InfoEntita&) { return true; });
        polilinee.push_back(std::move(p));
    }
    return true;
}

std::vector<PolilineaLetta> PolilineeDisegno(const SceltaDisegno& scelta,
                                             const std::function<bool(const QString&)>& layer,
                                             const LayerArrotondati& arrotondati) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    std::vector<PolilineaLetta> polilinee;
    for (size_t i = 0; i < lista.size(); ++i) {
        const InfoEntita& r = *lista[i];
        if (r.Ruolo != 'E' || r.Nascosto != 0 ||
            (r.Tipo != 'O' && !(scelta.Linee && r.Tipo == 'L')) ||
            (scelta.SoloSelezionate && r.MarcaSelezione <= 0))
            continue;
        // An index outside the layer list gives an empty name, which still goes through the test.
        const QString nome = r.Layer >= 0 && size_t(r.Layer) < StatoCAD.ListaLayer.size()
                                 ? StatoCAD.ListaLayer[size_t(r.Layer)]->Nome.trimmed().toUpper()
                                 : QString();
        if (layer && !layer(nome))
            continue;
        PolilineaLetta p{nome, {}};
        if (r.Tipo == 'L') {
            p.Vertici = {{r.X1, r.Y1, r.Z1}, {r.X2, r.Y2, r.Z2}};
        } else {
            const bool curva = Arrotondata(r) && arrotondati && arrotondati(nome);
            p.Vertici = Catena(lista, i, curva, [&](const InfoEntita& v) {
                if (v.Nascosto != 0 && !scelta.VerticiNascosti)
                    return false;
                return !scelta.VerticiSelezionati || v.MarcaSelezione > 0;
            });
        }
        // Added even when the first vertex was refused, so a chain can be empty.
        polilinee.push_back(std::move(p));
    }
    return polilinee;
}

QString MessaggioErroreDxf(const QString& errore) {
    return Traduci("Attenzione: errore durante l'import del dxf") + "\n(" + errore + ")";
}
