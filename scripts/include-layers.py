#!/usr/bin/env python3
"""Counts the #include lines that cross from one src/ folder to another.

Prints one row per tie (from -> to, number of include lines) and marks the ties that
run back up the layers (a lower folder including a higher one). The layer order is
the one in docs/ARCHITECTURE.md; a folder not in the list is reported as unknown.
Exit status 1 when a tie runs back up, so the script can serve as a check.
"""
import os
import re
import sys
from collections import Counter

LAYERS = ["platform", "core", "ports", "project", "simulation", "graphs", "entry", "timing",
          "portlayout", "portshape", "tables", "report", "shell", "app"]
# The one allowed tie against the layers: the port geometry reads the record's data
# headers (declarations of data only); the loaders in project/ call the port geometry.
RECORD_DATA = ["DatiLuce.h", "DatiProva.h", "Prove.h", "ConfigurazioneLuci.h", "CalcoliVariabili.h"]
ALLOWED_UP = {("ports", "project/" + h) for h in RECORD_DATA}

# Optional argument: another tree's src/ folder (to count an older version).
root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
inc = re.compile(r'^\s*#\s*include\s+"([a-z]+)/([^"]+)"')
ties = Counter()
up_lines = []
for folder in sorted(os.listdir(root)):
    fdir = os.path.join(root, folder)
    if not os.path.isdir(fdir):
        continue
    for dirpath, _, files in os.walk(fdir):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="latin-1") as f:
                for line in f:
                    m = inc.match(line)
                    if not m or m.group(1) == folder:
                        continue
                    to = m.group(1)
                    ties[(folder, to)] += 1
                    if folder in LAYERS and to in LAYERS and LAYERS.index(to) > LAYERS.index(folder):
                        if (folder, f"{to}/{m.group(2)}") not in ALLOWED_UP:
                            up_lines.append(f"{os.path.relpath(path, os.path.join(root, '..'))}: {to}/{m.group(2)}")

def rank(f):
    return LAYERS.index(f) if f in LAYERS else len(LAYERS)

per_folder = Counter()
up_ties = 0
allowed_ties = {(a, h.split("/")[0]) for a, h in ALLOWED_UP}
for (a, b), n in sorted(ties.items(), key=lambda t: (rank(t[0][0]), rank(t[0][1]))):
    up = rank(b) > rank(a)
    up_ties += up
    per_folder[a] += n
    mark = ("   UP (record data)" if (a, b) in allowed_ties else "   UP") if up else ""
    print(f"{a:>11} -> {b:<11} {n:4d}{mark}")
print(f"{len(ties)} folder-to-folder ties, {up_ties} running back up ({len(up_lines)} include lines beyond the record data)")
print("include lines per folder: " + ", ".join(f"{f} {per_folder[f]}" for f in sorted(per_folder, key=rank)))
for l in up_lines:
    print("  up:", l)
sys.exit(1 if up_lines else 0)
