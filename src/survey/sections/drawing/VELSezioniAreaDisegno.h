#pragma once
// The area report in the drawing: the work table AREA_SEZ.TMP (VELSezioniArea.h), in the
// layout its last computation gave it, written as lines of text laid out like the text
// file, under the titles that ZOV.ini [SEZIONI_CALCOLA] names (NomeSez, Q1, Q2: whoever
// computed last wrote them). Text height h = Scala * HTesto / 1000 and line step
// d = Scala * Dist / 1000 drawing units. Every line is a horizontal text of height h, on the
// current layer, in the current colour and text style, owner code 42 (the job's survey
// drawings), with no undo record.
#include <QList>
#include <QString>

// The operation that waits for the report's top-left point after an area computation.
constexpr int ComandoAreaSezione = 960;

// Starts operation 960: the prompt "SEZIONI - CALCOLO AREA: Inserire il punto iniziale del
// dxf (e,n,q)" (or "(n,e,q)"), the command line emptied, the pen white, the cursor by the
// snap state.
void AvviaRelazioneAreaSezione();

// Writes the report with its top-left corner at (x, y), drawing units: the first line's base
// lies one step below y. `xFine` becomes x plus the length of the longest line, `yFine` the
// base of the next free line; both are left alone when nothing is drawn: a work table that
// does not open ("Attenzione: errore durante la generazione del dxf") or text sizes in the
// settings the report cannot use (ControllaTestiArea). The drawing is regenerated.
void DisegnaRelazioneAreaSezione(double x, double y, double& xFine, double& yFine);

// Operation 960's steps: a left click (pixel; snapped) or a point typed in the command line
// and Enter places the report and ends the operation; a text that is not a point says
// "Punto non valido - Reinserirlo" and the operation keeps waiting; the right button and Esc
// end it with "- Annullato -".
void AreaSezioneMouseDown(int x, int y, int pulsante);
void AreaSezioneKeyDown(int tasto, const QString& rigaComando);

class Tabella;
struct UsciteRelazione;

// What the reports placed in the drawing share. A report is lines from the top (titles,
// header, rows); PassiDopo is the number of line steps to the next one.
struct LineaRelazione {
    QString Testo;
    int PassiDopo = 1;
};
// The work table of a report opened and the text height `h` and line step `d` in drawing
// units at the scale 1:`scala`; false, after "Attenzione: errore durante la generazione del
// dxf" or the refusal of sizes the report cannot use (ControllaTestiArea), otherwise.
bool ApriRelazioneDisegno(const QString& tabella, const UsciteRelazione& uscite, int scala,
                          Tabella& t, double& h, double& d);
// The lines as horizontal texts of height `h` from (x, y) down, one step `d` below y first,
// in the wait window "Generazione dxf in corso..." (the rows after the first three count);
// the drawing is regenerated. `y` becomes the base of the next free line; the length of the
// longest line is returned.
double DisegnaLineeRelazione(const QList<LineaRelazione>& linee, double x, double& y, double h,
                             double d);
// The steps of an operation that waits for a report's top-left point, `scrivi` placing it;
// the operation ends once the report is placed.
using ScrittoreRelazione = void (*)(double x, double y);
void PassoRelazioneMouseDown(int x, int y, int pulsante, ScrittoreRelazione scrivi);
void PassoRelazioneKeyDown(int tasto, const QString& rigaComando, ScrittoreRelazione scrivi);
