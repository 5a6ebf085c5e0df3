"""Two stations on a unit folder that is not a local disk: the folder is
seen through FUSE (bindfs), as a file server's share is. Both stations open
one cash document and change it; the second save is refused with the
message of a record changed by another station, and each sees what the
other saved. Skipped (exit 77) where FUSE cannot be mounted.

    python3 shared_folder_test.py PATH/TO/orb_32 PATH/TO/orb_demo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lost_updates_test  # noqa: E402
from orb_stations import start_station  # noqa: E402

SKIP = 77
FUSE_MAGIC = 0x65735546


def mount_share(root):
    """The source folder and its view through bindfs below root; the mount
    point, or None with the reason when it cannot be mounted."""
    source, share = os.path.join(root, "source"), os.path.join(root, "share")
    os.makedirs(source)
    os.makedirs(share)
    if not os.access("/dev/fuse", os.R_OK | os.W_OK):
        return None, "/dev/fuse is missing or not usable"
    if shutil.which("bindfs") is None:
        return None, "bindfs is not installed"
    r = subprocess.run(["bindfs", source, share], capture_output=True, timeout=30)
    if r.returncode != 0:
        return None, "bindfs: " + r.stderr.decode("utf-8", "replace")
    # The program's own test of a share reads the file system's kind; it
    # must be FUSE here.
    out = subprocess.run(["stat", "-f", "-c", "%t", share], capture_output=True, text=True).stdout.strip()
    if int(out or "0", 16) != FUSE_MAGIC:
        unmount(share)
        return None, "the mount is not a FUSE file system"
    return share, ""


def unmount(share):
    for _ in range(50):
        if subprocess.run(["fusermount", "-u", share], capture_output=True).returncode == 0:
            return
        subprocess.run(["sleep", "0.1"])
    subprocess.run(["fusermount", "-uz", share], capture_output=True)


class StationsOnAShare(lost_updates_test.LostUpdates):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="orb_e2e_share_")
        self.share, why = mount_share(self.root)
        if self.share is None:
            shutil.rmtree(self.root, ignore_errors=True)
            self.skipTest(why)
        self.unit = os.path.join(self.share, "unit")
        os.makedirs(self.unit)
        subprocess.run([lost_updates_test.DEMO, self.unit], check=True, timeout=60)
        for n in (1, 2):
            shutil.copy(os.path.join(self.unit, "ORB.$NS"), os.path.join(self.unit, "ORB.$%02d" % n))
        self.first = start_station(lost_updates_test.PROGRAM, self.unit, 1)
        self.second = start_station(lost_updates_test.PROGRAM, self.unit, 2)

    def tearDown(self):
        self.first.close()
        self.second.close()
        unmount(self.share)
        shutil.rmtree(self.root, ignore_errors=True)


def load_tests(loader, tests, pattern):
    suite = unittest.TestSuite()
    suite.addTest(StationsOnAShare("test_a_cash_document_saved_at_both_stations"))
    return suite


if __name__ == "__main__":
    lost_updates_test.PROGRAM, lost_updates_test.DEMO = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    result = unittest.main(exit=False, verbosity=2).result
    if result.skipped and not result.failures and not result.errors:
        sys.exit(SKIP)
    sys.exit(0 if result.wasSuccessful() else 1)
