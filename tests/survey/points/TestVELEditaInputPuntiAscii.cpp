// The ASCII point import without its page, on a job "CAVA" of the jobs archive: the cutting
// of a file into the fields of its layout, every layout's pass (fixed columns, Leica GSI 8
// and 16, programmable by columns and by separators, Geodimeter, geocentric against PROJ's
// cs2cs), the duplicate lookup and its index, the lines from the notes, the refused lines,
// the model chosen or added, the model-info row, and what stays as it was on a failure. The
// tables are read back with python3-dbfread.
#include "survey/points/VELEditaInputPuntiAscii.h"

#include "foundation/stringhe.h"
#include "platform/EspressioneXBase.h"
#include "platform/FileIni.h"
#include "support/Ambiente.h"
#include "support/ProcessoFiglio.h"
#include "support/ProgrammiEsterni.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELInputAsciiImpostazioni.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// A run of the system's python3 on one of the test scripts; its standard output.
QString Python(const QStringList& argomenti) {
    QProcess python;
    python.start("/usr/bin/python3", argomenti);
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Cuts a text with the fields NAME,TYPE,LEN,DEC given.
StagingAscii Taglia(const QByteArray& testo, const QStringList& campi, FormaStaging forma) {
    QList<DefinizioneCampo> definizione;
    for (const QString& c : campi) {
        const QStringList p = c.split(',');
        definizione.append({p[0], char(p[1][0].unicode()), p[2].toInt(), p[3].toInt()});
    }
    StagingAscii staging;
    staging.Carica(testo, definizione, forma);
    return staging;
}

QStringList Valori(const StagingAscii& s, int record) {
    QStringList valori;
    for (int c = 0; c < s.ContaCampi(); ++c)
        valori.append(s.Valore(record, c).toString());
    return valori;
}

class InputAscii : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        ASSERT_TRUE(QDir().mkpath(Cartella()));
    }

    QString Cartella() const { return CartellaProgramma + "Rilievi/"; }

    QString FileAscii(const QByteArray& contenuto, const QString& nome = "punti.txt") const {
        QFile file(Cartella() + nome);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
        return nome;
    }

    static void Impostazioni(std::initializer_list<std::pair<const char*, QString>> chiavi) {
        FileIni ini(FileImpostazioniRilievo());
        for (const auto& [chiave, valore] : chiavi)
            ini.ScriviTesto("INPUTASCII", chiave, valore);
    }

    // The import of the file into the existing model QUOTA1 (empty `strato`: a new model).
    RisultatoInputAscii Importa(int codice, const QString& file, QString strato = "QUOTA1",
                                std::function<void(RichiestaInputAscii&)> altro = {}) {
        RichiestaInputAscii richiesta;
        richiesta.Codice = codice;
        richiesta.Cartella = Cartella();
        richiesta.File = file;
        richiesta.Strato = strato;
        if (altro)
            altro(richiesta);
        return ImportaNeiPunti(richiesta, ImportaFileAscii);
    }

    // Each point as python3-dbfread reads it: NUM|EST|NORD|<model>|<note>.
    QStringList PuntiLetti(const QString& modello = "QUOTA1", const QString& nota = "NOTA1") const {
        QStringList righe;
        for (const auto& r : RecordDaFuori(File(".vew")))
            righe.append(QStringList{r["NUM"], r["EST"], r["NORD"], r[modello], r[nota]}.join('|'));
        return righe;
    }

    // The lines of the text windows shown so far.
    QStringList RigheFinestre() const {
        QStringList righe;
        for (const auto& finestra : Ui.FinestreTesto)
            righe += finestra.Righe;
        return righe;
    }
};

} // namespace

TEST(StagingAscii, TagliaLeRigheComeDBase) {
    // Comma-delimited: quoted texts keep their commas, missing fields are empty, extra ones
    // are dropped, texts are cut to their width; blank lines give no record but count.
    const StagingAscii d =
        Taglia("P1,100.5,\"A, B\",X\r\n\r\n  \r\nP2 , 7\nLUNGONOMEOLTRE,1,2,3\r\x1aP3,9\n",
               {"NUM,C,10,0", "EST,N,17,3", "NOTA,C,15,0"}, FormaStaging::Delimitata);
    ASSERT_EQ(d.ContaRecord(), 3);
    EXPECT_EQ(Valori(d, 0), (QStringList{"P1", "100.5", "A, B"}));
    EXPECT_EQ(Valori(d, 1), (QStringList{"P2", "7", ""}));
    EXPECT_EQ(Valori(d, 2), (QStringList{"LUNGONOMEO", "1", "2"}));
    EXPECT_EQ(d.Riga(1), 4);
    EXPECT_EQ(d.Riga(2), 5);
    EXPECT_EQ(d.Testo(1), "P2 , 7");
    // Fixed widths; a short line leaves the later fields empty.
    const StagingAscii f =
        Taglia("AB  12.5  X\nCD\n", {"NUM,C,4,0", "EST,N,6,1", "NOTA,C,3,0"}, FormaStaging::Fissa);
    ASSERT_EQ(f.ContaRecord(), 2);
    EXPECT_EQ(Valori(f, 0), (QStringList{"AB  ", "12.5  ", "X"}));
    EXPECT_EQ(Valori(f, 1), (QStringList{"CD", "", ""}));
    // A whole line is kept whole, however long.
    const QByteArray lunga(400, 'z');
    EXPECT_EQ(Taglia(lunga, {"RIGA,C,254,0"}, FormaStaging::RigaIntera).Valore(0, 0).size(), 400);
}

TEST(StagingAscii, INumeriComeLiTieneUnCampoNumerico) {
    const StagingAscii s =
        Taglia("1.23456,abc,,1e30,-0.0005,\"12\"",
               {"A,N,17,3", "B,N,17,3", "C,N,17,3", "D,N,17,3", "E,N,17,3", "F,N,17,3"},
               FormaStaging::Delimitata);
    const struct {
        int Campo;
        NumeroLetto::Stato Stato;
        double Valore;
    } casi[] = {{0, NumeroLetto::Valido, 1.235},  {1, NumeroLetto::NonValido, 0},
                {2, NumeroLetto::Vuoto, 0},       {3, NumeroLetto::NonValido, 0},
                {4, NumeroLetto::Valido, -0.001}, {5, NumeroLetto::Valido, 12}};
    for (const auto& caso : casi) {
        const NumeroLetto n = s.Numero(0, caso.Campo);
        EXPECT_EQ(n.Esito, caso.Stato) << caso.Campo;
        EXPECT_DOUBLE_EQ(n.Valore, caso.Valore) << caso.Campo;
    }
}

TEST(StagingAscii, DecodificaDeiTestiDelleImpostazioni) {
    const std::pair<const char*, QString> casi[] = {
        {"C0044", ","},     {"C0009", "\t"}, {"@@", "  "},         {"CIAO", "CIAO"}, {"aC59", "a;"},
        {"aC59b", "aC59b"}, {"C12", "\x0c"}, {"C0065C0066", "AB"}, {"#@C", "# C"}};
    for (const auto& [testo, atteso] : casi)
        EXPECT_EQ(DecodificaTestoAscii(testo), atteso) << testo;
}

TEST_F(InputAscii, UnPuntoSenzaNumeroInUnNuovoModelloEPoiLoStessoPunto) {
    const QString file = FileAscii("100.5,200.25,10.1,A\r\n");
    const QByteArray sorgente = ContenutoFile(Cartella() + file);
    RisultatoInputAscii r =
        Importa(0, file, QString(), [](RichiestaInputAscii& q) { q.PuntoSenzaNum = true; });
    EXPECT_TRUE(r.Modificato);
    EXPECT_EQ(r.Modello, "QUOTA2");
    EXPECT_EQ(PuntiLetti("QUOTA2", "NOTA2"), QStringList{"X1|100.5|200.25|10.1|A"});
    // The new point is unknown in the other model.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), QStringList{"999999.999"});
    for (const auto& info : RecordDaFuori(FileInfoLavoro()))
        if (info["CAMPO"] == "QUOTA2") {
            EXPECT_EQ(info["ORIGINE"], "A0");
            EXPECT_EQ(info["DESCR"],
                      "Input dal file ascii " + Cartella() + file + " con EST,NORD,QUOTA,NOTA");
            EXPECT_EQ(info["DATA"], TestoData(QDate::currentDate()));
        }
    EXPECT_TRUE(Ui.FinestreTesto.isEmpty());

    // Into the same model, which now holds data: the question, then the point is found.
    ScriviNomeModello("CAVA", "RILIEVO", "QUOTA2");
    FileAscii("100.5,200.25,11.5,B\r\n");
    const QByteArray prima = ContenutoFile(File(".vew"));
    Ui.Risposte.enqueue(IDNO);
    r = Importa(0, file, "RILIEVO");
    EXPECT_FALSE(r.Modificato);
    EXPECT_EQ(Testi().last(), "ATTENZIONE: Lo strato indicato contiene dei dati che potrebbero "
                              "essere sovrascritti! Continuare?");
    EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    Ui.Risposte.enqueue(IDYES);
    r = Importa(0, file, "RILIEVO");
    EXPECT_EQ(r.Resoconto.Nuovi, 0);
    EXPECT_EQ(r.Resoconto.Aggiornati, 1);
    EXPECT_EQ(PuntiLetti("QUOTA2", "NOTA2"), QStringList{"X1|100.5|200.25|11.5|B"});
    // Without the lookup, a second point at the same place.
    Ui.Risposte.enqueue(IDYES);
    r = Importa(0, file, "RILIEVO", [](RichiestaInputAscii& q) { q.EliminaDoppi = false; });
    EXPECT_EQ(PuntiLetti("QUOTA2", "NOTA2"),
              (QStringList{"X1|100.5|200.25|11.5|B", "1|100.5|200.25|11.5|B"}));
    EXPECT_FALSE(Ui.FinestreTesto.isEmpty());
    // The user's file is never written.
    FileAscii(sorgente);
    Ui.Risposte.enqueue(IDYES);
    Importa(0, file, "RILIEVO");
    EXPECT_EQ(ContenutoFile(Cartella() + file), sorgente);
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("INPUTASCII", "DirAscii"), Cartella());
    EXPECT_TRUE(ini.LeggiBooleano("INPUTASCII", "EliminarePuntiDoppi", false));
}

