// The benchmark program ends as a program should, and its benchmarks measure what they name:
// one row of each benchmark file, at its smallest size, runs without a row stopped by an error
// (every row checks that its set-up's tables hold what its name says before it times them)
// and the program exits with status 0 (among them the open of a small drawing through the main
// window, which the benchmarks keep from one open to the next); a row that stops on an error
// makes it exit with status 1. The program is the benchmarks' unoptimised build, which every
// build links.
#ifdef ZOV_PROGRAMMA_BENCH

#include "support/Ambiente.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct FileBench {
    const char* File;
    // The start of the name of its row that the test runs ("$" ends a name): the cheapest of
    // those whose set-up fills tables (of all rows when none does), at the smallest size;
    // null where even that row costs the test more than half a second of processor time
    // (said beside it), which the tests cannot afford.
    const char* Riga;
};

const FileBench FileProvati[] = {
    {"BenchAperturaFinestra.cpp", "AperturaDallaFinestra/2/"},
    {"BenchArchiEllissi.cpp", nullptr}, // every row runs at least 1 s (MinTime)
    {"BenchBasiServer.cpp", "CopiaUnica/sincronizza:0$"},
    {"BenchCancella.cpp", "CancellaSchermo/"},
    {"BenchCancellaTriangoli.cpp", nullptr}, // its check of the row walk: 85 s unoptimised
    {"BenchControlli.cpp", "ControlloPunti/10000/"},
    {"BenchControlloDisegno.cpp", "PercorsoSemplice/100000/"},
    {"BenchControlloSezioni.cpp", "RicercaLineareDeiNomi/5000/"},
    {"BenchCreaPunti.cpp", "CreaPuntiSuPolilinea/10000/"},
    {"BenchCurveLivello.cpp", "BM_CurvePolilineeQuotate/100000/"},
    {"BenchDTMCopiaCont.cpp", "AggiornaContorniCoincidenti/5000$"},
    {"BenchDTMCurve.cpp", nullptr},     // the smallest model from contours: 0.8 s
    {"BenchDXF.cpp", nullptr},          // a large drawing written and read: 2.6 s
    {"BenchDisegnaFacce.cpp", nullptr}, // 100,000 triangles drawn: 1.6 s
    // The in-memory rows: the table of its balancing rows takes 2 s.
    {"BenchDivisioneFalde.cpp", "PuntiColmo/10000$"},
    {"BenchEditaInputGruppoSez.cpp", "GruppoSomma/100/"},
    {"BenchEditaInputTriangoli.cpp", nullptr}, // 10,000 lines edited eight times: 1.0 s
    {"BenchElaboraTriangoli.cpp", nullptr},    // 100,000 points triangulated: 2.6 s
    {"BenchEsportaPalmare.cpp", "EsportazionePalmare/10000$"},
    {"BenchGeoreferenziazione.cpp", "ElencoZoomPunti/100000/"},
    {"BenchGpb.cpp", nullptr},           // a large GPB file written first: 0.8 s
    {"BenchGruppoSezioni.cpp", nullptr}, // 30 sections computed three times: 0.7 s
    {"BenchImmaginiRaster.cpp", "DisegnoImmagine/1000/1$"},
    {"BenchInfoLavoro.cpp", "AperturaTabellaBrowse/"},
    {"BenchInfoPolilinea.cpp", "BM_ListaPolilineaChiusaEAnnulla/100000$"},
    {"BenchInputAscii.cpp", nullptr}, // 100,000 lines imported five times: 1.1 s
    {"BenchInputDxf.cpp", "Nomi10k/"},
    {"BenchInputGriglia.cpp", nullptr}, // its check of the triangle walk: minutes unoptimised
    {"BenchLayer.cpp", "CongelaPerTipo/100000/"},
    {"BenchLetturaDXF.cpp", nullptr}, // the smallest file of symbols read: 0.9 s
    {"BenchMappaLuoghi.cpp", "LetturaTabellaMappa$"},
    {"BenchModelloDigitale.cpp", nullptr}, // 100,000 grid nodes drawn: 1.9 s
    {"BenchModelloPunti.cpp", "Inserimento/10000/"},
    {"BenchModifica.cpp", "DuplicaEAnnulla/100000/0/"},
    {"BenchMomentoTrasporto.cpp", "LetturaScritturaScomposta/2/"},
    {"BenchNuoviPunti.cpp", "SalvaPicchettiNelLavoro/100000/"},
    {"BenchOpzioniAvanzatePunti.cpp", "SommaPianiQuotati/10000/"},
    {"BenchOsnap.cpp", "RicercaDopoUnaModifica$"},
    {"BenchPianoQuotato.cpp", nullptr},   // 10,000 points drawn and saved: 0.9 s
    {"BenchProiettaPolDTM.cpp", nullptr}, // its check of the plain scan: minutes unoptimised
    {"BenchProiezioneModelli.cpp", "MotoreSullaCoppia/10000$"},
    {"BenchProprieta.cpp", "BM_ProprietaEAnnulla/100000$"},
    {"BenchRegistrazioniGnss.cpp", nullptr}, // a 100 MB recording written first: 1.2 s
    {"BenchRettificaImmagine.cpp", "CopiaPixelRettifica/6$"},
    {"BenchRicomposizione.cpp", nullptr}, // 10,000 points recomposed: 0.7 s
    {"BenchRigenera.cpp", nullptr},       // every row runs at least 2 s (MinTime)
    {"BenchRinumeraPunti.cpp", "LetturaERiscritturaTabelle/10000/"},
    {"BenchRisagomaturaDepressioni.cpp", nullptr}, // the whole command: 19 s
    {"BenchRisultatiGNSS.cpp", nullptr},           // large solution and RINEX files written: 1.1 s
    {"BenchScarpate.cpp", "BM_ScarpataPassoPulizia/200$"},
    {"BenchScomponiModelli.cpp", nullptr}, // two models decomposed: 2.7 s
    {"BenchSelezione.cpp", nullptr},       // 100,000 lines, or rows of MinTime 2 s: 1.6 s
    {"BenchSezioniCalcola.cpp", "AreaSezione/Trapezi/5000/"},
    // The grid: the drawing of the smallest section register takes 2 s.
    {"BenchSezioniDisegna.cpp", "GrigliaEditor/100000/"},
    {"BenchStampaDisegno.cpp", nullptr}, // every row runs at least 1 s (MinTime)
    {"BenchStampaTesto.cpp", nullptr},   // 10,000 report lines painted: 0.9 s
    {"BenchStampeArchivi.cpp", nullptr}, // every row runs at least 1 s (MinTime)
    {"BenchTabella.cpp", "ApriLeggiChiudi/10000$"},
    {"BenchTaglia.cpp", nullptr},           // 100,000 lines cut five times: 1.0 s
    {"BenchTaglioSezioni.cpp", nullptr},    // the smallest plan of sections: 1.7 s
    {"BenchTestiRiempimenti.cpp", nullptr}, // every row runs at least 2 s (MinTime)
    {"BenchTriangolazione.cpp", "TriangolazioneFronte/10000/1/"},
    {"BenchUnisciStira.cpp", "UnisciLinee/10000/"},
    {"BenchVerificaLavori.cpp", "CopiaSemplice/10000/"},
    {"BenchVolumeSopraSotto.cpp", "VolumiTraDueStrati/10000/"},
    {"BenchVolumi.cpp", nullptr}, // the pair of 100,000 triangles and its volumes: 3.5 s
    {"BenchVolumiPiani.cpp", "PianoPerUnPuntoSulleLinee/5000$"},
};

