#!/usr/bin/python3
"""Prints, as JSON, where ezdxf's rendering puts the arrows of each DIMENSION of a file's model
space, in file order: the insertion points of the arrow blocks of the block ezdxf makes for it
(its own block left aside), each [x, y]."""
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
frecce = []
for quota in doc.modelspace().query("DIMENSION"):
    quota.render()
    blocco = doc.blocks.get(quota.dxf.geometry)
    frecce.append([[e.dxf.insert.x, e.dxf.insert.y] for e in blocco
                   if e.dxftype() == "INSERT" and e.dxf.name.startswith("_")])
print(json.dumps(frecce))
