// Reshaping of a model: "Proporzionale" between two models at 100 % and 50 % with the
// users' descriptions kept, "Dal contorno" over a planar boundary with a hump inside, the
// drawn lines that are left out, the unknown elevation outside the boundary, the refusals
// and a full disk that leaves the job's tables as they were.
#include "survey/volumes/VELRisagomatura.h"

#include "NuovoModelloTuttoODopo.h"
#include "QuadratoConContorno.h"
#include "foundation/CADEntita.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ambiente.h"
#include "support/LimiteFile.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELFunzioniVolumi.h"
#include "survey/volumes/VELVolumiCrea.h"

#include <QFileInfo>

namespace {

Progetto::TLinea Tratto(double e1, double n1, double e2, double n2) {
    Progetto::TLinea l;
    l.A.Est = e1, l.A.Nord = n1, l.B.Est = e2, l.B.Nord = n2;
    return l;
}

class RisagTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
    }

    // [0,100]^2 on a 20 m grid, points 1..36; the sides (on `bordo`) are the boundary of
    // QUOTA1, the inner points at `bordo` + `dosso`; triangulated.
    template <typename Bordo> void Griglia(Bordo bordo, double dosso) {
        QuadratoConContorno(
            File(".vew"), File(".vec"), 5, 20,
            [&](double x, double y) {
                const bool lato = x == 0 || y == 0 || x == 100 || y == 100;
                return bordo(x, y) + (lato ? 0 : dosso);
            },
            [](const QString& nome) { return "picchetto " + nome; });
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
        Ui.Messaggi.clear();
    }

    static QMap<QString, QMap<QString, QString>> Righe() {
        QMap<QString, QMap<QString, QString>> righe;
        for (const QMap<QString, QString>& r : RecordDaFuori(File(".vew")))
            righe[r.value("NUM").trimmed()] = r;
        return righe;
    }
    static QString DescrizioneModello(const QString& campo) {
        for (const QMap<QString, QString>& r : RecordDaFuori(File(".vef")))
            if (r.value("CAMPO") == campo)
                return r.value("DESCR");
        return {};
    }
};

double Piano(double x, double y) {
    return 100 + 0.05 * x + 0.02 * y;
}

} // namespace

TEST_F(RisagTest, ProporzionaleVersoLaBase) {
    Griglia(Piano, 1);
    PreparaModelliProgetto(2, 3, 1, 2); // QUOTA2 horizontal, QUOTA3 inclined
    Ui.Messaggi.clear();
    const struct {
        int Percento;
        int Modello;
    } casi[] = {{100, 4}, {-50, 5}};
    for (const auto& c : casi) {
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(CreaRisagomatura(
                      {RisagProporzionale, false, false, c.Percento, "QUOTA1", "QUOTA2"}, {}),
                  RisagomaturaCreata)
            << c.Percento;
        const QString campo = "QUOTA" + QString::number(c.Modello);
        EXPECT_EQ(DescrizioneModello(campo), "Risag4");
        const auto righe = Righe();
        ASSERT_EQ(righe.size(), 36);
        // Before the balance each point lies the percentage of the way to the base; the
        // balance adds one constant, 0 when the new model is the base itself.
        std::optional<double> spostamento;
        for (const auto& r : righe) {
            const double q1 = r.value("QUOTA1").toDouble(), q2 = r.value("QUOTA2").toDouble();
            const double atteso = q2 + (q1 - q2) * std::abs(c.Percento) / 100.0;
            const double s = r.value(campo).toDouble() - atteso;
            if (!spostamento)
                spostamento = s;
            EXPECT_NEAR(s, *spostamento, 2e-3) << r.value("NUM").toStdString();
            EXPECT_EQ(r.value("DESCRIZION"), "picchetto " + r.value("NUM").trimmed());
        }
        if (c.Percento == 100) {
            EXPECT_NEAR(*spostamento, 0, 2e-3);
        }
        EXPECT_NEAR(*Progetto::CalcolaQuotaCompensoModello("QUOTA1", campo), 0, 2e-3);
    }
}