TEST_F(InputAscii, MillePuntiCasualiInOgniLayoutAColonne) {
    for (const int codice : {1, 2, 3, 4, 5, 6, 7, 15, 16}) {
        Ricomincia();
        const QString file = QStringLiteral("casuali%1.txt").arg(codice);
        Python({FileDatiTest("punti_ascii.py"), "scrivi", QString::number(codice),
                Cartella() + file, QString::number(codice)});
        const RisultatoInputAscii r = Importa(codice, file);
        EXPECT_EQ(r.Resoconto.Nuovi, 1000) << codice;
        EXPECT_TRUE(r.Resoconto.Scartate.isEmpty()) << codice;
        EXPECT_EQ(Python({FileDatiTest("punti_ascii.py"), "verifica", QString::number(codice),
                          File(".vew"), "QUOTA1", "NOTA1", QString::number(codice)}),
                  "OK")
            << codice;
    }
}

TEST_F(InputAscii, UnaCoordinataCheNonENumeroScartaLaRigaEUnaQuotaVuotaESconosciuta) {
    const QString file = FileAscii("P1,100,200,5,A\n"
                                   "P2,1O0,200,5,B\n"
                                   "P3,101,,5,C\n"
                                   "P4,102,202,,D\n"
                                   "P5,103,203,cinque,E\n"
                                   "P6,1e20,204,6,F\n"
                                   "P7,104,204,1234567,G\n");
    const RisultatoInputAscii r = Importa(2, file);
    EXPECT_EQ(PuntiLetti(), (QStringList{"P1|100.0|200.0|5.0|A", "P4|102.0|202.0|999999.999|D"}));
    QStringList righe;
    for (const RigaScartata& s : r.Resoconto.Scartate)
        righe.append(DescriviRigaScartata(s));
    EXPECT_EQ(righe, (QStringList{"Riga 2: coordinata Est non valida: P2,1O0,200,5,B",
                                  "Riga 3: manca la coordinata Nord: P3,101,,5,C",
                                  "Riga 5: quota non valida: P5,103,203,cinque,E",
                                  "Riga 6: coordinata Est non valida: P6,1e20,204,6,F",
                                  "Riga 7: valore troppo grande per la colonna QUOTA1: "
                                  "P7,104,204,1234567,G"}));
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Titolo, "Attenzione: sono stati rilevati i seguenti errori");
    EXPECT_EQ(Ui.FinestreTesto[0].Chiave, "PTERRORS_CAVA");
    for (const QString& riga : righe)
        EXPECT_TRUE(Ui.FinestreTesto[0].Righe.contains(riga)) << riga.toStdString();
}

// Fixed columns whose widths do not match the file (the dialog's proposal 15, 13, 13, 10,
// 15 on a file of widths 10, 17, 17, 17, 10): the North field ends in a decimal point and
// the elevation begins with the North's decimals, so each line is refused as cut by a
// column, and one message points to "Impostazioni"; with the file's widths every point is
// read. A note that begins with a digit against the elevation is no cut number.
TEST_F(InputAscii, ColonneCheNonCorrispondonoRifiutanoLeRighe) {
    const QByteArray file =
        "P1              1507589.669      5036480.000          100.250NOTA      \r\n"
        "P2              1507590.100      5036481.000          101.500NOTA      \r\n"
        "P3              1507591.200      5036482.000          102.7507AB       \r\n";
    ASSERT_TRUE(ScriviLarghezzeStrutturaAscii(15, {15, 13, 13, 10, 15}));
    RisultatoInputAscii r = Importa(15, FileAscii(file));
    EXPECT_EQ(r.Resoconto.Nuovi, 0);
    ASSERT_EQ(r.Resoconto.Scartate.size(), 3);
    EXPECT_EQ(DescriviRigaScartata(r.Resoconto.Scartate[0]),
              "Riga 1: coordinata Nord tagliata dal limite di colonna: " +
                  QString::fromLatin1(file.left(file.indexOf('\r'))));
    EXPECT_TRUE(PuntiLetti().isEmpty());
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_EQ(Testi()[0], "Attenzione: nessuna riga del file è stata importata (3 righe "
                          "rifiutate).\nLe colonne impostate potrebbero non corrispondere al "
                          "file: controllarle in \"Impostazioni\".\nI dati del lavoro non "
                          "sono stati modificati.");
    EXPECT_EQ(Ui.Righe.last(),
              "Righe lette: 3; punti importati: 0 (nuovi 0, aggiornati 0); righe rifiutate: 3");

    Ricomincia();
    ASSERT_TRUE(ScriviLarghezzeStrutturaAscii(15, {10, 17, 17, 17, 10}));
    r = Importa(15, FileAscii(file));
    EXPECT_TRUE(r.Resoconto.Scartate.isEmpty());
    EXPECT_EQ(PuntiLetti(), (QStringList{"P1|1507589.669|5036480.0|100.25|NOTA",
                                         "P2|1507590.1|5036481.0|101.5|NOTA",
                                         "P3|1507591.2|5036482.0|102.75|7AB"}));
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(Ui.Righe.last(),
              "Righe lette: 3; punti importati: 3 (nuovi 3, aggiornati 0); righe rifiutate: 0");
}

// Every point imported at elevation 0 (a column read from the wrong place) is told, with the
// layout's own remedy, counting each point imported once; a flat ground or a plane at one
// elevation other than 0, differing elevations, or a single point, say nothing.
TEST_F(InputAscii, TutteLeQuoteZeroLoDice) {
    const struct {
        const char* Contenuto;
        const char* Avviso;
    } casi[] = {
        {"A,1,1,0\nB,2,2,0\nC,3,3,0\nD,4,4,\n",
         "Attenzione: tutti i 3 punti importati hanno quota 0.\nIl formato scelto "
         "potrebbe non corrispondere al file."},
        // The closing line repeats the first point: three points imported, not four.
        {"A,1,1,0\nB,2,2,0\nC,3,3,0\nA,1,1,0\n",
         "Attenzione: tutti i 3 punti importati hanno quota 0.\nIl formato scelto "
         "potrebbe non corrispondere al file."},
        // A point imported again at its place counts with the elevation it keeps.
        {"A,1,1,5\nB,2,2,0\nC,3,3,0\nA,1,1,0\n",
         "Attenzione: tutti i 3 punti importati hanno quota 0.\nIl formato scelto "
         "potrebbe non corrispondere al file."},
        {"A,1,1,0\nB,2,2,0\nC,3,3,0\nA,1,1,7\n", nullptr},
        {"A,1,1,105\nB,2,2,105\nC,3,3,105\nD,4,4,105\n", nullptr},
        {"A,1,1,200.000\nB,9,2,200\nC,3,7,200.0\n", nullptr},
        {"A,1,1,0\nB,2,2,0.001\n", nullptr},
        {"A,1,1,5\n", nullptr},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Contenuto);
        Ricomincia();
        Importa(2, FileAscii(caso.Contenuto));
        EXPECT_EQ(Testi(), caso.Avviso ? QStringList{caso.Avviso} : QStringList());
    }
}

// The question before overwriting is asked whenever a point holds a value in the model,
// however many others lack one; a model of unknown elevations only is no data.
TEST_F(InputAscii, LaDomandaQuandoIlModelloHaDati) {
    Modelli(2);
    Punti({{"A", 1, 1, {10, 20}}, {"B", 2, 2, {11}}});
    const QString domanda = "ATTENZIONE: Lo strato indicato contiene dei dati che potrebbero "
                            "essere sovrascritti! Continuare?";
    const QString file = FileAscii("C,3,3,30\n");
    const QByteArray prima = ContenutoFile(File(".vew"));
    for (const char* modello : {"QUOTA1", "QUOTA2"}) {
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(IDNO);
        EXPECT_FALSE(Importa(2, file, modello).Modificato) << modello;
        EXPECT_EQ(Testi(), QStringList{domanda}) << modello;
        EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    }
    Modelli(3);
    Ui.Messaggi.clear();
    EXPECT_TRUE(Importa(2, file, "QUOTA3").Modificato);
    EXPECT_FALSE(Testi().contains(domanda));
}

