#!/usr/bin/env python3
"""Random survey points in the ASCII layouts of the point import, and the check of a points
table against them with dbfread, a reader that owes nothing to the program.

    punti_ascii.py scrivi CODICE FILE SEME          writes 1,000 points in the layout
    punti_ascii.py verifica CODICE VEW QUOTA NOTA SEME   prints OK when the table holds
                                                    exactly those points, else the differences
"""
import random
import string
import sys

from dbfread import DBF

QUANTI = 1000
# Fixed-width layouts: NUM, the three numbers and NOTA as wide as STRUCT.INF declares them.
LARGHEZZE = {"NUM": 10, "NUMERO": 17, "NOTA": 15}


def punti(seme):
    caso = random.Random(seme)
    lettere = string.ascii_uppercase + string.digits
    elenco = []
    for i in range(1, QUANTI + 1):
        elenco.append({
            "NUM": "P%d%s" % (i, caso.choice(string.ascii_uppercase)),
            "EST": round(caso.uniform(1000, 2000000), 3),
            "NORD": round(caso.uniform(-50000, 5100000), 3),
            "QUOTA": round(caso.uniform(-400, 4800), 3),
            "NOTA": "".join(caso.choice(lettere) for _ in range(caso.randint(0, 15))),
            "X": "".join(caso.choice(lettere) for _ in range(caso.randint(0, 8))),
        })
    return elenco


def riga(codice, p):
    e, n, q = ("%.3f" % p["EST"], "%.3f" % p["NORD"], "%.3f" % p["QUOTA"])
    num, nota, x = p["NUM"], p["NOTA"], p["X"]
    colonne = {
        1: [n, e, q, nota],
        2: [num, e, n, q, nota],
        3: [num, n, e, q, nota],
        4: [e, n, q, x, num, nota],
        5: [n, e, q, x, num, nota],
        6: [x, num, e, n, q, x, nota],
        7: [x, num, n, e, q, x, nota],
    }
    if codice in colonne:
        return ",".join(colonne[codice])
    numeri = [e, n] if codice == 15 else [n, e]
    numeri.append(q)
    return (num.ljust(LARGHEZZE["NUM"]) + "".join(v.rjust(LARGHEZZE["NUMERO"]) for v in numeri)
            + nota.ljust(LARGHEZZE["NOTA"]))


def scrivi(codice, file, seme):
    with open(file, "w", encoding="cp1252", newline="\r\n") as uscita:
        for p in punti(seme):
            uscita.write(riga(codice, p) + "\n")


def verifica(codice, vew, quota, nota, seme):
    attesi = {}
    for i, p in enumerate(punti(seme), 1):
        nome = str(i) if codice == 1 else p["NUM"]
        attesi[nome] = (p["EST"], p["NORD"], p["QUOTA"], p["NOTA"])
    letti = {}
    for r in DBF(vew, encoding="cp1252"):
        letti[r["NUM"].strip()] = (round(r["EST"], 3), round(r["NORD"], 3), round(r[quota], 3),
                                   (r[nota] or "").strip())
    differenze = [f"atteso {k} {v}, letto {letti.get(k)}"
                  for k, v in attesi.items() if letti.get(k) != v]
    differenze += [f"in piu {k} {v}" for k, v in letti.items() if k not in attesi]
    print("\n".join(differenze[:20]) if differenze else "OK")


if __name__ == "__main__":
    if sys.argv[1] == "scrivi":
        scrivi(int(sys.argv[2]), sys.argv[3], int(sys.argv[4]))
    else:
        verifica(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], int(sys.argv[6]))
