/*
 * Checks how a command in progress is set aside for a view change, resumed or cancelled, and how
 * screen segments are clipped, painted or recorded. The command tests fill StatoComando and the
 * point slots, suspend, spoil the slots as a view change would, then resume and compare state,
 * messages and cursor. The segment tests draw on a 40 x 10 target, either the screen image or a
 * wider page that shows what falls outside it. Many repeat at several view origins, since the same
 * offsets from the origin must give the same pixels. A last test covers angle normalization.
 */
#include "foundation/CADAnnulla.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "support/DisegnoVuoto.h"
#include "support/ImmagineTest.h"

#include <numbers>

namespace {

using std::numbers::pi;

class SospensioneTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        Ui.Righe.clear();
    }
};

// The command in progress with its stored values (national-grid points).
void ComandoInCorso(int comando, int passo) {
    StatoComando.Comando = static_cast<qint16>(comando);
    StatoComando.Passo = passo;
    StatoComando.AnteprimaDisegnata = true;
    // Each slot gets its own value, so a point restored into the wrong slot shows up.
    for (size_t k = 0; k < StatoCAD.PuntiComando.size(); ++k)
        StatoCAD.PuntiComando[k] = E0 + 0.25 * static_cast<double>(k);
}

// Sets a view 40 pixels wide and 10 high at one unit per pixel, with a solid white copying pen.
// North points up and rows count down, so a point 5 above the origin falls in row 9 - 5 = 4.
class SegmentoSchermoTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(40, 10, 1);
        Tela& tela = TelaSchermo();
        tela.ColorePenna = 0xFFFFFF;
        tela.ModoPenna = PennaCopia;
        tela.StilePenna = Qt::SolidLine;
    }

    void Vista(const Origine& origine) {
        StatoCAD.OrigineVistaX = origine.E;
        StatoCAD.OrigineVistaY = origine.N;
    }
};

// A print page whose painter shows 150 pixels beyond every side of a 40 x 10 target, so that
// where clipped segments end can be seen.
struct PaginaLarga {
    // Wider than the 100 pixels of the guard band, so a segment clipped too late still leaves
    // pixels to be seen.
    static constexpr int Bordo = 150;
    // Declaration order matters: the canvas takes the painter, so the painter comes before it, and
    // destruction in reverse order ends the painter while its image still exists.
    QImage Immagine{40 + 2 * Bordo, 10 + 2 * Bordo, QImage::Format_RGB32};
    QPainter Pittore;
    Tela Stampa{Pittore, QSize(40, 10)};

    PaginaLarga() {
        Immagine.fill(Qt::black);
        Pittore.begin(&Immagine);
        Pittore.setRenderHint(QPainter::Antialiasing, false);
        // Width 0 is a cosmetic pen, one pixel wide under any transform. The flat cap leaves the
        // end pixel unpainted, and the pixel counts in the tests depend on that.
        QPen penna(Qt::white, 0);
        penna.setCapStyle(Qt::FlatCap);
        Pittore.setPen(penna);
        Pittore.translate(Bordo, Bordo);
    }
    // Whether the target's pixel (column, row) was painted.
    bool Dipinto(int colonna, int riga) {
        // The painter is ended before the pixels are read, so all drawing on a page must come
        // before the first query.
        if (Pittore.isActive())
            Pittore.end();
        // The image covers only columns -150 to 189 and rows -150 to 159 of the target's
        // coordinates; a query must stay within them.
        return Immagine.pixel(colonna + Bordo, riga + Bordo) != 0xFF000000u;
    }
    int Dipinti() {
        if (Pittore.isActive())
            Pittore.end();
        int n = 0;
        for (int y = 0; y < Immagine.height(); ++y)
            for (int x = 0; x < Immagine.width(); ++x)
                n += Immagine.pixel(x, y) != 0xFF000000u;
        return n;
    }
};

// The painted pixels of one row of the drawing image, '#' painted and '.' background.
QString RigaImmagine(int riga) {
    return RigaDi(StatoCAD.ImmagineDisegno, riga);
}

} // namespace

