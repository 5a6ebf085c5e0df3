"""End-to-end test of the books of make run's demo unit (orb_demo --books):
the unit is a VAT payer with the rates in force, so a received invoice of
1210.00 with a basic base of 1000.00 takes its VAT of 21 % (210.00) without
a setting changed; the chart (in the file of the period's year, which the
program reads), its synthetic accounts, the bank account and the
payment-order forms stand in the unit, and its lists hold records (stock
cards, asset and small-asset cards, customers, invoices, documents) with the
code lists they need; the currency list holds the home currency CZK, and the
VAT setting in force posts on accounts of its own, each one in the chart;
F1 in a screen, a list or on a menu item shows the help of its command
from the help file ORB.HLP shipped beside the unit: its place in the menu
and the text of the command with the keys of its screen.

    python3 demo_books_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import received_invoices_test as received  # noqa: E402
from orb_stations import start_station  # noqa: E402
from tmux_driver import TmuxSession  # noqa: E402
from record_bytes import live_records, pascal, real48  # noqa: E402

PROGRAM = None
DEMO = None


def year2():
    """The two digits of the year of the demo unit's period (this month)."""
    return "%02d" % (time.localtime().tm_year % 100)


def chart_name():
    return "UC%s.DAT" % year2()


def filled_unit():
    """A demo unit made as make run makes it: its lists hold records."""
    unit = tempfile.mkdtemp(prefix="orb_e2e_lists_")
    subprocess.run([DEMO, "--books", "--lists", unit, "1"], check=True, timeout=120, capture_output=True)
    return unit


def back_to_menu(t):
    """Escape out of lists and forms until only the menu stands; a question
    on the way (leave the documents, leave without saving) is answered with
    its preselected Ano."""
    for _ in range(12):
        lines = t.screen()
        if any("► Ano ◄" in l for l in lines):
            t.send_keys("Enter")
        elif "Vstupy  Výstupy" in lines[1] and not any("║" in l for l in lines):
            return
        else:
            t.send_keys("Escape")
        t.wait_until(lambda ls, b=lines: ls[1:-1] != b[1:-1], "the screen changed")
    raise AssertionError("the menu was not reached:\n" + t.framed(t.screen()))


def open_inputs(t, item, sub, shown):
    """Vstupy, the item's pull-down, its entry command: a screen with shown."""
    t.send_keys("Escape")
    t.wait_until(lambda ls: "Vstupy  Výstupy" in ls[1], "the menu bar")
    t.send_keys("Home")
    t.send_keys("Down")
    t.wait_for("1. Přijaté faktury")
    t.send_keys(item)
    t.wait_until(lambda ls: sum(l.count("┌") for l in ls) >= 2, "the pull-down of " + item)
    t.send_keys(sub)
    return t.wait_for(shown)


# The demo numbers its documents from the two digits of the clock's year.
YY = time.strftime("%y")

