#!/usr/bin/python3
r"""Writes the DXF files of other CAD programs that the reader's tests open.

The files are made once with ezdxf (Debian python3-ezdxf) and committed under tests/data/,
so that opening them needs no Python module:

    /usr/bin/python3 tools/genera_dxf_esterni.py tests/data

esterno_r12.dxf and esterno_r2000.dxf hold the same drawing: one entity of every kind on its
own layer, with a palette colour and a line type; plus entities the reader passes over
(HATCH, DIMENSION, CLASSES and OBJECTS sections in R2000).

The other files hold one thing each that other programs write and the reader must take as
they mean it (tests/data/vista_ezdxf.py prints ezdxf's own view of them):
  esterno_estrusione.dxf    arc, circle, polylines, text, ellipse and insert seen from below
                            (extrusion 0,0,-1), and a circle in a tilted plane;
  esterno_maglie.dxf        a polyface mesh of two faces and a 3 x 3 polygon mesh;
  esterno_spline.dxf        a spline-fitted polyline: its curve and its control frame;
  esterno_r2018.dxf         UTF-8: accented and Cyrillic layer names, a "\U+" escape;
  esterno_r12_cp1251.dxf    Windows-1251, as its $DWGCODEPAGE says;
  esterno_blocco_layer0.dxf a block whose parts stand on layer 0, inserted on a red layer;
  esterno_tratteggio.dxf    lines beside kinds the reader does not take (HATCH, SPLINE);
  esterno_mtext_riquadro.dxf a multiline text wrapped in a 30 units wide rectangle;
  esterno_curve_tratteggi.dxf SPLINEs from control points (cubic with uneven knots, a
                            rational quarter circle, a closed quadratic) and HATCHes:
                            polyline paths with a bulge and an island, edge paths of lines,
                            arcs both ways, an elliptic arc and a spline, a circle island.
  esterno_quote.dxf         dimensions (linear, aligned, angular, radial) with the blocks that
                            draw them, a straight and a splined leader, a four- and a
                            three-cornered SOLID;
  esterno_modelli.dxf       an ANSI31 and a custom pattern hatch (two lines of dashes, turned
                            and scaled), and splines given by fit points alone, without and
                            with end tangents;
  esterno_testi_allineati.dxf a TEXT for every alignment ezdxf knows, at 0 and 30 degrees;
  esterno_varie.dxf         entities of kinds a surveyor does not draw (XLINE, RAY).

Four drawings of 9,000 surveyed points on the national grid (E 1,512,000, N 5,034,000), each
with one insert of a block holding a filled area, so that the display list is recorded by
several threads (from 8,192 rows):
  esterno_9000_quota.dxf     a linear dimension with closed filled arrows (SOLIDs in its block);
  esterno_9000_solido.dxf    a block holding a SOLID;
  esterno_9000_tratteggio.dxf a block holding a solid HATCH;
  esterno_9000_annidato.dxf  a block holding the insert of a block that holds a SOLID.

And a sheet on the national grid whose extents ezdxf's bbox module measures
(tests/data/estensione_ezdxf.py), each edge set by a dimension, a leader or a block insert:
  esterno_griglia_quote.dxf  a linear dimension at the south, an aligned and a radial one
                            inside, a leader whose last vertex is the eastmost point, a title
                            block turned 30 degrees and halved at the west, a block inserted
                            by a block at the north, and small inserts turned and scaled.

The files after these hold what the saves of drawings of other programs must keep:
  esterno_quote_senza_blocco.dxf dimensions without their block (linear, aligned, angular
                            by three points and by two lines, diameter, radius, ordinate), one
                            with its own text, in a style of metric settings;
  esterno_tracce.dxf        seven TRACEs, three- and four-cornered;
  esterno_direttrici.dxf    LEADERs as other programs write them without a dimension style:
                            no group 3, vertices without Z, without arrow, a splined path;
  esterno_codici_testo.dxf  TEXTs with the "%%" codes, one for each;
  esterno_mtext_codici.dxf  MTEXTs with formatting codes, at the nine attachment points, and
                            one longer than a group holds;
  esterno_layer_greci.dxf, esterno_layer_cirillici.dxf, esterno_layer_cinesi.dxf
                            version 2000 in the code page of their layer names, an insert with
                            attributes and polylines on each;
  esterno_larghezze.dxf     version 2000: polylines with constant and varying widths, line
                            weights of entities and layers, the layer "Confine di proprietà",
                            a multiline text of two lines;
  esterno_pianta_testi.dxf  version 12: a floor plan's labels, aligned texts and attributes;
  esterno_spline_passaggio.dxf splines by fit points: open, closed, in space, with tangents,
                            and one with both control and fit points;
  esterno_tratteggi_vari.dxf version 2004 hatches: solid with islands, of a predefined pattern, a gradient,
                            one with its boundary's source handles, one inside a block;
  esterno_r2004.dxf, esterno_r2010.dxf the drawing of esterno_r2000.dxf in versions 2004 and
                            2010;
  esterno_punto_base.dxf    version 2018: symbols drawn about their centre on the national
                            grid, that centre their blocks' base point, inserted turned, scaled,
                            mirrored and nested, and an insert of an empty block;
  esterno_mtext_incorporato.dxf version 2018: MTEXTs each followed by the embedded object that
                            recent programs add, repeating 10, 40, 41 with other meanings;
  esterno_mtext_interlinea.dxf five-line MTEXTs in a TrueType style at line spacing 1.0 and 1.5;
  esterno_rilievo_nazionale.dxf a survey on the national grid: boundaries, points, dimensions
                            with and without block, a hatch of another program's pattern and
                            "%%c" texts;
  esterno_blocchi_nomi_misti.dxf version 2000: blocks named in mixed case ("Pozzetto"), with
                            attributes, one nested in another, inserted by their own spelling
                            and one by another ("POZZETTO"), as the format allows;
  esterno_r14_tratteggi.dxf version 14 (AC1014): solid, pattern and island hatches.
  esterno_testi_ocs.dxf     version 2000: TEXTs seen from below (extrusion 0,0,-1), in tilted
                            planes, seen from below in a tilted plane, and written backwards,
                            upside down and both (71) on the national grid.
  esterno_spazio_carta.dxf, esterno_spazio_carta_r12.dxf versions 2000 and 12: a survey on
                            the national grid in model space beside a title block in paper
                            space (an A3 frame, texts, an insert with attributes), which
                            the model's extents leave out; a line type and a text style
                            named in mixed case.

Names on the command line write only those files:

    /usr/bin/python3 tools/genera_dxf_esterni.py tests/data esterno_9000_quota.dxf
"""
import io
import math
import sys
from pathlib import Path

import ezdxf
from ezdxf.math import OCS, BSpline


