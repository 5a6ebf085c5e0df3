"""End-to-end test of the Intrastat processing and the IDES export in tmux
on a unit made by orb_demo --books, into which a fixture program stores, in
03-2005, a stock receipt of kind 10 (two computers of 0.15 kg each, worth
100.10) for the received invoice 201 of a German supplier, the card with
goods code 84713000 and that code in the combined nomenclature.

In 03-2005, Výstupy, 8. Intrastat: 1. Zpracování with both directions shows
the protocol "* Intrastat 2005-03  zpracování" in the viewer; 2. Data,
1. Přijetí lists the movement of the computer; 3. Export pro IDES (CSV)
ends with the box "Hotovo" naming \\!_IDES\\INTRAS.CSV, whose one line is
the declaration of the receipt (mass 0.3 exported as 1, value 101).

    python3 intrastat_export_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/intrastat_fixture
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from orb_stations import start_station  # noqa: E402

FIXTURE = None


class IntrastatExport(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_intrastat_export_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)
        subprocess.run([FIXTURE, self.unit], check=True, timeout=60)

    def find(self, name):
        for folder, _, files in os.walk(self.unit):
            for f in files:
                if f.upper() == name:
                    return os.path.join(folder, f)
        return None

    def run_dialog(self, t, title):
        """The directions dialog of a run, confirmed with F2."""
        t.wait_until(lambda ls: any(title in l for l in ls) and any("Protokol zpracování" in l for l in ls),
                     "the dialog " + title)
        t.send_keys("F2")

    def test_the_period_is_processed_listed_and_exported_for_ides(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.set_period(t, "0305", "03-2005")
            self.pull_down(t, "8. Intrastat")
            t.send_keys("8")
            t.wait_until(lambda ls: any(" Intrastat " in l for l in ls) and any("6. Nastavení" in l for l in ls),
                         "the Intrastat menu")
            t.send_keys("1")
            self.run_dialog(t, "IntraStat zpracování dat")
            t.wait_until(lambda ls: any("* Intrastat 2005-03  zpracování" in l for l in ls)
                         and any("IntraStat - přijetí zboží" in l for l in ls), "the protocol in the viewer")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("* Intrastat 2005-03" in l for l in ls)
                         and any("6. Nastavení" in l for l in ls), "the viewer closed")
            t.send_keys("2")
            t.wait_for("2. Odeslání")
            t.send_keys("1")
            t.wait_until(lambda ls: any(" Intrastat přijetí " in l for l in ls)
                         and any("84713000 Počítač" in l for l in ls), "the receipt in the list")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Intrastat přijetí " in l for l in ls)
                         and any("2. Odeslání" in l for l in ls), "the list closed")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("2. Odeslání" in l for l in ls)
                         and any("6. Nastavení" in l for l in ls), "the Intrastat menu again")
            t.send_keys("3")
            self.run_dialog(t, "IntraStat export dat")
            t.wait_until(lambda ls: any("Hotovo" in l for l in ls)
                         and any("Data pro IDES uložena do" in l for l in ls)
                         and any("!_IDES" in l for l in ls), "the box Hotovo")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Hotovo" in l for l in ls) and any("6. Nastavení" in l for l in ls),
                         "the box closed")
            self.to_bar(t)
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        movements = self.find("INTP0305.DAT")
        self.assertIsNotNone(movements)
        csv_name = os.path.join(self.unit, "!_IDES", "INTRAS.CSV")
        with open(csv_name, "rb") as f:
            data = f.read()
        self.assertEqual(data, '"03";"2005";"";"1";"DE";"  ";"DE";" 1";"0";"XXX";"ST";"84713000";"";"Počítač";'
                               '1;2;101;0;"";"";\r\n'.encode("cp1250"))
        self.assertIsNotNone(self.find("I_ZP0305.LST"))
        self.assertIsNotNone(self.find("I_EX0305.LST"))
        self.assertIsNone(self.find("I_ZP0305.ERR"))


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, FIXTURE = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()
