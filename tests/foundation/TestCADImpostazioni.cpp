/*
 * Checks what start-up takes from CAD.INI and what closing writes back to it, for the snap modes
 * and the recent drawings. Settings travel through the global StatoCAD: loading fills it, the
 * tests change it, and saving is judged by reading the file again.
 */
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FileIni.h"
#include "support/DisegnoVuoto.h"

#include <algorithm>

namespace {

using AvvioTest = TestConDisegno;

QStringList Disegni(int primo, int ultimo) {
    QStringList nomi;
    for (int i = primo; i <= ultimo; ++i)
        nomi << QString("/lavori/D%1.dxf").arg(i);
    return nomi;
}

} // namespace

TEST_F(AvvioTest, ModiOsnapDellUltimaSessione) {
    // Flag k of LastOsnap, counted from 0, is bit 1 << k: the second and eleventh flags give 2 |
    // 1024. With DefaultOsnap=1 the saved flags are not taken and the modes are 0.
    const struct {
        const char* Ini;
        int Modi;
    } casi[] = {
        {"[OSNAP]\r\nLastOsnap=1,0,1,0,0,0,0,0,0,0,0,\r\n", 1 | 4},
        {"[OSNAP]\r\nDefaultOsnap=1\r\nLastOsnap=1,0,1,0,0,0,0,0,0,0,0,\r\n", 0},
        {"[OSNAP]\r\nLastOsnap=0,1,0,0,0,0,0,0,0,0,1,\r\n", 2 | 1024},
        {"[VARIE]\r\n", 0},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Ini);
        ScriviFile("CAD.INI", caso.Ini);
        // Values the load must replace: no case expects 8, and the modified flag has to come back
        // false.
        StatoCAD.ModiOsnap = 8;
        StatoCAD.DisegnoModificato = true;
        CaricaImpostazioniAvvio();
        EXPECT_EQ(StatoCAD.ModiOsnap, caso.Modi);
        EXPECT_FALSE(StatoCAD.DisegnoModificato);
    }
}

TEST_F(AvvioTest, ElencoDisegniRecenti) {
    const struct {
        const char* Nome;
        QStringList Aperti;
        QStringList Atteso;
    } casi[] = {
        {"riaperto resta al suo posto", {"a.dxf", "b.dxf", "a.dxf", " b.dxf "}, {"b.dxf", "a.dxf"}},
        {"nome vuoto ignorato", {"a.dxf", "  "}, {"a.dxf"}},
        {"il decimo fa uscire il piu' vecchio", Disegni(1, 10),
         [] {
             // The list holds nine names, newest first: after D1 to D10 it runs from D10 down to
             // D2.
             QStringList attesi = Disegni(2, 10);
             std::reverse(attesi.begin(), attesi.end());
             return attesi;
         }()},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        StatoCAD.FileRecenti.clear();
        for (const QString& nome : caso.Aperti)
            AggiornaFileRecenti(nome);
        EXPECT_EQ(StatoCAD.FileRecenti, caso.Atteso);
    }
}

TEST_F(AvvioTest, DisegniRecentiSopravvivonoAllaChiusura) {
    ScriviFile("CAD.INI", "[FILE]\r\nR1=/lavori/b.dxf\r\nR2=/lavori/a.dxf\r\n");
    CaricaImpostazioniAvvio();
    ASSERT_EQ(StatoCAD.FileRecenti, (QStringList{"/lavori/b.dxf", "/lavori/a.dxf"}));
    StatoCAD.FileDisegno = "/lavori/c.dxf";
    StatoCAD.ModiOsnap = 1 | 4;

    SalvaImpostazioniChiusura();

    const FileIni ini(CartellaProgramma + "CAD.INI");
    EXPECT_EQ(ini.LeggiTesto("FILE", "R1", ""), "/lavori/c.dxf");
    EXPECT_EQ(ini.LeggiTesto("FILE", "R3", ""), "/lavori/a.dxf");
    // The fallback "assente" tells an empty R4 from a missing key.
    EXPECT_EQ(ini.LeggiTesto("FILE", "R4", "assente"), "");
    EXPECT_EQ(ini.LeggiTesto("OSNAP", "LastOsnap", ""), "1,0,1,0,0,0,0,0,0,0,0,");
}
