// The banded reshaping from the real main window, offscreen, with scripted answers: "Lineare"
// chosen in the dialog with its sketch, then "Raccordata con compenso" after a trip to the
// drawing through the return button, then the removal of both with the job's points kept.
#include "survey/volumes/TFinRisagomatura.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "support/ProgettoSullaFinestra.h"
#include "survey/base/TFinRitornaDaGrafica.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELInsiemeProgetto.h"
#include "survey/volumes/VELRisagomatura.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// Each test starts from a freshly built and triangulated job on the real main window. SetUp writes
// the points, then the boundary sides that name them, and triangulates last, because the
// triangulation needs both. The tests then read the tables back from disk through RecordDaFuori,
// so they check what was saved, not what a dialog holds.
class RisagFasceSullaFinestra : public TestProgettoSullaFinestra {
  protected:
    void SetUp() override {
        TestProgettoSullaFinestra::SetUp();
        Lavoro();
        // Drops what the triangulation reported, so that Testi() in a failure message shows only
        // what the test itself caused.
        Ui.Messaggi.clear();
    }

    // [0,40]x[0,20] on a 10 m grid: the boundary on z = 100 + (x + y)/15, the inner points at
    // 100, each described by the surveyor; the sides the boundary, triangulated.
    void Lavoro() {
        // Numbers run along the rows from 1: (0, 0) is "1", (4, 0) is "5" and (4, 2) is "15". The
        // sides must use the same names to find their points.
        const auto nome = [](int i, int j) { return QString::number(j * 5 + i + 1); };
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 4; ++i) {
                // Leaves only (1, 1), (2, 1) and (3, 1) inside, points 7, 8 and 9.
                const bool bordo = i == 0 || j == 0 || i == 4 || j == 2;
                const int r = t.Aggiungi();
                t.ScriviTesto(r, "NUM", nome(i, j));
                t.ScriviReale(r, "EST", 10.0 * i);
                t.ScriviReale(r, "NORD", 10.0 * j);
                // The corner (4, 2) gets 100 + 6 * 10 / 15 = 104, while the inner points lie below
                // the slope of the boundary, so a reshaping has something to lift.
                t.ScriviReale(r, "QUOTA1", bordo ? 100 + (i + j) * 10.0 / 15 : 100);
                t.ScriviTesto(r, "DESCRIZION", "picchetto");
            }
        ASSERT_TRUE(t.Chiudi());
        ASSERT_TRUE(t.Apri(File(".vec")));
        const std::pair<int, int> giro[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2},
                                            {3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
        // Thirteen corners with the first repeated at the end give twelve sides; the last, k = 11,
        // joins "6" back to "1".
        for (size_t k = 0; k + 1 < std::size(giro); ++k) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "PA", nome(giro[k].first, giro[k].second));
            t.ScriviTesto(r, "PB", nome(giro[k + 1].first, giro[k + 1].second));
            t.ScriviTesto(r, "TPL", "C");
            t.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        ASSERT_TRUE(t.Chiudi());
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    }
    // Gives an empty string when no record has that field, so a missing model fails the comparison
    // instead of passing unnoticed.
    static QString DescrizioneModello(const QString& campo) {
        for (const auto& r : RecordDaFuori(File(".vef")))
            if (r.value("CAMPO") == campo)
                return r.value("DESCR");
        return {};
    }
};

} // namespace

