// "Ricerca e analisi dei luoghi" on a recording stand-in of the map: the job's points in the
// list at the latitudes and longitudes PROJ's cs2cs gives for their UTM coordinates, one batch
// of markers, the centres and controls kept in GMAP.INI, the list written when it closes; the
// elevation and address services answered by a real HTTP server on loopback with canned
// answers. A last suite loads the real page in WebEngine, in a process of its own.
#include "gnss/TFGooMapSearch.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/MappaFinta.h"
#include "support/ProgrammiEsterni.h"
#include "support/ServerHttp.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MappaTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        GlobaliLavoro.NomeLavoro = "ESEMPIO";
    }
    void Apri() { Finestra->findChild<QAction*>("GoogleMap")->trigger(); }
    static QString Leggi(const char* sezione, const QString& chiave) {
        return FileIni(FileImpostazioniMappa()).LeggiTesto(sezione, chiave, "<assente>");
    }
    static MappaFinta& Finta(TFGooMapSearch& dialogo) {
        return dynamic_cast<MappaFinta&>(dialogo.Mappa());
    }
    static QVariant Cella(TFGooMapSearch& dialogo, int riga, int colonna,
                          int ruolo = Qt::DisplayRole) {
        return dialogo.SGPunti->model()->index(riga, colonna).data(ruolo);
    }
    // The job's live records, with their name.
    static QStringList PuntiDelLavoro() {
        QStringList nomi;
        Tabella tabella;
        if (ApriTabella(tabella, GlobaliLavoro.CartellaLavori + "ESEMPIO.VEW") != 0)
            return {"<tabella non aperta>"};
        for (int r = 0; r < tabella.ContaRecord(); ++r)
            if (!tabella.Cancellato(r))
                nomi << tabella.LeggiTesto(r, "NUM").trimmed();
        tabella.Abbandona();
        return nomi;
    }

    MappaFintaInUso Mappa;
};

