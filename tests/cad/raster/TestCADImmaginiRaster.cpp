// The raster images: where they lie, how their pictures are decoded, the image-set file, and
// how they are drawn under the entities.
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/raster/CADDisegnoImmagini.h"
#include "cad/raster/CADImmagineVista.h"
#include "cad/raster/CADImmaginiRaster.h"
#include "cad/raster/CADInserisciDueValori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImmaginiRaster.h"
#include "foundation/CADRigenera.h"
#include "foundation/Costanti.h"
#include "platform/FileIni.h"
#include "support/Ambiente.h"
#include "support/DisegnoVuoto.h"
#include "support/ProgrammiEsterni.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <numbers>

namespace {

QString Dato(const QString& nome) {
    return FileDatiTest("immagini/" + nome);
}

// The colour every fixture picture holds at (x, y): made by the script that wrote them.
QRgb ColoreAtteso(int x, int y) {
    return qRgb(x * 30, y * 50, (x + y) * 10);
}

class ImmaginiRasterTest : public TestConDisegno {
  protected:
    // A placed image of one colour, `w` × `h` pixels.
    static InfoImmagini& Posa(int w, int h, QRgb colore = qRgb(255, 0, 0)) {
        auto record = std::make_unique<InfoImmagini>();
        record->NomeFile = QStringLiteral("immagine.png");
        record->Larghezza = w;
        record->Altezza = h;
        record->Bitmap = QImage(w, h, QImage::Format_RGB32);
        record->Bitmap.fill(colore);
        StatoCAD.ListaImmagini.push_back(std::move(record));
        return *StatoCAD.ListaImmagini.back();
    }

    // A copy of a fixture in the test's folder, under `nome`.
    QString Copia(const QString& fixture, const QString& nome) {
        const QString percorso = CartellaProgramma + nome;
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        QFile::remove(percorso);
        EXPECT_TRUE(QFile::copy(Dato(fixture), percorso));
        return percorso;
    }

