// Cut/fill plans on one triangle A(0,0) B(10,0) C(0,10) whose differences are chosen so that
// the pieces, the zero line and the colours can be worked out by hand; the saved drawing read
// back by python3-ezdxf.
#include "survey/earthworks/VELPlanimSterriRiporti.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "support/Ezdxf.h"
#include "survey/dtm/VELClassi.h"
#include "survey/volumes/ModelliGriglia.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <map>
#include <numbers>

namespace {

// Cut and fill plans are run end to end: the fixture writes triangles of two models into a job,
// EseguiPlanimSterriRiporti draws them, and the tests read the outcome from the global
// StatoCAD.ListaEntita, the messages and the saved DXF. Triangoli has to run first, because it
// supplies both models. The first argument of the run picks the plan: 1 colours triangles by their
// mean difference, 2 cuts them by classes, 3 draws the zero line and the spot texts, 4 wants the
// thickness classes. A run that succeeds returns 0; the refusals tested here return 4 or 6.
class PianoSR : public ConModelliGriglia {
  protected:
    void SetUp() override {
        ConModelliGriglia::SetUp();
        StatoCAD.CartellaDisegni = CartellaProgramma + "Disegni/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaDisegni));
    }

    // Triangles of both models on the same vertices; model 1 flat at 0, model 2 at the
    // differences given per vertex.
    void Triangoli(std::initializer_list<std::array<double, 9>> triangoli) {
        std::vector<ITri> lista;
        int n = 0;
        // The vertex names run on through the whole list, P1 to P3 for the first triangle and P4
        // to P6 for the second, so two triangles touching at a vertex would still get separate
        // points.
        for (const auto& t : triangoli) {
            QString nomi[3];
            for (int k = 0; k < 3; ++k) {
                nomi[k] = QStringLiteral("P%1").arg(++n);
                Punti(
                    {{nomi[k], t[size_t(3 * k)], t[size_t(3 * k + 1)], {0, t[size_t(3 * k + 2)]}}});
            }
            for (int m = 1; m <= 2; ++m) {
                ITri r;
                r.QUOTA = QStringLiteral("QUOTA%1").arg(m);
                r.VERTICE_A = nomi[0], r.VERTICE_B = nomi[1], r.VERTICE_C = nomi[2];
                // Since model 1 is flat at 0, the elevation given for model 2 is also the
                // difference: a negative value is cut and a positive one fill.
                r.XA = t[0], r.YA = t[1], r.ZA = m == 1 ? 0 : t[2];
                r.XB = t[3], r.YB = t[4], r.ZB = m == 1 ? 0 : t[5];
                r.XC = t[6], r.YC = t[7], r.ZC = m == 1 ? 0 : t[8];
                lista.push_back(r);
            }
        }
        TriangoliCompleti(lista);
    }

    // A baseline that is accepted as it stands; a test changes just the fields it is about. Height
    // and rotation are text, which lets a test pass a value that is no number.
    static ScelteSterriRiporti Scelte() {
        ScelteSterriRiporti s;
        s.Strato1 = "QUOTA1";
        s.Strato2 = "QUOTA2";
        s.NuovoDisegno = 1;
        s.HTesto = "0";
        s.Rotazione = "0";
        return s;
    }

    static QString NomeLayer(const InfoEntita& e) {
        return StatoCAD.ListaLayer[size_t(e.Layer)]->Nome;
    }

    // The plan area of the 3D faces, by layer.
    static std::map<QString, double> AreeFacce() {
        // A face is a header record with role 'E', which gives the layer, followed by records
        // holding its sides. The sides add up by the shoelace formula, so the area is signed: it
        // comes out positive for a contour running counterclockwise, and a contour drawn the other
        // way would be subtracted.
        std::map<QString, double> aree;
        QString layer;
        for (const auto& e : StatoCAD.ListaEntita) {
            if (e->Tipo != 'F')
                continue;
            if (e->Ruolo == 'E') {
                layer = NomeLayer(*e);
                continue;
            }
            // The legend's boxes lie outside the triangle.
            const double t = 1e-9;
            if (std::min({e->X1, e->Y1, e->X2, e->Y2}) < -t || e->X1 + e->Y1 > 10 + t ||
                e->X2 + e->Y2 > 10 + t)
                continue;
            aree[layer] += (e->X1 * e->Y2 - e->X2 * e->Y1) / 2;
        }
        return aree;
    }

