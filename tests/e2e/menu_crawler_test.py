"""A crawler through the real program's menus on make run's demo unit (its
books and its lists filled): in the full program and in each one-module
edition it walks every pull-down and every enabled item (and the pull-down
menus that commands show of their own), opens each leaf, presses once each
key that the opened screen's hint line names (a screen that opens with a
question, a destructive run's first, is answered No with Esc and no key is
pressed), presses once each button of a dialog it opened (Tab until the
button has the focus, Enter; the leaf opened anew for the next one), and
leaves with Esc (a question whether to leave that Esc brings
up again is answered Yes). An item that switches a check box is chosen a
second time, which switches it back, and an item that an earlier choice
disabled counts as disabled. It fails on a program end or hang, a screen that five Esc presses cannot leave, a menu that comes back
anywhere but at the item chosen, a dialog button that Tab cannot reach or
whose press leaves the screen as it was, a hint-line key whose press leaves the
screen exactly as it was (unless the screen inventory,
tests/apps/screen_inventory.txt, says the key may do nothing on a list of the
command), and a box or a new program-log line saying
"není k dispozici" or "neprovedeno". At the end it prints what it reached.

    python3 menu_crawler_test.py PATH/TO/orb_32 PATH/TO/orb_demo SOURCE_DIR

The walk is split into parts (one top-level submenu each), run side by side
in tmux sessions of their own, each on its own copy of the unit.
Environment:
    ORB_CRAWL_KNOWN    a file of failures already known, one a line:
                       [EDITION] COMMAND [KEY] [~ TEXT] (a key as the hint
                       names it, "-" none, "*" any; TEXT a part of what was
                       found), e.g. "/MAJ 246", "291 F9", "* F9 ~ Tisk
                       formuláře"; "#" starts a comment. Matching failures
                       are counted but do not fail the run. Not set in the
                       default run (tests/e2e/menu_crawler_known.txt holds
                       those that other work mends).
    ORB_CRAWL_WORKERS  sessions at once (default: one a processor, 3..10)
    ORB_CRAWL_ONLY     parts to walk, e.g. "full:1.2,/MAJ" (edition, bar
                       title number, top item select character)
    ORB_CRAWL_FOLDER_LENGTH  the length of the demo unit's folder path
                       (its copies' are a few characters longer): the units
                       lie side by side in a folder named to give it, and at
                       the end that folder must hold the units alone, its
                       parent that folder alone (nothing written outside a
                       unit). Not set: a short folder.
"""

import concurrent.futures
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_driver import TmuxSession  # noqa: E402
from orb_stations import BANK_FORMS  # noqa: E402
from crawl_screen import (COLS, ROWS, CURSOR_BG, DISABLED_FG, SELECT_FG, MAIN_HINT, EXIT_QUESTION,  # noqa: E402
                          BUTTONS, NOT_DONE, LOG_NOT_DONE, LOG_LINE, SWITCH, Box, label, find_boxes, pad,
                          hint_rows, tmux_key, buttons, dialog_buttons, focused_button, hint_keys)

PROGRAM = DEMO = SOURCE = None
IDLE_KEYS = set()


# The editions: the switch on the command line and a name for the report.
EDITIONS = [("full", None), ("/MAJ", "/MAJ"), ("/DKP", "/DKP")]

# Commands for which the program has no action to give: their notice is
# the expected answer, not a failure.
NO_ACTION = {
    212: "the asset depreciation plan report has no action in this version",
}

# Commands the walk does not open: what they do is to leave the program's
# screen by design.
SKIPPED = {
    830: "ends the program (Konec práce), as Alt+X does",
    823: "hands the terminal to the operating system's shell until it exits",
}

# Settling: the screen is taken as the program's answer once it has not
# changed for this long; a screen that still changes after LONGEST (a
# clock, a progress bar) is taken as it is.
QUIET = 0.2
LONGEST = 40.0
ESC_TRIES = 5
# How long a key that left the screen as it was may still take to answer
# before it counts as doing nothing.
LATE_ANSWER = 10.0
# Dialog buttons whose press shows nothing on a fresh demo unit, by what
# the item path holds: what they do instead.
BUTTONS_UNSEEN = {
    ("Saldokonto", "Nastavení"): "puts the default conditions back, which a fresh unit holds already",
    ("Pohyb vybraných zásob", "Nastavení"): "puts the default conditions back, which a fresh unit holds already",
}
# Tab presses that may lead from a dialog's first field to its last button.
BUTTON_TABS = 100
MAX_RESTARTS = 12
TRACE = bool(os.environ.get("ORB_CRAWL_TRACE"))


