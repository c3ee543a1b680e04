#include "cad/kinds/CADModificaPolilinea.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADInfoPolilinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/Costanti.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

// The vertices of the polyline whose head is at `testa`, with its segments as curves and
// the plan lengths along it.
class Polilinea {
  public:
    Polilinea(int testa, int fine) {
        const ListaInfoEntita& lista = StatoCAD.ListaEntita;
        for (int r = testa + 1; r <= fine; ++r)
            if (lista[r]->Tipo == 'O')
                Righe.push_back(r);
    }

    int Vertici() const { return static_cast<int>(Righe.size()); }
    int Riga(int i) const { return Righe[static_cast<size_t>(i)]; }
    const InfoEntita& V(int i) const { return *StatoCAD.ListaEntita[Riga(i)]; }
    double Bulge(int i) const { return V(i).Misura; }

    Curva Segmento(int i) const {
        return CurvaSegmentoPolilinea(V(i).X1, V(i).Y1, V(i + 1).X1, V(i + 1).Y1, Bulge(i));
    }

    // The plan length from the first vertex to the start of segment i.
    double Progressiva(int i) const {
        double l = 0;
        for (int s = 0; s < i; ++s)
            l += LunghezzaSegmentoPolilinea(Segmento(s), Bulge(s));
        return l;
    }

    // A point on segment i: its key by length along the polyline, its elevation by the
    // length's share of the segment.
    InfoIntersezione Posizione(int i, double x, double y) const {
        const Curva s = Segmento(i);
        const double lungo = LunghezzaSuSegmentoPolilinea(s, Bulge(i), x, y);
        const double lunghezza = LunghezzaSegmentoPolilinea(s, Bulge(i));
        const double z1 = V(i).Z1, z2 = V(i + 1).Z1;
        const double quota = lunghezza > 0 ? z1 + (z2 - z1) * lungo / lunghezza : z1;
        return {x, y, quota, Progressiva(i) + lungo, i};
    }

  private:
    std::vector<int> Righe;
};

// The nearest point of segment `s` to (x, y): the foot of the perpendicular (along the ray
// from the centre for an arc) when it falls on the segment, else its nearer end.
PuntoPiano PiedeSuSegmento(const Curva& s, double x, double y) {
    if (s.Forma == Curva::Arco) {
        double angolo = std::fmod(CalcolaAngoloDirezione(s.CX, s.CY, x, y) - s.Inizio, DuePi);
        if (angolo < 0)
            angolo += DuePi;
        if (angolo <= s.Fine - s.Inizio)
            return {s.CX + s.Raggio * std::cos(s.Inizio + angolo),
                    s.CY + s.Raggio * std::sin(s.Inizio + angolo)};
        return PiuVicino(
            x, y, {s.CX + s.Raggio * std::cos(s.Inizio), s.CY + s.Raggio * std::sin(s.Inizio)},
            {s.CX + s.Raggio * std::cos(s.Fine), s.CY + s.Raggio * std::sin(s.Fine)});
    }
    double px = 0, py = 0;
    if (CalcolaProiezionePuntoSegmento(x, y, s.X1, s.Y1, s.X2, s.Y2, px, py))
        return {px, py};
    return PiuVicino(x, y, {s.X1, s.Y1}, {s.X2, s.Y2});
}

void CurvePolilinea(int testa, int fine, std::vector<Curva>& curve) {
    const Polilinea p(testa, fine);
    for (int i = 0; i + 1 < p.Vertici(); ++i)
        curve.push_back(p.Segmento(i));
}

bool EstremiPolilinea(int testa, int fine, double& xi, double& yi, double& xf, double& yf) {
    const Polilinea p(testa, fine);
    if (p.Vertici() == 0)
        return false;
    xi = p.V(0).X1, yi = p.V(0).Y1;
    xf = p.V(p.Vertici() - 1).X1, yf = p.V(p.Vertici() - 1).Y1;
    return true;
}

InfoIntersezione PosizionePolilinea(int testa, int fine, int pezzo, double x, double y) {
    return Polilinea(testa, fine).Posizione(pezzo, x, y);
}

