"""make run as a new user meets it: it builds only the programs it runs (the
program, the demo maker and the print helper the program prints through),
and the program's ordinary refusals (a wrong password, a refused station,
the switch help, a backup running) are the program's answer, not a failure
of make; any other end is.

    python3 make_run_test.py SOURCE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
# The demo maker of make run asks for the demo's books and filled lists and
# notes the rest of its arguments (folder, station) in the folder.
DEMO_MAKER = ('[ "$1" = --books ] && [ "$2" = --lists ] || exit 7; shift 2; mkdir -p "$1" && '
              'echo "$@" > "$1/.demo_args"')


class MakeRun(unittest.TestCase):
    def setUp(self):
        self.build = tempfile.mkdtemp(prefix="orb_make_run_")
        self.demo = os.path.join(self.build, "demo")
        os.makedirs(os.path.join(self.build, "apps"))

    def tearDown(self):
        shutil.rmtree(self.build, ignore_errors=True)

    def program(self, name, body):
        path = os.path.join(self.build, "apps", name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, 0o755)

    def make(self, *args):
        env = dict(os.environ)
        env.pop("MAKEFLAGS", None)
        env.pop("MFLAGS", None)
        return subprocess.run(["make", "--no-print-directory", "-C", SOURCE, *args, "RUN_BUILD=" + self.build,
                               "DEMO=" + self.demo], capture_output=True, env=env, timeout=60)

    def test_builds_only_the_programs_it_runs(self):
        r = self.make("-n", "run")
        out = r.stdout.decode()
        builds = [l for l in out.splitlines() if "cmake --build" in l]
        self.assertEqual(len(builds), 1, out)
        self.assertTrue(builds[0].rstrip().endswith("--target orb_32 orb_demo orb_print"), builds[0])

    def test_ordinary_refusals_are_the_programs_answer(self):
        # The demo maker notes its arguments, the program ends with the code
        # given and says it, as orb_32 does, on one line.
        self.program("orb_demo", DEMO_MAKER)
        for status, fails in ((0, False), (244, False), (248, False), (247, False), (89, False), (94, False),
                              (1, True), (9, True), (133, True)):
            with self.subTest(status=status):
                self.program("orb_32", 'echo "$@" > .program_args; echo "Orbanex: end code %d" >&2; exit %d'
                             % (status, status))
                r = self.make("run-built")
                self.assertEqual(r.returncode != 0, fails, r.stderr.decode())
                if not fails:
                    self.assertNotIn("Error", r.stderr.decode())
                with open(os.path.join(self.demo, ".program_args")) as f:
                    self.assertEqual(f.read().strip(), "/L1")  # the first station of a network unit
                with open(os.path.join(self.demo, ".demo_args")) as f:
                    self.assertEqual(f.read().split()[1:], ["1"])

    def test_a_second_station_and_the_single_station(self):
        self.program("orb_demo", DEMO_MAKER)
        self.program("orb_32", 'echo "$@" > .program_args')
        self.assertEqual(self.make("run-built", "STATION=2").returncode, 0)
        with open(os.path.join(self.demo, ".program_args")) as f:
            self.assertEqual(f.read().strip(), "/L2")
        self.assertEqual(self.make("run-built", "STATION=").returncode, 0)
        with open(os.path.join(self.demo, ".program_args")) as f:
            self.assertEqual(f.read().strip(), "")


if __name__ == "__main__":
    SOURCE = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1])
