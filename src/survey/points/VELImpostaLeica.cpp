#include "survey/points/VELImpostaLeica.h"

#include "platform/FileIni.h"
#include "survey/jobs/VELFunzioni.h"

namespace {

const QString Sezione = QStringLiteral("SETLEICA");

} // namespace

ImpostazioniLeica LeggiImpostazioniLeica() {
    const FileIni ini(FileImpostazioniRilievo());
    ImpostazioniLeica leica;
    leica.CoordDec = ini.LeggiIntero(Sezione, "CoordDec", leica.CoordDec);
    leica.QuotaDec = ini.LeggiIntero(Sezione, "QuotaDec", leica.QuotaDec);
    return leica;
}

void ScriviImpostazioniLeica(const ImpostazioniLeica& leica) {
    FileIni ini(FileImpostazioniRilievo());
    ini.ScriviIntero(Sezione, "CoordDec", leica.CoordDec);
    ini.ScriviIntero(Sezione, "QuotaDec", leica.QuotaDec);
}