// The nearest point over the segments (the first of equal ones), taken when it lies on the
// polyline or within the aperture. A point on a vertex is that vertex exactly.
bool ProiettaPolilinea(int testa, int fine, double x, double y, double apertura,
                       InfoIntersezione& punto) {
    const Polilinea p(testa, fine);
    int migliore = -1;
    PuntoPiano piede;
    double distanza = HUGE_VAL;
    for (int i = 0; i + 1 < p.Vertici(); ++i) {
        const PuntoPiano f = PiedeSuSegmento(p.Segmento(i), x, y);
        const double d = CalcolaDistanza2D(x, y, f.X, f.Y);
        if (d < distanza)
            migliore = i, piede = f, distanza = d;
    }
    if (migliore < 0 || (distanza > TolleranzaGeometrica && distanza >= apertura))
        return false;
    if (distanza <= TolleranzaGeometrica)
        piede = {x, y};
    for (int v : {migliore, migliore + 1})
        if (StessoPunto(piede.X, piede.Y, p.V(v).X1, p.V(v).Y1))
            piede = {p.V(v).X1, p.V(v).Y1};
    punto = p.Posizione(migliore, piede.X, piede.Y);
    return true;
}

// One vertex of a piece: where it stands, the bulge of the segment it starts, the old vertex
// it is (`Originale`, its number) or, for a new point, the old vertex whose segment it lies
// on (`Modello`, whose layer, colour and line type it takes).
struct PuntoPezzo {
    double X = 0, Y = 0, Z = 0;
    double Bulge = 0;
    int Originale = -1;
    int Modello = 0;
};

// The vertices of the piece from `da` to `a` (null: the polyline's own ends). A crossing on
// a vertex is that vertex, not a new one beside it.
std::vector<PuntoPezzo> VerticiPezzo(const Polilinea& p, const Tratto& t) {
    const int ultimo = p.Vertici() - 1;
    const auto suVertice = [&p](const InfoIntersezione& c, int i) {
        return StessoPunto(c.X, c.Y, p.V(i).X1, p.V(i).Y1);
    };
    std::vector<PuntoPezzo> punti;
    int primo = 0;
    if (t.Da) {
        const int s = t.Da->Pezzo;
        primo = suVertice(*t.Da, s + 1) ? s + 1 : s;
        if (!suVertice(*t.Da, s) && !suVertice(*t.Da, s + 1)) {
            punti.push_back({t.Da->X, t.Da->Y, t.Da->Quota, 0, -1, s});
            primo = s + 1;
        }
    }
    int fine = ultimo;
    bool nuovoInFondo = false;
    if (t.A) {
        const int s = t.A->Pezzo;
        fine = suVertice(*t.A, s + 1) ? s + 1 : s;
        nuovoInFondo = !suVertice(*t.A, s) && !suVertice(*t.A, s + 1);
    }
    for (int i = primo; i <= fine; ++i)
        punti.push_back({p.V(i).X1, p.V(i).Y1, p.V(i).Z1, p.Bulge(i), i, std::min(i, ultimo - 1)});
    if (nuovoInFondo)
        punti.push_back({t.A->X, t.A->Y, t.A->Quota, 0, -1, t.A->Pezzo});
    // Each point but the last starts the part of an old segment up to the next point: a
    // pair of old consecutive vertices keeps its bulge, any other pair takes the bulge of its
    // part of the old arc. The last point starts nothing: an old one keeps its record.
    for (size_t i = 0; i + 1 < punti.size(); ++i) {
        PuntoPezzo& da = punti[i];
        const PuntoPezzo& a = punti[i + 1];
        if (da.Originale >= 0 && a.Originale == da.Originale + 1)
            continue;
        const int s = da.Originale >= 0 ? da.Originale : da.Modello;
        da.Bulge = BulgeTraPunti(p.Segmento(s), p.Bulge(s), da.X, da.Y, a.X, a.Y);
    }
    return punti;
}

