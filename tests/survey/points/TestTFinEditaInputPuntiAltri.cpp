// The pages of the points editor for other jobs, the spreadsheet and the GNSS files, over the
// real main window, offscreen, with scripted answers: each menu item opens its page with its
// caption; choosing a field book with only absolute coordinates sets "Assolute", disabled; a
// GNSS log and a result file are imported through their pages.
#include "survey/points/TFinEditaInputPunti.h"

#include "platform/Codifica.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "shell/CADCommandi.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/points/ModelloPunti.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <shapefil.h>

namespace {

class PagineAltre : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        QString percorso = GlobaliLavoro.CartellaLavori + "VUOTO.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        ImpostaLavoroCorrente("VUOTO");
        ASSERT_TRUE(QDir().mkpath(Cartella + "Fonti/"));
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        Editor.reset();
        TestConFinestra::TearDown();
    }

    QString Vew() const { return RisolviPercorso(GlobaliLavoro.CartellaLavori + "VUOTO.vew"); }

    void Apri(int tag) {
        Editor = std::make_unique<TFinEditaInputPunti>(tag, Finestra.get());
        ASSERT_TRUE(Editor->FormShow());
        Editor->show();
        QApplication::processEvents();
    }

    QString Scrivi(const QString& nome, const QString& testo) const {
        QFile file(Cartella + "Fonti/" + nome);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AWindows1252(testo));
        return file.fileName();
    }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinEditaInputPunti> Editor;
};

} // namespace

TEST_F(PagineAltre, OgniVoceDelMenuApreLaSuaPagina) {
    const struct {
        const char* Voce;
        const char* Titolo;
        const char* Pannello;
    } casi[] = {
        {"LavoriInputNorbaCatasto", "Input da norBA CATASTO", "PannelloInputNorba"},
        {"LavoriInputVelmar", "Input da velMAR 8.x", "PannelloInputVelmar"},
        {"LavoriInputExcel", "Input da file di Excel", "PannelloInputXls"},
        {"LavoriInputNbGps", "Input da file di NBgps", "PannelloInputNbGps"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Voce);
        QAction* voce = Finestra->findChild<QAction*>(caso.Voce);
        ASSERT_NE(voce, nullptr);
        voce->setEnabled(true);
        bool visto = false;
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinEditaInputPunti"; },
                            [&](QWidget* w) {
                                EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caso.Titolo));
                                QWidget* pannello = w->findChild<QWidget*>(caso.Pannello);
                                ASSERT_NE(pannello, nullptr);
                                EXPECT_TRUE(pannello->isVisible());
                                EXPECT_FALSE(
                                    w->findChild<QWidget*>("PannelloInputManuale")->isVisible());
                                visto = true;
                                static_cast<TFinEditaInputPunti*>(w)->AnnullaButton->click();
                            });
        voce->trigger();
        EXPECT_TRUE(visto);
    }
}

TEST_F(PagineAltre, ICodiciDelRegistroApronoLeLoroPagine) {
    const std::pair<int, const char*> casi[] = {
        {2002, "Input da norBA CATASTO"},
        {2004, "Input da file DXF con Punti"},
        {2602, "Input da file di NBgps"},
    };
    for (const auto& [codice, atteso] : casi) {
        QString titolo;
        QuandoAppareDialogo([](QWidget* w) { return w->objectName() == "FinEditaInputPunti"; },
                            [&titolo](QWidget* w) {
                                titolo = w->windowTitle();
                                static_cast<TFinEditaInputPunti*>(w)->AnnullaButton->click();
                            });
        EseguiComando(codice);
        EXPECT_EQ(titolo, QString::fromUtf8(atteso)) << codice;
    }
}

TEST_F(PagineAltre, UnLibrettoConSoloCoordinateAssolute) {
    const QString dbf = Cartella + "Fonti/LIB_tmp.dbf";
    DBFHandle h = DBFCreate(dbf.toLocal8Bit().constData());
    ASSERT_NE(h, nullptr);
    for (const char* c : {"EST_LOC", "NORD_LOC", "EST_ASS", "NORD_ASS"})
        DBFAddField(h, c, FTDouble, 14, 3);
    DBFWriteDoubleAttribute(h, 0, 0, 0);
    DBFWriteDoubleAttribute(h, 0, 1, 0);
    DBFWriteDoubleAttribute(h, 0, 2, 1000);
    DBFWriteDoubleAttribute(h, 0, 3, 2000);
    DBFClose(h);
    ASSERT_TRUE(QFile::rename(dbf, Cartella + "Fonti/LIB.nbw"));
    Apri(11);
    Ui.FileScelti.enqueue(Cartella + "Fonti/LIB.nbw");
    Editor->NorbaSfogliaButton->click();
    EXPECT_EQ(Editor->GruppoNorbaCoordinate->checkedId(), 1);
    EXPECT_FALSE(Editor->NorbaCoordinate->isEnabled());
    EXPECT_TRUE(Editor->NorbaImportaButton->isEnabled());
    EXPECT_FALSE(Editor->NorbaImportareLinee7->isEnabled());
}

TEST_F(PagineAltre, LogGnssERisultatiDallePagine) {
    const QString p = QString(QChar(0x00A7));
    const QString log = Scrivi("log.txt", "0|A|100|200|10|||NAVTYPE:50" + p + "RNAV:0.01" + p +
                                              "\r\n0|B|101|201|11||\r\n");
    Apri(150);
    Ui.FileScelti.enqueue(log);
    Editor->NbGpsSfogliaButton->click();
    Editor->NbGpsImportaButton->click();
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 2);
    Editor->OkButton->click();
    EXPECT_EQ(RecordDaFuori(Vew()).size(), 2);

    const QString ris =
        Scrivi("ris.PPU", "START NORBA FORMAT: NB_UTM\r\nh\r\nh\r\nx" + p + "R1" + p + "5" + p +
                              "6" + p + "7" + p + "\r\nEND NORBA FORMAT\r\n");
    Apri(160);
    EXPECT_TRUE(Editor->PannelloInputGrafNav->isVisible());
    // Nothing chosen yet: told so.
    Editor->ButtonImportaGrafNav->click();
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              "ATTENZIONE: Nessun file selezionato per l' importazione dei dati");
    Ui.FileScelti.enqueue(ris);
    Editor->ButtonSfogliaGrafNav->click();
    Editor->ButtonImportaGrafNav->click();
    EXPECT_EQ(Editor->GrigliaPunti->model()->rowCount(), 3);
    Editor->AnnullaButton->click();
    EXPECT_EQ(RecordDaFuori(Vew()).size(), 2);
}
