// The inquiries driven through the real main window: the "&Edita" > "&Interroga" items,
// clicks on the drawing surface and points typed in the command line; and the "Proprietà"
// item of the drawing's popup menu.
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUcs.h"
#include "platform/FileIni.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Closes the first prompt of each inquiry, after the coordinate order; the prompts for later
// points are printed without it.
const QString Fine = QStringLiteral(" \"ESC\" o mouse dx per terminare");

// Fixture for the inquiries: it fixes the settings the expected texts depend on, and its helpers
// give points, end a command and read back the message lines. The drawing state is the global
// StatoCAD, so the static helpers work on it directly.
class InterrogaTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        // Set after the base SetUp so that these values hold. With 4 and 3 decimals a length of 3
        // prints as 3.0000 and a right angle as 100.000.
        StatoCAD.SelezioneTrasparente = false;
        StatoCAD.PrecisioneCoordinate = 4;
        StatoCAD.PrecisioneAngoli = 3;
        StatoCAD.QuotaDefault = 0;
    }

    // The lines printed since `prima` lines were there.
    QStringList RigheDa(int prima) const { return Righe().mid(prima); }

    // The key goes to the command line widget, where the points are typed too.
    void Esc() { QTest::keyClick(Finestra->Comando, Qt::Key_Escape); }

    // Each point typed, then the end: the right button, or Esc.
    void DigitaPunti(const QStringList& punti, bool conEsc) {
        // An empty list gives only the ending, which is how the tests finish a command whose
        // points are already in.
        for (const QString& punto : punti)
            Digita(punto);
        if (conEsc)
            Esc();
        else
            Clic(100, 100, Qt::RightButton);
    }

    // Returns the index of the line just appended, good as long as nothing is removed from the
    // list. Each line raises the undo id and so gets an operation of its own.
    static int Linea(double x1, double y1, double x2, double y2) {
        CreaEntitaLinea(x1, y1, 0, x2, y2, 0,
                        {.CodiceComando = 1, .IdOperazione = ++StatoCAD.IdOperazioneAnnulla});
        return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    }

    // The mark and the counter are separate, so both change here. Calling it twice on one entity
    // would count it twice.
    static void Seleziona(int riga) {
        StatoCAD.ListaEntita[riga]->MarcaSelezione = 1;
        ++StatoCAD.ContatoreSelezionati;
    }

    // Pixels of the drawing image along the row of world y from world x1 to x2 that are not
    // the background.
    static int PixelAccesi(double x1, double x2, double y) {
        // Both end columns are counted, and x1 must lie left of x2 or the loop finds nothing. Only
        // one pixel row is read, so the segment under test has to be horizontal.
        int accesi = 0;
        for (int colonna = Pixel(x1, y).x(); colonna <= Pixel(x2, y).x(); ++colonna)
            accesi +=
                StatoCAD.ImmagineDisegno.pixelColor(colonna, Pixel(x1, y).y()) != QColor(Qt::black);
        return accesi;
    }
};

} // namespace