// Builds the records of the pieces in place of rows testa..fine: the head and the old
// vertices are reused where they remain (an old vertex wanted twice is copied the second
// time), new vertices copy the old vertex of their segment, and each further piece gets a
// new head like the old one. Every record keeps or takes the operation id.
class Ricostruzione {
  public:
    Ricostruzione(const ModificaEntita& m, const Polilinea& p) : M(m) {
        for (int i = 0; i < p.Vertici(); ++i)
            RigheVertici.push_back(p.Riga(i) - m.Testa);
        ListaInfoEntita& lista = StatoCAD.ListaEntita;
        Vecchi.assign(std::make_move_iterator(lista.begin() + m.Testa),
                      std::make_move_iterator(lista.begin() + m.Fine + 1));
        for (const auto& r : Vecchi)
            Modelli.push_back(*r);
    }

    void Pezzo(const std::vector<PuntoPezzo>& punti) {
        AggiungiTesta();
        for (const PuntoPezzo& punto : punti) {
            auto v = Vertice(punto);
            if (punto.Originale < 0 || &punto != &punti.back())
                v->Misura = punto.Bulge;
            Timbra(*v);
            Nuovi.push_back(std::move(v));
        }
    }

    // The old rows give way to the pieces.
    void Sostituisci() {
        ListaInfoEntita& lista = StatoCAD.ListaEntita;
        lista.erase(lista.begin() + M.Testa, lista.begin() + M.Fine + 1);
        lista.insert(lista.begin() + M.Testa, std::make_move_iterator(Nuovi.begin()),
                     std::make_move_iterator(Nuovi.end()));
    }

  private:
    std::unique_ptr<InfoEntita> Nuovo(const InfoEntita& modello) const {
        auto r = std::make_unique<InfoEntita>(modello);
        r->Handle = CreaHandle(0);
        r->Nascosto = 0;
        r->Stato = ' ';
        r->Gruppo = 0;
        r->Sequenza = static_cast<qint32>(StatoCAD.ListaEntita.size() + Nuovi.size() + 1);
        return r;
    }

    // The first piece keeps the old head, the others get one like it; a cut polyline is an
    // open path.
    void AggiungiTesta() {
        std::unique_ptr<InfoEntita> h;
        if (Vecchi.front()) {
            h = std::move(Vecchi.front());
        } else {
            h = Nuovo(Modelli.front());
            ++StatoCAD.ContatoreEntita;
        }
        h->Misura = 0;
        Timbra(*h);
        Nuovi.push_back(std::move(h));
    }

    std::unique_ptr<InfoEntita> Vertice(const PuntoPezzo& punto) {
        if (punto.Originale >= 0) {
            const size_t riga =
                static_cast<size_t>(RigheVertici[static_cast<size_t>(punto.Originale)]);
            return Vecchi[riga] ? std::move(Vecchi[riga]) : Nuovo(Modelli[riga]);
        }
        auto v =
            Nuovo(Modelli[static_cast<size_t>(RigheVertici[static_cast<size_t>(punto.Modello)])]);
        v->X1 = punto.X, v->Y1 = punto.Y, v->Z1 = punto.Z;
        return v;
    }

    void Timbra(InfoEntita& r) const {
        r.MarcaSelezione = 0;
        r.Operazione = M.Id;
    }

    const ModificaEntita& M;
    std::vector<int> RigheVertici;
    ListaInfoEntita Vecchi;
    std::vector<InfoEntita> Modelli;
    ListaInfoEntita Nuovi;
};

// Every piece is read off the old segments before any record moves.
void TieniPezziPolilinea(const ModificaEntita& m, const std::vector<Tratto>& pezzi) {
    const Polilinea p(m.Testa, m.Fine);
    std::vector<std::vector<PuntoPezzo>> punti;
    for (const Tratto& t : pezzi)
        punti.push_back(VerticiPezzo(p, t));
    Ricostruzione r(m, p);
    for (const auto& pezzo : punti)
        r.Pezzo(pezzo);
    r.Sostituisci();
}

void SpezzaPolilinea(const ModificaEntita& m, const InfoIntersezione& punto) {
    TieniPezziPolilinea(m, {{nullptr, &punto}, {&punto, nullptr}});
}

