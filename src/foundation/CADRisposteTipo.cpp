/*
 * Holds the table of answers by kind letter and the helpers that kinds share to give them: moving,
 * turning and scaling records, building curves for crossings, telling the side of an offset, and
 * layer, hiding and undo steps. Kinds register an entry, and commands look it up by the head's
 * letter and call its pointers with the head's row and the row FineEntita finds. The row helpers
 * work in place on the shared StatoCAD.ListaEntita, so an entity has to go through
 * RegistraEntitaModificata before its records change.
 */
#include "foundation/CADRisposteTipo.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"

#include <QHash>
#include <cmath>

namespace {

// Built on the first call, so a registration finds the table ready whatever order start-up runs
// in.
QHash<char, RisposteTipo>& Tabella() {
    static QHash<char, RisposteTipo> tabella;
    return tabella;
}

} // namespace

void Spostamento::Trasla1(InfoEntita& r) const {
    r.X1 += X;
    r.Y1 += Y;
    r.Z1 += Z;
}

void Spostamento::Trasla12(InfoEntita& r) const {
    Trasla1(r);
    r.X2 += X;
    r.Y2 += Y;
    r.Z2 += Z;
}

void Rotazione::Ruota(double& x, double& y) const {
    // Distance and direction are both taken before x is overwritten. Around (0, 0) with Angolo
    // pi/2, (10, 0) has distance 10 and direction 0 and lands on (0, 10).
    const double r = CalcolaDistanza2D(CX, CY, x, y);
    const double t = CalcolaAngoloDirezione(CX, CY, x, y);
    x = CX + r * std::cos(t + Angolo);
    y = CY + r * std::sin(t + Angolo);
}

void Rotazione::Ruota1(InfoEntita& r) const {
    Ruota(r.X1, r.Y1);
}

void Rotazione::Ruota12(InfoEntita& r) const {
    Ruota(r.X1, r.Y1);
    Ruota(r.X2, r.Y2);
}

void Rototraslazione::Trasforma(double& e, double& n) const {
    // The new n needs the old e. With Alfa 0, Beta 1, TE 100 and TN 0, (10, 0) becomes (100, 10);
    // reading e after its update would give n = 100.
    const double e0 = e, n0 = n;
    e = TE + Alfa * e0 - Beta * n0;
    n = TN + Alfa * n0 + Beta * e0;
}

void Rototraslazione::Trasforma1(InfoEntita& r) const {
    Trasforma(r.X1, r.Y1);
}

void Rototraslazione::Trasforma12(InfoEntita& r) const {
    Trasforma(r.X1, r.Y1);
    Trasforma(r.X2, r.Y2);
}

double Rototraslazione::Angolo() const {
    return NormalizzatoUnGiro(std::atan2(Beta, Alfa));
}

double Rototraslazione::Scala() const {
    return std::hypot(Alfa, Beta);
}

void Rototraslazione::TrasformaTesto(InfoEntita& t) const {
    Trasforma12(t);
    t.Misura *= Scala();
    t.Angolo1 = NormalizzatoUnGiro(t.Angolo1 + Angolo());
}

void Rototraslazione::TrasformaModello(InfoEntita& testa) const {
    const double x = testa.X1, y = testa.Y1;
    // Point 1 of the head is an offset, not a position, so TE and TN are left out.
    testa.X1 = Alfa * x - Beta * y;
    testa.Y1 = Alfa * y + Beta * x;
    testa.Misura *= Scala();
    testa.Angolo1 = NormalizzatoUnGiro(testa.Angolo1 + Angolo());
}

double NormalizzatoUnGiro(double angolo) {
    // One turn at most is added or taken, so the input must lie in [-2*pi, 4*pi). The order
    // matters: a tiny negative angle plus 2*pi can round to exactly 2*pi, which the second test
    // brings to 0.
    if (angolo < 0)
        angolo += DuePi;
    if (angolo >= DuePi)
        angolo -= DuePi;
    return angolo;
}

bool AreaConFori(const InfoEntita& testa) {
    return testa.Tipo == 'R' && testa.BordiInterni && testa.BordiInterni->size() > 1;
}

namespace {

template <class Cambia> void CambiaLati(int testa, int fine, Cambia cambia) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& h = *lista[testa];
    // Starts after the head and passes over continuation records of another letter. In the inner
    // borders only 'C' records are sides, so the others there stay as they are.
    for (int r = testa + 1; r <= fine; ++r)
        if (lista[r]->Tipo == h.Tipo)
            cambia(*lista[r]);
    if (AreaConFori(h))
        for (const auto& bordo : *h.BordiInterni)
            if (bordo->Ruolo == 'C')
                cambia(*bordo);
}

} // namespace

void TraslaLati(int testa, int fine, const Spostamento& d) {
    CambiaLati(testa, fine, [&d](InfoEntita& lato) { d.Trasla12(lato); });
}

void RuotaLati(int testa, int fine, const Rotazione& r) {
    CambiaLati(testa, fine, [&r](InfoEntita& lato) { r.Ruota12(lato); });
}

void RototraslaLati(int testa, int fine, const Rototraslazione& r) {
    CambiaLati(testa, fine, [&r](InfoEntita& lato) { r.Trasforma12(lato); });
    r.TrasformaModello(*StatoCAD.ListaEntita[testa]);
}

