"""End-to-end test of the stock's sales posting groups and item list in
tmux: from the menu (Vstupy, 7. Zásoby, 6. Číselníky, 6. Zaúčtování
zásob) the item "2. Prodej zásob" (command 163) takes a new group in its
form, checked against the chart of accounts, lists it and prints the list
into the viewer; the group is stored with its number right-aligned; the
item "1. Stav zásob" (command 125) opens the stock item list, whose empty
list offers new items and opens the stock item card for the first; "3.
Přecenění prodeje zásob" (command 167) asks for the mark-up.

    python3 stock_posting_lists_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import EMPTY_CHART, NOT_FOUND, new_account, new_records  # noqa: E402
from orb_stations import start_station  # noqa: E402

PROGRAM = None
DEMO = None


class StockPostingLists(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_stock_groups_")
        subprocess.run([DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    @staticmethod
    def gone(t, key, text, what):
        return t.press_until(key, lambda ls: not any(text in l for l in ls), what)

    def stock_menu(self, t):
        t.send_keys("7")
        t.wait_for("6. Číselníky")

    def test_a_sales_group_is_entered_listed_and_printed(self):
        t = start_station(PROGRAM, self.unit, 1)
        try:
            self.stock_menu(t)
            t.send_keys("6")
            t.wait_for("6. Zaúčtování zásob")
            t.send_keys("6")
            t.wait_for("2. Prodej zásob")
            t.send_keys("2")
            new_records(t)
            t.wait_for(" Číslo .. ")
            t.send_text("12")
            t.send_keys("Enter")
            t.send_text("Prodej zbozi")
            t.send_keys("Enter")
            # A full account field moves on by itself; an account the chart
            # of the year does not hold is added there with its name.
            t.send_text("604000")
            lines = t.wait_until(lambda ls: any("Tržby za zboží" in l for l in ls) or
                                 any(EMPTY_CHART in l or NOT_FOUND in l for l in ls), "the account checked")
            if not any("Tržby za zboží" in l for l in lines):
                new_account(t, "Trzby za zbozi")
            # The account's name from the chart beside it.
            t.wait_until(lambda ls: any("604000" in l and ("Tržby za zboží" in l or "Trzby za zbozi" in l)
                                        for l in ls), "the account's name in the group's form")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("    12  Prodej zbozi" in l and "604000" in l for l in ls),
                                 "the new group in the list")
            self.assertTrue(any(" Účtování prodeje zásob " in l for l in lines), t.framed(lines))
            self.assertTrue(any("ČÍSLO" in l and "NÁZEV ÚČTOVÉ SKUPINY" in l for l in lines), t.framed(lines))
            t.send_keys("F9")  # the list print goes to the report output: the viewer shows it
            lines = t.wait_until(lambda ls: any("........10........20" in l for l in ls) and
                                 any("ÚČTOVÉ SKUPINY" in l and "NÁZEV" not in l for l in ls), "the viewer")
            self.assertTrue(any("    12  Prodej zbozi" in l for l in lines), t.framed(lines))
            self.gone(t, "Escape", "........10........20", "the viewer closed")
            t.wait_for(" Účtování prodeje zásob ")
            self.gone(t, "Escape", " Účtování prodeje zásob ", "the list closed")
            t.wait_for("2. Prodej zásob")
            # Back up to the stock menu: the item list of command 125.
            self.gone(t, "Escape", "2. Prodej zásob", "the posting submenu closed")
            self.gone(t, "Escape", "6. Zaúčtování zásob", "the code lists closed")
            t.wait_for("1. Stav zásob")
            t.send_keys("1")
            # The empty list offers the import ("Ne" stands chosen), then new
            # items; "Ano" opens the stock item card for the first.
            t.wait_for("Chcete importovat data ?")
            t.send_keys("Enter")
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("a")
            t.wait_for("═ Skladová položka ═")
            t.wait_for("Číslo skladu")
            # Esc leaves the card unsaved; a list without items ends.
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("═ Skladová položka ═" in l or "═ Stav zásob ═" in l for l in ls) and
                         any("1. Stav zásob" in l for l in ls), "the stock menu again")
            # The revaluation asks for its mark-up first; Esc leaves it.
            t.send_keys("7")
            t.wait_for("3. Přecenění prodeje zásob")
            t.send_keys("3")
            t.wait_for("Přirážka k prodejní ceně :")
            self.gone(t, "Escape", "Přirážka k prodejní ceně :", "the revaluation dialog closed")
            t.wait_for("3. Přecenění prodeje zásob")
        finally:
            t.close()
        with open(os.path.join(self.unit, "SK_UCPRO.DAT"), "rb") as f:
            data = f.read()
        self.assertIn(b"\x06    12\x1e" + b"Prodej zbozi".ljust(30), data)
        self.assertIn(b"\x06604000", data)


if __name__ == "__main__":
    PROGRAM, DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
