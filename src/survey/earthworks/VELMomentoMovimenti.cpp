// The two phases of the haul moments that work on the split triangles as a whole: the
// subdivision (phase 2) and the pairing of fill with cut (phase 4). Both read their table
// once, work on its rows in memory and write each table once. The subdivision keeps its
// midpoints exact (the table gets them rounded to its fields); the pairing works on the
// volumes as stored, rounding what it computes as the table would keep it.
#include "survey/earthworks/VELMomentoTrasporto.h"

#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELRicerche.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int ColoreMomento = 0xFFFF00; // (0, 255, 255), red in the low byte
constexpr int ContinuaMomento = 2;
// Beyond this many split triangles the subdivision stops: the side limit is too small for
// the area, and the rows would not fit in memory.
constexpr size_t MassimoTriangoliScomposti = 20'000'000;

int AvvisoMomento(const char* testo, int esito) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return esito;
}

// A value as the numeric field keeps it: rounded to its decimals the way the table writes it.
class ArrotondaCampo {
  public:
    ArrotondaCampo(const Tabella& t, const char* campo) {
        const int p = t.PosizioneCampo(QString::fromLatin1(campo));
        if (p >= 0) {
            Larghezza = t.Struttura()[p].Larghezza;
            Decimali = t.Struttura()[p].Decimali;
        }
    }
    double operator()(double v) const {
        return Larghezza == 0 ? v : ArrotondaNumeroXBase(v, Larghezza, Decimali).value_or(v);
    }
    // The smallest step the field keeps.
    double Passo() const { return Larghezza == 0 ? 0 : std::pow(10.0, -Decimali); }

  private:
    int Larghezza = 0, Decimali = 0;
};

bool CampoVuotoScomposto(const Tabella& t, int riga, int campo) {
    if (campo < 0)
        return true;
    const std::string_view v = t.Grezzo(riga, campo);
    return std::all_of(v.begin(), v.end(), [](char c) { return c == ' '; });
}

// ---- Phase 2 ----

struct VerticeScomposto {
    double X = 0, Y = 0, Z = 0, NZ = 0;
};

struct RigaScomposta {
    qint64 Nome = 0;
    bool ConNZ = false; // the model-2 elevations are there (a twin was found)
    QString Quota, Tmp;
};

// A triangle being split: its vertices and the row it was read from, whose NOME, QUOTA, TMP
// and model-2 presence every piece of it keeps.
struct TriangoloScomposto {
    std::array<quint32, 3> V{};
    quint32 Riga = 0;
};

const char* const CampiVertice[3][4] = {
    {"XA", "YA", "ZA", "NZA"}, {"XB", "YB", "ZB", "NZB"}, {"XC", "YC", "ZC", "NZC"}};

struct CampiScomposti {
    int Nome, Quota, Tmp;
    int V[3][4];
    explicit CampiScomposti(const QList<DefinizioneCampo>& campi) {
        const auto pos = [&](const char* n) {
            for (int i = 0; i < campi.size(); ++i)
                if (campi[i].Nome == QLatin1String(n))
                    return i;
            return -1;
        };
        Nome = pos("NOME"), Quota = pos("QUOTA"), Tmp = pos("TMP");
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 4; ++j)
                V[k][j] = pos(CampiVertice[k][j]);
    }
    bool Completi() const {
        bool ok = Nome >= 0 && Quota >= 0 && Tmp >= 0;
        for (const auto& v : V)
            for (int c : v)
                ok = ok && c >= 0;
        return ok;
    }
};

// The vertices of the split triangles, each with the bytes its four fields get in the new
// table, made once however many triangles share it: the table is then written by copying
// bytes. Where the three vertex positions have fields of the same widths and decimals, one
// set of bytes serves all three; otherwise each position has its own.
class VerticiScomposti {
  public:
    VerticiScomposti(const ScritturaTabella& w, const CampiScomposti& c) : W(w), C(c) {
        const auto& campi = w.Struttura();
        bool uguali = true;
        for (int k = 1; k < 3; ++k)
            for (int j = 0; j < 4; ++j)
                uguali = uguali && campi[C.V[k][j]] == campi[C.V[0][j]];
        Posizioni = uguali ? 1 : 3;
        for (int k = 0; k < Posizioni; ++k)
            for (int j = 0; j < 4; ++j) {
                Inizio[k][j] = BytePerVertice;
                BytePerVertice += size_t(w.LarghezzaCampo(C.V[k][j]));
            }
    }

    // False when a value does not fit its field.
    bool Aggiungi(const VerticeScomposto& v) {
        Valori.push_back(v);
        Testi.resize(Testi.size() + BytePerVertice);
        char* testo = Testi.data() + Testi.size() - BytePerVertice;
        const double valori[4] = {v.X, v.Y, v.Z, v.NZ};
        for (int k = 0; k < Posizioni; ++k)
            for (int j = 0; j < 4; ++j)
                if (!W.Codifica(C.V[k][j], valori[j], testo + Inizio[k][j]))
                    return false;
        return true;
    }
    quint32 Conta() const { return quint32(Valori.size()); }
    const VerticeScomposto& operator[](quint32 i) const { return Valori[i]; }
    // The bytes of vertex `i`, and where among them those of field `j` (X, Y, Z, NZ) in
    // position `k` (A, B, C) start.
    const char* Testo(quint32 i) const { return Testi.data() + size_t(i) * BytePerVertice; }
    size_t InizioTesto(int k, int j) const { return Inizio[Posizioni == 1 ? 0 : k][j]; }

