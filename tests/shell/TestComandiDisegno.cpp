// The drawing commands driven through the real main window: typed text in the command
// line, clicks on the drawing surface.
#include "cad/create/CADComandiArco.h"
#include "cad/files/CADDXF.h"
#include "cad/input/CADOsnap.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/Costanti.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "shell/CADCommandi.h"
#include "shell/TFinPrincipale.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ComandiDisegnoTest : public TestComandiSulDisegno {
  protected:
    int Teste(char tipo) const {
        int n = 0;
        for (const auto& r : StatoCAD.ListaEntita)
            n += r->Ruolo == 'E' && r->Tipo == tipo;
        return n;
    }
};

} // namespace

TEST_F(ComandiDisegnoTest, LineaTreClicPoiDestroDueLineeAnnullateInUnaVolta) {
    Menu("DisegnaLinea");
    EXPECT_EQ(Righe().last(), "LINEA: Inserire il primo punto (e,n,q)");
    Clic(10, 10);
    Clic(100, 10);
    QTest::mouseMove(Finestra->Disegno, Pixel(150, 60)); // rubber band on the way
    Clic(100, 80);
    Clic(120, 90, Qt::RightButton);
    ASSERT_EQ(Teste('L'), 2);
    // The lines made stay: nothing is said to be cancelled.
    EXPECT_FALSE(Righe().contains("- Annullato -"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    const InfoEntita& seconda = *StatoCAD.ListaEntita[1];
    EXPECT_DOUBLE_EQ(seconda.X1, 100);
    EXPECT_DOUBLE_EQ(seconda.X2, 100);
    EXPECT_DOUBLE_EQ(seconda.Y2, 80);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
    EXPECT_TRUE(StatoCAD.DisegnoModificato);

    // The whole run is one undo operation.
    EseguiComando(120);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(ComandiDisegnoTest, PolilineaChiusaConCHEPolilineaDiUnPuntoSparisce) {
    Menu("DisegnaPolilinea");
    Digita("0,0");
    EXPECT_EQ(Righe().last(), "  oppure digitare:  \"A\"=Arco(Auto) \"AD\"=Direzione arco "
                              "\"L\"=Linea \"CH\"=Chiude");
    EXPECT_EQ(Righe().last().size(), 76);
    Digita("10,0");
    Digita("10,500");
    Digita("ch");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 5u);
    const InfoEntita& testa = *StatoCAD.ListaEntita[0];
    EXPECT_EQ(testa.Tipo, 'O');
    EXPECT_DOUBLE_EQ(testa.Misura, 1.0);
    const InfoEntita& ultimo = *StatoCAD.ListaEntita[4];
    EXPECT_EQ(ultimo.Ruolo, 'C');
    EXPECT_DOUBLE_EQ(ultimo.X1, 0);
    EXPECT_DOUBLE_EQ(ultimo.Y1, 0);
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il primo punto (e,n,q)"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 3);
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    // The closing vertex widened the extents as every other one.
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 500);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, 0);

    // A new polyline ended after its first point leaves nothing behind.
    const int contatore = StatoCAD.ContatoreEntita;
    Digita("50,50");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 5u);
    EXPECT_EQ(StatoCAD.ContatoreEntita, contatore);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);

    // The run is one undo operation.
    EseguiComando(120);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(ComandiDisegnoTest, PolilineaConArcoTangenteEParoleInLineaEArea) {
    Menu("DisegnaPolilinea");
    Digita("0,0");
    Digita("10,0");
    Digita("A");
    EXPECT_EQ(Righe().last(), "Polilinea in arco automatico");
    Digita("20,10");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 4u);
    // A quarter turn to the left, tangent to the straight segment: bulge tan(pi/8) on the
    // vertex the arc leaves from, 0 on the new one.
    EXPECT_NEAR(StatoCAD.ListaEntita[2]->Misura, std::tan(M_PI / 8), 1e-12);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[3]->Misura, 0);
    Digita("L");
    EXPECT_EQ(Righe().last(), "Polilinea in linea");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);

    // "A" right after the first point: the first arc leaves heading east.
    Menu("DisegnaPolilinea");
    Digita("100,0");
    Digita("A");
    Digita("110,10");
    EXPECT_NEAR(StatoCAD.ListaEntita[5]->Misura, std::tan(M_PI / 8), 1e-12);
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 7u);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);

    // Keywords mean nothing to LINEA: a bad point.
    Menu("DisegnaLinea");
    Digita("0,0");
    Digita("CH");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
}

TEST_F(ComandiDisegnoTest, AreaEFaccia3D) {
    Menu("DisegnaArea");
    EXPECT_EQ(Righe().last(), "AREA: Inserire il primo punto (e,n,q)");
    Digita("0,0");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il secondo punto (e,n,q)"));
    // The third point and those after it are no second point.
    Digita("100,0");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il punto successivo (e,n,q)"));
    Digita("100,100");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il punto successivo (e,n,q)"));
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    ASSERT_EQ(Teste('R'), 1);
    // Three sides, the last one closing back on the first point.
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 4u);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[3]->X2, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[3]->Y2, 0);

    Menu("DisegnaFaccia3D");
    Digita("0,0,1");
    Digita("10,0,2");
    Digita("10,10,3");
    const QStringList primaDelQuarto = Righe();
    Digita("0,10,4");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0); // closes by itself after four points
    // The fourth point ends the face: no echo, no prompt for a point that will not come.
    EXPECT_EQ(Righe(), primaDelQuarto);
    ASSERT_EQ(Teste('F'), 1);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 9u);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[8]->Z1, 4);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[8]->Z2, 1);
    // Closed, the face is filled solid in the current colour, the hatch style of a new
    // drawing.
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(Pixel(5, 5)), ColoreQt(StatoCAD.ColoreCorrente));
}

