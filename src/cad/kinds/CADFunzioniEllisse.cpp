/*
 * Keeps an ellipse or elliptical arc as one record of type 'E': the centre in X1, Y1, Z1, the axis
 * vector in X2, Y2, Z2, the ratio of the other semi-axis in Misura and the end parameters in
 * Angolo1 and Angolo2. The adder fills the record and hands it on with the extents function.
 * Drawing and extents both rebuild semi-axes and rotation from the vector and the ratio, and the
 * drawer leaves the chords to the shared curve code. Registration ties these to the kind through
 * small adapters that look the record up by row in the drawing list.
 */
#include "cad/kinds/CADFunzioniEllisse.h"

#include "cad/kinds/CADControlloTipi.h"
#include "cad/kinds/CADEvidenzia.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADModificaEllisse.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/Costanti.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// ---- Entity ------------------------------------------------------------------------------------

namespace {

// Steps, not points: 16 steps give 17 points, both ends included. Over a whole turn from parameter
// 0 the step is pi/8, so i = 0, 4, 8 and 12 fall on the ends of the axes.
constexpr int PuntiEstensione = 16;
constexpr int TrattiniDiretti = -5;
constexpr int Elastico = -2;
constexpr int Puntinato = -3;

bool Finita(double v) {
    return std::isfinite(v);
}

} // namespace

void AggiungiEllisse(double cx, double cy, double cz, double assex, double assey, double assez,
                     double rapporto, double inizio, double fine,
                     const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto e = NuovoRecordConAttributi('E', 'E', a);
    e->TipoLinea = a.TipoLinea;
    e->X1 = cx, e->Y1 = cy, e->Z1 = cz;
    e->X2 = assex, e->Y2 = assey, e->Z2 = assez;
    e->Angolo1 = inizio;
    e->Angolo2 = fine;
    e->Misura = rapporto;
    AccodaEntita(std::move(e), AggiornaEstensioneEllisse, a.CodiceComando, a.IdOperazione);
}

void AggiornaEstensioneEllisse(int indice, int conteggio, const ListaInfoEntita& lista) {
    const InfoEntita& e = *lista[indice];
    const AssiEllisse assi = AssiDaVettore(e.X2, e.Y2, e.Misura);
    const double ampiezza = NormalizzaAngolo(e.Angolo2 - e.Angolo1);
    // A record read with numbers that are none leaves the extents as they are.
    if (!Finita(e.X1) || !Finita(e.Y1) || !Finita(e.Z1) || !Finita(assi.A) || !Finita(assi.B) ||
        !Finita(e.Angolo1) || !Finita(ampiezza))
        return;
    const double c = std::cos(assi.Rotazione), s = std::sin(assi.Rotazione);
    // Just the first point may replace the box. Were the flag not cleared inside the loop, each
    // point would discard the one before it.
    bool imposta = conteggio == 1;
    for (int i = 0; i <= PuntiEstensione; ++i) {
        double x = 0, y = 0;
        PuntoEllisseRuotata(x, y, assi.A, assi.B, c, s, e.X1, e.Y1,
                            e.Angolo1 + i * ampiezza / PuntiEstensione);
        if (imposta)
            ImpostaEstensione(x, y, e.Z1);
        else
            EstendiEstensione(x, y, e.Z1);
        imposta = false;
    }
}

void DisegnaEllisse(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                    double assex, double assey, double, double rapporto, double inizio, double fine,
                    int colore, Tela* tela, int indiceEntita, int codiceAnnulla, int idOperazione) {
    // Set ahead of the early returns, so the target is left with an empty brush even when no chord
    // is drawn.
    if (tela)
        tela->PennelloVuoto = true;
    // Off the screen nothing is computed, not even the axis's direction.
    const double a = std::hypot(assex, assey), r = std::max(a, a * std::abs(rapporto));
    // The square of half side r about the centre holds the ellipse at any rotation: axis (3, 4)
    // gives a = 5, so r is 5 with ratio 0.5 and 10 with ratio 2. With no target the test is
    // skipped, because the polyline must be made wherever it lies.
    if (codice == TrattiniDiretti || (tela && StatoCAD.ModoVisualizzazione != 2 &&
                                      RiquadroFuoriSchermo(*tela, cx - r, cy - r, cx + r, cy + r)))
        return;
    const AssiEllisse assi = AssiDaVettore(assex, assey, rapporto);
    if (assi.Degenere())
        return;
    DisegnaCordeCurva(modoPenna, codice == Elastico ? Puntinato : codice, layer, cx, cy, quota,
                      assi.A, assi.B, assi.Rotazione, inizio, FineArcoEllisse(inizio, fine), colore,
                      tela, indiceEntita, codiceAnnulla, idOperazione);
}