// The reshaped model made with each file step in the jobs folder failing in turn: all as
// before or all as after, where after the other models' triangles are those they had, row for
// row, and the new model's are those a run of its own makes, at the balanced elevations of its
// points: their mean over the plan is the base's.
TEST_F(RisagTest, UnGuastoAOgniPassoLasciaIlModelloEISuoiTriangoliTuttiPrimaOTuttiDopo) {
    Griglia(Piano, 1);
    const auto fatti = NuovoModelloConUnGuastoAOgniPasso(File(""), Ui, [] {
        return CreaRisagomatura({RisagProporzionale, false, false, 50, "QUOTA1", "QUOTA2"}, {}) ==
               RisagomaturaCreata;
    });
    // Elevations are stored to the millimetre.
    EXPECT_NEAR(QuotaMediaDaFuori(fatti),
                QuotaMediaDaFuori(RigheModelliDaFuori(File(".vet"), {"QUOTA1"})), 1e-3);
}

TEST_F(RisagTest, DalContornoSulPianoDeiVerticiConIlValoreIgnotoFuori) {
    Griglia(Piano, 1);
    {
        Tabella t; // a point outside the boundary
        ASSERT_TRUE(t.Apri(File(".vew")));
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "NUM", "99");
        t.ScriviReale(r, "EST", 150);
        t.ScriviReale(r, "NORD", 50);
        t.ScriviReale(r, "QUOTA1", 100);
        ASSERT_TRUE(t.Chiudi());
    }
    const Progetto::TArrayLinea disegnate = {
        Tratto(0, 0, 100, 100),    // crosses the later diagonal: left out
        Tratto(0.001, 0, 100, 60), // 1 mm from every point: left out
        Tratto(0, 20, 120, 40),    // its end on no point: left out
        Tratto(100, 0, 0, 100),    // kept
    };
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaRisagomatura({RisagDalContorno, false, false, 1, "", "QUOTA1"}, disegnate),
              RisagomaturaCreata)
        << Testi().join("|").toStdString();
    EXPECT_EQ(DescrizioneModello("QUOTA2"), "Risag5");
    const auto righe = Righe();
    std::optional<double> c;
    for (const auto& r : righe) {
        if (r.value("NUM").trimmed() == "99") {
            EXPECT_EQ(r.value("QUOTA2").toDouble(), QuotaSconosciuta);
            continue;
        }
        const double s = r.value("QUOTA2").toDouble() -
                         Piano(r.value("EST").toDouble(), r.value("NORD").toDouble());
        if (!c)
            c = s;
        EXPECT_NEAR(s, *c, 2e-3) << r.value("NUM").toStdString();
        EXPECT_EQ(r.value("DESCRIZION"), "picchetto " + r.value("NUM").trimmed());
    }
    EXPECT_GT(*c, 0.1); // the hump's volume spread over the plane
    EXPECT_NEAR(*Progetto::CalcolaQuotaCompensoModello("QUOTA1", "QUOTA2"), 0, 2e-3);
}

TEST_F(RisagTest, RifiutiEImpostazioniCheNonPartono) {
    Griglia(Piano, 0);
    const auto prima = ContenutoTabellePunti(File(""));
    const struct {
        ImpostazioniRisagomatura Scelta;
        int Esito;
        const char* Messaggio;
    } casi[] = {
        {{RisagLineare, false, false, 1, "", "QUOTA1"}, RisagomaturaAnnullata, nullptr},
        {{RisagRaccordata, false, false, -1, "", "QUOTA1"}, RisagomaturaAnnullata, nullptr},
        {{RisagProporzionale, false, false, 50, "", "QUOTA1"}, RisagomaturaAnnullata, nullptr},
        {{RisagDalContorno, false, false, 1, "", ""}, RisagomaturaAnnullata, nullptr},
        {{RisagDalContorno, false, false, 1, "", "QUOTA1"},
         RisagomaturaSenzaLinee,
         "E' necessario disegnare almeno una linea per poter proseguire"},
        {{RisagProporzionale, false, false, 50, "QUOTA1", "QUOTA7"},
         RisagomaturaSenzaContorni,
         "Contorni in QUOTA7 non presenti"},
        {{5, false, false, 4, "", "QUOTA1"}, RisagomaturaAnnullata, nullptr},
    };
    for (const auto& c : casi) {
        Ui.Messaggi.clear();
        EXPECT_EQ(CreaRisagomatura(c.Scelta, {}), c.Esito) << c.Scelta.Modo;
        if (c.Messaggio)
            EXPECT_EQ(Testi(), QStringList{c.Messaggio});
        else
            EXPECT_TRUE(Testi().isEmpty());
        EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
    }
}