// An open polyline goes on straight from its first vertex when the pick lies within the
// aperture of the first segment, else from its last; one of two vertices from the end nearer
// the pick.
bool ProlungaPolilinea(int testa, int fine, double x, double y, double apertura,
                       Prolungamento& prolungamento) {
    const Polilinea p(testa, fine);
    const int n = p.Vertici();
    if (n < 2 || std::lround(StatoCAD.ListaEntita[testa]->Misura) == 1)
        return false;
    const PuntoPiano piede = PiedeSuSegmento(p.Segmento(0), x, y);
    const bool primo = n == 2 ? CalcolaDistanza2D(x, y, p.V(1).X1, p.V(1).Y1) >=
                                    CalcolaDistanza2D(x, y, p.V(0).X1, p.V(0).Y1)
                              : CalcolaDistanza2D(x, y, piede.X, piede.Y) < apertura;
    const InfoEntita& q = p.V(primo ? 0 : n - 1);
    const InfoEntita& f = p.V(primo ? 1 : n - 2);
    if (StessoPunto(q.X1, q.Y1, f.X1, f.Y1))
        return false;
    prolungamento.AllaFine = !primo;
    prolungamento.X = q.X1, prolungamento.Y = q.Y1;
    prolungamento.Oltre = Curva::DaSemiretta(q.X1, q.Y1, 2 * q.X1 - f.X1, 2 * q.Y1 - f.Y1);
    return true;
}

void SpostaEstremoPolilinea(const ModificaEntita& m, const Prolungamento& prolungamento,
                            const InfoIntersezione& punto) {
    const Polilinea p(m.Testa, m.Fine);
    const int n = p.Vertici();
    InfoEntita& q = *StatoCAD.ListaEntita[p.Riga(prolungamento.AllaFine ? n - 1 : 0)];
    const InfoEntita& f = p.V(prolungamento.AllaFine ? n - 2 : 1);
    q.Z1 = QuotaLungoRetta(f.X1, f.Y1, f.Z1, q.X1, q.Y1, q.Z1, punto.X, punto.Y);
    q.X1 = punto.X, q.Y1 = punto.Y;
}

void SpostaPolilinea(int testa, int fine, const Spostamento& d) {
    for (int r = testa + 1; r <= fine; ++r)
        d.Trasla1(*StatoCAD.ListaEntita[r]);
}

void RuotaPolilinea(int testa, int fine, const Rotazione& rot) {
    for (int r = testa + 1; r <= fine; ++r)
        rot.Ruota1(*StatoCAD.ListaEntita[r]);
}

// The vertices only: a bulge keeps its meaning under a turn and a uniform scale.
void RototraslaPolilinea(int testa, int fine, const Rototraslazione& rt) {
    for (int r = testa + 1; r <= fine; ++r)
        rt.Trasforma1(*StatoCAD.ListaEntita[r]);
}

void DuplicaPolilinea(int testa, int fine, const Copia& c) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const Spostamento& d = c.D;
    CreaTestaPolilinea({.Gruppo = lista[testa]->Gruppo, .IdOperazione = c.Id});
    const int nuova = static_cast<int>(lista.size()) - 1;
    for (int r = testa + 1; r <= fine; ++r) {
        const InfoEntita& v = *lista[r];
        if (v.Tipo != 'O')
            continue;
        AggiungiVerticePolilinea(v.X1 + d.X, v.Y1 + d.Y, v.Z1 + d.Z, v.Misura,
                                 static_cast<int>(lista.size()),
                                 AttributiDi(v, c.Codice, c.Id, v.Gruppo));
    }
    // A copy looks like its source: closed and drawn as a rounded curve alike.
    lista[nuova]->Misura = lista[testa]->Misura;
    lista[nuova]->Fattore = lista[testa]->Fattore;
    AggiornaEstensionePolilinea(nuova, StatoCAD.ContatoreEntita, 'O', lista);
}

// ---- Join, divide, offset, stretch, round ---------------------------------------------------