def disegno(versione):
    doc = ezdxf.new(versione, setup=False)
    doc.header["$LTSCALE"] = 2.5
    doc.linetypes.add("TRATTEGGIATA", pattern=[0.75, 0.5, -0.25], description="Tratteggiata __ __")
    for nome, colore in (("LINEE", 1), ("POLI", 2), ("CURVE", 3), ("TESTI", 4), ("BLOCCHI", 5),
                         ("FACCE", 6)):
        doc.layers.add(nome, color=colore)
    doc.layers.add("CONGELATO", color=7).freeze()
    blocco = doc.blocks.new(name="PICCHETTO", base_point=(0, 0, 0))
    blocco.add_line((0, 0), (1, 0), dxfattribs={"layer": "BLOCCHI", "color": 1})
    blocco.add_circle((0, 0), 0.5, dxfattribs={"layer": "BLOCCHI"})
    blocco.add_attdef("NUMERO", (0.2, 0.2), dxfattribs={"height": 0.25, "prompt": "Numero punto"})
    if versione != "R12":
        blocco.add_hatch(color=2).paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])
    msp = doc.modelspace()

    msp.add_line((1, 2, 3), (4, 5, 6), dxfattribs={"layer": "LINEE", "color": 1,
                                                  "linetype": "TRATTEGGIATA"})
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "CONGELATO", "color": 256})
    msp.add_point((7, 8, 9), dxfattribs={"layer": "LINEE", "color": 0})
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], close=True,
                       dxfattribs={"layer": "POLI", "color": 2})
    msp.add_polyline3d([(0, 0, 1), (5, 0, 2), (5, 5, 3)], dxfattribs={"layer": "POLI", "color": 3})
    if versione != "R12":
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (2, 0, 0, 0, 0), (2, 2, 0, 0, 0)], format="xyseb",
                           close=True, dxfattribs={"layer": "POLI", "color": 4, "elevation": 7})
        msp.add_ellipse((20, 20, 0), major_axis=(4, 0, 0), ratio=0.5, start_param=0,
                        end_param=3.141592653589793, dxfattribs={"layer": "CURVE", "color": 5})
        msp.add_mtext("Testo su\\Pdue righe", dxfattribs={"layer": "TESTI", "char_height": 1.5,
                                                         "insert": (30, 30, 0)})
        hatch = msp.add_hatch(color=3, dxfattribs={"layer": "FACCE"})
        hatch.paths.add_polyline_path([(0, 0), (3, 0), (3, 3), (0, 3)])
        dim = msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0), dxfattribs={"layer": "LINEE"})
        dim.render()
    msp.add_circle((10, 10, 1), 2.5, dxfattribs={"layer": "CURVE", "color": 6})
    msp.add_arc((10, 10, 1), 3, 30, 120, dxfattribs={"layer": "CURVE", "color": 7})
    msp.add_text("Quota 123.45", dxfattribs={"layer": "TESTI", "height": 2, "rotation": 90,
                                             "insert": (40, 40, 5), "color": 8})
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (1, 1, 0)], dxfattribs={"layer": "FACCE"})
    msp.add_3dface([(0, 0, 0), (2, 0, 0), (2, 2, 1), (0, 2, 1)], dxfattribs={"layer": "FACCE"})
    inserimento = msp.add_blockref("PICCHETTO", (100, 200, 0), dxfattribs={
        "layer": "BLOCCHI", "xscale": 2, "yscale": 2, "rotation": 90})
    inserimento.add_attrib("NUMERO", "P17", (100.4, 200.4))
    return doc


SOTTO = {"extrusion": (0, 0, -1)}


def estrusione():
    doc = ezdxf.new("R2000", setup=False)
    freccia = doc.blocks.new(name="FRECCIA")
    freccia.add_line((0, 0), (1, 0))
    freccia.add_line((0, 0), (0, 0.5), dxfattribs={"color": 2})
    msp = doc.modelspace()
    msp.add_arc((10, 5, 1), 2, 30, 120, dxfattribs=SOTTO)
    msp.add_circle((20, 5, 1), 1.5, dxfattribs=SOTTO)
    msp.add_lwpolyline([(1, 1, 0, 0, 0), (4, 1, 0, 0, 0.5), (4, 4, 0, 0, 0)], format="xyseb",
                       dxfattribs={"elevation": 2, **SOTTO})
    msp.add_polyline2d([(30, 1), (33, 1), (33, 4)], dxfattribs={"elevation": (0, 0, 3), **SOTTO})
    msp.add_text("Specchio", dxfattribs={"insert": (30, 5, 0), "height": 1, "rotation": 30,
                                         **SOTTO})
    msp.add_ellipse((50, 5, 0), major_axis=(3, 1, 0), ratio=0.5, start_param=0.3, end_param=2.1,
                    dxfattribs=SOTTO)
    msp.add_blockref("FRECCIA", (40, 5, 0), dxfattribs={"rotation": 20, "xscale": 2,
                                                         "yscale": 1, **SOTTO})
    msp.add_circle((60, 5, 0), 2, dxfattribs={"extrusion": (0, 1, 1)})
    return doc


def maglie():
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("TERRENO", color=3)
    msp = doc.modelspace()
    faccia = msp.add_polyface(dxfattribs={"layer": "TERRENO"})
    v = [(0, 0, 100), (10, 0, 101), (10, 10, 102.5), (0, 10, 103)]
    faccia.append_faces([[v[0], v[1], v[2]], [v[0], v[2], v[3]]], dxfattribs={"color": 1})
    maglia = msp.add_polymesh((3, 3), dxfattribs={"layer": "TERRENO"})
    for m in range(3):
        for n in range(3):
            maglia.set_mesh_vertex((m, n), (20 + 5 * m, 5 * n, 10 + m * n))
    return doc


def spline():
    doc = ezdxf.new("R2000", setup=False)
    controllo = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (20, 10, 0), (20, 0, 0)]
    curva = list(BSpline(controllo, order=4).approximate(16))
    # As other programs write it: the curve (vertex flag 8) and then its frame (flag 16).
    poli = doc.modelspace().add_polyline2d([], dxfattribs={"flags": 4, "smooth_type": 6})
    poli.append_vertices(curva, dxfattribs={"flags": 8})
    poli.append_vertices(controllo, dxfattribs={"flags": 16})
    return doc


def r2018():
    doc = ezdxf.new("R2018", setup=False)
    for nome, colore in (("Città", 1), ("Дорога", 5)):
        doc.layers.add(nome, color=colore)
    msp = doc.modelspace()
    msp.add_text("Quota 12\\U+00B0 nord", dxfattribs={"layer": "Città", "height": 1})
    msp.add_text("Ж", dxfattribs={"layer": "Дорога", "height": 1, "insert": (0, 5)})
    return doc


def r12_cp1251():
    doc = ezdxf.new("R12", setup=False)
    doc.encoding = "cp1251"  # written as $DWGCODEPAGE ANSI_1251
    doc.layers.add("Граница", color=2)
    doc.modelspace().add_line((0, 0), (1, 1), dxfattribs={"layer": "Граница"})
    return doc


def blocco_layer0():
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("ROSSO", color=1)
    doc.layers.add("VERDE", color=3)
    blocco = doc.blocks.new(name="SEGNALE")
    blocco.add_line((0, 0), (10, 0))                                        # layer 0, by layer
    blocco.add_line((0, 2), (10, 2), dxfattribs={"color": 0})               # by block
    blocco.add_line((0, 4), (10, 4), dxfattribs={"color": 5})               # blue
    blocco.add_line((0, 6), (10, 6), dxfattribs={"layer": "VERDE"})         # its own layer
    doc.modelspace().add_blockref("SEGNALE", (0, 0), dxfattribs={"layer": "ROSSO"})
    return doc


