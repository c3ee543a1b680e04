#!/usr/bin/env python3
"""kill -9 at random moments during the renumbering of a 20,000-point job. After each kill the
job is opened again (ProgrammaRinumerazione.cpp): it must then hold no temporary file of ours
nor commit record, and every triangle and line vertex name must be the name of one of its
points, as the program reads them and, at the end, as dbfread (tests/data/leggi_dbf.py) does.

Arguments: the helper program, the reader script."""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

PUNTI = 20000
UCCISIONI = 30
LIMITE = 600  # seconds for any one step: a hang, not a slow machine


def apertura(righe):
    """MESSAGGIO, MANCANTI and AVANZI lines of an opening, checked."""
    messaggi = [r[len("MESSAGGIO "):] for r in righe if r.startswith("MESSAGGIO ")]
    numeri = dict(r.split(" ", 1) for r in righe if r.startswith(("MANCANTI ", "AVANZI ")))
    assert numeri.get("MANCANTI") == "0", (righe, "nomi di punti che non esistono")
    assert numeri.get("AVANZI") == "0", (righe, "file temporanei o registri rimasti")
    assert len(messaggi) <= 1, righe
    return messaggi


def avvia(programma, cartella, volte):
    """Starts a renumbering and waits for its opening; the process and what the opening said."""
    processo = subprocess.Popen([programma, "rinumera", cartella, str(volte)],
                                stdout=subprocess.PIPE, text=True)
    righe = []
    for riga in processo.stdout:
        riga = riga.rstrip("\n")
        if riga == "PRONTO":
            return processo, apertura(righe)
        righe.append(riga)
    processo.wait()
    raise AssertionError(f"apertura non riuscita: {righe}")


def nomi(lettore, file, campi):
    uscita = subprocess.run(["/usr/bin/python3", lettore, file], check=True, timeout=LIMITE,
                            capture_output=True, text=True).stdout.splitlines()
    intestazione = uscita[0].split("\tCAMPI ")[1].split(";")
    posizioni = [i for i, c in enumerate(intestazione) if c.split(",")[0] in campi]
    return [r[len("RECORD "):].split("|")[p].strip().upper()
            for r in uscita[1:] for p in posizioni]


def main():
    programma, lettore = sys.argv[1], sys.argv[2]
    inizio = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="zov_uccisioni_") as cartella:
        subprocess.run([programma, "crea", cartella, str(PUNTI)], check=True, timeout=LIMITE)
        # One renumbering, timed: the kills fall anywhere within one.
        processo, _ = avvia(programma, cartella, 1)
        partenza = time.monotonic()
        assert processo.wait(timeout=LIMITE) == 0
        durata = time.monotonic() - partenza
        esiti = {"completata": 0, "annullata": 0, "nessuno": 0}
        for _ in range(UCCISIONI):
            processo, messaggi = avvia(programma, cartella, 0)
            esito = "nessuno"
            for chiave in ("completata", "annullata"):
                if any(chiave in m for m in messaggi):
                    esito = chiave
            esiti[esito] += 1
            time.sleep(random.uniform(0, durata))
            processo.send_signal(signal.SIGKILL)
            processo.wait()
        finale = subprocess.run([programma, "apri", cartella], check=True, timeout=LIMITE,
                                capture_output=True, text=True).stdout.splitlines()
        apertura(finale)
        dati = os.path.join(cartella, "Dati")
        avanzi = [f for f in os.listdir(dati) if f.endswith((".tmp", ".jnl"))]
        assert not avanzi, avanzi
        punti = set(nomi(lettore, os.path.join(dati, "GRANDE.vew"), {"NUM"}))
        assert len(punti) == PUNTI, len(punti)
        for file, campi in (("GRANDE.vet", {"VERTICE_A", "VERTICE_B", "VERTICE_C"}),
                            ("GRANDE.vec", {"PA", "PB"})):
            mancanti = [n for n in nomi(lettore, os.path.join(dati, file), campi)
                        if n not in punti]
            assert not mancanti, (file, mancanti[:10])
        print(f"{UCCISIONI} uccisioni, rinumerazione di {durata:.2f} s; alla riapertura: "
              f"{esiti['completata']} completate, {esiti['annullata']} annullate, "
              f"{esiti['nessuno']} senza nulla da fare; {time.monotonic() - inizio:.1f} s")


if __name__ == "__main__":
    main()