  private:
    const ScritturaTabella& W;
    const CampiScomposti& C;
    int Posizioni = 1;
    size_t Inizio[3][4] = {};
    size_t BytePerVertice = 0;
    std::vector<VerticeScomposto> Valori;
    std::vector<char> Testi;
};

constexpr int EstremiLato[3][2] = {{0, 1}, {0, 2}, {1, 2}};

struct Divisione {
    int Lato = -1;      // 0 AB, 1 AC, 2 BC; -1 none
    VerticeScomposto M; // the midpoint, exact
};

// The side to halve: the longest above the limit, AB before AC before BC among equals. A
// side shorter than the step the table keeps coordinates in is left as it is, so that a
// limit below the stored precision ends.
Divisione DaDividere(const TriangoloScomposto& t, const VerticiScomposti& vertici, double limite,
                     double passo) {
    const VerticeScomposto &a = vertici[t.V[0]], &b = vertici[t.V[1]], &c = vertici[t.V[2]];
    const double ab = CalcolaDistanza2D(a.X, a.Y, b.X, b.Y);
    const double ac = CalcolaDistanza2D(a.X, a.Y, c.X, c.Y);
    const double bc = CalcolaDistanza2D(b.X, b.Y, c.X, c.Y);
    Divisione d;
    if (std::max({ab, ac, bc}) < passo)
        return d;
    if (ab >= ac && ab >= bc && ab > limite)
        d.Lato = 0;
    else if (ac >= ab && ac >= bc && ac > limite)
        d.Lato = 1;
    else if (bc >= ab && bc >= ac && bc > limite)
        d.Lato = 2;
    if (d.Lato < 0)
        return d;
    const VerticeScomposto& p = vertici[t.V[size_t(EstremiLato[d.Lato][0])]];
    const VerticeScomposto& q = vertici[t.V[size_t(EstremiLato[d.Lato][1])]];
    d.M = {(p.X + q.X) / 2, (p.Y + q.Y) / 2, (p.Z + q.Z) / 2, (p.NZ + q.NZ) / 2};
    return d;
}

// The two halves of `t` split at `lato` on the vertex `m`, in the order the table receives
// them.
std::array<TriangoloScomposto, 2> Dimezza(const TriangoloScomposto& t, int lato, quint32 m) {
    std::array<TriangoloScomposto, 2> meta{t, t};
    // AB: (A, M, C) and (M, B, C); AC: (A, B, M) and (M, B, C); BC: (A, B, M) and (A, M, C).
    static constexpr int Sostituito[3][2] = {{1, 0}, {2, 0}, {2, 1}};
    meta[0].V[size_t(Sostituito[lato][0])] = m;
    meta[1].V[size_t(Sostituito[lato][1])] = m;
    return meta;
}

// False when a value does not fit its field.
bool LeggiScomposti(const Tabella& t, const CampiScomposti& c, std::vector<RigaScomposta>& lette,
                    VerticiScomposti& vertici, std::vector<TriangoloScomposto>& triangoli) {
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (t.Cancellato(r))
            continue;
        RigaScomposta s;
        s.Nome = t.LeggiIntero(r, c.Nome);
        s.Quota = t.LeggiTesto(r, c.Quota);
        s.Tmp = t.LeggiTesto(r, c.Tmp);
        s.ConNZ = !CampoVuotoScomposto(t, r, c.V[0][3]);
        TriangoloScomposto v;
        v.Riga = quint32(lette.size());
        for (size_t k = 0; k < 3; ++k) {
            v.V[k] = vertici.Conta();
            if (!vertici.Aggiungi({t.LeggiReale(r, c.V[k][0]), t.LeggiReale(r, c.V[k][1]),
                                   t.LeggiReale(r, c.V[k][2]), t.LeggiReale(r, c.V[k][3])}))
                return false;
        }
        lette.push_back(std::move(s));
        triangoli.push_back(v);
    }
    return true;
}

// A stretch of bytes copied from a vertex into a record.
struct TrattoVertice {
    size_t Record, Testo, Lunghezza;
};

// The fields of a vertex in position `k`, the model-2 elevation too or not, as stretches: the
// fields that follow one another both in the record and among the vertex's bytes go as one.
std::vector<TrattoVertice> TrattiVertice(const ScritturaTabella& w, const CampiScomposti& c,
                                         const VerticiScomposti& vertici, int k, bool conNZ) {
    std::vector<TrattoVertice> tratti;
    for (int j = 0; j < (conNZ ? 4 : 3); ++j) {
        const TrattoVertice t{size_t(w.InizioCampo(c.V[k][j])), vertici.InizioTesto(k, j),
                              size_t(w.LarghezzaCampo(c.V[k][j]))};
        if (!tratti.empty() && tratti.back().Record + tratti.back().Lunghezza == t.Record &&
            tratti.back().Testo + tratti.back().Lunghezza == t.Testo)
            tratti.back().Lunghezza += t.Lunghezza;
        else
            tratti.push_back(t);
    }
    return tratti;
}

