#include "cad/input/CADOsnap.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

namespace {

constexpr int Fine = 2, Medio = 4, Centro = 8, Intersezione = 16, Perpendicolare = 32, Vicino = 128,
              Nodo = 1;

class OsnapTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(400, 300, 0.5); // aperture 3 world units with the default setting 1
        StatoCAD.QuotaDefault = 0;
    }

    struct Esito {
        bool Trovato;
        double X, Y, Z;
    };

    static Esito Cerca(int modi, double px, double py, int numeroPunti = -1) {
        StatoCAD.ModiOsnap = static_cast<qint16>(modi);
        Esito e{false, -1, -1, -1};
        e.Trovato = CercaPuntoOsnap(numeroPunti, e.X, e.Y, e.Z, px, py);
        return e;
    }
};

void Linea3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    CreaEntitaLinea(x1, y1, z1, x2, y2, z2, {.TipoLinea = 0, .Colore = 255, .CodiceComando = 1});
}

void Polilinea3D(std::initializer_list<std::array<double, 3>> punti) {
    CreaTestaPolilinea({});
    for (const auto& p : punti)
        AggiungiVerticePolilinea(p[0], p[1], p[2], 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.TipoLinea = 0, .Colore = 255, .CodiceComando = 3});
}

void ExpectPunto(const auto& e, double x, double y, double z) {
    EXPECT_TRUE(e.Trovato);
    EXPECT_NEAR(e.X, x, 1e-9);
    EXPECT_NEAR(e.Y, y, 1e-9);
    EXPECT_NEAR(e.Z, z, 1e-9);
}

} // namespace

TEST_F(OsnapTest, AperturaDallImpostazioneEDallaScala) {
    const std::pair<int, double> casi[] = {{0, 2}, {1, 3}, {2, 5.5}, {3, 0}, {-1, 0}};
    for (const auto& [impostazione, apertura] : casi) {
        StatoCAD.AperturaOsnap = impostazione;
        EXPECT_DOUBLE_EQ(CalcolaAperturaOsnap(), apertura) << impostazione;
    }
}

TEST_F(OsnapTest, ModiFineVicinoMedioENessunBersaglio) {
    Linea3D(0, 0, 10, 100, 0, 20);
    // Near competes with the distance to the line: it wins over the end nearby.
    ExpectPunto(Cerca(Fine | Vicino, 98, 1), 98, 0, 19.8);
    // On the extension the two distances are equal: the end, found first, stays.
    ExpectPunto(Cerca(Fine | Vicino, 101, 0), 100, 0, 20);
    // An end far outside the aperture is still offered once the line is picked.
    ExpectPunto(Cerca(Fine, 40, 1), 0, 0, 10);
    ExpectPunto(Cerca(Medio, 40, 1), 50, 0, 15);
    // Nothing in reach: the pick point at the default elevation.
    StatoCAD.QuotaDefault = 4;
    const auto nulla = Cerca(Fine | Vicino, 50, 50);
    EXPECT_FALSE(nulla.Trovato);
    EXPECT_DOUBLE_EQ(nulla.X, 50);
    EXPECT_DOUBLE_EQ(nulla.Z, 4);
    EXPECT_FALSE(Cerca(0, 98, 0).Trovato);
}

TEST_F(OsnapTest, QuotaRealeSpentaDaLaQuotaPredefinitaPiuLOrigineUcs) {
    Linea3D(0, 0, 10, 100, 0, 20);
    StatoCAD.OsnapQuotaReale = false;
    StatoCAD.QuotaDefault = 2;
    ExpectPunto(Cerca(Fine, 99, 1), 100, 0, 2);
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsOrigineZ = 30;
    ExpectPunto(Cerca(Fine, 99, 1), 100, 0, 32);
}

TEST_F(OsnapTest, ElementoDiLunghezzaNullaPrendeLaQuotaIniziale) {
    Linea3D(5, 5, 1, 5, 5, 9);
    ExpectPunto(Cerca(Vicino, 5, 6), 5, 5, 1);
    // A perpendicular foot on it: no division by zero either.
    StatoCAD.PuntiComando[0] = 20, StatoCAD.PuntiComando[1] = 7;
    const auto piede = Cerca(Perpendicolare, 5, 6, 1);
    EXPECT_TRUE(piede.Trovato);
    EXPECT_DOUBLE_EQ(piede.Z, 1);
}

