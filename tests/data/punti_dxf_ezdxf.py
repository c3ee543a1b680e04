#!/usr/bin/python3
"""The DXF files of the point imports, written with ezdxf: `scrivi CASE FILE` writes the case;
`leggi FILE` prints, one per line, what ezdxf's strict reader finds as points of the file: the
vertices of its polylines, the corners of its 3D faces and the insertion points of its
block references, each "x y z" with three decimals cut toward zero."""
import math
import sys

import ezdxf


def scrivi(caso, file):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    if caso == "polilinea_chiusa":
        msp.add_polyline3d([(1.2349, -1.2349, 10.0), (20.0, 0.0, 11.5), (25.0, 15.0, 12.0),
                            (10.0, 25.0, 12.5), (-5.0, 12.0, 11.0)], close=True,
                           dxfattribs={"layer": "CURVE"})
    elif caso == "facce":
        msp.add_3dface([(0, 0, 1), (10, 0, 2), (10, 10, 3), (0, 10, 4)])
        # Shares the corner (10, 10, 3) within 0.01, and (10, 0, 2) exactly.
        msp.add_3dface([(10.005, 10.004, 3.006), (10, 0, 2), (20, 5, 2.5)])
    elif caso == "blocco":
        blocco = doc.blocks.new("PUNTO")
        blocco.add_circle((0, 0), 0.5)
        blocco.add_attdef("NUM", (0.6, 0), dxfattribs={"height": 0.5})
        ref = msp.add_blockref("PUNTO", (100.25, 200.5, 7.75), dxfattribs={"layer": "PUNTI"})
        ref.add_attrib("NUM", "P7", (100.85, 200.5, 7.75))
    elif caso == "illeggibile":
        pass
    else:
        raise SystemExit("caso sconosciuto: " + caso)
    doc.saveas(file)
    if caso == "illeggibile":
        with open(file, "r+b") as f:
            dati = f.read()
            f.seek(0)
            f.truncate()
            f.write(dati[: len(dati) // 2] + b"\n  0\nXYZ\n 10\nnon-numero\n")


def tre(v):
    return "%.3f" % (math.trunc(v * 1000) / 1000)


def leggi(file):
    doc = ezdxf.readfile(file)
    for e in doc.modelspace():
        punti = []
        if e.dxftype() == "POLYLINE":
            punti = [v.dxf.location for v in e.vertices]
        elif e.dxftype() == "3DFACE":
            punti = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2]
        elif e.dxftype() == "INSERT":
            punti = [e.dxf.insert]
        for p in punti:
            print(" ".join(tre(c) for c in (p[0], p[1], p[2])))


if sys.argv[1] == "scrivi":
    scrivi(sys.argv[2], sys.argv[3])
else:
    leggi(sys.argv[2])
