// Projection and fusion of two models into a new job, and the projection in a job itself:
// the tables read back by python3-dbfread, the volumes against the analytic ones.
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

#include "ModelliGriglia.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "support/LimiteFile.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/volumes/PezziVolume.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

class ScomponiTri : public ConModelliGriglia {
  protected:
    // Fine grids whose fusion gives some ten thousand triangles, more than the overlay hands to
    // the writing at a time: 1,700 of fill over the 200 square metres they share.
    static void ModelliFitti() {
        std::vector<ITri> lista;
        Griglia(
            "A", 1, 0, 0, 20, 20, 0.5, [](double x, double) { return 100 + 0.1 * x; }, lista);
        Griglia(
            "B", 2, 10, 0, 30, 20, 0.4, [](double, double) { return 110.0; }, lista);
        TriangoliCompleti(lista);
    }
};

} // namespace

TEST_F(ScomponiTri, LaProiezioneFaUnLavoroConIDueModelliSuUnaTriangolazioneComune) {
    LavoroInclinato();
    Linee({{"A0_0", "A1_0", "C", "QUOTA1"}, {"C0_0", "C1_0", "C", "QUOTA3"}});
    Ui.Risposte.enqueue(IDNO);
    ASSERT_EQ(ProiettaModelliScelti({"prog", "QUOTA1", "QUOTA2"}, 0), ProiezioneFatta)
        << Testi().join('\n').toStdString();
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Impostare come corrente il lavoro: PROG?");
    EXPECT_EQ(Ui.Messaggi[0].Titolo, StatoCAD.IntestazioneProgramma);
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");

    const QStringList campi = CampiDaFuori(RisolviPercorso(Lavori("PROG.vew")));
    EXPECT_TRUE(campi.contains("QUOTA1"));
    EXPECT_TRUE(campi.contains("QUOTA2"));
    EXPECT_FALSE(campi.contains("QUOTA3"));
    // The lines of the model left out go with it.
    EXPECT_EQ(LineeDaFuori(RisolviPercorso(Lavori("PROG.vec"))), QStringList{"A0_0-A1_0"});
    const auto righe = RecordDaFuori(RisolviPercorso(Lavori("PROG.vet")));
    QStringList quote;
    for (const auto& r : righe)
        quote.append(r.value("QUOTA"));
    const qsizetype primi = quote.count("QUOTA1");
    ASSERT_GT(primi, 0);
    EXPECT_EQ(quote, QStringList(primi, "QUOTA1") + QStringList(primi, "QUOTA2"));
    for (const char* m : {"QUOTA1", "QUOTA2"}) {
        EXPECT_NEAR(Somma(righe, m, "RIPORTO") + Somma(righe, m, "RIPORTO1") +
                        Somma(righe, m, "RIPORTO2") + Somma(righe, m, "RIPORTO3"),
                    100, 0.05);
        EXPECT_NEAR(Somma(righe, m, "STERRO") + Somma(righe, m, "STERRO1") +
                        Somma(righe, m, "STERRO2") + Somma(righe, m, "STERRO3"),
                    -100, 0.05);
        EXPECT_NEAR(AreaModello(righe, m), 400, 1e-3);
    }
    // Each QUOTA1 row has its QUOTA2 twin: same names and plan vertices.
    const auto pianta = [](const QMap<QString, QString>& r) {
        QStringList chiave;
        for (const char* c :
             {"VERTICE_A", "VERTICE_B", "VERTICE_C", "XA", "YA", "XB", "YB", "XC", "YC"})
            chiave.append(r.value(c));
        return chiave.join(',');
    };
    QStringList uno, due;
    for (const auto& r : righe)
        (r.value("QUOTA") == "QUOTA1" ? uno : due).append(pianta(r));
    uno.sort(), due.sort();
    EXPECT_EQ(uno, due);
    VerticiSonoPunti("PROG", Inclinato, Piano101);

    // The engine on the new job finds the same volumes.
    PezziVolume pezzi;
    ASSERT_EQ(CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "PROG", nullptr, {}, {}, pezzi), 0);
    EXPECT_NEAR(pezzi.Totali().Riporto, 100, 1e-3);
    EXPECT_NEAR(pezzi.Totali().Sterro, -100, 1e-3);
}

