#!/bin/sh
# Makes the handwriting face built into the program, artwork/fonts/KleeOne-Regular-dotdrill.ttf:
# Klee One Regular (SIL Open Font License 1.1, Debian package fonts-klee; licence text in
# artwork/fonts/OFL.txt) cut down to the characters the sheets write as text. The whole face is
# about 21 MB; the sheets write only the instruction sentences of the division sheets, which are
# read from src/sheets/division_sheet_parts.cpp, plus digits and the punctuation a sentence may
# use (ASCII, full-width digits and Japanese punctuation). The family name stays "Klee One" and
# every name record is kept, the copyright and licence among them.
#
# Needs pyftsubset (Debian package fonttools). Run from anywhere; run it again whenever a sentence
# changes (the Qt tests check that the built-in face has every character of every sentence).
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
face=${1:-/usr/share/fonts/truetype/klee/KleeOne-Regular.ttf}
out="$root/artwork/fonts/KleeOne-Regular-dotdrill.ttf"

command -v pyftsubset >/dev/null || { echo "subset_klee_one.sh: install pyftsubset (apt-get install fonttools)" >&2; exit 1; }
[ -r "$face" ] || { echo "subset_klee_one.sh: cannot read $face (apt-get install fonts-klee)" >&2; exit 1; }

# The sentences: the string literals of the table kSentences, one `{mode, "text"},` a line.
sentences=$(sed -n 's/^ *{[0-9][0-9]*, "\(.*\)"},$/\1/p' "$root/src/sheets/division_sheet_parts.cpp" | tr -d '\n')
[ -n "$sentences" ] || { echo "subset_klee_one.sh: found no sentences in division_sheet_parts.cpp" >&2; exit 1; }

# U+0020-007E ASCII; U+3000-3003 ideographic space, 、 。 〃; U+3008-3011 〈〉《》「」『』【】;
# U+301C 〜; U+30FB ・; U+30FC ー; U+FF01-FF1F full-width ！ to ？ (digits among them).
pyftsubset "$face" \
  --text="$sentences" \
  --unicodes=U+0020-007E,U+3000-3003,U+3008-3011,U+301C,U+30FB,U+30FC,U+FF01-FF1F \
  --name-IDs='*' --name-languages='*' --name-legacy \
  --output-file="$out"
echo "wrote $out ($(wc -c <"$out") bytes)"