// A name longer than the name column, or holding a control character (NUL among them), is
// refused with its line like a bad coordinate: no other reader sees a name the file did not
// hold. A point found at its place keeps its own name, so its file name is not in question.
TEST_F(InputAscii, NomiTroppoLunghiOConCaratteriDiControlloRifiutati) {
    Punti({{"ESISTE", 9, 9, {1}}});
    QByteArray contenuto = "P1,1,1,1\nNOMELUNGO11,2,2,2\nP";
    contenuto += '\0';
    contenuto += "X,3,3,3\nP\x01Y,4,4,4\nNOMELUNGO12,9,9,5\nDIECICAR10,6,6,6\n";
    const QString file = FileAscii(contenuto);
    Ui.Risposte.enqueue(IDYES);
    const RisultatoInputAscii r = Importa(2, file);
    QStringList righe;
    for (const RigaScartata& s : r.Resoconto.Scartate)
        righe << DescriviRigaScartata(s);
    EXPECT_EQ(righe,
              (QStringList{"Riga 2: nome più lungo del campo NUM (10 caratteri): NOMELUNGO11,2,2,2",
                           "Riga 3: nome con caratteri di controllo: P\\x00X,3,3,3",
                           "Riga 4: nome con caratteri di controllo: P\\x01Y,4,4,4"}));
    EXPECT_EQ(PuntiLetti(),
              (QStringList{"ESISTE|9.0|9.0|5.0|", "P1|1.0|1.0|1.0|", "DIECICAR10|6.0|6.0|6.0|"}));
    // The point found at its place keeps its name: two new points and one updated.
    EXPECT_EQ(Ui.Righe.last(),
              "Righe lette: 6; punti importati: 3 (nuovi 2, aggiornati 1); righe rifiutate: 3");
}

// The points check after an import names the points it wrote by their line of the file, the
// others by their row, in ascending order.
TEST_F(InputAscii, IlControlloNominaLeLineeDelFile) {
    Punti({{"2", 50, 50, {1}}});
    Ui.Risposte.enqueue(IDYES);
    Importa(2, FileAscii("A,1,1,1\n2,2,2,2\n\nB,4,4,4\n2,5,5,5\n"));
    const QStringList righe = RigheFinestre();
    const qsizetype primo = righe.indexOf("Punto con nome doppio alla linea 1");
    ASSERT_GE(primo, 0) << righe.join('\n').toStdString();
    EXPECT_EQ(righe.mid(primo, 3), (QStringList{"Punto con nome doppio alla linea 1",
                                                "Punto con nome doppio alla linea 2 del file",
                                                "Punto con nome doppio alla linea 5 del file"}));
}

// Esc during the pass, answered Sì, puts the points, the lines and the model names back as
// they were at Importa and says so; answered No, the import goes on.
TEST_F(InputAscii, EscDuranteLaLetturaRimetteTuttoComEra) {
    Impostazioni({{"ImportaCD", "1"},
                  {"CarattereC", "C"},
                  {"PosPunto", "1"},
                  {"PosEst", "2"},
                  {"PosNord", "3"},
                  {"PosQuota", "4"},
                  {"PosNota", "5"}});
    Punti({{"A", 100, 100, {1}}});
    Linee({{"A", "A", "D"}});
    QByteArray contenuto;
    for (int i = 1; i <= 10; ++i)
        contenuto += QStringLiteral("P%1,%1,1,%1,C\n").arg(i).toLatin1();
    const QString file = FileAscii(contenuto);
    const QMap<QString, QByteArray> prima = ContenutoTabellePunti(File(""));
    const QMap<QString, QString> nomi = LeggiNomiModelliArchivio("CAVA");
    Ui.TastiEsc.append({false, false, true});
    Ui.Risposte.enqueue(IDYES);
    const RisultatoInputAscii r = Importa(18, file, QString());
    EXPECT_TRUE(r.Interrotto);
    EXPECT_FALSE(r.Modificato);
    EXPECT_EQ(Testi(), QStringList{"Terminare l'operazione?"});
    EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
    EXPECT_EQ(LeggiNomiModelliArchivio("CAVA"), nomi);
    EXPECT_EQ(Ui.Righe.last(), "Importazione interrotta (tasto Esc) alla riga 3: 8 righe non "
                               "lette; punti non modificati");
    EXPECT_TRUE(Ui.FinestreTesto.isEmpty());
    EXPECT_FALSE(Ui.FinestraAttesa);

    Ui.TastiEsc.append({false, true});
    Ui.Risposte.enqueue(IDNO);
    EXPECT_EQ(
        Importa(18, FileAscii(contenuto + "P1,1,1,1,C\n", "chiuso.txt"), QString()).Resoconto.Nuovi,
        10);
    EXPECT_EQ(LineeDaFuori(File(".vec")).size(), 1 + 9 + 1);
    // The line closing the chain on its first point updates it: ten new points, one updated.
    EXPECT_EQ(Ui.Righe.last(),
              "Righe lette: 11; punti importati: 11 (nuovi 10, aggiornati 1); righe rifiutate: 0");
}

// An Esc at any poll of the import, from the reading of the file to the moment before its
// commit's record (the check of what it read and the commit's own poll, its temporaries
// written, included), is asked about and, answered Sì, leaves the jobs folder as it was, the
// jobs archive with it, and says so; one typed while the commit writes, the last poll, finds
// the import in the job and is handed to the editor, which asks about it.
TEST_F(InputAscii, OgniEscFinoAllaConfermaHaLaSuaRisposta) {
    Punti({{"A", 100, 100, {1}}});
    QByteArray contenuto;
    for (int i = 1; i <= 5; ++i)
        contenuto += QStringLiteral("P%1,%1,2,%1,N\n").arg(i).toLatin1();
    const QString file = FileAscii(contenuto);
    const QString lavori = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> prima = ContenutoTabelleModelli(File(""));
    const QMap<QString, QString> nomi = LeggiNomiModelliArchivio("CAVA");
    const QMap<QString, QByteArray> cartella = ContenutoCartella(lavori);
    // The polls of an import that goes through.
    for (int k = 0; k < 1000; ++k)
        Ui.TastiEsc.enqueue(false);
    const RisultatoInputAscii intera = Importa(2, file, QString());
    ASSERT_TRUE(intera.Modificato);
    EXPECT_FALSE(intera.EscDopoLaScrittura);
    const int polls = 1000 - int(Ui.TastiEsc.size());
    const QMap<QString, QByteArray> dopo = ContenutoCartella(lavori);
    // The pass polls at every line here, the check, the import and its commit after it.
    ASSERT_GT(polls, 5 + 4);
    QString ultimaFermata;
    for (int poll = 1; poll <= polls; ++poll) {
        SCOPED_TRACE(poll);
        RipristinaCartella(lavori, cartella);
        Ui.Messaggi.clear();
        Ui.Righe.clear();
        Ui.TastiEsc.clear();
        Ui.Risposte.clear();
        for (int k = 1; k < poll; ++k)
            Ui.TastiEsc.enqueue(false);
        Ui.TastiEsc.enqueue(true);
        Ui.Risposte.enqueue(IDYES); // stop
        const RisultatoInputAscii r = Importa(2, file, QString());
        EXPECT_FALSE(Ui.FinestraAttesa);
        if (poll == polls) {
            EXPECT_TRUE(r.Modificato);
            EXPECT_FALSE(r.Interrotto);
            EXPECT_TRUE(r.EscDopoLaScrittura);
            EXPECT_TRUE(Testi().isEmpty());
            EXPECT_EQ(DifferenzeCartella(ContenutoCartella(lavori), dopo), QStringList{});
            continue;
        }
        EXPECT_TRUE(r.Interrotto);
        EXPECT_FALSE(r.Modificato);
        EXPECT_FALSE(r.EscDopoLaScrittura);
        EXPECT_EQ(Testi(), QStringList{"Terminare l'operazione?"});
        EXPECT_EQ(ContenutoTabelleModelli(File("")), prima);
        EXPECT_EQ(LeggiNomiModelliArchivio("CAVA"), nomi);
        EXPECT_EQ(DifferenzeCartella(ContenutoCartella(lavori), cartella), QStringList{});
        ASSERT_FALSE(Ui.Righe.isEmpty());
        EXPECT_TRUE(Ui.Righe.last().startsWith("Importazione interrotta (tasto Esc) "))
            << Ui.Righe.last().toStdString();
        EXPECT_TRUE(Ui.Righe.last().endsWith("punti non modificati"));
        ultimaFermata = Ui.Righe.last();
    }
    // Past the pass, the whole file was read.
    EXPECT_EQ(ultimaFermata, "Importazione interrotta (tasto Esc) dopo la lettura di tutte le 5 "
                             "righe: punti non modificati");
}

// The job's copy of the points table is written while the pass appends the points, three
// records at a time here: an import across many blocks, one of whose points updates a point
// sent already, leaves the jobs folder as one that sends them all at its end; an Esc at any
// poll, in the middle of the pass or after it, and a failure at any file step leave it as it
// was, file by file.
TEST_F(InputAscii, LaCopiaScrittaDuranteLaLetturaComeQuellaScrittaAllaFine) {
    Punti({{"A", 100, 100, {1}}});
    QByteArray contenuto;
    for (int i = 1; i <= 40; ++i)
        contenuto += QStringLiteral("P%1,%1,2,%1,N\n").arg(i).toLatin1();
    contenuto += "Q3,3,2,7,M\n";
    const QString file = FileAscii(contenuto);
    const QString lavori = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> prima = ContenutoCartella(lavori);
    const auto importa = [&](int blocco) {
        return Importa(2, file, "QUOTA1",
                       [&](RichiestaInputAscii& q) { q.RighePerBloccoCopia = blocco; });
    };
    for (int k = 0; k < 1000; ++k)
        Ui.TastiEsc.enqueue(false);
    ASSERT_TRUE(importa(100000).Modificato);
    const int polls = 1000 - int(Ui.TastiEsc.size());
    const QMap<QString, QByteArray> allaFine = ContenutoCartella(lavori);
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1").mid(3, 1), QStringList{"7.0"});
    RipristinaCartella(lavori, prima);
    Ui.TastiEsc.clear();
    ASSERT_TRUE(importa(3).Modificato);
    EXPECT_EQ(DifferenzeCartella(ContenutoCartella(lavori), allaFine), QStringList{});
    ASSERT_GT(polls, 41);
    // The last poll comes once the commit has written the job
    // (OgniEscFinoAllaConfermaHaLaSuaRisposta).
    for (int poll = 1; poll < polls; ++poll) {
        SCOPED_TRACE(poll);
        RipristinaCartella(lavori, prima);
        Ui.TastiEsc.clear();
        for (int k = 1; k < poll; ++k)
            Ui.TastiEsc.enqueue(false);
        Ui.TastiEsc.enqueue(true);
        Ui.Risposte.enqueue(IDYES);
        EXPECT_TRUE(importa(3).Interrotto);
        EXPECT_EQ(DifferenzeCartella(ContenutoCartella(lavori), prima), QStringList{});
    }
    Ui.TastiEsc.clear();
    RipristinaCartella(lavori, prima);
    EXPECT_EQ(DifferenzeCartella(GuastoAOgniPasso("CAVA", [&] { return importa(3).Modificato; }),
                                 allaFine),
              QStringList{});
}

