// The point imports from DXF files and from the drawing, without their pages, on the job
// "CAVA": the DXF fixtures are written by python3-ezdxf and the points compared with what its
// reader finds; the tables are read back with python3-dbfread. The passes are also run on
// lists made here (nearest texts, line types by layer), and the indexed nearest search is
// compared with a plain scan.
#include "survey/points/VELEditaInputPuntiDxf.h"

#include "foundation/CADGeometria.h"
#include "platform/FileIni.h"
#include "support/Ambiente.h"
#include "support/Ezdxf.h"
#include "support/ProcessoFiglio.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/points/VELImportaEntitaPunti.h"

#include <QDate>
#include <QDirIterator>
#include <QRegularExpression>

#include <random>

namespace {

// Builds one entity as an import list holds it. Ruolo 'E' opens an entity and 'C' gives a corner
// or vertex of the one opened before it, so the order in which a test pushes these records is part
// of its data. X2 and Y2 are left alone here; Linea sets them.
std::unique_ptr<InfoEntita> Ent(char ruolo, char tipo, double x, double y, double z = 0,
                                const QString& testo = {}, const QString& layer = "0") {
    auto r = std::make_unique<InfoEntita>();
    r->Ruolo = ruolo;
    r->Tipo = tipo;
    r->X1 = x;
    r->Y1 = y;
    r->Z1 = z;
    r->Testo = testo;
    r->NomeLayer = layer;
    return r;
}

// A line's start goes in X1 and Y1 through Ent and its end in X2 and Y2. Its Z1 is 0, so a test
// that needs an elevation has to write it afterwards, as the one on three lines per point does.
std::unique_ptr<InfoEntita> Linea(double x1, double y1, double x2, double y2,
                                  const QString& layer = "0") {
    auto r = Ent('E', 'L', x1, y1, 0, {}, layer);
    r->X2 = x2;
    r->Y2 = y2;
    return r;
}

// Fixture for a job with one elevation model and a folder for the DXF files. Tests either go
// through Importa, which runs the whole file import, or open the .vew table themselves and hand a
// list to ImportaEntitaPunti. The results are mostly read back from the closed files by a separate
// reader.
class InputDxf : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        // The base fixture comes first, since the lines below work on the job and the program
        // folder it prepares. ASSERT_TRUE ends only this function when the folder can't be made,
        // and gtest then skips the test body.
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        ASSERT_TRUE(QDir().mkpath(Cartella()));
        Modelli(1);
    }

    QString Cartella() const { return CartellaProgramma + "Dxf/"; }

    // The case written by ezdxf into the folder; its file name.
    QString Caso(const QString& caso) const {
        const QString file = caso + ".dxf";
        const QByteArray uscita =
            EseguiScriptDati("punti_dxf_ezdxf.py", {"scrivi", caso, Cartella() + file});
        // EXPECT and not ASSERT, because the fatal form returns without a value and so doesn't
        // compile in a function that returns a QString. After a failed script the test therefore
        // goes on with a file name that may have no file behind it.
        EXPECT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
        return file;
    }

    // Runs one import from a DXF file with the request's defaults: this folder and the existing
    // model QUOTA1. The callback altro runs after the defaults and can override each of them;
    // prima gets the open point table just before the import, to leave edits in it that aren't yet
    // in the file.
    RisultatoInputEntita Importa(int tag, const QString& file,
                                 std::function<void(RichiestaInputEntita&)> altro = {},
                                 std::function<void(Tabella&)> prima = {}) {
        RichiestaInputEntita r;
        r.Tag = tag;
        r.Cartella = Cartella();
        r.File = file;
        r.Strato = "QUOTA1";
        if (altro)
            altro(r);
        Tabella punti;
        EXPECT_TRUE(punti.Apri(File(".vew")));
        if (prima)
            prima(punti);
        // The result is kept aside so that the table can be closed before returning. The callers
        // read the .vew file from outside the program, and would otherwise look at it while the
        // table is still open.
        const RisultatoInputEntita risultato = ImportaFileDxf(punti, r);
        EXPECT_TRUE(punti.Chiudi());
        return risultato;
    }

    // Each point read back: NUM|EST|NORD|<model>.
    QStringList PuntiLetti(const QString& modello) const {
        QStringList righe;
        // The values are joined as the outside reader gives them, without reformatting, so the
        // number of decimals shows in the expected text: 5 comes back as "5.0".
        for (const auto& r : RecordDaFuori(File(".vew")))
            righe.append(QStringList{r["NUM"], r["EST"], r["NORD"], r[modello]}.join('|'));
        return righe;
    }

    // "x y z" of each point as the import wrote it, three decimals.
    QStringList Posizioni(const QString& modello) const {
        QStringList righe;
        for (const auto& r : RecordDaFuori(File(".vew")))
            righe.append(QStringList{QString::number(r["EST"].toDouble(), 'f', 3),
                                     QString::number(r["NORD"].toDouble(), 'f', 3),
                                     QString::number(r[modello].toDouble(), 'f', 3)}
                             .join(' '));
        return righe;
    }
};

} // namespace

