"""The report generator's column list ("Seznam údajů") in the end-to-end
tests: the rows given chosen with Enter and the list confirmed with F2."""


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
