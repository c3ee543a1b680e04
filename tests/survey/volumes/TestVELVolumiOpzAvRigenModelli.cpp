// New models from the projection of a sloping model (z = 100 + 0.1x) and a flat one (101) over
// [0, 20]^2: the lower or upper envelope, or the first model with the second where it lies
// below or above.
#include "survey/volumes/VELVolumiOpzAvRigenModelli.h"

#include "ModelliGriglia.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "survey/jobs/VELLavori.h"

#include <algorithm>

namespace {

class RigenModelli : public ConModelliGriglia {};

constexpr double Ignota = 999999.999;

} // namespace

TEST_F(RigenModelli, OgniSoluzioneDaISuoiModelli) {
    LavoroProiettato();
    const struct {
        const char* Nome;
        int Soluzione;
        QuotaDi Quota1;
        double Area2;
        std::function<bool(double)> ConQuota2; // where the points have QUOTA2
    } casi[] = {
        {"SOLA", 0, [](double x, double) { return std::min(100 + 0.1 * x, 101.0); }, 0,
         [](double) { return false; }},
        {"SOLB", 1, Inclinato, 200, [](double x) { return x >= 10 - 1e-6; }},
        {"SOLC", 2, [](double x, double) { return std::max(100 + 0.1 * x, 101.0); }, 0,
         [](double) { return false; }},
        {"SOLD", 3, Inclinato, 200, [](double x) { return x <= 10 + 1e-6; }},
    };
    for (const auto& c : casi) {
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(IDNO);
        ASSERT_EQ(RigeneraModelli({c.Nome, "QUOTA1", "QUOTA2", c.Soluzione}), 0)
            << c.Nome << Testi().join('\n').toStdString();
        EXPECT_EQ(
            Testi(),
            QStringList{QStringLiteral("Impostare come corrente il lavoro: %1?").arg(c.Nome)});
        const auto triangoli = RecordDaFuori(RisolviPercorso(Lavori(QString(c.Nome) + ".vet")));
        EXPECT_NEAR(AreaModello(triangoli, "QUOTA1"), 400, 1e-3) << c.Nome;
        EXPECT_NEAR(AreaModello(triangoli, "QUOTA2"), c.Area2, 1e-3) << c.Nome;
        for (const auto& p : RecordDaFuori(RisolviPercorso(Lavori(QString(c.Nome) + ".vew")))) {
            const double x = p.value("EST").toDouble(), y = p.value("NORD").toDouble();
            const double q1 = p.value("QUOTA1").toDouble(), q2 = p.value("QUOTA2").toDouble();
            if (q1 != Ignota) {
                EXPECT_NEAR(q1, c.Quota1(x, y), 1e-3) << c.Nome << " " << x;
            }
            if (c.ConQuota2(x)) {
                EXPECT_NEAR(q2, 101, 1e-3) << c.Nome << " " << x;
            } else {
                EXPECT_EQ(q2, Ignota) << c.Nome << " " << x;
            }
            EXPECT_EQ(p.value("DESCRIZION"), "");
        }
        EXPECT_EQ(GlobaliLavoro.NomeLavoro, "PROG");
    }
}

TEST_F(RigenModelli, TriangoliNonScompostiNonFannoUnLavoro) {
    LavoroInclinato();
    EXPECT_EQ(RigeneraModelli({"NUOVO", "QUOTA1", "QUOTA2", 0}), 2);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile rigenerare i nuovi modelli! I "
                                   "triangoli non sono stati scomposti (2)"});
    EXPECT_TRUE(FileDelLavoro("NUOVO").isEmpty());
    EXPECT_FALSE(ColonnaDaFuori(ArchivioLavori(), "NOME").contains("NUOVO"));
}

// Where the two models coincide each triangle comes once.
TEST_F(RigenModelli, ModelliUgualiDannoOgniTriangoloUnaVolta) {
    std::vector<ITri> lista;
    Griglia("A", 1, 0, 0, 20, 20, 5, Inclinato, lista);
    Griglia("B", 2, 0, 0, 20, 20, 4, Piano101, lista);
    // QUOTA3 as QUOTA1 on its own points, after them: the two coincide.
    std::vector<ITri> uguale;
    Griglia("U", 3, 0, 0, 20, 20, 5, Inclinato, uguale);
    lista.insert(lista.end(), uguale.begin(), uguale.end());
    TriangoliCompleti(lista);
    ASSERT_EQ(ProiettaModelli("QUOTA1", "QUOTA2", 2), 0);
    ASSERT_EQ(ProiettaModelli("QUOTA1", "QUOTA3", 2), 0);
    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDNO);
    ASSERT_EQ(RigeneraModelli({"UGUALI", "QUOTA1", "QUOTA3", 0}), 0)
        << Testi().join('\n').toStdString();
    const auto triangoli = RecordDaFuori(RisolviPercorso(Lavori("UGUALI.vet")));
    EXPECT_NEAR(AreaModello(triangoli, "QUOTA1"), 400, 1e-3);
    EXPECT_NEAR(AreaModello(triangoli, "QUOTA2"), 0, 1e-9);
}

