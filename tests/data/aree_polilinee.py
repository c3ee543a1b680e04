#!/usr/bin/env python3
"""Areas of closed polylines with bulges, by shapely: each arc sampled every 0.1 degree.

Argument: a JSON file, a list of polylines, each a list of [x, y, bulge] (the bulge of the
segment to the next vertex, the last one closing back to the first). Prints one area per
polyline, or "nan" for a ring shapely finds invalid (self-crossing)."""
import json
import math
import sys

from shapely.geometry import Polygon

PASSO = math.radians(0.1)


def anello(vertici):
    punti = []
    for i, (x1, y1, bulge) in enumerate(vertici):
        x2, y2, _ = vertici[(i + 1) % len(vertici)]
        punti.append((x1, y1))
        if abs(bulge) < 1e-12:
            continue
        theta = 4 * math.atan(bulge)  # signed: positive counter-clockwise
        corda = math.hypot(x2 - x1, y2 - y1)
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        ux, uy = -(y2 - y1) / corda, (x2 - x1) / corda  # left of the chord
        d = corda / 2 / math.tan(theta / 2)
        cx, cy = mx + ux * d, my + uy * d
        r = math.hypot(x1 - cx, y1 - cy)
        inizio = math.atan2(y1 - cy, x1 - cx)
        n = max(1, math.ceil(abs(theta) / PASSO))
        for k in range(1, n):
            a = inizio + theta * k / n
            punti.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return punti


def main():
    with open(sys.argv[1]) as f:
        polilinee = json.load(f)
    aree = []
    for vertici in polilinee:
        poligono = Polygon(anello(vertici))
        aree.append(repr(poligono.area) if poligono.is_valid else "nan")
    print(" ".join(aree))


if __name__ == "__main__":
    main()
