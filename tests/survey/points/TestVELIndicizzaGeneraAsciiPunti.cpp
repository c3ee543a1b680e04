// The renumbering, the re-indexing and the ASCII export of a job's points, on tables the
// test writes and reads back through python3-dbfread and Python's csv module.
#include "survey/points/VELIndicizzaGeneraAsciiPunti.h"

#include "platform/SostituzioneFile.h"

#include "support/LettoreCsv.h"
#include "support/LimiteFile.h"
#include "support/TabelleLavoro.h"

#include <QFile>

namespace {

// Fixture for a job named CAVA. Rinumera and Nota open the points table for a single operation and
// close it again, so that what the tests read back afterwards comes from the file and not from a
// table still held in memory.
class IndicizzaGeneraAscii : public TestConTabelleLavoro {
  protected:
    // Renumbers through the open points table, as the window does.
    bool Rinumera(const QString& prefisso, const QString& modello = QString()) {
        Tabella punti;
        EXPECT_TRUE(punti.Apri(File(".vew")));
        // The result is kept until after Chiudi, so the table is closed on a refusal just as on
        // success.
        const bool fatto = RinumeraPunti(punti, "CAVA", prefisso, modello);
        punti.Chiudi();
        return fatto;
    }
    static QStringList Nomi() { return ColonnaDaFuori(File(".vew"), "NUM"); }
    static QStringList LineeLette() { return LineeDaFuori(File(".vec")); }
    static QStringList TriangoliLetti() { return TriangoliDaFuori(File(".vet")); }
    static QMap<QString, QByteArray> Tabelle() { return ContenutoTabellePunti(File("")); }
    // Re-indexing takes the path of the table and not an open Tabella, so a test that has .vew
    // open closes it before calling this.
    static bool Indicizza(const char* campo) { return IndicizzaPunti(File(".vew"), campo); }
    // Writes the points to Punti.txt and reads them back through Python's csv module.
    QList<QStringList> Esporta(const QStringList& modelli, int formato) {
        Tabella punti;
        EXPECT_TRUE(punti.Apri(File(".vew")));
        const QString file = CartellaProgramma + "Punti.txt";
        EXPECT_TRUE(GeneraFileAsciiPunti(punti, modelli, formato, file));
        // AsciiBarreNota is the one layout parsed with bars; the others are split at commas.
        return RigheCsvDaFuori(file, formato == AsciiBarreNota ? u'|' : u',');
    }
    // Sets one text field of an existing record, rows counted from 0. It returns void because
    // GoogleTest's ASSERT macros leave the function with a plain return; a failure here ends the
    // helper and not the calling test.
    static void Nota(int riga, const char* campo, const char* testo) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        ASSERT_TRUE(punti.ScriviTesto(riga, campo, testo));
        ASSERT_TRUE(punti.Chiudi());
    }
};

} // namespace

