// GPB recordings built byte by byte: the kinematic marks rewritten into each epoch (status
// bit, check sums, the old file kept), the refusals that leave a damaged GPB as it was, and
// the mean position and time span against plain averages.
#include "gnss/NBGpb.h"

#include "platform/SostituzioneFile.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <bit>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

QByteArray LE(quint64 valore, int byte) {
    QByteArray dati;
    for (int k = 0; k < byte; ++k)
        dati.append(static_cast<char>((valore >> (8 * k)) & 0xFF));
    return dati;
}

void Metti(QByteArray& dati, qsizetype dove, const QByteArray& valore) {
    dati.replace(dove, valore.size(), valore);
}

QByteArray Rumore(qsizetype quanti, std::mt19937& g) {
    QByteArray dati(quanti, '\0');
    for (char& c : dati)
        c = static_cast<char>(g() & 0xFF);
    return dati;
}

struct Epoca {
    double Lat = 0, Lon = 0;
    float Quota = 0;
    double Marca = 0, Tempo = 0;
    int Stato = 5;
    int Satelliti = 6;
};

// A "$" record of `lunghezza` bytes with a wrong check sum, noise where nothing is read.
QByteArray RecordDollaro(const Epoca& e, int lunghezza, std::mt19937& g) {
    QByteArray r = Rumore(lunghezza, g);
    Metti(r, 4, LE(lunghezza, 2));
    if (lunghezza >= 64) {
        r[16] = static_cast<char>(e.Stato);
        Metti(r, 20, LE(std::bit_cast<quint64>(e.Lat), 8));
        Metti(r, 28, LE(std::bit_cast<quint64>(e.Lon), 8));
        Metti(r, 36, LE(std::bit_cast<quint32>(e.Quota), 4));
        Metti(r, 40, LE(std::bit_cast<quint64>(e.Marca), 8));
        Metti(r, 56, LE(std::bit_cast<quint64>(e.Tempo), 8));
    }
    return r;
}

// An old-layout record: 68 bytes and its satellite blocks.
QByteArray RecordVecchio(const Epoca& e, std::mt19937& g) {
    QByteArray r = Rumore(68, g);
    r[2] = static_cast<char>(e.Satelliti);
    r[3] = static_cast<char>(e.Stato);
    Metti(r, 8, LE(std::bit_cast<quint64>(e.Lat), 8));
    Metti(r, 16, LE(std::bit_cast<quint64>(e.Lon), 8));
    Metti(r, 24, LE(std::bit_cast<quint32>(e.Quota), 4));
    Metti(r, 28, LE(std::bit_cast<quint64>(e.Marca), 8));
    Metti(r, 36, LE(std::bit_cast<quint64>(e.Tempo), 8));
    return r + Rumore(e.Satelliti * 44, g);
}

QByteArray TestataDollaro(std::mt19937& g) {
    QByteArray t = Rumore(512, g);
    t[0] = '$';
    return t;
}

QByteArray TestataVecchia(std::mt19937& g) {
    QByteArray t = Rumore(202, g);
    t[0] = 'G';
    return t;
}