// Killed at each of its file steps in the jobs folder, an import into a new model leaves the
// job, its lines and the model's name in the jobs archive all as they were or all imported,
// and the opening names the import.
TEST_F(InputDxf, UccisaAOgniPassoLasciaIlLavoroTuttoPrimaOTuttoDopo) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    const QString file = Caso("polilinea_chiusa");
    const QString lavori = GlobaliLavoro.CartellaLavori;
    // The whole folder is kept as file names and bytes, so a leftover or missing file counts as a
    // difference just as a changed one does. It is both the state to go back to before each run
    // and one of the two allowed outcomes.
    const QMap<QString, QByteArray> prima = ContenutoCartella(lavori);
    const auto importa = [&] {
        // With Strato emptied the import makes a new model instead of writing to QUOTA1, so the
        // jobs archive changes along with the job's own tables. That is what makes a half-done
        // import across several files possible to detect.
        ImpostaSincronizzazione(false);
        EXPECT_TRUE(
            Importa(65, file, [](RichiestaInputEntita& r) { r.Strato.clear(); }).Modificato);
    };
    // A run without interruption gives the second allowed outcome. It goes through a child process
    // like the interrupted ones, so this process's own state isn't changed by the import. The two
    // ASSERT_NE below make sure that before and after really differ, or the check in the loop
    // would prove little.
    ASSERT_EQ(EseguiInFiglio(importa), 0);
    const QMap<QString, QByteArray> dopo = ContenutoCartella(lavori);
    ASSERT_NE(dopo.value("DTMWORK.DBW"), prima.value("DTMWORK.DBW"));
    ASSERT_NE(dopo.value("CAVA.vec"), prima.value("CAVA.vec"));
    QStringList messaggi;
    int passo = 1;
    // Run n is stopped at file step n. The loop ends with the first child that exits with 0, which
    // means it finished before reaching its step; passo is then one more than the number of
    // interruptions tried. The limit of 100 stops a run that would otherwise go on without end.
    for (;; ++passo) {
        SCOPED_TRACE(passo);
        ASSERT_LT(passo, 100);
        // Each run has to start from the same bytes. Without this the next import would start from
        // a job that the previous recovery may have left already imported, and neither snapshot
        // would be the right one to compare with.
        RipristinaCartella(lavori, prima);
        const int uscita = EseguiInFiglio([&] {
            ProgrammaGuasto(passo, ModoGuasto::Uscita, lavori);
            importa();
        });
        if (uscita == 0)
            break;
        ASSERT_EQ(uscita, CodiceUscitaGuasto);
        // Emptied before the recovery so that what is collected below comes from this opening
        // alone. The folder is read only after RecuperaLavoro, since the files may well be half
        // written between the stop and the recovery.
        Ui.Messaggi.clear();
        ASSERT_TRUE(RecuperaLavoro("CAVA"));
        const QMap<QString, QByteArray> ora = ContenutoCartella(lavori);
        EXPECT_TRUE(ora == prima || ora == dopo)
            << DifferenzeCartella(ora, prima).join(' ').toStdString();
        for (const auto& messaggio : Ui.Messaggi)
            messaggi.append(messaggio.Testo);
    }
    // At least three interruptions must have taken place: with three, the fourth run completes and
    // passo is 4. A lower count would mean that the fault was hardly ever reached and that the
    // loop had tested next to nothing.
    EXPECT_GT(passo, 3);
    ASSERT_FALSE(messaggi.isEmpty());
    for (const QString& testo : messaggi)
        EXPECT_TRUE(testo.contains("(Importazione punti)")) << testo.toStdString();
}

TEST_F(InputDxf, CurveDiLivelloUnaPolilineaChiusaEUnAnello) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    const QString file = Caso("polilinea_chiusa");
    const RisultatoInputEntita r = Importa(65, file);
    ASSERT_TRUE(r.Modificato);
    // Five points, each where ezdxf reads the vertex, cut (not rounded) to three decimals.
    const QStringList letti =
        QString::fromUtf8(EseguiScriptDati("punti_dxf_ezdxf.py", {"leggi", Cartella() + file}))
            .split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(Posizioni("QUOTA1"), letti);
    // One point is also checked against a literal, because the comparison above takes its expected
    // values from a script and would hold if both sides were wrong in the same way. The negative
    // coordinate shows that the cut goes towards zero.
    EXPECT_EQ(letti.first(), "1.234 -1.234 10.000");
    // Five break lines closing a ring on the first point.
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"1-2", "2-3", "3-4", "4-5", "5-1"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vec"), "TPL"), QStringList(5, "D"));
    EXPECT_EQ(ColonnaDaFuori(File(".vec"), "QUOTA"), QStringList(5, "QUOTA1"));
    // The model-info row of the model.
    const auto info = RecordDaFuori(RisolviPercorso(FileInfoLavoro()));
    // The flag is needed because the checks on the row sit inside the loop: if no row had the
    // model's name they wouldn't run at all, and the test would pass without having looked at
    // anything.
    bool trovato = false;
    for (const auto& riga : info)
        if (riga["CAMPO"].trimmed() == "QUOTA1") {
            trovato = true;
            EXPECT_EQ(riga["ORIGINE"].trimmed(), "X5");
            EXPECT_TRUE(riga["DESCR"].contains("CURVE DI LIVELLO"));
        }
    EXPECT_TRUE(trovato);
    // Settings written back.
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("INPUTDXF", "DirDxf"), Cartella());
}

