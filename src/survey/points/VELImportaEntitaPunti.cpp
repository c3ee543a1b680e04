/*
 * Turns the entities read from a drawing into points of the table and, for some variants, into
 * lines or triangles of a second table. ImportaEntitaPunti makes one Passata, whose Esegui picks a
 * pass by the variant; the pass walks the flat list of records and places points through Metti,
 * which chooses the model, finds or adds the row, names it and writes its values. Small grid
 * indexes match texts, crossing lines and face corners to points. The list is consumed on the way:
 * used texts become ** and paired cross lines change role. The first error stops the pass and
 * decides whether the second table is saved or dropped.
 */
#include "survey/points/VELImportaEntitaPunti.h"

#include "foundation/CADGeometria.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELImportaPunti.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace {

using PE = PassataEntita;

// Each row ties a tag to a pass, with its label, the letters of the entity types, a two-character
// code and the description of the input. The rows that share PE::Entita run the same code, which
// places whatever points, lines and polylines the list holds. A tag must be unique over both
// tables, because CercaVarianteEntita returns the first match.
constexpr VarianteEntita Dxf[] = {
    {60, "Punti", "P", PE::Entita, "X0", "Input dal file %s con PUNTI"},
    {61, "Linee", "L", PE::Entita, "X1", "Input dal file %s con LINEE"},
    {62, "Polilinee", "O", PE::Entita, "X2", "Input dal file %s con POLILINEE"},
    {63, "Punti, Linee, Polilinee", "PLO", PE::Entita, "X3",
     "Input dal file %s con PUNTI, LINEE, POLILINEE"},
    {64, "Testo Quota", "T", PE::TestoQuota, "X4", "Input dal file %s con TESTO QUOTA"},
    {65, "Curve di Livello (Disc.)", "O", PE::Curve, "X5",
     "Input dal file %s con CURVE DI LIVELLO/DISCONTINUITA'"},
    {66, "Punto 2D e Testo Quota", "PT", PE::Punto2DTesto, "X6",
     "Input dal file %s con PUNTO 2D E TESTO QUOTA"},
    {67, "Punti, Num e Discontinuità", "PLT", PE::PuntiNumDisc, "X7",
     "Input dal file %s con PUNTI, NUM E DISCONTINUITA'"},
    {68, "Punti, Num e Contorni/Discontinuità", "PLT", PE::PuntiNumContDisc, "X8",
     "Input dal file %s con PUNTI, NUM E CONTORNI-DISC"},
    {69, "Croce (Linee) in quota", "L", PE::Croce, "X9",
     "Input dal file %s con CROCE (LINEE) IN QUOTA"},
    {70, "Croce in quota e Numero", "LT", PE::CroceNumero, "Y0",
     "Input dal file %s con CROCE IN QUOTA E NUMERO"},
    {71, "Blocco, Testo Num, Testo Quota", "KT", PE::BloccoNumQuota, "Y1",
     "Input dal file %s con BLOCCO, TESTO NUM, TESTO QUOTA"},
    {72, "Blocco, Testo Numero", "KT", PE::BloccoNum, "Y2",
     "Input dal file %s con BLOCCO, TESTO NUMERO"},
    {73, "Blocco, Testo Quota", "KT", PE::BloccoQuota, "Y3",
     "Input dal file %s con BLOCCO, TESTO QUOTA"},
    {74, "Punto, Num, Nota, Quota", "PT", PE::PuntoNumNotaQuota, "Y4",
     "Input dal file %s con PUNTO, NUM, NOTA, QUOTA"},
    {75, "Facce 3D (Triangoli)", "F", PE::Facce3D, "Y5",
     "Input dal file %s con FACCE 3D (TRIANGOLI)"},
};

// The same passes for entities taken from the graphics, without the block variants. Tag 108 has no
// label and runs the pass of tag 88.
constexpr VarianteEntita Grafica[] = {
    {80, "Punti", "P", PE::Entita, "R0", "Aggiorna da grafica con PUNTI"},
    {81, "Linee", "L", PE::Entita, "R1", "Aggiorna da grafica con LINEE"},
    {82, "Polilinee", "O", PE::Entita, "R2", "Aggiorna da grafica con POLILINEE"},
    {83, "Punti, Linee, Polilinee", "PLO", PE::Entita, "R3",
     "Aggiorna da grafica con PUNTI, LINEE, POLILINEE"},
    {84, "Testo Quota", "T", PE::TestoQuota, "R4", "Aggiorna da grafica con TESTO QUOTA"},
    {85, "Curve di Livello (Disc.)", "O", PE::Curve, "R5",
     "Aggiorna da grafica con CURVE DI LIVELLO (DISC)"},
    {86, "Punto 2D e Testo Quota", "PT", PE::Punto2DTesto, "R6",
     "Aggiorna da grafica con PUNTO 2D E TESTO QUOTA"},
    {87, "Punti, Num e Discontinuità", "PLT", PE::PuntiNumDisc, "R7",
     "Aggiorna da grafica con PUNTI, NUM E DISCONTINUITA'"},
    {88, "Punti, Num e Contorni/Discontinuità", "PLT", PE::PuntiNumContDisc, "R8",
     "Aggiorna da grafica con PUNTI, NUM E CONTORNI-DISC"},
    {89, "Croce (Linee) in quota", "L", PE::Croce, "R9",
     "Aggiorna da grafica con CROCE (LINEE) IN QUOTA"},
    {90, "Croce in quota e Numero", "LT", PE::CroceNumero, "S0",
     "Aggiorna da grafica con CROCE IN QUOTA E NUMERO"},
    {91, "Punto, Num, Nota, Quota", "PT", PE::PuntoNumNotaQuota, "S1",
     "Aggiorna da grafica con PUNTO, NUM, NOTA, QUOTA"},
    {92, "Facce 3D (Triangoli)", "F", PE::Facce3D, "S2",
     "Aggiorna da grafica con FACCE 3D (TRIANGOLI)"},
    {108, "", "PLT", PE::PuntiNumContDisc, "S8", "Aggiorna da grafica ruotata"},
};

// The cell of a grid of square cells of side `lato` that holds (x, y); far cells are clamped
// together rather than overflow.
std::pair<qint64, qint64> CellaGriglia(double x, double y, double lato) {
    // `floor` keeps the cells equal on both sides of zero: with a side of 3, the value 1 falls in
    // cell 0 and -1 in cell -1, where truncation would put both in 0. A value that isn't finite
    // goes to cell 0, and the clamp keeps the conversion to a 64-bit integer defined.
    const auto c = [lato](double v) {
        const double k = std::floor(v / lato);
        return qint64(std::clamp(std::isfinite(k) ? k : 0.0, -4e18, 4e18));
    };
    return {c(x), c(y)};
}

// Role E is the head of an entity, and role C a vertex or corner that follows its head in the
// list. The type letters in use are P point, L line, O polyline, T text, K block and F face.
bool Record(const InfoEntita& r, char ruolo, char tipo) {
    return r.Ruolo == ruolo && r.Tipo == tipo;
}

QString Coordinate(double x, double y) {
    return QString::number(x, 'f', 3) + ", " + QString::number(y, 'f', 3);
}

// The line type of a line by its layer (boundary C, break line D), empty to skip it.
QString TipoDaLayer(const QString& layer) {
    // Expects the upper-case name LayerEntita gives. The match is on the whole word or the prefix
    // with its underscore: C_1 is a boundary, while CONTORNI is neither kind and its lines are
    // skipped.
    if (layer == "CONT" || layer.startsWith("C_"))
        return "C";
    if (layer == "DISC" || layer.startsWith("D_"))
        return "D";
    return {};
}

