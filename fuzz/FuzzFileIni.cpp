// Arbitrary bytes as a settings file: the same bytes stand as CAD.INI, ZOV.ini and
// STRUCT.INF of the program folder. Every section and key reads with every typed reader; a
// key written reads back and leaves every other value as it was; the drawing engine's and
// the survey's settings load; the tables of STRUCT.INF are created or refused with a message.
#include "Supporto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "platform/FileIni.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELDatiGenerali.h"
#include "survey/jobs/VELFunzioni.h"

#include <QCoreApplication>
#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    StatoCAD.CartellaProgramma = CartellaFuzz();
    StatoCAD.CartellaTipi = CartellaFuzz() + "Tipi/";
    StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
    GlobaliLavoro.CartellaProgramma = CartellaFuzz();
    QDir(CartellaFuzz()).mkpath("Tabelle");
    return 0;
}

namespace {

// Every value of the file, by section and key, as the first match reads it.
QList<std::pair<QStringList, QString>> Valori(const FileIni& ini) {
    QList<std::pair<QStringList, QString>> valori;
    for (const QString& sezione : ini.LeggiSezioni()) {
        Verifica(ini.EsisteSezione(sezione), "a listed section exists");
        for (const QString& chiave : ini.LeggiChiavi(sezione)) {
            Verifica(ini.EsisteChiave(sezione, chiave), "a listed key exists");
            valori.append({{sezione, chiave}, ini.LeggiTesto(sezione, chiave)});
            ini.LeggiIntero(sezione, chiave, 7);
            ini.LeggiBooleano(sezione, chiave, true);
            ini.LeggiReale(sezione, chiave, 0.5);
            qint64 intero = 0;
            ConvertiInteroIni(ini.LeggiTesto(sezione, chiave), intero);
        }
    }
    return valori;
}

void ScriviERileggi(const QString& percorso, const QString& sezione) {
    const QString chiave = QStringLiteral("ChiaveFuzz");
    const auto prima = Valori(FileIni(percorso));
    FileIni ini(percorso);
    if (!ini.ScriviIntero(sezione, chiave, -42))
        return;
    const FileIni riletto(percorso);
    Verifica(riletto.LeggiIntero(sezione, chiave, 0) == -42, "a written key reads back");
    for (const auto& [nome, valore] : prima) {
        if (nome[1].compare(chiave, Qt::CaseInsensitive) == 0)
            continue;
        Verifica(riletto.LeggiTesto(nome[0], nome[1]) == valore,
                 "writing a key leaves the other values alone");
    }
    FileIni(percorso).EliminaChiave(sezione, chiave);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 4096)
        return 0;
    Prepara();
    const QByteArray byte = Byte(dati, dimensione);
    const QString percorso = ScriviFileFuzz("PROVA.INI", byte);
    const FileIni ini(percorso);
    const QStringList sezioni = ini.LeggiSezioni();
    ScriviERileggi(percorso, sezioni.isEmpty() ? QStringLiteral("FUZZ") : sezioni.front());

    ScriviFileFuzz("CAD.INI", byte);
    CaricaImpostazioniDisegno();
    CaricaImpostazioniAvvio();

    ScriviFileFuzz("ZOV.ini", byte);
    CaricaColoriContDisc();

    ScriviFileFuzz("STRUCT.INF", byte);
    LunghezzeDatiGenerali();
    for (qsizetype i = 0; i < std::min<qsizetype>(sezioni.size(), 2); ++i) {
        const int esito = CreaTabellaDaStruct(sezioni[i], CartellaFuzz() + "Tabelle/T.VEW");
        Verifica(esito == 0 || !InterfacciaFuzz().Messaggi.isEmpty(),
                 "a table not created is reported");
    }
    return 0;
}
