/*
 * Chains the registration functions of the CAD, printing, section and volume units, so that a
 * program makes one call at start-up.
 */
#include "survey/VELServizi.h"

#include "cad/CADServizi.h"
#include "print/CADStampaImmagini.h"
#include "survey/sections/creators/VELSezioniCreaDaLineePoly.h"
#include "survey/sections/creators/VELSezioniCreaDaPoly3D.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/creators/VELSezioniImportaDxf.h"
#include "survey/volumes/VELCalcoloFalde.h"
#include "survey/volumes/VELDividiAreaMultiplo.h"
#include "survey/volumes/VELRisagomatura.h"

void RegistraServiziRilievo() {
    // The CAD services go in first, as the survey entries build on that layer; a new survey
    // registration belongs below.
    RegistraServiziCAD();
    RegistraStampaImmaginiRaster();
    RegistraRitornoSezioniDaTriangoli();
    RegistraRitornoSezioniDaPoly3D();
    RegistraRitornoSezioniDaLineePoly();
    RegistraRitornoImportaSezione();
    RegistraRitornoDividiAreaMultiplo();
    RegistraRitornoFalde();
    RegistraRitornoRisagomatura();
}
