#pragma once
// The checks by programs nobody here wrote: python3-ezdxf, python3-shapely and python3-numpy,
// through the scripts of tests/data.
#include <QByteArray>
#include <QString>
#include <QStringList>

// True when /usr/bin/python3 can import ezdxf.
bool EzdxfPresente();
// True when /usr/bin/python3 can import shapely.
bool ShapelyPresente();
// True when /usr/bin/python3 can import numpy.
bool NumpyPresente();

// Runs a script of tests/data with the arguments and returns what it printed; a script
// that fails or runs past the time limit gives its error output instead, prefixed "ERRORE".
QByteArray EseguiScriptDati(const QString& script, const QStringList& argomenti);
