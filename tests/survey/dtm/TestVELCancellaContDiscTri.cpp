// Deleting lines or triangles of one model or of all: which rows go, which stay, and the
// job's triangulation flag.
#include "survey/dtm/VELCancellaContDiscTri.h"

#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/TabelleLavoro.h"

#include <QFile>

namespace {

// Runs the deletion on a small job rebuilt on disk for each test, then judges it by the rows still
// live in the line and triangle tables, the return code, the last message and the Eseguita key of
// the .VEN file. That key is preset to "1", so "0" afterwards shows a completed run and "1" one
// that stopped early. The first argument picks the table: 0 for lines, 1 for triangles.
class CancellaContDiscTriTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        Prepara();
    }
    // Kept apart from SetUp because the test with several cases calls it again after each
    // Ricomincia; it also puts the key back to "1".
    static void Prepara() {
        Modelli(2);
        Linee({{"P1", "P2", "C", "QUOTA1"},
               {"P2", "P3", "D", "quota1"},
               {"P3", "P4", "C", "QUOTA2"},
               {"P4", "P5", "D", "QUOTA2"}});
        Triangoli({{"P1", "P2", "P3", "QUOTA1"}, {"P2", "P3", "P4", "quota2"}});
        FileIni(File(".VEN")).ScriviTesto("ELABORAZIONE_TRIANGOLI", "Eseguita", "1");
    }
    static QString Eseguita() {
        return FileIni(File(".VEN")).LeggiTesto("ELABORAZIONE_TRIANGOLI", "Eseguita", "");
    }
    static QStringList Righe(const char* estensione, const char* a, const char* b) {
        Tabella t;
        EXPECT_TRUE(t.Apri(File(estensione)));
        QStringList righe;
        // The count includes rows marked as deleted, so each row is tested before it is read.
        for (int r = 0; r < t.ContaRecord(); ++r)
            if (!t.Cancellato(r))
                righe << t.LeggiTesto(r, a) + ' ' + t.LeggiTesto(r, b);
        return righe;
    }
    static QStringList LineeRimaste() { return Righe(".vec", "PA", "TPL"); }
    static QStringList TriangoliRimasti() { return Righe(".vet", "VERTICE_A", "QUOTA"); }
};

} // namespace

TEST_F(CancellaContDiscTriTest, LineeSecondoLaScelta) {
    struct Caso {
        SceltaCancellaContDiscTri Scelta;
        QStringList Restano;
    };
    const QString tutti = VoceTuttiModelli();
    // After the model come the flags for C lines, D lines and triangles. With QUOTA1 and only D
    // set, P2 goes and P4, a D line of QUOTA2, stays.
    const Caso casi[] = {
        {{tutti, false, false, false}, {"P1 C", "P2 D", "P3 C", "P4 D"}},
        {{tutti, true, false, false}, {"P2 D", "P4 D"}},
        {{tutti, false, true, false}, {"P1 C", "P3 C"}},
        {{tutti, true, true, false}, {}},
        {{"QUOTA1", true, false, false}, {"P2 D", "P3 C", "P4 D"}},
        // The row stored in lower case is the model's all the same.
        {{"QUOTA1", false, true, false}, {"P1 C", "P3 C", "P4 D"}},
        {{"QUOTA2", true, true, false}, {"P1 C", "P2 D"}},
    };
    for (const Caso& caso : casi) {
        Ricomincia();
        Prepara();
        EXPECT_EQ(CancellaContDiscTriangoli(0, caso.Scelta), 0);
        EXPECT_EQ(LineeRimaste(), caso.Restano) << caso.Scelta.Modello.toStdString();
        EXPECT_EQ(Eseguita(), "0");
        EXPECT_EQ(TriangoliRimasti().size(), 2); // lines only
    }
}

TEST_F(CancellaContDiscTriTest, TriangoliDiUnModelloODiTutti) {
    EXPECT_EQ(CancellaContDiscTriangoli(1, {"QUOTA2", false, false, true}), 0);
    EXPECT_EQ(TriangoliRimasti(), QStringList({"P1 QUOTA1"}));
    // With the triangle flag off the call still returns 0 but removes nothing. The calls build on
    // one another, so P1 is what the first one left.
    EXPECT_EQ(CancellaContDiscTriangoli(1, {VoceTuttiModelli(), false, false, false}), 0);
    EXPECT_EQ(TriangoliRimasti(), QStringList({"P1 QUOTA1"}));
    EXPECT_EQ(CancellaContDiscTriangoli(1, {VoceTuttiModelli(), false, false, true}), 0);
    EXPECT_TRUE(TriangoliRimasti().isEmpty());
    EXPECT_EQ(LineeRimaste().size(), 4);
}

TEST_F(CancellaContDiscTriTest, ModelloSconosciutoNonTocca) {
    QFile vec(File(".vec"));
    ASSERT_TRUE(vec.open(QIODevice::ReadOnly));
    // The raw bytes are kept, so that even a change that leaves the live rows alike would show.
    const QByteArray prima = vec.readAll();
    vec.close();
    EXPECT_EQ(CancellaContDiscTriangoli(0, {"TERRENO", true, true, false}), 2);
    EXPECT_EQ(Testi().last(), "Attenzione: impossibile accedere allo strato/modello");
    ASSERT_TRUE(vec.open(QIODevice::ReadOnly));
    EXPECT_EQ(vec.readAll(), prima);
    EXPECT_EQ(Eseguita(), "1");
}

TEST_F(CancellaContDiscTriTest, TabellaMancante) {
    ASSERT_TRUE(QFile::remove(File(".vet")));
    // Code 3 sets a missing table apart from an unknown model, which gives 2.
    EXPECT_EQ(CancellaContDiscTriangoli(1, {VoceTuttiModelli(), false, false, true}), 3);
    EXPECT_EQ(Testi().last(), "Attenzione: impossibile accedere al lavoro corrente");
    EXPECT_EQ(Eseguita(), "1");
}

TEST_F(CancellaContDiscTriTest, SenzaDialogoAnnullata) {
    // This test registers no dialog, and the call returns 1 without touching the job.
    EXPECT_EQ(CancellaContDiscTriangoliStrato(0), 1);
    EXPECT_EQ(LineeRimaste().size(), 4);
    EXPECT_EQ(Eseguita(), "1");
}
