// The section creators on job CAVA: the grid and the section lines cut across a TIN, the 3D
// polylines, the section lines across contours and the import of profiles into a section, each
// read back with python3-dbfread.
#include "survey/base/VELLineeSezioni.h"
#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/creators/VELSezioniCreaDaLineePoly.h"
#include "survey/sections/creators/VELSezioniCreaDaPoly3D.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoli.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoliConLinee.h"
#include "survey/sections/creators/VELSezioniCreaGriglia.h"
#include "survey/sections/creators/VELSezioniDaPunti.h"
#include "survey/sections/creators/VELSezioniImportaDxf.h"
#include "survey/sections/creators/VELTaglioSezioni.h"
#include "survey/sections/store/VELSezioniNuove.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "survey/jobs/FunzioniDBase.h"

#include <QDir>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Runs the section creators on a small job and checks what they leave on disk. A test prepares its
// input, a TIN in the .vet table, a DXF text or an archive of points, then runs a command and
// reads back the register (.veg) and the section files (.vez), together with the messages shown.
// The TIN lies on one sloping plane, so the expected elevation at a position comes from a formula
// and not from the code under test. Answers and Esc presses must be queued in Ui before the
// command that consumes them, and tables closed before a command has to open them. Failure cases
// compare whole files byte by byte with copies taken beforehand.
double Piano(double e, double n) {
    return 100 + 0.5 * e + 0.2 * n;
}

class SezioniCreaTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        // The plan of kept sections asks through its dialog, which these tests leave out.
        FileIni ini(FileImpostazioniRilievo());
        ini.ScriviTesto("Varie", "SalvataggiAutomatici", "0");
    }

    // The TIN of z = 100 + 0.5 E + 0.2 N over E 0..10, N 0..5 in 1 m squares, each split
    // along its rising diagonal.
    static void TinPiano() {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        // Ten by five squares with two triangles each give 100 rows. The triangles are flat and
        // the surface is linear, so interpolating inside one gives exactly the value of Piano,
        // whichever triangle is used.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 5; ++j)
                for (const auto& tri :
                     {std::array<std::pair<int, int>, 3>{{{i, j}, {i + 1, j}, {i + 1, j + 1}}},
                      std::array<std::pair<int, int>, 3>{{{i, j}, {i + 1, j + 1}, {i, j + 1}}}}) {
                    const int r = t.Aggiungi();
                    ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", "QUOTA1"));
                    for (int v = 0; v < 3; ++v) {
                        // The suffixes A, B and C select the fields XA, YA, ZA and so on, one set
                        // for each corner.
                        const QString s(QChar('A' + v));
                        const auto [e, n] = tri[size_t(v)];
                        ASSERT_TRUE(t.ScriviReale(r, "X" + s, e));
                        ASSERT_TRUE(t.ScriviReale(r, "Y" + s, n));
                        ASSERT_TRUE(t.ScriviReale(r, "Z" + s, Piano(e, n)));
                    }
                }
        ASSERT_TRUE(t.Chiudi());
    }

    // A DXF file of these entities ("|" between lines), in the program folder.
    QString Dxf(const QString& nome, const QString& entita) {
        // Each bar becomes a line break, so a layer name passed in must not contain one: it would
        // shift the alternation of group codes and values for the rest of the file.
        return ScriviFile(
            nome, QString("0|SECTION|2|ENTITIES|" + entita + "|0|ENDSEC|0|EOF").replace('|', '\n'));
    }
    static QString Linea(const QString& layer, double x1, double y1, double x2, double y2,
                         double z1 = 0, double z2 = 0) {
        // By default arg writes a double with six significant digits. That is enough for the small
        // coordinates used with this helper, but 1499999.1 would become 1.5e+06; the test at
        // national-grid coordinates therefore builds its own LINE text with four decimals.
        return QString("0|LINE|8|%1|10|%2|20|%3|30|%4|11|%5|21|%6|31|%7")
            .arg(layer)
            .arg(x1)
            .arg(y1)
            .arg(z1)
            .arg(x2)
            .arg(y2)
            .arg(z2);
    }
    static QString Polilinea(const QString& layer, std::initializer_list<PuntoXYZ> vertici) {
        // The flags 8 on the head and 32 on the vertices mark a 3D polyline, whose vertices carry
        // their own Z. The list of vertices must be closed by SEQEND.
        QString testo = "0|POLYLINE|8|" + layer + "|66|1|70|8";
        for (const PuntoXYZ& v : vertici)
            testo += QString("|0|VERTEX|8|%1|10|%2|20|%3|30|%4|70|32")
                         .arg(layer)
                         .arg(v.X)
                         .arg(v.Y)
                         .arg(v.Z);
        return testo + "|0|SEQEND";
    }

    static QList<QMap<QString, QString>> Righe(const QString& sezione) {
        // The records come from a separate DBF reader, so an error shared by the writing and
        // reading sides of Tabella would not hide here.
        return RecordDaFuori(Sezione(sezione));
    }
    static QList<QMap<QString, QString>> Registrate() { return RecordDaFuori(File(".veg")); }
    static QStringList FileSezioni() {
        return QDir(GlobaliLavoro.CartellaLavori).entryList({"*.vez", "*.VEZ"}, QDir::Files);
    }
    static double Reale(const QMap<QString, QString>& riga, const char* campo) {
        return riga.value(campo).toDouble();
    }
};

