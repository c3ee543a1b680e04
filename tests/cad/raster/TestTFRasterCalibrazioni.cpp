// The raster calibrations driven from the image manager's buttons through their widgets, on
// one small picture made by the test.
#include "cad/input/CADInputPunti.h"
#include "cad/raster/CADGestioneImmagini.h"
#include "cad/raster/CADImmaginiRaster.h"
#include "cad/raster/TFImmaModifica.h"
#include "cad/raster/TFPropImm.h"
#include "cad/raster/TFRasterCalN.h"
#include "cad/raster/TFRasterCalPar.h"
#include "cad/raster/TFRasterCalProi.h"
#include "cad/raster/TFRasterCalibrazione.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImmaginiRaster.h"
#include "support/Dialoghi.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"
#include "support/ProgrammiEsterni.h"
#include "support/TestiInteri.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPolygonF>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace {

class CalibrazioniRaster : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        UltimaSchedaPrima = TFPropImm::UltimaScheda();
        TFPropImm::UltimaScheda() = 0;
    }
    void TearDown() override {
        Gestore.reset();
        StatoCAD.StatoComando.Comando = 0;
        TFPropImm::UltimaScheda() = UltimaSchedaPrima;
        TestConDisegno::TearDown();
    }

    // The picture every calibration works on: 2,000 × 1,000 pixels of four coloured
    // quarters, loaded as image 0 and shown in the manager.
    InfoImmagini& ApriFigura() {
        QImage figura(2000, 1000, QImage::Format_RGB32);
        figura.fill(qRgb(200, 40, 40));
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 2000; ++x)
                if ((x < 1000) != (y < 500))
                    figura.setPixel(x, y, qRgb(40, 40, 200));
        const QString file = CartellaProgramma + "foto.png";
        EXPECT_TRUE(figura.save(file));
        EXPECT_EQ(CaricaImmagine(file).Indice, 0);
        Gestore = std::make_unique<TFPropImm>();
        Gestore->RicostruisciSchede(0);
        Gestore->show();
        return *StatoCAD.ListaImmagini[0];
    }

    static void ParametriDiProva(InfoImmagini& im) {
        im.PuntiCalPar[0] = {"P1", 100, 100, 0, 0, 1};
        im.PuntiCalPar[1] = {"P2", 1100, 100, 0, 0, 1};
        im.PuntiCalPar[2] = {"P3", 1100, 600, 0, 0, 1};
    }

    static void Scrivi(TFRasterCalPar& d, const char* n1, const char* e1, const char* n3,
                       const char* e3) {
        d.NordP1->setText(n1);
        d.EstP1->setText(e1);
        d.NordP3->setText(n3);
        d.EstP3->setText(e3);
    }

    // A grid row: name, image North, image East, real North, real East, weight.
    using RigaGriglia = std::array<QString, 6>;
    static void Riempi(TFRasterCalN& d, const std::vector<RigaGriglia>& righe) {
        d.GP->setRowCount(static_cast<int>(righe.size()));
        for (int r = 0; r < static_cast<int>(righe.size()); ++r)
            for (int c = 0; c < 6; ++c)
                d.Scrivi(r, c, righe[r][c]);
    }
    static QString N(double v) { return QString::number(v, 'g', 17); }

    std::unique_ptr<TFPropImm> Gestore;
    int UltimaSchedaPrima = 0;
};

// The similarity of scale 0.25, turn 30 degrees (counter-clockwise) and origin E 1000 N 2000
// applied to image points.
void Similitudine(double x, double y, double& e, double& n) {
    const double a = 0.25 * std::cos(std::numbers::pi / 6),
                 b = 0.25 * std::sin(std::numbers::pi / 6);
    e = 1000 + a * x - b * y;
    n = 2000 + a * y + b * x;
}

// The sheet worked by hand: the computation offered, applied on Yes, and the manager's Ok
// places the picture there (origin, scale, upright). The picture is frozen meanwhile.
TEST_F(CalibrazioniRaster, TrePuntiApplicatiDalGestore) {
    InfoImmagini& im = ApriFigura();
    ParametriDiProva(im);
    QString etichettaP3, chiusura;
    QuandoAperto<TFRasterCalPar>([&](TFRasterCalPar& d) {
        etichettaP3 = d.cop3->text();
        Scrivi(d, "5000", "2000", "5100", "2200");
        Ui.Risposte.enqueue(IDYES);
        d.Calcola->click();
        chiusura = d.Annulla->text();
        d.Annulla->click();
    });
    Gestore->CalibraParamBt->click();
    EXPECT_EQ(etichettaP3, "Il punto P3 sul raster ha coordinate (600.00,1100.00)");
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Calibrazione raster per parametri");
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Variazione di scala Nord:  1: 0.200000\n"
                                    "Variazione di scala Est:  1: 0.200000\n"
                                    "Rotazione degli assi: 0.0000 g.\n"
                                    "Coordinata Nord di origine: 4980.000\n"
                                    "Coordinata Est di origine: 1980.000\n\n"
                                    "Applicare la deformazione all'immagine?");
    EXPECT_EQ(chiusura, "Chiudi");
    EXPECT_EQ(Gestore->Est->text(), "1980.000");
    EXPECT_EQ(Gestore->MoltY->currentText(), "0.200000");
    EXPECT_TRUE(im.Congelata);
    // The typed coordinates are kept with the picture only as the edits are left.
    EXPECT_EQ(im.PuntiCalPar[2].NordReale, 0);
    Gestore->OkButton->click();
    EXPECT_DOUBLE_EQ(im.OrigineE, 1980);
    EXPECT_DOUBLE_EQ(im.OrigineN, 4980);
    EXPECT_DOUBLE_EQ(im.ScalaE, 0.2);
    EXPECT_DOUBLE_EQ(im.ScalaN, 0.2);
    EXPECT_NEAR(im.Rotazione, RotazioneImmagineDiritta, 0.01);
}

// Each calibration closed with its Annulla or "Chiudi" leaves the manager's "Congela" as the
// user had it, and the manager gives that flag back to the picture on Ok as on Esc.
TEST_F(CalibrazioniRaster, CongelaDellUtenteDopoOgniCalibrazione) {
    InfoImmagini& im = ApriFigura();
    const struct {
        QPushButton* TFPropImm::*Pulsante;
        const char* Nome;
    } calibrazioni[] = {{&TFPropImm::CalibraNPBt, "N punti"},
                        {&TFPropImm::CalibraParamBt, "Parametri"},
                        {&TFPropImm::CalibraProiettiva, "4 punti"}};
    for (const auto& c : calibrazioni)
        for (const bool congelata : {false, true})
            for (const bool ok : {true, false}) {
                Gestore->show();
                Gestore->Congela->setChecked(congelata);
                bool chiusa = false;
                QuandoAppareDialogo(
                    [](QWidget* d) { return dynamic_cast<TFRasterCalibrazione*>(d) != nullptr; },
                    [&chiusa](QWidget* d) {
                        d->findChild<QPushButton*>("Annulla")->click();
                        chiusa = true;
                    });
                (Gestore.get()->*c.Pulsante)->click();
                ASSERT_TRUE(chiusa) << c.Nome;
                EXPECT_EQ(Gestore->Congela->isChecked(), congelata) << c.Nome;
                if (ok)
                    Gestore->OkButton->click();
                else
                    QTest::keyClick(Gestore.get(), Qt::Key_Escape);
                EXPECT_FALSE(Gestore->isVisible()) << c.Nome;
                EXPECT_EQ(im.Congelata, congelata) << c.Nome << " Ok " << ok;
            }
}

