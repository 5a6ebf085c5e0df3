"""End-to-end test of the currencies and the rate lists in tmux: command 415
(Číselníky, Fakturační, 5. Měny) adds a currency in its form, command 416
(6. Kurzy) shows the rate-list menu, list 0 takes a rate of that currency
at the working date, and the currency list shows the rate that the lookup
finds for the working date in its rate column.

    python3 currencies_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

IMPORT = "Chcete importovat data ?"
NEW = "Chcete pořizovat nové záznamy?"


class Currencies(DemoUnitTest):
    prefix = "orb_e2e_cur_"

    def started(self):
        return start_program(self.PROGRAM, self.unit)

    @staticmethod
    def clear_field(t):
        """Empties the field under the cursor."""
        t.send_keys("End")
        t.send_keys(*(["BSpace"] * 12))

    @staticmethod
    def new_records(t):
        """An empty list: no import (where it offers one), new records."""
        lines = t.wait_until(lambda ls: any(IMPORT in l or NEW in l for l in ls), "the empty list's question")
        if any(IMPORT in l for l in lines):
            t.send_keys("n")
            t.wait_for(NEW)
        t.send_keys("a")

    @staticmethod
    def open_new_currency(t):
        """From the main menu: command 415, the empty list, the form of a new
        currency."""
        t.send_keys("Right")
        t.wait_for("1. Daň z přidané hodnoty")
        t.send_keys("Right")
        t.wait_for("1. Fakturační")
        t.send_keys("1")
        t.wait_for("5. Měny")
        t.send_keys("5")
        Currencies.new_records(t)
        t.wait_for("Číselný kód :")

    def test_a_rate_entered_in_list_0_is_found_at_the_working_date(self):
        t = self.started()
        try:
            self.open_new_currency(t)
            t.send_text("USD")  # a full field moves on by itself
            self.clear_field(t)  # the new record's numeric code is "000"
            t.send_text("840")
            t.send_text("Dolar")
            t.send_keys("Enter")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("Dolar" in l and "USD" in l and "840" in l for l in ls),
                                 "the new currency")
            self.assertTrue(any("NÁZEV MĚNY" in l and "0.KURZ" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")  # the next new record, left empty
            t.wait_for("F4-Oprava")
            t.send_keys("Escape")
            t.wait_for("6. Kurzy")
            t.send_keys("6")
            lines = t.wait_for("Kurzový lístek pro rozvahové dny")
            screen = "\n".join(lines)
            self.assertIn("1. Kurzový lístek pro ostatní doklady", screen, t.framed(lines))
            self.assertIn("3. Kurzový lístek pro Intrastat", screen, t.framed(lines))
            t.send_keys("Enter")
            self.new_records(t)
            t.wait_for("Kurz :")
            t.send_keys("Enter")  # the working date stays
            t.send_text("USD")
            self.clear_field(t)
            t.send_text("24.5")
            t.send_keys("Enter")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("USD" in l and "24.50" in l for l in ls), "the new rate")
            self.assertTrue(any("DATUM  KÓD" in l and "KURZ MĚNY" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("F4-Oprava")
            t.send_keys("Escape")
            t.wait_for("Kurzový lístek pro rozvahové dny")
            t.send_keys("Escape")
            t.wait_for("5. Měny")
            t.send_keys("5")
            t.wait_until(lambda ls: any("Dolar" in l and "24.50000000" in l for l in ls),
                         "the rate of the working date in the currency list")
            t.send_keys("Escape")
        finally:
            t.close()
        names = set(os.listdir(self.unit))
        self.assertIn("CIS_MENY.DAT", names)
        self.assertIn("KURZLIST.DAT", names)


if __name__ == "__main__":
    run_tests()
