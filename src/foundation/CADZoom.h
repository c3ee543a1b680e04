#pragma once
// Zoom and pan of the drawing image: the view commands, the stack of saved views, the fits
// that other units call after adding entities, and the view changes of the main window's
// wheel, middle-button drag, Ctrl pan and scroll bars. Every view change ends with a
// regeneration; the commands are transparent, so a line can be zoomed in the middle of it.
#include <QRect>
#include <QString>

// Command codes of the two commands with steps.
constexpr int ComandoZoomFinestra = 101;
constexpr int ComandoPan = 123;
// Command codes of the zooms without steps, under which they are logged for undo.
constexpr int ComandoZoomIn = 102;
constexpr int ComandoZoomOut = 103;
constexpr int ComandoZoomEstensione = 104;
constexpr int ComandoZoomTutto = 105;
// Undo code of zoom previous.
constexpr int AnnullaZoomPrecedente = -12;

// Coarsest scale (world units per pixel) that zoom out and zoom extents allow.
constexpr double ScalaMassimaVista = 1e11;

// The view with its lower-left corner on the window's lower-left corner and the whole window
// inside; the corners may come in any order. A window thinner than the finest scale is
// refused with a message and the scale stays.
void EseguiZoomFinestra(double x1, double y1, double x2, double y2);
// The part of the drawing image (`disegno` pixels) that a window over it, `coperta` (pixels of
// the image), leaves in sight: the largest of the strips on its left, right, top and bottom;
// the whole image when `coperta` misses it, an empty rectangle when it hides all of it.
QRect ParteScoperta(const QSize& disegno, const QRect& coperta);
// The zoom window shown whole and centred in the part of the drawing image that `coperta`
// leaves in sight (ParteScoperta), so that what it frames is not under that window; a
// `coperta` that misses the image, or hides all of it, leaves the plain zoom window. A window
// thinner than the finest scale is refused as there.
void EseguiZoomFinestraScoperta(double x1, double y1, double x2, double y2, const QRect& coperta);
// The view centred on the extents of the visible entities (`tutto` false) or of all of them,
// with a 4% margin; logged for undo when `registraAnnulla`. False, the view unchanged, when
// the drawing has no size to fit.
bool EseguiZoomEstensioneTutto(bool registraAnnulla, bool tutto);
void EseguiZoomEstensione();
void EseguiZoomTutto();
// Zoom by the zoom factor about the view centre.
void EseguiZoomIn();
void EseguiZoomOut();
// Back to the last saved view, which leaves the stack.
void EseguiZoomPrecedente();
// Moves the drawing with the vector from the first point to the second.
void SpostaVista(double x1, double y1, double x2, double y2);
// Pushes the current view onto the stack of saved views.
void MemorizzaVista();
// Shows a drawing just read: the layer and line-type lists, the object counter, and the
// view: for an open (`apri`) every entity in sight, as zoom all leaves it, the display list
// recorded once at that view; for an import the extents fitted to the image. An open takes
// the extents the reader left as those of every entity. Says so in the message list.
void MostraDisegnoCaricato(bool apri);
// Scale that fits the extents inside the drawing image less 4 pixels; with `impostaOrigine`
// the origin leaves 2 pixels before the extents' lower-left corner.
void AdattaScalaEstensione(bool impostaOrigine);

// Zoom-window command (code 101): start, the routed mouse-down (pixel, button 0 left,
// 1 right), mouse-move and key-down (key code and the command line's text) handlers, and
// the step that takes a world point, whether clicked or typed.
void AvviaZoomFinestra();
void GestisciMouseZoomFinestra(int x, int y, int pulsante);
void DisegnaElasticoZoomFinestra(int x, int y);
void GestisciTastiZoomFinestra(int tasto, const QString& testo);
void PuntoZoomFinestra(double x, double y, double z);

// Pan command (code 123), with the same handlers as the zoom window.
void AvviaPan();
void GestisciMousePan(int x, int y, int pulsante);
void DisegnaElasticoPan(int x, int y);
void GestisciTastiPan(int tasto, const QString& testo);
void PuntoPan(double x, double y);

// Wheel turned over the drawing image: zooms in (positive delta) or out by the zoom
// factor, keeping the world point under the pointer pixel (x, y) in place.
void ZoomRotellina(int delta, int x, int y);
// End of a middle-button drag or of a Ctrl pan from the anchor pixel to the pointer pixel:
// a drag that is purely horizontal or purely vertical leaves the view alone.
void SpostaVistaTrascinamento(int xAncora, int yAncora, int x, int y);
// Scroll-bar events with the codes of the bars: 0 line up/left, 1 line down/right, 2 page
// up/left, 3 page down/right, 4 thumb position; other codes are ignored. The thumb is set
// to where the view now lies within the drawing extents.
void ScorriBarraVerticale(int codice);
void ScorriBarraOrizzontale(int codice);
