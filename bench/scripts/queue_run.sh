#!/bin/bash
# The cost of printing to a queue beside the same run into a file: 100 sheets of 30 additions
# (category 11) with answers, an answer sheet and the red copy, once with --output into a PDF file
# and once with --printer to a print queue, timed to the end of the dotdrill process (the last job
# handed to the print service). Medians of alternating runs. Beside them, the print service's own
# cost of as many jobs, with no PDF work at all: one of the run's job documents sent as each job
# through the program's print session (bench/qt/print_session_bench, when built beside DOTDRILL:
# cmake --build BUILD --target print_session_bench), and by ipptool on one connection as bare
# Print-Job requests and as bare Create-Job + Send-Document pairs, which no client can go below.
#   bench/scripts/queue_run.sh DOTDRILL [RUNS]
# The queue is a PDF printer of a private cupsd in a temporary folder (as in
# tests/scripts/print_service_test.sh), its jobs kept by a backend that copies them; needs cups,
# cups-filters, cups-client and cups-ipp-utils (ipptool). The queue is emptied before each timing
# and the scheduler given two seconds to write the last one's jobs away, so that no timing pays
# for another's jobs.
set -euo pipefail
dotdrill=$(realpath "$1")
runs=${2:-5}
PATH=$PATH:/usr/sbin
work=$(mktemp -d)
chmod 755 "$work"
CUPSD=
cleanup() {
  [ -n "$CUPSD" ] && kill "$CUPSD" 2>/dev/null && wait "$CUPSD" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
WORK=$work
# shellcheck source=tests/scripts/private_cupsd.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/scripts/private_cupsd.sh"
start_cupsd || { echo "cannot start a print service (cupsd) of our own" >&2; exit 1; }
lpadmin -p bench -E -v "keep:$OUT" -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
cd "$work"
options=(--category 11 --count 30 --sheets 100 --answers --answer-sheet --red-answers --seed 1)
session_bench=$(dirname "$dotdrill")/bench/print_session_bench
ms() { local s; s=$(date +%s%N); "$@" >/dev/null; echo $(( ($(date +%s%N) - s) / 1000000 )); }
# One bare request to the queue: OPERATION with the operation attributes every request has, then
# the further lines given (attributes, groups, the document).
request() {
  local operation=$1
  shift
  printf '{\n  OPERATION %s\n  GROUP operation-attributes-tag\n' "$operation"
  printf '  ATTR charset attributes-charset utf-8\n  ATTR naturalLanguage attributes-natural-language en\n'
  printf '  ATTR uri printer-uri $uri\n  ATTR name requesting-user-name $user\n'
  printf '  %s\n' "$@"
  printf '  STATUS successful-ok\n}\n'
}
# The bare requests of one run: a job document the queue kept, sent as each of the run's jobs,
# as one Print-Job request each (SHAPE print-job) or as a Create-Job and a Send-Document request.
bare_jobs() {
  local shape=$1 document=$2 jobs=$3
  local job=("GROUP job-attributes-tag" "ATTR keyword media iso_a4_210x297mm")
  for _ in $(seq "$jobs"); do
    if [ "$shape" = print-job ]; then
      request Print-Job 'ATTR name job-name "bench"' "ATTR mimeMediaType document-format application/pdf" \
        "${job[@]}" "FILE $document"
    else
      request Create-Job 'ATTR name job-name "bench"' "${job[@]}"
      request Send-Document 'ATTR integer job-id $job-id' "ATTR mimeMediaType document-format application/pdf" \
        "ATTR boolean last-document true" "FILE $document"
    fi
  done
}
uri="ipp://$(printf %s "$CUPS_SERVER" | sed 's|/|%2F|g')/printers/bench"
empty_queue() {
  cancel -a bench 2>/dev/null || true
  sleep 2
}
file_times=() queue_times=() session_times=() print_job_times=() bare_times=()
for _ in $(seq "$runs"); do
  file_times+=("$(ms "$dotdrill" print "${options[@]}" --output run.pdf)")
  empty_queue
  queue_times+=("$(ms "$dotdrill" print "${options[@]}" --printer bench)")
  if [ ! -f bare.test ]; then
    jobs=$(lpstat -W all -o bench | wc -l)  # the first run's, before any other
    for _ in $(seq 100); do [ -n "$(ls printed)" ] && break; sleep 0.1; done
    document=$work/job.pdf
    cp "$(ls -S printed/*.pdf | head -1)" "$document"
    chmod 644 "$document"
    bare_jobs create-send "$document" "$jobs" >bare.test
    bare_jobs print-job "$document" "$jobs" >print-job.test
  fi
  if [ -x "$session_bench" ]; then
    empty_queue
    session=$(DOTDRILL_BENCH_PRINTER=bench DOTDRILL_BENCH_DOCUMENT=$document timeout 120 "$session_bench" \
      --benchmark_format=csv 2>/dev/null | awk -F, '/JobsThroughOneSession/ {printf "%d", $3}')
    [ -n "$session" ] || { echo "print_session_bench did not run" >&2; exit 1; }
    session_times+=("$session")
  fi
  empty_queue
  print_job_times+=("$(ms timeout 120 ipptool -T 5 "$uri" print-job.test)")
  empty_queue
  bare_times+=("$(ms timeout 120 ipptool -T 5 "$uri" bare.test)")
  empty_queue
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
file=$(median "${file_times[@]}") queue=$(median "${queue_times[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "100 sheets with every answer option: into a file ${file} ms, to a queue ${queue} ms" \
  "($(ratio "$queue" "$file") times the file; at most 2)"
echo "the print service's own cost of the ${jobs} jobs, with no PDF work ($(wc -c <"$document") bytes each):"
if [ ${#session_times[@]} -gt 0 ]; then
  session=$(median "${session_times[@]}")
  echo "  through the program's print session: ${session} ms ($(ratio "$session" "$file") times the file)"
else
  echo "  through the program's print session: not measured ($session_bench is not built)"
fi
for shape in "print_job_times:bare Print-Job requests (ipptool)" "bare_times:bare Create-Job + Send-Document (ipptool)"; do
  declare -n times=${shape%%:*}
  t=$(median "${times[@]}")
  echo "  ${shape#*:}: ${t} ms ($(ratio "$t" "$file") times the file)"
done
