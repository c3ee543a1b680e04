#!/usr/bin/env python3
"""Lists the places where a table may be changed and never saved.

A table (platform/Tabella) writes only on Salva, SalvaIntera or Chiudi, or through the job's
commit; dropped with changes it discards them. This reads the sources (no preprocessor, no
types: a crude reading whose findings are checked by hand) and prints, one per line:

  changed, never saved      a table of the function, or a member of its class, changed in a
                            function with no save of it in the function (or, for a member,
                            in the whole file), directly or through a function that changes
                            a table given to it;
  reopened over changes     a table changed and then opened or created again with no save
                            between (the reopen drops the changes);
  given up, nothing before  an Abbandona() with no change of that table written before it in
                            the function: a guard that only served a destructor that saved.

Usage: tools/tabelle_non_salvate.py [folder ...]   (src by default)
"""
import pathlib
import re
import sys

CAMBIA = r'(?:Scrivi\w*|CopiaReale|Aggiungi|AggiungiRecord|Duplica|Inserisci|Cancella|Ripristina|AggiungiDa)'
# Compatta, Azzera and Ordina rewrite the whole file at once; Prepara is the commit's first half.
SALVA = r'(?:Salva|SalvaIntera|Chiudi|Prepara|Compatta|Azzera|Ordina)'
DICHIARATA = (r'(?:\bTabella\s*[&*]?\s*|(?:optional|unique_ptr|shared_ptr|vector|QList|array)'
              r'<\s*Tabella\s*(?:,\s*\w+\s*)?>\s*&?\s*)(\w+)\s*[;{(=,)\[]')
LOCALE = (r'(?:\bTabella\s+|(?:optional|unique_ptr|vector|QList|array)<\s*Tabella\s*'
          r'(?:,\s*\w+\s*)?>\s+)(\w+)\s*[;{(=,\[]')


def senza_commenti(testo):
    vuoto = lambda m: re.sub(r'[^\n]', ' ', m.group())
    testo = re.sub(r'//[^\n]*', vuoto, testo)
    testo = re.sub(r'/\*.*?\*/', vuoto, testo, flags=re.S)
    testo = re.sub(r'R"\((.*?)\)"', vuoto, testo, flags=re.S)
    testo = re.sub(r'"(?:\\.|[^"\\\n])*"', lambda m: '"' + ' ' * (len(m.group()) - 2) + '"', testo)
    return re.sub(r"'(?:\\.|[^'\\\n])'", "' '", testo)


def funzioni(testo):
    """(name, start, end) of the outermost function bodies."""
    pila, trovate, inizio_testa = [], [], 0
    for i, c in enumerate(testo):
        if c == '{':
            testa = testo[inizio_testa:i]
            funzione = bool(re.search(
                r'\)\s*(?:const|override|noexcept|final|mutable|->\s*[\w:<>&*, ]+|\s)*$', testa)
                or re.search(r'\)\s*:\s*[\s\S]*$', testa))
            pila.append((funzione and not any(f for f, _ in pila), i))
            inizio_testa = i + 1
        elif c == '}':
            if pila:
                funzione, a = pila.pop()
                if funzione:
                    nomi = re.findall(r'([~\w:]+)\s*\(', testo[max(0, a - 300):a])
                    trovate.append((nomi[-1] if nomi else '?', a, i))
            inizio_testa = i + 1
        elif c == ';':
            inizio_testa = i + 1
    return trovate


def argomento_di(corpo, nome, funzioni_note):
    """Whether `nome` is an argument of a call to one of `funzioni_note`."""
    for m in re.finditer(r'\b(\w+)\s*\(', corpo):
        if m.group(1) not in funzioni_note:
            continue
        i, profondita = m.end(), 1
        while i < len(corpo) and profondita:
            profondita += {'(': 1, ')': -1}.get(corpo[i], 0)
            i += 1
        if re.search(r'(?<![\w.>])&?' + re.escape(nome) + r'\b(?!\s*(?:\.|->))',
                     corpo[m.end():i - 1]):
            return True
    return False


