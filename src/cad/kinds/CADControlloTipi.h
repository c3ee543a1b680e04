#pragma once
// Each kind's own checks of the drawing check, its `Controlla` answer: the findings of the
// entity whose head is at `testa` and the repairs allowed; each returns the row after the
// last record it examined (the list's size ends the walk).
class ControlloDisegno;

int ControllaPunto(ControlloDisegno& c, int testa);
int ControllaLinea(ControlloDisegno& c, int testa);
int ControllaPolilinea(ControlloDisegno& c, int testa);
int ControllaContorno(ControlloDisegno& c, int testa); // areas and 3D faces
int ControllaCerchio(ControlloDisegno& c, int testa);
int ControllaArco(ControlloDisegno& c, int testa);
int ControllaEllisse(ControlloDisegno& c, int testa);
int ControllaTesto(ControlloDisegno& c, int testa);
int ControllaTratteggio(ControlloDisegno& c, int testa);
int ControllaInserimento(ControlloDisegno& c, int testa);