# The full tree's command numbers, read from the menu source: a path of
# (bar column, row, row, ...) gives the number.
def full_tree_numbers(source):
    # The tree's entries in pre-order: the pull-down "Vstupy" and then the
    # parts FullMenuTree joins behind it, in that order.
    paths = [os.path.join(source, "shell", "main", name)
             for name in ("menus_full.cc", "menus_full_outputs.cc", "menus_full_settings.cc")]
    entry = re.compile(r'^\s*\{(\d+), (\d+), (\d+), (?:true|false), "((?:[^"\\]|\\.)*)"')
    numbers, by_text, stack = {}, {}, []
    lines = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            lines.extend(f)
    for line in lines:
        m = entry.match(line)
        if not m:
            continue
        depth, row, command, text = int(m.group(1)), int(m.group(2)), int(m.group(3)), m.group(4)
        del stack[depth - 1:]
        stack.append((row, text))
        numbers[tuple(r for r, _ in stack)] = command
        parent = stack[-2][1] if len(stack) > 1 else ""
        by_text.setdefault((label(parent), label(text)), []).append(command)
    return numbers, by_text


def idle_keys(source):
    """The (command, key) pairs whose key may do nothing on a list (or a
    pick list) of that command: the screen inventory's key rows (tests/apps/screen_inventory.txt)
    whose last column says "may do nothing", for each command of their list."""
    path = os.path.join(source, "tests", "apps", "screen_inventory.txt")
    with open(path, encoding="utf-8") as f:
        rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    commands = {r[1]: r[2].split()[1:] for r in rows
                if r[0] in ("list", "pick") and len(r) > 2 and r[2].startswith("commands ")}
    return {(c, r[2]) for r in rows if r[0] == "key" and len(r) > 3 and "may do nothing" in r[-1]
            for c in commands.get(r[1], [])}


class Failure(Exception):
    pass


class SubmenuClosed(Exception):
    """A choice made in a submenu of values closed the submenu: the menu
    stands at the item that opened it."""


