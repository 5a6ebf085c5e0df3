"""End-to-end test of the small-asset posting in the edition /DKP in tmux:
with the movement kind "1" Nákup and its posting rule (MD 501000, DAL
321000, the total price) put in by the fixture maker, a receipt of 3
pieces at 500 is stored through command 249; answering "Aktualizace" with
Ano rebuilds the cards from the period's initial state and posts the
period into its small-asset linking file DATA<MMRR>\\DKP_<MMRR> (one pair
of link records, read back as bytes); command 262 ("3. Stav zpracování
roku") then lists the period with the time of its update flag, and a
period never processed with the empty date and time.

    python3 small_asset_posting_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_small_asset_fixture
"""

import datetime
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dkp_steps import enter_first_receipt, leave_movement_list, start_dkp  # noqa: E402
from orb_stations import DemoUnitTest, run_tests  # noqa: E402
from record_bytes import live_records, real48  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None
CARD_LENGTH = 294
LINK_LENGTH = 225
EMPTY_TIME = "  .  .       :  :  "


class SmallAssetPosting(DemoUnitTest):
    prefix = "orb_e2e_dkppost_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.today = today
        self.period = "%02d-%02d" % (today.month, today.year % 100)
        suffix = "%02d%02d" % (today.month, today.year % 100)
        self.cards = os.path.join(self.unit, "DKP", "DM_MAT%02d.DAT" % (today.year % 100))
        self.link_file = os.path.join(self.unit, "DATA" + suffix, "DKP_" + suffix + ".DAT")

    def test_the_update_posts_the_period_and_the_state_window_shows_it(self):
        subprocess.run([FIXTURE, self.unit, self.period, self.period, "Ano", "pohyb"], check=True, timeout=30)
        t = start_dkp(self.PROGRAM, self.unit)
        try:
            enter_first_receipt(t)
            leave_movement_list(t, "a")
            # Back in the inputs' menu once the update is done.
            t.wait_until(lambda ls: any("1. Stav drobného majetku" in l for l in ls)
                         and not any("Aktualizace" in l or "Doklady pohybu" in l for l in ls),
                         "the inputs after the update")
            # Výstupy, its third group, the processing state of the year.
            t.send_keys("Right")
            t.wait_until(lambda ls: not any("1. Stav drobného majetku" in l for l in ls), "the outputs")
            t.send_keys("3")
            t.wait_for("3. Stav zpracování roku")
            t.send_keys("3")
            month = "%02d-%04d" % (self.today.month, self.today.year)
            row = re.compile(r"  %s  \d\d\.\d\d\.%04d \d\d:\d\d" % (re.escape(month), self.today.year))
            lines = t.wait_until(lambda ls: any("Stav zpracování" in l for l in ls)
                                 and any(row.search(l) for l in ls)
                                 and any("Nastavení aktuálního období" in l for l in ls),
                                 "the state window with the period's update")
            self.assertIn("   období  datum      čas", "\n".join(lines), t.framed(lines))
            t.send_keys("Down")
            later = self.today.month % 12 + 1
            later_year = self.today.year + (1 if self.today.month == 12 else 0)
            t.wait_until(lambda ls: any("  %02d-%04d  %s" % (later, later_year, EMPTY_TIME) in l for l in ls),
                         "the next month never processed")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Nastavení aktuálního období" in l for l in ls), "the window closed")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        cards = live_records(self.cards, CARD_LENGTH)
        self.assertEqual(len(cards), 1)
        self.assertEqual(real48(cards[0][114:120]), 3.0)
        links = live_records(self.link_file, LINK_LENGTH)
        self.assertEqual(len(links), 2)
        first, mirror = links
        self.assertEqual(first[36:51], b"501000321000NM+")
        self.assertEqual(mirror[36:51], b"321000501000NM-")
        self.assertEqual(first[51:57], b"  9103")
        self.assertEqual(first[96], 1)                      # the DP's number
        self.assertEqual(first[97:112], b"000000100000000")  # the inventory number 10
        self.assertEqual(real48(first[12:18]), 1500.0)
        self.assertEqual(real48(mirror[18:24]), 1500.0)
        self.assertTrue(first[112:162].decode("cp852").startswith("Nákup, 10, Stul"))


if __name__ == "__main__":
    run_tests()
