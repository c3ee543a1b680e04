#pragma once

// The program: one instance per user, the main window, the message loop.
int EseguiProgramma(int argc, char* argv[]);
// The start-up's check, once the services are registered: false, after a box naming them,
// when a service of some layer is still empty; the program then ends without its window.
bool ServiziProgrammaCompleti();

// Qt's own Italian texts, so that the standard dialogs and buttons ("Apri", "Annulla",
// "Chiudi") speak the program's language; false when they are not installed (Debian's
// qt6-translations-l10n), and the dialogs stay in English.
bool CaricaTraduzioniQt();
// The program's language for everything Qt shows: the default locale (the numbers, dates and
// names of file kinds of its dialogs) and Qt's own texts; false when the texts are not
// installed.
bool ImpostaLinguaProgramma();