class Crawl:
    """One part of the walk in one session of the program."""

    def __init__(self, new_unit, edition, switch, bar, top, numbers, by_text, log):
        self.new_unit, self.edition, self.switch = new_unit, edition, switch
        self.unit = None
        self.restarts = 0
        self.skipped = 0
        self.closed = 0
        self.parents = []
        self.bar, self.top = bar, top  # bar title index (0..6), top item select character or None: its leaves
        self.numbers, self.by_text = numbers, by_text
        self.print = log
        self.failures = []
        self.items = 0
        self.keys = 0
        self.disabled = 0
        self.buttons = []  # (command, path, button, effect) of each dialog button pressed
        self.t = None
        self.idle = IDLE_KEYS
        self.log_size = 0
        self.current = (("?", "start"), None)

    # The session --------------------------------------------------------------
    def start(self):
        self.unit = self.new_unit()
        argv = ["sh", "-c", '"$0" /L1 $1; echo $? > .status', PROGRAM] + ([self.switch] if self.switch else [])
        # A sanitizer's report goes to a file of the unit, for the failure.
        asan = "detect_leaks=0:log_path=" + os.path.join(self.unit, "sanitizer")
        self.t = TmuxSession(argv, cols=COLS, rows=ROWS, cwd=self.unit,
                             env={"ASAN_OPTIONS": asan, "UBSAN_OPTIONS": "print_stacktrace=1:log_path=" +
                                  os.path.join(self.unit, "sanitizer")}, timeout=60.0)
        self.t.start()
        lines = self.t.wait_until(lambda ls: any(BANK_FORMS in l for l in ls) or self.menu_ready(ls),
                                  "the main menu")
        if any(BANK_FORMS in l for l in lines):
            self.t.send_keys("Enter")
            self.t.wait_for("Kontrolovat formuláře i při příštím spuštění")
            self.t.send_keys("n")
            self.t.wait_until(lambda ls: self.menu_ready(ls) and not any(BANK_FORMS in l for l in ls), "the menu")
        self.settle()
        self.log_size = self.log_length()

    def close(self):
        """Ends the session; the program too, in case it outlives its
        terminal."""
        if self.t and self.t.started:
            try:
                pane = int(self.t._tmux("display-message", "-p", "-t", "main", "#{pane_pid}").strip())
            except (RuntimeError, ValueError, subprocess.SubprocessError):
                pane = None
            self.t.close()
            if pane:
                try:
                    os.killpg(pane, signal.SIGKILL)
                except OSError:
                    pass

    def menu_like(self, lines, box):
        """The menu the box belongs to stands on the screen: the main menu,
        or for a box of a command's own menu, that menu under the bar."""
        if self.menu_ready(lines):
            return True
        lines = pad(lines)
        return box.local and " Vstupy " in lines[1] and not any(EXIT_QUESTION in l for l in lines) and \
            (hint_rows(lines) == box.hint or any(MAIN_HINT in l for l in hint_rows(lines)))

    @staticmethod
    def menu_ready(lines):
        lines = pad(lines)
        # The program's title stands on the bar while the menu runs (not
        # while a command runs, nor under a pull-down of a command's own).
        return " Vstupy " in lines[1] and " Program" in lines[1] and lines[1][:14].strip() != "" and \
            any(MAIN_HINT in l for l in hint_rows(lines))

    def snap(self):
        """The screen, in one call to tmux with whether the program ended."""
        out = self.t._tmux("capture-pane", "-p", "-t", "main", ";", "display-message", "-p", "-t", "main",
                           "#{pane_dead}")
        lines = out.split("\n")
        dead = len(lines) >= 2 and lines[-2].strip() == "1"
        screen = (lines[:-2] + [""] * ROWS)[:ROWS]
        if dead:
            raise Failure("the program ended (status %s)" % self.status())
        return screen

    def settle(self, quiet=QUIET, longest=LONGEST, before=None, change=0.0):
        """The screen once it has stopped changing (the clock row left out);
        given the screen before a key, first the key's answer is waited for
        up to `change` seconds (a loaded machine answers late)."""
        start = time.monotonic()
        last = self.snap()
        while before is not None and last[1:] == before[1:] and time.monotonic() - start < change:
            time.sleep(0.04)
            last = self.snap()
        since = time.monotonic()
        while True:
            time.sleep(0.04)
            now = self.snap()
            if now[1:] != last[1:]:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return pad(now)
            if time.monotonic() - start > longest:
                return pad(now)

    def status(self):
        try:
            with open(os.path.join(self.unit, ".status")) as f:
                status = f.read().strip()
        except OSError:
            status = "?"
        for report in sorted(glob.glob(os.path.join(self.unit, "sanitizer*"))):
            with open(report, errors="replace") as f:
                text = f.read()
            lines = text.splitlines()
            summary = [l.strip() for l in lines if "runtime error" in l or "ERROR: AddressSanitizer" in l]
            # the program's own frames: its sources are named from the build folder
            frames = [l.strip() for l in lines if re.match(r"\s+#\d+ ", l) and " ../" in l and
                      "libsanitizer" not in l and "/usr/include" not in l][:4]
            status += "; " + " ".join(summary[:1]) + "\n      " + "\n      ".join(frames)
        return status

    def press(self, key, literal=False, change=0.6):
        if TRACE:
            began = time.monotonic()
            lines = self._press(key, literal, change)
            self.print("  %s %-8s %.2f s  %s" % (self.edition, key, time.monotonic() - began, hint_rows(lines)[0].strip()[:60]))
            return lines
        return self._press(key, literal, change)

    def _press(self, key, literal, change):
        before = self.snap()
        if literal:
            self.t.send_text(key)
        else:
            self.t.send_keys(key)
        return self.settle(before=before, change=change)

    def log_length(self):
        try:
            return os.path.getsize(os.path.join(self.unit, "ORB.LOG"))
        except OSError:
            return 0

    def new_log_lines(self):
        path = os.path.join(self.unit, "ORB.LOG")
        try:
            with open(path, "rb") as f:
                f.seek(self.log_size)
                data = f.read()
        except OSError:
            return b""
        self.log_size += len(data)
        return data

    # Findings ---------------------------------------------------------------
    def fail(self, where, key, what, lines=None):
        if where is None:
            where, key = self.current
        command, path = where
        entry = {"edition": self.edition, "command": command, "path": path, "key": key, "what": what,
                 "screen": "\n".join(lines) if lines else ""}
        self.failures.append(entry)
        self.print("FAIL %s %s [%s] key %s: %s" % (self.edition, command, path, key or "-", what))

    def check_texts(self, where, key, lines):
        command = where[0]
        if command in NO_ACTION:
            self.new_log_lines()
            return
        for l in lines:
            m = NOT_DONE.search(l)
            # A line of the program log shown in a viewer was checked when
            # it was written.
            if m and not LOG_LINE.search(l):
                self.fail(where, key, "the screen says: " + l.strip(" │║▒"), lines)
                break
        data = self.new_log_lines()
        for raw in data.splitlines():
            if LOG_NOT_DONE.search(raw):
                self.fail(where, key, "the program log says: " + raw.decode("cp852", "replace").strip(), lines)

    # The menu ---------------------------------------------------------------
    def number(self, rows, texts):
        """The command number of an item; an item of a command's own menu
        (not in the tree) is named by that command's number."""
        if self.edition == "full":
            for n in range(len(rows), 0, -1):
                if tuple(rows[:n]) in self.numbers:
                    return self.numbers[tuple(rows[:n])]
            return "?"
        parent = texts[-2] if len(texts) > 1 else ""
        found = self.by_text.get((label(parent), label(texts[-1])), [])
        return found[0] if len(set(found)) == 1 else "?"

    def active_box(self, lines, known):
        """The open pull-down on top: a whole box with the cursor, not one of
        the boxes below it."""
        cells = self.t.cells()
        candidates = [b for b in find_boxes(lines) if b.corner not in known and b.cursor_row(cells) is not None]
        if not candidates:
            return None, cells
        return candidates[-1], cells

    def at_item(self, lines, box, row, again=True):
        """The menu stands at the item: the pull-down is there with its
        cursor on the row. A menu still being drawn gets a second look."""
        if self.menu_like(lines, box):
            boxes = {b.corner: b for b in find_boxes(lines)}
            if box.corner in boxes and boxes[box.corner].cursor_row(self.t.cells()) == row:
                return True
            if again:
                return self.at_item(self.settle(quiet=1.0), box, row, again=False)
        return False

    def escape(self, lines, asked):
        """One step back: Esc. A question that Esc itself brought up asks
        whether to leave; Esc answers it No and the screen stays, so when
        the same question comes up again it is answered Yes."""
        if buttons(lines) and asked.get(tuple(lines[1:]), 0) >= 2:
            text = "\n".join(lines)
            if "► Ano ◄" in text:
                return self.press("Enter")
            if "> Ano <" in text:
                self.press("Left")
                return self.press("Enter")
        had_buttons = buttons(lines)
        lines = self.press("Escape")
        if buttons(lines) and not had_buttons:
            asked[tuple(lines[1:])] = asked.get(tuple(lines[1:]), 0) + 1
        return lines

    def select_now(self, box, row, select):
        """The item's select character as the pull-down shows it now (None
        when it is disabled now); as read before when the pull-down is not
        on the screen."""
        lines = pad(self.snap())
        if box.corner not in {b.corner for b in find_boxes(lines)}:
            return select
        for r, _, now, _ in box.items(lines, self.t.cells()):
            if r == row:
                return now
        return select

    def switch_back(self, box, row, select, before, where):
        """A check box that its item switched is switched back, so that the
        items depending on the setting stay as they are in the unit."""
        lines = pad(self.snap())
        after = [t for r, t, _, _ in box.items(lines, self.t.cells()) if r == row]
        was, now = SWITCH.search(before.rstrip()), SWITCH.search(after[0]) if after else None
        if not was or not now or was.group(1) == now.group(1):
            return
        lines = self.press(select, literal=True, change=4.0)
        self.check_texts(where, None, lines)
        if not self.at_item(lines, box, row):
            self.back_to_menu(box, row, where, "again")

    def closed_at_opener(self, lines, box):
        """Raises SubmenuClosed when the box is gone and the menu stands at
        the item that opened it."""
        if self.parents:
            pbox, prow = self.parents[-1]
            if box.corner not in {b.corner for b in find_boxes(lines)} and self.at_item(lines, pbox, prow, False):
                raise SubmenuClosed()

    def back_to_menu(self, box, row, where, key=None):
        """Esc until the menu stands at the item again; a question on the way
        is answered No by Esc (a question whether to leave, Yes)."""
        lines = self.settle()
        asked = {}
        for n in range(ESC_TRIES + 3):
            if self.at_item(lines, box, row):
                return True
            if any(EXIT_QUESTION in l for l in lines):
                self.fail(where, key, "Esc went past the menu to the exit question", lines)
                raise Failure("lost")
            if self.menu_like(lines, box):
                self.closed_at_opener(lines, box)
                self.fail(where, key, "the menu came back elsewhere than at the item chosen", lines)
                raise Failure("lost")
            if n == ESC_TRIES + 2:
                break
            before = lines
            lines = self.escape(lines, asked)
            if lines[1:] == before[1:] and n >= 2:
                # A second look: the program may be busy still.
                lines = self.settle(quiet=2.0)
        self.fail(where, key, "%d Esc presses do not leave the screen" % ESC_TRIES, lines)
        raise Failure("stuck")

    def back_to_screen(self, screen, where, key, box):
        """Esc until the screen the leaf opened is back as it was (a form
        opened under a list keeps the list's hint line); None when the leaf
        itself was left."""
        lines = self.settle()
        asked = {}
        for n in range(ESC_TRIES + 3):
            if lines[1:] == screen[1:]:
                return lines
            if self.menu_like(lines, box) or any(EXIT_QUESTION in l for l in lines):
                return None
            if n == ESC_TRIES + 2:
                break
            lines = self.escape(lines, asked)
        self.fail(where, key, "%d Esc presses do not leave what the key opened" % ESC_TRIES, lines)
        raise Failure("stuck")

    def leaf(self, box, row, select, rows, texts, opened=None):
        command = self.number(rows, texts)
        where = (command, " > ".join(label(t) for t in texts))
        self.current = (where, None)
        if opened is None:
            self.items += 1
            self.new_log_lines()
            lines = self.press(select, literal=True, change=4.0)
        else:
            lines = opened
        self.check_texts(where, None, lines)
        if self.at_item(lines, box, row):
            # A command that acts at once and stays in the menu.
            if opened is None:
                self.switch_back(box, row, select, texts[-1], where)
            return
        if self.menu_like(lines, box):
            self.closed_at_opener(lines, box)
            self.fail(where, None, "the menu came back elsewhere than at the item chosen", lines)
            raise Failure("lost")
        tried = []
        if dialog_buttons(lines):
            lines = self.press_dialog_buttons(box, row, select, where, lines)
            if lines is None:
                return
        if not buttons(lines):
            screen, screen_hint = lines, hint_rows(lines)
            for name, key in hint_keys(lines):
                self.keys += 1
                tried.append(name)
                self.current = (where, name)
                after = self.press(key)
                idle = (str(command), name) in self.idle
                if after[1:] == screen[1:] and not idle:
                    # A key whose work starts late on a loaded machine (a
                    # report gathering its records before its first window)
                    # is given its time before it counts as doing nothing.
                    after = self.settle(before=self.snap(), change=LATE_ANSWER)
                self.check_texts(where, name, after)
                # A key lost to a loaded machine is not met again by the
                # second walk of the part.
                if after[1:] == screen[1:] and not idle:
                    self.fail(where, name, "the key %s does nothing" % name, after)
                if self.back_to_screen(screen, where, name, box) is None:
                    # The key left the screen (or changed it for good, as a
                    # new order does, and Esc left it): open it again for
                    # the next key.
                    if not self.back_to_menu(box, row, where, name):
                        return
                    screen = self.press(select, literal=True, change=4.0)
                    self.check_texts(where, None, screen)
                    if hint_rows(screen) != screen_hint:
                        break
        leaving = "ESC" + (" after " + ",".join(tried) if tried else "")
        self.current = (where, leaving)
        self.back_to_menu(box, row, where, leaving)
        self.check_texts(where, "ESC", self.settle())

    def press_dialog_buttons(self, box, row, select, where, lines):
        """Each button of the dialog the leaf opened is pressed once: Tab
        until it has the focus, Enter; the screen must answer (the dialog
        closes, another window or box opens, the focus moves). The leaf is
        opened again for the next button; the dialog as it opens comes
        back (None when it no longer opens)."""
        labels = []
        for text, _ in dialog_buttons(lines):
            if text not in labels:
                labels.append(text)
        for text in labels:
            key = "button " + text
            self.current = (where, key)
            self.keys += 1
            now = lines
            # Forward through the fields, then backward (a long table of
            # fields reaches its last buttons sooner that way).
            for step in ("Tab", "BTab"):
                for _ in range(BUTTON_TABS):
                    if focused_button(now) == text or buttons(now) or not dialog_buttons(now):
                        break
                    was = focused_button(now)
                    # A step between buttons always redraws them; a loaded
                    # machine may take its time.
                    now = self.press(step, change=1.5 if was is not None else 0.6)
                    # A loaded machine may show the step half drawn: the old
                    # button already plain, the next one not yet pointed.
                    if was is not None and focused_button(now) is None:
                        now = self.settle(quiet=0.8)
                if focused_button(now) == text or buttons(now) or not dialog_buttons(now):
                    break
            if focused_button(now) != text:
                self.fail(where, key, "Tab does not reach the dialog's button " + text, now)
            else:
                after = self.press("Enter", change=4.0)
                if after[1:] == now[1:]:
                    after = self.settle(quiet=1.0)
                self.check_texts(where, key, after)
                unseen = [why for (part, button), why in BUTTONS_UNSEEN.items()
                          if button == text and part in where[1]]
                if after[1:] == now[1:] and unseen:
                    effect = "unseen: " + unseen[0]
                elif after[1:] == now[1:]:
                    self.fail(where, key, "the dialog's button %s does nothing" % text, after)
                    effect = "none"
                elif self.menu_like(after, box):
                    effect = "closed"
                elif buttons(after):
                    effect = "box"
                elif [t for t, _ in dialog_buttons(after)] == [t for t, _ in dialog_buttons(now)]:
                    effect = "focus" if focused_button(after) != text else "dialog"
                else:
                    effect = "window"
                self.buttons.append((where[0], where[1], text, effect))
            if not self.back_to_menu(box, row, where, key):
                return None
            lines = self.press(select, literal=True, change=4.0)
            self.check_texts(where, None, lines)
            if [t for t, _ in dialog_buttons(lines)] != [t for t, _ in dialog_buttons(now)]:
                break
        return lines

    def recover(self, selects):
        """After a failure: the program anew on a fresh copy of the unit,
        the menu opened down to the pull-down the walk was in."""
        self.restarts += 1
        if self.restarts > MAX_RESTARTS:
            raise Failure("given up after %d restarts" % MAX_RESTARTS)
        self.close()
        self.start()
        lines = self.settle()
        box, lines = self.pull_down(lines)
        for _ in range(self.bar):
            lines = self.press("Right")
            box, lines = self.pull_down(lines)
        for select in selects:
            lines = self.press(select, literal=True, change=4.0)
        return lines

    def submenu(self, box, rows, texts, known, only=None, selects=()):
        lines = self.settle()
        cells = self.t.cells()
        for row, text, select, sub in box.items(lines, cells):
            if only is not None and (select != only if only != "" else sub):
                continue
            if select is None:
                self.disabled += 1
                continue
            if not sub and self.number(rows + [row], texts + [text]) in SKIPPED:
                self.skipped += 1
                continue
            try:
                if self.select_now(box, row, select) is None:
                    # An earlier item's command disabled it (a setting it
                    # depends on changed).
                    self.disabled += 1
                    continue
                self.item(box, row, text, select, sub, rows, texts, known, selects)
            except SubmenuClosed:
                # Open the submenu again for its next items.
                self.closed += 1
                lines = self.press(selects[-1], literal=True, change=4.0)
                if box.corner not in {b.corner for b in find_boxes(lines)}:
                    self.fail(None, None, "the submenu closed by a choice does not open again", lines)
                    self.recover(selects)
            except Failure as e:
                if str(e).startswith("given up"):
                    raise
                if str(e) not in ("stuck", "lost"):
                    self.fail(None, None, str(e), self.t.screen() if self.t else None)
                self.recover(selects)

    def item(self, box, row, text, select, sub, rows, texts, known, selects):
        if True:
            if sub:
                self.items += 1
                lines = self.press(select, literal=True, change=4.0)
                child, _ = self.active_box(lines, known | {box.corner})
                where = (self.number(rows + [row], texts + [text]), " > ".join(label(t) for t in texts + [text]))
                if child is None and not self.menu_like(lines, box):
                    # A command of its own that shows its choices as a menu.
                    self.leaf(box, row, select, rows + [row], texts + [text], opened=lines)
                    return
                if child is None:
                    self.fail(where, None, "the submenu did not open", lines)
                    self.back_to_menu(box, row, where)
                    return
                # A pull-down that opens while the program's title is off the
                # bar is a command's own menu (and so is any below it).
                child.local = box.local or not self.menu_ready(lines)
                child.hint = hint_rows(lines)
                self.parents.append((box, row))
                try:
                    self.submenu(child, rows + [row], texts + [text], known | {box.corner}, None,
                                 tuple(selects) + (select,))
                finally:
                    self.parents.pop()
                lines = self.press("Escape")
                if not self.at_item(lines, box, row):
                    self.fail(where, "ESC", "closing the submenu leaves the menu elsewhere", lines)
                    raise Failure("lost")
            else:
                self.leaf(box, row, select, rows + [row], texts + [text])

    def pull_down(self, lines):
        """The pull-down of the bar title the cursor is on; an edition
        starts on the bar with its pull-downs closed: Down opens it."""
        box, _ = self.active_box(lines, set())
        if box is None:
            lines = self.press("Down")
            box, _ = self.active_box(lines, set())
        return box, lines

    def run(self):
        self.start()
        lines = self.settle()
        box, lines = self.pull_down(lines)
        for _ in range(self.bar):
            lines = self.press("Right")
            box, lines = self.pull_down(lines)
        if box is None:
            raise Failure("no pull-down under bar title %d" % (self.bar + 1))
        self.submenu(box, [BAR_COLUMNS[self.bar]], [BAR_TITLES[self.bar]], set(), only=self.top)