TEST_F(InputDxf, Facce3DUnTriangoloPerFacciaEAngoliCondivisi) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    const QString file = Caso("facce");
    ASSERT_TRUE(
        Importa(75, file, [](RichiestaInputEntita& r) { r.MaxDistCont = "0.01"; }).Modificato);
    // The four-corner face gives its first three corners; the second face's corner within
    // 0.01 of (10, 10, 3) is that point.
    EXPECT_EQ(TriangoliDaFuori(File(".vet")), (QStringList{"1,2,3", "3,2,4"}));
    EXPECT_EQ(Posizioni("QUOTA1"), (QStringList{"0.000 0.000 1.000", "10.000 0.000 2.000",
                                                "10.000 10.000 3.000", "20.000 5.000 2.500"}));
}

TEST_F(InputDxf, BloccoConUnTestoPrendeIlNomeETieneLaSuaQuota) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    ASSERT_TRUE(Importa(71, Caso("blocco")).Modificato);
    EXPECT_EQ(PuntiLetti("QUOTA1"), (QStringList{"P7|100.25|200.5|7.75"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NOTA1"), QStringList{"PUNTO"});
}

TEST_F(InputDxf, UnFileIlleggibileLasciaIlLavoroComEra) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    // A point is put in the job first, so that "unchanged" means data kept and not just empty
    // tables left empty. The snapshot is taken after it and before the import.
    Punti({{"A", 1, 2, {3}}});
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    const QString file = Caso("illeggibile");
    EXPECT_FALSE(Importa(60, file).Modificato);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(
        Ui.Messaggi.last().Testo.startsWith("Attenzione: errore durante l'import del dxf\n("))
        << Ui.Messaggi.last().Testo.toStdString();
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
}

TEST_F(InputDxf, UnImportFallitoAnnullaSoloSeStesso) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf assente";
    const QString file = Caso("facce");
    // Holding the triangles table open here makes the import fail when it tries to open it, for a
    // variant that has to write triangles. The object must live until the import has returned, so
    // it is declared in the test's own scope.
    Tabella bloccata;
    ASSERT_TRUE(bloccata.Apri(File(".vet")));
    // A point typed in the editor before Importa, not yet written to the file.
    const RisultatoInputEntita r = Importa(75, file, {}, [](Tabella& punti) {
        ScriviPuntiProva(punti, {{"DIGITATO", 5, 6, {7}}});
    });
    EXPECT_FALSE(r.Modificato);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Attenzione: impossibile aprire l'archivio dei triangoli");
    // The points as they were at Importa: the typed point kept, nothing imported.
    EXPECT_EQ(PuntiLetti("QUOTA1"), (QStringList{"DIGITATO|5.0|6.0|7.0"}));
    // One column with QUOTA in its name means that the failed import left no extra model behind,
    // which the check on the points' values alone wouldn't show.
    EXPECT_EQ(CampiDaFuori(File(".vew")).filter("QUOTA").size(), 1);
}

// ---- The passes on lists made here ------------------------------------------------------

namespace {

// One row of the table below: the points and the texts in list order, which matters because points
// choose their text in that order and the first of two equally near texts wins.
struct CasoTesto {
    const char* Nome;
    double DistanzaTesto;
    std::vector<std::pair<double, double>> PuntiXY;
    std::vector<std::tuple<double, double, QString>> Testi;
    QStringList Attesi; // the elevations of the points, in order ("" none)
};

} // namespace

TEST_F(InputDxf, IlTestoPiuVicinoTabella) {
    // The limit is strict: with T 1 a text at 0.5 is taken and one at exactly 1 is not, and with T
    // 0 not even a text on the point is. In the last case the text at 0.5 is only 0.1 from the
    // second point, but the first point, at 0.5, comes earlier and uses it up, so the second gets
    // nothing.
    const CasoTesto casi[] = {
        {"a 0.5 con T 1", 1, {{0, 0}}, {{0.5, 0, "12.5"}}, {"12.5"}},
        {"a 1 esatto con T 1", 1, {{0, 0}}, {{1, 0, "12.5"}}, {""}},
        {"distanze uguali: il primo", 1, {{0, 0}}, {{0.5, 0, "1"}, {-0.5, 0, "2"}}, {"1"}},
        {"il piu vicino", 1, {{0, 0}}, {{0.7, 0, "1"}, {0, 0.2, "2"}}, {"2"}},
        {"** mai", 1, {{0, 0}}, {{0.1, 0, "**"}}, {""}},
        {"T 0 nessuno", 0, {{0, 0}}, {{0, 0, "5"}}, {""}},
        {"al punto precedente", 1, {{0, 0}, {0.6, 0}}, {{0.5, 0, "9"}}, {"9", ""}},
    };
    for (const CasoTesto& c : casi) {
        SCOPED_TRACE(c.Nome);
        // Every case needs a job without points, since the loop below reads all the records:
        // points left from an earlier case would lengthen the list and shift the comparison.
        Ricomincia();
        Modelli(1);
        ListaInfoEntita lista;
        // The points carry an elevation of 100 that appears in none of the expected results. In
        // this variant the elevation comes from the text, and a point without one gets the unknown
        // value instead of its own Z.
        for (const auto& [x, y] : c.PuntiXY)
            lista.push_back(Ent('E', 'P', x, y, 100));
        for (const auto& [x, y, t] : c.Testi)
            lista.push_back(Ent('E', 'T', x, y, 0, t));
        ParametriEntita p;
        p.Variante = CercaVarianteEntita(66);
        p.DistanzaTesto = c.DistanzaTesto;
        p.NomeLavoro = "CAVA";
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        const EsitoEntita esito =
            ImportaEntitaPunti(punti, lista, p, {{QString(), "QUOTA1", "NOTA1"}});
        EXPECT_EQ(esito.Esito, EsitoEntita::Fatto);
        QStringList quote;
        for (int r = 0; r < punti.ContaRecord(); ++r) {
            const double q = punti.LeggiReale(r, "QUOTA1");
            quote << (q == QuotaSconosciuta ? QString() : QString::number(q));
        }
        EXPECT_EQ(quote, c.Attesi);
        ASSERT_TRUE(punti.Chiudi());
    }
}

