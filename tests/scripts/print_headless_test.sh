#!/usr/bin/env bash
# `dotdrill print` as a user runs it, without a display: a sheet prints into the default PDF file
# with its handwritten glyph pictures and nothing on stderr; a usage error is one line on stderr
# with status 2, an unwritable output one line with status 1, and none leaves a file; --help
# succeeds.
set -u
dotdrill="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0

# expect STATUS WORDS ARGS...: the exit status, and words the one stderr line must hold.
expect() {
  local status=$1 words=$2
  shift 2
  "$dotdrill" "$@" >out.txt 2>err.txt
  local got=$?
  local lines
  lines=$(wc -l <err.txt)
  if [ "$got" -ne "$status" ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$words" err.txt; then
    echo "FAIL: dotdrill $* -> status $got, stderr:"; cat err.txt
    failures=$((failures + 1))
  fi
  rm -f out.txt err.txt
  if [ -n "$(ls -A)" ]; then
    echo "FAIL: dotdrill $* left files behind:"; ls -A
    failures=$((failures + 1))
    rm -rf ./*
  fi
}

# A problem collection numbers at most 30 problems: 40 has a grid only in the column form.
expect 2 "collection form has no grid of 40" print --category 1 --count 40 --form collection
expect 2 "collection form has no grid of 40" print --category 1 --count 40 --form collection --output sheets.pdf --trace trace.txt
expect 2 "there is no category 0" print --category 0 --count 10
expect 2 "from 1 to 999" print --category 1 --count 10 --sheets 0
expect 1 "cannot write nowhere/sheets.pdf" print --category 1 --count 10 --output nowhere/sheets.pdf

# A real sheet: one page in dotdrill-sheets.pdf, with its handwritten glyphs.
"$dotdrill" print --category 1 --count 10 >out.txt 2>err.txt
status=$?
pages=$(pdfinfo dotdrill-sheets.pdf 2>/dev/null | awk '/^Pages:/ {print $2}')
# The glyphs: text objects of the glyph face (in the file as qpdf writes it uncompressed) and
# pictures (pdfimages -list: two heading lines, then one line per picture placed on a page).
pictures=$(( $(pdfimages -list dotdrill-sheets.pdf 2>/dev/null | tail -n +3 | wc -l) +
  $(qpdf --qdf --object-streams=disable dotdrill-sheets.pdf - 2>/dev/null | grep -ac '^BT$') ))
if [ "$status" -ne 0 ] || [ -s err.txt ] || [ "$(cat out.txt)" != "printed 1 document to dotdrill-sheets.pdf" ] ||
  [ "$pages" != 1 ] || [ "$pictures" -lt 9 ]; then
  echo "FAIL: dotdrill print --category 1 --count 10 -> status $status, ${pages:-no} pages, $pictures pictures"
  echo "stdout:"; cat out.txt; echo "stderr:"; cat err.txt
  failures=$((failures + 1))
fi
rm -rf ./*

if ! "$dotdrill" print --help | grep -q "dotdrill-sheets.pdf"; then
  echo "FAIL: print --help does not name the default output"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "print command: all checks passed"
exit "$failures"
