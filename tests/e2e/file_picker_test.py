"""End-to-end test of the file and folder picker in tmux: a postal code
added in the list of command 413 (Číselníky, Fakturační, 3. PSČ) is exported
through the list menu; in the exchange dialog the button "Hledat adresář"
opens the picker on the unit's folder, a typed letter finds the folder
XPRENOS, Enter walks into it and Enter on its own row chooses it; the
export then writes PSC.DBF there (read back with python3-dbfread). The
import dialog's "Hledat soubor" then opens the picker on "*.DBF", which
starts on PSC.DBF in XPRENOS, and the import reads it from there.

    python3 file_picker_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import new_postal_code  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402
from report_columns import read_dbf  # noqa: E402

PICKER = "Aktualizace seznamu zařízení ..."


class FilePicker(DemoUnitTest):
    prefix = "orb_e2e_fp_"

    def pick(self, t, mask):
        """In the picker: X finds XPRENOS, Enter walks in, Enter takes the row
        the picker starts on there ("." of the folder, the file of the
        dialog's name)."""
        t.wait_for(PICKER)
        t.send_text("X")
        t.send_keys("Enter")
        t.wait_until(lambda ls: any("XPRENOS/" + mask + " " in l for l in ls), "the picker in XPRENOS")
        t.send_keys("Enter")
        t.wait_until(lambda ls: not any(PICKER in l for l in ls), "the picker closed")

    def menu_item(self, t, text):
        """The list menu's item of the text, chosen by its letter."""
        t.send_keys("F10")
        lines = t.wait_for(text)
        pattern = re.compile(r"([A-Z0-9])\. " + re.escape(text))
        t.send_text(next(m.group(1) for m in (pattern.search(l) for l in lines) if m))

    def test_the_export_goes_to_the_folder_chosen_in_the_picker(self):
        os.makedirs(os.path.join(self.unit, "XPRENOS"))
        t = start_program(self.PROGRAM, self.unit)
        try:
            new_postal_code(t, "60200", "Brno")
            t.send_keys("Escape")
            t.wait_for("F4-Oprava")
            self.menu_item(t, "Export dat do formátu (D")
            lines = t.wait_for("Hledat adresář")
            self.assertTrue(any("Jméno souboru : PSC.DBF" in l for l in lines), t.framed(lines))
            # The buttons: Export, Nastavení, Hledat adresář, Zpět.
            t.send_keys("Tab", "Tab")
            t.send_keys("Enter")
            self.pick(t, "*.*")
            t.send_keys("F2")
            t.wait_for("PSC.DBF (1)")
            t.send_keys("Enter")
            t.wait_for("F4-Oprava")
            # The import dialog's "Hledat soubor" picks the file just written.
            self.menu_item(t, "Import dat ve formátu (D")
            t.wait_for("Hledat soubor")
            t.send_keys("Tab", "Tab")
            t.send_keys("Enter")
            self.pick(t, "*.DBF")
            t.send_keys("F2")
            lines = t.wait_for("Záznamů : [")
            self.assertTrue(any("XPRENOS" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_for("F4-Oprava")
            t.send_keys("Escape")
            t.wait_for("3. PSČ")
        finally:
            t.close()
        rows = read_dbf(os.path.join(self.unit, "XPRENOS", "PSC.DBF"))
        self.assertEqual([(r["CISPSC"], r["NAZPSC"]) for r in rows], [("60200", "Brno")])
        self.assertFalse(os.path.exists(os.path.join(self.unit, "PSC.DBF")))


if __name__ == "__main__":
    run_tests()
