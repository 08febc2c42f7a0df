#!/usr/bin/env python3
"""The floor check over small trees: what it lets through, what it fails on and what it lists."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_floors.py")
CLEAN_CMAKE = "game_area(game_app app platform)\n"


def run(files, cmake=CLEAN_CMAKE):
    with tempfile.TemporaryDirectory() as root:
        for path, text in dict(files, **{"CMakeLists.txt": cmake}).items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout


class FloorCheck(unittest.TestCase):
    def test_includes_against_the_floors(self):
        cases = [
            # (what, files, passes, a line the report must hold)
            ("down and level", {"modes/A.cpp": '#include "widgets/B.h"\n#include "modes/shared/C.h"\n',
                                "screens/title/D.h": '#include "screens/E.h"\n#include <vector>\n'}, True, None),
            ("a mode reaching a screen", {"modes/shared/A.cpp": '#include "widgets/B.h"\n  # include "screens/C.h"\n'},
             False, "modes/shared/A.cpp:2: floor modes includes screens/C.h of floor screens above it"),
            ("widgets reaching the modes", {"widgets/A.h": '#include "modes/B.h"\n'}, False, "floor widgets includes modes/B.h"),
            ("a nested floor of its own", {"net/objects/A.cpp": '#include "net/modes/B.h"\n'}, False,
             "floor net/objects includes net/modes/B.h of floor net/modes"),
            ("outside the floors", {"tests/a.cpp": '#include "store/A.h"\n', "game/G.cpp": '#include "store/A.h"\n'},
             True, None),
            ("fighters reaching the items", {"fighters/A.cpp": '#include "items/B.h"\n'}, False,
             "floor fighters includes items/B.h of floor items above it"),
        ]
        for what, files, passes, expected in cases:
            with self.subTest(what):
                code, out = run(files)
                self.assertEqual(code, 0 if passes else 1, out)
                if expected:
                    self.assertIn(expected, out)

    def test_declared_link_cycles(self):
        cases = [
            ("screens and store", "game_area_cycle(game_screens game_store)\n", False,
             "link cycle between floors screens and store"),
            ("commented out", "# game_area_cycle(game_screens game_store)\n", True, None),
            ("either order", "game_area_cycle(game_scene game_world_plugins)\n", False,
             "floors world_plugins and scene is declared"),
        ]
        for what, cmake, passes, expected in cases:
            with self.subTest(what):
                code, out = run({}, CLEAN_CMAKE + cmake)
                self.assertEqual(code, 0 if passes else 1, out)
                if expected:
                    self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
