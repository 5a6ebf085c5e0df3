#!/usr/bin/env python3
"""The include checker itself: on a small tree of its own it passes what the
house allows and names each include that breaks a rule (docs/layout.md)."""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_includes.py')

# (file, its includes, the fault the checker must report or None)
CASES = [
    ('common/amounts.h', ['base/real48.h'], None),
    ('common/bad.h', ['ui/kit/kit_window.h'], 'common/bad.h:1: includes "ui/kit/kit_window.h"'),
    ('ui/kit/kit_window.h', ['common/amounts.h'], None),
    ('records/ledger/general_ledger.h', ['common/amounts.h', 'records/codelists/chart.h'], None),
    ('records/ledger/bad.h', ['shell/startup/x.h'], 'records/ledger/bad.h:1: includes "shell/startup/x.h"'),
    ('records/codelists/chart.h', ['recfile/engine.h'], None),
    ('records/codelists/up.h', ['records/ledger/general_ledger.h'],
     'records/codelists/up.h:1: includes "records/ledger/general_ledger.h"'),
    ('closing/posting.cc', ['records/bank/doc.h', 'ui/kit/kit_window.h'], None),
    # a module split into rooms: what computes includes no screen, and the
    # core rooms call one another downward only
    ('ledger/core/posting.h', ['records/ledger/general_ledger.h', 'common/amounts.h'], None),
    ('ledger/core/to_ui.cc', ['ledger/core/posting.h', 'ui/kit/kit_window.h'],
     'ledger/core/to_ui.cc:2: includes "ui/kit/kit_window.h"'),
    ('ledger/core/to_screens.cc', ['ledger/screens/form.h'], 'ledger/core/to_screens.cc:1: includes "ledger/screens/form.h"'),
    ('ledger/core/to_shell.cc', ['shell/startup/x.h'], 'ledger/core/to_shell.cc:1: includes "shell/startup/x.h"'),
    ('ledger/screens/form.h', ['ledger/core/posting.h', 'ui/kit/kit_window.h', 'codelists/lookup.h'], None),
    ('ledger/stray.cc', [], 'ledger/stray.cc: lies in no known folder or room'),
    ('tests/ledger/form_test.cc', ['ledger/screens/form.h', 'ledger/core/posting.h'], None),
    ('tests/ledger/core/posting_test.cc', ['ledger/core/posting.h', 'ledger/screens/form.h'],
     'tests/ledger/core/posting_test.cc:2: includes "ledger/screens/form.h"'),
    ('trade/core/sale.cc', ['invoices/core/arithmetic.h', 'receivables/core/micro_saldo.h'], None),
    ('invoices/core/arithmetic.h', [], None),
    ('receivables/core/micro_saldo.h', ['invoices/core/arithmetic.h'], None),
    ('invoices/core/up.cc', ['receivables/core/micro_saldo.h'],
     'invoices/core/up.cc:1: includes "receivables/core/micro_saldo.h"'),
    ('invoices/screens/list.cc', ['trade/core/sale.h'], 'invoices/screens/list.cc:1: includes "trade/core/sale.h"'),
    # a raised room of the ledger's computation calls the cores below it; the
    # ledger's screens include it, a core room below it does not
    ('ledger/documents/vat.cc', ['invoices/core/arithmetic.h', 'receivables/core/micro_saldo.h'], None),
    ('ledger/documents/vat.h', ['ledger/core/posting.h'], None),
    ('ledger/screens/editor.cc', ['ledger/documents/vat.h'], None),
    ('invoices/core/down.cc', ['ledger/documents/vat.h'],
     'invoices/core/down.cc:1: includes "ledger/documents/vat.h"'),
    ('bank/doc_user.cc', ['records/bank/doc.h'], None),
    ('records/bank/doc.h', [], None),
    ('codelists/up.cc', ['bank/doc_user.h'], 'codelists/up.cc:1: includes "bank/doc_user.h"'),
    ('bank/doc_user.h', [], None),
    ('records/stray.h', [], 'records/stray.h: lies in no known folder or room'),
    # the shell's stored settings: the lowest records room, under the shell
    ('records/shell/folders.h', ['base/real48.h', 'common/amounts.h'], None),
    ('records/shell/bad.cc', ['shell/startup/x.h'], 'records/shell/bad.cc:1: includes "shell/startup/x.h"'),
    ('records/shell/drawn.cc', ['ui/kit/kit_window.h'], 'records/shell/drawn.cc:1: includes "ui/kit/kit_window.h"'),
    ('shell/startup/x.cc', ['records/shell/folders.h'], None),
    ('records/codelists/names.cc', ['records/shell/folders.h'], None),
    # rooms split off the floors below the records stand just under them
    ('recfile/containers/runs.cc', ['base/real48.h'], None),
    ('recfile/containers/up.cc', ['recfile/engine.h'], 'recfile/containers/up.cc:1: includes "recfile/engine.h"'),
    ('common/devices/ports.h', ['base/real48.h', 'recfile/containers/runs.h'], None),
    ('common/devices/up.h', ['common/amounts.h'], 'common/devices/up.h:1: includes "common/amounts.h"'),
    # a room split off a module's screens includes no computation of a module above
    ('codelists/currencies/rates.cc', ['codelists/lookup.h', 'ui/kit/kit_window.h'], None),
    ('codelists/currencies/up.cc', ['codelists/lookup.h', 'trade/core/sale.h'],
     'codelists/currencies/up.cc:2: includes "trade/core/sale.h" of trade/core, the computation of a module above'),
    ('codelists/down.cc', ['codelists/currencies/rates.h'], 'codelists/down.cc:1: includes "codelists/currencies/rates.h"'),
]
# Targets that only have to exist.
TARGETS = ['recfile/containers/runs.h', 'codelists/currencies/rates.h', 'base/real48.h', 'shell/startup/x.h', 'recfile/engine.h', 'closing/posting.h', 'trade/core/sale.h', 'codelists/lookup.h']


def main():
    with tempfile.TemporaryDirectory() as root:
        for rel in TARGETS + [c[0] for c in CASES]:
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            open(os.path.join(root, rel), 'a').close()
        for rel, includes, _ in CASES:
            with open(os.path.join(root, rel), 'w') as f:
                f.write(''.join(f'#include "{i}"\n' for i in includes))
        run = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        out = run.stdout
        failed = False
        for rel, _, fault in CASES:
            reported = [l for l in out.splitlines() if l.startswith(rel + ':')]
            if fault is None and reported:
                print(f'{rel}: reported though allowed: {reported}')
                failed = True
            if fault is not None and not any(l.startswith(fault) for l in reported):
                print(f'{rel}: not reported as "{fault}"; the checker said:\n{out}')
                failed = True
        want = sum(1 for c in CASES if c[2])
        if run.returncode != 1 or len(out.splitlines()) != want:
            print(f'exit {run.returncode}, {len(out.splitlines())} faults, {want} expected:\n{out}')
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
