#!/usr/bin/env bash
# The one entry point:
#   ./build.sh deps | build | run           the program and vexilock-cli
#   ./build.sh test [--large] [--sanitize]  the suite (--large adds the multi-GiB file tests)
#   ./build.sh bench [--quick]              the benchmarks against their anchors, as one table
#   ./build.sh fuzz [SECONDS]               the fuzz targets
#   ./build.sh package                      the Debian package, checked by installing and removing it
# Each command installs the Debian packages it needs and nothing more.
set -euo pipefail
cd "$(dirname "$0")"

# The toolchain (mold links in a fraction of ld's time), Qt, the libraries the product links, fonts
# that match the forms' faces, and Qt's Ukrainian catalogue for its own dialogs.
PRODUCT_PACKAGES=(
    build-essential cmake ninja-build pkg-config mold
    qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg62-turbo-dev libcli11-dev libzxcvbn-dev libsodium-dev
    fonts-liberation qt6-translations-l10n
)
# The test frameworks, the independent libraries the tests compare against, Python for the
# reference scripts, clang-format for the check that the tree is formatted, man, zsh and fish for the
# checks of the manual pages and the completions, rhash, whose checksum lists --check must read,
# Qt's private headers, through which the window tests send what the window system sends, and age,
# which must read the age files written here and write ones read here; wukrainian and diceware, the
# sources the built-in passphrase lists are checked against.
TEST_PACKAGES=(libgtest-dev libgmock-dev libgmp-dev libssl-dev libgcrypt20-dev zlib1g-dev python3 clang-format
    man-db groff-base zsh fish rhash qt6-base-private-dev age wukrainian diceware)
# Google Benchmark and the programs timed beside Vexilock.
BENCH_PACKAGES=(libbenchmark-dev libgmp-dev libssl-dev libgcrypt20-dev openssl rhash python3 time age)
# clang with its runtime libraries (libFuzzer, the sanitizers).
FUZZ_PACKAGES=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev libzxcvbn-dev libsodium-dev)
# CPack's helpers for a Debian package (dpkg-shlibdeps, file), the checkers of what it installs, and
# fc-match, which finds the faces the installed windows ask for.
PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream fontconfig)
# The faces gui/Fonts.cpp puts in place of the ones the forms name.
FORM_FACES=("Liberation Sans Narrow" "Liberation Serif")

usage() {
    echo "usage: ./build.sh deps | build | run | test [--large] [--sanitize] | bench [--quick] | fuzz [SECONDS] | package" >&2
    exit 2
}