bool LayerNome(const QString& l) {
    return l == "NUMERI" || l == "NOMI";
}
bool LayerQuota(const QString& l) {
    // The underscore is part of the prefix: QUOTE_1 passes and QUOTE alone does not. No name
    // satisfies two of the three layer tests, a fact PassaPuntoNumNotaQuota relies on.
    return l.startsWith("QUOTE_") || l.startsWith("Q_");
}
bool LayerNota(const QString& l) {
    return l == "NOTE" || l.startsWith("T_");
}

// Segments indexed by the cells of a grid that their boxes cover: the first segment in list
// order that crosses a given one, as a scan from the start of the list finds it. The segments'
// ends are copied into one array, the grid is one array of cells over their extent, and each
// cell's segments stand together, in list order, in a third: a search reads little memory
// however large the drawing.
class IndiceSegmenti {
  public:
    // `segmenti`: the list positions of the segments, in list order.
    IndiceSegmenti(const ListaInfoEntita& lista, const std::vector<int>& segmenti)
        : Indici(segmenti) {
        Tratti.reserve(segmenti.size());
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = -minX, maxY = -minX;
        for (const int i : segmenti) {
            const InfoEntita& r = *lista[size_t(i)];
            Tratti.push_back({r.X1, r.Y1, r.X2, r.Y2});
            minX = std::min({minX, r.X1, r.X2});
            maxX = std::max({maxX, r.X1, r.X2});
            minY = std::min({minY, r.Y1, r.Y2});
            maxY = std::max({maxY, r.Y1, r.Y2});
        }
        // With no segments the extent is still the inverted starting one and can't give a cell
        // size; the grid stays empty.
        if (segmenti.empty())
            return;
        OrigineX = minX;
        OrigineY = minY;
        const double lato = std::max(maxX - minX, maxY - minY);
        // The side gives about one cell for each segment: 10,000 segments over an extent of 1000
        // get cells of 10, roughly 100 by 100. When all segments stand on one point the extent is
        // zero and the side falls back to 1.
        Lato = lato > 0 && std::isfinite(lato) ? lato / std::max(1.0, std::sqrt(segmenti.size()))
                                               : 1.0;
        std::vector<Box> box(Tratti.size());
        for (size_t k = 0; k < Tratti.size(); ++k) {
            box[k] = BoxDi(Tratti[k]);
            const Box& b = box[k];
            // A long segment would be copied into a great many cells. Up to 256 cells, such as 16
            // by 16, it goes into the grid; 17 by 16 makes 272 and sends it to `Grandi`, which
            // each search reads in full. Clearing `Valido` keeps it out of both filling passes
            // below.
            if (!b.Valido || (b.X1 - b.X0 + 1) * (b.Y1 - b.Y0 + 1) > 256) {
                Grandi.push_back(int(k));
                box[k].Valido = false;
                continue;
            }
            Griglia.X0 = std::min(Griglia.X0, b.X0);
            Griglia.Y0 = std::min(Griglia.Y0, b.Y0);
            Griglia.X1 = std::max(Griglia.X1, b.X1);
            Griglia.Y1 = std::max(Griglia.Y1, b.Y1);
        }
        // No segment went into the grid. Its bounds are still inverted, so PrimoIncrocio finds no
        // overlap with it and reads `Grandi` alone.
        if (Griglia.X0 > Griglia.X1)
            return;
        Colonne = Griglia.X1 - Griglia.X0 + 1;
        // Two passes: the count of each cell, then each cell's segments in list order.
        Inizio.assign(size_t(Colonne * (Griglia.Y1 - Griglia.Y0 + 1) + 1), 0);
        // Each count is stored one place after its cell, so that the sum below turns counts into
        // starts. Three cells holding 2, 0 and 1 segments give 0, 2, 0, 1 here and then 0, 2, 2,
        // 3: cell 2 begins at 2 and ends before 3.
        for (const Box& b : box)
            if (b.Valido)
                PerCella(b, [this](size_t c) { ++Inizio[c + 1]; });
        for (size_t c = 1; c < Inizio.size(); ++c)
            Inizio[c] += Inizio[c - 1];
        Contenuto.resize(size_t(Inizio.back()));
        // The next free place of each cell, in a copy because `Inizio` must keep the starts. The
        // segments are visited in rising order, which leaves each cell in list order.
        std::vector<int> riempite(Inizio.begin(), Inizio.end() - 1);
        for (size_t k = 0; k < box.size(); ++k)
            if (box[k].Valido)
                PerCella(box[k], [&](size_t c) { Contenuto[size_t(riempite[c]++)] = int(k); });
    }

    // The list position of the first segment, other than the k-th and not used, that crosses
    // the k-th; -1 when none. The meeting point in X, Y.
    int PrimoIncrocio(int k, const std::vector<char>& usato, double& X, double& Y) const {
        const Tratto& a = Tratti[size_t(k)];
        // The buffer belongs to the object to avoid an allocation for each search, so two searches
        // on one index must not run at the same time.
        std::vector<int>& candidati = Candidati;
        candidati.assign(Grandi.begin(), Grandi.end());
        Box b = BoxDi(a);
        // A segment whose box can't be expressed in cells is given no crossing.
        if (!b.Valido)
            return -1;
        // The box is cut to the grid because PerCella does no bounds check of its own, and a
        // segment from `Grandi` may reach past it.
        b.X0 = std::max(b.X0, Griglia.X0);
        b.Y0 = std::max(b.Y0, Griglia.Y0);
        b.X1 = std::min(b.X1, Griglia.X1);
        b.Y1 = std::min(b.Y1, Griglia.Y1);
        if (b.X0 <= b.X1 && b.Y0 <= b.Y1)
            PerCella(b, [&](size_t c) {
                candidati.insert(candidati.end(), Contenuto.begin() + Inizio[c],
                                 Contenuto.begin() + Inizio[c + 1]);
            });
        // A segment that shares several cells with this one is collected several times. Sorting
        // also restores list order across cells and `Grandi`, which is what makes the first hit
        // the earliest in the list.
        std::sort(candidati.begin(), candidati.end());
        candidati.erase(std::unique(candidati.begin(), candidati.end()), candidati.end());
        for (const int j : candidati) {
            // Two numberings meet here: `j` and `k` count segments, while `usato` is read by list
            // position, so `Indici` has to translate.
            if (j == k || usato[size_t(Indici[size_t(j)])])
                continue;
            const Tratto& s = Tratti[size_t(j)];
            if (CalcolaIntersezioneSegmenti(a.X1, a.Y1, a.X2, a.Y2, s.X1, s.Y1, s.X2, s.Y2, X, Y))
                return Indici[size_t(j)];
        }
        return -1;
    }

