#!/usr/bin/env bash
# `dotdrill print --form collection` of every available addition, subtraction, mixed and
# multiplication category with every count its buttons offer: each run prints a PDF with one page
# per document, and its trace reads back as the problems and answers of the store, numbered from 1
# on every sheet, every picture stroked as often as it should be and inside the page. The runs
# take turns through the answer options, one to three sheets, portrait and landscape.
set -u
dotdrill="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
runs=0

# check_trace FILE ANSWERS SEPARATE: prints what is wrong with the trace, nothing when it is right.
check_trace() {
  awk -v answers="$2" -v separate="$3" '
    function fmt(v, decimals,   unit, whole, frac, s) {
      unit = (decimals == 4) ? 10000 : 100
      whole = int(v / unit); frac = v % unit
      if (frac == 0) return whole ""
      s = sprintf("%0" decimals "d", frac)
      sub(/0+$/, "", s)
      return whole "." s
    }
    function token(name) {
      if (name ~ /^digit/) return substr(name, 6)
      if (name ~ /^circled/) return " #" substr(name, 8) " "
      if (name == "point") return "."
      if (name == "plus") return "+"
      if (name == "minus") return "-"
      if (name == "times") return "x"
      return " " name " "
    }
    function flush() {
      if (last == "") return
      split(last, f, " ")
      want = (f[2] ~ /^circled/) ? 4 : 3
      if (repeats != want) bad = bad "\n" f[2] " drawn " repeats " times"
      if (f[3] < 0 || f[4] < 0 || f[5] > width || f[6] > height) bad = bad "\n" last " outside the page"
      text = text token(f[2])
      last = ""
    }
    function answer_text(   k, s) {
      s = ""
      for (k = 1; k <= n; ++k) s = s " #" k " " fmt(ans[k], family == 2 ? 4 : 2)
      return s
    }
    $1 == "run" { width = $2; height = $3; next }
    $1 == "draw" { if ($0 == last) { ++repeats; next } flush(); last = $0; repeats = 1; next }
    { flush() }
    $1 == "begin" { text = ""; header = 0; ++docs; next }
    $1 == "problem" {
      if (!in_sheet) { n = 0; in_sheet = 1 }
      ++n; ans[n] = $6; family = ($5 == 13) ? 2 : 1
      expected_cells = expected_cells " #" n " " fmt($3, 2) (($5 == 11) ? "+" : ($5 == 12) ? "-" : "x") fmt($4, 2)
      next
    }
    $1 == "end" {
      gsub(/  +/, " ", text)
      problem_doc = (text ~ /^ name lparen rparen /)
      if (problem_doc) {
        want = " name lparen rparen" expected_cells
        if (answers && !separate) want = want answer_text()
      } else {
        want = answer_text()
      }
      gsub(/  +/, " ", want)
      if (text != want) bad = bad "\ndocument " docs ":\n  drawn: " text "\n  wanted: " want
      if (!problem_doc || !separate) { in_sheet = 0; expected_cells = "" }
      else { expected_cells = "" }
      next
    }
    END { flush(); if (bad != "") print substr(bad, 2) }
  ' "$1"
}

answer_options=("" "--answers" "--answer-sheet" "--answers --answer-sheet")
while read -r number row counts rest; do
  case "$row" in addition | subtraction | mixed | multiplication) ;; *) continue ;; esac
  for count in ${counts//,/ }; do
    option=${answer_options[$((runs % 4))]}
    sheets=$((runs % 3 + 1))
    orientation=""
    [ $((runs % 5)) -eq 4 ] && orientation="--landscape"
    runs=$((runs + 1))
    # shellcheck disable=SC2086
    "$dotdrill" print --category "$number" --count "$count" --form collection --sheets "$sheets" $option \
      $orientation --dpi 300 --seed "$runs" --output sheets.pdf --trace trace.txt >out.txt 2>err.txt
    status=$?
    documents=$sheets
    case "$option" in *--answer-sheet*) documents=$((sheets * 2)) ;; esac
    pages=$(pdfinfo sheets.pdf 2>/dev/null | awk '/^Pages:/ {print $2}')
    what="category $number, $count problems, $sheets sheets ${option:-no answers} $orientation"
    if [ "$status" -ne 0 ] || [ -s err.txt ] || [ "${pages:-0}" != "$documents" ]; then
      echo "FAIL: $what -> status $status, ${pages:-no} pages (wanted $documents)"; cat err.txt
      failures=$((failures + 1))
    else
      answers=0; separate=0
      case "$option" in *--answers*) answers=1 ;; esac
      case "$option" in *--answer-sheet*) separate=1 ;; esac
      problems=$(grep -c '^problem ' trace.txt)
      wrong=$(check_trace trace.txt "$answers" "$separate")
      if [ "$problems" -ne $((sheets * count)) ] || [ -n "$wrong" ]; then
        echo "FAIL: $what -> $problems problems"; echo "$wrong" | head -20
        failures=$((failures + 1))
      fi
    fi
    rm -f sheets.pdf trace.txt out.txt err.txt
  done
done < <("$dotdrill" list)

if [ "$runs" -lt 88 ]; then
  echo "FAIL: only $runs collection runs; the addition, subtraction and mixed rows alone give 88"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "problem collections: $runs runs, all checks passed"
exit "$failures"
