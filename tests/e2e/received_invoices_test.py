"""End-to-end test of the received-invoices module in tmux: command 3
(Vstupy, 1. Přijaté faktury, 1. Pořizování a oprava) on an empty file offers
new records; an invoice is entered and saved (the due date and the amount the
save asks for), and its row stands in the list; F9 prints it through the
fixture form PRN-DOFA into the list file; command 6 writes the book KNIHA_DF
and command 13, F9, the posting documents NAKLADY_. On a unit made a VAT
payer in the dialog "Nastavení DPH" (command 613) an invoice
of a kind of domestic supplies is entered with its basic-rate base, whose
VAT the form computes, saved, and its stored header read back.

    python3 received_invoices_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import start_program  # noqa: E402
from record_bytes import pascal, real48  # noqa: E402
from tmux_driver import TmuxSession, WaitTimeout  # noqa: E402
import entry_steps  # noqa: E402
import received_invoice_kinds_test as kinds  # noqa: E402

PROGRAM = None
DEMO = None
FORM = (b"Prijata faktura\r\n[ZAHLAVI]\r\nFaktura @CISFAKT      \r\nCastka @CASTKA          \r\n"
        b"Cele @CCASTKA   hal @H  \r\n@SLOVY                                                            \r\n"
        b"[KONEC]\r\n")
# What the save of a new invoice asks for before its dates: the supplier's
# SuAu, the variable symbol and a constant symbol of the list.
SUAU, VAR_SYMBOL, CONST_SYMBOL = "321000", "2026001", "308"
ROW = "         1    2026001                                    1.234,56 31-12"


# The installation record ORB.&NS: the VAT-payer switch and the byte sum
# of the bytes before it.
VAT_PAYER_OFFSET = 1490
SUM_OFFSET = 3580
# The stored received-invoice header (DOFAKTUH.DAT, slot n at n x 647).
HEADER_LENGTH = 647


def refused(t, message):
    """F2 refused with the message: the warning closed, the field it names
    emptied. Leaving the country field checks it first: an empty country
    list is filled with the EU countries, as it offers."""
    t.send_keys("F2")
    lines = t.wait_until(lambda ls: any(message in l or "Pokračovat v akci?" in l for l in ls), repr(message))
    if not any(message in l for l in lines):
        t.send_keys("a")
        t.wait_for(message)
    t.send_keys("Enter")
    t.wait_until(lambda ls: not any(message in l for l in ls), "the warning closed")
    t.send_keys("C-y")


def supply_suau(t, known=False):
    """The save refused for the missing SuAu: 321000 typed, added to the
    chart when the chart lacks it (`known`: the chart must hold it); the
    full field moves on to the country."""
    refused(t, "SuAu dodavatele nesmí být nulový !")
    t.send_text(SUAU)
    asked = lambda ls: any(entry_steps.EMPTY_CHART in l or entry_steps.NOT_FOUND in l for l in ls)
    lines = t.wait_until(lambda ls: asked(ls) or (in_form(ls) and "Analytický účet dodavatele" not in ls[-1]),
                         "the account taken")
    if asked(lines):
        if known:
            raise AssertionError("the chart lacks the account %s:\n%s" % (SUAU, t.framed(lines)))
        entry_steps.new_account(t, "Dodavatele")
        t.wait_until(in_form, "the form again")


def in_form(lines):
    """The form's own key line: no dialog or list stands over it."""
    return "F2,Ctrl_F2-Uložení" in lines[-2]


def supply_symbols(t, variable=True, known=False):
    """The save refused for the missing variable symbol (when `variable`)
    and constant symbol: each typed into its field, the constant symbol
    added to its list when the list lacks it (`known`: the list must hold
    it)."""
    if variable:
        refused(t, "Variabilní symbol nesmí být nulový !")
        t.send_text(VAR_SYMBOL)
        t.send_keys("Enter")
    refused(t, "Konstantní symbol nesmí být nulový !")
    t.send_text(CONST_SYMBOL)
    t.send_keys("Enter")
    after = "Účet dodavatele u banky"
    lines = t.wait_until(lambda ls: after in ls[-1] or
                         any(entry_steps.EMPTY_CHART in l or entry_steps.NOT_FOUND in l for l in ls),
                         "the constant symbol taken")
    if after not in lines[-1]:
        if known:
            raise AssertionError("the list lacks the symbol %s:\n%s" % (CONST_SYMBOL, t.framed(lines)))
        if any(entry_steps.EMPTY_CHART in l for l in lines):
            t.send_keys("a")
        else:
            t.send_keys("Right")
            t.send_keys("Enter")
        t.wait_until(lambda ls: "Číslo konstantního symbolu" in ls[-1], "the symbol's form")
        t.send_keys("Enter")
        t.send_text("Sluzby")
        t.send_keys("F2")
        t.wait_until(in_form, "the form again")


