/*
 * Loads and saves the Leica decimals through one table of keys, so that reading and writing share
 * the same section, names and defaults.
 */
#include "survey/points/VELImpostaLeica.h"

#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

namespace {

// The defaults come from the struct's own initialisers, so a change there is followed here.
constexpr CampoImpostazioni<ImpostazioniLeica> CampiLeica[] = {
    {"SETLEICA", "CoordDec", &ImpostazioniLeica::CoordDec, ImpostazioniLeica{}.CoordDec},
    {"SETLEICA", "QuotaDec", &ImpostazioniLeica::QuotaDec, ImpostazioniLeica{}.QuotaDec},
};
constexpr GruppoImpostazioni<ImpostazioniLeica> GruppoLeica{FileImpostazioniRilievo, CampiLeica};

} // namespace

ImpostazioniLeica LeggiImpostazioniLeica() {
    return GruppoLeica.Leggi();
}

void ScriviImpostazioniLeica(const ImpostazioniLeica& leica) {
    GruppoLeica.Scrivi(leica);
}
