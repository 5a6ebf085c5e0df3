"""End-to-end test of the VAT settings in tmux: command 613 (Nastavení,
2. Konfigurace, 2. Programové vybavení, 3. Daň z přidané hodnoty) opens the
dialog "Nastavení DPH", whose button "Účtování a sazby" shows the
list " Nastavení DPH " with the default settings, F3 adds a setting in the
form " DPH " whose rounding is chosen in the rounding dialog, and the new
row is there again after the program was ended and started anew.

    python3 vat_settings_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import back_to_hint  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402
from tmux_driver import TmuxSession, WaitTimeout  # noqa: E402

TITLE = " Nastavení DPH "
HEADING = " ZE   DATUM OD SS% ZS% ZAOKROUHLENÍ VÝPOČTU DANĚ"
NEW_ROW = " CZ 01.01.2024 12% 21% Na padesátihaléře, matematicky."
VAT_ITEM = "3. Daň z přidané hodnoty"


class VatSettings(DemoUnitTest):
    prefix = "orb_e2e_vat_"

    @staticmethod
    def open_vat_settings(t):
        """From the open inputs pull-down, or from the VAT item where the
        menu was left, to the list of command 613."""
        lines = t.wait_until(lambda ls: any("1. Přijaté faktury" in l or VAT_ITEM in l for l in ls), "the menu")
        if not any(VAT_ITEM in l for l in lines):
            for key in ("Right", "Right", "Right", "Right"):
                t.send_keys(key)
            t.wait_for("2. Konfigurace")
            t.send_keys("2")
            t.wait_for("2. Programové vybavení")
            t.send_keys("2")
            t.wait_for(VAT_ITEM)
        t.send_keys("3")
        # The dialog starts on its first button; "Účtování a sazby" is the
        # third. Its last button drawn, the dialog reads keys.
        t.wait_until(lambda ls: any("Účtování a sazby" in l and "Zpět" in l for l in ls)
                     and any("Plátce DPH" in l for l in ls), "the dialog")
        t.send_keys("Tab", "Tab", "Enter")
        return t.wait_until(lambda ls: any(TITLE in l for l in ls) and any(HEADING in l for l in ls), "the list")

    @staticmethod
    def leave(t):
        """Back to the menu and Alt+X; the end of the program. The list
        drops type-ahead after a save, so Esc is sent again until it and the
        dialog beneath it, which bears the same title, are closed."""
        for _ in range(5):
            t.send_keys("Escape")
            try:
                t.wait_until(lambda ls: not any(TITLE in l for l in ls), "the list closed", timeout=2)
                break
            except WaitTimeout:
                continue
        t.send_keys("M-x")
        t.wait_dead(timeout=20)

    def test_a_setting_added_with_its_rounding_survives_a_restart(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            lines = self.open_vat_settings(t)
            screen = "\n".join(lines)
            self.assertIn(" CZ 01.01.1993  5% 23% Na haléře, matematicky.", screen, t.framed(lines))
            self.assertIn(" CZ 01.01.2005  5% 19% Na haléře, matematicky.", screen, t.framed(lines))
            t.send_keys("F3")
            lines = t.wait_for("Země :")
            form = "\n".join(lines)
            for text in (" DPH ", " Sazba ", " Tuzemsko ", " Dovoz ", " Přiznat daň", "Výstup", "Zaokrouhlení [ ]"):
                self.assertIn(text, form, t.framed(lines))
            t.send_text("CZ")  # full fields move on by themselves
            # The country is checked against the country list, which the
            # program offers to fill with the European Union's countries on
            # its first use.
            t.wait_for("Program provede automatické doplnění")
            t.send_keys("a")
            t.wait_until(lambda ls: not any("automatické doplnění" in l for l in ls), "the question closed")
            t.send_text("01012024")
            t.send_text("12")
            t.send_text("21")
            for _ in range(8):  # the accounts, left empty
                t.send_keys("Enter")
            t.send_keys("Space")
            t.wait_for("Zaokrouhlení DPH")
            t.wait_for("Výsledek :")
            # From the "OK" button back to "padesátihaléře", then on to
            # "zapnuto".
            back_to_hint(t, "Na polovinu celého čísla")
            t.send_keys("Space")
            t.wait_for("[X] padesátihaléře")
            back_to_hint(t, "Nastavení zaokrouhlení")
            t.send_keys("Space")
            t.wait_for("[X] zapnuto")
            t.wait_for("613.5000000")
            t.send_keys("F2")
            t.wait_until(lambda ls: not any("Zaokrouhlení DPH" in l for l in ls), "the dialog closed")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any(NEW_ROW in l for l in ls), "the new row")
            self.leave(t)
        finally:
            t.close()
        self.assertIn("DPH_NAST.DAT", os.listdir(self.unit))
        t = TmuxSession([self.PROGRAM], cols=80, rows=25, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                        timeout=20.0)
        t.start()
        try:
            lines = self.open_vat_settings(t)
            self.assertTrue(any(NEW_ROW in l for l in lines), t.framed(lines))
            self.leave(t)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
