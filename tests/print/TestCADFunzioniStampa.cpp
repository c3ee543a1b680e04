// The drawing on a printed page, read back by programs nobody here wrote: the page rendered
// by pdftoppm at 254 dpi (one pixel a tenth of a millimetre) and its words placed by
// pdftotext -bbox. A window at 1:1000 lands where the hand computes it, the pen is as wide as
// asked, the corrections stretch the page, white prints black, each segment of a polyline
// takes the colour of its starting vertex, hidden entities are left out, solid hatches and
// areas are filled, and the screen view and drawing image are as before.
#include "print/CADFunzioniStampa.h"

#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/ProgrammiEsterni.h"

#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADTela.h"
#include "platform/Percorsi.h"

#include <QRegularExpression>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

class StampaDisegnoTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        if (QProcess::execute("/usr/bin/pdftoppm", {"-v"}) != 0)
            GTEST_SKIP() << "pdftoppm (poppler-utils) non installato: ./zov lo installa";
        PreparaVista(200, 100, 0.5, 1000, 1000);
    }

    InfoEntita& Linea(double x1, double y1, double x2, double y2, qint64 colore = 0) {
        InfoEntita& e = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'L', 0, colore);
        e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
        e.TipoLinea = -1;
        return e;
    }

    // The A4 page in a PDF with no margins, as a PDF printer has.
    QString Stampa(const ImpostazioniStampaDisegno& impostazioni) {
        const QString file = CartellaProgramma + "pagina.pdf";
        QPdfWriter pdf(file);
        pdf.setResolution(254);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter pittore(&pdf);
        StampaPaginaDisegno(pittore, PaginaStampaDisegno{}, impostazioni);
        return file;
    }

    // The page as pdftoppm renders it at 254 dpi, in colour.
    QImage Pixel(const QString& pdf) {
        bool ok = false;
        EseguiEsterno("pdftoppm",
                      {"-r", "254", "-png", "-singlefile", pdf, CartellaProgramma + "pagina"}, &ok);
        EXPECT_TRUE(ok);
        return QImage(CartellaProgramma + "pagina.png").convertToFormat(QImage::Format_RGB32);
    }

    static ImpostazioniStampaDisegno Finestra1000() {
        ImpostazioniStampaDisegno i;
        i.Range = ImpostazioniStampaDisegno::Finestra;
        i.X1 = 100, i.Y1 = 200, i.X2 = 300, i.Y2 = 400;
        i.Scala = 1000;
        i.OrigineX = 100, i.OrigineY = 50;
        return i;
    }

    // The dark columns of a row, and the dark rows of a column.
    static std::pair<int, int> Colonne(const QImage& img, int riga) {
        int prima = -1, ultima = -1;
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, riga)) < 128) {
                prima = prima < 0 ? x : prima;
                ultima = x;
            }
        return {prima, ultima};
    }
    static int RigheScure(const QImage& img, int colonna) {
        int scure = 0;
        for (int y = 0; y < img.height(); ++y)
            scure += qGray(img.pixel(colonna, y)) < 128;
        return scure;
    }
};

} // namespace

TEST_F(StampaDisegnoTest, FinestraAlMillesimoDoveLaCalcolaLaMano) {
    Linea(110, 220, 210, 220);
    const QImage schermo = StatoCAD.ImmagineDisegno.copy();
    const double scala = StatoCAD.ScalaVista, x = StatoCAD.OrigineVistaX;
    QImage pagina = Pixel(Stampa(Finestra1000()));
    ASSERT_NEAR(pagina.height(), 2970, 1);
    // x = (110 - 90) / 0.1 = 200 to 1200; y = 2970 - (220 - 195) / 0.1 - 1 = 2719.
    int riga = -1;
    for (int y = 2715; y <= 2723; ++y)
        if (qGray(pagina.pixel(700, y)) < 128)
            riga = riga < 0 ? y : riga;
    EXPECT_NEAR(riga, 2718, 1);
    const auto [prima, ultima] = Colonne(pagina, riga + 1);
    EXPECT_NEAR(prima, 200, 1);
    EXPECT_NEAR(ultima, 1200, 1);
    EXPECT_EQ(RigheScure(pagina, 700), 2); // DimLinee 2: two tenths of a millimetre
    // The screen as it was.
    EXPECT_EQ(StatoCAD.ScalaVista, scala);
    EXPECT_EQ(StatoCAD.OrigineVistaX, x);
    EXPECT_EQ(StatoCAD.AltezzaVista, 100);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, schermo);

    // Half as wide with CorrezioneX 50.
    ImpostazioniStampaDisegno mezza = Finestra1000();
    mezza.CorrezioneX = 50;
    pagina = Pixel(Stampa(mezza));
    const auto [p2, u2] = Colonne(pagina, riga + 1);
    EXPECT_NEAR(u2 - p2, 500, 2);
}

