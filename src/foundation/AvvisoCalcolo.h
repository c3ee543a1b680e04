#pragma once
// What a computation has to tell the user, returned to the command or form that ran it,
// which shows it: a computation opens no message box itself, so it runs the same under a
// dialog, in a batch of sections and in a test, and its caller decides what the user sees.
#include "foundation/Messaggi.h"

#include <QString>

#include <vector>

// A warning by default: {testo}; an error box gives its flag and Errore.
struct AvvisoCalcolo {
    QString Testo; // already translated; empty when there is nothing to tell
    unsigned Flag = MB_OK | MB_ICONWARNING;
    bool Errore = false; // under the program's error title (MostraErrore), else its message title

    explicit operator bool() const { return !Testo.isEmpty(); }
};

// What a computation has to tell, in the order the user is to read it.
using AvvisiCalcolo = std::vector<AvvisoCalcolo>;

// An error box's text: under the error title, with the error icon.
inline AvvisoCalcolo ErroreCalcolo(const QString& testo) {
    return {testo, MB_OK | MB_ICONERROR, true};
}

// Shows the text as MostraErrore or MostraMessaggio would; nothing when it is empty.
inline void MostraAvvisoCalcolo(const AvvisoCalcolo& avviso) {
    if (!avviso)
        return;
    if (avviso.Errore)
        MostraErrore(avviso.Testo, avviso.Flag);
    else
        MostraMessaggio(avviso.Testo, avviso.Flag);
}

inline void MostraAvvisiCalcolo(const AvvisiCalcolo& avvisi) {
    for (const AvvisoCalcolo& avviso : avvisi)
        MostraAvvisoCalcolo(avviso);
}