TEST_F(SezioniCreaTest, LaGrigliaTagliaIlTinOgniEquidistanza) {
    TinPiano();
    ScelteSezioniGriglia scelte;
    // Only one family of lines is asked for, since a spacing of 0 switches the other off. Over N 0
    // to 5 a spacing of 2 gives the lines N = 2 and N = 4, and none on the border N = 0.
    scelte.EqDistOriz = 2;
    scelte.EqDistVert = 0;
    ASSERT_EQ(EseguiSezioniGriglia(scelte), 0);
    const auto registro = Registrate();
    ASSERT_EQ(registro.size(), 2);
    for (int s = 0; s < 2; ++s) {
        const QString nome = QString("CAVA_00%1").arg(s + 1);
        EXPECT_EQ(registro[s].value("SEZIONE"), nome + ".vez");
        EXPECT_EQ(registro[s].value("ORIGINE"), "GE");
        EXPECT_DOUBLE_EQ(Reale(registro[s], "DISTANZA"), 2);
        const auto righe = Righe(nome);
        // Both lines run through grid nodes, where several triangle sides meet. The crossings at
        // one node must merge into one row, which leaves exactly one for each whole E from 0 to
        // 10.
        ASSERT_EQ(righe.size(), 11) << nome.toStdString();
        for (int e = 0; e <= 10; ++e) {
            const auto& r = righe[e];
            EXPECT_NEAR(Reale(r, "EST"), e, 1e-9);
            EXPECT_NEAR(Reale(r, "NORD"), 2 * (s + 1), 1e-9);
            EXPECT_NEAR(Reale(r, "QUOTA1"), Piano(e, 2 * (s + 1)), 0.001);
            EXPECT_NEAR(Reale(r, "DPROG"), e, 1e-9);
        }
    }
}

TEST_F(SezioniCreaTest, LaGrigliaRifiutaEquidistanzeSbagliate) {
    TinPiano();
    const struct {
        double Oriz, Vert;
        const char* Messaggio;
    } casi[] = {
        {0, 0, "ATTENZIONE: E' necessario specificare almeno un'equidistanza diversa da zero"},
        {-1, 1, "Attenzione: l'equidistanza orizzontale non è corretta"},
        {1, -1, "Attenzione: l'equidistanza verticale non è corretta"},
        {1e-5, 0,
         "Attenzione: con queste equidistanze la griglia avrebbe più di 100000 linee di "
         "sezione"},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        ScelteSezioniGriglia scelte;
        scelte.EqDistOriz = caso.Oriz;
        scelte.EqDistVert = caso.Vert;
        EXPECT_NE(EseguiSezioniGriglia(scelte), 0);
        // Exactly one message is expected: in the cases with one wrong spacing and one good one,
        // only the wrong one is reported.
        ASSERT_EQ(Testi().size(), 1);
        EXPECT_EQ(Testi()[0], QString::fromUtf8(caso.Messaggio));
        EXPECT_TRUE(Registrate().isEmpty());
        EXPECT_TRUE(FileSezioni().isEmpty());
    }
}

