#!/bin/bash
# Whole-process time of `dotdrill print` beside the typesetting peer (pdflatex with xlop), in one
# hyperfine run each so that both see the same machine load: 10 sheets of 30 column additions
# (category 11) and 10 sheets of 6 long divisions (category 48).
#   bench/scripts/whole_process.sh PEERS_DIR DOTDRILL [OTHER_DOTDRILL] [RUNS]
# PEERS_DIR holds xlop_additions.py and xlop_divisions.py; OTHER_DOTDRILL, when given, is timed
# too (an earlier build, say). Needs hyperfine, python3 and pdflatex with xlop.
set -euo pipefail
peers=$(realpath "$1")
binaries=("$(realpath "$2")")
[ $# -ge 3 ] && [ -n "$3" ] && binaries+=("$(realpath "$3")")
runs=${4:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$peers/xlop_additions.py"
python3 "$peers/xlop_divisions.py"
uptime
for job in "11 30 sheets.tex" "48 6 divsheets.tex"; do
  read -r category count tex <<<"$job"
  commands=()
  for b in "${binaries[@]}"; do
    commands+=("$b print --category $category --count $count --sheets 10 --seed 1 --output out.pdf")
  done
  commands+=("pdflatex -interaction=batchmode $tex")
  hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/c$category.json" "${commands[@]}"
  python3 - "$work/c$category.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
peer = results[-1]
for r in results[:-1]:
    cpu, peer_cpu = r["user"] + r["system"], peer["user"] + peer["system"]
    print(f'{r["command"].split()[0]}: wall {r["mean"]*1000:.1f} ms ({r["mean"]/peer["mean"]:.2f}x the peer), '
          f'cpu {cpu*1000:.1f} ms ({cpu/peer_cpu:.2f}x); peer wall {peer["mean"]*1000:.1f} ms, cpu {peer_cpu*1000:.1f} ms')
PY
done
uptime