TEST_F(RisagFasceSullaFinestra, LineareRaccordataPassandoPerIlDisegnoEPoiSiTolgono) {
    // The handler has to be in place before Menu opens the dialog, since it is what presses the
    // buttons there.
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        EXPECT_EQ(d.Modo(), RisagLineare);
        EXPECT_FALSE(d.ImgFigura->pixmap().isNull());
        EXPECT_TRUE(d.CbRisagLin->isVisible());
        EXPECT_FALSE(d.CbRisagRac->isVisible());
        EXPECT_FALSE(d.DefinisciButton->isVisible());
        EXPECT_TRUE(d.CbQuote->currentText().startsWith("QUOTA1"));
        d.SeSudd->setValue(4);
        d.BtConferma->click();
    });
    Menu("VolumiCreaPianoRisagomatura");
    ASSERT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO").last(), "QUOTA4")
        << Testi().join("|").toStdString();
    // The number goes with the mode, not with the count of runs.
    EXPECT_EQ(DescrizioneModello("QUOTA4"), "Risag1");
    int nuovi = 0;
    for (const auto& r : RecordDaFuori(File(".vew"))) {
        const double x = r.value("EST").toDouble(), y = r.value("NORD").toDouble();
        // The job's own points end at 15, so a higher number marks a point added by the run.
        if (r.value("NUM").toInt() > 15) {
            ++nuovi;
            EXPECT_EQ(r.value("DESCRIZION"), "Risag1 QUOTA4");
        } else {
            EXPECT_EQ(r.value("DESCRIZION"), "picchetto");
        }
        // x + y goes from 0 to 60 over the area, so these limits leave out a quarter of that span
        // at each end. The inner points fall between them: point 8 at (20, 10) must rise from 100
        // to 102.
        if (x + y > 15 && x + y < 45) {
            EXPECT_NEAR(r.value("QUOTA4").toDouble(), 100 + (x + y) / 15, 1e-3)
                << r.value("NUM").toStdString();
        }
    }
    // Without this, a run that added no points would pass the loop above.
    EXPECT_GT(nuovi, 0);

    // To the drawing and back by the return button: "Raccordata con compenso" then.
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        d.Modi->button(RisagDalContorno)->click();
        EXPECT_TRUE(d.ImgFigura->pixmap().isNull());
        d.DefinisciButton->click();
    });
    Menu("VolumiCreaPianoRisagomatura");
    TFinRitornaDaGrafica* ritorno = FinestraRitornoDaGrafica();
    ASSERT_NE(ritorno, nullptr);
    ASSERT_EQ(ritorno->Codice, RitornoRisagomatura);
    // Replaces the first handler's role for the dialog that the return button opens; the mode
    // chosen before the trip is changed here.
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        d.Modi->button(RisagRaccordata)->click();
        EXPECT_TRUE(d.CbRisagRac->isVisible());
        EXPECT_FALSE(d.ImgFigura->pixmap().isNull());
        d.CbRisagRac->setChecked(true);
        d.SeSudd->setValue(4);
        d.BtConferma->click();
    });
    Ui.Risposte.enqueue(IDYES);
    ritorno->RitornaButton->click();
    // The trip to the drawing made no model of its own, so this run takes the next column after
    // QUOTA4.
    ASSERT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO").last(), "QUOTA5")
        << Testi().join("|").toStdString();
    EXPECT_EQ(DescrizioneModello("QUOTA5"), "Risag2");
    // A compensation level of zero between the two models means that cut and fill balance, which
    // is what the ticked box asks for.
    EXPECT_NEAR(*Progetto::CalcolaQuotaCompensoModello("QUOTA1", "QUOTA5"), 0, 2e-3);
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiIntero("VOLUMI", "Risagomatura_Modo", -1), RisagRaccordata);
    EXPECT_TRUE(ini.LeggiBooleano("VOLUMI", "Risagomatura_Modo_Rac", false));
    EXPECT_EQ(ini.LeggiIntero("VOLUMI", "Risagomatura_Sudd", -1), 4);

    // "Elimina precedenti risagomature": the job's fifteen points, as they were described.
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        // The dialog opens on the mode saved by the last confirmed run.
        EXPECT_EQ(d.Modo(), RisagRaccordata);
        ASSERT_TRUE(d.EliminaButton->isEnabled());
        // Queued just before the click, for the question that the removal asks.
        Ui.Risposte.enqueue(IDYES);
        d.EliminaButton->click();
        EXPECT_FALSE(d.EliminaButton->isEnabled());
        // Leaves by cancelling, so that no new model is made after the removal.
        d.BtCancella->click();
    });
    Menu("VolumiCreaPianoRisagomatura");
    const auto righe = RecordDaFuori(File(".vew"));
    // The count shows that the points added by the runs are gone, and the descriptions that the
    // remaining ones were not rewritten.
    EXPECT_EQ(righe.size(), 15);
    for (const auto& r : righe)
        EXPECT_EQ(r.value("DESCRIZION"), "picchetto");
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
}