    // The pointers refer to entities owned by StatoCAD.ListaEntita, so they may not be used once
    // that list has been cleared or drawn again.
    static std::vector<const InfoEntita*> Entita(char tipo, const QString& layer) {
        std::vector<const InfoEntita*> trovate;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == tipo && e->Ruolo == 'E' && NomeLayer(*e) == layer)
                trovate.push_back(e.get());
        return trovate;
    }
};

} // namespace

// Without a rotation in the settings the texts read across the sheet, in the user's unit.
TEST_F(PianoSR, SenzaRotazioneNelleImpostazioniITestiOrizzontali) {
    EXPECT_EQ(LeggiScelteSterriRiporti().Rotazione, "0");
    const double fattore = StatoCAD.FattoreAngoli;
    const int direzione = StatoCAD.DirezioneAngoli, senso = StatoCAD.SensoAngoli;
    StatoCAD.FattoreAngoli = std::numbers::pi / 200;
    StatoCAD.DirezioneAngoli = StatoCAD.SensoAngoli = 1;
    // With pi/200 radians to the unit, 100 units make a right angle: the same horizontal
    // direction, measured from another axis.
    EXPECT_EQ(LeggiScelteSterriRiporti().Rotazione, "100");
    // StatoCAD is global, so the angle settings are put back for whatever runs next. The checks
    // above are EXPECT and not ASSERT, so a failure there still reaches these lines.
    StatoCAD.FattoreAngoli = fattore;
    StatoCAD.DirezioneAngoli = direzione;
    StatoCAD.SensoAngoli = senso;
}

TEST_F(PianoSR, LeClassiTaglianoIlTriangoloInPezziCheLoCoprono) {
    Triangoli({{0, 0, -0.3, 10, 0, 0.2, 0, 10, 0.9}});
    // The difference is 0 at x = 6 on AB and at y = 2.5 on AC, so the lowest class covers 6 * 2.5
    // / 2 = 7.5. It is 0.5 at 4/7 of CB and 1/3 of CA from C, so the highest covers 50 * 4/7 * 1/3
    // = 200/21. The middle class has the rest of the 50.
    ScriviClassiProva(CreaNomeFileClassi(ClassiDeltaQuota, 0),
                      {{-1, 0, 255}, {0, 0.5, 65280}, {0.5, 1, 16711680}});
    ASSERT_EQ(EseguiPlanimSterriRiporti(2, Scelte()), 0) << Testi().join('\n').toStdString();
    const auto aree = AreeFacce();
    // The layers are named after the class colours. A class without faces makes at() throw, which
    // fails the test too.
    EXPECT_NEAR(aree.at("255"), 7.5, 1e-9);
    EXPECT_NEAR(aree.at("65280"), 42.5 - 200.0 / 21, 1e-9);
    EXPECT_NEAR(aree.at("16711680"), 200.0 / 21, 1e-9);
    EXPECT_NEAR(aree.at("255") + aree.at("65280") + aree.at("16711680"), 50, 1e-9);
    // Saved as SRC_<job>.dxf, which a reader of its own accepts.
    const QString dxf = StatoCAD.CartellaDisegni + "SRC_CAVA.dxf";
    ASSERT_TRUE(QFile::exists(dxf));
    const QByteArray verifica = EseguiScriptDati("valida_dxf.py", {dxf});
    EXPECT_TRUE(verifica.startsWith((dxf + "\t0\t").toUtf8())) << verifica.toStdString();

    // Without a class table nothing is drawn.
    QFile::remove(RisolviPercorso(CreaNomeFileClassi(ClassiSpessore, 0)));
    const qsizetype prima = StatoCAD.ListaEntita.size();
    Ui.Messaggi.clear();
    EXPECT_EQ(EseguiPlanimSterriRiporti(4, Scelte()), 4);
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: E' necessario impostare le classi!"});
    EXPECT_EQ(StatoCAD.ListaEntita.size(), prima);
}

