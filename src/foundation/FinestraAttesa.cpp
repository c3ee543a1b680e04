#include "foundation/FinestraAttesa.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <optional>

namespace {

// What the window shows; empty while it does not exist.
std::optional<DatiFinestraAttesa> Finestra;

void Apri(int valore, const QString& messaggio, char posizione) {
    if (!Finestra)
        Finestra.emplace();
    Finestra->InBasso = posizione == 'B';
    Finestra->Titolo = StatoCAD.IntestazioneProgramma;
    Finestra->Massimo = valore;
    Finestra->Progresso = 0;
    Finestra->Messaggio = messaggio.trimmed();
    UI().MostraFinestraAttesa(*Finestra);
    UI().CursoreAttesa(true);
}

void Chiudi() {
    Finestra.reset();
    UI().ChiudiFinestraAttesa();
    UI().CursoreAttesa(false);
}

// Actions 1 to 4 change one thing and show the window again, even when it was hidden.
bool Modifica(int azione, int valore, const QString& messaggio) {
    switch (azione) {
    case AttesaMassimo:
        Finestra->Massimo = valore;
        Finestra->Progresso = 0;
        break;
    case AttesaMessaggio:
        Finestra->Messaggio = messaggio;
        break;
    case AttesaProgresso:
        Finestra->Progresso = std::max(Finestra->Progresso, valore);
        break;
    case AttesaTitolo:
        Finestra->Titolo = messaggio;
        break;
    default:
        return false;
    }
    UI().MostraFinestraAttesa(*Finestra);
    return true;
}

} // namespace

bool AggiornaFinestraAttesa(int azione, int valore, const QString& messaggio, char posizione) {
    // A long computation must not die because its wait window failed.
    try {
        if (azione == AttesaApri) {
            Apri(valore, messaggio, posizione);
            return true;
        }
        if (!Finestra)
            return false;
        if (azione == AttesaChiudi) {
            Chiudi();
            return true;
        }
        return Modifica(azione, valore, messaggio);
    } catch (...) {
        return false;
    }
}

FaseAttesa::FaseAttesa(const QString& messaggio, int massimo, int passo)
    : Passo(std::max(passo, 1)) {
    AggiornaFinestraAttesa(AttesaApri, massimo, messaggio);
}

FaseAttesa::~FaseAttesa() {
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
}

void FaseAttesa::Avanza(int posizione) const {
    if (posizione % Passo == 0)
        AggiornaFinestraAttesa(AttesaProgresso, posizione, QString());
}

void FaseAttesa::Fase(const QString& messaggio, int massimo) const {
    AggiornaFinestraAttesa(AttesaMessaggio, 0, messaggio);
    AggiornaFinestraAttesa(AttesaMassimo, massimo, QString());
}

bool InterruzioneConfermata() {
    return UI().EscPremuto() &&
           UI().MessageBox(StatoCAD.IntestazioneProgramma, Traduci("Terminare l'operazione?"),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
}
