#!/usr/bin/env bash
# Prints through a print service (CUPS) of the test's own into a queue that keeps each job's
# document, and checks what arrived: one completed print job per sheet, each a PDF of one page
# that carries the handwritten glyph pictures, on the paper the sheets were laid out on (the
# job's media, title, sides and copies read back over IPP); that a stopped queue (cupsdisable)
# or a queue that holds its jobs takes them and is reported as such; that a trace that cannot be
# written sends no job; that a queue which refuses jobs (cupsreject) or has been deleted is an
# error with nothing sent; and that a service that stops, or hangs (SIGSTOP), before or during a
# run is said to within seconds. Covers the command line (`dotdrill print`) and, when the window
# test is built beside it, the window's printing path.
#
#   bash tests/scripts/print_service_test.sh path/to/dotdrill
#
# The scheduler is a private cupsd in the test's work folder, with its own socket, spool and
# configuration (CUPS_SERVER points every tool and the program at it); the machine's print
# service is left alone. Runs as any user. Installs nothing: `make test` installs cups,
# cups-client and ipptool. A machine that cannot run cupsd fails this test loudly; it never
# passes in silence.
set -uo pipefail

DOTDRILL=${1:?usage: print_service_test.sh path/to/dotdrill}
PRINTER=dotdrill-pdf
WINDOW_TEST="$(dirname "$DOTDRILL")/tests/window_test"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
PPD=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd

fail() {
  echo "########################################################################" >&2
  echo "FAIL: $*" >&2
  echo "########################################################################" >&2
  exit 1
}

for tool in cupsd lpadmin lpstat ipptool pdfinfo pdfimages qpdf; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
    fail "$tool is missing: install cups, cups-client, cups-filters and poppler-utils (make deps)"
done
[ -r "$PPD" ] || fail "$PPD is missing: install cups-filters"
PATH=$PATH:/usr/sbin