// The points' tolerance is checked without a word to the user; the command that asked tells
// it, once, and creates nothing.
TEST_F(SezioniCreaTest, LaTolleranzaDeiPuntiSbagliataLaDiceIlComando) {
    TinPiano();
    const QString motivo =
        QString::fromUtf8("Attenzione: la distanza massima tra i punti non è corretta");
    // Zero is a valid tolerance and not an error; a later test uses it to visit all the pairs of
    // line and triangle.
    for (const double buona : {0.0, 0.25, 1e6})
        EXPECT_TRUE(ControllaMaxDistPunti(buona).isEmpty()) << buona;
    // NaN compares false with every number, so a check for negative values alone would let it
    // through; the infinities need refusing as well.
    for (const double sbagliata :
         {-0.001, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(ControllaMaxDistPunti(sbagliata), motivo) << sbagliata;
        EXPECT_TRUE(Ui.Messaggi.isEmpty()) << sbagliata;
        ScelteSezioniGriglia scelte;
        // The spacing is valid, so the tolerance is the only reason left for the refusal.
        scelte.EqDistOriz = 1;
        scelte.MaxDistPunti = sbagliata;
        EXPECT_NE(EseguiSezioniGriglia(scelte), 0);
        EXPECT_EQ(Testi(), QStringList{motivo}) << sbagliata;
        EXPECT_TRUE(FileSezioni().isEmpty());
        Ui.Messaggi.clear();
    }
}

TEST_F(SezioniCreaTest, LaGrigliaSenzaArchivioLasciaSoloLeTracce) {
    TinPiano();
    // The register starts with a row whose origin is ** and whose distance is set to -1 below, and
    // its section file exists too. After the run both must be gone, although the run itself
    // registers nothing.
    Registro({{"CAVA_009.vez", "**"}});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".veg")));
        ASSERT_TRUE(t.ScriviReale(0, "DISTANZA", -1));
        ASSERT_TRUE(t.Chiudi());
    }
    ScriviSezione("CAVA_009", {{"", 0, 0, 0, {1}}});
    ScelteSezioniGriglia scelte;
    scelte.EqDistOriz = 2;
    scelte.EqDistVert = 0;
    scelte.CreaArchivio = false;
    ASSERT_EQ(EseguiSezioniGriglia(scelte), 0);
    EXPECT_TRUE(Registrate().isEmpty());
    EXPECT_TRUE(FileSezioni().isEmpty()) << FileSezioni().join(',').toStdString();
    int tracce = 0;
    // With the archive switched off the result exists only in the drawing, so the traces are
    // counted among its entities: one for each of the lines N = 2 and N = 4.
    for (const auto& r : StatoCAD.ListaEntita)
        if (r->Ruolo == 'E' && r->Tipo == 'O')
            ++tracce;
    EXPECT_EQ(tracce, 2) << Ui.Righe.join("\n").toStdString() << Testi().join("\n").toStdString();
}

TEST_F(SezioniCreaTest, LeLineeDiSezioneDaDxfTaglianoIlTin) {
    TinPiano();
    // The layer of the first line has a trailing space and that of the second has not, yet both
    // are taken as section lines, while the line on ALTRO is ignored. That makes two sections from
    // three lines.
    const QString dxf = Dxf("linee.dxf", Linea("sezioni0 ", 1, 0.5, 3, 3.5) + "|" +
                                             Linea("sezioni0", -5, 2.5, 5, 2.5) + "|" +
                                             Linea("ALTRO", 0, 0, 10, 5));
    ScelteSezioniDaTriangoli scelte;
    scelte.NomeDxf = dxf;
    ASSERT_EQ(EseguiSezioniDaTriangoli(scelte), 0);
    const auto registro = Registrate();
    ASSERT_EQ(registro.size(), 2);
    EXPECT_EQ(registro[0].value("ORIGINE"), "A1");
    // Through the vertex (2, 2): the crossings of its triangles fall in one window.
    int nelVertice = 0;
    // The line from (1, 0.5) to (3, 3.5) rises 1.5 for each metre of E, so at E 2 it meets N 2
    // exactly. Several triangles share that vertex and each yields a crossing; one row must
    // remain, at 100 + 1 + 0.4 = 101.4.
    for (const auto& r : Righe("CAVA_001"))
        if (std::abs(Reale(r, "EST") - 2) < 1e-6 && std::abs(Reale(r, "NORD") - 2) < 1e-6) {
            ++nelVertice;
            EXPECT_NEAR(Reale(r, "QUOTA1"), 101.4, 1e-6);
        }
    EXPECT_EQ(nelVertice, 1);
    const auto righe = Righe("CAVA_002");
    ASSERT_GE(righe.size(), 2);
    // The second line starts 5 m west of the TIN. Its end is kept as a row but has no surface
    // under it, hence the unknown elevation; the other end is inside, at 100 + 2.5 + 0.5 = 103.
    EXPECT_NEAR(Reale(righe.front(), "EST"), -5, 1e-9);
    EXPECT_NEAR(Reale(righe.front(), "QUOTA1"), QuotaSconosciuta, 1e-6);
    EXPECT_NEAR(Reale(righe.back(), "EST"), 5, 1e-9);
    EXPECT_NEAR(Reale(righe.back(), "QUOTA1"), 103, 1e-6);
    for (const auto& r : righe) {
        EXPECT_NEAR(Reale(r, "NORD"), 2.5, 1e-9);
        if (Reale(r, "EST") >= 0) {
            EXPECT_NEAR(Reale(r, "QUOTA1"), Piano(Reale(r, "EST"), 2.5), 1e-3);
        }
    }
    // Again, replacing them: the new ones start at _001 once more, the old files gone.
    ASSERT_EQ(EseguiSezioniDaTriangoli(scelte), 0);
    EXPECT_EQ(Registrate().size(), 2);
    EXPECT_EQ(FileSezioni().size(), 2);
    EXPECT_EQ(Registrate()[0].value("SEZIONE"), "CAVA_001.vez");
    // Added to them: _003 and _004.
    scelte.Aggiungi = true;
    ASSERT_EQ(EseguiSezioniDaTriangoli(scelte), 0);
    ASSERT_EQ(Registrate().size(), 4);
    EXPECT_EQ(Registrate()[3].value("SEZIONE"), "CAVA_004.vez");
}

