"""End-to-end test of the internet services in tmux on a unit made by
orb_demo --books, against a web-service server of the test's own on
127.0.0.1 (its address written into the unit's global register, section
Internet, key WebServiceHost). Program, 6. Služby internetu opens the menu
" Internetové služby "; 5. Kurzový lístek podle ČNB fetches the day's rates
(in the Windows code page) and shows the report in the viewer. Then Výstupy,
8. Intrastat, 4. Číselníky, 0. Import číselníků z INTERNETU downloads the
lists as a ZIP archive made by zip, unpacks and imports them: the goods-code
list shows the downloaded codes, and its file in the unit holds them.

    python3 internet_services_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_register_value
"""

import glob
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from orb_stations import start_station  # noqa: E402

REGISTER_VALUE = None
RATES = "Austrálie|dolar|1|AUD|14,123\r\nEMU|euro|1|EUR|24,505\r\n"
GOODS = "01012100|KUS|Koně plemenní čistokrevní\r\n22030001|L|Pivo sladové\r\n"
# The nine lists of the archive, each in its import's form.
LISTS = {
    "CIS_KN8.TXT": GOODS,
    "CIS_ZEME.TXT": "276|DE|Německo\r\n",
    "CIS_NUTS.TXT": "19|Zlínský\r\n",
    "CIS_TRANS.TXT": "1|Koupě\r\n",
    "CIS_KODPOHYBU.TXT": "ST|Běžný\r\n",
    "CIS_STATZNAK.TXT": "01012100|05|Chovní\r\n",
    "CIS_MERJ.TXT": "KUS|kus\r\n",
    "CIS_DRUDO.TXT": "3|Silniční\r\n",
    "CIS_DODP.TXT": "EXW|Ze závodu\r\n",
}


def zip_of(files):
    """The bytes of an archive that zip makes of the files (name -> bytes)."""
    folder = tempfile.mkdtemp(prefix="orb_e2e_intras_")
    try:
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        subprocess.run(["zip", "-q", "-9", "INTRAS.ZIP"] + sorted(files), cwd=folder, check=True)
        with open(os.path.join(folder, "INTRAS.ZIP"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class Services(http.server.BaseHTTPRequestHandler):
    answers = {}
    paths = []

    def do_GET(self):
        Services.paths.append(self.path)
        script = self.path.split("?")[0]
        body = Services.answers.get(script)
        if body is None:
            self.send_response(404)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class InternetServices(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None
    test_an_invoice_and_a_statement_of_a_closed_period_are_refused_until_the_closing_is_cancelled = None
    test_the_demo_units_first_period_is_processed_at_once = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_internet_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)
        Services.paths = []
        Services.answers = {
            "/ws_kurz_list.php": RATES.encode("cp1250"),
            "/ws_intras.php": zip_of({name: text.encode("cp1250") for name, text in LISTS.items()}),
        }
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Services)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        host = "127.0.0.1:%d" % self.server.server_address[1]
        subprocess.run([REGISTER_VALUE, self.unit, "Internet", "WebServiceHost", host], check=True, timeout=30)

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        super().tearDown()

    def unit_file(self, name):
        names = [n for n in glob.glob(os.path.join(self.unit, "**", "*"), recursive=True)
                 if os.path.basename(n).upper() == name]
        self.assertEqual(len(names), 1, names)
        with open(names[0], "rb") as f:
            return f.read()

    def test_the_rates_and_the_intrastat_lists_come_from_the_web_service(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            self.set_period(t, "0305", "03-2005")
            self.pull_down(t, "6. Služby internetu")
            t.send_keys("6")
            t.wait_until(lambda ls: any(" Internetové služby " in l for l in ls)
                         and any("6. Dotaz na novou verzi programu <ORBANEX>" in l for l in ls), "the menu")
            t.send_keys("5")
            lines = t.wait_until(lambda ls: any("Kurzový lístek ČNB" in l for l in ls)
                                 and any("EMU" in l and "euro" in l and "EUR" in l and "24,505" in l for l in ls),
                                 "the rates in the viewer")
            self.assertTrue(any("Austrálie" in l and "dolar" in l and "14,123" in l for l in lines), t.framed(lines))
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Kurzový lístek ČNB" in l for l in ls)
                         and any(" Internetové služby " in l for l in ls), "back in the menu")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Internetové služby " in l for l in ls), "the menu closed")

            self.pull_down(t, "8. Intrastat")
            t.send_keys("8")
            t.wait_until(lambda ls: any(" Intrastat " in l for l in ls) and any("6. Nastavení" in l for l in ls),
                         "the Intrastat menu")
            t.send_keys("4")
            t.wait_for("0. Import číselníků z INTERNETU")
            t.send_keys("0")
            t.wait_until(lambda ls: any("Pokračovat v akci?" in l for l in ls), "the question")
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("Hotovo - OK." in l for l in ls), "the report")
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any("Hotovo - OK." in l for l in ls)
                         and any("1. Kódy zboží" in l for l in ls), "back in the code lists")
            t.send_keys("1")
            t.wait_until(lambda ls: any("01012100" in l and "Koně plemenní" in l for l in ls)
                         and any("22030001" in l and "Pivo sladové" in l for l in ls), "the downloaded goods codes")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("Pivo sladové" in l for l in ls)
                         and any("1. Kódy zboží" in l for l in ls), "the list closed")
            self.to_bar(t)
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        self.assertEqual(len([p for p in Services.paths if p.startswith("/ws_kurz_list.php?DATUM=")]), 1,
                         Services.paths)
        self.assertEqual(len([p for p in Services.paths if p.startswith("/ws_intras.php?DATUM=")]), 1,
                         Services.paths)
        goods = self.unit_file("CIS_KN8.DAT")
        self.assertIn(b"01012100", goods)
        self.assertIn(b"22030001", goods)


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, REGISTER_VALUE = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()
