#pragma once
// A grid over plan rectangles (the boxes of triangles, segments or points) that answers
// which of them meet a given rectangle without walking them all. The lookups and checks of
// the job store use it where the plain walk would compare every row with every other;
// what it returns is exactly the set a walk testing the bounds would find, in the same
// order, so the answers built on it never change for speed.
//
// Cells are kept only where rectangles are, so the grid costs memory in proportion to the
// rectangles whatever their spread; a rectangle that would fill too many cells is kept
// apart and offered to every search.
#include <QtGlobal>

#include <vector>

struct RettangoloPiano {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

    // The box of two points, widened on every side by `margine`.
    static RettangoloPiano DaPunti(double x1, double y1, double x2, double y2, double margine = 0);
    RettangoloPiano Allargato(double margine) const;
    // The two boxes share a point (edges included).
    bool Incontra(const RettangoloPiano& altro) const;
    void Includi(double x, double y);
};

class GrigliaPiana {
  public:
    // `lato` is the cell side; 0 or less lets the grid choose from the rectangles (about
    // their mean size). A side below a millionth of the extent is raised to it.
    explicit GrigliaPiana(std::vector<RettangoloPiano> rettangoli, double lato = 0);

    // The indexes, ascending, of the rectangles that meet `cercato` (edges included).
    void Cerca(const RettangoloPiano& cercato, std::vector<int>& trovati) const;
    // The same, without the grid's marks of the rectangles met: several threads may search
    // at once.
    void CercaInParallelo(const RettangoloPiano& cercato, std::vector<int>& trovati) const;

  private:
    // The cells a rectangle covers, clipped to the grid; false when it misses the grid.
    bool Intervallo(const RettangoloPiano& r, qint64& x0, qint64& y0, qint64& x1, qint64& y1) const;
    static quint64 Chiave(qint64 cx, qint64 cy) {
        return (static_cast<quint64>(cx) << 32) | static_cast<quint64>(cy);
    }
    // visita(cella) for each cell holding rectangles that `cercato` covers.
    template <class Visita> void PercorriCelle(const RettangoloPiano& cercato, Visita visita) const;
    void Raccogli(int cella, const RettangoloPiano& cercato, std::vector<int>& trovati) const;
    // The cells of column `cx` from row `cy` on: [inizio, fine) in Chiavi, the end not yet
    // limited to the column where the columns are not listed.
    void CelleColonna(qint64 cx, qint64 cy, int& inizio, int& fine) const;

    std::vector<RettangoloPiano> Rettangoli;
    double Lato = 1, Inverso = 1, OrigineX = 0, OrigineY = 0;
    qint64 CelleX = 0, CelleY = 0;
    // The cells that hold rectangles, ascending by column and then row: cell k holds
    // Voci[Inizi[k] .. Inizi[k + 1]). All in three arrays, built by counting, not one
    // allocation per cell.
    std::vector<quint64> Chiavi;
    std::vector<int> Inizi;
    std::vector<int> Voci;
    // Where each column's cells begin in Chiavi (CelleX + 1 entries), when the columns are
    // not many more than the rectangles' cells; otherwise a column is found by bisection.
    std::vector<int> Colonne;
    std::vector<int> Grandi; // rectangles over too many cells, offered to every search
    mutable std::vector<quint32> Visti;
    mutable quint32 Giro = 0;
};
