#include "cad/kinds/CADFunzioniTesto.h"

#include "cad/input/CADSelezione.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUndo.h"
#include "platform/Percorsi.h"
#include "support/DisegnoVuoto.h"

#include <QColor>
#include <QPdfWriter>
#include <QProcess>
#include <QRect>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// Texts in an installed font (whichever the system has: no test names a family) and in the
// program's shape font TXT.FNT.
class TestoTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(400, 300, 0.1);
        CaricaFileFonte(CartellaDefaultProgramma() + "Tipi/TXT.FNT");
        Installata = AggiungiStileTesto("INSTALLATA", -1, StatoCAD.ListaStili, 0, 1);
        Forme = AggiungiStileTesto("FORME", static_cast<int>(StatoCAD.ListaFonti.size()),
                                   StatoCAD.ListaStili, 0, 1);
        StatoCAD.DisegnaTestiPunti = false;
        Ui.Righe.clear();
    }

    static void Aggiungi(const QString& testo, int stile, double x, double y, double altezza,
                         double rotazione, qint16 marca = 0) {
        AggiungiTesto(testo, stile, {x, y, 0}, {x, y + altezza, 0}, rotazione, 1,
                      {.Colore = 0xFFFFFF, .Marca = marca});
    }

    // Draws on a clean image and returns it.
    static QImage Disegna(const QString& testo, int stile, double x, double y, double altezza,
                          double rotazione = 0) {
        StatoCAD.ImmagineDisegno.fill(Qt::black);
        Tela& tela = TelaSchermo();
        tela.ColorePenna = tela.ColoreFonte = 0xFFFFFF;
        DisegnaTesto(testo, stile, false, x, y, x, y + altezza, rotazione, &tela, 0, 0, 1, 1);
        tela.Rilascia();
        return StatoCAD.ImmagineDisegno.copy();
    }

    // The box of the lit pixels; empty when none is lit.
    static QRect Inchiostro(const QImage& immagine) {
        QRect box;
        for (int y = 0; y < immagine.height(); ++y)
            for (int x = 0; x < immagine.width(); ++x)
                if (QColor(immagine.pixel(x, y)) != QColor(Qt::black))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    static const InfoEntita& Ultimo() { return *StatoCAD.ListaEntita.back(); }

    int Installata = 0, Forme = 0;
};

} // namespace

TEST_F(TestoTest, EstensioniAMano) {
    Aggiungi("ABC", Installata, 0, 0, 2, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinY, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 6);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 2);
    const struct {
        const char* Testo;
        double Rotazione;
        QRectF Atteso;
    } casi[] = {
        {"ABC", pi / 2, QRectF(QPointF(-2, 0), QPointF(0, 6))},
        // Every line counts, the empty one too.
        {"A\n\nC", 0, QRectF(QPointF(0, -4), QPointF(2, 2))},
        {"", 0, QRectF(QPointF(0, 0), QPointF(0, 2))},
    };
    for (const auto& c : casi) {
        StatoCAD.ListaEntita.clear();
        StatoCAD.ContatoreEntita = 0;
        Aggiungi(c.Testo, Installata, 0, 0, 2, c.Rotazione);
        const QRectF box(QPointF(StatoCAD.EstensioneMinX, StatoCAD.EstensioneMinY),
                         QPointF(StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMaxY));
        EXPECT_NEAR(box.left(), c.Atteso.left(), 1e-12) << c.Testo;
        EXPECT_NEAR(box.top(), c.Atteso.top(), 1e-12) << c.Testo;
        EXPECT_NEAR(box.right(), c.Atteso.right(), 1e-12) << c.Testo;
        EXPECT_NEAR(box.bottom(), c.Atteso.bottom(), 1e-12) << c.Testo;
    }
    // A shape-font text reaches what its strokes reach: "I" of TXT.FNT is 6 units high,
    // so a text 3 high stands 3 above its insertion point.
    StatoCAD.ListaEntita.clear();
    StatoCAD.ContatoreEntita = 0;
    Aggiungi("II", Forme, 10, 10, 3, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinY, 10);
    EXPECT_NEAR(StatoCAD.EstensioneMaxY, 13, 1e-9);
    EXPECT_GT(StatoCAD.EstensioneMaxX, 11);
    // The same text counted first with a raster image placed: the images widen the extents
    // after every entity, so nothing of the extents before stays in them.
    StatoCAD.ListaEntita.clear();
    StatoCAD.ContatoreEntita = 0;
    StatoCAD.ListaImmagini.push_back(std::make_unique<InfoImmagini>());
    StatoCAD.EstensioneMinX = StatoCAD.EstensioneMinY = -1e6;
    Aggiungi("II", Forme, 10, 10, 3, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, 10);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinY, 10);
    StatoCAD.ListaImmagini.clear();
}

