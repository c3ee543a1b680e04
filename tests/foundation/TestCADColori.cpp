/*
 * Checks how drawing colours are converted and applied: palette numbers to packed RGB and back,
 * the colour read from an entity record, and the colour that ends up in the screen canvas. Two
 * small wrappers turn the converters' output parameters into return values, and a helper fills
 * StatoCAD.ListaEntita with records that carry a colour. The canvas tests change the shared
 * StatoCAD and TelaSchermo() state, set colour, mode and style before drawing, and call Rilascia
 * before they read pixels from ImmagineDisegno.
 */
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/Costanti.h"
#include "support/DisegnoVuoto.h"

namespace {

using ColoriTest = TestConDisegno;

// Red is the low byte and blue the third one: 16711680 is 255 << 16.
constexpr int Rosso = 255;
constexpr int Blu = 16711680;

// Nothing masks the parts, so each must stay within 0 to 255. Rgb(1, 2, 3) is 1 + 512 + 196608 =
// 197121.
constexpr int Rgb(int r, int g, int b) {
    return r | g << 8 | b << 16;
}

// The preset -99 is no expected result, so a converter that leaves its output unwritten fails the
// comparison.
int ColoreDiIndice(int indice) {
    int colore = -99;
    ConvertiIndiceColoreRGB(indice, colore);
    return colore;
}

int IndiceDiColore(int colore) {
    int indice = -99;
    ConvertiRGBIndiceColore(colore, indice);
    return indice;
}

// The list owns the record. The returned reference points at the heap object, so later push_backs
// leave it valid, but clearing ListaEntita ends it.
InfoEntita& AccodaColorata(char ruolo, char tipo, qint64 colore) {
    auto record = std::make_unique<InfoEntita>();
    record->Ruolo = ruolo;
    record->Tipo = tipo;
    record->Colore = colore;
    StatoCAD.ListaEntita.push_back(std::move(record));
    return *StatoCAD.ListaEntita.back();
}

} // namespace

