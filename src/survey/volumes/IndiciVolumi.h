#pragma once
// Indexes of the volume computations. Each one answers a question that the computation
// would otherwise answer by walking a list from its start, and gives exactly the answer of
// that walk: the first item in list order that satisfies the same test. They hold indexes
// into the caller's lists, never copies of the records, and can be emptied and filled
// again without giving their memory back, since the cell triangulation uses them once per
// triangle of a model.
#include <QtGlobal>

#include <cmath>
#include <vector>

// Points by plan position: the first point (smallest index) whose X and Y each differ by
// less than the tolerance from a given position. Points are numbered 0, 1, ... in the
// order they are added.
class IndicePuntiVicini {
  public:
    explicit IndicePuntiVicini(double tolleranza) : Tolleranza(tolleranza) {}
    void Svuota();
    // The point's number.
    int Aggiungi(double x, double y);
    // The first point within the tolerance, -1 when none.
    int Cerca(double x, double y) const;
    int Conta() const { return int(X.size()); }
    // Every point within the tolerance, in no particular order.
    template <class Visita> void PercorriVicini(double x, double y, Visita visita) const;

  private:
    quint64 Chiave(qint64 cx, qint64 cy) const;
    size_t Posto(quint64 chiave) const;
    void Ingrandisci();
    qint64 Cella(double v) const;

    double Tolleranza;
    std::vector<double> X, Y;
    std::vector<int> Prossimo;      // the next point of the same cell, -1 at the end
    std::vector<quint64> Chiavi;    // open addressing: the cell of each slot
    std::vector<int> Primi, Ultimi; // first and last point of the slot's cell
    size_t Usati = 0;
};

// Items with a plan box (points, triangles), filed in the cells of a uniform grid that
// their box touches. A query gives every item whose box meets the query box, each once and
// in no particular order (callers sort by index when the order matters); items far from
// the query never come up, items whose box only comes near it may.
class GrigliaRiquadri {
  public:
    // `n` items, boxes given by the function: riquadro(i, xMin, yMin, xMax, yMax).
    template <class Riquadro> void Prepara(int n, Riquadro riquadro);
    // Appends to `trovati` the items whose box may meet [xMin, xMax] x [yMin, yMax].
    void Cerca(double xMin, double yMin, double xMax, double yMax, std::vector<int>& trovati) const;

  private:
    void Dimensiona(int n, double x0, double y0, double x1, double y1);
    int Colonna(double x) const;
    int Riga(double y) const;

    double X0 = 0, Y0 = 0, Passo = 1;
    int Colonne = 1, Righe = 1;
    std::vector<int> Inizio; // items of cell c: Voci[Inizio[c] .. Inizio[c + 1])
    std::vector<int> Voci;
    mutable std::vector<quint32> Visto;
    mutable quint32 Timbro = 0;
};

// A list of values that answers "the first position from s on whose value exceeds x"
// (or is not below x) without walking it: a tree of maxima over the positions.
class MassimiPosizioni {
  public:
    void Prepara(const std::vector<double>& valori);
    // The first position p >= s with valore[p] > x (with `oUguale`, >= x); -1 when none.
    int Primo(int s, double x, bool oUguale) const;

  private:
    int Cerca(int nodo, int da, int a, int s, double x, bool oUguale) const;
    int N = 0, Foglie = 1;
    std::vector<double> Albero; // node i covers its leaves; leaves from Foglie on
};

template <class Riquadro> void GrigliaRiquadri::Prepara(int n, Riquadro riquadro) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < n; ++i) {
        double a, b, c, d;
        riquadro(i, a, b, c, d);
        if (i == 0 || a < x0)
            x0 = a;
        if (i == 0 || b < y0)
            y0 = b;
        if (i == 0 || c > x1)
            x1 = c;
        if (i == 0 || d > y1)
            y1 = d;
    }
    Dimensiona(n, x0, y0, x1, y1);
    // Two passes: count the entries of each cell, then place them.
    std::vector<int> conta(size_t(Colonne) * size_t(Righe) + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            double a, b, c, d;
            riquadro(i, a, b, c, d);
            const int c0 = Colonna(a), c1 = Colonna(c), r0 = Riga(b), r1 = Riga(d);
            for (int r = r0; r <= r1; ++r)
                for (int k = c0; k <= c1; ++k) {
                    const size_t cella = size_t(r) * size_t(Colonne) + size_t(k);
                    if (pass == 0)
                        ++conta[cella + 1];
                    else
                        Voci[size_t(conta[cella]++)] = i;
                }
        }
        if (pass == 0) {
            for (size_t c = 1; c < conta.size(); ++c)
                conta[c] += conta[c - 1];
            Inizio = conta;
            Voci.assign(size_t(conta.back()), 0);
        }
    }
    Visto.assign(size_t(n), 0);
    Timbro = 0;
}

template <class Visita>
void IndicePuntiVicini::PercorriVicini(double x, double y, Visita visita) const {
    if (Usati == 0)
        return;
    const qint64 cx = Cella(x), cy = Cella(y);
    for (qint64 dy = -1; dy <= 1; ++dy)
        for (qint64 dx = -1; dx <= 1; ++dx) {
            const size_t s = Posto(Chiave(cx + dx, cy + dy));
            if (Chiavi[s] == ~quint64(0))
                continue;
            for (int i = Primi[s]; i >= 0; i = Prossimo[size_t(i)])
                if (std::abs(X[size_t(i)] - x) < Tolleranza &&
                    std::abs(Y[size_t(i)] - y) < Tolleranza)
                    visita(i);
        }
}
