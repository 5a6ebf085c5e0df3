"""End-to-end test of the browse and edit loop in tmux: a list over a real
table, a record added through its form with Czech text, and the record
found again after the program is started anew.

    python3 browse_check_test.py PATH/TO/e2e_browse_check
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_driver import TmuxSession, WaitTimeout  # noqa: E402

PROGRAM = None
NAME = "Žluťoučký kůň"


class BrowseCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orb_browse_e2e_")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def session(self):
        return TmuxSession([PROGRAM, self.folder], cols=80, rows=25)

    def leave_list(self, t):
        """Esc in the list. The list drops keys typed while it starts (its
        type-ahead flushing), so Esc is sent again until the program ends."""
        for _ in range(5):
            t.send_keys("Escape")
            try:
                t.wait_dead(timeout=2)
                return
            except WaitTimeout:
                pass
        t.wait_dead()

    def test_record_added_through_the_form_is_found_after_a_restart(self):
        with self.session() as t:
            # An empty table: the list offers new records.
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("Enter")
            t.wait_until(lambda lines: any("Kód" in l for l in lines), "the form")
            t.send_text("P001")
            t.send_keys("Enter")
            t.send_text(NAME)
            t.send_keys("F2")
            # Saved: the list starts the next new record at once; Esc leaves it.
            t.wait_until(lambda lines: any(l.find("P001") >= 0 and NAME in l for l in lines[:18]), "the saved row")
            t.send_keys("Escape")
            t.wait_for("F10-Menu")
            self.leave_list(t)
        with self.session() as t:
            lines = t.wait_until(lambda lines: any(l.find("P001") >= 0 and NAME in l for l in lines[:18]),
                                 "the row after a restart")
            self.assertFalse(any("Chcete pořizovat" in l for l in lines), t.framed())
            self.leave_list(t)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
