#pragma once
// The commands of the image manager (TFPropImm.cpp) and of the raster calibrations that
// take points on the drawing, for the command registry.
#include <QString>

// Command 98 "Apri immagine": a picture chosen and loaded, then the manager on it. Nothing
// with the image list full.
void InserisciImmagine();
// Command 99 "Proprieta' immagine": the manager on the tab of the last "Ok".
void MostraGestioneImmagini();

// The drawing-click step of command 711 (button 0 left, 1 right).
void SelezionaPuntoCalibrazione3P(int x, int y, int pulsante);
// Esc ends that input as the right button does.
void CalibrazioneTrePuntiKeyDown(int tasto, const QString& riga);
// The command of the picking on the drawing.
constexpr int ComandoCalibrazioneTrePunti = 711;

// The drawing-click step of command 710, the N-point calibration's real points (button 0
// left, 1 right), and its Esc.
void SelezionaPuntoCalibrazioneN(int x, int y, int pulsante);
void CalibrazioneNPuntiRasterKeyDown(int tasto, const QString& riga);
constexpr int ComandoCalibrazioneNPuntiRaster = 710;

// The drawing-click step of command 712, the four-point calibration's real points (button 0
// left, 1 right), and its Esc.
void SelezionaPuntoCalibrazioneProiettiva(int x, int y, int pulsante);
void CalibrazioneProiettivaKeyDown(int tasto, const QString& riga);
constexpr int ComandoCalibrazioneProiettiva = 712;
