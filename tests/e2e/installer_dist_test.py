"""End-to-end test of the installation archives and the installer from a
build: setup/make_dist.sh makes ORB_32.LZH (the four programs), DFP.LZH (the
printer definitions), UCET.LZH and UCETX.LZH (the chart of accounts and its
synthetic accounts a new unit starts with), SETUP.INF and the installer in a
scratch folder; lhasa lists the archives. The installer from there, with /EXT=, /PROGRAM=, /DATA=
and /X, installs into a scratch folder: the programs byte for byte with
execute permission, the definitions below the data folder; the installed
orb_32 starts (its switch help). A second run leaves every file as it was;
an update whose SETUP.INF lists only the program archive replaces a damaged
program and leaves a changed data file alone.

    python3 installer_dist_test.py BUILD_DIR SOURCE_DIR
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_driver import without_java_perf_data  # noqa: E402

BUILD = None
SOURCE = None
PROGRAMS = ["orb_32", "orb_print", "deduvuv", "setup"]


def tree(folder):
    """path -> (sha256, mode) of every file below folder."""
    out = {}
    for base, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, folder)] = (hashlib.sha256(f.read()).hexdigest(), os.stat(path).st_mode)
    return out


class InstallerDist(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="orb_e2e_dist_")
        self.dist = os.path.join(self.root, "dist")
        subprocess.run(["sh", os.path.join(SOURCE, "setup", "make_dist.sh"), BUILD, self.dist], check=True,
                       timeout=120, capture_output=True, env=without_java_perf_data())
        self.prog = os.path.join(self.root, "inst", "prog")
        self.data = os.path.join(self.root, "inst", "data")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def install(self):
        r = subprocess.run([os.path.join(self.dist, "setup"), "/EXT=" + self.dist, "/PROGRAM=" + self.prog,
                            "/DATA=" + self.data, "/X"], stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                           env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return r.returncode, r.stdout.decode("utf-8", "replace")

    def test_the_archives_install_again_the_same_and_an_update_keeps_the_data(self):
        listing = subprocess.run(["lhasa", "l", os.path.join(self.dist, "ORB_32.LZH")], capture_output=True,
                                 check=True, timeout=30).stdout.decode()
        for p in PROGRAMS:
            self.assertIn(p, listing.lower())
        listing = subprocess.run(["lhasa", "l", os.path.join(self.dist, "DFP.LZH")], capture_output=True,
                                 check=True, timeout=30).stdout.decode()
        self.assertIn("pn_epson.dfp", listing.lower())
        # A new unit's chart: the record files without a year, holding the
        # accounts (311000 customers, 321000 suppliers) and the synthetic
        # accounts above them.
        for stem, probe in (("UCET", b"311000"), ("UCETX", b"321   ")):
            archive = os.path.join(self.dist, stem + ".LZH")
            listing = subprocess.run(["lhasa", "l", archive], capture_output=True, check=True,
                                     timeout=30).stdout.decode().lower()
            self.assertIn(stem.lower() + ".dat", listing)
            self.assertIn(stem.lower() + ".ix", listing)
            out = os.path.join(self.root, "x_" + stem)
            os.makedirs(out)
            subprocess.run(["lhasa", "xw=" + out, archive], capture_output=True, check=True, timeout=30)
            # lhasa writes the names of a generic archive in lower case.
            with open(os.path.join(out, stem.lower() + ".dat"), "rb") as f:
                self.assertIn(probe, f.read(), stem)

        code, out = self.install()
        self.assertEqual(code, 0, out)
        self.assertIn("Hotovo, reinstalace ukončena", out)
        for p in PROGRAMS:
            path = os.path.join(self.prog, p)
            self.assertTrue(os.access(path, os.X_OK), p)
            with open(path, "rb") as a, open(os.path.join(BUILD, "apps", p), "rb") as b:
                self.assertEqual(a.read(), b.read(), p)
        with open(os.path.join(self.data, "DFP", "PN_EPSON.DFP"), "rb") as a, \
                open(os.path.join(SOURCE, "print", "definitions", "PN_EPSON.DFP"), "rb") as b:
            self.assertEqual(a.read(), b.read())
        self.assertFalse(os.access(os.path.join(self.data, "DFP", "PN_EPSON.DFP"), os.X_OK))
        # The installed program starts: its switch help ends it with 601 (89).
        r = subprocess.run([os.path.join(self.prog, "orb_32"), "/?"], stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=60, cwd=self.root, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.assertEqual(r.returncode, 89, r.stdout + r.stderr)

        first = tree(os.path.join(self.root, "inst"))
        code, out = self.install()
        self.assertEqual(code, 0, out)
        self.assertEqual(tree(os.path.join(self.root, "inst")), first)

        # The update: the program archive alone; a damaged program comes back,
        # a changed definition stays as the user left it.
        with open(os.path.join(self.prog, "orb_print"), "wb") as f:
            f.write(b"damaged")
        changed = os.path.join(self.data, "DFP", "HTML.DFP")
        with open(changed, "ab") as f:
            f.write(b"; the user's own line\r\n")
        with open(changed, "rb") as f:
            kept = f.read()
        with open(os.path.join(self.dist, "SETUP.INF"), "w") as f:
            f.write("ORB_32.LZH @PROG\r\n")
        code, out = self.install()
        self.assertEqual(code, 0, out)
        with open(os.path.join(self.prog, "orb_print"), "rb") as a, open(os.path.join(BUILD, "apps", "orb_print"),
                                                                          "rb") as b:
            self.assertEqual(a.read(), b.read())
        with open(changed, "rb") as f:
            self.assertEqual(f.read(), kept)


if __name__ == "__main__":
    BUILD, SOURCE = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
