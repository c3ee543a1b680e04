/*
 * Carries out the editing operations on circles and arcs: moving, turning, copying, trimming,
 * breaking, extending, dividing, offsetting and joining. The functions work on the record at a
 * given row and are handed out through the tables that RisposteCerchio and RisposteArco fill in. A
 * Posizione function gives a point a key along its curve, and cutting passes the pieces to keep to
 * a TieniPezzi function as pairs of points. A cut circle turns into an arc in its own record.
 * Angles are radians counter-clockwise from east, and editing keeps the end of an arc above its
 * start.
 */
#include "cad/kinds/CADModificaCerchio.h"

#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADInfoTipi.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/Costanti.h"

#include <cmath>

namespace {

// The arc of a record, its end above its start by at most one turn.
Curva ArcoDi(const InfoEntita& a) {
    return Curva::DaArco(a.X1, a.Y1, a.Misura, a.Angolo1, a.Angolo2);
}

// Centre (5, 5), radius 2 and angle pi/2 give (5, 7). Angles above one turn work too, so an arc's
// end needs no reduction.
PuntoPiano PuntoAdAngolo(const InfoEntita& c, double angolo) {
    return {c.X1 + c.Misura * std::cos(angolo), c.Y1 + c.Misura * std::sin(angolo)};
}

double Direzione(const InfoEntita& c, double x, double y) {
    return CalcolaAngoloDirezione(c.X1, c.Y1, x, y);
}

// The centre has no direction towards the curve, so the projections refuse a point this close to
// it.
bool SulCentro(const InfoEntita& c, double x, double y) {
    return CalcolaDistanza2D(c.X1, c.Y1, x, y) <= TolleranzaGeometrica;
}

// ---- Circle --------------------------------------------------------------------------------

void DuplicaCerchio(int testa, int, const Copia& c) {
    const InfoEntita& e = RecordEntita(testa);
    const Spostamento& d = c.D;
    // The centre and point 2 shift by the same amount, so the copy keeps the radius. The copy is
    // given the group of the original, which an offset curve is not.
    AggiungiCerchioDaPunto(e.X1 + d.X, e.Y1 + d.Y, e.Z1 + d.Z, e.X2 + d.X, e.Y2 + d.Y, e.Z2 + d.Z,
                           AttributiDi(e, c.Codice, c.Id, e.Gruppo));
}

void CurveCerchio(int testa, int, std::vector<Curva>& curve) {
    const InfoEntita& c = RecordEntita(testa);
    curve.push_back(Curva::DaCerchio(c.X1, c.Y1, c.Misura));
}

// The key is the direction from the centre, in [0, 2*pi).
InfoIntersezione PosizioneCerchio(int testa, int, int, double x, double y) {
    const InfoEntita& c = RecordEntita(testa);
    // On a circle about the origin, a point due east has key 0 and one due south 3*pi/2.
    return {x, y, c.Z1, NormalizzatoUnGiro(Direzione(c, x, y)), 0};
}

bool ProiettaCerchio(int testa, int fine, double x, double y, double, InfoIntersezione& punto) {
    const InfoEntita& c = RecordEntita(testa);
    if (SulCentro(c, x, y))
        return false;
    // A point already on the circle is kept exactly as given. Any other is replaced using the line
    // through it and the centre, which meets the circle twice: from (8, 0), radius 5 about the
    // origin gives (5, 0) and (-5, 0), and PuntoSulRaggio chooses.
    if (CalcolaDistanzaPuntoCerchio(x, y, c.X1, c.Y1, c.Misura) > TolleranzaGeometrica) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const int n =
            CalcolaIntersezioniRettaCerchio(c.X1, c.Y1, c.Misura, x, y, c.X1, c.Y1, x1, y1, x2, y2);
        // A circle has no ends to offer, so the point itself fills the two places where
        // ProiettaArco passes the arc's ends.
        const PuntoPiano p = PuntoSulRaggio(x, y, n, x1, y1, x2, y2, {x, y}, {x, y});
        x = p.X, y = p.Y;
    }
    punto = PosizioneCerchio(testa, fine, 0, x, y);
    return true;
}

