#pragma once
// Text styles: the fonts they draw with.
#include <QString>

// The font reference a style takes (InfoStile::Fonte) for the font a drawing names: a file
// ("arial.ttf", "romans.shx", with or without folder), a family with or without style
// ("DejaVu Sans Bold"), or a shape font's bare name ("simplex").
struct FonteRisolta {
    int Fonte = 1;
    // Neither the font nor the system's own stand-in for it is installed: a default font
    // draws it (the shipped shape font for a shape font, the default sans for the others).
    bool Sostituita = false;
};
// A shape font is its ".FNT" file of the types folder, loaded when not yet in ListaFonti;
// an installed font is found by file or family, else the system's choice stands in.
FonteRisolta RisolviFonteStile(const QString& nome);

// The font of a style that names none: CAD.INI [TESTO] Default as the system resolves it,
// else the shipped shape font when no installed font answers.
int FontePredefinitaStile();

// The font name a style made with that default writes in a drawing: the file CAD.INI names,
// or the Windows file of a Windows family ("ARIAL" is "arial.ttf"), which other programs
// find where this machine's stand-in means nothing; empty for the others, whose installed
// file names them, and when no installed font answers.
QString NomeFontePredefinitaStile();