TEST_F(IndicizzaGeneraAscii, RinumeraPuntiLineeETriangoli) {
    struct Caso {
        const char* Nome;
        std::initializer_list<PuntoProva> Punti;
        QString Prefisso, Modello;
        QStringList NomiAttesi, LineeAttese, TriangoliAttesi;
    };
    // With a model given, a point without an elevation in it keeps its name but still uses up its
    // number: A, B, C with B unknown in QUOTA1 become P1, B, P3, so the number is the row position
    // and not a count of renamed points.
    const Caso casi[] = {
        {"una linea da 2 a 1 diventa da 1 a 2, non da 2 a 2",
         {{"2", 1, 1, {5}}, {"1", 2, 2, {6}}, {"x", 3, 3, {7}}},
         "",
         "",
         {"1", "2", "3"},
         {"1-2", "3-ZZ"},
         {"1,2,3"}},
        {"il prefisso tiene le sue maiuscole, i riferimenti senza punto restano maiuscoli",
         {{"2", 1, 1, {5}}, {"1", 2, 2, {6}}, {"x", 3, 3, {7}}},
         " p ",
         "",
         {"p1", "p2", "p3"},
         {"p1-p2", "p3-ZZ"},
         {"p1,p2,p3"}},
        {"solo i punti noti nel modello",
         {{"A", 1, 1, {5}}, {"B", 2, 2, {}}, {"C", 3, 3, {7}}},
         "P",
         "QUOTA1",
         {"P1", "B", "P3"},
         {"P1-B", "P3-ZZ"},
         {"P1,B,P3"}},
        {"nomi con lettere accentate",
         {{QString::fromUtf8("città"), 1, 1, {5}}, {"b", 2, 2, {6}}, {"x", 3, 3, {7}}},
         "",
         "",
         {"1", "2", "3"},
         {"1-2", "3-ZZ"},
         {"1,2,3"}},
        {"due punti con lo stesso nome: vince il primo",
         {{"A", 1, 1, {5}}, {"a ", 2, 2, {6}}, {"C", 3, 3, {7}}},
         "",
         "",
         {"1", "2", "3"},
         {"1-1", "3-ZZ"},
         {"1,1,3"}},
    };
    for (const Caso& caso : casi) {
        Ricomincia();
        Punti(caso.Punti);
        // The references are built from the names as the file gives them back, not from the
        // literals of the case.
        const QStringList nomi = ColonnaDaFuori(File(".vew"), "NUM");
        // Case and outer blanks are varied on purpose: a reference must still find its point. The
        // end "zz " matches no point, so it survives the renumbering and comes out as ZZ.
        Linee({{nomi[0].toUpper(), nomi[1]}, {" " + nomi[2].toLower(), "zz "}});
        // In the duplicate case both A and a resolve to the first row, which gives the triangle
        // 1,1,3 although the second point is itself renamed 2.
        Triangoli({{nomi[0], nomi[1], nomi[2].toLower()}});
        EXPECT_TRUE(Rinumera(caso.Prefisso, caso.Modello)) << caso.Nome;
        EXPECT_EQ(Nomi(), caso.NomiAttesi) << caso.Nome;
        EXPECT_EQ(LineeLette(), caso.LineeAttese) << caso.Nome;
        EXPECT_EQ(TriangoliLetti(), caso.TriangoliAttesi) << caso.Nome;
        EXPECT_EQ(Testi(), QStringList()) << caso.Nome;
        EXPECT_FALSE(Ui.FinestraAttesa) << caso.Nome;
    }
}

// A renumbering that would leave two points with one name, or a name too long for its field, is
// refused as a whole: one message and no table changed.
TEST_F(IndicizzaGeneraAscii, UnaRinumerazioneCheConfonderebbeIPuntiERifiutataPrimaDiTutto) {
    struct Caso {
        const char* Nome;
        QString Prefisso, Modello;
        QString Messaggio;
    };
    // In the first case A would become 1 while the point already called 1 has no QUOTA1 and keeps
    // its name. In the second, C would become b3, which equals B3 once case is ignored. In the
    // third, PUNTOLUNGO fills the 10 characters by itself, so adding the 1 makes 11.
    const Caso casi[] = {
        {"il nuovo nome di un punto è quello di un punto fuori dal modello", "", "QUOTA1",
         "ATTENZIONE: Il nuovo nome 1 del punto alla linea 1 è il nome del punto alla linea 2, "
         "che non viene rinumerato!\nNessun punto è stato rinumerato."},
        {"le maiuscole non contano", "b", "QUOTA1",
         "ATTENZIONE: Il nuovo nome b3 del punto alla linea 3 è il nome del punto alla linea 4, "
         "che non viene rinumerato!\nNessun punto è stato rinumerato."},
        {"un nome più lungo del campo", "PUNTOLUNGO", "",
         "ATTENZIONE: Il nuovo nome PUNTOLUNGO1 del punto alla linea 1 supera i 10 caratteri del "
         "nome del punto!\nNessun punto è stato rinumerato."},
    };
    for (const Caso& caso : casi) {
        Ricomincia();
        Punti({{"A", 1, 1, {5}}, {"1", 2, 2, {}}, {"C", 3, 3, {7}}, {"B3", 4, 4, {}}});
        Linee({{"A", "1"}});
        Triangoli({{"A", "1", "C"}});
        // The snapshot covers the job's point tables together, so a change to the lines or
        // triangles before the refusal would show up too.
        const auto prima = Tabelle();
        EXPECT_FALSE(Rinumera(caso.Prefisso, caso.Modello)) << caso.Nome;
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio}) << caso.Nome;
        EXPECT_EQ(Tabelle(), prima) << caso.Nome;
    }
}

