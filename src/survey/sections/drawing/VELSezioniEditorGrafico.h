#pragma once
// The graphic editor of one section: the section is drawn in 2D ("Imposta sezione"), each
// model's profile on its own layer "SZ_" + model name; the user reshapes or redraws the
// polylines with the ordinary commands, and "Aggiorna archivio" writes them back into a
// section table. The editor keeps copies of the job's section, point, triangle and line
// tables from its opening, in a folder of its own (the table editors opened meanwhile keep
// theirs): "Annulla" puts them back, "Ok" lets them go. One editor at a time.
#include "survey/points/VELEditaInputPunti.h"

#include <QString>
#include <QStringList>

// What the open editor holds.
struct StatoEditorGrafico {
    bool Aperto = false;
    QString Origine, Destinazione; // section base names (<job>_<name>)
    QStringList Colonne, Nomi;     // model columns and display names, same order
    // The reference elevation and exaggeration the section was drawn with.
    double Q = 0, F = 1;
    int TipoPuntoSalvato = 0;
    bool Griglia = false; // the construction grid is shown
    CopiaSicurezzaEditor Copia;
};
extern StatoEditorGrafico EditorGrafico;

inline const QString SezioneEditorGrafico = QStringLiteral("SEZIONI_EDITORGRAFICO");
// The last item of the model list.
inline const QString VoceNuovoStrato = QStringLiteral("<  Nuovo  >");

// Opens the editor: the job's models, the layer of the first one current (created red), the
// point style kept and set to 0, the backups taken. False, and nothing changed, when the
// backups could not be taken (the user is told).
bool ApriEditorGrafico();
// Ok (`conferma`) or Annulla: the point style back, the grid removed, the drawing
// regenerated; Annulla puts the tables back as they were at the opening.
void ChiudiEditorGrafico(bool conferma);

// 0 the points of the section lie on one straight line (within ZOV.ini [DISTANZE]
// DistSezioni of the line from the first to the last), 1 the table does not open, 2 it bends.
int ControllaSezioneRettilinea(const QString& nome);

// "Imposta sezione": the 2D drawing of the section (by reference elevation); a section that
// bends is refused ("... più spezzate ..."). True when the editor now edits it.
bool ImpostaSezioneEditor();
// The item of the model list chosen: its layer "SZ_" + name current (created red); the last
// item asks for a new model, added to the origin section. The item to show selected.
int ScegliStratoEditor(int indice);

// "Aggiorna archivio" with its checks and question. True when the destination was written.
bool AggiornaArchivioEditor();
// Writes the visible polylines of the "SZ_" layers back into `destinazione`, placed along
// the line of the first and last points of `origine`, each drawn height y stored as the
// elevation Q + (y - Q) / F it was drawn from. Nothing is written unless some polyline
// names a model of the origin. False done, true failed (the user is told).
bool AggiornaArchivioSezione(const QString& origine, const QString& destinazione, double q,
                             double f);

// ---- The construction grid -------------------------------------------------------------

constexpr int ComandoOrigineGriglia = 965;
// More grid entities than this are refused.
constexpr long long MassimoEntitaGriglia = 1000000;

struct ImpostazioniGrigliaEditor {
    QString Xo = "0", Yo = "0";
    bool Punti = true;
    QString PuntiPassoOriz = "1", PuntiPassoVert = "1";
    int PuntiColore = 0xFFFFFF;
    bool LCont = false;
    QString LContPassoOriz = "1", LContPassoVert = "1";
    int LContColore = 0xFFFFFF;
    bool LTratt = false;
    QString LTrattPassoOriz = "1", LTrattPassoVert = "1";
    int LTrattColore = 0xFFFFFF;
};
ImpostazioniGrigliaEditor LeggiImpostazioniGriglia();
void ScriviImpostazioniGriglia(const ImpostazioniGrigliaEditor& imp);
// The message for a step text (horizontal or vertical) that is no positive number; empty when
// it is one.
QString ControllaPassoGriglia(const QString& testo, bool orizzontale);

// The grid over the drawing extents (plus a tenth beyond the far sides) from the origin moved
// by whole steps next to them: points, or lines of type `tipoLinea` (-2 continuous, -3 dashed),
// on layer 0, owner code 88, not counted, no extents. False with a message for a step not
// above zero or more than MassimoEntitaGriglia entities: nothing drawn.
bool DisegnaGrigliaPuntiEditor(int colore, double passoX, double passoY, double x0, double y0);
bool DisegnaGrigliaLineeEditor(int colore, int tipoLinea, double passoX, double passoY, double x0,
                               double y0);
// "Attiva griglia": the grid drawn again from the stored settings, one regeneration.
bool AttivaGrigliaEditor();
// "Disattiva griglia".
void DisattivaGrigliaEditor();
// "Sposta griglia": operation 965 waits for the new origin.
void AvviaSpostaGriglia();
// Left button: the snapped point becomes the origin (Xo, Yo) and the grid is drawn again;
// right button and Esc: "- Annullato -".
void EditorGraficoOrigineGrigliaMouseDown(int x, int y, int pulsante);
void EditorGraficoOrigineGrigliaKeyDown(int tasto, const QString& rigaComando);
