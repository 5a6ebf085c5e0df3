"""What the menu crawler reads on the program's screen: the boxes of the
pull-down menus and their items, the hint lines and the keys they name, the
buttons of dialogs and of message boxes."""

import re

COLS, ROWS = 80, 25
CURSOR_BG = 2       # the menu's cursor item
DISABLED_FG = 8     # a disabled item
SELECT_FG = 1       # an item's select character
MAIN_HINT = "Tab-Hist"
EXIT_QUESTION = "ukončit práci s programem"
# A box of buttons (a question, a notice) names the arrows that choose.
BUTTONS = "[<─ ─>]-Výběr"
NOT_DONE = re.compile(r"(není|nejsou)[^│║|]*k dispozici|neprovedeno")
LOG_NOT_DONE = re.compile(rb"(nen\xa1|nejsou)[^\r\n]*k dispozici|neprovedeno")
LOG_LINE = re.compile(r"\d\d/\d\d/\d{4}\s+[\d ]?\d:[\d ]\d:[\d ]\d ")
# A check box at the end of an item: the state of a setting that the item
# switches.
SWITCH = re.compile(r"\[(.)\]$")


def label(text):
    """An item's text without its select character and its value."""
    t = re.sub(r"^\s*\S\.\s+", "", text.strip())
    t = re.sub(r"\s{2,}.*$", "", t)
    return t.rstrip(" »").strip()


class Box:
    def __init__(self, top, left, bottom, right, title):
        self.top, self.left, self.bottom, self.right, self.title = top, left, bottom, right, title
        self.local = False  # a pull-down of a command's own, not of the main menu
        self.hint = None    # the hint line under such a pull-down

    @property
    def corner(self):
        return (self.top, self.left)

    def items(self, lines, cells):
        """(row in the box, text, select character or None when disabled,
        submenu) of each item."""
        out = []
        for r in range(self.top + 1, self.bottom):
            text = lines[r][self.left + 1:self.right]
            if not text.strip():
                continue
            row = cells[r][self.left + 1:self.right]
            select = None
            for ch, fg, _ in row:
                if fg == SELECT_FG and not ch.isspace():
                    select = ch
                    break
            if all(fg == DISABLED_FG for ch, fg, _ in row if not ch.isspace()):
                select = None
            out.append((r - self.top, text.rstrip(), select, text.rstrip().endswith("»")))
        return out

    def cursor_row(self, cells):
        for r in range(self.top + 1, self.bottom):
            row = cells[r][self.left + 1:self.right]
            if row and sum(1 for _, _, bg in row if bg == CURSOR_BG) > len(row) // 2:
                return r - self.top
        return None


def find_boxes(lines):
    """The single-line boxes standing whole on the screen."""
    boxes = []
    for r, line in enumerate(lines[:-1]):
        for c, ch in enumerate(line):
            if ch != "┌":
                continue
            c2 = line.find("┐", c + 1)
            if c2 < 0:
                continue
            r2 = r + 1
            while r2 < len(lines) and len(lines[r2]) > c2 and lines[r2][c] == "│" and lines[r2][c2] == "│":
                r2 += 1
            if r2 < len(lines) and len(lines[r2]) > c2 and lines[r2][c] == "└" and lines[r2][c2] == "┘":
                title = line[c + 1:c2].strip("─ ")
                boxes.append(Box(r, c, r2, c2, title))
    return boxes


def pad(lines):
    return [l.ljust(COLS) for l in lines]


def hint_rows(lines):
    return lines[ROWS - 2:]


# Key names of the hint lines and the tmux keys that press them.
KEY_TOKEN = re.compile(r"(?:(?<=\s)|(?<=^)|(?<=,))((?:Ctrl[_+]|Alt[_+]|Shift[_+])?(?:F1[0-2]|F[1-9]|ESC|Esc|Enter|"
                       r"Ins|Del|Bs|Tab|PgUp|PgDn|Home|End|Space|Mezerník|<[+*-]>|◄─┘|[+-]|[a-zA-Z])(?=[-,])|\+(?=\s*$))")


def tmux_key(name):
    """The tmux key of a key name in a hint line; None for keys left out
    (Esc is the way back, the arrows move, Ctrl+Enter has no terminal key)."""
    mods = ""
    m = re.match(r"(Ctrl|Alt|Shift)[_+](.*)$", name)
    if m:
        mods = {"Ctrl": "C-", "Alt": "M-", "Shift": "S-"}[m.group(1)]
        name = m.group(2)
    if name in ("ESC", "Esc"):
        return None
    if re.fullmatch(r"F\d+", name):
        return mods + name
    if name in ("Enter", "◄─┘"):
        return None if mods else "Enter"
    named = {"Ins": "IC", "Del": "DC", "Bs": "BSpace", "Tab": "Tab", "PgUp": "PPage", "PgDn": "NPage", "Home": "Home",
             "End": "End", "Space": "Space", "Mezerník": "Space", "<+>": "+", "<->": "-", "<*>": "*", "+": "+", "-": "-"}
    if name in named:
        return None if mods and name.startswith("<") else mods + named[name]
    if len(name) == 1 and name.isalpha():
        return (mods + name.lower()) if mods else name
    return None


def buttons(lines):
    return any(BUTTONS in l for l in hint_rows(lines))


# A dialog's button: "► Tisk ◄▄" when it has the focus, "> Zpět <▄" when not,
# its shadow on the row below.
DIALOG_BUTTON = re.compile(r"([►>]) (\S(?:[^►◄<>▄│]*?\S)?) ([◄<])▄")


def dialog_buttons(lines):
    """(label, focused) of each button of the dialog on the screen, in the
    order of the screen; none under a message box (its arrows choose)."""
    if buttons(lines):
        return []
    found = []
    for r, line in enumerate(lines[:ROWS - 3]):
        below = lines[r + 1] if r + 1 < len(lines) else ""
        for m in DIALOG_BUTTON.finditer(line):
            if (m.group(1) == "►") != (m.group(3) == "◄"):
                continue
            shadow = below[m.start() + 1:m.end() - 1]
            if shadow and set(shadow) == {"▀"}:
                found.append((m.group(2), m.group(1) == "►"))
    return found


def focused_button(lines):
    return next((text for text, focused in dialog_buttons(lines) if focused), None)


def hint_keys(lines):
    keys = []
    for row in hint_rows(lines):
        for m in KEY_TOKEN.finditer(row):
            k = tmux_key(m.group(1))
            if k and (m.group(1), k) not in keys:
                keys.append((m.group(1), k))
    return keys
