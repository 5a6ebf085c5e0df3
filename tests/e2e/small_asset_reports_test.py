"""End-to-end test of the small-asset reports in the edition /DKP in tmux:
a receipt of 3 pieces "Stul" at 500 stored through command 249 ("2. Pohyb
drobného majetku") is listed by the movement report (command 253, "Výstupy",
"1. Sestavy", "2. Pohyb drobného majetku"), whose file DM_POHY with the
period's list extension is shown in the viewer; command 256 ("5. Inventurní
soupis") is reserved for later versions, and while the small-asset period
lies behind the accounting period it shows the period collision instead.

    python3 small_asset_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_small_asset_fixture
"""

import datetime
import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dkp_steps import enter_first_receipt, leave_movement_list, start_dkp  # noqa: E402
from orb_stations import DemoUnitTest, run_tests  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None


class SmallAssetReports(DemoUnitTest):
    prefix = "orb_e2e_dkprep_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.period = "%02d-%02d" % (today.month, today.year % 100)
        before = today.replace(day=1) - datetime.timedelta(days=1)
        self.earlier = "%02d-%02d" % (before.month, before.year % 100)

    def open_reports(self, t):
        """From the main menu: "Výstupy", "1. Sestavy"."""
        t.press_until("Enter", lambda ls: any("1. Stav drobného majetku" in l for l in ls), "the inputs")
        t.send_keys("Right")
        t.wait_until(lambda ls: any("1. Sestavy" in l for l in ls), "the outputs")
        t.send_keys("1")
        t.wait_until(lambda ls: any("5. Inventurní soupis" in l for l in ls), "the reports")

    def leave(self, t):
        """From an open menu of the reports back to the menu bar, and the
        program ended."""
        t.wait_until(lambda ls: any("5. Inventurní soupis" in l for l in ls), "the reports' menu")
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("5. Inventurní soupis" in l for l in ls), "the reports' menu closed")
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("1. Sestavy" in l for l in ls), "the outputs closed")
        t.send_keys("M-x")
        t.wait_dead(timeout=20)

    def test_movement_report_lists_the_stored_receipt(self):
        subprocess.run([FIXTURE, self.unit, self.period, self.period, "Ano", "pohyb"], check=True, timeout=30)
        t = start_dkp(self.PROGRAM, self.unit)
        try:
            enter_first_receipt(t)
            leave_movement_list(t, "n")
            t.wait_until(lambda ls: not any("Aktualizace" in l for l in ls), "the question answered")
            t.send_keys("Escape")
            self.open_reports(t)
            t.send_keys("2")
            t.wait_until(lambda ls: any("Podmínky pro výpis pohybů drobného majetku" in l for l in ls)
                         and any("Kompletní výpis pohybu drobného majetku" in l for l in ls), "the conditions")
            t.send_keys("Enter")  # "Tisk"
            lines = t.wait_until(lambda ls: any("Stul" in l for l in ls)
                                 and any("Celkem za DP" in l for l in ls)
                                 and any("Součet za sestavu" in l for l in ls), "the report in the viewer")
            text = "\n".join(lines)
            self.assertIn("POHYB DROBNÉHO MAJETKU", text, t.framed(lines))
            self.assertIn("z období [%s]" % self.period, text, t.framed(lines))
            t.send_keys("Escape")
            # Back in the reports' menu: 256 is reserved for later versions.
            t.wait_until(lambda ls: not any("Součet za sestavu" in l for l in ls)
                         and any("5. Inventurní soupis" in l for l in ls), "the viewer left")
            t.send_keys("5")
            lines = t.wait_until(lambda ls: any("Tato akce je vyhrazena pro využití" in l for l in ls),
                                 "the reserved action")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Tato akce je vyhrazena" in l for l in ls), "the message closed")
            self.leave(t)
        finally:
            t.close()
        files = [f for f in glob.glob(os.path.join(self.unit, "**", "*"), recursive=True)
                 if os.path.basename(f).upper().startswith("DM_POHY.")]
        self.assertEqual(len(files), 1, files)
        with open(files[0], "rb") as f:
            report = f.read().decode("latin-1")
        self.assertIn("Stul", report)

    def test_collision_answers_the_inventory_report(self):
        subprocess.run([FIXTURE, self.unit, self.period, self.earlier, "Ne"], check=True, timeout=30)
        t = start_dkp(self.PROGRAM, self.unit)
        try:
            self.open_reports(t)
            t.send_keys("5")
            lines = t.wait_until(lambda ls: any("Kolize období" in l for l in ls)
                                 and any("je vyšší než období v" in l for l in ls),
                                 "the period collision")
            self.assertFalse(any("vyhrazena" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Kolize období" in l for l in ls), "the message closed")
            self.leave(t)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
