#!/usr/bin/env bash
# End-to-end test of the batch workflow (workflow/Snakefile) on bundled structures:
# outputs byte-identical to direct hapsel runs, summary counts equal to those of the
# direct runs' own report lines, a valid PNG, an unreadable input recorded as failed
# without stopping the others and redone alone by the next run, the SLURM profile's
# dry run, and the job runner's time-out and crash records.
#
#   batch_workflow_test.sh HAPSEL_BINARY SOURCE_DIR
#
# Exits 77 (skipped) when Snakemake or matplotlib is not installed.
set -euo pipefail

hapsel=$1
src=$2
here=$(cd "$(dirname "$0")" && pwd)
options=(-FLIP)
# The workflow holds a hapsel that has threads to one of them.
threads=()
help_text=$("$hapsel" -Help 2>&1 || true)
if [[ $help_text == *-THREADS* ]]; then threads=(-THREADS1); fi

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v snakemake >/dev/null ||
  skip "snakemake is not installed (Debian: apt-get install snakemake)"
# matplotlib must be importable by the Python that runs Snakemake.
read -r -a snakemake_python < <(sed -n '1s/^#! *//p' "$(command -v snakemake)")
"${snakemake_python[@]}" -c 'import matplotlib' 2>/dev/null ||
  skip "matplotlib is not installed for Snakemake's Python (Debian: apt-get install python3-matplotlib)"

tmp=$(mktemp -d)
trap 'chmod -R u+rwX "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
in=$tmp/in out=$tmp/out direct=$tmp/direct
mkdir -p "$in" "$direct" "$tmp/work"
cd "$tmp"

# The inputs: plain PDB files (2jo4 with its ten models, 3mht with a ligand), a
# gzipped PDB file, an mmCIF file when gemmi can write one, and one unreadable file.
for f in 1ubq 1ejg 1hpv 2jo4 3mht; do cp "$src/tests/data/$f.pdb" "$in/"; done
gzip -c "$src/tests/data/1a1p.pdb" >"$in/1a1p.pdb.gz"
if command -v gemmi >/dev/null; then
  gemmi convert "$src/tests/data/1a1f.pdb" "$in/1a1f.cif"
fi
# Root reads a file of mode 000, but nobody can open a socket for reading.
if [ "$(id -u)" = 0 ]; then
  (cd "$in" && "${snakemake_python[@]}" -c 'import socket; socket.socket(socket.AF_UNIX).bind("broken.pdb")')
else
  cp "$src/tests/data/1ubq.pdb" "$in/broken.pdb" && chmod 000 "$in/broken.pdb"
fi

config=$tmp/config.yaml
cat >"$config" <<EOF
input: "$in"
output: "$out"
hapsel: "$hapsel"
options: "${options[*]}"
timeout: 600
EOF

run_workflow() {  # log file, then extra snakemake arguments
  local log=$1
  shift
  snakemake -s "$src/workflow/Snakefile" --configfile "$config" --directory "$tmp/work" "$@" >"$log" 2>&1
}

