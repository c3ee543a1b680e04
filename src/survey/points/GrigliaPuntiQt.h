#pragma once
// What the windows over a job's points table (the points editor, the re-indexing and export
// window) do alike with their grid of points and its tabs of models.
#include <QStringList>

class ModelloPunti;
class QFont;
class QTabBar;
class QTableView;

// The tabs: "Vista totale", then one per model by its display name, in field order; the
// grid's titles are set on the way (`fissi`: those of NUM, DESCRIZION, EST and NORD). The
// first tab is current; the tab bar says nothing of the change.
void RiempiPagineModelli(QTabBar* pagine, ModelloPunti& griglia, const QStringList& fissi);
// On the tab of the model with this display name only the point's name and coordinates, the
// model's column and its note show.
void MostraColonneModello(QTableView* vista, const ModelloPunti& griglia, const QString& pagina);
// The grid and its column titles in the font, the columns widened to them.
void ApplicaFontGriglia(QTableView* vista, const QFont& font);
