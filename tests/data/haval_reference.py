#!/usr/bin/env python3
"""HAVAL (Zheng, Pieprzyk and Seberry, 1992) written out plainly with Python integers, as a second
implementation beside hash/HAVAL.cpp: the expected values of hash.vec and HavalTest.cpp that no
published list gives come from here. It shares nothing with the C++ code: it computes the digits
of pi itself (Machin's formula), writes the Boolean functions as the paper's sums of products and
runs the steps as a shift register.

The library pads with 0x80; --pad 0x01 gives the paper's padding. --skip N counts N more bytes
(a whole number of blocks) in the length, as though they had gone by before the message.

    python3 tests/data/haval_reference.py PASSES BITS TEXT [REPEAT] [--pad 0x01] [--skip N]
    python3 tests/data/haval_reference.py PASSES BITS --hex HEX [--pad 0x01] [--skip N]
    python3 tests/data/haval_reference.py --check     the published values, both paddings
    python3 tests/data/haval_reference.py --vectors   the hash.vec sections taken from here
"""
import sys

MASK = 0xFFFFFFFF


def pi_fraction_words(count):
    """The first `count` 32-bit words of the hexadecimal fraction of pi (0x243F6A88, ...)."""
    bits = 32 * count + 64  # 64 guard bits
    one = 1 << bits

    def arctan_inverse(x):
        total, term, k, sign = 0, one // x, 1, 1
        while term:
            total += sign * (term // k)
            term //= x * x
            k += 2
            sign = -sign
        return total

    pi = 16 * arctan_inverse(5) - 4 * arctan_inverse(239)
    fraction = (pi - 3 * one) >> 64
    return [(fraction >> (32 * (count - 1 - i))) & MASK for i in range(count)]


PI_WORDS = pi_fraction_words(136)
INITIAL = PI_WORDS[:8]
CONSTANTS = [[0] * 32] + [PI_WORDS[8 + 32 * r:8 + 32 * (r + 1)] for r in range(4)]


def NOT(x):
    return x ^ MASK


# The Boolean functions as sums of products, arguments x6 ... x0.
def f1(x6, x5, x4, x3, x2, x1, x0):
    return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1) ^ x0


def f2(x6, x5, x4, x3, x2, x1, x0):
    return ((x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x1 & x2) ^ (x1 & x4) ^ (x2 & x6) ^ (x3 & x5)
            ^ (x4 & x5) ^ (x0 & x2) ^ x0)


def f3(x6, x5, x4, x3, x2, x1, x0):
    return (x1 & x2 & x3) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x3) ^ x0


def f4(x6, x5, x4, x3, x2, x1, x0):
    return ((x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x3 & x4 & x6) ^ (x1 & x4) ^ (x2 & x6) ^ (x3 & x4)
            ^ (x3 & x5) ^ (x3 & x6) ^ (x4 & x5) ^ (x4 & x6) ^ (x0 & x4) ^ x0)


def f5(x6, x5, x4, x3, x2, x1, x0):
    return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1 & x2 & x3) ^ (x0 & x5) ^ x0


FUNCTIONS = [f1, f2, f3, f4, f5]

# PHI[passes][r]: which of x6 ... x0 goes to each argument of pass r's function.
PHI = {
    3: ["1 0 3 5 6 2 4", "4 2 1 0 5 3 6", "6 1 2 3 4 5 0"],
    4: ["2 6 1 4 5 3 0", "3 5 2 0 1 6 4", "1 4 3 6 0 2 5", "6 4 0 5 2 1 3"],
    5: ["3 4 1 0 5 2 6", "6 2 1 0 3 4 5", "2 6 0 4 3 1 5", "1 5 3 2 0 4 6", "2 5 0 6 4 3 1"],
}