// Each segment from its first vertex, with that vertex's bulge, layer, colour and line type.
void PezziUnionePolilinea(int testa, int fine, std::vector<PezzoUnione>& pezzi) {
    const Polilinea p(testa, fine);
    for (int i = 0; i + 1 < p.Vertici(); ++i) {
        const InfoEntita& a = p.V(i);
        const InfoEntita& b = p.V(i + 1);
        pezzi.push_back({a.X1, a.Y1, a.Z1, b.X1, b.Y1, b.Z1, a.Misura, ValoreIntero(a.Layer),
                         ValoreIntero(a.Colore), ValoreIntero(a.TipoLinea)});
    }
}

// Lengths in space: a bulged segment's arc with its rise. Each point lies in the segment where
// the lengths summed from the start reach it, its elevation by the same share; a closed
// polyline has its first vertex too.
bool DividiPolilinea(int testa, int fine, int parti, std::vector<InfoIntersezione>& punti) {
    const Polilinea p(testa, fine);
    std::vector<double> lunghezze;
    double totale = 0;
    for (int i = 0; i + 1 < p.Vertici(); ++i) {
        const double piano = LunghezzaSegmentoPolilinea(p.Segmento(i), p.Bulge(i));
        lunghezze.push_back(std::hypot(piano, p.V(i + 1).Z1 - p.V(i).Z1));
        totale += lunghezze.back();
    }
    if (!(totale > TolleranzaGeometrica))
        return false;
    const double passo = totale / parti;
    size_t s = 0;
    double prima = 0;
    for (int k = 1; k < parti; ++k) {
        const double lungo = k * passo;
        while (s + 1 < lunghezze.size() && prima + lunghezze[s] < lungo)
            prima += lunghezze[s++];
        const double frazione =
            lunghezze[s] > 0 ? std::clamp((lungo - prima) / lunghezze[s], 0.0, 1.0) : 0;
        const int i = static_cast<int>(s);
        const PuntoPiano q = PuntoSuSegmentoPolilinea(p.Segmento(i), p.Bulge(i), frazione);
        punti.push_back({q.X, q.Y, p.V(i).Z1 + frazione * (p.V(i + 1).Z1 - p.V(i).Z1)});
    }
    if (std::lround(RecordEntita(testa).Misura) != 0)
        punti.push_back({p.V(0).X1, p.V(0).Y1, p.V(0).Z1});
    return true;
}

// A vertex of an offset copy: where it stands, the bulge of the segment it starts, and the
// vertex of the picked polyline it stands for, whose elevation it keeps.
struct VerticeCopia {
    double X = 0, Y = 0;
    int Origine = 0;
    double Bulge = 0;
};

// A segment of the copy: a moved line, or the arc of a bulged segment on its own centre with
// the radius moved (counter-clockwise for a positive bulge).
struct SegmentoMosso {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Bulge = 0;
    double Cx = 0, Cy = 0, Raggio = 0;
    int Origine = 0;         // the vertex the segment starts from
    bool Accorciato = false; // an end moved to where a neighbour crosses it

    bool Arco() const { return Bulge != 0; }
    // The bulge of the arc between the ends it has now, in its own sense: the original one
    // while its ends are those of its own angles.
    double BulgeAttuale() const {
        if (!Arco() || !Accorciato)
            return Bulge;
        return Bulge > 0 ? CalcolaBulgeArco(Cx, Cy, X1, Y1, X2, Y2)
                         : -CalcolaBulgeArco(Cx, Cy, X2, Y2, X1, Y1);
    }
};

