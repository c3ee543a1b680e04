#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUcs.h"
#include "platform/FileIni.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

namespace {

using std::numbers::pi;

using UcsTest = TestConDisegno;

// Gon, degrees and radians with every zero direction and sense.
struct Impostazione {
    double Fattore;
    int Direzione, Senso;
};

void Imposta(const Impostazione& i) {
    StatoCAD.FattoreAngoli = i.Fattore;
    StatoCAD.DirezioneAngoli = i.Direzione;
    StatoCAD.SensoAngoli = i.Senso;
}

} // namespace

TEST_F(UcsTest, AngoloUtenteDalMondoAllUcsEIndietro) {
    StatoCAD.UcsAttivo = true;
    struct Caso {
        Impostazione Angoli;
        double Rotazione;
        int Direzione;
        double Angolo, Atteso;
    };
    const double gon = pi / 200, grado = pi / 180;
    const Caso casi[] = {
        // Gon, zero north, clockwise: the offset is the rotation minus 100.
        {{gon, 1, 1}, 98, UcsDaMondo, 399, 1},
        {{gon, 1, 1}, 102, UcsDaMondo, 1, 399},
        {{gon, 1, 1}, 102, UcsAMondo, 399, 1},
        // Gon, zero east, counter-clockwise, the UCS turned 50: typed 0 and 100 point to
        // pi/4 and 3pi/4.
        {{gon, 0, 0}, 50, UcsAMondo, 0, 50},
        {{gon, 0, 0}, 50, UcsAMondo, 100, 150},
        {{gon, 0, 0}, 50, UcsDaMondo, 10, 360},
        // Degrees, zero east, counter-clockwise.
        {{grado, 0, 0}, 30, UcsAMondo, 350, 20},
        {{grado, 0, 0}, 30, UcsDaMondo, 20, 350},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.Rotazione << " " << c.Direzione << " " << c.Angolo);
        Imposta(c.Angoli);
        StatoCAD.UcsRotazione = c.Rotazione;
        EXPECT_NEAR(TrasformaAngoloUcs(c.Direzione, c.Angolo), c.Atteso, 1e-6);
    }
    // The typed angles of the arc command: user to UCS to internal.
    Imposta({gon, 0, 0});
    StatoCAD.UcsRotazione = 50;
    EXPECT_NEAR(ConvertiAngolo(AngoloUtenteAInterno, TrasformaAngoloUcs(UcsAMondo, 0)), pi / 4,
                1e-8);
    EXPECT_NEAR(ConvertiAngolo(AngoloUtenteAInterno, TrasformaAngoloUcs(UcsAMondo, 100)),
                3 * pi / 4, 1e-8);
}

TEST_F(UcsTest, AngoloMostratoEDigitatoConcordanoConOgniConvenzione) {
    StatoCAD.UcsAttivo = true;
    const Impostazione impostazioni[] = {
        {pi / 200, 1, 1}, {pi / 200, 0, 0}, {pi / 180, 2, 0}, {pi / 180, 3, 1}, {1, 0, 1}};
    for (const Impostazione& i : impostazioni) {
        Imposta(i);
        StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, 0.7);
        for (const double interno : {0.0, 0.3, 2.0, 4.5, 6.0}) {
            SCOPED_TRACE(testing::Message()
                         << i.Fattore << " " << i.Direzione << " " << i.Senso << " " << interno);
            // What the UCS shows for a direction, typed back, is that direction.
            const double mostrato =
                TrasformaAngoloUcs(UcsDaMondo, ConvertiAngolo(AngoloInternoAUtente, interno));
            EXPECT_NEAR(
                ConvertiAngolo(AngoloUtenteAInterno, TrasformaAngoloUcs(UcsAMondo, mostrato)),
                interno, 1e-7);
            // And it agrees with the conversion in radians.
            EXPECT_NEAR(ConvertiAngolo(AngoloUtenteAInterno, mostrato),
                        TrasformaAngoloRadiantiUcs(UcsDaMondo, interno), 1e-7);
        }
    }
}

TEST_F(UcsTest, SpentoOAltraDirezioneLAngoloResta) {
    StatoCAD.FattoreAngoli = pi / 200;
    StatoCAD.UcsRotazione = 50;
    StatoCAD.UcsAttivo = false;
    EXPECT_DOUBLE_EQ(TrasformaAngoloUcs(UcsAMondo, 123.4), 123.4);
    StatoCAD.UcsAttivo = true;
    EXPECT_DOUBLE_EQ(TrasformaAngoloUcs(2, 123.4), 123.4);
}

