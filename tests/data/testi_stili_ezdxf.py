#!/usr/bin/python3
"""Texts and text styles as another program writes and reads them (python3-ezdxf).

  testi_stili_ezdxf.py crea FILE.dxf
      Writes a drawing whose text style STRETTO has width factor 0.8, with three TEXT
      entities in it: "LARGO" (group 41 = 1.0), "STRETTO" (41 = 0.8) and "SENZA" (no group
      41, the default 1.0 of the entity).

  testi_stili_ezdxf.py leggi FILE.dxf
      Reads the file with the strict reader and prints, as JSON, each TEXT's text and
      group 41 as ezdxf gives it (the width of the text itself, whatever its style).

  testi_stili_ezdxf.py stranieri FILE.dxf
      Writes a drawing as another program makes it: one style per font name, ARIAL
      (arial.ttf), SIMPLEX (simplex.shx), OPENSANS (OpenSans-Regular.ttf) and IGNOTA
      (Fonte Ignota), each with a TEXT "Città 45°" in it.

  testi_stili_ezdxf.py fonti FILE.dxf
      Reads the file with the strict reader and prints, as JSON, each text style's name and
      font file (group 3).
"""
import json
import sys

import ezdxf


def crea(percorso):
    doc = ezdxf.new("R2000")
    doc.styles.add("STRETTO", font="txt").dxf.width = 0.8
    msp = doc.modelspace()
    msp.add_text("LARGO", dxfattribs={"style": "STRETTO", "height": 2.5, "width": 1.0,
                                      "insert": (0, 0)})
    msp.add_text("STRETTO", dxfattribs={"style": "STRETTO", "height": 2.5, "width": 0.8,
                                        "insert": (0, 10)})
    senza = msp.add_text("SENZA", dxfattribs={"style": "STRETTO", "height": 2.5,
                                              "insert": (0, 20)})
    senza.dxf.discard("width")
    doc.saveas(percorso)


STRANIERI = {"ARIAL": "arial.ttf", "SIMPLEX": "simplex.shx",
             "OPENSANS": "OpenSans-Regular.ttf", "IGNOTA": "Fonte Ignota"}


def stranieri(percorso):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for n, (stile, fonte) in enumerate(STRANIERI.items()):
        doc.styles.add(stile, font=fonte)
        msp.add_text("Città 45°", dxfattribs={"style": stile, "height": 2.5,
                                               "insert": (0, 10 * n)})
    doc.saveas(percorso)


def leggi(percorso):
    doc = ezdxf.readfile(percorso)
    print(json.dumps({t.dxf.text: t.dxf.width for t in doc.modelspace().query("TEXT")}))


def fonti(percorso):
    doc = ezdxf.readfile(percorso)
    print(json.dumps({s.dxf.name: s.dxf.font for s in doc.styles}))


if __name__ == "__main__":
    {"crea": crea, "stranieri": stranieri, "leggi": leggi,
     "fonti": fonti}[sys.argv[1]](sys.argv[2])
