#!/usr/bin/env python3
"""Compares the item lines of a versus host's and a joiner's event logs.

  compare_items.py HOST_LOG JOINER_LOG [MIN_KINDS]

The host writes "itemadd ID TYPE" and "itemdrop ID TYPE" as its registry takes and drops an
item; the joiner writes "replica ID TYPE" and "replicagone ID TYPE" as its replicas come and
go. Every item the host held while the joiner was in the room must show on the joiner with
the same type within APPEAR seconds (the playback delay and a margin) of being registered
(or of the joiner's arrival), and go within VANISH seconds of the host dropping it; an item
the host still held when the joiner stopped must still be shown then. No replica may show
that the host never registered, nor show twice. Items the host held for less than SHORT
seconds may be missed (no snapshot need have carried them). With MIN_KINDS, at least that
many item types must have been compared. Prints what was compared and every fault; exit 1
on any fault."""
import sys

APPEAR = 1.0   # the playback runs about a third of a second behind; the rest is margin
VANISH = 1.0
EARLY = 0.15   # a host line is written after its frame's snapshot left, a slow frame later
SHORT = 0.1


def read(path, added, gone):
    """Per object id: [type, first time, last time or None, times shown]; and the log's
    first 'joined' time and last time."""
    objects = {}
    joined = None
    last = None
    with open(path) as log:
        for line in log:
            parts = line.split()
            if len(parts) < 3:
                continue
            t = float(parts[1])
            last = t
            if parts[2] == "joined" and joined is None:
                joined = t
            if parts[2] not in (added, gone) or len(parts) < 5:
                continue
            oid, kind = int(parts[3]), int(parts[4])
            if parts[2] == added:
                entry = objects.get(oid)
                if entry is None:
                    objects[oid] = [kind, t, None, 1]
                else:
                    entry[3] += 1
                    entry[0] = entry[0] if entry[0] == kind else -1
            elif oid in objects:
                objects[oid][2] = t
    return objects, joined, last


def compare(host_path, joiner_path):
    host, _, _ = read(host_path, "itemadd", "itemdrop")
    joiner, joined, end = read(joiner_path, "replica", "replicagone")
    faults = []
    if joined is None or end is None:
        return ["the joiner never joined"], set(), 0
    kinds = set()
    compared = 0
    for oid, (kind, added, dropped, _) in sorted(host.items()):
        expected = max(added, joined)
        # Held only before the joiner came, or registered too near its end to be due yet.
        if (dropped is not None and dropped < joined) or expected > end - APPEAR:
            continue
        shown = joiner.get(oid)
        if shown is None:
            if dropped is not None and dropped - expected < SHORT:
                continue
            faults.append(f"missing: {oid} (type {kind}) registered at {added:.3f}, never shown")
            continue
        compared += 1
        kinds.add(kind)
        skind, appeared, vanished, times = shown
        if skind != kind:
            faults.append(f"wrong type: {oid} is type {kind} on the host, {skind} on the joiner")
        if times > 1:
            faults.append(f"shown twice: {oid} (type {kind})")
        if appeared > expected + APPEAR:
            faults.append(f"late: {oid} (type {kind}) shown {appeared - expected:.3f} s after it was due")
        if appeared < added - EARLY:
            faults.append(f"early: {oid} (type {kind}) shown before the host registered it")
        if dropped is not None and dropped <= end - VANISH:
            if vanished is None or vanished > dropped + VANISH:
                faults.append(f"stuck: {oid} (type {kind}) dropped by the host at {dropped:.3f}, still shown "
                              + ("at the end" if vanished is None else f"until {vanished:.3f}"))
        if vanished is not None and (dropped is None or vanished < dropped - EARLY):
            faults.append(f"lost: {oid} (type {kind}) gone from the joiner at {vanished:.3f} while the host held it")
    for oid, (kind, appeared, _, _) in sorted(joiner.items()):
        if oid not in host:
            faults.append(f"phantom: {oid} (type {kind}) shown at {appeared:.3f}, never registered by the host")
    return faults, kinds, compared


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    faults, kinds, compared = compare(sys.argv[1], sys.argv[2])
    min_kinds = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    print(f"items: {compared} compared, {len(kinds)} types, {len(faults)} faults")
    for fault in faults[:40]:
        print(fault)
    if len(kinds) < min_kinds:
        print(f"too few types compared: {len(kinds)} of at least {min_kinds}")
        return 1
    return 1 if faults or compared == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
