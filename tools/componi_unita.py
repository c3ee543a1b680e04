#!/usr/bin/env python3
"""Writes the units of a unity build (`compila_per_unita` in CMakeLists.txt): the library,
test, fixture and benchmark files of one folder compile together, several to a unit, so that
the headers they share are parsed once per unit instead of once per file.

Files of one folder may declare the same name at file scope, each its own copy: in an
anonymous namespace or `static`, a type, a macro, an alias. Two files never share a unit
when one declares a name that the other declares too: compiled together they would stop
the compiler (a redefinition). Nor when one declares a function or a macro that the other
names at all: one file's call could quietly take the other file's helper of that name as a
better overload. A variable, a type or an alias of one file that the other only names is
no such risk: there the name is the other file's local, parameter or member, which hides
the file-scope one, and were it anything else the compiler would stop at an ambiguous name
instead of choosing. Only a file with a `using namespace` may mean by such a name one of
that namespace, which would be ambiguous beside the other file's: it is kept apart from
every name the other file or that file's headers declare at namespace scope. So anyone may add a test file with the helpers they like, and it
builds without edits. A macro is undefined after its file, and a file with a `using
namespace` at file scope comes last in its unit, so that neither reaches into the files
after it.

Arguments: the list CMake writes for a target (one line per file: `<key> <path>`, the key
naming the file's folder), the folder of the units, the most files per unit, and the list of
how many units each key has (`<key> <count>` a line). Without that last one, as CMake calls it
when it configures, it writes nothing and prints how many units each key needs now; CMake
declares those and a few more, for the clashes later edits may add, since it must name every
unit before the build (one unit per file, as the worst case would need, compiled hundreds of
empty units in every build). With it, it writes the units `<key>_<k>.cpp`, k = 0 ... count-1,
those left empty holding only a comment; when a key needs more than it has, it writes none,
marks the list of files changed so that the next build configures again, and fails. A unit is
rewritten only when its text changes, so that editing a file recompiles its own unit only."""
import collections
import functools
import math
import os
import re
import sys

CHIUSURA_NAMESPACE = re.compile(r"^\}\s*//\s*namespace")
APERTURA_ANONIMO = re.compile(r"^namespace\s*\{")
APERTURA_NAMESPACE = re.compile(r"^namespace\s+[\w:]+\s*\{")
TIPO = re.compile(
    r"^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)\s*(?:final\s*)?(?:[:{]|$)"
)
MACRO = re.compile(r"^#\s*define\s+(\w+)")
USING_NAMESPACE = re.compile(r"^using\s+namespace\b")
# `using Nome = ...;` or `typedef ... Nome;`; a using-declaration (`using altro::Nome;`) names
# the same entity in every file that has it, so it keeps what it names.
ALIAS = re.compile(r"^(?:using\s+(\w+)\s*=|typedef\b.*?(\w+)\s*;)")
USING = re.compile(r"^using\s+([\w:]*::(\w+))\s*;")
# The code without comments, strings and characters; its names, but for members
# (`.Nome`, `->Nome`, `altro::Nome`), which no file-scope name can stand for.
COMMENTI_STRINGHE = re.compile(
    r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S
)
NOME_USATO = re.compile(r"(?<![.\w>:])([A-Za-z_]\w*)")
# A variable or a function: its type, then the name, then what follows a declarator.
ENTITA = re.compile(
    r"^(?:template\s*<.*>\s*)?[\w:<>,*&\s]*?[\w>*&]\s*[\s*&]\s*(\w+)\s*(?:\(|=|\[|\{|;|,)"
)
ALTRI_NOMI = re.compile(r",\s*(\w+)\s*=")
# The next lines of such a list (`int a = 1,` then `    b = 2;`).
NOMI_SEGUITI = re.compile(r"(?:^|,)\s*(\w+)\s*=")
SPECIFICATORI = re.compile(r"^(?:(?:static|inline|constexpr|constinit|const|thread_local)\s+)+")
ENUM_CON_AMBITO = re.compile(r"^enum\s+(?:class|struct)\b")
INCLUDE_NOSTRO = re.compile(r'^#\s*include\s*"([^"]+)"', re.M)
RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CARTELLE_INCLUDE = [os.path.join(RADICE, c) for c in ("src", "tests", "bench")]
# gtest's printers and operators are overloads by design, one per type.
SOVRACCARICABILI = {"PrintTo", "main"}


