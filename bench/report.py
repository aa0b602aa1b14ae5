#!/usr/bin/env python3
"""Vexilock beside its anchors on this machine, measured in one run and printed as one table.

    bench/report.py BUILD_DIR [--quick]

Two kinds of rows. In-process rows come from the Google Benchmark programs of BUILD_DIR (64 KiB
buffers of all 21 hash types, raw ECB of both ciphers at every key size, BigModExp beside GMP, the
RSA component's texts); their anchor is the fastest library row of the same work. Whole-process
rows time vexilock-cli beside the command-line tools people use (md5sum, sha*sum, rhash, openssl,
cp, grep) on the same page-cached input: each figure is the median of RUNS alternating pairs
(default 5), and each process's peak resident memory is read from wait4. A ratio is ours divided by
the anchor's: below 1 is faster. Memory rows run each file operation on 1 GiB and on 4 GiB and give
the difference of their peaks. --quick runs each pair once, on smaller inputs, to try the script.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

GIB = 1 << 30


class Runner:
    def __init__(self, build, quick):
        self.build = os.path.abspath(build)
        self.cli = os.path.join(self.build, "bin", "vexilock-cli")
        self.runs = 1 if quick else int(os.environ.get("RUNS", "5"))
        self.quick = quick
        self.data = os.path.join(self.build, "bench-data")
        os.makedirs(self.data, exist_ok=True)
        self.rows = []

    # One process: its wall time in seconds and its peak resident memory in MiB. GNU time reports
    # the peak: a child forked from this Python would count Python's own pages before its exec.
    def measure(self, argv, ok=(0,)):
        peak_file = os.path.join(self.data, "peak")
        start = time.perf_counter()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file, *argv], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if result.returncode not in ok:
            raise RuntimeError(f"{' '.join(argv)} exited with {result.returncode}: {result.stderr.decode()}")
        with open(peak_file) as f:
            peak_kib = int(f.read().strip().splitlines()[-1])
        return elapsed, peak_kib / 1024

    # Median seconds of ours and of each anchor, run as alternating pairs so that both see the same load.
    def compare(self, ours, anchors, ok=(0,)):
        times = {name: [] for name in ["ours", *anchors]}
        peak = 0.0
        for _ in range(self.runs):
            seconds, memory = self.measure(ours, ok=ok)
            times["ours"].append(seconds)
            peak = max(peak, memory)
            for name, argv in anchors.items():
                times[name].append(self.measure(argv, ok=ok)[0])
        return {name: statistics.median(values) for name, values in times.items()}, peak

    def add(self, work, anchor, ours, theirs, unit="s", memory=None, note=""):
        ratio = f"{ours / theirs:.2f}" if theirs else "-"
        self.rows.append((work, anchor, ours, theirs, unit, ratio, memory, note))

    def file(self, name, size):
        path = os.path.join(self.data, name)
        if not os.path.exists(path) or os.path.getsize(path) != size:
            with open(path + ".tmp", "wb") as out:
                left = size
                while left:
                    block = os.urandom(min(left, 1 << 24))
                    out.write(block)
                    left -= len(block)
            os.replace(path + ".tmp", path)
        with open(path, "rb") as f:  # into the page cache
            while f.read(1 << 24):
                pass
        return path


def benchmark_json(runner, program, extra=()):
    path = os.path.join(runner.build, "bin", program)
    if not os.path.exists(path):
        return []
    min_time = "0.05" if runner.quick else "0.3"
    result = subprocess.run([path, "--benchmark_format=json", f"--benchmark_min_time={min_time}", *extra],
                            check=True, capture_output=True, text=True)
    return json.loads(result.stdout)["benchmarks"]


def in_process_rows(runner):
    """ours/NAME beside LIBRARY/NAME rows of the hash and cipher programs: the fastest library is the anchor."""
    for program in ("bench_hash", "bench_ciphers"):
        by_work = {}
        for row in benchmark_json(runner, program):
            if row.get("run_type") == "aggregate":
                continue
            library, _, work = row["name"].partition("/")
            by_work.setdefault(work, {})[library] = row
        for work, libraries in sorted(by_work.items()):
            ours = libraries.pop("ours", None)
            if not ours:
                continue
            rate = ours.get("bytes_per_second", 0) / 1e6
            anchors = {name: row["real_time"] for name, row in libraries.items()}
            if anchors:
                name = min(anchors, key=anchors.get)
                runner.add(f"{work} (64 KiB)", name, ours["real_time"], anchors[name], ours["time_unit"],
                           note=f"{rate:.0f} MB/s")
            else:
                runner.add(f"{work} (64 KiB)", "-", ours["real_time"], None, ours["time_unit"], note=f"{rate:.0f} MB/s")


def rsa_rows(runner):
    rows = {row["name"]: row for row in benchmark_json(runner, "bench_rsa", ["--benchmark_filter=ModExp"])}
    for bits in (512, 1024, 2048):
        ours, gmp = rows.get(f"BM_ModExp/{bits}"), rows.get(f"BM_ModExpGmp/{bits}")
        if ours and gmp:
            runner.add(f"BigModExp {bits}", "GMP mpz_powm", ours["real_time"], gmp["real_time"], ours["time_unit"])
    for row in benchmark_json(runner, "bench_rsa_keys", ["--benchmark_filter=Text"]):
        runner.add(row["name"].replace("BM_", ""), "-", row["real_time"], None, row["time_unit"])
    keys = os.path.join(runner.data, "keys")
    os.makedirs(keys, exist_ok=True)
    seeds = 3 if runner.quick else 21
    for bits in (1024, 2048):
        ours, theirs = [], []
        for _ in range(seeds):
            ours.append(runner.measure([runner.cli, "rsa", "keygen", "--bits", str(bits), "--public",
                                        f"{keys}/pub", "--private", f"{keys}/key"])[0])
            theirs.append(runner.measure(["openssl", "genrsa", "-out", f"{keys}/openssl.pem", str(bits)])[0])
        for label, pick in (("median", statistics.median), ("90th pct", lambda v: sorted(v)[int(0.9 * (len(v) - 1))])):
            runner.add(f"rsa keygen {bits} ({label}, {seeds} runs)", "openssl genrsa", pick(ours), pick(theirs))
    # A megabyte through a 2048-bit key and back.
    plain = runner.file("rsa-1m.bin", 1 << 20 if not runner.quick else 1 << 16)
    runner.measure([runner.cli, "rsa", "keygen", "--bits", "2048", "--public", f"{keys}/2048.pub", "--private",
                    f"{keys}/2048.key"])
    runner.measure([runner.cli, "rsa", "encrypt", "--public", f"{keys}/2048.pub", plain, f"{keys}/cipher"])
    seconds, memory = runner.measure([runner.cli, "rsa", "decrypt", "--private", f"{keys}/2048.key",
                                      f"{keys}/cipher", f"{keys}/back"])
    runner.add(f"rsa decrypt {os.path.getsize(plain) >> 10} KiB, 2048-bit", "-", seconds, None, memory=memory)


# Our --algo label, then the anchors: name -> the command after the file name is appended.
HASHES = [
    ("MD5", {"md5sum": ["md5sum"], "openssl": ["openssl", "dgst", "-md5"], "rhash": ["rhash", "--md5"]}),
    ("SHA1", {"sha1sum": ["sha1sum"], "openssl": ["openssl", "dgst", "-sha1"], "rhash": ["rhash", "--sha1"]}),
    ("SHA256", {"sha256sum": ["sha256sum"], "openssl": ["openssl", "dgst", "-sha256"]}),
    ("SHA384", {"sha384sum": ["sha384sum"], "openssl": ["openssl", "dgst", "-sha384"]}),
    ("SHA512", {"sha512sum": ["sha512sum"], "openssl": ["openssl", "dgst", "-sha512"]}),
    ("MD4", {"rhash": ["rhash", "--md4"]}),
    ("RIPE-MD160", {"rhash": ["rhash", "--ripemd160"], "openssl": ["openssl", "dgst", "-ripemd160"]}),
    ("CRC32b", {"rhash": ["rhash", "--crc32"]}),
    ("TIGER192", {"rhash": ["rhash", "--tiger"]}),
]


def hash_rows(runner, path, label):
    for algo, anchors in HASHES:
        ours = [runner.cli, "hash", "--algo", algo, path]
        medians, peak = runner.compare(ours, {name: [*argv, path] for name, argv in anchors.items()})
        fastest = min(anchors, key=lambda name: medians[name])
        runner.add(f"hash {algo} ({label})", fastest, medians["ours"], medians[fastest], memory=peak)


def cipher_rows(runner, path, label):
    key = os.path.join(runner.data, "cipher.key")
    rows = [("blowfish", [], "-bf-ecb", b"0123456789abcdef", ["-provider", "legacy", "-provider", "default"])]
    for bits, text in ((128, b"0123456789abcdef"), (192, b"0123456789abcdefghijklmn"),
                       (256, b"0123456789abcdefghijklmnopqrstuv")):
        rows.append(("rijndael", ["--key-size", str(bits)], f"-aes-{bits}-ecb", text, []))
    out = os.path.join(runner.data, "cipher.out")
    for command, size_args, cipher, text, providers in rows:
        with open(key, "wb") as f:
            f.write(text)
        hex_key = text.hex()
        name = f"{command} {size_args[1] if size_args else ''}".strip()
        # Decryption reads what encryption wrote: both tools' outputs are the same bytes.
        runner.measure([runner.cli, command, "encrypt", *size_args, "--key-file", key, path, out + ".enc"])
        for action, source, flag in (("encrypt", path, []), ("decrypt", out + ".enc", ["-d"])):
            ours = [runner.cli, command, action, *size_args, "--key-file", key, source, out]
            theirs = ["openssl", "enc", *providers, cipher, *flag, "-nosalt", "-K", hex_key, "-in", source, "-out", out]
            medians, peak = runner.compare(ours, {"openssl enc": theirs})
            runner.add(f"{name} {action} ({label})", "openssl enc", medians["ours"], medians["openssl enc"], memory=peak)
    for leftover in (out, out + ".enc"):
        if os.path.exists(leftover):
            os.remove(leftover)


def xor_rows(runner, path, label):
    out = os.path.join(runner.data, "xor.out")
    medians, peak = runner.compare([runner.cli, "xor", "--key", "90", path, out], {"cp": ["cp", path, out]})
    runner.add(f"xor ({label})", "cp", medians["ours"], medians["cp"], memory=peak)
    os.remove(out)


def dict_rows(runner):
    lines = 200000 if runner.quick else 14000000
    path = os.path.join(runner.data, f"dict-{lines}.txt")
    if not os.path.exists(path):
        # Words of 5 to 12 lowercase letters and digits from a fixed Park-Miller sequence.
        x, alphabet = 20261212, "abcdefghijklmnopqrstuvwxyz0123456789"
        with open(path + ".tmp", "w") as out:
            for _ in range(lines):
                x = x * 16807 % 2147483647
                word = []
                for _ in range(5 + x % 8):
                    x = x * 16807 % 2147483647
                    word.append(alphabet[x % 36])
                out.write("".join(word) + "\n")
        os.replace(path + ".tmp", path)
    with open(path, "rb") as f:
        last = f.read().rstrip(b"\n").rsplit(b"\n", 1)[-1].decode()
    size_mib = os.path.getsize(path) / (1 << 20)
    for label, word in (("last line", last), ("absent", "Absent-Word")):
        medians, peak = runner.compare([runner.cli, "dict", "--dict", path, word],
                                       {"grep -Fxq": ["grep", "-Fxq", word, path]}, ok=(0, 1))
        count = f"{lines // 1000000} M" if lines >= 1000000 else str(lines)
        runner.add(f"dict, {count} lines, {label}", "grep -Fxq", medians["ours"], medians["grep -Fxq"], memory=peak,
                   note=f"list {size_mib:.0f} MiB")


def memory_rows(runner):
    """Peak memory of each file operation on 1 GiB and on a sparse 4 GiB: it must not grow with the file."""
    small = runner.file("hash-1g.bin", GIB if not runner.quick else 64 << 20)
    large = os.path.join(runner.data, "sparse-4g.bin")
    with open(large, "wb") as f:
        f.truncate(4 * GIB if not runner.quick else 256 << 20)
    out = os.path.join(runner.data, "memory.out")
    operations = [("hash SHA256", lambda p: [runner.cli, "hash", "--algo", "SHA256", p]),
                  ("blowfish encrypt", lambda p: [runner.cli, "blowfish", "encrypt", "--key", "k", p, out]),
                  ("rijndael encrypt", lambda p: [runner.cli, "rijndael", "encrypt", "--key", "k", p, out]),
                  ("xor", lambda p: [runner.cli, "xor", "--key", "1", p, out])]
    free = shutil.disk_usage(runner.data).free
    for name, argv in operations:
        if name != "hash SHA256" and free < 6 * GIB and not runner.quick:
            runner.add(f"memory: {name}", "-", 0, None, note="skipped: less than 6 GiB free")
            continue
        peak_small = runner.measure(argv(small))[1]
        peak_large = runner.measure(argv(large))[1]
        runner.add(f"memory: {name}, 4 GiB less 1 GiB", "-", peak_large - peak_small, None, unit="MiB",
                   memory=peak_large)
    for leftover in (out, large):
        if os.path.exists(leftover):
            os.remove(leftover)


def cpu_line():
    model, flags = "?", set()
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name") and model == "?":
                model = line.split(":", 1)[1].strip()
            if line.startswith("flags"):
                flags = set(line.split(":", 1)[1].split())
    wanted = ["sse4_1", "ssse3", "avx2", "avx512f", "aes", "vaes", "pclmulqdq", "vpclmulqdq", "sha_ni", "bmi2", "adx"]
    return f"{model}, {os.cpu_count()} cores; {' '.join(f for f in wanted if f in flags)}"


def print_table(runner):
    print(f"# Vexilock beside its anchors ({'quick' if runner.quick else f'median of {runner.runs}'}),"
          f" {time.strftime('%Y-%m-%d %H:%M')}")
    print(f"# CPU: {cpu_line()}")
    print(f"| {'work':<44} | {'anchor':<14} | {'ours':>10} | {'anchor':>10} | unit | ratio | peak MiB | note")
    print(f"|{'-' * 46}|{'-' * 16}|{'-' * 12}|{'-' * 12}|------|-------|----------|------")
    for work, anchor, ours, theirs, unit, ratio, memory, note in runner.rows:
        theirs_text = f"{theirs:10.4g}" if theirs else f"{'-':>10}"
        memory_text = f"{memory:8.1f}" if memory else f"{'-':>8}"
        print(f"| {work:<44} | {anchor:<14} | {ours:10.4g} | {theirs_text} | {unit:<4} | {ratio:>5} | {memory_text} | {note}")


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    runner = Runner(argv[1], "--quick" in argv[2:])
    in_process_rows(runner)
    rsa_rows(runner)
    big = runner.file("hash-1g.bin", GIB if not runner.quick else 64 << 20)
    label = "1 GiB" if not runner.quick else "64 MiB"
    hash_rows(runner, big, label)
    gost = runner.file("hash-64m.bin", 64 << 20)
    medians, peak = runner.compare([runner.cli, "hash", "--algo", "GOST", gost], {"rhash": ["rhash", "--gost94", gost]})
    runner.add("hash GOST (64 MiB)", "rhash", medians["ours"], medians["rhash"], memory=peak)
    cipher_rows(runner, big, label)
    xor_rows(runner, big, label)
    dict_rows(runner)
    memory_rows(runner)
    print_table(runner)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
