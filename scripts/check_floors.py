#!/usr/bin/env python3
"""Fails when a floor of the game includes a header of a floor above it.

The floors, from the bottom: each may include its own headers and those of the floors below.
A folder inside a floor belongs to that floor unless it is listed as a floor of its own.
Usage: check_floors.py [ROOT]   (prints every include against the grain; exit 1 if any)
"""
import os
import re
import sys

FLOORS = [
    "platform",
    "app",
    "fighters",
    "items",
    "world_plugins",
    "scene",
    "widgets",
    "modes",
    "screens",
    "store",
    "net",
    "net/objects",
    "net/lobby",
    "net/modes",
]
RANK = {name: i for i, name in enumerate(FLOORS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def floor_of(path):
    """The deepest floor whose folder holds path, or None outside the floors."""
    best = None
    for name in FLOORS:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    bad = []
    for top in sorted({f.split("/")[0] for f in FLOORS}):
        base = os.path.join(root, top)
        for folder, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), root)
                own = floor_of(rel)
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = floor_of(match.group(1))
                        if target is not None and RANK[target] > RANK[own]:
                            found = f"{rel}:{number}: floor {own} includes {match.group(1)} of floor {target} above it"
                            bad.append(found)
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as cmake:
        for number, line in enumerate(cmake, 1):
            if not re.search(r"game_area_cycle\s*\(", line) or line.lstrip().startswith("#"):
                continue
            cycle = re.search(r"game_area_cycle\s*\(\s*game_(\w+)\s+game_(\w+)", line)
            pair = tuple(sorted(cycle.groups(), key=lambda f: RANK.get(f, -1))) if cycle else ("?", "?")
            message = f"CMakeLists.txt:{number}: a link cycle between floors {pair[0]} and {pair[1]} is declared"
            bad.append(message)
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} include(s) or link(s) against the floors, bottom to top: {', '.join(FLOORS)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
