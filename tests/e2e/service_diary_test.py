"""End-to-end tests of the user's service tools in tmux on a fresh demo unit:

- a keyboard macro recorded with Alt+Home ... Alt+End in the text field of
  the cash-document editor (command 96, macro 3001) and played back with
  F12 types the recorded keys again, and the macro is kept in the station's
  macro file _MACRO00.DAT;
- a command started from the menu (96) is counted in the user menu, which
  Tab opens from the main menu, and Enter on its row runs the command again
  through the dispatcher;
- an action entered in the diary (Alt+D) on today's date is listed in the
  planning calendar (command 812) beside today and in its daily schedule,
  whose panel shows the highlighted action's form, and the overview of
  current actions (811) shows it marked.

    python3 service_diary_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

TEXT_HINT = "Text - zboží nebo služby"


def hint(t, text):
    return t.wait_until(lambda ls: ls and ls[-1].rstrip().endswith(text), "the hint " + text)


def open_cash_editor(t):
    """Command 96 from the main menu on an empty file: the editor on
    document 1, the cursor moved on to the header's text field."""
    t.send_keys("4")
    t.wait_for("1. Pořizování a opravy")
    t.send_keys("1")
    t.wait_for("Doklad : [     1]")
    hint(t, "Číslo účetního dokladu")
    for _ in range(5):
        t.send_keys("Enter")
    hint(t, TEXT_HINT)


def leave_editor(t):
    t.send_keys("Escape")
    t.wait_for("Ukončit zpracování dokladů ?")
    t.send_keys("a")


class ServiceDiary(DemoUnitTest):
    prefix = "orb_e2e_service_diary_"

    def test_a_macro_recorded_in_the_editor_plays_back_with_f12(self):
        t = start_program(DemoUnitTest.PROGRAM, self.unit)
        try:
            open_cash_editor(t)
            t.send_keys("M-Home")
            t.wait_for("makro : [3001] záznam")
            t.send_keys("C-y")
            t.send_text("MAKRO")
            t.wait_until(lambda ls: any("[MAKRO" in l for l in ls) and any("krok : [7]" in l for l in ls),
                         "the keys recorded")
            t.send_keys("M-End")
            t.wait_until(lambda ls: not any("makro : [" in l for l in ls), "the end of the recording")
            t.send_keys("C-y")
            t.send_text("X")
            t.wait_until(lambda ls: any("[X " in l for l in ls) and not any("[MAKRO" in l for l in ls),
                         "the field retyped")
            t.send_keys("F12")
            lines = t.wait_until(lambda ls: any("[MAKRO" in l for l in ls) and not any("makro : [" in l for l in ls),
                                 "the macro played back")
            self.assertFalse(any("[X " in l for l in lines), t.framed(lines))
            self.assertTrue(os.path.exists(os.path.join(self.unit, "_MACRO00.DAT")))
        finally:
            t.close()

    def test_a_command_started_is_counted_and_runs_again_from_the_user_menu(self):
        t = start_program(DemoUnitTest.PROGRAM, self.unit)
        try:
            open_cash_editor(t)
            leave_editor(t)
            t.wait_until(lambda ls: any("1. Pořizování a opravy" in l for l in ls) and
                         any("Tab-Hist" in l for l in ls[-3:]), "the menu back")
            t.send_keys("Tab")
            lines = t.wait_until(lambda ls: any("AKCE - tříděno podle <času použití>" in l for l in ls) and
                                 any("  Pokladna, Pořizování a opravy " in l for l in ls),
                                 "the user menu with the command")
            t.send_keys("F4")
            lines = t.wait_until(lambda ls: any("Počet : 1 " in l for l in ls), "the command counted once")
            self.assertTrue(any("Akce : 96 " in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Počet : " in l for l in ls), "the form closed")
            t.send_keys("Enter")
            hint(t, "Číslo účetního dokladu")
            lines = t.wait_for("Doklad : [     1]")
            self.assertTrue(any(" Pokladní doklad " in l for l in lines), t.framed(lines))
        finally:
            t.close()

    def test_an_action_entered_in_the_diary_shows_in_the_planning_calendar(self):
        t = start_program(DemoUnitTest.PROGRAM, self.unit)
        try:
            t.send_keys("M-d")
            t.wait_for("Chcete pořizovat nové záznamy?")  # the empty diary
            t.send_keys("a")
            t.wait_for(" Doklad ····· : ")
            t.send_keys("Enter")  # the document number offered
            hint(t, "Druh akce")
            t.send_keys("Enter")  # no kind
            hint(t, "Popis akce")
            t.send_text("Porada u reditele")
            t.send_keys("Enter")
            hint(t, "Požadovaný termín splnění akce")
            t.send_text(datetime.date.today().strftime("%d%m%y"))
            t.send_keys("F2")
            t.wait_until(lambda ls: any("Porada u reditele" in l for l in ls) and not any(" Akce " in l for l in ls),
                         "the action in the list")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Seznam akcí " in l for l in ls), "the diary closed")
            # Různé, 4. Diář, 3. Plánovací kalendář: today's row names the action.
            for _ in range(5):
                t.send_keys("Right")
            t.wait_for("4. Diář")
            t.send_keys("4")
            t.wait_for("3. Plánovací kalendář")
            t.send_keys("3")
            today = datetime.date.today().strftime("%d.%m.%Y")
            lines = t.wait_until(lambda ls: any(today in l and "Porada u reditele" in l for l in ls),
                                 "today's row in the calendar")
            self.assertTrue(any("Plánovací kalendář" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            lines = t.wait_until(lambda ls: any(today + " " in l and "Nový záznam" not in l for l in ls) and
                                 any("Porada u reditele" in l for l in ls[3:]) and
                                 any("Nový záznam ..." in l for l in ls), "the daily schedule")
            # Beside the list, the highlighted action's form, read-only.
            lines = t.wait_until(lambda ls: any("Doklad ····· :" in l for l in ls) and
                                 any("Popis akce · :" in l for l in ls) and
                                 any("F4,Enter-Oprava" in l for l in ls[-3:]), "the action's form beside the list")
            self.assertTrue(any("─ Poznámka ─" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("Enter,Tabelátor-Denní záznamy")
            t.send_keys("Escape")
            # 2. Přehled aktuálních akcí (811): the list of the current actions, marked.
            t.wait_until(lambda ls: any("2. Přehled aktuálních akcí" in l for l in ls) and
                         not any("Enter,Tabelátor-Denní záznamy" in l for l in ls), "the calendar closed")
            t.send_keys("2")
            lines = t.wait_until(lambda ls: any(" Seznam akcí " in l for l in ls) and
                                 any("►" + today[:6] in l and "Porada u reditele" in l for l in ls),
                                 "the current action marked")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Seznam akcí " in l for l in ls), "the list closed")
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
