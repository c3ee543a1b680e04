// The image manager driven through its widgets, and the two commands that open it.
#include "cad/raster/CADGestioneImmagini.h"
#include "cad/raster/CADImmagineCalibra3P.h"
#include "cad/raster/CADImmaginiRaster.h"
#include "cad/raster/TFPropImm.h"
#include "cad/raster/TFRasterCalPar.h"
#include "cad/raster/TFRasterCalProi.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImmaginiRaster.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/DisegnoVuoto.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <array>
#include <cmath>
#include <numbers>

namespace {

QString Dato(const QString& nome) {
    return FileDatiTest("immagini/" + nome);
}

class GestioneImmagini : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        UltimaSchedaPrima = TFPropImm::UltimaScheda();
        TFPropImm::UltimaScheda() = 0;
    }
    void TearDown() override {
        Finestra.reset();
        TFPropImm::UltimaScheda() = UltimaSchedaPrima;
        TestConDisegno::TearDown();
    }

    void Apri(int immagini, int scheda = 0) {
        for (int k = 0; k < immagini; ++k)
            ASSERT_GE(CaricaImmagine(Dato(k % 2 ? "quadri.bmp" : "quadri.png")).Indice, 0);
        Finestra = std::make_unique<TFPropImm>();
        Finestra->RicostruisciSchede(scheda);
        Finestra->show();
    }

    // Types a text into a field and leaves it with Enter.
    static void Scrivi(QLineEdit* campo, const QString& testo) {
        campo->setFocus();
        campo->clear();
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Return);
    }

    // "Salva" of the manager into `salvato`, then the set read back into an empty list: its one
    // image.
    InfoImmagini SalvaERileggi(const QString& salvato) {
        Ui.FileScelti.enqueue(salvato);
        Finestra->Salva->click();
        Finestra.reset();
        StatoCAD.ListaImmagini.clear();
        EXPECT_TRUE(LeggiFileMosaico(salvato).empty());
        EXPECT_EQ(StatoCAD.ListaImmagini.size(), 1u);
        return StatoCAD.ListaImmagini.empty() ? InfoImmagini{} : *StatoCAD.ListaImmagini[0];
    }

    std::unique_ptr<TFPropImm> Finestra;
    int UltimaSchedaPrima = 0;
};

TEST_F(GestioneImmagini, CampiRifiutatiTengonoIlValoreEIlFuoco) {
    Apri(1);
    InfoImmagini& im = *StatoCAD.ListaImmagini[0];
    im.ScalaE = 0.5;
    const struct {
        QLineEdit* Campo;
        const char* Testo;
        const char* Messaggio;
    } casi[] = {{Finestra->MoltX->lineEdit(), "0",
                 "Attenzione: il fattore moltiplicativo Est non e' corretto"},
                {Finestra->MoltX->lineEdit(), "-1",
                 "Attenzione: il fattore moltiplicativo Est non e' corretto"},
                {Finestra->MoltY->lineEdit(), "abc",
                 "Attenzione: il fattore moltiplicativo Nord non e' corretto"},
                {Finestra->Est, "x", "Attenzione: cordinata origine Est non corretta"},
                {Finestra->Nord, "1,2,3", "Attenzione: cordinata origine Nord non corretta"},
                {Finestra->Angolo->lineEdit(), "nord",
                 "Attenzione: l'angolo di rotazione non e' corretto"}};
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        Scrivi(caso.Campo, caso.Testo);
        ASSERT_FALSE(Ui.Messaggi.isEmpty()) << caso.Testo;
        EXPECT_EQ(Ui.Messaggi.back().Testo, caso.Messaggio);
        EXPECT_TRUE(Finestra->focusWidget() == caso.Campo ||
                    Finestra->focusWidget() == caso.Campo->parentWidget())
            << caso.Testo;
    }
    EXPECT_EQ(im.ScalaE, 0.5);
    EXPECT_EQ(im.ScalaN, 1);
    EXPECT_EQ(im.OrigineE, 0);
    EXPECT_EQ(im.Rotazione, RotazioneImmagineDiritta);

    Ui.Messaggi.clear();
    Scrivi(Finestra->MoltY->lineEdit(), "1");
    Scrivi(Finestra->MoltX->lineEdit(), "2.5");
    Scrivi(Finestra->Est, "1500000.25");
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(im.ScalaE, 2.5);
    EXPECT_EQ(im.OrigineE, 1500000.25);
    EXPECT_EQ(Finestra->DimM->text(), "Dimensioni in metri (L x H): 17.50 x 5.00");
    EXPECT_EQ(Finestra->DimP->text(), "Dimensioni in pixel (L x H): 7 x 5");
}