// The import into a new model, killed at each of its file steps in the jobs folder, the jobs
// archive's included (it names the new model): the job reopened holds all of it or none of
// it, the archive with it, byte for byte, and the opening names the import when it speaks.
TEST_F(InputAscii, UccisaAOgniPassoLasciaIlLavoroConLArchivioVecchioONuovo) {
    Punti({{"A", 100, 100, {1}}});
    const QString file = FileAscii("P1,1,2,3,N\nP2,4,5,6,M\n");
    const QString lavori = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> prima = ContenutoCartella(lavori);
    const auto importa = [&] {
        ImpostaSincronizzazione(false);
        Importa(2, file, QString());
    };
    ASSERT_EQ(EseguiInFiglio(importa), 0);
    const QMap<QString, QByteArray> dopo = ContenutoCartella(lavori);
    ASSERT_TRUE(DifferenzeCartella(prima, dopo).contains("DTMWORK.DBW"));
    EXPECT_EQ(LeggiNomiModelliArchivio("CAVA").value("QUOTA2"), "QUOTA2");
    int fermate = 0;
    for (int passo = 1;; ++passo) {
        SCOPED_TRACE(passo);
        ASSERT_LT(passo, 100);
        RipristinaCartella(lavori, prima);
        const int uscita = EseguiInFiglio([&] {
            ProgrammaGuasto(passo, ModoGuasto::Uscita, lavori);
            importa();
        });
        if (uscita == 0)
            break;
        ASSERT_EQ(uscita, CodiceUscitaGuasto);
        ++fermate;
        Ui.Messaggi.clear();
        ASSERT_TRUE(RecuperaLavoro("CAVA"));
        const QMap<QString, QByteArray> ora = ContenutoCartella(lavori);
        EXPECT_TRUE(ora == prima || ora == dopo)
            << DifferenzeCartella(ora, prima).join(' ').toStdString();
        for (const QString& testo : Testi())
            EXPECT_TRUE(testo.contains("(Importazione punti)")) << testo.toStdString();
    }
    EXPECT_GT(fermate, 3);
}

// Every layout with "Cancella i dati esistenti", on a job of three points: a file of which no
// line gives a point leaves the jobs folder as it was, byte for byte, and says so; a file with
// refused lines asks first, giving the points deleted, read and refused: No keeps the job as
// it was, Yes replaces its points with those read.
TEST_F(InputAscii, CancellareIDatiSoloSeQualcosaEImportatoEConConferma) {
    // A fixed-column line: the name in 10 characters, then East, North and elevation in 17.
    const auto fisse = [](const char* nome, const char* a, const char* b, const char* q) {
        return QByteArray(nome).leftJustified(10) + QByteArray(a).rightJustified(17) +
               QByteArray(b).rightJustified(17) + QByteArray(q).rightJustified(17) + "N\r\n";
    };
    // A line of the programmable layout by columns, at its default positions.
    const auto colonne = [](const char* nome, const char* e, const char* n, const char* q) {
        return QByteArray(nome).leftJustified(15) + QByteArray(e).rightJustified(13) +
               QByteArray(n).rightJustified(13) + QByteArray(q).rightJustified(10) + "N\r\n";
    };
    const QByteArray geocentrica = "G1,4389000.123,909000.456,4522000.789,N\r\n";
    const struct {
        int Codice;
        QByteArray Buone;  // two points
        QByteArray Guasta; // one line refused
    } casi[] = {
        {0, "100,200,5,A\n101,201,6,B\n", "1O2,202,7,C\n"},
        {1, "200,100,5,A\n201,101,6,B\n", "202,1O2,7,C\n"},
        {2, "P1,100,200,5,A\nP2,101,201,6,B\n", "P3,1O2,202,7,C\n"},
        {3, "P1,200,100,5,A\nP2,201,101,6,B\n", "P3,2O2,102,7,C\n"},
        {4, "100,200,5,x,P1,A\n101,201,6,x,P2,B\n", "102,202,7,x,P3,C,D\n"},
        {5, "200,100,5,x,P1,A\n201,101,6,x,P2,B\n", ",102,7,x,P3,C\n"},
        {6, "x,P1,100,200,5,x,A\nx,P2,101,201,6,x,B\n", "x,P3,102,2O2,7,x,C\n"},
        {7, "x,P1,200,100,5,x,A\nx,P2,201,101,6,x,B\n", "x,P3,202,102,7x,x,C\n"},
        {10,
         "110001+00000012 81..10+00123456 82..10-00654321 83..10+00012345\r\n"
         "110002+00000013 81..10+00200000 82..10+00300000 83..10+00001000\r\n",
         "110003+00000014 81..10+00400000 82..10+004O0000 83..10+00001000\r\n"},
        {11,
         "*110001+0000000000000012 81..10+0000000000123456 82..10+0000000000654321 "
         "83..10-0000000000012345\r\n"
         "*110002+0000000000000013 81..10+0000000000100000 82..10+0000000000100000 "
         "83..10-0000000000012345\r\n",
         "*110003+0000000000000014 81..10+00000000001O0000 82..10+0000000000100000 "
         "83..10-0000000000012345\r\n"},
        {15,
         fisse("P1", "100.000", "200.000", "5.000") + fisse("P2", "101.000", "201.000", "6.000"),
         "P3 102.000 202.000 7.000\r\n"},
        {16,
         fisse("P1", "200.000", "100.000", "5.000") + fisse("P2", "201.000", "101.000", "6.000"),
         "P3 202.000 102.000 7.000\r\n"},
        {17,
         colonne("P1", "100.000", "200.000", "5.000") +
             colonne("P2", "101.000", "201.000", "6.000"),
         colonne("P3", "1O2.000", "202.000", "7.000")},
        {18, "P1,100.000,200.000,5.000,A\nP2,101.000,201.000,6.000,B\n",
         "P3,102,500,202.000,7.000,C\n"},
        {19, "5=P1\n38=100\n37=200\n39=5\n5=P2\n38=101\n37=201\n39=6\n", "5=P3\n38=1O2\n37=202\n"},
        {20, geocentrica + "G2,4389001.123,909000.456,4522000.789,N\r\n",
         "G3,4389002.123,9O9000.456,4522000.789,N\r\n"},
        {21, geocentrica + "G2,1.0,0.0,0.0,N\r\n", "G3,1.0,O.0,0.0,N\r\n"},
    };
    ASSERT_EQ(std::size(casi), FormatiInputAscii().size());
    const auto cancella = [](RichiestaInputAscii& q) { q.CancellaDati = true; };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Codice);
        Ricomincia();
        Impostazioni({{"PosPunto", "1"},
                      {"PosEst", caso.Codice == 18 ? "2" : "16"},
                      {"PosNord", caso.Codice == 18 ? "3" : "29"},
                      {"PosQuota", caso.Codice == 18 ? "4" : "42"},
                      {"PosNota", caso.Codice == 18 ? "5" : "52"}});
        Punti({{"A", 1, 1, {1}}, {"B", 2, 2, {2}}, {"C", 3, 3, {3}}});
        const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);

        // Nothing imported: nothing deleted, no question, and the message says so.
        RisultatoInputAscii r = Importa(caso.Codice, FileAscii(caso.Guasta), "QUOTA1", cancella);
        EXPECT_FALSE(r.Modificato);
        EXPECT_EQ(r.Resoconto.Scartate.size(), 1);
        EXPECT_EQ(DifferenzeCartella(ContenutoCartella(GlobaliLavoro.CartellaLavori), prima),
                  QStringList());
        ASSERT_EQ(Testi().size(), 1);
        EXPECT_TRUE(Testi()[0].startsWith("Attenzione: nessuna riga del file è stata importata "
                                          "(1 righe rifiutate)."));
        EXPECT_TRUE(Testi()[0].endsWith("\nI dati del lavoro non sono stati modificati."));

        // Some lines refused: the question first, No keeps the job.
        const QString file = FileAscii(caso.Buone + caso.Guasta, "misto.txt");
        Ui.Messaggi.clear();
        Ui.Righe.clear();
        Ui.Risposte.enqueue(IDNO);
        r = Importa(caso.Codice, file, "QUOTA1", cancella);
        EXPECT_FALSE(r.Modificato);
        EXPECT_EQ(DifferenzeCartella(ContenutoCartella(GlobaliLavoro.CartellaLavori), prima),
                  QStringList());
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo,
                  "ATTENZIONE: punti letti dal file: 2; righe rifiutate: 1 (vedere l'elenco che "
                  "segue).\nCancellare i punti esistenti del lavoro (3) e sostituirli con i punti "
                  "letti?");
        // The account says what happened: the points were read, none was imported.
        ASSERT_EQ(Ui.Righe.size(), 1);
        EXPECT_TRUE(Ui.Righe[0].startsWith("Importazione annullata dopo la lettura di tutte le "))
            << Ui.Righe[0].toStdString();
        EXPECT_TRUE(Ui.Righe[0].endsWith(
            "righe (punti letti: 2; righe rifiutate: 1): punti non modificati"))
            << Ui.Righe[0].toStdString();
        ASSERT_FALSE(Ui.FinestreTesto.isEmpty());
        EXPECT_EQ(Ui.FinestreTesto.last().Righe.value(0), Ui.Righe[0]);

        // Yes: the two points read, and only they.
        Ui.Risposte.enqueue(IDYES);
        r = Importa(caso.Codice, file, "QUOTA1", cancella);
        EXPECT_TRUE(r.Modificato);
        EXPECT_EQ(RecordDaFuori(File(".vew")).size(), 2u);
        EXPECT_TRUE(Ui.Risposte.isEmpty());
    }
}

