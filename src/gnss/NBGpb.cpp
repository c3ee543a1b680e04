#include "gnss/NBGpb.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "gnss/NBDatumGlobali.h"
#include "gnss/NBImpElabGrafNav.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr qsizetype TestataDollaro = 512, TestataVecchia = 202;
constexpr qsizetype TestataRecordDollaro = 6, RecordVecchio = 68, BloccoSatellite = 44;
constexpr qsizetype BloccoScrittura = 1 << 20;

// Where the layouts keep an epoch's values.
struct PosizioniCampi {
    qsizetype Stato, Latitudine, Longitudine, Quota, TempoMarca, TempoEpoca;
};
constexpr PosizioniCampi CampiDollaro{16, 20, 28, 36, 40, 56};
constexpr PosizioniCampi CampiVecchi{3, 8, 16, 24, 28, 36};

// The values of an epoch the mean reads: where it is, when, and in the old layout how many
// satellites saw it. Always expanded where it is called, so that the mean's walk reads the
// fields straight from the buffer.
[[gnu::always_inline]] inline EpocaGpb DecodificaPosizione(QByteArrayView record, bool dollaro) {
    const PosizioniCampi& c = dollaro ? CampiDollaro : CampiVecchi;
    EpocaGpb e;
    e.Dollaro = dollaro;
    e.Satelliti = dollaro ? 0 : static_cast<int>(LeggiInteroLE(record, 2, 1));
    e.Latitudine = LeggiRealeIEEE(record, c.Latitudine, 8);
    e.Longitudine = LeggiRealeIEEE(record, c.Longitudine, 8);
    e.Quota = LeggiRealeIEEE(record, c.Quota, 4);
    e.TempoEpoca = LeggiRealeIEEE(record, c.TempoEpoca, 8);
    return e;
}

EpocaGpb Decodifica(QByteArrayView record, bool dollaro) {
    const PosizioniCampi& c = dollaro ? CampiDollaro : CampiVecchi;
    EpocaGpb e = DecodificaPosizione(record, dollaro);
    e.Stato = static_cast<int>(LeggiInteroLE(record, c.Stato, 1));
    e.TempoMarca = LeggiRealeIEEE(record, c.TempoMarca, 8);
    return e;
}

enum class Lettura { Completa, Interrotta, NonAperta };

// Walks a GPB: `testata` gets the header once, `record` each whole record (in the old layout
// the 68 bytes and the satellite blocks after them) and whether it is of the "$" layout. The
// callables are template arguments, so that they are expanded into the loop: a "$" recording
// holds a record every two hundred bytes.
template <class Testata, class Record>
Lettura PercorriGpb(const QString& percorso, Testata&& testata, Record&& record) {
    RegistrazioneAperta file(percorso);
    if (!file.Aperta())
        return Lettura::NonAperta;
    if (!file.Disponibili(1))
        return Lettura::Interrotta;
    const bool dollaro = file.NonLetti().front() == '$';
    const qsizetype lunghezzaTestata = dollaro ? TestataDollaro : TestataVecchia;
    if (!file.Disponibili(lunghezzaTestata))
        return Lettura::Interrotta;
    testata(file.NonLetti().first(lunghezzaTestata));
    file.Avanza(lunghezzaTestata);
    while (file.Disponibili(1)) {
        qsizetype lunghezza = 0;
        if (dollaro) {
            if (!file.Disponibili(TestataRecordDollaro))
                return Lettura::Interrotta;
            lunghezza = static_cast<qsizetype>(LeggiInteroLE(file.NonLetti(), 4, 2));
            if (lunghezza < TestataRecordDollaro)
                return Lettura::Interrotta;
        } else {
            if (!file.Disponibili(RecordVecchio))
                return Lettura::Interrotta;
            lunghezza =
                RecordVecchio +
                static_cast<qsizetype>(LeggiInteroLE(file.NonLetti(), 2, 1)) * BloccoSatellite;
        }
        if (!file.Disponibili(lunghezza))
            return Lettura::Interrotta;
        record(file.NonLetti().first(lunghezza), dollaro);
        file.Avanza(lunghezza);
    }
    return Lettura::Completa;
}

// The whole seconds of a time, banker's rounding as the marks were written; times that are
// no number count as 0.
double SecondoIntero(double tempo) {
    return std::isfinite(tempo) ? std::nearbyint(tempo) : 0;
}

constexpr double SecondiSettimana = 604800;

// Seconds of the week read in file order made one count: each is moved next to the one
// before, so that a recording across the change of week goes on from 604799 s to 604800 s
// and not back to 0. A time that is no number is left out of the count.
class TempoContinuo {
  public:
    double operator()(double tempo) {
        tempo = TempoSettimanaVicino(tempo, Precedente);
        if (std::isfinite(tempo))
            Precedente = tempo;
        return tempo;
    }

  private:
    double Precedente = std::numeric_limits<double>::quiet_NaN();
};

