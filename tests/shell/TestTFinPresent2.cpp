// The splash window driven tick by tick (no test waits its seconds): the fade in, the hold and
// the fade out of each mode, clicks, the shape cut from the picture, the titles, the private
// font, and the window as the start-up and "&Informazioni..." show it.
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "print/CADPDFFunzioni.h"
#include "shell/TFinPresent2.h"
#include "support/Ambiente.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const FonteDiSistema = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A copy of a TrueType font whose name table calls it `famiglia`: the font the splash takes
// for its titles, made from one the system has.
QByteArray FonteChiamata(const QByteArray& ttf, const QString& famiglia) {
    const QStringList nomi = {famiglia, QStringLiteral("Regular"), famiglia, famiglia};
    const quint16 identificativi[] = {1, 2, 4, 6};
    QByteArray stringhe;
    QByteArray tabella;
    QDataStream t(&tabella, QIODevice::WriteOnly);
    t << quint16(0) << quint16(nomi.size()) << quint16(6 + 12 * nomi.size());
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        QByteArray utf16;
        for (const QChar c : nomi[i])
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        // Windows platform, Unicode, US English.
        t << quint16(3) << quint16(1) << quint16(0x409) << identificativi[i]
          << quint16(utf16.size()) << quint16(stringhe.size());
        stringhe.append(utf16);
    }
    tabella.append(stringhe);
    QByteArray uscita = ttf;
    while (uscita.size() % 4)
        uscita.append('\0');
    const quint32 posizione = static_cast<quint32>(uscita.size());
    uscita.append(tabella);
    const auto intero16 = [&uscita](int p) {
        return (quint8(uscita[p]) << 8) | quint8(uscita[p + 1]);
    };
    const auto scrivi32 = [&uscita](int p, quint32 v) {
        for (int b = 0; b < 4; ++b)
            uscita[p + b] = char((v >> (24 - 8 * b)) & 0xFF);
    };
    for (int i = 0; i < intero16(4); ++i) {
        const int voce = 12 + 16 * i;
        if (uscita.mid(voce, 4) == "name") {
            scrivi32(voce + 8, posizione);
            scrivi32(voce + 12, static_cast<quint32>(tabella.size()));
        }
    }
    return uscita;
}

bool Sansation() {
    return QFontDatabase::families().contains("Sansation", Qt::CaseInsensitive);
}

class PresentazioneTest : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.CartellaTipi = CartellaProgramma + "Tipi/";
        QDir().mkpath(StatoCAD.CartellaTipi);
        QFile::copy(FileDistribuito("Presentazione.png"), CartellaProgramma + "Presentazione.png");
    }

    // Shown in a mode, its timer left to the test.
    static void Mostra(TFinPresent2& finestra, int modo) {
        finestra.Modo = modo;
        finestra.show();
        finestra.Tmr_Grafico.stop();
    }
    static void Tick(TFinPresent2& finestra, int volte) {
        for (int i = 0; i < volte; ++i)
            finestra.Tmr_GraficoTimer();
    }
    static int Opacita(const TFinPresent2& finestra) {
        return qRound(finestra.windowOpacity() * 255);
    }
    // "Sansation.ttf" in the types folder; false when the system has no font to make it from.
    bool PreparaFonte() const {
        QFile sorgente(FonteDiSistema);
        if (!sorgente.open(QIODevice::ReadOnly))
            return false;
        QFile fonte(StatoCAD.CartellaTipi + "Sansation.ttf");
        return fonte.open(QIODevice::WriteOnly) &&
               fonte.write(FonteChiamata(sorgente.readAll(), "Sansation")) > 0;
    }
};

} // namespace

