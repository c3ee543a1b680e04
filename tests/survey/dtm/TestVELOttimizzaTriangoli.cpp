#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELOttimizzaTriangoli.h"

#include "RiferimentoTriangolazione.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/LavoroVuoto.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>

#include <cmath>
#include <random>

namespace {

RTrian T(const char* a, double xa, double ya, const char* b, double xb, double yb, const char* c,
         double xc, double yc, const char* quota = "QUOTA1") {
    return {{a, xa, ya, 1}, {b, xb, yb, 2}, {c, xc, yc, 3}, quota};
}

// A convex quadrilateral split along its long thin diagonal A-C.
std::vector<RTrian> Rombo() {
    return {T("A", 0, 0, "B", 10, -1, "C", 20, 0), T("A", 0, 0, "C", 20, 0, "D", 10, 1)};
}

QString Nomi(const RTrian& t) {
    return t.A.Nome + t.B.Nome + t.C.Nome;
}

double AreaOrientata(const RTrian& t) {
    return ((t.B.X - t.A.X) * (t.C.Y - t.A.Y) - (t.B.Y - t.A.Y) * (t.C.X - t.A.X)) / 2;
}

} // namespace

TEST(OttimizzazioneTriangoli, SchiacciamentoELatiCoincidenti) {
    EXPECT_DOUBLE_EQ(CalcolaSchiacciamento(0, 0, 1, 0, 0.5, std::sqrt(3) / 2), 2);
    EXPECT_DOUBLE_EQ(CalcolaSchiacciamento(0, 0, 2, 0, 1, 0), 1);
    EXPECT_DOUBLE_EQ(CalcolaSchiacciamento(0, 0, 3, 0, 0, 4), 7.0 / 5);
    Pt1 p[6] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1e-8}, {5, 5}};
    EXPECT_TRUE(LatiCoincidenti(p, 1, 2, 4, 5)); // crossed ends
    EXPECT_TRUE(LatiCoincidenti(p, 1, 2, 5, 4));
    EXPECT_FALSE(LatiCoincidenti(p, 1, 3, 4, 5));
}

TEST(OttimizzazioneTriangoli, DiagonaleLungaESottileScambiataAlPrimoPassaggio) {
    std::vector<RTrian> t = Rombo();
    EXPECT_EQ(PassaggioLista(t, {}, 2.0), 1);
    // B faces the shared side A-C in the first triangle, D in the second: the pair becomes
    // (B, D, A) and (B, D, C), the second turned round to run counter-clockwise.
    EXPECT_EQ(Nomi(t[0]), "BDA");
    EXPECT_EQ(Nomi(t[1]), "BCD");
    for (const RTrian& r : t)
        EXPECT_GT(AreaOrientata(r), 0) << Nomi(r).toStdString();
    // The new diagonal joins B and D; the old one is gone.
    for (const RTrian& r : t)
        EXPECT_FALSE(Nomi(r).contains('A') && Nomi(r).contains('C') && Nomi(r).contains('B'));
    // A second pass finds nothing better: the optimisation stops.
    EXPECT_EQ(PassaggioLista(t, {}, 2.0), 0);
}

TEST(OttimizzazioneTriangoli, CasiSenzaScambio) {
    struct Caso {
        const char* Nome;
        std::vector<RTrian> Triangoli;
        std::vector<ContDisc> Discontinuita;
        double Fattore;
    };
    const Caso casi[] = {
        {"fattore 1", Rombo(), {}, 1.0},
        {"discontinuita sul lato comune", Rombo(), {{"C", "A", "QUOTA1", 20, 0, 0, 0}}, 2.0},
        {"discontinuita che taglia la nuova diagonale",
         Rombo(),
         {{"P", "Q", "QUOTA1", 9, -5, 11, 5}},
         2.0},
        {"quadrilatero non convesso",
         {T("A", 0, 0, "B", 10, 8, "C", 20, 0), T("A", 0, 0, "C", 20, 0, "D", 10, 1)},
         {},
         2.0},
        {"modelli diversi", {Rombo()[0], T("A", 0, 0, "C", 20, 0, "D", 10, 1, "QUOTA2")}, {}, 2.0},
        // Two right isosceles triangles: both diagonals give the same flatness.
        {"quadrato",
         {T("1", 0, 0, "2", 10, 0, "4", 0, 10), T("4", 0, 10, "2", 10, 0, "3", 10, 10)},
         {},
         2.0},
    };
    for (const Caso& caso : casi) {
        std::vector<RTrian> t = caso.Triangoli;
        EXPECT_EQ(PassaggioLista(t, caso.Discontinuita, caso.Fattore), 0) << caso.Nome;
        EXPECT_EQ(Nomi(t[0]), Nomi(caso.Triangoli[0])) << caso.Nome;
    }
    // The same break line in another model does not hold the swap back.
    std::vector<RTrian> t = Rombo();
    EXPECT_EQ(PassaggioLista(t, {{"C", "A", "QUOTA2", 20, 0, 0, 0}}, 2.0), 1);
}