// The marks as the epochs consult them: the last mark at or before an epoch's time, going
// through the list in order and stopping at the first later one, decides. The marks are
// placed in the week of the first epoch asked about, the epochs' times counted on from it.
// The running maximum of the marks' times finds that stop by bisection, whatever the list's
// order.
class MarcheEpoche {
  public:
    explicit MarcheEpoche(std::vector<MarcaCinematica> marche) : Marche(std::move(marche)) {}

    int NuovoStato(int stato, double tempoMarca) {
        const double t = SecondoIntero(Continuo(tempoMarca));
        if (Massimi.size() != Marche.size())
            Allinea(t);
        const auto fermo = std::upper_bound(Massimi.begin(), Massimi.end(), t);
        const auto passate = fermo - Massimi.begin();
        const bool cinematica = passate > 0 && Marche[passate - 1].Cinematica;
        return (stato & ~2) + (cinematica ? 2 : 0);
    }

  private:
    void Allinea(double primaEpoca) {
        double massimo = -std::numeric_limits<double>::infinity();
        for (const MarcaCinematica& m : Marche)
            Massimi.push_back(massimo =
                                  std::max(massimo, TempoSettimanaVicino(m.Tempo, primaEpoca)));
    }

    std::vector<MarcaCinematica> Marche;
    std::vector<double> Massimi;
    TempoContinuo Continuo;
};

// The sum of the bytes, eight at a time: each word's bytes are added in four 16-bit lanes,
// which hold the sums of up to 128 words before they are added up.
quint32 SommaByte(const char* dati, qsizetype quanti) {
    constexpr quint64 Pari = 0x00FF00FF00FF00FFull;
    quint32 somma = 0;
    qsizetype i = 0;
    while (quanti - i >= 8) {
        quint64 corsie = 0;
        for (int k = 0; k < 128 && quanti - i >= 8; ++k, i += 8) {
            quint64 parola;
            std::memcpy(&parola, dati + i, 8);
            corsie += (parola & Pari) + ((parola >> 8) & Pari);
        }
        for (int c = 0; c < 4; ++c)
            somma += static_cast<quint32>((corsie >> (16 * c)) & 0xFFFF);
    }
    for (; i < quanti; ++i)
        somma += static_cast<uint8_t>(dati[i]);
    return somma;
}

// The record with its new status and, in the "$" layout, its check sum made again.
void Marca(char* record, qsizetype lunghezza, bool dollaro, MarcheEpoche& marche) {
    const PosizioniCampi& c = dollaro ? CampiDollaro : CampiVecchi;
    if (lunghezza > c.Stato) {
        const EpocaGpb e = Decodifica(QByteArrayView(record, lunghezza), dollaro);
        record[c.Stato] = static_cast<char>(marche.NuovoStato(e.Stato, e.TempoMarca));
    }
    if (!dollaro || lunghezza < 8)
        return;
    const quint32 somma = SommaByte(record + 8, lunghezza - 8);
    record[6] = static_cast<char>(somma & 0xFF);
    record[7] = static_cast<char>((somma >> 8) & 0xFF);
}

QString ConEstensione(const QString& percorso, const char* estensione) {
    const QFileInfo info(percorso);
    return info.dir().filePath(info.completeBaseName() + QLatin1String(estensione));
}

bool Rifiuta(const char* testo, const QString& percorso) {
    MostraMessaggio(TraduciFormato(testo, {percorso}), MB_OK | MB_ICONERROR);
    return true;
}

} // namespace

double TempoSettimanaVicino(double tempo, double riferimento) {
    if (!std::isfinite(tempo) || !std::isfinite(riferimento))
        return tempo;
    return tempo + SecondiSettimana * std::round((riferimento - tempo) / SecondiSettimana);
}

bool LeggiEpocheGpb(const QString& percorso, const std::function<void(const EpocaGpb&)>& ognuna,
                    bool* completo) {
    const Lettura esito = PercorriGpb(
        percorso, [](QByteArrayView) {},
        [&](QByteArrayView record, bool dollaro) { ognuna(Decodifica(record, dollaro)); });
    if (completo)
        *completo = esito == Lettura::Completa;
    return esito != Lettura::NonAperta;
}