TEST_F(SezioniCreaTest, GliErroriLascianoLeTabelleComeErano) {
    TinPiano();
    ScriviSezione("CAVA_001", {{"A", 1, 2, 0, {5}}});
    Registro({{"CAVA_001.vez", "A1"}});
    // These copies are the reference for all the cases below. The job already holds one registered
    // section, so a command that cleared the old sections before finding its error would be
    // noticed.
    const QByteArray registro = ContenutoFile(File(".veg"));
    const QByteArray sezione = ContenutoFile(Sezione("CAVA_001"));
    const QString buona = Dxf("buona.dxf", Linea("SEZIONI0", 0, 1, 10, 1));
    const QString vuota = Dxf("vuota.dxf", Linea("ALTRO", 0, 1, 10, 1));
    // The text breaks off after group code 10, with no coordinate following, so the import fails
    // while reading an entity.
    const QString rotta = ScriviFile("rotta.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10");
    // Returns a function that opens the given table on the Tabella passed in, which keeps it
    // occupied while the command runs. The captured pointer refers to a string literal, so it
    // stays valid after the outer call returns.
    const auto chiudi = [](const char* e) {
        return [e](Tabella& t) { EXPECT_TRUE(t.Apri(File(e))); };
    };
    const struct {
        QString Dxf;
        std::function<void(Tabella&)> Occupa;
        double Tolleranza;
        const char* Messaggio;
    } casi[] = {
        {rotta, nullptr, 0.01, "Attenzione: errore durante l'import del dxf\n("},
        {vuota, nullptr, 0.01, "Attenzione: impossibile trovare le linee di sezione"},
        {buona, chiudi(".veg"), 0.01, "Attenzione: impossibile aprire il lavoro"},
        {buona, chiudi(".vet"), 0.01, "Attenzione: impossibile aprire il lavoro"},
        {buona, nullptr, -1, "Attenzione: la distanza massima tra i punti non è corretta"},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        Tabella occupata;
        if (caso.Occupa)
            caso.Occupa(occupata);
        ScelteSezioniDaTriangoli scelte;
        scelte.NomeDxf = caso.Dxf;
        scelte.MaxDistPunti = caso.Tolleranza;
        EXPECT_NE(EseguiSezioniDaTriangoli(scelte), 0) << caso.Messaggio;
        ASSERT_EQ(Testi().size(), 1);
        // Only the start is compared, because the message for the broken DXF goes on with a detail
        // after the bracket.
        EXPECT_TRUE(Testi()[0].startsWith(QString::fromUtf8(caso.Messaggio)))
            << Testi()[0].toStdString();
        // Runs in each case, also where Occupa is null and nothing was opened. The table must be
        // released before the next case needs it.
        occupata.Abbandona();
        EXPECT_EQ(ContenutoFile(File(".veg")), registro);
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezione);
        EXPECT_EQ(FileSezioni().size(), 1);
    }
    // No triangles.
    Ui.Messaggi.clear();
    // An empty .vet takes the place of the TIN while the DXF is the good one, so the lack of
    // triangles is the only cause left for return value 6.
    CreaTabellaDaStruct("TRIANGOLI", File(".vet"));
    ScelteSezioniDaTriangoli scelte;
    scelte.NomeDxf = buona;
    EXPECT_EQ(EseguiSezioniDaTriangoli(scelte), 6);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_EQ(Testi()[0], "Attenzione: non sono stati elaborati i triangoli");
}

TEST_F(SezioniCreaTest, LEscDuranteIlTaglioLasciaLeSezioniDiPrima) {
    TinPiano();
    ScriviSezione("CAVA_001", {{"A", 1, 2, 0, {5}}});
    Registro({{"CAVA_001.vez", "A1"}});
    const QByteArray registro = ContenutoFile(File(".veg"));
    const QByteArray sezione = ContenutoFile(Sezione("CAVA_001"));
    // Enough pairs for the cut to look at the keyboard: a tolerance of 0 visits them all.
    QString linee;
    // 50 lines against 100 triangles make 5000 pairs. The lines run from N -1 to 6, right across
    // the TIN, at E 0.5 to 5.4.
    for (int k = 0; k < 50; ++k)
        linee += (k ? "|" : "") + Linea("SEZIONI0", 0.5 + k * 0.1, -1, 0.5 + k * 0.1, 6);
    ScelteSezioniDaTriangoli scelte;
    scelte.NomeDxf = Dxf("molte.dxf", linee);
    scelte.MaxDistPunti = 0;
    // One Esc press and a Yes are queued in advance. The cut has to stop before the old section is
    // replaced.
    Ui.TastiEsc.enqueue(true);
    Ui.Risposte.enqueue(IDYES);
    // An interruption by the user is not a failure: the command returns 0 and says so in the list
    // of lines, not through an error code.
    EXPECT_EQ(EseguiSezioniDaTriangoli(scelte), 0);
    EXPECT_TRUE(Ui.Righe.contains("Elaborazione interrotta: sezioni non modificate"));
    EXPECT_EQ(ContenutoFile(File(".veg")), registro);
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezione);
    EXPECT_EQ(FileSezioni(), QStringList{"CAVA_001.vez"});
}

