"""The station tool in a terminal: the banner and the prompt, one key read
raw (Enter without a line), the files of the folder stamped, "Hotovo ..."."""
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from tmux_driver import TmuxSession  # noqa: E402


def record_file(length, records):
    data = bytearray(length * records)
    data[12:14] = struct.pack('<H', length)
    return bytes(data)


def main():
    tool = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        files = {'S07POH26.DAT': 156, 'S07POR26.DAT': 346, 'S07MAT26.DAT': 1024}
        for name, length in files.items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(record_file(length, 3))
        with TmuxSession([tool], cols=80, rows=25, cwd=folder) as t:
            t.wait_for("ENTER = Ano")
            screen = "\n".join(t.screen())
            assert "<DEDUVUV>" in screen, screen
            assert "! Program nesmite spoustet na centrale" in screen, screen
            t.send_keys("Enter")
            t.wait_for("Hotovo ...")
            screen = "\n".join(t.screen())
            assert ">S07MAT26.DAT<" in screen, screen
        for name, length in files.items():
            with open(os.path.join(folder, name), 'rb') as f:
                data = f.read()
            assert data[length - 1] == 0, name
            assert data[2 * length - 1] == 7 and data[3 * length - 1] == 7, name
    print("ok")


if __name__ == '__main__':
    main()
