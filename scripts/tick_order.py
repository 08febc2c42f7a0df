#!/usr/bin/env python3
"""Writes the list of the game's functions a fight's tick runs, in the order a tick first meets
them, for the linker to lay out side by side (cmake/tick_functions.txt).

A tick runs a few hundred small functions once each, spread over the game's 2.5 MB of code: each
is fetched cold, a page and a few cache lines of its own. Laid out together they share pages and
lines. The list is only an order: a name that is gone or new changes nothing but where code lies.

Made from a recording of the waves tick bench with call graphs:

    perf record -F 25000 -e cpu-clock:u --call-graph dwarf,16384 -o tick.data \\
        build/opt/bench/bench_WavesTickBench --benchmark_filter='map:6/bots:8/'
    perf script -i tick.data -F tid,ip,sym,dso --no-inline --no-demangle > tick.txt
    valgrind --tool=callgrind --demangle=no --callgrind-out-file=tick.cg \\
        --toggle-collect=_ZN10ScreenMain6UpdateEv --toggle-collect=_ZN17GameActionManager7ProcessEv \\
        --toggle-collect=_ZN10GameScreen10PreProcessEv --toggle-collect=_ZN10GameCamera12UpdateCameraEv \\
        build/opt/bench/bench_WavesTickBench --short
    scripts/tick_order.py tick.txt BINARY_NAME tick.cg > cmake/tick_functions.txt

Every sample under one of the tick's entry points counts, in any process; only functions of the
named binary are listed (the physics library is shared and keeps its own layout). The samples
miss the shortest functions; the callgrind profile (optional), which sees every function the
entry points run, adds them after the sampled ones.
"""
import re
import sys

# What the game loop runs between two draws (bench/WavesTickBench.cpp, WavesFight::Tick).
ROOTS = (
    "_ZN10GameCamera12UpdateCameraEv",
    "_ZN10GameScreen10PreProcessEv",
    "_ZN10ScreenMain6UpdateEv",
    "_ZN17GameActionManager7ProcessEv",
)
FRAME = re.compile(r"\s*[0-9a-f]+ (\S+) \((.*)\)")
HEADER = re.compile(r"^\s*\d+\s*$")


def Executed(path, binary):
    """Functions of the binary with a cost in a callgrind profile, in the file's order."""
    objects, functions, current, names = {}, {}, None, []
    # Names are given once, at an id's first use ("fn=(12) name"), and by id alone after.
    entry = re.compile(r"^(c?)(ob|fn)=\((\d+)\)(?: (.*))?")
    with open(path, errors="replace") as lines:
        for line in lines:
            match = entry.match(line)
            if not match:
                continue
            called, kind, key, name = match.groups()
            table = objects if kind == "ob" else functions
            if name:
                table[key] = name.strip()
            if called:
                continue
            if kind == "ob":
                current = objects.get(key, "")
            elif binary in (current or "") and functions.get(key, "").startswith("_Z"):
                names.append(functions[key])
    return names


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: tick_order.py PERF_SCRIPT_OUTPUT BINARY_NAME [CALLGRIND_OUT]")
    binary = sys.argv[2]
    order, seen = [], set()

    def take(chain):
        names = [name for name, _ in chain]
        rooted = [names.index(root) for root in ROOTS if root in names]
        if not rooted:
            return
        # Outermost entry point first, then its callees down to the sampled function.
        for name, dso in reversed(chain[: max(rooted) + 1]):
            if binary in dso and name[0] not in "[" and "@" not in name and name not in seen:
                seen.add(name)
                order.append(name)

    chain = None
    with open(sys.argv[1], errors="replace") as lines:
        for line in lines:
            if HEADER.match(line) or not line.strip():
                if chain:
                    take(chain)
                chain = [] if line.strip() else None
                continue
            frame = FRAME.match(line)
            if frame and chain is not None:
                chain.append((frame.group(1), frame.group(2)))
    if chain:
        take(chain)
    if len(sys.argv) == 4:
        for name in Executed(sys.argv[3], binary):
            if name not in seen:
                seen.add(name)
                order.append(name)
    sys.stdout.write("".join(name + "\n" for name in order))


if __name__ == "__main__":
    main()