    static QRgb Pixel(int x, int y) { return StatoCAD.ImmagineDisegno.pixel(x, y) | 0xFF000000; }
};

TEST_F(ImmaginiRasterTest, VerticiEScostamentiDaGeometriaAMano) {
    InfoImmagini& im = Posa(100, 50);
    im.OrigineE = 100;
    im.OrigineN = 200;
    im.ScalaE = 0.5;
    im.ScalaN = 0.2;
    const struct {
        double Margine;
        double Attesi[8];
    } casi[] = {{0, {100, 200, 100, 210, 150, 210, 150, 200}},
                {1, {99, 199, 99, 211, 151, 211, 151, 199}}};
    for (const auto& caso : casi) {
        double v[8];
        CalcolaVerticiImmagine(0, v, caso.Margine);
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(v[k], caso.Attesi[k], 1e-9) << caso.Margine << " " << k;
    }
    // Rotated by pi (upward edge pointing West): the picture lies left of and below its corner.
    im.Rotazione = Pi / 2 * 10000 + Pi * 10000;
    double v[8];
    CalcolaVerticiImmagine(0, v, 0);
    const double attesi[8] = {100, 200, 100, 190, 50, 190, 50, 200};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(v[k], attesi[k], 1e-9) << k;

    im.NomeFile.clear();
    CalcolaVerticiImmagine(0, v, 1);
    EXPECT_EQ(std::vector<double>(v, v + 8), std::vector<double>(8, 0.0));
    CalcolaVerticiImmagine(5, v, 1);
    EXPECT_EQ(std::vector<double>(v, v + 8), std::vector<double>(8, 0.0));

    const double l = 30, a = 20;
    const struct {
        double Theta, DE, DN;
    } scostamenti[] = {{Pi / 2, 0, 0}, {Pi, -a, 0}, {0, 0, -l}, {3 * Pi / 2, -l, -a}};
    for (const auto& s : scostamenti) {
        double dE = 7, dN = 7;
        CalcolaScostamentoImmagineRuotata(dE, dN, l, a, s.Theta);
        EXPECT_NEAR(dE, s.DE, 1e-9) << s.Theta;
        EXPECT_NEAR(dN, s.DN, 1e-9) << s.Theta;
    }
    double dE = 7, dN = 7;
    CalcolaScostamentoImmagineRuotata(dE, dN, l, a, 7);
    EXPECT_EQ(dE, 7);
    EXPECT_EQ(dN, 7);
}

// The extents hold the box of the four corners, also rotated and unevenly scaled.
TEST_F(ImmaginiRasterTest, EstensioneRacchiudeIQuattroVertici) {
    const struct {
        double Rotazione, ScalaE, ScalaN;
    } casi[] = {{Pi / 2, 1, 1}, {Pi / 2 + Pi, 1, 1}, {Pi / 2 + Pi / 6, 0.5, 3}, {Pi / 3, 2, 0.25}};
    for (const auto& caso : casi) {
        StatoCAD.ListaImmagini.clear();
        InfoImmagini& im = Posa(1000, 100);
        im.OrigineE = 5000;
        im.OrigineN = 7000;
        im.Rotazione = caso.Rotazione * 10000;
        im.ScalaE = caso.ScalaE;
        im.ScalaN = caso.ScalaN;
        CalcolaEstensioneVisibile();
        double v[8];
        CalcolaVerticiImmagine(0, v, 0);
        const double minE = std::min({v[0], v[2], v[4], v[6]});
        const double maxE = std::max({v[0], v[2], v[4], v[6]});
        const double minN = std::min({v[1], v[3], v[5], v[7]});
        const double maxN = std::max({v[1], v[3], v[5], v[7]});
        EXPECT_NEAR(StatoCAD.EstensioneMinX, minE, 1e-6) << caso.Rotazione;
        EXPECT_NEAR(StatoCAD.EstensioneMaxX, maxE, 1e-6) << caso.Rotazione;
        EXPECT_NEAR(StatoCAD.EstensioneMinY, minN, 1e-6) << caso.Rotazione;
        EXPECT_NEAR(StatoCAD.EstensioneMaxY, maxN, 1e-6) << caso.Rotazione;
    }
    // A frozen image counts only in the total extents.
    StatoCAD.ListaImmagini.front()->Congelata = true;
    CreaEntitaLinea(0, 0, 0, 10, 10, 0, {});
    CalcolaEstensioneVisibile();
    EXPECT_NEAR(StatoCAD.EstensioneMaxX, 10, 1e-9);
    CalcolaEstensioneTotale();
    EXPECT_GT(StatoCAD.EstensioneMaxX, 5000);
    EXPECT_NEAR(StatoCAD.EstensioneMinX, 0, 1e-9);
}

// Placed images widen the extents after every entity: an ellipse counted first starts them as
// a line does, so nothing of the extents before (another drawing's) stays in them.
TEST_F(ImmaginiRasterTest, UnaEllisseContataPerPrimaApreLEstensioneAncheConImmagini) {
    InfoImmagini& im = Posa(10, 10);
    im.OrigineE = 5000;
    im.OrigineN = 7000;
    StatoCAD.EstensioneMinX = StatoCAD.EstensioneMinY = -1e6;
    AggiungiEllisse(100, 200, 0, 30, 0, 0, 0.5, 0, 2 * Pi, {});
    CalcolaEstensioneTotale();
    EXPECT_NEAR(StatoCAD.EstensioneMinX, 70, 1e-9);
    EXPECT_NEAR(StatoCAD.EstensioneMinY, 185, 1e-9);
    EXPECT_GT(StatoCAD.EstensioneMaxX, 5000);
}

// Each format decodes to the picture the fixture script wrote; the JPEG as GDAL decodes it.
TEST_F(ImmaginiRasterTest, FormatiDecodificatiComeLaSorgente) {
    const QImage jpegGdal(Dato("quadri_jpg_decodificata.png"));
    ASSERT_FALSE(jpegGdal.isNull());
    const struct {
        const char* File;
        int Tolleranza;
        int Pagine;
    } casi[] = {
        {"quadri.png", 0, 1}, {"quadri.bmp", 0, 1},           {"quadri.gif", 0, 1},
        {"quadri.pcx", 0, 1}, {"quadri_tavolozza.pcx", 0, 1}, {"quadri_due_pagine.tif", 0, 2},
        {"quadri.jpg", 1, 1}};
    for (const auto& caso : casi) {
        const QString file = Dato(caso.File);
        const int indice = CaricaImmagine(file).Indice;
        ASSERT_GE(indice, 0) << caso.File;
        const InfoImmagini& im = *StatoCAD.ListaImmagini[indice];
        EXPECT_EQ(im.NomeFile, file);
        EXPECT_EQ(im.Larghezza, 7) << caso.File;
        EXPECT_EQ(im.Altezza, 5) << caso.File;
        EXPECT_EQ(im.PaginaTif, caso.Pagine) << caso.File;
        EXPECT_EQ(im.Rotazione, RotazioneImmagineDiritta);
        EXPECT_EQ(im.PuntiCalPar[2].Nome, "P3");
        EXPECT_EQ(im.PuntiCalPB.size(), 4u);
        EXPECT_EQ(im.ScalaUtenteCalPB, "1.00");
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const QRgb atteso = caso.Tolleranza ? jpegGdal.pixel(x, y) : ColoreAtteso(x, y);
                const QRgb letto = im.Bitmap.pixel(x, y);
                EXPECT_LE(std::abs(qRed(letto) - qRed(atteso)), caso.Tolleranza) << caso.File;
                EXPECT_LE(std::abs(qGreen(letto) - qGreen(atteso)), caso.Tolleranza) << caso.File;
                EXPECT_LE(std::abs(qBlue(letto) - qBlue(atteso)), caso.Tolleranza) << caso.File;
                EXPECT_EQ(qAlpha(letto), 255);
            }
    }
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    // The second page of the TIFF: 4 × 3 green.
    InfoImmagini pagina;
    ASSERT_TRUE(DecodificaImmagine(Dato("quadri_due_pagine.tif"), 1, pagina).Riuscito);
    EXPECT_EQ(pagina.Bitmap.size(), QSize(4, 3));
    EXPECT_EQ(pagina.Bitmap.pixel(2, 1) | 0xFF000000, qRgb(0, 200, 0));
}

