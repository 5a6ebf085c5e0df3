"""Steps of the entry screens that several end-to-end tests take: waiting
for a field's hint line and adding an account that the chart does not hold
yet."""

EMPTY_CHART = "Chcete pořizovat nové záznamy?"
NOT_FOUND = "Uvedený údaj nebyl v číselníku nalezen !"


def hint(t, text):
    """Waits until the hint line (the last row) ends with the text."""
    t.wait_until(lambda ls: ls and ls[-1].rstrip().endswith(text), "the hint " + text)


def new_account(t, name, first):
    """The account typed is not in the chart: a new account of that number
    with its name, saved with F2 (the first one of an empty chart is offered
    by its own question)."""
    if first:
        t.wait_for(EMPTY_CHART)
        t.send_keys("a")
    else:
        t.wait_for(NOT_FOUND)
        t.send_keys("Right")
        t.send_keys("Enter")
    t.wait_for(" Syntetická + analytická část účtu")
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