TEST(OttimizzazioneTriangoli, IndiceDelleDiscontinuitaComeLaScansione) {
    // Break lines of two models, some sharing their names with the diagonals asked about,
    // some crossing each other, some of zero length: the index answers as the scan does.
    std::mt19937 caso(17);
    std::uniform_real_distribution<double> u(0, 100);
    auto nome = [&] { return QString("P%1").arg(caso() % 40); };
    std::vector<ContDisc> linee;
    for (int i = 0; i < 300; ++i) {
        const double x = u(caso), y = u(caso);
        const double lunghezza = i % 50 == 0 ? 0 : u(caso) / (i % 3 == 0 ? 2 : 20);
        linee.push_back({nome(), nome(), i % 4 == 0 ? "quota2" : "QUOTA1", x, y,
                         x + lunghezza * std::cos(i), y + lunghezza * std::sin(i)});
    }
    const IndiceDiscontinuita indice(linee);
    int ammesse = 0, coppie = 0;
    for (int i = 0; i < 2000; ++i) {
        QString a = nome(), b = nome();
        double x1 = u(caso), y1 = u(caso), x2 = x1 + u(caso) / 10, y2 = y1 - u(caso) / 10;
        if (i % 7 == 0) { // the diagonal along a break line, by names and place
            const ContDisc& l = linee[caso() % linee.size()];
            a = l.B, b = l.A, x1 = l.XB, y1 = l.YB, x2 = l.XA, y2 = l.YA;
        }
        for (const char* quota : {"QUOTA1", " quota2 ", "QUOTA3"}) {
            const bool atteso = DiagonaleAmmessa(a, b, quota, x1, y1, x2, y2, linee);
            ASSERT_EQ(indice.Ammessa(a, b, quota, x1, y1, x2, y2), atteso)
                << i << " " << quota << " " << a.toStdString() << "-" << b.toStdString();
            ammesse += atteso;
            coppie += i % 7 == 0;
        }
    }
    // Both answers came up often.
    EXPECT_GT(ammesse, 1200);
    EXPECT_LT(ammesse, 5600);
    EXPECT_GT(coppie, 400);
}

