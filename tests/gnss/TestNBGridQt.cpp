// The string grid TNBGrid driven as a user drives it: the zoom window's columns and caption,
// cells checked when the cursor leaves them, rows inserted and deleted from the keyboard, and
// rows dragged with the right button, copied and pasted through the context menu.
#include "gnss/NBGridQt.h"

#include "support/Ambiente.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QString ColonneZoom =
    QStringLiteral("1,Punto,30,S§2,Descrizione,60,S§3,EST,13,S§4,NORD,13,S");

class GrigliaNB : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        Finestra.setWindowTitle("Zoom - Punti");
        Finestra.resize(600, 300);
        auto* disposizione = new QVBoxLayout(&Finestra);
        Griglia = new TNBGrid(&Finestra);
        disposizione->addWidget(Griglia);
    }

    void Mostra(const QString& colonne) {
        Griglia->SetColonne(colonne);
        Finestra.show();
    }

    QString Cella(int riga, int colonna) const {
        const QTableWidgetItem* cella = Griglia->item(riga, colonna);
        return cella ? cella->text() : QString();
    }

    void Scrivi(int riga, int colonna, const QString& testo) {
        Griglia->setItem(riga, colonna, new QTableWidgetItem(testo));
    }

    // Rows of cells "rNcM", N from 1.
    void Riempi(int righe) {
        Griglia->setRowCount(righe);
        for (int r = 0; r < righe; ++r)
            for (int c = 1; c < Griglia->columnCount(); ++c)
                Scrivi(r, c, QStringLiteral("r%1c%2").arg(r + 1).arg(c));
        Griglia->setCurrentCell(0, 1);
    }

    QStringList Riga(int riga) const {
        QStringList celle;
        for (int c = 0; c < Griglia->columnCount(); ++c)
            celle << Cella(riga, c);
        return celle;
    }

    QPoint Centro(int riga, int colonna) const {
        return Griglia->visualRect(Griglia->model()->index(riga, colonna)).center();
    }

    // Chooses the context menu's item of that command as soon as the menu is up; whether each
    // item was enabled goes to `abilitate`.
    void ScegliNelMenu(int comando, QList<bool>* abilitate = nullptr) {
        QTimer::singleShot(0, [comando, abilitate] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* voce = nullptr;
            for (QAction* a : menu->actions()) {
                if (abilitate)
                    abilitate->append(a->isEnabled());
                if (a->data().toInt() == comando)
                    voce = a;
            }
            ASSERT_NE(voce, nullptr);
            if (voce->isEnabled())
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(voce).center());
            else
                menu->close();
        });
    }

    // Rows `da` to `a` dragged with the right button, the cursor starting on row `da`.
    void TrascinaRighe(int da, int a) {
        Griglia->setCurrentCell(da, 1);
        QWidget* vista = Griglia->viewport();
        QTest::mousePress(vista, Qt::RightButton, {}, Centro(da, 1));
        QMouseEvent movimento(QEvent::MouseMove, Centro(a, 2), vista->mapToGlobal(Centro(a, 2)),
                              Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(vista, &movimento);
        QTest::mouseRelease(vista, Qt::RightButton, {}, Centro(a, 2));
    }

    QWidget Finestra;
    TNBGrid* Griglia = nullptr;
};

} // namespace

TEST_F(GrigliaNB, ColonneETitoloDellaFinestraZoom) {
    Griglia->ConfCanc = false;
    Griglia->MulSel = false;
    Mostra(ColonneZoom);
    ASSERT_EQ(Griglia->columnCount(), 5);
    const QStringList titoli = {"Punto", "Descrizione", "EST", "NORD"};
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(Griglia->horizontalHeaderItem(c)->text(), titoli[c - 1]);
    // Widths in percent of the room beside the row numbers.
    const int spazio = Griglia->viewport()->width() - Griglia->columnWidth(0);
    EXPECT_NEAR(Griglia->columnWidth(2), spazio * 60 / 100, 1);
    EXPECT_NEAR(Griglia->columnWidth(3), spazio * 13 / 100, 1);
    EXPECT_EQ(Cella(0, 0), "1");

    EXPECT_EQ(Griglia->Titolo, "Zoom");
    EXPECT_EQ(Finestra.windowTitle(), "Zoom - Vuoto");
    Scrivi(0, 3, "0");
    EXPECT_EQ(Finestra.windowTitle(), "Zoom - Vuoto");
    Scrivi(0, 1, "P12");
    EXPECT_EQ(Finestra.windowTitle(), "Zoom - Linea 1/1");
    QTest::keyClick(Griglia, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Griglia->rowCount(), 2);
    EXPECT_EQ(Cella(1, 0), "2");
    EXPECT_EQ(Griglia->currentRow(), 1);
    EXPECT_EQ(Finestra.windowTitle(), "Zoom - Linea 2/2");

    // A new column layout takes effect at once on a grid already shown.
    Griglia->SetColonne("5,Quota,-80,R;3");
    EXPECT_EQ(Griglia->columnCount(), 6);
    EXPECT_EQ(Griglia->columnWidth(5), 80);
    EXPECT_EQ(Griglia->horizontalHeaderItem(5)->text(), "Quota");
}

