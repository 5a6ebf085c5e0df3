#!/usr/bin/env python3
"""Encoders of the old ZIP methods shrink (1), reduce (2 to 5) and implode (6),
written after PKWARE's published description of the format, and a small
archive writer.

    old_zip_methods.py ARCHIVE FOLDER

writes FOLDER/<member> with each member's original bytes and ARCHIVE holding
the members encoded: shrunk (with code-size steps and partial clears),
reduced with each factor, imploded with 4 and 8 KB windows, with and without
a literal tree, and empty members.

    old_zip_methods.py --hostile FOLDER

writes damaged one-member archives into FOLDER: cut.zip (shrunk data cut to
half, the sizes saying so), nosizes.zip (imploded, sizes left to a data
descriptor that the directory does not state either), badcode.zip (a shrunk
code that no string has yet), selfref.zip (a partial clear that frees the
previous code, which the next entry then names as its prefix), and
flipped.zip (reduced data with bytes changed).
"""
import os
import random
import struct
import sys
import zlib


class BitWriter:
    """Bits low first into bytes, as every ZIP method stores them."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, bits):
        self.acc |= (value & ((1 << bits) - 1)) << self.n
        self.n += bits
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def data(self):
        if self.n:
            self.out.append(self.acc & 0xFF)
            self.acc = 0
            self.n = 0
        return bytes(self.out)


# ---------------------------------------------------------------- shrink

def shrink(data, clear_below=None):
    """LZW over codes 9 to 13 bits wide. The table is kept as the reader
    keeps it: after each code but the first the entry (previous code, first
    byte of this code's string) takes the lowest free code. clear_below: the
    count of free codes below which a partial clear is sent, at the next
    code that is a literal or some code's prefix, so that the previous code
    outlives the clear; the table is never full."""
    w = BitWriter()
    if not data:
        return w.data(), 0
    FREE, ROOT = -1, -2
    parent = [ROOT] * 256 + [FREE] * (8192 - 256)
    value = list(range(256)) + [0] * (8192 - 256)
    children = {}  # (parent, byte) -> code
    kids = [0] * 8192  # how many codes have each code as their prefix
    size = 9
    last_free = 256
    free_left = 8192 - 257
    clears = 0

    def emit(code):
        nonlocal size
        while code >= (1 << size):
            w.put(256, size)
            w.put(1, size)
            size += 1
        w.put(code, size)

    def next_free():
        f = last_free + 1
        while f < 8192 and parent[f] != FREE:
            f += 1
        return f

    def partial_clear():
        nonlocal last_free, free_left
        has_child = [False] * 8192
        for c in range(257, 8192):
            if parent[c] > 256:
                has_child[parent[c]] = True
        for c in range(257, 8192):
            if parent[c] != FREE and not has_child[c]:
                del children[(parent[c], value[c])]
                kids[parent[c]] -= 1
                parent[c] = FREE
                free_left += 1
        last_free = 256

    pos = 0
    prev = None
    while pos < len(data):
        if prev is not None:
            f = next_free()
            if f < 8192:
                parent[f] = prev
                value[f] = data[pos]
                children[(prev, data[pos])] = f
                kids[prev] += 1
                last_free = f
                free_left -= 1
        code = data[pos]
        n = 1
        while pos + n < len(data) and (code, data[pos + n]) in children:
            code = children[(code, data[pos + n])]
            n += 1
        emit(code)
        pos += n
        prev = code
        is_prefix = code < 256 or kids[code] > 0
        if clear_below is not None and free_left < clear_below and is_prefix:
            w.put(256, size)
            w.put(2, size)
            partial_clear()
            clears += 1
        assert clear_below is None or free_left > 0
    return w.data(), clears


def longest_match(data, pos, chains, window, limit):
    """The longest earlier string at pos within window bytes back (the last
    64 places that began with the same three bytes); (length, distance)."""
    best_len, best_dist = 0, 0
    limit = min(limit, len(data) - pos)
    for start in reversed(chains.get(data[pos:pos + 3], [])[-64:]):
        dist = pos - start
        if dist > window:
            break
        n = 0
        while n < limit and data[pos + n] == data[pos + n - dist]:
            n += 1
        if n > best_len:
            best_len, best_dist = n, dist
            if n == limit:
                break
    return best_len, best_dist


def remember(data, chains, start, end):
    for p in range(start, end):
        chains.setdefault(data[p:p + 3], []).append(p)


# ---------------------------------------------------------------- reduce

INDEX_BITS = [8, 1, 1, 2, 2] + [3] * 4 + [4] * 8 + [5] * 16 + [6] * 32


def reduce(data, factor):
    """The repeat codes after the mark 144 (matches of 4 bytes or more, so
    that the code byte is never 0), then the bytes coded through follower
    sets of the up to 32 most frequent followers of each byte."""
    mask = 0xFF >> factor
    max_distance = ((0xFF >> (8 - factor)) + 1) * 256
    stage = bytearray()
    pos = 0
    chains = {}
    while pos < len(data):
        best_len, best_dist = longest_match(data, pos, chains, max_distance, mask + 255 + 3)
        start = pos
        if best_len >= 4:
            d = best_dist - 1
            run = best_len - 3
            high = (d >> 8) << (8 - factor)
            if run >= mask:
                stage += bytes([144, high | mask, run - mask, d & 0xFF])
            else:
                stage += bytes([144, high | run, d & 0xFF])
            pos += best_len
        else:
            c = data[pos]
            stage += bytes([144, 0]) if c == 144 else bytes([c])
            pos += 1
        remember(data, chains, start, pos)
    counts = {}
    last = 0
    for c in stage:
        counts.setdefault(last, {}).setdefault(c, 0)
        counts[last][c] += 1
        last = c
    sets = {}
    for j in range(256):
        f = counts.get(j, {})
        sets[j] = sorted(f, key=lambda c: (-f[c], c))[:32]
    w = BitWriter()
    for j in range(255, -1, -1):
        w.put(len(sets[j]), 6)
        for c in sets[j]:
            w.put(c, 8)
    last = 0
    for c in stage:
        s = sets[last]
        if not s:
            w.put(c, 8)
        elif c in s:
            w.put(0, 1)
            w.put(s.index(c), INDEX_BITS[len(s)])
        else:
            w.put(1, 1)
            w.put(c, 8)
        last = c
    return w.data()


# ---------------------------------------------------------------- implode

def shannon_fano_codes(lengths):
    """The codes of a tree as the format builds them: the lengths sorted
    (ties in symbol order), codes counted up from the longest, each code
    the top bits of a 16-bit value."""
    order = sorted(range(len(lengths)), key=lambda i: (lengths[i], i))
    codes = [0] * len(lengths)
    code, increment, last_length = 0, 0, 0
    for i in reversed(order):
        code += increment
        if lengths[i] != last_length:
            last_length = lengths[i]
            increment = 1 << (16 - last_length)
        codes[i] = code >> (16 - lengths[i])
    return codes


def put_code(w, code, length):
    """A code's bits from its top bit down."""
    for k in range(length - 1, -1, -1):
        w.put((code >> k) & 1, 1)


def put_tree(w, lengths):
    runs = []
    for n in lengths:
        if runs and runs[-1][0] == n and runs[-1][1] < 16:
            runs[-1][1] += 1
        else:
            runs.append([n, 1])
    w.put(len(runs) - 1, 8)
    for n, count in runs:
        w.put(((count - 1) << 4) | (n - 1), 8)


def tree_lengths(symbols, favoured, seed):
    """Complete trees of mixed lengths: a quarter of the code space for a few
    favoured symbols, the rest spread over two longer lengths."""
    rnd = random.Random(seed)
    if symbols == 256:
        short, a, b, lengths = 16, 144, 96, (6, 8, 9)
    else:
        short, a, b, lengths = 4, 36, 24, (4, 6, 7)
    rest = [s for s in range(symbols) if s not in favoured]
    rnd.shuffle(rest)
    chosen = list(favoured)[:short]
    chosen += rest[: short - len(chosen)]
    rest = [s for s in range(symbols) if s not in chosen]
    rnd.shuffle(rest)
    out = [0] * symbols
    for s in chosen:
        out[s] = lengths[0]
    for s in rest[:a]:
        out[s] = lengths[1]
    for s in rest[a:a + b]:
        out[s] = lengths[2]
    assert sum(2.0 ** -n for n in out) == 1.0
    return out


def implode(data, big_window, literal_tree):
    low_bits = 7 if big_window else 6
    window = 8192 if big_window else 4096
    minimum = 3 if literal_tree else 2
    max_len = 63 + 255 + minimum
    frequent = sorted(set(data), key=lambda c: -data.count(c))
    lit_lengths = tree_lengths(256, frequent, 1)
    len_lengths = tree_lengths(64, [0, 1, 2, 63], 2)
    dist_lengths = tree_lengths(64, [0, 1], 3)
    lit_codes = shannon_fano_codes(lit_lengths)
    len_codes = shannon_fano_codes(len_lengths)
    dist_codes = shannon_fano_codes(dist_lengths)
    w = BitWriter()
    if literal_tree:
        put_tree(w, lit_lengths)
    put_tree(w, len_lengths)
    put_tree(w, dist_lengths)
    pos = 0
    chains = {}
    while pos < len(data):
        best_len, best_dist = longest_match(data, pos, chains, window, max_len)
        start = pos
        if best_len >= minimum:
            w.put(0, 1)
            d = best_dist - 1
            w.put(d & ((1 << low_bits) - 1), low_bits)
            high = d >> low_bits
            put_code(w, dist_codes[high], dist_lengths[high])
            n = best_len - minimum
            if n >= 63:
                put_code(w, len_codes[63], len_lengths[63])
                w.put(n - 63, 8)
            else:
                put_code(w, len_codes[n], len_lengths[n])
            pos += best_len
        else:
            w.put(1, 1)
            c = data[pos]
            if literal_tree:
                put_code(w, lit_codes[c], lit_lengths[c])
            else:
                w.put(c, 8)
            pos += 1
        remember(data, chains, start, pos)
    return w.data()


# ---------------------------------------------------------------- archive

def archive(path, members, sizes=True):
    """members: (name, method, flags, original, encoded); without sizes the
    headers state none (flag bit 3) and a data descriptor follows."""
    body, central = bytearray(), bytearray()
    stamp_time, stamp_date = (10 << 11) | (20 << 5) | 15, ((2025 - 1980) << 9) | (6 << 5) | 1
    for name, method, flags, original, encoded in members:
        n = name.encode()
        crc = zlib.crc32(original)
        offset = len(body)
        c_size, u_size = (len(encoded), len(original)) if sizes else (0, 0)
        if not sizes:
            flags |= 8
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 10, flags, method, stamp_time, stamp_date,
                            crc if sizes else 0, c_size, u_size, len(n), 0) + n + encoded
        if not sizes:
            body += struct.pack("<IIII", 0x08074B50, crc, len(encoded), len(original))
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 10, 10, flags, method, stamp_time, stamp_date,
                               crc, c_size, u_size, len(n), 0, 0, 0, 0, 0x20, offset) + n
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(members), len(members), len(central), len(body), 0)
    with open(path, "wb") as f:
        f.write(bytes(body) + bytes(central) + end)


