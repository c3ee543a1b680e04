// The printouts of the sections: the list of the section files in the three orders (the
// exchange sort of equal sizes, a held file counted -1), and the data of one section in its
// layouts for the printer and for the text file, whose columns widen for a value that would
// not fit.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/store/VELSezioniStampa.h"

#include "survey/sections/TabelleSezioni.h"

#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"

#include <QLocale>

namespace {

class StampaSezioniTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        TestConSezioni::TearDown();
    }

    static void Data(const QString& nome, const QDateTime& quando) {
        QFile file(Sezione(nome));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(quando, QFileDevice::FileModificationTime));
    }

    // The names of the rows of the list, in order.
    static QStringList Nomi(const QStringList& righe) {
        QStringList nomi;
        for (const QString& riga : righe.mid(7))
            nomi.append(riga.section(u'§', 1, 1));
        return nomi;
    }

    // A section of three models, two rows, the second without the third model.
    static void TreModelli() {
        ScriviSezione("CAVA_001",
                      {{"P1", 1000, 5000000, 0, {100, 101, 102.5}},
                       {"P2", 1010, 5000000, 10, {100.25, 101.125, QuotaSconosciuta}}},
                      3);
        Tabella t;
        ASSERT_TRUE(t.Apri(Sezione("CAVA_001")));
        t.ScriviIntero(0, "PUNTO", 1);
        t.ScriviIntero(1, "PUNTO", 2);
        t.ScriviReale(0, "DPARZ", 10);
        t.ScriviReale(1, "DPARZ", 0);
        t.ScriviTesto(1, "NOTA", "fosso");
        ASSERT_TRUE(t.Chiudi());
    }

    static QList<CampoStampaSezione> Campi(const Tabella& t, int formato,
                                           const QList<bool>& spuntati = {}) {
        const QStringList modelli = LeggiModelliSezione(&t, "CAVA_001");
        return CampiFormatoSezione(formato, CampiStampaSezione(modelli, modelli, 3, 2), spuntati);
    }
};

} // namespace

TEST_F(StampaSezioniTest, ListaPerNomeDimensioneEData) {
    GlobaliLavoro.NomeLavoro = "CAVA";
    // a and b the same size, c smaller; c the oldest, a the newest.
    const std::vector<RigaSezioneProva> cinque(5, RigaSezioneProva{"P", 1, 2, 0, {100}});
    ScriviSezione("CAVA_A", cinque);
    ScriviSezione("CAVA_B", cinque);
    ScriviSezione("CAVA_C", {{"P", 1, 2, 0, {100}}});
    ScriviSezione("ALTRO_001", {});
    const QDateTime base(QDate(2026, 12, 10), QTime(14, 5, 9));
    Data("CAVA_A", base.addDays(2));
    Data("CAVA_B", base.addDays(1));
    Data("CAVA_C", base);
    Data("ALTRO_001", base);

    const QStringList perNome = RigheListaSezioni(true, 1);
    ASSERT_EQ(perNome.size(), 10);
    EXPECT_EQ(perNome.mid(0, 7),
              (QStringList{"§S§5§", "§C§1§Nome;Sezione§20§S§0000§", "§C§2§Numero;Punti§10§D§0000§",
                           "§C§3§Dimensione;File§10§D§0000§", "§C§4§Data§10§C§0000§",
                           "§C§5§Ora§10§C§0000§", "Stampa sezioni lavoro CAVA§C§1§0§0§0§1.5§"}));
    const qint64 grande = QFileInfo(Sezione("CAVA_A")).size();
    EXPECT_EQ(perNome[7], QStringLiteral("§CAVA_A.vez§5§%1§12/12/26§14:05:09§").arg(grande));
    EXPECT_EQ(Nomi(perNome), (QStringList{"CAVA_A.vez", "CAVA_B.vez", "CAVA_C.vez"}));
    // Equal sizes: the exchange sort moves c to the front and b before a.
    EXPECT_EQ(Nomi(RigheListaSezioni(true, 2)),
              (QStringList{"CAVA_C.vez", "CAVA_B.vez", "CAVA_A.vez"}));
    EXPECT_EQ(Nomi(RigheListaSezioni(true, 3)),
              (QStringList{"CAVA_C.vez", "CAVA_B.vez", "CAVA_A.vez"}));
    // Every job's sections; a held table counts -1 points and the list goes on.
    Tabella occupata;
    ASSERT_TRUE(occupata.Apri(Sezione("CAVA_C")));
    const QStringList tutte = RigheListaSezioni(false, 9);
    EXPECT_EQ(tutte[6],
              "Stampa sezioni esistenti in " + GlobaliLavoro.CartellaLavori + "§C§1§0§0§0§1.5§");
    EXPECT_EQ(Nomi(tutte),
              (QStringList{"ALTRO_001.vez", "CAVA_A.vez", "CAVA_B.vez", "CAVA_C.vez"}));
    EXPECT_EQ(tutte.last().section(u'§', 2, 2), "-1");
    EXPECT_EQ(tutte[7].section(u'§', 2, 2), "0");
    // No section at all: the heading only.
    GlobaliLavoro.NomeLavoro = "VUOTO";
    EXPECT_EQ(RigheListaSezioni(true, 1).size(), 7);
}

