"""End-to-end test of a station killed while it saves stock documents, on
the demo unit of make run (orb_demo --books --lists) joined by a second
station: stations 1 and 2 (stock_saving_station) save receipts of item 1
"Hřebíky" of warehouse 1 one after another, each line stored as the
movement editor stores it (the header, the line and the stock card in one
save) and the document saved as its F2 saves it. One of them is killed
with SIGKILL at a moment drawn from a seed; the other goes on saving and
is then stopped.

Every save of the survivor succeeds, and it saves on after the kill (the
stopped writer's files taken over); a document whose number the other
station took first is typed again under the next number, as the operator
does when the editor refuses the number. The stock card then holds what its
stored movement lines give when applied in update order from the card's
opening state (the replay the stock check makes): quantity, value, the
number of updates and update orders 1..n without a gap; and every stored
document header counts the lines stored under its number. The amounts are
summed here with Python's decimal.

A few kills in make test (the table KILLS); ORB_STOCK_KILLS=<n> runs n
rounds of drawn seeds on the same unit.

    python3 stock_killed_station_test.py PATH/TO/orb_demo PATH/TO/stock_saving_station
"""

import glob
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from record_bytes import live_records, pascal, real48  # noqa: E402
from stock_stations_test import movement_lines  # noqa: E402

DEMO = STATION = None
HEADER_LENGTH = 156
STOCK_ITEM_LENGTH = 1024
# (seed, station killed, its saved documents before the kill can come):
# the kill falls at a drawn moment within the next save or two.
KILLS = [(184, 1, 3), (7, 2, 5), (31, 1, 8), (1001, 2, 2)]
# Documents the survivor saves after the kill before it is stopped.
AFTER_KILL = 4
TIMEOUT = 120.0


def drawn_kills(count):
    rng = random.Random(int(os.environ.get("ORB_STOCK_KILLS_SEED", "184")))
    return [(rng.randrange(1 << 30), rng.choice((1, 2)), rng.randrange(1, 10)) for _ in range(count)]


def report(unit, station):
    try:
        with open(os.path.join(unit, ".saving%d" % station), encoding="ascii", errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def errors(process):
    """What a station wrote to its error output (a file, so that a station
    that writes much never waits on a full pipe)."""
    process.errors.seek(0)
    return process.errors.read()


def saved(lines):
    return sum(1 for l in lines if l.startswith("saved "))


def wait_for(what, test, processes):
    """Polls until test() holds; a station that ended meanwhile fails it."""
    deadline = time.monotonic() + TIMEOUT
    while not test():
        for p in processes:
            if p.poll() is not None:
                raise AssertionError("%s: station ended with %s:\n%s" % (what, p.returncode, errors(p)))
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.01)


