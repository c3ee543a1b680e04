#pragma once
// The solvers of the coordinate-geometry problems 301 to 312 of "&CALCOLI VARI", and the
// frame they share with the alignment and offset (313):
//  1. with no job open, a point given by name stops the problem ("Nessun lavoro impostato");
//  2. each point given by name is read from the job (its first model's elevation), each
//     missing one told;
//  3. the problem's own checks, each told;
//  4. on any failure the selection is cleared and the drawing regenerated: nothing drawn;
//  5. the new points become point entities, the last of the drawing, in the problem's order;
//  6. the view zooms on the problem and temporary marks (construction lines, new-point
//     symbols, labels "Pa", "Pb", "Pr1" ...) are drawn on the drawing image only;
//  7. with a job open, every point given without a name must be a job point at exactly its
//     East and North (else "impossibile trovare il punto" and the marks stay until the next
//     regeneration); the new-points window then offers the new points for storing;
//  8. the selection is cleared and the drawing regenerated, which wipes the marks.
// Messages are modal boxes, translated.
#include "survey/cogo/VELGeometriaCogo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// A given point as the command hands it over: the name typed (upper case, trimmed), empty
// for a point picked, snapped or typed as coordinates; the position is used only then.
struct PuntoDato {
    QString Nome;
    PuntoCogo Punto;
};

void CalcolaPuntoMedio(const PuntoDato& a, const PuntoDato& b);
// modo 1 from B (302), 2 from A (303).
void CalcolaAllungamento(const PuntoDato& a, const PuntoDato& b, int modo, double lunghezza);
void CalcolaIntersezioneAllineamenti(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p,
                                     const PuntoDato& q);
void CalcolaQuartoPuntoParallelogrammo(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p);
void CalcolaIntersezionePerpendicolare(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p);
void CalcolaSegmentoParallelo(const PuntoDato& a, const PuntoDato& b, double spostamento);
void CalcolaPicchettamentoCurva(const PuntoDato& a, const PuntoDato& b, int picchetti,
                                double raggio);
void CalcolaDivisioneSegmento(int parti, const PuntoDato& a, const PuntoDato& b);
// scelta "O" starts the stakes North of the centre, any other from A.
void CalcolaCerchioTrePunti(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p,
                            int picchetti, const QString& scelta);
void CalcolaArcoTrePunti(const PuntoDato& a, const PuntoDato& b, const PuntoDato& p, int picchetti);
// scelta "D" the solution on the right of A->B, any other on its left.
void CalcolaTrilaterazione(const PuntoDato& a, const PuntoDato& b, const QString& scelta,
                           double distanzaA, double distanzaB);

// The frame, for the solvers of this unit and the alignment and offset.

// A temporary mark, drawn with the copy pen on the drawing image. Lines and symbols take
// (E1, N1) to (E2, N2); a label is `Testo` at (E1, N1); a circle has its centre at (E1, N1)
// and passes through (E2, N2); an arc, on that circle, runs counter-clockwise from (E3, N3)
// to (E4, N4).
struct SegnoProvvisorio {
    enum TipoSegno { LineaGrigia, LineaScura, LineaBianca, NuovoPunto, Etichetta, Cerchio, Arco };
    TipoSegno Stile = LineaGrigia;
    double E1 = 0, N1 = 0, E2 = 0, N2 = 0, E3 = 0, N3 = 0, E4 = 0, N4 = 0;
    QString Testo;
};
SegnoProvvisorio LineaProvvisoria(SegnoProvvisorio::TipoSegno tipo, const PuntoCogo& da,
                                  const PuntoCogo& a);
SegnoProvvisorio SimboloNuovoPunto(const PuntoCogo& p);
SegnoProvvisorio EtichettaPunto(const QString& testo, const PuntoCogo& p);

// What a problem's construction hands to the frame.
struct SoluzioneCogo {
    int Problema = 0;             // the new-points window's problem code, 1..12
    std::vector<PuntoCogo> Nuovi; // in the order they are added and offered
    std::vector<PuntoCogo> Zoom;  // the view shows their box, with a margin
    std::vector<SegnoProvvisorio> Segni;
    std::vector<double> Parametri{0};
    QStringList NomiNuovi; // problem 12: name and note of each new point
};
// The construction gets the given points resolved (East, North, elevation) and returns the
// solution, or nothing after telling why.
using CostruzioneCogo =
    std::function<std::optional<SoluzioneCogo>(const std::vector<PuntoCogo>& dati)>;
// `nessunLavoro`: the text shown when a point is named with no job open.
void RisolviProblemaCogo(const std::vector<PuntoDato>& dati, const QString& nessunLavoro,
                         const CostruzioneCogo& costruisci);

// Checks of a construction, each telling the user when it fails.
bool PuntiDistinti(const PuntoCogo& a, const PuntoCogo& b);
bool NumeroPositivo(int numero);