TEST_F(ComandiDisegnoTest, PuntoDigitatoNordPrimaEUcs) {
    StatoCAD.OrdineCoordinate = 1;
    StatoCAD.QuotaDefault = 3;
    Menu("DisegnaPunto");
    EXPECT_EQ(Righe().last(), "PUNTO: Inserire il punto (n,e,q)");
    Digita("10,20");
    ASSERT_EQ(Teste('P'), 1);
    const InfoEntita& p = *StatoCAD.ListaEntita[0];
    EXPECT_DOUBLE_EQ(p.X1, 20);
    EXPECT_DOUBLE_EQ(p.Y1, 10);
    EXPECT_DOUBLE_EQ(p.Z1, 3);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);

    // With the UCS on the point is stored in world coordinates and echoed as typed.
    StatoCAD.OrdineCoordinate = 0;
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsOrigineX = 1000;
    StatoCAD.UcsOrigineY = 2000;
    StatoCAD.UcsOrigineZ = 100;
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, M_PI / 2); // a quarter turn
    Menu("DisegnaPunto");
    Digita("5,0,1");
    const InfoEntita& q = *StatoCAD.ListaEntita[1];
    EXPECT_NEAR(q.X1, 1000, 1e-6);
    EXPECT_NEAR(q.Y1, 2005, 1e-6);
    EXPECT_DOUBLE_EQ(q.Z1, 101);
    EXPECT_TRUE(Righe()[Righe().size() - 2].startsWith("(5.0"));
    Digita("x,y");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(Teste('P'), 2);
}

TEST_F(ComandiDisegnoTest, CerchiCentroRaggioETrePunti) {
    StatoCAD.QuotaDefault = 7;
    Menu("DisegnaCerchioCR");
    EXPECT_EQ(Righe().last(), "CERCHIO: Inserire il centro del cerchio (e,n,q)");
    Clic(10, 20);
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il raggio del cerchio"));
    QTest::mouseMove(Finestra->Disegno, Pixel(30, 30)); // rubber band
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Raggio non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    Digita("5");
    ASSERT_EQ(Teste('C'), 1);
    const InfoEntita& c = *StatoCAD.ListaEntita[0];
    EXPECT_DOUBLE_EQ(c.X1, 10);
    EXPECT_DOUBLE_EQ(c.Y1, 20);
    EXPECT_DOUBLE_EQ(c.X2, 15);
    EXPECT_DOUBLE_EQ(c.Y2, 20);
    EXPECT_DOUBLE_EQ(c.Z2, 7);
    EXPECT_DOUBLE_EQ(c.Misura, 5);
    EXPECT_TRUE(Righe().last().startsWith("5.0"));
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il centro del cerchio (e,n,q)"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 4); // the next circle
    Digita("50,50");
    Digita("2");
    ASSERT_EQ(Teste('C'), 2);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EseguiComando(120); // both circles of the run go
    ASSERT_EQ(Teste('C'), 0);

    Menu("DisegnaCerchio3P");
    Digita("0,0");
    Digita("4,3");
    Digita("7,-1");
    ASSERT_EQ(Teste('C'), 1);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[0]->X1, 3.5);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[0]->Y1, -0.5);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[0]->X2, 4);
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Misura, std::sqrt(12.5), 1e-12);

    // Collinear points are refused and the step stays; points sharing x still make a circle.
    Digita("0,0");
    Digita("5,5");
    Digita("10,10");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 2);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    Menu("DisegnaCerchio3P");
    Digita("0,0");
    Digita("0,4");
    Digita("3,0");
    ASSERT_EQ(Teste('C'), 2);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[1]->X1, 1.5);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[1]->Y1, 2);
}

TEST_F(ComandiDisegnoTest, CerchioAnnullatoCancellaLElastico) {
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    Menu("DisegnaCerchioCP");
    Digita("100,100");
    QTest::mouseMove(Finestra->Disegno, Pixel(120, 100));
    QTest::mouseMove(Finestra->Disegno, Pixel(130, 110));
    // Another command cancels the circle: its band goes, the centre marker stays.
    Menu("DisegnaLinea");
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(Pixel(130, 110)), prima.pixel(Pixel(130, 110)));
    const QPoint sulCerchio = Pixel(100, 100 + std::hypot(30.0, 10.0));
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(sulCerchio), prima.pixel(sulCerchio));
    EXPECT_EQ(Teste('C'), 0);
}

