"""End-to-end test of a trader's month in tmux on the demo unit of make run
(orb_demo --books --lists), without any set-up typed first:

- a received invoice of 1210.00 (base 1000.00 at 21 %) whose cost posting
  (F5) takes the material account 501000 from the chart, each line showing
  its account's name beside the generated VAT line 343021;
- a stock receipt (movement kind 10 of the demo) of 10 pieces of item 1
  "Hřebíky" worth 40.00 into warehouse 1;
- an issued invoice to customer 1 of 3 pieces of that item, typed in the
  line's store and stock-item fields of the shipped screen, at 100.00 a
  piece (the card's basic rate, 21 %, added), written off the stock with Ctrl+F2 of the list (the
  default issue kind 50 and its posting rule) and its revenue posted on
  604000 (Vstupy, 2, 5, F5);
- a delivery note of 2 pieces at the card's sale price, written off with
  Ctrl+F2 and invoiced by F6 of its list;
- a received order of 4 pieces realised by F6 of its list into an invoice,
  which takes the goods off the stock itself; the revenue of the three new
  invoices posted;
- the monthly run of the period, which reports no unposted invoice.

The ledger then holds the postings of each and the saldokonto the three
new invoices, unpaid; the stock card the receipt and the three issues. The amounts are computed here
with Python's decimal from the rules (the VAT of a line is its value x
rate / 100 rounded to hundredths; the stock card's average
price after a receipt is value / quantity rounded to hundredths and an issue
is valued at that price), beside what orb_demo itself writes into the
month (its received invoice, cash and bank documents and two posted issued
invoices).

    python3 trader_month_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from decimal import ROUND_HALF_UP, Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
import received_invoices_test as received  # noqa: E402
from dkp_steps import hint as dkp_hint, leave_movement_list, new_document_in_empty_list, type_receipt  # noqa: E402
from orb_stations import start_station  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402
from stock_reports_test import document as movement_document  # noqa: E402

STOCK_ITEM_LENGTH = 1024
CENT = Decimal("0.01")


def cents(value):
    return value.quantize(CENT, rounding=ROUND_HALF_UP)


def period():
    """The demo unit's period: this month (MM-YYYY, MMYY)."""
    now = time.localtime()
    return "%02d-%04d" % (now.tm_mon, now.tm_year), "%02d%02d" % (now.tm_mon, now.tm_year % 100)


# The demo numbers its documents from the two digits of the clock's year.
YY = time.strftime("%y")

