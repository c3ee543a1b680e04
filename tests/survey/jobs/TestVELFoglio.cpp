// The sheet of a survey plan: frame, title blocks, labels, crosses and grid as the settings
// ask, every multiple of a spacing strictly inside the frame, the bound on a spacing too
// small, and the settings as the dialog stores them.
#include "survey/jobs/VELFoglio.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace {

// A point in plan: X is East, Y is North.
struct Vertice {
    double X, Y;
};

// What one layer of the sheet holds.
struct Parti {
    // One inner list per polyline, with its vertices in drawing order.
    std::vector<std::vector<Vertice>> Polilinee;
    // Start and end are kept in the order drawn, because the tests on the ticks check which way
    // they run.
    std::vector<std::pair<Vertice, Vertice>> Linee;
    struct Scritta {
        QString Testo;
        // Altezza is in drawing units and Rotazione in radians, zero for a horizontal text.
        double X, Y, Altezza, Rotazione;
    };
    std::vector<Scritta> Testi;
    // A polyline counts as one whatever its vertices, so a sheet with just the frame gives 1.
    size_t Totale() const { return Polilinee.size() + Linee.size() + Testi.size(); }
};

// A test writes settings with Imposta, and if needed the job's record with ScriviArchivio, then
// draws and sorts the entities of one layer with Di. The drawing lives in the shared StatoCAD, so
// a test that draws twice must empty ListaEntita in between or Di would return both sheets
// together.
class FoglioTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        CreaLavoroCorrente("CAVA");
        PreparaVista(400, 300, 1);
    }

    // Writes only the keys given. Those set earlier in the same test stay in force, and several
    // tests rely on this when they change one value and draw again.
    static void Imposta(std::initializer_list<std::pair<const char*, const char*>> valori) {
        FileIni zov(FileImpostazioniRilievo());
        for (const auto& [chiave, valore] : valori)
            zov.ScriviTesto("FOGLIO", chiave, valore);
    }

    // Fills fields of the record of CAVA. The name is trimmed before comparing because table
    // fields are padded with blanks. A failed ASSERT here leaves this helper only, not the test
    // that called it.
    void ScriviArchivio(std::initializer_list<std::pair<const char*, const char*>> campi) {
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        for (int r = 0; r < archivio.ContaRecord(); ++r)
            if (archivio.LeggiTesto(r, "NOME").trimmed() == "CAVA")
                for (const auto& [campo, valore] : campi)
                    archivio.ScriviTesto(r, campo, valore);
        ASSERT_TRUE(archivio.Chiudi());
    }

    // The entities on a layer of the drawing.
    static Parti Di(const QString& layer) {
        Parti parti;
        // Entities refer to their layer by its position in ListaLayer, so the name is turned into
        // that position first.
        const int riga = CercaLayer(layer, StatoCAD.ListaLayer);
        for (const auto& e : StatoCAD.ListaEntita) {
            if (e->Layer != riga)
                continue;
            // A polyline is stored as a head entity with role 'E' followed by its vertices, all of
            // type 'O'. The head must come first in the list: the branch below adds to the last
            // polyline opened and needs one to exist.
            if (e->Tipo == 'O' && e->Ruolo == 'E')
                parti.Polilinee.emplace_back();
            else if (e->Tipo == 'O')
                parti.Polilinee.back().push_back({e->X1, e->Y1});
            else if (e->Tipo == 'L')
                parti.Linee.push_back({{e->X1, e->Y1}, {e->X2, e->Y2}});
            else if (e->Tipo == 'T')
                parti.Testi.push_back({e->Testo, e->X1, e->Y1, e->Misura, e->Angolo1});
        }
        return parti;
    }

    // The arguments are maximum and minimum East, then maximum and minimum North. With the margin
    // of 10 that most tests set, the frame runs from 990 to 2010 East and from 490 to 1510 North.
    static void Disegna() { DisegnaFoglio(2000, 1000, 1500, 500); }
};

