"""End-to-end test of the period closing in tmux on a fresh unit: the first
monthly processing of 03-24 stops with the advice to close 02-24; closing
02-24 as it says (command 390) makes the opening state of 03-24; a cash
document of 03-24 is entered and the month processed (its ledger and its
open item read from the files); closing 03-24 moves to 04-24, which has its
opening state and is processed without documents: every level-1 account
opens on March's turnovers with no turnover of its own, and the saldokonto
carries March's open item over. A demo unit as make run makes it
has the opening state of its first period, which is processed at once.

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
from orb_stations import start_program  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402

PROGRAM = None
DEMO = None
OVERVIEW = "Přehled o zpracování dat podle období"
SALDO_LENGTH = 164
LEDGER_LENGTH = 135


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
        for _ in range(8):
            if any(item in l for l in t.screen()):
                return
            before = t.screen()[2]
            t.send_keys("Right")
            t.wait_until(lambda ls, b=before: ls[2] != b and "┌" in ls[2], "the next pull-down")
        raise AssertionError("no pull-down holds " + item)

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
        t.send_keys("Escape")
        t.wait_until(lambda ls: not any(OVERVIEW in l for l in ls), "the overview closed")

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
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(OVERVIEW in l for l in ls), "the overview closed")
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


class DemoUnitFirstProcessing(PeriodClosing):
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
