#include "survey/dtm/VELTriangoli.h"

#include "survey/base/VELFunzioniGeometria.h"

#include "RiferimentoTriangolazione.h"
#include "foundation/CADGlobali.h"
#include "platform/EspressioneXBase.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

// The sample job shipped with the program: 325 points, a rectangular boundary and a break
// line across it from the west side to the east side, whose ends the boundary passes by.
class TabelleDTM : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                                CartellaProgramma + "STRUCT.INF"));
        QDir().mkpath(GlobaliLavoro.CartellaLavori);
        const QDir esempio(CartellaDefaultProgramma() + "Dati");
        for (const QString& nome : esempio.entryList({"ESEMPIO.*"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(esempio.filePath(nome), Lavori(nome)));
        for (const QString& nome : QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files))
            QFile(Lavori(nome)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        GlobaliLavoro.NomeLavoro = "ESEMPIO";
    }
};

} // namespace

TEST_F(TabelleDTM, FiltroDelModello) {
    EXPECT_EQ(FiltroModello("quota1 "), "ALLTRIM(UPPER(QUOTA)) == \"QUOTA1\"");
    Tabella linee;
    ASSERT_TRUE(linee.Apri(Lavori("ESEMPIO.vec")));
    const int riga = linee.Aggiungi();
    linee.ScriviTesto(riga, "QUOTA", "QUOTA10");
    EspressioneXBase filtro;
    ASSERT_TRUE(filtro.AnalizzaCondizione(FiltroModello("QUOTA1"), linee));
    EXPECT_EQ(linee.Trova(filtro), 0);
    EXPECT_EQ(linee.Trova(filtro, riga), -1); // QUOTA10 is another model
    linee.Abbandona();                        // changed for the test's reading alone
}

TEST_F(TabelleDTM, LineeNormalizzateSoloPeiModelliElaborati) {
    Tabella linee;
    ASSERT_TRUE(linee.Apri(Lavori("ESEMPIO.vec")));
    const int altra = linee.Aggiungi();
    linee.ScriviTesto(altra, "PA", "X2"), linee.ScriviTesto(altra, "PB", "X1");
    linee.ScriviTesto(altra, "QUOTA", "QUOTA2"), linee.ScriviTesto(altra, "TPL", "C");
    linee.ScriviReale(altra, "XA", 20), linee.ScriviReale(altra, "XB", 10);
    // B3-B4 runs from east to west.
    EXPECT_EQ(NormalizzaLineeModelli(linee, {"QUOTA1"}), 1);
    EXPECT_EQ(linee.LeggiTesto(3, "PA"), "B4");
    EXPECT_EQ(linee.LeggiTesto(3, "PB"), "B3");
    EXPECT_EQ(linee.LeggiReale(3, "XA"), 1512000);
    EXPECT_EQ(linee.LeggiReale(3, "ZA"), 218.4);
    EXPECT_EQ(linee.LeggiReale(3, "ZB"), 222.9);
    EXPECT_EQ(linee.LeggiTesto(altra, "PA"), "X2");
    EXPECT_EQ(linee.LeggiReale(altra, "XA"), 20);
    linee.Abbandona(); // changed for the test's reading alone
}

