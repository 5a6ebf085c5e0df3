"""End-to-end test of two stations editing one document with records in use
not marked (a fresh installation's setting): two orb_32 processes, /L1 and
/L2, in one unit. Both open the same document, both change it; station 2
saves first, then station 1's save is refused with the record layer's 8101
message ("Nezdařený pokus o modifikaci záznamu"), station 1 keeps its edit on
the screen and the stored document is station 2's, whole. The same for a
cash document, a received invoice and a bank statement.

    python3 lost_updates_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accounting_documents_test import hint, saved_past_vat_question, type_document_text, type_first_cash_document  # noqa: E402
from bank_documents_test import type_first_statement  # noqa: E402
from orb_stations import close_stations, network_unit, start_two_stations  # noqa: E402
from tmux_driver import WaitTimeout  # noqa: E402
import received_invoices_test as received  # noqa: E402

PROGRAM = None
DEMO = None
REFUSED = "Nezdařený pokus o modifikaci záznamu"
LIST_KEYS = "F3-Nový F4-Oprava"
INVOICE_KEYS = "F3-Nový F4-Oprav "


class LostUpdates(unittest.TestCase):
    def setUp(self):
        self.unit = network_unit(DEMO, "orb_e2e_lost_")
        self.first, self.second = start_two_stations(PROGRAM, self.unit)

    def tearDown(self):
        close_stations(self.unit, self.first, self.second)

    @staticmethod
    def answer_vat_difference(t, then):
        """A save of a cash document without VAT data asks about the VAT
        difference in a unit that is a VAT payer (the answer yes); then the
        text `then`."""
        return saved_past_vat_question(t, then)

    @staticmethod
    def edit_cash_text(t, text):
        """F4 in the list: the document's header, its text field replaced."""
        t.send_keys("F4")
        # The editor on the document, the hint of its first field on the
        # bottom row: the other station's polls leave it there.
        t.wait_until(lambda ls: any("Doklad : [     1]" in l for l in ls) and
                     any("[Trzby" in l or "[Stanice" in l for l in ls), "the document's editor")
        type_document_text(t, text)
        t.wait_for(text)

    def cash_document_listed_at_both(self):
        """Station 1 types the first cash document and goes back to its
        list; station 2 opens the same list."""
        first, second = self.first, self.second
        type_first_cash_document(first)
        first.send_keys("Escape")
        first.wait_for("Ukončit zpracování dokladů ?")
        first.send_keys("a")
        first.wait_for(" Řádky dokladu ")
        second.send_keys("4")
        second.wait_for("1. Pořizování a opravy")
        second.send_keys("1")
        second.wait_until(lambda ls: any("Trzby" in l for l in ls) and any(" Řádky dokladu " in l for l in ls),
                          "the list at station 2")

    def test_a_cash_document_saved_at_both_stations(self):
        first, second = self.first, self.second
        self.cash_document_listed_at_both()

        self.edit_cash_text(first, "Stanice jedna")
        self.edit_cash_text(second, "Stanice dva")
        # Station 2 saves the edited document and is back in the list.
        second.send_keys("F2")
        lines = self.answer_vat_difference(second, " Řádky dokladu ")
        lines = second.wait_until(lambda ls: any("Stanice dva" in l for l in ls) and
                                  any(LIST_KEYS in l for l in ls[-3:]), "station 2's save in its list")
        self.assertFalse(any("Doklad : [" in l for l in lines), second.framed(lines))

        # Station 1's save is refused; its edit stays in its editor.
        first.send_keys("F2")
        lines = self.answer_vat_difference(first, REFUSED)
        first.send_keys("Enter")
        lines = first.wait_until(lambda ls: not any(REFUSED in l for l in ls), "the refusal acknowledged")
        self.assertTrue(any("Doklad : [     1]" in l for l in lines), first.framed(lines))
        self.assertTrue(any("Stanice jedna" in l for l in lines), first.framed(lines))
        first.send_keys("Escape")
        first.wait_for("Ukončit zpracování dokladů ?")
        first.send_keys("a")
        # The stored document is station 2's, its lines all there.
        lines = first.wait_until(lambda ls: any("Stanice dva" in l for l in ls) and
                                 any(LIST_KEYS in l for l in ls[-3:]), "the list at station 1")
        screen = "\n".join(lines)
        self.assertNotIn("Stanice jedna", screen, first.framed(lines))
        self.assertIn("211000     1210.00", screen, first.framed(lines))
        self.assertIn("602000", screen, first.framed(lines))
        self.assertIn("343000", screen, first.framed(lines))

    @staticmethod
    def edit_line_pieces(t, line, pieces):
        """F4 in the list: past the unchanged header to the document's lines,
        the pieces of the given line (1 or 2) replaced."""
        t.send_keys("F4")
        t.wait_until(lambda ls: any("Doklad : [     1]" in l for l in ls), "the document's editor")
        hint(t, "Číslo účetního dokladu")
        t.send_keys("PageDown")
        hint(t, "Souvztažný účet")
        for _ in range(line - 1):
            for _ in range(5):  # account, amount, stock item, pieces, quantity
                t.send_keys("Enter")
            hint(t, "Souvztažný účet")
        for _ in range(3):  # account, amount, stock item
            t.send_keys("Enter")
        hint(t, "Kusy")
        t.send_keys("C-y")
        t.send_text(str(pieces))
        t.send_keys("Enter")

    def test_different_lines_of_one_document_changed_at_both_stations(self):
        """Only the lines change, not the header: station 2's save of its
        line stands, station 1's save of the other line is refused with
        8101 and writes nothing."""
        first, second = self.first, self.second
        self.cash_document_listed_at_both()

        self.edit_line_pieces(first, 1, 7)
        self.edit_line_pieces(second, 2, 9)
        second.send_keys("F2")
        self.answer_vat_difference(second, LIST_KEYS)
        second.wait_until(lambda ls: any(LIST_KEYS in l for l in ls[-3:]) and
                          not any("Doklad : [" in l for l in ls), "station 2's save in its list")

        first.send_keys("F2")
        self.answer_vat_difference(first, REFUSED)
        first.send_keys("Enter")
        lines = first.wait_until(lambda ls: not any(REFUSED in l for l in ls), "the refusal acknowledged")
        self.assertTrue(any("Doklad : [     1]" in l for l in lines), first.framed(lines))
        first.send_keys("Escape")
        first.wait_for("Ukončit zpracování dokladů ?")
        first.send_keys("a")
        first.wait_until(lambda ls: any(LIST_KEYS in l for l in ls[-3:]) and
                         not any("Doklad : [" in l for l in ls), "the list at station 1")
        # The stored lines: station 2's pieces on line 2, line 1 as it was.
        first.send_keys("F4")
        first.wait_until(lambda ls: any("Doklad : [     1]" in l for l in ls), "the document's editor again")
        hint(first, "Číslo účetního dokladu")
        first.send_keys("PageDown")
        hint(first, "Souvztažný účet")
        lines = first.screen()
        # The pieces stand before the quantity, the last two columns of a row.
        pieces = {}
        for account in ("602000", "343000"):
            row = next((l for l in lines if l.lstrip("║").startswith(account)), "")
            pieces[account] = row.rstrip("║ ").split()[-2] if row else None
        self.assertEqual(pieces, {"602000": "0", "343000": "9"}, first.framed(lines))
        first.send_keys("Escape")

    @staticmethod
    def edit_invoice_name(t, name):
        """F4 in the list of received invoices: the invoice's form, the
        supplier's name replaced."""
        t.send_keys("F4")
        t.wait_for(" Přijatá faktura - oprava ")
        hint(t, "Číslo faktury pro párování do saldokonta")
        received.ReceivedInvoices.enter_until(None, t, "Název firmy dodavatele")
        t.send_keys("C-y")
        t.send_text(name)
        t.wait_for(name)

    def test_a_received_invoice_saved_at_both_stations(self):
        first, second = self.first, self.second
        received.ReceivedInvoices.open_new_invoice(first)
        received.supply_suau(first)
        received.supply_symbols(first)
        first.send_keys("F2")
        first.wait_for("Datum splatnosti nesmi byt nulové !")
        first.send_keys("Enter")
        first.wait_until(lambda ls: not any("nesmi byt nulové" in l for l in ls), "the warning closed")
        first.send_text("31122026")
        first.send_keys("Enter")
        first.send_keys("F2")
        first.wait_for("Částka na faktuře nesmí být nulová !")
        first.send_keys("n")
        first.wait_until(lambda ls: not any("nesmí být nulová" in l for l in ls), "the question closed")
        first.send_keys("C-y")
        first.send_text("1234.56")
        first.send_keys("Enter")
        first.send_keys("F2")
        first.wait_for("Faktura :          2")
        first.send_keys("Escape")
        # Nothing changed: Esc leaves the form without its question.
        first.wait_until(lambda ls: any("1.234,56" in l for l in ls) and any(INVOICE_KEYS in l for l in ls[-3:]),
                         "the list at station 1")
        self.edit_invoice_name(first, "Dodavatel jedna")
        second.send_keys("1")
        second.wait_for("1. Pořizování a oprava")
        second.send_keys("1")
        second.wait_until(lambda ls: any("1.234,56" in l for l in ls) and any(INVOICE_KEYS in l for l in ls[-3:]),
                          "the list at station 2")

        self.edit_invoice_name(second, "Dodavatel dva")
        second.send_keys("F2")
        second.wait_until(lambda ls: any("Dodavatel dva" in l for l in ls) and any(INVOICE_KEYS in l for l in ls[-3:]),
                          "station 2's save in its list")
        first.send_keys("F2")
        first.wait_for(REFUSED)
        first.send_keys("Enter")
        lines = first.wait_until(lambda ls: not any(REFUSED in l for l in ls), "the refusal acknowledged")
        self.assertTrue(any(" Přijatá faktura - oprava " in l for l in lines), first.framed(lines))
        self.assertTrue(any("Dodavatel jedna" in l for l in lines), first.framed(lines))
        first.send_keys("Escape")
        first.wait_for("Ukončit pořizování přijaté faktury ?")
        first.send_keys("a")
        lines = first.wait_until(lambda ls: any("Dodavatel dva" in l for l in ls) and
                                 any(INVOICE_KEYS in l for l in ls[-3:]), "the list at station 1 again")
        self.assertFalse(any("Dodavatel jedna" in l for l in lines), first.framed(lines))
        self.assertTrue(any("1.234,56" in l for l in lines), first.framed(lines))

    @staticmethod
    def edit_statement_date(t, day):
        """F4 in the list of statements: the statement's header, its date
        moved to the given day of the current month."""
        t.send_keys("F4")
        try:
            t.wait_until(lambda ls: any("Výpis  :[   1]" in l for l in ls) and any("Platba" in l for l in ls) and
                         any("F11-Nastavení ESC-Konec" in l for l in ls[-2:]), "the statement's header", 5.0)
        except WaitTimeout:
            # The editor sometimes stands undrawn until its next key (noted
            # in the issue); the account field's list below draws it.
            pass
        # The account field first: its list, the account taken again.
        t.send_keys("PageDown")
        t.wait_for("Převzít údaj")
        t.send_keys("Enter")
        t.wait_until(lambda ls: not any("Převzít údaj" in l for l in ls), "the account taken")
        today = datetime.date.today()
        date = "%02d.%02d.%02d" % (day, today.month, today.year % 100)
        t.send_keys("C-y")
        t.send_text(date.replace(".", ""))
        t.wait_for("Datum  :[" + date + "]")
        return date

    def test_a_bank_statement_saved_at_both_stations(self):
        first, second = self.first, self.second
        type_first_statement(first)
        # Station 1 back in the bank's pull-down, station 2 opening it.
        first.send_keys("Escape")
        first.wait_until(lambda ls: not any(LIST_KEYS in l for l in ls[-3:]), "the list closed")
        second.send_keys("3")
        for t in (first, second):
            t.wait_for("1. Pořizování a opravy")
            t.send_keys("1")
            t.wait_until(lambda ls: any("Platba" in l for l in ls) and any(LIST_KEYS in l for l in ls[-3:]),
                         "the list of statements")
        mine = self.edit_statement_date(first, 1)

        theirs = self.edit_statement_date(second, 2)
        second.send_keys("F2")
        second.wait_until(lambda ls: any(LIST_KEYS in l for l in ls[-3:]), "station 2's save in its list")
        first.send_keys("F2")
        first.wait_for(REFUSED)
        first.send_keys("Enter")
        first.wait_until(lambda ls: not any(REFUSED in l for l in ls), "the refusal acknowledged")
        first.wait_for("nebyl uložen.")
        first.send_keys("Enter")
        lines = first.wait_until(lambda ls: not any("nebyl uložen." in l for l in ls), "the box acknowledged")
        self.assertTrue(any("Datum  :[" + mine + "]" in l for l in lines), first.framed(lines))
        # The stored statement is station 2's: its date, its line.
        second.send_keys("F4")
        lines = second.wait_until(lambda ls: any("Datum  :[" in l for l in ls) and any("Platba" in l for l in ls),
                                  "station 2 editing again")
        self.assertTrue(any("Datum  :[" + theirs + "]" in l for l in lines), second.framed(lines))
        self.assertTrue(any("Platba" in l and "100.00" in l for l in lines), second.framed(lines))


if __name__ == "__main__":
    PROGRAM, DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