TEST_F(GestioneImmagini, TrasparenzaScrittaEMostrata) {
    Apri(2);
    Scrivi(Finestra->Trasparenza->lineEdit(), "100");
    EXPECT_EQ(StatoCAD.ListaImmagini[0]->LivelloTrasparenza, 100);
    Finestra->TabControl1->setCurrentIndex(1);
    Finestra->TabControl1->setCurrentIndex(0);
    EXPECT_EQ(Finestra->Trasparenza->currentText(), "100");

    StatoCAD.ListaImmagini[1]->LivelloTrasparenza = 255;
    Finestra->TabControl1->setCurrentIndex(1);
    EXPECT_EQ(Finestra->Trasparenza->currentText(), "Trasparente");
    Finestra->OkButton->click();
    EXPECT_EQ(StatoCAD.ListaImmagini[1]->LivelloTrasparenza, 255);
    EXPECT_EQ(StatoCAD.ListaImmagini[0]->LivelloTrasparenza, 100);
    EXPECT_EQ(TFPropImm::UltimaScheda(), 1);

    const std::pair<const char*, int> testi[] = {
        {"opaca", 0}, {" Medio-Alta ", 171}, {"300", 300}, {"boh", 0}};
    for (const auto& [testo, livello] : testi)
        EXPECT_EQ(LivelloTrasparenzaDaTesto(testo), livello) << testo;
}

TEST_F(GestioneImmagini, EliminareLUltimaSchedaSelezionaLaPrecedente) {
    Apri(3, 2);
    EXPECT_EQ(Finestra->TabControl1->tabText(0), "Quadri");
    Ui.Risposte.enqueue(IDYES);
    Finestra->EliminaButton->click();
    EXPECT_EQ(StatoCAD.ListaImmagini.size(), 2u);
    EXPECT_EQ(Finestra->TabControl1->count(), 2);
    EXPECT_EQ(Finestra->TabControl1->currentIndex(), 1);

    Ui.Risposte.enqueue(IDYES);
    Finestra->Azzera->click();
    EXPECT_TRUE(StatoCAD.ListaImmagini.empty());
    EXPECT_EQ(Finestra->Titolo->text(), "NESSUNA IMMAGINE INSERITA!");
    EXPECT_TRUE(Finestra->EliminaButton->isHidden());
}

TEST_F(GestioneImmagini, ConCentoImmaginiNienteAltreInserzioni) {
    Apri(1);
    while (StatoCAD.ListaImmagini.size() < static_cast<size_t>(MaxImmagini))
        StatoCAD.ListaImmagini.push_back(
            std::make_unique<InfoImmagini>(*StatoCAD.ListaImmagini[0]));
    Finestra->RicostruisciSchede(0);
    EXPECT_FALSE(Finestra->Inserisci->isEnabled());
    EXPECT_FALSE(Finestra->Salva->isEnabled());
    Ui.FileScelti.enqueue(Dato("quadri.gif"));
    InserisciImmagine();
    EXPECT_TRUE(Ui.FileChiesti.isEmpty());
    EXPECT_EQ(StatoCAD.ListaImmagini.size(), static_cast<size_t>(MaxImmagini));
}

