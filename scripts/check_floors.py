#!/usr/bin/env python3
"""Fails when a floor of the game reaches a floor above it, by an include or by a link line.

The floors, from the bottom: each may include its own headers and those of the floors below.
A folder inside a floor belongs to that floor unless it is listed as a floor of its own.
The game's top (game/) stands on every floor; the asset tools (tools/), the benchmarks (bench/)
and the fuzz targets (fuzz/) are floors of their own beside it, and no game floor reaches them.

Includes are read in both forms ("..." and <...>) and resolved the way the compiler finds them
(beside the including file first, then from the root), so "../" and angle brackets change
nothing; an include through a macro is refused, since no reader can tell where it leads.
Every CMakeLists.txt and *.cmake is read too: a floor's library may link only libraries of the
floors it may include. The build adds the third guard: each floor's library is linked alone with
its declared floors into a small program, so a call upward through a bare declaration fails
to link (cmake/GameTargets.cmake).
Usage: check_floors.py [ROOT]   (prints every crossing; exit 1 if any)
"""
import os
import re
import sys

FLOORS = [
    "platform",
    "app",
    "fighters/physics",
    "fighters/held",
    "fighters/body",
    "fighters/skills",
    "fighters/control",
    "fighters/plugins",
    "fighters/factories",
    "fighters",
    "items",
    "world_plugins",
    "scene",
    "widgets",
    "modes",
    "screens",
    "store",
    "net/transport",
    "net/pictures",
    "net/replication",
    "net/dialog",
    "net",
    "net/objects",
    "net/lobby",
    "net/modes",
]
RANK = {name: i for i, name in enumerate(FLOORS)}

# What each floor may include and link: the game floors everything below them; the others by name.
ALLOWED = {name: set(FLOORS[: i + 1]) for i, name in enumerate(FLOORS)}
# The LAN transport (codec, frames, channels, the sockets' use, the interface choice) stands on
# the platform alone, so the wire can be built and tested without the game above it.
ALLOWED["net/transport"] = {"platform", "net/transport"}
# The picture transfer (a raw stream of pixels on its own port) needs the sockets and the ports
# alone, so it stands on the transport and the platform.
ALLOWED["net/pictures"] = {"platform", "net/transport", "net/pictures"}
# A fighter's controls and its skills both stand on its body; neither reaches the other.
ALLOWED["fighters/control"] = ALLOWED["fighters/control"] - {"fighters/skills"}
ALLOWED["game"] = set(FLOORS) | {"game"}
# The asset generator reads the pixel order (app/) and the map limits (scene/) from the game's
# headers, and links no game library: the link check holds it to headers and what it compiles in.
ALLOWED["tools"] = set(FLOORS[: RANK["scene"] + 1]) | {"tools"}
ALLOWED["bench"] = ALLOWED["game"] | {"bench"}
ALLOWED["fuzz"] = ALLOWED["game"] | {"tools", "fuzz"}
ALL_FLOORS = sorted(ALLOWED, key=len)
# Include folders beyond the root that a floor's own build adds.
EXTRA_INCLUDE_DIRS = {"tools": ["tools"], "fuzz": ["tools"]}

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
DIRECTIVE = re.compile(r"^\s*#\s*(include|include_next|import)\b\s*(.*)$")
CMAKE_COMMAND = re.compile(r"\b(game_area|target_link_libraries|add_library|add_executable)\s*\(", re.I)
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_.:+-]*")


def floor_of(path):
    """The deepest floor whose folder holds path (relative to the root), or None outside them."""
    best = None
    for name in ALL_FLOORS:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def above(own, target):
    return own in RANK and target in RANK and RANK[target] > RANK[own]


def describe(own, target):
    return "above it" if above(own, target) else "which it may not reach"


