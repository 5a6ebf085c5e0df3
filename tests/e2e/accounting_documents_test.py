"""End-to-end test of the accounting and cash documents in tmux: command 96
from the menu (Vstupy, 4. Pokladna, 1. Pořizování a opravy) on an empty file
opens the document editor with number 1; the header takes the text, the
controlling account 211000 and MD 1210.00, the lines 602000 1000.00 and
343000 210.00 (each account added to the empty chart on the way), F2 saves
after the question about the VAT difference,
and the list shows the document with its two lines in the panel below.

    python3 accounting_documents_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import entry_steps  # noqa: E402
from orb_stations import start_program  # noqa: E402

PROGRAM = None
DEMO = None
EMPTY_CHART = "Chcete pořizovat nové záznamy?"
NOT_FOUND = "Uvedený údaj nebyl v číselníku nalezen !"


VAT_QUESTION = "V dokladu zjištěn rozdíl mezi tabulkou DPH a"


def saved_past_vat_question(t, expected):
    """After F2: a cash document of a VAT payer takes its date as the VAT
    date and has no VAT data, so the save asks about the VAT difference
    (answered yes); a unit that is no VAT payer saves at once."""
    lines = t.wait_until(lambda ls: any(VAT_QUESTION in l or expected in l for l in ls), "the save")
    if any(VAT_QUESTION in l for l in lines):
        t.send_keys("a")
    return t.wait_for(expected)


def hint(t, text):
    t.wait_until(lambda ls: ls and ls[-1].rstrip().endswith(text), "the hint " + text)


def type_document_text(t, text, first_hint=True, date=None):
    """From the editor's first field to the header's text, replaced; the
    document's date retyped (DDMMYYYY) when one is given."""
    if first_hint:
        hint(t, "Číslo účetního dokladu")
    for field in range(5):  # number, evidence number, date, variable symbol, invoice
        if field == 2 and date:
            t.send_keys("C-y")
            t.send_text(date)  # a full field moves on by itself
        else:
            t.send_keys("Enter")
    hint(t, "Text - zboží nebo služby")
    t.send_keys("C-y")
    t.send_text(text)


def new_account(t, name, first):
    """The account typed is not in the chart: a new account of that number
    with its name (whichever question the chart asks, entry_steps)."""
    entry_steps.new_account(t, name, first)


def document_line(t, account, name, amount):
    """A line: its account (new in the chart) and its amount."""
    hint(t, "Souvztažný účet")
    t.send_keys("C-y")
    t.send_text(account)
    new_account(t, name, False)
    hint(t, "Hodnota")
    t.send_keys("C-y")
    t.send_text(amount)
    t.send_keys("Enter")


def type_first_cash_document(t, date=None):
    """From the main menu of a unit with an empty chart: command 96 opens the
    editor on document 1; the header takes the text "Trzby", the controlling
    account 211000 and MD 1210.00, the lines 602000 1000.00 and 343000
    210.00, and F2 saves it (the VAT difference accepted). Ends in the editor
    on the next new document; returns the first document's editor screen.
    A date given (DDMMYYYY) replaces the document's own."""
    t.send_keys("4")
    t.wait_for("1. Pořizování a opravy")
    t.send_keys("1")
    lines = t.wait_for("Doklad : [     1]")
    type_document_text(t, "Trzby", date=date)
    t.send_keys("Enter")
    hint(t, "Řídící účet")
    t.send_keys("C-y")
    t.send_text("211000")  # a full field moves on by itself
    new_account(t, "Pokladna", True)
    hint(t, "Částka na straně má dáti, věta 143")  # "Příjem - MD"
    t.send_keys("C-y")
    t.send_text("1210")
    t.send_keys("Enter")
    t.send_keys("PageDown")
    lines = t.wait_for("Souvztažný účet")
    document_line(t, "602000", "Trzby", "1000")
    for _ in range(3):  # the stock item, pieces and quantity
        t.send_keys("Enter")
    document_line(t, "343000", "DPH", "210")
    t.send_keys("F2")
    saved_past_vat_question(t, "Doklad : [     2]")  # the next new document
    return lines


