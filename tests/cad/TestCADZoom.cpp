// Pan and zoom with the CAD layer's kinds registered, whose extents the zooms take.
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "support/DisegnoVuoto.h"

namespace {

// Twice as wide as high, so a test can tell which side of a window decides the scale: 40 x 10
// units need 0.2 units per pixel across and 0.1 upwards, and the larger of the two wins.
constexpr int Larghezza = 200, Altezza = 100;

// A 200 x 100 drawing image, half a world unit per pixel.
class ZoomTest : public TestConDisegno {
  protected:
    // The image, its height and the view have to be in place before the regeneration, which works
    // from that state. The command lines are emptied last, so that tests reading the first line or
    // the whole list find just what their own calls wrote.
    void SetUp() override {
        TestConDisegno::SetUp();
        StatoCAD.ImmagineDisegno = QImage(Larghezza, Altezza, QImage::Format_RGB32);
        StatoCAD.AltezzaVista = Altezza;
        Vista(0.5, E0, N0);
        RigeneraDisegno(false);
        Ui.Righe.clear();
    }

    // Writes the view straight into the shared state: nothing is added to ListaViste and no limit
    // is checked. That is why tests can count stored views exactly and can start from scales next
    // to the limits.
    static void Vista(double scala, double e, double n) {
        StatoCAD.ScalaVista = scala;
        StatoCAD.OrigineVistaX = e;
        StatoCAD.OrigineVistaY = n;
    }

    // A copy by value, so a snapshot taken before a zoom stays as it was while the zoom changes
    // StatoCAD.
    static InfoVista VistaCorrente() {
        return {StatoCAD.ScalaVista, StatoCAD.OrigineVistaX, StatoCAD.OrigineVistaY,
                StatoCAD.QuotaBaseVista};
    }

    // World centre of the view.
    static double CentroE() { return StatoCAD.OrigineVistaX + StatoCAD.ScalaVista * Larghezza / 2; }
    static double CentroN() { return StatoCAD.OrigineVistaY + StatoCAD.ScalaVista * Altezza / 2; }

    // The emptiness check guards last(), which must not be called on an empty list. Being an
    // ASSERT inside a helper, it leaves this function alone; the calling test goes on.
    void AtteseMessaggio(const QString& testo) const {
        ASSERT_FALSE(Ui.Messaggi.isEmpty());
        EXPECT_EQ(Ui.Messaggi.last().Testo, testo);
    }
};

// Compares scale and origin but not the base elevation, so the fourth value in the braced expected
// views has no effect on the outcome.
void ConfrontaViste(const InfoVista& a, const InfoVista& b) {
    EXPECT_DOUBLE_EQ(a.Scala, b.Scala);
    EXPECT_DOUBLE_EQ(a.OrigineX, b.OrigineX);
    EXPECT_DOUBLE_EQ(a.OrigineY, b.OrigineY);
}

} // namespace

// Zooming in divides the scale by the increment and zooming out multiplies it back, both about the
// centre of the view. With increment 4 the scale goes 0.5, 0.125, 0.5.
TEST_F(ZoomTest, InPoiOutRiportaScalaECentro) {
    for (const Origine& o : Origini) {
        for (const double incremento : {2.0, 1.5, 4.0}) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2 x%3").arg(o.E).arg(o.N).arg(incremento).toStdString());
            StatoCAD.IncrementoZoom = incremento;
            Vista(0.5, o.E, o.N);
            const double scala = StatoCAD.ScalaVista, e = CentroE(), n = CentroN();
            EseguiZoomIn();
            EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, scala / incremento);
            EseguiZoomOut();
            EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, scala);
            // The centre is rebuilt from an origin that was recomputed twice at large coordinates,
            // so it is compared with a tolerance, unlike the scale.
            EXPECT_NEAR(CentroE(), e, 1e-6);
            EXPECT_NEAR(CentroN(), n, 1e-6);
        }
    }
    // Both zooms of a pair store the view they leave, while Vista stores none: three increments
    // give six views for one origin, and the two origins make 12.
    EXPECT_EQ(StatoCAD.ListaViste.size(), 12u);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

// Both starting scales are still within reach, but one more step would cross a limit. The zoom
// must then leave the view alone, show the general message and write a line naming the direction
// refused.
TEST_F(ZoomTest, ZoomOltreILimitiRifiutato) {
    struct Caso {
        double Scala;
        void (*Zoom)();
        const char* Riga;
    };
    const Caso casi[] = {{1.5e-7, EseguiZoomIn, "Zoom In Impossibile"},
                         {0.6e11, EseguiZoomOut, "Zoom Out Impossibile"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.Riga);
        Vista(c.Scala, E0, N0);
        const InfoVista prima = VistaCorrente();
        c.Zoom();
        ConfrontaViste(VistaCorrente(), prima);
        AtteseMessaggio("Impossibile effettuare lo zoom");
        EXPECT_EQ(Ui.Righe.last(), c.Riga);
    }
}

