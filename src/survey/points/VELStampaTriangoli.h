#pragma once
// The listing of a job's triangles table (shape and results: VELStampaPunti.h), reduced
// (number, vertices, plan and inclined area) or complete, with the vertex coordinates and
// what lets a reader check each area by hand: plan and space sides, perimeter, heights on
// side AB, Heron's radicand and the base-times-height products. The job's triangles are
// checked first and their errors shown in the text window; the listing follows in any case,
// with the coordinates and areas the check refreshed.
#include "foundation/CADServizi.h"

#include <QString>
#include <QStringList>

class Tabella;

// What "Stampa archivio dei triangoli" chose. The dialog keeps ZOV.ini [STAMPE] DecAree,
// DecQuote, Ordinata, Info and TriangoliTuttiStrati itself.
struct SceltaStampaTriangoli {
    bool Tutti = true; // all models, else the one below, by its display name
    QString Modello;
    bool Ordinata = false;
    bool Info = false;
};

// The listing dialog of the triangles or of the lines (ServiziRilievo).
using DialogoStampaTriangoli =
    Servizio<bool(const QStringList& nomi, SceltaStampaTriangoli& scelta)>;

// The models, grouping and info of a listing of the triangles or of the lines: with `dialogo`
// its choice (one model: grouped, `modelli` receives it; all: every model column of the
// job); without, `elenco` (all when empty) and the caller's grouping with info on. False when
// the dialog is cancelled.
bool ScegliModelliStampa(const DialogoStampaTriangoli* dialogo, const QString& lavoro,
                         QStringList* modelli, QStringList& elenco, bool& ordinata, bool& info);

// `dialogo` != 0: the dialog chooses (one model: `modelli`, when given, receives it, and the
// listing is grouped); 0: `modelli` (all when null or empty), grouped when `ordinata` != 0,
// info on. `tipo` 1 reduced, any other complete.
int StampaArchivioTriangoli(int dialogo, const QString& lavoro, QStringList* modelli, int tipo,
                            int ordinata);

// The report lines of the open triangles table; false with the reason when a field is missing.
struct OpzioniStampaTriangoli {
    bool Ridotta = true;
    bool Ordinata = false;
    bool Info = false;
};
bool RigheStampaTriangoli(const Tabella& triangoli, const QString& lavoro,
                          const QStringList& modelli, const OpzioniStampaTriangoli& opzioni,
                          QStringList& righe, QString& errore);

// The cells of the complete listing that follow the vertex names, for one triangle: the nine
// coordinates, LP_AB, LP_BC, LP_CA, P, LI_AB, LI_BC, LI_CA, H_P, H_I (15 significant
// digits), Heron's text and the two products (lengths with `decimali` decimals). A side AB of
// no length leaves its height and its product empty.
QStringList CelleCalcoloTriangolo(const double vertici[9], double area, double areaInclinata,
                                  int decimali);
