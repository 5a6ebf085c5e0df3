"""End-to-end test of the input-tax list in tmux on a unit made by orb_demo
--books, into which the fixture program of the VAT processing stores the
documents of 03-2005 (a received domestic invoice with a reduced-deduction
base of 1000 and VAT 190 and a full-deduction base of 2000 and VAT 380, one
that is no taxable supply, an issued invoice, a cash document). In the
period 03-2005, Výstupy, 1. Daň z přidané hodnoty, 3. Sestavy k přiznání,
1. Přijatá plnění asks for the range and the options; "OK" prints the list
DPH_PRIJ and shows it in the viewer: the invoice's two group lines and the
list's totals are in the file.

    python3 vat_lists_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/vat_documents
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

DOCUMENTS = None


def column_line(parts):
    """A 132-column line from (column, text) pairs."""
    line = [" "] * 132
    for column, text in parts:
        line[column - 1:column - 1 + len(text)] = list(text)
    return "".join(line)


def amount(width, text):
    return text.rjust(width)


class VatLists(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_vat_lists_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)
        subprocess.run([DOCUMENTS, self.unit], check=True, timeout=30)

    def list_text(self):
        names = [n for n in glob.glob(os.path.join(self.unit, "**", "*"), recursive=True)
                 if os.path.basename(n).upper().startswith("DPH_PRIJ")]
        self.assertEqual(len(names), 1, names)
        with open(names[0], "rb") as f:
            # Kamenický bytes; the lines compared are ASCII.
            return f.read().decode("latin-1")

    def test_the_input_tax_list_goes_from_the_menu_to_the_viewer(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.set_period(t, "0305", "03-2005")
            self.pull_down(t, "1. Daň z přidané hodnoty")
            if not any("3. Sestavy k přiznání" in l for l in t.screen()):
                t.send_keys("1")
            t.wait_for("3. Sestavy k přiznání")
            t.send_keys("3")
            t.wait_for("1. Přijatá plnění")
            t.send_keys("1")
            t.wait_until(lambda ls: any("Daň na vstupu" in l for l in ls)
                         and any("Období :" in l and "03-05" in l for l in ls)
                         and any("Není daňový doklad" in l for l in ls), "the dialog")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("Firma :" in l for l in ls) and any("CELKEM (*)" in l for l in ls),
                         "the list in the viewer")
            text = self.list_text()
            # The received invoice 101: its full-deduction line, then its
            # reduced-deduction line.
            zero12, zero11 = amount(12, "0,--"), amount(11, "0,--")
            first = column_line([(1, "       101"), (12, amount(12, "3570,--")), (25, zero12), (37, "I"),
                                 (38, zero12), (50, zero11), (62, amount(12, "2000,--")), (74, amount(12, "380,--")),
                                 (86, zero12), (98, zero11), (110, zero12), (122, zero11)])
            second = column_line([(37, "K"), (38, zero12), (50, zero11), (62, amount(12, "1000,--")),
                                  (74, amount(12, "190,--")), (86, zero12), (98, zero11), (110, zero12),
                                  (122, zero11)])
            self.assertIn(first + "\r\n" + second + "\r\n", text)
            self.assertIn("[03-2005]", text)
            self.assertIn("CELKEM (*) ", text)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("CELKEM (*)" in l for l in ls), "the viewer closed")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, DOCUMENTS = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()