TEST_F(InterrogaTest, VociDelSottomenuInterroga) {
    // Found by its visible text; it stays null when no such menu exists, and the assertion stops
    // the test before it is used.
    QMenu* edita = nullptr;
    for (QAction* voce : Finestra->menuBar()->actions())
        if (voce->text() == "&Edita")
            edita = voce->menu();
    ASSERT_NE(edita, nullptr);
    // "&Interroga" stands before "&Cancella".
    const QAction* interroga = Finestra->findChild<QAction*>("EditaInterroga");
    ASSERT_NE(interroga, nullptr);
    EXPECT_EQ(interroga->text(), "&Interroga");
    // indexOf gives -1 for an item that is not in the menu, so the comparison also fails if
    // "&Cancella" is missing from it. The cast is there because the list holds non-const pointers.
    EXPECT_LT(edita->actions().indexOf(const_cast<QAction*>(interroga)),
              edita->actions().indexOf(Finestra->findChild<QAction*>("EditaCancella")));
    // Text and code are joined in one string, so a single comparison covers labels, command codes
    // and order.
    QStringList voci;
    for (const QAction* voce : interroga->menu()->actions())
        voci << voce->text() + "=" + QString::number(voce->data().toInt());
    EXPECT_EQ(voci,
              QStringList({"Coordinate=400", "Distanza tra punti=401", "Area tra punti=402"}));

    // The code that starts an inquiry is not the one it runs under: 400 becomes 1000, and so on up
    // to 403 and 1003. Code 403 is not among the submenu items checked above, so it is started by
    // code. Each start here also replaces the inquiry left open by the previous row.
    const struct {
        int Codice;
        QString Richiesta;
        int Comando;
    } avvii[] = {
        {400, "COORDINATE - Immettere il punto:", 1000},
        {401, "DISTANZA TRA PUNTI - Immettere il punto iniziale:", 1001},
        {402, "AREA TRA PUNTI - Immettere il punto iniziale:", 1002},
        {403, "ANGOLO AL VERTICE - Immettere il punto del primo lato:", 1003},
    };
    for (const auto& avvio : avvii) {
        EseguiComando(avvio.Codice);
        EXPECT_EQ(Righe().last(), avvio.Richiesta + " (e,n,q)" + Fine) << avvio.Codice;
        EXPECT_EQ(StatoCAD.StatoComando.Comando, avvio.Comando);
        EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    }
    // The order shown in the prompt follows the setting at the moment the command starts.
    StatoCAD.OrdineCoordinate = 1;
    Menu("InterrogaArea");
    EXPECT_EQ(Righe().last(), "AREA TRA PUNTI - Immettere il punto iniziale: (n,e,q)" + Fine);
}

