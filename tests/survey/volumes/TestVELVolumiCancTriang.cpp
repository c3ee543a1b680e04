// Deleting or blanking the triangles of a model that carry only cut or only fill, on the
// projection of a sloping model under a flat one (fill where x < 10, cut where x > 10).
#include "survey/volumes/VELVolumiCancTriang.h"

#include "ModelliGriglia.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"

namespace {

// The projected job is named PROG here, so the projection tests read its triangle table and not
// the fixture's own. A triangle's side of the x = 10 line comes from its plan position alone, so
// the expected result does not depend on the STERRO and RIPORTO fields.
class CancTri : public ConModelliGriglia {
  protected:
    static QString Vet() { return RisolviPercorso(Lavori("PROG.vet")); }
    // The mean X of the row's vertices.
    static double Centro(const QMap<QString, QString>& r) {
        // A mean above 10 stands for the whole triangle only if no triangle crosses x = 10:
        // vertices at 10, 10 and 13 give 11, on the cut side.
        return (r.value("XA").toDouble() + r.value("XB").toDouble() + r.value("XC").toDouble()) / 3;
    }
};

} // namespace

TEST_F(CancTri, SoloSterroEliminatoOAnnullatoSoloNelModelloScelto) {
    LavoroProiettato();
    const auto prima = RecordDaFuori(Vet());
    const QByteArray file = ContenutoFile(Vet());
    // No: nothing changes.
    Ui.Risposte.enqueue(IDNO);
    // The first argument picks cut (-1) or fill (+1); in the braces, 1 blanks the triangles and 0
    // deletes them.
    EXPECT_EQ(CancellaTriangoli(-1, {"QUOTA1", 1}), CancTriNo);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Cancellazione triangoli solo sterro");
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: una volta cancellati i triangoli non sarà "
                                    "possibile recuperarli!\nProseguire con la cancellazione?");
    EXPECT_EQ(ContenutoFile(Vet()), file);

    // Blanked: names and plan positions stay.
    Ui.Risposte.enqueue(IDYES);
    ASSERT_EQ(CancellaTriangoli(-1, {"QUOTA1", 1}), CancTriFatta);
    const auto annullati = RecordDaFuori(Vet());
    // Blanking keeps every row in its place, so the loop can pair old and new rows by index; a
    // differing count would make that pairing meaningless.
    ASSERT_EQ(annullati.size(), prima.size());
    int blanked = 0;
    for (qsizetype i = 0; i < prima.size(); ++i) {
        const auto &p = prima[i], &d = annullati[i];
        // Both conditions matter: rows of QUOTA2 beyond x = 10 must come through unchanged too,
        // since only the chosen model is touched.
        const bool taglio = p.value("QUOTA") == "QUOTA1" && Centro(p) > 10;
        if (!taglio) {
            EXPECT_EQ(d, p) << i;
            continue;
        }
        ++blanked;
        for (const char* c :
             {"VERTICE_A", "VERTICE_B", "VERTICE_C", "XA", "YA", "XB", "YB", "XC", "YC", "QUOTA"})
            EXPECT_EQ(d.value(c), p.value(c)) << c;
        for (const char* c : {"ZA", "ZB", "ZC"})
            EXPECT_EQ(d.value(c), "999999.999") << c;
        for (const char* c : {"AREA", "AREA_INCL", "AREA1", "AREA2", "AREA3", "NZA", "NZB", "NZC",
                              "STERRO", "STERRO1", "STERRO2", "STERRO3", "RIPORTO", "RIPORTO1",
                              "RIPORTO2", "RIPORTO3", "ZR1", "ZR2", "ZR3"})
            EXPECT_EQ(d.value(c).toDouble(), 0) << c;
    }
    // Without this the loop would also pass if no triangle had been blanked.
    EXPECT_GT(blanked, 0);

    // Deleted: the fill-only half of the model is left, 200 square metres.
    Ui.Risposte.enqueue(IDYES);
    // The blanking above left the QUOTA2 rows as they were, so this deletion starts from that
    // model's full set of triangles.
    ASSERT_EQ(CancellaTriangoli(+1, {"QUOTA2", 0}), CancTriFatta);
    EXPECT_EQ(Ui.Messaggi.last().Titolo, "Cancellazione triangoli solo riporto");
    const auto eliminati = RecordDaFuori(Vet());
    EXPECT_NEAR(AreaModello(eliminati, "QUOTA2"), 200, 1e-3);
    for (const auto& r : eliminati) {
        if (r.value("QUOTA") == "QUOTA2") {
            EXPECT_GT(Centro(r), 10);
        }
    }
}