install_packages() { # PACKAGE...
    local missing=()
    for p in "$@"; do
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

# Quiet when it works; the whole output of CMake when configuring fails. run, test, bench and package
# share build/: each adds what it needs to the one configuration (VX_TESTS, VX_BENCH) and none takes
# anything away, so going from one command to another never rebuilds. VX_WERROR=ON in the environment
# (CI sets it) turns warnings into errors.
configure() { # DIR [cmake args...]
    local dir=$1; shift
    local log
    log=$(mktemp)
    if [ -n "${VX_WERROR:-}" ]; then set -- "$@" -DVX_WERROR="$VX_WERROR"; fi
    if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "./build.sh: configuring $dir failed" >&2
        exit 1
    fi
    rm -f "$log"
}

build_targets() { # DIR [TARGET...]; every target when none is named
    local dir=$1; shift
    local targets=()
    if [ $# -gt 0 ]; then targets=(--target "$@"); fi
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}

# The suite: unit, window and CLI tests, and the format check; the tests labelled "large" only when asked.
run_tests() { # DIR LARGE
    local dir=$1 large=$2
    export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    local filter=(-LE large)
    if [ "$large" -eq 1 ]; then filter=(); fi
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${filter[@]}"
}

# The Debian package CPack makes of DIR's installation; prints its path.
make_package() { # DIR
    local dir=$1
    local log
    rm -f "$dir"/vexilock_*.deb
    log=$(mktemp)
    if ! (cd "$dir" && cpack -G DEB) >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "./build.sh: cpack failed in $dir" >&2
        exit 1
    fi
    rm -f "$log"
    ls "$dir"/vexilock_*.deb
}

package_check_failed() { # MESSAGE
    echo "./build.sh package: $1" >&2
    exit 1
}

# WHAT is FILE, which a package vexilock depends on installed: installing vexilock brings it.
check_brought_by_dependency() { # WHAT FILE
    local what=$1 file=$2 owner
    [ -f "$file" ] || package_check_failed "$what: $file is missing"
    owner=$(dpkg-query -S "$file" 2>/dev/null | cut -d: -f1) || package_check_failed "$what: no package installed $file"
    grep -Eq "(^|, )$owner( |,|\$)" <<<"$(dpkg-query -W -f='${Depends}' vexilock)" ||
        package_check_failed "$what comes from $owner, which vexilock does not depend on"
    echo "$what: $file, from $owner"
}

# What the windows need beyond linked libraries: each face the forms are drawn with is found as itself
# (fontconfig answers a missing face with another), and Qt's Ukrainian catalogue is in the folder
# Qt's library looks in (QLibraryInfo::TranslationsPath, which qtpaths6 reports).
check_window_needs() {
    local face found
    for face in "${FORM_FACES[@]}"; do
        found=$(fc-match -f '%{family[0]}' "$face")
        [ "$found" = "$face" ] || package_check_failed "fontconfig answers \"$face\" with \"$found\""
        check_brought_by_dependency "$face" "$(fc-match -f '%{file}' "$face")"
    done
    check_brought_by_dependency "Qt's Ukrainian catalogue" "$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)/qtbase_uk.qm"
}

# The package as a user meets it: lintian finds no error in it; apt-get installs it with what it
# depends on; the installed programs answer from /usr/bin, with no display for the program; the faces
# and Qt's catalogue the windows need come with it; vexilock-cli hashes a file as sha256sum does; the desktop entry and the AppStream metadata it
# installed validate; apt-get removes it and none of its files stay behind. A failure on the way
# still removes it, so the machine is left as it was.
check_package() { # DEB
    local deb=$1
    echo "== lintian $(basename "$deb")"
    local tags status=0
    tags=$(lintian --fail-on error "$deb" 2>&1) || status=$?
    [ -z "$tags" ] || echo "$tags"
    echo "errors: $(grep -c '^E: ' <<<"$tags" || true), warnings: $(grep -c '^W: ' <<<"$tags" || true)"
    [ $status -eq 0 ] || package_check_failed "lintian failed (exit status $status)"

    echo "== apt-get install"
    trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vexilock >/dev/null 2>&1 || true' EXIT
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$(realpath "$deb")" >/dev/null
    dpkg-query -W -f='${Package} ${Version} ${Architecture}: ${db:Status-Status}\nDepends: ${Depends}\n' vexilock
    local files
    files=$(dpkg-query -L vexilock | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done)
    echo "$files"

    echo "== run"
    [ "$(command -v vexilock-cli)" = /usr/bin/vexilock-cli ] || package_check_failed "vexilock-cli is not /usr/bin/vexilock-cli"
    /usr/bin/vexilock-cli --version
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/vexilock --version
    echo "== faces and Qt's catalogue"
    check_window_needs
    local digest
    digest=$(/usr/bin/vexilock-cli hash --algo SHA256 /usr/bin/vexilock)
    [ "$digest" = "$(sha256sum /usr/bin/vexilock)" ] || package_check_failed "vexilock-cli's SHA256 differs from sha256sum's: $digest"
    echo "$digest (as sha256sum)"
    local entry metainfo
    entry=$(grep '^/usr/share/applications/.*\.desktop$' <<<"$files") || package_check_failed "no desktop entry installed"
    metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' <<<"$files") || package_check_failed "no AppStream metadata installed"
    desktop-file-validate "$entry"
    echo "$entry: valid"
    appstreamcli validate --no-net "$metainfo"

    echo "== apt-get remove"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vexilock >/dev/null
    trap - EXIT
    if dpkg-query -W -f='${db:Status-Status}' vexilock 2>/dev/null | grep -qx installed; then
        package_check_failed "vexilock is still installed"
    fi
    local left
    left=$(while read -r f; do if [ -e "$f" ]; then echo "$f"; fi; done <<<"$files")
    [ -z "$left" ] || package_check_failed "files left behind: $left"
    echo "removed; none of its $(wc -l <<<"$files") files left"
}

cmd=${1:-}; shift || true
case "$cmd" in
    deps)
        [ $# -eq 0 ] || usage
        install_packages "${PRODUCT_PACKAGES[@]}"
        ;;
    build | run)
        [ $# -eq 0 ] || usage
        install_packages "${PRODUCT_PACKAGES[@]}"
        configure build
        build_targets build vexilock vexilock-cli
        if [ "$cmd" = run ]; then exec build/bin/vexilock; fi
        ;;
    test)
        large=0 sanitize=0
        for a in "$@"; do
            case "$a" in
                --large) large=1 ;;
                --sanitize) sanitize=1 ;;
                *) usage ;;
            esac
        done
        install_packages "${PRODUCT_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        if [ $sanitize -eq 1 ]; then
            configure build-asan -DVX_TESTS=ON -DVX_SANITIZE=ON
            build_targets build-asan
            run_tests build-asan "$large"
        else
            configure build -DVX_TESTS=ON
            build_targets build
            run_tests build "$large"
        fi
        ;;
    bench)
        quick=()
        for a in "$@"; do
            case "$a" in
                --quick) quick=(--quick) ;;
                --sanitize)
                    echo "./build.sh: bench takes no --sanitize: it measures the optimised build" >&2
                    exit 2
                    ;;
                *) usage ;;
            esac
        done
        install_packages "${PRODUCT_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
        configure build -DVX_BENCH=ON
        build_targets build
        bench/run.sh build "${quick[@]}"
        ;;
    fuzz)
        [ $# -le 1 ] || usage
        seconds=${1:-60}
        [[ $seconds =~ ^[1-9][0-9]*$ ]] || usage
        install_packages "${FUZZ_PACKAGES[@]}"
        CC=clang CXX=clang++ configure build-fuzz -DVX_FUZZ=ON
        build_targets build-fuzz
        fuzz/run.sh build-fuzz "$seconds"
        ;;
    package)
        [ $# -eq 0 ] || usage
        # The check installs the package into this machine and removes it again.
        [ "$(id -u)" -eq 0 ] || package_check_failed "checking the package installs it: run it as root"
        if dpkg-query -W -f='${db:Status-Status}' vexilock 2>/dev/null | grep -qx installed; then
            package_check_failed "vexilock is installed already and the check would remove it: apt-get remove vexilock first"
        fi
        install_packages "${PRODUCT_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
        configure build
        build_targets build
        deb=$(make_package build)
        check_package "$deb"
        ;;
    *) usage ;;
esac