TEST_F(MappaTest, IPuntiSonoDovePROJLiMetteICentriEIControlliRestanoInGMAPINI) {
    // The sample job's points moved to UTM coordinates inside zone 33 (this test's own copy),
    // then through cs2cs.
    std::vector<std::array<double, 3>> utm;
    Tabella punti;
    ASSERT_EQ(ApriTabella(punti, GlobaliLavoro.CartellaLavori + "ESEMPIO.VEW"), 0);
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r))
            continue;
        const double est = 400000 + (7919 * r) % 200000, nord = 4500000 + (13007 * r) % 700000;
        ASSERT_TRUE(punti.ScriviReale(r, "EST", est));
        ASSERT_TRUE(punti.ScriviReale(r, "NORD", nord));
        utm.push_back({est, nord, 0});
    }
    ASSERT_TRUE(punti.Chiudi());
    ASSERT_GE(utm.size(), 3u);
    const QStringList nomi = PuntiDelLavoro();
    const auto geografiche = CalcoloEsterno("cs2cs",
                                            {"+proj=utm", "+zone=33", "+datum=WGS84", "+to",
                                             "+proj=latlong", "+datum=WGS84", "-f", "%.12f"},
                                            utm);
    QString centroPunto;
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        MappaFinta& mappa = Finta(dialogo);
        // The defaults of a first opening: Rome, satellite, zoom 17, every control but Pan and
        // Street View.
        EXPECT_EQ(mappa.Registro.value(0), "crea");
        EXPECT_NEAR(mappa.Opzioni.Latitudine, 41.8905198, 1e-12);
        EXPECT_NEAR(mappa.Opzioni.Longitudine, 12.4942486, 1e-12);
        EXPECT_EQ(mappa.Opzioni.Zoom, 17);
        EXPECT_EQ(mappa.Opzioni.Tipo, 1);
        EXPECT_TRUE(mappa.Opzioni.TipoMappa && mappa.Opzioni.ZoomVisibile && mappa.Opzioni.Scala &&
                    mappa.Opzioni.Mirino);
        EXPECT_FALSE(dialogo.CBPan->isChecked() || dialogo.CBStreetView->isChecked());
        ASSERT_EQ(mappa.Opzioni.Tessere.size(), 4);
        EXPECT_TRUE(mappa.Opzioni.Tessere[0].contains("{z}/{x}/{y}"));

        // Eastings of a UTM zone: UTM proposed, in zone 32 until zone 33 is chosen.
        EXPECT_EQ(dialogo.CBSistema->currentData().toString(), "UTM32");
        EXPECT_TRUE(dialogo.LbSistema->text().contains("UTM WGS84 fuso 32 (proposto"))
            << dialogo.LbSistema->text().toStdString();
        mappa.Registro.clear();
        dialogo.CBSistema->setCurrentIndex(dialogo.CBSistema->findData("UTM33"));
        EXPECT_EQ(dialogo.LbSistema->text(), "Coordinate del lavoro ESEMPIO: UTM WGS84 fuso 33");
        // One batch of markers, one per point, in the list's order.
        EXPECT_EQ(mappa.Registro, QStringList{QString("contrassegni %1").arg(utm.size())});
        EXPECT_EQ(mappa.Contrassegni, nomi);
        ASSERT_EQ(dialogo.Punti().size(), utm.size());
        ASSERT_EQ(dialogo.SGPunti->model()->rowCount(), static_cast<int>(utm.size()));
        for (size_t i = 0; i < utm.size(); ++i) {
            const int r = static_cast<int>(i);
            EXPECT_EQ(Cella(dialogo, r, 0).toString(), "Pt");
            EXPECT_EQ(Cella(dialogo, r, 1).toString(), nomi[r]);
            EXPECT_NEAR(Cella(dialogo, r, 3).toDouble(), geografiche[i][1], 1e-9);
            EXPECT_NEAR(Cella(dialogo, r, 4).toDouble(), geografiche[i][0], 1e-9);
            EXPECT_NEAR(dialogo.Punti()[i].Latitudine, geografiche[i][1], 1e-9);
            EXPECT_NEAR(dialogo.Punti()[i].Longitudine, geografiche[i][0], 1e-9);
        }

        // The centres: the typed one sent to the map, two kept.
        centroPunto = dialogo.CBMapCenter->itemText(0);
        dialogo.CBMapCenter->setEditText(centroPunto);
        dialogo.BtSalvaCentroMappa->click();
        dialogo.CBMapCenter->setEditText("45.5,9.25,0,Milano");
        dialogo.BtImpostaCentro->click();
        EXPECT_EQ(mappa.Registro.last(), "centra 45.5000000000 9.2500000000");
        dialogo.BtSalvaCentroMappa->click();
        dialogo.CBMapCenter->setEditText("abc,,");
        dialogo.BtImpostaCentro->click();
        EXPECT_EQ(mappa.Registro.last(), "centra 0.0000000000 0.0000000000");

        // The controls: the map's own sent, Pan and Street View kept only.
        mappa.Registro.clear();
        dialogo.CBScala->setChecked(false);
        dialogo.CBPan->setChecked(true);
        dialogo.CBMirino->setChecked(false);
        dialogo.CBTipoMappa->setChecked(false);
        EXPECT_EQ(mappa.Registro, (QStringList{"controllo 2 0", "mirino 0", "controllo 0 0"}));

        // Row 1 bounces (red), row 2 hidden (grey); then row 1 deleted from the list only.
        mappa.Registro.clear();
        dialogo.SGPunti->selectRow(1);
        dialogo.SBAnima->click();
        EXPECT_EQ(Cella(dialogo, 1, 1, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        EXPECT_EQ(Cella(dialogo, 1, 0, Qt::BackgroundRole).value<QColor>(), QColor(64, 255, 255));
        dialogo.SGPunti->selectRow(2);
        dialogo.SBNascondi->click();
        EXPECT_EQ(Cella(dialogo, 2, 2, Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
        dialogo.SGPunti->selectRow(1);
        dialogo.SBAnima->click();
        EXPECT_EQ(Cella(dialogo, 1, 1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        dialogo.SBCanc1Pt->click();
        EXPECT_EQ(mappa.Registro, (QStringList{"anima 1 1", "visibile 2 0", "anima 1 0",
                                               QString("contrassegni %1").arg(utm.size() - 1)}));
        EXPECT_EQ(dialogo.Punti().size(), utm.size() - 1);
        EXPECT_FALSE(mappa.Contrassegni.contains(nomi[1]));

        // The map was moved and zoomed by the user to a type of its own: "Chiudi" keeps its
        // centre, its zoom and the last of our types.
        mappa.CentroMappa = {45.123456789012, 9.87654321};
        mappa.ZoomMappa = 12;
        mappa.TipoMappa = -1;
        dialogo.BtChiudi->click();
    });
    Apri();

    EXPECT_EQ(Leggi("CENTERLIST", "Num"), "2");
    EXPECT_EQ(Leggi("CENTERLIST", "Item1"), centroPunto);
    EXPECT_EQ(Leggi("CENTERLIST", "Item2"), "45.5,9.25,0,Milano");
    EXPECT_EQ(Leggi("LASTMAP", "LastCenter"), "45.1234567890,9.8765432100,0,");
    EXPECT_EQ(Leggi("LASTMAP", "LastType"), "1");
    EXPECT_EQ(Leggi("LASTMAP", "LastZoom"), "12");
    EXPECT_EQ(FileIni(FileImpostazioniLavoro()).LeggiTesto("COORDINATE", "Sistema"), "UTM33");
    const std::pair<const char*, const char*> controlli[] = {{"MapType", "0"},    {"Zoom", "1"},
                                                             {"Pan", "1"},        {"Scale", "0"},
                                                             {"StreetView", "0"}, {"Cross", "0"}};
    for (const auto& [chiave, valore] : controlli)
        EXPECT_EQ(Leggi("LASTCONTROL", chiave), valore) << chiave;
    EXPECT_EQ(Leggi("MEM_POINTS", "Num"), QString::number(utm.size() - 1));
    const QStringList riga = Leggi("MEM_POINTS", "Item1").split(QStringLiteral("§"));
    ASSERT_EQ(riga.size(), 7);
    EXPECT_EQ(riga[0], "0");
    EXPECT_EQ(riga[1], nomi[0]);
    EXPECT_NEAR(riga[3].toDouble(), geografiche[0][1], 1e-9);
    EXPECT_EQ(riga[6], "0.0000");

    // The next opening: the first point's entry, then the kept centres; the map created on the
    // last centre, zoom and controls.
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        MappaFinta& mappa = Finta(dialogo);
        EXPECT_EQ(dialogo.CBSistema->currentData().toString(), "UTM33");
        ASSERT_EQ(dialogo.CBMapCenter->count(), 3);
        EXPECT_TRUE(dialogo.CBMapCenter->itemText(0).endsWith(" (ESEMPIO)"));
        EXPECT_EQ(dialogo.CBMapCenter->itemText(1), centroPunto);
        EXPECT_EQ(dialogo.CBMapCenter->itemText(2), "45.5,9.25,0,Milano");
        EXPECT_EQ(dialogo.CBMapCenter->currentText(), "45.1234567890,9.8765432100,0,");
        EXPECT_DOUBLE_EQ(mappa.Opzioni.Latitudine, 45.123456789);
        EXPECT_EQ(mappa.Opzioni.Zoom, 12);
        EXPECT_FALSE(mappa.Opzioni.Scala || mappa.Opzioni.Mirino || mappa.Opzioni.TipoMappa);
        EXPECT_TRUE(dialogo.CBPan->isChecked());
        // All points gone after the question: one empty row is left.
        RispondiAlMessaggio(IDYES);
        dialogo.SBDelAllPt->click();
        EXPECT_EQ(dialogo.SGPunti->model()->rowCount(), 1);
        EXPECT_FALSE(Cella(dialogo, 0, 1).isValid());
        EXPECT_TRUE(mappa.Contrassegni.isEmpty());
        dialogo.BtChiudi->click();
    });
    Apri();
    EXPECT_EQ(Leggi("MEM_POINTS", "Num"), "0");
    EXPECT_EQ(PuntiDelLavoro(), nomi);
}

// The sample job's national-grid coordinates (East about 1,512,000): the west zone is proposed
// by their false easting and named over the map; its points fall in Lombardy where PROJ puts
// them (cs2cs "+proj=tmerc +lon_0=9 +k=0.9996 +x_0=1500000 +ellps=WGS84" to latlong, -f
// %.10f), not in the Balkans. Choosing the east zone keeps it in the job's settings.
TEST_F(MappaTest, CoordinateNazionaliDelLavoroSullaMappa) {
    const struct {
        const char* Nome;
        double Latitudine, Longitudine;
    } attesi[] = {{"1", 45.4602094216, 9.1550360873},
                  {"2", 45.4599939670, 9.1540928387},
                  {"3", 45.4600955438, 9.1552839399}};
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        EXPECT_EQ(dialogo.CBSistema->currentData().toString(), "GBOVEST");
        EXPECT_TRUE(dialogo.CBSistema->isEnabled());
        EXPECT_EQ(dialogo.LbSistema->text(),
                  "Coordinate del lavoro ESEMPIO: Gauss-Boaga fuso Ovest (WGS84) (proposto dalla "
                  "falsa origine Est dei punti; sceglierlo in \"Coordinate del lavoro\")");
        ASSERT_GE(dialogo.Punti().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(dialogo.Punti()[i].Nome, attesi[i].Nome);
            EXPECT_NEAR(dialogo.Punti()[i].Latitudine, attesi[i].Latitudine, 1e-8);
            EXPECT_NEAR(dialogo.Punti()[i].Longitudine, attesi[i].Longitudine, 1e-8);
        }
        for (const RGooPoint& p : dialogo.Punti()) {
            EXPECT_NEAR(p.Latitudine, 45.46, 0.01) << p.Nome.toStdString();
            EXPECT_NEAR(p.Longitudine, 9.155, 0.01) << p.Nome.toStdString();
        }
        EXPECT_TRUE(dialogo.CBMapCenter->itemText(0).startsWith("45.460209422,9.155036087,0,1 "))
            << dialogo.CBMapCenter->itemText(0).toStdString();
        // Closing without a choice keeps no system: the next opening proposes it again.
        dialogo.BtChiudi->click();
    });
    Apri();
    EXPECT_EQ(FileIni(FileImpostazioniLavoro()).LeggiTesto("COORDINATE", "Sistema", "<assente>"),
              "<assente>");
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        Finta(dialogo).Registro.clear();
        dialogo.CBSistema->setCurrentIndex(dialogo.CBSistema->findData("GBEST"));
        EXPECT_EQ(Finta(dialogo).Registro,
                  QStringList{QString("contrassegni %1").arg(dialogo.Punti().size())});
        EXPECT_EQ(dialogo.LbSistema->text(),
                  "Coordinate del lavoro ESEMPIO: Gauss-Boaga fuso Est (WGS84)");
        // A million metres west of 15° E.
        EXPECT_LT(dialogo.Punti()[0].Longitudine, 3);
        dialogo.BtChiudi->click();
    });
    Apri();
    EXPECT_EQ(FileIni(FileImpostazioniLavoro()).LeggiTesto("COORDINATE", "Sistema"), "GBEST");
}