class StockKilledStation(unittest.TestCase):
    def setUp(self):
        self.unit = tempfile.mkdtemp(prefix="orb_e2e_stock_killed_")
        subprocess.run([DEMO, "--books", "--lists", self.unit, "1"], check=True, timeout=120, capture_output=True)
        subprocess.run([DEMO, "--books", self.unit, "2"], check=True, timeout=120, capture_output=True)
        for n in (1, 2):
            name = os.path.join(self.unit, "ORB.$%02d" % n)
            if not os.path.exists(name):
                shutil.copy(os.path.join(self.unit, "ORB.$NS"), name)

    def tearDown(self):
        if not os.environ.get("ORB_KEEP_UNIT"):
            shutil.rmtree(self.unit, ignore_errors=True)

    def start(self, station):
        out = tempfile.TemporaryFile("w+", errors="replace")
        p = subprocess.Popen([STATION, self.unit, str(station), "0"], cwd=self.unit, stdout=subprocess.DEVNULL,
                             stderr=out, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        p.errors = out
        return p

    def files(self, prefix):
        found = glob.glob(os.path.join(self.unit, prefix + "[0-9][0-9].DAT"))
        self.assertEqual(len(found), 1, found)
        return found[0]

    def check_books(self, what):
        cards = {pascal(r, 13).strip(): r for r in live_records(self.files("SK_MAT"), STOCK_ITEM_LENGTH)}
        card = cards["1"]
        lines = movement_lines(self.files("SK_POR"), "1", "1")
        quantity = Decimal(str(round(real48(card[68:74]), 3)))
        value = Decimal(str(round(real48(card[80:86]), 2)))
        for order, kind, q, v, side, key in lines:
            self.assertEqual(kind, 1, (what, lines))
            quantity, value = quantity + q, value + v + side
        self.assertEqual([l[0] for l in lines], list(range(1, len(lines) + 1)), (what, lines))
        self.assertEqual(int.from_bytes(card[280:284], "little", signed=True), len(lines), what)
        stored = (Decimal(str(round(real48(card[86:92]), 3))), Decimal(str(round(real48(card[98:104]), 2))))
        self.assertEqual(stored, (quantity, value), what)
        counted = {}
        for l in lines:
            # The line's key: the document's number and the line's.
            counted[l[5][:6]] = counted.get(l[5][:6], 0) + 1
        headers = {pascal(r, 17): r[79] for r in live_records(self.files("SK_POH"), HEADER_LENGTH)}
        self.assertEqual({d: n for d, n in headers.items() if n}, counted, what)
        return len(lines)

    def kill_round(self, seed, victim, before):
        rng = random.Random(seed)
        survivor = 3 - victim
        for n in (1, 2):
            for name in (".saving%d" % n, ".stop%d" % n):
                if os.path.exists(os.path.join(self.unit, name)):
                    os.remove(os.path.join(self.unit, name))
        # One station starts once the other saves: two start-ups at the same
        # moment may meet on the unit's start-up files, whose box would wait
        # for a key.
        stations = {survivor: self.start(survivor)}
        try:
            wait_for("the first save of station %d" % survivor, lambda: saved(report(self.unit, survivor)) >= 1,
                     stations.values())
            stations[victim] = self.start(victim)
            wait_for("%d saves of station %d" % (before, victim),
                     lambda: saved(report(self.unit, victim)) >= before, stations.values())
            # The moment of the kill, drawn within a save or two (not a wait
            # for anything).
            time.sleep(rng.uniform(0, 0.4))
            stations[victim].send_signal(signal.SIGKILL)
            stations[victim].wait(timeout=TIMEOUT)
            at_kill = saved(report(self.unit, survivor))
            wait_for("station %d saving on after the kill" % survivor,
                     lambda: saved(report(self.unit, survivor)) >= at_kill + AFTER_KILL, [stations[survivor]])
            open(os.path.join(self.unit, ".stop%d" % survivor), "w").close()
            self.assertEqual(stations[survivor].wait(timeout=TIMEOUT), 0, errors(stations[survivor]))
        finally:
            for p in stations.values():
                if p.poll() is None:
                    p.kill()
                    p.wait()
                p.errors.close()
        lines = report(self.unit, survivor)
        # A document whose number the other station took first is typed
        # again under the next one; no save fails.
        self.assertEqual([l for l in lines if not l.startswith(("saved ", "retried "))], ["done %d 0" % saved(lines)],
                         "station %d, seed %d" % (survivor, seed))
        return self.check_books("seed %d, station %d killed" % (seed, victim))

    def test_a_station_killed_mid_save_leaves_the_card_the_replay_of_the_stored_lines(self):
        count = int(os.environ.get("ORB_STOCK_KILLS", "0"))
        rounds = drawn_kills(count) if count else KILLS
        stored = 0
        for seed, victim, before in rounds:
            with self.subTest(seed=seed, victim=victim):
                now = self.kill_round(seed, victim, before)
                self.assertGreater(now, stored)
                stored = now


if __name__ == "__main__":
    DEMO, STATION = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