def chiamata(nome, metodi):
    return r'\b' + re.escape(nome) + r'(?:\[[^\]]*\])?\s*(?:\.|->)\s*' + metodi + r'\s*\('


def leggi(radici):
    tutte = []
    for radice in radici:
        for file in sorted(pathlib.Path(radice).rglob('*.cpp')):
            testo = senza_commenti(file.read_text(errors='replace'))
            if 'Tabella' not in testo:
                continue
            intestazione = file.with_suffix('.h')
            dichiarate = set(re.findall(DICHIARATA, testo + (senza_commenti(
                intestazione.read_text(errors='replace')) if intestazione.exists() else '')))
            for nome, a, b in funzioni(testo):
                corto = nome.split('::')[-1]
                testa = testo[max(0, a - 600):a]
                testa = testa[testa.rfind(corto + '('):] if corto + '(' in testa else ''
                parametri = set(re.findall(r'(?<!const )\bTabella\s*&\s*(\w+)', testa))
                tutte.append((file, testo.count('\n', 0, a) + 1, nome, corto, testo[a:b],
                              parametri, dichiarate))
    return tutte


def main(radici):
    tutte = leggi(radici)
    # Functions that save, or change, a table given to them, to a fixed point; Aggiungi(t) of
    # the job's commit saves.
    salvano, cambiano = {'Aggiungi', 'AggiungiCopia'}, set()
    for _ in range(6):
        for _, _, _, corto, corpo, parametri, _ in tutte:
            for p in parametri:
                if re.search(chiamata(p, SALVA), corpo) or argomento_di(corpo, p, salvano):
                    salvano.add(corto)
                if re.search(chiamata(p, CAMBIA), corpo) or argomento_di(corpo, p, cambiano):
                    cambiano.add(corto)
    cambiano -= salvano
    salvate_nel_file = {}
    for file, _, _, _, corpo, _, dichiarate in tutte:
        for v in dichiarate:
            if re.search(chiamata(v, SALVA), corpo) or argomento_di(corpo, v, salvano):
                salvate_nel_file.setdefault(file, set()).add(v)
    for file, riga, nome, _, corpo, parametri, dichiarate in tutte:
        locali = set(re.findall(LOCALE, corpo)) - parametri
        for v in sorted(locali | (dichiarate - parametri)):
            if v not in locali and v in salvate_nel_file.get(file, set()):
                continue
            cambiata = re.search(chiamata(v, CAMBIA), corpo) or argomento_di(corpo, v, cambiano)
            if not cambiata or re.search(chiamata(v, SALVA), corpo) or argomento_di(corpo, v, salvano):
                continue
            lasciata = ' (Abbandona)' if re.search(chiamata(v, 'Abbandona'), corpo) else ''
            print(f'{file}:{riga}: {nome}: {v}: changed, never saved{lasciata}')
        riaperture(file, riga, nome, corpo)
        abbandoni(file, riga, nome, corpo)


def riaperture(file, riga, nome, corpo):
    eventi = [(m.start(), m.group(1), m.group(2)) for m in re.finditer(
        r'\b(\w+)(?:\[[^\]]*\])?\s*(?:\.|->)\s*(' + CAMBIA + '|' + SALVA + r'|Abbandona|Apri|Crea)\s*\(', corpo)]
    sporche = set()
    for _, v, operazione in sorted(eventi):
        if operazione in ('Apri', 'Crea'):
            if v in sporche:
                print(f'{file}:{riga}: {nome}: {v}: reopened over changes')
            sporche.discard(v)
        elif re.fullmatch(SALVA + '|Abbandona', operazione):
            sporche.discard(v)
        else:
            sporche.add(v)


def abbandoni(file, riga, nome, corpo):
    for m in re.finditer(r'\b(\w+)\s*(?:\.|->)\s*Abbandona\s*\(', corpo):
        prima = corpo[:m.start()]
        v = m.group(1)
        if not (re.search(chiamata(v, CAMBIA), prima) or re.search(r'[(,]\s*&?' + re.escape(v) + r'\s*[,)]', prima)):
            print(f'{file}:{riga}: {nome}: {v}: given up, nothing before')


if __name__ == '__main__':
    main(sys.argv[1:] or ['src'])