TEST_F(ScomponiTri, LaFusioneTieneSoloIlTerrenoComuneEPuoDiventareCorrente) {
    std::vector<ITri> lista;
    Griglia("A", 1, 0, 0, 20, 20, 5, Piano100, lista);
    Griglia("B", 2, 10, 0, 30, 20, 4, Piano101, lista);
    TriangoliCompleti(lista);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(ProiettaModelliScelti({"Fus.vew", "QUOTA1", "QUOTA2"}, 1), ProiezioneFatta)
        << Testi().join('\n').toStdString();
    EXPECT_EQ(Testi(), QStringList{"Impostare come corrente il lavoro: FUS?"});
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "FUS");
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("General", "Lavoro", QString()), "FUS");
    EXPECT_EQ(Ui.EtichettaLavoro, "FUS");

    const auto righe = RecordDaFuori(RisolviPercorso(Lavori("FUS.vet")));
    for (const char* m : {"QUOTA1", "QUOTA2"}) {
        EXPECT_NEAR(AreaModello(righe, m), 200, 1e-3);
        EXPECT_NEAR(Somma(righe, m, "RIPORTO"), 200, 0.05);
        EXPECT_NEAR(Somma(righe, m, "STERRO"), 0, 1e-9);
    }
    for (const auto& p : RecordDaFuori(RisolviPercorso(Lavori("FUS.vew")))) {
        EXPECT_GE(p.value("EST").toDouble(), 10 - 1e-3);
        EXPECT_LE(p.value("EST").toDouble(), 20 + 1e-3);
    }
    VerticiSonoPunti("FUS", Piano100, Piano101);
}

TEST_F(ScomponiTri, LaFusioneDiModelliDisgiuntiLasciaIlLavoroVuoto) {
    std::vector<ITri> lista;
    Griglia("A", 1, 0, 0, 10, 10, 5, Piano100, lista);
    Griglia("B", 2, 20, 0, 30, 10, 5, Piano101, lista);
    TriangoliCompleti(lista);
    Ui.Risposte.enqueue(IDNO);
    ASSERT_EQ(ProiettaModelliScelti({"FUS", "QUOTA1", "QUOTA2"}, 1), ProiezioneFatta);
    EXPECT_EQ(Testi(), QStringList{"Impostare come corrente il lavoro: FUS?"});
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
    EXPECT_TRUE(RecordDaFuori(RisolviPercorso(Lavori("FUS.vet"))).isEmpty());
    EXPECT_TRUE(RecordDaFuori(RisolviPercorso(Lavori("FUS.vew"))).isEmpty());
}

TEST_F(ScomponiTri, UnaFusioneGrandeScriveOgniTriangoloNelSuoOrdine) {
    ModelliFitti();
    Ui.Risposte.enqueue(IDNO);
    ASSERT_EQ(ProiettaModelliScelti({"FUS", "QUOTA1", "QUOTA2"}, 1), ProiezioneFatta)
        << Testi().join('\n').toStdString();
    const auto righe = RecordDaFuori(RisolviPercorso(Lavori("FUS.vet")));
    ASSERT_GT(righe.size(), 4 * 4096);
    for (const char* m : {"QUOTA1", "QUOTA2"}) {
        EXPECT_NEAR(AreaModello(righe, m), 200, 1e-3);
        EXPECT_NEAR(Somma(righe, m, "RIPORTO") + Somma(righe, m, "RIPORTO1") +
                        Somma(righe, m, "RIPORTO2") + Somma(righe, m, "RIPORTO3"),
                    1700, 0.1);
        EXPECT_NEAR(Somma(righe, m, "STERRO") + Somma(righe, m, "STERRO1") +
                        Somma(righe, m, "STERRO2") + Somma(righe, m, "STERRO3"),
                    0, 1e-9);
    }
    // In the order they were made: each triangle under the first model, then its twin under
    // the second.
    ASSERT_EQ(righe.size() % 2, 0);
    for (qsizetype i = 0; i < righe.size(); i += 2) {
        ASSERT_EQ(righe[i].value("QUOTA"), "QUOTA1") << i;
        ASSERT_EQ(righe[i + 1].value("QUOTA"), "QUOTA2") << i;
        for (const char* c : {"VERTICE_A", "VERTICE_B", "VERTICE_C", "XA", "YB", "XC", "STERRO"})
            ASSERT_EQ(righe[i].value(c), righe[i + 1].value(c)) << i << ' ' << c;
    }
    VerticiSonoPunti(
        "FUS", [](double x, double) { return 100 + 0.1 * x; },
        [](double, double) { return 110.0; });
}