// The circle becomes the arc from one point round to the other.
void DiventaArco(InfoEntita& c, double inizio, double fine) {
    // Centre and radius stay in the record; only the kind and the angles are new.
    NormalizzaAngoliArco(inizio, fine);
    c.Tipo = 'A';
    c.Angolo1 = inizio;
    c.Angolo2 = fine;
    // An arc is described by centre, radius and angles, so the circle's point 2 is cleared.
    c.X2 = c.Y2 = c.Z2 = 0;
}

// A circle keeps one piece: the arc from its start crossing round to its end crossing.
void TieniPezziCerchio(const ModificaEntita& m, const std::vector<Tratto>& pezzi) {
    InfoEntita& c = RecordEntita(m.Testa);
    // The list must not be empty, and both ends of the piece must be set: a circle has no end of
    // its own to stand in for a null, as an arc does.
    const Tratto& t = pezzi.front();
    DiventaArco(c, Direzione(c, t.Da->X, t.Da->Y), Direzione(c, t.A->X, t.A->Y));
}

// A broken circle is one arc that opens at the point and runs the whole turn back to it.
void SpezzaCerchio(const ModificaEntita& m, const InfoIntersezione& punto) {
    InfoEntita& c = RecordEntita(m.Testa);
    const double inizio = NormalizzatoUnGiro(Direzione(c, punto.X, punto.Y));
    // The same angle goes in twice; the normalizing in DiventaArco is relied on to put the end one
    // turn above the start.
    DiventaArco(c, inizio, inizio);
}

// Points every turn / parti from the east point, which is one of them.
bool DividiCerchio(int testa, int, int parti, std::vector<InfoIntersezione>& punti) {
    const InfoEntita& c = RecordEntita(testa);
    // Written as a negated comparison so that a radius that is not a number is refused too.
    if (!(c.Misura > TolleranzaGeometrica))
        return false;
    // Four parts give four points, at 0, 90, 180 and 270 degrees; the last does not repeat the
    // first.
    for (int k = 0; k < parti; ++k) {
        const PuntoPiano p = PuntoAdAngolo(c, k * DuePi / parti);
        punti.push_back({p.X, p.Y, c.Z1});
    }
    return true;
}

// The curve again about its centre, its radius grown towards a side outside it and shrunk
// towards one inside, through `aggiungi`; none when the radius would come down to nothing.
template <class Aggiungi>
bool OffsetRaggio(const ModificaEntita& m, const LatoOffset& lato, double distanza,
                  Aggiungi aggiungi) {
    // A copy, so the source values stay fixed while `aggiungi` adds the new entity.
    const InfoEntita c = RecordEntita(m.Testa);
    const double raggio = c.Misura + (lato.Fuori(c.X1, c.Y1, c.Misura) ? distanza : -distanza);
    // With radius 5 and distance 2 the result is 7 outside or 3 inside; distance 6 towards the
    // inside gives -1 and adds nothing.
    if (!(raggio > 0))
        return false;
    aggiungi(c, raggio);
    return true;
}

bool OffsetCerchio(const ModificaEntita& m, const LatoOffset& lato, double distanza) {
    return OffsetRaggio(m, lato, distanza, [&m](const InfoEntita& c, double raggio) {
        AggiungiCerchio(c.X1, c.Y1, c.Z1, raggio, AttributiDi(c, m.Codice, m.Id));
    });
}

// ---- Arc -----------------------------------------------------------------------------------

void RuotaArco(int testa, int, const Rotazione& rot) {
    InfoEntita& a = RecordEntita(testa);
    rot.Ruota1(a);
    a.Angolo1 = NormalizzatoUnGiro(a.Angolo1 + rot.Angolo);
    a.Angolo2 = NormalizzatoUnGiro(a.Angolo2 + rot.Angolo);
    // An arc from 300 to 350 degrees turned by 30 becomes 330 and 20, and the end is raised to
    // 380. Equality counts as well: a whole turn reduces to two equal angles and would otherwise
    // collapse to nothing.
    if (a.Angolo2 <= a.Angolo1)
        a.Angolo2 += DuePi;
}

