#include "cad/kinds/CADModificaEllisse.h"

#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADInfoEllisse.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADSospensione.h"
#include "foundation/Costanti.h"
#include "platform/Traduzione.h"

#include <cmath>
#include <numbers>

namespace {

// An ellipse record read once: semi-axes, rotation, and its parameters with the end above
// the start by at most one turn.
struct Ellisse {
    explicit Ellisse(const InfoEntita& e)
        : R(e), A(std::hypot(e.X2, e.Y2)), B(A * e.Misura),
          Rotazione(CalcolaAngoloDirezione(0, 0, e.X2, e.Y2)),
          Arco(Curva::DaEllisse(e.X1, e.Y1, e.X2, e.Y2, e.Misura, e.Angolo1, e.Angolo2)) {}

    PuntoPiano Punto(double t) const {
        PuntoPiano p;
        CalcolaPuntoEllisse(p.X, p.Y, A, B, Rotazione, R.X1, R.Y1, t);
        return p;
    }
    PuntoPiano Inizio() const { return Punto(Arco.Inizio); }
    PuntoPiano Fine() const { return Punto(Arco.Fine); }

    // The parameter of a point of the ellipse, in [0, 2*pi).
    double Parametro(double x, double y) const {
        const double angolo =
            NormalizzaAngolo(CalcolaAngoloDirezione(R.X1, R.Y1, x, y) - Rotazione);
        const double t = ParametroDaAngoloEllisse(angolo, R.Misura);
        return t >= DuePi ? t - DuePi : t;
    }

    bool Intera() const { return Arco.Fine - Arco.Inizio >= DuePi - TolleranzaGeometrica; }

    const InfoEntita& R;
    double A, B, Rotazione;
    Curva Arco;
};

// The end moved by whole turns until it lies above the start by at most one turn.
double SopraInizio(double inizio, double fine) {
    const Curva arco = Curva::DaArco(0, 0, 0, inizio, fine);
    return inizio + (arco.Fine - arco.Inizio);
}

void RuotaEllisse(int testa, int, const Rotazione& rot) {
    InfoEntita& e = RecordEntita(testa);
    // The axis end turns with the centre; the axis is what lies between them.
    double ax = e.X1 + e.X2, ay = e.Y1 + e.Y2;
    rot.Ruota(ax, ay);
    rot.Ruota1(e);
    e.X2 = ax - e.X1;
    e.Y2 = ay - e.Y1;
}

void RototraslaEllisse(int testa, int, const Rototraslazione& rt) {
    InfoEntita& e = RecordEntita(testa);
    double ax = e.X1 + e.X2, ay = e.Y1 + e.Y2;
    rt.Trasforma(ax, ay);
    rt.Trasforma1(e);
    e.X2 = ax - e.X1;
    e.Y2 = ay - e.Y1;
}

void AggiungiComeEllisse(const InfoEntita& e, double inizio, double fine, int codice, int id,
                         int gruppo, const Spostamento& d = {}) {
    AggiungiEllisse(e.X1 + d.X, e.Y1 + d.Y, e.Z1 + d.Z, e.X2, e.Y2, e.Z2, e.Misura, inizio, fine,
                    AttributiDi(e, codice, id, gruppo));
}

void DuplicaEllisse(int testa, int, const Copia& c) {
    const InfoEntita& e = RecordEntita(testa);
    AggiungiComeEllisse(e, e.Angolo1, e.Angolo2, c.Codice, c.Id, e.Gruppo, c.D);
}

void CurveEllisse(int testa, int, std::vector<Curva>& curve) {
    curve.push_back(Ellisse(RecordEntita(testa)).Arco);
}

bool EstremiEllisse(int testa, int, double& xi, double& yi, double& xf, double& yf) {
    const Ellisse e(RecordEntita(testa));
    const PuntoPiano s = e.Inizio(), f = e.Fine();
    xi = s.X, yi = s.Y, xf = f.X, yf = f.Y;
    return true;
}

// The key is the parameter turned counter-clockwise from the start.
InfoIntersezione PosizioneEllisse(int testa, int, int, double x, double y) {
    const Ellisse e(RecordEntita(testa));
    double chiave = std::fmod(e.Parametro(x, y) - e.Arco.Inizio, DuePi);
    if (chiave < 0)
        chiave += DuePi;
    return {x, y, e.R.Z1, chiave, 0};
}

bool ProiettaEllisse(int testa, int fine, double x, double y, double, InfoIntersezione& punto) {
    const Ellisse e(RecordEntita(testa));
    const InfoEntita& r = e.R;
    if (CalcolaDistanza2D(r.X1, r.Y1, x, y) <= TolleranzaGeometrica)
        return false;
    if (!ControllaPuntoSuEllisse(r.X1, r.Y1, r.X2, r.Y2, r.Misura, e.Arco.Inizio, e.Arco.Fine, x, y,
                                 TolleranzaGeometrica)) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const int n = CalcolaIntersezioneLineaEllisse(x1, y1, x2, r.X1, r.Y1, r.X2, r.Y2, r.Misura,
                                                      e.Arco.Inizio, e.Arco.Fine, x, y, r.X1, r.Y1,
                                                      y2, false);
        const PuntoPiano p = PuntoSulRaggio(x, y, n, x1, y1, x2, y2, e.Inizio(), e.Fine());
        x = p.X, y = p.Y;
    }
    punto = PosizioneEllisse(testa, fine, 0, x, y);
    return true;
}

