#!/usr/bin/python3
"""Prints, as JSON, the extents of a DXF file's model space as ezdxf's bbox module measures
them (every entity, the parts of inserts, dimensions and leaders as placed):
{"min": [x, y, z], "max": [x, y, z]}."""
import json
import sys

import ezdxf
from ezdxf import bbox

scatola = bbox.extents(ezdxf.readfile(sys.argv[1]).modelspace())
print(json.dumps({"min": list(scatola.extmin), "max": list(scatola.extmax)}))
