#pragma once
// Text styles: the fonts they draw with.
#include <QString>

// Gives the style at `rigaStile` of ListaStili the installed font named `nomeFonte`
// (looked up in FontiSistema without regard to case). False, and nothing changed, when
// that font is not installed.
bool AssegnaFonteStile(const QString& nomeFonte, int rigaStile);
