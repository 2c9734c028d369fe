#!/bin/sh
# Records the SHA-256 digest of the standard output of every bundled corpus
# structure under each option set that the output regression test checks, in
# tests/data/output_digests.txt.  Run it from the top of the source tree after a
# change that is meant to alter outputs, review the difference of the table, and
# commit it with that change:
#
#   tools/record_output_digests.sh [path/to/hapsel]
#
# Each line of the table is: file name, the options (none for the default run),
# and the digest, separated by single spaces.  The program runs in a fresh empty
# directory so that no dictionary in the current directory is picked up.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
binary=$(cd "$(dirname "${1:-$top/build/hapsel}")" && pwd)/$(basename "${1:-$top/build/hapsel}")
data=$top/tests/data
table=$data/output_digests.txt
files="1a1f.pdb 1a1p.pdb 1ejg.pdb 1hpv.pdb 1ubq.pdb 2jo4.pdb 3hsy.pdb 3mht.pdb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "# SHA-256 of the standard output of hapsel: file, options, digest."
  echo "# Regenerate with tools/record_output_digests.sh after an intended change."
  for f in $files; do
    for opts in "" "-FLIP" "-NOADJust" "-Trim" "-ALLALT -HIS -ROTEXist"; do
      # shellcheck disable=SC2086  # the options are meant to split into words
      digest=$(cd "$work" && { "$binary" $opts "$data/$f" 2>/dev/null || true; } | sha256sum | cut -d' ' -f1)
      if [ -n "$opts" ]; then
        echo "$f $opts $digest"
      else
        echo "$f $digest"
      fi
    done
  done
} > "$table.tmp"
mv "$table.tmp" "$table"
echo "wrote $table"