TEST_F(ScomponiTri, UnDiscoPienoDuranteLaFusioneTogLieIlNuovoLavoro) {
    ModelliFitti();
    int esito = ProiezioneFatta;
    {
        // Room for the job's small tables, not for its triangles.
        const LimiteFile limite(rlim_t(2) << 20);
        esito = ProiettaModelliScelti({"FUS", "QUOTA1", "QUOTA2"}, 1);
    }
    EXPECT_EQ(esito, ProiezioneSenzaTabelle);
    ASSERT_GE(Testi().size(), 2);
    EXPECT_TRUE(Testi()[Testi().size() - 2].contains("FUS.vet"))
        << Testi().join('\n').toStdString();
    EXPECT_EQ(Testi().last(), "Il lavoro FUS non è stato creato");
    EXPECT_TRUE(FileDelLavoro("FUS").isEmpty());
    EXPECT_TRUE(QDir(GlobaliLavoro.CartellaLavori)
                    .entryList({"*.tmp"}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    EXPECT_FALSE(ColonnaDaFuori(ArchivioLavori(), "NOME").contains("FUS"));
}

TEST_F(ScomponiTri, LaProiezioneNelLavoroSostituisceSoloIDueModelli) {
    LavoroInclinato();
    // The name "XX" + record number that the first new point would take is already a point's.
    Punti({{"XX72", 500, 500}});
    const auto prima = RecordDaFuori(File(".vet"));
    ASSERT_EQ(ProiettaModelli("QUOTA1", "QUOTA2", 2), ProiezioneFatta);
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('\n').toStdString();
    const auto dopo = RecordDaFuori(File(".vet"));
    QList<QMap<QString, QString>> terzi, terziPrima;
    for (const auto& r : prima)
        if (r.value("QUOTA") == "QUOTA3")
            terziPrima.append(r);
    for (const auto& r : dopo)
        if (r.value("QUOTA") == "QUOTA3")
            terzi.append(r);
    EXPECT_EQ(terzi, terziPrima);
    for (const char* m : {"QUOTA1", "QUOTA2"}) {
        EXPECT_NEAR(Somma(dopo, m, "RIPORTO"), 100, 0.05);
        EXPECT_NEAR(Somma(dopo, m, "STERRO"), -100, 0.05);
    }
    // The points of the third model keep their elevations; the new ones have none in it.
    QSet<QString> nomi;
    for (const auto& p : RecordDaFuori(File(".vew")))
        EXPECT_FALSE(
            std::exchange(nomi, nomi + QSet<QString>{p.value("NUM")}).contains(p.value("NUM")))
            << p.value("NUM").toStdString();
    EXPECT_TRUE(nomi.contains("XX73"));
    for (const auto& p : RecordDaFuori(File(".vew"))) {
        if (p.value("NUM").startsWith("XX")) {
            EXPECT_EQ(p.value("QUOTA3"), "999999.999");
        } else if (p.value("NUM").startsWith("C")) {
            EXPECT_EQ(p.value("QUOTA3"), "90.0");
        }
    }
}

TEST_F(ScomponiTri, UnDiscoPienoLasciaLeTabelleComErano) {
    LavoroInclinato();
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    int esito = 0;
    {
        const LimiteFile limite(rlim_t(QFileInfo(File(".vet")).size()));
        esito = ProiettaModelli("QUOTA1", "QUOTA2", 2);
    }
    EXPECT_NE(esito, ProiezioneFatta);
    EXPECT_FALSE(Testi().isEmpty());
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
}

TEST_F(ScomponiTri, UnNuovoLavoroCheNonSiCompletaVieneTolto) {
    std::vector<ITri> lista;
    Griglia("A", 1, 0, 0, 20, 20, 5, Inclinato, lista);
    TriangoliCompleti(lista);
    EXPECT_EQ(ProiettaModelliScelti({"PROG", "QUOTA1", "QUOTA2"}, 0), ProiezioneFallita);
    ASSERT_GE(Testi().size(), 3);
    EXPECT_EQ(Testi()[Testi().size() - 2],
              "Attenzione: errore durante la scomposizione dei triangoli");
    EXPECT_EQ(Testi().last(), "Il lavoro PROG non è stato creato");
    EXPECT_TRUE(FileDelLavoro("PROG").isEmpty());
    EXPECT_FALSE(ColonnaDaFuori(ArchivioLavori(), "NOME").contains("PROG"));
}

// Each refusal comes before anything is changed.
TEST_F(ScomponiTri, IRifiutiPrimaDiOgniModifica) {
    LavoroInclinato();
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    const QStringList lavori = ColonnaDaFuori(ArchivioLavori(), "NOME");
    const struct {
        const char* Caso;
        SceltaModelliLavoro Scelta;
        int Modo;
        const char* Tenuta; // a file held by someone else meanwhile
        int Esito;
        const char* Messaggio;
    } casi[] = {
        {"primo",
         {"PROG", "NESSUNO", "QUOTA2"},
         0,
         nullptr,
         ProiezioneSenzaModello1,
         "Attenzione: impossibile accedere al primo strato/modello"},
        {"secondo",
         {"PROG", "QUOTA1", "NESSUNO"},
         1,
         nullptr,
         ProiezioneSenzaModello2,
         "Attenzione: impossibile accedere al secondo strato/modello"},
        {"archivio",
         {"PROG", "QUOTA1", "QUOTA2"},
         0,
         "archivio",
         ProiezioneSenzaModello2,
         "Attenzione: impossibile accedere all'archivio dei lavori (3)"},
        {"triangoli",
         {"", "QUOTA1", "QUOTA2"},
         2,
         ".vet",
         ProiezioneSenzaTabelle,
         "Attenzione: impossibile accedere al lavoro (1)"},
        {"punti",
         {"", "QUOTA1", "QUOTA2"},
         2,
         ".vew",
         ProiezioneSenzaTabelle,
         "Attenzione: impossibile accedere al lavoro (1)"},
    };
    for (const auto& c : casi) {
        Ui.Messaggi.clear();
        Tabella tenuta;
        if (c.Tenuta) {
            ASSERT_TRUE(
                tenuta.Apri(QString(c.Tenuta) == "archivio" ? ArchivioLavori() : File(c.Tenuta)));
        }
        EXPECT_EQ(ProiettaModelliScelti(c.Scelta, c.Modo), c.Esito) << c.Caso;
        EXPECT_EQ(Testi(), QStringList{c.Messaggio}) << c.Caso;
        tenuta.Abbandona();
        EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima) << c.Caso;
        EXPECT_EQ(ColonnaDaFuori(ArchivioLavori(), "NOME"), lavori) << c.Caso;
    }
}

// A corner of the first model's triangle inside the second's on the line from it to the far
// corner beyond the second's box, through one of its vertices: still a corner of the piece.
TEST_F(ScomponiTri, UnVerticeInternoSullaDiagonaleDiUnVerticeContaNellaFusione) {
    ITri a, b;
    a.QUOTA = "QUOTA1", b.QUOTA = "QUOTA2";
    a.VERTICE_A = "1", a.XA = 3, a.YA = 6, a.ZA = 100;
    a.VERTICE_B = "2", a.XB = 12, a.YB = 6, a.ZB = 100;
    a.VERTICE_C = "3", a.XC = 3, a.YC = -3, a.ZC = 100;
    b.VERTICE_A = "4", b.XA = 2, b.YA = 2, b.ZA = 101;
    b.VERTICE_B = "5", b.XB = 6, b.YB = 9, b.ZB = 101;
    b.VERTICE_C = "6", b.XC = 0, b.YC = 8, b.ZC = 101;
    TriangoliCompleti({a, b});
    Ui.Risposte.enqueue(IDNO);
    ASSERT_EQ(ProiettaModelliScelti({"FUS", "QUOTA1", "QUOTA2"}, 1), ProiezioneFatta);
    const auto righe = RecordDaFuori(RisolviPercorso(Lavori("FUS.vet")));
    // The intersection is the triangle (3, 3.75), (30/7, 6), (3, 6).
    // Coordinates stored to the millimetre.
    EXPECT_NEAR(AreaModello(righe, "QUOTA1"), 81.0 / 56, 1e-3);
    EXPECT_NEAR(Somma(righe, "QUOTA1", "RIPORTO"), 81.0 / 56, 1e-3);
}

// The earthwork analyses project a scratch copy of a job, outside the jobs archive and folder.
TEST_F(ScomponiTri, LaProiezioneInUnaCopiaLasciaStareIlLavoro) {
    LavoroInclinato();
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    const QString copia = CartellaProgramma + "Copia/";
    ASSERT_TRUE(QDir().mkpath(copia));
    for (const char* e : {".vew", ".vet", ".vec"})
        ASSERT_TRUE(QFile::copy(File(e), copia + "SCRATCH" + e));
    ASSERT_EQ(ProiettaModelli("quota1", "QUOTA2", 2, "SCRATCH", copia), ProiezioneFatta)
        << Testi().join('\n').toStdString();
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
    const auto righe = RecordDaFuori(copia + "SCRATCH.vet");
    EXPECT_NEAR(Somma(righe, "QUOTA2", "RIPORTO"), 100, 0.05);
    EXPECT_NEAR(Somma(righe, "QUOTA2", "STERRO"), -100, 0.05);
    // A column the copy lacks is refused before anything changes.
    const QByteArray vet = ContenutoFile(copia + "SCRATCH.vet");
    EXPECT_EQ(ProiettaModelli("QUOTA1", "QUOTA9", 2, "SCRATCH", copia), ProiezioneSenzaModello2);
    EXPECT_EQ(ContenutoFile(copia + "SCRATCH.vet"), vet);
}

// Two models whose edges differ by a strip 2 mm wide and 25 m long: the strip's pieces are
// narrower than the distance at which corners are taken for one, yet they are ground both models
// cover and stay in the fusion, with the whole of their area and fill. The diagonals that end
// the strip are steeper than 45 degrees, so that the strip's corners at each end lie within
// 2 mm of one another both ways.
TEST_F(ScomponiTri, UnaStrisciaPiuStrettaDellaTolleranzaRestaNellaFusione) {
    const auto triangolo = [](const char* modello, double z, std::array<double, 6> v) {
        ITri t;
        t.QUOTA = modello;
        t.XA = v[0], t.YA = v[1], t.XB = v[2], t.YB = v[3], t.XC = v[4], t.YC = v[5];
        t.ZA = t.ZB = t.ZC = z;
        return t;
    };
    constexpr double Bordo = 29.998; // model 2's inner edge, 2 mm short of model 1's at y = 30
    TriangoliCompleti({
        triangolo("QUOTA1", 100, {0, 0, 25, 0, 25, 30}),
        triangolo("QUOTA1", 100, {0, 0, 25, 30, 0, 30}),
        triangolo("QUOTA2", 101, {0, -5, 25, -5, 25, Bordo}),
        triangolo("QUOTA2", 101, {0, -5, 25, Bordo, 0, Bordo}),
        triangolo("QUOTA2", 101, {0, Bordo, 25, Bordo, 25, 60}),
        triangolo("QUOTA2", 101, {0, Bordo, 25, 60, 0, 60}),
    });
    Ui.Risposte.enqueue(IDNO);
    ASSERT_EQ(ProiettaModelliScelti({"FUS", "QUOTA1", "QUOTA2"}, 1), ProiezioneFatta);
    const auto righe = RecordDaFuori(RisolviPercorso(Lavori("FUS.vet")));
    // The ground both cover is model 1's rectangle, 25 x 30 m, the strip 25 x 0.002 m of it.
    double striscia = 0;
    for (const auto& r : righe)
        if (r.value("QUOTA") == "QUOTA1" &&
            std::ranges::all_of(std::array{"YA", "YB", "YC"},
                                [&](const char* y) { return r.value(y).toDouble() >= Bordo; }))
            striscia += AreaPiana(r);
    EXPECT_NEAR(striscia, 25 * 0.002, 1e-5);
    EXPECT_NEAR(AreaModello(righe, "QUOTA1"), 750, 1e-5);
    EXPECT_NEAR(Somma(righe, "QUOTA1", "RIPORTO"), 750, 5e-3);
    VerticiSonoPunti("FUS", Piano100, Piano101);
}

// The projection and the fusion into a new job failing at each of their file steps in the jobs
// folder in turn, then the current job opened again (which finishes a change already decided):
// the new job's tables and its record in the jobs archive all absent or all there, never a
// listed job left empty or a table without the others, and the current job's files untouched.
TEST_F(ScomponiTri, UnGuastoAOgniPassoLasciaIlNuovoLavoroAssenteOIntero) {
    LavoroInclinato();
    const struct {
        const char* Nome;
        int Modo;
    } casi[] = {{"PROG", 0}, {"FUS", 1}};
    for (const auto& c : casi) {
        const QString nome(c.Nome);
        const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
        const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CAVA", [&] {
            // Not made current: the next run starts from the same job.
            Ui.Risposte.clear();
            Ui.Risposte.enqueue(IDNO);
            const int esito = ProiettaModelliScelti({nome, "QUOTA1", "QUOTA2"}, c.Modo);
            Ui.Risposte.clear();
            return esito == ProiezioneFatta;
        });
        EXPECT_EQ(DifferenzeCartella(prima, dopo),
                  (QStringList{"DTMWORK.DBW", nome + ".VEW", nome + ".vec", nome + ".vef",
                               nome + ".veg", nome + ".vep", nome + ".vet"}))
            << c.Nome;
        EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
        // Both models over the whole square, 100 of fill west of x = 10 and 100 of cut east.
        const auto righe = RecordDaFuori(RisolviPercorso(Lavori(nome + ".vet")));
        for (const char* m : {"QUOTA1", "QUOTA2"}) {
            EXPECT_NEAR(AreaModello(righe, m), 400, 1e-3) << c.Nome << ' ' << m;
            EXPECT_NEAR(Somma(righe, m, "RIPORTO") + Somma(righe, m, "RIPORTO1") +
                            Somma(righe, m, "RIPORTO2") + Somma(righe, m, "RIPORTO3"),
                        100, 0.05)
                << c.Nome << ' ' << m;
            EXPECT_NEAR(Somma(righe, m, "STERRO") + Somma(righe, m, "STERRO1") +
                            Somma(righe, m, "STERRO2") + Somma(righe, m, "STERRO3"),
                        -100, 0.05)
                << c.Nome << ' ' << m;
        }
        VerticiSonoPunti(nome, Inclinato, Piano101);
        // Listed once, the two models shown under their column names.
        int listato = 0;
        for (const auto& r : RecordDaFuori(ArchivioLavori()))
            if (r.value("NOME") == nome) {
                ++listato;
                EXPECT_EQ(r.value("QUOTA1"), "") << c.Nome;
                EXPECT_EQ(r.value("QUOTA2"), "") << c.Nome;
            }
        EXPECT_EQ(listato, 1) << c.Nome;
    }
}
