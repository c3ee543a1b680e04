#!/usr/bin/python3
"""Reads a DXF file with ezdxf's strict reader and prints its header version ($ACADVER)
and the number of model-space entities, tab-separated."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print(f"{doc.dxfversion}\t{len(doc.modelspace())}")
