// Alignment and offset without its dialog: how many rows are staked, and what it refuses.
#include "survey/cogo/VELAllineamentoSquadro.h"

#include "foundation/CADGlobali.h"
#include "support/LavoroVuoto.h"

namespace {

class AllineamentoSquadroTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        PreparaVista(400, 400, 0.5);
    }

    // Counts the point entities alone, so other entities in the drawing do not disturb the
    // expected number.
    static int PuntiNelDisegno() {
        return int(std::count_if(StatoCAD.ListaEntita.begin(), StatoCAD.ListaEntita.end(),
                                 [](const auto& e) { return e->Tipo == 'P'; }));
    }
};

// A to B runs 100 due north and climbs from 100 to 110: stations read as Y, offsets to the right
// as X, and the height gains 0.1 per unit.
const PuntoDato A{"", {0, 0, 100}};
const PuntoDato B{"", {0, 100, 110}};

} // namespace

TEST_F(AllineamentoSquadroTest, CentoRigheSiPiccheggianoTutteOltreSiAvvisaESiTengonoLePrime) {
    const QString troppi = "Attenzione: Sono stati inseriti troppi valori. Il numero di valori "
                           "deve essere minore di 100\nI valori in più verranno ignorati";
    for (const auto& [righe, messaggi] :
         {std::pair{100, QStringList{}}, std::pair{101, QStringList{troppi}}}) {
        // Emptied for both runs, or the second count would include the first run's points.
        StatoCAD.ListaEntita.clear();
        Ui.Messaggi.clear();
        RigheAllineamento tabella;
        for (int i = 0; i < righe; ++i)
            tabella.push_back({QString::number(i + 1), "0", "1", "", ""});
        CalcolaAllineamentoSquadro(A, B, tabella);
        EXPECT_EQ(Testi(), messaggi) << righe;
        EXPECT_EQ(PuntiNelDisegno(), 100) << righe;
    }
    // The stations are measured from A along A->B, the offsets to its right.
    const auto& ultimo = *StatoCAD.ListaEntita.back();
    // The last point is station 100, offset 1: X = 1, Y = 100 and B's height, 110. After the run
    // of 101 rows this also shows which row was dropped, as station 101 would give Y = 101.
    EXPECT_NEAR(ultimo.X1, 1, 1e-9);
    EXPECT_NEAR(ultimo.Y1, 100, 1e-9);
    EXPECT_NEAR(ultimo.Z1, 110, 1e-9);
}

TEST_F(AllineamentoSquadroTest, SenzaDirezioneONomiSenzaLavoroNonSiDisegnaNulla) {
    const RigheAllineamento riga{{"10", "0", "5", "P1", ""}};
    // The heights 100 and 50 differ, but coincidence is judged in plan. This check comes before
    // the one on names: the row names P1 with no job set, yet one message appears.
    CalcolaAllineamentoSquadro(A, {"", {0, 0, 50}}, riga);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: i 2 punti coincidono"});
    Ui.Messaggi.clear();
    CalcolaAllineamentoSquadro({"P7", {}}, B, riga);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: Nessun lavoro impostato"});
    EXPECT_EQ(PuntiNelDisegno(), 0);
}

// Blanks around a name and a dot inside it are accepted. A name of blanks counts as empty, and
// either kind of slash is refused, as is "..".
TEST_F(AllineamentoSquadroTest, INomiDeiProblemiCheNessunFilePuòPortare) {
    for (const auto& [nome, valido] :
         {std::pair{"strada 1", true}, std::pair{" lotto.a ", true}, std::pair{"", false},
          std::pair{"  ", false}, std::pair{"a/b", false}, std::pair{"..", false},
          std::pair{"a\\b", false}})
        EXPECT_EQ(NomeProblemaValido(nome), valido) << nome;
}
