#!/usr/bin/env bash
# Writes the seed inputs of the whole-pass fuzzer into a directory: every bundled
# PDB entry, and small inputs of each kind of damaged or hostile structure that
# has made a run hang, invent data or lose it.  Each input is written twice, once
# with the first byte 0 (the default run) and once with 1 (-FLIP).
# The crowded inputs hold 40 copies by default, so that every seed runs well within
# the fuzzer's time limit; HG_COPIES and SERINES set other counts for a long run.
# Usage: fuzz/pass_seeds.sh DIR
set -euo pipefail
dir=${1:?usage: fuzz/pass_seeds.sh DIR}
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../tests/data"
mkdir -p "$dir"

# seed NAME: the text on standard input, in both modes.
seed() {
  local text
  text="$(mktemp)"
  cat > "$text"
  { printf '0'; cat "$text"; } > "$dir/$1.0"
  { printf '1'; cat "$text"; } > "$dir/$1.1"
  rm -f "$text"
}

# atom SERIAL NAME RESNAME RESSEQ X Y Z: one ATOM line in standard columns (the
# coordinates are written as given, so that they may be any text of 8 characters).
atom() {
  printf 'ATOM  %5d %-4s %3s A%4d    %8s%8s%8s  1.00 10.00           %s\n' \
    "$1" "$2" "$3" "$4" "$5" "$6" "$7" "${2:1:1}"
}

serine() {  # serine RESSEQ [OG X]: a serine of ubiquitin, optionally its OG moved
  local n=$1 ogx=${2:-28.946}
  atom 1 " N" SER "$n" 27.361 17.959 8.559
  atom 2 " CA" SER "$n" 28.054 16.835 9.210
  atom 3 " C" SER "$n" 29.258 17.318 9.984
  atom 4 " O" SER "$n" 29.930 16.477 10.606
  atom 5 " CB" SER "$n" 28.523 15.820 8.182
  atom 6 " OG" SER "$n" "$ogx" 16.445 6.967
}

# Scales every coordinate of the atom lines by a factor.
scaled() {
  awk -v f="$1" '/^(ATOM  |HETATM)/ && length($0) >= 54 {
      $0 = sprintf("%s%8.3f%8.3f%8.3f%s", substr($0, 1, 30), substr($0, 31, 8) * f,
                   substr($0, 39, 8) * f, substr($0, 47, 8) * f, substr($0, 55))
    } { print }' "$2"
}

for pdb in "$data"/*.pdb; do
  seed "$(basename "$pdb" .pdb)" < "$pdb"
done

# Coordinates that are huge or not finite.
for x in 1e20 4e16 -1e30 inf -inf nan 9999.999 -999.999; do
  serine 1 "$x" | seed "coordinate_$x"
done
awk 'NR == 1, /^ATOM/ { if (/^ATOM/) $0 = substr($0, 1, 30) "    1e20" substr($0, 39) }
     { print }' "$data/1ubq.pdb" | seed ubq_huge_coordinate

# Many atoms at one point: copies of a serine HG, serines at one position, and a
# structure shrunk to a fifth of its size.
{ serine 1; for i in $(seq 1 "${HG_COPIES:-40}"); do atom $((6 + i)) " HG" SER 1 29.8 16.0 6.9; done; } |
  seed crowded_hydroxyl_hydrogens
for i in $(seq 1 "${SERINES:-40}"); do serine "$i"; done | seed crowded_serines
scaled 0.2 "$data/1ubq.pdb" | seed ubq_shrunk

# A file concatenated with itself: every atom twice.
cat "$data/1ubq.pdb" "$data/1ubq.pdb" | seed ubq_twice

# Atom lines that cannot be read as atoms.
{ serine 1 | sed '6s/28.946/abc.de/'; } | seed unreadable_coordinate
{ serine 1 | sed '5s/ 1.00/  nan/'; } | seed unreadable_occupancy
{ serine 1 | sed -e '3s/ /\t/' -e '4s/ /\t/g'; } | seed tab_characters
{ serine 1 | sed '6s/^\(.\{50\}\).*/\1/'; } | seed line_cut_before_z
{ serine 1; printf 'ATOM      7  HG  SER A   1      29.\0008  16.000   6.900  1.00 10.00           H\n'; } |
  seed nul_byte

# A hydrogen built beyond the PDB coordinate columns.
{ atom 1 " N" LYS 6 9997.751 35.867 13.740
  atom 2 " CA" LYS 6 9997.691 37.315 14.143
  atom 3 " C" LYS 6 9998.469 37.475 15.420
  atom 4 " O" LYS 6 9998.213 36.753 16.411
  atom 5 " CB" LYS 6 9996.219 37.684 14.307
  atom 6 " CG" LYS 6 9995.884 39.139 14.615
  atom 7 " CD" LYS 6 9997.348 39.296 14.642
  atom 8 " CE" LYS 6 9998.865 40.723 14.749
  atom 9 " NZ" LYS 6 9999.999 40.720 14.907; } | seed beyond_coordinate_columns

# No atoms at all.
printf '' | seed empty
printf '\n   \n\n' | seed blank
head -c 512 "$data/1ubq.pdb" | tr 'A-Za-z0-9 ' '\001-\077' | seed binary
grep -v -E '^(ATOM|HETATM)' "$data/1ubq.pdb" | seed no_atom_records

# Three models, each holding its own hydrogens.
for m in 1 2 3; do
  printf 'MODEL     %4d\n' "$m"
  serine 1
  atom 7 " HG" SER 1 29.800 16.000 6.900
  printf 'ENDMDL\n'
done | seed three_models
