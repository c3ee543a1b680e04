#!/usr/bin/env python3
"""The section grid with "Cancella le sezioni esistenti", stopped at each of its file steps in
the jobs folder and killed with kill -9 at random moments (ProgrammaSezioni.cpp). After each
stop the job is opened again: it must then hold no temporary file of ours nor commit record,
its register and its section files must agree (every row names a file, every section file has
its row), and the sections, read with dbfread, must be all those of the run before or all
those of the run stopped, never a mixture.

Arguments: the helper program, then optionally which stops: "passi" (at each file step) or
"uccisioni" (the random kills); both unless given, one after the other on the same job."""
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

from dbfread import DBF

UCCISIONI_CASUALI = 15
LIMITE = 300  # seconds for any one step: a hang, not a slow machine
CODICE_GUASTO = 86  # the exit status of a process stopped at a programmed step


def leggi(percorso):
    return [tuple(str(v).strip() for v in r.values())
            for r in DBF(percorso, encoding="cp1252", char_decode_errors="strict")]


def sezioni(dati):
    """The job's sections as the files hold them: the register rows, each section's records.
    Register and files must agree."""
    registro = leggi(os.path.join(dati, "GRANDE.veg"))
    nomi = [r[0].upper() for r in registro]
    file = {f.upper(): f for f in os.listdir(dati) if re.fullmatch(r"GRANDE_\d{3}\.vez", f, re.I)}
    assert sorted(nomi) == sorted(file), ("registro e file non concordano", nomi, sorted(file))
    assert len(set(nomi)) == len(nomi), nomi
    contenuto = {}
    for nome in nomi:
        righe = leggi(os.path.join(dati, file[nome]))
        assert righe, (nome, "sezione vuota")
        contenuto[nome] = righe
    return tuple(registro), contenuto


def apri(programma, cartella):
    """Opens the job; what the opening said."""
    uscita = subprocess.run([programma, "apri", cartella], timeout=LIMITE, capture_output=True,
                            text=True)
    righe = uscita.stdout.splitlines()
    assert uscita.returncode == 0, righe
    return controlla_apertura(righe)


def controlla_apertura(righe):
    messaggi = [r[len("MESSAGGIO "):] for r in righe if r.startswith("MESSAGGIO ")]
    assert "AVANZI 0" in righe, (righe, "file temporanei o registri rimasti")
    assert len(messaggi) <= 1, righe
    return " ".join(messaggi)


def main():
    programma = sys.argv[1]
    fermate = sys.argv[2:] or ["passi", "uccisioni"]
    inizio = time.monotonic()
    esiti = {"vecchie": 0, "nuove": 0}
    with tempfile.TemporaryDirectory(prefix="zov_sezioni_uccise_") as cartella:
        dati = os.path.join(cartella, "Dati")
        subprocess.run([programma, "crea", cartella], check=True, timeout=LIMITE)
        # The two states a run goes between, from whole runs; the second one timed.
        subprocess.run([programma, "griglia", cartella, "1"], check=True, timeout=LIMITE,
                       capture_output=True)
        primo = sezioni(dati)
        partenza = time.monotonic()
        subprocess.run([programma, "griglia", cartella, "1"], check=True, timeout=LIMITE,
                       capture_output=True)
        durata = time.monotonic() - partenza
        secondo = sezioni(dati)
        assert primo != secondo and len(primo[0]) != len(secondo[0])
        altro = {id(primo): secondo, id(secondo): primo}

        def dopo_lo_stop(prima, detto, fermato_a_un_passo):
            stato = sezioni(dati)
            assert stato in (primo, secondo), "sezioni miste"
            if stato == prima:
                esiti["vecchie"] += 1
                assert "completata" not in detto, detto
            else:
                esiti["nuove"] += 1
                assert "completata" in detto or not (detto or fermato_a_un_passo), detto
            return primo if stato == primo else secondo

        # A stop at each file step of the jobs folder in turn, until a run gets through.
        stato = secondo
        passi = 0
        for passo in range(1, 1000 if "passi" in fermate else 1):
            uscita = subprocess.run([programma, "griglia", cartella, "1", str(passo)],
                                    timeout=LIMITE, capture_output=True, text=True)
            if uscita.returncode == 0:
                stato = altro[id(stato)]
                assert sezioni(dati) == stato
                break
            assert uscita.returncode == CODICE_GUASTO, (passo, uscita.stdout, uscita.stderr)
            passi += 1
            stato = dopo_lo_stop(stato, apri(programma, cartella), True)
        assert "passi" not in fermate or passi >= 2 * len(primo[0]), passi
        # kill -9 at a random moment of a run.
        uccisioni = 0
        for _ in range(UCCISIONI_CASUALI if "uccisioni" in fermate else 0):
            processo = subprocess.Popen([programma, "griglia", cartella, "1"],
                                        stdout=subprocess.PIPE, text=True)
            righe = []
            for riga in processo.stdout:
                riga = riga.rstrip("\n")
                if riga == "PRONTO":
                    break
                righe.append(riga)
            controlla_apertura(righe)
            time.sleep(random.uniform(0, durata))
            processo.send_signal(signal.SIGKILL)
            if processo.wait() == 0:
                stato = altro[id(stato)]
                assert sezioni(dati) == stato
                continue
            uccisioni += 1
            stato = dopo_lo_stop(stato, apri(programma, cartella), False)
        temporanea = os.path.join(cartella, "Tmp")
        assert not [f for f in os.listdir(temporanea) if f.lower().endswith(".vez")]
        print(f"{passi} passi fermati e {uccisioni} uccisioni, griglia di {durata:.2f} s "
              f"({len(primo[0])} e {len(secondo[0])} sezioni); alla riapertura: "
              f"{esiti['vecchie']} volte le sezioni di prima, {esiti['nuove']} le nuove; "
              f"{time.monotonic() - inizio:.1f} s")


if __name__ == "__main__":
    main()
