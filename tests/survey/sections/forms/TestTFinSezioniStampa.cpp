// The printouts of the sections over the real main window, offscreen, with scripted answers:
// the list from its menu, the data dialog in its three layouts with its refusals and
// settings, the printer's lines turned into a PDF read by pdftotext, the text file.
#include "survey/sections/forms/TFinSezioniStampa.h"

#include "survey/sections/SezioniSullaFinestraQt.h"

#include "platform/FileIni.h"
#include "print/CADPDFFunzioni.h"
#include "print/ImpostazioniStampaTesto.h"
#include "support/ProgrammiEsterni.h"
#include "survey/jobs/VELRicerche.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Checks the section printouts from the menu action to the finished output: the report lines sent
// to the printer, the PDF made from them, and the text file opened in the editor. SetUp prepares a
// section of two points and three models in which P2 has only the first elevation, so missing
// values show up in every layout. Printer and editor calls are recorded by Ui, and the tests read
// them after the action returns. The recorded lines are then passed to CreaPdfRapporto, which ties
// the line format to what a reader sees on the page.
class StampaSullaFinestra : public TestSezioniSullaFinestra {
  protected:
    void SetUp() override {
        TestSezioniSullaFinestra::SetUp();
        Sezione("CAVA_001",
                {{"P1", 1000, 5000, 0, {100, 101, 102.5}}, {"P2", 1010, 5000, 10, {100.25}}}, 3);
        // Numbered and measured, as the section check leaves every section.
        Tabella t;
        ASSERT_TRUE(t.Apri(FileSezione("CAVA_001")));
        // Needs the table open, and the result must be in the file before a printout reads it, so
        // the table is closed right after.
        ASSERT_TRUE(CalcolaDistanzeSezione(t));
        ASSERT_TRUE(t.Chiudi());
    }
    static QString Impostazione(const char* sezione, const char* chiave) {
        return FileIni(FileImpostazioniRilievo()).LeggiTesto(sezione, chiave);
    }
};

} // namespace

TEST_F(StampaSullaFinestra, LaListaDalMenu) {
    Sezione("CAVA_002", {{"P1", 0, 0, 0, {1}}});
    Ui.Risposte.enqueue(IDYES);
    Finestra->findChild<QAction*>("SezioniStampaListaOrdNome")->trigger();
    // The queued Yes answers this question and limits the list to the current job.
    EXPECT_EQ(Testi(), QStringList{"Si desidera la stampa solo del lavoro impostato?"});
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    const QStringList& righe = Ui.StampeTesto[0].Righe;
    // Seven lines of layout and headings precede the two sections. The size is asserted because
    // the fixed indexes 7 and 8 are read next.
    ASSERT_EQ(righe.size(), 9);
    // The number after the name is the point count: two for CAVA_001, which has three models, and
    // one for CAVA_002.
    EXPECT_TRUE(righe[7].startsWith("§CAVA_001.vez§2§"));
    EXPECT_TRUE(righe[8].startsWith("§CAVA_002.vez§1§"));
    const QString pdf = Cartella + "lista.pdf";
    QString errore;
    ASSERT_TRUE(CreaPdfRapporto(righe, ImpostazioniStampaTesto{}, {}, pdf, errore))
        << errore.toStdString();
    // Text taken from a PDF has irregular gaps between columns; reducing each run of white space
    // to one space lets a name and its count be searched as "CAVA_002.vez 1".
    const QString testo = TestoPdf(pdf).simplified();
    EXPECT_TRUE(testo.contains("Stampa sezioni lavoro CAVA")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("CAVA_002.vez 1")) << testo.toStdString();
}

