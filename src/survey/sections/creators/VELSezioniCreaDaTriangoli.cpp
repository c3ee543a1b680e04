/*
 * Creates sections by cutting the job's triangles along lines taken from a DXF file or the
 * drawing. CreaSezioniDaTriangoli passes the stored choices through the dialog to
 * EseguiSezioniDaTriangoli, which checks the distance, reads the lines, opens the triangle table
 * and only then starts the cutter. The outcome ends in ConcludiTaglioSezioni, which the grid
 * command calls as well, so a change there touches both commands.
 */
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"

#include "foundation/CADFunzioni.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELLineeSezioni.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoliConLinee.h"
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"

namespace {

constexpr CampoImpostazioni<OrigineSezioni> CampiSezioniDaTriangoli[] = {
    {"SEZIONI_TRIANGOLI", "TipoLinee", &OrigineSezioni::Origine, 0},
    {"SEZIONI_TRIANGOLI", "AggiungiSez", &OrigineSezioni::Aggiungi, 0},
};

} // namespace

const GruppoImpostazioni<OrigineSezioni> ImpostazioniSezioniDaTriangoli{FileImpostazioniRilievo,
                                                                        CampiSezioniDaTriangoli};

ScelteSezioniDaTriangoli LeggiScelteSezioniDaTriangoli() {
    const OrigineSezioni origine = ImpostazioniSezioniDaTriangoli.Leggi();
    ScelteSezioniDaTriangoli s;
    s.DaDisegno = origine.Origine == 1;
    s.Aggiungi = origine.Aggiungi == 1;
    s.MaxDistPunti = ZovIni::MaxDistPunti.Valore().toDouble();
    return s;
}

int CreaSezioniDaTriangoli() {
    ScelteSezioniDaTriangoli scelte = LeggiScelteSezioniDaTriangoli();
    const int esito = ServiziRilievo.DialogoSezioniDaTriangoli(scelte);
    return esito == CreazioneEseguita ? EseguiSezioniDaTriangoli(scelte) : esito;
}

int EseguiSezioniDaTriangoli(const ScelteSezioniDaTriangoli& scelte) {
    if (const QString errore = ControllaMaxDistPunti(scelte.MaxDistPunti); !errore.isEmpty()) {
        MostraMessaggio(errore, MB_OK | MB_ICONWARNING);
        return CreazioneAnnullata;
    }
    std::vector<PolilineaLetta> polilinee;
    if (scelte.DaDisegno) {
        polilinee = PolilineeDisegno(SceltaDisegno{}, nullptr);
    } else {
        QString errore;
        if (!LeggiPolilineeDxf(scelte.NomeDxf, "LO", LayerDiNome("SEZIONI0"), polilinee, errore)) {
            MostraMessaggio(MessaggioErroreDxf(errore), MB_OK | MB_ICONWARNING);
            return 3;
        }
    }
    // The label and the 0 end up as ORIGINE and DISTANZA of the new sections. Each polyline gives
    // one line, so an empty result means that no polyline was read.
    const std::vector<LineaSezione> linee = LineeDaPolilinee(polilinee, "A1", 0);
    if (linee.empty()) {
        MostraMessaggio(Traduci("Attenzione: impossibile trovare le linee di sezione"),
                        MB_OK | MB_ICONWARNING);
        return 4;
    }
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    Tabella triangoli;
    // A non-zero code has already been told to the user, so it is returned without a second
    // message.
    if (const int esito = ApriTriangoliTaglio(lavoro, triangoli))
        return esito;
    UI().CursoreAttesa(true);
    const EsitoTaglio esito = CreaSezioniDaTriangoliConLinee(
        lavoro, linee, triangoli, scelte.MaxDistPunti, true, scelte.Aggiungi, true);
    // The cursor is restored before ConcludiTaglioSezioni, which can open the dialog of the plan
    // drawing.
    UI().CursoreAttesa(false);
    return ConcludiTaglioSezioni(esito, lavoro, true);
}

int ConcludiTaglioSezioni(EsitoTaglio esito, const QString& nomeLavoro, bool mantieni) {
    switch (esito) {
    case EsitoTaglio::RegistroNonAperto:
        return 5;
    // A result of 0 does not prove that sections were made: a stop and a failed write also end
    // with it, and nothing is drawn.
    case EsitoTaglio::Interrotto:
        ScriviMessaggio(Traduci("Elaborazione interrotta: sezioni non modificate"));
        return CreazioneEseguita;
    case EsitoTaglio::NonScritte:
        return CreazioneEseguita;
    case EsitoTaglio::Scritte:
        break;
    }
    if (mantieni) {
        DisegnaPlanimetriaSezioni(0, false, true);
    } else {
        // The drawing needs the temporary sections, so their removal has to come second.
        DisegnaPlanimetriaSezioni(1, true, false);
        EliminaSezioniTemporanee(nomeLavoro);
    }
    return CreazioneEseguita;
}

void RegistraRitornoSezioniDaTriangoli() {
    RegistraComandoRitorno(RitornoSezioniDaTriangoli, [] { CreaSezioniDaTriangoli(); });
}