TEST_F(StampaSezioniTest, IFormatiPerLaStampante) {
    TreModelli();
    Tabella t;
    ASSERT_TRUE(t.Apri(Sezione("CAVA_001")));
    const QStringList righe = RigheStampaDatiSezione(t, "CAVA_001", Campi(t, 3), 3);
    EXPECT_EQ(righe,
              (QStringList{"§S§6", "§C§1§Num.;punto§5§D§0000", "§C§2§Dist.;progr.§15§R2§0000",
                           "§C§3§Dist.;parz.§15§R2§0000", "§C§4§QUOTA1§15§D§0000",
                           "§C§5§QUOTA2§15§D§0000", "§C§6§QUOTA3§15§D§0000",
                           "Stampa dati sezione CAVA_001§C§1§0§0§0§1.5",
                           "§1§0.000§10.000§100.000§101.000§102.500§",
                           "§2§10.000§0.000§100.250§101.125§§"}));
    EXPECT_EQ(
        RigheStampaDatiSezione(t, "CAVA_001", Campi(t, 2), 1).mid(1, 3),
        (QStringList{"§C§1§Num.;punto§5§D§0000", "§C§2§Est§15§R3§0000", "§C§3§Nord§15§R3§0000"}));
    // The programmable layout prints the ticked items in the fixed order.
    QList<bool> spuntati(13, false);
    spuntati[12] = true; // NOTA
    spuntati[1] = true;  // PUNTOBC
    const QStringList nota = RigheStampaDatiSezione(t, "CAVA_001", Campi(t, 1, spuntati), 3);
    EXPECT_EQ(nota.mid(0, 3),
              (QStringList{"§S§2", "§C§1§Nome;punto§7§S§0000", "§C§2§Nota§20§S§0000"}));
    EXPECT_EQ(nota.last(), "§P2§fosso§");
}

