/*
 * Drives the interactive commands that give elevations to contour polylines, feeding them clicks
 * and keys as a user would and then reading the global entity list. A case writes its settings to
 * the survey ini file, draws polylines at elevation 0, starts a command and checks the elevations,
 * layers and labels it leaves. The rounding case needs no command: it marks the selection by hand
 * and calls the functions directly. All cases work on the shared StatoCAD, StatoComando and Ui, so
 * settings and polylines are in place before the input that uses them.
 */
#include "survey/contours/VELCurveQuote.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "platform/FileIni.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"

#include <map>
#include <set>

namespace {

class CurveQuoteTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        PreparaVista(400, 400, 0.5);
    }

    // A failed ASSERT here returns from this helper only; the test is marked failed but its body
    // goes on.
    static void Ini(const QString& sezione, const QString& chiave, const QString& valore) {
        ASSERT_TRUE(FileIni(FileImpostazioniRilievo()).ScriviTesto(sezione, chiave, valore));
    }

    // A horizontal polyline at height y from x 10 to 50, elevation 0; the head's row.
    static int Polilinea(double y) {
        // The size before the head is added is the row the head will get; its vertices take the
        // rows after it.
        const int testa = int(StatoCAD.ListaEntita.size());
        CreaTestaPolilinea({});
        // The list grows with each vertex, so its size is read again at every turn to append
        // behind the last one.
        for (double x : {10.0, 30.0, 50.0})
            AggiungiVerticePolilinea(x, y, 0, 0, int(StatoCAD.ListaEntita.size()), {});
        return testa;
    }

    static QString Layer(int riga) {
        return StatoCAD.ListaLayer[size_t(StatoCAD.ListaEntita[size_t(riga)]->Layer)]->Nome;
    }

    // Elevation of each polyline by its height y, and the layer of its head.
    static std::map<double, std::pair<double, QString>> Quote() {
        // Keyed by the exact height drawn, so each polyline of a case needs a height of its own: a
        // second one at the same height would replace the first.
        std::map<double, std::pair<double, QString>> quote;
        const auto& lista = StatoCAD.ListaEntita;
        for (size_t r = 0; r < lista.size(); ++r)
            if (lista[r]->Ruolo == 'E' && lista[r]->Tipo == 'O')
                quote[lista[r + 1]->Y1] = {lista[r + 1]->Z1, Layer(int(r))};
        return quote;
    }

    // A multiset keeps equal texts apart: two polylines at 100 must give "100.000" twice.
    static std::multiset<QString> Etichette(const QString& layer) {
        std::multiset<QString> testi;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == 'T' && StatoCAD.ListaLayer[size_t(e->Layer)]->Nome == layer)
                testi.insert(e->Testo);
        return testi;
    }

    // Takes drawing coordinates and turns them into the pixels the handlers expect. The running
    // command picks the handler, with the assign command as the fallback, so the command must be
    // started before the first click.
    static void Clic(double x, double y, int pulsante = 0) {
        const int px = ConvertiXSchermo(x), py = ConvertiYSchermo(y);
        if (StatoComando.Comando == ComandoElevaCurve)
            ElevaCurveMouseDown(px, py, pulsante);
        else
            AssegnaQuoteCurveMouseDown(px, py, pulsante);
    }
};

} // namespace

TEST_F(CurveQuoteTest, AssegnaQuoteDaUnaSerieAOgniGruppoEUnAnnullaTogliLUltimo) {
    Ini("ELEVA_ASSEGNA_QUOTE", "QuotaPartenza", "100");
    Ini("ELEVA_ASSEGNA_QUOTE", "Equidistanza", "5");
    for (double y : {10.0, 20.0, 30.0, 40.0})
        Polilinea(y);
    // First argument 1 starts the assign command, 0 the one that raises a selection to one
    // elevation. The false result goes with a command left running and waiting for input.
    ASSERT_FALSE(ElevaAssegnaQuoteCurve(1, false));
    EXPECT_EQ(StatoComando.Comando, ComandoAssegnaQuote);
    // The first group of two, then one, then one.
    Clic(20, 10);
    // Picks gather in a group until Enter closes it. Groups get 100, 105 and 110 in turn, and both
    // lines of the first share 100.
    Clic(20, 20);
    AssegnaQuoteCurveKeyDown(13);
    Clic(40, 30);
    AssegnaQuoteCurveKeyDown(13);
    // Enter again with nothing picked: nothing happens.
    const size_t righe = StatoCAD.ListaEntita.size();
    // An empty group must not use up a step of the series: the line at height 40 still gets 110
    // below, not 115.
    AssegnaQuoteCurveKeyDown(13);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe);
    Clic(40, 40);
    // Space (32) closes a group just as Enter (13) does.
    AssegnaQuoteCurveKeyDown(32);
    auto quote = Quote();
    EXPECT_EQ(quote[10], std::make_pair(100.0, QString("CURVEP2")));
    EXPECT_EQ(quote[20], std::make_pair(100.0, QString("CURVEP2")));
    EXPECT_EQ(quote[30], std::make_pair(105.0, QString("CURVEP2")));
    EXPECT_EQ(quote[40], std::make_pair(110.0, QString("CURVEP2")));
    EXPECT_EQ(Etichette("QUOTAP2"),
              (std::multiset<QString>{"100.000", "100.000", "105.000", "110.000"}));
    EXPECT_EQ(StatoCAD.ListaLayer[size_t(CercaLayer("CURVEP2", StatoCAD.ListaLayer))]->Colore, 255);
    // A click on nothing tells so.
    Clic(200, 200);
    EXPECT_EQ(Ui.Righe.last(), "Entità non trovata o non valida");
    // One undo takes back the last group and its label.
    AnnullaUltimaOperazione();
    quote = Quote();
    EXPECT_EQ(quote[40].first, 0.0);
    EXPECT_EQ(quote[30].first, 105.0);
    EXPECT_EQ(Etichette("QUOTAP2"), (std::multiset<QString>{"100.000", "100.000", "105.000"}));
    // The right button ends the command.
    Clic(0, 0, 1);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
}

