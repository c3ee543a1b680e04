// Pitched-plane design surfaces and the shared design work set: the side of a line, list
// removals, points in triangles through the plan index, the readers' refusals, the balancing
// of a model raised by a constant, and the exact two-pitch surface over a flat square with
// its balance and the volume engine's cut and fill.
#include "survey/volumes/VELCalcoloFalde.h"
#include "survey/volumes/VELDividiAreaMultiplo.h"

#include "NuovoModelloTuttoODopo.h"
#include "QuadratoConContorno.h"
#include "VolumiDelMotore.h"
#include "foundation/CADEntita.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ambiente.h"
#include "support/LimiteFile.h"
#include "support/TabelleLavoro.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELFunzioniVolumi.h"
#include "survey/volumes/VELInsiemeProgetto.h"
#include "survey/volumes/VELVolumiCrea.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <random>

namespace {

Progetto::TPunto P(double e, double n, double z = 0) {
    Progetto::TPunto p;
    p.Est = e, p.Nord = n, p.Quota = z;
    return p;
}

Progetto::TLinea L(double e1, double n1, double e2, double n2) {
    Progetto::TLinea l;
    l.A = P(e1, n1), l.B = P(e2, n2);
    return l;
}

class FaldeTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
    }

    // [0,100]^2, a 20 m grid of points named 1..36 at `quota` + pendenza x east, its sides
    // the boundary of QUOTA1, triangulated.
    void Quadrato(double quota = 100, double pendenza = 0) {
        QuadratoConContorno(File(".vew"), File(".vec"), 5, 20,
                            [&](double x, double) { return quota + pendenza * x; });
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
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
};

} // namespace

TEST(InsiemeProgetto, LatoDellaLineaEdEliminazioniDaElenco) {
    const Progetto::TLinea verso = L(0, 0, 0, 10); // northwards: east is right
    const struct {
        double E, N;
        bool Destra;
    } casi[] = {{5, 5, true}, {-5, 5, false}, {0, 5, false}, {0, 20, false}, {1e-9, -3, true}};
    for (const auto& c : casi)
        EXPECT_EQ(Progetto::PuntoADestraLinea(P(c.E, c.N), verso), c.Destra) << c.E << " " << c.N;

    Progetto::TArrayPunto elenco;
    int ultimo = 4;
    for (int k = 0; k < 3; ++k)
        Progetto::AggiungiPuntoElenco(0, ultimo, elenco, 10.0 * k, 1, 2);
    ASSERT_EQ(ultimo, 7);
    Progetto::EliminaPuntoDaElenco(0, elenco);
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[0].Numero, 5);
    EXPECT_EQ(elenco[1].Numero, 6);
    EXPECT_EQ(elenco[0].Est, 10);
    EXPECT_EQ(elenco[1].Est, 20);
    // The list grows past any former capacity.
    for (int k = 0; k < 20000; ++k)
        Progetto::AggiungiPuntoElenco(1, ultimo, elenco, k, 0, 0);
    EXPECT_EQ(elenco.size(), 20002u);
    EXPECT_EQ(elenco.back().Numero, 20007);
}

TEST(InsiemeProgetto, LIndiceDaIlPrimoTriangoloComeLaScansione) {
    std::mt19937 generatore(57);
    std::uniform_real_distribution<double> caso(0, 100);
    Progetto::TArrayTriangolo triangoli;
    for (int k = 0; k < 3000; ++k) {
        Progetto::TTriangolo t;
        const double e = caso(generatore), n = caso(generatore);
        t.A = P(e, n, caso(generatore));
        t.B = P(e + caso(generatore) / 10, n, caso(generatore));
        t.C = P(e, n + caso(generatore) / 10, caso(generatore));
        triangoli.push_back(t);
    }
    const Progetto::IndicePiano indice(triangoli);
    for (int k = 0; k < 3000; ++k) {
        const Progetto::TPunto p = P(caso(generatore), caso(generatore));
        int primo = -1;
        for (size_t i = 0; i < triangoli.size() && primo < 0; ++i) {
            const auto& t = triangoli[i];
            if (ControllaPuntoInTriangolo(p.Est, p.Nord, 0, t.A.Est, t.A.Nord, 0, t.B.Est, t.B.Nord,
                                          0, t.C.Est, t.C.Nord, 0))
                primo = int(i);
        }
        ASSERT_EQ(indice.PrimoTriangolo(p.Est, p.Nord), primo);
    }
    // On a side: inside; outside every triangle: unknown, never 0.
    Progetto::TArrayTriangolo uno(1);
    uno[0].A = P(0, 0, 10), uno[0].B = P(10, 0, 20), uno[0].C = P(0, 10, 30);
    const Progetto::IndicePiano piccolo(uno);
    EXPECT_TRUE(Progetto::PuntoInTriangoli(P(5, 0), piccolo));
    EXPECT_DOUBLE_EQ(Progetto::QuotaPuntoSuTIN(P(5, 0), piccolo), 15);
    EXPECT_FALSE(Progetto::PuntoInTriangoli(P(8, 8), piccolo));
    EXPECT_EQ(Progetto::QuotaPuntoSuTIN(P(8, 8), piccolo), QuotaSconosciuta);
    EXPECT_EQ(Progetto::PrimaParola("QUOTA2 (Compenso orizzontale)"), "QUOTA2");
}

TEST_F(FaldeTest, ILettoriRifiutanoSenzaScrivere) {
    Progetto::TArrayPunto punti;
    int massimo = -1;
    // Empty table: false, no message.
    EXPECT_FALSE(Progetto::LeggiPuntiModello(punti, massimo, "QUOTA1"));
    EXPECT_TRUE(Testi().isEmpty());
    Punti({{"1", 0, 0, {QuotaSconosciuta - 5e-8}}, {"2", 1, 0, {100}}});
    EXPECT_FALSE(Progetto::LeggiPuntiModello(punti, massimo, "QUOTA1"));
    EXPECT_EQ(Testi(), QStringList{"Eliminare i punti con quota sconosciuta dal libretto prima "
                                   "di proseguire"});
    // A column differing only by case matches no line.
    ScriviLineeProva(File(".vec"), {{"1", "2", "C", "QUOTA1"}});
    Progetto::TArrayLinea linee;
    EXPECT_TRUE(Progetto::LeggiLineeModello(linee, "QUOTA1"));
    EXPECT_FALSE(Progetto::LeggiLineeModello(linee, "quota1"));
    EXPECT_FALSE(Progetto::LeggiLineeModello(linee, "QUOTA2"));
}

