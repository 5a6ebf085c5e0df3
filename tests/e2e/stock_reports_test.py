"""End-to-end test of the stock reports in tmux, continuing the path of the
movement documents (stock_movements_test): on a unit with warehouse 1, the
movement kinds 10 and 50 and stock item 1 (stock_fixture), the receipt of
10 pieces worth 100.00 and 5 worth 67.00 is entered in period 01-25 and the
issue of 4 pieces in 02-25 (Nastavení, 1. Období between them). Command 131
(Vstupy, 7. Zásoby, 4. Sestavy, 2. Pohyb zásob, 1. Obratová soupiska zásob)
for 02-25 shows in the viewer and writes SK_OBRAT with the period's list
extension in the list folder: the item line with the opening 15.000 /
167.00, the receipts 0.000 / 0.00, the issues 4.000 / 44.52 and the balance
11.000 / 122.48; the group line and the total carry the same sums. Command
129 (4. Sestavy, 1. Stav zásob) for 02-25 gives the year opening 0 / 0.00,
the end 11.000 / 122.48 and the price 11.13. Command 127 (3. Skladové karty)
shows the item with its three movements in update order, the issue of 4
negated; F6 browses them alone (F5 shows a line in its form) and F5 on the
cards shows the item's card.

    python3 stock_reports_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/stock_fixture
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import start_program  # noqa: E402
from stock_movements_test import header_kind, hint, line  # noqa: E402
from tmux_driver import TmuxSession  # noqa: E402

PROGRAM = DEMO = FIXTURE = None



def sums(*pairs):
    """The number columns: quantities in ten digit places with the unit's two
    quantity decimals, values by "#########.##"."""
    return " ".join(("%.2f" % q).rjust(11) + " " + ("%.2f" % v).rjust(12) for q, v in pairs)


# Opening 15 / 167.00, receipts 0 / 0.00, issues 4 / 44.52, balance 11 / 122.48.
SUMS = sums((15, 167.00), (0, 0), (4, 44.52), (11, 122.48))


def finish(t):
    """Alt+X, then the end (a box shown on the way is acknowledged)."""
    t.send_keys("M-x")
    deadline = time.monotonic() + 60
    while not t.pane_dead():
        lines = t.screen()
        if any("Beru na vědomí" in l for l in lines):
            t.send_keys("Enter")
            t.wait_until(lambda ls: ls != lines, "the box acknowledged")
        if time.monotonic() > deadline:
            t.wait_dead(timeout=0.1)
        time.sleep(0.05)


def no_pull_down(lines):
    return not any(item in l for l in lines for item in ("1. Přijaté faktury", "1. Období", "1. Stav zásob"))


def close_pull_downs(t):
    for _ in range(4):
        if no_pull_down(t.screen()):
            return
        t.press_until("Escape", lambda ls: True, "a menu closed")
    t.wait_until(no_pull_down, "the menus closed")


def set_period(t, typed, shown):
    """Nastavení, 1. Období: the period typed and saved with F2; back to the
    inputs' pull-down."""
    close_pull_downs(t)
    for key in ("Right", "Right", "Right", "Right", "Down"):
        t.send_keys(key)
    t.wait_for("1. Období")
    t.send_keys("1")
    t.wait_for("Účetní období : ")
    t.send_text(typed)
    t.send_keys("F2")
    t.wait_until(lambda ls: "Období [%s]" % shown in ls[0], "the period " + shown)
    close_pull_downs(t)
    for key in ("Left", "Left", "Left", "Left", "Down"):
        t.send_keys(key)
    t.wait_for("1. Přijaté faktury")


def document(t, kind, name, lines):
    """A movement document of its lines, saved with F2; back to the menu."""
    t.send_keys("7")
    t.wait_for("2. Pohyb zásob")
    t.send_keys("2")
    shown = t.wait_until(lambda ls: any("Hlavička dokladu pohybu" in l or "F3-Nový" in l for l in ls),
                         "the editor or the documents list")
    if not any("Hlavička dokladu pohybu" in l for l in shown):
        t.send_keys("F3")
        t.wait_for("Hlavička dokladu pohybu")
    header_kind(t, kind, name)
    for number, (quantity, value) in enumerate(lines, 1):
        line(t, number, quantity, value)
    t.send_keys("Escape")
    t.wait_for("F3-Nový řádek")
    t.send_keys("F2")
    t.wait_until(lambda ls: any("[Řádky : 0]" in l for l in ls), "a new document")
    hint(t, "Číslo druhu pohybu")
    t.send_keys("Escape")
    t.wait_for("Doklady pohybu zásob")
    t.send_keys("Escape")
    t.wait_for("2. Pohyb zásob")


def report(t, keys, dialog, expected):
    """A report from the stock's reports menu: its dialog accepted with F2,
    the viewer until the expected text shows; the viewer's screen. The menu
    is left in the stock's movement reports."""
    for key in keys:
        t.send_keys(key)
    t.wait_until(lambda ls: any(dialog in l for l in ls) and any("Tisk" in l for l in ls), "the dialog " + dialog)
    t.send_keys("F2")
    lines = t.wait_until(lambda ls: any(expected in l for l in ls) and any("SK_OBRAT." in l for l in ls[-2:]),
                         "the list in the viewer")
    t.send_keys("Escape")

    def menu(ls):
        return not any("SK_OBRAT." in l for l in ls[-2:]) and any("1. Stav zásob" in l for l in ls)

    closed = t.wait_until(lambda ls: any("Stiskněte jakoukoliv klávesu" in l for l in ls) or menu(ls),
                          "the viewer closed")
    if any("Stiskněte jakoukoliv klávesu" in l for l in closed):
        t.send_keys("Enter")
        t.wait_until(menu, "the menu")
    return lines


