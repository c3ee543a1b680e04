#!/usr/bin/python3
"""A square linear system solved by numpy.linalg.solve.

Argument: the rows "a11,a12,...,a1n,b1;a21,...;..." (each row its coefficients then its
right-hand side). Prints one line: the solution in full precision.
"""
import sys

import numpy

righe = [[float(v) for v in r.split(",")] for r in sys.argv[1].split(";") if r]
a = numpy.array([r[:-1] for r in righe])
b = numpy.array([r[-1] for r in righe])
print(" ".join(repr(float(v)) for v in numpy.linalg.solve(a, b)))
