#!/usr/bin/python3
"""Meeting points of straight lines and feet of perpendiculars, computed by shapely.

Reads a JSON list of cases from the file named on the command line, each
{"a": [x, y], "b": [x, y], "p": [x, y], "q": [x, y]}, and prints one line per case: the
point where the infinite lines AB and PQ meet ("nessuno" when they do not), then the foot
of the perpendicular from P onto the infinite line AB, each as "x y" in full precision.
A line is stood in for by a segment reaching a thousand times its length beyond each end.
"""
import json
import sys

from shapely.geometry import LineString, Point

ALLUNGAMENTO = 1000.0


def retta(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    return LineString([(a[0] - ALLUNGAMENTO * dx, a[1] - ALLUNGAMENTO * dy),
                       (b[0] + ALLUNGAMENTO * dx, b[1] + ALLUNGAMENTO * dy)])


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        casi = json.load(file)
    for caso in casi:
        ab, pq = retta(caso["a"], caso["b"]), retta(caso["p"], caso["q"])
        incrocio = ab.intersection(pq)
        if incrocio.geom_type == "Point":
            primo = "%r %r" % (incrocio.x, incrocio.y)
        else:
            primo = "nessuno"
        piede = ab.interpolate(ab.project(Point(caso["p"])))
        print(primo, "%r %r" % (piede.x, piede.y))


if __name__ == "__main__":
    main()
