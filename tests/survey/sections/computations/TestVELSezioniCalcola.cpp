// Two profiles of a small section brought onto common points, read back by python3-dbfread:
// the rows of the common stretch completed by hand-computed interpolations, the crossings
// added once, the refusals that leave the section byte for byte, the group run, and the
// completion of the ends only with its crossings inside both profiles; the computations
// return the message that their commands show.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/computations/VELSezioniCalcola.h"

#include "survey/sections/TabelleSezioni.h"

#include "foundation/CADGlobali.h"
#include "platform/SostituzioneFile.h"
#include "survey/jobs/VELFunzioni.h"

namespace {

struct Atteso {
    double Dprog;
    double Est;
    double Q1, Q2;
    QString Op = {};
};

class NuoviPuntiSezioneTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        Modelli(3);
        StatoCAD.PrecisioneCoordinate = 4;
    }

    // Section `nome` along East (North 0) with DPROG = EST: each row (distance, model 1,
    // model 2); U stands for an unknown elevation.
    static void Profili(const QString& nome,
                        std::initializer_list<std::tuple<double, double, double>> righe) {
        std::vector<RigaSezioneProva> r;
        for (const auto& [d, q1, q2] : righe)
            r.push_back({QString(), d, 0, d, {q1, q2}});
        ScriviSezione(nome, r, 2);
    }

    // The rows as python3-dbfread reads them.
    static std::vector<Atteso> Righe(const QString& nome) {
        std::vector<Atteso> righe;
        for (const auto& record : RecordDaFuori(Sezione(nome)))
            righe.push_back({record.value("DPROG").toDouble(), record.value("EST").toDouble(),
                             record.value("QUOTA1").toDouble(), record.value("QUOTA2").toDouble(),
                             record.value("OP")});
        return righe;
    }

    static void Uguali(const std::vector<Atteso>& letti, const std::vector<Atteso>& attesi,
                       const std::string& caso) {
        ASSERT_EQ(letti.size(), attesi.size()) << caso;
        for (size_t i = 0; i < attesi.size(); ++i) {
            EXPECT_NEAR(letti[i].Dprog, attesi[i].Dprog, 5e-4) << caso << " riga " << i;
            EXPECT_NEAR(letti[i].Est, attesi[i].Est, 5e-4) << caso << " riga " << i;
            EXPECT_NEAR(letti[i].Q1, attesi[i].Q1, 5e-4) << caso << " riga " << i;
            EXPECT_NEAR(letti[i].Q2, attesi[i].Q2, 5e-4) << caso << " riga " << i;
            EXPECT_EQ(letti[i].Op, attesi[i].Op) << caso << " riga " << i;
        }
    }
};

constexpr double U = QuotaSconosciuta;

} // namespace

TEST_F(NuoviPuntiSezioneTest, UnIncrocioDiventaUnaRigaUnaVoltaSola) {
    // A third model, known on both rows, stays unknown on the crossing row.
    ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {100, 101, 50}}, {"B", 10, 0, 10, {102, 101, 60}}},
                  3);
    EXPECT_EQ(CalcolaNuoviPuntiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, true), 0);
    const std::vector<Atteso> attesi{{0, 0, 100, 101}, {5, 5, 101, 101, "/"}, {10, 10, 102, 101}};
    Uguali(Righe("CAVA_001"), attesi, "primo calcolo");
    EXPECT_EQ(ColonnaSezione("CAVA_001", "PUNTO"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ColonnaSezione("CAVA_001", "PUNTOBC"), (QStringList{"A", "", "B"}));
    EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA3"), (QStringList{"50.0", "999999.999", "60.0"}));
    // A second run, with the section given as a name with extension, finds the crossing row.
    EXPECT_EQ(CalcolaNuoviPuntiSezione("CAVA_001.vez", "QUOTA1", "QUOTA2", true, false), 0);
    Uguali(Righe("CAVA_001"), attesi, "secondo calcolo");
    // The same model twice: every pair has equal slopes.
    EXPECT_EQ(CalcolaNuoviPuntiSezione(Sezione("CAVA_001"), "QUOTA1", "QUOTA1", true, false), 0);
    Uguali(Righe("CAVA_001"), attesi, "stesso modello");
    EXPECT_TRUE(Testi().isEmpty());
    // Only the first run showed its wait window, in its two stages.
    QStringList fasi;
    for (const DatiFinestraAttesa& attesa : Ui.StoriaAttesa)
        if (!fasi.contains(attesa.Messaggio))
            fasi.append(attesa.Messaggio);
    EXPECT_EQ(fasi, (QStringList{"Calcolo nuovi punti...", "Ricerca intersezioni..."}));
}

