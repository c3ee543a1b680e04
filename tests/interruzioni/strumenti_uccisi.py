#!/usr/bin/env python3
"""The projection of two models in their job, the fusion of models into a new job, the point
tools' shift and the points editor's saves (ProgrammaStrumenti.cpp): each stopped at every one
of its file steps in the jobs folder and killed with kill -9 at random moments, the editor's
saves also at each write into the points table (strace). After each stop the jobs
are opened again, as the program opens them: then no temporary file of ours nor commit record
may be left, no triangle or line may name a point the job lacks, and the tables, read with
dbfread, must be all those before the change or all those after it, never a mixture; the new
job of the fusion is either missing, from the jobs archive and the folder alike, or whole.

Arguments: the helper program, then optionally the points of the job (400), the random kills
of each change (1) and the changes, separated by commas (proietta,fondi,sposta,editor,colonna);
by hand, e.g. 100000 20 proietta,fondi,sposta,editor,colonna."""
import hashlib
import os
import shutil
import random
import signal
import subprocess
import sys
import tempfile
import time

from dbfread import DBF

LIMITE = 900  # seconds for any one step: a hang, not a slow machine
CODICE_GUASTO = 86  # the exit status of a process stopped at a programmed step
TABELLE_FUSO = ("FUSO.vew", "FUSO.vet")


LETTI = {}  # a file's bytes -> its records, so that a table that did not change is read once


def leggi(percorso):
    with open(percorso, "rb") as file:
        chiave = hashlib.sha256(file.read()).digest()
    if chiave not in LETTI:
        LETTI[chiave] = tuple(
            tuple(str(v).strip() for v in r.values())
            for r in DBF(percorso, encoding="cp1252", char_decode_errors="strict"))
    return LETTI[chiave]


def trova(dati, nome):
    """The file of the folder with that name, whatever its case."""
    file = [f for f in os.listdir(dati) if f.upper() == nome.upper()]
    assert len(file) == 1, (nome, file)
    return os.path.join(dati, file[0])


def stato(dati):
    """What the jobs hold, as dbfread reads them: GRANDE's points, lines and triangles and its
    record of the jobs archive (the models' names), and the job FUSO (None when the archive and
    the folder have none of it)."""
    registro = leggi(trova(dati, "DTMWORK.DBW"))
    grande = tuple(leggi(trova(dati, "GRANDE" + e)) for e in (".vew", ".vec", ".vet")) + (
        tuple(r for r in registro if r[0].upper() == "GRANDE"),)
    archivio = [r[0].upper() for r in registro]
    file = sorted(f.upper() for f in os.listdir(dati) if f.upper().startswith("FUSO."))
    if "FUSO" not in archivio:
        assert not file, ("file di un lavoro assente dall'archivio", file)
        return grande, None
    assert archivio.count("FUSO") == 1, archivio
    return grande, tuple(leggi(trova(dati, f)) for f in TABELLE_FUSO)


def controlla_apertura(righe):
    """The lines of an opening: every job's references whole, nothing left over."""
    assert "AVANZI 0" in righe, (righe, "file temporanei o registri rimasti")
    mancanti = [r for r in righe if r.startswith("MANCANTI ")]
    assert mancanti and all(r.endswith(" 0") for r in mancanti), (righe, "punti mancanti")
    messaggi = [r[len("MESSAGGIO "):] for r in righe if r.startswith("MESSAGGIO ")]
    assert len(messaggi) <= 2, righe
    return " ".join(messaggi)


def apri(programma, cartella):
    uscita = subprocess.run([programma, "apri", cartella], timeout=LIMITE, capture_output=True,
                            text=True)
    righe = uscita.stdout.splitlines()
    assert uscita.returncode == 0, (righe, uscita.stderr)
    return controlla_apertura(righe)


def avvia(programma, comando, cartella, *altro):
    """Starts a change and waits for its opening: the process."""
    processo = subprocess.Popen([programma, comando, cartella, *altro], stdout=subprocess.PIPE,
                                text=True)
    righe = []
    for riga in processo.stdout:
        riga = riga.rstrip("\n")
        if riga == "PRONTO":
            controlla_apertura(righe)
            return processo
        righe.append(riga)
    processo.wait()
    raise AssertionError(f"apertura non riuscita: {righe}")


