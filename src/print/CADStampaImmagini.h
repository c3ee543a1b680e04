#pragma once
// The raster images on a printed page of the drawing.
#include "platform/ImpostazioniIni.h"

class Tela;

// [STAMPA] ImageOptimizer of CAD.INI: the images of a printed page are smoothed.
extern const Impostazione<bool> SmussaImmaginiStampa;

// Prints image `indice` of the image list on the page: its picture resampled once at the
// device resolution of the part of the page it covers (never at its own: a scanned sheet of
// hundreds of millions of pixels would need gigabytes), with its opacity and compositing
// mode, smoothed when `smussa`; then its frames with the page's pen.
void StampaImmagineRaster(int indice, Tela& pagina, bool smussa);
// Fills the drawing print's image hook: every image with a file name that is not frozen, in
// list order, smoothed by SmussaImmaginiStampa.
void RegistraStampaImmaginiRaster();
