// Sphere and cone design surfaces: the support triangle against the plain scan, the circle,
// the cap against its closed-form volume, and the exact cone over a 64-triangle fan with
// its balance and the volume engine's cut and fill.
#include "survey/volumes/VELFiguraGeometrica.h"

#include "VolumiDelMotore.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/volumes/VELFunzioniVolumi.h"
#include "survey/volumes/VELVolumiCrea.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include <QDir>

#include <cmath>
#include <numbers>
#include <random>

namespace {

class FiguraTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
    }

    // The centre "C" and 64 points on the ring of radius 60, all at 100, the ring as the
    // boundary of QUOTA1, triangulated; then the two standard design models.
    void Ventaglio() {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        const auto punto = [&](const QString& nome, double e, double n) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", nome);
            punti.ScriviTesto(r, "DESCRIZION", "picchetto " + nome);
            punti.ScriviReale(r, "EST", e);
            punti.ScriviReale(r, "NORD", n);
            punti.ScriviReale(r, "QUOTA1", 100);
        };
        punto("C", 0, 0);
        for (int k = 0; k < 64; ++k)
            punto(QString::number(k + 1), 60 * std::cos(k * std::numbers::pi / 32),
                  60 * std::sin(k * std::numbers::pi / 32));
        ASSERT_TRUE(punti.Chiudi());
        Tabella linee;
        ASSERT_TRUE(linee.Apri(File(".vec")));
        for (int k = 0; k < 64; ++k) {
            const int r = linee.Aggiungi();
            linee.ScriviTesto(r, "PA", QString::number(k + 1));
            linee.ScriviTesto(r, "PB", QString::number((k + 1) % 64 + 1));
            linee.ScriviTesto(r, "TPL", "C");
            linee.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
        ASSERT_TRUE(linee.Chiudi());
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
        PreparaModelliProgetto(2, 3, 1, 2);
        ASSERT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 3);
        Ui.Messaggi.clear();
    }

    static QMap<QString, double> Colonna(const QString& campo) {
        Tabella t;
        EXPECT_TRUE(t.Apri(File(".vew")));
        QMap<QString, double> valori;
        for (int r = 0; r < t.ContaRecord(); ++r)
            valori[t.LeggiTesto(r, "NUM").trimmed()] = t.LeggiReale(r, campo);
        return valori;
    }

    static SceltaFigura Scelta(int curva, int saetta) {
        return {curva, saetta, "QUOTA1", "QUOTA2"};
    }
};

} // namespace

TEST(FiguraGeometrica, ConoESferaCadonoComeDetto) {
    const CerchioFigura c{0, 0, 100, 60};
    const double h = 0.6; // s 100 over a 120 m wide model
    const struct {
        double Rho, Sfera, Cono;
    } casi[] = {{0, 100, 100}, {30, 99.85, 99.7}, {60, 99.4, 99.4}};
    for (const auto& k : casi) {
        const PuntoFigura p{k.Rho, 0, 100};
        EXPECT_NEAR(*QuotaFigura(0, p, c, h, 100), k.Sfera, 5e-4) << k.Rho;
        EXPECT_NEAR(*QuotaFigura(1, p, c, h, 100), k.Cono, 1e-12) << k.Rho;
        // Facing down, mirrored.
        EXPECT_NEAR(*QuotaFigura(0, p, c, -h, -100), 200 - k.Sfera, 5e-4) << k.Rho;
        EXPECT_NEAR(*QuotaFigura(1, p, c, -h, -100), 200 - k.Cono, 1e-12) << k.Rho;
    }
    // Beyond the sphere's own radius there is no cap.
    EXPECT_FALSE(QuotaFigura(0, {4000, 0, 100}, c, h, 100));
    EXPECT_NEAR(SaettaFigura({{-60, 0, 0}, {60, 0, 0}, {0, 60, 0}, {0, -60, 0}}, 100), 0.6, 1e-12);
}