  private:
    struct Tratto {
        double X1, Y1, X2, Y2;
    };
    struct Box {
        bool Valido = false;
        qint64 X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    };
    // The cells a segment's box covers, widened past the meeting test's tolerance.
    Box BoxDi(const Tratto& r) const {
        // The margin grows with the coordinates, as their rounding does: with X1 and Y1 adding up
        // to 5,000,000 it is 0.001 + 0.005 = 0.006.
        const double margine = 1e-3 + 1e-9 * (std::abs(r.X1) + std::abs(r.Y1));
        const double x0 = (std::min(r.X1, r.X2) - margine - OrigineX) / Lato;
        const double x1 = (std::max(r.X1, r.X2) + margine - OrigineX) / Lato;
        const double y0 = (std::min(r.Y1, r.Y2) - margine - OrigineY) / Lato;
        const double y1 = (std::max(r.Y1, r.Y2) + margine - OrigineY) / Lato;
        // Checked before the conversion to integers, which has no defined result for values that
        // are not finite or too large. The limit also keeps the product of the box's sides from
        // overflowing.
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) ||
            std::abs(x0) > 1e9 || std::abs(x1) > 1e9 || std::abs(y0) > 1e9 || std::abs(y1) > 1e9)
            return {};
        return {true, qint64(std::floor(x0)), qint64(std::floor(y0)), qint64(std::floor(x1)),
                qint64(std::floor(y1))};
    }
    // Calls `fai` with the index of each grid cell of the box (within the grid).
    template <class F> void PerCella(const Box& b, F&& fai) const {
        // Cells are numbered row by row from the grid's lower corner. A box reaching outside the
        // grid would give indexes of other cells or beyond the array.
        for (qint64 cy = b.Y0; cy <= b.Y1; ++cy)
            for (qint64 cx = b.X0; cx <= b.X1; ++cx)
                fai(size_t((cy - Griglia.Y0) * Colonne + (cx - Griglia.X0)));
    }

    std::vector<int> Indici;    // of each segment, its list position
    std::vector<Tratto> Tratti; // of each segment, its ends
    double OrigineX = 0, OrigineY = 0, Lato = 1;
    // The cells the segments cover; each cell's segments in Contenuto from Inizio[c] on.
    Box Griglia{true, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
                std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()};
    qint64 Colonne = 0;
    std::vector<int> Inizio;
    std::vector<int> Contenuto;
    std::vector<int> Grandi; // segments checked against every one
    mutable std::vector<int> Candidati;
};

// The points of the table by their plan cell, for the corner lookup of the faces: the first
// row whose East, North and model value each lie within the tolerance of the corner's. The
// cells are three tolerances wide and a search reads the (at most) four that meet the square
// of one and a half tolerances about the corner: a point within the tolerance lies in one of
// them whatever the rounding of the cells' bounds, and a corner costs few lookups.
class IndiceVertici {
  public:
    // Keeps a reference to the table and reads values from it at each search, so the table must
    // outlive the index. Just the cell of a row is stored.
    IndiceVertici(const Tabella& punti, double tolleranza)
        : Punti(punti), Tolleranza(tolleranza), Est(punti.PosizioneCampo("EST")),
          Nord(punti.PosizioneCampo("NORD")) {
        Celle.reserve(punti.ContaRecord());
        for (int r = 0; r < punti.ContaRecord(); ++r)
            Aggiungi(r);
    }
    void Aggiungi(int riga) {
        // Without the two coordinate columns nothing is indexed and Cerca returns -1; deleted rows
        // are left out as well.
        if (Est < 0 || Nord < 0 || Punti.Cancellato(riga))
            return;
        Celle[CellaDi(Punti.LeggiReale(riga, Est), Punti.LeggiReale(riga, Nord))].push_back(riga);
    }
    int Cerca(double x, double y, double z, int modello) const {
        if (Est < 0 || Nord < 0 || modello < 0)
            return -1;
        // With a tolerance of 0.01 the cells are 0.03 wide and the square searched is 0.03 wide
        // too, so it meets at most two cells along each axis.
        const double margine = 1.5 * Tolleranza;
        const auto [x0, y0] = CellaDi(x - margine, y - margine);
        const auto [x1, y1] = CellaDi(x + margine, y + margine);
        int migliore = -1;
        for (qint64 cx = x0; cx <= x1; ++cx)
            for (qint64 cy = y0; cy <= y1; ++cy) {
                const auto c = Celle.constFind({cx, cy});
                if (c == Celle.cend())
                    continue;
                for (const int r : *c) {
                    // The constructor adds rows in rising order, so once a row at or past the best
                    // is met, the rest of that cell can't improve on it. The best row carries over
                    // from cell to cell, which gives the first row of the table whatever the order
                    // of the cells.
                    if (migliore >= 0 && r >= migliore)
                        break;
                    if (Entro(Punti.LeggiReale(r, Est) - x) &&
                        Entro(Punti.LeggiReale(r, Nord) - y) &&
                        Entro(Punti.LeggiReale(r, modello) - z))
                        migliore = r;
                }
            }
        return migliore;
    }

  private:
    // The limits are included, and a difference that is not a number fails both comparisons.
    bool Entro(double d) const { return d <= Tolleranza && d >= -Tolleranza; }
    std::pair<qint64, qint64> CellaDi(double x, double y) const {
        return CellaGriglia(x, y, 3 * Tolleranza);
    }

    const Tabella& Punti;
    double Tolleranza;
    int Est, Nord;
    QHash<std::pair<qint64, qint64>, std::vector<int>> Celle;
};

// The names of the table's live points that the counter can give, the prefix and then a
// number without leading zeros, as a comparison of the trimmed names of every record from the
// first finds them: how many rows hold each number, in an array read at the number, so that
// the counter's checks, one after the other, read memory one after the other too. Numbers far
// beyond what the counter can reach (it passes at most one number per row) go to a hash.
class NumeriPresenti {
  public:
    // The prefix is converted to Windows-1252 because Numero compares it with the raw bytes of the
    // record. For 1000 rows and 500 expected entities the limit is 2 * 1500 + 1024 = 4024; names
    // from there on go to the hash, so one huge number doesn't stretch the array.
    NumeriPresenti(const Tabella& punti, int num, const QString& prefisso, size_t attesi)
        : Punti(punti), Num(num), Prefisso(AWindows1252(prefisso)),
          Limite(2 * (size_t(punti.ContaRecord()) + attesi) + 1024) {
        Righe.reserve(size_t(punti.ContaRecord()) + attesi);
        for (int r = 0; r < punti.ContaRecord(); ++r)
            Aggiorna(r);
    }
    // After the row was appended or its name written.
    void Aggiorna(int riga) {
        // Takes away what the row counted for before adding what it holds now. Calling it twice
        // for one row therefore counts it once, and a new row starts from Nessuno, which Conta
        // ignores.
        if (size_t(riga) >= Righe.size())
            Righe.resize(size_t(riga) + 1, Nessuno);
        Conta(Righe[size_t(riga)], -1);
        Righe[size_t(riga)] = Punti.Cancellato(riga) ? Nessuno : Numero(riga);
        Conta(Righe[size_t(riga)], +1);
    }
    // Whether a live row is named the prefix followed by the number.
    bool Contiene(qint64 numero) const {
        if (numero < 0)
            return false;
        // The array grows as names arrive, so a number below the limit may lie past its end; that
        // means no row has it.
        if (size_t(numero) < Limite)
            return size_t(numero) < Conti.size() && Conti[size_t(numero)] > 0;
        return Oltre.contains(numero);
    }

  private:
    static constexpr qint64 Nessuno = -1;

