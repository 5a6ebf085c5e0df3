"""End-to-end test of the Intrastat menu in tmux on a unit made by orb_demo
--books. Výstupy, 8. Intrastat opens the menu " Intrastat "; 4. Číselníky,
5. Kódy transakcí opens the empty list, which offers a new record: the code 11 in the form
" Kódy transakcí ", F2 stores it and the list shows its row; the record is
in CIS_TR~1.DAT of the unit with the code right-aligned. 2. Data, 1. Přijetí
then opens the goods movements of the period (" Intrastat přijetí "), whose
empty file in the Intrastat year folder offers new records.

    python3 intrastat_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from orb_stations import start_station  # noqa: E402


class Intrastat(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_intrastat_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)

    def unit_file(self, name):
        names = [n for n in glob.glob(os.path.join(self.unit, "**", "*"), recursive=True)
                 if os.path.basename(n).upper() == name]
        self.assertEqual(len(names), 1, names)
        with open(names[0], "rb") as f:
            return f.read()

    def test_a_transaction_code_goes_from_the_menu_into_its_list(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.set_period(t, "0305", "03-2005")
            self.pull_down(t, "8. Intrastat")
            t.send_keys("8")
            t.wait_until(lambda ls: any(" Intrastat " in l for l in ls) and any("6. Nastavení" in l for l in ls),
                         "the Intrastat menu")
            t.send_keys("4")
            t.wait_until(lambda ls: any("0. Import číselníků z INTERNETU" in l for l in ls)
                         and any("A. Kurzový lístek" in l for l in ls), "the code lists")
            t.send_keys("5")
            # The list is empty: it offers to enter new records at once.
            t.wait_until(lambda ls: any(" Transkace " in l for l in ls)
                         and any("Chcete pořizovat nové záznamy?" in l for l in ls)
                         and any("Ano" in l and "Ne" in l for l in ls), "the question of the empty list")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any(" Kódy transakcí " in l for l in ls) and any("Název :" in l for l in ls),
                         "the form")
            t.send_text("11")
            t.wait_for("Název transakce")
            t.send_text("Prima koupe")
            t.send_keys("F2")
            # The row is listed and the form waits for the next new record.
            t.wait_until(lambda ls: any(" Prima koupe" in l and "11" in l for l in ls)
                         and any("Kód   :  0" in l for l in ls), "the new row")
            t.send_keys("Escape")
            t.wait_until(lambda ls: any("F3-Nový" in l for l in ls)
                         and any(" Prima koupe" in l and "11" in l for l in ls), "back in the list")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Transkace " in l for l in ls)
                         and any("A. Kurzový lístek" in l for l in ls), "the list closed")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("A. Kurzový lístek" in l for l in ls)
                         and any("6. Nastavení" in l for l in ls), "the Intrastat menu again")
            t.send_keys("2")
            t.wait_for("2. Odeslání")
            t.send_keys("1")
            t.wait_until(lambda ls: any(" Intrastat přijetí " in l for l in ls)
                         and any("Chcete pořizovat nové záznamy?" in l for l in ls)
                         and any("Ano" in l and "Ne" in l for l in ls), "the empty goods movements")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Intrastat přijetí " in l for l in ls)
                         and any("2. Odeslání" in l for l in ls), "the movements closed")
            self.to_bar(t)
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        data = self.unit_file("CIS_TR~1.DAT")
        self.assertIn(b"\x0211\x3cPrima koupe", data)
        self.unit_file("INTP0305.DAT")


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