void VerticiUguali(const std::vector<Vertice>& trovati, const std::vector<Vertice>& attesi) {
    // The sizes must agree before the loop, which indexes both lists by the length of the expected
    // one.
    ASSERT_EQ(trovati.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i) {
        EXPECT_NEAR(trovati[i].X, attesi[i].X, 1e-9) << i;
        EXPECT_NEAR(trovati[i].Y, attesi[i].Y, 1e-9) << i;
    }
}

// The rectangle a closed outline spans: min E, max E, min N, max N.
std::array<double, 4> Estensione(const std::vector<Vertice>& vertici) {
    // The limits start reversed, so the first vertex replaces all four. An empty outline would
    // return them unchanged.
    std::array<double, 4> e{1e300, -1e300, 1e300, -1e300};
    for (const Vertice& p : vertici)
        e = {std::min(e[0], p.X), std::max(e[1], p.X), std::min(e[2], p.Y), std::max(e[3], p.Y)};
    return e;
}

} // namespace

TEST_F(FoglioTest, SquadraturaEBlocchiDeiDati) {
    Imposta({{"DistBordo", "10"}, {"Squad", "1"}, {"DatTec", "1"}, {"DatStat", "1"}});
    // The letter case is mixed on purpose. In the blocks, names and addresses come out with
    // capital initials, the qualification in small letters and the province in capitals, while the
    // description stays as stored.
    ScriviArchivio({{"CODICE", "P-12"},
                    {"DATA_FINE", "31-01-2025"},
                    {"COMUNE_CAN", "Bergamo"},
                    {"QUALIF_TEC", "GEOMETRA"},
                    {"NOMIN_TEC", "mario ROSSI"},
                    {"PR_ALB_TEC", "bg"},
                    {"NOMIN_CLI", "impresa bianchi"},
                    {"TEL_CLI", "035 1234"},
                    {"INDIR_CLI", "via roma 1"},
                    {"CAP_CLI", ""},
                    {"COMUNE_CLI", "seriate"},
                    {"PROV_CLI", "bg"},
                    {"DESCRIZION", "Cava nord"}});
    Disegna();

    const Parti cornice = Di("SQUADRATURA");
    ASSERT_EQ(cornice.Polilinee.size(), 1u);
    // A closed outline repeats its first corner, hence five vertices. They start at the bottom
    // left and go up first.
    VerticiUguali(cornice.Polilinee[0],
                  {{990, 490}, {990, 1510}, {2010, 1510}, {2010, 490}, {990, 490}});

    const Parti tecnico = Di("DATI_TEC");
    ASSERT_EQ(tecnico.Polilinee.size(), 1u);
    // All measures of the block follow from the text height of 4.08, which is 0.004 of the frame's
    // side of 1020. The block stands one height in from the right and bottom sides (2010 - 4.08
    // and 490 + 4.08), and is 100 heights wide and 6 high.
    const auto rt = Estensione(tecnico.Polilinee[0]);
    EXPECT_NEAR(rt[0], 1597.92, 1e-9);
    EXPECT_NEAR(rt[1], 2005.92, 1e-9);
    EXPECT_NEAR(rt[2], 494.08, 1e-9);
    EXPECT_NEAR(rt[3], 518.56, 1e-9);
    EXPECT_NEAR(rt[1] - rt[0], 408, 1e-9);
    EXPECT_EQ(tecnico.Linee.size(), 4u);
    QStringList testiTecnico;
    for (const auto& t : tecnico.Testi) {
        testiTecnico.append(t.Testo);
        EXPECT_NEAR(t.Altezza, 4.08, 1e-9);
    }
    // Code and site as stored, padded to the width of their fields (10 and 25).
    EXPECT_EQ(testiTecnico,
              (QStringList{"Protocollo: P-12      ", "Data: 31-01-2025",
                           "Comune: " + QString("Bergamo").leftJustified(25),
                           "Tecnico: geometra Mario Rossi iscritto all'albo della provincia di BG",
                           "Firma:"}));
    // The first text stands one height in from the left edge and four above the bottom, at 510.4.
    EXPECT_NEAR(tecnico.Testi[0].X, 1597.92 + 4.08, 1e-9);
    EXPECT_NEAR(tecnico.Testi[0].Y, 494.08 + 3 * 4.08 + 4.08, 1e-9);

    const Parti cliente = Di("DATI_STAT");
    ASSERT_EQ(cliente.Polilinee.size(), 1u);
    const auto rc = Estensione(cliente.Polilinee[0]);
    // The client's block sits on top of the technician's with a gap of one text height. It has the
    // same width and is 9 heights high: 522.64 + 36.72 = 559.36.
    EXPECT_NEAR(rc[2], 518.56 + 4.08, 1e-9);
    EXPECT_NEAR(rc[2], 522.64, 1e-9);
    EXPECT_NEAR(rc[3], 559.36, 1e-9);
    EXPECT_NEAR(rc[0], 1597.92, 1e-9);
    EXPECT_NEAR(rc[1], 2005.92, 1e-9);
    EXPECT_EQ(cliente.Linee.size(), 3u);
    QStringList testiCliente;
    for (const auto& t : cliente.Testi)
        testiCliente.append(t.Testo);
    // The empty C.A.P. leaves out its part, blank included.
    EXPECT_EQ(testiCliente, (QStringList{"Cliente: Impresa Bianchi", "Telefono: 035 1234",
                                         "Indirizzo: Via Roma 1 Comune: Seriate (BG)",
                                         "Descrizione: Cava nord"}));

    for (const auto& e : StatoCAD.ListaEntita) {
        EXPECT_EQ(e->Stato, '*');
        EXPECT_EQ(e->Colore, ColoreDaLayer);
        EXPECT_EQ(e->Operazione, 0);
    }
    for (const char* layer : {"SQUADRATURA", "DATI_TEC", "DATI_STAT"})
        EXPECT_EQ(StatoCAD.ListaLayer[CercaLayer(layer, StatoCAD.ListaLayer)]->Colore, 0xFFFFFF);
    // A layer is created only when something is to be drawn on it. No outer labels were asked for
    // here, so theirs doesn't exist.
    EXPECT_EQ(CercaLayer("EST_PAR", StatoCAD.ListaLayer), -1);
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
}