TEST_F(MappaTest, UnSoloPuntoCancellatoLasciaUnaRigaVuotaEIlLavoroIntatto) {
    Tabella punti;
    ASSERT_EQ(ApriTabella(punti, GlobaliLavoro.CartellaLavori + "ESEMPIO.VEW"), 0);
    bool primo = true;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (!punti.Cancellato(r) && !std::exchange(primo, false)) {
            ASSERT_TRUE(punti.Cancella(r));
        }
    }
    ASSERT_TRUE(punti.Chiudi());
    const QStringList nomi = PuntiDelLavoro();
    ASSERT_EQ(nomi.size(), 1);
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        ASSERT_EQ(dialogo.SGPunti->model()->rowCount(), 1);
        EXPECT_EQ(Finta(dialogo).Contrassegni, nomi);
        dialogo.SGPunti->selectRow(0);
        dialogo.SBCanc1Pt->click();
        EXPECT_EQ(dialogo.SGPunti->model()->rowCount(), 1);
        EXPECT_FALSE(Cella(dialogo, 0, 0).isValid());
        EXPECT_TRUE(Finta(dialogo).Contrassegni.isEmpty());
        // Nothing selectable is left: the point commands do nothing.
        Finta(dialogo).Registro.clear();
        dialogo.SGPunti->selectRow(0);
        dialogo.SBAnima->click();
        dialogo.SBNascondi->click();
        dialogo.SBCanc1Pt->click();
        EXPECT_TRUE(Finta(dialogo).Registro.isEmpty());
        dialogo.BtChiudi->click();
    });
    Apri();
    EXPECT_EQ(Leggi("MEM_POINTS", "Num"), "0");
    EXPECT_EQ(Leggi("MEM_POINTS", "Item1"), "<assente>");
    EXPECT_EQ(PuntiDelLavoro(), nomi);

    // A job without points: one empty row, no centre entry, no marker.
    ASSERT_EQ(ApriTabella(punti, GlobaliLavoro.CartellaLavori + "ESEMPIO.VEW"), 0);
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (!punti.Cancellato(r)) {
            ASSERT_TRUE(punti.Cancella(r));
        }
    }
    ASSERT_TRUE(punti.Chiudi());
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        EXPECT_EQ(dialogo.SGPunti->model()->rowCount(), 1);
        EXPECT_EQ(dialogo.CBMapCenter->count(), 0);
        EXPECT_TRUE(Finta(dialogo).Contrassegni.isEmpty());
        dialogo.BtChiudi->click();
    });
    Apri();
}

