#!/usr/bin/env python3
"""Checks that every file the program writes goes through the file layer.

The file layer (platform/file.h, platform/file_stream.h) never writes
through a symbolic link standing at a file's name. A write that bypasses it
(a standard stream, a C stream, a filesystem copy or rename, a raw open for
writing) would follow a link planted in a shared folder. This check fails on
any such write in the program's sources outside platform/.

Usage: check_file_writes.py SOURCE_ROOT   (exit 1 and a list when a write bypasses the layer)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_tree import build_folder  # noqa: E402

SKIP = {'platform', 'tests', 'bench', 'docs', '.git'}

# Writes that are allowed, with the reason, by (file, what the rule found).
ALLOWED = {
    # A printer device named by the user's port setting: opened as it is
    # (never created), and such a device is often reached through a link.
    ('print/screens/viewer_print.cc', 'raw open for writing'): 1,
    # The serial device of the port setting: opened as it is (never
    # created); a terminal device is read and written both ways.
    ('exchange/core/serial_driver.cc', 'raw open for writing'): 1,
}

RULES = [
    ('standard stream for writing', re.compile(r'\b(?:std::)?(?:basic_)?o?fstream\b')),
    ('filesystem copy', re.compile(r'\bcopy_file\s*\(|\b(?:fs|filesystem)::copy\s*\(')),
    ('rename outside the layer', re.compile(r'(?:\bstd::|\bfs::|\bfilesystem::|[^\w:.>]::)rename\s*\(')),
    ('cut outside the layer', re.compile(r'\bresize_file\s*\(|(?<![\w.>])truncate\s*\(')),
    ('C stream for writing', re.compile(r'\b(?:fopen|freopen)\s*\([^;]*"[^"]*[wa+][^"]*"')),
    ('C stream onto a descriptor', re.compile(r'\bfdopen\s*\(')),
]
WRITE_FLAGS = re.compile(r'\bO_(?:WRONLY|RDWR|CREAT|APPEND|TRUNC)\b')
SAFE_FLAGS = re.compile(r'\bO_(?:NOFOLLOW|EXCL)\b')


def strip(text):
    """The source without comments and without the text of #include lines."""
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return re.sub(r'^\s*#\s*include[^\n]*', '', text, flags=re.M)


def faults_of(rel, text):
    found = []
    for n, line in enumerate(strip(text).split('\n'), 1):
        for what, rule in RULES:
            if rule.search(line):
                found.append((n, what, line.strip()))
        if WRITE_FLAGS.search(line) and not SAFE_FLAGS.search(line):
            found.append((n, 'raw open for writing', line.strip()))
    kept = []
    budget = dict(ALLOWED)
    for n, what, line in found:
        if budget.get((rel, what), 0) > 0:
            budget[(rel, what)] -= 1
            continue
        kept.append((n, what, line))
    return kept


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
    faults = []
    for top in sorted(os.listdir(root)):
        if top in SKIP or build_folder(os.path.join(root, top)) or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith(('.cc', '.h', '.cpp')):
                    continue
                path = os.path.join(folder, f)
                rel = os.path.relpath(path, root)
                with open(path, encoding='utf-8', errors='replace') as fh:
                    for n, what, line in faults_of(rel, fh.read()):
                        faults.append(f'{rel}:{n}: {what}: {line}')
    for f in faults:
        print(f)
    if faults:
        print(f'{len(faults)} write(s) bypass the file layer (platform/file.h, platform/file_stream.h)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
