/*
 * Checks how lines with a dash pattern are drawn on the screen image, recorded in the display list
 * and sent to a print canvas. A case adds a pattern to ListaTipiLinea, sets scale, limit or mode
 * in the shared StatoCAD, and draws a whole line with DisegnaLineaTipo or a chord with
 * DisegnaTrattoTipoLinea. Images are compared as strings, # for a drawn pixel and . for a blank
 * one. StatoCAD keeps its values between cases, so a case that needs a blank image or list clears
 * it first. The last tests map line type values to rows of the list.
 */
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "support/DisegnoVuoto.h"
#include "support/ImmagineTest.h"

namespace {

// Element kinds. Along the line a dash and a gap take their own length, a cross twice its own
// (once on each side of its centre), a dot and a text nothing.
constexpr int Punto = 0;
constexpr int Spazio = 1;
constexpr int Tratto = 2;
constexpr int Croce = 3;
constexpr int Testo = 5;

constexpr quint32 Nero = 0xFF000000u;

// Elements of a line type as (kind, length).
using Motivo = std::vector<std::pair<int, double>>;

// Appends a line type to ListaTipiLinea and returns its row.
int AggiungiTipoLinea(const Motivo& motivo) {
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Nome = QStringLiteral("PROVA");
    for (const auto& [genere, lunghezza] : motivo)
        tipo->Elementi.push_back({genere, lunghezza, QString()});
    StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
    return static_cast<int>(StatoCAD.ListaTipiLinea.size()) - 1;
}

QString Ripeti(const QString& motivo, int volte) {
    return motivo.repeated(volte);
}

// A drawing image of `larghezza` x `altezza` pixels; the view puts the world point
// (origin E, origin N) on the bottom-left pixel.
class TipoLineaTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        Immagine(40, 10, 1);
        Vista(Origini[0]);
        Tela& tela = TelaSchermo();
        tela.ColorePenna = 0xFFFFFF;
        tela.ModoPenna = PennaCopia;
        tela.StilePenna = Qt::SolidLine;
    }

    void Immagine(int larghezza, int altezza, double scala) {
        PreparaVista(larghezza, altezza, scala);
    }

    // O and the origin in StatoCAD have to change together: Linea adds O to its coordinates, and
    // with another view origin the same line would land on other pixels.
    void Vista(const Origine& origine) {
        O = origine;
        StatoCAD.OrigineVistaX = origine.E;
        StatoCAD.OrigineVistaY = origine.N;
    }

    // A horizontal line from east `da` to east `a`, north `n`, relative to the view origin.
    void Linea(int tipoLinea, int layer, double da, double a, double n, int modo = PennaCopia,
               qint32 riferimento = 0) {
        // In the 10-row image at scale 1, north n falls on row 9 - n, so the usual n = 5 is read
        // back from row 4.
        DisegnaLineaTipo(modo, tipoLinea, layer, O.E + da, O.N + n, O.E + a, O.N + n, riferimento,
                         TelaSchermo());
    }

    // Returns the live drawing image, not a copy, so the next fill changes it under the caller.
    // Code that reads the image without this method has to call Rilascia itself.
    const QImage& Disegnata() {
        TelaSchermo().Rilascia();
        return StatoCAD.ImmagineDisegno;
    }

    Origine O{};
};

} // namespace

