"""End-to-end test of the installer in tmux: the installation archives made
from the built programs (setup/make_dist.sh), a first installation into a
scratch folder through the entry screen (its defaults, the program folder
typed where the default would be a folder of the system, F10 and the
question) with the new unit's chart and the first year of its year-named
lists for the register, the installed orb_32 started without a terminal on a new unit in
the data folder, a second identical installation that leaves every file as
it was, and an update from SETUP.INF with /PROGRAM=, /DATA=, /EXT= and /X
that replaces the programs and forms and leaves the unit's data alone.

    python3 setup_install_test.py PATH/TO/setup
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_driver import TmuxSession, without_java_perf_data  # noqa: E402

SETUP = None
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ENV = {"ASAN_OPTIONS": "detect_leaks=0"}


def tree(root):
    """Every file below root with its checksum, and every folder."""
    out = {}
    for base, dirs, files in os.walk(root):
        for d in dirs:
            out[os.path.relpath(os.path.join(base, d), root) + "/"] = ""
        for f in files:
            path = os.path.join(base, f)
            with open(path, "rb") as fh:
                out[os.path.relpath(path, root)] = hashlib.sha256(fh.read()).hexdigest()
    return out


def listing(archive):
    """The member names lhasa lists."""
    out = subprocess.run(["lhasa", "l", archive], check=True, capture_output=True, text=True).stdout
    names = []
    lines = out.splitlines()
    first = next(i for i, l in enumerate(lines) if l.startswith("---")) + 1
    for l in lines[first:]:
        if l.startswith("---"):
            break
        names.append(l.split()[-1].upper())
    return sorted(names)


def names(folder):
    """The file names of a folder, upper-cased as lhasa's listing gives DOS names."""
    return sorted(n.upper() for n in os.listdir(folder))