bool CalcolaPosizioneMediaGpb(const QString& percorso, MediaGpb& media) {
    if (!QFileInfo(percorso).isFile()) {
        Rifiuta("Impossibile elaborare il file GPB!\nFile %s non trovato", percorso);
        return false;
    }
    double tempoPrimaValida = 0;
    MediaPosizioni posizioni;
    qint64 valide = 0;
    double ultimoLetto = 0;
    bool primoTrovato = false;
    TempoContinuo continuo;
    PercorriGpb(
        percorso, [](QByteArrayView) {},
        [&](QByteArrayView record, bool dollaro) {
            EpocaGpb e = DecodificaPosizione(record, dollaro);
            e.TempoEpoca = continuo(e.TempoEpoca);
            const bool partecipa = e.Dollaro || e.Satelliti > 3;
            const bool valida =
                partecipa && (std::abs(e.Latitudine) >= 1e-7 || std::abs(e.Longitudine) >= 1e-7 ||
                              std::abs(e.Quota) >= 1e-7);
            if (valida) {
                if (valide == 0)
                    tempoPrimaValida = e.TempoEpoca;
                posizioni.Aggiungi(e.Latitudine, e.Longitudine, e.Quota);
                if (valide == 1) {
                    media.PrimoTempo = ultimoLetto;
                    primoTrovato = true;
                }
                ++valide;
            }
            ultimoLetto = e.TempoEpoca;
        });
    if (valide == 0) {
        Rifiuta("Nessuna epoca valida nel file %s", percorso);
        return false;
    }
    if (!primoTrovato)
        media.PrimoTempo = tempoPrimaValida;
    media.UltimoTempo = ultimoLetto;
    const auto [latitudine, longitudine, quota] = posizioni.Valore();
    media.Latitudine = latitudine;
    media.Longitudine = longitudine;
    media.Quota = quota;
    return true;
}

std::vector<MarcaCinematica> LeggiMarcheCinematiche(const QStringList& righe) {
    std::vector<MarcaCinematica> marche;
    int tipo = -1;
    const auto apre = [](const QString& riga, QLatin1String marca) {
        const qsizetype id = riga.indexOf(QLatin1String("ID: "));
        return id >= 0 && riga.indexOf(marca, id + 4) >= 0;
    };
    for (const QString& riga : righe) {
        if (apre(riga, QLatin1String("\"KINEMATIC_MARK\"")))
            tipo = 1;
        if (apre(riga, QLatin1String("\"STATIC_MARK\"")))
            tipo = 0;
        const qsizetype gtim = riga.toUpper().indexOf(QLatin1String("GTIM:"));
        if (tipo < 0 || gtim < 0)
            continue;
        // The time is the first word after "GTIM:", so that the ID may stand after it on the
        // same line.
        const QString dopo = riga.mid(gtim + 5).section(u':', 0, 0).simplified();
        bool numero = false;
        const double tempo = dopo.section(u' ', 0, 0).toDouble(&numero);
        if (numero && std::abs(tempo) < 2e9)
            marche.push_back({static_cast<int>(SecondoIntero(tempo)), tipo == 1});
        tipo = -1;
    }
    return marche;
}

bool ImpostaMarcheCinematicheGpb(const QString& percorso) {
    if (!QFileInfo(percorso).isFile())
        return Rifiuta("Impossibile elaborare il file GPB!\nFile %s non trovato", percorso);
    const QString stazione = ConEstensione(percorso, ".STA");
    QFile fileStazione(stazione);
    if (!fileStazione.open(QIODevice::ReadOnly))
        return Rifiuta("Impossibile elaborare il file STA!\nFile %s non trovato", stazione);
    MarcheEpoche marche(
        LeggiMarcheCinematiche(QString::fromLatin1(fileStazione.readAll()).split(u'\n')));
    fileStazione.close();

    // Written beside the GPB, so that the finished file takes its place in one rename.
    FileSostitutivo nuovo(percorso);
    QString errore;
    if (!nuovo.Apri(errore))
        return Rifiuta("Impossibile elaborare il file GPB!\n%s", errore);
    QByteArray uscita;
    uscita.reserve(BloccoScrittura + (1 << 16));
    bool scritto = true;
    qint64 contati = 0;
    const auto svuota = [&] {
        scritto = scritto && nuovo.Scrivi(uscita, errore);
        uscita.resize(0);
    };
    const Lettura esito = PercorriGpb(
        percorso, [&](QByteArrayView testata) { uscita.append(testata); },
        [&](QByteArrayView letto, bool dollaro) {
            const qsizetype inizio = uscita.size();
            uscita.append(letto);
            Marca(uscita.data() + inizio, letto.size(), dollaro, marche);
            if (uscita.size() >= BloccoScrittura)
                svuota();
            if (++contati % 1000 == 0)
                AggiornaFinestraAttesa(AttesaProgresso, static_cast<int>(contati / 1000) + 10, {});
        });
    svuota();
    if (esito != Lettura::Completa)
        return Rifiuta("Impossibile elaborare il file GPB!\nIl file %s è incompleto o danneggiato: "
                       "non è stato modificato",
                       percorso);
    if (!scritto || !nuovo.Concludi(errore))
        return Rifiuta("Impossibile elaborare il file GPB!\n%s", errore);
    const QString vecchio = ConEstensione(percorso, ".OLD");
    if (!QFile::rename(percorso, vecchio))
        return Rifiuta("Impossibile rinominare il file GPB in %s: il file GPB non è stato "
                       "modificato",
                       vecchio);
    if (!nuovo.Sostituisci(errore)) {
        QFile::rename(vecchio, percorso);
        return Rifiuta("Impossibile elaborare il file GPB!\n%s", errore);
    }
    return false;
}
