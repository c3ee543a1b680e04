#include "cad/edit/CADOffset.h"

#include "cad/edit/CADTaglia.h"
#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADTela.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <cmath>

namespace {

// The distance is the plan distance between slots 1 and 2, whether given by two points or
// typed (then as (0, 0) and (0, d)); it stays there while the picks go on.
double Distanza() {
    const PuntoComando3D a = LeggiSlot(1), b = LeggiSlot(2);
    return CalcolaDistanza2D(a.X, a.Y, b.X, b.Y);
}

void Annulla() {
    TogliElasticoPrimoSecondo(StatoComando.Passo);
    AnnullaMarcheScelta();
    ChiudiComandoDisegno();
}

// The pick of the next entity, its prompt printed.
void AttendiEntita() {
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    UI().SvuotaRigaComando();
    StatoComando.Comando = ComandoOffsetEntita;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    UI().ImpostaCursoreDisegno(CursoreSelezione);
}

void ChiediEntita() {
    ScriviMessaggio(Traduci("Selezionare l'entita'"));
    AttendiEntita();
}

// The distance is set: it is printed and the picks begin. No distance is no offset.
void DistanzaData() {
    const double d = Distanza();
    UI().SvuotaRigaComando();
    if (!(d > TolleranzaGeometrica)) {
        ScriviMessaggio(Traduci("Distanza non valida - Reinserirla"));
        return;
    }
    ScriviDistanza(d);
    AccodaMessaggio("- " + Traduci("Selezionare l'entita'"));
    AttendiEntita();
}

void PrimoPunto(const PuntoComando3D& p) {
    PrimoPuntoComando(p);
    ChiediSecondoPunto("Inserire il secondo punto");
}

void SecondoPunto(const PuntoComando3D& p) {
    ScriviSlot(2, p);
    SegnaPunto(p);
    DistanzaData();
}

// The two points that show which way a polyline runs: symbols in the inverting pen, a circle
// on a square after a click, a larger circle after a typed point.
void MostraVerso(const RisposteTipo& tipo, int testa, bool cliccato) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!tipo.Verso || !tipo.Verso(testa, FineEntita(testa), x1, y1, x2, y2))
        return;
    constexpr int QuadratoCerchio = 96, Cerchio = 33;
    Tela& tela = TelaSchermo();
    tela.ColorePenna = StatoCAD.ColoreEvidenziazione + 255;
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}})
        DisegnaSimboloPunto(PennaXor, cliccato ? QuadratoCerchio : Cerchio, tela, x, y,
                            cliccato ? 3 : 4);
    MostraDisegno();
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
}

// A pick at op 217: an entity with an offset asks for the side; any other loses its mark.
void Scegli(double x, double y, bool cliccato) {
    TogliMarcheScelta();
    const int testa = ScegliInPunto(x, y, MarcaScelta, "*");
    if (testa < 0) {
        ScriviMessaggio(Traduci("Entita' non trovata o non valida"));
        ChiediEntita();
        return;
    }
    const RisposteTipo& tipo = RisposteDelTipo(StatoCAD.ListaEntita[testa]->Tipo);
    if (!tipo.Offset) {
        AnnullaMarcheScelta();
        ScriviMessaggio(Traduci("Impossibile effettuare l'offset dell'entita' selezionata"));
        ChiediEntita();
        return;
    }
    MostraVerso(tipo, testa, cliccato);
    UI().SvuotaRigaComando();
    ScriviMessaggio(Traduci("Selezionare il lato"));
    StatoComando.Comando = ComandoOffsetLato;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(CursorePiano);
}

void Lato(const LatoOffset& lato) {
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    if (!OffsetEntitaSelezionata(lato, ComandoOffset, id, Distanza()))
        ScriviMessaggio(Traduci("Impossibile effettuare l'offset"));
    ChiediEntita();
}

} // namespace

bool OffsetEntitaSelezionata(const LatoOffset& lato, int codice, int id, double distanza) {
    return LavoraSuEntitaScelta(codice, id, [&](const ModificaEntita& m, const RisposteTipo& tipo) {
               return tipo.Offset && tipo.Offset(m, lato, distanza) ? 1 : 0;
           }) > 0;
}

void AvviaComandoOffset() {
    AvviaComandoScelta(ComandoOffset, "OFFSET: Inserire la distanza", true);
}

void OffsetDistanzaMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroOTermina(pulsante, Annulla))
        return;
    if (StatoComando.Passo == 0) {
        const PuntoComando3D p = PuntoCliccato(x, y, 0);
        ScriviPuntoUtente(p);
        PrimoPunto(p);
        return;
    }
    TogliElasticoPrimoSecondo(1);
    SecondoPunto(PuntoCliccato(x, y, 1));
}

// A text without a comma is the distance itself (its size); with one, a point.
void OffsetDistanzaKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, Annulla))
        return;
    if (StatoComando.Passo == 0 && !rigaComando.contains(',')) {
        double valore = 0;
        if (!LeggiRealeDigitato(rigaComando, valore)) {
            ScriviMessaggio(Traduci("Distanza non valida - Reinserirla"));
            UI().SvuotaRigaComando();
            return;
        }
        ScriviSlot(1, {0, 0, 0});
        ScriviSlot(2, {0, valore, 0});
        DistanzaData();
        return;
    }
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    if (StatoComando.Passo == 0) {
        ScriviPuntoDigitato(digitato);
        PrimoPunto(mondo);
        return;
    }
    TogliElasticoPrimoSecondo(1);
    SecondoPunto(mondo);
}

void OffsetDistanzaMouseMove(int x, int y) {
    if (StatoComando.Passo > 0)
        ElasticoSuPuntatore(2, x, y, ElasticoPrimoSecondo);
}

void OffsetEntitaMouseDown(int x, int y, int pulsante) {
    if (ClicSinistroOTermina(pulsante, Annulla))
        Scegli(ConvertiXMondo(x), ConvertiYMondo(y), true);
}

void OffsetEntitaKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, Annulla))
        return;
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    Scegli(mondo.X, mondo.Y, false);
}

// The side point of a click is taken as it is, never snapped.
void OffsetLatoMouseDown(int x, int y, int pulsante) {
    if (ClicSinistroOTermina(pulsante, Annulla))
        Lato({true, ConvertiXMondo(x), ConvertiYMondo(y)});
}

// A text with a comma is a side point, any other a signed number.
void OffsetLatoKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, Annulla))
        return;
    if (rigaComando.contains(',')) {
        PuntoComando3D mondo, digitato;
        if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
            return;
        Lato({true, mondo.X, mondo.Y});
        return;
    }
    double valore = 0;
    if (!LeggiRealeDigitato(rigaComando, valore)) {
        ScriviMessaggio(Traduci("Lato non valido - Reinserirlo"));
        UI().SvuotaRigaComando();
        return;
    }
    Lato({false, 0, 0, valore});
}

void RegistraAnnullamentoOffset() {
    RegistraAnnullamentoComando(ComandoOffset, {TogliElasticoPrimoSecondo, nullptr, nullptr});
    for (int comando : {ComandoOffsetEntita, ComandoOffsetLato})
        RegistraAnnullamentoComando(comando, {nullptr, nullptr, AnnullaMarcheScelta});
}
