"""The report generator in the end-to-end tests: the column list ("Seznam
údajů") with the rows given chosen with Enter and confirmed with F2, a new
definition of two columns printed from a list, and the records of an
exported DBF read with python3-dbfread."""

import os
import subprocess

# The page frame of the reports, as `make run` writes it into its demo
# unit's books.
PAGE_FRAME = (b"Hlavicka sestav\r\n@UZIVATEL                      Strana : @ST\r\n@NADPIS\r\n"
              b"Datum : @DATUM    @CAS\r\n!\r\n@VERZE         @AUTOR\r\n!\r\n")


def write_page_frame(unit):
    """SESTAVA.F01 in the unit's form folder."""
    with open(os.path.join(unit, "FRM", "SESTAVA.F01"), "wb") as f:
        f.write(PAGE_FRAME)


def choose_columns(t, title, picks):
    """One column list: Enter on each row number given (1-based, top down),
    then F2."""
    t.wait_for("Seznam údajů")
    t.wait_for(title)
    row = 1
    for p in picks:
        while row < p:
            t.send_keys("Down")
            row += 1
        t.send_keys("Enter")
        row += 1
    t.wait_until(lambda ls: any(">" in l and "<" in l for l in ls), "a chosen column")
    t.send_keys("F2")
    t.wait_until(lambda ls: not any("Seznam údajů" in l for l in ls), "the column list closed")


def print_new_list(t, condition, viewer, start="F9", back="F10-Menu", columns=(1, 2), by=1, conditions=None,
                   bounds=None):
    """From a list: F9 (or the key `start`; None when the generator is open
    already), a new definition "Seznam" of `columns` (rows of the column
    list, 1 and 2 unless given), sorted and selected by the column of row
    `by` (1 unless given), printed; the viewer's lines (its status line holds
    `viewer`) once the condition line `condition` was confirmed (the lines of
    the conditions screen go into the list `conditions` when one is given;
    `bounds`, a pair of texts, is typed into the condition's two fields).
    Back in the list (where `back` shows) at the end."""
    if start:
        t.send_keys(start)
    t.wait_for("Generátor sestav")
    t.wait_for("Chcete pořizovat nové záznamy?")
    t.send_keys("a")
    t.wait_for("Název sestavy")
    t.send_text("Seznam")
    for _ in range(3):
        t.send_keys("Tab")
    t.send_keys("Enter")
    choose_columns(t, "Obsah sestavy", list(columns))
    t.send_keys("Tab")
    t.send_keys("Enter")
    choose_columns(t, "Klíč pro třídění", [by])
    for _ in range(3):
        t.send_keys("Tab")
    t.send_keys("Enter")
    choose_columns(t, "Podmínky výpisu", [by])
    t.send_keys("F2")
    t.wait_until(lambda ls: not any("Název sestavy :  Seznam" in l for l in ls), "the dialog reset")
    t.send_keys("Escape")
    t.wait_for("Ukončit pořizování údajů sestavy")
    t.send_keys("a")
    t.wait_for("Tisk sestavy")
    t.send_keys("Enter")
    shown = t.wait_for(condition)
    if conditions is not None:
        conditions.extend(shown)
    if bounds:
        t.send_text(bounds[0])
        t.send_keys("Enter")
        t.send_text(bounds[1])
        t.send_keys("Enter")
    t.send_keys("F2")
    lines = t.wait_for(viewer)
    t.send_keys("Escape")
    t.wait_for("Tisk sestavy")
    t.send_keys("Escape")
    t.wait_for(back)
    return lines


def read_dbf(path):
    """The records of a DBF as dictionaries of stripped texts (python3-dbfread)."""
    script = ("import sys\nfrom dbfread import DBF\n"
              "for r in DBF(sys.argv[1], encoding='cp852', load=True):\n"
              "    print('|'.join('%s=%s' % (k, str(v).strip()) for k, v in r.items()))\n")
    out = subprocess.run(["/usr/bin/python3", "-c", script, path], check=True, capture_output=True,
                         text=True, timeout=30).stdout
    return [dict(f.split("=", 1) for f in line.split("|")) for line in out.splitlines()]
