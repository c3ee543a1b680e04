// The cores of SPOSTA, DUPLICA and RUOTA on every kind of entity, with their undo.
#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

namespace {

using std::numbers::pi;

// Runs the three cores directly on rows of StatoCAD.ListaEntita. A test builds entities, marks
// them, passes a fresh operation number with the base point and the target or angle, then reads
// rows by index, so the order of creation fixes the indices used in the checks.
class SpostaDuplicaRuotaTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
    }

    // Marks just the head rows, those with Ruolo 'E'. The 'C' rows that follow a head stay
    // unmarked, so the cores have to carry them along with their head. The counter is set here so
    // that it agrees with the marks.
    static void SelezionaTutte() {
        int n = 0;
        for (const auto& r : StatoCAD.ListaEntita)
            if (r->Ruolo == 'E') {
                r->MarcaSelezione = 1;
                ++n;
            }
        StatoCAD.ContatoreSelezionati = n;
    }

    // Opens a new operation number. What one command changes under one number is what a single
    // AnnullaUltimaOperazione takes back, so two commands need two calls.
    static int Nuovo() { return ++StatoCAD.IdOperazioneAnnulla; }

    // The head's index is taken before the vertices are appended: the closed and rounded flags are
    // written to the head afterwards, when it is no longer the last row. The vertices lie at
    // elevation 1 with no bulge.
    static void Polilinea(std::initializer_list<std::pair<double, double>> punti, double chiusa,
                          double arrotondata) {
        CreaTestaPolilinea({});
        const int testa = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
        for (const auto& [x, y] : punti)
            AggiungiVerticePolilinea(x, y, 1, 0, static_cast<int>(StatoCAD.ListaEntita.size()), {});
        StatoCAD.ListaEntita[testa]->Misura = chiusa;
        StatoCAD.ListaEntita[testa]->Fattore = arrotondata;
    }

    // An area square 0..10 with a square hole 2..4.
    static void AreaConForo() {
        CreaTestaEntita('R', 7, 0, 1, 0, 0, 0, {.TipoLinea = -2, .Colore = 5});
        // The hole is attached through this row number, so it has to be read before the sides are
        // appended. Each list of points repeats its first one, so that the four sides i to i + 1
        // close the loop.
        const int area = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
        const double q[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        for (int i = 0; i < 4; ++i)
            AggiungiLatoEntita('R', q[i][0], q[i][1], 0, q[i + 1][0], q[i + 1][1], 0,
                               {.Colore = 5});
        CreaBordoInterno(0, area, {.TipoLinea = -2, .Colore = 5});
        const double f[][2] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
        for (int i = 0; i < 4; ++i)
            AggiungiLatoBordoInterno(f[i][0], f[i][1], 0, f[i + 1][0], f[i + 1][1], 0, area,
                                     {.Colore = 5});
    }
};

} // namespace

// A move from a point to itself still counts as an operation: one head, three vertices and one
// line give five undo copies, and the five rows take the new number.
TEST_F(SpostaDuplicaRuotaTest, SpostamentoNulloRegistraETimbraOgniRecordEUnAnnullaRipristina) {
    Polilinea({{0, 0}, {5, 0}, {5, 5}}, 0, 0);
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {});
    SelezionaTutte();
    const int id = Nuovo();
    const size_t copie = StatoCAD.ListaCopieAnnulla.size();
    SpostaEntitaSelezionate(ComandoSposta, id, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(StatoCAD.ListaCopieAnnulla.size(), copie + 5);
    for (const auto& r : StatoCAD.ListaEntita)
        EXPECT_EQ(r->Operazione, id);

    // From (5, 5, 0) to (7, 8, 1) the shift is (2, 3, 1): the line's ends go from x 0 and 10 to 2
    // and 12, and the second vertex, row 2, from x 5 to 7.
    SpostaEntitaSelezionate(ComandoSposta, Nuovo(), 5, 5, 0, 7, 8, 1);
    const InfoEntita& linea = *StatoCAD.ListaEntita[4];
    EXPECT_DOUBLE_EQ(linea.X1, 2);
    EXPECT_DOUBLE_EQ(linea.Y1, 3);
    EXPECT_DOUBLE_EQ(linea.Z1, 1);
    EXPECT_DOUBLE_EQ(linea.X2, 12);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[2]->X1, 7);
    AnnullaUltimaOperazione();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 5u);
    // The polyline comes back whole, head first, and the line as it was.
    double somma = 0;
    for (const auto& r : StatoCAD.ListaEntita)
        somma += r->X1 + r->Y1;
    EXPECT_DOUBLE_EQ(somma, 0 + 5 + 5 + 5 + 0);
}

