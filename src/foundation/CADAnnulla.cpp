#include "foundation/CADAnnulla.h"

#include "cad/create/CADFunzioniCerchio.h"
#include "cad/create/CADFunzioniLinea.h"
#include "cad/create/CADTipoLinea.h"
#include "cad/create/CADTratteggio.h"
#include "cad/edit/CADModifica.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

namespace {

constexpr int TipoLineaPieno = -2;
constexpr int RettangoloPieno = 1;
constexpr int RettangoloSelezione = 2;

struct Punto3 {
    double X, Y, Z;
};

// P1 the last point given, P2 the pointer of the rubber band, P3 the first point.
Punto3 PuntoComando(int n) {
    const auto& p = StatoCAD.PuntiComando;
    const int i = (n - 1) * 3;
    return {p[i], p[i + 1], p[i + 2]};
}

bool ComandoConElastico(int comando) {
    switch (comando) {
    case 1:
    case 3:
    case 123:
    case 201:
    case 203:
    case 205:
    case 216:
    case 218:
    case 220:
        return true;
    default:
        return false;
    }
}

// Every selection phase can have its window open, the erase and the hatch boundaries too.
bool ComandoConFinestra(int comando) {
    switch (comando) {
    case 12:
    case 101:
    case 111:
    case 121:
    case 122:
    case 124:
    case 202:
    case 204:
    case 206:
    case 207:
    case 209:
    case 210:
    case 211:
    case 212:
    case 214:
    case 217:
    case 219:
    case 230:
    case 296:
    case 298:
    case 299:
        return true;
    default:
        return false;
    }
}

bool AreaOFaccia(int comando) {
    return comando == 11 || comando == 16;
}

int TipoLineaCorrente() {
    return CalcolaTipoLineaEffettivo(StatoCAD.TipoLineaCorrente, StatoCAD.LayerCorrente);
}

// The rubber band P1-P2 drawn again with the same exclusive-or pen: it disappears.
void CancellaElastico(int tipoLinea) {
    const Punto3 p1 = PuntoComando(1), p2 = PuntoComando(2);
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaLineaTipo(PennaXor, tipoLinea, StatoCAD.LayerCorrente, p1.X, p1.Y, p2.X, p2.Y, 0,
                     TelaSchermo());
}

void CancellaFinestra(int tipo) {
    const Punto3 p1 = PuntoComando(1), p2 = PuntoComando(2);
    DisegnaRettangoloSelezione(ConvertiXSchermo(p1.X), ConvertiYSchermo(p1.Y),
                               ConvertiXSchermo(p2.X), ConvertiYSchermo(p2.Y), tipo);
}

// Removes the preview of the step, if it has one; true when it drew on the screen.
bool CancellaAnteprima(int comando, int passo) {
    if (passo <= 0)
        return false;
    if (ComandoConElastico(comando)) {
        CancellaElastico(TipoLineaPieno);
        return true;
    }
    if (AreaOFaccia(comando)) {
        CancellaElastico(TipoLineaCorrente());
        return true;
    }
    if (comando >= 4 && comando <= 6)
        return CancellaElasticoCerchio();
    if (comando == 101) {
        CancellaFinestra(RettangoloPieno);
        return true;
    }
    // A selection window is on the image only while its flag says so: a view change took it
    // away with the regeneration and left the window open.
    if (ComandoConFinestra(comando) && StatoComando.AnteprimaDisegnata) {
        CancellaFinestra(RettangoloSelezione);
        return true;
    }
    return false;
}

void TogliUltimiRecord(int quanti) {
    for (int i = 0; i < quanti && !StatoCAD.ListaEntita.empty(); ++i)
        StatoCAD.ListaEntita.pop_back();
    --StatoCAD.ContatoreEntita;
}

// A polyline with a single vertex is no polyline: it goes. From two vertices on it stays
// as drawn so far, closed only when the last point given is the first one.
void ConcludiPolilinea(int passo) {
    if (passo == 1) {
        TogliUltimiRecord(2);
        return;
    }
    const int testa = StatoCAD.UltimaTestaCreata;
    const Punto3 p1 = PuntoComando(1), p3 = PuntoComando(3);
    ImpostaChiusuraPolilinea(testa, p1.X, p1.Y, p1.Z, p3.X, p3.Y, p3.Z);
    AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, 'O', StatoCAD.ListaEntita);
}

