#!/bin/bash
# The cost of printing to a queue beside the same run into a file: 100 sheets of 30 additions
# (category 11) with answers, an answer sheet and the red copy, once with --output into a PDF file
# and once with --printer to a print queue, timed to the end of the dotdrill process (the last job
# handed to the print service). Medians of alternating runs. Beside them, the print service's own
# cost of as many jobs: the same number of bare Create-Job and Send-Document requests, each with
# one of the run's job documents, sent by ipptool on one connection, which no client can go below.
#   bench/scripts/queue_run.sh DOTDRILL [RUNS]
# The queue is a PDF printer of a private cupsd in a temporary folder (as in
# tests/scripts/print_service_test.sh), its jobs kept by a backend that copies them; needs cups,
# cups-filters, cups-client and cups-ipp-utils (ipptool).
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
ms() { local s; s=$(date +%s%N); "$@" >/dev/null; echo $(( ($(date +%s%N) - s) / 1000000 )); }
# The bare requests of one run: a job document the queue kept, sent as each of the run's jobs.
bare_jobs() {
  local document=$1 jobs=$2
  for _ in $(seq "$jobs"); do
    cat <<TEST
{
  OPERATION Create-Job
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri \$uri
  ATTR name requesting-user-name \$user
  ATTR name job-name "bench"
  GROUP job-attributes-tag
  ATTR keyword media iso_a4_210x297mm
  STATUS successful-ok
}
{
  OPERATION Send-Document
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri \$uri
  ATTR integer job-id \$job-id
  ATTR name requesting-user-name \$user
  ATTR mimeMediaType document-format application/pdf
  ATTR boolean last-document true
  FILE $document
  STATUS successful-ok
}
TEST
  done
}
uri="ipp://$(printf %s "$CUPS_SERVER" | sed 's|/|%2F|g')/printers/bench"
file_times=() queue_times=() bare_times=()
for _ in $(seq "$runs"); do
  file_times+=("$(ms "$dotdrill" print "${options[@]}" --output run.pdf)")
  queue_times+=("$(ms "$dotdrill" print "${options[@]}" --printer bench)")
  if [ ! -f bare.test ]; then
    jobs=$(lpstat -W all -o bench | wc -l)  # the first run's, before any other
    for _ in $(seq 100); do [ -n "$(ls printed)" ] && break; sleep 0.1; done
    document=$work/job.pdf
    cp "$(ls -S printed/*.pdf | head -1)" "$document"
    chmod 644 "$document"
    bare_jobs "$document" "$jobs" >bare.test
  fi
  cancel -a bench 2>/dev/null || true
  bare_times+=("$(ms timeout 120 ipptool -T 5 "$uri" bare.test)")
  cancel -a bench 2>/dev/null || true
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
file=$(median "${file_times[@]}") queue=$(median "${queue_times[@]}") bare=$(median "${bare_times[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "100 sheets with every answer option: into a file ${file} ms, to a queue ${queue} ms" \
  "($(ratio "$queue" "$file") times the file; at most 2)"
echo "the print service's own cost of the ${jobs} jobs (bare requests with ipptool): ${bare} ms" \
  "($(ratio "$bare" "$file") times the file)"