// Command 98 loads the chosen picture and shows the manager on it; its four-point button
// opens that calibration on the picture.
TEST_F(GestioneImmagini, ComandoInserisciApreIlGestore) {
    Ui.FileScelti.enqueue(Dato("quadri_due_pagine.tif"));
    QString titolo, calibrazione;
    int pagine = 0;
    QuandoAperto<TFPropImm>([&](TFPropImm& f) {
        titolo = f.Titolo->text();
        pagine = f.PagTif->maximum();
        QuandoAperto<TFRasterCalProi>([&](TFRasterCalProi& d) {
            calibrazione = d.windowTitle();
            d.Annulla->click();
        });
        f.CalibraProiettiva->click();
        f.OkButton->click();
    });
    InserisciImmagine();
    ASSERT_EQ(StatoCAD.ListaImmagini.size(), 1u);
    EXPECT_EQ(titolo, Dato("quadri_due_pagine.tif"));
    EXPECT_EQ(pagine, 2);
    ASSERT_EQ(Ui.FileChiesti.size(), 1);
    EXPECT_EQ(Ui.FileChiesti[0][0], "Inserisci Immagine");
    EXPECT_TRUE(Ui.FileChiesti[0][2].contains("*.tif") && Ui.FileChiesti[0][2].contains("*.TIF"));
    EXPECT_EQ(calibrazione, "Calibrazione proiettiva e bilineare per 4 punti");
    EXPECT_FALSE(Ui.Righe.join('\n').contains("Comando non ancora disponibile"));
}

// "Pagina TIF" 2 then Ok: the second page becomes the drawn picture, with its own size.
TEST_F(GestioneImmagini, PaginaTifScelta) {
    ASSERT_GE(CaricaImmagine(Dato("quadri_due_pagine.tif")).Indice, 0);
    Finestra = std::make_unique<TFPropImm>();
    Finestra->RicostruisciSchede(0);
    Finestra->show();
    EXPECT_TRUE(Finestra->PagTif->isEnabled());
    Finestra->PagTif->setValue(2);
    Finestra->OkButton->click();
    const InfoImmagini& im = *StatoCAD.ListaImmagini[0];
    EXPECT_EQ(im.Bitmap.size(), QSize(4, 3));
    EXPECT_EQ(im.Larghezza, 4);
    EXPECT_EQ(im.Altezza, 3);
    EXPECT_EQ(im.PaginaTif, 1);
}

// A uniform picture of that size saved as `percorso`.
void SalvaFigura(const QString& percorso, int larghezza, int altezza) {
    QImage figura(larghezza, altezza, QImage::Format_RGB32);
    figura.fill(qRgb(180, 200, 120));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(percorso).path()));
    ASSERT_TRUE(figura.save(percorso));
}

// The corners of a placement (E1, N1 .. E4, N4, as the image manager names them) for a picture of
// that size.
std::array<double, 8> Angoli(InfoImmagini immagine, int larghezza, int altezza) {
    immagine.Larghezza = larghezza;
    immagine.Altezza = altezza;
    immagine.NomeFile = QStringLiteral("collocata.png"); // a record without a file has no corners
    auto& lista = StatoCAD.ListaImmagini;
    lista.push_back(std::make_unique<InfoImmagini>(std::move(immagine)));
    std::array<double, 8> angoli{};
    CalcolaVerticiImmagine(static_cast<int>(lista.size()) - 1, angoli.data(), 0);
    lista.pop_back();
    return angoli;
}

// The farthest apart two placements put a corner of a picture of that size, in its pixels.
double ScartoAngoliInPixel(const InfoImmagini& a, const InfoImmagini& b, int larghezza,
                           int altezza) {
    const std::array<double, 8> angoliA = Angoli(a, larghezza, altezza),
                                angoliB = Angoli(b, larghezza, altezza);
    double scarto = 0;
    for (int k = 0; k < 8; k += 2)
        scarto =
            std::max(scarto, std::hypot(angoliA[k] - angoliB[k], angoliA[k + 1] - angoliB[k + 1]));
    return scarto / std::min(a.ScalaE, a.ScalaN);
}

} // namespace

