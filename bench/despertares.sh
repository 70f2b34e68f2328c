# Sourced by the benchmarks of the running program: how often each of its threads wakes.
# A thread's wake-ups are its context switches, voluntary and not, as /proc counts them.

# cambios_de_contexto PID: one line per thread, "TID NAME SWITCHES".
cambios_de_contexto() {
  local t
  for t in /proc/"$1"/task/*; do
    awk -v tid="${t##*/}" -v nombre="$(cat "$t/comm" 2>/dev/null)" \
      '/^(non)?voluntary_ctxt_switches:/ {s += $2} END {if (NR) print tid, nombre, s}' "$t/status" 2>/dev/null || true
  done
}

# despertares PID SEGUNDOS PREFIJO: waits SEGUNDOS and prints the wake-ups per second of every
# thread alive all along, by name (threads of one name summed), then of all together.
despertares() {
  local antes despues
  antes=$(cambios_de_contexto "$1")
  sleep "$2"
  despues=$(cambios_de_contexto "$1")
  awk -v s="$2" -v p="$3" '
    NR == FNR {antes[$1] = $3; next}
    ($1 in antes) {por[$2] += $3 - antes[$1]; total += $3 - antes[$1]}
    END {
      for (n in por) printf "%s_despertares_por_segundo_hilo %s: %.2f\n", p, n, por[n] / s
      printf "%s_despertares_por_segundo: %.2f   (all threads; aim: at most 2)\n", p, total / s
    }' <(echo "$antes") <(echo "$despues") | sort
}
