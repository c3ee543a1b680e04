// "Impostazioni foglio" offscreen: what OK stores, what Annulla and a value that is not a
// number leave; and a sheet drawn on the main window's drawing, saved with "Sal&va" and read
// by ezdxf.
#include "survey/jobs/TFinFoglio.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test writes the "FOGLIO" settings it needs, drives the real dialog or DisegnaFoglio, and
// then looks at the stored file or the saved drawing. Message boxes are recorded in Ui.
class FinFoglioTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
    }
    // Each call makes a new FileIni on the settings file, so values read after the dialog has
    // closed come from a fresh object and not from one made before it.
    static FileIni Zov() { return FileIni(FileImpostazioniRilievo()); }
    // The raw bytes show a rewrite that leaves the values alone but changes the layout. A file
    // that cannot be opened counts as empty.
    static QByteArray Contenuto() {
        QFile file(FileImpostazioniRilievo());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The handler is registered before the modal call, which returns only once the action has
    // closed the dialog. The flag makes the test fail if no dialog came up, since the checks
    // inside the action would then be skipped.
    void Apri(std::function<void(TFinFoglio&)> azione) {
        bool aperto = false;
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<TFinFoglio*>(d) != nullptr; },
                            [&](QWidget* d) {
                                aperto = true;
                                azione(*qobject_cast<TFinFoglio*>(d));
                            });
        MostraImpostazioniFoglio();
        EXPECT_TRUE(aperto);
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinFoglioTest, OkSalvaINumeriDelleVoci) {
    Zov().ScriviTesto("FOGLIO", "DistBordo", "7.5");
    Zov().ScriviTesto("FOGLIO", "DatStat", "1");
    Apri([](TFinFoglio& d) {
        EXPECT_EQ(d.windowTitle(), "Impostazioni foglio");
        EXPECT_EQ(d.DistBordo->text(), "7.5");
        // EstPar has not been stored yet, so this is the default; DistBordo and DatStat show what
        // was written above.
        EXPECT_EQ(d.EstPar->currentText(), "0");
        EXPECT_TRUE(d.DatStat->isChecked());
        EXPECT_FALSE(d.Squad->isChecked());
        EXPECT_EQ(d.EstPar->itemText(1), "50 m.");
        EXPECT_EQ(d.HTxPar->itemText(0), "-1 (Automatica)");
        d.Squad->setChecked(true);
        d.DatStat->setChecked(false);
        d.HTxPar->setCurrentIndex(0);
        d.EstPar->setCurrentIndex(1);
        d.CrocePar->setCurrentIndex(0);
        // Typed text is accepted as well as a listed item. In both cases the number alone is
        // stored: "1000 m." becomes "1000", "50 m." becomes "50" and "-1 (Automatica)" becomes -1.
        d.LineaPar->setEditText("1000 m.");
        d.OkButton->click();
    });
    const FileIni zov = Zov();
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "EstPar"), "50");
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "CrocePar"), "0");
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "LineaPar"), "1000");
    EXPECT_EQ(zov.LeggiReale("FOGLIO", "HTxPar", 0), -1);
    // DistBordo was not touched in the dialog and must come through OK with its value unchanged.
    EXPECT_EQ(zov.LeggiReale("FOGLIO", "DistBordo", 0), 7.5);
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "Squad"), "1");
    // An unchecked box is written as "0" and does not merely lose its key.
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "DatStat"), "0");
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // Shown again as stored.
    Apri([](TFinFoglio& d) {
        // The box now shows the stored number, not the list item "-1 (Automatica)" it was chosen
        // from.
        EXPECT_EQ(d.HTxPar->currentText(), "-1");
        EXPECT_EQ(d.EstPar->currentText(), "50");
        EXPECT_TRUE(d.Squad->isChecked());
        d.AnnullaButton->click();
    });
}

