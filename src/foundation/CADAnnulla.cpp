#include "foundation/CADAnnulla.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"

void AnnullaComando() {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    StatoComando.AnteprimaPolilinea = false;
    if (StatoCAD.ComandoSospeso.Comando == 0)
        ScriviMessaggio(Traduci("- Annullato -"));
}
