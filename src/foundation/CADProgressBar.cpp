#include "foundation/CADProgressBar.h"

#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>

namespace {

// The Yes/No question of the Esc check, as every other message box of the program.
bool ConfermaInterruzione(const QString& testo) {
    return MostraMessaggio(testo, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Position / maximum in percent within 0..100; 0 while the maximum is not positive.
int PercentualeBarra(double posizione, double massimo) {
    if (!(massimo > 0))
        return 0;
    // nearbyint rounds ties to even in the default rounding mode.
    const double percento = std::nearbyint(posizione / massimo * 100);
    if (!(percento > 0)) // also a position that is not a number
        return 0;
    return static_cast<int>(std::min(percento, 100.0));
}

} // namespace

CProgressBar::CProgressBar() : TestoConferma(Traduci("Terminare l'operazione?")) {}

CProgressBar::~CProgressBar() {
    if (Mostrata)
        UI().ChiudiBarraProgresso();
}

void CProgressBar::ImpostaTitolo(const QString& testo) {
    Dati.Titolo = testo;
    Aggiorna();
}

void CProgressBar::ImpostaMessaggio(const QString& testo) {
    Dati.Messaggio = testo;
    Aggiorna();
}

void CProgressBar::ImpostaTestoBarra1(const QString& testo) {
    Dati.TestoBarra1 = testo;
    Aggiorna();
}

void CProgressBar::ImpostaTestoBarra2(const QString& testo) {
    Dati.TestoBarra2 = testo;
    Aggiorna();
}

void CProgressBar::Mostra() {
    Dati.DueBarre = DueBarre;
    // A press made before the work started must not stop it.
    if (ControlloEsc)
        UI().EscPremuto();
    Mostrata = true;
    Aggiorna();
}

void CProgressBar::ImpostaPosizioneBarra1(double posizione) {
    PosizioneBarra1 = posizione;
    Dati.Percentuale1 = PercentualeBarra(posizione, MassimoBarra1);
    Aggiorna();
    ControllaEsc();
}

void CProgressBar::ImpostaPosizioneBarra2(double posizione) {
    PosizioneBarra2 = posizione;
    Dati.Percentuale2 = PercentualeBarra(posizione, MassimoBarra2);
    Aggiorna();
    ControllaEsc();
}

// Changes before Mostra are only kept: the window is not on screen yet.
void CProgressBar::Aggiorna() {
    if (Mostrata)
        UI().MostraBarraProgresso(Dati);
}

void CProgressBar::ControllaEsc() {
    if (ControlloEsc && UI().EscPremuto() && ConfermaInterruzione(TestoConferma))
        InterruzioneRichiesta = true;
}
