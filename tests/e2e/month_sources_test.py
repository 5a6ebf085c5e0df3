"""End-to-end test of a month's books from all four sources in tmux, on a
unit made by orb_demo --books (its VAT rates, its bank account 221000) that
is made a VAT payer in the program's own dialog "Nastavení DPH": with the
period 03-24 (02-24 closed first, which makes March's opening state) a
received invoice of 1210.00 (its basic-rate base 1000.00, its VAT computed
by the form) is entered and its costs posted, a bank statement pays 1000.00
of it (the invoice picked with F4), a cash document buys material for
500.00 with its VAT computed at the rate of its date, and an accounting
document pays the remaining 210.00, its line finding the invoice by its
variable symbol. The month is processed; the general ledger read from its
file holds the postings of the four sources, and the saldokonto the
invoice paid.

    python3 month_sources_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
from decimal import ROUND_HALF_UP, Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import month_books_test as month_books  # noqa: E402
import period_closing_test as closing  # noqa: E402
from accounting_documents_test import saved_past_vat_question  # noqa: E402
from bank_documents_test import OUTSIDE_PERIOD, past_date_question  # noqa: E402
from entry_steps import EMPTY_CHART, NOT_FOUND, new_account  # noqa: E402
from orb_stations import start_station  # noqa: E402
import received_invoices_test as received  # noqa: E402
from tmux_driver import WaitTimeout  # noqa: E402

CENT = Decimal("0.01")
BASIC_RATE_2024 = Decimal("21")  # the basic rate in force since 1.1.2024
INVOICE_BASE = Decimal("1000.00")
CASH_BASE = Decimal("500.00")
BANK_PAID = Decimal("1000.00")


def vat(base):
    return (base * BASIC_RATE_2024 / 100).quantize(CENT, ROUND_HALF_UP)


INVOICE_VAT = vat(INVOICE_BASE)
INVOICE_TOTAL = INVOICE_BASE + INVOICE_VAT
CASH_VAT = vat(CASH_BASE)
CASH_TOTAL = CASH_BASE + CASH_VAT
DOCUMENT_PAID = INVOICE_TOTAL - BANK_PAID


def amount(x):
    """The text of an amount as the forms type it."""
    return str(int(x)) if x == x.to_integral() else str(x)


def cursor(t):
    x, y = t._tmux("display-message", "-p", "-t", "main", "#{cursor_x},#{cursor_y}").strip().split(",")
    return int(x), int(y)


def inside(position, field):
    """The cursor in the field (column, row, width): it stands on one of the
    field's cells or just after them."""
    x, y, width = field if len(field) == 3 else (field[0], field[1], 1)
    return position[1] == y and x - 1 <= position[0] <= x + width


def at(t, field, what):
    t.wait_until(lambda ls: inside(cursor(t), field), what)


def enter_to(t, field, limit=40):
    """Enter field by field until the cursor stands in the field (column,
    row, width). The hint line is not waited for: the fields are known by
    where they stand."""
    for _ in range(limit):
        now = cursor(t)
        if inside(now, field):
            return
        t.send_keys("Enter")
        try:
            t.wait_until(lambda ls, n=now: cursor(t) != n, "the next field", 2.0)
        except WaitTimeout:
            pass
    raise AssertionError("the field at %r was not reached:\n%s" % (field, t.framed()))


def typed(t, field, text, full=False):
    """The field reached with Enter, emptied (Ctrl+Y) and typed into; a
    full field moves on by itself, which is waited for."""
    enter_to(t, field)
    t.send_keys("C-y")
    t.send_text(text)
    if full:
        t.wait_until(lambda ls: not inside(cursor(t), field), "the field after %r" % (field,))


def account_typed(t, account, name, next_field):
    """A full account field moves on by itself: to the next field when the
    chart holds the account, else to the chart's question, where it is
    added with its name."""
    t.send_keys("C-y")
    t.send_text(account)
    lines = t.wait_until(lambda ls: inside(cursor(t), next_field) or
                         any(EMPTY_CHART in l or NOT_FOUND in l for l in ls), "the account %s taken" % account)
    if any(EMPTY_CHART in l or NOT_FOUND in l for l in lines):
        new_account(t, name)
    at(t, next_field, "the field after the account %s" % account)


