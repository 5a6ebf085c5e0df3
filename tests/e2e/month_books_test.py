"""End-to-end test of one month's books in tmux on a unit made by orb_demo
--books (a VAT payer with the rates in force, its chart and its bank
account 221000): with the period set to 03-24 (02-24 closed first, which
makes March's opening state), a bank statement and a cash document are
entered through the program's own forms, the month is processed, and the
general ledger read from its file holds the postings of both documents.

    python3 month_books_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from accounting_documents_test import type_first_cash_document  # noqa: E402
from bank_documents_test import type_first_statement  # noqa: E402
from orb_stations import start_station  # noqa: E402


class MonthBooks(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = __import__("tempfile").mkdtemp(prefix="orb_e2e_month_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)

    def leave_documents(self, t, question, list_text):
        t.send_keys("Escape")
        t.wait_for(question)
        t.send_keys("a")
        t.wait_for(list_text)
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any(list_text in l for l in ls), "the list closed")

    def test_a_statement_and_a_cash_document_reach_the_general_ledger(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.set_period(t, "0224", "02-2024")
            self.close_period(t, "02-2024", "03-2024")

            # Vstupy, 4. Pokladna: a receipt of 1210.00 into the cash 211000,
            # 1000.00 revenue 602000 and 210.00 VAT 343000 (the period's
            # chart is empty: the accounts are added on the way).
            self.pull_down(t, "4. Pokladna")
            type_first_cash_document(t, date="15032024")
            self.leave_documents(t, "Ukončit zpracování dokladů ?", " Řádky dokladu ")

            # Vstupy, 3. Banka: a statement of one line of 100.00 received
            # on the bank account 221000 against the revenue 602000.
            self.pull_down(t, "1. Přijaté faktury")
            type_first_statement(t, account_listed=True, line_account="602000")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Řádky dokladu " in l for l in ls), "the statements closed")


            self.process(t, "03-2024")
            self.processed(t)
        finally:
            t.close()
        ledger = closing.ledger_level1(os.path.join(self.unit, "DATA0324", "KNIH0324.DAT"))
        self.assertEqual(ledger, {
            "221000": (0, 0, 100, 0),
            "211000": (0, 0, 1210, 0),
            "602000": (0, 0, 0, 1100),
            "343000": (0, 0, 0, 210),
        })


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
