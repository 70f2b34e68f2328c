#!/usr/bin/env bash
# The running application's two figures, under the private display the caller started:
#   arranque_segundos: from exec to the orb's first frame on screen, median of 5 warm starts;
#   reposo_cpu_segundos_por_minuto and reposo_rss_mb: the orb shown at rest for 60 s.
# Usage: bench/aplicacion.sh PROGRAM    (TERTULIO_BANCO_REPOSO_SEGUNDOS, default 60)
set -euo pipefail
programa=$1
reposo=${TERTULIO_BANCO_REPOSO_SEGUNDOS:-60}
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
export QT_LOGGING_RULES="tertulio.arranque.info=true"

ticks=$(getconf CLK_TCK)
tiempos=()
for i in 0 1 2 3 4 5; do
  h=$(hogar "$trabajo/hogar-$i")
  registro="$trabajo/arranque-$i.log"
  inicio=$(date +%s%3N)
  con_hogar "$h" "$programa" 2>"$registro" &
  pid=$!
  for _ in $(seq 600); do grep -q "primer fotograma" "$registro" && break; sleep 0.05; done
  if ! fin=$(grep -m1 -o "primer fotograma [0-9]*" "$registro" | awk '{print $3}'); then
    echo "aplicacion: no frame within 30 s" >&2
    cat "$registro" >&2
    kill -TERM "$pid"
    exit 1
  fi
  kill -TERM "$pid"
  wait "$pid" || true
  # The first start fills the caches; the five after it are the warm ones.
  [ "$i" -gt 0 ] && tiempos+=($((fin - inicio)))
done
mediana=$(printf '%s\n' "${tiempos[@]}" | sort -n | sed -n 3p)
awk -v m="$mediana" 'BEGIN {printf "arranque_segundos: %.3f   (median of 5 warm starts; aim: under 0.5)\n", m / 1000}'

h=$(hogar "$trabajo/hogar-reposo")
con_hogar "$h" "$programa" 2>/dev/null &
pid=$!
sleep 5
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
antes=$(cpu)
sleep "$reposo"
despues=$(cpu)
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid" || true
awk -v a="$antes" -v d="$despues" -v t="$ticks" -v s="$reposo" \
  'BEGIN {printf "reposo_cpu_segundos_por_minuto: %.3f   (aim: at most 0.3)\n", (d - a) / t * 60 / s}'
awk -v r="$rss" 'BEGIN {printf "reposo_rss_mb: %.1f   (aim: under 120)\n", r / 1024}'
