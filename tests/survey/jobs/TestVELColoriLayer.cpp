// The colour scheme of the survey drawings: the per-model colour, the kind told by a file
// name, the recolouring of a drawing's layers for each kind and background, and the scheme
// as the dialog reads and writes it.
#include "survey/jobs/VELColoriLayer.h"

#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "platform/FileIni.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QSet>

namespace {

// Colours are packed with red in the lowest byte, then green, then blue: Rosso is 0x0000FF, and
// Acqua, green and blue together, is 0xFFFF00.
constexpr int Acqua = 0xFFFF00, Porpora = 0x800080, Rosso = 0x0000FF, Lime = 0x00FF00,
              Verde = 0x008000;
// A colour none of the defaults has: a layer that keeps it was not recoloured.
constexpr int Intatto = 0x123456;

// A test starts with CAVA as the current job and a black background, and adds the layers it needs
// in the colour Intatto. It writes keys into the settings file, calls the recolouring and reads
// the result back from StatoCAD.ListaLayer. The layer list and the settings file are thus the
// state through which the helpers and the tested functions meet.
class ColoriLayerTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        CreaLavoroCorrente("CAVA");
        // Black selects the section COLORE_LAYER_NERO; a test about a light background changes
        // this before it recolours.
        StatoCAD.ColoreSfondo = 0;
    }

    // The number returned is what an entity keeps as its layer, as the line of the regeneration
    // test does.
    static int Layer(const QString& nome) {
        return AggiungiLayer(nome, Intatto, 2, StatoCAD.ListaLayer, 0);
    }
    // The name is compared as it stands, case and blanks included, so "Punti" and " PUNTI " are
    // two layers here even though the recolouring takes them for one name. A missing layer fails
    // the test and gives -1, which is neither Intatto nor an expected colour.
    static int Colore(const QString& nome) {
        for (const auto& layer : StatoCAD.ListaLayer)
            if (layer->Nome == nome)
                return layer->Colore;
        ADD_FAILURE() << "nessun layer " << nome.toStdString();
        return -1;
    }
    static FileIni Zov() { return FileIni(FileImpostazioniRilievo()); }
    // The recolouring takes from this key the number K that picks the model's colour: QUOTA4 gives
    // K = 4.
    static void UltimoStrato(const QString& modello) {
        Zov().ScriviTesto("DISEGNAPLANIMETRIA", "UltimoStrato", modello);
    }
};

} // namespace

// The colours passed are 1, 2, 3 and 4, so the result tells which one was picked. K = 1 has the
// first to itself; from K = 2 the other three repeat by (K - 2) mod 3: 5 gives 0 and the second
// colour, 70 gives 2 and the fourth. K = 71 would fall on the second again, but it is past the
// limit and gets Acqua like 0 and -1.
TEST(ColoriLayer, ColoreDelModelloCiclaSuiTreColoriSuccessivi) {
    const struct {
        int K, Atteso;
    } casi[] = {{1, 1}, {2, 2}, {5, 2},  {8, 2},     {3, 3},      {6, 3},
                {4, 4}, {7, 4}, {70, 4}, {0, Acqua}, {-1, Acqua}, {71, Acqua}};
    for (const auto& c : casi)
        EXPECT_EQ(ScegliColoreModello(c.K, 1, 2, 3, 4), c.Atteso) << c.K;
    // The fallback once more as a plain number, independent of the constant Acqua.
    EXPECT_EQ(ScegliColoreModello(0, 1, 2, 3, 4), 16776960);
}

// The prefix is read from the bare file name and in upper case: the folder SA_lavori does not turn
// PS_X.dxf into kind 4, and sa_minuscolo.dxf is not recognised. TAV_ in front moves ND_ from kind
// 1 to kind 2, while GR_ is kind 2 either way. An unknown prefix or an empty name falls back to
// kind 1.
TEST(ColoriLayer, IlTipoDelDisegnoDalNomeDelFile) {
    const struct {
        const char* File;
        int Tipo;
    } casi[] = {{"TAV_ND_CAVA.dxf", 2},
                {"ND_CAVA.dxf", 1},
                {"SA_CAVA.dxf", 4},
                {"PS_CAVA.dxf", 5},
                {"XY_CAVA.dxf", 1},
                {"CT_X.dxf", 1},
                {"FT_X.dxf", 2},
                {"GR_X.dxf", 2},
                {"TAV_GR_X.dxf", 2},
                {"SRM_X.dxf", 3},
                {"SRS_X.dxf", 3},
                {"sa_minuscolo.dxf", 1},
                {"/dis/SA_lavori/PS_X.dxf", 5},
                {"PS_lavori/XY_X.dxf", 1},
                {"", 1}};
    for (const auto& c : casi)
        EXPECT_EQ(TipoDisegnoDaNomeFile(c.File), c.Tipo) << c.File;
}