TEST_F(ZoomTest, FinestraConAngoliInQualsiasiOrdine) {
    // Window 40 x 10 from (E0 + 100, N0 + 50): width decides, 0.2 units per pixel.
    const double e1 = E0 + 100, n1 = N0 + 50, e2 = E0 + 140, n2 = N0 + 60;
    const double angoli[][4] = {
        {e1, n1, e2, n2}, {e2, n2, e1, n1}, {e1, n2, e2, n1}, {e2, n1, e1, n2}};
    for (const auto& a : angoli) {
        Vista(0.5, E0, N0);
        // The lower left corner of the window becomes the origin whichever corners are given. At
        // 0.2 units per pixel the image is 20 units high, so the 10 units to spare lie above the
        // window.
        EseguiZoomFinestra(a[0], a[1], a[2], a[3]);
        ConfrontaViste(VistaCorrente(), {40.0 / Larghezza, e1, n1, 0});
    }
}

// A window over the drawing leaves in sight its widest strip; the zoom window goes whole
// into that strip, off the window; a window missing the drawing leaves the plain zoom.
TEST_F(ZoomTest, FinestraAccantoAUnaFinestraSopraIlDisegno) {
    const QSize disegno(Larghezza, Altezza);
    const struct {
        QRect Coperta, Libera;
    } casi[] = {
        {QRect(), QRect(0, 0, 200, 100)},
        {QRect(300, 0, 50, 50), QRect(0, 0, 200, 100)},
        {QRect(60, 20, 80, 60), QRect(0, 0, 60, 100)},
        {QRect(-10, -10, 60, 200), QRect(50, 0, 150, 100)},
        {QRect(-10, 30, 400, 200), QRect(0, 0, 200, 30)},
        {QRect(-1, -1, 300, 300), QRect()},
    };
    // For the 80 x 60 window at (60, 20) the strips left and right of it tie at 60 x 100 pixels
    // and the left one is expected; those above and below are just 200 x 20. A window covering the
    // whole image leaves an empty rectangle.
    for (const auto& caso : casi)
        EXPECT_EQ(ParteScoperta(disegno, caso.Coperta), caso.Libera) << caso.Coperta.x();

    const double e1 = E0 + 100, n1 = N0 + 50, e2 = E0 + 110, n2 = N0 + 60;
    EseguiZoomFinestraScoperta(e1, n1, e2, n2, QRect(60, 20, 80, 60));
    // The free strip is columns 0 to 59. Sixty columns have 59 steps between the first and the
    // last, so 10 / 59 puts both window edges on pixels of the strip; dividing by 60 would leave
    // no such guarantee.
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, 10.0 / 59);
    for (const double e : {e1, e2}) {
        EXPECT_GE(ConvertiXSchermo(e), 0);
        EXPECT_LE(ConvertiXSchermo(e), 59);
    }
    for (const double n : {n1, n2}) {
        EXPECT_GE(ConvertiYSchermo(n), 0);
        EXPECT_LE(ConvertiYSchermo(n), 99);
    }
    // This rectangle starts at column 300, beyond the 200 of the image, so nothing is covered and
    // the result is that of the plain zoom: 10 units over 100 rows, with the window corner as
    // origin.
    EseguiZoomFinestraScoperta(e1, n1, e2, n2, QRect(300, 0, 50, 50));
    ConfrontaViste(VistaCorrente(), {10.0 / Altezza, e1, n1, 0});
}

// One window is a single point, the other has sides of about 1e-6, not zero yet still too small:
// fitted to 100 rows it would ask for a scale near 1e-8. Both are refused with the view untouched.
TEST_F(ZoomTest, FinestraSenzaAmpiezzaRifiutata) {
    const double finestre[][4] = {{E0 + 5, N0 + 5, E0 + 5, N0 + 5},
                                  {E0 + 5, N0 + 5, E0 + 5 + 1e-6, N0 + 5 + 1e-6}};
    for (const auto& f : finestre) {
        const InfoVista prima = VistaCorrente();
        EseguiZoomFinestra(f[0], f[1], f[2], f[3]);
        ConfrontaViste(VistaCorrente(), prima);
        AtteseMessaggio("Impossibile effettuare lo zoom");
        EXPECT_EQ(Ui.Righe.last(), "Impossibile effettuare lo zoom");
    }
}