// Refusals say what is wrong and leave the manager as it was; No leaves it too; the
// preview lists the points and the result in the text window.
TEST_F(CalibrazioniRaster, TrePuntiRifiutiNoEAnteprima) {
    InfoImmagini& im = ApriFigura();
    ParametriDiProva(im);
    const struct {
        const char *n1, *e1, *n3, *e3, *messaggio;
    } casi[] = {
        {"0", "0", "0", "0", "Attenzione: tutti i valori sono uguali 0"},
        {"5000", "2000", "x", "2200", "Attenzione: coordinata Nord di P3 errata"},
        {"", "2000", "5100", "2200", "Attenzione: coordinata Nord di P1 errata"},
        {"5000", "2000", "5100", "2000", "Attenzione: P1 e P3 devono differire in Est e in Nord"},
    };
    QStringList messaggi;
    QStringList anteprima;
    QString titoloAnteprima, chiave;
    QuandoAperto<TFRasterCalPar>([&](TFRasterCalPar& d) {
        for (const auto& c : casi) {
            Ui.Messaggi.clear();
            Scrivi(d, c.n1, c.e1, c.n3, c.e3);
            d.Calcola->click();
            messaggi << (Ui.Messaggi.size() == 1 ? Ui.Messaggi[0].Testo : QString("?"));
        }
        Scrivi(d, "5000", "2000", "5100", "2200");
        Ui.Risposte.enqueue(IDNO);
        d.Calcola->click();
        d.Anteprima->click();
        if (!Ui.FinestreTesto.isEmpty()) {
            anteprima = Ui.FinestreTesto[0].Righe;
            titoloAnteprima = Ui.FinestreTesto[0].Titolo;
            chiave = Ui.FinestreTesto[0].Chiave;
        }
        d.Annulla->click();
    });
    Gestore->Est->setText("7");
    Gestore->CalibraParamBt->click();
    for (size_t i = 0; i < std::size(casi); ++i)
        EXPECT_EQ(messaggi.value(i), casi[i].messaggio);
    EXPECT_EQ(Gestore->Est->text(), "7");
    EXPECT_EQ(titoloAnteprima, "CALIBRAZIONE RASTER PER PARAMETRI");
    EXPECT_EQ(chiave, "IMGADJ_CROSS");
    const QStringList attese = {"",
                                "CALIBRAZIONE RASTER PER PARAMETRI",
                                "",
                                "IMMAGINE:",
                                im.NomeFile.toLower(),
                                "",
                                "PUNTI DI RIFERIMENTO RASTER:",
                                "Il punto P1 sul raster ha coordinate (N,E)=(100.00,100.00)",
                                "Il punto P2 sul raster ha coordinate (N,E)=(100.00,1100.00)",
                                "Il punto P3 sul raster ha coordinate (N,E)=(600.00,1100.00)",
                                "",
                                "PUNTI DI RIFERIMENTO REALI:",
                                "Il punto P1 ha coordinate reali (N,E)=(0.000,0.000)",
                                "Il punto derivato P2 ha coordinate reali (N,E)=(0.000,0.000)",
                                "Il punto P3 ha coordinate reali (N,E)=(0.000,0.000)",
                                "",
                                "RISULTATI DEL CALCOLO:",
                                "Variazione di scala Nord:  1: 0.200000",
                                "Variazione di scala Est:  1: 0.200000",
                                "Rotazione degli assi: 0.0000 g.",
                                "Coordinata Nord di origine: 4980.000",
                                "Coordinata Est di origine: 1980.000"};
    EXPECT_EQ(anteprima, attese);
}

// Points of the national grid kept with the picture, and one typed afterwards, show whole in
// the N-point grid as soon as they are there, not only after Calcola.
TEST_F(CalibrazioniRaster, NPuntiColonneLargheQuantoIValori) {
    InfoImmagini& im = ApriFigura();
    im.PuntiCalNP = {{"A", 100, 200, 680045.925, 4950116.25, 1},
                     {"B", 1900, 800, 680318.775, 4950273.915, 1}};
    QStringList tagliateAllApertura, tagliateDopoLaScrittura;
    QuandoAperto<TFRasterCalN>([&](TFRasterCalN& d) {
        tagliateAllApertura = ColonneTagliate(d.GP);
        d.Scrivi(1, 5, "12345678.125");
        d.Scrivi(0, 2, "123456789");
        tagliateDopoLaScrittura = ColonneTagliate(d.GP);
        d.Annulla->click();
    });
    Gestore->CalibraNPBt->click();
    EXPECT_TRUE(tagliateAllApertura.isEmpty()) << tagliateAllApertura.join(' ').toStdString();
    EXPECT_TRUE(tagliateDopoLaScrittura.isEmpty())
        << tagliateDopoLaScrittura.join(' ').toStdString();
}

// Picture points that fix no rectangle (two on one pixel, all three on one line) or fix one
// only mirrored (taken clockwise) are refused with a message naming them, before any question: the
// manager's fields and the picture's placement stay as they were, on Ok too.
TEST_F(CalibrazioniRaster, TrePuntiCoincidentiOAllineatiRifiutati) {
    InfoImmagini& im = ApriFigura();
    im.OrigineE = 1500000.25;
    im.ScalaE = 0.5;
    Gestore->RicostruisciSchede(0);
    const InfoImmagini prima = im;
    const QString campiPrima[] = {Gestore->Est->text(), Gestore->MoltX->currentText(),
                                  Gestore->Angolo->currentText()};
    const struct {
        const char* Caso;
        double X1, Y1, X2, Y2, X3, Y3;
        const char* Messaggio;
    } casi[] = {
        {"P2 sul pixel di P1", 100, 100, 100, 100, 1100, 600,
         "Attenzione: P1 e P2 coincidono sul raster"},
        {"P3 sul pixel di P1", 100, 100, 1100, 100, 100, 100,
         "Attenzione: P1 e P3 coincidono sul raster"},
        {"P3 sul pixel di P2", 100, 100, 1100, 100, 1100, 100,
         "Attenzione: P2 e P3 coincidono sul raster"},
        {"P3 sulla retta di P1 e P2", 100, 100, 1100, 100, 1900, 100,
         "Attenzione: P1, P2 e P3 sono allineati sul raster"},
        {"allineati di sbieco", 100, 100, 600, 350, 1100, 600,
         "Attenzione: P1, P2 e P3 sono allineati sul raster"},
        // P3 south of P1 on the picture but north of it on the drawing: only a mirror fits.
        {"presi in senso orario", 200, 1450, 2200, 1450, 2200, 150,
         "Attenzione: P1, P2 e P3 sono in senso orario sul raster: vanno presi in senso "
         "antiorario"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Caso);
        im.PuntiCalPar[0] = {"P1", c.X1, c.Y1, 0, 0, 1};
        im.PuntiCalPar[1] = {"P2", c.X2, c.Y2, 0, 0, 1};
        im.PuntiCalPar[2] = {"P3", c.X3, c.Y3, 0, 0, 1};
        Ui.Messaggi.clear();
        QString chiusura;
        QuandoAperto<TFRasterCalPar>([&](TFRasterCalPar& d) {
            Scrivi(d, "4950116.25", "680061.4", "4950273.915", "680318.775");
            d.Calcola->click();
            d.Anteprima->click();
            chiusura = d.Annulla->text();
            d.Annulla->click();
        });
        Gestore->show();
        Gestore->CalibraParamBt->click();
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi << m.Testo;
        EXPECT_EQ(testi, QStringList(2, c.Messaggio));
        EXPECT_TRUE(Ui.FinestreTesto.isEmpty());
        EXPECT_EQ(chiusura, "Annulla");
        EXPECT_EQ(Gestore->Est->text(), campiPrima[0]);
        EXPECT_EQ(Gestore->MoltX->currentText(), campiPrima[1]);
        EXPECT_EQ(Gestore->Angolo->currentText(), campiPrima[2]);
        Gestore->OkButton->click();
        EXPECT_EQ(im.OrigineE, prima.OrigineE);
        EXPECT_EQ(im.OrigineN, prima.OrigineN);
        EXPECT_EQ(im.ScalaE, prima.ScalaE);
        EXPECT_EQ(im.ScalaN, prima.ScalaN);
        EXPECT_EQ(im.Rotazione, prima.Rotazione);
    }
}

