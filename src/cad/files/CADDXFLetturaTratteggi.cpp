// The program's hatches and areas (TRATTEGGIO, AREA, INTBORDER) and those of other programs:
// HATCH with its boundary paths and pattern, SOLID and TRACE.
#include "cad/files/CADDXFLettura.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADBSpline.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADSospensione.h"
#include "foundation/Costanti.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace LetturaDXF {

// Group 6 of a hatch, 7 of an area: "-2" solid fill, else a pattern of the list, the
// first one when the name is unknown.
qint64 LettoreDXF::ModelloTratteggio(QByteArrayView valore) {
    const QString nome = Testo(Rifilato(valore));
    if (nome == QStringLiteral("-2"))
        return -2;
    const int indice = CercaTratteggio(nome);
    if (indice >= 0)
        return indice;
    return StatoCAD.ListaTratteggi.empty() ? -1 : 0;
}

// The sides of a hatch or area: BORDO records up to SEQEND.
void LettoreDXF::LeggiBordi(ListaInfoEntita& records, char tipo, bool coloreProprio) {
    const InfoEntita& testa = *records.front();
    while (ProssimaParte("BORDO")) {
        auto lato = NuovoRecord('C', tipo);
        CopiaAspetto(testa, *lato);
        if (coloreProprio)
            lato->Colore = ColoreDaLayer;
        lato->Angolo2 = testa.Angolo2;
        for (const Gruppo& g : Gruppi) {
            if (coloreProprio && (g.Codice == 62 || g.Codice == 420))
                GruppoComune(*lato, g, true);
            else if (g.Codice == 5)
                GruppoComune(*lato, g, true);
            else if (!Coordinata(g, 0, lato->X1, lato->Y1, lato->Z1))
                Coordinata(g, 1, lato->X2, lato->Y2, lato->Z2);
        }
        records.push_back(std::move(lato));
    }
}

// The program's own hatch; one of a pattern taken from a drawing carries that pattern's
// lines as a HATCH does.
void LettoreDXF::LeggiTratteggioDXF(int) {
    RaccogliGruppi();
    ListaInfoEntita& records = NuoveParti();
    auto testa = NuovoRecord('E', 'H');
    DatiTratteggio d;
    d.Codice = TipoLineaDaLayer;
    QString nome;
    for (const Gruppo& g : Gruppi) {
        if (g.Codice == 6) {
            if (ModoRecord() != 10)
                d.Codice = ModelloTratteggio(g.Valore);
            nome = Testo(Rifilato(g.Valore));
        } else if (!GruppoComune(*testa, g, true)) {
            LeggiModello(d, g);
        }
    }
    const std::vector<LineaModelloNelDisegno> linee =
        ModoRecord() != 10 ? LineeModelloDXF(0, SistemaOggettoDXF{}, 0)
                           : std::vector<LineaModelloNelDisegno>{};
    CompilaTestaTratteggio(*testa, d);
    records.push_back(std::move(testa));
    LeggiBordi(records, 'H', false);
    ModelloDalleLinee(nome, linee, d, records);
    Accoda(records);
}

class LettoreDXF::CursoreGruppi {
  public:
    explicit CursoreGruppi(const std::vector<Gruppo>& gruppi, size_t inizio)
        : G(gruppi), I(inizio) {}
    bool Fine() const { return I >= G.size(); }
    int Codice(size_t avanti = 0) const {
        return I + avanti < G.size() ? G[I + avanti].Codice : -1;
    }
    const Gruppo& Prendi(int codice) {
        if (Fine() || G[I].Codice != codice)
            throw PercorsoNonValido{};
        return G[I++];
    }
    double RealeDi(int codice) { return Reale(Prendi(codice)); }
    qint64 InteroDi(int codice) { return Intero(Prendi(codice)); }
    // A count of parts to come, bounded by the groups left.
    size_t Conteggio(int codice) {
        const qint64 n = InteroDi(codice);
        if (n < 0 || static_cast<size_t>(n) > G.size() - I)
            throw PercorsoNonValido{};
        return static_cast<size_t>(n);
    }
    // The groups of a part whose codes come once each in any order, by code.
    std::map<int, const Gruppo*> Insieme(std::initializer_list<int> codici) {
        std::map<int, const Gruppo*> letti;
        for (size_t k = 0; k < codici.size(); ++k) {
            if (Fine() || std::find(codici.begin(), codici.end(), G[I].Codice) == codici.end() ||
                letti.count(G[I].Codice))
                throw PercorsoNonValido{};
            letti[G[I].Codice] = &G[I];
            ++I;
        }
        return letti;
    }
    void Salta() { ++I; }
    size_t Posizione() const { return I; }

