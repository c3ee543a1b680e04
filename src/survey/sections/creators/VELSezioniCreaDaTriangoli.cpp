#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"

#include "foundation/CADFunzioni.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELLineeSezioni.h"
#include "survey/base/VELRitornaDaGrafica.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoliConLinee.h"
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"

namespace {

const QString Sezione = QStringLiteral("SEZIONI_TRIANGOLI");

int MancaDialogo(ScelteSezioniDaTriangoli&) {
    ScriviMessaggio(
        Traduci("Comando non ancora disponibile: Crea sezioni dall'archivio dei triangoli"));
    return CreazioneAnnullata;
}

DialogoSezioniDaTriangoli DialogoInstallato = MancaDialogo;

} // namespace

ScelteSezioniDaTriangoli LeggiScelteSezioniDaTriangoli() {
    const FileIni ini(FileImpostazioniRilievo());
    ScelteSezioniDaTriangoli s;
    s.DaDisegno = ini.LeggiTesto(Sezione, "TipoLinee", "0").trimmed() == "1";
    s.Aggiungi = ini.LeggiIntero(Sezione, "AggiungiSez", 0) == 1;
    s.MaxDistPunti = ini.LeggiTesto("DISTANZE", "MaxDistPunti", "0.01").trimmed().toDouble();
    return s;
}

void ScriviScelteSezioniDaTriangoli(const ScelteSezioniDaTriangoli& s) {
    FileIni ini(FileImpostazioniRilievo());
    ini.ScriviTesto(Sezione, "TipoLinee", s.DaDisegno ? "1" : "0");
    ini.ScriviIntero(Sezione, "AggiungiSez", s.Aggiungi ? 1 : 0);
    ini.ScriviTesto("DISTANZE", "MaxDistPunti", QString::number(s.MaxDistPunti, 'g', 15));
}

void ImpostaDialogoSezioniDaTriangoli(DialogoSezioniDaTriangoli dialogo) {
    DialogoInstallato = dialogo ? dialogo : MancaDialogo;
}

int CreaSezioniDaTriangoli() {
    ScelteSezioniDaTriangoli scelte = LeggiScelteSezioniDaTriangoli();
    const int esito = DialogoInstallato(scelte);
    return esito == CreazioneEseguita ? EseguiSezioniDaTriangoli(scelte) : esito;
}

int EseguiSezioniDaTriangoli(const ScelteSezioniDaTriangoli& scelte) {
    if (!ControllaMaxDistPunti(scelte.MaxDistPunti))
        return CreazioneAnnullata;
    std::vector<PolilineaLetta> polilinee;
    if (scelte.DaDisegno) {
        polilinee = PolilineeDisegno(SceltaDisegno{}, nullptr);
    } else {
        QString errore;
        if (!LeggiPolilineeDxf(scelte.NomeDxf, "LO", LayerDiNome("SEZIONI0"), polilinee, errore)) {
            MostraMessaggioAvviso(MessaggioErroreDxf(errore), 0);
            return 3;
        }
    }
    const std::vector<LineaSezione> linee = LineeDaPolilinee(polilinee, "A1", 0);
    if (linee.empty()) {
        MostraMessaggioAvviso(Traduci("Attenzione: impossibile trovare le linee di sezione"), 0);
        return 4;
    }
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    Tabella triangoli;
    if (const int esito = ApriTriangoliTaglio(lavoro, triangoli))
        return esito;
    UI().CursoreAttesa(true);
    const EsitoTaglio esito = CreaSezioniDaTriangoliConLinee(
        lavoro, linee, triangoli, scelte.MaxDistPunti, true, scelte.Aggiungi, true);
    triangoli.Abbandona();
    UI().CursoreAttesa(false);
    return ConcludiTaglioSezioni(esito, lavoro, true);
}

int ConcludiTaglioSezioni(EsitoTaglio esito, const QString& nomeLavoro, bool mantieni) {
    switch (esito) {
    case EsitoTaglio::RegistroNonAperto:
        return 5;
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
        DisegnaPlanimetriaSezioni(1, true, false);
        EliminaSezioniTemporanee(nomeLavoro);
    }
    return CreazioneEseguita;
}

void RegistraRitornoSezioniDaTriangoli() {
    RegistraComandoRitorno(RitornoSezioniDaTriangoli, [] { CreaSezioniDaTriangoli(); });
}