// The pass as a scan of every later triangle and every break line, to hold the indexed
// pass against; a swapped pair stored counter-clockwise.
int PassaggioRiferimento(std::vector<RTrian>& t, const std::vector<ContDisc>& discontinuita,
                         double fattore) {
    auto schiacciamento = [](const RTrian& r) {
        return CalcolaSchiacciamento(r.A.X, r.A.Y, r.B.X, r.B.Y, r.C.X, r.C.Y);
    };
    auto pt = [](const VerticeFronte& v) { return Pt1{v.X, v.Y, v.Z, v.Nome}; };
    auto vertice = [](const Pt1& p) { return VerticeFronte{p.Nome, p.X, p.Y, p.Z}; };
    auto antiorario = [&](const Pt1& a, const Pt1& b, const Pt1& c, const QString& quota) {
        const bool orario = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X) < 0;
        return RTrian{vertice(a), vertice(orario ? c : b), vertice(orario ? b : c), quota};
    };
    int scambi = 0;
    for (size_t s = 0; s < t.size(); ++s) {
        const double fs = schiacciamento(t[s]);
        if (fs > fattore)
            continue;
        for (size_t u = s + 1; u < t.size(); ++u) {
            if (t[u].Quota != t[s].Quota)
                continue;
            const Pt1 p[6] = {pt(t[s].A), pt(t[s].B), pt(t[s].C),
                              pt(t[u].A), pt(t[u].B), pt(t[u].C)};
            int a = 0, j = 0, k = 0, i = 0;
            const int lati1[3][3] = {{1, 2, 3}, {1, 3, 2}, {2, 3, 1}};
            const int lati2[3][3] = {{4, 5, 6}, {4, 6, 5}, {5, 6, 4}};
            for (const auto& l1 : lati1)
                for (const auto& l2 : lati2)
                    if (LatiCoincidenti(p, l1[0], l1[1], l2[0], l2[1]))
                        j = l1[0], k = l1[1], a = l1[2], i = l2[2];
            if (a == 0)
                continue;
            const Pt1 &va = p[a - 1], &vi = p[i - 1], &vj = p[j - 1], &vk = p[k - 1];
            const double fu = schiacciamento(t[u]);
            const double nuovo =
                std::min(CalcolaSchiacciamento(va.X, va.Y, vi.X, vi.Y, vj.X, vj.Y),
                         CalcolaSchiacciamento(va.X, va.Y, vi.X, vi.Y, vk.X, vk.Y));
            if (!(nuovo > std::min(fs, fu)) ||
                !ControllaIntersezioneSegmenti(vj.X, vj.Y, vk.X, vk.Y, va.X, va.Y, vi.X, vi.Y) ||
                !DiagonaleAmmessa(va.Nome, vi.Nome, t[s].Quota, va.X, va.Y, vi.X, vi.Y,
                                  discontinuita))
                continue;
            const QString quota = t[s].Quota;
            t[s] = antiorario(va, vi, vj, quota);
            t[u] = antiorario(va, vi, vk, quota);
            ++scambi;
            break;
        }
    }
    return scambi;
}

TEST(OttimizzazioneTriangoli, PassaggiComeLaScansioneCompleta) {
    // Pass after pass the indexed pass swaps as the full scan does; every stored triangle
    // stays counter-clockwise and the model stays whole.
    for (const OpzioniLavoro& opzioni :
         {OpzioniLavoro{400, false, 3}, OpzioniLavoro{300, true, 0, true},
          OpzioniLavoro{300, false, 2, false, false, 100, 150, 1500000, 5000000, true}}) {
        LavoroCasuale lavoro = CreaLavoroCasuale(4242, opzioni);
        const std::vector<ICont> linee = lavoro.Lati;
        ModelloTriangolato modello;
        QStringList fermi;
        ASSERT_EQ(TriangolaModello(lavoro.Punti, lavoro.Aperto, lavoro.Lati, "QUOTA1", modello, {},
                                   fermi),
                  0);
        const std::vector<RTrian> triangoli = DaOttimizzare(modello);
        std::vector<ContDisc> discontinuita;
        for (const ICont& l : CreaLavoroCasuale(4242, opzioni).Lati)
            if (l.Tipo == "D")
                discontinuita.push_back({l.NomeA, l.NomeB, l.Quota, l.XA, l.YA, l.XB, l.YB});
        std::vector<RTrian> indicizzati = triangoli, riferimento = triangoli;
        int totale = 0;
        for (double fattore : {1.5, 2.0}) {
            int passi = 0, scambi = 0;
            do {
                scambi = PassaggioLista(indicizzati, discontinuita, fattore);
                totale += scambi;
                ASSERT_EQ(scambi, PassaggioRiferimento(riferimento, discontinuita, fattore));
                ASSERT_LT(++passi, 50);
            } while (scambi > 0);
            ASSERT_EQ(indicizzati.size(), riferimento.size());
            for (size_t i = 0; i < riferimento.size(); ++i)
                ASSERT_EQ(Nomi(indicizzati[i]), Nomi(riferimento[i])) << i;
            EXPECT_EQ(DifettoModello(lavoro.Punti, linee, "QUOTA1", Piani(indicizzati)), "")
                << fattore;
        }
        EXPECT_GT(totale, 10);
    }
}

