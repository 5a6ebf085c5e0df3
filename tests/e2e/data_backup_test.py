"""End-to-end test of the data backup in tmux: Servis, 1. Zálohování dat,
1. Záložní kopie na diskety, 1. Pořízené doklady packs the unit's record
files through the archiver of the settings (Debian's lha) into DOFADATA.LZH;
without a diskette drive the report says the backup stays on the hard disk.
A record file changed afterwards comes back from the archive through
2. Obnovení ze zálohy, 1. Pořízené doklady, restored from the hard disk's
archive; the archive holds the group's files and no other. A hostile file
in the archive's place (a ZIP behind one leading byte, with a member named
outside the unit) is refused with its message and changes nothing.

    python3 data_backup_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import glob
import io
import os
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import DemoUnitTest, run_tests, start_program  # noqa: E402


def has(lines, text):
    return any(text in line for line in lines)


class DataBackup(DemoUnitTest):
    prefix = "orb_e2e_backup_"

    def open_backups(self, t):
        t.wait_for("1. Přijaté faktury")
        t.send_keys("Right", "Right", "Right")
        t.wait_for("7. Volitelná nabídka")
        t.send_keys("1")
        return t.wait_until(lambda ls: has(ls, "1. Záložní kopie na diskety") and has(ls, "2. Obnovení ze zálohy"),
                            "the backups' submenu")

    def answer_until(self, t, done, what):
        return t.answer_boxes(done, what)

    def test_a_backup_of_the_entered_data_and_its_restore(self):
        data = sorted(os.path.basename(p) for p in glob.glob(os.path.join(self.unit, "*.DAT")))
        self.assertTrue(data, "the demo unit has record files")
        # A file of the group that no screen on the way opens.
        victim = os.path.join(self.unit, "ZKOUSKA.DAT")
        original = bytes(range(256)) * 4
        with open(victim, "wb") as f:
            f.write(original)
        with open(os.path.join(self.unit, "POZNAMKA.TXT"), "wb") as f:
            f.write(b"not of the group")
        t = start_program(self.PROGRAM, self.unit)
        try:
            self.open_backups(t)
            t.send_keys("1")
            t.wait_for("1. Pořízené doklady")
            t.send_keys("1")
            archive = os.path.join(self.unit, "DOFADATA.LZH")
            self.answer_until(t, lambda ls: has(ls, "Protože nelze provést zálohu"),
                              "the report of a backup on the hard disk")
            self.assertTrue(os.path.exists(archive), t.framed())
            listing = subprocess.run(["lhasa", "l", archive], capture_output=True, text=True, check=True).stdout
            for name in data + ["ZKOUSKA.DAT"]:
                self.assertIn(name.lower(), listing.lower())
            self.assertNotIn("zaloha0.bat", listing.lower())
            self.assertNotIn("poznamka.txt", listing.lower())
            t.send_keys("Enter")

            with open(victim, "wb") as f:
                f.write(b"changed after the backup")
            # The menu opens again on the command run last, its submenus open.
            t.wait_until(lambda ls: has(ls, "Záloha dat") and not has(ls, "Protože nelze"), "the menu again")
            # A loaded machine may take seconds over the key: it is sent again
            # only after a long look at an unchanged menu, so that a slow
            # Escape is not doubled into the restore's questions.
            t.press_until("Escape", lambda ls: not has(ls, "Záloha dat") and has(ls, "2. Obnovení ze zálohy"),
                          "the groups closed", timeout=10.0)
            t.send_keys("2")
            t.wait_for("1. Pořízené doklady")
            t.send_keys("1")
            self.answer_until(t, lambda ls: has(ls, "Bylo provedeno obnovení dat ze zálohy"),
                              "the report of the restore")
            with open(victim, "rb") as f:
                self.assertEqual(f.read(), original)
            t.send_keys("Enter")
            t.wait_until(lambda ls: has(ls, "Obnovení dat") and not has(ls, "Bylo provedeno"), "the menu again")

            # The hostile archive: refused before anything of it is unpacked.
            packed = io.BytesIO()
            with zipfile.ZipFile(packed, "w") as z:
                z.writestr("ZKOUSKA.DAT", "hostile")
                z.writestr("../ESCAPED.DAT", "outside the unit")
            with open(archive, "wb") as f:
                f.write(b"\0" + packed.getvalue())
            outside = os.path.join(os.path.dirname(self.unit.rstrip("/")), "ESCAPED.DAT")
            before = sorted(os.listdir(self.unit))
            t.send_keys("1")
            self.answer_until(t, lambda ls: has(ls, "Soubor zálohy dat nelze"),
                              "the refusal of the hostile archive")
            with open(victim, "rb") as f:
                self.assertEqual(f.read(), original)
            self.assertFalse(os.path.exists(outside))
            self.assertEqual(sorted(os.listdir(self.unit)), before)
            t.send_keys("Enter")
            t.wait_until(lambda ls: has(ls, "Obnovení dat") and not has(ls, "Soubor zálohy dat nelze"),
                         "the menu again")
            t.press_until("Escape", lambda ls: not has(ls, "7. Volitelná nabídka"), "the service pull-down closed",
                          tries=6)
            t.send_keys("M-x")
            lines = t.wait_until(lambda ls: t.pane_dead() or has(ls, "zálohování dat"), "the end or its question")
            if has(lines, "zálohování dat"):
                t.send_keys("Right", "Enter")
            t.wait_dead(timeout=20)
        finally:
            t.close()


if __name__ == "__main__":
    run_tests()
