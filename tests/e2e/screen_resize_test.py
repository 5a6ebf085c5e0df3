"""End-to-end test of a terminal resize: the program in tmux at 80x25 is
resized to 120x35 and back to 80x25, in the main menu and with the list of
cash documents open; each time the whole screen stands again (the main
menu's bar, its pull-down and the hint line; the list's frame, its row and
the document's lines below).

    python3 screen_resize_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accounting_documents_test import type_first_cash_document  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

MENU = ("Čas [", "Orbanex ", "Vstupy  Výstupy  Číselníky", "┌────────Vstupy────────┐", "1. Přijaté faktury",
        "9. Drobný majetek", "└──────────────────────┘", "F1-Pomoc Tab-Hist")
LIST = ("═ Pokladní doklady ═", " DOKLAD DATUM TEXT DOKLADU", "      1 ", "Trzby", "211000     1210.00",
        "─ Řádky dokladu ─", "602000      0        0     1000.00", "343000      0        0      210.00",
        "F1-Pomoc F3-Nový F4-Oprava")


class ScreenResize(DemoUnitTest):
    prefix = "orb_e2e_resize_"

    def resized_screen(self, t, cols, rows, texts):
        """After the resize the screen of that size shows every text; the
        last one asserted is the bottom one, polled for."""
        t.resize(cols, rows)
        return t.wait_until(lambda ls: all(any(x in l for l in ls) for x in texts),
                            "the screen at %dx%d" % (cols, rows))

    def test_main_menu_and_an_open_list_redrawn_whole(self):
        t = start_program(DemoUnitTest.PROGRAM, self.unit)
        try:
            for cols, rows in ((120, 35), (80, 25)):
                self.resized_screen(t, cols, rows, MENU)
            type_first_cash_document(t)
            t.send_keys("Escape")
            t.wait_for("Ukončit zpracování dokladů ?")
            t.send_keys("a")
            t.wait_until(lambda ls: all(any(x in l for l in ls) for x in LIST), "the list at 80x25")
            for cols, rows in ((120, 35), (80, 25)):
                self.resized_screen(t, cols, rows, LIST)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
