// The program the tool kill test stops: it makes a job of two elevation models, or opens it,
// putting right what an interrupted change left as the program does when a job is made current,
// and runs one of three changes on it, each of which the test stops at every file step and
// kills at random moments:
//   - the projection of the two models in the job itself, as the earthwork analyses make it,
//     from the job as it was made (put back first, its points and triangles, when a run
//     before projected it);
//   - the fusion of the two models into the new job FUSO (taken away first when a run before
//     left it), as "&FUSIONE DI MODELLI" makes it;
//   - the shift of the survey by 1000 m East, or back, through the point tools' commit of the
//     points, lines and triangles together, as the advanced point tools do;
//   - a save of the points editor, its backups taken first and dropped after Ok: a blank row
//     inserted in the middle of the table, or deleted again; every elevation of the first
//     model raised by 50 m, or lowered again; the first model duplicated with its notes into
//     a new model, or that model removed again.
// Every change goes between two states, so that the test can tell the old from the new.
//
//   zovstrumenti crea <cartella> <punti>     the job GRANDE in <cartella>/Dati: a square grid
//                                            of about that many points, QUOTA1 and QUOTA2, each
//                                            model's triangles cut along other diagonals, a
//                                            line between every two neighbours of a row;
//                                            a copy of its points and triangles in
//                                            <cartella>/Originale
//   zovstrumenti apri <cartella>             opens GRANDE, and FUSO when the jobs archive lists
//                                            it, and says what it found (below)
//   zovstrumenti proietta|fondi|sposta|riga|quote|colonna <cartella> [passo]
//                                            opens the job, says what it found, writes PRONTO,
//                                            then makes the change once; with `passo` the process
//                                            ends at that file step of the jobs folder, as a
//                                            kill would
//
// What an opening says, one line each: "MESSAGGIO <text>" for each message the openings showed,
// "MANCANTI <job> <n>" the triangle and line vertex names of the job that are no point of it
// (the references the job check reports) and "AVANZI <n>", the temporary files and commit
// records left in the jobs folder. Exit status 1 when a job could not be opened. The tables
// themselves the test reads from outside.
#include "LavoroInterrotto.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/jobs/VELVerificaLavori.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELOpzioniAvanzatePunti.h"
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>

