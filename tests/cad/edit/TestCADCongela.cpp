// Freezing by kind and the cores of the layer commands on hand-made drawings: which records
// each kind hides or moves, the current layer never frozen, the colour of a reference drawn
// by layer or by block, and one undo of CAMBIA LAYER.
#include "cad/edit/CADCongela.h"

#include "foundation/CADAnnulla.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoVuoto.h"

namespace {

constexpr int Rosso = 0x0000FF;
constexpr int Verde = 0x00FF00;
constexpr int Blu = 0xFF0000;

class CongelaTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        for (const auto& [nome, colore] : {std::pair{"A", Rosso}, {"B", Verde}, {"C", Blu}})
            AggiungiLayer(nome, colore, 2, StatoCAD.ListaLayer, 0);
    }

    static int Record(char ruolo, char tipo, qint64 layer, qint64 colore = ColoreDaLayer) {
        auto r = std::make_unique<InfoEntita>();
        r->Ruolo = ruolo;
        r->Tipo = tipo;
        r->Layer = layer;
        r->Colore = colore;
        r->Handle = CreaHandle(0);
        StatoCAD.ListaEntita.push_back(std::move(r));
        return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    }

    // A polyline of three vertices, closed or open.
    static int Polilinea(qint64 layer, bool chiusa) {
        const int testa = Record('E', 'O', layer);
        R(testa).Misura = chiusa ? 1 : 0;
        for (int v = 0; v < 3; ++v)
            Record('C', 'O', layer);
        return testa;
    }

    // A block insert with one attribute record on its own layer.
    static int Inserimento(qint64 layer, qint64 layerAttributo) {
        const int testa = Record('E', 'K', layer);
        Record('C', 'T', layerAttributo);
        return testa;
    }

    static InfoEntita& R(int riga) { return *StatoCAD.ListaEntita[static_cast<size_t>(riga)]; }

    // The entity at `testa` and its continuation records take `marca`.
    static void Marca(int testa, int marca) {
        R(testa).MarcaSelezione = static_cast<qint16>(marca);
        for (int r = testa + 1;
             r < static_cast<int>(StatoCAD.ListaEntita.size()) && R(r).Ruolo == 'C'; ++r)
            R(r).MarcaSelezione = static_cast<qint16>(marca);
    }

    static std::vector<qint16> Nascosti() {
        std::vector<qint16> nascosti;
        for (const auto& r : StatoCAD.ListaEntita)
            nascosti.push_back(r->Nascosto);
        return nascosti;
    }
};

SelettoriTipo Solo(SelettoreTipo selettore, qint16 valore, qint16 altri) {
    SelettoriTipo byte;
    byte.fill(altri);
    byte[selettore] = valore;
    return byte;
}

} // namespace

