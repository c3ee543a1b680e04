#!/usr/bin/python3
"""Prints, as JSON, what ezdxf makes of a DXF file: its layers and the entities of its model
space in world coordinates, with their resolved layer and colour. The tests compare the
program's reader with it.

Per entity: "tipo", "layer", "colore" ("#rrggbb" as drawn on a black background), and:
  LINE        "punti": start and end;
  CIRCLE      "centro", "raggio", "punti": points of the circle;
  ARC         "centro", "raggio", "punti": start, middle and end;
  ELLIPSE     "punti": start, middle and end;
  LWPOLYLINE  "punti": the vertices, "archi": the middle of each bulged segment (or null);
  POLYLINE    meshes: "facce", the corners of each face, and of a polyface "colori_facce",
              the palette colour of each face record; else "punti", the points of the
              line (the control frame of a spline-fitted one left out, as it is no point of
              the line), "chiusa", "3d" (a 3-D polyline);
  POINT       "punto": its location;
  TEXT/MTEXT  "inserimento", "rotazione" (degrees, in plan), "testo" ("\\U+" escapes
              decoded), "altezza" (the height as stored); of a TEXT also "stile",
              "larghezza", its width factor, "allineamento" ([72, 73]) and
              "punto_allineamento" (its 11, or its insertion point); of an MTEXT also "testo_semplice",
              the text without its formatting codes, "testo_mostrato", the same by ezdxf's full
              parser of them (hard spaces, fractions), and "larghezza", the width of its
              wrapping rectangle (null if none);
  INSERT      "blocco", "parti": the block's entities as the insert places them;
  SPLINE      "punti": its curve flattened by ezdxf to within 1e-6, "chiusa";
  HATCH       "bordi": each segment or edge of its boundary paths as the chain of points
              ezdxf's exact curves give (within 1e-6), in the hatch's plane, "solido",
              "modello" (the pattern's name), "scala", "angolo" (degrees); of a pattern hatch
              "linee", its pattern lines as stored ([angle in degrees, base x, base y, offset
              x, offset y, [dashes]]), and "segmenti", the dashes ezdxf's hatching draws
              ([start, end] pairs; null when it cannot draw them);
  DIMENSION   "blocco", "parti": the entities of the block that draws it, in place;
              "punto_definizione": its group 10;
  LEADER      "punti": its vertices, "parti": the lines and arrow ezdxf draws for it;
  SOLID       "punti": its corners in drawing order (the third and fourth crossed).
Entities of types ezdxf does not know, and the SEQEND records they leave, are left out of
"entita"; "conteggi" counts the entities of the model space by type, those included.
"""
import json
import math
import sys

import ezdxf
from ezdxf.entities.boundary_paths import EdgePath, LineEdge
from ezdxf.math import ConstructionArc
from ezdxf.addons.drawing.properties import RenderContext
from ezdxf.entities import DXFTagStorage
from ezdxf.lldxf.encoding import decode_dxf_unicode
from ezdxf.math import OCS, Vec3, bulge_to_arc
from ezdxf.render import MeshBuilder, hatching
from ezdxf.tools.text import plain_mtext


def xyz(v):
    v = Vec3(v)
    return [v.x, v.y, v.z]


def testo(valore):
    return decode_dxf_unicode(valore)


def bordi_tratteggio(e):
    z = e.dxf.elevation.z
    catene = []
    for percorso in e.paths:
        if isinstance(percorso, EdgePath):
            for bordo in percorso.edges:
                if isinstance(bordo, LineEdge):
                    catene.append([bordo.start, bordo.end])
                elif bordo.type == "SplineEdge" or bordo.EDGE_TYPE == "SplineEdge":
                    catene.append(list(bordo.construction_tool().flattening(1e-6)))
                else:
                    catene.append(list(bordo.construction_tool().flattening(1e-6)))
            continue
        vertici = list(percorso.vertices)
        for i, (x, y, bulge) in enumerate(vertici):
            x2, y2, _ = vertici[(i + 1) % len(vertici)]
            if bulge == 0:
                catene.append([(x, y), (x2, y2)])
                continue
            centro, inizio, fine, raggio = bulge_to_arc((x, y), (x2, y2), bulge)
            arco = ConstructionArc(centro, raggio, math.degrees(inizio), math.degrees(fine))
            catene.append(list(arco.flattening(1e-6)))
    return [[[p[0], p[1], z] for p in catena] for catena in catene]


