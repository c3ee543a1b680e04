/*
 * Builds DXF text by appending to the caller's buffer, so the order of calls is the order in the
 * file. Everything but the fixed header text passes through GruppoDXF, and ScriviTestoDXF writes
 * the finished buffer in one go.
 */
#include "TestoDXF.h"

#include <QFile>

QByteArray NumeroDXF(double valore) {
    return QByteArray::number(valore, 'f', 4);
}

void GruppoDXF(QByteArray& testo, int codice, const QByteArray& valore) {
    testo += QByteArray::number(codice);
    testo += "\r\n";
    testo += valore;
    testo += "\r\n";
}

void PuntoDXF(QByteArray& testo, int codice, double x, double y, double z) {
    GruppoDXF(testo, codice, NumeroDXF(x));
    // Y and Z codes follow from the X code: 10 gives 10, 20, 30.
    GruppoDXF(testo, codice + 10, NumeroDXF(y));
    GruppoDXF(testo, codice + 20, NumeroDXF(z));
}

void TestaEntitaDXF(QByteArray& testo, const char* tipo, qint64& handle, const QByteArray& layer) {
    GruppoDXF(testo, 0, tipo);
    // Handles are upper-case hexadecimal: 255 is written as FF and leaves 256 for the next entity.
    GruppoDXF(testo, 5, QByteArray::number(handle++, 16).toUpper());
    GruppoDXF(testo, 8, layer);
}

void InizioDXF(QByteArray& testo) {
    testo += "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n0\r\nENDSEC\r\n";
    testo += "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nTABLE\r\n2\r\nLAYER\r\n70\r\n10\r\n";
    // The bound matches the count of 10 in the table head above.
    for (int l = 0; l < 10; ++l) {
        GruppoDXF(testo, 0, "LAYER");
        GruppoDXF(testo, 2, "RILIEVO" + QByteArray::number(l));
        GruppoDXF(testo, 70, "0");
        GruppoDXF(testo, 62, QByteArray::number(l + 1));
        GruppoDXF(testo, 6, "CONTINUOUS");
    }
    testo += "0\r\nENDTAB\r\n";
}

bool ScriviTestoDXF(const QString& percorso, const QByteArray& testo) {
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(testo) == testo.size();
}
