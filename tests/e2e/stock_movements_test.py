"""End-to-end test of the stock movement documents in tmux: on a unit with
warehouse 1, the movement kinds 10 (receipt) and 50 (issue) and stock item 1
of warehouse 1 (stock_fixture), command 126 from the menu (Vstupy,
7. Zásoby, 2. Pohyb zásob) opens the editor on the empty file: a receipt of
10 pieces worth 100.00 and 5 worth 67.00 saved with F2, then an issue of 4
pieces saved with F2. The card then holds 11 pieces worth 122.48 at 11.13
(the movement engine's values), the documents list shows both documents with
their numbers under its key bar (the search by number finds the issue, whose line shows 11,13
and 44,52), and the last stock
document number stands in the installation record and in the number series
"Zásoby" (code 5000, key "0").

The item list "Stav zásob" (command 125) opens on the fixture's item, not on
a new card, and F4 opens the item's card beside it; a line's blank item
opens the same list to pick from, and Enter there takes the item; after
F10 the item is entered by its bar code, and an unknown one opens the list
too.

Two stations of a network unit whose card holds 11 pieces worth 122.48 both
enter an issue of 8 pieces and confirm it at once: one line is stored, the
other station is refused with a negative-stock warning, and the card holds
3 pieces after one update (never both applied from the same state).

    python3 stock_movements_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/stock_fixture
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import record_bytes  # noqa: E402
from orb_stations import network_unit, start_program, start_station  # noqa: E402
from tmux_driver import WaitTimeout  # noqa: E402

PROGRAM = DEMO = FIXTURE = None

STOCK_ITEM_LENGTH = 1024
SERIES_LENGTH = 118


def hint(t, text):
    """The field hint on the message row above the key bar."""
    t.wait_until(lambda ls: any(text in l for l in ls[-2:]), "the hint " + text)


def header_kind(t, kind, name):
    """The header's kind typed in its field DP; the kind's name appears."""
    hint(t, "Číslo druhu pohybu")
    t.send_text(kind)
    t.send_keys("Enter")
    t.wait_for(name)
    t.send_keys("F6")
    t.wait_for("Nový  řádek : [ 1]")


def open_movements(t):
    t.send_keys("7")
    t.wait_for("2. Pohyb zásob")
    t.send_keys("2")
    t.wait_for("Hlavička dokladu pohybu")


def enter_until(t, text, most):
    """Enter, one at a time, until the field hint is the text."""
    for _ in range(most):
        last = t.screen()[-1]
        t.send_keys("Enter")
        try:
            lines = t.wait_until(lambda ls: ls[-1] != last, "the next field", timeout=1.5)
        except WaitTimeout:
            continue
        if text in lines[-1]:
            return
    raise AssertionError("no field with the hint " + text + "\n" + t.framed())


def receipt_at_item(t):
    """A receipt's first line in warehouse 1, the cursor on its item."""
    header_kind(t, "10", "Příjem")
    hint(t, "Číslo skladu")
    t.send_keys("C-y")
    t.send_text("1")
    t.send_keys("Enter")
    hint(t, "Skladová položka")


def item_of_line(t, quantity):
    """Warehouse 1, item 1 and the quantity typed, not yet confirmed."""
    hint(t, "Číslo skladu")
    t.send_keys("C-y")
    t.send_text("1")
    t.send_keys("Enter")
    hint(t, "Skladová položka")
    t.send_keys("C-y")
    t.send_text("1")
    t.send_keys("Enter")
    hint(t, "Množství v měrných jednotkách")
    t.wait_for("Hřebíky")
    t.send_keys("C-y")
    t.send_text(quantity)


def line(t, number, quantity, value=None):
    """A line of item 1 in warehouse 1: the quantity and, for a receipt, the
    value; F2 stores it (an issue's quantity is its last open field: Enter
    stores it)."""
    item_of_line(t, quantity)
    t.send_keys("Enter")
    if value is not None:
        hint(t, "Cena za jednotku množství")
        t.send_keys("Enter")
        hint(t, "Celková hodnota")
        t.send_keys("C-y")
        t.send_text(value)
        t.send_keys("Enter")
        hint(t, "Vedlejší náklady k položce")
        t.send_keys("F2")
    t.wait_for("[Řádky : %d]" % number)


