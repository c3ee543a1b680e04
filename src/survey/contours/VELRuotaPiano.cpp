#include "survey/contours/VELRuotaPiano.h"

#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUndo.h"
#include "foundation/CADZoom.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELEditaInputPuntiDxf.h"

#include <QFileInfo>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

using std::numbers::pi;

constexpr int SimboloPunto = 4;
constexpr int DimensioneSimbolo = 8;
// The drawing import of the drawing's points into the new job, asking nothing.
constexpr int VarianteImportaPuntiNascosta = 28;
constexpr double Coincidenza = 1e-7;

// The undo operation the command reserved at its start, and the first point.
int IdRotazione = 0;
PuntoComando3D P1;

void AvviaRuotaPiano(int codice, const char* richiesta) {
    AvviaComandoDisegno(codice, Traduci(richiesta));
    IdRotazione = StatoCAD.IdOperazioneAnnulla;
}

void SelezionaTutto() {
    int selezionate = 0;
    for (const auto& r : StatoCAD.ListaEntita)
        if (r->Ruolo == 'E') {
            r->MarcaSelezione = 1;
            ++selezionate;
        }
    StatoCAD.ContatoreSelezionati = selezionate;
}

// The import works on the current job by its folder and name: for its time the prepared job
// in the scratch folder stands for it, so that nothing of the current job is touched.
class ImportazioneNelPreparato {
  public:
    ImportazioneNelPreparato(const QString& cartella, const QString& nome)
        : Cartella(std::exchange(GlobaliLavoro.CartellaLavori, cartella)),
          Nome(std::exchange(GlobaliLavoro.NomeLavoro, nome)) {}
    ~ImportazioneNelPreparato() {
        GlobaliLavoro.CartellaLavori = Cartella;
        GlobaliLavoro.NomeLavoro = Nome;
    }
    ImportazioneNelPreparato(const ImportazioneNelPreparato&) = delete;
    ImportazioneNelPreparato& operator=(const ImportazioneNelPreparato&) = delete;

  private:
    const QString Cartella, Nome;
};

// The new job of that name made with the drawing's points, in one commit; its name, or empty
// after the message of what went wrong, nothing of the job left.
QString CreaLavoroRuotato(const QString& scelto) {
    if (Tabella archivio; !archivio.Apri(ArchivioLavori())) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei lavori (3)"),
                        MB_OK | MB_ICONWARNING);
        return QString();
    }
    // Nothing of the new job is in the jobs folder before the commit: a stop leaves it either
    // missing, its name free, or whole and listed.
    LavoriNuovi nuovi(Traduci("Salva punti su nuovo lavoro"));
    QString percorso = GlobaliLavoro.CartellaLavori +
                       QFileInfo(scelto).completeBaseName().toUpper() + QStringLiteral(".VEW");
    if (nuovi.Prepara(percorso) != 0)
        return QString();
    const QString nuovo = QFileInfo(percorso).completeBaseName();
    bool importati = false;
    {
        const QFileInfo preparato(nuovi.Preparato(percorso));
        const ImportazioneNelPreparato importazione(preparato.path() + '/', nuovo);
        importati = !ImportaPuntiGraficaDiretto(VarianteImportaPuntiNascosta);
    }
    if (!importati)
        return QString();
    if (nuovi.NominaModelliSenzaNome(percorso) && nuovi.Conferma())
        return nuovo;
    MostraMessaggio(nuovi.Errore(), MB_OK | MB_ICONWARNING);
    return QString();
}

// Yes in the offer: the drawing's points into a new job, which the user may keep current.
void SalvaPuntiSuNuovoLavoro() {
    const QString precedente = GlobaliLavoro.NomeLavoro;
    const QString scelto =
        UI().ScegliFileDaSalvare(Traduci("Scegli lavoro"), GlobaliLavoro.CartellaLavori,
                                 Traduci("Lavori velMAR") + QStringLiteral(" (*.vew)"));
    if (scelto.isEmpty())
        return;
    const QString nuovo = CreaLavoroRuotato(scelto);
    if (nuovo.isEmpty() || !ImpostaLavoroCorrente(nuovo))
        return;
    if (MostraMessaggio(TraduciFormato("Impostare come corrente il lavoro: %s?", {nuovo}),
                        MB_YESNO | MB_ICONQUESTION) == IDNO)
        ImpostaLavoroCorrente(precedente);
    RigeneraDisegno(false);
}