def type_next_cash_document(t, number, text, amount):
    """In the editor on the new document `number` of a unit whose chart holds
    the accounts of the first: the text, 211000 with MD `amount` and one
    line 602000 of the same amount, saved with F2 (the VAT difference
    accepted). Ends in the editor on the next new document."""
    t.wait_for("Doklad : [%6d]" % number)
    type_document_text(t, text)
    t.send_keys("Enter")
    hint(t, "Řídící účet")
    t.send_keys("C-y")
    t.send_text("211000")
    hint(t, "Částka na straně má dáti, věta 143")
    t.send_keys("C-y")
    t.send_text(amount)
    t.send_keys("Enter")
    t.send_keys("PageDown")
    hint(t, "Souvztažný účet")
    t.send_keys("C-y")
    t.send_text("602000")
    hint(t, "Hodnota")
    t.send_keys("C-y")
    t.send_text(amount)
    t.send_keys("Enter")
    t.send_keys("F2")
    saved_past_vat_question(t, "Doklad : [%6d]" % (number + 1))


class AccountingDocuments(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_docs_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def test_command_96_enters_a_cash_document_and_lists_it(self):
        t = start_program(PROGRAM, self.unit)
        try:
            lines = type_first_cash_document(t)
            self.assertIn(" Pokladní doklad ", lines[1], t.framed(lines))
            self.assertTrue(any("      1210.00" in l for l in lines), t.framed(lines))  # the remaining amount
            t.send_keys("Escape")
            t.wait_for("Ukončit zpracování dokladů ?")
            t.send_keys("a")
            lines = t.wait_for(" Řádky dokladu ")
            screen = "\n".join(lines)
            self.assertIn(" Pokladní doklady ", screen, t.framed(lines))
            self.assertIn("     1 ", screen, t.framed(lines))
            self.assertIn("Trzby", screen, t.framed(lines))
            self.assertIn("211000     1210.00", screen, t.framed(lines))
            self.assertIn("602000", screen, t.framed(lines))
            self.assertIn("343000", screen, t.framed(lines))
            self.assertIn("    1000.00", screen, t.framed(lines))
            self.assertIn("     210.00", screen, t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("1. Pořizování a opravy")
        finally:
            t.close()

    def test_end_then_f4_edits_the_last_of_three_documents(self):
        t = start_program(PROGRAM, self.unit)
        try:
            type_first_cash_document(t)
            type_next_cash_document(t, 2, "Druhy", "200")
            type_next_cash_document(t, 3, "Treti", "300")
            t.send_keys("Escape")
            t.wait_for("Ukončit zpracování dokladů ?")
            t.send_keys("a")
            t.wait_until(lambda ls: any("Treti" in l for l in ls) and any("F4-Oprava" in l for l in ls[-3:]),
                         "the list of three documents")
            t.send_keys("Home")
            t.send_keys("End")
            # The last document stands in the list, its lines below.
            lines = t.wait_until(lambda ls: any("Treti" in l for l in ls) and any("     300.00" in l for l in ls[17:]),
                                 "the list at its end")
            self.assertTrue(any("Trzby" in l for l in lines), t.framed(lines))
            t.send_keys("F4")
            lines = t.wait_for("Doklad : [     3]")
            self.assertTrue(any("[Treti" in l for l in lines), t.framed(lines))
            self.assertFalse(any("rekonstrukci" in l for l in lines), t.framed(lines))
            # F2 on the edited document saves it and returns to the list.
            type_document_text(t, "Treti opraveny")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any(VAT_QUESTION in l for l in ls) or
                                 (any("Treti opraveny" in l for l in ls) and any("F4-Oprava" in l for l in ls[-3:])),
                                 "the save")
            if any(VAT_QUESTION in l for l in lines):
                t.send_keys("a")
            lines = t.wait_until(lambda ls: any("Treti opraveny" in l for l in ls) and
                                 any("F4-Oprava" in l for l in ls[-3:]), "the list after the save")
            self.assertFalse(any("Doklad : [" in l for l in lines), t.framed(lines))
            self.assertEqual(sum(1 for l in lines if "Treti" in l), 1, t.framed(lines))
        finally:
            t.close()


if __name__ == "__main__":
    PROGRAM, DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
