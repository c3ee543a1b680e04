#pragma once
// The reports of the section group's areas and volumes (VELGruppoSezCalcAreaVolume.h): the
// work table VOLUME_SEZ.TMP as a fixed-width text file, as a printed report and as lines of
// text placed in the drawing at a point the user gives (operation 961 for the volumes, 962
// for the areas). The titles name the job and the two models; the widths are those of the
// table's fields.
#include <QString>
#include <QStringList>

struct ImpostazioniGruppoSezCalcola;
class Tabella;

constexpr int ComandoVolumiGruppoSez = 961;
constexpr int ComandoAreeGruppoSez = 962;

// The whole feature (VELGruppoSezCalcAreaVolume.h): dialog, computation, viewer and outputs.
// Every failure is one message and its code (EsitoGruppoSez); the register keeps what it had,
// and no working copy stays behind.
int CalcolaAreaVolumeGruppoSez(int modo);

// The outputs the dialog chose, after the question "Procedere con le stampe e/o generazione
// del file dxf?": the text file, the printer, then the start of the placing in the drawing.
void EseguiUsciteGruppoSez(int modo, const ImpostazioniGruppoSezCalcola& scelta,
                           const QString& nome1, const QString& nome2);

// The lines of the text file and of the printed report of the open work table (mode 1 its
// volume layout, 2 the area layout).
QStringList RigheFileGruppoSez(const Tabella& tabella, int modo, const QString& lavoro,
                               const QString& nome1, const QString& nome2);
QStringList RigheStampaGruppoSez(const Tabella& tabella, int modo, const QString& lavoro,
                                 const QString& nome1, const QString& nome2);

// The report written into the drawing with its top-left corner at (x, y): the titles one
// and two steps below y, the header five, the rows from seven; height and step from ZOV.ini
// [GRUPPOSEZ_CALCOLA] (HTesto and Dist millimetres at the text scale of Scala). A work table
// that does not open: "Attenzione: errore durante la generazione del dxf", nothing drawn.
void DisegnaRelazioneVolumiGruppoSez(double x, double y);
void DisegnaRelazioneAreeGruppoSez(double x, double y);

// Operations 961 and 962: a click (snapped) or a typed point and Enter places the report
// and ends the operation; the right button and Esc end it with "- Annullato -".
void AreaVolumeGruppoSezMouseDown(int x, int y, int pulsante);
void AreaVolumeGruppoSezKeyDown(int tasto, const QString& rigaComando);
