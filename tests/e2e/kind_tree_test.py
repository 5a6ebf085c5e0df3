"""End-to-end test of the stock kinds tree in tmux: command 160 from the menu
adds two nodes, the hierarchy view shows them as an outline, a branch is
opened and closed, and recoding a node with a descendant brings up the
" Oprava potomků " dialog, whose confirmation recodes the descendant in the
file.

    python3 kind_tree_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orb_stations import start_program  # noqa: E402

PROGRAM = None
DEMO = None


class KindTree(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_kinds_")
        subprocess.run([DEMO, self.unit], check=True, timeout=30)

    def tearDown(self):
        shutil.rmtree(self.unit, ignore_errors=True)

    def started(self):
        return start_program(PROGRAM, self.unit)

    @staticmethod
    def add_node(t, code, text):
        # The code field holds the code of the list's level: a code that
        # fills it moves the form on to the description by itself.
        t.send_text(code)
        t.send_text(text)
        t.send_keys("Enter")
        t.send_keys("F2")

    @staticmethod
    def press_until(t, key, text):
        return t.press_until(key, lambda ls: any(text in l for l in ls), repr(text))

    def data(self):
        with open(os.path.join(self.unit, "SK_DRUHY.DAT"), "rb") as f:
            return f.read()

    def test_command_160_keeps_the_tree_and_corrects_the_children(self):
        t = self.started()
        try:
            t.send_keys("7")
            t.wait_for("6. Číselníky")
            t.send_keys("6")
            t.wait_for("5. Druhy skladových položek")
            t.send_keys("5")
            t.wait_for("Chcete importovat data ?")
            t.send_keys("Right")
            t.send_keys("Enter")
            t.wait_for("Chcete pořizovat nové záznamy?")
            t.send_keys("Enter")
            t.wait_for("Druh  :")
            self.add_node(t, "1", "Material")
            lines = self.press_until(t, "Escape", "F3-Nový")
            self.assertIn("Material", "\n".join(lines), t.framed(lines))
            self.assertIn(" Druhy skladových položek ", "\n".join(lines), t.framed(lines))
            # One level down (Ctrl+Enter), then a child of node 1.
            self.press_until(t, "C-j", "DRUH-(2)")
            t.send_keys("F3")
            t.wait_for("Druh  :")
            self.add_node(t, "11", "Plech")
            self.press_until(t, "Escape", "F3-Nový")
            # The hierarchy view from the sort menu: node 1 closed.
            self.press_until(t, "F7", "Dynamický strom druhů")
            t.send_keys("7")
            lines = t.wait_for("DRUH-(0)")
            screen = "\n".join(lines)
            self.assertIn("(+)", screen, t.framed(lines))
            self.assertNotIn("Plech", screen, t.framed(lines))
            # Open the branch: its child shows; close it again.
            t.send_keys("Home")
            t.send_keys("C-j")
            lines = t.wait_for("Plech")
            self.assertIn("(-)", "\n".join(lines), t.framed(lines))
            t.send_keys("C-j")
            t.wait_until(lambda ls: not any("Plech" in l for l in ls), "the branch closed")
            # Recode node 1 as 2: the dialog offers the correction.
            t.send_keys("Home")
            t.send_keys("F4")
            # The whole form first: keys typed while it opens may be dropped.
            t.wait_until(lambda ls: any("Druh  :" in l for l in ls) and any("Popis :[Material" in l for l in ls),
                         "the node's form")
            t.send_keys("End", "BSpace", "BSpace")
            t.send_text("2")
            t.wait_until(lambda ls: any("Druh  :[2" in l for l in ls), "the new code in the field")
            t.send_keys("Enter")
            t.send_keys("F2")
            # The dialog is drawn after its title: wait for its last text.
            lines = t.wait_until(lambda ls: " Oprava potomků " in "\n".join(ls)
                                 and "Opravit potomky v tomto číselníku" in "\n".join(ls), "the correction dialog")
            screen = "\n".join(lines)
            self.assertIn("Původní hodnota", screen, t.framed(lines))
            self.assertIn("Opravit potomky v tomto číselníku", screen, t.framed(lines))
            t.send_keys("F2")
            t.wait_until(lambda ls: not any("Oprava potomků" in l for l in ls), "the dialog closed")
            data = self.data()
            self.assertIn(b"\x0f21" + b" " * 13, data)
            self.assertNotIn(b"\x0f11" + b" " * 13, data)
            t.send_keys("Escape")
        finally:
            t.close()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    DEMO = os.path.abspath(sys.argv.pop(1))
    unittest.main()