// Mode 3: 17 ticks up to 255, 201 held (5 s at 25 ms), 17 down to 0, then closed.
TEST_F(PresentazioneTest, Modo3ApparePermaneEScompare) {
    TFinPresent2 finestra;
    Mostra(finestra, 3);
    EXPECT_EQ(finestra.StatoDissolvenza, 1);
    EXPECT_EQ(Opacita(finestra), 0);
    Tick(finestra, 16);
    EXPECT_EQ(finestra.Alfa, 240);
    EXPECT_EQ(finestra.StatoDissolvenza, 1);
    Tick(finestra, 1);
    EXPECT_EQ(finestra.Alfa, 255);
    EXPECT_EQ(Opacita(finestra), 255);
    EXPECT_EQ(finestra.StatoDissolvenza, 2);
    Tick(finestra, 200);
    EXPECT_EQ(finestra.StatoDissolvenza, 2);
    Tick(finestra, 1);
    EXPECT_EQ(finestra.StatoDissolvenza, 3);
    Tick(finestra, 16);
    EXPECT_EQ(finestra.Alfa, 15);
    EXPECT_TRUE(finestra.isVisible());
    Tick(finestra, 1);
    EXPECT_EQ(Opacita(finestra), 0);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(finestra.ContatoreTick, 17 + 201 + 17);
}

// Mode 2 waits for a click; in mode 3 a click while it fades in fades it out from there; mode
// 1 takes no click.
TEST_F(PresentazioneTest, ClicSecondoIlModo) {
    {
        TFinPresent2 finestra;
        Mostra(finestra, 2);
        Tick(finestra, 17 + 1000);
        EXPECT_EQ(finestra.StatoDissolvenza, 2);
        EXPECT_TRUE(finestra.isVisible());
        QTest::mouseClick(finestra.SplashImage, Qt::LeftButton);
        EXPECT_EQ(finestra.StatoDissolvenza, 3);
        Tick(finestra, 17);
        EXPECT_FALSE(finestra.isVisible());
    }
    {
        TFinPresent2 finestra;
        Mostra(finestra, 3);
        Tick(finestra, 5);
        QTest::mouseClick(finestra.LbNomeProg, Qt::LeftButton);
        EXPECT_EQ(finestra.StatoDissolvenza, 3);
        Tick(finestra, 1);
        EXPECT_EQ(finestra.Alfa, 60);
        Tick(finestra, 3);
        EXPECT_TRUE(finestra.isVisible());
        Tick(finestra, 1);
        EXPECT_FALSE(finestra.isVisible());
    }
    {
        TFinPresent2 finestra;
        Mostra(finestra, 1);
        Tick(finestra, 5);
        QTest::mouseClick(finestra.SplashImage, Qt::LeftButton);
        EXPECT_EQ(finestra.StatoDissolvenza, 1);
        Tick(finestra, 12 + 201 + 17);
        EXPECT_FALSE(finestra.isVisible());
    }
}

