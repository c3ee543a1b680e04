/*
 * Registers, for the dialogs and windows the survey layer asks for through ServiziRilievo, an
 * answer equal to the user closing them, so that code under test runs on without an interface. The
 * CAD layer's services are set first, then the survey's own one by one. Most take the
 * value-initialised result that Annulla gives; the section creators that answer with an int code
 * go through AnnullaCreatore and get CreazioneAnnullata.
 */
#include "support/ServiziAnnullati.h"

#include "survey/base/VELServiziRichiesti.h"
#include "survey/contours/VELDisegnaCurve.h"
#include "survey/dtm/VELCancellaContDiscTri.h"
#include "survey/dtm/VELDTMCopiaCont.h"
#include "survey/dtm/VELDisegnaFacce.h"
#include "survey/dtm/VELDisegnaModelloDigitale.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/dtm/VELImportaDTMdaCurveLiv.h"
#include "survey/earthworks/VELMomentoTrasporto.h"
#include "survey/earthworks/VELPlanimSterriRiporti.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/volumes/VELVolumiCancTriang.h"
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

namespace {

// The section creators' dialogs answer with a code, whose "cancelled" is not 0.
template <typename... Argomenti> void AnnullaCreatore(Servizio<int(Argomenti...)>& servizio) {
    // Annulla would answer int(), that is 0, which is not the cancel code here. The parameter
    // matches int services only, so a service with another result type does not compile.
    servizio.Registra([](Argomenti...) { return CreazioneAnnullata; });
}

} // namespace

void AnnullaServiziRilievo() {
    AnnullaServiziCAD();
    TServiziRilievo& s = ServiziRilievo;
    // The result type is deduced from each service: a bool one answers false, a pointer one null,
    // a void one just returns.
    Annulla(s.VisualizzatoreTabella);
    Annulla(s.DialogoPianoQuotato);
    Annulla(s.DialogoStampaPunti);
    Annulla(s.DialogoStampaTriangoli);
    Annulla(s.DialogoStampaContDisc);
    Annulla(s.DialogoElaboraTriangoli);
    Annulla(s.DialogoDisegnaTriangoli);
    Annulla(s.DialogoDisegnaFacce);
    Annulla(s.DialogoModelloDigitale);
    Annulla(s.EditorClassi);
    Annulla(s.DialogoCancellaContDiscTri);
    Annulla(s.DialogoDTMCurve);
    Annulla(s.DialogoCopiaCont);
    Annulla(s.DialogoCurveLivello);
    Annulla(s.DialogoElevaAssegnaQuote);
    Annulla(s.DialogoScarpate);
    Annulla(s.DialogoProgettaScarpata);
    Annulla(s.DialogoProiezione);
    Annulla(s.FinestraCambiaLayer);
    Annulla(s.DialogoVolumiRicerca);
    Annulla(s.DialogoVolumiCrea);
    Annulla(s.DialogoFigura);
    Annulla(s.DialogoScomponiTri);
    Annulla(s.DialogoRigenModelli);
    Annulla(s.DialogoCancTri);
    Annulla(s.DialogoFalde);
    Annulla(s.DialogoRisagomatura);
    Annulla(s.DialogoAreaMultiplo);
    Annulla(s.DialogoNuoviPuntiSezione);
    Annulla(s.DialogoCalcoloArea);
    Annulla(s.DialogoUgualePendenza);
    Annulla(s.DialogoCompensaSezioni);
    Annulla(s.DialogoStampaSezione);
    Annulla(s.DialogoDisegno2D);
    Annulla(s.DialogoDisegno3D);
    Annulla(s.DialogoPlanimetriaSezioni);
    // These four return int, so Annulla would compile for them too, but answer 0 in place of the
    // cancel code.
    AnnullaCreatore(s.DialogoSezioniDaTriangoli);
    AnnullaCreatore(s.DialogoSezioniDaPoly3D);
    AnnullaCreatore(s.DialogoSezioniDaLineePoly);
    AnnullaCreatore(s.DialogoImportaSezione);
    Annulla(s.DialogoSezioniGriglia);
    Annulla(s.DialogoProfiloMultiplo);
    Annulla(s.DialogoGruppoSezCalcola);
    Annulla(s.DialogoStampaGruppoSez);
    Annulla(s.DialogoCalibrazione);
    Annulla(s.DialogoAllineamentoSquadro);
    Annulla(s.FinestraNuoviPunti);
    Annulla(s.DialogoMomenti);
    Annulla(s.DialogoSterriRiporti);
}