  private:
    const std::vector<Gruppo>& G;
    size_t I;
};

// The points of an arc of the ellipse centre + u cos t + v sin t from parameter t0 to
// t1 (either way), the first one left out, with the chord step of every curve.
void LettoreDXF::AggiungiArco(std::vector<PuntoXYZ>& punti, double cx, double cy, double ux,
                              double uy, double vx, double vy, double t0, double t1) {
    const int corde =
        std::max(1, static_cast<int>(std::ceil(std::abs(t1 - t0) / PassoCorde(false) - 1e-9)));
    for (int k = 1; k <= corde; ++k) {
        const double t = t0 + (t1 - t0) * k / corde;
        punti.push_back({cx + ux * std::cos(t) + vx * std::sin(t),
                         cy + uy * std::cos(t) + vy * std::sin(t), 0});
    }
}

// An arc or ellipse edge: angles in degrees, counter-clockwise as written, or, for a
// clockwise edge, as their complements to 360; an ellipse's are directions, not
// parameters.
void LettoreDXF::ArcoBordo(std::vector<PuntoXYZ>& punti, double cx, double cy, double ux, double uy,
                           double rapporto, double inizio, double fine, bool antiorario) {
    double a0 = (antiorario ? inizio : 360 - fine) * GradiInRadianti;
    double a1 = (antiorario ? fine : 360 - inizio) * GradiInRadianti;
    double ampiezza = a1 - a0;
    if (std::abs(ampiezza) >= DuePi - TolleranzaGeometrica)
        ampiezza = DuePi;
    else
        ampiezza = NormalizzaAngolo(ampiezza);
    double t0 = rapporto == 1 ? a0 : ParametroDaAngoloEllisse(NormalizzaAngolo(a0), rapporto);
    double t1 = ampiezza == DuePi ? t0 + DuePi
                : rapporto == 1
                    ? a0 + ampiezza
                    : ParametroDaAngoloEllisse(NormalizzaAngolo(a0 + ampiezza), rapporto);
    if (t1 <= t0)
        t1 += DuePi;
    const double vx = -uy * rapporto, vy = ux * rapporto;
    const auto punto = [&](double t) {
        return PuntoXYZ{cx + ux * std::cos(t) + vx * std::sin(t),
                        cy + uy * std::cos(t) + vy * std::sin(t), 0};
    };
    // A clockwise edge runs from the end back to the start.
    if (!antiorario)
        std::swap(t0, t1);
    punti.push_back(punto(t0));
    AggiungiArco(punti, cx, cy, ux, uy, vx, vy, t0, t1);
}

