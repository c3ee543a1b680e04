// The cores of UNISCI, DIVIDI and STIRA on the cases the main window cannot reach by a click:
// the order the join chains pieces in, the kinds that cannot be divided, the stretch of a
// hatch boundary by its flags and of a frozen entity.
#include "cad/edit/CADDividi.h"
#include "cad/edit/CADStira.h"
#include "cad/edit/CADTaglia.h"
#include "cad/edit/CADUnisci.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "support/DisegnoVuoto.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double Esatto = 1e-9;

class UnisciStiraCoreTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        // One unit a pixel about the origin.
        PreparaVista(200, 200, 1, -100, -100);
    }

    static InfoEntita& R(int riga) { return RecordEntita(riga); }
    static int Ultima() { return static_cast<int>(StatoCAD.ListaEntita.size()) - 1; }

    static PezzoUnione Pezzo(double x1, double y1, double x2, double y2, double bulge = 0,
                             int layer = 0) {
        return {x1, y1, 0, x2, y2, 0, bulge, layer, -1, -1};
    }

    static void Vertici(const std::vector<VerticeUnione>& catena,
                        const std::vector<VerticeUnione>& attesi) {
        ASSERT_EQ(catena.size(), attesi.size());
        for (size_t i = 0; i < attesi.size(); ++i) {
            EXPECT_NEAR(catena[i].X, attesi[i].X, Esatto) << "vertice " << i;
            EXPECT_NEAR(catena[i].Y, attesi[i].Y, Esatto) << "vertice " << i;
            EXPECT_NEAR(catena[i].Bulge, attesi[i].Bulge, Esatto) << "vertice " << i;
            EXPECT_EQ(catena[i].Layer, attesi[i].Layer) << "vertice " << i;
        }
    }
};

} // namespace

TEST_F(UnisciStiraCoreTest, TrePezziSuUnPuntoIlTerzoFaCatenaASe) {
    // The vertical piece has no eastward sense: it runs from its second end.
    const auto catene = CateneUnione(
        {Pezzo(0, 0, 10, 0, 0, 1), Pezzo(10, 0, 20, 0, 0, 2), Pezzo(10, 0, 10, 10, 0, 3)});
    ASSERT_EQ(catene.size(), 2u);
    Vertici(catene[0], {{0, 0, 0, 0, 1}, {10, 0, 0, 0, 1}, {20, 0, 0, 0, 2}});
    Vertici(catene[1], {{10, 10, 0, 0, 3}, {10, 0, 0, 0, 3}});
}

TEST_F(UnisciStiraCoreTest, EstremiVicinoAlBordoDiUnaCellaSiTrovano) {
    // The meeting point walks across several cells of the search; the second piece starts
    // 0.0009 away from it in each direction, before or after.
    for (double x = 0; x < 0.01; x += 0.00037)
        for (const double d : {0.0009, -0.0009}) {
            const auto catene = CateneUnione({Pezzo(x - 10, 5, x, 0), Pezzo(x + d, d, x + 10, 3)});
            EXPECT_EQ(catene.size(), 1u) << x << " " << d;
        }
}

TEST_F(UnisciStiraCoreTest, UnPezzoPresoAlRovescioCambiaIlSegnoDelSuoBulge) {
    // The arc, given westwards, is turned eastwards with its bulge negated; the chain comes
    // to it at that end and takes it westwards again, with the bulge it was given.
    const auto catene = CateneUnione({Pezzo(0, 0, 10, 10), Pezzo(10, 10, 5, 20, -0.3)});
    ASSERT_EQ(catene.size(), 1u);
    Vertici(catene[0], {{0, 0, 0, 0}, {10, 10, 0, -0.3}, {5, 20, 0, 0}});
}

TEST_F(UnisciStiraCoreTest, UnaLineaCongelataNonSiUnisceERestaSenzaSegno) {
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {.Marca = 1});
    CreaEntitaLinea(10, 0, 0, 20, 0, 0, {.Nascosto = 1, .Marca = 1});
    const int congelata = Ultima();
    EXPECT_EQ(UnisciEntitaSelezionate(ComandoUnisci, ++StatoCAD.IdOperazioneAnnulla), 1);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 4u);
    EXPECT_EQ(R(congelata - 1).Tipo, 'L');
    EXPECT_EQ(R(congelata - 1).MarcaSelezione, 0);
    EXPECT_EQ(R(Ultima() - 2).Tipo, 'O');
}

TEST_F(UnisciStiraCoreTest, UnTratteggioNonSiDivideEPerdeIlSegno) {
    AggiungiTratteggio({}, {.Marca = MarcaScelta});
    const int tratteggio = Ultima();
    AggiungiLatoTratteggio(0, 0, 0, 10, 0, 0, {});
    R(Ultima()).MarcaSelezione = MarcaScelta;
    const size_t righe = StatoCAD.ListaEntita.size();
    EXPECT_FALSE(DividiEntitaSelezionata(4, ComandoDividi, ++StatoCAD.IdOperazioneAnnulla));
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe);
    EXPECT_EQ(R(tratteggio).MarcaSelezione, 0);
    EXPECT_EQ(R(tratteggio + 1).MarcaSelezione, 0);
    // No entity is divided into more parts than the limit, nor into fewer than two.
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {.Marca = MarcaScelta});
    for (const int parti : {1, MassimoTrattiDivisione + 1})
        EXPECT_FALSE(DividiEntitaSelezionata(parti, ComandoDividi, 0));
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe + 1);
}

TEST_F(UnisciStiraCoreTest, IlBordoDiUnTratteggioSiStiraPerIFlagEUnCongelatoResta) {
    AggiungiTratteggio({}, {.Marca = 1});
    for (const double x : {0.0, 10.0})
        AggiungiLatoTratteggio(x, 0, 1, x + 10, 0, 2, {});
    // The window held the first side's second end and the second side's first end.
    R(1).Fattore = 1;
    R(2).Misura = 1;
    CreaEntitaLinea(0, 5, 0, 10, 5, 0, {.Nascosto = 1, .Marca = 1});
    R(Ultima()).Misura = R(Ultima()).Fattore = 1;
    StiraEntitaSelezionate(MarcaStira, ComandoStira, ++StatoCAD.IdOperazioneAnnulla, 0, 0, 0, 3);
    EXPECT_NEAR(R(1).Y1, 0, Esatto);
    EXPECT_NEAR(R(1).Y2, 3, Esatto);
    EXPECT_NEAR(R(1).Z2, 2, Esatto);
    EXPECT_NEAR(R(2).Y1, 3, Esatto);
    EXPECT_NEAR(R(2).Y2, 0, Esatto);
    EXPECT_NEAR(R(Ultima()).Y1, 5, Esatto);
    EXPECT_NEAR(R(Ultima()).Y2, 5, Esatto);
}
