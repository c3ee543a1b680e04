// The graphic editor of a section: the straightness check, the write-back of the drawn
// profiles (elevations back from the drawing's exaggeration, refusals that leave the tables
// as they were, a write failing at any step that leaves the old section or the drawn one), a new
// model, Annulla, and the construction grid with its origin command.
#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/drawing/VELSezioniEditorGrafico.h"

#include "survey/sections/drawing/VELSezioniDisegna2D.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/SostituzioneFile.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/sections/TabelleSezioni.h"

#include <QDir>

#include <cmath>

namespace {

// Tests here follow a section from its tables into the drawing and back: ApriEditorGrafico opens
// the editor, ImpostaSezioneEditor draws the section, AggiornaArchivioEditor writes the drawn
// profiles to the tables. The editor, the entity list and the message queues are shared state, so
// answers are queued before the call that asks for them. Refusals are checked by comparing the
// table files byte for byte.
class EditorGraficoTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
        PreparaVista(800, 600, 1);
        FileIni ini(FileImpostazioniRilievo());
        // ElencoQuote "11" turns on both elevation models that Diritta writes, and FattAlt 2 makes
        // one metre of height two drawing units.
        for (const auto& [k, v] : {std::pair{"NomeSez", "CAVA_001"},
                                   {"ElencoQuote", "11"},
                                   {"FattAlt", "2"},
                                   {"QRif", "90"},
                                   {"TipoQRif", "0"},
                                   {"TipoLayer", "1"},
                                   {"NuovoDisegno", "1"}})
            ini.ScriviTesto(SezioneDisegno2D, k, v);
        ini.ScriviTesto("Varie", "SalvataggiAutomatici", "0");
        ServiziRilievo.DialogoDisegno2D.Registra([](int) { return true; });
    }
    void TearDown() override {
        // This runs after the grid tests too, which never open the editor. It comes before the
        // base TearDown, while the job is still in place.
        ChiudiEditorGrafico(true);
        TestConSezioni::TearDown();
    }
    // The three points lie on one line, which the editor requires. B has no elevation in the
    // second model, so a gap has to survive the trip through the drawing.
    void Diritta() {
        ScriviSezione("CAVA_001",
                      {{"A", 100, 200, 0, {100, 99}},
                       {"B", 103, 204, 5, {101.25, QuotaSconosciuta}},
                       {"C", 106, 208, 10, {100.5, 98}}},
                      2);
    }
    std::vector<QByteArray> Tabelle() const {
        std::vector<QByteArray> t;
        for (const char* e : {"_001.vez", ".vew", ".vet", ".vec"})
            t.push_back(ContenutoFile(File(e)));
        return t;
    }
    static QString Layer(const InfoEntita& e) { return StatoCAD.ListaLayer[size_t(e.Layer)]->Nome; }
    static int Conta(char stato, char tipo) {
        int n = 0;
        // Only 'E' records count, so a polyline is one whatever its number of vertices.
        for (const auto& e : StatoCAD.ListaEntita)
            n += e->Ruolo == 'E' && e->Stato == stato && e->Tipo == tipo;
        return n;
    }
};

TEST_F(EditorGraficoTest, SezionePiegataRifiutata) {
    // B lies 5 off the straight line from A to C, so the trace bends. The editor opens all the
    // same, and it is the loading of the section that is refused.
    ScriviSezione("CAVA_001",
                  {{"A", 0, 0, 0, {100}}, {"B", 10, 5, 11, {101}}, {"C", 20, 0, 22, {100}}});
    ASSERT_TRUE(ApriEditorGrafico());
    EXPECT_FALSE(ImpostaSezioneEditor());
    EXPECT_EQ(Testi().value(0), "Attenzione: la sezione è formata da più spezzate. Non è "
                                "possibile gestirla con l'editor grafico!");
    // The refused section must not remain as the editor's current one.
    EXPECT_TRUE(EditorGrafico.Origine.isEmpty());
    // No section CAVA_999 was written, and the check answers 1 for it.
    EXPECT_EQ(ControllaSezioneRettilinea("CAVA_999"), 1);
}

