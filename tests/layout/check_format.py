#!/usr/bin/env python3
"""Checks that every C++ source and header of the tree stands as clang-format writes it.

The house style is the tree's .clang-format. A file that differs fails the
check, with the names listed; `check_format.py SOURCE_ROOT --write` formats
them in place.

Usage: check_format.py SOURCE_ROOT [--write]   (exit 1 and a list when a file differs)
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_tree import build_folder  # noqa: E402

SKIP = {'.git', 'build', 'docs'}
SUFFIXES = ('.cc', '.h', '.cpp', '.hpp')


def sources(root):
    for top, dirs, files in os.walk(root):
        rel = os.path.relpath(top, root)
        dirs[:] = sorted(d for d in dirs
                         if not (rel == '.' and (d in SKIP or build_folder(os.path.join(top, d))))
                         and not d.startswith('.'))
        for name in sorted(files):
            if name.endswith(SUFFIXES):
                yield os.path.join(top, name)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    root = sys.argv[1]
    write = '--write' in sys.argv[2:]
    tool = shutil.which('clang-format')
    if tool is None:
        print('clang-format not found (the Debian package clang-format)')
        return 1
    files = list(sources(root))
    step = 50
    batches = [files[i:i + step] for i in range(0, len(files), step)]
    if write:
        for batch in batches:
            subprocess.run([tool, '-i', '--style=file'] + batch, check=True)
        return 0

    def check(batch):
        run = subprocess.run([tool, '--dry-run', '--style=file'] + batch,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        names = set()
        for line in run.stderr.splitlines():
            if ': warning: code should be clang-formatted' in line:
                names.add(line.split(':', 1)[0])
        return names

    differ = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for names in pool.map(check, batches):
            differ |= names
    differ = sorted(os.path.relpath(name, root) for name in differ)
    if differ:
        print('%d file(s) not in the house format (tests/layout/check_format.py %s --write):'
              % (len(differ), root))
        for name in differ:
            print('  ' + name)
        return 1
    print('%d files in the house format' % len(files))
    return 0


if __name__ == '__main__':
    sys.exit(main())
