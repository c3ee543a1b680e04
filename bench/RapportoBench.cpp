/*
 * Builds the report as separator-delimited lines in a fixed order, the column definitions before
 * the title and the rows last, and returns what PreparaRigheRapporto makes of them.
 */
#include "RapportoBench.h"

#include "print/FormatoRapportoTesto.h"

QStringList RapportoBench(int righe) {
    const QString s = QString(SeparatoreRapporto);
    QStringList linee{s + "S" + s + "6"};
    const char* titoli[] = {"Punto", "Est", "Nord", "Quota", "Codice", "Nota"};
    const char* allineamenti[] = {"S", "R3", "R3", "R3", "C", "S"};
    for (int c = 0; c < 6; ++c)
        linee.append(s + "C" + s + QString::number(c + 1) + s + QString::fromLatin1(titoli[c]) + s +
                     "10" + s + QString::fromLatin1(allineamenti[c]) + s + "0000" + s);
    linee.append("Elenco dei punti" + s + "C" + s + "1" + s + "0" + s + "1" + s + "0" + s + "1.5");
    // Elevations repeat every 500 rows while east and north keep growing: i = 501 gives
    // 1500185.3700, 5000055.1100 and 100.010.
    for (int i = 0; i < righe; ++i)
        linee.append(s + QString::number(i + 1) + s + QString::number(1500000 + i * 0.37, 'f', 4) +
                     s + QString::number(5000000 + i * 0.11, 'f', 4) + s +
                     QString::number(100 + (i % 500) * 0.01, 'f', 3) + s + "PC" + s + "picchetto " +
                     QString::number(i + 1) + s);
    return PreparaRigheRapporto(linee);
}
