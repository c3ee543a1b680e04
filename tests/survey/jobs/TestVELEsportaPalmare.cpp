// The job written for the handheld: the file's bytes are checked against lines written by
// hand from the tables' own texts.
#include "survey/jobs/VELEsportaPalmare.h"

#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELConsegnaFile.h"

namespace {

class EsportaPalmare : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        Modelli(2);
        ASSERT_TRUE(ScriviNomeModello("CAVA", "RILIEVO", "QUOTA1"));
        Punti({{"P1", 100, 200.5, {12.3, -4.25}},
               {"P2", -15.125, 7, {999999.999, 3}},
               {"P3", 1, 2, {8}}});
        ITri t1;
        t1.XA = 100, t1.YA = 200.5, t1.ZA = -4.25, t1.XB = -15.125, t1.YB = 7, t1.ZB = 3;
        t1.XC = 1, t1.YC = 2, t1.ZC = 0.5, t1.QUOTA = "QUOTA2";
        ITri t2 = t1;
        t2.QUOTA = "QUOTA1";
        TriangoliCompleti({t1, t2});
    }
};

const QByteArray PuntiAttesi = "[Punti]\r\n"
                               "P1\xA7RILIEVO|100.000|200.500|12.300|\r\n"
                               "P3\xA7RILIEVO|1.000|2.000|8.000|\r\n"
                               "P1\xA7QUOTA2|100.000|200.500|-4.250|\r\n"
                               "P2\xA7QUOTA2|-15.125|7.000|3.000|\r\n";
const QByteArray TriangoliAttesi =
    "[Triangoli]\r\n"
    "100.000|200.500|-4.250|-15.125|7.000|3.000|1.000|2.000|0.500|QUOTA2|\r\n"
    "100.000|200.500|-4.250|-15.125|7.000|3.000|1.000|2.000|0.500|RILIEVO|\r\n";

