/*
 * Checks the start-up helpers of the shell one by one: the command line, the job label, the survey
 * settings, the search for the job's drawing, autosave and the drawing opened at the start. The
 * folder tests write small files under CartellaProgramma, call a helper and then read what it left
 * in the globals StatoCAD and GlobaliLavoro, on disk, or in the lines and messages gathered by Ui.
 * Since those globals carry over from step to step, the order of the calls inside a test matters.
 */
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FileIni.h"
#include "shell/CADMain.h"
#include "support/Ambiente.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using CADMainTest = TestConCartella;

TEST(RigaComando, DisegnoEVersione) {
    struct Caso {
        QStringList Argomenti;
        QString Disegno;
    };
    // When several drawings are given the last one wins, and switches are skipped wherever they
    // stand. A leading slash alone does not make a switch: "/x" is dropped, while
    // "/home/geo/a.dxf" is an absolute path and must be kept.
    const Caso casi[] = {
        {{}, ""},
        {{"pianta.dxf"}, "pianta.dxf"}, // one argument, as a file manager passes it
        {{"/SHOWVER", "pianta.dxf"}, "pianta.dxf"},
        {{"a.dxf", "b.dxf"}, "b.dxf"},
        {{"a.dxf", "/x"}, "a.dxf"},
        {{"/showver"}, ""},
        {{"/SHOWVER", "/home/geo/lavori/pianta.dxf"}, "/home/geo/lavori/pianta.dxf"},
        {{"/home/geo/a.dxf", "/SHOWVER"}, "/home/geo/a.dxf"},
    };
    for (const Caso& caso : casi)
        EXPECT_EQ(DisegnoDaRigaComando(caso.Argomenti), caso.Disegno)
            << caso.Argomenti.join(' ').toStdString();
    EXPECT_TRUE(RichiestaVersione({"/showver"}));
    EXPECT_TRUE(RichiestaVersione({"x.dxf", "/SHOWVER"}));
    // The switch is matched whole, though in either case: a longer word that begins with it does
    // not count.
    EXPECT_FALSE(RichiestaVersione({"/SHOWVERX"}));
    EXPECT_EQ(IntestazioneCompleta(), "Velmar Green 15.00 (96)");
    EXPECT_EQ(TestoVersione(), "Versione : \n  15.00 96");
}

// The prefix shrinks as the name grows: up to 9 characters it is the long one, from 10 to 19 the
// short one, and from 20 the name stands alone. The cases sit on both sides of each limit.
TEST(EtichettaLavoro, LunghezzaDelNome) {
    EXPECT_EQ(TestoEtichettaLavoro("?"), "Lavoro Corrente: ?");
    EXPECT_EQ(TestoEtichettaLavoro("123456789"), "Lavoro Corrente: 123456789");
    EXPECT_EQ(TestoEtichettaLavoro("1234567890"), "Lavoro: 1234567890");
    EXPECT_EQ(TestoEtichettaLavoro("1234567890123456789"), "Lavoro: 1234567890123456789");
    EXPECT_EQ(TestoEtichettaLavoro("12345678901234567890"), "12345678901234567890");
}

TEST_F(CADMainTest, ImpostazioniRilievoRecuperateDaDazorida) {
    ScriviFile("DAZOrida.INI", "[General]\r\nLavoro=CAVA\r\n");
    ASSERT_TRUE(PreparaImpostazioniRilievo());
    EXPECT_FALSE(QFile::exists(CartellaProgramma + "DAZOrida.INI"));
    EXPECT_EQ(FileIni(CartellaProgramma + "ZOV.ini").LeggiTesto("General", "Lavoro"), "CAVA");
    // With neither file left there is nothing to recover, so the second call must return false.
    QFile::remove(CartellaProgramma + "ZOV.ini");
    EXPECT_FALSE(PreparaImpostazioniRilievo());
}

TEST_F(CADMainTest, CartelleDelRilievoConPredefiniti) {
    // DirLavori lacks its final slash and must gain it; the keys left out fall back to folders
    // under CartellaProgramma; InstMsg comes back trimmed and in capitals.
    ScriviFile("ZOV.ini", "[General]\nLavoro=CAVA\n[Dir]\nDirLavori=/srv/lavori\n"
                          "[Varie]\nAggDis=0\nInstMsg= agglav \n");
    const ImpostazioniVarie varie = LeggiImpostazioniRilievo();
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
    EXPECT_EQ(GlobaliLavoro.CartellaLavori, "/srv/lavori/");
    EXPECT_EQ(StatoCAD.CartellaTemporanea, CartellaProgramma + "Tmp/");
    EXPECT_EQ(StatoCAD.CartellaDisegni, CartellaProgramma + "Disegni/");
    EXPECT_FALSE(varie.AggiornaDisegno);
    EXPECT_EQ(varie.MessaggioInstallazione, "AGGLAV");

    // An empty or blank value counts as a missing one, and a final slash already there is not
    // doubled.
    ScriviFile("ZOV.ini", "[Dir]\nDirOutTxt=\nDirTmp=  \nDirLavori=/srv/lavori/\n");
    LeggiImpostazioniRilievo();
    EXPECT_EQ(StatoCAD.CartellaTesti, CartellaProgramma + "OutTxt/");
    EXPECT_EQ(StatoCAD.CartellaTemporanea, CartellaProgramma + "Tmp/");
    EXPECT_EQ(GlobaliLavoro.CartellaLavori, "/srv/lavori/");
}

