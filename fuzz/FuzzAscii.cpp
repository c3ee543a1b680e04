// Arbitrary bytes as a file of survey points for the ASCII import, and as its settings. The
// input is: one byte choosing the layout, one byte of page options (clear the job, duplicate
// lookup, name the unnamed points, a new model), one byte n, then n bytes that stand as ZOV.ini
// and in front of the shipped STRUCT.INF (so that they override its layouts), and the rest as
// the file. The file is read by the layout's pass alone, then imported into a scratch job
// restored before every input. Nothing may crash; a line the pass refuses never becomes a
// point; every point read is placed, updated or refused; the job keeps every point it held
// unless the input asked to clear it, and an import that changed nothing left the points
// table byte for byte as it was.
#include "Supporto.h"
#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/points/VELEditaInputPuntiAscii.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <set>

namespace {

const QString Lavoro = QStringLiteral("FUZZ");

QByteArray Contenuto(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString CartellaLavori() {
    return CartellaFuzz() + "Dati/";
}

QString CartellaOriginali() {
    return CartellaFuzz() + "Originali/";
}

QByteArray& StrutturaDistribuita() {
    static QByteArray struttura;
    return struttura;
}

// The scratch job: three points in its first model, its tables copied aside.
void CreaLavoroFuzz() {
    ScriviFileFuzz("STRUCT.INF", StrutturaDistribuita());
    QString percorso = CartellaLavori() + Lavoro + ".VEW";
    Verifica(CreaLavoro(nullptr, percorso) == 0, "the scratch job is made");
    Tabella punti;
    Verifica(punti.Apri(percorso), "the scratch job opens");
    const struct {
        const char* Nome;
        double Est, Nord, Quota;
    } iniziali[] = {{"A", 100, 200, 10}, {"B", 100.5, 200.25, 11}, {"C", 1, 2, 999999.999}};
    for (const auto& p : iniziali) {
        const int r = punti.Aggiungi();
        punti.ScriviTesto(r, "NUM", QString::fromLatin1(p.Nome));
        punti.ScriviReale(r, "EST", p.Est);
        punti.ScriviReale(r, "NORD", p.Nord);
        punti.ScriviReale(r, "QUOTA1", p.Quota);
    }
    punti.Chiudi();
    QDir().mkpath(CartellaOriginali());
    for (const QString& f : QDir(CartellaLavori()).entryList(QDir::Files))
        QFile::copy(CartellaLavori() + f, CartellaOriginali() + f);
}

void RipristinaLavoro() {
    for (const QString& f : QDir(CartellaOriginali()).entryList(QDir::Files)) {
        QFile::remove(CartellaLavori() + f);
        QFile::copy(CartellaOriginali() + f, CartellaLavori() + f);
    }
}

// The points and refusals of a pass alone.
struct Raccolta : RicevitorePuntiAscii {
    bool Punto(const PuntoAscii& p) override {
        Verifica(std::isfinite(p.Est) && std::isfinite(p.Nord) && std::isfinite(p.Quota),
                 "a point read has finite coordinates");
        Righe.insert(p.Riga);
        ++Punti;
        return true;
    }
    void Rifiuta(const RigaScartata& riga) override { Rifiutate.insert(riga.Riga), ++Rifiuti; }

    std::set<int> Righe, Rifiutate;
    int Punti = 0, Rifiuti = 0;
};

QStringList NomiPunti(const Tabella& punti, int quanti) {
    QStringList nomi;
    for (int r = 0; r < quanti && r < punti.ContaRecord(); ++r)
        nomi.append(punti.LeggiTesto(r, "NUM"));
    return nomi;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication applicazione(*argc, *argv);
    // The scratch job in memory where the system offers it: the table layer syncs each
    // rewrite to the disk, which would hold the target to a few inputs a second.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    InizializzaFuzz();
    StatoCAD.CartellaProgramma = CartellaFuzz();
    StatoCAD.CartellaTemporanea = CartellaFuzz() + "Tmp/";
    StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
    GlobaliLavoro.CartellaLavori = CartellaLavori();
    QDir().mkpath(CartellaLavori());
    QDir().mkpath(StatoCAD.CartellaTemporanea);
    QDir().mkpath(CartellaFuzz() + "Rilievi");
    StrutturaDistribuita() = Contenuto(CartellaDefaultProgramma() + "STRUCT.INF");
    CreaLavoroFuzz();
    GlobaliLavoro.NomeLavoro = Lavoro;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione < 3 || dimensione > 65536)
        return 0;
    Prepara();
    const std::span<const FormatoInputAscii> formati = FormatiInputAscii();
    const int codice = formati[dati[0] % formati.size()].Codice;
    const uint8_t opzioni = dati[1];
    const size_t lunghezza = std::min<size_t>(dati[2], dimensione - 3);
    const QByteArray impostazioni = Byte(dati + 3, lunghezza);
    const QByteArray file = Byte(dati + 3 + lunghezza, dimensione - 3 - lunghezza);
    ScriviFileFuzz("ZOV.ini", impostazioni);
    ScriviFileFuzz("STRUCT.INF", impostazioni + "\r\n" + StrutturaDistribuita());
    ScriviFileFuzz("Rilievi/punti.txt", file);
    RipristinaLavoro();

    // The pass alone.
    StagingAscii staging;
    Raccolta raccolta;
    if (CaricaStagingAscii(codice, file, staging)) {
        ParametriLetturaAscii parametri;
        parametri.PuntoSenzaNum = opzioni & 4;
        parametri.Impostazioni = LeggiImpostazioniInputAscii();
        parametri.Leica = LeggiImpostazioniLeica();
        if (ControllaParametriLettura(codice, parametri.Impostazioni).isEmpty())
            LeggiPuntiAscii(codice, staging, parametri, raccolta);
    }
    for (const int riga : raccolta.Rifiutate)
        Verifica(!raccolta.Righe.contains(riga), "a refused line never becomes a point");

    // The import into the scratch job.
    const QString vew = CartellaLavori() + Lavoro + ".VEW";
    const QByteArray prima = Contenuto(vew);
    RichiestaInputAscii richiesta;
    richiesta.Codice = codice;
    richiesta.Cartella = CartellaFuzz() + "Rilievi/";
    richiesta.File = "punti.txt";
    richiesta.CancellaDati = opzioni & 1;
    richiesta.EliminaDoppi = opzioni & 2;
    richiesta.PuntoSenzaNum = opzioni & 4;
    richiesta.Strato = opzioni & 8 ? QString() : QStringLiteral("QUOTA1");
    Tabella punti;
    Verifica(punti.Apri(vew), "the scratch job opens");
    const QStringList nomiPrima = NomiPunti(punti, punti.ContaRecord());
    const RisultatoInputAscii r = ImportaFileAscii(punti, richiesta);
    Verifica(punti.Aperta(), "the points table stays open");
    if (!r.Modificato) {
        punti.Chiudi();
        Verifica(Contenuto(vew) == prima,
                 "an import that changed nothing left the table as it was");
        return 0;
    }
    const int tenuti = richiesta.CancellaDati ? 0 : int(nomiPrima.size());
    Verifica(punti.ContaRecord() == tenuti + r.Resoconto.Nuovi,
             "the table holds its points and the new ones");
    for (int riga = 0; riga < punti.ContaRecord(); ++riga)
        Verifica(std::isfinite(punti.LeggiReale(riga, "EST")) &&
                     std::isfinite(punti.LeggiReale(riga, "NORD")),
                 "every point has finite coordinates");
    // Only the geocentric layouts rename a point they find.
    if (codice != 20 && codice != 21)
        Verifica(NomiPunti(punti, tenuti) == nomiPrima.mid(0, tenuti),
                 "the points the job held keep their names");
    const int letti = r.Resoconto.Nuovi + r.Resoconto.Aggiornati + int(r.Resoconto.Scartate.size());
    if (codice >= 17 && codice <= 19)
        Verifica(letti <= raccolta.Punti + raccolta.Rifiuti, "no point comes from nowhere");
    else
        Verifica(letti == raccolta.Punti + raccolta.Rifiuti,
                 "every point read is placed, updated or refused");
    punti.Chiudi();
    return 0;
}