class TraderMonth(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_trader_")
        subprocess.run([closing.DEMO, "--books", "--lists", self.unit, "1"], check=True, timeout=120,
                       capture_output=True)
        self.form = received.ReceivedInvoices("test_a_vat_payer_enters_an_invoice_with_its_vat_base")
        self.form.unit = self.unit

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def next_hint(self, t, text):
        t.send_keys("Enter")
        t.wait_until(lambda ls: text in ls[-1], "the field " + repr(text))

    def received_invoice(self, t):
        """Vstupy, 1, 1: a new invoice next to the demo's one; F5 posts the
        base on 501000 beside the VAT line the posting generates."""
        self.pull_down(t, "1. Přijaté faktury")
        t.send_keys("1")
        t.wait_for("1. Pořizování a oprava")
        t.send_keys("1")
        t.wait_for("F3-Nový")
        t.send_keys("F3")
        t.wait_for(" Přijatá faktura - pořízení ")
        self.form.type_supplier_and_amounts(t, "1210", "1000")
        t.wait_for("Dph 21% :          210.00")
        self.form.type_into(t, "Analytický účet dodavatele", "321000")
        t.send_keys("Enter")
        t.send_keys("F5")
        t.wait_for("Zaúčtování nákladů faktury")
        self.form.enter_until(t, "SuAu")  # line 1, the VAT line made on leaving the header
        lines = t.wait_until(lambda ls: any("343021" in l and "210.00" in l for l in ls), "the VAT line")
        self.next_hint(t, "Částka pro zaúčtování")
        self.next_hint(t, "SuAu")
        t.send_keys("C-y")
        t.send_text("501000")  # a full field moves on by itself
        t.wait_until(lambda ls: "Částka pro zaúčtování" in ls[-1], "the amount of line 2")
        t.send_keys("C-y")
        t.send_text("1000")
        t.send_keys("Enter")
        lines = t.wait_until(lambda ls: any("501000" in l and "1,000.00" in l for l in ls), "the cost line")
        self.assertTrue(any("501000" in l and "1,000.00 Spotřeba materi" in l for l in lines), t.framed(lines))
        self.assertTrue(any("343021" in l and "210.00 Daň z přidané h" in l for l in lines), t.framed(lines))
        t.send_keys("F2")
        t.wait_for(" Přijatá faktura - pořízení ")
        # The save asks for both symbols; the demo's list holds the constant one.
        received.supply_symbols(t, known=True)
        t.send_keys("F2")
        t.wait_until(lambda ls: any("Faktura :    " + YY + "00003" in l for l in ls), "the next new invoice")
        t.send_keys("Escape")
        # Nothing changed: Esc leaves the form without its question.
        t.wait_until(lambda ls: not any(" Přijatá faktura - pořízení " in l for l in ls)
                     and any("F3-Nový" in l for l in ls), "the list")
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("F3-Nový" in l for l in ls), "the list closed")

    def stock_receipt(self, t):
        """Vstupy, 7, 2: a receipt of kind 10, 10 pieces of item 1 worth 40.00."""
        self.pull_down(t, "7. Zásoby")
        movement_document(t, "10", "Příjem", [("10", "40")])

    def document_line(self, t, quantity, price=None):
        """On a new trade document: type_line, saved with F2."""
        self.type_line(t, quantity, price)
        t.send_keys("F2")
        t.wait_until(lambda ls: any("Hodnota            0.00" in l for l in ls), "the next new document")

    def type_line(self, t, quantity, price=None):
        """On a new trade document: customer 1 and one line of warehouse 1,
        item 1 (its text and sale price from the card), the quantity and,
        when given, a price without VAT; the cursor on line 2."""
        self.form.enter_until(t, "Číslo odběratele")
        t.send_text("1")
        t.send_keys("Enter")
        t.wait_for("Alfa s.r.o.")
        self.form.enter_until(t, "Číslo položky z ceníku")
        self.next_hint(t, "Číslo skladu")
        t.send_text("1")
        self.next_hint(t, "Skladová položka")
        t.send_text("1")
        self.next_hint(t, "Text řádku")
        t.wait_for("Hřebíky")
        self.next_hint(t, "Množství")
        t.send_keys("C-y")
        t.send_text(quantity)
        self.next_hint(t, "Měrná jednotka")
        self.next_hint(t, "Cena za jednotku")
        if price is not None:
            t.send_keys("C-y")
            t.send_text(price)
        t.send_keys("Enter")
        t.wait_until(lambda ls: "Číslo položky z ceníku" in ls[-1], "line 2")

    def write_off(self, t):
        """Ctrl+F2 of a list on its current document, the run started."""
        t.send_keys("C-F2")
        t.wait_for("Vytvoření dokladů pohybu zásob")
        t.send_keys("Enter")  # Start
        lines = t.wait_for("Konec zpracování")
        self.assertTrue(any("Spotřeba stavu zásob provedena dokladem pohybu zásob [" in l for l in lines),
                        t.framed(lines))
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("Konec zpracování" in l for l in ls), "the protocol closed")

    def typed_invoice(self, t, quantity, price=None):
        """Vstupy, 2, 2, F3: a new invoice of item 1 typed up to its save."""
        self.pull_down(t, "2. Vystavené faktury")
        t.send_keys("2")
        t.wait_for("2. Pořizování a oprava")
        t.send_keys("2")
        t.wait_for("F3-Nový")
        t.send_keys("F3")
        t.wait_for("Skl. položka")
        self.type_line(t, quantity, price)

    def issued_invoice(self, t, quantity, price):
        """Vstupy, 2, 2: a new invoice of item 1 at a price without VAT,
        written off the stock from the list."""
        self.typed_invoice(t, quantity, price)
        t.send_keys("F2")
        t.wait_until(lambda ls: any("Hodnota            0.00" in l for l in ls), "the next new document")
        t.send_keys("Escape")
        t.wait_for("F3-Nový")
        self.write_off(t)
        t.wait_for("F3-Nový")
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("F3-Nový" in l for l in ls), "the list closed")

    def new_billing_source(self, t, path, quantity, list_key):
        """Vstupy, 2, 1 and the submenus of path (key, the item waited
        for), then 1. Pořizování a oprava on its list (the demo's own
        documents stand there): F3, a new document of document_line; back in
        the list, whose hint shows list_key."""
        self.pull_down(t, "2. Vystavené faktury")
        t.send_keys("2")
        t.wait_for("1. Podklady pro fakturaci")
        t.send_keys("1")
        for key, item in path:
            t.wait_for(item)
            t.send_keys(key)
        t.wait_for("1. Pořizování a oprava")
        t.send_keys("1")
        t.wait_for(list_key)
        t.send_keys("F3")
        t.wait_for("Skl. položka")
        self.document_line(t, quantity)
        t.send_keys("Escape")
        t.wait_for(list_key)

    def delivery_note(self, t, quantity):
        """Vstupy, 2, 1, 4, 1: a delivery note to customer 1 of item 1 at the
        card's sale price, written off the stock with Ctrl+F2 and invoiced by
        F6 of its list (direct transfer, one invoice a note)."""
        self.new_billing_source(t, [("4", "4. Dodací listy")], quantity, "F6-Fakturace")
        self.write_off(t)
        t.send_keys("F6")
        t.wait_for("Podmínky fakturace")
        t.send_keys("Enter")  # Start
        lines = t.wait_for("Fakturace dodacích listů")
        t.send_keys("Enter")
        t.wait_for("F6-Fakturace")
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("F6-Fakturace" in l for l in ls), "the list closed")
        return lines

    def order(self, t, quantity):
        """Vstupy, 2, 1, 3, 1, 1: a received order of customer 1 for item 1
        at the card's sale price, realised by F6 of its list into an invoice
        (the realisation's target "2. Faktury", confirmed with F2)."""
        self.new_billing_source(t, [("3", "3. Objednávky"), ("1", "1. Přijaté objednávky")], quantity,
                                "F6-Realizace")
        t.send_keys("F6")
        t.wait_for("[ ] 2. Faktury")
        t.send_keys("Down", "Enter")
        t.wait_for("Objednávka -> [faktura]")
        t.send_keys("F2")
        t.wait_for("Realizace objednávek byla ukončena.")
        t.send_keys("Enter")
        t.wait_for("F6-Realizace")
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("F6-Realizace" in l for l in ls), "the list closed")
        # Five pull-downs stand open: the deepest one closed first.
        before = t.screen()
        t.send_keys("Escape")
        t.wait_until(lambda ls: ls[1:-1] != before[1:-1], "a pull-down closed")

    def small_asset_purchase(self, t):
        """Vstupy, 9, 2: a purchase (kind 1, posted on 501000 / 321000) of 3
        pieces "Stul" at 500.00 stored, the register updated on leaving."""
        self.pull_down(t, "9. Drobný majetek")
        t.send_keys("9")
        t.wait_until(lambda ls: any("─Drobný majetek─" in l for l in ls), "the small-asset pull-down")
        new_document_in_empty_list(t)
        type_receipt(t, "10", "Stul", "3", "500", "1,500.00")
        t.send_keys("F2")
        t.wait_until(lambda ls: any("Stul" in l and "1,500.00" in l for l in ls[2:7])
                     and dkp_hint("Číslo druhu pohybu")(ls), "the stored document and the next new one")
        leave_movement_list(t, "a")

    def revenue_posting(self, t, rows):
        """Vstupy, 2, 5, F5 on the last rows of the list (the new invoices,
        numbered after the demo's): the revenue account 604000."""
        self.pull_down(t, "2. Vystavené faktury")
        t.send_keys("2")
        t.wait_for("5. Zaúčtování tržeb")
        t.send_keys("5")
        t.wait_for("Zaúčtování vystavených faktur")
        t.send_keys("End")
        for row in range(rows):
            if row:
                t.send_keys("Up")
            t.send_keys("F5")
            t.wait_for("Zaúčtování tržeb")
            self.form.enter_until(t, "Účet tržeb")
            t.send_keys("C-y")
            t.send_text("604000")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("604000" in l for l in ls), "the revenue account")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("Zaúčtování vystavených faktur" in l for l in ls)
                         and "Účet tržeb" not in ls[-1], "the posting saved")
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any("Zaúčtování vystavených faktur" in l for l in ls), "the list closed")

    def test_a_month_of_purchases_stock_and_sales_reaches_the_ledger(self):
        shown, suffix = period()
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.received_invoice(t)
            self.stock_receipt(t)
            self.issued_invoice(t, "3", "100")
            self.delivery_note(t, "2")
            self.order(t, "4")
            self.revenue_posting(t, 3)
            self.small_asset_purchase(t)
            self.process(t, shown)
            lines = t.wait_for("Stiskněte jakoukoliv klávesu")
            self.processed(t)
        finally:
            t.close()
        protocol = [l for l in lines]
        self.assertFalse(any("není zaúčtována" in l for l in protocol), "\n".join(protocol))

        # The stock card of item 1: 100 pieces at 2.00 from the demo, the
        # receipt of 10 worth 40.00, the issues of 3 (the invoice), 2 (the
        # delivery note) and 4 (the order's invoice) at the average after the
        # receipt.
        quantity, value = Decimal(100), Decimal("200.00")
        quantity, value = quantity + 10, value + Decimal("40.00")
        average = cents(value / quantity)
        issues = [cents(average * n) for n in (3, 2, 4)]
        quantity, value = quantity - 9, value - sum(issues)
        cards = {pascal(r, 13).strip(): r for r in
                 live_records(os.path.join(self.unit, "SK_MAT%s.DAT" % suffix[2:]), STOCK_ITEM_LENGTH)}
        card = cards["1"]
        self.assertEqual((round(real48(card[86:92]), 3), round(real48(card[98:104]), 2)),
                         (float(quantity), float(value)))

        # The sales at 21 %: the invoice of 3 pieces at 100.00, the delivery
        # note's of 2 and the order's of 4 at the card's sale price 3.00.
        bases = [Decimal("100.00") * 3, Decimal("3.00") * 2, Decimal("3.00") * 4]
        vats = [cents(b * 21 / 100) for b in bases]
        # What the demo writes into the month: its received invoice (501000
        # 1000.00, 343021 210.00 against 321000), paid from the bank, the
        # cash document (501000 500.00, 343021 105.00) and the bank document
        # (602000 3000.00), two issued invoices of 200.00 + 21 % on 604000.
        demo_sales = 2 * Decimal("200.00")
        demo_vat = 2 * cents(Decimal("200.00") * Decimal("0.21"))
        ledger = closing.ledger_level1(os.path.join(self.unit, "DATA" + suffix, "KNIH%s.DAT" % suffix))
        turnover = {a: (Decimal(str(round(v[2], 2))), Decimal(str(round(v[3], 2)))) for a, v in ledger.items()}
        expected = {
            "132000": (Decimal("40.00"), sum(issues)),  # receipt 132/321, issues 504/132
            "504000": (sum(issues), Decimal(0)),
            "604000": (Decimal(0), demo_sales + sum(bases)),
            "311000": (demo_sales + demo_vat + sum(bases) + sum(vats), Decimal(0)),
            # both received invoices, the cash document and the small-asset
            # purchase (its kind posts on 501000 / 321000)
            "501000": (Decimal("1000.00") * 2 + Decimal("500.00") + Decimal("1500.00"), Decimal(0)),
        }
        self.maxDiff = None
        self.assertEqual({a: turnover.get(a) for a in expected}, expected)
        # The VAT of the sales on the output account, the receipt and both
        # received invoices on the supplier's account.
        self.assertEqual(turnover["343021"][1], demo_vat + sum(vats))
        self.assertEqual(turnover["321000"][1], Decimal("1210.00") * 2 + Decimal("40.00") + Decimal("1500.00"))
        # The saldokonto holds the three new invoices on the customer's account,
        # each its total, unpaid; the run found nothing wrong.
        saldo = closing.saldo_entries(os.path.join(self.unit, "DATA" + suffix, "SALD%s.DAT" % suffix))
        customer = {e[1]: (Decimal(str(e[2])), Decimal(str(e[3]))) for e in saldo if e[0] == "311000"}
        # The new invoices follow the demo's YY00001 and YY00002.
        self.assertEqual({n: customer.get(n) for n in (YY + "00003", YY + "00004", YY + "00005")},
                         {str(int(YY + "00003") + n): (bases[n] + vats[n], Decimal(0)) for n in range(3)})
        self.assertFalse(os.path.exists(os.path.join(self.unit, "DATA" + suffix, "ERR_%s.TXT" % suffix)))


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
