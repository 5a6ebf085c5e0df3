"""End-to-end test of the stock service menu in tmux: on a unit whose card
of item 1 opens the year with 11 pieces worth 122.48 (stock_fixture), an
issue of 4 pieces is entered and saved through command 126 (Vstupy,
7. Zásoby, 2. Pohyb zásob); the check of the stock files (7. Servis,
1. Kontrola souborů zásob) replays the card from its opening state through
the stored issue and reports the run as clean; a card value spoiled on
disk is then found by the check (error (01) in the protocol shown in the
viewer) and put right by the repair (2. Oprava souborů zásob): the card
holds 7 pieces again at the value the replay gives, and the next check is
clean. Between the two, the repair of the cards' update order runs
behind the administrator's password and puts the card in date order.

    python3 stock_checks_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/stock_fixture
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
import record_bytes  # noqa: E402
from orb_stations import start_program  # noqa: E402
from tmux_driver import TmuxSession  # noqa: E402
from stock_movements_test import header_kind, line, open_movements  # noqa: E402

PROGRAM = DEMO = FIXTURE = None

STOCK_ITEM_LENGTH = 1024
CLEAN = "Kontrola souborů zásob proběhla bez závad."


def real48_bytes(value):
    """The 6-byte real of a value (sign, 39-bit mantissa, exponent + 129)."""
    if value == 0:
        return bytes(6)
    import math
    m, e = math.frexp(abs(value))  # value = m * 2**e, 0.5 <= m < 1
    mantissa = int(round((m * 2 - 1) * (1 << 39)))
    exponent = e + 128
    word = (mantissa << 8) | exponent
    if value < 0:
        word |= 1 << 47
    return word.to_bytes(6, "little")


def service_menu(t):
    """Zásoby, 7. Servis, unless its menu is open still."""
    lines = t.wait_until(lambda ls: any("7. Servis" in l or "1. Kontrola souborů zásob" in l for l in ls),
                         "the stock menu or its service menu")
    if not any("1. Kontrola souborů zásob" in l for l in lines):
        t.send_keys("7")
        t.wait_for("1. Kontrola souborů zásob")


def service(t, key, title):
    """The service menu and the command's key; its dialog (title) opens."""
    service_menu(t)
    t.send_keys(key)
    t.wait_until(lambda ls: any(title in l for l in ls) and any("Stav zásob -> pohyb zásob" in l for l in ls),
                 "the options of " + title)


def start_again(unit):
    """The program started a second time in the unit: it comes back to the
    command it was left in (the movement documents), which Esc leaves for
    the stock menu."""
    t = TmuxSession([PROGRAM], cols=80, rows=25, cwd=unit, env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=60.0)
    t.start()
    lines = t.wait_until(lambda ls: any("Doklady pohybu zásob" in l for l in ls) or
                         any("7. Servis" in l for l in ls), "the documents list or the stock menu")
    if any("Doklady pohybu zásob" in l for l in lines):
        t.send_keys("Escape")
    return t


class StockChecksTest(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_stock_checks_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        subprocess.run([FIXTURE, self.unit, "11", "122.48"], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def items_file(self):
        found = glob.glob(os.path.join(self.unit, "SK_MAT*.DAT"))
        self.assertEqual(len(found), 1)
        return found[0]

    def card(self):
        items = record_bytes.live_records(self.items_file(), STOCK_ITEM_LENGTH)
        self.assertEqual(len(items), 1)
        return items[0]

    def spoil_card_value(self, value):
        """Writes the card's AKTUHODNOT (offset 98) in the data file."""
        path = self.items_file()
        with open(path, "rb") as f:
            data = bytearray(f.read())
        card = self.card()
        at = data.find(card)
        self.assertGreater(at, 0)
        data[at + 98:at + 104] = real48_bytes(value)
        with open(path, "wb") as f:
            f.write(data)

    def test_issue_check_spoiled_card_repair(self):
        t = start_program(PROGRAM, self.unit)
        try:
            open_movements(t)
            header_kind(t, "50", "Výdej")
            line(t, 1, "4")
            t.send_keys("Escape")
            t.wait_for("F3-Nový řádek")
            t.send_keys("F2")
            t.wait_until(lambda ls: any("[Řádky : 0]" in l for l in ls), "a new document")
            t.send_keys("Escape")
            t.wait_for("Doklady pohybu zásob")
            t.send_keys("Escape")
            t.wait_for("2. Pohyb zásob")
            # The check: Start on the options, the clean report.
            service(t, "1", "Kontrola souborů zásob")
            t.send_keys("Enter")
            t.wait_for(CLEAN)
            t.send_keys("Enter")
            # The repair of the update order (7. Oprava skladových karet)
            # behind the administrator's password: its warning, its
            # question answered "Ano", one card put in date order.
            service_menu(t)
            t.send_keys("7")
            t.wait_for("Heslo správce")
            t.send_text("000000")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Tato akce může změnit průměrnou cenu" in l for l in ls) and
                         any("Beru na vědomí" in l for l in ls), "the warning")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Pokračovat v akci ?" in l for l in ls) and
                         any("► Ne ◄" in l for l in ls), "the question")
            t.send_keys("Left")
            t.send_keys("Enter")
            t.wait_for("Bylo opraveno celkem [1] záznamů.")
            t.send_keys("Enter")
        finally:
            t.close()
        card = self.card()
        self.assertAlmostEqual(record_bytes.real48(card[86:92]), 7.0, places=6)
        replayed = record_bytes.real48(card[98:104])
        self.assertEqual(int.from_bytes(card[280:284], "little"), 1)
        # A spoiled value: the check shows (01), the repair puts it right.
        self.spoil_card_value(replayed + 10)
        t = start_again(self.unit)
        try:
            service(t, "1", "Kontrola souborů zásob")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("(01) - chybný aktuální stav." in l for l in ls) and
                         any("Z dokladů" in l for l in ls), "the protocol with (01)")
            t.send_keys("Escape")
            service(t, "2", "Oprava souborů zásob")
            t.send_keys("Enter")
            # The repair rewrites the card from its lines and has nothing
            # left to report.
            t.wait_for("Oprava souborů zásob proběhla bez závad.")
            t.send_keys("Enter")
            service(t, "1", "Kontrola souborů zásob")
            t.send_keys("Enter")
            t.wait_for(CLEAN)
            t.send_keys("Enter")
        finally:
            t.close()
        card = self.card()
        self.assertAlmostEqual(record_bytes.real48(card[98:104]), replayed, places=6)
        self.assertAlmostEqual(record_bytes.real48(card[86:92]), 7.0, places=6)


if __name__ == "__main__":
    PROGRAM, DEMO, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
