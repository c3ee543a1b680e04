#include "cad/edit/CADRaccorda.h"

#include "cad/edit/CADTaglia.h"
#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <vector>

namespace {

// A picked line: its rows, its kind's answers and its ends as they were.
struct LineaScelta {
    ModificaEntita M;
    const RisposteTipo* Tipo = nullptr;
    Curva Segmento;
};

// The entity marked `marca` as a line: one straight piece of some plan length whose ends move.
bool LineaMarcata(int marca, int codice, int id, LineaScelta& linea) {
    const int testa = TestaMarcata(marca);
    if (testa < 0)
        return false;
    const RisposteTipo& tipo = RisposteDelTipo(StatoCAD.ListaEntita[testa]->Tipo);
    if (!tipo.Curve || !tipo.SpostaEstremo)
        return false;
    const int fine = FineEntita(testa);
    std::vector<Curva> curve;
    tipo.Curve(testa, fine, curve);
    if (curve.size() != 1 || curve.front().Forma != Curva::Segmento)
        return false;
    const Curva& s = curve.front();
    if (!(CalcolaDistanza2D(s.X1, s.Y1, s.X2, s.Y2) > TolleranzaGeometrica))
        return false;
    linea = {{testa, fine, codice, id}, &tipo, s};
    return true;
}

// The end that goes to the corner: with a pick, the one on the far side of the pick from the
// first end (the part from the first end to the corner stays when the pick lies on it);
// without, the nearer to the corner, the second on a tie.
void AllAngolo(const LineaScelta& linea, double x, double y, const PuntoComando3D* scelta) {
    const Curva& s = linea.Segmento;
    const double primo = CalcolaDistanza2D(s.X1, s.Y1, x, y);
    Prolungamento p;
    p.AllaFine = scelta ? primo > CalcolaDistanza2D(s.X1, s.Y1, scelta->X, scelta->Y)
                        : !(CalcolaDistanza2D(s.X2, s.Y2, x, y) > primo);
    p.X = p.AllaFine ? s.X2 : s.X1;
    p.Y = p.AllaFine ? s.Y2 : s.Y1;
    linea.Tipo->SpostaEstremo(linea.M, p, {x, y});
}

void Annulla() {
    AnnullaMarcheScelta();
    ChiudiComandoDisegno();
}

void NonCorretta() {
    ScriviMessaggio(Traduci("L'entita' selezionata non e' corretta - Selezionare la prima linea"));
}

// A pick: the first line at step 0, the second and the fillet at step 1.
void Scegli(const PuntoComando3D& punto) {
    UI().SvuotaRigaComando();
    if (StatoComando.Passo == 0) {
        TogliMarcheScelta();
        if (ScegliInPunto(punto.X, punto.Y, MarcaScelta, "L") < 0) {
            NonCorretta();
            return;
        }
        ScriviSlot(1, punto);
        ScriviMessaggio(Traduci("RACCORDA: Selezionare la seconda linea"));
        StatoComando.Passo = 1;
        return;
    }
    if (ScegliInPunto(punto.X, punto.Y, MarcaSecondaScelta, "L") < 0) {
        NonCorretta();
        return;
    }
    const PuntoComando3D primo = LeggiSlot(1);
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    ScriviMessaggio(Traduci(RaccordaLinee(ComandoRaccorda, id, primo.X, primo.Y, punto.X, punto.Y)
                                ? "Linee raccordate"
                                : "Impossibile raccordare le linee selezionate"));
    DeselezionaTutto(false);
    RigeneraDisegno(false);
    ConcludiComandoDisegno();
}

} // namespace

bool RaccordaLinee(int codice, int id, double e1, double n1, double e2, double n2) {
    LineaScelta a, b;
    if (!LineaMarcata(MarcaScelta, codice, id, a) ||
        !LineaMarcata(MarcaSecondaScelta, codice, id, b))
        return false;
    const Curva &sa = a.Segmento, &sb = b.Segmento;
    double x = 0, y = 0;
    if (!CalcolaIntersezioneRettaPunti(sa.X1, sa.Y1, sa.X2, sa.Y2, sb.X1, sb.Y1, sb.X2, sb.Y2, x,
                                       y))
        return false;
    const bool suEntrambe =
        ControllaIntersezioneSegmenti(sa.X1, sa.Y1, sa.X2, sa.Y2, sb.X1, sb.Y1, sb.X2, sb.Y2);
    const PuntoComando3D scelta1{e1, n1}, scelta2{e2, n2};
    RegistraEntitaModificata(codice, id, a.M.Testa, a.M.Fine);
    RegistraEntitaModificata(codice, id, b.M.Testa, b.M.Fine);
    AllAngolo(a, x, y, suEntrambe ? &scelta1 : nullptr);
    AllAngolo(b, x, y, suEntrambe ? &scelta2 : nullptr);
    SegnalaEntitaModificate();
    return true;
}

void AvviaComandoRaccorda() {
    AvviaComandoScelta(ComandoRaccorda, "RACCORDA: Selezionare la prima linea", true);
}

void RaccordaMouseDown(int x, int y, int pulsante) {
    if (pulsante == 1)
        Annulla();
    else if (pulsante == 0)
        Scegli({ConvertiXMondo(x), ConvertiYMondo(y), 0});
}

void RaccordaKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, Annulla))
        return;
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    Scegli(mondo);
}

void RegistraAnnullamentoRaccorda() {
    RegistraAnnullamentoComando(ComandoRaccorda, {nullptr, nullptr, AnnullaMarcheScelta});
}
