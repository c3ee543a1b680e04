#pragma once
// "PROIETTA POLILINEA SU ZOV" (operation 510): the selected polylines laid on the TIN of one
// model of the current job. Every polyline is cut where it crosses a triangle side; every cut
// and every vertex on the model takes the model's elevation there. The draped points, in
// order along the polyline, can be drawn again (3D points, a 3D polyline, boundary or break
// lines) and written into the job's points table and boundary/break-line table.
//
// The triangles are looked up through a grid over the model; the points and lines of the
// job through hashes of their names and positions. Both give the records the plain scans
// would: every containing triangle in table order, the first point at a position (to three
// decimals), the first line joining two names.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class Tabella;

constexpr int ComandoProiettaPolDTM = 510;

// One triangle of a model: vertices A, B, C.
struct TriangoloProiezione {
    std::array<double, 3> X{}, Y{}, Z{};
};

// A grid over the triangles of one model: the triangles whose plan box meets a segment or
// a point, in table order.
class IndiceTriangoli {
  public:
    explicit IndiceTriangoli(std::vector<TriangoloProiezione> triangoli);
    const std::vector<TriangoloProiezione>& Triangoli() const { return Elenco; }
    // Positions in the list, ascending, of the triangles that may touch segment 1-2.
    void Candidati(double x1, double y1, double x2, double y2, std::vector<int>& esito) const;

  private:
    std::vector<TriangoloProiezione> Elenco;
    double MinX = 0, MinY = 0, Lato = 1;
    int Colonne = 0, Righe = 0;
    std::vector<std::vector<int>> Celle;
    int Colonna(double x) const;
    int Riga(double y) const;
};

// A draped point: its position, its distance along the polyline (plan), and the ordinal
// (1, 2 ...) of its polyline in the run.
struct PuntoProiezione {
    double X = 0, Y = 0, Z = 0;
    double Distanza = 0;
    int Polilinea = 0;
};

int ConfrontaDistanzaProgressiva(const PuntoProiezione& a, const PuntoProiezione& b);

// The draped points of one polyline (plan X, Y and Z of its vertices, segments straight),
// in the order they are found: per segment, per triangle in table order, the crossings of
// sides AB, BC, CA, then the segment's first and last vertex when inside. A point shared
// by several triangles comes once per triangle.
std::vector<PuntoProiezione> ProiettaPolilinea(const std::vector<std::array<double, 3>>& vertici,
                                               int ordinale, const IndiceTriangoli& indice);

// Points in the same place as the one before them (|dX| and |dY| within the tolerance).
bool PuntoCoincidente(const PuntoProiezione& a, const PuntoProiezione& b);

// What the drapes of polylines and of points share.
// The triangles of the model column (upper case), in table order.
std::vector<TriangoloProiezione> TriangoliModello(const Tabella& triangoli, const QString& colonna);
// Opens the job's triangles (which must have records), points and, when given, lines tables;
// false after "Attenzione: impossibile aprire il lavoro" or "Attenzione: non sono stati
// elaborati i triangoli".
bool ApriTabelleProiezione(Tabella& triangoli, Tabella& punti, Tabella* linee);
// The entities whose heads stand at these rows leave the drawing under one undo operation.
void CancellaEntitaProiettate(const std::vector<int>& teste);
// The layer of the redrawn entities, white and continuous when new; the layer list follows.
int LayerProiezione(const QString& nome);
void DisegnaPuntiProiettati(const std::vector<PuntoProiezione>& punti, int layer);
// The end of a drape over the selection: the count printed, the run, its end printed; a run
// that did its work clears the selection; idle drawing regenerated.
void ConcludiSuSelezione(const char* comando, bool (*esegui)());

// What the dialog asks for a run.
struct OpzioniProiettaPol {
    bool CancellaIniziali = false;
    bool Polilinea3D = false;
    bool Punti3D = false;
    bool Contorni = false;      // redraw as boundary lines (CONT)
    bool Discontinuita = false; // redraw as break lines (DISC)
    bool AggiornaPunti = false;
    bool ArchivioContorni = false;
    bool ArchivioDiscontinuita = false;
    QString Layer;
    QString ModelloSorgente;     // display name
    QString ModelloDestinazione; // display name, or "< Nuovo >"
};

// The settings of [PROIETTA_POL_SU_DTM] in ZOV.ini.
struct ImpostazioniProiettaPol {
    bool CancPolIniz = false, RidPol3D = false, RidPunti3D = false, TrasformaCD = false;
    int Cont_Disc = 0;
    bool AggPunti = false, AggCD = false;
    int Arch_Cont_Disc = 0;
};
ImpostazioniProiettaPol LeggiImpostazioniProiettaPol();
void ScriviImpostazioniProiettaPol(const ImpostazioniProiettaPol& i);

// The worker on the selection (mark 1): false when nothing was done (no polyline, a table
// that does not open, no triangles, a new model that could not be added); the selection is
// then as it was.
bool ProiettaPolilineeSuDTM(const OpzioniProiettaPol& opzioni);

// The run from the dialog's Ok: with a selection at once, else the selection phase of 510,
// whose right button runs it.
void AvviaProiettaPolDTM(const OpzioniProiettaPol& opzioni);
// The end of the selection phase of 510.
void ConcludiProiettaPolDTM(int selezionati);