def tratteggio():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_line((0, 10), (10, 10))
    for x in (0, 20):
        msp.add_hatch(color=3).paths.add_polyline_path([(x, 0), (x + 5, 0), (x + 5, 5)])
    msp.add_spline([(0, 20), (5, 25), (10, 20), (15, 25)])
    return doc


def mtext_riquadro():
    doc = ezdxf.new("R2000", setup=False)
    doc.modelspace().add_mtext("Nota larga", dxfattribs={"char_height": 1, "width": 30,
                                                         "insert": (5, 5, 0)})
    return doc


def curve_tratteggi():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    msp.add_open_spline([(0, 0, 0), (10, 0, 1), (10, 10, 2), (20, 10, 0), (20, 0, 0), (30, 5, 0)],
                        degree=3, knots=[0, 0, 0, 0, 1, 3, 4, 4, 4, 4])
    msp.add_rational_spline([(60, 0), (60, 10), (50, 10)], weights=[1, 0.5 ** 0.5, 1], degree=2,
                            knots=[0, 0, 0, 1, 1, 1])
    chiusa = msp.add_open_spline([(0, 30), (10, 30), (10, 40), (0, 40), (0, 30)], degree=2,
                                 knots=[0, 0, 0, 1, 2, 3, 3, 3])
    chiusa.closed = True

    # A pattern hatch on a polyline path with a bulged side, and a square island.
    righe = msp.add_hatch(color=1)
    righe.set_pattern_fill("ANSI31", scale=0.5, angle=30)
    righe.paths.add_polyline_path([(100, 0, 0), (110, 0, 0.5), (110, 10, 0), (100, 10, 0)],
                                  flags=1)
    righe.paths.add_polyline_path([(103, 3), (106, 3), (106, 6), (103, 6)], flags=16)

    # A solid hatch on an edge path: a line, a clockwise arc, an elliptic arc, a spline and
    # a counter-clockwise arc; its island is a whole circle.
    pieno = msp.add_hatch(color=5)
    bordi = pieno.paths.add_edge_path(flags=1)
    bordi.add_line((200, 0), (220, 0))
    bordi.add_arc((225, 0), radius=5, start_angle=0, end_angle=180, ccw=False)
    bordi.add_ellipse((240, 0), major_axis=(10, 0), ratio=0.5, start_angle=180, end_angle=270)
    bordi.add_spline(control_points=[(240, -5), (240, -20), (220, -25), (200, -20)],
                     knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    bordi.add_arc((200, -10), radius=10, start_angle=270, end_angle=90)
    isola = pieno.paths.add_edge_path(flags=16)
    isola.add_arc((215, -12), radius=3, start_angle=0, end_angle=360)
    return doc


def quote():
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("QUOTE", color=1)
    msp = doc.modelspace()
    stile = {"dimstyle": "Standard"}
    attributi = {"layer": "QUOTE"}
    msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0), dxfattribs=attributi, **stile).render()
    msp.add_aligned_dim(p1=(20, 0), p2=(30, 10), distance=2, dxfattribs=attributi,
                        **stile).render()
    msp.add_angular_dim_3p(base=(45, 6), center=(40, 0), p1=(50, 0), p2=(45, 8),
                           dxfattribs=attributi, **stile).render()
    msp.add_radius_dim(center=(70, 0), radius=5, angle=45, dxfattribs=attributi, **stile).render()
    msp.add_leader([(0, 30), (5, 35), (12, 35)], dxfattribs=attributi, **stile)
    msp.add_leader([(20, 30), (24, 36), (30, 33), (36, 38)], dxfattribs={"path_type": 1},
                   **stile)
    msp.add_solid([(50, 30), (60, 30), (50, 35), (60, 35)], dxfattribs={"color": 3})
    msp.add_solid([(70, 30), (80, 30), (75, 38)], dxfattribs={"layer": "QUOTE"})
    return doc


def modelli():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    ansi = msp.add_hatch(color=1)
    ansi.set_pattern_fill("ANSI31", scale=0.5, angle=0)
    ansi.paths.add_polyline_path([(0, 0), (20, 0), (20, 10), (0, 10)])
    proprio = msp.add_hatch(color=2)
    # In ezdxf's definition the offset is a vector of the pattern's plane, not of the line's.
    proprio.set_pattern_fill("MATTONELLE", scale=2, angle=15, definition=[
        [0, (0, 0), (0.2, 1), [0.5, -0.25]],
        [90, (0.25, 0.1), (-1, 0.3), [0.3, -0.2, 0]],
    ])
    proprio.paths.add_polyline_path([(30, 0), (50, 0), (40, 15)])
    punti = [(0, 30), (5, 36), (12, 31), (20, 38), (26, 30)]
    msp.add_spline(punti)
    tangenti = msp.add_spline([(x, y + 20) for x, y in punti])
    tangenti.dxf.start_tangent = (0, 1, 0)
    tangenti.dxf.end_tangent = (1, -1, 0)
    return doc


def testi_allineati():
    from ezdxf.enums import TextEntityAlignment
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    for riga, rotazione in enumerate((0, 30)):
        for colonna, allineamento in enumerate(TextEntityAlignment):
            punto = (colonna * 20, riga * 20)
            testo = msp.add_text(allineamento.name, dxfattribs={"height": 2.5,
                                                                "rotation": rotazione})
            if allineamento in (TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT):
                fine = (punto[0] + 15 * math.cos(math.radians(rotazione)),
                        punto[1] + 15 * math.sin(math.radians(rotazione)))
                testo.set_placement(punto, fine, align=allineamento)
            else:
                testo.set_placement(punto, align=allineamento)
    return doc


def varie():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_xline((0, 0), (1, 1))
    msp.add_ray((0, 0), (1, 0))
    return doc


# The sheet of the large drawings, on the national grid.
E0, N0 = 1512000, 5034000


