"""End-to-end test of the received-invoice reports in tmux: an invoice
entered with command 3 (Vstupy, 1. Přijaté faktury, 1. Pořizování a oprava)
is reported by command 10 (2. Výpisy sestav, 3. Volitelné sestavy, 1. Za
hlavičku faktury): on the empty definition list a new definition of the
period and the invoice number, sorted and selected by the period, printed
inside the page frame SESTAVA.F01 into the list folder's
DOFAKTUH file with the period's list extension, shown in the viewer.

    python3 received_invoice_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo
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
from report_columns import print_new_list, write_page_frame  # noqa: E402
import received_invoices_test as received  # noqa: E402

PROGRAM = None
DEMO = None


class ReceivedInvoiceReports(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_received_reports_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        write_page_frame(self.unit)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def test_command_10_prints_a_new_definition_into_the_list_folder(self):
        t = start_program(PROGRAM, self.unit)
        try:
            received.type_first_invoice(t)
            t.send_keys("Escape")
            t.wait_for("2. Výpisy sestav")
            t.send_keys("2")
            t.wait_for("3. Volitelné sestavy")
            t.send_keys("3")
            t.wait_for("1. Za hlavičku faktury")
            # Command 10 on the empty definition list.
            lines = print_new_list(t, "Období  od :", "DOFAKTUH.L", start="1", back="1. Za hlavičku faktury")
            screen = "\n".join(lines)
            self.assertIn("OBDOBÍ  H-FAKTURA", screen, t.framed(lines))
            self.assertIn("Strana :   1", screen, t.framed(lines))
        finally:
            t.close()
        # The report file: the page frame's header, the invoice's line.
        files = glob.glob(os.path.join(self.unit, "LST", "DOFAKTUH.L*"))
        self.assertEqual(len(files), 1, files)
        with open(files[0], "rb") as f:
            report = f.read()
        self.assertIn(b"Strana :   1\r\n", report)
        self.assertRegex(report, rb"\r\n \d\d-\d\d          1 \r\n")


if __name__ == "__main__":
    DEMO = sys.argv.pop(2)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
