"""End-to-end test of the revenue posting of issued invoices in tmux: command
70 (Vstupy, 2. Vystavené faktury, 5. Zaúčtování tržeb) opens the posting
list, which over an empty file offers a new invoice in the form
"Zaúčtování tržeb" with the number and variable symbol proposed by the
invoices' number series; the header takes a number, an empty customer
account lets the cursor on to the name, a save refused for the missing
customer account names the field, and Esc with its question returns to the
menu.

    python3 revenue_posting_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


class RevenuePosting(DemoUnitTest):
    prefix = "orb_e2e_revenue_"

    def test_the_form_is_reached_from_the_menu(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("2")
            t.wait_for("5. Zaúčtování tržeb")
            t.send_keys("5")
            # The posting list of an empty invoice file offers a new invoice.
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("Enter")
            lines = t.wait_for("VarSymb")
            screen = "\n".join(lines)
            for prompt in (" Zaúčtování tržeb ", "Faktura", "Text faktury", "SuAuA", "Vystavená", "Splatná"):
                self.assertIn(prompt, screen, t.framed(lines))
            t.wait_for("Číslo faktury")  # the hint of the first field
            t.send_text("2401001")
            t.send_keys("Enter")
            # The variable symbol is the one the invoices' number series
            # proposed with the number (the first of the series).
            t.wait_until(lambda ls: any("Variabilní symbol" in l for l in ls)
                         and any("VarSymb  1 " in l for l in ls), "the proposed variable symbol")
            # The customer account may stay empty at first: Enter on the
            # empty field moves on to the name (a new unit has no accounts).
            for hint in ("Číslo účetního dokladu", "Faktura celkem", "Haléřové vyrovnání",
                         "Text popisující", "SuAu odběratele"):
                t.send_keys("Enter")
                t.wait_for(hint)
            t.send_keys("Enter")
            t.wait_for("Název odběratele")
            t.send_keys("F2")
            t.wait_for("odběratele je povinný !")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("je povinný" in l for l in ls), "the warning closed")
            t.send_keys("Escape")
            t.wait_for("Chcete opravdu ukončit účtování tržeb?")
            t.send_keys("a")
            t.wait_until(lambda ls: not any("VarSymb" in l for l in ls), "the form closed")
            t.wait_for("5. Zaúčtování tržeb")
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
