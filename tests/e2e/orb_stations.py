"""Stations of a network for the end-to-end tests of orb_32: a station /L<n>
started in tmux in a unit folder, up to its main menu (the bank-forms
warning of the unit's first start answered); the test case on a fresh demo
unit and the runner that takes the program and the demo maker from the
command line."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from tmux_driver import TmuxSession

BANK_FORMS = "Chybí formuláře pro komunikaci s bankou"


def start_station(program, unit, number):
    """Starts station /L<number> in unit; its exit status goes to
    .status<number> in the unit. Returns the running session."""
    argv = ["sh", "-c", '"$0" /L%d; echo $? > .status%d' % (number, number), program]
    t = TmuxSession(argv, cols=80, rows=25, cwd=unit, env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=60.0)
    t.start()
    past_bank_forms(t, "1. Přijaté faktury", "the menu of station %d" % number)
    return t


def past_bank_forms(t, menu_text, what="the main menu"):
    """Waits for the main menu; a unit without the bank's data-link forms
    first shows their warning (a demo unit with books ships them), which
    is answered not to check again."""
    lines = t.wait_until(lambda ls: any(BANK_FORMS in l or menu_text in l for l in ls), what)
    if any(BANK_FORMS in l for l in lines):
        t.send_keys("Enter")
        t.wait_for("Kontrolovat formuláře i při příštím spuštění")
        t.send_keys("n")
        t.wait_until(lambda ls: any(menu_text in l for l in ls) and not any(BANK_FORMS in l for l in ls), what)


def start_asset_edition(program, unit):
    """Starts the program's asset edition (/MAJ) alone in unit, up to its
    main menu with the bank-forms warning of the unit's first start answered."""
    t = TmuxSession([program, "/MAJ"], cols=80, rows=25, cwd=unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                    timeout=60.0)
    t.start()
    past_bank_forms(t, "Majetek 17.00")
    return t


def network_unit(demo, prefix, stations=(1, 2), install_switch=None, switches=()):
    """A fresh demo unit in a temporary folder with the network files of the
    given stations (records in use not marked, as in a fresh installation);
    the caller removes the folder. Switches (name, "0" or "1") are set by the
    install_switch tool in the installation record, which every station
    then starts from."""
    unit = tempfile.mkdtemp(prefix=prefix)
    subprocess.run([demo, unit], check=True, timeout=30)
    for name, value in switches:
        subprocess.run([install_switch, unit, name, value], check=True, timeout=60)
    kinds = "$&" if switches else "$"
    for n in stations:
        for kind in kinds:
            shutil.copy(os.path.join(unit, "ORB.%sNS" % kind), os.path.join(unit, "ORB.%s%02d" % (kind, n)))
    return unit


def start_two_stations(program, unit):
    """Stations /L1 and /L2 in unit, each up to its main menu."""
    return start_station(program, unit, 1), start_station(program, unit, 2)


def close_stations(unit, *stations):
    """Ends the stations' sessions and removes the unit."""
    for t in stations:
        t.close()
    shutil.rmtree(unit, ignore_errors=True)


def protected_network_unit(demo, register_value, prefix, stations=(1, 2)):
    """network_unit with record protection switched on in its global
    register."""
    unit = network_unit(demo, prefix, stations)
    subprocess.run([register_value, unit, "SitoveProstredi", "Net_ZamykatZaznamy", "1"], check=True, timeout=30)
    return unit


def start_program(program, unit, cols=80, rows=25):
    """Starts the program alone (no network) in unit on a terminal of cols x
    rows, up to its main menu with the bank-forms warning of the unit's
    first start answered."""
    t = TmuxSession([program], cols=cols, rows=rows, cwd=unit, env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=60.0)
    t.start()
    past_bank_forms(t, "1. Přijaté faktury")
    return t


class DemoUnitTest(unittest.TestCase):
    """A test on a fresh demo unit made by orb_demo in a temporary folder
    (prefix `prefix`), removed afterwards. PROGRAM and DEMO are set by
    run_tests."""
    PROGRAM = None
    DEMO = None
    prefix = "orb_e2e_"

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix=self.prefix)
        subprocess.run([DemoUnitTest.DEMO, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)


class ProtectedUnitTest(unittest.TestCase):
    """A test of two stations on a fresh demo unit with record protection
    switched on (protected_network_unit, folder prefix `prefix`), removed
    afterwards. PROGRAM, DEMO and REGISTER_VALUE are set by
    run_protected_tests."""
    PROGRAM = None
    DEMO = None
    REGISTER_VALUE = None
    prefix = "orb_e2e_inuse_"

    def setUp(self):
        cls = ProtectedUnitTest
        self.unit = protected_network_unit(cls.DEMO, cls.REGISTER_VALUE, self.prefix)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def start_station(self, number):
        return start_station(ProtectedUnitTest.PROGRAM, self.unit, number)


def run_tests():
    """python3 X_test.py PATH/TO/orb_32 PATH/TO/orb_demo [unittest options]"""
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()


def run_protected_tests():
    """python3 X_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/register_value"""
    cls = ProtectedUnitTest
    cls.PROGRAM, cls.DEMO, cls.REGISTER_VALUE = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=sys.argv[:1])
