#!/usr/bin/env python3
"""Each library links what its sources include, and nothing else.

  link_lines.py ROOT           check: every orb_library line names exactly the
                               libraries whose headers its sources include
                               (directly or through the headers they include)
  link_lines.py ROOT --write   rewrite the lines so

The libraries link PRIVATE and, built shared, with --no-undefined, so a line
that misses a library fails the link; this check names the line and what it
misses or has too many, before the linker gets there.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LINE = re.compile(r'^(orb_library\()(\S+)\s+("[^"]*"|[^\s)]+)((?:\s+[^\s)]+)*)\)', re.M)
SPLIT_MODULES_LIB = {'print': 'orb_print_lib'}
UI_ROOMS = ('kit', 'entry', 'lists', 'tools')
# Rooms split off a floor below the records (the floor and the room), each
# its own library orb_<floor>_<room> just below the floor.
LOW_ROOMS = {('recfile', 'containers'), ('common', 'devices')}
# Rooms split off a module's computation beside its core room (the module's
# folder and room): +1 just above the core, -1 just below it.
CORE_ROOMS = {
    ('codelists', 'kinds'): +1,
    ('ledger', 'reports'): +1,
    ('trade', 'books'): +1,
    ('stock', 'reports'): +1,
}
# Rooms of a module's computation raised above the computation of modules
# above their own (the module's folder and room): each stands just above the
# library named.
RAISED_ROOMS = {
    ('ledger', 'documents'): 'orb_receivables_core',
}
# Rooms split off a module's screens beside them: +1 just above, -1 just below.
SCREENS_ROOMS = {
    ('codelists', 'currencies'): +1,
}
# The order in which the names are written: lowest floor last, as the lines
# always were.
FLOORS = ['base', 'platform', 'recfile_containers', 'recfile', 'common_devices', 'common', 'records', 'core', 'ui', 'shell', 'screens']


def library_of(path):
    """The library that owns a header or source of the tree (None: not ours)."""
    parts = path.split('/')
    top = parts[0]
    if len(parts) > 2 and (top, parts[1]) in LOW_ROOMS:
        return f'orb_{top}_{parts[1]}'
    if top in ('base', 'platform', 'recfile', 'common'):
        return 'orb_' + top
    if top == 'records' and len(parts) > 2:
        return 'orb_records_' + parts[1]
    if top == 'ui' and len(parts) > 2 and parts[1] in UI_ROOMS:
        return 'orb_ui_' + parts[1]
    if top == 'shell':
        return 'orb_shell'
    if top == 'apps':
        return 'orb_apps'
    if len(parts) > 2 and ((top, parts[1]) in CORE_ROOMS or (top, parts[1]) in RAISED_ROOMS
                           or (top, parts[1]) in SCREENS_ROOMS):
        return f'orb_{top}_{parts[1]}'
    if len(parts) > 2 and parts[1] == 'core':
        return f'orb_{top}_core'
    if len(parts) > 2 and parts[1] == 'screens':
        return SPLIT_MODULES_LIB.get(top, 'orb_' + top)
    if len(parts) == 2 and os.path.splitext(parts[1])[1] in ('.h', '.cc'):
        return 'orb_' + top  # a module folder not split into rooms
    return None


def floor_of(lib):
    name = lib[len('orb_'):]
    if name.startswith('records_'):
        return 'records'
    if name.startswith('ui_'):
        return 'ui'
    if name.endswith('_core') or tuple(name.split('_', 1)) in CORE_ROOMS or tuple(name.split('_', 1)) in RAISED_ROOMS:
        return 'core'
    if name in FLOORS:
        return name
    return 'screens'


class Tree:
    def __init__(self, root):
        self.root = root
        self.cache = {}

    def includes(self, path):
        if path not in self.cache:
            try:
                text = open(os.path.join(self.root, path), encoding='utf-8', errors='replace').read()
            except OSError:
                text = ''
            self.cache[path] = [inc for inc in INCLUDE.findall(text) if os.path.exists(os.path.join(self.root, inc))]
        return self.cache[path]

    def reached_libraries(self, sources):
        seen, todo, libs = set(), list(sources), set()
        while todo:
            path = todo.pop()
            if path in seen:
                continue
            seen.add(path)
            lib = library_of(path)
            if lib:
                libs.add(lib)
            todo.extend(self.includes(path))
        return libs


def folders_of(cmake_dir, folder_arg, shell_rooms):
    if folder_arg == '"${shell_folders}"':
        return ['shell/' + r for r in shell_rooms]
    return [folder_arg.strip('"')]


def sources_of(root, folders):
    out = []
    for f in folders:
        d = os.path.join(root, f)
        if os.path.isdir(d):
            out += [f'{f}/{n}' for n in sorted(os.listdir(d)) if n.endswith(('.cc', '.h'))]
    return out


def order(libs, cmake_order):
    def key(lib):
        return (-FLOORS.index(floor_of(lib)), cmake_order.get(lib, 0), lib)
    return sorted(libs, key=key)


def main():
    root = os.path.abspath(sys.argv[1])
    write = '--write' in sys.argv[2:]
    tree = Tree(root)
    shell_cmake = open(os.path.join(root, 'shell', 'CMakeLists.txt')).read()
    shell_rooms = re.search(r'set\(ORB_SHELL_ROOMS ([^)]*)\)', shell_cmake).group(1).split()
    cmake_files = []
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        if rel.startswith(('build', '.git', 'tests', 'bench')) and rel != '.':
            dirnames[:] = []
            continue
        if 'CMakeLists.txt' in filenames:
            cmake_files.append(os.path.join(dirpath, 'CMakeLists.txt'))
    # Libraries defined later in the tree stand higher: the order of the
    # module folders in the top file.
    top = open(os.path.join(root, 'CMakeLists.txt')).read()
    subdirs = re.findall(r'add_subdirectory\((\S+)\)', top)
    cmake_order = {}
    for i, d in enumerate(subdirs):
        cmake_order[SPLIT_MODULES_LIB.get(d, 'orb_' + d)] = -i
        cmake_order[f'orb_{d}_core'] = -i
        for (module, room), side in (*CORE_ROOMS.items(), *SCREENS_ROOMS.items()):
            if module == d:
                cmake_order[f'orb_{d}_{room}'] = -i - side / 2
    for (module, room), above in RAISED_ROOMS.items():
        cmake_order[f'orb_{module}_{room}'] = cmake_order[above] - 0.25
    problems = []
    for path in sorted(cmake_files):
        text = open(path).read()

        def fix(m):
            name, folder_arg, listed = m.group(2), m.group(3), m.group(4).split()
            folders = folders_of(os.path.dirname(path), folder_arg, shell_rooms)
            srcs = sources_of(root, folders)
            own = {library_of(s) for s in srcs} | {name}
            wanted = tree.reached_libraries(srcs) - own
            kept = [l for l in listed if not l.startswith('orb_')]  # outside libraries stay
            have = {l for l in listed if l.startswith('orb_')}
            if have != wanted:
                missing, extra = sorted(wanted - have), sorted(have - wanted)
                problems.append(f'{os.path.relpath(path, root)}: {name}'
                                + (f' misses {" ".join(missing)}' if missing else '')
                                + (f' links {" ".join(extra)} it does not include' if extra else ''))
            return f'{m.group(1)}{" ".join([name, folder_arg] + order(wanted, cmake_order) + kept)})'

        new = LINE.sub(fix, text)
        if write and new != text:
            open(path, 'w').write(new)
    if problems and not write:
        print('\n'.join(problems))
        print('(tests/layout/link_lines.py ROOT --write puts them right)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
