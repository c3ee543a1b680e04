// The program the triangulation kill test stops: it makes a job whose boundary lines partly run
// East to West and whose triangle table holds an old triangle, or opens it, putting right what
// an interrupted change left as the program does when a job is made current, and runs
// "ELABORA TRIANGOLI" on all models with the optimisation, answering Sì to the question on the
// old triangles, always from the job as it was made.
//
//   zovtriangoli crea <cartella> <punti>    the job GRANDE in <cartella>/Dati: about that many
//                                           points on a grid shaken a little inside, QUOTA1,
//                                           its perimeter as boundary lines counter-clockwise
//                                           (the northern side runs East to West), one old
//                                           triangle; a copy of its tables in
//                                           <cartella>/Originale
//   zovtriangoli apri <cartella>            opens GRANDE and says what it found (below)
//   zovtriangoli elabora|senza|passaggi <cartella> [passo]
//                                           opens the job, says what it found, puts its tables
//                                           back as made, writes PRONTO, then runs the
//                                           triangulation: "senza" without the optimisation,
//                                           "passaggi" ended as a kill would between the
//                                           optimisation's first pass and its second;
//                                           with `passo` the process ends at that file step of
//                                           the jobs folder, as a kill would
//
// What an opening says, one line each: "MESSAGGIO <text>" for each message the opening showed
// and "AVANZI <n>", the temporary files, commit records and announcements left in the jobs
// folder. Exit status 1 when the job could not be opened. The tables themselves the test reads
// from outside.
#include "LavoroInterrotto.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELFunzioni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdlib>

