"""End-to-end test of the register of order-form pads in tmux: command 440
(Číselníky, 3. Organizační, 9. Objednávky) on its empty list takes a new
pad 100..199 in its entry window, its worker added and picked from the
workers' list, saves it into OBJEDNAV and lists it with its range and the
worker's name.

    python3 order_form_blocks_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import EMPTY_CHART  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


class OrderFormBlocks(DemoUnitTest):
    prefix = "orb_e2e_ob_"

    def test_a_new_pad_is_saved_and_listed_with_its_range(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("Right")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("Right")
            t.wait_for("3. Organizační")
            t.send_keys("3")
            t.wait_for("9. Objednávky")
            t.send_keys("9")
            lines = t.wait_until(lambda ls: any("Chcete importovat data ?" in l or EMPTY_CHART in l for l in ls),
                                 "the empty list's question")
            if any("Chcete importovat data ?" in l for l in lines):
                t.send_keys("n")
                t.wait_for(EMPTY_CHART)
            t.send_keys("a")
            t.wait_for("Číslo  od :")
            t.send_text("100")
            t.send_keys("Enter")
            t.send_text("199")
            t.send_keys("Enter")
            t.send_keys("F2")
            # The pad's save checks its worker: the empty workers' list offers
            # a new one.
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("Enter")
            t.wait_for("Číslo :")
            t.send_text("5")
            t.send_keys("Enter")
            t.send_text("Novak")
            t.send_keys("Enter")
            # Saving the worker picks him, and the pad's save goes on.
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any(" 100..199               Novak" in l for l in ls) and
                                 any("ČÍSLA OBJEDNÁVEK" in l for l in ls), "the new pad in the list")
            self.assertTrue(any("ČÍSLA OBJEDNÁVEK       PRACOVNÍK" in l for l in lines), t.framed(lines))
            # The next new record's window is open: leave it; the list's pane
            # shows the saved pad.
            t.send_keys("Escape")
            lines = t.wait_until(lambda ls: any("F3-Nový" in l for l in ls) and
                                 any("Pracovník :" in l and "[5     ]" in l and "Novak" in l for l in ls),
                                 "the list with the pad's pane")
            t.send_keys("Escape")
            t.wait_for("9. Objednávky")
        finally:
            t.close()
        self.assertIn("OBJEDNAV.DAT", {n.upper() for n in os.listdir(self.unit)})


if __name__ == "__main__":
    run_tests()
