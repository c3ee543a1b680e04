// The pass of a grid over its table, on a real view offscreen.
#include "survey/jobs/VELScorriTabellaQt.h"

#include "platform/Tabella.h"
#include "support/Ambiente.h"

#include <QEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// The grid's current row (from 1) each time its rows are painted.
class Pitture : public QObject {
  public:
    // A view's paint events go to its viewport, so the filter sits there; on the view itself it
    // would miss the painting of the rows.
    explicit Pitture(QTableView& vista) : Vista(vista) {
        vista.viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint)
            Righe.push_back(Vista.currentIndex().row() + 1);
        // False lets the paint go on to the viewport: the recorder watches without swallowing it.
        return false;
    }
    std::vector<int> Righe;

  private:
    QTableView& Vista;
};

class ScorriTabellaTest : public TestConCartella {
  protected:
    // A table and a grid of `righe` rows, the grid shown.
    void Prepara(int righe) {
        ASSERT_TRUE(Tabella_.Crea(CartellaProgramma + "GRIGLIA.DBF", {{"NUM", 'C', 10, 0}}));
        Modello.clear();
        for (int r = 0; r < righe; ++r) {
            // Table and model get the same rows, numbered from 1, so both have the same count.
            Tabella_.ScriviTesto(Tabella_.Aggiungi(), "NUM", QString::number(r + 1));
            Modello.appendRow(new QStandardItem(QString::number(r + 1)));
        }
        ASSERT_TRUE(Tabella_.Salva());
        Vista.setModel(&Modello);
        Vista.resize(200, 120);
        Vista.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Vista));
        // The pass starts from the middle (index 15 of 30), so a first recorded row of 1 shows
        // that it chose its own start.
        Vista.setCurrentIndex(Modello.index(righe / 2, 0));
        // What the showing asked to paint is painted before the pass starts.
        QCoreApplication::processEvents();
    }

    Tabella Tabella_;
    QStandardItemModel Modello;
    QTableView Vista;
};

} // namespace

TEST_F(ScorriTabellaTest, TrentaRigheAvantiEIndietroFinoAllaPrima) {
    Prepara(30);
    // Installed only after Prepara, so the paints of the showing are not counted.
    Pitture pitture(Vista);
    EXPECT_FALSE(ScorriTabellaControllo(Tabella_, &Vista));
    std::vector<int> attese;
    for (int r = 1; r <= 29; ++r)
        attese.push_back(r);
    // The turn is painted twice: 29 ends the way forward and opens the way back. Row 30 is not
    // visited.
    for (int r = 29; r >= 2; --r)
        attese.push_back(r);
    EXPECT_EQ(pitture.Righe, attese);
    EXPECT_EQ(Vista.currentIndex().row(), 0);
    EXPECT_FALSE(Ui.Attesa);
}

TEST_F(ScorriTabellaTest, PassiDiUnCinquantesimo) {
    Prepara(200);
    Pitture pitture(Vista);
    EXPECT_FALSE(ScorriTabellaControllo(Tabella_, &Vista));
    // 200 / 50 gives steps of 4: 4, 8, ... 196 is 49 stops, then the same 49 backwards.
    ASSERT_EQ(pitture.Righe.size(), 49u + 49u);
    EXPECT_EQ(pitture.Righe.front(), 4);
    EXPECT_EQ(pitture.Righe[48], 196);
    EXPECT_EQ(pitture.Righe[49], 196);
    EXPECT_EQ(pitture.Righe.back(), 4);
    // The last stop painted is row 4, yet the grid ends on its first row.
    EXPECT_EQ(Vista.currentIndex().row(), 0);
}

TEST_F(ScorriTabellaTest, UnaGrigliaSenzaModelloEUnErrore) {
    Tabella t;
    QTableView vuota;
    // True reports the error, for a view without a model as for a null view.
    EXPECT_TRUE(ScorriTabellaControllo(t, &vuota));
    EXPECT_TRUE(ScorriTabellaControllo(t, nullptr));
    EXPECT_FALSE(Ui.Attesa);
}