// A decimal comma under the programmable layout by separators with "," adds a field: the line
// is refused with its reason, never read as other coordinates; and a line short of a field
// the other lines hold is refused rather than read with its values shifted, in the
// comma-delimited layouts too. Lines that only lack their last fields, as all the file's
// lines do, are read.
TEST_F(InputAscii, UnCampoInPiuOInMenoRifiutaLaRiga) {
    Impostazioni({{"PosPunto", "1"},
                  {"PosEst", "2"},
                  {"PosNord", "3"},
                  {"PosQuota", "4"},
                  {"PosNota", "5"}});
    RisultatoInputAscii r = Importa(18, FileAscii("P1,1000.000,2000.000,100.000,T\n"
                                                  "P2,1000,500,2000.000,100.000,T\n"));
    EXPECT_EQ(PuntiLetti(), QStringList{"P1|1000.0|2000.0|100.0|T"});
    ASSERT_EQ(r.Resoconto.Scartate.size(), 1);
    EXPECT_EQ(DescriviRigaScartata(r.Resoconto.Scartate[0]),
              "Riga 2: 6 campi, più dei 5 impostati: una virgola decimale o un separatore dentro "
              "un valore sposterebbe i valori successivi: P2,1000,500,2000.000,100.000,T");
    EXPECT_EQ(Ui.Righe.last(),
              "Righe lette: 2; punti importati: 1 (nuovi 1, aggiornati 0); righe rifiutate: 1");

    // Alone in its file the line is refused all the same.
    Ricomincia();
    r = Importa(18, FileAscii("P2,1000,500,2000.000,100.000,T\n", "sola.txt"));
    EXPECT_EQ(r.Resoconto.Scartate.size(), 1);
    EXPECT_TRUE(PuntiLetti().isEmpty());

    // A value missing in the middle of a comma-delimited line.
    Ricomincia();
    r = Importa(2,
                FileAscii("P1,100,200,5,A\nP2,101,201,6,B\nP3,102,7\nP4,103,203,8\n", "corta.txt"));
    EXPECT_EQ(PuntiLetti(),
              (QStringList{"P1|100.0|200.0|5.0|A", "P2|101.0|201.0|6.0|B", "P4|103.0|203.0|8.0|"}));
    ASSERT_EQ(r.Resoconto.Scartate.size(), 1);
    EXPECT_EQ(DescriviRigaScartata(r.Resoconto.Scartate[0]),
              "Riga 3: 3 campi, mentre le altre righe del file ne hanno 5: un valore mancante "
              "sposterebbe i valori successivi: P3,102,7");

    // A file of points without elevation: every line short of it, none refused.
    Ricomincia();
    r = Importa(2, FileAscii("P1,100,200\nP2,101,201\n", "piani.txt"));
    EXPECT_TRUE(r.Resoconto.Scartate.isEmpty());
    EXPECT_EQ(PuntiLetti(),
              (QStringList{"P1|100.0|200.0|999999.999|", "P2|101.0|201.0|999999.999|"}));
}

// The point files of tests/data/punti, each imported in every layout that reads its order of
// fields: NUM,EST,NORD,QUOTA,NOTA by commas and the programmable layout by separators with
// positions 1 to 5. The points stored, read back by dbfread, and the lines refused equal the
// table, written from what the build before the field-count rules read wherever that was
// right: a separator that ends the line, a spreadsheet's empty columns, CRLF, a BOM,
// Windows-1252 and a field book of 12 fields read as the plain file. Each refusal names its
// rule; a decimal comma is never stored as a coordinate.
TEST_F(InputAscii, FileDiPuntiDelleProveComeLaTabella) {
    // The fixtures' plain points: P01 to P26 on the national grid.
    const auto base = [](int da, int a) {
        const double frazioni[] = {0, .125, .25, .375, .5, .625, .75, .875};
        const auto numero = [](double v) {
            const QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
            return t.contains('.') ? t : t + ".0";
        };
        QStringList punti;
        for (int i = da; i <= a; ++i)
            punti.append(QStringList{QStringLiteral("P%1").arg(i, 2, 10, QChar('0')),
                                     numero(1500000 + i * 10 + frazioni[i % 8]),
                                     numero(5000000 + i * 20 + frazioni[(i + 3) % 8]),
                                     numero(100 + i + frazioni[(i + 5) % 8]),
                                     QStringLiteral("S%1").arg(i, 2, 10, QChar('0'))}
                             .join('|'));
        return punti;
    };
    const QStringList tutti = base(1, 26), libretto = base(1, 8);
    const QStringList librettoSenza5 = base(1, 4) + base(6, 8);
    QStringList senzaNotaPari = tutti;
    for (qsizetype i = 1; i < senzaNotaPari.size(); i += 2)
        senzaNotaPari[i].chop(3);
    const QStringList accenti{"A1|1500001.5|5000001.25|101.75|Città",
                              "A2|1500002.5|5000002.25|102.75|Perché",
                              "A3|1500003.5|5000003.25|103.75|Più € su"};
    const QStringList decimale{"P1|1000.0|2000.0|100.0|T", "P3|1001.0|2001.0|101.0|T",
                               "P4|1002.0|2002.0|102.0|T"};
    const QString inPiuFisso = "più di 5 campi separati da virgole (una virgola decimale o un "
                               "testo con virgole fuori dalle virgolette)";
    const QString inPiu = "%1 campi, più dei %2 impostati: una virgola decimale o un separatore "
                          "dentro un valore sposterebbe i valori successivi";
    const QString inPiuDelFile = "13 campi, più dei 12 delle altre righe del file: una virgola "
                                 "decimale o un separatore dentro un valore sposterebbe i valori "
                                 "successivi";
    const struct {
        const char* File;
        int Codice;
        const char* Separatore; // of the programmable layout
        QStringList Punti;
        QString Regola;        // the rule that refuses lines, for the reader
        QStringList Rifiutate; // "Riga n: reason"
    } casi[] = {
        {"base.txt", 2, "", tutti, {}, {}},
        {"base.txt", 18, ",", tutti, {}, {}},
        {"virgola_finale.txt", 2, "", tutti, {}, {}},
        {"virgola_finale.txt", 18, ",", tutti, {}, {}},
        {"colonne_vuote.txt", 2, "", tutti, {}, {}},
        {"colonne_vuote.txt", 18, ",", tutti, {}, {}},
        {"crlf_virgola_finale.txt", 2, "", tutti, {}, {}},
        {"crlf_virgola_finale.txt", 18, ",", tutti, {}, {}},
        {"puntoevirgola_finale.txt", 18, ";", tutti, {}, {}},
        {"tab_finale.txt", 18, "C0009", tutti, {}, {}},
        {"note_mancanti.txt", 2, "", senzaNotaPari, {}, {}},
        {"note_mancanti.txt", 18, ",", senzaNotaPari, {}, {}},
        {"bom_utf8.txt", 2, "", accenti, {}, {}},
        {"bom_utf8.txt", 18, ",", accenti, {}, {}},
        {"windows1252.txt", 2, "", accenti, {}, {}},
        {"windows1252.txt", 18, ",", accenti, {}, {}},
        {"libretto_12_campi.txt", 18, ",", libretto, {}, {}},
        {"libretto_12_campi.txt",
         2,
         "",
         {},
         "layout fisso: valori oltre i suoi 5 campi",
         {"Riga 1: " + inPiuFisso, "Riga 2: " + inPiuFisso, "Riga 3: " + inPiuFisso,
          "Riga 4: " + inPiuFisso, "Riga 5: " + inPiuFisso, "Riga 6: " + inPiuFisso,
          "Riga 7: " + inPiuFisso, "Riga 8: " + inPiuFisso}},
        {"libretto_virgola_decimale.txt",
         18,
         ",",
         librettoSenza5,
         "virgola decimale in un libretto di 12 campi",
         {"Riga 5: " + inPiuDelFile}},
        {"virgola_decimale.txt",
         18,
         ",",
         decimale,
         "virgola decimale tra righe di 5 campi",
         {"Riga 2: " + inPiu.arg(6).arg(5)}},
        {"virgola_decimale.txt",
         2,
         "",
         decimale,
         "layout fisso: virgola decimale",
         {"Riga 2: " + inPiuFisso}},
        {"virgola_finale_e_decimale.txt",
         18,
         ",",
         {decimale[0], decimale[1]},
         "virgola decimale tra righe che finiscono col separatore",
         {"Riga 2: " + inPiu.arg(6).arg(5)}},
        {"virgola_finale_e_decimale.txt",
         2,
         "",
         {decimale[0], decimale[1]},
         "layout fisso: virgola decimale",
         {"Riga 2: " + inPiuFisso}},
        {"virgola_decimale_sola.txt",
         18,
         ",",
         {},
         "una sola riga, con più campi di quelli impostati",
         {"Riga 1: " + inPiu.arg(6).arg(5)}},
        {"virgola_decimale_sola.txt",
         2,
         "",
         {},
         "layout fisso: virgola decimale",
         {"Riga 1: " + inPiuFisso}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(QStringLiteral("%1 in %2 %3")
                         .arg(caso.File)
                         .arg(caso.Codice)
                         .arg(caso.Regola)
                         .toStdString());
        Ricomincia();
        Impostazioni({{"Separ1", caso.Separatore},
                      {"PosPunto", "1"},
                      {"PosEst", "2"},
                      {"PosNord", "3"},
                      {"PosQuota", "4"},
                      {"PosNota", "5"}});
        const RisultatoInputAscii r =
            Importa(caso.Codice, FileAscii(ContenutoFile(FileDatiTest("punti/") + caso.File)));
        EXPECT_EQ(PuntiLetti(), caso.Punti);
        QStringList rifiutate;
        for (const RigaScartata& s : r.Resoconto.Scartate)
            rifiutate.append(QStringLiteral("Riga %1: %2").arg(s.Riga).arg(s.Motivo));
        EXPECT_EQ(rifiutate, caso.Rifiutate);
        EXPECT_EQ(caso.Regola.isEmpty(), caso.Rifiutate.isEmpty());
    }

    // The random points of punti_ascii.py under the programmable layout, as by commas.
    Ricomincia();
    Impostazioni({{"Separ1", ","}});
    Python({FileDatiTest("punti_ascii.py"), "scrivi", "2", Cartella() + "casuali.txt", "2"});
    const RisultatoInputAscii r = Importa(18, "casuali.txt");
    EXPECT_EQ(r.Resoconto.Nuovi, 1000);
    EXPECT_TRUE(r.Resoconto.Scartate.isEmpty());
    EXPECT_EQ(Python({FileDatiTest("punti_ascii.py"), "verifica", "2", File(".vew"), "QUOTA1",
                      "NOTA1", "2"}),
              "OK");
}

TEST_F(InputAscii, CancellareIDatiTieneIlModelloScelto) {
    Modelli(3);
    Punti({{"A", 1, 1, {1, 2, 3}}, {"B", 2, 2, {4, 5, 6}}});
    ScriviNomeModello("CAVA", "TERRENO", "QUOTA3");
    const QString file = FileAscii("P1,10,20,30,N\n");
    const RisultatoInputAscii r =
        Importa(2, file, "TERRENO", [](RichiestaInputAscii& q) { q.CancellaDati = true; });
    EXPECT_EQ(r.Modello, "QUOTA3");
    EXPECT_EQ(CampiDaFuori(File(".vew")).filter(QRegularExpression("^QUOTA")),
              (QStringList{"QUOTA1", "QUOTA3"}));
    EXPECT_EQ(PuntiLetti("QUOTA3", "NOTA3"), QStringList{"P1|10.0|20.0|30.0|N"});
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), QStringList{"999999.999"});
}

