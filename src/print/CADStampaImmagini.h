#pragma once
// The raster images on a printed page of the drawing.
class Tela;

// Prints image `indice` of the image list on the page: its picture resampled once at the
// device resolution of the part of the page it covers (never at its own: a scanned sheet of
// hundreds of millions of pixels would need gigabytes), with its opacity and compositing
// mode, smoothed when `smussa`; then its frames with the page's pen.
void StampaImmagineRaster(int indice, Tela& pagina, bool smussa);
// Fills the drawing print's image hook: every image with a file name that is not frozen, in
// list order, smoothed by [STAMPA] ImageOptimizer of CAD.INI.
void RegistraStampaImmaginiRaster();
