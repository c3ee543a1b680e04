#!/usr/bin/python3
"""Compares DXF files the program saved with the files of other programs they came from, as a
strict reader sees them: python3 giro_dxf.py ORIGINALE SALVATO [ORIGINALE SALVATO ...].
With --dettagli FILE ... it prints instead, per file, what a save must keep of a drawing:
"versione", "layer" (name: line weight), and per entity of the model space its type, layer,
line weight, the widths of a polyline's vertices ([start, end] each, the constant width where
the vertex gives none), a multiline text's text, insertion point and attachment point, a
text's text, alignment ([72, 73]) and the point it stands at (its alignment point when aligned,
and the first point too of an aligned or fitted one), a spline's fit points (or the number of
its control points), a dimension's definition points and whether its block is in the file,
and the style overrides a dimension or leader carries in ACAD's extended data (those that name
another record by its handle aside: a save gives its records handles of its own); "frecce",
the arrow blocks each dimension style names (DIMBLK, DIMBLK1, DIMBLK2), for the styles that
name one.

Prints JSON, one object per pair with:
  "valida"   of the saved file: ezdxf.readfile (a refused file gives "errore", the exception),
             then its auditor: "errori", the number of errors, "riparazioni", the messages of
             the repairs other than the removal of the program's own entity types (TRATTEGGIO,
             AREA, INTBORDER, BORDO) and of the SEQEND records left from them;
  "attesi"   the model space's entities of the original by type, as the program keeps them: the
             faces of a polygon or polyface mesh as 3DFACEs, a circle, arc or ellipse in a
             plane the plan does not hold as a POLYLINE of its chords;
  "salvati"  the model space's entities of the saved file by type; the SEQEND records of the
             program's own types and those types themselves are not counted;
  "carta_attesi", "carta_salvati" the entities of the paper space shown (the active layout) of
             the original and of the saved file, by type;
  "nomi", "nomi_salvati" the names of the line types and text styles of the original and of
             the saved file, as they spell them;
  "versioni" the $ACADVER of the original and of the saved file;
  "struttura" of a saved file of version 2000 or later: what it lacks of the structure of
             ezdxf's new document of its version (tests/data/struttura_dxf.py), empty when
             it holds it all.
"""
import collections
import json
import os
import sys

import ezdxf
from ezdxf.math import Vec3

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from struttura_dxf import VERSIONI, mancanze, versione  # noqa: E402
from valida_dxf import TIPI_PROPRI, proprio  # noqa: E402


def in_pianta(e):
    normale = Vec3(e.dxf.get("extrusion", (0, 0, 1)))
    return normale.is_null or normale.normalize().isclose(Vec3(0, 0, 1)) or \
        normale.normalize().isclose(Vec3(0, 0, -1))


def attesi(doc):
    conteggi = collections.Counter()
    for e in doc.modelspace():
        tipo = e.dxftype()
        if tipo == "POLYLINE" and (e.is_poly_face_mesh or e.is_polygon_mesh):
            if e.is_poly_face_mesh:
                conteggi["3DFACE"] += sum(1 for _ in e.faces())
            else:
                m, n = e.dxf.m_count, e.dxf.n_count
                righe = m if e.is_m_closed else m - 1
                colonne = n if e.is_n_closed else n - 1
                conteggi["3DFACE"] += righe * colonne
            continue
        if tipo in ("CIRCLE", "ARC", "ELLIPSE") and not in_pianta(e):
            conteggi["POLYLINE"] += 1
            continue
        conteggi[tipo] += 1
    return conteggi


def salvati(doc):
    return collections.Counter(e.dxftype() for e in doc.modelspace()
                               if e.dxftype() not in TIPI_PROPRI + ("SEQEND",))


def nomi(doc):
    return {"tipi_linea": sorted(t.dxf.name for t in doc.linetypes),
            "stili": sorted(s.dxf.name for s in doc.styles)}


def carta(doc):
    return collections.Counter(e.dxftype() for e in doc.layouts.active_layout())


def sostituzioni_stile(e):
    """ACAD's DSTYLE list of an entity as [code, value] pairs, the handle-valued ones left out."""
    if not e.has_xdata("ACAD"):
        return []
    coppie, variabile = [], None
    for codice, valore in e.get_xdata("ACAD"):
        if codice == 1070 and variabile is None:
            variabile = valore
        elif variabile is not None and codice >= 1000 and codice != 1002:
            if codice != 1005:
                coppie.append([variabile, round(valore, 9) if isinstance(valore, float) else valore])
            variabile = None
    return coppie