TEST_F(FaldeTest, IlModelloRialzatoTornaSullaBase) {
    Quadrato(100, 0.01);
    // QUOTA2: the base raised by 2.5 on the same triangles and lines.
    Modelli(2);
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        for (int r = 0; r < t.ContaRecord(); ++r)
            t.ScriviReale(r, "QUOTA2", t.LeggiReale(r, "QUOTA1") + 2.5);
        const int r = t.Aggiungi(); // a point outside the model, unknown in QUOTA2
        t.ScriviTesto(r, "NUM", "99");
        t.ScriviReale(r, "QUOTA1", 100);
        t.ScriviReale(r, "QUOTA2", QuotaSconosciuta);
        ASSERT_TRUE(t.Chiudi());
        for (const char* e : {".vet", ".vec"}) {
            ASSERT_TRUE(t.Apri(File(e)));
            const int n = t.ContaRecord();
            for (int k = 0; k < n; ++k) {
                const int c = t.Duplica(k);
                t.ScriviTesto(c, "QUOTA", "QUOTA2");
                for (const char* z : {"ZA", "ZB", "ZC"})
                    if (t.PosizioneCampo(z) >= 0)
                        t.ScriviReale(c, z, t.LeggiReale(c, z) + 2.5);
            }
            // A third model far below, which must not count.
            const int c = t.Duplica(0);
            t.ScriviTesto(c, "QUOTA", "QUOTA3");
            t.ScriviReale(c, "ZA", -500);
            ASSERT_TRUE(t.Chiudi());
        }
    }
    const std::optional<double> b = Progetto::CalcolaQuotaCompensoModello("QUOTA1", "QUOTA2");
    ASSERT_TRUE(b);
    EXPECT_NEAR(*b, -2.5, 1e-9);
    // Steep triangles weigh by their footprint: the same against itself gives 0.
    EXPECT_EQ(*Progetto::CalcolaQuotaCompensoModello("QUOTA1", "QUOTA1"), 0);
    {
        Tabella punti, linee, triangoli;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        ASSERT_TRUE(linee.Apri(File(".vec")));
        ASSERT_TRUE(triangoli.Apri(File(".vet")));
        Progetto::SpostaQuoteInTabelle(punti, linee, triangoli, "QUOTA2", *b);
        for (Tabella* t : {&punti, &linee, &triangoli})
            ASSERT_TRUE(t->Chiudi());
    }
    const QMap<QString, double> base = Colonna("QUOTA1"), nuovo = Colonna("QUOTA2");
    for (const QString& n : base.keys())
        if (n != "99") {
            EXPECT_NEAR(nuovo[n], base[n], 1e-9) << n.toStdString();
        }
    EXPECT_EQ(nuovo["99"], QuotaSconosciuta);
    for (const char* e : {".vet", ".vec"})
        for (const QMap<QString, QString>& r : RecordDaFuori(File(e)))
            if (r.value("QUOTA") == "QUOTA2")
                for (const char* z : {"ZA", "ZB", "ZC"})
                    if (r.contains(z)) {
                        const double v = r.value(z).toDouble();
                        EXPECT_NEAR(v - std::round(v * 5) / 5, 0, 1e-6) << e; // 100 + 0.2 i
                        EXPECT_LT(v, 101.1) << e;
                    }
    // A model without triangles: no shift, the model named.
    Ui.Messaggi.clear();
    EXPECT_FALSE(Progetto::CalcolaQuotaCompensoModello("QUOTA1", "QUOTA7"));
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].contains("QUOTA7"));
}

// A design model written failing at each of its file steps in the jobs folder in turn, then
// the job opened again: its points, lines, description and its display name in the jobs
// archive are all as before, byte for byte, or all as after a write that got through.
TEST_F(FaldeTest, UnGuastoAOgniPassoLasciaIlModelloDiProgettoEIlSuoNomeTuttiPrimaOTuttiDopo) {
    Quadrato();
    ASSERT_TRUE(ScriviNomeModello("CAVA", QString(), "QUOTA2"));
    AggiornaInfoModelli(nullptr, nullptr); // the info rows in step, as the program keeps them
    Progetto::TPunto colmo = P(50, 50, 107);
    colmo.Nome = "C";
    Progetto::TPunto spigolo = P(0, 0, 100);
    spigolo.Nome = "1";
    const Progetto::ScrittoreLinee linea = [&](Tabella& linee, const QString& campo,
                                               const QHash<QString, double>&) {
        Progetto::ScriviLineaProgetto(linee, spigolo, colmo, "C", campo);
    };
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CAVA", [&] {
        return Progetto::ScriviModelloProgetto({}, {colmo}, "Colmo", "Progetto", linea) == 2;
    });
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"CAVA.vec", "CAVA.vef", "CAVA.vew", "DTMWORK.DBW"}));
    EXPECT_TRUE(
        ColonnaDaFuori(GlobaliLavoro.CartellaLavori + "DTMWORK.DBW", "QUOTA2").contains("QUOTA2"));
    EXPECT_EQ(Colonna("QUOTA2")["C"], 107);
}

// The slopes made with each file step in the jobs folder failing in turn: all as before or all
// as after, where after the other models' triangles are those they had, row for row, and the
// new model's are those a run of its own makes, at the balanced elevations of its points: on
// the flat base at 100 their mean over the plan is 100.
TEST_F(FaldeTest, UnGuastoAOgniPassoLasciaLeFaldeEILoroTriangoliTuttiPrimaOTuttiDopo) {
    Quadrato();
    const auto fatti = NuovoModelloConUnGuastoAOgniPasso(File(""), Ui, [] {
        return CreaFalde(0, L(50, -10, 50, 110), {"40", "80", "", "QUOTA1", "QUOTA2"}) ==
               FaldeCreate;
    });
    EXPECT_NEAR(Colonna("QUOTA4")["6"], 99.950, 1e-9);
    EXPECT_NEAR(QuotaMediaDaFuori(fatti), 100, 1e-6);
}

