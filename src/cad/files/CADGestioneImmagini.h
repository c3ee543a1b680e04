#pragma once
// The commands of the image manager (TFPropImm.cpp), for the command registry.

// Command 98 "Apri immagine": a picture chosen and loaded, then the manager on it. Nothing
// with the image list full.
void InserisciImmagine();
// Command 99 "Proprieta' immagine": the manager on the tab of the last "Ok".
void MostraGestioneImmagini();