TEST_F(OsnapTest, IntersezioniEQuotaLungoLaPrimaLinea) {
    Linea3D(0, 0, 0, 10, 10, 20);
    Linea3D(0, 10, 5, 10, 0, 5);
    ExpectPunto(Cerca(Intersezione, 5.5, 5), 5, 5, 10);
    // A zero elevation along the first line gives way to the second one.
    StatoCAD.ListaEntita.clear();
    Linea3D(0, 0, 0, 10, 10, 0);
    Linea3D(0, 10, 10, 10, 0, 20);
    ExpectPunto(Cerca(Intersezione, 5.5, 5), 5, 5, 15);
    // Within the aperture of one line only: nothing.
    EXPECT_FALSE(Cerca(Intersezione, 1, 0.5).Trovato);
}

TEST_F(OsnapTest, UnaPolilineaNonSiIntersecaConSeStessa) {
    Polilinea3D({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}});
    EXPECT_FALSE(Cerca(Intersezione, 5, 5.5).Trovato);
    // A later line across it is paired with each of its segments.
    Linea3D(0, 5, 0, 10, 5, 0);
    ExpectPunto(Cerca(Intersezione, 5.5, 5.2), 5, 5, 0);
}

TEST_F(OsnapTest, IntersezioneLineaCerchioPiuVicinaAlPick) {
    AggiungiCerchio(0, 0, 7, 10, {.TipoLinea = 0, .Colore = 255, .CodiceComando = 4});
    Linea3D(-20, 0, 0, 20, 0, 0);
    ExpectPunto(Cerca(Intersezione, -9, 0.5), -10, 0, 7);
    ExpectPunto(Cerca(Centro, 9, 0.5), 0, 0, 7);
}

TEST_F(OsnapTest, PerpendicolareDallUltimoPunto) {
    Linea3D(0, 0, 0, 10, 0, 10);
    StatoCAD.PuntiComando[0] = 20, StatoCAD.PuntiComando[1] = 5;
    // The foot lies on the line's extension, far from the pick: it is still taken.
    ExpectPunto(Cerca(Perpendicolare, 5, 1, 1), 20, 0, 20);
    // Point counts 0 and -1 never run the perpendicular.
    EXPECT_FALSE(Cerca(Perpendicolare, 5, 1, 0).Trovato);
    EXPECT_FALSE(Cerca(Perpendicolare, 5, 1, -1).Trovato);

    StatoCAD.ListaEntita.clear();
    AggiungiCerchio(0, 0, 3, 10, {.TipoLinea = 0, .Colore = 255, .CodiceComando = 4});
    StatoCAD.PuntiComando[1] = 0;
    ExpectPunto(Cerca(Perpendicolare, -9.5, 0.5, 1), -10, 0, 3);
    // From the centre the radial line goes through the pick.
    StatoCAD.PuntiComando[0] = 0;
    const double verso = 10 / std::hypot(0.5, 9.8);
    ExpectPunto(Cerca(Perpendicolare, 0.5, 9.8, 1), 0.5 * verso, 9.8 * verso, 3);
}

TEST_F(OsnapTest, EntitaNascosteETestiEPunti) {
    Linea3D(0, 0, 0, 10, 0, 0);
    StatoCAD.ListaEntita.back()->Nascosto = 1;
    EXPECT_FALSE(Cerca(Fine | Vicino, 9, 0).Trovato);
    AggiungiPunto(3, 4, 5, {.Colore = 255, .CodiceComando = 2});
    ExpectPunto(Cerca(Nodo, 3.5, 4), 3, 4, 5);
}

TEST_F(OsnapTest, LIndiceSeguePolilineeNuoveEDisegniNuovi) {
    Linea3D(0, 0, 0, 10, 0, 0);
    ExpectPunto(Cerca(Fine, 9, 0), 10, 0, 0);
    // The same record moved in place: seen after the index is told.
    StatoCAD.ListaEntita[0]->X2 = 50;
    SegnalaEntitaModificate();
    ExpectPunto(Cerca(Fine, 49, 0), 50, 0, 0);
    // A new drawing with the same number of records elsewhere.
    TelaSchermo().Rilascia();
    StatoCAD = TStatoCAD{};
    PreparaVista(400, 300, 0.5);
    Linea3D(100, 100, 0, 110, 100, 0);
    ExpectPunto(Cerca(Fine, 109, 100), 110, 100, 0);
    EXPECT_FALSE(Cerca(Fine, 49, 0).Trovato);
    // Coordinates far out of any sensible range, and a pick that is not a number, neither
    // break the index nor find anything.
    Linea3D(1e300, 1e300, 0, -1e300, 1e300, 0);
    ExpectPunto(Cerca(Fine, 109, 100), 110, 100, 0);
    EXPECT_FALSE(Cerca(Fine, std::nan(""), 0).Trovato);
}

