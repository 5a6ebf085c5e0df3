"""End-to-end test of the service tools in tmux: Servis, B. Správa systému,
3. Informace o systému (command 495, the registry settings for network work)
asks first, writes the protocol SETNET.LST and shows it in the viewer, and
the program goes on after "Ne" to the restart question; Servis, 7. Volitelná nabídka offers the entries of the unit's
ORB.MNU and runs the chosen one's command through the door for outside
programs, and the menu is there again after it; Alt+L lists the legislation
folder and Enter shows a marked text file in the viewer.

    python3 service_tools_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402
from tmux_driver import WaitTimeout  # noqa: E402


def kam(text):
    """A text in the program's code page (Kamenický, as recode names it)."""
    import subprocess
    return subprocess.run(["recode", "UTF-8..KEYBCS2"], input=text.encode("utf-8"), capture_output=True,
                          check=True).stdout


class ServiceTools(DemoUnitTest):
    prefix = "orb_e2e_service_"

    def open_servis(self, t):
        """From the menu of the start (the inputs open) to the service
        pull-down."""
        t.wait_for("1. Přijaté faktury")
        t.send_keys("Right", "Right", "Right")
        return t.wait_for("7. Volitelná nabídka")

    def close_system_menu(self, t):
        """The menu opens again on the command run last: the submenu
        "Správa systému" is closed, the service pull-down stays."""
        t.wait_for("3. Informace o systému")
        t.press_until("Escape", lambda ls: not any("1. Testování rychlosti disku" in l for l in ls)
                      and any("7. Volitelná nabídka" in l for l in ls), "the service pull-down")

    def back_to_menu(self, t, gone):
        for _ in range(4):
            t.send_keys("Escape")
            try:
                t.wait_until(lambda ls: not any(gone in l for l in ls), "%r closed" % gone, timeout=2)
                return
            except WaitTimeout:
                continue

    def test_system_information_then_an_optional_menu_entry_then_the_legislation(self):
        marker = os.path.join(self.unit, "VOLBA.OK")
        with open(os.path.join(self.unit, "ORB.MNU"), "wb") as f:
            f.write(kam("1. Výpis adresáře\r\n ls\r\n2. Značka\r\n touch %s\r\n!\r\n" % marker))
        os.makedirs(os.path.join(self.unit, "LEG"), exist_ok=True)
        with open(os.path.join(self.unit, "LEG", "ZAKON.TXT"), "wb") as f:
            f.write(kam("! Zákon o účetnictví\r\nČást první: obecná ustanovení\r\n"))
        t = start_program(self.PROGRAM, self.unit)
        try:
            self.open_servis(t)
            t.send_keys("B")
            t.wait_for("3. Informace o systému")
            t.send_keys("3")
            t.wait_until(lambda ls: any("Registr WINDOWS" in l for l in ls) and any("Pokračovat v akci?" in l for l in ls),
                         "the question")
            lines = t.answer_boxes(lambda ls: any('"InfoCacheLevel"=dword:0000000a' in l for l in ls)
                                   and any("SETNET.LST" in l for l in ls),
                                   "the protocol in the viewer")
            reports = glob.glob(os.path.join(self.unit, "LST*", "SETNET.LST"))
            self.assertEqual(len(reports), 1, t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("Chcete Orbanex ukončit restartovat PC?")
            t.send_keys("n")
            t.wait_until(lambda ls: not any("restartovat PC?" in l for l in ls), "the restart declined")

            self.close_system_menu(t)
            t.send_keys("7")
            t.wait_until(lambda ls: any("Volitelná" in l for l in ls) and any("2. Značka" in l for l in ls),
                         "the optional menu")
            t.send_keys("Down", "Enter")
            t.wait_until(lambda ls: os.path.exists(marker) and any("2. Značka" in l for l in ls),
                         "the entry run and the menu back")
            self.back_to_menu(t, "2. Značka")

            t.send_keys("M-l")
            t.wait_until(lambda ls: any(" Legislativa " in l for l in ls)
                         and any("► 1. Zákon o účetnictví" in l for l in ls), "the legislation list")
            t.send_keys("Enter")
            t.wait_for("Část první: obecná ustanovení")
            self.back_to_menu(t, "Část první")
            self.back_to_menu(t, " Legislativa ")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
