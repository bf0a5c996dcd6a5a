#!/usr/bin/env bash
# Runs the fuzz targets built by the fuzz preset (cmake --workflow --preset fuzz), each on its
# committed seeds (fuzz/corpus/<name>/, read only) plus a fresh folder for what it finds, with its
# dictionary of the format's words (fuzz/dict/<name>.dict) when it has one.
#   scripts/fuzz.sh [SECONDS]                  every target for SECONDS (default 20), all at once
#   scripts/fuzz.sh --runs N [--max SECONDS]   every target for N executions or SECONDS, whichever
#                                              comes first, one after the other (the long run)
# One summary line per target: executions, executions a second, coverage, and the verdict. A
# crash, a leak, undefined behaviour or a time-out fails the run; the input that caused it is kept
# under build/fuzz/findings/ and named in the line.
set -euo pipefail
cd "$(dirname "$0")/.." || exit 2
bin=build/fuzz/fuzz
seconds=20
runs=-1
parallel=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; parallel=0; seconds=${seconds_set:-3600}; shift 2 ;;
    --max) seconds=$2; seconds_set=$2; shift 2 ;;
    [0-9]*) seconds=$1; seconds_set=$1; shift ;;
    *) echo "usage: scripts/fuzz.sh [SECONDS] | --runs N [--max SECONDS]" >&2; exit 2 ;;
  esac
done
targets=("$bin"/fuzz_*)
[ -x "${targets[0]}" ] || { echo "no fuzz targets in $bin: cmake --workflow --preset fuzz" >&2; exit 2; }
findings=build/fuzz/findings
mkdir -p "$findings"
# The targets that read files by name (the store above all, which syncs) run several times faster
# in memory than on a disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnhollow-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}

run_one() {
  local target=$1 name=${1##*/fuzz_} dict=()
  mkdir -p "$work/$name"
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  "$target" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$findings/$name-" "$work/$name" "fuzz/corpus/$name" \
    >"$work/$name.log" 2>&1
}

summary() {
  local target=$1 status=$2 name=${1##*/fuzz_} log="$work/${1##*/fuzz_}.log"
  local execs rate cov verdict
  # A figure the log lacks is shown as "?", never a reason to stop.
  execs=$(grep -o 'stat::number_of_executed_units:[[:space:]]*[0-9]*' "$log" | awk '{ print $2 }' || true)
  rate=$(grep -o 'stat::average_exec_per_sec:[[:space:]]*[0-9]*' "$log" | awk '{ print $2 }' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | awk '{ print $2 }' || true)
  if [ "$status" -eq 0 ]; then verdict=clean; else
    verdict="FAILED ($(grep -m1 -o 'ERROR: [A-Za-z]*: [^ ]*\|SUMMARY: .*\|runtime error: .*' "$log" | head -c 160 || true));"
    verdict="$verdict input $(grep -o "$findings/$name-[^ ]*" "$log" | tail -n 1 || true)"
    cp "$log" "$findings/$name.log"
  fi
  printf '%-12s %12s executions %8s/s  coverage %6s  %s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$verdict"
}

failed=0
if [ "$parallel" -eq 1 ]; then
  declare -A pids
  for t in "${targets[@]}"; do run_one "$t" & pids[$t]=$!; done
  for t in "${targets[@]}"; do
    status=0; wait "${pids[$t]}" || status=$?
    summary "$t" "$status"; [ "$status" -eq 0 ] || failed=1
  done
else
  for t in "${targets[@]}"; do
    status=0; run_one "$t" || status=$?
    summary "$t" "$status"; [ "$status" -eq 0 ] || failed=1
  done
fi
exit "$failed"
