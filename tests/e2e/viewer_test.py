"""End-to-end test of the report viewer in tmux: on a fresh demo unit whose
output is switched to the file slot with the name "*.TXT", command 754 (the
installation protocol, Nastavení > Konfigurace > Výpis konfigurace) opens
the viewer, F7 finds a Czech word, F9 prints the protocol into the output
folder as ORB-INS.TXT; the users list's F9 prints through the same viewer.

    python3 viewer_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests  # noqa: E402
from tmux_driver import TmuxSession  # noqa: E402

BANK_FORMS = "Chybí formuláře pro komunikaci s bankou"
VIEWER_HINTS = "F5-Jdi F9-Tisk F10-Nastav"

# Installation record ORB.&NS: the current print output (byte 370), the
# file name of output 4 (string[12] at 3100) and the byte sum of bytes
# 0..3579 at 3580.
SLOT_OFFSET = 370
OUT_NAME_OFFSET = 3100
SUM_OFFSET = 3580


def bar_ready(lines):
    return " Vstupy " in lines[1] and " Program" in lines[1]


def find_file(root, name):
    for folder, _dirs, files in os.walk(root):
        for f in files:
            if f.upper() == name.upper():
                return os.path.join(folder, f)
    return None


class ViewerRun(DemoUnitTest):
    prefix = "orb_e2e_viewer_"

    def tearDown(self):
        if not os.environ.get("ORB_E2E_KEEP"):
            shutil.rmtree(self.unit, ignore_errors=True)

    def session(self):
        return TmuxSession([self.PROGRAM], cols=80, rows=25, cwd=self.unit,
                           env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=20.0)

    def leave(self, t):
        """Esc up to the end question, then the end; boxes on the way are
        acknowledged."""
        deadline = time.monotonic() + 20
        while not t.pane_dead() and time.monotonic() < deadline:
            lines = t.screen()
            text = "\n".join(lines)
            if "ukončit práci s programem" in text:
                t.send_keys("a")
            elif "Beru na vědomí" in text:
                t.send_keys("Enter")
            else:
                t.send_keys("Escape")
            t.wait_until(lambda ls: ls != lines or t.pane_dead(), "the screen changed", timeout=5)
        t.wait_dead(timeout=10)

    def patch_record(self):
        path = os.path.join(self.unit, "ORB.&NS")
        with open(path, "rb") as f:
            data = bytearray(f.read())
        self.assertEqual(len(data), 3584)
        data[SLOT_OFFSET] = 4
        name = b"*.TXT"
        data[OUT_NAME_OFFSET:OUT_NAME_OFFSET + 13] = bytes([len(name)]) + name.ljust(12, b" ")
        data[SUM_OFFSET:SUM_OFFSET + 4] = struct.pack("<I", sum(data[:SUM_OFFSET]))
        with open(path, "wb") as f:
            f.write(data)

    def first_start(self):
        with self.session() as t:
            t.wait_for(BANK_FORMS)
            t.send_keys("Enter")
            t.wait_for("Kontrolovat formuláře i při příštím spuštění")
            t.send_keys("n")
            t.wait_until(bar_ready, "the menu bar")
            self.leave(t)
        self.patch_record()
        # The shipped definition of the file output.
        dfp = os.path.join(self.unit, "DFP")
        os.makedirs(dfp, exist_ok=True)
        src = os.path.join(os.environ.get("ORB_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..")),
                           "print", "definitions", "OUT_FILE.DFP")
        shutil.copy(src, os.path.join(dfp, "OUT_FILE.DFP"))

    @staticmethod
    def open_settings(t):
        """From the inputs pull-down of the start four titles right: the
        settings pull-down."""
        t.wait_until(bar_ready, "the menu bar")
        t.wait_for("1. Přijaté faktury")
        for _ in range(4):
            t.send_keys("Right")

    def test_protocol_in_viewer_search_and_print(self):
        self.first_start()
        with self.session() as t:
            self.open_settings(t)
            t.wait_for("2. Konfigurace")
            t.send_keys("2")
            t.wait_for("8. Výpis konfigurace")
            t.send_keys("8")
            lines = t.wait_for(VIEWER_HINTS)
            self.assertIn("ORB-INS", "\n".join(lines[-1:]), t.framed(lines))
            # F7: the search dialog; a Czech word written in lower case
            # finds it with a capital further down the protocol, which
            # becomes the third shown line.
            t.send_keys("F7")
            t.wait_for("Hledej text")
            t.send_text("zaokrouhlení")
            t.send_keys("Enter")  # to OK
            t.wait_for("► OK ◄")
            t.send_keys("Enter")
            lines = t.wait_for("Zaokrouhlení")
            self.assertTrue(lines[3].startswith("Zaokrouhlení"), t.framed(lines))
            self.assertFalse(any("nebyl nalezen" in l for l in lines), t.framed(lines))
            # F9: the print-output choice (the output and the range of
            # lines, all of them), "Tisk", then the print into the output folder.
            t.send_keys("F9")
            t.wait_until(lambda ls: any("Od řádku" in l for l in ls) and any("Tisk" in l and "Změna" in l for l in ls),
                         "the print-output choice")
            t.send_keys("Enter")
            lines = t.wait_for("Výstup uložen do souboru")
            t.send_keys("Enter")
            t.wait_for(VIEWER_HINTS)
            self.leave(t)
        out = find_file(self.unit, "ORB-INS.TXT")
        self.assertIsNotNone(out, sorted(os.listdir(self.unit)))
        with open(out, "rb") as f:
            printed = f.read()
        # Kamenický bytes of "Instalace programu Orbanex" are plain ASCII;
        # the header and the search word are printed, the tags expanded.
        self.assertIn(b"Instalace programu Orbanex", printed)
        self.assertNotIn(b"^1", printed)
        self.assertIn(b"Zaokrouhlen", printed)
        # The page break of the protocol is the definition's form feed.
        self.assertIn(b"\x0c", printed)

    def test_program_log_on_alt_g(self):
        # The desk's Alt+G: the program log in the viewer, with the line of
        # this run's start; Esc returns to the menu.
        self.first_start()
        with self.session() as t:
            t.wait_until(bar_ready, "the menu bar")
            t.wait_for("1. Přijaté faktury")
            t.send_keys("M-g")
            lines = t.wait_for(VIEWER_HINTS)
            self.assertTrue(any("start programu" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(VIEWER_HINTS in l for l in ls) and bar_ready(ls), "the menu again")
            self.leave(t)

    def test_users_list_print(self):
        self.first_start()
        with self.session() as t:
            self.open_settings(t)
            t.wait_for("3. Uživatel")
            t.send_keys("3")
            t.wait_for("2. Přístupová práva")
            t.send_keys("2")
            t.wait_for("1. Uživatelé systému")
            t.send_keys("1")
            t.wait_for("Heslo správce")
            t.send_text("000000")  # the default administrator password
            t.send_keys("Enter")
            # An empty users file offers new records, then the form.
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("Enter")
            t.wait_for("Jméno :")
            t.send_text("123")
            t.send_keys("Enter")
            t.send_text("Petr Novák")
            t.send_keys("F2")
            t.wait_for("Petr Novák")
            t.send_keys("Escape")
            t.wait_for("F8-Zruš")  # back in the list
            t.send_keys("F9")
            lines = t.wait_for(VIEWER_HINTS)
            self.assertTrue(any("PŘÍSTUPOVÁ PRÁVA" in l for l in lines), t.framed(lines))
            self.assertTrue(any("Petr Novák" in l for l in lines), t.framed(lines))
            t.send_keys("F9")
            t.wait_until(lambda ls: any("Od řádku" in l for l in ls) and any("Tisk" in l and "Změna" in l for l in ls),
                         "the print-output choice")
            t.send_keys("Enter")
            t.wait_for("Výstup uložen do souboru")
            t.send_keys("Enter")
            self.leave(t)
        out = find_file(self.unit, "ACCESS_F.TXT")
        self.assertIsNotNone(out)
        with open(out, "rb") as f:
            printed = f.read()
        self.assertIn(b"Petr Nov", printed)
        self.assertIn(b"[1 z 1]", printed)


if __name__ == "__main__":
    run_tests()