TEST_F(TipoLineaTest, MotiviLungoUnaLineaOrizzontale) {
    // The real row is known only once the type is added, so the loop replaces 1000 with it.
    // Negative values pass unchanged: -1 takes the type of the layer, -2 is solid.
    constexpr int RigaNuova = 1000; // the row of the line type added for the case
    AggiungiLayer(QStringLiteral("TRATTI"), 255, 2, StatoCAD.ListaLayer, 0);
    // Dash and gap of 5 at scale 2 become 10 each. Over 25 units that is a dash, a gap and half of
    // a second dash; the 15 columns past the end stay blank.
    const QString tratteggio = Tratti({{10, '#'}, {10, '.'}, {5, '#'}, {15, '.'}});
    const QString pieno = Tratti({{25, '#'}, {15, '.'}});
    // In the overflow row, 1.7e308 doubled exceeds the largest double, about 1.8e308, and the line
    // comes out solid. Dots every 4 units over 25 fall on 0, 4 and so on up to 24, seven in all.
    // The text takes no length, so the dash and gap around it meet as if it were absent.
    const struct {
        const char* Caso;
        Motivo Elementi;
        double Scala;
        int TipoLinea, Layer;
        bool Bozza;
        QString Atteso;
    } casi[] = {
        {"tratto 5 spazio 5 in scala 2",
         {{Tratto, 5}, {Spazio, 5}},
         2,
         RigaNuova,
         0,
         false,
         tratteggio},
        {"solo 8 bit della riga",
         {{Tratto, 5}, {Spazio, 5}},
         2,
         RigaNuova + 256,
         0,
         false,
         tratteggio},
        {"tipo del layer", {{Tratto, 5}, {Spazio, 5}}, 2, -1, 1, false, tratteggio},
        {"layer negativo come 0: CONTINUA", {{Tratto, 5}, {Spazio, 5}}, 2, -1, -5, false, pieno},
        {"linea piena", {{Tratto, 5}, {Spazio, 5}}, 2, -2, 1, false, pieno},
        {"bozza", {{Tratto, 5}, {Spazio, 5}}, 2, RigaNuova, 0, true, pieno},
        {"piu corta del primo tratto", {{Tratto, 50}, {Spazio, 5}}, 1, RigaNuova, 0, false, pieno},
        {"lunghezza scalata fuori scala",
         {{Tratto, 1.7e308}, {Spazio, 1}},
         2,
         RigaNuova,
         0,
         false,
         pieno},
        {"punti",
         {{Punto, 0}, {Spazio, 4}},
         1,
         RigaNuova,
         0,
         false,
         Ripeti("#...", 6) + Tratti({{1, '#'}, {15, '.'}})},
        {"testo senza tratto",
         {{Tratto, 5}, {Testo, 0}, {Spazio, 5}},
         1,
         RigaNuova,
         0,
         false,
         Ripeti("#####.....", 2) + Tratti({{5, '#'}, {15, '.'}})},
    };
    for (const Origine& o : Origini) {
        Vista(o);
        for (const auto& caso : casi) {
            SCOPED_TRACE(caso.Caso);
            const int riga = AggiungiTipoLinea(caso.Elementi);
            // Layer 1 gets the row just added, so type -1 on it must match the direct case.
            StatoCAD.ListaLayer[1]->TipoLinea = riga;
            StatoCAD.ScalaTipoLinea = caso.Scala;
            StatoCAD.ModalitaBozza = caso.Bozza;
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            // Only the low eight bits of the row count: row 7 asked for as 263 still draws type 7.
            const int tipo =
                caso.TipoLinea >= RigaNuova ? riga + caso.TipoLinea - RigaNuova : caso.TipoLinea;
            Linea(tipo, caso.Layer, 0, 25, 5);
            EXPECT_EQ(RigaDi(Disegnata(), 4), caso.Atteso);
            EXPECT_EQ(RigaDi(Disegnata(), 3), QString(40, '.'));
        }
    }
}

TEST_F(TipoLineaTest, CroceABracciEProssimoElementoDopoDiEssa) {
    Immagine(110, 30, 0.1);
    // The cross covers 2 units and the gap 2 more, so the pattern repeats every 4 units: 20
    // columns on and 20 off at 10 pixels per unit.
    const int riga = AggiungiTipoLinea({{Croce, 1}, {Spazio, 2}});
    for (const Origine& o : Origini) {
        Vista(o);
        StatoCAD.ImmagineDisegno.fill(Qt::black);
        Linea(riga, 0, 0, 10, 1.5);
        const QImage& immagine = Disegnata();
        EXPECT_EQ(RigaDi(immagine, 14),
                  Ripeti(Tratti({{20, '#'}, {20, '.'}}), 2) + Tratti({{20, '#'}, {10, '.'}}));
        // Arms one unit (10 pixels) up and down from the centres at 1, 5 and 9.
        for (const int centro : {10, 50, 90}) {
            const QString colonna = ColonnaDi(immagine, centro);
            // The line is on row 14 and arms of 10 pixels reach rows 4 and 24. Those two rows are
            // left unchecked, so the rounding of the tips does not matter.
            EXPECT_EQ(colonna.mid(5, 19), QString(19, '#')) << centro;
            EXPECT_EQ(colonna.left(4), QString(4, '.')) << centro;
            EXPECT_EQ(colonna.mid(25), QString(5, '.')) << centro;
        }
        EXPECT_EQ(ColonnaDi(immagine, 30), QString(30, '.'));
    }
}