namespace {

QString Originale() {
    return StatoCAD.CartellaProgramma + "Originale/";
}

const char* const Tabelle[] = {".vew", ".vec", ".vet"};

// Ends the process, as a kill would, once the optimisation's first pass has counted its swaps,
// before the next.
class InterfacciaPassaggi : public InterfacciaScriptata {
  public:
    void MostraBarraProgresso(const DatiBarraProgresso& dati) override {
        InterfacciaScriptata::MostraBarraProgresso(dati);
        if (Uccidi && dati.Titolo == "Ottimizzazione triangoli" &&
            dati.TestoBarra1.startsWith("Totale triangoli modificati"))
            std::_Exit(CodiceUscitaGuasto);
    }
    bool Uccidi = false;
};

QString Nome(int i, int j) {
    return QStringLiteral("P%1_%2").arg(i).arg(j);
}

// A shake of the grid inside, the same at every run: the front's triangles leave the
// optimisation swaps to make.
double Scossa(int i, int j, int asse) {
    return ((i * 7919 + j * 104729 + asse * 31) % 61) / 100.0 - 0.3;
}

bool ScriviLinea(Tabella& linee, int ia, int ja, int ib, int jb, double x0, double y0) {
    const int r = linee.Aggiungi();
    return linee.ScriviTesto(r, "PA", Nome(ia, ja)) && linee.ScriviTesto(r, "PB", Nome(ib, jb)) &&
           linee.ScriviReale(r, "XA", x0 + ia) && linee.ScriviReale(r, "YA", y0 + ja) &&
           linee.ScriviReale(r, "XB", x0 + ib) && linee.ScriviReale(r, "YB", y0 + jb) &&
           linee.ScriviTesto(r, "TPL", "C") && linee.ScriviTesto(r, "QUOTA", "QUOTA1");
}

// National-grid coordinates, as a surveyor's job has them.
constexpr double Est0 = 1500000, Nord0 = 5000000;

bool Crea(int quanti) {
    if (!CreaTabelleLavoro({{"PUNTI", ".vew"}, {"CONTORNI", ".vec"}, {"TRIANGOLI", ".vet"}}))
        return false;
    const int lato = std::max(3, int(std::lround(std::sqrt(double(quanti)))));
    Tabella punti, linee, triangoli;
    if (!punti.Apri(FileLavoro(".vew")) || !linee.Apri(FileLavoro(".vec")) ||
        !triangoli.Apri(FileLavoro(".vet")))
        return false;
    for (int j = 0; j < lato; ++j)
        for (int i = 0; i < lato; ++i) {
            const bool bordo = i == 0 || j == 0 || i == lato - 1 || j == lato - 1;
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", Nome(i, j));
            punti.ScriviReale(r, "EST", Est0 + i + (bordo ? 0 : Scossa(i, j, 0)));
            punti.ScriviReale(r, "NORD", Nord0 + j + (bordo ? 0 : Scossa(i, j, 1)));
            punti.ScriviReale(r, "QUOTA1", 100 + 0.05 * i + 0.03 * j + (i * j % 5) * 0.1);
        }
    const int u = lato - 1;
    bool scritte = true;
    for (int i = 0; i < u; ++i)
        scritte = scritte && ScriviLinea(linee, i, 0, i + 1, 0, Est0, Nord0) &&
                  ScriviLinea(linee, u - i, u, u - i - 1, u, Est0, Nord0);
    for (int j = 0; j < u; ++j)
        scritte = scritte && ScriviLinea(linee, u, j, u, j + 1, Est0, Nord0) &&
                  ScriviLinea(linee, 0, u - j, 0, u - j - 1, Est0, Nord0);
    const int r = triangoli.Aggiungi();
    scritte = scritte && triangoli.ScriviTesto(r, "VERTICE_A", Nome(0, 0)) &&
              triangoli.ScriviTesto(r, "VERTICE_B", Nome(1, 0)) &&
              triangoli.ScriviTesto(r, "VERTICE_C", Nome(0, 1)) &&
              triangoli.ScriviTesto(r, "QUOTA", "QUOTA1");
    if (!scritte || !punti.Chiudi() || !linee.Chiudi() || !triangoli.Chiudi() ||
        !QDir().mkpath(Originale()))
        return false;
    for (const char* e : Tabelle)
        if (!QFile::copy(RisolviPercorso(FileLavoro(e)), Originale() + LavoroInterrotto + e))
            return false;
    return true;
}

// The job's tables as Crea made them, the record of a run gone.
bool RimettiOriginale() {
    for (const char* e : Tabelle) {
        const QString tabella = RisolviPercorso(FileLavoro(e));
        if (!QFile::remove(tabella) || !QFile::copy(Originale() + LavoroInterrotto + e, tabella))
            return false;
    }
    QFile::remove(FileImpostazioniLavoro());
    return true;
}

bool Apri(const InterfacciaScriptata& interfaccia) {
    const bool aperto = ApriLavoroInterrotto(interfaccia);
    ScriviAvanzi();
    return aperto;
}

void Impostazioni(bool ottimizza) {
    FileIni ini(FileImpostazioniRilievo());
    ini.ScriviTesto("ELABORA_TRIANGOLI", "TuttiStrati", "0");
    ini.ScriviTesto("ELABORA_TRIANGOLI", "AggiornaGrafica", "0");
    ini.ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", ottimizza ? "1" : "0");
    ini.ScriviTesto("ELABORA_TRIANGOLI", "OptimTriangleFactor", "2.00");
    ini.ScriviTesto("ELABORA_TRIANGOLI", "OptimIteration", "0");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication applicazione(argc, argv);
    const QStringList argomenti = applicazione.arguments();
    InterfacciaPassaggi interfaccia;
    if (!AvviaProgrammaInterrotto(
            argomenti, "zovtriangoli crea|apri|elabora|senza|passaggi <cartella> [punti|passo]",
            interfaccia))
        return 2;
    const QString comando = argomenti[1];
    if (comando == "crea")
        return Crea(argomenti.value(3).toInt()) ? 0 : 1;
    if (!Apri(interfaccia))
        return 1;
    if (comando == "apri")
        return 0;
    if (!RimettiOriginale())
        return 1;
    Impostazioni(comando != "senza");
    interfaccia.Messaggi.clear();
    interfaccia.Risposte.enqueue(IDYES); // the old triangles go
    interfaccia.Uccidi = comando == "passaggi";
    ImpostaSincronizzazione(false);
    if (const int passo = argomenti.value(3).toInt(); passo > 0)
        ProgrammaGuasto(passo, ModoGuasto::Uscita, GlobaliLavoro.CartellaLavori);
    Scrivi("PRONTO");
    const int codice = EseguiTriangolazione(-2);
    for (const auto& messaggio : interfaccia.Messaggi)
        Scrivi("MESSAGGIO " + QString(messaggio.Testo).replace('\n', ' '));
    return codice == ElaborazioneFinita ? 0 : 1;
}