namespace {

const QString LavoroFuso = QStringLiteral("FUSO");

QString Originale() {
    return StatoCAD.CartellaProgramma + "Originale/";
}

// Where the shift takes the survey and back: the grid starts 1000 m East.
constexpr double OrigineEst = 1000, Spostamento = 1000;
constexpr double Innalzamento = 50;

double Quota1(int i, int j) {
    return 100 + 0.05 * i + 0.03 * j + (i * j % 5) * 0.1;
}

double Quota2(int i, int j) {
    return 101 - 0.02 * i + 0.04 * j + ((i + 2 * j) % 7) * 0.1;
}

bool ScriviTriangolo(Tabella& triangoli, const QString& modello,
                     const std::array<std::pair<int, int>, 3>& vertici, int lato,
                     double (*quota)(int, int)) {
    const int r = triangoli.Aggiungi();
    bool scritto = triangoli.ScriviTesto(r, "QUOTA", modello);
    for (int v = 0; v < 3; ++v) {
        const QString s(QChar('A' + v));
        const auto [i, j] = vertici[size_t(v)];
        scritto =
            scritto &&
            triangoli.ScriviTesto(r, "VERTICE_" + s, "P" + QString::number(j * lato + i + 1)) &&
            triangoli.ScriviReale(r, "X" + s, OrigineEst + i) &&
            triangoli.ScriviReale(r, "Y" + s, 5000 + j) &&
            triangoli.ScriviReale(r, "Z" + s, quota(i, j));
    }
    return scritto;
}

// A grid of one-metre squares, the points P1, P2 ... row by row; QUOTA1 cuts each square along
// one diagonal, QUOTA2 along the other, so that the fusion cuts every triangle.
bool Crea(int quanti) {
    if (!QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                     StatoCAD.CartellaProgramma + "STRUCT.INF"))
        return false;
    QString percorso = FileLavoro(".vew");
    if (CreaLavoro(nullptr, percorso) != 0)
        return false;
    const int lato = std::max(2, int(std::lround(std::sqrt(double(quanti)))));
    Tabella punti, triangoli, linee;
    if (!punti.Apri(FileLavoro(".vew")) ||
        AggiungiModelloPunti(punti, LavoroInterrotto, true, 0, QuotaSconosciuta) >= 0 ||
        !triangoli.Apri(FileLavoro(".vet")) || !linee.Apri(FileLavoro(".vec")))
        return false;
    for (int j = 0; j < lato; ++j)
        for (int i = 0; i < lato; ++i) {
            const int r = punti.Aggiungi();
            punti.ScriviTesto(r, "NUM", "P" + QString::number(r + 1));
            punti.ScriviReale(r, "EST", OrigineEst + i);
            punti.ScriviReale(r, "NORD", 5000 + j);
            punti.ScriviReale(r, "QUOTA1", Quota1(i, j));
            punti.ScriviReale(r, "QUOTA2", Quota2(i, j));
        }
    for (int j = 0; j + 1 < lato; ++j)
        for (int i = 0; i + 1 < lato; ++i) {
            const bool scritti =
                ScriviTriangolo(triangoli, "QUOTA1", {{{i, j}, {i + 1, j}, {i + 1, j + 1}}}, lato,
                                Quota1) &&
                ScriviTriangolo(triangoli, "QUOTA1", {{{i, j}, {i + 1, j + 1}, {i, j + 1}}}, lato,
                                Quota1) &&
                ScriviTriangolo(triangoli, "QUOTA2", {{{i, j}, {i + 1, j}, {i, j + 1}}}, lato,
                                Quota2) &&
                ScriviTriangolo(triangoli, "QUOTA2", {{{i + 1, j}, {i + 1, j + 1}, {i, j + 1}}},
                                lato, Quota2);
            if (!scritti)
                return false;
            const int r = linee.Aggiungi();
            linee.ScriviTesto(r, "PA", "P" + QString::number(j * lato + i + 1));
            linee.ScriviTesto(r, "PB", "P" + QString::number(j * lato + i + 2));
            linee.ScriviReale(r, "XA", OrigineEst + i);
            linee.ScriviReale(r, "YA", 5000 + j);
            linee.ScriviReale(r, "XB", OrigineEst + i + 1);
            linee.ScriviReale(r, "YB", 5000 + j);
            linee.ScriviTesto(r, "TPL", "D");
            linee.ScriviTesto(r, "QUOTA", "QUOTA1");
        }
    if (!punti.Chiudi() || !triangoli.Chiudi() || !linee.Chiudi() || !QDir().mkpath(Originale()))
        return false;
    for (const char* e : {".vew", ".vet"})
        if (!QFile::copy(RisolviPercorso(FileLavoro(e)), Originale() + LavoroInterrotto + e))
            return false;
    return true;
}

// The job's points and triangles as Crea made them, before any projection.
bool RimettiOriginale() {
    for (const char* e : {".vew", ".vet"}) {
        const QString tabella = RisolviPercorso(FileLavoro(e));
        if (!QFile::remove(tabella) || !QFile::copy(Originale() + LavoroInterrotto + e, tabella))
            return false;
    }
    return true;
}

bool FusoInArchivio() {
    Tabella archivio;
    return archivio.Apri(ArchivioLavori()) && RigaLavoroInArchivio(archivio, LavoroFuso) >= 0;
}

bool Apri(const InterfacciaScriptata& interfaccia) {
    bool aperto = RecuperaLavoro(LavoroInterrotto);
    const bool fuso = FusoInArchivio();
    if (fuso)
        aperto = RecuperaLavoro(LavoroFuso) && aperto;
    for (const auto& messaggio : interfaccia.Messaggi)
        Scrivi("MESSAGGIO " + QString(messaggio.Testo).replace('\n', ' '));
    QStringList lavori{LavoroInterrotto};
    if (fuso)
        lavori << LavoroFuso;
    for (const QString& lavoro : lavori) {
        QStringList righe;
        Scrivi(QStringLiteral("MANCANTI %1 %2")
                   .arg(lavoro)
                   .arg(ControllaRiferimentiPunti(GlobaliLavoro.CartellaLavori + lavoro, righe)));
    }
    ScriviAvanzi();
    return aperto;
}

bool Proietta() {
    return ProiettaModelli("QUOTA1", "QUOTA2", 2) == ProiezioneFatta;
}

bool Fondi(InterfacciaScriptata& interfaccia) {
    // Not made current: the next run opens GRANDE again.
    interfaccia.Risposte.enqueue(IDNO);
    return ProiettaModelliScelti({LavoroFuso, "QUOTA1", "QUOTA2"}, 1) == ProiezioneFatta;
}