def testo(percorso):
    with open(percorso, encoding="utf-8", errors="replace") as f:
        return f.read()


def nomi_usati(codice):
    return frozenset(NOME_USATO.findall(COMMENTI_STRINGHE.sub(" ", codice)))


def senza_testa_template(riga):
    """The line without its `template <...>` head, whose parameters are no names of the
    namespace; empty when the head goes on past the line."""
    if not riga.startswith("template"):
        return riga
    profondita = 0
    for i, c in enumerate(riga):
        if c == "<":
            profondita += 1
        elif c == ">":
            profondita -= 1
            if profondita == 0:
                return riga[i + 1 :]
    return ""


@functools.cache
def intestazione(percorso):
    """The names a header of ours mentions, the headers of ours it includes, and the names
    it may declare at namespace scope: those on its unindented lines (a class's members and
    a function's parameters are indented, a template's parameters are its own) and the
    values of an enumeration opened there, unless a scoped one (`enum class`)."""
    codice = testo(percorso)
    di_namespace = []
    in_enum = False
    for riga in COMMENTI_STRINGHE.sub(" ", codice).splitlines():
        if riga[:1] not in ("", " ", "\t") or in_enum:
            riga = senza_testa_template(riga)
            if ENUM_CON_AMBITO.match(riga):
                riga = riga.split("{")[0]
            elif riga.startswith("enum"):
                in_enum = True
            di_namespace.append(riga)
            if "}" in riga:
                in_enum = False
    return (
        nomi_usati(codice),
        inclusi(codice, os.path.dirname(percorso)),
        nomi_usati("\n".join(di_namespace)),
    )


def inclusi(codice, cartella):
    trovati = []
    for nome in INCLUDE_NOSTRO.findall(codice):
        for base in [cartella] + CARTELLE_INCLUDE:
            percorso = os.path.normpath(os.path.join(base, nome))
            if os.path.isfile(percorso):
                trovati.append(percorso)
                break
    return trovati