TEST_F(NuoviPuntiSezioneTest, LeRigheDelTrattoComuneHannoEntrambeLeQuote) {
    const struct {
        const char* Caso;
        std::vector<std::tuple<double, double, double>> Righe;
        bool Incroci;
        std::vector<Atteso> Attesi;
    } casi[] = {
        // Model 1 known at 0..40 every 10, model 2 at 10 and 30 only: rows 10 to 30 get both,
        // 0 and 40 keep model 2 unknown.
        {"modello 2 interno",
         {{0, 100, U}, {10, 101, 110}, {20, 102, U}, {30, 103, 112}, {40, 104, U}},
         false,
         {{0, 0, 100, U},
          {10, 10, 101, 110},
          {20, 20, 102, 111},
          {30, 30, 103, 112},
          {40, 40, 104, U}}},
        // Gaps in both models, interleaved: each is interpolated on its own profile.
        {"lacune alternate",
         {{0, 100, 200}, {5, U, U}, {10, 104, U}, {15, U, 203}, {20, 108, 204}},
         false,
         {{0, 0, 100, 200},
          {5, 5, 102, 201},
          {10, 10, 104, 202},
          {15, 15, 106, 203},
          {20, 20, 108, 204}}},
        // Two crossings, one on a row (nothing added there) and one between rows.
        {"incrocio su una riga e tra due righe",
         {{0, 100, 102}, {10, 102, 102}, {20, 104, 100}},
         true,
         {{0, 0, 100, 102}, {10, 10, 102, 102}, {20, 20, 104, 100}}},
        {"due incroci tra le righe",
         {{0, 100, 101}, {10, 102, 101}, {20, 100, 101}},
         true,
         {{0, 0, 100, 101},
          {5, 5, 101, 101, "/"},
          {10, 10, 102, 101},
          {15, 15, 101, 101, "/"},
          {20, 20, 100, 101}}},
        // Profiles that touch with equal slopes add nothing.
        {"paralleli",
         {{0, 100, 101}, {10, 101, 102}},
         true,
         {{0, 0, 100, 101}, {10, 10, 101, 102}}},
    };
    for (const auto& caso : casi) {
        std::vector<RigaSezioneProva> righe;
        for (const auto& [d, q1, q2] : caso.Righe)
            righe.push_back({QString(), d, 0, d, {q1, q2}});
        ScriviSezione("CAVA_001", righe, 2);
        EXPECT_EQ(CalcolaNuoviPuntiSezione("CAVA_001", "QUOTA1", "QUOTA2", caso.Incroci, false), 0)
            << caso.Caso;
        Uguali(Righe("CAVA_001"), caso.Attesi, caso.Caso);
    }
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(NuoviPuntiSezioneTest, UnRifiutoLasciaLaSezioneComEra) {
    const struct {
        std::vector<std::tuple<double, double, double>> Righe;
        QString Modello1, Modello2;
        bool Occupata;
        int Esito;
        QString Messaggio;
    } casi[] = {
        {{{0, 100, 101}},
         "TERRA",
         "QUOTA2",
         false,
         2,
         "Attenzione: lo strato/modello TERRA non esiste"},
        {{{0, 100, 101}},
         "QUOTA1",
         "QUOTA9",
         false,
         3,
         "Attenzione: lo strato/modello QUOTA9 non esiste"},
        {{{0, 100, 101}}, "QUOTA1", "QUOTA2", true, 3, "Attenzione: impossibile aprire la sezione"},
        {{{0, U, 101}, {10, U, 102}},
         "QUOTA1",
         "QUOTA2",
         false,
         4,
         "Attenzione: lo strato/modello QUOTA1 non contiene quote conosciute"},
        {{{0, 100, U}, {10, 102, U}},
         "QUOTA1",
         "QUOTA2",
         false,
         5,
         "Attenzione: lo strato/modello QUOTA2 non contiene quote conosciute"},
        // The section lacks the third model's column.
        {{{0, 100, 101}},
         "QUOTA1",
         "QUOTA3",
         false,
         5,
         "Attenzione: lo strato/modello QUOTA3 non contiene quote conosciute"},
        {{{0, 100, U}, {10, 101, U}, {20, U, 105}, {30, U, 106}},
         "QUOTA1",
         "QUOTA2",
         false,
         8,
         "Attenzione: gli strati/modelli QUOTA1 e QUOTA2 non hanno punti in comune"},
    };
    for (const auto& caso : casi) {
        std::vector<RigaSezioneProva> righe;
        for (const auto& [d, q1, q2] : caso.Righe)
            righe.push_back({QString(), d, 0, d, {q1, q2}});
        ScriviSezione("CAVA_001", righe, 2);
        const QByteArray prima = ContenutoFile(Sezione("CAVA_001"));
        Ui.Messaggi.clear();
        Tabella occupata;
        if (caso.Occupata) {
            ASSERT_TRUE(occupata.Apri(Sezione("CAVA_001")));
        }
        EXPECT_EQ(CalcolaNuoviPuntiSezione("CAVA_001", caso.Modello1, caso.Modello2, true, true),
                  caso.Esito)
            << caso.Messaggio.toStdString();
        occupata.Abbandona();
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima) << caso.Messaggio.toStdString();
    }
}

