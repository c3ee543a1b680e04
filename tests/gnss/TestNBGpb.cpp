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

    // No valid epoch: told, no position.
    QByteArray nessuna = TestataVecchia(G);
    nessuna += RecordVecchio({45, 9, 100, 1, 1, 5, 3}, G);
    nessuna += RecordVecchio({0, 0, 0, 2, 2, 5, 8}, G);
    const QString vuoto = Gpb(nessuna, "VUOTO.GPB");
    EXPECT_FALSE(CalcolaPosizioneMediaGpb(vuoto, m));
    EXPECT_EQ(Testi(), QStringList{"Nessuna epoca valida nel file " + vuoto});
}

} // namespace
