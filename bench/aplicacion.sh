#!/usr/bin/env bash
# The running application's start-up and rest, under the private display the caller started:
#   arranque_primero_*: the first launch of a new user (the panel opens on the onboarding), from
#     exec to its window mapped and to its first frame on screen;
#   arranque_segundos: the same to the orb's first frame, median of 5 warm starts (setup done);
#   reposo_*: the orb shown at rest for 60 s: CPU seconds per minute, memory, and how often every
#     thread wakes (per second, by thread, and all together);
#   reposo_panel_visto_rss_mb: the same copy after its panel was opened and folded;
#   reposo_tras_arranque_rss_mb: memory at rest after a new user clicked through the onboarding
#     and folded the panel, against that fresh start with its panel seen.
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

# ventana_de PID MIN MAX: the program's visible window whose width lies between MIN and MAX
# points; the tray item's small window, the orb and the panel all share its title.
ventana_de() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" --name '^Tertulio$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -gt "$2" ] && [ "$WIDTH" -lt "$3" ] && echo "$w" && return
  done
  return 0
}

# plegar PID: folds the open panel with its header's chevron.
plegar() {
  local w
  w=$(ventana_de "$1" 200 10000)
  [ -n "$w" ] && xdotool mousemove --window "$w" 418 66 click 1
  return 0
}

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
# The same copy once its panel was opened and folded again, as after any use: what the panel's
# libraries and fonts brought in stays mapped, its views go.
orbe=$(ventana_de "$pid" 50 200)
visto=
if [ -n "$orbe" ]; then
  xdotool mousemove --window "$orbe" 38 38 click 1
  sleep 3
  plegar "$pid"
  sleep 20
  visto=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
fi
kill -TERM "$pid"
wait "$pid" || true
awk -v a="$antes" -v d="$despues" -v t="$ticks" -v s="$reposo" \
  'BEGIN {printf "reposo_cpu_segundos_por_minuto: %.3f   (aim: at most 0.3)\n", (d - a) / t * 60 / s}'
awk -v r="$rss" 'BEGIN {printf "reposo_rss_mb: %.1f   (aim: under 120)\n", r / 1024}'
[ -n "$visto" ] && awk -v v="$visto" 'BEGIN {printf "reposo_panel_visto_rss_mb: %.1f   (the same copy after opening and folding its panel)\n", v / 1024}'


# ---- Memory at rest after the onboarding, against the fresh start above ----
# Clicked as a user does on the default build: each step's main button, and on the account step
# the button of a copy without a server (the places are the panel's, 484 x 704).
h="$trabajo/tras-arranque"
mkdir -p "$h"
con_hogar "$h" "$programa" 2>/dev/null &
pid=$!
panel=
hecho=
for _ in $(seq 120); do
  sleep 1.5
  panel=$(ventana_de "$pid" 200 10000)
  if grep -q '"corro.arranque.terminado"' "$h/config/Tertulio/preferencias.json" 2>/dev/null; then
    hecho=1
    break
  fi
  [ -n "$panel" ] || continue
  xdotool mousemove --window "$panel" 385 633 click 1
  sleep 0.5
  xdotool mousemove --window "$panel" 161 364 click 1
done
if [ -n "$hecho" ] && [ -n "$visto" ]; then
  plegar "$pid"
  sleep 20
  tras=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  awk -v t="$tras" -v r="$visto" 'BEGIN {
    printf "reposo_tras_arranque_rss_mb: %.1f   (fresh start with its panel seen %.1f: %+.1f %%; aim: within 10 %%)\n", t / 1024, r / 1024, (t - r) * 100 / r }'
else
  echo "reposo_tras_arranque_rss_mb: - (the onboarding could not be clicked through)"
fi
kill -TERM "$pid"
wait "$pid" || true
