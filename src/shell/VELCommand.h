#pragma once
// The survey commands in the command registry (codes 2000..2614), appended after the CAD
// commands so that the floating toolbars can show them with their icons and the user can
// repeat them like any command.

#include <QString>

// What a survey entry of the registry runs: its forwarder (null for a feature not built yet)
// through the one door of the survey commands, which refuses a command that needs a job
// while none is current.
struct AvvioRilievo {
    void (*Esegui)() = nullptr;
    QString Voce; // the caption, translated
    bool ServeLavoro = true;
    void operator()() const;
};

// Installs the survey erase hook and appends the survey entries in their fixed order.
void RegistraComandiRilievo();