Curva Curva::DaSegmento(double x1, double y1, double x2, double y2) {
    Curva c;
    c.Forma = Segmento;
    c.X1 = x1, c.Y1 = y1, c.X2 = x2, c.Y2 = y2;
    return c;
}

Curva Curva::DaSemiretta(double x1, double y1, double x2, double y2) {
    Curva c = DaSegmento(x1, y1, x2, y2);
    c.Forma = Semiretta;
    return c;
}

Curva Curva::DaCerchio(double cx, double cy, double raggio) {
    Curva c;
    c.Forma = Cerchio;
    c.CX = cx, c.CY = cy, c.Raggio = raggio;
    c.Inizio = 0, c.Fine = DuePi;
    return c;
}

Curva Curva::DaArco(double cx, double cy, double raggio, double inizio, double fine) {
    Curva c = DaCerchio(cx, cy, raggio);
    c.Forma = Arco;
    // The sweep tests take the start within the first turn; a value that is no number would
    // never come into it.
    if (std::isfinite(inizio) && std::isfinite(fine)) {
        // From -pi/2 to pi/2, floor gives -1 turn, so the angles become 3*pi/2 and 5*pi/2 and the
        // sweep stays pi.
        const double giri = std::floor(inizio / DuePi) * DuePi;
        inizio -= giri;
        fine -= giri;
        // Equal angles become a whole turn. The next loop compares strictly, so a sweep of exactly
        // one turn is kept.
        while (fine <= inizio)
            fine += DuePi;
        while (fine > inizio + DuePi)
            fine -= DuePi;
    }
    c.Inizio = inizio, c.Fine = fine;
    return c;
}

Curva Curva::DaEllisse(double cx, double cy, double assex, double assey, double rapporto,
                       double inizio, double fine) {
    // Raggio holds the length of the first semi-axis, and the parameters are normalised as arc
    // angles are.
    Curva c = DaArco(cx, cy, std::hypot(assex, assey), inizio, fine);
    c.Forma = Ellisse;
    c.AsseX = assex, c.AsseY = assey, c.Rapporto = rapporto;
    return c;
}

bool LatoOffset::ASinistra(double x1, double y1, double x2, double y2) const {
    if (!PerPunto)
        return Valore >= 0;
    // Sign of the cross product: for the way (0, 0) to (10, 0), point (5, 3) gives 30, left, and
    // (5, -3) gives -30, right.
    return (x2 - x1) * (Y - y1) - (y2 - y1) * (X - x1) >= 0;
}

bool LatoOffset::Fuori(double cx, double cy, double raggio) const {
    if (!PerPunto)
        return Valore >= 0;
    return CalcolaDistanza2D(cx, cy, X, Y) >= raggio;
}

namespace {

void ColoraLayer(qint64 layer, int colore) {
    auto& layers = StatoCAD.ListaLayer;
    // A layer number outside the table is ignored. The size is cast to signed so that a negative
    // number compares correctly.
    if (layer >= 0 && layer < static_cast<qint64>(layers.size()))
        layers[static_cast<size_t>(layer)]->Colore = colore;
}

} // namespace

void AssegnaLayerTesta(int testa, int, qint64 layer) {
    RecordEntita(testa).Layer = layer;
}

void AssegnaLayerTutti(int testa, int fine, qint64 layer) {
    for (int riga = testa; riga <= fine; ++riga)
        RecordEntita(riga).Layer = layer;
}

void ColoraLayerTesta(int testa, int, int colore) {
    ColoraLayer(RecordEntita(testa).Layer, colore);
}

void ColoraLayerTutti(int testa, int fine, int colore) {
    for (int riga = testa; riga <= fine; ++riga)
        ColoraLayer(RecordEntita(riga).Layer, colore);
}

void CombinaNascosto(int da, int a, qint16 byte, bool congela) {
    for (int riga = da; riga <= a; ++riga) {
        qint16& nascosto = RecordEntita(riga).Nascosto;
        // Thawing keeps only the bits set in `byte`, so the caller passes a mask with the bit to
        // clear at 0: 5 AND-ed with ~4 leaves 1.
        nascosto = static_cast<qint16>(congela ? (nascosto | byte) : (nascosto & byte));
    }
}

void RegistraRisposteTipo(char tipo, const RisposteTipo& risposte) {
    Tabella().insert(tipo, risposte);
}

const RisposteTipo& RisposteDelTipo(char tipo) {
    static const RisposteTipo nessuna;
    // constFind adds no entry for an unknown letter, as operator[] would. The reference returned
    // points into the table, so don't hold it across a later registration.
    const auto trovata = Tabella().constFind(tipo);
    return trovata == Tabella().constEnd() ? nessuna : *trovata;
}

int FineEntita(int testa) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    int ultima = testa;
    // With a head at row 7, 'C' records at 8 and 9 and another head at 10, the result is 9; a head
    // without continuations returns its own row.
    while (ultima + 1 < static_cast<int>(lista.size()) && lista[ultima + 1]->Ruolo == 'C')
        ++ultima;
    return ultima;
}

void RegistraEntitaModificata(int codice, int id, int testa, int fine) {
    for (int riga = testa; riga <= fine; ++riga) {
        // Logged before it is stamped, so that the copy keeps the record's previous operation id
        // for undo to restore.
        RegistraEntitaAnnulla(id, codice, riga);
        StatoCAD.ListaEntita[riga]->Operazione = id;
    }
}