// A polyline path: its vertices (with bulges when flagged) and the closing segment.
void LettoreDXF::PercorsoPolilinea(CursoreGruppi& c, std::vector<PuntoXYZ>& punti) {
    bool conBulge = false;
    while (c.Codice() == 72 || c.Codice() == 73)
        if (c.Codice() == 72)
            conBulge = c.InteroDi(72) != 0;
        else
            c.Salta();
    const size_t n = c.Conteggio(93);
    struct Vertice {
        double X, Y, Bulge;
    };
    std::vector<Vertice> vertici;
    for (size_t i = 0; i < n; ++i) {
        Vertice v{c.RealeDi(10), c.RealeDi(20), 0};
        if (c.Codice() == 42)
            v.Bulge = conBulge ? c.RealeDi(42) : (c.Salta(), 0.0);
        vertici.push_back(v);
    }
    for (size_t i = 0; i < vertici.size(); ++i) {
        const Vertice& a = vertici[i];
        const Vertice& b = vertici[(i + 1) % vertici.size()];
        punti.push_back({a.X, a.Y, 0});
        if (a.Bulge == 0 || (a.X == b.X && a.Y == b.Y))
            continue;
        double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
        CalcolaArcoDaBulge(a.X, a.Y, b.X, b.Y, a.Bulge, cx, cy, raggio, inizio, fine);
        // A positive bulge turns counter-clockwise through four times its arctangent.
        const double partenza = std::atan2(a.Y - cy, a.X - cx);
        AggiungiArco(punti, cx, cy, raggio, 0, 0, raggio, partenza,
                     partenza + 4 * std::atan(a.Bulge));
        punti.pop_back(); // the next vertex itself follows
    }
    if (!punti.empty())
        punti.push_back(punti.front());
}

// A spline edge: degree, flags, knots, control points (weights when rational), and
// the fit points and end tangents that may follow, which are passed over.
void LettoreDXF::BordoSpline(CursoreGruppi& c, std::vector<PuntoXYZ>& punti) {
    const auto testa = c.Insieme({94, 73, 74, 95, 96});
    CurvaBSpline curva;
    curva.Grado = static_cast<int>(std::clamp<qint64>(Intero(*testa.at(94)), 0, 64));
    const bool razionale = Intero(*testa.at(73)) != 0;
    const qint64 nodi = Intero(*testa.at(95)), controllo = Intero(*testa.at(96));
    if (nodi < 0 || controllo < 1 || nodi > 1 << 24 || controllo > 1 << 24)
        throw PercorsoNonValido{};
    for (qint64 i = 0; i < nodi; ++i)
        curva.Nodi.push_back(c.RealeDi(40));
    for (qint64 i = 0; i < controllo; ++i) {
        curva.Controllo.push_back({c.RealeDi(10), c.RealeDi(20), 0});
        if (razionale)
            curva.Pesi.push_back(c.Codice() == 42 ? c.RealeDi(42) : 1.0);
    }
    // A fit point count is followed by fit points, tangents, the next edge or the
    // path's count of source objects; that count by their handles or the next path.
    if (c.Codice() == 97 && (c.Codice(1) == 11 || c.Codice(1) == 12 || c.Codice(1) == 13 ||
                             c.Codice(1) == 72 || c.Codice(1) == 97)) {
        const size_t passaggio = c.Conteggio(97);
        for (size_t i = 0; i < passaggio; ++i) {
            c.Prendi(11);
            c.Prendi(21);
        }
        while (c.Codice() == 12 || c.Codice() == 22 || c.Codice() == 13 || c.Codice() == 23)
            c.Salta();
    }
    const std::vector<PuntoXYZ> curvaPunti = PuntiCurva(curva);
    if (curvaPunti.size() < 2)
        throw PercorsoNonValido{};
    punti.insert(punti.end(), curvaPunti.begin(), curvaPunti.end());
}

