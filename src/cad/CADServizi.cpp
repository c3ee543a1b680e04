#include "cad/CADServizi.h"

#include "cad/create/CADComandiArco.h"
#include "cad/create/CADComandiCerchio.h"
#include "cad/create/CADComandiEllisse.h"
#include "cad/create/CADComandiLinea.h"
#include "cad/create/CADComandiPunto.h"
#include "cad/create/CADComandiTratteggio.h"
#include "cad/dwg/CADConvertiDwg.h"
#include "cad/edit/CADArrotonda.h"
#include "cad/edit/CADCancella.h"
#include "cad/edit/CADCongela.h"
#include "cad/edit/CADDividi.h"
#include "cad/edit/CADEsplodi.h"
#include "cad/edit/CADLista.h"
#include "cad/edit/CADOffset.h"
#include "cad/edit/CADProprietaMultiplo.h"
#include "cad/edit/CADRaccorda.h"
#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/edit/CADStira.h"
#include "cad/edit/CADTagliaEstendiSpezza.h"
#include "cad/edit/CADUnisci.h"
#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "cad/input/CADOsnap.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "cad/raster/CADDisegnoImmagini.h"
#include "foundation/CADImmaginiRaster.h"
#include "foundation/CADServizi.h"

#include <QImageReader>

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

// How each command that keeps a preview, an entity under construction or pick marks ends
// when cancelled.
void RegistraAnnullamenti() {
    RegistraAnnullamentoLineaPolilinea();
    RegistraAnnullamentoCerchio();
    RegistraAnnullamentoArco();
    RegistraAnnullamentoEllisse();
    RegistraAnnullamentoSpostaDuplicaRuota();
    RegistraAnnullamentoDividi();
    RegistraAnnullamentoOffset();
    RegistraAnnullamentoStira();
    RegistraAnnullamentoRaccorda();
    RegistraAnnullamentoArrotonda();
}

// How the commands over a selection go on when their selection phase ends.
void RegistraFiniSelezione() {
    RegistraFineSelezioneCancella();
    RegistraFineSelezioneSpostaDuplicaRuota();
    RegistraFineSelezioneEsplodi();
    RegistraFineSelezioneTagliaEstendi();
    RegistraFineSelezioneUnisci();
    RegistraFineSelezioneLista();
    RegistraFineSelezioneProprieta();
    RegistraFineSelezioneLayer();
    RegistraFineSelezioneTratteggio();
    RegistraFineSelezionePuntiVertici();
}

// The raster images' drawer under the entities, and pictures of any size the user accepts:
// the image reader's own limit (128 MB) would refuse a large scanned sheet before the
// question about its resolution is asked.
void RegistraImmaginiRaster() {
    RegistraDisegnoImmagini(DisegnaImmagini);
    QImageReader::setAllocationLimit(0);
}

void RegistraServiziDisegno() {
    ServiziDisegno.LeggiDisegno.Registra([](const QString& file, QString& errore) {
        return FileDXFDiTesto(file, errore) && LeggiFileDXF(0, file, errore);
    });
    ServiziDisegno.ConfermaAbbandono.Registra([] { return ConfermaAbbandonoDisegno(); });
    ServiziDisegno.ApriDisegno.Registra(ApriDisegno);
    ServiziCAD.ImportazioneDwg.Registra(ImportaDisegnoDWG);
    ServiziDisegno.AgganciaPunto.Registra(
        [](double& x, double& y, double& z) { CercaPuntoOsnap(-1, x, y, z, x, y); });
}

} // namespace

void RegistraServiziCAD() {
    RegistraTipiEntita();
    RegistraImmaginiRaster();
    RegistraAnnullamenti();
    RegistraFiniSelezione();
    RegistraServiziDisegno();
}
