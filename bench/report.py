#!/usr/bin/env python3
"""Vexilock beside its anchors on this machine, measured in one run and printed as one table.

    bench/report.py BUILD_DIR [--quick]

Two kinds of rows. In-process rows come from the Google Benchmark programs of BUILD_DIR (64 KiB
buffers of all 21 hash types, raw ECB of both ciphers at every key size, BigModExp beside GMP, the
RSA component's texts); their anchor is the fastest library row of the same work. Whole-process
rows time vexilock-cli beside the command-line tools people use (md5sum, sha*sum, rhash, openssl,
cp, grep, look, wc, age) on the same page-cached input: each figure is the median of RUNS alternating pairs
(default 5), and each process's peak resident memory is read from wait4. A ratio is ours divided by
the anchor's: below 1 is faster. Memory rows run each file operation on 1 GiB and on 4 GiB and give
the difference of their peaks. --quick runs each pair once, on smaller inputs, to try the script.
"""
import json
import os
import pty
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
    def measure(self, argv, ok=(0,), output=None):
        peak_file = os.path.join(self.data, "peak")
        start = time.perf_counter()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file, *argv],
                                stdout=subprocess.PIPE if output is not None else subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if result.returncode not in ok:
            raise RuntimeError(f"{' '.join(argv)} exited with {result.returncode}: {result.stderr.decode()}")
        with open(peak_file) as f:
            peak_kib = int(f.read().strip().splitlines()[-1])
        if output is not None:
            output.append(result.stdout.decode())
        return elapsed, peak_kib / 1024

    # The same for a program that reads a passphrase from its terminal only (age): run on a pseudo-
    # terminal, each answer typed when a prompt ends. Its memory is not read.
    def measure_tty(self, argv, answers):
        start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            os.execvp(argv[0], argv)
        pending, seen = list(answers), b""
        while True:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
            if pending and seen.rstrip().endswith(b":"):
                os.write(fd, pending.pop(0).encode() + b"\r")
                seen = b""
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
        os.close(fd)
        if os.waitstatus_to_exitcode(status) != 0:
            raise RuntimeError(f"{' '.join(argv)} failed on its terminal")
        return elapsed, 0.0

    # Median seconds of ours and of each anchor, run as alternating pairs so that both see the same load.
    # An anchor given as (argv, answers) runs on a terminal (measure_tty). Settle, when given, runs
    # untimed before each command with its name ("ours" or the anchor's): the writers of large outputs
    # remove the output that command is about to write and sync, so that no run pays for the write-back
    # of another's gigabyte or for the file system freeing the one it replaces.
    def compare(self, ours, anchors, ok=(0,), settle=None):
        times = {name: [] for name in ["ours", *anchors]}
        peak = 0.0
        for _ in range(self.runs):
            if settle:
                settle("ours")
            seconds, memory = self.measure(ours, ok=ok)
            times["ours"].append(seconds)
            peak = max(peak, memory)
            for name, argv in anchors.items():
                if settle:
                    settle(name)
                seconds = self.measure_tty(*argv)[0] if isinstance(argv, tuple) else self.measure(argv, ok=ok)[0]
                times[name].append(seconds)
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


def benchmark_json(runner, program, extra=(), env=None):
    path = os.path.join(runner.build, "bin", program)
    if not os.path.exists(path):
        return []
    min_time = "0.05" if runner.quick else "0.3"
    result = subprocess.run([path, "--benchmark_format=json", f"--benchmark_min_time={min_time}", *extra],
                            check=True, capture_output=True, text=True, env={**os.environ, **(env or {})})
    return [row for row in json.loads(result.stdout)["benchmarks"] if row.get("error_occurred") is not True]


def cpu_hz():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("cpu MHz"):
                return float(line.split(":", 1)[1]) * 1e6
    return None


def speed_note(row, portable=None):
    """MB/s and cycles per byte of a throughput row, and of its portable twin when there is one."""
    rate = row.get("bytes_per_second", 0)
    note = f"{rate / 1e6:.0f} MB/s"
    hz = cpu_hz()
    if hz and rate:
        note += f", {hz / rate:.2f} cycles/B"
    if portable:
        note += f"; portable {portable['bytes_per_second'] / 1e6:.0f} MB/s"
    return note


def by_name(rows):
    return {row["name"]: row for row in rows if row.get("run_type") != "aggregate"}


