#include "cad/edit/CADUnisci.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/kinds/CADEliminaEntita.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace {

struct Punto3 {
    double X = 0, Y = 0, Z = 0;
};

bool Coincidono(const Punto3& a, const Punto3& b) {
    return std::abs(a.X - b.X) < TolleranzaUnione && std::abs(a.Y - b.Y) < TolleranzaUnione &&
           std::abs(a.Z - b.Z) < TolleranzaUnione;
}

void Rovescia(PezzoUnione& p) {
    std::swap(p.X1, p.X2);
    std::swap(p.Y1, p.Y2);
    std::swap(p.Z1, p.Z2);
    p.Bulge = -p.Bulge;
}

// The ends of the pieces, with their points, sorted by plan cells twice the join tolerance a
// side: every end that coincides with a point lies in the cells its tolerance square reaches,
// one or two a side, found by a binary search for each column of them. A chain asks about
// points along it, so the searches keep to a part of the array.
class MappaEstremi {
  public:
    explicit MappaEstremi(const std::vector<PezzoUnione>& pezzi) : Pezzi(pezzi) {
        const int estremi = static_cast<int>(2 * pezzi.size());
        Ordinati.reserve(static_cast<size_t>(estremi));
        for (int e = 0; e < estremi; ++e)
            Ordinati.push_back({CellaDi(Punto(e).X, Punto(e).Y), Punto(e), e});
        std::sort(Ordinati.begin(), Ordinati.end(),
                  [](const Estremo& a, const Estremo& b) { return a.C < b.C; });
    }

    // End e: the start of piece e / 2 when e is even, its end when odd.
    Punto3 Punto(int e) const {
        const PezzoUnione& p = Pezzi[static_cast<size_t>(e / 2)];
        return e % 2 == 0 ? Punto3{p.X1, p.Y1, p.Z1} : Punto3{p.X2, p.Y2, p.Z2};
    }

    // Every end that coincides with q, in no set order.
    template <class Azione> void PerOgniCoincidente(const Punto3& q, Azione azione) const {
        const Cella da = CellaDi(q.X - TolleranzaUnione, q.Y - TolleranzaUnione);
        const Cella a = CellaDi(q.X + TolleranzaUnione, q.Y + TolleranzaUnione);
        for (qint64 x = da.X; x <= a.X; ++x) {
            auto i = std::lower_bound(Ordinati.begin(), Ordinati.end(), Cella{x, da.Y},
                                      [](const Estremo& e, const Cella& c) { return e.C < c; });
            for (; i != Ordinati.end() && i->C.X == x && i->C.Y <= a.Y; ++i)
                if (Coincidono(i->P, q))
                    azione(i->E);
        }
    }

  private:
    struct Cella {
        qint64 X = 0, Y = 0;
        auto operator<=>(const Cella&) const = default;
    };
    struct Estremo {
        Cella C;
        Punto3 P;
        int E = 0;
    };

    // A coordinate that is no number, or too far for a cell, lands in cell 0: it coincides
    // with nothing anyway, or with what its own square holds.
    static qint64 Indice(double v) {
        const double i = std::floor(v / (2 * TolleranzaUnione));
        constexpr double Limite = 4e18;
        return std::isfinite(i) && std::abs(i) < Limite ? static_cast<qint64>(i) : 0;
    }
    static Cella CellaDi(double x, double y) { return {Indice(x), Indice(y)}; }

    const std::vector<PezzoUnione>& Pezzi;
    std::vector<Estremo> Ordinati;
};

// The pieces still to chain, in order, each end with the number of other pieces' ends still to
// chain that coincide with it.
class PezziDaUnire {
  public:
    explicit PezziDaUnire(const std::vector<PezzoUnione>& pezzi)
        : Mappa(pezzi), Usato(pezzi.size(), false), Vicini(2 * pezzi.size(), 0),
          Rimasti(static_cast<int>(pezzi.size())) {
        for (int e = 0; e < static_cast<int>(Vicini.size()); ++e)
            Mappa.PerOgniCoincidente(Mappa.Punto(e), [&](int f) {
                if (f / 2 != e / 2)
                    ++Vicini[static_cast<size_t>(e)];
            });
        for (int s = 0; s < Rimasti; ++s)
            if (Libero(2 * s) || Libero(2 * s + 1))
                ConEstremoLibero.push(s);
    }

    bool Finiti() const { return Rimasti == 0; }
    Punto3 Punto(int e) const { return Mappa.Punto(e); }

    // The end a chain starts from: of the first piece with a free end, that end (its start
    // first); failing any, the start of the first piece.
    int Inizio() {
        while (!ConEstremoLibero.empty() && Usato[static_cast<size_t>(ConEstremoLibero.top())])
            ConEstremoLibero.pop();
        if (ConEstremoLibero.empty()) {
            while (Usato[static_cast<size_t>(Primo)])
                ++Primo;
            return 2 * Primo;
        }
        const int s = ConEstremoLibero.top();
        return Libero(2 * s) ? 2 * s : 2 * s + 1;
    }

    // The end on q of the first piece that touches it (its start before its end); -1 for none.
    int Seguente(const Punto3& q) const {
        int migliore = -1;
        Mappa.PerOgniCoincidente(q, [&](int e) {
            if (!Usato[static_cast<size_t>(e / 2)] && (migliore < 0 || e < migliore))
                migliore = e;
        });
        return migliore;
    }

