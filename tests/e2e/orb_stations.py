"""Stations of a network for the end-to-end tests of orb_32: a station /L<n>
started in tmux in a unit folder, up to its main menu (the bank-forms
warning of the unit's first start answered)."""

from tmux_driver import TmuxSession

BANK_FORMS = "Chybí formuláře pro komunikaci s bankou"


def start_station(program, unit, number):
    """Starts station /L<number> in unit; its exit status goes to
    .status<number> in the unit. Returns the running session."""
    argv = ["sh", "-c", '"$0" /L%d; echo $? > .status%d' % (number, number), program]
    t = TmuxSession(argv, cols=80, rows=25, cwd=unit, env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=20.0)
    t.start()
    lines = t.wait_until(lambda ls: any(BANK_FORMS in l or "1. Přijaté faktury" in l for l in ls),
                         "the menu of station %d" % number)
    if any(BANK_FORMS in l for l in lines):
        t.send_keys("Enter")
        t.wait_for("Kontrolovat formuláře i při příštím spuštění")
        t.send_keys("n")
        t.wait_for("1. Přijaté faktury")
    return t


def start_program(program, unit):
    """Starts the program alone (no network) in unit, up to its main menu
    with the bank-forms warning of the unit's first start answered."""
    t = TmuxSession([program], cols=80, rows=25, cwd=unit, env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=20.0)
    t.start()
    t.wait_for(BANK_FORMS)
    t.send_keys("Enter")
    t.wait_for("Kontrolovat formuláře i při příštím spuštění")
    t.send_keys("n")
    t.wait_for("1. Přijaté faktury")
    return t