TEST_F(StampaSullaFinestra, DatiNeiTreFormati) {
    const struct {
        const char* Voce;
        int Formato;
    } voci[] = {{"SezioniStampaDatiProgrammabile", 1},
                {"SezioniStampaDatiFormato1", 2},
                {"SezioniStampaDatiFormato2", 3}};
    for (const auto& voce : voci) {
        bool visto = false;
        QuandoAppare<TFinSezioniStampa>("FinSezioniStampa", [&](TFinSezioniStampa* d) {
            EXPECT_EQ(d->windowTitle(), "Stampa dati sezione");
            EXPECT_EQ(d->Tag, voce.Formato);
            // Fields are picked by hand only in layout 1; the other two have a fixed set, so the
            // list is hidden.
            EXPECT_EQ(d->GruppoDati->isVisible(), voce.Formato == 1);
            visto = true;
            d->AnnullaButton->click();
        });
        Finestra->findChild<QAction*>(voce.Voce)->trigger();
        EXPECT_TRUE(visto) << voce.Voce;
    }
    // Three cancelled dialogs must not have printed anything, which also makes the count of one
    // below belong to the next printout alone.
    EXPECT_TRUE(Ui.StampeTesto.isEmpty());

    // Layout 3 to the printer, the section chosen in the chooser.
    QuandoAppare<TFinSezioniStampa>("FinSezioniStampa", [&](TFinSezioniStampa* d) {
        EXPECT_EQ(d->NomeSez->text(), "");
        // Three decimals is the starting value; it is changed to 2 below so that both the printout
        // and the stored setting show the new value.
        EXPECT_EQ(d->DecCoord->value(), 3);
        d->OkButton->click();
        EXPECT_EQ(Testi(),
                  QStringList{"Attenzione: è necessario specificare il nome della sezione"});
        ScegliNelSelettore(0);
        d->SelezionaButton->click();
        EXPECT_EQ(d->NomeSez->text(), "CAVA_001");
        // Four fields before the models, three models and six fields after them.
        EXPECT_EQ(d->ElencoCampi->count(), 13);
        d->DecCoord->setValue(2);
        d->OkButton->click();
    });
    Finestra->findChild<QAction*>("SezioniStampaDatiFormato2")->trigger();
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    const QStringList& righe = Ui.StampeTesto[0].Righe;
    EXPECT_TRUE(righe[0].startsWith("§S§6"));
    EXPECT_EQ(righe.mid(1, 2),
              (QStringList{"§C§1§Num.;punto§5§D§0000", "§C§2§Dist.;progr.§15§R3§0000"}));
    // P2 has just one of the three elevations: 100.25, with the two decimals chosen, and then two
    // empty cells. A missing elevation is left blank, not printed as zero.
    EXPECT_TRUE(righe.last().endsWith("§100.25§§§")) << righe.last().toStdString();
    EXPECT_EQ(Impostazione("SEZIONI_STAMPE", "NomeSez"), "CAVA_001");
    EXPECT_EQ(Impostazione("SEZIONI_STAMPE", "DecCoord"), "2");
    const QString pdf = Cartella + "dati.pdf";
    QString errore;
    ASSERT_TRUE(CreaPdfRapporto(righe, ImpostazioniStampaTesto{}, {}, pdf, errore))
        << errore.toStdString();
    EXPECT_TRUE(TestoPdf(pdf).simplified().contains("Stampa dati sezione CAVA_001"));
}

TEST_F(StampaSullaFinestra, ProgrammabileSuFileDiTesto) {
    // With the name already stored the dialog opens filled, so this test needs no chooser.
    FileIni(FileImpostazioniRilievo()).ScriviTesto("SEZIONI_STAMPE", "NomeSez", "CAVA_001");
    QuandoAppare<TFinSezioniStampa>("FinSezioniStampa", [&](TFinSezioniStampa* d) {
        EXPECT_EQ(d->NomeSez->text(), "CAVA_001");
        // The models start at index 4, so item 6, ticked further down, is the third one, and the
        // note closes the list at 12.
        EXPECT_EQ(d->ElencoCampi->item(4)->text(), LeggiNomeModello("CAVA", "QUOTA1"));
        EXPECT_EQ(d->ElencoCampi->item(12)->text(), "Nota");
        // Nothing ticked: refused, the dialog stays.
        d->OkButton->click();
        EXPECT_EQ(Testi(), QStringList{"Attenzione: è necessario selezionare almeno una voce "
                                       "delle informazioni da stampare"});
        EXPECT_TRUE(d->isVisible());
        d->ElencoCampi->item(1)->setCheckState(Qt::Checked);
        d->ElencoCampi->item(6)->setCheckState(Qt::Checked);
        // Button 1 sends the output to a text file instead of the printer; the choice is stored as
        // TipoStampa.
        d->TipoStampa->button(1)->click();
        d->OkButton->click();
    });
    Finestra->findChild<QAction*>("SezioniStampaDatiProgrammabile")->trigger();
    // Job name, then section name; the section name itself begins with the job, hence the
    // repetition.
    const QString file = StatoCAD.CartellaTesti + "CAVA_CAVA_001.txt";
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, file);
    // Split on the line feed alone and compared whole, so a stray carriage return or a missing
    // final space would fail the checks below.
    const QStringList righe = QString::fromLatin1(ContenutoFile(file)).split('\n');
    // Two columns of (81 - 2) div 2 = 39.
    EXPECT_EQ(righe[3],
              QString("P1").rightJustified(39) + ' ' + QString("102.500").rightJustified(39) + ' ');
    // P2 has no third elevation: its column is filled with 39 spaces, so the line keeps the same
    // length as the one above.
    EXPECT_EQ(righe[4], QString("P2").rightJustified(39) + ' ' + QString(39, ' ') + ' ');
    EXPECT_EQ(Impostazione("TESTI-DATISEZIONE", "NomeP"), "1");
    // Model keys count from zero here: Q2 is the third model, the one at item 6.
    EXPECT_EQ(Impostazione("TESTI-DATISEZIONE", "Q2"), "1");
    // Unticked fields are stored too, as "0", so an older tick cannot survive in the settings.
    EXPECT_EQ(Impostazione("TESTI-DATISEZIONE", "Nota"), "0");
    EXPECT_EQ(Impostazione("SEZIONI_STAMPE", "TipoStampa"), "1");
}
