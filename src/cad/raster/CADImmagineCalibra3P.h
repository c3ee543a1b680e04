#pragma once
// The placement of a scanned map from three corners of a rectangle aligned with the real
// axes, picked counter-clockwise on the picture: P1 (least East and North), P2 (greatest East,
// least North), P3 (greatest East and North). Only P1 and P3 carry real coordinates; P2 gives
// the direction of the picture's East axis. Apart from any window.
#include <array>

struct InfoImgPtCal;

// Points of the picture less than half a pixel apart are on one pixel, and three points are on
// one line when one of them is less than half a pixel off the line through the other two. A
// turn and two positive scales keep the sense of a figure: picks taken clockwise on the picture
// would need it mirrored, and a P3 not north-east of P1 a picture turned against its P2.
enum class EsitoTrePunti {
    Calcolata,
    TuttiZero,          // the four real values all 0: nothing was typed
    AssiNonDistinti,    // P1 and P3 share their East or their North
    P3NonANordEst,      // P3 has a lesser East or a lesser North than P1
    P1P2Coincidenti,    // P1 and P2 on one pixel
    P1P3Coincidenti,    // P1 and P3 on one pixel
    P2P3Coincidenti,    // P2 and P3 on one pixel
    Allineati,          // P1, P2 and P3 on one line of the picture
    Orari,              // P1, P2 and P3 clockwise on the picture
    RettangoloDegenere, // P3 square to the line P1-P2 at P1: a scale of 0
};

struct RisultatoTrePunti {
    EsitoTrePunti Esito = EsitoTrePunti::TuttiZero;
    double AlfaGon = 0;            // clockwise from the picture's right to P1 -> P2, in [0, 400)
    double ScalaE = 0, ScalaN = 0; // drawing units per pixel
    double OrigineE = 0, OrigineN = 0; // the world place of the picture's lower-left corner
};

// The real North and East of P1 and P3 (n1, e1, n3, e3) with the picture coordinates of
// the three points as the image record holds them.
RisultatoTrePunti CalcolaParametriTrePunti(const std::array<InfoImgPtCal, 3>& punti, double n1,
                                           double e1, double n3, double e3);

// The image manager's rotation (radians counter-clockwise from East of the picture's upward
// edge) of a picture turned clockwise by `alfaGon`.
double RotazioneDaAlfa(double alfaGon);