// Two consecutive moved segments meet where their lines or circles cross (the crossing
// nearest the point between their ends); ends that already meet, as those of tangent
// segments do, stay; segments that never cross stay apart.
void UnisciMossi(SegmentoMosso& a, SegmentoMosso& b) {
    if (StessoPunto(a.X2, a.Y2, b.X1, b.Y1)) {
        b.X1 = a.X2, b.Y1 = a.Y2;
        return;
    }
    double x = 0, y = 0;
    if (!a.Arco() && !b.Arco()) {
        if (!CalcolaIntersezioneRettaPunti(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2, x, y))
            return;
    } else {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int n = 0;
        if (a.Arco() && b.Arco())
            n = CalcolaIntersezioniCerchi(a.Cx, a.Cy, a.Raggio, b.Cx, b.Cy, b.Raggio, x1, y1, x2,
                                          y2);
        else if (a.Arco())
            n = CalcolaIntersezioniRettaCerchio(a.Cx, a.Cy, a.Raggio, b.X1, b.Y1, b.X2, b.Y2, x1,
                                                y1, x2, y2);
        else
            n = CalcolaIntersezioniRettaCerchio(b.Cx, b.Cy, b.Raggio, a.X1, a.Y1, a.X2, a.Y2, x1,
                                                y1, x2, y2);
        if (n <= 0)
            return;
        const double mx = (a.X2 + b.X1) / 2, my = (a.Y2 + b.Y1) / 2;
        const bool primo =
            n == 1 || CalcolaDistanza2D(mx, my, x1, y1) <= CalcolaDistanza2D(mx, my, x2, y2);
        x = primo ? x1 : x2;
        y = primo ? y1 : y2;
    }
    a.X2 = b.X1 = x;
    a.Y2 = b.Y1 = y;
    a.Accorciato = b.Accorciato = true;
}

// Where a segment of the copy crosses a later one not next to it, away from its own ends, the
// loop between goes: the crossing takes the place of the segment's end, and the vertices up to
// the start of the later segment are dropped. The segments before the one cut have been tried
// against every later one already, and what is left of the others lies on them: the scan goes
// on from the segment cut. For straight copies only.
void TagliaAnelli(std::vector<VerticeCopia>& w) {
    size_t i = 0;
    while (i + 1 < w.size()) {
        bool tagliato = false;
        for (size_t j = i + 2; j + 1 < w.size() && !tagliato; ++j) {
            double x = 0, y = 0;
            if (!CalcolaIntersezioneSegmenti(w[i].X, w[i].Y, w[i + 1].X, w[i + 1].Y, w[j].X, w[j].Y,
                                             w[j + 1].X, w[j + 1].Y, x, y) ||
                StessoPunto(x, y, w[i].X, w[i].Y) || StessoPunto(x, y, w[i + 1].X, w[i + 1].Y))
                continue;
            w[i + 1].X = x;
            w[i + 1].Y = y;
            w.erase(w.begin() + static_cast<std::ptrdiff_t>(i + 2),
                    w.begin() + static_cast<std::ptrdiff_t>(j + 1));
            tagliato = true;
        }
        if (!tagliato)
            ++i;
    }
}

// The side the copy goes to, as the left of the way along the segment nearest the side point
// (the first of equal ones): for a line the side of its line the point lies on; for an arc,
// toward its centre or away from it, left for a counter-clockwise arc when toward it.
bool OffsetASinistra(const Polilinea& p, const std::vector<int>& v, const LatoOffset& lato) {
    size_t riferimento = 0;
    double minimo = HUGE_VAL;
    for (size_t s = 0; lato.PerPunto && s + 1 < v.size(); ++s) {
        const InfoEntita &a = p.V(v[s]), &b = p.V(v[s + 1]);
        const double bulge = p.Bulge(v[s + 1] - 1);
        double d = CalcolaDistanzaPuntoSegmento(lato.X, lato.Y, a.X1, a.Y1, b.X1, b.Y1);
        if (std::abs(bulge) >= TolleranzaGeometrica) {
            double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
            CalcolaArcoDaBulge(a.X1, a.Y1, b.X1, b.Y1, bulge, cx, cy, raggio, inizio, fine);
            d = CalcolaDistanzaPuntoArco(lato.X, lato.Y, cx, cy, inizio, fine, raggio);
        }
        if (d < minimo)
            minimo = d, riferimento = s;
    }
    const InfoEntita &a = p.V(v[riferimento]), &b = p.V(v[riferimento + 1]);
    const double bulge = p.Bulge(v[riferimento + 1] - 1);
    if (!lato.PerPunto || std::abs(bulge) < TolleranzaGeometrica)
        return lato.ASinistra(a.X1, a.Y1, b.X1, b.Y1);
    double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
    CalcolaArcoDaBulge(a.X1, a.Y1, b.X1, b.Y1, bulge, cx, cy, raggio, inizio, fine);
    return lato.Fuori(cx, cy, raggio) == (bulge < 0);
}