// Each refusal comes before any job is made.
TEST_F(RigenModelli, IRifiutiNonFannoUnLavoro) {
    LavoroProiettato();
    const struct {
        const char* Caso;
        SceltaModelliLavoro Scelta;
        bool ArchivioTenuto, TriangoliTenuti;
        int Esito;
        const char* Messaggio;
    } casi[] = {
        {"primo",
         {"NUOVO", "NESSUNO", "QUOTA2", 0},
         false,
         false,
         2,
         "Attenzione: impossibile accedere allo strato/modello 1"},
        {"secondo",
         {"NUOVO", "QUOTA1", "NESSUNO", 0},
         false,
         false,
         3,
         "Attenzione: impossibile accedere allo strato/modello 2"},
        {"archivio",
         {"NUOVO", "QUOTA1", "QUOTA2", 0},
         true,
         false,
         3,
         "Attenzione: impossibile accedere all'archivio dei lavori (3)"},
        {"triangoli",
         {"NUOVO", "QUOTA1", "QUOTA2", 0},
         false,
         true,
         1,
         "Attenzione: impossibile accedere all'archivio dei triangoli (1)"},
    };
    for (const auto& c : casi) {
        Ui.Messaggi.clear();
        Tabella tenuta;
        if (c.ArchivioTenuto || c.TriangoliTenuti) {
            ASSERT_TRUE(tenuta.Apri(c.ArchivioTenuto ? ArchivioLavori()
                                                     : RisolviPercorso(Lavori("PROG.vet"))));
        }
        EXPECT_EQ(RigeneraModelli(c.Scelta), c.Esito) << c.Caso;
        EXPECT_EQ(Testi(), QStringList{c.Messaggio}) << c.Caso;
        tenuta.Abbandona();
        EXPECT_TRUE(FileDelLavoro("NUOVO").isEmpty()) << c.Caso;
    }
}

// The regeneration failing at each of its file steps in the jobs folder in turn, then the
// current job opened again (which finishes a change already decided): the new job's tables
// and its record in the jobs archive all absent or all there, and the current job untouched.
TEST_F(RigenModelli, UnGuastoAOgniPassoLasciaIlNuovoLavoroAssenteOIntero) {
    LavoroProiettato();
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("PROG", [&] {
        // Not made current: the next run starts from the same job.
        Ui.Risposte.clear();
        Ui.Risposte.enqueue(IDNO);
        const int esito = RigeneraModelli({"SOLB", "QUOTA1", "QUOTA2", 1});
        Ui.Risposte.clear();
        return esito == 0;
    });
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"DTMWORK.DBW", "SOLB.VEW", "SOLB.vec", "SOLB.vef", "SOLB.veg",
                           "SOLB.vep", "SOLB.vet"}));
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "PROG");
    const auto triangoli = RecordDaFuori(RisolviPercorso(Lavori("SOLB.vet")));
    EXPECT_NEAR(AreaModello(triangoli, "QUOTA1"), 400, 1e-3);
    EXPECT_NEAR(AreaModello(triangoli, "QUOTA2"), 200, 1e-3);
    // The second model where the flat one lies below the sloping one, east of x = 10.
    for (const auto& p : RecordDaFuori(RisolviPercorso(Lavori("SOLB.vew"))))
        if (p.value("QUOTA2").toDouble() != Ignota) {
            EXPECT_GE(p.value("EST").toDouble(), 10 - 1e-6);
        }
    // Listed once, each model named after its column.
    int listato = 0;
    for (const auto& r : RecordDaFuori(ArchivioLavori()))
        if (r.value("NOME") == "SOLB") {
            ++listato;
            EXPECT_EQ(r.value("QUOTA1"), "QUOTA1");
            EXPECT_EQ(r.value("QUOTA2"), "QUOTA2");
        }
    EXPECT_EQ(listato, 1);
}
