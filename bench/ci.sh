#!/usr/bin/env bash
# How long CI takes: .ci/run in a fresh clone of this checkout's HEAD, first cold (an empty build
# folder, with the compiler cache the machine already has, as CI's clean clone) and then warm (the
# same clone again, nothing changed), on the given cores only. A run that fails is reported with
# its log and the script fails.
#   ci_frio_segundos, ci_tibio_segundos: wall time of each run (aim: well under 5400 on 2 cores)
# Usage: bench/ci.sh [CORES]    (a taskset list such as 0,1; default every core)
set -euo pipefail
raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
nucleos=${1:-0-$(($(nproc --all) - 1))}
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

git clone --quiet "$raiz" "$trabajo/clon"
for modo in frio tibio; do
  inicio=$(date +%s)
  if ! taskset -c "$nucleos" "$trabajo/clon/.ci/run" >"$trabajo/$modo.log" 2>&1; then
    tail -n 40 "$trabajo/$modo.log" >&2
    echo "ci: the $modo run failed after $(($(date +%s) - inicio)) s" >&2
    exit 1
  fi
  echo "ci_${modo}_segundos: $(($(date +%s) - inicio))   (cores $nucleos; aim: well under 5400)"
done
