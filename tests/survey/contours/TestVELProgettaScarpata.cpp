/*
 * Runs the slope design command from mouse picks to stored results. A test saves the settings,
 * draws a polyline, starts the command with the horizontal and vertical offsets, then picks the
 * polyline and the side. The command builds an offset polyline, pairs its vertices with the source
 * ones and joins them with lines. Results are read from StatoCAD's entity list and from the PROVA
 * tables on disk. Two tests also call the calculations of the offsets and of the parallel vertices
 * directly.
 */
#include "survey/contours/VELProgettaScarpata.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <QSet>
#include <cmath>

namespace {

struct Vertice {
    double x, y, z;
};

class ProgettaScarpataTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        // The view has to be set up before a pick, because picks are given in drawing units and
        // turned into screen positions.
        PreparaVista(1000, 1000, 0.05, -10, -10);
        CreaLavoroCorrente("PROVA");
    }

    // Leaves the polyline unmarked, since the command finds it by a pick. The position passed for
    // a vertex is the current list size, so the vertices follow their head in order.
    static void Polilinea(std::initializer_list<Vertice> vertici) {
        CreaTestaPolilinea({});
        for (const Vertice& v : vertici)
            AggiungiVerticePolilinea(v.x, v.y, v.z, 0, int(StatoCAD.ListaEntita.size()), {});
    }

    // As the tests show, salvaLinee 0 stores no lines, 1 stores contours and discontinuities, and
    // 2 stores discontinuities alone. The offsets saved here are 2 and 2, but those given to
    // AvviaProgettaScarpata decide the geometry.
    static void Impostazioni(const QString& modello, int salvaLinee) {
        ImpostazioniProgettaScarpata i;
        i.Orizz = i.Vert = 2;
        i.ComboQuota = modello;
        i.SalvaLinee = salvaLinee;
        ScriviImpostazioniProgettaScarpata(i);
    }

    // The elevation is stored as unknown, so a run with a vertex at this position can fill it in.
    // On failure ASSERT_ leaves just this helper, and the calling test goes on.
    void PuntoEsistente(const QString& numero, double x, double y) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Lavori("PROVA.vew")));
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", numero);
        punti.ScriviReale(r, "EST", x);
        punti.ScriviReale(r, "NORD", y);
        punti.ScriviReale(r, "QUOTA1", QuotaSconosciuta);
        ASSERT_TRUE(punti.Chiudi());
    }

    // Picks the polyline at (x, y), then the side at (xl, yl).
    static void Progetta(double x, double y, double xl, double yl) {
        // The command goes from waiting for a polyline to waiting for a side and back, so Progetta
        // can be called again without a new start.
        ASSERT_EQ(StatoComando.Comando, ComandoProgettaScarpata);
        ProgettaScarpataEntitaMouseDown(ConvertiXSchermo(x), ConvertiYSchermo(y), 0);
        ASSERT_EQ(StatoComando.Comando, ComandoLatoScarpata);
        ProgettaScarpataLatoMouseDown(ConvertiXSchermo(xl), ConvertiYSchermo(yl), 0);
        EXPECT_EQ(StatoComando.Comando, ComandoProgettaScarpata);
    }

    // The vertices of the last polyline of the drawing.
    static std::vector<Vertice> UltimaPolilinea() {
        // Keeps the last head found, as the offset polyline comes after its source in the list.
        // Its vertices are the run of 'C' records right behind the head, and the first record with
        // another role ends them. The drawing must hold a polyline.
        const auto& lista = StatoCAD.ListaEntita;
        size_t testa = 0;
        for (size_t r = 0; r < lista.size(); ++r)
            if (lista[r]->Ruolo == 'E' && lista[r]->Tipo == 'O')
                testa = r;
        std::vector<Vertice> v;
        for (size_t r = testa + 1; r < lista.size() && lista[r]->Ruolo == 'C'; ++r)
            v.push_back({lista[r]->X1, lista[r]->Y1, lista[r]->Z1});
        return v;
    }

    // The lines of the job as "PA-PB TPL", read by dbfread.
    QSet<QString> LineeLavoro() const {
        // The rows become a set, so their order in the table does not matter to the tests.
        const QStringList righe =
            RecordUnitiDaFuori(Lavori("PROVA.vec"), {"PA", "PB", "TPL", "QUOTA"}, " ");
        return QSet<QString>(righe.begin(), righe.end());
    }
};

} // namespace

