// The drawing print dialog and command over the real main window, offscreen, with scripted
// message boxes: the settings of CAD.INI [STAMPA] shown and kept, the scale's refusals, the
// PDF mode's file kept on No and replaced, printable, on Yes, no printer, the window picked
// with typed corners (the UCS on) and cancelled with Esc, and a report file played back
// giving the page a direct print gives.
#include "print/TFinStampa.h"

#include "print/TFinAnteprima.h"

#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/ProgrammiEsterni.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/DisegnoCompleto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

namespace {

class StampaDisegnoSullaFinestra : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        ImpostaElencoStampanti([] { return QStringList{"Stampante di prova"}; });
        InfoEntita& linea = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'L', 0, 0);
        linea.X1 = 110, linea.Y1 = 220, linea.X2 = 210, linea.Y2 = 220, linea.TipoLinea = -1;
        StatoCAD.EstensioneMinX = 100, StatoCAD.EstensioneMinY = 200;
        StatoCAD.EstensioneMaxX = 300, StatoCAD.EstensioneMaxY = 400;
        RigeneraDisegno(true);
    }
    void TearDown() override {
        ImpostaElencoStampanti({});
        TestComandiSulDisegno::TearDown();
    }
    void Imposta(const char* chiave, const QString& valore) {
        FileIni(Cartella + "CAD.INI").ScriviTesto("STAMPA", chiave, valore);
    }
    InterfacciaScriptata Ui;

    QString Letta(const char* chiave) {
        return FileIni(Cartella + "CAD.INI").LeggiTesto("STAMPA", chiave);
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    // Opens the dialog from the File menu and runs `azione` on it.
    void Stampa(std::function<void(TFinStampa&)> azione) {
        QuandoAperto<TFinStampa>(azione);
        Menu("FileStampa");
    }
    // The printer pointed at a PDF file, the window at 1:1000, the origin (100, 50).
    static void SuPdf(TFinStampa& d, const QString& file) {
        d.Stampante.setOutputFormat(QPrinter::PdfFormat);
        d.Stampante.setOutputFileName(file);
        d.Stampante.setPageSize(QPageSize(QPageSize::A4));
        d.OrVerticale->click();
        if (d.ScalaAuto->isChecked())
            d.ScalaAuto->click();
        d.Scale->button(5)->click();
        d.OrX->setText("100");
        d.OrY->setText("50");
        d.Range->button(2)->click();
        d.xf1->setText("100");
        d.yf1->setText("200");
        d.xf2->setText("300");
        d.yf2->setText("400");
    }
};

} // namespace

TEST_F(StampaDisegnoSullaFinestra, ScalaLettaDalleImpostazioni) {
    const struct {
        const char* Scala;
        int Lingua;
        int Selezionato; // -1 none, 14 custom
        const char* Testo;
    } casi[] = {{"-1250", 0, 14, "1250"},
                {"1250", 0, -1, ""},
                {"1250", 1, 6, ""},
                {"300", 0, -1, ""},
                {"x", 0, 14, "1"}};
    for (const auto& c : casi) {
        Imposta("Scala", c.Scala);
        FileIni(Cartella + "CAD.INI").ScriviIntero("INTERNAZIONALE", "Lingua", c.Lingua);
        Stampa([&](TFinStampa& d) {
            EXPECT_EQ(d.Scale->checkedId(), c.Selezionato) << c.Scala << " " << c.Lingua;
            if (c.Selezionato == 14) {
                EXPECT_EQ(d.Scala->text(), c.Testo);
            }
            EXPECT_EQ(d.ScalaAuto->isChecked(), QString(c.Scala) == "x");
            EXPECT_EQ(d.Scale->button(6)->text(), c.Lingua == 1 ? "1 : 1250" : "1 : 1440");
            d.AnnullaButton->click();
        });
        EXPECT_EQ(FinestraStampaCorrente(), nullptr);
    }
}