TEST_F(CurveQuoteTest, UnIntervalloNegativoContaAScendere) {
    Ini("ELEVA_ASSEGNA_QUOTE", "QuotaPartenza", "100");
    Ini("ELEVA_ASSEGNA_QUOTE", "Equidistanza", "-2.5");
    Polilinea(10);
    Polilinea(20);
    ElevaAssegnaQuoteCurve(1, false);
    Clic(20, 10);
    AssegnaQuoteCurveKeyDown(13);
    Clic(20, 20);
    AssegnaQuoteCurveKeyDown(13);
    // The interval is added with its sign: 100 for the first group, then 100 - 2.5 = 97.5.
    EXPECT_EQ(Quote()[20].first, 97.5);
}

TEST_F(CurveQuoteTest, ElevaPrendeConUnaFinestraDuePolilineeELeEtichettaEntrambe) {
    Ini("ELEVA_ASSEGNA_QUOTE", "NuovaQuota", "250.5");
    // One decimal for the labels, hence "250.5" below, where the assign case without this setting
    // gets three.
    Ini("TESTI-CURVE", "QuotaPrecis", "1");
    Polilinea(10);
    Polilinea(20);
    Polilinea(90);
    ASSERT_FALSE(ElevaAssegnaQuoteCurve(0, false));
    EXPECT_EQ(StatoComando.Comando, ComandoElevaCurve);
    // A click on nothing opens the window; the second corner takes both lines inside it.
    Clic(5, 5);
    EXPECT_EQ(StatoComando.Passo, 1);
    // The window from (5, 5) to (60, 25) holds the lines at 10 and 20, which run from x 10 to 50;
    // the one at 90 stays outside and keeps elevation 0.
    Clic(60, 25);
    EXPECT_EQ(StatoComando.Passo, 0);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 2);
    // Here the right button applies the elevation to the selection and then ends the command.
    Clic(0, 0, 1);
    EXPECT_EQ(StatoComando.Comando, 0);
    auto quote = Quote();
    EXPECT_EQ(quote[10], std::make_pair(250.5, QString("CURVEP2")));
    EXPECT_EQ(quote[20], std::make_pair(250.5, QString("CURVEP2")));
    EXPECT_EQ(quote[90].first, 0.0);
    EXPECT_EQ(Etichette("QUOTAP2"), (std::multiset<QString>{"250.5", "250.5"}));
    // Confirming with nothing selected changes nothing.
    const size_t righe = StatoCAD.ListaEntita.size();
    ElevaAssegnaQuoteCurve(0, false);
    Clic(0, 0, 1);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe);
}

TEST_F(CurveQuoteTest, LArrotondamentoCambiaSoloIlFattoreDelleTeste) {
    const int a = Polilinea(10), b = Polilinea(20);
    auto fattori = [&] {
        return std::make_pair(StatoCAD.ListaEntita[size_t(a)]->Fattore,
                              StatoCAD.ListaEntita[size_t(b)]->Fattore);
    };
    // Only the selected, with none selected: no change.
    ArrotondaCurveLivello(true);
    EXPECT_EQ(fattori(), std::make_pair(0.0, 0.0));
    // The selection is held twice, as a mark on the head and as a counter, so a selection made by
    // hand sets both.
    StatoCAD.ListaEntita[size_t(b)]->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = 1;
    ArrotondaCurveLivello(true);
    EXPECT_EQ(fattori(), std::make_pair(0.0, 1.0));
    EXPECT_EQ(StatoCAD.ListaEntita[size_t(b)]->MarcaSelezione, 0);
    // The row after the head is its first vertex, whose factor must stay as it was.
    EXPECT_EQ(StatoCAD.ListaEntita[size_t(b) + 1]->Fattore, 0.0);
    // With false the selection is ignored: the first line, never selected, gets factor 1 too.
    ArrotondaCurveLivello(false);
    EXPECT_EQ(fattori(), std::make_pair(1.0, 1.0));
    AnnullaArrotondamentoCurve();
    EXPECT_EQ(fattori(), std::make_pair(0.0, 0.0));
}