TEST_F(ProgettaScarpataTest, LaPendenzaDaLoSpostamentoMancanteORifiutaUnaFacciaImpossibile) {
    struct Caso {
        int tipo, unita;
        double pend, pend2, orizz, vert;
        bool valido;
        double h, v;
    };
    // Tipo 1 derives the vertical offset, 2 the horizontal one, and 0 takes both as given. Unit 3
    // gives 1 * 100 / 50 = 2, unit 2 gives 2 * 3 / 2 = 3 and unit 4 gives 4 * 0.5 = 2. A slope is
    // refused when the derived offset would be practically 0, as with 0 or 90 degrees or a Pend2
    // of 0, or when the slope itself is unknown.
    const Caso casi[] = {
        {1, 1, 45, 0, 2, 0, true, 2, 2},
        {1, 3, 50, 100, 1, 0, true, 1, 2},
        {1, 0, 50, 0, 3, 0, true, 3, 3},
        {2, 2, 3, 2, 0, 2, true, 3, 2},
        {2, 4, 0.5, 0, 0, 4, true, 2, 4},
        {0, 0, 0, 0, 1.5, 0.5, true, 1.5, 0.5},
        {1, 1, 0, 0, 2, 0, false, 0, 0},
        {2, 1, 90, 0, 0, 2, false, 0, 0},
        {1, 4, QuotaSconosciuta, 0, 2, 0, false, 0, 0},
        {1, 2, 1, 0, 2, 0, false, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.tipo).arg(c.unita).arg(c.pend).toStdString());
        ImpostazioniProgettaScarpata i;
        i.Tipo = c.tipo;
        i.TipoPend = c.unita;
        i.Pend = c.pend;
        i.Pend2 = c.pend2;
        i.Orizz = c.orizz;
        i.Vert = c.vert;
        double h = 0, v = 0;
        ASSERT_EQ(CalcolaSpostamentiScarpata(i, h, v), c.valido);
        if (c.valido) {
            EXPECT_NEAR(h, c.h, 1e-12);
            EXPECT_NEAR(v, c.v, 1e-12);
        }
    }
}

