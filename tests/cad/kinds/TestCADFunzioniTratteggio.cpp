/*
 * Checks how a hatch is built from the selected entities, which boundaries are refused, and how
 * long the resulting pattern lines are. Each test fills the shared StatoCAD.ListaEntita through
 * the fixture's helpers, runs the creation with Tratteggia, and finds the new head through
 * StatoCAD.UltimaTestaCreata. From that index Lati collects the side records and LunghezzaLinee
 * draws the pattern and sums its lines. The tests share global state within a run, so one that
 * hatches twice empties the list in between, and also resets the counters and messages whose exact
 * values it goes on to compare.
 */
#include "cad/kinds/CADFunzioniTratteggio.h"

#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "support/DisegnoVuoto.h"

#include <cmath>
#include <numbers>

namespace {

// The bulge belongs to the segment that leaves this vertex; zero makes it straight.
struct V {
    double X, Y, Bulge = 0;
};

class FunzioniTratteggioTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(200, 200, 0.25, -25, -25);
        // The tests compare Ui.Righe as a whole list, so whatever the preparation wrote has to go
        // first.
        Ui.Righe.clear();
    }

    static void Linea(double x1, double y1, double x2, double y2, qint16 marca = 1) {
        CreaEntitaLinea(x1, y1, 0, x2, y2, 0, {.Marca = marca});
    }

    // Adds a head and then its vertices, all with the same selection mark. The position argument
    // is the list size read again at each vertex, so it follows the list as it grows. The head is
    // not flagged closed here: a test that needs that sets Misura to 1 on the head afterwards.
    static void Polilinea(const std::vector<V>& vertici, qint16 marca = 1) {
        CreaTestaPolilinea({.Marca = marca});
        for (const V& v : vertici)
            AggiungiVerticePolilinea(v.X, v.Y, 0, v.Bulge,
                                     static_cast<int>(StatoCAD.ListaEntita.size()),
                                     {.Marca = marca});
    }

    // Registers a pattern of one line family and returns its index in ListaTratteggi, which
    // Tratteggia takes as its code. Only the spacing is set: with 1, a square 10 high is crossed
    // at y = 0, 1 and so on up to 10.
    static int Modello(double dy) {
        auto modello = std::make_unique<InfoModelloTratteggio>();
        modello->Nome = "PROVA";
        LineaTratteggio linea;
        linea.Dy = dy;
        modello->Linee.push_back(linea);
        StatoCAD.ListaTratteggi.push_back(std::move(modello));
        return static_cast<int>(StatoCAD.ListaTratteggi.size()) - 1;
    }

    // The default code -2 ends up in the head's TipoLinea and needs no registered pattern; a test
    // that measures pattern lines passes an index from Modello. Colour and operation are fixed so
    // that the records can be checked for them.
    static void Tratteggia(qint64 codice = -2, double angolo = 0) {
        DatiTratteggio dati;
        dati.Codice = codice;
        dati.Angolo = angolo;
        CreaTratteggioDaSelezione(dati, {.Colore = 0xFF, .CodiceComando = 12, .IdOperazione = 7});
    }

    // The sides of the hatch whose head is at `testa`.
    static std::vector<const InfoEntita*> Lati(int testa) {
        // Relies on the sides following their head without a gap and stops at the first record of
        // another role or kind. The pointers belong to the list, so they die when it is cleared.
        std::vector<const InfoEntita*> lati;
        const auto& lista = StatoCAD.ListaEntita;
        for (size_t r = static_cast<size_t>(testa) + 1;
             r < lista.size() && lista[r]->Ruolo == 'C' && lista[r]->Tipo == 'H'; ++r)
            lati.push_back(lista[r].get());
        return lati;
    }

    // Has the pattern drawn as line entities appended to the same list, adds up their plane
    // lengths and then removes them.
    static double LunghezzaLinee(int testa) {
        const size_t prima = StatoCAD.ListaEntita.size();
        UscitaTratteggio uscita;
        uscita.Destinazione = TratteggioInEntita;
        DisegnaTratteggio(testa, TratteggioNormale, 'H', uscita, StatoCAD.ListaEntita);
        double totale = 0;
        for (size_t r = prima; r < StatoCAD.ListaEntita.size(); ++r) {
            const InfoEntita& l = *StatoCAD.ListaEntita[r];
            totale += std::hypot(l.X2 - l.X1, l.Y2 - l.Y1);
        }
        // Cutting the list back to its former size lets a test call this halfway and still count
        // records afterwards.
        StatoCAD.ListaEntita.resize(prima);
        return totale;
    }
};

} // namespace

