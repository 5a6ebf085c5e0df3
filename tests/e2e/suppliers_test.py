"""End-to-end test of the supplier register in tmux: command 411 (Číselníky,
Fakturační, 1. Dodavatelé) on an empty file takes two new suppliers in the
card (the country list's EU fill accepted on the way), marks both (" Vybráno
: 2    věty" on the list's frame), exports them to DODAVATE.DBF through the
list menu (read back with python3-dbfread: payment form "P", type 1 with its
text, the IČ typed; a registered EU person refused without its DIČ, its
country taken from the DIČ) and prints them through the report generator
(a new definition of the number and the name) into the list folder.

    python3 suppliers_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import open_invoicing_code_lists  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402
from report_columns import print_new_list, read_dbf  # noqa: E402

IMPORT = "Chcete importovat data ?"
NEW = "Chcete pořizovat nové záznamy?"
FILL = "Program provede automatické doplnění nebo opravu"


class Suppliers(DemoUnitTest):
    prefix = "orb_e2e_su_"

    def setUp(self):
        super().setUp()
        # The report header form the generator prints its pages with.
        with open(os.path.join(self.unit, "FRM", "SESTAVA.F01"), "wb") as f:
            f.write(b"Test\r\nHLAVICKA\r\n!\r\nPATA\r\n!\r\n")

    def print_list(self, t):
        return print_new_list(t, "Číslo dodavatele  od :       0  do :  999999", "F10-Nastav DODAVATE.L")

    def hint(self, t, text):
        t.wait_until(lambda ls: ls and ls[-1].strip() == text, "the hint " + text)

    def new_supplier(self, t, ico, name, first, kind_steps=0):
        """The card of a new supplier: number and account kept, the IČ typed,
        the country confirmed (the first time the empty country list offers
        its EU fill), the type stepped with the space bar, seven steps to the
        name, saved with F2."""
        self.hint(t, "Číslo dodavatele")
        t.send_keys("Enter")
        self.hint(t, "Účet")
        t.send_keys("Enter")
        self.hint(t, "IČ")
        t.send_text(ico)  # a full field moves on by itself
        self.hint(t, "Daňové identifikační číslo")
        for _ in range(3):  # DIČ, payment form, region
            t.send_keys("Enter")
        self.hint(t, "Kód země dodavatele [dva znaky]")
        t.send_keys("Enter")
        if first:
            # The question with its buttons drawn; "Ne" is proposed.
            t.wait_until(lambda ls: any(FILL in l for l in ls) and any("► Ne ◄" in l for l in ls),
                         "the fill question with its buttons")
            t.send_keys("Left")
            t.send_keys("Enter")
        self.hint(t, "Typ subjektu [změna mezerníkem]")
        for _ in range(kind_steps):
            t.send_keys("Space")
        for _ in range(7):  # the type, the flag, the bank fields up to the name
            t.send_keys("Tab")
        self.hint(t, "Název")
        t.send_text(name)
        t.send_keys("F2")

    def test_two_suppliers_marked_exported_and_printed(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            open_invoicing_code_lists(t, "1. Dodavatelé")
            t.send_keys("1")
            lines = t.wait_until(lambda ls: any(IMPORT in l or NEW in l for l in ls), "the empty file's question")
            if any(IMPORT in l for l in lines):
                t.send_keys("n")
                t.wait_for(NEW)
            t.send_keys("a")
            # The form is drawn part by part: wait for the last of its texts.
            texts = ("Číslo:[     1]", "Forma úhrady: [P]", "[tuzemský neplátce ]", " Statutární zástupce ",
                     " < Jméno > ")
            lines = t.wait_until(lambda ls: all(any(x in l for l in ls) for x in texts), "the new supplier's form")
            for text in texts:
                self.assertTrue(any(text in l for l in lines), text + "\n" + t.framed(lines))
            self.new_supplier(t, "12345678", "Alfa s.r.o.", True)
            t.wait_for("Číslo:[     2]")
            # A registered EU person (the type stepped past the customs office)
            # cannot be saved without a DIČ: the edit goes on in the DIČ field,
            # and the DIČ with its EU prefix saves it.
            self.new_supplier(t, "87654321", "Beta a.s.", False, kind_steps=2)
            t.wait_for("Chybí daňové identifikační číslo.")
            t.send_keys("Enter")
            self.hint(t, "Daňové identifikační číslo")
            t.wait_until(lambda ls: any("[EU osoba registr  ]" in l for l in ls), "the EU person's type")
            t.send_text("DE123456789")
            t.send_keys("F2")
            t.wait_for("Číslo:[     3]")
            t.send_keys("Escape")
            t.wait_for("F10-Menu")
            t.wait_for("Beta a.s.")  # the list stands on the supplier saved last
            t.send_keys("Space")
            lines = t.wait_for(" Vybráno : 1    věta")
            t.send_keys("Up")
            t.send_keys("Space")
            lines = t.wait_for(" Vybráno : 2    věty")
            self.assertTrue(any("►Alfa s.r.o." in l for l in lines), t.framed(lines))
            self.assertTrue(any("►Beta a.s." in l for l in lines), t.framed(lines))
            t.send_keys("F10")
            t.wait_for("E. Export dat do formátu (D")
            t.send_keys("E")
            t.wait_for("Od čísla dodavatele")
            t.send_keys("Enter")
            t.wait_for("DODAVATE.DBF (2)")
            t.send_keys("Enter")
            t.wait_for("F10-Menu")
            lines = self.print_list(t)
            for row in ("     1 Alfa s.r.o.", "     2 Beta a.s."):
                self.assertTrue(any(l.startswith(row) for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("1. Dodavatelé")
        finally:
            t.close()
        # The print file: the list folder, DODAVATE and the period's list extension.
        printed = [n for n in os.listdir(os.path.join(self.unit, "LST")) if n.startswith("DODAVATE.L")]
        self.assertEqual(len(printed), 1, printed)
        with open(os.path.join(self.unit, "LST", printed[0]), "rb") as f:
            report = f.read()
        self.assertIn(b"     1 Alfa s.r.o.", report)
        self.assertIn(b"     2 Beta a.s.", report)
        # The marked suppliers go out in their marking order.
        rows = read_dbf(os.path.join(self.unit, "DODAVATE.DBF"))
        self.assertEqual([r["CIS_DODA"] for r in rows], ["2", "1"])
        rows.sort(key=lambda r: r["CIS_DODA"])
        self.assertEqual([(r["CIS_DODA"], r["NAZDODA1"], r["ICO_DODA"], r["DIC_DODA"]) for r in rows],
                         [("1", "Alfa s.r.o.", "12345678", "0"), ("2", "Beta a.s.", "87654321", "DE123456789")])
        kinds = [(r["FORMAUHR"], r["TYP"], r["TYP_POPIS"], r["FYZOSOBA"], r["ZEME"]) for r in rows]
        # The DIČ's EU prefix gave the second supplier its country.
        self.assertEqual(kinds, [("P", "1", "tuzemský neplátce", "F", "CZ"), ("P", "3", "EU osoba registr", "F", "DE")])


if __name__ == "__main__":
    run_tests()
