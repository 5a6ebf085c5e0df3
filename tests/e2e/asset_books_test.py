"""End-to-end test of a fixed asset's road into the books, in the full
program on make run's demo unit (orb_demo --books --lists: the tax group
001 at 20 % in the first year and 40 % in the further years, the
classification 31-00-00, the receipt kind 1 posting the card's total
accounting price on 022000 / 321000 and the month's accounting depreciation
of kind "90" on 551000 / 082000, and two machines already in use).

Vstupy, 8. Majetek, 2. Pohyb majetku takes a receipt of a new machine 500
at 100000 (tax group 1, straight line, the accounting depreciation equal to
the tax one as a fresh unit has it); 4. Sestavy, 1. Zpracování dat
(command 195) computes the month's depreciation and writes the asset
linking file MAJ_<MMRR>: the receipt pair and one depreciation pair per
card; the monthly processing then carries them into the general ledger,
which holds 022000, 082000 and 551000 with the amounts computed here with
Python's decimal from the depreciation rules: planned mode, so in months 1
to 11 the year's rest over the months left, (yearly - 0) / (13 - month),
rounded half up to hundredths and then up to whole crowns; in December the
year's amount whole; never more than the card's residual price.

A small asset takes its road in the same program: Vstupy, 9. Drobný
majetek, 2. Pohyb takes a purchase of 3 chairs at 500 (kind 1), their move
to the building 2 "Sklad" (kind 3 Přemístění) and their disposal (kind 2
Vyřazení), each taking the card from the list that the dialog of a number
found offers ("Seznam údajů"); leaving the list with the update answered Ano rebuilds the cards
from the period's opening state and posts the period into DKP_<MMRR>: the
purchase's pair 501000 / 321000 of 1500, the move and the disposal post
nothing; the card left in the building 2 holds nothing any more. In a
unit without small-asset posting rules the purchase's save offers the
rule list, whose new rule is one of the document's kind; once it is added
the purchase saves.

    python3 asset_books_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile
from decimal import Decimal as D, ROUND_CEILING, ROUND_HALF_UP

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from asset_menus import enter_until, fill_fields, find_file, type_machine_receipt  # noqa: E402
from dkp_steps import hint  # noqa: E402
from orb_stations import start_station  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402

LINK_LENGTH = 225
SMALL_CARD_LENGTH = 294

# Inventory number: (price, years depreciated before this one, depreciated so far).
DEMO_CARDS = {"1": (D(100000), 2, D(60000)), "2": (D(50000), 1, D(10000))}
NEW_CARD = (D(100000), 0, D(0))
FIRST_YEAR_RATE, FURTHER_YEARS_RATE = D(20), D(40)


def round_depreciation(x):
    return x.quantize(D("0.01"), ROUND_HALF_UP).quantize(D("1"), ROUND_CEILING)


def month_depreciation(card, month):
    """The month's tax depreciation of a straight-line card of group 1, which
    the accounting depreciation copies."""
    price, years, before = card
    yearly = price * (FIRST_YEAR_RATE if years == 0 else FURTHER_YEARS_RATE) / 100
    amount = round_depreciation(yearly / (13 - month)) if month < 12 else yearly
    return min(amount, price - before)


class AssetBooks(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_abooks_")
        subprocess.run([closing.DEMO, "--books", "--lists", self.unit, "1"], check=True, timeout=120,
                       capture_output=True)
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.month, self.year = today.month, today.year
        self.suffix = "%02d%02d" % (self.month, self.year % 100)
        self.period = "%02d-%02d" % (self.month, self.year % 100)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def links(self):
        path = find_file(self.unit, "MAJ_%s.DAT" % self.suffix)
        try:
            return live_records(path, LINK_LENGTH) if path else []
        except FileNotFoundError:  # made anew just now
            return []

    def assets_menu(self, t):
        """Vstupy, 8. Majetek (the menu reopens the submenu it was left in)."""
        self.pull_down(t, "8. Majetek")
        if not any("2. Pohyb majetku" in l for l in t.screen()):
            t.send_keys("8")
        t.wait_for("2. Pohyb majetku")

    def enter_receipt(self, t):
        self.assets_menu(t)
        t.send_keys("2")
        type_machine_receipt(t, self.period)
        t.send_keys("Escape")
        t.wait_until(lambda ls: any("F3-Nový" in l for l in ls), "the list")
        # Leaving the list brings the state up to the documents and runs the
        # period's data processing.
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("Doklady pohybu majetku" in l for l in ls) and len(self.links()) == 8,
                     "the list left and the period processed", timeout=60)

    @staticmethod
    def run_done(t):
        """The monthly run to its end: its window closed with a key, its
        protocol (the demo's issued invoices are not posted yet) left with
        Esc, then the period overview."""
        for _ in range(6):
            lines = t.wait_until(lambda ls: any("Stiskněte jakoukoliv klávesu" in l or "* Měsíční zpracování" in l
                                                or closing.OVERVIEW in l for l in ls), "the run's end", timeout=120)
            if any("Stiskněte jakoukoliv klávesu" in l for l in lines):
                t.send_keys("Enter")
            elif any("* Měsíční zpracování" in l for l in lines):
                t.send_keys("Escape")
            else:
                break
            t.wait_until(lambda ls, b=lines: ls != b, "the next screen")
        # The overview drops keys typed ahead as it opens: Esc is sent again
        # while the overview still stands as it was.
        t.press_until("Escape", lambda ls: not any(closing.OVERVIEW in l for l in ls), "the overview closed")

    def link_stamp(self):
        """The linking file's time, 0 while it is made anew (gone)."""
        path = find_file(self.unit, "MAJ_%s.DAT" % self.suffix)
        try:
            return os.stat(path).st_mtime_ns if path else 0
        except FileNotFoundError:
            return 0

    def test_a_receipt_and_the_months_depreciation_reach_the_general_ledger(self):
        depreciation = {inv: month_depreciation(card, self.month) for inv, card in DEMO_CARDS.items()}
        depreciation["500"] = month_depreciation(NEW_CARD, self.month)
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.enter_receipt(t)

            # 4. Sestavy, 1. Zpracování dat: the file made anew, the same pairs.
            first = self.link_stamp()
            self.assets_menu(t)
            t.send_keys("4")
            t.wait_for("1. Zpracování dat")
            t.send_keys("1")
            t.wait_until(lambda ls: self.link_stamp() not in (first, 0)
                         and len(self.links()) == 8 and any("1. Zpracování dat" in l for l in ls),
                         "the asset linking file", timeout=60)
            links = self.links()
            pairs = [(r[36:42].decode(), r[42:48].decode(), r[48:51].decode(), D(str(real48(r[12:18]))),
                      D(str(real48(r[18:24])))) for r in links]
            self.assertEqual(pairs[0], ("022000", "321000", "MA+", D(100000), D(0)))
            self.assertEqual(pairs[1], ("321000", "022000", "MA-", D(0), D(100000)))
            # One depreciation pair per card, in the card file's order.
            for n, inv in enumerate(("1", "2", "500")):
                debit, credit = pairs[2 + 2 * n], pairs[3 + 2 * n]
                self.assertEqual(debit, ("551000", "082000", "MA+", depreciation[inv], D(0)), inv)
                self.assertEqual(credit, ("082000", "551000", "MA-", D(0), depreciation[inv]), inv)

            self.process(t, "%02d-%04d" % (self.month, self.year))
            self.run_done(t)
        finally:
            t.close()
        total = sum(depreciation.values())
        ledger = closing.ledger_level1(os.path.join(self.unit, "DATA" + self.suffix, "KNIH%s.DAT" % self.suffix))
        self.assertEqual(ledger.get("022000"), (0, 0, 100000, 0))
        self.assertEqual(ledger.get("551000"), (0, 0, float(total), 0))
        self.assertEqual(ledger.get("082000"), (0, 0, 0, float(total)))


    def small_document(self, t, kind, name):
        """A new document of the kind, up to its inventory number."""
        t.wait_until(hint("Číslo druhu pohybu"), "a new document")
        t.send_keys(kind, "Enter")
        t.wait_until(lambda ls: any(name in l for l in ls[8:12]), "the kind " + name)
        enter_until(t, "Inventární číslo drobného majetku", 4)

    @staticmethod
    def pick_card(t, number, place):
        """The inventory number of a card that exists: the dialog's "Seznam
        údajů" opens the cards held from it, Enter takes the current one (in
        the place given)."""
        t.send_text(number)
        t.send_keys("Enter")
        t.wait_for("Uvedený údaj byl v seznamu nalezen !")
        t.send_keys("Enter")
        t.wait_until(lambda ls: any("◄─┘-Výběr" in l for l in ls) and any(place in l for l in ls), "the cards held")
        t.send_keys("Enter")
        t.wait_until(lambda ls: not any("◄─┘-Výběr" in l for l in ls), "the card taken")

    def type_purchase(self, t):
        """Vstupy, 9. Drobný majetek, 2. Pohyb over no documents (no import,
        new records): a purchase of a new inventory number 10, 3 pieces of
        "Stul" at 500, not saved yet."""
        self.pull_down(t, "9. Drobný majetek")
        t.send_keys("9")
        t.wait_for("2. Pohyb")
        t.send_keys("2")
        t.wait_for("Chcete importovat data ?")
        t.send_keys("n")
        t.wait_for("Chcete pořizovat nové záznamy?")
        t.send_keys("Enter")
        self.small_document(t, "1", "Nákup")
        fill_fields(t, [("Inventární číslo drobného majetku", "10"), ("Název drobného majetku", "Stul"),
                        ("Druh drobného majetku", ""), ("Množství", "3"), ("Cena za jednotku množství", "500")])

    def save_small_document(self, t, number):
        t.send_keys("F2")
        t.wait_until(lambda ls: hint("Číslo druhu pohybu")(ls) and any(" %d  " % (number + 1) in l for l in ls[8:12]),
                     "document %d saved" % number)

    def test_a_small_asset_is_bought_moved_and_disposed_of_and_its_purchase_posted(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.type_purchase(t)
            t.wait_until(lambda ls: any("Celková cena    :     1,500.00" in l for l in ls), "the total")
            self.save_small_document(t, 1)

            # The move: the card's data taken in, the building 2 typed.
            self.small_document(t, "3", "Přemístění")
            self.pick_card(t, "10", "0  Neumístěno")
            t.wait_until(lambda ls: any("Stul" in l for l in ls[12:16]) and any("3.00" in l for l in ls), "the card")
            enter_until(t, "Umístění drobného majetku 1")
            t.send_text("2")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Umístění 1   :     2  Sklad" in l for l in ls), "the building named")
            self.save_small_document(t, 2)

            # The disposal: of the two cards of the number only the moved one
            # is held; the date of disposal is the day's.
            self.small_document(t, "2", "Vyřazení")
            self.pick_card(t, "10", "2  Sklad")
            t.wait_until(lambda ls: any("Stul" in l for l in ls[12:16]) and any("Sklad" in l for l in ls),
                         "the card taken")
            self.save_small_document(t, 3)

            t.send_keys("Escape")
            t.wait_until(lambda ls: any("F3-Nový" in l for l in ls), "the list")
            t.send_keys("Escape")
            t.wait_for("Chcete provést aktualizaci drobného majetku?")
            t.send_keys("a")
            t.wait_until(lambda ls: not any("Aktualizace" in l or "Doklady pohybu" in l for l in ls),
                         "the update done", timeout=60)
        finally:
            t.close()
        links = live_records(os.path.join(self.unit, "DATA" + self.suffix, "DKP_%s.DAT" % self.suffix), LINK_LENGTH)
        pairs = [(r[36:42].decode(), r[42:48].decode(), D(str(real48(r[12:18]))), D(str(real48(r[18:24]))))
                 for r in links]
        self.assertEqual(pairs, [("501000", "321000", D(1500), D(0)), ("321000", "501000", D(0), D(1500))])
        cards = [(pascal(c, 12).strip(), pascal(c, 21).strip(), pascal(c, 93).strip(), real48(c[114:120]))
                 for c in live_records(os.path.join(self.unit, "DKP", "DM_MAT%02d.DAT" % (self.year % 100)),
                                       SMALL_CARD_LENGTH)]
        stul = sorted(c for c in cards if c[0] == "10")
        # The card bought and the card moved to the building 2, both empty.
        self.assertEqual([c[3] for c in stul], [0.0, 0.0], cards)
        self.assertIn("2", [c[2] for c in stul], cards)


    def test_a_purchase_without_a_posting_rule_lets_the_rule_be_added(self):
        # A unit whose small-asset posting rules are gone.
        for name in glob.glob(os.path.join(self.unit, "DKP", "DM_UC*")):
            os.remove(name)
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.type_purchase(t)
            t.send_keys("F2")
            t.wait_for("Pro tuto údaje nebyl nalezen účetní předpis.")
            t.send_keys("Enter")  # Ano: the rules are offered
            # No rule at all: the empty list offers new records, and the new
            # rule is one of the document's kind.
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Druh pohybu          [ 1] [Nákup" in l for l in ls), "the kind's new rule")
            fill_fields(t, [("Druh pohybu", ""), ("Druh drobného majetku \"od\"", ""),
                            ("Druh drobného majetku \"do\"", ""), ("Účet MD", "501000", False),
                            ("Účet DAL", "321000", False), ("Účtovaná položka", "2")])
            t.wait_until(lambda ls: any("[2 ] [Celková cena" in l for l in ls), "the posting amount")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("Má dáti          [      ]" in l for l in ls), "the rule saved, a new one open")
            t.send_keys("Escape")
            t.wait_until(lambda ls: any("F3-Nový" in l for l in ls) and any("501000" in l for l in ls), "the rules")
            t.send_keys("Escape")
            t.wait_for("Chyba v účetním předpisu.")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Chyba v účetním předpisu." in l for l in ls), "the box closed")
            self.save_small_document(t, 1)
        finally:
            t.close()
        movements = live_records(os.path.join(self.unit, "DKP", "DM_POH%02d.DAT" % (self.year % 100)), 350)
        self.assertEqual(len(movements), 1)


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    closing.unittest.main()