// --- passes on the job's tables ------------------------------------------------------------

class OttimizzazioneLavoro : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                                CartellaProgramma + "STRUCT.INF"));
        GlobaliLavoro.NomeLavoro = "CAVA";
        QDir().mkpath(GlobaliLavoro.CartellaLavori);
        ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", Lavori("CAVA.vet")), 0);
        ASSERT_EQ(CreaTabellaDaStruct("CONTORNI", Lavori("CAVA.vec")), 0);
    }

    void PreparaTriangoli(const std::vector<RTrian>& lista) {
        Tabella t;
        ASSERT_TRUE(t.Apri(Lavori("CAVA.vet")));
        for (const RTrian& r : lista)
            ASSERT_TRUE(ScriviTriangolo(t, r.A, r.B, r.C, r.Quota));
        t.Chiudi();
    }

    QStringList RigheTriangoli() {
        Tabella t;
        EXPECT_TRUE(t.Apri(Lavori("CAVA.vet")));
        QStringList righe;
        for (int r = 0; r < t.ContaRecord(); ++r)
            righe << t.LeggiTesto(r, "VERTICE_A") + t.LeggiTesto(r, "VERTICE_B") +
                         t.LeggiTesto(r, "VERTICE_C") + " " + t.LeggiTesto(r, "QUOTA");
        return righe;
    }
};

// The passes run in memory and the table is rewritten once, the other models' rows first,
// however many passes there were: as many file steps as a run whose one pass swaps nothing.
TEST_F(OttimizzazioneLavoro, PassaggiInMemoriaEUnaSolaRiscrittura) {
    std::vector<RTrian> lista = Rombo();
    lista.insert(lista.begin() + 1, T("X", 0, 0, "Y", 1, 0, "Z", 0, 1, "QUOTA2"));
    PreparaTriangoli(lista);
    ProgrammaGuasto(0);
    EXPECT_EQ(EseguiOttimizzazioneTriangoli({"QUOTA1"}, 2.0, 0), 1); // then a pass with none
    // The count stays told once the progress window has closed.
    EXPECT_EQ(Ui.Righe.last(), "Totale triangoli modificati: 1");
    const int passiFile = PassiFileEseguiti();
    EXPECT_EQ(RigheTriangoli(), QStringList({"XYZ QUOTA2", "BDA QUOTA1", "BCD QUOTA1"}));
    // Factor 1: nothing is swapped but the rows are written again, in load order.
    ProgrammaGuasto(0);
    EXPECT_EQ(EseguiOttimizzazioneTriangoli({}, 1.0, 0), 0);
    EXPECT_EQ(Ui.Righe.last(), "Totale triangoli modificati: 0");
    EXPECT_EQ(PassiFileEseguiti(), passiFile);
    EXPECT_EQ(RigheTriangoli(), QStringList({"XYZ QUOTA2", "BDA QUOTA1", "BCD QUOTA1"}));
    EXPECT_TRUE(Testi().isEmpty());
}

