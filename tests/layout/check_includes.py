#!/usr/bin/env python3
"""Checks that includes point downward only (docs/layout.md).

Every source folder, and every room of a folder split into rooms, has a
level; a unit may include units of its own level and of the levels below it,
never above. A module split into rooms keeps its computation in <module>/core,
which stands below ui/ and shell/ (so it includes no screen), and its screens
in <module>/screens at the module's own level; a module's screens include the
core rooms of modules up to their own, never of a module above. tests/<folder>/ has the level of <folder>; tests/e2e/ and bench/
stand above everything. A quoted include is looked up from the source root,
then from tests/ (test helpers), then beside the including file.

Usage: check_includes.py SOURCE_ROOT   (exit 1 and a list when a rule is broken)
"""
import os
import re
import sys

# The modules in the order of their subsystems. A module split into rooms
# keeps what computes in <module>/core and what draws in <module>/screens.
MODULES = [
    'exchange', 'print', 'codelists',
    'ledger', 'closing', 'partners', 'invoices', 'receivables', 'bank', 'trade',
    # the VAT reporting reads the trade documents and the stock movements
    'stock', 'vat', 'assets', 'smallassets', 'catalogues', 'service', 'internet', 'setup', 'deduvuv',
]

# Lowest first. The rooms of shell/ make one level (they call one another).
# The core rooms stand below ui/ and shell/, so a computation cannot include
# a screen; each module's screens (its folder's level) stand above them all.
ORDER = [
    'base', 'platform',
    # the engine's containers (the owning node list, the key runs sorted in
    # bounded memory) stand just below the record-file engine that uses them
    'recfile/containers', 'recfile',
    # the machine's devices (serial ports, device output, timer ticks, the
    # DOS-extender layer) stand just below what common/ computes
    'common/devices', 'common',
    # the records floor: one room per subsystem, under every module
    'records/shell', 'records/codelists', 'records/ledger', 'records/closing', 'records/partners',
    'records/invoices', 'records/receivables', 'records/bank', 'records/stock', 'records/trade', 'records/vat',
    'records/assets', 'records/smallassets',
    # what the modules compute, in the order in which the data flows
    *[m + '/core' for m in MODULES],
    # the cross-module runs: above every module's computation, below the screens
    'runs',
    'ui/kit', 'ui/entry', 'ui/lists', 'ui/tools',
    'shell',
    # the modules' screens (and the folders not split yet), in the order of their subsystems
    *MODULES,
    'apps',
]
# Rooms split off a module's computation stand right beside its core room:
# +1 just above it (they include the core), -1 just below it (the core
# includes them). They are the module's computation as much as its core.
CORE_ROOMS = {
    'codelists/kinds': +1,
    'ledger/reports': +1,
    'trade/books': +1,
    'stock/reports': +1,
}
for _room, _side in CORE_ROOMS.items():
    _core = ORDER.index(_room.split('/', 1)[0] + '/core')
    ORDER.insert(_core + 1 if _side > 0 else _core, _room)
# Rooms of a module's computation that call the computation of modules above
# their own stand just above the highest room they call (the room named); they
# are the module's computation as much as its core, so the module's screens
# include them and the computation below them does not.
RAISED_ROOMS = {
    'ledger/documents': 'receivables/core',
}
for _room, _above in RAISED_ROOMS.items():
    ORDER.insert(ORDER.index(_above) + 1, _room)
# Rooms split off a module's screens stand right beside its screens, +1 just
# above them (they include the screens), -1 just below (the screens include
# them); like the screens they include no computation of a module above.
SCREENS_ROOMS = {
    'codelists/currencies': +1,
}
for _room, _side in SCREENS_ROOMS.items():
    _screens = ORDER.index(_room.split('/', 1)[0])
    ORDER.insert(_screens + 1 if _side > 0 else _screens, _room)
TOP = len(ORDER)
ON_TOP = ['bench', 'tests/e2e', 'tests/layout']
SPLIT = {'ui', 'records'}  # folders whose files must lie in a room of ORDER
# Floors that may include only the folders named here (and their own rooms):
# the records floor stands on the engine and common/ alone, common/ on nothing
# that draws.
ONLY = {
    'records': ('base', 'platform', 'recfile', 'common', 'records'),
    'common': ('base', 'platform', 'recfile', 'common'),
}


def module_of(room):
    """The module whose screens a level holds (None: not a module's screens)."""
    if room in MODULES:
        return room
    if room in SCREENS_ROOMS:
        return room.split('/', 1)[0]
    return None


def split_folders(root):
    """ui/, records/ and every module folder that has a core room."""
    return SPLIT | {m for m in MODULES if os.path.isdir(os.path.join(root, m, 'core'))}


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def level(rel, split=frozenset()):
    """Level of a path relative to the source root, or None if it has none."""
    for top in ON_TOP:
        if rel.startswith(top + '/'):
            return TOP
    test = rel.startswith('tests/')
    if test:
        rel = rel[len('tests/'):]
    best = None
    for i, folder in enumerate(ORDER):
        if rel.startswith(folder + '/') and (best is None or len(folder) > len(ORDER[best])):
            best = i
    # A module split into rooms keeps no source outside them (its tests may
    # stay in tests/<module>/ at the level of its screens).
    if best is not None and not test and ORDER[best] in split \
            and not rel.startswith(ORDER[best] + '/screens/'):
        return None
    return best


def resolve(root, including, name):
    for base in (root, os.path.join(root, 'tests'), os.path.dirname(os.path.join(root, including))):
        p = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(p):
            return os.path.relpath(p, root)
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
    split = split_folders(root)
    scan = [f for f in ORDER if '/' not in f] + sorted(SPLIT) + ['tests', 'bench']
    faults = []
    for top in dict.fromkeys(scan):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for fn in sorted(filenames):
                if not fn.endswith(('.cc', '.h')):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, fn), root)
                own = level(rel, split)
                if own is None:
                    faults.append(f'{rel}: lies in no known folder or room; place it in one '
                                  f'(tests/layout/check_includes.py, docs/layout.md)')
                    continue
                with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    target = resolve(root, rel, m.group(1))
                    if target is None:
                        continue
                    their = level(target, split)
                    bare = rel[len('tests/'):] if rel.startswith('tests/') else rel
                    floor = bare.split('/', 1)[0]
                    if floor in ONLY and not target.startswith('tests/') \
                            and target.split('/', 1)[0] not in ONLY[floor]:
                        line = text.count('\n', 0, m.start()) + 1
                        faults.append(f'{rel}:{line}: includes "{m.group(1)}"; {floor}/ may include '
                                      f'only {", ".join(ONLY[floor])}')
                        continue
                    if their is not None and own < TOP and module_of(ORDER[own]) \
                            and (ORDER[their].endswith('/core') or ORDER[their] in CORE_ROOMS or ORDER[their] in RAISED_ROOMS) \
                            and MODULES.index(ORDER[their].split('/', 1)[0]) > MODULES.index(module_of(ORDER[own])):
                        line = text.count('\n', 0, m.start()) + 1
                        faults.append(f'{rel}:{line}: includes "{m.group(1)}" of {ORDER[their]}, '
                                      f'the computation of a module above {ORDER[own]}')
                        continue
                    if their is not None and their > own:
                        line = text.count('\n', 0, m.start()) + 1
                        faults.append(f'{rel}:{line}: includes "{m.group(1)}" of '
                                      f'{ORDER[their] if their < TOP else target}, above its own '
                                      f'{ORDER[own] if own < TOP else rel}')
    for f in faults:
        print(f)
    if faults:
        print(f'{len(faults)} include(s) point upward or lie outside the layout', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