ORDER = [
    list(range(32)),
    [5, 14, 26, 18, 11, 28, 7, 16, 0, 23, 20, 22, 1, 10, 4, 8,
     30, 3, 21, 9, 17, 24, 29, 6, 19, 12, 15, 13, 2, 25, 31, 27],
    [19, 9, 4, 20, 28, 17, 8, 22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15, 7, 3, 1, 0, 18, 27, 13, 6, 21, 10, 23, 11, 5, 2],
    [24, 4, 0, 14, 2, 7, 28, 23, 26, 6, 30, 20, 18, 25, 19, 3,
     22, 11, 31, 21, 8, 27, 12, 9, 1, 29, 5, 15, 17, 10, 16, 13],
    [27, 3, 21, 26, 17, 11, 20, 29, 19, 0, 12, 7, 13, 8, 31, 10,
     5, 9, 14, 30, 18, 6, 28, 24, 2, 23, 16, 22, 4, 1, 25, 15],
]


def rotr(x, n):
    return ((x >> n) | (x << (32 - n))) & MASK


def compress(fingerprint, block, passes):
    words = [int.from_bytes(block[4 * i:4 * i + 4], "little") for i in range(32)]
    # register[0] is the word replaced next (x7), register[7] the one replaced last (x0).
    register = list(reversed(fingerprint))
    for r in range(passes):
        f = FUNCTIONS[r]
        phi = [int(k) for k in PHI[passes][r].split()]
        for i in range(32):
            x = {7 - k: register[k] for k in range(8)}
            value = f(*[x[k] for k in phi])
            new = (rotr(value, 7) + rotr(x[7], 11) + words[ORDER[r][i]] + CONSTANTS[r][i]) & MASK
            register = register[1:] + [new]
    return [(a + b) & MASK for a, b in zip(fingerprint, reversed(register))]


def tailor(h, bits):
    def field(word, width, at):
        return word & (((1 << width) - 1) << at)

    h = list(h)
    if bits == 128:
        for i in range(4):
            mixed = 0
            for j in range(4):  # word 7 - j gives byte (i - j) mod 4
                mixed |= field(h[7 - j], 8, 8 * ((i - j) % 4))
            h[i] = (h[i] + rotr(mixed, (8 * (i + 1)) % 32)) & MASK
    elif bits == 160:
        x5, x6, x7 = h[5], h[6], h[7]
        h[0] += rotr(field(x7, 6, 0) | field(x6, 7, 25) | field(x5, 6, 19), 19)
        h[1] += rotr(field(x7, 6, 6) | field(x6, 6, 0) | field(x5, 7, 25), 25)
        h[2] += field(x7, 7, 12) | field(x6, 6, 6) | field(x5, 6, 0)
        h[3] += (field(x7, 6, 19) | field(x6, 7, 12) | field(x5, 6, 6)) >> 6
        h[4] += (field(x7, 7, 25) | field(x6, 6, 19) | field(x5, 7, 12)) >> 12
    elif bits == 192:
        x6, x7 = h[6], h[7]
        h[0] += rotr(field(x7, 5, 0) | field(x6, 6, 26), 26)
        h[1] += field(x7, 5, 5) | field(x6, 5, 0)
        h[2] += (field(x7, 6, 10) | field(x6, 5, 5)) >> 5
        h[3] += (field(x7, 5, 16) | field(x6, 6, 10)) >> 10
        h[4] += (field(x7, 5, 21) | field(x6, 5, 16)) >> 16
        h[5] += (field(x7, 6, 26) | field(x6, 5, 21)) >> 21
    elif bits == 224:
        x7 = h[7]
        for i, (at, width) in enumerate([(27, 5), (22, 5), (18, 4), (13, 5), (9, 4), (4, 5), (0, 4)]):
            h[i] += (x7 >> at) & ((1 << width) - 1)
    return [w & MASK for w in h]