// With no stored view the call must write its line and do nothing else: no undo operation is
// recorded and the running command, here 1, is not ended.
TEST_F(ZoomTest, PrecedenteSenzaVisteSoloMessaggio) {
    const InfoVista prima = VistaCorrente();
    StatoComando.Comando = 1;
    EseguiZoomPrecedente();
    EXPECT_EQ(Ui.Righe, QStringList{"Nessuna vista memorizzata"});
    ConfrontaViste(VistaCorrente(), prima);
    EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
    EXPECT_EQ(StatoComando.Comando, 1);
}

// Stored views behave as a stack shared by zooms and pans, the last one in being the first
// restored. Going back takes the view off the list without storing the one it leaves, otherwise
// the list could not end empty.
TEST_F(ZoomTest, PrecedenteRiportaLeVisteInOrdineInverso) {
    const InfoVista iniziale = VistaCorrente();
    EseguiZoomIn();
    const InfoVista dopoIn = VistaCorrente();
    // Moving a point by (+30, -20) shifts the origin by (-30, +20), since the drawing moves under
    // a fixed image.
    SpostaVista(E0, N0, E0 + 30, N0 - 20);
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaX, dopoIn.OrigineX - 30);
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaY, dopoIn.OrigineY + 20);
    EseguiZoomPrecedente();
    ConfrontaViste(VistaCorrente(), dopoIn);
    EseguiZoomPrecedente();
    ConfrontaViste(VistaCorrente(), iniziale);
    EXPECT_TRUE(StatoCAD.ListaViste.empty());
}

TEST_F(ZoomTest, EstensioneDiUnDisegnoVuoto) {
    struct Caso {
        void (*Zoom)();
        const char* Messaggio;
    };
    const Caso casi[] = {
        {EseguiZoomEstensione,
         "Nessuna entita' nel disegno. Valori di default per lo Zoom estensione"},
        {EseguiZoomTutto, "Nessuna entita' nel disegno. Valori di default per lo Zoom tutto"}};
    // The first case leaves extents of 0 to 1000 behind, yet the second must still report an empty
    // drawing: having no entities is what counts, not the extents. The lines are emptied each time
    // because the message is looked for in first place.
    for (const Caso& c : casi) {
        Ui.Righe.clear();
        c.Zoom();
        EXPECT_EQ(Ui.Righe.first(), c.Messaggio);
        EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, 0);
        EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinY, 0);
        EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 1000);
        EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 1000);
        // 0..1000 with its 4% margin fills the height of the image, centred.
        EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, 1040.0 / Altezza);
        EXPECT_NEAR(CentroE(), 500, 1e-9);
        EXPECT_NEAR(CentroN(), 500, 1e-9);
    }
}

// A side of 2e14 units over 100 rows would need 2e12 units per pixel before any margin. The scale
// is set to the maximum instead of the zoom being refused, hence the exact comparison.
TEST_F(ZoomTest, EstensioneTroppoGrandeLimitata) {
    const double lato = 1e14;
    CreaEntitaLinea(E0 - lato, N0 - lato, 0, E0 + lato, N0 + lato, 0, {});
    ImpostaEstensione(E0 - lato, N0 - lato, 0);
    EstendiEstensione(E0 + lato, N0 + lato, 0);
    EseguiZoomEstensione();
    EXPECT_EQ(StatoCAD.ScalaVista, ScalaMassimaVista);
    AtteseMessaggio("Il disegno e' troppo esteso per poter effettuare lo zoom estensione! Lo zoom "
                    "verra' impostato al massimo valore possibile");
    EXPECT_EQ(Ui.Righe.last(), "Zoom estensione : Disegno troppo esteso! Zoom massimo");
}

// The world point under the pointer is the fixed point of the zoom. At column 100 it lies 50 units
// from the origin at scale 0.5 and 25 at scale 0.25, so zooming in must move the origin east by
// 25.
TEST_F(ZoomTest, RotellinaTieneFermoIlPuntoSottoIlPuntatore) {
    const int puntatori[][2] = {{0, 0}, {17, 83}, {100, 50}, {199, 99}};
    for (const auto& [x, y] : puntatori) {
        for (const int delta : {120, -120}) {
            SCOPED_TRACE(QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(delta).toStdString());
            Vista(0.5, E0 + 0.25, N0 - 0.75);
            const double e = ConvertiXMondo(x), n = ConvertiYMondo(y);
            ZoomRotellina(delta, x, y);
            EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, delta > 0 ? 0.25 : 1.0);
            EXPECT_NEAR(ConvertiXMondo(x), e, 1e-9);
            EXPECT_NEAR(ConvertiYMondo(y), n, 1e-9);
        }
    }
}