TEST_F(ComandiDisegnoTest, SnapAlClicEMarcatoreCheSegueIlPuntatore) {
    Menu("DisegnaLinea");
    Digita("0,0");
    Digita("100,0");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    StatoCAD.ModiOsnap = 2 | 128; // end and near
    // Pick 1 unit off the line, 2 from its end: near wins with the foot on the line.
    Menu("DisegnaPunto");
    Clic(98, 1);
    ASSERT_EQ(Teste('P'), 1);
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->X1, 98, 0.5);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita.back()->Y1, 0);

    // The marker follows the pointer: shown, then taken away exactly when the pointer leaves.
    StatoCAD.ModiOsnap = 2;
    StatoCAD.DescrizioneMarcatoreOsnap = true;
    ImpostaVerificaMovimentoOsnap([] { return false; });
    QTest::mouseMove(Finestra->Disegno, Pixel(150, 100)); // away from everything: no marker
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    QTest::mouseMove(Finestra->Disegno, Pixel(99, 1));
    EXPECT_EQ(StatoCAD.ContrassegnoOsnap[2], OsnapFine);
    EXPECT_EQ(Finestra->Disegno->toolTip(), "Osnap: Fine");
    // The coordinates follow the marker.
    EXPECT_EQ(Finestra->Coordinate->text(), TestoCoordinate(100, 0));
    EXPECT_NE(StatoCAD.ImmagineDisegno, prima);
    QTest::mouseMove(Finestra->Disegno, Pixel(150, 100));
    EXPECT_EQ(StatoCAD.ContrassegnoOsnap[0], -1);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
    ImpostaVerificaMovimentoOsnap(nullptr);
}

TEST_F(ComandiDisegnoTest, MirinoOrtoSegueGliAssiRuotati) {
    StatoCAD.CursoreACAD = true;
    StatoCAD.ModalitaOrto = true;
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, M_PI / 4);
    RigeneraDisegno(false);
    QTest::mouseMove(Finestra->Disegno, QPoint(100, 100));
    const QImage& img = StatoCAD.ImmagineDisegno;
    EXPECT_EQ(img.pixelColor(110, 110), QColor(Qt::white)); // along the turned axis
    EXPECT_EQ(img.pixelColor(130, 100), QColor(Qt::black)); // no plain horizontal line
    // Ortho off: the plain crosshair.
    StatoCAD.ModalitaOrto = false;
    RigeneraDisegno(false);
    QTest::mouseMove(Finestra->Disegno, QPoint(120, 100));
    EXPECT_EQ(img.pixelColor(150, 100), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(130, 110), QColor(Qt::black));
}

TEST_F(ComandiDisegnoTest, OrtoSuiClicDiLineaMaiSullArea) {
    StatoCAD.ModalitaOrto = true;
    Menu("DisegnaLinea");
    Clic(10, 10);
    QTest::mouseMove(Finestra->Disegno, Pixel(60, 20));
    Clic(110, 20);
    ASSERT_EQ(Teste('L'), 1);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[0]->X2, 110);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[0]->Y2, 10);
    // Ortho first, snap last: the corrected point (30, 10) picks the first line, whose
    // nearer end wins.
    StatoCAD.ModiOsnap = 2;
    Clic(30, 12);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[1]->X2, 10);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[1]->Y2, 10);
    StatoCAD.ModiOsnap = 0;
    Clic(0, 0, Qt::RightButton);

    Menu("DisegnaArea");
    Clic(10, 10);
    Clic(110, 20);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita.back()->Y2, 20);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
}

TEST_F(ComandiDisegnoTest, CerchioRipresoDopoLoZoomNonLasciaFantasmi) {
    // The centre at the middle of the view, which the zoom keeps in place.
    const QPoint mezzo(StatoCAD.ImmagineDisegno.width() / 2, StatoCAD.ImmagineDisegno.height() / 2);
    const double cx = ConvertiXMondo(mezzo.x()), cy = ConvertiYMondo(mezzo.y());
    Menu("DisegnaCerchioCP");
    Digita(QString("%1,%2").arg(cx).arg(cy));
    QTest::mouseMove(Finestra->Disegno, mezzo + QPoint(20, 0));
    EseguiComando(102); // zoom in: the command is suspended and resumed
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 5);
    const QPoint centro = Pixel(cx, cy);
    QTest::mouseMove(Finestra->Disegno, centro + QPoint(30, 0));
    QTest::mouseMove(Finestra->Disegno, centro + QPoint(50, 10));
    // Only the band through the pointer is on the image: none at the radius the band had
    // before the zoom (40 pixels at the new scale).
    const QImage& img = StatoCAD.ImmagineDisegno;
    auto accesiAlRaggio = [&](double raggio) {
        int accesi = 0;
        for (int y = centro.y() - 60; y <= centro.y() + 60; ++y)
            for (int x = centro.x() - 60; x <= centro.x() + 60; ++x)
                if (std::abs(std::hypot(x - centro.x(), y - centro.y()) - raggio) < 0.5)
                    accesi += img.pixelColor(x, y) != QColor(Qt::black);
        return accesi;
    };
    EXPECT_EQ(accesiAlRaggio(40), 0);
    EXPECT_GT(accesiAlRaggio(std::hypot(50, 10)), 50);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

