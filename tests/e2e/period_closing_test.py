"""End-to-end test of the period closing in tmux on a fresh unit: the first
monthly processing of 03-24 stops with the advice to close 02-24; closing
02-24 as it says (command 390) makes the opening state of 03-24, whose
processing then runs; closing 03-24 moves to 04-24, which has its opening
state and is processed without documents. A demo unit as make run makes it
has the opening state of its first period, which is processed at once.

    python3 period_closing_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import start_program  # noqa: E402

PROGRAM = None
DEMO = None
OVERVIEW = "Přehled o zpracování dat podle období"


class PeriodClosing(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_closing_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def opening_state(self, suffix):
        return os.path.join(self.unit, "DATA" + suffix, "!_ZALOHA", "SAL_" + suffix + ".DAT")

    @staticmethod
    def to_bar(t):
        """Escape until no pull-down hangs below the menu bar."""
        for _ in range(5):
            if "┌" not in t.screen()[2]:
                return
            before = t.screen()
            t.send_keys("Escape")
            t.wait_until(lambda ls, b=before: ls[1:-1] != b[1:-1], "a pull-down closed")
        raise AssertionError("the menu bar was not reached:\n" + t.framed(t.screen()))

    def pull_down(self, t, item):
        """The pull-down of the bar that holds the item (the bar opens the
        one it remembers; Right walks on to the next)."""
        self.to_bar(t)
        t.send_keys("Down")
        t.wait_until(lambda ls: "┌" in ls[2], "a pull-down")
        for _ in range(8):
            if any(item in l for l in t.screen()):
                return
            before = t.screen()[2]
            t.send_keys("Right")
            t.wait_until(lambda ls, b=before: ls[2] != b and "┌" in ls[2], "the next pull-down")
        raise AssertionError("no pull-down holds " + item)

    def outputs(self, t):
        """The pull-down Výstupy."""
        self.pull_down(t, "5. Účetnictví")

    def set_period(self, t, typed, shown):
        """Nastavení, 1. Období: the period typed, saved with F2."""
        self.pull_down(t, "1. Období")
        t.send_keys("1")
        t.wait_for("Účetní období : ")
        t.send_text(typed)
        t.send_keys("F2")
        t.wait_until(lambda ls: "Období [%s]" % shown in ls[0], "the period " + shown)

    def close_period(self, t, shown, next_shown):
        """Výstupy, 5. Účetnictví, 9. Uzavření období, 1. Uzavření období."""
        self.outputs(t)
        t.send_keys("5")
        t.wait_for("9. Uzavření období")
        t.send_keys("9")
        t.wait_for("3. Stav zpracování období")
        t.send_keys("1")
        t.wait_for("Uzavření účetního období %s" % shown)
        t.send_keys("a")
        t.wait_for("Bylo provedeno převedení dat na období [%s]" % next_shown)
        t.send_keys("Enter")
        t.wait_until(lambda ls: "Období [%s]" % next_shown in ls[0], "the period " + next_shown)

    def process(self, t, shown):
        """Výstupy, 5. Účetnictví, 1. Zpracování dat: the current period."""
        self.outputs(t)
        t.send_keys("5")
        t.wait_for("1. Zpracování dat")
        t.send_keys("1")
        t.wait_for(OVERVIEW)
        t.wait_for("1. Zpracovat data z aktuálního období [%s]" % shown)
        t.send_keys("Enter")

    @staticmethod
    def processed(t):
        """The run's overview window names the saldokonto's step (a run
        stopped by the missing opening state has none); a key closes it,
        Esc leaves the protocol and the period overview."""
        t.wait_for("Průběh zpracování dat")
        lines = t.wait_for("Stiskněte jakoukoliv klávesu")
        assert any("Saldokonto - zpracování" in l for l in lines), t.framed(lines)
        t.send_keys("Enter")
        t.wait_until(lambda ls: not any("Průběh zpracování dat" in l for l in ls), "the run's window closed")
        for _ in range(5):
            if any(OVERVIEW in l for l in t.screen()):
                break
            before = t.screen()
            t.send_keys("Escape")
            t.wait_until(lambda ls, b=before: ls[1:-1] != b[1:-1], "the protocol closed")
        t.wait_for(OVERVIEW)
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any(OVERVIEW in l for l in ls), "the overview closed")

    def test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state(self):
        t = start_program(PROGRAM, self.unit)
        try:
            self.set_period(t, "0324", "03-2024")
            self.process(t, "03-2024")
            t.wait_for("Chybí počáteční stav saldokonta")
            t.send_keys("Enter")
            lines = t.wait_for("zrušte uzávěrku za [03-24].")
            self.assertTrue(any("Uzavřete období [02-24]" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("zrušte uzávěrku" in l for l in ls), "the advice closed")
            t.wait_for(OVERVIEW)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(OVERVIEW in l for l in ls), "the overview closed")
            self.assertFalse(os.path.exists(self.opening_state("0324")))

            # The advice: the empty 02-24 closed.
            self.set_period(t, "0224", "02-2024")
            self.close_period(t, "02-2024", "03-2024")
            self.assertTrue(os.path.exists(self.opening_state("0324")))
            self.process(t, "03-2024")
            self.processed(t)

            # March closed: April has its opening state and is processed.
            self.close_period(t, "03-2024", "04-2024")
            self.assertTrue(os.path.exists(self.opening_state("0424")))
            self.process(t, "04-2024")
            self.processed(t)
        finally:
            t.close()


class DemoUnitFirstProcessing(PeriodClosing):
    def test_the_demo_units_first_period_is_processed_at_once(self):
        t = start_program(PROGRAM, self.unit)
        try:
            today = time.localtime()
            self.assertTrue(os.path.exists(self.opening_state("%02d%02d" % (today.tm_mon, today.tm_year % 100))))
            self.process(t, "%02d-%04d" % (today.tm_mon, today.tm_year))
            self.processed(t)
        finally:
            t.close()

    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None


if __name__ == "__main__":
    PROGRAM, DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
