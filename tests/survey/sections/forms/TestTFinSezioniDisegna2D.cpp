// "Disegna sezione 2D" over the real main window, offscreen, with scripted answers: the
// menu opens the dialog, unchecking a model shifts the rows' keys, the settings and rows are
// stored, the field checks refuse what the drawing cannot use, the drawing comes out.
#include "survey/sections/forms/TFinSezioniDisegna2D.h"
#include "survey/sections/forms/TFinSezioniDisegna3D.h"

#include "survey/sections/SezioniSullaFinestraQt.h"

#include "platform/FileIni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// Opens the 2D and 3D section drawing dialogs from the menus and follows their settings through to
// the stored keys, the entities in memory and the DXF file. SetUp writes a two-point, two-model
// section and the settings naming it, so a dialog opens already filled and a test changes only
// what it is about. Values needed later are copied out of the dialog by the handler, which must be
// registered before the menu runs. Valore then opens the settings file afresh, so it sees what the
// dialog really stored.
class Disegna2DSullaFinestra : public TestSezioniSullaFinestra {
  protected:
    void SetUp() override {
        TestSezioniSullaFinestra::SetUp();
        StatoCAD.CartellaDisegni = Cartella + "Disegni/";
        // The folder lies inside the test's own directory and must exist before Ok writes the DXF
        // there.
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        Sezione("CAVA_001", {{"A", 0, 0, 0, {100, 99}}, {"B", 10, 0, 10, {102, 101}}}, 2);
        FileIni ini(FileImpostazioniRilievo());
        ini.ScriviTesto(SezioneDisegno2D, "NomeSez", "CAVA_001");
        ini.ScriviTesto(SezioneDisegno2D, "ElencoQuote", "11");
        ini.ScriviTesto(SezioneDisegno2D, "NuovoDisegno", "1");
    }
    static QString Valore(const QString& sezione, const QString& chiave) {
        return FileIni(FileImpostazioniRilievo()).LeggiTesto(sezione, chiave);
    }
};

TEST_F(Disegna2DSullaFinestra, ModelloToltoSpostaLeChiaviEOkDisegna) {
    QStringList righe;
    QString altezzaNumeri, posizioneNumeri;
    QuandoAppare<TFinSezioniDisegna2D>("FinSezioniDisegna2D", [&](TFinSezioniDisegna2D* d) {
        EXPECT_EQ(d->windowTitle(), "Disegna sezione 2D");
        EXPECT_EQ(d->NomeSez->text(), "CAVA_001");
        ASSERT_EQ(d->ElencoQuote->count(), 2);
        // Rows are read only after this change, so they reflect the list with one model left.
        d->ElencoQuote->item(0)->setCheckState(Qt::Unchecked);
        for (int i = 0; i < d->ElencoTesti->count(); ++i)
            righe.append(d->ElencoTesti->item(i)->text());
        // The first row, the point numbers, in the first band of a first sheet.
        altezzaNumeri = d->HFinc->text();
        posizioneNumeri = d->PosF->text();
        d->OkButton->click();
    });
    Menu("Sezioni1Disegna2D");
    const QString secondo = LeggiNomeModello("CAVA", "QUOTA2");
    EXPECT_EQ(righe.size(), 10);
    // With the first model gone, the second takes the first model row, at index 2. QList::value
    // gives an empty string for a missing index, so a short list fails here instead of crashing.
    EXPECT_EQ(righe.value(2), secondo);
    EXPECT_EQ(Valore(SezioneDisegno2D, "ElencoQuote"), "01");
    // The Q1 keys belong to the first ticked model, not to the first model of the section: here
    // they hold the second model's title, while ElencoQuote "01" keeps the real position.
    EXPECT_EQ(Valore(SezioneTestiSezioni, "Q1Titolo"), secondo);
    EXPECT_EQ(posizioneNumeri, "1");
    EXPECT_GT(altezzaNumeri.toDouble(), 2);
    // Compared as numbers, because the same height may be written differently in the field and in
    // the settings file.
    EXPECT_DOUBLE_EQ(Valore(SezioneTestiSezioni, "NUMPHFinc").toDouble(), altezzaNumeri.toDouble());
    EXPECT_EQ(Valore(SezioneTestiSezioni, "NUMPPos"), "1");
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf"));
    int profili = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        profili += e->Ruolo == 'E' && e->Tipo == 'O';
    // One model was left ticked, so one profile is drawn; two would mean that the unticked model
    // was drawn as well.
    EXPECT_EQ(profili, 1);
}