TEST_F(EditorGraficoTest, RiscrittaSenzaModificheLeQuoteRestano) {
    Diritta();
    ASSERT_TRUE(ApriEditorGrafico());
    ASSERT_TRUE(ImpostaSezioneEditor());
    EXPECT_EQ(EditorGrafico.Destinazione, "CAVA_001");
    EXPECT_DOUBLE_EQ(EditorGrafico.Q, 90);
    EXPECT_DOUBLE_EQ(EditorGrafico.F, 2);
    // The yes answers the question asked before the archive is rewritten.
    Ui.Risposte.enqueue(IDYES);
    ASSERT_TRUE(AggiornaArchivioEditor()) << Testi().join('\n').toStdString();
    const QStringList q1 = ColonnaSezione("CAVA_001", "QUOTA1"),
                      q2 = ColonnaSezione("CAVA_001", "QUOTA2"),
                      est = ColonnaSezione("CAVA_001", "EST");
    ASSERT_EQ(q1.size(), 3);
    // Elevations are drawn from Q with factor 2, so 101.25 stands 11.25 m, or 22.5 units, above 90
    // and has to be divided back. B's missing elevation must return as QuotaSconosciuta, not as
    // 98.5, the value midway between its neighbours.
    const double attese1[] = {100, 101.25, 100.5}, attese2[] = {99, QuotaSconosciuta, 98};
    const double attesiEst[] = {100, 103, 106};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(q1[i].toDouble(), attese1[i], 1e-3) << i;
        EXPECT_NEAR(q2[i].toDouble(), attese2[i], 1e-3) << i;
        EXPECT_NEAR(est[i].toDouble(), attesiEst[i], 1e-3) << i;
    }
}

