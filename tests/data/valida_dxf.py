#!/usr/bin/python3
"""Reads DXF files as a strict reader does: ezdxf.readfile, which refuses a malformed file,
then its auditor. Prints one line per file, tab-separated: the path, the number of errors
(a refused file counts one), the number of model-space entities, the codes of the repairs
the auditor made (comma-separated) and the messages.

Not counted as repairs: the removal of the program's own entity types (TRATTEGGIO, AREA,
INTBORDER and their BORDO sides), which other readers do not know, and of the SEQEND
records left over from them. Not counted as entities: those SEQEND records, and the program's
own types where ezdxf keeps them as entities it does not know (a file with the structure of
version 2000 gives them an owner, so they are not removed)."""
import sys

import ezdxf
from ezdxf.audit import AuditError

TIPI_PROPRI = ("TRATTEGGIO", "AREA", "INTBORDER", "BORDO")


def proprio(riparazione):
    if riparazione.code == AuditError.REMOVED_ENTITY_FROM_BLOCK_RECORD:
        return "SEQEND(" in riparazione.message
    return riparazione.code == AuditError.REMOVED_INVALID_GRAPHIC_ENTITY and any(
        tipo + "(" in riparazione.message for tipo in TIPI_PROPRI)


if __name__ == "__main__":
    for percorso in sys.argv[1:]:
        try:
            doc = ezdxf.readfile(percorso)
            auditor = doc.audit()
        except Exception as errore:  # a file that a strict reader refuses
            print(f"{percorso}\t1\t0\t\t{type(errore).__name__}: {errore}")
            continue
        riparazioni = [r for r in auditor.fixes if not proprio(r)]
        codici = ",".join(str(int(r.code)) for r in riparazioni)
        messaggi = [str(e.message) for e in auditor.errors + riparazioni]
        entita = sum(1 for e in doc.modelspace() if e.dxftype() not in TIPI_PROPRI + ("SEQEND",))
        print(f"{percorso}\t{len(auditor.errors)}\t{entita}\t{codici}\t{'; '.join(messaggi)}")
