#pragma once
// What the drawing core needs of the layers above it, and the services' pattern every layer
// declares its own hooks with (ServiziCAD, ServiziRilievo). The core never includes the
// layers above: each service is filled once at start-up by the layer that owns the work (the
// CAD layer's RegistraServiziCAD), and the program refuses to start while one is left empty.
// Calling an empty service is a programming error: it stops the program naming the service,
// never a silent no-op.
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

[[noreturn]] void ServizioMancante(const char* nome);

// What the start-up asks of every service: its name, and whether a layer registered it.
class ServizioElencato {
  public:
    explicit ServizioElencato(const char* nome) : Nome(nome) {}
    ServizioElencato(const ServizioElencato&) = delete;
    ServizioElencato& operator=(const ServizioElencato&) = delete;
    virtual ~ServizioElencato() = default;

    virtual bool Registrato() const = 0;
    const char* NomeServizio() const { return Nome; }

  private:
    const char* Nome;
};

// The services of one layer, in the order they are declared: each adds itself as it is
// made, so that no service escapes the start-up's check.
class ElencoServizi {
  public:
    void Aggiungi(const ServizioElencato& servizio) { Servizi.push_back(&servizio); }
    // The names of the services nobody has registered, in their order.
    QStringList Mancanti() const;

  private:
    std::vector<const ServizioElencato*> Servizi;
};

template <typename Firma> class Servizio;

template <typename Risultato, typename... Argomenti>
class Servizio<Risultato(Argomenti...)> : public ServizioElencato {
  public:
    using Funzione = std::function<Risultato(Argomenti...)>;

    explicit Servizio(const char* nome) : ServizioElencato(nome) {}
    Servizio(const char* nome, ElencoServizi& elenco) : ServizioElencato(nome) {
        elenco.Aggiungi(*this);
    }

    void Registra(Funzione funzione) { Registrata = std::move(funzione); }
    bool Registrato() const override { return static_cast<bool>(Registrata); }
    // What is registered now, for a caller that stands in for it a while and puts it back.
    const Funzione& Attuale() const { return Registrata; }

    Risultato operator()(Argomenti... argomenti) const {
        if (!Registrata)
            ServizioMancante(NomeServizio());
        return Registrata(std::forward<Argomenti>(argomenti)...);
    }

  private:
    Funzione Registrata;
};

struct TServiziDisegno {
    ElencoServizi Elenco;
    // Reads a drawing file into the drawing list in place of the drawing (open mode); false
    // with the reason in `errore`.
    Servizio<bool(const QString& file, QString& errore)> LeggiDisegno{"LeggiDisegno", Elenco};
    // The save question before the drawing is replaced: false when the drawing must stay
    // (the user cancelled, or the save failed).
    Servizio<bool()> ConfermaAbbandono{"ConfermaAbbandonoDisegno", Elenco};
    // "Apri": the save question, then the drawing chosen in the file dialog.
    Servizio<void()> ApriDisegno{"ApriDisegno", Elenco};
    // Moves a clicked point (world units) onto the object snap of the modes set.
    Servizio<void(double& x, double& y, double& z)> AgganciaPunto{"AgganciaPunto", Elenco};
};
extern TServiziDisegno ServiziDisegno;

// The names of the services nobody has registered; empty once every layer did its part.
QStringList ServiziDisegnoMancanti();

// Run, in the order added, each time the drawing tables are made afresh: the layers above
// put back what they keep in those tables (the command registry).
void AggiungiDopoCreazioneListe(std::function<void()> azione);
void EseguiDopoCreazioneListe();
