#!/usr/bin/env bash
# The running application recording a meeting with the panel open on the recording screen (the orb
# and the level rows moving with a tone in each source), under the private display and sound
# server the caller started, then ffmpeg capturing the same two sources for as long:
#   grabando_captura_cpu_segundos_por_minuto: the capture threads (sound server connections, the
#     track writer and encoder, their timers and notices);
#   grabando_interfaz_cpu_segundos_por_minuto: the rest of the program (interface and rendering,
#     which this machine does in software: an upper bound);
#   grabando_cuadros_por_segundo: frames the panel's window put on screen;
#   grabando_rss_pico_mb: the program's peak resident memory.
# Usage: bench/grabando.sh PROGRAM    (TERTULIO_BANCO_SEGUNDOS, default 60)
set -euo pipefail
programa=$1
segundos=${TERTULIO_BANCO_SEGUNDOS:-60}
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
trabajo=$(mktemp -d)
hijos=()
pid=
terminar() {
  local p
  # Only on the way out of a failure: whatever state the program is in, it goes.
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  for p in "${hijos[@]}"; do kill "$p" 2>/dev/null || true; done
  wait "${hijos[@]}" 2>/dev/null || true
  rm -rf "$trabajo"
}
trap terminar EXIT

# The threads that capture: the sound server's connections ("pulso"), their notices, the timer of
# the retries and the writer that encodes both tracks. Everything else is the interface's.
hilos_captura='^(pulso|pulso-avisos|temporizador|escritor-pistas)$'
ticks=$(getconf CLK_TCK)
cpu_captura() {
  local t total=0
  for t in /proc/"$pid"/task/*; do
    grep -Eq "$hilos_captura" "$t/comm" 2>/dev/null || continue
    total=$((total + $(awk '{print $14 + $15}' "$t/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
cpu_total() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
cuadros() { { grep -a -o 'cuadros flotante [0-9]*' "$registro" || echo '- - 0'; } | tail -1 | awk '{print $3}'; }
esperar() {  # esperar SEGUNDOS CMD...: until CMD succeeds, or fails the benchmark
  local limite=$1 i
  shift
  for i in $(seq $((limite * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "grabando: nada tras ${limite} s: $*" >&2
  cat "$registro" >&2
  exit 1
}
ventana() { xdotool search --onlyvisible --pid "$pid" --name '^Tertulio$' | head -1; }
grabando() { grep -qx escritor-pistas /proc/"$pid"/task/*/comm; }
termino() { [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || echo Z)" = Z ]; }

tono altavoz 440
tono microfuente 1000
h=$(hogar "$trabajo/hogar")
registro="$trabajo/tertulio.log"
QT_LOGGING_RULES="tertulio.cuadros.info=true" con_hogar "$h" "$programa" 2>"$registro" &
pid=$!
esperar 30 ventana
# A second launch opens the running one's panel; Ctrl+R on the home screen starts a meeting.
(con_hogar "$h" "$programa" 2>/dev/null)
sleep 1
w=$(ventana)
xdotool windowfocus --sync "$w" key --window "$w" ctrl+r
esperar 15 grabando
# The recording screen comes in and the level rows fill.
sleep 3

captura_antes=$(cpu_captura)
total_antes=$(cpu_total)
cuadros_antes=$(cuadros)
inicio=$(date +%s%N)
sleep "$segundos"
captura_despues=$(cpu_captura)
total_despues=$(cpu_total)
cuadros_despues=$(cuadros)
fin=$(date +%s%N)
pico=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
grabando || { echo "grabando: la grabación se paró antes de tiempo" >&2; cat "$registro" >&2; exit 1; }
kill -TERM "$pid"
esperar 30 termino
wait "$pid" || true
pid=

mkdir -p "$trabajo/ffmpeg"
capturar_con_ffmpeg "$trabajo/ffmpeg" "$segundos"
ffmpeg_cpu=$(cpu_ffmpeg_por_minuto "$trabajo/ffmpeg" "$segundos")

awk -v ca="$captura_antes" -v cd="$captura_despues" -v ta="$total_antes" -v td="$total_despues" \
  -v qa="$cuadros_antes" -v qd="$cuadros_despues" -v i="$inicio" -v f="$fin" -v t="$ticks" \
  -v ff="$ffmpeg_cpu" -v rss="$pico" 'BEGIN {
    s = (f - i) / 1e9
    captura = (cd - ca) / t * 60 / s
    interfaz = ((td - ta) - (cd - ca)) / t * 60 / s
    printf "grabando_captura_cpu_segundos_por_minuto: %.3f\n", captura
    printf "grabando_ffmpeg_cpu_segundos_por_minuto: %.3f\n", ff
    printf "grabando_captura_proporcion: %.3f   (aim: at most 0.5)\n", captura / ff
    printf "grabando_interfaz_cpu_segundos_por_minuto: %.3f   (software rendering: an upper bound)\n", interfaz
    printf "grabando_cuadros_por_segundo: %.1f   (aim: at most 120)\n", (qd - qa) / s
    printf "grabando_rss_pico_mb: %.1f   (aim: under 150)\n", rss / 1024
  }'
