#!/usr/bin/env bash
# Short fuzzing run of the record codec: seeds from the lines of the bundled PDB
# entries, a minute of fuzzing, non-zero exit status on any crash, hang or leak.
# Usage: fuzz/smoke.sh BUILD_DIR [SECONDS]
set -euo pipefail
build_dir=${1:?usage: fuzz/smoke.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
here="$(cd "$(dirname "$0")" && pwd)"
fuzzer="$(cd "$build_dir" && pwd)/fuzz/fuzz_pdb_line"
if [ ! -x "$fuzzer" ]; then
  echo "fuzz/smoke.sh: $fuzzer not found (build the fuzz_pdb_line target first)" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
corpus="$work/corpus"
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

echo "fuzz/smoke.sh: $n seed lines, ${seconds}s of fuzzing"
cd "$work"
"$fuzzer" -max_total_time="$seconds" -max_len=1000 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus"