// The shift as the point tools make it: the tool on the open tables, then the three tables in
// one commit.
bool Sposta() {
    Tabella punti, linee, triangoli;
    if (!punti.Apri(FileLavoro(".vew")) || !linee.Apri(FileLavoro(".vec")) ||
        !triangoli.Apri(FileLavoro(".vet")))
        return false;
    EstensionePiano attuale{1e300, -1e300, 1e300, -1e300};
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        const double e = punti.LeggiReale(r, "EST"), n = punti.LeggiReale(r, "NORD");
        attuale = {std::min(attuale.MinEst, e), std::max(attuale.MaxEst, e),
                   std::min(attuale.MinNord, n), std::max(attuale.MaxNord, n)};
    }
    SpostaStiraPiano mossa;
    mossa.Sposta = true;
    mossa.SpostaEst = attuale.MinEst < OrigineEst + Spostamento / 2 ? Spostamento : -Spostamento;
    if (!ApplicaSpostaStira(punti, &linee, &triangoli, attuale, mossa))
        return false;
    TransazioneLavoro transazione(LavoroInterrotto, "Sposta/Stira");
    transazione.Aggiungi(punti);
    transazione.Aggiungi(linee);
    transazione.Aggiungi(triangoli);
    return transazione.Conferma();
}

enum class SalvataggioEditor { Riga, Quote, Colonna };

// One save of the points editor between the taking of its backups and Ok.
bool Editor(SalvataggioEditor salvataggio) {
    CopiaSicurezzaEditor copia;
    Tabella punti;
    if (!PrendiCopiaSicurezzaEditor(copia) || !punti.Apri(FileLavoro(".vew")))
        return false;
    bool fatto = false;
    switch (salvataggio) {
    case SalvataggioEditor::Riga: {
        const int mezzo = punti.ContaRecord() / 2;
        fatto = punti.LeggiTesto(mezzo, "NUM").trimmed().isEmpty()
                    ? punti.Cancella(mezzo) && punti.Compatta()
                    : InserisciPunto(punti, mezzo);
        break;
    }
    case SalvataggioEditor::Quote: {
        const double verso = punti.LeggiReale(0, "QUOTA1") < 100 + Innalzamento / 2 ? 1 : -1;
        fatto = ModificaQuoteModelli(punti, {"QUOTA1"}, SommaQuote, verso * Innalzamento);
        break;
    }
    case SalvataggioEditor::Colonna:
        fatto = punti.PosizioneCampo("QUOTA3") >= 0
                    ? RimuoviModello(punti, LavoroInterrotto, "QUOTA3")
                    : DuplicaModello(punti, LavoroInterrotto, "QUOTA1", true) == "QUOTA3";
        break;
    }
    if (!fatto || !punti.Chiudi())
        return false;
    EliminaCopiaSicurezzaEditor(copia);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication applicazione(argc, argv);
    const QStringList argomenti = applicazione.arguments();
    InterfacciaScriptata interfaccia;
    if (!AvviaProgrammaInterrotto(
            argomenti,
            "zovstrumenti crea|apri|proietta|fondi|sposta|riga|quote <cartella> [punti|passo]",
            interfaccia))
        return 2;
    const QString comando = argomenti[1];
    if (comando == "crea")
        return Crea(argomenti.value(3).toInt()) ? 0 : 1;
    if (!Apri(interfaccia))
        return 1;
    if (comando == "apri")
        return 0;
    if (comando == "fondi" && FusoInArchivio() && !RimuoviLavoro(LavoroFuso))
        return 1;
    if (comando == "proietta" && !RimettiOriginale())
        return 1;
    interfaccia.Messaggi.clear();
    ImpostaSincronizzazione(false);
    if (const int passo = argomenti.value(3).toInt(); passo > 0)
        ProgrammaGuasto(passo, ModoGuasto::Uscita, GlobaliLavoro.CartellaLavori);
    Scrivi("PRONTO");
    bool fatto = false;
    if (comando == "proietta")
        fatto = Proietta();
    else if (comando == "fondi")
        fatto = Fondi(interfaccia);
    else if (comando == "sposta")
        fatto = Sposta();
    else if (comando == "riga")
        fatto = Editor(SalvataggioEditor::Riga);
    else if (comando == "quote")
        fatto = Editor(SalvataggioEditor::Quote);
    else if (comando == "colonna")
        fatto = Editor(SalvataggioEditor::Colonna);
    for (const auto& messaggio : interfaccia.Messaggi)
        Scrivi("MESSAGGIO " + QString(messaggio.Testo).replace('\n', ' '));
    return fatto ? 0 : 1;
}