TEST(FiguraGeometrica, LaCalottaHaIlVolumeDellaFormula) {
    const double r = 60, h = 0.6;
    const CerchioFigura c{0, 0, 100, r};
    const auto quota = [&](double rho, double a) {
        const PuntoFigura p{rho * std::cos(a), rho * std::sin(a), 100};
        return std::pair{p, *QuotaFigura(0, p, c, h, 100)};
    };
    std::vector<ITri> cap;
    const int anelli = 40, settori = 180;
    for (int i = 0; i < anelli; ++i)
        for (int k = 0; k < settori; ++k) {
            const double a0 = 2 * std::numbers::pi * k / settori,
                         a1 = 2 * std::numbers::pi * (k + 1) / settori;
            const double r0 = r * i / anelli, r1 = r * (i + 1) / anelli;
            const auto [p00, z00] = quota(r0, a0);
            const auto [p01, z01] = quota(r0, a1);
            const auto [p10, z10] = quota(r1, a0);
            const auto [p11, z11] = quota(r1, a1);
            const auto aggiungi = [&](PuntoFigura a, double za, PuntoFigura b, double zb,
                                      PuntoFigura d, double zd) {
                ITri t;
                t.XA = a.E, t.YA = a.N, t.ZA = za;
                t.XB = b.E, t.YB = b.N, t.ZB = zb;
                t.XC = d.E, t.YC = d.N, t.ZC = zd;
                t.ZR1 = t.ZR2 = t.ZR3 = 100 - h;
                cap.push_back(t);
            };
            aggiungi(p10, z10, p11, z11, p01, z01);
            if (i > 0)
                aggiungi(p00, z00, p10, z10, p01, z01);
        }
    const VolumiPiano v = SommaVolumiPiano(cap);
    const double atteso = std::numbers::pi * h / 6 * (3 * r * r + h * h);
    EXPECT_NEAR(atteso, 3393.03, 0.01);
    EXPECT_NEAR(-v.Sterro, atteso, atteso * 1e-3);
    EXPECT_EQ(v.Riporto, 0);
}

TEST(FiguraGeometrica, IlTriangoloDiSupportoEQuelloDellaScansioneCompleta) {
    std::mt19937 generatore(56);
    std::uniform_real_distribution<double> caso(0, 500);
    for (const bool piano : {true, false}) {
        std::vector<PuntoFigura> punti(2000);
        for (PuntoFigura& p : punti) {
            p.E = caso(generatore);
            p.N = caso(generatore);
            p.Z = piano ? 100 + 0.01 * p.E - 0.02 * p.N : caso(generatore) / 10;
        }
        const auto rapido = CercaTriangoloSupporto(punti);
        const auto completo = CercaTriangoloSupportoTuttiICoppie(punti);
        ASSERT_TRUE(rapido && completo);
        EXPECT_EQ(*rapido, *completo) << piano;
    }
    // A grid, whose boundary holds many ties: the same first triangle.
    std::vector<PuntoFigura> griglia;
    for (int j = 0; j <= 6; ++j)
        for (int i = 0; i <= 6; ++i)
            griglia.push_back({5.0 * i, 5.0 * j, 100});
    EXPECT_EQ(*CercaTriangoloSupporto(griglia), *CercaTriangoloSupportoTuttiICoppie(griglia));
    // In a line: no triangle, no circle.
    EXPECT_FALSE(CercaTriangoloSupporto({{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}));
    EXPECT_FALSE(CerchioPerTrePunti({0, 0, 1}, {1, 1, 1}, {2, 2, 1}));
    const auto c = CerchioPerTrePunti({60, 0, 100}, {0, 60, 100}, {-60, 0, 100});
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->Xc, 0, 1e-9);
    EXPECT_NEAR(c->Yc, 0, 1e-9);
    EXPECT_NEAR(c->Zc, 100, 1e-9);
    EXPECT_NEAR(c->R, 60, 1e-9);
}

TEST_F(FiguraTest, IlConoSulVentaglioSiCompensaSulTerreno) {
    Ventaglio();
    ASSERT_EQ(CreaFiguraGeometrica(1, Scelta(0, 5)), FiguraCreata);
    // Only the triangulation of the new model speaks, unasked: its report, of that model alone.
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].startsWith("Elaborazione terminata!"));
    EXPECT_EQ(Testi()[0].count("trovati"), 1);
    const QMap<QString, double> quote = Colonna("QUOTA4");
    EXPECT_NEAR(quote["C"], 100.020, 1e-9);
    for (int k = 1; k <= 64; ++k)
        EXPECT_NEAR(quote[QString::number(k)], 99.990, 1e-9) << k;
    // The descriptions stay; the model says what it is.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "DESCRIZION").first(), "picchetto C");
    int suCentro = 0;
    for (const QMap<QString, QString>& t : RecordDaFuori(File(".vet")))
        if (t.value("QUOTA") == "QUOTA4")
            suCentro += t.value("VERTICE_A") == "C" || t.value("VERTICE_B") == "C" ||
                        t.value("VERTICE_C") == "C";
    EXPECT_EQ(suCentro, 64);
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vef")))
        if (r.value("CAMPO") == "QUOTA4") {
            EXPECT_EQ(r.value("DESCR"), "Geom_C");
        }
    const VolumiRegistrati v = VolumiDelMotore("QUOTA1", "QUOTA4");
    const double a = 115200 * std::sin(std::numbers::pi / 32);
    EXPECT_NEAR(v.Riporto, 8.0 / 81 * a * 0.03, 2e-3);
    EXPECT_NEAR(v.Sterro, -8.0 / 81 * a * 0.03, 2e-3);
}