TEST_F(SospensioneTest, IlComandoRiprendeConISuoiPuntiEloDice) {
    // AttivoDuranteLaVista marks the commands that stay in StatoComando while suspended; for the
    // others it drops to 0. The step counts too: command 6 stays active at step 2 but not at step
    // 1. Command 201 is resumed like the rest, but without a message.
    const struct {
        int Comando, Passo;
        bool AttivoDuranteLaVista;
        const char* Messaggio;
        bool Anteprima;
    } casi[] = {
        {1, 1, false, "Ripreso comando LINEA", false},
        {2, 0, false, "Ripreso comando PUNTO", false},
        {3, 2, false, "Ripreso comando POLILINEA", false},
        {4, 1, true, "Ripreso comando CERCHIO CENTRO-RAGGIO", true},
        {5, 1, true, "Ripreso comando CERCHIO CENTRO-PUNTO", true},
        {6, 1, false, "Ripreso comando CERCHIO 3 PUNTI", false},
        {6, 2, true, "Ripreso comando CERCHIO 3 PUNTI", true},
        {7, 2, true, "Ripreso comando ARCO CENTRO-RAGGIO-ANG.INIZ.-ANG.FIN.", true},
        {8, 3, false, "Ripreso comando ARCO CENTRO-PUNTO-ANG.INIZ.-ANG.FIN.", false},
        {9, 2, false, "Ripreso comando ARCO PUNTO INIZ.-CENTRO-PUNTO FIN.", false},
        {10, 1, false, "Ripreso comando TESTO", false},
        {11, 2, false, "Ripreso comando AREA", false},
        {12, 1, false, "Ripreso comando TRATTEGGIO", false},
        {16, 1, false, "Ripreso comando FACCIA 3D", false},
        {201, 1, false, "", false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Comando);
        Ui.Righe.clear();
        ComandoInCorso(caso.Comando, caso.Passo);
        // A copy, because the slots themselves are overwritten before the comparison.
        const auto punti = StatoCAD.PuntiComando;

        SospendiComando();
        EXPECT_EQ(StatoComando.Comando, caso.AttivoDuranteLaVista ? caso.Comando : 0);
        EXPECT_EQ(StatoCAD.ComandoSospeso.Comando, caso.Comando);
        // The view change uses the command slots for its own points.
        StatoCAD.PuntiComando.fill(-1);
        RiprendiComando();

        EXPECT_EQ(StatoComando.Comando, caso.Comando);
        EXPECT_EQ(StatoComando.Passo, caso.Passo);
        EXPECT_EQ(StatoComando.AnteprimaDisegnata, caso.Anteprima);
        // Only the first 12 slots come back. Slot 12 keeps the -1 written during the view change,
        // so a command that needs more stored points would lose them.
        EXPECT_TRUE(std::equal(punti.begin(), punti.begin() + 12, StatoCAD.PuntiComando.begin()));
        EXPECT_EQ(StatoCAD.PuntiComando[12], -1);
        EXPECT_EQ(StatoCAD.ComandoSospeso.Comando, 0);
        const QStringList attese = *caso.Messaggio ? QStringList{caso.Messaggio} : QStringList{};
        EXPECT_EQ(Ui.Righe, attese);
    }
}