// Both variants must give the same result from layer names in mixed case. Texts on "numeri" and
// "NOMI" name the first two points, while the one on "ALTRO" is ignored although it is near
// enough. Lines on "cont" and "D_x" become types C and D, and the one on "ALTRO" is dropped
// although both its ends are points.
TEST_F(InputDxf, PuntiNumEContorniIlLayerDecideIlTipo) {
    for (const int tag : {68, 88}) {
        SCOPED_TRACE(tag);
        Ricomincia();
        Modelli(1);
        ListaInfoEntita lista;
        lista.push_back(Ent('E', 'P', 0, 0, 1));
        lista.push_back(Ent('E', 'P', 10, 0, 2));
        lista.push_back(Ent('E', 'P', 10, 10, 3));
        lista.push_back(Ent('E', 'T', 0.2, 0, 0, "A", "numeri"));
        lista.push_back(Ent('E', 'T', 10.2, 0, 0, "B", "NOMI"));
        lista.push_back(Ent('E', 'T', 10.2, 10, 0, "C", "ALTRO"));
        lista.push_back(Linea(0, 0, 10, 0, "cont"));
        lista.push_back(Linea(10, 0, 10, 10, "D_x"));
        lista.push_back(Linea(10, 10, 0, 0, "ALTRO"));
        // A line whose end is no point within D.
        lista.push_back(Linea(0, 0, 5, 5, "DISC"));
        ParametriEntita p;
        p.Variante = CercaVarianteEntita(tag);
        p.DistanzaTesto = 1;
        p.DistanzaLinee = 0.001;
        p.NomeLavoro = "CAVA";
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        const EsitoEntita esito =
            ImportaEntitaPunti(punti, lista, p, {{QString(), "QUOTA1", "NOTA1"}});
        EXPECT_EQ(esito.Esito, EsitoEntita::Fatto);
        ASSERT_TRUE(punti.Chiudi());
        // The third point has no name text (its layer is none of the names'): the counter.
        EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"A", "B", "1"}));
        EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"A-B", "B-1"}));
        EXPECT_EQ(ColonnaDaFuori(File(".vec"), "TPL"), (QStringList{"C", "D"}));
    }
}