// Esc during the new model's triangulation: nothing of the slopes is written, and the user is
// told so.
TEST_F(FaldeTest, EscNellaTriangolazioneLasciaIlLavoroComEra) {
    Quadrato();
    PreparaModelliProgetto(2, 3, 1, 2);
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    Ui.Righe.clear();
    Ui.EscInFase = "Elaborazione triangoli strato/modello";
    Ui.Risposte.enqueue(IDYES); // stop
    EXPECT_EQ(CreaFalde(0, L(50, -10, 50, 110), {"40", "80", "", "QUOTA1", "QUOTA2"}),
              FaldeNonScritte);
    EXPECT_TRUE(Ui.EscInFase.isEmpty()) << "no poll in the phase";
    EXPECT_EQ(DifferenzeCartella(ContenutoCartella(GlobaliLavoro.CartellaLavori), prima),
              QStringList());
    EXPECT_TRUE(Ui.Righe.contains("Elaborazione interrotta: triangoli non modificati"));
    EXPECT_EQ(Ui.Righe.value(Ui.Righe.size() - 1), "Modello non creato: il lavoro non è cambiato");
}

TEST_F(FaldeTest, DueFaldeEsatteSulQuadrato) {
    Quadrato();
    PreparaModelliProgetto(2, 3, 1, 2);
    ASSERT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList({"QUOTA1", "QUOTA2", "QUOTA3"}));
    Ui.Messaggi.clear();
    const ImpostazioniFalde scelta{"40", "80", "", "QUOTA1", "QUOTA2"};
    // In memory, before the balance: the law of the pitches.
    Progetto::TArrayLinea linee;
    ASSERT_TRUE(Progetto::LeggiLineeModello(linee, "QUOTA2"));
    LineeFalde l;
    ASSERT_EQ(CostruisciLineeFalde(0, L(50, -10, 50, 110), linee, l), FaldeCreate);
    EXPECT_NEAR(QuotaFalda(0, P(100, 30), l, 0.004, 0.008), 99.80, 1e-9);
    EXPECT_NEAR(QuotaFalda(0, P(0, 70), l, 0.004, 0.008), 99.60, 1e-9);
    EXPECT_NEAR(QuotaFalda(0, P(50, 70), l, 0.004, 0.008), 100, 1e-9); // on the ridge: left
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaFalde(0, L(50, -10, 50, 110), scelta), FaldeCreate);
    const QMap<QString, double> q = Colonna("QUOTA4");
    for (int j = 0; j <= 5; ++j) {
        EXPECT_NEAR(q[QString::number(j * 6 + 6)], 99.950, 1e-9) << j;
        EXPECT_NEAR(q[QString::number(j * 6 + 1)], 99.750, 1e-9) << j;
        EXPECT_NEAR(q[QString::number(j * 6 + 3)], 100.070, 1e-9) << j;
    }
    // The ridge: a point every 10 m along x = 50 at 100.150, chained by break lines.
    std::vector<double> colmo;
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vew")))
        if (r.value("DESCRIZION") == "2 Falde QUOTA4") {
            EXPECT_NEAR(r.value("EST").toDouble(), 50, 1e-9);
            EXPECT_NEAR(r.value("QUOTA4").toDouble(), 100.150, 1e-9);
            EXPECT_NEAR(r.value("QUOTA1").toDouble(), 100, 1e-9);
            colmo.push_back(r.value("NORD").toDouble());
        }
    std::sort(colmo.begin(), colmo.end());
    ASSERT_EQ(colmo.size(), 11u);
    for (int k = 0; k <= 10; ++k)
        EXPECT_NEAR(colmo[size_t(k)], 10 * k, 1e-9) << k;
    int rottura = 0;
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vec")))
        if (r.value("QUOTA") == "QUOTA4" && r.value("TPL") == "D") {
            ++rottura;
            EXPECT_NEAR(r.value("XA").toDouble(), 50, 1e-9);
            EXPECT_NEAR(std::abs(r.value("YB").toDouble() - r.value("YA").toDouble()), 10, 1e-9);
        }
    EXPECT_EQ(rottura, 10);
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vef")))
        if (r.value("CAMPO") == "QUOTA4") {
            EXPECT_EQ(r.value("DESCR"), "2 Falde");
        }
    const VolumiRegistrati v = VolumiDelMotore("QUOTA1", "QUOTA4");
    EXPECT_NEAR(v.Riporto, 421.875, 2e-3);
    EXPECT_NEAR(v.Sterro, -421.875, 2e-3);
    EXPECT_NEAR(v.Scarto, 0, 2e-3);
}

namespace {

void LineaNelDisegno(double x1, double y1, double x2, double y2) {
    auto linea = std::make_unique<InfoEntita>();
    linea->Ruolo = 'E';
    linea->Tipo = 'L';
    linea->X1 = x1, linea->Y1 = y1, linea->X2 = x2, linea->Y2 = y2;
    StatoCAD.ListaEntita.push_back(std::move(linea));
}

// The cutting lines of the division tests: one across the square at x = 30, one at y = 70.
void DueLineeDiTaglio() {
    LineaNelDisegno(30, -10, 30, 110);
    LineaNelDisegno(-10, 70, 110, 70);
}

// The plan area of a model's triangles in a job's triangle table.
double AreaTriangoli(const QString& file, const QString& modello) {
    double area = 0;
    for (const QMap<QString, QString>& t : RecordDaFuori(file))
        if (t.value("QUOTA") == modello) {
            const auto v = [&](const char* c) { return t.value(c).toDouble(); };
            area += std::abs((v("XB") - v("XA")) * (v("YC") - v("YA")) -
                             (v("XC") - v("XA")) * (v("YB") - v("YA"))) /
                    2;
        }
    return area;
}

} // namespace

