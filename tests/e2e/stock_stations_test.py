"""End-to-end test of two stations selling one stock item at once, in tmux
on the demo unit of make run (orb_demo --books --lists) joined by a second
station: /L1 and /L2 each type an issued invoice of item 1 "Hřebíky" of
warehouse 1 (3 and 4 pieces), both save it at the same moment, and both
write their invoice off the stock with Ctrl+F2 of the list at the same
moment.

The stock card then holds what its stored movement lines give when they
are applied one after another in update order from the card's opening
state (the replay the stock check makes): the quantity and the value, the
number of updates, and update orders 1..n without a gap. Both issues are
there, each valued at the card's average price; the amounts are computed
here with Python's decimal (an issue is valued at the average price,
value / quantity rounded to hundredths, times its quantity).

    python3 stock_stations_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
import received_invoices_test as received  # noqa: E402
import trader_month_test as trader  # noqa: E402
from orb_stations import start_station  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402

LINE_LENGTH = 346
NEXT = "Hodnota            0.00"
# The number taken: found by the editor's test of the number, or, when
# that test ran while the other save was still under way, by the save's.
TAKEN = "Záznam s tímto číslem už v souboru existuje"
DUPLICATE = "Záznam nelze uložit na disk."
RETRY = "Opakovat akci?"


def movement_lines(path, store, item):
    """The stored movement lines of one card: (update order, type, quantity,
    value, side costs, line key)."""
    out = []
    for r in live_records(path, LINE_LENGTH):
        if pascal(r, 17).strip() != store or pascal(r, 23).strip() != item:
            continue
        out.append((int.from_bytes(r[145:149], "little", signed=True), r[13], Decimal(str(round(real48(r[39:45]), 3))),
                    Decimal(str(round(real48(r[51:57]), 2))), Decimal(str(round(real48(r[57:63]), 2))),
                    pascal(r, 4)))
    return sorted(out)


class StockStations(trader.TraderMonth):
    test_a_month_of_purchases_stock_and_sales_reaches_the_ledger = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_stock_stations_")
        subprocess.run([closing.DEMO, "--books", "--lists", self.unit, "1"], check=True, timeout=120,
                       capture_output=True)
        subprocess.run([closing.DEMO, "--books", self.unit, "2"], check=True, timeout=120, capture_output=True)
        for n in (1, 2):
            name = os.path.join(self.unit, "ORB.$%02d" % n)
            if not os.path.exists(name):
                shutil.copy(os.path.join(self.unit, "ORB.$NS"), name)
        self.form = received.ReceivedInvoices("test_a_vat_payer_enters_an_invoice_with_its_vat_base")
        self.form.unit = self.unit

    @staticmethod
    def acknowledge_refusal(t, lines):
        """No overview of the number series; each duplicate key (one box a
        key) acknowledged, until no box of the refusal is left."""
        while any(TAKEN in l or DUPLICATE in l for l in lines):
            t.send_keys("n" if any(TAKEN in l for l in lines) else "Enter")
            shown = lines
            lines = t.wait_until(lambda ls: ls[1:] != shown[1:], "the refusal's next box or the editor")

    @staticmethod
    def leave_unsaved(t):
        """Esc out of an unsaved document back to its list, its question
        answered yes."""
        t.send_keys("Escape")
        lines = t.wait_until(lambda ls: any("F3-Nový" in l for l in ls[-3:]) or any("Ano" in l for l in ls),
                             "the list or a question")
        if not any("F3-Nový" in l for l in lines[-3:]):
            assert any("ukončit pořízení záznamu bez uložení" in l for l in lines), t.framed(lines)
            t.send_keys("a")
            t.wait_until(lambda ls: any("F3-Nový" in l for l in ls[-3:]), "the list")

    def test_two_stations_write_off_one_item_at_once_and_the_card_is_the_replay_of_its_lines(self):
        shown, suffix = trader.period()
        first = start_station(closing.PROGRAM, self.unit, 1)
        try:
            second = start_station(closing.PROGRAM, self.unit, 2)
            try:
                self.typed_invoice(first, "3")
                self.typed_invoice(second, "4")
                # Both took number 1: one save stores it, the other waits for
                # it, finds the number taken and is refused; that station
                # leaves the document and types it again under the next free
                # number.
                for t in (first, second):
                    t.send_keys("F2")
                refused = []
                for t in (first, second):
                    lines = t.wait_until(lambda ls: any(NEXT in l or TAKEN in l or DUPLICATE in l or RETRY in l
                                                        for l in ls), "the save")
                    while any(RETRY in l for l in lines):
                        # The other save held the file longer than the lock
                        # waits: the waiting save is tried again.
                        # One answer only: the question has to be gone before the next one is
                        # looked for, or a second key reaches the waiting save as a key
                        # pressed during its wait.
                        # The box drops keys typed ahead as it opens: "a" goes again
                        # only while the question stands as it was.
                        t.press_until("a", lambda ls: not any(RETRY in l for l in ls), "the question answered",
                                      timeout=10.0)
                        lines = t.wait_until(lambda ls: any(NEXT in l or TAKEN in l or DUPLICATE in l or RETRY in l
                                                            for l in ls), "the save")
                    if any(TAKEN in l or DUPLICATE in l for l in lines):
                        refused.append(t)
                        self.acknowledge_refusal(t, lines)
                        self.leave_unsaved(t)
                self.assertEqual(len(refused), 1)
                for t in (first, second):
                    if t not in refused:
                        t.send_keys("Escape")
                        t.wait_for("F3-Nový")
                for t in refused:
                    t.send_keys("F3")
                    t.wait_for("Skl. položka")
                    self.type_line(t, "4" if t is second else "3")
                    t.send_keys("F2")
                    t.wait_until(lambda ls: any(NEXT in l for l in ls), "the next new document")
                    t.send_keys("Escape")
                    t.wait_for("F3-Nový")
                for t in (first, second):
                    t.send_keys("C-F2")
                for t in (first, second):
                    t.wait_for("Vytvoření dokladů pohybu zásob")
                for t in (first, second):
                    t.send_keys("Enter")  # Start
                for t in (first, second):
                    lines = t.wait_until(lambda ls: any("Konec zpracování" in l or "Volná čísla" in l for l in ls),
                                         "the write-off")
                    if not any("Konec zpracování" in l for l in lines):
                        # The number the station meant to use was taken by the
                        # other one meanwhile: the free numbers are offered
                        # and the first is taken.
                        t.send_keys("Enter")
                        lines = t.wait_for("Konec zpracování")
                    self.assertTrue(any("Spotřeba stavu zásob provedena dokladem pohybu zásob [" in l for l in lines),
                                    t.framed(lines))
                    t.send_keys("Escape")
                    t.wait_until(lambda ls: not any("Konec zpracování" in l for l in ls), "the protocol closed")
            finally:
                second.close()
        finally:
            first.close()

        cards = {pascal(r, 13).strip(): r for r in
                 live_records(os.path.join(self.unit, "SK_MAT%s.DAT" % suffix[2:]), trader.STOCK_ITEM_LENGTH)}
        card = cards["1"]
        lines = movement_lines(os.path.join(self.unit, "SK_POR%s.DAT" % suffix[2:]), "1", "1")
        # The replay: the opening state, each line in update order.
        quantity = Decimal(str(round(real48(card[68:74]), 3)))
        value = Decimal(str(round(real48(card[80:86]), 2)))
        for order, kind, q, v, side, key in lines:
            if kind == 1:
                quantity, value = quantity + q, value + v + side
            elif kind == 2:
                quantity, value = quantity - q, value - v
        self.assertEqual([l[0] for l in lines], list(range(1, len(lines) + 1)), lines)
        self.assertEqual(len(lines), 2, lines)
        self.assertEqual(int.from_bytes(card[280:284], "little", signed=True), len(lines))
        stored = (Decimal(str(round(real48(card[86:92]), 3))), Decimal(str(round(real48(card[98:104]), 2))))
        self.assertEqual(stored, (quantity, value))
        # Both issues at the demo's average price 2.00: 100 - 3 - 4 pieces.
        average = trader.cents(Decimal("200.00") / 100)
        self.assertEqual(sorted((l[2], l[3]) for l in lines),
                         [(Decimal(3), trader.cents(average * 3)), (Decimal(4), trader.cents(average * 4))])
        self.assertEqual(stored, (Decimal(93), Decimal("200.00") - trader.cents(average * 7)))


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
