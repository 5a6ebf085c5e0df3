"""End-to-end test of the overview of receivables and payables in tmux: from
the menu (Výstupy, 2. Výpisy z faktur) the item "1. Přehled pohledávek a
závazků" asks for the day bands, shows the overview in the viewer and comes
back to the menu after Esc.

    python3 receivables_overview_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


class ReceivablesOverview(DemoUnitTest):
    prefix = "orb_e2e_overview_"

    def test_the_overview_reaches_the_viewer(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("Right")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("2")
            t.wait_for("1. Přehled pohledávek a závazků")
            t.send_keys("1")
            t.wait_until(lambda ls: any("Dny překročení splatnosti" in l for l in ls)
                         and any("Tisk" in l for l in ls), "the dialog of the day bands")
            t.send_keys("F2")
            lines = t.wait_for("Pohledávky podniku celkem")
            self.assertTrue(any("ZÁVAZKY A POHLEDÁVKY" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Pohledávky podniku celkem" in l for l in ls)
                         and any("1. Přehled pohledávek a závazků" in l for l in ls), "the menu again")
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