// An edge path: lines, arcs, elliptic arcs and splines in turn.
void LettoreDXF::PercorsoBordi(CursoreGruppi& c, std::vector<PuntoXYZ>& punti) {
    const size_t n = c.Conteggio(93);
    for (size_t i = 0; i < n; ++i) {
        const qint64 tipo = c.InteroDi(72);
        if (tipo == 1) {
            const auto g = c.Insieme({10, 20, 11, 21});
            punti.push_back({Reale(*g.at(10)), Reale(*g.at(20)), 0});
            punti.push_back({Reale(*g.at(11)), Reale(*g.at(21)), 0});
        } else if (tipo == 2) {
            const auto g = c.Insieme({10, 20, 40, 50, 51, 73});
            const double r = Reale(*g.at(40));
            ArcoBordo(punti, Reale(*g.at(10)), Reale(*g.at(20)), r, 0, 1, Reale(*g.at(50)),
                      Reale(*g.at(51)), Intero(*g.at(73)) != 0);
        } else if (tipo == 3) {
            const auto g = c.Insieme({10, 20, 11, 21, 40, 50, 51, 73});
            ArcoBordo(punti, Reale(*g.at(10)), Reale(*g.at(20)), Reale(*g.at(11)), Reale(*g.at(21)),
                      Reale(*g.at(40)), Reale(*g.at(50)), Reale(*g.at(51)), Intero(*g.at(73)) != 0);
        } else if (tipo == 4) {
            BordoSpline(c, punti);
        } else {
            throw PercorsoNonValido{};
        }
    }
}

// A HATCH becomes the program's hatch: the chords of each boundary path are its sides,
// islands included (the fill and the pattern lines take every side as a boundary); a
// solid fill or the pattern of its name, its scale and angle. One whose boundary cannot
// be read is not taken.
void LettoreDXF::LeggiHatchDXF(int) {
    RaccogliGruppi();
    auto testa = NuovoRecord('E', 'H');
    DatiTratteggio d;
    d.Codice = -2;
    QByteArrayView nome;
    bool solido = false;
    double quota = 0;
    size_t percorsi = Gruppi.size();
    for (size_t i = 0; i < Gruppi.size() && percorsi == Gruppi.size(); ++i) {
        const Gruppo& g = Gruppi[i];
        if (g.Codice == 91)
            percorsi = i;
        else if (g.Codice == 2)
            nome = g.Valore;
        else if (g.Codice == 70)
            solido = Intero(g) & 1;
        else if (g.Codice == 30)
            quota = Reale(g);
        else
            GruppoComune(*testa, g, true);
    }
    std::vector<std::vector<PuntoXYZ>> anelli;
    CursoreGruppi c(Gruppi, percorsi);
    try {
        const size_t n = c.Conteggio(91);
        for (size_t i = 0; i < n; ++i) {
            const qint64 tipo = c.InteroDi(92);
            anelli.emplace_back();
            if (tipo & 2)
                PercorsoPolilinea(c, anelli.back());
            else
                PercorsoBordi(c, anelli.back());
            const size_t fonti = c.Codice() == 97 ? c.Conteggio(97) : 0;
            for (size_t k = 0; k < fonti; ++k)
                c.Prendi(330);
        }
    } catch (const PercorsoNonValido&) {
        NonLetta("HATCH");
        return;
    }
    const SistemaOggettoDXF sistema = SistemaOggetto();
    // The pattern's angle and scale follow the paths; its lines' own groups never use
    // these codes.
    for (size_t i = c.Posizione(); i < Gruppi.size(); ++i) {
        if (Gruppi[i].Codice == 52)
            d.Angolo = NormalizzaAngolo(sistema.AngoloInMondo(Reale(Gruppi[i]) * GradiInRadianti));
        else if (Gruppi[i].Codice == 41)
            d.Scala = Reale(Gruppi[i]);
    }
    const bool modello = !solido && !Uguale(nome, "SOLID") && ModoRecord() != 10;
    if (modello)
        d.Codice = ModelloTratteggio(nome);
    CompilaTestaTratteggio(*testa, d);
    ListaInfoEntita& records = NuoveParti();
    const InfoEntita& aspetto = *testa;
    records.push_back(std::move(testa));
    for (const std::vector<PuntoXYZ>& anello : anelli)
        for (size_t i = 1; i < anello.size(); ++i) {
            PuntoXYZ a = anello[i - 1], b = anello[i];
            if (a.X == b.X && a.Y == b.Y)
                continue;
            a.Z = b.Z = quota;
            sistema.InMondo(a.X, a.Y, a.Z);
            sistema.InMondo(b.X, b.Y, b.Z);
            auto lato = NuovoRecord('C', 'H');
            CopiaAspetto(aspetto, *lato);
            lato->X1 = a.X, lato->Y1 = a.Y, lato->Z1 = a.Z;
            lato->X2 = b.X, lato->Y2 = b.Y, lato->Z2 = b.Z;
            records.push_back(std::move(lato));
        }
    if (records.size() < 3) {
        records.clear();
        NonLetta("HATCH");
        return;
    }
    if (modello)
        ModelloDalleLinee(Testo(Rifilato(nome)), LineeModelloDXF(c.Posizione(), sistema, quota), d,
                          records);
    Accoda(records);
}

