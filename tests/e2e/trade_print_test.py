"""End-to-end test of the standard print of an issued invoice in tmux on a
demo unit with three issued invoices (tests/e2e/trade_invoices.cc): in the
list of command 58 F9 opens the form chooser, its "00. Standardní tisk ..."
prints the invoice under the cursor through the unit's fixed-layout form
PRN_FAKT.F01 after the copies question, and the viewer shows the page. The
printed file of the list folder is compared line by line with the page the
form describes: the head, the three line slots, the totals below the last
line and the foot at the bottom of the 65 lines.

    python3 trade_print_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/trade_invoices
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, start_program  # noqa: E402
import unittest  # noqa: E402

TRADE_INVOICES = None


def kamenicky(path):
    """The lines of a file in the Kamenický code page, as text."""
    raw = subprocess.run(["recode", "KEYBCS2..utf8"], input=open(path, "rb").read(), capture_output=True,
                         check=True).stdout.decode("utf-8")
    return raw.replace("\r\n", "\n").split("\n")


def place(line, values, shift=None):
    """A form line with each "@NAME" replaced by its value, written from the
    "@" on (a value may run past the name); a name without a value blank."""
    out = list(line)
    i = 0
    marks = []
    while True:
        i = line.find("@", i)
        if i < 0:
            break
        j = i + 1
        while j < len(line) and (line[j].isalnum() or line[j] in "%_&"):
            j += 1
        marks.append((i, line[i + 1:j]))
        for k in range(i, j):
            out[k] = " "
        i = j
    for at, name in marks:
        value = values.get(name, "")
        at += (shift or {}).get(name, 0)
        if len(out) < at + len(value):
            out.extend(" " * (at + len(value) - len(out)))
        out[at:at + len(value)] = list(value)
    return "".join(out).rstrip() or " "


def form_sections(unit):
    """The sections of a unit's fixed-layout form FRM/PRN_FAKT.F01 up to its
    parameters, each a list of lines: the head, the line template, the foot,
    the lines after the last line and the carried sums."""
    form = kamenicky(os.path.join(unit, "FRM", "PRN_FAKT.F01"))
    sections, part = [[], [], [], [], [], []], 0
    for line in form[1:]:
        if part == 6:
            break
        if line.startswith(";"):
            continue
        if line.startswith("!"):
            part += 1
            continue
        sections[part].append(line)
    return sections


class TradePrint(DemoUnitTest):
    prefix = "orb_e2e_trade_print_"

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix=self.prefix)
        subprocess.run([DemoUnitTest.DEMO, "--books", self.unit], check=True, timeout=30)
        subprocess.run([TRADE_INVOICES, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def expected_page(self):
        sections = form_sections(self.unit)
        head, template, foot, after = sections[0], sections[1][0], sections[2], sections[3]
        values = {
            "NAZDODA1": "Ukázková účetní jednotka", "TEXFAK": "         FAKTURA", "CISFA": "2601001",
            "PSCD": " " * 5, "STRANA": "[1]", "LISTU": "[1]", "NAZEVOD1": "Alfa s.r.o.".ljust(25),
            "DATVYSTA": "01.11.2026", "DATSPLAT": "15.11.2026", "PSCP": " " * 6, "FORMAUHR": "Převodem".ljust(15),
            "ICOODB": "00000000", "ADRESA01": " " * 25, "ADRESA02": " " * 25,
            "CBEZDANE": "        338,20", "FACELKEM": "        374,49", "SLOVY": "třistasedmdesátčtyři",
            "DPHZA": "        199,80", "DPHXA": "          9,99", "SS": "12%",
            "DPHZB": "        138,40", "DPHXB": "         26,30", "HS": "21%",
        }
        page = [place(line, values, {"PSCP": -1}) for line in head]
        items = [("Hrebiky", "    10,000", "         19,98", "        199,80"),
                 ("Sroubky", "     4,000", "         20,00", "         80,00"),
                 ("Matice", "     2,000", "         29,20", "         58,40")]
        for n, (text, quantity, price, amount) in enumerate(items, 1):
            page.append(place(template, {"CPOL": ("%d." % n).ljust(11), "TEXTFA": text.ljust(35), "MNOZS": quantity,
                                         "MJ": "ks  ", "CENA": price, "CELK": amount}))
        page += [place(line, values) for line in after]
        page += [" "] * (65 - len(page) - len(foot))
        page += [place(line, values) for line in foot]
        return page

    def test_an_invoice_printed_through_its_fixed_layout_form(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("2")
            t.wait_for("2. Pořizování a oprava")
            t.send_keys("2")
            t.wait_until(lambda ls: any("2601003" in l for l in ls) and any("F9-Tisk" in l for l in ls),
                         "the list of issued invoices")
            t.send_keys("F9")
            t.wait_until(lambda ls: any("Formuláře pro tisk" in l for l in ls)
                         and any("00. Standardní tisk ..." in l for l in ls), "the form chooser")
            # Down steps from the group of own forms over the separator line
            # to the standard print.
            t.send_keys("Down", "Enter")
            t.wait_for("Počet výtisků")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("Číslo  : 2601001" in l for l in ls)
                                 and any("Slovy : třistasedmdesátčtyři" in l for l in ls), "the page in the viewer")
            screen = "\n".join(lines)
            self.assertIn("Strana : [1]     z [1]", screen, t.framed(lines))
            self.assertIn("Celkem k úhradě :         374,49", screen, t.framed(lines))
            printed = glob.glob(os.path.join(self.unit, "LST", "FAKTURY_.L*"))
            self.assertEqual(len(printed), 1, os.listdir(os.path.join(self.unit, "LST")))
            got = kamenicky(printed[0])
            if got and got[-1] == "":
                got.pop()
            self.assertEqual(len(got), 65)
            self.assertEqual(got, self.expected_page())
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Slovy :" in l for l in ls) and any("F9-Tisk" in l for l in ls),
                         "the list again")
        finally:
            t.close()


if __name__ == "__main__":
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO, TRADE_INVOICES = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