TEST_F(SospensioneTest, CursoriDurantEDopoLaVista) {
    const struct {
        // With no snap modes or aperture 0 the view shows cursor 1; otherwise apertures 1, 2 and 5
        // show 2, 3 and 4. On resuming, commands 1, 201 and 216 keep that cursor, while 12, 111,
        // 206 and 215 get 4. With no command in progress the cursor returns to 1, even where the
        // aperture had given 3.
        int Comando, ModiOsnap, Apertura, Prima, DuranteLaVista, Dopo;
    } casi[] = {
        {1, 0, 1, 4, 1, 1},   {1, 1, 1, 4, 2, 2},   {1, 1, 2, 4, 3, 3},   {1, 1, 0, 4, 1, 1},
        {1, 1, 5, 4, 4, 4},   {0, 1, 2, 4, 3, 1},   {111, 1, 1, 1, 2, 4}, {12, 0, 1, 1, 1, 4},
        {206, 1, 2, 1, 3, 4}, {215, 0, 0, 1, 1, 4}, {216, 1, 1, 4, 2, 2}, {201, 0, 1, 4, 1, 1},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Comando);
        ComandoInCorso(caso.Comando, 1);
        StatoCAD.ModiOsnap = static_cast<qint16>(caso.ModiOsnap);
        StatoCAD.AperturaOsnap = caso.Apertura;
        Ui.CursoreDisegno = caso.Prima;
        SospendiComando();
        EXPECT_EQ(Ui.CursoreDisegno, caso.DuranteLaVista);
        RiprendiComando();
        EXPECT_EQ(Ui.CursoreDisegno, caso.Dopo);
    }
}

TEST_F(SospensioneTest, AnnullaSoloSenzaComandoSospeso) {
    const struct {
        int Sospeso;
        QStringList Righe;
    } casi[] = {{0, {"- Annullato -"}}, {1, {}}};
    for (const auto& caso : casi) {
        Ui.Righe.clear();
        ComandoInCorso(3, 4);
        StatoComando.AnteprimaPolilinea = true;
        // Set directly, without SospendiComando, so that command 3 is still active in both cases.
        // Cancelling resets it either way; a suspended command only silences the message.
        StatoCAD.ComandoSospeso.Comando = caso.Sospeso;
        AnnullaComando();
        EXPECT_EQ(StatoComando.Comando, 0);
        EXPECT_EQ(StatoComando.Passo, 0);
        EXPECT_FALSE(StatoComando.AnteprimaDisegnata);
        EXPECT_FALSE(StatoComando.AnteprimaPolilinea);
        EXPECT_EQ(Ui.Righe, caso.Righe);
    }
}

TEST_F(SegmentoSchermoTest, DaEstremoAEstremoTagliatoAllaBandaDiGuardia) {
    for (const Origine& o : Origini) {
        SCOPED_TRACE(o.E);
        Vista(o);
        // Both directions must paint the same pixels: the end left out is the right one even when
        // the segment is given from east to west.
        for (const double verso : {1.0, -1.0}) {
            PaginaLarga pagina;
            DisegnaSegmentoSchermo(1, pagina.Stampa, 0, o.E - verso * 1e9, o.N + 5,
                                   o.E + verso * 1e9, o.N + 5);
            // Row 4; from column -100 to the right edge (40) + 100, its last pixel left out.
            EXPECT_TRUE(pagina.Dipinto(-100, 4));
            EXPECT_TRUE(pagina.Dipinto(139, 4));
            EXPECT_FALSE(pagina.Dipinto(-101, 4));
            EXPECT_FALSE(pagina.Dipinto(140, 4));
            EXPECT_EQ(pagina.Dipinti(), 240);
        }
    }
}

TEST_F(SegmentoSchermoTest, DiagonaleDalloSpigoloAlBordoSuperiore) {
    for (const Origine& o : Origini) {
        SCOPED_TRACE(o.E);
        Vista(o);
        PaginaLarga pagina;
        DisegnaSegmentoSchermo(1, pagina.Stampa, 0, o.E - 1e6, o.N - 1e6, o.E + 1e6, o.N + 1e6);
        // From the bottom-left corner of the guard band (-100, -100) to the top edge at 109.
        EXPECT_TRUE(pagina.Dipinto(-100, 109));
        EXPECT_TRUE(pagina.Dipinto(108, -99));
        EXPECT_FALSE(pagina.Dipinto(109, -100));
        // The band is 40 + 200 = 240 columns wide but only 10 + 200 = 210 rows high, so the
        // diagonal leaves through the top first. Columns -100 to 108 make 209 pixels.
        EXPECT_EQ(pagina.Dipinti(), 209);
    }
}