// A drag along one screen axis alone moves nothing. The diagonal one covers 50 columns and 20 rows
// down, which at 0.5 is (+25, -10) in the world because rows grow downwards and northings upwards.
TEST_F(ZoomTest, TrascinamentoSpostaSoloSeDiagonale) {
    struct Caso {
        int X1, Y1, X2, Y2;
        double De, Dn;
    };
    const Caso casi[] = {{10, 10, 60, 10, 0, 0}, {10, 10, 10, 60, 0, 0}, {10, 10, 60, 30, 25, -10}};
    for (const Caso& c : casi) {
        Vista(0.5, E0, N0);
        SpostaVistaTrascinamento(c.X1, c.Y1, c.X2, c.Y2);
        // The drawing follows the pointer: the origin moves the other way.
        EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaX, E0 - c.De);
        EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaY, N0 - c.Dn);
    }
}

TEST_F(ZoomTest, BarreAlCentroConDisegnoVuoto) {
    for (const int codice : {0, 1, 2, 3, 4}) {
        // The value -1 cannot be a leftover 50, so the checks below prove that both calls wrote
        // their bar.
        Ui.BarraScorrimentoOrizzontale = Ui.BarraScorrimentoVerticale = -1;
        ScorriBarraVerticale(codice);
        ScorriBarraOrizzontale(codice);
        EXPECT_EQ(Ui.BarraScorrimentoVerticale, 50) << codice;
        EXPECT_EQ(Ui.BarraScorrimentoOrizzontale, 50) << codice;
    }
}

TEST_F(ZoomTest, BarreSpostanoLaVistaPerCodice) {
    // Visible width 199 * 0.5, height 99 * 0.5: line steps a tenth, page steps 1 / 2.5.
    struct Caso {
        int Codice;
        double De, Dn;
    };
    // The same code has opposite signs on the two axes: 0 takes the origin west but north, 1 east
    // but south. Line steps are 9.95 and 4.95, page steps 99.5 / 2.5 = 39.8 and 49.5 / 2.5 = 19.8;
    // codes 4, 5 and 8 leave the view where it is.
    const Caso casi[] = {{0, -9.95, 4.95}, {1, 9.95, -4.95}, {2, -39.8, 19.8}, {3, 39.8, -19.8},
                         {4, 0, 0},        {5, 0, 0},        {8, 0, 0}};
    for (const Caso& c : casi) {
        Vista(0.5, E0, N0);
        ScorriBarraOrizzontale(c.Codice);
        ScorriBarraVerticale(c.Codice);
        EXPECT_NEAR(StatoCAD.OrigineVistaX, E0 + c.De, 1e-9) << c.Codice;
        EXPECT_NEAR(StatoCAD.OrigineVistaY, N0 + c.Dn, 1e-9) << c.Codice;
    }
}

// The window zoom can start while another command is waiting. It takes over StatoComando, accepts
// its corners from mouse or keyboard alike, and at the end gives back both command and step.
TEST_F(ZoomTest, ComandoFinestraDaClicEDaTastiera) {
    StatoComando.Comando = 1;
    StatoComando.Passo = 1;
    AvviaZoomFinestra();
    EXPECT_EQ(StatoComando.Comando, ComandoZoomFinestra);
    // Row 90 is nine rows above the bottom row 99, so the northing is N0 + 9 * 0.5.
    GestisciMouseZoomFinestra(40, 90, 0); // (E0 + 20, N0 + 4.5)
    DisegnaElasticoZoomFinestra(120, 30);
    // Text that is no point is answered with a line and the command keeps waiting: the first
    // corner survives and the next entry completes the window.
    GestisciTastiZoomFinestra(13, "abc");
    EXPECT_EQ(Ui.Righe.last(), "Punto non valido - Reinserirlo");
    GestisciTastiZoomFinestra(13, QStringLiteral("%1,%2").arg(E0 + 60, 0, 'f', 2).arg(N0 + 14.5));
    // The width decides: 40 units from E0 + 20 to E0 + 60 over 200 pixels, with the clicked corner
    // as the origin.
    ConfrontaViste(VistaCorrente(), {40.0 / Larghezza, E0 + 20, N0 + 4.5, 0});
    // The line command goes on where it was.
    EXPECT_EQ(StatoComando.Comando, 1);
    EXPECT_EQ(StatoComando.Passo, 1);
}

