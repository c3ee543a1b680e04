// The pitched-plane dialog over the real main window, offscreen, with scripted answers: the
// road through the drawing (the ridge drawn with "&Linea" and typed points, the return
// button), the refusals of the ridge, the slope check, and the removal of what a run made.
#include "survey/volumes/TFinCalcFalde.h"
#include "survey/volumes/TFinDividiAreaMultiplo.h"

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
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELCalcoloFalde.h"
#include "survey/volumes/VELDividiAreaMultiplo.h"
#include "survey/volumes/VELVolumiCrea.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test starts from the same flat square job, already triangulated, and drives menus, typed
// points and dialogs as a user would. A dialog's handler is registered before the menu or button
// that opens it, and the scripted answers are queued before the step that asks for them, so one
// call runs the whole exchange and its results can be checked on the next line.
class FaldeSullaFinestra : public TestProgettoSullaFinestra {
  protected:
    void SetUp() override {
        TestProgettoSullaFinestra::SetUp();
        Lavoro();
        // Messages left by the triangulation are dropped, so that a test finds only those of its
        // own steps.
        Ui.Messaggi.clear();
    }
    // [0,100]^2 at 100: a 50 m grid of nine points, its sides the boundary, triangulated.
    void Lavoro() {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 2; ++i) {
                const int r = t.Aggiungi();
                // Numbers run from 1 at the south-west, eastwards and then north: j = 1, i = 2
                // gives point 6 at (100, 50).
                t.ScriviTesto(r, "NUM", QString::number(j * 3 + i + 1));
                t.ScriviReale(r, "EST", 50.0 * i);
                t.ScriviReale(r, "NORD", 50.0 * j);
                t.ScriviReale(r, "QUOTA1", 100);
            }
        ASSERT_TRUE(t.Chiudi());
        ASSERT_TRUE(t.Apri(File(".vec")));
        // The ring repeats point 1 at its end, so the eight pairs k, k + 1 close the boundary.
        // Point 5, at the centre, is the only one left out.
        const char* giro[] = {"1", "2", "3", "6", "9", "8", "7", "4", "1"};
        for (int k = 0; k < 8; ++k) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "PA", giro[k]);
            t.ScriviTesto(r, "PB", giro[k + 1]);
            t.ScriviTesto(r, "TPL", "C");
            t.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        ASSERT_TRUE(t.Chiudi());
        // The triangulation takes this answer from the queue, so it must be there before the call.
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    }
    // Draws one segment between two typed "x,y" positions; the final empty entry ends the command,
    // which would otherwise still be waiting for a point.
    void Linea(const QString& da, const QString& a) {
        Menu("DisegnaLinea");
        Digita(da);
        Digita(a);
        Digita("");
    }
    // Texts come in the order of the drawing's list, so comparing with A, B, DX, SX also checks
    // the order in which the dialog put them there.
    static QStringList TestiTemporanei() {
        QStringList testi;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E' && e->Tipo == 'T' && e->Stato == 'F')
                testi << e->Testo;
        return testi;
    }
};

} // namespace

