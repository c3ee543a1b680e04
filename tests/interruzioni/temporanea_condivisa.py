#!/usr/bin/env python3
"""Two programs with one temporary folder (ProgrammaTemporaneaCondivisa.cpp), each with its own
program and jobs folders, as two program folders whose ZOV.ini name the same "DirTmp".

Alone, the first erases two triangles, makes the section grid and undoes the erase: its jobs
folder after it is the reference. Then again, a second program opening its own job of the same
name while the first is stopped in the middle of the grid, its undo folder and its scratch
sections in the temporary folder: the first's scratch must be there still after the second's
opening, its undo and sections succeed, and its jobs folder be byte for byte the reference.
Last, the first killed (kill -9) while stopped so: the second's next opening takes away what it
left in the temporary folder, and nothing else.

Arguments: the helper program."""
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile

LIMITE = 120  # seconds for any one step: a hang, not a slow machine


def impronte(cartella):
    """Every file of the folder with its SHA-256."""
    return {nome: hashlib.sha256(open(os.path.join(cartella, nome), "rb").read()).hexdigest()
            for nome in sorted(os.listdir(cartella))
            if os.path.isfile(os.path.join(cartella, nome))}


def esegui(programma, comando, cartella, temporanea):
    uscita = subprocess.run([programma, comando, cartella, temporanea], timeout=LIMITE,
                            capture_output=True, text=True)
    assert uscita.returncode == 0, (comando, uscita.stdout, uscita.stderr)
    return uscita.stdout.splitlines()


def aperto_pulito(righe):
    assert "AVANZI 0" in righe, righe
    assert not [r for r in righe if r.startswith("MESSAGGIO ")], righe


def appoggi(righe, quale):
    """The entries of the temporary folder the first program listed: at its stop (0), at its
    end (-1)."""
    elenchi = [r[len("APPOGGI"):].split() for r in righe if r.startswith("APPOGGI")]
    return elenchi[quale]


def avvia_primo(programma, cartella, temporanea):
    """The first program started and waiting at its stop; its process and the lines it wrote
    until then."""
    processo = subprocess.Popen([programma, "primo", cartella, temporanea],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    righe = []
    for riga in processo.stdout:
        righe.append(riga.rstrip("\n"))
        if righe[-1] == "SOSTA":
            return processo, righe
    raise AssertionError(("il primo programma non si è fermato", righe))


def concludi_primo(processo, righe):
    processo.stdin.write("VAI\n")
    processo.stdin.flush()
    resto, _ = processo.communicate(timeout=LIMITE)
    righe += resto.splitlines()
    assert processo.returncode == 0, righe
    assert righe[-1] == "FINE", righe
    assert "RIGA Operazione annullata correttamente" in righe, righe
    assert not [r for r in righe if "impossibile" in r.lower()], righe
    return righe


def prepara(programma, base, nome):
    cartella = os.path.join(base, nome)
    os.makedirs(cartella)
    temporanea = os.path.join(base, "Condivisa")
    os.makedirs(temporanea, exist_ok=True)
    subprocess.run([programma, "crea", cartella, temporanea], check=True, timeout=LIMITE)
    return cartella, temporanea


def main():
    programma = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="zov_temporanea_condivisa_") as base:
        # Alone: the reference.
        solo, temporanea = prepara(programma, base, "Solo")
        processo, righe = avvia_primo(programma, solo, temporanea)
        durante = appoggi(righe, 0)
        assert [v for v in durante if v.startswith("annulla-")], durante
        righe = concludi_primo(processo, righe)
        riferimento = impronte(os.path.join(solo, "Dati"))
        assert any(nome.upper().startswith("GRANDE_") for nome in riferimento), riferimento
        assert appoggi(righe, -1) == [], righe
        shutil.rmtree(solo)

        # With the second's opening during the first's grid.
        primo, temporanea = prepara(programma, base, "Primo")
        secondo, _ = prepara(programma, base, "Secondo")
        processo, righe = avvia_primo(programma, primo, temporanea)
        durante = appoggi(righe, 0)
        aperto_pulito(esegui(programma, "apri", secondo, temporanea))
        rimasti = sorted(v for v in os.listdir(temporanea)
                         if not (v.startswith(".zov-") and v.endswith(".lck")))
        assert rimasti == sorted(durante), (rimasti, durante)
        righe = concludi_primo(processo, righe)
        dopo = impronte(os.path.join(primo, "Dati"))
        assert dopo == riferimento, sorted(
            n for n in set(dopo) | set(riferimento) if dopo.get(n) != riferimento.get(n))

        # The first killed while stopped: the second's next opening takes away its scratch,
        # and leaves a file of the user's.
        processo, righe = avvia_primo(programma, primo, temporanea)
        durante = appoggi(righe, 0)
        assert [v for v in durante if v.startswith("annulla-")], durante
        os.kill(processo.pid, signal.SIGKILL)
        processo.wait(timeout=LIMITE)
        open(os.path.join(temporanea, "appunti.txt"), "w").write("dell'utente")
        aperto_pulito(esegui(programma, "apri", secondo, temporanea))
        rimasti = sorted(os.listdir(temporanea))
        assert rimasti == ["appunti.txt"], rimasti
    print("due programmi su una cartella temporanea: nessun appoggio toccato; "
          "dopo l'uccisione del primo, i suoi tolti")


if __name__ == "__main__":
    main()
