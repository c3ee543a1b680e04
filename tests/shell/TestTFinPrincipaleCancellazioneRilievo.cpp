// The survey erase and the plain erase one after the other, through the real main window,
// on a job's points table.
#include "cad/create/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CancellazioneRilievoTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        GlobaliLavoro.NomeLavoro = "CAVA";
        Punti = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, Punti), 0);
        Tabella tabella;
        ASSERT_TRUE(tabella.Apri(Punti));
        for (const auto& [nome, est, nord] :
             {std::tuple{"P1", 20.0, 30.0}, std::tuple{"P2", 60.0, 30.0}}) {
            const int riga = tabella.Aggiungi();
            tabella.ScriviTesto(riga, "NUM", nome);
            tabella.ScriviReale(riga, "EST", est);
            tabella.ScriviReale(riga, "NORD", nord);
            AggiungiPunto(0, -1, 0, est, nord, 0, 0, ' ', 0, 0, 0);
        }
    }

    QStringList NomiPunti() const {
        Tabella tabella;
        EXPECT_TRUE(tabella.Apri(Punti));
        QStringList nomi;
        for (int riga = 0; riga < tabella.ContaRecord(); ++riga)
            if (!tabella.Cancellato(riga))
                nomi.append(tabella.LeggiTesto(riga, "NUM"));
        return nomi;
    }

    QString Punti;
};

} // namespace

TEST_F(CancellazioneRilievoTest, DopoUnaCancellazioneTopograficaIlTastoCancCancellaSoloIlDisegno) {
    Menu("CANCELLAPUNTO1");
    EXPECT_EQ(Righe().last(), "CANCELLA: Selezionare le entita'");
    Clic(20, 30);
    EXPECT_EQ(Righe().last(), "Trovato: 1");
    QString testo;
    RispondiAlMessaggio(IDYES, &testo);
    Clic(100, 100, Qt::RightButton);
    EXPECT_EQ(testo, "Si stanno eliminando 1 punti dall' archivio\nContinuare?");
    EXPECT_EQ(Righe().last(), "CANCELLA: 1 entita' cancellate");
    EXPECT_EQ(NomiPunti(), QStringList{"P2"});
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);

    // The last command is still the survey erase: Delete must not reach the job's table.
    ASSERT_EQ(StatoCAD.UltimoComando, 2010);
    Clic(60, 30);
    QTest::keyClick(Finestra->Comando, Qt::Key_Delete);
    EXPECT_EQ(Righe().last(), "CANCELLA: 1 entita' cancellate");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(NomiPunti(), QStringList{"P2"});
}