class FileDiProva:
    def __init__(self, percorso):
        self.percorso = percorso
        self.nomi = {}  # name: what a using-declaration names, None for a copy of the file's own
        self.non_chiamabili = set()  # own variables, types and aliases: no overload to take
        self.funzioni_anonime = set()  # own functions in an anonymous namespace
        self.macro = []
        self.usa_namespace = False
        self.lista_aperta = False  # a list of file-scope variables goes on to the next line
        self.leggi()
        codice = testo(percorso)
        self.usati = nomi_usati(codice)
        # Every header of ours it reads, however deep: a name one of them declares at global
        # scope clashes in a unit with a file that declares its own.
        self.intestazioni = set()
        da_leggere = inclusi(codice, os.path.dirname(percorso))
        while da_leggere:
            h = da_leggere.pop()
            if h not in self.intestazioni:
                self.intestazioni.add(h)
                da_leggere.extend(intestazione(h)[1])

    def leggi(self):
        anonimi = 0  # anonymous namespaces open around the line
        aperti = []  # kind of each namespace open at column 0: True for an anonymous one
        with open(self.percorso, encoding="utf-8", errors="replace") as f:
            for riga in f:
                if self.lista_aperta and riga[:1] in (" ", "\t"):
                    altri = NOMI_SEGUITI.findall(COMMENTI_STRINGHE.sub(" ", riga))
                    self.nomi.update((nome, None) for nome in altri)
                    self.non_chiamabili.update(altri)
                    self.lista_aperta = not riga.rstrip().endswith(";")
                    continue
                self.lista_aperta = False
                if CHIUSURA_NAMESPACE.match(riga):
                    if aperti and aperti.pop():
                        anonimi -= 1
                    continue
                if not riga or riga[0] in " \t\n/}" or not senza_testa_template(riga).strip():
                    continue
                if APERTURA_ANONIMO.match(riga):
                    aperti.append(True)
                    anonimi += 1
                elif APERTURA_NAMESPACE.match(riga):
                    aperti.append(False)
                elif USING_NAMESPACE.match(riga):
                    self.usa_namespace = True
                elif trovato := USING.match(riga):
                    self.nomi.setdefault(trovato.group(2), trovato.group(1))
                elif trovato := MACRO.match(riga):
                    self.macro.append(trovato.group(1))
                    self.nomi[trovato.group(1)] = None
                elif trovato := TIPO.match(riga) or ALIAS.match(riga):
                    nomi = [nome for nome in trovato.groups() if nome]
                    self.nomi.update((nome, None) for nome in nomi)
                    self.non_chiamabili.update(nomi)
                elif not ("operator" in riga or riga.startswith(("#", "TEST", "INSTANTIATE_"))):
                    self.leggi_entita(riga, anonimi > 0)

    def leggi_entita(self, riga, in_anonimo):
        # A comment after a declaration ("// i = 0 .. 8, x = 5i") or a string in its value
        # declares nothing.
        riga = COMMENTI_STRINGHE.sub(" ", riga).rstrip()
        proprio = SPECIFICATORI.match(riga)
        if not (in_anonimo or (proprio and "static" in proprio.group(0).split())):
            return
        entita = ENTITA.match(riga[proprio.end() if proprio else 0 :])
        if entita and entita.group(1) not in SOVRACCARICABILI:
            self.nomi[entita.group(1)] = None
            # A variable initialised with parentheses reads as a function: kept apart as one.
            if not entita.group(0).endswith("("):
                self.non_chiamabili.add(entita.group(1))
            elif in_anonimo and not (proprio and "static" in proprio.group(0).split()):
                self.funzioni_anonime.add(entita.group(1))
            if "(" not in riga.split("=")[0]:
                altri = ALTRI_NOMI.findall(riga)
                self.nomi.update((nome, None) for nome in altri)
                self.non_chiamabili.update(altri)
                self.lista_aperta = riga.rstrip().endswith(",")

    def urta(self, altro):
        """True when the two files never share a unit: a name this file declares is declared by
        the other one too, or declared by a header of ours that only the other one reads, or,
        a function or a macro, named by the other one or such a header at all, but for the
        same using-declaration in both. "dopo" when the only such names are functions of this
        file's anonymous namespace named by headers only the other one reads: the two share a
        unit with this file after the other, whose headers are then read whole before those
        functions exist (and their namespace, no type's, is never searched by a call's
        arguments from there). False when they may share a unit in any order."""
        propri = [
            nome
            for nome, nominato in self.nomi.items()
            if nominato is None or altro.nomi.get(nome) != nominato
        ]
        if any(nome in altro.nomi for nome in propri):
            return True
        # A file with a `using namespace` may mean by any name one of that namespace.
        if any(
            nome in altro.usati
            for nome in propri
            if nome not in self.non_chiamabili or altro.usa_namespace
        ):
            return True
        # With a `using namespace`, a name the file means from that namespace is ambiguous
        # beside one of the global namespace that the other file's headers declare.
        if self.usa_namespace:
            for h in altro.intestazioni - self.intestazioni:
                if not self.usati.isdisjoint(intestazione(h)[2]):
                    return True
        # The names only the other file's headers mention, and only order can keep apart.
        ordinabili = not (self.usa_namespace or altro.usa_namespace)
        dopo = False
        for h in altro.intestazioni - self.intestazioni:
            usati, _, di_namespace = intestazione(h)
            for nome in propri:
                if nome not in (di_namespace if nome in self.non_chiamabili else usati):
                    continue
                # Declared at namespace scope there, it would join this file's own calls.
                if nome in di_namespace or not (ordinabili and nome in self.funzioni_anonime):
                    return True
                dopo = True
        return "dopo" if dopo else False


def in_ordine(membri, vincoli):
    """The unit's files in an order that keeps every file after those it must follow (by path
    where free), or None when no order does."""
    restanti = sorted(membri, key=lambda p: p.percorso)
    ordine = []
    while restanti:
        pronto = next(
            (p for p in restanti if all(q not in restanti for q in vincoli.get(p, ()))), None
        )
        if pronto is None:
            return None
        ordine.append(pronto)
        restanti.remove(pronto)
    return ordine