// "Imposta griglia": two clicked corners and a typed step; a bad step is asked again, and
// only the completed command writes the settings file.
TEST_F(ComandiDisegnoTest, ImpostaGrigliaConClicEPassoDigitato) {
    StatoCAD.GrigliaXMin = StatoCAD.GrigliaYMin = StatoCAD.GrigliaXMax = 0;
    StatoCAD.GrigliaYMax = StatoCAD.GrigliaPasso = 0;
    Menu("ImpostaGriglia");
    EXPECT_EQ(StatoComando.Comando, 245);
    EXPECT_EQ(Righe().last(), "IMPOSTA GRIGLIA: Specificare angolo inferiore sinistro");
    Clic(10, 20);
    Digita("90,80");
    EXPECT_EQ(Righe().last(), "IMPOSTA GRIGLIA: Specificare passo");
    Digita("dieci");
    EXPECT_EQ(Righe().last(), "Valore non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Comando, 247);
    Digita("5");
    EXPECT_EQ(Righe().last(), "Griglia impostata correttamente");
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.GrigliaXMin, 10);
    EXPECT_DOUBLE_EQ(StatoCAD.GrigliaYMin, 20);
    EXPECT_DOUBLE_EQ(StatoCAD.GrigliaXMax, 90);
    EXPECT_DOUBLE_EQ(StatoCAD.GrigliaYMax, 80);
    FileIni ini(Cartella + "CAD.INI");
    EXPECT_DOUBLE_EQ(ini.LeggiReale("GRIGLIA", "xMax", 0), 90);
    EXPECT_DOUBLE_EQ(ini.LeggiReale("GRIGLIA", "Passo", 0), 5);

    // Cancelled after a corner, by the right button, by Esc or by another command: the grid
    // keeps the corners it had, and so does the file.
    for (const char* modo : {"destro", "esc", "comando"}) {
        Menu("ImpostaGriglia");
        Clic(30, 40);
        if (QString(modo) == "destro")
            Clic(50, 50, Qt::RightButton);
        else if (QString(modo) == "esc")
            QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
        else
            Menu("DisegnaLinea");
        EXPECT_EQ(StatoComando.Comando, QString(modo) == "comando" ? 1 : 0) << modo;
        EXPECT_TRUE(Righe().contains("- Annullato -")) << modo;
        EXPECT_DOUBLE_EQ(StatoCAD.GrigliaXMin, 10) << modo;
        EXPECT_DOUBLE_EQ(StatoCAD.GrigliaYMin, 20) << modo;
        EXPECT_DOUBLE_EQ(FileIni(Cartella + "CAD.INI").LeggiReale("GRIGLIA", "xMin", 0), 10);
        QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    }
}

// The mode switches of the view menu flip their setting and keep it for the next start.
TEST_F(ComandiDisegnoTest, ModalitaGrigliaESnapDalMenuVista) {
    StatoCAD.GrigliaAttiva = false;
    Menu("VistaModalitaGriglia");
    EXPECT_TRUE(StatoCAD.GrigliaAttiva);
    EXPECT_EQ(Righe().last(), "Modalità griglia attivata");
    EXPECT_TRUE(FileIni(Cartella + "CAD.INI").LeggiBooleano("GRIGLIA", "Attivata", false));
    const bool snap = StatoCAD.SnapGriglia;
    Menu("VistaModalitaSnap");
    EXPECT_EQ(StatoCAD.SnapGriglia, !snap);
    EXPECT_EQ(Finestra->findChild<QAction*>("VistaModalitaSnap")->isChecked(), !snap);
}

// What was left in the command line goes when a command starts, and when a click gives a
// point or ends the command: it never mixes with what is typed next.
TEST_F(ComandiDisegnoTest, RigaComandoSvuotataAllAvvioEDaiClic) {
    const char* const comandi[] = {"DisegnaLinea",     "DisegnaPolilinea", "DisegnaArea",
                                   "DisegnaFaccia3D",  "DisegnaPunto",     "DisegnaCerchioCR",
                                   "DisegnaCerchioCP", "DisegnaCerchio3P", "ImpostaGriglia"};
    for (const char* comando : comandi) {
        Finestra->Comando->setText("1,2");
        Menu(comando);
        EXPECT_EQ(Finestra->Comando->text(), "") << comando;
        Finestra->Comando->setText("1,2");
        Clic(10, 10);
        EXPECT_EQ(Finestra->Comando->text(), "") << comando;
        Finestra->Comando->setText("1,2");
        Clic(20, 10, Qt::RightButton);
        EXPECT_EQ(Finestra->Comando->text(), "") << comando;
        EXPECT_EQ(StatoComando.Comando, 0) << comando;
    }
    // The polyline's direction click clears it too.
    Menu("DisegnaPolilinea");
    Digita("0,0");
    Digita("AD");
    Finestra->Comando->setText("1,2");
    Clic(10, 10);
    EXPECT_EQ(Righe().last(), "Direzione inserita");
    EXPECT_EQ(Finestra->Comando->text(), "");
}

// Ended after one side, an area leaves nothing: no records, the counter as before, the side
// painted over. A face ended after three points keeps its three sides.
TEST_F(ComandiDisegnoTest, AreaDiUnLatoSparisceFacciaDiTrePuntiResta) {
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    const int contatore = StatoCAD.ContatoreEntita;
    Menu("DisegnaArea");
    Digita("10,10");
    Digita("100,10");
    Clic(50, 80, Qt::RightButton);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(StatoCAD.ContatoreEntita, contatore);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(Pixel(50, 10)), prima.pixel(Pixel(50, 10)));

    Menu("DisegnaFaccia3D");
    Digita("0,0");
    Digita("10,0");
    Digita("10,10");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    ASSERT_EQ(Teste('F'), 1);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 4u);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[3]->X2, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[3]->Y2, 0);
}

// ---- Arcs and ellipses
// ----------------------------------------------------------------------------