def dettagli(percorso):
    doc = ezdxf.readfile(percorso)
    entita = []
    for e in doc.modelspace():
        voce = {"tipo": e.dxftype(), "layer": e.dxf.layer, "spessore": e.dxf.get("lineweight", -1)}
        if e.dxftype() == "LWPOLYLINE":
            costante = e.dxf.get("const_width", 0)
            voce["larghezze"] = [[round(s or costante, 9), round(f or costante, 9)]
                                 for _, _, s, f, _ in e.get_points("xyseb")]
        elif e.dxftype() == "POLYLINE":
            voce["larghezze"] = [[round(v.dxf.get("start_width", 0), 9),
                                  round(v.dxf.get("end_width", 0), 9)] for v in e.vertices]
        elif e.dxftype() == "MTEXT":
            voce["testo"] = e.text
            voce["inserimento"] = [round(c, 6) for c in e.dxf.insert]
            voce["attacco"] = e.dxf.attachment_point
        elif e.dxftype() == "TEXT":
            voce["testo"] = e.dxf.text
            allineamento = [e.dxf.get("halign", 0), e.dxf.get("valign", 0)]
            voce["allineamento"] = allineamento
            punto = e.dxf.align_point if allineamento != [0, 0] else e.dxf.insert
            voce["punto"] = [round(c, 6) for c in punto]
            if allineamento[0] in (3, 5):
                voce["inizio"] = [round(c, 6) for c in e.dxf.insert]
        elif e.dxftype() == "SPLINE":
            voce["passaggio"] = [[round(c, 9) for c in p] for p in e.fit_points]
            voce["controllo"] = len(e.control_points) if not e.fit_points else None
        elif e.dxftype() == "DIMENSION":
            voce["punti"] = [[round(c, 9) for c in e.dxf.get(nome, (0, 0, 0))]
                             for nome in ("defpoint", "defpoint2", "defpoint3", "defpoint4")]
            voce["blocco"] = e.dxf.get("geometry") in doc.blocks if e.dxf.get("geometry") else False
        if e.dxftype() in ("DIMENSION", "LEADER"):
            voce["sostituzioni"] = sostituzioni_stile(e)
        entita.append(voce)
    frecce = {s.dxf.name.upper(): [s.dxf.get(n, "").upper() for n in ("dimblk", "dimblk1", "dimblk2")]
              for s in doc.dimstyles}
    return {"versione": doc.dxfversion,
            "layer": {l.dxf.name: l.dxf.get("lineweight", -3) for l in doc.layers},
            "frecce": {nome: blocchi for nome, blocchi in frecce.items() if any(blocchi)},
            "entita": entita}


if sys.argv[1:2] == ["--dettagli"]:
    print(json.dumps([dettagli(percorso) for percorso in sys.argv[2:]]))
    sys.exit(0)

risultati = []
argomenti = sys.argv[1:]
for originale, salvato in zip(argomenti[0::2], argomenti[1::2]):
    esito = {"originale": originale, "salvato": salvato}
    prima = ezdxf.readfile(originale)
    esito["attesi"] = attesi(prima)
    esito["carta_attesi"] = carta(prima)
    esito["nomi"] = nomi(prima)
    try:
        dopo = ezdxf.readfile(salvato)
        auditor = dopo.audit()
        esito["valida"] = {
            "errori": len(auditor.errors),
            "riparazioni": [str(r.message) for r in auditor.fixes if not proprio(r)],
            "messaggi": [str(e.message) for e in auditor.errors]}
        esito["salvati"] = salvati(dopo)
        esito["carta_salvati"] = carta(dopo)
        esito["nomi_salvati"] = nomi(dopo)
        esito["versioni"] = [prima.dxfversion, dopo.dxfversion]
        if versione(salvato) in VERSIONI:
            esito["struttura"] = mancanze(salvato, dopo)
    except Exception as errore:  # a file that a strict reader refuses
        esito["valida"] = {"errore": f"{type(errore).__name__}: {errore}"}
    risultati.append(esito)
print(json.dumps(risultati))
