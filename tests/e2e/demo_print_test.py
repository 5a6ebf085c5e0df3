"""End-to-end test of printing on the demo unit of make run (orb_demo --books
--lists, the shipped printer definitions in its DFP folder) in tmux, with a
private cupsd: output 1 is the Windows printer ORBPDF, a queue that renders
the text it is given, output 2 the Windows printer ORBRAW, a raw queue (its
output code Latin 2), output 4 a file of the output folder.

- The month is processed; the journal and the account cards (Výstupy, 5.
  Účetnictví) are printed from the viewer on each output.
- An invoice entered through its form (customer 1, 3 pieces of item 1 at
  100.00 and 21 %: 300.00, 63.00, 363.00) is printed from the list of issued
  invoices by each route of its print menu: "00. Standardní tisk ..." (the
  distribution's form PRN_FAKT.F01) and, in the group of the firm's own forms,
  "00. Standardní tisk - vlastní formuláře (*.U??)" (the demo's PRN_FAKT.U01,
  which names the issuer); each printout from the viewer on each output.

A unit kept from an earlier run gets the firm's own invoice form from the
next orb_demo, its other forms left as they are.

Every job holds its report's lines: the rendering queue's the text in UTF-8
without one letter of a printer code, the raw queue's each line with its tags
expanded to the codes of PN_EPSON.DFP in Latin 2 (the journal's 81-96 columns
in elite, the cards' and the invoice's 97-132 in condensed print), the file
the text without the tags.

    python3 demo_print_test.py PATH/TO/orb_32 PATH/TO/orb_demo

When cupsd cannot be started the test is skipped and the script ends with
77, which ctest counts as a skip.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
import trader_month_test as trader  # noqa: E402
from cups_print_test import SOURCE, VIEWER_HINTS, choose_printer, dfp_codes, expand, untimed  # noqa: E402
from orb_stations import past_bank_forms  # noqa: E402
from private_cups import CupsUnavailable, PrivateCups, poll, run_skipping_without_cups  # noqa: E402
from tmux_driver import TmuxSession  # noqa: E402

SKIPPED = []
INVOICE = trader.YY + "00003"  # after the demo's YY00001 and YY00002
CHOOSER = "Formuláře pro tisk"
OWN_ROUTE = "00. Standardní tisk - vlastní formuláře (*.U??)"


class DemoPrint(trader.TraderMonth):
    test_a_month_of_purchases_stock_and_sales_reaches_the_ledger = None

    def setUp(self):
        super().setUp()
        # What make run gives the demo unit.
        os.makedirs(os.path.join(self.unit, "DFP"), exist_ok=True)
        for name in glob.glob(os.path.join(SOURCE, "print", "definitions", "*.DFP")):
            shutil.copy(name, os.path.join(self.unit, "DFP"))
        self.cups = PrivateCups(tempfile.mkdtemp(prefix="orb_e2e_cupsd_"))
        try:
            self.cups.start()
        except CupsUnavailable as e:
            shutil.rmtree(self.cups.root, ignore_errors=True)
            shutil.rmtree(self.unit, ignore_errors=True)
            SKIPPED.append(str(e))
            self.skipTest(str(e))
        self.cups.add_pdf_queue("ORBPDF")
        self.cups.add_raw_queue("ORBRAW")
        self.codes = dfp_codes(os.path.join(SOURCE, "print", "definitions", "PN_EPSON.DFP"))

    def tearDown(self):
        self.cups.stop()
        shutil.rmtree(self.cups.root, ignore_errors=True)
        shutil.rmtree(self.unit, ignore_errors=True)

    # The outputs ------------------------------------------------------------
    def windows_printer(self, t, output, queue):
        """Nastavení, 2. Konfigurace: the output a Windows printer (its
        output code Latin 2)."""
        self.pull_down(t, "2. Konfigurace")
        t.send_keys("2")
        t.wait_for("8. Výpis konfigurace")
        choose_printer(t, queue, output)

    def print_viewed(self, t, output):
        """F9 in the viewer, the output marked in the print dialog (from the
        button "Tisk" back over the two line fields and the outputs), the
        print confirmed; back in the viewer."""
        t.send_keys("F9")
        t.wait_until(lambda ls: any("Od řádku" in l for l in ls), "the print dialog")
        label = "{WIN%d}" % output if output < 4 else "{Soubor}"
        t.send_keys(*["BTab"] * (7 - output))
        t.send_keys("Space")
        t.wait_until(lambda ls: any("(■)" in l and label in l for l in ls), "output %d marked" % output)
        t.send_keys("F2")
        said = "Výstup uložen do souboru" if output == 4 else "Tisková úloha odeslána na tiskárnu"
        t.wait_for(said)
        t.send_keys("Enter")
        t.wait_until(lambda ls: VIEWER_HINTS in ls[-1] and not any(said in l for l in ls), "the viewer")

    def print_on_each_output(self, t, what, report_name):
        """The viewed report on outputs 1, 2 and 4: its lines as the list
        folder holds them and each output's job."""
        names = glob.glob(os.path.join(self.unit, "LST*", report_name))
        self.assertEqual(len(names), 1, names)
        with open(names[0], "rb") as f:
            report = f.read()
        jobs = {}
        for output in (1, 2, 4):
            before = len(self.cups.spooled_jobs())
            self.print_viewed(t, output)
            if output == 4:
                printed = glob.glob(os.path.join(self.unit, "OUT*", report_name))
                self.assertEqual(len(printed), 1, (what, printed))
                with open(printed[0], "rb") as f:
                    jobs[output] = f.read()
                os.remove(printed[0])
            else:
                self.assertTrue(poll(lambda: len(self.cups.spooled_jobs()) == before + 1), (what, output))
                jobs[output] = self.cups.job_data(before)
        self.printouts.append((what, report, jobs))

    # The reports ------------------------------------------------------------
    def ledger_report(self, t, key, dialog, title, report_name):
        self.accounting(t)
        t.send_keys(key)
        t.wait_until(lambda ls: any(dialog in l for l in ls) and any("Tisk" in l for l in ls), "the dialog " + dialog)
        t.send_keys("F2")
        t.wait_for(title)
        t.wait_until(lambda ls: VIEWER_HINTS in ls[-1], "the viewer")
        self.print_on_each_output(t, dialog, report_name)
        t.send_keys("Escape")
        t.wait_for("Stiskněte jakoukoliv klávesu")
        t.send_keys("Enter")
        t.wait_for("4. Hlavní kniha")

    # The invoice ------------------------------------------------------------
    def enter_invoice(self, t):
        """Vstupy, 2, 2, F3: customer 1 and one line of warehouse 1, item 1,
        3 pieces at 100.00; saved with F2; back in the list."""
        self.typed_invoice(t, "3", "100")
        t.wait_until(lambda ls: any("Celkem          363.00" in l for l in ls), "the invoice's total")
        t.send_keys("F2")
        t.wait_until(lambda ls: any("Hodnota            0.00" in l for l in ls), "the next new invoice")
        t.send_keys("Escape")
        t.wait_until(lambda ls: any(INVOICE in l and "363,--" in l for l in ls) and "F9-Tisk" in ls[-2],
                     "the list with the invoice")

    def print_invoice(self, t, own):
        """F9 on the invoice in the list: the route, the copies question, the
        printout in the viewer printed on each output; back in the list."""
        t.send_keys("F9")
        lines = t.wait_until(lambda ls: any(CHOOSER in l for l in ls), "the form chooser")
        # The distribution's forms list the group of own forms first and the
        # standard print below it; the group lists its print first and the
        # way back last. The chooser opens the group it was left in.
        if any(OWN_ROUTE in l for l in lines) and not own:
            t.send_keys("End", "Enter")
            lines = t.wait_until(lambda ls: any("00. Standardní tisk ..." in l for l in ls), "the distribution's forms")
        if not any(OWN_ROUTE in l for l in lines) and own:
            t.send_keys("Home", "Enter")
            t.wait_for(OWN_ROUTE)
        t.send_keys("Home", *([] if own else ["Down"]), "Enter")
        t.wait_for("Počet výtisků")
        t.send_keys("F2")
        t.wait_until(lambda ls: any("Číslo  : " + INVOICE in l for l in ls) and VIEWER_HINTS in ls[-1],
                     "the invoice in the viewer")
        self.print_on_each_output(t, OWN_ROUTE if own else "00. Standardní tisk ...", "FAKTURY_.L*")
        t.send_keys("Escape")
        t.wait_until(lambda ls: "F9-Tisk" in ls[-2] and not any(VIEWER_HINTS in l for l in ls), "the list again")

    # The checks -------------------------------------------------------------
    def check_printout(self, what, report, jobs, texts, first_codes):
        lines = report[:-2].split(b"\r\n") if report.endswith(b"\r\n") else report.split(b"\r\n")
        ascii_lines = [i for i, l in enumerate(lines) if all(b < 0x80 for b in l)]
        # The rendering queue: the lines in UTF-8 without a code, a page end
        # a form feed.
        pdf = jobs[1]
        self.assertFalse([b for b in pdf if b < 32 and b not in (10, 12, 13)], (what, pdf[:200]))
        printed = pdf[:-2].split(b"\r\n")
        self.assertEqual(len(printed), len(lines), what)
        for i in ascii_lines:
            self.assertEqual(untimed(printed[i]), untimed(expand(lines[i], {15: b"\x0c"})), (what, i))
        # The raw queue: codes 1 to 12 (ESC @), each line expanded, code 13.
        raw = jobs[2]
        self.assertTrue(raw.startswith(self.codes[1]) and raw.endswith(b"\r\n" + self.codes[13]), (what, raw[:40]))
        body = raw[len(self.codes[1]):-len(self.codes[13]) - 2].split(b"\r\n")
        self.assertEqual(len(body), len(lines), what)
        for i in ascii_lines:
            self.assertEqual(untimed(body[i]), untimed(expand(lines[i], self.codes)), (what, i))
        self.assertTrue(body[0].startswith(b"".join(self.codes[c] for c in first_codes)), (what, body[0][:20]))
        # The file: the lines without their tags.
        out = jobs[4]
        self.assertNotIn(b"\x1b", out, what)
        self.assertNotIn(b"^", out, what)
        for text in texts:
            self.assertIn(text.encode("utf-8"), pdf, (what, text))
            self.assertIn(text.encode("cp852"), raw, (what, text))
            plain = text.translate(str.maketrans("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", "acdeeinorstuuyzACDEEINORSTUUYZ"))
            self.assertIn(plain.encode("ascii"), out, (what, text))

    def test_an_invoice_by_each_route_and_the_ledger_reports_on_each_output(self):
        self.printouts = []
        env = {"ASAN_OPTIONS": "detect_leaks=0", **self.cups.env()}
        with TmuxSession([closing.PROGRAM, "/L1"], cols=80, rows=25, cwd=self.unit, env=env, timeout=30.0) as t:
            past_bank_forms(t, "1. Přijaté faktury")
            self.windows_printer(t, 1, "ORBPDF")
            self.windows_printer(t, 2, "ORBRAW")
            self.process(t, trader.period()[0])
            self.processed(t)
            self.ledger_report(t, "2", "Účetní deník", "ÚČETNÍ DENÍK", "$DENIK*.L*")
            self.ledger_report(t, "3", "Karty účtů", "*** KARTY ÚČTŮ - období [", "$KARTY*.L*")
            self.enter_invoice(t)
            self.print_invoice(t, own=False)
            self.print_invoice(t, own=True)
        journal, cards, standard, own = self.printouts
        # The journal (81-96 columns: condensed off, elite, emphasis), the
        # cards and the invoice (97-132: pica, condensed).
        self.check_printout(*journal, ["ÚČETNÍ DENÍK", "Ukázková účetní jednotka"], (19, 16, 28))
        self.check_printout(*cards, ["KARTY ÚČTŮ", "211000"], (17, 18, 28))
        amounts = [INVOICE, "Alfa s.r.o.", "Hřebíky", "300,00", "63,00", "363,00", "Celkem k úhradě"]
        self.check_printout(*standard, amounts, (17, 18))
        self.check_printout(*own, amounts + ["Vystavil"], (17, 18))
        self.assertNotIn(b"Vystavil", standard[1])