def type_first_invoice(t):
    """From the open inputs pull-down: command 3 on an empty file, invoice 1
    saved after the save's checks asked for the supplier's SuAu, the
    variable and the constant symbol, its due date (31.12.2026) and its
    amount (1234.56); ends in the list. Returns its screen."""
    ReceivedInvoices.open_new_invoice(t)
    supply_suau(t)
    supply_symbols(t)
    t.send_keys("F2")
    t.wait_for("Datum splatnosti nesmi byt nulové !")
    t.send_keys("Enter")
    t.wait_until(lambda ls: not any("nesmi byt nulové" in l for l in ls), "the warning closed")
    t.send_text("31122026")
    t.send_keys("Enter")
    t.send_keys("F2")
    t.wait_for("Částka na faktuře nesmí být nulová !")
    t.send_keys("n")
    t.wait_until(lambda ls: not any("nesmí být nulová" in l for l in ls), "the question closed")
    t.send_keys("C-y")
    t.send_text("1234.56")
    t.send_keys("Enter")
    t.send_keys("F2")
    t.wait_for("Faktura :          2")  # the next new invoice
    t.send_keys("Escape")
    # Nothing changed: Esc leaves the form without its question.
    return t.wait_for(ROW)


def switch_on_vat_payer(t):
    """From the open pull-down Nastavení: 2. Konfigurace, 2. Programové
    vybavení, 3. Daň z přidané hodnoty (command 613), the dialog "Nastavení
    DPH" with its check box "Plátce DPH" switched on, saved with F2."""
    t.send_keys("2")
    t.wait_for("2. Programové vybavení")
    t.send_keys("2")
    t.wait_for("3. Daň z přidané hodnoty")
    t.send_keys("3")
    # The dialog starts on its first button; the payer's check box is the
    # fourth field back from it.
    t.wait_until(lambda ls: any("Účtování a sazby" in l and "Zpět" in l for l in ls)
                 and any("[ ] Plátce DPH" in l for l in ls), "the dialog")
    t.send_keys("BTab", "BTab", "BTab", "BTab", "Space")
    t.wait_for("[X] Plátce DPH")
    t.send_keys("F2")
    t.wait_until(lambda ls: not any("Plátce DPH" in l for l in ls), "the dialog closed")