TEST_F(TipoLineaTest, LimiteDeiPezziPoiPieno) {
    // A piece of 0.01 is 10 columns here, and the image shows only the first 0.3 of the 100 units
    // drawn.
    Immagine(300, 10, 0.001);
    const int riga = AggiungiTipoLinea({{Tratto, 0.01}, {Spazio, 0.01}});
    const QString alternati = Tratti({{10, '#'}, {10, '.'}});
    // A limit of n lets n + 1 pieces through before the rest turns solid. The last limit exceeds
    // the 10000 pieces the whole line needs, so the pattern fills all the visible columns.
    const struct {
        int Limite;
        QString Atteso;
    } casi[] = {
        // Eleven pieces (dash to dash over 0.11), then solid to the far end.
        {10, Ripeti(alternati, 5) + QString(200, '#')},
        // Ten pieces end on a gap: the solid rest starts after it.
        {9, Ripeti(alternati, 5) + QString(200, '#')},
        {50000, Ripeti(alternati, 15)},
    };
    for (const Origine& o : Origini) {
        Vista(o);
        for (const auto& caso : casi) {
            StatoCAD.LimiteTipoLinea = caso.Limite;
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            Linea(riga, 0, 0, 100, 0.005);
            EXPECT_EQ(RigaDi(Disegnata(), 4), caso.Atteso) << caso.Limite;
        }
    }
}

TEST_F(TipoLineaTest, PunteggiataUgualeInEntrambiIVersi) {
    const struct { double X1, Y1, X2, Y2; } casi[] = {{0, 5, 30, 5}, {1, 1, 34, 8}, {5, 9, 38, 0}};
    for (const Origine& o : Origini) {
        Vista(o);
        for (const auto& caso : casi) {
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            DisegnaLineaTipo(PennaCopia, -3, 0, O.E + caso.X1, O.N + caso.Y1, O.E + caso.X2,
                             O.N + caso.Y2, 0, TelaSchermo());
            // Copied because the next fill blanks the image itself; through a reference the check
            // would compare the image with itself.
            const QImage avanti = Disegnata().copy();
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            DisegnaLineaTipo(PennaCopia, -3, 0, O.E + caso.X2, O.N + caso.Y2, O.E + caso.X1,
                             O.N + caso.Y1, 0, TelaSchermo());
            EXPECT_EQ(Disegnata(), avanti) << caso.X1 << "," << caso.Y1;
        }
    }
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    Linea(-3, 0, 0, 30, 5);
    const QString riga = RigaDi(Disegnata(), 4);
    // Blank or solid lines would also be equal in both directions, so the dots themselves are
    // checked here.
    EXPECT_TRUE(riga.startsWith(QStringLiteral("#.")));
    EXPECT_GT(riga.count('#'), 5);
}

TEST_F(TipoLineaTest, LineaDiLunghezzaNullaUnPixelAEst) {
    const int riga = AggiungiTipoLinea({{Tratto, 5}, {Spazio, 5}});
    for (const Origine& o : Origini) {
        Vista(o);
        // With equal end points there is no direction to lay a pattern along, so whatever the
        // type, only the pixel at column 10 is lit.
        for (const int tipo : {-3, -2, -1, riga}) {
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            Linea(tipo, 0, 10, 10, 5);
            const QImage& immagine = Disegnata();
            EXPECT_EQ(RigaDi(immagine, 4), Tratti({{10, '.'}, {1, '#'}, {29, '.'}})) << tipo;
            EXPECT_EQ(RigaDi(immagine, 3) + RigaDi(immagine, 5), QString(80, '.'));
        }
    }
}

