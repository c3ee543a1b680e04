#!/usr/bin/env python3
"""Runs the scripts of this folder for a whole test program, one after another in one
interpreter, so that Python, ezdxf, numpy and shapely start once instead of once per check
(importing ezdxf alone takes most of a second of processor).

Each line on stdin is a JSON object: {"cartella": the test's working folder, "script": the
script's path, "argomenti": [its arguments]} runs the script as `python3 script args` would,
in that folder; {"importa": "module"} tries to import the module. The answer is one line
"ESITO <exit code> <bytes of output> <bytes of error output>" followed by those bytes."""
import io
import json
import os
import runpy
import sys
import traceback


def esegui(richiesta):
    """The exit code, the output and the error output of one request."""
    uscita, errori = io.BytesIO(), io.BytesIO()
    veri = sys.stdout, sys.stderr, sys.argv, sys.stdin
    sys.stdin = io.StringIO()
    sys.stdout = io.TextIOWrapper(uscita, encoding=veri[0].encoding, errors=veri[0].errors)
    sys.stderr = io.TextIOWrapper(errori, encoding=veri[1].encoding, errors=veri[1].errors)
    codice = 0
    try:
        if "importa" in richiesta:
            __import__(richiesta["importa"])
        else:
            os.chdir(richiesta["cartella"])
            sys.argv = [richiesta["script"]] + richiesta["argomenti"]
            runpy.run_path(richiesta["script"], run_name="__main__")
    except SystemExit as fine:
        # As the interpreter ends: None is success, a number the code, anything else printed.
        if isinstance(fine.code, int) or fine.code is None:
            codice = fine.code or 0
        else:
            print(fine.code, file=sys.stderr)
            codice = 1
    except BaseException:  # an uncaught exception: its traceback and exit code 1
        traceback.print_exc()
        codice = 1
    finally:
        # Detached, the wrappers leave their buffers open when they go.
        sys.stdout.detach()
        sys.stderr.detach()
        sys.stdout, sys.stderr, sys.argv, sys.stdin = veri
    return codice, uscita.getvalue(), errori.getvalue()


# The answers have the output to themselves: whatever writes to it directly (a library's C
# code) reaches the error output instead of corrupting an answer.
risposte = os.fdopen(os.dup(1), "wb")
os.dup2(2, 1)
for riga in sys.stdin:
    codice, testo, errore = esegui(json.loads(riga))
    risposte.write(b"ESITO %d %d %d\n" % (codice, len(testo), len(errore)) + testo + errore)
    risposte.flush()