// The write failing at each of its file steps in turn: the user is told why, no swap is
// counted, and the table is as before, byte for byte; or, once the commit was decided (its
// record written), as after the optimisation when the job is opened again, which says so.
TEST_F(OttimizzazioneLavoro, UnaRiscritturaFallitaNonContaGliScambi) {
    std::vector<RTrian> lista = Rombo();
    lista.insert(lista.begin() + 1, T("X", 0, 0, "Y", 1, 0, "Z", 0, 1, "QUOTA2"));
    PreparaTriangoli(lista);
    const QString tabella = Lavori("CAVA.vet");
    const QByteArray prima = ContenutoFile(tabella);
    ASSERT_EQ(EseguiOttimizzazioneTriangoli({"QUOTA1"}, 2.0, 0), 1);
    const QByteArray dopo = ContenutoFile(tabella);
    bool riuscita = false, comePrima = false, comeDopo = false;
    for (int passo = 1; passo < 20 && !riuscita; ++passo) {
        SCOPED_TRACE(passo);
        {
            QFile file(tabella);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(prima);
        }
        Ui.Messaggi.clear();
        ProgrammaGuasto(passo, ModoGuasto::Errore, GlobaliLavoro.CartellaLavori);
        const int scambi = EseguiOttimizzazioneTriangoli({"QUOTA1"}, 2.0, 0);
        const bool guasto = PassiFileEseguiti() >= passo;
        ProgrammaGuasto(0);
        riuscita = !guasto;
        if (riuscita)
            break;
        EXPECT_EQ(scambi, -1);
        ASSERT_EQ(Testi().size(), 1);
        EXPECT_TRUE(Testi()[0].startsWith("Attenzione: impossibile scrivere l'archivio dei "
                                          "triangoli! Ottimizzazione interrotta\n("))
            << Testi()[0].toStdString();
        Ui.Messaggi.clear();
        ASSERT_TRUE(RecuperaLavoro("CAVA"));
        const QByteArray ora = ContenutoFile(tabella);
        EXPECT_TRUE(ora == prima || ora == dopo);
        comePrima = comePrima || ora == prima;
        comeDopo = comeDopo || ora == dopo;
        const QString detto = Testi().join('\n');
        if (ora == dopo)
            EXPECT_TRUE(detto.startsWith("Il lavoro CAVA aveva un'operazione interrotta "
                                         "(Ottimizzazione triangoli): è stata completata"))
                << detto.toStdString();
        else
            EXPECT_FALSE(detto.contains("completata")) << detto.toStdString();
    }
    EXPECT_TRUE(riuscita);
    EXPECT_TRUE(comePrima);
    EXPECT_TRUE(comeDopo);
    EXPECT_EQ(RigheTriangoli(), QStringList({"XYZ QUOTA2", "BDA QUOTA1", "BCD QUOTA1"}));
}

TEST_F(OttimizzazioneLavoro, QuattroPuntiNonGiranoPerSempre) {
    // Equal flatness either way: with no pass limit the passes used to go on for ever.
    PreparaTriangoli(
        {T("1", 0, 0, "2", 10, 0, "4", 0, 10), T("4", 0, 10, "2", 10, 0, "3", 10, 10)});
    EXPECT_EQ(EseguiOttimizzazioneTriangoli({}, 2.0, 0), 0);
    EXPECT_EQ(RigheTriangoli(), QStringList({"124 QUOTA1", "423 QUOTA1"}));
    ASSERT_FALSE(Ui.StoriaProgresso.isEmpty());
    EXPECT_EQ(Ui.StoriaProgresso.first().Titolo, "Ottimizzazione triangoli");
}

// Esc in the first pass: Sì drops the passes, the table as it was, byte for byte, and the
// message list says so; No lets them go on.
TEST_F(OttimizzazioneLavoro, EscConfermatoLasciaLaTabellaComEra) {
    PreparaTriangoli(Rombo());
    const QByteArray prima = ContenutoFile(Lavori("CAVA.vet"));
    for (const int risposta : {IDYES, IDNO}) {
        Ui.Messaggi.clear();
        Ui.Righe.clear();
        Ui.TastiEsc.enqueue(false); // the check made when the window opens
        Ui.TastiEsc.enqueue(true);
        Ui.Risposte.enqueue(risposta);
        const int scambi = EseguiOttimizzazioneTriangoli({"QUOTA1"}, 2.0, 0);
        EXPECT_EQ(Testi(), QStringList({"Interrompere l'ottimizzazione dei triangoli?"}));
        if (risposta == IDYES) {
            EXPECT_EQ(scambi, 0);
            EXPECT_EQ(ContenutoFile(Lavori("CAVA.vet")), prima);
            EXPECT_EQ(Ui.Righe,
                      QStringList({"Ottimizzazione interrotta: triangoli non ottimizzati"}));
        } else {
            EXPECT_EQ(scambi, 1);
            EXPECT_EQ(RigheTriangoli(), QStringList({"BDA QUOTA1", "BCD QUOTA1"}));
            EXPECT_EQ(Ui.Righe, QStringList({"Totale triangoli modificati: 1"}));
        }
    }
}

