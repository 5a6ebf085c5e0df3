"""End-to-end test of the document exchange between two units in tmux: at
unit A a cash document typed through command 96 is marked in the export
list (Vstupy, 4. Pokladna, 6. Externí data, 1. Export dokladů) and F6 sends
it to the transfer diskette (a folder named for drive A in DISKY.INI): the
cover file of 4686 bytes and the archive packed by Debian's lha, and the
report asks to label the diskette with its code. At unit B the import
(2. Import dokladů) asks with the cover's date and count, takes the
document in and shows its protocol in the viewer; the cover file then
records the import into B. Station 1 of a network unit sends its first bank statement with
F6 of 91, and station 2 takes it in with 92 under the next free number.
A received invoice typed at A and sent with F6 of 18 is imported at B by
19. The issued invoices of A (tests/e2e/trade_invoices.cc), marked by gray +
in the export list of "A. Externí data" and sent with F6, are imported at a
B that keeps the mikrosaldo, and each enters B's mikrosaldo. Every
other kind's import and browse entry reaches the exchange
from its menu: on an empty diskette it names the kind's cover file, and the
question for the next diskette carries the kind's title "Import #<code>".

    python3 document_exchange_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/trade_invoices PATH/TO/install_switch
"""

import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accounting_documents_test as documents  # noqa: E402
import bank_documents_test as bank  # noqa: E402
import received_invoices_test as received  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402
from orb_stations import network_unit, start_program, start_station  # noqa: E402

PROGRAM = DEMO = TRADE_INVOICES = INSTALL_SWITCH = None
# The mikrosaldo M_SALDO/_MSALDO.DAT: 159-byte entries, the account at 4,
# the source letter at 112 ("O" an issued invoice's own entry), its amount
# owed (MD, real48) at 41 and the invoice number at 137.
MICRO_SALDO_LENGTH = 159


def has(lines, text):
    return any(text in line for line in lines)


def answer_until(t, done, what):
    return t.answer_boxes(done, what)


def choose_items(t, steps):
    """Each key in turn, waiting after it for the item it opens."""
    for key, item in steps:
        t.send_keys(key)
        t.wait_for(item)


def export_marked(t):
    """F6 on the marked documents of an export list: the boxes on the way
    answered up to the report that names the diskette's code, which is
    acknowledged. Returns that report's screen."""
    t.send_keys("F6")
    lines = answer_until(t, lambda ls: has(ls, "Disketu označte kódem"), "the export's report")
    t.send_keys("Enter")
    return lines


def import_stamp(cover):
    """The folder and the date of the last import recorded in a cover file."""
    with open(cover, "rb") as f:
        data = f.read()
    folder = data[310:310 + data[309]].decode("latin-1")
    return folder, struct.unpack("<i", data[569:573])[0]


def cash_exchange_menu(t, item, expected):
    """From the cash submenu: 6. Externí data and its item."""
    t.send_keys("6")
    t.wait_for("2. Import dokladů")
    t.send_keys(item)
    return t.wait_for(expected)


