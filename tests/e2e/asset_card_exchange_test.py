"""End-to-end test of the asset cards' dBASE exchange in tmux, in the edition
/MAJ: the card that the fixture maker put into the demo unit's live state is
exported by "Výstupy / 6. Export dat / 2. Formát DBF - vlastní" (command 226)
through the dialog " Podmínky pro export stavu " into MA_MA.DBF, which
python3-dbfread reads here; a file EMA00020.DBF written here by python3-dbf
is imported by "Vstupy / 4. Import dat / 1. Formát DBF - obecný" (222),
after which the card check protocol stands in the viewer, the period's
opening snapshot and update flag exist, the imported cards are in MA_MAT<yy>
(read by the card's layout) and the state browser lists them.

    python3 asset_card_exchange_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_asset_fixture
"""

import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402
from record_bytes import live_records  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None
HERE = os.path.dirname(os.path.abspath(__file__))
CARD_LENGTH = 1028


class AssetCardExchange(DemoUnitTest):
    prefix = "orb_e2e_card_dbf_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.month, self.year2 = today.month, today.year % 100
        self.period = "%02d-%02d" % (self.month, self.year2)
        subprocess.run([FIXTURE, self.unit, self.period], check=True, timeout=30)
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "..", "assets", "core", "fixtures", "card_dbf_write.py"),
                        os.path.join(self.unit, "EMA00020.DBF")], check=True, timeout=30)

    def inventories(self):
        cards = live_records(os.path.join(self.unit, "MAJ", "MA_MAT%02d.DAT" % self.year2), CARD_LENGTH)
        return sorted(c[11:11 + c[10]].decode("latin-1").strip() for c in cards)

    def test_export_in_the_own_layout_and_import_of_the_general_file(self):
        t = start_asset_edition(self.PROGRAM, self.unit)
        try:
            t.press_until("Enter", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
            t.press_until("Right", lambda ls: any("1. Zpracování dat" in l for l in ls), "the outputs")
            t.send_keys("6")
            t.wait_for("2. Formát DBF - vlastní")
            t.send_keys("2")
            lines = t.wait_until(lambda ls: any("Podmínky pro export stavu" in l for l in ls)
                                 and any("Start" in l for l in ls) and any("Typ exportu" in l for l in ls),
                                 "the export dialog")
            screen = "\n".join(lines)
            for text in ("Inventární číslo :", "       0   do 99999999", "MA_MA.DBF", "Všechny karty majetku"):
                self.assertIn(text, screen, t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Export souboru - hotovo" in l for l in ls)
                         and any("Záznamů : [1]" in l for l in ls), "the export's report")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Export souboru - hotovo" in l for l in ls), "the report closed")
            dump = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "..", "exchange", "fixtures", "dbf_layout.py"),
                                   os.path.join(self.unit, "MA_MA.DBF"), "MAINVCIS,MANAZEV,MAOBDOBIDO"],
                                  check=True, capture_output=True, text=True, timeout=30).stdout.splitlines()
            self.assertEqual(dump[1], "2753 743")
            self.assertEqual(dump[2], "       1|" + "Soustruh".ljust(35) + "|999912")

            # The general file: the engine's dialog, its report, the card check.
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("2. Formát DBF - vlastní" in l for l in ls), "the submenu closed")
            t.press_until("Left", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
            t.send_keys("4")
            t.wait_for("1. Formát DBF - obecný")
            t.send_keys("1")
            t.wait_until(lambda ls: any("Jméno souboru : EMA00020.DBF" in l for l in ls)
                         and any("Import" in l for l in ls), "the import dialog")
            t.send_keys("Enter")
            # The second card's start of the year differs between tax and
            # accounting: the switch is turned off, and said so.
            t.wait_until(lambda ls: any("Potlačit účetní odpisy" in l for l in ls), "the switch turned off")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Záznamů : [2]" in l for l in ls), "the import's report")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Kontrola pořizovací ceny" in l for l in ls), "the check's times")
            t.send_keys("Enter")
            lines = t.wait_until(lambda ls: any("*** Protokol o kontrolách ***" in l for l in ls)
                                 and any("Kontrola zařazení do SKP-CZCC-OS" in l for l in ls), "the protocol")
            self.assertTrue(any("     123   Soustruh č. 1 dílna" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Protokol o kontrolách" in l for l in ls), "the viewer closed")
            self.assertEqual(self.inventories(), ["1", "123", "124"])
            mmrr = "%02d%02d" % (self.month, self.year2)
            self.assertTrue(os.path.exists(os.path.join(self.unit, "MAJ", "AKT_%s.TXT" % mmrr)))
            self.assertTrue(os.path.exists(os.path.join(self.unit, "MAJ", "MA_M%s.DAT" % mmrr)))

            # The state browser lists the imported cards.
            t.press_until("Escape", lambda ls: not any("1. Formát DBF - obecný" in l for l in ls)
                          and any("1. Stav majetku" in l for l in ls), "the inputs again")
            t.send_keys("1")
            lines = t.wait_until(lambda ls: any("INV.ČÍSLO" in l for l in ls)
                                 and any("Vyřazený vůz" in l for l in ls), "the state browser")
            self.assertTrue(any("Soustruh č. 1 dílna" in l for l in lines), t.framed(lines))
            # F11: the own file exported above imported into the browsed
            # cards, with the opening receipt document of its card.
            t.send_keys("F11")
            t.wait_until(lambda ls: any("Jméno souboru : EMA00020.DBF" in l for l in ls)
                         and any("Import" in l for l in ls), "the import dialog of F11")
            # The dialog proposes the file of the card table's last import;
            # back from the first button to the file name, typed anew.
            t.send_keys("BTab", "BTab", "BTab", "BTab", "End")
            t.send_keys(*(["BSpace"] * 12), "Delete")
            t.send_text("MA_MA.DBF")
            t.wait_for("Jméno souboru : MA_MA.DBF ")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("Záznamů : [1] (1)" in l for l in ls), "the F11 import's report")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Záznamů" in l for l in ls) and any("Vyřazený vůz" in l for l in ls),
                         "the browser again")
            movements = live_records(os.path.join(self.unit, "MAJ", "MA_POH%02d.DAT" % self.year2), 910)
            self.assertEqual(len(movements), 1)
            # Kind 01 (stored right-aligned like every kind number), type
            # receipt, the opening document of an imported card.
            self.assertEqual((movements[0][15:18], movements[0][32], movements[0][683]), (b"\x02 1", 1, 1))
            self.assertEqual(movements[0][355:364], b"\x08       1")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Vyřazený vůz" in l for l in ls), "the browser closed")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