TEST_F(TestoTest, RecordDelleAggiunte) {
    AggiungiTesto("Uno", Installata, {1, 2, 3}, {1, 6, 3}, 0.5, 0.8,
                  {.Layer = 3,
                   .Colore = 0x123456,
                   .Stato = 'S',
                   .Gruppo = 4,
                   .CodiceComando = 10,
                   .IdOperazione = 9});
    const InfoEntita& t = Ultimo();
    EXPECT_EQ(t.Ruolo, 'E');
    EXPECT_EQ(t.Tipo, 'T');
    EXPECT_EQ(t.Sottotipo, 0);
    EXPECT_EQ(t.TipoLinea, Installata);
    EXPECT_EQ(t.Layer, 3);
    EXPECT_DOUBLE_EQ(t.Misura, 4);
    EXPECT_DOUBLE_EQ(t.Fattore, 0.8);
    EXPECT_EQ(t.Stato, 'S');
    EXPECT_EQ(t.Gruppo, 4);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
    EXPECT_DOUBLE_EQ(StatoCAD.UltimaAltezzaTesto, 4);
    // The last height is kept in user units.
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsScalaX = StatoCAD.UcsScalaY = 2;
    Aggiungi("Due", Installata, 0, 0, 4, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.UltimaAltezzaTesto, 2);
    StatoCAD.UcsAttivo = false;

    // An attribute of an insert is a continuation record: not counted, measured all the same.
    const int contatore = StatoCAD.ContatoreEntita;
    DatiTesto attributo{.Sottotipo = -5,
                        .Flag = 1,
                        .Testo = "valore",
                        .Etichetta = "TAG",
                        .Richiesta = "Domanda?",
                        .Stile = Installata};
    attributo.X1 = attributo.Y1 = attributo.X2 = 50, attributo.Y2 = 52;
    AggiungiTestoAttributo(attributo, {});
    EXPECT_EQ(Ultimo().Ruolo, 'C');
    EXPECT_EQ(Ultimo().Etichetta, "TAG");
    EXPECT_EQ(Ultimo().Richiesta, "Domanda?");
    EXPECT_EQ(Ultimo().Flag, 1);
    EXPECT_EQ(StatoCAD.ContatoreEntita, contatore);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 52);
    // A definition is a head.
    AggiungiTestoAttributo({.Sottotipo = 6, .Etichetta = "T", .Y2 = 1, .Stile = Installata},
                           {.Marca = 1});
    EXPECT_EQ(Ultimo().Ruolo, 'E');
    EXPECT_EQ(Ultimo().Sottotipo, 6);
    EXPECT_EQ(StatoCAD.ContatoreEntita, contatore + 1);
}