TEST_F(InputAscii, UnImportCheFallisceRimetteSoloIlProprioInizio) {
    Punti({{"A", 1, 1, {1}}, {"B", 2, 2, {4}}});
    const QByteArray prima = ContenutoFile(File(".vew"));
    // A model column that STRUCT.INF defines wrongly: the new model cannot be added.
    FileIni(CartellaProgramma + "STRUCT.INF").ScriviTesto("PUNTI", "C5", "QUOTA1,N,999,3");
    const QString file = FileAscii("P1,10,20,30,N\n");
    const RisultatoInputAscii r =
        Importa(2, file, QString(), [](RichiestaInputAscii& q) { q.CancellaDati = true; });
    EXPECT_FALSE(r.Modificato);
    EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    EXPECT_FALSE(QFile::exists(StatoCAD.CartellaTemporanea + "IMP_ASC.VEW"));
    // A Geodimeter layout without an item in position 1 is refused before any change.
    Impostazioni({{"PosPunto", "2"}});
    Ui.Messaggi.clear();
    EXPECT_FALSE(Importa(19, FileAscii("5=101\n38=1\n37=2\n")).Modificato);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: deve esistere un dato in posizione 1"});
    EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    // As is a programmable layout whose factor is no number above zero.
    Impostazioni({{"FattNord", "0"}});
    Ui.Messaggi.clear();
    EXPECT_FALSE(Importa(18, FileAscii("P1,1,2,3\n")).Modificato);
    EXPECT_EQ(Testi(),
              QStringList{"Attenzione: il fattore moltiplicativo deve essere maggiore di zero"});
    EXPECT_EQ(ContenutoFile(File(".vew")), prima);
    // And a file or folder that does not exist.
    Ui.Messaggi.clear();
    EXPECT_FALSE(Importa(2, "manca.txt").Modificato);
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: Il lavoro specificato non esiste"});
}

TEST_F(InputAscii, LeicaGsi8) {
    ImpostazioniLeica leica;
    ScriviImpostazioniLeica(leica);
    const QString file =
        FileAscii("410001+00000001 42....+00000000 43....+00000000\r\n"
                  "110001+00000012 81..10+00123456 82..10-00654321 83..10+00012345\r\n"
                  "110002+0000A101 81..10+00200000 82..10+00300000 83..10+00001000\r\n"
                  "110003+00000014 81..10+00400000 82..10+00400000\r\n"
                  "110004+00000015 81..10+00500X00 82..10+00500000 83..10+00005000\r\n");
    const RisultatoInputAscii r = Importa(10, file);
    // The point without its elevation word is a point of unknown elevation, as in every
    // layout, and is listed as such; the one with a letter is refused; the line of codes 41 to
    // 43 is no point.
    EXPECT_EQ(PuntiLetti(), (QStringList{"12|123.456|-654.321|12.345|", "A101|200.0|300.0|1.0|",
                                         "14|400.0|400.0|999999.999|"}));
    ASSERT_EQ(r.Resoconto.PuntiSenzaQuota.size(), 1);
    EXPECT_EQ(r.Resoconto.PuntiSenzaQuota[0].Riga, 4);
    EXPECT_EQ(r.Resoconto.PuntiSenzaQuota[0].Testo, "14");
    ASSERT_EQ(r.Resoconto.Scartate.size(), 1);
    EXPECT_EQ(r.Resoconto.Scartate[0].Riga, 5);

    // A file whose point lines never hold 83: the elevation from position 26, the value of
    // the ninth word, as in the record 11 21 22 31 51 87 81 82 83.
    Ricomincia();
    const QString senza83 =
        FileAscii("110001+00000007 21.324+17920860 22.324+09123450 31..00+00012345 51....+00000000 "
                  "87..10+00001500 81..10+00111000 82..10+00222000 88..10+00001234\r\n",
                  "senza83.txt");
    Importa(10, senza83);
    EXPECT_EQ(PuntiLetti(), QStringList{"7|111.0|222.0|1.234|"});
    // The decimals of the settings.
    ScriviImpostazioniLeica({2, 1});
    Ricomincia();
    Importa(10, file);
    EXPECT_EQ(PuntiLetti().value(0), "12|1234.56|-6543.21|1234.5|");
}

TEST_F(InputAscii, LeicaGsi16) {
    const QString file =
        FileAscii("*110001+0000000000000012 81..10+0000000000123456 82..10+0000000000654321 "
                  "83..10-0000000000012345 71....+0000000000 ABC\r\n"
                  "*110002+00000000000000A7 81..10+0000000000100000 82..10+0000000000100000\r\n");
    const RisultatoInputAscii r = Importa(11, file);
    EXPECT_EQ(PuntiLetti(),
              (QStringList{"12|123.456|654.321|-12.345|ABC", "A7|100.0|100.0|999999.999|"}));
    EXPECT_TRUE(r.Resoconto.Scartate.isEmpty());
    // Every line is a new point, even at a place already held.
    Importa(11, file);
    EXPECT_EQ(PuntiLetti().size(), 4);
}

TEST_F(InputAscii, ProgrammabileASeparatori) {
    Impostazioni({{"Separ1", "@"},
                  {"Separ2", ";"},
                  {"Elimina1", "#"},
                  {"PosPunto", "1"},
                  {"PosEst", "2"},
                  {"PosNord", "3"},
                  {"PosQuota", "4"},
                  {"PosNota", "5"},
                  {"RipetiUltimaNota", "="}});
    Importa(18, FileAscii("#P1# 100;200 5\n"
                          "P2 101;201 6 A\n"
                          "P3 102;202 7 =\n"
                          "P4 103;203 8 =\n"
                          "P5 104;204 9 B\n"));
    EXPECT_EQ(PuntiLetti(),
              (QStringList{"P1|100.0|200.0|5.0|", "P2|101.0|201.0|6.0|A", "P3|102.0|202.0|7.0|A",
                           "P4|103.0|203.0|8.0|A", "P5|104.0|204.0|9.0|B"}));
    // Prefixes, skipped lines and factors.
    Ricomincia();
    // Lines beginning with a blank: the first field before it is empty.
    Impostazioni({{"RigheInput", "1"},
                  {"SiInizio1", "@P"},
                  {"SaltareNRighe", "1"},
                  {"FattEst", "2"},
                  {"FattQuota", "0.5"},
                  {"PosPunto", "2"},
                  {"PosEst", "3"},
                  {"PosNord", "4"},
                  {"PosQuota", "5"},
                  {"PosNota", "6"}});
    Importa(18, FileAscii(" P0 1;1 1\n"
                          " P1 1;1 1\n"
                          "XP2 2;2 2\n"
                          " P3 3;3 3\n",
                          "filtro.txt"));
    EXPECT_EQ(PuntiLetti(), (QStringList{"P1|2.0|1.0|0.5|", "P3|6.0|3.0|1.5|"}));
}