# The fields (column, row, width) of the received invoice's form and of the
# documents' header, as they stand on the screen.
INVOICE_SYMBOL, INVOICE_NAME, INVOICE_ICO, INVOICE_DIC = (54, 2, 10), (17, 6, 25), (17, 7, 8), (26, 7, 16)
INVOICE_ACCOUNT, INVOICE_COUNTRY = (72, 5, 6), (51, 7, 2)
INVOICE_DATES = ((23, 11, 10), (23, 12, 10), (23, 13, 10))
INVOICE_TOTAL_FIELD, INVOICE_REDUCED_BASE, INVOICE_BASIC_BASE = (21, 15, 15), (21, 17, 15), (21, 19, 15)
DOCUMENT_DATE, DOCUMENT_TEXT, DOCUMENT_ACCOUNT = (17, 3, 10), (17, 7, 20), (17, 9, 6)
DOCUMENT_MD, DOCUMENT_DAL, DOCUMENT_BASIC_BASE = (17, 11, 15), (17, 12, 15), (60, 5, 13)


def document_header(t, text, date):
    """From a document editor's first field: its date and its text."""
    at(t, (17, 2, 6), "the document's number")
    typed(t, DOCUMENT_DATE, date, full=True)
    typed(t, DOCUMENT_TEXT, text)
    t.send_keys("Enter")
    at(t, DOCUMENT_ACCOUNT, "the controlling account")


def document_header_typed(t, text, date, account, name, dal):
    """The header of a new document: its date and text, the controlling
    account (added to the chart when it is not there) and the DAL amount."""
    document_header(t, text, date)
    account_typed(t, account, name, DOCUMENT_MD)
    typed(t, DOCUMENT_DAL, amount(dal))
    t.send_keys("Enter")


def document_line(t, n):
    return (1, 15 + n, 6)


def document_amount(t, n):
    return (7, 15 + n, 12)