TEST_F(SezioniCreaTest, UnaPolilinea3DDiventaUnaSezione) {
    const QString dxf =
        Dxf("poly.dxf", Polilinea("SEZIONIZ", {{0, 0, 10}, {3, 4, 12}, {3, 10, 13}}) + "|" +
                            Polilinea("ALTRO", {{0, 0, 1}, {1, 1, 1}}));
    ScelteSezioniDaPoly3D scelte;
    scelte.NomeDxf = dxf;
    ASSERT_EQ(EseguiSezioniDaPoly3D(scelte), 0);
    const auto registro = Registrate();
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(registro[0].value("ORIGINE"), "A0");
    EXPECT_DOUBLE_EQ(Reale(registro[0], "DISTANZA"), 0);
    const auto righe = Righe("CAVA_001");
    ASSERT_EQ(righe.size(), 3);
    // Distances are measured in plan: (0, 0) to (3, 4) is 5, and 6 more to (3, 10) make 11.
    // Counting the rise of 2 in the first step would give 5.385 instead of 5.
    const double quote[] = {10, 12, 13}, distanze[] = {0, 5, 11};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Reale(righe[i], "QUOTA1"), quote[i], 1e-9);
        EXPECT_NEAR(Reale(righe[i], "DPROG"), distanze[i], 1e-9);
    }
    // None on its layer.
    Ui.Messaggi.clear();
    scelte.NomeDxf = Dxf("nessuna.dxf", Polilinea("ALTRO", {{0, 0, 1}, {1, 1, 1}}));
    EXPECT_EQ(EseguiSezioniDaPoly3D(scelte), 4);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_EQ(Testi()[0], "Attenzione: impossibile trovare le polilinee di sezione");
    // The failed run must not have emptied the register, which still holds the section made above.
    EXPECT_EQ(Registrate().size(), 1);
}

TEST_F(SezioniCreaTest, LeLineeSulleCurveDannoQuoteInterpolateEProlungate) {
    // Between the contours at E 2 and E 6 the ground rises 2 m in 4, so 0.5 per metre. Carried on
    // to the ends this gives 100 - 1 = 99 at E 0 and 102 + 2 = 104 at E 10. One contour alone
    // fixes no slope, so the ends of the second case stay unknown.
    const struct {
        QString Curve;
        std::vector<double> Est, Quote;
    } casi[] = {
        {Linea("CURVEZ", 2, -5, 2, 5, 100, 100) + "|" + Linea("CURVEZ", 6, -5, 6, 5, 102, 102),
         {0, 2, 6, 10},
         {99, 100, 102, 104}},
        {Linea("CURVEZ", 2, -5, 2, 5, 100, 100),
         {0, 2, 10},
         {QuotaSconosciuta, 100, QuotaSconosciuta}},
    };
    for (const auto& caso : casi) {
        // Each case starts with an empty register and no section files, so its result is CAVA_001
        // again and cannot be confused with the previous one.
        QFile::remove(File(".veg"));
        ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", File(".veg")), 0);
        for (const QString& f : FileSezioni())
            QFile::remove(GlobaliLavoro.CartellaLavori + f);
        ScelteSezioniDaLineePoly scelte;
        scelte.NomeDxf = Dxf("curve.dxf", Linea("SEZIONI0", 0, 0, 10, 0) + "|" + caso.Curve);
        ASSERT_EQ(EseguiSezioniDaLineeSuEntita(scelte), 0);
        const auto righe = Righe("CAVA_001");
        ASSERT_EQ(righe.size(), int(caso.Est.size()));
        for (size_t i = 0; i < caso.Est.size(); ++i) {
            EXPECT_NEAR(Reale(righe[int(i)], "EST"), caso.Est[i], 1e-9);
            EXPECT_NEAR(Reale(righe[int(i)], "QUOTA1"), caso.Quote[i], 1e-6);
        }
    }
}

