#!/usr/bin/env bash
# Runs the benchmark report over the build directory given: one table of Vexilock beside its anchors.
# Extra arguments go to the report (--quick tries it on small inputs).
set -euo pipefail
dir=${1:-build}
shift || true
exec python3 "$(dirname "$0")/report.py" "$dir" "$@"