class GpbTest : public TestConCartella {
  protected:
    QString Gpb(const QByteArray& dati, const char* nome = "ROVER.GPB") {
        return ScriviContenuto(CartellaProgramma + "Dati/" + nome, dati);
    }
    QStringList FileDati() const {
        return QDir(CartellaProgramma + "Dati").entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList Testi() const {
        QStringList t;
        for (const auto& m : Ui.Messaggi)
            t << m.Testo;
        return t;
    }
    std::mt19937 G{96};
};

// The epochs of the marks' case: mark times around the two marks, the status with and without
// bit 1 before, and whether the epoch must end kinematic.
const struct {
    double Marca;
    int Stato;
    bool Cinematica;
} CasiMarche[] = {
    {500, 0x07, false}, {999.4, 0x05, false}, {999.6, 0x05, true}, {1500, 0x07, true},
    {1999, 0x05, true}, {2000, 0x07, false},  {2500, 0x05, false},
};

// Station file: the kinematic mark's ID and GTIM on separate lines, the static one on one
// line; noise lines between.
constexpr const char* StazioneMarche = "STA {\r\nID: \"KINEMATIC_MARK\"\r\nDESC: inizio\r\n"
                                       "HI: 1.8\r\nGTIM: 1000.2\r\n}\r\n"
                                       "STA { ID: \"STATIC_MARK\" GTIM: 2000.0 }\r\n";

TEST_F(GpbTest, MarcheCinematicheRiscrivonoSoloStatoESomme) {
    for (const bool dollaro : {true, false}) {
        SCOPED_TRACE(dollaro ? "$" : "vecchio");
        QByteArray dati = dollaro ? TestataDollaro(G) : TestataVecchia(G);
        QList<qsizetype> inizi;
        for (int k = 0; k < std::ssize(CasiMarche); ++k) {
            Epoca e;
            e.Marca = CasiMarche[k].Marca;
            e.Tempo = CasiMarche[k].Marca + 0.25;
            e.Stato = CasiMarche[k].Stato;
            e.Satelliti = k % 3 * 2; // 0, 2, 4 satellite blocks
            inizi << dati.size();
            dati += dollaro ? RecordDollaro(e, 72 + k, G) : RecordVecchio(e, G);
        }
        if (dollaro) { // short records: below 9 bytes the sum is 0; no status byte
            inizi << dati.size();
            dati += RecordDollaro({}, 8, G);
            inizi << dati.size();
            dati += RecordDollaro({}, 12, G);
            // A long record of the largest bytes: the sum wraps past 65536.
            inizi << dati.size();
            QByteArray lungo = RecordDollaro({}, 4000, G);
            lungo.replace(64, 4000 - 64, QByteArray(4000 - 64, '\xFF'));
            dati += lungo;
        }
        inizi << dati.size();
        const QString gpb = Gpb(dati);
        ScriviContenuto(CartellaProgramma + "Dati/ROVER.STA", StazioneMarche);

        EXPECT_FALSE(ImpostaMarcheCinematicheGpb(gpb));
        EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('|').toStdString();
        EXPECT_EQ(ContenutoFile(CartellaProgramma + "Dati/ROVER.OLD"), dati);
        const QByteArray nuovo = ContenutoFile(gpb);
        ASSERT_EQ(nuovo.size(), dati.size());
        const qsizetype stato = dollaro ? 16 : 3;
        for (int k = 0; k + 1 < inizi.size(); ++k) {
            const qsizetype a = inizi[k], lunghezza = inizi[k + 1] - a;
            QByteArray atteso = dati.mid(a, lunghezza);
            if (k < std::ssize(CasiMarche))
                atteso[stato] = static_cast<char>((CasiMarche[k].Stato & ~2) |
                                                  (CasiMarche[k].Cinematica ? 2 : 0));
            if (dollaro) {
                quint32 somma = 0;
                for (qsizetype i = 8; i < lunghezza; ++i)
                    somma += static_cast<uint8_t>(atteso[i]);
                Metti(atteso, 6, LE(somma & 0xFFFF, 2));
            }
            EXPECT_EQ(nuovo.mid(a, lunghezza).toHex(), atteso.toHex()) << "record " << k;
        }
        EXPECT_EQ(nuovo.left(dollaro ? 512 : 202), dati.left(dollaro ? 512 : 202));
        EXPECT_EQ(FileDati(), QStringList({"ROVER.GPB", "ROVER.OLD", "ROVER.STA"}));
        QFile::remove(CartellaProgramma + "Dati/ROVER.OLD");
        Ui.Messaggi.clear();
    }
}

TEST_F(GpbTest, MarcheSenzaGtimRendonoTuttoStatico) {
    const QStringList righe = {"ID: \"KINEMATIC_MARK\"", "DESC: x", "ID: \"STATIC_MARK\"",
                               "GTIM 10", "}"};
    EXPECT_TRUE(LeggiMarcheCinematiche(righe).empty());
    const std::vector<MarcaCinematica> marche =
        LeggiMarcheCinematiche(QString::fromLatin1(StazioneMarche).split("\r\n"));
    ASSERT_EQ(marche.size(), 2u);
    EXPECT_EQ(marche[0].Tempo, 1000);
    EXPECT_TRUE(marche[0].Cinematica);
    EXPECT_EQ(marche[1].Tempo, 2000);
    EXPECT_FALSE(marche[1].Cinematica);

    QByteArray dati = TestataVecchia(G);
    for (const double t : {10.0, 5000.0})
        dati += RecordVecchio({45, 9, 100, t, t, 0x07, 1}, G);
    const QString gpb = Gpb(dati);
    ScriviContenuto(CartellaProgramma + "Dati/ROVER.STA", righe.join("\r\n").toLatin1());
    EXPECT_FALSE(ImpostaMarcheCinematicheGpb(gpb));
    const QByteArray nuovo = ContenutoFile(gpb);
    EXPECT_EQ(nuovo[202 + 3], '\x05');
    EXPECT_EQ(nuovo[202 + 68 + 44 + 3], '\x05');
}

// Marks out of time order: the walk stops at the first later mark, so a later kinematic mark
// behind a still later static one counts only once the static one is passed.
TEST_F(GpbTest, MarcheFuoriOrdine) {
    const struct {
        double Tempo;
        bool Cinematica;
    } casi[] = {{500, false}, {1000, true}, {2500, true}, {2999.5, true}, {3500, true}};
    QByteArray dati = TestataVecchia(G);
    for (const auto& c : casi)
        dati += RecordVecchio({45, 9, 100, c.Tempo, c.Tempo, 0x05, 1}, G);
    const QString gpb = Gpb(dati);
    ScriviContenuto(CartellaProgramma + "Dati/ROVER.STA",
                    "ID: \"KINEMATIC_MARK\"\nGTIM: 1000\nID: \"STATIC_MARK\"\nGTIM: 3000\n"
                    "ID: \"KINEMATIC_MARK\"\nGTIM: 2000\n");
    EXPECT_FALSE(ImpostaMarcheCinematicheGpb(gpb));
    const QByteArray nuovo = ContenutoFile(gpb);
    for (int k = 0; k < std::ssize(casi); ++k)
        EXPECT_EQ(nuovo[202 + k * (68 + 44) + 3], casi[k].Cinematica ? '\x07' : '\x05') << k;
}

// Epoch times and marks are seconds of the GPS week, which start again from 0 at Saturday's
// midnight: across that change epochs and marks count on, and a mark written just before the
// change is the one in force for a recording begun just after it.
TEST_F(GpbTest, MarcheACavalloDellaSettimana) {
    const struct {
        const char* Caso;
        const char* Stazione;
        std::vector<std::pair<double, bool>> Epoche; // mark time, kinematic after the rewrite
    } casi[] = {
        {"registrazione a cavallo",
         "ID: \"KINEMATIC_MARK\" GTIM: 604790\nID: \"STATIC_MARK\" GTIM: 604797\n"
         "ID: \"KINEMATIC_MARK\" GTIM: 1\n",
         {{604795, true}, {604797, false}, {604799, false}, {0, false}, {1, true}, {3, true}}},
        {"iniziata dopo il cambio",
         "ID: \"KINEMATIC_MARK\" GTIM: 604790\nID: \"STATIC_MARK\" GTIM: 7\n",
         {{5, true}, {6.4, true}, {6.6, false}, {9, false}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Caso);
        QByteArray dati = TestataVecchia(G);
        for (const auto& [tempo, cinematica] : c.Epoche)
            dati += RecordVecchio({45, 9, 100, tempo, tempo, 0x05, 1}, G);
        const QString gpb = Gpb(dati);
        ScriviContenuto(CartellaProgramma + "Dati/ROVER.STA", c.Stazione);
        QFile::remove(CartellaProgramma + "Dati/ROVER.OLD");
        EXPECT_FALSE(ImpostaMarcheCinematicheGpb(gpb));
        const QByteArray nuovo = ContenutoFile(gpb);
        for (size_t k = 0; k < c.Epoche.size(); ++k)
            EXPECT_EQ(nuovo[202 + qsizetype(k) * (68 + 44) + 3],
                      c.Epoche[k].second ? '\x07' : '\x05')
                << k;
    }
}

// The mean's time span of a recording across the change of week: from its first epoch to
// its last, counted on past 604800 s, in both layouts.
TEST_F(GpbTest, DurataACavalloDellaSettimana) {
    const double tempi[] = {604795, 604797, 604799, 1, 3, 4.5};
    QByteArray vecchio = TestataVecchia(G), dollaro = TestataDollaro(G);
    for (const double t : tempi) {
        const Epoca e{45.5, 9.25, 100, t, t, 5, 6};
        vecchio += RecordVecchio(e, G);
        dollaro += RecordDollaro(e, 64, G);
    }
    for (const QByteArray& dati : {vecchio, dollaro}) {
        MediaGpb m;
        ASSERT_TRUE(CalcolaPosizioneMediaGpb(Gpb(dati), m));
        EXPECT_EQ(m.PrimoTempo, 604795);
        EXPECT_EQ(m.UltimoTempo, 604804.5);
    }
    // Moved by whole weeks to within half a week of the reference.
    const struct {
        double Tempo, Riferimento, Atteso;
    } casi[] = {{0, 604799, 604800},
                {604799, 0, -1},
                {302399, 0, 302399},
                {302401, 0, -302399},
                {10, 1209590, 1209610},
                {5, 5, 5},
                {std::nan(""), 3, std::nan("")},
                {7, std::nan(""), 7}};
    for (const auto& c : casi) {
        const double t = TempoSettimanaVicino(c.Tempo, c.Riferimento);
        if (std::isnan(c.Atteso)) {
            EXPECT_TRUE(std::isnan(t));
        } else {
            EXPECT_EQ(t, c.Atteso) << c.Tempo << " " << c.Riferimento;
        }
    }
}

// A GPB that cannot be rewritten stays as it was, with no work file or ".OLD" made.
TEST_F(GpbTest, RiscritturaRifiutataLasciaIlFileComEra) {
    const Epoca e{45, 9, 100, 1500, 1500, 5, 5};
    const QByteArray dollaro = TestataDollaro(G) + RecordDollaro(e, 72, G);
    const QByteArray vecchio = TestataVecchia(G) + RecordVecchio(e, G);
    QByteArray lunghezzaCorta = dollaro + RecordDollaro(e, 72, G);
    Metti(lunghezzaCorta, 512 + 72 + 4, LE(5, 2));
    const struct {
        const char* Caso;
        QByteArray Dati;
        bool OldPresente;
        const char* Messaggio;
    } casi[] = {
        {"lunghezza sotto 6", lunghezzaCorta, false, "incompleto o danneggiato"},
        {"record oltre la fine", dollaro + RecordDollaro(e, 72, G).left(40), false,
         "incompleto o danneggiato"},
        {"satelliti oltre la fine", vecchio + RecordVecchio(e, G).left(68 + 2 * 44), false,
         "incompleto o danneggiato"},
        {"testata tronca", TestataDollaro(G).left(300), false, "incompleto o danneggiato"},
        {".OLD occupato", dollaro, true, "Impossibile rinominare il file GPB"},
    };
    ScriviContenuto(CartellaProgramma + "Dati/ROVER.STA", StazioneMarche);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Caso);
        const QString gpb = Gpb(c.Dati);
        if (c.OldPresente)
            ScriviContenuto(CartellaProgramma + "Dati/ROVER.OLD", "vecchio");
        const QStringList prima = FileDati();
        Ui.Messaggi.clear();
        EXPECT_TRUE(ImpostaMarcheCinematicheGpb(gpb));
        EXPECT_EQ(ContenutoFile(gpb), c.Dati);
        EXPECT_EQ(FileDati(), prima);
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(QLatin1String(c.Messaggio)))
            << Ui.Messaggi[0].Testo.toStdString();
        QFile::remove(CartellaProgramma + "Dati/ROVER.OLD");
    }
    // Missing files are told by name, nothing written.
    Ui.Messaggi.clear();
    const QString assente = CartellaProgramma + "Dati/ASSENTE.GPB";
    EXPECT_TRUE(ImpostaMarcheCinematicheGpb(assente));
    const QString senzaStazione = Gpb(dollaro, "SOLO.GPB");
    EXPECT_TRUE(ImpostaMarcheCinematicheGpb(senzaStazione));
    EXPECT_EQ(Testi(),
              QStringList({"Impossibile elaborare il file GPB!\nFile " + assente + " non trovato",
                           "Impossibile elaborare il file STA!\nFile " + CartellaProgramma +
                               "Dati/SOLO.STA non trovato"}));
    EXPECT_EQ(ContenutoFile(senzaStazione), dollaro);
}

