// The page "Utility" of the GNSS import driven through its widgets: files added several at a
// time, replaced and removed, the destination chosen, and the join run on real files.
#include "gnss/TSUtilityQt.h"

#include "support/Ambiente.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class PaginaUtility : public TestConCartella {
  protected:
    QString Scrivi(const QString& nome, const QByteArray& dati) {
        return ScriviContenuto(Cartella.filePath(nome), dati);
    }
    QStringList Elenco() const {
        QStringList voci;
        for (int i = 0; i < Pagina.ListaFileSom->count(); ++i)
            voci << Pagina.ListaFileSom->item(i)->text();
        return voci;
    }
    TSUtility Pagina;
};

} // namespace

TEST_F(PaginaUtility, ElencoEDestinazione) {
    Pagina.show();
    const QString a = Scrivi("A.LOG", "uno"), b = Scrivi("B.LOG", "due"),
                  c = Scrivi("C.LOG", "tre");
    Ui.GruppiFileScelti.enqueue({a, b});
    QTest::mouseClick(Pagina.SBSomFileAdd, Qt::LeftButton);
    EXPECT_EQ(Elenco(), QStringList({a, b}));
    ASSERT_EQ(Ui.FileChiesti.size(), 1);
    EXPECT_TRUE(Ui.FileChiesti[0][1].isEmpty());
    EXPECT_TRUE(Ui.FileChiesti[0][2].contains("*.OBS"));

    // With a file selected the chooser starts on it; the files chosen go to the end.
    Pagina.ListaFileSom->setCurrentRow(0);
    Ui.GruppiFileScelti.enqueue({c, a});
    QTest::mouseClick(Pagina.SBSomFileAdd, Qt::LeftButton);
    EXPECT_EQ(Ui.FileChiesti[1][1], a);
    EXPECT_EQ(Elenco(), QStringList({a, b, c, a}));
    // A chooser cancelled adds nothing.
    QTest::mouseClick(Pagina.SBSomFileAdd, Qt::LeftButton);
    EXPECT_EQ(Elenco().size(), 4);

    // A double click replaces the file; a cancelled chooser keeps it.
    const QPoint quarta =
        Pagina.ListaFileSom->visualItemRect(Pagina.ListaFileSom->item(3)).center();
    const auto doppioClic = [&] {
        QTest::mouseClick(Pagina.ListaFileSom->viewport(), Qt::LeftButton, {}, quarta);
        QTest::mouseDClick(Pagina.ListaFileSom->viewport(), Qt::LeftButton, {}, quarta);
    };
    Ui.FileScelti.enqueue(b);
    doppioClic();
    EXPECT_EQ(Elenco(), QStringList({a, b, c, b}));
    EXPECT_EQ(Ui.FileChiesti.last()[1], a);
    doppioClic();
    EXPECT_EQ(Elenco(), QStringList({a, b, c, b}));
    EXPECT_EQ(Ui.FileChiesti.last()[1], b);

    // The selected file removed; without a selection nothing.
    Pagina.ListaFileSom->setCurrentRow(3);
    QTest::mouseClick(Pagina.SBSomFileDel, Qt::LeftButton);
    EXPECT_EQ(Elenco(), QStringList({a, b, c}));
    Pagina.ListaFileSom->clearSelection();
    QTest::mouseClick(Pagina.SBSomFileDel, Qt::LeftButton);
    EXPECT_EQ(Elenco().size(), 3);

    // The destination chosen, the chooser starting on the one written.
    const QString destinazione = Cartella.filePath("TUTTO.LOG");
    Pagina.EdSomFileFileDest->setText(Cartella.filePath("prima.LOG"));
    Ui.FileScelti.enqueue(destinazione);
    QTest::mouseClick(Pagina.SBSomFileGetFileDest, Qt::LeftButton);
    EXPECT_EQ(Ui.FileChiesti.last()[1], Cartella.filePath("prima.LOG"));
    EXPECT_EQ(Pagina.EdSomFileFileDest->text(), destinazione);

    QTest::mouseClick(Pagina.BtSomFileEsegui, Qt::LeftButton);
    EXPECT_EQ(ContenutoFile(destinazione), "unoduetre");
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Somma di file terminato!");
}

TEST_F(PaginaUtility, UnioneRinexDallaPagina) {
    Pagina.show();
    const QByteArray testata = "     2.11           OBSERVATION DATA    G (GPS)             "
                               "RINEX VERSION / TYPE\n"
                               "                                                            "
                               "END OF HEADER\n";
    Pagina.ListaFileSom->addItems(
        {Scrivi("U1.OBS", testata + "epoca 1\n"), Scrivi("U2.OBS", testata + "epoca 2\n")});
    Pagina.EdSomFileFileDest->setText(Cartella.filePath("UNITO.obs"));
    Pagina.CBSomFileRinexAuto->setChecked(true);
    QTest::mouseClick(Pagina.BtSomFileEsegui, Qt::LeftButton);
    EXPECT_EQ(ContenutoFile(Cartella.filePath("UNITO.obs")), testata + "epoca 1\nepoca 2\n");
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith("Somma di file terminata!"));
}
