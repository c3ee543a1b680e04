// The imports from other jobs without their pages, on the job "CAVA": a field book of the
// cadastral program with its lines 7, and a job of the previous major version with its
// lines, both written with shapelib; tables read back with python3-dbfread.
#include "survey/points/VELEditaInputPuntiLavori.h"

#include "support/Ambiente.h"
#include "support/TabellaDbf.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

namespace {

// The tests write the source tables under "Altri/", open the job's point table themselves and hand
// it to the import. They close it before Letti reads the file from outside, so the check sees the
// finished table.
class InputLavori : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        ASSERT_TRUE(QDir().mkpath(Cartella()));
        Modelli(1);
    }
    QString Cartella() const { return CartellaProgramma + "Altri/"; }

    // The model has no default here, because one import can fill several models and each is
    // checked on its own.
    QStringList Letti(const QString& modello) const {
        QStringList righe;
        for (const auto& r : RecordDaFuori(File(".vew")))
            righe.append(QStringList{r["NUM"], r["EST"], r["NORD"], r[modello]}.join('|'));
        return righe;
    }
};

} // namespace

// RIGA tells the kind of line: 1 is the station, 2 an observed point. A "*" in either SI or SA is
// enough to leave a point out: B has it in the first, C in the second. Rows shorter than the field
// list simply give no value for the last columns.
TEST_F(InputLavori, LibrettoCatastaleConCoordinateAssoluteELinee7) {
    TabellaDbf(Cartella() + "LIB.nbw",
               {{"RIGA", FTInteger, 1, 0},
                {"NUM", FTString, 10, 0},
                {"EST_LOC", FTDouble, 14, 3},
                {"NORD_LOC", FTDouble, 14, 3},
                {"EST_ASS", FTDouble, 14, 3},
                {"NORD_ASS", FTDouble, 14, 3},
                {"QUOTA_ASS", FTDouble, 12, 3},
                {"NOTA", FTString, 20, 0},
                {"SI", FTString, 5, 0},
                {"SA", FTString, 5, 0}},
               {{"1", "S1", "0", "0", "1000", "2000", "50", "staz"},
                {"2", "A", "0", "0", "1010", "2000", "51", "a"},
                {"2", "B", "0", "0", "1020", "2000", "52", "b", "*"},
                {"2", "C", "0", "0", "1030", "2000", "53", "c", "", "*"},
                {"3", "Z", "0", "0", "1040", "2000", "54"},
                {"2", "D", "0", "0", "1050", "2000", "55", "d"}});
    // Rows with the same CODICE form one chain in file order: code 5 gives A-S1 and S1-D, code 8
    // gives A-D. Points are matched by name; the coordinates here differ from the book's on
    // purpose, and the expected points keep those of the book.
    TabellaDbf(Cartella() + "LIB.nb7",
               {{"PUNTO", FTString, 10, 0},
                {"X", FTDouble, 14, 3},
                {"Y", FTDouble, 14, 3},
                {"Z", FTDouble, 12, 3},
                {"CODICE", FTInteger, 4, 0}},
               {{"A", "1", "1", "1", "5"},
                {"S1", "2", "2", "2", "5"},
                {"D", "3", "3", "3", "5"},
                {"A", "4", "4", "4", "8"},
                {"D", "5", "5", "5", "8"}});
    // The local columns are 0 in every row while the absolute ones are filled, and -2 is the
    // answer for such a book.
    EXPECT_EQ(ControllaCoordinateLocAss(nullptr, Cartella() + "LIB.nbw"), -2);
    RichiestaInputCatasto r;
    r.Cartella = Cartella();
    r.File = "LIB.nbw";
    r.Strato = "QUOTA1";
    r.Assolute = true;
    r.Linee7 = true;
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    ASSERT_TRUE(ImportaLavoroCatasto(punti, r).Modificato);
    ASSERT_TRUE(punti.Chiudi());
    // The station, and the observed points not marked "*"; the line of kind 3 is no point.
    EXPECT_EQ(Letti("QUOTA1"), (QStringList{"S1|1000.0|2000.0|50.0", "A|1010.0|2000.0|51.0",
                                            "D|1050.0|2000.0|55.0"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"A-S1", "S1-D", "A-D"}));
    // Local coordinates asked of a book that holds only absolute ones.
    r.Assolute = false;
    // The table was closed for the outside read, so it has to be opened again before the second
    // import.
    ASSERT_TRUE(punti.Apri(File(".vew")));
    EXPECT_FALSE(ImportaLavoroCatasto(punti, r).Modificato);
    ASSERT_TRUE(punti.Chiudi());
    EXPECT_EQ(Ui.Messaggi.last().Testo, "ATTENZIONE: Impossibile importare le coordinate locali");
}

