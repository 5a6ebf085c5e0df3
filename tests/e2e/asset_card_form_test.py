"""End-to-end test of the asset card in a user screen form, in tmux, in the
edition /MAJ, over the fixture maker's two cards: the card register
("1. Stav majetku") with Ctrl+F7 offers the forms SCR_KMAJ of the forms
folder; the one chosen (written here, with the serial number required)
shows the card below the list with its own captions. F4 edits the card; F2
with the serial number empty stops with "Povinné vyplnění pole" and the
field's hint; the number typed, F2 stores the card (MA_MAT<yy>.DAT).

    python3 asset_card_form_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_asset_fixture
"""

import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402
from asset_menus import forms_folder, hint  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None

FORM = ("Karta s vyrobnim cislem\r\n"
        "[POVINNEVYPLNENIPOLE]\r\n"
        "@VYRCISLO\r\n"
        "[FORMULAR_H]\r\n"
        "Karta cislo @INVCIS    @TEXTOBD\r\n"
        "Pojmenovani @NAZEV\r\n"
        "Seriove cislo @VYRCISLO\r\n"
        "!\r\n")


class AssetCardForm(DemoUnitTest):
    prefix = "orb_e2e_aform_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.year = today.year
        period = "%02d-%02d" % (today.month, self.year % 100)
        subprocess.run([FIXTURE, self.unit, period, "reports"], check=True, timeout=30)
        with open(os.path.join(forms_folder(self.unit), "SCR_KMAJ.F01"), "wb") as f:
            f.write(FORM.encode("ascii"))
        self.cards = os.path.join(self.unit, "MAJ", "MA_MAT%02d.DAT" % (self.year % 100))

    def test_the_chosen_form_shows_the_card_and_a_save_stops_at_the_empty_required_field(self):
        t = start_asset_edition(self.PROGRAM, self.unit)
        try:
            t.press_until("Enter", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
            t.send_keys("1")
            t.wait_until(lambda ls: any("Soustruh" in l for l in ls) and any("F9-Tisk" in l for l in ls),
                         "the card register")
            t.send_keys("C-F7")
            in_form = lambda ls: any("Seriove cislo" in l for l in ls) and any("Pojmenovani" in l for l in ls)
            for _ in range(3):
                lines = t.wait_until(lambda ls: in_form(ls) or any("Karta s vyrobnim cislem" in l for l in ls),
                                     "the form chooser or the form")
                if in_form(lines):
                    break
                t.send_keys("Enter")
            lines = t.wait_until(in_form, "the card in the chosen form")
            self.assertTrue(any("Karta cislo" in l and "Měsíc" in l for l in lines), t.framed(lines))
            t.send_keys("F4")
            t.wait_until(hint("Inventární číslo majetku"), "the card edited")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("Povinné vyplnění pole" in l for l in ls), "the required field")
            self.assertTrue(any("Výrobní číslo majetku" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Povinné vyplnění pole" in l for l in ls)
                         and hint("Výrobní číslo majetku")(ls), "the cursor on the serial number")
            t.send_text("A77")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("F9-Tisk" in l for l in ls) and not hint("Výrobní číslo majetku")(ls),
                         "the card stored, the register again")
            t.press_until("Escape", lambda ls: not any("F9-Tisk" in l for l in ls), "the register left")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        with open(self.cards, "rb") as f:
            self.assertIn(b"A77", f.read())


if __name__ == "__main__":
    run_tests()
