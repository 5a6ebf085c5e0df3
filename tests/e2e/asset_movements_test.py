"""End-to-end test of a fixed-asset receipt in tmux, in the edition /MAJ:
with the movement kind "1" Nákup, its posting rule, the classification
31-00-00 in group 1 and that group put in by the fixture maker, command 192
("2. Pohyb majetku") takes a receipt of a new machine 500 at 100000; F2
stores the document (MA_POH<yy>.DAT) and applies it to a new card in the
live state (MA_MAT<yy>.DAT: total accounting price 100000, one document);
leaving the list makes the period's state file MA_M<MMRR>.DAT and runs the
period's data processing, whose protocol names the missing depreciation
rule. (The unit suppresses the accounting depreciation, so the tax price
typed is the accounting one too.) The state
browser (command 191, "1. Stav majetku") then lists the new card beside
the fixture's, and the card view (193, "3. Karty majetku") shows its
movement under it, and its F2 asks for the text of a filter.

    python3 asset_movements_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_asset_fixture
"""

import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402
from asset_menus import type_machine_receipt  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None
CARD_LENGTH = 1028
MOVEMENT_LENGTH = 910


class AssetMovements(DemoUnitTest):
    prefix = "orb_e2e_amove_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.month, self.year = today.month, today.year
        self.period = "%02d-%02d" % (self.month, self.year % 100)
        subprocess.run([FIXTURE, self.unit, self.period, "receipts"], check=True, timeout=30)
        folder = os.path.join(self.unit, "MAJ")
        self.cards = os.path.join(folder, "MA_MAT%02d.DAT" % (self.year % 100))
        self.movements = os.path.join(folder, "MA_POH%02d.DAT" % (self.year % 100))
        self.state_file = os.path.join(folder, "MA_M%02d%02d.DAT" % (self.month, self.year % 100))

    def inputs(self, t, item, caption):
        """The item of the inputs' pull-down (opened unless a command left
        it open)."""
        pulled = lambda ls: any("1. Stav majetku" in l for l in ls) and any("3. Karty majetku" in l for l in ls)
        lines = t.wait_until(lambda ls: any("Majetek 17.00" in l for l in ls), "the main menu")
        if not pulled(lines):
            t.press_until("Enter", pulled, "the inputs")
        t.send_keys(item)
        return t.wait_for(caption)

    def test_a_receipt_makes_its_card_which_the_state_and_the_card_view_show(self):
        t = start_asset_edition(self.PROGRAM, self.unit)
        try:
            self.inputs(t, "2", "Doklady pohybu majetku")
            type_machine_receipt(t, self.period)
            t.send_keys("Escape")
            t.wait_until(lambda ls: any("F3-Nový" in l for l in ls), "the list")
            # Leaving the list recalculates the state and runs the period's
            # data processing: the fixture has no depreciation rule (kind
            # "90"), so its protocol shows, and Esc leaves it.
            t.send_keys("Escape")
            lines = t.wait_for("Protokol o průběhu zpracování", timeout=60)
            self.assertTrue(any("V číselníku zaúčtování pohybu majetku chybí účetní předpis." in l for l in lines),
                            t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Doklady pohybu majetku" in l or "Protokol o průběhu" in l for l in ls)
                         and any("Majetek 17.00" in l for l in ls), "the list left")

            # The state browser lists the new card beside the fixture's.
            self.inputs(t, "1", "Stav majetku")
            lines = t.wait_until(lambda ls: any("500  Soustruh" in l and "100,000.00" in l for l in ls)
                                 and any("     1  Soustruh" in l for l in ls), "the cards")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("═ Stav majetku ═" in l for l in ls)
                         and any("Majetek 17.00" in l for l in ls), "the state left")

            # The card view: the first card (1) and then the new one (500)
            # with its movement in the window below.
            self.inputs(t, "3", "Karta majetku")
            t.wait_for("POŘ.OBDOBÍ DOKLAD DATUM DP NÁZEV POHYBU")
            t.send_keys("Down")
            row = " 1  %s      1 " % self.period
            t.wait_until(lambda ls: any(row in l for l in ls), "the movement")
            # F2 with no card marked filters the cards by a text, as in the
            # state browser: its dialog asks for the text; Esc leaves it.
            t.send_keys("F2")
            t.wait_for(" Vyhledej věty obsahující text : ")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Vyhledej věty obsahující text" in l for l in ls), "the filter dialog left")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Karta majetku" in l for l in ls)
                         and any("Majetek 17.00" in l for l in ls), "the card view left")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        cards = {pascal(c, 10): c for c in live_records(self.cards, CARD_LENGTH)}
        self.assertEqual(sorted(cards), ["       1", "     500"])
        card = cards["     500"]
        self.assertEqual(pascal(card, 28).rstrip(), "Soustruh")
        self.assertEqual(real48(card[159:165]), 100000.0)
        self.assertEqual(int.from_bytes(card[474:478], "little", signed=True), 1)
        movements = live_records(self.movements, MOVEMENT_LENGTH)
        self.assertEqual(len(movements), 1)
        # The period's opening state holds the card that stood before it, not
        # the receipt's.
        self.assertTrue(os.path.exists(self.state_file))
        self.assertEqual([pascal(c, 10) for c in live_records(self.state_file, CARD_LENGTH)], ["       1"])


if __name__ == "__main__":
    run_tests()
