#!/usr/bin/env bash
# The running application's start-up and rest, under the private display the caller started:
#   arranque_primero_*: the first launch of a new user (the panel opens on the onboarding), from
#     exec to its window mapped and to its first frame on screen;
#   arranque_segundos: the same to the orb's first frame, median of 5 warm starts (setup done);
#   reposo_*: the orb shown at rest for 60 s: CPU seconds per minute, memory, and how often every
#     thread wakes (per second, by thread, and all together).
# Usage: bench/aplicacion.sh PROGRAM    (TERTULIO_BANCO_REPOSO_SEGUNDOS, default 60)
set -euo pipefail
programa=$1
reposo=${TERTULIO_BANCO_REPOSO_SEGUNDOS:-60}
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
source "$(dirname "${BASH_SOURCE[0]}")/despertares.sh"
export QT_LOGGING_RULES="tertulio.arranque.info=true"

# arrancar HOME REGISTRO: starts the program in HOME and prints "MAPPED FRAME", each in ms after
# exec, once its first frame is on screen; stops it again.
arrancar() {
  local inicio pid fin mapa
  inicio=$(date +%s%3N)
  con_hogar "$1" "$programa" 2>"$2" &
  pid=$!
  for _ in $(seq 600); do grep -q "primer fotograma" "$2" && break; sleep 0.05; done
  if ! fin=$(grep -m1 -o "primer fotograma [0-9]*" "$2" | awk '{print $3}'); then
    echo "aplicacion: no frame within 30 s" >&2
    cat "$2" >&2
    kill -TERM "$pid"
    exit 1
  fi
  mapa=$(grep -m1 -o "ventana expuesta [0-9]*" "$2" | awk '{print $3}')
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$((mapa - inicio)) $((fin - inicio))"
}

mkdir -p "$trabajo/nuevo"
read -r mapa fotograma < <(arrancar "$trabajo/nuevo" "$trabajo/nuevo.log")
awk -v m="$mapa" -v f="$fotograma" 'BEGIN {
  printf "arranque_primero_ventana_segundos: %.3f\n", m / 1000
  printf "arranque_primero_fotograma_segundos: %.3f   (%.3f after the window mapped; aim: under 0.5 after it)\n", f / 1000, (f - m) / 1000 }'

tiempos=()
tras_mapa=()
for i in 0 1 2 3 4 5; do
  read -r mapa fotograma < <(arrancar "$(hogar "$trabajo/hogar-$i")" "$trabajo/arranque-$i.log")
  # The first start fills the caches; the five after it are the warm ones.
  [ "$i" -gt 0 ] && tiempos+=("$fotograma") && tras_mapa+=($((fotograma - mapa)))
done
mediana() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
awk -v m="$(mediana "${tiempos[@]}")" -v d="$(mediana "${tras_mapa[@]}")" 'BEGIN {
  printf "arranque_segundos: %.3f   (median of 5 warm starts; aim: under 0.5)\n", m / 1000
  printf "arranque_tras_ventana_segundos: %.3f   (median of 5 warm starts, from the window mapped)\n", d / 1000 }'

ticks=$(getconf CLK_TCK)
h=$(hogar "$trabajo/hogar-reposo")
con_hogar "$h" "$programa" 2>"$trabajo/reposo.log" &
pid=$!
# At rest means started: from its first frame on, whatever a slow build or machine takes.
for _ in $(seq 600); do grep -q "primer fotograma" "$trabajo/reposo.log" && break; sleep 0.1; done
sleep 5
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
antes=$(cpu)
despertares "$pid" "$reposo" reposo
despues=$(cpu)
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid" || true
awk -v a="$antes" -v d="$despues" -v t="$ticks" -v s="$reposo" \
  'BEGIN {printf "reposo_cpu_segundos_por_minuto: %.3f   (aim: at most 0.3)\n", (d - a) / t * 60 / s}'
awk -v r="$rss" 'BEGIN {printf "reposo_rss_mb: %.1f   (aim: under 120)\n", r / 1024}'

