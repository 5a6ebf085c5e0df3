"""End-to-end test of the account sets in tmux: command 424 from the menu
lists the 32 sets of a fresh unit, refuses a wrong definition with "Chyba v
zadání množiny", stores a right one (the file holds it) and shows it again;
its F3 and F5 make no set and Esc leaves it; the users list's warehouse
field refuses and takes sets with the same check.

    python3 account_sets_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

REFUSED = "Chyba v zadání množiny"


class AccountSets(DemoUnitTest):
    prefix = "orb_e2e_sets_"

    def started(self):
        return start_program(self.PROGRAM, self.unit)

    @staticmethod
    def open_list(t):
        """Číselníky, 2. Účtové, 2. Množiny účtů: the list's screen."""
        t.send_keys("Right")
        t.wait_for("1. Daň z přidané hodnoty")
        t.send_keys("Right")
        t.wait_for("2. Účtové")
        t.send_keys("2")
        t.wait_for("2. Množiny účtů")
        t.send_keys("2")
        return t.wait_for("KÓD POPIS MNOŽINY")

    @staticmethod
    def retype(t, text):
        """Replaces the text of the field under the cursor."""
        t.send_keys("End")
        t.send_keys(*(["BSpace"] * 12))
        t.send_text(text)
        t.send_keys("Enter")

    @staticmethod
    def acknowledge(t):
        t.send_keys("Enter")
        t.wait_until(lambda ls: not any(REFUSED in l for l in ls), "the warning closed")

    def test_command_424_checks_the_definitions_it_stores(self):
        t = self.started()
        try:
            lines = self.open_list(t)
            screen = "\n".join(lines)
            for row in ("   1 Rozvahové účty", "   2 Aktívní účty", "  11 Náklady"):
                self.assertIn(row, screen, t.framed(lines))
            self.assertIn(" Množiny účtů ", lines[2], t.framed(lines))
            # Set 1 in the form; its second part gets a wrong set first.
            t.send_keys("F4")
            lines = t.wait_for("Výběr účtů")
            self.assertIn("Rozvahové účty", "\n".join(lines), t.framed(lines))
            t.send_keys("Down")
            self.retype(t, "311,x12")
            lines = t.wait_for(REFUSED)
            self.assertIn("311,x12", "\n".join(lines), t.framed(lines))
            self.acknowledge(t)
            self.retype(t, "311,345")
            t.send_keys("F2")
            t.wait_for("F4-Oprava")
            # CIS_KONT, or CI<yy>KONT while the year's own account lists apply
            names = [n for n in os.listdir(self.unit)
                     if n.startswith("CI") and n.endswith("KONT.DAT") and len(n) == 12]
            self.assertEqual(len(names), 1, names)
            with open(os.path.join(self.unit, names[0]), "rb") as f:
                data = f.read()
            self.assertIn(b"311,345" + b" " * 43, data)
            # The form shows the stored parts again.
            t.send_keys("F4")
            lines = t.wait_for("Výběr účtů")
            screen = "\n".join(lines)
            self.assertIn("0..4", screen, t.framed(lines))
            self.assertIn("311,345", screen, t.framed(lines))
        finally:
            t.close()

    def test_the_list_makes_no_new_set_and_esc_leaves_it(self):
        # The 32 sets are fixed: F3 and F5 do nothing, the list goes on
        # reading keys, and Esc brings the menu back on its item.
        t = self.started()
        try:
            self.open_list(t)
            t.send_keys("F3")
            t.send_keys("F5")
            t.send_keys("Down")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("KÓD POPIS MNOŽINY" in l for l in ls)
                         and any("2. Množiny účtů" in l for l in ls) and any("Tab-Hist" in l for l in ls[-2:]),
                         "the menu again")
            self.assertFalse(any("Množina účtů " in l for l in t.screen()), t.framed(t.screen()))
        finally:
            t.close()

    def test_warehouse_field_of_the_users_list_uses_the_same_check(self):
        t = self.started()
        try:
            for _ in range(4):
                t.send_keys("Right")
            t.wait_for("3. Uživatel")
            t.send_keys("3")
            t.wait_for("2. Přístupová práva")
            t.send_keys("2")
            t.wait_for("1. Uživatelé systému")
            t.send_keys("1")
            t.wait_for("Heslo správce")
            t.send_text("000000")
            t.send_keys("Enter")
            # The empty users file offers new records ("Ano").
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Chcete pořizovat" in l for l in ls), "the question closed")
            t.wait_for("Číselný kód 1..999999")
            t.send_text("12")
            t.send_keys("Enter")
            t.wait_for("Jméno uživatele")
            t.send_text("Novak")
            t.send_keys("Enter")
            t.wait_for("Množina povolených skladů")
            self.retype(t, "1..5,x")
            lines = t.wait_for(REFUSED)
            self.assertIn("1..5,x", "\n".join(lines), t.framed(lines))
            self.acknowledge(t)
            self.retype(t, "1..5,7")
            lines = t.wait_for("seznam přístupových práv uživatele")
            self.assertIn("Sklady :  1..5,7", "\n".join(lines), t.framed(lines))
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
