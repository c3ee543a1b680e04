#pragma once
// A decoder of ZSoft PCX pictures (run-length encoded scan lines): one plane of 1 or 8 bits
// (monochrome, or the 256-colour palette at the end of the file) and three or four planes of
// 8 bits (red, green, blue and alpha). Every size and run is checked against the data: a
// damaged file is refused, never read past its end.
#include <QByteArray>
#include <QImage>
#include <QString>

// The picture of `dati`, or a null image with the reason in `errore`.
QImage DecodificaPcx(const QByteArray& dati, QString& errore);
// Whether `dati` starts like a PCX file.
bool SembraPcx(const QByteArray& dati);
