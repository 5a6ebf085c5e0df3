"""End-to-end test of the web-shop export in tmux on a unit made by
orb_demo --books, against a shop server of the test's own on 127.0.0.1 (its
address, with the folder "eshop", written into the unit's global register,
section WebShop, key Web.Pripojeni.Nazev_Serveru). Vstupy, 7. Zásoby,
"A. Napojení na WEB-shop" opens " Internetový obchod "; "3. Export dat"
asks, writes the script and posts it to eshop/_orb_sql.php; the window shows
the transfer time. A shop that answers status 500 gets the failure notice,
and its answer is shown in the viewer.

    python3 web_shop_export_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/e2e_register_value
"""

import http.server
import os
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import period_closing_test as closing  # noqa: E402
from orb_stations import start_station  # noqa: E402

REGISTER_VALUE = None


class Shop(http.server.BaseHTTPRequestHandler):
    status = 200
    posts = []

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        Shop.posts.append((self.path, self.rfile.read(length)))
        body = b"9 statements done" if Shop.status == 200 else b"SQL error in statement 4"
        self.send_response(Shop.status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class WebShopExport(closing.PeriodClosing):
    test_the_advice_of_a_fresh_unit_works_and_each_closing_makes_the_next_opening_state = None
    test_an_invoice_and_a_statement_of_a_closed_period_are_refused_until_the_closing_is_cancelled = None
    test_the_demo_units_first_period_is_processed_at_once = None

    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_web_shop_")
        subprocess.run([closing.DEMO, "--books", self.unit, "1"], check=True, timeout=30, capture_output=True)
        Shop.posts = []
        Shop.status = 200
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Shop)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        address = "http://127.0.0.1:%d/eshop" % self.server.server_address[1]
        subprocess.run([REGISTER_VALUE, self.unit, "WebShop", "Web.Pripojeni.Nazev_Serveru", address],
                       check=True, timeout=30)

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        super().tearDown()

    def export(self, t):
        self.pull_down(t, "7. Zásoby")
        t.send_keys("7")
        t.wait_for("A. Napojení na WEB-shop")
        t.send_keys("a")
        t.wait_until(lambda ls: any(" Internetový obchod " in l for l in ls)
                     and any("3. Export dat" in l for l in ls), "the shop menu")
        t.send_keys("3")
        t.wait_for("Pokračovat v exportu ?")
        t.send_keys("Enter")
        return t.wait_until(lambda ls: any(" Stiskni cokoliv ..." in l for l in ls), "the upload's outcome")

    def test_the_script_is_posted_to_the_shop_and_a_failed_upload_shows_the_answer(self):
        t = start_station(closing.PROGRAM, self.unit, 1)
        try:
            lines = self.export(t)
            self.assertTrue(any(" Doba přenosu dat na server : " in l and " sekund." in l for l in lines),
                            t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: not any(" Stiskni cokoliv ..." in l for l in ls)
                         and any("3. Export dat" in l for l in ls), "back in the shop menu")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Internetový obchod " in l for l in ls), "the shop menu closed")

            Shop.status = 500
            lines = self.export(t)
            self.assertTrue(any(" Služba serveru není dostupná nebo chyba přenosu dat." in l for l in lines),
                            t.framed(lines))
            t.send_keys("Enter")
            t.wait_until(lambda ls: any("SQL error in statement 4" in l for l in ls), "the answer in the viewer")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any("SQL error in statement 4" in l for l in ls)
                         and any("3. Export dat" in l for l in ls), "back in the shop menu")
            t.send_keys("Escape")
            t.wait_until(lambda ls: not any(" Internetový obchod " in l for l in ls), "the shop menu closed")
            self.to_bar(t)
            t.send_keys("M-x")
            t.wait_dead(timeout=20)
        finally:
            t.close()
        self.assertEqual(len(Shop.posts), 2)
        path, body = Shop.posts[0]
        self.assertEqual(path, "/eshop/_orb_sql.php")
        self.assertIn(b'Content-Disposition: form-data; name="query"; filename="', body)
        script = body.split(b"\n\n", 1)[1]
        self.assertTrue(script.startswith(b"UPDATE `configuration` SET `configuration_value` = 'OBCHOD: "), script[:200])
        for table in (b"languages", b"categories", b"categories_description", b"products", b"products_description",
                      b"products_to_categories"):
            self.assertIn(b"\nTRUNCATE TABLE `obchod`.`" + table + b"`\n", script)
        self.assertIn("(1,'Čeština','cz','icon.gif','czech',1)".encode("cp1250"), script)


if __name__ == "__main__":
    closing.PROGRAM, closing.DEMO, REGISTER_VALUE = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()