TEST_F(CancTri, UnModelloMaiCalcolatoRestaComE) {
    LavoroInclinato();
    const QByteArray file = ContenutoFile(File(".vet"));
    Ui.Risposte.enqueue(IDYES);
    // With no cut or fill computed, no triangle counts as cut only: the call still reports
    // success, but the table stays the same byte for byte.
    EXPECT_EQ(CancellaTriangoli(-1, {"QUOTA3", 0}), CancTriFatta);
    EXPECT_EQ(ContenutoFile(File(".vet")), file);

    Ui.Messaggi.clear();
    EXPECT_EQ(CancellaTriangoli(-1, {"NESSUNO", 0}), CancTriSenzaModello);
    // The list holds this message alone, so an unknown model is refused before the confirmation is
    // asked; hence no answer is queued.
    EXPECT_EQ(Testi(),
              QStringList{"Attenzione: impossibile accedere allo strato/modello specificato"});
    Ui.Messaggi.clear();
    Tabella tenuta;
    ASSERT_TRUE(tenuta.Apri(File(".vet")));
    Ui.Risposte.enqueue(IDYES);
    EXPECT_EQ(CancellaTriangoli(-1, {"QUOTA1", 0}), CancTriSenzaTabella);
    // Here the question comes first and the failure to open the table after it, so only the last
    // message is compared.
    EXPECT_EQ(Testi().last(), "Attenzione: impossibile accedere all'archivio dei triangoli");
}

// The whole triangle decides; where both its cut and fill are 0 its three parts do.
TEST_F(CancTri, ITerzPezziDecidonoSoloSeIlPezzoZeroENullo) {
    // Parts 0, -2, -1 under a zero whole give cut only; parts with -1 of cut and 3 of fill give
    // neither. With -5 on the whole, a part's fill of 3 is ignored and the triangle stays cut
    // only.
    const struct {
        double Sterro, Riporto, S1, S2, S3, R1, R2, R3;
        bool SoloSterro, SoloRiporto;
    } casi[] = {
        {-5, 0, 0, 0, 0, 0, 0, 0, true, false},  {0, 5, 0, 0, 0, 0, 0, 0, false, true},
        {-5, 5, 0, 0, 0, 0, 0, 0, false, false}, {0, 0, 0, 0, 0, 0, 0, 0, false, false},
        {0, 0, 0, -2, -1, 0, 0, 0, true, false}, {0, 0, 0, 0, 0, 0, 3, 0, false, true},
        {0, 0, -1, 0, 0, 0, 3, 0, false, false}, {-5, 0, 0, 0, 0, 0, 3, 0, true, false},
    };
    Tabella t;
    ASSERT_TRUE(t.Apri(File(".vet")));
    for (const auto& c : casi) {
        const int r = t.Aggiungi();
        const std::pair<const char*, double> valori[] = {
            {"STERRO", c.Sterro}, {"RIPORTO", c.Riporto}, {"STERRO1", c.S1},  {"STERRO2", c.S2},
            {"STERRO3", c.S3},    {"RIPORTO1", c.R1},     {"RIPORTO2", c.R2}, {"RIPORTO3", c.R3}};
        for (const auto& [campo, valore] : valori)
            ASSERT_TRUE(t.ScriviReale(r, campo, valore));
        // Both signs are asked of the same row, so a row with neither or both kinds must be
        // refused twice.
        EXPECT_EQ(TriangoloSoloSterroRiporto(t, r, -1), c.SoloSterro) << r;
        EXPECT_EQ(TriangoloSoloSterroRiporto(t, r, 1), c.SoloRiporto) << r;
    }
    t.Abbandona(); // changed for the test's reading alone
}