class StockReportsTest(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_stock_reports_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def start(self):
        t = TmuxSession([PROGRAM], cols=80, rows=25, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                        timeout=60.0)
        t.start()
        t.wait_until(lambda ls: " Vstupy " in ls[1], "the menu bar")
        return t

    def test_the_turnover_list_and_the_map_of_stock_states_after_a_receipt_and_an_issue(self):
        # The unit's period 01-25, then its stock records in that year.
        t = start_program(PROGRAM, self.unit)
        try:
            set_period(t, "0125", "01-2025")
            finish(t)
        finally:
            t.close()
        subprocess.run([FIXTURE, self.unit], check=True, timeout=60, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        t = self.start()
        try:
            # The menu opens where it was left: the inputs' pull-down.
            t.wait_for("1. Přijaté faktury")
            document(t, "10", "Příjem", [("10", "100"), ("5", "67")])
            set_period(t, "0225", "02-2025")
            document(t, "50", "Výdej", [("4", None)])
            t.send_keys("4")
            t.wait_for("2. Pohyb zásob")
            lines = report(t, ["2", "1"], "Obratová soupiska zásob", "Celkem za sestavu")
            text = "\n".join(lines)
            self.assertIn("Hřebíky", text, t.framed(lines))
            lists = glob.glob(os.path.join(self.unit, "**", "SK_OBRAT.L*"), recursive=True)
            self.assertEqual(len(lists), 1, lists)
            with open(lists[0], "rb") as f:
                kam = [re.sub(rb"\^\d\d", b"", r) for r in f.read().split(b"\r\n")]
            # The item line and the warehouse's group line.
            item = [r for r in kam if r.startswith(b"     1 ")]
            self.assertEqual(len(item), 2, b"\n".join(kam))
            for r in item:
                self.assertTrue(r.rstrip().endswith(SUMS.encode()), r)
            total = [r for r in kam if b" Celkem za sestavu : " in r]
            self.assertEqual(len(total), 1)
            self.assertTrue(total[0].rstrip().endswith(SUMS.encode()), total[0])
            # Back to the reports' menu: 1. Stav zásob.
            t.press_until("Escape", lambda ls: not any("1. Obratová soupiska zásob" in l for l in ls),
                          "the reports' menu")
            lines = report(t, ["1"], "Mapa stavu zásob", "Celkem za sestavu")
            row = [l for l in lines if "Hřebíky" in l]
            self.assertEqual(len(row), 1, t.framed(lines))
            # The viewer shows the first 80 columns; the year opening 0 / 0.00,
            # the end 11 / 122.48 and the price 11.13 stand in the file.
            with open(lists[0], "rb") as f:
                kam = [re.sub(rb"\^\d\d", b"", r) for r in f.read().split(b"\r\n")]
            item = [r for r in kam if r.startswith(b"     1 100000000000000")]
            self.assertEqual(len(item), 1, b"\n".join(kam))
            self.assertIn((sums((0, 0), (11, 122.48)) + "       11.13 ").encode(), item[0])
            # Command 127 (7. Zásoby, 3. Skladové karty): the card with the
            # movements that updated it in their order, the issue negated.
            t.press_until("Escape", lambda ls: not any("3. Zaúčtování zásob" in l for l in ls), "the stock menu")
            t.send_keys("3")
            cards = t.wait_until(lambda ls: any(" Karty skladových položek " in l for l in ls)
                                 and any("-44,52" in l for l in ls), "the cards with their movements")
            self.assertTrue(any(" Doklady pohybu " in l for l in cards), t.framed(cards))
            moves = [l for l in cards if re.match(r"^.\s+[123] +\d+ \d\d\.\d\d\.\d\d (10|50) ", l)]
            self.assertEqual(len(moves), 3, t.framed(cards))
            self.assertIn("100,00", moves[0])
            self.assertIn("67,00", moves[1])
            self.assertIn("-4.00", moves[2])
            self.assertTrue(any("Hřebíky" in l for l in cards), t.framed(cards))
            # F6: the card's movements alone, F5 the current one in its line
            # form; F6 back to the cards, F5 the card itself, Esc out.
            t.send_keys("F6")
            t.wait_for("F6-Karty")
            t.send_keys("F5")
            form = t.wait_until(lambda ls: any(" Řádek dokladu " in l for l in ls), "the movement line")
            self.assertTrue(any("Hřebíky" in l for l in form), t.framed(form))
            t.press_until("Escape", lambda ls: not any(" Řádek dokladu " in l for l in ls), "the line closed")
            t.send_keys("F6")
            t.wait_for("F5-Stav")
            t.send_keys("F5")
            t.wait_for(" Skladová položka ")
            t.press_until("Escape", lambda ls: not any(" Skladová položka " in l for l in ls), "the card closed")
            t.wait_for("F5-Stav")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Karty skladových položek " in l for l in ls), "the cards closed")
        finally:
            t.close()


if __name__ == "__main__":
    PROGRAM, DEMO, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
