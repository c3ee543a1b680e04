// "INTERPOLA POLILINEA" through the "&UTILITY" item of the real main window: the vertices'
// elevations by plan distance from the given ends or slope, checked by hand geometry, one
// undo per run, the polylines stepped through, and the refusals.
#include "cad/tools/TFinInterpola.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/DisegnoComandi.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr double Esatto = 1e-9;

class InterpolaPolilineaTest : public TestModificaSulDisegno {
  protected:
    // An L 40 m long in plan: 10 m east, then 30 m north; a vertex at 10 m and one at 25 m.
    static int Elle(double x0, int layer = 0) {
        return Polilinea(
            {{x0, 0, 0, 7}, {x0 + 10, 0, 0, 7}, {x0 + 10, 15, 0, 7}, {x0 + 10, 30, 0, 7}}, layer);
    }

    static std::vector<double> Quote(int testa) {
        std::vector<double> quote;
        for (const InfoEntita* v : Vertici(testa))
            quote.push_back(v->Z1);
        return quote;
    }

    void Apri(std::function<void(TFinInterpola&)> azione) {
        QuandoAperto<TFinInterpola>(std::move(azione));
        Menu("INTERPOLAPOLILINEA1");
    }

    // The message a click shows, answered OK.
    static QString Messaggio(QAbstractButton* pulsante) {
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        pulsante->click();
        return testo;
    }
};

struct CasoQuote {
    const char *Quota1, *Pendenza, *Quota2;
    double Attese[4]; // the four vertices
    const char* Pendenzascritta;
};

} // namespace

// Each pair of given values fixes the third; the elevation of a vertex d metres along is
// Q1 + (Q2 - Q1) d / 40. One undo takes the run back.
TEST_F(InterpolaPolilineaTest, DueValoriFissanoIlTerzo) {
    const CasoQuote casi[] = {
        {"100.00", "0.05", "", {100, 100.5, 101.25, 102}, "0.0500"},
        {"100", "0.9", "104", {100, 101, 102.5, 104}, "0.1000"},
        {"", "-0.05", "98", {100, 99.5, 98.75, 98}, "-0.0500"},
    };
    for (const CasoQuote& caso : casi) {
        Svuota();
        const int testa = Elle(0);
        Seleziona(testa);
        const size_t operazioni = Operazioni();
        StatoCAD.DisegnoModificato = false;
        Apri([&caso](TFinInterpola& d) {
            EXPECT_EQ(d.EditQuota1->text(), "7");
            EXPECT_EQ(d.EditQuota2->text(), "7");
            EXPECT_TRUE(d.EditPendenza->text().isEmpty());
            EXPECT_EQ(d.ListBoxDati->item(1)->text(), "Lunghezza 2D    :40.0000");
            d.EditQuota1->setText(caso.Quota1);
            d.EditPendenza->setText(caso.Pendenza);
            d.EditQuota2->setText(caso.Quota2);
            d.ButEsegui->click();
            EXPECT_EQ(d.EditPendenza->text(), caso.Pendenzascritta);
            d.ButChiudi->click();
        });
        const auto quote = Quote(testa);
        ASSERT_EQ(quote.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(quote[i], caso.Attese[i], Esatto) << caso.Quota1 << " " << i;
        EXPECT_EQ(R(testa + 1).X1, 0);
        EXPECT_EQ(R(testa + 3).Y1, 15);
        EXPECT_TRUE(StatoCAD.DisegnoModificato);
        EXPECT_EQ(Operazioni(), operazioni + 1);
        Menu("ModificaAnnulla");
        ASSERT_EQ(Teste().size(), 1u);
        EXPECT_EQ(Quote(Teste()[0]), std::vector<double>(4, 7.0));
        EXPECT_EQ(Operazioni(), operazioni);
    }
}

// A second polyline marked 2 is shown after "&Successivo" with its own end elevations and
// changed alike, the stale slope ignored when both ends are given; past the last one
// "&Successivo" is disabled.
TEST_F(InterpolaPolilineaTest, SuccessivoEMarcaDue) {
    const int prima = Elle(0);
    Seleziona(prima);
    const int seconda = Elle(100, 0);
    Seleziona(seconda);
    for (const InfoEntita* v : Vertici(seconda))
        const_cast<InfoEntita*>(v)->MarcaSelezione = 2;
    R(seconda).MarcaSelezione = 2;
    R(seconda + 2).Z1 = 50;
    Apri([](TFinInterpola& d) {
        EXPECT_EQ(d.ListBoxGenerali->item(1)->text(), "Polilinee selezionate:    2/2");
        d.EditQuota2->setText("");
        d.EditPendenza->setText("0.05");
        d.EditQuota1->setText("100");
        d.ButEsegui->click();
        EXPECT_TRUE(d.ButSuccessivo->isEnabled());
        d.ButSuccessivo->click();
        EXPECT_EQ(d.ListBoxDati->item(3)->text(), "Numero vertici  :4");
        EXPECT_EQ(d.EditQuota1->text(), "7");
        EXPECT_EQ(d.EditQuota2->text(), "7");
        EXPECT_EQ(d.EditPendenza->text(), "0.0500");
        EXPECT_FALSE(d.ButSuccessivo->isEnabled());
        d.EditQuota2->setText("3");
        d.ButEsegui->click();
        d.ButChiudi->click();
    });
    const auto quote = Quote(Teste()[1]);
    ASSERT_EQ(quote.size(), 4u);
    // From 7 to 3 over 40 m: 1 m lower every 10 m.
    EXPECT_NEAR(quote[0], 7, Esatto);
    EXPECT_NEAR(quote[1], 6, Esatto);
    EXPECT_NEAR(quote[2], 4.5, Esatto);
    EXPECT_NEAR(quote[3], 3, Esatto);
    EXPECT_NEAR(Quote(prima)[3], 102, Esatto);
}

// A text that is no number is refused when the field is left, and the focus goes back to
// it; insufficient data, no selected polyline and a polyline of no plan length are refused;
// nothing changes and no undo step is logged.
TEST_F(InterpolaPolilineaTest, Rifiuti) {
    const int testa = Polilinea({{5, 5, 0, 1}, {5, 5, 0, 2}});
    const size_t operazioni = Operazioni();
    Apri([](TFinInterpola& d) {
        EXPECT_EQ(d.ListBoxDati->item(0)->text(), "NESSUNA POLILINEA SELEZIONATA DA INTERPOLARE");
        EXPECT_EQ(Messaggio(d.ButEsegui), "Attenzione: Nessuna polilinea selezionata!");
        d.ButChiudi->click();
    });
    Seleziona(testa);
    Apri([](TFinInterpola& d) {
        d.EditQuota1->setText("100");
        EXPECT_EQ(Messaggio(d.ButEsegui), "Attenzione: la polilinea ha lunghezza nulla");
        d.ButChiudi->click();
    });
    Svuota();
    const int elle = Elle(0);
    Seleziona(elle);
    Apri([](TFinInterpola& d) {
        d.EditQuota2->clear();
        EXPECT_EQ(Messaggio(d.ButEsegui), "Dati insufficienti");
        d.EditQuota1->setFocus();
        d.EditQuota1->setText("abc");
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(d.EditQuota1, &uscita);
        EXPECT_EQ(testo, "Valore non valido");
        EXPECT_EQ(d.focusWidget(), d.EditQuota1);
        EXPECT_EQ(Messaggio(d.ButEsegui), "Valore non valido");
        d.ButChiudi->click();
    });
    EXPECT_EQ(Quote(elle), std::vector<double>(4, 7.0));
    EXPECT_EQ(Operazioni(), operazioni);
}