TEST_F(UcsTest, LunghezzeLungoYScalateSoloConLUcsAcceso) {
    StatoCAD.UcsScalaX = 4;
    StatoCAD.UcsScalaY = 2;
    StatoCAD.UcsAttivo = false;
    EXPECT_DOUBLE_EQ(ScalaLunghezzaYUcs(UcsDaMondo, 10), 10);
    StatoCAD.UcsAttivo = true;
    EXPECT_DOUBLE_EQ(ScalaLunghezzaYUcs(UcsDaMondo, 10), 5);
    EXPECT_DOUBLE_EQ(ScalaLunghezzaYUcs(UcsAMondo, 10), 20);
    EXPECT_DOUBLE_EQ(ScalaLunghezzaYUcs(7, 10), 10);
    EXPECT_DOUBLE_EQ(ScalaLunghezzaXUcs(UcsAMondo, 10), 40);
}

namespace {

// A head and its continuation records, unselected unless said.
void Testa(char tipo, double x1, double y1, double x2, double y2, int marca, double misura = 0) {
    auto e = std::make_unique<InfoEntita>();
    e->Ruolo = 'E', e->Tipo = tipo, e->MarcaSelezione = static_cast<qint16>(marca);
    e->X1 = x1, e->Y1 = y1, e->X2 = x2, e->Y2 = y2, e->Misura = misura;
    StatoCAD.ListaEntita.push_back(std::move(e));
}

void Vertice(double x, double y, int marca) {
    auto e = std::make_unique<InfoEntita>();
    e->Ruolo = 'C', e->Tipo = 'O', e->MarcaSelezione = static_cast<qint16>(marca);
    e->X1 = x, e->Y1 = y;
    StatoCAD.ListaEntita.push_back(std::move(e));
}

void Polilinea(std::initializer_list<std::pair<double, double>> vertici, int marca,
               bool chiusa = false) {
    Testa('O', 0, 0, 0, 0, marca, chiusa ? 1 : 0);
    for (const auto& [x, y] : vertici)
        Vertice(x, y, marca);
}

} // namespace

// The rotation taken from a picked reference, in gon from east counter-clockwise: a line by
// its two points, a polyline by its segment nearest the pick, even one parallel to an axis.
TEST_F(UcsTest, RotazioneDalRiferimentoScelto) {
    Imposta({pi / 200, 0, 0});
    struct Caso {
        const char* Descrizione;
        double X, Y, Attesa;
    };
    Polilinea({{0, 0}, {10, 0}, {10, 10}}, 1);
    const Caso casi[] = {{"lato verticale", 10, 5, 100},
                         {"lato orizzontale", 5, 0.1, 0},
                         {"vicino al vertice, lato piu' vicino", 9.9, 1, 100}};
    for (const Caso& c : casi)
        EXPECT_NEAR(AngoloRiferimentoUcs(c.X, c.Y), c.Attesa, 1e-9) << c.Descrizione;

    // A closed polyline offers its closing side too: from (0,10) back to (0,0).
    StatoCAD.ListaEntita.clear();
    Polilinea({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, true);
    EXPECT_NEAR(AngoloRiferimentoUcs(0.2, 5), 300, 1e-9);
    // The same polyline left open has no such side: the nearest is the top one.
    StatoCAD.ListaEntita.front()->Misura = 0;
    EXPECT_NEAR(AngoloRiferimentoUcs(0.2, 6), 200, 1e-9);

    // A line: the direction from its first point to its second, wherever the pick.
    StatoCAD.ListaEntita.clear();
    Testa('T', 0, 0, 0, 0, 1);
    Testa('L', 5, 5, 5, -5, 2);
    Testa('L', 0, 0, 10, 10, 1);
    EXPECT_NEAR(AngoloRiferimentoUcs(100, 100), 50, 1e-9);

    // Nothing picked that qualifies.
    StatoCAD.ListaEntita.clear();
    Testa('T', 0, 0, 0, 0, 1);
    Testa('L', 0, 0, 10, 10, 0);
    Polilinea({{3, 3}}, 1);
    EXPECT_EQ(AngoloRiferimentoUcs(0, 0), -1);
}

TEST_F(UcsTest, ValoriDelDialogoControllatiInOrdine) {
    struct Caso {
        QStringList Testi; // origin X Y Z, rotation, scales X Y Z
        int Campo;         // -1 when all pass
        QString Messaggio;
    };
    const QString nonValido = "Valore non valido";
    const QString intervallo = "Inserire un valore compreso tra 0 e 400";
    const QString positivo = "Inserire un valore maggiore di 0";
    const Caso casi[] = {
        {{"1", "2", "3", "400", "1", "1", "1"}, -1, {}},
        {{"1", "2", "3", "399.999", "0.5", "2", "3"}, -1, {}},
        {{"1", "2", "3", "400.5", "1", "1", "1"}, CampoRotazione, intervallo},
        {{"1", "2", "3", "-10", "1", "1", "1"}, CampoRotazione, intervallo},
        {{"1", "x", "3", "500", "0", "1", "1"}, CampoOrigineY, nonValido},
        {{"1", "2", "3", "", "1", "1", "1"}, CampoRotazione, nonValido},
        {{"1", "2", "3", "10", "0", "1", "1"}, CampoScalaX, positivo},
        {{"1", "2", "3", "10", "1", "-2", "1"}, CampoScalaY, positivo},
        {{"1", "2", "3", "10", "1", "1", "x"}, CampoScalaZ, nonValido},
        {{"1", "2", "3", "10", "1", "1", "nan"}, CampoScalaZ, nonValido},
        {{"inf", "2", "3", "10", "1", "1", "1"}, CampoOrigineX, nonValido},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.Testi.join(' ').toStdString());
        QStringList testi = c.Testi;
        ValoriUcs valori;
        valori.OrigineX = 99;
        int campo = -1;
        QString messaggio;
        const bool letti = LeggiValoriUcs(testi, valori, campo, messaggio);
        EXPECT_EQ(letti, c.Campo < 0);
        if (c.Campo < 0) {
            EXPECT_DOUBLE_EQ(valori.OrigineX, 1);
            EXPECT_DOUBLE_EQ(valori.OrigineZ, 3);
            continue;
        }
        EXPECT_EQ(campo, c.Campo);
        EXPECT_EQ(messaggio, c.Messaggio);
        EXPECT_DOUBLE_EQ(valori.OrigineX, 99); // nothing taken
    }
    // A rotation of exactly 400 is the same direction as 0, and is shown so.
    QStringList testi = {"1", "2", "3", "400", "1", "1", "1"};
    ValoriUcs valori;
    int campo = 0;
    QString messaggio;
    ASSERT_TRUE(LeggiValoriUcs(testi, valori, campo, messaggio));
    EXPECT_EQ(testi[CampoRotazione], "0");
    EXPECT_DOUBLE_EQ(valori.Rotazione, 0);
}