// Suffixes count from 1 to e.Suffissi. The names are gathered in sets, so a key or a button name
// produced twice would be kept once and leave the size short of 108.
TEST(ColoriLayer, CentoOttoChiaviConINomiDeiBottoni) {
    QSet<QString> chiavi, bottoni;
    int successive = 0;
    for (const ElementoColore& e : ElementiColore())
        for (int s = 1; s <= e.Suffissi; ++s) {
            chiavi.insert(ChiaveColore(e, s));
            bottoni.insert(BottoneColore(e, s));
            // Counts the suffixes above 1. With 66 of them among 108 keys, 42 are left with suffix
            // 1, one for each element.
            successive += s > 1 ? 1 : 0;
        }
    EXPECT_EQ(chiavi.size(), 108);
    EXPECT_EQ(bottoni.size(), 108);
    EXPECT_EQ(successive, 66);
    // The search in the set minds the case of the letters, and the button names mix cases:
    // BitBtnSScala1 but BitBtnPQpunto1.
    for (const char* nome : {"BitBtnPQpunto1", "BitBtnDTMfacciaalta3", "BitBtnSPnomerigasez1",
                             "BitBtnSScala1", "BitBtnFdatistatistici1"})
        EXPECT_TRUE(bottoni.contains(nome)) << nome;
    for (const char* chiave : {"PQ__PUNTO1", "DTM__FACCIA_SUD3", "S__PENDENZA4", "F__CROCI1"})
        EXPECT_TRUE(chiavi.contains(chiave)) << chiave;
}

// The two greys in the middle fix the border. 0x7F7F7F is 127 from black and 128 from white on
// each channel, 0x808080 the reverse. 0x800000 has one channel at 128 and two at 0, so it stays on
// the black side.
TEST(ColoriLayer, LoSfondoVaConIlPiuVicinoTraNeroEBianco) {
    const struct {
        int Sfondo;
        const char* Sezione;
    } casi[] = {{0, "COLORE_LAYER_NERO"},          {0xC0C0C0, "COLORE_LAYER_BIANCO"},
                {0xFFFFFF, "COLORE_LAYER_BIANCO"}, {0x202020, "COLORE_LAYER_NERO"},
                {0x800000, "COLORE_LAYER_NERO"},   {0xE0E0E0, "COLORE_LAYER_BIANCO"},
                {0x7F7F7F, "COLORE_LAYER_NERO"},   {0x808080, "COLORE_LAYER_BIANCO"}};
    for (const auto& c : casi)
        EXPECT_EQ(SezioneColori(c.Sfondo), c.Sezione) << std::hex << c.Sfondo;
}

TEST_F(ColoriLayerTest, PianoQuotatoSuNeroSenzaSchema) {
    Layer("Punti");
    // The layer table holds one name once; a second layer that differs only by its blanks
    // is put there by hand, to show that only the first of them takes the colour.
    StatoCAD.ListaLayer.push_back(std::make_unique<InfoLayer>());
    // Trimmed and in upper case this is the same name as "Punti", which comes earlier in the list
    // and so takes the colour.
    StatoCAD.ListaLayer.back()->Nome = " PUNTI ";
    StatoCAD.ListaLayer.back()->Colore = Intatto;
    Layer(" CONT ");
    Layer("P_QUOTA1");
    Layer("QUOTA");
    Layer("SQUADRATURA");
    Layer("TRIANGOLI");
    const size_t layer = StatoCAD.ListaLayer.size();
    // K comes from here and not from the layer's name: P_QUOTA1 ends in 1 and still gets the
    // fourth colour.
    UltimoStrato("QUOTA4");
    ImpostaColoriLayer(ColoriPianoQuotato);
    // Names in upper case; of the trimmed base layers only the first takes the colour.
    EXPECT_EQ(Colore("Punti"), 16777215);
    EXPECT_EQ(Colore(" PUNTI "), Intatto);
    // " CONT " is no "CONT", and the terrain group is not kind 1's.
    EXPECT_EQ(Colore(" CONT "), Intatto);
    EXPECT_EQ(Colore("TRIANGOLI"), Intatto);
    // Model 4's colour on the model's layer, PQ__PUNTO4 by default purple on black.
    EXPECT_EQ(Colore("P_QUOTA1"), Porpora);
    EXPECT_EQ(Colore("QUOTA"), Rosso);
    // The sheet with every kind.
    EXPECT_EQ(Colore("SQUADRATURA"), Lime);
    // Layers of the scheme that the drawing lacks are not created by the recolouring.
    EXPECT_EQ(StatoCAD.ListaLayer.size(), layer);
}