// The split triangles into the new table, record by record: the read row's own fields, then
// the bytes of the vertices (the model-2 elevations only where the row had them).
bool ScriviScomposti(ScritturaTabella& w, const CampiScomposti& c,
                     const std::vector<RigaScomposta>& lette, const VerticiScomposti& vertici,
                     const std::vector<TriangoloScomposto>& triangoli) {
    size_t lunghezza = 1;
    for (const DefinizioneCampo& campo : w.Struttura())
        lunghezza += size_t(campo.Larghezza);
    std::vector<char> modelli(lette.size() * lunghezza, ' ');
    for (size_t r = 0; r < lette.size(); ++r) {
        char* m = modelli.data() + r * lunghezza;
        const RigaScomposta& s = lette[r];
        if (!w.Codifica(c.Nome, double(s.Nome), m + w.InizioCampo(c.Nome)) ||
            !w.Codifica(c.Quota, s.Quota, m + w.InizioCampo(c.Quota)) ||
            !w.Codifica(c.Tmp, s.Tmp, m + w.InizioCampo(c.Tmp)))
            return false;
    }
    std::vector<TrattoVertice> tratti[2][3];
    for (int nz = 0; nz < 2; ++nz)
        for (int k = 0; k < 3; ++k)
            tratti[nz][k] = TrattiVertice(w, c, vertici, k, nz == 1);
    for (const TriangoloScomposto& t : triangoli) {
        char* record = w.AggiungiRecord();
        if (record == nullptr)
            return false;
        std::memcpy(record, modelli.data() + t.Riga * lunghezza, lunghezza);
        const auto& conNZ = tratti[lette[t.Riga].ConNZ ? 1 : 0];
        for (size_t k = 0; k < 3; ++k) {
            const char* testo = vertici.Testo(t.V[k]);
            for (const TrattoVertice& tratto : conNZ[k])
                std::memcpy(record + tratto.Record, testo + tratto.Testo, tratto.Lunghezza);
        }
    }
    return true;
}

// ---- Phase 4 ----

struct RigaMovimento {
    qint64 Nome = 0;
    double X = 0, Y = 0; // barycentre
    double Sterro = 0, Riporto = 0;
    std::optional<double> Residuo;
    bool Esaurito = false; // TMP "*"
    bool Cambiato = false;
};

struct LineaVincolo {
    double XA, YA, XB, YB;
    double MinX, MinY, MaxX, MaxY;
};

std::vector<LineaVincolo> LeggiVincoli(const Tabella& vec, const QString& modello1, int vincolo) {
    std::vector<LineaVincolo> linee;
    if (vincolo == 0)
        return linee;
    const int tpl = vec.PosizioneCampo("TPL"), quota = vec.PosizioneCampo("QUOTA");
    const QString modello = NomeNormalizzato(modello1);
    for (int r = 0; r < vec.ContaRecord(); ++r) {
        if (vec.Cancellato(r) || quota < 0 || tpl < 0)
            continue;
        if (NomeNormalizzato(vec.LeggiTesto(r, quota)) != modello)
            continue;
        const QString tipo = vec.LeggiTesto(r, tpl).trimmed().toUpper();
        if ((vincolo == 1 && tipo != "C") || (vincolo == 2 && tipo != "D"))
            continue;
        LineaVincolo l{vec.LeggiReale(r, "XA"),
                       vec.LeggiReale(r, "YA"),
                       vec.LeggiReale(r, "XB"),
                       vec.LeggiReale(r, "YB"),
                       0,
                       0,
                       0,
                       0};
        l.MinX = std::min(l.XA, l.XB), l.MaxX = std::max(l.XA, l.XB);
        l.MinY = std::min(l.YA, l.YB), l.MaxY = std::max(l.YA, l.YB);
        linee.push_back(l);
    }
    return linee;
}

// The selected lines by the cells of a grid their boxes overlap, so that a path is tested
// only against the lines of the cells it passes through. The boxes are widened by more than
// the crossing test's tolerance: a line the test would find is always among them.
class GrigliaVincoli {
  public:
    explicit GrigliaVincoli(const std::vector<LineaVincolo>& linee) : Linee(linee) {
        if (linee.empty())
            return;
        double maxX = linee[0].MaxX, maxY = linee[0].MaxY;
        X0 = linee[0].MinX, Y0 = linee[0].MinY;
        for (const LineaVincolo& l : linee) {
            X0 = std::min(X0, l.MinX), Y0 = std::min(Y0, l.MinY);
            maxX = std::max(maxX, l.MaxX), maxY = std::max(maxY, l.MaxY);
        }
        X0 -= Margine, Y0 -= Margine;
        const double estensione = std::max({maxX - X0, maxY - Y0, 1.0}) + Margine;
        const int lato = std::clamp(int(std::sqrt(double(linee.size()))), 1, 1024);
        Passo = estensione / lato;
        NX = std::clamp(int((maxX + Margine - X0) / Passo) + 1, 1, 1024);
        NY = std::clamp(int((maxY + Margine - Y0) / Passo) + 1, 1, 1024);
        Celle.resize(size_t(NX) * size_t(NY));
        Visto.assign(linee.size(), 0);
        for (size_t i = 0; i < linee.size(); ++i) {
            const LineaVincolo& l = linee[i];
            for (int cx = Colonna(l.MinX - Margine); cx <= Colonna(l.MaxX + Margine); ++cx)
                for (int cy = Riga(l.MinY - Margine); cy <= Riga(l.MaxY + Margine); ++cy)
                    Celle[size_t(cy) * size_t(NX) + size_t(cx)].push_back(int(i));
        }
    }

