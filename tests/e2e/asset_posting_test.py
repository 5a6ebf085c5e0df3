"""End-to-end test of the asset postings and the period closing in tmux, in
the edition /MAJ: a receipt of a straight-line machine of 100000 in the
demo unit's period (put in by the fixture maker with its posting rules) is
processed by "Výstupy / 1. Zpracování dat" (command 195): the period's
asset linking file holds the receipt pair on 022000/042000 and the
depreciation pair of the month on the kind-"90" accounts 551000/082000; a
second run replaces the file. "7. Uzávěrka / 1. Uzavření období" (216)
writes the closed flag and the next period's opening snapshot and stamps
the document; "2. Zrušení uzávěrky období" (217) reopens the period.

    python3 asset_posting_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_asset_posting_fixture
"""

import datetime
import os
import struct
import subprocess
import sys
from decimal import Decimal as D, ROUND_HALF_UP

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402
from record_bytes import live_records, real48  # noqa: E402
from asset_menus import find_file  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None
LINK_LENGTH = 225
MOVEMENT_LENGTH = 910


def round_depreciation(x):
    x = x.quantize(D("0.01"), ROUND_HALF_UP)
    whole = D(int(x))
    return whole + 1 if x - whole > 0 else whole


class AssetPosting(DemoUnitTest):
    prefix = "orb_e2e_apost_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.month, self.year = today.month, today.year
        self.suffix = "%02d%02d" % (self.month, self.year % 100)
        nxt = (self.month % 12) + 1
        self.next_suffix = "%02d%02d" % (nxt, (self.year + (1 if nxt == 1 else 0)) % 100)
        self.period = "%02d-%02d" % (self.month, self.year % 100)
        subprocess.run([FIXTURE, self.unit, self.period], check=True, timeout=30)
        self.assets = os.path.join(self.unit, "MAJ")

    def links(self):
        path = find_file(self.unit, "MAJ_%s.DAT" % self.suffix)
        return live_records(path, LINK_LENGTH) if path else []

    def link_stamp(self):
        path = find_file(self.unit, "MAJ_%s.DAT" % self.suffix)
        return os.stat(path).st_mtime_ns if path else 0

    def closing_date(self):
        docs = live_records(os.path.join(self.assets, "MA_POH%02d.DAT" % (self.year % 100)), MOVEMENT_LENGTH)
        self.assertEqual(len(docs), 1)
        return struct.unpack_from("<i", docs[0], 11)[0]

    def closed(self):
        return os.path.exists(os.path.join(self.assets, "UZA_%s.TXT" % self.suffix))

    def test_processing_closing_and_cancelling_of_the_period(self):
        # Planned mode, first year at 20 %: the rest of 20000 over the months left.
        m = self.month
        expected = round_depreciation(D(20000) / (13 - m)) if m < 12 else D(20000)
        t = start_asset_edition(self.PROGRAM, self.unit)
        try:
            t.press_until("Enter", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
            t.press_until("Right", lambda ls: any("1. Zpracování dat" in l for l in ls), "the outputs")
            t.send_keys("1")
            t.wait_until(lambda ls: len(self.links()) == 4 and any("1. Zpracování dat" in l for l in ls),
                         "the asset linking file", timeout=40)
            links = self.links()
            sides = [(r[36:42], r[42:48], r[48:51], real48(r[12:18]), real48(r[18:24])) for r in links]
            self.assertEqual(sides[0], (b"022000", b"042000", b"MA+", 100000.0, 0.0))
            self.assertEqual(sides[1], (b"042000", b"022000", b"MA-", 0.0, 100000.0))
            self.assertEqual(sides[2][:3], (b"551000", b"082000", b"MA+"))
            self.assertEqual(D(str(sides[2][3])), expected)
            self.assertEqual(sides[3][:3], (b"082000", b"551000", b"MA-"))
            self.assertEqual(D(str(sides[3][4])), expected)
            self.assertEqual(links[2][96], 90)

            # A second run makes the file anew: still the two pairs.
            first = self.link_stamp()
            t.send_keys("1")
            t.wait_until(lambda ls: self.link_stamp() != first and len(self.links()) == 4
                         and any("1. Zpracování dat" in l for l in ls), "the file made again", timeout=40)
            self.assertEqual(len(self.links()), 4)

            # The closing of the period.
            t.send_keys("7")
            t.wait_for("2. Zrušení uzávěrky období")
            t.send_keys("1")
            t.wait_for("Uzavřít období majetku [%s]" % self.period)
            t.send_keys("Enter")
            # A new year takes its posting rules from the year before (a
            # question and its report), and January asks whether to update
            # the new period's state: each box is answered with Enter ("Ano")
            # until the menu is back.
            questions = ("Chcete provést import dat z roku", "import proveden pro", "Provést aktualizaci stavů")

            def asked(ls):
                return [q for q in questions if any(q in l for l in ls)]

            for _ in range(len(questions) + 1):
                lines = t.wait_until(lambda ls: asked(ls) or (self.closed() and any("2. Zrušení uzávěrky" in l
                                                                                    for l in ls)),
                                     "the period closed", timeout=60)
                if not asked(lines):
                    break
                question = asked(lines)[0]
                t.send_keys("Enter")
                t.wait_until(lambda ls, q=question: not any(q in l for l in ls), "the answer taken", timeout=60)
            t.wait_until(lambda ls: self.closed() and not asked(ls) and any("2. Zrušení uzávěrky" in l for l in ls),
                         "the menu", timeout=60)
            self.assertTrue(os.path.exists(os.path.join(self.assets, "MA_M%s.DAT" % self.next_suffix)))
            self.assertNotEqual(self.closing_date(), 0)

            # The cancelling of the closed flag, the closed period proposed.
            t.press_until("2", lambda ls: any("Zrušit příznak uzávěrky za %s" % self.period in l for l in ls),
                          "the period question")
            t.send_keys("F2")
            t.wait_for("provedeno pro [1] vět", timeout=60)
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("provedeno pro" in l for l in ls)
                         and any("2. Zrušení uzávěrky" in l for l in ls), "the menu again", timeout=30)
            self.assertFalse(self.closed())
            self.assertEqual(self.closing_date(), 0)
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
