"""End-to-end test of the documents derived from one another, in tmux
(80x25), on the unit of tests/e2e/trade_editor_fixture.cc with the order and
the note of tests/e2e/trade_realisation_fixture.cc: in the period 03-2005
(the working date stays today's, so the documents made take today's VAT
rates, 21 % for the items' basic rate)
the received order 1 of customer 1 (A1 x 10, A2 x 5; command 29) is
realised with F6, "1. Dodací listy": the screen proposes 10 and 5, the
delivery of A2 is typed as 2 and F2 makes the delivery note 1, written off
the stock; then both notes of the customer (1 and note 2 with A1 x 3) are
marked in command 49 and F6 sums them into one invoice.

    python3 trade_realisation_test.py orb_32 orb_demo trade_editor_fixture trade_realisation_fixture
"""

import datetime
import glob
import re
import os
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
import trade_editor_test as editor  # noqa: E402
from orb_stations import start_program  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402

REALISATION_FIXTURE = None


def quantity(record, offset):
    return round(real48(record[offset:offset + 6]), 3)


class TradeRealisation(editor.TradeEditor):
    test_an_issued_invoice_with_stock_and_price_list_lines_is_stored_with_its_movement = None

    def setUp(self):
        super().setUp()
        subprocess.run([REALISATION_FIXTURE, self.unit], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))

    def records(self, stem, length):
        return sorted(live_records(os.path.join(self.unit, stem + ".DAT"), length), key=lambda r: r[4:30])

    def by_number(self, stem):
        return {pascal(h, 838).strip(): h for h in live_records(os.path.join(self.unit, stem + ".DAT"),
                                                                 editor.HEADER_LENGTH)}

    def lines_of(self, stem):
        out = {}
        for r in live_records(os.path.join(self.unit, stem + ".DAT"), editor.LINE_LENGTH):
            out.setdefault(pascal(r, 358)[:10].strip(), []).append(r)
        for lines in out.values():
            lines.sort(key=lambda r: pascal(r, 358))
        return out

    @staticmethod
    def open_menu(t, steps):
        """Walks the nested pull-downs: each key opens the submenu that
        shows the next item."""
        for key, item in steps:
            t.press_until(key, lambda ls, i=item: any(i in l for l in ls), item)

    def test_an_order_becomes_a_delivery_note_and_two_notes_one_invoice(self):
        t = start_program(closing.PROGRAM, self.unit)
        try:
            self.set_period_and_date(t)
            # Vstupy, 2. Vystavené faktury, 1. Podklady pro fakturaci,
            # 3. Objednávky, 1. Přijaté objednávky, 1. Pořizování a oprava.
            self.open_menu(t, (("2", "1. Podklady pro fakturaci"), ("1", "3. Objednávky"),
                               ("3", "1. Přijaté objednávky"), ("1", "1. Pořizování a oprava")))
            t.press_until("1", lambda ls: any(" Přijaté objednávky " in l for l in ls), "the order list")
            t.wait_until(lambda ls: any(" Přijaté objednávky " in l for l in ls)
                         and any("Alfa s.r.o." in l for l in ls), "the order in the list")
            t.send_keys("F6")
            t.wait_until(lambda ls: any("Realizace objednávek" in l for l in ls)
                         and any("1. Dodací listy" in l for l in ls)
                         and any("4. Prodejní ceny" in l for l in ls), "the target menu")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Objednávka -> [dodací list]" in l for l in ls)
                         and any("Dodací list :" in l for l in ls)
                         and sum("5.000" in l or "10.000" in l for l in ls) >= 2, "the realisation screen")
            screen = t.screen()
            a1 = next(l for l in screen if "100.000" in l)
            a2 = next(l for l in screen if " 50.000" in l)
            # Stock, ordered, delivered, remaining, delivery.
            self.assertEqual(re.findall(r"-?\d+\.\d{3}", a1), ["100.000", "10.000", "0.000", "10.000", "10.000"], a1)
            self.assertEqual(re.findall(r"-?\d+\.\d{3}", a2), ["50.000", "5.000", "0.000", "5.000", "5.000"], a2)
            # The cursor stands in the delivery of A1; the next field is A2's.
            t.send_keys("Enter")
            t.send_text("2")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any(re.findall(r"\d+\.\d{3}", l)[-1:] == ["2.000"] and "50.000" in l
                                        for l in ls), "the delivery of A2 typed")
            t.send_keys("F2")
            t.wait_for("Realizace objednávek byla ukončena.")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any(" Přijaté objednávky " in l for l in ls)
                         and not any("ukončena" in l for l in ls), "the order list again")
            t.press_until("Escape", lambda ls: "Tab-Hist" in ls[-2], "the list left")
            # Vstupy, 2. Vystavené faktury, 1. Podklady pro fakturaci,
            # 4. Dodací listy, 1. Pořizování a oprava: both notes marked, F6
            # sums them (the summing is the station's setting).
            # Five pull-downs hang open: each Escape closes one.
            for _ in range(8):
                if "┌" not in t.screen()[2]:
                    break
                before = t.screen()
                t.send_keys("Escape")
                t.wait_until(lambda ls, b=before: ls[1:-1] != b[1:-1], "a pull-down closed")
            self.pull_down(t, "1. Přijaté faktury")
            self.open_menu(t, (("2", "1. Podklady pro fakturaci"), ("1", "4. Dodací listy"),
                               ("4", "1. Pořizování a oprava")))
            t.press_until("1", lambda ls: any(" Dodací listy " in l for l in ls)
                          and sum("Alfa s.r.o." in l for l in ls) >= 2, "the two delivery notes")
            t.send_keys("Space")
            t.send_keys("Space")
            t.send_keys("F6")
            t.wait_until(lambda ls: any("Podmínky fakturace" in l for l in ls)
                         and any("Počáteční číslo faktury" in l for l in ls), "the invoicing dialog")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("Rozdíl" in l and "Kč" in l for l in ls)
                                 and any("Součet faktur" in l for l in ls), "the sums of the run")
            # Note 1 (131.70) and note 2 (37.50) against the invoice of
            # 169.20, each at 21 % rounded half up: 159.36 + 45.38 = 204.74
            # and 204.73, a difference of -0.01 (Python's decimal).
            self.assertTrue(any("Součet dodacích listů :" in l and " 204.74 Kč" in l for l in lines), lines)
            self.assertTrue(any("Součet faktur         :" in l and " 204.73 Kč" in l for l in lines), lines)
            self.assertTrue(any("Rozdíl                :" in l and " -0.01 Kč" in l for l in lines), lines)
            t.send_keys("Enter")
            t.wait_until(lambda ls: any(" Dodací listy " in l for l in ls)
                         and not any("Součet faktur" in l for l in ls), "the note list again")
        finally:
            t.close()
        # The order: delivered 10 and 2, not fully delivered, its descendant
        # the delivery note 1.
        order = self.by_number("OBJEDN_H")["1"]
        self.assertEqual(struct.unpack_from("<i", order, 598)[0], 0)  # DENXPORT
        self.assertEqual(order[1046], 1)  # TYPPOTOMKA
        self.assertEqual(pascal(order, 1035).strip(), "1")  # CISPOTOMKA
        order_lines = self.lines_of("OBJEDN_R")["1"]
        self.assertEqual([quantity(l, 259) for l in order_lines], [10.0, 2.0])  # POZADMNO
        self.assertEqual([quantity(l, 234) for l in order_lines], [10.0, 5.0])  # FAKTMNOZ
        note = self.by_number("DODLISTH")["1"]
        self.assertEqual(pascal(note, 1013).strip(), "1")  # CISOBJEDNA
        self.assertEqual(note[572], 1)  # SKLADOVAFA
        note_lines = self.lines_of("DODLISTR")["1"]
        self.assertEqual([quantity(l, 234) for l in note_lines], [10.0, 2.0])  # FAKTMNOZ
        self.assertEqual([quantity(l, 259) for l in note_lines], [10.0, 5.0])  # POZADMNO
        self.assertEqual(round(real48(note[20:26]), 2), 159.36)  # FAKTUKCS, at today's 21 %
        items = sorted(live_records(self.stock_file("MAT"), editor.STOCK_ITEM_LENGTH), key=lambda r: r[13:29])
        self.assertEqual([quantity(i, 86) for i in items], [90.0, 48.0])  # AKTUMNOZS
        # The invoice of both notes: A1 10 + 3 and A2 2, each line naming
        # its notes; both notes invoiced today by it.
        invoices = self.by_number("FAKTURYH")
        self.assertEqual(list(invoices), ["1"])
        self.assertEqual(round(real48(invoices["1"][20:26]), 2), 204.73)  # FAKTUKCS
        invoice_lines = self.lines_of("FAKTURYR")["1"]
        self.assertEqual([quantity(l, 234) for l in invoice_lines], [13.0, 2.0])
        self.assertEqual([bytes(l[70:70 + l[69]]).rstrip() for l in invoice_lines],
                         [b"Dodac\xa1 list:1,2", b"Dodac\xa1 list:1"])  # DOPLUDAJ
        today = editor.day_number(*reversed(datetime.date.today().timetuple()[:3]))
        notes = self.by_number("DODLISTH")
        for number in ("1", "2"):
            self.assertEqual(struct.unpack_from("<i", notes[number], 598)[0], today, number)  # DENXPORT
            self.assertEqual(notes[number][1046], 2, number)  # TYPPOTOMKA
            self.assertEqual(pascal(notes[number], 1035).strip(), "1", number)  # CISPOTOMKA
        protocols = glob.glob(os.path.join(self.unit, "**", "*.LPO"), recursive=True)
        self.assertEqual(len(protocols), 1, protocols)
        with open(protocols[0], "rb") as f:
            self.assertIn(b" === vytvo\xa9en dodac\xa1 list : [1] ===", f.read())



if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, editor.FIXTURE, REALISATION_FIXTURE = sys.argv[1:5]
    del sys.argv[1:5]
    unittest.main()
