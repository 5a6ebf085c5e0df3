"""End-to-end test of the depreciation run and the annual archive in tmux, in
the edition /MAJ: a card put into the demo unit's live asset state by the
fixture maker (straight-line, 100000, third year, 60000 written off before
the year: 40000 a year) is depreciated by "Výstupy / 1. Zpracování dat"
(command 195), which stores the month of the current period in both of the
card's month arrays (read here from MA_MAT<yy>.DAT by the card's layout,
the amount against decimal) and writes the period's update flag, its
postings ending in the error protocol of a unit without posting rules; then
"Servis / 2. Rekonstrukce dat / 4. Naplnění archivu odpisů" (command 245)
lists the card's archive record with its residual tax price; a record of
another card entered in the form under the list is saved (MA_ARC<yy>.DAT
read back by its layout), listed with its residual and printed.

    python3 asset_depreciation_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_asset_fixture
"""

import datetime
import glob
import os
import struct
import subprocess
import sys
from decimal import Decimal as D, ROUND_HALF_UP

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402
from record_bytes import live_records, real48  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None
CARD_LENGTH = 1028


def round_depreciation(x):
    x = x.quantize(D("0.01"), ROUND_HALF_UP)
    whole = D(int(x))
    return whole + 1 if x - whole > 0 else whole


def months(card, offset):
    return [real48(card[offset + 6 * m:offset + 6 * m + 6]) for m in range(12)]


class AssetDepreciation(DemoUnitTest):
    prefix = "orb_e2e_depr_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.month, self.year = today.month, today.year
        self.period = "%02d-%02d" % (self.month, self.year % 100)
        subprocess.run([FIXTURE, self.unit, self.period], check=True, timeout=30)
        self.cards = os.path.join(self.unit, "MAJ", "MA_MAT%02d.DAT" % (self.year % 100))

    def card(self):
        records = live_records(self.cards, CARD_LENGTH)
        self.assertEqual(len(records), 1)
        return records[0]

    def start(self):
        return start_asset_edition(self.PROGRAM, self.unit)

    def test_the_run_stores_the_month_and_the_archive_is_listed(self):
        # Planned mode, monthly, no month booked yet: the rest of the year
        # over the months left, December the whole rest.
        m = self.month
        yearly = D(40000)
        expected = round_depreciation(yearly / (13 - m)) if m < 12 else yearly
        self.assertEqual(months(self.card(), 654), [0.0] * 12)
        t = self.start()
        try:
            t.press_until("Enter", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
            t.press_until("Right", lambda ls: any("1. Zpracování dat" in l for l in ls), "the outputs")
            t.send_keys("1")
            # The unit has no posting rules: the run's postings fail and its
            # error protocol is shown once the card holds its month.
            t.wait_until(lambda ls: months(self.card(), 654)[m - 1] != 0
                         and any("chybí účetní předpis" in l for l in ls), "the month stored", timeout=30)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("chybí účetní předpis" in l for l in ls)
                         and any("1. Zpracování dat" in l for l in ls), "the outputs again", timeout=30)
            card = self.card()
            self.assertEqual(D(str(months(card, 654)[m - 1])), expected, t.framed())
            self.assertEqual(months(card, 510)[m - 1], months(card, 654)[m - 1])
            self.assertEqual(months(card, 654)[m:], [0.0] * (12 - m))
            self.assertTrue(glob.glob(os.path.join(self.unit, "MAJ", "AKT_%02d%02d.TXT" % (m, self.year % 100))))

            # From the outputs' pull-down, which stays open, to the service menu.
            for first_item in ("1. Fakturační", "1. Zálohování dat"):
                t.press_until("Right", lambda ls, f=first_item: any(f in l for l in ls), first_item)
            t.send_keys("2")
            t.wait_for("4. Naplnění archivu odpisů")
            t.send_keys("4")
            line = "       1 %d   1   2    100,000.00    40,000.00    20,000.00    40,000.00" % (self.year - 1)
            lines = t.wait_until(lambda ls: any("Roční odpisy" in l for l in ls) and any(line in l for l in ls)
                                 and any("ZŮSTAT.CENA" in l for l in ls), "the archive list")
            self.assertTrue(any("INV.ČÍSLO  ROK TYP POŘ. CELKOVÁ CENA" in l for l in lines), t.framed(lines))

            # A record of card 2 entered in the form under the list (a full
            # field moves on by itself), saved and listed with its residual.
            t.send_keys("F3")
            for hint, text, enter in (("Inventární číslo - vazba na matriční soubor", "2", True),
                                      ("Rok odpisu", "%d" % (self.year - 1), False),
                                      ("Typ účetního odpisu", "1", False),
                                      ("Pořadový rok odpisu", "1", True),
                                      ("Celková účetní cena pro výpočet odpisu", "50000", True),
                                      ("Účetní odpis k počátku roku", "", True),
                                      ("Účetní odpis od počátku roku", "10000", True),
                                      ("Typ daňového odpisu", "1", False),
                                      ("Pořadový rok odpisu", "1", True),
                                      ("Celková daňová cena pro výpočet odpisu", "50000", True),
                                      ("Daňový odpis k počátku roku", "", True),
                                      ("Daňový odpis od počátku roku", "12500", False)):
                t.wait_until(lambda ls, h=hint: ls[-1].strip() == h, "the hint " + hint)
                if text:
                    t.send_text(text)
                if enter:
                    t.send_keys("Enter")
            t.wait_for("12500")
            t.send_keys("F2")
            second = "       2 %d   1   1     50,000.00         0.00    12,500.00    37,500.00" % (self.year - 1)
            t.wait_for(second)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Inventární číslo - vazba" in l for l in ls), "the next new record left")
            t.send_keys("F9")
            lines = t.wait_until(lambda ls: any("Výpis : [1 z 2]" in l for l in ls) and any(second in l for l in ls),
                                 "the printed list")
            self.assertTrue(any("ROČNÍ ODPISY" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Výpis : [" in l for l in ls) and any(line in l for l in ls),
                         "the list again")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Roční odpisy" in l for l in ls), "the list closed")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        archive = [r for r in live_records(os.path.join(self.unit, "MAJ", "MA_ARC%02d.DAT" % (self.year % 100)), 56)
                   if r[5:14] == b"\x08       2"]
        self.assertEqual(len(archive), 1)
        r = archive[0]
        self.assertEqual(struct.unpack_from("<h", r, 14)[0], self.year - 1)
        self.assertEqual((r[16], r[17], r[18], r[19]), (1, 1, 1, 1))
        self.assertEqual([real48(r[o:o + 6]) for o in range(20, 56, 6)], [50000, 50000, 0, 0, 10000, 12500])


if __name__ == "__main__":
    run_tests()