def componi(file, per_unita):
    """The folder's files in units of at most per_unita, as even as the names allow, by name;
    a file goes to the first unit with room where it clashes with no file and an order of
    the files exists that keeps each after those it must follow."""
    quante = math.ceil(len(file) / per_unita)
    capienza = math.ceil(len(file) / quante)
    unita = [[] for _ in file]
    vincoli = collections.defaultdict(set)  # file: the files it must come after
    for prova in sorted(file, key=lambda p: p.percorso):
        for membri in unita:
            if len(membri) >= capienza:
                continue
            if prova.usa_namespace and any(m.usa_namespace for m in membri):
                continue
            nuovi = []
            for m in membri:
                avanti, indietro = prova.urta(m), m.urta(prova)
                if avanti is True or indietro is True or (avanti and indietro):
                    break
                if avanti:
                    nuovi.append((prova, m))
                elif indietro:
                    nuovi.append((m, prova))
            else:
                prova_vincoli = {p: set(q) for p, q in vincoli.items()}
                for dopo, prima in nuovi:
                    prova_vincoli.setdefault(dopo, set()).add(prima)
                if in_ordine(membri + [prova], prova_vincoli) is None:
                    continue
                membri.append(prova)
                for dopo, prima in nuovi:
                    vincoli[dopo].add(prima)
                break
    # A `using namespace` reaches only the files after it: none. Such a file has no order to
    # keep, its names never being left to order.
    return [
        sorted(in_ordine(membri, vincoli), key=lambda p: p.usa_namespace) for membri in unita
    ]


def testo_unita(membri, cartella_unita):
    # Relative includes: a unit reads the same in every checkout (ccache's base_dir).
    righe = ["// Unity build: compila_per_unita in CMakeLists.txt, tools/componi_unita.py."]
    for prova in membri:
        righe.append(f'#include "{os.path.relpath(prova.percorso, cartella_unita)}"')
        righe.extend(f"#undef {macro}" for macro in prova.macro)
    return "\n".join(righe) + "\n"


def scrivi_se_cambiato(percorso, testo):
    try:
        with open(percorso, encoding="utf-8") as f:
            if f.read() == testo:
                return
    except FileNotFoundError:
        pass
    with open(percorso, "w", encoding="utf-8") as f:
        f.write(testo)


def main():
    elenco, cartella_unita, per_unita = sys.argv[1], sys.argv[2], int(sys.argv[3])
    cartelle = collections.defaultdict(list)
    with open(elenco, encoding="utf-8") as righe:
        for riga in righe:
            chiave, percorso = riga.rstrip("\n").split(" ", 1)
            cartelle[chiave].append(FileDiProva(percorso))
    # A new unit is opened only when every earlier one is full or clashes: the used ones come
    # first.
    composte = {
        chiave: [membri for membri in componi(file, per_unita) if membri]
        for chiave, file in cartelle.items()
    }
    if len(sys.argv) < 5:
        for chiave, unita in composte.items():
            print(chiave, len(unita))
        return 0
    with open(sys.argv[4], encoding="utf-8") as righe:
        dichiarate = {chiave: int(n) for chiave, n in (riga.split() for riga in righe)}
    troppe = [chiave for chiave, unita in composte.items() if len(unita) > dichiarate[chiave]]
    if troppe:
        os.utime(elenco)
        for chiave in troppe:
            print(
                f"componi_unita: {chiave} ({elenco}) needs {len(composte[chiave])} units, "
                f"the build has {dichiarate[chiave]}: build again, CMake counts them anew",
                file=sys.stderr,
            )
        return 1
    for chiave, unita in composte.items():
        for k in range(dichiarate[chiave]):
            percorso = os.path.join(cartella_unita, f"{chiave}_{k}.cpp")
            membri = unita[k] if k < len(unita) else []
            scrivi_se_cambiato(percorso, testo_unita(membri, cartella_unita))
    return 0


if __name__ == "__main__":
    sys.exit(main())
