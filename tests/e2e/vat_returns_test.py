"""End-to-end test of the VAT returns in tmux on a unit made by orb_demo
--books (a VAT payer with the rates in force, its chart, its bank account
and the default VAT return forms), with the settings file PRIZ_DPH.INI of a
unit that keeps the payment template and the advance coefficient 0.8 of
2005: in the period 03-2005, Výstupy, 1. Daň z přidané hodnoty,
2. Daňová přiznání opens the settings dialog first (the list is empty and
the settings were never saved); after "Uložit" a new return noted
"Přiznání k DPH za 2005-03" is typed on the screen form SCR_DPH2.F01 and
stored with F2, the list shows its input tax, output tax and liability,
the marked return's sums stand in the list's frame, and "Příkazy k úhradě"
(F12) turns its liability into a payment order that the bank's list of
payment orders shows. F9 in the list prints the stored return on the print
form PRN-DPH2 into the viewer, and F9 in the return's screen form prints the
form as the screen shows it (PRI_DPH2.LST) into the viewer.

    python3 vat_returns_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from entry_steps import hint  # noqa: E402
from orb_stations import start_station  # noqa: E402

SETTINGS = (
    "[Nastaveni]\r\n"
    "KoefZal2005=0.8000\r\n"
    "[PrikazKUhrade]\r\n"
    "gCisUctuV=19-2000145399\r\n"
    "gKodBankyV=0100\r\n"
    "gUcetBanky=7711-77628031\r\n"
    "gKodBanky=0710\r\n"
    "gVarSymb=12345678\r\n"
)
CELL_HINT = "Data přiznání <F10> výpis vstupních položek ..."
ROW = "2005-03 řádné     1        532       1900          0       1368"
FRAME = "        532-      1900=     -1368 [1] "


class VatReturns(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_vat_returns_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)
        with open(os.path.join(self.unit, "PRIZ_DPH.INI"), "w", newline="") as f:
            f.write(SETTINGS)

    @staticmethod
    def tab_to_cell(t, tabs):
        """Tab through the fields one at a time; the last reached is a cell
        with source items (its hint says so)."""
        for _ in range(tabs):
            t.send_keys("Enter")
        hint(t, CELL_HINT)

    @staticmethod
    def cells(t, values):
        for v in values:
            t.send_text(v)
            t.send_keys("Enter")

    def type_and_store_a_return(self, t):
        """In 03-2005 the list of command 291 (the settings saved first) and
        a new return typed on the screen form and stored; the list shows it."""
        self.set_period(t, "0305", "03-2005")
        self.pull_down(t, "1. Daň z přidané hodnoty")
        t.send_keys("1")
        t.wait_for("2. Daňová přiznání")
        t.send_keys("2")
        # The settings form is chosen (one form in the folder), then
        # the dialog " Nastavení " with its button "Uložit".
        lines = t.wait_until(lambda ls: any(" Nastavení " in l and "═" in l for l in ls)
                             or any("Nastavení přiznání k DPH" in l for l in ls), "the settings")
        if not any(" Nastavení " in l and "═" in l for l in lines):
            t.send_keys("Enter")
        t.wait_until(lambda ls: any("Uložit" in l for l in ls) and any("na účet" in l for l in ls), "the dialog")
        t.send_keys("F2")
        t.wait_for("Chcete importovat data ?")
        t.send_keys("n")
        t.wait_for("Chcete pořizovat nové záznamy?")
        t.send_keys("a")
        t.wait_for("Přiznání k DPH za 2005-03")
        # Period, year, type, order, subject, note, four dates and the
        # no-supplies box before the first cell R210B.
        self.tab_to_cell(t, 11)
        self.cells(t, ["10000", "1900"])
        self.tab_to_cell(t, 26)  # R215B .. R275C left empty, on to R310A
        self.cells(t, ["3000", "380", "190"])
        t.wait_for(" 310        3000        380        190")
        t.send_keys("F2")
        # The next new return opens; left unchanged, the list shows the
        # stored one.
        t.wait_until(lambda ls: any(ROW in l for l in ls), "the stored return in the list")
        t.send_keys("Escape")
        t.wait_until(lambda ls: any(ROW in l for l in ls) and any("F3-Nový" in l for l in ls), "the list")

    @staticmethod
    def leave_the_list_and_the_program(t):
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any(ROW in l for l in ls), "the list closed")
        t.send_keys("M-x")
        t.wait_dead(timeout=20)

    def test_a_typed_return_is_stored_listed_and_paid_by_a_payment_order(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.type_and_store_a_return(t)
            t.send_keys("IC")
            lines = t.wait_until(lambda ls: any(FRAME in l for l in ls), "the marked sums in the frame")
            t.send_keys("F12")
            t.wait_for("Parametry příkazu k úhradě")
            t.send_keys("Enter")
            lines = t.wait_until(lambda ls: any("Příkazy k úhradě" in l and "═" in l for l in ls)
                                 and any("1.368," in l and "Platba Dph" in l for l in ls), "the payment order")
            self.assertTrue(any("Finanční úřad" in l for l in lines), t.framed(lines))
            # The bank's list keeps its new order marked: leaving asks.
            t.send_keys("Escape")
            t.wait_for("Chcete přesto ukončit práci s příkazy k úhradě ?")
            t.send_keys("a")
            t.wait_until(lambda ls: any(ROW in l for l in ls) and not any(FRAME in l for l in ls),
                         "the returns, their marks cleared")
            self.leave_the_list_and_the_program(t)
        finally:
            t.close()

    def test_f9_prints_the_return_on_its_print_form_and_its_screen_form_into_the_viewer(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.type_and_store_a_return(t)
            # F9 in the list: the print form PRN-DPH2 (the unit's only one),
            # the copies dialog, then the printed return in the viewer.
            t.send_keys("F9")
            lines = t.wait_until(lambda ls: any("Počet výtisků" in l for l in ls)
                                 or any("Formuláře pro tisk" in l for l in ls), "the print's first question")
            if not any("Počet výtisků" in l for l in lines):
                t.send_keys("Enter")
                t.wait_for("Počet výtisků")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("PŘIZNÁNÍ K DANI Z PŘIDANÉ HODNOTY" in l for l in ls)
                                 and any("PRN-DPH2.LF3" in l for l in ls), "the printed return in the viewer")
            self.assertTrue(any("210B      10000    210C       1900" in l for l in lines), t.framed(lines))
            self.assertTrue(any("310A       3000    310B        380    310C        190" in l for l in lines),
                            t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: any(ROW in l for l in ls) and any("F3-Nový" in l for l in ls), "the list again")
            # F9 in the return's screen form: the form as the screen shows it.
            t.send_keys("F4")
            t.wait_for("F9-Tisk formuláře")
            t.send_keys("F9")
            lines = t.wait_until(lambda ls: any("PRI_DPH2.LST" in l for l in ls), "the printed form in the viewer")
            self.assertTrue(any("Přiznání k DPH za 2005-03" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("F9-Tisk formuláře")
            t.send_keys("Escape")
            t.wait_until(lambda ls: any(ROW in l for l in ls) and any("F3-Nový" in l for l in ls), "the list")
            self.leave_the_list_and_the_program(t)
        finally:
            t.close()


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
