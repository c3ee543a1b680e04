#!/usr/bin/python3
"""Compares the structure of DXF files of version 2000 or later with what ezdxf's new document
of the same version holds, section by section and table by table:
python3 struttura_dxf.py FILE [FILE ...] prints JSON, per file the list of what it lacks
(empty when it holds it all).

Checked, as the file's own groups stand (not as a forgiving reader mends them):
  - the sections, in the order of the new document;
  - $ACADVER, and a $HANDSEED above every handle; no handle twice;
  - the classes the new document declares;
  - the tables in its order, each with its handle, owner 0, subclass markers and the count
    of its records; each record with its handle, its table as owner and the markers the new
    document's records of that table bear; the records the new document holds, by name
    without regard to case, but those ezdxf adds of its own (its application names, the
    Defpoints layer that dimensions bring);
  - a block in BLOCKS for each block record, of the same name, owned by it, as its ENDBLK
    and its entities are; the model and paper space's records pointing to their layouts,
    which point back;
  - every entity owned by the model space's block record, or in ENTITIES marked as the paper
    space's (67) by the paper space's (an attribute, vertex or end of sequence by its insert
    or polyline) and with the subclass markers ezdxf writes for it when it saves the file
    again;
  - the OBJECTS section opening with the root dictionary, owned by 0; the dictionaries the
    new document's root names, each with the entries of the new document and objects of the
    same types, each object owned by the dictionary that names it (ezdxf's own metadata
    aside);
  - every pointer (groups 330, 340, 342, 350, 360, 390) naming a handle of the file.
"""
import io
import json
import sys

import ezdxf

VERSIONI = {"AC1015": "R2000", "AC1018": "R2004", "AC1021": "R2007", "AC1024": "R2010",
            "AC1027": "R2013", "AC1032": "R2018"}
# What ezdxf adds to a new document of its own.
PROPRI_EZDXF = {"APPID": {"EZDXF", "HATCHBACKGROUNDCOLOR"}, "LAYER": {"DEFPOINTS"}}
CHIAVI_EZDXF = {"EZDXF_META"}
PUNTATORI = {330, 340, 342, 350, 360, 390}
PARTI = {"VERTEX", "SEQEND", "ATTRIB"}


def gruppi(testo):
    righe = testo.splitlines()
    return [(int(righe[i].strip()), righe[i + 1].strip()) for i in range(0, len(righe) - 1, 2)]


def sezioni(coppie):
    """[(name, [records])], each record a list of groups starting with its code 0."""
    risultato, record, nome = [], None, None
    for codice, valore in coppie:
        if codice == 0 and valore == "SECTION":
            nome = None
            continue
        if codice == 2 and nome is None and record is None:
            nome = valore
            # The header's variables, before any code 0, as one record.
            record = []
            risultato.append((nome, [record]))
            continue
        if codice == 0 and valore == "ENDSEC":
            record = None
            continue
        if codice == 0 and valore == "EOF":
            break
        if codice == 0:
            record = [(codice, valore)]
            risultato[-1][1].append(record)
        elif record is not None:
            record.append((codice, valore))
    return [(nome, [r for r in records if r]) for nome, records in risultato]


def valore(record, codice, predefinito=None):
    for c, v in record:
        if c == codice:
            return v
    return predefinito


def handle(record):
    """Group 5; a dimension style's is 105, its 5 the name of an arrow block."""
    return valore(record, 105 if record[0][1] == "DIMSTYLE" else 5)


def proprietario(record):
    """The owner: the group 330 outside the {...} groups of reactors."""
    dentro = False
    for c, v in record:
        if c == 102:
            dentro = v.startswith("{")
        elif c == 330 and not dentro:
            return v
    return None


def marcatori(record):
    return [v for c, v in record if c == 100]


def tabelle(record_tabelle):
    """{name: (head, [records])} in order."""
    risultato, corrente = {}, None
    for record in record_tabelle:
        if record[0][1] == "TABLE":
            corrente = (record, [])
            risultato[valore(record, 2)] = corrente
        elif record[0][1] == "ENDTAB":
            corrente = None
        elif corrente is not None:
            corrente[1].append(record)
    return risultato


def leggi(percorso):
    with open(percorso, "rb") as f:
        return sezioni(gruppi(f.read().decode("latin-1")))


_riferimenti = {}


def riferimento(versione):
    if versione not in _riferimenti:
        flusso = io.StringIO()
        ezdxf.new(versione).write(flusso)
        _riferimenti[versione] = sezioni(gruppi(flusso.getvalue()))
    return _riferimenti[versione]


