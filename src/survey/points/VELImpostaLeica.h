#pragma once
// ZOV.ini [SETLEICA]: the implied decimals of the Leica GSI values. A GSI East or North value
// is divided by 10^CoordDec, an elevation by 10^QuotaDec.
struct ImpostazioniLeica {
    int CoordDec = 3;
    int QuotaDec = 3;
};

ImpostazioniLeica LeggiImpostazioniLeica();
void ScriviImpostazioniLeica(const ImpostazioniLeica& impostazioni);