TEST_F(TipoLineaTest, InRegistrazioneSoloElementiDellaListaVisualizzazione) {
    Vista(Origini[1]);
    StatoCAD.ScalaTipoLinea = 2;
    const int riga = AggiungiTipoLinea({{Tratto, 5}, {Spazio, 5}});
    StatoCAD.ModoVisualizzazione = 2;
    // The pattern gives one record per dash, 0-10 and 20-25, while the dotted line stays a single
    // record, stored west to east though drawn from 30 to 2. Handle 42 is passed each time but
    // expected only on the dotted and zero-length lines; dashes and the solid line record 0.
    const struct {
        int TipoLinea;
        double Da, A;
        std::vector<std::pair<double, double>> Segmenti;
        qint32 Handle;
    } casi[] = {
        {riga, 0, 25, {{0, 10}, {20, 25}}, 0},
        {-3, 30, 2, {{2, 30}}, 42},
        {-2, 3, 9, {{3, 9}}, 0},
        {riga, 10, 10, {{10, 10}}, 42}, // zero length: as it is, not one pixel long
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.TipoLinea);
        StatoCAD.ListaRigenera.clear();
        Linea(caso.TipoLinea, 0, caso.Da, caso.A, 5, PennaCopia, 42);
        // Stops the test on a wrong count, because the loop below indexes the list by the expected
        // segments.
        ASSERT_EQ(StatoCAD.ListaRigenera.size(), caso.Segmenti.size());
        for (size_t k = 0; k < caso.Segmenti.size(); ++k) {
            const RFRigen& elemento = StatoCAD.ListaRigenera[k];
            EXPECT_EQ(elemento.Tipo, 1);
            EXPECT_EQ(elemento.Handle, caso.Handle);
            EXPECT_NEAR(elemento.X1, E0 + caso.Segmenti[k].first, 1e-6);
            EXPECT_NEAR(elemento.X2, E0 + caso.Segmenti[k].second, 1e-6);
            EXPECT_EQ(elemento.Y1, N0 + 5);
        }
    }
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(RigaDi(Disegnata(), y), QString(40, '.'));
}

// The dashes of a pattern lie along the segment whatever its direction: a diagonal, a line
// drawn westward, one southward, each recorded for the display list, dash by dash, as a line
// and as a chord of a chain.
TEST_F(TipoLineaTest, TrattiLungoLaDirezioneDelSegmento) {
    Vista(Origini[1]);
    StatoCAD.ScalaTipoLinea = 2;
    const int riga = AggiungiTipoLinea({{Tratto, 5}, {Spazio, 5}});
    StatoCAD.ModoVisualizzazione = 2;
    struct Punto2 {
        double E, N;
    };
    // The diagonal is 50 long with direction (0.6, 0.8), so dashes at 0-10, 20-30 and 40-50 end at
    // points such as (6, 8) and (18, 24). Drawn westward, the first dash is stored as 15-25 but
    // still comes first in the list. Southward the easts are equal and the ends keep the drawing
    // order.
    const struct {
        const char* Caso;
        Punto2 Da, A;
        std::vector<std::pair<Punto2, Punto2>> Tratti;
    } casi[] = {
        {"diagonale 3-4-5",
         {0, 0},
         {30, 40},
         {{{0, 0}, {6, 8}}, {{12, 16}, {18, 24}}, {{24, 32}, {30, 40}}}},
        // A segment is recorded from its western end.
        {"verso ovest", {25, 5}, {0, 5}, {{{15, 5}, {25, 5}}, {{0, 5}, {5, 5}}}},
        {"verso sud", {3, 30}, {3, 5}, {{{3, 30}, {3, 20}}, {{3, 10}, {3, 5}}}},
    };
    for (const bool catena : {false, true})
        for (const auto& caso : casi) {
            SCOPED_TRACE(caso.Caso);
            SCOPED_TRACE(catena ? "catena" : "linea");
            StatoCAD.ListaRigenera.clear();
            const double e1 = O.E + caso.Da.E, n1 = O.N + caso.Da.N;
            const double e2 = O.E + caso.A.E, n2 = O.N + caso.A.N;
            if (catena) {
                double rimanente = 0;
                int elemento = 1;
                // Puts the remaining length and the current element at the start of the pattern;
                // the chord call then reads and updates both.
                IniziaTrattoTipoLinea(rimanente, elemento, riga, 0);
                DisegnaTrattoTipoLinea(rimanente, elemento, PennaCopia, TelaSchermo(), 0, riga, e1,
                                       n1, e2, n2);
            } else {
                DisegnaLineaTipo(PennaCopia, riga, 0, e1, n1, e2, n2, 0, TelaSchermo());
            }
            ASSERT_EQ(StatoCAD.ListaRigenera.size(), caso.Tratti.size());
            for (size_t k = 0; k < caso.Tratti.size(); ++k) {
                const RFRigen& e = StatoCAD.ListaRigenera[k];
                const auto& [da, a] = caso.Tratti[k];
                EXPECT_NEAR(e.X1, O.E + da.E, 1e-6) << k;
                EXPECT_NEAR(e.Y1, O.N + da.N, 1e-6) << k;
                EXPECT_NEAR(e.X2, O.E + a.E, 1e-6) << k;
                EXPECT_NEAR(e.Y2, O.N + a.N, 1e-6) << k;
            }
        }
}

