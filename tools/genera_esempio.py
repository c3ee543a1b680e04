#!/usr/bin/env python3
"""Writes the sample job ESEMPIO shipped in share/Dati/: a small quarry site surveyed
with a few hundred points, its boundary and one break line along the foot of a bank.

The tables follow the field definitions of share/STRUCT.INF and are plain dBase III
files. Run once from the repository's root; the output is committed.
"""
import math
import random
import re
import struct
from pathlib import Path

RADICE = Path(__file__).resolve().parent.parent
STRUTTURE = RADICE / "share" / "STRUCT.INF"
DATI = RADICE / "share" / "Dati"
LAVORO = "ESEMPIO"
TABELLE = {"PUNTI": ".VEW", "CONTORNI": ".vec", "TRIANGOLI": ".vet",
           "PIANI": ".vep", "GRUPPO_SEZ": ".veg", "INFO": ".vef"}
QUOTA_SCONOSCIUTA = 999999.999


def campi_di(sezione):
    testo = STRUTTURE.read_text(encoding="cp1252")
    blocco = re.search(r"\[%s\](.*?)(?:\n\[|\Z)" % sezione, testo, re.S).group(1)
    voci = dict(re.findall(r"^\s*(\w+)\s*=\s*(.*?)\s*$", blocco, re.M))
    campi = []
    for n in range(1, int(voci["Lenght"]) + 1):
        if f"C{n}" in voci:
            nome, tipo, larghezza, decimali = [p.strip() for p in voci[f"C{n}"].split(",")]
            campi.append((nome.upper(), tipo.upper(), int(larghezza), int(decimali)))
    return campi


def valore(campo, dato):
    nome, tipo, larghezza, decimali = campo
    if dato is None:
        return b" " * larghezza
    if tipo in "NF":
        testo = f"{dato:.{decimali}f}" if decimali else str(int(round(dato)))
        assert len(testo) <= larghezza, (nome, testo)
        return testo.rjust(larghezza).encode("ascii")
    return str(dato).encode("cp1252")[:larghezza].ljust(larghezza)


def scrivi_dbf(percorso, campi, righe):
    lunghezza_record = 1 + sum(c[2] for c in campi)
    intestazione = 32 + 32 * len(campi) + 1
    dati = bytearray(struct.pack("<BBBBIHH20x", 3, 126, 12, 12, len(righe),
                                 intestazione, lunghezza_record))
    for nome, tipo, larghezza, decimali in campi:
        dati += struct.pack("<11sc4xBB14x", nome.encode("ascii"), tipo.encode("ascii"),
                            larghezza, decimali)
    dati += b"\r"
    for riga in righe:
        dati += b" " + b"".join(valore(c, riga.get(c[0])) for c in campi)
    dati += b"\x1a"
    percorso.write_bytes(bytes(dati))


def quota_terreno(e, n):
    # A gentle slope towards north-east with a bank 4 m high along the line n = 60.
    base = 212.0 + 0.03 * e + 0.02 * n
    banca = 4.0 / (1.0 + math.exp(-(n - 60.0) / 2.5))
    return base + banca


def punti_rilevati():
    casuale = random.Random(1515)
    origine_e, origine_n = 1512000.0, 5034000.0
    punti = []
    for i in range(1, 321):
        e = casuale.uniform(0, 150)
        n = casuale.uniform(0, 120)
        punti.append({"NUM": str(i), "EST": origine_e + e, "NORD": origine_n + n,
                      "QUOTA1": round(quota_terreno(e, n), 3), "NOTA1": "TERRENO"})
    # Boundary corners and the foot of the bank, surveyed on purpose.
    bordo = [(0, 0), (150, 0), (150, 120), (0, 120)]
    piede = [(0, 57), (50, 56), (100, 57.5), (150, 56.5)]
    for codice, vertici, nota in (("B", bordo, "CONFINE"), ("P", piede, "PIEDE SCARPATA")):
        for k, (e, n) in enumerate(vertici, 1):
            punti.append({"NUM": f"{codice}{k}", "EST": origine_e + e, "NORD": origine_n + n,
                          "QUOTA1": round(quota_terreno(e, n), 3), "NOTA1": nota})
    # One point whose elevation was not measured, as real surveys have.
    punti.append({"NUM": "999", "EST": origine_e + 75, "NORD": origine_n + 30,
                  "QUOTA1": QUOTA_SCONOSCIUTA, "NOTA1": "SENZA QUOTA"})
    # The sequence that restores the order of the table after a sort.
    for ordine, punto in enumerate(punti, 1):
        punto["ORDINE"] = ordine
    return punti


def linee(punti):
    per_nome = {p["NUM"]: p for p in punti}

    def lato(a, b, tipo):
        pa, pb = per_nome[a], per_nome[b]
        return {"PA": a, "PB": b, "TPL": tipo, "QUOTA": "QUOTA1",
                "XA": pa["EST"], "YA": pa["NORD"], "ZA": pa["QUOTA1"],
                "XB": pb["EST"], "YB": pb["NORD"], "ZB": pb["QUOTA1"]}

    # The foot of the bank ends on the west and east sides: the boundary passes through
    # its two ends, or no triangle could be built on those sides.
    anello = ["B1", "B2", "P4", "B3", "B4", "P1"]
    bordo = [lato(a, b, "C") for a, b in zip(anello, anello[1:] + anello[:1])]
    piede = [lato(f"P{k}", f"P{k + 1}", "D") for k in range(1, 4)]
    return bordo + piede


def main():
    DATI.mkdir(parents=True, exist_ok=True)
    punti = punti_rilevati()
    contenuti = {"PUNTI": punti, "CONTORNI": linee(punti)}
    for sezione, estensione in TABELLE.items():
        scrivi_dbf(DATI / (LAVORO + estensione), campi_di(sezione), contenuti.get(sezione, []))
    archivio = {"NOME": LAVORO, "CODICE": "ES-01", "DATA_COMM": "12/12/2026",
                "DATA_INIZ": "12/12/2026", "DATA_FINE": "12/12/2026",
                "DESCRIZION": "Cava di esempio: rilievo del piano e della scarpata",
                "QUOTA1": "TERRENO"}
    scrivi_dbf(DATI / "DTMWORK.DBW", campi_di("GENERALE"), [archivio])


if __name__ == "__main__":
    main()
