// The colour picker through the interface's chooser: a confirmed colour, a cancel, and the
// by-layer and by-block choices only when offered.
#include "cad/edit/CADScegliColore.h"

#include "foundation/CADGlobali.h"
#include "support/DisegnoVuoto.h"

namespace {

class ScegliColoreTest : public TestConDisegno {};

} // namespace

TEST_F(ScegliColoreTest, IlColoreConfermatoOQuelloDiPartenza) {
    const struct {
        std::optional<int> Risposta;
        bool DaLayer, DaBlocco;
        bool Confermato;
        int Scelto;
    } casi[] = {
        {0x00FF00, false, false, true, 0x00FF00},
        {0, false, false, true, 0},
        {std::nullopt, false, false, false, 255},
        {ColoreDaLayer, true, false, true, ColoreDaLayer},
        {ColoreDaBlocco, true, true, true, ColoreDaBlocco},
        // Answers the chooser was not asked to offer are no choice.
        {ColoreDaLayer, false, true, false, 255},
        {ColoreDaBlocco, true, false, false, 255},
        {0x1000000, false, false, false, 255},
    };
    for (const auto& c : casi) {
        Ui.ColoriScelti.enqueue(c.Risposta);
        int scelto = -7;
        EXPECT_EQ(ScegliColore(255, scelto, c.DaLayer, c.DaBlocco), c.Confermato);
        EXPECT_EQ(scelto, c.Scelto);
        ASSERT_FALSE(Ui.RichiesteColore.isEmpty());
        EXPECT_EQ(Ui.RichiesteColore.last().Iniziale, 255);
        EXPECT_EQ(Ui.RichiesteColore.last().DaLayer, c.DaLayer);
        EXPECT_EQ(Ui.RichiesteColore.last().DaBlocco, c.DaBlocco);
    }
    // Nothing scripted: the user closed the chooser.
    int scelto = 0;
    EXPECT_FALSE(ScegliColore(ColoreDaLayer, scelto, true, false));
    EXPECT_EQ(scelto, ColoreDaLayer);
}