TEST_F(FoglioTest, IlBloccoClienteSenzaQuelloTecnicoEUnLavoroSenzaRecord) {
    Imposta({{"DistBordo", "10"}, {"DatStat", "1"}});
    Tabella archivio;
    ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
    // Emptying the archive leaves a table that opens but has no record for the job. That isn't an
    // error: the block is drawn with its captions and no values, and no message appears.
    ASSERT_TRUE(archivio.Azzera());
    ASSERT_TRUE(archivio.Chiudi());
    Disegna();
    const Parti cliente = Di("DATI_STAT");
    ASSERT_EQ(cliente.Polilinee.size(), 1u);
    // Without the technician's block, the client's takes the place at the bottom, one text height
    // above the frame's lower side.
    EXPECT_NEAR(Estensione(cliente.Polilinee[0])[2], 494.08, 1e-9);
    QStringList testi;
    for (const auto& t : cliente.Testi)
        testi.append(t.Testo);
    EXPECT_EQ(testi, (QStringList{"Cliente: ", "Telefono: ", "Indirizzo: ", "Descrizione: "}));
    // The margin still sets where the block goes although the frame itself isn't drawn.
    EXPECT_EQ(CercaLayer("SQUADRATURA", StatoCAD.ListaLayer), -1);
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(FoglioTest, EtichetteTacchetteCrociEGriglia) {
    Imposta({{"DistBordo", "10"},
             {"EstPar", "100"},
             {"HTxPar", "2"},
             {"CrocePar", "200"},
             {"LineaPar", "500"}});
    Disegna();
    const Parti etichette = Di("EST_PAR");
    QStringList est, nord;
    for (const auto& t : etichette.Testi) {
        EXPECT_NEAR(t.Altezza, 2, 1e-12);
        (t.Testo.startsWith("E=") ? est : nord).append(t.Testo);
    }
    // Both ranges include their ends: with the margin of 10, the limits of the survey lie inside
    // the frame and get a label too. That makes 11 labels in each direction.
    QStringList attesiEst, attesiNord;
    for (int e = 1000; e <= 2000; e += 100)
        attesiEst.append(QString("E=%1").arg(e));
    for (int n = 500; n <= 1500; n += 100)
        attesiNord.append(QString("N=%1").arg(n));
    EXPECT_EQ(est, attesiEst);
    EXPECT_EQ(nord, attesiNord);
    // The first East label starts 6 to the left of its line at 1000 and 3 below the frame's side
    // at 490.
    const auto& primo = etichette.Testi.front();
    EXPECT_NEAR(primo.X, 994, 1e-9);
    EXPECT_NEAR(primo.Y, 487, 1e-9);
    EXPECT_EQ(primo.Rotazione, 0);
    // The 11 East labels come first in the list, so index 11 is the first North one. It is turned
    // a quarter to read upwards and stands 1 outside the left side at 990.
    const auto& primoNord = etichette.Testi[11];
    EXPECT_EQ(primoNord.Testo, "N=500");
    EXPECT_NEAR(primoNord.Rotazione, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(primoNord.X, 989, 1e-9);
    EXPECT_NEAR(primoNord.Y, 500 - 3 * 2 / 2.0, 1e-9);
    // Two ticks per label, each from a side inward by the label height.
    ASSERT_EQ(etichette.Linee.size(), 44u);
    for (const auto& [a, b] : etichette.Linee) {
        // Equal X means a vertical tick, one of an East label. Each must start exactly on a side
        // and end 2 inside it, so the order of the two ends matters.
        const bool verticale = a.X == b.X;
        EXPECT_NEAR(std::abs(verticale ? b.Y - a.Y : b.X - a.X), 2, 1e-12);
        if (verticale)
            EXPECT_TRUE((a.Y == 490 && b.Y == 492) || (a.Y == 1510 && b.Y == 1508));
        else
            EXPECT_TRUE((a.X == 990 && b.X == 992) || (a.X == 2010 && b.X == 2008));
    }

    // Crosses every 200 m with arms of 20 m, cut at the frame.
    const Parti croci = Di("CROCE_PAR");
    // An arm that passes the frame is shortened, not dropped, so no end may lie beyond it.
    for (const auto& [a, b] : croci.Linee) {
        EXPECT_GE(std::min(a.X, b.X), 990);
        EXPECT_LE(std::max(a.X, b.X), 2010);
        EXPECT_GE(std::min(a.Y, b.Y), 490);
        EXPECT_LE(std::max(a.Y, b.Y), 1510);
    }
    // Centres at E 1000 ... 2000 (6) and N 600 ... 1400 (5), two arms each: the multiples
    // outside the frame (E 800 and 2200, N 400 and 1600) lie farther than an arm from it.
    EXPECT_EQ(croci.Linee.size(), 6u * 5u * 2u);
    bool tagliata = false;
    // At East 1000 the horizontal arm would run from 980 to 1020. The left end is brought to the
    // frame, giving 990 to 1020.
    for (const auto& [a, b] : croci.Linee)
        tagliata |= a.Y == b.Y && a.X == 990 && b.X == 1020;
    EXPECT_TRUE(tagliata);

    const Parti griglia = Di("LINEA_PAR");
    // E 1000, 1500, 2000 and N 500, 1000, 1500, all strictly inside.
    ASSERT_EQ(griglia.Linee.size(), 6u);
    // The lines of constant East come first and run from side to side, so index 3 is the first of
    // constant North, at 500.
    EXPECT_NEAR(griglia.Linee[0].first.X, 1000, 0);
    EXPECT_NEAR(griglia.Linee[0].first.Y, 490, 0);
    EXPECT_NEAR(griglia.Linee[0].second.Y, 1510, 0);
    EXPECT_NEAR(griglia.Linee[3].first.Y, 500, 0);
}

TEST_F(FoglioTest, OgniMultiploDentroLaCorniceAncheLoZero) {
    // Margin larger than the minimum East: the frame starts at -5, and 0 lies inside.
    Imposta({{"DistBordo", "10"}, {"EstPar", "50"}, {"HTxPar", "1"}, {"LineaPar", "50"}});
    // The frame goes from -5 to 130 East and from -5 to 70 North. Multiples of 50 inside it are 0,
    // 50 and 100 East, 0 and 50 North.
    DisegnaFoglio(120, 5, 60, 5);
    QStringList est;
    for (const auto& t : Di("EST_PAR").Testi)
        if (t.Testo.startsWith("E="))
            est.append(t.Testo);
    EXPECT_EQ(est, (QStringList{"E=0", "E=50", "E=100"}));
    EXPECT_EQ(Di("LINEA_PAR").Linee.size(), 3u + 2u);

    // Negative coordinates: nothing on the sides, everything between.
    StatoCAD.ListaEntita.clear();
    // Only the margin changes, so the spacing of 50 remains. The frame is now exactly -300 to -100
    // East, and the multiples on its two sides are left out.
    Imposta({{"DistBordo", "0"}});
    DisegnaFoglio(-100, -300, 50, -50);
    est.clear();
    for (const auto& t : Di("EST_PAR").Testi)
        if (t.Testo.startsWith("E="))
            est.append(t.Testo);
    EXPECT_EQ(est, (QStringList{"E=-250", "E=-200", "E=-150"}));
}

TEST_F(FoglioTest, AltezzaAutomaticaENessunTesto) {
    // A height of -1 asks for the automatic one, which on this frame is the same 4.08 used for the
    // title blocks.
    Imposta({{"DistBordo", "10"}, {"EstPar", "500"}, {"HTxPar", "-1"}});
    Disegna();
    const Parti automatica = Di("EST_PAR");
    ASSERT_EQ(automatica.Testi.size(), 3u + 3u);
    for (const auto& t : automatica.Testi)
        EXPECT_NEAR(t.Altezza, 4.08, 1e-9);
    // Labels outside, ticks inward.
    EXPECT_LT(automatica.Testi[0].Y, 490);
    // 1500 and 1000 are the centre of the frame: a tick points inward when its second end is
    // nearer to it than its first.
    for (const auto& [a, b] : automatica.Linee)
        EXPECT_TRUE(a.Y == b.Y ? std::abs(b.X - 1500) < std::abs(a.X - 1500)
                               : std::abs(b.Y - 1000) < std::abs(a.Y - 1000));

    StatoCAD.ListaEntita.clear();
    // The spacing of the labels is still 500, so it is the height of 0 that removes both texts and
    // ticks. A spacing of zero or below draws nothing, and no layer is added either.
    Imposta({{"HTxPar", "0"}, {"CrocePar", "0"}, {"LineaPar", "-50"}});
    const size_t layer = StatoCAD.ListaLayer.size();
    Disegna();
    EXPECT_EQ(Di("EST_PAR").Totale(), 0u);
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_EQ(StatoCAD.ListaLayer.size(), layer);
}

TEST_F(FoglioTest, UnaDistanzaTroppoPiccolaNonAggiungeNullaEDiceQuale) {
    // Crosses every metre over 2 km: four million and more.
    Imposta({{"Squad", "1"},
             {"CrocePar", "1"},
             {"EstPar", "500"},
             {"HTxPar", "2"},
             {"LineaPar", "0.001"}});
    // No margin is set, so the frame is the survey's own extent, 0 to 2000 both ways.
    DisegnaFoglio(2000, 0, 2000, 0);
    // Each spacing is judged by itself. A refused one draws nothing at all, not a part up to the
    // bound, while the frame and the labels are still drawn.
    EXPECT_EQ(Di("CROCE_PAR").Totale(), 0u);
    EXPECT_EQ(Di("LINEA_PAR").Totale(), 0u);
    EXPECT_EQ(Di("SQUADRATURA").Totale(), 1u);
    // With no margin, 0 and 2000 lie on the sides, which leaves 500, 1000 and 1500 in each
    // direction.
    EXPECT_EQ(Di("EST_PAR").Testi.size(), 3u + 3u);
    EXPECT_EQ(Testi(),
              (QStringList{"Attenzione: la distanza di 1 m. dei parametri a croce è troppo "
                           "piccola per questo foglio: darebbe più di 100000 entità.\nI "
                           "parametri a croce non sono stati disegnati: scegliere una distanza "
                           "maggiore.",
                           "Attenzione: la distanza di 0.001 m. dei parametri a linea è troppo "
                           "piccola per questo foglio: darebbe più di 100000 entità.\nI "
                           "parametri a linea non sono stati disegnati: scegliere una distanza "
                           "maggiore."}));

    // Just under the bound is drawn: 2 x 50,000 grid lines.
    Ui.Messaggi.clear();
    StatoCAD.ListaEntita.clear();
    Imposta({{"CrocePar", "0"}, {"EstPar", "0"}, {"LineaPar", "0.04"}});
    // 2000 / 0.04 gives 50,000 steps, so 49,999 lines lie strictly inside in each direction. The
    // 99,998 in all stay within the bound of 100,000.
    DisegnaFoglio(2000, 0, 2000, 0);
    EXPECT_EQ(Di("LINEA_PAR").Linee.size(), 2u * 49999u);
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(FoglioTest, UnLavoroCheNonSiApreFermaIlFoglio) {
    Imposta({{"Squad", "1"}, {"DatTec", "1"}});
    GlobaliLavoro.NomeLavoro = "MANCA";
    // The count is taken before drawing because the view must be refreshed even when the sheet
    // stops at once.
    const int aggiornamenti = Ui.AggiornamentiDisegno;
    Disegna();
    // Not even the frame is drawn, though it needs nothing from the job: a job that can't be
    // opened stops the sheet before its first entity.
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    ASSERT_FALSE(Testi().isEmpty());
    EXPECT_EQ(Testi().last(), "Attenzione: impossibile aprire il lavoro MANCA");
    EXPECT_GT(Ui.AggiornamentiDisegno, aggiornamenti);

    // The archive missing: the frame stays, no block.
    GlobaliLavoro.NomeLavoro = "CAVA";
    // This time the job opens and only the archive is gone. The failure comes later, when the
    // block needs the record, so the frame is already there. The message names the job, not the
    // archive.
    ASSERT_TRUE(QFile::remove(ArchivioLavori()));
    Ui.Messaggi.clear();
    Disegna();
    EXPECT_EQ(Di("SQUADRATURA").Totale(), 1u);
    EXPECT_EQ(CercaLayer("DATI_TEC", StatoCAD.ListaLayer), -1);
    EXPECT_EQ(Testi().last(), "Attenzione: impossibile aprire il lavoro CAVA");
}

TEST_F(FoglioTest, SenzaImpostazioniNonAggiungeNullaMaAggiornaLaVista) {
    const int aggiornamenti = Ui.AggiornamentiDisegno;
    Disegna();
    EXPECT_TRUE(StatoCAD.ListaEntita.empty());
    EXPECT_GT(Ui.AggiornamentiDisegno, aggiornamenti);
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
}

TEST_F(FoglioTest, IlDialogoSalvaINumeriDeiTesti) {
    // With nothing saved yet, the dialog starts from "0" in the number fields and unchecked boxes.
    const TestiFoglio letti = LeggiTestiFoglio();
    EXPECT_EQ(letti.DistBordo, "0");
    EXPECT_EQ(letti.EstPar, "0");
    EXPECT_FALSE(letti.Squad);

    TestiFoglio testi;
    testi.DatTec = true;
    testi.Squad = true;
    testi.DistBordo = " 12.5 ";
    // The dialog's fields may carry a note or a unit after the number. Saving reduces each text to
    // its number, both in the file and in testi itself, which is why testi is checked again after
    // the call.
    testi.HTxPar = "-1 (Automatica)";
    testi.EstPar = "50 m.";
    testi.CrocePar = "0 (No)";
    testi.LineaPar = "1000 M.";
    std::optional<CampoFoglio> errato;
    ASSERT_TRUE(SalvaTestiFoglio(testi, errato));
    EXPECT_FALSE(errato);
    EXPECT_EQ(testi.HTxPar, "-1");
    EXPECT_EQ(testi.EstPar, "50");
    EXPECT_EQ(testi.CrocePar, "0");
    EXPECT_EQ(testi.LineaPar, "1000");
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "EstPar"), "50");
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "CrocePar"), "0");
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "LineaPar"), "1000");
    EXPECT_EQ(zov.LeggiReale("FOGLIO", "HTxPar", 0), -1);
    EXPECT_EQ(zov.LeggiReale("FOGLIO", "DistBordo", 0), 12.5);
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "DatTec"), "1");
    EXPECT_EQ(zov.LeggiTesto("FOGLIO", "DatStat"), "0");
    // The same file read back as the drawing uses it, with numbers and flags in place of texts.
    const ImpostazioniFoglio f = LeggiImpostazioniFoglio();
    EXPECT_TRUE(f.Squad);
    EXPECT_EQ(f.HTxPar, -1);
    EXPECT_EQ(f.LineaPar, 1000);

    // The label heights as typed: a height of a quarter stays a quarter.
    const struct {
        const char* Testo;
        const char* Numero;
    } altezze[] = {{"0  (Nessun testo)", "0"}, {"0.25", "0.25"}, {"10", "10"}, {" 2 ", "2"}};
    for (const auto& a : altezze)
        EXPECT_EQ(TestoAltezzaTesti(a.Testo), a.Numero) << a.Testo;
    EXPECT_EQ(TestoParametro("250 m. (no)"), "250");
}