TEST_F(EsportaPalmare, ScriveOgniModelloConIlSuoNomeEPoiITriangoli) {
    const QString file = StatoCAD.CartellaTesti + "CAVA.vce";
    EXPECT_EQ(FileEsportazionePalmare(), file);
    // A second export replaces the first whole.
    ScriviContenuto(file, QByteArray(5000, 'x'));
    Ui.Risposte.enqueue(IDYES);
    EsportaLavoroPalmare();
    EXPECT_EQ(ContenutoFile(file), PuntiAttesi + TriangoliAttesi);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Editare il file " + file + "?");
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, file);
    EXPECT_FALSE(Ui.Editor[0].Editabile);
    EXPECT_TRUE(Ui.Editor[0].Massimizzato);
    // The tables are only read.
    EXPECT_TRUE(QFileInfo(file).dir().entryList({".*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(EsportaPalmare, UnaTabellaMancanteELaSuaSezioneLasciataFuori) {
    const struct {
        const char* Manca;
        QByteArray Atteso;
    } casi[] = {{".vet", PuntiAttesi}, {".vew", TriangoliAttesi}};
    for (const auto& caso : casi) {
        const QString tabella = File(caso.Manca);
        const QByteArray contenuto = ContenutoFile(tabella);
        ASSERT_TRUE(QFile::remove(tabella));
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(IDOK);
        Ui.Risposte.enqueue(IDNO);
        EsportaLavoroPalmare();
        EXPECT_EQ(ContenutoFile(FileEsportazionePalmare()), caso.Atteso) << caso.Manca;
        ASSERT_EQ(Ui.Messaggi.size(), 2) << caso.Manca;
        EXPECT_EQ(Ui.Messaggi[0].Testo, "File " + tabella + " non trovato !");
        EXPECT_TRUE(Ui.Editor.isEmpty());
        ScriviContenuto(tabella, contenuto);
    }
}

TEST_F(EsportaPalmare, UnFileCheNonSiPuoScrivereLoDiceENonApreNulla) {
    // A folder stands where the file would go: nothing can take its place.
    const QString file = FileEsportazionePalmare();
    ASSERT_TRUE(QDir().mkpath(file + "/dentro"));
    EsportaLavoroPalmare();
    EXPECT_TRUE(QFileInfo(file + "/dentro").isDir());
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Errore durante la scrittura del file " + file);
    EXPECT_TRUE(Ui.Editor.isEmpty());
    EXPECT_EQ(QDir(StatoCAD.CartellaTesti)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"CAVA.vce"});
}

TEST_F(EsportaPalmare, UnFileDiPiuMegabyteArrivaInteroAlPostoDelPrecedente) {
    // Lines of every length up to 300 bytes, text and bytes mixed, several megabytes in all:
    // the file is written in pieces, each sent on to the disk, and must come out whole.
    const QString file = StatoCAD.CartellaTesti + "GRANDE.vce";
    ScriviContenuto(file, QByteArray(7000, 'x'));
    ScritturaFileStampa uscita(file);
    QByteArray atteso;
    for (int i = 0; i < 40000; ++i) {
        const QByteArray riga = QByteArray::number(i) + QByteArray(i % 300, char('a' + i % 26));
        if (i % 2 == 0)
            uscita.Riga(QString::fromLatin1(riga) + QChar(0xA7));
        else
            uscita.RigaWindows1252(riga.toStdString() + '\xA7');
        atteso += riga + '\xA7' + "\r\n";
    }
    ASSERT_GT(atteso.size(), 5 << 20);
    EXPECT_EQ(ContenutoFile(file), QByteArray(7000, 'x')); // untouched until put in place
    ASSERT_TRUE(uscita.Chiudi());
    EXPECT_EQ(ContenutoFile(file), atteso);
}

// Each field is written without the spaces that pad it and with those inside it: names from
// one character to the whole field, numbers from a few digits to most of their field, so that
// the padding ends at every place of an eight-byte word.
TEST_F(EsportaPalmare, OgniCampoSenzaIlRiempimentoConGliSpaziInterni) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    const int larghezza = punti.Struttura()[punti.PosizioneCampo("NUM")].Larghezza;
    ASSERT_TRUE(punti.Chiudi());
    const QString pieno = QString("N   4567890123456789012").left(larghezza);
    const struct {
        QString Num;
        double Valore;
        const char* Atteso; // the line of the point
    } casi[] = {
        {"A", 0.001, "A\xA7RILIEVO|0.001|0.001|1.250|"},
        {"A B", -1.5, "A B\xA7RILIEVO|-1.500|-1.500|1.250|"},
        {"  C", 12345.25, "C\xA7RILIEVO|12345.250|12345.250|1.250|"},
        {"ABCDEFGH", -123456.789, "ABCDEFGH\xA7RILIEVO|-123456.789|-123456.789|1.250|"},
        {"AB  EF", 1234567.5, "AB  EF\xA7RILIEVO|1234567.500|1234567.500|1.250|"},
        {pieno, 99999999.125, nullptr},
    };
    Tabella scrittura;
    ASSERT_TRUE(scrittura.Apri(File(".vew")));
    for (const auto& c : casi)
        ScriviPunti(scrittura, {{c.Num, c.Valore, c.Valore, {1.25}}});
    ASSERT_TRUE(scrittura.Chiudi());

    const QString file = StatoCAD.CartellaTesti + "CAMPI.vce";
    ASSERT_TRUE(ScriviFilePalmare(file));
    const QByteArray scritto = ContenutoFile(file);
    for (const auto& c : casi) {
        const QByteArray riga =
            c.Atteso ? QByteArray(c.Atteso)
                     : pieno.toLatin1() + "\xA7RILIEVO|99999999.125|99999999.125|1.250|";
        EXPECT_TRUE(scritto.contains("\r\n" + riga + "\r\n")) << riga.toStdString();
    }
}

} // namespace
