#!/bin/sh
# Writes dotdrill's man page, gzipped, from `dotdrill --help` and `--version` (help2man), with
# the help of each command in a section of its own after the program's.
# Usage: man_page.sh HELP2MAN DOTDRILL OUT.1.gz
set -eu
help2man=$1 dotdrill=$2 out=$3
include=$(mktemp)
page=$(mktemp)
trap 'rm -f "$include" "$page"' EXIT
{
  echo '[COMMANDS]'
  for command in list generate print; do
    echo ".SS \"dotdrill $command\""
    echo '.nf'
    # Backslashes are roff's escapes, a dash is a minus sign, and a line starting with a dot or
    # a quote a request.
    "$dotdrill" "$command" --help | sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
    echo '.fi'
  done
} >"$include"
"$help2man" --no-info --section=1 --name='print worksheets of decimal arithmetic drills' \
  --include="$include" --output="$page" "$dotdrill"
gzip -9n <"$page" >"$out"