TEST_F(FiguraTest, IlConoVersoIlBassoEPoiLaSferaSonoTolteInsieme) {
    Ventaglio();
    ASSERT_EQ(CreaFiguraGeometrica(1, Scelta(1, 5)), FiguraCreata);
    QMap<QString, double> quote = Colonna("QUOTA4");
    EXPECT_NEAR(quote["C"], 99.980, 1e-9);
    EXPECT_NEAR(quote["1"], 100.010, 1e-9);
    ASSERT_EQ(CreaFiguraGeometrica(0, Scelta(0, 100)), FiguraCreata);
    EXPECT_EQ(ModelliFigura(), QStringList({"QUOTA4", "QUOTA5"}));
    const QStringList descrizioni = ColonnaDaFuori(File(".vew"), "DESCRIZION");
    Ui.StoriaAttesa.clear();
    EXPECT_TRUE(EliminaModelliFigura());
    // The gauge goes over the points, then over the tables as they are written, to the end.
    int tabelle = 0;
    for (const DatiFinestraAttesa& a : Ui.StoriaAttesa) {
        if (a.Messaggio == "Elaborazione in corso") {
            EXPECT_EQ(a.Massimo, int(descrizioni.size()));
        }
        if (a.Messaggio == "Scrittura del lavoro...")
            tabelle = std::max(tabelle, a.Progresso);
    }
    EXPECT_EQ(tabelle, 5);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "DESCRIZION"), descrizioni);
    for (const QString& m :
         ColonnaDaFuori(File(".vet"), "QUOTA") + ColonnaDaFuori(File(".vec"), "QUOTA"))
        EXPECT_TRUE(m == "QUOTA1" || m == "QUOTA2" || m == "QUOTA3") << m.toStdString();
    EXPECT_FALSE(EliminaModelliFigura());
}

TEST_F(FiguraTest, IRifiutiLascianoLeTabelleComeErano) {
    Ventaglio();
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    // Reference QUOTA2 without its boundary lines.
    {
        Tabella l;
        ASSERT_TRUE(l.Apri(File(".vec")));
        for (int r = 0; r < l.ContaRecord(); ++r)
            if (l.LeggiTesto(r, "QUOTA").trimmed() == "QUOTA3")
                l.ScriviTesto(r, "QUOTA", "QUOTA9");
        ASSERT_TRUE(l.Chiudi());
    }
    const auto senzaLinee = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    EXPECT_EQ(CreaFiguraGeometrica(1, {0, 5, "QUOTA1", "QUOTA3"}), FiguraSenzaContorni);
    EXPECT_EQ(Testi(), QStringList{"Contorni in QUOTA3 non presenti"});
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), senzaLinee);
    // A point without elevation in the reference: one message.
    {
        Tabella p;
        ASSERT_TRUE(p.Apri(File(".vew")));
        ASSERT_TRUE(p.ScriviReale(5, "QUOTA2", QuotaSconosciuta));
        ASSERT_TRUE(p.Chiudi());
    }
    const auto senzaQuota = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    Ui.Messaggi.clear();
    EXPECT_EQ(CreaFiguraGeometrica(0, Scelta(0, 5)), FiguraQuotaSconosciuta);
    EXPECT_EQ(
        Testi(),
        QStringList{"Eliminare i punti con quota sconosciuta dal libretto prima di proseguire"});
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), senzaQuota);
    EXPECT_NE(prima, senzaQuota);
    // The base model without triangles: refused, naming it.
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        for (int r = 0; r < t.ContaRecord(); ++r)
            if (t.LeggiTesto(r, "QUOTA").trimmed() == "QUOTA1") {
                ASSERT_TRUE(t.Cancella(r));
            }
        ASSERT_TRUE(t.Chiudi());
        ASSERT_TRUE(t.Apri(File(".vew")));
        ASSERT_TRUE(t.ScriviReale(5, "QUOTA2", 100));
        ASSERT_TRUE(t.Chiudi());
    }
    const auto senzaTriangoli = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    Ui.Messaggi.clear();
    EXPECT_EQ(CreaFiguraGeometrica(1, Scelta(0, 5)), FiguraSenzaTriangoli);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: lo strato/modello " +
                                   LeggiNomeModello("CAVA", "QUOTA1") + " non contiene triangoli"});
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), senzaTriangoli);
    // Either model empty: nothing happens.
    EXPECT_EQ(CreaFiguraGeometrica(0, {0, 5, "", "QUOTA2"}), FiguraSenzaModelli);
}