class StockMovementsTest(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_stock_moves_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        subprocess.run([FIXTURE, self.unit], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def data_file(self, stem):
        found = glob.glob(os.path.join(self.unit, stem + "*.DAT"))
        self.assertEqual(len(found), 1, stem)
        return found[0]

    def test_receipt_and_issue_reach_the_card_the_list_and_the_series(self):
        t = start_program(PROGRAM, self.unit)
        try:
            open_movements(t)
            # The receipt: two lines, then F2 from the lines list.
            header_kind(t, "10", "Příjem")
            line(t, 1, "10", "100")
            line(t, 2, "5", "67")
            t.wait_for("[Celkem : 167,00]")
            t.send_keys("Escape")
            t.wait_for("F3-Nový řádek")
            t.send_keys("F2")
            # The next document: its number follows the saved one.
            t.wait_until(lambda ls: any("[Řádky : 0]" in l for l in ls), "a new document")
            # The issue of 4 pieces.
            header_kind(t, "50", "Výdej")
            line(t, 1, "4")
            t.wait_for("[Celkem : 44,52]")
            t.send_keys("Escape")
            t.wait_for("F3-Nový řádek")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("[Řádky : 0]" in l for l in ls), "a new document")
            # An unchanged new document leaves without a question: the list.
            hint(t, "Číslo druhu pohybu")
            t.send_keys("Escape")
            lines = t.wait_for("Doklady pohybu zásob")
            # The list's own key bar.
            t.wait_for("F3-Nový F4-Oprav F5-Faktura F6-VN F7-Třídění F8-Zruš F9-Tisk F10-Výpis")
            rows = [l for l in lines if " 10 Příjem" in l or " 50 Výdej" in l]
            self.assertEqual(len(rows), 2, "\n".join(lines))
            self.assertIn("     1 10 Příjem", rows[0])
            self.assertIn("167.00", rows[0])
            self.assertIn("     2 50 Výdej", rows[1])
            self.assertIn("44.52", rows[1])
            # The lines pane under the cursor: the receipt's two lines, the
            # issue's one.
            t.send_keys("Home")
            t.wait_until(lambda ls: any("Hřebíky" in l and "100,00" in l for l in ls) and
                         any("Hřebíky" in l and "67,00" in l for l in ls), "the receipt's lines")
            # A digit opens the search by the document number: F2 finds 2.
            t.send_text("2")
            t.wait_for("Doklad : 2")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("11,13" in l and "44,52" in l for l in ls), "the issue's line")
            t.send_keys("Escape")
            t.wait_for("2. Pohyb zásob")
        finally:
            t.close()
        # The card: 11 pieces worth 122.48 at 11.13.
        items = record_bytes.live_records(self.data_file("SK_MAT"), STOCK_ITEM_LENGTH)
        self.assertEqual(len(items), 1)
        card = items[0]
        self.assertAlmostEqual(record_bytes.real48(card[86:92]), 11.0, places=6)
        self.assertAlmostEqual(record_bytes.real48(card[92:98]), 11.13, places=6)
        self.assertAlmostEqual(record_bytes.real48(card[98:104]), 122.48, places=6)
        # The last number in the installation record and in the series.
        with open(os.path.join(self.unit, "ORB.&NS"), "rb") as f:
            install = f.read()
        self.assertEqual(record_bytes.pascal(install, 1703), "     2")
        series = [r for r in record_bytes.live_records(os.path.join(self.unit, "CIS_RADY.DAT"), SERIES_LENGTH)
                  if int.from_bytes(r[12:16], "little") == 5000]
        self.assertEqual(len(series), 1)
        self.assertEqual(record_bytes.pascal(series[0], 16), "000000")
        self.assertEqual(record_bytes.pascal(series[0], 64).strip(), "2")

    def test_the_item_list_shows_its_item_and_is_the_lines_pick_list(self):
        t = start_program(PROGRAM, self.unit)
        try:
            # The list "Stav zásob" (command 125) opens on its item, no card.
            t.send_keys("7")
            t.wait_for("1. Stav zásob")
            t.send_keys("1")
            lines = t.wait_until(lambda ls: any("Hřebíky" in l for l in ls) and any("F3-Nový" in l for l in ls),
                                 "the list with its item")
            self.assertFalse(any("Skladová položka" in l for l in lines), t.framed(lines))
            # F4 opens the item's card beside the list; Esc leaves it, the
            # list stays.
            t.send_keys("F4")
            lines = t.wait_for("Skladová položka")
            self.assertTrue(any("Stav zásob" in l for l in lines), t.framed(lines))
            # Enter goes through the card, the price levels' dialog included,
            # on to the posting and the VAT rates.
            enter_until(t, "Prodej - číslo předpisu zaúčtování tržeb", 40)
            enter_until(t, "Sazba DPH(1) - bez montáže", 3)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Skladová položka" in l for l in ls) and
                         any("Hřebíky" in l for l in ls), "the list again")
            t.send_keys("Escape")
            t.wait_for("2. Pohyb zásob")
            # A line's blank item: after the missing-record box the item list
            # of the line's warehouse to pick from, never a new card.
            t.send_keys("2")
            t.wait_for("Hlavička dokladu pohybu")
            receipt_at_item(t)
            t.send_keys("Enter")
            t.wait_for("Záznam nebyl nalezen !")
            t.send_keys("Enter")
            lines = t.wait_until(lambda ls: any("Stav zásob" in l for l in ls) and
                                 any("Hřebíky" in l for l in ls), "the pick list")
            self.assertFalse(any("Skladová položka" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            hint(t, "Množství v měrných jednotkách")
            t.wait_for("Hřebíky")
        finally:
            t.close()

    def test_f10_enters_the_lines_item_by_its_bar_code(self):
        t = start_program(PROGRAM, self.unit)
        try:
            open_movements(t)
            receipt_at_item(t)
            t.wait_for("F10-EAN13")
            # F10: the item by its EAN-13; a code the store does not hold
            # opens the store's item list to pick from.
            t.send_keys("F10")
            hint(t, "Čárový kód - EAN13")
            t.wait_for("F10-Položka")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Stav zásob" in l for l in ls) and any("Hřebíky" in l for l in ls),
                         "the pick list")
            t.send_keys("Enter")
            hint(t, "Množství v měrných jednotkách")
            t.wait_for("Hřebíky")
        finally:
            t.close()


class TwoStationsTest(unittest.TestCase):
    def setUp(self):
        self.unit = network_unit(DEMO, "orb_stock_stations_")
        subprocess.run([FIXTURE, self.unit, "11", "122.48"], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def test_two_issues_of_the_same_item_at_once_are_never_both_applied(self):
        stations = []
        try:
            for n in (1, 2):
                t = start_station(PROGRAM, self.unit, n)
                stations.append(t)
                open_movements(t)
                header_kind(t, "50", "Výdej")
                item_of_line(t, "8")
            for t in stations:
                t.send_keys("Enter")
            # The later one is refused by the quantity check of the field
            # (the card read again) or by the store itself.
            refusals = ("Zůstatek množství nesmí být záporný", "U skladové položky by vznikl záporný stav")

            def refused(ls):
                return any(r in l for l in ls for r in refusals)

            outcomes = []
            for t in stations:
                lines = t.wait_until(lambda ls: any("[Řádky : 1]" in l for l in ls) or refused(ls),
                                     "the line stored or refused")
                outcomes.append(refused(lines))
            self.assertEqual(sorted(outcomes), [False, True], "one stored, one refused")
        finally:
            for t in stations:
                t.close()
        items = record_bytes.live_records(glob.glob(os.path.join(self.unit, "SK_MAT*.DAT"))[0], STOCK_ITEM_LENGTH)
        self.assertEqual(len(items), 1)
        card = items[0]
        self.assertAlmostEqual(record_bytes.real48(card[86:92]), 3.0, places=6)
        self.assertEqual(int.from_bytes(card[280:284], "little"), 1)
        lines = record_bytes.live_records(glob.glob(os.path.join(self.unit, "SK_POR*.DAT"))[0], 346)
        self.assertEqual(len(lines), 1)
        self.assertEqual(int.from_bytes(lines[0][145:149], "little"), 1)


if __name__ == "__main__":
    PROGRAM, DEMO, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
