#!/usr/bin/env bash
# Builds every fuzz target of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz, then runs each for the given seconds on a copy of its seed corpus
# (fuzz/corpus/<target>) with its dictionary (fuzz/<target>.dict) when it has one.
# A finding is written to build-fuzz/artefatti/<target>/ and makes the exit status 1.
# Optional: FUZZ_LAVORI=n runs each target on n processes (libFuzzer's -jobs/-workers).
# Targets run side by side, as many as the processors hold.
set -euo pipefail
cd "$(dirname "$0")/.."
secondi="${1:-60}"
lavori="${FUZZ_LAVORI:-1}"
export CCACHE_DIR="${CCACHE_DIR:-${HOME:-/tmp}/.cache/zov-ccache}"
# The libraries are built on precompiled headers, which ccache reuses only told so.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"

mapfile -t bersagli < <(sed -n 's/^zov_fuzz(\([a-z0-9]*\) .*/\1/p' fuzz/CMakeLists.txt)
# Each source of the libraries compiles alone (ZOV_FILE_PER_UNITA=1), and those no target
# reaches, the forms and the shell for their syntax (sintassi_non_raggiunti, sintassi_forme): a
# file that uses what only a neighbour of its unit includes stops this build, which the unity
# builds of the tests never show.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZOV_FUZZ=ON -DBUILD_TESTING=OFF -DZOV_FILE_PER_UNITA=1 >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${bersagli[@]}" sintassi_non_raggiunti sintassi_forme

# Leaks inside the system's font library (its caches live as long as the process) are not ours.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
radice="$PWD"

# Runs target $1 and leaves "ok" or "ERRORE" in its log folder.
esegui() {
  local b="$1"
  local lavoro="$radice/build-fuzz/corpus/$b" artefatti="$radice/build-fuzz/artefatti/$b"
  local log="$radice/build-fuzz/log/$b"
  rm -rf "$lavoro" "$artefatti" "$log"
  mkdir -p "$lavoro" "$artefatti" "$log"
  local opzioni=(-max_total_time="$secondi" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1
                 -artifact_prefix="$artefatti/")
  [ -f "fuzz/$b.dict" ] && opzioni+=(-dict="$radice/fuzz/$b.dict")
  [ "$lavori" -gt 1 ] && opzioni+=(-jobs="$lavori" -workers="$lavori")
  # In its log folder: with several processes libFuzzer writes fuzz-<n>.log where it runs.
  if (cd "$log" && "$radice/build-fuzz/fuzz/$b" "${opzioni[@]}" "$lavoro" \
        "$radice/fuzz/corpus/$b" >"$b.log" 2>&1); then
    echo ok >"$log/esito"
  else
    echo ERRORE >"$log/esito"
  fi
}

# The drawings of other programs that the tests open (tests/data/esterno_*.dxf), those of
# 9,000 records among them, each opened once as a drawing under the sanitizers before the
# fuzzing: a fault after the read, where the display list of a large drawing is recorded by
# several threads, shows at the sizes the fuzzer's short inputs never reach. The first byte
# picks the open with the program's own recording.
esterni="$radice/build-fuzz/esterni"
rm -rf "$esterni"
mkdir -p "$esterni"
for f in tests/data/esterno_*.dxf; do
  { printf '\0'; cat "$f"; } >"$esterni/$(basename "$f")"
done
if ! (cd "$esterni" && "$radice/build-fuzz/fuzz/fuzzdxf" ./*.dxf >"$esterni/esito.log" 2>&1); then
  grep -E 'ERROR|runtime error|SUMMARY|Running' "$esterni/esito.log" | tail -n 20
  echo "fuzzdxf: un disegno di tests/data non si apre sotto i sanitizzatori" >&2
  exit 1
fi
echo "fuzzdxf: $(ls "$esterni"/*.dxf | wc -l) disegni di altri programmi aperti"

# As many targets at once as the processors hold, each on its `lavori` processes: every target
# still fuzzes for the whole time, and CI on two cores waits half as long.
insieme=$(( $(nproc) / lavori ))
[ "$insieme" -lt 1 ] && insieme=1
in_corso=0
for b in "${bersagli[@]}"; do
  if [ "$in_corso" -ge "$insieme" ]; then
    wait -n
    in_corso=$((in_corso - 1))
  fi
  esegui "$b" &
  in_corso=$((in_corso + 1))
done
wait

esito=0
for b in "${bersagli[@]}"; do
  log="$radice/build-fuzz/log/$b"
  stato=$(cat "$log/esito")
  [ "$stato" = ok ] || esito=1
  riassunto=$(cat "$log"/*.log | grep -E '^#[0-9]+' | tail -n 1 || true)
  printf '%-14s %-7s %s\n' "$b" "$stato" "$riassunto"
  if [ "$stato" = ERRORE ]; then
    cat "$log"/*.log | grep -E 'ERROR|runtime error|regola violata|SUMMARY|Test unit written' | head -n 20 || true
  fi
done
exit "$esito"