TEST_F(NuoviPuntiSezioneTest, IlGruppoVaAvantiDopoUnaSezioneMancante) {
    Profili("CAVA_001", {{0, 100, 101}, {10, 102, 101}});
    Profili("CAVA_003", {{0, 100, 103}, {20, 104, 103}});
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}, {" cava_003.VEZ", "A1"}});
    // The dialog's choice stands for the arguments.
    ServiziRilievo.DialogoNuoviPuntiSezione.Registra(
        [](bool gruppo, SceltaNuoviPuntiSezione& scelta) {
            EXPECT_TRUE(gruppo);
            scelta = {"CAVA", " quota1", "QUOTA2 "};
            return true;
        });
    CalcolaNuoviPuntiGruppoSez("ALTRO", "ALTRO");
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire la sezione"});
    Uguali(Righe("CAVA_001"), {{0, 0, 100, 101}, {5, 5, 101, 101, "/"}, {10, 10, 102, 101}},
           "CAVA_001");
    Uguali(Righe("CAVA_003"), {{0, 0, 100, 103}, {15, 15, 103, 103, "/"}, {20, 20, 104, 103}},
           "CAVA_003");

    // A register held by someone else: nothing is done.
    Ui.Messaggi.clear();
    Tabella registro;
    ASSERT_TRUE(registro.Apri(File(".veg")));
    CalcolaNuoviPuntiGruppoSez({}, {});
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile accedere al gruppo di sezioni!"});
    // Cancelled: nothing at all.
    registro.Abbandona();
    Ui.Messaggi.clear();
    ServiziRilievo.DialogoNuoviPuntiSezione.Registra(
        [](bool, SceltaNuoviPuntiSezione&) { return false; });
    CalcolaNuoviPuntiGruppoSez({}, {});
    EXPECT_EQ(CalcolaNuoviPuntiSezione({}, {}, {}, true, true), 1);
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(NuoviPuntiSezioneTest, IModelliDelGruppoInOrdineDiComparsa) {
    ScriviSezione("CAVA_001", {}, 1);
    ScriviSezione("CAVA_002", {}, 3);
    Registro({{"CAVA_002.vez", "A1"}, {"CAVA_009.vez", "A1"}, {"CAVA_001.vez", "A1"}});
    QStringList nomi;
    ASSERT_TRUE(LeggiNomiModelliGruppoSezioni("CAVA", nomi));
    EXPECT_EQ(nomi.size(), 3);
    EXPECT_EQ(nomi, LeggiNomiModelliSezione(nullptr, "CAVA_002", "CAVA"));
    Tabella registro;
    ASSERT_TRUE(registro.Apri(File(".veg")));
    EXPECT_FALSE(LeggiNomiModelliGruppoSezioni("CAVA", nomi));
}