TEST_F(TestoTest, TestoPiccoloConFonteDiDuePixel) {
    // At 0.1 units per pixel a text 0.05 high shows half a pixel tall: it is drawn with a
    // 2-pixel font, as one 0.15 high (1.5 pixels) and one 0.2 high (2 pixels) are.
    const QImage mezzo = Disegna("ABCDEFGH", Installata, 10, 15, 0.05);
    EXPECT_EQ(Disegna("ABCDEFGH", Installata, 10, 15, 0.15), mezzo);
    EXPECT_EQ(Disegna("ABCDEFGH", Installata, 10, 15, 0.2), mezzo);
    const QRect box = Inchiostro(mezzo);
    EXPECT_FALSE(box.isEmpty());
    EXPECT_LE(box.height(), 4);
    // Where a larger text of the same font stands: on its base line, from its insertion
    // point on.
    const QRect grande = Inchiostro(Disegna("ABCDEFGH", Installata, 10, 15, 2));
    EXPECT_NEAR(grande.bottom(), ConvertiYSchermo(15), 2);
    EXPECT_NEAR(grande.left(), ConvertiXSchermo(10), 3);
    EXPECT_GT(grande.height(), 12);
    EXPECT_LE(grande.height(), 22);
    // Turned a right angle, it runs upwards from the same point.
    const QRect ruotato = Inchiostro(Disegna("ABCDEFGH", Installata, 10, 5, 2, pi / 2));
    EXPECT_GT(ruotato.height(), ruotato.width());
    EXPECT_NEAR(ruotato.bottom(), ConvertiYSchermo(5), 3);
    EXPECT_NEAR(ruotato.right(), ConvertiXSchermo(10), 2);
    // Its lines stand 2 pixels apart: the third line's base is 4 pixels lower.
    EXPECT_FALSE(
        DisegnaTesto("A\nB\nC", Installata, false, 10, 15, 10, 15.05, 0, nullptr, 0, 0, 1, 1));
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u);
    EXPECT_NEAR(StatoCAD.ListaEntita[2]->Y1, 15 - 4 * 0.1, 1e-12);
}

TEST_F(TestoTest, StileOltreLaListaEFontiMancanti) {
    const QImage primo = Disegna("Prova", 0, 5, 15, 2);
    EXPECT_EQ(Disegna("Prova", 99, 5, 15, 2), primo);
    EXPECT_EQ(Disegna("Prova", -3, 5, 15, 2), primo);
    // An installed font not in the list shows in the default font; a shape font not loaded
    // does too: something is drawn, nothing fails.
    const int senzaFonte = AggiungiStileTesto("SENZA", -9999, StatoCAD.ListaStili, 0, 1);
    const int senzaForme = AggiungiStileTesto("SENZAFORME", 77, StatoCAD.ListaStili, 0, 1);
    EXPECT_FALSE(Inchiostro(Disegna("Prova", senzaFonte, 5, 15, 2)).isEmpty());
    EXPECT_FALSE(Inchiostro(Disegna("Prova", senzaForme, 5, 15, 2)).isEmpty());
    Aggiungi("Prova", senzaForme, 5, 15, 2, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 15);
}

TEST_F(TestoTest, SegnoDelPuntoDiInserimento) {
    // An empty text draws only its marker, when [PUNTOTESTI] Disegnare asks for it.
    EXPECT_TRUE(Inchiostro(Disegna("", Installata, 20, 15, 2)).isEmpty());
    StatoCAD.DisegnaTestiPunti = true;
    const QRect segno = Inchiostro(Disegna("", Installata, 20, 15, 2));
    EXPECT_TRUE(segno.contains(QPoint(ConvertiXSchermo(20), ConvertiYSchermo(15))));
    EXPECT_LE(segno.width(), 8);
}