WORK=$(mktemp -d)
chmod 755 "$WORK"  # the scheduler's backend runs as its own user and writes into $OUT
CUPSD=
cleanup() {
  if [ -n "$CUPSD" ]; then
    kill -CONT "$CUPSD" 2>/dev/null
    kill "$CUPSD" 2>/dev/null
    wait "$CUPSD" 2>/dev/null
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# The private scheduler (tests/scripts/private_cupsd.sh).
# shellcheck source=tests/scripts/private_cupsd.sh
source "$(dirname "${BASH_SOURCE[0]}")/private_cupsd.sh"
start_cupsd || fail "cannot start a print service (cupsd) of our own: $(cat "$CUPS/log/cupsd.out" "$CUPS/log/error_log" 2>/dev/null)"
echo "print service: $(lpstat -r) at $CUPS_SERVER"

# The queue: a PDF printer whose default paper is Letter, so that a sheet laid out on another
# paper arrives on it only when the job says so.
add_queue() { lpadmin -p "$1" -E -v "keep:$OUT" -P "$PPD" -o PageSize=Letter 2>"$WORK/lpadmin.log"; }
add_queue "$PRINTER" || fail "cannot add the printer $PRINTER: $(cat "$WORK/lpadmin.log")"
lpstat -p "$PRINTER" | grep -q enabled || fail "the printer $PRINTER is not enabled: $(lpstat -p "$PRINTER")"

# The attribute ATTR of job ID, read back over IPP.
job_attribute() {
  ipptool -tv "ipp://$IPP_HOST/jobs/$1" /usr/share/cups/ipptool/get-job-attributes.test 2>&1 |
    awk -v a="$2" '$1 == a {sub(/^[^=]*= /, ""); print; exit}'
}

completed_jobs() { lpstat -W completed -o "$PRINTER" 2>/dev/null | awk '{print $1}' | sort; }

# Runs "$@", then waits until `want` new print jobs have completed and as many new PDFs are in
# the output directory, and checks that each PDF is one sheet: one page a copy (PAGES copies, 1
# unless set), with at least the nine pictures of its header (名前 and the two parentheses, each
# drawn three times).
check_run() {
  local what=$1 want=$2
  shift 2
  completed_jobs >"$WORK/jobs.before"
  touch "$WORK/marker"
  sleep 1  # file times have one-second steps on some file systems
  echo "== $what: $*"
  "$@" >"$WORK/out" || fail "$what: the command failed (exit status $?): $(cat "$WORK/out")"
  cat "$WORK/out"

  local jobs=0 pdfs=()
  for _ in $(seq 120); do
    completed_jobs >"$WORK/jobs.after"
    jobs=$(comm -13 "$WORK/jobs.before" "$WORK/jobs.after" | wc -l)
    mapfile -t pdfs < <(find "$OUT" -maxdepth 1 -name '*.pdf' -newer "$WORK/marker" 2>/dev/null | sort)
    [ "$jobs" -ge "$want" ] && [ "${#pdfs[@]}" -ge "$want" ] && break
    sleep 0.5
  done
  printf '%s\n' "${pdfs[@]}" >>"$WORK/made"
  echo "completed jobs: $(comm -13 "$WORK/jobs.before" "$WORK/jobs.after" | tr '\n' ' ')"
  [ "$jobs" -eq "$want" ] ||
    fail "$what: expected $want completed print jobs, found $jobs (lpstat -o: $(lpstat -o "$PRINTER" 2>&1))"
  [ "${#pdfs[@]}" -eq "$want" ] || fail "$what: expected $want PDFs in $OUT, found ${#pdfs[@]}"
  local pdf pages pictures
  for pdf in "${pdfs[@]}"; do
    pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
    # The glyphs: strings of glyphs shown (in the file as qpdf writes it uncompressed, one
    # operator a line) and pictures (pdfimages -list: two heading lines, then one line per
    # picture placed on a page).
    pictures=$(( $(pdfimages -list "$pdf" 2>/dev/null | tail -n +3 | wc -l) +
      $(qpdf --qdf --object-streams=disable "$pdf" - 2>/dev/null | grep -ac 'T[jJ]$') ))
    echo "$pdf: ${pages:-?} page(s), $pictures picture(s)"
    # The queue's filters make the copies a job asks for: one page each.
    [ "$pages" = "${PAGES:-1}" ] ||
      fail "$what: $pdf has ${pages:-no readable} pages, expected ${PAGES:-1} (one sheet per print job, each copy a page)"
    [ "$pictures" -ge 9 ] || fail "$what: $pdf has $pictures glyphs, expected the glyphs of a sheet"
  done
}

# The window: two sheets of category 2 from a count button, one print job per sheet.
if [ -x "$WINDOW_TEST" ]; then
  DOTDRILL_TEST_PRINTER=$PRINTER check_run "window" 2 "$WINDOW_TEST" --gtest_filter='*OneJobPerSheetOnTheSystemPrinter*'
else
  echo "note: $WINDOW_TEST is not built; only the command line is checked"
fi

# Runs the *OnTheSystemPrinter* tests of the Qt test TEST (a name under the build's tests/) on
# the queue: WHAT names what they check, SAID what passing shows.
#   check_on_queue TEST WHAT SAID
check_on_queue() {
  local test="$(dirname "$DOTDRILL")/tests/$1"
  if [ ! -x "$test" ]; then
    echo "note: $test is not built; $2 is not checked on a queue"
    return
  fi
  DOTDRILL_TEST_PRINTER=$PRINTER "$test" --gtest_filter='*OnTheSystemPrinter*' >"$WORK/out" 2>&1 ||
    fail "$2 on $PRINTER: $(cat "$WORK/out")"
  echo "$2: $3"
}

# The printable area of the queue, known before any output is opened, is the page its backend
# draws on.
check_on_queue qt_canvas_test "the printable area" "as its backend's page"
# The window's remembered printer and paper (設定を覚える), put back on the queue.
check_on_queue remembered_choices_test "the remembered printer and paper" "put back on $PRINTER"

# The command line; its report names the jobs the service took.
check_run "command line" 2 "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 2
grep -Eq "^printed 2 documents to the printer $PRINTER \(jobs [0-9]+, [0-9]+\)$" "$WORK/out" ||
  fail "command line: the report does not name the two jobs: $(cat "$WORK/out")"

# Copies: each job of the run asks the printer for the copies given; the service keeps the
# job's copies attribute, read back over IPP.
PAGES=3 check_run "command line, 3 copies" 2 "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 2 --copies 3
for id in $(grep -Eo '[0-9]+' <<<"$(grep -Eo '\(jobs [0-9, ]+\)' "$WORK/out")"); do
  copies=$(job_attribute "$id" copies)
  echo "job $id: copies ${copies:-none}"
  [ "$copies" = 3 ] || fail "command line, 3 copies: job $id asks for ${copies:-no} copies, expected 3"
done

# The paper: a sheet laid out on B5 goes to the Letter queue as a job on B5 (JIS), printed on one
# side and titled, and arrives on B5 (515.9 x 728.5 pt).
check_run "command line, B5" 1 "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --paper B5
id=$(grep -Eo '\(job [0-9]+\)' "$WORK/out" | grep -Eo '[0-9]+')
[ -n "$id" ] || fail "command line, B5: the report names no job: $(cat "$WORK/out")"
media=$(job_attribute "$id" media)
sides=$(job_attribute "$id" sides)
title=$(job_attribute "$id" job-name)
echo "job $id: media ${media:-none}, sides ${sides:-none}, title ${title:-none}"
[ "$media" = jis_b5_182x257mm ] || fail "command line, B5: job $id has media ${media:-none}, expected jis_b5_182x257mm"
[ "$sides" = one-sided ] || fail "command line, B5: job $id has sides ${sides:-none}, expected one-sided"
[ -n "$title" ] || fail "command line, B5: job $id has no title"
read -r width height < <(pdfinfo "$OUT/job-$id.pdf" 2>/dev/null | awk '/^Page size:/ {print int($3), int($5)}')
echo "job $id arrived on ${width:-?} x ${height:-?} pt"
[ "${width:-0}" -ge 510 ] && [ "${width:-0}" -le 522 ] && [ "${height:-0}" -ge 722 ] && [ "${height:-0}" -le 734 ] ||
  fail "command line, B5: job $id arrived on ${width:-?} x ${height:-?} pt, not on B5"

# Job titles: the count button's name, the sheet's number in the run, and 答え or 赤字 for the
# answer sheet and the red copy, as the window titles its jobs.
check_run "command line, answer sheet and red copy" 3 "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 \
  --answer-sheet --red-answers
titles=()
for id in $(grep -Eo '[0-9]+' <<<"$(grep -Eo '\(jobs [0-9, ]+\)' "$WORK/out")"); do
  titles+=("$(job_attribute "$id" job-name)")
  echo "job $id: title ${titles[-1]}"
done
[ "${#titles[@]}" -eq 3 ] || fail "command line, answer sheet and red copy: the report names ${#titles[@]} jobs, expected 3"
for i in 0 1 2; do
  want=(" 10問 1/1" " 10問 1/1 答え" " 10問 1/1 赤字")
  [[ "${titles[$i]}" == *"${want[$i]}" && "${titles[$i]}" != " "* ]] ||
    fail "command line, answer sheet and red copy: job $((i + 1)) is titled '${titles[$i]}', expected '…${want[$i]}'"
done

# The window's copies: those chosen in the printer setup go to each job as well.
if [ -x "$WINDOW_TEST" ]; then
  PAGES=3 DOTDRILL_TEST_PRINTER=$PRINTER DOTDRILL_TEST_COPIES=3 check_run "window, 3 copies" 2 \
    "$WINDOW_TEST" --gtest_filter='*OneJobPerSheetOnTheSystemPrinter*'
  range=$(grep -Eo 'ジョブ番号 [0-9]+〜[0-9]+' "$WORK/out" | grep -Eo '[0-9]+' | tr '\n' ' ')
  [ -n "$range" ] || fail "window, 3 copies: the status line names no jobs: $(cat "$WORK/out")"
  for id in $(seq $range); do
    copies=$(job_attribute "$id" copies)
    echo "window job $id: copies ${copies:-none}"
    [ "$copies" = 3 ] || fail "window, 3 copies: job $id asks for ${copies:-no} copies, expected 3"
  done
fi

# The window's paper: B5 chosen in the printer setup reaches each job as its media.
if [ -x "$WINDOW_TEST" ]; then
  DOTDRILL_TEST_PRINTER=$PRINTER DOTDRILL_TEST_PAPER=B5 check_run "window, B5" 2 \
    "$WINDOW_TEST" --gtest_filter='*OneJobPerSheetOnTheSystemPrinter*'
  range=$(grep -Eo 'ジョブ番号 [0-9]+〜[0-9]+' "$WORK/out" | grep -Eo '[0-9]+' | tr '\n' ' ')
  [ -n "$range" ] || fail "window, B5: the status line names no jobs: $(cat "$WORK/out")"
  for id in $(seq $range); do
    media=$(job_attribute "$id" media)
    title=$(job_attribute "$id" job-name)
    echo "window job $id: media ${media:-none}, title ${title:-none}"
    [ "$media" = jis_b5_182x257mm ] || fail "window, B5: job $id has media ${media:-none}, expected jis_b5_182x257mm"
    # Titled with the click and the document's number: 「0.□ + 0.□ = 0.□ 10問 1/2」.
    [[ "$title" =~ \ 10問\ [12]/2$ ]] || fail "window, B5: job $id is titled '${title:-}', not with the click and its number"
  done
fi

# The window's colour mode and the job options of the printer setup's properties: grey and a
# priority of 80 chosen there reach each job.
if [ -x "$WINDOW_TEST" ]; then
  DOTDRILL_TEST_PRINTER=$PRINTER DOTDRILL_TEST_GREY_PRIORITY=80 check_run "window, grey, priority 80" 2 \
    "$WINDOW_TEST" --gtest_filter='*OneJobPerSheetOnTheSystemPrinter*'
  range=$(grep -Eo 'ジョブ番号 [0-9]+〜[0-9]+' "$WORK/out" | grep -Eo '[0-9]+' | tr '\n' ' ')
  [ -n "$range" ] || fail "window, grey: the status line names no jobs: $(cat "$WORK/out")"
  for id in $(seq $range); do
    mode=$(job_attribute "$id" print-color-mode)
    priority=$(job_attribute "$id" job-priority)
    echo "window job $id: print-color-mode ${mode:-none}, job-priority ${priority:-none}"
    [ "$mode" = monochrome ] || fail "window, grey: job $id has print-color-mode ${mode:-none}, expected monochrome"
    [ "$priority" = 80 ] || fail "window, priority: job $id has job-priority ${priority:-none}, expected 80"
  done
fi

all_jobs() { lpstat -W all -o "$PRINTER" 2>/dev/null | awk '{print $1}' | sort; }
new_jobs() { comm -13 "$WORK/jobs.before" "$WORK/jobs.after" | wc -l; }

# queued WHAT WHY: a two-sheet run on a queue that takes jobs but does not print them succeeds
# (status 0), says the documents are queued and WHY, and the two jobs wait in the queue.
queued() {
  local what=$1 why=$2
  all_jobs >"$WORK/jobs.before"
  echo "== $what"
  "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 2 >"$WORK/out" 2>"$WORK/err"
  local status=$?
  echo "status $status: $(cat "$WORK/out" "$WORK/err")"
  [ "$status" -eq 0 ] || fail "$what: exit status $status, expected 0: the jobs were accepted"
  grep -Eq "^queued 2 documents on the printer $PRINTER \(jobs [0-9]+, [0-9]+\); $why" "$WORK/out" ||
    fail "$what: the report does not say the jobs are queued because $why"
  all_jobs >"$WORK/jobs.after"
  [ "$(new_jobs)" -eq 2 ] || fail "$what: expected 2 new jobs in the queue, found $(new_jobs)"
  [ -z "$(lpstat -W completed -o "$PRINTER" | grep -F -f <(comm -13 "$WORK/jobs.before" "$WORK/jobs.after"))" ] ||
    fail "$what: the jobs were printed"
  cancel -a "$PRINTER" || fail "$what: cannot cancel the waiting jobs"
}

# A stopped queue takes the jobs and holds them until it is started again; the window says so,
# with the reason given to cupsdisable -r.
cupsdisable -r "紙を足しています" "$PRINTER" || fail "cannot stop $PRINTER"
queued "command line, stopped queue" "the printer is stopped \(紙を足しています\)"
if [ -x "$WINDOW_TEST" ]; then
  echo "== window, stopped queue"
  DOTDRILL_TEST_PRINTER=$PRINTER DOTDRILL_TEST_PRINTER_REASON="紙を足しています" \
    "$WINDOW_TEST" --gtest_filter='*SaysTheSystemPrinterIsStoppedWithItsReason*' >"$WORK/out" 2>&1 ||
    fail "window, stopped queue: $(cat "$WORK/out")"
  cancel -a "$PRINTER" || fail "window, stopped queue: cannot cancel the waiting jobs"
fi
cupsenable "$PRINTER" || fail "cannot start $PRINTER again"

# A queue that holds every job until it is released.
lpadmin -p "$PRINTER" -o job-hold-until-default=indefinite || fail "cannot make $PRINTER hold its jobs"
queued "command line, jobs held" "the jobs are held"
lpadmin -p "$PRINTER" -o job-hold-until-default=no-hold || fail "cannot make $PRINTER print its jobs again"

# A trace that stops being writable part-way (a file size limit, as a full disk would): the trace
# is written while the sheets are laid out, before any job, so nothing is sent, and no trace or
# temporary file is left.
all_jobs >"$WORK/jobs.before"
echo "== command line, trace fails part-way"
(ulimit -f 80; exec "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 12 --seed 2 \
  --trace "$WORK/run.trace") >"$WORK/out" 2>"$WORK/err"
status=$?
echo "status $status: $(cat "$WORK/err")"
sleep 1
all_jobs >"$WORK/jobs.after"
[ "$status" -eq 1 ] || fail "trace fails part-way: exit status $status, expected 1"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "trace fails part-way: expected one line on stderr"
grep -Eq "^dotdrill: cannot write $WORK/run.trace: File too large; nothing was sent to the printer$" "$WORK/err" ||
  fail "trace fails part-way: the error does not say that nothing was sent"
[ "$(new_jobs)" -eq 0 ] || fail "trace fails part-way: $(new_jobs) jobs were sent, expected none"
[ -z "$(ls -A "$WORK" | grep -F run.trace)" ] || fail "trace fails part-way: the trace or its temporary file is left"

# refused WHAT ARGS...: the command fails with status 1 and one line naming WORDS, and the
# service holds no new job. WORDS comes first.
refused() {
  local what=$1 words=$2
  shift 2
  all_jobs >"$WORK/jobs.before"
  echo "== $what: $*"
  "$@" >"$WORK/out" 2>"$WORK/err"
  local status=$?
  echo "status $status: $(cat "$WORK/err")"
  [ "$status" -eq 1 ] || fail "$what: exit status $status, expected 1 (stdout: $(cat "$WORK/out"))"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$what: expected one line on stderr"
  grep -qF -- "$words" "$WORK/err" || fail "$what: stderr does not say '$words'"
  sleep 1
  all_jobs >"$WORK/jobs.after"
  [ -z "$(comm -13 "$WORK/jobs.before" "$WORK/jobs.after")" ] || fail "$what: the service holds new jobs"
}

refused "command line, trace on a full device" "cannot write /dev/full: No space left on device; nothing was sent to the printer" \
  "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 2 --trace /dev/full

# A queue that refuses jobs: nothing is reported as printed, nothing is sent, and the reason given
# to cupsreject -r is said.
cupsreject -r "故障中" "$PRINTER" || fail "cannot make $PRINTER refuse jobs"
refused "command line, refusing queue" "the printer $PRINTER refused the job: 故障中" \
  "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 2
if [ -x "$WINDOW_TEST" ]; then
  DOTDRILL_TEST_PRINTER=$PRINTER DOTDRILL_TEST_PRINTER_FAULT=refused \
    "$WINDOW_TEST" --gtest_filter='*SaysWhyTheSystemPrinterTookNothing*' || fail "window, refusing queue"
fi
cupsaccept "$PRINTER" || fail "cannot make $PRINTER accept jobs again"

# A queue that is deleted: from the command line by name, and in the window after it was chosen.
GONE=dotdrill-gone
for who in "command line" window; do
  add_queue "$GONE" || fail "cannot add $GONE: $(cat "$WORK/lpadmin.log")"
  if [ "$who" = window ]; then
    [ -x "$WINDOW_TEST" ] || { lpadmin -x "$GONE"; break; }
    DOTDRILL_TEST_PRINTER=$GONE DOTDRILL_TEST_PRINTER_FAULT=deleted \
      "$WINDOW_TEST" --gtest_filter='*SaysWhyTheSystemPrinterTookNothing*' || fail "window, deleted queue"
    lpadmin -x "$GONE" 2>/dev/null
  else
    lpadmin -x "$GONE" || fail "cannot delete $GONE"
    refused "command line, deleted queue" "there is no printer named '$GONE'" \
      "$DOTDRILL" print --printer "$GONE" --category 1 --count 10
  fi
done

# A queue deleted during a run is said to be gone, never as refusing the job, with the sheets
# that went before.
add_queue "$GONE" || fail "cannot add $GONE: $(cat "$WORK/lpadmin.log")"
cupsdisable "$GONE" || fail "cannot stop $GONE"
echo "== command line, queue deleted during a run"
"$DOTDRILL" print --printer "$GONE" --category 1 --count 10 --sheets 300 --seed 3 >"$WORK/out" 2>"$WORK/err" &
RUN=$!
for _ in $(seq 600); do
  [ -n "$(lpstat -o "$GONE" 2>/dev/null)" ] && break
  kill -0 "$RUN" 2>/dev/null || break
  sleep 0.1
done
lpadmin -x "$GONE" || fail "cannot delete $GONE"
wait "$RUN"
status=$?
echo "status $status: $(cat "$WORK/err")"
[ "$status" -eq 1 ] || fail "queue deleted during a run: exit status $status, expected 1"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "queue deleted during a run: expected one line on stderr"
grep -Eq "^dotdrill: there is no printer named '$GONE'.*; [0-9]+ of the 300 documents had been sent to the printer $GONE" "$WORK/err" ||
  fail "queue deleted during a run: the error does not say that the queue is gone and how many were sent"
! grep -q "refused" "$WORK/err" || fail "queue deleted during a run: worded as a printer refusing"

# Starts a run of 300 sheets on the stopped queue in the background (RUN) and returns once the
# service holds its first job.
start_long_run() {
  "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 300 --seed 3 >"$WORK/out" 2>"$WORK/err" &
  RUN=$!
  for _ in $(seq 600); do
    all_jobs >"$WORK/jobs.after"
    [ "$(new_jobs)" -ge 1 ] && break
    kill -0 "$RUN" 2>/dev/null || break
    sleep 0.1
  done
}

# A print service that stops during a run is said to have stopped, with the system's reason and
# the documents sent so far, never as a printer refusing the job. The queue is stopped, so that
# the jobs wait instead of printing; the service is started again afterwards to count and
# cancel them.
cupsdisable "$PRINTER" || fail "cannot stop $PRINTER"
all_jobs >"$WORK/jobs.before"
echo "== command line, print service stopped during a run"
start_long_run
stop_cupsd
wait "$RUN"
status=$?
echo "status $status: $(cat "$WORK/err")"
start_cupsd || fail "cannot start the print service again: $(cat "$CUPS/log/cupsd.out")"
all_jobs >"$WORK/jobs.after"
held=$(new_jobs)
cancel -a "$PRINTER" 2>/dev/null
cupsenable "$PRINTER" || fail "cannot start $PRINTER again"
[ "$status" -eq 1 ] || fail "service stopped during a run: exit status $status, expected 1"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "service stopped during a run: expected one line on stderr"
grep -Eq "^dotdrill: the print service is not running \(cannot reach [^)]+\); [0-9]+ of the 300 documents had been sent to the printer $PRINTER \(jobs? [0-9, ]+\), the rest were not$" "$WORK/err" ||
  fail "service stopped during a run: the error does not say that the service stopped and how many were sent"
! grep -Eq "refused|Invalid argument" "$WORK/err" || fail "service stopped during a run: worded as a printer refusing"
sent=$(grep -Eo '[0-9]+ of the 300' "$WORK/err" | awk '{print $1}')
# A job the service took just as it stopped may have lost its answer: the service may hold one more.
[ "$held" -ge "$sent" ] && [ "$held" -le $((sent + 1)) ] ||
  fail "service stopped during a run: $sent documents said to be sent, the service holds $held jobs"

# hung WHAT ARGS...: with the scheduler stopped by SIGSTOP (its socket still takes connections),
# the command fails within 6 seconds with one line saying the service does not answer.
hung() {
  local what=$1
  shift
  kill -STOP "$CUPSD"
  echo "== $what: $*"
  local started=$SECONDS
  timeout 30 "$@" >"$WORK/out" 2>"$WORK/err"
  local status=$? took=$((SECONDS - started))
  kill -CONT "$CUPSD"
  echo "status $status after ${took} s: $(cat "$WORK/err")"
  [ "$status" -eq 1 ] || fail "$what: exit status $status, expected 1"
  [ "$took" -le 6 ] || fail "$what: took $took s to give up on the service"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$what: expected one line on stderr"
  grep -q "does not answer" "$WORK/err" || fail "$what: stderr does not say that the service does not answer"
}
hung "command line, print service hangs before a run" \
  "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 2

# The same during a run: the documents sent so far are counted.
cupsdisable "$PRINTER" || fail "cannot stop $PRINTER"
all_jobs >"$WORK/jobs.before"
echo "== command line, print service hangs during a run"
start_long_run
kill -STOP "$CUPSD"
stopped_at=$SECONDS
wait "$RUN"
status=$?
took=$((SECONDS - stopped_at))
kill -CONT "$CUPSD"
echo "status $status ${took} s after the hang: $(cat "$WORK/err")"
cancel -a "$PRINTER" 2>/dev/null
cupsenable "$PRINTER" || fail "cannot start $PRINTER again"
[ "$status" -eq 1 ] || fail "service hangs during a run: exit status $status, expected 1"
[ "$took" -le 6 ] || fail "service hangs during a run: took $took s to give up on the service"
grep -Eq "^dotdrill: the print service is not running \(it does not answer within [0-9]+ s\); [0-9]+ of the 300 documents had been sent to the printer $PRINTER" "$WORK/err" ||
  fail "service hangs during a run: the error does not say that the service does not answer and how many were sent"

# A print service that is not running is said to be so, not taken for a missing printer.
stop_cupsd
refused "command line, print service stopped" "the print service is not running" \
  "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10
if [ -x "$WINDOW_TEST" ]; then
  DOTDRILL_TEST_PRINTER=$PRINTER DOTDRILL_TEST_PRINTER_FAULT=stopped \
    "$WINDOW_TEST" --gtest_filter='*SaysWhyTheSystemPrinterTookNothing*' || fail "window, print service stopped"
fi

# The documents of the jobs went through anonymous temporary files: none is left.
[ -z "$(find "${TMPDIR:-/tmp}" -maxdepth 1 -name 'dotdrill-job-*' 2>/dev/null)" ] ||
  fail "temporary job files are left in ${TMPDIR:-/tmp}"

echo "PASS: the print service took one job per sheet, each a one-page PDF on its paper; a stopped or holding queue took the jobs and was said to; media, title, sides and copies went with the jobs; a failed trace sent nothing; a refusing queue, a deleted queue and a service stopped or hung before or during a run are errors"