// Numbers outside 1 to 255 give 0, which is black; 1 and 10 share red, 7 and 255 share white.
TEST_F(ColoriTest, NumeriDellaTavolozzaInRgb) {
    const struct {
        int Indice, Colore;
    } casi[] = {
        {1, Rosso},
        {2, Rgb(255, 255, 0)},
        {5, Blu},
        {7, Bianco},
        {8, Rgb(65, 65, 65)},
        {9, Rgb(128, 128, 128)},
        {10, Rosso},
        {11, Rgb(255, 170, 170)},
        {23, Rgb(189, 141, 126)},
        {144, Rgb(0, 96, 129)},
        {187, Rgb(78, 69, 104)},
        {249, Rgb(79, 53, 59)},
        {250, Rgb(51, 51, 51)},
        {254, Rgb(190, 190, 190)},
        {255, Bianco},
        {0, 0},
        {300, 0},
        {-1, 0},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(ColoreDiIndice(caso.Indice), caso.Colore) << "indice " << caso.Indice;
}

// A colour held by several numbers gives the lowest, so red is 1 and not 10. A colour outside the
// palette gives -1.
TEST_F(ColoriTest, IlColoreDaIlPrimoNumeroCheLoPorta) {
    const struct {
        int Colore, Indice;
    } casi[] = {
        {Rosso, 1},
        {Bianco, 7},
        {Rgb(65, 65, 65), 8},
        {Rgb(255, 255, 0), 2},
        {Rgb(0, 255, 255), 4},
        {Rgb(255, 0, 255), 6},
        {Rgb(79, 53, 59), 249},
        {Rgb(190, 190, 190), 254},
        {Rgb(1, 2, 3), -1},
        {Rgb(3, 2, 1), -1},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(IndiceDiColore(caso.Colore), caso.Indice) << "colore " << caso.Colore;
}

TEST_F(ColoriTest, SoloColoriPuriEBiancoCompaionoDueVolte) {
    QList<int> ripetuti;
    for (int indice = 1; indice <= 255; ++indice) {
        const int primo = IndiceDiColore(ColoreDiIndice(indice));
        // Colours are compared, not numbers, because a repeated entry comes back as its first
        // holder: 10 gives red, and red gives 1.
        EXPECT_EQ(ColoreDiIndice(primo), ColoreDiIndice(indice)) << "indice " << indice;
        if (primo != indice)
            ripetuti.append(indice);
    }
    EXPECT_EQ(ripetuti, QList<int>({10, 50, 90, 130, 170, 210, 255}));
}

// The fallback -1000 comes back for role 'C', for type 'I', for the colour -5 and for rows -1 and
// 7, which lie outside the seven records. The special values -1 and -2 pass through unchanged.
TEST_F(ColoriTest, ColoreLettoDalRecordDellEntita) {
    AccodaColorata('E', 'L', Rosso);
    AccodaColorata('E', 'O', -1);
    AccodaColorata('C', 'O', Blu);
    AccodaColorata('E', 'C', -2);
    AccodaColorata('E', 'A', -5);
    AccodaColorata('E', 'I', Blu);
    // Wider than 32 bits: the low 32 bits are 0xFF, so row 6 reads as red.
    AccodaColorata('E', 'T', 0x1000000FFLL);
    const struct {
        int Riga, Atteso;
    } casi[] = {
        {0, Rosso}, {1, -1},    {2, -1000},  {3, -2},    {4, -1000},
        {5, -1000}, {6, Rosso}, {-1, -1000}, {7, -1000},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(LeggiColoreEntita(StatoCAD.ListaEntita, caso.Riga, -1000), caso.Atteso)
            << "riga " << caso.Riga;
}

TEST_F(ColoriTest, OgniTipoDiEntitaHaIlSuoColore) {
    // Iterating a QByteArray leaves out the literal's closing zero, which a loop over the bare
    // literal would test as a type.
    for (const char tipo : QByteArray("PLRACTOHFKE")) {
        StatoCAD.ListaEntita.clear();
        AccodaColorata('E', tipo, Blu);
        EXPECT_EQ(LeggiColoreEntita(StatoCAD.ListaEntita, 0, -1000), Blu) << tipo;
    }
}

TEST_F(ColoriTest, ColoreDelDisegnoSempreVisibileSulloSfondo) {
    StatoCAD.ListaLayer[0]->Colore = Rosso;
    const struct {
        int Sfondo, Colore, Layer, Atteso;
    } casi[] = {
        {0, 0, 0, Bianco},                         // black on black turns white
        {Bianco, Bianco, 0, 0},                    // white on white turns black
        {0, Rosso, 0, Rosso},   {0, -1, 0, Rosso}, // by layer takes the layer's colour
        {Rosso, -1, 0, 0},                         // ... and then the background rule
        {Blu, Blu, -1, Blu},                       // layer -1: as it is, the background itself
        {0, -1, -1, -1},
    };
    for (const auto& caso : casi) {
        StatoCAD.ColoreSfondo = caso.Sfondo;
        // Reset for each case, so that a call that sets nothing cannot pass on the previous case's
        // colour.
        TelaSchermo().ColorePenna = -99;
        TelaSchermo().ColoreFonte = -99;
        ImpostaColoreDisegno(caso.Colore, caso.Layer);
        EXPECT_EQ(TelaSchermo().ColorePenna, caso.Atteso)
            << "sfondo " << caso.Sfondo << " colore " << caso.Colore << " layer " << caso.Layer;
        EXPECT_EQ(TelaSchermo().ColoreFonte, caso.Atteso);
    }
}

TEST_F(ColoriTest, LaPennaDelDisegnoDipingeIlColoreScelto) {
    StatoCAD.ImmagineDisegno = QImage(8, 8, QImage::Format_RGB32);
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    StatoCAD.ListaLayer[0]->Colore = Blu;
    // Colour -1 on layer 0 resolves to the layer's blue, which the line must then paint.
    ImpostaColoreDisegno(-1, 0);
    TelaSchermo().ModoPenna = PennaCopia;
    TelaSchermo().StilePenna = Qt::SolidLine;
    TelaSchermo().MuoviA(1, 3);
    TelaSchermo().LineaA(6, 3);
    TelaSchermo().Rilascia();
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(2, 3), QColor(0, 0, 255));
}

// A segment written straight into the image takes the colour's bytes, red the low one,
// whatever the bits above them; a XOR pen flips those bits of what is under it.
TEST_F(ColoriTest, IlSegmentoDirettoHaIByteDelColore) {
    // In 0x123456 the low byte 0x56 is red. The top byte of 0x7F000080 is dropped, and -1 has all
    // its bits set, hence white.
    const struct {
        int Colore;
        QRgb Atteso;
    } casi[] = {
        {0x000000, qRgb(0, 0, 0)},          {0xFFFFFF, qRgb(255, 255, 255)},
        {0x123456, qRgb(0x56, 0x34, 0x12)}, {0x010203, qRgb(3, 2, 1)},
        {0x7F000080, qRgb(0x80, 0, 0)},     {-1, qRgb(255, 255, 255)},
    };
    StatoCAD.ImmagineDisegno = QImage(8, 8, QImage::Format_RGB32);
    for (const auto& caso : casi) {
        for (const int modo : {PennaCopia, PennaXor}) {
            SCOPED_TRACE(testing::Message() << caso.Colore << " " << modo);
            // Refilled for each run because the XOR result depends on what lies beneath; three
            // different bytes also reveal swapped channels.
            StatoCAD.ImmagineDisegno.fill(qRgb(0x0F, 0xF0, 0x55));
            TelaSchermo().ColorePenna = caso.Colore;
            TelaSchermo().ModoPenna = modo;
            TelaSchermo().StilePenna = Qt::SolidLine;
            TelaSchermo().MuoviA(1, 3);
            TelaSchermo().LineaA(6, 3);
            TelaSchermo().Rilascia();
            // XOR touches the 24 colour bits and alpha stays 0xFF. For 0x010203 the pixel 0x0FF055
            // is combined with 0x030201 and becomes 0x0CF254.
            const QRgb atteso =
                modo == PennaXor ? (qRgb(0x0F, 0xF0, 0x55) ^ (caso.Atteso & 0xFFFFFF)) | 0xFF000000
                                 : caso.Atteso;
            EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(3, 3), atteso);
            EXPECT_EQ(ColoreQt(caso.Colore).rgb(), caso.Atteso);
        }
    }
}
