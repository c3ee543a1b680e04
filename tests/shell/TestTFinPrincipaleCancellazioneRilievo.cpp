// The survey erase and the plain erase one after the other, through the real main window,
// on a job's points table.
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks that a survey erase removes both the drawing entity and the job record behind it, while
// the Delete key removes the entity alone. The fixture creates the job CAVA with two points, each
// stored once as a table row and once as a drawing point. The tests select with clicks, confirm
// with the right button, then reopen the tables to see what is left. The reply to the confirmation
// box has to be armed before the right click that brings the box up.
class CancellazioneRilievoTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        GlobaliLavoro.NomeLavoro = "CAVA";
        Punti = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, Punti), 0);
        Tabella tabella;
        ASSERT_TRUE(tabella.Apri(Punti));
        for (const auto& [nome, est, nord] :
             {std::tuple{"P1", 20.0, 30.0}, std::tuple{"P2", 60.0, 30.0}}) {
            const int riga = tabella.Aggiungi();
            tabella.ScriviTesto(riga, "NUM", nome);
            tabella.ScriviReale(riga, "EST", est);
            tabella.ScriviReale(riga, "NORD", nord);
            // The entity is given the row's coordinates and nothing else that names the row, so
            // est and nord must stay identical in both places.
            AggiungiPunto(est, nord, 0, {});
        }
        ASSERT_TRUE(tabella.Chiudi());
    }

    QStringList NomiPunti() const {
        Tabella tabella;
        EXPECT_TRUE(tabella.Apri(Punti));
        QStringList nomi;
        // The count can still include rows marked as deleted, so they are skipped; otherwise P1
        // could be listed after its erase.
        for (int riga = 0; riga < tabella.ContaRecord(); ++riga)
            if (!tabella.Cancellato(riga))
                nomi.append(tabella.LeggiTesto(riga, "NUM"));
        return nomi;
    }

    QString Punti;
};

} // namespace

TEST_F(CancellazioneRilievoTest, DopoUnaCancellazioneTopograficaIlTastoCancCancellaSoloIlDisegno) {
    Menu("CANCELLAPUNTO1");
    EXPECT_EQ(Righe().last(), "CANCELLA: Selezionare le entita'");
    Clic(20, 30);
    EXPECT_EQ(Righe().last(), "Trovato: 1");
    QString testo;
    RispondiAlMessaggio(IDYES, &testo);
    Clic(100, 100, Qt::RightButton);
    EXPECT_EQ(testo, "Si stanno eliminando 1 punti dall' archivio\nContinuare?");
    EXPECT_EQ(Righe().last(), "CANCELLA: 1 entita' cancellate");
    EXPECT_EQ(NomiPunti(), QStringList{"P2"});
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);

    // The last command is still the survey erase: Delete must not reach the job's table.
    ASSERT_EQ(StatoCAD.UltimoComando, 2010);
    // P2 is still both an entity and a row at this point. No reply is armed, since Delete is
    // expected to erase it without the archive question.
    Clic(60, 30);
    QTest::keyClick(Finestra->Comando, Qt::Key_Delete);
    EXPECT_EQ(Righe().last(), "CANCELLA: 1 entita' cancellate");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(NomiPunti(), QStringList{"P2"});
}

TEST_F(CancellazioneRilievoTest, UnTriangoloPresoConUnaFinestraEsceAncheDallArchivio) {
    // A triangle of QUOTA1 as the terrain drawing leaves it, a closed polyline on its
    // model's layer, and its row; the triangles were last drawn as polylines.
    const double vertici[][3] = {{10, 40, 1}, {40, 40, 2}, {25, 70, 3}};
    {
        Tabella triangoli;
        ASSERT_TRUE(triangoli.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vet"));
        const int riga = triangoli.Aggiungi();
        for (int v = 0; v < 3; ++v) {
            // Turns the vertex index into the column suffix A, B or C: v = 1 fills VERTICE_B with
            // "2", XB and YB with 40 and ZB with 2.
            const QString l(QChar('A' + v));
            triangoli.ScriviTesto(riga, "VERTICE_" + l, QString::number(v + 1));
            triangoli.ScriviReale(riga, "X" + l, vertici[v][0]);
            triangoli.ScriviReale(riga, "Y" + l, vertici[v][1]);
            triangoli.ScriviReale(riga, "Z" + l, vertici[v][2]);
        }
        triangoli.ScriviTesto(riga, "QUOTA", "QUOTA1");
        ASSERT_TRUE(triangoli.Chiudi());
    }
    FileIni(GlobaliLavoro.CartellaLavori + "CAVA.VEN")
        .ScriviTesto("DISEGNA_TRIANGOLI", "Linea/Polilinea", "1");
    const int layer = CercaOCreaLayer("F_QUOTA1");
    // Taken before the head is appended, so it is the head's own index and still finds it once the
    // vertices follow.
    const int testa = static_cast<int>(StatoCAD.ListaEntita.size());
    CreaTestaPolilinea({.Stato = '*'});
    // Vertex 0 comes round again at the end: four vertices for three corners, which closes the
    // outline.
    for (int v : {0, 1, 2, 0})
        AggiungiVerticePolilinea(vertici[v][0], vertici[v][1], vertici[v][2], 0,
                                 static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.Layer = layer, .Stato = '*'});
    StatoCAD.ListaEntita[static_cast<size_t>(testa)]->Misura = 1.0;

    Menu("CANCELLATRIANGOLO1");
    // The two clicks are opposite corners of a window with a margin of 5 around the triangle,
    // which spans 10 to 40 East and 40 to 70 North.
    Clic(5, 35);
    Clic(45, 75);
    QString testo;
    RispondiAlMessaggio(IDYES, &testo);
    Clic(100, 100, Qt::RightButton);
    EXPECT_EQ(testo, "Si stanno eliminando 1 triangoli dall' archivio\n\nContinuare?");
    EXPECT_EQ(Righe().last(), "CANCELLA: 1 entita' cancellate");
    Tabella triangoli;
    ASSERT_TRUE(triangoli.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vet"));
    EXPECT_EQ(triangoli.ContaRecord(), 0);
}
