"""End-to-end test of the form text editor in tmux: on a fresh demo unit
holding the program form PRN_FAKT.F01, the settings command 579 (Nastavení,
Konfigurace, Programové vybavení, Vystavené faktury, Běžné faktury,
Formulář pro tisk) opens the form file manager; F4 edits the form, Ctrl+P B
around a word puts the bold control bytes in, F2 saves the protected form
as PRN_FAKT.U01 (the original stays as it was), and the manager lists the
copy, whose preview shows the edited line; Enter chooses it. Alt+F opens
the manager over the whole forms folder.

    python3 form_editor_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

ORIGINAL = b"Faktura c. @CISLO\r\n"
MANAGER_HINTS = "F4-Úprava F5-Kopie F8-Zrušení"
EDITOR_HINTS = "F2-Ulož F3-Proměnné"


class FormEditor(DemoUnitTest):
    prefix = "orb_e2e_frm_"

    def setUp(self):
        super().setUp()
        self.forms = os.path.join(self.unit, "FRM")
        with open(os.path.join(self.forms, "PRN_FAKT.F01"), "wb") as f:
            f.write(ORIGINAL)

    def tearDown(self):
        if not os.environ.get("ORB_E2E_KEEP"):
            shutil.rmtree(self.unit, ignore_errors=True)

    def test_the_manager_edits_a_form_and_shows_the_saved_copy(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.wait_until(lambda ls: " Vstupy " in ls[1], "the menu bar")
            for _ in range(4):
                t.send_keys("Right")
            for item in ("2. Konfigurace", "2. Programové vybavení", "2. Vystavené faktury", "2. Běžné faktury",
                         "2. Formulář pro tisk"):
                t.wait_for(item)
                t.send_keys("2")
            lines = t.wait_for(MANAGER_HINTS)
            self.assertTrue(any("1.PRN_FAKT.F01" in l for l in lines), t.framed(lines))
            self.assertTrue(any("Faktura c. @CISLO" in l for l in lines), t.framed(lines))

            t.send_keys("F4")
            lines = t.wait_for(EDITOR_HINTS)
            self.assertTrue(any("Změna ( )" in l for l in lines), t.framed(lines))
            t.send_keys("C-p")
            t.send_text("b")
            t.send_text("Tucne ")
            t.send_keys("C-p")
            t.send_text("b")
            t.wait_until(lambda ls: any("Změna (■)" in l for l in ls), "the change mark")

            # The program's own form: the name dialog proposes the U copy.
            t.send_keys("F2")
            lines = t.wait_for("Jméno souboru")
            self.assertTrue(any("Nové : PRN_FAKT.U01" in l for l in lines), t.framed(lines))
            t.send_keys("F2")
            t.wait_for("Formulář byl uložen do skupiny vlastní formuláře.")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Změna ( )" in l for l in ls), "the saved text")
            t.send_keys("Escape")

            lines = t.wait_until(lambda ls: any("2.PRN_FAKT.U01" in l for l in ls), "the copy in the list")
            t.send_keys("Down")
            # The bold bytes show as their glyphs around the word.
            lines = t.wait_until(lambda ls: any("Tucne" in l and "Faktura c. @CISLO" in l for l in ls),
                                 "the preview of the copy")
            t.send_keys("Enter")
            t.wait_for("2. Formulář pro tisk")
            # Alt+F, the command "Formuláře": every file of the forms folder.
            lines = t.screen()
            while any("Nastavení" in l for l in lines[2:]):
                t.send_keys("Escape")
                # (the clock of the top row left out)
                lines = t.wait_until(lambda ls, before=lines: ls[1:] != before[1:], "a menu closed")
            t.send_keys("M-f")
            lines = t.wait_for(MANAGER_HINTS)
            self.assertTrue(any(" Formuláře " in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
        finally:
            t.close()
        with open(os.path.join(self.forms, "PRN_FAKT.F01"), "rb") as f:
            self.assertEqual(f.read(), ORIGINAL)
        with open(os.path.join(self.forms, "PRN_FAKT.U01"), "rb") as f:
            saved = f.read()
        self.assertEqual(saved, b"\x02Tucne \x02" + ORIGINAL)
        self.assertEqual(len(saved), len(ORIGINAL) + 8)
        # The cursor place of the copy, after the inserted text.
        memo = glob.glob(os.path.join(self.unit, "**", "MEMO.INI"), recursive=True)
        self.assertEqual(len(memo), 1, memo)
        with open(memo[0], "rb") as f:
            text = f.read()
        self.assertIn(b"[PRN_FAKT.U01]", text)
        self.assertIn(b"CurCol=8", text)


if __name__ == "__main__":
    run_tests()
