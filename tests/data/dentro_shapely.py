#!/usr/bin/python3
# Which points lie inside a polygon, by shapely's `contains`.
# Arguments: the polygon's vertices "x,y;x,y;...", then the points "x,y;x,y;...".
# Prints one line: 1 or 0 per point, separated by blanks.
import sys

from shapely.geometry import Point, Polygon


def coppie(testo):
    return [tuple(float(v) for v in c.split(",")) for c in testo.split(";") if c]


poligono = Polygon(coppie(sys.argv[1]))
print(" ".join("1" if poligono.contains(Point(p)) else "0" for p in coppie(sys.argv[2])))
