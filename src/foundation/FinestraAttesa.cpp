/*
 * Keeps what two wait windows show and has the interface draw them from that record. The public
 * functions choose the window, Aggiorna routes the action code to an opening, a closing or a
 * single change, and the whole record is then handed over again. A window must be opened before
 * another action on it is accepted. FaseAttesa ties the first window to the lifetime of an object.
 */
#include "foundation/FinestraAttesa.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <optional>

namespace {

// One of the two wait windows: what it shows (empty while it does not exist) and how the
// interface shows and closes it.
struct StatoFinestraAttesa {
    std::optional<DatiFinestraAttesa> Dati;
    // Pointers to members let the same functions serve both windows through different interface
    // calls.
    void (Interfaccia::*Mostra)(const DatiFinestraAttesa&);
    void (Interfaccia::*Chiudi)();
};

StatoFinestraAttesa Prima{
    {}, &Interfaccia::MostraFinestraAttesa, &Interfaccia::ChiudiFinestraAttesa};
StatoFinestraAttesa Seconda{
    {}, &Interfaccia::MostraFinestraAttesa2, &Interfaccia::ChiudiFinestraAttesa2};

// Opening a window that already exists reuses its record and sets its fields afresh.
void Apri(StatoFinestraAttesa& f, int valore, const QString& messaggio, char posizione) {
    if (!f.Dati)
        f.Dati.emplace();
    f.Dati->InBasso = posizione == 'B';
    f.Dati->Titolo = StatoCAD.IntestazioneProgramma;
    f.Dati->Massimo = valore;
    f.Dati->Progresso = 0;
    f.Dati->Messaggio = messaggio.trimmed();
    (UI().*f.Mostra)(*f.Dati);
    UI().CursoreAttesa(true);
}

// The record is emptied before the interface is called, so the window counts as closed even if
// that call throws.
void Chiudi(StatoFinestraAttesa& f) {
    f.Dati.reset();
    (UI().*f.Chiudi)();
    UI().CursoreAttesa(false);
}

// Actions 1 to 4 change one thing and show the window again, even when it was hidden.
bool Modifica(StatoFinestraAttesa& f, int azione, int valore, const QString& messaggio) {
    DatiFinestraAttesa& d = *f.Dati;
    switch (azione) {
    case AttesaMassimo:
        d.Massimo = valore;
        d.Progresso = 0;
        break;
    case AttesaMessaggio:
        d.Messaggio = messaggio;
        break;
    case AttesaProgresso:
        // A lower value leaves the gauge where it is: after 50, a 30 still shows 50.
        d.Progresso = std::max(d.Progresso, valore);
        break;
    case AttesaTitolo:
        d.Titolo = messaggio;
        break;
    default:
        return false;
    }
    (UI().*f.Mostra)(d);
    return true;
}

bool Aggiorna(StatoFinestraAttesa& f, int azione, int valore, const QString& messaggio,
              char posizione) {
    // A long computation must not die because its wait window failed.
    try {
        if (azione == AttesaApri) {
            Apri(f, valore, messaggio, posizione);
            return true;
        }
        // A second closing stops here too, so the hourglass isn't turned off twice for one
        // opening.
        if (!f.Dati)
            return false;
        if (azione == AttesaChiudi) {
            Chiudi(f);
            return true;
        }
        return Modifica(f, azione, valore, messaggio);
    } catch (...) {
        return false;
    }
}

} // namespace

bool AggiornaFinestraAttesa(int azione, int valore, const QString& messaggio, char posizione) {
    return Aggiorna(Prima, azione, valore, messaggio, posizione);
}

bool AggiornaFinestraAttesa2(int azione, int valore, const QString& messaggio, char posizione) {
    // The second window keeps the program's title.
    if (azione == AttesaTitolo)
        return false;
    return Aggiorna(Seconda, azione, valore, messaggio, posizione);
}

// A step below 1 becomes 1, since Avanza takes the remainder by it.
FaseAttesa::FaseAttesa(const QString& messaggio, int massimo, int passo)
    : Passo(std::max(passo, 1)) {
    AggiornaFinestraAttesa(AttesaApri, massimo, messaggio);
}

FaseAttesa::~FaseAttesa() {
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
}

// With step 10 the positions 0, 10 and 20 reach the window, and 11 to 19 do nothing.
void FaseAttesa::Avanza(int posizione) const {
    if (posizione % Passo == 0)
        AggiornaFinestraAttesa(AttesaProgresso, posizione, QString());
}

void FaseAttesa::Fase(const QString& messaggio, int massimo) const {
    AggiornaFinestraAttesa(AttesaMessaggio, 0, messaggio);
    AggiornaFinestraAttesa(AttesaMassimo, massimo, QString());
}

// The question is put only after Esc was typed, so a loop can call this at each turn without
// stopping.
bool InterruzioneConfermata() {
    return UI().EscPremuto() &&
           UI().MessageBox(StatoCAD.IntestazioneProgramma, Traduci("Terminare l'operazione?"),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
}
