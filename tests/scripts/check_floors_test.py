#!/usr/bin/env python3
"""The floor check over small trees: what it lets through, what it fails on and what it lists.

Each way a crossing could slip past the check is a scratch tree that must fail it; the last
case builds a scratch project with the game's own CMake functions, since only a link sees a
call upward through a bare declaration.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
SCRIPT = os.path.join(REPO, "scripts", "check_floors.py")
CLEAN_CMAKE = "game_area(game_app app platform)\n"
FLOOR_LIBS = (
    "game_area(game_app app platform)\n"
    "game_area(game_widgets widgets game_app)\n"
    "game_area(game_modes modes game_widgets game_app)\n"
    "game_area(game_screens screens game_modes game_widgets game_app)\n"
    "game_area(game_store store game_screens game_app)\n"
    "game_area(game_net net game_store)\n"
)
# A header for the trees' includes to find: includes in angle brackets resolve only to files.
TARGETS = {"screens/C.h": "", "net/B.h": "", "scene/maps/Limits.h": "", "tools/src/Parser.h": "",
           "bench/Arena.h": "", "game/Wiring.h": "", "modes/B.h": ""}


def write_tree(root, files):
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as out:
            out.write(text)


def run(files, cmake=CLEAN_CMAKE):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, dict(TARGETS, **dict(files, **{"CMakeLists.txt": cmake})))
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout


class FloorCheck(unittest.TestCase):
    def check(self, cases, cmake=None):
        for what, files, passes, expected in cases:
            with self.subTest(what):
                code, out = run(files) if cmake is None else run(files, cmake)
                self.assertEqual(code, 0 if passes else 1, out)
                if expected:
                    self.assertIn(expected, out)

    def test_includes_against_the_floors(self):
        self.check([
            # (what, files, passes, a line the report must hold)
            ("down and level", {"modes/A.cpp": '#include "widgets/B.h"\n#include "modes/shared/C.h"\n',
                                "screens/title/D.h": '#include "screens/E.h"\n#include <vector>\n'}, True, None),
            ("a mode reaching a screen", {"modes/shared/A.cpp": '#include "widgets/B.h"\n  # include "screens/C.h"\n'},
             False, "modes/shared/A.cpp:2: floor modes includes screens/C.h of floor screens above it"),
            ("widgets reaching the modes", {"widgets/A.h": '#include "modes/B.h"\n'}, False, "floor widgets includes modes/B.h"),
            ("a nested floor of its own", {"net/objects/A.cpp": '#include "net/modes/B.h"\n'}, False,
             "floor net/objects includes net/modes/B.h of floor net/modes"),
            ("the transport on the platform alone",
             {"net/transport/A.cpp": '#include "platform/B.h"\n#include "net/transport/C.h"\n#include "app/D.h"\n',
              "platform/B.h": "", "net/transport/C.h": "", "app/D.h": ""}, False,
             "net/transport/A.cpp:3: floor net/transport includes app/D.h of floor app which it may not reach"),
            ("the replication on the transport", {"net/replication/A.cpp": '#include "net/transport/C.h"\n',
                                                  "net/transport/C.h": ""}, True, None),
            ("outside the floors", {"tests/a.cpp": '#include "store/A.h"\n'}, True, None),
            ("fighters reaching the items", {"fighters/A.cpp": '#include "items/B.h"\n'}, False,
             "floor fighters includes items/B.h of floor items above it"),
            ("a fighter's body reaching its plug-ins", {"fighters/body/A.cpp": '#include "fighters/plugins/B.h"\n'},
             False, "floor fighters/body includes fighters/plugins/B.h of floor fighters/plugins above it"),
            ("a plug-in reading a bot's control", {"fighters/plugins/A.cpp": '#include "fighters/control/B.h"\n',
                                                   "fighters/control/B.h": ""}, True, None),
            ("a control reaching a skill", {"fighters/control/A.cpp": '#include "fighters/skills/B.h"\n',
                                            "fighters/skills/B.h": ""}, False,
             "floor fighters/control includes fighters/skills/B.h of floor fighters/skills which it may not reach"),
            ("commented out", {"modes/A.cpp": '// #include "screens/C.h"\n/* #include "screens/C.h"\n */\n'}, True, None),
            ("a system header that shares a floor's name", {"platform/A.cpp": "#include <net/if.h>\n"}, True, None),
            ("up and back within a floor", {"modes/shared/A.cpp": '#include "../B.h"\n'}, True, None),
        ])

    def test_every_way_around_the_check_fails_it(self):
        self.check([
            ("angle brackets", {"modes/A.cpp": "#include <screens/C.h>\n"}, False,
             "modes/A.cpp:1: floor modes includes screens/C.h of floor screens above it"),
            ("a path up and over", {"modes/shared/A.cpp": '#include "../../screens/C.h"\n'}, False,
             "floor modes includes ../../screens/C.h (screens/C.h) of floor screens above it"),
            ("a path up and over to a file not there", {"modes/A.cpp": '#include "../store/Gone.h"\n'}, False,
             "floor modes includes ../store/Gone.h (store/Gone.h) of floor store above it"),
            ("through a macro", {"modes/A.cpp": '#define WHERE "screens/C.h"\n#include WHERE\n'}, False,
             "modes/A.cpp:2: floor modes includes through a macro (WHERE)"),
            ("split over two lines", {"modes/A.cpp": '#include \\\n  "screens/C.h"\n'}, False,
             "modes/A.cpp:1: floor modes includes screens/C.h"),
            ("from tools/ into the game", {"tools/src/A.cpp": '#include "net/B.h"\n'}, False,
             "floor tools includes net/B.h of floor net which it may not reach"),
            ("a game floor reaching tools/", {"modes/A.cpp": '#include "tools/src/Parser.h"\n'}, False,
             "floor modes includes tools/src/Parser.h of floor tools which it may not reach"),
            ("a game floor reaching bench/", {"store/A.cpp": "#include <bench/Arena.h>\n"}, False,
             "floor store includes bench/Arena.h of floor bench"),
            ("a game floor reaching the top", {"screens/A.cpp": '#include "game/Wiring.h"\n'}, False,
             "floor screens includes game/Wiring.h of floor game"),
            ("through a header in no floor", {"modes/A.cpp": '#include "tests/support/Helper.h"\n',
                                               "tests/support/Helper.h": '#include "screens/C.h"\n'}, False,
             "floor modes includes tests/support/Helper.h which is in no floor"),
            ("fuzz/ reaching bench/", {"fuzz/a_fuzz.cpp": '#include "bench/Arena.h"\n'}, False,
             "floor fuzz includes bench/Arena.h of floor bench"),
        ])

    def test_what_tools_bench_and_fuzz_may_include(self):
        self.check([
            ("tools reading the map limits", {"tools/src/A.cpp": '#include "scene/maps/Limits.h"\n#include "src/Parser.h"\n'},
             True, None),
            ("bench and fuzz on the whole game", {"bench/A.cpp": '#include "game/Wiring.h"\n#include "net/B.h"\n',
                                                  "fuzz/a_fuzz.cpp": '#include "tools/src/Parser.h"\n'}, True, None),
            ("the top on every floor", {"game/A.cpp": '#include "net/B.h"\n'}, True, None),
        ])

    def test_link_lines(self):
        cases = [
            ("down only", FLOOR_LIBS + "target_link_libraries(game_screens PRIVATE game_app)\n", True, None),
            ("a floor naming one above", FLOOR_LIBS.replace("game_area(game_modes modes game_widgets",
                                                            "game_area(game_modes modes game_screens game_widgets"),
             False, "CMakeLists.txt:3: floor modes links game_screens, which brings floor screens above it"),
            ("a later link line over two lines", FLOOR_LIBS + "target_link_libraries(game_widgets PUBLIC\n  game_store)\n",
             False, "CMakeLists.txt:8: floor widgets links game_store, which brings floor store above it"),
            ("through a library of no floor", FLOOR_LIBS + "add_library(everything INTERFACE)\n"
             "target_link_libraries(everything INTERFACE game_net)\ntarget_link_libraries(game_app PUBLIC everything)\n",
             False, "floor app links everything, which brings floor net above it"),
            ("through every area at once", FLOOR_LIBS + "target_link_libraries(game_widgets PUBLIC ${GAME_AREAS})\n",
             False, "floor widgets links game_net, which brings floor net above it"),
            ("a commented-out link", FLOOR_LIBS + "# target_link_libraries(game_app PUBLIC game_net)\n", True, None),
        ]
        for what, cmake, passes, expected in cases:
            with self.subTest(what):
                code, out = run({}, cmake)
                self.assertEqual(code, 0 if passes else 1, out)
                if expected:
                    self.assertIn(expected, out)

    def test_link_lines_of_the_tools(self):
        tools = "add_library(asset_tool_lib STATIC a.cpp)\ntarget_link_libraries(asset_tool_lib PUBLIC {})\n"
        for what, linked, passes in [("the tools on their own", "PNG::PNG", True), ("the tools on the game", "game_net", False)]:
            with self.subTest(what):
                code, out = run({"tools/CMakeLists.txt": tools.format(linked)}, FLOOR_LIBS)
                self.assertEqual(code, 0 if passes else 1, out)
                if not passes:
                    self.assertIn("tools/CMakeLists.txt:2: floor tools links game_net", out)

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


@unittest.skipUnless(shutil.which("cmake") and (shutil.which("c++") or shutil.which("g++")), "no cmake or compiler")
class FloorLinks(unittest.TestCase):
    """A scratch project on the game's own game_area: each floor's library is linked alone."""

    def build(self, fighters_source):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "CMakeLists.txt": "cmake_minimum_required(VERSION 3.16)\nproject(FloorScratch CXX)\n"
                                  "find_package(Threads REQUIRED)\n"
                                  f"include({os.path.abspath(os.path.join(REPO, 'cmake', 'GameTargets.cmake'))})\n"
                                  "game_area(game_fighters fighters)\ngame_area(game_items items game_fighters)\n",
                "fighters/Body.cpp": fighters_source,
                "items/Sword.cpp": "int SwordDamage() { return 3; }\nint BodyHealth();\n"
                                   "int SwordOnBody() { return BodyHealth() - SwordDamage(); }\n",
            })
            build = os.path.join(root, "build")
            configure = subprocess.run(["cmake", "-S", root, "-B", build], capture_output=True, text=True, timeout=120)
            self.assertEqual(configure.returncode, 0, configure.stdout + configure.stderr)
            done = subprocess.run(["cmake", "--build", build, "-j", "2"], capture_output=True, text=True, timeout=240)
            return done.returncode, done.stdout + done.stderr

    def test_a_call_upward_through_a_declaration_fails_to_link(self):
        cases = [
            ("down only", "int BodyHealth() { return 10; }\n", True),
            ("upward through a declaration", "int SwordDamage();\nint BodyHealth() { return 10 - SwordDamage(); }\n", False),
        ]
        for what, source, passes in cases:
            with self.subTest(what):
                code, out = self.build(source)
                self.assertEqual(code == 0, passes, out)
                if not passes:
                    self.assertIn("game_fighters_floor_link", out)
                    self.assertIn("SwordDamage", out)


if __name__ == "__main__":
    unittest.main()