    // The number the row's trimmed name is made of after the prefix, or Nessuno.
    qint64 Numero(int riga) const {
        // Reads the name's bytes without building a string. With prefix X, the name X12 gives 12,
        // while X012, X, 12 and X1A give Nessuno, since the counter could not have written them.
        std::string_view v = Punti.Grezzo(riga, Num);
        while (!v.empty() && v.front() == ' ')
            v.remove_prefix(1);
        while (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        const std::string_view prefisso(Prefisso.constData(), size_t(Prefisso.size()));
        if (!v.starts_with(prefisso))
            return Nessuno;
        v.remove_prefix(prefisso.size());
        // QString::number writes no leading zero, and at most 18 digits fit the count.
        if (v.empty() || v.size() > 18 || (v.size() > 1 && v.front() == '0'))
            return Nessuno;
        qint64 numero = 0;
        for (const char c : v) {
            if (c < '0' || c > '9')
                return Nessuno;
            numero = numero * 10 + (c - '0');
        }
        return numero;
    }
    void Conta(qint64 numero, int passo) {
        if (numero == Nessuno)
            return;
        if (size_t(numero) >= Limite) {
            // A count that falls to zero is removed, because Contiene asks only whether the number
            // is in the hash.
            if ((Oltre[numero] += passo) == 0)
                Oltre.remove(numero);
            return;
        }
        if (size_t(numero) >= Conti.size())
            Conti.resize(size_t(numero) + 1, 0);
        Conti[size_t(numero)] += passo;
    }

    const Tabella& Punti;
    int Num;
    QByteArray Prefisso;
    size_t Limite;
    std::vector<qint64> Righe; // by row: the number its name holds, or Nessuno
    std::vector<int> Conti;    // by number below Limite: the live rows named with it
    QHash<qint64, int> Oltre;  // the same for the numbers from Limite on
};

// The fields of a row of the lines table, in the order Linea writes them.
constexpr std::initializer_list<const char*> CampiLinee = {"PA", "XA", "YA", "ZA",  "PB",
                                                           "XB", "YB", "ZB", "TPL", "QUOTA"};

// One run of a pass.
class Passata {
  public:
    Passata(Tabella& punti, ListaInfoEntita& lista, const ParametriEntita& p,
            const QList<ModelloStrato>& modelli)
        : Punti(punti), Lista(lista), P(p), Modelli(modelli),
          Posa(punti, p.Doppi, Esito.Resoconto, 0), Num(punti.PosizioneCampo("NUM")),
          Descrizione(punti.PosizioneCampo("DESCRIZION")) {
        // `Posizioni` follows the order of the models, since Metti finds its entry by the model's
        // offset from the start of the list. PerLayer points into that same list, so it must not
        // change during the run. A model without a note column gets -1, which Scrivi skips.
        for (const ModelloStrato& m : Modelli) {
            PerLayer.insert(m.Layer, &m);
            Posizioni.push_back({punti.PosizioneCampo(m.Colonna),
                                 m.Nota.isEmpty() ? -1 : punti.PosizioneCampo(m.Nota)});
        }
        // Only names given by the counter are checked against the table's.
        if (P.ConfrontaNomi && Num >= 0 && !PerNumeroRecord())
            NomiTabella.emplace(punti, Num, PrefissoContatore(), lista.size());
    }

    EsitoEntita Esegui() {
        AggiornaFinestraAttesa(AttesaMassimo, int(Lista.size()), QString());
        switch (P.Variante->Passata) {
        case PE::Entita:
            PassaEntita();
            break;
        case PE::TestoQuota:
            PassaTestoQuota();
            break;
        case PE::Curve:
            PassaCurve();
            break;
        case PE::Punto2DTesto:
            PassaPunto2DTesto();
            break;
        case PE::PuntiNumDisc:
        case PE::PuntiNumContDisc:
            PassaPuntiNum();
            break;
        case PE::Croce:
        case PE::CroceNumero:
            PassaCroce();
            break;
        case PE::BloccoNumQuota:
        case PE::BloccoNum:
        case PE::BloccoQuota:
            PassaBlocchi();
            break;
        case PE::PuntoNumNotaQuota:
            PassaPuntoNumNotaQuota();
            break;
        case PE::Facce3D:
            PassaFacce();
            break;
        }
        // A failed write is kept in `Errore` and becomes the outcome here, unless the pass already
        // ended with a state of its own. This has to come before the second table is settled, so
        // that a failed write to the points also drops the lines.
        if (Esito.Esito == EsitoEntita::Fatto && !Errore.isEmpty()) {
            Esito.Esito = EsitoEntita::ErroreScrittura;
            Esito.Messaggio = Errore;
        }
        // The second table is compacted and closed only after a good run; otherwise its changes
        // are dropped. A close that fails turns the good outcome into a write error.
        if (Seconda.Aperta()) {
            if (Esito.Esito == EsitoEntita::Fatto) {
                Seconda.Compatta();
                if (!Seconda.Chiudi()) {
                    Esito.Esito = EsitoEntita::ErroreScrittura;
                    Esito.Messaggio = Seconda.Errore();
                }
            } else {
                Seconda.Abbandona();
            }
        }
        return Esito;
    }

  private:
    struct Posizione {
        double X = 0, Y = 0, Z = 0;
        bool ScriviZ = true;
        QString Layer;
        QString Nota{};
        QString Nome{}; // from a text; empty: by the rule of the variant
    };

    // The layer a point is placed with: read only when a model or the description needs it.
    QString LayerPunto(const InfoEntita& r) const {
        return P.PerLayer || P.LayerInDescrizione ? LayerEntita(r) : QString();
    }

    // Holds after a failed state or a failed write. The passes test it before each record, so the
    // first error keeps the next record from being placed.
    bool Fermo() const { return Esito.Esito != EsitoEntita::Fatto || !Errore.isEmpty(); }

    void Avanza(size_t i) {
        const size_t n = Lista.size();
        // The window is updated only when the whole percentage changes: with 1000 records that is
        // once every 10, first at i = 9, where 10 * 100 / 1000 becomes 1.
        if (n > 0 && (i + 1) * 100 / n != i * 100 / n)
            AggiornaFinestraAttesa(AttesaProgresso, int(i + 1), QString());
    }

    const ModelloStrato* ModelloDi(const QString& layer) {
        // Without the choice by layer the points go to the first model. With it, the layer is
        // looked up trimmed and in upper case, so the models' own Layer must already be written
        // that way. A layer without a usable model ends the whole import, not just this point.
        if (!P.PerLayer)
            return Modelli.isEmpty() ? nullptr : &Modelli.front();
        const ModelloStrato* m = PerLayer.value(layer.trimmed().toUpper(), nullptr);
        if (!m || m->Colonna.trimmed().isEmpty()) {
            Esito.Esito = EsitoEntita::ErroreModello;
            Esito.Messaggio = Traduci("Attenzione: impossibile accedere ad uno strato/modello");
            return nullptr;
        }
        return m;
    }

    QString PrefissoContatore() const { return P.PuntoSenzaNum ? "X" : ""; }

    QString NomeContatore() {
        // The counter only goes up, so it doesn't give one number twice in a run. If the table
        // already holds 1 and 2, the first name given is 3.
        ++Contatore;
        while (NomiTabella && NomiTabella->Contiene(Contatore))
            ++Contatore;
        return PrefissoContatore() + QString::number(Contatore);
    }

    bool PerNumeroRecord() const {
        // These passes name a new point by its record number and the others by the counter, which
        // is why the constructor builds no NomiTabella for them.
        switch (P.Variante->Passata) {
        case PE::Entita:
        case PE::TestoQuota:
        case PE::Curve:
        case PE::Punto2DTesto:
            return true;
        default:
            return false;
        }
    }

    void Scrivi(int riga, int campo, const QString& valore) {
        // A position of -1 means the table or the model lacks the column, and the value is quietly
        // left out. The first error is kept, as the later ones may just follow from it.
        if (campo >= 0 && !Punti.ScriviTesto(riga, campo, valore) && Errore.isEmpty())
            Errore = Punti.Errore();
    }
    void Scrivi(int riga, int campo, double valore) {
        // The table can refuse a number without a message of its own, so one is made here with the
        // value and the column.
        if (campo >= 0 && !Punti.ScriviReale(riga, campo, valore) && Errore.isEmpty())
            Errore = Punti.Errore().isEmpty()
                         ? TraduciFormato(
                               "valore %s non valido per la colonna %s",
                               {QString::number(valore, 'f', 3), Punti.Struttura()[campo].Nome})
                         : Punti.Errore();
    }