TEST_F(FaldeSullaFinestra, IlColmoDisegnatoTornaAlDialogoEPoiSiTogliePrecedenti) {
    // First entry: no line yet; the way to the drawing computes nothing.
    bool aperto = false;
    // The handler runs inside the menu call below. The flag shows that the dialog did open, since
    // without it the expectations in here would be skipped unnoticed.
    QuandoAperto<TFinCalcFalde>([&](TFinCalcFalde& d) {
        aperto = true;
        EXPECT_EQ(d.windowTitle(), "Volumi - Progetto a 2 falde");
        EXPECT_EQ(d.LbQuota->text(), "QUOTA1");
        EXPECT_EQ(d.CbQuote->itemText(0), "QUOTA2 (Compenso orizzontale)");
        EXPECT_TRUE(d.EdInclSx->isVisible());
        EXPECT_FALSE(d.EliminaButton->isEnabled());
        d.DefinisciButton->click();
    });
    Menu("VolumiCreaPiano2Falde");
    ASSERT_TRUE(aperto);
    const QStringList modelli = LeggiModelliPunti(nullptr, "ESEMPIO");
    EXPECT_EQ(modelli, QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
    TFinRitornaDaGrafica* ritorno = FinestraRitornoDaGrafica();
    ASSERT_NE(ritorno, nullptr);
    EXPECT_TRUE(ritorno->isVisible());
    EXPECT_EQ(ritorno->Codice, RitornoFalde2);
    // Taken after the first visit to the dialog and before any plane exists; cancelling, and later
    // removing the plane, must both bring the points table back to these very bytes.
    const auto vew = ContenutoFile(File(".vew"));

    // The ridge and a few points of the drawing: the dialog shows A, B, DX and SX.
    Linea("50,-10", "50,110");
    // One point either side of the ridge, east and west. They are entities of the drawing too, yet
    // the dialog must still count a single line.
    for (const char* p : {"80,20", "20,20"}) {
        Menu("DisegnaPunto");
        Digita(p);
        Digita("");
    }
    // "Indietro" takes the temporary texts away.
    QStringList temporanei;
    QuandoAperto<TFinCalcFalde>([&](TFinCalcFalde& d) {
        temporanei = TestiTemporanei();
        d.BtCancella->click();
    });
    Menu("VolumiCreaPiano2Falde");
    EXPECT_EQ(temporanei, QStringList({"A", "B", "DX", "SX"}));
    EXPECT_TRUE(TestiTemporanei().isEmpty());
    EXPECT_EQ(ContenutoFile(File(".vew")), vew);
    QuandoAperto<TFinCalcFalde>([&](TFinCalcFalde& d) {
        temporanei = TestiTemporanei();
        // A slope that is not a number must leave the dialog open with the cursor in that field;
        // the same handler then corrects it and confirms, so both attempts belong to one opening.
        d.EdInclDx->setText("quaranta");
        d.BtConferma->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), d.EdInclDx);
        d.EdInclDx->setText("40");
        d.EdInclSx->setText("80");
        d.BtConferma->click();
    });
    // The slope message, then the old triangles go.
    for (const int risposta : {IDOK, IDYES})
        Ui.Risposte.enqueue(risposta);
    // The return button opens the dialog again, and the handler above, the calculation and the
    // writing of the new model are all over when the click returns.
    ritorno->RitornaButton->click();
    EXPECT_EQ(temporanei, QStringList({"A", "B", "DX", "SX"})) << Testi().join("|").toStdString();
    EXPECT_TRUE(TestiTemporanei().isEmpty());
    ASSERT_FALSE(Testi().isEmpty());
    EXPECT_EQ(Testi().first(), "Attenzione: l'inclinazione quaranta non è un numero");
    EXPECT_EQ(LeggiModelliPunti(nullptr, "ESEMPIO").last(), "QUOTA4");

    // The settings keep the elevation chosen as the basis, QUOTA2, not the new model QUOTA4 that
    // the run has just made from it.
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Falde2_InclDx"), "40");
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Falde2_Quota_Progetto"), "QUOTA2");
    const QMap<QString, double> quote = [&] {
        QMap<QString, double> q;
        for (const auto& r : RecordDaFuori(File(".vew")))
            q[r.value("NUM")] = r.value("QUOTA4").toDouble();
        return q;
    }();
    // The slopes act as centimetres per 100 m: over the 50 m from the ridge, 40 drops 0.20 on the
    // east and 80 drops 0.40 on the west. The mean drops of the two equal halves are 0.10 and
    // 0.20, 0.15 over the whole, so a ridge at 100.15 balances cut and fill against the ground at
    // 100. Point 3 is then 100.15 - 0.20 and point 1 is 100.15 - 0.40.
    EXPECT_NEAR(quote["3"], 99.950, 1e-9);
    EXPECT_NEAR(quote["1"], 99.750, 1e-9);
    EXPECT_NEAR(quote["2"], 100.150, 1e-9);

    // "Elimina precedenti falde": the job's points table as before the run.
    bool tolto = false;
    QuandoAperto<TFinCalcFalde>([&](TFinCalcFalde& d) {
        EXPECT_TRUE(d.EliminaButton->isEnabled());
        Ui.Risposte.enqueue(IDYES);
        d.EliminaButton->click();
        // The button going grey tells that nothing is left to remove; it is read before the dialog
        // closes, while its widgets still exist.
        tolto = !d.EliminaButton->isEnabled();
        d.BtCancella->click();
    });
    Menu("VolumiCreaPiano2Falde");
    EXPECT_TRUE(tolto);
    EXPECT_EQ(ContenutoFile(File(".vew")), vew);
}

