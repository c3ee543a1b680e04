// The whole drawing under a plane similarity (scale 2, turn atan2(0.8, 0.6), shift to E 1000
// N 2000): every kind moves, turns and grows; ezdxf reads the saved file; one undo restores
// every record.
#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <numbers>

namespace {

// The first two values are scale times cosine and scale times sine: 2 * 0.6 and 2 * 0.8. A point
// (x, y) goes to (1.2x - 1.6y + 1000, 1.6x + 1.2y + 2000), so (10, 0) lands on (1012, 2016).
const Rototraslazione Calibrazione{1.2, 1.6, 1000, 2000};
const double Theta = std::atan2(0.8, 0.6);

// The fixture writes records straight into the list, one or more per kind, and takes snapshots of
// their geometry. The checks address records by row, so the order in which they are added is part
// of the test.
class RototraslaTest : public TestConDisegno {
  protected:
    static InfoEntita& Record(char ruolo, char tipo, double x1, double y1, double x2 = 0,
                              double y2 = 0) {
        InfoEntita& r = AggiungiRecord(StatoCAD.ListaEntita, ruolo, tipo);
        r.X1 = x1, r.Y1 = y1, r.X2 = x2, r.Y2 = y2;
        // Every record starts at height 7, so a plane transformation that touched the heights
        // would show up.
        r.Z1 = 7, r.Z2 = 7;
        return r;
    }

    // One entity of every kind, each about the origin.
    static void Disegno() {
        Record('E', 'L', 0, 0, 10, 0);
        InfoEntita& arco = Record('E', 'A', 0, 0);
        arco.Misura = 10, arco.Angolo1 = 0, arco.Angolo2 = std::numbers::pi / 2;
        InfoEntita& testo = Record('E', 'T', 5, 5, 5, 5);
        testo.Misura = 2, testo.Fattore = 1, testo.Testo = "K1";
        InfoEntita& cerchio = Record('E', 'C', 0, 0);
        cerchio.Misura = 3;
        Record('E', 'P', 10, 0);
        Record('E', 'E', 0, 0, 10, 0).Misura = 0.5; // centre, axis vector, ratio
        Record('E', 'O', 0, 0);
        Record('C', 'O', 10, 0);
        Record('C', 'O', 10, 10);
        InfoEntita& tratteggio = Record('E', 'H', 1, 0); // pattern offset
        tratteggio.Misura = 1;
        Record('C', 'H', 0, 0, 10, 0);
        Record('E', 'F', 0, 0);
        Record('C', 'F', 0, 0, 10, 0);
        Record('E', 'R', 0, 0).Misura = 1;
        Record('C', 'R', 10, 0, 0, 0);
        // For an insert, the second point holds the scale factors along the three axes, not a
        // position; that is why Z2 is set back from 7 to 1.
        InfoEntita& blocco = Record('E', 'K', 0, 0, 1, 1);
        blocco.Z2 = 1;
        blocco.Testo = "B1";
        Record('C', 'T', 10, 0, 10, 0).Misura = 1;
    }

    struct Istantanea {
        char Ruolo, Tipo;
        double X1, Y1, Z1, X2, Y2, Z2, Angolo1, Angolo2, Misura;
        // Doubles are compared exactly. An undo that applied the inverse transformation could fail
        // here by a rounding error; the old values themselves have to return.
        bool operator==(const Istantanea&) const = default;
    };
    static std::vector<Istantanea> Fotografa() {
        std::vector<Istantanea> foto;
        for (const auto& r : StatoCAD.ListaEntita)
            foto.push_back({r->Ruolo, r->Tipo, r->X1, r->Y1, r->Z1, r->X2, r->Y2, r->Z2, r->Angolo1,
                            r->Angolo2, r->Misura});
        return foto;
    }
    static const InfoEntita& Riga(int riga) { return *StatoCAD.ListaEntita[riga]; }
};

void VicinoA(double e, double n, double attesoE, double attesoN, const char* cosa) {
    EXPECT_NEAR(e, attesoE, 1e-9) << cosa;
    EXPECT_NEAR(n, attesoN, 1e-9) << cosa;
}

} // namespace

