/*
 * Reads the stored settings of the plan of sections and turns them into the values the drawing
 * code works with. The table ties each ini key to a member of the typed-in settings and its
 * default, and LeggiImpostazioniPlanimetriaSezioni converts the texts among them to numbers and
 * adds the text parameters.
 */
#include "survey/sections/drawing/VELParametriTestiPlanSezioni.h"

#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "survey/jobs/VELFunzioni.h"

#include <cmath>

namespace {

using Scelte = SceltePlanimetriaSezioni;
// The section name here must stay equal to SezionePlanimetriaSezioni, under which the text
// parameters are read, or the settings would be split over two ini sections.
constexpr CampoImpostazioni<Scelte> CampiPlanimetriaSezioni[] = {
    {"TESTI-PLANIMETRIA-SEZIONI", "ScalaTesti", &Scelte::ScalaTesti, "2000"},
    {"TESTI-PLANIMETRIA-SEZIONI", "TuttiStrati", &Scelte::TuttiStrati, 0},
    {"TESTI-PLANIMETRIA-SEZIONI", "UltimoStrato", &Scelte::UltimoStrato, ""},
    {"TESTI-PLANIMETRIA-SEZIONI", "Layer", &Scelte::Layer, 1},
    {"TESTI-PLANIMETRIA-SEZIONI", "6-HTesto", &Scelte::HTestoNome, "1.8"},
    {"TESTI-PLANIMETRIA-SEZIONI", "ScrittaNomeSez", &Scelte::ScrittaNomeSez, ""},
    {"TESTI-PLANIMETRIA-SEZIONI", "NuovoDisegno", &Scelte::NuovoDisegno, 0},
    {"TESTI-PLANIMETRIA-SEZIONI", "DisQuotaScon", &Scelte::DisQuotaScon, false},
    {"TESTI-PLANIMETRIA-SEZIONI", "DisPunti", &Scelte::DisPunti, false},
};

} // namespace

const GruppoImpostazioni<SceltePlanimetriaSezioni> GruppoPlanimetriaSezioni{
    FileImpostazioniRilievo, CampiPlanimetriaSezioni};

// The result is built in a local copy and assigned at the end, so a refusal leaves the caller's
// settings untouched.
bool LeggiImpostazioniPlanimetriaSezioni(ImpostazioniPlanimetriaSezioni& impostazioni) {
    const SceltePlanimetriaSezioni scelte = GruppoPlanimetriaSezioni.Leggi();
    const QString& s = SezionePlanimetriaSezioni;
    ImpostazioniPlanimetriaSezioni imp;
    bool numero = false;
    // A scale that is not a whole number, such as "2000.5", is not refused but replaced by 2000.
    const int scala = scelte.ScalaTesti.toInt(&numero);
    imp.ScalaTesti = numero ? scala : 2000;
    imp.TuttiStrati = scelte.TuttiStrati;
    imp.UltimoStrato = scelte.UltimoStrato;
    imp.Layer = scelte.Layer;
    imp.ScrittaNomeSez = scelte.ScrittaNomeSez;
    imp.NuovoDisegno = scelte.NuovoDisegno;
    imp.DisQuotaScon = scelte.DisQuotaScon;
    imp.DisPunti = scelte.DisPunti;
    imp.Testi3D = Testi3DPlanimetria.Valore(s);
    imp.HTestoNome = scelte.HTestoNome.toDouble(&numero);
    if (!numero || !std::isfinite(imp.HTestoNome)) {
        MostraMessaggio(MessaggioCampoTesto(CampoHTesto), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!LeggiParametriTestiPlanimetria(imp.Testi, s))
        return false;
    impostazioni = imp;
    return true;
}
