"""Steps of the small-asset edition /DKP in the end-to-end tests."""

from orb_stations import BANK_FORMS
from tmux_driver import TmuxSession


def start_dkp(program, unit):
    """orb_32 /DKP started in the unit, the forms check answered, at the
    main menu."""
    t = TmuxSession([program, "/DKP"], cols=80, rows=25, cwd=unit,
                    env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=60.0)
    t.start()
    t.wait_for(BANK_FORMS)
    t.send_keys("Enter")
    t.wait_for("Kontrolovat formuláře i při příštím spuštění")
    t.send_keys("n")
    t.wait_until(lambda ls: any("Vstupy  Výstupy" in l for l in ls) and not any(BANK_FORMS in l for l in ls),
                 "the main menu")
    return t