// The ellipse keeps the first piece; each further one is a new ellipse of the same curve.
void TieniPezziEllisse(const ModificaEntita& m, const std::vector<Tratto>& pezzi) {
    InfoEntita& r = RecordEntita(m.Testa);
    const InfoEntita vecchia = r;
    const Ellisse e(vecchia);
    const auto parametri = [&e](const Tratto& t, double& inizio, double& fine) {
        inizio = t.Da ? e.Parametro(t.Da->X, t.Da->Y) : e.Arco.Inizio;
        fine = SopraInizio(inizio, t.A ? e.Parametro(t.A->X, t.A->Y) : e.Arco.Fine);
    };
    parametri(pezzi.front(), r.Angolo1, r.Angolo2);
    for (size_t i = 1; i < pezzi.size(); ++i) {
        double inizio = 0, fine = 0;
        parametri(pezzi[i], inizio, fine);
        AggiungiComeEllisse(vecchia, inizio, fine, m.Codice, m.Id, 0);
    }
}

// Split at the point: a whole ellipse too becomes two arcs, meeting at the point and at its
// old start.
void SpezzaEllisse(const ModificaEntita& m, const InfoIntersezione& punto) {
    TieniPezziEllisse(m, {{nullptr, &punto}, {&punto, nullptr}});
}

// The end nearer the pick (the start on a tie) goes on round the rest of the ellipse.
bool ProlungaEllisse(int testa, int, double x, double y, double, Prolungamento& p) {
    const Ellisse e(RecordEntita(testa));
    if (e.Intera())
        return false;
    const PuntoPiano s = e.Inizio(), f = e.Fine();
    p.AllaFine = CalcolaDistanza2D(x, y, f.X, f.Y) < CalcolaDistanza2D(x, y, s.X, s.Y);
    p.X = p.AllaFine ? f.X : s.X;
    p.Y = p.AllaFine ? f.Y : s.Y;
    const InfoEntita& r = e.R;
    p.Oltre =
        Curva::DaEllisse(r.X1, r.Y1, r.X2, r.Y2, r.Misura, e.Arco.Fine, e.Arco.Inizio + DuePi);
    return true;
}

void SpostaEstremoEllisse(const ModificaEntita& m, const Prolungamento& p,
                          const InfoIntersezione& punto) {
    InfoEntita& r = RecordEntita(m.Testa);
    const Ellisse e(r);
    const double t = e.Parametro(punto.X, punto.Y);
    const double inizio = p.AllaFine ? e.Arco.Inizio : t;
    const double fine = p.AllaFine ? t : e.Arco.Fine;
    r.Angolo1 = inizio;
    r.Angolo2 = SopraInizio(inizio, fine);
}

