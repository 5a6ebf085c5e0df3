"""End-to-end test of the movement of selected stock items in tmux: on the
unit of the stock reports' test (warehouse 1, the kinds 10 and 50, stock
item 1), the receipt of 10 pieces worth 100.00 is entered in period 01-25
and the issue of 4 pieces in 02-25. The settings file F_POVYZA.INI of the
unit widens the default lists of material groups and movement kinds to
every code. Command 133 (Vstupy, 7. Zásoby, 4. Sestavy, 2. Pohyb zásob,
3. Pohyb vybraných zásob) for 02-25 shows in the viewer and writes SK_VYBZA
with the period's list extension in the list folder: the receipt before the
range stands in the opening state's period pair (10 / 100.00) and in the
annual pair of its kind, the issue of 4 / 40.00 in both pairs, and the
closing state 6 / 60.00 in both.

    python3 stock_selected_movements_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/stock_fixture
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
from stock_reports_test import document, finish, set_period, sums  # noqa: E402
from tmux_driver import TmuxSession  # noqa: E402

PROGRAM = DEMO = FIXTURE = None


class SelectedMovementsTest(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_stock_selected_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        with open(os.path.join(self.unit, "F_POVYZA.INI"), "wb") as f:
            f.write(b"[Zasoby_PohybVybrZasob]\r\nfMatSkup=0..99\r\nfDrPoh=0..99\r\n")

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def test_a_receipt_before_the_range_and_an_issue_in_it(self):
        t = start_program(PROGRAM, self.unit)
        try:
            set_period(t, "0125", "01-2025")
            finish(t)
        finally:
            t.close()
        subprocess.run([FIXTURE, self.unit], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        t = TmuxSession([PROGRAM], cols=80, rows=25, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                        timeout=60.0)
        t.start()
        try:
            t.wait_until(lambda ls: " Vstupy " in ls[1], "the menu bar")
            t.wait_for("1. Přijaté faktury")
            document(t, "10", "Příjem", [("10", "100")])
            set_period(t, "0225", "02-2025")
            document(t, "50", "Výdej", [("4", None)])
            t.send_keys("4")
            t.wait_for("2. Pohyb zásob")
            t.send_keys("2")
            t.wait_for("3. Pohyb vybraných zásob")
            t.send_keys("3")
            t.wait_until(lambda ls: any("Pohyb vybraných zásob" in l for l in ls) and any("Tisk" in l for l in ls),
                         "the conditions")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("SK_VYBZA." in l for l in ls[-2:]) and
                                 any("POČÁTEČNÍ STAV" in l for l in ls), "the report in the viewer")
            self.assertIn("Hřebíky", "\n".join(lines), t.framed(lines))
            t.send_keys("Escape")
            lists = glob.glob(os.path.join(self.unit, "**", "SK_VYBZA.L*"), recursive=True)
            self.assertEqual(len(lists), 1, lists)
            with open(lists[0], "rb") as f:
                kam = [re.sub(rb"\^\d\d", b"", r).rstrip() for r in f.read().split(b"\r\n")]
            text = b"\n".join(kam)

            def row(label):
                found = [r for r in kam if label in r]
                self.assertEqual(len(found), 1, text)
                return found[0]

            self.assertTrue(row(b" 10 ").endswith(
                sums((0, 0), (10, 100.00)).encode()), text)
            self.assertTrue(row(b" 50 ").endswith(sums((-4, -40.00), (-4, -40.00)).encode()), text)
            self.assertTrue(row(b" KONE").endswith(sums((6, 60.00), (6, 60.00)).encode()), text)
            opening = [r for r in kam if r.endswith(sums((10, 100.00), (0, 0)).encode())]
            self.assertEqual(len(opening), 1, text)
        finally:
            t.close()


if __name__ == "__main__":
    PROGRAM, DEMO, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
