// SPOSTA, DUPLICA, RUOTA and ESPLODI through the real main window: the "&Edita" items, typed
// and clicked points, the selection phase, the one undo, the drawing file written.
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "shell/CADCommandi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <numbers>

namespace {

using std::numbers::pi;

class ComandiModificaTest : public TestComandiSulDisegno {
  protected:
    // Both ends lie at elevation 0, so a Z other than 0 found later comes from the command under
    // test.
    static void Linea(double x1, double y1, double x2, double y2) {
        CreaEntitaLinea(x1, y1, 0, x2, y2, 0, {});
    }

    static void SelezionaTutte() {
        // Only records with Ruolo 'E' are marked and counted. A polyline of three vertices takes
        // four records in the list, yet it must count as one entity in messages such as "1 entita'
        // esplose".
        int n = 0;
        for (const auto& r : StatoCAD.ListaEntita)
            if (r->Ruolo == 'E') {
                r->MarcaSelezione = 1;
                ++n;
            }
        // The total is assigned, not added to, so a test can select everything again after a
        // deselection and still have marks and counter agree.
        StatoCAD.ContatoreSelezionati = n;
    }

    // The list is read again at each call, so the result is whatever record stands first at that
    // moment, also after an undo. The list must not be empty.
    static const InfoEntita& Prima() { return *StatoCAD.ListaEntita.front(); }
};

} // namespace

TEST_F(ComandiModificaTest, SpostaConPuntiDigitatiEUnAnnulla) {
    Linea(0, 0, 10, 0);
    SelezionaTutte();
    // With something already selected the command skips the selection phase: it starts at 201, not
    // at 202, where SPOSTA waits for picks.
    Menu("EditaSposta");
    EXPECT_EQ(Righe()[Righe().size() - 2], "SPOSTA: 1 entita' selezionate");
    EXPECT_EQ(Righe().last(), "Inserire il punto di riferimento (e,n,q)");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 201);
    // Text that is no point must leave the command at step 0 and empty the input line, so that the
    // next try starts afresh.
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    Digita("5,5,0");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il secondo punto"))
        << Righe().last().toStdString();
    // The displacement is the second point minus the first: (7-5, 8-5, 1-0) = (2, 3, 1). It is
    // added to both ends, so X goes from 0 to 2 and from 10 to 12.
    Digita("7,8,1");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_DOUBLE_EQ(Prima().X1, 2);
    EXPECT_DOUBLE_EQ(Prima().Y1, 3);
    EXPECT_DOUBLE_EQ(Prima().Z1, 1);
    EXPECT_DOUBLE_EQ(Prima().X2, 12);
    EXPECT_DOUBLE_EQ(Prima().Y2, 3);
    EXPECT_DOUBLE_EQ(Prima().Z2, 1);
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    EseguiComando(120);
    // The size is asserted first because Prima() needs a record to refer to.
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_DOUBLE_EQ(Prima().X1, 0);
    EXPECT_DOUBLE_EQ(Prima().X2, 10);
}

TEST_F(ComandiModificaTest, ConNordPrimaLaRichiestaEIlPuntoDigitatoSonoNordEst) {
    StatoCAD.OrdineCoordinate = 1;
    Linea(0, 0, 10, 0);
    SelezionaTutte();
    Menu("EditaSposta");
    EXPECT_EQ(Righe().last(), "Inserire il punto di riferimento (n,e,q)");
    Digita("5,5,0");
    // With north first this is north 8, east 7. From (5, 5) the displacement is 2 in X and 3 in Y;
    // read in the other order it would be 3 and 2.
    Digita("8,7,1");
    EXPECT_DOUBLE_EQ(Prima().X1, 2);
    EXPECT_DOUBLE_EQ(Prima().Y1, 3);
}

TEST_F(ComandiModificaTest, SenzaSelezioneLaFaseDiSelezioneContinuaColComando) {
    Linea(10, 10, 100, 10);
    Menu("EditaDuplica");
    EXPECT_EQ(Righe().last(), "DUPLICA: Selezionare le entita'");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 204);
    Clic(50, 10);
    // In the selection phase the right button confirms what was picked, and the command passes
    // from 204 to 203. While points are being asked for, the same button cancels.
    Clic(200, 200, Qt::RightButton);
    EXPECT_EQ(Righe()[Righe().size() - 2], "DUPLICA: 1 entita' selezionate");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 203);
    Clic(20, 20);
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    QTest::mouseMove(Finestra->Disegno, Pixel(60, 60)); // the rubber band follows
    // From (20, 20) to (30, 50) the copy moves by (10, 30): the start (10, 10) becomes (20, 40)
    // and the far X goes from 100 to 110.
    Clic(30, 50);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    // The copy is appended after the original, hence index 1. The reference is not used after the
    // undo below, which removes that record.
    const InfoEntita& copia = *StatoCAD.ListaEntita[1];
    EXPECT_DOUBLE_EQ(copia.X1, 20);
    EXPECT_DOUBLE_EQ(copia.Y1, 40);
    EXPECT_DOUBLE_EQ(copia.X2, 110);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EseguiComando(120);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
}

TEST_F(ComandiModificaTest, EscAllaFineDellaSelezioneTieneLeEntitaScelte) {
    Linea(10, 10, 100, 10);
    Menu("EditaSposta");
    Clic(50, 10);
    // Released, Esc would deselect on the idle drawing; here it ended the selection only.
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 201);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);
    // Two coordinates are enough for a point. The displacement is (0, 5), so Y goes from 10 to 15.
    Digita("0,0");
    Digita("0,5");
    EXPECT_DOUBLE_EQ(Prima().Y1, 15);
}

