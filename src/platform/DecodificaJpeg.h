#pragma once
// JPEG pictures decoded by libjpeg: the size from the header alone (so that a very large
// picture can be declined before it is decoded), then the pixels straight into a 32-bit
// opaque image. A damaged file gives libjpeg's own reason, never a crash.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

bool SembraJpeg(const QByteArray& inizio);
// The picture's size, or an invalid size with the reason.
QSize DimensioneJpeg(const QByteArray& dati, QString& errore);
// The pixels (Format_RGB32), or a null image with the reason.
QImage DecodificaJpeg(const QByteArray& dati, QString& errore);