// A field book's note longer than the note column and a point of unknown elevation: the
// account's closing line counts them and its list names them by their records; the table,
// read with python3-dbfread, keeps the column's 15 characters.
TEST_F(InputLavori, LibrettoConNotaLungaEPuntoSenzaQuota) {
    // This book has neither SI nor SA: without those columns no point is left out. The first note
    // has 21 characters, six more than the column holds, and 999999.999 is the value that stands
    // for an unknown elevation.
    TabellaDbf(Cartella() + "LIB.nbw",
               {{"RIGA", FTInteger, 1, 0},
                {"NUM", FTString, 10, 0},
                {"EST_LOC", FTDouble, 14, 3},
                {"NORD_LOC", FTDouble, 14, 3},
                {"EST_ASS", FTDouble, 14, 3},
                {"NORD_ASS", FTDouble, 14, 3},
                {"QUOTA_ASS", FTDouble, 12, 3},
                {"NOTA", FTString, 30, 0}},
               {{"2", "A", "0", "0", "1010", "2000", "51", "Pozzetto fognatura 12"},
                {"2", "B", "0", "0", "1020", "2000", "999999.999", "Spigolo"}});
    RichiestaInputCatasto r;
    r.Cartella = Cartella();
    r.File = "LIB.nbw";
    r.Strato = "QUOTA1";
    r.Assolute = true;
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    ASSERT_TRUE(ImportaLavoroCatasto(punti, r).Modificato);
    ASSERT_TRUE(punti.Chiudi());
    // B counts as imported although its elevation is unknown: a missing elevation or a shortened
    // note is reported but does not reject the row, so 2 read gives 2 imported and 0 rejected.
    const QString chiusura = "Righe lette: 2; punti importati: 2 (nuovi 2, aggiornati 0); righe "
                             "rifiutate: 0; punti senza quota: 1; note troncate a 15 caratteri: 1";
    EXPECT_EQ(Ui.Righe.last(), chiusura);
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    const QStringList elenco = Ui.FinestreTesto[0].Righe;
    // The same closing sentence ends the account and heads the list in the window.
    EXPECT_EQ(elenco.value(0), chiusura);
    EXPECT_TRUE(elenco.contains("Riga 2: B"));
    EXPECT_TRUE(
        elenco.contains("Riga 1: A: \"Pozzetto fognatura 12\" salvata come \"Pozzetto fognat\""));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NOTA1"), (QStringList{"Pozzetto fognat", "Spigolo"}));
    // The unknown elevation is stored as it came, not turned into 0, which would be a real height.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), (QStringList{"51.0", "999999.999"}));
}

// P1 lies exactly on ESISTE at 10, 20, so it adds no row: the existing point keeps its name and
// takes the new elevations and the description. P2 matches nothing and is added.
TEST_F(InputLavori, VersionePrecedenteDueQuoteInDueNuoviModelli) {
    Punti({{"ESISTE", 10, 20, {1}}});
    TabellaDbf(Cartella() + "BC001.vml",
               {{"NUM", FTString, 10, 0},
                {"EST", FTDouble, 14, 3},
                {"NORD", FTDouble, 14, 3},
                {"QUOTA", FTDouble, 12, 3},
                {"QUOTA_PR", FTDouble, 12, 3},
                {"NOTA", FTString, 20, 0}},
               {{"P1", "10", "20", "5", "6", "vecchio"}, {"P2", "11", "21", "7", "8", "nuovo"}});
    // Only BC001.vml is named in the request; the contour lines are found in the CT table with the
    // same number.
    TabellaDbf(Cartella() + "CT001.vml",
               {{"PA", FTString, 10, 0}, {"PB", FTString, 10, 0}, {"TPL", FTString, 1, 0}},
               {{"P1", "P2", "C"}});
    RichiestaInputVersionePrec r;
    r.Cartella = Cartella();
    r.File = "BC001.vml";
    r.QuotaAttuale = r.QuotaProgetto = r.Contorni = true;
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    ASSERT_TRUE(ImportaLavoroVersionePrec(punti, r).Modificato);
    ASSERT_TRUE(punti.Chiudi());
    // The job already has QUOTA1, so QUOTA goes into the new QUOTA2 and QUOTA_PR into QUOTA3. For
    // ESISTE that is 5 and 6, for P2 7 and 8.
    EXPECT_EQ(Letti("QUOTA2"), (QStringList{"ESISTE|10.0|20.0|5.0", "P2|11.0|21.0|7.0"}));
    EXPECT_EQ(Letti("QUOTA3"), (QStringList{"ESISTE|10.0|20.0|6.0", "P2|11.0|21.0|8.0"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "DESCRIZION"), (QStringList{"vecchio", "nuovo"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")), QStringList{"P1-P2"});
    // With both elevations imported, the line is tied to the model made from QUOTA, not to the one
    // from QUOTA_PR.
    EXPECT_EQ(ColonnaDaFuori(File(".vec"), "QUOTA"), QStringList{"QUOTA2"});
}

// With both elevations switched off there is nothing to put in a model, so the import refuses with
// a message and leaves the tables alone.
TEST_F(InputLavori, VersionePrecedenteSenzaQuoteRifiutata) {
    TabellaDbf(Cartella() + "BC002.vml", {{"NUM", FTString, 10, 0}}, {{"P1"}});
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    RichiestaInputVersionePrec r;
    r.Cartella = Cartella();
    r.File = "BC002.vml";
    r.QuotaAttuale = r.QuotaProgetto = false;
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    EXPECT_FALSE(ImportaLavoroVersionePrec(punti, r).Modificato);
    ASSERT_TRUE(punti.Chiudi());
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              "ATTENZIONE: E' necessario indicare almeno una quota da importare");
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
}