// A set opened and saved again, and a three-point calibration applied and saved, on the
// national grid with pixel sizes of ten digits and a turn that is no round number: the manager
// shows rounded texts but the saved set places every corner of the picture where the opened
// set or the calibration put it, to 1e-9 of a pixel on 2,400 × 1,600 and 10,000 × 8,000
// pixels. A field the user types into takes what was typed, the others stay whole.
TEST_F(GestioneImmagini, CollocazioneSalvataComeCalcolata) {
    const QString cartella = CartellaProgramma + "insieme/";
    SalvaFigura(cartella + "foglio.png", 240, 160);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    InfoImmagini aperta;
    aperta.OrigineE = 680045.9259266123;
    aperta.OrigineN = 4950116.123456789;
    aperta.ScalaE = 0.1234567891;
    aperta.ScalaN = 0.0987654321;
    aperta.Rotazione = 15707.9632679;
    ASSERT_TRUE(ScriviFile("insieme/fonte.Mos",
                           "[HEADER]\nVersion=2.10\nImageCount=1\n[IMG1]\nImgName=foglio.png\n"
                           "OriginE=680045.9259266123\nOriginN=4950116.123456789\n"
                           "ScaleE=0.1234567891\nScaleN=0.0987654321\nRotation=15707.9632679\n")
                    .size());

    const auto apri = [&](TFPropImm& f) {
        Ui.FileScelti.enqueue(cartella + "fonte.Mos");
        f.Apri->click();
        // The user goes through every placement field and leaves it with Enter.
        for (QLineEdit* campo :
             {f.Est, f.Nord, f.MoltX->lineEdit(), f.MoltY->lineEdit(), f.Angolo->lineEdit()}) {
            campo->setFocus();
            QTest::keyClick(campo, Qt::Key_Return);
        }
        EXPECT_EQ(f.MoltX->currentText(), "0.1234567891");
    };
    // P1 at the south-west corner of a frame, P2 south-east, P3 north-east, on a sheet turned
    // a little on the scanner.
    const std::array<InfoImgPtCal, 3> pixel = {
        {{"P1", 57, 41, 0, 0, 1}, {"P2", 2187, 63, 0, 0, 1}, {"P3", 2171, 1319, 0, 0, 1}}};
    const double n1 = 4950116.25, e1 = 680061.4, n3 = 4950273.915, e3 = 680318.775;
    const struct {
        const char* Caso;
        std::function<InfoImmagini(TFPropImm&)> Prepara;
    } casi[] = {
        {"Apri e Salva",
         [&](TFPropImm& f) {
             apri(f);
             return aperta;
         }},
        {"Apri, Est ritoccato, Salva",
         [&](TFPropImm& f) {
             apri(f);
             Scrivi(f.Est, "680000.5");
             InfoImmagini attesa = aperta;
             attesa.OrigineE = 680000.5;
             return attesa;
         }},
        {"tre punti e Salva",
         [&](TFPropImm& f) {
             SalvaFigura(cartella + "scansione.png", 2400, 1600);
             EXPECT_EQ(CaricaImmagine(cartella + "scansione.png").Indice, 0);
             StatoCAD.ListaImmagini[0]->PuntiCalPar = pixel;
             f.RicostruisciSchede(0);
             QuandoAperto<TFRasterCalPar>([&](TFRasterCalPar& d) {
                 Scrivi(d.NordP1, "4950116.25");
                 Scrivi(d.EstP1, "680061.4");
                 Scrivi(d.NordP3, "4950273.915");
                 Scrivi(d.EstP3, "680318.775");
                 Ui.Risposte.enqueue(IDYES);
                 d.Calcola->click();
                 d.Annulla->click();
             });
             f.CalibraParamBt->click();
             const RisultatoTrePunti r = CalcolaParametriTrePunti(pixel, n1, e1, n3, e3);
             EXPECT_EQ(r.Esito, EsitoTrePunti::Calcolata);
             // Shown as the calibration rounds it; the metres follow the new scales at once.
             EXPECT_EQ(f.Est->text(), QString::asprintf("%.3f", r.OrigineE));
             EXPECT_EQ(f.MoltX->currentText(), QString::asprintf("%.6f", r.ScalaE));
             EXPECT_EQ(f.DimM->text(), QString::asprintf("Dimensioni in metri (L x H): %.2f x %.2f",
                                                         r.ScalaE * 2400, r.ScalaN * 1600));
             InfoImmagini attesa;
             attesa.OrigineE = r.OrigineE;
             attesa.OrigineN = r.OrigineN;
             attesa.ScalaE = r.ScalaE;
             attesa.ScalaN = r.ScalaN;
             attesa.Rotazione = RotazioneDaAlfa(r.AlfaGon) * 10000;
             return attesa;
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        StatoCAD.ListaImmagini.clear();
        Finestra = std::make_unique<TFPropImm>();
        Finestra->RicostruisciSchede(0);
        Finestra->show();
        const InfoImmagini attesa = caso.Prepara(*Finestra);
        const QString salvato = CartellaProgramma + "salvati/" + caso.Caso + ".Mos";
        ASSERT_TRUE(QDir().mkpath(CartellaProgramma + "salvati"));
        const InfoImmagini letta = SalvaERileggi(salvato);
        for (const auto& [larghezza, altezza] : {std::pair(2400, 1600), std::pair(10000, 8000)})
            EXPECT_LT(ScartoAngoliInPixel(attesa, letta, larghezza, altezza), 1e-9)
                << larghezza << " x " << altezza;
    }
    EXPECT_TRUE(Ui.Messaggi.size() == 1 &&
                Ui.Messaggi[0].Titolo == "Calibrazione raster per parametri");
}

namespace {

// The user opens the list of a combo and clicks item `riga`.
void ScegliVoce(QComboBox* elenco, int riga) {
    elenco->showPopup();
    QApplication::processEvents();
    QAbstractItemView* vista = elenco->view();
    const QPoint punto = vista->visualRect(vista->model()->index(riga, 0)).center();
    QTest::mouseMove(vista->viewport(), punto);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, punto);
    QApplication::processEvents();
}

} // namespace

// Each preset of the rotation list, chosen from the list in the user's unit and convention,
// stands for its exact eighth of a turn, the upright picture first (π/2 from East) and each
// next one an eighth clockwise: chosen, kept by Ok, saved in a set and read back, the picture
// is turned by that angle to the last bit, whatever rounded text the list shows ("1.5708" in
// radians). A text typed is taken as typed.
TEST_F(GestioneImmagini, RotazioniPredefiniteEsatte) {
    const QString cartella = CartellaProgramma + "preset/";
    SalvaFigura(cartella + "foglio.png", 24, 16);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const struct {
        const char* Unita;
        double Fattore;
        int Senso, Direzione;
        const char* TestoDiritta; // the upright picture's preset as the list shows it
    } unita[] = {{"radianti antiorari da Est", 1, 0, 0, "1.5708"},
                 {"gradi antiorari da Est", std::numbers::pi / 180, 0, 0, "90.0000"},
                 {"gon orari da Nord", std::numbers::pi / 200, 1, 1, "0.0000"}};
    const QString salvato = cartella + "ruotata.Mos";
    for (const auto& u : unita) {
        StatoCAD.FattoreAngoli = u.Fattore;
        StatoCAD.SensoAngoli = u.Senso;
        StatoCAD.DirezioneAngoli = u.Direzione;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << u.Unita << ", voce " << i);
            StatoCAD.ListaImmagini.clear();
            ASSERT_EQ(CaricaImmagine(cartella + "foglio.png").Indice, 0);
            Finestra = std::make_unique<TFPropImm>();
            Finestra->RicostruisciSchede(0);
            Finestra->show();
            if (i == 0) {
                EXPECT_EQ(Finestra->Angolo->itemText(0), u.TestoDiritta);
            }
            ScegliVoce(Finestra->Angolo, i);
            EXPECT_EQ(Finestra->Angolo->currentText(), Finestra->Angolo->itemText(i));
            Finestra->OkButton->click();
            const double letto = SalvaERileggi(salvato).Rotazione / 10000;
            const double esatto = std::numbers::pi / 2 - i * std::numbers::pi / 4;
            EXPECT_NEAR(std::remainder(letto - esatto, 2 * std::numbers::pi), 0, 1e-15);
        }
    }
    StatoCAD.FattoreAngoli = 1;
    StatoCAD.SensoAngoli = StatoCAD.DirezioneAngoli = 0;
    StatoCAD.ListaImmagini.clear();
    Apri(1);
    Scrivi(Finestra->Angolo->lineEdit(), "1.5707");
    EXPECT_DOUBLE_EQ(StatoCAD.ListaImmagini[0]->Rotazione, 15707);
}

