#!/usr/bin/env bash
# `dotdrill print` as a user runs it, without a display: a usage error and a sheet printer that
# is not built yet are one line on stderr with status 2 and leave no file; --help succeeds.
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

expect 2 "not built yet" print --category 1 --count 10
expect 2 "not built yet" print --category 1 --count 10 --output sheets.pdf --trace trace.txt
expect 2 "there is no category 0" print --category 0 --count 10
expect 2 "at least 1 sheet" print --category 1 --count 10 --sheets 0
expect 2 "cannot write nowhere/sheets.pdf" print --category 1 --count 10 --output nowhere/sheets.pdf

if ! "$dotdrill" print --help | grep -q "dotdrill-sheets.pdf"; then
  echo "FAIL: print --help does not name the default output"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "print command: all checks passed"
exit "$failures"