class DemoBooks(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_books_")
        subprocess.run([DEMO, "--books", self.unit, "1"], check=True, timeout=60, capture_output=True)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def test_the_home_currency_and_the_vat_accounts_of_the_rates_in_force(self):
        currencies = [(pascal(r, 5), pascal(r, 9)) for r in live_records(os.path.join(self.unit, "CIS_MENY.DAT"), 587)]
        self.assertIn(("CZK", "203"), currencies)
        chart = {pascal(r, 5) for r in live_records(os.path.join(self.unit, chart_name()), 133)}
        settings = sorted((struct.unpack_from("<i", r, 7)[0], r) for r in
                          live_records(os.path.join(self.unit, "DPH_NAST.DAT"), 82) if pascal(r, 4) == "CZ")
        accounts = [lambda r, o=o: pascal(r, o) for o in (26, 33, 40, 47, 54, 61, 68, 75)]
        in_force = settings[-1][1]
        self.assertEqual((real48(in_force[11:17]), real48(in_force[17:23])), (12.0, 21.0))
        # domestic input, imports, declared by the buyer, domestic output;
        # reduced then basic rate
        self.assertEqual([a(in_force) for a in accounts],
                         ["343012", "343021", "343112", "343121", "343412", "343421", "343012", "343021"])
        self.assertLessEqual({a(in_force) for a in accounts}, chart)
        before = {a(r) for _, r in settings[:-1] for a in accounts}
        self.assertFalse(before & {a(in_force) for a in accounts})

    def test_the_lists_hold_records_and_the_code_lists_they_need(self):
        shutil.rmtree(self.unit, ignore_errors=True)
        self.unit = filled_unit()
        yy = year2()
        month = "%02d%s" % (time.localtime().tm_mon, yy)

        def codes(name, length, offset):
            return sorted(pascal(r, offset).strip() for r in live_records(os.path.join(self.unit, name), length))

        self.assertFalse(os.path.exists(os.path.join(self.unit, "UCET.DAT")))
        chart = codes(chart_name(), 133, 5)
        for account in ("022000", "132000", "211000", "311000", "321000", "501000", "604000"):
            self.assertIn(account, chart)
        synthetic = codes("UC%sX.DAT" % yy, 83, 5)
        # every account's class, group and synthetic account
        for account in chart:
            for n in (1, 2, 3):
                self.assertIn(account[:n], synthetic, account)
        counts = {name: len(live_records(os.path.join(self.unit, name), length)) for name, length in (
            ("SK_SKLAD.DAT", 70), ("SK_DRPOH.DAT", 140), ("SK_MAS%s.DAT" % yy, 45), ("SK_MAT%s.DAT" % yy, 1024),
            (os.path.join("MAJ", "MA_DRPO.DAT"), 258), (os.path.join("MAJ", "MA_MAT%s.DAT" % yy), 1028),
            (os.path.join("DKP", "DM_MAT%s.DAT" % yy), 294), ("ODBERATE.DAT", 1039), ("FAKTURYH.DAT", 1307),
            ("DOFAKTUH.DAT", 647), ("DODAVATE.DAT", 404), ("DOK%sH.DAT" % month, 510), ("UHR%sH.DAT" % month, 304),
            ("OBJEDN_H.DAT", 1307), ("OBJEDV_H.DAT", 1307), ("DODLISTH.DAT", 1307), ("PRODEJ_H.DAT", 1307),
            ("FAKT%sH.DAT" % yy, 1307))}
        self.assertEqual(counts, {
            "SK_SKLAD.DAT": 2, "SK_DRPOH.DAT": 4, "SK_MAS%s.DAT" % yy: 1, "SK_MAT%s.DAT" % yy: 2,
            os.path.join("MAJ", "MA_DRPO.DAT"): 1, os.path.join("MAJ", "MA_MAT%s.DAT" % yy): 2,
            os.path.join("DKP", "DM_MAT%s.DAT" % yy): 2, "ODBERATE.DAT": 2, "FAKTURYH.DAT": 2,
            "DOFAKTUH.DAT": 1, "DODAVATE.DAT": 1, "DOK%sH.DAT" % month: 3, "UHR%sH.DAT" % month: 1,
            # orders received and issued, a delivery note, a cash sale, and
            # the invoice archive holding last December's invoice
            "OBJEDN_H.DAT": 2, "OBJEDV_H.DAT": 1, "DODLISTH.DAT": 1, "PRODEJ_H.DAT": 1, "FAKT%sH.DAT" % yy: 1})
        # The stock cards are items 1 and 2 as typed (completed from the
        # left with blanks), not 1 and 2 followed by zeros.
        self.assertEqual(codes("SK_MAT%s.DAT" % yy, 1024, 13), ["1", "2"])
        # A transfer: kind 70 an issue whose receipt is kind 20, both with a
        # rule that posts nothing (the goods stay on 132000).
        kinds = {pascal(r, 4).strip(): (r[38], pascal(r, 67).strip()) for r in
                 live_records(os.path.join(self.unit, "SK_DRPOH.DAT"), 140)}
        self.assertEqual((kinds["70"], kinds["20"][0]), ((2, "20"), 1))
        rules = {pascal(r, 5).strip(): r[38] for r in
                 live_records(os.path.join(self.unit, "SK_UCT%s.DAT" % yy), 40)}
        self.assertEqual({k: rules.get(k) for k in ("10", "20", "50", "70")}, {"10": 1, "20": 3, "50": 1, "70": 3})
        # a second run on the unit (another station joining) adds nothing
        subprocess.run([DEMO, "--books", "--lists", self.unit, "2"], check=True, timeout=120, capture_output=True)
        self.assertEqual(len(live_records(os.path.join(self.unit, "FAKTURYH.DAT"), 1307)), 2)

    def test_each_list_a_command_opens_holds_the_demos_records(self):
        """The lists of the commands that a unit in use has filled hold the
        demo's records: by command, the list's file, its record length, the
        offset of its key (or how the key is read) and the keys it holds."""
        shutil.rmtree(self.unit, ignore_errors=True)
        self.unit = filled_unit()
        yy, last = year2(), "%02d" % ((time.localtime().tm_year - 1) % 100)
        month = "%02d%s" % (time.localtime().tm_mon, yy)
        lists = {
            # documents: last year's received invoice in the archive, an
            # offer, a costing, the accounts' opening states (the list of 99
            # and 681), the machines' annual depreciation
            16: ("DOFA%sH.DAT" % yy, 647, 516, [last + "00001"]),
            25: ("KALKUL_H.DAT", 1307, 838, [yy + "00001"]),
            26: ("NABIDK_H.DAT", 1307, 838, [yy + "00001"]),
            681: (os.path.join("DATA" + month, "KNIH%s.DAT" % month), 135, 4, ["022000", "082000", "211000", "411000"]),
            245: (os.path.join("MAJ", "MA_ARC%s.DAT" % yy), 56, 5, ["1", "1", "2"]),
            # code lists
            160: ("SK_DRUHY.DAT", 266, 6, ["1", "2"]),
            163: ("SK_UCPRO.DAT", 88, 4, ["1"]),
            239: (os.path.join("MAJ", "MA_HARM.DAT"), 512, 5, ["1"]),
            276: (os.path.join("DKP", "DM_TYP.DAT"), 64, 5, ["1"]),
            418: ("CENIKFA.DAT", 276, 4, ["1", "2"]),
            419: ("CENIKSML.DAT", 114, 11, ["1"]),
            420: ("CENIKOBA.DAT", 80, 4, ["2"]),
            427: ("CIS_UCDF.DAT", 2692, 5, ["1"]),
            806: ("CIS_FRAZ.DAT", 193, 5, ["1", "2"]),
            810: ("D0100000.DAT", 678, 13, ["2"]),
            813: ("CIS_DRAK.DAT", 305, 5, ["1", "2"]),
            # the calendar by day and month
            834: ("KALENDAR.DAT", 92, lambda r: "%d.%d" % struct.unpack_from("<HH", r, 4), ["1.1", "2.1", "3.1"]),
        }

        def key(r, at):
            return at(r) if callable(at) else pascal(r, at).strip()

        found = {command: sorted(key(r, at) for r in live_records(os.path.join(self.unit, name), length))
                 for command, (name, length, at, _) in lists.items()}
        self.assertEqual(found, {command: keys for command, (_, _, _, keys) in lists.items()})
        # the received invoice of this month stays alone in the register
        self.assertEqual([pascal(r, 516).strip() for r in live_records(os.path.join(self.unit, "DOFAKTUH.DAT"), 647)],
                         [yy + "00001"])
        # the diary's action is done, so nothing is announced at the start
        action = live_records(os.path.join(self.unit, "D0100000.DAT"), 678)[0]
        self.assertNotEqual(struct.unpack_from("<i", action, 138)[0], 0)

    def test_the_opening_states_are_the_machines_as_their_cards_stand(self):
        """The machines' opening states in the general ledger are their
        cards' accounting prices (022000) and what was written off before
        the year (082000), with the cash in hand (211000) against the capital
        (411000), balanced; the annual
        depreciation of the years before adds up, card by card, to what the
        card has written off; sums by Python's decimal."""
        shutil.rmtree(self.unit, ignore_errors=True)
        self.unit = filled_unit()
        yy = year2()
        month = "%02d%s" % (time.localtime().tm_mon, yy)

        def amount(b):
            return Decimal(str(round(real48(b), 2)))

        cards = {pascal(r, 10).strip(): (amount(r[159:165]), amount(r[185:191]))
                 for r in live_records(os.path.join(self.unit, "MAJ", "MA_MAT%s.DAT" % yy), 1028)}
        # the opening state of the year and the month's
        ledger = {pascal(r, 4): (amount(r[47:53]) + amount(r[11:17]), amount(r[53:59]) + amount(r[17:23]))
                  for r in live_records(os.path.join(self.unit, "DATA" + month, "KNIH%s.DAT" % month), 135)}
        self.assertEqual(ledger["022000"], (sum(p for p, _ in cards.values()), Decimal(0)))
        self.assertEqual(ledger["082000"], (Decimal(0), sum(w for _, w in cards.values())))
        self.assertEqual(sum(md for md, _ in ledger.values()), sum(dal for _, dal in ledger.values()))
        written = {}
        for r in live_records(os.path.join(self.unit, "MAJ", "MA_ARC%s.DAT" % yy), 56):
            number = pascal(r, 5).strip()
            self.assertEqual(amount(r[20:26]), cards[number][0], number)
            written[number] = written.get(number, Decimal(0)) + amount(r[44:50])
        self.assertEqual(written, {number: w for number, (_, w) in cards.items()})

    def test_the_partners_of_its_documents_are_in_their_lists_and_no_cash_account_ends_below_zero(self):
        """Each customer an issued invoice names is in the customer list
        with that name and IČ, each supplier of a received invoice in the
        supplier list with its name, IČ and DIČ (so a new invoice takes it
        from there); the cash accounts (class 21 of the chart) end the month
        at zero or above, summed with Python's decimal from the documents."""
        shutil.rmtree(self.unit, ignore_errors=True)
        self.unit = filled_unit()

        def records(name, length):
            return live_records(os.path.join(self.unit, name), length)

        def text(r, offset):
            return pascal(r, offset).strip()

        customers = {text(r, 4): (text(r, 11), text(r, 116)) for r in records("ODBERATE.DAT", 1039)}
        # the issued invoices, the orders, the delivery note, the cash sale
        # and the archive
        invoices = {name: [(text(h, 129), text(h, 136), text(h, 240)) for h in records(name, 1307)]
                    for name in ("FAKTURYH.DAT", "OBJEDN_H.DAT", "OBJEDV_H.DAT", "DODLISTH.DAT", "PRODEJ_H.DAT",
                                 "FAKT%sH.DAT" % year2())}
        self.assertTrue(all(invoices.values()), invoices)
        invoices = [i for found in invoices.values() for i in found]
        for number, name, ico in invoices:
            self.assertEqual(customers.get(number), (name, ico), number)
        suppliers = {text(r, 18): (text(r, 118), text(r, 27)) for r in records("DODAVATE.DAT", 404)}
        received = [(text(h, 193), text(h, 219), text(h, 202)) for h in records("DOFAKTUH.DAT", 647)]
        self.assertTrue(received)
        for ico, name, dic in received:
            self.assertTrue(dic, "the received invoice carries its supplier's DIČ")
            self.assertEqual(suppliers.get(ico), (name, dic), ico)

        # The cash documents of the month: the controlling account takes the
        # header's MD or DAL, each line the other side.
        month = "%02d%s" % (time.localtime().tm_mon, year2())
        cash = {a for a in (text(r, 5) for r in records(chart_name(), 133)) if a.startswith("21")}
        self.assertIn("211000", cash)

        def amount(b):
            return Decimal(str(round(real48(b), 2)))

        headers = {text(h, 19): h for h in records("DOK%sH.DAT" % month, 510)}
        balance = {a: Decimal(0) for a in cash}
        for h in headers.values():
            md, dal = amount(h[129:135]), amount(h[135:141])
            if text(h, 101) in cash:
                balance[text(h, 101)] += md - dal
        for line in records("DOK%sR.DAT" % month, 223):
            h = headers[text(line, 4)[:-2].strip()]
            if text(line, 61) in cash:
                side = -1 if amount(h[129:135]) != 0 else 1
                balance[text(line, 61)] += side * amount(line[80:86])
        self.assertTrue(all(v >= 0 for v in balance.values()), balance)
        self.assertEqual(balance["211000"], Decimal("1000.00") - Decimal("605.00"))

    def test_the_program_lists_the_chart_and_the_stock_cards_and_f1_shows_their_help(self):
        shutil.rmtree(self.unit, ignore_errors=True)
        self.unit = filled_unit()
        t = start_station(PROGRAM, self.unit, 1)
        try:
            # Číselníky > Účtové > Účtová osnova lists the accounts of the
            # chart the program reads, not an empty list.
            t.send_keys("Right")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("Right")
            t.wait_for("2. Účtové")
            t.send_keys("2")
            t.wait_for("3. Účtová osnova")
            # F1 on the item under the cursor shows the text of its command.
            t.send_keys("F1")
            lines = t.wait_for("Číselník syntetických účtů")
            self.assertTrue(any("Číselníky » Účtové číselníky » Syntetické účty" in l for l in lines), t.framed(lines))
            self.assertTrue(any("F7 třídění" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Číselník syntetických účtů" in l for l in ls), "the help closed")
            t.send_keys("3")
            lines = t.wait_for("Bankovní účty")
            self.assertTrue(any("211000" in l and "Pokladna" in l for l in lines), t.framed(lines))
            self.assertFalse(any("nejsou žádné záznamy" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_for("3. Účtová osnova")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("3. Účtová osnova" in l for l in ls), "the submenu closed")
            # Vstupy > Zásoby > Skladové karty: the cards of the warehouse
            t.send_keys("Left")
            t.wait_for("1. Daň z přidané hodnoty")
            t.send_keys("Left")
            t.wait_for("7. Zásoby")
            t.send_keys("7")
            t.wait_for("3. Skladové karty")
            t.send_keys("3")
            lines = t.wait_for("Hřebíky")
            self.assertTrue(any("Šrouby" in l for l in lines), t.framed(lines))
            self.assertFalse(any("100000000000000" in l for l in lines), t.framed(lines))
            # F1 in the list shows the text of its command with its keys.
            t.send_keys("F1")
            lines = t.wait_for("Skladové karty: seznam položek a pod ním pohyby vybrané položky.")
            self.assertTrue(any("F5 stav (karta položky), F6 pohyby" in l for l in lines), t.framed(lines))
            self.assertTrue(any("F1-Seznam Alt_F1-Předchozí nápověda" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            lines = t.wait_until(lambda ls: not any("Skladové karty: seznam" in l for l in ls), "the help closed")
            self.assertTrue(any("Hřebíky" in l for l in lines), t.framed(lines))
        finally:
            t.close()

    def test_the_alt_help_and_the_asset_state_show_what_the_unit_holds(self):
        shutil.rmtree(self.unit, ignore_errors=True)
        self.unit = filled_unit()
        t = start_station(PROGRAM, self.unit, 1)
        try:
            # Right after the start the Alt-key help shows the rates in force
            # on the working date.
            t.send_keys("S-F1")
            lines = t.wait_for("Alt + klávesa")
            self.assertTrue(any("Y - Základ pro 12% DPH z částky s daní" in l for l in lines), t.framed(lines))
            self.assertTrue(any("Z - Základ pro 21% DPH z částky s daní" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Alt + klávesa" in l for l in ls), "the help closed")
            # Vstupy > Majetek > Stav majetku: the card under the list names
            # its classification and its tax depreciation group ("Stroje").
            t.send_keys("8")
            t.wait_for("1. Stav")
            t.send_keys("1")
            lines = t.wait_for("Položka majetku")
            self.assertTrue(any("S K P  31-00-00  Stroje" in l for l in lines), t.framed(lines))
            self.assertTrue(any("OS 1  Stroje" in l for l in lines), t.framed(lines))
            self.assertFalse(any("Nezařazeno" in l or "Neodpisuje se" in l for l in lines), t.framed(lines))
        finally:
            t.close()

    def test_a_new_document_of_each_kind_is_proposed_after_the_demos_own(self):
        """A first start of make run's station shows no box but the menu;
        each new document takes the number after the demo's (cash 701,
        accounting 801, statement 601, invoices 2600002 issued and 2600001
        received); the received invoice stands paid by the statement, which
        shows its bank account and movement."""
        shutil.rmtree(self.unit, ignore_errors=True)
        self.unit = filled_unit()
        t = TmuxSession(["sh", "-c", '"$0" /L1', PROGRAM], cols=80, rows=25, cwd=self.unit,
                        env={"ASAN_OPTIONS": "detect_leaks=0"}, timeout=60.0)
        t.start()
        try:
            lines = t.wait_for("1. Přijaté faktury")
            self.assertFalse(any("Chybí" in l for l in lines), t.framed(lines))
            back_to_menu(t)
            for item, shown, new in (("4", "Pokladní doklady", "Doklad : [   702]"),
                                     ("5", "Účetní doklady", "Doklad : [   802]")):
                open_inputs(t, item, "1", shown)
                t.send_keys("F3")
                lines = t.wait_for(new)
                self.assertFalse(any("Chybí" in l for l in lines), t.framed(lines))
                back_to_menu(t)
            lines = open_inputs(t, "3", "1", "Doklady - úhrady banky")
            self.assertTrue(any("601" in l and "19-2000145399" in l and "-1210.00" in l for l in lines),
                            t.framed(lines))
            t.send_keys("F3")
            t.wait_for("Číslo účtu u peněžního ústavu")
            t.send_text("19-2000145399")
            t.send_keys("Enter")
            t.send_text("0100")
            t.wait_for("19-2000145399/0100  Běžný účet")
            t.send_keys("Enter")
            t.wait_for("Doklad :[   602]")
            back_to_menu(t)
            open_inputs(t, "2", "2", "Vystavené faktury")
            t.send_keys("F3")
            t.wait_for("Doklad    " + YY + "00003")
            back_to_menu(t)
            lines = open_inputs(t, "1", "1", "Dodavatelské faktury")
            self.assertTrue(any("Úhrada celkem   :       1.210,--" in l for l in lines), t.framed(lines))
            self.assertTrue(any(YY + "00001" in l and "1.210,--" in l and " U " in l for l in lines), t.framed(lines))
            t.send_keys("F3")
            t.wait_for("Faktura :    " + YY + "00002")
            back_to_menu(t)
        finally:
            t.close()

    def test_a_joining_station_starts_in_the_menu_not_in_the_first_stations_last_command(self):
        """Station 1 left with Alt+X in the stock movements reopens them at
        its next start; a second station made afterwards starts from
        station 1's settings but in the menu: the remembered command is
        station 1's own."""
        shutil.rmtree(self.unit, ignore_errors=True)
        self.unit = filled_unit()
        t = start_station(PROGRAM, self.unit, 1)
        try:
            t.send_keys("7")
            t.wait_for("2. Pohyb zásob")
            t.send_keys("2")
            t.wait_for("Hlavička dokladu pohybu")
            t.send_keys("M-x")
            status = os.path.join(self.unit, ".status1")

            def ended(_):
                if not os.path.exists(status):
                    return False
                with open(status) as f:
                    return f.read().strip() != ""
            t.wait_until(ended, "station 1 ended")
        finally:
            t.close()

        def remembered(station):
            with open(os.path.join(self.unit, "ORB.&%02d" % station), "rb") as f:
                record = f.read()
            return record[2210], struct.unpack_from("<H", record, 2657)[0]

        last, position = remembered(1)
        self.assertEqual(last, 9)  # ended inside the command: it runs again
        self.assertNotEqual(position, 0)
        subprocess.run([DEMO, "--books", "--lists", self.unit, "2"], check=True, timeout=120, capture_output=True)
        self.assertEqual(remembered(2), (0, 0))
        t = start_station(PROGRAM, self.unit, 2)
        try:
            # The menu has the keyboard: its Zásoby pull-down opens.
            t.send_keys("7")
            lines = t.wait_for("2. Pohyb zásob")
            self.assertFalse(any("Hlavička dokladu pohybu" in l for l in lines), t.framed(lines))
        finally:
            t.close()

    def test_f1_shows_the_help_of_the_screen(self):
        form = received.ReceivedInvoices("test_a_vat_payer_enters_an_invoice_with_its_vat_base")
        t = start_station(PROGRAM, self.unit, 1)
        try:
            form.open_new_invoice(t)
            t.send_keys("F1")
            lines = t.wait_for("Vstupy » Přijaté faktury » Pořizování a oprava")
            self.assertTrue(any("═ Pořizování a oprava ═" in l for l in lines), t.framed(lines))
            # The text of the command: what it does and the keys of its list.
            self.assertTrue(any("Seznam přijatých faktur běžné evidence" in l for l in lines), t.framed(lines))
            self.assertTrue(any("F3 nová, F4 oprava" in l for l in lines), t.framed(lines))
            # Enter follows the reference to the pull-down's topic, which
            # lists its items.
            t.send_keys("Enter")
            lines = t.wait_for("Zaúčtování nákladů")
            self.assertTrue(any("═ Přijaté faktury ═" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            lines = t.wait_until(lambda ls: not any("Položky nabídky" in l for l in ls), "the help closed")
            self.assertTrue(any(" Přijatá faktura - pořízení " in l for l in lines), t.framed(lines))
        finally:
            t.close()

    def test_a_received_invoice_takes_its_vat_at_21_percent(self):
        for name in (chart_name(), "BANKA.DAT", "DPH_NAST.DAT", os.path.join("FRM", "PRIKAZ.F01"),
                     os.path.join("FRM", "HRPRIKAZ.F01")):
            self.assertTrue(os.path.exists(os.path.join(self.unit, name)), name)
        form = received.ReceivedInvoices("test_a_vat_payer_enters_an_invoice_with_its_vat_base")
        form.unit = self.unit
        t = start_station(PROGRAM, self.unit, 1)
        try:
            form.open_new_invoice(t)
            form.type_supplier_and_amounts(t, "1210", "1000")
            lines = t.wait_for("Dph 21% :          210.00")
            self.assertTrue(any("přijatá plnění tuzemsko" in l for l in lines), t.framed(lines))
            self.assertTrue(any("Základ daně 12% :" in l for l in lines), t.framed(lines))
            self.assertTrue(any("Základ daně 21% :        1,000.00" in l for l in lines), t.framed(lines))
            # The demo's chart holds the supplier's account and its list the
            # constant symbol: both are taken as they are typed.
            received.supply_suau(t, known=True)
            received.supply_symbols(t, known=True)
            t.send_keys("F2")
            t.wait_for("Faktura :          2")  # saved: the next new invoice
        finally:
            t.close()
        headers = form.stored_headers()
        self.assertEqual(len(headers), 1)
        h = headers[0]
        self.assertEqual(round(received.real48(h[94:100]), 2), 1210.00)
        self.assertEqual(round(received.real48(h[585:591]), 2), 1000.00)  # the basic base, full claim
        self.assertEqual(round(received.real48(h[597:603]), 2), 210.00)   # its VAT


if __name__ == "__main__":
    PROGRAM, DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