TEST_F(StampaDisegnoSullaFinestra, SenzaScalaNienteStampaEIControlli) {
    Imposta("Scala", "300");
    const QString file = Cartella + "pagina.rpt";
    Stampa([&](TFinStampa& d) {
        d.StampaSuFile->setChecked(true);
        d.NomeF->setText(file);
        d.StampaButton->click();
        EXPECT_TRUE(d.isVisible());
        // The preview stops too.
        d.AnteprimaButton->click();
        d.Scale->button(14)->click();
        d.Scala->setText("0");
        EXPECT_FALSE(d.ScalaExit());
        d.Scala->setText("x");
        EXPECT_FALSE(d.ScalaExit());
        d.Scala->setText("750");
        EXPECT_TRUE(d.ScalaExit());
        d.StampaButton->click();
    });
    EXPECT_EQ(Testi(),
              (QStringList{"Non e' stata specificata la scala", "Non e' stata specificata la scala",
                           "La scala deve essere maggiore di zero", "La scala non e' valida"}));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(Cartella + "REPORT_.TMP"));
    EXPECT_EQ(Letta("Scala"), "-750");
    EXPECT_EQ(Letta("DimLinee"), "2");
}

TEST_F(StampaDisegnoSullaFinestra, PdfTenutoSuNoSostituitoEStampabileSuSi) {
    StatoCAD.CartellaTesti = Cartella + "OutTxt/";
    StatoCAD.FileDisegno = "/tmp/cava.dxf";
    const QString file = StatoCAD.CartellaTesti + "cava.PDF";
    QDir().mkpath(StatoCAD.CartellaTesti);
    {
        QFile vecchio(file);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio");
    }
    Imposta("Scala", "1000");
    Ui.Risposte.enqueue(IDNO);
    QuandoAperto<TFinStampa>([&](TFinStampa& d) {
        EXPECT_EQ(d.NomeF->text(), file);
        EXPECT_EQ(d.StampaButton->text(), "Crea PDF");
        d.StampaButton->click();
        EXPECT_TRUE(d.isVisible());
        QFile tenuto(file);
        EXPECT_TRUE(tenuto.open(QIODevice::ReadOnly));
        EXPECT_EQ(tenuto.readAll(), "vecchio");
        d.CBApriPdf->setChecked(false);
        Ui.Risposte.enqueue(IDYES);
        d.StampaButton->click();
    });
    AvviaComandoStampa(1, true);
    EXPECT_EQ(Testi().first(), "Il file " + file + " esiste gia'! Sovrascriverlo?");
    bool ok = false;
    const QString info = EseguiEsterno("pdfinfo", {file}, &ok);
    ASSERT_TRUE(ok) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Encrypted:\\s+no"))) << info.toStdString();
    ASSERT_GE(Ui.Righe.size(), 2);
    EXPECT_TRUE(Ui.Righe[Ui.Righe.size() - 2].endsWith("terminata"))
        << Ui.Righe.join('|').toStdString();
    EXPECT_EQ(Ui.Righe.last(), "File PDF creato: " + file);
}

// Without a printer a single question, which says why it is asked: No leaves nothing open, Sì
// opens the print of the drawing to a PDF.
TEST_F(StampaDisegnoSullaFinestra, SenzaStampanteLaDomandaDelPdf) {
    Ui.StampantePresente = false;
    const QString domanda = "Non e' Stata definita nessuna stampante di sistema.\nCreare un file "
                            "PDF del disegno?";
    Ui.Risposte.enqueue(IDNO);
    Menu("FileStampa");
    EXPECT_EQ(Testi(), QStringList{domanda});
    EXPECT_EQ(Ui.Messaggi[0].Flag & 0xF, MB_YESNO);
    EXPECT_EQ(FinestraStampaCorrente(), nullptr);

    Ui.Messaggi.clear();
    bool pdf = false;
    QuandoAperto<TFinStampa>([&](TFinStampa& d) {
        pdf = d.ModoPdf;
        d.reject();
    });
    Ui.Risposte.enqueue(IDYES);
    Menu("FileStampa");
    EXPECT_EQ(Testi(), QStringList{domanda});
    EXPECT_TRUE(pdf);
}

