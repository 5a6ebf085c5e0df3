"""End-to-end checks in tmux of screens a new user meets on a fresh demo
unit, at 80x25 and at 100x30: the period shown at the end of the closing
cancel item leaves the item's text whole; the stock item card opened on an
empty list (after its question for new items) stands on rows 2 to 23 with its frames inside its window; an
account missing from the chart is added from the cost posting of a received
invoice (F5, the account list, F3) with its synthetic part, never refused.

    python3 first_use_screens_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import BANK_FORMS, DemoUnitTest, run_tests  # noqa: E402
from tmux_driver import TmuxSession  # noqa: E402

SIZES = ((80, 25), (100, 30))


class FirstUseScreens(DemoUnitTest):
    prefix = "orb_e2e_first_use_"

    def started(self, cols, rows):
        # Each size on a unit of its own: a session ended with a form open
        # leaves its files as a killed program does.
        if getattr(self, "used", False):
            self.tearDown()
            self.setUp()
        self.used = True
        t = TmuxSession([self.PROGRAM], cols=cols, rows=rows, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                        timeout=60.0)
        t.start()
        t.wait_for(BANK_FORMS)
        t.send_keys("Enter")
        t.wait_for("Kontrolovat formuláře i při příštím spuštění")
        t.send_keys("n")
        t.wait_for("1. Přijaté faktury")
        return t

    def test_the_closing_cancel_item_keeps_its_text_before_the_period(self):
        for cols, rows in SIZES:
            with self.subTest(size=(cols, rows)):
                t = self.started(cols, rows)
                try:
                    t.send_keys("Right")
                    t.wait_for("5. Účetnictví")
                    t.send_keys("5")
                    t.wait_for("9. Uzavření období")
                    t.send_keys("9")
                    lines = t.wait_for("3. Stav zpracování období")
                    item = [l for l in lines if "2. Zrušení uzávěrky" in l]
                    self.assertTrue(item, t.framed(lines))
                    self.assertRegex(item[0], r"2\. Zrušení uzávěrky·*\[\d\d-\d{4}\]", t.framed(lines))
                finally:
                    t.close()

    def test_the_stock_item_card_of_an_empty_list_fits_its_window(self):
        for cols, rows in SIZES:
            with self.subTest(size=(cols, rows)):
                t = self.started(cols, rows)
                try:
                    t.wait_for("7. Zásoby")
                    t.send_keys("7")
                    t.wait_for("1. Stav zásob")
                    t.send_keys("1")
                    # The empty list offers the import first (declined:
                    # "Ne" stands chosen), then new items.
                    t.wait_for("Chcete importovat data ?")
                    t.send_keys("Enter")
                    t.wait_for("Chcete pořizovat nové záznamy?")
                    t.send_keys("Enter")
                    lines = t.wait_for("Spotřební daň")
                    self.assertIn("Skladová položka", lines[1], t.framed(lines))
                    self.assertTrue(lines[22].startswith("╚═"), t.framed(lines))
                    # The frames of rows 14 to 16 close inside the window.
                    self.assertTrue(lines[17].startswith("║└"), t.framed(lines))
                    self.assertTrue(all(l.startswith("║") for l in lines[2:22]), t.framed(lines))
                finally:
                    t.close()

    def test_an_account_is_added_from_the_cost_posting(self):
        for cols, rows in SIZES:
            with self.subTest(size=(cols, rows)):
                t = self.started(cols, rows)
                try:
                    t.send_keys("Enter")
                    t.wait_for("1. Pořizování a oprava")
                    t.send_keys("Enter")
                    t.wait_for("Chcete pořizovat nové záznamy?")
                    t.send_keys("Enter")
                    t.wait_for("Přijatá faktura - pořízení")
                    t.send_keys("F5")
                    t.wait_for("Zaúčtování nákladů faktury")
                    t.send_keys("Enter", "Enter", "Enter")
                    t.wait_until(lambda ls: ls[-1].strip() == "SuAu", "line 1's account")
                    t.send_text("501")
                    t.send_keys("Enter")
                    t.wait_for("Uvedený údaj nebyl v číselníku nalezen")
                    t.send_keys("Enter")  # Seznam údajů
                    t.wait_for("F3-Nový")
                    t.send_keys("F3")
                    t.wait_for("Syntetická + analytická část účtu")
                    t.send_text("501000")
                    t.send_keys("Enter")
                    lines = t.wait_until(lambda ls: any("Chcete pořizovat nové záznamy?" in l or "Přístup zakázán" in l
                                                        for l in ls), "the synthetic list offering a new record")
                    self.assertFalse(any("Přístup zakázán" in l for l in lines), t.framed(lines))
                    t.send_keys("Enter")  # Ano
                    t.wait_for(" Třída - skupina ")
                finally:
                    t.close()


if __name__ == "__main__":
    run_tests()