TEST_F(SegmentoSchermoTest, UnEstremoDentroUnoLontanissimo) {
    Vista(Origini[1]);
    PaginaLarga pagina;
    // Only the far end is clipped: the near one stays at column 20, and columns 20 to 139 make 120
    // pixels.
    DisegnaSegmentoSchermo(1, pagina.Stampa, 0, E0 + 20, N0 + 5, E0 + 1e12, N0 + 5);
    EXPECT_TRUE(pagina.Dipinto(20, 4));
    EXPECT_TRUE(pagina.Dipinto(139, 4));
    EXPECT_EQ(pagina.Dipinti(), 120);
}

TEST_F(SegmentoSchermoTest, FuoriDallaBandaNonDisegnaNulla) {
    const struct {
        double X1, Y1, X2, Y2;
    } casi[] = {
        {-1e9, 1e6, 1e9, 1e6},   // above, the whole width
        {-500, -500, -500, 500}, // left of the band, vertical
        {300, 5, 1e9, 5},        // right of the band
    };
    for (const Origine& o : Origini) {
        Vista(o);
        for (const auto& caso : casi) {
            PaginaLarga pagina;
            // Puts the pen at a known place, since a segment that is rejected must not move it
            // either.
            pagina.Stampa.MuoviA(3, 3);
            DisegnaSegmentoSchermo(1, pagina.Stampa, 0, o.E + caso.X1, o.N + caso.Y1, o.E + caso.X2,
                                   o.N + caso.Y2);
            EXPECT_EQ(pagina.Dipinti(), 0);
            EXPECT_EQ(pagina.Stampa.Posizione(), QPoint(3, 3));
        }
    }
}

TEST_F(SegmentoSchermoTest, SegmentoTraBandaEMargineDisegnatoComE) {
    // Segments wholly outside the band on one side. Column 149 is 9 beyond the right edge at 140
    // and is still drawn; -112 is 12 beyond the left edge at -100 and drops the whole segment.
    // From -108 to -102 the end pixel is left out, which gives 6.
    const struct {
        double Da, A;
        int Dipinti;
    } casi[] = {
        {-108, -102, 6}, // no edge crossed, both ends within the margin
        {-112, -102, 0}, // one end beyond the margin
        {145, 149, 4},
    };
    for (const Origine& o : Origini) {
        Vista(o);
        for (const auto& caso : casi) {
            PaginaLarga pagina;
            DisegnaSegmentoSchermo(1, pagina.Stampa, 0, o.E + caso.Da, o.N + 5, o.E + caso.A,
                                   o.N + 5);
            EXPECT_EQ(pagina.Dipinti(), caso.Dipinti) << caso.Da;
            if (caso.Dipinti > 0) {
                EXPECT_TRUE(pagina.Dipinto(static_cast<int>(caso.Da), 4));
            }
        }
    }
}

TEST_F(SegmentoSchermoTest, ModiDelSegmento) {
    // Mode 1 paints columns 10 to 19 and leaves the pen on the end point. Mode 2 also paints
    // column 20 and leaves the pen one pixel further on in both directions. Mode 0 paints nothing
    // but still moves the pen to the end point.
    const struct {
        int Modo;
        QString Riga;
        QPoint Penna;
    } casi[] = {
        {1, Tratti({{10, '.'}, {10, '#'}, {20, '.'}}), {20, 4}},
        {2, Tratti({{10, '.'}, {11, '#'}, {19, '.'}}), {21, 5}},
        {0, QString(40, '.'), {20, 4}},
    };
    for (const Origine& o : Origini) {
        Vista(o);
        for (const auto& caso : casi) {
            SCOPED_TRACE(caso.Modo);
            // The cases share one drawing image, so each starts from a blank one.
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            DisegnaSegmentoSchermo(caso.Modo, TelaSchermo(), 0, o.E + 10, o.N + 5, o.E + 20,
                                   o.N + 5);
            EXPECT_EQ(TelaSchermo().Posizione(), caso.Penna);
            EXPECT_EQ(RigaImmagine(4), caso.Riga);
            EXPECT_EQ(RigaImmagine(5), QString(40, '.'));
        }
    }
}

