#pragma once

#include "tests/CorroCapture/pulso/HerramientaGrabacion.h"
#include "tests/CorroCapture/pulso/Referencia.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// What the dropout tests share: a recording of the tool while a device or its connection drops
// out on a schedule, and the judges of its tracks.
namespace pruebas {

// A dropout: how long after the tool started it begins and how long it lasts.
struct CorteProgramado {
    double en;        // seconds after the tool began to record
    double segundos;  // how long the sound stays away
};

// Takes the sound away (`cortado` true) or gives it back, for the tool whose process is `pid`;
// returns once the server has done it.
using Cortador = std::function<void(qint64 pid, bool cortado)>;

// A device suspended and back through pactl ("suspend-sink" or "suspend-source").
Cortador suspender(const QString& orden, const QString& dispositivo);

// When the sound was taken away and back, on the clock the tool times its tracks with: the
// server answers once it has done it, so each moment lies between the order and its answer.
struct Momentos {
    std::int64_t pedido;      // the dropout asked for
    std::int64_t suspendido;  // …and done
    std::int64_t devuelto;    // its end asked for
    std::int64_t vuelto;      // …and done

    // How long the sound was away, at least and at most, in ms.
    double minimoMs() const { return static_cast<double>(devuelto - suspendido) / 1e6; }
    double maximoMs() const { return static_cast<double>(vuelto - pedido) / 1e6; }
};

// A recording of the tool while the sound dropped out: its tracks decoded, and when it did.
struct Grabada {
    SalidaGrabacion salida;
    Pistas pistas;
    std::vector<Momentos> momentos;

    std::int64_t enPista(std::int64_t ns) const { return (ns - *salida.origenNs) * kHzPistas / 1'000'000'000; }
};

// Records through the tool for `segundos` while `cortador` takes the sound away as `cortes` say,
// and judges the tracks' lengths at the stop.
void grabarCortando(double segundos, const Cortador& cortador, const std::vector<CorteProgramado>& cortes, Grabada& grabada);

// The signed distance from the system's click nearest `en` to the nearest microphone click, in ms.
double distanciaEn(const std::vector<std::int64_t>& sistema, const std::vector<std::int64_t>& mic, std::int64_t en);

// What the plain recording of a track's source got while the track's sound was away.
enum class LaReferencia {
    tambienSinSonido,  // nothing either: the source itself stopped
    loOyo,             // all of it: only the recorder's connection was cut
};

// One track of a recording whose sound dropped out, against the plain recording of its source,
// which tells when the server handed each sound over. Between dropouts, from click to click,
// the track is its source's audio: nothing moved, silenced or lost, and every click lies within
// the aligner's tolerance of when the plain recording got it, after a dropout as before it. At
// each dropout, between the clicks on either side of it, the track holds silence as long as the
// sound was away at least, within the tolerance; where the source itself stopped, no click is
// lost there.
void juzgarPistaConCortes(const char* nombre, const std::vector<float>& pista, const std::vector<float>& referencia,
                          const Referencia& cuando, const Grabada& grabada, LaReferencia referenciaEnElHueco);

// The distance between the tracks, judged clear of the dropouts, from a second after one ends
// to half a second before the next is asked for (across a gap, a click whose twin fell just
// inside the other track's silence would pair with one a second away): within the aligner's
// tolerance of what it was before the first. Each dropout may place each track anew within the
// tolerance.
void juzgarDistanciaEntreCortes(const Grabada& grabada);

}  // namespace pruebas
