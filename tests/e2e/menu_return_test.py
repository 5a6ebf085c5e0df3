"""End-to-end test of where the main menu comes back in the real program:
after a command it stands on the item chosen, its hint on the last row and
its submenus open (an output code of the print-output settings, whose
"Kód" submenu closes on the slot's "2. Výstupní kód"; the chooser of EU
goods movement left with Esc; the change of the current user); the
operating-system shell (command 823) says in the terminal how to come back,
and "exit" brings the menu back at its item.

    python3 menu_return_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, start_program  # noqa: E402
import unittest  # noqa: E402


def has(lines, text):
    return any(text in l for l in lines)


CURSOR_BG, DISABLED_FG = 2, 8


def item(t, text):
    """(the menu's cursor stands on it, it is enabled) for the item shown
    with the text."""
    cells = t.cells()
    for r, line in enumerate(t.screen()):
        c = line.find(text)
        if c >= 0:
            row = cells[r][c:c + len(text)]
            return (all(bg == CURSOR_BG for _, _, bg in row),
                    any(fg != DISABLED_FG for ch, fg, _ in row if not ch.isspace()))
    return None


class MenuReturn(DemoUnitTest):
    prefix = "orb_e2e_menu_return_"

    def open_settings(self, t, *keys):
        """Nastavení from the bar (the menu starts on Vstupy), then keys."""
        t.send_keys("Right", "Right", "Right", "Right")
        t.wait_for("1. Období")
        for k in keys:
            t.send_keys(k)

    def back_at(self, t, hint, *shown):
        """The menu waits again on the item whose hint is on the last row,
        with the boxes of its path on the screen."""
        return t.wait_until(lambda ls: ls[-1].strip() == hint and all(has(ls, s) for s in shown),
                            "the menu at the item of %r" % hint)

    def leave(self, t, box):
        """Esc closes the pull-down holding that item."""
        t.send_keys("Escape")
        t.wait_until(lambda ls: not has(ls, box), "the pull-down of %r closed" % box)

    def test_the_menu_comes_back_at_the_item_chosen(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            # Nastavení, Konfigurace, Technické vybavení, Tiskárna, Nastavení
            # výstupů, LPT1, Výstupní kód: the code box, then Kamenický.
            self.open_settings(t, "2", "1", "1", "3")
            t.wait_for("Nastavení výstupů tisku")
            t.send_keys("1")
            t.wait_for("1. Definiční soubor")
            t.send_keys("2")
            t.wait_for("2. Kamenický")
            t.send_keys("2")
            lines = t.wait_until(lambda ls: has(ls, "(Kamenický)»") and not has(ls, "2. Kamenický"),
                                 "the slot's items without the code box")
            self.assertTrue(has(lines, "2. Výstupní kód"), t.framed(lines))
            # Esc twice leaves the dialog: the main menu stands on its item.
            t.send_keys("Escape")
            t.wait_until(lambda ls: has(ls, "4. Soubor") and not has(ls, "1. Definiční soubor"), "the dialog's top")
            t.send_keys("Escape")
            self.back_at(t, "", "3. Nastavení výstupů", "1. Tiskárna", "1. Technické vybavení")
            # Up to the Nastavení menu, then along the bar to Výstupy: the
            # chooser of EU goods movement left with Esc.
            for box in ("1. Počet řádků na stránku", "1. Tiskárna", "1. Technické vybavení"):
                self.leave(t, box)
            t.send_keys("Left", "Left", "Left")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("1")
            t.wait_for("1. Uzávěrka za")
            t.send_keys("4")
            t.wait_for("Pořízení zboží z jiného členského státu EU")
            t.send_keys("Escape")
            self.back_at(t, "Pořízení zboží (1), dodání zboží (2): ostatní členské státy Evropské unie",
                         "4. Pohyb zboží [tuzemsko <--> EU]", "1. Daň z přidané hodnoty")
            # The change of the current user: Nastavení, Uživatel, Přístupová
            # práva, Změna aktuálního uživatele.
            self.leave(t, "1. Uzávěrka za")
            t.send_keys("Right", "Right", "Right")
            t.wait_for("1. Období")
            t.send_keys("3")
            t.wait_for("1. Nastavení uživatele")
            t.send_keys("2")
            t.wait_for("1. Uživatelé systému")
            t.send_keys("2")
            self.back_at(t, "Změna přístupových práv bez ukončení práce s programem",
                         "2. Změna aktuálního uživatele", "1. Uživatelé systému")
        finally:
            t.close()

    def test_the_asset_closing_cancelled_keeps_its_item(self):
        # Vstupy, 8. Majetek, 5. Uzávěrka, 2. Zrušení uzávěrky období: the
        # month before has no opening state, so the recalculation refuses;
        # the period read on the way leaves the closing access as stored,
        # and the menu comes back on the item, still enabled.
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("8")
            t.wait_for("5. Uzávěrka")
            t.send_keys("5")
            t.wait_for("2. Zrušení uzávěrky období")
            t.send_keys("2")
            t.wait_for("Zrušit příznak uzávěrky za")
            t.send_keys("F2")
            t.wait_for("neexistuje počáteční stav")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not has(ls, "neexistuje počáteční stav") and has(ls, "3. Stav zpracování roku"),
                         "the menu again")
            t.wait_until(lambda ls: item(t, "2. Zrušení uzávěrky období") == (True, True),
                         "the cursor on the enabled item 2")
            self.assertEqual(item(t, "1. Uzavření období"), (False, True), t.framed(t.screen()))
        finally:
            t.close()

    def switch_ledger(self, t, was, now):
        """From Účetnictví: 1. Parametry zpracování, 1. Aktualizace
        matričních souborů, its first switch chosen, back to Účetnictví."""
        switch = "1. Hlavní kniha, výsledovka za podnik·········  "
        t.send_keys("1")
        t.wait_for("1. Aktualizace matričních souborů")
        t.send_keys("1")
        t.wait_for(switch + was)
        t.send_keys("1")
        t.wait_for(switch + now)
        self.leave(t, switch)
        self.leave(t, "1. Aktualizace matričních souborů")

    def test_the_general_ledger_settings_follow_their_switch(self):
        # Nastavení, 2. Konfigurace, 2. Programové vybavení, 6. Účetnictví:
        # "2. Hlavní kniha" opens while "Hlavní kniha, výsledovka za podnik"
        # (1. Parametry zpracování, 1. Aktualizace matričních souborů) is on;
        # its "1. Pořizování a oprava" comes back on its item.
        t = start_program(self.PROGRAM, self.unit)
        try:
            self.open_settings(t, "2")
            t.wait_for("2. Programové vybavení")
            t.send_keys("2")
            t.wait_for("6. Účetnictví")
            t.send_keys("6")
            t.wait_for("2. Hlavní kniha")
            t.send_keys("2")
            t.wait_for("1. Pořizování a oprava")
            t.send_keys("1")
            t.wait_for("Chcete importovat data ?")
            t.send_keys("Escape")
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not has(ls, "Chcete") and item(t, "1. Pořizování a oprava") == (True, True),
                         "the menu on 1. Pořizování a oprava")
            self.leave(t, "1. Pořizování a oprava")
            # The switch off: the item is disabled and does not open.
            self.switch_ledger(t, "[X]", "[ ]")
            t.wait_until(lambda ls: item(t, "2. Hlavní kniha") == (False, False), "2. Hlavní kniha disabled")
            t.send_keys("2")
            t.wait_until(lambda ls: item(t, "1. Parametry zpracování") == (True, True), "the cursor kept")
            self.assertFalse(has(t.screen(), "1. Pořizování a oprava"), t.framed(t.screen()))
            # On again: it opens.
            self.switch_ledger(t, "[ ]", "[X]")
            t.wait_until(lambda ls: item(t, "2. Hlavní kniha") == (False, True), "2. Hlavní kniha enabled")
            t.send_keys("2")
            t.wait_for("1. Pořizování a oprava")
        finally:
            t.close()

    def test_user_settings_open_the_firm_identity_and_escape_leaves_it(self):
        # Nastavení, 3. Uživatel, 1. Nastavení uživatele: the firm's identity
        # dialog; Esc leaves it and the menu waits on the item.
        t = start_program(self.PROGRAM, self.unit)
        try:
            self.open_settings(t, "3")
            t.wait_for("1. Nastavení uživatele")
            t.send_keys("1")
            lines = t.wait_until(lambda ls: has(ls, "Identifikace firmy") and has(ls, "Název firmy :"),
                                 "the identity dialog")
            self.assertTrue(has(lines, "Místo registrace :"), t.framed(lines))
            t.send_keys("Escape")
            lines = self.back_at(t, "", "1. Nastavení uživatele", "2. Přístupová práva")
            self.assertFalse(has(lines, "Identifikace firmy"), t.framed(lines))
        finally:
            t.close()

    def test_the_shell_says_how_to_come_back(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("Left", "Left")
            t.wait_for("B. Operační systém")
            t.send_keys("b")
            t.wait_for("Návrat do programu příkazem exit.")
            t.send_text("exit")
            t.send_keys("Enter")
            t.wait_until(lambda ls: has(ls, "B. Operační systém") and has(ls, "I. Konec práce"), "the menu again")
        finally:
            t.close()


if __name__ == "__main__":
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