// Points, lines and triangles refer to each other by name, so renaming the points while one of the
// other tables cannot be opened would leave dangling references. The refusal has to come before
// the first name is changed.
TEST_F(IndicizzaGeneraAscii, LineeETriangoliSiApronoPrimaDiRinominareIPunti) {
    Punti({{"2", 1, 1, {5}}, {"1", 2, 2, {6}}});
    Linee({{"2", "1"}});
    Triangoli({{"2", "1", "2"}});
    const auto prima = Tabelle();
    const std::pair<const char*, const char*> occupate[] = {
        {".vec", "Attenzione: impossibile accedere all'archivio dei contorni"},
        {".vet", "Attenzione: impossibile accedere all'archivio dei triangoli"}};
    for (const auto& [estensione, messaggio] : occupate) {
        Ui.Messaggi.clear();
        // A second handle keeps the table busy. It lives for one pass of the loop, so .vec is free
        // again when .vet is tried; otherwise the contours message would come up a second time.
        Tabella altrove;
        ASSERT_TRUE(altrove.Apri(File(estensione)));
        EXPECT_FALSE(Rinumera(""));
        EXPECT_EQ(Testi(), QStringList{messaggio});
        EXPECT_EQ(Tabelle(), prima) << estensione;
    }

    // A job without lines has no line to update: the points and triangles are renumbered.
    ASSERT_TRUE(QFile::remove(File(".vec")));
    // Messages pile up in Ui, so they are cleared before the next run is judged by its own.
    Ui.Messaggi.clear();
    EXPECT_TRUE(Rinumera(""));
    EXPECT_EQ(Testi(), QStringList());
    EXPECT_EQ(Nomi(), (QStringList{"1", "2"}));
    EXPECT_EQ(TriangoliLetti(), QStringList{"1,2,1"});
    // The missing lines table must not be created as a side effect of the renumbering.
    EXPECT_FALSE(QFile::exists(File(".vec")));
}

// When the rewrite fails midway the old table must be back both on disk and in the caller's open
// Tabella, and the line V0-V1 must still name existing points.
TEST_F(IndicizzaGeneraAscii, UnaTabellaCheNonSiScriveRestaComEra) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // The 400 records make the table far larger than the 8192 limit set below, so the rewrite
    // cannot complete.
    for (int i = 0; i < 400; ++i)
        ScriviPunti(punti, {{QString("V%1").arg(i), double(i), 1, {5}}});
    ASSERT_TRUE(punti.Chiudi());
    Linee({{"V0", "V1"}});
    const auto prima = Tabelle();
    ASSERT_TRUE(punti.Apri(File(".vew")));
    bool fatto = true;
    {
        // The limit is confined to this block, so that it is lifted before the checks and the
        // closing of the table. Attivo is asserted because without a working limit the renumbering
        // would succeed and the test would prove nothing.
        const LimiteFile limite(8192);
        ASSERT_TRUE(limite.Attivo);
        fatto = RinumeraPunti(punti, "CAVA", "N", "");
    }
    EXPECT_FALSE(fatto);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].contains("Impossibile riscrivere")) << Testi()[0].toStdString();
    // The table the window holds is the one on file again.
    ASSERT_TRUE(punti.Aperta());
    EXPECT_EQ(punti.LeggiTesto(0, "NUM"), "V0");
    // The table is closed before the files are compared with the snapshot.
    punti.Chiudi();
    EXPECT_EQ(Tabelle(), prima);
}