// A table that cannot be read: its message, no swap, the triangles as they were.
TEST_F(OttimizzazioneLavoro, TabellaMancante) {
    PreparaTriangoli(Rombo());
    const QByteArray prima = ContenutoFile(Lavori("CAVA.vet"));
    QFile::remove(Lavori("CAVA.vec"));
    EXPECT_EQ(EseguiOttimizzazioneTriangoli({"QUOTA1"}, 2.0, 0), 0);
    ASSERT_FALSE(Testi().isEmpty());
    EXPECT_EQ(Testi().last(),
              "Attenzione: impossibile accedere all'archivio dei contorni-discontinuità!");
    EXPECT_EQ(ContenutoFile(Lavori("CAVA.vet")), prima);
    Ui.Messaggi.clear();
    QFile::remove(Lavori("CAVA.vet"));
    EXPECT_EQ(EseguiOttimizzazioneTriangoli({}, 2.0, 0), 0);
    EXPECT_EQ(Testi(),
              QStringList({"Attenzione: impossibile accedere all'archivio dei triangoli!"}));
}

TEST_F(OttimizzazioneLavoro, LimiteDiUnPassaggioNeFaDue) {
    LavoroCasuale lavoro = CreaLavoroCasuale(4242, OpzioniLavoro{400, false, 0});
    ModelloTriangolato modello;
    QStringList fermi;
    ASSERT_EQ(
        TriangolaModello(lavoro.Punti, lavoro.Aperto, lavoro.Lati, "QUOTA1", modello, {}, fermi),
        0);
    std::vector<RTrian> triangoli = DaOttimizzare(modello);
    // The table keeps millimetres: the passes in memory start from what it holds.
    for (RTrian& t : triangoli)
        for (VerticeFronte* v : {&t.A, &t.B, &t.C})
            for (double* c : {&v->X, &v->Y, &v->Z})
                *c = std::round(*c * 1000) / 1000;
    PreparaTriangoli(triangoli);
    // The same passes in memory: the third would still swap, so only the limit stops them.
    std::vector<RTrian> attesi = triangoli;
    const int primo = PassaggioLista(attesi, {}, 2.0);
    const int secondo = PassaggioLista(attesi, {}, 2.0);
    std::vector<RTrian> oltre = attesi;
    ASSERT_GT(primo, 0);
    ASSERT_GT(secondo, 0);
    ASSERT_GT(PassaggioLista(oltre, {}, 2.0), 0);

    EXPECT_EQ(EseguiOttimizzazioneTriangoli({"QUOTA1"}, 2.0, 1), primo + secondo);
    QStringList righe;
    for (const RTrian& t : attesi)
        righe << Nomi(t) + " QUOTA1";
    EXPECT_EQ(RigheTriangoli(), righe);
}

// --- the run's optimisation against the table written when every pass rewrote it ----------

namespace {

// The table's bytes but the date of its last write (bytes 1 to 3 of the header): a table
// written today and one kept from an earlier day are otherwise the same.
QByteArray SenzaData(QByteArray tabella) {
    if (tabella.size() > 4)
        tabella.replace(1, 3, QByteArray(3, '\0'));
    return tabella;
}

// A field surveyed on a grid of points 10 m apart along the x axis and 4 m along y, jittered by a
// fixed sequence (the same job on every machine), in two models: the ground, and a surface 1.5 m
// under it that lacks three points. Each model has its boundary along the grid's edge and a break
// line across it, the ground's along a row, the other's along a column.
class OttimizzazioneCampo : public TestConTabelleLavoro {
  protected:
    static constexpr int Colonne = 8, Righe = 6;

    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        FileIni(FileImpostazioniRilievo()).ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", "1");
        Campo();
    }

    // The dialog with the stored settings and both models ticked.
    static std::optional<SceltaElaborazione> EntrambiIModelli() {
        SceltaElaborazione scelta = SceltaDaImpostazioni(LeggiImpostazioniElaboraTriangoli(), {});
        scelta.TuttiStrati = false;
        scelta.Modelli = {"QUOTA1", "QUOTA2"};
        return scelta;
    }

