// The reshaping dialog over the real main window, offscreen, with scripted answers: the modes
// offered, "Dal contorno" through the drawing (the boundary shown, a line drawn with typed
// points, the return button), "Proporzionale" from the dialog, and the removal of what the
// runs made with the job's own points and descriptions kept.
#include "survey/volumes/TFinRisagomatura.h"

#include "foundation/CADEntita.h"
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
#include "survey/volumes/VELRisagomatura.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

class RisagSullaFinestra : public TestProgettoSullaFinestra {
  protected:
    void SetUp() override {
        TestProgettoSullaFinestra::SetUp();
        Lavoro();
        Ui.Messaggi.clear();
    }
    // [0,100]^2: a 50 m grid of nine points, the boundary at 100, the middle point a hump at
    // 101, each point described by the surveyor; the sides the boundary, triangulated.
    void Lavoro() {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 2; ++i) {
                const int r = t.Aggiungi();
                t.ScriviTesto(r, "NUM", QString::number(j * 3 + i + 1));
                t.ScriviReale(r, "EST", 50.0 * i);
                t.ScriviReale(r, "NORD", 50.0 * j);
                t.ScriviReale(r, "QUOTA1", i == 1 && j == 1 ? 101 : 100);
                t.ScriviTesto(r, "DESCRIZION", "picchetto");
            }
        ASSERT_TRUE(t.Chiudi());
        ASSERT_TRUE(t.Apri(File(".vec")));
        const char* giro[] = {"1", "2", "3", "6", "9", "8", "7", "4", "1"};
        for (int k = 0; k < 8; ++k) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "PA", giro[k]);
            t.ScriviTesto(r, "PB", giro[k + 1]);
            t.ScriviTesto(r, "TPL", "C");
            t.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        ASSERT_TRUE(t.Chiudi());
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    }
    static QMap<QString, QMap<QString, QString>> Righe() {
        QMap<QString, QMap<QString, QString>> righe;
        for (const auto& r : RecordDaFuori(File(".vew")))
            righe[r.value("NUM")] = r;
        return righe;
    }
};

} // namespace

TEST_F(RisagSullaFinestra, DalContornoPassaPerIlDisegnoEPoiSiTogliePrecedenti) {
    bool aperto = false;
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        aperto = true;
        EXPECT_EQ(d.windowTitle(), "Volumi - Risagomatura");
        for (int modo = 0; modo < 5; ++modo)
            EXPECT_TRUE(d.Modi->button(modo)->isEnabled()) << modo;
        EXPECT_EQ(d.Modo(), RisagLineare);
        EXPECT_EQ(d.LbSudd->text(), "N. suddivisioni:");
        EXPECT_FALSE(d.LbQuota->isVisible());
        EXPECT_FALSE(d.DefinisciButton->isVisible());
        EXPECT_FALSE(d.EliminaButton->isEnabled());
        d.Modi->button(RisagDalContorno)->click();
        EXPECT_TRUE(d.DefinisciButton->isVisible());
        EXPECT_FALSE(d.SeSudd->isVisible());
        EXPECT_FALSE(d.LbQuota->isVisible());
        EXPECT_TRUE(d.CbQuote->itemText(0).startsWith("QUOTA1"));
        d.DefinisciButton->click();
    });
    Menu("VolumiCreaPianoRisagomatura");
    ASSERT_TRUE(aperto);
    ASSERT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
    const auto vew = ContenutoFile(File(".vew"));
    // The new drawing holds the boundary to snap to: eight sides and their ends.
    int lati = 0, vertici = 0;
    for (const auto& e : StatoCAD.ListaEntita) {
        lati += e->Ruolo == 'E' && e->Tipo == 'L' && e->Colore == GlobaliLavoro.ColoreContorni;
        vertici += e->Ruolo == 'E' && e->Tipo == 'P';
    }
    EXPECT_EQ(lati, 8);
    EXPECT_EQ(vertici, 16);
    TFinRitornaDaGrafica* ritorno = FinestraRitornoDaGrafica();
    ASSERT_NE(ritorno, nullptr);
    EXPECT_TRUE(ritorno->isVisible());
    EXPECT_EQ(ritorno->Codice, RitornoRisagomatura);

    Menu("DisegnaLinea");
    Digita("0,0");
    Digita("100,100");
    Digita("");
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        EXPECT_EQ(d.Modo(), RisagDalContorno);
        d.BtConferma->click();
    });
    Ui.Risposte.enqueue(IDYES);
    ritorno->RitornaButton->click();
    ASSERT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO").last(), "QUOTA4")
        << Testi().join("|").toStdString();
    // The hump is gone: every point on one level, raised to keep the earthwork balanced.
    const auto righe = Righe();
    const double livello = righe["1"].value("QUOTA4").toDouble();
    EXPECT_GT(livello, 100.01);
    for (const auto& r : righe) {
        EXPECT_NEAR(r.value("QUOTA4").toDouble(), livello, 1e-3) << r.value("NUM").toStdString();
        EXPECT_EQ(r.value("DESCRIZION"), "picchetto");
    }
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiIntero("VOLUMI", "Risagomatura_Modo", -1), RisagDalContorno);
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Risagomatura_Quota_Progetto"), "QUOTA1");

    // "Proporzionale" at 50 % from the dialog: a second reshaped model.
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        d.Modi->button(RisagProporzionale)->click();
        d.SeSudd->setValue(50);
        EXPECT_TRUE(d.EliminaButton->isEnabled());
        d.BtConferma->click();
    });
    Ui.Risposte.enqueue(IDYES);
    Menu("VolumiCreaPianoRisagomatura");
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO").last(), "QUOTA5");

    // "Elimina precedenti risagomature": the job's points table as before the runs.
    bool tolto = false;
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        EXPECT_TRUE(d.EliminaButton->isEnabled());
        Ui.Risposte.enqueue(IDYES);
        d.EliminaButton->click();
        tolto = !d.EliminaButton->isEnabled();
        d.BtCancella->click();
    });
    Menu("VolumiCreaPianoRisagomatura");
    EXPECT_TRUE(tolto);
    EXPECT_EQ(ContenutoFile(File(".vew")), vew);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
}

