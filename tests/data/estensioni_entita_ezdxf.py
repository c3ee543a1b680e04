#!/usr/bin/python3
"""Prints, as JSON ({"entita": [...]}), each entity of a DXF file's model space in file order
as ezdxf sees it: "tipo", and "min" and "max", its extents by ezdxf's bbox module (null for an
entity that draws nothing, as an insert of an empty block). Of an MTEXT also "inserimento" (its
attachment point), "altezza" (its height), "rotazione" (degrees), "righe" (its lines) and
"passo", the distance from base line to base line ezdxf's text layout gives its lines."""
import json
import sys

import ezdxf
from ezdxf import bbox
from ezdxf.tools.text import leading

doc = ezdxf.readfile(sys.argv[1])
entita = []
for e in doc.modelspace():
    scatola = bbox.extents([e])
    voce = {"tipo": e.dxftype(),
            "min": list(scatola.extmin) if scatola.has_data else None,
            "max": list(scatola.extmax) if scatola.has_data else None}
    if e.dxftype() == "MTEXT":
        voce.update({"inserimento": list(e.dxf.insert), "altezza": e.dxf.char_height,
                     "rotazione": e.get_rotation(),
                     "righe": len(e.plain_text().split("\n")),
                     "passo": leading(e.dxf.char_height, e.dxf.get("line_spacing_factor", 1))})
    entita.append(voce)
print(json.dumps({"entita": entita}))
