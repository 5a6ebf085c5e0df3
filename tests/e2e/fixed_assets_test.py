"""End-to-end test of the fixed-asset menu in tmux, in the edition /MAJ: with
the asset data standing in the month before the current period (a unit
record MAJETEK.INS written here by its layout), the items of the asset
inputs carry the "#" mark and "1. Stav majetku" is refused with "Kolize
období" naming both periods; the settings dialog of the asset module
(Nastavení, 2. Konfigurace, 2. Programové vybavení, 1. Nastavení) shows the
new period record, switches the acquisition-price check, and OK writes the
period record MAJ_<MMRR>.INS, which is read back here by its layout.

    python3 fixed_assets_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import datetime
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import back_to_hint  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402

TITLE = "Majetek - nastavení provozu"


def period_number(month, year2):
    """The 16-bit period number of "MM-RR": (RR + 100 below 50) x 100 + MM."""
    return ((year2 + 100) if year2 < 50 and month else year2) * 100 + month


class FixedAssets(DemoUnitTest):
    prefix = "orb_e2e_assets_"

    def setUp(self):
        super().setUp()
        # The demo unit's period is the month of today.
        today = datetime.date.today()
        self.month, self.year2 = today.month, today.year % 100
        before = (self.month - 2) % 12 + 1
        before_year = self.year2 - (1 if self.month == 1 else 0)
        self.current = "%02d-%02d" % (self.month, self.year2)
        self.held = "%02d-%02d" % (before, before_year)
        os.makedirs(os.path.join(self.unit, "MAJ"))
        unit = bytearray(128)
        struct.pack_into("<Hh", unit, 24, period_number(before, before_year), period_number(before, before_year) - 1)
        with open(os.path.join(self.unit, "MAJ", "MAJETEK.INS"), "wb") as f:
            f.write(unit)

    def start(self):
        return start_asset_edition(self.PROGRAM, self.unit)

    @staticmethod
    def next_pull_down(t, first_item):
        """From an open pull-down to the next one to the right."""
        return t.press_until("Right", lambda ls: any(first_item in l for l in ls), "the pull-down " + first_item)

    def test_the_period_check_and_the_settings_dialog(self):
        t = self.start()
        try:
            lines = t.press_until("Enter", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
            item = next(l for l in lines if "1. Stav majetku" in l)
            self.assertIn("#", item, t.framed(lines))
            t.send_keys("1")
            lines = t.wait_until(lambda ls: any("Kolize období" in l for l in ls)
                                 and any("Beru na vědomí" in l for l in ls), "the collision box")
            screen = " ".join(l.strip("│▒ █") for l in lines)
            self.assertIn("Aktuální účetní období [%s]" % self.current, screen, t.framed(lines))
            self.assertIn("evidenci majetku [%s]." % self.held, screen, t.framed(lines))
            self.assertIn("lze pracovat se soubory do období", screen, t.framed(lines))
            t.press_until("Enter", lambda ls: not any("Kolize období" in l for l in ls), "the box closed")
            t.wait_for("1. Stav majetku")
            for first_item in ("1. Zpracování dat", "1. Fakturační", "1. Zálohování dat", "2. Konfigurace"):
                self.next_pull_down(t, first_item)
            t.send_keys("2")
            t.wait_for("2. Programové vybavení")
            t.send_keys("2")
            t.wait_for("1. Nastavení")
            t.send_keys("1")
            lines = t.wait_until(lambda ls: any(TITLE in l for l in ls) and any("Zpět" in l for l in ls)
                                 and any("Majetek 62" in l for l in ls), "the dialog")
            screen = "\n".join(lines)
            for text in (".Interval odpisů      [Měsíční   ]", ".Kontrola pořizovací ceny    [Ano]",
                         ".Podnik je v likvidaci       [Ne ]", "50.00 %", "40000.00", "60000.00",
                         "Aktuální období          " + self.held):
                self.assertIn(text, screen, t.framed(lines))
            back_to_hint(t, "Kontrolovat pořizovací cenu ?", tries=40, timeout=1.0)
            t.send_keys("Space")
            t.wait_for(".Kontrola pořizovací ceny    [Ne ]")
            t.send_keys("F2")
            t.wait_until(lambda ls: not any(TITLE in l for l in ls), "the dialog closed")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        name = os.path.join(self.unit, "MAJ", "MAJ_%02d%02d.INS" % (self.month, self.year2))
        with open(name, "rb") as f:
            period = f.read()
        self.assertEqual(len(period), 128)
        version, interval, check, planned, suppress = struct.unpack_from("<HBBBB", period, 0)
        self.assertEqual((version, interval, check, planned, suppress), (1062, 0, 1, 0, 0))
        self.assertEqual((period[36], period[45]), (1, 1))
        with open(os.path.join(self.unit, "MAJ", "MAJETEK.INS"), "rb") as f:
            unit = f.read()
        before = int(self.held[:2]), int(self.held[3:])
        self.assertEqual(struct.unpack_from("<H", unit, 24)[0], period_number(*before))


if __name__ == "__main__":
    run_tests()