TEST_F(StampaDisegnoSullaFinestra, FinestraDigitataConUcsEAnnullataConEsc) {
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsOrigineX = 1000, StatoCAD.UcsOrigineY = 2000;
    StatoCAD.UcsScalaX = StatoCAD.UcsScalaY = 1;
    QuandoAperto<TFinStampa>([](TFinStampa& d) {
        d.Range->button(1)->click();
        d.SelezFinButton->click();
    });
    Menu("FileStampa");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoFinestraStampa);
    EXPECT_EQ(Ui.Righe.last(), "STAMPA: Inserire il primo punto (e,n,q)");
    Digita("abc");
    EXPECT_EQ(Ui.Righe.last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    Digita("10,20");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    TFinStampa* prima = FinestraStampaCorrente();
    QuandoAperto<TFinStampa>([&](TFinStampa& d) {
        EXPECT_EQ(&d, prima);
        EXPECT_EQ(d.Tag, 2);
        // Shown in world coordinates; the range kept as the user left it.
        EXPECT_DOUBLE_EQ(d.xf1->text().toDouble(), TrasformaXUcs(1, 10, 20));
        EXPECT_DOUBLE_EQ(d.yf2->text().toDouble(), TrasformaYUcs(1, 30, 40));
        EXPECT_EQ(d.Range->checkedId(), 1);
        d.SelezFinButton->click();
    });
    Digita("30,40");
    // Esc at the second corner: the image as it was, the dialog back with step 3.
    Digita("0,0");
    const QImage immagine = StatoCAD.ImmagineDisegno.copy();
    QuandoAperto<TFinStampa>([&](TFinStampa& d) {
        EXPECT_EQ(d.Tag, 3);
        EXPECT_EQ(d.Range->checkedId(), 1);
        d.AnnullaButton->click();
    });
    QTest::mouseMove(Finestra->Disegno, Pixel(30, 30));
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_TRUE(Ui.Righe.contains("- Annullato -")) << Ui.Righe.join('|').toStdString();
    TelaSchermo().Rilascia();
    EXPECT_EQ(StatoCAD.ImmagineDisegno, immagine);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(FinestraStampaCorrente(), nullptr);
}

TEST_F(StampaDisegnoSullaFinestra, StampaDaFileComeStampaDiretta) {
    const QString diretta = Cartella + "diretta.pdf", rpt = Cartella + "pagina.rpt",
                  rigiocata = Cartella + "rigiocata.pdf";
    Stampa([&](TFinStampa& d) {
        SuPdf(d, diretta);
        d.StampaButton->click();
    });
    Stampa([&](TFinStampa& d) {
        SuPdf(d, rigiocata);
        d.StampaSuFile->setChecked(true);
        d.NomeF->setText(rpt);
        d.StampaButton->click();
    });
    Stampa([&](TFinStampa& d) {
        SuPdf(d, rigiocata);
        d.NomeF->setText(rpt);
        d.StampaDaFileButton->click();
        d.AnnullaButton->click();
    });
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();
    const auto pixel = [&](const QString& pdf) {
        EseguiEsterno("pdftoppm", {"-r", "100", "-gray", "-singlefile", "-png", pdf, pdf});
        return QImage(pdf + ".png");
    };
    const QImage a = pixel(diretta), b = pixel(rigiocata);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.size(), b.size());
    // The dark pixels' box, to the pixel.
    const auto scuri = [](const QImage& img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect ra = scuri(a), rb = scuri(b);
    // Where the hand puts it at 100 dpi, 5 mm of margin in from the sheet's edge: x 250 to
    // 1250 tenths of a millimetre, y 2970 - 50 - 50 - 200 - 1 = 2669.
    EXPECT_EQ(a.size(), QSize(827, 1170));
    EXPECT_NEAR(ra.left(), 98, 2);
    EXPECT_NEAR(ra.right(), 492, 2);
    EXPECT_NEAR(ra.top(), 1051, 2);
    EXPECT_NEAR(ra.left(), rb.left(), 1);
    EXPECT_NEAR(ra.right(), rb.right(), 1);
    EXPECT_NEAR(ra.top(), rb.top(), 1);
    EXPECT_NEAR(ra.bottom(), rb.bottom(), 1);
    EXPECT_FALSE(QFile::exists(Cartella + "REPORT_.TMP"));
}