// A port nothing listens on: a refused connection.
int PortaChiusa() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

TEST_F(MappaTest, IServiziDiQuotaEIndirizzoRispondonoOSiSpiegano) {
    QDir cartella(Casa.path());
    ASSERT_TRUE(cartella.mkpath("servizi"));
    const std::pair<const char*, const char*> risposte[] = {
        {"limite.json", R"({"status":"OVER_QUERY_LIMIT","results":[]})"},
        {"vuota.json", R"({"status":"OK","results":[]})"},
        {"quota.json", R"({"results":[{"latitude":45.5,"longitude":9.25,"elevation":239.5}]})"},
        {"luogo.json", R"({"status":"OK","results":[{"formatted_address":"Via Roma 1, Torino",)"
                       R"("geometry":{"location":{"lat":45.07,"lng":7.68}}}]})"},
        {"nessuno.json", R"({"error":"Unable to geocode"})"},
        {"cerca.json", R"([{"lat":"45.4642035","lon":"9.1899820","display_name":"Milano"}])"},
        {"niente.json", "[]"}};
    for (const auto& [nome, testo] : risposte) {
        QFile file(cartella.filePath(QString("servizi/") + nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testo);
    }
    ServerHttp server(cartella.filePath("servizi"));
    ASSERT_NE(server.Porta(), 0);
    const QString http = server.Indirizzo();
    const QString chiuso = QStringLiteral("http://127.0.0.1:%1/").arg(PortaChiusa());

    struct Caso {
        QString Quota, Indirizzo, Messaggio, Posizione;
    };
    const Caso casi[] = {
        {http + "limite.json?l={lat},{lon}", http + "luogo.json",
         "Elevation service failed due to: OVER_QUERY_LIMIT", "Via Roma 1, Torino"},
        {http + "vuota.json", http + "luogo.json", "No results found", "Via Roma 1, Torino"},
        {http + "quota.json", http + "nessuno.json", "No results found", "Quota: 239.50 m"},
        {http + "quota.json", chiuso + "luogo.json", "Geocoder failed due to: ", "239.50"},
        {chiuso + "quota.json", http + "luogo.json",
         "Elevation service failed due to: ", "Via Roma 1, Torino"},
        {http + "quota.json?locations={lat},{lon}", http + "luogo.json", "",
         "Quota: 239.50 m\nIndirizzo: Via Roma 1, Torino"}};
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        for (const Caso& caso : casi) {
            SCOPED_TRACE(caso.Quota.toStdString() + " " + caso.Indirizzo.toStdString());
            ASSERT_TRUE(Gmap::ServizioQuota.Scrivi(caso.Quota));
            ASSERT_TRUE(Gmap::ServizioIndirizzo.Scrivi(caso.Indirizzo));
            QString messaggio;
            if (!caso.Messaggio.isEmpty())
                RispondiAlMessaggio(IDOK, &messaggio);
            Finta(dialogo).AlClic(45.5, 9.25);
            if (!caso.Messaggio.isEmpty()) {
                QTRY_VERIFY_WITH_TIMEOUT(!messaggio.isEmpty(), 60000);
                EXPECT_TRUE(messaggio.startsWith(caso.Messaggio)) << messaggio.toStdString();
                EXPECT_GT(messaggio.size(), caso.Messaggio.size() - 1);
            }
            QTRY_VERIFY_WITH_TIMEOUT(dialogo.LbPosizione->text().contains(caso.Posizione), 60000);
        }
        // The address search: a place found recentres the map, none found says so.
        ASSERT_TRUE(Gmap::ServizioRicerca.Scrivi(http + "cerca.json?q={indirizzo}"));
        dialogo.CBAddress->setEditText("Milano");
        dialogo.BtCercaIndirizzo->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            dialogo.CBMapCenter->currentText() == "45.4642035000,9.1899820000,0,Milano", 60000);
        EXPECT_EQ(Finta(dialogo).Registro.last(), "centra 45.4642035000 9.1899820000");
        ASSERT_TRUE(Gmap::ServizioRicerca.Scrivi(http + "niente.json"));
        QString messaggio;
        RispondiAlMessaggio(IDOK, &messaggio);
        dialogo.BtCercaIndirizzo->click();
        QTRY_COMPARE_WITH_TIMEOUT(messaggio, QString("No results found"), 60000);
        dialogo.BtChiudi->click();
    });
    Apri();
}

