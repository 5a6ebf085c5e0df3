"""Reading stored records in the end-to-end tests: the 6-byte reals and
Pascal strings of a record, and the live slots of a record file's data
file."""


def real48(b):
    """A 6-byte real: exponent byte biased by 129, 39-bit mantissa, sign in
    the top bit of the last byte."""
    if b[0] == 0:
        return 0.0
    mantissa = int.from_bytes(b[1:6], "little") & ((1 << 39) - 1)
    value = (1.0 + mantissa / float(1 << 39)) * 2.0 ** (b[0] - 129)
    return -value if b[5] & 0x80 else value


def pascal(b, offset):
    return b[offset + 1:offset + 1 + b[offset]].decode("ascii", "replace")


def live_records(path, length):
    """The live slots of a data file (slot n at n x length; slot 0 is the
    file's header; a live slot's first four bytes are 0)."""
    with open(path, "rb") as f:
        data = f.read()
    out = []
    for n in range(1, len(data) // length):
        slot = data[n * length:(n + 1) * length]
        if slot[:4] == b"\0\0\0\0":
            out.append(slot)
    return out