TEST_F(SezioniCreaTest, ImportaProfili2DInUnaSezione) {
    ScriviSezione("CAVA_001", {{"A", 1, 2, 0, {5}}});
    // In these profiles X is the distance along the section and Y the elevation. A layer counts
    // when its name begins with SZ_ in upper or lower case; XSZ_NO contains the letters further on
    // and is left out.
    const QString dxf =
        Dxf("profili.dxf", Polilinea("SZ_TERRENO", {{0, 100, 0}, {5, 101, 0}, {10, 100, 0}}) + "|" +
                               Polilinea("sz_progetto", {{0, 99, 0}, {10, 99, 0}}) + "|" +
                               Polilinea("XSZ_NO", {{0, 1, 0}, {3, 1, 0}}));
    ScelteImportaSezione scelte;
    scelte.Sezione = "CAVA_001";
    scelte.NomeDxf = dxf;
    ASSERT_EQ(EseguiImportaSezioneDxf(scelte), 0)
        << Ui.Righe.join("\n").toStdString() << Testi().join("\n").toStdString();
    const auto righe = Righe("CAVA_001");
    ASSERT_EQ(righe.size(), 3);
    // The rows are the distances of both profiles put together. The second profile has no vertex
    // at 5, and its QUOTA2 there stays unknown although a value of 99 could be interpolated. The
    // row A that was in the section is replaced.
    const double distanze[] = {0, 5, 10}, terreno[] = {100, 101, 100},
                 progetto[] = {99, QuotaSconosciuta, 99};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Reale(righe[i], "DPROG"), distanze[i], 1e-9);
        EXPECT_EQ(righe[i].value("OP"), "D");
        EXPECT_NEAR(Reale(righe[i], "QUOTA1"), terreno[i], 1e-9);
        EXPECT_NEAR(Reale(righe[i], "QUOTA2"), progetto[i], 1e-6);
    }
    // A DXF that fails, or holds no profile, leaves the section as it was.
    const QByteArray prima = ContenutoFile(Sezione("CAVA_001"));
    for (const QString& file : {ScriviFile("rotta.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10"),
                                Dxf("nessuno.dxf", Polilinea("ALTRO", {{0, 1, 0}, {3, 1, 0}}))}) {
        scelte.NomeDxf = file;
        // A DXF that gives no usable profile returns 4, a section that cannot be opened returns 3
        // further down. In both cases the file must match the copy taken after the successful
        // import.
        EXPECT_EQ(EseguiImportaSezioneDxf(scelte), 4);
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima);
    }
    // Nor does a section held by someone else.
    Tabella occupata;
    ASSERT_TRUE(occupata.Apri(Sezione("CAVA_001")));
    Ui.Messaggi.clear();
    scelte.NomeDxf = dxf;
    EXPECT_EQ(EseguiImportaSezioneDxf(scelte), 3);
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_EQ(Testi()[0], "Attenzione: errore durante l'apertura della sezione");
    occupata.Abbandona();
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima);
}

TEST_F(SezioniCreaTest, IlProfiloDellArchivioPassaPerOgniPunto) {
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        // P1 to P2 is a step of 3 and 4, so 5 long, and P3 lies 6 further north, which gives 0, 5
        // and 11. P3 has no elevation and must still get its row, with the unknown value.
        ScriviPuntiProva(punti, {{"P1", 10, 20, {100}}, {"P2", 13, 24, {101}}, {"P3", 13, 30, {}}});
        ASSERT_TRUE(punti.Chiudi());
    }
    // The No comes first: the question names the section and its end points, but no file may exist
    // until the answer is Yes.
    Ui.Risposte.enqueue(IDNO);
    AvviaSezioneProfiloDaArchivioPunti();
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_EQ(Testi()[0], "Verrà creata la sezione CAVA_001\ndal punto P1 al punto P3");
    EXPECT_TRUE(FileSezioni().isEmpty());
    Ui.Risposte.enqueue(IDYES);
    AvviaSezioneProfiloDaArchivioPunti();
    // The last message is checked, as the question shown again by this second run comes before it.
    EXPECT_EQ(Testi().last(), "E' stata creata la sezione CAVA_001");
    const auto registro = Registrate();
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(registro[0].value("ORIGINE"), "AP");
    const auto righe = Righe("CAVA_001");
    ASSERT_EQ(righe.size(), 3);
    const double distanze[] = {0, 5, 11}, quote[] = {100, 101, QuotaSconosciuta};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(righe[i].value("PUNTOBC"), QString("P%1").arg(i + 1));
        EXPECT_NEAR(Reale(righe[i], "DPROG"), distanze[i], 1e-9);
        EXPECT_NEAR(Reale(righe[i], "QUOTA1"), quote[i], 1e-6);
    }
    // An empty archive makes nothing and says so.
    Ui.Messaggi.clear();
    CreaTabelle();
    AvviaSezioneProfiloDaArchivioPunti();
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_EQ(Testi()[0], "Attenzione: l'archivio dei punti è vuoto: nessuna sezione creata");
    // The register still counts the section made above, so the run on the empty archive neither
    // added one nor removed any.
    EXPECT_EQ(Registrate().size(), 1);
}