// The placement a three-point calibration applies, from P1 and P3 held at full precision, four
// decimals kept with the picture or picked on the drawing, while the fields show three: every
// corner of the picture within 1e-6 px of GDAL's affine through the same three points
// (gdaltransform -order 1, P2 at the North of P1 and the East of P3), on the national grid.
// The picture points kept are those of a sheet turned 12.5 gon clockwise on the scanner with
// pixels of 0.2 m on the ground, worked out from that placement; those of the picks on the
// drawing are an upright rectangle, which fits any real one.
TEST_F(CalibrazioniRaster, TrePuntiDaiValoriTenutiComeGdal) {
    const double e1 = 1512370.3704, n1 = 5034465.3517, e3 = 1512673.0249, n3 = 5034586.4098;
    // The pixel (from the lower left, y upward) of a real point on that turned sheet.
    const auto pixel = [](double e, double n) {
        const double a = 12.5 * std::numbers::pi / 200;
        const double de = e - 1512300.25, dn = n - 5034400.75;
        return std::pair((de * std::cos(a) - dn * std::sin(a)) / 0.2,
                         (de * std::sin(a) + dn * std::cos(a)) / 0.2);
    };
    const auto [x1, y1] = pixel(e1, n1);
    const auto [x2, y2] = pixel(e3, n1);
    const auto [x3, y3] = pixel(e3, n3);
    const struct {
        const char* Caso;
        bool DalDisegno;
        std::array<InfoImgPtCal, 3> Punti;
    } casi[] = {
        {"tenuti con quattro decimali",
         false,
         {{{"P1", x1, y1, e1, n1, 1}, {"P2", x2, y2, 0, 0, 1}, {"P3", x3, y3, e3, n3, 1}}}},
        {"presi sul disegno",
         true,
         {{{"P1", 150, 100, 0, 0, 1}, {"P2", 1650, 100, 0, 0, 1}, {"P3", 1650, 900, 0, 0, 1}}}}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        Gestore.reset();
        StatoCAD.ListaImmagini.clear();
        InfoImmagini& im = ApriFigura();
        im.PuntiCalPar = caso.Punti;
        Gestore->RicostruisciSchede(0);
        QString testoEstP1;
        const auto calcola = [&](TFRasterCalPar& d) {
            testoEstP1 = d.EstP1->text();
            // The user goes through the four fields, leaving each with Enter.
            for (QLineEdit* campo : {d.NordP1, d.EstP1, d.NordP3, d.EstP3}) {
                campo->setFocus();
                QTest::keyClick(campo, Qt::Key_Return);
            }
            Ui.Risposte.enqueue(IDYES);
            d.Calcola->click();
            d.Annulla->click();
        };
        if (caso.DalDisegno) {
            PreparaVista(400, 300, 0.8437, 1512300.1234, 5034400.5678);
            QuandoAperto<TFRasterCalPar>([](TFRasterCalPar& d) { d.SelDaGrafica->click(); });
            Gestore->CalibraParamBt->click();
            SelezionaPuntoCalibrazione3P(83, 251, 0);
            QuandoAperto<TFRasterCalPar>(calcola);
            QuandoAperto<TFPropImm>([](TFPropImm& g) { g.OkButton->click(); });
            SelezionaPuntoCalibrazione3P(367, 93, 0);
        } else {
            QuandoAperto<TFRasterCalPar>(calcola);
            Gestore->CalibraParamBt->click();
            Gestore->OkButton->click();
        }
        const InfoImgPtCal &p1 = im.PuntiCalPar[0], &p2 = im.PuntiCalPar[1],
                           &p3 = im.PuntiCalPar[2];
        EXPECT_EQ(testoEstP1, QString::number(p1.EstReale, 'f', 3));
        EXPECT_NE(p1.EstReale, testoEstP1.toDouble());
        if (!caso.DalDisegno) {
            EXPECT_EQ(p1.EstReale, e1);
        }
        const auto gcp = [](const InfoImgPtCal& p, double e, double n) {
            return QStringList{"-gcp", QString::number(p.XImmagine, 'f', 10),
                               QString::number(1000 - p.YImmagine, 'f', 10),
                               QString::number(e, 'f', 10), QString::number(n, 'f', 10)};
        };
        const std::vector<std::array<double, 3>> angoli = {
            {0, 1000, 0}, {0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}};
        const auto gdal = CalcoloEsterno(
            "gdaltransform",
            QStringList{"-output_xy", "-order", "1"} + gcp(p1, p1.EstReale, p1.NordReale) +
                gcp(p2, p3.EstReale, p1.NordReale) + gcp(p3, p3.EstReale, p3.NordReale),
            angoli);
        const QTransform mondo = PixelImmagineAMondo(im);
        for (size_t k = 0; k < angoli.size(); ++k) {
            ASSERT_EQ(gdal[k].size(), 2u) << "gdaltransform (Debian gdal-bin) non disponibile";
            const QPointF angolo = mondo.map(QPointF(angoli[k][0], angoli[k][1]));
            EXPECT_LT(std::hypot(angolo.x() - gdal[k][0], angolo.y() - gdal[k][1]) /
                          std::min(im.ScalaE, im.ScalaN),
                      1e-6)
                << "angolo " << k;
        }
    }
}

// P1 and P3 picked on the drawing: the dialog and the manager close, command 711 takes the
// two clicks into the picture's record, and the dialog then the manager come back with them.
TEST_F(CalibrazioniRaster, TrePuntiPresiSulDisegno) {
    InfoImmagini& im = ApriFigura();
    ParametriDiProva(im);
    PreparaVista(400, 300, 0.5, 1000, 2000);
    QuandoAperto<TFRasterCalPar>([](TFRasterCalPar& d) { d.SelDaGrafica->click(); });
    Gestore->CalibraParamBt->click();
    EXPECT_FALSE(Gestore->isVisible());
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 711);
    EXPECT_TRUE(
        Ui.Righe.contains("CALIBRAZIONE RASTER CON PARAMETRI: Inserire il punto P1 (e,n,q)"));
    const PuntoComando3D p1 = PuntoDaPixel(40, 250), p3 = PuntoDaPixel(300, 60);
    SelezionaPuntoCalibrazione3P(40, 250, 0);
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    EXPECT_NEAR(im.PuntiCalPar[0].EstReale, p1.X, 1e-9);
    EXPECT_NEAR(im.PuntiCalPar[0].NordReale, p1.Y, 1e-9);
    EXPECT_GE(CercaLayer("ADJ_GRID", StatoCAD.ListaLayer), 0);
    QString edit3, edit4;
    QuandoAperto<TFRasterCalPar>([&](TFRasterCalPar& d) {
        edit3 = d.NordP3->text();
        edit4 = d.EstP3->text();
        d.Annulla->click();
    });
    bool gestoreRiaperto = false;
    QuandoAperto<TFPropImm>([&](TFPropImm& g) {
        gestoreRiaperto = g.TabControl1->currentIndex() == 0;
        g.OkButton->click();
    });
    SelezionaPuntoCalibrazione3P(300, 60, 0);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(edit3, QString::asprintf("%.3f", p3.Y));
    EXPECT_EQ(edit4, QString::asprintf("%.3f", p3.X));
    EXPECT_TRUE(gestoreRiaperto);
    EXPECT_NEAR(im.PuntiCalPar[2].NordReale, p3.Y, 1e-9);
}