// Every refusal must give exactly one message and leave the points table untouched. With two
// pitches the ridge has to cross the boundary twice, and a line ending at N 60 meets only the
// south side. With four it has to stay inside, and a line from N 20 to N 110 crosses the north
// side.
TEST_F(FaldeSullaFinestra, IColmiSbagliatiSonoRifiutati) {
    const struct {
        int Tipo;
        std::vector<std::pair<const char*, const char*>> Linee;
        const char* Messaggio;
    } casi[] = {
        {0, {}, "E' necessario disegnare una sola linea per poter proseguire"},
        {0,
         {{"50,-10", "50,110"}, {"0,0", "10,10"}},
         "E' necessario disegnare una sola linea per poter proseguire"},
        {0,
         {{"50,-10", "50,60"}},
         "La linea selezionata non interseca il contorno in almeno 2 punti"},
        {1, {{"50,20", "50,110"}}, "La linea selezionata interseca il contorno"},
    };
    PreparaModelliProgetto(2, 3, 1, 2);
    for (const auto& c : casi) {
        // Lines of the case before would be counted with the new ones, so each case starts from an
        // empty drawing.
        StatoCAD.ListaEntita.clear();
        for (const auto& [da, a] : c.Linee)
            Linea(da, a);
        // Cleared after the drawing commands, so that the exact comparison below sees only what
        // the dialog says.
        Ui.Messaggi.clear();
        QuandoAperto<TFinCalcFalde>([&](TFinCalcFalde& d) { d.BtConferma->click(); });
        const auto vew = ContenutoFile(File(".vew"));
        Menu(c.Tipo == 0 ? "VolumiCreaPiano2Falde" : "VolumiCreaPiano4Falde");
        EXPECT_EQ(Testi(), QStringList{c.Messaggio}) << Testi().join("|").toStdString();
        EXPECT_EQ(ContenutoFile(File(".vew")), vew);
    }
}

// The dialog is left for the drawing, a line is drawn across the square, and the return button
// brings the same dialog back with that line counted.
TEST_F(FaldeSullaFinestra, LaDivisioneMultiplaPassaPerIlDisegno) {
    QString trovate;
    QuandoAperto<TFinDividiAreaMultiplo>([&](TFinDividiAreaMultiplo& d) {
        trovate = d.LbTrovaLinee->text();
        EXPECT_EQ(d.windowTitle(), "Dividi area multiplo");
        d.DefinisciButton->click();
    });
    Menu("DividiAreaMultiplo");
    EXPECT_EQ(trovate, "Trovate 0 linee");
    TFinRitornaDaGrafica* ritorno = FinestraRitornoDaGrafica();
    ASSERT_NE(ritorno, nullptr);
    EXPECT_EQ(ritorno->Codice, RitornoDividiAreaMultiplo);
    // The line passes both sides of the boundary by 10 m and cuts the square at E 30 into strips
    // 30 m and 70 m wide, hence the two jobs expected at the end.
    Linea("30,-10", "30,110");
    QuandoAperto<TFinDividiAreaMultiplo>([&](TFinDividiAreaMultiplo& d) {
        trovate = d.LbTrovaLinee->text();
        // The number of the button in its group is what the settings keep as the mode, read back
        // below as "2"; index 0 of the list is QUOTA1.
        d.GruppoDividiArea->button(2)->click();
        d.CbQuote->setCurrentIndex(0);
        d.BtConferma->click();
    });
    ritorno->RitornaButton->click();
    EXPECT_EQ(trovate, "Trovata 1 linea");
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("SEZ", "AreaMultiplo_Modo"), "2");
    EXPECT_EQ(ini.LeggiTesto("SEZ", "AreaMultiplo_Quota_Progetto"), "QUOTA1");
    ASSERT_FALSE(Testi().isEmpty());
    // Only the start of the message is compared, so the figures that follow the job's name are
    // left free.
    EXPECT_TRUE(Testi().last().startsWith("Generato lavoro MULTI_ESEMPIO_1 con "))
        << Testi().last().toStdString();
    for (const char* lavoro : {"MULTI_ESEMPIO_1", "MULTI_ESEMPIO_2"})
        EXPECT_TRUE(QFile::exists(RisolviPercorso(GlobaliLavoro.CartellaLavori + lavoro + ".vec")))
            << lavoro;
}