TEST_F(Disegna2DSullaFinestra, PassoZeroRifiutatoELaFinestraResta) {
    QStringList avvisi;
    bool aperta = false;
    QuandoAppare<TFinSezioniDisegna2D>("FinSezioniDisegna2D", [&](TFinSezioniDisegna2D* d) {
        // The rounding option is switched on first, since the step of zero is what the first Ok
        // has to refuse.
        d->QRifArrotondata->click();
        d->QRifArr->setEditText("0");
        d->OkButton->click();
        aperta = d->isVisible();
        d->FattAlt->setEditText("0");
        // The step is made valid again while the height ratio becomes zero, so the second Ok can
        // only stop at the ratio. Each refusal is thus tied to one field.
        d->QRifArr->setEditText("1");
        d->OkButton->click();
        d->AnnullaButton->click();
    });
    Menu("Sezioni2Disegna2D");
    EXPECT_TRUE(aperta);
    EXPECT_EQ(Testi(),
              (QStringList{"Attenzione: la quota di riferimento deve essere maggiore di zero",
                           "Attenzione: il rapporto deformazione scala altezze non è corretto"}));
    // Neither refused Ok may leave part of a drawing behind.
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
}

TEST_F(Disegna2DSullaFinestra, SenzaSezioneOkRifiuta) {
    // Replaces the name stored by SetUp with a section that has no file. The dialog then opens
    // with an empty name instead of showing a section it cannot read.
    FileIni(FileImpostazioniRilievo()).ScriviTesto(SezioneDisegno2D, "NomeSez", "CAVA_999");
    QuandoAppare<TFinSezioniDisegna2D>("FinSezioniDisegna2D", [&](TFinSezioniDisegna2D* d) {
        // The accounting drawing uses the same dialog class and object name, so the title is what
        // tells the two menus apart.
        EXPECT_EQ(d->windowTitle(), "Disegna sezione contabile");
        EXPECT_TRUE(d->NomeSez->text().isEmpty());
        d->OkButton->click();
        d->AnnullaButton->click();
    });
    Menu("Sezioni1DisegnaCont");
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: E' necessario specificare il nome della sezione!"});
}

} // namespace

namespace {

TEST_F(Disegna2DSullaFinestra, IlDialogo3DDalMenuDisegnaSullaTraccia) {
    FileIni ini(FileImpostazioniRilievo());
    ini.ScriviTesto(SezioneDisegno3D, "NomeSez", "CAVA_001");
    ini.ScriviTesto(SezioneDisegno3D, "ElencoQuote", "10");
    ini.ScriviTesto(SezioneDisegno3D, "NuovoDisegno", "1");
    // Both flags start at the opposite of what is expected, so a dialog that never opens makes the
    // test fail.
    bool orienta = false, arrotondata = true;
    QuandoAppare<TFinSezioniDisegna3D>("FinSezioniDisegna3D", [&](TFinSezioniDisegna3D* d) {
        EXPECT_EQ(d->windowTitle(), "Disegna sezione 3D");
        orienta = d->OrientaSez->isVisible() && d->OrientaSez->isChecked();
        arrotondata = d->QRifArrotondata->isVisible();
        d->Qrif->setEditText("95");
        d->OrientaSez->setChecked(false);
        d->OkButton->click();
    });
    Menu("Sezioni1Disegna3D");
    EXPECT_TRUE(orienta);
    EXPECT_FALSE(arrotondata);
    EXPECT_EQ(Valore(SezioneDisegno3D, "QRif"), "95");
    EXPECT_EQ(Valore(SezioneDisegno3D, "OrientaSez"), "0");
    // The first model only, its first point at the origin.
    std::vector<double> z;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Ruolo == 'C' && e->Tipo == 'O' &&
            StatoCAD.ListaLayer[size_t(e->Layer)]->Nome == "SEZIONIZ")
            z.push_back(e->Z1);
    // The elevations come out as stored, 100 and 102, although the reference is 95: in 3D they are
    // not reduced to 5 and 7. The second model's 99 and 101 are missing because "10" ticks only
    // the first.
    EXPECT_EQ(z, (std::vector<double>{100, 102}));
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "PS_CAVA_001.dxf"));
}

} // namespace