void RototraslaArco(int testa, int, const Rototraslazione& rt) {
    InfoEntita& a = RecordEntita(testa);
    rt.Trasforma1(a);
    // Radius and angles are stored apart from the centre, so the scale and the turn have to be
    // applied to them separately.
    a.Misura *= rt.Scala();
    a.Angolo1 = NormalizzatoUnGiro(a.Angolo1 + rt.Angolo());
    a.Angolo2 = NormalizzatoUnGiro(a.Angolo2 + rt.Angolo());
    if (a.Angolo2 <= a.Angolo1)
        a.Angolo2 += DuePi;
}

void DuplicaArco(int testa, int, const Copia& c) {
    const InfoEntita& e = RecordEntita(testa);
    const Spostamento& d = c.D;
    AggiungiArco(e.X1 + d.X, e.Y1 + d.Y, e.Z1 + d.Z, e.Misura, e.Angolo1, e.Angolo2,
                 AttributiDi(e, c.Codice, c.Id, e.Gruppo));
}

void CurveArco(int testa, int, std::vector<Curva>& curve) {
    curve.push_back(ArcoDi(RecordEntita(testa)));
}

bool EstremiArco(int testa, int, double& xi, double& yi, double& xf, double& yf) {
    const InfoEntita& a = RecordEntita(testa);
    // The start and end follow the counter-clockwise direction of the arc.
    const PuntoPiano s = PuntoAdAngolo(a, a.Angolo1), e = PuntoAdAngolo(a, a.Angolo2);
    xi = s.X, yi = s.Y, xf = e.X, yf = e.Y;
    return true;
}

// The key is the angle turned counter-clockwise from the start.
InfoIntersezione PosizioneArco(int testa, int, int, double x, double y) {
    const InfoEntita& a = RecordEntita(testa);
    // std::fmod keeps the sign of its first argument, hence the turn added below. With the start
    // at 350 degrees, a point at 10 gives -340 and then 20; a point at 340 gives 350, beyond the
    // sweep of a short arc.
    double chiave = std::fmod(Direzione(a, x, y) - a.Angolo1, DuePi);
    if (chiave < 0)
        chiave += DuePi;
    return {x, y, a.Z1, chiave, 0};
}

bool ProiettaArco(int testa, int fine, double x, double y, double, InfoIntersezione& punto) {
    const InfoEntita& a = RecordEntita(testa);
    if (SulCentro(a, x, y))
        return false;
    // The distance and crossing calls take their angles from this curve and not straight from the
    // record.
    const Curva arco = ArcoDi(a);
    if (CalcolaDistanzaPuntoArco(x, y, a.X1, a.Y1, arco.Inizio, arco.Fine, a.Misura) >
        TolleranzaGeometrica) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const int n = CalcolaIntersezioniRettaArco(a.X1, a.Y1, a.Misura, arco.Inizio, arco.Fine, x,
                                                   y, a.X1, a.Y1, x1, y1, x2, y2);
        // The line through the centre can miss the arc altogether, so its two ends are handed over
        // as alternatives.
        const PuntoPiano p = PuntoSulRaggio(x, y, n, x1, y1, x2, y2, PuntoAdAngolo(a, arco.Inizio),
                                            PuntoAdAngolo(a, arco.Fine));
        x = p.X, y = p.Y;
    }
    punto = PosizioneArco(testa, fine, 0, x, y);
    return true;
}

