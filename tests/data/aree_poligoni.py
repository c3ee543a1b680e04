#!/usr/bin/python3
"""Areas of polygon pairs and of their intersection, computed by shapely.

Reads a JSON list of pairs {"a": P, "b": P}, P = {"esterno": [[x, y], ...],
"buchi": [[[x, y], ...], ...]}, from the file named on the command line and prints one
line per pair: area of a, area of b, area of a intersected with b, in full precision.
"""
import json
import sys

from shapely.geometry import Polygon


def poligono(dati):
    return Polygon(dati["esterno"], dati.get("buchi", []))


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        coppie = json.load(file)
    for coppia in coppie:
        a, b = poligono(coppia["a"]), poligono(coppia["b"])
        if not a.is_valid or not b.is_valid:
            print("non valido")
            continue
        print(repr(a.area), repr(b.area), repr(a.intersection(b).area))


if __name__ == "__main__":
    main()
