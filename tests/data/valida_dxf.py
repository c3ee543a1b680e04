#!/usr/bin/python3
"""Reads DXF files with ezdxf's recover loader and its auditor. Prints one line per file:
the path, the number of errors, the number of model-space entities and the messages.

Not counted as errors: a line-type cross element written as "x" and its length in group 49
(the program's own form, which ezdxf reads as the plain length). Not counted as entities:
the SEQEND records left over from the program's own entity types, which ezdxf skips."""
import sys

from ezdxf import recover

CROCE_TIPOLINEA = 'recovered invalid floating point value "x'

for percorso in sys.argv[1:]:
    try:
        doc, auditor = recover.readfile(percorso)
        auditor.run()
    except Exception as errore:  # a file that ezdxf cannot even recover
        print(f"{percorso}\t1\t0\t{type(errore).__name__}: {errore}")
        continue
    errori = [str(e.message) for e in auditor.errors
              if not str(e.message).startswith(CROCE_TIPOLINEA)]
    entita = sum(1 for e in doc.modelspace() if e.dxftype() != "SEQEND")
    print(f"{percorso}\t{len(errori)}\t{entita}\t{'; '.join(errori)}")