TEST_F(GrigliaNB, CelleControllateAllUscita) {
    Mostra("1,Reale,20,R§2,Zero,20,R;0§3,Intero,20,I§4,Testo,20,S§5,Due,20,R;2");
    const struct {
        int Colonna;
        const char* Testo;
        const char* Atteso;
        bool Bip;
    } casi[] = {
        {1, "", "0.0", false},
        {2, "", "0.", false},
        {3, "abc", "0", true},
        {3, " 42 ", "42", false},
        {3, "", "0", false},
        {1, "3.14159", "3.1", false},
        {1, "3,5", "0.0", true},
        {2, "7.6", "8", false},
        {5, "-1.005e3", "-1005.00", false},
        {4, " libero ", " libero ", false},
    };
    for (const auto& caso : casi) {
        const int bip = Ui.Bip;
        Griglia->setCurrentCell(0, caso.Colonna);
        Scrivi(0, caso.Colonna, caso.Testo);
        // The cursor leaves the cell for the next row's.
        QTest::keyClick(Griglia, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(Cella(0, caso.Colonna), caso.Atteso) << caso.Colonna << " " << caso.Testo;
        EXPECT_EQ(Ui.Bip - bip, caso.Bip ? 1 : 0) << caso.Testo;
        Griglia->setRowCount(1);
    }
}

TEST_F(GrigliaNB, RigheDaTastiera) {
    Mostra(ColonneZoom);
    Riempi(5);
    // Insert on row 3 moves rows 3 to 5 down to 4 to 6.
    Griglia->setCurrentCell(2, 2);
    QTest::keyClick(Griglia, Qt::Key_Insert);
    ASSERT_EQ(Griglia->rowCount(), 6);
    EXPECT_EQ(Riga(2), QStringList({"3", "", "", "", ""}));
    for (int r = 3; r < 6; ++r)
        EXPECT_EQ(Riga(r),
                  QStringList({QString::number(r + 1), QStringLiteral("r%1c1").arg(r),
                               QStringLiteral("r%1c2").arg(r), QStringLiteral("r%1c3").arg(r),
                               QStringLiteral("r%1c4").arg(r)}));
    EXPECT_EQ(Griglia->currentRow(), 2);

    // Shift+Down in the middle only moves the cursor.
    QTest::keyClick(Griglia, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Griglia->rowCount(), 6);
    EXPECT_EQ(Griglia->currentRow(), 3);

    // Ctrl+Delete with the question: Annulla keeps the row, OK deletes it.
    Griglia->ConfCanc = true;
    Ui.Risposte.enqueue(IDCANCEL);
    QTest::keyClick(Griglia, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Griglia->rowCount(), 6);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Cancellare la linea corrente?");
    EXPECT_EQ(Ui.Messaggi[0].Flag, MB_OKCANCEL | MB_ICONQUESTION);
    Ui.Risposte.enqueue(IDOK);
    QTest::keyClick(Griglia, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Griglia->rowCount(), 5);
    EXPECT_EQ(Riga(3), QStringList({"4", "r4c1", "r4c2", "r4c3", "r4c4"}));
    EXPECT_EQ(Griglia->currentRow(), 3);
    // The last row deleted: the cursor on the new last one.
    Griglia->ConfCanc = false;
    Griglia->setCurrentCell(4, 1);
    QTest::keyClick(Griglia, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Griglia->rowCount(), 4);
    EXPECT_EQ(Griglia->currentRow(), 3);

    // The only row deleted stays, empty and numbered.
    Riempi(1);
    QTest::keyClick(Griglia, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Griglia->rowCount(), 1);
    EXPECT_EQ(Riga(0), QStringList({"1", "", "", "", ""}));
    EXPECT_EQ(Finestra.windowTitle(), "Zoom - Vuoto");
}

TEST_F(GrigliaNB, CopiaEIncollaRighe) {
    Mostra(ColonneZoom);
    Riempi(5);
    QGuiApplication::clipboard()->setText("senza separatori");
    // F3 opens the menu on the current row; nothing to paste yet.
    QList<bool> abilitate;
    ScegliNelMenu(TNBGrid::IncollaInFondo, &abilitate);
    QTest::keyClick(Griglia, Qt::Key_F3);
    EXPECT_EQ(abilitate, QList<bool>({true, true, true, false, false}));
    EXPECT_EQ(Griglia->rowCount(), 5);

    // Rows 2 and 3 dragged and copied.
    ScegliNelMenu(TNBGrid::CopiaRighe);
    TrascinaRighe(1, 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "r2c1§r2c2§r2c3§r2c4§r3c1§r3c2§r3c3§r3c4§");
    EXPECT_EQ(Griglia->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(Griglia->currentRow(), 1);

    // Pasted at the end: the same cells, renumbered.
    abilitate.clear();
    Griglia->setCurrentCell(4, 1);
    ScegliNelMenu(TNBGrid::IncollaInFondo, &abilitate);
    QTest::keyClick(Griglia, Qt::Key_F3);
    EXPECT_EQ(abilitate, QList<bool>({true, true, true, true, true}));
    ASSERT_EQ(Griglia->rowCount(), 7);
    EXPECT_EQ(Riga(5), QStringList({"6", "r2c1", "r2c2", "r2c3", "r2c4"}));
    EXPECT_EQ(Riga(6), QStringList({"7", "r3c1", "r3c2", "r3c3", "r3c4"}));

    // Pasted at the current row: two rows inserted there.
    Griglia->setCurrentCell(0, 1);
    ScegliNelMenu(TNBGrid::IncollaAllaRiga);
    QTest::keyClick(Griglia, Qt::Key_F3);
    ASSERT_EQ(Griglia->rowCount(), 9);
    EXPECT_EQ(Riga(0), QStringList({"1", "r2c1", "r2c2", "r2c3", "r2c4"}));
    EXPECT_EQ(Riga(1), QStringList({"2", "r3c1", "r3c2", "r3c3", "r3c4"}));
    EXPECT_EQ(Riga(2), QStringList({"3", "r1c1", "r1c2", "r1c3", "r1c4"}));

    // Rows 3 to 5 dragged and cut; a drag over several rows cannot paste at its row.
    abilitate.clear();
    ScegliNelMenu(TNBGrid::TagliaRighe, &abilitate);
    TrascinaRighe(2, 4);
    EXPECT_EQ(abilitate, QList<bool>({true, true, true, true, false}));
    ASSERT_EQ(Griglia->rowCount(), 6);
    EXPECT_EQ(Riga(2), QStringList({"3", "r4c1", "r4c2", "r4c3", "r4c4"}));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("r1c1§r1c2§r1c3§r1c4§r2c1§"));

    // Rows deleted from the menu, after the question: Annulla keeps them, OK deletes them.
    Griglia->ConfCanc = true;
    Ui.Risposte.enqueue(IDCANCEL);
    ScegliNelMenu(TNBGrid::CancellaRighe);
    TrascinaRighe(0, 1);
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Cancellare le linee selezionate?");
    EXPECT_EQ(Griglia->rowCount(), 6);
    Ui.Risposte.enqueue(IDOK);
    ScegliNelMenu(TNBGrid::CancellaRighe);
    TrascinaRighe(0, 1);
    ASSERT_EQ(Griglia->rowCount(), 4);
    EXPECT_EQ(Riga(0), QStringList({"1", "r4c1", "r4c2", "r4c3", "r4c4"}));
    Griglia->ConfCanc = false;

    // A drag released where it began opens no menu.
    Griglia->setCurrentCell(1, 1);
    QWidget* vista = Griglia->viewport();
    QTest::mousePress(vista, Qt::RightButton, {}, Centro(1, 1));
    QTest::mouseRelease(vista, Qt::RightButton, {}, Centro(1, 1));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Griglia->rowCount(), 4);
}