TEST_F(StampaDisegnoTest, BiancoNeroColoriDeiVerticiENascosti) {
    Linea(110, 220, 210, 220, 0xFFFFFF);
    // A polyline whose first vertex is red and second blue: the first segment red.
    AggiungiRecord(StatoCAD.ListaEntita, 'E', 'O', 0, 0).TipoLinea = -1;
    const std::pair<double, qint64> vertici[] = {{110, 0x0000FF}, {160, 0xFF0000}, {210, 0}};
    for (const auto& [x, colore] : vertici) {
        InfoEntita& v = AggiungiRecord(StatoCAD.ListaEntita, 'C', 'O', 0, colore);
        v.X1 = x, v.Y1 = 300, v.TipoLinea = -1;
    }
    Linea(110, 350, 210, 350).Nascosto = 1;
    const QImage pagina = Pixel(Stampa(Finestra1000()));
    const auto scuro = [&](int x, int y0) {
        for (int y = y0 - 2; y <= y0 + 2; ++y)
            if (qGray(pagina.pixel(x, y)) < 200)
                return QColor(pagina.pixel(x, y));
        return QColor(Qt::white);
    };
    EXPECT_EQ(scuro(700, 2719), QColor(Qt::black));
    // y = 2970 - (300 - 195) / 0.1 - 1 = 1919.
    const QColor rosso = scuro(400, 1919), blu = scuro(1000, 1919);
    EXPECT_GT(rosso.red(), 200);
    EXPECT_LT(rosso.blue(), 60);
    EXPECT_GT(blu.blue(), 200);
    EXPECT_LT(blu.red(), 60);
    // The hidden line at 350: y = 1419.
    EXPECT_EQ(scuro(700, 1419), QColor(Qt::white));
}

TEST_F(StampaDisegnoTest, ScalaAdattataAlFoglio) {
    const double vista[4] = {0, 0, 0, 0};
    ImpostazioniStampaDisegno i;
    i.Adatta = true;
    i.Range = ImpostazioniStampaDisegno::Finestra;
    const PaginaStampaDisegno a4;
    const struct {
        double X1, Y1, X2, Y2, Scala;
    } casi[] = {{0, 0, 400, 100, 400.0 / 2100},
                {0, 0, 0, 0, 1},
                {5, 0, 5, 297, 0.1},
                {0, 7, 210, 7, 0.1},
                {0, 0, 210, 2970, 1},
                {300, 400, 100, 200, 200.0 / 2100}};
    for (const auto& c : casi) {
        i.X1 = c.X1, i.Y1 = c.Y1, i.X2 = c.X2, i.Y2 = c.Y2;
        EXPECT_DOUBLE_EQ(CalcolaScalaStampa(i, a4, vista), c.Scala) << c.X2 << " " << c.Y2;
    }
    // No scale chosen: the default 0.0001.
    EXPECT_DOUBLE_EQ(CalcolaScalaStampa(ImpostazioniStampaDisegno{}, a4, vista), 0.0001);
    // The margins move the origin.
    PaginaStampaDisegno margini;
    margini.Sinistro = 40, margini.Basso = 30;
    const QPointF o = CalcolaOrigineStampa(Finestra1000(), margini, vista, 0.1);
    EXPECT_DOUBLE_EQ(o.x(), 100 - 14);
    EXPECT_DOUBLE_EQ(o.y(), 200 - 8);
}