// The lines of a hatch's pattern from the groups collected, from `da` on: group 78 and
// those after it, in the file's units where the hatch is drawn, in world coordinates.
// None when the hatch gives none, or they are not whole.
std::vector<LineaModelloNelDisegno>
LettoreDXF::LineeModelloDXF(size_t da, const SistemaOggettoDXF& sistema, double quota) {
    std::vector<LineaModelloNelDisegno> linee;
    while (da < Gruppi.size() && Gruppi[da].Codice != 78)
        ++da;
    if (da >= Gruppi.size())
        return linee;
    CursoreGruppi c(Gruppi, da);
    try {
        const size_t n = c.Conteggio(78);
        for (size_t j = 0; j < n; ++j) {
            const auto g = c.Insieme({53, 43, 44, 45, 46});
            LineaModelloNelDisegno l;
            l.Angolo = NormalizzaAngolo(sistema.AngoloInMondo(Reale(*g.at(53)) * GradiInRadianti));
            double z = quota, zero = 0;
            l.BaseX = Reale(*g.at(43)), l.BaseY = Reale(*g.at(44));
            sistema.InMondo(l.BaseX, l.BaseY, z);
            l.PassoX = Reale(*g.at(45)), l.PassoY = Reale(*g.at(46));
            sistema.InMondo(l.PassoX, l.PassoY, zero);
            const size_t trattini = c.Conteggio(79);
            for (size_t k = 0; k < trattini; ++k)
                l.Trattini.push_back(c.RealeDi(49));
            linee.push_back(std::move(l));
        }
    } catch (const PercorsoNonValido&) {
        linee.clear();
    }
    return linee;
}

// The pattern named `nome` that draws `linee` where they are, found in the drawing's list
// or added to it, and the origin that puts them there, written into the head of `records`
// (a hatch with its sides). Without lines the hatch keeps the pattern it found by name.
void LettoreDXF::ModelloDalleLinee(const QString& nome,
                                   const std::vector<LineaModelloNelDisegno>& linee,
                                   DatiTratteggio& d, ListaInfoEntita& records) {
    if (linee.empty() || records.size() < 2)
        return;
    d.Scala = d.Scala >= TolleranzaGeometrica ? d.Scala : 1;
    const InfoEntita& primo = *records[1];
    d.Codice = ModelloDaLineeNelDisegno(nome, linee, d.Scala, d.Angolo, primo.X1, primo.Y1,
                                        d.ScostamentoX, d.ScostamentoY);
    CompilaTestaTratteggio(*records.front(), d);
}

// Scale, angle and pattern base point of hatches, areas and faces.
void LettoreDXF::LeggiModello(DatiTratteggio& d, const Gruppo& g) {
    if (g.Codice == 40)
        d.Scala = Reale(g);
    else if (g.Codice == 50)
        d.Angolo = Reale(g);
    else if (g.Codice == 41)
        d.ScostamentoX = Reale(g);
    else if (g.Codice == 42)
        d.ScostamentoY = Reale(g);
}