// The write failing at each of its file steps in turn, then the job opened again (which
// finishes a change already decided): the section is the old one or the drawn one, never
// emptied or half written.
TEST_F(EditorGraficoTest, UnGuastoAOgniPassoLasciaLaSezioneVecchiaOQuellaDisegnata) {
    Diritta();
    ASSERT_TRUE(ApriEditorGrafico());
    ASSERT_TRUE(ImpostaSezioneEditor());
    // The first vertex of the first drawn profile two drawing units (one metre) higher.
    bool profilo = false, spostato = false;
    for (const auto& e : StatoCAD.ListaEntita) {
        if (e->Ruolo == 'E') {
            // Every head record sets the flag again, so the records after it are known to be
            // vertices of a profile or of something else.
            profilo = e->Tipo == 'O' && Layer(*e).startsWith("SZ_");
        } else if (profilo && !spostato) {
            // With factor 2 these two units raise the point's elevation from 100 to 101.
            e->Y1 += 2;
            spostato = true;
        }
    }
    ASSERT_TRUE(spostato);
    // The vertex was changed directly in the list, so the change has to be announced by hand.
    SegnalaEntitaModificate();
    const QString file = Sezione("CAVA_001");
    // The table without the date of its last change, which a write on another day would move.
    const auto senzaData = [&file] { return ContenutoFile(file).replace(1, 3, "\0\0\0", 3); };
    const QByteArray prima = ContenutoFile(file);
    Ui.Risposte.enqueue(IDYES);
    ASSERT_TRUE(AggiornaArchivioEditor()) << Testi().join('\n').toStdString();
    const QByteArray dopo = senzaData();
    // If the edit had changed nothing, old and new would be equal and the loop below would prove
    // nothing.
    ASSERT_NE(dopo, QByteArray(prima).replace(1, 3, "\0\0\0", 3));
    bool vecchia = false, nuova = false;
    // The step that fails moves on by one each time. Once it lies beyond the last file step the
    // update gets through, and that ends the loop.
    for (int passo = 1;; ++passo) {
        {
            // Each round starts again from the old table. The inner block closes the file, so its
            // bytes are on disk before the update reads them.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(prima);
        }
        Ui.Risposte.enqueue(IDYES);
        ProgrammaGuasto(passo, ModoGuasto::Errore, GlobaliLavoro.CartellaLavori);
        const bool scritta = AggiornaArchivioEditor();
        // The fault is switched off before the recovery and the reads below, which must not run
        // into it.
        ProgrammaGuasto(0);
        if (scritta)
            break;
        // Recovery comes before the comparison, because an interrupted write may have left the
        // change decided but not yet carried out.
        ASSERT_TRUE(RecuperaLavoro("CAVA")) << passo;
        const QByteArray trovata = senzaData();
        // The old table was put back with its date and is compared whole; the new one may carry
        // another date and is compared without it.
        const bool comeVecchia = ContenutoFile(file) == prima;
        EXPECT_TRUE(comeVecchia || trovata == dopo) << passo;
        vecchia = vecchia || comeVecchia;
        nuova = nuova || trovata == dopo;
        // This limit ends the test if the update never succeeds.
        ASSERT_LT(passo, 50);
    }
    // Both outcomes must have turned up, which shows that faults fell before as well as after the
    // point where the change is decided.
    EXPECT_TRUE(vecchia && nuova);
    // A stop at the removal of the commit record leaves it for the next opening to drop.
    ASSERT_TRUE(RecuperaLavoro("CAVA"));
    EXPECT_EQ(senzaData(), dopo);
    // The temporary names begin with a dot, so on Unix they are listed only with QDir::Hidden.
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori)
                  .entryList({".*.tmp", "*.jnl"}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(EditorGraficoTest, DueProfiliSulloStessoStratoNienteScritto) {
    Diritta();
    ASSERT_TRUE(ApriEditorGrafico());
    ASSERT_TRUE(ImpostaSezioneEditor());
    // A copy of the first profile on its own layer.
    std::vector<std::unique_ptr<InfoEntita>> copia;
    bool dentro = false;
    for (const auto& e : StatoCAD.ListaEntita) {
        // The flag is true just for the first polyline: at the next head the copy is no longer
        // empty, and its vertices are passed over.
        if (e->Ruolo == 'E')
            dentro = e->Tipo == 'O' && copia.empty();
        else if (!dentro)
            continue;
        if (dentro)
            copia.push_back(std::make_unique<InfoEntita>(*e));
    }
    ASSERT_GE(copia.size(), 2u);
    // The copies are added only now, since growing the list while looping over it would invalidate
    // the iterators.
    for (auto& e : copia)
        StatoCAD.ListaEntita.push_back(std::move(e));
    SegnalaEntitaModificate();
    const auto prima = Tabelle();
    Ui.Risposte.enqueue(IDYES);
    EXPECT_FALSE(AggiornaArchivioEditor());
    EXPECT_EQ(Testi().last(), "Errore: sullo strato/modello " +
                                  LeggiNomeModello("CAVA", "QUOTA1").toUpper() +
                                  " sono presenti più profili!");
    // Two profiles for one model leave no way to tell which to write, so the refusal must come
    // before any table is touched.
    EXPECT_EQ(Tabelle(), prima);
}

TEST_F(EditorGraficoTest, ProfiliSoloSuSezionizRifiutati) {
    Diritta();
    // TipoLayer has to change before the section is loaded, since the layers are chosen when the
    // profiles are drawn. With "0" none of them is on an SZ_ layer.
    FileIni(FileImpostazioniRilievo()).ScriviTesto(SezioneDisegno2D, "TipoLayer", "0");
    ASSERT_TRUE(ApriEditorGrafico());
    ASSERT_TRUE(ImpostaSezioneEditor());
    const auto prima = Tabelle();
    Ui.Risposte.enqueue(IDYES);
    EXPECT_FALSE(AggiornaArchivioEditor());
    EXPECT_EQ(Testi().last(),
              "Attenzione: nessun profilo sugli strati SZ_: la sezione non è stata modificata");
    EXPECT_EQ(Tabelle(), prima);
}

TEST_F(EditorGraficoTest, NuovoStratoEAnnullaRipristinaTutto) {
    Diritta();
    // Taken before the editor opens, since this is the state that cancelling has to bring back.
    const auto prima = Tabelle();
    ASSERT_TRUE(ApriEditorGrafico());
    ASSERT_TRUE(ImpostaSezioneEditor());
    // An index equal to the number of models, here 2, stands for a new one: ScegliStratoEditor
    // asks for its name and adds a column.
    const int nuovo = int(EditorGrafico.Nomi.size());
    Ui.RisposteTesto.enqueue(QString("Scavo"));
    EXPECT_EQ(ScegliStratoEditor(nuovo), nuovo);
    ASSERT_EQ(EditorGrafico.Colonne.size(), 3);
    EXPECT_EQ(EditorGrafico.Nomi.value(2), "Scavo");
    EXPECT_EQ(LeggiNomeModello("CAVA", EditorGrafico.Colonne[2]), "Scavo");
    EXPECT_EQ(StatoCAD.ListaLayer[size_t(StatoCAD.LayerCorrente)]->Nome, "SZ_Scavo");
    Ui.Risposte.enqueue(IDYES);
    ASSERT_TRUE(AggiornaArchivioEditor());
    EXPECT_NE(Tabelle(), prima);
    // Closing with false undoes the update already written to the tables, not just the changes in
    // the drawing.
    ChiudiEditorGrafico(false);
    EXPECT_EQ(Tabelle(), prima);
}

// A new layer failing at each of its file steps in the jobs folder in turn, then the job
// opened again: the section with its new column and the jobs archive with the name the user
// gave are both as before, byte for byte, or both as after a run that got through.
TEST_F(EditorGraficoTest, UnGuastoAOgniPassoLasciaIlNuovoStratoEIlSuoNomeInsieme) {
    Diritta();
    ASSERT_TRUE(ApriEditorGrafico());
    ASSERT_TRUE(ImpostaSezioneEditor());
    const int nuovo = int(EditorGrafico.Nomi.size());
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CAVA", [this, nuovo] {
        // Each run loads the section again and goes on only if it starts from the original number
        // of models; a column left by an earlier run would make it count as failed.
        if (!ImpostaSezioneEditor() || EditorGrafico.Nomi.size() != nuovo)
            return false;
        Ui.RisposteTesto.enqueue(QString("Scavo"));
        return ScegliStratoEditor(nuovo) == nuovo;
    });
    // A full run changes exactly two files: the section table with the new column and the archive
    // with its name. They are the pair that must not come apart.
    EXPECT_EQ(DifferenzeCartella(prima, dopo), (QStringList{"CAVA_001.vez", "DTMWORK.DBW"}));
    EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA3").size(), 3);
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA3"), "Scavo");
}

