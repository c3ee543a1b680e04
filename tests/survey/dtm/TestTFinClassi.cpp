// The class editor driven as the user drives it: the first opening on an empty table, the
// generation by step with the proposed parameters, the overwrite question, the slope unit,
// the options stored by "Ok" and the refusal to load a table that holds no classes.
#include "survey/dtm/TFinClassi.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <numbers>

namespace {

class FinClassiTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.NomeLavoro = "SCAVO";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
    }
    // Opens the editor through ApriClassi and runs `azione` on it; "Ok" closes it unless the
    // action did.
    static QString Apri(int tipo, int indice, double v1, double v2,
                        std::function<void(TFinClassi&)> azione) {
        QuandoAperto<TFinClassi>([azione](TFinClassi& d) {
            azione(d);
            if (d.isVisible())
                d.Ok->click();
        });
        QString nome;
        ApriClassi(tipo, indice, nome, v1, v2);
        return nome;
    }
    static QByteArray Contenuto(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinClassiTest, PrimaAperturaGeneraDieciClassi) {
    QString titolo;
    size_t riquadri = 0;
    const QString nome = Apri(1, 2, 125, 100, [&](TFinClassi& d) {
        titolo = d.windowTitle();
        riquadri = d.Riquadri().size();
        EXPECT_EQ(d.DatiLav->text(), "Quota minima :100.000  Quota massima :125.000");
        EXPECT_EQ(d.EtichettaPrimoParametro->text(), "Numero divisioni");
        EXPECT_TRUE(d.Scomponi->isVisible());
        EXPECT_FALSE(d.DisPendenze->isVisible());
    });
    EXPECT_EQ(titolo, "Classi dei strati riferiti per quota");
    EXPECT_EQ(riquadri, 10u);
    EXPECT_EQ(nome, GlobaliLavoro.CartellaLavori + "SCAVO_Q2.CLS");
    const QList<QMap<QString, QString>> righe = RecordDaFuori(nome);
    ASSERT_EQ(righe.size(), 10);
    EXPECT_EQ(righe.first().value("MINIMO").toDouble(), 100);
    EXPECT_EQ(righe.first().value("MASSIMO").toDouble(), 102.5);
    EXPECT_EQ(righe.first().value("COLORE").toInt(), 65535);
    EXPECT_EQ(righe.last().value("COLORE").toInt(), 255);
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiIntero("Legenda2", "DivisionType", -9), PerDivisioni);
    EXPECT_FALSE(zov.EsisteChiave("Legenda2", "DivisionSpess"));
    EXPECT_FALSE(zov.EsisteChiave("Legenda2", "Scomponi"));
    EXPECT_TRUE(zov.EsisteChiave("Legenda", "Scomponi"));
}

// "Per passo" proposes a start that leaves no value out; "No" to the overwrite question
// leaves the table byte for byte.
TEST_F(FinClassiTest, PerPassoEDomandaDiSovrascrittura) {
    const QString nome = Apri(1, 1, -0.5, 3.0, [](TFinClassi& d) {
        d.GruppoSuddividi->button(PerPasso)->click();
        EXPECT_EQ(d.PrimoParametro->text(), "-1.000");
        EXPECT_EQ(d.SecondoParametro->text(), "0.300");
        d.Suddividi->click(); // over the ten classes of the first opening: Yes
    });
    const QList<QMap<QString, QString>> righe = RecordDaFuori(nome);
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ(righe.first().value("MINIMO").toDouble(), -1);
    EXPECT_GE(righe.last().value("MASSIMO").toDouble(), 3.0);
    const QByteArray prima = Contenuto(nome);
    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDNO);
    Apri(1, 1, -0.5, 3.0, [](TFinClassi& d) { d.Suddividi->click(); });
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.first().Testo, "Esistono già delle classi. Sovrascriverle?");
    EXPECT_EQ(Contenuto(nome), prima);
}