TEST_F(NuoviPuntiSezioneTest, GliEstremiEGliIncrociDentroEntrambiIProfili) {
    const struct {
        const char* Caso;
        std::vector<std::tuple<double, double, double>> Righe;
        std::vector<Atteso> Attesi;
    } casi[] = {
        // Only the ends of the stretch (10 and 30) are completed; the crossing of the first
        // profile's stretch 0-20 with the second's 10-30 is found.
        {"estremi",
         {{0, 100, U}, {10, U, 104}, {20, 104, U}, {30, U, 100}, {40, 100, U}},
         {{0, 0, 100, U},
          {10, 10, 102, 104},
          {15, 15, 103, 103, "/"},
          {20, 20, 104, U},
          {30, 30, 102, 100},
          {40, 40, 100, U}}},
        // A flat first profile over a peak of the second: both crossings, 5 and 15.
        {"picco",
         {{0, 105, 100}, {10, U, 110}, {20, 105, 100}},
         {{0, 0, 105, 100},
          {5, 5, 105, 105, "/"},
          {10, 10, U, 110},
          {15, 15, 105, 105, "/"},
          {20, 20, 105, 100}}},
        // The second profile stays above the first: prolonging its first stretch beyond its
        // row 1 would meet the first profile at 1.25 with an elevation it does not have there.
        {"nessun incrocio",
         {{0, 100, 101}, {1, U, 101.2}, {20, 120, 130}},
         {{0, 0, 100, 101}, {1, 1, U, 101.2}, {20, 20, 120, 130}}},
    };
    for (const auto& caso : casi) {
        std::vector<RigaSezioneProva> righe;
        for (const auto& [d, q1, q2] : caso.Righe)
            righe.push_back({QString(), d, 0, d, {q1, q2}});
        ScriviSezione("CAVA_001", righe, 2);
        EXPECT_EQ(CalcolaNuoviPuntiEstremiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, true), 0)
            << caso.Caso;
        Uguali(Righe("CAVA_001"), caso.Attesi, caso.Caso);
    }
    EXPECT_TRUE(Testi().isEmpty());
    // Its refusals are the completion's.
    Profili("CAVA_001", {{0, 100, U}});
    EXPECT_EQ(CalcolaNuoviPuntiEstremiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, true), 5);
}

TEST_F(NuoviPuntiSezioneTest, IlCalcoloRestituisceIlMessaggioSenzaMostrarlo) {
    const auto rifiuto = [](const char* modello) {
        return QStringLiteral("Attenzione: lo strato/modello %1 non contiene quote conosciute")
            .arg(modello);
    };
    // A refusal: the code and the warning its command shows, nothing shown here.
    Profili("CAVA_001", {{0, 100, U}, {10, 102, U}});
    const QByteArray prima = ContenutoFile(Sezione("CAVA_001"));
    const RisultatoNuoviPunti completa =
        CompletaNuoviPuntiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, true);
    EXPECT_EQ(completa.Esito, NuoviPuntiModello2SenzaQuote);
    EXPECT_EQ(completa.Avviso.Testo, rifiuto("QUOTA2"));
    EXPECT_EQ(completa.Avviso.Flag, MB_OK | MB_ICONWARNING);
    EXPECT_FALSE(completa.Avviso.Errore);
    const RisultatoNuoviPunti estremi =
        CompletaNuoviPuntiEstremiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, true);
    EXPECT_EQ(estremi.Esito, NuoviPuntiModello2SenzaQuote);
    EXPECT_EQ(estremi.Avviso.Testo, rifiuto("QUOTA2"));
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima);

    // The section that cannot be written back: an error, and the file as it was.
    Profili("CAVA_001", {{0, 100, 101}, {10, 102, 101}});
    const QByteArray intera = ContenutoFile(Sezione("CAVA_001"));
    ProgrammaGuasto(1, ModoGuasto::Errore, GlobaliLavoro.CartellaLavori);
    const RisultatoNuoviPunti scrittura =
        CompletaNuoviPuntiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, false);
    ProgrammaGuasto(0);
    EXPECT_EQ(scrittura.Esito, NuoviPuntiModello2Inesistente);
    EXPECT_TRUE(scrittura.Avviso.Testo.startsWith("Attenzione: impossibile salvare la sezione " +
                                                  Sezione("CAVA_001")))
        << scrittura.Avviso.Testo.toStdString();
    EXPECT_EQ(scrittura.Avviso.Flag, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(scrittura.Avviso.Errore);
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), intera);

    // Its command shows that same text under the error title.
    ProgrammaGuasto(1, ModoGuasto::Errore, GlobaliLavoro.CartellaLavori);
    EXPECT_EQ(CalcolaNuoviPuntiSezione("CAVA_001", "QUOTA1", "QUOTA2", true, false),
              NuoviPuntiModello2Inesistente);
    ProgrammaGuasto(0);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, scrittura.Avviso.Testo);
    EXPECT_TRUE(Ui.Messaggi[0].Titolo.startsWith("Errore"));
    EXPECT_EQ(Ui.Messaggi[0].Flag, MB_OK | MB_ICONERROR);
}