TEST_F(EditorGraficoTest, GrigliaSulleEstensioni) {
    StatoCAD.EstensioneMinX = 0;
    StatoCAD.EstensioneMaxX = 100;
    StatoCAD.EstensioneMinY = 0;
    StatoCAD.EstensioneMaxY = 50;
    int selezionati = 0;
    // The count before the grid is kept to show later that provisional points are not counted as
    // objects.
    const int oggetti = AggiornaContatoreOggetti(selezionati);
    ASSERT_TRUE(DisegnaGrigliaPuntiEditor(0xFFFFFF, 10, 10, 1005, 1005));
    // The distant origin 1005 matters only for its remainder of 5 on a step of 10. Columns run
    // from -5 to 105, which is 12, rows from -5 to 55, which is 7, and 12 times 7 is 84.
    ASSERT_EQ(Conta(CodiceProvvisorio, 'P'), 84);
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const auto& e : StatoCAD.ListaEntita) {
        xmin = std::min(xmin, e->X1);
        xmax = std::max(xmax, e->X1);
        ymin = std::min(ymin, e->Y1);
        ymax = std::max(ymax, e->Y1);
        EXPECT_EQ(e->MarcaSelezione, -1);
        EXPECT_EQ(e->Layer, 0);
    }
    EXPECT_DOUBLE_EQ(xmin, -5);
    EXPECT_DOUBLE_EQ(xmax, 105);
    EXPECT_DOUBLE_EQ(ymin, -5);
    EXPECT_DOUBLE_EQ(ymax, 55);
    EXPECT_EQ(AggiornaContatoreOggetti(selezionati), oggetti);
    // The points reach past the extents, and these must not grow to take them in, or the next grid
    // would be larger.
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 100);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinY, 0);
    // From below, on a whole step: one step under the minimum.
    EliminaEntitaCodice(CodiceProvvisorio);
    ASSERT_TRUE(DisegnaGrigliaLineeEditor(0xFFFFFF, -2, 10, 10, -1000, -1000));
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita.front()->X1, -10);
    EXPECT_EQ(Conta(CodiceProvvisorio, 'L'), 13 + 7);
}

