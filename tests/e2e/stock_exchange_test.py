"""End-to-end test of the stock's dBASE exchange in tmux: on a unit whose
card of item 1 in store 1 opens the year with 11 pieces worth 122.48
(stock_fixture), SK_POH.DBF and SK_POR.DBF written by another program
(python3-dbf) hold receipt 900 of 5 pieces worth 50.00. The import of
movements (Vstupy, 7. Zásoby, 5. Externí data, 6. Export a import v DBF
tvaru, 2. Import pohybů v DBF tvaru) books it through the movement engine
and shows its protocol in the viewer; the export of the stock state (3.
Export stavu  v DBF tvaru) then writes MAT.DBF, where python3-dbfread finds
the card at 16 pieces worth 172.48 and the document in the movement files.

    python3 stock_exchange_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/stock_fixture
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import start_program  # noqa: E402
from report_columns import read_dbf  # noqa: E402

PROGRAM = DEMO = FIXTURE = None
HERE = os.path.dirname(os.path.abspath(__file__))


def dbf_menu(t):
    """Zásoby, 5. Externí data, 6. Export a import v DBF tvaru, from the
    main menu, or the menu itself when a command left it open."""
    lines = t.wait_until(lambda ls: any("7. Zásoby" in l for l in ls) or
                         any("3. Export stavu  v DBF tvaru" in l for l in ls), "the inputs menu or the DBF menu")
    if any("3. Export stavu  v DBF tvaru" in l for l in lines):
        return
    if not any("5. Externí data" in l for l in lines):
        t.send_keys("7")
        t.wait_for("5. Externí data")
    t.send_keys("5")
    t.wait_for("6. Export a import v DBF tvaru")
    t.send_keys("6")
    t.wait_for("2. Import pohybů v DBF tvaru")


class StockExchangeTest(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_stock_exchange_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        subprocess.run([FIXTURE, self.unit, "11", "122.48"], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "..", "stock", "fixtures", "movement_dbf_write.py"),
                        self.unit, "--item=1", "900=1:10:5:10:50"], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def test_movements_imported_from_dbf_reach_the_card_and_the_exported_state(self):
        t = start_program(PROGRAM, self.unit)
        try:
            dbf_menu(t)
            t.send_keys("2")
            t.wait_until(lambda ls: any("SK_POH.DBF" in l for l in ls) and any("Hledat" in l for l in ls),
                         "the exchange dialog of the movements")
            t.send_keys("F2")
            # The protocol of the booking: the new document and the file's.
            lines = t.wait_until(lambda ls: any("protokol zpracování." in l for l in ls) and
                                 any("   900    900" in l for l in ls), "the protocol in the viewer")
            self.assertFalse(any("[!] Chyba [!]" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            dbf_menu(t)
            t.send_keys("3")
            t.wait_until(lambda ls: any("MAT.DBF" in l for l in ls) and any("Hledat" in l for l in ls),
                         "the exchange dialog of the stock state")
            t.send_keys("F2")
            t.wait_for("MAT.DBF (1)")
            t.send_keys("Enter")
            t.wait_for("4. Import stavu  v DBF tvaru")
        finally:
            t.close()
        rows = read_dbf(os.path.join(self.unit, "MAT.DBF"))
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0]["SKLAD"], "1")
        self.assertEqual(float(rows[0]["AKTUMNOZS"]), 16.0)
        self.assertEqual(float(rows[0]["AKTUHODNOT"]), 172.48)
        self.assertEqual(rows[0]["NAZEVPOL"], "Hřebíky")


if __name__ == "__main__":
    PROGRAM, DEMO, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
