"""End-to-end test of the VAT return on form files in tmux, on a unit made by
orb_demo --books (which supplies the default form PRIZ_DPH.FRM), into which
a fixture program stores the documents of 06-99: a domestic received
invoice (bases 1000 and 2000, VAT 50 and 440), one of kind 0 and one of
July, an issued document (bases 4000 and 10000, VAT 200 and 2200) with
zero-rate lines of reasons 1 (3000), 4 (1500) and 7 (700), and one of VAT
type 6. In 06-1999 neither generation of the return records is in force:
Výstupy, 1. Daň z přidané hodnoty, 1. Uzávěrka za ... processes the month
into the yearly file PRIZ_DPH.D99 and marks the documents; 2. Daňová
přiznání shows the stored return on its form with the coefficient;
5. Zrušení uzávěrky clears the marks and keeps the values.

    python3 vat_form_return_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/vat_form_documents
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
import vat_processing_test as processing  # noqa: E402
from orb_stations import start_station  # noqa: E402
from record_bytes import live_records, real48  # noqa: E402

DOCUMENTS = None
# June's lines as the closing run computes them (line: value).
JUNE = {14: 1000, 15: 2000, 18: 50, 19: 440, 31: 3000, 32: 1500, 35: 4000, 36: 10000, 37: 200, 38: 2200,
        75: 700, 3: 490, 4: 0.8378, 20: 411, 51: 411, 52: 2400, 53: 1989, 54: 0}


class VatFormReturn(processing.VatProcessing):
    """The unit's paths and the VAT menu are those of the VAT processing's test."""
    test_the_period_is_processed_into_the_return_and_the_report_file_then_cancelled = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_vat_form_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)
        subprocess.run([DOCUMENTS, self.unit], check=True, timeout=30)

    def june(self):
        with open(self.path("PRIZ_DPH.D99"), "rb") as f:
            data = f.read()
        self.assertEqual(len(data), 5820)
        return {n: round(real48(data[450 * 5 + 6 * (n - 1):450 * 5 + 6 * n]), 4) for n in JUNE}

    def marks(self):
        received = [r[247] for r in live_records(self.path("DOFAKTUH.DAT"), 647)]
        issued = [r[529] for r in live_records(self.path("FAKTURYH.DAT"), 1307)]
        return received, issued

    def answer_and_close(self, t, question, notice):
        t.wait_for(question)
        t.send_keys("Enter")
        t.wait_for(notice)
        t.send_keys("Enter")
        t.wait_until(lambda ls: not any(notice in l for l in ls), "the notice closed")

    def test_the_month_is_closed_shown_on_its_form_and_cancelled(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.set_period(t, "0699", "06-1999")
            self.vat_menu(t, "1")
            self.answer_and_close(t, "Zpracovat daňové přiznání za období [06-99] ?",
                                  "Bylo provedeno zpracování dokladů")
            self.assertEqual(self.june(), JUNE)
            self.assertEqual(self.marks(), ([1, 1, 0], [1, 1]))

            # The stored return on the default form, with its coefficient.
            self.vat_menu(t, "2")
            t.wait_until(lambda ls: any("Daňové přiznání k DPH za období 06-99" in l for l in ls)
                         and any("0.8378]" in l for l in ls) and any(" 20        411" in l for l in ls),
                         "the return on its form")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Daňové přiznání k DPH za období" in l for l in ls), "the form left")
            self.assertEqual(self.june(), JUNE)

            self.vat_menu(t, "5")
            self.answer_and_close(t, "Zrušit příznak zpracování DPH období [06-99] ?",
                                  "U všech dokladů bylo provedeno zrušení označení")
            self.assertEqual(self.marks(), ([0, 0, 0], [0, 0]))
            self.assertEqual(self.june(), JUNE)
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, DOCUMENTS = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()