// The counter's names skip exactly the names of live points, as a comparison of the trimmed
// names of every record from the first finds them at each naming: blanks round a number,
// leading zeros, the other prefix, a deleted row, a name a text gives during the pass.
TEST_F(InputDxf, INomiDelContatoreSonoQuelliDellaScansione) {
    // Without the prefix, "03", "X4" and "8x" don't block 3, 4 and 8, and the deleted 6 is free
    // again. The new names are 3, 4, 6, 7, then 13 from the text, then 8, 9, 11, 12, 14, 15, 16.
    // With the prefix they are X2, X6, X8, X9, X13, X11, X12 and X14 to X18.
    const QStringList presenti = {"1",  " 2", "03",  "X4", "5  ", "6",  "X7",
                                  "8x", "10", "X10", "X1", " X3", "X5", "99999999999"};
    for (const bool senzaNum : {false, true}) {
        SCOPED_TRACE(senzaNum);
        Ricomincia();
        Modelli(1);
        const QString prefisso = senzaNum ? "X" : "";
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        for (int i = 0; i < presenti.size(); ++i) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", presenti[i]);
            punti.ScriviReale(r, "EST", 1000 + i);
        }
        // The position in the list serves as the row number, which holds because the rows were
        // added in this order to an empty table. The deleted row still counts as a record, so the
        // new points start at row presenti.size().
        punti.Cancella(int(presenti.indexOf("6")));
        // Twelve new points; the fifth named by a text that the counter reaches later.
        ListaInfoEntita lista;
        for (int i = 0; i < 12; ++i)
            lista.push_back(Ent('E', 'P', i, 0, 1));
        // The text is 0.1 from the fifth point, at (4, 0), and about 1 from its neighbours, which
        // are therefore out of reach with a limit of 0.5.
        lista.push_back(Ent('E', 'T', 4, 0.1, 0, prefisso + "13", "NUMERI"));
        ParametriEntita p;
        p.Variante = CercaVarianteEntita(67);
        p.DistanzaTesto = 0.5;
        p.DistanzaLinee = 0.001;
        p.ConfrontaNomi = true;
        p.PuntoSenzaNum = senzaNum;
        p.NomeLavoro = "CAVA";
        ASSERT_EQ(ImportaEntitaPunti(punti, lista, p, {{QString(), "QUOTA1", "NOTA1"}}).Esito,
                  EsitoEntita::Fatto);
        // The scan: the names held at each naming, the counter's candidates one by one.
        QStringList tenuti;
        for (int r = 0; r < presenti.size(); ++r)
            if (!punti.Cancellato(r))
                tenuti << presenti[r].trimmed();
        QStringList attesi;
        int contatore = 0;
        for (int i = 0; i < 12; ++i) {
            QString nome = prefisso + "13";
            // The fifth point takes the text's name without moving the counter, which goes on from
            // where it was. Each name given joins the held ones, so when the counter later comes
            // to 13 it finds it taken and passes on to 14.
            if (i != 4) {
                do
                    nome = prefisso + QString::number(++contatore);
                while (tenuti.contains(nome));
            }
            tenuti << nome;
            attesi << nome;
        }
        QStringList dati;
        for (int r = int(presenti.size()); r < punti.ContaRecord(); ++r)
            dati << punti.LeggiTesto(r, "NUM").trimmed();
        EXPECT_EQ(dati, attesi);
        punti.Abbandona();
    }
}

// Asks the index and a plain scan for the nearest free text and wants the same answer each time,
// including which text wins when several are equally near. The generator has a fixed seed, so a
// failure can be repeated with the same build.
TEST(RicercaVicino, DaLaRispostaDellaScansione) {
    std::mt19937 caso(65);
    // Near the origin, and at national grid coordinates, where a small limit makes the cells
    // tiny against the coordinates.
    for (const auto& [origine, limite] :
         {std::pair{0.0, 0.3}, std::pair{0.0, 1.0}, std::pair{0.0, 7.0}, std::pair{4.9e6, 0.3},
          std::pair{4.9e6, 0.01}}) {
        std::uniform_real_distribution<double> coordinata(origine, origine + 50);
        std::vector<std::pair<double, double>> testi(2000);
        RicercaVicino ricerca(limite);
        for (size_t i = 0; i < testi.size(); ++i) {
            // Some on a lattice, so that equal distances happen.
            testi[i] = i % 3 == 0
                           ? std::pair{std::round(coordinata(caso)), std::round(coordinata(caso))}
                           : std::pair{coordinata(caso), coordinata(caso)};
            ricerca.Aggiungi(int(i), testi[i].first, testi[i].second);
        }
        std::vector<char> usato(testi.size(), 0);
        for (int q = 0; q < 3000; ++q) {
            // Odd queries lie halfway between two lattice columns, so two texts on the same row
            // are both exactly 0.5 away. Such ties show whether the index keeps the lowest number,
            // as the scan does with its strict comparison.
            double x = q % 2 ? std::round(coordinata(caso)) + 0.5 : coordinata(caso);
            double y = q % 2 ? std::round(coordinata(caso)) : coordinata(caso);
            // Some just within the limit of a text, whatever the limit.
            if (q % 5 == 0) {
                // The offset is 0.6 and 0.7 of the limit, a distance of about 0.92 of it, since
                // the root of 0.36 + 0.49 is 0.922. With a limit of 0.01 random queries would
                // almost never hit a text, and both sides would agree on finding nothing.
                x = testi[size_t(q) % testi.size()].first + 0.6 * limite;
                y = testi[size_t(q) % testi.size()].second - 0.7 * limite;
            }
            // The scan: best from limit + 1000, taken when below the best and the limit.
            int atteso = -1;
            double migliore = limite + 1000;
            for (size_t i = 0; i < testi.size(); ++i) {
                if (usato[i])
                    continue;
                const double d = CalcolaDistanza2D(testi[i].first, testi[i].second, x, y);
                if (d < migliore && d < limite) {
                    migliore = d;
                    atteso = int(i);
                }
            }
            ASSERT_EQ(ricerca.Cerca(x, y), atteso)
                << origine << " " << limite << " " << x << " " << y;
            // A quarter of the queries use up the text they find. It has to be marked in the scan
            // and taken out of the index together, or the two would be searching different sets
            // from the next query on.
            if (atteso >= 0 && q % 4 == 0) {
                usato[size_t(atteso)] = 1;
                ricerca.Togli(atteso);
            }
        }
    }
}

// ---- The drawing ------------------------------------------------------------------------

namespace {

// Fixture for imports from the drawing held in StatoCAD. The job starts with an old point,
// VECCHIO, so the tests show whether an import replaced the job's points or left them alone.
// Entities refer to their layer by the number that Layer returns.
class InputGrafica : public InputDxf {
  protected:
    void SetUp() override {
        InputDxf::SetUp();
        Punti({{"VECCHIO", 1, 1, {5}}});
    }

