#!/usr/bin/env python3
"""The password generator written out independently, to pin the exact passwords that
GeneratePassword.GivesTheExactPasswordForASeed reads from tests/data/password.vec: the shared
generator from a fixed seed, then per position a class draw Random(3) (0 digits, 1 letters,
2 special) redrawn while the class is not allowed, the character, and for letters of both cases
Random(2) (1 = lower case).

    python3 tests/data/password_reference.py            prints password.vec
    python3 tests/data/password_reference.py --check F  exits 1 unless F is what it prints
"""
import sys

DEFAULT_SPECIAL = ":-)(+!<|>/?\\&$[*]@%;'.,\"~_"


class Generator:
    def __init__(self, seed):
        self.seed = seed

    def random(self, n):
        self.seed = (self.seed * 134775813 + 1) % 2 ** 32
        return (self.seed * n) >> 32


def generate(gen, lower, upper, digits, special, chars, length):
    allowed = {0: digits, 1: lower or upper, 2: special}
    out = []
    for _ in range(max(length, 0)):
        group = gen.random(3)
        while not allowed[group]:
            group = gen.random(3)
        if group == 0:
            out.append(str(gen.random(10)))
        elif group == 1:
            letter = chr(ord("A") + gen.random(26))
            if lower and (not upper or gen.random(2) == 1):
                letter = letter.lower()
            out.append(letter)
        else:
            out.append(chars[gen.random(len(chars))])
    return "".join(out)


# Seed, classes, length, special characters (None: the window's default).
CASES = [
    (0, "lower upper digits special", 7, None),
    (1, "lower upper digits special", 5, None),
    (42, "lower", 5, None),
    (42, "upper", 5, None),
    (42, "digits", 5, None),
    (42, "special", 5, None),
    (7, "lower upper", 10, None),
    (2024, "upper digits", 8, None),
    (5, "digits special", 6, "ab"),
    (99, "lower upper digits special", 50, None),
    (3, "special", 7, "#"),
    (3, "lower upper digits special", 0, None),
    (3, "lower upper digits special", -5, None),
    (4294967295, "lower upper digits special", 50, None),
    (123456789, "lower digits", 20, None),
]


def vectors():
    lines = ["# Passwords for fixed seeds, from tests/data/password_reference.py; regenerate, never edit."]
    for seed, classes, length, chars in CASES:
        names = classes.split()
        password = generate(Generator(seed), "lower" in names, "upper" in names, "digits" in names,
                            "special" in names, chars if chars is not None else DEFAULT_SPECIAL, length)
        lines += ["", f"Seed = {seed}", f"Classes = {classes}", f"Length = {length}",
                  f"Special = {'default' if chars is None else chars}", f"Password = {password}"]
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="ascii") as f:
            if f.read() != vectors():
                print(f"{argv[2]} differs from what {argv[0]} computes", file=sys.stderr)
                return 1
        return 0
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    sys.stdout.write(vectors())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
