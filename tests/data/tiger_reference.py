#!/usr/bin/env python3
"""A plain Tiger (Anderson and Biham, 1996, first version: padding byte 0x01) written from the
algorithm's description, slow and simple, as an independent source of expected values: the
vectors with other numbers of passes than the published three, and the length field of messages
too long to hash in a test.

The passes: multipliers 5, 7, then 9 for every later pass; the key schedule between passes; the
values (a, b, c) turn to (c, a, b) after each pass; fewer than one pass counts as one. The digest
is a, b, c, each printed as a 16-digit number, cut to the wanted bits.

Usage: tiger_reference.py SBOX_FILE [--passes N] [--bits B] [--skip BYTES] (--text T | --hex H)
  SBOX_FILE: 1024 lines of 16 hex digits, t1[0..255] to t4[0..255] (constants/tiger_sboxes.txt).
  --skip: count BYTES more message bytes (a multiple of 64) in the length field only, as though
          that many bytes had been hashed before the last block.
"""
import argparse

M = (1 << 64) - 1


def load_sboxes(path):
    words = [int(line, 16) for line in open(path, encoding="ascii").read().split()]
    assert len(words) == 1024
    return [words[i * 256:(i + 1) * 256] for i in range(4)]


def compress(t, block, state, passes):
    t1, t2, t3, t4 = t
    x = [int.from_bytes(block[8 * i:8 * i + 8], "little") for i in range(8)]
    a, b, c = state
    v = [a, b, c]

    def round_(ia, ib, ic, word, mul):
        v[ic] ^= word
        cb = v[ic].to_bytes(8, "little")
        v[ia] = (v[ia] - (t1[cb[0]] ^ t2[cb[2]] ^ t3[cb[4]] ^ t4[cb[6]])) & M
        v[ib] = (v[ib] + (t4[cb[1]] ^ t3[cb[3]] ^ t2[cb[5]] ^ t1[cb[7]])) & M
        v[ib] = (v[ib] * mul) & M

    def key_schedule():
        x[0] = (x[0] - (x[7] ^ 0xA5A5A5A5A5A5A5A5)) & M
        x[1] ^= x[0]
        x[2] = (x[2] + x[1]) & M
        x[3] = (x[3] - (x[2] ^ ((~x[1] << 19) & M))) & M
        x[4] ^= x[3]
        x[5] = (x[5] + x[4]) & M
        x[6] = (x[6] - (x[5] ^ ((~x[4] & M) >> 23))) & M
        x[7] ^= x[6]
        x[0] = (x[0] + x[7]) & M
        x[1] = (x[1] - (x[0] ^ ((~x[7] << 19) & M))) & M
        x[2] ^= x[1]
        x[3] = (x[3] + x[2]) & M
        x[4] = (x[4] - (x[3] ^ ((~x[2] & M) >> 23))) & M
        x[5] ^= x[4]
        x[6] = (x[6] + x[5]) & M
        x[7] = (x[7] - (x[6] ^ 0x0123456789ABCDEF)) & M

    for i in range(max(passes, 1)):
        if i > 0:
            key_schedule()
        mul = 5 if i == 0 else 7 if i == 1 else 9
        for r in range(8):
            # rounds (a,b,c), (b,c,a), (c,a,b), ... on the words x0 to x7
            order = [(0, 1, 2), (1, 2, 0), (2, 0, 1)][r % 3]
            round_(*order, x[r], mul)
        v[0], v[1], v[2] = v[2], v[0], v[1]
    return [v[0] ^ a, (v[1] - b) & M, (v[2] + c) & M]


def tiger(t, message, passes=3, bits=192, skip=0):
    assert skip % 64 == 0
    state = [0x0123456789ABCDEF, 0xFEDCBA9876543210, 0xF096A5B4C3B2E187]
    length_bits = ((len(message) + skip) * 8) & M
    padded = message + b"\x01"
    padded += b"\0" * ((56 - len(padded)) % 64)
    padded += length_bits.to_bytes(8, "little")
    for i in range(0, len(padded), 64):
        state = compress(t, padded[i:i + 64], state, passes)
    text = "".join(f"{w:016x}" for w in state)
    return text[:min(bits, 192) // 4]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("sboxes")
    p.add_argument("--passes", type=int, default=3)
    p.add_argument("--bits", type=int, default=192)
    p.add_argument("--skip", type=int, default=0)
    g = p.add_mutually_exclusive_group(required=True)
    g.add_argument("--text")
    g.add_argument("--hex")
    args = p.parse_args()
    message = args.text.encode("latin-1") if args.text is not None else bytes.fromhex(args.hex)
    print(tiger(load_sboxes(args.sboxes), message, args.passes, args.bits, args.skip))


if __name__ == "__main__":
    main()
