# Sourced by scripts/bench and the scripts under bench/: what the benchmarks of the running
# program share. Callers set `hijos=()` (the background jobs to stop) before using `tono`.

# hogar DIR: a home in DIR of a user who went through the setup, so that a launch leaves only the
# orb; prints DIR.
hogar() {
  mkdir -p "$1/config/Tertulio" "$1/data" "$1/state"
  echo '{"corro.arranque.terminado": true}' >"$1/config/Tertulio/preferencias.json"
  echo "$1"
}

con_hogar() {  # con_hogar DIR CMD... &: CMD with that home, as the background job itself
  local h=$1
  shift
  exec env HOME="$h" XDG_CONFIG_HOME="$h/config" XDG_DATA_HOME="$h/data" XDG_STATE_HOME="$h/state" \
    QT_QPA_PLATFORM=xcb "$@"
}

tono() {  # tono SINK HZ: a stereo tone played until the services stop
  sox -q -n -r 48000 -c 2 -t raw -e floating-point -b 32 - synth 3600 sine "$2" vol 0.4 |
    pacat --playback --raw --format=float32le --rate=48000 --channels=2 --device="$1" &
  hijos+=($!)
}

# capturar_con_ffmpeg DIR SEGUNDOS: ffmpeg records the default output's sound and the default
# microphone for SEGUNDOS into DIR as the product does (16 kHz mono AAC-LC at 32 kbit/s in ADTS),
# and writes its user and system CPU seconds to DIR/ffmpeg.tiempo.
capturar_con_ffmpeg() {
  local ajustes=(-c:a aac -b:a 32k -ar 16000 -ac 1 -t "$2" -f adts)
  local TIMEFORMAT='%U %S'
  { time ffmpeg -nostdin -v error -y \
      -f pulse -sample_rate 16000 -channels 1 -i "$(pactl get-default-sink).monitor" \
      -f pulse -sample_rate 16000 -channels 1 -i "$(pactl get-default-source)" \
      -map 0:a "${ajustes[@]}" "$1/sistema.aac" -map 1:a "${ajustes[@]}" "$1/mic.aac" ; } \
    2>"$1/ffmpeg.tiempo"
}

cpu_ffmpeg_por_minuto() {  # cpu_ffmpeg_por_minuto DIR SEGUNDOS, after capturar_con_ffmpeg
  tail -1 "$1/ffmpeg.tiempo" | awk -v s="$2" '{printf "%.4f", ($1 + $2) * 60 / s}'
}
