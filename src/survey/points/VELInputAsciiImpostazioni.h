#pragma once
// The settings of the ASCII point layouts that a file cannot tell: ZOV.ini [INPUTASCII] for
// the fixed-width, programmable and code/value layouts (format codes 15 to 19), and the field
// widths of the fixed-width layouts in STRUCT.INF (sections ASCII_15 and ASCII_16). The
// settings dialog and the import read them from here; the import reads them when it runs.
#include <QString>

#include <array>

// [INPUTASCII], key by key. Whole numbers are kept inside the ranges the dialog offers;
// texts are as stored (the import trims and decodes them, DecodificaTestoAscii).
struct ImpostazioniInputAscii {
    // Field widths in characters (1 to 99): of the fixed-width layouts and of code 17.
    int DimPunto = 15, DimEst = 13, DimNord = 13, DimQuota = 10, DimNota = 15;
    // Code 17: first character of each field; code 18: field number between separators;
    // code 19: which item starts a point (position 1). 1 to 999.
    int PosPunto = 1, PosEst = 16, PosNord = 29, PosQuota = 42, PosNota = 52;
    // Factors applied to East, North and the elevation (codes 17 and 18), as typed.
    QString FattEst = QStringLiteral("1"), FattNord = QStringLiteral("1"),
            FattQuota = QStringLiteral("1");
    // Item codes of the name, East, North, elevation and note lines (code 19), 1 to 99.
    int CodPunto = 5, CodEst = 38, CodNord = 37, CodQuota = 39, CodNota = 4;
    QString RipetiUltimaNota;
    // Field separators; the third is stored under the key "Spear3".
    std::array<QString, 3> Separatori = {QStringLiteral(","), QString(), QString()};
    // Strings removed from each line before it is split.
    std::array<QString, 3> Elimina;
    int SaltareNRighe = 0; // 0 to 999999
    // 0 every line, 1 only the lines beginning with SiInizio, 2 all but those beginning
    // with NoInizio.
    int RigheInput = 0;
    std::array<QString, 3> SiInizio, NoInizio;
    bool EsplodiTab = false;
    // Boundary and break lines from the note markers CarattereC and CarattereD.
    bool ImportaCD = false;
    QString CarattereC, CarattereD;
};

ImpostazioniInputAscii LeggiImpostazioniInputAscii();
// Writes every key; an empty first separator is stored as ",".
void ScriviImpostazioniInputAscii(const ImpostazioniInputAscii& impostazioni);

// Empty when the text of a factor is a number above zero, otherwise the warning to show.
QString ControllaFattore(const QString& testo);

// The text of a separator, a string to delete, a line prefix or the repeated-note marker as
// the import uses it: "@" stands for a blank, "C" followed by up to four digits for the
// character of that code (its low byte, in Windows-1252); a "C" not followed by a digit
// stays. C0044 gives a comma, C0009 a TAB, "@@" two blanks.
QString DecodificaTestoAscii(const QString& testo);

// The fixed-width layouts whose field widths the dialog sets: 15 (NUM EST NORD QUOTA NOTA)
// and 16 (NUM NORD EST QUOTA NOTA).
bool LayoutLarghezzeFisse(int codice);
// Rewrites the widths of keys C1 to C5 of STRUCT.INF section ASCII_<codice> in the layout's
// field order, keeping each field's name, type and decimals as they stand (a missing key
// takes its field's default); a section without its field count gets it, so that the
// staging table can be made. False when STRUCT.INF could not be written.
bool ScriviLarghezzeStrutturaAscii(int codice, const std::array<int, 5>& larghezze);