class DocumentExchange(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="orb_e2e_exchange_")
        self.transfer = os.path.join(self.root, "disketa")
        os.makedirs(self.transfer)
        self.units = {}
        for name in ("A", "B"):
            unit = os.path.join(self.root, name)
            os.makedirs(unit)
            subprocess.run([DEMO, unit], check=True, timeout=30)
            ini = os.path.join(unit, "INI")
            os.makedirs(ini, exist_ok=True)
            with open(os.path.join(ini, "DISKY.INI"), "wb") as f:
                f.write(b"[Jednotky]\r\nA=" + self.transfer.encode() + b"\r\n")
            self.units[name] = unit

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def test_a_cash_document_exported_at_one_unit_is_imported_at_another(self):
        t = start_program(PROGRAM, self.units["A"])
        try:
            documents.type_first_cash_document(t)
            t.send_keys("Escape")
            t.wait_for("Ukončit zpracování dokladů ?")
            t.send_keys("a")
            t.wait_for(" Řádky dokladu ")
            t.send_keys("Escape")
            t.wait_for("1. Pořizování a opravy")
            lines = cash_exchange_menu(t, "1", "Trzby")
            t.send_keys("Space")
            t.wait_until(lambda ls: ls[1:] != lines[1:], "the mark")
            lines = export_marked(t)
            self.assertTrue(has(lines, "Disketu označte kódem [#"), t.framed(lines))
        finally:
            t.close()
        covers = glob.glob(os.path.join(self.transfer, "*.IDF"))
        self.assertEqual(len(covers), 1, os.listdir(self.transfer))
        self.assertEqual(os.path.getsize(covers[0]), 4686)
        stem = os.path.splitext(os.path.basename(covers[0]))[0]
        self.assertTrue(os.path.exists(os.path.join(self.transfer, stem + ".LZH")), os.listdir(self.transfer))

        t = start_program(PROGRAM, self.units["B"])
        try:
            t.send_keys("4")
            t.wait_for("1. Pořizování a opravy")
            cash_exchange_menu(t, "2", "Počet dokladů : [1]")
            lines = answer_until(t, lambda ls: has(ls, "Nový záznam --- : {1} 1") and has(ls, "........10"),
                                 "the import's protocol")
            self.assertTrue(has(lines, "automatický import dat"), t.framed(lines))
        finally:
            t.close()
        # The cover file on the diskette records the import into B.
        folder, date = import_stamp(covers[0])
        self.assertIn(os.path.basename(self.units["B"]), folder)
        self.assertGreater(date, 0)

    def test_a_received_invoice_imported_at_another_unit(self):
        t = start_program(PROGRAM, self.units["A"])
        try:
            received.type_first_invoice(t)
            t.send_keys("Escape")
            t.wait_until(lambda ls: has(ls, "6. Externí data") and not has(ls, received.ROW), "the invoices' menu")
            t.send_keys("6")
            t.wait_for("1. Export faktur")
            t.send_keys("1")
            lines = t.wait_for(received.ROW)
            t.send_keys("Space")
            t.wait_until(lambda ls: ls[1:] != lines[1:], "the mark")
            export_marked(t)
        finally:
            t.close()
        t = start_program(PROGRAM, self.units["B"])
        try:
            t.send_keys("1")
            t.wait_for("6. Externí data")
            t.send_keys("6")
            t.wait_for("3. Výpis faktur z diskety")
            # The diskette's browse first: its list opens at once, with the
            # invoice under the heading and no offer to rebuild an index.
            t.send_keys("3")
            lines = answer_until(t, lambda ls: has(ls, "mechanika") and has(ls, "FAKTURA VAR.SYMBOL"),
                                 "the diskette's list")
            self.assertFalse(has(lines, "indexovém"), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not has(ls, "mechanika") and has(ls, "2. Import faktur"), "the menu again")
            t.send_keys("2")
            lines = answer_until(t, lambda ls: has(ls, "Nový záznam --- : {1} 1") and has(ls, "........10"),
                                 "the import's protocol")
            self.assertTrue(has(lines, "automatický import dat"), t.framed(lines))
        finally:
            t.close()
        self.assertGreater(import_stamp(os.path.join(self.transfer, "DOFAKTUH.IDF"))[1], 0)

    def test_issued_invoices_enter_the_mikrosaldo_of_the_unit_they_are_imported_into(self):
        subprocess.run([TRADE_INVOICES, self.units["A"]], check=True, timeout=30)
        subprocess.run([INSTALL_SWITCH, self.units["B"], "InsMSaldo", "1"], check=True, timeout=60)
        t = start_program(PROGRAM, self.units["A"])
        try:
            choose_items(t, [("2", "A. Externí data"), ("A", "1. Export"), ("1", "1. Export faktur")])
            t.send_keys("1")
            t.wait_until(lambda ls: has(ls, "Export vystavených faktur") and has(ls, "2601003"), "the export list")
            # Gray + (the keypad's, as a terminal sends it) marks the
            # invoices not exported yet: all three.
            t.send_bytes(b"\x1bOk")
            t.wait_until(lambda ls: sum(1 for l in ls if "►" in l and "260100" in l) == 3, "the three marks")
            export_marked(t)
        finally:
            t.close()
        t = start_program(PROGRAM, self.units["B"])
        try:
            choose_items(t, [("2", "A. Externí data"), ("A", "2. Import"), ("2", "1. Import faktur")])
            t.send_keys("1")
            lines = answer_until(t, lambda ls: has(ls, "IMPORT.PRO") and has(ls, "Nový záznam --- : {2601003} 3"),
                                 "the import's protocol")
            self.assertTrue(has(lines, "Nový záznam --- : {2601001} 1"), t.framed(lines))
        finally:
            t.close()
        entries = sorted((pascal(r, 137).strip(), pascal(r, 4), chr(r[112]), round(real48(r[41:47]), 2))
                         for r in live_records(os.path.join(self.units["B"], "M_SALDO", "_MSALDO.DAT"),
                                               MICRO_SALDO_LENGTH))
        self.assertEqual(entries, [("2601001", "311000", "O", 374.49), ("2601002", "311000", "O", 121.0),
                                   ("2601003", "311000", "O", 50.0)])

    def test_station_two_imports_the_statement_station_one_exported(self):
        unit = network_unit(DEMO, "orb_e2e_bank_exchange_")
        try:
            for n in (1, 2):
                ini = os.path.join(unit, "INI%02d" % n)
                os.makedirs(ini, exist_ok=True)
                with open(os.path.join(ini, "DISKY.INI"), "wb") as f:
                    f.write(b"[Jednotky]\r\nA=" + self.transfer.encode() + b"\r\n")
            t = start_station(PROGRAM, unit, 1)
            try:
                bank.type_first_statement(t)
                t.send_keys("Escape")
                t.wait_until(lambda ls: has(ls, "3. Externí data") and not has(ls, " Řádky dokladu "), "the bank menu")
                t.send_keys("3")
                t.wait_for("1. Export dokladů")
                t.send_keys("1")
                lines = t.wait_for("19-2000145399")
                t.send_keys("Space")
                t.wait_until(lambda ls: ls[1:] != lines[1:], "the mark")
                export_marked(t)
            finally:
                t.close()
            self.assertEqual(len(glob.glob(os.path.join(self.transfer, "UHR*.IDF"))), 1, os.listdir(self.transfer))
            t = start_station(PROGRAM, unit, 2)
            try:
                t.send_keys("3")
                t.wait_for("1. Pořizování a opravy")
                t.send_keys("3")
                t.wait_for("2. Import dokladů")
                t.send_keys("2")
                lines = answer_until(t, lambda ls: has(ls, "Nový záznam --- : {2} 1") and has(ls, "........10"),
                                     "the import's protocol")
                self.assertTrue(has(lines, "automatický import dat"), t.framed(lines))
            finally:
                t.close()
        finally:
            shutil.rmtree(unit, ignore_errors=True)

    def test_each_kinds_entry_asks_for_its_cover_file(self):
        # From the inputs menu: the keys with the item each opens, the last
        # key, the cover file and the title of the diskette question. (The
        # orders and delivery notes lie under "1. Podklady pro fakturaci",
        # which the demo unit does not open.)
        invoices = [("1", "6. Externí data"), ("6", "3. Výpis faktur z diskety")]
        issued = [("2", "A. Externí data")]
        entries = [
            (invoices, "2", "DOFAKTUH.IDF", "Import #"),
            (invoices, "3", "DOFAKTUH.IDF", "Prohlížení diskety"),
            (issued + [("A", "2. Import"), ("2", "1. Import faktur")], "1", "FAKTURYH.IDF", "Import #"),
            (issued + [("A", "3. Výpis faktur z diskety")], "3", "FAKTURYH.IDF", "Prohlížení diskety"),
            ([("3", "3. Externí data"), ("3", "2. Import dokladů")], "2", "UHR", "Import #"),
            ([("4", "5. Prodejna"), ("5", "3. Externí data"), ("3", "2. Import prodejek")], "2", "PRODEJ_H.IDF",
             "Import #"),
            ([("5", "3. Externí data"), ("3", "2. Import dokladů")], "2", "DOK", "Import #"),
        ]
        for steps, last, cover, title in entries:
            with self.subTest(item=steps[-1][1], cover=cover):
                t = start_program(PROGRAM, self.units["B"])
                try:
                    for key, item in steps:
                        t.press_until(key, lambda ls, i=item: has(ls, i), item)
                    t.send_keys(last)
                    lines = t.wait_for("Vložena nesprávná disketa")
                    self.assertTrue(has(lines, cover), t.framed(lines))
                    t.send_keys("Enter")
                    lines = t.wait_for("vložte disketu")
                    self.assertTrue(has(lines, title), t.framed(lines))
                    t.send_keys("n")
                    t.wait_until(lambda ls: not has(ls, "vložte disketu"), "the question gone")
                finally:
                    t.close()

if __name__ == "__main__":
    PROGRAM, DEMO, TRADE_INVOICES, INSTALL_SWITCH = (os.path.abspath(a) for a in sys.argv[1:5])
    documents.PROGRAM, documents.DEMO = PROGRAM, DEMO
    bank.DemoUnitTest.PROGRAM, bank.DemoUnitTest.DEMO = PROGRAM, DEMO
    received.PROGRAM = PROGRAM
    del sys.argv[1:5]
    unittest.main()