    // The path from (xo, yo) to (xc, yc) crosses or touches a line.
    bool Bloccato(double xo, double yo, double xc, double yc) {
        if (Linee.empty())
            return false;
        ++Giro;
        const double minX = std::min(xo, xc), maxX = std::max(xo, xc);
        for (int cx = Colonna(minX - Margine); cx <= Colonna(maxX + Margine); ++cx) {
            // The stretch of the path over this column of cells, widened.
            const double a = std::max(minX, X0 + cx * Passo),
                         b = std::min(maxX, X0 + (cx + 1) * Passo);
            double ya = yo, yb = yc;
            if (std::abs(xc - xo) > 0) {
                ya = yo + (yc - yo) * (std::clamp(a, minX, maxX) - xo) / (xc - xo);
                yb = yo + (yc - yo) * (std::clamp(b, minX, maxX) - xo) / (xc - xo);
            }
            const double y0 = std::min(ya, yb) - Margine, y1 = std::max(ya, yb) + Margine;
            for (int cy = Riga(y0); cy <= Riga(y1); ++cy)
                for (int i : Celle[size_t(cy) * size_t(NX) + size_t(cx)]) {
                    if (Visto[size_t(i)] == Giro)
                        continue;
                    Visto[size_t(i)] = Giro;
                    const LineaVincolo& l = Linee[size_t(i)];
                    if (ControllaIntersezioneSegmenti(xo, yo, xc, yc, l.XA, l.YA, l.XB, l.YB))
                        return true;
                }
        }
        return false;
    }

    // Each line whose cells meet the box, once.
    template <class Visita>
    void PerLinee(double minX, double minY, double maxX, double maxY, Visita&& visita) {
        if (Linee.empty())
            return;
        ++Giro;
        for (int cx = Colonna(minX); cx <= Colonna(maxX); ++cx)
            for (int cy = Riga(minY); cy <= Riga(maxY); ++cy)
                for (int i : Celle[size_t(cy) * size_t(NX) + size_t(cx)])
                    if (Visto[size_t(i)] != Giro) {
                        Visto[size_t(i)] = Giro;
                        visita(Linee[size_t(i)]);
                    }
    }
    double LatoCella() const { return Passo; }

  private:
    static constexpr double Margine = 1e-6;
    int Colonna(double x) const { return std::clamp(int(std::floor((x - X0) / Passo)), 0, NX - 1); }
    int Riga(double y) const { return std::clamp(int(std::floor((y - Y0) / Passo)), 0, NY - 1); }

    const std::vector<LineaVincolo>& Linee;
    double X0 = 0, Y0 = 0, Passo = 1;
    int NX = 1, NY = 1;
    std::vector<std::vector<int>> Celle;
    std::vector<quint32> Visto;
    quint32 Giro = 0;
};

// The direction of (dx, dy) as a number from 0 to 4 that grows with the angle, at a slope
// between 1/2 and 1 of it, and grows by 2 for the opposite direction: far cheaper than the
// angle itself. Not defined for (0, 0).
double PseudoAngolo(double dx, double dy) {
    const double p = dy / (std::abs(dx) + std::abs(dy));
    return dx < 0 ? 2 - p : (dy < 0 ? 4 + p : p);
}

// What the lines near an origin hide. The directions about the origin are cut into sectors;
// a sector that a line spans whole, with a margin at both ends, is hidden beyond that line's
// farther end: a straight path from the origin into the sector that goes on past it crosses
// the line. The margins keep such a crossing clear of the line's ends, of the path's end and
// of the nearly parallel paths, where the crossing test would waver, so the crossing test
// says so too and need not be asked. Everything else is left to the crossing test.
class OmbreVincoli {
  public:
    explicit OmbreVincoli(GrigliaVincoli& griglia)
        : Griglia(griglia), Raggio(RaggioInCelle * griglia.LatoCella()) {}

    void Prepara(double xo, double yo) {
        Ombra.fill(Infinito);
        Griglia.PerLinee(
            xo - Raggio, yo - Raggio, xo + Raggio, yo + Raggio,
            [&](const LineaVincolo& l) { Aggiungi(l.XA - xo, l.YA - yo, l.XB - xo, l.YB - yo); });
    }

    // The path to the point at (dx, dy) from the origin, `d` long, is blocked.
    bool Nascosto(double dx, double dy, double d) const {
        return d > MargineCammino && d > Ombra[Settore(PseudoAngolo(dx, dy))] + MargineCammino;
    }

    // Every path to the box [x0, x1] x [y0, y1], given from the origin, is blocked.
    bool Nascosta(double x0, double y0, double x1, double y1) const {
        const double ex = std::max({x0, -x1, 0.0}), ey = std::max({y0, -y1, 0.0});
        const double distanza = std::sqrt(ex * ex + ey * ey);
        if (distanza <= MargineCammino)
            return false;
        std::array<double, 4> p{PseudoAngolo(x0, y0), PseudoAngolo(x1, y0), PseudoAngolo(x0, y1),
                                PseudoAngolo(x1, y1)};
        auto [minimo, massimo] = std::minmax_element(p.begin(), p.end());
        // A box the origin does not lie in spans less than half a turn: a wider spread of
        // its corners means it straddles direction 0.
        if (*massimo - *minimo > 2) {
            for (double& v : p)
                v += v < 2 ? 4 : 0;
            std::tie(minimo, massimo) = std::minmax_element(p.begin(), p.end());
        }
        const int primo = Settore(*minimo), ultimo = int(*massimo / LarghezzaSettore);
        for (int k = primo; k <= std::max(primo, ultimo); ++k)
            if (!(Ombra[size_t(k % Settori)] + MargineCammino < distanza))
                return false;
        return true;
    }

  private:
    static constexpr int Settori = 256;
    static constexpr double LarghezzaSettore = 4.0 / Settori;
    static constexpr double Infinito = std::numeric_limits<double>::infinity();
    // Beyond the line's farther end the path goes on this much at least; the crossing keeps
    // this far from the line's ends; the line is used only where the path crosses it at a
    // thousandth of a radian or more and passes it a centimetre or more from the origin.
    static constexpr double MargineCammino = 1e-3, MargineLinea = 1e-3, SenoMinimo = 1e-3,
                            DistanzaMinima = 1e-2;
    static constexpr int RaggioInCelle = 10;