TEST_F(StampaDisegnoSullaFinestra, AnteprimaConGrigliaERighello) {
    Imposta("Scala", "1000");
    Stampa([&](TFinStampa& d) {
        QuandoAperto<TFinAnteprima>([](TFinAnteprima& a) {
            EXPECT_EQ(a.windowTitle(), "Anteprima di stampa");
            EXPECT_TRUE(TFinAnteprima::Griglia);
            EXPECT_FALSE(TFinAnteprima::Righello);
            const double zoom = a.Zoom();
            a.ZoomInButton->click();
            EXPECT_DOUBLE_EQ(a.Zoom(), zoom + 20);
            a.GrigliaButton->click();
            a.RighelloButton->click();
            QTest::keyClick(&a, Qt::Key_Escape);
        });
        d.AnteprimaButton->click();
        // The same dialog's second preview keeps the choices.
        QuandoAperto<TFinAnteprima>([](TFinAnteprima& a) {
            EXPECT_FALSE(TFinAnteprima::Griglia);
            EXPECT_TRUE(TFinAnteprima::Righello);
            a.ChiudiButton->click();
        });
        d.AnteprimaButton->click();
        EXPECT_FALSE(QFile::exists(Cartella + "REPORT_.TMP"));
        d.AnnullaButton->click();
    });
    // A new print command starts again with the grid and no rulers.
    Stampa([](TFinStampa& d) {
        EXPECT_TRUE(TFinAnteprima::Griglia);
        EXPECT_FALSE(TFinAnteprima::Righello);
        d.AnnullaButton->click();
    });
}

TEST_F(StampaDisegnoSullaFinestra, AnteprimaSoloDentroIlFoglio) {
    // A line far wider than the sheet: the preview shows it across the sheet and nowhere
    // beyond it.
    InfoEntita& lunga = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'L', 0, 0);
    lunga.X1 = -5000, lunga.Y1 = 300, lunga.X2 = 5000, lunga.Y2 = 300, lunga.TipoLinea = -1;
    Imposta("Scala", "1000");
    int dentro = 0, fuori = 0;
    Stampa([&](TFinStampa& d) {
        SuPdf(d, Cartella + "non_usato.pdf");
        QuandoAperto<TFinAnteprima>([&](TFinAnteprima& a) {
            EXPECT_EQ(a.ZoomInButton->text(), "Ingrandisci");
            EXPECT_EQ(a.ZoomOutButton->text(), "Riduci");
            EXPECT_EQ(a.ZoomPaginaButton->text(), "Pagina intera");
            const QImage foglio = a.Sfondo->widget()->grab().toImage();
            // The sheet stands 12 pixels in from every side of its widget, its last column
            // and row partly covered.
            const QRect carta(12, 12, foglio.width() - 23, foglio.height() - 23);
            for (int y = 0; y < foglio.height(); ++y)
                for (int x = 0; x < foglio.width(); ++x)
                    if (qGray(foglio.pixel(x, y)) < 100)
                        ++(carta.contains(x, y) ? dentro : fuori);
            a.ChiudiButton->click();
        });
        d.AnteprimaButton->click();
        d.AnnullaButton->click();
    });
    EXPECT_GT(dentro, 0);
    EXPECT_EQ(fuori, 0);
}