// Points at equal lengths along the chords of the ellipse from its start, which is one of them
// only for a whole ellipse.
bool DividiEllisse(int testa, int, int parti, std::vector<InfoIntersezione>& punti) {
    const Ellisse e(RecordEntita(testa));
    const InfoEntita& r = e.R;
    std::vector<PuntoXYZ> corde;
    const double lunghezza = CalcolaPuntiEllisse(corde, r.X1, r.Y1, r.Z1, r.X2, r.Y2, r.Z2,
                                                 r.Misura, e.Arco.Inizio, e.Arco.Fine);
    if (!(lunghezza > TolleranzaGeometrica))
        return false;
    for (int i = e.Intera() ? 0 : 1; i < parti; ++i) {
        double x = 0, y = 0;
        CercaPuntoAProgressiva(corde, x, y, i * lunghezza / parti);
        punti.push_back({x, y, r.Z1});
    }
    return true;
}

// The signed growth of the first semi-axis: towards a side point beyond the ellipse along its
// ray from the centre, outwards; a typed number above 0 outwards, any other inwards. A side
// point on the centre gives none.
double CrescitaAsse(const InfoEntita& r, const LatoOffset& lato, double distanza) {
    if (!lato.PerPunto)
        return lato.Valore > 0 ? distanza : -distanza;
    if (CalcolaDistanza2D(r.X1, r.Y1, lato.X, lato.Y) <= TolleranzaGeometrica)
        return 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const int n = CalcolaIntersezioneLineaEllisse(x1, y1, x2, r.X1, r.Y1, r.X2, r.Y2, r.Misura, 0,
                                                  2 * std::numbers::pi, lato.X, lato.Y, r.X1, r.Y1,
                                                  y2, false);
    if (n == 0)
        return 0;
    const PuntoPiano sulBordo =
        n == 1 ? PuntoPiano{x1, y1} : PiuVicino(lato.X, lato.Y, {x1, y1}, {x2, y2});
    return CalcolaDistanza2D(r.X1, r.Y1, lato.X, lato.Y) >
                   CalcolaDistanza2D(r.X1, r.Y1, sulBordo.X, sulBordo.Y)
               ? distanza
               : -distanza;
}

// Both axes scaled so that the first grows by the offset; the second must stay above
// nothing. The true offset of an ellipse is no ellipse: the user is told the copy is near it.
bool OffsetEllisse(const ModificaEntita& m, const LatoOffset& lato, double distanza) {
    const InfoEntita r = RecordEntita(m.Testa);
    const double asse = std::hypot(r.X2, r.Y2);
    const double crescita = CrescitaAsse(r, lato, distanza);
    if (crescita == 0 || !(asse > TolleranzaGeometrica) || !(asse * r.Misura + crescita > 0))
        return false;
    const double scala = (asse + crescita) / asse;
    AggiungiEllisse(r.X1, r.Y1, r.Z1, r.X2 * scala, r.Y2 * scala, r.Z2, r.Misura, r.Angolo1,
                    r.Angolo2, AttributiDi(r, m.Codice, m.Id));
    ScriviMessaggio(Traduci("Offset approssimato: l'ellisse e' scalata"));
    return true;
}

} // namespace

RisposteTipo RisposteEllisse() {
    RisposteTipo r;
    r.Sposta = [](int testa, int, const Spostamento& d) { d.Trasla1(RecordEntita(testa)); };
    r.Ruota = RuotaEllisse;
    r.Rototrasla = RototraslaEllisse;
    r.Duplica = DuplicaEllisse;
    r.Curve = CurveEllisse;
    r.Estremi = EstremiEllisse;
    r.Anello = [](int testa, int) { return Ellisse(RecordEntita(testa)).Intera(); };
    r.Posizione = PosizioneEllisse;
    r.Proietta = ProiettaEllisse;
    r.TieniPezzi = TieniPezziEllisse;
    r.Spezza = SpezzaEllisse;
    r.Prolunga = ProlungaEllisse;
    r.SpostaEstremo = SpostaEstremoEllisse;
    r.AssegnaLayer = AssegnaLayerTesta;
    r.ColoraLayer = ColoraLayerTesta;
    r.NascondiPerTipo = NascondiTutti<SelettoreEllissi>;
    r.Dividi = DividiEllisse;
    r.Offset = OffsetEllisse;
    r.Stira = [](int testa, int, int, const Spostamento& d) { d.Trasla1(RecordEntita(testa)); };
    r.RiempiInfo = RiempiInfoEllisse;
    r.LeggiInfo = LeggiInfoEllisse;
    return r;
}