// The offer after the turn; Cancel takes back exactly the turn and the view it had.
void ChiediSalvataggioPuntiRuotati() {
    const int risposta = UI().MessageBox(
        Traduci("Attenzione"),
        Traduci("La planimetria è stata ruotata ed i punti \nnon sono più allineati con "
                "l'archivio numerico.\n\nSelezionare:\nSI per salvare i punti su un nuovo "
                "lavoro\nNO per lasciare la planimetria ruotata senza salvare i punti\nANNULLA "
                "per annullare la rotazione e ripristinare la grafica"),
        MB_YESNOCANCEL | MB_ICONWARNING);
    if (risposta == IDCANCEL) {
        AnnullaOperazione(IdRotazione);
    } else if (risposta == IDYES) {
        SalvaPuntiSuNuovoLavoro();
    }
}

void EseguiRotazione(int codice, const PuntoComando3D& p2) {
    const double o = NormalizzatoUnGiro(CalcolaAngoloDirezione(P1.X, P1.Y, p2.X, p2.Y));
    SelezionaTutto();
    RuotaEntitaSelezionate(codice, IdRotazione, P1.X, P1.Y, P1.Z, AngoloRotazionePiano(codice, o));
    DeselezionaTutto(false);
    // The whole turned drawing in sight: no operation of its own, since undoing the turn
    // gives back the view it had, under the turn's own name.
    EseguiZoomEstensioneTutto(false, true);
    ConcludiComandoDisegno();
    ChiediSalvataggioPuntiRuotati();
}

// A point clicked or typed, echoed by `eco` once taken: P1, then P2 (refused when it
// coincides with P1), which turns the drawing.
template <class Eco> void PrendiPunto(const PuntoComando3D& p, Eco eco) {
    if (StatoComando.Passo == 0) {
        P1 = p;
        SegnaPuntoPreso(p, QStringLiteral("P1"), SimboloPunto, DimensioneSimbolo);
        eco();
        ScriviMessaggio(Traduci("Inserire il secondo punto"));
        StatoComando.Passo = 1;
        return;
    }
    if (std::abs(P1.X - p.X) < Coincidenza && std::abs(P1.Y - p.Y) < Coincidenza) {
        MostraMessaggio(Traduci("Attenzione: i 2 punti coincidono"), MB_OK | MB_ICONWARNING);
        ScriviMessaggio(Traduci("Reinserire il secondo punto:"));
        return;
    }
    SegnaPuntoPreso(p, QStringLiteral("P2"), SimboloPunto, DimensioneSimbolo);
    eco();
    EseguiRotazione(StatoComando.Comando, p);
}

} // namespace

double AngoloRotazionePiano(int codice, double o) {
    o = NormalizzatoUnGiro(o);
    if (codice == ComandoRuotaVerticale)
        return o < pi ? pi / 2 - o : 3 * pi / 2 - o;
    if (o < pi / 2)
        return -o;
    return o < 3 * pi / 2 ? pi - o : 2 * pi - o;
}

void RuotaPianoOrizzontale() {
    AvviaRuotaPiano(ComandoRuotaOrizzontale, "RUOTA ORIZZONTALE: Selezionare il primo punto");
}

void RuotaPianoVerticale() {
    AvviaRuotaPiano(ComandoRuotaVerticale, "RUOTA VERTICALE: Selezionare il primo punto");
}

void RuotaPianoKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, ChiudiComandoDisegno))
        return;
    PuntoComando3D mondo, digitato;
    if (!LeggiPuntoDigitatoORiprova(rigaComando, mondo, digitato))
        return;
    UI().SvuotaRigaComando();
    PrendiPunto(mondo, [&] { ScriviPuntoDigitato(digitato); });
}

void RuotaPianoMouseDown(int x, int y, int pulsante) {
    if (pulsante == PulsanteDestro) {
        ChiudiComandoDisegno();
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    UI().SvuotaRigaComando();
    const PuntoComando3D p = PuntoCliccato(x, y, StatoComando.Passo);
    PrendiPunto(p, [&] { ScriviCoordinate(p.X, p.Y, p.Z); });
}
