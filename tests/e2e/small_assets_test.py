"""End-to-end test of the small-asset edition /DKP in tmux: with two cards
put in by the fixture maker (one held, one disposed) and DKP.INS saying
"Pořizovat změny přes stav" Ne, command 248 ("1. Stav drobného majetku")
lists the held card only, and its form (F4) takes no typed key; with
"Ano" its F3 and F5 make no card and leave the list to Esc; with the
small-asset period a month before the accounting period the same command
shows "Kolize období" naming both periods.

    python3 small_assets_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_small_asset_fixture
"""

import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entry_steps import back_to_hint  # noqa: E402
from dkp_steps import start_dkp  # noqa: E402
from orb_stations import DemoUnitTest, run_tests  # noqa: E402

FIXTURE = sys.argv.pop(3) if len(sys.argv) > 3 else None
CARD_LENGTH = 294


class SmallAssets(DemoUnitTest):
    prefix = "orb_e2e_dkp_"

    def setUp(self):
        super().setUp()
        today = datetime.date.today()  # the demo unit's period is the month of today
        self.period = "%02d-%02d" % (today.month, today.year % 100)
        before = (today.month - 2) % 12 + 1
        self.before = "%02d-%02d" % (before, (today.year - (1 if today.month == 1 else 0)) % 100)
        self.cards = os.path.join(self.unit, "DKP", "DM_MAT%02d.DAT" % (today.year % 100))

    def start(self):
        return start_dkp(self.PROGRAM, self.unit)

    def open_register(self, t):
        t.press_until("Enter", lambda ls: any("1. Stav drobného majetku" in l for l in ls), "the inputs")
        t.send_keys("1")

    @staticmethod
    def leave_and_end(t):
        """Esc sent: the list left, and the program ended with Alt+X."""
        t.wait_until(lambda ls: not any("Stav drobného majetku" in l and "═" in l for l in ls), "the list left")
        t.send_keys("M-x")
        t.wait_dead(timeout=20)

    def stored_cards(self):
        """(inventory number, name) of each live card, as stored bytes (the
        data file's first slot is its header)."""
        with open(self.cards, "rb") as f:
            data = f.read()
        cards = []
        for at in range(CARD_LENGTH, len(data) - CARD_LENGTH + 1, CARD_LENGTH):
            record = data[at:at + CARD_LENGTH]
            if record[:4] == b"\0\0\0\0":
                cards.append((record[13:13 + record[12]], record[22:22 + record[21]].rstrip()))
        return sorted(cards)

    def test_the_register_lists_the_held_cards_and_its_form_is_read_only(self):
        subprocess.run([FIXTURE, self.unit, self.period, self.period, "Ne"], check=True, timeout=30)
        t = self.start()
        try:
            self.open_register(t)
            lines = t.wait_until(lambda ls: any("Stav drobného majetku" in l for l in ls)
                                 and any("Inventární číslo :" in l for l in ls)
                                 and any("Židle" in l for l in ls)
                                 and any("F4-Prohlížení" in l for l in ls), "the card register")
            screen = "\n".join(lines)
            self.assertIn("INV.ČÍSLO DRUH NÁZEV POLOŽKY", screen, t.framed(lines))
            self.assertNotIn("Lampa", screen, t.framed(lines))
            # A view-only register offers no new card.
            self.assertNotIn("F3-Nový", screen, t.framed(lines))
            t.send_keys("F4")
            t.wait_for("F2-Ulož")
            t.send_keys("9", "9", "Down", "X", "X")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: not any("F2-Ulož" in l for l in ls)
                                 and any("Židle" in l for l in ls), "the form left")
            screen = "\n".join(lines)
            self.assertNotIn("XXidle", screen, t.framed(lines))
            self.assertNotIn("XŽidle", screen, t.framed(lines))
            t.send_keys("Escape")
            self.leave_and_end(t)
        finally:
            t.close()
        # Nothing typed reached the cards ("Ž" is byte 92h in Kamenický).
        self.assertEqual(self.stored_cards(), [(b"       1", b"\x92idle"), (b"       2", b"Lampa")])

    def test_new_and_copy_keys_of_the_register_change_nothing(self):
        # Changes through the state allowed; new cards come from movement
        # documents only, so the hint line offers no F3: F3 and F5 do nothing
        # and the list goes on reading keys, so Esc leaves it.
        subprocess.run([FIXTURE, self.unit, self.period, self.period, "Ano"], check=True, timeout=30)
        t = self.start()
        try:
            self.open_register(t)
            lines = t.wait_until(lambda ls: any("Židle" in l for l in ls) and any("F4-Oprava" in l for l in ls),
                                 "the card register")
            self.assertNotIn("F3-Nový", "\n".join(lines), t.framed(lines))
            t.send_keys("F3")
            t.send_keys("F5")
            t.send_keys("Escape")
            self.leave_and_end(t)
        finally:
            t.close()
        self.assertEqual(self.stored_cards(), [(b"       1", b"\x92idle"), (b"       2", b"Lampa")])

    def test_the_settings_dialog_writes_dkp_ins(self):
        # No fixture: the start creates DKP.INS (version 1000), memory reads 1062.
        t = self.start()
        try:
            t.press_until("Enter", lambda ls: any("1. Stav drobného majetku" in l for l in ls), "the inputs")
            for first_item in ("1. Sestavy", "1. Fakturační", "1. Zálohování dat", "2. Konfigurace"):
                t.press_until("Right", lambda ls, f=first_item: any(f in l for l in ls), "the pull-down " + first_item)
            t.send_keys("2")
            t.wait_for("2. Programové vybavení")
            t.send_keys("2")
            t.wait_for("1. Nastavení")
            t.send_keys("1")
            lines = t.wait_until(lambda ls: any("Drobný majetek - nastavení provozu" in l for l in ls)
                                 and any("Drobný majetek 62" in l for l in ls), "the dialog")
            screen = "\n".join(lines)
            self.assertIn("Pořizovat změny přes stav···[Ano]", screen, t.framed(lines))
            self.assertIn("Povolit přístup k uzávěrce  [Ano]", screen, t.framed(lines))
            back_to_hint(t, "Pořízení změn přes stav drobného majetku", tries=40, timeout=1.0)
            t.send_keys("Space")
            t.wait_for("Pořizovat změny přes stav···[Ne ]")
            t.send_keys("F2")
            t.wait_until(lambda ls: not any("nastavení provozu" in l for l in ls), "the dialog closed")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        with open(os.path.join(self.unit, "DKP", "DKP.INS"), "rb") as f:
            record = f.read()
        self.assertEqual(len(record), 64)
        self.assertEqual(record[0] | record[1] << 8, 1062)
        self.assertEqual((record[2], record[7]), (1, 0))

    def test_a_later_accounting_period_is_a_collision(self):
        subprocess.run([FIXTURE, self.unit, self.period, self.before, "Ano"], check=True, timeout=30)
        t = self.start()
        try:
            self.open_register(t)
            lines = t.wait_until(lambda ls: any("Kolize období" in l for l in ls)
                                 and any("Beru na vědomí" in l for l in ls), "the collision box")
            screen = " ".join(l.strip("│▒ █") for l in lines)
            self.assertIn("Aktuální účetní období [%s]" % self.period, screen, t.framed(lines))
            self.assertIn("evidenci drobného majetku [%s]." % self.before, screen, t.framed(lines))
            self.assertIn("lze pracovat se soubory", screen, t.framed(lines))
            self.assertIn("do období [%s]." % self.before, screen, t.framed(lines))
            t.press_until("Enter", lambda ls: not any("Kolize období" in l for l in ls), "the box closed")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