TEST_F(ProgettaScarpataTest, UnaPolilineaApertaDaPuntiLineeDiContornoEDiscontinuita) {
    // Number 50 makes the new points start at 51, and its place far away keeps it from being
    // matched with a vertex.
    PuntoEsistente("50", 100, 100);
    Impostazioni("QUOTA1", 1);
    Polilinea({{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {20, 10, 10}});
    AvviaProgettaScarpata(2, 2);
    EXPECT_EQ(Ui.Righe.last(), "PROGETTA SCARPATA: Selezionare la polilinea");
    Progetta(15, 10, 5, 5);
    // (5,5) lies left of the first two sides, the nearest ones, so the sides shift left by 2 to y
    // = 2, x = 8 and y = 12. The inner corners are where the shifted sides meet, (8,2) and (8,12),
    // and the elevation is 10 - 2 = 8.
    const std::vector<Vertice> attesi = {{0, 2, 8}, {8, 2, 8}, {8, 12, 8}, {20, 12, 8}};
    const std::vector<Vertice> nuova = UltimaPolilinea();
    ASSERT_EQ(nuova.size(), attesi.size());
    for (size_t k = 0; k < attesi.size(); ++k) {
        EXPECT_NEAR(nuova[k].x, attesi[k].x, 1e-9);
        EXPECT_NEAR(nuova[k].y, attesi[k].y, 1e-9);
        EXPECT_NEAR(nuova[k].z, attesi[k].z, 1e-9);
    }
    const QStringList punti =
        RecordUnitiDaFuori(Lavori("PROVA.vew"), {"NUM", "EST", "NORD", "QUOTA1"}, " ");
    EXPECT_EQ(punti.size(), 9);
    EXPECT_TRUE(punti.contains("51 0.0 0.0 10.0")) << punti.join("|").toStdString();
    EXPECT_TRUE(punti.contains("52 0.0 2.0 8.0"));
    EXPECT_TRUE(punti.contains("57 20.0 10.0 10.0"));
    EXPECT_TRUE(punti.contains("58 20.0 12.0 8.0"));
    // Points are numbered in pairs, odd for a source vertex and even for its offset: 51 and 52, 53
    // and 54. The sides of both polylines and the cross lines at the two ends are contours, which
    // together close the outline of the face. The inner cross lines are discontinuities.
    const QSet<QString> linee = {
        "51 53 C QUOTA1", "52 54 C QUOTA1", "51 52 C QUOTA1", "53 55 C QUOTA1", "54 56 C QUOTA1",
        "53 54 D QUOTA1", "55 57 C QUOTA1", "56 58 C QUOTA1", "55 56 D QUOTA1", "57 58 C QUOTA1"};
    EXPECT_EQ(LineeLavoro(), linee);
    // The drawing: 8 points on "PUNTI", 8 lines on "CONT" and 2 on "DISC".
    int sulLayer[3] = {0, 0, 0};
    for (const auto& e : StatoCAD.ListaEntita) {
        const QString layer = StatoCAD.ListaLayer[size_t(e->Layer)]->Nome;
        sulLayer[0] += e->Tipo == 'P' && layer == "PUNTI";
        sulLayer[1] += e->Tipo == 'L' && layer == "CONT";
        sulLayer[2] += e->Tipo == 'L' && layer == "DISC";
    }
    EXPECT_EQ(sulLayer[0], 8);
    EXPECT_EQ(sulLayer[1], 8);
    EXPECT_EQ(sulLayer[2], 2);
    EXPECT_EQ(StatoCAD.ListaLayer[size_t(CercaLayer("CONT", StatoCAD.ListaLayer))]->Colore,
              GlobaliLavoro.ColoreContorni);

    // Again on the same polyline: the job has every point and line already.
    Progetta(15, 10, 5, 5);
    // Vertices are matched with the stored points by position before new numbers are given,
    // otherwise this would be 17.
    EXPECT_EQ(RecordUnitiDaFuori(Lavori("PROVA.vew"), {"NUM"}, " ").size(), 9);
    EXPECT_EQ(LineeLavoro().size(), 10);
}

TEST_F(ProgettaScarpataTest, TutteDiscontinuitaEUnNuovoModelloCheLeCorseSeguentiRiprendono) {
    Impostazioni("< Nuovo >", 2);
    Polilinea({{0, 0, 10}, {10, 0, 10}});
    Polilinea({{0, 20, 10}, {10, 20, 10}});
    AvviaProgettaScarpata(2, 2);
    Progetta(5, 0, 5, -3);
    const QString modello =
        FileIni(FileImpostazioniRilievo()).LeggiTesto("PROGETTA_SCARPATA", "ComboQuota");
    // The model just created takes the place of "< Nuovo >" in the settings; otherwise the next
    // run would add one more model.
    EXPECT_EQ(modello, "QUOTA2");
    for (const QString& linea : LineeLavoro())
        EXPECT_TRUE(linea.endsWith(" D QUOTA2")) << linea.toStdString();
    EXPECT_EQ(LineeLavoro().size(), 4);
    // Two vertices give four lines: the side, its offset and two cross lines. A second polyline
    // elsewhere brings them to 8.
    Progetta(5, 20, 5, 23);
    EXPECT_EQ(LeggiModelliPunti(nullptr, "PROVA"), (QStringList{"QUOTA1", "QUOTA2"}));
    EXPECT_EQ(LineeLavoro().size(), 8);
    // The second run's points went on the same model.
    const QStringList punti = RecordUnitiDaFuori(Lavori("PROVA.vew"), {"NUM", "QUOTA2"}, " ");
    // The second run numbers its points 5 to 8, and 8 is the offset of (10,20), at 10 - 2.
    EXPECT_TRUE(punti.contains("8 8.0"));
}

TEST_F(ProgettaScarpataTest, UnPuntoGiaNelLavoroTieneIlNumeroEPrendeLaQuotaSoloSeSconosciuta) {
    PuntoEsistente("A7", 0, 0);
    Impostazioni("QUOTA1", 0);
    Polilinea({{0, 0, 10}, {10, 0, 10}});
    AvviaProgettaScarpata(2, 2);
    Progetta(5, 0, 5, 3);
    const QStringList punti =
        RecordUnitiDaFuori(Lavori("PROVA.vew"), {"NUM", "EST", "NORD", "QUOTA1"}, " ");
    // The first vertex falls on A7, so the point keeps its name and its unknown QUOTA1 becomes 10.
    // The other source vertex and the two offset ones bring the count to 4.
    EXPECT_TRUE(punti.contains("A7 0.0 0.0 10.0")) << punti.join("|").toStdString();
    EXPECT_EQ(punti.size(), 4);
    // No lines were asked for.
    EXPECT_TRUE(LineeLavoro().isEmpty());
}

TEST_F(ProgettaScarpataTest, UnAngoloPiuStrettoDelloSpostamentoPerdeIlCappioETieneLeCoppie) {
    // A notch narrower than twice the offset, turned off the axes: the offset edges of its
    // two sides cross and the loop between them goes. The figures come from the same steps
    // worked out apart, in double precision.
    const double c = std::cos(0.5), s = std::sin(0.5);
    std::vector<PuntoBordo> sorgente;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {11.0, -3.0}, {12.0, 0.5}, {22.0, 1.0}})
        sorgente.push_back({x * c - y * s, x * s + y * c});
    // Before the turn the side point is (5,1), left of the first side. The last two fields of a
    // result tell which source vertices it stands for: the third one covers 2 to 3, the others one
    // each.
    const std::vector<VerticeParallelo> q =
        CalcolaVerticiParalleli(sorgente, 2, 5 * c - s, 5 * s + c);
    const std::vector<VerticeParallelo> attesi = {{-0.9588510772084059, 1.7551651237807455, 0, 0},
                                                  {9.082025987381249, 7.240521264381484, 1, 1},
                                                  {8.721682580666595, 7.575574209611871, 2, 3},
                                                  {17.78208730336192, 13.130036945875808, 4, 4}};
    ASSERT_EQ(q.size(), attesi.size());
    for (size_t k = 0; k < q.size(); ++k) {
        EXPECT_NEAR(q[k].x, attesi[k].x, 1e-9);
        EXPECT_NEAR(q[k].y, attesi[k].y, 1e-9);
        EXPECT_EQ(q[k].primo, attesi[k].primo);
        EXPECT_EQ(q[k].ultimo, attesi[k].ultimo);
    }

    // In the drawing the five source vertices pair with four offset vertices, the two of the
    // cut loop with the cut point, which is as high as its own source vertex less V.
    Impostazioni("", 0);
    CreaTestaPolilinea({});
    // Elevations fall by 1 per vertex, 5, 4, 3, 2, 1, so a result shows which source vertex its
    // height came from.
    for (size_t k = 0; k < sorgente.size(); ++k)
        AggiungiVerticePolilinea(sorgente[k].x, sorgente[k].y, 5.0 - double(k), 0,
                                 int(StatoCAD.ListaEntita.size()), {});
    AvviaProgettaScarpata(2, 1);
    Progetta((sorgente[0].x + sorgente[1].x) / 2, (sorgente[0].y + sorgente[1].y) / 2, 5 * c - s,
             5 * s + c);
    const std::vector<Vertice> nuova = UltimaPolilinea();
    ASSERT_EQ(nuova.size(), 4u);
    EXPECT_EQ(nuova[0].z, 4);
    EXPECT_EQ(nuova[1].z, 3);
    // The cut point stands for source vertices 2 and 3, at elevations 3 and 2. It follows the
    // first of them, 3 - 1 = 2; the second would give 1.
    EXPECT_EQ(nuova[2].z, 2);
    EXPECT_EQ(nuova[3].z, 0);
    // Cross lines from source vertices 2 and 3 both end on the cut point.
    int sulTaglio = 0;
    // The start of the line is checked too, so that one along the offset side, coming from
    // nuova[1], would not be counted.
    for (const auto& e : StatoCAD.ListaEntita)
        sulTaglio +=
            e->Tipo == 'L' && std::abs(e->X2 - nuova[2].x) < 1e-9 &&
            std::abs(e->Y2 - nuova[2].y) < 1e-9 &&
            (std::abs(e->X1 - sorgente[2].x) < 1e-9 || std::abs(e->X1 - sorgente[3].x) < 1e-9);
    EXPECT_EQ(sulTaglio, 2);
}

