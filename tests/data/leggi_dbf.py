#!/usr/bin/env python3
"""Reads dBase tables with dbfread, a reader that owes nothing to the program, and prints
for each file its fields (name, type, length, decimals) and its records, one line each.

With --servizio it stays alive for a whole test program: each line on stdin names files
separated by tabs, and each answer ends with a line "FINE" (a file it cannot read gives
"ERRORE <reason>" instead of its lines), so the interpreter and dbfread start once."""
import sys

from dbfread import DBF


def stampa(percorso):
    tabella = DBF(percorso, encoding="cp1252", ignore_missing_memofile=True,
                  char_decode_errors="strict")
    campi = ";".join(f"{c.name},{c.type},{c.length},{c.decimal_count}" for c in tabella.fields)
    righe = [f"FILE {percorso}\tCAMPI {campi}"]
    for record in tabella:
        righe.append("RECORD " + "|".join(str(v).strip() for v in record.values()))
    print("\n".join(righe))


if sys.argv[1:] == ["--servizio"]:
    for richiesta in sys.stdin:
        for percorso in richiesta.rstrip("\n").split("\t"):
            try:
                stampa(percorso)
            except Exception as errore:  # the test reports it and goes on
                print(f"ERRORE {percorso}: {errore!r}".replace("\n", " "))
        print("FINE", flush=True)
else:
    for percorso in sys.argv[1:]:
        stampa(percorso)
