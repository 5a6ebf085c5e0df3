"""End-to-end test of the invoicing price list in tmux: command 418
(Číselníky, Fakturační, 8. Ceník fakturace) on an empty list offers a new
item, the item form takes its fields, and the saved item is listed with its
selling prices under the form.

    python3 price_list_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import open_invoicing_code_lists  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

IMPORT = "Chcete importovat data ?"
NEW = "Chcete pořizovat nové záznamy?"


class PriceList(DemoUnitTest):
    prefix = "orb_e2e_pl_"

    def test_a_new_item_is_saved_and_listed_with_its_prices(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            open_invoicing_code_lists(t, "8. Ceník fakturace")
            t.send_keys("8")
            lines = t.wait_until(lambda ls: any(IMPORT in l or NEW in l for l in ls), "the empty list's question")
            if any(IMPORT in l for l in lines):
                t.send_keys("n")
                t.wait_for(NEW)
            t.send_keys("a")
            t.wait_for("Čís.položky")
            t.send_keys("Enter")  # the proposed number
            t.send_text("ks")
            t.send_keys("Enter")
            t.send_text("Matice")
            t.send_keys("Enter")
            t.send_keys("Enter")  # description
            t.send_keys("Enter")  # sum discount
            t.send_keys("Enter")  # discount forbidden
            for value in ("100", "10", "5", "21"):
                t.send_text(value)
                t.send_keys("Enter")
            t.wait_until(lambda ls: any("139.15 Kč" in l for l in ls), "the price with VAT")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any(" Matice " in l and "1 ║" in l for l in ls), "the saved item")
            self.assertTrue(any("NÁZEV                 ČÍSLO" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")  # the next new item, left unchanged
            lines = t.wait_until(lambda ls: any("F4-Oprava" in l for l in ls), "the list")
            lines = t.wait_until(lambda ls: any("115.00 Kč" in l for l in ls), "the item's prices")
            self.assertTrue(any("139.15 Kč" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("8. Ceník fakturace")
        finally:
            t.close()
        self.assertIn("CENIKFA.DAT", set(os.listdir(self.unit)))


if __name__ == "__main__":
    run_tests()