// Labels and fields must be paired by position. A model called "nota bene" has a label that itself
// starts like a note's label, so telling elevations from notes by the text of the label would pick
// the wrong field.
TEST_F(IndicizzaGeneraAscii, LeChiaviSeguonoICampiPerPosizione) {
    IscriviLavoroInArchivio();
    Modelli(2);
    ScriviNomeModello("CAVA", "nota bene", "QUOTA1");
    ScriviNomeModello("CAVA", "Progetto", "QUOTA2");
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    QStringList voci, campi;
    for (const ChiaveIndicePunti& chiave : ChiaviIndicePunti(punti, "CAVA")) {
        voci << chiave.Voce;
        campi << chiave.Campo;
    }
    // After the five fixed entries each model gives two, its elevation under the model's name and
    // its note under the same name preceded by "Nota ".
    EXPECT_EQ(voci, (QStringList{"Annulla indici", "Nome punto", "Descrizione", "Coordinata Est",
                                 "Coordinata Nord", "nota bene", "Nota nota bene", "Progetto",
                                 "Nota Progetto"}));
    EXPECT_EQ(campi, (QStringList{"ORDINE", "NUM", "DESCRIZION", "EST", "NORD", "QUOTA1", "NOTA1",
                                  "QUOTA2", "NOTA2"}));
    punti.Chiudi();

    // The model named "nota ..." orders by its elevations.
    Punti({{"A", 1, 1, {30}}, {"B", 2, 2, {10}}, {"C", 3, 3, {20}}});
    // The notes are chosen to sort differently from the elevations: 30, 10, 20 give B, C, A, while
    // a, c, b give A, C, B. A key that used the wrong field could not pass both checks.
    Nota(0, "NOTA1", "a");
    Nota(1, "NOTA1", "c");
    Nota(2, "NOTA1", "b");
    ASSERT_TRUE(Indicizza("QUOTA1"));
    EXPECT_EQ(Nomi(), (QStringList{"B", "C", "A"}));
    ASSERT_TRUE(Indicizza("NOTA1"));
    EXPECT_EQ(Nomi(), (QStringList{"A", "C", "B"}));
}

