#pragma once
// What a row checks before it times anything: that the tables its set-up made hold what the
// row's name says. A set-up that left a table missing, short or empty (a table dropped with
// changes it never saved loses them) stops the row with an error naming the table, and the
// program then ends with a non-zero status, instead of timing work on tables that are not
// there.
#include <QByteArray>
#include <QString>

#include <vector>

namespace benchmark {
class State;
}

struct TabellaAttesa {
    QString Percorso;
    int Righe = 0; // records, deleted ones included
    // The digest of its records (ImprontaTabella) when they must be those of another table,
    // e.g. the original a row copies before each run; empty when only the count matters.
    QByteArray Impronta = {};
};

// True when every table opens and holds its records; otherwise the row is stopped with an
// error naming the first that does not, and false: the row returns before its loop.
bool IngressoBench(benchmark::State& stato, const std::vector<TabellaAttesa>& tabelle);

// The same for a section group: the register `registro` holds `sezioni` rows, and each
// section it names (SEZIONE, a file beside it) holds `punti` rows.
bool SezioniBench(benchmark::State& stato, const QString& registro, int sezioni, int punti);

// A digest of a table's records as stored, delete flags included (SHA-1 in hexadecimal);
// empty when it does not open.
QByteArray ImprontaTabella(const QString& percorso);
