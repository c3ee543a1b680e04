#!/usr/bin/python3
"""Shapely's offsets beside the copies OFFSET made.

  offset_shapely.py FILE.json
      FILE.json holds {"polilinea": [[x, y], ...], "distanza": d, "lato": "left" | "right" |
      "dentro", "copia": [[x, y], ...]}. Shapely's offset of the polyline is taken with mitre
      joins: parallel_offset(d, lato) for an open one, the exterior of buffer(-d) of the
      polygon it closes for "dentro". Prints {"attesa": its coordinates, "scarto": the
      Hausdorff distance between it and the copy, "semplice": whether the copy is a simple
      line, "chiusa": whether the copy ends where it starts}.
"""
import json
import sys

from shapely.geometry import JOIN_STYLE, LineString, Polygon


def confronta(percorso):
    with open(percorso, encoding="utf-8") as f:
        dati = json.load(f)
    d = dati["distanza"]
    if dati["lato"] == "dentro":
        attesa = Polygon(dati["polilinea"]).buffer(-d, join_style=JOIN_STYLE.mitre).exterior
    else:
        attesa = LineString(dati["polilinea"]).parallel_offset(
            d, dati["lato"], join_style=JOIN_STYLE.mitre)
    # As a plain line: shapely 1.8 measures the distance to a LinearRing wrongly.
    attesa = LineString(attesa.coords)
    copia = LineString(dati["copia"])
    return {
        "attesa": [list(c) for c in attesa.coords],
        "scarto": copia.hausdorff_distance(attesa),
        "semplice": copia.is_simple,
        "chiusa": copia.is_closed,
    }


if __name__ == "__main__":
    print(json.dumps(confronta(sys.argv[1])))