TEST_F(TabelleDTM, TriangolazioneDelLavoroDiEsempio) {
    Tabella punti, linee;
    ASSERT_TRUE(punti.Apri(Lavori("ESEMPIO.VEW")));
    ASSERT_TRUE(linee.Apri(Lavori("ESEMPIO.vec")));
    std::vector<IPunti> lista;
    CaricaPuntiModelli(PuntiLetti(punti), {"QUOTA1"}, lista);
    // Points without an elevation in the model are left out.
    int conQuota = 0;
    for (int r = 0; r < punti.ContaRecord(); ++r)
        conQuota += punti.LeggiReale(r, "QUOTA1") != QuotaSconosciuta;
    ASSERT_LT(conQuota, punti.ContaRecord());
    ASSERT_EQ(lista.size(), size_t(conQuota));
    for (size_t i = 1; i < lista.size(); ++i)
        ASSERT_LE(lista[i - 1].X, lista[i].X);
    NormalizzaLineeModelli(linee, {"QUOTA1"});
    std::vector<ICont> lati, aperto;
    CaricaLineeModelli(linee, {"QUOTA1"}, lati, aperto);
    ASSERT_EQ(lati.size(), 9u);
    ASSERT_EQ(aperto.size(), 6u);
    for (const ICont& l : lati)
        EXPECT_LE(l.XA, l.XB);

    ModelloTriangolato modello;
    std::vector<TriangoloPiano> attesi;
    QString a, b;
    QStringList fermi;
    std::vector<ICont> lati2 = lati, aperto2 = aperto;
    ASSERT_EQ(TriangolaModello(lista, aperto2, lati2, "QUOTA1", modello, {}, fermi), 0)
        << fermi.join(' ').toStdString() << " dopo " << modello.Triangoli.size();
    const std::vector<TriangoloPiano> fatti = Piani(modello);
    ASSERT_EQ(TriangolaRiferimento(lista, aperto, lati, "QUOTA1", attesi, a, b), 0);
    ASSERT_EQ(fatti.size(), attesi.size());
    for (size_t i = 0; i < fatti.size(); ++i)
        ASSERT_EQ(fatti[i].NomeA + fatti[i].NomeB + fatti[i].NomeC,
                  attesi[i].NomeA + attesi[i].NomeB + attesi[i].NomeC);
    // The triangles cover the boundary once and every point is a vertex (the front as
    // first written left 22 points out under thin triangles along the boundary).
    double area = 0;
    for (const TriangoloPiano& t : fatti) {
        const double a2 = (t.XB - t.XA) * (t.YC - t.YA) - (t.YB - t.YA) * (t.XC - t.XA);
        ASSERT_GT(a2, 0);
        area += a2 / 2;
    }
    EXPECT_NEAR(area, 150.0 * 120.0, 1e-3);
    QSet<QString> vertici;
    for (const TriangoloPiano& t : fatti)
        vertici << t.NomeA << t.NomeB << t.NomeC;
    for (const IPunti& p : lista)
        EXPECT_TRUE(vertici.contains(p.Nome)) << p.Nome.toStdString();
    EXPECT_EQ(DifettoModello(lista, lati, "QUOTA1", fatti), "");
    std::vector<TriangoloPiano> prima;
    ASSERT_EQ(TriangolaRiferimento(lista, aperto, lati, "QUOTA1", prima, a, b, true), 0);
    QSet<QString> verticiPrima;
    for (const TriangoloPiano& t : prima)
        verticiPrima << t.NomeA << t.NomeB << t.NomeC;
    EXPECT_EQ(int(lista.size()) - int(verticiPrima.size()), 22);
    const int n = int(lista.size()), contorno = 4 + 2; // P1 and P4 on the boundary
    EXPECT_EQ(int(fatti.size()), 2 * n - contorno - 2);
    for (const auto& [p, q] : {std::pair{"P1", "P2"}, {"P2", "P3"}, {"P3", "P4"}}) {
        int lati = 0;
        for (const TriangoloPiano& t : fatti) {
            const QSet<QString> v{t.NomeA, t.NomeB, t.NomeC};
            lati += v.contains(p) && v.contains(q);
        }
        EXPECT_EQ(lati, 2) << p << "-" << q;
    }
    // The boundary sides through the ends of the break line get one triangle each.
    for (const auto& [p, q] : {std::pair{"B4", "P1"}, {"P1", "B1"}}) {
        int lati = 0;
        for (const TriangoloPiano& t : fatti) {
            const QSet<QString> v{t.NomeA, t.NomeB, t.NomeC};
            lati += v.contains(p) && v.contains(q);
        }
        EXPECT_EQ(lati, 1) << p << "-" << q;
    }

    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(Lavori("ESEMPIO.vet")));
    ASSERT_TRUE(ScriviTriangoli(triangoli, modello));
    triangoli.Chiudi();
    ASSERT_TRUE(triangoli.Apri(Lavori("ESEMPIO.vet")));
    ASSERT_EQ(triangoli.ContaRecord(), int(fatti.size()));
    EXPECT_EQ(triangoli.LeggiTesto(0, "VERTICE_A"), fatti[0].NomeA);
    EXPECT_EQ(triangoli.LeggiTesto(0, "QUOTA"), "QUOTA1");
    EXPECT_EQ(triangoli.LeggiReale(0, "ZC"), fatti[0].ZC);
    EXPECT_EQ(triangoli.LeggiTesto(0, "AREA"), ""); // filled by the check, not here

    ASSERT_TRUE(RegistraTriangolazioneEseguita("ESEMPIO"));
    EXPECT_EQ(FileIni(Lavori("ESEMPIO.VEN")).LeggiTesto("ELABORAZIONE_TRIANGOLI", "Eseguita"), "1");
    linee.Abbandona(); // changed for the test's reading alone
}

