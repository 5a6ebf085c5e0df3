"""End-to-end test of the trade-document lists in tmux on a demo unit with
three issued invoices (tests/e2e/trade_invoices.cc): command 58 (Vstupy,
2. Vystavené faktury, 2. Pořizování a oprava) shows " Vystavené faktury "
with its rows, the hint line and the detail area of the invoice under the
cursor; F10 changes the period of the marked invoices (the stock invoice is
refused with "Zákaz změny období"), the new period stands in the list and,
after leaving, in the list of command 70 (5. Zaúčtování tržeb), which
keeps the list's place (the columns scrolled to the period). F3 opens the
entry screen of a new invoice in the current period; Esc leaves it.

    python3 trade_lists_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/trade_invoices
"""

import datetime
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, start_program  # noqa: E402
import unittest  # noqa: E402

TRADE_INVOICES = None


def row_of(lines, number):
    return next((line for line in lines if number in line), "")


def list_row(lines, n):
    """The n-th document row of the list (1 based): the rows follow the
    title and heading lines at the top of the screen."""
    return lines[2 + n] if len(lines) > 2 + n else ""


class TradeLists(DemoUnitTest):
    prefix = "orb_e2e_trade_lists_"

    def setUp(self):
        # The demo unit with its books: the entry screens' definitions of the
        # document kinds are among them.
        self.unit = tempfile.mkdtemp(prefix=self.prefix)
        subprocess.run([DemoUnitTest.DEMO, "--books", self.unit], check=True, timeout=30)
        subprocess.run([TRADE_INVOICES, self.unit], check=True, timeout=30)

    def test_new_opens_the_entry_screen_of_the_kind(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("2")
            t.wait_for("2. Pořizování a oprava")
            t.send_keys("2")
            t.wait_until(lambda ls: any("2601003" in l for l in ls) and any("F3-Nový" in l for l in ls),
                         "the list of issued invoices")
            t.send_keys("F3")
            lines = t.wait_until(lambda ls: any("F2-Ulož F4-Text F11-Detail" in l for l in ls)
                                 and any("Odběratel" in l for l in ls)
                                 and any("Hodnota" in l and "Celkem" in l for l in ls), "the entry screen")
            period = "%02d-%02d" % (datetime.date.today().month, datetime.date.today().year % 100)
            self.assertTrue(any("Období " + period in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("F2-Ulož" in l for l in ls)
                         and any("F3-Nový" in l for l in ls) and any("2601003" in l for l in ls), "the list again")
        finally:
            t.close()

    def test_the_invoice_list_its_period_change_and_the_posting_list(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("2")
            t.wait_for("2. Pořizování a oprava")
            t.send_keys("2")
            lines = t.wait_until(lambda ls: any(" Vystavené faktury " in l for l in ls)
                                 and any("2601003" in l for l in ls)
                                 and any("F9-Tisk" in l for l in ls), "the list of issued invoices")
            screen = "\n".join(lines)
            self.assertIn("F2-Filtr F3-Nový F4-Oprav F5-Kopie F6-Úhrada F7-Třídění F8-Zruš F9-Tisk", screen,
                          t.framed(lines))
            self.assertIn("Alfa s.r.o.", row_of(lines, "2601001"), t.framed(lines))
            # The rows stand in the colours of the document lists: no text
            # in the colour of its own background.
            cells = t.cells()
            row = next(r for r in cells if "2601003" in "".join(c for c, _, _ in r))
            hidden = [c for c, fg, bg in row if c.strip() and fg == bg]
            self.assertEqual(hidden, [], t.framed(lines))
            self.assertIn("z2601002", row_of(lines, "2601002").replace(" ", ""), t.framed(lines))
            # The detail area of the first invoice: its lines, then the VAT rows.
            lines = t.wait_until(lambda ls: any("Hrebiky" in l for l in ls)
                                 and any("Daň z přidané hodnoty" in l for l in ls), "the detail area")
            self.assertTrue(any("Předpis celkem" in l for l in lines), t.framed(lines))
            # The columns beyond the window: the payment form and the period.
            for _ in range(5):
                t.send_keys("C-Right")
            lines = t.wait_until(lambda ls: "Hotově" in list_row(ls, 3), "the columns of due date and period")
            self.assertIn("11-26", list_row(lines, 1), t.framed(lines))
            # Mark the first two invoices and change their period.
            t.send_keys("Enter")
            t.send_keys("Enter")
            t.send_keys("F10")
            t.wait_for("Ve vybraných dokladech nastavit období")
            t.send_keys("F2")
            lines = t.wait_for("Faktura je uzavřena uzávěrkou nebo je skladová.")
            self.assertIn("2601002", "\n".join(lines), t.framed(lines))
            t.send_keys("Enter")
            today = datetime.date.today()
            period = "%02d-%02d" % (today.month, today.year % 100)
            lines = t.wait_until(lambda ls: period in list_row(ls, 1)
                                 and not any("Zákaz změny období" in l for l in ls), "the new period in the list")
            self.assertIn("11-26", list_row(lines, 2), t.framed(lines))
            self.assertIn("11-26", list_row(lines, 3), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Předpis celkem" in l for l in ls)
                         and any("5. Zaúčtování tržeb" in l for l in ls), "the menu again")
            # The posting list of command 70 shows the invoice in its new period.
            t.send_keys("5")
            lines = t.wait_until(lambda ls: any(" Zaúčtování vystavených faktur " in l for l in ls)
                                 and period in list_row(ls, 1)
                                 and any("F9-Opis zaúčtování" in l for l in ls), "the posting list")
            self.assertIn("11-26", list_row(lines, 3), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Předpis celkem" in l for l in ls)
                         and any("5. Zaúčtování tržeb" in l for l in ls), "the menu after the posting list")
        finally:
            t.close()


if __name__ == "__main__":
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO, TRADE_INVOICES = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
