#!/usr/bin/python3
"""The unit writer of the unity build (tools/componi_unita.py) on small folders of files:
how many units it counts, the units it writes for the count CMake declared, and what it does
when an edit needs more units than the build has. Exits 1 naming every case that fails."""
import os
import subprocess
import sys
import tempfile

SCRITTORE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                         "componi_unita.py")

# Files of one folder: name -> text. Uno and Due both declare `Valore`, so they never share a
# unit; Tre declares nothing the others do.
UNO = "namespace {\nint Valore = 1;\n}\nint Uno() { return Valore; }\n"
DUE = "namespace {\nint Valore = 2;\n}\nint Due() { return Valore; }\n"
TRE = "int Tre() { return 3; }\n"
QUATTRO = "int Quattro() { return 4; }\n"
# A comment after a declaration names no variable: Colonne does not declare `x`, which Cinque's
# own `x` would clash with.
COLONNE = ("namespace {\nconstexpr int Colonne = 9; // i = 0 .. 8, x = 5i\n}\n"
           "int C() { return Colonne; }\n")
CINQUE = "namespace {\nint x = 5;\n}\nint Cinque() { return x; }\n"

# name, files, units declared (None: the count CMake asks for), exit code expected, the
# count printed, the files of each unit written (None: no unit must be written).
CASI = [
    ("nessun urto: un'unita'", {"a.cpp": UNO, "c.cpp": TRE}, None, 0, "src 1", None),
    ("un urto: due unita'", {"a.cpp": UNO, "b.cpp": DUE, "c.cpp": TRE}, None, 0, "src 2", None),
    ("un commento non dichiara", {"a.cpp": COLONNE, "b.cpp": CINQUE}, None, 0, "src 1", None),
    ("unita' dichiarate in piu' restano vuote",
     {"a.cpp": UNO, "b.cpp": DUE, "c.cpp": TRE, "d.cpp": QUATTRO}, 3, 0, "",
     [["a.cpp", "c.cpp", "d.cpp"], ["b.cpp"], []]),
    ("piu' unita' del necessario mai", {"a.cpp": UNO, "c.cpp": TRE}, 2, 0, "",
     [["a.cpp", "c.cpp"], []]),
    ("troppo poche: nessuna scritta, elenco segnato", {"a.cpp": UNO, "b.cpp": DUE}, 1, 1, "",
     None),
]


def inclusi(percorso):
    with open(percorso, encoding="utf-8") as f:
        return [riga.split('"')[1].split("/")[-1] for riga in f if riga.startswith("#include")]


def prova(nome, file, dichiarate, codice_atteso, stampato_atteso, unita_attese):
    errori = []
    with tempfile.TemporaryDirectory() as cartella:
        sorgenti = os.path.join(cartella, "sorgenti")
        unita = os.path.join(cartella, "unita")
        os.makedirs(sorgenti)
        os.makedirs(unita)
        elenco = os.path.join(unita, "file.txt")
        with open(elenco, "w", encoding="utf-8") as f:
            for nome_file, testo in sorted(file.items()):
                percorso = os.path.join(sorgenti, nome_file)
                with open(percorso, "w", encoding="utf-8") as s:
                    s.write(testo)
                f.write(f"src {percorso}\n")
        prima = 1_000_000_000
        os.utime(elenco, (prima, prima))
        argomenti = [sys.executable, SCRITTORE, elenco, unita, "8"]
        if dichiarate is not None:
            conteggi = os.path.join(unita, "unita.txt")
            with open(conteggi, "w", encoding="utf-8") as f:
                f.write(f"src {dichiarate}\n")
            argomenti.append(conteggi)
        esito = subprocess.run(argomenti, capture_output=True, text=True)
        if esito.returncode != codice_atteso:
            errori.append(f"exit {esito.returncode}, expected {codice_atteso}: {esito.stderr}")
        if esito.stdout.strip() != stampato_atteso:
            errori.append(f"printed {esito.stdout.strip()!r}, expected {stampato_atteso!r}")
        scritte = sorted(n for n in os.listdir(unita) if n.startswith("src_"))
        if unita_attese is None:
            if scritte:
                errori.append(f"units written: {scritte}")
        else:
            trovate = [
                sorted(inclusi(os.path.join(unita, f"src_{k}.cpp")))
                if f"src_{k}.cpp" in scritte else None
                for k in range(len(unita_attese))
            ]
            if trovate != unita_attese or len(scritte) != len(unita_attese):
                errori.append(f"units {scritte} holding {trovate}, expected {unita_attese}")
        # Only a build that needs more units than it has marks the list, so that the next one
        # configures again.
        segnato = os.stat(elenco).st_mtime > prima
        if segnato != (codice_atteso != 0):
            errori.append(f"file list marked changed: {segnato}")
    return [f"{nome}: {e}" for e in errori]


def main():
    errori = [e for caso in CASI for e in prova(*caso)]
    for e in errori:
        print(e)
    return 1 if errori else 0


if __name__ == "__main__":
    sys.exit(main())