TEST_F(StampaSezioniTest, IlFileDiTestoAllargaLeColonne) {
    TreModelli();
    Tabella t;
    ASSERT_TRUE(t.Apri(Sezione("CAVA_001")));
    const QStringList righe = RigheFileDatiSezione(t, "CAVA_001", Campi(t, 3), 3);
    ASSERT_EQ(righe.size(), 5);
    EXPECT_EQ(righe[0], CentraTesto("Stampa dati sezione CAVA_001", 80, ' '));
    EXPECT_EQ(righe[1], "");
    // (81 - 6) div 6 = 12 characters a column, then a blank.
    EXPECT_EQ(righe[2], CentraTesto("Num. punto", 12, ' ') + ' ' +
                            CentraTesto("Dist. progr.", 12, ' ') + ' ' +
                            CentraTesto("Dist. parz.", 12, ' ') + ' ' +
                            CentraTesto("QUOTA1", 12, ' ') + ' ' + CentraTesto("QUOTA2", 12, ' ') +
                            ' ' + CentraTesto("QUOTA3", 12, ' ') + ' ');
    EXPECT_EQ(righe[4], QString("2").rightJustified(12) + ' ' +
                            QString("10.000").rightJustified(12) + ' ' +
                            QString("0.000").rightJustified(12) + ' ' +
                            QString("100.250").rightJustified(12) + ' ' +
                            QString("101.125").rightJustified(12) + ' ' + QString(12, ' ') + ' ');
    // Every field ticked: 13 columns of (81 - 13) div 13 = 5; the northing widens its own.
    const QStringList tutte =
        RigheFileDatiSezione(t, "CAVA_001", Campi(t, 1, QList<bool>(13, true)), 3);
    const QStringList celle = tutte[3].split(' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(celle.contains("5000000.000"));
    EXPECT_TRUE(tutte[3].startsWith("    1    P1 1000.000 5000000.000 ")) << tutte[3].toStdString();
    // One field only: a column 80 wide.
    QList<bool> nota(13, false);
    nota[12] = true;
    EXPECT_EQ(RigheFileDatiSezione(t, "CAVA_001", Campi(t, 1, nota), 3)[4],
              QString("fosso").rightJustified(80) + ' ');
}

TEST_F(StampaSezioniTest, StampaOFileSecondoLaScelta) {
    GlobaliLavoro.NomeLavoro = "CAVA";
    TreModelli();
    EXPECT_EQ(StampaDatiSezione(4), 2);
    EXPECT_EQ(Testi(), QStringList{"Operazione sconosciuta\nImpossibile continuare"});
    EXPECT_EQ(StampaDatiSezione(1), 1); // no dialog: cancelled
    static SceltaStampaSezione scelta;
    scelta = {"CAVA_001", 3, 3, 1, {}};
    ServiziRilievo.DialogoStampaSezione.Registra([](int formato, SceltaStampaSezione& s) {
        EXPECT_EQ(formato, 3);
        s = scelta;
        return true;
    });
    EXPECT_EQ(StampaDatiSezione(3), 0);
    const QString file = StatoCAD.CartellaTesti + "CAVA_CAVA_001.txt";
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, file);
    EXPECT_EQ(Ui.Editor[0].Fonte, "Courier New");
    EXPECT_TRUE(Ui.Editor[0].Editabile);
    EXPECT_TRUE(Ui.Editor[0].Massimizzato);
    Tabella t;
    ASSERT_TRUE(t.Apri(Sezione("CAVA_001")));
    EXPECT_EQ(ContenutoFile(file),
              (RigheFileDatiSezione(t, "CAVA_001", Campi(t, 3), 3).join('\n') + '\n').toLatin1());
    // A held section: nothing printed or written.
    Ui.Messaggi.clear();
    scelta.TipoStampa = 0;
    EXPECT_EQ(StampaDatiSezione(3), 3);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire la sezione"});
    EXPECT_TRUE(Ui.StampeTesto.isEmpty());
    t.Abbandona();
    EXPECT_EQ(StampaDatiSezione(3), 0);
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    EXPECT_TRUE(Ui.StampeTesto[0].Righe[0].startsWith("§S§6"));
    // Without a printer the PDF offered is named after the section, as the text file.
    Ui.StampantePresente = false;
    EXPECT_EQ(StampaDatiSezione(3), 0);
    ASSERT_EQ(Ui.StampeTesto.size(), 2);
    EXPECT_TRUE(Ui.StampeTesto[1].Pdf);
    EXPECT_EQ(Ui.StampeTesto[1].FilePdf, "CAVA_CAVA_001");
}