    // The piece is chained: the ends it touched lose it, and those left free may start chains.
    void Togli(int s) {
        Usato[static_cast<size_t>(s)] = true;
        --Rimasti;
        for (int e : {2 * s, 2 * s + 1})
            Mappa.PerOgniCoincidente(Punto(e), [&](int f) {
                if (Usato[static_cast<size_t>(f / 2)])
                    return;
                if (--Vicini[static_cast<size_t>(f)] == 0)
                    ConEstremoLibero.push(f / 2);
            });
    }

  private:
    bool Libero(int e) const { return Vicini[static_cast<size_t>(e)] == 0; }

    MappaEstremi Mappa;
    std::vector<bool> Usato;
    std::vector<int> Vicini;
    int Rimasti;
    int Primo = 0;
    // Pieces whose end became free; an end once free stays free.
    std::priority_queue<int, std::vector<int>, std::greater<>> ConEstremoLibero;
};

VerticeUnione Vertice(const Punto3& p, double bulge, const PezzoUnione& pezzo) {
    return {p.X, p.Y, p.Z, bulge, pezzo.Layer, pezzo.Colore, pezzo.TipoLinea};
}

std::vector<VerticeUnione> Catena(PezziDaUnire& daUnire, const std::vector<PezzoUnione>& pezzi) {
    int e = daUnire.Inizio();
    const PezzoUnione& primo = pezzi[static_cast<size_t>(e / 2)];
    // A piece taken from its end runs backwards: its bulge changes sign.
    const auto bulge = [](const PezzoUnione& p, int da) {
        return da % 2 == 0 ? p.Bulge : -p.Bulge;
    };
    std::vector<VerticeUnione> catena{Vertice(daUnire.Punto(e), bulge(primo, e), primo),
                                      Vertice(daUnire.Punto(e ^ 1), 0, primo)};
    daUnire.Togli(e / 2);
    while ((e = daUnire.Seguente(daUnire.Punto(e ^ 1))) >= 0) {
        const PezzoUnione& pezzo = pezzi[static_cast<size_t>(e / 2)];
        catena.back().Bulge = bulge(pezzo, e);
        catena.push_back(Vertice(daUnire.Punto(e ^ 1), 0, pezzo));
        daUnire.Togli(e / 2);
    }
    return catena;
}

} // namespace

std::vector<std::vector<VerticeUnione>> CateneUnione(std::vector<PezzoUnione> pezzi) {
    for (PezzoUnione& p : pezzi)
        if (!(p.X1 < p.X2))
            Rovescia(p);
    std::stable_sort(pezzi.begin(), pezzi.end(),
                     [](const PezzoUnione& a, const PezzoUnione& b) { return a.X1 < b.X1; });
    std::vector<std::vector<VerticeUnione>> catene;
    PezziDaUnire daUnire(pezzi);
    while (!daUnire.Finiti())
        catene.push_back(Catena(daUnire, pezzi));
    return catene;
}

int UnisciEntitaSelezionate(int codice, int id) {
    UI().CursoreAttesa(true);
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    std::vector<PezzoUnione> pezzi;
    pezzi.reserve(static_cast<size_t>(std::max(0, StatoCAD.ContatoreSelezionati)));
    int unite = 0;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        InfoEntita& h = *lista[riga];
        if (h.Ruolo != 'E' || h.MarcaSelezione != MarcaUtente)
            continue;
        const int fine = FineEntita(riga);
        const auto pezziDi = RisposteDelTipo(h.Tipo).PezziUnione;
        if (h.Nascosto == 0 && pezziDi) {
            RegistraEntitaModificata(codice, id, riga, fine);
            pezziDi(riga, fine, pezzi);
            ++unite;
        } else {
            // Left out of the join, it stays: without its mark, or the removal would take it.
            for (int r = riga; r <= fine; ++r)
                lista[r]->MarcaSelezione = 0;
        }
        riga = fine;
    }
    for (const auto& catena : CateneUnione(std::move(pezzi))) {
        CreaTestaPolilinea({.IdOperazione = id});
        const int testa = static_cast<int>(lista.size()) - 1;
        for (const VerticeUnione& v : catena)
            AggiungiVerticePolilinea(v.X, v.Y, v.Z, v.Bulge, static_cast<int>(lista.size()),
                                     {.Layer = v.Layer,
                                      .TipoLinea = v.TipoLinea,
                                      .Colore = v.Colore,
                                      .CodiceComando = codice,
                                      .IdOperazione = id});
        AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, 'O', lista);
    }
    UI().CursoreAttesa(false);
    EliminaEntitaMarcate(MarcaUtente, 0, codice);
    StatoCAD.ContatoreEntita -= unite;
    return unite;
}

void UnisciSelezione() {
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    const int unite = UnisciEntitaSelezionate(ComandoUnisci, id);
    RigeneraDisegno(true);
    ScriviMessaggio(TraduciFormato("UNISCI: %s entita' unite", {QString::number(unite)}));
    StatoCAD.ContatoreSelezionati = 0;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
}

void AvviaComandoUnisci() {
    AvviaSuSelezione(ComandoUnisci, "UNISCI: Selezionare le entita'", UnisciSelezione);
}

void RegistraFineSelezioneUnisci() {
    RegistraFineSelezione(ComandoUnisci, FineSelezione{[](int) { UnisciSelezione(); }});
}