// ORDINE keeps the position a point had before the first re-indexing, which is what lets "Annulla
// indici" undo later sorts by simply sorting on that field.
TEST_F(IndicizzaGeneraAscii, AnnullaIndiciRidaLOrdineDiPartenzaEINuoviPuntiInCoda) {
    Punti({{"3", 1, 1, {5}}, {"1", 3, 3, {5}}, {"2", 2, 2, {5}}});
    ASSERT_TRUE(Indicizza("NUM"));
    EXPECT_EQ(Nomi(), (QStringList{"1", "2", "3"}));
    // The points started as 3, 1, 2. Sorted by name, point 1 carries its old position 2, point 2
    // carries 3 and point 3 carries 1.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "ORDINE"), (QStringList{"2", "3", "1"}));
    // Sorting again by another field must not renumber ORDINE, or the starting order would be
    // lost; the sort on ORDINE further down checks this.
    ASSERT_TRUE(Indicizza("EST"));
    EXPECT_EQ(Nomi(), (QStringList{"3", "2", "1"}));
    // Points added after the first re-indexing come after the others.
    Punti({{"0", 9, 9, {5}}});
    ASSERT_TRUE(Indicizza("ORDINE"));
    EXPECT_EQ(Nomi(), (QStringList{"3", "1", "2", "0"}));
    const QByteArray dopo = ContenutoFile(File(".vew"));
    // Sorting what is already in order has to leave the file identical byte for byte.
    ASSERT_TRUE(Indicizza("ORDINE"));
    EXPECT_EQ(ContenutoFile(File(".vew")), dopo);
    EXPECT_EQ(Testi(), QStringList());
    // The working copy in the temporary folder must be gone after a successful run.
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "IND_XXX2.TMP"));

    // Indicizza then Rinumera names the points 1..n in the key's order.
    Linee({{"0", "3"}});
    ASSERT_TRUE(Indicizza("NORD"));
    ASSERT_TRUE(Rinumera("N"));
    EXPECT_EQ(Nomi(), (QStringList{"N1", "N2", "N3", "N4"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NORD"), (QStringList{"1.0", "2.0", "3.0", "9.0"}));
    EXPECT_EQ(LineeLette(), QStringList{"N4-N1"});
}

// Each failure is provoked at a different stage, told apart by the number in brackets in the
// message. Whatever the stage, the job's table must stay as it was and no working copy may remain.
TEST_F(IndicizzaGeneraAscii, UnaReindicizzazioneFallitaLasciaIPuntiComErano) {
    Punti({{"3", 1, 1, {5}}, {"1", 3, 3, {5}}});
    const QByteArray prima = ContenutoFile(File(".vew"));
    const QString copia = StatoCAD.CartellaTemporanea + "IND_XXX2.TMP";
    struct Caso {
        QString Ostacolo; // a folder in the way of a file the re-indexing writes
        QString Messaggio;
    };
    const Caso casi[] = {
        {copia, "Attenzione: errore durante l'indicizzazione dell'archivio (2)"},
    };
    for (const Caso& caso : casi) {
        Ui.Messaggi.clear();
        // A folder sitting at the path of the working copy prevents a file of that name from being
        // written.
        ASSERT_TRUE(QDir().mkpath(caso.Ostacolo));
        EXPECT_FALSE(Indicizza("NUM"));
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        EXPECT_EQ(ContenutoFile(File(".vew")), prima);
        // The folder has to go before the next check, since QFile::exists is true for a folder as
        // well.
        ASSERT_TRUE(QDir(caso.Ostacolo).removeRecursively());
        EXPECT_FALSE(QFile::exists(copia));
    }
    // The copy over the job's table, and its rename, failing as a full disk would.
    ProgrammaGuasto(0);
    // A run with no fault armed gives the number of file steps in a complete re-indexing. The last
    // two of them are then made to fail in turn.
    ASSERT_TRUE(Indicizza("NUM"));
    const int passi = PassiFileEseguiti();
    {
        // The counting run has really sorted the table, so the original bytes are put back before
        // the faults are tried.
        QFile tabella(File(".vew"));
        ASSERT_TRUE(tabella.open(QIODevice::WriteOnly | QIODevice::Truncate));
        tabella.write(prima);
    }
    for (const int passo : {passi - 1, passi}) {
        Ui.Messaggi.clear();
        ProgrammaGuasto(passo);
        EXPECT_FALSE(Indicizza("NUM"));
        // The fault is disarmed at once, so it cannot hit the file access of the checks.
        ProgrammaGuasto(0);
        EXPECT_EQ(Testi(),
                  QStringList{"Attenzione: errore durante l'indicizzazione dell'archivio (4)"});
        EXPECT_EQ(ContenutoFile(File(".vew")), prima);
        EXPECT_FALSE(QFile::exists(copia));
    }
    Ui.Messaggi.clear();
    // A field the table does not have fails at the first stage, with nothing rewritten.
    EXPECT_FALSE(Indicizza("MANCA"));
    EXPECT_EQ(Testi(),
              QStringList{"Attenzione: errore durante l'indicizzazione dell'archivio (1)"});
    EXPECT_EQ(ContenutoFile(File(".vew")), prima);
}

// An unknown elevation is exported as 999999.999 and not as an empty field. In the two layouts
// with notes there is one note per chosen model, so MURO, stored in NOTA2, is missing when QUOTA1
// alone is exported; the separator after the last note reads back as one more empty field.
TEST_F(IndicizzaGeneraAscii, EsportaNeiSeiFormati) {
    Modelli(2);
    Punti({{"P1", 100.5, 200, {12.35}}, {"P2", -0.25, 1234567.125, {7, 1.5}}});
    Nota(0, "NOTA1", "TREE");
    Nota(1, "NOTA2", "MURO");
    struct Caso {
        QStringList Modelli;
        int Formato;
        QList<QStringList> Righe;
    };
    const Caso casi[] = {
        {{"QUOTA1", "QUOTA2"},
         AsciiEstNordQuota,
         {{"100.5", "200", "12.35", "999999.999"}, {"-0.25", "1234567.125", "7", "1.5"}}},
        {{"QUOTA1"}, AsciiNordEstQuota, {{"200", "100.5", "12.35"}, {"1234567.125", "-0.25", "7"}}},
        {{"QUOTA1"},
         AsciiNumEstNordQuota,
         {{"P1", "100.5", "200", "12.35"}, {"P2", "-0.25", "1234567.125", "7"}}},
        {{"QUOTA2"},
         AsciiNumNordEstQuota,
         {{"P1", "200", "100.5", "999999.999"}, {"P2", "1234567.125", "-0.25", "1.5"}}},
        {{"QUOTA1"},
         AsciiVirgoleNota,
         {{"2", "P1", "100.5", "200", "12.35", "0", "TREE", ""},
          {"2", "P2", "-0.25", "1234567.125", "7", "0", "", ""}}},
        {{"QUOTA1", "QUOTA2"},
         AsciiBarreNota,
         {{"2", "P1", "100.5", "200", "12.35", "999999.999", "0", "TREE", "", ""},
          {"2", "P2", "-0.25", "1234567.125", "7", "1.5", "0", "", "MURO", ""}}},
    };
    for (const Caso& caso : casi)
        EXPECT_EQ(Esporta(caso.Modelli, caso.Formato), caso.Righe) << caso.Formato;
    // The file left by the last case is compared as raw text, because the csv reader would hide
    // differences in line ends and quoting.
    EXPECT_EQ(ContenutoFile(CartellaProgramma + "Punti.txt"),
              "2|P1|100.5|200|12.35|999999.999|0|TREE||\n"
              "2|P2|-0.25|1234567.125|7|1.5|0||MURO|\n");
}

// A model without a note field still takes its place among the notes. Otherwise the columns would
// shift and a note could be read as belonging to another model.
TEST_F(IndicizzaGeneraAscii, UnModelloSenzaNotaLasciaLaNotaVuota) {
    Punti({{"P1", 100.5, 200, {12.35}}});
    Nota(0, "NOTA1", "TREE");
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // The negative result is the one wanted here; the export below then finds the value 3 under
    // QUOTA2.
    ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", false, 0, 3), 0);
    EXPECT_EQ(RigheAsciiPunti(punti, {"QUOTA1", "QUOTA2"}, AsciiVirgoleNota),
              QStringList{"2,P1,100.5,200,12.35,3,0,TREE,,"});
}

TEST_F(IndicizzaGeneraAscii, UnaRigaLungaNonVieneTagliata) {
    Modelli(25);
    Punti({{"LUNGA", 1500000.125, 5000000.875, {}}});
    for (int m = 1; m <= 25; ++m)
        Nota(0, QString("NOTA%1").arg(m).toLatin1().constData(), "NOTA LUNGHISSIM");
    QStringList modelli;
    for (int m = 1; m <= 25; ++m)
        modelli << QString("QUOTA%1").arg(m);
    const QList<QStringList> righe = Esporta(modelli, AsciiVirgoleNota);
    ASSERT_EQ(righe.size(), 1);
    // Four leading fields, 25 elevations, the 0, 25 notes and the empty field after the final
    // separator make 56. The last note is therefore at index 4 + 25 + 1 + 24 = 54.
    ASSERT_EQ(righe[0].size(), 4 + 25 + 1 + 25 + 1);
    EXPECT_EQ(righe[0][54], "NOTA LUNGHISSIM");
    // The unknown elevations take 25 x 11 characters with their commas and the notes 25 x 16; with
    // the 32 of the leading fields, the 0 and the line end the row comes to 710.
    EXPECT_GT(ContenutoFile(CartellaProgramma + "Punti.txt").size(), 700);
}

// A failed export must keep the previous file whole, which rules out writing straight over it.
TEST_F(IndicizzaGeneraAscii, UnFileCheNonSiScriveLasciaIlPrecedente) {
    // Each row takes 31 bytes, 310 in all, well over the limit of 100 used below.
    for (int i = 0; i < 10; ++i)
        Punti({{QString("P%1").arg(i), 1500000.125 + i, 5000000.875, {100}}});
    const QString file = CartellaProgramma + "Punti.txt";
    {
        // The block closes the old file, and so flushes it, before the export starts.
        QFile vecchio(file);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio\n");
    }
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    bool scritto = true;
    {
        const LimiteFile limite(100);
        ASSERT_TRUE(limite.Attivo);
        scritto = GeneraFileAsciiPunti(punti, {"QUOTA1"}, AsciiNumEstNordQuota, file);
    }
    EXPECT_FALSE(scritto);
    EXPECT_EQ(ContenutoFile(file), "vecchio\n");
    // Hidden files are listed too, so that a partial file left next to the target would be
    // noticed.
    EXPECT_EQ(QDir(CartellaProgramma).entryList({"Punti*"}, QDir::Files | QDir::Hidden),
              QStringList{"Punti.txt"});
}