TEST_F(TabelleDTM, CampiDelleTabelleDelModello) {
    // Every field the terrain and volume code reads or writes, and its type.
    const std::pair<const char*, QStringList> tabelle[] = {
        {"ESEMPIO.vet",
         {"VERTICE_A C", "VERTICE_B C", "VERTICE_C C", "QUOTA C",     "TMP C",     "XA N",
          "YA N",        "ZA N",        "XB N",        "YB N",        "ZB N",      "XC N",
          "YC N",        "ZC N",        "AREA N",      "AREA_INCL N", "AREA1 N",   "AREA2 N",
          "AREA3 N",     "STERRO N",    "STERRO1 N",   "STERRO2 N",   "STERRO3 N", "RIPORTO N",
          "RIPORTO1 N",  "RIPORTO2 N",  "RIPORTO3 N",  "NZA N",       "NZB N",     "NZC N",
          "ZR1 N",       "ZR2 N",       "ZR3 N",       "XBA N",       "YBA N",     "RESIDUO N"}},
        {"ESEMPIO.vec",
         {"PA C", "PB C", "TPL C", "QUOTA C", "TMP C", "XA N", "YA N", "ZA N", "XB N", "YB N",
          "ZB N"}},
    };
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", Lavori("NUOVO.vet")), 0);
    ASSERT_EQ(CreaTabellaDaStruct("CONTORNI", Lavori("NUOVO.vec")), 0);
    for (const auto& [esempio, campi] : tabelle)
        for (const QString& nome :
             {QString(esempio), QString(esempio).replace("ESEMPIO", "NUOVO")}) {
            Tabella tabella;
            ASSERT_TRUE(tabella.Apri(Lavori(nome))) << nome.toStdString();
            QStringList presenti;
            for (const DefinizioneCampo& c : tabella.Struttura()) {
                presenti << c.Nome + ' ' + c.Tipo;
                if (c.Nome.startsWith("AREA")) {
                    EXPECT_EQ(c.Larghezza, 20) << nome.toStdString() << " " << c.Nome.toStdString();
                    EXPECT_EQ(c.Decimali, 6) << nome.toStdString() << " " << c.Nome.toStdString();
                }
            }
            for (const QString& campo : campi)
                EXPECT_TRUE(presenti.contains(campo))
                    << nome.toStdString() << ": " << campo.toStdString();
        }
}

namespace {

// A model of `quanti` triangles over a grid of named vertices, with coordinates of every
// sign and number of decimals and names of every length (one too long for its field).
ModelloTriangolato ModelloDiProva(const QString& quota, int quanti) {
    ModelloTriangolato m;
    m.Quota = quota;
    for (int i = 0; i < quanti + 2; ++i)
        m.Vertici.push_back({i % 97 == 0 ? QString(40, QChar(u'N')) : "P" + QString::number(i),
                             -5000.125 + i * 0.37, 1234567.5 - i * 1.013, (i % 7) - 3.0005});
    for (int i = 0; i < quanti; ++i)
        m.Triangoli.push_back({i, i + 1, i + 2});
    return m;
}

} // namespace

// The triangle table written front to back in blocks is, byte for byte, the one the table
// held whole in memory writes: rows of the other models kept with their delete flag, the
// processed model's rows dropped, new triangles of several models across many blocks.
TEST_F(TabelleDTM, TriangoliScrittiInBlocchiComeInMemoria) {
    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(Lavori("ESEMPIO.vet")));
    ASSERT_TRUE(ScriviTriangoli(triangoli, ModelloDiProva("QUOTA1", 30)));
    ASSERT_TRUE(ScriviTriangoli(triangoli, ModelloDiProva("QUOTA2", 20)));
    ASSERT_TRUE(ScriviTriangoli(triangoli, ModelloDiProva(" quota3", 10)));
    for (int r = 5; r < triangoli.ContaRecord(); r += 9)
        ASSERT_TRUE(triangoli.Cancella(r));
    ASSERT_TRUE(triangoli.Salva());
    const QString altri =
        ".NOT. (" + FiltroModello("QUOTA1") + " .OR. " + FiltroModello("QUOTA4") + ")";
    const std::vector<ModelloTriangolato> nuovi = {ModelloDiProva("QUOTA1", 9000),
                                                   ModelloDiProva("QUOTA4", 7)};

    ASSERT_TRUE(triangoli.CopiaIn(Lavori("MEMORIA.vet"), altri));
    Tabella inMemoria;
    ASSERT_TRUE(inMemoria.Apri(Lavori("MEMORIA.vet")));
    for (const ModelloTriangolato& m : nuovi)
        ASSERT_TRUE(ScriviTriangoli(inMemoria, m));
    ASSERT_TRUE(inMemoria.Chiudi());

    ScritturaTabella inBlocchi;
    ASSERT_TRUE(inBlocchi.Crea(Lavori("BLOCCHI.vet"), triangoli.Struttura()));
    ASSERT_TRUE(inBlocchi.CopiaDa(triangoli, altri));
    for (const ModelloTriangolato& m : nuovi)
        ASSERT_TRUE(ScriviTriangoli(inBlocchi, m));
    ASSERT_TRUE(inBlocchi.Concludi()) << inBlocchi.Errore().toStdString();

    const QByteArray attesi = ContenutoFile(Lavori("MEMORIA.vet"));
    ASSERT_GT(attesi.size(), 2 << 20); // more than one block of the writer
    EXPECT_TRUE(ContenutoFile(Lavori("BLOCCHI.vet")) == attesi);
    Tabella letta;
    ASSERT_TRUE(letta.Apri(Lavori("BLOCCHI.vet")));
    EXPECT_EQ(letta.ContaRecord(), 20 + 10 + 9000 + 7);
}

