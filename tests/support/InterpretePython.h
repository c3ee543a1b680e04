#pragma once
// A system Python that stays up for the whole test program and answers requests on its input:
// starting the interpreter and importing a reader (dbfread, ezdxf, numpy, shapely) costs far
// more than most checks, and the suite asks for hundreds. It ends with the program, which
// closes its input.
#include <QStringList>

class QProcess;

// The interpreter running `argomenti` (the script first), kept in `posto` and started again
// when it is not running; the caller checks its state.
QProcess& InterpreteInServizio(QProcess*& posto, const QStringList& argomenti);
