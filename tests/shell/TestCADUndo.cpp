// Undo as the menu runs it, through the command registry.
#include "cad/edit/CADCancella.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "foundation/CADZoom.h"
#include "shell/CADCommandi.h"
#include "support/DisegnoVuoto.h"

#include <functional>

namespace {

// These numbers must agree with the command registry, which runs Undo as 120, and with Undo.ini,
// where the key Codice1 names the line.
constexpr int ComandoLinea = 1;
constexpr int ComandoAnnulla = 120;

// A 200 x 100 drawing image and the command registry, so Undo runs as the menu runs it.
class AnnullaTest : public TestConDisegno {
  protected:
    // The base set-up runs first, then the view gets known values: scale 0.5 and origin (1000,
    // 2000). Undo.ini has no entry for code 3, and the title test relies on that gap.
    void SetUp() override {
        TestConDisegno::SetUp();
        StatoCAD.ImmagineDisegno = QImage(200, 100, QImage::Format_RGB32);
        StatoCAD.AltezzaVista = 100;
        StatoCAD.ScalaVista = 0.5;
        StatoCAD.OrigineVistaX = 1000;
        StatoCAD.OrigineVistaY = 2000;
        RegistraComandiCAD();
        ScriviFile("Undo.ini", "[UNDO]\r\nCodice1=Linea\r\nCodice122=Cancella\r\n"
                               "Codice101=Zoom finestra\r\nCodice123=Pan\r\n");
    }

    // Makes a segment from (x, 0) to (x, 1), so x alone tells the lines apart in AscisseLinee.
    // With idOperazione 0 the line is drawn but no undo operation is recorded for it.
    static void Linea(double x, int idOperazione) {
        CreaEntitaLinea(x, 0, 0, x, 1, 0,
                        {.CodiceComando = ComandoLinea, .IdOperazione = idOperazione});
    }

    // The state with nothing left to undo: no operations, the id counter back at 0, and the menu
    // entry without a command name and disabled.
    void AttendiVoceFinale() const {
        EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
        EXPECT_EQ(StatoCAD.IdOperazioneAnnulla, 0);
        EXPECT_EQ(Ui.VoceAnnulla, "Annulla");
        EXPECT_FALSE(Ui.VoceAnnullaAbilitata);
    }
};

// Keeps the order of the entity list, so a comparison checks the position of the lines as well as
// their presence.
QList<double> AscisseLinee() {
    QList<double> x;
    for (const auto& entita : StatoCAD.ListaEntita)
        x << entita->X1;
    return x;
}

} // namespace

TEST_F(AnnullaTest, UnaLineaDiTreSegmentiSiAnnullaInUnColpo) {
    Linea(0, 0);
    // One new id shared by the three segments is what makes them a single operation.
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    for (double x : {1.0, 2.0, 3.0})
        Linea(x, id);
    ASSERT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
    // Ripetizioni counts the entities after the first: three segments give one operation with 2
    // repetitions.
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla[0]->Ripetizioni, 2);
    EXPECT_EQ(Ui.VoceAnnulla, "Annulla (Linea)");
    EXPECT_TRUE(Ui.VoceAnnullaAbilitata);

    EseguiComando(ComandoAnnulla);

    // The line drawn with id 0 belongs to no operation and must survive.
    EXPECT_EQ(AscisseLinee(), QList<double>{0});
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_TRUE(Ui.Righe.contains("Annulla (Linea)..."));
    EXPECT_EQ(Ui.Righe.last(), "Operazione annullata correttamente");
    AttendiVoceFinale();
}

TEST_F(AnnullaTest, CancellazioneAnnullataRimetteLeEntitaInFondoDeselezionate) {
    for (double x : {0.0, 1.0, 2.0, 3.0})
        Linea(x, 0);
    auto& lista = StatoCAD.ListaEntita;
    const qint64 handle1 = lista[1]->Handle, handle2 = lista[2]->Handle;
    lista[1]->Gruppo = 7;
    lista[1]->MarcaSelezione = lista[2]->MarcaSelezione = 1;
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    // Entities are recorded by their index in the list, so this must come before the erase, while
    // 1 and 2 still point to the lines being deleted.
    RegistraEntitaAnnulla(id, ComandoCancella, 1);
    RegistraEntitaAnnulla(id, ComandoCancella, 2);
    lista.erase(lista.begin() + 1, lista.begin() + 3);
    // The scale changes after the deletion: undoing an operation on entities must leave the
    // present view alone, so 2 is expected to remain.
    StatoCAD.ScalaVista = 2;
    EXPECT_EQ(Ui.VoceAnnulla, "Annulla (Cancella)");

    AnnullaUltimaOperazione();

    // The erase left 0 and 3; the restored lines are appended in the order they were recorded. The
    // old entries 1 and 2 are therefore found at 2 and 3 below.
    EXPECT_EQ(AscisseLinee(), (QList<double>{0, 3, 1, 2}));
    EXPECT_EQ(lista[2]->Handle, handle1);
    EXPECT_EQ(lista[3]->Handle, handle2);
    EXPECT_EQ(lista[2]->Gruppo, 7);
    EXPECT_EQ(lista[2]->MarcaSelezione, 0);
    EXPECT_EQ(lista[3]->MarcaSelezione, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, 2);
    EXPECT_TRUE(StatoCAD.ListaCopieAnnulla.empty());
    EXPECT_EQ(StatoCAD.ContatoreEntita, 4);
    AttendiVoceFinale();
}

