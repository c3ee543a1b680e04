// The block scheduler: the calling thread takes every block's results in order, as one
// thread alone would make them, also with no thread besides it, and an error met in a block
// reaches it there.
#include "platform/CantiereBlocchi.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// Each item's square, with the block's first item as made ready in block order.
struct QuadratiBlocco {
    int Preparato = -1;
    std::vector<long long> Quadrati;
};

class OperaioQuadrati : public CantiereBlocchi<QuadratiBlocco>::Operaio {
  public:
    explicit OperaioQuadrati(int guasto) : Guasto(guasto) {}
    void Lavora(int primo, int fine, QuadratiBlocco& blocco) override {
        blocco.Quadrati.clear();
        for (int i = primo; i < fine; ++i) {
            if (i == Guasto)
                throw std::runtime_error("guasto");
            blocco.Quadrati.push_back(static_cast<long long>(i) * i);
            // Some blocks take longer, so that the threads finish out of order.
            if (i % 700 == 0)
                std::this_thread::yield();
        }
    }

  private:
    const int Guasto;
};

// While it lives, the calling thread may run on one processor only, the first it could run
// on, as a process given one processor of the machine; then on those it had.
class UnSoloProcessore {
  public:
    UnSoloProcessore() {
        CPU_ZERO(&Prima);
        if (sched_getaffinity(0, sizeof(Prima), &Prima) != 0)
            return;
        cpu_set_t uno;
        CPU_ZERO(&uno);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &Prima)) {
                CPU_SET(c, &uno);
                break;
            }
        Attivo = sched_setaffinity(0, sizeof(uno), &uno) == 0;
    }
    ~UnSoloProcessore() {
        if (Attivo)
            sched_setaffinity(0, sizeof(Prima), &Prima);
    }
    UnSoloProcessore(const UnSoloProcessore&) = delete;
    UnSoloProcessore& operator=(const UnSoloProcessore&) = delete;
    bool Attivo = false;

  private:
    cpu_set_t Prima;
};

} // namespace

TEST(CantiereBlocchi, OgniBloccoArrivaInOrdineComeLoFaUnFiloSolo) {
    const struct {
        int Primo, Conta;
        bool UnProcessore;
    } casi[] = {{0, 0, false},     {0, 1, false}, {7, 255, false}, {7, 256, false}, {7, 257, false},
                {3, 20000, false}, {0, 1, true},  {7, 257, true},  {3, 20000, true}};
    for (const auto& caso : casi) {
        std::optional<UnSoloProcessore> unProcessore;
        if (caso.UnProcessore) {
            unProcessore.emplace();
            ASSERT_TRUE(unProcessore->Attivo);
            // The calling thread alone works every block.
            EXPECT_EQ(ProcessoriUtilizzabili(), 1);
        }
        std::vector<int> preparati;
        CantiereBlocchi<QuadratiBlocco> cantiere(
            caso.Primo, caso.Conta, [] { return std::make_unique<OperaioQuadrati>(-1); },
            [&](int primo, int, QuadratiBlocco& blocco) {
                preparati.push_back(primo);
                blocco.Preparato = primo;
            });
        std::vector<long long> visti;
        for (int b = 0; b < cantiere.Blocchi(); ++b) {
            const QuadratiBlocco& blocco = cantiere.Attendi(b);
            EXPECT_EQ(blocco.Preparato, cantiere.Primo(b));
            visti.insert(visti.end(), blocco.Quadrati.begin(), blocco.Quadrati.end());
            cantiere.Registrato(b);
        }
        EXPECT_EQ(cantiere.Primo(cantiere.Blocchi()), caso.Primo + caso.Conta);
        std::vector<long long> attesi;
        for (int i = caso.Primo; i < caso.Primo + caso.Conta; ++i)
            attesi.push_back(static_cast<long long>(i) * i);
        EXPECT_EQ(visti, attesi) << caso.Conta;
        // Made ready once each, in block order.
        ASSERT_EQ(int(preparati.size()), cantiere.Blocchi());
        for (int b = 0; b < cantiere.Blocchi(); ++b)
            EXPECT_EQ(preparati[size_t(b)], cantiere.Primo(b));
    }
}

// A failure while a block is worked or made ready is thrown where that block is awaited, the
// blocks before it delivered whole; leaving the scope then stops the threads.
TEST(CantiereBlocchi, UnErroreNelBloccoArrivaDoveLoSiAttende) {
    for (const bool nellaPreparazione : {false, true}) {
        const int guasto = 5000;
        const auto prepara = [&](int primo, int fine, QuadratiBlocco&) {
            if (nellaPreparazione && primo <= guasto && guasto < fine)
                throw std::bad_alloc();
        };
        CantiereBlocchi<QuadratiBlocco> cantiere(
            0, 20000,
            [&] { return std::make_unique<OperaioQuadrati>(nellaPreparazione ? -1 : guasto); },
            prepara);
        int b = 0;
        for (; cantiere.Primo(b + 1) <= guasto; ++b) {
            EXPECT_EQ(cantiere.Attendi(b).Quadrati.size(),
                      size_t(cantiere.Primo(b + 1) - cantiere.Primo(b)));
            cantiere.Registrato(b);
        }
        if (nellaPreparazione)
            EXPECT_THROW(cantiere.Attendi(b), std::bad_alloc);
        else
            EXPECT_THROW(cantiere.Attendi(b), std::runtime_error);
    }
}

// Work shared in blocks reaches every item exactly once, whatever the count against the block.
TEST(CantiereBlocchi, LavoraABlocchiToccaOgniElementoUnaVolta) {
    for (const int conta : {0, 1, 255, 256, 257, 100000}) {
        std::vector<int> visite(size_t(conta), 0);
        LavoraABlocchi(conta, [&](int primo, int fine) {
            for (int i = primo; i < fine; ++i)
                ++visite[size_t(i)];
        });
        EXPECT_EQ(std::count(visite.begin(), visite.end(), 1), conta) << conta;
    }
}