// Slopes arrive in radians and show in the unit chosen; the slope editor shows the graph's
// options and keeps them in "Legenda".
TEST_F(FinClassiTest, PendenzeNellUnitaScelta) {
    FileIni(FileImpostazioniRilievo()).ScriviIntero("Legenda", "UnitaPendenze", 5);
    double minimo = 0, massimo = 0;
    bool grafico = false;
    Apri(2, 0, 0, std::numbers::pi / 4, [&](TFinClassi& d) {
        minimo = d.Minimo();
        massimo = d.Massimo();
        grafico = d.DisPendenze->isVisible() && d.TitPend->isVisible();
        d.UnitaPendenze->setCurrentIndex(6);
        EXPECT_NEAR(d.Massimo(), 50, 1e-9);
        d.DisPendenze->setChecked(false);
    });
    EXPECT_NEAR(minimo, 0, 1e-12);
    EXPECT_NEAR(massimo, 45, 1e-9);
    EXPECT_TRUE(grafico);
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiIntero("Legenda", "UnitaPendenze", -1), 6);
    EXPECT_FALSE(zov.LeggiBooleano("Legenda", "DisPendenze", true));
}

// "Apri" takes only a class table, copied whole; anything else leaves the table as it was.
TEST_F(FinClassiTest, ApriSoloTabelleDiClassi) {
    const QString nome = Apri(1, 1, 100, 125, [](TFinClassi&) {});
    const QByteArray prima = Contenuto(nome);
    const QString estranea = GlobaliLavoro.CartellaLavori + "ALTRO.CLS";
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", estranea), 0);
    Ui.FileScelti.enqueue(estranea);
    Apri(1, 1, 100, 125, [](TFinClassi& d) { d.Apri->click(); });
    EXPECT_EQ(Contenuto(nome), prima);
    EXPECT_TRUE(Ui.Messaggi.last().Testo.contains("non è una tabella di classi"));
    // A class table saved under another name and loaded back.
    const QString copia = GlobaliLavoro.CartellaLavori + "COPIA.CLS";
    Ui.FileScelti.enqueue(copia);
    Apri(1, 1, 100, 125, [](TFinClassi& d) { d.Salva->click(); });
    EXPECT_EQ(RecordDaFuori(copia).size(), 10);
    const QString altra = Apri(1, 2, 0, 1, [](TFinClassi&) {});
    Ui.FileScelti.enqueue(altra);
    size_t righe = 0;
    Apri(1, 1, 100, 125, [&](TFinClassi& d) {
        d.Apri->click();
        righe = d.Riquadri().size();
    });
    EXPECT_EQ(righe, 10u);
    EXPECT_EQ(RecordDaFuori(nome).first().value("MASSIMO").toDouble(), 0.1);
}

// A row inserted where the cursor stands, and deleted only after the question.
TEST_F(FinClassiTest, InserisciEdEliminaRighe) {
    size_t dopoInserimento = 0, dopoNo = 0, dopoSi = 0;
    const QString nome = Apri(1, 1, 100, 125, [&](TFinClassi& d) {
        d.GrigliaClassi->setCurrentIndex(d.GrigliaClassi->model()->index(2, 0));
        d.Inserisci->click();
        dopoInserimento = d.Riquadri().size();
        Ui.Risposte.enqueue(IDNO);
        d.Elimina->click();
        dopoNo = d.Riquadri().size();
        Ui.Risposte.enqueue(IDYES);
        d.Elimina->click();
        dopoSi = d.Riquadri().size();
        d.Inserisci->click();
    });
    EXPECT_EQ(dopoInserimento, 11u);
    EXPECT_EQ(dopoNo, 11u);
    EXPECT_EQ(dopoSi, 10u);
    const QList<QMap<QString, QString>> righe = RecordDaFuori(nome);
    ASSERT_EQ(righe.size(), 11);
    EXPECT_EQ(righe[1].value("MASSIMO").toDouble(), 105); // rows before it stay
    EXPECT_EQ(righe[2].value("COLORE").toInt(), 0);       // the blank row, third
    EXPECT_EQ(righe[3].value("MINIMO").toDouble(), 105);
}

// "Ordina" rewrites the rows by their lower bound.
TEST_F(FinClassiTest, OrdinaPerMinimo) {
    const QString nome = Apri(1, 1, 100, 125, [](TFinClassi& d) {
        d.GrigliaClassi->setCurrentIndex(d.GrigliaClassi->model()->index(5, 0));
        d.Inserisci->click();
        d.Ordina->click();
    });
    const QList<QMap<QString, QString>> righe = RecordDaFuori(nome);
    ASSERT_EQ(righe.size(), 11);
    EXPECT_EQ(righe[0].value("MINIMO").toDouble(), 0); // the blank row
    for (int r = 2; r < righe.size(); ++r)
        EXPECT_LT(righe[r - 1].value("MINIMO").toDouble(), righe[r].value("MINIMO").toDouble());
}
