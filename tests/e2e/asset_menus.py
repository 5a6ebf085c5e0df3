"""Steps through the asset edition's menus shared by the e2e tests."""

import glob
import os


def hint(text):
    """A test of the screen's bottom rows holding the text (the hint line)."""
    return lambda ls: any(text in l for l in ls[-3:])


def forms_folder(unit):
    """The unit's forms folder (FRM in any case), made when missing."""
    found = [d for d in glob.glob(os.path.join(unit, "*")) if os.path.basename(d).upper() == "FRM"]
    folder = found[0] if found else os.path.join(unit, "FRM")
    os.makedirs(folder, exist_ok=True)
    return folder


def open_empty_asset_code_list(t, item, caption):
    """Číselníky, 4. Majetku, then the item (its caption awaited) of an empty
    list, whose offer of new records is taken."""
    t.press_until("Enter", lambda ls: any("1. Stav majetku" in l for l in ls), "the inputs")
    for _ in range(2):
        t.send_keys("Right")
    t.wait_for("4. Majetku")
    t.send_keys("4")
    t.wait_for(caption)
    t.send_keys(item)
    t.wait_for("Chcete pořizovat nové záznamy?")
    t.send_keys("a")


def find_file(root, name):
    """The file of the name (in any case) below root, or None."""
    for folder, _, files in os.walk(root):
        for f in files:
            if f.upper() == name.upper():
                return os.path.join(folder, f)
    return None


def fill_fields(t, steps):
    """Field by field: the field's hint awaited, its text typed and Enter
    pressed (a step (hint, text, False) types without Enter: a full picture
    moves on by itself)."""
    for step in steps:
        t.wait_until(hint(step[0]), step[0])
        if step[1]:
            t.send_text(step[1])
        if len(step) < 3 or step[2]:
            t.send_keys("Enter")


def enter_until(t, text, tries=6):
    """Enter pressed field after field until the hint shows the text."""
    for _ in range(tries):
        if hint(text)(t.screen()):
            return
        before = t.screen()[-3:]
        t.send_keys("Enter")
        t.wait_until(lambda ls, b=before: ls[-3:] != b, "the next field")
    t.wait_until(hint(text), text)


def type_machine_receipt(t, period):
    """In the open movement list (or the offer of new records of an empty
    one): a receipt of kind 1 of the machine 500 "Soustruh" at 100000 in the
    classification 31-00-00 and tax group 1, stored with F2; returns the
    screen of the stored document and the next new one."""
    lines = t.wait_until(lambda ls: any("Chcete pořizovat nové záznamy?" in l for l in ls)
                         or hint("Číslo druhu pohybu")(ls), "the list")
    if not hint("Číslo druhu pohybu")(lines):
        t.send_keys("a")
    t.wait_until(lambda ls: any("Doklad pohybu majetku" in l for l in ls) and hint("Číslo druhu pohybu")(ls),
                 "the new document")
    t.send_keys("1", "Enter")
    t.wait_until(lambda ls: any("Nákup" in l for l in ls) and hint("Číslo dokladu")(ls), "the kind")
    # The number, the date and the asset kind as offered (the kind keeps the
    # invoice number read-only); the SKP's full picture moves on by itself,
    # to the group once the number is found by the SKP (the kind keeps the
    # CZ-CC read-only). A fresh unit suppresses the accounting depreciation:
    # the acquisition date and the accounting price follow the date put
    # into use and the tax price.
    fill_fields(t, [("Číslo dokladu", ""), ("Datum pořízení dokladu", ""), ("Typ majetku", ""),
                    ("Inventární číslo majetku", "500"),
                    ("Zařazení majetku do klasifikace produktů", "310000", False),
                    ("Odpisová skupina", "1"), ("Název majetku", "Soustruh"), ("Datum zařazení do používání", ""),
                    ("Daňová pořizovací cena", "100000")])
    t.wait_until(lambda ls: sum("100000.00" in l for l in ls) >= 2 and not hint("Daňová pořizovací cena")(ls),
                 "the prices taken")
    # Saved: the save checks may first correct the depreciation methods
    # (tax method set to straight-line) and stop once.
    for _ in range(3):
        t.send_keys("F2")
        lines = t.wait_until(lambda ls: any("Chyba při ukládání" in l for l in ls)
                             or (hint("Číslo druhu pohybu")(ls) and any("Soustruh" in l for l in ls[2:8])),
                             "the save")
        if not any("Chyba při ukládání" in l for l in lines):
            break
        t.send_keys("Enter")
        t.wait_until(lambda ls: not any("Chyba při ukládání" in l for l in ls), "the warning closed")
    assert any("Soustruh" in l and "500 [%s]" % period in l for l in lines[2:8]), t.framed(lines)
    return lines
