"""Steps of the small-asset edition /DKP in the end-to-end tests."""

import re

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


def hint(text):
    return lambda ls: any(text in l for l in ls[-3:])


def open_first_document(t):
    """From the main menu, command 249 over an empty movement file: the
    import declined, a new document open on its movement kind."""
    t.press_until("Enter", lambda ls: any("2. Pohyb drobného majetku" in l for l in ls), "the inputs")
    new_document_in_empty_list(t)


def new_document_in_empty_list(t):
    """Command 249 chosen over an empty movement file: the import declined,
    a new document open on its movement kind."""
    t.send_keys("2")
    # The empty list offers an import, then new documents.
    t.wait_for("Chcete importovat data ?")
    t.send_keys("n")
    t.wait_for("Chcete pořizovat nové záznamy?")
    t.send_keys("Enter")
    t.wait_until(lambda ls: any("Doklad pohybu drobného majetku" in l for l in ls)
                 and hint("Číslo druhu pohybu")(ls), "the new document")


def type_receipt(t, inventory, name, quantity, price, total):
    """In a new document on its movement kind: a receipt of kind 1 of the
    quantity at the price into the inventory number, up to the total shown
    (its text as the form shows it); not saved."""
    t.send_keys("1", "Enter")
    t.wait_until(lambda ls: any(" 1 Nákup" in l for l in ls) and hint("Číslo dokladu")(ls), "the kind")
    t.send_keys("Enter", "Enter", "Enter")
    t.wait_until(hint("Inventární číslo drobného majetku"), "the inventory number")
    t.send_keys(*inventory, "Enter")
    t.wait_until(hint("Název drobného majetku"), "the name")
    t.send_keys(*name, "Enter")
    t.wait_until(hint("Druh drobného majetku"), "the kind of the asset")
    t.send_keys("Enter")
    t.wait_until(hint("Množství"), "the quantity")
    t.send_keys(*quantity, "Enter")
    t.wait_until(hint("Cena za jednotku množství"), "the unit price")
    t.send_keys(*price, "Enter")
    t.wait_until(lambda ls: any("Celková cena    :" + total.rjust(13) in l for l in ls), "the total")


def enter_first_receipt(t):
    """From the main menu, command 249 over an empty movement file: a new
    document of kind 1 takes 3 pieces "Stul" at 500 into inventory number
    10 and F2 stores it; returns the screen with the stored document and the
    next new one."""
    open_first_document(t)
    type_receipt(t, "10", "Stul", "3", "500", "1,500.00")
    t.send_keys("F2")
    # Stored: the list shows the document, the next new one is open.
    return t.wait_until(lambda ls: any("Stul" in l and "1,500.00" in l for l in ls[2:7])
                        and hint("Číslo druhu pohybu")(ls)
                        and any(re.search(r"\s2\s+\d\d\.\d\d\.\d\d", l) for l in ls[8:11]),
                        "the saved document and the next new one")


def leave_movement_list(t, answer):
    """From the stored document's next new one: the form and the list left,
    the question of the update answered with `answer` ("a" or "n")."""
    t.send_keys("Escape")
    t.wait_until(lambda ls: any("F3-Nový" in l for l in ls), "the list")
    t.send_keys("Escape")
    t.wait_until(lambda ls: any("Chcete provést aktualizaci drobného majetku?" in l for l in ls),
                 "the question of the update")
    t.send_keys(answer)