TEST_F(RisagTest, IlDiscoPienoLasciaLeTabelleComeErano) {
    Griglia(Piano, 1);
    PreparaModelliProgetto(2, 3, 1, 2);
    Ui.Messaggi.clear();
    const auto tabelle = [&] {
        QMap<QString, QByteArray> t = ContenutoTabellePunti(File(""));
        t[".vef"] = ContenutoFile(RisolviPercorso(File(".vef")));
        return t;
    };
    const QMap<QString, QByteArray> prima = tabelle();
    const qint64 limite = QFileInfo(RisolviPercorso(File(".vew"))).size() + 16;
    {
        LimiteFile pieno{rlim_t(limite)};
        ASSERT_TRUE(pieno.Attivo);
        EXPECT_EQ(CreaRisagomatura({RisagDalContorno, false, false, 1, "", "QUOTA1"},
                                   {Tratto(0, 0, 100, 100)}),
                  RisagomaturaNonScritta);
    }
    EXPECT_FALSE(Testi().isEmpty()) << Testi().join("|").toStdString();
    EXPECT_EQ(tabelle(), prima);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 3);
}

// One model only: the new table crosses the size limit within the stream's last block, which
// goes out at a seek before the header is written again.
TEST_F(RisagTest, IlDiscoPienoSuUnLavoroDiUnSoloModelloNonPerdeIPunti) {
    Griglia(Piano, 1);
    Ui.Messaggi.clear();
    const auto tabelle = [&] {
        QMap<QString, QByteArray> t = ContenutoTabellePunti(File(""));
        t[".vef"] = ContenutoFile(RisolviPercorso(File(".vef")));
        return t;
    };
    const QMap<QString, QByteArray> prima = tabelle();
    const qint64 limite = QFileInfo(RisolviPercorso(File(".vew"))).size() + 16;
    {
        LimiteFile pieno{rlim_t(limite)};
        ASSERT_TRUE(pieno.Attivo);
        EXPECT_EQ(CreaRisagomatura({RisagDalContorno, false, false, 1, "", "QUOTA1"},
                                   {Tratto(0, 0, 100, 100)}),
                  RisagomaturaNonScritta);
    }
    EXPECT_FALSE(Testi().isEmpty()) << Testi().join("|").toStdString();
    EXPECT_EQ(tabelle(), prima);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 1);
}

TEST_F(RisagTest, LeMarcheDiPrimaTolgonoIModelliETengonoIPuntiDelLavoro) {
    Griglia(Piano, 1);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaRisagomatura({RisagDalContorno, false, false, 1, "", "QUOTA1"}, {}),
              RisagomaturaSenzaLinee);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaRisagomatura({RisagProporzionale, false, false, 30, "QUOTA1", "QUOTA1"}, {}),
              RisagomaturaCreata);
    // Marks as earlier versions wrote them into QUOTA2's points: a point of the job
    // re-elevated ("Risag4") and one added along a dividing line ("Risag1").
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        t.ScriviTesto(0, "DESCRIZION", "Risag4 QUOTA2");
        const int r = t.Duplica(1);
        t.ScriviTesto(r, "NUM", "500");
        t.ScriviTesto(r, "DESCRIZION", "Risag1 QUOTA2");
        ASSERT_TRUE(t.Chiudi());
    }
    EXPECT_TRUE(CercaEliminaRisagomature(false));
    Ui.Risposte.enqueue(IDYES);
    EXPECT_TRUE(CercaEliminaRisagomature(true));
    EXPECT_FALSE(CercaEliminaRisagomature(false));
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList{"QUOTA1"});
    const auto righe = Righe();
    EXPECT_EQ(righe.size(), 36);
    EXPECT_FALSE(righe.contains("500"));
    EXPECT_EQ(righe["1"].value("DESCRIZION"), "");
    EXPECT_EQ(righe["2"].value("DESCRIZION"), "picchetto 2");
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vec")))
        EXPECT_EQ(r.value("QUOTA"), "QUOTA1");
}
