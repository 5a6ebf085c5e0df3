"""End-to-end test of the bank documents in tmux: command 88 from the menu
(Vstupy, 3. Banka, 1. Pořizování a opravy) on a unit without statements
opens the statement editor for the first statement, Esc leaves it after
the question; command 91 (3. Externí data, 1. Export dokladů) reports the
empty file and shows no list.

    python3 bank_documents_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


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


if __name__ == "__main__":
    run_tests()