class Prova:
    def __init__(self, programma, cartella):
        self.programma, self.cartella = programma, cartella
        self.dati = os.path.join(cartella, "Dati")
        self.esiti = {}

    def completa(self, comando):
        """One whole run; its time."""
        processo = avvia(self.programma, comando, self.cartella)
        partenza = time.monotonic()
        uscite = processo.communicate(timeout=LIMITE)[0]
        assert processo.returncode == 0, (comando, uscite)
        return time.monotonic() - partenza

    def dopo_lo_stop(self, comando, prima, dopo, detto):
        # The fusion takes away the job of the run before ahead of its own, and the projection
        # starts from the job as it was made.
        if comando == "fondi":
            prima = (prima[0], None)
        elif comando == "proietta":
            prima = self.origine
        adesso = stato(self.dati)
        chiave = (comando, "vecchio" if adesso == prima else "nuovo")
        if adesso == prima:
            assert "completata" not in detto, detto
        else:
            assert adesso == dopo, (comando, "né tutto prima né tutto dopo", detto,
                                    riassunto(prima, adesso, dopo))
        self.esiti[chiave] = self.esiti.get(chiave, 0) + 1
        return adesso

    def cambio(self, comandi, uccisioni, scritture=False):
        """The change of each command, whole, then stopped at each of its file steps, with
        `scritture` killed at each write into the job's points table too, and killed at random;
        each run goes from the state the last one left to the next in turn."""
        # The states a whole run of each command leads to, from whole runs: each command in
        # turn twice over, then the other way round, reaches every pair of a state and a
        # command of the cycle; again until every state reached has the run of every command
        # from it (the first run fills what the job was made without, such as the triangles'
        # areas, and so leads out of the cycle's states).
        successivo = {}
        durata = 0
        self.origine = stato(self.dati)
        for _ in range(3):
            for comando in comandi * 2 + comandi[::-1] * (2 if len(comandi) > 1 else 0):
                prima = stato(self.dati)
                durata = max(durata, self.completa(comando))
                dopo = stato(self.dati)
                assert dopo != prima or comando in ("fondi", "proietta"), comando
                successivo[(comando, prima)] = dopo
            if all((c, d) in successivo for d in successivo.values() for c in comandi):
                break
        self.adesso = stato(self.dati)

        def fermata(comando, argomenti, codice):
            """One run stopped by `argomenti`; false when it got through."""
            dopo = successivo.get((comando, self.adesso))
            assert dopo is not None, (comando, "stato mai visto")
            uscita = subprocess.run(argomenti, timeout=LIMITE, capture_output=True, text=True)
            if uscita.returncode == 0:
                self.adesso = stato(self.dati)
                assert self.adesso == dopo, comando
                return False
            assert uscita.returncode == codice, (comando, argomenti, uscita.stdout,
                                                 uscita.stderr)
            self.adesso = self.dopo_lo_stop(comando, self.adesso, dopo,
                                            apri(self.programma, self.cartella))
            return True

        for comando in comandi:
            # A stop at each file step of the jobs folder, in turn, until a run gets through.
            passi = 0
            while fermata(comando, [self.programma, comando, self.cartella, str(passi + 1)],
                          CODICE_GUASTO):
                passi += 1
            assert passi >= 1, comando
            self.esiti[(comando, "passi")] = passi
            if not scritture:
                continue
            # kill -9 at each write into the points table, each kind of write the tables use
            # (the stream's and the vectored one) in turn.
            punti = trova(self.dati, "GRANDE.vew")
            for chiamata in ("write", "pwritev"):
                volta = 1
                while fermata(comando, ["strace", "-f", "-qq", "-o", os.devnull, "-P", punti,
                                        "-e", f"trace={chiamata}", "-e",
                                        f"inject={chiamata}:signal=KILL:when={volta}",
                                        self.programma, comando, self.cartella],
                              -signal.SIGKILL):
                    volta += 1
                self.esiti[(comando, chiamata)] = volta - 1
        # kill -9 at random moments.
        for _ in range(uccisioni):
            for comando in comandi:
                dopo = successivo.get((comando, self.adesso))
                assert dopo is not None, (comando, "stato mai visto")
                processo = avvia(self.programma, comando, self.cartella)
                time.sleep(random.uniform(0, durata))
                processo.send_signal(signal.SIGKILL)
                processo.communicate()
                if processo.returncode == 0:
                    self.adesso = stato(self.dati)
                    assert self.adesso == dopo, comando
                    continue
                self.adesso = self.dopo_lo_stop(comando, self.adesso, dopo,
                                                apri(self.programma, self.cartella))


def riassunto(prima, adesso, dopo):
    """Where a mixed state differs, briefly: per table, the rows that are neither old nor new."""
    righe = []
    for nome, (a, b, c) in zip(("GRANDE", "FUSO"), zip(prima, adesso, dopo)):
        if a is None or b is None or c is None:
            righe.append((nome, "assente" if b is None else "presente"))
            continue
        for i, (x, y, z) in enumerate(zip(a, b, c)):
            if y not in (x, z):
                strane = [r for r in y if r not in set(x) | set(z)]
                righe.append((nome, i, len(x), len(y), len(z), strane[:3]))
    return righe


CAMBI = {
    "proietta": (["proietta"], False),
    "fondi": (["fondi"], False),
    "sposta": (["sposta"], False),
    "editor": (["riga", "quote"], True),
    "colonna": (["colonna"], True),
}


def main():
    programma = sys.argv[1]
    punti = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    uccisioni = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    cambi = (sys.argv[4].split(",") if len(sys.argv) > 4 else
             ["proietta", "fondi", "sposta", "editor", "colonna"])
    inizio = time.monotonic()
    assert shutil.which("strace"), "serve strace per uccidere a ogni scrittura"
    with tempfile.TemporaryDirectory(prefix="zov_strumenti_uccisi_") as cartella:
        subprocess.run([programma, "crea", cartella, str(punti)], check=True, timeout=LIMITE)
        prova = Prova(programma, cartella)
        for cambio in cambi:
            comandi, scritture = CAMBI[cambio]
            prova.cambio(comandi, uccisioni, scritture)
        print(f"{punti} punti; {sorted(prova.esiti.items())}; "
              f"{time.monotonic() - inizio:.1f} s")


if __name__ == "__main__":
    main()
