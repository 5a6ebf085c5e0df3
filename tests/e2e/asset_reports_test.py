"""End-to-end test of the asset reports and the card print in tmux, in the
edition /MAJ, over two cards put in by the fixture maker (the machine "1"
of 31-00-00 with one applied receipt, document 7, and the card "2" of
42-00-00 without documents):

- the outputs' "2. Daňové sestavy", "3. Odpisy majetku" opens the conditions
  dialog "Podmínky pro výpis odpisů majetku"; "Tisk" writes MA_ODPI into the
  list folder and shows it in the viewer with both cards and the total, and
  the variant is kept in PODM_MAJ.INI;
- the card view ("3. Karty majetku") with both cards marked prints them with
  F9 on the form MA_KARTY (written here into the forms folder): each card's
  header with its classification as "99-99-99" although the form gives the
  field a picture, the machine's receipt as an item line and none for the
  card without documents, an unknown field empty;
- the outputs' "5. Ostatní sestavy", "4. Volitelné sestavy - stav" opens the
  report generator over the cards: a new definition of the disposed flag and
  the inventory number prints both cards into MA_GSTAV of the list folder,
  and F9 of the card register ("1. Stav majetku") opens the same generator
  with that definition in its list.

    python3 asset_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_asset_fixture
"""

import datetime
import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402
from report_columns import PAGE_FRAME, print_new_list  # noqa: E402
from asset_menus import forms_folder  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None

FORM = ("Karty majetku\r\n"
        "[FORMATVYPISU]\r\n"
        "@SKP 'XXXXXXXX'\r\n"
        "[ZAHLAVI]\r\n"
        "KARTA @INVCIS   SKP @SKP      <@NEZNAME   >  @NAZEV                  \r\n"
        "[RADEK]\r\n"
        "  POHYB @X  DOKLAD @DOKLA    \r\n"
        "[KONEC]\r\n")