TEST_F(StampaDisegnoSullaFinestra, StampanteNonDisponibileLasciaIlDialogo) {
    Stampa([&](TFinStampa& d) {
        EXPECT_FALSE(d.CBPrint->isVisible());
        d.SceltaPrint->click();
        EXPECT_TRUE(d.CBPrint->isVisible());
        EXPECT_EQ(d.SceltaPrint->text(), ">>");
        ASSERT_EQ(d.CBPrint->count(), 1);
        d.CBPrintChange(0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.SceltaPrint->text(), "<<");
        d.AnnullaButton->click();
    });
    EXPECT_EQ(Testi(),
              QStringList{"La stampante selezionata non esiste o non e' disponibile al momento"});
}

TEST_F(StampaDisegnoSullaFinestra, LElasticoDellaFinestraNonLasciaTraccia) {
    // The window's own rubber band (transparent selection off): another command takes it away.
    StatoCAD.SelezioneTrasparente = false;
    QuandoAperto<TFinStampa>([](TFinStampa& d) { d.SelezFinButton->click(); });
    Menu("FileStampa");
    Clic(10, 10);
    ASSERT_EQ(StatoCAD.StatoComando.Comando, ComandoFinestraStampa);
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    TelaSchermo().Rilascia();
    const QImage immagine = StatoCAD.ImmagineDisegno.copy();
    QTest::mouseMove(Finestra->Disegno, Pixel(60, 40));
    TelaSchermo().Rilascia();
    EXPECT_NE(StatoCAD.ImmagineDisegno, immagine);
    Menu("DisegnaLinea");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 1);
    TelaSchermo().Rilascia();
    EXPECT_EQ(StatoCAD.ImmagineDisegno, immagine);
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);

    // The main window's transparent rectangle: two corners clicked leave the drawing as it was.
    StatoCAD.SelezioneTrasparente = true;
    QuandoAperto<TFinStampa>([](TFinStampa& d) { d.SelezFinButton->click(); });
    Menu("FileStampa");
    TelaSchermo().Rilascia();
    const QImage pulita = StatoCAD.ImmagineDisegno.copy();
    Clic(10, 10);
    QTest::mouseMove(Finestra->Disegno, Pixel(60, 40));
    QuandoAperto<TFinStampa>([&](TFinStampa& d) {
        EXPECT_EQ(d.xf2->text().toDouble(), 60);
        d.AnnullaButton->click();
    });
    Clic(60, 40);
    QTest::mouseMove(Finestra->Disegno, Pixel(70, 45));
    TelaSchermo().Rilascia();
    EXPECT_EQ(StatoCAD.ImmagineDisegno, pulita);
    EXPECT_EQ(FinestraStampaCorrente(), nullptr);
}
// The scale presets sit side by side at their own width: the group's spare width must not
// open a gap between two columns wider than a preset itself.
TEST_F(StampaDisegnoSullaFinestra, PresetsDiScalaAffiancatiSenzaVuoti) {
    Stampa([](TFinStampa& d) {
        const QList<QAbstractButton*> preset = d.Scale->buttons().mid(0, 14);
        int larghezzaMassima = 0;
        for (const QAbstractButton* b : preset)
            larghezzaMassima = std::max(larghezzaMassima, b->sizeHint().width());
        for (int i = 0; i + 1 < preset.size(); ++i) {
            if (i % 4 == 3)
                continue; // last of its row
            // A button stretched by its column shows the gap inside itself: measure from
            // where its text ends.
            const int vuoto = preset[i + 1]->x() - (preset[i]->x() + preset[i]->sizeHint().width());
            EXPECT_LT(vuoto, larghezzaMassima) << preset[i]->text().toStdString();
        }
        d.reject();
    });
}
