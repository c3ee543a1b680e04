#!/usr/bin/env python3
"""Reads a delimited text file with Python's own csv module, which owes nothing to the
program, and prints each row as a JSON list of its fields, one line each.
Arguments: the file, then the delimiter."""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="cp1252") as testo:
    for riga in csv.reader(testo, delimiter=sys.argv[2]):
        print(json.dumps(riga))
