"""End-to-end test of the period closing in tmux on a fresh unit: the first
monthly processing of 03-24 stops with the advice to close 02-24; closing
02-24 as it says (command 390) makes the opening state of 03-24; a cash
document of 03-24 is entered and the month processed (its ledger and its
open item read from the files); closing 03-24 moves to 04-24, which has its
opening state and is processed without documents: every level-1 account
opens on March's turnovers with no turnover of its own, and the saldokonto
carries March's open item over. With the closing's protection on, a
received invoice and a bank statement of a closed March are refused for
deletion and correction with the closing's messages until the closing is
cancelled. A demo unit as make run makes it has the opening state of its
first period, which is processed at once.

    python3 period_closing_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import hint, new_account, retyped  # noqa: E402
from bank_documents_test import OUTSIDE_PERIOD, type_first_statement  # noqa: E402
from orb_stations import start_program  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402
import received_invoices_test as received  # noqa: E402
from received_invoices_test import type_first_invoice  # noqa: E402

PROGRAM = None
DEMO = None
OVERVIEW = "Přehled o zpracování dat podle období"
SALDO_LENGTH = 164
LEDGER_LENGTH = 135
INVOICE_ROW = received.ROW  # invoice 1 of type_first_invoice


def saldo_entries(path):
    """(account, invoice, MD, DAL, carried over) of each entry."""
    return sorted((pascal(r, 5), pascal(r, 120).strip(), round(real48(r[37:43]), 2), round(real48(r[43:49]), 2), r[4])
                  for r in live_records(path, SALDO_LENGTH))


def ledger_level1(path):
    """account -> (PS MD, PS DAL, MO MD, MO DAL) of the level-1 records."""
    out = {}
    for r in live_records(path, LEDGER_LENGTH):
        if r[94] == 1:
            out[pascal(r, 4)] = tuple(round(real48(r[o:o + 6]), 2) for o in (11, 17, 23, 29))
    return out


class PeriodClosing(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_closing_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def opening_state(self, suffix):
        return os.path.join(self.unit, "DATA" + suffix, "!_ZALOHA", "SAL_" + suffix + ".DAT")

    @staticmethod
    def to_bar(t):
        """Escape until no pull-down hangs below the menu bar."""
        for _ in range(5):
            if "┌" not in t.screen()[2]:
                return
            before = t.screen()
            t.send_keys("Escape")
            t.wait_until(lambda ls, b=before: ls[1:-1] != b[1:-1], "a pull-down closed")
        raise AssertionError("the menu bar was not reached:\n" + t.framed(t.screen()))

    def pull_down(self, t, item):
        """The pull-down of the bar that holds the item (the bar opens the
        one it remembers; Right walks on to the next)."""
        self.to_bar(t)
        t.send_keys("Down")
        t.wait_until(lambda ls: "┌" in ls[2], "a pull-down")
        for _ in range(10):
            self.close_nested(t)
            if any(item in l for l in t.screen()):
                return
            before = t.screen()[2]
            t.send_keys("Right")
            # The bar's first item (the program's name) opens no pull-down:
            # the row changes all the same, and Right walks on past it.
            t.wait_until(lambda ls, b=before: ls[2] != b, "the next item of the bar")
        raise AssertionError("no pull-down holds " + item)

    @staticmethod
    def nested_open(lines):
        """Whether a submenu hangs inside the pull-down below the bar: a box
        corner within the pull-down's columns, above its bottom line."""
        top = lines[2]
        left, right = top.find("┌"), top.rfind("┐")
        if left < 0 or right < 0:
            return False
        for line in lines[3:]:
            if len(line) > left and line[left] == "└":
                return False
            if "┌" in line[left + 1:right + 1]:
                return True
        return False

    def close_nested(self, t):
        """The bar reopens the submenus a pull-down was left in; Right does
        not walk the bar from inside them, Escape closes one at a time."""
        for _ in range(5):
            lines = t.screen()
            if not self.nested_open(lines):
                return
            t.send_keys("Escape")
            t.wait_until(lambda ls, b=lines: ls[1:-1] != b[1:-1], "a submenu closed")

    def accounting(self, t):
        """Výstupy, 5. Účetnictví (the menu reopens the submenus it was
        left in: the closing's own is closed again)."""
        self.pull_down(t, "5. Účetnictví")
        if any("3. Stav zpracování období" in l for l in t.screen()):
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("3. Stav zpracování období" in l for l in ls), "the closing menu closed")
        if not any("2. Účetní deník" in l for l in t.screen()):
            t.send_keys("5")
        t.wait_for("2. Účetní deník")

    def set_period(self, t, typed, shown):
        """Nastavení, 1. Období: the period typed, saved with F2."""
        self.pull_down(t, "1. Období")
        t.send_keys("1")
        t.wait_for("Účetní období : ")
        t.send_text(typed)
        t.send_keys("F2")
        t.wait_until(lambda ls: "Období [%s]" % shown in ls[0], "the period " + shown)

    def close_period(self, t, shown, next_shown):
        """Výstupy, 5. Účetnictví, 9. Uzavření období, 1. Uzavření období."""
        self.accounting(t)
        t.send_keys("9")
        t.wait_for("3. Stav zpracování období")
        t.send_keys("1")
        t.wait_for("Uzavření účetního období %s" % shown)
        t.send_keys("a")
        t.wait_for("Bylo provedeno převedení dat na období [%s]" % next_shown)
        t.send_keys("Enter")
        t.wait_until(lambda ls: "Období [%s]" % next_shown in ls[0], "the period " + next_shown)

    def enter_cash_document(self, t):
        """Vstupy, 4. Pokladna, 1. Pořizování a opravy: a receipt of 1000.00
        into the cash 211000 from a customer (311000) for the invoice
        2024001, which stays open in the saldokonto."""
        self.pull_down(t, "4. Pokladna")
        t.send_keys("4")
        t.wait_for("1. Pořizování a opravy")
        t.send_keys("1")
        t.wait_for("Doklad : [     1]")
        hint(t, "Číslo účetního dokladu")
        for _ in range(4):  # number, evidence number, date, variable symbol
            t.send_keys("Enter")
        retyped(t, "Číslo faktury", "2024001")
        t.send_keys("Enter")  # the due date
        retyped(t, "Text - zboží nebo služby", "Uhrada")
        retyped(t, "Řídící účet", "211000", enter=False)  # a full field moves on by itself
        new_account(t, "Pokladna", True)
        retyped(t, "Částka na straně má dáti, věta 143", "1000")
        t.send_keys("PageDown")
        retyped(t, "Souvztažný účet", "311000", enter=False)
        new_account(t, "Odberatele", False)
        retyped(t, "Hodnota", "1000")
        t.send_keys("F2")
        lines = t.wait_until(lambda ls: any("Doklad : [     2]" in l or "rozdíl mezi tabulkou DPH" in l for l in ls),
                             "the document saved")
        if any("rozdíl mezi tabulkou DPH" in l for l in lines):
            t.send_keys("a")
            t.wait_for("Doklad : [     2]")
        t.send_keys("Escape")
        t.wait_for("Ukončit zpracování dokladů ?")
        t.send_keys("a")
        t.wait_for(" Řádky dokladu ")
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any(" Řádky dokladu " in l for l in ls), "the documents closed")

    def process(self, t, shown):
        """Výstupy, 5. Účetnictví, 1. Zpracování dat: the current period."""
        self.accounting(t)
        t.send_keys("1")
        t.wait_for(OVERVIEW)
        t.wait_for("1. Zpracovat data z aktuálního období [%s]" % shown)
        t.send_keys("Enter")

    @staticmethod
    def processed(t):
        """The run's overview window names the saldokonto's step (a run
        stopped by the missing opening state has none); a key closes it,
        Esc leaves the protocol and the period overview."""
        t.wait_for("Průběh zpracování dat")
        lines = t.wait_for("Stiskněte jakoukoliv klávesu")
        assert any("Saldokonto - zpracování" in l for l in lines), t.framed(lines)
        t.send_keys("Enter")
        lines = t.wait_until(lambda ls: not any("Průběh zpracování dat" in l for l in ls) and
                             any(OVERVIEW in l or "* Měsíční zpracování" in l for l in ls), "the protocol")
        if not any(OVERVIEW in l for l in lines):
            t.send_keys("Escape")  # the protocol's viewer
        t.wait_for(OVERVIEW)
        # The overview drops keys typed ahead as it opens.
        t.press_until("Escape", lambda ls: not any(OVERVIEW in l for l in ls), "the overview closed")

    def test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state(self):
        t = start_program(PROGRAM, self.unit)
        try:
            self.set_period(t, "0324", "03-2024")
            self.process(t, "03-2024")
            t.wait_for("Chybí počáteční stav saldokonta")
            t.send_keys("Enter")
            lines = t.wait_for("zrušte uzávěrku za [03-24].")
            self.assertTrue(any("Uzavřete období [02-24]" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("zrušte uzávěrku" in l for l in ls), "the advice closed")
            t.wait_for(OVERVIEW)
            t.press_until("Escape", lambda ls: not any(OVERVIEW in l for l in ls), "the overview closed")
            self.assertFalse(os.path.exists(self.opening_state("0324")))

            # The advice: the empty 02-24 closed.
            self.set_period(t, "0224", "02-2024")
            self.close_period(t, "02-2024", "03-2024")
            self.assertTrue(os.path.exists(self.opening_state("0324")))
            self.enter_cash_document(t)
            self.process(t, "03-2024")
            self.processed(t)
            march = ledger_level1(os.path.join(self.unit, "DATA0324", "KNIH0324.DAT"))
            self.assertEqual(march, {"211000": (0, 0, 1000, 0), "311000": (0, 0, 0, 1000)})
            open_item = ("311000", "2024001", 0, 1000)
            march_saldo = saldo_entries(os.path.join(self.unit, "DATA0324", "SALD0324.DAT"))
            self.assertEqual([e[:4] for e in march_saldo], [open_item])

            # March closed: April has its opening state and is processed
            # without documents; its ledger opens on March's turnovers.
            self.close_period(t, "03-2024", "04-2024")
            self.assertTrue(os.path.exists(self.opening_state("0424")))
            self.process(t, "04-2024")
            self.processed(t)
            april = ledger_level1(os.path.join(self.unit, "DATA0424", "KNIH0424.DAT"))
            self.assertEqual(sorted(april), sorted(march))
            for account, (ps_md, ps_dal, mo_md, mo_dal) in april.items():
                self.assertEqual((ps_md, ps_dal), march[account][2:], account)
                self.assertEqual((mo_md, mo_dal), (0, 0), account)
            april_saldo = saldo_entries(os.path.join(self.unit, "DATA0424", "SALD0424.DAT"))
            self.assertEqual(april_saldo, [open_item + (1,)])
        finally:
            t.close()


class ClosedDocuments(PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def bank_list(self, t):
        """Vstupy, 3. Banka, 1. Pořizování a opravy: the period's statements."""
        self.pull_down(t, "1. Přijaté faktury")
        t.send_keys("3")
        t.wait_for("1. Pořizování a opravy")
        t.send_keys("1")
        t.wait_for(" Řádky dokladu ")
        t.wait_for("F4-Oprava F8-Zrušení")

    def received_list(self, t):
        self.pull_down(t, "1. Přijaté faktury")
        t.send_keys("1")
        t.wait_for("1. Pořizování a oprava")
        t.send_keys("1")
        t.wait_for(INVOICE_ROW)

    @staticmethod
    def correct_invoice(t, first_hint):
        """F4 on the invoice: the form's first field stands on the hint
        line; Esc leaves it unchanged."""
        t.send_keys("F4")
        t.wait_for(" Přijatá faktura - oprava ")
        hint(t, first_hint)
        t.send_keys("Escape")
        # Nothing changed: Esc leaves the form without its question.
        t.wait_until(lambda ls: not any(" Přijatá faktura - oprava " in l for l in ls), "the form closed")
        t.wait_for(INVOICE_ROW)

    @staticmethod
    def delete_current(t):
        """F8 on the current record, its deletion confirmed."""
        t.send_keys("F8")
        t.wait_for("Zrušit vybraný záznam ?")
        t.send_keys("a")

    def leave_editor(self, t):
        t.send_keys("Escape")
        t.wait_for("Chcete ukončit práci s bankovními doklady ?")
        t.send_keys("a")
        t.wait_for("F4-Oprava F8-Zrušení")

    def test_an_invoice_and_a_statement_of_a_closed_period_are_refused_until_the_closing_is_cancelled(self):
        t = start_program(PROGRAM, self.unit)
        try:
            # Nastavení, 2. Konfigurace, 7. Ochrana dat: the accounting
            # closing's protection switched on.
            self.pull_down(t, "2. Konfigurace")
            t.send_keys("2")
            t.wait_for("7. Ochrana dat")
            t.send_keys("7")
            t.wait_for("1. Ochrana dat účetní uzávěrkou")
            t.send_keys("1")
            t.wait_until(lambda ls: any("1. Ochrana dat účetní uzávěrkou" in l and "[X]" in l for l in ls),
                         "the protection on")
            self.set_period(t, "0224", "02-2024")
            self.close_period(t, "02-2024", "03-2024")
            self.pull_down(t, "1. Přijaté faktury")
            type_first_statement(t)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Řádky dokladu " in l for l in ls), "the statements closed")
            self.pull_down(t, "1. Přijaté faktury")
            type_first_invoice(t)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(INVOICE_ROW in l for l in ls), "the invoices closed")
            self.close_period(t, "03-2024", "04-2024")

            # March's invoice and statement: deletion and correction refused.
            self.set_period(t, "0324", "03-2024")
            self.received_list(t)
            self.delete_current(t)
            lines = t.wait_for("Uzamčeno: účetní uzávěrkou.")
            self.assertTrue(any("Doklad [1] je uzamčen." in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("je uzamčen" in l for l in ls), "the warning closed")
            # The correction keeps the posted fields: the form starts past
            # the invoice number and its kind.
            self.correct_invoice(t, "Variabilní symbol - číslo faktury dodavatele")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(INVOICE_ROW in l for l in ls), "the invoices closed")
            self.bank_list(t)
            self.delete_current(t)
            lines = t.wait_for("Doklad je blokován účetní uzávěrkou.")
            self.assertTrue(any("Doklad nelze zrušit" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Doklad nelze zrušit" in l for l in ls), "the warning closed")
            t.send_keys("F4")
            t.wait_for("F3-Nový F2-Ulož")
            t.send_keys("F2")
            t.wait_for("Doklad je blokován účetní uzávěrkou.")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Doklad je blokován" in l for l in ls), "the warning closed")
            self.leave_editor(t)
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Řádky dokladu " in l for l in ls), "the statements closed")

            # 9. Uzavření období, 2. Zrušení uzávěrky of 03-24.
            self.accounting(t)
            t.send_keys("9")
            t.wait_for("3. Stav zpracování období")
            t.send_keys("2")
            t.wait_for("Účetní období od 03-24")
            t.send_keys("F2")
            t.wait_for("Pokračovat?")
            t.send_keys("a")
            t.wait_for("Zrušení příznaku uzávěrky provedeno pro [2] vět.")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Zrušení příznaku" in l for l in ls), "the report closed")
            self.assertTrue(os.path.exists(self.opening_state("0324")))

            # Cancelled: the invoice's form starts on its number, and it is
            # deleted; the statement's correction is saved and it is deleted.
            self.received_list(t)
            self.correct_invoice(t, "Číslo faktury pro párování do saldokonta")
            self.delete_current(t)
            lines = t.wait_until(lambda ls: not any("Zrušit vybraný záznam" in l for l in ls) and
                                 not any(INVOICE_ROW in l for l in ls), "the invoice deleted")
            self.assertFalse(any("je uzamčen" in l for l in lines), t.framed(lines))
            self.to_bar(t)
            self.bank_list(t)
            t.send_keys("F4")
            t.wait_for("F3-Nový F2-Ulož")
            # The statement is dated today: its date outside the period is
            # asked about once more at the save.
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: "F4-Oprava F8-Zrušení" in ls[-2] or any("Doklad je blokován" in l for l in ls)
                                 or any(OUTSIDE_PERIOD in l for l in ls), "the statement saved")
            if any(OUTSIDE_PERIOD in l for l in lines):
                t.wait_until(lambda ls: any("► Ne ◄" in l for l in ls), "the question's buttons")
                t.send_keys("Left")
                t.send_keys("Enter")
                lines = t.wait_until(lambda ls: "F4-Oprava F8-Zrušení" in ls[-2]
                                     or any("Doklad je blokován" in l for l in ls), "the statement saved")
            self.assertFalse(any("Doklad je blokován" in l for l in lines), t.framed(lines))
            self.delete_current(t)
            lines = t.wait_until(lambda ls: not any("Zrušit vybraný záznam" in l for l in ls) and
                                 not any("19-2000145399 27.12.26" in l for l in ls), "the statement deleted")
            self.assertFalse(any("Doklad nelze zrušit" in l for l in lines), t.framed(lines))
        finally:
            t.close()


class DemoUnitFirstProcessing(PeriodClosing):
    test_an_invoice_and_a_statement_of_a_closed_period_are_refused_until_the_closing_is_cancelled = None

    def test_the_demo_units_first_period_is_processed_at_once(self):
        t = start_program(PROGRAM, self.unit)
        try:
            today = time.localtime()
            self.assertTrue(os.path.exists(self.opening_state("%02d%02d" % (today.tm_mon, today.tm_year % 100))))
            self.process(t, "%02d-%04d" % (today.tm_mon, today.tm_year))
            self.processed(t)
        finally:
            t.close()

    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None


if __name__ == "__main__":
    PROGRAM, DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
