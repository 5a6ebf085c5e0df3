"""End-to-end test of the kinds of received invoices in tmux: command 427
(Číselníky, 2. Účtové, 4. Účtovací předpisy, 1. Přijaté faktury) on an empty
file offers new records; a new kind posted on entry whose per-cent rows add
up to 99 is refused with "Nechci se hádat, ale není to správně ...",
corrected and saved; it is found by its code and, after the sort by name, by
its name, also after the program was started anew. (The demo unit pays no
VAT: its kinds have class 0 and no VAT split to check.)

    python3 received_invoice_kinds_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import start_program  # noqa: E402
from tmux_driver import TmuxSession, WaitTimeout  # noqa: E402

PROGRAM = None
DEMO = None
HEADING = " DPF NÁZEV DRUHU PŘIJATÉ FAKTURY    "
NAME_HEADING = " NÁZEV DRUHU PŘIJATÉ FAKTURY    DPF "
ROW = "   1 Najem kancelare"
NAME_ROW = " Najem kancelare                  1"


class ReceivedInvoiceKinds(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_kinds_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    @staticmethod
    def press_until(t, key, predicate, what):
        return t.press_until(key, predicate, what)

    @staticmethod
    def open_kinds(t):
        """From the open inputs pull-down, or from the menu item where the
        program was left, to the list of command 427."""
        lines = t.wait_until(lambda ls: any("1. Přijaté faktury" in l for l in ls), "the menu")
        if any("1. Účtovací" in l or "2. Banka" in l for l in lines):
            t.send_keys("1")
            return
        t.send_keys("Right")
        t.wait_for("1. Daň z přidané hodnoty")
        t.send_keys("Right")
        t.wait_for("2. Účtové")
        t.send_keys("2")
        t.wait_for("4. Účtovací předpisy")
        t.send_keys("4")
        t.wait_for("1. Přijaté faktury")
        t.send_keys("1")

    def leave(self, t):
        self.press_until(t, "Escape", lambda ls: not any(HEADING in l or NAME_HEADING in l for l in ls),
                         "the list closed")
        t.send_keys("M-x")
        t.wait_dead(timeout=20)

    def test_a_kind_refused_for_its_vat_split_then_saved_and_found(self):
        t = start_program(PROGRAM, self.unit)
        try:
            self.open_kinds(t)
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("a")
            lines = t.wait_for(" Druh přijaté faktury ")
            self.assertTrue(any("Druh faktury :   1" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.send_text("Najem kancelare")
            t.send_keys("Enter")
            t.wait_for("Variabilní symbol")
            # On to "Zaúčtovat při vystavení" (the VAT amounts are protected).
            for _ in range(13):
                t.send_keys("Enter")
            t.wait_for("Zaúčtovat fakturu ihned při pořízení")
            t.send_text("A")  # a full field moves on by itself
            t.wait_for("Zaúčtovat při vystavení : A")
            t.send_keys("Enter")  # the access settings
            t.wait_for("SaAu-B")
            t.send_keys("Enter")  # row 1: no account
            t.send_text("50")
            t.send_keys("Enter")
            t.send_keys("Enter")  # row 2: no account
            t.send_text("49")
            t.send_keys("Enter")
            t.wait_for("-1.00")
            t.send_keys("F2")
            lines = t.wait_for("Nechci se hádat, ale není to správně ...")
            self.assertTrue(any("Součet všech hodnot v řádcích musí být" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Nechci se hádat" in l for l in ls), "the warning closed")
            # Back on the value of row 2.
            t.send_keys("C-y")
            t.send_text("50")
            t.send_keys("Enter")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any(ROW in l for l in ls) and any(HEADING in l for l in ls),
                                 "the saved kind in the list")
            # The save opened the next new kind: left unchanged.
            t.wait_for("Druh faktury :   2")
            self.press_until(t, "Escape", lambda ls: not any("Druh faktury :   2" in l for l in ls), "back in the list")
            t.send_keys("F7")
            t.wait_for("2. Název druhu faktury")
            t.send_keys("2")
            lines = t.wait_until(lambda ls: any(NAME_HEADING in l for l in ls) and any(NAME_ROW in l for l in ls),
                                 "the list by name")
            self.leave(t)
        finally:
            t.close()
        self.assertIn("CIS_UCDF.DAT", os.listdir(self.unit))
        t = TmuxSession([PROGRAM], cols=80, rows=25, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                        timeout=20.0)
        t.start()
        try:
            self.open_kinds(t)
            lines = t.wait_until(lambda ls: any(ROW in l or NAME_ROW in l for l in ls), "the kind after a restart")
            self.leave(t)
        finally:
            t.close()


if __name__ == "__main__":
    PROGRAM, DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
