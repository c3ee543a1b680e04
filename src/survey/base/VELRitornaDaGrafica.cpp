#include "survey/base/VELRitornaDaGrafica.h"

#include "survey/sections/creators/VELSezioniCreaDaLineePoly.h"
#include "survey/sections/creators/VELSezioniCreaDaPoly3D.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/creators/VELSezioniImportaDxf.h"
#include "survey/volumes/VELCalcoloFalde.h"
#include "survey/volumes/VELDividiAreaMultiplo.h"
#include "survey/volumes/VELRisagomatura.h"

#include <map>

namespace {

std::map<int, ComandoRitorno>& Comandi() {
    static std::map<int, ComandoRitorno> comandi{
        {RitornoSezioniDaTriangoli, [] { CreaSezioniDaTriangoli(); }},
        {RitornoSezioniDaPoly3D, [] { CreaSezioniDaPoly3D(); }},
        {RitornoSezioniDaLineePoly, [] { CreaSezioniDaLineeSuEntita(); }},
        {RitornoImportaSezione2D, [] { ImportaSezioneDxf(2, QString(), QString()); }},
        {RitornoImportaSezione3D, [] { ImportaSezioneDxf(3, QString(), QString()); }},
        {RitornoFalde2, [] { CalcolaFalde(0); }},
        {RitornoFalde4, [] { CalcolaFalde(1); }},
        {RitornoDividiAreaMultiplo, [] { DividiAreaMultiplo(); }},
        {RitornoRisagomatura, [] { EseguiRisagomatura(); }},
    };
    return comandi;
}

} // namespace

void RegistraComandoRitorno(int codice, ComandoRitorno comando) {
    if (comando)
        Comandi()[codice] = std::move(comando);
    else
        Comandi().erase(codice);
}

bool EseguiComandoRitorno(int codice) {
    const auto trovato = Comandi().find(codice);
    if (trovato == Comandi().end())
        return false;
    // A copy: the command may register others while it runs.
    const ComandoRitorno comando = trovato->second;
    comando();
    return true;
}
