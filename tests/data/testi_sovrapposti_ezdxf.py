#!/usr/bin/python3
"""Prints, as JSON, the TEXT entities of each DXF file given whose boxes overlap: per file
"testi", how many texts it holds, "sovrapposti", the pairs of texts (their strings) whose
boxes share more than a border, and "attraversati", the texts whose box a horizontal LINE of
layer TAVOLA longer than one drawing unit (the border of a band, which runs the table's
width; the elevation ticks on the axis are half a unit) runs through.

A text's box is its baseline from the insertion point, as long as ezdxf measures the text,
rotated as stored, and as tall as its height; shapely tells whether two boxes overlap. Each
file is read with ezdxf.readfile, which refuses a malformed DXF.
"""
import json
import math
import sys
import warnings

import ezdxf
from ezdxf.tools.text_size import text_size
from shapely.geometry import LineString, Polygon
from shapely.strtree import STRtree


# shapely 1.8 gives indices through query_items, 2.x through query.
warnings.filterwarnings("ignore")


def vicini(albero, riquadro):
    if hasattr(albero, "query_items"):
        return albero.query_items(riquadro)
    return albero.query(riquadro)


def riquadro(testo):
    x, y = testo.dxf.insert.x, testo.dxf.insert.y
    h = testo.dxf.height
    lunghezza = text_size(testo).width
    a = math.radians(testo.dxf.rotation)
    ux, uy = math.cos(a), math.sin(a)
    return Polygon([(x, y), (x + lunghezza * ux, y + lunghezza * uy),
                    (x + lunghezza * ux - h * uy, y + lunghezza * uy + h * ux),
                    (x - h * uy, y + h * ux)])


risultato = {}
for file in sys.argv[1:]:
    spazio = ezdxf.readfile(file).modelspace()
    testi = [e for e in spazio if e.dxftype() == "TEXT"]
    riquadri = [riquadro(t) for t in testi]
    albero = STRtree(riquadri)
    coppie = []
    for i, r in enumerate(riquadri):
        for j in vicini(albero, r):
            j = int(j)
            if j <= i:
                continue
            comune = r.intersection(riquadri[j]).area
            if comune > 1e-6 * min(r.area, riquadri[j].area):
                coppie.append([testi[i].dxf.text, testi[j].dxf.text])
    bordi = [LineString([(l.dxf.start.x, l.dxf.start.y), (l.dxf.end.x, l.dxf.end.y)])
             for l in spazio.query('LINE[layer=="TAVOLA"]')
             if abs(l.dxf.start.y - l.dxf.end.y) < 1e-9 and
             abs(l.dxf.start.x - l.dxf.end.x) > 1]
    attraversati = [t.dxf.text for t, r in zip(testi, riquadri)
                    if any(b.intersection(r).length > 1e-9 and
                           b.intersection(r.exterior).length < 1e-9 for b in bordi)]
    risultato[file] = {"testi": len(testi), "sovrapposti": coppie,
                       "attraversati": attraversati}
print(json.dumps(risultato))
