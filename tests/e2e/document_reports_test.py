"""End-to-end test of the accounting-document reports in tmux: a cash
document entered with command 96 (Vstupy, 4. Pokladna, 1. Pořizování a
opravy) with its two lines is reported by command 98 (3. Volitelné
sestavy): on the empty definition list a new definition of the document
number and the evidence number, sorted and selected by the document number,
printed inside the page frame SESTAVA.F01 into the list folder's file named
after the period's document header file DOK<MMRR>H with the period's list
extension, one report line per document line.

    python3 document_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo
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
import accounting_documents_test as documents  # noqa: E402

PROGRAM = None
DEMO = None


class DocumentReports(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_document_reports_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        write_page_frame(self.unit)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def test_command_98_reports_the_lines_of_an_entered_cash_document(self):
        t = start_program(PROGRAM, self.unit)
        try:
            documents.type_first_cash_document(t)
            t.send_keys("Escape")
            t.wait_for("Ukončit zpracování dokladů ?")
            t.send_keys("a")
            t.wait_for(" Řádky dokladu ")
            t.send_keys("Escape")
            t.wait_for("3. Volitelné sestavy")
            # Command 98 on the empty definition list; the viewer shows the
            # report's heading.
            print_new_list(t, "Číslo dokladu od :", "DOKLAD EVID.DOKLA", start="3", back="3. Volitelné sestavy")
        finally:
            t.close()
        files = glob.glob(os.path.join(self.unit, "LST", "DOK*H.L*"))
        self.assertEqual(len(files), 1, files)
        with open(files[0], "rb") as f:
            report = f.read()
        self.assertIn(b"Strana :   1\r\n", report)
        # The document's two lines, each with the header's numbers, under the
        # heading and above the total line (both between print codes).
        self.assertRegex(report, rb"DOKLAD EVID\.DOKLA [^\r]*\r\n     1 [ \d]{10} \r\n     1 [ \d]{10} \r\n[^\r]*=+")


if __name__ == "__main__":
    DEMO = sys.argv.pop(2)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
