"""End-to-end test of the chart of accounts in tmux: command 423 from the
menu adds the synthetic account 311 to its empty list and shows it in the
tree; command 425 adds the account 311 (stored as 311000, its name proposed
from the synthetic account), lists it and prints the list into the viewer.

    python3 chart_of_accounts_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import new_records  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402
from tmux_driver import WaitTimeout  # noqa: E402



class ChartOfAccounts(DemoUnitTest):
    prefix = "orb_e2e_chart_"

    def started(self):
        return start_program(self.PROGRAM, self.unit)

    @staticmethod
    def press_until(t, key, predicate, what):
        return t.press_until(key, predicate, what)

    def close_list(self, t, row):
        self.press_until(t, "Escape", lambda ls: not any(row in l for l in ls), "the list closed")

    def test_commands_423_and_425_add_list_and_print(self):
        t = self.started()
        try:
            t.send_keys("Right")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("Right")
            t.wait_for("2. Účtové")
            t.send_keys("2")
            t.wait_for("1. Syntetické účty")
            t.send_keys("1")
            new_records(t)
            t.wait_for(" Třída - skupina ")
            t.send_text("311")
            t.send_keys("Enter")
            t.send_text("Odberatele")
            t.send_keys("Enter")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("(311)-" in l and "Odberatele" in l for l in ls),
                                 "the synthetic account in the tree")
            self.assertTrue(any(" ÚČET   TEXT" in l for l in lines), t.framed(lines))
            self.close_list(t, "(311)-")
            t.wait_for("3. Účtová osnova")
            t.send_keys("3")
            new_records(t)
            t.wait_for(" Účet ")
            t.send_text("311")
            t.send_keys("Enter")
            # The name comes from the synthetic account.
            t.wait_until(lambda ls: any("Odberatele" in l for l in ls), "the proposed name")
            t.send_keys("Enter")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("311000 Odberatele" in l for l in ls), "the new account")
            self.assertTrue(any(" Účtová osnova " in l for l in lines), t.framed(lines))
            t.send_keys("F9")  # the list print goes to the report output: the viewer shows it
            lines = t.wait_for("ÚČTOVÁ OSNOVA")  # the viewer
            self.assertTrue(any("........10........20" in l for l in lines), t.framed(lines))  # the viewer's ruler
            self.assertTrue(any("311000 Odberatele" in l for l in lines), t.framed(lines))
        finally:
            t.close()
        # UCET and UCETX, or UC<yy> and UC<yy>X while the year's own account
        # lists apply (the previous year's pair is looked at for its import)
        def stored(x):
            data = b""
            for n in os.listdir(self.unit):
                if re.fullmatch(r"UC(ET|\d\d)" + x + r"\.DAT", n):
                    with open(os.path.join(self.unit, n), "rb") as f:
                        data += f.read()
            return data
        self.assertIn(b"\x06311000\x78Odberatele", stored(""))
        self.assertIn(b"\x06311   \x3cOdberatele", stored("X"))

if __name__ == "__main__":
    run_tests()