TEST_F(FunzioniTratteggioTest, QuattroLineeQuattroLati) {
    Linea(0, 0, 10, 0);
    Linea(10, 0, 10, 10);
    Linea(10, 10, 0, 10);
    // The same segment as the next line but with mark 0: if the selection were ignored, the hatch
    // would get five sides.
    Linea(0, 10, 0, 0, 0); // not selected
    Linea(0, 10, 0, 0);
    Tratteggia();
    // Five lines take indices 0 to 4, so the head lands at 5 and its sides at 6 to 9.
    ASSERT_EQ(StatoCAD.UltimaTestaCreata, 5);
    const InfoEntita& testa = *StatoCAD.ListaEntita[5];
    EXPECT_EQ(testa.Tipo, 'H');
    EXPECT_EQ(testa.TipoLinea, -2);
    EXPECT_EQ(testa.Colore, 0xFF);
    EXPECT_EQ(testa.Operazione, 7);
    const auto lati = Lati(5);
    ASSERT_EQ(lati.size(), 4u);
    EXPECT_DOUBLE_EQ(lati[3]->Y1, 10);
    EXPECT_EQ(lati[3]->Colore, 0xFF);
    // The first side sits at index 6 and its sequence is the position counted from one; the match
    // with the operation number is a coincidence.
    EXPECT_EQ(lati[0]->Sequenza, 7);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 10u);
    EXPECT_EQ(Ui.Righe, QStringList{"4 entita' valide"});
    // Five lines and one head: the sides do not count as entities.
    EXPECT_EQ(StatoCAD.ContatoreEntita, 6);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
    // The boundary stays selected.
    EXPECT_EQ(StatoCAD.ListaEntita[0]->MarcaSelezione, 1);
}

TEST_F(FunzioniTratteggioTest, EntitaNonValide) {
    // The circle is counted as not valid but does not stop the hatch, which is built from the
    // polyline alone.
    AggiungiCerchio(0, 0, 0, 5, {.Marca = 1});
    Polilinea({{0, 0}, {4, 0}, {4, 4}, {0, 0}});
    Tratteggia();
    EXPECT_EQ(Ui.Righe, QStringList{"1 entita' valide - 1 entita' non valide"});
    EXPECT_EQ(Lati(StatoCAD.UltimaTestaCreata).size(), 3u);

    // A circle alone: nothing is built and nothing is logged.
    StatoCAD.ListaEntita.clear();
    // Emptying the entity list leaves the undo list and the counter as they were, so both are
    // reset by hand.
    StatoCAD.ListaOperazioniAnnulla.clear();
    StatoCAD.ContatoreEntita = 0;
    AggiungiCerchio(0, 0, 0, 5, {.Marca = 1});
    Ui.Righe.clear();
    Tratteggia();
    EXPECT_EQ(Ui.Righe,
              (QStringList{"0 entita' valide - 1 entita' non valide",
                           "Impossibile disegnare il tratteggio - Operazione non valida"}));
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
    // The one counted entity is the circle; the refused hatch adds nothing.
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_EQ(StatoCAD.UltimaTestaCreata, -1);
    EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
}

