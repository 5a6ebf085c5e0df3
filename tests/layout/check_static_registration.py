#!/usr/bin/env python3
"""Checks that no unit registers itself or stores a hook at load time.

A module stores its routines in the hooks of the units below it, and
registers its entries, from its start-up (an explicit call of its
registration), never from the constructor of a namespace-scope object: the
static linker leaves out an object file nobody names, so such a registration
runs in one build and silently not in another. This check fails on the
shapes such a registration takes at namespace scope (the sources indent
nothing inside a namespace):

  const bool kStored = (StoreSomething(), true);
  const bool kStored = [] { Hook.Set(...); return true; }();
  struct TRegister { TRegister() { ... } } registerIt;
  __attribute__((constructor)) void Register() { ... }

A hook or a stand-in note with its default (a THook, a TStandInNote at
namespace scope) is data, not a registration, and is allowed.

Usage: check_static_registration.py SOURCE_ROOT   (exit 1 and a list when one is found)
       check_static_registration.py --self-test
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_tree import build_folder  # noqa: E402

SKIP = {'tests', 'bench', 'docs', '.git'}

COMMA_CALL = re.compile(r'^(?:static\s+|const\s+|constinit\s+|inline\s+)*bool\s+\w+\s*=\s*\(.*,\s*true\s*\)\s*;')
LAMBDA_OPEN = re.compile(r'^(?:static\s+|const\s+|constinit\s+|inline\s+)*(?:bool|int|auto)\s+\w+\s*=\s*\[')
LAMBDA_CALLED = re.compile(r'^\}\s*\(\s*\)\s*;')
CONSTRUCTOR_ATTR = re.compile(r'__attribute__\s*\(\(\s*constructor')
STRUCT_OPEN = re.compile(r'^(?:struct|class)\s+(\w+)\s*\{')
STRUCT_INSTANCE = re.compile(r'^\}\s*\w+\s*;')


def find(text):
    """(line number, what) of each registration at load time in a source text."""
    found = []
    lines = text.split('\n')
    lambda_at = None
    struct = None  # (name, line, has a constructor with a body)
    for n, line in enumerate(lines, 1):
        if CONSTRUCTOR_ATTR.search(line):
            found.append((n, 'constructor attribute'))
        if COMMA_CALL.match(line):
            found.append((n, 'call in the initialiser of a namespace-scope flag'))
        if LAMBDA_OPEN.match(line):
            lambda_at = n
            if re.search(r'\}\s*\(\s*\)\s*;\s*$', line):
                found.append((n, 'lambda called in a namespace-scope initialiser'))
                lambda_at = None
        elif lambda_at is not None and LAMBDA_CALLED.match(line):
            found.append((lambda_at, 'lambda called in a namespace-scope initialiser'))
            lambda_at = None
        elif lambda_at is not None and line.startswith('}'):
            lambda_at = None
        m = STRUCT_OPEN.match(line)
        if m:
            struct = [m.group(1), n, False]
            continue
        if struct is not None:
            if re.match(r'^\s+' + struct[0] + r'\s*\(\s*\)\s*(?::|\{)', line):
                struct[2] = True
            if line.startswith('}'):
                if struct[2] and STRUCT_INSTANCE.match(line):
                    found.append((struct[1], 'namespace-scope object of a type whose constructor does the work'))
                struct = None
    return found


def sources(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == '.':
            dirs[:] = [d for d in dirs if d not in SKIP and not build_folder(os.path.join(folder, d)) and not d.startswith('.')]
        for f in files:
            if f.endswith(('.cc', '.h')):
                yield os.path.join(folder, f)


def self_test():
    bad = {
        'const bool kStored = (StoreViewerScreen(), true);': 1,
        'const bool kStored = [] {\n  Hook.Set(Fn);\n  return true;\n}();': 1,
        'static bool k = [] { return Register(), true; }();': 1,
        'struct TRegisterLayers {\n  TRegisterLayers() {\n    Hooks.a = &A;\n  }\n} registerLayers;': 1,
        '__attribute__((constructor)) static void Register() {}': 1,
    }
    good = [
        'THook<void()> Hook{[] {}};',
        'const TStandInNote kNote{TStandIn{"X", "ui"}};',
        'struct TSearch {\n  std::string text;\n} gSearch;',
        'void Install() {\n  const auto f = [] { return 1; }();\n}',
        'const bool kFlag = true;',
    ]
    failed = []
    for text, count in bad.items():
        if len(find(text)) != count:
            failed.append('not caught: ' + text.replace('\n', ' '))
    for text in good:
        if find(text):
            failed.append('caught wrongly: ' + text.replace('\n', ' '))
    for f in failed:
        print(f)
    return not failed


def main(argv):
    if len(argv) == 2 and argv[1] == '--self-test':
        return 0 if self_test() else 1
    if len(argv) != 2:
        print(__doc__)
        return 2
    if not self_test():
        return 1
    root = argv[1]
    problems = []
    for path in sources(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for n, what in find(text):
            problems.append('%s:%d: %s' % (os.path.relpath(path, root), n, what))
    for p in sorted(problems):
        print(p)
    if problems:
        print('Register from the module\'s start-up (an explicit call), not from a load-time initialiser.')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
