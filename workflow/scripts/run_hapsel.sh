#!/usr/bin/env bash
# Runs hapsel on one structure for the batch workflow and records how it went.
#
#   run_hapsel.sh BINARY TIMEOUT INPUT OUTPUT LOG STATUS [OPTION...]
#
# Standard output goes to OUTPUT, standard error to LOG. STATUS gets a header line and
# one tab-separated row: hapsel's exit status (124 when stopped at TIMEOUT seconds,
# 128+N when ended by signal N, as the shell reports them), the result (ok, failed,
# timed out, crashed (SIGxxx)) and the wall time in seconds. A run that is not ok
# exits with status 1, so that the workflow engine counts the job as failed and runs
# it again next time; what hapsel wrote is kept as OUTPUT.failed for inspection.
set -u

binary=$1 limit=$2 input=$3 output=$4 log=$5 status=$6
shift 6

# A file name starting with '-' would be read as an option.
case $input in -*) input=./$input ;; esac

mkdir -p -- "$(dirname -- "$output")" "$(dirname -- "$log")" "$(dirname -- "$status")"
rm -f -- "$output.failed"

start=$(date +%s.%N)
if [ "$limit" != 0 ]; then
  timeout --kill-after=30 "$limit" "$binary" "$@" "$input" >"$output" 2>"$log"
else
  "$binary" "$@" "$input" >"$output" 2>"$log"
fi
rc=$?
end=$(date +%s.%N)
wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')

if [ "$rc" -eq 0 ]; then
  result=ok
elif [ "$limit" != 0 ] && { [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; } &&
     awk -v w="$wall" -v l="$limit" 'BEGIN { exit !(w >= l) }'; then
  result="timed out"
elif [ "$rc" -gt 128 ]; then
  result="crashed (SIG$(kill -l $((rc - 128)) 2>/dev/null || echo $((rc - 128))))"
else
  result=failed
fi

printf 'exit_status\tresult\twall_s\n%s\t%s\t%s\n' "$rc" "$result" "$wall" >"$status"

if [ "$result" != ok ]; then
  mv -f -- "$output" "$output.failed"
  echo "hapsel $result on $input (exit status $rc); see $log" >&2
  exit 1
fi