TEST_F(SpostaDuplicaRuotaTest, LeEntitaCongelateNonSiMuovono) {
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {.Nascosto = 1, .Marca = 1}); // hidden, marked
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {.Marca = 1});
    StatoCAD.ContatoreSelezionati = 2;
    // Both rows are marked, so only Nascosto holds the first one back. The second keeps its mark
    // from command to command: its X1 goes from 0 to 3, the half turn about the origin makes it
    // -3, and its copy is the third row.
    SpostaEntitaSelezionate(ComandoSposta, Nuovo(), 0, 0, 0, 3, 0, 0);
    RuotaEntitaSelezionate(ComandoRuota, Nuovo(), 0, 0, 0, pi);
    DuplicaEntitaSelezionate(ComandoDuplica, Nuovo(), 0, 0, 0, 0, 5, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[0]->X1, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[0]->X2, 10);
    EXPECT_NEAR(StatoCAD.ListaEntita[1]->X1, -3, 1e-9);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 3u);
}

TEST_F(SpostaDuplicaRuotaTest, RotazioneDiArchiTestiInserimentiEdEllissi) {
    AggiungiArco(0, 0, 0, 1, 0, pi / 2, {});
    AggiungiEllisse(10, 0, 2, 3, 0, 0, 0.5, 0, 2 * pi, {});
    InfoEntita& k = AggiungiRecord(StatoCAD.ListaEntita, 'E', 'K');
    k.X1 = 1;
    k.X2 = k.Y2 = k.Z2 = 1;
    // Appended right after the insert, this 'C' row belongs to it and turns with it, though only
    // the insert gets a mark.
    InfoEntita& a = AggiungiRecord(StatoCAD.ListaEntita, 'C', 'T');
    a.Angolo1 = 6;
    a.X1 = 2;
    a.X2 = 2;
    a.Y2 = 1;
    SelezionaTutte();
    RuotaEntitaSelezionate(ComandoRuota, Nuovo(), 0, 0, 0, 5.5);
    const InfoEntita& arco = *StatoCAD.ListaEntita[0];
    EXPECT_NEAR(arco.Angolo1, 5.5, 1e-12);
    // The end angle is not wrapped: 5.5 + pi/2 is 7.0708, beyond a whole turn of 6.2832. Wrapped,
    // it would fall below the start angle.
    EXPECT_NEAR(arco.Angolo2, 7.0708, 1e-4);
    EXPECT_GT(arco.Angolo2, arco.Angolo1);
    // The ellipse's centre and its axis end turn together; its elevation stays.
    const InfoEntita& e = *StatoCAD.ListaEntita[1];
    EXPECT_NEAR(e.X1, 10 * std::cos(5.5), 1e-9);
    EXPECT_NEAR(e.X2, 3 * std::cos(5.5), 1e-9);
    EXPECT_NEAR(e.Y2, 3 * std::sin(5.5), 1e-9);
    EXPECT_DOUBLE_EQ(e.Z1, 2);
    // The insert accumulates its turns; its attribute stays within one turn.
    RuotaEntitaSelezionate(ComandoRuota, Nuovo(), 0, 0, 0, 5.5);
    EXPECT_NEAR(StatoCAD.ListaEntita[2]->Angolo1, 11, 1e-12);
    const double attributo = StatoCAD.ListaEntita[3]->Angolo1;
    EXPECT_GE(attributo, 0);
    EXPECT_LT(attributo, 2 * pi);
    // 6 + 11 = 17, less two whole turns, leaves about 4.434.
    EXPECT_NEAR(attributo, std::fmod(6 + 11, 2 * pi), 1e-9);
}