TEST_F(CADMainTest, DisegnoDelLavoroCorrente) {
    ScriviFile("ZOV.ini", "[General]\nLavoro=CAVA\n");
    LeggiImpostazioniRilievo();
    ScriviFile("Disegni/PQ_CAVA.dxf", "");
    // This name begins like the wanted one, so a match on the prefix alone could pick the wrong
    // job's drawing.
    ScriviFile("Disegni/PQ_CAVA2.dxf", "");
    ScriviFile("Disegni/P_CAVA.dxf", "");
    CercaDisegnoLavoro();
    EXPECT_EQ(QFileInfo(GlobaliLavoro.FileDisegnoLavoro).fileName(), "PQ_CAVA.dxf");
    // The path found by the previous call is still set here: a job named "?" must clear it, not
    // leave it.
    GlobaliLavoro.NomeLavoro = "?";
    CercaDisegnoLavoro();
    EXPECT_TRUE(GlobaliLavoro.FileDisegnoLavoro.isEmpty());
}

TEST_F(CADMainTest, AutosalvataggioProgressivoNonSovrascriveIlPassato) {
    StatoCAD.AutosalvataggioProgressivo = true;
    int contatore = PrimoContatoreAutosalvataggio();
    EXPECT_EQ(contatore, 0);
    // The counter is passed by reference and moves on after each save, so two calls write numbers
    // 0 and 1 and leave it at 2.
    EXPECT_TRUE(EseguiAutosalvataggio(contatore));
    EXPECT_TRUE(EseguiAutosalvataggio(contatore));
    ASSERT_EQ(Ui.Righe.size(), 2);
    EXPECT_EQ(Ui.Righe[0], "Autosalvataggio " + CartellaProgramma + "CAD~0.SAV ... OK");
    EXPECT_EQ(Ui.Righe[1], "Autosalvataggio " + CartellaProgramma + "CAD~1.SAV ... OK");
    EXPECT_TRUE(QFileInfo::exists(CartellaProgramma + "CAD~1.SAV"));
    EXPECT_EQ(contatore, 2);

    ScriviFile("CAD~0.SAV", "");
    // The folder now holds 0, 1 and 7: the next number is the highest plus one, 8, not the first
    // gap, 2. The lower-case name must be counted too.
    ScriviFile("cad~7.sav", "");
    EXPECT_EQ(PrimoContatoreAutosalvataggio(), 8);
    StatoCAD.AutosalvataggioProgressivo = false;
    EseguiAutosalvataggio(contatore);
    EXPECT_EQ(Ui.Righe[2], "Autosalvataggio " + CartellaProgramma + "CAD~AUTO.SAV ... OK");
    StatoCAD.AutosalvataggioProgressivo = false;
}

TEST_F(CADMainTest, DisegnoAllAvvioMancanteOIlleggibile) {
    ApriDisegnoAllAvvio("", true, true);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    // The last argument decides whether a missing file is reported: the same path is silent with
    // false and gives one message with true.
    ApriDisegnoAllAvvio(CartellaProgramma + "manca.dxf", true, false);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    ApriDisegnoAllAvvio(CartellaProgramma + "manca.dxf", true, true);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Attenzione!! File " + CartellaProgramma + "manca.dxf non trovato");

    // A drawing that cannot be read is reported and never becomes the current file: the
    // drawing shown before stays, with its name.
    StatoCAD.FileDisegno = CartellaProgramma + "prima.dxf";
    StatoCAD.ListaEntita.push_back(std::make_unique<InfoEntita>());
    // This file exists, so it gets past the check for a missing file and fails while being read.
    const QString file = ScriviFile("c.dxf", "0\nEOF\n");
    ApriDisegnoAllAvvio(file, true, true);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
    ASSERT_EQ(Ui.Messaggi.size(), 2);
    EXPECT_TRUE(Ui.Messaggi[1].Testo.startsWith(
        "Si e' verificato un errore durante la lettura del file DXF\n("));
    EXPECT_EQ(StatoCAD.FileDisegno, CartellaProgramma + "prima.dxf");
    EXPECT_FALSE(Ui.Righe.filter("Errore durante il caricamento: disegno scartato (").isEmpty());
}