TEST_F(GpbTest, MediaDelleEpocheValide) {
    // Old layout: two epochs with too few satellites and an all-zero one are left out; the
    // first time is the zero epoch's, read just before the second valid one.
    std::uniform_real_distribution<double> scarto(-2e-5, 2e-5);
    QByteArray vecchio = TestataVecchia(G);
    vecchio += RecordVecchio({46, 10, 300, 100, 100, 5, 3}, G);
    vecchio += RecordVecchio({46, 10, 300, 101, 101, 5, 2}, G);
    std::vector<Epoca> valide;
    for (int k = 0; k < 40; ++k) {
        if (k == 1)
            vecchio += RecordVecchio({0, 0, 0, 103, 103, 5, 5}, G);
        const Epoca e{45.504166 + scarto(G),
                      9.172222 + scarto(G),
                      static_cast<float>(120.5 + scarto(G) * 1e5),
                      110.0 + k,
                      110.0 + k,
                      5,
                      5};
        valide.push_back(e);
        vecchio += RecordVecchio(e, G);
    }
    vecchio += RecordVecchio({45, 9, 100, 999, 999, 5, 1}, G); // read, not averaged
    double lat = 0, lon = 0, quota = 0;
    for (const Epoca& e : valide) {
        lat += e.Lat;
        lon += e.Lon;
        quota += e.Quota;
    }
    const double n = static_cast<double>(valide.size());

    MediaGpb m;
    ASSERT_TRUE(CalcolaPosizioneMediaGpb(Gpb(vecchio), m));
    EXPECT_NEAR(m.Latitudine, lat / n, 1e-12);
    EXPECT_NEAR(m.Longitudine, lon / n, 1e-12);
    EXPECT_NEAR(m.Quota, quota / n, 1e-9);
    EXPECT_EQ(m.PrimoTempo, 103);
    EXPECT_EQ(m.UltimoTempo, 999);

    // "$" layout, every epoch valid, the last record cut: read as far as it goes.
    QByteArray dollaro = TestataDollaro(G);
    for (const Epoca& e : valide)
        dollaro += RecordDollaro(e, 64, G);
    dollaro += RecordDollaro(valide[0], 64, G).left(30);
    ASSERT_TRUE(CalcolaPosizioneMediaGpb(Gpb(dollaro, "D.GPB"), m));
    EXPECT_NEAR(m.Latitudine, lat / n, 1e-12);
    EXPECT_NEAR(m.Longitudine, lon / n, 1e-12);
    EXPECT_EQ(m.PrimoTempo, 110);
    EXPECT_EQ(m.UltimoTempo, 149);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // Epochs either side of the 180th meridian average beside it, not at 0°.
    QByteArray antimeridiano = TestataDollaro(G);
    for (const double lon : {179.99999, -179.99999, 179.99998, -179.99998})
        antimeridiano += RecordDollaro({-17.5, lon, 30, 1, 1}, 64, G);
    ASSERT_TRUE(CalcolaPosizioneMediaGpb(Gpb(antimeridiano, "FIJI.GPB"), m));
    EXPECT_NEAR(m.Latitudine, -17.5, 1e-12);
    EXPECT_NEAR(std::remainder(m.Longitudine - 180, 360), 0, 1e-9) << m.Longitudine;

    // No valid epoch: told, no position.
    QByteArray nessuna = TestataVecchia(G);
    nessuna += RecordVecchio({45, 9, 100, 1, 1, 5, 3}, G);
    nessuna += RecordVecchio({0, 0, 0, 2, 2, 5, 8}, G);
    const QString vuoto = Gpb(nessuna, "VUOTO.GPB");
    EXPECT_FALSE(CalcolaPosizioneMediaGpb(vuoto, m));
    EXPECT_EQ(Testi(), QStringList{"Nessuna epoca valida nel file " + vuoto});
}

