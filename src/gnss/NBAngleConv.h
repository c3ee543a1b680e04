#pragma once
// Angles typed in any of five units, and angles written as degrees, minutes and seconds.
#include <QString>

#include <optional>

// The units of an angle text, by the letter that marks them.
enum UnitaAngolo {
    UnitaDaTesto = 0,   // detect from the text
    UnitaCentesimali,   // "C": gon
    UnitaSessadecimali, // "D": decimal degrees
    UnitaSessagesimali, // no letter: degrees, minutes, seconds
    UnitaRadianti,      // "R"
    UnitaFrazionali,    // "F": quarters of a turn
};

// The angle of a text in radians, and in `nomeUnita` the name of its unit (translated); none
// when the text is not wholly an angle. With `unita` 0 the unit comes from the text: "C"
// anywhere gon, else "D" decimal degrees, else "R" radians, else "F" quarters of a turn, else
// sexagesimal; a letter of another unit than the one given refuses the text. Numbers take "."
// or "," as decimal separator and an exponent (1E-3R). A sign stands before the first number,
// or a hemisphere letter before or after all of them (N, E; S and W negative), not both.
// Sexagesimal angles are up to three numbers, degrees, minutes and seconds, in that order or
// placed by their marks (45°30'15", 30' alone, G for degrees too); minutes and seconds below
// 60, and a number with decimals followed by zeros only (45 30.5 0, 45.5 0 0). One number
// without marks is degrees.mmss (45.301525 is 45°30'15.25").
std::optional<double> ConvertiTestoAngolo(const QString& testo, int unita, QString& nomeUnita);
// The message of a text that is no angle: "Angolo non valido: <text>".
QString AngoloNonValido(const QString& testo);

// An angle in degrees as whole degrees, `sepGradi`, whole minutes, `sepPrimi`, the seconds in
// the printf `formatoSecondi`, `sepSecondi`. Seconds that round to 60 carry into the minutes,
// and 60 minutes into the degrees; an angle between -1° and 0° keeps its sign ("-0"), one that
// rounds to 0 has none.
QString FormattaAngoloDMS(const QString& sepGradi, const QString& sepPrimi,
                          const QString& sepSecondi, const char* formatoSecondi, double gradi);