namespace {

const InfoEntita& UltimaEntita() {
    return *StatoCAD.ListaEntita.back();
}

// Anything lit in the 3 x 3 pixels around the world point.
bool AccesoVicino(double x, double y) {
    const int px = ConvertiXSchermo(x), py = ConvertiYSchermo(y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (StatoCAD.ImmagineDisegno.pixelColor(px + dx, py + dy) != QColor(Qt::black))
                return true;
    return false;
}

} // namespace

TEST_F(ComandiDisegnoTest, ArcoCentroPuntoCliccatoNeiDueSensiETreArchiInUnAnnulla) {
    StatoCAD.FattoreAngoli = Pi / 180;
    Menu("DisegnaArcoCP");
    EXPECT_EQ(Righe().last(), "ARCO: Inserire il centro dell'arco (e,n,q)");
    Clic(100, 100);
    EXPECT_EQ(Righe().last(),
              "(100.0000,100.0000,0.0000) - Inserire un punto sulla circonferenza (e,n,q)");
    QTest::mouseMove(Finestra->Disegno, Pixel(120, 100)); // the guide circle follows
    Clic(110, 100);
    EXPECT_EQ(Righe().last(), "(110.0000,100.0000,0.0000) - Inserire l'angolo di partenza");
    Clic(100, 110);
    EXPECT_EQ(Righe().last(), "90.000 - Inserire l'angolo finale");
    QTest::mouseMove(Finestra->Disegno, Pixel(95, 103)); // the rubber arc
    Clic(90, 100);
    ASSERT_EQ(Teste('A'), 1);
    EXPECT_EQ(Righe().last(), "180.000 - Inserire il centro dell'arco (e,n,q)");
    EXPECT_DOUBLE_EQ(UltimaEntita().X1, 100);
    EXPECT_DOUBLE_EQ(UltimaEntita().Y1, 100);
    EXPECT_DOUBLE_EQ(UltimaEntita().Misura, 10);
    EXPECT_NEAR(UltimaEntita().Angolo1, Pi / 2, 1e-12);
    EXPECT_NEAR(UltimaEntita().Angolo2, Pi, 1e-12);
    EXPECT_EQ(StatoComando.Comando, 8);
    // Drawn at once: the quarter through the north-west, not the rest of the circle.
    EXPECT_TRUE(AccesoVicino(100 - 10 * std::sqrt(0.5), 100 + 10 * std::sqrt(0.5)));
    EXPECT_FALSE(AccesoVicino(100 + 10 * std::sqrt(0.5), 100 - 10 * std::sqrt(0.5)));

    // Clockwise angles: the same clicks store the three quarters the other way round.
    StatoCAD.SensoAngoli = 1;
    for (const auto& [x, y] : {std::pair{100, 100}, {110, 100}, {100, 110}, {90, 100}})
        Clic(x, y);
    ASSERT_EQ(Teste('A'), 2);
    EXPECT_NEAR(UltimaEntita().Angolo1, Pi, 1e-12);
    EXPECT_NEAR(UltimaEntita().Angolo2, Pi / 2 + 2 * Pi, 1e-12);

    // Start and end in one direction: a full circle.
    StatoCAD.SensoAngoli = 0;
    for (const auto& [x, y] : {std::pair{100, 100}, {110, 100}, {100, 110}, {100, 115}})
        Clic(x, y);
    ASSERT_EQ(Teste('A'), 3);
    EXPECT_NEAR(UltimaEntita().Angolo2 - UltimaEntita().Angolo1, 2 * Pi, 1e-12);
    EXPECT_TRUE(StatoCAD.DisegnoModificato);

    // The three arcs of the run are one undo operation.
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EseguiComando(120);
    EXPECT_EQ(Teste('A'), 0);
}

TEST_F(ComandiDisegnoTest, ArcoCentroRaggioDigitatoEInputNonValido) {
    StatoCAD.FattoreAngoli = Pi / 180;
    Menu("DisegnaArcoCR");
    Digita("100,100");
    EXPECT_EQ(Righe().last(), "(100.0000,100.0000,0.0000) - Inserire il raggio dell'arco");
    QTest::mouseMove(Finestra->Disegno, Pixel(130, 140)); // the pointer gives no radius
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Raggio non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Passo, 1);
    Digita("5");
    EXPECT_EQ(Righe().last(), "5.0000 - Inserire l'angolo di partenza");
    QTest::mouseMove(Finestra->Disegno, Pixel(130, 140));
    // A bad angle keeps the step and the guide circle.
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Angolo non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Passo, 2);
    const double diagonale = 5 * std::sqrt(0.5);
    EXPECT_TRUE(AccesoVicino(100 - diagonale, 100 - diagonale));
    Digita("90");
    EXPECT_EQ(Righe().last(), "90.000 - Inserire l'angolo finale");
    EXPECT_FALSE(AccesoVicino(100 - diagonale, 100 - diagonale)); // the guide is gone
    QTest::mouseMove(Finestra->Disegno, Pixel(60, 170));
    Digita("180");
    ASSERT_EQ(Teste('A'), 1);
    EXPECT_EQ(Righe().last(), "180.000 - Inserire il centro dell'arco (e,n,q)");
    EXPECT_DOUBLE_EQ(UltimaEntita().Misura, 5);
    EXPECT_NEAR(UltimaEntita().Angolo1, Pi / 2, 1e-8);
    EXPECT_NEAR(UltimaEntita().Angolo2, Pi, 1e-8);

    // The right button at the last step takes the rubber arc away and ends the command.
    Digita("200,100");
    Digita("10");
    Digita("0");
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    QTest::mouseMove(Finestra->Disegno, Pixel(200, 130));
    EXPECT_NE(StatoCAD.ImmagineDisegno, prima);
    Clic(200, 130, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
    EXPECT_EQ(StatoComando.Comando, 0);
    Clic(200, 140);
    EXPECT_EQ(Teste('A'), 1);
}

