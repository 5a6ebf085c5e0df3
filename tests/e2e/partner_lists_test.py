"""End-to-end test of the partner lists in tmux: command 417 (Číselníky,
Fakturační, 7. Země) on an empty list asks whether to fill the EU member
states with "Ne" preselected (Enter leaves the list empty and the question
comes again), and "Ano" fills the list, which then shows the member states;
command 413 (3. PSČ) takes a postal code in its card and lists it with the
blank after its third digit.

    python3 partner_lists_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import new_postal_code, open_invoicing_code_lists  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

FILL = "Program provede automatické doplnění nebo opravu"


class PartnerLists(DemoUnitTest):
    prefix = "orb_e2e_co_"

    def open_countries(self, t):
        t.send_keys("7")
        t.wait_for("Pokračovat v akci?")

    def test_the_eu_fill_is_offered_until_it_is_accepted(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            open_invoicing_code_lists(t, "7. Země")
            self.open_countries(t)
            lines = t.wait_for(FILL)
            self.assertTrue(any("► Ne ◄" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")  # "Ne": the list stays empty
            lines = t.wait_for(" Země ")
            self.assertFalse(any("Německo" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("7. Země")
            self.open_countries(t)
            t.send_keys("Left")
            t.send_keys("Enter")  # "Ano"
            lines = t.wait_until(lambda ls: any("DE  Německo" in l for l in ls), "the member states")
            self.assertTrue(any("AT  Rakousko" in l for l in lines), t.framed(lines))
            self.assertTrue(any("KD  NÁZEV ZEMĚ" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("7. Země")
            t.send_keys("7")  # filled: no question any more
            t.wait_until(lambda ls: any("DE  Německo" in l for l in ls), "the list again")
            t.send_keys("Escape")
            t.wait_for("7. Země")
        finally:
            t.close()
        self.assertIn("CIS_ZEME.DAT", set(os.listdir(self.unit)))

    def test_a_postal_code_added_in_its_card_is_listed_with_its_blank(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            lines = new_postal_code(t, "60200", "Brno")
            self.assertTrue(any("PSČ    OBEC" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("F4-Oprava")
            t.send_keys("Escape")
            t.wait_for("3. PSČ")
        finally:
            t.close()
        self.assertIn("PSC.DAT", set(os.listdir(self.unit)))


if __name__ == "__main__":
    run_tests()
