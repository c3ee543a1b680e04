#pragma once
// The codes other programs write into texts, as they show. Every text: "%%c" the diameter
// sign, "%%d" degrees, "%%p" plus-minus, "%%%" a percent sign, "%%nnn" the character of code
// nnn, "%%u" and "%%o" underline and overline on or off ("%%k", strike-through, is not
// drawn). A multiline text: "\P" a new line, "\~" a hard space, "\\", "\{" and "\}" the
// characters themselves, braces that group, "\L" "\l" "\O" "\o" underline and overline on and
// off, "\S" a stacked fraction shown on its line, and the codes that change font, height,
// colour, width or spacing ("\f...;", "\H...;", "\C...;" ...), which are not shown. The drawing
// keeps a text as its file gave it, so that a save writes it back as it came; these routines
// say what is drawn and printed.
#include <QString>

struct InfoEntita;

// The characters that, in a shown text, turn underline and overline on or off where they
// stand; no font draws them.
inline constexpr char16_t CambioSottolineato = 0xE000;
inline constexpr char16_t CambioSopralineato = 0xE001;

// The text as shown: lines joined by line feeds, the switches where the underline or the
// overline turns on or off. `multiriga`: a multiline text (MTEXT), whose codes are its own.
QString TestoMostrato(const QString& testo, bool multiriga);
// The text of a text record as shown.
QString TestoMostrato(const InfoEntita& testo);

// A shown text without its switches: the characters a reader sees.
QString TestoSenzaCambi(const QString& mostrato);

// A shown line written as a text's value: the switches as "%%u" and "%%o", a percent sign
// that would start a code as "%%%".
QString CodiciDiTesto(const QString& mostrato);
