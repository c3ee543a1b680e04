// The benchmark program ends as a program should, and its benchmarks measure what they name:
// one row of each benchmark file, at its smallest size, runs to its end without a dialog
// waiting and without a row stopped by an error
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
    // those whose set-up fills tables (of all rows when none does), at the smallest size.
    const char* Riga;
};

const FileBench FileProvati[] = {
    {"BenchAperturaFinestra.cpp", "AperturaDallaFinestra/2/"},
    {"BenchArchiEllissi.cpp", "RigenerazioneCurve/tipo:0/in_vista:0/"},
    {"BenchBasiServer.cpp", "CopiaUnica/sincronizza:0$"},
    {"BenchCancella.cpp", "CancellaSchermo/"},
    {"BenchCancellaTriangoli.cpp", "CercaSelezioneTriangoli$"},
    {"BenchControlli.cpp", "ControlloPunti/10000/"},
    {"BenchControlloDisegno.cpp", "PercorsoSemplice/100000/"},
    {"BenchControlloSezioni.cpp", "RicercaLineareDeiNomi/5000/"},
    {"BenchCreaPunti.cpp", "CreaPuntiSuPolilinea/10000/"},
    {"BenchCurveLivello.cpp", "BM_CurvePolilineeQuotate/100000/"},
    {"BenchDTMCopiaCont.cpp", "AggiornaContorniCoincidenti/5000$"},
    {"BenchDTMCurve.cpp", "DTMDaCurve/1/100/5/"},
    {"BenchDXF.cpp", "RiletturaDXF/"},
    {"BenchDisegnaFacce.cpp", "ClassiPendenzaFacce/100000/"},
    // The in-memory rows: the table of its balancing rows takes 2 s.
    {"BenchDivisioneFalde.cpp", "PuntiColmo/10000$"},
    {"BenchEditaInputGruppoSez.cpp", "GruppoSomma/100/"},
    {"BenchEditaInputTriangoli.cpp", "EliminaFacce/10000/100/"},
    {"BenchElaboraTriangoli.cpp", "ElaborazioneTriangoli/100000/"},
    {"BenchEsportaPalmare.cpp", "EsportazionePalmare/10000$"},
    {"BenchGeoreferenziazione.cpp", "ElencoZoomPunti/100000/"},
    {"BenchGpb.cpp", "MediaGpbBench/dollaro:1$"},
    {"BenchGruppoSezioni.cpp", "CoppiaSezioni/100$"},
    {"BenchImmaginiRaster.cpp", "DisegnoImmagine/1000/1$"},
    {"BenchInfoLavoro.cpp", "AperturaTabellaBrowse/"},
    {"BenchInfoPolilinea.cpp", "BM_ListaPolilineaChiusaEAnnulla/100000$"},
    {"BenchInputAscii.cpp", "InputAscii100kVuoto/"},
    {"BenchInputDxf.cpp", "Nomi10k/"},
    {"BenchInputGriglia.cpp", "ImportaGrigliaDaTriangoli/23/20/"},
    {"BenchLayer.cpp", "CongelaPerTipo/100000/"},
    {"BenchLetturaDXF.cpp", "LetturaSimboli/30/"},
    {"BenchMappaLuoghi.cpp", "LetturaTabellaMappa$"},
    {"BenchModelloDigitale.cpp", "ModelloDigitale/1000/"},
    {"BenchModelloPunti.cpp", "Inserimento/10000/"},
    {"BenchModifica.cpp", "DuplicaEAnnulla/100000/0/"},
    {"BenchMomentoTrasporto.cpp", "LetturaScritturaScomposta/2/"},
    {"BenchNuoviPunti.cpp", "SalvaPicchettiNelLavoro/100000/"},
    {"BenchOpzioniAvanzatePunti.cpp", "SommaPianiQuotati/10000/"},
    {"BenchOsnap.cpp", "RicercaDopoUnaModifica$"},
    {"BenchPianoQuotato.cpp", "PianoQuotatoConDXF/10000/"},
    {"BenchProiettaPolDTM.cpp", "ProiettaPolilineaConIndice/2000/"},
    {"BenchProiezioneModelli.cpp", "MotoreSullaCoppia/10000$"},
    {"BenchProprieta.cpp", "BM_ProprietaEAnnulla/100000$"},
    {"BenchRegistrazioniGnss.cpp", "LettoreTestata$"},
    {"BenchRettificaImmagine.cpp", "CopiaPixelRettifica/6$"},
    {"BenchRicomposizione.cpp", "RicomposizioneDiDueModelli/10000/"},
    {"BenchRigenera.cpp", "RigenerazioneCompleta/7/10/"},
    {"BenchRinumeraPunti.cpp", "LetturaERiscritturaTabelle/10000/"},
    {"BenchRisagomaturaDepressioni.cpp", "EliminaDepressioniEDossi/2500/0/"},
    {"BenchRisultatiGNSS.cpp", "LetturaRinex$"},
    {"BenchScarpate.cpp", "BM_ScarpataPassoPulizia/200$"},
    {"BenchScomponiModelli.cpp", "ScomposizioneDiDueModelli/10000/"},
    {"BenchSelezione.cpp", "SelezionaEDeselezionaTutto/100000/1/"},
    {"BenchSezioniCalcola.cpp", "AreaSezione/Trapezi/5000/"},
    // The grid: the drawing of the smallest section register takes 2 s.
    {"BenchSezioniDisegna.cpp", "GrigliaEditor/100000/"},
    {"BenchStampaDisegno.cpp", "RigenerazioneSchermo/100000/"},
    {"BenchStampaTesto.cpp", "RapportoPdf/10000/"},
    {"BenchStampeArchivi.cpp", "ListaPunti/10000/"},
    {"BenchTabella.cpp", "ApriLeggiChiudi/10000$"},
    {"BenchTaglia.cpp", "SceltaTaglia/100000/1/"},
    {"BenchTaglioSezioni.cpp", "PianoSezioni/50/"},
    {"BenchTestiRiempimenti.cpp", "RigeneraTesti/0/"},
    {"BenchTriangolazione.cpp", "TriangolazioneFronte/10000/1/"},
    {"BenchUnisciStira.cpp", "UnisciLinee/10000/"},
    {"BenchVerificaLavori.cpp", "CopiaSemplice/10000/"},
    {"BenchVolumeSopraSotto.cpp", "VolumiTraDueStrati/10000/"},
    {"BenchVolumi.cpp", "NumerazioneFalde/100000/"},
    {"BenchVolumiPiani.cpp", "PianoPerUnPuntoSulleLinee/5000$"},
};