TEST_F(FaldeTest, LaDivisioneInNuoviLavoriDaDuePezziCheSiRicompongono) {
    Quadrato(100, 0.05);
    LineaNelDisegno(30, -10, 30, 110);
    ASSERT_EQ(EseguiAreaMultiplo({2, "QUOTA1"}), AreaMultiploFatta);
    ASSERT_EQ(Testi().size(), 1);
    const QStringList righe = Testi()[0].split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_TRUE(righe[0].startsWith("Generato lavoro MULTI_CAVA_1 con ")) << righe[0].toStdString();
    EXPECT_TRUE(righe[1].startsWith("Generato lavoro MULTI_CAVA_2 con ")) << righe[1].toStdString();
    const QString cartella = GlobaliLavoro.CartellaLavori;
    QMap<QString, QString> estremi[2];
    const double aree[2] = {7000, 3000};
    for (int k = 0; k < 2; ++k) {
        const QString lavoro = QString("MULTI_CAVA_%1").arg(k + 1);
        for (const QMap<QString, QString>& r :
             RecordDaFuori(RisolviPercorso(cartella + lavoro + ".vew"))) {
            const double e = r.value("EST").toDouble(), n = r.value("NORD").toDouble();
            EXPECT_NEAR(r.value("QUOTA1").toDouble(), 100 + 0.05 * e, 1e-3);
            EXPECT_TRUE(k == 0 ? e >= 30 - 1e-9 : e <= 30 + 1e-9) << e;
            if (std::abs(e - 30) < 1e-9 && (n < 1e-9 || n > 100 - 1e-9))
                estremi[k][r.value("NORD")] = r.value("NUM");
        }
        EXPECT_EQ(estremi[k].size(), 2);
        GlobaliLavoro.NomeLavoro = lavoro;
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita) << Testi().join("|").toStdString();
        EXPECT_NEAR(AreaTriangoli(RisolviPercorso(cartella + lavoro + ".vet"), "QUOTA1"), aree[k],
                    1e-6);
    }
    EXPECT_EQ(estremi[0], estremi[1]);
    // Again: each existing job is replaced only after Yes; No keeps the second as it is.
    GlobaliLavoro.NomeLavoro = "CAVA";
    const QByteArray secondo = ContenutoFile(RisolviPercorso(cartella + "MULTI_CAVA_2.vew"));
    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDYES);
    Ui.Risposte.enqueue(IDNO);
    ASSERT_EQ(EseguiAreaMultiplo({2, "QUOTA1"}), AreaMultiploFatta);
    ASSERT_EQ(Testi().size(), 3);
    EXPECT_EQ(Testi()[0], "Il lavoro MULTI_CAVA_1 esiste già: sostituirlo?");
    EXPECT_EQ(ContenutoFile(RisolviPercorso(cartella + "MULTI_CAVA_2.vew")), secondo);
}

namespace {

// Every file under a folder, its subfolders' too, by its path there.
QMap<QString, QByteArray> ContenutoAlbero(const QString& cartella) {
    QMap<QString, QByteArray> file;
    QDirIterator voci(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (voci.hasNext()) {
        const QString percorso = voci.next();
        file[QDir(cartella).relativeFilePath(percorso)] = ContenutoFile(percorso);
    }
    return file;
}

} // namespace

// The questions before a job of a piece's name is replaced all come before the division writes
// anything, its scratch included: at each, the program folder is as the run found it.
TEST_F(FaldeTest, LeDomandeSuiLavoriGiaPresentiPrecedonoOgniScrittura) {
    Quadrato(100, 0.05);
    LineaNelDisegno(30, -10, 30, 110);
    ASSERT_EQ(EseguiAreaMultiplo({2, "QUOTA1"}), AreaMultiploFatta);
    // Cut again elsewhere, both jobs replaced.
    StatoCAD.ListaEntita.clear();
    LineaNelDisegno(50, -10, 50, 110);
    struct InterfacciaCartella : InterfacciaScriptata {
        QString Cartella;
        std::vector<QMap<QString, QByteArray>> AlleDomande;
        int MessageBox(const QString& titolo, const QString& testo, unsigned flag) override {
            if ((flag & MB_MASCHERA_PULSANTI) == MB_YESNO)
                AlleDomande.push_back(ContenutoAlbero(Cartella));
            return InterfacciaScriptata::MessageBox(titolo, testo, flag);
        }
    } ui;
    ui.Cartella = CartellaProgramma;
    const QMap<QString, QByteArray> prima = ContenutoAlbero(ui.Cartella);
    ui.Risposte << IDYES << IDYES;
    ImpostaInterfaccia(&ui);
    const int esito = EseguiAreaMultiplo({2, "QUOTA1"});
    ImpostaInterfaccia(&Ui);
    EXPECT_EQ(esito, AreaMultiploFatta);
    ASSERT_EQ(ui.AlleDomande.size(), 2);
    for (const QMap<QString, QByteArray>& cartella : ui.AlleDomande)
        EXPECT_EQ(DifferenzeCartella(prima, cartella), QStringList());
    EXPECT_NE(DifferenzeCartella(prima, ContenutoAlbero(ui.Cartella)), QStringList());
}

TEST_F(FaldeTest, LaDivisioneInNuoviLavoriConUnGuastoAOgniPassoLasciaTuttoPrimaOTuttoDopo) {
    Quadrato(100, 0.05);
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const auto lavoro = [&](int k, const char* estensione) {
        return RisolviPercorso(cartella + QString("MULTI_CAVA_%1").arg(k) + estensione);
    };
    // Cut at 30 into no job; then at 50 replacing both jobs, a section of the old first one
    // going with it.
    for (const double taglio : {30.0, 50.0}) {
        SCOPED_TRACE(taglio);
        const bool sostituisce = taglio > 30;
        StatoCAD.ListaEntita.clear();
        LineaNelDisegno(taglio, -10, taglio, 110);
        if (sostituisce)
            ScriviFile(QDir(CartellaProgramma).relativeFilePath(cartella + "MULTI_CAVA_1_001.vez"),
                       "vecchia");
        const QMap<QString, QByteArray> prima = ContenutoCartella(cartella);
        const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CAVA", [&] {
            Ui.Risposte.clear();
            if (sostituisce)
                Ui.Risposte << IDYES << IDYES;
            return EseguiAreaMultiplo({2, "QUOTA1"}) == AreaMultiploFatta &&
                   QFileInfo::exists(lavoro(2, ".vef"));
        });
        // Replaced: the same day's record again and the empty tables alike.
        QStringList cambiati{"MULTI_CAVA_1.VEW", "MULTI_CAVA_1.vec", "MULTI_CAVA_1_001.vez",
                             "MULTI_CAVA_2.VEW", "MULTI_CAVA_2.vec"};
        if (!sostituisce) {
            cambiati = QStringList{"DTMWORK.DBW"};
            for (int k = 1; k <= 2; ++k)
                for (const char* e : {".VEW", ".vec", ".vef", ".veg", ".vep", ".vet"})
                    cambiati << QString("MULTI_CAVA_%1%2").arg(k).arg(e);
        }
        EXPECT_EQ(DifferenzeCartella(prima, dopo), cambiati);
        // Each job whole: the points of its side, and listed once.
        for (int k = 1; k <= 2; ++k) {
            const QList<QMap<QString, QString>> punti = RecordDaFuori(lavoro(k, ".vew"));
            EXPECT_GE(punti.size(), 12) << k;
            for (const QMap<QString, QString>& r : punti) {
                const double e = r.value("EST").toDouble();
                EXPECT_TRUE(k == 1 ? e >= taglio - 1e-9 : e <= taglio + 1e-9) << k << " " << e;
                EXPECT_NEAR(r.value("QUOTA1").toDouble(), 100 + 0.05 * e, 1e-3);
            }
            int righe = 0;
            for (const QMap<QString, QString>& r : RecordDaFuori(ArchivioLavori()))
                righe += r.value("NOME") == QString("MULTI_CAVA_%1").arg(k);
            EXPECT_EQ(righe, 1) << k;
        }
    }
}