TEST_F(ImmaginiRasterTest, FileRovinatiNonAggiungonoNulla) {
    const QByteArray png = ContenutoFile(Dato("quadri.png"));
    const QByteArray pcx = ContenutoFile(Dato("quadri.pcx"));
    QByteArray pcxEnorme = pcx;
    pcxEnorme[8] = char(0xFF); // xMax 65535: more rows than the data hold
    pcxEnorme[9] = char(0xFF);
    const struct {
        const char* Nome;
        QByteArray Dati;
    } casi[] = {{"troncato.png", png.left(png.size() / 2)},
                {"troncato.pcx", pcx.left(pcx.size() - 20)},
                {"enorme.pcx", pcxEnorme},
                {"vuoto.bmp", QByteArray()},
                {"testo.tif", QByteArray("non e' un'immagine")}};
    for (const auto& caso : casi) {
        const QString file = ScriviContenuto(CartellaProgramma + caso.Nome, caso.Dati);
        const ImmagineCaricata caricata = CaricaImmagine(file);
        EXPECT_EQ(caricata.Indice, -1) << caso.Nome;
        EXPECT_TRUE(StatoCAD.ListaImmagini.empty()) << caso.Nome;
        EXPECT_TRUE(caricata.Avviso.Testo.startsWith(
            "Impossibile caricare l'immagine " + file +
            "!\nIl formato non e' previsto oppure il file presenta problemi.\n"))
            << caricata.Avviso.Testo.toStdString();
        EXPECT_EQ(caricata.Avviso.Flag, unsigned(MB_OK));
    }
    const ImmagineCaricata mancante = CaricaImmagine(CartellaProgramma + "manca.png");
    EXPECT_EQ(mancante.Indice, -1);
    EXPECT_TRUE(mancante.Avviso.Testo.contains("manca.png"));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

// Above 25,000,000 pixels the user is asked first; No adds nothing and decodes nothing.
TEST_F(ImmaginiRasterTest, RisoluzioneAltissimaChiedePrima) {
    // A BMP header of 5,001 × 5,001 pixels, 24 bits, with no pixels behind it.
    QByteArray bmp(54, '\0');
    const auto parola = [&](int pos, quint32 v) {
        for (int k = 0; k < 4; ++k)
            bmp[pos + k] = char((v >> (8 * k)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    parola(2, 54 + 5001u * 15004u);
    parola(10, 54);
    parola(14, 40);
    parola(18, 5001);
    parola(22, 5001);
    bmp[26] = 1;
    bmp[28] = 24;
    const QString file = ScriviContenuto(CartellaProgramma + "grande.bmp", bmp);
    Ui.Risposte.enqueue(IDNO);
    const ImmagineCaricata rifiutata = CaricaImmagine(file, ConfermaRisoluzione);
    EXPECT_EQ(rifiutata.Indice, -1);
    EXPECT_FALSE(rifiutata.Avviso);
    EXPECT_TRUE(StatoCAD.ListaImmagini.empty());
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "L'immagine ha una risoluzione altissima 5001 x 5001\nSe non e' sufficente la "
              "memoria a disposizione l'immagine non verra' caricata.\n\nSi desidera "
              "continuare?");
}

TEST_F(ImmaginiRasterTest, ConversioneA24BitLettaDaGdal) {
    const QString foto = Copia("quadri.jpg", "dati/foto.jpg");
    QString destinazione;
    ASSERT_TRUE(ConvertiImmagine24Bit(foto, destinazione).Riuscito);
    EXPECT_EQ(destinazione, CartellaProgramma + "dati/foto_24bit.BMP");
    bool ok = false;
    const QString info = EseguiEsterno("gdalinfo", {destinazione}, &ok);
    ASSERT_TRUE(ok) << "gdalinfo (Debian gdal-bin) non disponibile";
    EXPECT_TRUE(info.contains("Size is 7, 5")) << info.toStdString();
    EXPECT_EQ(info.count("Type=Byte"), 3) << info.toStdString();
    EXPECT_FALSE(info.contains("Band 4"));

    QString altra;
    const EsitoImmagine mancante = ConvertiImmagine24Bit(CartellaProgramma + "manca.jpg", altra);
    EXPECT_FALSE(mancante.Riuscito);
    EXPECT_EQ(mancante.Avviso.Testo, "File non trovato: " + CartellaProgramma + "manca.jpg !");
}

// The set file as written, byte for byte where it matters, and read back.
TEST_F(ImmaginiRasterTest, FileMosaicoScrittoERiletto) {
    const QString a = Copia("quadri.png", "origine/a.png");
    ASSERT_EQ(CaricaImmagine(a).Indice, 0);
    InfoImmagini& im = *StatoCAD.ListaImmagini[0];
    im.PuntiCalPar[0] = {"P1", 120, 455, 520.25, 832.75, 1};
    im.PuntiCalNP.push_back({"N0", 1, 2, 3, 4, 5});
    im.PuntiCalPB[2] = {"tre", 11, 22, 33, 44};
    im.OrigineE = 1500000.125;
    im.LivelloTrasparenza = 300;
    im.Congelata = true;
    const QString set = CartellaProgramma + "set/mosaico.Mos";
    QDir().mkpath(CartellaProgramma + "set");
    ASSERT_TRUE(ScriviFileMosaico(set).Riuscito);
    const QByteArray testo = ContenutoFile(set);
    EXPECT_TRUE(testo.contains("PNTCALPAR1=P1\xA7"
                               "120.0000\xA7"
                               "455.0000\xA7"
                               "520.2500\xA7"
                               "832.7500\xA7"
                               "1.0000\xA7\r\n"))
        << testo.toStdString();
    // The turn whole (pi/2 × 10,000 to its last digit), not cut to seven decimals.
    EXPECT_TRUE(testo.contains("Rotation=15707.963267948966\r\n")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("InVisible=1\r\n"));
    EXPECT_TRUE(testo.contains("PNTCALPB2=tre\xA7"
                               "11.0000\xA7"
                               "22.0000\xA7"
                               "33.0000\xA7"
                               "44.0000\xA7"
                               "0.0000\xA7"));
    EXPECT_TRUE(QFile::exists(CartellaProgramma + "set/a.png"));

    // The set moved with its picture elsewhere, the original picture gone: still whole.
    QDir().rename(CartellaProgramma + "set", CartellaProgramma + "spostato");
    QFile::remove(a);
    StatoCAD.ListaImmagini.clear();
    EXPECT_TRUE(LeggiFileMosaico(CartellaProgramma + "spostato/mosaico.Mos").empty());
    ASSERT_EQ(StatoCAD.ListaImmagini.size(), 1u);
    const InfoImmagini& letta = *StatoCAD.ListaImmagini[0];
    EXPECT_EQ(letta.NomeFile, CartellaProgramma + "spostato/a.png");
    EXPECT_TRUE(letta.Congelata);
    EXPECT_EQ(letta.OrigineE, 1500000.125);
    EXPECT_EQ(letta.Rotazione, RotazioneImmagineDiritta);
    EXPECT_EQ(letta.LivelloTrasparenza, 300);
    EXPECT_EQ(letta.PuntiCalPar[0].XImmagine, 120);
    EXPECT_EQ(letta.PuntiCalPar[0].NordReale, 832.75);
    EXPECT_EQ(letta.PuntiCalPar[0].Peso, 1);
    ASSERT_EQ(letta.PuntiCalNP.size(), 1u);
    EXPECT_EQ(letta.PuntiCalNP[0].Peso, 5);
    EXPECT_EQ(letta.PuntiCalPB[2].Nome, "tre");
    EXPECT_EQ(letta.PuntiCalPB[2].XImmagine, 22);
    EXPECT_EQ(letta.PuntiCalPB[2].EstReale, 44);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

// Keys missing or damaged: their defaults, 0 for numbers that are none; a count beyond the
// sections reads those present; a missing picture is reported once and the rest load.
TEST_F(ImmaginiRasterTest, FileMosaicoIncompletoOAmmaccato) {
    Copia("quadri.png", "set/a.png");
    Copia("quadri.bmp", "set/b.bmp");
    const QString set =
        ScriviFile("set/mosaico.Mos", "[HEADER]\r\nImageCount=4\r\n"
                                      "[IMG1]\r\nImgName=a.png\r\nOriginE=abc\r\nInVisible=1\r\n"
                                      "PNTCALPB0=x\u00A7"
                                      "7\u00A7\r\n"
                                      "[IMG2]\r\nImgName=manca.png\r\n"
                                      "[IMG3]\r\nImgName=b.bmp\r\nScaleE=2.5\r\n");
    const AvvisiCalcolo avvisi = LeggiFileMosaico(set);
    ASSERT_EQ(StatoCAD.ListaImmagini.size(), 2u);
    const InfoImmagini& a = *StatoCAD.ListaImmagini[0];
    EXPECT_EQ(a.OrigineE, 0);
    EXPECT_EQ(a.Rotazione, 0);
    EXPECT_EQ(a.ScalaN, 1);
    EXPECT_EQ(a.ColoreSfondo, 0);
    EXPECT_TRUE(a.Congelata);
    EXPECT_EQ(a.PuntiCalPB[0].Nome, "x");
    EXPECT_EQ(a.PuntiCalPB[0].YImmagine, 7);
    EXPECT_EQ(a.PuntiCalPB[0].XImmagine, 0);
    EXPECT_EQ(a.PuntiCalPB[1].Nome, "2");
    EXPECT_EQ(a.ScalaUtenteCalPB, "1.00");
    EXPECT_TRUE(a.AntialiasCalPB);
    EXPECT_EQ(StatoCAD.ListaImmagini[1]->ScalaE, 2.5);
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_TRUE(avvisi[0].Testo.contains("manca.png"));
}

// Pixel sizes and origins of any precision come back as they were written, so that every
// corner of a picture 10,000 pixels wide and high is where it was to 0.1 mm; round values keep
// their four decimals.
TEST_F(ImmaginiRasterTest, FileMosaicoRestituisceLaCollocazione) {
    const QString foto = Copia("quadri.png", "set/foto.png");
    const struct {
        double OrigineE, OrigineN, ScalaE, ScalaN;
        const char* Testo; // ScaleE as written
    } casi[] = {
        {680000.1234567, 4950000.4, 0.123456, 0.2006, "ScaleE=0.123456\r\n"},
        {1512345.678901, 5034567.5, 1.0 / 3, 0.0000012345678, "ScaleE=0.3333333333333333\r\n"},
        {-12.5, 0, 2.5, 1, "ScaleE=2.5000\r\n"},
    };
    const QString set = CartellaProgramma + "set/m.Mos";
    for (const auto& caso : casi) {
        StatoCAD.ListaImmagini.clear();
        ASSERT_EQ(CaricaImmagine(foto).Indice, 0);
        InfoImmagini& im = *StatoCAD.ListaImmagini[0];
        im.OrigineE = caso.OrigineE;
        im.OrigineN = caso.OrigineN;
        im.ScalaE = caso.ScalaE;
        im.ScalaN = caso.ScalaN;
        im.Rotazione = 1234.5678;
        ASSERT_TRUE(ScriviFileMosaico(set).Riuscito);
        EXPECT_TRUE(ContenutoFile(set).contains(caso.Testo)) << ContenutoFile(set).toStdString();
        im.Larghezza = im.Altezza = 10000;
        double prima[8];
        CalcolaVerticiImmagine(0, prima, 0);
        StatoCAD.ListaImmagini.clear();
        EXPECT_TRUE(LeggiFileMosaico(set).empty());
        ASSERT_EQ(StatoCAD.ListaImmagini.size(), 1u);
        InfoImmagini& letta = *StatoCAD.ListaImmagini[0];
        letta.Larghezza = letta.Altezza = 10000;
        double dopo[8];
        CalcolaVerticiImmagine(0, dopo, 0);
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(dopo[k], prima[k], 1e-4) << caso.ScalaE << " " << k;
    }
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

// A set rewritten shorter keeps the older section but reads back as written; a set opened
// over loaded images appends; two pictures of one name from two folders stay two.
TEST_F(ImmaginiRasterTest, FileMosaicoRiscrittoEAccodato) {
    const QString uno = Copia("quadri.png", "uno/foto.png");
    const QString due = Copia("quadri.gif", "due/foto.png");
    const QString tre = Copia("quadri.bmp", "tre/altra.bmp");
    for (const QString& file : {uno, due, tre})
        ASSERT_GE(CaricaImmagine(file).Indice, 0);
    StatoCAD.ListaImmagini[1]->PuntiCalPB[0].Nome = "secondo";
    QDir().mkpath(CartellaProgramma + "set");
    const QString set = CartellaProgramma + "set/m.Mos";
    ASSERT_TRUE(ScriviFileMosaico(set).Riuscito);
    EXPECT_EQ(FileIni(set).LeggiTesto("IMG2", "ImgName"), "foto_2.png");
    EXPECT_EQ(ContenutoFile(CartellaProgramma + "set/foto_2.png"), ContenutoFile(due));
    EXPECT_EQ(ContenutoFile(CartellaProgramma + "set/foto.png"), ContenutoFile(uno));

    StatoCAD.ListaImmagini.pop_back();
    ASSERT_TRUE(ScriviFileMosaico(set).Riuscito);
    EXPECT_TRUE(FileIni(set).EsisteSezione("IMG3"));

    // Opened over two images of the drawing: they become the third and fourth.
    EXPECT_TRUE(LeggiFileMosaico(set).empty());
    ASSERT_EQ(StatoCAD.ListaImmagini.size(), 4u);
    EXPECT_EQ(StatoCAD.ListaImmagini[2]->NomeFile, CartellaProgramma + "set/foto.png");
    EXPECT_EQ(StatoCAD.ListaImmagini[3]->NomeFile, CartellaProgramma + "set/foto_2.png");
    EXPECT_EQ(StatoCAD.ListaImmagini[2]->TipoFile, "PNG");
    EXPECT_EQ(StatoCAD.ListaImmagini[3]->TipoFile, "GIF");
    EXPECT_EQ(StatoCAD.ListaImmagini[2]->PuntiCalPB[0].Nome, "1");
    EXPECT_EQ(StatoCAD.ListaImmagini[3]->PuntiCalPB[0].Nome, "secondo");

    // Written again from the set's own pictures: none is copied onto itself.
    StatoCAD.ListaImmagini.erase(StatoCAD.ListaImmagini.begin(),
                                 StatoCAD.ListaImmagini.begin() + 2);
    ASSERT_TRUE(ScriviFileMosaico(set).Riuscito);
    EXPECT_EQ(ContenutoFile(CartellaProgramma + "set/foto_2.png"), ContenutoFile(due));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

class DisegnoImmaginiTest : public ImmaginiRasterTest {
  protected:
    void SetUp() override {
        ImmaginiRasterTest::SetUp();
        PreparaVista(320, 240, 1);
        StatoCAD.ModoVisualizzazione = 0;
    }

    // The pixels of the drawing image of that colour.
    static QSet<std::pair<int, int>> PixelDi(QRgb colore) {
        QSet<std::pair<int, int>> pixel;
        for (int y = 0; y < StatoCAD.ImmagineDisegno.height(); ++y)
            for (int x = 0; x < StatoCAD.ImmagineDisegno.width(); ++x)
                if (Pixel(x, y) == colore)
                    pixel.insert({x, y});
        return pixel;
    }
};

TEST_F(DisegnoImmaginiTest, ImmagineSottoLeEntitaSuiSuoiPixel) {
    InfoImmagini& im = Posa(4, 2);
    im.OrigineE = im.OrigineN = 10;
    im.ColoreSfondo = 0;
    CreaEntitaLinea(0, 10, 0, 100, 10, 0, {});
    RigeneraDisegno(false);
    // World squares 10..13 × 10..11, bar the row of the line along the picture's bottom.
    QSet<std::pair<int, int>> attesi;
    for (int x = 10; x < 14; ++x)
        attesi.insert({ConvertiXSchermo(x), ConvertiYSchermo(11)});
    EXPECT_EQ(PixelDi(qRgb(255, 0, 0)), attesi);
    EXPECT_NE(Pixel(ConvertiXSchermo(12), ConvertiYSchermo(10)), qRgb(255, 0, 0));
    EXPECT_NE(Pixel(ConvertiXSchermo(12), ConvertiYSchermo(10)), qRgb(0, 0, 0));
}

TEST_F(DisegnoImmaginiTest, TrasparenteCongelataStellaEBordi) {
    InfoImmagini& im = Posa(20, 20, qRgb(0, 0, 255));
    im.OrigineE = im.OrigineN = 100;
    im.ColoreSfondo = 11; // red fill
    im.LivelloTrasparenza = 255;
    RigeneraDisegno(false);
    EXPECT_EQ(Pixel(ConvertiXSchermo(110), ConvertiYSchermo(110)), qRgb(0, 0, 0));
    EXPECT_TRUE(PixelDi(qRgb(255, 0, 0)).isEmpty());
    EXPECT_EQ(PixelDi(qRgb(200, 200, 200)).size(), 80); // the grey outline stays

    im.LivelloTrasparenza = 0;
    im.Congelata = true;
    RigeneraDisegno(false);
    EXPECT_EQ(PixelDi(qRgb(0, 0, 0)).size(), 320 * 240);

    // At most one pixel across: the red star where the picture lies.
    im.Congelata = false;
    im.ColoreSfondo = 0;
    im.ScalaE = im.ScalaN = 0.04;
    RigeneraDisegno(false);
    const QSet<std::pair<int, int>> stella = PixelDi(qRgb(255, 0, 0));
    EXPECT_GE(stella.size(), 8);
    for (const auto& [x, y] : stella) {
        EXPECT_LE(std::abs(x - ConvertiXSchermo(100)), 9);
        EXPECT_LE(std::abs(y - ConvertiYSchermo(100)), 9);
    }

    // Border 2: inverted frames one and ten units out, on black and on the picture.
    im.ScalaE = im.ScalaN = 1;
    im.TipoBordo = 2;
    RigeneraDisegno(false);
    EXPECT_EQ(Pixel(ConvertiXSchermo(99), ConvertiYSchermo(110)), qRgb(255, 255, 255));
    EXPECT_EQ(Pixel(ConvertiXSchermo(90), ConvertiYSchermo(110)), qRgb(255, 255, 255));
    EXPECT_EQ(Pixel(ConvertiXSchermo(95), ConvertiYSchermo(110)), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(ConvertiXSchermo(105), ConvertiYSchermo(110)), qRgb(0, 0, 255));
    im.TipoBordo = 1;
    RigeneraDisegno(false);
    EXPECT_EQ(Pixel(ConvertiXSchermo(90), ConvertiYSchermo(110)), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(ConvertiXSchermo(99), ConvertiYSchermo(110)), qRgb(255, 255, 255));
}

// ImageOptimizer 1: a picture of 300 × 200 screen pixels drawn as its two colours only, one
// of 200 × 200 smoothed, with mixed colours at the seam.
TEST_F(DisegnoImmaginiTest, FiltroBilineareSecondoLArea) {
    StatoCAD.OttimizzazioneImmagini = 1;
    const struct {
        double ScalaE;
        bool Sfumata;
    } casi[] = {{150, false}, {100, true}};
    for (const auto& caso : casi) {
        StatoCAD.ListaImmagini.clear();
        InfoImmagini& im = Posa(2, 1);
        im.Bitmap.setPixel(1, 0, qRgb(0, 0, 255));
        im.OrigineE = 10;
        im.OrigineN = 20;
        im.ScalaE = caso.ScalaE;
        im.ScalaN = 200;
        im.ColoreSfondo = 0;
        RigeneraDisegno(false);
        QSet<QRgb> colori;
        const int y = ConvertiYSchermo(120);
        for (int x = ConvertiXSchermo(12); x < ConvertiXSchermo(8 + 2 * caso.ScalaE); ++x)
            colori.insert(Pixel(x, y));
        EXPECT_EQ(colori.size() > 2, caso.Sfumata) << caso.ScalaE;
        EXPECT_TRUE(colori.contains(qRgb(255, 0, 0)));
    }
}

TEST(ModiFusioneImmagine, NomiEOpacita) {
    using M = QPainter::CompositionMode;
    const std::pair<int, M> casi[] = {
        {0, M::CompositionMode_SourceOver}, {2, M::CompositionMode_Difference},
        {4, M::CompositionMode_Xor},        {11, M::CompositionMode_Overlay},
        {22, M::CompositionMode_Screen},    {23, M::CompositionMode_SourceOver},
        {-1, M::CompositionMode_SourceOver}};
    for (const auto& [modo, atteso] : casi)
        EXPECT_EQ(ModoFusioneImmagine(modo), atteso) << modo;
    EXPECT_DOUBLE_EQ(OpacitaImmagine(0), 1);
    EXPECT_DOUBLE_EQ(OpacitaImmagine(255), 0);
    EXPECT_DOUBLE_EQ(OpacitaImmagine(100), 155.0 / 255);
    EXPECT_DOUBLE_EQ(OpacitaImmagine(300), 0);
    EXPECT_DOUBLE_EQ(OpacitaImmagine(-20), 1);
}

// The magnifier's square stays inside the picture with its size; the pixel under the mouse
// counts columns from 1 and rows upwards from the bottom row 0.
TEST(SceltaPixelImmagine, QuadratoDentroEPixelSotto) {
    const struct {
        QRect Prima;
        int W, H;
        QRect Dopo;
    } casi[] = {
        {QRect(QPoint(480, 10), QPoint(579, 109)), 500, 400,
         QRect(QPoint(400, 10), QPoint(499, 109))},
        {QRect(QPoint(-20, -5), QPoint(79, 94)), 500, 400, QRect(QPoint(0, 0), QPoint(99, 99))},
        {QRect(QPoint(10, 350), QPoint(109, 449)), 500, 400,
         QRect(QPoint(10, 300), QPoint(109, 399))},
        {QRect(QPoint(10, 10), QPoint(109, 109)), 500, 110,
         QRect(QPoint(10, 10), QPoint(109, 109))},
        {QRect(QPoint(0, 0), QPoint(99, 99)), 50, 400, QRect(QPoint(0, 0), QPoint(49, 49))},
        {QRect(QPoint(0, 0), QPoint(99, 99)), 500, 60, QRect(QPoint(0, 0), QPoint(59, 59))}};
    for (const auto& caso : casi) {
        QRect q = caso.Prima;
        ControllaSelezione(q, caso.W, caso.H);
        EXPECT_EQ(q, caso.Dopo) << caso.W << "x" << caso.H;
    }
    const QRect q(0, 0, 100, 100);
    const struct {
        int X, Y, Lato, H;
        int PX, PY;
    } pixel[] = {
        {0, 0, 300, 400, 1, 399}, {299, 299, 300, 400, 99, 301}, {150, 30, 300, 200, 50, 190}};
    for (const auto& p : pixel) {
        const PixelScelto s = PixelDellaLente(p.X, p.Y, p.Lato, q, p.H);
        EXPECT_EQ(s.X, p.PX) << p.X;
        EXPECT_EQ(s.Y, p.PY) << p.Y;
    }
    // A click at (100, 60.25) of a view zoomed by 0.5: pixel (200, 120), the square around it;
    // pushed past the right edge of a 500 pixel picture it ends at 499.
    EXPECT_EQ(CentraSelezione(q, 100, 60.25, 0.5, 500, 400),
              QRect(QPoint(151, 71), QPoint(250, 170)));
    EXPECT_EQ(CentraSelezione(q, 245, 60, 0.5, 500, 400).right(), 499);
}

// The magnifier beside the view, right before left, as large as the room there allows; with
// too little room on both sides, whole on the screen's side away from the chosen square;
// vertically centred, never above the screen.
TEST(SceltaPixelImmagine, LenteAccantoAllaVista) {
    const QRect schermo(0, 0, 1920, 1080);
    const QSize extra(30, 40);
    const struct {
        QRect Vista;
        int Lato;
        QPoint Scelto;
        QPoint Posto;
        int LatoDato;
    } casi[] = {
        {QRect(100, 100, 800, 600), 500, QPoint(300, 300), QPoint(900, 270), 500},
        {QRect(1000, 100, 900, 600), 500, QPoint(1500, 300), QPoint(470, 270), 500},
        {QRect(455, 330, 1014, 350), 960, QPoint(600, 400), QPoint(0, 307), 425},
        {QRect(15, 15, 1890, 1050), 960, QPoint(1500, 300), QPoint(0, 40), 960},
        {QRect(15, 15, 1890, 1050), 960, QPoint(300, 300), QPoint(930, 40), 960},
        {QRect(15, 15, 1890, 1050), 1200, QPoint(300, 300), QPoint(850, 0), 1040},
    };
    for (const auto& caso : casi) {
        const GeometriaLente g =
            PosizioneLente(caso.Vista, caso.Lato, extra, 300, schermo, caso.Scelto);
        EXPECT_EQ(g.Posto, caso.Posto) << caso.Vista.x() << " " << caso.Scelto.x();
        EXPECT_EQ(g.Lato, caso.LatoDato) << caso.Vista.x() << " " << caso.Scelto.x();
    }
}

// "F", "F" with 12.5 and abc: the second value is refused, the dialog comes back with the
// caller's values; Annulla at a refusal gives up with the values untouched.
TEST_F(ImmaginiRasterTest, DueValoriControllatiPerTipo) {
    QString a = "1", b = "2";
    Ui.RisposteValori.enqueue(QStringList{"12.5", "abc"});
    Ui.Risposte.enqueue(IDOK);
    Ui.RisposteValori.enqueue(QStringList{"12.5", "7"});
    ASSERT_TRUE(InserisciDueValori("F", a, "f", b, "Rettangolo", "Dimensioni", "Base", "Altezza"));
    EXPECT_EQ(a, "12.5");
    EXPECT_EQ(b, "7");
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Il secondo valore inserito in Rettangolo non e' ammesso!\n"
                                    "Scegliere \"OK\" per reinserirlo oppure \"Annulla\" per "
                                    "uscire");
    ASSERT_EQ(Ui.FinestreValori.size(), 2);
    EXPECT_EQ(Ui.FinestreValori[0].Etichette, (QStringList{"Dimensioni", "Base", "Altezza"}));
    EXPECT_EQ(Ui.FinestreValori[1].Valori, (QStringList{"1", "2"}));

    Ui.Messaggi.clear();
    Ui.RisposteValori.enqueue(QStringList{"x", "3"});
    Ui.Risposte.enqueue(IDCANCEL);
    EXPECT_FALSE(InserisciDueValori("I", a, "T", b, "R", "", "", ""));
    EXPECT_EQ(a, "12.5");
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith("Il primo valore inserito in R non e' ammesso!"));
}

} // namespace

// A big picture seen reduced is drawn from a reduced copy of it. On a picture whose colour
// names its 8 × 8 cell, the screen matches pixel for pixel what the painter draws from the
// whole picture when straight, at reductions by 2 to 8; turned, the painter's rounding may
// pick the neighbouring cell on a few cell edges, never farther.
TEST(DisegnoImmaginiRidotte, UgualiAllaFiguraIntera) {
    constexpr int Lato = 2400; // 23 MB: above the weight drawn as it is
    QImage figura(Lato, Lato, QImage::Format_RGB32);
    for (int y = 0; y < Lato; ++y) {
        auto* riga = reinterpret_cast<QRgb*>(figura.scanLine(y));
        for (int x = 0; x < Lato; ++x)
            riga[x] = qRgb((x / 8) & 255, (y / 8) & 255, (x / 8 * 7 + y / 8) & 255);
    }
    InfoImmagini immagine;
    immagine.NomeFile = QStringLiteral("grande.png");
    immagine.Larghezza = immagine.Altezza = Lato;
    immagine.Bitmap = figura;
    const struct {
        double Scala, Gradi;
        int DiverseMassime;
    } casi[] = {{0.5, 0, 0}, {0.25, 0, 0}, {0.15, 0, 0}, {0.125, 0, 0}, {0.2, 30, 2500}};
    const auto vicine = [](int a, int b) {
        const int d = std::abs(a - b);
        return d <= 1 || d == 255;
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Scala);
        // Pixels to the screen as the drawing maps them: the rows upwards, then turned.
        const QTransform pixel = QTransform::fromScale(caso.Scala, -caso.Scala) *
                                 QTransform().rotate(caso.Gradi) *
                                 QTransform::fromTranslate(200, 500);
        QImage nostra(700, 700, QImage::Format_RGB32), attesa(700, 700, QImage::Format_RGB32);
        nostra.fill(Qt::black);
        attesa.fill(Qt::black);
        {
            QPainter pittore(&nostra);
            ASSERT_TRUE(DisegnaPixelImmagine(pittore, immagine, pixel, 0));
        }
        {
            QPainter pittore(&attesa);
            pittore.setTransform(pixel);
            pittore.drawImage(QPointF(0, 0), figura);
        }
        int diverse = 0, lontane = 0;
        for (int y = 0; y < attesa.height(); ++y)
            for (int x = 0; x < attesa.width(); ++x) {
                const QRgb a = nostra.pixel(x, y), b = attesa.pixel(x, y);
                if (a == b)
                    continue;
                ++diverse;
                lontane += b == qRgb(0, 0, 0) || !vicine(qRed(a), qRed(b)) ||
                           !vicine(qGreen(a), qGreen(b));
            }
        EXPECT_LE(diverse, caso.DiverseMassime);
        EXPECT_EQ(lontane, 0);
    }
}
