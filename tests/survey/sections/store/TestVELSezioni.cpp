// The section tables and the chooser's work: an empty section for the job's models, its
// registration, the list of the job's sections and the checks of the files the user picks.
#include "survey/sections/store/VELSezioni.h"

#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/store/VELSceltaSezione.h"

#include "platform/FileIni.h"
#include "platform/SostituzioneFile.h"
#include "support/StatoIntatto.h"
#include "survey/jobs/VELTransazioneLavoro.h"

namespace {

class SezioniTest : public TestConSezioni {
  protected:
    // The job's points table rebuilt with exactly these model columns (and their notes).
    void ModelliPunti(const QStringList& modelli) {
        QList<DefinizioneCampo> campi{
            {"NUM", 'C', 10, 0}, {"EST", 'N', 17, 3}, {"NORD", 'N', 17, 3}};
        for (const QString& m : modelli)
            campi << DefinizioneCampo{m, 'N', 10, 3}
                  << DefinizioneCampo{"NOTA" + m.mid(5), 'C', 15, 0};
        Tabella t;
        ASSERT_TRUE(t.Crea(File(".vew"), campi));
        ASSERT_TRUE(t.Chiudi());
    }
};

} // namespace

TEST_F(SezioniTest, UnaSezioneVuotaHaIModelliDelLavoro) {
    const struct {
        QStringList Punti;
        QStringList Colonne; // the section's model and expression columns, in field order
    } casi[] = {
        {{"QUOTA1"}, {"QUOTA1", "E_QUOTA1"}},
        {{"QUOTA2", "QUOTA3"}, {"QUOTA2", "E_QUOTA2", "QUOTA3", "E_QUOTA3"}},
        {{"QUOTA1", "QUOTA3"}, {"QUOTA1", "E_QUOTA1", "QUOTA3", "E_QUOTA3"}},
        {{}, {}},
    };
    for (const auto& caso : casi) {
        ModelliPunti(caso.Punti);
        ASSERT_TRUE(CreaSezioneVuota(Sezione("CAVA_001"), "CAVA"));
        const TabellaLetta letti = LeggiDaFuori(Sezione("CAVA_001"));
        EXPECT_TRUE(letti.Record.isEmpty());
        QStringList modelli;
        for (const QString& campo : letti.Campi)
            if (campo.contains("QUOTA"))
                modelli.append(campo);
        EXPECT_EQ(modelli, caso.Colonne) << caso.Punti.join(',').toStdString();
        // The other fields of the definition are all there.
        for (const char* campo : {"PUNTO", "PUNTOBC", "DPROG", "EXP_D_PROG", "TMP"})
            EXPECT_TRUE(letti.Campi.contains(campo)) << campo;
    }
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(SezioniTest, UnaSezioneNonCreataLasciaIlFileDiPrima) {
    ScriviSezione("CAVA_001", {{"A", 1, 2, 0, {5}}});
    const QByteArray prima = ContenutoFile(Sezione("CAVA_001"));
    FileIni struttura(CartellaProgramma + "STRUCT.INF");
    ASSERT_TRUE(struttura.EliminaSezione("SINGOLA_SEZ"));
    EXPECT_FALSE(CreaSezioneVuota(Sezione("CAVA_001"), "CAVA"));
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].startsWith("Mancano le informazioni sulla creazione del file"));
    // Nor does a points table that does not open.
    Ui.Messaggi.clear();
    ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                            CartellaProgramma + "STRUCT.INF.tmp"));
    ASSERT_TRUE(QFile::remove(CartellaProgramma + "STRUCT.INF"));
    ASSERT_TRUE(
        QFile::rename(CartellaProgramma + "STRUCT.INF.tmp", CartellaProgramma + "STRUCT.INF"));
    Tabella occupata;
    ASSERT_TRUE(occupata.Apri(File(".vew")));
    EXPECT_FALSE(CreaSezioneVuota(Sezione("CAVA_001"), "CAVA"));
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima);
}

TEST_F(SezioniTest, RegistrareUnaSezioneAggiungeUnaRiga) {
    Registro({{"CAVA_001.vez", "A1"}});
    const auto registra = [](const QString& nome, const QString& origine,
                             std::optional<double> distanza) {
        ScriviSezione(nome, {});
        Tabella sezione;
        EXPECT_TRUE(sezione.Apri(FileSezione(nome)));
        sezione.ScriviTesto(sezione.Aggiungi(), "PUNTOBC", "P" + nome.right(1));
        const SezioneRegistrata registrata =
            RegistraSezione(sezione, "CAVA", nome, origine, distanza);
        MostraAvvisoCalcolo(registrata.Avviso);
        const bool fatta = registrata.Fatta;
        sezione.Abbandona();
        return fatta;
    };
    EXPECT_TRUE(registra("CAVA_002", "PB", std::nullopt));
    EXPECT_TRUE(registra("CAVA_003", "GE", 12.5));
    const TabellaLetta letti = LeggiDaFuori(File(".veg"));
    EXPECT_EQ(letti.Colonna("SEZIONE"),
              (QStringList{"CAVA_001.vez", "CAVA_002.vez", "CAVA_003.vez"}));
    EXPECT_EQ(letti.Colonna("ORIGINE"), (QStringList{"A1", "PB", "GE"}));
    EXPECT_EQ(letti.Colonna("DISTANZA"), (QStringList{"None", "None", "12.5"}));
    // The section's records went with its row.
    EXPECT_EQ(ColonnaSezione("CAVA_003", "PUNTOBC"), QStringList{"P3"});
    // A register held elsewhere keeps its rows, and the section its file.
    Tabella occupato;
    ASSERT_TRUE(occupato.Apri(File(".veg")));
    EXPECT_FALSE(registra("CAVA_004", "PB", std::nullopt));
    occupato.Chiudi();
    EXPECT_EQ(ColonnaDaFuori(File(".veg"), "SEZIONE").size(), 3);
    EXPECT_EQ(ColonnaSezione("CAVA_004", "PUNTOBC"), QStringList());
}