def marcatori_ezdxf(doc):
    """The subclass markers ezdxf writes for each entity, by handle, when it saves the file."""
    flusso = io.StringIO()
    doc.write(flusso)
    dati = dict(sezioni(gruppi(flusso.getvalue())))
    return {handle(r): marcatori(r) for nome in ("BLOCKS", "ENTITIES")
            for r in dati.get(nome, [])}


def variabile(coppie_testata, nome):
    for i, (c, v) in enumerate(coppie_testata[:-1]):
        if c == 9 and v == nome:
            return coppie_testata[i + 1][1]
    return None


def versione(percorso):
    """The $ACADVER the file itself declares."""
    return variabile([g for r in dict(leggi(percorso)).get("HEADER", []) for g in r], "$ACADVER")


def mancanze(percorso, doc=None):
    """What the file lacks; `doc`, when given, is the file as ezdxf.readfile read it."""
    lista = []
    nostro = leggi(percorso)
    dati = dict(nostro)
    coppie_testata = [g for r in dati.get("HEADER", []) for g in r]
    acadver = variabile(coppie_testata, "$ACADVER")
    if acadver not in VERSIONI:
        return [f"$ACADVER {acadver}: non da 2000 in poi"]
    rif = riferimento(VERSIONI[acadver])
    dati_rif = dict(rif)
    if [n for n, _ in nostro] != [n for n, _ in rif]:
        lista.append(f"sezioni {[n for n, _ in nostro]} invece di {[n for n, _ in rif]}")

    tutti = [r for nome, records in nostro if nome != "HEADER" for r in records]
    handle_visti = {}
    for r in tutti:
        h = handle(r)
        if h is not None:
            if h.upper() in handle_visti:
                lista.append(f"handle {h} ripetuto")
            handle_visti[h.upper()] = r
    seme = int(variabile(coppie_testata, "$HANDSEED") or "0", 16)
    if seme is None or any(int(h, 16) >= seme for h in handle_visti):
        lista.append(f"$HANDSEED {seme} non sopra ogni handle")
    for r in tutti:
        dentro = False
        for c, v in r:
            if c == 102:
                dentro = v.startswith("{")
            if c in PUNTATORI and v != "0" and v.upper() not in handle_visti:
                lista.append(f"{r[0][1]} {handle(r)}: il gruppo {c} punta a {v}, che non c'e'")

    classi = {valore(r, 1) for r in dati.get("CLASSES", [])}
    for r in dati_rif.get("CLASSES", []):
        if valore(r, 1) not in classi:
            lista.append(f"classe {valore(r, 1)} mancante")

    nostre, loro = tabelle(dati.get("TABLES", [])), tabelle(dati_rif["TABLES"])
    if list(nostre) != list(loro):
        lista.append(f"tabelle {list(nostre)} invece di {list(loro)}")
    for nome, (testa_rif, record_rif) in loro.items():
        if nome not in nostre:
            continue
        testa, records = nostre[nome]
        if handle(testa) is None or proprietario(testa) != "0":
            lista.append(f"tabella {nome}: handle {handle(testa)}, proprietario {proprietario(testa)}")
        if marcatori(testa) != marcatori(testa_rif):
            lista.append(f"tabella {nome}: marcatori {marcatori(testa)}")
        if int(valore(testa, 70, "-1")) != len(records):
            lista.append(f"tabella {nome}: {valore(testa, 70)} record dichiarati, {len(records)} scritti")
        for r in records:
            if handle(r) is None or (proprietario(r) or "").upper() != handle(testa).upper():
                lista.append(f"{nome} {valore(r, 2)}: handle {handle(r)}, proprietario {proprietario(r)}")
            if record_rif and marcatori(r) != marcatori(record_rif[0]):
                lista.append(f"{nome} {valore(r, 2)}: marcatori {marcatori(r)}")
        nomi = {valore(r, 2).upper() for r in records}
        for r in record_rif:
            if valore(r, 2).upper() not in nomi | PROPRI_EZDXF.get(nome, set()):
                lista.append(f"{nome} {valore(r, 2)} mancante")

    record_blocchi = {handle(r).upper(): valore(r, 2) for r in nostre.get("BLOCK_RECORD", (None, []))[1]}
    blocchi, aperto = {}, None
    for r in dati.get("BLOCKS", []):
        tipo = r[0][1]
        if tipo == "BLOCK":
            aperto = (proprietario(r) or "").upper()
            if aperto in blocchi or record_blocchi.get(aperto) != valore(r, 2):
                lista.append(f"BLOCK {valore(r, 2)}: proprietario {aperto}, non il suo record")
            blocchi[aperto] = valore(r, 2)
            if marcatori(r) != ["AcDbEntity", "AcDbBlockBegin"]:
                lista.append(f"BLOCK {valore(r, 2)}: marcatori {marcatori(r)}")
        elif tipo == "ENDBLK":
            if (proprietario(r) or "").upper() != aperto or marcatori(r) != ["AcDbEntity", "AcDbBlockEnd"]:
                lista.append(f"ENDBLK di {blocchi.get(aperto)}: proprietario o marcatori")
            aperto = None
    if set(blocchi) != set(record_blocchi):
        lista.append(f"blocchi senza record o record senza blocco: {set(blocchi) ^ set(record_blocchi)}")
    spazi = {nome: h for h, nome in record_blocchi.items() if nome in ("*Model_Space", "*Paper_Space")}
    if set(spazi) != {"*Model_Space", "*Paper_Space"}:
        lista.append(f"spazi {set(spazi)}")
    for nome, h in spazi.items():
        record = next(r for r in nostre["BLOCK_RECORD"][1] if handle(r).upper() == h)
        layout = handle_visti.get((valore(record, 340) or "").upper())
        if layout is None or layout[0][1] != "LAYOUT" or valore(list(reversed(layout)), 330).upper() != h:
            lista.append(f"{nome}: senza il suo layout")

    ezdxf_marcatori = marcatori_ezdxf(doc or ezdxf.readfile(percorso))
    for sezione in ("BLOCKS", "ENTITIES"):
        capo = spazi.get("*Model_Space")
        for r in dati.get(sezione, []):
            tipo = r[0][1]
            if tipo in ("BLOCK", "ENDBLK"):
                capo = (proprietario(r) or "").upper() if tipo == "BLOCK" else None
                continue
            if tipo not in PARTI:
                padre = handle(r)
                # In ENTITIES, an entity marked as the paper space's (67) is owned by its block.
                atteso = spazi.get("*Paper_Space") if sezione == "ENTITIES" and \
                    (valore(r, 67) or "").strip() == "1" else capo
                if (proprietario(r) or "").upper() != atteso:
                    lista.append(f"{sezione} {tipo} {handle(r)}: proprietario {proprietario(r)} invece di {atteso}")
            elif (proprietario(r) or "").upper() != (padre or "").upper():
                lista.append(f"{sezione} {tipo} {handle(r)}: proprietario {proprietario(r)} invece di {padre}")
            if not marcatori(r)[:1] == ["AcDbEntity"]:
                lista.append(f"{sezione} {tipo} {handle(r)}: senza AcDbEntity")
            if handle(r) in ezdxf_marcatori and marcatori(r) != ezdxf_marcatori[handle(r)]:
                lista.append(f"{sezione} {tipo} {handle(r)}: marcatori {marcatori(r)} invece di "
                             f"{ezdxf_marcatori[handle(r)]}")

    oggetti, oggetti_rif = dati.get("OBJECTS", []), dati_rif["OBJECTS"]
    if not oggetti or oggetti[0][0][1] != "DICTIONARY" or proprietario(oggetti[0]) != "0":
        lista.append("OBJECTS non apre con il dizionario radice")
        return lista
    per_handle_rif = {handle(r): r for r in oggetti_rif}

    def voci(dizionario):
        coppie, chiave = {}, None
        for c, v in dizionario:
            if c == 3:
                chiave = v
            elif c in (350, 360) and chiave is not None:
                coppie[chiave] = v.upper()
                chiave = None
        return coppie

    def confronta(nostro_diz, loro_diz, dove):
        nostre_voci, loro_voci = voci(nostro_diz), voci(loro_diz)
        for chiave, h_rif in loro_voci.items():
            if chiave in CHIAVI_EZDXF:
                continue
            if chiave not in nostre_voci:
                lista.append(f"{dove}: voce {chiave} mancante")
                continue
            oggetto, oggetto_rif = handle_visti.get(nostre_voci[chiave]), per_handle_rif[h_rif]
            if oggetto is None:
                continue
            if oggetto[0][1] != oggetto_rif[0][1]:
                lista.append(f"{dove}/{chiave}: {oggetto[0][1]} invece di {oggetto_rif[0][1]}")
            if (proprietario(oggetto) or "").upper() != handle(nostro_diz).upper():
                lista.append(f"{dove}/{chiave}: proprietario {proprietario(oggetto)}")
            if oggetto_rif[0][1] in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
                confronta(oggetto, oggetto_rif, f"{dove}/{chiave}")

    confronta(oggetti[0], oggetti_rif[0], "radice")
    return lista


if __name__ == "__main__":
    print(json.dumps({percorso: mancanze(percorso) for percorso in sys.argv[1:]}))