// A sphere and two cones made with each file step in the jobs folder failing in turn: the job
// is all as before or all as after, and after holds the new model's triangles, raised with its
// points, as a run of their own over the same points and lines makes them; the other models'
// triangles stay row for row.
TEST_F(FiguraTest, UnGuastoAOgniPassoLasciaLaFiguraEISuoiTriangoliTuttiPrimaOTuttiDopo) {
    Ventaglio();
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> iniziale = ContenutoCartella(cartella);
    const QStringList esistenti{"QUOTA1", "QUOTA2", "QUOTA3"};
    const auto altri = RigheModelliDaFuori(File(".vet"), esistenti);
    ASSERT_EQ(altri.size(), 192);
    const struct {
        int Tipo;
        SceltaFigura Scelta;
    } casi[] = {{0, Scelta(0, 100)}, {1, Scelta(0, 5)}, {1, Scelta(1, 5)}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Tipo * 10 + caso.Scelta.Curva);
        RipristinaCartella(cartella, iniziale);
        GuastoAOgniPasso(
            "CAVA", [&] { return CreaFiguraGeometrica(caso.Tipo, caso.Scelta) == FiguraCreata; });
        EXPECT_EQ(RigheModelliDaFuori(File(".vet"), esistenti), altri);
        const auto fatti = RigheModelliDaFuori(File(".vet"), {"QUOTA4"});
        EXPECT_EQ(fatti.size(), 64);
        // The compensation raised the triangles with the points they stand on.
        const double centro = Colonna("QUOTA4")["C"];
        for (const QMap<QString, QString>& t : fatti)
            for (const char* v : {"A", "B", "C"})
                if (t.value(QString("VERTICE_") + v) == "C") {
                    EXPECT_NEAR(t.value(QString("Z") + v).toDouble(), centro, 1e-9);
                }
        Ui.Risposte.enqueue(IDYES); // the model's triangles replaced
        ASSERT_EQ(EseguiTriangolazione(4), ElaborazioneFinita);
        EXPECT_EQ(RigheModelliDaFuori(File(".vet"), {"QUOTA4"}), fatti);
    }
}

// Esc during the new model's triangulation: nothing of the figure is written, and the user is
// told so.
TEST_F(FiguraTest, EscNellaTriangolazioneLasciaIlLavoroComEra) {
    Ventaglio();
    EscNellaTriangolazione(
        [] { EXPECT_EQ(CreaFiguraGeometrica(1, Scelta(0, 5)), FiguraNonScritta); },
        "Superficie non creata: il lavoro non è cambiato");
}

// Two figures removed with each file step in the jobs folder failing in turn: all as before or
// all as after, where after the other models' lines and triangles are those they had, row for
// row, and nothing of the figures is left.
TEST_F(FiguraTest, UnGuastoAOgniPassoTogliendoLeFigureLasciaTuttoPrimaOTuttoDopo) {
    Ventaglio();
    ASSERT_EQ(CreaFiguraGeometrica(1, Scelta(1, 5)), FiguraCreata);
    ASSERT_EQ(CreaFiguraGeometrica(0, Scelta(0, 100)), FiguraCreata);
    const QStringList figure{"QUOTA4", "QUOTA5"};
    const auto triangoli = RigheModelliDaFuori(File(".vet"), figure, true);
    const auto linee = RigheModelliDaFuori(File(".vec"), figure, true);
    ASSERT_EQ(RigheModelliDaFuori(File(".vet"), figure).size(), 128);
    GuastoAOgniPasso("CAVA", [] { return EliminaModelliFigura(); });
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
    EXPECT_EQ(RecordDaFuori(File(".vet")), triangoli);
    EXPECT_EQ(RecordDaFuori(File(".vec")), linee);
    EXPECT_EQ(ColonnaDaFuori(File(".vef"), "CAMPO"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
}

// A cone whose program stops, as a kill stops it, just after the commit record is written:
// opening the job finishes it, the new model whole with its triangles.
TEST_F(FiguraTest, IlConoFermatoDopoIlRegistroSiCompletaConITriangoli) {
    Ventaglio();
    InterrottaDopoIlRegistro("CAVA", [&] { CreaFiguraGeometrica(1, Scelta(0, 5)); });
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 4);
    EXPECT_EQ(RigheModelliDaFuori(File(".vet"), {"QUOTA4"}).size(), 64);
}
