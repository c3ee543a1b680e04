// "CALIBRAZIONE MAPPA VETTORIALE CON N PUNTI" through the real main window: the points picked
// on the drawing, the destinations typed in the grid or chosen from POINTS.TXT, the question,
// the drawing moved and taken back by one undo; the refusals and the report.
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/cogo/TFinCalVettNP.h"
#include "survey/cogo/VELCalibrazioneNPunti.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Node and end snap: the clicks take the line's ends exactly.
constexpr qint16 SnapNodoEFine = 1 | 2;

class CalibrazioneTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
    }

    // Stage 1 accepted, the points clicked, then the right button; `fase2` works the grid
    // each time the dialog comes back, until it closes it with Annulla or Chiudi.
    void Calibra(const std::vector<std::pair<double, double>>& punti,
                 std::function<void(TFinCalVettNP&)> fase2) {
        QuandoAperto<TFinCalVettNP>([](TFinCalVettNP& d) { d.OK->click(); });
        Menu("CALIBRAZIONEMAPPACONNPUNTI1");
        StatoCAD.ModiOsnap = SnapNodoEFine;
        for (const auto& [x, y] : punti)
            Clic(x, y);
        Ripeti(fase2);
        Clic(50, 50, Qt::RightButton);
    }

    // After "Calibra" (the stage still 3) the dialog always comes back: after a refusal, a
    // No, or to show the application; Annulla and Chiudi end it.
    static void Ripeti(std::function<void(TFinCalVettNP&)> fase2) {
        QuandoAperto<TFinCalVettNP>([fase2](TFinCalVettNP& d) {
            fase2(d);
            if (d.Tag == 3)
                Ripeti(fase2);
        });
    }

    static void Scrivi(TFinCalVettNP& d, int riga, int colonna, const QString& testo) {
        d.gp->setItem(riga, colonna, new QTableWidgetItem(testo));
    }
    static QString Cella(TFinCalVettNP& d, int riga, int colonna) {
        return d.gp->item(riga, colonna) ? d.gp->item(riga, colonna)->text() : QString();
    }
    // The two control points of the line's ends onto N 2000 E 1000 and N 2016 E 1012.
    static void Destinazioni(TFinCalVettNP& d) {
        Scrivi(d, 0, 3, "2000");
        Scrivi(d, 0, 4, "1000");
        Scrivi(d, 1, 3, "2016");
        Scrivi(d, 1, 4, "1012");
    }

    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    InterfacciaScriptata Ui;
};

} // namespace

// Conformal, equal weights: residuals 0, the question's values, and Yes moves the line, the
// arc and the text; one undo brings every record back.
TEST_F(CalibrazioneTest, ConformeApplicataEAnnullabile) {
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {});
    AggiungiArco(0, 0, 0, 10, 0, std::numbers::pi / 2, {});
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    Ui.Risposte.enqueue(IDYES);
    QStringList residui;
    Calibra({{0, 0}, {10, 0}}, [&](TFinCalVettNP& d) {
        if (d.Tag == 3 && d.gp->columnCount() == 6) {
            EXPECT_EQ(Cella(d, 1, 2), "10.000");
            EXPECT_EQ(Cella(d, 1, 5), "1");
            Destinazioni(d);
            d.OK->click();
            return;
        }
        EXPECT_EQ(d.Tag, 5);
        EXPECT_EQ(d.OK->text(), "Chiudi");
        for (int r = 0; r < 2; ++r)
            for (int c = 8; c <= 10; ++c)
                residui << Cella(d, r, c);
        d.OK->click();
    });
    EXPECT_EQ(residui, QStringList(6, "0.000"));
    EXPECT_EQ(Ui.Messaggi.last().Titolo, "Rototraslazione baricentrica");
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Variazione di scala esistente:  1: 2.000000\n"
                                        "Variazione di scala da applicare:  1:2.000000\n"
                                        "Rotazione degli assi: 59.0334 g.\n"
                                        "Coordinata Nord di origine: 2000.000\n"
                                        "Coordinata Est di origine: 1000.000\n\n"
                                        "Applicare la deformazione al disegno corrente?");
    EXPECT_EQ(FinestraCalibrazioneAperta(), nullptr);
    const InfoEntita& l = *StatoCAD.ListaEntita[0];
    EXPECT_NEAR(l.X1, 1000, 1e-9);
    EXPECT_NEAR(l.Y1, 2000, 1e-9);
    EXPECT_NEAR(l.X2, 1012, 1e-9);
    EXPECT_NEAR(l.Y2, 2016, 1e-9);
    EXPECT_NEAR(StatoCAD.ListaEntita[1]->Misura, 20, 1e-9);
    EXPECT_NEAR(StatoCAD.ListaEntita[1]->Angolo1, std::atan2(0.8, 0.6), 1e-12);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni + 1);

    AnnullaUltimaOperazione();
    EXPECT_EQ(StatoCAD.ListaEntita[0]->X2, 10);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Y2, 0);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Misura, 10);
}

// Rigid: the applied scale stays 1 while the potential one shows 2, and each point misses by
// 5; No leaves the drawing as it was and the dialog comes back with the results.
TEST_F(CalibrazioneTest, RigidaMostraGliScarti) {
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {});
    Ui.Risposte.enqueue(IDNO);
    QStringList scarti;
    int volte = 0;
    Calibra({{0, 0}, {10, 0}}, [&](TFinCalVettNP& d) {
        if (++volte == 1) {
            Destinazioni(d);
            d.ScalaRigida->setChecked(true);
            d.OK->click();
            return;
        }
        scarti << Cella(d, 0, 8) << Cella(d, 1, 8);
        d.Annulla->click();
    });
    EXPECT_EQ(scarti, (QStringList{"5.000", "5.000"}));
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith(
        "Variazione di scala esistente:  1: 2.000000\nVariazione di scala da applicare:  "
        "1:1.000000\n"));
    EXPECT_EQ(StatoCAD.ListaEntita[0]->X2, 10);
}