# The name of an input's output and stem.
output_name() { local n=${1##*/}; echo "${n%.gz}"; }
stem() { local n; n=$(output_name "$1"); echo "${n%.*}"; }

# The direct runs, with the options the workflow passes.
declare -A direct_status
for f in "$in"/*; do
  [ "$(stem "$f")" = broken ] && continue
  set +e
  "$hapsel" "${threads[@]}" "${options[@]}" "$f" >"$direct/$(output_name "$f")" 2>/dev/null
  direct_status[$f]=$?
  set -e
done

# First run: every input but the broken one is done.
set +e
run_workflow "$tmp/run1.log" --cores 2 --keep-going
status=$?
set -e
[ "$status" -ne 0 ] || fail "the first run reports success although one input is unreadable"
grep -q "hapsel batch:" "$tmp/run1.log" || { cat "$tmp/run1.log"; fail "no summary written"; }

summary=$out/summary.tsv
inputs=("$in"/*)
[ "$(($(wc -l <"$summary") - 1))" -eq "${#inputs[@]}" ] ||
  fail "summary.tsv has $(($(wc -l <"$summary") - 1)) rows for ${#inputs[@]} inputs"

column_of() { head -n1 "$summary" | tr '\t' '\n' | grep -nx "$1" | cut -d: -f1; }
field() {  # input file, column name
  awk -F'\t' -v file="$1" -v col="$(column_of "$2")" '$1 == file { print $col }' "$summary"
}
counts_of() {  # input file: the summary's columns from "models" on
  awk -F'\t' -v file="$1" -v from="$(column_of models)" '$1 == file {
    s = $from; for (i = from + 1; i <= NF; i++) s = s "\t" $i; print s }' "$summary"
}

expected_rerun=(broken)
for f in "${!direct_status[@]}"; do
  name=$(output_name "$f")
  if [ "${direct_status[$f]}" -eq 0 ]; then
    [ "$(field "$f" result)" = ok ] || fail "$name: result '$(field "$f" result)', expected ok"
    cmp -s "$out/$name" "$direct/$name" || fail "$name: output differs from the direct run"
  else
    # hapsel's exit status 1 is a failure for the workflow: recorded, kept aside, redone.
    [ "$(field "$f" result)" = failed ] || fail "$name: result '$(field "$f" result)', expected failed"
    [ ! -e "$out/$name" ] || fail "$name: a failed run left its output in place"
    cmp -s "$out/$name.failed" "$direct/$name" || fail "$name: kept output differs from the direct run"
    expected_rerun+=("$(stem "$f")")
  fi
  [ "$(field "$f" exit_status)" = "${direct_status[$f]}" ] ||
    fail "$name: exit status $(field "$f" exit_status), direct run ${direct_status[$f]}"
  [ -s "$out/$(stem "$f").log" ] || fail "$name: no log"
  expected=$(awk -f "$here/expected_counts.awk" "$direct/$name")
  [ "$(counts_of "$f")" = "$expected" ] ||
    fail "$name: summary counts '$(counts_of "$f")', direct run '$expected'"
done
# The numbers the corpus files are known for (one model, then ten).
[ "$(field "$in/1ubq.pdb" atoms_in)" = 660 ] || fail "1ubq: atoms_in $(field "$in/1ubq.pdb" atoms_in), expected 660"
[ "$(field "$in/2jo4.pdb" models)" = 10 ] || fail "2jo4: $(field "$in/2jo4.pdb" models) models, expected 10"

broken=$in/broken.pdb
[ "$(field "$broken" result)" = failed ] || fail "broken.pdb: result '$(field "$broken" result)', expected failed"
[ "$(field "$broken" exit_status)" = 1 ] || fail "broken.pdb: exit status $(field "$broken" exit_status), expected 1"
[ ! -e "$out/broken.pdb" ] || fail "broken.pdb: an output was left for the unreadable input"
grep -q broken.pdb "$out/broken.log" || fail "broken.pdb: the log does not name the file"

# A PNG: its signature, an IHDR chunk first and an IEND chunk last.
png=$out/summary.png
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "summary.png is not a PNG"
[ "$(head -c 16 "$png" | tail -c 4)" = IHDR ] || fail "summary.png has no IHDR chunk"
[ "$(tail -c 8 "$png" | head -c 4)" = IEND ] || fail "summary.png does not end with IEND"

# Second run, with the broken input mended: a dry run lists only the failed jobs,
# the real run redoes them and leaves every other output alone.
rm -f "$broken"
cp "$src/tests/data/1ubq.pdb" "$broken"
"$hapsel" "${threads[@]}" "${options[@]}" "$broken" >"$direct/broken.pdb" 2>/dev/null || true
run_workflow "$tmp/dry.log" --cores 2 --keep-going --dry-run
planned=$(sed -n 's/^ *wildcards: stem=//p' "$tmp/dry.log" | sort | tr '\n' ' ')
wanted=$(printf '%s\n' "${expected_rerun[@]}" | sort | tr '\n' ' ')
[ "$planned" = "$wanted" ] || fail "second run plans jobs for '$planned', expected '$wanted'"

declare -A before
for f in "$out"/*.log "$out"/*.pdb "$out"/*.cif; do
  [ -e "$f" ] && before[$f]=$(stat -c %Y.%y "$f")
done
set +e
run_workflow "$tmp/run2.log" --cores 2 --keep-going
set -e
[ "$(field "$broken" result)" = ok ] || fail "broken.pdb mended: result '$(field "$broken" result)', expected ok"
cmp -s "$out/broken.pdb" "$direct/broken.pdb" || fail "broken.pdb mended: output differs from the direct run"
for f in "${!before[@]}"; do
  s=$(stem "$f")
  printf '%s\n' "${expected_rerun[@]}" | grep -qx "$s" && continue
  [ "$(stat -c %Y.%y "$f")" = "${before[$f]}" ] || fail "$f was written again by the second run"
done

# The SLURM profile: a dry run into a fresh output directory lists one job per input
# and writes nothing.
slurm_config=$tmp/slurm.yaml
sed "s|^output: .*|output: \"$tmp/slurm-out\"|" "$config" >"$slurm_config"
snakemake -s "$src/workflow/Snakefile" --profile "$src/workflow/profiles/slurm" \
  --configfile "$slurm_config" --directory "$tmp/work" --dry-run >"$tmp/slurm.log" 2>&1 ||
  { cat "$tmp/slurm.log"; fail "the SLURM profile's dry run failed"; }
[ "$(grep -c '^ *wildcards: stem=' "$tmp/slurm.log")" -eq "${#inputs[@]}" ] ||
  fail "the SLURM dry run lists $(grep -c '^ *wildcards: stem=' "$tmp/slurm.log") jobs for ${#inputs[@]} inputs"
[ ! -e "$tmp/slurm-out" ] || fail "the SLURM dry run wrote into its output directory"
# Every job holds hapsel to one thread, the options following.
expected_args="${threads[*]}${threads[*]:+ }${options[*]}"
[ "$(grep -c -- " $expected_args$" "$tmp/slurm.log")" -eq "${#inputs[@]}" ] ||
  fail "the jobs do not all run hapsel with $expected_args"

# The job runner records a time-out and a crash, and fails the job for both.
runner=$src/workflow/scripts/run_hapsel.sh
printf '#!/bin/sh\nsleep 30\n' >"$tmp/slow" && chmod +x "$tmp/slow"
printf '#!/bin/sh\nkill -SEGV $$\n' >"$tmp/crash" && chmod +x "$tmp/crash"
for case in "slow 1 timed out" "crash 0 crashed (SIGSEGV)"; do
  read -r binary limit result <<<"$case"
  set +e
  bash "$runner" "$tmp/$binary" "$limit" "$in/1ubq.pdb" "$tmp/r/$binary.pdb" "$tmp/r/$binary.log" \
    "$tmp/r/$binary.tsv" -FLIP 2>/dev/null
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "runner with $binary: exit status $status, expected 1"
  [ "$(sed -n 2p "$tmp/r/$binary.tsv" | cut -f2)" = "$result" ] ||
    fail "runner with $binary: recorded '$(sed -n 2p "$tmp/r/$binary.tsv" | cut -f2)', expected '$result'"
done

echo "batch workflow: ${#inputs[@]} inputs checked"
