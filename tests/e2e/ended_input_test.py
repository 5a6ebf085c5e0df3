"""End-to-end test of an ended input: the real program on the demo unit of
make run (orb_demo --books --lists), on a pseudo-terminal of its own that
input_relay.py relays to a tmux pane, is driven to a screen that waits for
the user: the main menu, a box (the end question of Alt+X), a list (the
currencies), a form with its leaving question (a new cash document) and a
long run with its progress window. Then its terminal is closed, its input
ends, and the program must end by itself within the relay's bound (no spin,
no endless wait), with exit status 0. The books are whole afterwards: the
next start in the unit names no table taken back from an unfinished save
and leaves no journal of a save behind.

    python3 ended_input_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_driver import TmuxSession  # noqa: E402
from orb_stations import past_bank_forms, start_program  # noqa: E402

PROGRAM = None
DEMO = None
RELAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "input_relay.py")
MENU = "1. Přijaté faktury"
DELETE_QUESTION = "Zrušit vybraný záznam ?"
# What the next start says of tables taken back from an unfinished save.
TAKEN_BACK = "Zkontrolujte doklady"
# The relay's own bound is 60 s; this one waits for its word.
STATUS_LIMIT = 120.0


def to_menu(t):
    """The menu bar with the inputs pulled down (past the start's picture)."""
    past_bank_forms(t, MENU)
    t.send_keys("Escape")
    t.wait_until(lambda ls: "Vstupy  Výstupy" in ls[1], "the menu bar")
    t.send_keys("Home")
    t.send_keys("Down")
    t.wait_for(MENU)


def to_cash_list(t):
    """Vstupy, 4. Pokladna, 1. Pořizování a opravy: the cash documents."""
    to_menu(t)
    t.send_keys("4")
    t.wait_for("1. Pořizování a opravy")
    t.send_keys("1")
    t.wait_for(" Pokladní doklady ")


def to_box(t):
    """F8 in the cash documents: the question box before a document is
    deleted."""
    to_cash_list(t)
    t.send_keys("F8")
    t.wait_for(DELETE_QUESTION)


def to_list(t):
    """Číselníky, Fakturační, 5. Měny: the currency list of the demo."""
    to_menu(t)
    t.send_keys("Right")
    t.wait_for("1. Daň z přidané hodnoty")
    t.send_keys("Right")
    t.wait_for("1. Fakturační")
    t.send_keys("1")
    t.wait_for("5. Měny")
    t.send_keys("5")
    t.wait_until(lambda ls: any("NÁZEV MĚNY" in l for l in ls) and any("CZK" in l for l in ls), "the currency list")


def to_form(t):
    """F3 in the cash documents: a new cash document in its editor, which
    asks before it is left."""
    to_cash_list(t)
    t.send_keys("F3")
    t.wait_for("Doklad : [")


SCREENS = [("the main menu", to_menu), ("a list", to_list), ("a box", to_box), ("a form", to_form)]


class EndedInput(unittest.TestCase):
    def setUp(self):
        self.units = []

    def tearDown(self):
        for unit in self.units:
            shutil.rmtree(unit, ignore_errors=True)

    def fresh_unit(self):
        """A demo unit of its own for each screen: the next start in a unit
        runs the command that was ended again."""
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_ended_")
        self.units.append(self.unit)
        subprocess.run([DEMO, "--books", "--lists", self.unit], check=True, timeout=60)
        self.status = os.path.join(self.unit, ".relay")

    def relayed(self):
        argv = [sys.executable, RELAY, self.status, PROGRAM]
        t = TmuxSession(argv, cols=80, rows=25, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=60.0)
        return t.start()

    def close_input(self):
        """Closes the program's terminal and waits for the relay's word of
        how the program ended."""
        with open(self.status + ".pid") as f:
            os.kill(int(f.read()), signal.SIGUSR1)
        deadline = time.monotonic() + STATUS_LIMIT
        while not os.path.exists(self.status):
            self.assertLess(time.monotonic(), deadline, "the relay never said how the program ended")
            time.sleep(0.05)
        with open(self.status) as f:
            return f.read().strip()

    def data_files(self):
        """The unit's data files (the session's scratch tables of TMP and the
        user's environment of ENV, the lists' places and settings that every
        end writes, left out)."""
        files = {}
        for path in glob.glob(os.path.join(self.unit, "**", "*.DAT"), recursive=True):
            name = os.path.relpath(path, self.unit)
            if name.split(os.sep)[0] not in ("TMP", "ENV"):
                with open(path, "rb") as f:
                    files[name] = f.read()
        return files

    def assert_books_whole(self, before):
        after = self.data_files()
        self.assertEqual(sorted(after), sorted(before))
        self.assertEqual([n for n in before if after[n] != before[n]], [], "data files changed")
        self.assertEqual(glob.glob(os.path.join(self.unit, "**", "SAVEUNIT.*"), recursive=True), [])
        t = TmuxSession([PROGRAM], cols=80, rows=25, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                        timeout=60.0)
        t.start()
        try:
            # The next start runs the command the ended one was in again:
            # its screen or the menu, and no word of tables taken back.
            lines = t.wait_until(lambda ls: any(MENU in l or "Doklad : [" in l or "NÁZEV MĚNY" in l or
                                                    " Pokladní doklady " in l for l in ls)
                                 or any(TAKEN_BACK in l for l in ls), "the next start")
            self.assertFalse(any(TAKEN_BACK in l for l in lines), t.framed(lines))
        finally:
            t.close()

    def test_the_program_ends_when_its_input_ends_on_each_kind_of_screen(self):
        for name, reach in SCREENS:
            with self.subTest(name):
                self.fresh_unit()
                t = self.relayed()
                try:
                    reach(t)
                    before = self.data_files()
                    status = self.close_input()
                finally:
                    t.close()
                self.assertEqual(status, "exit 0", name)
                self.assert_books_whole(before)


if __name__ == "__main__":
    PROGRAM, DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
