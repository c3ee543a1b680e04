#!/usr/bin/python3
"""The weighted least-squares plane similarity, solved by numpy.linalg.lstsq on the
four-parameter system N' = tN + a*N + b*E, E' = tE + a*E - b*N, each equation multiplied by
the square root of its point's weight.

Argument: the points "nord_origine,est_origine,nord_destinazione,est_destinazione,peso;...".
Prints one line: a b tN tE in full precision.
"""
import sys

import numpy

righe, termini = [], []
for voce in sys.argv[1].split(";"):
    if not voce:
        continue
    no, eo, nd, ed, peso = (float(v) for v in voce.split(","))
    radice = peso ** 0.5
    righe.append([radice * no, radice * eo, radice, 0.0])
    termini.append(radice * nd)
    righe.append([radice * eo, -radice * no, 0.0, radice])
    termini.append(radice * ed)
soluzione = numpy.linalg.lstsq(numpy.array(righe), numpy.array(termini), rcond=None)[0]
print(" ".join(repr(float(v)) for v in soluzione))
