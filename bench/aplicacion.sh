#!/usr/bin/env bash
# The running application's start-up and rest, under the private display the caller started:
#   arranque_primero_*: the first launch of a new user (the panel opens on the onboarding), from
#     exec to its window mapped and to its first frame with something of the panel on screen,
#     median of 5 new users;
#   arranque_segundos: the same to the orb's first frame with something on screen, median of 5
#     warm starts (setup done);
#   reposo_*: the orb shown at rest for 60 s: CPU seconds per minute, memory, and how often every
#     thread wakes (per second, by thread, and all together);
#   reposo_panel_visto_rss_mb: the same copy after its panel was opened and folded;
#   reposo_tras_arranque_rss_mb: memory at rest after a new user clicked through the onboarding
#     and folded the panel, against that fresh start with its panel seen.
# A frame counts once the screen shows it: the watcher bench/fotograma reads the screen, so a
# transparent or plainly cleared first frame is not taken for the panel.
# Usage: bench/aplicacion.sh PROGRAM [WATCHER]    (TERTULIO_BANCO_REPOSO_SEGUNDOS, default 60;
#   WATCHER defaults to primer_fotograma in the same build)
set -euo pipefail
programa=$1
vigia=${2:-$(dirname "$programa")/../bench/fotograma/primer_fotograma}
reposo=${TERTULIO_BANCO_REPOSO_SEGUNDOS:-60}
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
source "$(dirname "${BASH_SOURCE[0]}")/despertares.sh"
export QT_LOGGING_RULES="tertulio.arranque.info=true"

# arrancar HOME MIN MARGIN: starts the program in HOME and prints "MAPPED FRAME", each in ms after
# exec: its window at least MIN pixels wide mapped, and the screen showing something of it inside
# MARGIN; stops it again.
arrancar() {
  local inicio pid mapa fin
  inicio=$(date +%s%3N)
  con_hogar "$1" "$programa" 2>"$trabajo/programa.log" &
  pid=$!
  if ! "$vigia" "$pid" "$2" "$3" 60 >"$trabajo/vigia.txt"; then
    echo "aplicacion: nothing of the window on screen within 60 s" >&2
    cat "$trabajo/vigia.txt" "$trabajo/programa.log" >&2
    kill -TERM "$pid"
    exit 1
  fi
  mapa=$(awk '$1 == "ventana" {print $2}' "$trabajo/vigia.txt")
  fin=$(awk '$1 == "contenido" {print $2}' "$trabajo/vigia.txt")
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$((mapa - inicio)) $((fin - inicio))"
}

mediana() { printf '%s\n' "$@" | sort -n | sed -n 3p; }

# informar NAME: the medians of the runs in `mapas` and `fotogramas`.
informar() {
  local tras=() i
  for i in "${!mapas[@]}"; do tras+=($((fotogramas[i] - mapas[i]))); done
  awk -v n="$1" -v m="$(mediana "${mapas[@]}")" -v f="$(mediana "${fotogramas[@]}")" -v d="$(mediana "${tras[@]}")" 'BEGIN {
    printf "%s_ventana_segundos: %.3f   (median of 5, from exec; aim: under 1)\n", n, m / 1000
    printf "%s_fotograma_segundos: %.3f   (median of 5, from exec)\n", n, f / 1000
    printf "%s_tras_ventana_segundos: %.3f   (median of 5, from the window mapped; aim: under 0.5)\n", n, d / 1000 }'
}

# New users: the panel, 484 points wide with its 32-point shadow margin, on the onboarding.
mapas=()
fotogramas=()
for i in 1 2 3 4 5; do
  mkdir -p "$trabajo/nuevo-$i"
  read -r mapa fotograma < <(arrancar "$trabajo/nuevo-$i" 200 32)
  mapas+=("$mapa")
  fotogramas+=("$fotograma")
done
informar arranque_primero

# Warm starts of a user past the setup: the orb's window, 76 points. The first start fills the
# caches; the five after it are counted.
mapas=()
fotogramas=()
for i in 0 1 2 3 4 5; do
  read -r mapa fotograma < <(arrancar "$(hogar "$trabajo/hogar-$i")" 50 0)
  [ "$i" -gt 0 ] && mapas+=("$mapa") && fotogramas+=("$fotograma")
done
informar arranque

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
QT_LOGGING_RULES="tertulio.arranque.info=true;tertulio.cuadros.info=true" \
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
cuadros() { { grep -a -o 'cuadros flotante [0-9]*' "$trabajo/reposo.log" || echo '- - 0'; } | tail -1 | awk '{print $3}'; }
if [ -n "$orbe" ]; then
  xdotool mousemove --window "$orbe" 38 38 click 1
  # Open and left alone (the pointer off it): the frames it draws once it has grown.
  sleep 3
  xdotool mousemove 0 0
  sleep 1
  cuadros_antes=$(cuadros)
  sleep 10
  cuadros_despues=$(cuadros)
  awk -v a="$cuadros_antes" -v d="$cuadros_despues" \
    'BEGIN {printf "panel_abierto_cuadros_por_segundo: %.1f   (the open panel left alone; aim: 20)\n", (d - a) / 10}'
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