// Five exact points of a known similarity (and a sixth row with no real East, unused): the
// fit gives it back, residuals 0.000, the rows after the unused one get their results; on
// Yes and the manager's Ok the picture's drawn corners carry every pixel onto the fit's place.
TEST_F(CalibrazioniRaster, NPuntiEsattiApplicatiAlDisegno) {
    InfoImmagini& im = ApriFigura();
    const double pixel[6][2] = {{0, 0},    {2000, 0},  {2000, 1000},
                                {0, 1000}, {700, 300}, {1500, 800}};
    std::vector<RigaGriglia> righe;
    for (int i = 0; i < 6; ++i) {
        double e = 0, n = 0;
        Similitudine(pixel[i][0], pixel[i][1], e, n);
        righe.push_back({"", N(pixel[i][1]), N(pixel[i][0]), N(n), i == 2 ? "" : N(e), ""});
    }
    QStringList scarti, calcolati;
    int colonne = 0;
    QuandoAperto<TFRasterCalN>([&](TFRasterCalN& d) {
        Riempi(d, righe);
        Ui.Risposte.enqueue(IDYES);
        d.Calcola->click();
        colonne = d.GP->columnCount();
        for (int r = 0; r < 6; ++r) {
            scarti << d.Testo(r, 8);
            calcolati << d.Testo(r, 7);
        }
        d.Annulla->click();
    });
    Gestore->CalibraNPBt->click();
    EXPECT_EQ(colonne, 11);
    EXPECT_EQ(scarti, QStringList({"0.000", "0.000", "", "0.000", "0.000", "0.000"}));
    double e5 = 0, n5 = 0;
    Similitudine(1500, 800, e5, n5);
    EXPECT_EQ(calcolati[5], QString::asprintf("%.3f", e5));
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.back().Titolo, "Rototraslazione baricentrica");
    EXPECT_TRUE(
        Ui.Messaggi.back().Testo.startsWith("Variazione di scala esistente:  1: 0.250000\n"
                                            "Variazione di scala da applicare:  1: 0.250000\n"))
        << Ui.Messaggi.back().Testo.toStdString();
    Gestore->OkButton->click();
    // The record keeps the six rows, the unused one too.
    ASSERT_EQ(im.PuntiCalNP.size(), 6u);
    EXPECT_EQ(im.PuntiCalNP[4].XImmagine, 700);
    double v[8];
    CalcolaVerticiImmagine(0, v, 0);
    for (const auto& p : pixel) {
        const double x = p[0] / im.Larghezza, y = p[1] / im.Altezza;
        const double e = v[0] + x * (v[6] - v[0]) + y * (v[2] - v[0]);
        const double n = v[1] + x * (v[7] - v[1]) + y * (v[3] - v[1]);
        double ea = 0, na = 0;
        Similitudine(p[0], p[1], ea, na);
        EXPECT_NEAR(e, ea, 0.002) << p[0] << "," << p[1];
        EXPECT_NEAR(n, na, 0.002) << p[0] << "," << p[1];
    }
}

// The question and the report give the rotation in the user's angle unit, with its sign: the
// picture turned 30° counter-clockwise has its upward edge at 120° from East, i.e. 133.3333
// gon, 2.0944 rad.
TEST_F(CalibrazioniRaster, NPuntiRotazioneNellUnitaDellUtente) {
    ApriFigura();
    std::vector<RigaGriglia> righe;
    for (const auto& p : {std::array<double, 2>{0, 0}, {2000, 0}, {700, 900}}) {
        double e = 0, n = 0;
        Similitudine(p[0], p[1], e, n);
        righe.push_back(
            {"", N(p[1]), N(p[0]), QString::number(n, 'f', 4), QString::number(e, 'f', 4), ""});
    }
    const struct {
        double Fattore;
        const char* Riga;
    } casi[] = {{std::numbers::pi / 200, "Rotazione degli assi: 133.3333 g."},
                {std::numbers::pi / 180, "Rotazione degli assi: 120.0000°"},
                {1, "Rotazione degli assi: 2.0944 rad"}};
    for (const auto& caso : casi) {
        StatoCAD.FattoreAngoli = caso.Fattore;
        Ui.Messaggi.clear();
        Ui.StampeTesto.clear();
        QuandoAperto<TFRasterCalN>([&](TFRasterCalN& d) {
            Riempi(d, righe);
            Ui.Risposte.enqueue(IDNO);
            d.Calcola->click();
            d.Stampa->click();
            d.Annulla->click();
        });
        Gestore->CalibraNPBt->click();
        ASSERT_FALSE(Ui.Messaggi.isEmpty()) << caso.Riga;
        EXPECT_EQ(Ui.Messaggi[0].Testo.split('\n').value(2), QString::fromUtf8(caso.Riga));
        ASSERT_EQ(Ui.StampeTesto.size(), 1);
        EXPECT_TRUE(Ui.StampeTesto[0].Righe.contains(QString::fromUtf8(caso.Riga)))
            << Ui.StampeTesto[0].Righe.join('\n').toStdString();
    }
}

// Six noisy points weighted 1 to 6: the applied origin and scale and every residual are those
// of numpy's least squares on the same rows.
TEST_F(CalibrazioniRaster, NPuntiPonderatiComeNumpy) {
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato: ./zov lo installa";
    ApriFigura();
    const double pixel[6][2] = {{10, 20},    {250, 35},  {180, 300},
                                {1900, 160}, {900, 900}, {300, 280}};
    const double rumore[6][2] = {{0.03, -0.02},  {-0.05, 0.01}, {0.02, 0.04},
                                 {-0.01, -0.03}, {0.04, 0.02},  {-0.02, 0.05}};
    std::vector<RigaGriglia> righe;
    QStringList perNumpy;
    for (int i = 0; i < 6; ++i) {
        double e = 0, n = 0;
        Similitudine(pixel[i][0], pixel[i][1], e, n);
        e += rumore[i][1];
        n += rumore[i][0];
        righe.push_back({QString("Q%1").arg(i), N(pixel[i][1]), N(pixel[i][0]), N(n), N(e),
                         QString::number(i + 1)});
        perNumpy
            << QString("%1,%2,%3,%4,%5").arg(N(pixel[i][1]), N(pixel[i][0]), N(n), N(e)).arg(i + 1);
    }
    const QStringList numpy =
        QString::fromUtf8(EseguiScriptDati("rototraslazione_numpy.py", {perNumpy.join(';')}))
            .split(' ');
    ASSERT_EQ(numpy.size(), 4);
    const double a = numpy[0].toDouble(), b = numpy[1].toDouble();
    const double tN = numpy[2].toDouble(), tE = numpy[3].toDouble();
    QStringList scarti;
    QuandoAperto<TFRasterCalN>([&](TFRasterCalN& d) {
        Riempi(d, righe);
        d.PesiPonderati->setChecked(true);
        Ui.Risposte.enqueue(IDYES);
        d.Calcola->click();
        for (int r = 0; r < 6; ++r)
            scarti << d.Testo(r, 8);
        d.Annulla->click();
    });
    Gestore->CalibraNPBt->click();
    EXPECT_EQ(Gestore->Est->text(), QString::asprintf("%.3f", tE));
    EXPECT_EQ(Gestore->Nord->text(), QString::asprintf("%.3f", tN));
    EXPECT_EQ(Gestore->MoltX->currentText(), QString::asprintf("%.6f", std::hypot(a, b)));
    for (int i = 0; i < 6; ++i) {
        const double y = pixel[i][1], x = pixel[i][0];
        const double e = tE + a * x - b * y, n = tN + a * y + b * x;
        EXPECT_EQ(scarti.value(i),
                  QString::asprintf(
                      "%.3f", std::hypot(e - righe[i][4].toDouble(), n - righe[i][3].toDouble())))
            << i;
    }
}

