"""End-to-end test of the VAT processing in tmux on a unit made by orb_demo
--books, into which a fixture program stores the documents of 03-2005: a
received domestic invoice (base 1000 with VAT 190 and a base 2000 with a
deduction of 380), an issued invoice of 10000 with VAT 1900 and two
zero-rate lines (500 to another member state, 4500 exempt) and a cash
document returning VAT of 100. In the period 03-2005, Výstupy, 1. Daň z
přidané hodnoty, 1. Uzávěrka za ... fills the return of March: its cells
are read from the return file, the VAT report file !_DPH\\DPH_0305 holds
one row per document, header and zero-rate line, and the documents are
marked VAT-processed; 3. Sestavy k přiznání offers the report generator
over the period's rows; 5. Zrušení uzávěrky stamps the return and clears the
marks, the cells stay.

    python3 vat_processing_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/vat_documents
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from orb_stations import start_station  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402

DOCUMENTS = None
RETURN_LENGTH = 1294
REPORT_LENGTH = 745
CELLS = {"R210B": 1, "R210C": 2, "R310A": 29, "R310B": 30, "R310C": 31, "R410C": 69, "R510C": 76, "R530C": 78,
         "R550C": 81, "R600C": 86, "R730C": 88, "R750B": 89, "R753C": 90}
EXPECTED = {"R210B": 10000, "R210C": 1900, "R310A": 3000, "R310B": 380, "R310C": 190, "R410C": 500,
            "R510C": 10500, "R530C": 4500, "R550C": 190, "R600C": 100, "R730C": 1800, "R750B": 570, "R753C": 1230}
ROWS = ["Material                  DOFA", "Prodej                    FAKT", "Zbozi do EU               FR01",
        "Osvobozeno                FR02", "Hotovost                  POKL"]


class VatProcessing(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_vat_processing_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)
        subprocess.run([DOCUMENTS, self.unit], check=True, timeout=30)

    def path(self, *parts):
        return os.path.join(self.unit, *parts)

    def march_return(self):
        for r in live_records(self.path("PRI_DPH2.DAT"), RETURN_LENGTH):
            if struct.unpack_from("<H", r, 4)[0] == 2005 and r[6] == 3 and r[7] == 0:
                return r
        return None

    def marks(self):
        received = [r[247] for r in live_records(self.path("DOFAKTUH.DAT"), 647)]
        issued = [r[529] for r in live_records(self.path("FAKTURYH.DAT"), 1307)]
        cash = [r[318] for r in live_records(self.path("DOK0305H.DAT"), 510)]
        return received, issued, cash

    def vat_menu(self, t, item):
        """Výstupy, 1. Daň z přidané hodnoty, then the item's key."""
        self.pull_down(t, "1. Daň z přidané hodnoty")
        if not any("5. Zrušení uzávěrky" in l for l in t.screen()):
            t.send_keys("1")
        t.wait_for("5. Zrušení uzávěrky")
        t.send_keys(item)

    def run_dialog(self, t, title):
        """The run dialog (after the settings dialog of a unit whose settings
        were never saved), confirmed with its first button "OK"."""
        def state(ls):
            if any(title in l for l in ls):
                return "dialog"
            if any("Uložit" in l for l in ls) and any("na účet" in l for l in ls):
                return "settings"
            if any("Nastavení přiznání k DPH" in l for l in ls):
                return "form"
            return None
        for _ in range(3):
            lines = t.wait_until(state, "the run dialog, the settings or their form")
            if state(lines) == "dialog":
                break
            # The settings form is chosen (one in the folder), the settings
            # saved.
            t.send_keys("Enter" if state(lines) == "form" else "F2")
            t.wait_until(lambda ls, b=lines: ls != b, "the next screen")
        t.wait_until(lambda ls: any(title in l for l in ls) and any("Za období :" in l and "03-05" in l for l in ls),
                     "the run dialog")
        t.send_keys("Enter")

    def test_the_period_is_processed_into_the_return_and_the_report_file_then_cancelled(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.set_period(t, "0305", "03-2005")
            self.vat_menu(t, "1")
            self.run_dialog(t, "Měsíční přiznání k DPH")
            t.wait_for("přiznání k dani z přidané hodnoty")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("přiznání k dani z přidané hodnoty" in l for l in ls), "the report closed")
            r = self.march_return()
            self.assertIsNotNone(r, "no return of 03-2005")
            cells = {name: real48(r[712 + 6 * n:718 + 6 * n]) for name, n in CELLS.items()}
            self.assertEqual({k: round(v, 2) for k, v in cells.items()}, EXPECTED)
            rows = live_records(self.path("!_DPH", "DPH_0305.DAT"), REPORT_LENGTH)
            self.assertEqual([pascal(row, 32) for row in rows], ROWS)
            self.assertEqual(real48(rows[1][163 + 6:169 + 6]), 10000)  # R210B of the header's row
            self.assertEqual(real48(rows[2][163 + 6 * 69:169 + 6 * 69]), 500)  # R410C of line 1
            self.assertEqual(self.marks(), ([1, 1], [1, 1], [1]))

            # 295 is offered now that the period has report rows: the
            # generator over them opens with its (empty) list of reports.
            self.vat_menu(t, "3")
            t.wait_for("3. Sestavy k přiznání za 03-2005")
            t.send_keys("3")
            t.wait_until(lambda ls: any("Generátor sestav" in l for l in ls)
                         and any("Chcete pořizovat nové záznamy?" in l for l in ls), "the report generator")
            t.send_keys("n")
            t.wait_until(lambda ls: not any("Generátor sestav" in l for l in ls), "the generator left")

            self.vat_menu(t, "5")
            self.run_dialog(t, "Zrušit příznak zpracování DPH")
            t.wait_for("U všech dokladů bylo provedeno zrušení označení")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("U všech dokladů bylo" in l for l in ls), "the report closed")
            r = self.march_return()
            self.assertNotEqual(struct.unpack_from("<i", r, 31)[0], 0, "no cancellation date")
            self.assertEqual(round(real48(r[712 + 6 * 90:718 + 6 * 90]), 2), 1230)
            self.assertEqual(self.marks(), ([0, 0], [0, 0], [0]))
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, DOCUMENTS = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()