class ReceivedInvoices(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_received_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)
        with open(os.path.join(self.unit, "FRM", "PRN-DOFA.F01"), "wb") as f:
            f.write(FORM)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def listed(self, stem):
        return glob.glob(os.path.join(self.unit, "LST", stem + ".L*"))

    def test_an_invoice_entered_listed_printed_and_booked(self):
        t = start_program(PROGRAM, self.unit)
        try:
            lines = type_first_invoice(t)
            self.assertTrue(any(" Dodavatelské faktury - pořízení a oprava " in l for l in lines), t.framed(lines))
            self.assertTrue(any("   FAKTURA   VAR.SYMB DODAVATEL" in l for l in lines), t.framed(lines))

            # F9: the form chooser, the fixture form, the copies, the viewer.
            t.send_keys("F9")
            t.wait_for("Prijata faktura")
            t.send_keys("Down", "Enter")
            t.wait_for("Počet výtisků")
            t.send_keys("F2")
            lines = t.wait_for("Castka       1.234,56")
            screen = "\n".join(lines)
            self.assertIn("Faktura 1", screen, t.framed(lines))
            self.assertIn("1234 hal 56", screen, t.framed(lines))
            self.assertIn("jedentisícdvěstětřicetčtyři", screen, t.framed(lines))
            self.assertTrue(self.listed("PRN-DOFA"))
            t.send_keys("Escape")
            t.wait_for(ROW)
            t.send_keys("Escape")
            t.wait_for("2. Výpisy sestav")

            # Command 6: the book of the period.
            t.send_keys("2")
            t.wait_for("1. Kniha přijatých faktur")
            t.send_keys("1")
            t.wait_for("1. Kniha podle čísla faktury")
            t.send_keys("1")
            t.wait_for("Faktura na dva řádky výpisu knihy")
            t.send_keys("F2")
            lines = t.wait_for("K N I H A  D O Š L Ý C H")
            screen = "\n".join(lines)
            self.assertIn("Převodní příkaz :     1 faktur za        1.234,56 Kč", screen, t.framed(lines))
            self.assertTrue(self.listed("KNIHA_DF"))
            t.send_keys("Escape")
            t.wait_for("1. Kniha podle čísla faktury")
            for gone in ("1. Kniha podle čísla faktury", "1. Kniha přijatých faktur"):
                t.send_keys("Escape")
                t.wait_until(lambda ls, g=gone: not any(g in l for l in ls), "the pull-down closed")
            t.wait_for("4. Zaúčtování nákladů")

            # Command 13, F9: the posting documents.
            t.send_keys("4")
            t.wait_for(" Dodavatelské faktury - zaúčtování ")
            t.send_keys("F9")
            t.wait_for("Souhrnný doklad")
            t.send_keys("F2")
            lines = t.wait_for("N Á K L A D Y")
            self.assertTrue(self.listed("NAKLADY_"))
            t.send_keys("Escape")
            t.wait_for(ROW)
            t.send_keys("Escape")
            t.wait_for("4. Zaúčtování nákladů")
        finally:
            t.close()


    # ---- A unit that pays VAT ----
    def make_vat_payer(self):
        """The unit made a VAT payer where the user does it: the check box
        "Plátce DPH" of the dialog "Nastavení DPH" (command 613: Nastavení,
        2. Konfigurace, 2. Programové vybavení, 3. Daň z přidané hodnoty),
        saved with F2 into the installation record."""
        t = start_program(PROGRAM, self.unit)
        try:
            t.wait_until(lambda ls: any("1. Přijaté faktury" in l for l in ls), "the menu")
            for key in ("Right", "Right", "Right", "Right"):
                t.send_keys(key)
            t.wait_for("2. Konfigurace")
            switch_on_vat_payer(t)
            # Back to the inputs, where the next start opens the menu: Left
            # closes the open pull-downs one by one, then moves along the bar.
            for _ in range(10):
                t.send_keys("Left")
                try:
                    t.wait_until(lambda ls: any("─Vstupy─" in l for l in ls), "the inputs pull-down", 2.0)
                    break
                except WaitTimeout:
                    continue
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        with open(os.path.join(self.unit, "ORB.&NS"), "rb") as f:
            record = f.read()
        self.assertEqual(record[VAT_PAYER_OFFSET], 1)
        self.assertEqual(struct.unpack_from("<I", record, SUM_OFFSET)[0], sum(record[:SUM_OFFSET]))

    press_until = staticmethod(kinds.ReceivedInvoiceKinds.press_until)

    @staticmethod
    def open_new_invoice(t):
        """From the open inputs pull-down: command 3 on an empty file, a new
        invoice in the form."""
        t.send_keys("1")
        t.wait_for("1. Pořizování a oprava")
        t.send_keys("1")
        t.wait_for("Chcete pořizovat nové záznamy?")
        t.send_keys("a")
        return t.wait_for(" Přijatá faktura - pořízení ")

    def enter_until(self, t, hint, limit=30):
        """Enter moves field by field until the field's hint stands on the
        bottom line."""
        for _ in range(limit):
            if hint in t.screen()[-1]:
                return
            before = t.screen()[-1]
            t.send_keys("Enter")
            try:
                t.wait_until(lambda ls: ls[-1] != before or hint in ls[-1], "the next field", 2.0)
            except WaitTimeout:
                pass
        t.wait_until(lambda ls: hint in ls[-1], "the field " + repr(hint))

    def type_into(self, t, hint, text):
        self.enter_until(t, hint)
        t.send_keys("C-y")
        t.send_text(text)

    def type_supplier_and_amounts(self, t, total, base):
        """On the new invoice's form: a VAT-registered supplier, the total
        and the basic-rate base (the reduced base and its VAT passed)."""
        self.type_into(t, "Název firmy dodavatele", "Dodavatel")
        self.type_into(t, "Identifikační číslo organizace", "12345678")  # full: on by itself
        t.wait_for("Daňové identifikační číslo dodavatele")
        t.send_keys("C-y")
        t.send_text("CZ12345678")
        self.type_into(t, "Faktura celkem Kč", total)
        self.enter_until(t, "Základ pro výpočet daně")
        t.send_keys("Enter")
        t.wait_until(lambda ls: "Daň" == ls[-1].strip(), "the reduced VAT")
        t.send_keys("Enter")
        t.wait_until(lambda ls: "Základ pro výpočet daně" in ls[-1], "the basic base")
        t.send_keys("C-y")
        t.send_text(base)
        t.send_keys("Enter")

    def stored_headers(self):
        with open(os.path.join(self.unit, "DOFAKTUH.DAT"), "rb") as f:
            data = f.read()
        highest = struct.unpack_from("<i", data, 8)[0]
        self.assertEqual(struct.unpack_from("<i", data, 12)[0], HEADER_LENGTH)
        return [data[n * HEADER_LENGTH:(n + 1) * HEADER_LENGTH] for n in range(1, highest + 1)
                if data[n * HEADER_LENGTH:n * HEADER_LENGTH + 4] == b"\0\0\0\0"]

    def test_a_vat_payer_enters_an_invoice_with_its_vat_base(self):
        self.make_vat_payer()
        t = TmuxSession([PROGRAM], cols=80, rows=25, cwd=self.unit, env={"ASAN_OPTIONS": "detect_leaks=0"},
                        timeout=20.0)
        t.start()
        try:
            # A kind of domestic supplies (a VAT payer's new kind), command 427.
            kinds.ReceivedInvoiceKinds.open_kinds(t)
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("a")
            lines = t.wait_for(" Druh přijaté faktury ")
            self.assertTrue(any("Typ pro DPH  : přijatá plnění tuzemsko" in l for l in lines), t.framed(lines))
            t.send_keys("Enter")
            t.send_text("Sluzby")
            t.send_keys("Enter")
            t.wait_for("Variabilní s.")
            t.send_keys("F2")
            t.wait_for("Druh faktury :   2")
            self.press_until(t, "Escape", lambda ls: not any("Druh faktury :   2" in l for l in ls), "back in the list")
            self.press_until(t, "Escape", lambda ls: not any("Druhy přijatých faktur" in l for l in ls),
                             "the list closed")
            # Back along the menu bar to the inputs: Left closes the open
            # pull-downs one by one, then moves along the bar.
            for _ in range(8):
                t.send_keys("Left")
                try:
                    t.wait_until(lambda ls: any("─Vstupy─" in l for l in ls), "the inputs pull-down", 2.0)
                    break
                except WaitTimeout:
                    continue
            self.open_new_invoice(t)
            self.type_into(t, "Typ faktury", "1")
            self.type_into(t, "Název firmy dodavatele", "Dodavatel")
            self.type_supplier_and_amounts(t, "1190", "1000")
            lines = t.wait_for("Dph 19% :          190.00")
            self.assertTrue(any("Základ daně 19% :        1,000.00" in l for l in lines), t.framed(lines))
            supply_suau(t)
            supply_symbols(t)
            t.send_keys("F2")
            t.wait_for("Faktura :          2")  # saved: the next new invoice
            t.send_keys("Escape")
            # Nothing changed: Esc leaves the form without its question.
            t.wait_for(" Dodavatelské faktury - pořízení a oprava ")
            t.send_keys("Escape")
            t.wait_for("2. Výpisy sestav")
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        headers = self.stored_headers()
        self.assertEqual(len(headers), 1)
        h = headers[0]
        self.assertEqual(pascal(h, 516).strip(), "1")
        self.assertEqual(pascal(h, 202).strip(), "CZ12345678")
        # What the save asked for: the supplier's SuAu, both symbols.
        self.assertEqual((pascal(h, 186), pascal(h, 29).strip(), pascal(h, 40).strip()),
                         (SUAU, VAR_SYMBOL, CONST_SYMBOL))
        self.assertEqual(round(real48(h[94:100]), 2), 1190.00)
        self.assertEqual(round(real48(h[585:591]), 2), 1000.00)  # the basic base, full claim
        self.assertEqual(round(real48(h[597:603]), 2), 190.00)   # its VAT
        self.assertEqual(h[246], 1)                               # domestic supplies


if __name__ == "__main__":
    PROGRAM, DEMO = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