TEST_F(InterrogaTest, CoordinateDiClicEPuntiDigitati) {
    // The settings go through CAD.INI and are loaded from there, replacing the 4 decimals and the
    // elevation 0 of SetUp with 3 and 5.
    FileIni ini(Cartella + "CAD.INI");
    ini.ScriviIntero("COORDINATE", "Precisione", 3);
    ini.ScriviReale("QUOTA", "Default", 5);
    CaricaImpostazioniDisegno();
    // With snapping off a click gives the position under the cursor and not a point of some
    // entity.
    StatoCAD.ModiOsnap = 0;
    // Starting deselects, without a message.
    const int riga = Linea(100, 100, 150, 100);
    Seleziona(riga);
    Menu("InterrogaCoordinate");
    EXPECT_EQ(StatoCAD.ListaEntita[riga]->MarcaSelezione, 0);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);

    // A click carries no elevation, so it takes the default of 5.
    Clic(10, 20);
    EXPECT_EQ(Righe().last(), "Coordinate (e,n,q)= (10.000,20.000,5.000)");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 1000); // stays for the next point
    // A typed third number wins over the default elevation. The seven-digit coordinates must come
    // out with all three decimals.
    Digita("1500000.25,5000000.5,-3");
    EXPECT_EQ(Righe().last(), "Coordinate (e,n,q)= (1500000.250,5000000.500,-3.000)");
    EXPECT_TRUE(Finestra->Comando->text().isEmpty());

    // Type 1 puts north first, both in what is printed and in what is typed: "20,10" now means
    // north 20, east 10, the same point as the click at east 10, north 20. The inquiry is still
    // running, so the new order counts from the next point on.
    ini.ScriviIntero("COORDINATE", "Tipo", 1);
    CaricaImpostazioniDisegno();
    Clic(10, 20);
    EXPECT_EQ(Righe().last(), "Coordinate (n,e,q)= (20.000,10.000,5.000)");
    Digita("20,10");
    EXPECT_EQ(Righe().last(), "Coordinate (n,e,q)= (20.000,10.000,5.000)");

    // No number, nothing at all, a single coordinate, and a second one that is not a number. Each
    // is refused, the line is emptied for a new try and the command goes on.
    for (const QString& testo : {QString("abc"), QString(""), QString("12"), QString("1,x")}) {
        Digita(testo);
        EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo") << testo.toStdString();
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 1000);
        EXPECT_TRUE(Finestra->Comando->text().isEmpty());
    }

    // The right button ends it and deselects; it opens no popup menu.
    Seleziona(riga);
    Clic(50, 50, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(StatoCAD.ListaEntita[riga]->MarcaSelezione, 0);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    EXPECT_FALSE(Finestra->MenuRapido->isVisible());

    Menu("InterrogaCoordinate");
    // Counting the lines just before the event makes first() the first line it prints, whatever
    // may be printed after that.
    const int prima = Finestra->Messaggio->count();
    Esc();
    EXPECT_EQ(RigheDa(prima).first(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

TEST_F(InterrogaTest, DistanzaTraDuePunti) {
    Menu("InterrogaDistanza");
    Digita("0,0,0");
    EXPECT_EQ(Righe().last(), "DISTANZA TRA PUNTI - Immettere il punto finale:");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    int prima = Finestra->Messaggio->count();
    Digita("3,4,0");
    // East 3 and north 4 give a plan length of 5. The angles are in gon: the azimuth runs
    // clockwise from north, so atan(3/4) = 36.870 degrees = 40.967 gon, and a zenith of 100 is
    // level. The block opens with an empty line.
    EXPECT_EQ(
        RigheDa(prima),
        QStringList({"", "Coordinate (e,n,q)   (0.0000,0.0000,0.0000) - (3.0000,4.0000,0.0000)",
                     "Delta Est= 3.0000   Delta Nord= 4.0000   Delta Quota= 0.0000",
                     "Direzione E/N (azimut)= 40.967  Inclinazione (zenith)= 100.000",
                     "Distanza piana= 5.0000  Distanza inclinata= 5.0000"}));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);

    // Straight up, then straight down.
    const struct {
        // The first row has no plan length, and its azimuth is printed as 0; a zenith of 0 points
        // straight up. The second goes 2 south and 2 down: azimuth 200, zenith 100 + 50 = 150, and
        // a slope length of sqrt(4 + 4) = 2.8284 against 2 in plan.
        const char* Fine;
        const char* Delta;
        const char* Angoli;
        const char* Distanze;
    } verticali[] = {
        {"0,0,10", "Delta Est= 0.0000   Delta Nord= 0.0000   Delta Quota= 10.0000",
         "Direzione E/N (azimut)= 0.000  Inclinazione (zenith)= 0.000",
         "Distanza piana= 0.0000  Distanza inclinata= 10.0000"},
        {"0,-2,-2", "Delta Est= 0.0000   Delta Nord= -2.0000   Delta Quota= -2.0000",
         "Direzione E/N (azimut)= 200.000  Inclinazione (zenith)= 150.000",
         "Distanza piana= 2.0000  Distanza inclinata= 2.8284"},
    };
    for (const auto& caso : verticali) {
        Menu("InterrogaDistanza");
        Digita("0,0,0");
        prima = Finestra->Messaggio->count();
        Digita(caso.Fine);
        // mid(2) skips the empty line and the coordinates line, leaving the three lines listed in
        // the table.
        EXPECT_EQ(RigheDa(prima).mid(2), QStringList({caso.Delta, caso.Angoli, caso.Distanze}));
    }

    // North first: the coordinates line reads north, east, elevation.
    StatoCAD.OrdineCoordinate = 1;
    // North goes from 4 to 8 and east from 3 to 6. The order changes the coordinates line only:
    // the delta line still gives east first, 3, then north, 4. Counting back from the distances
    // line, the deltas are third from the end and the coordinates fourth.
    Menu("InterrogaDistanza");
    Digita("4,3,1");
    Digita("8,6,1");
    EXPECT_EQ(Righe()[Righe().size() - 4],
              "Coordinate (n,e,q)   (4.0000,3.0000,1.0000) - (8.0000,6.0000,1.0000)");
    EXPECT_EQ(Righe()[Righe().size() - 3],
              "Delta Est= 3.0000   Delta Nord= 4.0000   Delta Quota= 0.0000");
    StatoCAD.OrdineCoordinate = 0;

    // By clicks: the dotted segment stays on the image when the command has ended.
    RigeneraDisegno(true);
    Menu("InterrogaDistanza");
    Clic(20, 20);
    Clic(60, 20);
    EXPECT_EQ(Righe().last(), "Distanza piana= 40.0000  Distanza inclinata= 40.0000");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    const int accesi = PixelAccesi(20, 60, 20);
    EXPECT_GT(accesi, 10);
    EXPECT_LT(accesi, 81); // dotted, not solid

    // A bad point keeps the step and the first point; the right button or Esc cancel.
    Menu("InterrogaDistanza");
    Digita("1,1");
    // The semicolon does not separate coordinates, so this is not read as a point.
    Digita("1;1");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    // A distance of 1 from (1,1) to (1,2) shows that the first point survived the refused one.
    Digita("1,2");
    EXPECT_EQ(Righe().last(), "Distanza piana= 1.0000  Distanza inclinata= 1.0000");
    for (const bool conEsc : {false, true}) {
        Menu("InterrogaDistanza");
        Clic(10, 10);
        prima = Finestra->Messaggio->count();
        DigitaPunti({}, conEsc);
        EXPECT_EQ(RigheDa(prima).first(), "- Annullato -");
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    }
}

TEST_F(InterrogaTest, AreaTraPunti) {
    const QString quadrato = "0,0 10,0 10,10 0,10";
    // The 10 by 10 square again, at coordinates in the millions. Products of such coordinates
    // reach 7.5e12, where a double moves in steps of about 0.001, coarser than the four decimals
    // printed.
    const QString lontano =
        "1500000,5000000 1500010,5000000 1500010,5000010 1500000,5000010 1500000,5000000";
    // Typing the first point again closes the polygon and is not counted as a vertex, so four
    // points make 3 vertices. In the first row the plan sides are 4 + 3 + 5 = 12, while with
    // elevations they are 4 + sqrt(9 + 144) + sqrt(25 + 144) = 29.3693; the area stays the plan
    // one, 4 * 3 / 2 = 6. Left open, the square loses the closing side from the perimeter, 30 and
    // not 40, but its area is still worked out as if closed.
    const struct {
        QString Punti;
        bool ConEsc;
        QStringList Attese;
    } casi[] = {
        {"0,0,0 4,0,0 4,3,12 0,0,0",
         false,
         {"Poligono a quota variabile con 3 vertici.",
          "Perimetro piano= m. 12.0000  Perimetro in quota= m. 29.3693", "Area= mq. 6.0000"}},
        {quadrato + " 0,0",
         true,
         {"Poligono a quota costante con 4 vertici.",
          "Perimetro piano= m. 40.0000  Perimetro in quota= m. 40.0000", "Area= mq. 100.0000"}},
        {quadrato,
         false,
         {"Spezzata aperta a quota costante con 4 vertici.",
          "Perimetro piano= m. 30.0000  Perimetro in quota= m. 30.0000", "Area= mq. 100.0000"}},
        {lontano,
         true,
         {"Poligono a quota costante con 4 vertici.",
          "Perimetro piano= m. 40.0000  Perimetro in quota= m. 40.0000", "Area= mq. 100.0000"}},
        // Clockwise or not, the area is the same.
        {"0,10 10,10 10,0 0,0 0,10",
         false,
         {"Poligono a quota costante con 4 vertici.",
          "Perimetro piano= m. 40.0000  Perimetro in quota= m. 40.0000", "Area= mq. 100.0000"}},
    };
    for (const auto& caso : casi) {
        Menu("InterrogaArea");
        const QStringList punti = caso.Punti.split(' ');
        // After the first point, i = 0, the prompt asks for point 2 and the step is 1: the step
        // equals the number of points given so far.
        for (int i = 0; i < punti.size(); ++i) {
            Digita(punti[i]);
            EXPECT_EQ(Righe().last(),
                      QString("AREA TRA PUNTI - Immettere il punto %1:").arg(i + 2));
            EXPECT_EQ(StatoCAD.StatoComando.Passo, i + 1);
        }
        const int prima = Finestra->Messaggio->count();
        // Here the right button and Esc complete the inquiry and print the result, where for the
        // distance and the angle they cancel it.
        DigitaPunti({}, caso.ConEsc);
        EXPECT_EQ(RigheDa(prima).mid(0, 3), caso.Attese) << caso.Punti.toStdString();
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    }

    // By clicks, with a bad typed point between them that changes nothing.
    RigeneraDisegno(true);
    Menu("InterrogaArea");
    Clic(20, 20);
    Digita("venti");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    Clic(60, 20);
    Clic(60, 50);
    EXPECT_GT(PixelAccesi(20, 60, 20), 10); // the side drawn dotted
    // The position of the right click is not taken as a vertex: the triangle has legs of 40 and
    // 30, so 40 * 30 / 2 = 600.
    Clic(10, 10, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "Area= mq. 600.0000");

    // A wheel zoom between two points keeps the points given.
    Menu("InterrogaArea");
    Digita("0,0");
    Digita("30,0");
    // The wheel turns away from where the points were given, so the zoom changes the view around
    // another position.
    const QPoint sotto = Pixel(50, 50);
    QWheelEvent avanti(QPointF(sotto), QPointF(Finestra->Disegno->mapToGlobal(sotto)), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent returns only after the event is handled, so the zoom is done before the checks
    // below.
    QApplication::sendEvent(Finestra->Disegno, &avanti);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 1002);
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 2);
    // Typed after the zoom, this closes a triangle with legs of 30 and 20, area 300; a lost or
    // altered earlier point would change the figure.
    Digita("30,20");
    Esc();
    EXPECT_TRUE(Righe().contains("Area= mq. 300.0000"));

    // One point is no area.
    for (const bool conEsc : {false, true}) {
        Menu("InterrogaArea");
        Digita("5,5");
        const int prima = Finestra->Messaggio->count();
        DigitaPunti({}, conEsc);
        EXPECT_EQ(RigheDa(prima).first(), "- Annullato -");
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    }
}

TEST_F(InterrogaTest, AngoloAlVertice) {
    // The angle is measured clockwise from the first side to the second: azimuth of the second
    // minus azimuth of the first, plus 400 when negative. North then east gives 100 - 0 = 100; the
    // same points the other way round give 0 - 100 + 400 = 300. In the third row the sides point
    // to 50 and 350 gon from a vertex away from the origin, so 300 again.
    const struct {
        QStringList Punti;
        const char* Angolo;
    } casi[] = {
        {{"0,10", "0,0", "10,0"}, "Angolo al vertice= 100.000"},
        {{"10,0", "0,0", "0,10"}, "Angolo al vertice= 300.000"},
        {{"110,210", "100,200", "90,210"}, "Angolo al vertice= 300.000"},
        {{"5,0", "0,0", "-5,0"}, "Angolo al vertice= 200.000"},
    };
    for (const auto& caso : casi) {
        EseguiComando(403);
        Digita(caso.Punti[0]);
        EXPECT_EQ(Righe().last(), "ANGOLO AL VERTICE - Immettere il vertice:");
        Digita(caso.Punti[1]);
        EXPECT_EQ(Righe().last(), "ANGOLO AL VERTICE - Immettere il punto del secondo lato:");
        Digita(caso.Punti[2]);
        EXPECT_EQ(Righe().last(), caso.Angolo);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    }

    // By clicks; a bad point or a point on the vertex keeps the step and the points given.
    StatoCAD.PrecisioneAngoli = 4;
    EseguiComando(403);
    Clic(20, 40);
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    // The first point given again as the vertex: that side would have no length and so no
    // direction. It is refused at step 1, before the vertex is stored.
    Clic(20, 40);
    EXPECT_EQ(Righe().last(), "Il punto coincide con il vertice - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    Clic(20, 20);
    // The same rule for the second side, this time with the vertex clicked and the point typed.
    Digita("20,20");
    EXPECT_EQ(Righe().last(), "Il punto coincide con il vertice - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 2);
    // The sides run north to (20,40) and east to (40,20), so the angle is 100, now with four
    // decimals.
    Clic(40, 20);
    EXPECT_EQ(Righe().last(), "Angolo al vertice= 100.0000");

    for (const bool conEsc : {false, true}) {
        EseguiComando(403);
        // Two of the three points are in, so the command is cancelled at its last step.
        Digita("1,1");
        Digita("2,2");
        const int prima = Finestra->Messaggio->count();
        DigitaPunti({}, conEsc);
        EXPECT_EQ(RigheDa(prima).first(), "- Annullato -");
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    }
}

TEST_F(InterrogaTest, ConUcsRuotatoETraslatoClicEPuntoDigitatoDiconoLoStesso) {
    // A user system both shifted and turned, so that leaving out either part of the transformation
    // would change the coordinates. The rotation goes through ConvertiAngolo because the field is
    // set in the user's angle unit.
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsOrigineX = 100;
    StatoCAD.UcsOrigineY = 50;
    StatoCAD.UcsOrigineZ = 20;
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, 0.5);
    StatoCAD.QuotaDefault = 2;
    StatoCAD.PrecisioneCoordinate = 3;
    // The user coordinates of the world point a click at world (x, y) gives, as typed.
    const auto digitato = [](double x, double y, double q) {
        // A click can only fall on a whole pixel, so the point is taken to the pixel and back
        // before it is transformed. Typing the exact x and y could differ from the click by a
        // fraction of a pixel. Nine decimals keep the text well finer than the three that are
        // compared.
        const double mx = ConvertiXMondo(Pixel(x, y).x()), my = ConvertiYMondo(Pixel(x, y).y());
        return QString("%1,%2,%3")
            .arg(TrasformaXUcs(UcsDaMondo, mx, my), 0, 'f', 9)
            .arg(TrasformaYUcs(UcsDaMondo, mx, my), 0, 'f', 9)
            .arg(q);
    };
    Menu("InterrogaCoordinate");
    Clic(150, 120);
    const QString cliccato = Righe().last();
    // The elevation typed is 2, the same as QuotaDefault, which the click takes by itself.
    Digita(digitato(150, 120, 2));
    EXPECT_EQ(Righe().last(), cliccato);
    // Not the world coordinates: the user system's.
    EXPECT_EQ(cliccato, "Coordinate (e,n,q)= (" +
                            QString::number(TrasformaXUcs(UcsDaMondo, 150, 120), 'f', 3) + "," +
                            QString::number(TrasformaYUcs(UcsDaMondo, 150, 120), 'f', 3) +
                            ",2.000)");

    // Snapped to a point entity, with its real elevation.
    StatoCAD.OsnapQuotaReale = true;
    // World elevation 35 less the origin's 20 makes 15 in the user system, the value typed below.
    // The coordinates have decimals so that the snapped point differs from the clicked one.
    AggiungiPunto(180.3, 140.7, 35, {.CodiceComando = 2});
    StatoCAD.ModiOsnap = 1;
    // Slightly off the point on purpose: only snapping can turn (180, 141) into (180.3, 140.7).
    Clic(180, 141);
    const QString agganciato = Righe().last();
    Digita(QString("%1,%2,15")
               .arg(TrasformaXUcs(UcsDaMondo, 180.3, 140.7), 0, 'f', 9)
               .arg(TrasformaYUcs(UcsDaMondo, 180.3, 140.7), 0, 'f', 9));
    EXPECT_EQ(Righe().last(), agganciato);
    StatoCAD.ModiOsnap = 0;
    Esc();

    // The distance between a typed and a clicked point is the same both ways round.
    Menu("InterrogaDistanza");
    Clic(150, 120);
    Digita(digitato(200, 160, 2));
    const QString distanza = Righe().last();
    Menu("InterrogaDistanza");
    Digita(digitato(150, 120, 2));
    Clic(200, 160);
    EXPECT_EQ(Righe().last(), distanza);
    // Worked out in world coordinates: a shift and a rotation leave lengths unchanged, so it must
    // equal the distance found in the user system. Both ends are at elevation 2, hence the same
    // figure for the plan and the slope distance.
    const double attesa =
        std::hypot(ConvertiXMondo(Pixel(200, 160).x()) - ConvertiXMondo(Pixel(150, 120).x()),
                   ConvertiYMondo(Pixel(200, 160).y()) - ConvertiYMondo(Pixel(150, 120).y()));
    EXPECT_EQ(distanza, "Distanza piana= " + QString::number(attesa, 'f', 3) +
                            "  Distanza inclinata= " + QString::number(attesa, 'f', 3));
}

TEST_F(InterrogaTest, NessunaInterrogazioneModificaIlDisegnoNeScriveNelRegistroAnnulla) {
    Linea(0, 0, 100, 0);
    StatoCAD.DisegnoModificato = false;
    // Taken after the line is created, because Linea itself raises the undo id.
    const int operazione = StatoCAD.IdOperazioneAnnulla;
    const size_t registrate = StatoCAD.ListaOperazioniAnnulla.size();
    const size_t copie = StatoCAD.ListaCopieAnnulla.size();
    const size_t entita = StatoCAD.ListaEntita.size();
    // A click and the typed points that finish each one; the right button ends the two that
    // go on until told.
    const struct {
        // A null Voce means the inquiry is started by its code. The click below gives the first
        // point and Punti the rest: one more for the distance, two more for the angle, which then
        // end by themselves.
        const char* Voce;
        int Codice;
        QStringList Punti;
        bool Destro;
    } interrogazioni[] = {
        {"InterrogaCoordinate", 400, {"1,2"}, true},
        {"InterrogaDistanza", 401, {"3,4"}, false},
        {"InterrogaArea", 402, {"3,4", "5,0"}, true},
        {nullptr, 403, {"3,4", "5,0"}, false},
    };
    for (const auto& interrogazione : interrogazioni) {
        if (interrogazione.Voce)
            Menu(interrogazione.Voce);
        else
            EseguiComando(interrogazione.Codice);
        Clic(30, 30);
        for (const QString& punto : interrogazione.Punti)
            Digita(punto);
        if (interrogazione.Destro)
            Clic(100, 100, Qt::RightButton);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0) << interrogazione.Codice;
        EXPECT_FALSE(StatoCAD.DisegnoModificato) << interrogazione.Codice;
        EXPECT_EQ(StatoCAD.IdOperazioneAnnulla, operazione) << interrogazione.Codice;
        EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), registrate);
        EXPECT_EQ(StatoCAD.ListaCopieAnnulla.size(), copie);
        EXPECT_EQ(StatoCAD.ListaEntita.size(), entita);
        // The last command is kept as the starting code, 400 to 403, and not as the 1000 to 1003
        // used while it runs.
        EXPECT_EQ(StatoCAD.UltimoComando, interrogazione.Codice);
    }
    EXPECT_FALSE(Finestra->MenuRapido->isVisible());
}

