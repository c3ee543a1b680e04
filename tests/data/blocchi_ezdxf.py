#!/usr/bin/python3
"""Reads a DXF file with ezdxf's strict reader and prints, as JSON, the block definitions
("blocchi": name -> the types of their entities, an insert as "INSERT <name>") and each INSERT
of the model space ("inserti"): its name, insertion point, scales and rotation (degrees), the
points its POINT and LINE entities land on as ezdxf places them, and its attributes as
[tag, text, x, y, height]."""
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
blocchi = {}
for blocco in doc.blocks:
    if blocco.name.startswith("*"):
        continue
    blocchi[blocco.name] = [
        "INSERT " + e.dxf.name if e.dxftype() == "INSERT" else e.dxftype() for e in blocco
    ]
inserti = []
for ins in doc.modelspace().query("INSERT"):
    punti = []
    for v in ins.virtual_entities():
        if v.dxftype() == "POINT":
            punti.append(list(v.dxf.location))
        elif v.dxftype() == "LINE":
            punti += [list(v.dxf.start), list(v.dxf.end)]
    inserti.append({
        "nome": ins.dxf.name,
        "punto": list(ins.dxf.insert),
        "scale": [ins.dxf.xscale, ins.dxf.yscale, ins.dxf.zscale],
        "rotazione": ins.dxf.rotation,
        "punti": punti,
        "attributi": [
            [a.dxf.tag, a.dxf.text, a.dxf.insert.x, a.dxf.insert.y, a.dxf.height]
            for a in ins.attribs
        ],
    })
print(json.dumps({"blocchi": blocchi, "inserti": inserti}))