int NormalizzaAssiEllisse(int riga) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    if (riga < 0 || riga >= static_cast<int>(lista.size()))
        return 1;
    InfoEntita& e = *lista[riga];
    if (e.Ruolo != 'E' || e.Tipo != 'E')
        return 1;
    const AssiEllisse assi = AssiDaVettore(e.X2, e.Y2, e.Misura);
    // Equal semi-axes count as in order, so a circle-like record is left untouched.
    if (assi.A >= assi.B)
        return 0;
    double direzione = assi.Rotazione + std::numbers::pi / 2;
    if (direzione > DuePi)
        direzione -= DuePi;
    // The axis takes the length and direction of the longer semi-axis: (1, 0) with ratio 2 becomes
    // (0, 2) with ratio 0.5. The record changes in place, and Z2 stays as it was.
    e.X2 = assi.B * std::cos(direzione);
    e.Y2 = assi.B * std::sin(direzione);
    e.Misura = assi.A / assi.B;
    // The parameters turn back by the quarter turn the axis went forward: the same points.
    const auto indietro = [](double parametro) {
        parametro -= std::numbers::pi / 2;
        return parametro < 0 ? parametro + DuePi : parametro;
    };
    e.Angolo1 = indietro(e.Angolo1);
    e.Angolo2 = indietro(e.Angolo2);
    // A full ellipse from 0 to 2*pi has both parameters turned back to 3*pi/2, which would read as
    // an empty arc. Coinciding parameters are therefore written again as a whole turn.
    if (std::abs(e.Angolo2 - e.Angolo1) < TolleranzaGeometrica) {
        e.Angolo1 = 0;
        e.Angolo2 = DuePi;
    }
    return 4;
}

// ---- Registration ----------------------------------------------------------------------------

namespace {

// CodiceCorde turns a plain line type (-2) into solid chords (-4) before the drawer sees it;
// passed as it is, -2 would come out dotted. The row returned is the entity's last record, here
// its only one.
int DisegnaEllisseEntita(Tela& tela, int riga) {
    const InfoEntita& e = *StatoCAD.ListaEntita[riga];
    const int layer = static_cast<int>(e.Layer);
    DisegnaEllisse(PennaCopia, CodiceCorde(CalcolaTipoLineaEffettivo(e.TipoLinea, layer)), layer,
                   e.X1, e.Y1, e.Z1, e.X2, e.Y2, e.Z2, e.Misura, e.Angolo1, e.Angolo2,
                   static_cast<int>(e.Colore), &tela, riga);
    return riga;
}

int EstensioneEllisse(int riga, int contatore) {
    AggiornaEstensioneEllisse(riga, contatore, StatoCAD.ListaEntita);
    return riga;
}

} // namespace

void RegistraTipoEllisse() {
    RegistraTipoEntita('E', DisegnaEllisseEntita, EstensioneEllisse);
    RisposteTipo risposte = RisposteEllisse();
    // The highlight, check and listed fields are put on top of the prepared answers before these
    // are registered.
    risposte.Evidenzia = [](Tela& tela, int riga) {
        const InfoEntita& e = *StatoCAD.ListaEntita[riga];
        EvidenziaEntitaEllisse(tela, static_cast<int>(e.Layer), e.X1, e.Y1, e.X2, e.Y2, e.Misura,
                               e.Angolo1, e.Angolo2, true);
    };
    risposte.Controlla = ControllaEllisse;
    risposte.Elenco = {&InfoEntita::X1,     &InfoEntita::Y1,     &InfoEntita::X2,
                       &InfoEntita::Y2,     &InfoEntita::Misura, &InfoEntita::Angolo1,
                       &InfoEntita::Angolo2};
    risposte.Parallelo = DisegnoInParallelo::Insieme;
    RegistraRisposteTipo('E', risposte);
}