TEST_F(TipoLineaTest, TrattiConsecutiviProseguonoIlMotivo) {
    // Rimanente is what is left of the current element, and elements count from 1. In the first
    // row the dash is 15, the gap 10 and the chords meet at 20: the gap starts at 15, has 5 left
    // at the joint and ends at 25, then a dash runs to 40. Element 2 is next, with its full 10.
    const struct {
        const char* Caso;
        Motivo Elementi;
        double Scala, Rimanente, Divisione;
        QString Atteso;
        int ElementoFinale;
        double RimanenteFinale;
    } casi[] = {
        {"tratto 3 spazio 2: lo spazio continua",
         {{Tratto, 3}, {Spazio, 2}},
         5,
         15,
         20,
         Tratti({{15, '#'}, {10, '.'}, {15, '#'}}),
         2,
         10},
        {"croce come tratto doppio",
         {{Spazio, 2}, {Croce, 1}},
         5,
         10,
         15,
         Ripeti(Tratti({{10, '.'}, {10, '#'}}), 2),
         1,
         10},
        {"punti in fase", {{Punto, 0}, {Spazio, 4}}, 1, 0, 10, Ripeti("#...", 10), 1, 0},
        {"lunghezza scalata fuori scala: resta quella semplice",
         {{Tratto, 1}, {Tratto, 1.7e308}},
         2,
         2,
         20,
         QString(40, '#'),
         2,
         1.7e308},
    };
    for (const Origine& o : Origini) {
        Vista(o);
        for (const auto& caso : casi) {
            SCOPED_TRACE(caso.Caso);
            const int riga = AggiungiTipoLinea(caso.Elementi);
            StatoCAD.ScalaTipoLinea = caso.Scala;
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            double rimanente = caso.Rimanente;
            int elemento = 1;
            // Divisione falls inside an element in every row, so a pattern restarted at the joint
            // would show: the cross from 10 to 20 is split at 15.
            const double corde[] = {0, caso.Divisione, 40};
            for (int k = 0; k < 2; ++k)
                DisegnaTrattoTipoLinea(rimanente, elemento, PennaCopia, TelaSchermo(), 0, riga,
                                       O.E + corde[k], O.N + 5, O.E + corde[k + 1], O.N + 5);
            EXPECT_EQ(RigaDi(Disegnata(), 4), caso.Atteso);
            EXPECT_EQ(elemento, caso.ElementoFinale);
            // In the overflow row the second dash keeps its unscaled 1.7e308. Taking off the 38
            // units drawn from it does not change a double of that size, so the same value is
            // expected back.
            EXPECT_NEAR(rimanente, caso.RimanenteFinale, 1e-9);
        }
    }
}

