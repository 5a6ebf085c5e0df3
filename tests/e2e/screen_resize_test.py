"""End-to-end test of terminal resizes: the program started in tmux at
80x25, 100x30 and 132x43 is resized to each other size (and to 94x60) in
the main menu with its pull-down open, in the cash document editor (an
entry form), in the question on leaving it (a message box) and in the list
of cash documents. With no key pressed the whole screen stands at once at
the new size: the status line on the first row with its clock still
ticking, the key hints on the bottom rows, and what the menu, the
form, the box or the list shows. The screen follows the terminal between
80x25 and 94x60; a larger terminal shows it in its top left corner with the
rest blank. Windows placed on the larger screen (the editor, the question,
the lists) stand whole with their frames on 80x25, and the viewer closed
there leaves the screen of that size.

    python3 screen_resize_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accounting_documents_test import type_first_cash_document  # noqa: E402
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402

STARTS = ((80, 25), (100, 30), (132, 43))
# From each start size to each other one, 94x60 on the way, and back.
TARGETS = {start: [s for s in STARTS + ((94, 60),) if s != start] + [start] for start in STARTS}

MENU = ("Orbanex ", "Vstupy  Výstupy  Číselníky", "┌────────Vstupy────────┐", "1. Přijaté faktury",
        "9. Drobný majetek", "└──────────────────────┘")
EDITOR = ("═ Pokladní doklad ═", "Doklad : [     2]", "Účet : [211000]", "SuAu     Hodnota")
QUESTION = ("Ukončit zpracování dokladů ?",)
LIST = ("═ Pokladní doklady ═", " DOKLAD DATUM TEXT DOKLADU", "      1 ", "Trzby", "211000     1210.00",
        "─ Řádky dokladu ─", "602000      0        0     1000.00", "343000      0        0      210.00")
CLOCK = re.compile(r"Čas \[(\d\d:\d\d:\d\d)\]$")
# A frame's top left corner: its top right, bottom left and bottom right.
CORNERS = {"╔": ("╗", "╚", "╝"), "┌": ("┐", "└", "┘")}
CHART = ("═ Účtová osnova ═", "211000 Pokladna")


def window_around(lines, text, rows):
    """(top, left, bottom, right) of the frame around the first text shown:
    its top corners on the text's row or above, around the text, and its
    bottom corners below in the same columns; None when no such frame
    stands on the screen."""
    for i, line in enumerate(lines[:rows]):
        at = line.find(text)
        if at < 0:
            continue
        end = at + len(text)
        for top in range(i, -1, -1):
            row = lines[top]
            for left in range(min(at, len(row)) - 1, -1, -1):
                if row[left] not in CORNERS:
                    continue
                tr, bl, br = CORNERS[row[left]]
                right = row.find(tr, end)
                if right < 0:
                    continue
                for bottom in range(i + 1, rows):
                    m = lines[bottom]
                    if len(m) > right and m[left] == bl and m[right] == br:
                        return top, left, bottom, right
        return None
    return None


def screen_size(cols, rows):
    """The program's screen on a terminal of that size."""
    return min(max(cols, 80), 94), min(max(rows, 25), 60)


