#pragma once
// What every fuzz target shares: a scripted interface emptied before each input, a folder
// of its own for the files it writes, and the check that stops the run on a broken rule.
#include "platform/InterfacciaScriptata.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// The interface the target installed; its records are cleared by Prepara().
InterfacciaScriptata& InterfacciaFuzz();

// Creates the target's folder and installs the scripted interface: call once, from
// LLVMFuzzerInitialize, after the Qt application exists.
void InizializzaFuzz();

// For the targets that only read and write files: the Qt core application, the target's
// folder and the interface, with the syncs off (what survives a power cut does not matter
// here; the syncs would only slow every input).
void InizializzaFuzzFile(int* argc, char*** argv);

// Clears what the interface recorded, so that it does not grow from input to input.
void Prepara();

// The target's folder, ending with '/'.
const QString& CartellaFuzz();

// Writes `dati` as the file `nome` of the target's folder; its full path.
QString ScriviFileFuzz(const QString& nome, const QByteArray& dati);

// Stops the run (libFuzzer saves the input) when a rule the code promises does not hold.
void Verifica(bool condizione, const char* regola);

// The input's bytes as they are.
inline QByteArray Byte(const uint8_t* dati, size_t dimensione) {
    return QByteArray(reinterpret_cast<const char*>(dati), static_cast<qsizetype>(dimensione));
}