def hash_buffer_rows(runner):
    """ours/TYPE beside openssl/TYPE and libgcrypt/TYPE on 64 KiB buffers; the faster library is the anchor.
    Our portable code runs in a second pass of the same program (VEXILOCK_CPU=portable)."""
    rows = by_name(benchmark_json(runner, "bench_hash"))
    portable = by_name(benchmark_json(runner, "bench_hash", ["--benchmark_filter=^ours/"], {"VEXILOCK_CPU": "portable"}))
    for name, ours in rows.items():
        library, _, work = name.partition("/")
        if library != "ours":
            continue
        anchors = {lib: rows[f"{lib}/{work}"] for lib in ("openssl", "libgcrypt") if f"{lib}/{work}" in rows}
        note = speed_note(ours, portable.get(name))
        if anchors:
            lib = min(anchors, key=lambda lib: anchors[lib]["real_time"])
            runner.add(f"{work} (64 KiB)", lib, ours["real_time"], anchors[lib]["real_time"], ours["time_unit"],
                       note=note)
        else:
            runner.add(f"{work} (64 KiB)", "-", ours["real_time"], None, ours["time_unit"], note=note)


def cipher_buffer_rows(runner):
    """The components' 4096-byte buffers and the cores' raw 64 KiB ECB beside OpenSSL's same cipher and key."""
    rows = by_name(benchmark_json(runner, "bench_ciphers"))
    for variant, label in (("", "4 KiB buffer"), ("-raw64k", "raw ECB 64 KiB")):
        for name, ours in rows.items():
            library, _, work = name.partition("/")
            if library != f"ours{variant}":
                continue
            anchor = rows.get(f"openssl{variant}/{work}")
            note = speed_note(ours, rows.get(f"ours{variant}-portable/{work}"))
            runner.add(f"{work} ({label})", "openssl" if anchor else "-", ours["real_time"],
                       anchor["real_time"] if anchor else None, ours["time_unit"], note=note)


