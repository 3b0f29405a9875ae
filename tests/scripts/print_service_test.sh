#!/usr/bin/env bash
# Prints through the system's print service (CUPS) into a virtual PDF printer and checks what
# arrived: one completed print job per sheet, each a PDF of one page that carries the handwritten
# glyph pictures. Covers the command line (`dotdrill print`) and, when the window test is built
# beside it, the window's printing path.
#
#   bash tests/scripts/print_service_test.sh path/to/dotdrill
#
# Runs as root. Installs nothing: `make test` installs cups, cups-client, cups-bsd and
# printer-driver-cups-pdf. Starts cupsd when it is not running and stops it again afterwards;
# adds the printer dotdrill-pdf for the run and removes it if it was not there before.
# A machine that cannot run the print service fails this test loudly; it never passes in silence.
set -uo pipefail

DOTDRILL=${1:?usage: print_service_test.sh path/to/dotdrill}
PRINTER=dotdrill-pdf
WINDOW_TEST="$(dirname "$DOTDRILL")/tests/window_test"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

fail() {
  echo "########################################################################" >&2
  echo "FAIL: $*" >&2
  echo "########################################################################" >&2
  exit 1
}

[ "$(id -u)" = 0 ] || fail "the print service test must run as root (it starts cupsd and adds a printer)"
for tool in cupsd lpadmin lpstat lpinfo pdfinfo pdfimages; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
    fail "$tool is missing: install cups, cups-client, cups-bsd, printer-driver-cups-pdf and poppler-utils (make deps)"
done
PATH=$PATH:/usr/sbin

WORK=$(mktemp -d)
STARTED_CUPSD=
ADDED_PRINTER=
cleanup() {
  [ -n "$ADDED_PRINTER" ] && lpadmin -x "$PRINTER" 2>/dev/null
  if [ -n "$STARTED_CUPSD" ]; then
    kill "$STARTED_CUPSD" 2>/dev/null
    wait "$STARTED_CUPSD" 2>/dev/null
  fi
  if [ -s "$WORK/made" ]; then
    while IFS= read -r f; do rm -f -- "$f"; done < "$WORK/made"
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# The print service.
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  cupsd -f >"$WORK/cupsd.log" 2>&1 &
  STARTED_CUPSD=$!
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    kill -0 "$STARTED_CUPSD" 2>/dev/null || break
    sleep 0.2
  done
  lpstat -r 2>/dev/null | grep -q "is running" ||
    fail "cannot start the print service (cupsd): $(cat "$WORK/cupsd.log" 2>/dev/null)"
fi
echo "print service: $(lpstat -r)"

# The virtual PDF printer.
if ! lpstat -p "$PRINTER" >/dev/null 2>&1; then
  PPD=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')
  [ -n "$PPD" ] || PPD=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF/ {print $1; exit}')
  [ -n "$PPD" ] || fail "no CUPS-PDF driver among the print service's drivers (lpinfo -m): install printer-driver-cups-pdf"
  lpadmin -p "$PRINTER" -E -v cups-pdf:/ -m "$PPD" 2>"$WORK/lpadmin.log" ||
    fail "cannot add the printer $PRINTER: $(cat "$WORK/lpadmin.log")"
  ADDED_PRINTER=yes
fi
lpstat -p "$PRINTER" | grep -q enabled || fail "the printer $PRINTER is not enabled: $(lpstat -p "$PRINTER")"

# Where cups-pdf writes: its Out setting, ${HOME} being the home of the submitting user.
OUT=$(awk '$1 == "Out" {print $2; exit}' /etc/cups/cups-pdf.conf 2>/dev/null)
OUT=${OUT:-'${HOME}/PDF'}
OUT=${OUT//'${HOME}'/$(getent passwd "$(id -un)" | cut -d: -f6)}
echo "cups-pdf output directory: $OUT"

completed_jobs() { lpstat -W completed -o "$PRINTER" 2>/dev/null | awk '{print $1}' | sort; }

# Runs "$@", then waits until `want` new print jobs have completed and as many new PDFs are in
# the output directory, and checks that each PDF is one sheet: one page, with at least the nine
# pictures of its header (名前 and the two parentheses, each drawn three times).
check_run() {
  local what=$1 want=$2
  shift 2
  completed_jobs >"$WORK/jobs.before"
  touch "$WORK/marker"
  sleep 1  # file times have one-second steps on some file systems
  echo "== $what: $*"
  "$@" || fail "$what: the command failed (exit status $?)"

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
    # pdfimages -list: two heading lines, then one line per picture placed on a page.
    pictures=$(pdfimages -list "$pdf" 2>/dev/null | tail -n +3 | wc -l)
    echo "$pdf: ${pages:-?} page(s), $pictures picture(s)"
    [ "$pages" = 1 ] || fail "$what: $pdf has ${pages:-no readable} pages, expected 1 (one sheet per print job)"
    [ "$pictures" -ge 9 ] || fail "$what: $pdf has $pictures pictures, expected the glyph pictures of a sheet"
  done
}

# The window: two sheets of category 2 from a count button, one print job per sheet.
if [ -x "$WINDOW_TEST" ]; then
  DOTDRILL_TEST_PRINTER=$PRINTER check_run "window" 2 "$WINDOW_TEST" --gtest_filter='*SystemPrinter*'
else
  echo "note: $WINDOW_TEST is not built; only the command line is checked"
fi

# The command line.
check_run "command line" 2 "$DOTDRILL" print --printer "$PRINTER" --category 1 --count 10 --sheets 2

echo "PASS: the print service took one job per sheet, each a one-page PDF"
