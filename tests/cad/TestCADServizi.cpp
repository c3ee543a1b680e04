#include "cad/CADServizi.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADServizi.h"
#include "foundation/CADTela.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"

#include <QSet>

// The CAD layer's test program registers its part as the program's start-up does: no
// service of the core is left empty and every kind the layer draws has its drawer.
using ServiziCADTest = TestConDisegno;

TEST_F(ServiziCADTest, NessunServizioDelNucleoVuoto) {
    EXPECT_TRUE(ServiziDisegnoMancanti().isEmpty())
        << ServiziDisegnoMancanti().join(", ").toStdString();
}

TEST_F(ServiziCADTest, OgniTipoDelLivelloCADHaIlSuoDisegnatore) {
    PreparaVista(200, 100, 1);
    PreparaDisegnoCompleto();
    QSet<char> disegnati;
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga)
        if (lista[riga]->Ruolo == 'E' && DisegnaTipoRegistrato(TelaSchermo(), riga) >= riga)
            disegnati.insert(lista[riga]->Tipo);
    TelaSchermo().Rilascia();
    for (const char tipo : {'L', 'O', 'R', 'F', 'P', 'C', 'H', 'K'})
        EXPECT_TRUE(disegnati.contains(tipo)) << tipo;
}

// A selected entity is drawn again by its kind's own highlighter, an entry of the answer
// table: every kind of the complete drawing has one.
TEST_F(ServiziCADTest, OgniTipoDelLivelloCADHaIlSuoEvidenziatore) {
    PreparaVista(200, 100, 1);
    PreparaDisegnoCompleto();
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga)
        if (lista[riga]->Ruolo == 'E') {
            EXPECT_EQ(EvidenziaTipoRegistrato(TelaSchermo(), riga), riga) << lista[riga]->Tipo;
        }
    TelaSchermo().Rilascia();
}
