"""End-to-end test of the batch actions in the real program: orb_32 started
with /A=<file> in a demo unit runs the action file in place of the menu and
ends with the run's result code (0 done, 3 a missing file, 4 a bad line,
6 a protocol folder that cannot be made, 7 a protocol file that cannot be
made, 8 an exchange folder that cannot be made, 9 a refused action); the
protocol is named from the file's extension (F01 gives L01) and holds the
run's lines; an export of the user record writes UZIVATEL.DBF, which
dbfread reads back; the customers of one unit (tests/e2e/customer_fixture.cc)
exported to ODBERATE.DBF and imported into another, the order-form pads
of an empty register exported to an empty CISOBJED.DBF; the menu run of
Program, 1. Akce (command 832) runs an action file of the forms folder
chosen in its form list and shows its protocol, then offers the list again
until it is left with Esc.

    python3 batch_actions_test.py PATH/TO/orb_32 PATH/TO/orb_demo PATH/TO/customer_fixture
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, start_program  # noqa: E402
from record_bytes import live_records, pascal  # noqa: E402
from report_columns import read_dbf  # noqa: E402
import shutil  # noqa: E402
import tempfile  # noqa: E402
import unittest  # noqa: E402

CUSTOMER_FIXTURE = None


def kam(text):
    return subprocess.run(["recode", "UTF-8..KEYBCS2"], input=text.encode("utf-8"), capture_output=True,
                          check=True).stdout


class BatchActions(DemoUnitTest):
    prefix = "orb_e2e_batch_"

    def run_file(self, body, name="AKCE.F01", unit=None):
        unit = unit or self.unit
        path = os.path.join(unit, name)
        if body is not None:
            with open(path, "wb") as f:
                f.write(kam("Zkušební akce\r\n" + body.replace("\n", "\r\n")))
        r = subprocess.run([self.PROGRAM, "/A=" + path], cwd=unit, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=120, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0",
                                    XDG_CONFIG_HOME=os.path.join(unit, ".config")))
        return r.returncode, r.stdout.decode("utf-8", "replace")

    def protocol(self, folder="PROT", name="AKCE.L01", unit=None):
        with open(os.path.join(unit or self.unit, folder, name), "rb") as f:
            return f.read().decode("latin-1")

    def test_result_codes_of_command_line_runs(self):
        head = "[Protokol]\nAdresarProtokolu=PROT\nAkce=\n"
        blocker = os.path.join(self.unit, "SOUBOR")
        with open(blocker, "wb") as f:
            f.write(b"a file where a folder is asked for")
        cases = [
            ("done", head + "[GlobalniNastaveni]\nAkce=\n", 0),
            ("a bad key", head + "[GlobalniNastaveni]\nNeco=1\n", 4),
            ("a protocol folder under a file", "[Protokol]\nAdresarProtokolu=SOUBOR\\X\nAkce=\n", 6),
            ("a protocol file that is a folder", "[Protokol]\nAdresarProtokolu=PROT\nNazevProtokolu=DIR\nAkce=\n", 7),
            ("an exchange folder under a file", head + "[GlobalniNastaveni]\nGAdresar=SOUBOR\\Y\nAkce=\n", 8),
            ("a refused action", head + "[SpecialniAkce]\nTypAkce=Prevod_BaPo_RocniNaMesicni\nAkce=\n", 9),
        ]
        os.makedirs(os.path.join(self.unit, "PROT", "DIR"), exist_ok=True)
        for what, body, code in cases:
            with self.subTest(what):
                got, out = self.run_file(body)
                self.assertEqual(got, code, out)
        got, out = self.run_file(None, name="CHYBI.F01")
        self.assertEqual(got, 3, out)

        got, out = self.run_file(head + "[GlobalniNastaveni]\nAkce=\n")
        self.assertEqual(got, 0, out)
        self.assertIn("Zacátek zpracování", out)
        text = self.protocol()
        self.assertIn("* ", text)
        self.assertIn("1. Glob", text)
        self.assertIn("Konec zpracov", text)

    def test_the_user_record_exported_as_dbf(self):
        out_dir = os.path.join(self.unit, "VYSTUP")
        body = ("[Protokol]\nAdresarProtokolu=PROT\nAkce=\n[Export_DBF]\nTypSouboru=UdajeUzivatele\n"
                "AdresarSouboru=" + out_dir + "\nAkce=\n")
        got, out = self.run_file(body)
        self.assertEqual(got, 0, out)
        dbf = os.path.join(out_dir, "UZIVATEL.DBF")
        self.assertTrue(os.path.exists(dbf), out)
        script = "import dbfread,sys\nprint(len(list(dbfread.DBF(sys.argv[1], encoding='cp852'))))\n"
        r = subprocess.run(["/usr/bin/python3", "-c", script, dbf], capture_output=True, text=True, check=True)
        self.assertEqual(r.stdout.strip(), "1")
        self.assertIn("Typ souboru", self.protocol())

    def test_the_customers_exported_from_one_unit_and_imported_into_another(self):
        subprocess.run([CUSTOMER_FIXTURE, self.unit], check=True, timeout=60, capture_output=True)
        other = tempfile.mkdtemp(prefix=self.prefix)
        self.addCleanup(shutil.rmtree, other, True)
        subprocess.run([self.DEMO, other], check=True, timeout=30)
        exchange = os.path.join(self.unit, "VYMENA")
        head = "[Protokol]\nAdresarProtokolu=PROT\nAkce=\n"
        got, out = self.run_file(head + "[Export_DBF]\nTypSouboru=Odberatele\nAdresarSouboru=" + exchange
                                 + "\nAkce=\n")
        self.assertEqual(got, 0, out)
        exported = [(r["CISLODBE"], r["ICOODBER"], r["NAZODBE1"]) for r in read_dbf(os.path.join(exchange, "ODBERATE.DBF"))]
        self.assertEqual(exported, [("1", "11111111", "Alfa s.r.o."), ("2", "22222222", "Beta a.s.")])

        got, out = self.run_file(head + "[Import_DBF]\nTypSouboru=Odberatele\nAdresarSouboru=" + exchange
                                 + "\nAkce=\n", unit=other)
        self.assertEqual(got, 0, out)
        imported = sorted((pascal(r, 4).strip(), pascal(r, 116), pascal(r, 11).rstrip())
                          for r in live_records(os.path.join(other, "ODBERATE.DAT"), 1039))
        self.assertEqual(imported, [("1", "11111111", "Alfa s.r.o."), ("2", "22222222", "Beta a.s.")])

        # The order-form pads issued to workers: an empty register gives an
        # empty CISOBJED.DBF.
        got, out = self.run_file(head + "[Export_DBF]\nTypSouboru=Objednavky\nAdresarSouboru=" + exchange
                                 + "\nAkce=\n", unit=other)
        self.assertEqual(got, 0, out)
        self.assertEqual(read_dbf(os.path.join(exchange, "CISOBJED.DBF")), [])

    def test_an_action_file_run_from_the_menu(self):
        subprocess.run([CUSTOMER_FIXTURE, self.unit], check=True, timeout=60, capture_output=True)
        exchange = os.path.join(self.unit, "VYMENA")
        with open(os.path.join(self.unit, "FRM", "AKCE_ORB.F01"), "wb") as f:
            f.write(kam("Export odběratelů\r\n[Protokol]\r\nAdresarProtokolu=PROT\r\nAkce=\r\n[Export_DBF]\r\n"
                        "TypSouboru=Odberatele\r\nAdresarSouboru=" + exchange + "\r\nAkce=\r\n"))
        t = start_program(self.PROGRAM, self.unit)
        try:
            t.send_keys("Left")
            t.wait_for("2. Protokoly z akcí")
            t.send_keys("1")
            # The list of action forms: the group of the user's own forms,
            # its separator line (Down steps over it), then the file's title.
            t.wait_until(lambda ls: any("Formuláře pro akce" in l for l in ls)
                         and any("Export odběratelů" in l for l in ls), "the action forms")
            t.send_keys("Down", "Enter")
            t.wait_until(lambda ls: any("ODBERATE.DBF (2)" in l for l in ls)
                         and any("Beru na vědomí" in l for l in ls), "the export's summary")
            t.send_keys("Enter")
            lines = t.wait_for("Konec zpracování souboru")
            self.assertTrue(any("Typ souboru     : <Odběratelé>" in l for l in lines), t.framed(lines))
            # After the run (its protocol left) the chooser comes back; Esc
            # there brings back the Program menu.
            t.send_keys("Escape")
            t.wait_until(lambda ls: any("Formuláře pro akce" in l for l in ls)
                         and not any("Konec zpracování souboru" in l for l in ls), "the action forms again")
            t.send_keys("Escape")
            t.wait_until(lambda ls: any("2. Protokoly z akcí" in l for l in ls)
                         and not any("Formuláře pro akce" in l for l in ls), "the Program menu")
        finally:
            t.close()
        exported = [(r["CISLODBE"], r["NAZODBE1"]) for r in read_dbf(os.path.join(exchange, "ODBERATE.DBF"))]
        self.assertEqual(exported, [("1", "Alfa s.r.o."), ("2", "Beta a.s.")])
        self.assertIn("Export do DBF tvaru", self.protocol(name="AKCE_ORB.L01"))


if __name__ == "__main__":
    DemoUnitTest.PROGRAM, DemoUnitTest.DEMO, CUSTOMER_FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]
    del sys.argv[1:4]
    unittest.main()
