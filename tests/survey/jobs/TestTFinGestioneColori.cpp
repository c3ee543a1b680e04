// "Gestione colori" over the real main window, offscreen: opened from "&UTILITY", a colour
// changed, OK on a page, the scheme written (read back by Python's configparser) and the
// layers recoloured; Annulla; the colour chooser of the program itself.
#include "survey/jobs/TFinGestioneColori.h"

#include "cad/edit/TFinColore.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h" // the scripts of tests/data
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A marker colour given to the layers before each test: a layer that still has it afterwards was
// not recoloured.
constexpr int Intatto = 0x123456;

class GestioneColoriTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        // Written before Avvia so that the program starts on a white background (16777215 is
        // 0xFFFFFF), which makes the dialog work on the COLORE_LAYER_BIANCO section.
        FileIni(Cartella + "CAD.INI").ScriviIntero("SFONDO", "Colore", 16777215);
        Avvia();
        for (const char* nome : {"PUNTI", "SQUADRATURA", "CROCE_PAR", "DATI_TEC"})
            AggiungiLayer(nome, Intatto, 2, StatoCAD.ListaLayer, 0);
    }

    // The layer must already be in the list, as the four added in SetUp are, because the index
    // found is used directly.
    static int Colore(const char* layer) {
        return StatoCAD.ListaLayer[static_cast<size_t>(CercaLayer(layer, StatoCAD.ListaLayer))]
            ->Colore;
    }
    // A settings file that does not exist yet reads as empty, so the before and after comparison
    // works in that case too.
    static QByteArray Zov() {
        QFile file(FileImpostazioniRilievo());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The colour at the middle of a button's glyph.
    static QColor Glifo(const QAbstractButton* bottone) {
        return bottone->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    }
    // Opens the dialog from the menu and runs `azione` on it while it is up.
    void Apri(std::function<void(TFinGestioneColori&)> azione) {
        // Set by the handler, so that a dialog that never opened fails the test instead of
        // skipping the checks in `azione`.
        bool aperto = false;
        QuandoAppareDialogo(
            [](QWidget* d) { return qobject_cast<TFinGestioneColori*>(d) != nullptr; },
            [&](QWidget* d) {
                aperto = true;
                azione(*qobject_cast<TFinGestioneColori*>(d));
            });
        Finestra->findChild<QAction*>("Gestionecolori1")->trigger();
        EXPECT_TRUE(aperto);
    }
    static QAbstractButton* Bottone(TFinGestioneColori& d, const char* nome) {
        auto* bottone = d.findChild<QAbstractButton*>(nome);
        // ASSERT cannot be used in a function that returns a value, so a wrong name is reported
        // here and the null pointer is still returned.
        EXPECT_NE(bottone, nullptr) << nome;
        return bottone;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(GestioneColoriTest, OkSulFoglioConSfondoBiancoScriveLoSchemaERicoloraIlFoglio) {
    // Each test installs the scripted interface itself instead of SetUp doing it, because the
    // chooser test needs the program's own.
    ImpostaInterfaccia(&Ui);
    // A lone value in the section for the dark background: OK must leave it there and add nothing
    // beside it.
    FileIni(FileImpostazioniRilievo()).ScriviIntero("COLORE_LAYER_NERO", "PQ__PUNTO1", 5);
    // Colours are integers with red in the lowest byte: 255 is pure red, and 8388608 (0x800000) is
    // blue 128, the navy of the defaults.
    Ui.ColoriScelti.enqueue(255);
    Apri([&](TFinGestioneColori& d) {
        EXPECT_EQ(d.windowTitle(), "Gestione colori");
        ASSERT_EQ(d.PC_Colore->count(), 6);
        EXPECT_EQ(d.PC_Colore->currentIndex(), 0);
        EXPECT_EQ(d.PC_Colore->tabText(5), "Foglio");
        EXPECT_EQ(d.Bottoni.size(), 108);
        // The light section's defaults: black points, navy point names.
        EXPECT_EQ(Glifo(Bottone(d, "BitBtnPQpunto1")), QColor(0, 0, 0));
        EXPECT_EQ(Glifo(Bottone(d, "BitBtnPQnomepunto1")), QColor(0, 0, 128));
        // The page that is current when OK is clicked decides which layers are recoloured, so
        // "Foglio" is brought up first.
        d.PC_Colore->setCurrentIndex(5);
        QAbstractButton* squadratura = Bottone(d, "BitBtnFsquadratura1");
        squadratura->click();
        EXPECT_EQ(Glifo(squadratura), QColor(255, 0, 0));
        EXPECT_EQ(ColoreBottone(squadratura), 255);
        d.B_Ok->click();
    });
    ASSERT_EQ(Ui.RichiesteColore.size(), 1);
    // The chooser starts from the colour the button had before the click, here the default navy.
    EXPECT_EQ(Ui.RichiesteColore[0].Iniziale, 8388608);
    EXPECT_FALSE(Ui.RichiesteColore[0].DaLayer);
    EXPECT_FALSE(Ui.RichiesteColore[0].DaBlocco);

    const QJsonObject ini =
        QJsonDocument::fromJson(EseguiScriptDati("leggi_ini.py", {FileImpostazioniRilievo()}))
            .object();
    const QJsonObject bianco = ini.value("COLORE_LAYER_BIANCO").toObject();
    // One key for each of the 108 buttons: OK writes the whole section, including the colours
    // nobody changed.
    EXPECT_EQ(bianco.size(), 108);
    EXPECT_EQ(bianco.value("PQ__NOME_PUNTO1").toString(), "8388608");
    EXPECT_EQ(bianco.value("F__SQUADRATURA1").toString(), "255");
    EXPECT_EQ(bianco.value("PQ__PUNTO1").toString(), "0");
    EXPECT_EQ(ini.value("COLORE_LAYER_NERO").toObject(), (QJsonObject{{"PQ__PUNTO1", "5"}}));
    // OK on "Foglio" recolours the sheet's layers only.
    EXPECT_EQ(Colore("PUNTI"), Intatto);
    EXPECT_EQ(Colore("SQUADRATURA"), 255);
    // These two layers take the defaults of their buttons, 0x808000 (green and blue at 128) and
    // 0x800080 (red and blue at 128), although only the frame's colour was changed.
    EXPECT_EQ(Colore("CROCE_PAR"), 0x808000);
    EXPECT_EQ(Colore("DATI_TEC"), 0x800080);
}

TEST_F(GestioneColoriTest, OkSullaPrimaPaginaRicoloraIPunti) {
    ImpostaInterfaccia(&Ui);
    Apri([](TFinGestioneColori& d) { d.B_Ok->click(); });
    EXPECT_EQ(Colore("PUNTI"), 0);
    // OK on the first page reaches the sheet's layers too, unlike OK on "Foglio", which leaves
    // PUNTI alone.
    EXPECT_EQ(Colore("SQUADRATURA"), 0x800000);
}

TEST_F(GestioneColoriTest, AnnullaNonScriveNulla) {
    ImpostaInterfaccia(&Ui);
    const QByteArray prima = Zov();
    Ui.ColoriScelti.enqueue(255);
    // An empty answer stands for a cancelled chooser. The answers are used in order, so the first
    // click gets red and the second gets this one.
    Ui.ColoriScelti.enqueue(std::nullopt);
    Apri([&](TFinGestioneColori& d) {
        QAbstractButton* punto = Bottone(d, "BitBtnPQpunto1");
        punto->click();
        EXPECT_EQ(ColoreBottone(punto), 255);
        // A cancelled choice leaves the button as it was.
        QAbstractButton* nome = Bottone(d, "BitBtnPQnomepunto1");
        nome->click();
        EXPECT_EQ(ColoreBottone(nome), 8388608);
        d.B_Anulla->click();
    });
    // Red was already on the button when the dialog was cancelled, so a button's colour reaches
    // the file and the layers only through OK.
    EXPECT_EQ(Zov(), prima);
    EXPECT_EQ(Colore("PUNTI"), Intatto);
    EXPECT_EQ(Colore("SQUADRATURA"), Intatto);
}

// The chooser of the program's own interface: Qt's colour dialog.
TEST_F(GestioneColoriTest, IlSelettoreDiColoriDelProgramma) {
    const auto gestore = [](QWidget* w) { return qobject_cast<TFinColore*>(w) != nullptr; };
    bool scelto = false;
    Apri([&](TFinGestioneColori& d) {
        // The chooser is a second modal window above the dialog, so its handler must be in place
        // before the click that opens it.
        QuandoAppareDialogo(gestore, [&](QWidget* w) {
            auto* dialogo = static_cast<TFinColore*>(w);
            // Opened on the button's colour, which the palette lacks; no by-layer choice here.
            EXPECT_EQ(dialogo->TN_Tab->currentIndex(), 1);
            // The box lists red, green and blue in that order, so 8388608 reads as 0,0,128.
            EXPECT_EQ(dialogo->E_CodColore2->text(), "0,0,128");
            EXPECT_FALSE(dialogo->Bt_DaLayer->isEnabled());
            dialogo->E_CodColore2->setText("0,200,0");
            dialogo->OkButton->click();
            scelto = true;
        });
        QAbstractButton* nome = Bottone(d, "BitBtnPQnomepunto1");
        nome->click();
        EXPECT_TRUE(scelto);
        // Green is the second byte: "0,200,0" becomes 200 << 8, that is 51200.
        EXPECT_EQ(ColoreBottone(nome), 200 << 8);
        EXPECT_EQ(Glifo(nome), QColor(0, 200, 0));
        d.B_Anulla->click();
    });

    // By layer and by block, when offered; a cancel chooses nothing.
    const struct {
        const char* Pulsante;
        std::optional<int> Atteso;
    } casi[] = {
        {"Bt_DaLayer", ColoreDaLayer}, {"Bt_DaBlocco", ColoreDaBlocco}, {nullptr, std::nullopt}};
    for (const auto& c : casi) {
        QuandoAppareDialogo(gestore, [&](QWidget* w) {
            auto* dialogo = static_cast<TFinColore*>(w);
            if (!c.Pulsante) {
                dialogo->AnnullaButton->click();
                return;
            }
            w->findChild<QPushButton*>(c.Pulsante)->click();
            // The by-layer and by-block buttons only mark the choice; OK is what returns it.
            dialogo->OkButton->click();
        });
        // Both flags are true here, so the two special choices are offered, unlike when the dialog
        // asks for a button's colour.
        EXPECT_EQ(UI().ScegliColore(255, true, true), c.Atteso);
    }
}
