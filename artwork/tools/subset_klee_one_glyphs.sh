#!/bin/sh
# Makes the face the handwritten glyphs are drawn from, artwork/fonts/KleeOne-SemiBold-glyphs.ttf:
# Klee One SemiBold (SIL Open Font License 1.1, Debian package fonts-klee; licence text in
# artwork/fonts/OFL.txt), the weight the glyph pictures were rendered in (render_glyphs.cpp), cut
# down to the characters the glyphs are made of: the digits, + − × ÷ =, the parentheses, 、 (the
# decimal point and the ellipsis), 名前, 月, 日, 点 and あまり. Its family is renamed
# "Klee One Glyphs" so that the program always finds this file and never an installed Klee One;
# every other name record is kept, the copyright and licence among them.
#
# Needs pyftsubset and the fontTools module (Debian package fonttools). Run from anywhere; run it
# again whenever a glyph needs a character more (the Qt tests check the face has every one).
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
face=${1:-/usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf}
out="$root/artwork/fonts/KleeOne-SemiBold-glyphs.ttf"

command -v pyftsubset >/dev/null || { echo "subset_klee_one_glyphs.sh: install pyftsubset (apt-get install fonttools)" >&2; exit 1; }
[ -r "$face" ] || { echo "subset_klee_one_glyphs.sh: cannot read $face (apt-get install fonts-klee)" >&2; exit 1; }

# U+0028-0029 ( ); U+002B +; U+0030-0039 digits; U+003D =; U+00D7 ×; U+00F7 ÷; U+2212 −; U+3001 、.
pyftsubset "$face" \
  --text="名前月日点あまり" \
  --unicodes=U+0028-0029,U+002B,U+0030-0039,U+003D,U+00D7,U+00F7,U+2212,U+3001 \
  --name-IDs='*' --name-languages='*' --name-legacy \
  --output-file="$out"

# The family names (1 and 16), the full name (4) and the PostScript name (6).
/usr/bin/python3 - "$out" <<'PY'
import sys
from fontTools.ttLib import TTFont
path = sys.argv[1]
font = TTFont(path)
names = {1: "Klee One Glyphs", 16: "Klee One Glyphs", 4: "Klee One Glyphs SemiBold", 6: "KleeOneGlyphs-SemiBold"}
for record in font["name"].names:
    if record.nameID in names:
        record.string = names[record.nameID]
font.save(path)
PY
echo "wrote $out ($(wc -c <"$out") bytes)"