def rilievo(punti=9000):
    """A drawing of `punti` surveyed points on a 100 x 90 grid 2 m apart, layer PUNTI."""
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("PUNTI", color=7)
    doc.layers.add("RIEMPIMENTI", color=1)
    msp = doc.modelspace()
    for k in range(punti):
        msp.add_point((E0 + 2 * (k % 100), N0 + 2 * (k // 100), 250 + (k % 7) * 0.25),
                      dxfattribs={"layer": "PUNTI"})
    return doc


def quota_9000():
    doc = rilievo()
    doc.layers.add("QUOTE", color=1)
    doc.modelspace().add_linear_dim(base=(E0 + 20, N0 - 10), p1=(E0, N0), p2=(E0 + 140, N0),
                                    dimstyle="Standard",
                                    override={"dimasz": 2.5, "dimtxt": 2.5},
                                    dxfattribs={"layer": "QUOTE"}).render()
    return doc


def solido_9000():
    doc = rilievo()
    blocco = doc.blocks.new(name="PIENO")
    blocco.add_solid([(0, 0), (6, 0), (0, 4), (6, 4)], dxfattribs={"layer": "RIEMPIMENTI"})
    doc.modelspace().add_blockref("PIENO", (E0 + 50, N0 + 60), dxfattribs={"layer": "PUNTI"})
    return doc


def tratteggio_9000():
    doc = rilievo()
    blocco = doc.blocks.new(name="CAMPITO")
    blocco.add_hatch(color=1, dxfattribs={"layer": "RIEMPIMENTI"}).paths.add_polyline_path(
        [(0, 0), (6, 0), (6, 4), (0, 4)])
    doc.modelspace().add_blockref("CAMPITO", (E0 + 50, N0 + 60), dxfattribs={"layer": "PUNTI"})
    return doc


def annidato_9000():
    doc = rilievo()
    interno = doc.blocks.new(name="INTERNO")
    interno.add_solid([(0, 0), (6, 0), (0, 4), (6, 4)], dxfattribs={"layer": "RIEMPIMENTI"})
    esterno = doc.blocks.new(name="ESTERNO")
    esterno.add_line((0, 0), (10, 0))
    esterno.add_blockref("INTERNO", (2, 1))
    doc.modelspace().add_blockref("ESTERNO", (E0 + 48, N0 + 59), dxfattribs={"layer": "PUNTI"})
    return doc


def griglia_quote():
    doc = ezdxf.new("R2000", setup=True)
    doc.layers.add("QUOTE", color=1)
    doc.layers.add("BLOCCHI", color=3)
    picchetto = doc.blocks.new(name="PICCHETTO")
    picchetto.add_line((-1, 0), (1, 0))
    picchetto.add_line((0, -1), (0, 1.5))
    picchetto.add_circle((0, 0), 0.5)
    cartiglio = doc.blocks.new(name="CARTIGLIO")
    for a, b in (((0, 0), (40, 0)), ((40, 0), (40, 20)), ((40, 20), (0, 20)), ((0, 20), (0, 0))):
        cartiglio.add_line(a, b)
    cartiglio.add_text("Rilievo", dxfattribs={"height": 3, "insert": (5, 8)})
    gruppo = doc.blocks.new(name="GRUPPO")
    gruppo.add_line((0, 0), (20, 0))
    gruppo.add_blockref("PICCHETTO", (10, 2), dxfattribs={"xscale": 3, "yscale": 3})
    msp = doc.modelspace()
    stile = {"dimstyle": "EZDXF", "override": {"dimasz": 2, "dimtxt": 2.5, "dimexe": 1.5}}
    quote = {"layer": "QUOTE"}
    msp.add_linear_dim(base=(E0 + 70, N0 - 15), p1=(E0 + 20, N0 + 10), p2=(E0 + 120, N0 + 10),
                       dxfattribs=quote, **stile).render()
    msp.add_aligned_dim(p1=(E0 + 30, N0 + 30), p2=(E0 + 90, N0 + 70), distance=6,
                        dxfattribs=quote, **stile).render()
    msp.add_radius_dim(center=(E0 + 110, N0 + 50), radius=12, angle=60, dxfattribs=quote,
                       **stile).render()
    msp.add_circle((E0 + 110, N0 + 50), 12)
    msp.add_leader([(E0 + 150, N0 + 50), (E0 + 160, N0 + 62), (E0 + 176.25, N0 + 62)],
                   dimstyle="EZDXF", override={"dimasz": 2}, dxfattribs=quote)
    msp.add_blockref("CARTIGLIO", (E0 - 30, N0 + 20), dxfattribs={
        "layer": "BLOCCHI", "rotation": 30, "xscale": 0.5, "yscale": 0.5})
    msp.add_blockref("GRUPPO", (E0 + 60, N0 + 95), dxfattribs={"layer": "BLOCCHI"})
    for k, (x, y) in enumerate(((E0 + 10, N0 + 40), (E0 + 70, N0 + 20), (E0 + 130, N0 + 80))):
        msp.add_blockref("PICCHETTO", (x, y), dxfattribs={
            "layer": "BLOCCHI", "rotation": 25 * k, "xscale": 1 + k, "yscale": 1 + k})
        msp.add_point((x + 3, y + 3, 0))
    return doc


def quote_senza_blocco():
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("QUOTE", color=1)
    # Settings as a metric drawing has them; the dimensions are not rendered, so the file
    # holds no block for any of them.
    doc.dimstyles.new("METRICO", dxfattribs={
        "dimasz": 0.25, "dimtxt": 0.25, "dimexo": 0.1, "dimexe": 0.2, "dimgap": 0.05,
        "dimdec": 2, "dimtad": 1, "dimscale": 1, "dimlfac": 1})
    msp = doc.modelspace()
    stile = {"dimstyle": "METRICO"}
    attributi = {"layer": "QUOTE"}
    msp.add_linear_dim(base=(0, -2), p1=(0, 0), p2=(10.25, 0), dxfattribs=attributi, **stile)
    msp.add_linear_dim(base=(0, 20), p1=(0, 12), p2=(6, 15), angle=90, dxfattribs=attributi,
                       **stile)
    msp.add_aligned_dim(p1=(20, 0), p2=(30, 10), distance=2, dxfattribs=attributi, **stile)
    msp.add_angular_dim_3p(base=(45, 6), center=(40, 0), p1=(50, 0), p2=(45, 8),
                           dxfattribs=attributi, **stile)
    msp.add_angular_dim_2l(base=(65, 5), line1=((60, 0), (70, 0)), line2=((60, 0), (66, 8)),
                           dxfattribs=attributi, **stile)
    msp.add_radius_dim(center=(80, 0), radius=5, angle=45, dxfattribs=attributi, **stile)
    msp.add_diameter_dim(center=(100, 0), radius=4, angle=30, dxfattribs=attributi, **stile)
    msp.add_ordinate_x_dim(feature_location=(110, 3), offset=(2, 5), dxfattribs=attributi,
                           **stile)
    msp.add_linear_dim(base=(0, -8), p1=(0, -6), p2=(7.5, -6), text="L=<> m",
                       dxfattribs=attributi, **stile)
    return doc


def tracce():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    for k in range(7):
        x = 10 * k
        punti = [(x, 0), (x + 8, 0), (x, 3)] if k % 3 == 2 else [(x, 0), (x + 8, 0), (x, 3),
                                                                  (x + 8, 3)]
        msp.add_trace(punti, dxfattribs={"color": k + 1})
    return doc


def direttrici():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    msp.add_leader([(0, 0), (5, 5), (12, 5)])
    msp.add_leader([(20, 0), (25, 5)], dxfattribs={"has_arrowhead": 0})
    msp.add_leader([(40, 0), (44, 6), (50, 3), (56, 8)], dxfattribs={"path_type": 1})
    return doc


def senza_stile_direttrici(testo):
    """The LEADERs as other programs write them: no dimension style, vertices without Z."""
    righe = testo.split("\n")
    uscita = []
    i = 0
    direttrice = False
    while i + 1 < len(righe):
        codice, valore = righe[i], righe[i + 1]
        if codice.strip() == "0":
            direttrice = valore.strip() == "LEADER"
        if direttrice and codice.strip() in ("3", "30"):
            i += 2
            continue
        uscita += [codice, valore]
        i += 2
    return "\n".join(uscita + righe[i:])


def codici_testo():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    for k, testo in enumerate(("%%c12", "45%%d", "%%p0.02", "%%uMASTER%%u", "%%oSOPRA%%o",
                               "100%%%", "%%177 5", "Tubo %%C200 a %%D30")):
        msp.add_text(testo, dxfattribs={"height": 1, "insert": (0, -3 * k)})
    return doc


def mtext_codici():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    testi = ["Nota su\\Pdue righe", "Parola\\~unita", "Barra \\\\ e \\{graffe\\}",
             "{\\fArial|b1|i0|c0|p34;Grassetto} normale", "\\H2x;Alto\\H0.5x; basso",
             "{\\C1;Rosso} e \\Lsottolineato\\l", "Frazione \\S1/2; e \\S3^ 4;",
             "%%c40 a %%d90", "\\A1;Allineato\\PAltra"]
    for k, testo in enumerate(testi):
        msp.add_mtext(testo, dxfattribs={"char_height": 1, "insert": (40 * (k % 3), -6 * (k // 3)),
                                         "attachment_point": k + 1})
    lungo = " ".join("Parola%d" % n for n in range(60))
    msp.add_mtext(lungo, dxfattribs={"char_height": 0.5, "insert": (0, -30)})
    return doc


def layer_scritture(nomi, codifica):
    doc = ezdxf.new("R2000", setup=False)
    doc.encoding = codifica  # written as its $DWGCODEPAGE
    blocco = doc.blocks.new(name="PICCHETTO")
    blocco.add_circle((0, 0), 0.5)
    blocco.add_attdef("N", (0.6, 0), dxfattribs={"height": 0.5})
    msp = doc.modelspace()
    for k, nome in enumerate(nomi):
        doc.layers.add(nome, color=k + 1)
        inserimento = msp.add_blockref("PICCHETTO", (10 * k, 0), dxfattribs={"layer": nome})
        inserimento.add_attrib("N", "P%d" % k, (10 * k + 0.6, 0), dxfattribs={"height": 0.5})
        msp.add_lwpolyline([(10 * k, 2), (10 * k + 5, 2), (10 * k + 5, 6)],
                           dxfattribs={"layer": nome})
        msp.add_polyline2d([(10 * k, 8), (10 * k + 5, 8), (10 * k + 5, 12)],
                           dxfattribs={"layer": nome})
        msp.add_text(nome, dxfattribs={"layer": nome, "height": 1, "insert": (10 * k, 14)})
    return doc


def layer_greci():
    return layer_scritture(("Δρόμος", "Όριο", "Σπίτι"), "cp1253")


def layer_cirillici():
    return layer_scritture(("Дорога", "Граница", "Дом"), "cp1251")


def layer_cinesi():
    return layer_scritture(("道路", "边界", "房屋"), "gbk")


def larghezze():
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("Confine di proprietà", color=1, lineweight=50)
    doc.layers.add("Fossi", color=5, lineweight=18)
    msp = doc.modelspace()
    confine = {"layer": "Confine di proprietà"}
    msp.add_lwpolyline([(0, 0), (30, 0), (30, 20), (0, 20)], close=True,
                       dxfattribs={"const_width": 0.4, **confine})
    msp.add_lwpolyline([(0, 30, 0.2, 0.6, 0), (15, 30, 0.6, 0.2, 0.3), (30, 30, 0, 0, 0)],
                       format="xyseb", dxfattribs={"layer": "Fossi", "lineweight": 35})
    msp.add_polyline2d([(0, 40, 0.5, 0.5), (20, 40, 0.5, 1.0), (20, 50, 0, 0)],
                       format="xyse", dxfattribs={"layer": "Fossi"})
    msp.add_line((0, -5), (30, -5), dxfattribs={"lineweight": 70, **confine})
    msp.add_circle((15, 10), 3, dxfattribs={"lineweight": 25})
    msp.add_mtext("Confine rilevato\\Pil 12 marzo", dxfattribs={
        "char_height": 1.2, "insert": (2, 18), **confine})
    return doc


def pianta_testi():
    from ezdxf.enums import TextEntityAlignment as A
    doc = ezdxf.new("R12", setup=False)
    blocco = doc.blocks.new(name="VANO")
    blocco.add_attdef("NOME", (0, 0), dxfattribs={"height": 0.3})
    blocco.add_attdef("AREA", (0, -0.5), dxfattribs={"height": 0.2})
    msp = doc.modelspace()
    vani = (("Soggiorno", 24.5), ("Cucina", 12.0), ("Camera", 16.3), ("Bagno", 5.4))
    for k, (nome, area) in enumerate(vani):
        x = 6 * k
        msp.add_polyline2d([(x, 0), (x + 5, 0), (x + 5, 4), (x, 4)], close=True)
        testo = msp.add_text(nome, dxfattribs={"height": 0.3})
        testo.set_placement((x + 2.5, 2.2), align=A.MIDDLE_CENTER)
        quota = msp.add_text("%.2f mq" % area, dxfattribs={"height": 0.2})
        quota.set_placement((x + 2.5, 1.6), align=A.BOTTOM_CENTER)
        destra = msp.add_text("h=2.70", dxfattribs={"height": 0.15, "rotation": 90})
        destra.set_placement((x + 4.8, 0.2), align=A.BOTTOM_RIGHT)
        inserimento = msp.add_blockref("VANO", (x + 1, -1))
        for etichetta, valore, dy in (("NOME", nome, 0), ("AREA", "%.1f" % area, -0.5)):
            attributo = inserimento.add_attrib(etichetta, valore, (x + 1, -1 + dy),
                                               dxfattribs={"height": 0.2})
            attributo.set_placement((x + 3.5, -1 + dy), align=A.TOP_CENTER)
    return doc


def spline_passaggio():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    msp.add_spline([(0, 0), (5, 6), (12, 1), (20, 8), (26, 0)])
    chiusa = msp.add_spline([(40, 0), (50, 5), (45, 12), (35, 8), (40, 0)])
    chiusa.closed = True
    msp.add_spline([(0, 20, 100), (5, 26, 101.5), (12, 21, 103), (20, 28, 102)])
    tangenti = msp.add_spline([(0, 40), (8, 45), (16, 40)])
    tangenti.dxf.start_tangent = (0, 1, 0)
    tangenti.dxf.end_tangent = (0, -1, 0)
    entrambi = msp.add_spline([(30, 40), (36, 46), (42, 41), (50, 47)])
    entrambi.apply_construction_tool(entrambi.construction_tool())
    return doc


def tratteggi_vari():
    doc = ezdxf.new("R2004", setup=False)
    msp = doc.modelspace()
    pieno = msp.add_hatch(color=3)
    pieno.paths.add_polyline_path([(0, 0), (20, 0), (20, 20), (0, 20)], flags=1)
    pieno.paths.add_polyline_path([(5, 5), (8, 5), (8, 8), (5, 8)], flags=16)
    pieno.paths.add_polyline_path([(12, 12), (15, 12), (15, 15)], flags=16)
    rete = msp.add_hatch(color=1)
    rete.set_pattern_fill("NET", scale=1.5, angle=0)
    rete.paths.add_polyline_path([(30, 0), (50, 0), (50, 15), (30, 15)])
    sfumato = msp.add_hatch(color=5)
    sfumato.set_gradient((255, 0, 0), (0, 0, 255), name="LINEAR")
    sfumato.paths.add_polyline_path([(60, 0), (75, 0), (75, 10), (60, 10)])
    bordo = msp.add_lwpolyline([(0, 30), (15, 30), (15, 40), (0, 40)], close=True)
    associato = msp.add_hatch(color=6)
    associato.set_pattern_fill("ANSI37", scale=0.5)
    percorso = associato.paths.add_polyline_path([(0, 30), (15, 30), (15, 40), (0, 40)])
    percorso.source_boundary_objects = [bordo.dxf.handle]
    associato.dxf.associative = 1
    blocco = doc.blocks.new(name="CAMPITO")
    blocco.add_hatch(color=2).paths.add_polyline_path([(0, 0), (2, 0), (2, 2), (0, 2)])
    msp.add_blockref("CAMPITO", (30, 30))
    return doc


def rilievo_nazionale():
    doc = ezdxf.new("R2000", setup=True)
    e0, n0 = 1500000.0, 5000000.0
    for nome, colore in (("CONFINE", 1), ("PUNTI", 3), ("QUOTE", 2), ("AREE", 4),
                         ("DIAMETRI", 6)):
        doc.layers.add(nome, color=colore)
    msp = doc.modelspace()
    vertici = [(e0, n0), (e0 + 120.25, n0 + 4.5), (e0 + 118.4, n0 + 86.1), (e0 - 3.2, n0 + 80)]
    msp.add_lwpolyline(vertici, close=True, dxfattribs={"layer": "CONFINE"})
    for k, (x, y) in enumerate(vertici):
        msp.add_point((x, y, 100 + k), dxfattribs={"layer": "PUNTI"})
        msp.add_text("P%d" % (k + 1), dxfattribs={"layer": "PUNTI", "height": 1.5,
                                                  "insert": (x + 1, y + 1)})
    stile = {"dimstyle": "EZ_M_100_H25_CM"}
    con = msp.add_aligned_dim(p1=vertici[0], p2=vertici[1], distance=-4,
                              dxfattribs={"layer": "QUOTE"}, **stile)
    con.render()
    msp.add_aligned_dim(p1=vertici[1], p2=vertici[2], distance=-4,
                        dxfattribs={"layer": "QUOTE"}, **stile)
    campo = msp.add_hatch(color=4, dxfattribs={"layer": "AREE"})
    campo.set_pattern_fill("MATTONELLE", scale=2, angle=0, definition=[
        [45, (0, 0), (0, 1.5), []], [135, (0, 0), (0, 1.5), [0.8, -0.4]]])
    campo.paths.add_polyline_path([(e0 + 20, n0 + 20), (e0 + 60, n0 + 20), (e0 + 60, n0 + 50),
                                   (e0 + 20, n0 + 50)])
    for k, diametro in enumerate((200, 315, 400)):
        msp.add_circle((e0 + 80 + 8 * k, n0 + 30), diametro / 200, dxfattribs={"layer": "DIAMETRI"})
        msp.add_text("%%%%c%d" % diametro, dxfattribs={"layer": "DIAMETRI", "height": 1.2,
                                                       "insert": (e0 + 78 + 8 * k, n0 + 34)})
    return doc


def blocchi_nomi_misti():
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("Pozzetti", color=3)
    pozzetto = doc.blocks.new(name="Pozzetto")
    pozzetto.add_circle((0, 0), 0.6, dxfattribs={"layer": "0"})
    pozzetto.add_line((-0.6, 0), (0.6, 0), dxfattribs={"layer": "0"})
    pozzetto.add_attdef("Numero", (0.8, 0.2), dxfattribs={"height": 0.3, "prompt": "Numero"})
    pozzetto.add_attdef("Quota", (0.8, -0.4), dxfattribs={"height": 0.25, "prompt": "Quota"})
    caditoia = doc.blocks.new(name="Caditoia_Stradale")
    caditoia.add_lwpolyline([(-0.3, -0.2), (0.3, -0.2), (0.3, 0.2), (-0.3, 0.2)], close=True)
    caditoia.add_attdef("Tipo", (0.4, 0), dxfattribs={"height": 0.2})
    gruppo = doc.blocks.new(name="Gruppo Chiusini")
    gruppo.add_blockref("Pozzetto", (0, 0))
    gruppo.add_blockref("Caditoia_Stradale", (2, 0), dxfattribs={"rotation": 90})
    msp = doc.modelspace()
    for k in range(4):
        inserimento = msp.add_blockref("Pozzetto", (10 * k, 5), dxfattribs={"layer": "Pozzetti"})
        inserimento.add_auto_attribs({"Numero": "P%d" % (k + 1), "Quota": "%.2f" % (101.5 + k)})
    for k in range(2):
        inserimento = msp.add_blockref("Caditoia_Stradale", (10 * k + 5, 15),
                                       dxfattribs={"rotation": 30 * k})
        inserimento.add_auto_attribs({"Tipo": "C%d" % (k + 1)})
    msp.add_blockref("Gruppo Chiusini", (40, 20), dxfattribs={"xscale": 2, "yscale": 2})
    # The format looks names up without regard to case: another spelling of one block.
    altro = msp.add_blockref("Pozzetto", (50, 5), dxfattribs={"layer": "Pozzetti"})
    altro.add_auto_attribs({"Numero": "P9", "Quota": "99.00"})
    altro.dxf.name = "POZZETTO"
    return doc


def r14_tratteggi():
    doc = ezdxf.new("R2000", setup=False)
    msp = doc.modelspace()
    pieno = msp.add_hatch(color=3)
    pieno.paths.add_polyline_path([(0, 0), (20, 0), (20, 10), (0, 10)], flags=1)
    modello = msp.add_hatch(color=1)
    modello.set_pattern_fill("ANSI31", scale=0.5, angle=15)
    modello.paths.add_polyline_path([(30, 0), (50, 0), (50, 15), (30, 15)], flags=1)
    isola = msp.add_hatch(color=5)
    isola.paths.add_polyline_path([(0, 20), (30, 20), (30, 40), (0, 40)], flags=1)
    isola.paths.add_polyline_path([(5, 25), (12, 25), (12, 32), (5, 32)], flags=16)
    isola.paths.add_polyline_path([(18, 25), (25, 25), (21, 35)], flags=16)
    righe = msp.add_hatch(color=2)
    righe.set_pattern_fill("ANSI37", scale=1, angle=0)
    righe.paths.add_polyline_path([(40, 20), (60, 20), (60, 40), (40, 40)], flags=1)
    righe.paths.add_polyline_path([(45, 25), (55, 25), (55, 35), (45, 35)], flags=16)
    msp.add_line((0, -5), (60, -5))
    return doc


def punto_base():
    """Symbols drawn about their own centre at national-grid coordinates, each block's base point
    that centre: inserted turned, scaled, mirrored, unevenly scaled and nested (a block of two
    symbols, itself with a base point, inserted mirrored and turned); and an insert of an empty
    block far from the sheet, which draws nothing."""
    doc = ezdxf.new("R2018", setup=False)
    e0, n0 = 1512000.0, 5034000.0
    pozzo = doc.blocks.new(name="POZZO", base_point=(e0, n0, 0))
    pozzo.add_lwpolyline([(e0 - 2, n0 - 1), (e0 + 2, n0 - 1), (e0 + 2, n0 + 1), (e0 - 2, n0 + 1)],
                         close=True)
    pozzo.add_line((e0 - 3, n0), (e0 + 1, n0 + 3))
    coppia = doc.blocks.new(name="COPPIA", base_point=(e0 + 100, n0 + 100, 0))
    coppia.add_blockref("POZZO", (e0 + 95, n0 + 100), dxfattribs={
        "rotation": 45, "xscale": 1.5, "yscale": 1.5})
    coppia.add_blockref("POZZO", (e0 + 106, n0 + 101), dxfattribs={"xscale": -1})
    coppia.add_line((e0 + 95, n0 + 96), (e0 + 106, n0 + 96))
    doc.blocks.new(name="VUOTO", base_point=(e0, n0, 0))
    msp = doc.modelspace()
    msp.add_lwpolyline([(e0, n0), (e0 + 120, n0), (e0 + 120, n0 + 80), (e0, n0 + 80)], close=True)
    msp.add_blockref("POZZO", (e0 + 10, n0 + 20), dxfattribs={"rotation": 30, "xscale": 2,
                                                             "yscale": 2})
    msp.add_blockref("POZZO", (e0 + 30, n0 + 20), dxfattribs={"rotation": 20, "xscale": -1.5,
                                                             "yscale": 1.5})
    msp.add_blockref("POZZO", (e0 + 50, n0 + 20), dxfattribs={"xscale": 2, "yscale": 0.5})
    msp.add_blockref("COPPIA", (e0 + 60, n0 + 50), dxfattribs={"rotation": 30})
    msp.add_blockref("COPPIA", (e0 + 115, n0 + 78), dxfattribs={"rotation": 15, "xscale": -1,
                                                               "yscale": 1})
    msp.add_blockref("VUOTO", (e0 + 5000, n0 + 5000))
    return doc


# The embedded object recent writers add to an MTEXT after its own groups: a direction, the
# reference width and the columns, in groups the MTEXT itself uses with other meanings.
OGGETTO_INCLUSO = """101
Embedded Object
 70
1
 10
{dx}
 20
{dy}
 30
0.0
 11
{x}
 21
{y}
 31
0.0
 40
{larghezza}
 41
0.0
 42
{larghezza}
 43
{alto}
 71
0
 72
1
 44
{larghezza}
 45
{alto}
 73
0
 74
0
 46
0.0
"""


def con_oggetti_inclusi(testo):
    """Adds the embedded object after the groups of every MTEXT of a file ezdxf wrote."""
    righe = testo.splitlines()
    uscita, nel_testo, dati = [], False, {}
    for i in range(0, len(righe) - 1, 2):
        codice, valore = righe[i].strip(), righe[i + 1]
        if codice == "0" and nel_testo:
            uscita += OGGETTO_INCLUSO.format(**dati).splitlines()
            nel_testo = False
        if codice == "0":
            nel_testo = valore.strip() == "MTEXT"
            dati = {"x": 0.0, "y": 0.0, "dx": 1.0, "dy": 0.0, "larghezza": 48.0, "alto": 5.0}
        elif nel_testo and codice in ("10", "20", "11", "21"):
            dati[{"10": "x", "20": "y", "11": "dx", "21": "dy"}[codice]] = float(valore)
        elif nel_testo and codice == "50":
            gradi = math.radians(float(valore))
            dati["dx"], dati["dy"] = math.cos(gradi), math.sin(gradi)
        uscita += [righe[i], valore]
    return "\n".join(uscita) + "\n"


def mtext_incorporato():
    """MTEXTs of version 2018 as recent programs write them, each followed by its embedded
    object, on a national-grid sheet framed by lines: turned by a rotation (50) or, as most
    programs write it, by a direction (11)."""
    doc = ezdxf.new("R2018", setup=False)
    e0, n0 = 1512000.0, 5034000.0
    msp = doc.modelspace()
    msp.add_lwpolyline([(e0, n0), (e0 + 200, n0), (e0 + 200, n0 + 100), (e0, n0 + 100)],
                       close=True)
    testi = (("Pozzetto P1", 2.5, {"rotation": 0}),
             ("Quota 123,45\\Psecondo rigo", 1.8, {"rotation": 10}),
             ("Confine\\Pnord\\Povest", 3.0,
              {"text_direction": (math.cos(math.radians(20)), math.sin(math.radians(20)), 0)}))
    for k, (testo, altezza, verso) in enumerate(testi):
        msp.add_mtext(testo, dxfattribs={"char_height": altezza, "width": 48,
                                         "insert": (e0 + 20 + 60 * k, n0 + 80 - 20 * k),
                                         "attachment_point": 1, **verso})
    return doc


def mtext_interlinea():
    """Five-line MTEXTs in a TrueType style, at line spacing factors 1.0 and 1.5, framed by a
    rectangle."""
    doc = ezdxf.new("R2018", setup=False)
    doc.styles.new("VERDANA", dxfattribs={"font": "DejaVuSans.ttf"})
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (100, 0), (100, 60), (0, 60)], close=True)
    righe = "\\P".join(f"Riga {n}" for n in range(1, 6))
    for x, fattore in ((10, 1.0), (60, 1.5)):
        msp.add_mtext(righe, dxfattribs={"char_height": 2.5, "insert": (x, 50), "style": "VERDANA",
                                         "attachment_point": 1, "line_spacing_factor": fattore})
    return doc


def testi_ocs():
    """TEXTs on the national grid as other programs write them in planes other than the plan and
    mirrored, each left-aligned at its insertion point, framed by a rectangle."""
    doc = ezdxf.new("R2000", setup=False)
    e0, n0 = 1512000.0, 5034000.0
    msp = doc.modelspace()
    msp.add_lwpolyline([(e0 - 60, n0 - 60), (e0 + 60, n0 - 60), (e0 + 60, n0 + 60),
                        (e0 - 60, n0 + 60)], close=True)
    casi = (((0, 0, -1), 30, 0), ((0, 0, -1), 0, 0), ((0, 1, 1), 0, 0), ((1, 1, 2), 40, 0),
            ((0, -1, -1), 10, 0), ((0, 0, 1), 20, 2), ((0, 0, 1), 0, 4), ((0, 0, 1), 15, 6))
    for k, (normale, rotazione, flag) in enumerate(casi):
        ocs = OCS(normale)
        punto = ocs.from_wcs((e0 - 40 + 10 * k, n0 - 30 + 8 * k, 0))
        msp.add_text(f"Testo {k + 1}", dxfattribs={"insert": punto, "height": 2.5,
                                                    "rotation": rotazione, "extrusion": normale,
                                                    "text_generation_flag": flag})
    return doc


def spazio_carta(versione):
    """A small survey on the national grid in model space; in paper space, far from it, an A3
    sheet's frame and title block: lines, texts and an insert of a block with attributes."""
    doc = ezdxf.new(versione, setup=False)
    e0, n0 = 1512000.0, 5034000.0
    doc.layers.add("CONFINI", color=1)
    doc.layers.add("CARTIGLIO", color=5)
    doc.linetypes.add("Confine_Lotto", pattern=[1.5, 1.0, -0.5], description="Confine __ __")
    doc.styles.new("Testi_Cartiglio", dxfattribs={"font": "txt", "width": 0.8})
    cartiglio = doc.blocks.new(name="Cartiglio")
    cartiglio.add_line((0, 0), (180, 0))
    cartiglio.add_line((0, 20), (180, 20))
    cartiglio.add_attdef("COMMITTENTE", (5, 25), dxfattribs={"height": 4, "prompt": "Committente"})
    cartiglio.add_attdef("DATA", (120, 5), dxfattribs={"height": 3.5, "prompt": "Data"})
    msp = doc.modelspace()
    msp.add_polyline2d([(e0, n0), (e0 + 120, n0 + 10), (e0 + 110, n0 + 90), (e0 - 10, n0 + 80)],
                       close=True, dxfattribs={"layer": "CONFINI"})
    msp.add_line((e0, n0), (e0 + 110, n0 + 90), dxfattribs={"layer": "CONFINI",
                                                             "linetype": "Confine_Lotto"})
    msp.add_circle((e0 + 60, n0 + 45), 5)
    msp.add_text("Particella 123", dxfattribs={"height": 3, "insert": (e0 + 40, n0 + 30)})
    psp = doc.layouts.active_layout()
    psp.add_polyline2d([(0, 0), (420, 0), (420, 297), (0, 297)], close=True,
                       dxfattribs={"layer": "CARTIGLIO"})
    psp.add_line((230, 0), (230, 60), dxfattribs={"layer": "CARTIGLIO"})
    psp.add_line((230, 60), (420, 60), dxfattribs={"layer": "CARTIGLIO"})
    psp.add_text("RILIEVO PLANIMETRICO", dxfattribs={"height": 5, "insert": (240, 45),
                                                      "layer": "CARTIGLIO"})
    psp.add_text("Scala 1:500", dxfattribs={"height": 3.5, "insert": (240, 35),
                                             "style": "Testi_Cartiglio"})
    inserimento = psp.add_blockref("Cartiglio", (235, 5), dxfattribs={"layer": "CARTIGLIO"})
    inserimento.add_auto_attribs({"COMMITTENTE": "Comune di Velmar", "DATA": "17/12/2026"})
    return doc


def main():
    cartella = Path(sys.argv[1] if len(sys.argv) > 1 else "tests/data")
    scelti = set(sys.argv[2:])
    disegni = [(lambda: disegno("R12"), "esterno_r12.dxf"),
               (lambda: disegno("R2000"), "esterno_r2000.dxf"),
               (estrusione, "esterno_estrusione.dxf"), (maglie, "esterno_maglie.dxf"),
               (spline, "esterno_spline.dxf"), (r2018, "esterno_r2018.dxf"),
               (blocco_layer0, "esterno_blocco_layer0.dxf"),
               (tratteggio, "esterno_tratteggio.dxf"),
               (mtext_riquadro, "esterno_mtext_riquadro.dxf"),
               (curve_tratteggi, "esterno_curve_tratteggi.dxf"),
               (quote, "esterno_quote.dxf"), (modelli, "esterno_modelli.dxf"),
               (testi_allineati, "esterno_testi_allineati.dxf"),
               (varie, "esterno_varie.dxf"), (r12_cp1251, "esterno_r12_cp1251.dxf"),
               (quota_9000, "esterno_9000_quota.dxf"), (solido_9000, "esterno_9000_solido.dxf"),
               (tratteggio_9000, "esterno_9000_tratteggio.dxf"),
               (annidato_9000, "esterno_9000_annidato.dxf"),
               (griglia_quote, "esterno_griglia_quote.dxf"),
               (quote_senza_blocco, "esterno_quote_senza_blocco.dxf"),
               (tracce, "esterno_tracce.dxf"), (direttrici, "esterno_direttrici.dxf"),
               (codici_testo, "esterno_codici_testo.dxf"),
               (mtext_codici, "esterno_mtext_codici.dxf"),
               (layer_greci, "esterno_layer_greci.dxf"),
               (layer_cirillici, "esterno_layer_cirillici.dxf"),
               (layer_cinesi, "esterno_layer_cinesi.dxf"), (larghezze, "esterno_larghezze.dxf"),
               (pianta_testi, "esterno_pianta_testi.dxf"),
               (spline_passaggio, "esterno_spline_passaggio.dxf"),
               (tratteggi_vari, "esterno_tratteggi_vari.dxf"),
               (lambda: disegno("R2004"), "esterno_r2004.dxf"),
               (lambda: disegno("R2010"), "esterno_r2010.dxf"),
               (rilievo_nazionale, "esterno_rilievo_nazionale.dxf"),
               (blocchi_nomi_misti, "esterno_blocchi_nomi_misti.dxf"),
               (r14_tratteggi, "esterno_r14_tratteggi.dxf"),
               (punto_base, "esterno_punto_base.dxf"),
               (mtext_incorporato, "esterno_mtext_incorporato.dxf"),
               (mtext_interlinea, "esterno_mtext_interlinea.dxf"),
               (testi_ocs, "esterno_testi_ocs.dxf"),
               (lambda: spazio_carta("R2000"), "esterno_spazio_carta.dxf"),
               (lambda: spazio_carta("R12"), "esterno_spazio_carta_r12.dxf")]
    for crea, nome in disegni:
        if not scelti or nome in scelti:
            doc = crea()
            if nome == "esterno_direttrici.dxf":
                # The leaders as other programs write them, without a dimension style.
                flusso = io.StringIO()
                doc.write(flusso)
                (cartella / nome).write_text(senza_stile_direttrici(flusso.getvalue()),
                                             encoding="cp1252")
            elif nome == "esterno_r14_tratteggi.dxf":
                # ezdxf writes from version 2000 on: the same records, as version 14 declares.
                flusso = io.StringIO()
                doc.write(flusso)
                (cartella / nome).write_text(flusso.getvalue().replace("AC1015", "AC1014", 1),
                                             encoding="cp1252")
            elif nome == "esterno_mtext_incorporato.dxf":
                flusso = io.StringIO()
                doc.write(flusso)
                (cartella / nome).write_text(con_oggetti_inclusi(flusso.getvalue()),
                                             encoding="utf-8")
            else:
                doc.saveas(cartella / nome)


if __name__ == "__main__":
    main()
