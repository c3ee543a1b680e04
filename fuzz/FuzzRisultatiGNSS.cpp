// Arbitrary bytes as the RINEX observation and navigation files of a recording and as the
// solution, status and station files of a post-processor run: the readers never fail, the
// counts hold together (a satellite list names as many satellites as it counts, never more
// than the ephemerides), every point is whole (a determined point's numbers are finite, its
// precisions the roots of its deviations), and the choice among runs and the report take
// whatever was read. The same bytes as the post-processor's own solution and status: the
// rewrite keeps only whole lines of 16 fields and "$DOP" lines of 8.
#include "Supporto.h"
#include "gnss/NBImpElabNBPP.h"

#include <QFile>

#include <cmath>
#include <tuple>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    InizializzaFuzzFile(argc, argv);
    return 0;
}

namespace {

void VerificaElenco(int satelliti, int effemeridi, const QString& elenco) {
    Verifica(satelliti <= effemeridi, "no more satellites than ephemerides");
    Verifica(elenco.isEmpty() ? satelliti == 0 : elenco.count(u'-') + 1 == satelliti,
             "the list names every satellite counted");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 65536)
        return 0;
    Prepara();
    const QByteArray byte = Byte(dati, dimensione);
    const InfoRinex info =
        LeggiInfoRinex(ScriviFileFuzz("R.OBS", byte), ScriviFileFuzz("R.NAV", byte),
                       ScriviFileFuzz("R.GNAV", byte));
    Verifica(info.Epoche >= 0, "epochs are counted from 0");
    VerificaElenco(info.SatellitiGPS, info.EffemeridiGPS, info.ElencoGPS);
    VerificaElenco(info.SatellitiGlonass, info.EffemeridiGlonass, info.ElencoGlonass);
    DatiStatistica base{CartellaFuzz() + "R.OBS", info, std::nullopt};
    Verifica(TestoStatisticheBaseRover("F", base, base).endsWith("\n\n"),
             "the statistics end with an empty line");

    const QString grezza = ScriviFileFuzz("J.rtk", byte);
    const double riferimento[3] = {4420979.3984, 713667.0750, 4526555.1525};
    QString errore;
    Verifica(RiscriviSoluzioneElaborazione(grezza, grezza, CartellaFuzz() + "W.POS", riferimento, 2,
                                           errore),
             "the rewrite of readable files succeeds");
    for (const auto& [file, campi, separatore] :
         {std::tuple{QStringLiteral("W.POS"), 16, '\xA7'},
          std::tuple{QStringLiteral("W.POS.STAT"), 8, ','}}) {
        QFile riscritto(CartellaFuzz() + file);
        Verifica(riscritto.open(QIODevice::ReadOnly), "the rewrite is written");
        while (!riscritto.atEnd()) {
            const QByteArray riga = riscritto.readLine().trimmed();
            Verifica(riga.startsWith('%') || riga.count(separatore) + 1 == campi,
                     "every rewritten line is whole");
        }
    }

    const QString pos = ScriviFileFuzz("J.POS", byte);
    ScriviFileFuzz("J.POS.STAT", byte);
    const QString sta = ScriviFileFuzz("R.Sta", byte);
    std::vector<ElaborazioneGPS> elaborazioni;
    for (const int sorgente : {0, 2}) {
        OpzioniRisultati opzioni;
        opzioni.Sorgente = sorgente;
        opzioni.FormatoSoluzione = sorgente == 0 ? 1 : 2;
        int scartate = 0;
        ElaborazioneGPS e;
        e.Punti = LeggiRisultatiElaborazione(pos, sta, opzioni, scartate);
        Verifica(scartate >= 0, "lines skipped are counted from 0");
        for (const RPtGPS& p : e.Punti) {
            if (!p.Determinato)
                continue;
            Verifica(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z),
                     "a determined point has finite coordinates");
            Verifica(p.PrecisioneSpaziale >= p.PrecisionePlanimetrica ||
                         !std::isfinite(p.PrecisioneSpaziale),
                     "the spatial precision is at least the plan precision");
        }
        elaborazioni.push_back(std::move(e));
    }
    const std::size_t primi = elaborazioni[0].Punti.size();
    ScegliMiglioreElaborazione(elaborazioni);
    Verifica(elaborazioni[0].Punti.size() == primi, "the choice keeps the first run's points");
    Verifica(RigheRapportoElaborazione(elaborazioni[0].Punti).size() ==
                 static_cast<qsizetype>(primi) + 2,
             "the report holds a line per point");
    return 0;
}
