#!/usr/bin/env bash
# The layers of src/, lowest first: platform and store (neither includes the other), the PDF
# writer's parts platform/pdf (on platform alone), context,
# generators, layout, sheets, control, wording, then the Qt backend platform/qt and the web
# entry web, and app on top. A file includes only headers of its own folder and of lower layers;
# an include that runs up, across to a peer, or to a folder that is no layer fails this test, one
# line per offending include.
# Usage: layer_includes_test.sh SRC_DIR
set -u
src="${1:?usage: $0 SRC_DIR}"
cd "$src" || exit 2

declare -A rank=(
  [platform]=0 [platform/pdf]=1 [store]=0 [context]=1 [generators]=2 [layout]=3 [sheets]=4 [control]=5
  [wording]=6 [platform/qt]=7 [web]=7 [app]=8
)

failures=0
checked=0
while IFS= read -r file; do
  folder=$(dirname "$file")
  if [[ -z "${rank[$folder]+set}" ]]; then
    echo "$file: the folder $folder is no layer"
    failures=$((failures + 1))
    continue
  fi
  line_number=0
  while IFS= read -r line; do
    line_number=$((line_number + 1))
    [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    header="${BASH_REMATCH[1]}"
    target=$(dirname "$header")
    checked=$((checked + 1))
    [[ "$target" == "$folder" ]] && continue
    if [[ -z "${rank[$target]+set}" ]]; then
      echo "$file:$line_number: includes $header, which is in no layer"
      failures=$((failures + 1))
    elif (( rank[$target] >= rank[$folder] )); then
      echo "$file:$line_number: $folder includes $header, from the layer $target, which is not below it"
      failures=$((failures + 1))
    fi
  done < "$file"
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | sort)

# An empty scan would pass without checking anything: a wrong SRC_DIR must fail.
if (( checked == 0 )); then
  echo "no include found under $src"
  exit 1
fi
if (( failures > 0 )); then
  echo "$failures include(s) run up or across the layers"
  exit 1
fi
echo "$checked includes checked: none runs up the layers"
