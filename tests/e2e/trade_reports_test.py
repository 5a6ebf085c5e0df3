"""End-to-end test of the report generator over the issued invoices in tmux,
on a demo unit with three issued invoices (tests/e2e/trade_invoices.cc):
command 67 (Vstupy, 2. Vystavené faktury, 3. Výpisy sestav, 3. Volitelné
sestavy, 1. Za hlavičku faktury) on the empty definition list: a new
definition of the period and the invoice's cost centre, sorted and selected
by the period, printed inside the page frame SESTAVA.F01 into the list
folder's FAKTURYH file with the period's list extension; the three invoices
of period 11-26 stand in the file. A second definition of the invoice number
and the year of the period, sorted and selected by the year, offers the
year's bounds 1990 to 2990 on the conditions screen and prints each invoice
with its year 2026 right-aligned behind its number.

    python3 trade_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/trade_invoices
"""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, start_program  # noqa: E402
from report_columns import print_new_list, write_page_frame  # noqa: E402

TRADE_INVOICES = None


class TradeReports(DemoUnitTest):
    prefix = "orb_e2e_trade_reports_"

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix=self.prefix)
        subprocess.run([DemoUnitTest.DEMO, "--books", self.unit], check=True, timeout=30)
        subprocess.run([TRADE_INVOICES, self.unit], check=True, timeout=30)
        write_page_frame(self.unit)

    def header_reports(self):
        """The program in the unit, in the menu of the invoices' optional
        reports (Vstupy, 2, 3, 3)."""
        t = start_program(self.PROGRAM, self.unit)
        t.send_keys("2")
        t.wait_for("3. Výpisy sestav")
        t.send_keys("3")
        t.wait_for("3. Volitelné sestavy")
        t.send_keys("3")
        t.wait_for("1. Za hlavičku faktury")
        return t

    def test_command_67_prints_the_invoice_headers(self):
        t = self.header_reports()
        try:
            # The invoices' period 11-26, whatever the clock's year (the
            # conditions offer its periods).
            lines = print_new_list(t, "Období  od :", "FAKTURYH.L", start="1", back="1. Za hlavičku faktury",
                                   bounds=("11-26", "11-26"))
            screen = "\n".join(lines)
            self.assertIn("OBDOBÍ", screen, t.framed(lines))
            self.assertIn("Strana :   1", screen, t.framed(lines))
        finally:
            t.close()
        files = glob.glob(os.path.join(self.unit, "LST", "FAKTURYH.L*"))
        self.assertEqual(len(files), 1, files)
        with open(files[0], "rb") as f:
            report = f.read()
        self.assertIn(b"Strana :   1\r\n", report)
        self.assertEqual(len([line for line in report.split(b"\r\n") if line.startswith(b" 11-26 ")]), 3, report)

    def test_a_report_selected_by_the_year_of_the_period(self):
        t = self.header_reports()
        conditions = []
        try:
            # Row 3 of the column list is the invoice number, row 73 the year.
            print_new_list(t, "Rok z účetního období od :", "FAKTURYH.L", start="1", back="1. Za hlavičku faktury",
                           columns=(3, 73), by=73, conditions=conditions)
        finally:
            t.close()
        shown = "\n".join(conditions)
        self.assertRegex(shown, r"Rok z účetního období od : +1990 +do : +2990", shown)
        files = glob.glob(os.path.join(self.unit, "LST", "FAKTURYH.L*"))
        self.assertEqual(len(files), 1, files)
        with open(files[0], "rb") as f:
            rows = f.read().split(b"\r\n")
        for number in (b"2601001", b"2601002", b"2601003"):
            self.assertIn(b"   " + number + b" 2026 ", rows, rows)


if __name__ == "__main__":
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO, TRADE_INVOICES = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