    // The passes that swapped in the model: each shows a new total beside the model's name.
    int PassaggiConScambi(const QString& modello) const {
        QSet<QString> totali;
        for (const DatiBarraProgresso& d : Ui.StoriaProgresso)
            if (d.TestoBarra1.endsWith(" (" + modello + ")"))
                totali.insert(d.TestoBarra1);
        return int(totali.size());
    }

    // The table file `tabella` with the model's rows moved after the others'.
    static QByteArray ModelloInCoda(const QByteArray& tabella, const QString& modello) {
        const QString copia = ScriviContenuto(GlobaliLavoro.CartellaLavori + "COPIA.vet", tabella);
        Tabella t;
        EXPECT_TRUE(t.Apri(copia));
        const int testa = qFromLittleEndian<quint16>(tabella.constData() + 8);
        const int lunghezza = qFromLittleEndian<quint16>(tabella.constData() + 10);
        QByteArray altri, suoi;
        for (int r = 0; r < t.ContaRecord(); ++r)
            (t.LeggiTesto(r, "QUOTA").trimmed() == modello ? suoi : altri)
                .append(tabella.mid(testa + r * lunghezza, lunghezza));
        const int fine = testa + t.ContaRecord() * lunghezza;
        return tabella.left(testa) + altri + suoi + tabella.mid(fine);
    }

    static QString Nome(int i, int j) { return QStringLiteral("P%1").arg(i * Righe + j + 1); }

    static void Campo() {
        Modelli(2);
        quint32 seme = 130;
        const auto scarto = [&] {
            seme = seme * 1664525u + 1013904223u;
            return double(seme >> 8) / double(1u << 24) - 0.5;
        };
        const QList<std::pair<int, int>> ignoti = {{2, 1}, {5, 4}, {6, 2}};
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int i = 0; i < Colonne; ++i)
            for (int j = 0; j < Righe; ++j) {
                // Points on the edge move only along it.
                const double dx = scarto(), dy = scarto();
                const double x = i * 10 + (i == 0 || i == Colonne - 1 ? 0 : 8.4 * dx);
                const double y = j * 4 + (j == 0 || j == Righe - 1 ? 0 : 4.2 * dy);
                const double z = std::round((100 + 0.15 * x + 2.5 * std::sin(y / 9)) * 1000) / 1000;
                ScriviPunti(punti, {{Nome(i, j),
                                     x,
                                     y,
                                     {z, ignoti.contains({i, j}) ? QuotaSconosciuta : z - 1.5}}});
            }
        ASSERT_TRUE(punti.Chiudi());
        const std::vector<std::pair<int, int>> giro = PerimetroGriglia(Colonne - 1, Righe - 1);
        for (const QString modello : {"QUOTA1", "QUOTA2"})
            for (size_t k = 0; k < giro.size(); ++k) {
                const auto [i, j] = giro[k];
                const auto [i2, j2] = giro[(k + 1) % giro.size()];
                Linee({{Nome(i, j), Nome(i2, j2), "C", modello}});
            }
        for (int i = 1; i < Colonne - 2; ++i)
            Linee({{Nome(i, 3), Nome(i + 1, 3), "D", "QUOTA1"}});
        for (int j = 1; j < Righe - 2; ++j)
            Linee({{Nome(3, j), Nome(3, j + 1), "D", "QUOTA2"}});
    }
};

} // namespace