TEST_F(FinFoglioTest, AnnullaEUnValoreNonNumericoNonScrivonoNulla) {
    // A value is stored first, so that the comparison is made against a file with something in it
    // to lose.
    Zov().ScriviTesto("FOGLIO", "EstPar", "100");
    const QByteArray prima = Contenuto();
    Apri([](TFinFoglio& d) {
        d.Squad->setChecked(true);
        d.EstPar->setEditText("500 m.");
        d.AnnullaButton->click();
    });
    EXPECT_EQ(Contenuto(), prima);

    Apri([&](TFinFoglio& d) {
        d.Squad->setChecked(true);
        // This value is good and the next one is not: OK must write neither, so that a refused
        // entry cannot leave the sheet settings half changed.
        d.EstPar->setEditText("200 m.");
        d.CrocePar->setEditText("cento");
        d.OkButton->click();
        // Still open, the field named and given the focus, nothing written.
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("\"Parametri a croce\""));
        // In an editable combo box the focus may be held by its inner line edit, so either widget
        // will do.
        EXPECT_TRUE(d.focusWidget() == d.CrocePar || d.focusWidget() == d.CrocePar->lineEdit());
        EXPECT_EQ(Contenuto(), prima);
        // The same dialog goes on after the refusal: once the wrong field is corrected, OK stores
        // both values and closes it.
        d.CrocePar->setEditText("250 m.");
        d.OkButton->click();
    });
    EXPECT_EQ(Zov().LeggiTesto("FOGLIO", "EstPar"), "200");
    EXPECT_EQ(Zov().LeggiTesto("FOGLIO", "CrocePar"), "250");
}

TEST_F(FinFoglioTest, IlFoglioSalvatoConSalvaELettoDaEzdxf) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    FileIni zov = Zov();
    for (const auto& [chiave, valore] :
         {std::pair{"DistBordo", "10"}, {"Squad", "1"}, {"DatTec", "1"}, {"DatStat", "1"}})
        zov.ScriviTesto("FOGLIO", chiave, valore);
    DisegnaFoglio(2000, 1000, 1500, 500);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(StatoCAD.ListaEntita.empty());
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->Stato, '*');

    const QString file = Casa.path() + "/foglio.dxf";
    // The drawing is given its file name first, and the save command then writes to that path.
    StatoCAD.FileDisegno = file;
    Finestra->findChild<QAction*>("FileSalva")->trigger();
    ASSERT_TRUE(QFile::exists(file));
    const QByteArray verifica = EseguiScriptDati("valida_dxf.py", {file});
    EXPECT_TRUE(verifica.startsWith((file + "\t0\t").toUtf8())) << verifica.toStdString();

    const QJsonObject vista =
        QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {file})).object();
    // The outlines of each layer, as the reader finds their vertices.
    QMap<QString, QList<QList<QPointF>>> contorni;
    for (const QJsonValue& valore : vista.value("entita").toArray()) {
        const QJsonObject e = valore.toObject();
        const QString tipo = e.value("tipo").toString();
        // Outlines are collected from either polyline type; other entities of the sheet are
        // ignored.
        if (tipo != "LWPOLYLINE" && tipo != "POLYLINE")
            continue;
        QList<QPointF> punti;
        for (const QJsonValue& p : e.value("punti").toArray())
            punti.append({p.toArray()[0].toDouble(), p.toArray()[1].toDouble()});
        contorni[e.value("layer").toString()].append(punti);
    }
    const auto rettangolo = [](double x0, double y0, double x1, double y1) {
        // Five points, starting at the lower left corner, going up first and closing on the start.
        // The comparison is made point by point, so another starting corner or direction would
        // count as different.
        return QList<QPointF>{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    };
    const auto uguali = [](const QList<QPointF>& a, const QList<QPointF>& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (std::abs(a[i].x() - b[i].x()) > 1e-6 || std::abs(a[i].y() - b[i].y()) > 1e-6)
                return false;
        return true;
    };
    ASSERT_EQ(contorni.value("SQUADRATURA").size(), 1);
    // The frame is the sheet area widened by DistBordo = 10 on every side: 1000 - 10 = 990, 500 -
    // 10 = 490, 2000 + 10 = 2010 and 1500 + 10 = 1510.
    EXPECT_TRUE(uguali(contorni["SQUADRATURA"][0], rettangolo(990, 490, 2010, 1510)));
    ASSERT_EQ(contorni.value("DATI_TEC").size(), 1);
    // The box is 408 wide and sits 4.08 inside the frame's right and bottom edges (2010 - 4.08 and
    // 490 + 4.08), that is 0.4 and 0.004 of the frame's side of 1020.
    EXPECT_TRUE(uguali(contorni["DATI_TEC"][0], rettangolo(1597.92, 494.08, 2005.92, 518.56)));
    ASSERT_EQ(contorni.value("DATI_STAT").size(), 1);
    // It stands on top of the previous box with the same gap, 518.56 + 4.08 = 522.64, and shares
    // its left and right edges.
    EXPECT_TRUE(uguali(contorni["DATI_STAT"][0], rettangolo(1597.92, 522.64, 2005.92, 559.36)));
}