// The copy of the polyline moved sideways by `distanza`: each straight segment moved square
// to itself, each bulged one kept as the arc of its own centre and angles with the radius
// grown or shrunk by the distance (one whose radius would fall to nothing is dropped, as the
// copy of a vanishing segment would be), consecutive ones met where they cross (the last with
// the first when the polyline ends where it starts); the loops of a straight copy cut. A
// vertex repeated in plan starts no segment.
std::vector<VerticeCopia> CopiaSpostata(const Polilinea& p, const LatoOffset& lato,
                                        double distanza) {
    std::vector<int> v;
    for (int i = 0; i < p.Vertici(); ++i)
        if (v.empty() || !StessoPunto(p.V(v.back()).X1, p.V(v.back()).Y1, p.V(i).X1, p.V(i).Y1))
            v.push_back(i);
    if (v.size() < 2)
        return {};
    const double verso = OffsetASinistra(p, v, lato) ? distanza : -distanza;
    std::vector<SegmentoMosso> mossi;
    for (size_t s = 0; s + 1 < v.size(); ++s) {
        const InfoEntita &a = p.V(v[s]), &b = p.V(v[s + 1]);
        // The segment that reaches the next distinct vertex starts at its last repetition.
        const double bulge = p.Bulge(v[s + 1] - 1);
        if (std::abs(bulge) < TolleranzaGeometrica) {
            const double lunghezza = CalcolaDistanza2D(a.X1, a.Y1, b.X1, b.Y1);
            const double nx = -(b.Y1 - a.Y1) / lunghezza * verso,
                         ny = (b.X1 - a.X1) / lunghezza * verso;
            mossi.push_back({a.X1 + nx, a.Y1 + ny, b.X1 + nx, b.Y1 + ny, 0, 0, 0, 0, v[s]});
            continue;
        }
        double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
        CalcolaArcoDaBulge(a.X1, a.Y1, b.X1, b.Y1, bulge, cx, cy, raggio, inizio, fine);
        // Left of a counter-clockwise arc is toward its centre.
        const double nuovo = bulge > 0 ? raggio - verso : raggio + verso;
        if (!(nuovo > TolleranzaGeometrica))
            continue;
        const double k = nuovo / raggio;
        mossi.push_back({cx + (a.X1 - cx) * k, cy + (a.Y1 - cy) * k, cx + (b.X1 - cx) * k,
                         cy + (b.Y1 - cy) * k, bulge, cx, cy, nuovo, v[s]});
    }
    if (mossi.empty())
        return {};
    for (size_t s = 0; s + 1 < mossi.size(); ++s)
        UnisciMossi(mossi[s], mossi[s + 1]);
    const InfoEntita &primo = p.V(0), &ultimo = p.V(p.Vertici() - 1);
    if (mossi.size() > 1 && StessoPunto(primo.X1, primo.Y1, ultimo.X1, ultimo.Y1))
        UnisciMossi(mossi.back(), mossi.front());
    // Each segment from its start; where two never met, a straight piece joins them.
    std::vector<VerticeCopia> copia;
    for (size_t s = 0; s < mossi.size(); ++s) {
        const SegmentoMosso& m = mossi[s];
        if (copia.empty() || !StessoPunto(copia.back().X, copia.back().Y, m.X1, m.Y1))
            copia.push_back({m.X1, m.Y1, m.Origine, 0});
        copia.back().Bulge = m.BulgeAttuale();
        copia.push_back({m.X2, m.Y2, s + 1 < mossi.size() ? mossi[s + 1].Origine : v.back(), 0});
    }
    if (std::none_of(mossi.begin(), mossi.end(), [](const SegmentoMosso& m) { return m.Arco(); }))
        TagliaAnelli(copia);
    return copia;
}

