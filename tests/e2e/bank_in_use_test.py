"""End-to-end test of a bank statement in use: two stations of a network
(two orb_32 processes, /L1 and /L2) in one unit with record protection on.
Station 1 types the first statement and opens it again with F4; station 2's
list of statements draws it blocked, and its F4 is refused with the
holder's warning and the question answered "Ne", the list staying.

    python3 bank_in_use_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_register_value
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bank_documents_test import type_first_statement  # noqa: E402
from orb_stations import ProtectedUnitTest, run_protected_tests  # noqa: E402
from records_in_use_test import HOLDER, LIST_KEYS, REFUSED  # noqa: E402



def statement_row(lines):
    for line in lines:
        if "19-2000145399" in line and "DOKLAD" not in line:
            return line
    return None


class BankStatementInUse(ProtectedUnitTest):
    prefix = "orb_e2e_bank_inuse_"

    def test_a_statement_edited_at_one_station_is_refused_at_the_other(self):
        first = self.start_station(1)
        second = self.start_station(2)
        try:
            type_first_statement(first)
            first.send_keys("F4")
            first.wait_until(lambda ls: any("Výpis  :[   1]" in l for l in ls) and any("Platba" in l for l in ls),
                             "station 1 editing")

            second.send_keys("3")
            second.wait_for("1. Pořizování a opravy")
            second.send_keys("1")
            lines = second.wait_until(lambda ls: any(LIST_KEYS in l for l in ls[-3:]) and statement_row(ls),
                                      "the list of statements at station 2")
            second.send_keys("F4")
            lines = second.wait_until(lambda ls: any(HOLDER in l for l in ls) and any("01:" in l for l in ls),
                                      "the holder's warning with the holder")
            self.assertTrue(any("01:" in l for l in lines), second.framed(lines))
            second.send_keys("Enter")
            lines = second.wait_until(lambda ls: any(REFUSED in l for l in ls) and any("► Ne ◄" in l for l in ls),
                                      "the refusal with Ne chosen")
            self.assertTrue(any("► Ne ◄" in l for l in lines), second.framed(lines))
            second.send_keys("Enter")
            lines = second.wait_until(lambda ls: any(LIST_KEYS in l for l in ls[-3:]) and statement_row(ls),
                                      "the list again")
            self.assertFalse(any("Výpis  :[" in l for l in lines), second.framed(lines))
        finally:
            first.close()
            second.close()


if __name__ == "__main__":
    run_protected_tests()
