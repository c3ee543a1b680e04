#pragma once
// A cross section drawn in three dimensions: standing upright on its own plan trace, each
// chosen model a 3D polyline through the section's points at their east and north, with the
// elevation exaggerated by F about the reference elevation Q (z drawn at Q + (z - Q) * F);
// projection lines drop from the profile to Q, and the data rows of the 2D drawing hang in
// the vertical plane of the section below Q (and above the profiles), following the trace.
// One section ("DISEGNA SEZIONE 3D (TP)/(QR)"), saved as PS_<section>.dxf, or every section
// of the register ("DISEGNA SEZIONI 3D..."), each alone in its PS_ file.
//
// Text and band heights are millimetres of paper at the text scale 1:S (h * S / 1000 drawing
// units) unless said otherwise. Entities carry owner code 42, colour and line type by layer,
// and no undo record.
#include "survey/sections/drawing/VELSezioniDisegna2D.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class Tabella;

inline const QString SezioneDisegno3D = QStringLiteral("DISEGNASEZIONI3D");

struct OpzioniProfilo3D {
    bool Orienta = true;          // at survey coordinates; false: the first point at (0, 0)
    bool RiferimentiQuota = true; // elevation ticks on the axis
    int TipoLayer = 0;            // 0 one set of layers, 1 per model
    int UMPend = 0;               // graphic slopes times 10^UMPend
    int DecDist = 2, DecQuote = 2;
    int Scala = 2000;
    double QRif = 0, FattAlt = 1;
};

// A model column of the section with the number of its item in the dialog's model list: the
// rows whose key ends in that number belong to it.
using ModelloSezione3D = std::pair<QString, int>;

// Draws the open section `tabella` (name `sezione`) with its models `modelli`. Each graphic
// slope is written at its interval's plan midpoint and mid drawn elevation, along the
// interval's plan direction, so that it follows sections running any way.
void DisegnaProfiloSezione3D(const QString& lavoro, const QString& sezione,
                             const OpzioniProfilo3D& opzioni, const std::vector<ITesti>& righe,
                             const std::vector<ModelloSezione3D>& modelli, const Tabella& tabella);

// The dialog's settings, ZOV.ini [DISEGNASEZIONI3D].
struct ImpostazioniDisegno3D : ImpostazioniDisegnoSezione {
    bool OrientaSez = true;
};
ImpostazioniDisegno3D LeggiImpostazioniDisegno3D();
void ScriviImpostazioniDisegno3D(const ImpostazioniDisegno3D& imp, bool unaSezione);
// The options the settings give: the first text that is no number gives the dialog's
// message for it in `errore` and false.
bool OpzioniDaImpostazioni3D(const ImpostazioniDisegno3D& imp, OpzioniProfilo3D& opzioni,
                             QString& errore);

// Results as the 2D drawing's: 0 drawn (saved or not), 1 cancelled, 2 new drawing abandoned,
// 3 the section or the register did not open.
int DisegnaSezione3D(int tipo);
int DisegnaGruppoSezioni3D(int tipo);
