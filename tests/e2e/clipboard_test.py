"""End-to-end test of pasting into entry fields in tmux: the terminal's
paste (bracketed) types its characters into the currency form of command
415 as keys, so that a field takes or refuses each as typed and a line
break ends nothing.

    python3 clipboard_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import currencies_test  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


class Clipboard(DemoUnitTest):
    prefix = "orb_e2e_clip_"

    def test_a_paste_types_into_the_fields(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            currencies_test.Currencies.open_new_currency(t)
            t.paste("EUR")  # a full field moves on by itself
            currencies_test.Currencies.clear_field(t)
            t.paste("9x7\n8")  # the letter is refused, the line break dropped
            t.wait_for("978")
            t.paste("Euro")
            t.send_keys("Enter")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("Euro" in l and "EUR" in l and "978" in l for l in ls),
                                 "the pasted currency in the list")
            self.assertFalse(any("9x7" in l for l in lines), t.framed(lines))
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