// Rigid on data scaled 2: the scale found and the one applied; the refusals name what is
// wrong and compute nothing; the report before and after a computation.
TEST_F(CalibrazioniRaster, NPuntiRigidaRifiutiERapporto) {
    InfoImmagini& im = ApriFigura();
    const std::vector<RigaGriglia> doppia = {{"A", "0", "0", "100", "100", "1"},
                                             {"B", "0", "10", "120", "100", "1"},
                                             {"C", "10", "10", "120", "80", "1"}};
    const struct {
        const char* caso;
        std::vector<RigaGriglia> righe;
        bool ponderata;
        const char* messaggio;
    } rifiuti[] = {
        {"un punto",
         {{"A", "0", "0", "100", "100", "1"}, {"B", "0", "10", "", "100", "1"}},
         false,
         "Attenzione: numero di punti insufficiente per l'elaborazione"},
        {"pesi vuoti",
         {{"A", "0", "0", "100", "100", ""}, {"B", "0", "10", "120", "100", ""}},
         true,
         "Attenzione: numero di punti insufficiente per l'elaborazione"},
        {"peso 2.5",
         {{"A", "0", "0", "100", "100", "1"}, {"B", "0", "10", "120", "100", "2.5"}},
         true,
         "Attenzione: valore non valido alla riga 2"},
        {"peso -1",
         {{"A", "0", "0", "100", "100", "-1"}, {"B", "0", "10", "120", "100", "1"}},
         true,
         "Attenzione: valore non valido alla riga 1"},
        {"peso x",
         {{"A", "0", "0", "100", "100", "x"}, {"B", "0", "10", "120", "100", "1"}},
         true,
         "Attenzione: valore non valido alla riga 1"},
        {"immagine vuota",
         {{"A", "0", "0", "100", "100", "1"}, {"B", "", "10", "120", "100", "1"}},
         false,
         "Attenzione: valore non valido alla riga 2"},
        {"punti immagine uguali",
         {{"A", "5", "5", "100", "100", "1"}, {"B", "5", "5", "120", "100", "1"}},
         false,
         "Attenzione!! Impossibile effettuare il calcolo. Verificare che:\n"
         "- i punti noti siano almeno 2;\n"
         "- i punti noti non siano tutti paralleli agli assi N/E;"},
    };
    QStringList messaggi, primoRapporto, secondoRapporto, domanda;
    int colonneDopoRifiuti = 0;
    QuandoAperto<TFRasterCalN>([&](TFRasterCalN& d) {
        for (const auto& c : rifiuti) {
            Ui.Messaggi.clear();
            Riempi(d, c.righe);
            d.PesiPonderati->setChecked(c.ponderata);
            d.PesiSemplici->setChecked(!c.ponderata);
            d.Calcola->click();
            messaggi << (Ui.Messaggi.size() == 1 ? Ui.Messaggi[0].Testo : QString("?"));
        }
        colonneDopoRifiuti = d.GP->columnCount();
        d.PesiSemplici->setChecked(true);
        Riempi(d, doppia);
        d.Stampa->click();
        d.ScalaRigida->setChecked(true);
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(IDNO);
        d.Calcola->click();
        if (!Ui.Messaggi.isEmpty())
            domanda = Ui.Messaggi[0].Testo.split('\n');
        d.Stampa->click();
        d.Annulla->click();
    });
    Gestore->Est->setText("7");
    Gestore->CalibraNPBt->click();
    for (size_t i = 0; i < std::size(rifiuti); ++i)
        EXPECT_EQ(messaggi.value(i), rifiuti[i].messaggio) << rifiuti[i].caso;
    EXPECT_EQ(colonneDopoRifiuti, 6);
    EXPECT_EQ(domanda.mid(0, 2), QStringList({"Variazione di scala esistente:  1: 2.000000",
                                              "Variazione di scala da applicare:  1: 1.000000"}));
    EXPECT_EQ(Gestore->Est->text(), "7");
    ASSERT_EQ(Ui.StampeTesto.size(), 2);
    const QStringList prima = Ui.StampeTesto[0].Righe, dopo = Ui.StampeTesto[1].Righe;
    ASSERT_GE(prima.size(), 19);
    EXPECT_EQ(prima[0].trimmed(), "§S§9");
    EXPECT_EQ(prima[1], "§C§1§PUNTO§6§S§000§");
    EXPECT_EQ(prima[9], "§C§9§SCARTO§9§D§000§");
    EXPECT_EQ(prima[11], "ROTOTRASLAZIONE BARICENTRICA DI " + im.NomeFile.toUpper());
    EXPECT_EQ(prima[14], "Variazione potenziale di scala 1: ");
    EXPECT_EQ(dopo[14], "Variazione potenziale di scala 1: 2.000000");
    EXPECT_EQ(dopo[15], "Variazione di scala applicata 1: 1.000000:");
    EXPECT_EQ(prima.mid(20),
              QStringList({"§1§0§0§100§100§1§§§", "§2§0§10§120§100§1§§§", "§3§10§10§120§80§1§§§"}));
    EXPECT_EQ(dopo[21].split("§").size(), 10);
}

// Annulla right after opening keeps the picture's points as they were.
TEST_F(CalibrazioniRaster, NPuntiAnnullaRiscriveGliStessiPunti) {
    InfoImmagini& im = ApriFigura();
    im.PuntiCalNP = {{"A", 12.5, 7, 1000.125, 2000.0625, 3}, {"", 0, 0, 0, 0, 0}};
    const auto prima = im.PuntiCalNP;
    QuandoAperto<TFRasterCalN>([](TFRasterCalN& d) { d.Annulla->click(); });
    Gestore->CalibraNPBt->click();
    ASSERT_EQ(im.PuntiCalNP.size(), prima.size());
    for (size_t i = 0; i < prima.size(); ++i) {
        EXPECT_EQ(im.PuntiCalNP[i].Nome, prima[i].Nome);
        EXPECT_EQ(im.PuntiCalNP[i].XImmagine, prima[i].XImmagine);
        EXPECT_EQ(im.PuntiCalNP[i].YImmagine, prima[i].YImmagine);
        EXPECT_EQ(im.PuntiCalNP[i].EstReale, prima[i].EstReale);
        EXPECT_EQ(im.PuntiCalNP[i].NordReale, prima[i].NordReale);
        EXPECT_EQ(im.PuntiCalNP[i].Peso, prima[i].Peso);
    }
}

