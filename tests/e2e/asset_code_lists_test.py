"""End-to-end test of the asset code lists in tmux, in the edition /MAJ:
Číselníky, 4. Majetku, 5. Umístění opens the empty list of the asset
locations, which offers new records; a location entered in the form under
the list is saved (MA_UMIS.DAT holds its record: the code right-aligned in
six places and the name padded to thirty), shown in the list, and printed
through the list's print command.

    python3 asset_code_lists_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_menus import open_empty_asset_code_list  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_asset_edition  # noqa: E402


class AssetCodeLists(DemoUnitTest):
    prefix = "orb_e2e_asset_lists_"

    def start(self):
        return start_asset_edition(self.PROGRAM, self.unit)

    def test_a_location_is_entered_saved_listed_and_printed(self):
        t = self.start()
        try:
            open_empty_asset_code_list(t, "5", "5. Umístění")
            lines = t.wait_until(lambda ls: any("Umístění :" in l for l in ls)
                                 and any("Číselný kód umístění [1..999999]" in l for l in ls), "the new location")
            self.assertTrue(any("[     1]" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_for("Název umístění")
            t.send_text("Sklad 3")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any(" Sklad 3" + " " * 30 + "1" in l for l in ls),
                                 "the location in the list")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Číselný kód umístění" in l for l in ls), "the next new record left")
            t.send_keys("F9")
            lines = t.wait_until(lambda ls: any("Výpis : [1 z 1]" in l for l in ls), "the printed list")
            screen = "\n".join(lines)
            self.assertIn(" NÁZEV" + " " * 28 + "ČÍSLO", screen, t.framed(lines))
            self.assertIn(" Sklad 3" + " " * 30 + "1", screen, t.framed(lines))
            self.assertIn("Umístění", screen, t.framed(lines))
        finally:
            t.close()
        names = glob.glob(os.path.join(self.unit, "**", "MA_UMIS.DAT"), recursive=True)
        self.assertEqual(len(names), 1, names)
        with open(names[0], "rb") as f:
            data = f.read()
        self.assertIn(b"\x06     1\x1eSklad 3" + b" " * 23, data)


if __name__ == "__main__":
    run_tests()
