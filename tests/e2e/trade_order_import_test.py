"""End-to-end test of an order realisation returned as exchange files, in
tmux (80x25), on the unit of tests/e2e/trade_realisation_fixture.cc: the
other station's OBJEDN_H.DBF and OBJEDN_R.DBF (written with python3-dbf
into the unit's "!I_OBJED") deliver 4 of A1 and 2 of A2 of the received
order 1; Ctrl+F6 in the list of command 29 with "1. Dodací listy" imports
them, pairs the order, checks its lines and realises it into the delivery
note 1 written off the stock; the protocol opens in the viewer. Afterwards
the order's delivered quantities, the note, the stock cards, the emptied
import folder and the protocol file are checked.

    python3 trade_order_import_test.py orb_32 orb_demo trade_editor_fixture trade_realisation_fixture
"""

import glob
import os
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
import trade_editor_test as editor  # noqa: E402
import trade_realisation_test as realisation  # noqa: E402
from orb_stations import start_program  # noqa: E402
from record_bytes import live_records, pascal  # noqa: E402

WRITER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "stock", "core", "fixtures",
                      "realisation_dbf_write.py")


class TradeOrderImport(realisation.TradeRealisation):
    test_an_order_becomes_a_delivery_note_and_two_notes_one_invoice = None

    def test_an_imported_realisation_becomes_a_delivery_note(self):
        folder = os.path.join(self.unit, "!I_OBJED")
        subprocess.run(["/usr/bin/python3", WRITER, folder, "1|0|Jarda|1,1,0,12.50,4;1,2,0,3.35,2"], check=True,
                       timeout=60)
        t = start_program(closing.PROGRAM, self.unit)
        try:
            self.set_period_and_date(t)
            self.open_menu(t, (("2", "1. Podklady pro fakturaci"), ("1", "3. Objednávky"),
                               ("3", "1. Přijaté objednávky"), ("1", "1. Pořizování a oprava")))
            t.press_until("1", lambda ls: any(" Přijaté objednávky " in l for l in ls), "the order list")
            t.wait_until(lambda ls: any(" Přijaté objednávky " in l for l in ls)
                         and any("Alfa s.r.o." in l for l in ls), "the order in the list")
            t.send_keys("C-F6")
            t.wait_until(lambda ls: any("Realizace objednávek" in l for l in ls)
                         and any("1. Dodací listy" in l for l in ls)
                         and any("4. Prodejní ceny" in l for l in ls), "the target menu")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Párování objednávek" in l for l in ls)
                         and any("Objednávka [1] OK" in l for l in ls), "the protocol in the viewer")
            t.press_until("Escape", lambda ls: any(" Přijaté objednávky " in l for l in ls)
                          and not any("Párování" in l for l in ls), "the order list again")
        finally:
            t.close()
        # The order delivered 4 and 2 and names the note made from it; the
        # free field came from the other station.
        order = self.by_number("OBJEDN_H")["1"]
        self.assertEqual(pascal(order, 682).strip(), "Jarda")  # POLE1
        self.assertEqual(order[1046], 1)  # TYPPOTOMKA
        self.assertEqual(pascal(order, 1035).strip(), "1")  # CISPOTOMKA
        self.assertEqual(struct.unpack_from("<i", order, 598)[0], 0)  # DENXPORT: not fully delivered
        order_lines = self.lines_of("OBJEDN_R")["1"]
        self.assertEqual([realisation.quantity(l, 259) for l in order_lines], [4.0, 2.0])  # POZADMNO
        self.assertEqual([realisation.quantity(l, 234) for l in order_lines], [10.0, 5.0])  # FAKTMNOZ
        note_lines = self.lines_of("DODLISTR")["1"]
        self.assertEqual([realisation.quantity(l, 234) for l in note_lines], [4.0, 2.0])  # FAKTMNOZ
        self.assertEqual(self.by_number("DODLISTH")["1"][572], 1)  # SKLADOVAFA: written off
        items = sorted(live_records(self.stock_file("MAT"), editor.STOCK_ITEM_LENGTH), key=lambda r: r[13:29])
        self.assertEqual([realisation.quantity(i, 86) for i in items], [96.0, 48.0])  # AKTUMNOZS
        # The import folder is emptied, nothing was rejected.
        self.assertEqual(os.listdir(folder), [])
        self.assertFalse(os.path.exists(os.path.join(self.unit, "!E_OBJED", "OBJEDN_H.DBF")))
        protocols = glob.glob(os.path.join(self.unit, "**", "*.LPO"), recursive=True)
        self.assertEqual(len(protocols), 1, protocols)
        with open(protocols[0], "rb") as f:
            text = f.read()
        self.assertEqual(text[:1], b"*")
        self.assertIn(b"Realizace objedn\xa0vky provedena ...", text)
        self.assertIn(b" === vytvo\xa9en dodac\xa1 list : [1] ===", text)


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, editor.FIXTURE, realisation.REALISATION_FIXTURE = sys.argv[1:5]
    del sys.argv[1:5]
    unittest.main()
