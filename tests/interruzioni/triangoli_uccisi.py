#!/usr/bin/env python3
""""ELABORA TRIANGOLI" with its optimisation on a job whose boundary lines partly run East to
West (ProgrammaTriangoli.cpp), stopped at each of its file steps in the jobs folder, killed
between the optimisation's passes and with kill -9 at random moments. After each stop the job is
opened again: it must then hold no temporary file of ours, commit record or announcement, and its
tables, read with dbfread, with its settings file, must be those of one of three states: as
made (the lines not turned, the old triangle), triangulated (the lines turned, the new triangles,
the run recorded) or triangulated and optimised. What the opening says must name the operation
it speaks of and agree with the state: nothing completed of a job as made; of a job triangulated
and not optimised, that the optimisation was not made.

Arguments: the helper program, then optionally the points of the job (2500) and the random
kills (8)."""
import hashlib
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

from dbfread import DBF

LIMITE = 600  # seconds for any one step: a hang, not a slow machine
CODICE_GUASTO = 86  # the exit status of a process stopped at a programmed step or pass
MANCA_OTTIMIZZAZIONE = "(Ottimizzazione triangoli): è stata annullata"
NON_OTTIMIZZATA = "triangolazione completata, ottimizzazione non eseguita"

LETTI = {}  # a file's bytes -> its records


def leggi(percorso):
    with open(percorso, "rb") as file:
        chiave = hashlib.sha256(file.read()).digest()
    if chiave not in LETTI:
        LETTI[chiave] = tuple(
            tuple(str(v).strip() for v in r.values())
            for r in DBF(percorso, encoding="cp1252", char_decode_errors="strict"))
    return LETTI[chiave]


def trova(dati, nome):
    file = [f for f in os.listdir(dati) if f.upper() == nome.upper()]
    assert len(file) <= 1, (nome, file)
    return os.path.join(dati, file[0]) if file else None


def stato(dati):
    """The job's points, lines and triangles as dbfread reads them, and its settings file."""
    tabelle = tuple(leggi(trova(dati, "GRANDE" + e)) for e in (".vew", ".vec", ".vet"))
    impostazioni = trova(dati, "GRANDE.VEN")
    testo = open(impostazioni, encoding="cp1252").read() if impostazioni else ""
    return tabelle + (testo,)


def righe_di(programma, argomenti):
    uscita = subprocess.run([programma, *argomenti], timeout=LIMITE, capture_output=True,
                            text=True)
    return uscita.returncode, uscita.stdout.splitlines(), uscita.stderr


def messaggi(righe):
    assert "AVANZI 0" in righe, (righe, "file temporanei, registri o annunci rimasti")
    return [r[len("MESSAGGIO "):] for r in righe if r.startswith("MESSAGGIO ")]


def apri(programma, cartella):
    codice, righe, errori = righe_di(programma, ["apri", cartella])
    assert codice == 0, (righe, errori)
    return messaggi(righe)


def main():
    programma = sys.argv[1]
    punti = int(sys.argv[2]) if len(sys.argv) > 2 else 2500
    uccisioni = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    inizio = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="zov_triangoli_uccisi_") as cartella:
        dati = os.path.join(cartella, "Dati")
        subprocess.run([programma, "crea", cartella, str(punti)], check=True, timeout=LIMITE)
        fatto = stato(dati)
        # The three states, from whole runs; the run with the optimisation timed.
        codice, righe, errori = righe_di(programma, ["senza", cartella])
        assert codice == 0, (righe, errori)
        triangolato = stato(dati)
        partenza = time.monotonic()
        codice, righe, errori = righe_di(programma, ["elabora", cartella])
        durata = time.monotonic() - partenza
        assert codice == 0, (righe, errori)
        ottimizzato = stato(dati)
        assert len({fatto, triangolato, ottimizzato}) == 3, "tre stati non distinti"
        assert fatto[1] != triangolato[1] == ottimizzato[1], "linee non girate"
        nomi = {fatto: "fatto", triangolato: "triangolato", ottimizzato: "ottimizzato"}
        esiti = {}

        def dopo_lo_stop(come):
            detto = apri(programma, cartella)
            adesso = stato(dati)
            assert adesso in nomi, (come, "tabelle miste", detto)
            nome = nomi[adesso]
            esiti[(come, nome)] = esiti.get((come, nome), 0) + 1
            testo = " ".join(detto)
            # What is said names its operation, and what it says of the tables is true.
            for m in detto:
                assert "(Elaborazione triangoli)" in m or "(Ottimizzazione triangoli)" in m, m
            if nome == "fatto":
                assert "completata (" not in testo, (come, detto)
                assert MANCA_OTTIMIZZAZIONE not in testo, (come, detto)
            elif nome == "triangolato":
                assert MANCA_OTTIMIZZAZIONE in testo and NON_OTTIMIZZATA in testo, (come, detto)
            else:
                assert MANCA_OTTIMIZZAZIONE not in testo, (come, detto)
                assert not detto or "(Ottimizzazione triangoli): è stata completata" in testo, (
                    come, detto)
            return nome

        # A stop at each file step of the jobs folder, in turn, until a run gets through.
        passi = 0
        for passo in range(1, 200):
            codice, righe, errori = righe_di(programma, ["elabora", cartella, str(passo)])
            if codice == 0:
                assert stato(dati) == ottimizzato
                break
            assert codice == CODICE_GUASTO, (passo, righe, errori)
            passi += 1
            dopo_lo_stop("passo")
        assert esiti.get(("passo", "fatto")) and esiti.get(("passo", "triangolato")), esiti
        # Killed between the optimisation's passes.
        codice, righe, errori = righe_di(programma, ["passaggi", cartella])
        assert codice == CODICE_GUASTO, (righe, errori)
        assert dopo_lo_stop("passaggi") == "triangolato"
        # kill -9 at random moments of a run.
        for _ in range(uccisioni):
            processo = subprocess.Popen([programma, "elabora", cartella], stdout=subprocess.PIPE,
                                        text=True)
            righe = []
            for riga in processo.stdout:
                riga = riga.rstrip("\n")
                if riga == "PRONTO":
                    break
                righe.append(riga)
            messaggi(righe)
            time.sleep(random.uniform(0, durata))
            processo.send_signal(signal.SIGKILL)
            processo.communicate()
            if processo.returncode == 0:
                assert stato(dati) == ottimizzato
                continue
            dopo_lo_stop("uccisione")
        print(f"{punti} punti, {passi} passi fermati, elaborazione di {durata:.2f} s; alla "
              f"riapertura: {sorted(esiti.items())}; {time.monotonic() - inizio:.1f} s")


if __name__ == "__main__":
    main()
