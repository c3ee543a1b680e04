// Arbitrary bytes as a raw receiver recording, read as an OEM (".OEM") and as a SuperStar II
// (".LOG") recording, and as the receiver description and configuration beside it: the reader
// never reads past the end, an OEM date and time it returns is a real moment in the form the
// hourly file names use, the first and the last fix come together and the first with its
// position, and the kind of the recording is one of those the import knows.
#include "Supporto.h"
#include "gnss/NBImpElabGrafNav.h"

#include <utility>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    InizializzaFuzzFile(argc, argv);
    return 0;
}

namespace {

bool Cifre(const QString& testo, qsizetype quante) {
    if (testo.size() != quante)
        return false;
    for (const QChar c : testo)
        if (!c.isDigit())
            return false;
    return true;
}

// A fix is a time with its position: first and last fix both or neither, the first with its
// position, and a position only with them.
void VerificaFix(const TestataRegistrazione& t) {
    Verifica(t.PrimaData.isEmpty() == t.UltimaData.isEmpty(), "first and last fix together");
    Verifica(t.PrimaData.isEmpty() == t.Latitudine.isEmpty(), "a first fix has its position");
}

void VerificaOEM(const TestataRegistrazione& t, bool oraLunga) {
    for (const auto& [data, ora] :
         {std::pair(t.PrimaData, t.PrimaOra), std::pair(t.UltimaData, t.UltimaOra)}) {
        Verifica(data.isEmpty() == ora.isEmpty(), "a date comes with its time");
        if (data.isEmpty())
            continue;
        Verifica(Cifre(data, 8) && Cifre(ora, oraLunga ? 6 : 2), "dates yyyymmdd, times hh(mmss)");
        Verifica(DataOraValida(data.left(4), data.mid(4, 2), data.mid(6, 2),
                               oraLunga ? ora.mid(4, 2) : QStringLiteral("00"),
                               oraLunga ? ora.mid(2, 2) : QStringLiteral("00"), ora.left(2)),
                 "an OEM time read is a real moment");
    }
    Verifica(t.Latitudine.isEmpty() == t.Longitudine.isEmpty() &&
                 t.Latitudine.isEmpty() == t.Quota.isEmpty(),
             "a position is whole");
    VerificaFix(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 65536)
        return 0;
    Prepara();
    const QByteArray byte = Byte(dati, dimensione);
    const QString oem = ScriviFileFuzz("ROVER_1_2.OEM", byte);
    for (const bool oraLunga : {false, true})
        VerificaOEM(LeggiTestataRegistrazione(oem, oraLunga), oraLunga);
    const QString log = ScriviFileFuzz("ROVER.LOG", byte);
    VerificaFix(LeggiTestataRegistrazione(log, true));

    // The same bytes as the description and the configuration of the recordings.
    ScriviFileFuzz("ROVER.INI", byte);
    ScriviFileFuzz("ROVER_1.INI", byte);
    ScriviFileFuzz("ROVER.IN", byte);
    for (const QString& percorso : {oem, log}) {
        const int tipo = TipoRegistrazioneGPS(percorso);
        Verifica(tipo == RegistrazioneSuperStar || tipo == RegistrazioneOEM,
                 "a raw recording is SuperStar II or OEM");
    }

    // The decoders at every place of the bytes, the ends included.
    for (qsizetype i = -2; i < byte.size() + 2; i += 7) {
        Verifica(LeggiInteroLE(byte, i, 0) == 0, "no bytes read as 0");
        const quint64 due = LeggiInteroLE(byte, i, 2);
        Verifica(due < 65536, "two bytes stay below 65536");
        LeggiRealeIEEE(byte, i, 8);
        LeggiRealeIEEE(byte, i, 4);
    }
    return 0;
}