TEST_F(TipoLineaTest, IlLimiteDeiPezziValePerTuttaLaCatena) {
    // Dashes of 1 and spaces of 1 over two chords of 20, limit 6: counted over the chain, the
    // limit leaves the second chord plain; counted chord by chord it starts dashing again. A
    // curve of many chords thus never costs more than one segment at the limit.
    StatoCAD.LimiteTipoLinea = 6;
    for (const Origine& o : Origini) {
        Vista(o);
        const int riga = AggiungiTipoLinea({{Tratto, 1}, {Spazio, 1}});
        StatoCAD.ScalaTipoLinea = 1;
        for (const bool catena : {true, false}) {
            SCOPED_TRACE(catena ? "catena" : "corda per corda");
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            double rimanente = 1;
            // The chords of a chain share this count of pieces; with a null pointer instead, each
            // chord starts counting afresh.
            int elemento = 1, pezzi = 0;
            for (const auto& [da, a] : {std::pair{0, 20}, std::pair{20, 40}})
                DisegnaTrattoTipoLinea(rimanente, elemento, PennaCopia, TelaSchermo(), 0, riga,
                                       O.E + da, O.N + 5, O.E + a, O.N + 5,
                                       catena ? &pezzi : nullptr);
            const QString disegnata = RigaDi(Disegnata(), 4);
            // Limit 6 lets seven pieces through, so the first chord is solid from 7 on. Columns 21
            // to 38 lie inside the second chord and are all lit only if the count was carried
            // over.
            EXPECT_EQ(disegnata.mid(21, 18) == QString(18, '#'), catena) << disegnata.toStdString();
            EXPECT_TRUE(disegnata.left(6).contains('.')) << disegnata.toStdString();
        }
    }
}

TEST_F(TipoLineaTest, StampaStessiTrattiConLaPennaDellaStampa) {
    const struct {
        const char* Caso;
        Motivo Elementi;
        double Scala;
    } casi[] = {
        {"tratti", {{Tratto, 5}, {Spazio, 5}}, 2},
        {"punti", {{Punto, 0}, {Spazio, 4}}, 1},
        {"croci", {{Croce, 3}, {Spazio, 4}}, 1},
        {"limite", {{Tratto, 1}, {Spazio, 1}}, 1},
    };
    StatoCAD.LimiteTipoLinea = 6;
    for (const Origine& o : Origini) {
        Vista(o);
        for (const auto& caso : casi) {
            SCOPED_TRACE(caso.Caso);
            const int riga = AggiungiTipoLinea(caso.Elementi);
            StatoCAD.ScalaTipoLinea = caso.Scala;
            StatoCAD.ImmagineDisegno.fill(Qt::black);
            Linea(riga, 0, 0, 25, 5);

            QImage pagina(40, 10, QImage::Format_RGB32);
            pagina.fill(Qt::black);
            QPainter pittore(&pagina);
            pittore.setRenderHint(QPainter::Antialiasing, false);
            // Width 0 is a one-pixel cosmetic pen. The flat cap replaces Qt's square default,
            // which extends a line past its end and could eat into a gap.
            QPen penna(Qt::red, 0);
            penna.setCapStyle(Qt::FlatCap);
            pittore.setPen(penna);
            Tela stampa(pittore, pagina.size());
            // Asks for PennaXor, yet on a print the painter keeps its own red pen and normal
            // composition, as the checks on the mode and on pixel (0, 4) require.
            DisegnaLineaTipo(PennaXor, riga, 0, O.E, O.N + 5, O.E + 25, O.N + 5, 0, stampa);
            EXPECT_EQ(pittore.compositionMode(), QPainter::CompositionMode_SourceOver);
            pittore.end();

            const QImage& schermo = Disegnata();
            for (int y = 0; y < 10; ++y)
                EXPECT_EQ(RigaDi(pagina, y), RigaDi(schermo, y)) << y;
            EXPECT_EQ(pagina.pixelColor(0, 4), QColor(Qt::red));
        }
    }
}

TEST_F(TipoLineaTest, PunteggiataInStampaEUnaLineaSemplice) {
    QImage pagina(40, 10, QImage::Format_RGB32);
    pagina.fill(Qt::black);
    QPainter pittore(&pagina);
    QPen penna(Qt::white, 0);
    penna.setCapStyle(Qt::FlatCap);
    pittore.setPen(penna);
    Tela stampa(pittore, pagina.size());
    // On screen type -3 is dotted, on paper one unbroken line. No origin is added because SetUp
    // leaves the view at Origini[0].
    DisegnaLineaTipo(PennaCopia, -3, 0, 30, 5, 0, 5, 0, stampa);
    pittore.end();
    EXPECT_EQ(RigaDi(pagina, 4), Tratti({{30, '#'}, {10, '.'}}));
}

