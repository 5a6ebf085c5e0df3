"""End-to-end test of the small-asset movement documents in the edition /DKP
in tmux: with the movement kind "1" Nákup, its posting rule and the
period's update flag put in by the fixture maker, command 249 ("2. Pohyb
drobného majetku") takes a new receipt of 3 pieces at 500 into a new
inventory number; F2 stores the document and makes the card (quantity 3,
total 1500) and removes the update flag, and leaving the list asks
"Aktualizace"; the code fields of a document look their codes up (an
unknown movement kind or location 1 is not taken without a question).

    python3 small_asset_movements_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_small_asset_fixture
"""

import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dkp_steps import enter_first_receipt, hint, open_first_document, start_dkp, type_receipt  # noqa: E402
from orb_stations import DemoUnitTest, run_tests  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None
CARD_LENGTH = 294
MOVEMENT_LENGTH = 350


class SmallAssetMovements(DemoUnitTest):
    prefix = "orb_e2e_dkpmove_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.period = "%02d-%02d" % (today.month, today.year % 100)
        folder = os.path.join(self.unit, "DKP")
        self.cards = os.path.join(folder, "DM_MAT%02d.DAT" % (today.year % 100))
        self.movements = os.path.join(folder, "DM_POH%02d.DAT" % (today.year % 100))
        self.update_flag = os.path.join(folder, "AKT_%02d%02d.TXT" % (today.month, today.year % 100))

    def start(self):
        return start_dkp(self.PROGRAM, self.unit)

    def test_a_saved_receipt_makes_its_card_and_leaving_offers_the_update(self):
        subprocess.run([FIXTURE, self.unit, self.period, self.period, "Ano", "pohyb"], check=True, timeout=30)
        self.assertTrue(os.path.exists(self.update_flag))
        t = self.start()
        try:
            lines = enter_first_receipt(t)
            self.assertIn("DOKLAD DP  N Á Z E V", "\n".join(lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: any("F3-Nový" in l for l in ls), "the list")
            t.send_keys("Escape")
            lines = t.wait_until(lambda ls: any("Aktualizace" in l for l in ls)
                                 and any("Chcete provést aktualizaci drobného majetku?" in l for l in ls),
                                 "the question of the update")
            t.send_keys("n")
            t.wait_until(lambda ls: not any("Aktualizace" in l for l in ls), "the question answered")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        self.assertFalse(os.path.exists(self.update_flag))
        cards = live_records(self.cards, CARD_LENGTH)
        self.assertEqual(len(cards), 1)
        card = cards[0]
        self.assertEqual(pascal(card, 12), "      10")
        self.assertEqual(pascal(card, 21).rstrip(), "Stul")
        self.assertEqual(real48(card[114:120]), 3.0)
        self.assertEqual(real48(card[120:126]), 500.0)
        self.assertEqual(real48(card[126:132]), 1500.0)
        self.assertEqual(int.from_bytes(card[171:175], "little"), 1)   # internal number
        self.assertEqual(int.from_bytes(card[281:285], "little"), 1)   # documents on the card
        movements = live_records(self.movements, MOVEMENT_LENGTH)
        self.assertEqual(len(movements), 1)
        m = movements[0]
        self.assertEqual((pascal(m, 15), pascal(m, 18), m[40]), (" 1", "     1", 1))
        self.assertEqual(int.from_bytes(m[255:259], "little"), 1)       # its target card
        self.assertEqual(int.from_bytes(m[279:283], "little"), 1)       # its order of update

    def test_f4_with_a_document_marked_opens_the_marked_one(self):
        subprocess.run([FIXTURE, self.unit, self.period, self.period, "Ano", "pohyb"], check=True, timeout=30)
        t = self.start()
        try:
            enter_first_receipt(t)
            # A second receipt from the next new document.
            type_receipt(t, "11", "Zidle", "2", "100", "200.00")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("Zidle" in l for l in ls[2:8]) and hint("Číslo druhu pohybu")(ls),
                         "the second document stored")
            t.send_keys("Escape")
            t.wait_until(hint("F3-Nový"), "the list")
            # The first document marked, the second current: F4 opens the
            # marked one, and after its save the walk is at its end.
            t.send_keys("Home")
            t.wait_until(lambda ls: any("Stul" in l for l in ls[8:]), "the first document current")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("►" in l and "Stul" in l for l in ls[:8]), "the first document marked")
            t.send_keys("End")
            t.wait_until(lambda ls: any("Zidle" in l for l in ls[8:]), "the second document current")
            t.send_keys("F4")
            t.wait_until(lambda ls: hint("Číslo druhu pohybu")(ls) and any("Stul" in l for l in ls[8:]),
                         "the marked document in the form")
            t.send_keys("F2")
            t.wait_until(hint("F3-Nový"), "back in the list")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        self.assertEqual(len(live_records(self.movements, MOVEMENT_LENGTH)), 2)

    def test_the_code_fields_of_a_document_look_their_codes_up(self):
        subprocess.run([FIXTURE, self.unit, self.period, self.period, "Ano", "pohyb"], check=True, timeout=30)
        t = self.start()
        try:
            open_first_document(t)
            # A movement kind the list does not hold is not taken.
            t.send_keys("5", "Enter")
            t.wait_until(lambda ls: any("Údaj : [5]" in l for l in ls)
                         and any("Uvedený údaj nebyl v číselníku nalezen !" in l for l in ls), "the unknown kind")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Údaj : [5]" in l for l in ls) and hint("Číslo druhu pohybu")(ls),
                         "back in the kind")
            t.send_keys("C-y", "1", "Enter")
            t.wait_until(lambda ls: any(" 1 Nákup" in l for l in ls) and hint("Číslo dokladu")(ls), "the kind")
            t.send_keys("Enter", "Enter", "Enter")
            t.wait_until(hint("Inventární číslo drobného majetku"), "the inventory number")
            t.send_keys("1", "0", "Enter")
            t.wait_until(hint("Název drobného majetku"), "the name")
            t.send_keys("S", "t", "u", "l", "Enter")
            t.wait_until(hint("Druh drobného majetku"), "the kind of the asset")
            for field in ("Množství", "Cena za jednotku množství", "Číslo skladové položky", "Odpovědná osoba"):
                t.send_keys("Enter")
                t.wait_until(hint(field), field)
            t.send_keys("Enter")
            t.wait_until(hint("Umístění drobného majetku 1"), "location 1")
            # A location 1 the list does not hold asks before it is taken.
            t.send_keys("C-y", "7", "7", "Enter")
            t.wait_until(lambda ls: any("Údaj : [77]" in l or "nejsou žádné záznamy" in l for l in ls),
                         "the unknown location")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Údaj : [77]" in l or "nejsou žádné záznamy" in l for l in ls)
                         and hint("Umístění drobného majetku 1")(ls), "back in location 1")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        self.assertEqual(live_records(self.movements, MOVEMENT_LENGTH), [])


if __name__ == "__main__":
    run_tests()
