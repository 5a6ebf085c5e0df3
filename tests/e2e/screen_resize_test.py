"""End-to-end test of terminal resizes: the program started in tmux at
80x25, 100x30 and 132x43 is resized to each other size (and to 94x60) in
the main menu with its pull-down open, in the cash document editor (an
entry form), in the question on leaving it (a message box) and in the list
of cash documents. With no key pressed the whole screen stands at once at
the new size: the status line on the first row with its clock still
ticking, the key hints on the bottom rows, and what the menu, the
form, the box or the list shows. The screen follows the terminal between
80x25 and 94x60; a larger terminal shows it in its top left corner with the
rest blank.

    python3 screen_resize_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accounting_documents_test import type_first_cash_document  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

STARTS = ((80, 25), (100, 30), (132, 43))
# From each start size to each other one, 94x60 on the way, and back.
TARGETS = {start: [s for s in STARTS + ((94, 60),) if s != start] + [start] for start in STARTS}

MENU = ("Orbanex ", "Vstupy  Výstupy  Číselníky", "┌────────Vstupy────────┐", "1. Přijaté faktury",
        "9. Drobný majetek", "└──────────────────────┘")
EDITOR = ("═ Pokladní doklad ═", "Doklad : [     2]", "Účet : [211000]", "SuAu     Hodnota")
QUESTION = ("Ukončit zpracování dokladů ?",)
LIST = ("═ Pokladní doklady ═", " DOKLAD DATUM TEXT DOKLADU", "      1 ", "Trzby", "211000     1210.00",
        "─ Řádky dokladu ─", "602000      0        0     1000.00", "343000      0        0      210.00")
CLOCK = re.compile(r"Čas \[(\d\d:\d\d:\d\d)\]$")


def screen_size(cols, rows):
    """The program's screen on a terminal of that size."""
    return min(max(cols, 80), 94), min(max(rows, 25), 60)


class ScreenResize(DemoUnitTest):
    prefix = "orb_e2e_resize_"

    def started(self, cols, rows):
        # Each start size on a unit of its own.
        if getattr(self, "used", False):
            self.tearDown()
            self.setUp()
        self.used = True
        return start_program(self.PROGRAM, self.unit, cols, rows)

    def whole(self, lines, cols, rows, texts):
        """The screen of the terminal's size stands whole: the status line
        with the clock at the screen's right edge, the key hints on one of
        the two bottom rows, every text, nothing right of or below the
        screen."""
        c, r = screen_size(cols, rows)
        return (CLOCK.search(lines[0][:c]) is not None and len(lines[0]) == c and
                any(l.startswith("F1-Pomoc") for l in lines[r - 2:r]) and
                all(any(x in l for l in lines[:r]) for x in texts) and
                all(len(l) <= c for l in lines) and not any(lines[r:]))

    def resized(self, t, cols, rows, texts, state):
        """Resized with no key pressed: the whole screen at the new size, and
        a clock that goes on."""
        t.resize(cols, rows)
        what = "%s at %dx%d" % (state, cols, rows)
        lines = t.wait_until(lambda ls: self.whole(ls, cols, rows, texts), what)
        c = screen_size(cols, rows)[0]
        first = CLOCK.search(lines[0][:c]).group(1)
        deadline = time.monotonic() + 5
        while True:
            now = t.screen()
            m = CLOCK.search(now[0][:c])
            if m and m.group(1) != first:
                break
            self.assertLess(time.monotonic(), deadline, "the clock stopped: %s\n%s" % (what, t.framed(now)))
            time.sleep(0.1)
        self.assertTrue(self.whole(now, cols, rows, texts), "%s after a tick\n%s" % (what, t.framed(now)))

    def test_every_start_size_to_every_other_in_menu_form_box_and_list(self):
        for start in STARTS:
            with self.subTest(start=start):
                t = self.started(*start)
                try:
                    for size in TARGETS[start]:
                        self.resized(t, *size, MENU, "the main menu")
                    type_first_cash_document(t)
                    t.wait_for("Doklad : [     2]")
                    for size in TARGETS[start]:
                        self.resized(t, *size, EDITOR, "the document editor")
                    t.send_keys("Escape")
                    t.wait_for(QUESTION[0])
                    for size in TARGETS[start]:
                        self.resized(t, *size, QUESTION, "the question")
                    t.send_keys("a")
                    t.wait_until(lambda ls: all(any(x in l for l in ls) for x in LIST), "the list")
                    for size in TARGETS[start]:
                        self.resized(t, *size, LIST, "the list")
                finally:
                    t.close()


if __name__ == "__main__":
    run_tests()
