"""A driver for end-to-end runs of a terminal program in tmux.

Each session runs on a private tmux server (its own socket, -S, in a folder
of its own that is removed with the session), at a fixed
size, with LANG=C.UTF-8 and TERM=tmux-256color. Waiting polls capture-pane
until the expected text appears or a bounded timeout passes; there are no
bare sleeps. On a failed wait the last screen is printed.

    with TmuxSession(["./program", "--flag"], cols=80, rows=25) as t:
        t.wait_for("Přehled")
        t.send_keys("F1")          # tmux key names
        t.send_text("abc")         # literal text
        screen = t.screen()        # list of lines
        cells = t.cells()          # lines of (char, fg, bg) with colours
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class WaitTimeout(AssertionError):
    pass


def without_java_perf_data(env=None):
    """env (or this process's environment) with Java's performance data
    turned off. Debian's lha runs on Java, whose machine writes that data
    under /tmp/hsperfdata_<user> whatever TMPDIR says; a program that may run
    it gets this environment, so nothing is left in the system's temporary
    folder."""
    env = dict(os.environ if env is None else env)
    java = env.get("JAVA_TOOL_OPTIONS", os.environ.get("JAVA_TOOL_OPTIONS", ""))
    if "-XX:-UsePerfData" not in java.split():
        env["JAVA_TOOL_OPTIONS"] = (java + " -XX:-UsePerfData").strip()
    return env


def _ended(pid):
    """The process has ended: it is gone, or a zombie nobody has reaped."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except (OSError, IndexError):
        return True


def _wait_ended(pid, limit):
    """Polls until the process has ended, at most limit seconds."""
    end = time.monotonic() + limit
    while not _ended(pid):
        if time.monotonic() > end:
            return False
        time.sleep(0.02)
    return True


class TmuxSession:
    def __init__(self, argv, cols=80, rows=25, env=None, cwd=None, timeout=30.0):
        self.argv = list(argv)
        self.cols = cols
        self.rows = rows
        self.env = dict(env or {})
        self.cwd = cwd
        self.timeout = timeout
        # The server's socket lies in a folder of the session's own, not in
        # tmux's shared /tmp/tmux-<uid>, so nothing is left in the system's
        # temporary folder once the session is closed.
        self.socket_dir = None
        self.socket = None
        self.started = False

    # tmux -------------------------------------------------------------------
    def _tmux(self, *args, check=True):
        env = dict(os.environ)
        env["LANG"] = "C.UTF-8"
        env["LC_ALL"] = "C.UTF-8"
        env.pop("TMUX", None)
        r = subprocess.run(["tmux", "-u", "-S", self.socket, "-f", "/dev/null"] + list(args),
                           env=env, capture_output=True, timeout=self.timeout)
        if check and r.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (" ".join(args), r.stderr.decode("utf-8", "replace")))
        return r.stdout.decode("utf-8", "replace")

    def start(self):
        if self.socket_dir is None:
            self.socket_dir = tempfile.mkdtemp(prefix="orb-tmux-")
            self.socket = os.path.join(self.socket_dir, "s")
        cmd = ["new-session", "-d", "-s", "main", "-x", str(self.cols), "-y", str(self.rows)]
        if self.cwd:
            cmd += ["-c", self.cwd]
        env = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", **self.env}
        # The program's key store (console values, start counter) lives in
        # the folder of the run, so the tests running side by side do not
        # queue on one shared store. So does the station's own exchange
        # folder (the outside print program's command and answer files):
        # two tests printing side by side would read each other's answers.
        if self.cwd and "XDG_CONFIG_HOME" not in env:
            env["XDG_CONFIG_HOME"] = os.path.join(os.path.abspath(self.cwd), ".config")
        if self.cwd and "XDG_CACHE_HOME" not in env:
            env["XDG_CACHE_HOME"] = os.path.join(os.path.abspath(self.cwd), ".cache")
        env = without_java_perf_data(env)
        for k, v in env.items():
            cmd += ["-e", "%s=%s" % (k, v)]
        self._tmux("start-server", ";", "set", "-g", "default-terminal", "tmux-256color", ";",
                   "set", "-g", "remain-on-exit", "on", ";", "set", "-g", "escape-time", "0", ";",
                   *cmd, *self.argv)
        self.started = True
        self._tmux("resize-window", "-t", "main", "-x", str(self.cols), "-y", str(self.rows), check=False)
        return self

    def close(self):
        """Ends the session and waits until its program has ended, so that
        nothing writes into the run's folder once the caller removes it."""
        if self.started:
            try:
                pane = int(self._tmux("display-message", "-p", "-t", "main", "#{pane_pid}").strip())
            except (RuntimeError, ValueError, subprocess.SubprocessError):
                pane = None
            self._tmux("kill-server", check=False)
            self.started = False
            if pane and not _wait_ended(pane, 30.0):
                try:
                    os.killpg(pane, signal.SIGKILL)
                except OSError:
                    pass
                if not _wait_ended(pane, 30.0):
                    raise RuntimeError("the program of the session (pid %d) did not end" % pane)
        if self.socket_dir is not None:
            shutil.rmtree(self.socket_dir, ignore_errors=True)
            self.socket_dir = self.socket = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()
        return False

    def resize(self, cols, rows):
        """The terminal takes a new size, as a user's window does."""
        self.cols, self.rows = cols, rows
        self._tmux("resize-window", "-t", "main", "-x", str(cols), "-y", str(rows))

    # Input ------------------------------------------------------------------
    def send_keys(self, *keys):
        """tmux key names: "F1", "M-x", "Escape", "C-k", "Up", "Enter"."""
        self._tmux("send-keys", "-t", "main", *keys)

    def send_text(self, text):
        self._tmux("send-keys", "-t", "main", "-l", text)

    def paste(self, text):
        """The text pasted as a terminal pastes it: bracketed, when the
        program asked the terminal for bracketed pastes."""
        self._tmux("set-buffer", "-b", "orb-paste", "--", text)
        self._tmux("paste-buffer", "-p", "-d", "-b", "orb-paste", "-t", "main")

    def send_bytes(self, data):
        """Raw bytes, written as hex so that nothing is interpreted."""
        self._tmux("send-keys", "-t", "main", "-H", *["%02x" % b for b in data])

    # Output -----------------------------------------------------------------
    def screen(self):
        out = self._tmux("capture-pane", "-p", "-t", "main")
        lines = out.split("\n")
        return (lines + [""] * self.rows)[: self.rows]

    def text(self):
        return "\n".join(self.screen())

    def pane_dead(self):
        return self._tmux("display-message", "-p", "-t", "main", "#{pane_dead}").strip() == "1"

    def pane_status(self):
        return self._tmux("display-message", "-p", "-t", "main", "#{pane_dead_status}").strip()

    def cells(self):
        """Each line as a list of (character, fg, bg); colours are 0..255
        terminal colour numbers, -1 for the default."""
        out = self._tmux("capture-pane", "-p", "-e", "-t", "main")
        rows = []
        fg, bg = -1, -1  # tmux states a colour once; it holds across lines
        for line in out.split("\n")[: self.rows]:
            row = []
            i = 0
            while i < len(line):
                m = re.match(r"\x1b\[([0-9;]*)m", line[i:])
                if m:
                    fg, bg = _sgr(m.group(1), fg, bg)
                    i += m.end()
                    continue
                row.append((line[i], fg, bg))
                i += 1
            rows.append(row)
        return rows

    # Waiting ----------------------------------------------------------------
    def wait_until(self, predicate, what, timeout=None):
        """Waits until the predicate holds on a settled screen: one that a
        second capture a moment later shows unchanged. A window the program
        is still drawing (its frame out, its text not yet) can satisfy a
        predicate on its title while what a test asserts next is missing; a
        screen that keeps changing (a running clock, a progress bar) is taken
        once the predicate has held for a second, and a passing screen the
        program has already left is taken as seen."""
        deadline = time.monotonic() + (timeout or self.timeout)
        delay = 0.02
        held_since = None
        while True:
            lines = self.screen()
            if predicate(lines):
                now = time.monotonic()
                held_since = held_since or now
                time.sleep(0.05)
                again = self.screen()
                if again == lines:
                    return again
                if not predicate(again):
                    return lines  # a passing screen, already gone: it was there
                if now - held_since > 1.0:
                    return again
                continue
            held_since = None
            if time.monotonic() > deadline:
                raise WaitTimeout("timed out waiting for %s; last screen:\n%s" % (what, self.framed(lines)))
            time.sleep(delay)
            delay = min(delay * 2, 0.2)

    BOX_BUTTONS = ("► Ano ◄", "► Ne ◄", "► Beru na vědomí ◄")

    def answer_boxes(self, done, what, tries=16):
        """Confirms the boxes on the way (Enter on the preselected button,
        "a" where "Ne" is preselected: an arrow's escape sequence can be read
        as a bare Esc on a loaded machine) until done holds. Each box is
        answered once: the next key waits until the box's button row shows
        other buttons. Any other change (a progress line under the box) can
        come while the key is still unread, and a second key would then reach
        the screen after the box. A pressed button is drawn one column on
        without its shadow, so blanks and shadows do not count."""
        def boxed(ls):
            return any(b in l for l in ls for b in self.BOX_BUTTONS)

        def buttons(line):
            return line.replace(" ", "").replace("▄", "")

        seen = []
        for _ in range(tries):
            lines = self.wait_until(lambda ls: done(ls) or boxed(ls), what)
            if done(lines):
                return lines
            seen.append(self.framed(lines))
            self.send_keys("a" if any("► Ne ◄" in l for l in lines) else "Enter")
            row = next(i for i, l in enumerate(lines) if any(b in l for b in self.BOX_BUTTONS))
            try:
                self.wait_until(lambda ls, before=buttons(lines[row]): done(ls) or buttons(ls[row]) != before,
                                "the box answered", timeout=15)
            except WaitTimeout:
                pass  # a next box of the same width, its buttons in the same row
        raise AssertionError("%s not reached:\n%s" % (what, "\n".join(seen)))

    def wait_for(self, text, timeout=None):
        return self.wait_until(lambda ls: any(text in l for l in ls), repr(text), timeout)

    def press_until(self, key, predicate, what, tries=4, timeout=4.0):
        """Sends a key until the screen shows what it should. A program that
        drops keys typed ahead (a list closing its form) may lose the key; it
        is sent again only while the screen is still the one it was sent to,
        so that a key already taken never lands on the next screen. The
        first row is left out of that comparison: its clock changes every
        second whatever became of the key."""
        for n in range(tries):
            before = self.screen()
            self.send_keys(key)
            try:
                return self.wait_until(predicate, what, timeout)
            except WaitTimeout:
                if self.screen()[1:] != before[1:]:
                    return self.wait_until(predicate, what)
                if n == tries - 1:
                    raise
        return None

    def type_until(self, text, predicate, what, tries=4, timeout=4.0):
        """Types a text until the screen shows what it should, as press_until
        sends a key: typed again only while the screen is still the one it
        was typed to (a form that drops keys typed ahead as it opens)."""
        for n in range(tries):
            before = self.screen()
            self.send_text(text)
            try:
                return self.wait_until(predicate, what, timeout)
            except WaitTimeout:
                if self.screen() != before:
                    return self.wait_until(predicate, what)
                if n == tries - 1:
                    raise
        return None

    def wait_dead(self, timeout=None):
        deadline = time.monotonic() + (timeout or self.timeout)
        while not self.pane_dead():
            if time.monotonic() > deadline:
                raise WaitTimeout("timed out waiting for the program to end; last screen:\n" + self.framed())
            time.sleep(0.05)

    def framed(self, lines=None):
        lines = self.screen() if lines is None else lines
        bar = "+" + "-" * self.cols + "+"
        return "\n".join([bar] + ["|" + l.ljust(self.cols) + "|" for l in lines] + [bar])


def _sgr(params, fg, bg):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg = -1, -1
        elif 30 <= c <= 37:
            fg = c - 30
        elif 90 <= c <= 97:
            fg = c - 90 + 8
        elif 40 <= c <= 47:
            bg = c - 40
        elif 100 <= c <= 107:
            bg = c - 100 + 8
        elif c == 39:
            fg = -1
        elif c == 49:
            bg = -1
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            if c == 38:
                fg = codes[i + 2]
            else:
                bg = codes[i + 2]
            i += 2
        i += 1
    return fg, bg