// The counterpart of the test above: with no earlier layer of that trimmed name, the one with
// blanks takes the base colour, even though it is not first in the list.
TEST_F(ColoriLayerTest, PuntiConSpaziSenzaUnLayerPunti) {
    Layer("NOMI");
    Layer(" PUNTI ");
    ImpostaColoriLayer(ColoriPianoQuotato);
    EXPECT_EQ(Colore(" PUNTI "), 16777215);
}

TEST_F(ColoriLayerTest, IlModelloKDaUltimoStrato) {
    Layer("PUNTI");
    Layer("P_QUOTA1");
    FileIni zov = Zov();
    // The four suffixes get 101 to 104, so the last digit of a result is the suffix that was used.
    for (int s = 1; s <= 4; ++s)
        zov.ScriviIntero("COLORE_LAYER_NERO", QString("PQ__PUNTO%1").arg(s), 100 + s);
    // QUOTA6 follows the cycle of ScegliColoreModello: (6 - 2) mod 3 = 1, the third colour, 103. A
    // text without a number, a number past 70 and a missing key all end in Acqua, without regard
    // to the colours in the file.
    const struct {
        const char* Strato;
        int Punto;
    } casi[] = {{"QUOTA4", 104},  {"QUOTA1", 101},    {"QUOTA2", 102},    {"QUOTA6", 103},
                {"QUOTA", Acqua}, {"Rilievo", Acqua}, {"QUOTA71", Acqua}, {nullptr, Acqua}};
    for (const auto& c : casi) {
        if (c.Strato)
            UltimoStrato(c.Strato);
        else
            Zov().EliminaChiave("DISEGNAPLANIMETRIA", "UltimoStrato");
        ImpostaColoriLayer(ColoriPianoQuotato);
        EXPECT_EQ(Colore("P_QUOTA1"), c.Punto) << (c.Strato ? c.Strato : "(nessuno)");
        // The base layer stays on suffix 1 whatever K is; K matters for the model's layer alone.
        EXPECT_EQ(Colore("PUNTI"), 101);
    }
}

TEST_F(ColoriLayerTest, IModelliConIlLoroNome) {
    // Gives model QUOTA1 the name Terreno. Its layer is then P_ with that name in upper case, and
    // P_QUOTA1 no longer belongs to a model.
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    Layer("P_TERRENO");
    Layer("P_QUOTA1");
    UltimoStrato("QUOTA1");
    ImpostaColoriLayer(ColoriPianoQuotato);
    EXPECT_EQ(Colore("P_TERRENO"), Bianco);
    EXPECT_EQ(Colore("P_QUOTA1"), Intatto);

    // Without a job only the base layers take colours.
    GlobaliLavoro.NomeLavoro = "?";
    Layer("PUNTI");
    // The first recolouring left this layer white; without the reset the check below could not
    // tell an old colour from a new one. The layer was added above, so the index found is valid.
    StatoCAD.ListaLayer[static_cast<size_t>(CercaLayer("P_TERRENO", StatoCAD.ListaLayer))]->Colore =
        Intatto;
    ImpostaColoriLayer(ColoriPianoQuotato);
    EXPECT_EQ(Colore("P_TERRENO"), Intatto);
    EXPECT_EQ(Colore("PUNTI"), Bianco);
}