// Rows put together from vertices encoded once are those written field by field: on a table
// whose vertex fields differ in width (written field by field throughout) the file is the one
// Tabella writes; a coordinate too large for its field fails the write and names the field of
// the first row that holds it.
TEST_F(TabelleDTM, TriangoliDaVerticiCodificatiComeCampoPerCampo) {
    Tabella esempio;
    ASSERT_TRUE(esempio.Apri(Lavori("ESEMPIO.vet")));
    QList<DefinizioneCampo> diversi = esempio.Struttura();
    for (DefinizioneCampo& c : diversi)
        if (c.Nome == "VERTICE_C")
            c.Larghezza = 12;
    const ModelloTriangolato modello = ModelloDiProva("QUOTA1", 300);
    Tabella inMemoria;
    ASSERT_TRUE(inMemoria.Crea(Lavori("MEMORIA.vet"), diversi));
    ASSERT_TRUE(ScriviTriangoli(inMemoria, modello));
    ASSERT_TRUE(inMemoria.Chiudi());
    ScritturaTabella inBlocchi;
    ASSERT_TRUE(inBlocchi.Crea(Lavori("BLOCCHI.vet"), diversi));
    ASSERT_TRUE(ScriviTriangoli(inBlocchi, modello));
    ASSERT_TRUE(inBlocchi.Concludi());
    EXPECT_TRUE(ContenutoFile(Lavori("BLOCCHI.vet")) == ContenutoFile(Lavori("MEMORIA.vet")));

    ModelloTriangolato troppo = ModelloDiProva("QUOTA1", 10);
    troppo.Vertici[5].X = 1e14; // first in the row {3, 4, 5}, as vertex C
    ScritturaTabella errata;
    ASSERT_TRUE(errata.Crea(Lavori("ERRATA.vet"), esempio.Struttura()));
    EXPECT_FALSE(ScriviTriangoli(errata, troppo));
    EXPECT_TRUE(errata.Errore().contains("campo XC")) << errata.Errore().toStdString();
    errata.Concludi();
    Tabella tabella;
    ASSERT_TRUE(tabella.Crea(Lavori("ERRATA2.vet"), esempio.Struttura()));
    EXPECT_FALSE(ScriviTriangoli(tabella, troppo));
    EXPECT_EQ(tabella.ContaRecord(), 4);
    tabella.Abbandona();
}

// With nothing to copy and nothing new the writer leaves an empty table like Tabella's.
TEST_F(TabelleDTM, TriangoliScrittiInBlocchiTabellaVuota) {
    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(Lavori("ESEMPIO.vet")));
    ASSERT_TRUE(triangoli.CopiaIn(Lavori("MEMORIA.vet"), FiltroModello("NESSUNO")));
    ScritturaTabella inBlocchi;
    ASSERT_TRUE(inBlocchi.Crea(Lavori("BLOCCHI.vet"), triangoli.Struttura()));
    ASSERT_TRUE(inBlocchi.CopiaDa(triangoli, FiltroModello("NESSUNO")));
    ASSERT_TRUE(inBlocchi.Concludi());
    EXPECT_TRUE(ContenutoFile(Lavori("BLOCCHI.vet")) == ContenutoFile(Lavori("MEMORIA.vet")));
    // A write on no record, or to a field of the wrong type, is refused with its reason.
    ScritturaTabella errata;
    ASSERT_TRUE(errata.Crea(Lavori("ERRATA.vet"), triangoli.Struttura()));
    EXPECT_FALSE(errata.ScriviTesto(0, "X"));
    ASSERT_TRUE(errata.Aggiungi());
    EXPECT_FALSE(errata.ScriviReale(errata.PosizioneCampo("QUOTA"), 1));
    EXPECT_FALSE(errata.Errore().isEmpty());
    EXPECT_TRUE(errata.Concludi());
}