    // Places a point: its row, the name it has, the model it went into (null on failure).
    const ModelloStrato* Metti(const Posizione& p, int& riga, QString& nome) {
        // The model comes first because the search for an existing point needs its column. Without
        // a model nothing has been written yet, and ModelloDi has already recorded the failure.
        const ModelloStrato* modello = ModelloDi(p.Layer);
        if (!modello)
            return nullptr;
        bool trovato = false;
        const auto [colonna, nota] = Posizioni[size_t(modello - Modelli.data())];
        // A drawing's element has no line of a file to name it by.
        riga = Posa.Posa(p.X, p.Y, 0, trovato, p.ScriviZ ? colonna : -1);
        // A found point keeps its name whatever the drawing says. For a new one a text's name
        // comes first, then the record number or the counter, as the pass decides.
        if (trovato) {
            nome = Punti.LeggiTesto(riga, Num).trimmed();
        } else {
            if (!p.Nome.trimmed().isEmpty())
                nome = p.Nome.trimmed();
            else if (PerNumeroRecord())
                nome = (P.PuntoSenzaNum ? "X" : "") + QString::number(Tabella::Recno(riga));
            else
                nome = NomeContatore();
            Posa.Nomina(riga, nome, 0);
            // The index must learn the name at once: if a text names this point 5, the counter
            // would otherwise hand out 5 again later on.
            if (NomiTabella)
                NomiTabella->Aggiorna(riga);
        }
        // The layer fills a blank description and leaves one already written as it is.
        if (P.LayerInDescrizione && Descrizione >= 0 &&
            Punti.LeggiTesto(riga, Descrizione).trimmed().isEmpty())
            Scrivi(riga, Descrizione, p.Layer);
        if (p.ScriviZ)
            Scrivi(riga, colonna, p.Z);
        // A new row's note is blank already.
        if (trovato || !p.Nota.isEmpty()) {
            // Reached for a found point even when the drawing gives no note, so its earlier note
            // is cleared.
            Scrivi(riga, nota, p.Nota);
            SegnalaNotaTroncata(Punti, riga, nota, p.Nota, 0, Esito.Resoconto);
        }
        // A point given no elevation keeps the one it had, the unknown one when new.
        if (colonna >= 0 && !QuotaConosciuta(p.ScriviZ ? p.Z : Punti.LeggiReale(riga, colonna)))
            Esito.Resoconto.SenzaQuota(0, nome);
        return modello;
    }

    const ModelloStrato* Metti(const Posizione& p) {
        int riga = -1;
        QString nome;
        return Metti(p, riga, nome);
    }

    // Refuses the text, not the point beside it, which the caller may still place. It must run
    // before Usa, which replaces the text quoted in the message.
    void Scarta(const InfoEntita& testo, const QString& motivo) {
        Esito.Resoconto.Rifiuta(
            {0,
             TraduciFormato("Testo \"%s\" in %s",
                            {QString(testo.Testo), Coordinate(testo.X1, testo.Y1)}),
             motivo});
    }

    // A text given to a point serves no other, unless it holds nothing.
    void Usa(RicercaVicino& ricerca, int indice) {
        // The use is marked in two places: ** in the list, for indexes built later, and Togli in
        // the index now in use. A blank text stays available.
        if (QStringView(Lista[size_t(indice)]->Testo).trimmed().isEmpty())
            return;
        Lista[size_t(indice)]->Testo = QStringLiteral("**");
        ricerca.Togli(indice);
    }

    RicercaVicino Testi(bool (*layer)(const QString&)) const {
        RicercaVicino ricerca(P.DistanzaTesto);
        // Counts the texts of all layers, so the space reserved is an upper bound. Passing no
        // layer test takes texts from any layer.
        ricerca.Riserva(int(std::count_if(Lista.begin(), Lista.end(),
                                          [](const auto& r) { return Record(*r, 'E', 'T'); })));
        for (size_t i = 0; i < Lista.size(); ++i) {
            const InfoEntita& r = *Lista[i];
            if (Record(r, 'E', 'T') && r.Testo != QStringLiteral("**") &&
                (!layer || layer(LayerEntita(r))))
                ricerca.Aggiungi(int(i), r.X1, r.Y1);
        }
        return ricerca;
    }

    // `campi`: the fields each row is written in, looked up here once rather than by name at
    // every row; a field the table lacks stays named, for the table's own message.
    bool ApriSeconda(const char* estensione, const QString& messaggio, EsitoEntita::Stato stato,
                     std::initializer_list<const char*> campi) {
        const QString file = GlobaliLavoro.CartellaLavori + P.NomeLavoro + estensione;
        // The table is emptied only on request; otherwise the new rows are added to those it has.
        // The caller chooses the state for a failure, since points may already have been placed by
        // then.
        if (!Seconda.Apri(file) || (P.SvuotaSecondaTabella && !Seconda.Azzera())) {
            Esito.Esito = stato;
            Esito.Messaggio = messaggio;
            return false;
        }
        // Linea and PassaFacce address the fields by their place in this list, so a change of its
        // order must be made there too. The places are appended, which is why a run opens its
        // second table once.
        for (const char* nome : campi) {
            const int posizione = Seconda.PosizioneCampo(nome);
            CampiSeconda.push_back(posizione >= 0 ? Campo(posizione) : Campo(nome));
        }
        return true;
    }

    void Linea(const QString& pa, double xa, double ya, double za, const QString& pb, double xb,
               double yb, double zb, const QString& tipo, const QString& modello) {
        const int r = Seconda.Aggiungi();
        const std::vector<Campo>& c = CampiSeconda;
        // The chain stops at the first field that fails. The half-written row does no harm,
        // because the error makes Esegui drop the table.
        const bool scritto = Seconda.ScriviTesto(r, c[0], pa) && Seconda.ScriviReale(r, c[1], xa) &&
                             Seconda.ScriviReale(r, c[2], ya) && Seconda.ScriviReale(r, c[3], za) &&
                             Seconda.ScriviTesto(r, c[4], pb) && Seconda.ScriviReale(r, c[5], xb) &&
                             Seconda.ScriviReale(r, c[6], yb) && Seconda.ScriviReale(r, c[7], zb) &&
                             Seconda.ScriviTesto(r, c[8], tipo) &&
                             Seconda.ScriviTesto(r, c[9], modello);
        if (!scritto && Errore.isEmpty())
            Errore = Seconda.Errore();
        ++Esito.Linee;
    }

    // ---- Passes ----

    void PassaEntita() {
        // A polyline's vertices come after its head, so a vertex without a layer takes the layer
        // last seen on a head.
        QString layerPolilinea;
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& r = *Lista[i];
            const QString layer = LayerPunto(r);
            if (Record(r, 'E', 'P')) {
                Metti({r.X1, r.Y1, r.Z1, true, layer});
            } else if (Record(r, 'E', 'L')) {
                Metti({r.X1, r.Y1, r.Z1, true, layer});
                // The second end must wait for this check, since the first one may have failed.
                if (!Fermo())
                    Metti({r.X2, r.Y2, r.Z2, true, layer});
            } else if (Record(r, 'E', 'O')) {
                layerPolilinea = layer;
            } else if (Record(r, 'C', 'O')) {
                Metti({r.X1, r.Y1, r.Z1, true, layer.isEmpty() ? layerPolilinea : layer});
            }
            Avanza(i);
        }
    }