// "Cancella le sezioni esistenti" with a run that does not get through: the replaced section
// comes back as it was, the register too, and no new file is left behind.
TEST_F(SezioniCreaTest, UnaSostituzioneNonConclusaRimetteLeSezioniDiPrima) {
    ScriviSezione("CAVA_001", {{"A", 1, 2, 0, {5}}});
    Registro({{"CAVA_001.vez", "A1"}});
    const QByteArray registro = ContenutoFile(File(".veg"));
    const QByteArray sezione = ContenutoFile(Sezione("CAVA_001"));
    {
        // The inner block matters: leaving it destroys scrittura without Concludi, and the checks
        // after it look at the state this leaves.
        ScritturaSezioniNuove scrittura;
        ASSERT_TRUE(scrittura.Apri(GlobaliLavoro.NomeLavoro, {"QUOTA1"}));
        ASSERT_TRUE(scrittura.TogliSezioniEsistenti());
        // The new section receives the name of one that is still in the job folder, as numbering
        // restarts when the existing ones are to be replaced. Its data must therefore be kept
        // apart until Concludi, or it would overwrite the old file.
        EXPECT_EQ(scrittura.Aggiungi({{"P1", 0, 0, {100}}, {"P2", 3, 4, {101}}}, "A0", 0, 1),
                  "CAVA_001");
        // Nothing of the job changes before the run is concluded.
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezione);
        EXPECT_EQ(ContenutoFile(File(".veg")), registro);
    } // abandoned without Concludi, as a run that fails is
    EXPECT_EQ(ContenutoFile(File(".veg")), registro);
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), sezione);
    EXPECT_EQ(FileSezioni(), QStringList{"CAVA_001.vez"});
}

// A section that cannot be made is removed, not registered and named in the message list;
// the others of the run are kept and numbered on.
TEST_F(SezioniCreaTest, UnaSezioneNonRiuscitaVieneTolta) {
    ScriviSezione("CAVA_001", {{"A", 1, 2, 0, {5}}});
    Registro({{"CAVA_001.vez", "A1"}});
    ScritturaSezioniNuove scrittura;
    ASSERT_TRUE(scrittura.Apri(GlobaliLavoro.NomeLavoro, {"QUOTA1"}));
    ASSERT_TRUE(scrittura.TogliSezioniEsistenti());
    // This function is handed to Aggiungi as its last argument, and returning false makes that one
    // section fail while the run stays usable.
    const auto fallisce = [](Tabella&) { return false; };
    EXPECT_EQ(scrittura.Aggiungi({{"P1", 0, 0, {100}}}, "A0", 0, 1, fallisce), "");
    EXPECT_TRUE(Ui.Righe.contains("Attenzione: impossibile creare la sezione CAVA_001"))
        << Ui.Righe.join('\n').toStdString();
    // The failed section used up no number, so the next one is CAVA_001 again.
    EXPECT_EQ(scrittura.Aggiungi({{"P1", 0, 0, {100}}, {"P2", 3, 4, {101}}}, "A0", 0, 1),
              "CAVA_001");
    ASSERT_TRUE(scrittura.Concludi());
    const auto registro = Registrate();
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(registro[0].value("SEZIONE"), "CAVA_001.vez");
    EXPECT_EQ(registro[0].value("ORIGINE"), "A0");
    EXPECT_EQ(ColonnaSezione("CAVA_001", "PUNTOBC"), (QStringList{"P1", "P2"}));
    EXPECT_EQ(FileSezioni(), QStringList{"CAVA_001.vez"});
    // After Concludi the folder for temporary tables must hold no section either, neither the
    // failed one nor a leftover of the good one.
    EXPECT_TRUE(QDir(CartellaTemporaneaTabelle()).entryList({"*.vez"}, QDir::Files).isEmpty());
}

} // namespace