// Head groups of areas and faces; the 62 colour fills too unless a 63 is given.
void LettoreDXF::TestaArea(InfoEntita& testa, bool& riempimento) {
    DatiTratteggio modello{testa.TipoLinea, testa.Misura, testa.Angolo1, testa.X1, testa.Y1};
    for (const Gruppo& g : Gruppi) {
        switch (g.Codice) {
        case 6:
            if (ModoRecord() != 10)
                testa.Fattore =
                    static_cast<double>(CodiceTipoLinea(g.Valore).value_or(TipoLineaDaLayer));
            break;
        case 7:
            if (ModoRecord() != 10)
                testa.TipoLinea = ModelloTratteggio(g.Valore);
            break;
        case 62:
        case 420:
            GruppoComune(testa, g, true);
            if (!riempimento)
                testa.Angolo2 = static_cast<double>(testa.Colore);
            break;
        case 63:
            testa.Angolo2 = static_cast<double>(Colore(g, true, true));
            riempimento = true;
            break;
        case 421:
            testa.Angolo2 = static_cast<double>(ColoreTrue(g));
            riempimento = true;
            break;
        default:
            if (!GruppoComune(testa, g, true))
                LeggiModello(modello, g);
            break;
        }
    }
    testa.Misura = modello.Scala;
    testa.Angolo1 = modello.Angolo;
    testa.X1 = modello.ScostamentoX;
    testa.Y1 = modello.ScostamentoY;
}

void LettoreDXF::LeggiAreaDXF(int lettera) {
    RaccogliGruppi();
    ListaInfoEntita& records = NuoveParti();
    auto testa = NuovoRecord('E', static_cast<char>(lettera));
    testa->Misura = 1;
    testa->Fattore = -1;
    testa->Angolo2 = -1;
    bool riempimento = false;
    TestaArea(*testa, riempimento);
    records.push_back(std::move(testa));
    LeggiBordi(records, static_cast<char>(lettera), true);
    if (lettera == 'R') {
        const int riga = Accoda(records);
        if (NelDisegno())
            UltimaArea = riga;
        return;
    }
    // An inner border belongs to the last area read into the drawing.
    if (UltimaArea < 0 || !NelDisegno() ||
        UltimaArea >= static_cast<int>(StatoCAD.ListaEntita.size()))
        return;
    InfoEntita& area = *StatoCAD.ListaEntita[UltimaArea];
    if (!area.BordiInterni)
        area.BordiInterni = std::make_unique<ListaInfoEntita>();
    for (auto& record : records)
        area.BordiInterni->push_back(std::move(record));
}

// A SOLID, or a TRACE, is an area filled in its colour, of three or four corners in its
// object system: a fourth that differs from the third fills between the second and the
// third, so the outline runs through the corners 1, 2, 4, 3. The area says what it was.
void LettoreDXF::LeggiSolidoDXF(int traccia) {
    RaccogliGruppi();
    auto testa = NuovoRecord('E', 'R');
    double angoli[4][3] = {};
    bool presente[4] = {false, false, false, false};
    for (const Gruppo& g : Gruppi) {
        if (GruppoComune(*testa, g, true))
            continue;
        if (g.Codice >= 10 && g.Codice <= 33 && g.Codice % 10 <= 3) {
            angoli[g.Codice % 10][g.Codice / 10 - 1] = Reale(g);
            presente[g.Codice % 10] = presente[g.Codice % 10] || g.Codice / 10 == 1;
        }
    }
    const SistemaOggettoDXF sistema = SistemaOggetto();
    for (auto& angolo : angoli)
        sistema.InMondo(angolo[0], angolo[1], angolo[2]);
    std::vector<int> ordine = {0, 1};
    if (presente[3] && QuartoAngolo(angoli))
        ordine.push_back(3);
    ordine.push_back(2);
    if (!presente[0] || !presente[1] || !presente[2]) {
        NonLetta(traccia ? "TRACE" : "SOLID");
        return;
    }
    testa->TipoLinea = -2;
    testa->Misura = 1;
    testa->Fattore = TipoLineaDaLayer;
    testa->Angolo2 = static_cast<double>(testa->Colore);
    testa->Sottotipo = traccia ? AreaDaTracciaDXF : AreaDaSolidoDXF;
    Accoda(LatiAgliAngoli(std::move(testa), 'R', angoli, ordine));
}

} // namespace LetturaDXF
