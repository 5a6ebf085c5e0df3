"""Every program text is Kamenický in memory: a string literal of the
program's sources with a byte above 127 (a UTF-8 letter) must be turned into
Kamenický at compile time by the _kam suffix (on the last of adjacent
literals). A literal kept in UTF-8 on purpose names itself with a "utf-8"
comment on its line.

    python3 kamenicky_literals_test.py SOURCE_ROOT
"""

import os
import re
import sys
import unittest

ROOT = None
# Every source folder of the program, the module folders to come included
# (a folder that does not exist yet is simply empty to the walk).
FOLDERS = ["base", "platform", "recfile", "ui", "shell", "exchange", "print", "codelists",
           "ledger", "closing", "partners", "invoices", "receivables", "bank", "vat", "trade",
           "stock", "assets", "smallassets", "catalogues", "service", "internet", "setup", "deduvuv", "apps"]
PREFIX = re.compile(r'(u8|u|U|L)?(R)?"$')
SUFFIX = re.compile(r'[A-Za-z_][A-Za-z_0-9]*')


def literals(text):
    """Groups of adjacent string literals: (line, [contents], suffix)."""
    i, n, line = 0, len(text), 1
    groups, current = [], None

    def close():
        nonlocal current
        if current:
            groups.append(current)
        current = None

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "'":
            close()
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            # The prefix letters just before the quote.
            k = i
            while k > 0 and (text[k - 1].isalnum() or text[k - 1] == "_"):
                k -= 1
            prefix = text[k:i]
            raw = prefix.endswith("R") and PREFIX.match(prefix + '"')
            if raw:
                d = text.index("(", i)
                delim = ")" + text[i + 1:d] + '"'
                j = text.index(delim, d)
                body, end = text[d + 1:j], j + len(delim)
            else:
                j = i + 1
                while text[j] != '"':
                    j += 2 if text[j] == "\\" else 1
                body, end = text[i + 1:j], j + 1
            m = SUFFIX.match(text, end)
            suffix = m.group(0) if m else ""
            if current is None:
                current = [line, [], ""]
            current[1].append(body)
            current[2] = suffix
            line += body.count("\n")
            i = end + len(suffix)
            if suffix:
                close()
        elif c.isspace():
            i += 1
        else:
            close()
            i += 1
    close()
    return groups


def offenders(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("utf-8")
    lines = text.split("\n")
    out = []
    for line, bodies, suffix in literals(text):
        if suffix == "_kam":
            continue
        if not any(ord(ch) > 127 for b in bodies for ch in b):
            continue
        if "utf-8" in lines[line - 1].lower():
            continue
        out.append("%s:%d: %s" % (os.path.relpath(path, ROOT), line, "".join(bodies)[:60]))
    return out


class KamenickyLiterals(unittest.TestCase):
    def test_scanner_sees_what_it_must(self):
        found = literals('a("Příliš" "x"_kam); b("čas"); c(\'"\'); // "žlutý"\n/* "pět" */ d(R"(šest)");')
        self.assertEqual([(b, s) for _, b, s in found], [(["Příliš", "x"], "_kam"), (["čas"], ""), (["šest"], "")])

    def test_every_literal_with_a_letter_above_127_is_kamenicky(self):
        bad = []
        for folder in FOLDERS:
            for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
                for name in sorted(files):
                    if name.endswith((".cc", ".h")):
                        bad += offenders(os.path.join(dirpath, name))
        self.assertEqual(bad, [], "\n".join(bad))


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1])
