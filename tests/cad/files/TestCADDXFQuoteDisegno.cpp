// The drawing of a dimension that comes without its block, for every form it knows, near the
// origin and on a national grid: the same measured text, and every point moved by the grid's
// offset alone.
#include "cad/files/CADDXFQuoteDisegno.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include <gtest/gtest.h>

namespace {

struct PuntoDefinito {
    int Codice; // 10, 11, 13, ... : X; +10 Y; +20 Z
    double X, Y;
};

// Builds the groups as a DXF file would hold them, all values as text: the form in 70, then three
// groups for each point. The offset goes on X and Y while Z stays 0, so point 14 at (30, 40) with
// dx 1512000 and dy 5034000 gives 14 = 1512030.000000, 24 = 5034040.000000 and 34 = 0.
std::vector<GruppoConservato> Gruppi(int forma, std::initializer_list<PuntoDefinito> punti,
                                     double dx, double dy) {
    std::vector<GruppoConservato> gruppi{{70, QString::number(forma)}};
    for (const PuntoDefinito& p : punti) {
        gruppi.push_back({p.Codice, QString::number(p.X + dx, 'f', 6)});
        gruppi.push_back({p.Codice + 10, QString::number(p.Y + dy, 'f', 6)});
        gruppi.push_back({p.Codice + 20, QStringLiteral("0")});
    }
    return gruppi;
}

// Takes the offset off the far point before comparing, so the near point must come first. Doubles
// near 5034000 are about 1e-9 apart, well within the tolerance of 1e-6.
void AttesoSpostato(const PuntoXYZ& vicino, const PuntoXYZ& lontano, double dx, double dy) {
    EXPECT_NEAR(lontano.X - dx, vicino.X, 1e-6);
    EXPECT_NEAR(lontano.Y - dy, vicino.Y, 1e-6);
}

} // namespace

// The angle of an angular dimension drops the zeros its style's DIMAZIN says (1 the leading,
// 2 the trailing ones), not those of the lengths' DIMZIN.
TEST(QuotaSenzaBlocco, AngoloSenzaGliZeriDelloStile) {
    const struct {
        // The value is a set of bits, so 3 drops both kinds of zeros and 0.5 becomes ",5". The 8,
        // which in DIMZIN drops trailing zeros, must leave "45,00" whole here.
        int ZeriAngoli, Decimali;
        double Gradi;
        const char* Testo;
    } casi[] = {
        {0, 2, 45, "45,00%%d"}, {2, 2, 45, "45%%d"},  {2, 3, 57.5, "57,5%%d"},
        {1, 2, 0.5, ",50%%d"},  {3, 2, 0.5, ",5%%d"}, {8, 2, 45, "45,00%%d"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Testo);
        ImpostazioniQuota impostazioni;
        // Group 278 holds the decimal separator as a character code, so the comma goes in as 44.
        ApplicaGruppiStileQuota(impostazioni, {{79, QString::number(c.ZeriAngoli)},
                                               {179, QString::number(c.Decimali)},
                                               {278, QString::number(u',')}});
        // The vertex is at the origin, one side lies along X and the other at the angle a. Point
        // 10 sits on the bisector, so that the arc measures a itself and not the angle outside it.
        const double a = c.Gradi * std::numbers::pi / 180;
        const auto quota =
            DisegnaQuotaSenzaBlocco(Gruppi(5,
                                           {{15, 0, 0},
                                            {13, 10, 0},
                                            {14, 10 * std::cos(a), 10 * std::sin(a)},
                                            {10, 7 * std::cos(a / 2), 7 * std::sin(a / 2)}},
                                           0, 0),
                                    impostazioni);
        ASSERT_TRUE(quota);
        EXPECT_EQ(quota->Testo, c.Testo);
    }
}