namespace {

// What a division into new models made, read back: every point with its elevations, the
// lines by model, type and ends, the model rows and names. Not the marks of the checks that
// the triangulation after it writes.
QStringList DivisioneLetta(const QString& lavoro) {
    const QString cartella = GlobaliLavoro.CartellaLavori;
    QStringList righe;
    for (const QMap<QString, QString>& r :
         RecordDaFuori(RisolviPercorso(cartella + lavoro + ".vew"))) {
        QStringList valori{r.value("NUM"), r.value("EST"), r.value("NORD")};
        for (int m = 1; m <= 6; ++m)
            valori << r.value(QString("QUOTA%1").arg(m), "-");
        righe << valori.join(' ');
    }
    QStringList linee;
    for (const QMap<QString, QString>& r :
         RecordDaFuori(RisolviPercorso(cartella + lavoro + ".vec")))
        linee << QStringList{r.value("QUOTA"), r.value("TPL"),
                             std::min(r.value("PA"), r.value("PB")),
                             std::max(r.value("PA"), r.value("PB"))}
                     .join(' ');
    linee.sort();
    righe += linee;
    for (const QMap<QString, QString>& r :
         RecordDaFuori(RisolviPercorso(cartella + lavoro + ".vef")))
        righe << r.value("CAMPO") + ' ' + r.value("DESCR") + ' ' + r.value("NOME");
    for (const QMap<QString, QString>& r : RecordDaFuori(ArchivioLavori()))
        if (r.value("NOME") == lavoro)
            for (int m = 1; m <= 6; ++m)
                righe << r.value(QString("QUOTA%1").arg(m), "-");
    return righe;
}

} // namespace

TEST_F(FaldeTest, LaDivisioneInNuoviModelliConUnGuastoAOgniPassoLasciaTuttoPrimaOTuttoDopo) {
    Quadrato(100, 0.05);
    DueLineeDiTaglio();
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> file = ContenutoCartella(cartella);
    const QStringList prima = DivisioneLetta("CAVA");
    const auto dividi = [this] {
        Ui.Risposte.clear();
        Ui.Risposte << IDYES;
        EseguiAreaMultiplo({1, "QUOTA1"});
    };
    dividi();
    ASSERT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 5);
    const QStringList dopo = DivisioneLetta("CAVA");
    bool comePrima = false;
    for (int passo = 1; passo < 100; ++passo) {
        SCOPED_TRACE(passo);
        RipristinaCartella(cartella, file);
        ProgrammaGuasto(passo, ModoGuasto::Errore, cartella);
        dividi();
        const bool guasto = PassiFileEseguiti() >= passo;
        ProgrammaGuasto(0);
        Ui.Messaggi.clear();
        EXPECT_TRUE(RecuperaLavoro("CAVA")) << Testi().join('|').toStdString();
        const QStringList ora = DivisioneLetta("CAVA");
        EXPECT_TRUE(ora == prima || ora == dopo);
        comePrima = comePrima || ora == prima;
        if (!guasto)
            break;
    }
    EXPECT_TRUE(comePrima);
    // The four models, their rows and names, landed together.
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"),
              (QStringList{"QUOTA1", "QUOTA2", "QUOTA3", "QUOTA4", "QUOTA5"}));
    int multi = 0;
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vef")))
        multi += r.value("DESCR") == "Multi";
    EXPECT_EQ(multi, 4);
    for (int m = 2; m <= 5; ++m)
        EXPECT_EQ(LeggiNomeModello("CAVA", QString("QUOTA%1").arg(m)), QString("QUOTA%1").arg(m));
}

// A division into the model itself and one into new models, each with every file step in the
// jobs folder failing in turn: the job all as before or all as after, and after holds the
// triangles of the models the division made, as a run of their own over the same points and
// lines makes them; a model the division did not touch keeps its triangles row for row.
TEST_F(FaldeTest, LaDivisioneNelLavoroConUnGuastoAOgniPassoPortaConSeITriangoli) {
    Quadrato(100, 0.05);
    DueLineeDiTaglio();
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> iniziale = ContenutoCartella(cartella);
    const auto primo = RigheModelliDaFuori(File(".vet"), {"QUOTA1"});
    const struct {
        int Modo;
        QList<int> Fatti; // the models triangulated by the division
    } casi[] = {{0, {1}}, {1, {2, 3, 4, 5}}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Modo);
        RipristinaCartella(cartella, iniziale);
        GuastoAOgniPasso("CAVA", [&] {
            Ui.Risposte.clear();
            return EseguiAreaMultiplo({caso.Modo, "QUOTA1"}) == AreaMultiploFatta;
        });
        if (caso.Modo == 1) {
            EXPECT_EQ(RigheModelliDaFuori(File(".vet"), {"QUOTA1"}), primo);
        }
        double area = 0;
        for (int m : caso.Fatti) {
            const QString campo = QString("QUOTA%1").arg(m);
            const auto fatti = RigheModelliDaFuori(File(".vet"), {campo});
            EXPECT_FALSE(fatti.isEmpty()) << m;
            area += AreaTriangoli(File(".vet"), campo);
            Ui.Risposte.enqueue(IDYES); // the model's triangles replaced
            ASSERT_EQ(EseguiTriangolazione(m), ElaborazioneFinita) << m;
            EXPECT_EQ(RigheModelliDaFuori(File(".vet"), {campo}), fatti) << m;
        }
        EXPECT_NEAR(area, 10000, 1e-6);
    }
}