TEST_F(ComandiDisegnoTest, ArcoPerTrePuntiEAngoliDigitatiConLUcsRuotato) {
    Menu("DisegnaArco3P");
    EXPECT_EQ(Righe().last(), "ARCO: Inserire il punto iniziale (e,n,q)");
    Digita("10,0");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il centro dell'arco (e,n,q)"));
    Digita("0,0");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il punto finale (e,n,q)"));
    QTest::mouseMove(Finestra->Disegno, Pixel(5, 30));
    Digita("0,20");
    ASSERT_EQ(Teste('A'), 1);
    EXPECT_DOUBLE_EQ(UltimaEntita().Misura, 10);
    EXPECT_NEAR(UltimaEntita().Angolo1, 0, 1e-12);
    EXPECT_NEAR(UltimaEntita().Angolo2, Pi / 2, 1e-12);
    EXPECT_EQ(Righe().last(), "(0.0000,20.0000,0.0000) - Inserire il punto iniziale (e,n,q)");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);

    // Gon, zero east, counter-clockwise, the UCS turned 50: typed 0 and 100 point to pi/4 and
    // 3pi/4 of the world. (The registry offers the arcs only with the UCS off: the command is
    // started directly.)
    StatoCAD.FattoreAngoli = Pi / 200;
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsRotazione = 50;
    ComandoArco(7);
    Digita("0,0");
    Digita("10");
    Digita("0");
    Digita("100");
    ASSERT_EQ(Teste('A'), 2);
    EXPECT_NEAR(UltimaEntita().Angolo1, Pi / 4, 1e-8);
    EXPECT_NEAR(UltimaEntita().Angolo2, 3 * Pi / 4, 1e-8);
    EXPECT_TRUE(Righe().last().startsWith("100.000 - "));
}

