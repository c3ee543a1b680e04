#pragma once
// Items [primo, primo + conta) of a list worked in blocks by up to a few threads besides the
// calling one, which takes the blocks' results in their order (Attendi) and says when it has
// used each (Registrato); it works a block itself when no thread has taken it yet. What the
// calling thread does with the results, in order, is what one thread alone would do: the
// threads only make the results sooner. A block is taken only while few are waiting to be
// used, so that the results held at once stay small. Leaving the scope, on an error too,
// stops the threads.
//
// `Blocco` holds a block's results (and whatever its work needs), reused from block to block.
#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// The processors this process may run on: those the system lets it use (a share of the
// machine given to it, as taskset or a container does), not every one the machine has.
int ProcessoriUtilizzabili();

template <class Blocco> class CantiereBlocchi {
  public:
    // The work of one thread on the items [primo, fine) of a block; its own work lists kept
    // from block to block. It may read what every thread reads, and write only its block.
    class Operaio {
      public:
        virtual ~Operaio() = default;
        virtual void Lavora(int primo, int fine, Blocco& blocco) = 0;
    };
    using CreaOperaio = std::function<std::unique_ptr<Operaio>()>;
    // Made ready under the guard, block after block in their order, before it is worked: the
    // place for a sweep whose state passes from block to block. None is needed.
    using Prepara = std::function<void(int primo, int fine, Blocco& blocco)>;

    // `perBlocco` items make a block: by default about a millisecond of an overlay's work.
    CantiereBlocchi(int primo, int conta, CreaOperaio crea, Prepara prepara = {},
                    int perBlocco = 256)
        : Inizio(primo), Conta(conta), ItemPerBlocco(std::max(perBlocco, 1)), Crea(std::move(crea)),
          Preparazione(std::move(prepara)), Proprio(Crea()) {
        const int operai = std::min({ProcessoriUtilizzabili() - 1, MassimoOperai, Blocchi() - 1});
        Operai.reserve(size_t(std::max(operai, 0)));
        // A thread the system does not give leaves its share to the others.
        try {
            for (int k = 0; k < operai; ++k)
                Operai.emplace_back([this] { Lavora(); });
        } catch (const std::system_error&) {
        } catch (...) {
            Ferma();
            throw;
        }
    }
    ~CantiereBlocchi() { Ferma(); }
    CantiereBlocchi(const CantiereBlocchi&) = delete;
    CantiereBlocchi& operator=(const CantiereBlocchi&) = delete;

    int Blocchi() const { return (Conta + ItemPerBlocco - 1) / ItemPerBlocco; }
    // The first item of block b (one past the last one for b = Blocchi()).
    int Primo(int b) const { return Inizio + std::min(b * ItemPerBlocco, Conta); }

    // Block b, worked, for the calling thread to use (and take from) until Registrato(b); an
    // error met working it is thrown here.
    Blocco& Attendi(int b) {
        Posto& p = Posti[size_t(b) % Posti.size()];
        std::unique_lock<std::mutex> chiave(Guardia);
        while (p.Fase != Stato::Fatto) {
            if (ErroreOperaio)
                std::rethrow_exception(ErroreOperaio);
            if (Prossimo == b) {
                Prendi(b);
                chiave.unlock();
                Esegui(b, *Proprio);
                chiave.lock();
                p.Fase = Stato::Fatto;
                break;
            }
            Segnale.wait(chiave);
        }
        if (p.Errore)
            std::rethrow_exception(p.Errore);
        return p.Risultati;
    }

    void Registrato(int b) {
        {
            const std::lock_guard<std::mutex> chiave(Guardia);
            Posti[size_t(b) % Posti.size()].Fase = Stato::Libero;
            Registrati = b + 1;
        }
        Segnale.notify_all();
    }

  private:
    // Two threads working keep pace with the calling one; a third covers a busy machine. None
    // beyond the processors the process may run on: there a thread only takes turns with the
    // others, each turn losing the caches it had, and the calling thread, working the blocks
    // none has taken, finds their results still in its own cache.
    static constexpr int MassimoOperai = 3;
    enum class Stato { Libero, InCorso, Fatto };
    struct Posto {
        Stato Fase = Stato::Libero;
        Blocco Risultati;
        std::exception_ptr Errore;
    };

    void Ferma() {
        {
            const std::lock_guard<std::mutex> chiave(Guardia);
            Fermo = true;
        }
        Segnale.notify_all();
        for (std::thread& t : Operai)
            t.join();
    }

    // Block b taken and made ready: under the guard, in block order.
    void Prendi(int b) {
        ++Prossimo;
        Posto& p = Posti[size_t(b) % Posti.size()];
        p.Fase = Stato::InCorso;
        p.Errore = nullptr;
        // Memory that runs out here is told where the block is awaited.
        try {
            if (Preparazione)
                Preparazione(Primo(b), Primo(b + 1), p.Risultati);
        } catch (...) {
            p.Errore = std::current_exception();
        }
    }

    void Esegui(int b, Operaio& operaio) {
        Posto& p = Posti[size_t(b) % Posti.size()];
        if (p.Errore)
            return;
        try {
            operaio.Lavora(Primo(b), Primo(b + 1), p.Risultati);
        } catch (...) {
            p.Errore = std::current_exception();
        }
    }

    void Lavora() {
        std::unique_ptr<Operaio> operaio;
        try {
            operaio = Crea();
        } catch (...) {
            // Memory that runs out here is told by the calling thread, as anywhere else.
            {
                const std::lock_guard<std::mutex> chiave(Guardia);
                ErroreOperaio = std::current_exception();
            }
            Segnale.notify_all();
            return;
        }
        std::unique_lock<std::mutex> chiave(Guardia);
        for (;;) {
            Segnale.wait(chiave, [&] {
                return Fermo || Prossimo >= Blocchi() || Prossimo < Registrati + int(Posti.size());
            });
            if (Fermo || Prossimo >= Blocchi())
                return;
            const int b = Prossimo;
            Prendi(b);
            chiave.unlock();
            Esegui(b, *operaio);
            chiave.lock();
            Posti[size_t(b) % Posti.size()].Fase = Stato::Fatto;
            Segnale.notify_all();
        }
    }

    const int Inizio, Conta, ItemPerBlocco;
    const CreaOperaio Crea;
    const Prepara Preparazione;
    std::unique_ptr<Operaio> Proprio;
    std::array<Posto, 16> Posti;
    std::mutex Guardia;
    std::condition_variable Segnale;
    int Prossimo = 0, Registrati = 0;
    bool Fermo = false;
    std::exception_ptr ErroreOperaio;
    std::vector<std::thread> Operai;
};

// lavora(primo, fine) on the items [0, conta) in blocks, the blocks shared between this thread
// and the scheduler's: for work where each block writes only its own items' results. Sixteen
// blocks at most, so that for work as light as reading a field the handing over costs nothing.
inline void LavoraABlocchi(int conta, const std::function<void(int, int)>& lavora) {
    struct Nessuno {};
    class Parte : public CantiereBlocchi<Nessuno>::Operaio {
      public:
        explicit Parte(const std::function<void(int, int)>& lavora) : Lavoro(lavora) {}
        void Lavora(int primo, int fine, Nessuno&) override { Lavoro(primo, fine); }

      private:
        const std::function<void(int, int)>& Lavoro;
    };
    CantiereBlocchi<Nessuno> cantiere(
        0, conta, [&] { return std::make_unique<Parte>(lavora); }, {},
        std::max(256, (conta + 15) / 16));
    for (int b = 0; b < cantiere.Blocchi(); ++b) {
        cantiere.Attendi(b);
        cantiere.Registrato(b);
    }
}
