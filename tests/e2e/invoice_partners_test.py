"""End-to-end test of the customer register and the issued invoices met
from both sides, in tmux on a demo unit with two customers
(tests/e2e/customer_fixture.cc) and three issued invoices of 11-26
(tests/e2e/trade_invoices.cc --two-customers: 2601001 and 2601003 are
customer 1's, 2601002 customer 2's). Číselníky, Fakturační, 2. Odběratelé
(412): the card of customer 1 takes a new IČ and, asked, writes it into
that customer's issued invoices only; the register's menu item "Analýza
odběratelů" reads the invoices, stores each customer's invoiced and paid
values, and its print of the results through the report generator lists
them.

    python3 invoice_partners_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/trade_invoices PATH/TO/customer_fixture
"""

import os
import re
import subprocess
import sys
import tempfile
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import open_invoicing_code_lists  # noqa: E402
from orb_stations import DemoUnitTest, start_program  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402
from report_columns import print_new_list, write_page_frame  # noqa: E402
import unittest  # noqa: E402

TRADE_INVOICES = None
CUSTOMER_FIXTURE = None
HEADER_LENGTH = 1307  # issued-invoice header
CUSTOMER_LENGTH = 1039
ICO_QUESTION = "Chcete abych doplnil nové <IČ> do všech vystavených"
PRINT_QUESTION = "Chcete vypsat výsledky zpracování generátorem sestav?"

# The fixture's invoices: number -> (customer, total, paid).
INVOICES = {"2601001": ("1", Decimal("374.49"), Decimal("0")),
            "2601002": ("2", Decimal("121.00"), Decimal("121.00")),
            "2601003": ("1", Decimal("50.00"), Decimal("0"))}


def invoice_icos(unit):
    """invoice number -> (customer number, IČ) of the issued invoices."""
    return {pascal(r, 838).strip(): (pascal(r, 129).strip(), pascal(r, 240))
            for r in live_records(os.path.join(unit, "FAKTURYH.DAT"), HEADER_LENGTH)}


def customer_analysis(unit):
    """customer number -> (IČ, invoiced, paid) of the customer register."""
    return {pascal(r, 4).strip(): (pascal(r, 116), Decimal(str(round(real48(r[960:966]), 2))),
                                   Decimal(str(round(real48(r[966:972]), 2))))
            for r in live_records(os.path.join(unit, "ODBERATE.DAT"), CUSTOMER_LENGTH)}


class InvoicePartners(DemoUnitTest):
    prefix = "orb_e2e_invoice_partners_"

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix=self.prefix)
        subprocess.run([DemoUnitTest.DEMO, "--books", self.unit], check=True, timeout=30)
        subprocess.run([TRADE_INVOICES, self.unit, "--two-customers"], check=True, timeout=30)
        subprocess.run([CUSTOMER_FIXTURE, self.unit], check=True, timeout=60, capture_output=True)
        write_page_frame(self.unit)

    def test_a_new_ico_reaches_the_invoices_and_the_analysis_counts_them(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            open_invoicing_code_lists(t, "2. Odběratelé")
            t.send_keys("2")
            t.wait_until(lambda ls: any("11111111 Alfa s.r.o." in l for l in ls)
                         and any("22222222 Beta a.s." in l for l in ls), "the two customers")

            # The card of customer 1 (first by IČ): a new IČ, saved, and
            # written into the customer's issued invoices.
            t.send_keys("F4")
            t.wait_until(lambda ls: any(" Číslo : [     1]" in l for l in ls)
                         and any("IČ : [11111111]" in l for l in ls), "the card of customer 1")
            t.send_keys("Enter")
            t.type_until("33333333", lambda ls: any("IČ : [33333333]" in l for l in ls), "the new IČ")
            t.send_keys("F2")
            t.wait_until(lambda ls: any(ICO_QUESTION in l for l in ls)
                         and any("[11111111] --> [33333333]" in l for l in ls), "the question of the invoices")
            t.send_keys("Left")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("33333333 Alfa s.r.o." in l for l in ls)
                         and not any(ICO_QUESTION in l for l in ls), "the list with the new IČ")
            self.assertEqual(invoice_icos(self.unit), {"2601001": ("1", "33333333"), "2601002": ("2", "22222222"),
                                                       "2601003": ("1", "33333333")})

            # The partner analysis from the register's menu over the issued
            # invoices and cash sales (as the dialog proposes).
            t.send_keys("F10")
            t.wait_for("9. Analýza odběratelů")
            t.send_keys("9")
            t.wait_until(lambda ls: any("Analýza dat obchodních partnerů" in l for l in ls)
                         and any("[X] Vystavené faktury . 3" in l for l in ls)
                         and any("Celkem : 3" in l for l in ls), "the analysis dialog with the invoices counted")
            t.send_keys("Enter")
            t.wait_for("Celková doba zpracování")
            t.send_keys("Enter")
            t.wait_for(PRINT_QUESTION)
            t.send_keys("Enter")
            # The results through the report generator: number, name, the
            # invoiced and the paid value.
            lines = print_new_list(t, "Číslo odběratele  od :  0       do :  999999", "F10-Nastav ODBERATE.L",
                                   start=None, columns=(1, 2, 58, 59))
        finally:
            t.close()

        expected = {}
        for customer, total, paid in INVOICES.values():
            invoiced, settled = expected.get(customer, (Decimal(0), Decimal(0)))
            expected[customer] = (invoiced + total, settled + paid)
        stored = customer_analysis(self.unit)
        self.assertEqual({c: (v[1], v[2]) for c, v in stored.items()}, expected)
        self.assertEqual(stored["1"][0], "33333333")

        text = "\n".join(lines)
        self.assertIn("CELKOVÁ HODNOTA", text, t.framed(lines))
        for number, name in (("1", "Alfa s.r.o."), ("2", "Beta a.s.")):
            invoiced, settled = expected[number]
            row = next((l for l in lines if re.match(r"\s*%s\s+%s" % (number, re.escape(name)), l)), None)
            self.assertIsNotNone(row, t.framed(lines))
            # Money columns print whole amounts as "0,--".
            amounts = [a.replace(".", "").replace(",--", ",00").replace(",", ".")
                       for a in re.findall(r"-?[\d.]*\d,(?:\d\d|--)", row)]
            self.assertEqual([Decimal(a) for a in amounts], [invoiced, settled], row)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO = sys.argv[1], sys.argv[2]
    TRADE_INVOICES, CUSTOMER_FIXTURE = sys.argv[3], sys.argv[4]
    del sys.argv[1:5]
    unittest.main()