// The optimisation of a run, of all models at once or of the models chosen one after the
// other, and within a change on its scratch table, leaves the table that it wrote when every
// pass read the table and rewrote it (a fixture kept from then), byte for byte; a run of one
// model leaves the other's rows first, as it did.
TEST_F(OttimizzazioneCampo, TabellaComeQuandoOgniPassaggioLaRiscriveva) {
    const QByteArray atteso = ContenutoFile(FileDatiTest("ottimizzazione_due_modelli.vet"));
    ASSERT_FALSE(atteso.isEmpty());
    {
        Tabella punti, linee, triangoli;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        ASSERT_TRUE(linee.Apri(File(".vec")));
        const QString scratch = StatoCAD.CartellaTemporanea + "TRIANGOLI.TMP";
        ASSERT_EQ(TriangolaNellaModifica({"QUOTA1", "QUOTA2"}, punti, linee, scratch, triangoli),
                  ElaborazioneFinita);
        triangoli.Abbandona();
        EXPECT_TRUE(SenzaData(ContenutoFile(scratch)) == SenzaData(atteso));
        // The change is not made: the job's tables stay as they were.
        punti.Abbandona();
        linee.Abbandona();
    }
    ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    EXPECT_TRUE(SenzaData(ContenutoFile(File(".vet"))) == SenzaData(atteso));

    Ricomincia();
    Campo();
    Ui.StoriaProgresso.clear();
    ServiziRilievo.DialogoElaboraTriangoli.Registra(EntrambiIModelli);
    ASSERT_EQ(EseguiTriangolazione(-1), ElaborazioneFinita);
    EXPECT_TRUE(SenzaData(ContenutoFile(File(".vet"))) == SenzaData(atteso));
    // Each model took passes until one swapped nothing.
    EXPECT_EQ(PassaggiConScambi("QUOTA1"), 2);
    EXPECT_EQ(PassaggiConScambi("QUOTA2"), 4);

    Ui.Risposte.enqueue(IDYES); // the model's triangles replaced
    ASSERT_EQ(EseguiTriangolazione(1), ElaborazioneFinita);
    EXPECT_TRUE(SenzaData(ContenutoFile(File(".vet"))) ==
                SenzaData(ModelloInCoda(atteso, "QUOTA1")));
}

// Esc in the second model's passes, answered Sì: the table is the triangulation's, byte for
// byte (the first model's passes go with the second's), and the user is told so.
TEST_F(OttimizzazioneCampo, EscLasciaITriangoliDellaTriangolazione) {
    ServiziRilievo.DialogoElaboraTriangoli.Registra(EntrambiIModelli);
    // The times a run looks at Esc, without and with the optimisation.
    const auto controlli = [&](const char* ottimizza) {
        Ricomincia();
        Campo();
        FileIni(FileImpostazioniRilievo()).ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", ottimizza);
        constexpr int Molti = 100000;
        for (int k = 0; k < Molti; ++k)
            Ui.TastiEsc.enqueue(false);
        EXPECT_EQ(EseguiTriangolazione(-1), ElaborazioneFinita);
        return Molti - int(Ui.TastiEsc.size());
    };
    const int triangolazione = controlli("0");
    const QByteArray triangolata = ContenutoFile(File(".vet"));
    const int tutti = controlli("1");
    ASSERT_GT(tutti - triangolazione, 10);
    ASSERT_FALSE(SenzaData(ContenutoFile(File(".vet"))) == SenzaData(triangolata));

    Ricomincia();
    Campo();
    for (int k = 0; k < triangolazione + (tutti - triangolazione) * 3 / 4; ++k)
        Ui.TastiEsc.enqueue(false);
    Ui.TastiEsc.enqueue(true);
    Ui.Risposte.enqueue(IDOK);  // "Elaborazione terminata!"
    Ui.Risposte.enqueue(IDYES); // stop
    Ui.Righe.clear();
    Ui.StoriaProgresso.clear();
    EXPECT_EQ(EseguiTriangolazione(-1), ElaborazioneFinita);
    EXPECT_TRUE(Ui.Risposte.isEmpty());
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Interrompere l'ottimizzazione dei triangoli?");
    EXPECT_EQ(PassaggiConScambi("QUOTA1"), 2);
    EXPECT_GE(PassaggiConScambi("QUOTA2"), 1);
    EXPECT_TRUE(SenzaData(ContenutoFile(File(".vet"))) == SenzaData(triangolata));
    EXPECT_EQ(Ui.Righe.value(Ui.Righe.size() - 1),
              "Ottimizzazione interrotta: triangoli non ottimizzati");
    EXPECT_FALSE(Ui.Righe.contains("Elaborazione interrotta: triangoli non modificati"));
}