TEST_F(ComandiModificaTest, RuotaInRadiantiAngoloDigitatoEAngoloNonValido) {
    // A typed angle times this factor gives radians: 1 takes it as it is, pi / 180 reads degrees.
    // All three angle settings are fixed here so that the result does not hang on defaults.
    StatoCAD.FattoreAngoli = 1;
    StatoCAD.SensoAngoli = 0;
    StatoCAD.DirezioneAngoli = 0;
    AggiungiArco(0, 0, 0, 1, 0, pi / 2, {});
    SelezionaTutte();
    Menu("EditaRuota");
    EXPECT_EQ(Righe()[Righe().size() - 2], "RUOTA: 1 entita' selezionate");
    Digita("0,0");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire l'angolo"));
    Digita("x");
    EXPECT_EQ(Righe().last(), "Angolo non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    Digita("5.5");
    EXPECT_NEAR(Prima().Angolo1, 5.5, 1e-9);
    // The end angle is 5.5 + pi/2 = 7.0708, past a full turn of 6.2832, and it is not brought back
    // below it. The expected number is rounded to four decimals, hence the wider tolerance.
    EXPECT_NEAR(Prima().Angolo2, 7.0708, 1e-4);
}

TEST_F(ComandiModificaTest, EscAnnullaEDestroAnnulla) {
    Linea(0, 0, 10, 0);
    SelezionaTutte();
    Menu("EditaRuota");
    Digita("0,0");
    QTest::mouseMove(Finestra->Disegno, Pixel(60, 60));
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    // Esc, once released, also deselects, as on the idle drawing.
    EXPECT_TRUE(Righe().contains("- Annullato -"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The Esc above also cleared the selection. Without selecting again, SPOSTA would open its
    // selection phase and the next click would be a pick.
    SelezionaTutte();
    Menu("EditaSposta");
    Clic(5, 5);
    Clic(50, 50, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_DOUBLE_EQ(Prima().X2, 10);
}

TEST_F(ComandiModificaTest, EsplodiDalMenu) {
    // The head comes first and the vertices follow in drawing order: four records for one entity.
    CreaTestaPolilinea({});
    AggiungiVerticePolilinea(0, 0, 0, 0, 1, {});
    AggiungiVerticePolilinea(10, 0, 0, 0, 2, {});
    AggiungiVerticePolilinea(10, 10, 0, 0, 3, {});
    SelezionaTutte();
    Menu("EditaEsplodi");
    EXPECT_EQ(Righe().last(), "1 entita' esplose");
    // Three vertices make two segments, so four records become two lines. The undo must bring back
    // the head and its vertices, four records again.
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 2u);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
    EseguiComando(120);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 4u);
}

TEST_F(ComandiModificaTest, RuotatiInGradiLettiDaEzdxf) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    StatoCAD.FattoreAngoli = pi / 180;
    StatoCAD.SensoAngoli = 0;
    StatoCAD.DirezioneAngoli = 0;
    Linea(10, 0, 20, 0);
    // The arc, centred at (10, 0), shows that its centre turns about the base point while its
    // angles turn with it.
    AggiungiArco(10, 0, 0, 5, 0, pi / 2, {});
    SelezionaTutte();
    Menu("EditaRuota");
    Digita("0,0");
    // A quarter turn about the origin takes (10, 0) to (0, 10) and (20, 0) to (0, 20).
    Digita("90");
    const QString file = Cartella + "ruotati.dxf";
    QString errore;
    ASSERT_TRUE(ScriviFileDXF(file, 0, 4, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    const QByteArray uscita = EseguiScriptDati("vista_ezdxf.py", {file});
    const QJsonArray vista = QJsonDocument::fromJson(uscita).object()["entita"].toArray();
    ASSERT_EQ(vista.size(), 2) << uscita.toStdString();
    const QJsonObject linea = vista[0].toObject();
    EXPECT_EQ(linea["tipo"].toString(), "LINE");
    const QJsonArray p = linea["punti"].toArray();
    EXPECT_NEAR(p[0].toArray()[0].toDouble(), 0, 1e-6);
    EXPECT_NEAR(p[0].toArray()[1].toDouble(), 10, 1e-6);
    EXPECT_NEAR(p[1].toArray()[0].toDouble(), 0, 1e-6);
    EXPECT_NEAR(p[1].toArray()[1].toDouble(), 20, 1e-6);
    const QJsonObject arco = vista[1].toObject();
    EXPECT_EQ(arco["tipo"].toString(), "ARC");
    EXPECT_NEAR(arco["centro"].toArray()[0].toDouble(), 0, 1e-6);
    EXPECT_NEAR(arco["centro"].toArray()[1].toDouble(), 10, 1e-6);
    EXPECT_NEAR(arco["raggio"].toDouble(), 5, 1e-6);
    // Start (0, 15) at 90 degrees, end (-5, 10) at 180.
    const QJsonArray a = arco["punti"].toArray();
    EXPECT_NEAR(a[0].toArray()[0].toDouble(), 0, 1e-6);
    EXPECT_NEAR(a[0].toArray()[1].toDouble(), 15, 1e-6);
    // The end of the arc is the third point listed; the one between is not checked.
    EXPECT_NEAR(a[2].toArray()[0].toDouble(), -5, 1e-6);
    EXPECT_NEAR(a[2].toArray()[1].toDouble(), 10, 1e-6);
}