// Real points picked on the drawing fill the first rows without them, named on the way;
// the right button brings the dialog back, then the manager.
TEST_F(CalibrazioniRaster, NPuntiPresiSulDisegno) {
    InfoImmagini& im = ApriFigura();
    im.PuntiCalNP = {{"A", 10, 10, 0, 0, 1}, {"", 20, 20, 0, 0, 1}};
    PreparaVista(400, 300, 0.5, 1000, 2000);
    QuandoAperto<TFRasterCalN>([](TFRasterCalN& d) {
        // The stored zeros read as typed values: emptied, the rows are free.
        for (int r = 0; r < 2; ++r)
            for (int c = 3; c < 6; ++c)
                d.Scrivi(r, c, "");
        d.SelDaGrafica->click();
    });
    Gestore->CalibraNPBt->click();
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 710);
    EXPECT_TRUE(Ui.Righe.contains("CALIBRAZIONE RASTER CON N PUNTI: Inserire il punto A (e,n,q)"));
    // Hidden while its points are picked; the manager shown after has the user's flag.
    EXPECT_TRUE(im.Congelata);
    // Taken before the manager's Ok, which zooms the view onto the drawing.
    const PuntoComando3D p = PuntoDaPixel(300, 60);
    SelezionaPuntoCalibrazioneN(40, 250, 0);
    SelezionaPuntoCalibrazioneN(300, 60, 0);
    EXPECT_TRUE(
        Ui.Righe.contains("Premere il tasto destro per finire. Inserire il punto P3 (e,n,q)"));
    EXPECT_GE(CercaLayer("ADJ_NPT", StatoCAD.ListaLayer), 0);
    QStringList riga2;
    int righe = 0;
    QuandoAperto<TFRasterCalN>([&](TFRasterCalN& d) {
        righe = d.GP->rowCount();
        for (int c = 0; c < 5; ++c)
            riga2 << d.Testo(1, c);
        d.Annulla->click();
    });
    bool congelaMostrato = true;
    QuandoAperto<TFPropImm>([&congelaMostrato](TFPropImm& g) {
        congelaMostrato = g.Congela->isChecked();
        g.OkButton->click();
    });
    SelezionaPuntoCalibrazioneN(0, 0, 1);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_FALSE(congelaMostrato);
    EXPECT_FALSE(im.Congelata);
    EXPECT_EQ(righe, 2);
    EXPECT_EQ(riga2, QStringList({"P2", "20", "20", QString::asprintf("%.3f", p.Y),
                                  QString::asprintf("%.3f", p.X)}));
    EXPECT_EQ(im.PuntiCalNP[1].Nome, "P2");
}

// The four-point calibration's sheet: a 40 × 30 m board of 5 m squares, red and blue, on
// green ground, photographed at a slant onto a 400 × 300 picture by a homography Qt builds
// (East, North to column, row from the top).
constexpr QRgb Rosso = 0xFFC82828, Blu = 0xFF2828C8, Prato = 0xFF00A000, BiancoOpaco = 0xFFFFFFFF;

QTransform Fotografia() {
    QTransform t;
    EXPECT_TRUE(QTransform::quadToQuad(QPolygonF({{0, 0}, {40, 0}, {40, 30}, {0, 30}}),
                                       QPolygonF({{50, 270}, {370, 285}, {320, 20}, {80, 40}}), t));
    return t;
}

QRgb ColoreScacchiera(double e, double n) {
    if (e < 0 || e >= 40 || n < 0 || n >= 30)
        return Prato;
    return (static_cast<int>(std::floor(e / 5)) + static_cast<int>(std::floor(n / 5))) % 2 ? Rosso
                                                                                           : Blu;
}

// How far a world place lies from the nearest edge of a square or of the board.
double DistanzaDaiBordi(double e, double n) {
    const auto daMultiplo = [](double v) { return std::abs(v - 5 * std::round(v / 5)); };
    return std::min(daMultiplo(e), daMultiplo(n));
}

class CalibrazioneQuattroPunti : public CalibrazioniRaster {
  protected:
    InfoImmagini& ApriFotografia() {
        const QTransform inversa = Fotografia().inverted();
        QImage foto(400, 300, QImage::Format_RGB32);
        for (int r = 0; r < 300; ++r)
            for (int c = 0; c < 400; ++c) {
                const QPointF mondo = inversa.map(QPointF(c, r));
                foto.setPixel(c, r, ColoreScacchiera(mondo.x(), mondo.y()));
            }
        const QString file = CartellaProgramma + "foto.png";
        EXPECT_TRUE(foto.save(file));
        EXPECT_EQ(CaricaImmagine(file).Indice, 0);
        Gestore = std::make_unique<TFPropImm>();
        Gestore->RicostruisciSchede(0);
        Gestore->show();
        return *StatoCAD.ListaImmagini[0];
    }

    // The board's corners as picked on the picture, in the order the rectangle's size asks
    // (lower left, lower right, upper right, upper left): column from 1, rows from the bottom.
    static void PuntiImmagine(TFRasterCalProi& d) {
        const QTransform t = Fotografia();
        const QPointF angoli[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
        for (int r = 0; r < 4; ++r) {
            const QPointF p = t.map(angoli[r]);
            d.Scrivi(r, 1, N(300 - p.y() - 1));
            d.Scrivi(r, 2, N(p.x() + 1));
        }
    }

    // The sheet's points with the size typed, the options given, then "Crea immagine".
    void Crea(bool ritaglia, bool antialias, const char* densita, bool bilineare = false) {
        QuandoAperto<TFRasterCalProi>(
            [this, ritaglia, antialias, densita, bilineare](TFRasterCalProi& d) {
                PuntiImmagine(d);
                Ui.RisposteValori.enqueue(QStringList{"40", "30"});
                d.BtLxH->click();
                d.CBRitaglia->setChecked(ritaglia);
                d.Interpola->setChecked(antialias);
                d.CBScalaUtente->setEditText(densita);
                (bilineare ? d.Bilineare : d.Proiettiva)->setChecked(true);
                d.BtCreaImg->click();
            });
        Gestore->CalibraProiettiva->click();
    }

    // The new picture read back from its file, with its world place from the image record.
    struct Rettificata {
        QImage Figura;
        double E = 0, NAlto = 0, Pixel = 0;
        // The world place of the pixel at column i, row j (its integer position).
        QPointF Mondo(int i, int j) const { return {E + i * Pixel, NAlto - j * Pixel}; }
    };
    static Rettificata Ultima() {
        const InfoImmagini& im = *StatoCAD.ListaImmagini.back();
        Rettificata r{QImage(im.NomeFile).convertToFormat(QImage::Format_RGB32), im.OrigineE, 0,
                      im.ScalaE};
        r.NAlto = im.OrigineN + im.Altezza * im.ScalaN;
        return r;
    }
};

// With "Ritaglia" the board fills the new picture exactly: 400 × 300 pixels of 0.1 m from
// (0, 0), each pixel away from an edge the colour of its square; the file takes the first
// free number beside the picture and is a 24-bit BMP to GDAL; the new image carries the points
// and options, and the dialog reopened on it shows them.
TEST_F(CalibrazioneQuattroPunti, RitaglioRettificaLaScacchiera) {
    InfoImmagini& im = ApriFotografia();
    for (const char* occupato : {"foto_1.Bmp", "foto_2.Bmp"})
        ScriviFile(occupato, "x");
    Crea(true, false, "1.000");
    ASSERT_EQ(StatoCAD.ListaImmagini.size(), 2u);
    const InfoImmagini& nuova = *StatoCAD.ListaImmagini[1];
    EXPECT_EQ(nuova.NomeFile, CartellaProgramma + "foto_3.Bmp");
    EXPECT_EQ(Gestore->TabControl1->currentIndex(), 1);
    EXPECT_EQ(nuova.Larghezza, 400);
    EXPECT_EQ(nuova.Altezza, 300);
    EXPECT_NEAR(nuova.OrigineE, 0, 1e-9);
    EXPECT_NEAR(nuova.OrigineN, 0, 1e-9);
    EXPECT_DOUBLE_EQ(nuova.ScalaE, 0.1);
    EXPECT_DOUBLE_EQ(nuova.ScalaN, 0.1);
    EXPECT_NEAR(nuova.Rotazione, RotazioneImmagineDiritta, 0.01);
    EXPECT_TRUE(nuova.RitaglioCalPB);
    EXPECT_FALSE(nuova.AntialiasCalPB);
    EXPECT_TRUE(im.Congelata);
    ASSERT_EQ(im.PuntiCalPB.size(), 4u);
    EXPECT_DOUBLE_EQ(im.PuntiCalPB[2].NordReale, 30);

    const Rettificata r = Ultima();
    int controllati = 0;
    for (int j = 0; j < r.Figura.height(); ++j)
        for (int i = 0; i < r.Figura.width(); ++i) {
            const QPointF m = r.Mondo(i, j);
            if (DistanzaDaiBordi(m.x(), m.y()) < 0.3)
                continue;
            ++controllati;
            ASSERT_EQ(r.Figura.pixel(i, j), ColoreScacchiera(m.x(), m.y())) << i << "," << j;
        }
    EXPECT_GT(controllati, 80000);
    bool ok = false;
    const QString info = EseguiEsterno("gdalinfo", {nuova.NomeFile}, &ok);
    ASSERT_TRUE(ok) << "gdalinfo (Debian gdal-bin) non disponibile";
    EXPECT_TRUE(info.contains("Size is 400, 300"));
    EXPECT_EQ(info.count("Type=Byte"), 3) << info.toStdString();
    // No temporary left beside it.
    EXPECT_EQ(QDir(CartellaProgramma).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).size(), 0);