TEST_F(ProgettaScarpataTest, UnaSceltaSulNullaOSuNonPolilineaTieneIlPasso) {
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {});
    Impostazioni("", 0);
    AvviaProgettaScarpata(2, 2);
    ProgettaScarpataEntitaMouseDown(ConvertiXSchermo(5), ConvertiYSchermo(20), 0);
    // Nothing lies at (5,20), while (5,0) hits a plain line. The reasons differ, but each is
    // followed by the prompt and the command keeps waiting.
    EXPECT_EQ(Ui.Righe.mid(Ui.Righe.size() - 2),
              (QStringList{"Entità non trovata o non valida", "Selezionare l'entità"}));
    ProgettaScarpataEntitaMouseDown(ConvertiXSchermo(5), ConvertiYSchermo(0), 0);
    EXPECT_EQ(Ui.Righe.mid(Ui.Righe.size() - 2),
              (QStringList{"Impossibile effettuare l'operazione sull'entità selezionata",
                           "Selezionare l'entità"}));
    EXPECT_EQ(StatoComando.Comando, ComandoProgettaScarpata);
    // A last argument of 1 cancels instead of picking, and leaves no command active.
    ProgettaScarpataEntitaMouseDown(0, 0, 1);
    EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
    EXPECT_EQ(StatoComando.Comando, 0);
}