namespace {

// The live content of a job's points, lines and triangles as python3-dbfread reads it, the
// model rows and display names.
struct LavoroLetto {
    QList<QMap<QString, QString>> Punti, Linee, Triangoli;
    QStringList Info, Nomi;
    bool operator==(const LavoroLetto&) const = default;
};

LavoroLetto LeggiLavoro(const QString& base) {
    QStringList info;
    for (const QMap<QString, QString>& r : RecordDaFuori(RisolviPercorso(base + ".vef")))
        info << r.value("CAMPO") + ' ' + r.value("DESCR");
    QStringList nomi;
    for (const QMap<QString, QString>& r : RecordDaFuori(ArchivioLavori()))
        if (r.value("NOME") == "CAVA")
            for (int m = 1; m <= 6; ++m)
                nomi << r.value(QString("QUOTA%1").arg(m), "-");
    return {RecordDaFuori(RisolviPercorso(base + ".vew")),
            RecordDaFuori(RisolviPercorso(base + ".vec")),
            RecordDaFuori(RisolviPercorso(base + ".vet")), info, nomi};
}

} // namespace

// The four models of a division removed with each file step in the jobs folder failing in
// turn: the job all as before or all as after, and after is the job as it was before the
// division, the first model triangled again as a run of its own makes it. Without a boundary
// left the models go all the same, the first model's triangles as they were, and the user is
// told why none was made.
TEST_F(FaldeTest, TogliereLaDivisioneConUnGuastoAOgniPassoLasciaTuttoPrimaOTuttoDopo) {
    Quadrato(100, 0.05);
    AggiornaInfoModelli(nullptr, nullptr); // the info rows in step, as the program keeps them
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> iniziale = ContenutoCartella(cartella);
    for (const bool contorno : {true, false}) {
        SCOPED_TRACE(contorno);
        RipristinaCartella(cartella, iniziale);
        LavoroLetto atteso = LeggiLavoro(File(""));
        StatoCAD.ListaEntita.clear();
        DueLineeDiTaglio();
        Ui.Risposte.enqueue(IDYES);
        ASSERT_EQ(EseguiAreaMultiplo({1, "QUOTA1"}), AreaMultiploFatta);
        ASSERT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 5);
        // The jobs archive keeps the names the division gave.
        atteso.Nomi = LeggiLavoro(File("")).Nomi;
        if (!contorno) {
            // QUOTA1 keeps its triangles but loses its boundary.
            Tabella linee;
            ASSERT_TRUE(linee.Apri(File(".vec")));
            for (int r = 0; r < linee.ContaRecord(); ++r)
                if (linee.LeggiTesto(r, "QUOTA").trimmed() == "QUOTA1")
                    linee.Cancella(r);
            ASSERT_TRUE(linee.Compatta());
            ASSERT_TRUE(linee.Chiudi());
            atteso.Linee.clear();
        }
        ASSERT_TRUE(CercaEliminaAreaMultiplo(false));
        GuastoAOgniPasso("CAVA", [this] {
            Ui.Risposte.clear();
            Ui.Righe.clear();
            return CercaEliminaAreaMultiplo(true) &&
                   LeggiModelliPunti(nullptr, "CAVA") == QStringList{"QUOTA1"};
        });
        EXPECT_FALSE(CercaEliminaAreaMultiplo(false));
        EXPECT_EQ(LeggiLavoro(File("")), atteso);
        if (contorno) {
            const auto fatti = RigheModelliDaFuori(File(".vet"), {"QUOTA1"});
            Ui.Risposte.enqueue(IDYES); // the model's triangles replaced
            ASSERT_EQ(EseguiTriangolazione(1), ElaborazioneFinita);
            EXPECT_EQ(RigheModelliDaFuori(File(".vet"), {"QUOTA1"}), fatti);
        } else {
            EXPECT_TRUE(Ui.Righe.contains("Elaborazione interrotta: triangoli non modificati"));
        }
    }
}

// The slopes removed: Esc in the triangulation of the models that stay leaves the job as it
// was, the user told; then each file step in the jobs folder failing in turn leaves the job all
// as before or all as after, and after is the job as it was before the slopes: their points,
// which every model took in, gone from the other models' triangles again.
TEST_F(FaldeTest, TogliereLeFaldeConUnGuastoAOgniPassoLasciaTuttoPrimaOTuttoDopo) {
    Quadrato();
    PreparaModelliProgetto(2, 3, 1, 2);
    AggiornaInfoModelli(nullptr, nullptr); // the info rows in step, as the program keeps them
    LavoroLetto atteso = LeggiLavoro(File(""));
    const QStringList vertici = TriangoliDaFuori(File(".vet"));
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaFalde(0, L(50, -10, 50, 110), {"40", "80", "", "QUOTA1", "QUOTA2"}), FaldeCreate);
    ASSERT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 4);
    atteso.Nomi = LeggiLavoro(File("")).Nomi;

    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    Ui.Righe.clear();
    Ui.EscInFase = "Elaborazione triangoli strato/modello";
    Ui.Risposte.enqueue(IDYES); // stop
    EXPECT_TRUE(CercaEliminaFalde(true));
    EXPECT_TRUE(Ui.EscInFase.isEmpty()) << "no poll in the phase";
    EXPECT_EQ(DifferenzeCartella(ContenutoCartella(GlobaliLavoro.CartellaLavori), prima),
              QStringList());
    EXPECT_EQ(Ui.Righe.value(Ui.Righe.size() - 1),
              "Modelli non eliminati: il lavoro non è cambiato");

    GuastoAOgniPasso("CAVA", [this] {
        Ui.Risposte.clear();
        return CercaEliminaFalde(true) && LeggiModelliPunti(nullptr, "CAVA").size() == 3;
    });
    EXPECT_FALSE(CercaEliminaFalde(false));
    // The triangles on the same vertices as before the slopes, as a run of their own over the
    // same points and lines makes them (which fills none of the computed areas the job's
    // earlier ones held).
    EXPECT_EQ(TriangoliDaFuori(File(".vet")), vertici);
    atteso.Triangoli = RecordDaFuori(File(".vet"));
    EXPECT_EQ(LeggiLavoro(File("")), atteso);
    Ui.Risposte.enqueue(IDYES); // the triangles replaced
    ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    EXPECT_EQ(RecordDaFuori(File(".vet")), atteso.Triangoli);
}

