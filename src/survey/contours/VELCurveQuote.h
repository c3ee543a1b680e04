#pragma once
// Elevations given to polylines already in the drawing (contours digitised from a map, or
// drawn from other sources) and the smoothed display of polylines:
// - "&ELEVA CURVE DI LIVELLO..." (command 950): the polylines picked, one by one or by a
//   window, all take ZOV.ini [ELEVA_ASSEGNA_QUOTE] NuovaQuota when the right button confirms;
// - "&ASSEGNA QUOTE.." (command 951): each Enter gives the polylines picked since the last
//   one the next elevation of the series QuotaPartenza, + Equidistanza, + 2 Equidistanza ...
// Both move the polylines to layer "CURVEP2" (red when created) and label them on "QUOTAP2"
// (white) with the contour labels of [TESTI-CURVE]; one undo takes back one confirmation.
#include "survey/contours/VELDisegnaCurve.h"

#include <QString>

constexpr int ComandoElevaCurve = 950;
constexpr int ComandoAssegnaQuote = 951;

// Starts command 950 (assegna 0) or 951 (1), after the dialog when asked: true when the
// dialog was cancelled (nothing started).
bool ElevaAssegnaQuoteCurve(int assegna, bool conDialogo);

// Step handlers: clicks (pixel, button 0 left, 1 right) of 950 and 951, keys of 951.
void ElevaCurveMouseDown(int x, int y, int pulsante);
void AssegnaQuoteCurveMouseDown(int x, int y, int pulsante);
void AssegnaQuoteCurveKeyDown(int tasto);

// The selected polylines to NuovaQuota, and to QuotaPartenza + k Equidistanza, logged for
// undo under `idOperazione` and `codice`, labels included.
void ElevaCurveSelezionate(int codice, int idOperazione);
void AssegnaQuoteCurveSelezionate(int k, int codice, int idOperazione);

// Smoothing factor 1.0 on every polyline head (only the selected ones with `soloSelezionate`),
// and 0 on every one; no undo record; the drawing is deselected and regenerated.
void ArrotondaCurveLivello(bool soloSelezionate);
void AnnullaArrotondamentoCurve();

// The dialog's stored values and defaults.
struct ImpostazioniElevaQuote {
    int ScalaTesti = 2000;
    QString NuovaQuota = QStringLiteral("0");
    QString QuotaPartenza = QStringLiteral("0");
    QString Equidistanza = QStringLiteral("1");
    TestiCurve Testi;
};
ImpostazioniElevaQuote LeggiImpostazioniElevaQuote();
// What the dialog's Ok stores: the scale, the four label keys, Equidistanza and, by mode,
// QuotaPartenza (assign) or NuovaQuota (raise).
void ScriviImpostazioniElevaQuote(int assegna, const ImpostazioniElevaQuote& impostazioni);
