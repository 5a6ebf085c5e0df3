#!/usr/bin/env python3
"""Lists the functions longer than a limit (default 150 lines), longest first.

Reads the definitions' first and last lines from Universal Ctags; a lambda counts with the
function that holds it. The program's sources and the tests are counted apart.
Usage: long_functions.py [--limit N] [root]
"""
import argparse, json, os, subprocess, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_tree import build_folder  # noqa: E402

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--limit", type=int, default=150)
    ap.add_argument("root", nargs="?", default=".")
    a = ap.parse_args()
    files = []
    for d, dirs, names in os.walk(a.root):
        dirs[:] = [x for x in dirs if x != ".git" and not build_folder(os.path.join(d, x))]
        files += [os.path.join(d, n) for n in names if n.endswith((".cc", ".h"))]
    out = subprocess.run(["ctags", "--languages=C++", "--kinds-C++=f", "--fields=+ne",
                          "--output-format=json", "-f", "-"] + sorted(files),
                         capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        t = json.loads(line)
        if "end" in t and not t["name"].startswith("__anon"):
            n = t["end"] - t["line"] + 1
            if n > a.limit:
                rows.append((n, os.path.relpath(t["path"], a.root), t["line"], t["name"]))
    for n, path, line, name in sorted(rows, reverse=True):
        print(f"{n:5} {path}:{line} {name}")
    tests = sum(1 for r in rows if r[1].startswith("tests" + os.sep))
    print(f"{len(rows) - tests} functions over {a.limit} lines in the program, {tests} in the tests")

if __name__ == "__main__":
    sys.exit(main())
