"""End-to-end test of the records in use: two stations of a network (two
orb_32 processes, /L1 and /L2) in one unit, the phrase book open on both.
A phrase that station 1 edits is drawn blocked on station 2 and refused
there with the holder's warning and the question answered "Ne"; once
station 1 closes its form station 2's waiting list draws it free and station
2 may edit it; a mark left by a form
still open when its station ends is gone after that end.

    python3 records_in_use_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_register_value

Record protection is a setting of the global register (off in a fresh
installation); the test switches it on in the unit before the stations start.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import ProtectedUnitTest, run_protected_tests  # noqa: E402

HOLDER = "Záznam používá (upravuje) jiný uživatel"
REFUSED = "Zakázaný přístup k záznamu"
LIST_KEYS = "F3-Nový F4-Oprava"
FORM_KEYS = "F2-Ulož"


def phrase_row(lines):
    """The list row of the phrase PRVNI (the first character is the row's
    state: 'x' for a record another station edits)."""
    for line in lines:
        at = line.find("1 PRVNI")
        if at > 0:
            return line[line.rfind("║", 0, at) + 1:at + 7]
    return None


class RecordsInUse(ProtectedUnitTest):
    prefix = "orb_e2e_inuse_"

    @staticmethod
    def open_phrases(t):
        # Různé (the sixth pull-down), its first item "1. Fráze"; after a
        # command the menu stands on it again.
        lines = t.wait_until(lambda ls: any("Tab-Hist" in l for l in ls[-3:]), "the main menu")
        if not any("1. Fráze" in l for l in lines):
            for _ in range(5):
                t.send_keys("Right")
            t.wait_for("1. Fráze")
        t.send_keys("Enter")

    @staticmethod
    def wait_list(t):
        return t.wait_until(lambda ls: any(LIST_KEYS in l for l in ls[-3:]) and phrase_row(ls) is not None, "the phrase list")

    def test_edit_on_one_station_blocks_the_other(self):
        first = self.start_station(1)
        second = self.start_station(2)
        try:
            # Station 1 writes the first phrase and opens it for editing.
            self.open_phrases(first)
            first.wait_for("Chcete pořizovat nové záznamy?")
            first.send_keys("Enter")
            first.wait_until(lambda ls: any(FORM_KEYS in l for l in ls[-3:]), "the new phrase's form")
            first.send_keys("Tab")
            first.send_text("PRVNI")
            first.send_keys("F2")
            first.wait_until(lambda ls: phrase_row(ls) is not None, "the saved phrase")
            first.send_keys("Escape")
            self.assertEqual(phrase_row(self.wait_list(first))[0], " ")
            first.send_keys("F4")
            first.wait_until(lambda ls: any(FORM_KEYS in l for l in ls[-3:]), "station 1 editing")

            # Station 2 sees the phrase blocked and is refused.
            self.open_phrases(second)
            self.assertEqual(phrase_row(self.wait_list(second))[0], "x")
            second.send_keys("F4")
            lines = second.wait_until(lambda ls: any(HOLDER in l for l in ls) and any("01:" in l for l in ls),
                                      "the holder's warning with the holder")
            self.assertTrue(any("01:" in l for l in lines), "\n".join(lines))
            second.send_keys("Enter")
            lines = second.wait_until(lambda ls: any(REFUSED in l for l in ls) and any("► Ne ◄" in l for l in ls),
                                      "the refusal with Ne chosen")
            self.assertTrue(any("► Ne ◄" in l for l in lines), "\n".join(lines))  # "Ne" preselected
            second.send_keys("Enter")
            lines = self.wait_list(second)
            self.assertFalse(any(FORM_KEYS in l for l in lines[-3:]))

            # Station 1 closes its form: station 2's list, waiting for a key,
            # is told by its idle loop (the list's refresh key) and draws the
            # phrase free; station 2 may edit it now.
            first.send_keys("Escape")
            self.wait_list(first)
            second.wait_until(lambda ls: (phrase_row(ls) or "x")[0] == " ", "the phrase free on station 2 without a key")
            second.send_keys("F4")
            second.wait_until(lambda ls: any(FORM_KEYS in l for l in ls[-3:]), "station 2 editing")
            self.assertFalse(any(HOLDER in l for l in second.screen()))
            second.send_keys("Escape")
            self.wait_list(second)

            # Station 1 edits again and ends with the form open: its mark
            # goes with it.
            first.send_keys("F4")
            first.wait_until(lambda ls: any(FORM_KEYS in l for l in ls[-3:]), "station 1 editing again")
            second.send_keys("Escape")
            self.open_phrases(second)
            self.assertEqual(phrase_row(self.wait_list(second))[0], "x")
            second.send_keys("Escape")
            first.send_keys("M-x")
            deadline = time.monotonic() + 60
            while not first.pane_dead() and time.monotonic() < deadline:
                lines = first.screen()
                if any("Chcete opravdu ukončit" in l for l in lines) or any("zálohování dat" in l for l in lines):
                    first.send_keys("a" if any("ukončit" in l for l in lines) else "n")
                    first.wait_until(lambda ls: ls != lines, "the answer taken")
                elif any("Beru na vědomí" in l for l in lines):
                    first.send_keys("Enter")
                    first.wait_until(lambda ls: ls != lines, "the box acknowledged")
                time.sleep(0.05)
            first.wait_dead(timeout=5)
            self.open_phrases(second)
            self.assertEqual(phrase_row(self.wait_list(second))[0], " ")
        finally:
            first.close()
            second.close()


if __name__ == "__main__":
    run_protected_tests()