// Every view command is one operation under its own name (the zooms that Undo.ini, made
// before they had one, does not name too), and its undo gives the view back.
TEST_F(AnnullaTest, AnnullareUnaVistaRiportaScalaOrigineEVisteMemorizzate) {
    // A line far from the view's origin at 1000, so that the zooms that fit the drawing really
    // move the view.
    Linea(5000, 0);
    const struct {
        const char* Nome;
        std::function<void()> Esegui;
    } casi[] = {
        {"Annulla (Zoom in)", EseguiZoomIn},
        {"Annulla (Zoom out)", EseguiZoomOut},
        {"Annulla (Zoom tutto)", EseguiZoomTutto},
        {"Annulla (Zoom estensione)", EseguiZoomEstensione},
        {"Annulla (Zoom finestra)",
         [] {
             AvviaZoomFinestra();
             PuntoZoomFinestra(1010, 2010, 0);
             PuntoZoomFinestra(1030, 2020, 0);
         }},
        {"Annulla (Pan)",
         [] {
             // The two points shift the view by (30, 20) and leave the scale alone, so for this
             // case the check below depends on the origin's X having moved.
             AvviaPan();
             PuntoPan(1010, 2010);
             PuntoPan(1040, 2030);
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        // Taken again for each case, just before the command, as the values its undo must bring
        // back.
        const double scala = StatoCAD.ScalaVista, x = StatoCAD.OrigineVistaX,
                     y = StatoCAD.OrigineVistaY;
        const size_t viste = StatoCAD.ListaViste.size();
        caso.Esegui();
        ASSERT_EQ(StatoCAD.ListaViste.size(), viste + 1);
        // If the command had left the view as it was, the comparisons after the undo would pass
        // without proving anything.
        ASSERT_FALSE(StatoCAD.OrigineVistaX == x && StatoCAD.ScalaVista == scala);
        // Exactly one operation is there because each earlier case was undone before the next
        // began.
        ASSERT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
        EXPECT_EQ(Ui.VoceAnnulla, caso.Nome);

        AnnullaUltimaOperazione();

        EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, scala);
        EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaX, x);
        EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaY, y);
        EXPECT_EQ(StatoCAD.ListaViste.size(), viste);
        AttendiVoceFinale();
    }
}

TEST_F(AnnullaTest, TitoloDellaVoceDaUndoIni) {
    const struct {
        bool ConFile;
        int Codice;
        const char* Atteso;
    } casi[] = {
        {true, ComandoLinea, "Annulla (Linea)"},
        {true, ComandoCancella, "Annulla (Cancella)"},
        {true, 3, "Annulla (Sconosciuto)"},
        {false, ComandoLinea, "Annulla (Sconosciuto)"},
    };
    // The case without the file must stay last, since Undo.ini is removed and not written again.
    // Code 1, named in the first case, then becomes "Sconosciuto": the title is looked up at each
    // registration. Operations pile up here, and the entry shows the latest.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Codice);
        if (!caso.ConFile)
            QFile::remove(CartellaProgramma + "Undo.ini");
        RegistraOperazioneAnnulla(++StatoCAD.IdOperazioneAnnulla, caso.Codice, 0, false, false);
        EXPECT_EQ(Ui.VoceAnnulla, caso.Atteso);
        EXPECT_TRUE(Ui.VoceAnnullaAbilitata);
    }
}

TEST_F(AnnullaTest, OgniAnnullamentoLasciaLaVoceSullOperazionePrecedente) {
    const int primo = ++StatoCAD.IdOperazioneAnnulla;
    Linea(1, primo);
    const int secondo = ++StatoCAD.IdOperazioneAnnulla;
    // Recorded while the line is still at index 0; clearing the list then plays the part of the
    // deletion.
    RegistraEntitaAnnulla(secondo, ComandoCancella, 0);
    StatoCAD.ListaEntita.clear();

    AnnullaUltimaOperazione();
    EXPECT_EQ(StatoCAD.IdOperazioneAnnulla, primo);
    EXPECT_EQ(Ui.VoceAnnulla, "Annulla (Linea)");
    EXPECT_TRUE(Ui.VoceAnnullaAbilitata);
    EXPECT_EQ(AscisseLinee(), QList<double>{1});

    // The line removed here is the one the first undo put back, so a restored entity must still
    // belong to the operation that drew it.
    AnnullaUltimaOperazione();
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    AttendiVoceFinale();

    // Emptied so that the last check sees just the third undo, which finds no operation and must
    // write nothing.
    Ui.Righe.clear();
    AnnullaUltimaOperazione();
    EXPECT_TRUE(Ui.Righe.isEmpty());
}