TEST_F(StampaDisegnoTest, TestiAlCinquecentesimoEFattoreDiLarghezza) {
    const int stile = AggiungiStileTesto("INSTALLATA", -1, StatoCAD.ListaStili, 0, 1);
    StatoCAD.DisegnaTestiPunti = false;
    // Two equal texts 50 m apart; another word at half width and at full width; 4 m high.
    const struct {
        const char* Testo;
        double X, Y, Fattore;
    } testi[] = {{"PRIMOTESTO", 110, 300, 1},
                 {"PRIMOTESTO", 160, 300, 1},
                 {"STRETTO", 110, 250, 0.5},
                 {"STRETTO", 110, 230, 1}};
    for (const auto& t : testi)
        AggiungiTesto(t.Testo, stile, {t.X, t.Y, 0}, {t.X, t.Y + 4, 0}, 0, t.Fattore,
                      {.Colore = 0});
    ImpostazioniStampaDisegno i = Finestra1000();
    i.Scala = 500;
    const QString bbox = EseguiEsterno("pdftotext", {"-bbox", Stampa(i), "-"});
    // Each word's xMin and xMax in points.
    QMultiMap<QString, std::pair<double, double>> parole;
    const QRegularExpression parola(
        "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]+)</word>");
    for (auto m = parola.globalMatch(bbox); m.hasNext();) {
        const auto trovata = m.next();
        parole.insert(trovata.captured(3),
                      {trovata.captured(1).toDouble(), trovata.captured(2).toDouble()});
    }
    const QList<std::pair<double, double>> primi = parole.values("PRIMOTESTO");
    ASSERT_EQ(primi.size(), 2) << bbox.toStdString();
    // 50 m at 1:500 is 100 mm, 283.46 points.
    EXPECT_NEAR(std::abs(primi[0].first - primi[1].first), 283.46, 0.5);
    // The text's own width factor prints as on the screen: half as wide as at 1.
    const QList<std::pair<double, double>> stretti = parole.values("STRETTO");
    ASSERT_EQ(stretti.size(), 2);
    const double a = stretti[0].second - stretti[0].first, b = stretti[1].second - stretti[1].first;
    EXPECT_NEAR(std::min(a, b) / std::max(a, b), 0.5, 0.05);
}

TEST_F(StampaDisegnoTest, LontanoDalFoglioNienteAttraversoIlFoglioSi) {
    // A line whose two ends lie off the sheet but which crosses it prints; lines wholly off
    // the sheet leave it as it was without them.
    Linea(-5000, 300, 5000, 300);
    const QImage senza = Pixel(Stampa(Finestra1000()));
    for (int i = 0; i < 50; ++i)
        Linea(5000 + i, 300, 6000 + i, 400);
    const QImage con = Pixel(Stampa(Finestra1000()));
    EXPECT_EQ(con, senza);
    // y = 2970 - (300 - 195) / 0.1 - 1 = 1919, across the whole sheet.
    const auto [prima, ultima] = Colonne(con, 1919);
    EXPECT_EQ(prima, 0);
    EXPECT_GE(ultima, 2098);
}

TEST_F(StampaDisegnoTest, PolilineaArrotondataSoloConIlSegnoCheArrotondaAUno) {
    // A zigzag of four vertices; the head's width-factor real rounded to 1 marks it smoothed.
    InfoEntita& testa = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'O', 0, 0);
    testa.TipoLinea = -1;
    const std::pair<double, double> vertici[] = {{110, 250}, {150, 330}, {190, 250}, {230, 330}};
    for (const auto& [x, y] : vertici) {
        InfoEntita& v = AggiungiRecord(StatoCAD.ListaEntita, 'C', 'O', 0, 0);
        v.X1 = x, v.Y1 = y, v.TipoLinea = -1;
    }
    const auto pagina = [&](double segno) {
        StatoCAD.ListaEntita.front()->Fattore = segno;
        return Pixel(Stampa(Finestra1000()));
    };
    const QImage spezzata = pagina(0);
    EXPECT_EQ(pagina(1.6), spezzata);
    EXPECT_NE(pagina(1.4), spezzata);
}

// A new drawing's text in its standard style prints as typed, accents and degrees included;
// 2.5 m high at 1:500, its capitals stand 5 mm on the page (50 pixels at 254 dpi), as those
// of a text in the program's shape font do, whose strokes the pen widens by its width.
TEST_F(StampaDisegnoTest, TestoDelNuovoDisegnoLeggibileEAltoQuantoLeMaiuscole) {
    StatoCAD.CartellaTipi = CartellaDefaultProgramma() + "Tipi/";
    CaricaFontiSistema();
    InizializzaNuovoDisegno();
    PreparaVista(200, 100, 0.5, 1000, 1000);
    StatoCAD.DisegnaTestiPunti = false;
    ASSERT_FALSE(StatoCAD.ListaFonti.empty());
    const int forme = AggiungiStileTesto("FORME", 1, StatoCAD.ListaStili, 0, 1);
    ImpostazioniStampaDisegno i = Finestra1000();
    i.Scala = 500;
    const QString scritto = QString::fromUtf8("Quota àèéìòù 45°");
    AggiungiTesto(scritto, 0, {150, 300, 0}, {150, 302.5, 0}, 0, 1, {.Colore = 0});
    const QString letto = TestoPdf(Stampa(i));
    EXPECT_TRUE(letto.contains(scritto)) << letto.toStdString();
    const struct {
        int Stile;
        int Penna; // pixels the pen's width adds
    } stili[] = {{0, 0}, {forme, i.DimLinee}};
    for (const auto& stile : stili) {
        StatoCAD.ListaEntita.clear();
        AggiungiTesto("HHHH", stile.Stile, {150, 300, 0}, {150, 302.5, 0}, 0, 1, {.Colore = 0});
        const QImage pagina = Pixel(Stampa(i));
        int alto = pagina.height(), basso = -1;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x)
                if (qGray(pagina.pixel(x, y)) < 128) {
                    alto = std::min(alto, y);
                    basso = y;
                    break;
                }
        EXPECT_NEAR(basso - alto + 1 - stile.Penna, 50, 2) << stile.Stile;
    }
}