TEST_F(TestoTest, Esplosione) {
    // An installed font: one text per line, one height apart, on the current layer.
    StatoCAD.LayerCorrente = 0;
    EXPECT_FALSE(
        DisegnaTesto("Uno\nDue\nTre", Installata, false, 1, 2, 1, 4, 0, nullptr, 0, 0, 1, 1));
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const InfoEntita& t = *StatoCAD.ListaEntita[static_cast<size_t>(i)];
        EXPECT_EQ(t.Tipo, 'T');
        EXPECT_EQ(t.Testo, QStringList({"Uno", "Due", "Tre"})[i]);
        EXPECT_DOUBLE_EQ(t.X1, 1);
        EXPECT_DOUBLE_EQ(t.Y1, 2 - 2 * i);
        EXPECT_DOUBLE_EQ(t.Misura, 2);
        EXPECT_EQ(t.Colore, -1);
    }
    // Every line of the text, past an empty one; the empty one gives nothing.
    StatoCAD.ListaEntita.clear();
    DisegnaTesto("A\n\nC", Installata, false, 0, 0, 0, 2, 0, nullptr, 0, 0, 1, 1);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[1]->Y1, -4);

    // A shape font: one line per pen-down stroke, logged under the undo code and id given.
    StatoCAD.ListaEntita.clear();
    const InfoFonte& fonte = *StatoCAD.ListaFonti.back();
    int tratti = 0;
    for (const char c : {'A', 'B', '\n', 'C'})
        for (const TrattoFonte& t : fonte.Forme[static_cast<unsigned char>(c)])
            tratti += t.PennaGiu;
    EXPECT_TRUE(DisegnaTesto("AB\nC", Forme, false, 0, 0, 0, 6, 0, nullptr, 207, 4, 1, 1));
    ASSERT_EQ(static_cast<int>(StatoCAD.ListaEntita.size()), tratti);
    double minimoY = 0;
    for (const auto& linea : StatoCAD.ListaEntita) {
        EXPECT_EQ(linea->Tipo, 'L');
        EXPECT_EQ(linea->Operazione, 4);
        minimoY = std::min({minimoY, linea->Y1, linea->Y2});
    }
    // The second line stands below the first: the font's line feed moves the pen down.
    EXPECT_LT(minimoY, -6);
}

// The lines a shape-font text leaves, turned and stretched, run from stroke to stroke as each
// stroke's length and direction say, worked out here from the font's own strokes.
TEST_F(TestoTest, TrattiDelTestoAFormeDaLunghezzaEDirezione) {
    const InfoFonte& fonte = *StatoCAD.ListaFonti.back();
    ASSERT_GT(fonte.Sopra, 0);
    const struct {
        double Rotazione, Larghezza, Altezza;
    } casi[] = {{0, 1, 6}, {0.7, 1, 2.5}, {-2.1, 0.6, 4}, {pi, 1.8, 0.3}};
    const QString testo = "Az7%\nQ-";
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Rotazione);
        StatoCAD.ListaEntita.clear();
        const double x0 = 1500012.5, y0 = 5000004.25;
        DisegnaTesto(testo, Forme, false, x0, y0, x0, y0 + caso.Altezza, caso.Rotazione, nullptr, 0,
                     0, caso.Larghezza, 1);
        const double ky = caso.Altezza / fonte.Sopra, kx = ky * caso.Larghezza;
        const double cl = std::cos(caso.Rotazione), sl = std::sin(caso.Rotazione);
        double x = x0, y = y0, rigaX = x0, rigaY = y0;
        size_t linea = 0;
        for (const QChar carattere : testo) {
            const auto codice = static_cast<unsigned char>(carattere.toLatin1());
            if (codice == '\n') {
                const double indietro = std::hypot(x - rigaX, y - rigaY);
                x -= cl * indietro, y -= sl * indietro;
            }
            for (const TrattoFonte& t : fonte.Forme[codice]) {
                const double dx = std::cos(t.Direzione) * t.Lunghezza * kx;
                const double dy = std::sin(t.Direzione) * t.Lunghezza * ky;
                const double nx = x + cl * dx - sl * dy, ny = y + sl * dx + cl * dy;
                if (t.PennaGiu) {
                    ASSERT_LT(linea, StatoCAD.ListaEntita.size());
                    const InfoEntita& l = *StatoCAD.ListaEntita[linea++];
                    EXPECT_NEAR(l.X1, x, 1e-8);
                    EXPECT_NEAR(l.Y1, y, 1e-8);
                    EXPECT_NEAR(l.X2, nx, 1e-8);
                    EXPECT_NEAR(l.Y2, ny, 1e-8);
                }
                x = nx, y = ny;
            }
            if (codice == '\n')
                rigaX = x, rigaY = y;
        }
        EXPECT_GT(linea, 10u);
        EXPECT_EQ(linea, StatoCAD.ListaEntita.size());
    }
}