// The mean reads each epoch as the full reader does, on files whose records stop short of
// some fields (their missing bytes read as 0), whose epochs are left out for every reason,
// and whose reading ends early: the epochs the full reader gives, counted here by hand, are
// those the mean averages, and its time span is theirs.
TEST_F(GpbTest, MediaLeggeLeEpocheDellaLetturaCompleta) {
    std::uniform_real_distribution<double> scarto(-2e-5, 2e-5);
    const auto valida = [&](double tempo, int satelliti = 6) {
        return Epoca{45.504166 + scarto(G),
                     9.172222 + scarto(G),
                     static_cast<float>(120.5 + scarto(G) * 1e5),
                     tempo,
                     tempo,
                     5,
                     satelliti};
    };
    // A "$" record cut to `lunghezza` bytes and told so by its length field.
    const auto corto = [&](const Epoca& e, int lunghezza) {
        QByteArray r = RecordDollaro(e, 64, G).left(lunghezza);
        Metti(r, 4, LE(lunghezza, 2));
        return r;
    };
    QByteArray dollaroMisto = TestataDollaro(G);
    for (const QByteArray& r :
         {RecordDollaro(valida(10), 64, G), corto(valida(11), 6), corto(valida(12), 38),
          corto(valida(13), 24), corto(valida(14), 30), RecordDollaro({0, 0, 0, 15, 15}, 64, G),
          RecordDollaro(valida(16), 200, G), RecordDollaro(valida(17), 64, G)})
        dollaroMisto += r;
    QByteArray lunghezzaSotto6 = TestataDollaro(G) + RecordDollaro({0, 0, 0, 1, 1}, 64, G);
    for (int k = 0; k < 4; ++k)
        lunghezzaSotto6 += RecordDollaro(valida(2 + k), 64, G);
    lunghezzaSotto6 += corto(valida(6), 6);
    Metti(lunghezzaSotto6, lunghezzaSotto6.size() - 2, LE(3, 2));
    lunghezzaSotto6 += RecordDollaro(valida(7), 64, G) + RecordDollaro(valida(8), 64, G);
    const QByteArray dollaroTronco = TestataDollaro(G) + RecordDollaro(valida(1), 64, G) +
                                     RecordDollaro(valida(2), 64, G) +
                                     RecordDollaro(valida(3), 64, G).left(50);
    QByteArray vecchioMisto = TestataVecchia(G);
    for (const int satelliti : {4, 0, 3, 8, 2, 5, 4})
        vecchioMisto += RecordVecchio(valida(20 + satelliti, satelliti), G);
    vecchioMisto += RecordVecchio({0, 0, 0, 40, 40, 5, 6}, G);
    const QByteArray vecchioTronco = TestataVecchia(G) + RecordVecchio(valida(1, 2), G) +
                                     RecordVecchio(valida(2, 7), G) +
                                     RecordVecchio(valida(3, 5), G).left(68 + 4 * 44 + 10);
    const QByteArray nessunaValida = TestataVecchia(G) + RecordVecchio(valida(1, 3), G) +
                                     RecordVecchio({0, 0, 0, 2, 2, 5, 9}, G);
    const struct {
        const char* Caso;
        QByteArray Dati;
        int Lette, Valide;
        bool Completa;
    } casi[] = {
        {"$ misto", dollaroMisto, 8, 5, true},
        {"$ lunghezza sotto 6", lunghezzaSotto6, 5, 4, false},
        {"$ ultimo record tronco", dollaroTronco, 2, 2, false},
        {"vecchio misto", vecchioMisto, 8, 4, true},
        {"vecchio satelliti oltre la fine", vecchioTronco, 2, 1, false},
        {"nessuna epoca valida", nessunaValida, 2, 0, true},
        {"testata tronca", TestataDollaro(G).left(100), 0, 0, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Caso);
        const QString gpb = Gpb(c.Dati, "MISTO.GPB");
        std::vector<EpocaGpb> lette;
        bool completa = !c.Completa;
        ASSERT_TRUE(LeggiEpocheGpb(
            gpb, [&](const EpocaGpb& e) { lette.push_back(e); }, &completa));
        EXPECT_EQ(completa, c.Completa);
        ASSERT_EQ(std::ssize(lette), c.Lette);
        std::vector<qsizetype> valide;
        double lat = 0, lon = 0, quota = 0;
        for (qsizetype i = 0; i < std::ssize(lette); ++i) {
            const EpocaGpb& e = lette[i];
            if ((e.Dollaro || e.Satelliti > 3) &&
                (std::abs(e.Latitudine) >= 1e-7 || std::abs(e.Longitudine) >= 1e-7 ||
                 std::abs(e.Quota) >= 1e-7)) {
                valide.push_back(i);
                lat += e.Latitudine;
                lon += e.Longitudine;
                quota += e.Quota;
            }
        }
        ASSERT_EQ(std::ssize(valide), c.Valide);

        Ui.Messaggi.clear();
        MediaGpb m;
        if (valide.empty()) {
            EXPECT_FALSE(CalcolaPosizioneMediaGpb(gpb, m));
            EXPECT_EQ(Testi(), QStringList{"Nessuna epoca valida nel file " + gpb});
            continue;
        }
        ASSERT_TRUE(CalcolaPosizioneMediaGpb(gpb, m));
        EXPECT_TRUE(Ui.Messaggi.isEmpty());
        const double n = static_cast<double>(valide.size());
        EXPECT_NEAR(m.Latitudine, lat / n, 1e-12);
        EXPECT_NEAR(m.Longitudine, lon / n, 1e-12);
        EXPECT_NEAR(m.Quota, quota / n, 1e-9);
        const qsizetype primo = valide.size() > 1 ? valide[1] - 1 : valide[0];
        EXPECT_EQ(m.PrimoTempo, lette[primo].TempoEpoca);
        EXPECT_EQ(m.UltimoTempo, lette.back().TempoEpoca);
    }
}

} // namespace