// Crossings a few millimetres apart merge into one row, which keeps the position of the first:
// the elevation it gets must be each surface's at that position. At national-grid
// coordinates two steep surfaces: QUOTA1 a valley of eight triangles round its vertex (E0, N0),
// 1:1 to the west and 2:1 to the east, QUOTA2 a plane z = 95 + dE + 0.5 dN round a vertex 6 mm
// east. The section line runs 4 mm north of the vertices, where the sides from them are crossed
// within 1 cm of each other; before, the row kept one crossing's position and another's height,
// millimetres off the surface.
TEST_F(SezioniCreaTest, LeRigheUniteStannoSulTinAncheSuUnaPendenza1A1) {
    constexpr double E0 = 1500000, N0 = 5000000;
    Modelli(2);
    // The surface bends at dE 0, where the fan round the valley's vertex has sides to the north
    // and south. Each triangle therefore lies wholly on one slope, and this formula is exact over
    // all of it.
    const auto valle = [](double de, double) { return de > 0 ? 100 + 2 * de : 100 - de; };
    const auto piano = [](double de, double dn) { return 95 + de + 0.5 * dn; };
    const auto ventaglio = [](double ce) {
        std::vector<std::array<std::pair<double, double>, 3>> fan;
        // Eight directions round the vertex, with the first repeated as the ninth, so that k + 1
        // closes the ring for the last triangle without a special case.
        const double giro[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                   {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
        for (int k = 0; k < 8; ++k)
            fan.push_back(
                {{{ce, 0}, {ce + giro[k][0], giro[k][1]}, {ce + giro[k + 1][0], giro[k + 1][1]}}});
        return fan;
    };
    struct Superficie {
        const char* Modello;
        double Centro;
        std::function<double(double, double)> Quota;
    };
    const std::vector<Superficie> superfici{{"QUOTA1", 0, valle}, {"QUOTA2", 0.006, piano}};
    std::vector<TriangoloTaglio> tin;
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        for (size_t m = 0; m < superfici.size(); ++m)
            for (const auto& tri : ventaglio(superfici[m].Centro)) {
                TriangoloTaglio taglio;
                // The index is that of the model in superfici, and it is also the position of its
                // elevation in Quote of the rows produced by the cut.
                taglio.Modello = int(m);
                const int r = t.Aggiungi();
                ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", superfici[m].Modello));
                for (int v = 0; v < 3; ++v) {
                    const QString s(QChar('A' + v));
                    const auto [de, dn] = tri[size_t(v)];
                    taglio.X[v] = E0 + de;
                    taglio.Y[v] = N0 + dn;
                    taglio.Z[v] = superfici[m].Quota(de, dn);
                    ASSERT_TRUE(t.ScriviReale(r, "X" + s, taglio.X[v]));
                    ASSERT_TRUE(t.ScriviReale(r, "Y" + s, taglio.Y[v]));
                    ASSERT_TRUE(t.ScriviReale(r, "Z" + s, taglio.Z[v]));
                }
                // The same triangles go into the table and into this list, so the cutter called
                // directly and the whole command work on the same surfaces.
                tin.push_back(taglio);
            }
        ASSERT_TRUE(t.Chiudi());
    }
    // At this height the line meets the sides of QUOTA1 at dE -0.004, 0 and 0.004, and those of
    // QUOTA2 at 0.002, 0.006 and 0.010. For a row placed at -0.004 the right values are 100.004
    // and 94.998; the height crossed at 0.004 would be 100.008, which is 4 mm too high.
    const double nord = 0.004;
    // The cutter itself, to the micrometre.
    const std::vector<LineaSezione> linee{
        {"A1", 0, {{E0 - 0.9, N0 + nord}, {E0 + 0.9, N0 + nord}}}};
    std::vector<ISez> punti;
    ASSERT_TRUE(TagliaTriangoliConLinee(linee, tin, 2, 0.01, punti));
    ASSERT_EQ(punti.size(), 3u); // the crossings in one row, and the line's ends
    // Both ends, 0.9 from the centre, lie inside both fans, so each of the three rows has a known
    // elevation for each model.
    for (const ISez& p : punti)
        for (size_t m = 0; m < superfici.size(); ++m)
            EXPECT_NEAR(p.Quote[m], superfici[m].Quota(p.Est - E0, p.Nord - N0), 1e-6)
                << superfici[m].Modello << " a E " << p.Est - E0;

    // The whole command from a DXF line; the section read back: within a millimetre, as its
    // fields keep millimetres.
    const QString dxf = Dxf(
        "linea.dxf", QString("0|LINE|8|SEZIONI0|10|%1|20|%2|30|0|11|%3|21|%2|31|0")
                         .arg(QString::number(E0 - 0.9, 'f', 4), QString::number(N0 + nord, 'f', 4),
                              QString::number(E0 + 0.9, 'f', 4)));
    ScelteSezioniDaTriangoli scelte;
    scelte.NomeDxf = dxf;
    ASSERT_EQ(EseguiSezioniDaTriangoli(scelte), 0);
    const auto righe = Righe("CAVA_001");
    ASSERT_EQ(righe.size(), qsizetype(punti.size()));
    // The surface is evaluated at the EST and NORD read back, so a height that belongs to another
    // position shows up as a difference even when both numbers look plausible.
    for (const auto& r : righe)
        for (const Superficie& s : superfici)
            EXPECT_NEAR(Reale(r, s.Modello), s.Quota(Reale(r, "EST") - E0, Reale(r, "NORD") - N0),
                        1e-3)
                << s.Modello << " a E " << Reale(r, "EST") - E0;
}