TEST_F(ColoriLayerTest, IGruppiDiOgniTipoEIlGruppoApplicatoPerUltimo) {
    for (const char* nome : {"PUNTI", "CONT", "FALDE", "RIGASEZIONE", "PROIEZ", "QUOTA",
                             "SQUADRATURA", "CROCI_", "CROCE_PAR", "EST_PAR"})
        Layer(nome);
    FileIni zov = Zov();
    // QUOTA has a key in three groups. The values 11, 12 and 13 show which group wrote to the
    // layer last.
    zov.ScriviIntero("COLORE_LAYER_NERO", "PQ__QUOTA1", 11);
    zov.ScriviIntero("COLORE_LAYER_NERO", "SP__QUOTA1", 12);
    zov.ScriviIntero("COLORE_LAYER_NERO", "S__QUOTA1", 13);
    zov.ScriviIntero("COLORE_LAYER_NERO", "F__CROCI1", 14);
    const auto riporta = [] {
        for (const auto& layer : StatoCAD.ListaLayer)
            layer->Colore = Intatto;
    };
    // Which layers each kind recolours, and the colour "QUOTA" ends with.
    const struct {
        int Tipo;
        std::vector<const char*> Colorati;
        int Quota;
    } casi[] = {
        {0, {"PUNTI", "CONT", "FALDE", "RIGASEZIONE", "PROIEZ"}, 13},
        {1, {"PUNTI"}, 11},
        {2, {"PUNTI", "CONT"}, 11},
        {3, {"PUNTI", "FALDE"}, 11},
        {4, {"RIGASEZIONE"}, 12},
        {5, {"RIGASEZIONE", "PROIEZ"}, 13},
        {6, {}, Intatto},
    };
    for (const auto& c : casi) {
        // The layers outlive a case, so the colours of the previous kind have to be wiped before
        // the next one.
        riporta();
        ImpostaColoriLayer(c.Tipo);
        for (const char* nome : {"PUNTI", "CONT", "FALDE", "RIGASEZIONE", "PROIEZ"}) {
            // Going through QString compares the texts; two const char* would be compared by
            // address.
            const bool atteso = std::find_if(c.Colorati.begin(), c.Colorati.end(), [&](auto n) {
                                    return QString(n) == nome;
                                }) != c.Colorati.end();
            EXPECT_EQ(Colore(nome) != Intatto, atteso) << c.Tipo << ' ' << nome;
        }
        EXPECT_EQ(Colore("QUOTA"), c.Quota) << c.Tipo;
        // The sheet's frame and crosses with every kind, "CROCE_PAR" with the crosses'
        // colour; the labels' layer has no key.
        EXPECT_EQ(Colore("SQUADRATURA"), Lime) << c.Tipo;
        EXPECT_EQ(Colore("CROCI_"), 14) << c.Tipo;
        EXPECT_EQ(Colore("CROCE_PAR"), 14) << c.Tipo;
        EXPECT_EQ(Colore("EST_PAR"), Intatto) << c.Tipo;
    }
}

TEST_F(ColoriLayerTest, SfondoChiaroEAltriSfondi) {
    Layer("PUNTI");
    Layer("CONT");
    Layer("PROIEZ");
    FileIni zov = Zov();
    // The same key in both sections with different values: 21 or 22 tells which section was read.
    zov.ScriviIntero("COLORE_LAYER_NERO", "PQ__PUNTO1", 21);
    zov.ScriviIntero("COLORE_LAYER_BIANCO", "PQ__PUNTO1", 22);
    const struct {
        int Sfondo, Punto;
    } casi[] = {{0, 21}, {0xC0C0C0, 22}, {0xFFFFFF, 22}, {0x303030, 21}, {0xF0E0D0, 22}};
    for (const auto& c : casi) {
        StatoCAD.ColoreSfondo = c.Sfondo;
        ImpostaColoriLayer(ColoriTutti);
        EXPECT_EQ(Colore("PUNTI"), c.Punto) << std::hex << c.Sfondo;
    }
    // The recolouring's own defaults on a light background.
    StatoCAD.ColoreSfondo = 0xFFFFFF;
    // CONT and PROIEZ have no key in the file, so they take the built-in default, black on a light
    // background.
    ImpostaColoriLayer(ColoriTutti);
    EXPECT_EQ(Colore("CONT"), 0);
    EXPECT_EQ(Colore("PROIEZ"), 0);
}