def descrivi(e, ctx):
    proprieta = ctx.resolve_all(e)
    d = {"tipo": e.dxftype(), "layer": testo(proprieta.layer), "colore": proprieta.color[:7]}
    tipo = e.dxftype()
    ocs = OCS(e.dxf.get("extrusion", (0, 0, 1)) if e.dxf.is_supported("extrusion") else (0, 0, 1))
    if tipo == "LINE":
        d["punti"] = [xyz(e.dxf.start), xyz(e.dxf.end)]
    elif tipo in ("CIRCLE", "ARC"):
        centro, raggio = Vec3(e.dxf.center), e.dxf.radius
        d["centro"] = xyz(ocs.to_wcs(centro))
        d["raggio"] = raggio
        if tipo == "ARC":
            inizio, fine = e.dxf.start_angle, e.dxf.end_angle
            if fine <= inizio:
                fine += 360
            angoli = (inizio, (inizio + fine) / 2, fine)
        else:
            angoli = (0, 90, 180, 270)
        d["punti"] = [xyz(ocs.to_wcs(centro + Vec3.from_deg_angle(a, raggio))) for a in angoli]
    elif tipo == "ELLIPSE":
        inizio, fine = e.dxf.start_param, e.dxf.end_param
        if fine <= inizio:
            fine += 2 * math.pi
        d["punti"] = [xyz(p) for p in
                      e.construction_tool().vertices([inizio, (inizio + fine) / 2, fine])]
    elif tipo == "LWPOLYLINE":
        d["punti"] = [xyz(p) for p in e.vertices_in_wcs()]
        quota = e.dxf.elevation
        punti = list(e.get_points("xyb"))
        archi = []
        for i in range(len(punti) - 1):
            x, y, bulge = punti[i]
            if bulge == 0:
                archi.append(None)
                continue
            centro, a1, a2, raggio = bulge_to_arc((x, y), punti[i + 1][:2], bulge)
            medio = centro + Vec3.from_angle((a1 + a2) / 2, raggio)
            archi.append(xyz(ocs.to_wcs(Vec3(medio.x, medio.y, quota))))
        d["archi"] = archi
    elif tipo == "POLYLINE":
        if e.is_poly_face_mesh or e.is_polygon_mesh:
            maglia = MeshBuilder.from_polyface(e)
            d["facce"] = [[xyz(maglia.vertices[i]) for i in faccia] for faccia in maglia.faces]
            if e.is_poly_face_mesh:
                d["colori_facce"] = [f[-1].dxf.color for f in e.faces()]
        else:
            quota = Vec3(e.dxf.elevation).z
            punti = []
            for v in e.vertices:
                if v.dxf.flags & 16:
                    continue
                p = Vec3(v.dxf.location)
                punti.append(xyz(ocs.to_wcs(Vec3(p.x, p.y, quota)) if e.is_2d_polyline else p))
            d["punti"] = punti
            d["chiusa"] = e.is_closed
            d["3d"] = e.is_3d_polyline
    elif tipo == "POINT":
        d["punto"] = xyz(e.dxf.location)
    elif tipo in ("TEXT", "MTEXT"):
        d["altezza"] = e.dxf.char_height if tipo == "MTEXT" else e.dxf.height
        if tipo == "TEXT":
            d["inserimento"] = xyz(ocs.to_wcs(e.dxf.insert))
            d["rotazione"] = ocs.to_wcs(Vec3.from_deg_angle(e.dxf.rotation)).angle_deg % 360
            d["testo"] = testo(e.dxf.text)
            d["stile"] = e.dxf.style
            d["larghezza"] = e.dxf.width
            d["allineamento"] = [e.dxf.halign, e.dxf.valign]
            d["punto_allineamento"] = xyz(ocs.to_wcs(e.dxf.get("align_point", e.dxf.insert)))
        else:
            d["inserimento"] = xyz(e.dxf.insert)
            d["rotazione"] = e.dxf.rotation % 360
            d["testo"] = testo(e.text)
            d["testo_semplice"] = e.plain_text()
            d["testo_mostrato"] = plain_mtext(e.text)
            d["larghezza"] = e.dxf.get("width")
    elif tipo == "SPLINE":
        d["punti"] = [xyz(p) for p in e.construction_tool().flattening(1e-6)]
        d["chiusa"] = e.closed
    elif tipo == "HATCH":
        d["bordi"] = bordi_tratteggio(e)
        d["solido"] = bool(e.dxf.solid_fill)
        d["modello"] = e.dxf.pattern_name
        d["scala"] = e.dxf.pattern_scale
        d["angolo"] = e.dxf.pattern_angle
        if not e.dxf.solid_fill and e.pattern:
            d["linee"] = [[l.angle, l.base_point.x, l.base_point.y, l.offset.x, l.offset.y,
                           list(l.dash_length_items)] for l in e.pattern.lines]
            try:
                d["segmenti"] = [[xyz(a), xyz(b)] for a, b in hatching.hatch_entity(e)]
            except hatching.HatchingError:
                d["segmenti"] = None
    elif tipo in ("DIMENSION", "LEADER"):
        if tipo == "DIMENSION":
            d["blocco"] = e.dxf.geometry
            d["punto_definizione"] = xyz(e.dxf.defpoint)
        else:
            d["punti"] = [xyz(v) for v in e.vertices]
        d["parti"] = [descrivi(parte, ctx) for parte in e.virtual_entities()]
    elif tipo == "SOLID":
        d["punti"] = [xyz(v) for v in e.wcs_vertices()]
    elif tipo == "INSERT":
        d["blocco"] = e.dxf.name
        ctx.push_state(proprieta)
        d["parti"] = [descrivi(parte, ctx) for parte in e.virtual_entities()]
        ctx.pop_state()
    return d


# Types ezdxf does not know, and the SEQEND records they leave behind.
def nota(e):
    return not isinstance(e, DXFTagStorage) and e.dxftype() != "SEQEND"


def vista(percorso):
    doc = ezdxf.readfile(percorso)
    msp = doc.modelspace()
    ctx = RenderContext(doc)
    ctx.set_current_layout(msp)
    conteggi = {}
    for e in msp:
        conteggi[e.dxftype()] = conteggi.get(e.dxftype(), 0) + 1
    return {
        "layer": {testo(l.dxf.name): {"colore": l.color} for l in doc.layers},
        "entita": [descrivi(e, ctx) for e in msp if nota(e)],
        "conteggi": conteggi,
    }


if __name__ == "__main__":
    print(json.dumps(vista(sys.argv[1]), ensure_ascii=False))