class KeptDemoUnit(unittest.TestCase):
    """make run keeps its demo unit between runs: a unit made before the
    firm's own invoice form gets it from the next orb_demo, and the forms it
    holds, changed by its user, stay as they are."""

    def test_the_next_run_adds_the_invoice_form_the_unit_lacks(self):
        unit = tempfile.mkdtemp(prefix="orb_e2e_kept_demo_")
        try:
            make = [closing.DEMO, "--books", "--lists", unit, "1"]
            subprocess.run(make, check=True, timeout=120, capture_output=True)
            forms = os.path.join(unit, "FRM")
            own, standard = os.path.join(forms, "PRN_FAKT.U01"), os.path.join(forms, "PRN_FAKT.F01")
            with open(own, "rb") as f:
                made = f.read()
            os.remove(own)
            with open(standard, "ab") as f:
                f.write(b"; the user's own line\r\n")
            with open(standard, "rb") as f:
                changed = f.read()
            subprocess.run(make, check=True, timeout=120, capture_output=True)
            with open(own, "rb") as f:
                self.assertEqual(f.read(), made)
            with open(standard, "rb") as f:
                self.assertEqual(f.read(), changed)
        finally:
            shutil.rmtree(unit, ignore_errors=True)


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    run_skipping_without_cups(SKIPPED)