class AssetReports(DemoUnitTest):
    prefix = "orb_e2e_arep_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.month, self.year = today.month, today.year
        self.period = "%02d-%02d" % (self.month, self.year % 100)
        subprocess.run([FIXTURE, self.unit, self.period, "reports"], check=True, timeout=30)
        self.forms = forms_folder(self.unit)
        with open(os.path.join(self.forms, "MA_KARTY.F01"), "wb") as f:
            f.write(FORM.encode("ascii"))

    def listed(self, stem):
        return [p for p in glob.glob(os.path.join(self.unit, "**", stem + ".*"), recursive=True)
                if not p.upper().endswith((".F01", ".INI"))]

    def to_inputs(self, t):
        """From the outputs' submenu left open by a report to the inputs'
        pull-down."""
        t.press_until("Escape", lambda ls: not any("3. Odpisy majetku" in l for l in ls), "the submenu closed")
        t.press_until("Left", lambda ls: any("3. Karty majetku" in l for l in ls), "the inputs")

    def test_the_depreciation_report_and_the_card_print_reach_their_files(self):
        t = start_asset_edition(self.PROGRAM, self.unit)
        try:
            # The tax depreciation report over both cards.
            t.press_until("Enter", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
            t.press_until("Right", lambda ls: any("1. Zpracování dat" in l for l in ls), "the outputs")
            t.send_keys("2")
            t.wait_for("3. Odpisy majetku")
            t.send_keys("3")
            t.wait_until(lambda ls: any("Podmínky pro výpis odpisů majetku" in l for l in ls)
                         and any("Podrobný výpis odpisů" in l for l in ls), "the conditions dialog")
            t.send_keys("Enter")  # "Tisk" is the dialog's first stop
            lines = t.wait_until(lambda ls: any("DAŇOVÝ ODPIS MAJETKU" in l for l in ls)
                                 and any("Soustruh" in l for l in ls) and any("Frezka" in l for l in ls)
                                 and any("Součet za sestavu" in l for l in ls), "the report in the viewer")
            self.assertTrue(any("31-00-00" in l and "Soustruh" in l for l in lines), t.framed(lines))
            self.assertEqual(len(self.listed("MA_ODPI")), 1, os.listdir(self.unit))
            ini = [p for p in glob.glob(os.path.join(self.unit, "**", "*"), recursive=True)
                   if os.path.basename(p).upper() == "PODM_MAJ.INI"]
            self.assertTrue(ini and "TypSestavyOdpis=0" in open(ini[0], encoding="latin-1").read(), ini)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("DAŇOVÝ ODPIS MAJETKU" in l for l in ls), "the viewer closed")
            self.to_inputs(t)

            # The card view: both cards marked, F9 prints them on MA_KARTY.
            t.send_keys("3")
            t.wait_for("POŘ.OBDOBÍ DOKLAD DATUM DP NÁZEV POHYBU")
            # A marked row shows the marker (byte 16, "►") in its first column.
            row = lambda ls, name: next((l for l in ls if name in l and "-00-00" in l), "")
            marked = lambda ls, name: row(ls, name)[1:2] == "►"
            t.send_keys("IC")
            t.wait_until(lambda ls: marked(ls, "Soustruh"), "the first mark")
            t.send_keys("IC")
            lines = t.wait_until(lambda ls: marked(ls, "Frezka") or not marked(ls, "Soustruh"), "the second key")
            if not marked(lines, "Soustruh"):  # the key stayed on the first card
                t.send_keys("IC", "Down", "IC")
            t.wait_until(lambda ls: marked(ls, "Frezka") and marked(ls, "Soustruh"), "both marked")
            t.send_keys("F9")
            printed = lambda ls: any("KARTA        1" in l for l in ls) and any("KARTA        2" in l for l in ls)
            for _ in range(4):
                lines = t.wait_until(lambda ls: printed(ls) or any("Počet výtisků" in l for l in ls)
                                     or any("Karty majetku" in l and "MA_KARTY" not in l for l in ls[3:]),
                                     "the form chooser, the copies or the print")
                if printed(lines):
                    break
                t.send_keys("Enter")
            lines = t.wait_until(printed, "the printed cards")
            framed = t.framed(lines)
            self.assertTrue(any("KARTA        1  SKP 31-00-00" in l for l in lines), framed)
            self.assertTrue(any("KARTA        2  SKP 42-00-00" in l for l in lines), framed)
            self.assertTrue(any("POHYB  1  DOKLAD      7" in l for l in lines), framed)
            self.assertEqual(sum("POHYB" in l for l in lines), 1, framed)  # none for the card without documents
            self.assertTrue(any("<" in l and ">" in l and "NEZNAME" not in l for l in lines), framed)
            self.assertEqual(len(self.listed("MA_KARTY")), 1, os.listdir(self.unit))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not printed(ls), "the viewer closed")
            t.press_until("Escape", lambda ls: not any("Karta majetku" in l for l in ls), "the card view left")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()

    def test_the_state_catalogue_runs_from_the_outputs_and_from_the_card_register(self):
        with open(os.path.join(self.forms, "SESTAVA.F01"), "wb") as f:
            f.write(PAGE_FRAME)
        t = start_asset_edition(self.PROGRAM, self.unit)
        try:
            t.press_until("Enter", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
            t.press_until("Right", lambda ls: any("1. Zpracování dat" in l for l in ls), "the outputs")
            t.send_keys("5")
            t.wait_for("4. Volitelné sestavy - stav")
            # Columns 1 and 2 of the catalogue: the disposed flag and the
            # inventory number; the flag's condition passes the cards kept.
            lines = print_new_list(t, "Vyřazený majetek", "Z INVČÍSLO", start="4", back="4. Volitelné sestavy - stav")
            self.assertTrue(any("Z INVČÍSLO" in l for l in lines), t.framed(lines))
            listed = self.listed("MA_GSTAV")
            self.assertEqual(len(listed), 1, os.listdir(self.unit))
            with open(listed[0], "rb") as f:
                text = f.read()
            for line in (b"N        1 ", b"N        2 "):
                self.assertIn(line, text)

            # F9 of the card register opens the generator with the new definition.
            t.press_until("Escape", lambda ls: not any("4. Volitelné sestavy - stav" in l for l in ls),
                          "the submenu closed")
            t.press_until("Left", lambda ls: any("3. Karty majetku" in l for l in ls), "the inputs")
            t.send_keys("1")
            t.wait_until(lambda ls: any("Soustruh" in l for l in ls) and any("F9-Tisk" in l for l in ls),
                         "the card register")
            t.send_keys("F9")
            in_list = lambda ls: any("Seznam" in l for l in ls) and any("Tisk sestavy" in l for l in ls)
            t.wait_until(in_list, "the generator's definitions with the new one")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not in_list(ls) and any("F9-Tisk" in l for l in ls), "back in the register")
            t.press_until("Escape", lambda ls: not any("F9-Tisk" in l for l in ls), "the register left")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
