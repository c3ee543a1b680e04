// The listings' dialogs from the survey menus of the real main window, offscreen: the model
// chosen by its display name, the settings read and kept in ZOV.ini [STAMPE], the lines'
// dialog opening with the grouping offered and the list closed, and Annulla printing nothing.
#include "survey/points/TFinStampaPunti.h"
#include "survey/points/TFinStampaTriangoli.h"

#include "survey/sections/SezioniSullaFinestraQt.h"

#include "platform/FileIni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {

// Adds to the base fixture a point P1 whose elevation is known in QUOTA2 alone, and gives that
// model the display name "Rilievo 2". A listing that took another model would not show 10.5.
class StampaArchiviSullaFinestra : public TestSezioniSullaFinestra {
  protected:
    void SetUp() override {
        TestSezioniSullaFinestra::SetUp();
        Tabella punti;
        ASSERT_TRUE(punti.Apri(FilePunti()));
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", "P1");
        // Comparing with a QString compares the text; two plain char pointers would compare
        // addresses.
        for (const char* campo : {"QUOTA1", "QUOTA2", "QUOTA3"})
            punti.ScriviReale(r, campo, campo == QString("QUOTA2") ? 10.5 : QuotaSconosciuta);
        ASSERT_TRUE(punti.Chiudi());
        ASSERT_TRUE(ScriviNomeModello("CAVA", "Rilievo 2", "QUOTA2"));
    }
    static QString Impostazione(const char* chiave) {
        return FileIni(FileImpostazioniRilievo()).LeggiTesto("STAMPE", chiave);
    }
    // The name must be that of a QAction under the main window, since the result of findChild is
    // dereferenced at once. The handler for the dialog has to be registered before this call.
    void Voce(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }
};

} // namespace

TEST_F(StampaArchiviSullaFinestra, PuntiDiUnModelloScelto) {
    // DecQuote is seeded and DecCoord is not, so the dialog shows 2 from the file and 3 as its own
    // default.
    FileIni(FileImpostazioniRilievo()).ScriviIntero("STAMPE", "DecQuote", 2);
    QuandoAperto<TFinStampaPunti>([](TFinStampaPunti& d) {
        EXPECT_EQ(d.PrecQuote->value(), 2);
        EXPECT_EQ(d.PrecCoord->value(), 3);
        EXPECT_EQ(d.ElencoQuote->currentIndex(), 0);
        d.ElencoQuote->setCurrentText("Rilievo 2");
        d.PrecCoord->setValue(1);
        d.StampaInfo->setChecked(false);
        d.OkButton->click();
    });
    Voce("PianoQuotatoStampaSingolaQuota");
    EXPECT_EQ(Impostazione("DecCoord"), "1");
    EXPECT_EQ(Impostazione("StampaInfo"), "0");
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    const QStringList& righe = Ui.StampeTesto[0].Righe;
    // The heading rows carry the display name chosen in the list, not the column name QUOTA2.
    EXPECT_EQ(righe[5], "§C§5§Rilievo 2§10§R2§0000");
    EXPECT_EQ(righe[6], "§C§6§Nota;Rilievo 2§15§S§0000");
    // EST and NORD never written: blank fields, printed empty.
    EXPECT_EQ(righe.last(), QString("§P1§§§§10.500§"));

    QuandoAperto<TFinStampaPunti>([](TFinStampaPunti& d) { d.AnnullaButton->click(); });
    Voce("PianoQuotatoStampaSingolaQuota");
    // The count stays at the one listing printed before, so Annulla added nothing.
    EXPECT_EQ(Ui.StampeTesto.size(), 1);
}

TEST_F(StampaArchiviSullaFinestra, TriangoliEContorniScelgonoIModelli) {
    // With 1 stored, this dialog opens with button 1 checked and the model list enabled; the
    // lines' dialog below, with its own key at 1, opens with the list disabled.
    FileIni(FileImpostazioniRilievo()).ScriviIntero("STAMPE", "TriangoliTuttiStrati", 1);
    QuandoAperto<TFinStampaTriangoli>([](TFinStampaTriangoli& d) {
        EXPECT_EQ(d.GruppoQuote->checkedId(), 1);
        EXPECT_TRUE(d.ElencoQuote->isEnabled());
        EXPECT_FALSE(d.StampaOrdinata->isEnabled());
        EXPECT_EQ(d.PrecAree->value(), 5);
        d.ElencoQuote->setCurrentText("Rilievo 2");
        d.PrecAree->setValue(2);
        d.OkButton->click();
    });
    Voce("STAMPACOMPLETAARCHIVIOTRIANGOLI1");
    EXPECT_EQ(Impostazione("DecAree"), "2");
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    EXPECT_TRUE(Ui.StampeTesto[0].Righe[0].startsWith("§S§27"));
    EXPECT_TRUE(Ui.StampeTesto[0].Righe.contains(
        "Triangoli relativi allo strato/modello Rilievo 2§S§0§0§0§0§1"));

    // The lines' dialog: grouping offered, list closed, until the group is clicked.
    FileIni(FileImpostazioniRilievo()).ScriviIntero("STAMPE", "ContTuttiStrati", 1);
    QuandoAperto<TFinStampaTriangoli>([](TFinStampaTriangoli& d) {
        EXPECT_EQ(d.windowTitle(), "Stampa archivio dei contorni-discontinuità");
        EXPECT_TRUE(d.StampaOrdinata->isEnabled());
        EXPECT_FALSE(d.ElencoQuote->isEnabled());
        EXPECT_FALSE(d.PrecAree->isVisible());
        // A real click is what must both open the choice and end up stored: ContTuttiStrati goes
        // from 1 to 0 after Ok.
        d.GruppoQuote->button(0)->click();
        d.StampaOrdinata->setChecked(false);
        d.OkButton->click();
    });
    Voce("TriangoliElabAutoStampaContDisc");
    EXPECT_EQ(Impostazione("ContTuttiStrati"), "0");
    // The triangles' listing is still at index 0, so the lines' one is read at index 1.
    ASSERT_EQ(Ui.StampeTesto.size(), 2);
    EXPECT_TRUE(Ui.StampeTesto[1].Righe[0].startsWith("§S§4"));
}
