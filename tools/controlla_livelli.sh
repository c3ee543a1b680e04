#!/usr/bin/env bash
# Each file includes only its own layer and the layers below it:
#   platform < foundation < cad < survey (print, gnss) < shell and the forms
# Forms (TF*.cpp/.h) and Qt implementations (*Qt.cpp/.h) belong to the top layer wherever
# they stand; so do their tests (TestTF*.cpp, Test*Qt.cpp). The tests of a layer stand in
# tests/<layer>/ and the fixtures of tests/support/ sit at the layer of the library they
# link. Inside a layer the rooms of tools/stanze.txt look only down as well. Prints every
# include that climbs and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t FILE < <(find src tests \( -name '*.cpp' -o -name '*.h' \) | sort)
awk -v STANZE=tools/stanze.txt '
function livello_cartella(c) {
  if (c == "platform") return 1
  if (c == "foundation") return 2
  if (c == "cad") return 3
  # tests/interruzioni: the helper programs of the kill tests, which link the survey layer.
  if (c == "survey" || c == "print" || c == "gnss" || c == "interruzioni") return 4
  if (c == "shell") return 5
  return 0
}
function livello_supporto(nome) {
  if (nome ~ /^(Ambiente|ApritoreFinto|Ezdxf|GpbSintetico|InterfacciaRapporto|InterpretePython|LettoreCsv|LettoreDbf|LimiteFile|ProcessoFiglio|ProgrammiEsterni|RegistrazioniOEM|SalvataggiDimenticati|ServerFtp|StampaQt|TabellaDbf)\./) return 1
  if (nome ~ /^(DisegnoVuoto|DisegnoCompleto|ImmagineTest|RegistrazioneLista)\./) return 2
  if (nome ~ /^(ServiziCADAnnullati)\./) return 3
  if (nome ~ /^(LavoroVuoto|RapportoProva|ServiziAnnullati|StatoIntatto|TabelleLavoro)\./) return 4
  return 5
}
function livello_file(percorso,    parti, n, nome) {
  n = split(percorso, parti, "/")
  nome = parti[n]
  if (parti[1] == "tests" && parti[2] == "support") return livello_supporto(nome)
  if (nome ~ /^(TF|TestTF)/ || nome ~ /Qt\.(cpp|h)$/) return 5
  return livello_cartella(parti[2])
}
function livello_incluso(incluso,    parti, n) {
  n = split(incluso, parti, "/")
  if (parti[1] == "support") return livello_supporto(parti[n])
  if (parti[n] ~ /^TF/ || parti[n] ~ /Qt\.h$/) return 5
  return livello_cartella(parti[1])
}
# The room of a path below src/ (or of an include, written from src/): the longest listed
# folder holding it, with its floor on the line of its layer.
function stanza(percorso,    migliore, s) {
  migliore = ""
  for (s in piano)
    if (index(percorso, s "/") == 1 && length(s) > length(migliore)) migliore = s
  return migliore
}
BEGIN {
  while ((getline riga < STANZE) > 0) {
    if (riga ~ /^[ \t]*(#|$)/) continue
    strato = riga
    sub(/:.*$/, "", strato)
    sub(/^[^:]*:/, "", riga)
    n = split(riga, nomi, /[ \t]+/)
    k = 0
    for (i = 1; i <= n; i++)
      if (nomi[i] != "") { piano[nomi[i]] = ++k; strato_di[nomi[i]] = strato }
  }
}
FNR == 1 {
  livello = livello_file(FILENAME)
  proprio = FILENAME
  if (sub(/^src\//, "", proprio)) mia = stanza(proprio)
  else mia = ""
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  incluso = $0
  sub(/^[^"]*"/, "", incluso)
  sub(/".*$/, "", incluso)
  if (livello > 0 && livello_incluso(incluso) > livello) {
    print FILENAME ":" FNR ": " incluso
    trovati = 1
  }
  if (mia != "") {
    sua = stanza(incluso)
    if (sua != "" && strato_di[sua] == strato_di[mia] && piano[sua] > piano[mia]) {
      print FILENAME ":" FNR ": " incluso " (stanza " sua " sopra " mia ")"
      trovati = 1
    }
  }
}
END {
  if (trovati) {
    print "Questi include salgono di livello o di stanza: il piano inferiore offra un aggancio che quello superiore riempie." > "/dev/stderr"
    exit 1
  }
}' "${FILE[@]}"