def rsa_rows(runner):
    rows = by_name(benchmark_json(runner, "bench_rsa", ["--benchmark_filter=ModExp"]))
    for bits in (512, 1024, 2048):
        ours, gmp = rows.get(f"BM_ModExp/{bits}"), rows.get(f"BM_ModExpGmp/{bits}")
        if ours and gmp:
            runner.add(f"BigModExp {bits}", "GMP mpz_powm", ours["real_time"], gmp["real_time"], ours["time_unit"])
    keys_rows = benchmark_json(runner, "bench_rsa_keys", [] if not runner.quick else ["--benchmark_filter=Text"])
    stats = {(row["run_name"], row.get("aggregate_name")): row for row in keys_rows if row.get("run_type") == "aggregate"}
    for bits in (1024, 2048):
        for statistic in ("median", "p90"):
            ours = stats.get((f"BM_GenerateKeys/bits:{bits}/iterations:1/repeats:21", statistic))
            theirs = stats.get((f"BM_OpenSslGenerateKeys/bits:{bits}/iterations:1/repeats:21", statistic))
            if ours and theirs:
                runner.add(f"GenerateKeys {bits} ({statistic} of 21 seeds)", "OpenSSL keygen", ours["real_time"],
                           theirs["real_time"], ours["time_unit"])
    for name, row in by_name(keys_rows).items():
        if "Text" in name:
            runner.add(f"{name.replace('BM_', '')}, 64 KiB", "-", row["real_time"], None, row["time_unit"])
    keys = os.path.join(runner.data, "keys")
    os.makedirs(keys, exist_ok=True)
    seeds = 3 if runner.quick else 21
    for bits in (1024, 2048):
        ours, theirs = [], []
        for _ in range(seeds):
            ours.append(runner.measure([runner.cli, "rsa", "keygen", "--bits", str(bits), "--public",
                                        f"{keys}/pub", "--private", f"{keys}/key"])[0])
            theirs.append(runner.measure(["openssl", "genrsa", "-out", f"{keys}/openssl.pem", str(bits)])[0])
        for label, pick in (("median", statistics.median), ("90th pct", lambda v: sorted(v)[(len(v) * 9 + 9) // 10 - 1])):
            runner.add(f"rsa keygen {bits} ({label}, {seeds} runs)", "openssl genrsa", pick(ours), pick(theirs))
    # A megabyte through a 2048-bit key and back.
    plain = runner.file("rsa-1m.bin", 1 << 20 if not runner.quick else 1 << 16)
    runner.measure([runner.cli, "rsa", "keygen", "--bits", "2048", "--public", f"{keys}/2048.pub", "--private",
                    f"{keys}/2048.key"])
    runner.measure([runner.cli, "rsa", "encrypt", "--public", f"{keys}/2048.pub", plain, f"{keys}/cipher"])
    seconds, memory = runner.measure([runner.cli, "rsa", "decrypt", "--private", f"{keys}/2048.key",
                                      f"{keys}/cipher", f"{keys}/back"])
    if not same_file(plain, f"{keys}/back"):
        raise RuntimeError("rsa decrypt did not give back the text encrypted")
    runner.add(f"rsa decrypt {os.path.getsize(plain) >> 10} KiB, 2048-bit", "-", seconds, None, memory=memory)


def same_file(a, b):
    return subprocess.run(["cmp", "-s", a, b]).returncode == 0


# Our --algo label, then the anchors: name -> the command after the file name is appended. rhash
# prints Tiger byte by byte and CRC32b as the catalogue value but computes what ours does.
LEGACY = ["-provider", "legacy", "-provider", "default"]  # OpenSSL keeps MD4 there
HASHES = [
    ("MD4", {"rhash": ["rhash", "--md4"], "openssl": ["openssl", "dgst", *LEGACY, "-md4"]}),
    ("MD5", {"md5sum": ["md5sum"], "openssl": ["openssl", "dgst", "-md5"], "rhash": ["rhash", "--md5"]}),
    ("SHA1", {"sha1sum": ["sha1sum"], "openssl": ["openssl", "dgst", "-sha1"], "rhash": ["rhash", "--sha1"]}),
    ("SHA256", {"sha256sum": ["sha256sum"], "openssl": ["openssl", "dgst", "-sha256"]}),
    ("SHA384", {"sha384sum": ["sha384sum"], "openssl": ["openssl", "dgst", "-sha384"]}),
    ("SHA512", {"sha512sum": ["sha512sum"], "openssl": ["openssl", "dgst", "-sha512"]}),
    ("RIPE-MD160", {"rhash": ["rhash", "--ripemd160"], "openssl": ["openssl", "dgst", "-ripemd160"]}),
    ("CRC32b", {"rhash": ["rhash", "--crc32"]}),
    ("TIGER192", {"rhash": ["rhash", "--tiger"]}),
]
# Types no tool here computes: timed alone. MD2, at about 10 MB/s, only on 64 KiB buffers.
ALONE = ["CRC32", "Adler32", "RIPE-MD128", "HAVAL128", "HAVAL256", "TIGER128"]


def hash_rows(runner, path, label):
    for algo, anchors in HASHES:
        ours = [runner.cli, "hash", "--algo", algo, path]
        medians, peak = runner.compare(ours, {name: [*argv, path] for name, argv in anchors.items()})
        fastest = min(anchors, key=lambda name: medians[name])
        runner.add(f"hash {algo} ({label})", fastest, medians["ours"], medians[fastest], memory=peak)
    size = os.path.getsize(path)
    for algo in ALONE:
        medians, peak = runner.compare([runner.cli, "hash", "--algo", algo, path], {})
        runner.add(f"hash {algo} ({label})", "-", medians["ours"], None, memory=peak,
                   note=f"{size / medians['ours'] / 1e6:.0f} MB/s")


def all_types_rows(runner, path, label):
    """--all against the 21 runs it replaces and against rhash --all, once each: MD2 alone needs about
    100 s a GiB, and it sets the pace of --all. rhash has no MD2, so the 20 other types are timed too."""
    labels = subprocess.run([runner.cli, "hash", "--list"], capture_output=True, text=True,
                            check=True).stdout.split()
    printed = []
    together, peak = runner.measure([runner.cli, "hash", "--all", path], output=printed)
    singles, digests = 0.0, []
    for algo in labels:
        single = []
        singles += runner.measure([runner.cli, "hash", "--algo", algo, path], output=single)[0]
        digests.append(f"{algo} ({path}) = {single[0].split()[0]}")
    if printed[0].splitlines() != digests:
        raise RuntimeError("hash --all differs from the 21 single runs")
    runner.add(f"hash --all ({label})", "21 single runs", together, singles, memory=peak, note="one run each")
    rhash = runner.measure(["rhash", "--all", path])[0]
    runner.add(f"hash --all ({label})", "rhash --all", together, rhash, memory=peak,
               note="rhash: 30 other types, no MD2")
    others = ",".join(algo for algo in labels if algo != "MD2")
    without_md2, peak = runner.measure([runner.cli, "hash", "--algo", others, path])
    runner.add(f"hash 20 types, all but MD2 ({label})", "rhash --all", without_md2, rhash, memory=peak)


def cipher_rows(runner, path, label):
    key = os.path.join(runner.data, "cipher.key")
    rows = [("blowfish", [], "-bf-ecb", b"0123456789abcdef", LEGACY)]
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
            theirs = ["openssl", "enc", *providers, cipher, *flag, "-nosalt", "-K", hex_key, "-in", source, "-out", out + ".openssl"]
            medians, peak = runner.compare(ours, {"openssl enc": theirs})
            if not same_file(out, out + ".openssl") or not same_file(out, path if action == "decrypt" else out + ".enc"):
                raise RuntimeError(f"{name} {action}: vexilock-cli and openssl enc disagree, or the round trip failed")
            runner.add(f"{name} {action} ({label})", "openssl enc", medians["ours"], medians["openssl enc"], memory=peak)
    for leftover in (out, out + ".enc", out + ".openssl"):
        if os.path.exists(leftover):
            os.remove(leftover)


def xor_rows(runner, path, label):
    out = os.path.join(runner.data, "xor.out")
    medians, peak = runner.compare([runner.cli, "xor", "--key", "90", path, out], {"cp": ["cp", path, out]})
    runner.add(f"xor ({label})", "cp", medians["ours"], medians["cp"], memory=peak)
    os.remove(out)


def age_rows(runner, path, label):
    """age files both ways beside age itself, for a key pair and for a passphrase (age reads it from its
    terminal only, so it is typed there; vexilock-cli reads it from a file). Each tool decrypts what
    the other wrote, so the two agree on the format before anything is timed."""
    d = runner.data
    identity, passphrase = os.path.join(d, "age.key"), os.path.join(d, "age.pass")
    if not os.path.exists(identity):  # age-keygen never replaces an identity
        subprocess.run(["age-keygen", "-o", identity], check=True, capture_output=True)
    recipient = subprocess.run(["age-keygen", "-y", identity], check=True, capture_output=True, text=True).stdout.strip()
    with open(passphrase, "w") as f:
        f.write("correct horse battery staple\n")
    ours_out, theirs_out = os.path.join(d, "age.ours"), os.path.join(d, "age.theirs")
    back = os.path.join(d, "age.back")
    words = "correct horse battery staple"
    modes = [("X25519", ["-r", recipient], ["-i", identity], ["-r", recipient], ["-i", identity], []),
             ("passphrase", ["-p", "--passphrase-file", passphrase], ["--passphrase-file", passphrase], ["-p"], [],
              [words])]
    def settle(ours, theirs):
        def remove_and_sync(who):
            output = ours if who == "ours" else theirs
            if os.path.exists(output):
                os.remove(output)
            os.sync()
        return remove_and_sync
    for mode, our_encrypt, our_decrypt, their_encrypt, their_decrypt, answers in modes:
        def theirs(argv, times):
            return (argv, answers * times) if answers else argv
        encrypt = theirs(["age", *their_encrypt, "-o", theirs_out, path], 2)
        medians, peak = runner.compare([runner.cli, "age", "encrypt", *our_encrypt, path, ours_out], {"age": encrypt},
                                       settle=settle(ours_out, theirs_out))
        runner.add(f"age encrypt, {mode} ({label})", "age", medians["ours"], medians["age"], memory=peak)
        # Each reads the other's file first: the format is shared before the decryptions are timed.
        runner.measure([runner.cli, "age", "decrypt", *our_decrypt, theirs_out, back])
        decrypt = theirs(["age", "-d", *their_decrypt, "-o", back + ".age", ours_out], 1)
        if isinstance(decrypt, tuple):
            runner.measure_tty(*decrypt)
        else:
            runner.measure(decrypt)
        if not same_file(back, path) or not same_file(back + ".age", path):
            raise RuntimeError(f"age {mode}: vexilock-cli and age do not read each other's files")
        medians, peak = runner.compare([runner.cli, "age", "decrypt", *our_decrypt, ours_out, back],
                                       {"age": theirs(["age", "-d", *their_decrypt, "-o", back + ".age", theirs_out], 1)},
                                       settle=settle(back, back + ".age"))
        runner.add(f"age decrypt, {mode} ({label})", "age", medians["ours"], medians["age"], memory=peak)
    for leftover in (ours_out, theirs_out, back, back + ".age"):
        if os.path.exists(leftover):
            os.remove(leftover)


def startup_rows(runner):
    """Scripts start vexilock-cli once per file: its start-up on tiny inputs beside md5sum's on a tiny file,
    as medians of 30 alternating runs."""
    tiny = runner.file("tiny.txt", 2)
    two_lines = os.path.join(runner.data, "two-lines.txt")
    with open(two_lines, "w") as f:
        f.write("abc\ndef\n")
    md5sum = ["md5sum", tiny]
    runs, runner.runs = runner.runs, 30
    try:
        for work, argv, ok in (("cli --version", ["--version"], (0,)),
                               ("cli hash --text", ["hash", "--algo", "MD5", "--text", "abc"], (0,)),
                               ("cli dict, 2-line list", ["dict", "--dict", two_lines, "abc"], (0,))):
            medians, peak = runner.compare([runner.cli, *argv], {"md5sum": md5sum}, ok=ok)
            runner.add(f"start-up: {work}", "md5sum tiny", medians["ours"], medians["md5sum"], memory=peak,
                       note="median of 30, whole process")
        medians, _ = runner.compare([runner.cli, "dict", "--dict", two_lines, "abc"],
                                    {"grep -Fxq": ["grep", "-Fxq", "abc", two_lines]})
        runner.add("start-up: cli dict, 2-line list", "grep -Fxq", medians["ours"], medians["grep -Fxq"],
                   note="median of 30, whole process")
        # The hashing window runs the same vectors when it first opens: their cost is the difference.
        medians, _ = runner.compare([runner.cli, "hash", "--self-test"], {"cli --version": [runner.cli, "--version"]})
        runner.add("hash --self-test", "cli --version", medians["ours"], medians["cli --version"],
                   note=f"self-test {1000 * (medians['ours'] - medians['cli --version']):.1f} ms; median of 30")
    finally:
        runner.runs = runs


def window_rows(runner):
    """The windows on the offscreen platform: each window's showing up to its first paint, the hashing
    window's opening and its self-test (in-process timers), and a whole start up to the main window's
    first paint (a process, median of 30)."""
    offscreen = {"QT_QPA_PLATFORM": "offscreen"}
    targets = {"hash self-test": 0.020}
    for row in benchmark_json(runner, "bench_windows", env=offscreen):
        name = row["name"].removeprefix("windows/")
        seconds = row["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[row["time_unit"]]
        target = targets.get(name, 0.050)
        runner.add(f"window: {name}", "-", seconds * 1000, None, unit="ms",
                   note=f"target {target * 1000:.0f} ms; shown and painted" if name != "hash self-test"
                   else f"target {target * 1000:.0f} ms; every vector of the 21 types")
    program = os.path.join(runner.build, "bin", "bench_windows")
    if not os.path.exists(program):
        return
    before = {key: os.environ.get(key) for key in offscreen}
    os.environ.update(offscreen)
    runs, runner.runs = runner.runs, 30
    try:
        medians, peak = runner.compare([program, "--first-paint"], {})
    finally:
        runner.runs = runs
        for key, value in before.items():
            if value is None:
                os.environ.pop(key)
            else:
                os.environ[key] = value
    runner.add("start to the main window's first paint", "-", medians["ours"] * 1000, None, unit="ms", memory=peak,
               note="target 150 ms; every window made, as the program starts; median of 30")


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
    # The user's own words for the estimate come from the same pass over the list: what they add to it.
    password = last + "Zx2024"
    medians, peak = runner.compare([runner.cli, "dict", "--dict", path, "--strength", password],
                                   {"dict": [runner.cli, "dict", "--dict", path, password]}, ok=(0, 1))
    runner.add(f"dict --strength, {count} lines", "dict", medians["ours"], medians["dict"], memory=peak,
               note="its last line + 6 characters as the password")


LEAKED_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "leaked_list.py")
LEAKED_PASSWORD, LEAKED_HASH = "password", "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8"


def leaked_list(runner, lines):
    """A list in the published form made by the tests' script, CR LF ended as published, with the
    password planted around the middle."""
    path = os.path.join(runner.data, f"leaked-{lines}.txt")
    if not os.path.exists(path):
        subprocess.run([sys.executable, LEAKED_SCRIPT, path + ".tmp", path + ".planted", "--lines", str(lines),
                        "--line-end", "crlf", "with blank:7", f"{LEAKED_PASSWORD}:3861493", "123456:1", "qwerty:1"],
                       check=True)
        os.replace(path + ".tmp", path)
    return path


def even_leaked_list(runner, size):
    """About Size bytes of CR LF lines with evenly spaced hashes and the password in its place: a list
    of gigabytes written at Python's pace, with no list of hashes held."""
    path = os.path.join(runner.data, f"leaked-even-{size >> 20}m.txt")
    if os.path.exists(path):
        return path
    lines = size // 47  # 40 digits, a colon, mostly four of count, CR LF
    step, planted = (1 << 160) // (lines + 1), int(LEAKED_HASH, 16)
    with open(path + ".tmp", "w", newline="") as out:
        block = []
        for i in range(1, lines + 1):
            digest = i * step
            if digest - step < planted <= digest:
                block.append(f"{planted:040X}:3861493\r\n")
            if digest != planted:
                block.append(f"{digest:040X}:{i % 9973 + 1}\r\n")
            if len(block) >= 100000:
                out.write("".join(block))
                block = []
        out.write("".join(block))
    os.replace(path + ".tmp", path)
    return path


def drop_from_cache(path):
    fd = os.open(path, os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)


def leaked_bench(runner, path):
    """The in-process first answer (cached and cold) and line count of bench_leaked, in seconds."""
    env = {"VEXILOCK_LEAKED_LIST": path, "VEXILOCK_LEAKED_PASSWORD": LEAKED_PASSWORD}
    rows = by_name(benchmark_json(runner, "bench_leaked", env=env))
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return {name.replace("BM_Leaked", "").split("/")[0]: row["real_time"] * scale[row["time_unit"]]
            for name, row in rows.items()}


def leaked_rows(runner):
    """Leaked-password lists by hash: a lookup beside look's binary search over the same sorted file, the
    line count beside wc -l, and the first answer from a 4 GiB list with its pages cached and dropped."""
    lines = 200000 if runner.quick else 10000000
    count = f"{lines // 1000000} M" if lines >= 1000000 else str(lines)
    path = leaked_list(runner, lines)
    size_mib = os.path.getsize(path) / (1 << 20)
    runner.file(os.path.basename(path), os.path.getsize(path))  # into the page cache
    ours = leaked_bench(runner, path)
    runner.file(os.path.basename(path), os.path.getsize(path))  # back after the cold answers
    look = runner.compare(["look", LEAKED_HASH, path], {})[0]["ours"]
    runner.add(f"leaked lookup, {count} lines", "look", ours["FirstAnswer"], look,
               note="ours in-process: open, SHA-1 twice, search; look: a whole process")
    medians, peak = runner.compare([runner.cli, "dict", "--dict", path, LEAKED_PASSWORD], {"look": ["look", LEAKED_HASH, path]})
    runner.add(f"dict, leaked {count} lines (lookup)", "look", medians["ours"], medians["look"], memory=peak,
               note=f"list {size_mib:.0f} MiB; a whole process each")
    medians, peak = runner.compare([runner.cli, "dict", "--count", "--dict", path, LEAKED_PASSWORD],
                                   {"look; wc -l": ["sh", "-c", f"look {LEAKED_HASH} {path} && wc -l {path}"]})
    runner.add(f"dict --count, leaked {count} lines (lookup + count)", "look; wc -l", medians["ours"], medians["look; wc -l"],
               memory=peak, note=f"list {size_mib:.0f} MiB")
    wc = runner.compare(["wc", "-l", path], {})[0]["ours"]
    runner.add(f"leaked line count, {count} lines", "wc -l", ours["CountLines"], wc,
               note=f"{os.path.getsize(path) / ours['CountLines'] / 1e6:.0f} MB/s in-process")

    size = 4 * GIB if not runner.quick else 64 << 20
    label = "4 GiB" if not runner.quick else "64 MiB"
    if shutil.disk_usage(runner.data).free < size + 2 * GIB:
        runner.add(f"leaked first answer, {label}", "-", 0, None, note="skipped: too little free space")
        return
    big = even_leaked_list(runner, size)
    ours = leaked_bench(runner, big)
    looks = []
    for _ in range(runner.runs):
        drop_from_cache(big)
        looks.append(runner.measure(["look", LEAKED_HASH, big])[0])
    runner.add(f"leaked first answer, {label}, cold", "look, cold", ours["FirstAnswerCold"], statistics.median(looks),
               note="the list's pages dropped from the cache before each answer")
    look = runner.compare(["look", LEAKED_HASH, big], {})[0]["ours"]
    runner.add(f"leaked first answer, {label}, cached", "look", ours["FirstAnswer"], look,
               note="ours in-process; look: a whole process")


def memory_rows(runner):
    """Peak memory of each file operation on 1 GiB and on a sparse 4 GiB: it must not grow with the file.
    Each decryption reads the encryption of the row before it."""
    inputs = {"1 GiB": runner.file("hash-1g.bin", GIB if not runner.quick else 64 << 20),
              "4 GiB": os.path.join(runner.data, "sparse-4g.bin")}
    with open(inputs["4 GiB"], "wb") as f:
        f.truncate(4 * GIB if not runner.quick else 256 << 20)
    cli = runner.cli
    operations = [("hash SHA256", lambda i, o: [cli, "hash", "--algo", "SHA256", i]),
                  ("blowfish encrypt", lambda i, o: [cli, "blowfish", "encrypt", "--key", "k", i, o]),
                  ("blowfish decrypt", lambda i, o: [cli, "blowfish", "decrypt", "--key", "k", i, o]),
                  ("rijndael encrypt", lambda i, o: [cli, "rijndael", "encrypt", "--key", "k", i, o]),
                  ("rijndael decrypt", lambda i, o: [cli, "rijndael", "decrypt", "--key", "k", i, o]),
                  ("xor", lambda i, o: [cli, "xor", "--key", "1", i, o])]
    identity = os.path.join(runner.data, "age.key")
    if os.path.exists(identity):
        recipient = subprocess.run(["age-keygen", "-y", identity], check=True, capture_output=True, text=True).stdout.strip()
        operations += [("age encrypt", lambda i, o: [cli, "age", "encrypt", "-r", recipient, i, o]),
                       ("age decrypt", lambda i, o: [cli, "age", "decrypt", "-i", identity, i, o])]
    if shutil.disk_usage(runner.data).free < 12 * GIB and not runner.quick:
        runner.add("memory of the file jobs", "-", 0, None, note="skipped: less than 12 GiB free")
        return
    scratch = []
    for name, argv in operations:
        peaks = {}
        for size, source in inputs.items():
            encrypted = os.path.join(runner.data, f"memory-{size[0]}.enc")
            output = os.path.join(runner.data, f"memory-{size[0]}.out")
            if name.endswith("decrypt"):
                source = encrypted
            peaks[size] = runner.measure(argv(source, output))[1]
            if name.endswith("encrypt"):
                os.replace(output, encrypted)
            scratch += [encrypted, output]
        runner.add(f"memory: {name}, 4 GiB less 1 GiB", "-", peaks["4 GiB"] - peaks["1 GiB"], None, unit="MiB",
                   memory=peaks["4 GiB"])
    for leftover in (*scratch, inputs["4 GiB"]):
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
    hash_buffer_rows(runner)
    cipher_buffer_rows(runner)
    rsa_rows(runner)
    big = runner.file("hash-1g.bin", GIB if not runner.quick else 64 << 20)
    label = "1 GiB" if not runner.quick else "64 MiB"
    hash_rows(runner, big, label)
    all_types_rows(runner, big, label)
    gost = runner.file("hash-64m.bin", 64 << 20)
    medians, peak = runner.compare([runner.cli, "hash", "--algo", "GOST", gost], {"rhash": ["rhash", "--gost94", gost]})
    runner.add("hash GOST (64 MiB)", "rhash", medians["ours"], medians["rhash"], memory=peak)
    cipher_rows(runner, big, label)
    xor_rows(runner, big, label)
    age_rows(runner, big, label)
    startup_rows(runner)
    window_rows(runner)
    dict_rows(runner)
    leaked_rows(runner)
    memory_rows(runner)
    print_table(runner)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