// The division's models removed by a program that stops, as a kill stops it, just after the
// commit record is written: opening the job finishes the removal, the first model with its
// triangles made again.
TEST_F(FaldeTest, TogliereLaDivisioneFermataDopoIlRegistroSiCompleta) {
    Quadrato(100, 0.05);
    const QStringList vertici = TriangoliDaFuori(File(".vet"));
    LineaNelDisegno(30, -10, 30, 110);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(EseguiAreaMultiplo({1, "QUOTA1"}), AreaMultiploFatta);
    ASSERT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 3);
    InterrottaDopoIlRegistro("CAVA", [] { CercaEliminaAreaMultiplo(true); });
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList{"QUOTA1"});
    EXPECT_EQ(TriangoliDaFuori(File(".vet")), vertici);
}

TEST_F(FaldeTest, LaDivisioneInNuoviModelliConDueTagli) {
    Quadrato(100, 0.05);
    DueLineeDiTaglio();
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(EseguiAreaMultiplo({1, "QUOTA1"}), AreaMultiploFatta)
        << Testi().join("|").toStdString();
    const QStringList modelli = LeggiModelliPunti(nullptr, "CAVA");
    ASSERT_EQ(modelli.size(), 5) << modelli.join(",").toStdString();
    std::vector<double> aree;
    for (int m = 2; m <= 5; ++m)
        aree.push_back(AreaTriangoli(File(".vet"), QString("QUOTA%1").arg(m)));
    std::sort(aree.begin(), aree.end());
    const std::vector<double> attese{900, 2100, 2100, 4900};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(aree[k], attese[k], 1e-6) << k;
    // One crossing point shared by the four models.
    int incrocio = 0;
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vew")))
        if (std::abs(r.value("EST").toDouble() - 30) < 1e-9 &&
            std::abs(r.value("NORD").toDouble() - 70) < 1e-9) {
            ++incrocio;
            for (int m = 2; m <= 5; ++m)
                EXPECT_NEAR(r.value(QString("QUOTA%1").arg(m)).toDouble(), 101.5, 1e-9) << m;
        }
    EXPECT_EQ(incrocio, 1);
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vef")))
        if (r.value("CAMPO") != "QUOTA1") {
            EXPECT_EQ(r.value("DESCR"), "Multi");
        }
    // Each piece lies on the reference: no cut, no fill in the volume engine.
    Tabella registro;
    ASSERT_TRUE(registro.Apri(File(".vep")));
    for (int m = 2; m <= 5; ++m) {
        const int riga = registro.Aggiungi();
        PezziVolume pezzi;
        ASSERT_EQ(CalcolaVolumiTraModelli("QUOTA1", QString("QUOTA%1").arg(m), "CAVA", nullptr, {},
                                          {&registro, riga}, pezzi),
                  0);
        EXPECT_NEAR(registro.LeggiReale(riga, "RIPORTO"), 0, 1e-3) << m;
        EXPECT_NEAR(registro.LeggiReale(riga, "STERRO"), 0, 1e-3) << m;
    }
    registro.Abbandona();
}

TEST_F(FaldeTest, LaDivisioneRifiutaLaLineaCheFinisceDentro) {
    Quadrato();
    LineaNelDisegno(30, -10, 30, 110);
    LineaNelDisegno(50, 50, 50, 110);
    const auto prima = ContenutoTabellePunti(File(""));
    EXPECT_EQ(EseguiAreaMultiplo({1, "QUOTA1"}), AreaMultiploContornoNonTagliato);
    EXPECT_EQ(Testi(), QStringList{"Qualcuna delle linee selezionate non interseca il contorno in "
                                   "almeno 2 punti"});
    EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
    StatoCAD.ListaEntita.clear();
    Ui.Messaggi.clear();
    EXPECT_EQ(EseguiAreaMultiplo({1, "QUOTA1"}), AreaMultiploSenzaLinee);
    EXPECT_EQ(Testi(), QStringList{"E' necessario disegnare almeno una linea o polilinea per poter "
                                   "proseguire"});
}

TEST_F(FaldeTest, LaDivisioneNelModelloTieneLeSueDiscontinuita) {
    Quadrato(100, 0.05);
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vec")));
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "PA", "8");
        t.ScriviTesto(r, "PB", "9");
        t.ScriviTesto(r, "TPL", "D");
        t.ScriviTesto(r, "QUOTA", "QUOTA1");
        t.ScriviReale(r, "XA", 20);
        t.ScriviReale(r, "YA", 20);
        t.ScriviReale(r, "ZA", 101);
        t.ScriviReale(r, "XB", 40);
        t.ScriviReale(r, "YB", 20);
        t.ScriviReale(r, "ZB", 102);
        ASSERT_TRUE(t.Chiudi());
    }
    DueLineeDiTaglio();
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(EseguiAreaMultiplo({0, "QUOTA1"}), AreaMultiploFatta)
        << Testi().join("|").toStdString();
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA"), QStringList{"QUOTA1"});
    EXPECT_TRUE(Ui.FinestreTesto.isEmpty())
        << (Ui.FinestreTesto.isEmpty() ? "" : Ui.FinestreTesto[0].Righe.join("\n").toStdString());
    EXPECT_NEAR(AreaTriangoli(File(".vet"), "QUOTA1"), 10000, 1e-6);
    int tagli = 0, proprie = 0;
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vec")))
        if (r.value("TPL") == "D") {
            if (r.value("PA") == "8" || r.value("PB") == "9")
                ++proprie;
            else
                ++tagli;
        }
    EXPECT_EQ(proprie, 2); // split where x = 30 crosses it
    EXPECT_GT(tagli, 2);
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vew")))
        if (r.value("DESCRIZION").startsWith("Multi")) {
            EXPECT_EQ(r.value("DESCRIZION"), "Multi1 QUOTA1");
        }
}