TEST_F(InputAscii, ContorniEDiscontinuitaDalleNote) {
    Impostazioni({{"ImportaCD", "1"},
                  {"CarattereC", "C"},
                  {"CarattereD", "D"},
                  {"PosPunto", "1"},
                  {"PosEst", "2"},
                  {"PosNord", "3"},
                  {"PosQuota", "4"},
                  {"PosNota", "5"}});
    const QString file = FileAscii("P1,1,1,10,C\nP2,2,1,11,C\nP3,3,1,12,D\nP4,4,1,13\n"
                                   "P5,5,1,14,C\nP6,6,1,15,X\n");
    Importa(18, file);
    const auto linee = [&] {
        QStringList righe;
        for (const auto& r : RecordDaFuori(File(".vec")))
            righe.append(
                QStringList{r["PA"], r["PB"], r["TPL"], r["QUOTA"], r["XA"], r["ZB"]}.join('|'));
        return righe;
    };
    EXPECT_EQ(linee(), (QStringList{"P1|P2|C|QUOTA1|1.0|11.0", "P2|P3|D|QUOTA1|2.0|12.0"}));
    // Again: the two records are updated, none added.
    Ui.Risposte.enqueue(IDYES);
    Importa(18, file);
    EXPECT_EQ(linee(), (QStringList{"P1|P2|C|QUOTA1|1.0|11.0", "P2|P3|D|QUOTA1|2.0|12.0"}));
    EXPECT_EQ(PuntiLetti().size(), 6);
}

TEST_F(InputAscii, ProgrammabileAColonneSaltaLaRigaSenzaUnNumeroEProsegue) {
    Impostazioni({{"PosPunto", "1"},
                  {"DimPunto", "4"},
                  {"PosEst", "5"},
                  {"DimEst", "6"},
                  {"PosNord", "11"},
                  {"DimNord", "6"},
                  {"PosQuota", "17"},
                  {"DimQuota", "5"},
                  {"PosNota", "22"},
                  {"DimNota", "4"}});
    const RisultatoInputAscii r = Importa(17, FileAscii("P1  100.0 200.0 10.0 N1\n"
                                                        "P2\n"
                                                        "P3  300.0 400.0 30.0 N3\n"));
    EXPECT_EQ(PuntiLetti(), (QStringList{"P1|100.0|200.0|10.0|N1", "P3|300.0|400.0|30.0|N3"}));
    EXPECT_TRUE(Testi().isEmpty());
    ASSERT_EQ(r.Resoconto.Scartate.size(), 1);
    EXPECT_EQ(DescriviRigaScartata(r.Resoconto.Scartate[0]), "Riga 2: manca la coordinata Est: P2");
}

TEST_F(InputAscii, Geodimeter) {
    Importa(19, FileAscii("5=101\n38=100.000\n37=200.000\n39=50.000\n4=TREE\n"
                          "5=102\n38=101.000\n37=201.000\n"));
    EXPECT_EQ(PuntiLetti(),
              (QStringList{"101|100.0|200.0|50.0|TREE", "102|101.0|201.0|999999.999|"}));
    // East as the start code.
    Ricomincia();
    Impostazioni({{"PosPunto", "2"}, {"PosEst", "1"}});
    Importa(19, FileAscii("38=1\n5=A\n37=2\n38=3\n37=4\n5=B\n"));
    EXPECT_EQ(PuntiLetti(), (QStringList{"A|1.0|2.0|999999.999|", "B|3.0|4.0|999999.999|"}));
}

TEST_F(InputAscii, GeocentricheComeProj) {
    // Three points near Padova, the second line of code 21 one metre along X.
    const double x = 4389000.123, y = 909000.456, z = 4522000.789;
    const QByteArray righe = QStringLiteral("1,%1,%2,%3,BASE\r\n2,1.0,0.0,0.0,N\r\n")
                                 .arg(x, 0, 'f', 3)
                                 .arg(y, 0, 'f', 3)
                                 .arg(z, 0, 'f', 3)
                                 .toLatin1();
    Importa(21, FileAscii(righe));
    const auto cs2cs = [](double a, double b, double c) {
        return Cs2cs(
            {"+proj=geocent", "+datum=WGS84", "+to", "+proj=utm", "+zone=32", "+datum=WGS84"}, a, b,
            c);
    };
    const auto punti = RecordDaFuori(File(".vew"));
    ASSERT_EQ(punti.size(), 2);
    const std::vector<double> attesi[] = {cs2cs(x, y, z), cs2cs(x + 1, y, z)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(punti[i]["NUM"], QString::number(i + 1));
        ASSERT_EQ(attesi[i].size(), 3u);
        EXPECT_NEAR(punti[i]["EST"].toDouble(), attesi[i][0], 0.001);
        EXPECT_NEAR(punti[i]["NORD"].toDouble(), attesi[i][1], 0.001);
        EXPECT_NEAR(punti[i]["QUOTA1"].toDouble(), attesi[i][2], 0.002);
    }
    // Code 20: every line absolute; a point found keeps the file's name.
    Ui.Risposte.enqueue(IDYES);
    Importa(20, FileAscii(QStringLiteral("P9,%1,%2,%3,N\r\n")
                              .arg(x, 0, 'f', 3)
                              .arg(y, 0, 'f', 3)
                              .arg(z, 0, 'f', 3)
                              .toLatin1(),
                          "gps.txt"));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"P9", "2"}));
}

TEST_F(InputAscii, LIndiceTrovaIlRecordDellaRicercaLineare) {
    // Equal positions, a rewritten row, positions at the rounding half, negative zero.
    Punti({{"A", 1.0004, 2},
           {"B", 1.001, 2},
           {"C", 5, 5},
           {"D", 1.001, 2},
           {"E", -0.0, 0},
           {"F", 100.0625, 7}});
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    IndicePosizioniPunti indice(punti);
    const auto lineare = [&](double e, double n) {
        EspressioneXBase condizione;
        EXPECT_TRUE(condizione.Analizza(IndicePosizioniPunti::Condizione(e, n), punti));
        return punti.Trova(condizione);
    };
    const auto confronta = [&] {
        for (const auto& [e, n] :
             std::initializer_list<std::pair<double, double>>{{1.0005, 2},
                                                              {1.001, 2},
                                                              {1.0014, 2},
                                                              {5, 5},
                                                              {0, 0},
                                                              {-0.0001, 0.0001},
                                                              {100.0625, 7},
                                                              {100.063, 7},
                                                              {100.062, 7},
                                                              {9, 9}})
            EXPECT_EQ(indice.Cerca(e, n), lineare(e, n)) << e << " " << n;
    };
    confronta();
    ASSERT_TRUE(punti.ScriviReale(1, "EST", 5));
    ASSERT_TRUE(punti.ScriviReale(1, "NORD", 5));
    indice.Aggiorna(1);
    const int nuova = punti.Aggiungi();
    ASSERT_TRUE(punti.ScriviReale(nuova, "EST", 1.001));
    ASSERT_TRUE(punti.ScriviReale(nuova, "NORD", 2));
    indice.Aggiorna(nuova);
    confronta();
    EXPECT_EQ(indice.Cerca(1.001, 2), 3);
    punti.Abbandona(); // the changes were for the index alone
}

namespace {

// A table written byte by byte, as another program may write it: numeric fields 17 wide with
// the decimals given, every text right-justified in its field.
void TabellaGrezza(const QString& percorso, const QList<std::pair<const char*, int>>& campi,
                   const QList<QList<QByteArray>>& righe) {
    QByteArray file(32, '\0');
    file[0] = 0x03;
    const qint32 record = qint32(righe.size());
    std::memcpy(file.data() + 4, &record, 4);
    const quint16 intestazione = quint16(32 + 32 * campi.size() + 1),
                  lunghezza = quint16(1 + 17 * campi.size());
    std::memcpy(file.data() + 8, &intestazione, 2);
    std::memcpy(file.data() + 10, &lunghezza, 2);
    for (const auto& [nome, decimali] : campi) {
        QByteArray descrittore(32, '\0');
        descrittore.replace(0, qsizetype(std::strlen(nome)), nome);
        descrittore[11] = 'N';
        descrittore[16] = 17;
        descrittore[17] = char(decimali);
        file += descrittore;
    }
    file += '\x0D';
    for (const QList<QByteArray>& riga : righe) {
        file += ' ';
        for (const QByteArray& testo : riga)
            file += testo.rightJustified(17, ' ', true);
    }
    file += '\x1A';
    QFile scritto(percorso);
    ASSERT_TRUE(scritto.open(QIODevice::WriteOnly));
    scritto.write(file);
}

} // namespace

