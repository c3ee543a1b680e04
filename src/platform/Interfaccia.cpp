/*
 * Decodes message-box flags into answer codes, keeps the pointer to the interface in use and
 * writes colours as text.
 */
#include "platform/Interfaccia.h"

#include "platform/InterfacciaScriptata.h"

QList<int> PulsantiMessaggio(unsigned flag) {
    switch (flag & MB_MASCHERA_PULSANTI) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int RispostaPredefinita(unsigned flag) {
    const QList<int> pulsanti = PulsantiMessaggio(flag);
    qsizetype indice = 0;
    if ((flag & MB_MASCHERA_PREDEFINITO) == MB_DEFBUTTON2)
        indice = 1;
    else if ((flag & MB_MASCHERA_PREDEFINITO) == MB_DEFBUTTON3)
        indice = 2;
    // MB_YESNO with MB_DEFBUTTON2 gives index 1, IDNO; an index past the last button, as MB_OK
    // with MB_DEFBUTTON2, falls back to the first.
    return pulsanti.value(indice, pulsanti.first());
}

namespace {
Interfaccia* InterfacciaCorrente = nullptr;
} // namespace

Interfaccia& UI() {
    static InterfacciaScriptata registratore;
    return InterfacciaCorrente ? *InterfacciaCorrente : registratore;
}

// The pointer is kept as given: the caller must install another or nullptr before destroying the
// object.
void ImpostaInterfaccia(Interfaccia* interfaccia) {
    InterfacciaCorrente = interfaccia;
}

// 0x0080FF gives "255-128-0"; bits above the low 24 are ignored.
QString TestoColoreElenco(int colore) {
    return QStringLiteral("%1-%2-%3")
        .arg(colore & 0xFF)
        .arg((colore >> 8) & 0xFF)
        .arg((colore >> 16) & 0xFF);
}