// The arc keeps the first piece; each further one is a new arc of the same circle.
void TieniPezziArco(const ModificaEntita& m, const std::vector<Tratto>& pezzi) {
    InfoEntita& a = RecordEntita(m.Testa);
    // The first call below overwrites the record's angles, so every piece is worked out from this
    // copy. An arc from 0 to 90 degrees cut between 30 and 60 keeps 0 to 30 here and adds 60 to
    // 90; read from the changed record, the second piece would end at 30.
    const InfoEntita vecchio = a;
    const auto angoli = [&vecchio](const Tratto& t, double& inizio, double& fine) {
        // A null point means that the piece reaches the arc's own start or end.
        inizio = t.Da ? Direzione(vecchio, t.Da->X, t.Da->Y) : vecchio.Angolo1;
        fine = t.A ? Direzione(vecchio, t.A->X, t.A->Y) : vecchio.Angolo2;
        NormalizzaAngoliArco(inizio, fine);
    };
    angoli(pezzi.front(), a.Angolo1, a.Angolo2);
    for (size_t i = 1; i < pezzi.size(); ++i) {
        double inizio = 0, fine = 0;
        angoli(pezzi[i], inizio, fine);
        AggiungiArco(vecchio.X1, vecchio.Y1, vecchio.Z1, vecchio.Misura, inizio, fine,
                     AttributiDi(vecchio, m.Codice, m.Id));
    }
}

void SpezzaArco(const ModificaEntita& m, const InfoIntersezione& punto) {
    // The record keeps the part from the start to the point, and a new arc takes the part from the
    // point to the end.
    TieniPezziArco(m, {{nullptr, &punto}, {&punto, nullptr}});
}

// The end nearer the pick (the start on a tie) goes on round the rest of the circle.
bool ProlungaArco(int testa, int, double x, double y, double, Prolungamento& p) {
    const InfoEntita& a = RecordEntita(testa);
    const Curva arco = ArcoDi(a);
    // A whole turn leaves no gap into which an end could be extended.
    if (arco.Fine - arco.Inizio >= DuePi - TolleranzaGeometrica)
        return false;
    const PuntoPiano s = PuntoAdAngolo(a, arco.Inizio), e = PuntoAdAngolo(a, arco.Fine);
    p.AllaFine = CalcolaDistanza2D(x, y, e.X, e.Y) < CalcolaDistanza2D(x, y, s.X, s.Y);
    p.X = p.AllaFine ? e.X : s.X;
    p.Y = p.AllaFine ? e.Y : s.Y;
    // The free part of the circle is the same whichever end moves: an arc from 0 to 90 degrees
    // leaves 90 to 360.
    p.Oltre = Curva::DaArco(a.X1, a.Y1, a.Misura, arco.Fine, arco.Inizio + DuePi);
    return true;
}

void SpostaEstremoArco(const ModificaEntita& m, const Prolungamento& p,
                       const InfoIntersezione& punto) {
    InfoEntita& a = RecordEntita(m.Testa);
    (p.AllaFine ? a.Angolo2 : a.Angolo1) = Direzione(a, punto.X, punto.Y);
    // The new direction can break the order of the pair, as when the end of an arc starting at 270
    // degrees moves to 20, so the angles are normalized again.
    NormalizzaAngoliArco(a.Angolo1, a.Angolo2);
}

// From its start to its end, with the bulge of its sweep.
void PezziUnioneArco(int testa, int, std::vector<PezzoUnione>& pezzi) {
    const InfoEntita& a = RecordEntita(testa);
    const Curva arco = ArcoDi(a);
    const PuntoPiano s = PuntoAdAngolo(a, arco.Inizio), e = PuntoAdAngolo(a, arco.Fine);
    // The ends are passed in counter-clockwise order, because the sign of a bulge depends on the
    // direction of travel.
    pezzi.push_back({s.X, s.Y, a.Z1, e.X, e.Y, a.Z1,
                     CalcolaBulgeArco(a.X1, a.Y1, s.X, s.Y, e.X, e.Y), ValoreIntero(a.Layer),
                     ValoreIntero(a.Colore), ValoreIntero(a.TipoLinea)});
}