TEST_F(InterrogaTest, ProprietaNelMenuRapidoSoloConUnaSelezione) {
    const QAction* proprieta = Finestra->findChild<QAction*>("MenuRapidoProprieta");
    ASSERT_NE(proprieta, nullptr);
    EXPECT_EQ(proprieta->text(), "Proprietà");
    // Two parallel lines ten units apart, so that a click on one does not pick the other.
    Linea(10, 10, 30, 10);
    Linea(10, 20, 30, 20);

    Clic(100, 100, Qt::RightButton);
    ASSERT_TRUE(Finestra->MenuRapido->isVisible());
    // Read while the menu is open, with nothing selected yet.
    EXPECT_FALSE(proprieta->isEnabled());
    Finestra->MenuRapido->hide();

    // With no command running, a left click on an entity selects it.
    Clic(20, 10);
    ASSERT_EQ(StatoCAD.ContatoreSelezionati, 1);
    Clic(100, 100, Qt::RightButton);
    ASSERT_TRUE(Finestra->MenuRapido->isVisible());
    EXPECT_TRUE(proprieta->isEnabled());
    Finestra->MenuRapido->hide();
    // The popup never deselects.
    EXPECT_EQ(StatoCAD.ListaEntita[0]->MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);

    // One entity: its list; more: the properties of several. Neither is the last command
    // nor marks the drawing.
    const int ultimo = StatoCAD.UltimoComando;
    StatoCAD.DisegnoModificato = false;
    // The button press is arranged before the trigger that opens the dialog.
    PremiNelProssimoDialogo("ChiudiButton");
    Finestra->findChild<QAction*>("MenuRapidoProprieta")->trigger();
    EXPECT_TRUE(Righe().contains("LISTA: 1 entita' selezionate"));
    // A second click adds to the selection and does not replace it, which brings the count to 2
    // and leads to the other dialog.
    Clic(20, 20);
    ASSERT_EQ(StatoCAD.ContatoreSelezionati, 2);
    PremiNelProssimoDialogo("AnnullaButton");
    Finestra->findChild<QAction*>("MenuRapidoProprieta")->trigger();
    EXPECT_EQ(Righe().last(), "PROPRIETA': 2 entita' selezionate");
    EXPECT_EQ(StatoCAD.UltimoComando, ultimo);
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    // Cancelling the dialog leaves both entities selected.
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 2);
}
