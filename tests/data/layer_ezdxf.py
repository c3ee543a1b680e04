#!/usr/bin/python3
"""Reads a DXF file with ezdxf's strict reader and prints, as JSON, its layer table
("layer": name -> ACI colour, negative when the layer is off) and the layer of every entity,
in file order: "modello" for the model space, "blocchi" for each block that is no layout
(name -> the layers of its entities)."""
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print(json.dumps({
    "layer": {layer.dxf.name: layer.dxf.color for layer in doc.layers},
    "modello": [entita.dxf.layer for entita in doc.modelspace()],
    "blocchi": {blocco.name: [entita.dxf.layer for entita in blocco]
                for blocco in doc.blocks if not blocco.name.startswith("*")},
}))
