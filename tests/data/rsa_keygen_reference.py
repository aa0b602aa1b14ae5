#!/usr/bin/env python3
"""Key generation written out independently with Python integers, to pin the exact keys that
RsaTest.GenerationIsExactlyReproducible expects: the shared generator, the sieved prime search
with its Fermat and Miller-Rabin tests, the exponents and the two key texts.

    python3 tests/data/rsa_keygen_reference.py [TIME_OF_DAY [KEY_DIGITS]]
"""
import sys

ALPHABET = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
DIGITS = 132
SMALL_PRIMES = [p for p in range(2, 6000) if all(p % q for q in range(2, int(p ** 0.5) + 1))]


class Generator:
    def __init__(self, seed):
        self.seed = seed

    def random(self, n):
        self.seed = (self.seed * 0x08088405 + 1) % 2 ** 32
        return (self.seed * n) >> 32


def miller_rabin(n, gen):
    n1 = n - 1
    d, s = n1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    for _ in range(10):
        a = sum(gen.random(4294967295) << (32 * i) for i in range(DIGITS))
        while a > n:
            a >>= 1
        a += 1
        if a == n:
            continue
        y = pow(a, d, n)
        if y in (1, n1):
            continue
        j = 1
        while True:
            if j >= s:
                return False
            y = y * y % n
            if y == n1:
                break
            if y == 1:
                return False
            j += 1
    return True


def find_prime(start, gen):
    n = start
    while True:
        if all(n % p for p in SMALL_PRIMES):
            if pow(2, n - 1, n) == 1 and pow(3, n - 1, n) == 1 and miller_rabin(n, gen):
                return n
        n += 1


def start_value(seed_words, digits, gen):
    start = 0
    for i in range(digits):
        start |= (gen.random(4294967295) ^ seed_words[i]) << (32 * i)
    return start | 1 << (32 * digits - 1) | 1


def key_bytes(number, digits):
    return b"".join(((number >> (32 * i)) & 0xFFFFFFFF).to_bytes(4, "big") for i in range(digits))


def significant_digits(number):
    return (number.bit_length() + 31) // 32


def base64(data):
    bits = "".join(f"{b:08b}" for b in data)
    bits += "0" * (-len(bits) % 6)
    return "".join(ALPHABET[int(bits[i:i + 6], 2)] for i in range(0, len(bits), 6))


def seeds(k):
    seed1 = [(i * 0x9E3779B9) % 2 ** 32 for i in range(DIGITS)]
    seed2 = [((i + 1) * 0x7F4A7C15) % 2 ** 32 for i in range(DIGITS)]
    return seed1, seed2


def main():
    time_of_day = int(sys.argv[1]) if len(sys.argv) > 1 else 43200000
    k = int(sys.argv[2]) if len(sys.argv) > 2 else 16
    seed1, seed2 = seeds(k)
    gen = Generator(time_of_day)
    p = find_prime(start_value(seed1, k // 2, gen), gen)
    q = find_prime(start_value(seed2, k // 2, gen), gen)
    p, q = max(p, q), min(p, q)
    n = p * q
    e = 50001
    from math import gcd
    while gcd(e, p - 1) != 1 or gcd(e, q - 1) != 1:
        e += 2
    d = pow(e, -1, (p - 1) * (q - 1))
    print("E", e)
    print("public", base64(key_bytes(e, significant_digits(e))) + ":" + base64(key_bytes(n, significant_digits(n))))
    print("private", base64(key_bytes(n, significant_digits(n))) + ":" + base64(key_bytes(d, k)))


main()
