"""End-to-end test of the report generator over the stock in tmux, on a unit
with warehouse 1, the movement kinds 10 and 50 and stock item 1 (stock_fixture,
with an opening state of 10 pieces worth 100.00):

- command 126 (Vstupy, 7. Zásoby, 2. Pohyb zásob): a receipt of 10 pieces
  worth 100.00 is entered and saved; in the list of documents F10 opens the
  generator over the movements on its empty definition list: a new
  definition of the period and the closing date, sorted and selected by the
  period, printed inside the page frame SESTAVA.F01 into the list folder's
  POH file with the period's list extension, where the receipt's line
  stands with the unit's period;
- command 125 (7. Zásoby, 1. Stav zásob): F9 in the list of stock items
  opens the generator over the items: a new definition of the warehouse and
  its cost centre printed into the MAT file, with item 1's warehouse.

    python3 stock_catalogue_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/stock_fixture
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import start_program  # noqa: E402
from report_columns import print_new_list, write_page_frame  # noqa: E402
from stock_movements_test import header_kind, hint, line, open_movements  # noqa: E402

PROGRAM = DEMO = FIXTURE = None


class StockCatalogueReports(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_stock_catalogues_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        subprocess.run([FIXTURE, self.unit, "10", "100"], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        write_page_frame(self.unit)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def list_file(self, stem):
        files = glob.glob(os.path.join(self.unit, "LST", stem + ".L*"))
        self.assertEqual(len(files), 1, files)
        with open(files[0], "rb") as f:
            return f.read()

    def test_the_movement_list_reports_its_lines_through_f10(self):
        t = start_program(PROGRAM, self.unit)
        try:
            open_movements(t)
            header_kind(t, "10", "Příjem")
            line(t, 1, "10", "100")
            t.send_keys("Escape")
            t.wait_for("F3-Nový řádek")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("[Řádky : 0]" in l for l in ls), "a new document")
            hint(t, "Číslo druhu pohybu")
            t.send_keys("Escape")
            t.wait_for("Doklady pohybu zásob")
            lines = print_new_list(t, "Období  od :", "POH.L", start="F10", back="Doklady pohybu zásob")
            screen = "\n".join(lines)
            self.assertIn("OBDOBÍ", screen, t.framed(lines))
            self.assertIn("DATUM-UZ", screen, t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("2. Pohyb zásob")
        finally:
            t.close()
        report = self.list_file("POH")
        self.assertIn(b"Strana :   1\r\n", report)
        rows = [line for line in report.split(b"\r\n") if re.match(rb"^ \d\d-\d\d ", line)]
        self.assertEqual(len(rows), 1, report)

    def test_the_stock_item_list_reports_its_items_through_f9(self):
        t = start_program(PROGRAM, self.unit)
        try:
            t.send_keys("7")
            t.wait_for("1. Stav zásob")
            t.send_keys("1")
            # The list may open on the card of a new item first: Esc leaves
            # it for the list.
            lines = t.wait_until(lambda ls: any("Hřebíky" in l for l in ls) or
                                 any("═ Skladová položka ═" in l for l in ls), "the list or the card")
            if not any("Hřebíky" in l for l in lines):
                t.send_keys("Escape")
            t.wait_for("Hřebíky")
            lines = print_new_list(t, "Číslo skladu", "MAT.L", start="F9", back="Hřebíky")
            screen = "\n".join(lines)
            self.assertIn("SKLAD", screen, t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("1. Stav zásob")
        finally:
            t.close()
        report = self.list_file("MAT")
        self.assertIn(b"Strana :   1\r\n", report)
        self.assertEqual(len([line for line in report.split(b"\r\n") if line.startswith(b"    1 ")]), 1, report)


if __name__ == "__main__":
    PROGRAM, DEMO, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