    static int Layer(const QString& nome) {
        return AggiungiLayer(nome, 0, 2, StatoCAD.ListaLayer, 0);
    }

    // Takes ownership of the entity and moves it into the drawing. The layer name that Ent filled
    // in is cleared, so an import that needs the name has to get it from the layer number.
    static void Metti(std::unique_ptr<InfoEntita> r, int layer) {
        r->Layer = layer;
        r->NomeLayer = QString();
        StatoCAD.ListaEntita.push_back(std::move(r));
    }

    // This hides the base class's Importa, so the tests of this fixture can't call the file
    // version by its plain name. No table is passed: ImportaNeiPunti gets only the request and the
    // import to run.
    RisultatoInputEntita Importa(int tag, std::function<void(RichiestaInputEntita&)> altro = {}) {
        RichiestaInputEntita r;
        r.Tag = tag;
        r.Ambito = 0;
        if (altro)
            altro(r);
        return ImportaNeiPunti(r, ImportaGrafica);
    }
};

} // namespace

// "Rilievo" and "RILIEVO " differ in case and a trailing blank and still share one model, so three
// layers give two. The third point goes back to QUOTA1, and each point has 999999.999, the unknown
// elevation, in the model that isn't its own.
TEST_F(InputGrafica, UnModelloPerLayerNellOrdineInCuiCompaiono) {
    const int rilievo = Layer("Rilievo"), rilievo2 = Layer("RILIEVO "), alberi = Layer("Alberi");
    Metti(Ent('E', 'P', 10, 20, 1.5), rilievo);
    Metti(Ent('E', 'P', 11, 21, 2.5), alberi);
    Metti(Ent('E', 'P', 12, 22, 3.5), rilievo2);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_TRUE(Importa(80).Modificato);
    EXPECT_EQ(CampiDaFuori(File(".vew")).filter("QUOTA"), (QStringList{"QUOTA1", "QUOTA2"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), (QStringList{"1.5", "999999.999", "3.5"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA2"),
              (QStringList{"999999.999", "2.5", "999999.999"}));
}

TEST_F(InputGrafica, NoAllaDomandaNonCambiaNulla) {
    Metti(Ent('E', 'P', 10, 20, 1.5), Layer("A"));
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    // The settings file is compared as well, because the import from a file writes its settings
    // back: a refusal must leave those as they were too.
    const QByteArray ini = ContenutoFile(FileImpostazioniRilievo());
    Ui.Risposte.enqueue(IDNO);
    EXPECT_FALSE(Importa(80).Modificato);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "ATTENZIONE: Tutti i dati relativi ai punti, triangoli e "
                                    "contorni discontinuità verranno persi! Continuare?");
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
    EXPECT_EQ(ContenutoFile(FileImpostazioniRilievo()), ini);
}

// The user agrees to lose the data, but no entity is selected and so there is nothing to import.
// The answer alone must not empty the job, and the old point has to be there afterwards.
TEST_F(InputGrafica, SoloSelezionateSenzaSelezioneNonSvuotaIlLavoro) {
    Metti(Ent('E', 'P', 10, 20, 1.5), Layer("A"));
    const auto prima = ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA");
    Ui.Risposte.enqueue(IDYES);
    EXPECT_FALSE(Importa(80, [](RichiestaInputEntita& r) { r.Ambito = 2; }).Modificato);
    EXPECT_EQ(ContenutoTabellePunti(GlobaliLavoro.CartellaLavori + "CAVA"), prima);
}

TEST_F(InputGrafica, UnaPolilineaChiusaDiNVerticiDaNPuntiENLinee) {
    const int layer = Layer("CURVE");
    auto testa = Ent('E', 'O', 0, 0);
    testa->Misura = 1;
    Metti(std::move(testa), layer);
    // The fifth vertex repeats the first. It must not become a fifth point, but it does close the
    // ring: five vertices give four points and four lines, the last being 4-1.
    const double vertici[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (const auto& v : vertici)
        Metti(Ent('C', 'O', v[0], v[1], 100), layer);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_TRUE(Importa(85).Modificato);
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"1-2", "2-3", "3-4", "4-1"}));
}

TEST_F(InputGrafica, TreLineePerUnPuntoDannoUnPunto) {
    const int layer = Layer("CROCI");
    // These go straight into the drawing and not through Metti, so the layer number and the
    // elevation are written in the loop below. All three pass through (0, 0), which becomes one
    // point and not one for each pair of lines.
    StatoCAD.ListaEntita.push_back(Linea(-1, 0, 1, 0));
    StatoCAD.ListaEntita.push_back(Linea(0, -1, 0, 1));
    StatoCAD.ListaEntita.push_back(Linea(-1, -1, 1, 1));
    for (const auto& r : StatoCAD.ListaEntita) {
        r->Layer = layer;
        r->Z1 = 4;
    }
    Ui.Risposte.enqueue(IDYES);
    ASSERT_TRUE(Importa(89).Modificato);
    EXPECT_EQ(PuntiLetti("QUOTA1"), (QStringList{"1|0.0|0.0|4.0"}));
}