BAR_COLUMNS = [16, 24, 33, 44, 52, 63, 70]
BAR_TITLES = ["Vstupy", "Výstupy", "Číselníky", "Servis", "Nastavení", "Různé", "Program"]


def known_failures():
    """The entries of the known-failures file: [EDITION] COMMAND [KEY]
    [~ TEXT]; "*" stands for any command or key, TEXT must be in what was
    found."""
    path = os.environ.get("ORB_CRAWL_KNOWN")
    if not path:
        return []
    known = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0]
            line, _, text = line.partition("~")
            fields = line.split()
            if not fields:
                continue
            edition = fields.pop(0) if fields[0].startswith("/") or fields[0] == "full" else None
            command = fields[0] if fields else "*"
            key = fields[1] if len(fields) > 1 else "*"
            known.append((edition, command, key, text.strip()))
    return known


def is_known(failure, known):
    for edition, command, key, text in known:
        if edition and edition != failure["edition"]:
            continue
        if command != "*" and command != str(failure["command"]):
            continue
        if key != "*" and key != (failure["key"] or "-"):
            continue
        if text and text not in failure["what"]:
            continue
        return True
    return False


class MenuCrawler(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="orb_e2e_crawl_")
        self.units = self.work
        length = int(os.environ.get("ORB_CRAWL_FOLDER_LENGTH") or 0)
        if length:
            # Levels of at most 60 characters up to the length of the unit's
            # folder ("/demo" at its end).
            rest = length - len(self.work) - len("/demo")
            self.assertGreater(rest, 2, "ORB_CRAWL_FOLDER_LENGTH is shorter than the temporary folder")
            levels = []
            while rest > 0:
                n = min(60, rest - 1)
                if rest - n - 1 == 1:  # no level of one "/" alone after it
                    n -= 1
                levels.append("d" * n)
                rest -= n + 1
            self.units = os.path.join(self.work, *levels)
            os.makedirs(self.units)
        self.unit = os.path.join(self.units, "demo")
        self.made = {"demo"}
        if length:
            self.assertEqual(len(self.unit), length)
        subprocess.run([DEMO, "--books", "--lists", self.unit, "1"], check=True, timeout=120, capture_output=True)
        dfp = os.path.join(self.unit, "DFP")
        os.makedirs(dfp, exist_ok=True)
        for f in glob.glob(os.path.join(SOURCE, "print", "definitions", "*.DFP")):
            shutil.copy(f, dfp)
        self.numbers, self.by_text = full_tree_numbers(SOURCE)
        global IDLE_KEYS
        IDLE_KEYS = idle_keys(SOURCE)
        self.lock = threading.Lock()

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def log(self, text):
        with self.lock:
            print(text, flush=True)

    def parts(self):
        """(edition, switch, bar index, top item) of each part: every
        submenu of a pull-down is a part of its own, its leaves one more."""
        only = os.environ.get("ORB_CRAWL_ONLY")
        wanted = [w.strip() for w in only.split(",")] if only else None
        parts = []
        for edition, switch in EDITIONS:
            if wanted and not any(w == edition or w.startswith(edition + ":") for w in wanted):
                continue
            c = Crawl(lambda e=edition: self.copy("probe" + e.replace("/", "_")), edition, switch, 0, None,
                      self.numbers, self.by_text, self.log)
            try:
                c.start()
                lines = c.settle()
                for bar in range(7):
                    if bar:
                        lines = c.press("Right")
                    box, lines = c.pull_down(lines)
                    if box is None:
                        continue
                    items = box.items(lines, c.t.cells())
                    for _, _, select, sub in items:
                        if sub and select:
                            parts.append((edition, switch, bar, select))
                    if any(not sub for _, _, _, sub in items):
                        parts.append((edition, switch, bar, ""))
            finally:
                c.close()
        if wanted:
            parts = [p for p in parts if any(w == p[0] or w == "%s:%d.%s" % (p[0], p[2] + 1, p[3]) or
                                             w == "%s:%d" % (p[0], p[2] + 1) for w in wanted)]
        return parts

    def copy(self, name):
        """A fresh copy of the demo unit (another one at each restart)."""
        n = 0
        while os.path.exists(os.path.join(self.units, "%s.%d" % (name, n))):
            n += 1
        target = os.path.join(self.units, "%s.%d" % (name, n))
        self.made.add(os.path.basename(target))
        shutil.copytree(self.unit, target)
        return target

    def crawl_part(self, part):
        edition, switch, bar, top = part
        name = "%s_%d_%s" % (edition.replace("/", "_"), bar, top or "leaves")
        c = Crawl(lambda: self.copy(name), edition, switch, bar,
                  top, self.numbers, self.by_text, self.log)
        began = time.monotonic()
        try:
            c.run()
        except Failure as e:
            if str(e) not in ("stuck", "lost"):
                c.fail(None, None, str(e), c.t.screen() if c.t and c.t.started else None)
        except Exception as e:  # a driver error is the part's failure, with its screen
            c.fail(None, None,
                   "%s: %s" % (type(e).__name__, e), c.t.screen() if c.t else None)
        finally:
            c.close()
        self.log("part %s bar %d %s: %d items, %d keys, %d restarts, %.0f s" % (
            edition, bar + 1, top or "leaves", c.items, c.keys, c.restarts, time.monotonic() - began))
        return c

    def test_every_menu_item_opens_and_leaves(self):
        began = time.monotonic()
        parts = self.parts()
        self.assertTrue(parts, "no part of the menu found")
        workers = int(os.environ.get("ORB_CRAWL_WORKERS") or max(3, min(10, os.cpu_count() or 4)))
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            crawls = list(pool.map(self.crawl_part, parts))
        failures = [f for c in crawls for f in c.failures]
        known = known_failures()

        def unknown(c):
            return [f for f in c.failures if not is_known(f, known)]

        # A part with a new failure is walked once more on a fresh unit: a
        # failure counts when the second walk meets it again at the same
        # command, so that a key lost to a loaded machine fails no run.
        again = [(p, c) for p, c in zip(parts, crawls) if unknown(c)]
        new = []
        if again:
            with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
                second = list(pool.map(self.crawl_part, [p for p, _ in again]))
            for (_, first), c2 in zip(again, second):
                seen = {(f["edition"], f["command"], f["what"]) for f in unknown(first)}
                repeated = [f for f in unknown(c2) if (f["edition"], f["command"], f["what"]) in seen]
                for f in unknown(first):
                    if (f["edition"], f["command"], f["what"]) not in {(g["edition"], g["command"], g["what"])
                                                                       for g in repeated}:
                        print("not repeated on a second walk: %s %s [%s] key %s: %s" % (
                            f["edition"], f["command"], f["path"], f["key"] or "-", f["what"]))
                new += repeated
        items = sum(c.items for c in crawls)
        keys = sum(c.keys for c in crawls)
        disabled = sum(c.disabled for c in crawls)
        pressed = sorted({b for c in crawls for b in c.buttons}, key=str)
        for command, path, text, effect in pressed:
            print("dialog button %s [%s] %s: %s" % (command, path, text, effect))
        print("menu crawl: %d parts, %d items reached, %d keys tried, %d dialog buttons pressed, %d disabled items, "
              "%d failures (%d known, %d repeated), %.0f s with %d sessions" % (
                  len(parts), items, keys, len(pressed), disabled, len(failures),
                  len([f for f in failures if is_known(f, known)]), len(new), time.monotonic() - began, workers))
        for f in new:
            print("\n%s %s [%s] key %s: %s\n%s" % (f["edition"], f["command"], f["path"], f["key"] or "-",
                                                   f["what"], f["screen"]))
        if new:
            self.fail("%d failures of the menu crawl (listed above)" % len(new))
        if self.units != self.work:
            # Nothing written beside the units nor above them, up to the
            # temporary folder.
            strays = [f for f in os.listdir(self.units) if f not in self.made]
            level = self.units
            while level != self.work:
                parent = os.path.dirname(level)
                strays += [os.path.join(parent, f) for f in os.listdir(parent) if f != os.path.basename(level)]
                level = parent
            self.assertEqual(strays, [], "written outside the units")


if __name__ == "__main__":
    PROGRAM, DEMO, SOURCE = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()
