"""Steps of the entry screens that several end-to-end tests take: waiting
for a field's hint line, stepping back to the field of a hint, adding an
account that the chart does not hold yet, new records of an empty list and adding a postal code to the
empty list of command 413."""

from tmux_driver import WaitTimeout

EMPTY_CHART = "Chcete pořizovat nové záznamy?"
NOT_FOUND = "Uvedený údaj nebyl v číselníku nalezen !"


def open_invoicing_code_lists(t, item):
    """From the main menu: Číselníky, 1. Fakturační, up to its menu (where
    `item` shows)."""
    t.send_keys("Right")
    t.wait_for("1. Daň z přidané hodnoty")
    t.send_keys("Right")
    t.wait_for("1. Fakturační")
    t.send_keys("1")
    return t.wait_for(item)


def new_records(t):
    """An empty list: no import, new records."""
    t.wait_for("Chcete importovat data ?")
    t.send_keys("n")
    t.wait_for(EMPTY_CHART)
    t.send_keys("a")


def hint(t, text):
    """Waits until the hint line (the last row) ends with the text."""
    t.wait_until(lambda ls: ls and ls[-1].rstrip().endswith(text), "the hint " + text)


def back_to_hint(t, text, tries=14, timeout=1.5):
    """Shift+Tab one step at a time until the bottom row shows the hint;
    each field shows its own hint there (a key sent while a dialog still
    opens may be dropped with the type-ahead, and a date field takes one
    Shift+Tab for each of its parts, so each step is checked)."""
    last = t.screen()[-1]
    for _ in range(tries):
        t.send_keys("BTab")
        try:
            lines = t.wait_until(lambda ls: ls[-1] != last, "the hint of the next field", timeout=timeout)
        except WaitTimeout:
            continue
        last = lines[-1]
        if text in last:
            return
    raise AssertionError("no field with the hint " + text + "\n" + t.framed())


def new_account(t, name, first=None):
    """The account typed is not in the chart: a new account of that number
    with its name, saved with F2. An empty chart offers the first one by a
    question of its own; the chart may already hold accounts (the VAT
    settings put theirs there), so whichever question comes is answered."""
    lines = t.wait_until(lambda ls: any(EMPTY_CHART in l or NOT_FOUND in l for l in ls), "the question")
    if any(EMPTY_CHART in l for l in lines):
        t.send_keys("a")
    else:
        t.send_keys("Right")
        t.send_keys("Enter")
    # The account's form: its hint, or (a VAT payer's VAT account) its
    # frame alone.
    t.wait_until(lambda ls: any(" Syntetická + analytická část účtu" in l or "═ Účet ═" in l for l in ls),
                 "the account's form")
    t.send_keys("Enter")
    t.send_text(name)
    t.send_keys("F2")


def retyped(t, field_hint, text, enter=True):
    """The field of the hint emptied (Ctrl+Y) and the text typed into it."""
    hint(t, field_hint)
    t.send_keys("C-y")
    t.send_text(text)
    if enter:
        t.send_keys("Enter")


def new_postal_code(t, code, town):
    """Command 413 (Číselníky, Fakturační, 3. PSČ) from the main menu on its
    empty list: no import, a new record with the code and the town, saved;
    waits for it in the list (the code shown with its blank)."""
    t.send_keys("Right")
    t.wait_for("1. Daň z přidané hodnoty")
    t.send_keys("Right")
    t.wait_for("1. Fakturační")
    t.send_keys("1")
    t.wait_for("3. PSČ")
    t.send_keys("3")
    lines = t.wait_until(lambda ls: any("Chcete importovat data ?" in l or EMPTY_CHART in l for l in ls),
                         "the empty list's question")
    if any("Chcete importovat data ?" in l for l in lines):
        t.send_keys("n")
        t.wait_for(EMPTY_CHART)
    t.send_keys("a")
    t.wait_for("PSČ :")
    t.send_text(code)
    t.send_text(town)
    t.send_keys("Enter")
    t.send_keys("F2")
    shown = code[:3] + " " + code[3:] + " " + town
    return t.wait_until(lambda ls: any(shown in l for l in ls), "the new postal code")
