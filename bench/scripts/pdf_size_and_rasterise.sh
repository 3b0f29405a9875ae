#!/bin/bash
# The PDF files of the size targets and what rasterising them costs, for one or more builds side
# by side: 10 sheets of 30 column additions (category 11), 10 sheets of 6 long divisions
# (category 48), and 100 sheets of 30 additions with answers, an answer sheet and the red copy
# (seed 3 for all). Prints each file's size, then the median wall time of gs, pdftoppm (poppler)
# and mutool drawing every page of the two ten-sheet files at 600 and at 100 dpi.
#   bench/scripts/pdf_size_and_rasterise.sh [--peers DIR] [RUNS] DOTDRILL [DOTDRILL...]
# RUNS, when a number, is the timed runs per figure (default 7), alternating the builds. With
# --peers (the folder of xlop_additions.py and xlop_divisions.py; needs pdflatex with xlop) the
# typesetting peer's PDFs of the same two ten-sheet works are measured too, and every figure is
# also given as a multiple of the peer's.
set -euo pipefail
runs=7
peers=
if [ "${1:-}" = --peers ]; then peers=$(realpath "$2"); shift 2; fi
if [[ ${1:-} =~ ^[0-9]+$ ]]; then runs=$1; shift; fi
[ $# -ge 1 ] || { echo "usage: $0 [--peers DIR] [RUNS] DOTDRILL [DOTDRILL...]" >&2; exit 2; }
binaries=()
for b in "$@"; do binaries+=("$(realpath "$b")"); done
for tool in gs pdftoppm mutool python3; do command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }; done
work=$(mktemp -d)
pages=$(mktemp -d -p /dev/shm)  # poppler's pages go to memory, not the disk
trap 'rm -rf "$work" "$pages"' EXIT
uptime
for i in "${!binaries[@]}"; do
  b=${binaries[$i]}
  "$b" print --category 11 --count 30 --sheets 10 --seed 3 --output "$work/add-$i.pdf" >/dev/null
  "$b" print --category 48 --count 6 --sheets 10 --seed 3 --output "$work/div-$i.pdf" >/dev/null
  "$b" print --category 11 --count 30 --sheets 100 --seed 3 --answers --answer-sheet --red-answers \
    --output "$work/run-$i.pdf" >/dev/null
  echo "build $i: $b"
  for f in add div run; do echo "  $f: $(stat -c %s "$work/$f-$i.pdf") bytes"; done
done
if [ -n "$peers" ]; then
  (cd "$work" && python3 "$peers/xlop_additions.py" && python3 "$peers/xlop_divisions.py" &&
    pdflatex -interaction=batchmode sheets.tex >/dev/null && pdflatex -interaction=batchmode divsheets.tex >/dev/null)
  mv "$work/sheets.pdf" "$work/add-peer.pdf"
  mv "$work/divsheets.pdf" "$work/div-peer.pdf"
  echo "peer: pdflatex + xlop"
  for f in add div; do echo "  $f: $(stat -c %s "$work/$f-peer.pdf") bytes"; done
fi
# Median milliseconds of a command run $runs times, the builds' runs interleaved by the caller.
python3 - "$work" "$runs" "${#binaries[@]}" "$pages" "${peers:+peer}" <<'PY'
import statistics, subprocess, sys, time
work, runs, count, pages = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
builds = [str(i) for i in range(count)] + ([sys.argv[5]] if len(sys.argv) > 5 and sys.argv[5] else [])
tools = {
    "gs": lambda pdf, dpi: ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw", f"-r{dpi}", "-o", "/dev/null", pdf],
    "pdftoppm": lambda pdf, dpi: ["pdftoppm", "-gray", "-r", str(dpi), pdf, f"{pages}/page"],
    # Without an output mutool draws every page and keeps nothing.
    "mutool": lambda pdf, dpi: ["mutool", "draw", "-q", "-r", str(dpi), "-c", "gray", pdf],
}
for name in ("add", "div"):
    for dpi in (600, 100):
        for tool, command in tools.items():
            times = [[] for _ in builds]
            for _ in range(runs):
                for i, build in enumerate(builds):
                    start = time.perf_counter()
                    subprocess.run(command(f"{work}/{name}-{build}.pdf", dpi), check=True,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    times[i].append((time.perf_counter() - start) * 1000)
            medians = [statistics.median(t) for t in times]
            # Each figure as a multiple of the peer's when it is measured, else of build 0's.
            base = medians[-1] if builds[-1] == "peer" else medians[0]
            cells = "  ".join(f"{'build ' + b if b != 'peer' else 'peer'} {m:7.0f} ms ({m / base:.2f}x)"
                              for b, m in zip(builds, medians))
            print(f"{name} {dpi:3d} dpi {tool:8s} {cells}")
PY
uptime
