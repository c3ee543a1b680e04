// "Editor grafico singola sezione" over the real main window, offscreen, with scripted
// answers: opened from the menu, the section set through the 2D dialog, written back,
// Annulla restoring the tables; "Proprietà griglia" refusing a step of zero and storing.
#include "survey/sections/forms/TFinSezioniEditorGrafico.h"

#include "survey/sections/SezioniSullaFinestraQt.h"

#include "platform/FileIni.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/sections/drawing/VELSezioniEditorGrafico.h"
#include "survey/sections/forms/TFinSezioniDisegna2D.h"
#include "survey/sections/forms/TFinSezioniEditGrafPropGriglia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Runs the graphic section editor from opening to closing: a section is drawn through the 2D
// dialog, a vertex is moved in the entity list, and the change is written back to the table and
// then undone. Unlike the other dialogs, the editor stays open after the menu returns, so the
// tests fetch it with EditorGraficoAperto and click it directly, registering handlers only for the
// modal dialogs it opens. SetUp fixes the section, scale and reference, so drawn heights can be
// computed by hand. TearDown closes an editor that a test left open.
class EditorSullaFinestra : public TestSezioniSullaFinestra {
  protected:
    void SetUp() override {
        TestSezioniSullaFinestra::SetUp();
        StatoCAD.CartellaDisegni = Cartella + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        Sezione("CAVA_001", {{"A", 0, 0, 0, {100, 99}}, {"B", 10, 0, 10, {102, 101}}}, 2);
        FileIni ini(FileImpostazioniRilievo());
        ini.ScriviTesto(SezioneDisegno2D, "NomeSez", "CAVA_001");
        ini.ScriviTesto(SezioneDisegno2D, "ElencoQuote", "11");
        ini.ScriviTesto(SezioneDisegno2D, "TipoLayer", "1");
        // With the reference of 90 below, a drawn height is 90 + (elevation - 90) * 2. Changing
        // either value invalidates the 108 and 110 used by the test.
        ini.ScriviTesto(SezioneDisegno2D, "FattAlt", "2");
        ini.ScriviTesto(SezioneDisegno2D, "QRif", "90");
        ini.ScriviTesto(SezioneDisegno2D, "NuovoDisegno", "1");
        ini.ScriviTesto("Varie", "SalvataggiAutomatici", "0");
    }
    void TearDown() override {
        // The editor has to go before the base class takes down the fixture. The pointer is null
        // when the test has already closed it, as the first one does.
        if (EditorGraficoAperto())
            EditorGraficoAperto()->AnnullaButton->click();
        TestSezioniSullaFinestra::TearDown();
    }
};

TEST_F(EditorSullaFinestra, ImpostaRiscriviEAnnulla) {
    // Taken before the editor opens, as the reference for what Annulla must bring back.
    const QByteArray prima = ContenutoFile(FileSezione("CAVA_001"));
    Menu("SezioniEditGrafico");
    TFinSezioniEditorGrafico* editor = EditorGraficoAperto();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(editor->DisattivaGrigliaButton->isEnabled());
    // Registered before the click below, which opens the 2D dialog and waits for it to finish.
    QuandoAppare<TFinSezioniDisegna2D>("FinSezioniDisegna2D", [](TFinSezioniDisegna2D* d) {
        EXPECT_EQ(d->windowTitle(), "Disegna sezione 2D");
        d->OkButton->click();
    });
    editor->ImpostaSezioneButton->click();
    EXPECT_EQ(editor->SezOrigine->text(), "CAVA_001");
    // Destination and origin start as the same section, so writing back overwrites the section
    // that was drawn.
    EXPECT_EQ(editor->SezDestinazione->text(), "CAVA_001");
    // The section's two models plus the last entry, which stands for a new one.
    ASSERT_EQ(editor->NomeStrato->count(), 3);
    EXPECT_EQ(editor->NomeStrato->itemText(2), "<  Nuovo  >");
    // Change the second model's first vertex: drawn at 90 + (99 - 90) * 2 = 108, now 110.
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Ruolo == 'C' &&
            StatoCAD.ListaLayer[size_t(e->Layer)]->Nome ==
                "SZ_" + LeggiNomeModello("CAVA", "QUOTA2") &&
            std::abs(e->Y1 - 108) < 1e-9)
            e->Y1 = 110;
    Ui.Risposte.enqueue(IDYES);
    editor->AggiornaArchivioButton->click();
    const QStringList q2 = Colonna("QUOTA2");
    ASSERT_EQ(q2.size(), 2);
    // Writing back inverts the drawing scale: 90 + (110 - 90) / 2 = 100, where the table had 99.
    // The tolerance allows for the value passing through the table's text.
    EXPECT_NEAR(q2[0].toDouble(), 100, 1e-3);
    editor->AnnullaButton->click();
    EXPECT_EQ(EditorGraficoAperto(), nullptr);
    // Annulla restores the file byte for byte even though the change had already been written to
    // the archive.
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_001")), prima);
}

TEST_F(EditorSullaFinestra, ProprietaGrigliaRifiutaPassoZero) {
    Menu("SezioniEditGrafico");
    TFinSezioniEditorGrafico* editor = EditorGraficoAperto();
    ASSERT_NE(editor, nullptr);
    // No section is drawn in this test, so the extents the grid has to cover are set by hand.
    StatoCAD.EstensioneMinX = 0;
    StatoCAD.EstensioneMinY = 0;
    StatoCAD.EstensioneMaxX = 20;
    StatoCAD.EstensioneMaxY = 20;
    QuandoAppare<TFinSezioniEditGrafPropGriglia>("FinSezioniEditGrafPropGriglia",
                                                 [](TFinSezioniEditGrafPropGriglia* d) {
                                                     EXPECT_TRUE(d->PuntiPassoOriz->isEnabled());
                                                     // Only the step fields of the grid kind in use can
                                                     // be edited; here that is the point grid.
                                                     EXPECT_FALSE(d->LContPassoOriz->isEnabled());
                                                     d->PuntiPassoOriz->setText("0");
                                                     // The refused step must leave the dialog open,
                                                     // otherwise the corrections that follow would have
                                                     // no effect.
                                                     d->OkButton->click();
                                                     EXPECT_TRUE(d->isVisible());
                                                     d->PuntiPassoOriz->setText("5");
                                                     d->PuntiPassoVert->setText("5");
                                                     d->OkButton->click();
                                                 });
    editor->ProprietaGrigliaButton->click();
    EXPECT_EQ(Testi().value(0), "Attenzione: il passo orizzontale non è corretto");
    EXPECT_EQ(FileIni(FileImpostazioniRilievo())
                  .LeggiTesto(SezioneEditorGrafico, "GrigliaPuntiPassoOriz"),
              "5");
    // The grid drawn again at once; Disattiva takes it away.
    EXPECT_TRUE(editor->DisattivaGrigliaButton->isEnabled());
    int griglia = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        griglia += e->Stato == CodiceProvvisorio;
    // From 0 to 20 in steps of 5 there are five positions, both ends included, in each direction:
    // 25 points. They are recognised by the provisional state, which the loop after Disattiva
    // finds on no entity.
    EXPECT_EQ(griglia, 5 * 5);
    editor->DisattivaGrigliaButton->click();
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_NE(e->Stato, CodiceProvvisorio);
}

} // namespace
