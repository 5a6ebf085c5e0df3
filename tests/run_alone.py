#!/usr/bin/env python3
"""Runs every test program of a build alone, as a developer runs one by hand.

Each program runs straight from its build folder (build/tests), without the
variables ctest sets (ORB_SOURCE_DIR, ORB_BINARY_DIR), with a temporary
folder of its own: TMPDIR is a fresh empty folder inside a fresh scratch
folder, open to others as /tmp is. Run as root, the program also sees that scratch folder as its /tmp
(a private mount namespace), so what it writes straight into /tmp is caught
too, and its build folder is an overlay whose changes are kept apart, so what
it writes beside itself is caught and the build folder stays as it was.
After the run the temporary folder must be empty and nothing may stand
beside it, so a program that leaves a file or folder behind fails as surely
as one that fails its tests. This is a tool, not a test of the suite.

Usage: run_alone.py BUILD_DIR [-j JOBS] [--timeout SECONDS] [REGEX]
  (exit 1 and a list of the programs that failed or left something)
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile


def programs(tests_dir, pattern):
    for name in sorted(os.listdir(tests_dir)):
        path = os.path.join(tests_dir, name)
        if (name.endswith('_test') and os.path.isfile(path) and os.access(path, os.X_OK)
                and (pattern is None or pattern.search(name))):
            yield name


def left_behind(scratch, tmp, overlay):
    """The paths a run left in its temporary folder, beside it or in its build folder."""
    left = [os.path.join('TMPDIR', n) for n in sorted(os.listdir(tmp))] if os.path.isdir(tmp) else ['TMPDIR gone']
    left += [os.path.join('/tmp', n) for n in sorted(os.listdir(scratch)) if n != os.path.basename(tmp)]
    if overlay and os.path.isdir(os.path.join(overlay, 'upper')):
        left += [os.path.join('build/tests', n) for n in sorted(os.listdir(os.path.join(overlay, 'upper')))]
    return left


# The program's own /tmp: the scratch folder bound over /tmp in a private mount namespace.
PRIVATE_TMP = (os.geteuid() == 0 and shutil.which('unshare') is not None and
               subprocess.run(['unshare', '-m', 'true'], stderr=subprocess.DEVNULL).returncode == 0)


def run(tests_dir, name, timeout):
    scratch = tempfile.mkdtemp(prefix='orb_alone_')
    tmp = tempfile.mkdtemp(prefix='tmp.', dir=scratch)
    os.chmod(tmp, 0o1777)  # open to others as /tmp is: the print spooler's filters run as another user
    overlay = None
    env = {k: v for k, v in os.environ.items() if k not in ('ORB_SOURCE_DIR', 'ORB_BINARY_DIR')}
    env['ASAN_OPTIONS'] = env.get('ASAN_OPTIONS', 'detect_leaks=1')
    env['UBSAN_OPTIONS'] = env.get('UBSAN_OPTIONS', 'print_stacktrace=1:halt_on_error=1')
    command = [os.path.join('.', name)]
    if PRIVATE_TMP:
        os.chmod(scratch, 0o1777)
        env['TMPDIR'] = os.path.join('/tmp', os.path.basename(tmp))
        overlay = tempfile.mkdtemp(prefix='orb_alone_build_')
        os.mkdir(os.path.join(overlay, 'upper'))
        os.mkdir(os.path.join(overlay, 'work'))
        mounts = ('mount -t overlay overlay -o "lowerdir=$2,upperdir=$1/upper,workdir=$1/work" "$2" && cd "$2" && '
                  'mount --bind "$0" /tmp && shift 2 && exec "$@"')
        command = ['unshare', '-m', '--propagation', 'private', 'sh', '-c', mounts, scratch, overlay, tests_dir] + command
    else:
        env['TMPDIR'] = tmp
    try:
        p = subprocess.run(command, cwd=tests_dir, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
        code, out = p.returncode, p.stdout.decode('utf-8', 'replace')
    except subprocess.TimeoutExpired as e:
        code, out = 'timeout', (e.stdout or b'').decode('utf-8', 'replace')
    left = left_behind(scratch, tmp, overlay)
    shutil.rmtree(scratch, ignore_errors=True)
    if overlay:
        shutil.rmtree(overlay, ignore_errors=True)
    return name, code, left, out


def main():
    ap = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    ap.add_argument('build')
    ap.add_argument('regex', nargs='?')
    ap.add_argument('-j', type=int, default=4)
    ap.add_argument('--timeout', type=int, default=1800)
    args = ap.parse_args()
    tests_dir = os.path.join(os.path.abspath(args.build), 'tests')
    pattern = re.compile(args.regex) if args.regex else None
    names = list(programs(tests_dir, pattern))
    before = set(os.listdir(tests_dir))
    failed = []
    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        for name, code, left, out in pool.map(lambda n: run(tests_dir, n, args.timeout), names):
            ok = code == 0 and not left
            print(('ok    ' if ok else 'FAIL  ') + name +
                  ('' if code == 0 else f'  exit {code}') + (f'  left {", ".join(left)}' if left else ''),
                  flush=True)
            if not ok:
                failed.append(name)
                tail = out.strip().splitlines()[-30:]
                print('\n'.join('      | ' + line for line in tail), flush=True)
    new = sorted(set(os.listdir(tests_dir)) - before)
    if new:
        print('written into the build folder: ' + ', '.join(new))
    print(f'{len(names)} programs ({"a private /tmp each" if PRIVATE_TMP else "TMPDIR only"}), '
          f'{len(failed)} failed alone or left something')
    for name in failed:
        print('  ' + name)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