// The registration failing at each of its file steps in turn, then the job opened again (which
// finishes a change already decided): the section and the register are both as before, byte
// for byte, or both as after, never a section with no row or a row with no section's points.
TEST_F(SezioniTest, UnGuastoAOgniPassoLasciaSezioneERegistroPrimaODopo) {
    Registro({{"CAVA_001.vez", "A1"}});
    ScriviSezione("CAVA_002", {});
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CAVA", [] {
        Tabella sezione;
        EXPECT_TRUE(sezione.Apri(FileSezione("CAVA_002")));
        sezione.ScriviTesto(sezione.Aggiungi(), "PUNTOBC", "P1");
        const SezioneRegistrata registrata = RegistraSezione(sezione, "CAVA", "CAVA_002", "PB");
        MostraAvvisoCalcolo(registrata.Avviso);
        const bool fatta = registrata.Fatta;
        sezione.Abbandona();
        return fatta;
    });
    EXPECT_EQ(DifferenzeCartella(prima, dopo), (QStringList{"CAVA.veg", "CAVA_002.vez"}));
}

TEST_F(SezioniTest, ElencoDelleSezioniRegistrateELibere) {
    // The register names its rows as it likes: compared as values, trimmed and upper case.
    Registro({{"CAVA_001.vez", "A1"}, {" cava_003.VEZ ", "PB"}, {"Cava_005.Vez ", "GE"}});
    ScriviSezione("CAVA_001", {});
    ScriviSezione("CAVA_002", {});
    ScriviSezione("cava_004", {});
    ScriviSezione("CAVA_005", {});
    ScriviFile("Dati/ALTRO_001.vez", "x");
    QList<VoceSezione> voci;
    ASSERT_TRUE(ElencaSezioniLavoro("CAVA", voci));
    EXPECT_EQ(voci, (QList<VoceSezione>{{"CAVA_001", "CAVA", "A1"},
                                        {"CAVA_003", "CAVA", "PB"},
                                        {"CAVA_005", "CAVA", "GE"},
                                        {"CAVA_002", "Libera", ""},
                                        {"CAVA_004", "Libera", ""}}));
    // A register held elsewhere gives nothing at all.
    Tabella occupato;
    ASSERT_TRUE(occupato.Apri(File(".veg")));
    EXPECT_FALSE(ElencaSezioniLavoro("CAVA", voci));
    EXPECT_TRUE(voci.isEmpty());
}

TEST_F(SezioniTest, IFileSceltiPerUnaNuovaSezione) {
    const QString lavori = GlobaliLavoro.CartellaLavori;
    const QString altrove = CartellaProgramma + "Altrove/";
    const struct {
        QString File, Messaggio, Completo;
    } casi[] = {
        {lavori + "CAVA_009.vez", "", lavori + "CAVA_009.vez"},
        {lavori + "cava_xyz", "", lavori + "cava_xyz.vez"},
        {lavori + "ALTRO_001.vez", "Attenzione: il nome della sezione non è corretto", ""},
        {lavori + "CAVA.vez", "Attenzione: il nome della sezione non è corretto", ""},
        {altrove + "CAVA_009.vez",
         "Attenzione: la sezione deve essere creata nella directory dei lavori", ""},
        {lavori + "CAVA_009.txt", "Attenzione: l'estensione della sezione non è corretta", ""},
    };
    for (const auto& caso : casi) {
        QString file = caso.File;
        EXPECT_EQ(ControllaFileNuovaSezione(file, "CAVA"), caso.Messaggio)
            << caso.File.toStdString();
        if (!caso.Completo.isEmpty()) {
            EXPECT_EQ(file, caso.Completo);
        }
    }
    ScriviSezione("CAVA_002", {});
    const struct {
        QString File, Messaggio;
    } altre[] = {
        {lavori + "CAVA_002", ""},
        {lavori + "CAVA_007.vez", "Attenzione: la sezione indicata non esiste"},
        {altrove + "CAVA_002.vez", "Attenzione: la sezione deve essere nella directory dei lavori"},
        {lavori + "CAVA_002.dbf", "Attenzione: l'estensione della sezione non è corretta"},
    };
    for (const auto& caso : altre) {
        QString file = caso.File;
        EXPECT_EQ(ControllaFileAltraSezione(file), caso.Messaggio) << caso.File.toStdString();
    }
    EXPECT_EQ(VoceSezioneLibera(lavori + "Altro_002.vez"),
              (VoceSezione{"Altro_002", "Libera", ""}));
}

TEST_F(SezioniTest, UnaNuovaSezioneSopraUnaVecchiaNeTieneUnaCopia) {
    ScriviSezione("CAVA_001", {{"A", 1, 2, 0, {5}}});
    const QByteArray prima = ContenutoFile(Sezione("CAVA_001"));
    ASSERT_TRUE(CreaNuovaSezione(Sezione("CAVA_001"), "CAVA"));
    EXPECT_EQ(ContenutoFile(StatoCAD.CartellaTemporanea + "CAVA_001.bak"), prima);
    EXPECT_TRUE(ColonnaSezione("CAVA_001", "PUNTOBC").isEmpty());
}
