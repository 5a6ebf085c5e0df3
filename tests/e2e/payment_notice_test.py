"""End-to-end test of the notice of payments to natural persons in tmux: from
the menu (Výstupy) the item "3. Úhrady fyzickým osobám" asks for the range
and the limit in the dialog "Oznámení"; "Tisk" either shows the letters in
the viewer or, on a unit without such payments, the warning that no
document was found; either way the menu comes back.

    python3 payment_notice_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


class PaymentNotice(DemoUnitTest):
    prefix = "orb_e2e_notice_"

    def test_the_dialog_leads_to_the_notice_or_its_warning(self):
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("Right")
            t.wait_for("3. Úhrady fyzickým osobám")
            t.send_keys("3")
            t.wait_until(lambda ls: any("Datum úhrady od" in l for l in ls)
                         and any("Celková úhrada přesáhne částku" in l for l in ls), "the dialog Oznámení")
            t.send_keys("F2")
            lines = t.wait_until(lambda ls: any("Nenašel jsem vyhovující doklad" in l for l in ls)
                                 or any("Oznámení uskutečněných úhrad" in l for l in ls),
                                 "the notice or its warning")
            t.send_keys("Escape" if any("Oznámení uskutečněných úhrad" in l for l in lines) else "Enter")
            t.wait_until(lambda ls: not any("Nenašel jsem vyhovující doklad" in l for l in ls)
                         and not any("Datum úhrady od" in l for l in ls)
                         and any("3. Úhrady fyzickým osobám" in l for l in ls), "the menu again")
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