// The rubber band is drawn into the drawing image itself, so cancelling has to take it off again,
// pixel for pixel, after it has already moved once. Right button and Esc must do this alike for
// both commands.
TEST_F(ZoomTest, AnnullareFinestraEPanNonLasciaTracce) {
    const QImage pulita = StatoCAD.ImmagineDisegno.copy();
    struct Caso {
        void (*Avvia)();
        void (*Mouse)(int, int, int);
        void (*Elastico)(int, int);
        void (*Tasti)(int, const QString&);
    };
    const Caso casi[] = {{AvviaZoomFinestra, GestisciMouseZoomFinestra, DisegnaElasticoZoomFinestra,
                          GestisciTastiZoomFinestra},
                         {AvviaPan, GestisciMousePan, DisegnaElasticoPan, GestisciTastiPan}};
    for (const Caso& c : casi) {
        for (const bool destro : {true, false}) {
            SCOPED_TRACE(destro ? "destro" : "Esc");
            c.Avvia();
            c.Mouse(30, 20, 0);
            c.Elastico(90, 70);
            c.Elastico(150, 60);
            // Proves that the rubber band was really drawn; without it the later comparison with
            // the clean image would also pass if nothing had ever been painted.
            EXPECT_NE(StatoCAD.ImmagineDisegno, pulita);
            if (destro)
                c.Mouse(150, 60, 1);
            else
                c.Tasti(27, QString());
            EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
            EXPECT_EQ(StatoCAD.ImmagineDisegno, pulita);
            EXPECT_EQ(StatoComando.Comando, 0);
        }
    }
    ConfrontaViste(VistaCorrente(), {0.5, E0, N0, 0});
}

// The drawing moves by the second point less the first, (+30, -5), and the origin by the opposite.
// The whole pan stores one view, however much the rubber band was moved.
TEST_F(ZoomTest, PanDaDuePunti) {
    AvviaPan();
    EXPECT_EQ(StatoComando.Comando, ComandoPan);
    GestisciMousePan(20, 80, 0); // (E0 + 10, N0 + 9.5)
    DisegnaElasticoPan(50, 50);
    // Fixed notation with two decimals keeps the coordinates whole; the default format of arg
    // keeps six significant digits and would round large eastings and northings.
    GestisciTastiPan(13, QStringLiteral("%1,%2").arg(E0 + 40, 0, 'f', 2).arg(N0 + 4.5, 0, 'f', 2));
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaX, E0 - 30);
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaY, N0 + 5);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(StatoCAD.ListaViste.size(), 1u);
}

// The extents get columns 2 to 198 and rows 97 to 1, that is 196 by 96 pixels. For 100 x 20 the
// width decides, 100 / 196; for 0 x 50 the height, 50 / 96. A side of zero length must not decide
// the scale.
TEST_F(ZoomTest, AdattaScalaLasciaDuePixelAttorno) {
    // Extents sizes: both, a north-south line, an east-west line.
    const double dimensioni[][2] = {{100, 20}, {0, 50}, {80, 0}};
    for (const auto& [de, dn] : dimensioni) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(de).arg(dn).toStdString());
        ImpostaEstensione(E0, N0, 0);
        EstendiEstensione(E0 + de, N0 + dn, 0);
        AdattaScalaEstensione(true);
        EXPECT_EQ(ConvertiXSchermo(E0), 2);
        EXPECT_EQ(ConvertiYSchermo(N0), Altezza - 1 - 2);
        EXPECT_LE(ConvertiXSchermo(E0 + de), Larghezza - 2);
        EXPECT_GE(ConvertiYSchermo(N0 + dn), 1);
        // The longer side, against the image, touches its margin.
        EXPECT_TRUE(ConvertiXSchermo(E0 + de) == Larghezza - 2 || ConvertiYSchermo(N0 + dn) == 1);
    }
}

// The extents have no height, so the width alone sets the scale and the vertical bar has no span
// to measure a position on: it must stand at 50. The view is centred on the middle of the line,
// (E0 + 200, N0).
TEST_F(ZoomTest, EstensioneDiUnaLineaEstOvestBarraVerticaleAlCentro) {
    CreaEntitaLinea(E0, N0, 0, E0 + 400, N0, 0, {});
    ImpostaEstensione(E0, N0, 0);
    EstendiEstensione(E0 + 400, N0, 0);
    EseguiZoomEstensione();
    EXPECT_EQ(Ui.Righe.last(), "Zoom estensione");
    EXPECT_NEAR(CentroE(), E0 + 200, 1e-6);
    EXPECT_NEAR(CentroN(), N0, 1e-6);
    EXPECT_EQ(Ui.BarraScorrimentoVerticale, 50);
    // Centred view: the horizontal thumb lies about the middle of its bar.
    EXPECT_NEAR(Ui.BarraScorrimentoOrizzontale, 50, 1);
}
