#!/usr/bin/env python3
"""Reads dBase tables with dbfread, a reader that owes nothing to the program, and prints
for each file its fields (name, type, length, decimals) and its records, one line each."""
import sys

from dbfread import DBF

for percorso in sys.argv[1:]:
    tabella = DBF(percorso, encoding="cp1252", ignore_missing_memofile=True,
                  char_decode_errors="strict")
    campi = ";".join(f"{c.name},{c.type},{c.length},{c.decimal_count}" for c in tabella.fields)
    print(f"FILE {percorso}\tCAMPI {campi}")
    for record in tabella:
        print("RECORD " + "|".join(str(v).strip() for v in record.values()))
