"""End-to-end test of the accounting program in tmux: a fresh unit in a
temporary folder, the bank-forms warning of the first start, the menu bar
and its pull-downs, a command stopped at its first message, Alt+X pressed
inside that command, the files saved at the end, and a second start in the
same unit that runs the interrupted command again at once; at 80 x 25 and
at 94 x 60.

    python3 program_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_driver import TmuxSession  # noqa: E402
from orb_stations import BANK_FORMS, start_station  # noqa: E402

PROGRAM = None
DEMO = None
# Command 92, the bank's "Import dokladů", in a fresh unit first says that
# the transfer diskette has no folder in DISKY.INI; the box's last line.
NOTICE = "Disketová mechanika není nastavena."
ALT_X_QUESTION = "Chcete opravdu ukončit práci s programem?"


def bar_ready(lines):
    return " Vstupy " in lines[1] and " Program" in lines[1] and "1. Přijaté faktury" in "".join(lines)


class ProgramRun(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_unit_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def session(self, cols, rows):
        # The shell keeps the program's exit status in a file of the test's own.
        argv = ["sh", "-c", '"$0"; echo $? > .status', PROGRAM]
        return TmuxSession(argv, cols=cols, rows=rows, cwd=self.unit,
                           env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=20.0)

    def end_status(self, t):
        """The program's exit status, written by the shell that ran it."""
        with open(os.path.join(self.unit, ".status")) as f:
            return int(f.read().strip())

    @staticmethod
    def key_closes(t, key, text, what):
        """Sends one key and waits until the text is gone from the screen."""
        t.send_keys(key)
        t.wait_until(lambda ls: not any(text in l for l in ls), what)

    def end_with_alt_x(self, t):
        """Alt+X, answering the question when the register asks it, and the
        end of the program."""
        t.send_keys("M-x")
        deadline = time.monotonic() + 60
        while not t.pane_dead() and time.monotonic() < deadline:
            if any(ALT_X_QUESTION in l for l in t.screen()):
                t.send_keys("a")
                break
            time.sleep(0.05)
        self.finish(t)

    @staticmethod
    def finish(t):
        """Waits for the end; a box the exit chain shows on the way (a file
        it reports) is acknowledged, and its text returned."""
        shown = []
        deadline = time.monotonic() + 60
        while not t.pane_dead():
            lines = t.screen()
            if any("Beru na vědomí" in l for l in lines):
                shown.append("\n".join(lines))
                t.send_keys("Enter")
                t.wait_until(lambda ls: ls != lines, "the box acknowledged")
            if time.monotonic() > deadline:
                t.wait_dead(timeout=0.1)
            time.sleep(0.05)
        return shown

    def log(self):
        with open(os.path.join(self.unit, "ORB.LOG"), "rb") as f:
            return f.read()

    def run_in(self, cols, rows):
        # First start: the demo unit has no bank forms; the warning, then
        # "do not check again".
        with self.session(cols, rows) as t:
            t.wait_for(BANK_FORMS)
            t.send_keys("Enter")
            t.wait_for("Kontrolovat formuláře i při příštím spuštění")
            t.send_keys("n")
            # The bar, a pull-down, arrows, a notice, Alt+X.
            lines = t.wait_until(bar_ready, "the menu bar with the inputs pull-down")
            # A new unit's period is the current month.
            today = time.localtime()
            self.assertIn("Období [%02d-%04d]" % (today.tm_mon, today.tm_year), lines[0], t.framed(lines))
            # The held-key hints on keys of their own; help shows the topic
            # of the item under the cursor from the help file shipped beside
            # the unit; F10 opens the desktop dialog, Esc closes it.
            t.send_keys("S-F1")
            t.wait_for(" Alt + klávesa ")
            t.wait_for("Alt: X-Ukončení programu")
            t.send_keys("S-F2")
            lines = t.wait_for("F1-Diakritika")
            self.assertFalse(any(" Alt + klávesa " in l for l in lines), t.framed(lines))
            # Esc takes the hints down and reaches nothing under them: the
            # pull-down stays and no question to end the program comes.
            t.send_keys("Escape")
            lines = t.wait_until(lambda ls: not any("F1-Diakritika" in l for l in ls), "the hints taken down")
            t.send_keys("S-F1")
            t.wait_for(" Alt + klávesa ")
            t.send_keys("Escape")
            lines = t.wait_until(lambda ls: not any(" Alt + klávesa " in l for l in ls), "the Alt window closed")
            self.assertTrue(bar_ready(lines), t.framed(lines))
            self.assertFalse(any("ukončit práci s programem" in l for l in lines), t.framed(lines))
            t.send_keys("F1")
            lines = t.wait_for("F1-Seznam Alt_F1-Předchozí nápověda")
            lines = t.wait_for("Položky nabídky:")
            self.assertTrue(any("Vstupy » " in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Položky nabídky:" in l for l in ls), "the help closed")
            t.send_keys("F10")
            lines = t.wait_for(" Doklady - paleta ")
            self.assertTrue(any(" Motiv (" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Doklady - paleta " in l for l in ls), "the desktop dialog closed")
            lines = t.wait_until(bar_ready, "the menu bar again")
            titles = {" Vstupy ": 16, " Výstupy ": 24, " Číselníky ": 33, " Servis ": 44,
                      " Nastavení ": 52, " Různé ": 63, " Program ": 70}
            bar = lines[1].ljust(cols)  # the capture drops trailing blanks
            for title, col in titles.items():
                self.assertEqual(bar[col - 1:col - 1 + len(title)], title, t.framed(lines))
            self.assertTrue(lines[1].startswith("Orbanex 17.00"), t.framed(lines))
            self.assertTrue(lines[0].startswith("Datum ["), t.framed(lines))
            self.assertEqual(lines[2][15], "┌", t.framed(lines))
            t.send_keys("Right")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("Left")
            t.wait_for("9. Drobný majetek")
            t.send_keys("3")  # "3. Banka" opens its submenu
            t.wait_for("3. Externí data")
            t.send_keys("3")  # and its external data theirs
            t.wait_for("2. Import dokladů")
            t.send_keys("2")  # command 92: the bank documents' import, no diskette set
            t.wait_for(NOTICE)
            # Alt+X while the command still shows its notice: the program
            # ends inside the command (asking first when the register says so).
            self.end_with_alt_x(t)
            self.assertEqual(self.end_status(t), 500 % 256)
            # The farewell box stays on the terminal's own screen.
            t.wait_for("Na shledanou v programu ORBANEX")
        # The records and the desktop file are saved; no table of another
        # module was made.
        names = set(os.listdir(self.unit)) - {".status"}
        self.assertIn("ORB.&NS", names)
        self.assertEqual(os.path.getsize(os.path.join(self.unit, "ORB.&NS")), 3584)
        self.assertIn("ORB.$NS", names)
        self.assertIn("F_DESK00.INI", names)
        self.assertFalse([n for n in names if n.upper().startswith(("DOFA", "PRFA"))], names)
        log = self.log()
        self.assertIn(b"*** ORB 17.00 - start programu", log)
        self.assertIn(b"=== Konec pr", log)
        self.assertIn(b"stiskem [Alt_X] ...", log)
        # The command that was running when Alt+X ended the program.
        self.assertIn(b"2. Import doklad", log)

        # Second start in the same unit: no bank-forms warning; the command
        # that was running starts again at once, then Esc asks.
        with self.session(cols, rows) as t:
            lines = t.wait_for(NOTICE)
            self.assertFalse(any(BANK_FORMS in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any(NOTICE in l for l in ls), "the notice closed")
            t.wait_for("2. Import dokladů")  # back at command 92
            # One Esc at a time: Esc keys in a burst read as Alt combinations.
            for item in ("2. Import dokladů", "3. Externí data", "9. Drobný majetek"):
                t.send_keys("Escape")
                t.wait_until(lambda ls, i=item: not any(i in l for l in ls), "the pull-down closed")
            t.send_keys("Escape")
            t.wait_for("Přejete si opravdu ukončit práci s programem ?")
            t.send_keys("a")
            t.wait_for("zálohování dat")
            t.send_keys("n")
            self.finish(t)
            self.assertEqual(self.end_status(t), 0)
        self.assertEqual(self.log().count(b"*** ORB 17.00 - start programu"), 2)
        self.assertIn(b"*** Nebylo z", self.log())
        self.assertEqual(self.log().count(b"2. Import doklad"), 2)  # the command ran in both runs

    def start_station(self, number):
        return start_station(PROGRAM, self.unit, number)

    def test_period_set_in_the_dialog_survives_a_restart(self):
        with self.session(80, 25) as t:
            t.wait_for(BANK_FORMS)
            t.send_keys("Enter")
            t.wait_for("Kontrolovat formuláře i při příštím spuštění")
            t.send_keys("n")
            t.wait_until(bar_ready, "the menu")
            t.send_keys("Escape")  # the inputs pull-down closes
            t.wait_until(lambda ls: not any("1. Přijaté faktury" in l for l in ls), "the pull-down closed")
            for key in ("Right", "Right", "Right", "Right", "Down"):
                t.send_keys(key)
            t.wait_for("1. Období")
            t.send_keys("1")
            t.wait_for("Účetní období : ")
            t.send_text("0525")
            t.send_keys("F2")
            t.wait_until(lambda ls: "Období [05-2025]" in ls[0], "the status line with the new period")
            t.send_keys("M-x")
            self.finish(t)
        with self.session(80, 25) as t:
            # The menu opens where it was left (the settings pull-down).
            t.wait_for("1. Období")
            t.wait_until(lambda ls: "Období [05-2025]" in ls[0], "the period kept over the restart")
            t.send_keys("M-x")
            self.finish(t)

    def test_station_without_its_user_record_names_the_file_with_slashes(self):
        argv = ["sh", "-c", '"$0" /L3; echo $? > .status', PROGRAM]
        with TmuxSession(argv, cols=80, rows=25, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                         timeout=20.0) as t:
            lines = t.wait_for("Stisknete jakoukoliv klavesu ...")
            text = "\n".join(lines)
            self.assertIn("Soubor [%s/ORB.$03] nelze otevrít." % os.path.realpath(self.unit), text, t.framed(lines))
            # The bell after the prompt sounds; it is no character on the screen.
            prompt = [l for l in lines if "Stisknete jakoukoliv klavesu ..." in l][0]
            self.assertEqual(prompt.rstrip(), "Stisknete jakoukoliv klavesu ...", t.framed(lines))
            t.send_keys("Enter")
            self.finish(t)
            self.assertEqual(self.end_status(t), 605 % 256)

    def test_without_a_terminal_the_program_says_so(self):
        r = subprocess.run([PROGRAM], cwd=self.unit, stdin=subprocess.DEVNULL, capture_output=True,
                           env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0",
                                    XDG_CONFIG_HOME=os.path.join(self.unit, ".config")), timeout=30)
        out, err = r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace")
        self.assertIn("Standardní výstup není terminál.", out)
        self.assertIn("standard output is not a terminal", err)
        self.assertNotIn("Hlavní nabídka", out)

    def test_end_request_nobody_answers_ends_the_other_station(self):
        # Two stations of a network in one unit: the demo unit gives each its
        # user record.
        for n in (1, 2):
            subprocess.run([DEMO, self.unit, str(n)], check=True, timeout=30)
            self.assertTrue(os.path.exists(os.path.join(self.unit, "ORB.$%02d" % n)))
        # A beginner may not end the other stations: station 1 is made an
        # expert. Its installation record is written at its first end; the
        # user level (byte 3378) is set there, with the record's byte sum.
        first = self.start_station(1)
        try:
            self.end_with_alt_x(first)
        finally:
            first.close()
        record = os.path.join(self.unit, "ORB.&01")
        with open(record, "r+b") as f:
            data = bytearray(f.read())
            data[3378] = 3
            data[3580:3584] = (sum(data[:3580]) & 0xFFFFFFFF).to_bytes(4, "little")
            f.seek(0)
            f.write(data)
        second = self.start_station(2)
        first = self.start_station(1)
        try:
            # Station 1 sends the end command to every other station.
            first.send_keys("C-F9")
            first.wait_for("Text zprávy")
            first.send_text("KONEC")
            first.send_keys("F2")
            # Station 2 asks with its count and, unanswered, ends with 0.
            second.wait_for("Od stanice : 01")
            second.wait_for("Do rozhodnutí zbývá")
            second.wait_dead(timeout=15)
            with open(os.path.join(self.unit, ".status2")) as f:
                self.assertEqual(int(f.read().strip()), 0)
            with open(os.path.join(self.unit, "ORB.L02"), "rb") as f:
                log2 = f.read()
            self.assertIn(b"[!] Ukon", log2)  # "[!] Ukončení práce ze stanice : 01"
            self.assertIn(b"ze stanice : 01", log2)
            first.send_keys("M-x")
            self.finish(first)
        finally:
            first.close()
            second.close()

    def start_at_dimension_switches(self, t):
        """A first start past the bank-forms warning to the menu bar, then the
        dimension switches."""
        t.wait_for(BANK_FORMS)
        t.send_keys("Enter")
        t.wait_for("Kontrolovat formuláře i při příštím spuštění")
        t.send_keys("n")
        t.wait_until(bar_ready, "the menu bar with the inputs pull-down")
        self.open_dimension_switches(t)

    def open_dimension_switches(self, t, titles=("1. Daň z přidané hodnoty", "3. Organizační", "1. Zálohování dat",
                                                 "2. Konfigurace")):
        """From the menu bar's pull-down (the inputs; the titles on the way to
        the settings): Nastavení, Konfigurace, Organizační struktura, the
        submenu of the dimensions switched on for documents."""
        for title in titles:
            t.send_keys("Right")
            t.wait_for(title)
        t.send_keys("Down")
        t.send_keys("Enter")
        t.wait_for("3. Organizační struktura")
        t.send_keys("Down")
        t.send_keys("Down")
        t.send_keys("Enter")
        t.wait_for("4. Stroj····")

    def switch_dimensions_on(self, t, items):
        """Switches the submenu's items (their numbers, ascending) on."""
        current = 1
        for n, text in items:
            for _ in range(n - current):
                t.send_keys("Down")
            current = n
            t.send_keys("Enter")
            t.wait_until(lambda ls: any(text in l and "[X]" in l for l in ls), text + " switched on")
        self.key_closes(t, "Escape", "4. Stroj····", "the submenu closed")
        self.key_closes(t, "Escape", "1. Technické vybavení", "the submenu closed")

    def open_organisation_lists(self, t):
        """From the settings pull-down to Číselníky, Organizační."""
        t.send_keys("Left")
        t.wait_for("1. Zálohování dat")
        t.send_keys("Left")
        t.wait_for("3. Organizační")
        t.send_keys("Down")
        t.send_keys("Down")
        t.send_keys("Enter")

    def test_machines_list_and_global_register(self):
        # Machines are switched on for documents (Nastavení, Konfigurace,
        # Organizační struktura, 4. Stroj), then the code list 435 (Číselníky,
        # Organizační, 4. Stroj) adds, edits and prints a machine; Alt+W
        # browses the global register.
        with self.session(80, 25) as t:
            self.start_at_dimension_switches(t)
            self.switch_dimensions_on(t, [(4, "4. Stroj")])
            self.open_organisation_lists(t)
            t.wait_for("4. Stroj")
            t.send_keys("4")
            # An empty list: no import, new records.
            t.wait_for("Chcete importovat data ?")
            t.send_keys("n")
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("a")
            t.wait_for("Stroj :")
            t.send_text("12")
            t.send_keys("Enter")
            t.send_text("Lis")
            t.send_keys("Enter")
            t.send_keys("F2")
            # The list row of the new machine under the list's heading; the
            # form's own "[  12]  [Lis" does not count.
            t.wait_until(lambda ls: any(" NÁZEV                 ČÍSLO" in l for l in ls)
                         and any("Lis" in l and "12" in l and "║" in l and "[" not in l for l in ls),
                         "the new machine in the list")
            t.send_keys("Escape")  # the next new record, left empty
            t.wait_for("F4-Oprava")
            t.send_keys("F4")
            t.wait_for("F2-Ulož")
            t.send_keys("Enter")  # past the number to the name
            t.send_keys("End")
            t.send_text(" na ovoce")
            t.send_keys("F2")
            t.wait_for("Lis na ovoce")
            t.wait_for("F4-Oprava")
            t.send_keys("F9")  # the list print goes to the report output: the viewer shows it
            # the list file is named by the period (STROJE.L + year letter + month)
            lines = t.wait_for("STROJE.L")
            self.assertTrue(any("Lis na ovoce" in l for l in lines), t.framed(lines))
            self.key_closes(t, "Escape", "STROJE.L", "the viewer closed")
            t.wait_for("F4-Oprava")
            self.key_closes(t, "Escape", " Stroje ", "the list closed")
            self.key_closes(t, "Escape", "4. Stroj", "the submenu closed")
            t.send_keys("M-w")
            lines = t.wait_for("Globální registr programu Orbanex")
            self.assertTrue(any("SEKCE" in l and "KLÍČ" in l and "HODNOTA" in l for l in lines), t.framed(lines))
            self.assertTrue(any("ATxt6_Stroj" in l or "FGlobal" in l or "ATxt1_Podnik" in l for l in lines),
                            t.framed(lines))
            self.key_closes(t, "Escape", "Globální registr programu Orbanex", "the register closed")
            self.end_with_alt_x(t)
        names = set(os.listdir(self.unit))
        self.assertIn("STROJE.DAT", names)
        self.assertIn("F_GLOBAL.DAT", names)
        self.assertIn(b"4. Stroj", self.log())

    def test_dimension_lists(self):
        # Orders are switched on for documents and the code list 437 adds an
        # order, sorts the list by description and prints it into the
        # viewer; then cost centres, performances, plots and OJ2 units are
        # switched on and commands 433, 434, 436 and 438 open their lists.
        with self.session(80, 25) as t:
            self.start_at_dimension_switches(t)
            self.switch_dimensions_on(t, [(3, "3. Zakázka")])
            self.open_organisation_lists(t)
            t.wait_for("6. Zakázka")
            t.send_keys("6")
            t.wait_for("Chcete importovat data ?")
            t.send_keys("n")
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("a")
            t.wait_for("P o p i s")
            t.send_text("7")
            t.send_keys("Enter")
            t.send_text("Most")
            t.send_keys("Enter")
            t.send_text("Stavba mostu")
            t.send_keys("Enter")
            t.send_keys("F2")
            t.wait_until(lambda ls: not any("[Stavba mostu" in l for l in ls), "the order saved")
            t.send_keys("Escape")  # the next new record, left empty
            lines = t.wait_for("F4-Oprava")
            self.assertTrue(any("Most" in l and "Stavba mostu" in l and "║" in l for l in lines), t.framed(lines))
            t.send_keys("F7")  # the sort menu
            t.wait_for("Klíč třídění")
            t.send_keys("Down")
            t.send_keys("Down")
            t.send_keys("Enter")
            lines = t.wait_until(lambda ls: any(" POPIS" in l and "ČÍSLO NÁZEV" in l for l in ls),
                                 "the description order")
            self.assertTrue(any("Stavba mostu" in l and "7 Most" in l for l in lines), t.framed(lines))
            t.send_keys("F9")
            lines = t.wait_for("ZAKAZKY.L")
            self.assertTrue(any("Stavba mostu" in l for l in lines), t.framed(lines))
            self.key_closes(t, "Escape", "ZAKAZKY.L", "the viewer closed")
            t.wait_for("F4-Oprava")
            self.key_closes(t, "Escape", " Zakázky ", "the list closed")
            self.key_closes(t, "Escape", "6. Zakázka", "the submenu closed")
            self.open_dimension_switches(t, ("1. Zálohování dat", "2. Konfigurace"))
            self.switch_dimensions_on(t, [(1, "1. Středisko"), (2, "2. Výkon"), (5, "5. Pozemek"), (6, "6. OJ2")])
            self.open_organisation_lists(t)
            for key, item, title in (("2", "2. Středisko", "Střediska"), ("3", "3. Výkon", "Výkony"),
                                     ("5", "5. Pozemek", "Pozemky"), ("7", "7. OJ2", "OJ2")):
                t.wait_for(item)
                t.send_keys(key)
                lines = t.wait_for("Chcete importovat data ?")
                self.assertTrue(any(title in l for l in lines), t.framed(lines))
                t.send_keys("n")
                t.wait_for("Chcete pořizovat nové záznamy?")
                t.send_keys("n")
                t.wait_until(lambda ls: not any("Chcete" in l for l in ls), "the list closed")
            self.key_closes(t, "Escape", "2. Středisko", "the submenu closed")
            self.end_with_alt_x(t)
        names = set(os.listdir(self.unit))
        for name in ("ZAKAZKY.DAT", "ZAVSTRED.DAT", "VYKONY.DAT", "POZEMKY.DAT", "OJ2.DAT"):
            self.assertIn(name, names)

    def test_80_by_25(self):
        self.run_in(80, 25)

    def test_94_by_60(self):
        self.run_in(94, 60)


if __name__ == "__main__":
    PROGRAM, DEMO = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
