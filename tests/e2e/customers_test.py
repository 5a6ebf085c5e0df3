"""End-to-end test of the customer register in tmux: command 412 (Číselníky,
Fakturační, 2. Odběratelé) on an empty file takes a new customer in the card
with only its name, the currency CZK and the postal code "110 00" typed
(number, accounts and due days proposed; the currency list takes CZK), shows it in the list, prints the
list through the report generator into the list folder and exports it to
ODBERATE.DBF through the list menu (read back with python3-dbfread).

    python3 customers_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import open_invoicing_code_lists  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402
from tmux_driver import WaitTimeout  # noqa: E402
from report_columns import print_new_list, read_dbf  # noqa: E402

IMPORT = "Chcete importovat data ?"
NEW = "Chcete pořizovat nové záznamy?"
FILL = "Program provede automatické doplnění nebo opravu"
NOT_FOUND = "Uvedený údaj nebyl v číselníku nalezen"
SORT = "Vybraný klíč třídění s filtrem neobsahuje"


class Customers(DemoUnitTest):
    prefix = "orb_e2e_cu_"

    def setUp(self):
        super().setUp()
        # The report header form the generator prints its pages with.
        with open(os.path.join(self.unit, "FRM", "SESTAVA.F01"), "wb") as f:
            f.write(b"Test\r\nHLAVICKA\r\n!\r\nPATA\r\n!\r\n")

    def hint(self, t, text):
        return t.wait_until(lambda ls: ls and ls[-1].strip() == text, "the hint " + text)

    def answer_fill(self, t, lines):
        """The empty country list offers its EU fill once: accepted."""
        if any(FILL in l for l in lines):
            t.wait_until(lambda ls: any("► Ne ◄" in l for l in ls), "the question's buttons")
            t.send_keys("Left")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any(FILL in l for l in ls), "the question closed")
            return True
        return False

    def test_a_new_customer_saved_printed_and_exported(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            open_invoicing_code_lists(t, "2. Odběratelé")
            t.send_keys("2")
            # The empty file: the order by IČ falls back to the number ("Změna
            # třídění"), the country list may offer its EU fill, then the
            # list asks for an import and for new records.
            while True:
                lines = t.wait_until(lambda ls: any(IMPORT in l or NEW in l or FILL in l or SORT in l for l in ls),
                                     "the empty file's question")
                if any(SORT in l for l in lines):
                    t.send_keys("Enter")
                    t.wait_until(lambda ls: not any(SORT in l for l in ls), "the report closed")
                elif not self.answer_fill(t, lines):
                    break
            if any(IMPORT in l for l in lines):
                t.send_keys("n")
                t.wait_for(NEW)
            t.send_keys("a")
            lines = t.wait_for(" Číslo : [     1]")
            # Number, IČ, DIČ, country, type, both accounts, price list,
            # price group, discount ban, payment form, interest, due days and
            # correction keep what the card proposes.
            for i in range(14):
                t.send_keys("Enter")
                if i == 3:
                    # Leaving the country: the fill question, or straight
                    # on to the type of subject.
                    lines = t.wait_until(lambda ls: any(FILL in l for l in ls)
                                         or (ls and ls[-1].strip() == "Typ subjektu pro účely DPH - mezerníkem"),
                                         "the fill question or the type of subject")
                    self.answer_fill(t, lines)
            self.hint(t, "Kód měny")
            # The demo unit's currency list has no CZK yet: the lookup
            # offers a new record, kept with its numeric code and name. The
            # full field moves on by itself; an Enter typed after it would
            # reach the lookup's form once the form waits for keys.
            def moved_on(ls):
                return (any(NOT_FOUND in l or " Typ měny " in l or NEW in l for l in ls)
                        or (ls and ls[-1].strip() == "Název odběratele 1"))
            t.send_text("CZK")
            try:
                lines = t.wait_until(moved_on, "the name or the lookup", timeout=8.0)
            except WaitTimeout:
                t.send_keys("Enter")
                lines = t.wait_until(moved_on, "the name or the lookup")
            if any(NEW in l for l in lines):
                # An empty currency list asks for new records first.
                t.wait_until(lambda ls: any("► Ano ◄" in l for l in ls), "the question's buttons")
                t.send_keys("Enter")
                lines = t.wait_for(" Typ měny ")
            elif any(NOT_FOUND in l for l in lines):
                t.send_keys("Right")
                t.send_keys("Enter")
                lines = t.wait_for(" Typ měny ")
            if any(" Typ měny " in l for l in lines):
                # The new record's form drops keys typed before it waits.
                t.type_until("203", lambda ls: any("[203]" in l for l in ls), "the numeric code")
                t.send_text("Koruna")  # the full code field moved on by itself
                t.wait_for("Koruna")
                t.send_keys("F2")
            self.hint(t, "Název odběratele 1")
            t.send_text("Alfa s.r.o.")
            t.send_keys("Enter")
            for _ in range(3):  # name 2, name 3, street
                t.send_keys("Enter")
            t.send_text("110 00")
            # The card is a dialog over the list (25 rows leave it no room
            # beside the list): saved, it closes on the list.
            t.send_keys("F2")
            t.wait_for("F10-Menu")
            t.wait_for("Alfa s.r.o.")
            lines = print_new_list(t, "Číslo odběratele  od :  0       do :  999999", "F10-Nastav ODBERATE.L")
            self.assertTrue(any(l.startswith("     1 Alfa s.r.o.") for l in lines), t.framed(lines))
            t.send_keys("F10")
            t.wait_for("F. Export dat do formátu (D")
            t.send_keys("F")
            t.wait_for("Od čísla odběratele")
            t.send_keys("Enter")
            t.wait_for("ODBERATE.DBF (1)")
            t.send_keys("Enter")
            t.wait_for("F10-Menu")
            t.send_keys("Escape")
            t.wait_for("2. Odběratelé")
        finally:
            t.close()
        printed = [n for n in os.listdir(os.path.join(self.unit, "LST")) if n.startswith("ODBERATE.L")]
        self.assertEqual(len(printed), 1, printed)
        with open(os.path.join(self.unit, "LST", printed[0]), "rb") as f:
            self.assertIn(b"     1 Alfa s.r.o.", f.read())
        rows = read_dbf(os.path.join(self.unit, "ODBERATE.DBF"))
        self.assertEqual(len(rows), 1, rows)
        r = rows[0]
        self.assertEqual((r["CISLODBE"], r["NAZODBE1"], r["KODMENY"], r["PSC"]), ("1", "Alfa s.r.o.", "CZK", "11000"))
        self.assertEqual((r["ICOODBER"], r["DIC_ODBER"], r["SUAUODBE"], r["SUAUZALO"]),
                         ("00000000", "0", "311000", "324000"))


if __name__ == "__main__":
    run_tests()