    static size_t Settore(double p) {
        return size_t(std::clamp(int(p / LarghezzaSettore), 0, Settori - 1));
    }

    // The line from (ax, ay) to (bx, by), given from the origin.
    void Aggiungi(double ax, double ay, double bx, double by) {
        const double lunghezza = CalcolaDistanza2D(ax, ay, bx, by);
        const double ra = std::sqrt(ax * ax + ay * ay), rb = std::sqrt(bx * bx + by * by);
        const double vettore = ax * by - ay * bx;
        const double h = std::abs(vettore) / lunghezza; // from the origin to the line
        const double lontano = std::max(ra, rb), vicino = std::min(ra, rb);
        if (!(lunghezza >= DistanzaMinima && h >= DistanzaMinima && h >= SenoMinimo * lontano))
            return;
        // Counter-clockwise from the first end to the second.
        double inizio = PseudoAngolo(ax, ay), fine = PseudoAngolo(bx, by);
        if (vettore < 0)
            std::swap(inizio, fine);
        if (fine < inizio)
            fine += 4;
        const double margine = 2 * MargineLinea / vicino;
        const int primo = int(std::ceil((inizio + margine) / LarghezzaSettore));
        const int ultimo = int(std::floor((fine - margine) / LarghezzaSettore)) - 1;
        for (int k = primo; k <= ultimo; ++k) {
            double& ombra = Ombra[size_t(k % Settori)];
            ombra = std::min(ombra, lontano);
        }
    }

    GrigliaVincoli& Griglia;
    double Raggio;
    std::array<double, Settori> Ombra{};
};

// The rows that can receive earth (a cut) by the cells of a grid over their barycentres, each
// with the box of its barycentres and the count of those not used up: what a whole cell
// hidden from an origin lets skip at once.
class CelleDestinazioni {
  public:
    explicit CelleDestinazioni(const std::vector<RigaMovimento>& righe) : Cella(righe.size(), -1) {
        std::vector<size_t> tagli;
        for (size_t k = 0; k < righe.size(); ++k)
            if (righe[k].Sterro < 0)
                tagli.push_back(k);
        if (tagli.empty())
            return;
        double x0 = righe[tagli[0]].X, y0 = righe[tagli[0]].Y, x1 = x0, y1 = y0;
        for (size_t k : tagli) {
            x0 = std::min(x0, righe[k].X), x1 = std::max(x1, righe[k].X);
            y0 = std::min(y0, righe[k].Y), y1 = std::max(y1, righe[k].Y);
        }
        const double lato =
            std::max({std::sqrt((x1 - x0) * (y1 - y0) * PerCella / double(tagli.size())),
                      (std::max(x1 - x0, y1 - y0) + 1) / 1024, 1e-6});
        NX = int((x1 - x0) / lato) + 1, NY = int((y1 - y0) / lato) + 1;
        Celle.resize(size_t(NX) * size_t(NY));
        for (size_t k : tagli) {
            const int cx = std::min(int((righe[k].X - x0) / lato), NX - 1);
            const int cy = std::min(int((righe[k].Y - y0) / lato), NY - 1);
            const int c = cy * NX + cx;
            Cella[k] = c;
            Gruppo& g = Celle[size_t(c)];
            if (g.Righe.empty())
                g.X0 = g.X1 = righe[k].X, g.Y0 = g.Y1 = righe[k].Y;
            g.X0 = std::min(g.X0, righe[k].X), g.X1 = std::max(g.X1, righe[k].X);
            g.Y0 = std::min(g.Y0, righe[k].Y), g.Y1 = std::max(g.Y1, righe[k].Y);
            g.Righe.push_back(k);
            g.Vive += righe[k].Esaurito ? 0 : 1;
        }
    }

    void Esaurita(size_t k) {
        if (Cella[k] >= 0)
            --Celle[size_t(Cella[k])].Vive;
    }

    // Sets in `ammesse` (one bit per row) the rows of every cell with rows still alive that
    // `nascosta` does not hide whole; false when it hides them all.
    template <class Nascosta>
    bool Ammesse(std::vector<quint64>& ammesse, Nascosta&& nascosta) const {
        std::fill(ammesse.begin(), ammesse.end(), 0);
        bool qualcuna = false;
        for (const Gruppo& g : Celle) {
            if (g.Vive == 0 || nascosta(g.X0, g.Y0, g.X1, g.Y1))
                continue;
            qualcuna = true;
            for (size_t k : g.Righe)
                ammesse[k / 64] |= quint64(1) << (k % 64);
        }
        return qualcuna;
    }

  private:
    static constexpr double PerCella = 32;
    struct Gruppo {
        double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        std::vector<size_t> Righe;
        int Vive = 0;
    };
    std::vector<Gruppo> Celle;
    std::vector<int> Cella; // of each row, -1 for rows that are no cut
    int NX = 1, NY = 1;
};