// The first side is already on the screen: paint it over before removing it.
void TogliAreaConPrimoLato() {
    const InfoEntita& lato = *StatoCAD.ListaEntita.back();
    const Punto3 p1 = PuntoComando(1);
    ImpostaColoreDisegno(StatoCAD.ColoreSfondo, -1);
    DisegnaLineaTipo(PennaCopia, TipoLineaCorrente(), StatoCAD.LayerCorrente, lato.X1, lato.Y1,
                     p1.X, p1.Y, 0, TelaSchermo());
    TogliUltimiRecord(2);
}

void ChiudiArea(int comando) {
    const char tipo = comando == 11 ? 'R' : 'F';
    const int colore = comando == 11 ? StatoCAD.ColoreCorrente : ColoreDaLayer;
    const Punto3 p1 = PuntoComando(1), p3 = PuntoComando(3);
    const int testa = StatoCAD.UltimaTestaCreata;
    UI().CursoreAttesa(true);
    AggiungiLatoEntita(tipo, colore, ' ', p1.X, p1.Y, p1.Z, p3.X, p3.Y, p3.Z, 0, comando,
                       StatoCAD.IdOperazioneAnnulla);
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    // With the display list in use the side goes into it too, so that a replay keeps it.
    const auto lato = [&] {
        DisegnaLineaTipo(PennaCopia, TipoLineaCorrente(), StatoCAD.LayerCorrente, p1.X, p1.Y, p3.X,
                         p3.Y, static_cast<qint32>(StatoCAD.ListaEntita[testa]->Handle),
                         TelaSchermo());
    };
    if (StatoCAD.ModoVisualizzazione == 1) {
        StatoCAD.ModoVisualizzazione = 2;
        lato();
        StatoCAD.ModoVisualizzazione = 1;
    }
    lato();
    AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, tipo, StatoCAD.ListaEntita);
    RiempiEntitaCompletata(testa);
    UI().CursoreAttesa(false);
}

// Returns true when it drew on the screen.
bool ConcludiAreaOFaccia(int comando, int passo) {
    if (passo == 1) {
        TogliUltimiRecord(1);
        return false;
    }
    if (passo == 2)
        TogliAreaConPrimoLato();
    else
        ChiudiArea(comando);
    return true;
}

// The head the command started: nothing to finish when it is not there any more.
bool TestaInCostruzione(char tipo) {
    const int riga = StatoCAD.UltimaTestaCreata;
    const auto& lista = StatoCAD.ListaEntita;
    return riga >= 0 && riga < static_cast<int>(lista.size()) && lista[riga]->Ruolo == 'E' &&
           lista[riga]->Tipo == tipo;
}

// The entity the command was building; true when it drew on the screen.
bool ConcludiEntita(int comando, int passo) {
    if (passo <= 0)
        return false;
    if (comando == 3 && TestaInCostruzione('O'))
        ConcludiPolilinea(passo);
    if (AreaOFaccia(comando) && TestaInCostruzione(comando == 11 ? 'R' : 'F'))
        return ConcludiAreaOFaccia(comando, passo);
    return false;
}

// The idle selection drags its window after the first corner: take the window away.
void AnnullaFinestraInattiva() {
    if (StatoComando.AnteprimaDisegnata)
        CancellaFinestra(RettangoloSelezione);
    TelaSchermo().StilePenna = Qt::SolidLine;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

void AzzeraComando() {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    StatoComando.AnteprimaPolilinea = false;
}

} // namespace

void AnnullaComando() {
    const int comando = StatoComando.Comando;
    const int passo = StatoComando.Passo;
    if (comando == 0 && passo > 0) {
        AnnullaFinestraInattiva();
        return;
    }
    const bool sospeso = StatoCAD.ComandoSospeso.Comando != 0;
    bool disegnato = CancellaAnteprima(comando, passo);
    if (!sospeso)
        disegnato = ConcludiEntita(comando, passo) || disegnato;
    AzzeraComando();
    if (disegnato) {
        TelaSchermo().Rilascia();
        UI().AggiornaAreaDisegno();
    }
    if (!sospeso)
        ScriviMessaggio(Traduci("- Annullato -"));
}
