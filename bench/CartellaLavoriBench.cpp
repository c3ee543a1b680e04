/*
 * Builds a throwaway program folder on disk and points the global paths at it, so survey code run
 * afterwards works there until another folder is activated.
 */
#include "CartellaLavoriBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>

CartellaLavoriBench::CartellaLavoriBench()
    : Programma(Cartella.path() + '/'), Lavori(Programma + "Dati/") {
    QDir().mkpath(Lavori);
    QDir().mkpath(Programma + "Tmp/");
    QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF", Programma + "STRUCT.INF");
    Attiva();
}

// Changes only globals, so a later call restores them without touching the files.
void CartellaLavoriBench::Attiva() const {
    StatoCAD.CartellaProgramma = Programma;
    StatoCAD.CartellaTemporanea = Programma + "Tmp/";
    StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
    GlobaliLavoro.CartellaLavori = Lavori;
}
