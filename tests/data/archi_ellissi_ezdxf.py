#!/usr/bin/python3
"""Prints the arcs and ellipses of a DXF file's model space as ezdxf reads them, one line
each: "ARC cx cy radius start_angle end_angle" and "ELLIPSE ax ay az ratio start end" (the
major axis and the parameters), six decimals."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == "ARC":
        c = e.dxf.center
        print("ARC %.6f %.6f %.6f %.6f %.6f" % (c.x, c.y, e.dxf.radius, e.dxf.start_angle,
                                                 e.dxf.end_angle))
    elif e.dxftype() == "ELLIPSE":
        a = e.dxf.major_axis
        print("ELLIPSE %.6f %.6f %.6f %.6f %.6f %.6f" % (a.x, a.y, a.z, e.dxf.ratio,
                                                        e.dxf.start_param, e.dxf.end_param))