TEST_F(UcsTest, ValoriImpostatiScrittiNelleSetteChiavi) {
    ImpostaValoriUcs({1500000.12345678, 5000000.5, 12.25, 33.5, 2, 0.5, 1.25});
    EXPECT_DOUBLE_EQ(StatoCAD.UcsOrigineX, 1500000.12345678);
    EXPECT_DOUBLE_EQ(StatoCAD.UcsRotazione, 33.5);
    EXPECT_DOUBLE_EQ(StatoCAD.UcsScalaY, 0.5);
    const FileIni ini(CartellaProgramma + "CAD.INI");
    const std::pair<const char*, double> attese[] = {{"xOrigine", 1500000.12345678},
                                                     {"yOrigine", 5000000.5},
                                                     {"zOrigine", 12.25},
                                                     {"Rotazione", 33.5},
                                                     {"xScala", 2},
                                                     {"yScala", 0.5},
                                                     {"zScala", 1.25}};
    for (const auto& [chiave, valore] : attese)
        EXPECT_DOUBLE_EQ(ini.LeggiReale("UCS", chiave, -1), valore) << chiave;
    const ValoriUcs letti = ValoriUcsCorrenti();
    EXPECT_DOUBLE_EQ(letti.OrigineY, 5000000.5);
    EXPECT_DOUBLE_EQ(letti.ScalaZ, 1.25);
}

// The icon: both axes from the origin, ten user units long, in the inverse of the background
// while the system is on; drawn again while it is off, it is gone.
TEST_F(UcsTest, IconaDisegnataInInversoECancellataDaSpenta) {
    PreparaVista(200, 200, 1);
    StatoCAD.ColoreSfondo = 0;
    StatoCAD.UcsOrigineX = 50, StatoCAD.UcsOrigineY = 50;
    StatoCAD.UcsScalaX = 10, StatoCAD.UcsScalaY = 5;
    StatoCAD.UcsRotazione = 0;
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    StatoCAD.UcsAttivo = true;
    DisegnaIconaUcs();
    const QImage& immagine = StatoCAD.ImmagineDisegno;
    const int riga = ConvertiYSchermo(50), colonna = ConvertiXSchermo(50);
    // X axis: 100 pixels east; Y axis: 50 pixels up.
    for (int x = colonna; x < colonna + 100; ++x)
        ASSERT_EQ(immagine.pixel(x, riga), 0xFFFFFFFFu) << x;
    for (int y = riga; y > riga - 50; --y)
        ASSERT_EQ(immagine.pixel(colonna, y), 0xFFFFFFFFu) << y;
    EXPECT_EQ(immagine.pixel(colonna - 1, riga), 0xFF000000u);
    EXPECT_EQ(immagine.pixel(colonna + 1, riga - 1), 0xFF000000u);
    StatoCAD.UcsAttivo = false;
    DisegnaIconaUcs();
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);

    // No view scale, no icon.
    StatoCAD.UcsAttivo = true;
    StatoCAD.ScalaVista = 0;
    DisegnaIconaUcs();
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
}