    QStringList riga3;
    bool ritaglio = false, antialias = true;
    QuandoAperto<TFRasterCalProi>([&](TFRasterCalProi& d) {
        for (int c = 0; c < 5; ++c)
            riga3 << d.Testo(2, c);
        ritaglio = d.CBRitaglia->isChecked();
        antialias = d.Interpola->isChecked();
        d.Annulla->click();
    });
    Gestore->CalibraProiettiva->click();
    const QPointF p3 = Fotografia().map(QPointF(40, 30));
    EXPECT_EQ(riga3, QStringList({"3", N(300 - p3.y() - 1), N(p3.x() + 1), "30", "40"}));
    EXPECT_TRUE(ritaglio);
    EXPECT_FALSE(antialias);
}

// "Anteprima" shows the rectified picture in the raster view and leaves no file behind;
// nothing is added to the images.
TEST_F(CalibrazioneQuattroPunti, AnteprimaSenzaTracce) {
    ApriFotografia();
    const QString temporanea = StatoCAD.CartellaTemporanea.isEmpty() ? QDir::tempPath() + '/'
                                                                     : StatoCAD.CartellaTemporanea;
    const QStringList prima = QDir(temporanea).entryList({"Tmp_ImgAdj*"}, QDir::Files);
    QSize mostrata;
    QuandoAperto<TFRasterCalProi>([&](TFRasterCalProi& d) {
        PuntiImmagine(d);
        Ui.RisposteValori.enqueue(QStringList{"40", "30"});
        d.BtLxH->click();
        d.CBRitaglia->setChecked(true);
        QuandoAperto<TFImmaModifica>([&](TFImmaModifica& vista) {
            mostrata = vista.Immagine().size();
            vista.close();
        });
        d.BtAnterima->click();
        d.Annulla->click();
    });
    Gestore->CalibraProiettiva->click();
    EXPECT_EQ(mostrata, QSize(400, 300));
    EXPECT_EQ(StatoCAD.ListaImmagini.size(), 1u);
    EXPECT_EQ(QDir(temporanea).entryList({"Tmp_ImgAdj*"}, QDir::Files), prima);
}

// Density 2 doubles the pixels along each side and halves their size; antialiasing blends
// only along the squares' edges. Without "Ritaglia" the whole picture is rectified, and a
// place that falls on the picture's first column copies that column's pixel, not white.
TEST_F(CalibrazioneQuattroPunti, DensitaAntialiasingEFotoIntera) {
    ApriFotografia();
    Crea(true, true, "2");
    ASSERT_EQ(StatoCAD.ListaImmagini.size(), 2u);
    const Rettificata doppia = Ultima();
    EXPECT_NEAR(doppia.Figura.width(), 800, 1);
    EXPECT_NEAR(doppia.Figura.height(), 600, 1);
    EXPECT_DOUBLE_EQ(doppia.Pixel, 0.05);
    int sfumati = 0;
    for (int j = 0; j < doppia.Figura.height(); ++j)
        for (int i = 0; i < doppia.Figura.width(); ++i) {
            const QRgb colore = doppia.Figura.pixel(i, j);
            if (colore == Rosso || colore == Blu)
                continue;
            ++sfumati;
            const QPointF m = doppia.Mondo(i, j);
            ASSERT_LT(DistanzaDaiBordi(m.x(), m.y()), 0.3) << i << "," << j;
        }
    EXPECT_GT(sfumati, 0);

    Gestore->TabControl1->setCurrentIndex(0);
    Crea(false, false, "1.000");
    ASSERT_EQ(StatoCAD.ListaImmagini.size(), 3u);
    EXPECT_TRUE(StatoCAD.ListaImmagini[2]->NomeFile.endsWith("foto_2.Bmp"));
    const Rettificata intera = Ultima();
    const QTransform t = Fotografia();
    const QImage sorgente = StatoCAD.ListaImmagini[0]->Bitmap;
    int primaColonna = 0;
    for (int j = 0; j < intera.Figura.height(); ++j)
        for (int i = 0; i < intera.Figura.width(); ++i) {
            const QPointF s = t.map(intera.Mondo(i, j));
            const double su = std::round(s.x()), sv = std::round(s.y());
            // Places near a rounding tie may go either way: left out.
            if (su != 0 || sv < 0 || sv >= 300 || std::abs(std::abs(s.x() - su) - 0.5) < 0.05 ||
                std::abs(std::abs(s.y() - sv) - 0.5) < 0.05)
                continue;
            ++primaColonna;
            ASSERT_EQ(intera.Figura.pixel(i, j), sorgente.pixel(0, static_cast<int>(sv)))
                << i << "," << j;
        }
    EXPECT_GT(primaColonna, 10);
    // Beyond the picture's edges the new one is white.
    int bianchi = 0;
    for (int j = 0; j < intera.Figura.height(); ++j)
        for (int i = 0; i < intera.Figura.width(); ++i) {
            const QPointF s = t.map(intera.Mondo(i, j));
            if (s.x() < -1 || s.y() < -1 || s.x() > 401 || s.y() > 301) {
                ++bianchi;
                ASSERT_EQ(intera.Figura.pixel(i, j), BiancoOpaco) << i << "," << j;
            }
        }
    EXPECT_GT(bianchi, 0);
}