TEST_F(TestoTest, FonteAFormeSenzaAltezza) {
    auto fonte = std::make_unique<InfoFonte>(*StatoCAD.ListaFonti.back());
    fonte->Sopra = 0;
    StatoCAD.ListaFonti.push_back(std::move(fonte));
    const int piatta = AggiungiStileTesto("PIATTA", static_cast<int>(StatoCAD.ListaFonti.size()),
                                          StatoCAD.ListaStili, 0, 1);
    EXPECT_TRUE(Inchiostro(Disegna("ABC", piatta, 5, 15, 2)).isEmpty());
    EXPECT_TRUE(DisegnaTesto("ABC", piatta, false, 0, 0, 0, 2, 0, nullptr, 0, 0, 1, 1));
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    Aggiungi("ABC", piatta, 5, 15, 2, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, 5);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 5);
    EXPECT_TRUE(std::isfinite(StatoCAD.EstensioneMaxY));
}

TEST_F(TestoTest, RigheFuoriVista) {
    // The view shows x 0..40, y 0..30. Far away: nothing drawn.
    EXPECT_TRUE(Inchiostro(Disegna("Lontano", Installata, 500, 500, 2)).isEmpty());
    EXPECT_TRUE(Inchiostro(Disegna("Lontano", Forme, 500, 500, 2)).isEmpty());
    // The first line far above the view (beyond its 100-pixel margin), the last one in it.
    const QString sette = "U\nD\nT\nQ\nC\nS\nS";
    EXPECT_FALSE(Inchiostro(Disegna(sette, Installata, 5, 45, 3)).isEmpty());
    // Turned by 200 degrees near the top edge: it hangs into the view from above.
    EXPECT_FALSE(Inchiostro(Disegna("Rovescio", Installata, 30, 31, 3, 200 * pi / 180)).isEmpty());
    // The shape font draws its lines whatever stands above.
    EXPECT_FALSE(Inchiostro(Disegna(sette, Forme, 5, 45, 3)).isEmpty());
}

TEST_F(TestoTest, RigenerazioneEListaDiVisualizzazione) {
    Aggiungi("Installata", Installata, 2, 20, 2, 0);
    Aggiungi("FORME", Forme, 2, 10, 2, 0);
    Aggiungi("Largo", Installata, 2, 3, 2, 0);
    StatoCAD.ListaEntita.back()->Fattore = 2;
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage diretta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_FALSE(Inchiostro(diretta).isEmpty());
    // Recorded: one text record per installed-font text; the shape font's many strokes are
    // one record that its kind's drawer draws again. The replay draws the same image.
    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    int testi = 0, ridisegnati = 0;
    for (const auto& e : StatoCAD.ListaRigenera) {
        testi += e.Tipo == 2;
        ridisegnati += e.Tipo == 5;
    }
    EXPECT_EQ(testi, 2);
    EXPECT_EQ(ridisegnati, 1);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, diretta);
    // Regeneration also measures texts through their kind.
    CalcolaEstensioneTotale();
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 22);

    // Selected, an installed-font text shows in the highlight colour, its insertion point
    // with a grip.
    StatoCAD.ListaEntita[0]->MarcaSelezione = 1;
    StatoCAD.ColoreEvidenziazione = 0x00FF00;
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(true);
    const QImage selezionata = StatoCAD.ImmagineDisegno.copy();
    bool verde = false;
    const QRect riga = QRect(QPoint(ConvertiXSchermo(2), ConvertiYSchermo(23)),
                             QPoint(ConvertiXSchermo(20), ConvertiYSchermo(19)));
    for (int y = riga.top(); y <= riga.bottom(); ++y)
        for (int x = riga.left(); x <= riga.right(); ++x)
            verde = verde || QColor(selezionata.pixel(x, y)) == QColor(0, 255, 0);
    EXPECT_TRUE(verde);
}

