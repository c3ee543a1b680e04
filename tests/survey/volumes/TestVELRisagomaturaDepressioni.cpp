// "Elimina depressioni e dossi" on a plane with and without a pit: the passes, the new model
// on one plane parallel to the reference and balanced on it by the volume engine's own
// reckoning, the interval's floor, the bound on the passes, Esc, and the job's tables left
// as they were by the passes and by a full disk.
#include "survey/volumes/VELRisagomatura.h"

#include "QuadratoConContorno.h"
#include "VolumiDelMotore.h"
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
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

double PianoInclinato(double x, double y) {
    return 100 + 0.01 * x + 0.005 * y;
}

// The pit: the points of a 10 m square, 1 m below the plane.
bool NellaFossa(double x, double y) {
    return x >= 40 && x <= 50 && y >= 40 && y <= 50;
}

// The hump: another such square, 1 m above the plane.
bool NelDosso(double x, double y) {
    return x >= 70 && x <= 80 && y >= 15 && y <= 25;
}

class DepressioniTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        // Each pass is shown, framed, in the drawing.
        StatoCAD.ImmagineDisegno = QImage(800, 600, QImage::Format_RGB32);
    }

    // [0,100]^2 on a 5 m grid, points 1..441 on the plane (`fossa`: the pit 1 m lower,
    // `dosso`: the hump 1 m higher); the sides the boundary of QUOTA1; triangulated.
    void Lavoro(bool fossa, bool dosso = false) {
        QuadratoConContorno(
            File(".vew"), File(".vec"), 20, 5,
            [&](double x, double y) {
                return PianoInclinato(x, y) - (fossa && NellaFossa(x, y) ? 1 : 0) +
                       (dosso && NelDosso(x, y) ? 1 : 0);
            },
            [](const QString&) { return QStringLiteral("picchetto"); });
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
        Ui.Messaggi.clear();
    }

    struct Modello {
        Progetto::TArrayPunto Punti;
        Progetto::TArrayLinea Linee;
        Progetto::TArrayTriangolo Triangoli;
    };
    static Modello Leggi(const QString& campo) {
        Modello m;
        int ultimo = 0;
        EXPECT_TRUE(Progetto::LeggiPuntiModello(m.Punti, ultimo, campo));
        EXPECT_TRUE(Progetto::LeggiLineeModello(m.Linee, campo));
        EXPECT_TRUE(Progetto::LeggiTriangoliModello(m.Triangoli, campo));
        return m;
    }

    static QMap<QString, QByteArray> Tabelle() {
        QMap<QString, QByteArray> t = ContenutoTabellePunti(File(""));
        t[".vef"] = ContenutoFile(RisolviPercorso(File(".vef")));
        return t;
    }

    // How many triangles of the model the triangles table holds, as python3-dbfread reads
    // it, and their plan area.
    static std::pair<int, double> TriangoliDi(const QString& campo) {
        int quanti = 0;
        double area = 0;
        for (const QMap<QString, QString>& r : RecordDaFuori(File(".vet")))
            if (r.value("QUOTA") == campo) {
                ++quanti;
                const auto v = [&](const char* c) { return r.value(c).toDouble(); };
                area += std::abs((v("XB") - v("XA")) * (v("YC") - v("YA")) -
                                 (v("XC") - v("XA")) * (v("YB") - v("YA"))) /
                        2;
            }
        return {quanti, std::round(area * 1000) / 1000};
    }
};

} // namespace

TEST_F(DepressioniTest, LEquidistanzaNonScendeSottoIlCentimetro) {
    const auto punti = [](std::initializer_list<double> quote) {
        Progetto::TArrayPunto p;
        for (double q : quote)
            p.push_back({0, {}, 0, 0, q, {}, -1});
        return p;
    };
    const struct {
        Progetto::TArrayPunto Punti;
        int Suddivisioni;
        double Attesa;
    } casi[] = {
        {punti({99.6, 101.5}), 20, 0.095},  {punti({99.6, 101.5}), -4, 0.475},
        {punti({99.6, 101.5}), 1000, 0.01}, {punti({100, 100, 100}), 10, 0.01},
        {punti({100, 100.005}), 1, 0.01},   {punti({100, 103}), 0, 3},
    };
    for (const auto& c : casi)
        EXPECT_NEAR(EquidistanzaDepressioni(c.Punti, c.Suddivisioni), c.Attesa, 1e-12)
            << c.Suddivisioni;
}