TEST(QuotaSenzaBlocco, OgniFormaUgualeSullaGrigliaNazionale) {
    constexpr double Est = 1512000, Nord = 5034000;
    // The measures follow from the points: from (0, 0) to (30, 40) the rotated form, with no
    // rotation given, takes the X distance 30 and the aligned one the full length 50. The radius
    // to (3, 4) is 5, and the ordinate, without the X-type flag 64 in its form, reads the Y of
    // (12, 7).
    const struct {
        const char* Nome;
        int Forma;
        std::initializer_list<PuntoDefinito> Punti;
        const char* Testo; // the measure by hand, or null where only the two places must agree
    } casi[] = {
        {"ruotata", 0, {{10, 0, 10}, {13, 0, 0}, {14, 30, 40}}, "30.0000"},
        {"allineata", 1, {{10, 0, 10}, {13, 0, 0}, {14, 30, 40}}, "50.0000"},
        {"angolare tra due linee",
         2,
         {{13, 0, 0}, {14, 10, 0}, {10, 0, 0}, {15, 0, 10}, {16, 5, 5}},
         nullptr},
        {"diametro", 3, {{15, 0, 0}, {10, 10, 0}}, "%%c10.0000"},
        {"raggio", 4, {{10, 0, 0}, {15, 3, 4}}, "R5.0000"},
        {"angolare per tre punti", 5, {{15, 0, 0}, {13, 10, 0}, {14, 0, 10}, {10, 7, 7}}, nullptr},
        {"ordinata", 6, {{10, 0, 0}, {13, 12, 7}, {14, 12, 20}}, "7.0000"},
    };
    const ImpostazioniQuota impostazioni;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Nome);
        const auto vicino = DisegnaQuotaSenzaBlocco(Gruppi(c.Forma, c.Punti, 0, 0), impostazioni);
        const auto lontano =
            DisegnaQuotaSenzaBlocco(Gruppi(c.Forma, c.Punti, Est, Nord), impostazioni);
        // Both results are dereferenced below, so a missing one must end the test here.
        ASSERT_TRUE(vicino && lontano);
        EXPECT_EQ(lontano->Testo, vicino->Testo);
        if (c.Testo) {
            EXPECT_EQ(vicino->Testo, c.Testo);
        }
        // Without this, two empty drawings would pass the loops below with nothing compared.
        EXPECT_FALSE(vicino->Linee.empty() && vicino->Archi.empty());
        // The loops index the far drawing by the near one's size, so a difference in size has to
        // stop the test first.
        ASSERT_EQ(lontano->Linee.size(), vicino->Linee.size());
        for (std::size_t i = 0; i < vicino->Linee.size(); ++i)
            for (int k = 0; k < 2; ++k)
                AttesoSpostato(vicino->Linee[i][k], lontano->Linee[i][k], Est, Nord);
        ASSERT_EQ(lontano->Frecce.size(), vicino->Frecce.size());
        for (std::size_t i = 0; i < vicino->Frecce.size(); ++i)
            for (int k = 0; k < 3; ++k)
                AttesoSpostato(vicino->Frecce[i][k], lontano->Frecce[i][k], Est, Nord);
        ASSERT_EQ(lontano->Archi.size(), vicino->Archi.size());
        for (std::size_t i = 0; i < vicino->Archi.size(); ++i) {
            AttesoSpostato(vicino->Archi[i].Centro, lontano->Archi[i].Centro, Est, Nord);
            // Moving the drawing changes neither radius nor angles, so these are compared without
            // the offset.
            EXPECT_NEAR(lontano->Archi[i].Raggio, vicino->Archi[i].Raggio, 1e-6);
            EXPECT_NEAR(lontano->Archi[i].Inizio, vicino->Archi[i].Inizio, 1e-9);
            EXPECT_NEAR(lontano->Archi[i].Fine, vicino->Archi[i].Fine, 1e-9);
        }
        AttesoSpostato(vicino->PuntoTesto, lontano->PuntoTesto, Est, Nord);
    }
    // A form it does not know, and one lacking a definition point, draw nothing.
    EXPECT_FALSE(DisegnaQuotaSenzaBlocco(Gruppi(7, {{10, 0, 0}, {13, 1, 1}}, 0, 0), impostazioni));
    // A diameter needs both its ends, and here group 10 is left out.
    EXPECT_FALSE(DisegnaQuotaSenzaBlocco(Gruppi(3, {{15, 0, 0}}, 0, 0), impostazioni));
}
