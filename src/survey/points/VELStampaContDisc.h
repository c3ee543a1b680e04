#pragma once
// The listing of a job's boundary and break-line table (shape and results: VELStampaPunti.h):
// one row per line with its end points, its kind and, when models are mixed, its model.
#include "survey/points/VELStampaTriangoli.h"

// `dialogo` != 0: the dialog chooses (one model: grouped, `modelli` receives it); 0: `modelli`
// (all when null or empty), grouped when `ordinata` != 0, info on.
int StampaArchivioContDisc(int dialogo, const QString& lavoro, QStringList* modelli, int ordinata);

bool RigheStampaContDisc(const Tabella& linee, const QString& lavoro, const QStringList& modelli,
                         bool ordinata, bool info, QStringList& righe, QString& errore);

// "Contorno" for the kind "C" (trimmed, either case), "Discontinuità" for any other.
QString TipoLineaStampa(const QString& tpl);