TEST_F(DepressioniTest, UnPianoFinisceAllaPrimaPassataUgualeAlRiferimento) {
    Lavoro(false);
    Modello m = Leggi("QUOTA1");
    const Progetto::TArrayPunto prima = m.Punti;
    const EsitoDepressioni esito =
        QuoteSenzaDepressioni(m.Punti, m.Linee, m.Triangoli, 100, "QUOTA1");
    EXPECT_EQ(esito.Esito, RisagomaturaCreata);
    EXPECT_EQ(esito.Passate, 1);
    for (size_t i = 0; i < prima.size(); ++i)
        EXPECT_EQ(m.Punti[i].Quota, prima[i].Quota) << i;

    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaRisagomatura({RisagDepressioni, false, false, 100, "", "QUOTA1"}, {}),
              RisagomaturaCreata)
        << Testi().join("|").toStdString();
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vew"))) {
        EXPECT_EQ(r.value("QUOTA2"), r.value("QUOTA1")) << r.value("NUM").toStdString();
        EXPECT_EQ(r.value("DESCRIZION"), "picchetto");
    }
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vef")))
        if (r.value("CAMPO") == "QUOTA2") {
            EXPECT_EQ(r.value("DESCR"), "Risag3");
        }
}

TEST_F(DepressioniTest, UnaFossaSiRiempieSuUnPianoParalleloInPariColRiferimento) {
    Lavoro(true);
    PreparaModelliProgetto(2, 3, 1, 2); // QUOTA2 horizontal, QUOTA3 inclined: other models
    Ui.Messaggi.clear();
    const auto altri = [&] { return QList{TriangoliDi("QUOTA2"), TriangoliDi("QUOTA3")}; };
    const auto altriPrima = altri();
    ASSERT_EQ(altriPrima[0], std::pair(800, 10000.0));
    ASSERT_EQ(altriPrima[1], std::pair(800, 10000.0));

    // The passes alone: the pit goes in the first, the second finds nothing; the job's
    // tables are not touched meanwhile.
    const QMap<QString, QByteArray> tabelle = Tabelle();
    Modello m = Leggi("QUOTA1");
    const EsitoDepressioni esito =
        QuoteSenzaDepressioni(m.Punti, m.Linee, m.Triangoli, 20, "QUOTA1");
    EXPECT_EQ(esito.Esito, RisagomaturaCreata);
    EXPECT_EQ(esito.Passate, 2);
    EXPECT_EQ(Tabelle(), tabelle);
    for (const Progetto::TPunto& p : m.Punti) {
        EXPECT_NEAR(p.Quota, PianoInclinato(p.Est, p.Nord), 1e-9) << p.Nome.toStdString();
        EXPECT_EQ(p.Tag, NellaFossa(p.Est, p.Nord) ? "SI" : "") << p.Nome.toStdString();
    }

    // The command: one plane parallel to the reference, balanced on it.
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaRisagomatura({RisagDepressioni, false, false, 20, "", "QUOTA1"}, {}),
              RisagomaturaCreata)
        << Testi().join("|").toStdString();
    std::optional<double> c;
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vew"))) {
        const double s = r.value("QUOTA4").toDouble() -
                         PianoInclinato(r.value("EST").toDouble(), r.value("NORD").toDouble());
        if (!c)
            c = s;
        EXPECT_NEAR(s, *c, 1.5e-3) << r.value("NUM").toStdString();
        EXPECT_EQ(r.value("DESCRIZION"), "picchetto");
    }
    // Nine points 1 m down on a 5 m grid: 9 x 25 m3 over 10,000 m2.
    EXPECT_NEAR(*c, -0.0225, 2e-3);
    // The other models keep their triangles over the whole area (the closing triangulation
    // of every model may pick other diagonals on the grid's squares).
    EXPECT_EQ(altri(), altriPrima);
    const VolumiRegistrati v = VolumiDelMotore("QUOTA1", "QUOTA4");
    EXPECT_NEAR(v.AreaA, 10000, 1e-3);
    EXPECT_NEAR(v.Riporto, 225, 25);
    EXPECT_LT(std::abs(v.Scarto), 0.0005 * v.AreaA);
}

