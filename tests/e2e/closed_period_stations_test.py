"""End-to-end test of a period closed by one station while another station
has a document of it open: two orb_32 processes, /L1 and /L2, in one unit
whose installations protect closed periods. Station 1 enters a cash
document and leaves the documents; station 2 opens it for correction and
changes its text. Station 1 closes the period (Výstupy, 5, 9, 1): it is
told first that station 2 works in the program, then the closing runs.
Station 2's save of the document is refused with the closed period's
message, it keeps its change on the screen, and the document files are as
the closing left them.

    python3 closed_period_stations_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/install_switch
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accounting_documents_test import saved_past_vat_question, type_document_text, type_first_cash_document  # noqa: E402
from orb_stations import close_stations, network_unit, start_two_stations  # noqa: E402
import period_closing_test as closing  # noqa: E402

PROGRAM = None
DEMO = None
INSTALL_SWITCH = None
LIST_KEYS = "F3-Nový F4-Oprava"
OTHERS = "V programu pracují i další stanice :"
CLOSED = "je již uzavřeno."


def document_files(unit):
    """path -> bytes of every accounting-document file of the unit."""
    out = {}
    for folder, _, names in os.walk(unit):
        for name in names:
            if re.fullmatch(r"DOK\d{4}[HR]\.(DAT|IX)", name.upper()):
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    out[path] = f.read()
    return out


class ClosedPeriodAtTwoStations(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None

    def setUp(self):
        # Nastavení, 2. Konfigurace, 7. Ochrana dat, 1. Ochrana dat účetní
        # uzávěrkou: on in the installation each station starts from.
        self.unit = network_unit(DEMO, "orb_e2e_closed_", install_switch=INSTALL_SWITCH,
                                 switches=[("InsOznacVetyUcetUza", "1")])
        self.first, self.second = start_two_stations(PROGRAM, self.unit)

    def tearDown(self):
        close_stations(self.unit, self.first, self.second)

    @staticmethod
    def shown_period(t):
        match = re.search(r"Období \[(\d\d-\d{4})\]", t.screen()[0])
        assert match, t.framed()
        return match.group(1)

    def test_a_save_into_a_period_closed_at_the_other_station_is_refused(self):
        first, second = self.first, self.second
        period = self.shown_period(first)
        self.assertEqual(self.shown_period(second), period)

        # Station 1: the first cash document, then back to the menu.
        type_first_cash_document(first)
        first.send_keys("Escape")
        first.wait_for("Ukončit zpracování dokladů ?")
        first.send_keys("a")
        first.wait_for(" Řádky dokladu ")
        first.send_keys("Escape")
        first.wait_until(lambda ls: not any(" Řádky dokladu " in l for l in ls), "the documents closed")

        # Station 2: the document open for correction, its text changed.
        second.send_keys("4")
        second.wait_for("1. Pořizování a opravy")
        second.send_keys("1")
        second.wait_until(lambda ls: any("Trzby" in l for l in ls) and any(LIST_KEYS in l for l in ls[-3:]),
                          "the list at station 2")
        second.send_keys("F4")
        second.wait_for("Doklad : [     1]")
        type_document_text(second, "Stanice dva")
        second.wait_for("Stanice dva")

        # Station 1 closes the period; it is told of station 2 first.
        self.accounting(first)
        first.send_keys("9")
        first.wait_for("3. Stav zpracování období")
        first.send_keys("1")
        lines = first.wait_for(OTHERS)
        screen = "\n".join(lines)
        # Station 2 by its number and what it does (the cash documents).
        self.assertTrue(any(re.search(r"\b02 +Pokladna\b", l) for l in lines), first.framed(lines))
        self.assertIn("Mohou mít otevřené doklady období [%s]." % period, screen, first.framed(lines))
        self.assertIn("Po uzávěrce jim program jejich uložení odmítne.", screen, first.framed(lines))
        first.send_keys("Enter")
        first.wait_until(lambda ls: not any(OTHERS in l for l in ls), "the warning closed")
        lines = first.wait_until(lambda ls: any("Pokračovat v uzávěrce ?" in l or "Program provede vytvoření" in l
                                                for l in ls), "the closing's question")
        first.send_keys("a")
        first.wait_for("Bylo provedeno převedení dat na období [")
        first.send_keys("Enter")
        first.wait_until(lambda ls: "Období [%s]" % period not in ls[0], "the next period at station 1")
        closed = document_files(self.unit)
        self.assertTrue(closed)

        # Station 2, still in the closed period: its save is refused with
        # the closed period's message and writes nothing.
        second.send_keys("F2")
        lines = saved_past_vat_question(second, CLOSED)
        screen = "\n".join(lines)
        self.assertIn("Účetní uzávěrka", screen, second.framed(lines))
        self.assertIn("Období [%s] je již uzavřeno." % period, screen, second.framed(lines))
        self.assertIn("Použijte jiné období.", screen, second.framed(lines))
        second.send_keys("Enter")
        lines = second.wait_until(lambda ls: not any(CLOSED in l for l in ls), "the refusal acknowledged")
        self.assertTrue(any("Doklad : [     1]" in l for l in lines), second.framed(lines))
        self.assertTrue(any("Stanice dva" in l for l in lines), second.framed(lines))
        self.assertEqual(document_files(self.unit), closed)
        second.send_keys("Escape")
        second.wait_for("Ukončit zpracování dokladů ?")
        second.send_keys("a")
        lines = second.wait_until(lambda ls: any("Trzby" in l for l in ls) and any(LIST_KEYS in l for l in ls[-3:]),
                                  "the list at station 2 again")
        self.assertFalse(any("Stanice dva" in l for l in lines), second.framed(lines))
        self.assertEqual(document_files(self.unit), closed)


if __name__ == "__main__":
    PROGRAM, DEMO, INSTALL_SWITCH = (os.path.abspath(a) for a in sys.argv[1:4])
    closing.PROGRAM, closing.DEMO = PROGRAM, DEMO
    unittest.main(argv=sys.argv[:1])
