#pragma once

// The program: one instance per user, the main window, the message loop.
int EseguiProgramma(int argc, char* argv[]);

// Qt's own Italian texts, so that the standard dialogs and buttons ("Apri", "Annulla",
// "Chiudi") speak the program's language; false when they are not installed (Debian's
// qt6-translations-l10n), and the dialogs stay in English.
bool CaricaTraduzioniQt();
