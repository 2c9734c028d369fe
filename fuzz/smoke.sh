#!/usr/bin/env bash
# Short fuzzing runs, non-zero exit status on any crash, hang or leak:
#  - the record codec, seeded with lines of the bundled PDB entries;
#  - the whole pass, seeded with the bundled entries and the damaged and hostile
#    inputs of fuzz/pass_seeds.sh (an input running past the time limit fails).
#    Its limit is ten minutes: a mutation that piles thousands of atoms onto one
#    place makes every atom a contact candidate of every other, which in this
#    instrumented build has taken over a minute without being a hang.
# Usage: fuzz/smoke.sh BUILD_DIR [SECONDS]   (SECONDS of fuzzing each, default 60)
set -euo pipefail
build_dir=${1:?usage: fuzz/smoke.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
here="$(cd "$(dirname "$0")" && pwd)"
fuzzers="$(cd "$build_dir" && pwd)/fuzz"
for target in fuzz_pdb_line fuzz_pass; do
  if [ ! -x "$fuzzers/$target" ]; then
    echo "fuzz/smoke.sh: $fuzzers/$target not found (build the $target target first)" >&2
    exit 2
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# ---- The record codec ----
corpus="$work/lines"
mkdir -p "$corpus"
# A few lines of every record kind of every entry.  The first byte of an input picks
# the USER layout versions, so each line is seeded with a blank in front.
n=0
for pdb in "$here"/../tests/data/*.pdb; do
  while IFS= read -r line; do
    printf ' %s' "$line" > "$corpus/seed$n"
    n=$((n + 1))
  done < <(awk '{ k = substr($0, 1, 6); if (count[k]++ < 3) print }' "$pdb")
done
# Line ends, overlong lines and graphics sub-records.
printf ' ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N\r\nEND\r\n' > "$corpus/crlf"
printf ' REMARK %0450d\nEND\n' 0 > "$corpus/long"
printf ' USER  PDBRUN  5\nUSER  GFX LABEL     1.000     2.000     3.000 "label"\n' > "$corpus/user5"
printf '\005USER  CNAME orange 1.000 0.500 0.000' > "$corpus/cname5"
printf ' USER  GFX BEGIN TRIANGLE-STRIP\nUSER  MARK   12 CA\n' > "$corpus/user6"

echo "fuzz/smoke.sh: record codec, $n seed lines, ${seconds}s of fuzzing"
(cd "$work" && "$fuzzers/fuzz_pdb_line" -max_total_time="$seconds" -max_len=1000 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$corpus")

# ---- The whole pass ----
corpus="$work/structures"
bash "$here/pass_seeds.sh" "$corpus"
# Entries above the length limit are fuzzed from their first 200 kB, so that every
# input stays within the time limit and the smoke run mutates more than it reads.
echo "fuzz/smoke.sh: whole pass, $(ls "$corpus" | wc -l) seed inputs, ${seconds}s of fuzzing"
(cd "$work" && "$fuzzers/fuzz_pass" -max_total_time="$seconds" -max_len=200000 -timeout=600 \
  -rss_limit_mb=2048 -print_final_stats=1 "$corpus")