TEST_F(ColoriLayerTest, UnValoreCheNonEUnColoreValeIlPredefinito) {
    Layer("PUNTI");
    // 16777216 is 0xFFFFFF + 1, the first number past the colours, and 99999999999 does not fit in
    // 32 bits. Neither is clipped: the whole value is dropped for the default, in the recolouring
    // and in the dialog alike.
    for (const char* valore : {"abc", "", "-5", "16777216", "1.5", "99999999999"}) {
        Zov().ScriviTesto("COLORE_LAYER_NERO", "PQ__PUNTO1", valore);
        ImpostaColoriLayer(ColoriPianoQuotato);
        EXPECT_EQ(Colore("PUNTI"), Bianco) << valore;
        EXPECT_EQ(LeggiColoriDialogo(0).value(0), Bianco) << valore;
    }
    // A dollar sign marks a hexadecimal number, so $FF is read as 255.
    Zov().ScriviTesto("COLORE_LAYER_NERO", "PQ__PUNTO1", "$FF");
    ImpostaColoriLayer(ColoriPianoQuotato);
    EXPECT_EQ(Colore("PUNTI"), 255);
}

TEST_F(ColoriLayerTest, LaRicolorazioneRigeneraEINuoviColoriSiVedono) {
    PreparaVista(200, 100, 1);
    const int punti = Layer("PUNTI");
    auto linea = std::make_unique<InfoEntita>();
    linea->Ruolo = 'E';
    linea->Tipo = 'L';
    linea->Layer = punti;
    // The entity has no colour of its own and takes the one of its layer, so a change to the layer
    // must show in the regenerated line.
    linea->Colore = ColoreDaLayer;
    linea->X1 = 10, linea->Y1 = 10, linea->X2 = 50, linea->Y2 = 50;
    StatoCAD.ListaEntita.push_back(std::move(linea));
    const int aggiornamenti = Ui.AggiornamentiDisegno;
    Zov().ScriviIntero("COLORE_LAYER_NERO", "PQ__PUNTO1", Verde);
    ImpostaColoriLayer(ColoriPianoQuotato);
    EXPECT_GT(Ui.AggiornamentiDisegno, aggiornamenti);
    // Stops the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(StatoCAD.ListaRigenera.empty());
    // The regenerated copy carries the resolved colour, while the entity itself keeps
    // ColoreDaLayer. Recolouring therefore does not count as a change to the drawing.
    EXPECT_EQ(StatoCAD.ListaRigenera.front().Colore, Verde);
    EXPECT_EQ(StatoCAD.ListaEntita.front()->Colore, ColoreDaLayer);
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(ColoriLayerTest, IlDialogoLeggeEScriveSoloLaSezioneDelloSfondo) {
    // Defaults of the dialog: white and grey backgrounds share the light section.
    const QList<int> chiari = LeggiColoriDialogo(0xC0C0C0);
    ASSERT_EQ(chiari.size(), 108);
    EXPECT_EQ(chiari[0], 0);       // PQ__PUNTO1
    EXPECT_EQ(chiari[4], 8388608); // PQ__NOME_PUNTO1, navy
    EXPECT_EQ(LeggiColoriDialogo(0)[4], 0x00FFFF);
    // A value in the other section, which must survive the writing of the light one.
    Zov().ScriviIntero("COLORE_LAYER_NERO", "PQ__PUNTO1", 77);
    const QByteArray nero = Zov().LeggiTesto("COLORE_LAYER_NERO", "PQ__PUNTO1").toLatin1();
    QList<int> colori = chiari;
    colori[0] = 1234;
    ASSERT_TRUE(ScriviColoriDialogo(0xFFFFFF, colori));
    // Writing stores the complete list, values equal to the defaults included. The black section
    // still has its single key, so reading defaults does not write them either.
    EXPECT_EQ(Zov().LeggiChiavi("COLORE_LAYER_BIANCO").size(), 108);
    EXPECT_EQ(Zov().LeggiChiavi("COLORE_LAYER_NERO"), QStringList{"PQ__PUNTO1"});
    EXPECT_EQ(LeggiColoriDialogo(0xFFFFFF), colori);
    EXPECT_EQ(LeggiColoriDialogo(0)[0], 77);
}