TEST_F(InputGrafica, LImportNascostoNonMostraNullaENonLasciaCopie) {
    const int layer = Layer("PUNTI");
    Metti(Ent('E', 'P', 10, 20, 1.5), layer);
    Metti(Ent('E', 'T', 10.2, 20, 0, "P1"), Layer("NUMERI"));
    // False is the expected return even though the import succeeds, as the point read back below
    // shows. No answer is queued, because this way in must not ask anything, and VECCHIO is
    // replaced without a question.
    EXPECT_FALSE(ImportaPuntiGraficaDiretto(28));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(Ui.FinestreTesto.isEmpty());
    EXPECT_EQ(PuntiLetti("QUOTA1"), (QStringList{"P1|10.0|20.0|1.5"}));
    QStringList copie;
    // Searches the temporary folder and its subfolders for extensions of three characters starting
    // with "ol", which is how the copies would show up if the import left them there.
    QDirIterator it(StatoCAD.CartellaTemporanea, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (const QString f = it.next(); QRegularExpression("\\.ol.$").match(f).hasMatch())
            copie << f;
    EXPECT_TRUE(copie.isEmpty()) << copie.join(' ').toStdString();
}

// In this variant each text is itself a point, with its value as the elevation; blanks round the
// number are accepted. The rejected text uses no number, so the point at (3, 3) is called 2, and
// the report gives the text and its position so that it can be found in the drawing.
TEST_F(InputDxf, UnTestoCheNonENumeroVieneSaltatoEElencato) {
    ListaInfoEntita lista;
    lista.push_back(Ent('E', 'T', 1, 1, 0, "12.5"));
    lista.push_back(Ent('E', 'T', 2, 2, 0, "abc"));
    lista.push_back(Ent('E', 'T', 3, 3, 0, " 3 "));
    ParametriEntita p;
    p.Variante = CercaVarianteEntita(64);
    p.NomeLavoro = "CAVA";
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    const EsitoEntita esito = ImportaEntitaPunti(punti, lista, p, {{QString(), "QUOTA1", "NOTA1"}});
    ASSERT_TRUE(punti.Chiudi());
    // The pass goes on past the text: the other two are points, the third named by its row.
    EXPECT_EQ(esito.Esito, EsitoEntita::Fatto);
    EXPECT_EQ(PuntiLetti("QUOTA1"), (QStringList{"1|1.0|1.0|12.5", "2|3.0|3.0|3.0"}));
    ASSERT_EQ(esito.Resoconto.Scartate.size(), 1);
    const QString scartato = DescriviRigaScartata(esito.Resoconto.Scartate[0]);
    EXPECT_TRUE(scartato.contains("abc") && scartato.contains("2.000, 2.000"))
        << scartato.toStdString();
}

TEST_F(InputDxf, GliIncrociSonoQuelliDellaScansione) {
    // Short random segments, some long ones across them all, some on a common line.
    std::mt19937 caso(89);
    std::uniform_real_distribution<double> dove(0, 60), verso(-3, 3);
    ListaInfoEntita lista;
    for (int i = 0; i < 600; ++i) {
        const double x = dove(caso), y = dove(caso);
        // The expected crossings are worked out from this same list, so the order in which the
        // random arguments are evaluated doesn't matter. The long lines run the full width and
        // meet many short ones; those at y = 10 overlap along a common line, where a crossing
        // isn't a single clear point.
        lista.push_back(i % 50 == 0   ? Linea(0, y, 60, y + verso(caso))
                        : i % 37 == 0 ? Linea(x, 10, x + 2, 10)
                                      : Linea(x, y, x + verso(caso), y + verso(caso)));
    }
    QStringList attesi;
    std::vector<char> usato(lista.size(), 0);
    for (size_t i = 0; i < lista.size(); ++i) {
        // Each line pairs with the first one in the list that crosses it and is still free, and
        // both are then used up. A line crossing three others thus gives one point and not three,
        // and the result depends on the list order, which the import has to follow.
        if (usato[i])
            continue;
        const InfoEntita& a = *lista[i];
        for (size_t j = 0; j < lista.size(); ++j) {
            double x = 0, y = 0;
            const InfoEntita& b = *lista[j];
            if (j != i && !usato[j] &&
                CalcolaIntersezioneSegmenti(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2, x, y)) {
                usato[i] = usato[j] = 1;
                attesi << QString::number(x, 'f', 3) + " " + QString::number(y, 'f', 3);
                break;
            }
        }
    }
    ParametriEntita p;
    p.Variante = CercaVarianteEntita(69);
    p.NomeLavoro = "CAVA";
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    ASSERT_EQ(ImportaEntitaPunti(punti, lista, p, {{QString(), "QUOTA1", "NOTA1"}}).Esito,
              EsitoEntita::Fatto);
    QStringList letti;
    for (int r = 0; r < punti.ContaRecord(); ++r)
        letti << QString::number(punti.LeggiReale(r, "EST"), 'f', 3) + " " +
                     QString::number(punti.LeggiReale(r, "NORD"), 'f', 3);
    ASSERT_TRUE(punti.Chiudi());
    // Makes sure the random data gives enough crossings, since two empty lists would also be
    // equal.
    EXPECT_GT(attesi.size(), 50);
    EXPECT_EQ(letti, attesi);
}

TEST_F(InputDxf, GliAngoliDelleFacceSonoQuelliDellaScansione) {
    // Corners a few thousandths off the points of a lattice, up to a little past the
    // tolerance: the search meets corners at the limit and just beyond it. Whole thousandths,
    // so that the table holds the coordinates as they are.
    const double l = 0.01;
    std::mt19937 caso(75);
    std::uniform_int_distribution<int> vertice(0, 29), scarto(-13, 13);
    // The sum is made in whole thousandths and divided once: 3000 with an offset of -4 gives 2996
    // / 1000, the double nearest to 2.996. Adding fractions instead could leave a tail that the
    // table's decimals wouldn't keep.
    const auto millesimi = [&](int base) { return (base + scarto(caso)) / 1000.0; };
    ListaInfoEntita lista;
    for (int f = 0; f < 400; ++f) {
        lista.push_back(Ent('E', 'F', 0, 0));
        for (int k = 0; k < 3; ++k) {
            // The number picks one of 30 lattice points, 6 across and 5 up: 17 gives x = 5 and y =
            // 2. With 1200 corners on so few places, most find an earlier point near them.
            const int v = vertice(caso);
            lista.push_back(Ent('C', 'F', millesimi(1000 * (v % 6)), millesimi(1000 * (v / 6)),
                                millesimi(100000)));
        }
    }
    // The scan: the first point, in the order placed, within the tolerance in East, North
    // and elevation; a new point otherwise.
    struct Punto {
        double X, Y, Z;
    };
    std::vector<Punto> posati;
    QStringList attesi;
    int trovati = 0;
    for (const auto& r : lista) {
        if (r->Ruolo != 'C')
            continue;
        int trovato = -1;
        for (size_t k = 0; k < posati.size() && trovato < 0; ++k) {
            // The tolerance applies to each axis on its own, not to the distance: offsets of 0.009
            // on all three match, although the corners are then about 0.0156 apart. The first
            // point placed wins even when a later one is nearer.
            const double de = posati[k].X - r->X1, dn = posati[k].Y - r->Y1,
                         dz = posati[k].Z - r->Z1;
            if (de <= l && de >= -l && dn <= l && dn >= -l && dz <= l && dz >= -l)
                trovato = int(k);
        }
        // Counted before the branch below, which gives trovato a valid index for new points too;
        // after it every corner would count as found.
        trovati += trovato >= 0;
        if (trovato < 0) {
            posati.push_back({r->X1, r->Y1, r->Z1});
            trovato = int(posati.size()) - 1;
        }
        attesi << QString::number(trovato + 1);
    }
    ParametriEntita p;
    p.Variante = CercaVarianteEntita(75);
    p.DistanzaLinee = l;
    p.CercaVertici = true;
    p.NomeLavoro = "CAVA";
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    ASSERT_EQ(ImportaEntitaPunti(punti, lista, p, {{QString(), "QUOTA1", "NOTA1"}}).Esito,
              EsitoEntita::Fatto);
    ASSERT_TRUE(punti.Chiudi());
    // Three entries per triangle, in row order, line up with the corners in list order, so the
    // comparison also checks that faces and their corners keep their order. The two minimums
    // before it make sure that both shared and new points occurred often.
    QStringList letti;
    for (const auto& r : RecordDaFuori(File(".vet")))
        letti << r["VERTICE_A"].trimmed() << r["VERTICE_B"].trimmed() << r["VERTICE_C"].trimmed();
    EXPECT_GT(trovati, 300);
    EXPECT_GT(int(posati.size()), 100);
    EXPECT_EQ(letti, attesi);
}

TEST_F(InputGrafica, LImportNascostoAggiornaLeInformazioniComeDiceZovIni) {
    const int layer = Layer("PUNTI");
    Metti(Ent('E', 'P', 10, 20, 1.5), layer);
    // Reads the file again at each call, so it shows what the last import left there. The dash
    // stands for a missing row, and can't be confused with an origin left blank.
    const auto origine = [this] {
        for (const auto& r : RecordDaFuori(RisolviPercorso(FileInfoLavoro())))
            if (r["CAMPO"].trimmed() == "QUOTA1")
                return r["ORIGINE"].trimmed();
        return QString("-");
    };
    // The editor's option as ZOV.ini holds it, whichever editor was shown last.
    FileIni(FileImpostazioniRilievo()).ScriviBooleano("EDITAINPUTMANUALE", "AggDBInfo", false);
    // Read before the first import, with the option off, so the comparison shows that this import
    // left the row alone. The second call runs on the same drawing with only the option changed,
    // so the new origin comes from that.
    const QString prima = origine();
    EXPECT_FALSE(ImportaPuntiGraficaDiretto(28));
    EXPECT_EQ(origine(), prima);
    FileIni(FileImpostazioniRilievo()).ScriviBooleano("EDITAINPUTMANUALE", "AggDBInfo", true);
    EXPECT_FALSE(ImportaPuntiGraficaDiretto(28));
    EXPECT_EQ(origine(), "S8");
}
