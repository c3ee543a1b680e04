#!/usr/bin/python3
"""Reads an INI file (Windows-1252) as Python's configparser does, strictly: a section or
key repeated in a section is an error. No interpolation; keys as written. Prints, as JSON,
each section with its keys and values, in file order."""
import configparser
import json
import sys

ini = configparser.ConfigParser(interpolation=None, strict=True)
ini.optionxform = str
with open(sys.argv[1], encoding="cp1252") as file:
    ini.read_file(file)
print(json.dumps({sezione: dict(ini[sezione]) for sezione in ini.sections()}))