TEST_F(ComandiDisegnoTest, EllisseDigitataCliccataEAnnullata) {
    Menu("DisegnaEllisse");
    EXPECT_EQ(Righe().last(), "ELLISSE: Inserire il centro dell'ellisse (e,n,q)");
    Digita("0,0");
    EXPECT_TRUE(Righe().last().endsWith("- Inserire il raggio maggiore dell'ellisse:"));
    QTest::mouseMove(Finestra->Disegno, Pixel(30, 10)); // the axis line follows
    Digita("2,0");
    EXPECT_EQ(Righe().last(), "(2.0000,0.0000,0.0000) - Inserire il raggio minore:");
    QTest::mouseMove(Finestra->Disegno, Pixel(3, 3)); // the second semi-axis and the ellipse
    Digita("0,5");
    ASSERT_EQ(Teste('E'), 1);
    // The longer axis is stored: (0, 5), ratio 0.4, the whole turn.
    EXPECT_NEAR(UltimaEntita().X2, 0, 1e-12);
    EXPECT_NEAR(UltimaEntita().Y2, 5, 1e-12);
    EXPECT_DOUBLE_EQ(UltimaEntita().Z2, 0);
    EXPECT_NEAR(UltimaEntita().Misura, 0.4, 1e-12);
    EXPECT_DOUBLE_EQ(UltimaEntita().Angolo1, 0);
    EXPECT_DOUBLE_EQ(UltimaEntita().Angolo2, 2 * Pi);
    EXPECT_EQ(Righe().last(), "2.0000 - Inserire il centro dell'ellisse (e,n,q)");
    EXPECT_EQ(StatoComando.Comando, 30);

    // The second point counts with its whole distance from the centre.
    Digita("0,0");
    Digita("10,0");
    Digita("3,4");
    ASSERT_EQ(Teste('E'), 2);
    EXPECT_DOUBLE_EQ(UltimaEntita().X2, 10);
    EXPECT_NEAR(UltimaEntita().Misura, 0.5, 1e-12);
    EseguiComando(120);
    ASSERT_EQ(Teste('E'), 0);
    Menu("DisegnaEllisse");

    // Lengths typed: the axis east, the other north; a text that is neither is asked again.
    Digita("100,100");
    Digita("xyz");
    EXPECT_EQ(Righe().last(), "Punto (raggio) non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Passo, 1);
    Digita("10");
    Digita("1,x");
    EXPECT_EQ(Righe().last(), "Punto (raggio) non valido - Reinserirlo");
    Digita("4");
    ASSERT_EQ(Teste('E'), 1);
    EXPECT_DOUBLE_EQ(UltimaEntita().X1, 100);
    EXPECT_DOUBLE_EQ(UltimaEntita().X2, 10);
    EXPECT_DOUBLE_EQ(UltimaEntita().Y2, 0);
    EXPECT_NEAR(UltimaEntita().Misura, 0.4, 1e-12);
    // Drawn at once through the end of its minor axis.
    EXPECT_TRUE(AccesoVicino(100, 104));

    // The right button at the last step takes the preview away: the radius line and the
    // ellipse through (200, 105), a semi-axis of 5 from the pointer's whole distance.
    Clic(200, 100);
    Clic(210, 100);
    QTest::mouseMove(Finestra->Disegno, Pixel(203, 104));
    EXPECT_TRUE(AccesoVicino(200, 105));
    EXPECT_TRUE(AccesoVicino(201.5, 102));
    Clic(203, 104, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(Teste('E'), 1);
    for (const auto& [x, y] : {std::pair{200.0, 105.0}, {201.5, 102.0}, {200, 110}, {190, 100}})
        EXPECT_FALSE(AccesoVicino(x, y)) << x << "," << y;

    // Another command started over the preview takes it away as well.
    Menu("DisegnaEllisse");
    Clic(300, 100);
    Clic(310, 100);
    QTest::mouseMove(Finestra->Disegno, Pixel(303, 104));
    EXPECT_TRUE(AccesoVicino(300, 105));
    Menu("DisegnaLinea");
    for (const auto& [x, y] : {std::pair{300.0, 105.0}, {301.5, 102.0}, {300, 110}, {290, 100}})
        EXPECT_FALSE(AccesoVicino(x, y)) << x << "," << y;

    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EseguiComando(120);
    EXPECT_EQ(Teste('E'), 0);
}

// A zoom in the middle of an arc or an ellipse: the command goes on at its step, and the
// preview drawn at the new view is the only one on the image.
TEST_F(ComandiDisegnoTest, ArcoEdEllisseRipresiDopoLoZoomSenzaFantasmi) {
    const QPoint mezzo(StatoCAD.ImmagineDisegno.width() / 2, StatoCAD.ImmagineDisegno.height() / 2);
    const double cx = ConvertiXMondo(mezzo.x()), cy = ConvertiYMondo(mezzo.y());
    const QString centro = QString("%1,%2").arg(cx).arg(cy);
    for (const char* voce : {"DisegnaArcoCR", "DisegnaEllisse"}) {
        SCOPED_TRACE(voce);
        Menu(voce);
        Digita(centro);
        Digita("10");
        if (StatoComando.Comando == 7)
            Digita("0");
        QTest::mouseMove(Finestra->Disegno, mezzo + QPoint(5, -25));
        const int comando = StatoComando.Comando, passo = StatoComando.Passo;
        EseguiComando(102); // zoom in: suspended, then resumed
        EXPECT_EQ(StatoComando.Comando, comando);
        EXPECT_EQ(StatoComando.Passo, passo);
        if (comando == 7) {
            EXPECT_EQ(Righe().last(), "Ripreso comando ARCO CENTRO-RAGGIO-ANG.INIZ.-ANG.FIN.");
        }
        const QImage dopoLoZoom = StatoCAD.ImmagineDisegno.copy();
        QTest::mouseMove(Finestra->Disegno, mezzo + QPoint(10, -30));
        QTest::mouseMove(Finestra->Disegno, mezzo + QPoint(-20, -30));
        EXPECT_NE(StatoCAD.ImmagineDisegno, dopoLoZoom);
        QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
        EXPECT_EQ(StatoComando.Comando, 0);
        EXPECT_EQ(StatoCAD.ImmagineDisegno, dopoLoZoom);
    }
}

// Drawn by the commands, saved with F2, read by another program and by our own reader.
TEST_F(ComandiDisegnoTest, ArcoEdEllisseSalvatiLettiDaEzdxfEDalNostroLettore) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    StatoCAD.FattoreAngoli = Pi / 180;
    Menu("DisegnaArcoCR");
    for (const char* testo : {"0,0", "10", "90", "180"})
        Digita(testo);
    Menu("DisegnaEllisse");
    for (const char* testo : {"0,0", "2,0", "0,5"})
        Digita(testo);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    std::vector<InfoEntita> disegnate;
    for (const auto& r : StatoCAD.ListaEntita)
        disegnate.push_back(*r);

    const QString file = Casa.path() + "/archi.dxf";
    StatoCAD.FileDisegno = file;
    Finestra->findChild<QAction*>("FileSalva")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    // The file as another program reads it: ezdxf's strict loader and its auditor find no
    // error, no repair and two entities (tests/data/valida_dxf.py); then the values it reads.
    const auto python = [](const QString& script, const QString& dxf) {
        const QByteArray uscita = EseguiScriptDati(script, {dxf});
        EXPECT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
        return QString::fromUtf8(uscita).split('\n', Qt::SkipEmptyParts);
    };
    EXPECT_EQ(python("valida_dxf.py", file), QStringList(file + "\t0\t2\t\t"));
    const QStringList righe = python("archi_ellissi_ezdxf.py", file);
    EXPECT_EQ(righe, QStringList({"ARC 0.000000 0.000000 10.000000 90.000000 180.000000",
                                  "ELLIPSE 0.000000 5.000000 0.000000 0.400000 0.000000 "
                                  "6.283185"}));

    // Read back into the same records.
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, file, errore)) << errore.toStdString();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const InfoEntita& letta = *StatoCAD.ListaEntita[i];
        const InfoEntita& attesa = disegnate[i];
        SCOPED_TRACE(attesa.Tipo);
        EXPECT_EQ(letta.Tipo, attesa.Tipo);
        for (const auto& [a, b] : {std::pair{letta.X1, attesa.X1},
                                   {letta.Y1, attesa.Y1},
                                   {letta.Z1, attesa.Z1},
                                   {letta.Misura, attesa.Misura},
                                   {letta.Angolo1, attesa.Angolo1},
                                   {letta.Angolo2, attesa.Angolo2}})
            EXPECT_NEAR(a, b, 1e-6);
        if (letta.Tipo == 'E') {
            EXPECT_NEAR(letta.X2, attesa.X2, 1e-6);
            EXPECT_NEAR(letta.Y2, attesa.Y2, 1e-6);
        }
        EXPECT_EQ(letta.Layer, attesa.Layer);
        EXPECT_EQ(letta.Colore, attesa.Colore);
    }
}