    void PassaTestoQuota() {
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& r = *Lista[i];
            if (Record(r, 'E', 'T')) {
                // The text gives both the position and the elevation; one that is no number is
                // refused and no point is placed for it.
                if (const auto z = LeggiNumeroReale(r.Testo))
                    Metti({r.X1, r.Y1, *z, true, LayerPunto(r)});
                else
                    Scarta(r, Traduci("non è una quota"));
            }
            Avanza(i);
        }
    }

    void PassaCurve() {
        // Opened before any point is placed, so that a failure here leaves the points table as it
        // was.
        if (!ApriSeconda(".vec", Traduci("Attenzione: impossibile aprire l'archivio dei contorni"),
                         EsitoEntita::ErroreTabella, CampiLinee))
            return;
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& testa = *Lista[i];
            if (!Record(testa, 'E', 'O'))
                continue;
            std::vector<size_t> vertici;
            for (size_t j = i + 1; j < Lista.size() && Record(*Lista[j], 'C', 'O'); ++j)
                vertici.push_back(j);
            const bool chiusa = int(testa.Misura) == 1;
            // The comparison is exact and includes the elevation: a last vertex at the same place
            // but another height is a point of its own.
            const auto uguali = [this](size_t a, size_t b) {
                const InfoEntita &u = *Lista[a], &v = *Lista[b];
                return u.X1 == v.X1 && u.Y1 == v.Y1 && u.Z1 == v.Z1;
            };
            // A closed polyline repeats its first vertex at its end: the ring closes on the
            // first point, and no second point stands there.
            const bool ripetuto =
                chiusa && vertici.size() >= 2 && uguali(vertici.front(), vertici.back());
            // A closed square listed as A B C D A loses its last A, which leaves four points. The
            // loop draws AB, BC and CD, and the step after it draws DA.
            if (ripetuto)
                vertici.pop_back();
            const QString layerTesta = LayerPunto(testa);
            struct Vertice {
                QString Nome;
                double X, Y, Z;
                QString Modello;
            };
            std::vector<Vertice> posati;
            for (const size_t j : vertici) {
                const InfoEntita& v = *Lista[j];
                const QString layer = LayerPunto(v).isEmpty() ? layerTesta : LayerPunto(v);
                int riga = -1;
                QString nome;
                const ModelloStrato* m = Metti({v.X1, v.Y1, v.Z1, true, layer}, riga, nome);
                if (!m)
                    return;
                // Each vertex but the first draws the line from the one before. The line carries
                // the coordinates of the drawing, the names of the points as they stand in the
                // table and the model of its starting vertex.
                if (!posati.empty()) {
                    const Vertice& a = posati.back();
                    Linea(a.Nome, a.X, a.Y, a.Z, nome, v.X1, v.Y1, v.Z1, "D", a.Modello);
                }
                posati.push_back({nome, v.X1, v.Y1, v.Z1, m->Colonna});
                Avanza(j);
            }
            // The closing line needs three vertices, or two when a repeated first vertex was taken
            // off.
            if (chiusa && (ripetuto ? posati.size() >= 2 : posati.size() >= 3)) {
                const Vertice &a = posati.back(), &b = posati.front();
                Linea(a.Nome, a.X, a.Y, a.Z, b.Nome, b.X, b.Y, b.Z, "D", a.Modello);
            }
            // Jumps over the vertices just handled, the dropped one included. A head at 10 with
            // vertices 11 to 15, the last repeated, gives 10 + 4 + 1 = 15, and the loop moves on
            // to 16.
            i += vertici.size() + (ripetuto ? 1 : 0);
        }
    }

    void PassaPunto2DTesto() {
        RicercaVicino testi = Testi(nullptr);
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& r = *Lista[i];
            if (Record(r, 'E', 'P')) {
                // The point starts without an elevation, since the Z of a 2D point tells nothing.
                // If no text is near or the text is no number, it is still placed and keeps the
                // elevation the table has for it.
                Posizione p{r.X1, r.Y1, 0, false, LayerPunto(r)};
                if (const int t = testi.Cerca(r.X1, r.Y1); t >= 0) {
                    if (const auto z = LeggiNumeroReale(Lista[size_t(t)]->Testo)) {
                        p.Z = *z;
                        p.ScriviZ = true;
                    } else {
                        Scarta(*Lista[size_t(t)], Traduci("non è una quota"));
                    }
                    // A text that is no number is used up as well, so it isn't refused again for
                    // the next point.
                    Usa(testi, t);
                }
                Metti(p);
            }
            Avanza(i);
        }
    }

    void PassaPuntiNum() {
        // Points and lines take two rounds because a line may come before its points in the list.
        // The first round notes the name and model given to each point, by list position, and the
        // second looks them up for the line ends.
        NomePunto.resize(Lista.size());
        ModelloPunto.resize(Lista.size(), nullptr);
        RicercaVicino nomi = Testi(LayerNome);
        RicercaVicino vicini(P.DistanzaLinee);
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& r = *Lista[i];
            if (Record(r, 'E', 'P')) {
                Posizione p{r.X1, r.Y1, r.Z1, true, LayerPunto(r)};
                if (const int t = nomi.Cerca(r.X1, r.Y1); t >= 0) {
                    p.Nome = Lista[size_t(t)]->Testo.trimmed();
                    Usa(nomi, t);
                }
                int riga = -1;
                QString nome;
                ModelloPunto[i] = Metti(p, riga, nome);
                NomePunto[i] = nome;
                vicini.Aggiungi(int(i), r.X1, r.Y1);
            }
            Avanza(i);
        }
        // After an error in the first round the lines table is not even opened.
        if (Fermo())
            return;
        AggiornaFinestraAttesa(AttesaMassimo, int(Lista.size()), QString());
        AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Input contorni..."));
        if (!ApriSeconda(".vec",
                         Traduci("Attenzione: impossibile aprire l'archivio dei contorni! Sono "
                                 "stati importati solo i punti"),
                         EsitoEntita::ErroreContorni, CampiLinee))
            return;
        const bool perLayer = P.Variante->Passata == PE::PuntiNumContDisc;
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& r = *Lista[i];
            Avanza(i);
            if (!Record(r, 'E', 'L'))
                continue;
            // Each end is tied to the nearest point within DistanzaLinee. A line with an end near
            // no point, or on a layer that gives no type, is left out without an entry in the
            // account.
            const int a = vicini.Cerca(r.X1, r.Y1);
            const int b = vicini.Cerca(r.X2, r.Y2);
            if (a < 0 || b < 0 || !ModelloPunto[size_t(a)])
                continue;
            const QString &pa = NomePunto[size_t(a)], &pb = NomePunto[size_t(b)];
            const QString tipo = perLayer ? TipoDaLayer(LayerEntita(r)) : QStringLiteral("D");
            if (pa.isEmpty() || pb.isEmpty() || tipo.isEmpty())
                continue;
            // The line keeps the coordinates it has in the drawing, even where the points found
            // are slightly off, and takes the model of its first point.
            Linea(pa, r.X1, r.Y1, r.Z1, pb, r.X2, r.Y2, r.Z2, tipo,
                  ModelloPunto[size_t(a)]->Colonna);
        }
    }

    void PassaCroce() {
        std::vector<int> linee;
        for (size_t i = 0; i < Lista.size(); ++i)
            if (Record(*Lista[i], 'E', 'L'))
                linee.push_back(int(i));
        const IndiceSegmenti indice(Lista, linee);
        // Kept by list position, as PrimoIncrocio reads it, while `k` counts lines; `linee`
        // translates from one to the other.
        std::vector<char> usato(Lista.size(), 0);
        std::optional<RicercaVicino> testi;
        if (P.Variante->Passata == PE::CroceNumero)
            testi.emplace(Testi(nullptr));
        for (int k = 0; k < int(linee.size()); ++k) {
            const int i = linee[size_t(k)];
            if (Fermo())
                return;
            Avanza(size_t(i));
            if (usato[size_t(i)])
                continue;
            double x = 0, y = 0;
            const int j = indice.PrimoIncrocio(k, usato, x, y);
            if (j < 0)
                continue;
            // Both lines are used up, so a cross gives one point. Of three lines through one place
            // the first two in the list make the point, and the third is free to pair with another
            // line.
            usato[size_t(i)] = usato[size_t(j)] = 1;
            Lista[size_t(i)]->Ruolo = Lista[size_t(j)]->Ruolo = '*';
            const InfoEntita& r = *Lista[size_t(i)];
            // The position is where the lines meet, but the elevation is that of the first line's
            // starting end, with no interpolation, and the layer comes from that line too.
            Posizione p{x, y, r.Z1, true, LayerPunto(r)};
            if (testi)
                if (const int t = testi->Cerca(x, y); t >= 0) {
                    p.Nome = Lista[size_t(t)]->Testo.trimmed();
                    Usa(*testi, t);
                }
            Metti(p);
        }
    }

    void PassaBlocchi() {
        const PE passata = P.Variante->Passata;
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& r = *Lista[i];
            Avanza(i);
            if (!Record(r, 'E', 'K'))
                continue;
            // The texts of a block are those listed between it and the next block, whatever their
            // role. The first two count, in list order, and their distance from the block plays no
            // part.
            std::vector<size_t> testi;
            for (size_t j = i + 1; j < Lista.size() && !Record(*Lista[j], 'E', 'K'); ++j)
                if (Lista[j]->Tipo == 'T' && testi.size() < 2)
                    testi.push_back(j);
            // The block's own text becomes the note, and its own Z stays when the elevation text
            // is missing or is no number.
            Posizione p{r.X1, r.Y1, r.Z1, true, LayerPunto(r), r.Testo};
            const bool conNome = passata != PE::BloccoQuota;
            if (conNome && !testi.empty())
                p.Nome = Lista[testi[0]]->Testo.trimmed();
            // With a name expected, the first text is the name and the second the elevation; for
            // BloccoQuota the first one is already the elevation.
            const size_t posQuota = conNome ? 1 : 0;
            if (passata != PE::BloccoNum && testi.size() > posQuota) {
                const InfoEntita& t = *Lista[testi[posQuota]];
                if (const auto z = LeggiNumeroReale(t.Testo))
                    p.Z = *z;
                else
                    Scarta(t, Traduci("non è una quota"));
            }
            Metti(p);
        }
    }

    void PassaPuntoNumNotaQuota() {
        // One index for each kind of text. The layer tests exclude one another, so a text is in
        // one index at most and taking it out of that one is enough.
        RicercaVicino nomi = Testi(LayerNome), quote = Testi(LayerQuota), note = Testi(LayerNota);
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& r = *Lista[i];
            Avanza(i);
            if (!Record(r, 'E', 'P'))
                continue;
            Posizione p{r.X1, r.Y1, r.Z1, true, LayerPunto(r)};
            const int n = nomi.Cerca(r.X1, r.Y1);
            const int q = quote.Cerca(r.X1, r.Y1);
            const int t = note.Cerca(r.X1, r.Y1);
            if (n >= 0) {
                p.Nome = Lista[size_t(n)]->Testo.trimmed();
                Usa(nomi, n);
            }
            if (q >= 0) {
                // A text that can't be read as a number is refused and the point keeps the Z of
                // the drawing.
                if (const auto z = LeggiNumeroReale(Lista[size_t(q)]->Testo))
                    p.Z = *z;
                else
                    Scarta(*Lista[size_t(q)], Traduci("non è una quota"));
                Usa(quote, q);
            }
            if (t >= 0) {
                p.Nota = Lista[size_t(t)]->Testo;
                Usa(note, t);
            }
            Metti(p);
        }
    }

    void PassaFacce() {
        if (!ApriSeconda(".vet", Traduci("Attenzione: impossibile aprire l'archivio dei triangoli"),
                         EsitoEntita::ErroreTabella,
                         {"VERTICE_A", "VERTICE_B", "VERTICE_C", "QUOTA", "XA", "YA", "ZA", "XB",
                          "YB", "ZB", "XC", "YC", "ZC"}))
            return;
        Seconda.Riserva(Seconda.ContaRecord() +
                        int(std::count_if(Lista.begin(), Lista.end(),
                                          [](const auto& r) { return Record(*r, 'E', 'F'); })));
        const double l = P.DistanzaLinee;
        std::optional<IndiceVertici> vertici;
        // A tolerance near zero would make cells of no width, so the corner index is left out
        // then. The sign of the distance doesn't matter.
        if (P.CercaVertici && std::abs(l) > 1e-7)
            vertici.emplace(Punti, std::abs(l));
        for (size_t i = 0; i < Lista.size() && !Fermo(); ++i) {
            const InfoEntita& testa = *Lista[i];
            Avanza(i);
            if (!Record(testa, 'E', 'F'))
                continue;
            std::vector<size_t> angoli;
            // Goes through all the corners that follow the head but keeps the first three; a
            // fourth is ignored, and a face with fewer than three is skipped.
            for (size_t j = i + 1; j < Lista.size() && Record(*Lista[j], 'C', 'F'); ++j)
                if (angoli.size() < 3)
                    angoli.push_back(j);
            if (angoli.size() < 3)
                continue;
            const QString layer = LayerPunto(testa);
            // The head's layer chooses the model for the whole face, so its corners and its row in
            // the triangles table agree.
            const ModelloStrato* modello = ModelloDi(layer);
            if (!modello)
                return;
            const int colonna = Posizioni[size_t(modello - Modelli.data())].first;
            QString nomi[3];
            for (int k = 0; k < 3; ++k) {
                const InfoEntita& a = *Lista[angoli[size_t(k)]];
                const int trovato = vertici ? vertici->Cerca(a.X1, a.Y1, a.Z1, colonna) : -1;
                // A corner already in the table lends its name and nothing is written to it. New
                // corners join the index at once, so two triangles with a common edge place four
                // points and not six.
                if (trovato >= 0) {
                    nomi[k] = Punti.LeggiTesto(trovato, Num).trimmed();
                    continue;
                }
                int riga = -1;
                if (!Metti({a.X1, a.Y1, a.Z1, true, layer}, riga, nomi[k]))
                    return;
                if (vertici)
                    vertici->Aggiungi(riga);
            }
            const InfoEntita &a = *Lista[angoli[0]], &b = *Lista[angoli[1]], &c = *Lista[angoli[2]];
            const int r = Seconda.Aggiungi();
            // The numbers follow the three names and the model in CampiSeconda: k = 0 writes field
            // 4, XA, and k = 8 writes field 12, ZC.
            const double numeri[] = {a.X1, a.Y1, a.Z1, b.X1, b.Y1, b.Z1, c.X1, c.Y1, c.Z1};
            bool scritto = Seconda.ScriviTesto(r, CampiSeconda[0], nomi[0]) &&
                           Seconda.ScriviTesto(r, CampiSeconda[1], nomi[1]) &&
                           Seconda.ScriviTesto(r, CampiSeconda[2], nomi[2]) &&
                           Seconda.ScriviTesto(r, CampiSeconda[3], modello->Colonna);
            for (size_t k = 0; k < std::size(numeri); ++k)
                scritto = scritto && Seconda.ScriviReale(r, CampiSeconda[4 + k], numeri[k]);
            if (!scritto && Errore.isEmpty())
                Errore = Seconda.Errore();
            ++Esito.Triangoli;
        }
    }

    Tabella& Punti;
    ListaInfoEntita& Lista;
    // The parameters and models are held by reference, like the table and the list, so the
    // caller's objects must last until Esegui returns.
    const ParametriEntita& P;
    const QList<ModelloStrato>& Modelli;
    QHash<QString, const ModelloStrato*> PerLayer;
    std::vector<std::pair<int, int>> Posizioni; // of each model: its column and note column
    PosaPuntiTabella Posa;
    int Num, Descrizione;
    std::vector<QString> NomePunto;                 // by list position: the name placed there
    std::vector<const ModelloStrato*> ModelloPunto; // and the model
    std::optional<NumeriPresenti> NomiTabella;
    int Contatore = 0;
    Tabella Seconda;                 // lines or triangles
    std::vector<Campo> CampiSeconda; // the fields its rows are written in
    EsitoEntita Esito;
    QString Errore;
};

} // namespace