class ScreenResize(DemoUnitTest):
    prefix = "orb_e2e_resize_"

    def started(self, cols, rows):
        # Each start size on a unit of its own.
        if getattr(self, "used", False):
            self.tearDown()
            self.setUp()
        self.used = True
        return start_program(self.PROGRAM, self.unit, cols, rows)

    def whole(self, lines, cols, rows, texts):
        """The screen of the terminal's size stands whole: the status line
        with the clock at the screen's right edge, the key hints on one of
        the two bottom rows, every text, nothing right of or below the
        screen."""
        c, r = screen_size(cols, rows)
        return (CLOCK.search(lines[0][:c]) is not None and len(lines[0]) == c and
                any(l.startswith("F1-Pomoc") for l in lines[r - 2:r]) and
                all(any(x in l for l in lines[:r]) for x in texts) and
                all(len(l) <= c for l in lines) and not any(lines[r:]))

    def resized(self, t, cols, rows, texts, state):
        """Resized with no key pressed: the whole screen at the new size, and
        a clock that goes on."""
        t.resize(cols, rows)
        what = "%s at %dx%d" % (state, cols, rows)
        lines = t.wait_until(lambda ls: self.whole(ls, cols, rows, texts), what)
        c = screen_size(cols, rows)[0]
        first = CLOCK.search(lines[0][:c]).group(1)
        deadline = time.monotonic() + 60
        while True:
            now = t.screen()
            m = CLOCK.search(now[0][:c])
            if m and m.group(1) != first:
                break
            self.assertLess(time.monotonic(), deadline, "the clock stopped: %s\n%s" % (what, t.framed(now)))
            time.sleep(0.1)
        self.assertTrue(self.whole(now, cols, rows, texts), "%s after a tick\n%s" % (what, t.framed(now)))

    def test_every_start_size_to_every_other_in_menu_form_box_and_list(self):
        for start in STARTS:
            with self.subTest(start=start):
                t = self.started(*start)
                try:
                    for size in TARGETS[start]:
                        self.resized(t, *size, MENU, "the main menu")
                    type_first_cash_document(t)
                    t.wait_for("Doklad : [     2]")
                    for size in TARGETS[start]:
                        self.resized(t, *size, EDITOR, "the document editor")
                    t.send_keys("Escape")
                    t.wait_for(QUESTION[0])
                    for size in TARGETS[start]:
                        self.resized(t, *size, QUESTION, "the question")
                    t.send_keys("a")
                    t.wait_until(lambda ls: all(any(x in l for l in ls) for x in LIST), "the list")
                    for size in TARGETS[start]:
                        self.resized(t, *size, LIST, "the list")
                finally:
                    t.close()

    def editor_whole(self, ls, cols, rows):
        """The cash document editor stands whole on the screen of the
        terminal's size: its frame from the second row to the row above the
        hint row with no other bottom edge inside it, and every row of its
        lines drawn (the account and the amount of each), the first line
        the document's own."""
        c, r = screen_size(cols, rows)
        if not (self.whole(ls, cols, rows, EDITOR[:1]) and ls[1].startswith("╔")):
            return False
        bottom = ls[r - 2]
        if not (bottom.startswith("╚") and bottom[:80].endswith("╝")):
            return False
        if any(l.startswith("╚") for l in ls[2:r - 2]):
            return False
        rows_of_lines = ls[16:r - 2]
        return (bool(rows_of_lines) and "602000" in rows_of_lines[0] and
                all(l.startswith("║") and re.search(r"^║\d{6} +\d+\.\d\d ", l) for l in rows_of_lines))

    def pane_whole(self, ls, cols, rows):
        """The list's pane of the document's lines stands at the size of the
        screen, beside the editor where the screen is wider than it: its top
        line on row 17 and its bottom line on the row above the hint rows
        reach the screen's right edge."""
        c, r = screen_size(cols, rows)
        line = "─" * (c - 80)
        return len(ls[16]) == c and ls[16][80:] == line and len(ls[r - 3]) == c and ls[r - 3][80:] == line

    def list_whole(self, ls, cols, rows):
        """The list of cash documents stands whole at the size of the
        screen: its frame above row 17, its pane of the document's lines
        from row 17 to the row above the hint rows across the whole width
        (the title in its top line), and nothing of a form's frame left in
        it."""
        c, r = screen_size(cols, rows)
        pane = ls[16:r - 2]
        return (self.whole(ls, cols, rows, LIST) and window_around(ls, "Pokladní doklady", 17) is not None and
                ls[16].startswith("─") and ls[16].endswith("─") and "─ Řádky dokladu ─" in ls[16] and
                len(ls[16]) == c and ls[r - 3] == "─" * c and
                not any(ch in l for l in pane for ch in "╔╗╚╝║═"))

    def test_a_form_over_a_list_is_drawn_whole_at_each_new_size(self):
        # The first cash document opened again from the list (F4): each
        # new size, growing and shrinking, draws every row of the editor,
        # its frame and its lines at that size, and the list's pane of the
        # document's lines beside it at that size; grown once more with the
        # editor open and the editor left, the list and its pane stand whole.
        t = self.started(80, 25)
        try:
            type_first_cash_document(t)
            t.send_keys("Escape")
            t.wait_for(QUESTION[0])
            t.send_keys("a")
            t.wait_until(lambda ls: all(any(x in l for l in ls) for x in LIST), "the list")
            t.send_keys("F4")
            t.wait_for("Doklad : [     1]")
            for size in ((94, 30), (80, 25), (94, 60), (100, 30), (80, 25), (132, 43)):
                t.resize(*size)
                t.wait_until(lambda ls: self.editor_whole(ls, *size) and self.pane_whole(ls, *size),
                             "the editor over the list at %dx%d" % size)
            t.send_keys("Escape")
            ls = t.wait_until(lambda ls: any(QUESTION[0] in l for l in ls) or self.list_whole(ls, 132, 43),
                              "the editor left")
            if any(QUESTION[0] in l for l in ls):
                t.send_keys("a")
            t.wait_until(lambda ls: self.list_whole(ls, 132, 43), "the list after the editor at 132x43")
        finally:
            t.close()

    def shrunk(self, t, state, texts, title, back):
        """Resized from the start size to 80x25: the whole screen at once
        with the window around `title` whole on it, above the hint rows
        (bottom frame at most on the row of the first of them); then back to
        the start size."""
        t.resize(80, 25)
        what = "%s at 80x25" % state

        def whole(ls):
            w = window_around(ls, title, 25)
            return w is not None and w[2] <= 23 and w[3] < 80 and self.whole(ls, 80, 25, texts)
        t.wait_until(whole, what)
        t.resize(*back)
        t.wait_until(lambda ls: self.whole(ls, *back, texts), "%s back at %dx%d" % (state, back[0], back[1]))

    def test_windows_placed_for_a_larger_screen_stand_whole_on_a_smaller_one(self):
        # Started at 132x43 (a 94x43 screen): the document editor reaches the
        # hint row, the question stands below row 25, the list and the chart
        # below the status line; at 80x25 each stands whole. The viewer opened
        # at 94x43 and closed at 80x25 leaves the chart's list as it stands at
        # 80x25, nothing of the larger screen.
        start = (132, 43)
        t = self.started(*start)
        try:
            type_first_cash_document(t)
            t.wait_for("Doklad : [     2]")
            self.shrunk(t, "the document editor", EDITOR, "Pokladní doklad", start)
            t.send_keys("Escape")
            t.wait_for(QUESTION[0])
            self.shrunk(t, "the question", QUESTION, QUESTION[0], start)
            t.send_keys("a")
            t.wait_until(lambda ls: all(any(x in l for l in ls) for x in LIST), "the list")
            self.shrunk(t, "the list", LIST, "Pokladní doklady", start)
            # Out to the bar, then Číselníky, Účtové, Účtová osnova.
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Pokladní doklady" in l for l in ls) and
                         any("1. Pořizování a opravy" in l for l in ls), "the list closed")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("1. Pořizování a opravy" in l for l in ls) and
                         any("1. Přijaté faktury" in l for l in ls), "the pull-down of Vstupy")
            t.send_keys("Right")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("Right")
            t.wait_for("2. Účtové")
            t.send_keys("2")
            t.wait_for("3. Účtová osnova")
            t.send_keys("3")
            t.wait_until(lambda ls: all(any(x in l for l in ls) for x in CHART), "the chart")
            self.shrunk(t, "the chart", CHART, "Účtová osnova", start)
            t.send_keys("F9")
            t.wait_for("ÚČTOVÁ OSNOVA")
            t.resize(80, 25)
            t.wait_until(lambda ls: any("F9-Tisk" in l for l in ls[24:25]) and all(len(l) <= 80 for l in ls)
                         and any("ÚČTOVÁ OSNOVA" in l for l in ls), "the viewer at 80x25")
            t.send_keys("Escape")

            def chart_again(ls):
                w = window_around(ls, "Účtová osnova", 25)
                return (w is not None and w[2] <= 23 and self.whole(ls, 80, 25, CHART) and
                        not any("ÚČTOVÁ OSNOVA" in l for l in ls) and not any("F9-Tisk" in l for l in ls[:23]))
            t.wait_until(chart_again, "the chart after the viewer at 80x25")
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
