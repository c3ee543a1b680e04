// PROPRIETA' on a line, a text, a hatch, an area and an insert with attributes: each ticked
// property only where it belongs, the refusals, and one undo for all of it.
#include "cad/edit/CADProprietaMultiplo.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoVuoto.h"

#include <gtest/gtest.h>

namespace {

// The fixture puts eight records at fixed rows, which the tests address by number, and keeps a
// copy of them to compare with after the undo.
class ProprietaMultiploTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
        CreaEntitaLinea(0, 0, 0, 10, 0, 0, {.TipoLinea = 5, .Colore = 255, .Marca = 1}); // 0
        AggiungiTesto("T", 0, {0, 0, 0}, {0, 1, 0}, 0, 1, {.Colore = 255, .Marca = 1});  // 1
        Record('E', 'H', 7);                                                       // 2
        Record('C', 'H', 0);                                                       // 3
        Record('E', 'R', 7);                                                       // 4
        Record('C', 'R', 0);                                                       // 5
        CreaDefinizioneBlocco("B1", "", 0, 0, 0, 0, -1);
        // B2 really exists, so when the insert stays on B1 the reason is not an unknown target
        // block.
        CreaDefinizioneBlocco("B2", "", 0, 0, 0, 0, -1);
        AggiungiInserimentoBlocco(StatoCAD.ListaEntita, "B1", "0", {}, 1, 0,
                                  {.Colore = 255, .Marca = 1}); // 6
        AggiungiTestoAttributo({.Sottotipo = -5, .Testo = "v", .Etichetta = "A", .Y2 = 1},
                               {.Marca = 1}); // 7
        // Five heads are selected: line, text, hatch, area and insert. The attribute in row 7 is
        // marked as well but is part of its insert, so it is not counted.
        StatoCAD.ContatoreSelezionati = 5;
        // Records are copied by value, after the last one is added; holding pointers would compare
        // the edited records with themselves.
        for (const auto& e : StatoCAD.ListaEntita)
            Prima.push_back(*e);
    }

    // Appends a bare record without the creation functions. Only a head is marked, as a side
    // belongs to the head before it.
    static void Record(char ruolo, char tipo, qint64 tipoLinea) {
        auto r = std::make_unique<InfoEntita>();
        r->Ruolo = ruolo;
        r->Tipo = tipo;
        r->TipoLinea = tipoLinea;
        r->Colore = 255;
        r->MarcaSelezione = ruolo == 'E' ? 1 : 0;
        StatoCAD.ListaEntita.push_back(std::move(r));
    }

    static const InfoEntita& R(int riga) { return *StatoCAD.ListaEntita[riga]; }

    std::vector<InfoEntita> Prima;
};

} // namespace

TEST_F(ProprietaMultiploTest, OgniProprietaDoveSpettaEUnAnnulla) {
    StatoCAD.ListaTipiLinea.resize(std::max<size_t>(StatoCAD.ListaTipiLinea.size(), 1));
    ProprietaMultiple p;
    p.Colore = true;
    p.ValoreColore = -2; // by block: inserts only
    p.TipoLinea = true;
    // Positions in the list run two ahead of the table: position 2 is entry 0, hence the expected
    // line type 0 below.
    p.PosizioneTipoLinea = 2; // CONTINUA
    p.Altezza = true;
    p.TestoAltezza = "2.5";
    p.Tratteggio = true;
    p.ValoreTratteggio = TratteggioNessuno;
    p.Blocco = true;
    p.NomeBlocco = "B2";
    p.ColoreTratteggio = true;
    p.ValoreColoreTratteggio = 0; // pure black
    // Stands in for the window: it hands over the prepared choices and returns true, as if
    // confirmed. It holds p by reference, so p must live until the command has run.
    ServiziCAD.MostraProprieta.Registra([&p](ProprietaMultiple& scelta) {
        scelta = p;
        return true;
    });
    AvviaComandoProprieta();
    // The same colour choice reaches the insert in row 6 and leaves the line at 255.
    EXPECT_EQ(R(0).Colore, 255);
    EXPECT_EQ(R(6).Colore, -2);
    EXPECT_EQ(R(0).TipoLinea, 0);
    EXPECT_EQ(R(1).TipoLinea, 0); // the text keeps its style
    EXPECT_EQ(R(1).Misura, 2.5);
    // The second point follows the height: it stood 1 above the insertion point at height 1 and
    // moves to 2.5.
    EXPECT_DOUBLE_EQ(R(1).Y2, 2.5);
    // The attribute is a 'C' record, yet it takes the text height too.
    EXPECT_EQ(R(7).Misura, 2.5);
    EXPECT_EQ(R(2).TipoLinea, 7);  // the hatch keeps its pattern
    EXPECT_EQ(R(2).Colore, 0);     // "Colore tratteggio" is a hatch's colour
    EXPECT_EQ(R(4).TipoLinea, -1); // the area loses its pattern
    EXPECT_EQ(R(4).Angolo2, 0);
    EXPECT_EQ(R(4).Fattore, 0);
    EXPECT_EQ(R(6).Testo, "B1"); // attributes tie it to its block
    EXPECT_EQ(Ui.Messaggi.size(), 1);
    AnnullaUltimaOperazione();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), Prima.size());
    // Rows are compared at equal positions, so the undo must give back the order as well as the
    // values.
    for (size_t riga = 0; riga < Prima.size(); ++riga) {
        SCOPED_TRACE(riga);
        EXPECT_EQ(R(riga).Colore, Prima[riga].Colore);
        EXPECT_EQ(R(riga).TipoLinea, Prima[riga].TipoLinea);
        EXPECT_EQ(R(riga).Misura, Prima[riga].Misura);
        EXPECT_EQ(R(riga).Testo, Prima[riga].Testo);
    }
}

TEST_F(ProprietaMultiploTest, AltezzaNonNumericaRifiutata) {
    ProprietaMultiple p;
    p.Altezza = true;
    for (const char* testo : {"x", "", "0", "-1"}) {
        p.TestoAltezza = testo;
        EXPECT_EQ(ControllaProprieta(p), "L'altezza del testo non e' corretta") << testo;
        // Applying repeats the check by itself: called directly with a bad height, it changes 0
        // records and the text keeps height 1.
        EXPECT_EQ(ApplicaProprieta(p, 1), 0);
    }
    EXPECT_EQ(R(1).Misura, 1);
    // The height still holds "-1" from the loop, so it is unticked; otherwise its refusal would
    // hide a missing one for the line type.
    p.Altezza = false;
    p.TipoLinea = true;
    // With n line types the real choices are 2 to n + 1, so n + 2 is the first position with no
    // type behind it.
    p.PosizioneTipoLinea = static_cast<int>(StatoCAD.ListaTipiLinea.size()) + 2; // "Altro..."
    EXPECT_FALSE(ControllaProprieta(p).isEmpty());
}

TEST_F(ProprietaMultiploTest, SenzaSelezioneChiedeLeEntita) {
    // Only the counter is cleared, the marks stay on the records: the command decides by the
    // counter.
    StatoCAD.ContatoreSelezionati = 0;
    AvviaComandoProprieta();
    EXPECT_EQ(Ui.Righe.last(), "PROPRIETA': Selezionare le entita'");
    EXPECT_EQ(StatoComando.Comando, ComandoProprieta);
}