std::span<const VarianteEntita> VariantiDxf() {
    return Dxf;
}

std::span<const VarianteEntita> VariantiGrafica() {
    return Grafica;
}

const VarianteEntita* CercaVarianteEntita(int tag) {
    // Returns a pointer into the constant tables, or null for an unknown tag, which
    // ImportaEntitaPunti turns into an error.
    for (const auto elenco : {VariantiDxf(), VariantiGrafica()})
        for (const VarianteEntita& v : elenco)
            if (v.Tag == tag)
                return &v;
    return nullptr;
}

bool UsaDistanzaTesto(PassataEntita passata) {
    // Must name exactly the passes that build an index through Testi; one that starts to use texts
    // has to be added here.
    return passata == PE::Punto2DTesto || passata == PE::PuntiNumDisc ||
           passata == PE::PuntiNumContDisc || passata == PE::CroceNumero ||
           passata == PE::PuntoNumNotaQuota;
}

bool UsaDistanzaLinee(PassataEntita passata) {
    // The two numbered-point passes use this distance to tie line ends to points, and the faces
    // use it as the tolerance for finding corners.
    return passata == PE::PuntiNumDisc || passata == PE::PuntiNumContDisc || passata == PE::Facce3D;
}

// The cells are twice as wide as the reach, a little more than the limit: an item strictly
// within the limit lies in one of the (at most) four cells that meet the square of the reach
// about the search, whatever the rounding of the bounds, unless the coordinates are so large
// against the cells that the rounding reaches the margin; the reach then doubles.
RicercaVicino::RicercaVicino(double limite) : Limite(limite), Lato(limite * (1 + 1e-6)) {}