TEST_F(FoglioTest, UnTestoCheNonENumeroNonSalvaNullaENominaIlCampo) {
    TestiFoglio testi = LeggiTestiFoglio();
    // A good save comes first, so that there is a file with known bytes to compare after every
    // refused one.
    testi.EstPar = "100 m.";
    std::optional<CampoFoglio> errato;
    ASSERT_TRUE(SalvaTestiFoglio(testi, errato));
    QFile file(FileImpostazioniRilievo());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray prima = file.readAll();
    // Closed before the next save so the test doesn't hold the file. The same object is reopened
    // for each case.
    file.close();

    const struct {
        CampoFoglio Campo;
        const char* Nome;
    } casi[] = {{CampoDistBordo, "Distanza dal bordo"},
                {CampoHTxPar, "Altezza testi"},
                {CampoEstPar, "Parametri esterni"},
                {CampoCrocePar, "Parametri a croce"},
                {CampoLineaPar, "Parametri a linea"}};
    for (const auto& c : casi) {
        // Starting again from the saved texts leaves one wrong field per case, so the message can
        // name only that one.
        TestiFoglio sbagliati = LeggiTestiFoglio();
        // A valid change beside the wrong text: if the fields were written before all were
        // checked, this would alter the file and the byte comparison would show it.
        sbagliati.Squad = true;
        // The pointers are indexed by CampoFoglio, so their order must follow the values of that
        // enumeration.
        QString* campi[] = {&sbagliati.DistBordo, &sbagliati.HTxPar, &sbagliati.EstPar,
                            &sbagliati.CrocePar, &sbagliati.LineaPar};
        *campi[c.Campo] = "dieci";
        Ui.Messaggi.clear();
        EXPECT_FALSE(SalvaTestiFoglio(sbagliati, errato));
        EXPECT_EQ(errato, c.Campo);
        EXPECT_EQ(Testi(), QStringList{QString("Attenzione: il valore \"dieci\" di \"%1\" non è "
                                               "un numero.\nLe impostazioni del foglio non "
                                               "sono state salvate.")
                                           .arg(c.Nome)});
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), prima) << c.Nome;
        file.close();
    }
}