TEST_F(ProgettaScarpataTest, UnArchivioDelleLineeCheNonSiApreNonFermaIlDisegno) {
    // The extension may be in either letter case on disk, so the second name is tried when the
    // first is not there.
    ASSERT_TRUE(QFile::remove(Lavori("PROVA.vec")) || QFile::remove(Lavori("PROVA.VEC")));
    Impostazioni("QUOTA1", 1);
    Polilinea({{0, 0, 10}, {10, 0, 10}});
    AvviaProgettaScarpata(2, 2);
    Progetta(5, 0, 5, 3);
    // The points went into the job, the lines only into the drawing, and the user was told.
    EXPECT_EQ(RecordUnitiDaFuori(Lavori("PROVA.vew"), {"NUM"}, " ").size(), 4);
    ASSERT_FALSE(Ui.Messaggi.isEmpty());
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith(
        "Attenzione: impossibile aprire l'archivio delle linee"))
        << Ui.Messaggi.last().Testo.toStdString();
    int linee = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        linee += e->Tipo == 'L';
    // Two sides and two cross lines, drawn although none of them could be stored.
    EXPECT_EQ(linee, 4);
}

TEST_F(ProgettaScarpataTest, UnaPolilineaChiusaDaUnaCoppiaPerVerticeESoloDiscontinuitaTrasversali) {
    Impostazioni("QUOTA1", 1);
    Polilinea({{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}, {0, 0, 5}});
    AvviaProgettaScarpata(1, 1);
    // Outwards: the side point lies right of the nearest side, going counter-clockwise.
    Progetta(5, 0, 5, -3);
    const std::vector<Vertice> nuova = UltimaPolilinea();
    // The offset outline closes on itself too, so its first corner is listed twice, while the job
    // gets 8 points and not 10. Each corner moves out by 1 both ways, (0,0) to (-1,-1), and drops
    // from 5 to 4.
    const std::vector<Vertice> attesi = {
        {-1, -1, 4}, {11, -1, 4}, {11, 11, 4}, {-1, 11, 4}, {-1, -1, 4}};
    ASSERT_EQ(nuova.size(), attesi.size());
    for (size_t k = 0; k < attesi.size(); ++k) {
        EXPECT_NEAR(nuova[k].x, attesi[k].x, 1e-9);
        EXPECT_NEAR(nuova[k].y, attesi[k].y, 1e-9);
        EXPECT_NEAR(nuova[k].z, attesi[k].z, 1e-9);
    }
    EXPECT_EQ(RecordUnitiDaFuori(Lavori("PROVA.vew"), {"NUM"}, " ").size(), 8);
    // A closed polyline has no ends, so all four cross lines are discontinuities. The last sides
    // lead back to the first pair, 7 to 1 and 8 to 2.
    const QSet<QString> linee = {"1 3 C QUOTA1", "2 4 C QUOTA1", "3 5 C QUOTA1", "4 6 C QUOTA1",
                                 "5 7 C QUOTA1", "6 8 C QUOTA1", "7 1 C QUOTA1", "8 2 C QUOTA1",
                                 "1 2 D QUOTA1", "3 4 D QUOTA1", "5 6 D QUOTA1", "7 8 D QUOTA1"};
    EXPECT_EQ(LineeLavoro(), linee);
}