TEST_F(OsnapTest, RicercaDelContrassegno) {
    Linea3D(0, 0, 0, 10, 0, 0);
    Linea3D(0, 1, 0, 10, 1, 0);
    StatoCAD.ModiOsnap = Fine | Medio;
    double x = 1, y = 2, z = 3;
    EXPECT_EQ(CercaContrassegnoOsnap(1, x, y, z, 9, 0.2), OsnapFine);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 0);
    // Nothing near: code 10 and the point as it came.
    x = 1, y = 2, z = 3;
    EXPECT_EQ(CercaContrassegnoOsnap(1, x, y, z, 50, 50), OsnapNessuno);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(z, 3);

    // A pointer move already waiting: the intersection finder gives up and the point falls
    // back on the pick.
    StatoCAD.ModiOsnap = Intersezione;
    ImpostaVerificaMovimentoOsnap([] { return true; });
    StatoOsnap.OsnapNonInterrompibile = false;
    StatoOsnap.OsnapInterrotto = false;
    x = 1, y = 2, z = 3;
    EXPECT_EQ(CercaContrassegnoOsnap(1, x, y, z, 5, 0.5), OsnapNessuno);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_TRUE(StatoOsnap.OsnapInterrotto);
    StatoOsnap.OsnapNonInterrompibile = true;
    StatoOsnap.OsnapInterrotto = false;
    ImpostaVerificaMovimentoOsnap(nullptr);
    // The click search is never interrupted.
    EXPECT_FALSE(OsnapInterrottoDaMouse());
}

// A pointer move already waiting: the first finder looks at the first record of the list
// only, whatever lies nearer to the pick further on, and no other finder runs.
TEST_F(OsnapTest, ContrassegnoInterrottoGuardaSoloIlPrimoRecord) {
    Linea3D(100, 100, 0, 110, 100, 0); // first in the list, far from the pick
    Linea3D(0, 0, 0, 10, 0, 0);        // under the pick
    ImpostaVerificaMovimentoOsnap([] { return true; });
    StatoOsnap.OsnapNonInterrompibile = false;
    const struct {
        int Modi;
        int Codice;
    } casi[] = {{Fine, OsnapNessuno}, {Nodo | Fine | Medio | Vicino, OsnapNessuno}};
    for (const auto& caso : casi) {
        StatoCAD.ModiOsnap = static_cast<qint16>(caso.Modi);
        StatoOsnap.OsnapInterrotto = false;
        double x = 1, y = 2, z = 3;
        EXPECT_EQ(CercaContrassegnoOsnap(1, x, y, z, 9, 0.2), caso.Codice) << caso.Modi;
        EXPECT_DOUBLE_EQ(x, 1);
        EXPECT_DOUBLE_EQ(y, 2);
        EXPECT_DOUBLE_EQ(z, 3);
    }
    // The first record under the pick is still seen.
    Linea3D(8, 0, 0, 8, 5, 0);
    StatoCAD.ListaEntita.front().swap(StatoCAD.ListaEntita.back());
    StatoCAD.ModiOsnap = Fine;
    StatoOsnap.OsnapInterrotto = false;
    double x = 1, y = 2, z = 3;
    EXPECT_EQ(CercaContrassegnoOsnap(1, x, y, z, 9, 0.2), OsnapFine);
    EXPECT_DOUBLE_EQ(x, 8);
    EXPECT_DOUBLE_EQ(y, 0);
    StatoOsnap.OsnapNonInterrompibile = true;
    StatoOsnap.OsnapInterrotto = false;
    ImpostaVerificaMovimentoOsnap(nullptr);
}

TEST_F(OsnapTest, ContrassegnoDisegnatoDueVolteLasciaLImmagineComEra) {
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    for (int tipo = 0; tipo <= OsnapNessuno; ++tipo) {
        DisegnaContrassegnoOsnap(50, 60, tipo);
        const bool disegnato = StatoCAD.ImmagineDisegno != prima;
        EXPECT_EQ(disegnato,
                  tipo != OsnapTangente && tipo != OsnapTratteggio && tipo != OsnapNessuno)
            << tipo;
        DisegnaContrassegnoOsnap(50, 60, tipo);
        EXPECT_EQ(StatoCAD.ImmagineDisegno, prima) << tipo;
    }
    DisegnaMirinoPuntatore(70, 80);
    EXPECT_NE(StatoCAD.ImmagineDisegno, prima);
    DisegnaMirinoPuntatore(70, 80);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
}

