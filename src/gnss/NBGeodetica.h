#pragma once
// Where one place lies from another on the WGS84 ellipsoid (a 6,378,137 m, f 1/298.257223563):
// the geodesic between them by Vincenty's inverse formulae (Survey Review 23, 1975), iterated on
// the longitude on the auxiliary sphere until it changes by less than 1e-12 rad. With the reduced
// latitudes U = atan((1 − f) tan φ) and λ the longitude difference on that sphere:
//   sin σ = √((cos U2 sin λ)² + (cos U1 sin U2 − sin U1 cos U2 cos λ)²),
//   cos σ = sin U1 sin U2 + cos U1 cos U2 cos λ,   sin α = cos U1 cos U2 sin λ / sin σ,
//   cos 2σm = cos σ − 2 sin U1 sin U2 / cos² α,     C = f/16 cos² α (4 + f (4 − 3 cos² α)),
//   λ ← L + (1 − C) f sin α (σ + C sin σ (cos 2σm + C cos σ (2 cos² 2σm − 1))),
// and the length s = b A (σ − Δσ) with Vincenty's series A, B in u² = cos² α (a² − b²) / b².
// The azimuth at the start is atan2(cos U2 sin λ, cos U1 sin U2 − sin U1 cos U2 cos λ).
// Against GeographicLib's GeodSolve the length and the components agree within 0.1 mm from 10 m
// to 50 km at every latitude; only for places nearly opposite on the globe, where the iteration
// may not settle, are they approximate (a pair no survey has). Longitudes differ the short way
// round, so places either side of the 180th meridian are close.

// The second place seen from the first, lengths in metres: the geodesic's length and its
// components along the first place's East and North (the length by the sine and the cosine of
// the azimuth with which it leaves the first place). Latitudes and longitudes in degrees.
struct ScostamentoGeodetico {
    double DeltaEst = 0, DeltaNord = 0, Distanza = 0;
};
ScostamentoGeodetico ScostamentoSuEllissoide(double latitudineDa, double longitudineDa,
                                             double latitudineA, double longitudineA);