TEST_F(InputAscii, LIndiceDaiByteDelleCoordinateComeLaRicercaLineare) {
    // Positions as the tables write them and as another program may: other decimal counts,
    // blanks, "-0.000", leading zeros, more than 15 digits, numbers no field's width holds.
    const QList<QByteArray> testi = {"1.000",
                                     "1",
                                     "1.0",
                                     "1.0000",
                                     "1.0004",
                                     "1.0005",
                                     "-0.000",
                                     "0.000",
                                     "0",
                                     "",
                                     "-1.500",
                                     "-1.5",
                                     "01.500",
                                     "1500000.123",
                                     "1500000.1234",
                                     "9999999999999.999",
                                     "9999999999999.99",
                                     "999999999999.999",
                                     "-999999999999.999",
                                     "1000000000000",
                                     "0.001",
                                     "0.0014",
                                     "-0.0005",
                                     "2.675"};
    QList<QList<QByteArray>> punti, altre;
    for (int i = 0; i < testi.size() * 3; ++i) {
        punti.append({testi[i % testi.size()], testi[(i * 7) % testi.size()]});
        altre.append({testi[(i * 5) % testi.size()], testi[(i * 11) % testi.size()],
                      testi[i % testi.size()], testi[(i * 13) % testi.size()]});
    }
    TabellaGrezza(Cartella() + "PUNTI.vew", {{"EST", 3}, {"NORD", 3}}, punti);
    TabellaGrezza(Cartella() + "ALTRE.vew", {{"A", 3}, {"B", 2}, {"C", 4}, {"D", 0}}, altre);
    Tabella tabella, altra;
    ASSERT_TRUE(tabella.Apri(Cartella() + "PUNTI.vew")) << tabella.Errore().toStdString();
    ASSERT_TRUE(altra.Apri(Cartella() + "ALTRE.vew")) << altra.Errore().toStdString();
    IndicePosizioniPunti indice(tabella);
    for (int s = 0; s < altra.ContaRecord(); ++s)
        for (const auto& [e, n] : {std::pair{0, 0}, {1, 2}, {2, 3}, {3, 1}, {0, 2}}) {
            const double est = altra.LeggiReale(s, e), nord = altra.LeggiReale(s, n);
            EspressioneXBase condizione;
            ASSERT_TRUE(condizione.Analizza(IndicePosizioniPunti::Condizione(est, nord), tabella));
            const int lineare = tabella.Trova(condizione);
            EXPECT_EQ(indice.Cerca(IndicePosizioniPunti::ChiaveCercata(altra, s, e, n)), lineare)
                << s << " " << e << " " << n;
            EXPECT_EQ(indice.Cerca(est, nord), lineare) << s << " " << e << " " << n;
            // Taken from the digits alone, where it can be, the key is the same.
            IndicePosizioniPunti::Chiave dalleCifre;
            if (IndicePosizioniPunti::ChiaveDalleCifre(altra, s, e, n, dalleCifre)) {
                EXPECT_TRUE(dalleCifre == IndicePosizioniPunti::ChiaveCercata(altra, s, e, n))
                    << s << " " << e << " " << n;
            }
        }
    // Every row of the table finds the first row at its own position.
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        EspressioneXBase condizione;
        ASSERT_TRUE(condizione.Analizza(
            IndicePosizioniPunti::Condizione(tabella.LeggiReale(r, 0), tabella.LeggiReale(r, 1)),
            tabella));
        EXPECT_EQ(indice.Cerca(IndicePosizioniPunti::ChiaveCercata(tabella, r, 0, 1)),
                  tabella.Trova(condizione))
            << r;
    }
    // A table large enough for its keys to be read on several threads: the same rows over
    // and over find the first of theirs, as in the table above.
    QList<QList<QByteArray>> ripetute;
    while (ripetute.size() < 25000)
        ripetute += punti;
    TabellaGrezza(Cartella() + "GRANDE.vew", {{"EST", 3}, {"NORD", 3}}, ripetute);
    Tabella grande;
    ASSERT_TRUE(grande.Apri(Cartella() + "GRANDE.vew")) << grande.Errore().toStdString();
    const IndicePosizioniPunti indiceGrande(grande);
    for (int r = 0; r < grande.ContaRecord(); ++r)
        ASSERT_EQ(
            indiceGrande.Cerca(IndicePosizioniPunti::ChiaveCercata(grande, r, 0, 1)),
            indice.Cerca(IndicePosizioniPunti::ChiaveCercata(tabella, r % punti.size(), 0, 1)))
            << r;
    // Its keys all read at once, on several threads, are those read one by one.
    std::vector<char> lette;
    const auto chiavi = IndicePosizioniPunti::ChiaviCercate(grande, 0, 1, lette);
    ASSERT_EQ(chiavi.size(), size_t(grande.ContaRecord()));
    ASSERT_EQ(lette.size(), chiavi.size());
    for (int r = 0; r < grande.ContaRecord(); ++r) {
        IndicePosizioniPunti::Chiave cifre;
        ASSERT_EQ(bool(lette[size_t(r)]),
                  IndicePosizioniPunti::ChiaveDalleCifre(grande, r, 0, 1, cifre))
            << r;
        ASSERT_TRUE(chiavi[size_t(r)] == IndicePosizioniPunti::ChiaveCercata(grande, r, 0, 1)) << r;
    }
    // Rows appended with the bytes of fields defined as theirs (A) are entered under the key
    // taken from those bytes' digits as under the key read back from the row.
    const int prima = tabella.ContaRecord();
    IndicePosizioniPunti rilette(tabella, altra.ContaRecord()),
        copiate(tabella, altra.ContaRecord());
    int dalleCifre = 0;
    for (int s = 0; s < altra.ContaRecord(); ++s) {
        QByteArray record = tabella.RecordVuoto();
        ASSERT_TRUE(tabella.CopiaCampoNelRecord(record, 0, altra, s, 0));
        ASSERT_TRUE(tabella.CopiaCampoNelRecord(record, 1, altra, s, 0));
        const int nuova = tabella.AggiungiRecord(record);
        rilette.Aggiorna(nuova);
        if (IndicePosizioniPunti::Chiave chiave;
            IndicePosizioniPunti::ChiaveDalleCifre(altra, s, 0, 0, chiave)) {
            copiate.Aggiorna(nuova, chiave);
            ++dalleCifre;
        } else {
            copiate.Aggiorna(nuova);
        }
    }
    EXPECT_GT(dalleCifre, 0);
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        const auto chiave = IndicePosizioniPunti::ChiaveCercata(tabella, r, 0, 1);
        EXPECT_EQ(copiate.Cerca(chiave), rilette.Cerca(chiave)) << r << " " << prima;
    }
    // Rows written with numbers, entered under the key of the numbers the fields keep, are
    // entered as under the key read back from the row: halves of the last decimal, more
    // decimals than the fields', numbers no field holds, each written twice.
    std::vector<double> numeri = {0.0625, -2.675, 2.675,        -0.0001, 1e13 + 0.0005,
                                  1e20,   5e-324, 1500000.1234, -0.0,    1500000.1235};
    for (int s = 0; s < altra.ContaRecord(); ++s)
        for (int c = 0; c < 4; ++c)
            numeri.push_back(altra.LeggiReale(s, c));
    IndicePosizioniPunti scritte(tabella), rilettePoi(tabella);
    for (size_t i = 0; i < 2 * numeri.size(); ++i) {
        const double est = numeri[i % numeri.size()], nord = numeri[(i * 7) % numeri.size()];
        const int nuova = tabella.Aggiungi();
        tabella.ScriviReale(nuova, 0, est);
        tabella.ScriviReale(nuova, 1, nord);
        scritte.Aggiorna(nuova, est, nord, IndicePosizioniPunti::ChiaveCercata(est, nord));
        rilettePoi.Aggiorna(nuova);
    }
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        const auto chiave = IndicePosizioniPunti::ChiaveCercata(tabella, r, 0, 1);
        EXPECT_EQ(scritte.Cerca(chiave), rilettePoi.Cerca(chiave)) << r;
    }
    tabella.Abbandona(); // the rows were appended for the indexes alone
}

TEST(PrimaRigaPerChiave, ComeLaRicercaDalPrimoRecordAncheCrescendo) {
    // Rows appended and rewritten at random, the index grown from nothing: every key's answer
    // is the first row that holds it now. Over few keys most keys have many rows; over many,
    // a rewritten row often leaves a key that no other row holds, and the key may come back.
    for (const int numeroChiavi : {300, 2000}) {
        std::mt19937 caso(3);
        PrimaRigaPerChiave<int> indice;
        std::vector<int> chiavi;
        // Whether a row has taken a key another row held: the keys are all different until then.
        bool condivise = false;
        for (int passo = 0; passo < 5000; ++passo) {
            const int chiave = int(caso() % unsigned(numeroChiavi));
            // What Imposta answers: the key's first row before, unless it is the row set.
            const auto primaDi = [&](int riga) {
                const auto primo = std::ranges::find(chiavi, chiave);
                const int prima = primo == chiavi.end() ? -1 : int(primo - chiavi.begin());
                return prima == riga ? -1 : prima;
            };
            if (chiavi.empty() || caso() % 3 != 0) {
                condivise = condivise || std::ranges::count(chiavi, chiave) > 0;
                const int prima = primaDi(int(chiavi.size()));
                chiavi.push_back(chiave);
                ASSERT_EQ(indice.Imposta(int(chiavi.size()) - 1, chiave), prima) << passo;
            } else {
                const int riga = int(caso() % chiavi.size());
                condivise = condivise || (chiavi[size_t(riga)] != chiave &&
                                          std::ranges::count(chiavi, chiave) > 0);
                const int prima = primaDi(riga);
                chiavi[size_t(riga)] = chiave;
                ASSERT_EQ(indice.Imposta(riga, chiave), prima) << passo;
            }
            ASSERT_EQ(indice.ChiaviDistinte(), !condivise) << numeroChiavi << " " << passo;
            if (passo % 250 == 0 || passo == 4999)
                for (int k = 0; k < numeroChiavi; ++k) {
                    const auto primo = std::find(chiavi.begin(), chiavi.end(), k);
                    EXPECT_EQ(indice.Cerca(k),
                              primo == chiavi.end() ? -1 : int(primo - chiavi.begin()))
                        << numeroChiavi << " " << passo << " " << k;
                }
        }
    }
}
