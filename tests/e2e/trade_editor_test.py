"""End-to-end test of the trade-document editor in tmux (80x25) on a unit
prepared by tests/e2e/trade_editor_fixture.cc: in the period 03-2005, command 58 (Vstupy, 2. Vystavené faktury,
2. Pořizování a oprava), its question on the empty list ("Ano") opens a new invoice issued on 01.03.2005; customer 1, the stock items
1 (A1) x 10 and 2 (A2) x 4 and the price-list item 1 (Servis) x 2 give the
totals line Hodnota 338.20, DPH 36.29, Celkem 374.49; F2 stores the invoice
with its three lines and its stock movement document and leaves the editor
open on a fresh header "2"; Esc shows the invoice in the list, F9 prints it
through the unit's fixed-layout form PRN_FAKT.F01 and the list then marks its
due date as printed. A cash sale of the same lines (command 101) saved with F9
refuses 300.00 received, takes 400.00 with the change 25.51 in big digits,
prints through PRN-PROD.F01, shows the change again and leaves the editor on
a fresh header "2".

    python3 trade_editor_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/trade_editor_fixture
"""

import datetime
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from trade_print_test import form_sections, kamenicky, place  # noqa: E402
from orb_stations import start_program  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402

FIXTURE = None
HEADER_LENGTH = 1307
LINE_LENGTH = 517
MOVEMENT_HEADER_LENGTH = 156
STOCK_ITEM_LENGTH = 1024


def day_number(d, m, y):
    """The program's day numbers: days since 1 January 1600 (that day is
    0), as the date fields store them."""
    return (datetime.date(y, m, d) - datetime.date(1600, 1, 1)).days