struct Esito {
    int Stato = -1;
    QString Uscita, Errori;
};

// The program run on the rows the filter names, rows without a number of iterations of their
// own run once or twice; its temporary files in a folder of the test's, gone with it whatever
// the program leaves.
Esito EseguiBenchmark(const QString& filtro) {
    QTemporaryDir temporanei;
    EXPECT_TRUE(temporanei.isValid());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TMPDIR", temporanei.path());
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess programma;
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(ZOV_PROGRAMMA_BENCH),
                    {"--benchmark_filter=" + filtro, "--benchmark_min_time=0.001"});
    EXPECT_TRUE(programma.waitForFinished(240000));
    EXPECT_EQ(programma.exitStatus(), QProcess::NormalExit);
    return {programma.exitCode(), QString::fromLocal8Bit(programma.readAllStandardOutput()),
            QString::fromLocal8Bit(programma.readAllStandardError())};
}

} // namespace

TEST(ProgrammaBenchmark, OgniFileDiBenchmarkHaLaSuaRigaOUnMotivo) {
    QStringList file = QDir(FileDatiTest("../../bench")).entryList({"Bench*.cpp"});
    ASSERT_FALSE(file.isEmpty());
    QStringList elencati;
    for (const FileBench& f : FileProvati)
        elencati << f.File;
    file.sort();
    elencati.sort();
    EXPECT_EQ(elencati, file);
}

TEST(ProgrammaBenchmark, UnaRigaDiOgniFileFinisceSenzaErroriConStatoZero) {
    QStringList righe;
    for (const FileBench& f : FileProvati)
        if (f.Riga)
            righe << f.Riga;
    const Esito esito = EseguiBenchmark("^(" + righe.join('|') + ")");
    EXPECT_EQ(esito.Stato, 0) << qPrintable(esito.Errori);
    for (QString riga : righe)
        EXPECT_TRUE(esito.Uscita.contains(riga.remove('$'))) << qPrintable(riga);
    EXPECT_FALSE(esito.Uscita.contains("ERROR OCCURRED")) << qPrintable(esito.Uscita);
}

// The deletion within a tolerance by the grid compares its points with those of its reference
// row: run alone, it stops on its own check.
TEST(ProgrammaBenchmark, UnaRigaFermataDaUnErroreDaStatoUno) {
    const Esito esito = EseguiBenchmark("^TolleranzaGriglia/");
    EXPECT_EQ(esito.Stato, 1) << qPrintable(esito.Uscita);
    EXPECT_TRUE(esito.Uscita.contains("ERROR OCCURRED")) << qPrintable(esito.Uscita);
}

#endif