TEST_F(FunzioniTratteggioTest, PolilineaApertaEChiusa) {
    // Closed: the side back to the first vertex closes the boundary, so that pattern lines
    // pair the right crossings.
    Polilinea({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Misura on a polyline's head is its closed flag.
    StatoCAD.ListaEntita.front()->Misura = 1;
    Tratteggia(Modello(1));
    const int chiusa = StatoCAD.UltimaTestaCreata;
    const auto lati = Lati(chiusa);
    ASSERT_EQ(lati.size(), 4u);
    EXPECT_DOUBLE_EQ(lati[3]->X1, 0);
    EXPECT_DOUBLE_EQ(lati[3]->Y1, 10);
    EXPECT_DOUBLE_EQ(lati[3]->X2, 0);
    EXPECT_DOUBLE_EQ(lati[3]->Y2, 0);
    // Lines at y = 0 .. 10, each 10 long.
    EXPECT_NEAR(LunghezzaLinee(chiusa), 110, 1e-9);

    // Open, its last vertex back on its first: closed all the same.
    StatoCAD.ListaEntita.clear();
    // Five vertices give four sides, because the last coincides with the first and no closing side
    // is added.
    Polilinea({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    Tratteggia();
    EXPECT_EQ(Lati(StatoCAD.UltimaTestaCreata).size(), 4u);

    // Open and ending elsewhere: refused, named by its gap, as lines are.
    StatoCAD.ListaEntita.clear();
    Polilinea({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Ui.Righe.clear();
    Tratteggia();
    // The polyline still counts as valid; it is the boundary check after the count that refuses
    // it, with the gap from (0, 10) to (0, 0).
    EXPECT_EQ(Ui.Righe,
              (QStringList{"1 entita' valide", "Contorno non chiuso: distanza 10.000",
                           "Impossibile disegnare il tratteggio - Operazione non valida"}));
    EXPECT_EQ(StatoCAD.UltimaTestaCreata, -1);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 5u);
}

TEST_F(FunzioniTratteggioTest, SegmentoConBulgeInCorde) {
    // A half circle of radius 5 about (5, 0), bulging below the chord, closed by a line.
    Polilinea({{0, 0, 1}, {10, 0}});
    StatoCAD.ListaEntita.front()->Misura = 1;
    Tratteggia();
    const auto lati = Lati(StatoCAD.UltimaTestaCreata);
    ASSERT_GT(lati.size(), 20u);
    EXPECT_DOUBLE_EQ(lati.front()->X1, 0);
    EXPECT_DOUBLE_EQ(lati.back()->X1, 10);
    EXPECT_DOUBLE_EQ(lati.back()->X2, 0);
    double minimo = 0;
    // Stops before the last side, which is the straight closing line and has no successor to join
    // to.
    for (size_t i = 0; i + 1 < lati.size(); ++i) {
        EXPECT_NEAR(std::hypot(lati[i]->X2 - 5, lati[i]->Y2), 5, 1e-9);
        minimo = std::min(minimo, lati[i]->Y2);
        EXPECT_DOUBLE_EQ(lati[i]->X2, lati[i + 1]->X1);
    }
    // The tolerance is wider here because a chord end need not fall exactly on the lowest point
    // (5, -5).
    EXPECT_NEAR(minimo, -5, 0.01);
    // The extents follow the arc.
    EXPECT_NEAR(StatoCAD.EstensioneMinY, -5, 0.01);
}

TEST_F(FunzioniTratteggioTest, PoligonoDi360LatiTratteggiato) {
    std::vector<V> vertici;
    // Runs to 360 inclusive, so the last vertex comes back on the first, within rounding, and the
    // open polyline counts as closed.
    for (int k = 0; k <= 360; ++k)
        vertici.push_back(
            {10 * std::cos(k * std::numbers::pi / 180), 10 * std::sin(k * std::numbers::pi / 180)});
    Polilinea(vertici);
    Tratteggia(Modello(0.5));
    // The pattern lines cover the area: their length times their spacing is the area.
    const double area = 0.5 * 360 * 100 * std::sin(std::numbers::pi / 180);
    // The polygon is 360 triangles of 0.5 * 10 * 10 * sin(1 degree), about 314.14 in all; at a
    // spacing of 0.5 the lines should add up to about 628.3, within one per cent.
    EXPECT_NEAR(LunghezzaLinee(StatoCAD.UltimaTestaCreata), area / 0.5, area / 0.5 * 0.01);
}

TEST_F(FunzioniTratteggioTest, AggiuntePerLeCopieEIngombro) {
    DatiTratteggio dati;
    dati.Codice = 0;
    dati.Scala = -1;
    AggiungiTratteggio(
        dati, {.Layer = 2, .Colore = 0xABCDEF, .Stato = 'X', .Gruppo = 5, .IdOperazione = 9});
    const int testa = StatoCAD.UltimaTestaCreata;
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[testa]->Misura, -1);
    EXPECT_EQ(StatoCAD.ListaEntita[testa]->Stato, 'X');
    // The head was added without a command code and leaves no undo entry; the two sides below
    // carry one, share an operation number, and leave a single entry between them.
    EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
    AggiungiLatoTratteggio(-3, 1, 2, 4, 8, -1,
                           {.Stato = 'X', .Gruppo = 5, .CodiceComando = 12, .IdOperazione = 9});
    AggiungiLatoTratteggio(4, 8, -1, -3, 1, 2,
                           {.Stato = 'X', .Gruppo = 5, .CodiceComando = 12, .IdOperazione = 9});
    const auto lati = Lati(testa);
    ASSERT_EQ(lati.size(), 2u);
    // A side takes the defaults for what its own attributes leave out, not the layer and colour of
    // its head.
    EXPECT_EQ(lati[0]->Layer, 0);
    EXPECT_EQ(lati[0]->Colore, -1);
    EXPECT_EQ(lati[0]->TipoLinea, -1);
    EXPECT_EQ(lati[1]->Sequenza, 3);
    EXPECT_EQ(lati[1]->Operazione, 9);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
    // As the first entity of a drawing the hatch opens the extents with its sides' box.
    StatoCAD.EstensioneMinX = -100;
    // The result is the index of the last side, so a caller can go on from the record after it.
    EXPECT_EQ(AggiornaIngombroTratteggio(testa, 1, StatoCAD.ListaEntita), testa + 2);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, -3);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 8);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinZ, -1);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxZ, 2);
    // The regeneration measures hatches through their kind.
    CalcolaEstensioneTotale();
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 4);
}
