"""End-to-end test of the asset movement kinds in tmux, in the edition /MAJ:
Číselníky, 4. Majetku, 2. Druhy pohybu opens the empty list of the kinds,
which offers new records; a kind of type 1 ("Příjem") entered in the form
under the list is saved (MA_DRPO.DAT holds its record: the number
right-aligned in two places, the name padded to 35, the type and the default
access flags of a receipt of a kind 01..09) and shown in the list.

    python3 asset_movement_kinds_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_menus import open_empty_asset_code_list  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402


class AssetMovementKinds(DemoUnitTest):
    prefix = "orb_e2e_asset_kinds_"

    def start(self):
        return start_asset_edition(self.PROGRAM, self.unit)

    def test_a_kind_is_entered_saved_and_listed(self):
        t = self.start()
        try:
            open_empty_asset_code_list(t, "2", "2. Druhy pohybu")
            lines = t.wait_until(lambda ls: any("Číslo druhu pohybu [ 1]" in l for l in ls)
                                 and any("Číslo druhu pohybu [01..99]" in l for l in ls), "the new kind")
            t.send_keys("Enter")
            t.wait_for("Název druhu pohybu")
            t.send_text("Nákup strojů")
            t.send_keys("Enter")
            t.wait_for("Typ pohybu")
            t.send_text("1")  # the one-digit field moves on by itself
            lines = t.wait_until(lambda ls: any("Příjem" in l for l in ls)
                                 and any("Účtovat jako druhu pohybu [01..99]" in l for l in ls), "the type text")
            self.assertTrue(any("Účtovat jako DP    [ 1]" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_for("Povolení nebo zakázání přístupu k položkám karty")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("     1  Nákup strojů" + " " * 33 + " 1" in l for l in ls), "the kind in the list")
            self.assertTrue(any("ČÍSLO  NÁZEV DRUHU POHYBU" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Číslo druhu pohybu [01..99]" in l for l in ls),
                         "the next new record left")
        finally:
            t.close()
        names = glob.glob(os.path.join(self.unit, "**", "MA_DRPO.DAT"), recursive=True)
        self.assertEqual(len(names), 1, names)
        with open(names[0], "rb") as f:
            data = f.read()
        at = data.find(b"\x02 1\x23")
        self.assertGreaterEqual(at, 0, data[:600])
        record = data[at - 5:at - 5 + 258]
        self.assertEqual(record[4], 6)
        self.assertEqual(record[44], 1)
        # A receipt of kind 01..09: Faktura read only, Odpisová skupina editable, CZ-CC read only.
        self.assertEqual(record[51], 1)
        self.assertEqual(record[54], 0)
        self.assertEqual(record[110], 1)
        self.assertEqual(record[99:102], b"\x02 1")


if __name__ == "__main__":
    run_tests()