// A set opened over pictures already loaded asks whether it joins them (Yes) or takes their
// place (No); Cancel loads nothing, and a set whose pictures cannot be read leaves those
// loaded where they were. Over an empty manager nothing is asked.
TEST_F(GestioneImmagini, ApriInsiemeSopraImmaginiCaricate) {
    const QString cartella = CartellaProgramma + "insieme/";
    SalvaFigura(cartella + "foglio.png", 24, 16);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(ScriviFile("insieme/due.Mos",
                           "[HEADER]\nVersion=2.10\nImageCount=2\n[IMG1]\nImgName=foglio.png\n"
                           "OriginE=10\n[IMG2]\nImgName=foglio.png\nOriginE=20\n")
                    .size());
    ASSERT_TRUE(ScriviFile("insieme/vuoto.Mos", "[HEADER]\nVersion=2.10\nImageCount=1\n"
                                                "[IMG1]\nImgName=manca.png\n")
                    .size());
    const struct {
        const char* Caso;
        int Caricate;
        const char* Insieme;
        int Risposta;    // 0: no question expected
        int Immagini;    // in the list afterwards
        double PrimaEst; // the first one's origin East
    } casi[] = {
        {"nessuna caricata", 0, "due.Mos", 0, 2, 10},
        {"aggiunte", 3, "due.Mos", IDYES, 5, 0},
        {"sostituite", 3, "due.Mos", IDNO, 2, 10},
        {"annullato", 3, "due.Mos", IDCANCEL, 3, 0},
        {"sostituite da un insieme illeggibile", 3, "vuoto.Mos", IDNO, 3, 0},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        Finestra.reset();
        StatoCAD.ListaImmagini.clear();
        Ui.Messaggi.clear();
        Apri(caso.Caricate);
        if (caso.Risposta)
            Ui.Risposte.enqueue(caso.Risposta);
        Ui.FileScelti.enqueue(cartella + caso.Insieme);
        Finestra->Apri->click();
        QStringList domande;
        for (const auto& m : Ui.Messaggi)
            if (m.Testo.startsWith("Immagini gia' caricate"))
                domande << m.Testo;
        if (caso.Risposta)
            EXPECT_EQ(domande, QStringList{QString("Immagini gia' caricate: %1.\nSi: aggiungere "
                                                   "quelle del file mosaico.\nNo: sostituirle con "
                                                   "quelle del file mosaico.")
                                               .arg(caso.Caricate)});
        else
            EXPECT_TRUE(domande.isEmpty());
        ASSERT_EQ(StatoCAD.ListaImmagini.size(), static_cast<size_t>(caso.Immagini));
        EXPECT_EQ(Finestra->TabControl1->count(), caso.Immagini);
        EXPECT_EQ(StatoCAD.ListaImmagini[0]->OrigineE, caso.PrimaEst);
    }
}
