// Starting a new drawing with the CAD layer's services registered, as the program runs it:
// the save question and the prototype read through them.
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FileIni.h"
#include "support/DisegnoVuoto.h"

#include <QColor>

namespace {

using NuovoDisegnoTest = TestConDisegno;

} // namespace

// The old scale, command and file name are set to values a new drawing must not keep, so each
// check shows a real reset. A missing prototype is reported but does not count as a cancellation:
// the result is false and the drawing is new and empty.
TEST_F(NuovoDisegnoTest, PrototipoMancanteLasciaIlDisegnoVuoto) {
    ScriviFile("CAD.INI",
               "[PROTOTIPI]\nChiedereProtCad=0\nCad=" + CartellaProgramma + "manca.dxf\n");
    CreaEntitaLinea(0, 0, 0, 1, 1, 0, {.Colore = 0, .CodiceComando = 1});
    StatoCAD.ScalaVista = 3;
    StatoCAD.StatoComando.Comando = 1;
    StatoCAD.FileDisegno = "vecchio.dxf";
    StatoCAD.IntestazioneProgramma = "ZOV";

    EXPECT_FALSE(CreaNuovoDisegno(0));

    EXPECT_EQ(Ui.Righe.last(), "Impossibile caricare il prototipo \"" + CartellaProgramma +
                                   "manca.dxf\". File non trovato!");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(StatoCAD.ScalaVista, 0.1);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_TRUE(StatoCAD.FileDisegno.isEmpty());
    EXPECT_EQ(Ui.Titolo, "ZOV");
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    EXPECT_FALSE(Ui.Attesa);
}

// The first LINE is complete and the second has a letter where its X belongs, on the fourteenth
// line of the file, the number the message must give. Mode 4 takes its path from the Prototipo2
// key.
TEST_F(NuovoDisegnoTest, PrototipoEsistenteNonVienePresoPerCaricato) {
    const QString prototipo =
        ScriviFile("Proto2.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n0\nLINE\n10\nx\n");
    ScriviFile("CAD.INI", "[PROTOTIPI]\nPrototipo2=" + prototipo + "\n");
    EXPECT_FALSE(CreaNuovoDisegno(4));
    const QString errore = "'x' non e' un valore numerico valido (riga 14)";
    EXPECT_TRUE(
        Ui.Righe.contains("Errore durante il caricamento: prototipo scartato (" + errore + ")"));
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              "Si e' verificato un errore durante il caricamento del prototipo\n(" + errore + ")");
    EXPECT_TRUE(StatoCAD.ListaEntita.empty()); // the line read before the fault is not kept
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
}

TEST_F(NuovoDisegnoTest, PrototipoCaricatoEVistoPerIntero) {
    const QString prototipo = ScriviFile(
        "Proto1.dxf", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nCARTIGLIO\n"
                      "62\n1\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n"
                      "CARTIGLIO\n10\n-500\n20\n200\n11\n300000\n21\n900\n0\nENDSEC\n0\nEOF\n");
    ScriviFile("CAD.INI", "[PROTOTIPI]\nPrototipo1=" + prototipo + "\n");
    // The zoom to the whole prototype needs a view size: the image gives the width, and
    // AltezzaVista must match its height.
    StatoCAD.ImmagineDisegno = QImage(100, 80, QImage::Format_RGB32);
    StatoCAD.AltezzaVista = 80;
    EXPECT_FALSE(CreaNuovoDisegno(3));
    EXPECT_EQ(Ui.Righe.last(), "Prototipo caricato correttamente");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_TRUE(Ui.ElencoLayer.join(' ').contains("CARTIGLIO"));
    // The line is 300500 wide and 700 high. Over 100 pixels the width needs 3005 units per pixel,
    // while 700 over 80 needs only 8.75, so the width decides. The origin is the lower left corner
    // of the line, (-500, 200).
    EXPECT_EQ(StatoCAD.ScalaVista, 3005);
    EXPECT_EQ(StatoCAD.OrigineVistaX, -500);
    EXPECT_EQ(StatoCAD.OrigineVistaY, 200);
    // The prototype's path does not become the drawing's name: the new drawing stays unnamed and
    // unmodified.
    EXPECT_TRUE(StatoCAD.FileDisegno.isEmpty());
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
}

// Cancelling the chooser does not cancel the new drawing, so the result is still false. The old
// message line must be gone, and the emptied queue shows that the chooser was really opened.
TEST_F(NuovoDisegnoTest, ComandoNuovoChiedeIlPrototipo) {
    Ui.Righe = {"vecchia riga"};
    Ui.FileScelti.enqueue(QString()); // the user cancels the chooser
    EXPECT_FALSE(CreaNuovoDisegno(1));
    // The new drawing reloads its style files; the test folder has none.
    EXPECT_EQ(Ui.Righe,
              QStringList({"Nuovo", "File non trovato: \"LINEE.LIN\"",
                           "File non trovato: \"TRATTI.PAT\"", "File non trovato: \"TXT.FNT\""}));
    EXPECT_TRUE(Ui.FileScelti.isEmpty());
}

// The result is true when the user's answer keeps the present drawing, and then its entities and
// modified mark must survive. Yes also ends that way here, since the drawing has no file name. A
// kept line remains for the next case, until No discards them all.
TEST_F(NuovoDisegnoTest, DomandaDiSalvataggio) {
    const struct {
        int Risposta;
        bool Annullato;
    } casi[] = {{IDCANCEL, true}, {IDYES, true}, {IDNO, false}};
    for (const auto& caso : casi) {
        CreaEntitaLinea(0, 0, 0, 1, 1, 0, {.Colore = 0, .CodiceComando = 1});
        StatoCAD.DisegnoModificato = true;
        Ui.Risposte.enqueue(caso.Risposta);
        EXPECT_EQ(CreaNuovoDisegno(2), caso.Annullato) << caso.Risposta;
        EXPECT_EQ(StatoCAD.ListaEntita.empty(), !caso.Annullato) << caso.Risposta;
        EXPECT_EQ(StatoCAD.DisegnoModificato, caso.Annullato) << caso.Risposta;
        EXPECT_EQ(Ui.Messaggi.last().Testo,
                  "Il disegno e' stato modificato! Salvare le modifiche?");
    }
    // "Si" on a named drawing whose save fails keeps the drawing and says why.
    CreaEntitaLinea(0, 0, 0, 1, 1, 0, {.Colore = 0, .CodiceComando = 1});
    // The folder does not exist, so the save cannot succeed.
    StatoCAD.FileDisegno = CartellaProgramma + "manca/pianta.dxf";
    StatoCAD.DisegnoModificato = true;
    Ui.Risposte.enqueue(IDYES);
    EXPECT_TRUE(CreaNuovoDisegno(2));
    EXPECT_FALSE(StatoCAD.ListaEntita.empty());
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith(
        "Si e' verificato un errore durante il salvataggio del file DXF\n("));
}

TEST_F(NuovoDisegnoTest, ImmagineRiempitaColColoreDiSfondo) {
    // A QImage made this way has undefined pixels, so the red checked below has to come from the
    // fill; the size check shows that the image keeps its dimensions.
    StatoCAD.ImmagineDisegno = QImage(8, 6, QImage::Format_RGB32);
    ScriviFile("CAD.INI", "[SFONDO]\nColore=255\n"); // Windows RGB: red in the low byte
    CreaNuovoDisegno(2);
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(StatoCAD.ImmagineDisegno.size(), QSize(8, 6));
}
