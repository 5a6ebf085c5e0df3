"""End-to-end test of the bank documents in tmux: command 88 from the menu
(Vstupy, 3. Banka, 1. Pořizování a opravy) on a unit without statements
opens the statement editor for the first statement, Esc leaves it after
the question; command 91 (3. Externí data, 1. Export dokladů) reports the
empty file and shows no list. The first statement typed in full: its bank
account made from the header's account list (and the account's ledger
account from the chart's), one line, saved, and the list of statements
showing its row and its line.

    python3 bank_documents_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


OUTSIDE_PERIOD = "Datum vystavení dokladu je mimo účetní období !"


def past_date_question(t, key, expected):
    """The key, then the question about a date outside the period answered
    "Ano" when it comes; the expected text after it."""
    t.send_keys(key)
    lines = t.wait_until(lambda ls: any(expected in l or OUTSIDE_PERIOD in l for l in ls),
                         "%r or the date question" % expected)
    if any(OUTSIDE_PERIOD in l for l in lines):
        t.wait_until(lambda ls: any("► Ne ◄" in l for l in ls), "the question's buttons")
        t.send_keys("Left")
        t.send_keys("Enter")
        return t.wait_for(expected)
    return lines


def type_first_statement(t, account_listed=False, line_account="221000"):
    """From the main menu of a unit without bank accounts, statements or
    chart: command 88, the first statement with its bank account (made from
    the header's account list) and one line of 100.00, saved; ends in the
    list of statements. Returns its screen. In a unit whose bank account
    19-2000145399/0100 and chart already stand (account_listed), the
    account is picked from the header's list and the line is posted to
    line_account."""

    def step(keys, expected, text=False):
        if text:
            t.send_text(keys)
        else:
            t.send_keys(keys)
        return t.wait_for(expected)

    step("3", "1. Pořizování a opravy")
    step("1", "F6-Import F7-Zůstatek")
    step("19-2000145399", "19-2000145399", text=True)
    step("Enter", "[   19-2000145399]")
    if account_listed:
        step("0100", "19-2000145399/0100  Běžný účet", text=True)
    else:
        # No bank account yet: the empty list offers a new one.
        step("0100", "Chcete pořizovat nové záznamy?", text=True)
        step("Enter", "Číslo účtu u peněžního ústavu")
        step("19-2000145399", "19-2000145399", text=True)
        step("Enter", "Numerický směrový kód banky")
        step("0100", "Název účtu (např.", text=True)
        step("Hlavni", "Hlavni", text=True)
        step("Enter", "IBAN: formát čísla účtu")
        step("Enter", "BIC(Swift)")
        step("Enter", "Název peněžního ústavu")
        step("Enter", "Název pobočky")
        step("Enter", "Účty - peněžní ústavy")
        # The chart is empty too: the ledger account is made from its list.
        step("221000", "Chcete pořizovat nové záznamy?", text=True)
        step("Enter", "Účet 221000")
        step("F2", "Účet je určen pro provádění zápočtů")
        step("F2", "19-2000145399/0100  Hlavni")
    step("Enter", "SuAu   :[221000]")
    # The statement is dated today: a period of another month asks about
    # the date (with the period check of statements on), when the date is
    # left and again at the save, and takes "Ano".
    past_date_question(t, "Enter", "F4-Přijaté FA F5-Vystavené FA")
    step("1001", "1001      ]", text=True)
    step("Enter", "4. Pokračovat v pořízení")
    t.send_keys("4", "Enter")
    t.wait_for("1001      [0         ]")
    t.send_keys("Enter")
    t.wait_until(lambda ls: any(re.search(r"\[\d\d\.\d\d\.\d\d\]", l) for l in ls), "the date field")
    step("Enter", "[000000]")
    step(line_account, "[%s[3  ]" % line_account, text=True)
    # The text field (the account's name from the chart, if it has one)
    # emptied and retyped.
    step("Enter", "[%s[3  [" % line_account)
    t.send_keys("C-y")
    step("Platba", "[Platba              ]", text=True)
    step("Enter", "[         0.00]")
    step("100", "[100", text=True)
    # The line's account holds no invoice: no accounting document (a
    # revenue account is not asked about).
    t.send_keys("Enter")
    lines = t.wait_until(lambda ls: any("Chcete pořídit nový účetní doklad ?" in l or "      1001│" in l for l in ls),
                         "the question or the line")
    if any("Chcete pořídit nový účetní doklad ?" in l for l in lines):
        step("n", "      1001│")
    step("Escape", "F2-Ulož F3-Účetní doklady")
    # Saved: the next statement's header.
    past_date_question(t, "F2", "Výpis  :[   2]")
    step("Escape", "Chcete ukončit práci s bankovními doklady ?")
    step("a", " Řádky dokladu ")
    return t.wait_for("Platba")


class BankDocuments(DemoUnitTest):
    prefix = "orb_e2e_bank_"

    def test_command_88_opens_the_first_statement_and_91_reports_the_empty_file(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("3")
            t.wait_for("1. Pořizování a opravy")
            t.send_keys("1")
            lines = t.wait_for(" Výpis banky ")
            self.assertTrue(any("F6-Import F7-Zůstatek" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("Chcete ukončit práci s bankovními doklady ?")
            t.send_keys("a")
            t.wait_until(lambda ls: any("3. Externí data" in l for l in ls)
                         and not any(" Výpis banky " in l for l in ls), "the bank menu again")
            t.send_keys("3")
            t.wait_for("1. Export dokladů")
            t.send_keys("1")
            lines = t.wait_for("V souboru nejsou žádné záznamy !")
            self.assertFalse(any("Doklady - úhrady banky" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_for("1. Export dokladů")
        finally:
            t.close()


    def test_the_first_statement_saved_shows_its_row_and_line(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            lines = type_first_statement(t)
            self.assertTrue(any("DOKLAD VÝPIS       ČÍSLO ÚČTU    DATUM   ST.ZŮSTATEK        POHYB   N.ZŮSTATEK" in l
                                for l in lines), t.framed(lines))
            row = [l for l in lines if "19-2000145399" in l]
            self.assertEqual(len(row), 1, t.framed(lines))
            self.assertRegex(row[0], r"║\s+1\s+1\s+19-2000145399 \d\d\.\d\d\.\d\d\s+0\.00\s+100\.00\s+100\.0",
                             t.framed(lines))
            self.assertTrue(any(re.search(r"1001\s+0 \d\d\.\d\d\.\d{4} 221000 Platba\s+100,00", l) for l in lines),
                            t.framed(lines))
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