class TradeEditor(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_trade_editor_")
        subprocess.run([closing.DEMO, "--books", self.unit], check=True, timeout=30, capture_output=True)
        subprocess.run([FIXTURE, self.unit], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def set_period_and_date(self, t):
        """Nastavení, 1. Období: the period 03-05, saved with F2 (the
        working date stays today's: the dialog takes dates of the last ten
        years only; the invoice is issued on 01.03.2005 in its own field)."""
        self.pull_down(t, "1. Období")
        t.send_keys("1")
        t.wait_for("Účetní datum : ")
        t.send_text("0305")
        t.wait_for("Účetní období : 03-05")
        t.send_keys("F2")
        t.wait_until(lambda ls: "Období [03-2005]" in ls[0], "the period")
        self.pull_down(t, "1. Přijaté faktury")

    def line(self, t, number, item, store, stock_item, quantity, text):
        """One line: the price-list item or the store and stock item, then
        the quantity; the text and the price come from the item."""
        if item:
            t.send_text(item)
        t.send_keys("Enter")
        if store:
            t.send_text(store)
            t.send_keys("Enter")
            t.send_text(stock_item)
            t.send_keys("Enter")
        t.wait_until(lambda ls: any(text in l for l in ls), "the text of line %d" % number)
        t.send_keys("Enter")
        t.send_text(quantity)
        t.send_keys("Enter")
        t.send_keys("Enter")

    def enter_document(self, t):
        """Customer 1, issued on 01.03.2005, the lines A1 x 10, A2 x 4 and
        Servis x 2, up to the totals line."""
        t.send_keys("Enter")
        t.send_text("1")
        t.send_keys("Enter")
        t.send_text("01032005")
        t.wait_until(lambda ls: any("Splatno 15.03.2005" in l for l in ls), "the due date")
        t.send_keys("Enter")
        self.line(t, 1, "", "1", "1", "10", "A1")
        self.line(t, 2, "", "1", "2", "4", "A2")
        self.line(t, 3, "1", "", "", "2", "Servis")
        t.wait_until(lambda ls: any("Hodnota          338.20" in l and "DPH           36.29" in l
                                    and "Celkem          374.49" in l for l in ls), "the totals line")

    def test_a_cash_sale_saved_with_f9_takes_the_amount_received_and_shows_the_change(self):
        t = start_program(closing.PROGRAM, self.unit)
        try:
            self.set_period_and_date(t)
            t.send_keys("4")
            t.wait_for("5. Prodejna")
            t.send_keys("5")
            t.wait_for("1. Pořizování a oprava prodejek")
            t.send_keys("1")
            t.wait_until(lambda ls: any("Chcete pořizovat nové záznamy?" in l for l in ls), "the empty list's question")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Faktura          1" in l for l in ls), "the new cash sale")
            self.enter_document(t)
            t.send_keys("F9")
            lines = t.wait_until(lambda ls: any("Uložení a tisk dokladu" in l for l in ls)
                                 and any("K úhradě" in l for l in ls), "the cash dialog")
            self.assert_big_amount(lines, 374.49)
            # 300.00 received: Enter is refused and the dialog stays.
            t.send_text("300")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Vrátit   :        -74.49" in l for l in ls), "the change of 300.00")
            # 400.00, after the pause of a user (the refusal drops the keys
            # typed ahead): the change 25.51, in big digits below "Vrátit na
            # zpět".
            time.sleep(1)
            t.send_text("400")
            t.send_keys("Enter")
            lines = t.wait_until(lambda ls: any("Vrátit   :         25.51" in l for l in ls), "the change of 400.00")
            self.assert_big_amount(lines, 25.51, "Vrátit na zpět")
            # "Tisk": the preview of the print, then the change once more.
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Prodejka" in l and "1" in l for l in ls)
                         and any("PRN-PROD" in l for l in ls), "the print in the viewer")
            t.send_keys("Escape")
            lines = t.wait_until(lambda ls: any("Doklad : 1" in l for l in ls)
                                 and any("Pokračovat" in l for l in ls), "the change after the print")
            self.assert_big_amount(lines, 25.51, "Vrátit na zpět")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Faktura          2" in l for l in ls), "the fresh header of the next sale")
            t.send_keys("Escape")
            t.wait_until(lambda ls: any("Alfa s.r.o." in l and "374,49" in l for l in ls), "the cash sale in the list")
        finally:
            t.close()
        headers = live_records(os.path.join(self.unit, "PRODEJ_H.DAT"), HEADER_LENGTH)
        self.assertEqual([pascal(h, 838) for h in headers], ["         1"])
        self.assertEqual(round(real48(headers[0][20:26]), 2), 374.49)  # FAKTUKCS
        self.assertEqual(round(real48(headers[0][978:984]), 2), 400.00)  # PLACENO, the amount received

    # The rows of the big-digit font as F_TISK_A.INI has them by default:
    # digit d from position 5 d + 1, the minus from 50, the full stop from
    # 58 and the comma from 63.
    BIG_DIGITS = [
        "▄▄▄▄   ▄  ▄▄▄▄ ▄▄▄▄ ▄    ▄▄▄▄ ▄▄▄▄ ▄▄▄▄ ▄▄▄▄ ▄▄▄▄               #",
        "█  █  ▄█  ▀  █    █ █    █    █       █ █  █ █  █               #",
        "█  █   █  ▄▄▄█  ▄▄█ █ ▄  ▀▀▀█ █▀▀█   █  █▄▄█ █▄▄█  ▄▄▄          #",
        "█  █   █  █       █ ▀▀█▀ ▄  █ █  █  █   █  █ ▄  █               #",
        "▀▀▀▀  ▀▀▀ ▀▀▀▀ ▀▀▀▀   ▀  ▀▀▀▀ ▀▀▀▀  ▀   ▀▀▀▀ ▀▀▀▀         ▀    █#",
    ]

    def big_amount(self, amount):
        """The five rows of an amount in big digits: the amount laid out
        as "##.###.###,&&", a digit a blank and its glyph, a blank six
        blanks, a comma or full stop its two characters."""
        text = ("%.2f" % amount).replace(".", ",").rjust(13)
        rows = []
        for font in self.BIG_DIGITS:
            row = ""
            for c in text:
                if c.isdigit():
                    row += " " + font[5 * int(c):5 * int(c) + 4]
                elif c == " ":
                    row += " " * 6
                elif c == ",":
                    row += font[62:64]
                elif c == ".":
                    row += font[57:59]
                elif c == "-":
                    row += font[49:54]
            rows.append(row[-56:] + " ")
        return rows

    def assert_big_amount(self, lines, amount, caption="K úhradě"):
        """The amount's five big-digit rows stand below the caption."""
        top = next(i for i, l in enumerate(lines) if caption in l) + 1
        for k, row in enumerate(self.big_amount(amount)):
            self.assertIn(row.strip(), lines[top + k], "%s row %d" % (caption, k + 1))

    def test_an_issued_invoice_with_stock_and_price_list_lines_is_stored_with_its_movement(self):
        days = [datetime.date.today()]
        t = start_program(closing.PROGRAM, self.unit)
        try:
            self.set_period_and_date(t)
            t.send_keys("2")
            t.wait_for("2. Pořizování a oprava")
            t.send_keys("2")
            # The list is empty: its question opens a new document.
            t.wait_until(lambda ls: any(" Vystavené faktury " in l for l in ls)
                         and any("Chcete pořizovat nové záznamy?" in l for l in ls), "the empty list's question")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Faktura          1" in l for l in ls) and any("Hodnota" in l for l in ls),
                         "the new invoice")
            self.enter_document(t)
            t.send_keys("F2")
            t.wait_until(lambda ls: any("Faktura          2" in l for l in ls)
                         and any("Hodnota            0.00" in l for l in ls), "the fresh header of the next invoice")
            t.send_keys("Escape")
            lines = t.wait_until(lambda ls: any("Alfa s.r.o." in l and "374,49" in l for l in ls)
                                 and any("F3-Nový" in l for l in ls), "the invoice in the list")
            # The list scrolled right to the due date's cell: not printed yet.
            t.send_keys(*["Right"] * 12)
            t.wait_until(lambda ls: any("15-03 " in l for l in ls), "the due date in the list")
            # F9 on the row: the standard print through the unit's form.
            t.send_keys("F9")
            t.wait_until(lambda ls: any("00. Standardní tisk ..." in l for l in ls), "the form chooser")
            t.send_keys("Down", "Enter")
            t.wait_for("Počet výtisků")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("Celkem k úhradě :         374,49" in l for l in ls),
                                 "the page in the viewer")
            printed = glob.glob(os.path.join(self.unit, "LST", "FAKTURY_.L*"))
            self.assertEqual(len(printed), 1, os.listdir(os.path.join(self.unit, "LST")))
            self.assertEqual(self.printed_lines(kamenicky(printed[0])), self.expected_lines())
            t.send_keys("Escape")
            # The due date's column now carries the printed mark.
            lines = t.wait_until(lambda ls: any("Alfa s.r.o." in l and "15-03\u221a" in l for l in ls),
                                 "the printed mark in the list")
        finally:
            t.close()
        days.append(datetime.date.today())
        headers = live_records(os.path.join(self.unit, "FAKTURYH.DAT"), HEADER_LENGTH)
        self.assertEqual(len(headers), 1)
        h = headers[0]
        self.assertEqual(pascal(h, 838), "         1")
        self.assertEqual(h[19], 3)  # POCRADK
        amounts = {name: round(real48(h[offset:offset + 6]), 2) for name, offset in
                   {"ZAKL23PR": 457, "DPH_23PR": 555, "ZAKL05PR": 451, "DPH_05PR": 549, "SUMATRZEB": 537,
                    "FAKTUKCS": 20}.items()}
        self.assertEqual(amounts, {"ZAKL23PR": 138.40, "DPH_23PR": 26.30, "ZAKL05PR": 199.80, "DPH_05PR": 9.99,
                                   "SUMATRZEB": 338.20, "FAKTUKCS": 374.49})
        self.assertEqual(struct.unpack_from("<i", h, 411)[0], day_number(15, 3, 2005))  # DENSPLAT
        lines = sorted(live_records(os.path.join(self.unit, "FAKTURYR.DAT"), LINE_LENGTH), key=lambda r: r[358:371])
        self.assertEqual([round(real48(r[240:246]), 2) for r in lines], [125.00, 13.40, 199.80])  # KCS
        # The stock movement document of the two stock lines and the stocks
        # after it.
        movements = live_records(self.stock_file("POH"), MOVEMENT_HEADER_LENGTH)
        self.assertEqual([m[79] for m in movements], [2])  # POCETPOLOZ
        items = sorted(live_records(self.stock_file("MAT"), STOCK_ITEM_LENGTH), key=lambda r: r[13:29])
        self.assertEqual([round(real48(i[86:92]), 3) for i in items], [90.0, 46.0])  # AKTUMNOZS
        # The print date is the working date, which stays the day the test
        # runs (the period dialog takes no date of 2005).
        printed_on = struct.unpack_from("<i", h, 576)[0]  # DENTISKU
        self.assertIn(printed_on, {day_number(d.day, d.month, d.year) for d in days})

    def expected_lines(self):
        """The three line slots and the totals below them as the form lays
        out this invoice: quantities by '######,###', prices and amounts by
        '###.###.###,##'."""
        sections = form_sections(self.unit)
        template, after = sections[1][0], sections[3]
        out = []
        # The slot's item column: the line number, and the price-list item
        # in brackets for a line of the price list.
        for item, text, quantity, price, amount in [("1.", "A1", "    10,000", "         12,50", "        125,00"),
                                                    ("2.", "A2", "     4,000", "          3,35", "         13,40"),
                                                    ("3. (1)", "Servis", "     2,000", "         99,90",
                                                     "        199,80")]:
            out.append(self.slot(template, item, text, quantity, price, amount))
        values = {"CBEZDANE": "        338,20", "FACELKEM": "        374,49", "SLOVY": "třistasedmdesátčtyři"}
        out += [place(line, values) for line in after]
        return out

    @staticmethod
    def slot(template, item, text, quantity, price, amount):
        return place(template, {"CPOL": item.ljust(11), "TEXTFA": text.ljust(35), "MNOZS": quantity,
                                "CENA": price, "CELK": amount})

    @staticmethod
    def printed_lines(page):
        """The printed line slots and the totals below them; the unit's
        columns of a slot (59 to 63, the units of the stock items come from
        the unit records of the stock fixture) are left blank."""
        start = next(i for i, l in enumerate(page) if l.startswith(" 1."))
        slots = [l[:59].rstrip() + " " * 5 + l[64:] if len(l) > 64 else l for l in page[start:start + 3]]
        return slots + page[start + 3:start + 3 + 4]

    def stock_file(self, stem):
        found = glob.glob(os.path.join(self.unit, "SK_" + stem + "05.DAT"))
        self.assertEqual(len(found), 1, stem)
        return found[0]

if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
