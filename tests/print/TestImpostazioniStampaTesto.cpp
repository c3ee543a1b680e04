#include "print/ImpostazioniStampaTesto.h"

#include "support/Ambiente.h"

namespace {

// Every setting away from its default; the texts the dialog trims carry spaces.
ImpostazioniStampaTesto Scelte() {
    ImpostazioniStampaTesto imp;
    imp.Stampante = "Ufficio A3";
    imp.ApriPdf = false;
    imp.CartellaPdf = "/dati/pdf";
    imp.Orientamento = 0;
    imp.NomeFonte = "Arial";
    imp.DimensioneFonte = "12";
    imp.StileFonte = "Grassetto+Corsivo";
    imp.ColoreFonte = "Blu";
    imp.MargSup = 11, imp.MargInf = 12, imp.MargDx = 13, imp.MargSx = 14;
    imp.GrigliaVerticale = true, imp.GrigliaOrizzontale = true, imp.LineeEsterne = true;
    imp.DistGriglia = " 4.5 ";
    imp.StampaIntestazione = false;
    imp.AllineamentoInt = 2;
    imp.RigheIntestazione = {"Comune di Roma", "Rilievo \"lotto\" 7"};
    imp.PrimaOTutte = 1;
    imp.FonteIntestazione = {"Times", 14, true, false, true, false, 0x0000FF};
    imp.InserireBmp = true;
    imp.NomeFileBmp = " logo.bmp ";
    imp.PosizioneBmp = 2;
    imp.LarghezzaBmp = "30", imp.AltezzaBmp = "15";
    imp.Cornice = 2;
    imp.CorniceArrotondata = true, imp.OmbraCornice = true;
    imp.InserireDataOra = false;
    imp.FormatoDataOra = " %G/%m/%a ";
    imp.PosizioneDataOra = 1;
    imp.DimDataOra = 8;
    imp.StampaPieDiPagina = false;
    imp.TestoPieDiPagina = "Studio tecnico";
    imp.FontePieDiPagina = {"Verdana", 7, false, true, false, true, 0x00FF00};
    imp.AllineamentoPie = 1;
    imp.InserirePagina = true;
    imp.FormatoPagina = "pag. %p";
    imp.PosizionePagina = 2;
    imp.InizioPagina = 3;
    imp.Separatore = 1;
    imp.TutteONoPrima = 1;
    imp.SeparatoreFile = "\t";
    imp.CarDec = ".";
    imp.UltimoFile = "/dati/rapporto.txt";
    imp.EsportaTitoli = false, imp.EsportaTesti = false;
    return imp;
}

struct CasoScrittura {
    const char* Partenza; // a fixture of tests/data, or none for a new file
    bool Pdf;
    const char* Atteso;
};

class ImpostazioniStampaScritte : public TestConCartella,
                                  public ::testing::WithParamInterface<CasoScrittura> {};
using ImpostazioniStampaLette = TestConCartella;

} // namespace

// The bytes are those the dialog always wrote: the keys in their order, a user's file
// kept as it was around them, the header lines of a longer header removed.
TEST_P(ImpostazioniStampaScritte, FileUgualeAlPrecedente) {
    const CasoScrittura caso = GetParam();
    const QString file = CartellaProgramma + "STAMPA.INI";
    if (*caso.Partenza)
        ScriviContenuto(file, ContenutoFile(FileDatiTest(caso.Partenza)));
    ASSERT_TRUE(Scelte().Scrivi(file, caso.Pdf));
    EXPECT_EQ(ContenutoFile(file), ContenutoFile(FileDatiTest(caso.Atteso)));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ImpostazioniStampaScritte,
    ::testing::Values(CasoScrittura{"", false, "stampa_ini_nuovo.ini"},
                      CasoScrittura{"stampa_ini_utente.ini", false, "stampa_ini_scelte.ini"},
                      CasoScrittura{"stampa_ini_utente.ini", true, "stampa_ini_scelte_pdf.ini"}));

// A user's file read and written again into a new file: what was read, the defaults for
// what it lacks, as the dialog always read them.
TEST_F(ImpostazioniStampaLette, FileComePrima) {
    for (const bool pdf : {false, true}) {
        ImpostazioniStampaTesto imp;
        imp.CartellaPdf = "/cartella/corrente";
        imp.Leggi(FileDatiTest("stampa_ini_utente.ini"), pdf);
        const QString file = CartellaProgramma + (pdf ? "pdf.ini" : "stampa.ini");
        ASSERT_TRUE(imp.Scrivi(file, pdf));
        EXPECT_EQ(ContenutoFile(file), ContenutoFile(FileDatiTest(pdf ? "stampa_ini_riletto_pdf.ini"
                                                                      : "stampa_ini_riletto.ini")))
            << pdf;
    }
}