TEST_F(RototraslaTest, OgniTipoSegueLaTrasformazioneEUnAnnullaRipristina) {
    Disegno();
    StatoCAD.ListaEntita[4]->Nascosto = 1; // a frozen point moves too
    const std::vector<Istantanea> prima = Fotografa();
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    RototraslaTutteLeEntita(701, id, Calibrazione);

    VicinoA(Riga(0).X1, Riga(0).Y1, 1000, 2000, "linea inizio");
    VicinoA(Riga(0).X2, Riga(0).Y2, 1012, 2016, "linea fine");
    VicinoA(Riga(1).X1, Riga(1).Y1, 1000, 2000, "centro arco");
    EXPECT_NEAR(Riga(1).Misura, 20, 1e-12);
    EXPECT_NEAR(Riga(1).Angolo1, Theta, 1e-12);
    // Both arc angles grow by the same turn, so the arc still spans a quarter circle.
    EXPECT_NEAR(Riga(1).Angolo2, std::numbers::pi / 2 + Theta, 1e-12);
    EXPECT_NEAR(Riga(2).Misura, 4, 1e-12);
    EXPECT_NEAR(Riga(2).Angolo1, Theta, 1e-12);
    // (5, 5) gives 6 - 8 + 1000 = 998 and 8 + 6 + 2000 = 2014.
    VicinoA(Riga(2).X1, Riga(2).Y1, 998, 2014, "testo");
    EXPECT_NEAR(Riga(3).Misura, 6, 1e-12);
    VicinoA(Riga(4).X1, Riga(4).Y1, 1012, 2016, "punto congelato");
    VicinoA(Riga(5).X1, Riga(5).Y1, 1000, 2000, "centro ellisse");
    // The axis is a vector from the centre: it turns and doubles but takes no shift, so (10, 0)
    // becomes (12, 16). The ratio of the axes stays 0.5 because both grow alike.
    VicinoA(Riga(5).X2, Riga(5).Y2, 12, 16, "asse ellisse");
    EXPECT_EQ(Riga(5).Misura, 0.5);
    VicinoA(Riga(8).X1, Riga(8).Y1, 996, 2028, "vertice polilinea");
    // The pattern offset is also a vector: (1, 0) becomes (1.2, 1.6), without the 1000 and 2000.
    VicinoA(Riga(9).X1, Riga(9).Y1, 1.2, 1.6, "scostamento del modello");
    EXPECT_NEAR(Riga(9).Misura, 2, 1e-12);
    EXPECT_NEAR(Riga(9).Angolo1, Theta, 1e-12);
    VicinoA(Riga(10).X2, Riga(10).Y2, 1012, 2016, "lato tratteggio");
    VicinoA(Riga(12).X1, Riga(12).Y1, 1000, 2000, "faccia 3D");
    VicinoA(Riga(14).X1, Riga(14).Y1, 1012, 2016, "lato area");
    EXPECT_NEAR(Riga(13).Misura, 2, 1e-12);
    VicinoA(Riga(15).X1, Riga(15).Y1, 1000, 2000, "inserimento");
    EXPECT_NEAR(Riga(15).X2, 2, 1e-12);
    EXPECT_NEAR(Riga(15).Y2, 2, 1e-12);
    // The insert doubles in the plane only; its vertical scale stays 1, just as the heights stay
    // 7.
    EXPECT_EQ(Riga(15).Z2, 1);
    EXPECT_NEAR(Riga(15).Angolo1, Theta, 1e-12);
    VicinoA(Riga(16).X1, Riga(16).Y1, 1012, 2016, "attributo");
    EXPECT_NEAR(Riga(16).Misura, 2, 1e-12);
    for (const auto& r : StatoCAD.ListaEntita) {
        EXPECT_EQ(r->Z1, 7);
        // Sides, vertices and the attribute must carry the operation number too, not just the
        // heads.
        EXPECT_EQ(r->Operazione, id);
    }

    AnnullaUltimaOperazione();
    // The frozen point is in the snapshot as well, so the undo has to bring it back with the rest.
    EXPECT_TRUE(Fotografa() == prima);
}

// The saved drawing as ezdxf reads it strictly: the line, the arc and the text where the
// transformation puts them.
TEST_F(RototraslaTest, DisegnoSalvatoLettoDaEzdxf) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    Record('E', 'L', 0, 0, 10, 0);
    InfoEntita& arco = Record('E', 'A', 0, 0);
    arco.Misura = 10, arco.Angolo2 = std::numbers::pi / 2;
    InfoEntita& testo = Record('E', 'T', 5, 5, 5, 5);
    testo.Misura = 2, testo.Fattore = 1, testo.Testo = "K1";
    RototraslaTutteLeEntita(701, ++StatoCAD.IdOperazioneAnnulla, Calibrazione);

    const QString file = CartellaProgramma + "calibrato.dxf";
    QString errore;
    ASSERT_TRUE(ScriviFileDXF(file, 0, 6, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    const QByteArray uscita = EseguiScriptDati("vista_ezdxf.py", {file});
    const QJsonArray vista = QJsonDocument::fromJson(uscita).object()["entita"].toArray();
    // The checks below read the entities by position, in the order they were added, so the count
    // must hold first.
    ASSERT_EQ(vista.size(), 3) << uscita.toStdString();
    const auto punto = [](const QJsonValue& v) {
        const QJsonArray p = v.toArray();
        return std::pair{p[0].toDouble(), p[1].toDouble()};
    };
    const QJsonObject linea = vista[0].toObject();
    EXPECT_EQ(linea["tipo"].toString(), "LINE");
    const auto [e1, n1] = punto(linea["punti"].toArray()[0]);
    const auto [e2, n2] = punto(linea["punti"].toArray()[1]);
    VicinoA(e1, n1, 1000, 2000, "linea inizio");
    VicinoA(e2, n2, 1012, 2016, "linea fine");
    const QJsonObject a = vista[1].toObject();
    EXPECT_EQ(a["tipo"].toString(), "ARC");
    EXPECT_NEAR(a["raggio"].toDouble(), 20, 1e-6);
    const auto [ei, ni] = punto(a["punti"].toArray()[0]);
    // Point 0 is the start of the arc and point 2 its end. The end was (0, 10), which goes to (-16
    // + 1000, 12 + 2000) = (984, 2012).
    const auto [ef, nf] = punto(a["punti"].toArray()[2]);
    // A DXF arc stores centre, radius and angles in degrees, so its ends are computed from them;
    // the tolerance is wider than in the test above.
    EXPECT_NEAR(ei, 1012, 1e-5);
    EXPECT_NEAR(ni, 2016, 1e-5);
    EXPECT_NEAR(ef, 984, 1e-5);
    EXPECT_NEAR(nf, 2012, 1e-5);
    const QJsonObject t = vista[2].toObject();
    EXPECT_NEAR(t["altezza"].toDouble(), 4, 1e-6);
    // DXF gives the text rotation in degrees, here about 53.13, while the records keep radians.
    EXPECT_NEAR(t["rotazione"].toDouble(), Theta * 180 / std::numbers::pi, 1e-5);
}