TEST_F(SpostaDuplicaRuotaTest, DuplicaCopieUgualiSpostate) {
    Polilinea({{0, 0}, {4, 0}, {4, 4}, {0, 0}}, 1, 1);
    AggiungiCerchio(20, 20, 0, 2, {.Colore = 3});
    AggiungiEllisse(10, 0, 2, 3, 0, 0, 0.5, 0, 2 * pi, {});
    DatiTratteggio dati;
    dati.Codice = -2;
    AggiungiTratteggio(dati, {.Colore = 4});
    AggiungiLatoTratteggio(0, 0, 0, 3, 0, 0, {});
    AggiungiLatoTratteggio(3, 0, 0, 3, 3, 0, {});
    AreaConForo();
    DatiTesto attributo{
        .Sottotipo = 6, .Flag = 3, .Testo = "VAL", .Etichetta = "TAG", .Richiesta = "Prompt?"};
    attributo.X1 = 1, attributo.Y1 = 1, attributo.X2 = 1, attributo.Y2 = 2;
    AggiungiTestoAttributo(attributo, {});
    SelezionaTutte();
    const size_t righe = StatoCAD.ListaEntita.size();
    DuplicaEntitaSelezionate(ComandoDuplica, Nuovo(), 0, 0, 0, 100, 50, 2);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2 * righe);
    // Copies are appended in the order of their originals, so the copy of row i sits at righe + i.
    for (size_t i = 0; i < righe; ++i) {
        const InfoEntita& o = *StatoCAD.ListaEntita[i];
        const InfoEntita& c = *StatoCAD.ListaEntita[righe + i];
        SCOPED_TRACE(std::string(1, o.Tipo) + std::to_string(i));
        EXPECT_EQ(c.Ruolo, o.Ruolo);
        EXPECT_EQ(c.Tipo, o.Tipo);
        EXPECT_EQ(c.MarcaSelezione, 0);
        EXPECT_DOUBLE_EQ(c.Misura, o.Misura);
        EXPECT_DOUBLE_EQ(c.Fattore, o.Fattore);
        EXPECT_DOUBLE_EQ(c.Angolo1, o.Angolo1);
        EXPECT_DOUBLE_EQ(c.Angolo2, o.Angolo2);
        EXPECT_EQ(c.Sottotipo, o.Sottotipo);
        EXPECT_EQ(c.Flag, o.Flag);
        EXPECT_EQ(QString(c.Etichetta), QString(o.Etichetta));
        EXPECT_EQ(QString(c.Richiesta), QString(o.Richiesta));
        // Only 'C' rows and heads of these four kinds are compared by position; the polyline,
        // hatch and area keep their geometry in the rows below the head.
        const bool conPunti = o.Ruolo == 'C' || QByteArray("CELT").contains(o.Tipo);
        if (!conPunti)
            continue;
        EXPECT_DOUBLE_EQ(c.X1, o.X1 + 100);
        EXPECT_DOUBLE_EQ(c.Y1, o.Y1 + 50);
        EXPECT_DOUBLE_EQ(c.Z1, o.Z1 + 2);
        if (o.Tipo == 'E') { // the axis is a vector: it does not move
            EXPECT_DOUBLE_EQ(c.X2, o.X2);
        } else if (o.Tipo != 'O') {
            EXPECT_DOUBLE_EQ(c.X2, o.X2 + 100);
        }
    }
    // The hole came along.
    const InfoEntita* area = nullptr;
    // Starting at righe skips the original area, which would match as well and hide a copy that
    // had lost its hole.
    for (size_t i = righe; i < StatoCAD.ListaEntita.size(); ++i)
        if (StatoCAD.ListaEntita[i]->Tipo == 'R' && StatoCAD.ListaEntita[i]->Ruolo == 'E')
            area = StatoCAD.ListaEntita[i].get();
    ASSERT_TRUE(area && area->BordiInterni);
    ASSERT_EQ(area->BordiInterni->size(), 5u);
    // Record 0 is the border's head and record 1 its first side, (2, 2) to (4, 2), which the shift
    // of (100, 50) takes to (102, 52) and (104, 52).
    EXPECT_DOUBLE_EQ((*area->BordiInterni)[1]->X1, 102);
    EXPECT_DOUBLE_EQ((*area->BordiInterni)[1]->Y2, 52);

    // One undo takes every copy away.
    AnnullaUltimaOperazione();
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe);
}