TEST_F(PianoSR, LaLineaDiPassaggioUnisceIPuntiMediDeiLatiDaA) {
    // The difference goes from -1 to 1 along both AB and AC, so it vanishes at their midpoints (5,
    // 0) and (0, 5).
    Triangoli({{0, 0, -1, 10, 0, 1, 0, 10, 1}});
    ASSERT_EQ(EseguiPlanimSterriRiporti(3, Scelte()), 0) << Testi().join('\n').toStdString();
    const auto linee = Entita('L', "LPassaggio");
    ASSERT_EQ(linee.size(), 1u);
    const auto* l = linee[0];
    // The line may be drawn from either end, so the end with x = 5 decides which coordinates are
    // compared with which point.
    const bool diritta = std::abs(l->X1 - 5) < 1e-9;
    EXPECT_NEAR(diritta ? l->X1 : l->X2, 5, 1e-9);
    EXPECT_NEAR(diritta ? l->Y1 : l->Y2, 0, 1e-9);
    EXPECT_NEAR(diritta ? l->X2 : l->X1, 0, 1e-9);
    EXPECT_NEAR(diritta ? l->Y2 : l->Y1, 5, 1e-9);
    EXPECT_TRUE(QFile::exists(StatoCAD.CartellaDisegni + "SRP_CAVA.dxf"));
}

TEST_F(PianoSR, IColoriDeiTriangoliSeguonoLaMediaEITestiLaScala) {
    // Mean differences of -4 and -1: the first is the extreme and takes the full cut colour, the
    // second lies a quarter of the way from the zero colour.
    Triangoli({{0, 0, -4, 10, 0, -4, 0, 10, -4}, {20, 0, -1, 30, 0, -1, 20, 10, -1}});
    ScelteSterriRiporti s = Scelte();
    s.ColSterro = 65535;
    s.ColPassaggio = 0xFFFFFF;
    s.Scala = 1440;
    s.HTesto = "1.8";
    ASSERT_EQ(EseguiPlanimSterriRiporti(1, s), 0) << Testi().join('\n').toStdString();
    std::vector<qint64> colori;
    for (const auto* f : Entita('F', "FALDE"))
        colori.push_back(f->Colore);
    ASSERT_EQ(colori.size(), 2u);
    EXPECT_EQ(colori[0], 65535);                      // (255, 255, 0)
    // Colours hold red in the lowest byte. From white to yellow just the blue changes, and 255 -
    // 255 / 4 = 191.25 is stored as 191.
    EXPECT_EQ(colori[1], 255 | 255 << 8 | 191 << 16); // a quarter of the way from white
    const auto numeri = Entita('T', "FALDE_N");
    ASSERT_EQ(numeri.size(), 2u);
    // The height is given in millimetres on paper: 1.8 at 1:1440 is 1.8 * 1440 / 1000 = 2.592 in
    // the drawing.
    EXPECT_NEAR(numeri[0]->Misura, 2.592, 1e-9);
    const auto dislivelli = Entita('T', "DISLIVELLI");
    ASSERT_EQ(dislivelli.size(), 6u);
    EXPECT_EQ(dislivelli[0]->Testo, "-4.000");
    EXPECT_NEAR(dislivelli[0]->Misura, 2.592, 1e-9);
    EXPECT_EQ(ColoreMediaTriangolo(0, -4, 0, 65535, 0xFFFFFF, 255), 0xFFFFFF);
    EXPECT_EQ(ColoreMediaTriangolo(2, -4, 2, 65535, 0xFFFFFF, 255), 255);
}