TEST_F(RisagSullaFinestra, EliminaDepressioniEDossiSpianaLaGobbaEMostraIlNuovoModello) {
    const FileIni ini(FileImpostazioniRilievo());
    ASSERT_FALSE(ini.EsisteChiave("DISEGNATRIANGOLI", "TuttiStrati"));
    bool aperto = false;
    QuandoAperto<TFinRisagomatura>([&](TFinRisagomatura& d) {
        aperto = true;
        d.Modi->button(RisagDepressioni)->click();
        EXPECT_EQ(d.LbSudd->text(), "N. suddivisioni:");
        EXPECT_TRUE(d.SeSudd->isVisible());
        EXPECT_FALSE(d.DefinisciButton->isVisible());
        EXPECT_FALSE(d.LbQuota->isVisible());
        EXPECT_TRUE(d.CbQuote->itemText(0).startsWith("QUOTA1"));
        d.SeSudd->setValue(10);
        d.BtConferma->click();
    });
    Ui.Risposte.enqueue(IDYES);
    Menu("VolumiCreaPianoRisagomatura");
    ASSERT_TRUE(aperto);
    ASSERT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO").last(), "QUOTA4")
        << Testi().join("|").toStdString();
    EXPECT_EQ(ini.LeggiIntero("VOLUMI", "Risagomatura_Modo", -1), RisagDepressioni);
    EXPECT_EQ(ini.LeggiIntero("VOLUMI", "Risagomatura_Sudd", -1), 10);
    // The hump is cut to the level of its surroundings, then the whole raised to keep the
    // earthwork balanced.
    const auto righe = Righe();
    const double livello = righe["1"].value("QUOTA4").toDouble();
    EXPECT_GT(livello, 100.2);
    for (const auto& r : righe) {
        EXPECT_NEAR(r.value("QUOTA4").toDouble(), livello, 1e-3) << r.value("NUM").toStdString();
        EXPECT_EQ(r.value("DESCRIZION"), "picchetto");
    }
    EXPECT_NEAR(*Progetto::CalcolaQuotaCompensoModello("QUOTA1", "QUOTA4"), 0, 1e-3);
    for (const auto& r : RecordDaFuori(File(".vef")))
        if (r.value("CAMPO") == "QUOTA4") {
            EXPECT_EQ(r.value("DESCR"), "Risag3");
        }
    // The drawing shows the new model's triangles, no longer the passes; the TIN drawing's
    // settings are as they were.
    int lati = 0, provvisori = 0;
    for (const auto& e : StatoCAD.ListaEntita) {
        lati += e->Ruolo == 'E' && e->Tipo == 'L' && e->Stato == '*';
        provvisori += e->Stato == 'X';
    }
    EXPECT_EQ(lati, 16); // 8 triangles round the middle point
    EXPECT_EQ(provvisori, 0);
    EXPECT_FALSE(ini.EsisteChiave("DISEGNATRIANGOLI", "TuttiStrati"));
    EXPECT_FALSE(ini.EsisteChiave("DISEGNATRIANGOLI", "NuovoDisegno"));
}