def haval(message, passes, bits, pad=0x80, skipped=0):
    """`skipped` bytes, a whole number of blocks, count in the length as though they had gone by
    before the message."""
    assert skipped % 128 == 0
    passes = min(max(passes, 3), 5)
    length_bits = (8 * (len(message) + skipped)) % 2 ** 64
    tail = bytes([((bits & 3) << 6) | ((passes & 7) << 3) | 1, (bits >> 2) & 0xFF])
    tail += length_bits.to_bytes(8, "little")
    padding = bytes([pad]) + bytes((118 - len(message) - 1) % 128)
    data = message + padding + tail
    assert len(data) % 128 == 0
    h = list(INITIAL)
    for at in range(0, len(data), 128):
        h = compress(h, data[at:at + 128], passes)
    h = tailor(h, bits)
    return b"".join(w.to_bytes(4, "little") for w in h[:bits // 32]).hex()


PUBLISHED_REFERENCE_PADDING = [(3, 128, b"", "c68f39913f901f3ddf44c707357a7d70")]
LIBRARY_SELF_TESTS = [
    (3, 128, b"", "1bdc556b29ad02ec09af8c66477f2a87"),
    (3, 160, b"a", "5e1610fced1d3adb0bb18e92ac2b11f0bd99d8ed"),
    (4, 192, b"HAVAL", "74aa31182ff09bcce453a7f71b5a7c5e80872fa90cd93ae4"),
    (4, 224, b"0123456789", "144cb2de11f05df7c356282a3b485796da653f6b702868c7dcf4ae76"),
    (5, 256, b"abcdefghijklmnopqrstuvwxyz",
     "1a1dc8099bdaa7f35b4da4e805f1a28fee909d8dee920198185cbcaed8a10a8d"),
    (5, 256, b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "c5647fc6c1877fff96742f27e9266b6874894f41a08f5913033d9d532aeddb39"),
]


def check():
    assert PI_WORDS[8] == 0x452821E6 and INITIAL[7] == 0xEC4E6C89
    failures = 0
    for pad, cases in ((0x01, PUBLISHED_REFERENCE_PADDING), (0x80, LIBRARY_SELF_TESTS)):
        for passes, bits, message, expected in cases:
            got = haval(message, passes, bits, pad)
            ok = got == expected
            failures += not ok
            print(f"{'ok  ' if ok else 'FAIL'} pad {pad:#04x} passes {passes} bits {bits} {message!r}: {got}")
    return failures == 0


def boundary_message(n):
    return bytes(i % 251 for i in range(n))


def vectors():
    def section(bits, title, cases):
        print(f"# {title}")
        print(f"[HASH_HAVAL{bits}]")
        for passes, message_line, message in cases:
            if passes != 3:
                print(f"Passes = {passes}")
            print(message_line)
            print(f"Out = {haval(message, passes, bits)}")
        print()

    fox = b"The quick brown fox jumps over the lazy dog"
    for bits in (128, 160, 192, 224, 256):
        section(bits, f"HAVAL-{bits}, every number of passes (tests/data/haval_reference.py)",
                [(p, f"Msg = {fox.decode()}", fox) for p in (3, 4, 5)])
    # 117 bytes leave room for the padding and the tail in the last block, 118 do not; 127 to 129
    # and 245 to 247 move the message across the first and second block ends; 256 and 384 bytes
    # fed whole end with a whole block straight from the caller's memory.
    for bits, lengths in ((256, (116, 117, 118, 119)), (128, (127, 128, 129)), (192, (245, 246, 247)),
                          (224, (255, 256, 257, 384))):
        cases = [(p, f"In = {boundary_message(n).hex()}", boundary_message(n)) for n in lengths for p in (3, 4, 5)]
        section(bits, f"HAVAL-{bits}, lengths {', '.join(map(str, lengths))} of bytes i mod 251 "
                      "(tests/data/haval_reference.py)", cases)
    million = b"a" * 1000000
    print("# HAVAL-160, a million times \"a\" (tests/data/haval_reference.py)")
    print("[HASH_HAVAL160]")
    print("Msg = a\nRepeat = 1000000")
    print(f"Out = {haval(million, 3, 160)}")


def main(argv):
    def option(name, default, base):
        if name not in argv:
            return default
        at = argv.index(name)
        value = int(argv[at + 1], base)
        del argv[at:at + 2]
        return value

    pad = option("--pad", 0x80, 16)
    skipped = option("--skip", 0, 10)
    if argv == ["--check"]:
        return 0 if check() else 1
    if argv == ["--vectors"]:
        vectors()
        return 0
    if len(argv) == 4 and argv[2] == "--hex":
        message = bytes.fromhex(argv[3])
    elif len(argv) in (3, 4):
        message = argv[2].encode("latin-1") * (int(argv[3]) if len(argv) == 4 else 1)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    print(haval(message, int(argv[0]), int(argv[1]), pad, skipped))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
