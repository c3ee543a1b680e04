#!/usr/bin/python3
"""Reads a DXF file with ezdxf's strict reader and prints, as JSON, its layer names
("layer", sorted) and the entities of its model space as [handle, type, layer], sorted by
handle ("entita"), so that two files holding the same entities in another order compare
equal."""
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print(json.dumps({
    "layer": sorted(layer.dxf.name for layer in doc.layers),
    "entita": sorted([e.dxf.handle, e.dxftype(), e.dxf.layer] for e in doc.modelspace()),
}))
