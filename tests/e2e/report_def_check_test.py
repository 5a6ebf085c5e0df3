"""End-to-end test of the report definitions in tmux: settings command 691
(export of report definitions) over the test catalogue of a test build asks
for the exchange folder and opens the definition list; Ins adds a
definition through its dialog and column lists, F5 copies it, F8 deletes
the copy after the question; the definitions are there after a restart.

    python3 report_def_check_test.py PATH/TO/e2e_report_def_check
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from report_columns import choose_columns  # noqa: E402
from tmux_driver import TmuxSession, WaitTimeout  # noqa: E402

PROGRAM = None
NAME = "Měsíční přehled"


def rows_named(lines, name):
    return sum(1 for l in lines if name in l)


class ReportDefinitionList(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orb_rdef_")
        os.mkdir(os.path.join(self.folder, "EX"))

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def session(self, *args):
        return TmuxSession([PROGRAM, self.folder] + list(args), cols=80, rows=25,
                           env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=20.0)

    def open_list(self, t, kind="Export"):
        t.wait_for("Adresář")
        t.send_keys("Enter")
        t.wait_for(kind + " sestav [")
        t.wait_for("F6-" + kind)

    def test_691_and_692_ins_adds_f5_copies_f8_deletes_f6_moves(self):
        with self.session() as t:
            self.open_list(t)
            t.send_keys("Insert")
            t.wait_for("Název sestavy")
            t.send_text(NAME)
            # Name, the two check boxes, then the buttons.
            for _ in range(3):
                t.send_keys("Tab")
            t.send_keys("Enter")  # Obsah sestavy
            choose_columns(t, "Obsah sestavy", [1, 2])
            t.send_keys("Tab")
            t.send_keys("Enter")  # Klíč pro třídění
            choose_columns(t, "Klíč pro třídění", [1])
            for _ in range(3):
                t.send_keys("Tab")
            t.send_keys("Enter")  # Podmínky výpisu
            choose_columns(t, "Podmínky výpisu", [3])
            t.send_keys("F2")
            # Stored: the dialog starts the next new definition; Esc and Ano
            # leave it.
            t.wait_until(lambda ls: not any(NAME in l for l in ls), "the dialog reset")
            t.send_keys("Escape")
            t.wait_for("Ukončit pořizování údajů sestavy")
            t.send_keys("a")
            t.wait_until(lambda ls: rows_named(ls, NAME) == 1, "the new row")
            t.wait_until(lambda ls: any(NAME in l and "Účetní doklady" in l for l in ls), "the new row's catalogue")
            t.send_keys("F5")
            t.wait_until(lambda ls: rows_named(ls, NAME) == 2, "the copy")
            t.send_keys("Down")
            t.send_keys("F8")
            t.wait_for("Zrušit vybraný záznam")
            t.send_keys("a")
            t.wait_until(lambda ls: rows_named(ls, NAME) == 1, "the copy deleted")
            t.send_keys("Escape")
            t.wait_dead()
        self.assertTrue(os.path.exists(os.path.join(self.folder, "GENER_S.DAT")))
        # 691 again: the row is there; marked (Enter, "*") and exported (F6).
        with self.session() as t:
            self.open_list(t)
            t.wait_until(lambda ls: rows_named(ls, NAME) == 1, "the row after a restart")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any(NAME in l and "*" in l for l in ls), "the export mark")
            t.send_keys("F6")
            t.wait_until(lambda ls: any(NAME in l for l in ls) and not any(NAME in l and "*" in l for l in ls),
                         "the mark cleared by the export")
            t.send_keys("Escape")
            t.wait_dead()
        self.assertTrue(os.path.exists(os.path.join(self.folder, "EX", "GENER_SX.DAT")))
        # 692: the exchange file's definition is imported under a new number.
        with self.session("import") as t:
            self.open_list(t, "Import")
            t.wait_until(lambda ls: rows_named(ls, NAME) == 1, "the exchange file's row")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any(NAME in l and "*" in l for l in ls), "the import mark")
            t.send_keys("F6")
            t.wait_until(lambda ls: not any(NAME in l and "*" in l for l in ls), "the mark cleared by the import")
            t.send_keys("Escape")
            t.wait_dead()
        with self.session() as t:
            self.open_list(t)
            t.wait_until(lambda ls: rows_named(ls, NAME) == 2, "the imported copy beside the first")
            t.send_keys("Escape")
            t.wait_dead()


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
