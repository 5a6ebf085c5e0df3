"""End-to-end test of the screen layer in tmux: frames, Czech text, colour
schemes, key decoding and the terminal put back on every way out.

    python3 screen_check_test.py PATH/TO/e2e_screen_check
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_driver import TmuxSession  # noqa: E402

PROGRAM = None
TITLE = "Účetní doklady - Přehled"


def curses_colour(pc):
    """PC colour (bit 0 blue, 2 red) to the terminal's (bit 0 red, 2 blue)."""
    return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8)


def ready(lines):
    """The whole first screen is drawn (the title first, the bottom rows last)."""
    return (any(TITLE in l for l in lines) and lines[24].startswith("Stav: připraveno")
            and lines[23].startswith("F1-Pomoc") and "Klavesa:" in lines[2])


class ScreenCheck(unittest.TestCase):
    def session(self, *args):
        return TmuxSession([PROGRAM, *args], cols=80, rows=25)

    def wait_ready(self, t):
        return t.wait_until(ready, "the first screen")

    def test_double_frame_czech_text_and_lines(self):
        with self.session() as t:
            lines = self.wait_ready(t)
            # The title centred in the top of the double frame.
            self.assertEqual(lines[1][1:50], "╔" + "═" * 10 + " " + TITLE + " " + "═" * 11 + "╗", t.framed())
            self.assertTrue(lines[13][1] == "╚" and lines[13][49] == "╝", t.framed())
            self.assertTrue(all(lines[r][1] == "║" and lines[r][49] == "║" for r in range(2, 13)), t.framed())
            self.assertIn("Příliš žluťoučký kůň úpěl ďábelské ódy", lines[2])
            names = ["Tmavě šedá  A", "Tmavě šedá  B", "Světle šedá A", "Světle šedá B", "Tmavě modrá A",
                     "Tmavě modrá B", "Modrozelná  A", "Modrozelná  B", "Černobílá"]
            for s, name in enumerate(names):
                self.assertIn("%d %s" % (s, name), lines[4 + s], t.framed())
            self.assertTrue(lines[24].startswith("Stav: připraveno"), t.framed())
            self.assertTrue(lines[23].startswith("F1-Pomoc q-Konec h-Halt c-Pád"), t.framed())
            self.assertEqual(lines[0], "▒" * 80)

    def test_colour_schemes_show_their_colours(self):
        # (scheme, dialog window colour, menu colours 0..3)
        schemes = [
            (0, 0x87, [0x87, 0x80, 0x87, 0x8B]),
            (2, 0x70, [0x78, 0x7F, 0x7E, 0x70]),
            (4, 0x13, [0x10, 0x13, 0x1A, 0x1B]),
            (6, 0x30, [0x30, 0x3F, 0x3F, 0x30]),
            (8, 0x70, [0x70, 0x70, 0x0F, 0x70]),
        ]
        with self.session() as t:
            self.wait_ready(t)
            cells = t.cells()
            for s, window, menu in schemes:
                row = cells[4 + s]
                ch, fg, bg = row[3]  # the scheme's number
                self.assertEqual(ch, str(s))
                self.assertEqual((fg, bg), (curses_colour(window & 15), curses_colour(window >> 4)),
                                 "scheme %d\n%s" % (s, t.framed()))
                for k, attr in enumerate(menu):
                    ch, fg, bg = row[21 + 2 * k]
                    self.assertEqual(ch, "#")
                    self.assertEqual((fg, bg), (curses_colour(attr & 15), curses_colour(attr >> 4)),
                                     "scheme %d menu colour %d" % (s, k))
            # The status line in the status colour 07, the hint keys in 74.
            self.assertEqual(cells[24][0][1:], (7, 0))
            self.assertEqual(cells[23][0][1:], (curses_colour(4), 7))

    def test_keys_decode_to_pc_key_words(self):
        cases = [
            (["F1"], "3B00"), (["F12"], "8600"), (["S-F5"], "5800"), (["C-F2"], "5F00"),
            (["M-F3"], "6A00"), (["Up"], "4800"), (["C-Left"], "7300"), (["M-Down"], "A000"),
            (["PageDown"], "5100"), (["Home"], "4700"), (["DC"], "5300"), (["IC"], "5200"),
            (["M-x"], "2D00"), (["M-o"], "1800"), (["C-k"], "250B"), (["Tab"], "0F09"),
            (["BTab"], "0F00"), (["Enter"], "1C0D"), (["BSpace"], "0E08"), (["Escape"], "011B"),
            (["+"], "0D2B"), (["a"], "1E61"),
        ]
        with self.session() as t:
            self.wait_ready(t)
            for keys, want in cases:
                t.send_keys(*keys)
                t.wait_until(lambda ls: ("Klavesa: " + want) in ls[2], "%s -> %s" % (keys, want))
                t.send_keys("z")  # a different key between, so that repeats show
                t.wait_until(lambda ls: "Klavesa: 2C7A" in ls[2], "z")
            for text, want in [("ř", "06A9"), ("ě", "0388"), ("Ů", "27A6"), ("ň", "00A4")]:
                t.send_text(text)
                t.wait_until(lambda ls: ("Klavesa: " + want) in ls[2], "%s -> %s" % (text, want))
                t.send_keys("z")
                t.wait_until(lambda ls: "Klavesa: 2C7A" in ls[2], "z")

    def test_mouse_reports_become_click_keys(self):
        with self.session() as t:
            self.wait_ready(t)
            # Left pressed, right pressed too, both released: one chord.
            t.send_bytes(b"\x1b[<0;30;12M\x1b[<2;30;12M\x1b[<0;30;12m\x1b[<2;30;12m")
            lines = t.wait_until(lambda ls: "Klavesa: ED00" in ls[2], "left+right chord")
            self.assertIn("Mys: 30,12", lines[3])
            t.send_bytes(b"\x1b[<0;5;20M\x1b[<0;5;20m")
            lines = t.wait_until(lambda ls: "Klavesa: EF00" in ls[2], "left click")
            self.assertIn("Mys:  5,20", lines[3])

    def test_resize_redraws_and_clips(self):
        with self.session() as t:
            self.wait_ready(t)
            t._tmux("resize-window", "-t", "main", "-x", "60", "-y", "20")
            t.rows, t.cols = 20, 60
            t.send_keys("z")  # the program draws on its next wait
            lines = t.wait_until(lambda ls: ls[1].startswith("▒╔══════════ Účetní"), "clipped screen")
            self.assertEqual(len(lines[0]), 60)
            t._tmux("resize-window", "-t", "main", "-x", "80", "-y", "25")
            t.rows, t.cols = 25, 80
            t.send_keys("z")
            lines = t.wait_until(lambda ls: ls[24].startswith("Stav: připraveno"), "full screen again")
            self.assertEqual(lines[1][49], "╗")

    def test_a_non_utf8_locale_falls_back_to_c_utf8(self):
        with TmuxSession([PROGRAM], cols=80, rows=25, env={"LANG": "C", "LC_ALL": "C"}) as t:
            lines = self.wait_ready(t)
            self.assertIn("Příliš žluťoučký kůň úpěl ďábelské ódy", lines[2])

    def test_a_czech_locale_keeps_the_decimal_point(self):
        """Under a Czech locale (decimal comma) the screen keeps its Czech
        letters and numbers keep the decimal point. The locale is built from
        the system's locale sources into a folder of the test's own."""
        folder = tempfile.mkdtemp(prefix="orb_e2e_locale_")
        try:
            made = subprocess.run(["localedef", "-i", "cs_CZ", "-f", "UTF-8", os.path.join(folder, "cs_CZ.UTF-8")],
                                  capture_output=True, text=True)
            self.assertTrue(os.path.isdir(os.path.join(folder, "cs_CZ.UTF-8")), made.stderr)
            env = {"LANG": "cs_CZ.UTF-8", "LC_ALL": "cs_CZ.UTF-8", "LOCPATH": folder}
            check = subprocess.run(["python3", "-c", "import locale; locale.setlocale(locale.LC_ALL, '');"
                                    "print(locale.localeconv()['decimal_point'])"],
                                   env={**os.environ, **env}, capture_output=True, text=True)
            self.assertEqual(check.stdout.strip(), ",", "the built locale has the decimal comma")
            with TmuxSession([PROGRAM], cols=80, rows=25, env=env) as t:
                lines = self.wait_ready(t)
                self.assertIn("Příliš žluťoučký kůň úpěl ďábelské ódy", lines[2])
                self.assertIn("Cislo: 1234.50 2.25", lines[4], t.framed())
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_text_mode_94_by_60(self):
        with TmuxSession([PROGRAM, "--mode=12"], cols=94, rows=60) as t:
            lines = t.wait_until(lambda ls: ls[59].startswith("Stav: připraveno"), "the 60th row")
            self.assertTrue(lines[58].startswith("F1-Pomoc"), t.framed())
            self.assertEqual(lines[0], "▒" * 94)
            self.assertEqual(lines[1][1], "╔")

    def test_latin2_screen_code_page_shows_the_same_text(self):
        with self.session("--codepage=2") as t:
            lines = self.wait_ready(t)
            self.assertIn("Příliš žluťoučký kůň úpěl ďábelské ódy", lines[2])
            self.assertEqual(lines[1][1], "╔")
            # On a Latin 2 screen typed letters come in Latin 2.
            t.send_text("ř")
            t.wait_until(lambda ls: "Klavesa: 06FD" in ls[2], "ř in Latin 2")

    def test_an_outside_program_gets_the_terminal_and_the_screen_comes_back(self):
        with self.session() as t:
            self.wait_ready(t)
            t.send_keys("x")
            lines = t.wait_until(lambda ls: any(l.startswith("child: hello") for l in ls), "the child's line")
            text = "\n".join(lines)
            # The child has a normal terminal: our screen is gone, the line
            # discipline cooks and echoes again.
            self.assertNotIn(TITLE, text, text)
            flags = text.split()
            self.assertIn("icanon", flags, text)
            self.assertIn("echo", flags, text)
            t.send_keys("Enter")
            lines = self.wait_ready(t)
            self.assertNotIn("child: hello", "\n".join(lines), t.framed())
            self.assertEqual(lines[0], "▒" * 80)
            self.assertEqual(lines[1][1], "╔", t.framed())
            # Keys and the mouse are ours again.
            t.send_keys("z")
            t.wait_until(lambda ls: "Klavesa: 2C7A" in ls[2], "a key after the child")
            t.send_bytes(b"\x1b[<0;7;21M\x1b[<0;7;21m")
            lines = t.wait_until(lambda ls: "Klavesa: EF00" in ls[2], "a click after the child")
            self.assertIn("Mys:  7,21", lines[3])

    def run_and_report(self, key):
        script = ("%s; echo RC=$?; stty -a | tr ' ;' '\\n\\n' | grep -E '^-?(icanon|echo|icrnl)$' | "
                  "tr '\\n' ' '; echo END" % shlex.quote(PROGRAM))
        with TmuxSession(["sh", "-c", script], cols=80, rows=25) as t:
            self.wait_ready(t)
            t.send_keys(key)
            lines = t.wait_for("END")
            text = "\n".join(lines)
            return text, t

    def test_terminal_restored_on_normal_end_halt_and_crash(self):
        for key, rc in [("q", "0"), ("h", "3"), ("c", "139")]:
            text, t = self.run_and_report(key)
            self.assertIn("RC=" + rc, text, key + "\n" + text)
            flags = text[text.index("RC="):].split()
            self.assertIn("icanon", flags, key + "\n" + text)
            self.assertIn("echo", flags, key + "\n" + text)
            self.assertNotIn(TITLE, text, "the program's screen is gone after " + key)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
