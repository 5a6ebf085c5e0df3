#!/usr/bin/env python3
"""The layout checks read the sources, not a build folder inside the tree:
a folder holding CMake's cache is left out whatever its name, a folder of
that name without the cache is read."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BADLY_FORMATTED = "int  main( ){return 0;}\n"


def format_check(root):
    return subprocess.run([sys.executable, os.path.join(HERE, 'check_format.py'), root],
                          capture_output=True, text=True)


def main():
    root = tempfile.mkdtemp(prefix='orb_layout_tree_')
    try:
        shutil.copy(os.path.join(HERE, '..', '..', '.clang-format'), root)
        with open(os.path.join(root, 'main.cc'), 'w') as f:
            f.write("int main() { return 0; }\n")
        # (folder, holds CMake's cache, must the check read it)
        cases = [('build-release', False, False), ('bench-build', True, False), ('static', True, False),
                 ('static', False, True)]
        faults = []
        for folder, cache, read in cases:
            inner = os.path.join(root, folder, 'CMakeFiles', 'CompilerIdCXX')
            os.makedirs(inner)
            with open(os.path.join(inner, 'CMakeCXXCompilerId.cpp'), 'w') as f:
                f.write(BADLY_FORMATTED)
            if cache:
                open(os.path.join(root, folder, 'CMakeCache.txt'), 'w').close()
            r = format_check(root)
            if (r.returncode != 0) != read or (read and folder not in r.stdout):
                faults.append('%s (cache %s): exit %d\n%s' % (folder, cache, r.returncode, r.stdout))
            shutil.rmtree(os.path.join(root, folder))
        for fault in faults:
            print(fault)
        return 1 if faults else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
