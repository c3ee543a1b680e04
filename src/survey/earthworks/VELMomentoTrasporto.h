#pragma once
// Haul moments: where the earth of each fill comes from, how far it travels and what the
// whole movement costs in volume times distance. Two models of the current job are cut into
// common triangles, subdivided until no side exceeds a length, and every fill triangle is
// paired, round after round, with cut triangles by one of five methods, optionally refusing
// paths that cross the job's boundary or break lines of model 1. Every move is a row of the
// moves table; a text report sums them up.
//
// Work tables in the temporary folder, named after the job: `<job>.vem` the split triangles
// (table definition "TRIANGOLISCOMP"), `<job>.vel` the moves ("MOVIMENTI"). The projection
// of the two models runs on a scratch copy of the job's points, triangles and lines in the
// temporary folder: the job's own tables are never written.
//
// Volumes are cubic metres, cut negative ("STERRO"), fill positive ("RIPORTO"); distances
// are plan metres between barycentres; a moment is volume x distance.
#include <QString>

#include <array>
#include <optional>
#include <vector>

// Methods (the dialog's "Metodi di calcolo"): 0 "Minor distanza", 1 "Maggior Est",
// 2 "Maggior Nord", 3 "Primo Est", 4 "Primo Nord".
// Constraints ("Vincoli"): 0 none, 1 boundaries "C" of model 1, 2 break lines "D" of
// model 1, 3 both.
struct SceltaMomento {
    QString Strato1, Strato2; // display names of the two models
    QString LatoTri;          // side limit, metres
    QString VolSpost;         // smallest volume moved, m³
    bool Grafica = true;
    QString Ritardo; // delay after each drawn move, milliseconds
    bool Statistiche = false;
    QString Distanza, Volume; // class widths of the statistics
    int Metodo = 1;
    int Vincoli = 0;
};

// ZOV.ini [Momento] as the dialog shows it: the delay only when graphics are on, the class
// widths only when statistics are on (else empty).
SceltaMomento LeggiImpostazioniMomento();

// What OK of the dialog does before it closes: refreshes `<job>.olt` and `<job>.olw`, the
// copies of the job's triangles and points in the temporary folder, then checks the choice
// (model `indice1`/`indice2` the positions picked in the lists, -1 none). The message shown
// (translated), or nothing when the choice was accepted and written to [Momento]. A copy
// that could not be made refuses the choice ("File di backup non creato").
std::optional<QString> AccettaSceltaMomento(const SceltaMomento& scelta, int indice1, int indice2);

// Results of the driver: 0 done or cancelled; 1 to 15 the failures, each after its message:
// 1 side not above 1e-7, 2 no side, 3 volume not above 0, 4 no volume, 5 distance width
// below 1, 6 volume width not above 0, 7 projection, 8 phase 1, 9 phase 2, 10 phase 3,
// 11 the split triangles not accessible for the sort, 12 phase 4, 13 negative delay,
// 14 distance width not whole, 15 volume width not whole; 16 the user kept the old drawing
// at the save question of the new one (nothing changed).
int EseguiMomentiTrasporto(const SceltaMomento& scelta);
// The dialog, then the computation. Menu "&MOMENTO DI TRASPORTO", command 2614.
int CalcolaMomentiTrasporto();

// Phase 1: the model-1 triangles of `vet` into a new `vem` (NOME their row number from 1),
// with the model-2 elevations of the model-2 triangle on the same three vertex positions.
// 0 done, 1 a table not created or not opened, 2 no triangles.
int CopiaTriangoliMomento(const QString& sezione, const QString& vem, const QString& vet,
                          const QString& modello1, const QString& modello2);
// A split triangle's vertices unrounded: X, Y, Z and the model-2 elevation NZ of A, B, C.
// The table keeps them rounded to its fields; volumes are worked out from these, so that
// the rounding of many small pieces, all the same way, adds up to no imbalance.
using VerticiPrecisi = std::array<double, 12>;
// Phase 2: every triangle halved at its longest side until no side exceeds `lato`; the
// midpoints exact, the table holding them rounded. With `precisi`, the unrounded vertices
// of the rows as written, in table order.
// 0 done, 1 table not opened or not written, 2 table empty.
int ScomponiTriangoliLato(const QString& vem, double lato,
                          std::vector<VerticiPrecisi>* precisi = nullptr);
// Phase 3: barycentres, areas and volumes of the split triangles, their sides drawn on
// layer "Triangoli". The extents of the barycentres come out. With `precisi` (one per row,
// as phase 2 gave them) the computation takes the vertices from there, else as stored.
// False done, true when the table cannot be opened or written.
bool CalcolaBaricentriVolumi(const QString& vem, double& maxE, double& minE, double& maxN,
                             double& minN, const std::vector<VerticiPrecisi>* precisi = nullptr);
// The sort key of `vem` before phase 4, by method; `estesoEst` the east extent of the
// barycentres exceeds the north one.
QString ChiaveOrdinamentoMomento(int metodo, bool estesoEst);
// Phase 4: the moves. 0 done, 1 a table not created, not opened or not written.
int AssegnaMovimenti(const QString& vel, const QString& vem, const QString& vec,
                     const QString& modello1, int vincolo, int metodo, double spostMin,
                     bool grafica, int ritardo);
// Phase 5: the report `<text folder><job>_Momento.txt` from `<prefisso>.VEL` and
// `<prefisso>.VEM`, opened read-only. Widths 0 without statistics.
void ScriviRapportoMomento(const QString& prefisso, int larghezzaDistanza, int larghezzaVolume,
                           int metodo, int vincolo, bool statistiche);
