#!/usr/bin/env bash
# Makes the Debian package from this build directory (CPack, as `make deb` does from a build of
# its own) and checks it: its file name and fields, Depends naming the Qt libraries and libcups2,
# the program, menu entry, icon, copyright with the face's licence, changelog and man page in
# their places and nothing outside /usr; then the program as unpacked from it prints a sheet.
#
#   bash tests/scripts/debian_package_test.sh path/to/dotdrill
#
# Needs cpack, dpkg-deb, dpkg-shlibdeps and help2man (`make test` installs dpkg-dev and
# help2man); fails when one is missing. Installs nothing; works in a directory of its own.
set -uo pipefail

DOTDRILL=${1:?usage: debian_package_test.sh path/to/dotdrill}
BUILD=$(cd "$(dirname "$DOTDRILL")" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install cmake dpkg-dev)"
done
[ -f "$BUILD/CPackConfig.cmake" ] || fail "$BUILD holds no CPackConfig.cmake"
[ -f "$BUILD/dotdrill.1.gz" ] || fail "the build made no man page (apt-get install help2man, then build again)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$work/cpack.log")"

version=$("$DOTDRILL" --version) || fail "dotdrill --version failed"
version=${version#dotdrill }
deb="$work/dotdrill_${version}_amd64.deb"
[ -f "$deb" ] || fail "no dotdrill_${version}_amd64.deb; cpack made: $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = dotdrill ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the program says $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
for package in libcups2 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

listing=$(dpkg-deb -c "$deb" | awk '{print $6}') || fail "dpkg-deb -c failed"
icons=()
for size in 16 24 32 48 64 128 256; do icons+=("usr/share/icons/hicolor/${size}x${size}/apps/dotdrill.png"); done
for file in usr/bin/dotdrill usr/share/applications/dotdrill.desktop \
    "${icons[@]}" usr/share/icons/hicolor/scalable/apps/dotdrill.svg usr/share/doc/dotdrill/copyright \
    usr/share/doc/dotdrill/changelog.gz usr/share/doc/dotdrill/KleeOne-OFL.txt \
    usr/share/man/man1/dotdrill.1.gz; do
  grep -qx "\./$file" <<<"$listing" || fail "the package lacks /$file"
done
outside=$(grep -v '^\./usr/' <<<"$listing" | grep -vx '\./') && fail "files outside /usr: $outside"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
grep -q "SIL Open Font License" "$root/usr/share/doc/dotdrill/copyright" || fail "copyright lacks the face's licence"
grep -qx "Exec=dotdrill" "$root/usr/share/applications/dotdrill.desktop" || fail "the menu entry runs no dotdrill"
# Each icon is drawn at the size of the folder it is in.
for size in 16 24 32 48 64 128 256; do
  file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/dotdrill.png" | grep -q "PNG image data, $size x $size," ||
    fail "the icon in ${size}x${size} is not a $size-pixel PNG: $(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/dotdrill.png")"
done
grep -q "<svg " "$root/usr/share/icons/hicolor/scalable/apps/dotdrill.svg" || fail "the scalable icon is no SVG"
man=$(gzip -dc "$root/usr/share/man/man1/dotdrill.1.gz") || fail "the man page is no gzip file"
for words in "dotdrill $version" 'dotdrill list' 'dotdrill generate' 'dotdrill print' 'red\\-answers'; do
  grep -q -- "$words" <<<"$man" || fail "the man page lacks '$words'"
done

packaged="$root/usr/bin/dotdrill"
[ "$("$packaged" --version)" = "dotdrill $version" ] || fail "the packaged program gives another version"
report=$(cd "$work" && "$packaged" print --category 1 --count 10 --output sheet.pdf --seed 1) ||
  fail "the packaged program did not print: $report"
[ "$(head -c 4 "$work/sheet.pdf")" = "%PDF" ] || fail "the packaged program wrote no PDF"
echo "dotdrill_${version}_amd64.deb: $(dpkg-deb -c "$deb" | wc -l) entries; Depends: $depends"