// Points every sweep / parti from the start, the ends left out.
bool DividiArco(int testa, int, int parti, std::vector<InfoIntersezione>& punti) {
    const InfoEntita& a = RecordEntita(testa);
    const Curva arco = ArcoDi(a);
    const double ampiezza = arco.Fine - arco.Inizio;
    // The test is on the arc's length, so a tiny sweep is refused as well as a tiny radius.
    if (!(a.Misura * ampiezza > TolleranzaGeometrica))
        return false;
    // Three parts of an arc from 0 to 90 degrees give points at 30 and 60; a single part gives
    // none and still succeeds.
    for (int k = 1; k < parti; ++k) {
        const PuntoPiano p = PuntoAdAngolo(a, arco.Inizio + k * ampiezza / parti);
        punti.push_back({p.X, p.Y, a.Z1});
    }
    return true;
}

bool OffsetArco(const ModificaEntita& m, const LatoOffset& lato, double distanza) {
    return OffsetRaggio(m, lato, distanza, [&m](const InfoEntita& a, double raggio) {
        // The angles stay the same, so the ends of the new arc lie on the same radii as the old
        // ones.
        AggiungiArco(a.X1, a.Y1, a.Z1, raggio, a.Angolo1, a.Angolo2,
                     AttributiDi(a, m.Codice, m.Id));
    });
}

} // namespace

// A closed curve has no ends, so Estremi, Prolunga, SpostaEstremo and PezziUnione are not assigned
// here, and Anello answers true instead.
RisposteTipo RisposteCerchio() {
    RisposteTipo r;
    r.RiempiInfo = RiempiInfoCerchio;
    r.LeggiInfo = LeggiInfoCerchio;
    r.Sposta = [](int testa, int, const Spostamento& d) { d.Trasla12(RecordEntita(testa)); };
    r.Ruota = [](int testa, int, const Rotazione& rot) { rot.Ruota12(RecordEntita(testa)); };
    r.Rototrasla = [](int testa, int, const Rototraslazione& rt) {
        InfoEntita& c = RecordEntita(testa);
        rt.Trasforma12(c);
        // The radius is stored besides point 2, so moving the two points is not enough when the
        // scale is not 1.
        c.Misura *= rt.Scala();
    };
    r.Duplica = DuplicaCerchio;
    r.Curve = CurveCerchio;
    r.Anello = [](int, int) { return true; };
    r.Posizione = PosizioneCerchio;
    r.Proietta = ProiettaCerchio;
    r.TieniPezzi = TieniPezziCerchio;
    r.Spezza = SpezzaCerchio;
    r.AssegnaLayer = AssegnaLayerTesta;
    r.ColoraLayer = ColoraLayerTesta;
    r.NascondiPerTipo = NascondiTutti<SelettoreCerchi>;
    r.Dividi = DividiCerchio;
    r.Offset = OffsetCerchio;
    // Stretching moves the circle as a whole, whatever point was given.
    r.Stira = [](int testa, int, int, const Spostamento& d) { d.Trasla12(RecordEntita(testa)); };
    return r;
}

RisposteTipo RisposteArco() {
    RisposteTipo r;
    r.RiempiInfo = RiempiInfoArco;
    r.LeggiInfo = LeggiInfoArco;
    // Only point 1 moves: the radius and angles of an arc do not depend on its position, and point
    // 2 is not used.
    r.Sposta = [](int testa, int, const Spostamento& d) { d.Trasla1(RecordEntita(testa)); };
    r.Ruota = RuotaArco;
    r.Rototrasla = RototraslaArco;
    r.Duplica = DuplicaArco;
    r.Curve = CurveArco;
    r.Estremi = EstremiArco;
    r.Posizione = PosizioneArco;
    r.Proietta = ProiettaArco;
    r.TieniPezzi = TieniPezziArco;
    r.Spezza = SpezzaArco;
    r.Prolunga = ProlungaArco;
    r.SpostaEstremo = SpostaEstremoArco;
    r.AssegnaLayer = AssegnaLayerTesta;
    r.ColoraLayer = ColoraLayerTesta;
    r.NascondiPerTipo = NascondiTutti<SelettoreArchi>;
    r.PezziUnione = PezziUnioneArco;
    r.Dividi = DividiArco;
    r.Offset = OffsetArco;
    r.Stira = [](int testa, int, int, const Spostamento& d) { d.Trasla1(RecordEntita(testa)); };
    return r;
}
