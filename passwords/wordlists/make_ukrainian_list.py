#!/usr/bin/env python3
"""Makes ukrainian.txt, the Ukrainian passphrase list, from Debian's wukrainian word list.

Usage: make_ukrainian_list.py [/usr/share/dict/ukrainian] > ukrainian.txt
       make_ukrainian_list.py --check DIR   DIR's ukrainian.txt is what the script makes, and its
                                            english_eff_large.txt the words of diceware's EFF list

The source holds every inflected form (about 1.5 million) and no frequencies. A word is kept when:
- it is written in small Ukrainian letters only: no capital (proper nouns and abbreviations start
  with one), no apostrophe, no hyphen, no Latin letter;
- it has 3 to 8 letters;
- no capitalised form of it is in the source either (Віра/віра): with every kept word in small
  letters, no two kept words differ only by letter case.
Commonness stands in for frequency as follows: a word that begins many other words of the source
(its own inflections and derivatives: кит, кита, китами, китовий, ...) is a productive stem in
everyday use, while rare and bookish words have few forms. Words are ranked by that count, most
first, then by length, shortest first, then in code-point order; the first 7,776 (6^5, one per
throw of five dice) are written in code-point order, one a line, UTF-8.
"""
import bisect
import re
import sys

LIST_SIZE = 7776
SMALL_UKRAINIAN = re.compile(r"[а-щьюяєіїґ]{3,8}")


UKRAINIAN_SOURCE = "/usr/share/dict/ukrainian"
EFF_SOURCE = "/usr/lib/python3/dist-packages/diceware/wordlists/wordlist_en_eff.txt"


def ukrainian_list(source):
    with open(source, encoding="utf-8") as f:
        words = [line.strip() for line in f if line.strip()]
    everything = sorted(set(words))
    capitalised = {w.lower() for w in words if w[:1].isupper()}
    candidates = [w for w in everything if SMALL_UKRAINIAN.fullmatch(w) and w not in capitalised]

    def family(word):
        return bisect.bisect_left(everything, word + "\U0010ffff") - bisect.bisect_left(everything, word)

    ranked = sorted(candidates, key=lambda w: (-family(w), len(w), w))
    if len(ranked) < LIST_SIZE:
        sys.exit(f"only {len(ranked)} words qualify")
    return "".join(w + "\n" for w in sorted(ranked[:LIST_SIZE]))


def check(directory):
    """Exit status 0 when both committed lists are what their sources give."""
    with open(EFF_SOURCE, encoding="utf-8") as f:
        english = "".join(line.split("\t")[1] for line in f)
    failed = False
    for name, expected in (("ukrainian.txt", ukrainian_list(UKRAINIAN_SOURCE)), ("english_eff_large.txt", english)):
        with open(f"{directory}/{name}", encoding="utf-8") as f:
            if f.read() != expected:
                print(f"{name} differs from what its source gives", file=sys.stderr)
                failed = True
    return 1 if failed else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        sys.exit(check(sys.argv[2]))
    sys.stdout.write(ukrainian_list(sys.argv[1] if len(sys.argv) > 1 else UKRAINIAN_SOURCE))


if __name__ == "__main__":
    main()