def sample_text(size, seed):
    rnd = random.Random(seed)
    words = [b"faktura", b"dodavatel", b"\x90\x90", b"sklad", b"DPH", b"21 %", b"\x00\xff", b"KUS",
             b"odb\xecratel", b"\r\n"]
    out = bytearray()
    while len(out) < size:
        out += rnd.choice(words) + (b" " if rnd.random() < 0.7 else bytes([rnd.randrange(256)]))
    return bytes(out[:size])


def hostile(folder):
    os.makedirs(folder, exist_ok=True)
    text = sample_text(20000, 5)
    shrunk, _ = shrink(text)
    cut = shrunk[: len(shrunk) // 2]
    archive(os.path.join(folder, "cut.zip"), [("CUT.TXT", 1, 0, text, cut)])
    archive(os.path.join(folder, "nosizes.zip"), [("NOSIZES.TXT", 6, 6, text, implode(text, True, True))],
            sizes=False)
    # "ab", then code 300 while the next code to be given out is 257.
    w = BitWriter()
    for code in (ord("a"), ord("b"), 300):
        w.put(code, 9)
    archive(os.path.join(folder, "badcode.zip"), [("BADCODE.TXT", 1, 0, b"ab" + b"x" * 50, w.data())])
    # "ab" gives code 257 = "ab"... then 257 is sent (a leaf), a partial clear
    # frees it, and the next code's entry would take 257 with 257 as prefix.
    w = BitWriter()
    for code in (ord("a"), ord("b"), 257, 256, 2, ord("c"), 257):
        w.put(code, 9)
    archive(os.path.join(folder, "selfref.zip"), [("SELFREF.TXT", 1, 0, b"x" * 4000, w.data())])
    data = sample_text(6000, 3) + b"z" * 500
    reduced = bytearray(reduce(data, 2))
    for i in range(300, len(reduced), 97):
        reduced[i] ^= 0x5A
    archive(os.path.join(folder, "flipped.zip"), [("FLIPPED.TXT", 3, 0, data, bytes(reduced))])


def main():
    if sys.argv[1] == "--hostile":
        hostile(sys.argv[2])
        return
    path, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    members = []

    def add(name, method, flags, original, encoded):
        members.append((name, method, flags, original, encoded))
        with open(os.path.join(folder, name), "wb") as f:
            f.write(original)

    # Shrunk: a text long enough to reach 13-bit codes and two partial
    # clears, and a long run whose strings grow code by code.
    text = sample_text(150000, 7)
    encoded, clears = shrink(text, clear_below=300)
    assert clears >= 2, clears
    add("SHRUNK.TXT", 1, 0, text, encoded)
    run = bytes(40000) + b"end"
    add("RUN.BIN", 1, 0, run, shrink(run)[0])
    for factor in (1, 2, 3, 4):
        data = sample_text(6000, 10 + factor) + bytes([144]) * 5 + b"x" * 700
        add("REDUCED%d.TXT" % factor, 1 + factor, 0, data, reduce(data, factor))
    for big in (False, True):
        for lit in (False, True):
            data = sample_text(12000, 20 + 2 * big + lit) + b"y" * 600
            flags = (2 if big else 0) | (4 if lit else 0)
            add("IMPL%s%s.TXT" % ("8" if big else "4", "L" if lit else "N"), 6, flags, data,
                implode(data, big, lit))
    add("EMPTY1.TXT", 1, 0, b"", b"")
    add("EMPTY2.TXT", 2, 0, b"", b"")
    archive(path, members)


if __name__ == "__main__":
    main()