// The rows run in this many programs, each a test of its own, so that the test programs'
// processes run them side by side: in one program they took a minute.
constexpr int Gruppi = 6;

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
    // A row that waits on a dialog nobody answers never ends: the program is stopped and the
    // test fails with what it wrote so far, the rows before the one that waits.
    const bool finito = programma.waitForFinished(240000);
    if (!finito) {
        programma.kill();
        programma.waitForFinished();
    }
    Esito esito{programma.exitCode(), QString::fromLocal8Bit(programma.readAllStandardOutput()),
                QString::fromLocal8Bit(programma.readAllStandardError())};
    EXPECT_TRUE(finito) << "il programma non finisce dopo:\n" << qPrintable(esito.Uscita);
    EXPECT_EQ(programma.exitStatus(), QProcess::NormalExit);
    return esito;
}

} // namespace

TEST(ProgrammaBenchmark, OgniFileDiBenchmarkHaLaSuaRiga) {
    QStringList file = QDir(FileDatiTest("../../bench")).entryList({"Bench*.cpp"});
    ASSERT_FALSE(file.isEmpty());
    QStringList elencati;
    for (const FileBench& f : FileProvati)
        elencati << f.File;
    file.sort();
    elencati.sort();
    EXPECT_EQ(elencati, file);
}

class GruppoDiRighe : public ::testing::TestWithParam<int> {};

// The rows of every Gruppi-th file from the parameter's: each group in a program of its own,
// its rows one after another as the full run has them, each after the rows of other files.
TEST_P(GruppoDiRighe, UnaRigaDiOgniFileFinisceSenzaErroriConStatoZero) {
    // Every group starts with the first file's row, the open through the main window, which
    // leaves the window and a drawing behind it: no row after it may wait on either.
    QStringList righe{FileProvati[0].Riga};
    for (size_t k = size_t(GetParam()); k < std::size(FileProvati); k += Gruppi)
        if (k > 0)
            righe << FileProvati[k].Riga;
    const Esito esito = EseguiBenchmark("^(" + righe.join('|') + ")");
    EXPECT_EQ(esito.Stato, 0) << qPrintable(esito.Errori);
    for (QString riga : righe)
        EXPECT_TRUE(esito.Uscita.contains(riga.remove('$'))) << qPrintable(riga);
    EXPECT_FALSE(esito.Uscita.contains("ERROR OCCURRED")) << qPrintable(esito.Uscita);
}
INSTANTIATE_TEST_SUITE_P(ProgrammaBenchmark, GruppoDiRighe, ::testing::Range(0, Gruppi));

// The deletion within a tolerance by the grid compares its points with those of its reference
// row: run alone, it stops on its own check.
TEST(ProgrammaBenchmark, UnaRigaFermataDaUnErroreDaStatoUno) {
    const Esito esito = EseguiBenchmark("^TolleranzaGriglia/");
    EXPECT_EQ(esito.Stato, 1) << qPrintable(esito.Uscita);
    EXPECT_TRUE(esito.Uscita.contains("ERROR OCCURRED")) << qPrintable(esito.Uscita);
}

#endif
