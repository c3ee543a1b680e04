#!/usr/bin/python3
"""Writes the DXF files of other CAD programs that the reader's tests open.

The files are made once with ezdxf (Debian python3-ezdxf) and committed under tests/data/,
so the tests need no Python module:

    /usr/bin/python3 tools/genera_dxf_esterni.py tests/data

Each file holds the same drawing: one entity of every kind on its own layer, with a palette
colour and a line type; plus entities the reader
passes over (HATCH, DIMENSION, CLASSES and OBJECTS sections in R2000).
"""
import sys
from pathlib import Path

import ezdxf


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


def main():
    cartella = Path(sys.argv[1] if len(sys.argv) > 1 else "tests/data")
    for versione, nome in (("R12", "esterno_r12.dxf"), ("R2000", "esterno_r2000.dxf")):
        disegno(versione).saveas(cartella / nome)


if __name__ == "__main__":
    main()
