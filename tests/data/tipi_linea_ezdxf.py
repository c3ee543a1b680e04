#!/usr/bin/python3
"""Prints, one per line, the line types of a DXF file as ezdxf reads it strictly: the name,
then the pattern elements (dashes positive, gaps negative, dots 0)."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for ltype in doc.linetypes:
    print(" ".join([ltype.dxf.name] + ["%g" % t.value for t in ltype.pattern_tags.tags if t.code == 49]))