TEST_F(PianoSR, UnaSovrapposizioneFallitaLasciaIlDisegnoComE) {
    Triangoli({{0, 0, -1, 10, 0, 1, 0, 10, 1}});
    // A first plan that succeeds puts entities in the drawing, so that the failed run has
    // something it could spoil.
    ASSERT_EQ(EseguiPlanimSterriRiporti(3, Scelte()), 0);
    const qsizetype prima = StatoCAD.ListaEntita.size();
    ASSERT_GT(prima, 0);
    ScelteSterriRiporti s = Scelte();
    s.NuovoDisegno = 2;
    s.Strato2 = "QUOTA3"; // no triangles: the overlay fails
    Ui.Messaggi.clear();
    EXPECT_EQ(EseguiPlanimSterriRiporti(3, s), 4);
    EXPECT_TRUE(Testi().contains("Attenzione: errore durante l'elaborazione"));
    EXPECT_EQ(StatoCAD.ListaEntita.size(), prima);
    // Text values that are no number never reach the drawing.
    s = Scelte();
    s.HTesto = "x";
    EXPECT_EQ(AccettaSterriRiporti(1, s, 0, 1), "Attenzione: L'altezza del testo non è corretta");
    // The height is made valid again, otherwise its error would be reported in place of the one
    // about the decimals.
    s.HTesto = "1";
    s.Decimali = "a";
    EXPECT_EQ(AccettaSterriRiporti(1, s, 0, 1), "La precisione dei decimali non è corretta");
    FileIni(FileImpostazioniRilievo()).ScriviTesto("TESTI-PLAN-DISLIVELLI", "2-SpostEst", "z");
    Ui.Messaggi.clear();
    // The faulty offset comes from the settings file and not from the choices, and it still stops
    // the run before the number of entities changes.
    EXPECT_EQ(EseguiPlanimSterriRiporti(3, Scelte()), 6);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), prima);
}

TEST_F(PianoSR, IPuntiQuotatiScrivonoIlorTestiComeImpostati) {
    Triangoli({{0, 0, -1, 10, 0, 0, 0, 10, 1}});
    Punti({{"X", 5, 5, {QuotaSconosciuta, 3}}});
    FileIni ini(FileImpostazioniRilievo());
    ini.ScriviTesto("TESTI-PLAN-DISLIVELLI", "8-Prefisso", "_m_");
    StatoCAD.OrdineCoordinate = 1; // CAD.INI [COORDINATE] Tipo 1: north first
    ASSERT_EQ(EseguiPlanimSterriRiporti(3, Scelte()), 0) << Testi().join('\n').toStdString();
    // The point unknown in model 1 gets neither markers nor texts.
    EXPECT_EQ(Entita('P', "P_QUOTA1").size(), 3u);
    EXPECT_EQ(Entita('P', "P_QUOTA2").size(), 3u);
    const auto riporti = Entita('T', "Riporto");
    ASSERT_EQ(riporti.size(), 2u); // depths 0 and 1
    // The underscores of the prefix are written as blanks. The difference 0 at P2 counts as fill,
    // so cut is left with P1 alone.
    EXPECT_EQ(riporti[0]->Testo, " m 0.000");
    EXPECT_EQ(Entita('T', "Sterro").size(), 1u);
    const auto coordinate = Entita('T', "Coordinate");
    ASSERT_EQ(coordinate.size(), 3u);
    // The second text belongs to P2, at East 10 and North 0.
    EXPECT_TRUE(coordinate[1]->Testo.startsWith("0.0000")) << coordinate[1]->Testo.toStdString();
    EXPECT_TRUE(coordinate[1]->Testo.endsWith("10.0000")) << coordinate[1]->Testo.toStdString();

    // Joined texts: name, blank, description.
    ini.ScriviIntero("TESTI-PLAN-DISLIVELLI", "Modo-Testi", 1);
    // The entities found so far die here: riporti and coordinate must not be read below.
    StatoCAD.ListaEntita.clear();
    ASSERT_EQ(EseguiPlanimSterriRiporti(3, Scelte()), 0);
    const auto nomi = Entita('T', "Nomi");
    ASSERT_EQ(nomi.size(), 3u);
    EXPECT_EQ(nomi[0]->Testo, "P1 ");
    EXPECT_TRUE(Entita('T', "Descriz").empty());
}