TEST_F(StampaDisegnoTest, AttributoInvisibileNonStampato) {
    const int stile = AggiungiStileTesto("INSTALLATA", -1, StatoCAD.ListaStili, 0, 1);
    StatoCAD.DisegnaTestiPunti = false;
    ASSERT_FALSE(CreaDefinizioneBlocco("SEGNO", "", 0, 0, 0, 0, -1));
    PiazzamentoBlocco piazzamento;
    piazzamento.X = 150, piazzamento.Y = 300;
    AggiungiInserimentoBlocco(StatoCAD.ListaEntita, "SEGNO", "0", piazzamento, 2, 0, {.Colore = 0});
    const struct {
        const char* Testo;
        int Flag;
        double Y;
    } attributi[] = {{"VISIBILE", 0, 300}, {"NASCOSTO", 1, 280}};
    for (const auto& a : attributi) {
        DatiTesto attributo{.Sottotipo = -5,
                            .Flag = a.Flag,
                            .Testo = a.Testo,
                            .Etichetta = "TAG",
                            .Richiesta = "?",
                            .Stile = stile};
        attributo.X1 = attributo.X2 = 150, attributo.Y1 = a.Y, attributo.Y2 = a.Y + 4;
        AggiungiTestoAttributo(attributo, {.Colore = 0});
    }
    ASSERT_EQ(StatoCAD.ListaEntita.back()->Ruolo, 'C');
    const QString testo = TestoPdf(Stampa(Finestra1000()));
    EXPECT_TRUE(testo.contains("VISIBILE")) << testo.toStdString();
    EXPECT_FALSE(testo.contains("NASCOSTO")) << testo.toStdString();
}

// A picture of 2,000 × 2,000 pixels over 20 × 20 units at 1:1000 covers 200 × 200 device
// pixels of the page at 254 dpi: it is printed where the hand puts it and embedded at that
// size (pdfimages), never at its own; its frame lies one unit outside it.
TEST_F(StampaDisegnoTest, ImmagineRasterAllaRisoluzioneDellaPagina) {
    auto immagine = std::make_unique<InfoImmagini>();
    immagine->NomeFile = "rossa.png";
    immagine->Larghezza = immagine->Altezza = 2000;
    immagine->Bitmap = QImage(2000, 2000, QImage::Format_RGB32);
    immagine->Bitmap.fill(qRgb(255, 0, 0));
    immagine->OrigineE = 110;
    immagine->OrigineN = 220;
    immagine->ScalaE = immagine->ScalaN = 0.01;
    immagine->TipoBordo = 1;
    StatoCAD.ListaImmagini.push_back(std::move(immagine));
    const QString pdf = Stampa(Finestra1000());
    // x = (110 - 90) / 0.1 = 200 to 400; y = 2970 - (240 - 195) / 0.1 = 2520 to 2720.
    const QImage pagina = Pixel(pdf);
    const auto rosso = [&](int x, int y) {
        const QRgb c = pagina.pixel(x, y);
        return qRed(c) > 240 && qGreen(c) < 16 && qBlue(c) < 16;
    };
    EXPECT_TRUE(rosso(300, 2620));
    EXPECT_TRUE(rosso(202, 2522));
    EXPECT_TRUE(rosso(397, 2717));
    EXPECT_FALSE(rosso(300, 2510));
    EXPECT_FALSE(rosso(410, 2620));
    EXPECT_EQ(pagina.pixel(300, 2500), qRgb(255, 255, 255));
    // The frame one unit (ten device pixels) left of the picture, in the page's pen.
    EXPECT_LT(qGray(pagina.pixel(190, 2620)), 128);
    EXPECT_EQ(pagina.pixel(195, 2620), qRgb(255, 255, 255));

    bool ok = false;
    const QString elenco = EseguiEsterno("pdfimages", {"-list", pdf}, &ok);
    ASSERT_TRUE(ok) << "pdfimages (poppler-utils) non disponibile";
    const QStringList righe = elenco.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(righe.size(), 3) << elenco.toStdString();
    const QStringList campi = righe[2].split(' ', Qt::SkipEmptyParts);
    EXPECT_NEAR(campi.value(3).toInt(), 200, 2) << elenco.toStdString();
    EXPECT_NEAR(campi.value(4).toInt(), 200, 2) << elenco.toStdString();

    // A frozen picture is not printed.
    StatoCAD.ListaImmagini[0]->Congelata = true;
    EXPECT_EQ(Pixel(Stampa(Finestra1000())).pixel(300, 2620), qRgb(255, 255, 255));
    StatoCAD.ListaImmagini.clear();
}