TEST_F(EditorGraficoTest, PassiNonPositiviETroppiElementiRifiutati) {
    StatoCAD.EstensioneMaxX = 100;
    StatoCAD.EstensioneMaxY = 50;
    struct Caso {
        double Px, Py;
        const char* Messaggio;
    } casi[] = {{0, 1, "Attenzione: il passo orizzontale non è corretto"},
                {-1, 1, "Attenzione: il passo orizzontale non è corretto"},
                {1, 0, "Attenzione: il passo verticale non è corretto"}};
    for (const Caso& c : casi) {
        // Cleared for each case, so that the comparison sees the message of this case alone.
        Ui.Messaggi.clear();
        EXPECT_FALSE(DisegnaGrigliaPuntiEditor(0, c.Px, c.Py, 0, 0));
        EXPECT_EQ(Testi(), QStringList{c.Messaggio});
    }
    // From zero to 100 and 50 this step would give some 50 million points. The refusal comes
    // before the first is added, as the empty list shows.
    EXPECT_FALSE(DisegnaGrigliaPuntiEditor(0, 0.01, 0.01, 0, 0));
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(ControllaPassoGriglia("0", true), "Attenzione: il passo orizzontale non è corretto");
    EXPECT_EQ(ControllaPassoGriglia("x", false), "Attenzione: il passo verticale non è corretto");
    // An empty text means the step is accepted; spaces around the number do no harm.
    EXPECT_TRUE(ControllaPassoGriglia(" 2.5 ", false).isEmpty());
}

TEST_F(EditorGraficoTest, OrigineDellaGrigliaDalClic) {
    StatoCAD.EstensioneMaxX = 100;
    StatoCAD.EstensioneMaxY = 50;
    // The click redraws the grid with the steps stored in the settings, so they are written before
    // the command starts.
    FileIni(FileImpostazioniRilievo())
        .ScriviTesto(SezioneEditorGrafico, "GrigliaPuntiPassoOriz", "10");
    FileIni(FileImpostazioniRilievo())
        .ScriviTesto(SezioneEditorGrafico, "GrigliaPuntiPassoVert", "10");
    AvviaSpostaGriglia();
    EXPECT_EQ(StatoComando.Comando, ComandoOrigineGriglia);
    EXPECT_TRUE(Ui.Righe.join('\n').contains("SPOSTA GRIGLIA: Inserire il punto di origine"));
    // The click is in screen coordinates, while the origin is stored in world coordinates.
    EditorGraficoOrigineGrigliaMouseDown(200, 300, 0);
    // Opened after the click, with -1 as the value to be returned if no origin was stored.
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_NEAR(ini.LeggiReale(SezioneEditorGrafico, "Xo", -1), ConvertiXMondo(200), 1e-6);
    EXPECT_NEAR(ini.LeggiReale(SezioneEditorGrafico, "Yo", -1), ConvertiYMondo(300), 1e-6);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_GT(Conta(CodiceProvvisorio, 'P'), 0);
    AvviaSpostaGriglia();
    // Button 1 cancels where button 0 accepted, and this too must leave no command active.
    EditorGraficoOrigineGrigliaMouseDown(10, 10, 1);
    EXPECT_TRUE(Ui.Righe.last().contains("- Annullato -"));
    EXPECT_EQ(StatoComando.Comando, 0);
}

} // namespace
