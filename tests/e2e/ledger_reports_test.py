"""End-to-end test of the ledger reports in tmux: from the menu (Výstupy,
5. Účetnictví) the general ledger, the account cards and the journal each
run their condition dialog, show the report in the viewer and come back to
the menu after the closing key.

    python3 ledger_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


class LedgerReports(DemoUnitTest):
    prefix = "orb_e2e_ledger_"

    def run_report(self, t, key, dialog, title):
        t.send_keys(key)
        t.wait_until(lambda ls: any(dialog in l for l in ls) and any("Tisk" in l for l in ls),
                     "the condition dialog " + dialog)
        t.send_keys("F2")
        lines = t.wait_for(title)
        lines = t.wait_for("0..9")
        self.assertTrue(any(title in l for l in lines), t.framed(lines))
        t.send_keys("Escape")
        t.wait_for("Stiskněte jakoukoliv klávesu")
        t.send_keys("Enter")
        t.wait_for("4. Hlavní kniha")

    def test_the_ledger_the_cards_and_the_journal_reach_the_viewer(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("Right")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("5")
            t.wait_for("4. Hlavní kniha")
            self.run_report(t, "4", "Hlavní kniha", "*** HLAVNÍ KNIHA - období [")
            self.run_report(t, "3", "Karty účtů", "*** KARTY ÚČTŮ - období [")
            self.run_report(t, "2", "Účetní deník", "ÚČETNÍ DENÍK")
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
