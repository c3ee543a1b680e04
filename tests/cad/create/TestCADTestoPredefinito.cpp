// Predefined texts without the window: the title list file, the title and height prepared,
// and command 13 placing the title at a typed or clicked point.
#include "cad/create/CADTestoPredefinito.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoVuoto.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class TestoPredefinitoTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(200, 200, 1);
        StatoCAD.ModiOsnap = 0;
        Ui.Righe.clear();
    }

    static const InfoEntita& Ultima() { return *StatoCAD.ListaEntita.back(); }
};

} // namespace

TEST_F(TestoPredefinitoTest, ListaDeiTitoliNelFileDelProgramma) {
    EXPECT_FALSE(LeggiTitoli(FileTitoli).has_value());
    ASSERT_TRUE(SalvaTitoli(FileTitoli, {"PLANIMETRIA", "SEZIONE A-A", "PROSPETTO è"}));
    EXPECT_EQ(LeggiTitoli(FileTitoli), (QStringList{"PLANIMETRIA", "SEZIONE A-A", "PROSPETTO è"}));
    // Written as the Windows edition reads it.
    QFile file(CartellaProgramma + FileTitoli);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PLANIMETRIA\nSEZIONE A-A\nPROSPETTO \xe8\n"));
    file.close();
    ASSERT_TRUE(SalvaTitoli(FileTitoli, {}));
    EXPECT_EQ(LeggiTitoli(FileTitoli), QStringList());
    // A list written by the Windows edition, with its line ends, reads the same.
    ScriviFile("Nb_Tito.txt", "UNO\r\nDUE\r\n");
    EXPECT_EQ(LeggiTitoli(FileTitoli), (QStringList{"UNO", "DUE"}));
}

TEST_F(TestoPredefinitoTest, AltezzaETitoloDallaScala) {
    EXPECT_DOUBLE_EQ(AltezzaTestoPredefinito(2, 4), 1); // 2 mm at 1:500
    EXPECT_DOUBLE_EQ(AltezzaTestoPredefinito(2.5, 0), 0.125);
    EXPECT_DOUBLE_EQ(AltezzaTestoPredefinito(3, 8), 15);
    // With the user system on, the height is taken along its X axis.
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsScalaX = 2;
    EXPECT_DOUBLE_EQ(AltezzaTestoPredefinito(2, 4), 2);
    EXPECT_EQ(TitoloTestoPredefinito("PLANIMETRIA", 4, true), "PLANIMETRIA - Sc. 1/500");
    EXPECT_EQ(TitoloTestoPredefinito("PLANIMETRIA", 4, false), "PLANIMETRIA");
    EXPECT_EQ(TitoloTestoPredefinito("", 8, true), " - Sc. 1/5000");
}

TEST_F(TestoPredefinitoTest, PuntoDigitatoPosaIlTitoloEUnAnnullaLoToglie) {
    PreparaTestoPredefinito("PLANIMETRIA - Sc. 1/500", 1);
    EXPECT_EQ(StatoComando.Comando, ComandoTestoPredefinito);
    EXPECT_EQ(Ui.Righe.last(), "TESTO: Inserire il punto iniziale (e,n,q)");
    const size_t prima = StatoCAD.ListaEntita.size();
    ComandoTestoPredefinitoKeyDown(13, "abc");
    EXPECT_EQ(Ui.Righe.last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Comando, ComandoTestoPredefinito);
    ComandoTestoPredefinitoKeyDown(13, "100,200");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), prima + 1);
    const InfoEntita& testo = Ultima();
    EXPECT_EQ(testo.Tipo, 'T');
    EXPECT_EQ(testo.Testo, "PLANIMETRIA - Sc. 1/500");
    EXPECT_DOUBLE_EQ(testo.X1, 100);
    EXPECT_DOUBLE_EQ(testo.Y1, 200);
    EXPECT_DOUBLE_EQ(testo.Misura, 1);
    EXPECT_DOUBLE_EQ(testo.Angolo1, 0);
    EXPECT_EQ(testo.TipoLinea, StatoCAD.StileTestoCorrente);
    EXPECT_EQ(StatoComando.Comando, 0);
    ASSERT_FALSE(StatoCAD.ListaOperazioniAnnulla.empty());
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.back()->Codice, ComandoTestoPredefinito);
    AnnullaUltimaOperazione();
    EXPECT_EQ(StatoCAD.ListaEntita.size(), prima);
}

// In a turned and scaled user system the title stands upright in it: typed in user
// coordinates, its height up the user Y axis.
TEST_F(TestoPredefinitoTest, NelSistemaUtenteRuotato) {
    StatoCAD.FattoreAngoli = pi / 200;
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsRotazione = 100;
    StatoCAD.UcsOrigineX = 10, StatoCAD.UcsOrigineY = 20;
    PreparaTestoPredefinito("NORD", 2);
    ComandoTestoPredefinitoKeyDown(13, "5,0");
    // The user rotation enters in radians rounded to 8 decimals, as every angle typed does.
    const InfoEntita& testo = Ultima();
    EXPECT_NEAR(testo.X1, 10, 1e-7);
    EXPECT_NEAR(testo.Y1, 25, 1e-7);
    EXPECT_NEAR(testo.X2, 8, 1e-7);
    EXPECT_NEAR(testo.Y2, 25, 1e-7);
    EXPECT_NEAR(testo.Angolo1, pi / 2, 1e-8);
    EXPECT_NEAR(testo.Misura, 2, 1e-9);
}

TEST_F(TestoPredefinitoTest, ClicPosaEDestroOEscAnnullano) {
    PreparaTestoPredefinito("A", 1);
    ComandoTestoPredefinitoMouseDown(ConvertiXSchermo(30), ConvertiYSchermo(40), 0);
    EXPECT_NEAR(Ultima().X1, 30, 0.5);
    EXPECT_NEAR(Ultima().Y1, 40, 0.5);
    EXPECT_EQ(Ultima().Testo, "A");
    EXPECT_EQ(StatoComando.Comando, 0);
    const size_t dopo = StatoCAD.ListaEntita.size();
    for (const bool esc : {false, true}) {
        PreparaTestoPredefinito("B", 1);
        if (esc)
            ComandoTestoPredefinitoKeyDown(27, QString());
        else
            ComandoTestoPredefinitoMouseDown(10, 10, 1);
        EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
        EXPECT_EQ(StatoComando.Comando, 0);
        EXPECT_EQ(StatoCAD.ListaEntita.size(), dopo);
    }
}