TEST_F(CongelaTest, CongelaPerTipoPolilineeAperteEBlocchi) {
    const int aperta = Polilinea(1, false);
    const int chiusa = Polilinea(1, true);
    const int blocco = Inserimento(1, 2);
    const int tratteggio = Record('E', 'H', 1);
    Record('C', 'H', 0);
    CongelaEntitaPerTipo(Solo(SelettorePolilineeAperte, 1, 0));
    EXPECT_EQ(Nascosti(), std::vector<qint16>({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // An insert hides without its attributes; a hatch with its boundary.
    CongelaEntitaPerTipo(Solo(SelettoreBlocchi, 1, 0));
    CongelaEntitaPerTipo(Solo(SelettoreTratteggi, 1, 0));
    EXPECT_EQ(R(blocco).Nascosto, 1);
    EXPECT_EQ(R(blocco + 1).Nascosto, 0);
    EXPECT_EQ(R(tratteggio + 1).Nascosto, 1);
    // Thawing with nothing ticked keeps every flag; thawing closed polylines shows only them.
    const std::vector<qint16> prima = Nascosti();
    ScongelaEntitaPerTipo(Solo(SelettorePunti, 1, 1));
    EXPECT_EQ(Nascosti(), prima);
    R(chiusa).Nascosto = R(chiusa + 1).Nascosto = 1;
    ScongelaEntitaPerTipo(Solo(SelettorePolilineeChiuse, 0, 1));
    EXPECT_EQ(R(chiusa).Nascosto, 0);
    EXPECT_EQ(R(chiusa + 1).Nascosto, 0);
    EXPECT_EQ(R(aperta).Nascosto, 1);
}

// Thawing a kind shows its entities on frozen layers too, until the layers refresh them.
TEST_F(CongelaTest, ScongelaPerTipoMostraAncheSuLayerCongelati) {
    const int linea = Record('E', 'L', 2);
    StatoCAD.ListaLayer[2]->Congelato = 1;
    AggiornaStatoEntitaDaLayer();
    ASSERT_EQ(R(linea).Nascosto, 1);
    ScongelaEntitaPerTipo(Solo(SelettoreLinee, 0, 1));
    EXPECT_EQ(R(linea).Nascosto, 0);
    AggiornaStatoEntitaDaLayer();
    EXPECT_EQ(R(linea).Nascosto, 1);
}

TEST_F(CongelaTest, CongelaLayerMaiQuelloCorrente) {
    StatoCAD.LayerCorrente = 1;
    const int suCorrente = Record('E', 'L', 1);
    const int suB = Polilinea(2, false);
    const int suC = Record('E', 'L', 3);
    Marca(suCorrente, 1);
    Marca(suB, 1);
    CongelaLayerEntitaSelezionate();
    EXPECT_EQ(StatoCAD.ListaLayer[1]->Congelato, 0);
    EXPECT_EQ(StatoCAD.ListaLayer[2]->Congelato, 1);
    EXPECT_EQ(StatoCAD.ListaLayer[3]->Congelato, 0);
    EXPECT_EQ(Nascosti(), std::vector<qint16>({0, 1, 1, 1, 1, 0}));
    for (const auto& r : StatoCAD.ListaEntita)
        EXPECT_EQ(r->MarcaSelezione, 0);
    EXPECT_EQ(R(suC).Nascosto, 0);
}

// The polyline moves with its vertices, the insert without its attribute; onto a frozen
// layer they hide; one undo brings every record back as it was.
TEST_F(CongelaTest, CambiaLayerPerTipoEUnAnnulla) {
    const int polilinea = Polilinea(1, false);
    const int blocco = Inserimento(1, 3);
    const int riferimento = Record('E', 'L', 2);
    const int fermo = Record('E', 'L', 1);
    Marca(polilinea, 1);
    Marca(blocco, 1);
    Marca(riferimento, 2);
    StatoCAD.ListaLayer[2]->Congelato = 1;
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    CambiaLayerEntitaSelezionate(ComandoCambiaLayer, id);
    for (int r = polilinea; r <= polilinea + 3; ++r) {
        EXPECT_EQ(R(r).Layer, 2) << r;
        EXPECT_EQ(R(r).Nascosto, 1) << r;
    }
    EXPECT_EQ(R(blocco).Layer, 2);
    EXPECT_EQ(R(blocco + 1).Layer, 3);
    EXPECT_EQ(R(fermo).Layer, 1);
    EXPECT_EQ(R(riferimento).MarcaSelezione, 0);
    AnnullaUltimaOperazione();
    std::vector<std::pair<char, qint64>> dopo;
    for (const auto& r : StatoCAD.ListaEntita)
        dopo.emplace_back(r->Tipo, r->Layer);
    std::sort(dopo.begin(), dopo.end());
    const std::vector<std::pair<char, qint64>> attesi = {{'K', 1}, {'L', 1}, {'L', 2}, {'O', 1},
                                                         {'O', 1}, {'O', 1}, {'O', 1}, {'T', 3}};
    EXPECT_EQ(dopo, attesi);
    for (const auto& r : StatoCAD.ListaEntita) {
        if (r->Layer == 1) {
            EXPECT_EQ(r->Nascosto, 0);
        }
    }
}

// The reference's own colour, or its layer's when it is drawn by layer or by block: a layer
// never takes -1 or -2.
TEST_F(CongelaTest, ColoreLayerDalRiferimento) {
    const struct {
        qint64 ColoreRiferimento;
        int Atteso;
    } casi[] = {{0x123456, 0x123456}, {ColoreDaLayer, Blu}, {ColoreDaBlocco, Blu}};
    for (const auto& c : casi) {
        StatoCAD.ListaEntita.clear();
        StatoCAD.ListaLayer[1]->Colore = Rosso;
        StatoCAD.ListaLayer[2]->Colore = Verde;
        const int suA = Record('E', 'L', 1);
        const int blocco = Inserimento(0, 2);
        const int riferimento = Record('E', 'C', 3, c.ColoreRiferimento);
        Marca(suA, 1);
        Marca(blocco, 1);
        Marca(riferimento, 2);
        ColoreLayerEntitaSelezionate();
        EXPECT_EQ(StatoCAD.ListaLayer[1]->Colore, c.Atteso) << c.ColoreRiferimento;
        EXPECT_EQ(StatoCAD.ListaLayer[0]->Colore, c.Atteso) << c.ColoreRiferimento;
        // An insert's attributes are drawn on their own layer: it is coloured too.
        EXPECT_EQ(StatoCAD.ListaLayer[2]->Colore, c.Atteso) << c.ColoreRiferimento;
        EXPECT_EQ(StatoCAD.ListaLayer[3]->Colore, Blu);
        for (const auto& r : StatoCAD.ListaEntita)
            EXPECT_EQ(r->MarcaSelezione, 0);
    }
}