// The real page in WebEngine, offscreen: it loads, builds the map on Leaflet and answers
// through the web channel. The tiles point at a closed port: no network is touched.
TEST(PaginaMappa, LaPaginaVeraSiCaricaEDiceDoveStaLaMappa) {
    QWidget finestra;
    finestra.resize(640, 480);
    std::unique_ptr<MappaLuoghi> mappa = CreaMappaWeb(&finestra);
    bool pronta = false;
    QString guasto;
    mappa->AllaPronta = [&] { pronta = true; };
    mappa->AlGuasto = [&](const QString& motivo) { guasto = motivo; };
    OpzioniMappa opzioni;
    opzioni.Latitudine = 45;
    opzioni.Longitudine = 9;
    opzioni.Zoom = 10;
    opzioni.Tipo = 2;
    const QString tessere =
        QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(PortaChiusa());
    opzioni.Tessere = QStringList{tessere, tessere, tessere, tessere};
    finestra.show();
    mappa->Crea(opzioni);
    std::vector<RGooPoint> punti(3);
    for (int i = 0; i < 3; ++i) {
        punti[i].Nome = QString("P\"%1\\").arg(i);
        punti[i].Latitudine = 45 + i * 0.01;
        punti[i].Longitudine = 9 + i * 0.01;
    }
    mappa->MostraContrassegni(punti);
    mappa->Centra(46.5, 11.25);
    QTRY_VERIFY_WITH_TIMEOUT(pronta || !guasto.isEmpty(), 120000);
    if (!guasto.isEmpty())
        GTEST_SKIP() << "WebEngine non puo' girare qui: " << guasto.toStdString();
    // The map reports its centre after the move: the page built it and the channel works.
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(mappa->Centro().first - 46.5) < 1e-9, 60000);
    EXPECT_NEAR(mappa->Centro().second, 11.25, 1e-9);
    EXPECT_EQ(mappa->Zoom(), 10);
    EXPECT_EQ(mappa->Tipo(), 2);
    mappa->AnimaContrassegno(1, true);
    mappa->MostraContrassegno(2, false);
    mappa->Centra(45.25, 9.5);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(mappa->Centro().first - 45.25) < 1e-9, 60000);
    EXPECT_TRUE(guasto.isEmpty()) << guasto.toStdString();
}

} // namespace
