#!/usr/bin/env python3
"""Checks that every #include "..." of the C++ sources runs down the layers of scripts/layers.txt.

check_layers.py [ROOT]: prints each include that runs up or sideways, each source that no layer
holds and each chain of includes that reaches a unit hidden from its start, and exits 1 when there
is any.
"""

import fnmatch
import os
import re
import sys

SOURCES = (".h", ".cpp", ".cpp.in")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)


def read_layers(path):
    """The units of each layer, from the top down, and the (hidden unit, units it is hidden from)."""
    layers = []
    hidden = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.split("#", 1)[0].split()
            if line[:1] == ["hidden"] and len(line) >= 4 and line[2] == "from":
                hidden.append((line[1], set(line[3:])))
            elif line:
                layers.append(line)
    return layers, hidden


def placed(path, layers):
    """(rank, unit, its line in the table) of the most specific unit holding path: rank 0 is the
    bottom layer."""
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
                best = (specificity, rank, held, unit)
    return None if best is None else best[1:]


def sources(root, layers):
    tops = sorted({unit.split("/")[0] for units in layers for unit in units})
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d != "node_modules" and not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(root, source):
    """(line, name as written, the source tree's file it names or None) of each include."""
    with open(os.path.join(root, source), encoding="utf-8") as f:
        text = f.read()
    for match in INCLUDE.finditer(text):
        name = match.group(1)
        line = text.count("\n", 0, match.start()) + 1
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name)).replace(os.sep, "/")
        target = beside if os.path.isfile(os.path.join(root, beside)) else name
        yield line, name, target if os.path.isfile(os.path.join(root, target)) else None


def hidden_reach(source, graph, layers, hidden):
    """The first chain of includes from source to a unit hidden from source's unit, or None."""
    start = placed(source, layers)
    banned = {unit for unit, starts in hidden if start is not None and start[2] in starts}
    if not banned:
        return None
    chains = {source: [source]}
    todo = [source]
    while todo:
        here = todo.pop(0)
        for target in graph.get(here, ()):
            if target in chains:
                continue
            chains[target] = chains[here] + [target]
            to = placed(target, layers)
            if to is not None and to[2] in banned:
                return chains[target]
            todo.append(target)
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    layers, hidden = read_layers(os.path.join(root, "scripts", "layers.txt"))
    faults = []
    graph = {}
    for source in sources(root, layers):
        place = placed(source, layers)
        if place is None:
            faults.append(f"{source}: in no layer of scripts/layers.txt")
            continue
        graph[source] = []
        for line, name, target in includes(root, source):
            if target is None:
                faults.append(f"{source}:{line}: includes {name}, which is not in the source tree")
                continue
            graph[source].append(target)
            to = placed(target, layers)
            if to is None:
                faults.append(f"{source}:{line}: includes {name}, which is in no layer")
            elif to[1] != place[1] and to[0] >= place[0]:
                how = "up" if to[0] > place[0] else "sideways"
                faults.append(f"{source}:{line}: includes {name}, which runs {how} from {place[1]} to {to[1]}")
    for source in graph:
        chain = hidden_reach(source, graph, layers, hidden)
        if chain:
            faults.append(f"{source}: reaches {chain[-1]}, hidden from it, through " + " -> ".join(chain[1:]))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
