/*
 * Exercises CreaFinestra and EliminaFinestra through a pointer held by the caller: creation fills
 * a null pointer, deletion empties it again, and a constructor that throws comes back as false.
 * Finestra counts its constructions and destructions in static members, so the test can tell a
 * reused object from a new one.
 */
#include "foundation/CreazioneFinestre.h"

#include "support/Ambiente.h"

#include <stdexcept>

namespace {

struct Finestra {
    Finestra() { ++Create; }
    ~Finestra() { ++Distrutte; }
    static inline int Create = 0;
    static inline int Distrutte = 0;
};

struct FinestraDifettosa {
    FinestraDifettosa() { throw std::runtime_error("risorsa mancante"); }
};

} // namespace

TEST_F(TestConCartella, CreaEdEliminaFinestra) {
    Finestra::Create = Finestra::Distrutte = 0;
    Finestra* finestra = nullptr;
    ASSERT_TRUE(CreaFinestra(finestra));
    ASSERT_NE(finestra, nullptr);
    Finestra* primo = finestra;
    EXPECT_TRUE(CreaFinestra(finestra)); // an existing form is left as it is
    EXPECT_EQ(finestra, primo);
    EXPECT_EQ(Finestra::Create, 1);
    EXPECT_FALSE(Ui.Attesa);

    EXPECT_TRUE(EliminaFinestra(finestra));
    EXPECT_EQ(finestra, nullptr);
    EXPECT_EQ(Finestra::Distrutte, 1);
    // Deleting through a pointer that is already null succeeds and destroys nothing, so the count
    // stays at 1.
    EXPECT_TRUE(EliminaFinestra(finestra));
    EXPECT_EQ(Finestra::Distrutte, 1);

    FinestraDifettosa* difettosa = nullptr;
    Ui.Attesa = true;
    EXPECT_FALSE(CreaFinestra(difettosa));
    EXPECT_EQ(difettosa, nullptr);
    EXPECT_FALSE(Ui.Attesa); // the cursor is restored
}
