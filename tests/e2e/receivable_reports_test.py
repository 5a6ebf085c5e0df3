"""End-to-end test of the unpaid-invoice report of the issued invoices in
tmux on a demo unit with three issued invoices (tests/e2e/trade_invoices.cc,
two of them unpaid): command 64 (2. Vystavené faktury, 3. Výpisy sestav,
2. Neuhrazené faktury, 1. Výpis neuhrazených faktur) asks its conditions
("Podmínky pro výběr neuhrazených faktur"), collects the unpaid invoices
and shows the report in the viewer: the invoice rows by customer and the
count of the collected invoices. The IČ bounds of the conditions pick
their customer from the customer register (tests/e2e/customer_fixture.cc).

    python3 receivable_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/trade_invoices PATH/TO/customer_fixture
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, start_program  # noqa: E402
import unittest  # noqa: E402

TRADE_INVOICES = None
CUSTOMER_FIXTURE = None


def bounds(lines, low, high):
    """The IČ bounds of the conditions dialog, one a row."""
    rows = [i for i, l in enumerate(lines) if "Výběr podle IČ firmy <od> :" in l]
    return bool(rows) and low in lines[rows[0]] and rows[0] + 1 < len(lines) \
        and "<do> :" in lines[rows[0] + 1] and high in lines[rows[0] + 1]


class ReceivableReports(DemoUnitTest):
    prefix = "orb_e2e_receivable_reports_"

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix=self.prefix)
        subprocess.run([DemoUnitTest.DEMO, "--books", self.unit], check=True, timeout=30)

    def open_conditions(self, t):
        """2. Vystavené faktury, 3. Výpisy sestav, 2. Neuhrazené faktury,
        1. Výpis neuhrazených faktur: up to its conditions dialog."""
        t.send_keys("2")
        t.wait_for("3. Výpisy sestav")
        t.send_keys("3")
        t.wait_for("2. Neuhrazené faktury")
        t.send_keys("2")
        t.wait_for("1. Výpis neuhrazených faktur")
        t.send_keys("1")

    def test_unpaid_issued_invoices_from_the_menu_to_the_viewer(self):
        subprocess.run([TRADE_INVOICES, self.unit], check=True, timeout=30)
        t = start_program(self.PROGRAM, self.unit)
        try:
            self.open_conditions(t)
            t.wait_until(lambda ls: any("Podmínky pro výběr neuhrazených faktur" in l for l in ls)
                         and any("Ke dni" in l for l in ls), "the conditions dialog")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("Alfa s.r.o." in l and "2601001" in l for l in ls)
                                 and any("Gama" in l and "2601003" in l for l in ls)
                                 and any("Celkem : [   2] faktur" in l for l in ls), "the report in the viewer")
            screen = "\n".join(lines)
            self.assertNotIn("Beta a.s.", screen, t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Celkem : [" in l for l in ls)
                         and any("1. Výpis neuhrazených faktur" in l for l in ls), "the menu after the viewer")
        finally:
            t.close()

    def test_the_ico_bounds_are_picked_from_the_customers(self):
        # Customer 2's invoice is paid: a range of its IČ alone finds none.
        subprocess.run([TRADE_INVOICES, self.unit, "--two-customers"], check=True, timeout=30)
        subprocess.run([CUSTOMER_FIXTURE, self.unit], check=True, timeout=60, capture_output=True)
        t = start_program(self.PROGRAM, self.unit)
        try:
            self.open_conditions(t)
            t.wait_until(lambda ls: any("Podmínky pro výběr neuhrazených faktur" in l for l in ls)
                         and bounds(ls, "00000000", "99999999"), "the conditions dialog")
            # From the buttons up to the lower IČ bound: an IČ that no
            # customer has offers the customers to pick from.
            t.send_keys("Up", "Up")
            t.send_text("12345678")
            t.wait_until(lambda ls: any("Uvedený údaj nebyl v číselníku nalezen" in l for l in ls)
                         or any("22222222 Beta a.s." in l for l in ls), "the lookup of the IČ")
            if not any("22222222 Beta a.s." in l for l in t.screen()):
                t.send_keys("Enter")  # the list, not a new record
            t.wait_until(lambda ls: any("22222222 Beta a.s." in l for l in ls)
                         and any("Převzít údaj" in l for l in ls), "the customers to pick from")
            t.send_keys("Down", "Enter")
            t.wait_until(lambda ls: bounds(ls, "22222222", "99999999"), "the lower bound picked")
            t.send_text("22222222")  # customer 2's IČ needs no pick
            t.wait_until(lambda ls: bounds(ls, "22222222", "22222222"), "the upper bound typed")
            t.send_keys("F2")
            t.wait_for("Nenašel jsem vyhovující doklad !")
            t.send_keys("Enter")
            t.wait_for("1. Výpis neuhrazených faktur")
        finally:
            t.close()


if __name__ == "__main__":
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO, TRADE_INVOICES = sys.argv[1], sys.argv[2], sys.argv[3]
    CUSTOMER_FIXTURE = sys.argv[4]
    del sys.argv[1:5]
    unittest.main()