// The refusals: no point picked; every origin on one point; a destination that is not a
// number. Each brings the dialog back; Annulla leaves the drawing as it was.
TEST_F(CalibrazioneTest, RifiutiRiportanoAlDialogo) {
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {});
    int volte = 0;
    Calibra({}, [&](TFinCalVettNP& d) {
        if (++volte == 1)
            d.OK->click();
        else
            d.Annulla->click();
    });
    EXPECT_EQ(Testi().last(), "Attenzione: numero di punti insufficiente per l'elaborazione");
    EXPECT_TRUE(Ui.Messaggi.last().Titolo.startsWith("Errore "));
    EXPECT_EQ(Ui.Messaggi.last().Flag, MB_OK | MB_ICONERROR);

    volte = 0;
    Calibra({{0, 0}, {0, 0}}, [&](TFinCalVettNP& d) {
        if (++volte == 1) {
            Destinazioni(d);
            d.OK->click();
        } else {
            d.Annulla->click();
        }
    });
    EXPECT_TRUE(Testi().last().startsWith(
        "Attenzione!! Impossibile effettuare il calcolo. Verificare che:\n"));
    // A notice under the message title, OK only with the question icon.
    EXPECT_TRUE(Ui.Messaggi.last().Titolo.startsWith("Messaggio "));
    EXPECT_EQ(Ui.Messaggi.last().Flag, MB_OK | MB_ICONQUESTION);

    volte = 0;
    Calibra({{0, 0}, {10, 0}}, [&](TFinCalVettNP& d) {
        if (++volte == 1) {
            Destinazioni(d);
            Scrivi(d, 1, 4, "1o12");
            d.OK->click();
        } else {
            d.Annulla->click();
        }
    });
    EXPECT_EQ(Testi().last(), "Attenzione: valore non valido alla riga 2");
    EXPECT_EQ(StatoCAD.ListaEntita[0]->X2, 10);
    EXPECT_EQ(FinestraCalibrazioneAperta(), nullptr);
}

// A line of POINTS.TXT fills the current row; "Stampa dati" before a computation prints the
// table with empty results and one row of ten cells per point.
TEST_F(CalibrazioneTest, PuntiNotiEStampa) {
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {});
    QFile punti(GlobaliLavoro.CartellaProgramma + "POINTS.TXT");
    ASSERT_TRUE(punti.open(QIODevice::WriteOnly));
    punti.write("K1,12.5,34.25\n");
    punti.close();
    QStringList riga;
    Calibra({{0, 0}, {10, 0}}, [&](TFinCalVettNP& d) {
        d.gp->setCurrentCell(1, 3);
        QuandoAperto<TFinListaPunti>([](TFinListaPunti& l) {
            const QRect cella = l.SGPnt->visualItemRect(l.SGPnt->item(0, 0));
            QTest::mouseClick(l.SGPnt->viewport(), Qt::LeftButton, {}, cella.center());
        });
        d.BtPF->click();
        riga << Cella(d, 1, 0) << Cella(d, 1, 3) << Cella(d, 1, 4);
        d.Stampa->click();
        d.Annulla->click();
    });
    EXPECT_EQ(riga, (QStringList{"K1", "34.250", "12.500"}));
    ASSERT_FALSE(Ui.StampeTesto.isEmpty());
    const QStringList& rapporto = Ui.StampeTesto.last().Righe;
    // The report engine pads the markup's first line.
    EXPECT_EQ(rapporto.value(0).trimmed(), "§S§9");
    EXPECT_EQ(rapporto.value(1), "§C§1§PUNTO§8§S§000§");
    EXPECT_EQ(rapporto.value(9), "§C§9§SCARTO§8§D§000§");
    EXPECT_TRUE(rapporto.contains("Variazione potenziale di scala 1: "));
    EXPECT_EQ(rapporto.value(rapporto.size() - 2), "§1§0.000§0.000§§§1§§§§");
    EXPECT_EQ(rapporto.last(), "§K1§0.000§10.000§34.250§12.500§1§§§§");
    QFile::remove(GlobaliLavoro.CartellaProgramma + "POINTS.TXT");
}

// The picking takes at most 100 points; the dialog's snap buttons set the modes.
TEST_F(CalibrazioneTest, CentounesimoPuntoRifiutatoEModiOsnap) {
    QuandoAperto<TFinCalVettNP>([](TFinCalVettNP& d) {
        d.OsnapIntersezione->click();
        EXPECT_EQ(StatoCAD.ModiOsnap, 16);
        d.OsnapPunto->click();
        EXPECT_EQ(StatoCAD.ModiOsnap, 1);
        d.OK->click();
    });
    Menu("CALIBRAZIONEMAPPACONNPUNTI1");
    EXPECT_EQ(StatoComando.Comando, ComandoCalibrazioneNPunti);
    StatoCAD.ModiOsnap = 0;
    for (int i = 0; i < 101; ++i)
        Clic(i % 10, i / 10);
    EXPECT_EQ(PuntiOrigineCalibrazione().size(), 100u);
    EXPECT_TRUE(Testi().last().contains("100"));
    PremiNelProssimoDialogo("AnnullaButton");
    Clic(0, 0, Qt::RightButton);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(FinestraCalibrazioneAperta(), nullptr);
}
