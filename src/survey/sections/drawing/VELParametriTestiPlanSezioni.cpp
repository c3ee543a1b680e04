#include "survey/sections/drawing/VELParametriTestiPlanSezioni.h"

#include "foundation/FunzioniVarie.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "survey/jobs/VELFunzioni.h"

#include <cmath>

namespace {

bool LeggiReale(const FileIni& ini, const char* chiave, const char* predefinito, double& valore) {
    bool numero = false;
    valore = ini.LeggiTesto(SezionePlanimetriaSezioni, QString::fromLatin1(chiave),
                            QString::fromLatin1(predefinito))
                 .trimmed()
                 .toDouble(&numero);
    return numero && std::isfinite(valore);
}

} // namespace

bool LeggiImpostazioniPlanimetriaSezioni(ImpostazioniPlanimetriaSezioni& impostazioni) {
    const FileIni ini(FileImpostazioniRilievo());
    const QString& s = SezionePlanimetriaSezioni;
    ImpostazioniPlanimetriaSezioni imp;
    bool numero = false;
    const int scala = ini.LeggiTesto(s, "ScalaTesti", "2000").trimmed().toInt(&numero);
    imp.ScalaTesti = numero ? scala : 2000;
    imp.TuttiStrati = ini.LeggiIntero(s, "TuttiStrati", 0);
    imp.UltimoStrato = ini.LeggiTesto(s, "UltimoStrato");
    imp.Layer = ini.LeggiIntero(s, "Layer", 1);
    imp.ScrittaNomeSez = ini.LeggiTesto(s, "ScrittaNomeSez").trimmed();
    imp.NuovoDisegno = ini.LeggiIntero(s, "NuovoDisegno", 0);
    imp.DisQuotaScon = ini.LeggiBooleano(s, "DisQuotaScon", false);
    imp.DisPunti = ini.LeggiBooleano(s, "DisPunti", false);
    imp.Testi3D = ini.LeggiBooleano(s, "Testi3D", true);
    if (!LeggiReale(ini, "6-HTesto", "1.8", imp.HTestoNome)) {
        MostraMessaggio(MessaggioCampoTesto(CampoHTesto), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!LeggiParametriTestiPlanimetria(imp.Testi, s))
        return false;
    impostazioni = imp;
    return true;
}
