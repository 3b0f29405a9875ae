#!/usr/bin/env bash
# The order of a run's last steps as the system sees them (strace): each file's data is synced
# before it is renamed over the earlier file, the folder is synced after, and the report line is
# written only then. A PDF and its trace, and a folder of PNG pages exchanged as a whole.
set -u
dotdrill="$1"
command -v strace >/dev/null || { echo "strace is not installed"; exit 77; }
strace -o /dev/null true 2>/dev/null || { echo "strace may not trace processes here"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# check WHAT FINAL ARGS...: runs the program under strace into FINAL, which holds an earlier run's
# output, and checks the order of the steps.
check() {
  local what=$1 final=$2
  shift 2
  # The leak check of a sanitized build cannot run under a tracer; the other checks can.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=fsync,fdatasync,rename,renameat,renameat2,write -o trace.log "$dotdrill" "$@" >out.txt 2>err.txt
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $what: status $status under strace"; cat err.txt
    failures=$((failures + 1))
    return
  fi
  # The line numbers of the first sync, the rename onto FINAL, the last sync and the report.
  local first_sync rename last_sync report
  first_sync=$(grep -n -m1 -E '^[0-9]+ +f(data)?sync\(' trace.log | cut -d: -f1)
  rename=$(grep -n -E "^[0-9]+ +rename(at2?)?\(.*\"$final\"" trace.log | tail -1 | cut -d: -f1)
  last_sync=$(grep -n -E '^[0-9]+ +f(data)?sync\(' trace.log | tail -1 | cut -d: -f1)
  report=$(grep -n -E '^[0-9]+ +write\(1, "printed' trace.log | tail -1 | cut -d: -f1)
  if [ -z "$first_sync" ] || [ -z "$rename" ] || [ -z "$last_sync" ] || [ -z "$report" ] ||
     [ "$first_sync" -ge "$rename" ] || [ "$rename" -ge "$last_sync" ] || [ "$last_sync" -ge "$report" ]; then
    echo "FAIL: $what: first sync at ${first_sync:-none}, rename onto $final at ${rename:-none}," \
         "last sync at ${last_sync:-none}, report at ${report:-none}"
    grep -E 'sync|rename|write\(1,' trace.log
    failures=$((failures + 1))
  fi
  rm -f trace.log out.txt err.txt
}

"$dotdrill" print --category 1 --count 10 --output s.pdf --trace s.trace >/dev/null || exit 1
check "a PDF and its trace" s.pdf print --category 1 --count 10 --output s.pdf --trace s.trace
"$dotdrill" print --category 1 --count 10 --sheets 3 --png pages --dpi 50 >/dev/null || exit 1
check "PNG pages" pages print --category 1 --count 10 --sheets 2 --png pages --dpi 50

[ "$failures" -eq 0 ] || exit 1
echo "ok"
