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
