#!/usr/bin/env bash
# The one entry point: ./build.sh deps | build | run | test | bench  [--sanitize]
#                       ./build.sh fuzz [SECONDS]
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages: the toolchain, Qt, the libraries the product links, fonts that match the forms'
# faces, the independent libraries the tests and benchmarks compare against, and clang with its
# runtime libraries (libFuzzer, the sanitizers) for the fuzzing build.
PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg62-turbo-dev libcli11-dev
    fonts-liberation
    libgtest-dev libgmock-dev libbenchmark-dev
    libgmp-dev libssl-dev libgcrypt20-dev zlib1g-dev openssl rhash
    clang libclang-rt-14-dev
)

usage() { echo "usage: ./build.sh deps | build | run | test | bench  [--sanitize]  |  ./build.sh fuzz [SECONDS]" >&2; exit 2; }

deps() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

configure_and_build() { # DIR [cmake args...]
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

# The engines alone, built by clang with libFuzzer and the sanitizers; every target runs SECONDS.
fuzz() { # [SECONDS]
    local seconds=${1:-60}
    [[ $seconds =~ ^[1-9][0-9]*$ ]] || usage
    deps
    CC=clang CXX=clang++ configure_and_build build-fuzz -DVX_FUZZ=ON
    fuzz/run.sh build-fuzz "$seconds"
}

cmd=${1:-}; shift || true
if [ "$cmd" = fuzz ]; then
    [ $# -le 1 ] || usage
    fuzz "$@"
    exit
fi
sanitize=0
for a in "$@"; do
    case "$a" in
        --sanitize) sanitize=1 ;;
        *) usage ;;
    esac
done
dir=build; flags=()
if [ $sanitize -eq 1 ]; then dir=build-asan; flags=(-DVX_SANITIZE=ON); fi

case "$cmd" in
    deps) deps ;;
    build) deps; configure_and_build "$dir" "${flags[@]}" ;;
    run)
        deps; configure_and_build "$dir" "${flags[@]}"
        exec "$dir/bin/vexilock"
        ;;
    test)
        deps; configure_and_build "$dir" "${flags[@]}"
        export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        # The 5 GiB file tests (label "large") take minutes, several times that under the sanitizers,
        # and check only 64-bit sizes and offsets, which the plain run covers; the sanitizer run skips them.
        skip=()
        if [ $sanitize -eq 1 ]; then skip=(-LE large); fi
        ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${skip[@]}"
        ;;
    bench)
        deps; configure_and_build "$dir" "${flags[@]}"
        bench/run.sh "$dir"
        ;;
    *) usage ;;
esac
