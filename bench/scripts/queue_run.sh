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
cupsd_pid=
cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cups=$work/cups
mkdir -p "$cups"/{conf,spool,cache,state,tmp,log,bin/backend} "$work/printed"
chmod 1777 "$work/printed"
for d in filter daemon cgi-bin driver notifier monitor; do ln -s "/usr/lib/cups/$d" "$cups/bin/$d"; done
cat >"$cups/bin/backend/keep" <<'KEEP'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct keep "Unknown" "Keeps each job document"'; exit 0; }
dir=${DEVICE_URI#keep:}
if [ -n "${6:-}" ]; then cp "$6" "$dir/job-$1.pdf"; else cat >"$dir/job-$1.pdf"; fi
KEEP
chmod 755 "$cups/bin/backend/keep"
export CUPS_SERVER=$cups/state/cups.sock
run_as="SystemGroup $(id -gn)"
[ "$(id -u)" = 0 ] && run_as=$'User lp\nGroup lp\nSystemGroup root'
printf 'Listen %s\nWebInterface No\nBrowsing Off\nLogLevel warn\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n' \
  "$CUPS_SERVER" >"$cups/conf/cupsd.conf"
printf 'ServerRoot %s/conf\nRequestRoot %s/spool\nCacheDir %s/cache\nStateDir %s/state\nTempDir %s/tmp\nErrorLog %s/log/error_log\nServerBin %s/bin\nDataDir /usr/share/cups\n%s\nSandboxing Relaxed\n' \
  "$cups" "$cups" "$cups" "$cups" "$cups" "$cups" "$cups" "$run_as" >"$cups/conf/cups-files.conf"
cupsd -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.2; done
lpadmin -p bench -E -v "keep:$work/printed" -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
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
