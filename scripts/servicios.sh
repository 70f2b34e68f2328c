# Sourced by scripts/test: starts in a private temporary folder what the tests need, and stops
# exactly what it started.  servicios_arrancar; ...; servicios_parar
# The sound server is PulseAudio, or with TERTULIO_SONIDO=pipewire a PipeWire stack (pipewire,
# wireplumber and pipewire-pulse, which serves PulseAudio clients); both get the same devices.

servicios_esperar() {  # servicios_esperar CMD...: up to 5 s for CMD to succeed
  local i
  for i in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "servicios: no arrancó a tiempo: $*" >&2
  return 1
}

servicios_nombre_en_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}

servicios_arrancar() {
  SERVICIOS_DIR=$(mktemp -d /tmp/tertulio-pruebas.XXXXXX)
  SERVICIOS_PIDS=()
  SERVICIOS_SONIDO_PIDS=()  # the sound server's processes, for the benchmark's CPU figures
  export HOME="$SERVICIOS_DIR/home"
  export XDG_RUNTIME_DIR="$SERVICIOS_DIR/run" XDG_DATA_HOME="$SERVICIOS_DIR/data"
  export XDG_CONFIG_HOME="$SERVICIOS_DIR/config" XDG_STATE_HOME="$SERVICIOS_DIR/state"
  export XDG_CACHE_HOME="$SERVICIOS_DIR/cache"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  # Tests replace the home folder under Mesa's feet; its shader cache is not needed.
  export MESA_SHADER_CACHE_DISABLE=true

  # The display stays as it is between tests: without -noreset it starts again whenever its last
  # client leaves, and a program connecting at that moment is turned away.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$SERVICIOS_DIR/display" >"$SERVICIOS_DIR/xvfb.log" 2>&1 &
  SERVICIOS_PIDS+=($!)
  servicios_esperar test -s "$SERVICIOS_DIR/display" || return 1
  export DISPLAY=":$(cat "$SERVICIOS_DIR/display")"

  dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$SERVICIOS_DIR/bus" >"$SERVICIOS_DIR/dbus.log" 2>&1 &
  SERVICIOS_PIDS+=($!)
  servicios_esperar test -s "$SERVICIOS_DIR/bus" || return 1
  export DBUS_SESSION_BUS_ADDRESS; DBUS_SESSION_BUS_ADDRESS=$(head -1 "$SERVICIOS_DIR/bus")

  printf 'pruebas' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$SERVICIOS_DIR/llavero.log" 2>&1 &
  SERVICIOS_PIDS+=($!)
  case "${TERTULIO_SONIDO:-pulseaudio}" in
    pulseaudio)
      pulseaudio --daemonize=no --exit-idle-time=-1 --system=false -n -F "$SERVICIOS_PA" \
        --log-target=file:"$SERVICIOS_DIR/pulso.log" >/dev/null 2>&1 &
      SERVICIOS_PIDS+=($!)
      SERVICIOS_SONIDO_PIDS=($!) ;;
    pipewire) servicios_pipewire || return 1 ;;
    *) echo "servicios: TERTULIO_SONIDO desconocido: $TERTULIO_SONIDO" >&2; return 1 ;;
  esac
  trayer --edge top --align right --widthtype pixel --width 120 --height 24 >"$SERVICIOS_DIR/bandeja.log" 2>&1 &
  SERVICIOS_PIDS+=($!)
  dunst >"$SERVICIOS_DIR/avisos.log" 2>&1 &
  SERVICIOS_PIDS+=($!)

  servicios_esperar pactl info || return 1
  [ "${TERTULIO_SONIDO:-pulseaudio}" = pipewire ] && { servicios_dispositivos_pipewire || return 1; }
  servicios_esperar servicios_nombre_en_bus org.freedesktop.secrets || return 1
  servicios_esperar servicios_nombre_en_bus org.freedesktop.Notifications || return 1
}

# The PipeWire stack on the private bus and runtime folder. Its configuration and state
# (wireplumber keeps the chosen defaults) live in the private folder too.
servicios_pipewire() {
  pipewire >"$SERVICIOS_DIR/pipewire.log" 2>&1 &
  SERVICIOS_PIDS+=($!)
  SERVICIOS_SONIDO_PIDS+=($!)
  servicios_esperar test -S "$XDG_RUNTIME_DIR/pipewire-0" || return 1
  wireplumber >"$SERVICIOS_DIR/wireplumber.log" 2>&1 &
  SERVICIOS_PIDS+=($!)
  # The tests that cut links in the graph hold the session manager back meanwhile.
  export SERVICIOS_WIREPLUMBER_PID=$!
  SERVICIOS_SONIDO_PIDS+=($!)
  pipewire-pulse >"$SERVICIOS_DIR/pipewire-pulse.log" 2>&1 &
  SERVICIOS_PIDS+=($!)
  SERVICIOS_SONIDO_PIDS+=($!)
}

# pipewire-pulse reads no startup script: the devices of pulso.pa go in over its own protocol.
servicios_dispositivos_pipewire() {
  local orden
  while read -r orden; do
    case "$orden" in ''|'#'*|load-module\ module-native-protocol-unix*) continue ;; esac
    # shellcheck disable=SC2086  # the line's words are pactl's arguments
    pactl $orden >/dev/null || return 1
  done <"$SERVICIOS_PA"
  # wireplumber takes a new default a moment after it is set.
  servicios_esperar servicios_predeterminados_listos
}

servicios_predeterminados_listos() {
  pactl info | grep -q '^Default Sink: altavoz$' && pactl info | grep -q '^Default Source: microvirtual$'
}

servicios_parar() {
  local p
  for p in $(printf '%s\n' "${SERVICIOS_PIDS[@]}" | tac); do kill "$p" 2>/dev/null || true; done
  for p in "${SERVICIOS_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$SERVICIOS_DIR"
  unset SERVICIOS_WIREPLUMBER_PID
}

SERVICIOS_PA="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pulso.pa"