// Refusals say what is wrong before any work: nothing is written into the picture, the
// manager or the folder. "Stampa dati" lists the rows under the model's title.
TEST_F(CalibrazioneQuattroPunti, RifiutiERapporto) {
    InfoImmagini& im = ApriFotografia();
    using Riga = std::array<const char*, 4>;
    const struct {
        const char* caso;
        std::array<Riga, 4> righe;
        bool ritaglia;
        const char* densita;
        const char* messaggio;
    } casi[] = {
        {"tre punti",
         {{{"250", "100", "0", "0"},
           {"250", "300", "0", "40"},
           {"30", "300", "30", "40"},
           {"30", "100", "30", ""}}},
         true,
         "1.000",
         "Attenzione: servono quattro punti con le coordinate immagine e reali"},
        {"allineati",
         {{{"200", "100", "0", "0"},
           {"200", "200", "0", "40"},
           {"200", "300", "30", "40"},
           {"50", "150", "30", "0"}}},
         true,
         "1.000",
         "Attenzione!! Impossibile effettuare il calcolo: i punti non devono coincidere e tre "
         "di essi non devono stare su una retta."},
        {"doppio",
         {{{"200", "100", "0", "0"},
           {"200", "100", "0", "40"},
           {"30", "300", "30", "40"},
           {"30", "100", "30", "0"}}},
         true,
         "1.000",
         "Attenzione!! Impossibile effettuare il calcolo: i punti non devono coincidere e tre "
         "di essi non devono stare su una retta."},
        {"orizzonte",
         {{{"49", "101", "0", "0"},
           {"49", "301", "0", "40"},
           {"199", "221", "30", "40"},
           {"199", "181", "30", "0"}}},
         false,
         "1.000",
         "Attenzione: parte dell'immagine cade oltre l'orizzonte della prospettiva. Attivare "
         "\"Ritaglia (solo zona calibrata)\"."},
        {"definizione zero",
         {{{"250", "100", "0", "0"},
           {"250", "300", "0", "40"},
           {"30", "300", "30", "40"},
           {"30", "100", "30", "0"}}},
         true,
         "0",
         "Attenzione: la definizione immagine deve essere un numero maggiore di 0"},
        {"definizione testo",
         {{{"250", "100", "0", "0"},
           {"250", "300", "0", "40"},
           {"30", "300", "30", "40"},
           {"30", "100", "30", "0"}}},
         true,
         "x",
         "Attenzione: la definizione immagine deve essere un numero maggiore di 0"},
        {"cella non numerica",
         {{{"250", "100", "0", "0"},
           {"250", "3x0", "0", "40"},
           {"30", "300", "30", "40"},
           {"30", "100", "30", "0"}}},
         true,
         "1.000",
         "Attenzione: valore non valido alla riga 2"},
    };
    const QStringList primaCartella = QDir(CartellaProgramma).entryList(QDir::Files | QDir::Hidden);
    QStringList messaggi;
    QStringList rapportoP, rapportoB;
    QuandoAperto<TFRasterCalProi>([&](TFRasterCalProi& d) {
        for (const auto& c : casi) {
            Ui.Messaggi.clear();
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k)
                    d.Scrivi(r, k + 1, c.righe[r][k]);
            d.CBRitaglia->setChecked(c.ritaglia);
            d.CBScalaUtente->setEditText(c.densita);
            d.BtCreaImg->click();
            messaggi << (Ui.Messaggi.size() == 1 ? Ui.Messaggi[0].Testo : QString("?"));
        }
        d.Stampa->click();
        d.Bilineare->setChecked(true);
        d.Stampa->click();
        d.Annulla->click();
    });
    Gestore->Est->setText("7");
    Gestore->CalibraProiettiva->click();
    for (size_t i = 0; i < std::size(casi); ++i)
        EXPECT_EQ(messaggi.value(i), casi[i].messaggio) << casi[i].caso;
    EXPECT_EQ(StatoCAD.ListaImmagini.size(), 1u);
    EXPECT_EQ(Gestore->Est->text(), "7");
    EXPECT_EQ(QDir(CartellaProgramma).entryList(QDir::Files | QDir::Hidden), primaCartella);
    ASSERT_EQ(Ui.StampeTesto.size(), 2);
    const QStringList p = Ui.StampeTesto[0].Righe, b = Ui.StampeTesto[1].Righe;
    ASSERT_EQ(p.size(), 13);
    EXPECT_EQ(p[0].trimmed(), "§S§5");
    EXPECT_EQ(p.mid(1, 8),
              QStringList({"§C§1§PUNTO§6§S§000§", "§C§2§NORD;IMMAGINE§13§D§000§",
                           "§C§3§EST;IMMAGINE§13§D§000§", "§C§4§NORD;REALE§13§D§000§",
                           "§C§5§EST;REALE§13§D§000§", " ",
                           "CALIBRAZIONE PROIETTIVA DI " + im.NomeFile.toUpper(), " "}));
    EXPECT_EQ(p[10], "§2§250§3x0§0§40§");
    EXPECT_EQ(b[7], "CALIBRAZIONE BILINEARE DI " + im.NomeFile.toUpper());
    // Closing stores the grid as shown, the cells that are not numbers as 0.
    ASSERT_EQ(im.PuntiCalPB.size(), 4u);
    EXPECT_EQ(im.PuntiCalPB[1].XImmagine, 0);
    EXPECT_EQ(im.TipoCalPB, 1);
}

// Real points picked on the drawing: command 712 fills rows 1 to 4 in turn, then the dialog
// comes back with them, then the manager.
TEST_F(CalibrazioneQuattroPunti, PuntiPresiSulDisegno) {
    InfoImmagini& im = ApriFotografia();
    PreparaVista(400, 300, 0.5, 1000, 2000);
    QuandoAperto<TFRasterCalProi>([](TFRasterCalProi& d) { d.SelDaGrafica->click(); });
    Gestore->CalibraProiettiva->click();
    EXPECT_FALSE(Gestore->isVisible());
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 712);
    EXPECT_TRUE(Ui.Righe.contains("CALIBRAZIONE RASTER PROIETTIVA: Inserire il punto 1 (e,n,q)"));
    const int clic[4][2] = {{40, 250}, {300, 240}, {310, 60}, {50, 70}};
    std::vector<PuntoComando3D> presi;
    for (const auto& c : clic)
        presi.push_back(PuntoDaPixel(c[0], c[1]));
    for (int i = 0; i < 3; ++i)
        SelezionaPuntoCalibrazioneProiettiva(clic[i][0], clic[i][1], 0);
    EXPECT_TRUE(
        Ui.Righe.contains("Premere il tasto destro per finire. Inserire il punto 4 (e,n,q)"));
    std::vector<QStringList> reali;
    QuandoAperto<TFRasterCalProi>([&](TFRasterCalProi& d) {
        for (int r = 0; r < 4; ++r)
            reali.push_back({d.Testo(r, 3), d.Testo(r, 4)});
        d.Annulla->click();
    });
    QuandoAperto<TFPropImm>([](TFPropImm& g) { g.OkButton->click(); });
    SelezionaPuntoCalibrazioneProiettiva(clic[3][0], clic[3][1], 0);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    ASSERT_EQ(reali.size(), 4u);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(reali[r], QStringList({QString::asprintf("%.3f", presi[r].Y),
                                         QString::asprintf("%.3f", presi[r].X)}))
            << r;
    EXPECT_NEAR(im.PuntiCalPB[3].EstReale, presi[3].X, 1e-3);
}

} // namespace