// A new user types the command's name: the shipped CAD_KEY.INI knows it.
TEST_F(ComandiDisegnoTest, LineaDigitataPerNome) {
    Digita("linea");
    EXPECT_EQ(Righe().last(), "LINEA: Inserire il primo punto (e,n,q)");
    Digita("0,0");
    Digita("100,0");
    Digita("100,50");
    Clic(120, 90, Qt::RightButton);
    ASSERT_EQ(Teste('L'), 2);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[1]->Y2, 50);
    Digita("NONESISTE");
    EXPECT_EQ(Righe().last(), "Comando NONESISTE non definito!!");
}

// A point is visible in every style of the point-style list: at least its own pixel, in
// its colour, both when placed and after a regeneration from the display list.
TEST_F(ComandiDisegnoTest, PuntoVisibileInOgniStile) {
    const int stili[] = {0,  1,  2,  3,  4,  32, 33, 34, 35, 36,
                         64, 65, 66, 67, 68, 96, 97, 98, 99, 100};
    constexpr int Rosso = 0x0000FF;
    StatoCAD.ColoreCorrente = Rosso;
    Menu("DisegnaPunto");
    for (size_t i = 0; i < std::size(stili); ++i) {
        StatoCAD.TipoPunto = stili[i];
        const double x = 20 + 20 * static_cast<double>(i % 10), y = i < 10 ? 20 : 80;
        Clic(x, y);
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(Pixel(x, y)), qRgb(255, 0, 0)) << stili[i];
    }
    ASSERT_EQ(Teste('P'), static_cast<int>(std::size(stili)));
    for (int stile : stili) {
        StatoCAD.TipoPunto = stile;
        RigeneraDisegno(true);
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(Pixel(20, 20)), qRgb(255, 0, 0)) << stile;
    }
}

// The crosses that mark the points taken go with the command ended by the right button.
TEST_F(ComandiDisegnoTest, CroceDeiVerticiSparisceColTastoDestro) {
    Menu("DisegnaPolilinea");
    Clic(20, 20);
    Clic(60, 20);
    Clic(60, 60);
    const QPoint vertice = Pixel(20, 20);
    const QPoint braccio = vertice + QPoint(-2, 0); // left arm: not on the polyline
    ASSERT_NE(StatoCAD.ImmagineDisegno.pixel(braccio), qRgb(0, 0, 0));
    Clic(90, 90, Qt::RightButton);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(braccio), qRgb(0, 0, 0));
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(vertice + QPoint(0, 2)), qRgb(0, 0, 0));
    EXPECT_NE(StatoCAD.ImmagineDisegno.pixel(Pixel(40, 20)), qRgb(0, 0, 0)); // the polyline
}

// A typed point with a fourth value, or beyond what a drawing holds, is refused.
TEST_F(ComandiDisegnoTest, PuntoDigitatoConQuartoValoreOFuoriMisuraRifiutato) {
    Menu("DisegnaLinea");
    for (const char* testo : {"1,2,3,4", "99999999999999999999,1", "1,-2e10"}) {
        Digita(testo);
        EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo") << testo;
        EXPECT_EQ(StatoCAD.StatoComando.Passo, 0) << testo;
    }
    EXPECT_EQ(Teste('L'), 0);
}

// Enter on an empty command line ends the polyline, the line and the points as Esc does, the
// polyline drawn so far kept: no "Punto non valido".
TEST_F(ComandiDisegnoTest, InvioSuRigaVuotaTerminaPolilineaLineaEPunti) {
    Menu("DisegnaPolilinea");
    Digita("0,0");
    Digita("10,0");
    Digita("10,10");
    Digita("");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_NE(Righe().last(), "Punto non valido - Reinserirlo");
    ASSERT_EQ(Teste('O'), 1);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 4u);
    for (const char* comando : {"DisegnaLinea", "DisegnaPunto"}) {
        Menu(comando);
        Digita("20,20");
        Digita("  ");
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0) << comando;
        EXPECT_NE(Righe().last(), "Punto non valido - Reinserirlo") << comando;
    }
}

// The grid is a setting, not part of the drawing: setting it up, or giving up, leaves the
// drawing unmodified.
TEST_F(ComandiDisegnoTest, GrigliaAbbandonataNonModificaIlDisegno) {
    StatoCAD.DisegnoModificato = false;
    Menu("ImpostaGriglia");
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
}

// Esc ends LINEA, AREA and TESTO: "- Annullato -" only when the command made nothing or drops
// what it was given, never after the entities it made, which stay.
TEST_F(ComandiDisegnoTest, AnnullatoSoloSeIlComandoNonHaFattoNulla) {
    const struct {
        const char* Voce;
        std::vector<const char*> Righe;
        size_t Record; // the records made
        bool Annullato;
    } casi[] = {
        {"DisegnaLinea", {"0,0", "10,0", "10,10"}, 2, false},
        {"DisegnaLinea", {"0,0"}, 0, true},
        {"DisegnaArea", {"0,0", "10,0", "10,10"}, 4, false},
        {"DisegnaArea", {}, 0, true},
        {"DisegnaTesto", {"0,0", "2", "0", "Riga", ""}, 1, false},
        {"DisegnaTesto", {"0,0", "2", "0", "Riga"}, 0, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.Voce) + " " + std::to_string(caso.Righe.size()));
        const size_t prima = StatoCAD.ListaEntita.size();
        Menu(caso.Voce);
        for (const char* riga : caso.Righe)
            Digita(riga);
        const qsizetype righe = Righe().size();
        QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
        EXPECT_EQ(StatoCAD.ListaEntita.size() - prima, caso.Record);
        EXPECT_EQ(Righe().mid(righe).contains("- Annullato -"), caso.Annullato)
            << Righe().mid(righe).join('\n').toStdString();
    }
}
