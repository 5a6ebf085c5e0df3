"""Steps of the entry screens that several end-to-end tests take: waiting
for a field's hint line and adding an account that the chart does not hold
yet."""

EMPTY_CHART = "Chcete pořizovat nové záznamy?"
NOT_FOUND = "Uvedený údaj nebyl v číselníku nalezen !"


def hint(t, text):
    """Waits until the hint line (the last row) ends with the text."""
    t.wait_until(lambda ls: ls and ls[-1].rstrip().endswith(text), "the hint " + text)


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
