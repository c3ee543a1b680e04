#!/usr/bin/python3
"""Reads a DXF file with ezdxf's strict reader and prints one line per ATTDEF of the model
space: its tag, its prompt, its default text and its flags (group 70), blank-separated."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for entita in doc.modelspace().query("ATTDEF"):
    print(entita.dxf.tag, entita.dxf.prompt, entita.dxf.text, entita.dxf.flags)
