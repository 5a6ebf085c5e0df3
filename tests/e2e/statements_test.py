"""End-to-end test of the statements in tmux: command 341 (Výstupy,
5. Účetnictví, 6. Výkazy) lists the VYKAZ_??.FRM forms of the unit's forms
folder, Enter opens one, a typed cell is edited and the sums follow, and F9
prints the statement into the viewer.

    python3 statements_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


FORM = [
    "Prodej za mesic",
    "@VYK",
    "A|######.##||R|S",
    "B|######.##|A*2|S|S",
    "@PORADI_SOUCTU = 2",
    "@ZACATEK",
    "Prodej    @A         @B         @TAB",
    "Celkem    @A         @B         @RADEK 1",
    "@KONEC",
]


def forms_folder(unit):
    """The unit's forms folder as it stands, or a new FRM."""
    for name in os.listdir(unit):
        if name.upper() == "FRM" and os.path.isdir(os.path.join(unit, name)):
            return os.path.join(unit, name)
    path = os.path.join(unit, "FRM")
    os.mkdir(path)
    return path


class Statements(DemoUnitTest):
    prefix = "orb_e2e_stmt_"

    def setUp(self):
        super().setUp()
        with open(os.path.join(forms_folder(self.unit), "VYKAZ_03.FRM"), "wb") as f:
            f.write("".join(line + "\r\n" for line in FORM).encode("ascii"))

    def test_a_typed_cell_is_recomputed_and_printed_into_the_viewer(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("Right")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("5")
            t.wait_for("6. Výkazy")
            t.send_keys("6")
            t.wait_for("Prodej za mesic")
            t.send_keys("Enter")
            t.wait_for("F2-Ulož")
            t.send_text("12")
            t.send_keys("Enter")
            lines = t.wait_until(lambda ls: any("Celkem" in l and "12.00" in l and "24.00" in l for l in ls),
                                 "the recomputed sum row")
            self.assertTrue(any("Prodej" in l and "12.00" in l and "24.00" in l for l in lines), t.framed(lines))
            t.send_keys("F9")
            t.wait_until(lambda ls: sum(1 for l in ls if "24.00" in l) >= 2 and not any("F2-Ulož" in l for l in ls),
                         "the statement in the viewer")
            t.send_keys("Escape")
            t.wait_for("F2-Ulož")
            t.send_keys("Escape")
            t.wait_for("Data fomuláře byla upravena")
            t.send_keys("n")
            t.wait_for("Prodej za mesic")
            t.send_keys("Escape")
            t.wait_for("6. Výkazy")
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
