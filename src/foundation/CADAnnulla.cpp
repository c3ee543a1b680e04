#include "foundation/CADAnnulla.h"

#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr int TipoLineaPieno = -2;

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

// The rubber band P1-P2 drawn again with the same exclusive-or pen: it disappears.
void CancellaElastico(int tipoLinea) {
    const Punto3 p1 = PuntoComando(1), p2 = PuntoComando(2);
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaLineaTipo(PennaXor, tipoLinea, StatoCAD.LayerCorrente, p1.X, p1.Y, p2.X, p2.Y, 0,
                     TelaSchermo());
}

QHash<int, AnnullamentoComando>& AnnullamentiRegistrati() {
    static QHash<int, AnnullamentoComando> annullamenti;
    return annullamenti;
}

// Removes the preview of the step, if it has one; true when it drew on the screen.
bool CancellaAnteprima(int comando, int passo) {
    if (passo <= 0)
        return false;
    if (const auto anteprima = AnnullamentiRegistrati().value(comando).CancellaAnteprima)
        return anteprima(passo);
    if (ComandoConElastico(comando)) {
        CancellaElastico(TipoLineaPieno);
        return true;
    }
    if (comando == 101) {
        DisegnaFinestraComando(RettangoloPieno);
        return true;
    }
    // A selection window is on the image only while its flag says so: a view change took it
    // away with the regeneration and left the window open.
    if (ComandoConFinestra(comando) && StatoComando.AnteprimaDisegnata) {
        DisegnaFinestraComando(RettangoloSelezione);
        return true;
    }
    return false;
}

// The idle selection drags its window after the first corner: take the window away.
void AnnullaFinestraInattiva() {
    if (StatoComando.AnteprimaDisegnata)
        DisegnaFinestraComando(RettangoloSelezione);
    TelaSchermo().StilePenna = Qt::SolidLine;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

void AzzeraComando() {
    StatoComando.ComandoDisegno = 0;
    StatoComando.OperazioneDisegno = 0;
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
    StatoComando.AnteprimaPolilinea = false;
}

// The entity the command was building; true when it drew on the screen.
bool ConcludiEntita(int comando, int passo) {
    if (passo <= 0)
        return false;
    const auto concludi = AnnullamentiRegistrati().value(comando).Concludi;
    return concludi && concludi(passo);
}

} // namespace

void RegistraAnnullamentoComando(int comando, AnnullamentoComando annullamento) {
    AnnullamentiRegistrati().insert(comando, annullamento);
}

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
    if (const auto togliMarche = AnnullamentiRegistrati().value(comando).TogliMarche;
        togliMarche && !sospeso)
        togliMarche();
    const bool creato = ComandoHaCreato();
    AzzeraComando();
    if (disegnato) {
        TelaSchermo().Rilascia();
        UI().AggiornaAreaDisegno();
    }
    // Only a command that was running is cancelled: a zoom or a new command started from
    // the idle drawing has nothing to report.
    if (!sospeso && comando != 0 && !creato)
        ScriviMessaggio(Traduci("- Annullato -"));
}

void SegnaOperazioneDisegno() {
    StatoComando.ComandoDisegno = StatoComando.Comando;
    StatoComando.OperazioneDisegno = StatoCAD.IdOperazioneAnnulla;
}

bool ComandoHaCreato() {
    const int id = StatoComando.OperazioneDisegno;
    if (id == 0 || StatoComando.Comando == 0 || StatoComando.Comando != StatoComando.ComandoDisegno)
        return false;
    const auto& lista = StatoCAD.ListaEntita;
    return std::any_of(lista.rbegin(), lista.rend(),
                       [id](const auto& record) { return record->Operazione == id; });
}

bool InvioOTermina(int tasto, void (*termina)()) {
    if (tasto == TastoEsc)
        termina();
    return tasto == TastoInvio;
}