namespace {

// An ellipse at (cx, cy), elevation z, first semi-axis (ax, ay), ratio, parameters.
void Ellisse3D(double cx, double cy, double z, double ax, double ay, double rapporto,
               double inizio = 0, double fine = 2 * std::numbers::pi) {
    AggiungiEllisse(cx, cy, z, ax, ay, 0, rapporto, inizio, fine,
                    {.TipoLinea = 0, .Colore = 255, .CodiceComando = 30});
}

} // namespace

TEST_F(OsnapTest, EllisseCentroEVicinoDaFuoriEDaDentro) {
    Ellisse3D(100, 50, 6, 20, 0, 0.5); // x^2/400 + y^2/100 = 1 about (100, 50)
    ExpectPunto(Cerca(Centro, 100, 61), 100, 50, 6);
    // Near: the point of the curve on the ray from the centre, the pick outside or inside.
    ExpectPunto(Cerca(Vicino, 100, 61), 100, 60, 6);
    ExpectPunto(Cerca(Vicino, 100, 59), 100, 60, 6);
    ExpectPunto(Cerca(Vicino, 121, 50), 120, 50, 6);
    // Beyond the aperture of the curve: nothing.
    EXPECT_FALSE(Cerca(Centro | Vicino, 100, 65).Trovato);
    // Ends and middles are not ellipse points.
    EXPECT_FALSE(Cerca(Fine | Medio, 100, 60.5).Trovato);
    // On the half the arc leaves out, nothing either.
    StatoCAD.ListaEntita.clear();
    Ellisse3D(100, 50, 6, 20, 0, 0.5, 0, std::numbers::pi);
    EXPECT_FALSE(Cerca(Vicino, 100, 40.5).Trovato);
    ExpectPunto(Cerca(Vicino, 100, 60.5), 100, 60, 6);
}

TEST_F(OsnapTest, EllisseIntersecaLineaCerchioEAltraEllisse) {
    Ellisse3D(0, 0, 4, 20, 0, 0.5);
    Linea3D(-30, 5, 0, 30, 5, 0);
    // x = 20 * sqrt(1 - 0.25): the crossing on the right, the ellipse's elevation (it comes first).
    const double x = 20 * std::sqrt(0.75);
    ExpectPunto(Cerca(Intersezione, x + 1, 5.5), x, 5, 4);
    ExpectPunto(Cerca(Intersezione, -x - 1, 5.5), -x, 5, 4);

    StatoCAD.ListaEntita.clear();
    // x^2/4 + y^2 = 1 and x^2 + y^2/4 = 1: the four points (+-2/sqrt5, +-2/sqrt5).
    const double r = 2 / std::sqrt(5.0);
    Ellisse3D(1000, 2000, 0, 2, 0, 0.5);
    Ellisse3D(1000, 2000, 0, 0, 2, 0.5);
    PreparaVista(400, 300, 0.01);
    ExpectPunto(Cerca(Intersezione, 1000 + r + 0.01, 2000 + r), 1000 + r, 2000 + r, 0);
    ExpectPunto(Cerca(Intersezione, 1000 - r, 2000 - r - 0.01), 1000 - r, 2000 - r, 0);

    // A circle through the ellipse's axis ends: the ellipse as the inner element.
    StatoCAD.ListaEntita.clear();
    AggiungiCerchio(0, 0, 9, 1, {.TipoLinea = 0, .Colore = 255, .CodiceComando = 4});
    Ellisse3D(0, 0, 0, 2, 0, 0.25);
    // On the circle and on x^2/4 + 4 y^2 = 1: x^2 = 0.8, y^2 = 0.2.
    ExpectPunto(Cerca(Intersezione, std::sqrt(0.8) + 0.005, std::sqrt(0.2)), std::sqrt(0.8),
                std::sqrt(0.2), 9);
}

TEST_F(OsnapTest, EllisseSenzaAsseNonOffreNulla) {
    Ellisse3D(0, 0, 0, 0, 0, 0.5);
    Ellisse3D(50, 0, 0, 10, 0, 0);
    for (const auto& [x, y] : {std::pair{0.5, 0.5}, {55.0, 0.5}, {50.0, 0.0}})
        EXPECT_FALSE(Cerca(Centro | Vicino | Intersezione, x, y).Trovato) << x << "," << y;
    // A line through both crosses neither.
    Linea3D(-5, 0, 0, 70, 0, 0);
    EXPECT_FALSE(Cerca(Intersezione, 55, 0.5).Trovato);
    EXPECT_FALSE(Cerca(Intersezione, 0.5, 0.5).Trovato);
}
