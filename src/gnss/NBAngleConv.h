#pragma once
// Angles typed in any of five units, and angles written as degrees, minutes and seconds.
#include <QString>

// The units of an angle text, by the letter that marks them.
enum UnitaAngolo {
    UnitaDaTesto = 0,   // detect from the text
    UnitaCentesimali,   // "C": gon
    UnitaSessadecimali, // "D": decimal degrees
    UnitaSessagesimali, // no letter: degrees, minutes, seconds
    UnitaRadianti,      // "R"
    UnitaFrazionali,    // "F": quarters of a turn
};

// The angle of a text in radians, and in `nomeUnita` the name of its unit (translated). With
// `unita` 0 the unit comes from the text: "C" anywhere gon, else "D" decimal degrees, else "R"
// radians, else "F" quarters of a turn, else sexagesimal. A "-" anywhere makes it negative.
// Sexagesimal angles are three blank-separated numbers (degree, minute and second marks count
// as blanks: 45°30'15") or one number degrees.mmss (45.301525 is 45°30'15.25"). A text that
// reads as no number gives 0.
double ConvertiTestoAngolo(const QString& testo, int unita, QString& nomeUnita);

// An angle in degrees as whole degrees, `sepGradi`, whole minutes, `sepPrimi`, the seconds in
// the printf `formatoSecondi`, `sepSecondi`; an angle between -1° and 0° keeps its sign ("-0").
QString FormattaAngoloDMS(const QString& sepGradi, const QString& sepPrimi,
                          const QString& sepSecondi, const char* formatoSecondi, double gradi);