class MonthSources(month_books.MonthBooks):
    test_a_statement_and_a_cash_document_reach_the_general_ledger = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_sources_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)
        # The demo's station record is a VAT payer already: the switch is
        # taken off (its byte sum kept right), so that the program's own
        # dialog is what makes the unit one.
        self.installation = os.path.join(self.unit, "ORB.&01")
        with open(self.installation, "rb") as f:
            record = bytearray(f.read())
        record[received.VAT_PAYER_OFFSET] = 0
        struct.pack_into("<I", record, received.SUM_OFFSET, sum(record[:received.SUM_OFFSET]))
        with open(self.installation, "wb") as f:
            f.write(record)

    def open_entry(self, t, item, key):
        """Vstupy, the item's submenu, 1. Pořizování a opravy."""
        self.pull_down(t, item)
        t.send_keys(key)
        t.wait_for("1. Pořizování a opravy")
        t.send_keys("1")

    # ---- The steps ----
    def make_vat_payer(self, t):
        """Nastavení, 2. Konfigurace, 2. Programové vybavení, 3. Daň z přidané
        hodnoty: the check box "Plátce DPH" (the fourth field back from the
        first button) switched on, saved with F2."""
        self.pull_down(t, "2. Konfigurace")
        received.switch_on_vat_payer(t)
        with open(self.installation, "rb") as f:
            record = f.read()
        self.assertEqual(record[received.VAT_PAYER_OFFSET], 1)

    def enter_received_invoice(self, t):
        """Vstupy, 1. Přijaté faktury, 1. Pořizování a oprava: invoice 1 of
        the supplier on 321000 (added to the chart), variable symbol
        2024001, supplied and issued on 4.3., due on 18.3., its total and its
        basic-rate base (the form computes the VAT), and the constant symbol
        the save asks for."""
        self.pull_down(t, "1. Přijaté faktury")
        received.ReceivedInvoices.open_new_invoice(t)
        at(t, (12, 2, 10), "the invoice's number")
        typed(t, INVOICE_SYMBOL, "2024001")
        typed(t, INVOICE_NAME, "Dodavatel")
        typed(t, INVOICE_ICO, "12345678", full=True)
        at(t, INVOICE_DIC, "the tax number")
        t.send_keys("C-y")
        t.send_text("CZ12345678")
        enter_to(t, INVOICE_ACCOUNT)
        account_typed(t, "321000", "Dodavatele", INVOICE_COUNTRY)
        t.wait_for("321000 ║")
        # The three dates one below the other; a full date moves on.
        for field, date in zip(INVOICE_DATES, ("04032024", "04032024", "18032024")):
            typed(t, field, date, full=True)
        t.wait_for("Datum splatnosti  : 18.03.2024")
        typed(t, INVOICE_TOTAL_FIELD, amount(INVOICE_TOTAL))
        t.send_keys("Enter")
        enter_to(t, INVOICE_REDUCED_BASE)  # the reduced rate's base and VAT passed
        typed(t, INVOICE_BASIC_BASE, amount(INVOICE_BASE))
        t.send_keys("Enter")
        lines = t.wait_for("Dph 21%% : %15s" % format(INVOICE_VAT, ",.2f"))
        self.assertTrue(any("Základ daně 21%% : %15s" % format(INVOICE_BASE, ",.2f") in l for l in lines),
                        t.framed(lines))
        self.assertTrue(any("Částka k úhradě : %15s" % format(INVOICE_TOTAL, ",.2f") in l for l in lines),
                        t.framed(lines))
        # The save asks for the constant symbol, which the demo's list holds.
        received.supply_symbols(t, variable=False, known=True)
        t.send_keys("F2")
        t.wait_for("Faktura :          2")  # saved: the next new invoice
        t.send_keys("Escape")
        # Nothing changed: Esc leaves the form without its question.
        t.wait_for("   2024001 Dodavatel")
        t.send_keys("Escape")
        t.wait_for("4. Zaúčtování nákladů")

    def post_invoice_costs(self, t):
        """4. Zaúčtování nákladů (command 13): the invoice chosen, F5 opens its
        posting, whose first line the VAT settings fill with the VAT on the
        basic rate's input account 343021; the base goes to 501000; F2
        stores the posting document."""
        t.send_keys("4")
        t.wait_for(" Dodavatelské faktury - zaúčtování ")
        t.send_keys("Enter")
        t.wait_for("Výběr : 1    faktura za")
        t.send_keys("F5")
        t.wait_for("DAL :       %s" % format(INVOICE_TOTAL, ",.2f"))
        enter_to(t, (30, 7, 6))  # the second line's account: the VAT line passed
        t.wait_until(lambda ls: any("343021" in l and format(INVOICE_VAT, ",.2f") in l for l in ls),
                     "the VAT line of the posting")
        account_typed(t, "501000", "Material", (50, 7, 10))
        t.send_keys("C-y")
        t.send_text(amount(INVOICE_BASE))
        t.send_keys("Enter")
        t.wait_until(lambda ls: any("501000" in l and format(INVOICE_BASE, ",.2f") in l for l in ls), "the base")
        t.send_keys("F2")
        lines = t.wait_until(lambda ls: any("│501000│" in l for l in ls) and any("│343021│" in l for l in ls),
                             "the posting in the list's pane")
        self.assertTrue(any("Doklad :      1" in l for l in lines), t.framed(lines))
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any(" Dodavatelské faktury - zaúčtování " in l for l in ls), "the list closed")

    def enter_statement(self, t):
        """Vstupy, 3. Banka, 1. Pořizování a opravy: statement 1 of the bank
        account 19-2000145399/0100 (221000); its line picks the invoice with
        F4 and pays 1000.00 of it on 20.3."""
        self.open_entry(t, "1. Přijaté faktury", "3")
        t.wait_for(" Účet   :[               0][0000[CZK]")
        t.send_text("19-2000145399")
        t.wait_for("19-2000145399")
        t.send_keys("Enter")
        t.wait_for("[   19-2000145399]")
        t.send_text("0100")
        t.wait_for("19-2000145399/0100  Běžný účet")
        t.send_keys("Enter")
        t.wait_for("SuAu   :[221000]")
        # The statement is dated today: a date outside the period is asked
        # about and taken; the first line follows.
        t.send_keys("Enter")
        lines = t.wait_until(lambda ls: any(OUTSIDE_PERIOD in l for l in ls) or inside(cursor(t), (1, 19, 10)),
                             "the date question or the first line")
        if any(OUTSIDE_PERIOD in l for l in lines):
            t.wait_until(lambda ls: any("► Ne ◄" in l for l in ls), "the question's buttons")
            t.send_keys("Left")
            t.send_keys("Enter")
        at(t, (1, 19, 10), "the line's variable symbol")
        t.send_keys("F4")
        t.wait_for(" Dodavatelské faktury - výběr pro banku ")
        t.send_keys("Enter")
        row = t.wait_until(lambda ls: [l for l in ls if "2024001   [1         " in l and "321000" in l], "the line")
        line = [l for l in row if "2024001   [1         " in l][0]
        self.assertIn("-%s" % INVOICE_TOTAL, line, t.framed(row))
        y = row.index(line)
        typed(t, (25, y, 8), "200324", full=True)
        t.wait_for("[20.03.24[")
        enter_to(t, (65, y, 13))  # the account, the type and the text passed
        t.send_keys("C-y")
        t.send_bytes(("-" + amount(BANK_PAID)).encode())
        t.send_keys("Enter")
        t.wait_for("│20.03.24│321000│1  │Dodavatel           │%13s" % ("-" + str(BANK_PAID)))
        # Esc leaves the lines for the header, F2 saves (the date asked
        # about again): the next statement's header.
        before = cursor(t)
        t.send_keys("Escape")
        t.wait_until(lambda ls: "F2-Ulož F3-Účetní doklady" in ls[-1] or cursor(t) != before, "the lines left")
        past_date_question(t, "F2", "Výpis  :[   2]")
        self.leave_documents(t, "Chcete ukončit práci s bankovními doklady ?", " Řádky dokladu ")

    def enter_cash_document(self, t):
        """Vstupy, 4. Pokladna, 1. Pořizování a opravy: document 1 of 15.3.
        paying out 605.00 from the cash 211000 (added to the chart); its
        basic-rate base of 500.00 gets the VAT of the rate of its taxable
        date, which the lines prefill: 343021 for the VAT, 501000 for the
        base."""
        self.open_entry(t, "4. Pokladna", "4")
        t.wait_for("Doklad : [     1]")
        document_header_typed(t, "Material", "15032024", "211000", "Pokladna", CASH_TOTAL)
        t.wait_for("Výdej - DAL : [%15s]" % format(CASH_TOTAL, ".2f"))
        t.wait_for("[15.03.2024]  [0 běžný doklad")  # the taxable date: the document's
        typed(t, DOCUMENT_BASIC_BASE, amount(CASH_BASE))
        t.send_keys("Enter")
        lines = t.wait_for("Dph 21%% : [%13s]" % format(CASH_VAT, ".2f"))
        self.assertTrue(any("Základ daně 21%% : [%13s]" % format(CASH_BASE, ".2f") in l for l in lines),
                        t.framed(lines))
        t.send_keys("PageDown")
        at(t, document_line(t, 1), "the first line")
        account_typed(t, "343021", "DPH", document_amount(t, 1))
        enter_to(t, document_line(t, 2))
        account_typed(t, "501000", "Material", document_amount(t, 2))
        t.wait_until(lambda ls: any(l.startswith("║343021       %s" % format(CASH_VAT, ".2f")) for l in ls) and
                     any(l.startswith("║501000       %s" % format(CASH_BASE, ".2f")) for l in ls),
                     "the VAT line and the base line of the cash document")
        t.send_keys("F2")
        saved_past_vat_question(t, "Doklad : [     2]")
        self.leave_documents(t, "Ukončit zpracování dokladů ?", " Řádky dokladu ")

    def enter_accounting_document(self, t):
        """Vstupy, 5. Účetní doklady, 1. Pořizování a opravy: the list of a
        file that holds only the cash document; F3 opens document 1 of 15.3.
        with 210.00 on the bank account 221000 (added to the chart); F7 in
        its line finds the invoice of the variable symbol 2024001, whose
        remaining 210.00 it pays on 321000."""
        self.open_entry(t, "5. Účetní doklady", "5")
        # The list keeps its filter of accounting documents: the file that
        # holds only the cash document offers a new record at once.
        t.wait_for("Chcete pořizovat nové záznamy?")
        t.send_keys("Enter")
        t.wait_for(" Účetní doklad ")
        t.wait_for("Doklad : [     1]")
        document_header_typed(t, "Uhrada", "15032024", "221000", "Banka", DOCUMENT_PAID)
        t.wait_for("Dal : [%15s]" % format(DOCUMENT_PAID, ".2f"))
        t.send_keys("PageDown")
        at(t, document_line(t, 1), "the first line")
        t.send_keys("F7")
        t.wait_for("Řádek číslo : 1")
        # The dialog starts on its first button, "Hledej VS": Shift+Tab to
        # the symbol, typed, Tab back to the button.
        t.wait_for("► Hledej VS ◄")
        t.send_keys("BTab")
        t.wait_for("> Hledej VS <")
        t.send_keys("C-y")
        t.send_text("2024001")
        t.wait_for("Variabilní symbol : 2024001")
        t.send_keys("Tab")
        t.wait_for("► Hledej VS ◄")
        t.send_keys("Enter")
        # The bank's matcher offers the unpaid invoice of the symbol with
        # what remains of it; Enter takes it.
        offer = "%s Dodavatel            321000 %15s" % ("1".rjust(10), "-%s,--" % int(DOCUMENT_PAID))
        t.wait_until(lambda ls: any("Variabilní symbol : [2024001]" in l for l in ls) and any(offer in l for l in ls),
                     "the invoice offered")
        t.send_keys("Enter")
        lines = t.wait_until(lambda ls: any(l.startswith("║321000") for l in ls), "the line filled")
        self.assertTrue(any(l.startswith("║321000       %s VS=>   2024001   FA=>         1" % format(DOCUMENT_PAID, ".2f"))
                            for l in lines), t.framed(lines))
        t.send_keys("F2")
        saved_past_vat_question(t, "Doklad : [     2]")
        t.send_keys("Escape")
        t.wait_for("Ukončit zpracování dokladů ?")
        t.send_keys("a")
        # The list of the accounting documents: the new one only, number 1.
        lines = t.wait_until(lambda ls: any("     1 15.03 Uhrada" in l for l in ls) and
                             any(" Řádky dokladu " in l for l in ls), "the accounting document in the list")
        self.assertFalse(any("Material" in l for l in lines), t.framed(lines))
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any(" Řádky dokladu " in l for l in ls), "the list closed")

    def test_the_four_sources_reach_the_general_ledger_and_the_invoice_is_paid(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.make_vat_payer(t)
            self.set_period(t, "0224", "02-2024")
            self.close_period(t, "02-2024", "03-2024")
            self.enter_received_invoice(t)
            self.post_invoice_costs(t)
            self.enter_statement(t)
            self.enter_cash_document(t)
            self.enter_accounting_document(t)
            self.process(t, "03-2024")
            self.processed(t)
        finally:
            t.close()
        # Each source's pairs: a received invoice's line on its account
        # against the supplier's account (DAL); a bank line of direction 1
        # (paid out) DAL on the bank's account against the line's account; a
        # document's line against its controlling account.
        ledger = closing.ledger_level1(os.path.join(self.unit, "DATA0324", "KNIH0324.DAT"))
        f = float
        self.assertEqual(ledger, {
            "321000": (0, 0, f(BANK_PAID + DOCUMENT_PAID), f(INVOICE_TOTAL)),
            "343021": (0, 0, f(INVOICE_VAT + CASH_VAT), 0),
            "501000": (0, 0, f(INVOICE_BASE + CASH_BASE), 0),
            "221000": (0, 0, 0, f(BANK_PAID + DOCUMENT_PAID)),
            "211000": (0, 0, 0, f(CASH_TOTAL)),
        })
        # The saldokonto: the invoice on 321000, its charge and its two
        # payments, settled.
        entries = [e for e in closing.saldo_entries(os.path.join(self.unit, "DATA0324", "SALD0324.DAT"))
                   if e[0] == "321000"]
        self.assertEqual(sorted((e[1], e[2], e[3]) for e in entries), sorted([
            ("1", 0, f(INVOICE_TOTAL)), ("1", f(BANK_PAID), 0), ("1", f(DOCUMENT_PAID), 0)]))
        self.assertEqual(sum(Decimal(str(e[2])) - Decimal(str(e[3])) for e in entries), 0)


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
