#!/usr/bin/env python3
"""Writes a leaked-password list in the published form, "SHA1HEX:COUNT" lines sorted by hash, with
known passwords planted among random hashes, and where each planted one landed.

  leaked_list.py OUT MANIFEST --lines N [--line-end lf|crlf|mixed] [--seed S] PASSWORD:COUNT...

The planted passwords are hashed over their UTF-8 bytes, as the published lists are. Sorted by hash,
the first of them is the list's first line, the last one its last line, and the others sit around the
middle, one random line apart. MANIFEST gets a line "LINE<TAB>COUNT<TAB>SHA1HEX<TAB>PASSWORD" for each.
"""
import argparse
import hashlib
import random
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("manifest")
    parser.add_argument("--lines", type=int, required=True)
    parser.add_argument("--line-end", choices=("lf", "crlf", "mixed"), default="lf")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("planted", nargs="+", help="PASSWORD:COUNT")
    args = parser.parse_args()
    rng = random.Random(args.seed)

    planted = []
    for item in args.planted:
        password, count = item.rsplit(":", 1)
        digest = int(hashlib.sha1(password.encode("utf-8")).hexdigest(), 16)
        planted.append((digest, int(count), password))
    planted.sort()
    if len(planted) < 2 or len({p[0] for p in planted}) != len(planted):
        sys.exit("plant at least two different passwords")
    inner = len(planted) - 2
    random_lines = args.lines - len(planted)
    if random_lines < 2 * (inner + 1):
        sys.exit("too few lines for the planted passwords")

    # Half the random hashes between the first planted and the second, one between each two inner ones,
    # the rest between the last two: the inner planted ones then sit around the middle.
    gaps = [1] * (len(planted) - 1)
    gaps[0] = (random_lines - (len(gaps) - 2)) // 2 if len(gaps) > 1 else random_lines
    gaps[-1] = random_lines - sum(gaps[:-1]) if len(gaps) > 1 else gaps[0]
    rows = [(p[0], p[1]) for p in planted]
    for (low, _, _), (high, _, _), count in zip(planted, planted[1:], gaps):
        between = set()
        while len(between) < count:
            between.add(rng.randrange(low + 1, high))
        rows.extend((h, rng.randint(1, 10**6)) for h in between)
    rows.sort()

    ends = {"lf": lambda: "\n", "crlf": lambda: "\r\n", "mixed": lambda: rng.choice(("\n", "\r\n"))}[args.line_end]
    line_of = {}
    with open(args.out, "w", newline="", encoding="ascii") as out:
        for number, (digest, count) in enumerate(rows, 1):
            out.write(f"{digest:040X}:{count}{ends()}")
            line_of[digest] = number
    with open(args.manifest, "w", encoding="utf-8") as manifest:
        for digest, count, password in planted:
            manifest.write(f"{line_of[digest]}\t{count}\t{digest:040X}\t{password}\n")


if __name__ == "__main__":
    main()
