#!/usr/bin/env python3
"""Fails when a fighter a phone logged jumps: two pose samples of one fighter, less than half a
second apart and after frame FROM, further apart than LIMIT world units (x and y summed).
  check_steps.py EVENT_LOG FROM LIMIT"""
import sys

last = {}
worst = 0.0
for line in open(sys.argv[1]):
    p = line.split()
    if len(p) < 6 or p[2] != "pose":
        continue
    frame, t, oid, x, y = int(p[0]), float(p[1]), int(p[3]), float(p[4]), float(p[5])
    if oid in last and t - last[oid][0] < 0.5 and frame > int(sys.argv[2]):
        worst = max(worst, abs(x - last[oid][1]) + abs(y - last[oid][2]))
    last[oid] = (t, x, y)
print(f"largest step between samples: {worst:.2f}")
sys.exit(0 if worst < float(sys.argv[3]) else 1)
