// The printouts of the section group over sections made here: the list with its numbers,
// points and dates, the report and the text file with the fields given, models a section
// lacks, unknown elevations and values wider than their cell.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/group/VELGruppoSezStampa.h"

#include "survey/sections/TabelleSezioni.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"

#include <QDate>
#include <QLocale>

namespace {

class StampaGruppoTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        Modelli(2);
        ScriviSezione(
            "CAVA_001",
            {{"A", 1.5, 2, 0, {12.3456, QuotaSconosciuta}}, {"B", 4567123.456, 2, 5, {7, 8}}}, 2);
        ScriviSezione("CAVA_002", {{"C", 3, 4, 0, {9}}}, 1);
        Registro({{"CAVA_001.vez", "**"}, {"CAVA_009.vez", "GE"}, {"CAVA_002.vez", "A0"}});
    }
};

} // namespace

TEST_F(StampaGruppoTest, ListaDelleSezioni) {
    Tabella registro;
    ASSERT_TRUE(registro.Apri(File(".veg")));
    const QStringList righe = RigheListaGruppoSez(registro, "CAVA");
    const QString oggi = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(righe.mid(0, 2), (QStringList{"§S§5§", "§C§1§Numero§5§I§0000§"}));
    EXPECT_EQ(righe[6], "Stampa gruppo di sezioni del lavoro CAVA§C§1§0§0§0§1.5§");
    EXPECT_EQ(righe.mid(7),
              (QStringList{"§1§CAVA_001.vez§2§**§" + oggi + "§", "§2§CAVA_009.vez§-1§GE§--------§",
                           "§3§CAVA_002.vez§1§A0§" + oggi + "§"}));
}

TEST_F(StampaGruppoTest, DatiSuCartaESuFile) {
    QStringList colonne, nomi;
    ASSERT_TRUE(ModelliGruppoSez("CAVA", colonne, nomi));
    EXPECT_EQ(colonne, (QStringList{"QUOTA1", "QUOTA2"}));
    Tabella registro;
    ASSERT_TRUE(registro.Apri(File(".veg")));
    const QStringList campi{"PUNTO", "EST", "QUOTA1", "QUOTA2"};
    Ui.Messaggi.clear();
    const QStringList carta = RigheStampaDatiGruppoSez(registro, "CAVA", campi, 2, 1);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire la sezione CAVA_009"});
    EXPECT_EQ(carta.mid(0, 4),
              (QStringList{"§S§4", "§C§1§Num.;punto§5§D§0000", "§C§2§Est§15§R2§0000",
                           "§C§3§" + nomi[0] + "§15§D§0000"}));
    EXPECT_EQ(carta.mid(5),
              (QStringList{"Stampa gruppo di sezioni del lavoro CAVA§C§1§0§0§0§1.5",
                           QString(22, ' '), "Stampa dati sezione CAVA_001§C§1§0§0§0§1.4",
                           "§§1.500§12.35§§", "§§4567123.456§7.00§8.00§",
                           "Stampa dati sezione CAVA_002§C§1§0§0§0§1.4", "§§3.000§9.00§§"}));

    const QStringList file = RigheFileDatiGruppoSez(registro, "CAVA", campi, 2);
    ASSERT_EQ(file.size(), 10);
    EXPECT_EQ(file[0], CentraTesto("Stampa gruppo di sezioni del lavoro CAVA", 80, ' '));
    EXPECT_EQ(file[2].size(), 80);
    EXPECT_EQ(file[2].left(20), CentraTesto("Num. punto", 19, ' ') + " ");
    // The tests' sections leave PUNTO blank; EST prints as the table's text.
    EXPECT_EQ(file[5], QString(19, ' ') + " " + QString("1.500").leftJustified(19) + " " +
                           QString("12.35").leftJustified(19) + " " + QString(19, ' ') + " ");
    // Eleven fields give cells of 6: a value that does not fit is stars, never cut.
    const QStringList undici =
        RigheFileDatiGruppoSez(registro, "CAVA",
                               {"PUNTO", "PUNTOBC", "EST", "NORD", "QUOTA1", "QUOTA2", "DPARZ",
                                "DPROG", "EXP_EST", "EXP_NORD", "NOTA"},
                               3);
    EXPECT_EQ(undici[6].mid(14, 6), "******");
    EXPECT_EQ(undici[6].size(), 77);
}

// Without a printer the group's PDF is offered under the text file's name, not "Data".
TEST_F(StampaGruppoTest, IlPdfSenzaStampantePortaIlNomeDelGruppo) {
    ServiziRilievo.DialogoStampaGruppoSez.Registra([](int, SceltaStampaSezione& scelta) {
        scelta.TipoStampa = 0;
        return true;
    });
    Ui.StampantePresente = false;
    EXPECT_EQ(StampaDatiGruppoSez({"PUNTO", "EST"}), 0);
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    EXPECT_TRUE(Ui.StampeTesto[0].Pdf);
    EXPECT_EQ(Ui.StampeTesto[0].FilePdf, "CAVA_GruppoSezioni");
}
