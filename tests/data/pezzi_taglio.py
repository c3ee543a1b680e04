#!/usr/bin/python3
"""What a program nobody here wrote makes of what the edit commands leave (TAGLIA, ESTENDI,
SPEZZA, UNISCI, DIVIDI, OFFSET, STIRA, RACCORDA).

  pezzi_taglio.py entita FILE.dxf
      Reads the file as a strict reader does (ezdxf.readfile) and prints, as JSON, the
      entities of its model space in file order, each with "tipo" and "layer" and:
        LINE                 "punti": start and end [x, y, z];
        CIRCLE, ARC          "centro", "raggio", and of an arc "inizio", "fine" (radians);
        ELLIPSE              "centro", "asse", "rapporto", "inizio", "fine" (parameters);
        LWPOLYLINE, POLYLINE "punti": the vertices [x, y, z], "bulge": their bulges,
                             "chiusa";
        POINT                "punto": its location [x, y, z].

  pezzi_taglio.py sottotratti FILE.json
      FILE.json holds {"polilinea": [[x, y], ...], "bordi": [[[x, y], ...], ...],
      "scelta": [x, y]}. With shapely, the crossings of the polyline with the edge lines are
      placed along it (their distances from its start); the pick is placed likewise. Prints
      {"incroci": [...], "prima": the substring from the start to the last crossing before
      the pick or null, "dopo": the substring from the first crossing after it to the end or
      null}, each substring as its coordinates.
"""
import json
import math
import sys


def entita(percorso):
    import ezdxf

    doc = ezdxf.readfile(percorso)
    uscita = []
    for e in doc.modelspace():
        tipo = e.dxftype()
        d = {"tipo": tipo, "layer": e.dxf.layer}
        if tipo == "LINE":
            d["punti"] = [list(e.dxf.start), list(e.dxf.end)]
        elif tipo in ("CIRCLE", "ARC"):
            d["centro"] = list(e.dxf.center)
            d["raggio"] = e.dxf.radius
            if tipo == "ARC":
                d["inizio"] = math.radians(e.dxf.start_angle)
                d["fine"] = math.radians(e.dxf.end_angle)
        elif tipo == "ELLIPSE":
            d["centro"] = list(e.dxf.center)
            d["asse"] = list(e.dxf.major_axis)
            d["rapporto"] = e.dxf.ratio
            d["inizio"] = e.dxf.start_param
            d["fine"] = e.dxf.end_param
        elif tipo == "LWPOLYLINE":
            quota = e.dxf.elevation
            punti = list(e.get_points("xyb"))
            d["punti"] = [[x, y, quota] for x, y, _ in punti]
            d["bulge"] = [b for _, _, b in punti]
            d["chiusa"] = e.closed
        elif tipo == "POLYLINE":
            vertici = [v for v in e.vertices]
            d["punti"] = [list(v.dxf.location) for v in vertici]
            d["bulge"] = [v.dxf.bulge for v in vertici]
            d["chiusa"] = e.is_closed
        elif tipo == "POINT":
            d["punto"] = list(e.dxf.location)
        else:
            continue
        uscita.append(d)
    return uscita


def sottotratti(percorso):
    from shapely.geometry import LineString, Point
    from shapely.ops import substring

    with open(percorso, encoding="utf-8") as f:
        dati = json.load(f)
    linea = LineString(dati["polilinea"])
    incroci = []
    for bordo in dati["bordi"]:
        incontro = linea.intersection(LineString(bordo))
        punti = getattr(incontro, "geoms", [incontro])
        incroci += [linea.project(p) for p in punti if not p.is_empty]
    incroci.sort()
    scelta = linea.project(Point(dati["scelta"]))
    prima = [d for d in incroci if d < scelta]
    dopo = [d for d in incroci if d > scelta]
    coordinate = lambda g: [list(c) for c in g.coords]
    return {
        "incroci": incroci,
        "prima": coordinate(substring(linea, 0, prima[-1])) if prima else None,
        "dopo": coordinate(substring(linea, dopo[0], linea.length)) if dopo else None,
    }


if __name__ == "__main__":
    azione = {"entita": entita, "sottotratti": sottotratti}[sys.argv[1]]
    print(json.dumps(azione(sys.argv[2])))
