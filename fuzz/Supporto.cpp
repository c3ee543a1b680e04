/*
 * Keeps a fuzz target's scripted interface, folder and Qt application in function-local statics,
 * built on first use and alive until exit. Initialization runs once; Prepara then empties the
 * interface's records before each input, and a failed write or rule aborts the run.
 */
#include "Supporto.h"
#include "platform/SostituzioneFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

InterfacciaScriptata& InterfacciaFuzz() {
    static InterfacciaScriptata ui;
    return ui;
}

const QString& CartellaFuzz() {
    static QTemporaryDir cartella;
    static const QString percorso = cartella.path() + '/';
    return percorso;
}

void InizializzaFuzz() {
    CartellaFuzz();
    ImpostaInterfaccia(&InterfacciaFuzz());
}

void InizializzaFuzzFile(int* argc, char*** argv) {
    // Static because Qt keeps a reference to argc and the application must outlive this call.
    static QCoreApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    ImpostaSincronizzazione(false);
}

void Prepara() {
    InterfacciaScriptata& ui = InterfacciaFuzz();
    ui.Righe.clear();
    ui.Messaggi.clear();
    ui.TestiMostrati.clear();
    ui.FinestreTesto.clear();
    ui.StoriaAttesa.clear();
    ui.StoriaProgresso.clear();
}

QString ScriviFileFuzz(const QString& nome, const QByteArray& dati) {
    const QString percorso = CartellaFuzz() + nome;
    QFile file(percorso);
    // A short write aborts too, so a target never reads back a truncated input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(dati) != dati.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(percorso));
        std::abort();
    }
    return percorso;
}

void Verifica(bool condizione, const char* regola) {
    if (condizione)
        return;
    std::fprintf(stderr, "==zov== regola violata: %s\n", regola);
    std::abort();
}
