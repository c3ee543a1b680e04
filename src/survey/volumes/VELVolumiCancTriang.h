#pragma once
// Deleting the triangles of one model of the current job that carry only cut or only fill,
// from "V&OLUMI" > "OPZIONI &AVANZATE": "&CANCELLA TRIANGOLI SOLO STERRO..." (Segno -1, or any
// value up to 0) and "CA&NCELLA TRIANGOLI SOLO RIPORTO..." (Segno +1, any value above 0). The
// triangles are deleted, or kept with unknown elevations and no area or volume. It acts on
// triangles whose cut and fill a volume computation or a projection filled; the triangle table
// is rewritten once, whole, so that a failure leaves it as it was.
#include <QString>

#include <optional>

class Tabella;

// What the dialog "Cancella triangoli" (TFinVolumiCancTri) chose: the model's display name
// and the mode, 0 "Elimina triangoli" or 1 "Annulla le quote ai triangoli".
struct SceltaCancTri {
    QString Strato;
    int Modo = 1;
};

enum EsitoCancTri {
    CancTriFatta = 0,
    CancTriAnnullata = 1,
    CancTriNo = 2,           // the question was answered No
    CancTriSenzaTabella = 3, // "Attenzione: impossibile accedere all'archivio dei triangoli"
    CancTriSenzaModello = 4, // "Attenzione: impossibile accedere allo strato/modello specificato"
};

// The cut and fill of a row of a triangle table, read by field position: |STERRO| and
// |RIPORTO| of the whole triangle and the sums of the absolute values of its three parts
// (STERRO1 .. 3, RIPORTO1 .. 3), filled where the surfaces cross inside it.
class SterroRiportoRiga {
  public:
    explicit SterroRiportoRiga(const Tabella& triangoli);
    void Leggi(int riga);
    double Sterro0 = 0, Riporto0 = 0, SterroPezzi = 0, RiportoPezzi = 0;

  private:
    const Tabella& T;
    int Sterro[4], Riporto[4];
};

// Whether the row carries only cut (segno <= 0) or only fill (segno > 0): by the whole
// triangle's cut and fill, or where both are below 1e-7 by the sums of its three parts.
bool TriangoloSoloSterroRiporto(const SterroRiportoRiga& volumi, int segno);
bool TriangoloSoloSterroRiporto(const Tabella& triangoli, int riga, int segno);

// The operation without the dialog: the question, then the rewrite.
int CancellaTriangoli(int segno, const SceltaCancTri& scelta);

// The dialog, then the operation.
int CancellaTriangoliSterroRiporto(int segno);