RicercaVicino::Cella RicercaVicino::CellaDi(double x, double y) const {
    return CellaGriglia(x, y, 2 * Lato);
}

void RicercaVicino::Riserva(int voci) {
    Celle.reserve(voci);
    Voci.reserve(size_t(voci));
}

void RicercaVicino::Aggiungi(int indice, double x, double y) {
    // Written this way round so that a limit that is not a number is caught along with zero and
    // negative ones. Nothing is indexed then and Cerca answers -1.
    if (!(Limite > 0))
        return;
    // The items of a cell form a chain through `Voci`. The hash holds the place of the newest plus
    // one, so its default 0 means an empty cell: the first item gets -1 as its predecessor, and
    // one added right after it to the same cell gets 0.
    int& ultima = Celle[CellaDi(x, y)];
    Voci.push_back({indice, x, y, ultima - 1});
    ultima = int(Voci.size());
}

int RicercaVicino::Cerca(double x, double y) const {
    if (!(Limite > 0))
        return -1;
    const double portata = std::max(std::abs(x), std::abs(y)) / Lato < 1e8 ? Lato : 2 * Lato;
    const auto [x0, y0] = CellaDi(x - portata, y - portata);
    const auto [x1, y1] = CellaDi(x + portata, y + portata);
    int migliore = -1;
    double distanza = Limite;
    for (qint64 cx = x0; cx <= x1; ++cx)
        for (qint64 cy = y0; cy <= y1; ++cy) {
            const auto c = Celle.constFind({cx, cy});
            if (c == Celle.cend())
                continue;
            for (int k = *c - 1; k >= 0; k = Voci[size_t(k)].Precedente) {
                const Voce& v = Voci[size_t(k)];
                // `Tolto` is read by the caller's index, not by the place in `Voci`, and grows
                // only as far as needed; an index past its end has not been removed.
                if (size_t(v.Indice) < Tolto.size() && Tolto[size_t(v.Indice)])
                    continue;
                const double d = CalcolaDistanza2D(v.X, v.Y, x, y);
                if (d >= Limite)
                    continue;
                // At equal distance the lower index wins. The rule has to be explicit, because the
                // chain runs from the newest item back and the cells have an order of their own.
                if (migliore < 0 || d < distanza || (d == distanza && v.Indice < migliore)) {
                    distanza = d;
                    migliore = v.Indice;
                }
            }
        }
    return migliore;
}

void RicercaVicino::Togli(int indice) {
    // The item stays in its chain and is merely passed over, which spares rebuilding the links.
    if (size_t(indice) >= Tolto.size())
        Tolto.resize(size_t(indice) + 1, 0);
    Tolto[size_t(indice)] = 1;
}

EsitoEntita ImportaEntitaPunti(Tabella& punti, ListaInfoEntita& lista,
                               const ParametriEntita& parametri,
                               const QList<ModelloStrato>& modelli) {
    // No models is an error, except when they are chosen by layer: then there is simply nothing to
    // import and the outcome is returned untouched.
    if (!parametri.Variante || modelli.isEmpty()) {
        EsitoEntita esito;
        if (parametri.Variante && parametri.PerLayer)
            return esito; // no layer, no point
        esito.Esito = EsitoEntita::ErroreModello;
        esito.Messaggio = Traduci("Attenzione: impossibile accedere ad uno strato/modello");
        return esito;
    }
    return Passata(punti, lista, parametri, modelli).Esegui();
}

void TagliaCoordinateEntita(ListaInfoEntita& lista) {
    const auto taglia = [](double& v) {
        // Cuts towards zero to three decimals and does not round: 12.3456 becomes 12.345 and
        // -12.3456 becomes -12.345. Values too large for the integer, or not a number, fail the
        // comparison and stay as they are.
        const double millesimi = v * 1000;
        if (std::abs(millesimi) < 9.2e18)
            v = double(qint64(millesimi)) / 1000;
    };
    for (const auto& r : lista) {
        // Polyline and face heads are left alone, since the passes place the points of those
        // entities from the vertices and corners that follow.
        const bool testa =
            r->Ruolo == 'E' && std::string_view("PLTK").find(r->Tipo) != std::string_view::npos;
        const bool continua = r->Ruolo == 'C' && (r->Tipo == 'O' || r->Tipo == 'F');
        if (!testa && !continua)
            continue;
        taglia(r->X1);
        taglia(r->Y1);
        taglia(r->Z1);
        // A point has no second end to cut; the other records have both triples cut.
        if (r->Tipo != 'P') {
            taglia(r->X2);
            taglia(r->Y2);
            taglia(r->Z2);
        }
    }
}

QString LayerEntita(const InfoEntita& record) {
    // The one spelling all layer tests rely on: trimmed and in upper case.
    return QString(record.NomeLayer).trimmed().toUpper();
}