// Each vertex keeps the elevation of the vertex it stands for and takes the layer, colour and
// line type of the record before that one, so that every segment keeps those of the segment it
// was moved from; an arc keeps its bulge for its new ends. Closed and rounded like the picked
// one.
bool OffsetPolilinea(const ModificaEntita& m, const LatoOffset& lato, double distanza) {
    const Polilinea p(m.Testa, m.Fine);
    const std::vector<VerticeCopia> copia = CopiaSpostata(p, lato, distanza);
    if (copia.size() < 2)
        return false;
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita testa = *lista[m.Testa];
    std::vector<InfoEntita> modelli;
    for (const VerticeCopia& c : copia)
        modelli.push_back(*lista[p.Riga(c.Origine) - 1]);
    CreaTestaPolilinea({.IdOperazione = m.Id});
    const int nuova = static_cast<int>(lista.size()) - 1;
    for (size_t k = 0; k < copia.size(); ++k) {
        const InfoEntita& modello = modelli[k];
        AggiungiVerticePolilinea(copia[k].X, copia[k].Y, p.V(copia[k].Origine).Z1, copia[k].Bulge,
                                 static_cast<int>(lista.size()),
                                 AttributiDi(modello, m.Codice, m.Id));
    }
    lista[nuova]->Misura = testa.Misura;
    lista[nuova]->Fattore = testa.Fattore;
    AggiornaEstensionePolilinea(nuova, StatoCAD.ContatoreEntita, 'O', lista);
    return true;
}

bool VersoPolilinea(int testa, int fine, double& x1, double& y1, double& x2, double& y2) {
    const Polilinea p(testa, fine);
    if (p.Vertici() < 2)
        return false;
    x1 = p.V(0).X1, y1 = p.V(0).Y1, x2 = p.V(1).X1, y2 = p.V(1).Y1;
    return true;
}

// The vertices a stretch window holds.
void StiraPolilinea(int testa, int fine, int marca, const Spostamento& d) {
    for (int r = testa + 1; r <= fine; ++r) {
        InfoEntita& v = RecordEntita(r);
        if (v.Tipo == 'O' && v.MarcaSelezione == marca)
            d.Trasla1(v);
    }
}

} // namespace

namespace {

// Open and closed polylines freeze apart: closed when the head's flag rounds to non-zero.
void NascondiPolilinea(int testa, int fine, const SelettoriTipo& byte, bool congela) {
    const bool chiusa = std::nearbyint(RecordEntita(testa).Misura) != 0;
    CombinaNascosto(testa, fine, byte[chiusa ? SelettorePolilineeChiuse : SelettorePolilineeAperte],
                    congela);
}

} // namespace

RisposteTipo RispostePolilinea() {
    RisposteTipo r;
    r.Sposta = SpostaPolilinea;
    r.Ruota = RuotaPolilinea;
    r.Rototrasla = RototraslaPolilinea;
    r.Duplica = DuplicaPolilinea;
    r.Curve = CurvePolilinea;
    r.Estremi = EstremiPolilinea;
    r.Posizione = PosizionePolilinea;
    r.Proietta = ProiettaPolilinea;
    r.TieniPezzi = TieniPezziPolilinea;
    r.Spezza = SpezzaPolilinea;
    r.Prolunga = ProlungaPolilinea;
    r.SpostaEstremo = SpostaEstremoPolilinea;
    // The vertices share the head's layer.
    r.AssegnaLayer = AssegnaLayerTutti;
    r.ColoraLayer = ColoraLayerTutti;
    r.NascondiPerTipo = NascondiPolilinea;
    r.PezziUnione = PezziUnionePolilinea;
    r.Dividi = DividiPolilinea;
    r.Offset = OffsetPolilinea;
    r.Verso = VersoPolilinea;
    r.Stira = StiraPolilinea;
    r.Arrotonda = [](int testa, int) { RecordEntita(testa).Fattore = 1.0; };
    r.RiempiInfo = RiempiInfoPolilinea;
    r.LeggiInfo = LeggiInfoPolilinea;
    return r;
}