TEST_F(TipoLineaTest, PenneInverseDueVolteRestituisconoLImmagine) {
    const int riga = AggiungiTipoLinea({{Tratto, 4}, {Punto, 0}, {Spazio, 2}, {Croce, 2}});
    Vista(Origini[1]);
    QImage& immagine = StatoCAD.ImmagineDisegno;
    // No two pixels share a colour, so a pen that overwrites instead of inverting is caught. The
    // factors keep red and green below 256: 39 * 6 = 234 and 9 * 25 = 225.
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            immagine.setPixel(x, y, qRgb(x * 6, y * 25, (x * y) % 256));
    const QImage prima = immagine.copy();
    for (const int modo : {PennaInverti, PennaXor}) {
        for (const int tipo : {riga, -3, -2}) {
            auto disegna = [&] {
                // The line starts west of the image and ends past its 40 columns, so clipped
                // pieces have to cancel out too.
                DisegnaLineaTipo(modo, tipo, 0, E0 - 3, N0 + 1, E0 + 45, N0 + 8, 0, TelaSchermo());
                TelaSchermo().Rilascia();
            };
            disegna();
            EXPECT_NE(immagine, prima);
            disegna();
            EXPECT_EQ(immagine, prima) << modo << " " << tipo;
        }
    }
}

TEST_F(TipoLineaTest, TipoLineaEffettivoDiUnRecord) {
    AggiungiTipoLinea({{Tratto, 1}});
    AggiungiTipoLinea({{Tratto, 2}}); // rows 3 and 4: values 1 and 2
    AggiungiLayer(QStringLiteral("TRATTI"), 255, 4, StatoCAD.ListaLayer, 0);
    // A value from 0 up is two less than its row: 2 gives row 4, while 3 would be row 5, which
    // does not exist, and becomes -2, solid. Values -1 and -2 take the row of the layer, or give
    // -1 if the layer is negative. Cut to 32 bits, 1 << 40 would be 0 and wrongly give row 2.
    const struct {
        qint64 TipoLinea;
        int Layer, Atteso;
    } casi[] = {
        {0, 0, 2},    {2, 0, 4},    {3, 0, -2},  {-1, 0, 2},         {-2, 1, 4},
        {-1, -1, -1}, {-2, -3, -1}, {-3, 0, -2}, {1LL << 40, 0, -2},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(CalcolaTipoLineaEffettivo(caso.TipoLinea, caso.Layer), caso.Atteso)
            << caso.TipoLinea << " layer " << caso.Layer;
}

// Values of the records and positions in the line-type lists, both ways, with every value
// or position the table cannot show taken as by layer.
TEST_F(TipoLineaTest, ValoriEPosizioniNelleListe) {
    const int n = static_cast<int>(StatoCAD.ListaTipiLinea.size());
    ASSERT_GE(n, 3);
    const std::pair<qint64, int> valori[] = {
        {-1, 0}, {-2, 1}, {0, 2}, {n - 3, n - 1}, {n - 2, 0}, {-3, 0}, {qint64(1) << 40, 0}};
    for (const auto& [valore, posizione] : valori)
        EXPECT_EQ(ConvertiTipoLineaInPosizione(valore), posizione) << valore;
    const std::pair<int, qint64> posizioni[] = {{0, -1}, {1, -2},  {2, 0},     {n - 1, n - 3},
                                                {n, -1}, {-1, -1}, {n + 5, -1}};
    for (const auto& [posizione, valore] : posizioni)
        EXPECT_EQ(ConvertiPosizioneInTipoLinea(posizione), valore) << posizione;
    // The round trip holds from every position but not from every value, since a value without a
    // row goes to position 0 and comes back as -1.
    for (int p = 0; p < n; ++p)
        EXPECT_EQ(ConvertiTipoLineaInPosizione(ConvertiPosizioneInTipoLinea(p)), p);
}
