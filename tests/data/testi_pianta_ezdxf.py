#!/usr/bin/python3
"""Prints, as JSON ({"testi": [...]}), each TEXT of a DXF file's model space as the plan shows
it, from ezdxf's object coordinate system (the arbitrary axis rule) and generation flags:
"testo"; "altezza", its height; "inizio", its insertion point in world coordinates; "lungo",
the plan's view of a unit of its reading direction (backwards, 71 & 2, reversed); "su", the
plan's view of its height, a vector as long as the height in its plane (upside down, 71 & 4,
reversed)."""
import json
import sys

import ezdxf
from ezdxf.math import Vec3

testi = []
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("TEXT"):
    ocs = e.ocs()
    rotazione = e.dxf.get("rotation", 0)
    flag = e.dxf.get("text_generation_flag", 0)
    lungo = ocs.to_wcs(Vec3.from_deg_angle(rotazione)) * (-1 if flag & 2 else 1)
    su = ocs.to_wcs(Vec3.from_deg_angle(rotazione + 90)) * e.dxf.height * (-1 if flag & 4 else 1)
    testi.append({"testo": e.dxf.text, "altezza": e.dxf.height,
                  "inizio": list(ocs.to_wcs(e.dxf.insert)),
                  "lungo": [lungo.x, lungo.y], "su": [su.x, su.y]})
print(json.dumps({"testi": testi}))
