"""End-to-end test of a fixed-asset receipt in tmux, in the edition /MAJ:
with the movement kind "1" Nákup, its posting rule, the classification
31-00-00 in group 1 and that group put in by the fixture maker, command 192
("2. Pohyb majetku") takes a receipt of a new machine 500 at 100000; F2
stores the document (MA_POH<yy>.DAT) and applies it to a new card in the
live state (MA_MAT<yy>.DAT: total accounting price 100000, one document);
leaving the list makes the period's state file MA_M<MMRR>.DAT. (The unit suppresses the accounting depreciation, so the tax price
typed is the accounting one too.) The state
browser (command 191, "1. Stav majetku") then lists the new card beside
the fixture's, and the card view (193, "3. Karty majetku") shows its
movement under it.

    python3 asset_movements_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_asset_fixture
"""

import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402
from asset_menus import hint  # noqa: E402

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
            lines = t.wait_until(lambda ls: any("Chcete pořizovat nové záznamy?" in l for l in ls)
                                 or hint("Číslo druhu pohybu")(ls), "the empty list")
            if not hint("Číslo druhu pohybu")(lines):
                t.send_keys("a")
            t.wait_until(lambda ls: any("Doklad pohybu majetku" in l for l in ls) and hint("Číslo druhu pohybu")(ls),
                         "the new document")
            t.send_keys("1", "Enter")
            t.wait_until(lambda ls: any("Nákup" in l for l in ls) and hint("Číslo dokladu")(ls), "the kind")
            t.send_keys("Enter")
            t.wait_until(hint("Datum pořízení dokladu"), "the date")
            t.send_keys("Enter")  # the kind keeps the invoice number read-only
            t.wait_until(hint("Typ majetku"), "the asset kind")
            t.send_keys("Enter")
            t.wait_until(hint("Inventární číslo majetku"), "the inventory number")
            t.send_text("500")
            t.send_keys("Enter")
            t.wait_until(hint("Zařazení majetku do klasifikace produktů"), "the SKP")
            t.send_text("310000")  # the full picture moves on by itself
            # The check looks the number up with the classification's CZ-CC
            # and group too; when it misses, the list offered shows the
            # classification of the number, which Enter takes.
            group = hint("Odpisová skupina")
            lines = t.wait_until(lambda ls: group(ls) or any("Chcete se podívat do seznamu ?" in l for l in ls),
                                 "the SKP checked")
            if not group(lines):
                t.send_keys("a")
                t.wait_until(lambda ls: any("31-00-00" in l and "Stroje" in l for l in ls), "the classification")
                t.send_keys("Enter")
            t.wait_until(group, "the group (the kind keeps the CZ-CC read-only)")
            t.send_text("1")
            t.send_keys("Enter")
            t.wait_until(hint("Název majetku"), "the name")
            t.send_text("Soustruh")
            t.send_keys("Enter")
            # A fresh unit suppresses the accounting depreciation: the
            # acquisition date and the accounting price follow the date put
            # into use and the tax price.
            t.wait_until(hint("Datum zařazení do používání"), "the date put into use")
            t.send_keys("Enter")
            t.wait_until(hint("Daňová pořizovací cena"), "the price")
            t.send_text("100000")
            t.send_keys("Enter")
            t.wait_until(lambda ls: sum("100000.00" in l for l in ls) >= 2 and not hint("Daňová pořizovací cena")(ls),
                         "the prices taken")
            # Saved: the save checks may first correct the depreciation
            # methods (tax method set to straight-line) and stop once.
            for _ in range(3):
                t.send_keys("F2")
                lines = t.wait_until(lambda ls: any("Chyba při ukládání" in l for l in ls)
                                     or (hint("Číslo druhu pohybu")(ls) and any("Soustruh" in l for l in ls[2:8])),
                                     "the save")
                if not any("Chyba při ukládání" in l for l in lines):
                    break
                t.send_keys("Enter")
                t.wait_until(lambda ls: not any("Chyba při ukládání" in l for l in ls), "the warning closed")
            self.assertTrue(any("Soustruh" in l and "500 [%s]" % self.period in l for l in lines[2:8]), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: any("F3-Nový" in l for l in ls), "the list")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Doklady pohybu majetku" in l for l in ls)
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