// Every closed contour counts, the last one found too: the pit and the hump go in one pass,
// and their earth balances out.
TEST_F(DepressioniTest, UnaFossaEUnDossoSparisconoInsieme) {
    Lavoro(true, true);
    Modello m = Leggi("QUOTA1");
    const EsitoDepressioni esito =
        QuoteSenzaDepressioni(m.Punti, m.Linee, m.Triangoli, 20, "QUOTA1");
    EXPECT_EQ(esito.Esito, RisagomaturaCreata);
    EXPECT_EQ(esito.Passate, 2);
    for (const Progetto::TPunto& p : m.Punti)
        EXPECT_NEAR(p.Quota, PianoInclinato(p.Est, p.Nord), 1e-9) << p.Nome.toStdString();

    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaRisagomatura({RisagDepressioni, false, false, 20, "", "QUOTA1"}, {}),
              RisagomaturaCreata)
        << Testi().join("|").toStdString();
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vew")))
        EXPECT_NEAR(r.value("QUOTA2").toDouble(),
                    PianoInclinato(r.value("EST").toDouble(), r.value("NORD").toDouble()), 1.5e-3)
            << r.value("NUM").toStdString();
    const VolumiRegistrati v = VolumiDelMotore("QUOTA1", "QUOTA2");
    EXPECT_NEAR(v.Riporto, 225, 25);
    EXPECT_NEAR(v.Sterro, -225, 25);
    EXPECT_LT(std::abs(v.Scarto), 0.0005 * v.AreaA);
}

TEST_F(DepressioniTest, LePassateSiFermanoAlLimiteConUnMessaggio) {
    Lavoro(true);
    Modello m = Leggi("QUOTA1");
    const Progetto::TArrayPunto prima = m.Punti;
    const EsitoDepressioni esito =
        QuoteSenzaDepressioni(m.Punti, m.Linee, m.Triangoli, 20, "QUOTA1", 1);
    EXPECT_EQ(esito.Esito, RisagomaturaNonScritta);
    EXPECT_EQ(esito.Passate, 1);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: dopo 1 passate restano depressioni o dossi da "
                                   "eliminare.\nIl nuovo modello non è stato creato."});
}

TEST_F(DepressioniTest, EscFermaIlComandoSenzaToccareIlLavoro) {
    Lavoro(true);
    const QMap<QString, QByteArray> prima = Tabelle();
    Ui.TastiEsc.enqueue(true);
    Ui.Risposte.enqueue(IDYES); // "Terminare l'operazione?"
    EXPECT_EQ(CreaRisagomatura({RisagDepressioni, false, false, 20, "", "QUOTA1"}, {}),
              RisagomaturaAnnullata);
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList{"QUOTA1"});
}

TEST_F(DepressioniTest, IlDiscoPienoLasciaLeTabelleComeErano) {
    Lavoro(true);
    PreparaModelliProgetto(2, 3, 1, 2);
    Ui.Messaggi.clear();
    const QMap<QString, QByteArray> prima = Tabelle();
    const qint64 limite = QFileInfo(RisolviPercorso(File(".vew"))).size() + 16;
    {
        LimiteFile pieno{rlim_t(limite)};
        ASSERT_TRUE(pieno.Attivo);
        EXPECT_EQ(CreaRisagomatura({RisagDepressioni, false, false, 20, "", "QUOTA1"}, {}),
                  RisagomaturaNonScritta);
    }
    EXPECT_FALSE(Testi().isEmpty());
    EXPECT_EQ(Tabelle(), prima);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 3);
}