// The move on the screen: the line inverted, then a green square of 0.5 m about the origin.
void MostraMovimento(double xo, double yo, double xd, double yd, int layer, int ritardo) {
    Tela& tela = TelaSchermo();
    ImpostaColoreDisegno(ColoreDaLayer, layer);
    DisegnaLineaTipo(PennaInverti, -2, layer, xo, yo, xd, yd, 0, tela);
    tela.Rilascia();
    {
        QPainter& p = tela.Pittore();
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(QColor(0, 255, 0), 5));
        p.setBrush(Qt::NoBrush);
        const int x1 = ConvertiXSchermo(xo - 0.25), y1 = ConvertiYSchermo(yo + 0.25);
        const int x2 = ConvertiXSchermo(xo + 0.25), y2 = ConvertiYSchermo(yo - 0.25);
        p.drawRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                         QPoint(std::max(x1, x2), std::max(y1, y2))));
        p.restore();
    }
    MostraDisegno();
    if (ritardo > 0)
        QThread::msleep(ulong(ritardo));
}

struct CampiMovimenti {
    int NomeOrig, XBO, YBO, NomeDest, XBD, YBD, Distanza, Volume, Momento;
    explicit CampiMovimenti(const Tabella& t)
        : NomeOrig(t.PosizioneCampo("NOMEORIG")), XBO(t.PosizioneCampo("XBO")),
          YBO(t.PosizioneCampo("YBO")), NomeDest(t.PosizioneCampo("NOMEDEST")),
          XBD(t.PosizioneCampo("XBD")), YBD(t.PosizioneCampo("YBD")),
          Distanza(t.PosizioneCampo("DISTANZA")), Volume(t.PosizioneCampo("VOLUME")),
          Momento(t.PosizioneCampo("MOMENTO")) {}
};

// The pairing itself, on the rows in table order.
class Abbinamento {
  public:
    Abbinamento(std::vector<RigaMovimento>& righe, const std::vector<LineaVincolo>& linee,
                int metodo, double spostMin, const ArrotondaCampo& residuo)
        : Righe(righe), Linee(linee), Griglia(linee), Ombre(Griglia), Destinazioni(righe),
          Metodo(metodo), SpostMin(spostMin), Residuo(residuo), Stato(righe.size(), 0),
          Ammesse(righe.size() / 64 + 1) {}

    // Every round of origin `o`; each move goes to `scrivi(origine, destinazione)`.
    template <class Scrivi> void Origine(size_t o, Scrivi&& scrivi) {
        RigaMovimento& O = Righe[o];
        if (!Linee.empty()) {
            std::fill(Stato.begin(), Stato.end(), 0);
            // The cuts the lines hide from this origin are never candidates; when they hide
            // them all, no round finds a destination.
            Ombre.Prepara(O.X, O.Y);
            const auto nascosta = [&](double x0, double y0, double x1, double y1) {
                return Ombre.Nascosta(x0 - O.X, y0 - O.Y, x1 - O.X, y1 - O.Y);
            };
            if (!Destinazioni.Ammesse(Ammesse, nascosta))
                return;
        }
        for (;;) {
            const std::optional<size_t> c = Destinazione(O);
            if (!c)
                return;
            RigaMovimento& C = Righe[*c];
            const double rO = O.Residuo.value_or(O.Riporto);
            const double rC = C.Residuo.value_or(C.Sterro);
            scrivi(O, C, rO + rC >= 0 ? std::abs(rC) : std::abs(rO));
            // The balance decides on the sum as computed; the row keeps it as stored.
            const double s = rO + rC;
            O.Cambiato = C.Cambiato = true;
            if (s > SpostMin) {
                Esaurisci(*c);
                O.Residuo = Residuo(s);
            } else if (s < -SpostMin) {
                Esaurisci(o);
                C.Residuo = Residuo(s);
            } else {
                Esaurisci(o);
                Esaurisci(*c);
            }
            if (*O.Residuo < SpostMin)
                return;
        }
    }

  private:
    void Esaurisci(size_t k) {
        RigaMovimento& r = Righe[k];
        r.Residuo = 0;
        if (!r.Esaurito)
            Destinazioni.Esaurita(k);
        r.Esaurito = true;
    }

    // The best destination so far in a walk of the candidates.
    struct Scelta {
        std::optional<size_t> Migliore;
        double Vicina = 999999.999, Lontana = 0;
        bool AvantiAmmesso = true;
    };

    // Every row in table order or, with constraint lines, those of the cells that the lines
    // do not hide whole from the origin.
    std::optional<size_t> Destinazione(const RigaMovimento& O) {
        Scelta scelta;
        if (Linee.empty()) {
            for (size_t k = 0; k < Righe.size(); ++k)
                Candidato(O, k, scelta);
            return scelta.Migliore;
        }
        for (size_t w = 0; w < Ammesse.size(); ++w)
            for (quint64 bit = Ammesse[w]; bit != 0; bit &= bit - 1)
                Candidato(O, w * 64 + size_t(std::countr_zero(bit)), scelta);
        return scelta.Migliore;
    }

    // Inline in both walks: it runs for every row of every round.
    [[gnu::always_inline]] void Candidato(const RigaMovimento& O, size_t k, Scelta& s) {
        const RigaMovimento& C = Righe[k];
        if (C.Esaurito || !(C.Sterro < 0))
            return;
        const double d = CalcolaDistanza2D(O.X, O.Y, C.X, C.Y);
        // A blocked candidate is only skipped: its path matters only where it would become
        // the best, and is tested there alone.
        const auto libera = [&] { return Linee.empty() || !Bloccata(O, k, d); };
        if (Metodo == 0) {
            if (d < s.Vicina && libera())
                s.Migliore = k, s.Vicina = d;
            return;
        }
        const bool est = Metodo == 1 || Metodo == 3;
        const double co = est ? O.X : O.Y, cc = est ? C.X : C.Y;
        if (cc >= co) {
            if (d < s.Vicina && s.AvantiAmmesso && libera())
                s.Migliore = k, s.Vicina = d;
        } else if ((Metodo >= 3 || d > s.Lontana) && libera()) {
            s.Migliore = k, s.Lontana = d, s.AvantiAmmesso = false;
        }
    }