// Each run of magenta pixels is a hole, and nothing else is.
TEST_F(PresentazioneTest, RegioneDallImmagine) {
    QImage immagine(40, 30, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            immagine.setPixel(x, y, qRgb(255, 0, 255));
    // A run reaching the right edge, and a colour near magenta that is no hole.
    for (int x = 35; x < 40; ++x)
        immagine.setPixel(x, 20, qRgb(255, 0, 255));
    immagine.setPixel(20, 20, qRgb(254, 0, 255));
    const QRegion regione = CreaRegioneDaBitmap(immagine);
    qint64 area = 0;
    for (const QRect& r : regione)
        area += qint64(r.width()) * r.height();
    EXPECT_EQ(area, 40 * 30 - 100 - 5);
    EXPECT_FALSE(regione.contains(QPoint(9, 9)));
    EXPECT_TRUE(regione.contains(QPoint(10, 9)));
    EXPECT_TRUE(regione.contains(QPoint(9, 10)));
    EXPECT_FALSE(regione.contains(QPoint(39, 20)));
    EXPECT_TRUE(regione.contains(QPoint(20, 20)));

    // The shipped picture: its corners cut, the window as large as the part it shows.
    TFinPresent2 finestra;
    EXPECT_EQ(finestra.size(), QSize(600, 296));
    EXPECT_EQ(finestra.SplashImage->size(), QSize(600, 403));
    EXPECT_FALSE(finestra.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(finestra.mask().contains(QPoint(599, 295)));
    EXPECT_TRUE(finestra.mask().contains(QPoint(300, 150)));
    EXPECT_LE(finestra.mask().boundingRect().bottom(), 295);

    // Without its picture: a plain window of the same size.
    QFile::remove(CartellaProgramma + "Presentazione.png");
    TFinPresent2 semplice;
    EXPECT_EQ(semplice.size(), QSize(600, 296));
    EXPECT_TRUE(semplice.mask().isEmpty());
}

// The name shrinks below 256 pixels, the version right after it on the same line; the kind
// chooses between the action text and the buttons, the web site's only with an address.
TEST_F(PresentazioneTest, TestiEPulsanti) {
    TFinPresent2 finestra;
    finestra.ImpostaTestiPresentazione(1, "Programma dal nome davvero molto lungo", "15.00 (96)",
                                       "Caricamento....");
    EXPECT_LT(finestra.LbNomeProg->width(), 256);
    EXPECT_LT(finestra.LbNomeProg->font().pointSize(), 28);
    EXPECT_EQ(finestra.LBVersProg->font().pointSize(), finestra.LbNomeProg->font().pointSize() - 2);
    EXPECT_EQ(finestra.LbNomeProg->geometry().bottom() + 1, 129);
    EXPECT_EQ(finestra.LBVersProg->geometry().bottom() + 1, 129);
    EXPECT_EQ(finestra.LBVersProg->x(), finestra.LbNomeProg->geometry().right() + 1);
    EXPECT_EQ(finestra.LBVersProg->text(), " 15.00 (96)");
    EXPECT_FALSE(finestra.LbAction->isHidden());
    EXPECT_EQ(finestra.LbAction->text(), "Caricamento....");
    EXPECT_TRUE(finestra.BbSysInfo->isHidden());
    EXPECT_TRUE(finestra.BbWeb->isHidden());

    // A short name after it takes the full size again.
    finestra.ImpostaTestiPresentazione(2, "ZOV", "15.00 (96)", QString());
    EXPECT_EQ(finestra.LbNomeProg->font().pointSize(), 28);
    EXPECT_TRUE(finestra.LbAction->isHidden());
    EXPECT_FALSE(finestra.BbSysInfo->isHidden());
    EXPECT_TRUE(finestra.BbWeb->isHidden());
    FileIni(CartellaProgramma + "ZOV.ini").ScriviTesto("Varie", "SitoWeb", "https://esempio.it");
    finestra.ImpostaTestiPresentazione(2, "Velmar Green", "15.00 (96)", QString());
    EXPECT_FALSE(finestra.BbWeb->isHidden());
}

// Sansation.ttf of the types folder is added for the window's life and its titles use it.
TEST_F(PresentazioneTest, FonteDellaCartellaTipi) {
    ASSERT_FALSE(Sansation());
    if (!PreparaFonte())
        GTEST_SKIP() << "no system font to make one from";
    {
        TFinPresent2 finestra;
        EXPECT_GE(finestra.IdFonteAggiunta, 0);
        EXPECT_TRUE(Sansation());
        const int versione = finestra.LBVersProg->x();
        Mostra(finestra, 2);
        EXPECT_EQ(finestra.LbNomeProg->font().family(), "Sansation");
        EXPECT_EQ(finestra.LBVersProg->x(), versione + 5);
    }
    EXPECT_FALSE(Sansation());
}

// With "Sansation" installed the window neither adds nor removes it.
TEST_F(PresentazioneTest, FonteGiaInstallata) {
    if (!PreparaFonte())
        GTEST_SKIP() << "no system font to make one from";
    const int installata =
        QFontDatabase::addApplicationFont(StatoCAD.CartellaTipi + "Sansation.ttf");
    ASSERT_GE(installata, 0);
    {
        TFinPresent2 finestra;
        EXPECT_EQ(finestra.IdFonteAggiunta, -1);
        Mostra(finestra, 2);
        EXPECT_EQ(finestra.LbNomeProg->font().family(), "Sansation");
    }
    EXPECT_TRUE(Sansation());
    QFontDatabase::removeApplicationFont(installata);
    EXPECT_FALSE(Sansation());
}

namespace {

class PresentazioneFinestraTest : public TestConFinestra {
  protected:
    void TearDown() override {
        ImpostaPresentazioneAvvio(nullptr);
        TestConFinestra::TearDown();
    }
};

} // namespace

// The start-up shows the window in mode 3, kind 1, loading; the hook stands in for it.
TEST_F(PresentazioneFinestraTest, AvvioMostraCaricamento) {
    QStringList viste;
    ImpostaPresentazioneAvvio([&viste](int modo, int tipo, const QString& azione) {
        viste << QStringLiteral("%1 %2 %3").arg(modo).arg(tipo).arg(azione);
    });
    Avvia();
    EXPECT_EQ(viste, QStringList{"3 1 Caricamento...."});
}

// "&Informazioni...": mode 2, kind 2, the program's name and version; "Visita sito web" opens
// the address of ZOV.ini [Varie] SitoWeb; a click closes it once it has faded out.
TEST_F(PresentazioneFinestraTest, InformazioniDalMenu) {
    Avvia();
    FileIni(Cartella + "ZOV.ini").ScriviTesto("Varie", "SitoWeb", "https://www.esempio.it/zov");
    ApritoreFinto apritore;
    bool vista = false;
    QuandoAperto<TFinPresent2>([&](TFinPresent2& d) {
        vista = true;
        d.Tmr_Grafico.stop();
        EXPECT_EQ(d.Modo, 2);
        EXPECT_EQ(d.LbNomeProg->text(), "Velmar Green");
        EXPECT_EQ(d.LBVersProg->text(), " 15.00 (96)");
        EXPECT_TRUE(d.LbAction->isHidden());
        EXPECT_FALSE(d.BbSysInfo->isHidden());
        ASSERT_FALSE(d.BbWeb->isHidden());
        d.BbWeb->click();
        QTest::mouseClick(d.SplashImage, Qt::LeftButton);
        for (int i = 0; i < 17 && d.isVisible(); ++i)
            d.Tmr_GraficoTimer();
        EXPECT_FALSE(d.isVisible());
    });
    Finestra->findChild<QAction*>("HelpInformazioni")->trigger();
    EXPECT_TRUE(vista);
    EXPECT_TRUE(apritore.AttendiRegistro().contains("https://www.esempio.it/zov"));
}

// What the desktop's opener gets goes to it as it stands; when it finds no program for it the
// user is told, the file named, or in the words of the caller that knows what is missing.
TEST_F(PresentazioneFinestraTest, UnFileCheNessunProgrammaApreLoDice) {
    Avvia();
    ApritoreFinto apritore;
    const QString file = Cartella + "rilievo.xyz";
    const QString sito = "https://www.esempio.it/zov";
    const struct {
        std::function<void()> Apri;
        QString Aperto, Messaggio;
    } casi[] = {
        {[&] { UI().ApriConProgrammaAssociato(file); }, file,
         "Impossibile aprire " + file + ": nessun programma associato"},
        {[&] { UI().ApriConProgrammaAssociato(sito); }, sito,
         "Impossibile aprire " + sito + ": nessun programma associato"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Aperto.toStdString());
        apritore.ImpostaUscita(3);
        EXPECT_EQ(TitoloETestoDelMessaggio(caso.Apri),
                  (std::pair<QString, QString>("Errore", caso.Messaggio)));
        EXPECT_EQ(apritore.AttendiRegistro().value(1), caso.Aperto);
    }
}
