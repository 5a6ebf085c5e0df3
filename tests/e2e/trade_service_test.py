"""End-to-end test of the trade documents' service runs and the invoice book
in tmux on a demo unit with three issued invoices (tests/e2e/trade_invoices.cc;
2601002 and 2601003 are stored without lines): Servis, Rekonstrukce,
3. Vystavené faktury (command 463) asks, rebuilds the pair and shows the
protocol "PROTOKOL Z KONTROLY DAT" naming the two invoices with no lines;
Servis, Kontroly vazeb, 1. Kontrola vystavených faktur (480) asks about the
year of the current period and reports what it found; then Vstupy,
Vystavené faktury, Výpisy sestav, Kniha vystavených faktur, 2. Výpis
vybraných faktur (62) lists the invoices and F9 prints the book of the one
under the cursor (the invoice book of command 61 over the same file) into
the viewer with its summary.

    python3 trade_service_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/trade_invoices
"""

import datetime
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, start_program  # noqa: E402
import unittest  # noqa: E402

TRADE_INVOICES = None


class TradeService(DemoUnitTest):
    prefix = "orb_e2e_trade_service_"

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix=self.prefix)
        subprocess.run([DemoUnitTest.DEMO, "--books", self.unit], check=True, timeout=30)
        subprocess.run([TRADE_INVOICES, self.unit], check=True, timeout=30)

    def open_servis(self, t):
        t.wait_for("1. Přijaté faktury")
        t.send_keys("Right", "Right", "Right")
        return t.wait_for("7. Volitelná nabídka")

    def test_repair_yearly_check_and_the_book_of_the_list(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            # The repair of the issued-invoice pair and its protocol.
            self.open_servis(t)
            t.send_keys("2")
            t.wait_for("3. Vystavené faktury")
            t.send_keys("3")
            t.wait_for("Provést kontrolu datových souborů?")
            t.send_keys("Enter")
            lines = t.wait_until(lambda ls: any("PROTOKOL Z KONTROLY DAT" in l for l in ls)
                                 and any("Nulový počet vět ve faktuře [2601003]" in l for l in ls),
                                 "the protocol of the repair")
            screen = "\n".join(lines)
            self.assertIn("Nulový počet vět ve faktuře [2601002]", screen, t.framed(lines))
            self.assertNotIn("2601001", screen, t.framed(lines))
            t.press_until("Escape", lambda ls: not any("PROTOKOL Z KONTROLY DAT" in l for l in ls)
                          and any("3. Vystavené faktury" in l for l in ls), "the menu after the protocol")

            # The yearly check of the issued invoices of the current year.
            t.press_until("Escape", lambda ls: not any("3. Vystavené faktury" in l for l in ls)
                          and any("7. Volitelná nabídka" in l for l in ls), "the service pull-down")
            t.send_keys("6")
            t.wait_for("1. Kontrola vystavených faktur")
            t.send_keys("1")
            year = "%02d" % (datetime.date.today().year % 100)
            t.wait_until(lambda ls: any("za rok " + year + "." in l for l in ls)
                         and any("► Ne ◄" in l for l in ls), "the question of the year")
            t.send_keys("Left")
            t.send_keys("Enter")
            if year == "26":
                # The fixture's invoices of 11-26: the stock and the cash
                # invoice have no lines to carry their totals.
                lines = t.wait_until(lambda ls: any("Protokol zpracování" in l for l in ls)
                                     and any("2601002, rozdíl mezi řádky a hlavičkou" in l for l in ls),
                                     "the protocol of the yearly check")
                t.press_until("Escape", lambda ls: any("Opravte nesprávně zaúčtované faktury !" in l for l in ls),
                              "the warning after the protocol")
                t.send_keys("Enter")
            else:
                t.wait_for("Kontrola faktur byla provedena bez závad")
                t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Opravte nesprávně" in l or "bez závad" in l for l in ls)
                         and any("1. Kontrola vystavených faktur" in l for l in ls), "the menu after the check")

            # The list of the invoice book: F9 prints the invoice under the
            # cursor without asking.
            t.press_until("Escape", lambda ls: not any("1. Kontrola vystavených faktur" in l for l in ls)
                          and any("7. Volitelná nabídka" in l for l in ls), "the service pull-down again")
            t.send_keys("Left", "Left", "Left")
            t.wait_for("1. Přijaté faktury")
            t.send_keys("2")
            t.wait_for("3. Výpisy sestav")
            t.send_keys("3")
            t.wait_for("1. Kniha vystavených faktur")
            t.send_keys("1")
            t.wait_for("2. Výpis vybraných faktur")
            t.send_keys("2")
            t.wait_until(lambda ls: any("2601001" in l for l in ls) and any("F9" in l for l in ls),
                         "the list of the invoice book")
            t.send_keys("F9")
            lines = t.wait_until(lambda ls: any("K N I H A" in l for l in ls)
                                 and any("2601001" in l and "Alfa" in l for l in ls),
                                 "the book in the viewer")
            self.assertFalse(any("2601003" in l for l in lines), t.framed(lines))
        finally:
            t.close()


if __name__ == "__main__":
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO, TRADE_INVOICES = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
