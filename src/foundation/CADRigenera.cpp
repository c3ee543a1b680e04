#include "foundation/CADRigenera.h"

#include "foundation/CADGlobali.h"

#include <utility>

void AggiungiElementoRigenera(int tipo, int stilePenna, qint32 handle, qint32 colore, qint32 valore,
                              const QString& testo, double x1, double y1, double z1, double x2,
                              double y2, double z2) {
    auto elemento = std::make_unique<RFRigen>();
    elemento->Tipo = tipo;
    elemento->StilePenna = stilePenna;
    elemento->Handle = handle;
    elemento->Colore = colore;
    elemento->Valore = valore;
    elemento->Testo = testo;
    // The replay culls segments on X1..X2 without sorting them.
    if ((tipo == 0 || tipo == 1) && x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(z1, z2);
    }
    elemento->X1 = x1;
    elemento->Y1 = y1;
    elemento->Z1 = z1;
    elemento->X2 = x2;
    elemento->Y2 = y2;
    elemento->Z2 = z2;
    StatoCAD.ListaRigenera.push_back(std::move(elemento));
}