TEST_F(FaldeTest, LeLineeTrovateEUnaPolilineaConUnVerticeDentro) {
    Quadrato();
    DueLineeDiTaglio();
    auto testa = std::make_unique<InfoEntita>();
    testa->Ruolo = 'E';
    testa->Tipo = 'O';
    StatoCAD.ListaEntita.push_back(std::move(testa));
    for (const auto& [x, y] : {std::pair{-10.0, 50.0}, {50.0, 50.0}, {50.0, 80.0}, {60, 120}}) {
        auto v = std::make_unique<InfoEntita>();
        v->Ruolo = 'C';
        v->Tipo = 'O';
        v->X1 = x, v->Y1 = y;
        StatoCAD.ListaEntita.push_back(std::move(v));
    }
    EXPECT_EQ(TestoLineeTrovate(), "Trovate 2 linee e 1 polilinea (5 linee totali)");
    EXPECT_EQ(SegmentiDivisione().size(), 5u);
    const auto prima = ContenutoTabellePunti(File(""));
    EXPECT_EQ(EseguiAreaMultiplo({1, "QUOTA1"}), AreaMultiploContornoNonTagliato);
    EXPECT_EQ(Testi(), QStringList{"Qualcuna delle linee selezionate non interseca il contorno in "
                                   "almeno 2 punti"});
    EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
    StatoCAD.ListaEntita.clear();
    EXPECT_EQ(TestoLineeTrovate(), "Trovate 0 linee");
}

TEST_F(FaldeTest, QuattroFaldeOltreIlColmoPrendonoLaFaldaPiuBassa) {
    Quadrato();
    Progetto::TArrayLinea linee;
    ASSERT_TRUE(Progetto::LeggiLineeModello(linee, "QUOTA1"));
    LineeFalde l;
    ASSERT_EQ(CostruisciLineeFalde(1, L(30, 50, 70, 50), linee, l), FaldeCreate);
    const double fine = 70.001, inizio = 29.999; // the ridge ends moved a millimetre out
    const struct {
        double E, N, Quota;
    } casi[] = {
        {50, 80, 100 - 30 * 0.004},            // the long pitch
        {50, 50, 100},                         // on the ridge
        {90, 50, 100 - (90 - fine) * 0.004},   // beyond the end: the hip
        {90, 60, 100 - (90 - fine) * 0.004},   // lower than the long pitch there
        {10, 45, 100 - (inizio - 10) * 0.004}, // beyond the start
        {75, 95, 100 - 45 * 0.004},            // the long pitch is the lower
    };
    for (const auto& c : casi)
        EXPECT_NEAR(QuotaFalda(1, P(c.E, c.N), l, 0.004, 0.004), c.Quota, 1e-9)
            << c.E << " " << c.N;
    // Touching the boundary: refused.
    EXPECT_EQ(CostruisciLineeFalde(1, L(30, 50, 100, 50), linee, l), FaldeColmoSulContorno);
    EXPECT_EQ(Testi(), QStringList{"La linea selezionata interseca il contorno"});
}

TEST_F(FaldeTest, IlDiscoPienoLasciaLeTabelleComeErano) {
    Quadrato(100, 0.05);
    PreparaModelliProgetto(2, 3, 1, 2);
    ASSERT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 3);
    const auto tabelle = [&] {
        QMap<QString, QByteArray> t = ContenutoTabellePunti(File(""));
        t[".vef"] = ContenutoFile(RisolviPercorso(File(".vef")));
        return t;
    };
    const QMap<QString, QByteArray> prima = tabelle();
    const qint64 limite = QFileInfo(RisolviPercorso(File(".vew"))).size() + 16;
    for (int caso = 0; caso < 2; ++caso) {
        Ui.Messaggi.clear();
        StatoCAD.ListaEntita.clear();
        DueLineeDiTaglio();
        {
            LimiteFile pieno{rlim_t(limite)};
            ASSERT_TRUE(pieno.Attivo);
            if (caso == 0)
                EXPECT_EQ(CreaFalde(0, L(50, -10, 50, 110), {"40", "80", "", "QUOTA1", "QUOTA2"}),
                          FaldeNonScritte);
            else
                EXPECT_EQ(EseguiAreaMultiplo({1, "QUOTA2"}), AreaMultiploFatta);
        }
        EXPECT_FALSE(Testi().isEmpty()) << caso;
        EXPECT_EQ(tabelle(), prima) << caso;
        EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA").size(), 3) << caso;
    }
}

TEST_F(FaldeTest, QuattroFaldeSulQuadratoSiCompensano) {
    Quadrato();
    PreparaModelliProgetto(2, 3, 1, 2);
    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CreaFalde(1, L(30, 50, 70, 50), {"", "", "40", "QUOTA1", "QUOTA2"}), FaldeCreate)
        << Testi().join("|").toStdString();
    EXPECT_EQ(LeggiModelliPunti(nullptr, "CAVA").last(), "QUOTA4");
    // Balanced: cut and fill against the terrain are equal, but for the shift kept to the
    // millimetre of the tables (half a millimetre over 10,000 m2).
    Tabella registro;
    ASSERT_TRUE(registro.Apri(File(".vep")));
    const int riga = registro.Aggiungi();
    PezziVolume pezzi;
    ASSERT_EQ(
        CalcolaVolumiTraModelli("QUOTA1", "QUOTA4", "CAVA", nullptr, {}, {&registro, riga}, pezzi),
        0);
    EXPECT_GT(registro.LeggiReale(riga, "RIPORTO"), 1);
    EXPECT_NEAR(registro.LeggiReale(riga, "RIPORTO"), -registro.LeggiReale(riga, "STERRO"), 5);
    registro.Abbandona();
    // The ridge and the four hips, each chained from its end, all inside the square.
    QSet<int> gruppi;
    int nuovi = 0;
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vew")))
        if (r.value("DESCRIZION") == "4 Falde QUOTA4") {
            ++nuovi;
            const double e = r.value("EST").toDouble(), n = r.value("NORD").toDouble();
            EXPECT_TRUE(e >= -1e-9 && e <= 100 + 1e-9 && n >= -1e-9 && n <= 100 + 1e-9);
        }
    EXPECT_GT(nuovi, 10);
    int rottura = 0;
    for (const QMap<QString, QString>& r : RecordDaFuori(File(".vec")))
        rottura += r.value("QUOTA") == "QUOTA4" && r.value("TPL") == "D";
    EXPECT_EQ(rottura, nuovi - 1);
}