TEST_F(TestoTest, TestiSuUnaPaginaPdf) {
    if (QProcess::execute("/usr/bin/pdftotext", {"-v"}) != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) non installato: ./zov lo installa";
    // The same drawer on a print page: the lines of an installed-font text become text of
    // the page, a shape-font text its strokes.
    const QString file = CartellaProgramma + "testi.pdf";
    {
        QPdfWriter pdf(file);
        pdf.setResolution(72);
        QPainter pittore(&pdf);
        Tela pagina(pittore, QSize(pdf.width(), pdf.height()));
        StatoCAD.ScalaVista = 1;
        StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = 0;
        StatoCAD.AltezzaVista = pdf.height();
        pagina.ColoreFonte = 0;
        pittore.setPen(Qt::black);
        EXPECT_FALSE(DisegnaTesto("Riga uno\nRiga due", Installata, false, 50, 700, 50, 720, 0,
                                  &pagina, 0, 0, 1, 1));
        DisegnaTesto("FORME", Forme, false, 50, 500, 50, 530, 0, &pagina, 0, 0, 1, 1);
        EXPECT_NE(pagina.Posizione(), QPoint(0, 0));
    }
    QProcess testo;
    testo.start("/usr/bin/pdftotext", {"-layout", file, "-"});
    ASSERT_TRUE(testo.waitForFinished(30000));
    const QString letto = QString::fromUtf8(testo.readAllStandardOutput());
    EXPECT_TRUE(letto.contains("Riga uno")) << letto.toStdString();
    EXPECT_TRUE(letto.contains("Riga due")) << letto.toStdString();
    EXPECT_LT(letto.indexOf("Riga uno"), letto.indexOf("Riga due"));
    EXPECT_FALSE(letto.contains("FORME"));
}

// "%%u" and "%%o" underline and overline the letters between them, in a shape font (a line a
// fifth of the height below the base line, or above the capitals, from where the letters begin
// to where they end) and in an installed font (ink under and over the letters that only the
// marked text has); the codes themselves draw nothing.
TEST_F(TestoTest, SottolineatoESopralineatoDaiCodici) {
    const InfoFonte& fonte = *StatoCAD.ListaFonti.back();
    const double altezza = 6;
    const double k = altezza / fonte.Sopra;
    double larghezza = 0;
    for (const char c : {'A', 'B'})
        for (const TrattoFonte& t : fonte.Forme[static_cast<unsigned char>(c)])
            larghezza += t.PassoX * k;
    const struct {
        const char* Testo;
        double Y; // of the added line
    } casi[] = {{"%%uAB%%u", -0.2 * altezza}, {"%%oAB%%o", 1.2 * altezza}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Testo);
        StatoCAD.ListaEntita.clear();
        DisegnaTesto("AB", Forme, false, 0, 0, 0, altezza, 0, nullptr, 0, 0, 1, 1);
        const size_t tratti = StatoCAD.ListaEntita.size();
        StatoCAD.ListaEntita.clear();
        DisegnaTesto(caso.Testo, Forme, false, 0, 0, 0, altezza, 0, nullptr, 0, 0, 1, 1);
        ASSERT_EQ(StatoCAD.ListaEntita.size(), tratti + 1);
        const auto linea = std::find_if(
            StatoCAD.ListaEntita.begin(), StatoCAD.ListaEntita.end(), [&](const auto& l) {
                return std::abs(l->Y1 - caso.Y) < 1e-9 && std::abs(l->Y2 - caso.Y) < 1e-9;
            });
        ASSERT_NE(linea, StatoCAD.ListaEntita.end());
        EXPECT_NEAR((*linea)->X1, 0, 1e-9);
        EXPECT_NEAR((*linea)->X2, larghezza, 1e-9);
    }
    // An installed font: the underline adds ink below the letters' own, the overline above.
    const QRect semplice = Inchiostro(Disegna("AB", Installata, 10, 10, 5));
    const QRect sotto = Inchiostro(Disegna("%%uAB%%u", Installata, 10, 10, 5));
    const QRect sopra = Inchiostro(Disegna("%%oAB%%o", Installata, 10, 10, 5));
    EXPECT_GT(sotto.bottom(), semplice.bottom());
    EXPECT_LT(sopra.top(), semplice.top());
    EXPECT_EQ(sotto.left(), semplice.left());
}
