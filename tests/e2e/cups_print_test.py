"""End-to-end test of printing through CUPS in tmux: a private cupsd (its own
configuration and socket, file: devices) with a PDF queue ORBPDF, which
renders the text it is given, and a raw queue ORBRAW. On a fresh demo unit
with the shipped Epson definition PN_EPSON, output 1 is switched to the
Windows printer and gets its printer from "Dostupné tiskárny"
(Nastavení > Konfigurace > Technické vybavení > Tiskárna > Nastavení
výstupů > 1, items 2, 5 and 6); the installation protocol (Nastavení >
Konfigurace > Výpis konfigurace) is printed from the viewer's print dialog
on each queue.

The rendering queue's job is the report's text in UTF-8 without one letter
of a printer code; the raw queue's job holds the definition's codes byte for
byte and the text in the output's code page (Latin 2).

    python3 cups_print_test.py PATH/TO/orb_32 PATH/TO/orb_demo

When cupsd cannot be started the test is skipped and the script ends with
77, which ctest counts as a skip.
"""

import glob
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest  # noqa: E402
from private_cups import CupsUnavailable, PrivateCups, poll, run_skipping_without_cups  # noqa: E402
from tmux_driver import TmuxSession  # noqa: E402

BANK_FORMS = "Chybí formuláře pro komunikaci s bankou"
VIEWER_HINTS = "F5-Jdi F9-Tisk F10-Nastav"
SOURCE = os.environ.get("ORB_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SKIPPED = []


def bar_ready(lines):
    return " Vstupy " in lines[1] and " Program" in lines[1]


def dfp_codes(path):
    """The codes of a definition of number lists (as PN_EPSON is): code n
    from line 4 + n, up to a line that begins with "@"."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    codes = {}
    for n, line in enumerate(lines[4:], start=1):
        if line.startswith(b"@") or n > 89:
            break
        out = bytearray()
        pos = 0
        while pos < len(line) and line[pos:pos + 1].isdigit():
            start = pos
            while pos < len(line) and line[pos:pos + 1].isdigit():
                pos += 1
            out.append(int(line[start:min(pos, start + 3)]) % 256)
            pos += 1
        if out:
            codes[n] = bytes(out)
    return codes


def untimed(line):
    """A report line with the time of its run taken out: the two queues'
    jobs are printed a while apart, and the listing kept is the last one."""
    return re.sub(rb"\d\d:\d\d hod", b"hh:mm hod", line)


def expand(line, codes):
    """A report line with its tags replaced by the codes (a form feed is
    tag 15, "^^" one caret)."""
    out = bytearray()
    line = line.replace(b"\x0c", b"^15", 1)
    i = 0
    while i < len(line):
        if line[i:i + 1] != b"^":
            out += line[i:i + 1]
            i += 1
        elif line[i + 1:i + 2] == b"^":
            out += b"^"
            i += 2
        else:
            out += codes.get(int(line[i + 1:i + 3]), b"")
            i += 3
    return bytes(out)


def choose_printer(t, queue, output=1):
    """From "Konfigurace": the output's printer chosen in "Dostupné
    tiskárny", whose items are drawn in the menu's colours with the
    current one highlighted; back to "Konfigurace"."""
    t.send_keys("1")
    t.wait_for("1. Tiskárna")
    t.send_keys("1")
    t.wait_for("3. Nastavení výstupů")
    t.send_keys("3")
    t.wait_for("Nastavení výstupů tisku")
    t.send_keys(str(output))
    lines = t.wait_for("6. Jméno")
    if not any("[X]" in l and "Výstup na WINDOWS" in l for l in lines):
        # Latin 2 as the output code while it can be set, then the
        # Windows printer.
        t.send_keys("2")
        t.wait_for("4. Windows")
        t.send_keys("3")
        t.wait_until(lambda ls: any("Výstupní kód" in l and "Latin 2" in l for l in ls), "Latin 2")
        t.send_keys("5")
        t.wait_until(lambda ls: any("[X]" in l and "Výstup na WINDOWS" in l for l in ls), "the Windows printer")
    t.send_keys("6")
    lines = t.wait_for("Dostupné tiskárny")
    rows = [r for r, l in enumerate(lines) if "ORBPDF" in l or "ORBRAW" in l or "Výchozí tiskárna" in l]
    assert len(rows) == 3, t.framed(lines)
    cells = t.cells()
    start = lines[rows[0]].index("1. ")

    def colours(r):
        return {(fg, bg) for ch, fg, bg in cells[r][start:start + 20]}
    for r in rows:
        for fg, bg in colours(r):
            assert fg != bg, "row %d drawn in one colour\n%s" % (r, t.framed(lines))
    # One item, the starting one, is highlighted: its colours are not
    # the other two's.
    cs = [colours(r) for r in rows]
    odd = [i for i in range(3) if cs[i] != cs[(i + 1) % 3] and cs[i] != cs[(i + 2) % 3]]
    assert len(odd) == 1, (cs, t.framed(lines))
    here = rows[odd[0]]
    target = next(r for r in rows if queue in lines[r])
    key = "Down" if target > here else "Up"
    for _ in range(abs(target - here)):
        t.send_keys(key)
    t.send_keys("Enter")
    t.wait_until(lambda ls: any("6. Jméno" in l and queue in l for l in ls), "the printer " + queue)
    back_to_configuration(t)


def back_to_configuration(t):
    """Esc until the menu "Konfigurace" is the open one."""
    def there(ls):
        return any("8. Výpis konfigurace" in l for l in ls) and not any("1. Tiskárna" in l for l in ls)
    for _ in range(6):
        if there(t.screen()):
            return
        t.press_until("Escape", lambda ls: there(ls) or "1. Tiskárna" in "\n".join(ls) or
                      "Nastavení výstupů tisku" in "\n".join(ls), "a menu")
    t.wait_until(there, "the configuration menu")


class CupsPrint(DemoUnitTest):
    prefix = "orb_e2e_cups_"

    def setUp(self):
        super().setUp()
        self.cups = PrivateCups(tempfile.mkdtemp(prefix="orb_e2e_cupsd_"))
        try:
            self.cups.start()
        except CupsUnavailable as e:
            shutil.rmtree(self.cups.root, ignore_errors=True)
            SKIPPED.append(str(e))
            self.skipTest(str(e))
        self.cups.add_pdf_queue("ORBPDF")
        self.cups.add_raw_queue("ORBRAW")

    def tearDown(self):
        self.cups.stop()
        if not os.environ.get("ORB_E2E_KEEP"):
            shutil.rmtree(self.cups.root, ignore_errors=True)
        super().tearDown()

    def session(self):
        return TmuxSession([self.PROGRAM], cols=80, rows=25, cwd=self.unit,
                           env={"ASAN_OPTIONS": "detect_leaks=0", **self.cups.env()}, timeout=20.0)

    def first_start(self, t):
        t.wait_for(BANK_FORMS)
        t.send_keys("Enter")
        t.wait_for("Kontrolovat formuláře i při příštím spuštění")
        t.send_keys("n")
        t.wait_until(bar_ready, "the menu bar")
        t.wait_for("1. Přijaté faktury")
        # The slots' shipped definition.
        dfp = os.path.join(self.unit, "DFP")
        os.makedirs(dfp, exist_ok=True)
        shutil.copy(os.path.join(SOURCE, "print", "definitions", "PN_EPSON.DFP"), os.path.join(dfp, "PN_EPSON.DFP"))

    @staticmethod
    def open_configuration(t):
        for _ in range(4):
            t.send_keys("Right")
        t.wait_for("2. Konfigurace")
        t.send_keys("2")
        t.wait_for("8. Výpis konfigurace")

    def print_protocol(self, t, queue, jobs):
        """From "Konfigurace": the protocol in the viewer, F9, the print
        dialog checked, the print on output 1; back in the viewer."""
        t.send_keys("8")
        t.wait_for(VIEWER_HINTS)
        t.send_keys("F9")
        lines = t.wait_until(lambda ls: any("Od řádku" in l for l in ls), "the print dialog")
        text = "\n".join(lines)
        self.assertIn(" Výstup tisku ", text, t.framed(lines))
        self.assertTrue(any("┌" in l and " Tisk " in l and "Výstup" not in l and l.count("┌") == 1 and
                            l.index("┌") < l.index(" Tisk ") < 30 for l in lines), t.framed(lines))
        win = [l for l in lines if "{WIN1}" in l]
        self.assertEqual(len(win), 1, t.framed(lines))
        self.assertIn(queue, win[0], t.framed(lines))
        self.assertEqual(text.count("(■)"), 1, t.framed(lines))
        self.assertIn("(■) WIN", text, t.framed(lines))
        # Output 2 chosen: output 1 is no longer marked; then output 1 again.
        # Back from the button "Tisk" over the two line fields, outputs 4
        # and 3.
        for _ in range(5):
            t.send_keys("BTab")
        t.send_keys("Space")
        lines = t.wait_until(lambda ls: any("(■) LPT2" in l for l in ls), "output 2 marked")
        self.assertEqual("\n".join(lines).count("(■)"), 1, t.framed(lines))
        t.send_keys("BTab")
        t.send_keys("Space")
        lines = t.wait_until(lambda ls: any("(■) WIN" in l for l in ls), "output 1 marked again")
        self.assertEqual("\n".join(lines).count("(■)"), 1, t.framed(lines))
        t.send_keys("F2")
        t.wait_for("Tisková úloha odeslána na tiskárnu")
        t.send_keys("Enter")
        t.wait_for(VIEWER_HINTS)
        self.assertTrue(poll(lambda: len(self.cups.spooled_jobs()) == jobs), self.cups.spooled_jobs())
        return self.cups.job_data(jobs - 1)

    def report_lines(self):
        names = glob.glob(os.path.join(self.unit, "LST", "ORB-INS.*"))
        self.assertEqual(len(names), 1, names)
        with open(names[0], "rb") as f:
            data = f.read()
        self.assertTrue(data.endswith(b"\r\n"))
        return data[:-2].split(b"\r\n")

    def test_a_report_on_a_queue_that_renders_and_on_a_raw_queue(self):
        with self.session() as t:
            self.first_start(t)
            self.open_configuration(t)
            choose_printer(t, "ORBPDF")
            pdf_job = self.print_protocol(t, "ORBPDF", 1)
            back_to_configuration(t)
            choose_printer(t, "ORBRAW")
            raw_job = self.print_protocol(t, "ORBRAW", 2)
        report = self.report_lines()
        codes = dfp_codes(os.path.join(SOURCE, "print", "definitions", "PN_EPSON.DFP"))
        ascii_lines = [i for i, l in enumerate(report) if all(b < 0x80 for b in l)]
        self.assertGreater(len(ascii_lines), 10)

        # The rendering queue: the text only, in UTF-8; each line of the
        # report without its tags, a page end a form feed.
        text = pdf_job.decode("utf-8")
        self.assertIn("Instalace programu Orbanex", text)
        self.assertIn("Uzavření období", text)
        self.assertFalse([b for b in pdf_job if b < 32 and b not in (9, 10, 12, 13)], pdf_job[:200])
        self.assertTrue(pdf_job.endswith(b"\r\n"), pdf_job[-20:])
        printed = pdf_job[:-2].split(b"\r\n")
        self.assertEqual(len(printed), len(report))
        plain = {15: b"\x0c"}
        for i in ascii_lines:
            self.assertEqual(untimed(printed[i]), untimed(expand(report[i], plain)), i)
        self.assertTrue(printed[0].startswith(b"-" * 80), printed[0])
        self.assertTrue(poll(lambda: os.path.getsize(self.cups.path("out/orbpdf.pdf")) > 4))
        with open(self.cups.path("out/orbpdf.pdf"), "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")

        # The raw queue: codes 1..12 (ESC @), every line with its tags
        # expanded to the definition's bytes, code 13 (ESC @) at the end;
        # the Czech in Latin 2.
        self.assertTrue(raw_job.startswith(codes[1]), raw_job[:20])
        self.assertTrue(raw_job.endswith(b"\r\n" + codes[13]), raw_job[-20:])
        body = raw_job[len(codes[1]):-len(codes[13]) - 2].split(b"\r\n")
        self.assertEqual(len(body), len(report))
        for i in ascii_lines:
            self.assertEqual(untimed(body[i]), untimed(expand(report[i], codes)), i)
        self.assertEqual(body[0], b"\x12\x1bP\x1bE" + b"-" * 80 + b"\x1bF")
        self.assertIn("Uzavření období".encode("cp852"), raw_job)
        self.assertNotIn("Uzavření období".encode("utf-8"), raw_job)


if __name__ == "__main__":
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    run_skipping_without_cups(SKIPPED)
