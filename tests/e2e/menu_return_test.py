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