def strip_comments(text):
    """The text with every comment blanked out; newlines stay, so line numbers hold."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i : j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(" " + "\n" * text.count("\n", i, j))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def logical_lines(text):
    """(first line number, line) with backslash continuations joined."""
    lines = text.split("\n")
    number = 0
    while number < len(lines):
        start, line = number + 1, lines[number]
        while line.endswith("\\") and number + 1 < len(lines):
            number += 1
            line = line[:-1] + lines[number]
        yield start, line
        number += 1


def resolve(root, rel, written, quoted):
    """Where an include leads, relative to the root; None when it leaves the tree."""
    here = os.path.dirname(rel)
    own = floor_of(rel)
    if os.path.isabs(written):
        candidates = [os.path.relpath(written, root)]
    else:
        bases = ([here] if quoted else []) + [""] + EXTRA_INCLUDE_DIRS.get(own, [])
        candidates = [os.path.normpath(os.path.join(base, written)) for base in bases]
        found = [c for c in candidates if os.path.isfile(os.path.join(root, c))]
        if found:
            candidates = found
        elif not quoted:
            return None  # a system header: no folder of the tree holds it
        elif written.startswith(("./", "../")):
            candidates = [os.path.normpath(os.path.join(here, written))]
        else:
            candidates = [os.path.normpath(written)]
    path = candidates[0].replace(os.sep, "/")
    return None if path.startswith("../") or path == ".." else path


def check_includes(root, rel, bad):
    own = floor_of(rel)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as source:
        text = strip_comments(source.read())
    for number, line in logical_lines(text):
        match = DIRECTIVE.match(line)
        if not match:
            continue
        argument = match.group(2).strip()
        form = re.match(r'"([^"]*)"|<([^>]*)>', argument)
        if not form:
            bad.append(f"{rel}:{number}: floor {own} includes through a macro ({argument}); "
                       "name the header in quotes or angle brackets")
            continue
        written = form.group(1) if form.group(1) is not None else form.group(2)
        path = resolve(root, rel, written, form.group(1) is not None)
        target = floor_of(path) if path else None
        if target is None and path is not None and (path.startswith("tests/") or os.path.isfile(os.path.join(root, path))):
            # A header in no floor (the tests' helpers, the root) could include anything on its behalf.
            bad.append(f"{rel}:{number}: floor {own} includes {written} which is in no floor")
            continue
        if target is None or target in ALLOWED[own]:
            continue
        shown = written if path == written else f"{written} ({path})"
        bad.append(f"{rel}:{number}: floor {own} includes {shown} of floor {target} {describe(own, target)}")


def cmake_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
        for name in sorted(files):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def cmake_calls(text):
    """(command, first argument, [(word, line number)] of the rest) for the commands read here."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in CMAKE_COMMAND.finditer(text):
        depth, i = 1, match.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        arguments = text[match.end() : i - 1]
        first = arguments.split()[0] if arguments.split() else ""
        start = match.end() + arguments.find(first) + len(first)
        words = [(word.group(0), text.count("\n", 0, word.start()) + 1)
                 for word in WORD.finditer(text, start, i - 1)]
        yield match.group(1).lower(), first, words


def check_links(root, bad):
    floor_of_target = {}
    links = {}  # target -> [(linked word, file, line)]
    areas = []
    for rel in cmake_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as cmake:
            text = cmake.read()
        folder_floor = floor_of(os.path.dirname(rel))
        for command, target, words in cmake_calls(text):
            if not target or "$" in target:
                continue
            if command == "game_area":
                if words:
                    floor_of_target[target] = floor_of(words[0][0])
                rest = words[1:]
            elif command in ("add_library", "add_executable"):
                if folder_floor is not None:
                    floor_of_target.setdefault(target, folder_floor)
                continue
            else:
                rest = words
            if command == "game_area":
                areas.append(target)
            links.setdefault(target, []).extend((word, rel, line) for word, line in rest)
    # ${GAME_AREAS} names every library that game_area made.
    for target, linked in links.items():
        links[target] = [(area, rel, line) for word, rel, line in linked
                         for area in (areas if word == "GAME_AREAS" else [word])]

    reach = {}

    def reached(target, visiting=()):
        """Every floor a target brings into a link, itself included."""
        if target in reach:
            return reach[target]
        if target in visiting:
            return set()
        floors = {floor_of_target[target]} if floor_of_target.get(target) else set()
        for word, _, _ in links.get(target, []):
            if word in floor_of_target or word in links:
                floors |= reached(word, visiting + (target,))
        reach[target] = floors
        return floors

    for target, linked in sorted(links.items()):
        own = floor_of_target.get(target)
        if own is None:
            continue
        for word, rel, line in linked:
            if word == target or (word not in floor_of_target and word not in links):
                continue
            wrong = sorted(reached(word) - ALLOWED[own], key=lambda f: (RANK.get(f, len(RANK)), f))
            if wrong:
                bad.append(f"{rel}:{line}: floor {own} links {word}, which brings floor {wrong[-1]} "
                           f"{describe(own, wrong[-1])}")

    path = os.path.join(root, "CMakeLists.txt")
    if not os.path.isfile(path):
        return
    with open(path, encoding="utf-8") as cmake:
        for number, line in enumerate(cmake, 1):
            if not re.search(r"game_area_cycle\s*\(", line) or line.lstrip().startswith("#"):
                continue
            cycle = re.search(r"game_area_cycle\s*\(\s*game_(\w+)\s+game_(\w+)", line)
            pair = tuple(sorted(cycle.groups(), key=lambda f: RANK.get(f, -1))) if cycle else ("?", "?")
            message = f"CMakeLists.txt:{number}: a link cycle between floors {pair[0]} and {pair[1]} is declared"
            bad.append(message)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    bad = []
    for top in sorted({f.split("/")[0] for f in ALLOWED}):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    check_includes(root, os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"), bad)
    check_links(root, bad)
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} include(s) or link(s) against the floors, bottom to top: {', '.join(FLOORS)}; "
              "then game; tools, bench and fuzz beside it")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
