#pragma once
// Plans of a sheet laid side by side in rows: each plan starts a gap east of the one before,
// its top on the row's top; after `perRiga` plans the next row starts at the gap from X 0,
// a gap below the lowest point of the row. Coordinates are drawing units; the first row's
// top is Y 0.
class TavolaAffiancata {
  public:
    // A count below 1 read from a hand-edited file counts as 1.
    TavolaAffiancata(double distanza, int perRiga);

    // The corner (west edge, top) of the next plan.
    void ProssimoPiano(double& xSinistra, double& yAlto);
    // The plan just placed reached `xDestra` east and `yBasso` south; a plan that drew
    // nothing passes back the corner it got, so that the next one starts a further gap east.
    void PianoPosato(double xDestra, double yBasso);

  private:
    double Distanza;
    int PerRiga;
    double X = 0, Y = 0, BassoRiga = 0, AltoPiano = 0;
    int Posati = 0;
};
