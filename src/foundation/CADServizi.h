#pragma once
// What the drawing core needs of the layers above it. The core never includes them: each
// service is filled once at start-up by the layer that owns the work (the CAD layer's
// RegistraServiziCAD), and the program refuses to start while one is left empty. Calling an
// empty service is a programming error: it stops the program naming the service, never a
// silent no-op.
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

[[noreturn]] void ServizioMancante(const char* nome);

template <typename Firma> class Servizio;

template <typename Risultato, typename... Argomenti> class Servizio<Risultato(Argomenti...)> {
  public:
    explicit Servizio(const char* nome) : Nome(nome) {}

    void Registra(std::function<Risultato(Argomenti...)> funzione) {
        Funzione = std::move(funzione);
    }
    bool Registrato() const { return static_cast<bool>(Funzione); }
    const char* NomeServizio() const { return Nome; }

    Risultato operator()(Argomenti... argomenti) const {
        if (!Funzione)
            ServizioMancante(Nome);
        return Funzione(std::forward<Argomenti>(argomenti)...);
    }

  private:
    const char* Nome;
    std::function<Risultato(Argomenti...)> Funzione;
};

struct TServiziDisegno {
    // Reads a drawing file into the drawing list in place of the drawing (open mode); false
    // with the reason in `errore`.
    Servizio<bool(const QString& file, QString& errore)> LeggiDisegno{"LeggiDisegno"};
    // The save question before the drawing is replaced: false when the drawing must stay
    // (the user cancelled, or the save failed).
    Servizio<bool()> ConfermaAbbandono{"ConfermaAbbandonoDisegno"};
    // "Apri": the save question, then the drawing chosen in the file dialog.
    Servizio<void()> ApriDisegno{"ApriDisegno"};
    // Moves a clicked point (world units) onto the object snap of the modes set.
    Servizio<void(double& x, double& y, double& z)> AgganciaPunto{"AgganciaPunto"};
};
extern TServiziDisegno ServiziDisegno;

// The names of the services nobody has registered; empty once every layer did its part.
QStringList ServiziDisegnoMancanti();

// Run, in the order added, each time the drawing tables are made afresh: the layers above
// put back what they keep in those tables (the command registry).
void AggiungiDopoCreazioneListe(std::function<void()> azione);
void EseguiDopoCreazioneListe();