    // The path from the origin to row k never changes during the origin's rounds: it is
    // tested once per origin.
    bool Bloccata(const RigaMovimento& O, size_t k, double d) {
        if (Stato[k] == 0) {
            const RigaMovimento& C = Righe[k];
            Stato[k] =
                Ombre.Nascosto(C.X - O.X, C.Y - O.Y, d) || Griglia.Bloccato(O.X, O.Y, C.X, C.Y) ? 2
                                                                                                : 1;
        }
        return Stato[k] == 2;
    }

    std::vector<RigaMovimento>& Righe;
    const std::vector<LineaVincolo>& Linee;
    GrigliaVincoli Griglia;
    OmbreVincoli Ombre;
    CelleDestinazioni Destinazioni;
    int Metodo;
    double SpostMin;
    const ArrotondaCampo& Residuo;
    std::vector<char> Stato;      // per candidate: 0 not tested, 1 free, 2 blocked
    std::vector<quint64> Ammesse; // per row, with constraint lines: not hidden whole
};

} // namespace

int ScomponiTriangoliLato(const QString& vem, double lato, std::vector<VerticiPrecisi>* precisi) {
    Tabella t;
    if (!t.Apri(vem))
        return AvvisoMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 1);
    const QList<DefinizioneCampo> struttura = t.Struttura();
    const CampiScomposti campi(struttura);
    if (!campi.Completi())
        return AvvisoMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 1);
    if (t.ContaRecord() == 0)
        return AvvisoMomento("Attenzione: non sono stati elaborati i triangoli", 2);
    // The new table, whole, under a temporary name, then put in place of the old one.
    const QString temporaneo = vem + ".scomp";
    ScritturaTabella w;
    const auto nonScritta = [&] {
        QFile::remove(temporaneo);
        MostraErrore(TraduciFormato("Impossibile scrivere il file %s", {vem}),
                     MB_OK | MB_ICONERROR);
        return 1;
    };
    if (!w.Crea(temporaneo, struttura))
        return nonScritta();
    std::vector<RigaScomposta> lette;
    VerticiScomposti vertici(w, campi);
    std::vector<TriangoloScomposto> righe;
    const bool letto = LeggiScomposti(t, campi, lette, vertici, righe);
    const double passo = ArrotondaCampo(t, "XA").Passo();
    t.Abbandona();
    if (!letto)
        return nonScritta();
    if (righe.empty()) {
        QFile::remove(temporaneo);
        return AvvisoMomento("Attenzione: non sono stati elaborati i triangoli", 2);
    }
    // A triangle found short enough never changes again: it is not looked at twice.
    enum Stato : char { DaGuardare, Finito, Diviso };
    std::vector<char> stato(righe.size(), DaGuardare);
    const auto daDividere = [&](size_t u) {
        Divisione d;
        if (stato[u] == DaGuardare)
            d = DaDividere(righe[u], vertici, lato, passo);
        if (d.Lato < 0)
            stato[u] = Finito;
        return d;
    };
    const auto resta = [&] {
        for (size_t u = 0; u < righe.size(); ++u)
            if (daDividere(u).Lato >= 0)
                return true;
        return false;
    };
    // A pass as the table walk makes it: a split row is deleted, so the row after it takes
    // its number and is only visited in the next pass; the halves go to the end and are
    // visited in the same pass.
    while (resta()) {
        FaseAttesa attesa(Traduci("Elaborazione fase 2 di 5 in corso..."), int(righe.size()), 1000);
        bool salta = false;
        for (size_t u = 0; u < righe.size(); ++u) {
            if (stato[u] == Diviso)
                continue;
            if (salta) {
                salta = false;
                continue;
            }
            const Divisione d = daDividere(u);
            if (d.Lato < 0)
                continue;
            if (righe.size() >= MassimoTriangoliScomposti) {
                QFile::remove(temporaneo);
                return AvvisoMomento("Attenzione: il lato del triangolo è troppo piccolo per "
                                     "l'area del modello",
                                     1);
            }
            const quint32 m = vertici.Conta();
            if (!vertici.Aggiungi(d.M))
                return nonScritta();
            const std::array<TriangoloScomposto, 2> meta = Dimezza(righe[u], d.Lato, m);
            stato[u] = Diviso;
            righe.push_back(meta[0]);
            righe.push_back(meta[1]);
            stato.push_back(DaGuardare);
            stato.push_back(DaGuardare);
            salta = true;
            attesa.Avanza(int(u));
        }
        size_t scritte = 0;
        for (size_t u = 0; u < righe.size(); ++u)
            if (stato[u] != Diviso) {
                righe[scritte] = righe[u];
                stato[scritte++] = stato[u];
            }
        righe.resize(scritte);
        stato.resize(scritte);
    }
    bool ok = ScriviScomposti(w, campi, lette, vertici, righe);
    ok = w.Concludi() && ok;
    if (precisi) {
        precisi->clear();
        precisi->reserve(righe.size());
        for (const TriangoloScomposto& r : righe) {
            VerticiPrecisi& p = precisi->emplace_back();
            for (size_t k = 0; k < 3; ++k) {
                const VerticeScomposto& v = vertici[r.V[k]];
                p[4 * k] = v.X, p[4 * k + 1] = v.Y, p[4 * k + 2] = v.Z, p[4 * k + 3] = v.NZ;
            }
        }
    }
    // In one step: the old table stays whole until the new one takes its place.
    QString errore;
    ok = ok && SostituisciFile(temporaneo, vem, errore, false);
    return ok ? 0 : nonScritta();
}