TEST_F(StampaDisegnoTest, TratteggioPienoEAreaStampatiPieni) {
    // Squares of 40 m at 1:1000 (4 cm on paper): a solid hatch in red, a solid area filled in
    // blue with a black outline, a solid area filled in white, which prints black.
    const auto quadrato = [](double x) {
        return std::array<QPointF, 4>{QPointF(x, 220), QPointF(x + 40, 220), QPointF(x + 40, 260),
                                      QPointF(x, 260)};
    };
    AggiungiTratteggio(DatiTratteggio{}, {.Colore = 0x0000FF});
    const auto pieno = quadrato(120);
    for (size_t k = 0; k < 4; ++k)
        AggiungiLatoTratteggio(pieno[k].x(), pieno[k].y(), 0, pieno[(k + 1) % 4].x(),
                               pieno[(k + 1) % 4].y(), 0, {});
    for (const auto& [x, riempimento] : {std::pair{200.0, 0xFF0000}, std::pair{250.0, 0xFFFFFF}}) {
        CreaTestaEntita('R', riempimento, -1, 1, 0, 0, 0, {.TipoLinea = -2, .Colore = 0});
        const auto area = quadrato(x);
        for (size_t k = 0; k < 4; ++k)
            AggiungiLatoEntita('R', area[k].x(), area[k].y(), 0, area[(k + 1) % 4].x(),
                               area[(k + 1) % 4].y(), 0, {.Colore = 0});
    }
    const QImage pagina = Pixel(Stampa(Finestra1000()));
    // Centres at y = 240: row 2970 - (240 - 195) / 0.1 - 1 = 2519; x = (X - 90) / 0.1.
    const struct {
        int Colonna;
        QColor Atteso;
    } casi[] = {{500, Qt::red},
                {1300, Qt::blue},
                {1800, Qt::black},
                // A quarter of the way in, and outside every square.
                {400, Qt::red},
                {1200, Qt::blue},
                {1000, Qt::white}};
    for (const auto& c : casi) {
        const QColor visto(pagina.pixel(c.Colonna, 2519));
        EXPECT_LT(std::abs(visto.red() - c.Atteso.red()) +
                      std::abs(visto.green() - c.Atteso.green()) +
                      std::abs(visto.blue() - c.Atteso.blue()),
                  60)
            << c.Colonna << ": " << visto.name().toStdString();
    }
}

TEST_F(StampaDisegnoTest, EstensioneAdattataDentroIMargini) {
    // The frame of the extents, 400 m by 100 m, fitted to an A4 PDF with no unprintable
    // margin: the page still keeps 5 mm clear on every side. Hand: s = 400 / (2100 - 100);
    // x from 50 to 2050, the bottom at 2970 - 50 - 1 = 2919, the top 500 above it.
    Linea(0, 0, 400, 0);
    Linea(400, 0, 400, 100);
    Linea(400, 100, 0, 100);
    Linea(0, 100, 0, 0);
    StatoCAD.EstensioneMinX = 0, StatoCAD.EstensioneMinY = 0;
    StatoCAD.EstensioneMaxX = 400, StatoCAD.EstensioneMaxY = 100;
    ImpostazioniStampaDisegno i;
    i.Range = ImpostazioniStampaDisegno::Estensione;
    i.Adatta = true;
    const QString file = CartellaProgramma + "estensione.pdf";
    QString errore;
    ASSERT_TRUE(CreaPdfDisegno(
        file, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), i, errore))
        << errore.toStdString();
    const QImage pagina = Pixel(file);
    QRect inchiostro;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            if (qGray(pagina.pixel(x, y)) < 128)
                inchiostro |= QRect(x, y, 1, 1);
    EXPECT_NEAR(inchiostro.left(), 50, 2);
    EXPECT_NEAR(inchiostro.right(), 2050, 2);
    EXPECT_NEAR(inchiostro.bottom(), 2919, 2);
    EXPECT_NEAR(inchiostro.top(), 2419, 2);
}
