#pragma once
// The check of a job's triangles table (conventions shared with the other checks:
// VELControlloDati.h).
//
// ControllaTriangoli brings every triangle back in step with the job's points table: its
// vertex coordinates (XA ... ZC, the elevation from the triangle's model column) and its
// plan and inclined areas (AREA, AREA_INCL). Codes in TMP: "2" the model is not a column of
// the points table, "3" two vertex names are equal, "1" a vertex names no point (the vertex
// becomes 0, 0, 999999.999), "4" no plan area, "5" no inclined area; with the sides pass,
// which runs only when the vertex pass found nothing, "6" two triangles of one model on the
// same vertices (by name or by coordinates), "7" crossing sides, "8" the centroid of one
// inside the other. Result 0 nothing found, 1 found, 255 stopped, -1 the points table
// missing or held by another (two lines in the list) or the table lacks a vertex column,
// -2 a value the table refused (three lines).
#include <QString>
#include <QStringList>

class Tabella;

// The triangles table must be open; the job's points table must not be (it is opened here).
// The caller shows the list ("TRIERRORS_" + job).
int ControllaTriangoli(const QString& nomeLavoro, Tabella& triangoli, bool lati,
                       QStringList& errori);

// Deletes the triangles whose stored AREA is 0 (run the check first so that it is current)
// and packs the table; the number deleted.
int EliminaTriangoliAreaNulla(Tabella& triangoli);