int AssegnaMovimenti(const QString& vel, const QString& vem, const QString& vec,
                     const QString& modello1, int vincolo, int metodo, double spostMin,
                     bool grafica, int ritardo) {
    if (CreaTabellaDaStruct("MOVIMENTI", vel) != 0)
        return AvvisoMomento("Database non creato", 1);
    Tabella triangoli, movimenti, linee;
    if (!triangoli.Apri(vem))
        return AvvisoMomento("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 1);
    if (!movimenti.Apri(vel) || !linee.Apri(vec))
        return AvvisoMomento("Attenzione: impossibile accedere all'archivio dei movimenti", 1);
    const std::vector<LineaVincolo> vincoli = LeggiVincoli(linee, modello1, vincolo);

    const int nome = triangoli.PosizioneCampo("NOME"), xba = triangoli.PosizioneCampo("XBA"),
              yba = triangoli.PosizioneCampo("YBA"), sterro = triangoli.PosizioneCampo("STERRO"),
              riporto = triangoli.PosizioneCampo("RIPORTO"),
              residuo = triangoli.PosizioneCampo("RESIDUO"), tmp = triangoli.PosizioneCampo("TMP");
    const CampiMovimenti cm(movimenti);
    if (std::min({nome, xba, yba, sterro, riporto, residuo, tmp}) < 0 ||
        std::min({cm.NomeOrig, cm.XBO, cm.YBO, cm.NomeDest, cm.XBD, cm.YBD, cm.Distanza, cm.Volume,
                  cm.Momento}) < 0)
        return AvvisoMomento("Attenzione: impossibile accedere all'archivio dei movimenti", 1);
    std::vector<RigaMovimento> righe(size_t(triangoli.ContaRecord()));
    for (int r = 0; r < triangoli.ContaRecord(); ++r) {
        RigaMovimento& m = righe[size_t(r)];
        m.Nome = triangoli.LeggiIntero(r, nome);
        m.X = triangoli.LeggiReale(r, xba), m.Y = triangoli.LeggiReale(r, yba);
        m.Sterro = triangoli.LeggiReale(r, sterro), m.Riporto = triangoli.LeggiReale(r, riporto);
        if (!CampoVuotoScomposto(triangoli, r, residuo))
            m.Residuo = triangoli.LeggiReale(r, residuo);
        m.Esaurito = triangoli.LeggiTesto(r, tmp).trimmed() == "*";
    }

    AggiornaFinestraAttesa(AttesaApri, int(righe.size()),
                           Traduci("Elaborazione fase 4 di 5 in corso..."), grafica ? 'B' : ' ');
    const int layer = grafica ? AggiungiLayer(Traduci("Momento"), ColoreMomento, ContinuaMomento,
                                              StatoCAD.ListaLayer, 0)
                              : -1;
    const ArrotondaCampo arrotondaResiduo(triangoli, "RESIDUO");
    Abbinamento abbina(righe, vincoli, metodo, spostMin, arrotondaResiduo);
    bool scritto = true;
    const auto scrivi = [&](const RigaMovimento& o, const RigaMovimento& d, double volume) {
        const double distanza = CalcolaDistanza2D(o.X, o.Y, d.X, d.Y);
        const int r = movimenti.Aggiungi();
        scritto = scritto && r >= 0 &&
                  movimenti.ScriviTesto(r, cm.NomeOrig, QString::number(o.Nome)) &&
                  movimenti.ScriviReale(r, cm.XBO, o.X) && movimenti.ScriviReale(r, cm.YBO, o.Y) &&
                  movimenti.ScriviTesto(r, cm.NomeDest, QString::number(d.Nome)) &&
                  movimenti.ScriviReale(r, cm.XBD, d.X) && movimenti.ScriviReale(r, cm.YBD, d.Y) &&
                  movimenti.ScriviReale(r, cm.Distanza, distanza) &&
                  movimenti.ScriviReale(r, cm.Volume, volume) &&
                  movimenti.ScriviReale(r, cm.Momento, volume * distanza);
        if (grafica) {
            CreaEntitaLinea(o.X, o.Y, 0, d.X, d.Y, 0,
                            {.Layer = layer, .Stato = CodiceDisegniRilievo});
            MostraMovimento(o.X, o.Y, d.X, d.Y, layer, ritardo);
        }
    };
    for (size_t o = 0; o < righe.size() && scritto; ++o) {
        if (righe[o].Riporto > 0)
            abbina.Origine(o, scrivi);
        if (o % 256 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, int(o), QString());
    }
    for (size_t r = 0; r < righe.size() && scritto; ++r) {
        const RigaMovimento& m = righe[r];
        if (!m.Cambiato)
            continue;
        scritto = triangoli.ScriviReale(int(r), residuo, m.Residuo.value_or(0)) &&
                  triangoli.ScriviTesto(int(r), tmp, m.Esaurito ? "*" : "");
    }
    const QString errore = !triangoli.Errore().isEmpty() ? triangoli.Errore() : movimenti.Errore();
    scritto = scritto && triangoli.Chiudi();
    scritto = scritto && movimenti.Chiudi();
    triangoli.Abbandona();
    movimenti.Abbandona();
    if (grafica)
        MostraDisegnoRilievo();
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (!scritto) {
        MostraErrore(errore.isEmpty() ? TraduciFormato("Impossibile scrivere il file %s", {vem})
                                      : errore,
                     MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}
