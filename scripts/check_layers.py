#!/usr/bin/env python3
"""Checks that every #include "..." of the C++ sources runs down the layers of scripts/layers.txt.

check_layers.py [ROOT]: prints each include that runs up or sideways, and each source that no
layer holds, and exits 1 when there is any.
"""

import fnmatch
import os
import re
import sys

SOURCES = (".h", ".cpp", ".cpp.in")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)


def read_layers(path):
    """The units of each layer, from the top down."""
    layers = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.split("#", 1)[0].split()
            if line:
                layers.append(line)
    return layers


def placed(path, layers):
    """(rank, unit) of the most specific unit holding path: rank 0 is the bottom layer."""
    parts = path.split("/")
    best = None
    for rank, units in enumerate(reversed(layers)):
        for unit in units:
            pattern = unit.split("/")
            if len(pattern) > len(parts):
                continue
            if not all(fnmatch.fnmatchcase(p, u) for p, u in zip(parts, pattern)):
                continue
            specificity = (len(pattern), len(unit.replace("*", "")))
            if best is None or specificity > best[0]:
                # A pattern of folders makes each folder a unit; one of files is one unit.
                held = unit if len(pattern) == len(parts) else "/".join(parts[: len(pattern)])
                best = (specificity, rank, held)
    return None if best is None else best[1:]


def sources(root, layers):
    tops = sorted({unit.split("/")[0] for units in layers for unit in units})
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d != "node_modules" and not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    layers = read_layers(os.path.join(root, "scripts", "layers.txt"))
    faults = []
    for source in sources(root, layers):
        place = placed(source, layers)
        if place is None:
            faults.append(f"{source}: in no layer of scripts/layers.txt")
            continue
        with open(os.path.join(root, source), encoding="utf-8") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            name = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            beside = os.path.normpath(os.path.join(os.path.dirname(source), name)).replace(os.sep, "/")
            target = beside if os.path.isfile(os.path.join(root, beside)) else name
            if not os.path.isfile(os.path.join(root, target)):
                faults.append(f"{source}:{line}: includes {name}, which is not in the source tree")
                continue
            to = placed(target, layers)
            if to is None:
                faults.append(f"{source}:{line}: includes {name}, which is in no layer")
            elif to[1] != place[1] and to[0] >= place[0]:
                how = "up" if to[0] > place[0] else "sideways"
                faults.append(f"{source}:{line}: includes {name}, which runs {how} from {place[1]} to {to[1]}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
