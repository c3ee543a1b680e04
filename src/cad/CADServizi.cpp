#include "cad/CADServizi.h"

#include "cad/create/CADFunzioniCerchio.h"
#include "cad/create/CADFunzioniEllisse.h"
#include "cad/create/CADFunzioniLinea.h"
#include "cad/create/CADFunzioniPunto.h"
#include "cad/create/CADFunzioniTesto.h"
#include "cad/create/CADFunzioniTratteggio.h"
#include "cad/create/CADOsnap.h"
#include "cad/create/CADSelezione.h"
#include "cad/edit/CADArrotonda.h"
#include "cad/edit/CADDividi.h"
#include "cad/edit/CADOffset.h"
#include "cad/edit/CADRaccorda.h"
#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/edit/CADStira.h"
#include "cad/files/CADBlocchi.h"
#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADServizi.h"

namespace {

void RegistraTipiEntita() {
    RegistraTipiLinea();
    RegistraTipoPunto();
    RegistraTipoCerchio();
    RegistraTipoArco();
    RegistraTipoEllisse();
    RegistraTipoTratteggio();
    RegistraTipoTesto();
    RegistraTipoInserimentoBlocco();
}

void RegistraServiziDisegno() {
    ServiziDisegno.LeggiDisegno.Registra([](const QString& file, QString& errore) {
        return FileDXFDiTesto(file, errore) && LeggiFileDXF(0, file, errore);
    });
    ServiziDisegno.ConfermaAbbandonoDisegno.Registra([] { return ConfermaAbbandonoDisegno(); });
    ServiziDisegno.ApriDisegno.Registra(ApriDisegno);
    ServiziDisegno.AgganciaPunto.Registra(
        [](double& x, double& y, double& z) { CercaPuntoOsnap(-1, x, y, z, x, y); });
}

} // namespace

void RegistraServiziCAD() {
    RegistraTipiEntita();
    RegistraAnnullamentoLineaPolilinea();
    RegistraAnnullamentoSpostaDuplicaRuota();
    RegistraAnnullamentoDividi();
    RegistraAnnullamentoOffset();
    RegistraAnnullamentoStira();
    RegistraAnnullamentoRaccorda();
    RegistraAnnullamentoArrotonda();
    RegistraServiziDisegno();
}