class SetupInstall(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="orb_e2e_setup_")
        cls.dist = os.path.join(cls.root, "dist")
        build = os.path.dirname(os.path.dirname(os.path.abspath(SETUP)))
        subprocess.run(["sh", os.path.join(SOURCE, "setup", "make_dist.sh"), build, cls.dist],
                       check=True, timeout=300, env=without_java_perf_data())

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def install_on_screen(self, prog):
        """A first installation through the entry screen; its exit status."""
        status = os.path.join(self.root, ".status")
        argv = ["sh", "-c", '"$0"; echo $? > "$1"', os.path.join(self.dist, "setup"), status]
        home = os.path.join(self.root, "home")
        os.makedirs(home, exist_ok=True)
        with TmuxSession(argv, env=dict(ENV, HOME=home), cwd=self.root, timeout=30.0) as t:
            t.wait_for("Rozsah instalace")
            screen = t.text()
            self.assertIn("Prvn", screen)
            self.assertIn("[X]", screen)
            # The build the source does not hold is off.
            self.assertIn("( ) ORBANEX 16bit-PM", screen)
            self.assertIn("ORBANEX 32bit-WIN", screen)
            t.send_keys("Tab", "C-y")
            t.send_text(prog)
            t.send_keys("Tab")
            t.wait_until(lambda ls: any(prog + "FRM" in l or "Adresar pro data" in l for l in ls), "the data folder's note")
            t.send_keys("F10")
            t.wait_for("instalaci programu ?")
            t.send_keys("Enter")
            t.wait_for("dokon", timeout=60)
            self.assertIn("Instalace byla", t.text())
            t.send_keys("Enter")
            t.wait_until(lambda ls: t.pane_dead(), "the end of the installer")
        with open(status) as f:
            return int(f.read().strip())

    def test_alt_x_leaves_at_once(self):
        status = os.path.join(self.root, ".alt_x_status")
        argv = ["sh", "-c", '"$0" /M; echo $? > "$1"', os.path.join(self.dist, "setup"), status]
        with TmuxSession(argv, env=ENV, cwd=self.root, timeout=30.0) as t:
            t.wait_for("Rozsah instalace")
            t.send_keys("Tab")
            t.send_keys("M-x")
            t.wait_until(lambda ls: t.pane_dead(), "the end of the installer")
        with open(status) as f:
            self.assertEqual(int(f.read().strip()), 0)

    def test_install_reinstall_and_update(self):
        for a in ("ORB_32.LZH", "FRM.LZH", "DFP.LZH", "DOC.LZH", "HELP.LZH", "OLD.LZH"):
            self.assertTrue(os.path.exists(os.path.join(self.dist, a)), a)
        self.assertEqual(listing(os.path.join(self.dist, "ORB_32.LZH")), ["DEDUVUV", "ORB_32", "ORB_PRINT", "SETUP"])

        target = os.path.join(self.root, "target")
        prog = os.path.join(target, "orbanex") + "/"
        self.assertEqual(self.install_on_screen(prog), 0)
        for p in ("orb_32", "orb_print", "deduvuv", "setup"):
            self.assertTrue(os.access(os.path.join(prog, p), os.X_OK), p)
        self.assertEqual(names(os.path.join(prog, "FRM")), listing(os.path.join(self.dist, "FRM.LZH")))
        self.assertEqual(names(os.path.join(prog, "DFP")), listing(os.path.join(self.dist, "DFP.LZH")))
        self.assertEqual(names(os.path.join(prog, "DOC")), listing(os.path.join(self.dist, "DOC.LZH")))
        for d in ("LST", "MAJ"):
            self.assertTrue(os.path.isdir(os.path.join(prog, d)), d)
        self.assertFalse(os.access(os.path.join(prog, "FRM", sorted(os.listdir(os.path.join(prog, "FRM")))[0]), os.X_OK))

        # The new unit's chart and synthetic accounts, in the files without a
        # year; its register is to start the year-named lists with this year.
        for stem in ("UCET", "UCETX"):
            self.assertEqual(names(prog).count(stem + ".DAT"), 1, stem)
        year = str(time.localtime().tm_year)
        with open(os.path.join(prog, "F_GLOBAL.INI"), "rb") as f:
            self.assertEqual(f.read(), b"[FGlobal]\r\nRocniUctyOd=" + year.encode() + b"\r\n")

        # The installed program starts on a new unit in the data folder.
        run = subprocess.run([os.path.join(prog, "orb_32")], cwd=prog, env=dict(os.environ, **ENV),
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stdout.decode(errors="replace") + run.stderr.decode(errors="replace"))
        self.assertTrue(os.path.exists(os.path.join(prog, "F_GLOBAL.DAT")))
        # Its new register took the first year over (the INI went to the
        # archive): the value field follows the 35 characters of the key.
        self.assertFalse(os.path.exists(os.path.join(prog, "F_GLOBAL.INI")))
        with open(os.path.join(prog, "F_GLOBAL.DAT"), "rb") as f:
            register = f.read()
        at = register.find(b"RocniUctyOd ")
        self.assertGreater(at, 0)
        self.assertEqual(register[at + 35:at + 40], bytes([4]) + year.encode())

        # The same installation again: every file as it was.
        before = tree(target)
        self.assertEqual(self.install_on_screen(prog), 0)
        self.assertEqual(tree(target), before)

        # An update from a list: the programs and forms come new, the data stays.
        update = os.path.join(self.root, "update")
        os.makedirs(update)
        for a in ("ORB_32.LZH", "FRM.LZH"):
            shutil.copy(os.path.join(self.dist, a), update)
        with open(os.path.join(update, "SETUP.INF"), "w") as f:
            f.write("ORB_32.LZH @PROG  {the programs}\r\nFRM.LZH @DATA\\FRM\r\n")
        with open(os.path.join(prog, "orb_print"), "ab") as f:
            f.write(b"changed")
        form = os.path.join(prog, "FRM", sorted(os.listdir(os.path.join(prog, "FRM")))[0])
        with open(form, "ab") as f:
            f.write(b"changed")
        with open(os.path.join(prog, "ORB.HLP"), "ab") as f:
            f.write(b"the user's own")
        kept = {k: v for k, v in tree(target).items()
                if not k.startswith("orbanex/FRM/") and k not in ("orbanex/orb_32", "orbanex/orb_print",
                                                                  "orbanex/deduvuv", "orbanex/setup")}
        upd = subprocess.run([os.path.join(prog, "setup"), "/X", "-p=" + prog, "/D=" + prog, "/ext=" + update],
                             env=dict(os.environ, **ENV), capture_output=True, timeout=60)
        self.assertEqual(upd.returncode, 0, upd.stderr.decode(errors="replace"))
        after = tree(target)
        self.assertEqual(after["orbanex/orb_print"], before["orbanex/orb_print"])
        self.assertEqual(after[os.path.relpath(form, target)], before[os.path.relpath(form, target)])
        for k, v in kept.items():
            self.assertEqual(after.get(k), v, k)


if __name__ == "__main__":
    SETUP = sys.argv.pop(1)
    unittest.main()