TEST_F(SegmentoSchermoTest, InRegistrazioneAccodaSenzaDisegnare) {
    Vista(Origini[1]);
    // In this mode segments are appended to ListaRigenera with the canvas's colour and pen style,
    // and the image stays untouched.
    StatoCAD.ModoVisualizzazione = 2;
    Tela& tela = TelaSchermo();
    tela.ColorePenna = 255;
    tela.StilePenna = Qt::DotLine;
    // Given from east to west: when the ends are swapped for storage, each northing must move with
    // its easting.
    DisegnaSegmentoSchermo(1, tela, 77, E0 + 30, N0 + 2, E0 + 10, N0 + 8);
    DisegnaSegmentoSchermo(2, tela, 78, E0 + 1, N0 + 1, E0 + 1e9, N0 + 1);

    ASSERT_EQ(StatoCAD.ListaRigenera.size(), 2u);
    const RFRigen& primo = StatoCAD.ListaRigenera[0];
    EXPECT_EQ(primo.Tipo, 1);
    EXPECT_EQ(primo.Handle, 77);
    EXPECT_EQ(primo.Colore, 255);
    EXPECT_EQ(primo.StilePenna, static_cast<int>(Qt::DotLine));
    // Stored west to east.
    EXPECT_EQ(primo.X1, E0 + 10);
    EXPECT_EQ(primo.Y1, N0 + 8);
    EXPECT_EQ(primo.X2, E0 + 30);
    EXPECT_EQ(primo.Y2, N0 + 2);
    // Recorded as given, not clipped.
    EXPECT_EQ(StatoCAD.ListaRigenera[1].X2, E0 + 1e9);
    for (int riga = 0; riga < 10; ++riga)
        EXPECT_EQ(RigaImmagine(riga), QString(40, '.'));
}

TEST_F(SegmentoSchermoTest, PennaInversaOXorDueVolteRestituisceLImmagine) {
    Vista(Origini[1]);
    QImage& immagine = StatoCAD.ImmagineDisegno;
    // A different colour at each pixel checks the restoring on many backgrounds. The largest
    // components are 39 * 6 = 234, 9 * 25 = 225 and 48 * 5 = 240, so none exceeds 255.
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            immagine.setPixel(x, y, qRgb(x * 6, y * 25, (x + y) * 5));
    const QImage prima = immagine.copy();
    for (const int modo : {PennaInverti, PennaXor}) {
        TelaSchermo().ModoPenna = modo;
        TelaSchermo().ColorePenna = 0x3366CC;
        auto disegna = [] {
            DisegnaSegmentoSchermo(2, TelaSchermo(), 0, E0 - 50, N0 - 3, E0 + 37, N0 + 9);
            TelaSchermo().Rilascia();
        };
        disegna();
        // Without this check a stroke that painted nothing would pass the next comparison.
        EXPECT_NE(immagine, prima);
        disegna();
        EXPECT_EQ(immagine, prima) << "modo " << modo;
    }
}

TEST(AngoliNormalizzati, AngoloNormalizzatoNelGiro) {
    // Whole turns are added or removed: 5 pi - 4 pi = pi and -9 pi + 10 pi = pi. Both ends of the
    // range are allowed, so 2 pi stays as it is while -2 pi becomes 0.
    const struct {
        double Angolo, Atteso;
    } casi[] = {
        {-pi / 2, 3 * pi / 2}, {5 * pi, pi}, {2 * pi, 2 * pi}, {0, 0},
        {-2 * pi, 0},          {1, 1},       {-9 * pi, pi},
    };
    for (const auto& caso : casi)
        EXPECT_NEAR(NormalizzaAngolo(caso.Angolo), caso.Atteso, 1e-12) << caso.Angolo;
    // Near 1e300 neighbouring doubles lie far more than a turn apart, so taking off one turn at a
    // time would never change the value. Only the range of the result can be checked.
    const double enorme = NormalizzaAngolo(1e300);
    EXPECT_GE(enorme, 0);
    EXPECT_LE(enorme, 2 * pi);
}
