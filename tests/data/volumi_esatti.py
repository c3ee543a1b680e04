#!/usr/bin/python3
"""The cut and fill of one terrain model over another, exactly, for the volume engine's tests.

  volumi_esatti.py FILE.txt

FILE.txt holds one triangle a line: the model (QUOTA1 the first, QUOTA2 the second) then x y z
of its three vertices; lines starting with '#' are comments. Every coordinate is taken as the
rational number its decimal text stands for the double of (Python's float, then Fraction), and
everything after is exact: each triangle of the second model is clipped by the sides of each
triangle of the first (Sutherland-Hodgman, convex), the common polygon is split where the two
planes meet, and the difference second - first, linear over each part, is integrated as its
area times the difference at its centroid (over each triangle of a fan). A shapely overlay in
doubles, from a local origin, gives the same figures to some 1e-11 m3.

Prints the cut (negative or zero) and the fill, and the plan area common to the two models.
"""
import sys
from fractions import Fraction


def leggi(percorso):
    modelli = {"QUOTA1": [], "QUOTA2": []}
    with open(percorso) as f:
        for riga in f:
            if not riga.strip() or riga.startswith("#"):
                continue
            campi = riga.split()
            v = [Fraction(float(c)) for c in campi[1:10]]
            modelli[campi[0]].append([(v[0], v[1], v[2]), (v[3], v[4], v[5]), (v[6], v[7], v[8])])
    return modelli["QUOTA1"], modelli["QUOTA2"]


def piano(t):
    """The plane z = gx x + gy y + g0 of the triangle and its corners counter-clockwise;
    None for a triangle of no area."""
    (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = t
    d = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
    if d == 0:
        return None
    gx = ((z1 - z0) * (y2 - y0) - (z2 - z0) * (y1 - y0)) / d
    gy = ((x1 - x0) * (z2 - z0) - (x2 - x0) * (z1 - z0)) / d
    angoli = [(x0, y0), (x1, y1), (x2, y2)]
    if d < 0:
        angoli = [angoli[0], angoli[2], angoli[1]]
    return angoli, (gx, gy, z0 - gx * x0 - gy * y0)


def semipiano(poligono, u, v, w):
    """The part of the convex polygon where u x + v y + w >= 0."""
    tenuto = []
    for i, p in enumerate(poligono):
        q = poligono[(i + 1) % len(poligono)]
        fp, fq = u * p[0] + v * p[1] + w, u * q[0] + v * q[1] + w
        if fp >= 0:
            tenuto.append(p)
        if (fp < 0) != (fq < 0):
            s = fp / (fp - fq)
            tenuto.append((p[0] + s * (q[0] - p[0]), p[1] + s * (q[1] - p[1])))
    return tenuto


def ventaglio(poligono):
    for i in range(1, len(poligono) - 1):
        p, q, r = poligono[0], poligono[i], poligono[i + 1]
        area = ((q[0] - p[0]) * (r[1] - p[1]) - (r[0] - p[0]) * (q[1] - p[1])) / 2
        yield area, ((p[0] + q[0] + r[0]) / 3, (p[1] + q[1] + r[1]) / 3)


def volumi(primo, secondo):
    sterro = riporto = comune = Fraction(0)
    pa = [p for p in map(piano, primo) if p]
    pb = [p for p in map(piano, secondo) if p]
    for angoliA, (ax, ay, a0) in pa:
        for angoliB, (bx, by, b0) in pb:
            poligono = angoliB
            for k in range(3):
                if len(poligono) < 3:
                    break
                s, e = angoliA[k], angoliA[(k + 1) % 3]
                poligono = semipiano(poligono, s[1] - e[1], e[0] - s[0], s[0] * e[1] - e[0] * s[1])
            if len(poligono) < 3:
                continue
            comune += sum(area for area, _ in ventaglio(poligono))
            gx, gy, g0 = bx - ax, by - ay, b0 - a0
            for segno in (1, -1):
                parte = semipiano(poligono, segno * gx, segno * gy, segno * g0)
                for area, (x, y) in ventaglio(parte):
                    volume = area * (gx * x + gy * y + g0)
                    if segno > 0:
                        riporto += volume
                    else:
                        sterro += volume
    return sterro, riporto, comune


if __name__ == "__main__":
    sterro, riporto, comune = volumi(*leggi(sys.argv[1]))
    print("sterro %.12f riporto %.12f area %.12f" % (sterro, riporto, comune))
