"""End-to-end test of the received-invoices module in tmux: command 3
(Vstupy, 1. Přijaté faktury, 1. Pořizování a oprava) on an empty file offers
new records; an invoice is entered and saved (the due date and the amount the
save asks for), and its row stands in the list; F9 prints it through the
fixture form PRN-DOFA into the list file; command 6 writes the book KNIHA_DF
and command 13, F9, the posting documents NAKLADY_.

    python3 received_invoices_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import start_program  # noqa: E402

PROGRAM = None
DEMO = None
FORM = (b"Prijata faktura\r\n[ZAHLAVI]\r\nFaktura @CISFAKT      \r\nCastka @CASTKA          \r\n"
        b"Cele @CCASTKA   hal @H  \r\n@SLOVY                                                            \r\n"
        b"[KONEC]\r\n")
ROW = "         1          0                                    1.234,56 31-12"


class ReceivedInvoices(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_received_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        with open(os.path.join(self.unit, "FRM", "PRN-DOFA.F01"), "wb") as f:
            f.write(FORM)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def listed(self, stem):
        return glob.glob(os.path.join(self.unit, "LST", stem + ".L*"))

    def test_an_invoice_entered_listed_printed_and_booked(self):
        t = start_program(PROGRAM, self.unit)
        try:
            t.send_keys("1")
            t.wait_for("1. Pořizování a oprava")
            t.send_keys("1")
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("a")
            t.wait_for(" Přijatá faktura - pořízení ")
            t.send_keys("F2")
            t.wait_for("Datum splatnosti nesmí být nulové !")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("nesmí být nulové" in l for l in ls), "the warning closed")
            t.send_text("31122026")
            t.send_keys("Enter")
            t.send_keys("F2")
            t.wait_for("Částka na faktuře nesmí být nulová !")
            t.send_keys("n")
            t.wait_until(lambda ls: not any("nesmí být nulová" in l for l in ls), "the question closed")
            t.send_keys("C-y")
            t.send_text("1234.56")
            t.send_keys("Enter")
            t.send_keys("F2")
            t.wait_for("Faktura :          2")  # the next new invoice
            t.send_keys("Escape")
            t.wait_for("Ukončit pořizování přijaté faktury ?")
            t.send_keys("a")
            lines = t.wait_for(ROW)
            self.assertTrue(any(" Dodavatelské faktury - pořízení a oprava " in l for l in lines), t.framed(lines))
            self.assertTrue(any("   FAKTURA   VAR.SYMB DODAVATEL" in l for l in lines), t.framed(lines))

            # F9: the form chooser, the fixture form, the copies, the viewer.
            t.send_keys("F9")
            t.wait_for("Prijata faktura")
            t.send_keys("Down", "Down", "Enter")
            t.wait_for("Počet výtisků")
            t.send_keys("F2")
            lines = t.wait_for("Castka       1.234,56")
            screen = "\n".join(lines)
            self.assertIn("Faktura 1", screen, t.framed(lines))
            self.assertIn("1234 hal 56", screen, t.framed(lines))
            self.assertIn("jedentisícdvěstětřicetčtyři", screen, t.framed(lines))
            self.assertTrue(self.listed("PRN-DOFA"))
            t.send_keys("Escape")
            t.wait_for(ROW)
            t.send_keys("Escape")
            t.wait_for("2. Výpisy sestav")

            # Command 6: the book of the period.
            t.send_keys("2")
            t.wait_for("1. Kniha přijatých faktur")
            t.send_keys("1")
            t.wait_for("1. Kniha podle čísla faktury")
            t.send_keys("1")
            t.wait_for("Faktura na dva řádky výpisu knihy")
            t.send_keys("F2")
            lines = t.wait_for("K N I H A  D O Š L Ý C H")
            screen = "\n".join(lines)
            self.assertIn("Převodní příkaz :     1 faktur za        1.234,56 Kč", screen, t.framed(lines))
            self.assertTrue(self.listed("KNIHA_DF"))
            t.send_keys("Escape")
            t.wait_for("1. Kniha podle čísla faktury")
            for gone in ("1. Kniha podle čísla faktury", "1. Kniha přijatých faktur"):
                t.send_keys("Escape")
                t.wait_until(lambda ls, g=gone: not any(g in l for l in ls), "the pull-down closed")
            t.wait_for("4. Zaúčtování nákladů")

            # Command 13, F9: the posting documents.
            t.send_keys("4")
            t.wait_for(" Dodavatelské faktury - zaúčtování ")
            t.send_keys("F9")
            t.wait_for("Souhrnný doklad")
            t.send_keys("F2")
            lines = t.wait_for("N Á K L A D Y")
            self.assertTrue(self.listed("NAKLADY_"))
            t.send_keys("Escape")
            t.wait_for(ROW)
            t.send_keys("Escape")
            t.wait_for("4. Zaúčtování nákladů")
        finally:
            t.close()


if __name__ == "__main__":
    PROGRAM, DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
